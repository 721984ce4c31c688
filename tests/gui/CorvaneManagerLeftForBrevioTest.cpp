// Both programs on the simulated radio, PSK31 Brevio keying it through
// FT-817 Corvane, with real keys and clicks: the operator presses Apply in
// Corvane's FT-817 Manager and goes over to Brevio at once, before Corvane
// says that it waits for the radio, and starts an over there with F1. The
// keyboard stays with Brevio through the whole run and after it: Corvane's
// wait window and the box at Apply's end take nothing, so the operator's
// Escape ends the over (the radio back on receive) rather than giving the
// Apply up. The box waits until the operator comes back to Corvane.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/JournalText.h"
#include "support/Simulator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <signal.h>

namespace {

using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

const QString kText = QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k cq cq cq de qt9xvk pse k");
const QString kManager = QStringLiteral("CMenuManager|FT-817 Manager");
// How long Apply lets the radio settle before it reads the changes back.
constexpr int kSettleMs = 1000;

class CorvaneManagerLeftForBrevio : public testsupport::BrevioPanes<GuiTest> {
protected:
    // Once armed, the radio is slow with EEPROM reads: Apply outlasts
    // the operator's way over to Brevio and his keys there, however slow a
    // busy machine makes them. A read under way when Brevio's PTT-off comes
    // is cut short for it, and its answer comes amid the PTT-off's own.
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        // The write answers late instead: the read back that ends the run
        // stays quick.
        if (m_slowWrite)
            o.faults << QStringLiteral("late-answer:op=BC,delay=%1").arg(kSlowWriteMs);
        else if (m_notKept)
            // A radio that does not keep the change stays slow to Apply's
            // end, but only with the changed byte (read before the write, by
            // each of the write's three tries and back at the end): that
            // outlasts the keyed over, and the other settings' reads at the
            // radio's own pace keep the run short on a loaded machine. Every
            // fifth of those reads answers later still: a read is let wait
            // that long only until a PTT-off comes, and the over's keys on
            // a loaded machine find it under way.
            o.faults << QStringLiteral("late-answer:op=BB,addr=0058,delay=%1").arg(kNotKeptReadMs)
                     << QStringLiteral("late-answer:op=BB,addr=0058,every=%1,delay=%2")
                            .arg(kLongReadEvery)
                            .arg(kLongReadMs - kNotKeptReadMs);
        else
            o.faults << QStringLiteral("late-answer:op=BB,delay=300");
        if (m_notKept)
            o.faults << QStringLiteral("write-not-stick:addr=0058");
        o.faultsDisarmed = true;
    }
    // Brevio finds FT-817 Corvane a moment after it serves, whichever of
    // the two programs started at once is up first.
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QStringLiteral("BREVIO_PROBE_SEARCH_MS"), QStringLiteral("300")}};
    }
    QString AskCorvane(const QString& question) { return CorvaneProbe().Ask(question); }
    qulonglong WindowOf(ProgramProcess& program, const QString& title)
    {
        const QList<qulonglong> windows = Input().Windows(program.Pid(), title);
        return windows.isEmpty() ? 0 : windows.first();
    }
    // The radio acknowledges the change but does not keep it: Apply ends
    // with a box.
    bool m_notKept = false;
    static constexpr int kNotKeptReadMs = 200;
    static constexpr int kLongReadEvery = 5;
    static constexpr int kLongReadMs = 1000;
    // A read awaited this long is cut short for a PTT-off.
    static constexpr int kReadCutMs = 250;
    // Reads of the byte that does not keep the change since the radio was
    // made slow.
    qsizetype ReadsOfTheByte(qsizetype nFrom) { return Radio().eepromFrames(0x58, 0xBB, nFrom); }
    // The write answers late: the wait window stays up long enough for a
    // loaded machine to show it and see it shown (its reply still well
    // within the link's patience with a late radio).
    bool m_slowWrite = false;
    static constexpr int kSlowWriteMs = 2000;
    bool RadioKeyed() { return testsupport::LastPttKeyed(Radio().frames()); }
    bool WaitWindowUp() { return AskCorvane(QStringLiteral("locate RadioWait")) != QLatin1String("none"); }
    // Notes any moment FT-817 Corvane has the keyboard; true while it has
    // not. (For a moment between two of Brevio's windows, its own box
    // coming or going, no window has it: that is not Corvane taking it.)
    bool KeyboardWithBrevio()
    {
        const qulonglong active = Input().ActiveWindow();
        if (active == 0 || Input().PidOf(active) != Corvane().Pid())
            return true;
        if (m_taken.isEmpty())
            m_taken = Input().Title(active) + QStringLiteral(" (Corvane's focus: %1)").arg(AskCorvane(QStringLiteral("focus")));
        return false;
    }
    // Waits for the condition or for the keyboard to leave Brevio.
    bool WaitWatching(const std::function<bool()>& condition, int ms = WaitMs())
    {
        WaitFor([&] { return !KeyboardWithBrevio() || condition(); }, ms);
        return m_taken.isEmpty() && condition();
    }
    // What had the keyboard when Brevio did not; empty while Brevio kept it.
    QString m_taken;
    // The operator goes over to Brevio only once the wait window is up.
    bool m_leaveOnceShown = false;
    // The Manager open, a change, Apply, and over to Brevio for an over.
    void ApplyAndGoOverToBrevio();
    // Written and read back: no word of giving up (an undeclared box fails
    // the test).
    void ExpectAppliedWithoutAWord()
    {
        EXPECT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")) == kManager; }))
            << AskCorvane(QStringLiteral("modal")).toStdString();
        ExpectNoUnexpectedBoxes();
    }
    // Both programs, Brevio keying the radio through Corvane and linked.
    void StartBothKeyingThroughCorvane()
    {
        Brevio().SetStoredValue(kPttThroughCorvane, 1);
        Brevio().SetStoredValue(kTxDelay, 0);
        ASSERT_TRUE(StartCorvaneAndBrevio());
        ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("radio")) ==
                                         QLatin1String("14.070.000"); }))
            << "Brevio did not find FT-817 Corvane: " << Ask(QStringLiteral("state")).toStdString();
    }
    // An over under way in Brevio, its text typed into the transmit pane.
    void StartAnOverInBrevio()
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; })) << Text(kTx).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); }))
            << Ask(QStringLiteral("state")).toStdString();
    }
    // The Manager open in Corvane, semi break-in changed on its CW page.
    void ChangeSemiBreakInInTheManager()
    {
        QString why;
        ASSERT_TRUE(ActivateCorvane(&why)) << why.toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("F7")));
        ASSERT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")) == kManager; }))
            << "the Manager did not open: " << AskCorvane(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(WaitUntilWindowActive(CorvaneProbe(), QStringLiteral("CMenuManager")));
        ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("item:CW")));
        QRect semiBreakIn;
        ASSERT_TRUE(WaitFor([&] {
            semiBreakIn = ParseRect(AskCorvane(QStringLiteral("locate button:Semi break-in")));
            return semiBreakIn.isValid();
        }));
        ASSERT_TRUE(Input().Click(QPoint(semiBreakIn.left() + semiBreakIn.height() / 2, semiBreakIn.center().y())));
    }
    // Writes (opcode 0xBC) to the EEPROM byte at the address since frame from.
    int WritesAt(uint8_t low, qsizetype from)
    {
        const QList<QByteArray> all = Radio().frames();
        int n = 0;
        for (qsizetype i = from; i < all.size(); ++i)
            n += all[i].size() == 5 && uint8_t(all[i][4]) == 0xBC && uint8_t(all[i][0]) == 0 &&
                 uint8_t(all[i][1]) == low;
        return n;
    }
};

} // namespace

void CorvaneManagerLeftForBrevio::ApplyAndGoOverToBrevio()
{
    ASSERT_NO_FATAL_FAILURE(StartBothKeyingThroughCorvane());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; })) << Text(kTx).toStdString();
    const qulonglong brevio = WindowOf(Brevio(), QStringLiteral("^PSK31 Brevio"));
    ASSERT_NE(brevio, 0u);

    const bool before = (Radio().eepromByte(0x58) & 0x20) != 0;
    ASSERT_NO_FATAL_FAILURE(ChangeSemiBreakInInTheManager());

    // Apply, and over to Brevio before Corvane has taken the click up (as
    // on a busy machine): Apply runs and says that it waits for the radio
    // while the operator is in Brevio.
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype from = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Apply")));
    if (m_leaveOnceShown)
        ASSERT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")).startsWith(QLatin1String("QProgressDialog|")); }))
            << "the wait window did not show: " << AskCorvane(QStringLiteral("modal")).toStdString();
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGSTOP), 0);
    const bool over = Input().Activate(brevio) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); });
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGCONT), 0);
    ASSERT_TRUE(over) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe())) << "the active window became " << Input().Title(Input().ActiveWindow()).toStdString();

    // Corvane may answer the over's PTT-on busy while Apply runs; Brevio
    // then says so in a box of its own.
    ExpectBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"), QStringLiteral("could not switch the radio to transmit"));
    EXPECT_TRUE(WaitWatching([&] { return WaitWindowUp(); }))
        << "the wait window took the keyboard: the active window became " << m_taken.toStdString();
    if (m_notKept) {
        // F1 and at once Escape as one of the longest reads of the byte that
        // does not keep the change goes to the radio: the over's PTT-off
        // comes while that read is awaited, and cuts it short long before
        // the radio's late answer.
        const qsizetype seen = ReadsOfTheByte(from);
        ASSERT_TRUE(WaitFor([&] {
            const qsizetype reads = ReadsOfTheByte(from);
            return reads > seen && reads % kLongReadEvery == 0;
        }, StartMs())) << "Apply read the byte no more";
        ASSERT_TRUE(Input().Key(QStringLiteral("F1 Escape")));
        EXPECT_TRUE(KeyboardWithBrevio()) << "the active window became " << m_taken.toStdString();
    } else {
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));

        // The operator's Escape, while Corvane still waits for the radio,
        // reaches Brevio: it ends the over (the radio unkeyed), or closes
        // Brevio's box when Corvane answered the over's PTT busy; it gives
        // nothing up in Corvane.
        EXPECT_TRUE(WaitWatching([&] {
            return Transmitting() || Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")) ||
                   !WaitWindowUp();
        }));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
    EXPECT_TRUE(WaitWatching([&] { return !Transmitting() && !RadioKeyed(); }))
        << "Escape did not end the over: " << Ask(QStringLiteral("state")).toStdString();

    // Apply ends, written and read back (or not kept, as the radio chose).
    // A radio that keeps the change answers at its pace again; one that does
    // not stays slow to the end, or a later try of the write would stick.
    if (!m_notKept)
        ASSERT_TRUE(Radio().setFaultsArmed(false));
    EXPECT_TRUE(WaitWatching([&] { return !WaitWindowUp(); }, StartMs()))
        << "the active window became " << m_taken.toStdString();
    EXPECT_GT(WritesAt(0x58, from), 0) << "Apply wrote nothing";
    EXPECT_EQ((Radio().eepromByte(0x58) & 0x20) != 0, m_notKept ? before : !before);

    // Whatever Corvane does once its run is over, the keyboard stays with
    // Brevio: given a moment to take it, Corvane takes nothing.
    EXPECT_FALSE(WaitFor([&] { return !KeyboardWithBrevio(); }, 3000))
        << "the active window became " << m_taken.toStdString();
    EXPECT_EQ(Input().FocusPid(), Brevio().Pid());
}

TEST_F(CorvaneManagerLeftForBrevio, TheRunLeavesTheKeyboardWithBrevioAndEscapeThereDoesNotGiveApplyUp)
{
    ApplyAndGoOverToBrevio();
    if (HasFatalFailure())
        return;
    ExpectAppliedWithoutAWord();
}

// The wait window comes up with the operator still in Corvane, and takes the
// keyboard; he goes over to Brevio as it does, Corvane held meanwhile (a busy
// machine). Corvane hears late that its window has the keyboard, and that
// the Manager lost it: by then it is Brevio's, and it stays there.
TEST_F(CorvaneManagerLeftForBrevio, TheWaitWindowThatShowedAsTheOperatorLeftTakesNoKeyboardBack)
{
    m_leaveOnceShown = true;
    ApplyAndGoOverToBrevio();
    if (HasFatalFailure())
        return;
    ExpectAppliedWithoutAWord();
}

// The radio does not keep the change: the box at Apply's end waits for the
// operator to come back. The over he starts and ends in Brevio meanwhile
// unkeys the radio in the middle of one of Apply's reads, cut short for it.
TEST_F(CorvaneManagerLeftForBrevio, TheBoxAtApplysEndWaitsUntilTheOperatorIsBackInCorvane)
{
    m_notKept = true;
    ExpectBox(CorvaneProbe(), QStringLiteral("FT-817 Manager"), QStringLiteral("did not confirm every change"));
    ApplyAndGoOverToBrevio();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(AskCorvane(QStringLiteral("modal")), kManager) << "the box showed while the operator was away";
    // Back in Corvane the box is there for the operator, and has the keys.
    ASSERT_TRUE(Input().Activate(WindowOf(Corvane(), QStringLiteral("^FT-817 Manager$"))))
        << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); }))
        << AskCorvane(QStringLiteral("modal")).toStdString();
    const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Manager"), QStringLiteral("did not confirm"));
    EXPECT_TRUE(box);
    EXPECT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")) == kManager; }));

    // The over's PTT-off went to the radio right behind a read of the byte,
    // once the read had waited as long as one may, and before the radio's
    // late answer: the read was cut short for it (and its answer came amid
    // the PTT-off's own).
    const QList<testsupport::Simulator::Exchange> all = Radio().exchanges();
    qsizetype off = -1;
    for (qsizetype i = 1; i < all.size() && off < 0; ++i)
        if (all[i].frame == testsupport::kPttOff)
            off = i;
    ASSERT_GT(off, 0) << "no PTT-off reached the radio";
    const std::string journal = testsupport::JournalText(all.mid(0, off + 4), off - 4).toStdString();
    EXPECT_EQ(all[off - 1].frame, QByteArray::fromHex("00580000BB")) << journal;
    const qint64 awaited = all[off].elapsedMs - all[off - 1].elapsedMs;
    EXPECT_GE(awaited, kReadCutMs - 10) << journal;
    EXPECT_LT(awaited, kLongReadMs) << "the read was not cut short\n" << journal;
}

// The operator stays in Corvane until its wait window shows (it has the
// keyboard, as a modal window does) and goes over to Brevio just before the
// run ends. Corvane learns of it from the X server only a moment later, so
// for a moment its wait window still seems to it the active one; closing,
// the window gives the keyboard back to the Manager only if it still has
// it, and the operator's Escape ends the over in Brevio.
TEST_F(CorvaneManagerLeftForBrevio, TheWaitWindowClosingJustAfterTheOperatorLeftTakesNoKeyboard)
{
    m_slowWrite = true;
    ASSERT_NO_FATAL_FAILURE(StartBothKeyingThroughCorvane());
    const qulonglong brevio = WindowOf(Brevio(), QStringLiteral("^PSK31 Brevio"));
    ASSERT_NE(brevio, 0u);
    ASSERT_NO_FATAL_FAILURE(StartAnOverInBrevio());

    // Semi break-in changed in the Manager, and Apply.
    ASSERT_NO_FATAL_FAILURE(ChangeSemiBreakInInTheManager());
    const qsizetype from = Radio().frames().size();
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Apply")));
    // The change goes in, late, and the radio is given a second to settle
    // before it is read back.
    QElapsedTimer settling;
    ASSERT_TRUE(WaitFor([&] { return WritesAt(0x58, from) > 0; })) << "Apply wrote nothing";
    settling.start();

    // Meanwhile the wait window shows with the operator still here, and
    // takes the keyboard.
    ASSERT_TRUE(WaitFor([&] { return WaitWindowUp() && Input().FocusPid() == Corvane().Pid(); }))
        << "the wait window did not take the keyboard: " << AskCorvane(QStringLiteral("focus")).toStdString();
    // Over to Brevio as the run comes to its end: Corvane held while the
    // keyboard goes and the radio settles, so that it sees the keyboard go
    // right before its run ends, as on a busy machine.
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGSTOP), 0);
    const bool over = Input().Activate(brevio) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); });
    WaitFor([&] { return settling.elapsed() > kSlowWriteMs + kSettleMs + 100; });
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGCONT), 0);
    ASSERT_TRUE(over) << Input().ErrorText().toStdString();

    EXPECT_TRUE(WaitWatching([&] { return !WaitWindowUp(); }))
        << "the active window became " << m_taken.toStdString();
    EXPECT_FALSE(WaitFor([&] { return !KeyboardWithBrevio(); }, 3000))
        << "the active window became " << m_taken.toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); }))
        << "Escape did not end the over: " << Ask(QStringLiteral("state")).toStdString();
    // The Manager stays open for the operator, the change in the radio.
    EXPECT_EQ(AskCorvane(QStringLiteral("modal")), kManager);
    EXPECT_GT(WritesAt(0x58, from), 0) << "Apply wrote nothing";
    ExpectNoUnexpectedBoxes();
}

// A window the operator opened reads the radio before it shows, and he went
// over to Brevio meanwhile: it shows without taking the keyboard, so what he
// types stays Brevio's (a Space in Scan Memory's list would put a channel in
// or out of the scan, a write to the radio).
TEST_F(CorvaneManagerLeftForBrevio, AWindowThatShowsAfterTheOperatorLeftLeavesHimTheKeyboard)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const qulonglong brevio = WindowOf(Brevio(), QStringLiteral("^PSK31 Brevio"));
    ASSERT_NE(brevio, 0u);
    const auto scanMemoryShown = [&] {
        for (const Window& w : ParseGeometry(AskCorvane(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CScanMemoryDialog") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    };

    QString why;
    ASSERT_TRUE(ActivateCorvane(&why)) << why.toStdString();
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype from = Radio().frames().size();
    // Scan Memory reads the memory channels first, under a window of its
    // own; the operator goes over to Brevio while it reads.
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+i"), QStringLiteral("Memory")));
    ASSERT_TRUE(WaitFor([&] { return AskCorvane(QStringLiteral("modal")).contains(QLatin1String("Loading Memory")); }))
        << AskCorvane(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Input().Activate(brevio) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); }))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(AskCorvane(QStringLiteral("modal")).contains(QLatin1String("Loading Memory")))
        << "the reading was over before the operator left";
    // The rest of the channels come quickly.
    ASSERT_TRUE(Radio().setFaultsArmed(false));

    EXPECT_TRUE(WaitWatching([&] {
        return scanMemoryShown() && !AskCorvane(QStringLiteral("modal")).contains(QLatin1String("Loading Memory"));
    })) << "the active window became " << m_taken.toStdString();
    EXPECT_FALSE(WaitFor([&] { return !KeyboardWithBrevio(); }, 2000))
        << "the active window became " << m_taken.toStdString();
    // (the pane's outer blanks are lost on the probe's way)
    ASSERT_TRUE(Input().Type(QStringLiteral("x y z")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("x y z"); })) << Text(kTx).toStdString();
    int writes = 0;
    const QList<QByteArray> frames = Radio().frames();
    for (qsizetype i = from; i < frames.size(); ++i)
        writes += frames[i].size() == 5 && uint8_t(frames[i][4]) == 0xBC;
    EXPECT_EQ(writes, 0) << "the typing reached FT-817 Corvane";
}

// The wait window maps with the operator still in Corvane, and he clicks
// over to Brevio at that moment, before Corvane has taken up that its window
// is on the screen (as on a busy machine): Corvane held meanwhile. The
// keyboard stays where his click put it, and his Escape ends the over.
class CorvaneManagerLeftForBrevioOnScreen : public CorvaneManagerLeftForBrevio,
                                           public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
};

TEST_P(CorvaneManagerLeftForBrevioOnScreen, TheWaitWindowMappedAsTheOperatorClickedOverToBrevioTakesNoKeyboard)
{
    m_slowWrite = true;
    ASSERT_NO_FATAL_FAILURE(StartBothKeyingThroughCorvane());
    const qulonglong brevio = WindowOf(Brevio(), QStringLiteral("^PSK31 Brevio"));
    ASSERT_NE(brevio, 0u);
    // Corvane on the left part of the screen, Brevio's title bar showing on
    // the right: he clicks there to go over.
    const qulonglong corvaneMain = WindowOf(Corvane(), QStringLiteral("^FT-817 Corvane"));
    ASSERT_TRUE(Input().Maximise(corvaneMain, false));
    ASSERT_TRUE(Input().Move(corvaneMain, QPoint(0, 0)));
    ASSERT_TRUE(Input().Resize(corvaneMain, QSize(X().ScreenSize().width() * 6 / 10, X().ScreenSize().height() - 80)));
    const QRect brevioArea = Input().Geometry(brevio);
    const QPoint brevioTitle(brevioArea.right() - 200, brevioArea.top() - Input().FrameExtents(brevio).top() / 2);
    ASSERT_TRUE(Input().Activate(brevio));
    ASSERT_TRUE(WaitUntilActive(BrevioProbe()));
    ASSERT_NO_FATAL_FAILURE(StartAnOverInBrevio());

    ASSERT_NO_FATAL_FAILURE(ChangeSemiBreakInInTheManager());
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype from = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Apply")));
    // Once Apply writes (the radio answers late), the window manager held
    // until Corvane has shown its wait window, and Corvane from then on: the
    // window maps, and the operator's click comes, before Corvane hears of
    // either.
    ASSERT_TRUE(WaitFor([&] { return WritesAt(0x58, from) > 0; })) << "Apply wrote nothing";
    ASSERT_FALSE(WaitWindowUp()) << "the wait window showed before the window manager could be held";
    ASSERT_TRUE(X().HoldWindowManager(true));
    // (not yet on the screen, it is modal already)
    QString modal;
    const bool shown = WaitFor([&] {
        modal = AskCorvane(QStringLiteral("modal"));
        return modal.startsWith(QLatin1String("QProgressDialog|"));
    });
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGSTOP), 0);
    ASSERT_TRUE(X().HoldWindowManager(false));
    ASSERT_TRUE(shown) << "the wait window did not show: " << modal.toStdString();
    const bool mapped = WaitFor([&] { return Input().Windows(Corvane().Pid(), QStringLiteral("^FT-817 Manager$")).size() == 2; });
    const bool over = Input().Click(brevioTitle) && WaitFor([&] { return Input().FocusPid() == Brevio().Pid(); });
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGCONT), 0);
    ASSERT_TRUE(mapped) << "the wait window did not map";
    ASSERT_TRUE(over) << "the click did not take the keyboard to Brevio: " << Input().ErrorText().toStdString();

    // Corvane runs on with the window on the screen: it takes nothing.
    EXPECT_FALSE(WaitFor([&] { return !KeyboardWithBrevio(); }, 3000))
        << "the active window became " << m_taken.toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); }))
        << "Escape did not end the over: " << Ask(QStringLiteral("state")).toStdString();
    // Apply goes on to its end, the change in the radio.
    EXPECT_TRUE(WaitFor([&] { return !WaitWindowUp(); }));
    EXPECT_EQ(AskCorvane(QStringLiteral("modal")), kManager);
    ExpectNoUnexpectedBoxes();
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneManagerLeftForBrevioOnScreen, kScreenSizes, ScreenSizeName);
