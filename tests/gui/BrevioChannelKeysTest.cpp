// A channel window and the Super Browser with the keyboard alone, on a small
// screen and a large one, as an operator who does not reach for the mouse
// works them. In channel 1, Tab and Shift+Tab go round every control of the
// channel as in a dialog (the transmit and receive panes, the squelch bar,
// the buttons that can act now), each marked while it has the keyboard; the
// squelch bar moves with the arrow and page keys; Space on the autostop
// button sends the over, and what the output wave file holds on air is the
// text as typed, no tab in it. (Tab put tab characters into the over.)
// During an over the round reaches Stop and Mark Unsent, and Space on Stop
// ends it, what went on air being what the pane marks sent; a tab that came
// with pasted text goes on air as pasted. In
// the Super Browser with its transmit panel hidden, F1 opens the panel and
// says how to go on, and what is typed opens it and goes into it, also
// after Tab or Shift+Tab and at a start that brings it back in front
// (either left the keyboard in the frame, where letters did nothing); with
// the panel shown, Tab goes on from its transmit pane and never into the
// over.
#include "ClipboardOwner.h"
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/ProbeClient.h"
#include "support/WaveDecoder.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kChannel = QStringLiteral("CFrameRx:1>");

class BrevioChannelKeys : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }

    QRect Locate(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    QRect FocusRect()
    {
        const QStringList r = Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 3, 3).split(QLatin1Char(','));
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    }
    // The control of the channel the keyboard is in, by the name of its
    // target; "" when it is in none of them.
    QString FocusedNow(const QStringList& controls)
    {
        const QRect focus = FocusRect();
        for (const QString& c : controls)
            if (focus.isValid() && Locate(kChannel + c) == focus)
                return c;
        return QString();
    }
    // Once a key has taken the keyboard to the control expected: that one;
    // else, when the wait runs out, the one it is in.
    QString FocusedAfterKey(const QStringList& controls, const QString& expected)
    {
        QString now;
        WaitFor([&] {
            now = FocusedNow(controls);
            return now == expected;
        });
        return now;
    }
    // Whether the mark of the control with the keyboard runs along its top.
    bool Marked(const QString& control)
    {
        const QRect target = Locate(kChannel + control);
        return WaitFor([&] {
            const QRect mark = Locate(QStringLiteral("focusMark"));
            return mark.isValid() && mark.left() == target.left() && mark.top() == target.top() &&
                   mark.width() == target.width();
        });
    }
    // Tab once for each control of the round: the keyboard goes to each in
    // turn, and each is marked while it has it.
    void ExpectTabRound(const QStringList& round)
    {
        QStringList walked;
        for (int i = 0; i < round.size(); ++i) {
            ASSERT_TRUE(Input().Key(QStringLiteral("Tab"))) << Input().ErrorText().toStdString();
            walked << FocusedAfterKey(round, round[i]);
            if (walked.last() != round[i])
                break;
            // A text to type into shows its caret instead.
            if (round[i] != QLatin1String("CTxTextWindow"))
                EXPECT_TRUE(Marked(round[i])) << "the keyboard in " << round[i].toStdString() << " is not marked";
        }
        EXPECT_EQ(walked, round) << "Tab went to " << walked.join(QLatin1Char(' ')).toStdString();
    }
    // The panel hidden with its button, pressed once the browser has laid
    // itself out anew after showing the panel (a click a moment earlier can
    // miss the button as it moves).
    bool HidePanelWithItsButton()
    {
        SteadyAnswer(BrevioProbe(), QStringLiteral("locate CSuperView>#1182"));
        return ClickOn(BrevioProbe(), QStringLiteral("CSuperView>#1182")) &&
               WaitFor([&] { return !Locate(kBrowserTx).isValid(); });
    }
    int Squelch()
    {
        return ProbeClient::Field(Ask(QStringLiteral("squelch 1")), QStringLiteral("threshold")).toInt();
    }
};

} // namespace

TEST_P(BrevioChannelKeys, TabAndShiftTabGoRoundTheChannelEachControlMarked)
{
    ASSERT_TRUE(StartBrevio());
    const QString typed = QStringLiteral("cq de qt9xvk k");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == typed; })) << Text(kTx).toStdString();

    // Round the channel in the template's order; Stop and Mark Unsent have
    // nothing to do yet and are passed over.
    const QStringList round = {QStringLiteral("#1002"), QStringLiteral("#1146"), QStringLiteral("#1145"),
                               QStringLiteral("#1195"), QStringLiteral("CRxTextWindow"), QStringLiteral("CTxTextWindow")};
    ExpectTabRound(round);
    if (HasFatalFailure())
        return;
    QStringList reversed;
    for (int i = round.size() - 2; i >= 0; --i)
        reversed << round[i];
    reversed << round.last();
    QStringList back;
    for (int i = 0; i < reversed.size() && back.size() == i; ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("shift+Tab"))) << Input().ErrorText().toStdString();
        if (const QString at = FocusedAfterKey(round, reversed[i]); at == reversed[i])
            back << at;
    }
    EXPECT_EQ(back, reversed) << "Shift+Tab went to " << back.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Text(kTx), typed) << "a Tab went into the over";
}

TEST_P(BrevioChannelKeys, TheSquelchBarAndTheButtonsTakeKeysAndNoTabGoesOnAir)
{
    const QString onAir = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), onAir);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    const QString typed = QStringLiteral("de qt9xvk");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == typed; })) << Text(kTx).toStdString();

    // The squelch bar, first after the transmit pane, by its keys.
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_EQ(FocusedAfterKey({QStringLiteral("#1002")}, QStringLiteral("#1002")), QStringLiteral("#1002")) << Text(kTx).toStdString();
    const int threshold = Squelch();
    ASSERT_TRUE(Input().Key(QStringLiteral("Up")));
    EXPECT_TRUE(WaitFor([&] { return Squelch() == threshold + 1; })) << Squelch();
    ASSERT_TRUE(Input().Key(QStringLiteral("Page_Down")));
    EXPECT_TRUE(WaitFor([&] { return Squelch() == threshold - 9; })) << Squelch();

    // Space on Start with Autostop sends the over and ends it once sent.
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")) && Input().Key(QStringLiteral("Tab")));
    ASSERT_EQ(FocusedAfterKey({QStringLiteral("#1145")}, QStringLiteral("#1145")), QStringLiteral("#1145"));
    ASSERT_TRUE(Input().Key(QStringLiteral("space")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_EQ(Text(kTx), typed);
    EXPECT_EQ(OnAir(onAir), typed);
}

TEST_P(BrevioChannelKeys, DuringAnOverTheRoundReachesStopAndMarkUnsentAndATabGoesOnAirOnlyAsPasted)
{
    const QString onAir = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), onAir);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    // A tab that comes with pasted text is the operator's and goes on air;
    // the Tab key only moves the keyboard.
    const QString pasted = QStringLiteral("ur 599\t");
    const QString over = pasted + QStringLiteral("de qt9xvk");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(TheClipboard().Hold(pasted, pasted)) << TheClipboard().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("de qt9xvk"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == over; })) << Text(kTx).toStdString();

    // On air with all of it sent and the over still open: Stop and Mark
    // Unsent can act now, Start cannot and is passed over.
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("state")).contains(QLatin1String("All text sent")); }, 30000))
        << Ask(QStringLiteral("state")).toStdString();
    const QStringList round = {QStringLiteral("#1002"), QStringLiteral("#1145"), QStringLiteral("#1147"),
                               QStringLiteral("#1196"), QStringLiteral("#1195"), QStringLiteral("CRxTextWindow"),
                               QStringLiteral("CTxTextWindow")};
    ExpectTabRound(round);
    if (HasFatalFailure())
        return;

    // Back to Stop the other way round; Space on it ends the over.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Input().Key(QStringLiteral("shift+Tab"))) << Input().ErrorText().toStdString();
    ASSERT_EQ(FocusedAfterKey(round, QStringLiteral("#1147")), QStringLiteral("#1147"));
    ASSERT_TRUE(Input().Key(QStringLiteral("space")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_EQ(Text(kTx), over) << "a Tab went into the over";
    // "All text sent" says the engine has it, not that it has played: Stop
    // may leave the end unsent. What went on air is what the pane marks
    // sent, in whole characters, the pasted tab among them.
    const QString sent = Struck(kTx);
    EXPECT_TRUE(sent.startsWith(pasted) && over.startsWith(sent)) << "marked sent \"" << sent.toStdString() << "\"";
    EXPECT_EQ(OnAir(onAir), sent);
}

TEST_P(BrevioChannelKeys, TheSuperBrowserWithItsPanelHiddenTakesF1AndTyping)
{
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(false));
    ASSERT_TRUE(Focused("CSuperView")) << Ask(QStringLiteral("focus")).toStdString();

    // F1 opens the panel on its channel and says how to go on; nothing keys.
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    EXPECT_TRUE(WaitFor([&] { return Locate(kBrowserTx).isValid(); })) << "F1 did nothing";
    EXPECT_TRUE(WaitFor([&] {
        return Ask(QStringLiteral("text CSuperFrame>QStatusBar")).contains(QLatin1String("F1 transmits"));
    })) << Ask(QStringLiteral("text CSuperFrame>QStatusBar")).toStdString();
    EXPECT_FALSE(Transmitting());
    // Said whole: the message pane as wide as its text, clear of the IMD
    // pane to its right.
    const QString message = QStringLiteral("CSuperFrame>QStatusBar>QLabel:1");
    const QRect pane = Locate(message);
    const QRect imd = Locate(QStringLiteral("CSuperFrame>QStatusBar>#106"));
    const QStringList hint = Ask(QStringLiteral("hint ") + message).split(QLatin1Char(' '));
    ASSERT_TRUE(pane.isValid() && imd.isValid() && hint.size() == 2)
        << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_GE(pane.width(), hint[0].toInt()) << "the message needs " << hint[0].toStdString() << " pixels, its pane has "
                                             << pane.width();
    EXPECT_LE(pane.right(), imd.left()) << "the message runs under the IMD pane";

    // Hidden again with its button, typing opens it and goes into it.
    ASSERT_TRUE(HidePanelWithItsButton()) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Focused("CSuperView")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("qrz de g4abc"))) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Text(kBrowserTx).endsWith(QLatin1String("qrz de g4abc")); }))
        << Text(kBrowserTx).toStdString();
    EXPECT_FALSE(Transmitting());
}

TEST_P(BrevioChannelKeys, TheSuperBrowserWithItsPanelHiddenKeepsTheKeysThroughTabAndShiftTab)
{
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(false));
    ASSERT_TRUE(Focused("CSuperView")) << Ask(QStringLiteral("focus")).toStdString();

    // Each key leaves the keyboard where typing still opens the panel and
    // goes into it (it went to the frame, where letters did nothing).
    struct Case {
        const char* keys;
        const char* typed;
    };
    const Case cases[] = {{"Tab", "qrz"}, {"shift+Tab", "de g4abc"}};
    QString expected;
    for (const Case& c : cases) {
        if (Locate(kBrowserTx).isValid())
            ASSERT_TRUE(HidePanelWithItsButton()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(Focused("CSuperView")) << c.keys << ": " << Ask(QStringLiteral("focus")).toStdString();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(Input().Key(QString::fromLatin1(c.keys))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(Input().Type(QString::fromLatin1(c.typed))) << Input().ErrorText().toStdString();
        expected += QString::fromLatin1(c.typed);
        EXPECT_TRUE(WaitFor([&] { return Text(kBrowserTx) == expected; }))
            << c.keys << " then typing: the panel holds '" << Text(kBrowserTx).toStdString() << "', the keyboard is in "
            << Ask(QStringLiteral("focus")).toStdString();
    }
    EXPECT_FALSE(Transmitting());
}

TEST_P(BrevioChannelKeys, TheSuperBrowserInFrontAtTheStartTakesTypingWithItsPanelHidden)
{
    // Left in front with its panel hidden at the last close: the start
    // brings it back so.
    Brevio().SetStoredValue(QStringLiteral("Started at least once"), 1);
    Brevio().SetStoredValue(QStringLiteral("Views - Visible"), QStringLiteral("0,0,0,0,1"));
    Brevio().SetStoredValue(QStringLiteral("Views - Active"), 4);
    Brevio().SetStoredValue(QStringLiteral("Views - Maximised"), 1);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return Locate(QStringLiteral("CSuperView")).isValid(); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_FALSE(Locate(kBrowserTx).isValid());
    // Typed without a click first: it opens the panel and goes into it
    // (the keyboard was in the frame, where letters did nothing).
    EXPECT_TRUE(Focused("CSuperView")) << Ask(QStringLiteral("focus")).toStdString();
    const QString typed = QStringLiteral("qrz de g4abc");
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Text(kBrowserTx) == typed; }))
        << "the panel holds '" << Text(kBrowserTx).toStdString() << "', the keyboard is in "
        << Ask(QStringLiteral("focus")).toStdString();
    EXPECT_FALSE(Transmitting());
}

TEST_P(BrevioChannelKeys, TabInTheSuperBrowsersPanelGoesOnAndNoTabGoesIntoTheOver)
{
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    const QString typed = QStringLiteral("de qt9xvk");
    ASSERT_TRUE(ClickOn(BrevioProbe(), kBrowserTx));
    ASSERT_TRUE(Focused("CTxTextWindow")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kBrowserTx) == typed; })) << Text(kBrowserTx).toStdString();
    // Tab takes the keyboard on to the panel's next control, and round it
    // back: the over holds what was typed, no tab.
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    EXPECT_TRUE(WaitFor([&] { return !Ask(QStringLiteral("focus")).startsWith(QLatin1String("CTxTextWindow|")); }))
        << "Tab stayed in the transmit pane";
    ASSERT_TRUE(Input().Key(QStringLiteral("shift+Tab")));
    EXPECT_TRUE(Focused("CTxTextWindow")) << Ask(QStringLiteral("focus")).toStdString();
    // Round the panel's lists and panes, never out of the view, and back.
    bool back = false;
    for (int i = 0; i < 6 && !back; ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        back = WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CTxTextWindow|")); }, 1000);
    }
    EXPECT_TRUE(back) << "Tab went out of the panel: " << Ask(QStringLiteral("focus")).toStdString();
    EXPECT_EQ(Text(kBrowserTx), typed) << "a Tab went into the over";
    EXPECT_FALSE(Transmitting());
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioChannelKeys, kScreenSizes, ScreenSizeName);
