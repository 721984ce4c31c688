// FT-817 Corvane closed by its operator while PSK31 Brevio transmits
// through it, both programs on the simulated radio, with real keys and
// clicks: File > Exit in Corvane, then Continue or Cancel in its closing
// box. Corvane unkeys the radio as it starts closing; Brevio must not go on
// "transmitting" with nothing keying the radio: it ends the transmission as
// Escape does, keeps the text not yet sent, and says why in its status bar.
// Once Corvane serves again (started anew, or left running by Cancel)
// Brevio finds it, keys nothing by itself, and the operator's next
// transmission keys the radio again and Escape unkeys it. From a channel
// window and from the Super Browser's transmit panel, which share the
// transmit control. The radio's line unplugged instead, with Corvane
// running on, is told as the radio no longer answering Corvane, which may
// have left it transmitting; plugged back in, Corvane returns it to receive.
// Escape with one reply to the PTT-off lost on the line, or while Corvane
// waits for a slow radio, ends with the radio read back in receive.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/Simulator.h"
#include "support/WaveDecoder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>

namespace {

using testsupport::kPttOff;
using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

// Some twenty seconds on the air.
const QString kText = QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k cq cq cq de qt9xvk qt9xvk qt9xvk pse k");
// Some forty seconds on the air: still on its way when Corvane has been
// closed, however slow a busy machine is to reach its closing box.
const QString kLongText = kText + QLatin1Char(' ') + kText;
const QString kNote = QStringLiteral("Transmission stopped: the link to FT-817 Corvane was lost");
const QString kBeaconTitle = QStringLiteral("^Beacon: ");

// FT-817 Corvane asks before it closes (its closing box), as it does by default.
QString PowerDownSetting()
{
    return QStringLiteral("Settings ") + QStringLiteral("m_bPowerDown ").leftJustified(30, QLatin1Char('.')) +
           QLatin1Char(':');
}

struct Row {
    const char* name;
    bool browser;        // the Super Browser's transmit panel, else channel 1
    const char* answer;  // the button of Corvane's closing box
};

const Row kRows[] = {
    {"ChannelContinue", false, "Continue"},
    {"ChannelCancel", false, "Cancel"},
    {"SuperBrowserContinue", true, "Continue"},
    {"SuperBrowserCancel", true, "Cancel"},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// PSK31 Brevio transmitting through FT-817 Corvane on the simulated radio.
class ThroughCorvane : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString State() { return Ask(QStringLiteral("state")); }
    QString RadioShown() { return ProbeClient::Field(State(), QStringLiteral("radio")); }
    QString StatusMessage() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    int Count(const QByteArray& frame) { return int(Radio().frames().count(frame)); }
    // The radio transmits, as it last answered its transmitter status.
    bool RadioTransmitting() { return testsupport::ReadsTransmitting(Radio().exchanges()); }
    // What the radio was last told: keyed or not.
    bool RadioKeyed() { return testsupport::LastPttKeyed(Radio().frames()); }
    QMap<QString, QVariant> CorvaneSettings() const { return {{PowerDownSetting(), 1}}; }
    // Brevio finds FT-817 Corvane started (again) a moment after it serves,
    // not at its own next search seconds later: the waits for it tell the same.
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QStringLiteral("BREVIO_PROBE_SEARCH_MS"), QStringLiteral("300")}};
    }
    // Both programs up, Brevio keying the radio through Corvane at once and
    // its output recorded.
    void StartBoth()
    {
        Brevio().SetStoredValue(kPttThroughCorvane, 1);
        Brevio().SetStoredValue(kTxDelay, 0);
        m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
        testsupport::RecordOutput(Brevio(), m_output);
        ASSERT_TRUE(StartCorvaneAndBrevio(CorvaneSettings()));
        ASSERT_TRUE(WaitFor([&] { return RadioShown() == QLatin1String("14.070.000"); })) << State().toStdString();
    }

    // The text typed into channel 1's transmit pane.
    void TypeTheText()
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; })) << Text(kTx).toStdString();
    }
    // Both programs up and the text typed, not yet sent.
    void StartBothAndType()
    {
        StartBoth();
        if (!HasFatalFailure())
            TypeTheText();
    }
    // Both programs up, the text typed into channel 1's transmit pane and
    // F1: on the air through FT-817 Corvane.
    void StartBothAndTransmit()
    {
        StartBothAndType();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    }
    // The texts of PSK31 Brevio's message boxes still unanswered.
    QStringList UnansweredBoxes()
    {
        QStringList texts;
        for (const Box& box : Boxes(BrevioProbe()))
            if (box.kind == QLatin1String("message") && !box.answered)
                texts << box.text;
        return texts;
    }
    // The title of FT-817 Corvane's active window.
    QString CorvaneActive() { return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2); }

    qulonglong WindowOf(ProgramProcess& program, const QString& title)
    {
        const QList<qulonglong> windows = Input().Windows(program.Pid(), title);
        return windows.isEmpty() ? 0 : windows.first();
    }
    // A program's main window to the front, as from the taskbar.
    bool BringForward(ProgramProcess& program, const QString& title, ProbeClient& probe)
    {
        const qulonglong window = WindowOf(program, title);
        if (!window || !Input().Activate(window)) {
            ADD_FAILURE() << "cannot bring " << title.toStdString() << " forward: "
                          << Input().ErrorText().toStdString();
            return false;
        }
        return WaitUntilActive(probe);
    }
    bool BrevioForward() { return BringForward(Brevio(), QStringLiteral("^PSK31 Brevio"), BrevioProbe()); }
    // Back in Brevio, the box that waited for him takes the keys: a key
    // pressed in the moment before goes to the window it blocks, and is lost.
    bool BoxHasTheKeys()
    {
        if (WaitFor([&] { return ActiveTitle(BrevioProbe()) == QLatin1String("Error"); }))
            return true;
        ADD_FAILURE() << "the box did not take the keys back: " << ActiveTitle(BrevioProbe()).toStdString();
        return false;
    }

    QString m_output;
};

class CorvaneClosedWhileTransmitting : public ThroughCorvane, public ::testing::WithParamInterface<Row> {
protected:
    QString TxPane() const { return GetParam().browser ? kBrowserTx : kTx; }
    QString TxText() { return Text(TxPane()); }
    QString Struck() { return BrevioPanes::Struck(TxPane()); }

    // The keyboard into the transmit pane of the row.
    void FocusTxPane()
    {
        if (GetParam().browser && Ask(QStringLiteral("text ") + kBrowserTx) == QLatin1String("none")) {
            ASSERT_TRUE(OpenSuperBrowser());
            ASSERT_TRUE(TuneSuperBrowser(1500));
        }
        ASSERT_TRUE(FocusOn(BrevioProbe(), TxPane()));
    }
};

} // namespace

TEST_P(CorvaneClosedWhileTransmitting, BrevioStopsSaysWhyAndKeysTheRadioAgainOnlyWhenAsked)
{
    const Row& row = GetParam();
    StartBoth();
    if (HasFatalFailure())
        return;

    // On the air through FT-817 Corvane.
    FocusTxPane();
    if (HasFatalFailure())
        return;
    // Pasted: typed, its 160 keys cost a loaded machine more than the rest
    // of the case before anything is sent.
    ASSERT_TRUE(TheClipboard().Hold(kLongText)) << TheClipboard().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(WaitFor([&] { return TxText() == kLongText; })) << TxText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Struck().isEmpty(); })) << "nothing went on air";
    ASSERT_EQ(Count(kPttOn), 1);
    const int offs = Count(kPttOff);

    // File > Exit in Corvane, and the row's answer in its closing box.
    ASSERT_TRUE(BringForward(Corvane(), QStringLiteral("^FT-817 Corvane"), CorvaneProbe()));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:File")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:Exit")));
    // Clicked once the window manager has placed the box and given it the keyboard.
    ASSERT_NE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")), 0u);
    ASSERT_TRUE(WaitFor([&] { return CorvaneActive() == QLatin1String("Closing..."); }))
        << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:") + QLatin1String(row.answer)));
    const bool closed = QLatin1String(row.answer) == QLatin1String("Continue");
    if (closed)
        ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    else
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("locate button:Cancel")) == QLatin1String("none");
        })) << "the closing box stays";
    // Corvane unkeyed the radio as it began to close.
    EXPECT_TRUE(WaitFor([&] { return !RadioKeyed(); }));
    EXPECT_GT(Count(kPttOff), offs);

    // Brevio ends the transmission and says why; the unsent text stays.
    EXPECT_TRUE(WaitFor([&] { return !Transmitting(); })) << "still transmitting, unkeyed: " << State().toStdString();
    EXPECT_EQ(StatusMessage(), kNote);
    EXPECT_EQ(TxText(), kLongText);
    // What it marks sent went on air, give or take the character on air as
    // it stopped; the rest goes with the next transmission.
    const QString sent = Struck();
    const QString onAir = OnAir(m_output);
    EXPECT_TRUE(kLongText.startsWith(sent)) << sent.toStdString();
    EXPECT_TRUE(testsupport::SameButTheLastCharacter(sent, onAir))
        << "marked sent \"" << sent.toStdString() << "\", on air \"" << onAir.toStdString() << "\"";
    if (!row.browser) {
        const QString state = State();
        const int sent = ProbeClient::Field(state, QStringLiteral("sent")).toInt();
        EXPECT_GT(sent, 0) << state.toStdString();
        EXPECT_LT(sent, int(kLongText.size())) << state.toStdString();
        EXPECT_FALSE(state.contains(QLatin1String("press Escape to stop"))) << state.toStdString();
    }

    // Corvane serves again: Brevio finds it and keys nothing by itself.
    if (closed)
        ASSERT_TRUE(StartCorvane(CorvaneSettings()));
    ASSERT_TRUE(WaitFor([&] { return RadioShown() == QLatin1String("14.070.000"); })) << State().toStdString();
    EXPECT_FALSE(Transmitting());
    EXPECT_EQ(Count(kPttOn), 1);
    EXPECT_FALSE(RadioKeyed());

    // The operator's next transmission keys the radio again, the word in
    // the status bar goes, and Escape unkeys it.
    ASSERT_TRUE(BrevioForward());
    FocusTxPane();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    EXPECT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    EXPECT_EQ(Count(kPttOn), 2);
    EXPECT_TRUE(StatusMessage().isEmpty()) << StatusMessage().toStdString();
    const int offsBefore = Count(kPttOff);
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); })) << State().toStdString();
    EXPECT_EQ(Count(kPttOff), offsBefore + 1);
    EXPECT_TRUE(Corvane().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Answers, CorvaneClosedWhileTransmitting, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The radio's line unplugged while FT-817 Corvane, still running, keys it
// for PSK31 Brevio: Corvane goes on answering but has no radio to read,
// and Brevio stops the transmission saying that the radio stopped
// answering Corvane, not that Corvane is gone.
TEST_F(ThroughCorvane, ARadioThatStopsAnsweringCorvaneStopsTheTransmissionAndIsNamed)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(Radio().unplug()) << Radio().errorText().toStdString();
    // Corvane cannot bring a radio it no longer reaches back to receive:
    // Brevio says so once the transmission has stopped.
    EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("it may still be transmitting"))
                    .has_value());
    EXPECT_TRUE(WaitFor([&] { return !Transmitting(); })) << "still transmitting: " << State().toStdString();
    EXPECT_EQ(StatusMessage(), QStringLiteral("Transmission stopped: the radio stopped answering FT-817 Corvane; the "
                                              "radio may still be transmitting: switch it to receive at the radio"));

    // The line back: Corvane finds the radio transmitting with no
    // transmission under way, returns it to receive, and says so.
    const int offs = Count(kPttOff);
    ASSERT_TRUE(Radio().plugBack()) << Radio().errorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Count(kPttOff) > offs && !RadioTransmitting(); }))
        << "the radio stays transmitting after the line came back";
    EXPECT_TRUE(WaitFor([&] {
        return Unescape(CorvaneProbe().Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0) ==
               QStringLiteral("The FT-817 was found transmitting with no transmission under way: the radio was "
                              "returned to receive.");
    })) << CorvaneProbe().Ask(QStringLiteral("status")).toStdString();
    EXPECT_TRUE(Corvane().IsRunning());
}

// One reply to the PTT-off frame lost on the line: FT-817 Corvane sends the
// frame again until the radio reads receive, and neither program has
// anything to tell.
class ThroughCorvanePttOffLostOnce : public ThroughCorvane {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("no-answer:op=88,count=1");
    }
};

TEST_F(ThroughCorvanePttOffLostOnce, EscapeUnkeysTheRadioWithoutAWord)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    const qsizetype at = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), at); }))
        << "the radio stays transmitting: " << State().toStdString();
    EXPECT_EQ(Radio().frames().mid(at).count(kPttOff), 2) << "sent once more after the lost reply";
    EXPECT_TRUE(StatusMessage().isEmpty()) << StatusMessage().toStdString();
}

// The radio's acknowledgement of the PTT-on comes after FT-817 Corvane has
// stopped waiting for it, as a machine busy with both programs starting can
// make it: the radio keyed all the same, its transmitter status says so,
// and the over goes on the air without a word. Escape unkeys it.
class ThroughCorvaneLateKeyAnswer : public ThroughCorvane {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:op=08,delay=900,count=1");
    }
};

TEST_F(ThroughCorvaneLateKeyAnswer, F1KeysTheRadioAndTheOverGoesOn)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    EXPECT_EQ(Count(kPttOn), 1);
    EXPECT_EQ(Count(kPttOff), 0) << "unkeyed behind the late answer";
    EXPECT_TRUE(WaitFor([&] { return !Struck(kTx).isEmpty(); })) << "nothing went on air: " << State().toStdString();
    EXPECT_TRUE(Transmitting() && RadioKeyed()) << State().toStdString();
    EXPECT_TRUE(UnansweredBoxes().isEmpty()) << UnansweredBoxes().join(QLatin1Char('\n')).toStdString();

    const qsizetype at = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), at); }))
        << "the radio stays transmitting: " << State().toStdString();
    EXPECT_TRUE(StatusMessage().isEmpty()) << StatusMessage().toStdString();
}

// PSK31 Brevio's Escape while FT-817 Corvane waits for a slow radio (the
// FT-817 Manager reading it, its wait window up): the PTT-off does not wait
// for the Manager's reading to end. It is carried out between two of its
// reads, and PSK31 Brevio has no word to say.
class ThroughCorvaneSlowRadio : public ThroughCorvane {
protected:
    // The Manager's reads then take some 25 s: well beyond PSK31 Brevio's
    // wait for an answer even when a busy machine is slow to reach its
    // keys; each case ends the reading itself, or leaves it to the close.
    // Each answer still comes before a read would be cut short for a
    // PTT-off.
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:op=BB,delay=200");
        o.faultsDisarmed = true;
    }
    // Tools > FT-817 Manager in FT-817 Corvane on the slow radio: the Manager
    // reads it behind its wait window.
    void OpenTheManagerOnTheSlowRadio()
    {
        ASSERT_TRUE(Radio().setFaultsArmed(true));
        ASSERT_TRUE(BringForward(Corvane(), QStringLiteral("^FT-817 Corvane"), CorvaneProbe()));
        const qsizetype armed = Radio().frames().size();
        ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > FT-817 Manager")));
        // It has begun reading its first page (the antenna sockets, which the
        // panel's poll never asks for on their own).
        ASSERT_TRUE(WaitFor([&] { return Radio().frames().mid(armed).contains(QByteArray::fromHex("007A0000BB")); }))
            << "the Manager did not start reading the radio: "
            << CorvaneProbe().Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("modal")).startsWith(QLatin1String("QProgressDialog|"));
        })) << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    }
    // Both programs up, the text typed and the beacon opened on it
    // (Transmit > Beacon, m_beacon), repeating 2 s after each over; not
    // started yet.
    void StartTheBeacon()
    {
        StartBothAndType();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+t n")));
        ASSERT_TRUE(WaitFor([&] { return WindowOf(Brevio(), kBeaconTitle) != 0; }));
        m_beacon = WindowOf(Brevio(), kBeaconTitle);
        ASSERT_TRUE(WaitFor([&] {
            return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("Beacon"));
        })) << Ask(QStringLiteral("focus")).toStdString();
        // "Repeat after" 2 s: typed into its seconds.
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CBeaconDlg>#1103")));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(Input().Type(QStringLiteral("2")));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text CBeaconDlg>#1103")) == QLatin1String("2"); }))
            << Ask(QStringLiteral("text CBeaconDlg>#1103")).toStdString();
    }
    // What the beacon's status line says.
    QString BeaconSays() { return Ask(QStringLiteral("text CBeaconDlg>#1107")); }

    qulonglong m_beacon = 0;
};

TEST_F(ThroughCorvaneSlowRadio, EscapeDuringCorvanesWaitIsCarriedOutBetweenItsReads)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    OpenTheManagerOnTheSlowRadio();
    if (HasFatalFailure())
        return;

    const qsizetype at = Radio().frames().size();
    const qsizetype exchangesAt = Radio().exchanges().size();
    ASSERT_TRUE(BrevioForward());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return Radio().frames().mid(at).contains(kPttOff); }))
        << "the PTT-off waits for the Manager's reading";
    // The Manager reads on after it: it went out between two of its reads.
    EXPECT_TRUE(WaitFor([&] {
        const QList<QByteArray> frames = Radio().frames();
        const qsizetype off = frames.lastIndexOf(kPttOff);
        for (qsizetype i = off + 1; off >= at && i < frames.size(); ++i)
            if (frames[i].size() == 5 && quint8(frames[i][4]) == 0xBB)
                return true;
        return false;
    })) << "no read of the Manager after the PTT-off";
    EXPECT_FALSE(Transmitting());
    // The rest of the reading given up with its wait window's Cancel: the
    // panel's poll reads the radio again.
    const qulonglong wait = WindowOf(Corvane(), QStringLiteral("^FT-817 Manager$"));
    ASSERT_NE(wait, 0u) << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Input().Activate(wait)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return CorvaneActive() == QLatin1String("FT-817 Manager"); }))
        << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Cancel")));
    EXPECT_TRUE(WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), exchangesAt); }))
        << "the radio stays transmitting";
    EXPECT_EQ(BrevioProbe().Ask(QStringLiteral("modal")), QStringLiteral("none"));
    EXPECT_TRUE(Corvane().IsRunning());
}

// F1 in PSK31 Brevio while FT-817 Corvane waits for a slow radio (its
// FT-817 Manager reading it): the PTT-on waits its turn there, longer than
// PSK31 Brevio waits for it, but PSK31 Brevio's window goes on meanwhile
// (its clock runs, it answers) instead of standing still; then the start is
// refused saying that FT-817 Corvane was busy, and nothing was keyed.
TEST_F(ThroughCorvaneSlowRadio, F1DuringCorvanesWaitLeavesTheWindowRunningAndSaysItWasBusy)
{
    StartBothAndType();
    if (HasFatalFailure())
        return;

    OpenTheManagerOnTheSlowRadio();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(BrevioForward());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const int ons = Count(kPttOn);
    // The clock of the status bar, as PSK31 Brevio shows it.
    const auto clock = [&] {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b")).match(Unescape(Ask(QStringLiteral("status"))));
        return m.hasMatch() ? m.captured() : QString();
    };
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    const QString first = clock();
    bool runOn = false;
    EXPECT_TRUE(WaitFor([&] {
        const QString now = clock();
        const bool boxUp = Ask(QStringLiteral("modal")) != QLatin1String("none");
        runOn = !boxUp && !now.isEmpty() && now != first;
        return runOn || boxUp;
    }));
    EXPECT_TRUE(runOn) << "the window stood still while FT-817 Corvane held the request";
    EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("it is busy with the radio"))
                    .has_value());
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_EQ(Count(kPttOn), ons) << "keyed after the refusal";
    EXPECT_TRUE(Corvane().IsRunning());
}

// The beacon repeating 2 s after each over, started while FT-817 Corvane is
// busy with a slow radio (its FT-817 Manager reading it): the over is
// refused, and the beacon says why instead of staying at "Starting..." for
// good; it tries again at its repeats, and once Corvane is free the next one
// keys the radio.
TEST_F(ThroughCorvaneSlowRadio, ABeaconOverRefusedWhileCorvaneIsBusyIsTriedAgainAtItsNextRepeat)
{
    StartTheBeacon();
    if (HasFatalFailure())
        return;

    // FT-817 Corvane busy: its Manager reads the slow radio.
    OpenTheManagerOnTheSlowRadio();
    if (HasFatalFailure())
        return;

    // Start in the beacon: its over is refused, and so may be a repeat
    // while the Manager reads on.
    ExpectBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("it is busy with the radio"));
    const auto busyBoxShown = [&] {
        for (const Box& box : Boxes(BrevioProbe()))
            if (box.kind == QLatin1String("message") && !box.answered)
                return true;
        return false;
    };
    // Corvane's wait window may show late and take the keyboard back: the
    // operator clicks the beacon again.
    ASSERT_TRUE(WaitFor([&] { return Input().FocusPid() == Brevio().Pid() || (Input().Activate(m_beacon) && false); }))
        << Input().ErrorText().toStdString();
    const int ons = Count(kPttOn);
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));
    EXPECT_TRUE(WaitFor([&] { return BeaconSays().startsWith(QLatin1String("Not transmitting: FT-817 Corvane was busy")); }))
        << "the beacon says " << BeaconSays().toStdString();
    EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("it is busy with the radio"))
                    .has_value());
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_EQ(Count(kPttOn), ons) << "keyed after the refusal";

    // Corvane free again (the Manager's reading given up): a repeat keys
    // the radio and the beacon sends.
    const qulonglong wait = WindowOf(Corvane(), QStringLiteral("^FT-817 Manager$"));
    ASSERT_NE(wait, 0u) << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Input().Activate(wait)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] {
        return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) ==
               QLatin1String("FT-817 Manager");
    })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Cancel")));
    ASSERT_TRUE(WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); }, 30000))
        << "no repeat: the beacon says " << BeaconSays().toStdString();
    EXPECT_GT(Count(kPttOn), ons);
    EXPECT_TRUE(WaitFor([&] { return BeaconSays() == QLatin1String("Sending..."); })) << BeaconSays().toStdString();

    // Stop, then the beacon closed: the radio back in receive.
    ASSERT_TRUE(Input().AskToActivate(m_beacon) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); }))
        << Input().ErrorText().toStdString();
    if (busyBoxShown())
        EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("it is busy with the radio"))
                        .has_value());
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Stop")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Cancel")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); })) << State().toStdString();
    EXPECT_TRUE(Corvane().IsRunning());
}

// The Manager's reads on a slower radio, some 28 s: long enough for the
// beacon to be refused twice while it reads, however slow the machine.
class ThroughCorvaneSlowerRadio : public ThroughCorvaneSlowRadio {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:op=BB,delay=230");
        o.faultsDisarmed = true;
    }
};

// The beacon repeating 2 s after each over while FT-817 Corvane stays busy
// with the slow radio: its first refusal brings the box; the next one, the
// box answered and Corvane still busy, is told in the status bar and the
// beacon's own status only.
TEST_F(ThroughCorvaneSlowerRadio, ABeaconRefusedAgainWhileCorvaneStaysBusyBringsOneBox)
{
    StartTheBeacon();
    if (HasFatalFailure())
        return;
    const QString busy = QStringLiteral("Not transmitting: FT-817 Corvane was busy with the radio");
    const QString boxText = QStringLiteral("it is busy with the radio");
    const auto busyBoxes = [&] {
        int shown = 0;
        for (const Box& box : Boxes(BrevioProbe()))
            shown += box.kind == QLatin1String("message") && box.text.contains(boxText);
        return shown;
    };

    OpenTheManagerOnTheSlowRadio();
    if (HasFatalFailure())
        return;

    ExpectBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), boxText);
    ASSERT_TRUE(WaitFor([&] { return Input().FocusPid() == Brevio().Pid() || (Input().Activate(m_beacon) && false); }))
        << Input().ErrorText().toStdString();
    const int ons = Count(kPttOn);
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));
    ASSERT_TRUE(WaitFor([&] { return BeaconSays().startsWith(busy); })) << "the beacon says " << BeaconSays().toStdString();
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), boxText).has_value());

    // Its repeat starts and is refused again, Corvane still reading.
    ASSERT_TRUE(WaitFor([&] { return BeaconSays() == QLatin1String("Starting..."); }))
        << "no repeat: the beacon says " << BeaconSays().toStdString();
    ASSERT_TRUE(WaitFor([&] { return BeaconSays().startsWith(busy); })) << "the beacon says " << BeaconSays().toStdString();
    ASSERT_TRUE(CorvaneProbe().Ask(QStringLiteral("modal")).startsWith(QLatin1String("QProgressDialog|")))
        << "the Manager was done before the repeat: " << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(busyBoxes(), 1) << "a box for each refusal";
    EXPECT_EQ(StatusMessage(), busy);
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_EQ(Count(kPttOn), ons) << "keyed after the refusal";

    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Stop")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Cancel")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); })) << State().toStdString();
    EXPECT_EQ(busyBoxes(), 1);
    EXPECT_TRUE(Corvane().IsRunning());
}

// A favourite chosen in FT-817 Corvane's navigator while PSK31 Brevio's
// over keys the radio: retuned, the transmitter would carry the signal to
// the favourite's frequency, so it is refused as a scan is, nothing sent,
// and Corvane says why. Once the over has ended the same favourite tunes.
TEST_F(ThroughCorvane, AFavouriteChosenDuringTheOverIsRefusedAndTunesOnceItHasEnded)
{
    StartBoth();
    if (HasFatalFailure())
        return;
    const QString corvaneTitle = QStringLiteral("^FT-817 Corvane");
    const auto corvaneStatus = [&] {
        return Unescape(CorvaneProbe().Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0);
    };

    // A favourite on 7.074 MHz, stored through Add Favourite.
    ASSERT_TRUE(BringForward(Corvane(), corvaneTitle, CorvaneProbe()));
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Add Favourite")));
    ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CAddFavouriteDialog>#1099")));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("FT8 forty")));
    const QString field = QStringLiteral("CAddFavouriteDialog>#1084");
    ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("7.074")));
    ASSERT_TRUE(WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("text ") + field) == QStringLiteral("__7.074.00 MHz"); }))
        << CorvaneProbe().Ask(QStringLiteral("text ") + field).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    const QRect group = ParseRect(CorvaneProbe().Ask(QStringLiteral("navigator-group Favourites")));
    ASSERT_TRUE(group.isValid()) << "no Favourites group in the navigator";
    ASSERT_TRUE(Input().Click(group.center()));

    // On the air through Corvane.
    ASSERT_TRUE(BrevioForward());
    TypeTheText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();

    // The favourite clicked in Corvane: refused, nothing sent but reads.
    ASSERT_TRUE(BringForward(Corvane(), corvaneTitle, CorvaneProbe()));
    const qsizetype at = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CFavouritesTree>item:FT8 forty")));
    EXPECT_TRUE(WaitFor([&] { return corvaneStatus().startsWith(QLatin1String("The FT-817 is transmitting")); }))
        << corvaneStatus().toStdString();
    EXPECT_TRUE(corvaneStatus().contains(QLatin1String("FT8 forty"))) << corvaneStatus().toStdString();
    for (const uint8_t opcode : {uint8_t(0x01), uint8_t(0x07), uint8_t(0xBC)})
        EXPECT_TRUE(Radio().framesWithOpcode(opcode, at).isEmpty())
            << "sent while transmitting: " << Radio().framesWithOpcode(opcode, at).join(", ").toStdString();
    EXPECT_TRUE(Transmitting() && RadioKeyed()) << State().toStdString();
    EXPECT_EQ(RadioShown(), QStringLiteral("14.070.000"));

    // The over ended in Brevio: the favourite tunes the radio.
    ASSERT_TRUE(BrevioForward());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed() && !RadioTransmitting(); })) << State().toStdString();
    ASSERT_TRUE(BringForward(Corvane(), corvaneTitle, CorvaneProbe()));
    ASSERT_TRUE(WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("focus")).startsWith(QLatin1String("CFavouritesTree|")); }))
        << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    const qsizetype later = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !Radio().framesWithOpcode(0x01, later).isEmpty(); })) << "nothing tuned";
    EXPECT_EQ(Radio().framesWithOpcode(0x01, later), QList<QByteArray>{"00 70 74 00 01"});
    EXPECT_TRUE(WaitFor([&] { return RadioShown() == QLatin1String("7.074.000"); })) << State().toStdString();
}

// FT-817 Corvane's Transmit window keys the radio in its mode (PKT), then
// PSK31 Brevio's over keys it too: the radio answers that it is keyed
// already, and FT-817 Corvane says so while both last. Escape in PSK31
// Brevio unkeys the radio under the Transmit window, which then shows what
// the radio does and sets back the mode the radio had; the notice goes.
// Return (Start) keys it again, and Escape (Cancel) ends that, sets the
// mode back and closes the window.
TEST_F(ThroughCorvane, TheTransmitWindowFollowsTheRadioUnderAnotherProgramsOver)
{
    StartBoth();
    if (HasFatalFailure())
        return;
    auto corvaneSays = [&] {
        return Unescape(CorvaneProbe().Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0);
    };
    auto transmitWindowActive = [&] { return CorvaneActive() == QLatin1String("Transmit"); };
    // The mode byte of the radio's last frequency-and-mode reading.
    auto modeRead = [&] {
        const QList<testsupport::Simulator::Exchange> all = Radio().exchanges();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->frame == QByteArray::fromHex("0000000003") && it->reply.size() == 5)
                return int(quint8(it->reply[4]) & 0x7F);
        return -1;
    };
    const int modeBefore = modeRead();
    ASSERT_GE(modeBefore, 0);
    ASSERT_NE(modeBefore, 0x0C);

    // Tools > Transmit, Continuous, Start.
    ASSERT_TRUE(BringForward(Corvane(), QStringLiteral("^FT-817 Corvane"), CorvaneProbe()));
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Transmit...")));
    ASSERT_TRUE(WaitFor(transmitWindowActive)) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    const int ons = Count(kPttOn);
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return Count(kPttOn) == ons + 1 && RadioTransmitting(); }));
    ASSERT_TRUE(WaitFor([&] { return modeRead() == 0x0C; })) << modeRead();

    // PSK31 Brevio's over on top of it.
    ASSERT_TRUE(BrevioForward());
    TypeTheText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && Count(kPttOn) == ons + 2; })) << State().toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return corvaneSays() == QStringLiteral("Another program keyed the FT-817 while the Transmit window had it "
                                               "transmitting: the radio returns to receive as soon as either of "
                                               "them ends its transmission.");
    }))
        << corvaneSays().toStdString();

    // Its end unkeys the radio.
    const qsizetype at = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] {
        return !Transmitting() && testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), at);
    })) << State().toStdString();
    EXPECT_TRUE(WaitFor([&] { return modeRead() == modeBefore; }))
        << "left in the Transmit window's mode: " << modeRead();
    EXPECT_TRUE(WaitFor([&] { return corvaneSays() == QLatin1String("Ready"); })) << corvaneSays().toStdString();

    // The Transmit window starts again.
    const qulonglong window = WindowOf(Corvane(), QStringLiteral("^Transmit$"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Input().Activate(window)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor(transmitWindowActive)) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return Count(kPttOn) == ons + 3 && RadioTransmitting(); }))
        << "Start stayed greyed over a radio in receive";
    ASSERT_TRUE(WaitFor([&] { return modeRead() == 0x0C; })) << modeRead();
    const qsizetype again = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), again); }));
    EXPECT_TRUE(WaitFor([&] { return !transmitWindowActive(); }));
    EXPECT_TRUE(WaitFor([&] { return modeRead() == modeBefore; })) << modeRead();
    EXPECT_TRUE(Corvane().IsRunning());
}
// FT-817 Corvane hangs (here it is stopped) during the over it keyed for
// PSK31 Brevio: Escape in PSK31 Brevio ends the over, but nothing says the
// radio is back in receive: it says that the radio may still be
// transmitting and how to stop it, not that the transmission stopped.
TEST_F(ThroughCorvane, EscapeWithCorvaneHungSaysTheRadioMayStillTransmit)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGSTOP), 0);
    const int offs = Count(kPttOff);
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"),
                          QStringLiteral("The link to FT-817 Corvane was lost while it had the radio keyed: the radio "
                                         "may still be transmitting.\nSwitch it to receive at the radio."))
                    .has_value());
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_TRUE(RadioKeyed()) << "unkeyed by a program that was stopped";
    EXPECT_EQ(Count(kPttOff), offs);

    // Running again, FT-817 Corvane finds the link of the program that keyed
    // the radio gone and returns the radio to receive.
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGCONT), 0);
    EXPECT_TRUE(WaitFor([&] { return !RadioKeyed() && !RadioTransmitting(); })) << "the radio stays transmitting";
    EXPECT_TRUE(Corvane().IsRunning());
}

// FT-817 Corvane hangs (stopped here) just before F1 in PSK31 Brevio: the
// PTT-on goes unanswered, the link is lost, and the operator is told that
// the radio may still be transmitting. That box does not hold the link up:
// once FT-817 Corvane runs again, PSK31 Brevio finds it and has it check
// that the radio is in receive within a moment, the box still unanswered,
// and the box then says that the radio is back in receive.
TEST_F(ThroughCorvane, CorvaneHungAtF1IsAskedForReceiveWhileTheBoxIsUnanswered)
{
    StartBothAndType();
    if (HasFatalFailure())
        return;

    const QString name = QStringLiteral("PSK31 Brevio");
    const QString lost = QStringLiteral("The link to FT-817 Corvane was lost while it had the radio keyed");
    const QString back = QStringLiteral("The radio is back in receive: FT-817 Corvane has since confirmed it.");
    // The PTT-on held past PSK31 Brevio's patience may be told first.
    ExpectBox(BrevioProbe(), name, QStringLiteral("busy with the radio"));
    ExpectBox(BrevioProbe(), QStringLiteral("Error"), lost);
    ExpectBox(BrevioProbe(), name, back);
    // The box that tells of the lost link, as it now reads.
    const auto lostBox = [&]() -> std::optional<Box> {
        for (const Box& box : Boxes(BrevioProbe()))
            if (box.kind == QLatin1String("message") && (box.text.startsWith(lost) || box.text.startsWith(back)))
                return box;
        return std::nullopt;
    };

    const pid_t corvane = pid_t(Corvane().Pid());
    ASSERT_EQ(::kill(corvane, SIGSTOP), 0);
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    // One box tells of the link at a time: one that blamed a busy FT-817
    // Corvane now says the link was lost, and so does the status bar.
    ASSERT_TRUE(WaitFor([&] { return lostBox().has_value(); })) << State().toStdString();
    ASSERT_FALSE(lostBox()->answered);
    EXPECT_EQ(UnansweredBoxes().size(), 1) << UnansweredBoxes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(StatusMessage().contains(QStringLiteral("busy with the radio"))) << StatusMessage().toStdString();

    const qsizetype at = Radio().frames().size();
    ASSERT_EQ(::kill(corvane, SIGCONT), 0);
    QElapsedTimer sinceCont;
    sinceCont.start();
    // Found again within its 300 ms search, and asked at its first poll.
    EXPECT_TRUE(WaitFor([&] { return Radio().frames().mid(at).contains(kPttOff); }, 2000))
        << "no check that the radio is in receive " << sinceCont.elapsed() << " ms after FT-817 Corvane ran again";
    EXPECT_TRUE(WaitFor([&] { return lostBox()->text.startsWith(back); }, 3000))
        << "the box still says: " << lostBox()->text.toStdString();
    EXPECT_FALSE(lostBox()->answered) << "the box was answered by nobody";
    EXPECT_EQ(UnansweredBoxes().size(), 1) << UnansweredBoxes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_FALSE(RadioKeyed());
    // Its OK closes it.
    EXPECT_TRUE(AnswerBox(BrevioProbe(), name, back).has_value());
    EXPECT_TRUE(Corvane().IsRunning());
}

// The box telling of a hung FT-817 Corvane shows while the operator has
// gone over to it: it waits there without his keyboard. Once he is back in
// PSK31 Brevio (the window manager activates its main window), the box has
// the keys: Return closes it.
TEST_F(ThroughCorvane, ABoxShownWhileTheOperatorWasAwayHasTheKeysOnceHeIsBack)
{
    StartBothAndType();
    if (HasFatalFailure())
        return;
    const QList<qulonglong> brevioWindows = Input().Windows(Brevio().Pid(), QStringLiteral("^PSK31 Brevio"));
    const QList<qulonglong> corvaneWindows = Input().Windows(Corvane().Pid(), QStringLiteral("^FT-817 Corvane"));
    ASSERT_FALSE(brevioWindows.isEmpty());
    ASSERT_FALSE(corvaneWindows.isEmpty());

    const QString name = QStringLiteral("PSK31 Brevio");
    const QString lost = QStringLiteral("The link to FT-817 Corvane was lost while it had the radio keyed");
    ExpectBox(BrevioProbe(), name, QStringLiteral("busy with the radio"));
    ExpectBox(BrevioProbe(), QStringLiteral("Error"), lost);
    ExpectBox(BrevioProbe(), name, QStringLiteral("The radio is back in receive"));

    const pid_t corvane = pid_t(Corvane().Pid());
    ASSERT_EQ(::kill(corvane, SIGSTOP), 0);
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(Input().Activate(corvaneWindows.first()) &&
                WaitFor([&] { return Input().FocusPid() == Corvane().Pid(); }))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !UnansweredBoxes().isEmpty() && UnansweredBoxes().first().startsWith(lost); }))
        << UnansweredBoxes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(Input().FocusPid(), Corvane().Pid()) << "the box took the keyboard while the operator was away";

    ASSERT_TRUE(Input().AskToActivate(brevioWindows.first()) &&
                WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); }))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(BoxHasTheKeys());
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return UnansweredBoxes().isEmpty(); }, 3000))
        << "Return did not close the box: " << UnansweredBoxes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(::kill(corvane, SIGCONT), 0);
    EXPECT_TRUE(WaitFor([&] { return !RadioKeyed(); }));
}

// The beacon's over asked of FT-817 Corvane while the operator works there
// and Corvane answers nothing: PSK31 Brevio's box waits behind the beacon,
// a modal dialog open before it. Once he is back in the beacon, the box has
// the keys (Return closes it), and then the beacon answers again (Escape
// closes it): neither window is left swallowing every key and click.
TEST_F(ThroughCorvane, ABoxShownWhileTheOperatorWasAwayAnswersOverTheOpenBeacon)
{
    StartBoth();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; })) << Text(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+t n")));
    ASSERT_TRUE(WaitFor([&] { return WindowOf(Brevio(), kBeaconTitle) != 0; }));
    const qulonglong beacon = WindowOf(Brevio(), kBeaconTitle);
    ASSERT_TRUE(WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); }));
    const qulonglong corvaneWindow = WindowOf(Corvane(), QStringLiteral("^FT-817 Corvane"));
    ASSERT_NE(corvaneWindow, 0u);

    ExpectBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("busy with the radio"));
    ExpectBox(BrevioProbe(), QStringLiteral("Error"),
              QStringLiteral("The link to FT-817 Corvane was lost while it had the radio keyed"));
    ExpectBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("The radio is back in receive"));
    const auto shown = [&] {
        QStringList texts;
        for (const Box& box : Boxes(BrevioProbe()))
            if (box.kind == QLatin1String("message") && !box.answered)
                texts << box.text;
        return texts;
    };

    const pid_t corvane = pid_t(Corvane().Pid());
    ASSERT_EQ(::kill(corvane, SIGSTOP), 0);
    // Start: the over waits for FT-817 Corvane, which does not answer.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    ASSERT_TRUE(Input().Activate(corvaneWindow) && WaitFor([&] { return Input().FocusPid() == Corvane().Pid(); }))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !shown().isEmpty(); })) << State().toStdString();
    ASSERT_EQ(Input().FocusPid(), Corvane().Pid()) << "the box took the keyboard while the operator was away";

    ASSERT_TRUE(Input().AskToActivate(beacon) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); }))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(BoxHasTheKeys());
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return shown().isEmpty(); }, 3000))
        << "Return did not close the box: " << shown().join(QStringLiteral(" | ")).toStdString();
    // The keyboard goes back to the beacon once the window manager has
    // taken the box away: on a busy machine a key pressed before that went
    // to the window behind.
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle(BrevioProbe()).startsWith(QLatin1String("Beacon: ")); }))
        << "the keyboard did not come back to the beacon: " << ActiveTitle(BrevioProbe()).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return WindowOf(Brevio(), kBeaconTitle) == 0; }, 3000))
        << "the beacon did not answer Escape";
    ASSERT_EQ(::kill(corvane, SIGCONT), 0);
    EXPECT_TRUE(WaitFor([&] { return !RadioKeyed(); }));
}

// The radio never confirms the PTT-off, and FT-817 Corvane is ended by a
// signal during PSK31 Brevio's over: it tries, says so on its error output
// and ends. PSK31 Brevio, still running, tells its operator that the radio
// may still be transmitting.
class ThroughCorvanePttOffNeverHeard : public ThroughCorvane {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("no-answer:op=88");
        o.faultsDisarmed = true;
    }
};

TEST_F(ThroughCorvanePttOffNeverHeard, CorvaneEndedWithoutAConfirmedPttOffIsToldInBrevio)
{
    StartBothAndTransmit();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const int offs = Count(kPttOff);
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGTERM), 0);
    ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    EXPECT_GT(Count(kPttOff), offs) << "FT-817 Corvane did not try to unkey the radio";
    EXPECT_TRUE(RadioTransmitting());
    EXPECT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("may still be transmitting"))
                    .has_value());
    EXPECT_TRUE(WaitFor([&] { return !Transmitting(); })) << State().toStdString();
    EXPECT_TRUE(StatusMessage().endsWith(
        QStringLiteral("the radio may still be transmitting: switch it to receive at the radio")))
        << StatusMessage().toStdString();
}
