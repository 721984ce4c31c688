// Channel 1 opened by its keys (Alt+1) after View > Close All Windows, while
// another window of PSK31 Brevio's window area shows (the Super Browser,
// channel 2), on the operator's small screen, and then maximised by its
// title-bar button, with real keys and clicks: the letters typed go into its
// transmit pane, its status bar counts them, and F2 sends them on air. The
// window is shown and then restored in one go; the keyboard comes into its
// transmit pane between the two, and the restore handed it on to the squelch
// bar, where "mini words " went nowhere ("To send: 0").
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/WaveDecoder.h"

#include <QLatin1String>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kTxDelay = QStringLiteral("PSK31Options 2.2 PSK31 m_nTxDelay ..............:");
const QString kTyped = QStringLiteral("mini words ");
const QString kPane = QStringLiteral("CFrameRx=Ch 1>CTxTextWindow");

struct Row {
    const char* name;
    bool browserFirst;  // the Super Browser opened first, else channel 2
    bool maximise;      // channel 1 maximised by its title-bar button once open
};

const Row kRows[] = {
    {"AfterTheSuperBrowser", true, false},
    {"AfterTheSuperBrowserMaximised", true, true},
    {"AfterChannelTwo", false, false},
    {"AfterChannelTwoMaximised", false, true},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class OpenedOverAnotherKeys : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
    QString ChannelState(int n)
    {
        const auto channel = BrevioChannel(n);
        return channel ? channel->state : QString();
    }
    bool NoWindowShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if ((w.className == QLatin1String("CFrameRx") || w.className == QLatin1String("CSuperFrame")) &&
                w.state != QLatin1String("hidden"))
                return false;
        return true;
    }
    // The count channel 1's status bar shows, "To send: N".
    QString ToSend()
    {
        const QStringList panes = Text(QStringLiteral("CFrameRx=Ch 1>QStatusBar")).split(QLatin1Char('|'));
        for (const QString& pane : panes)
            if (pane.startsWith(QLatin1String("To send: ")))
                return pane;
        return QStringLiteral("no count shown");
    }
    bool OverUnderWay() { return Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }
};

} // namespace

TEST_P(OpenedOverAnotherKeys, LettersTypedGoIntoItsPaneAndOnAir)
{
    const Row& row = GetParam();
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());

    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+v"), QStringLiteral("Close All Windows")));
    ASSERT_TRUE(WaitFor([&] { return NoWindowShown(); })) << Ask(QStringLiteral("geometry")).toStdString();
    if (row.browserFirst) {
        ASSERT_TRUE(OpenSuperBrowser(false));
    } else {
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+2")));
        ASSERT_TRUE(WaitFor([&] { return ChannelState(2) == QLatin1String("normal"); }))
            << Ask(QStringLiteral("geometry")).toStdString();
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+1")));
    ASSERT_TRUE(WaitFor([&] { return ChannelState(1) == QLatin1String("normal"); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    if (row.maximise) {
        const QRect button = ParseRect(SteadyAnswer(BrevioProbe(), QStringLiteral("locate titlebutton:CFrameRx=Ch 1/max")));
        ASSERT_TRUE(button.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(Input().Click(button.center()));
        ASSERT_TRUE(WaitFor([&] { return ChannelState(1) == QLatin1String("max"); }))
            << Ask(QStringLiteral("geometry")).toStdString();
    }
    // Where the window's state has settled: the keyboard, and the mark
    // that shows where it is.
    SteadyAnswer(BrevioProbe(), QStringLiteral("focus"));

    ASSERT_TRUE(Input().Type(kTyped)) << Input().ErrorText().toStdString();
    // (The probe's answer loses the trailing blank; the count keeps it.)
    EXPECT_TRUE(WaitFor([&] { return Text(kPane) == kTyped.trimmed(); }))
        << "the pane holds \"" << Text(kPane).toStdString() << "\", the keyboard is in "
        << Ask(QStringLiteral("focus")).toStdString() << ", the mark at " << Ask(QStringLiteral("mark")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return ToSend() == QStringLiteral("To send: %1").arg(kTyped.size()); }))
        << ToSend().toStdString();
    if (Text(kPane) != kTyped.trimmed())
        return;

    // Sent with autostop: the over ends once the text has gone.
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() || OverUnderWay(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !OverUnderWay(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_EQ(MarkedSent(kPane), kTyped);
    EXPECT_EQ(ToSend(), QStringLiteral("To send: 0"));
    ASSERT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(output) >= 0; })) << "the file ends inside the over";
    EXPECT_EQ(OnAir(output), kTyped);
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenedOverAnotherKeys, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
