// PSK31 Brevio's log window in the running program, on the operator's two
// screens: opened from the Log menu, it shows its newest lines as they come
// (here the sound card started again from its menu, each start telling once
// more that the output wave file cannot be opened); scrolled up with the
// wheel it stays where the operator reads, and scrolled back to its end it
// follows the new lines again. Its text is copied with Ctrl+C and Edit >
// Copy to the clipboard, where another program pastes it from.
#include "GuiTest.h"
#include "support/WaveDecoder.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const QString kLog = QStringLiteral("CPSK31BrevioView");

class BrevioLogView : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString LogText() { return Unescape(Ask(QStringLiteral("text ") + kLog)); }

    // The log's vertical scroll bar: its value and its maximum.
    struct Bar {
        int value = -1;
        int maximum = -1;
        bool AtEnd() const { return value >= 0 && value == maximum; }
    };
    Bar Scroll()
    {
        const QStringList parts = Ask(QStringLiteral("scroll ") + kLog).split(QLatin1Char(' '));
        if (parts.size() != 2)
            return {};
        return {parts[0].toInt(), parts[1].toInt()};
    }
    static std::string Text(const Bar& bar)
    {
        return std::to_string(bar.value) + " of " + std::to_string(bar.maximum);
    }

    // Soundcard > Start from the menu, with real clicks, until the card has
    // started again and logged its settings, the failing output file among
    // them (a click stops the card while its data flows, else starts it).
    bool RestartSoundcard()
    {
        const auto starts = [&] { return LogText().count(QStringLiteral("Starting soundcard")); };
        const auto stops = [&] { return LogText().count(QStringLiteral("Stopping soundcard")); };
        const qsizetype before = starts();
        for (int click = 0; click < 4; ++click) {
            const qsizetype stopped = stops();
            // The click logs that it stopped the card, or starts it and logs
            // the start's whole block at once.
            if (!ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")) ||
                !WaitFor([&] { return starts() > before || stops() > stopped; }))
                return false;
            if (starts() > before)
                return true;
        }
        return false;
    }
    int Failures() { return int(LogText().count(QStringLiteral("Can't open wave file for output"))); }
};

} // namespace

TEST_P(BrevioLogView, FollowsItsEndUnlessTheOperatorScrolledUp)
{
    // Output into a folder that is not there.
    testsupport::RecordOutput(Brevio(), Brevio().Folder() + QStringLiteral("/removed/on-air.wav"));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Log > Display")));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + kLog)).isValid(); }));
    ASSERT_GE(Failures(), 1) << LogText().toStdString();

    // Lines until the log holds more than it shows; each time its end shows.
    for (int i = 0; i < 12 && Scroll().maximum <= 3; ++i) {
        ASSERT_TRUE(RestartSoundcard());
        ASSERT_TRUE(WaitFor([&] { return Scroll().AtEnd(); })) << "at " << Text(Scroll());
    }
    ASSERT_GT(Scroll().maximum, 3) << LogText().toStdString();
    const int failures = Failures();
    ASSERT_TRUE(RestartSoundcard());
    EXPECT_GT(Failures(), failures) << LogText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Scroll().AtEnd(); })) << "the new lines are out of view: at " << Text(Scroll());

    // Scrolled up to read, the log stays there while lines come.
    const QPoint centre = CentreOf(BrevioProbe(), kLog);
    ASSERT_FALSE(centre.isNull());
    ASSERT_TRUE(Input().Wheel(centre, 1));
    ASSERT_TRUE(WaitFor([&] { return Scroll().value >= 0 && !Scroll().AtEnd(); })) << Text(Scroll());
    const Bar reading = Scroll();
    ASSERT_TRUE(RestartSoundcard());
    ASSERT_TRUE(WaitFor([&] { return Scroll().maximum > reading.maximum; })) << Text(Scroll());
    EXPECT_EQ(Scroll().value, reading.value) << "the view moved away from what the operator reads";

    // Back at the end, it follows again.
    ASSERT_TRUE(Input().Wheel(centre, -(Scroll().maximum - Scroll().value + 3)));
    ASSERT_TRUE(WaitFor([&] { return Scroll().AtEnd(); })) << Text(Scroll());
    const Bar end = Scroll();
    ASSERT_TRUE(RestartSoundcard());
    ASSERT_TRUE(WaitFor([&] { return Scroll().maximum > end.maximum; })) << Text(Scroll());
    EXPECT_TRUE(Scroll().AtEnd()) << "at " << Text(Scroll());
}

TEST_P(BrevioLogView, ItsTextIsCopiedWithEditCopyAndCtrlC)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Log > Display")));
    ASSERT_TRUE(WaitFor([&] { return LogText().contains(QStringLiteral("Logfile ready")); })) << LogText().toStdString();
    EXPECT_EQ(Ask(QStringLiteral("action Copy")), QStringLiteral("enabled=0 checked=0")) << "nothing selected yet";
    // All of it selected with the keyboard, then Ctrl+C.
    ASSERT_TRUE(ClickOn(BrevioProbe(), kLog));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("action Copy")) == QLatin1String("enabled=1 checked=0"); }))
        << "Edit > Copy: " << Ask(QStringLiteral("action Copy")).toStdString();
    // Cut and Paste have nothing to do in a log.
    EXPECT_EQ(Ask(QStringLiteral("action Cut")), QStringLiteral("enabled=0 checked=0"));
    EXPECT_EQ(Ask(QStringLiteral("action Paste")), QStringLiteral("enabled=0 checked=0"));
    const QString log = LogText();
    // What another program pastes: the log, not what was copied before.
    const auto clipboardHolds = [&](const QString& part) {
        const std::optional<QString> text = TheClipboard().Text();
        return text && text->contains(part);
    };
    ASSERT_TRUE(TheClipboard().Hold(QStringLiteral("copied elsewhere"))) << TheClipboard().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+c")));
    EXPECT_TRUE(WaitFor([&] { return clipboardHolds(QStringLiteral("Logfile ready")); }))
        << "Ctrl+C: " << TheClipboard().Text().value_or(TheClipboard().ErrorText()).toStdString();
    ASSERT_TRUE(TheClipboard().Hold(QStringLiteral("copied elsewhere"))) << TheClipboard().ErrorText().toStdString();
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Edit > Copy")));
    EXPECT_TRUE(WaitFor([&] { return clipboardHolds(QStringLiteral("Logfile ready")); }))
        << "Edit > Copy: " << TheClipboard().Text().value_or(TheClipboard().ErrorText()).toStdString();

    // What was copied, pasted into channel 1's transmit pane.
    const QString tx = QStringLiteral("CFrameRx:1>CTxTextWindow");
    ASSERT_EQ(Ask(QStringLiteral("channel 1")), QStringLiteral("ok"));
    ASSERT_TRUE(FocusOn(BrevioProbe(), tx));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v")));
    QString pasted;
    EXPECT_TRUE(WaitFor([&] {
        pasted = Unescape(Ask(QStringLiteral("text ") + tx));
        return pasted.contains(QStringLiteral("Logfile ready"));
    })) << "pasted: " << pasted.toStdString();
    EXPECT_TRUE(log.startsWith(pasted.trimmed().section(QLatin1Char('\n'), 0, 0))) << pasted.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioLogView, kScreenSizes, ScreenSizeName);
