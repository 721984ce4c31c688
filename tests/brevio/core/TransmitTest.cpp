#include "FrameFixture.h"
#include "support/ScriptedPrompter.h"
#include "brevio/core/ModeToolBar.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/Registry.h"
#include <cstring>
#include <functional>
#include <string>

#include <QComboBox>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::FrameFixture;

namespace {
constexpr unsigned kChar = CMainFrame::WM_DSP_CHAR;
constexpr unsigned kStatus = CMainFrame::WM_DSP_STATUS;

void SelectModulation(CMainFrame* frame, const char* text)
{
    QComboBox* combo = frame->GetModeToolBar()->GetCombo();
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
}

TEST(Transmit, ModeFollowsSpeedAndModulation)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    const struct {
        int speed;
        const char* modulation;
        int mode;
    } cases[] = {{0, "BPSK", 0}, {0, "QPSK-USB", 1}, {0, "QPSK-LSB", 2},
                 {1, "BPSK", 8}, {1, "QPSK-USB", 9}, {1, "QPSK-LSB", 10}, {2, "QPSK-USB", 0}};
    for (const auto& c : cases) {
        f.Engine(kStatus, 0, 0);  // the last over is over
        CurrentSettings().m_eSpeed = c.speed;
        SelectModulation(f.frame, c.modulation);
        f.dsp.Clear();
        f.frame->StartTransmit(true);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")), QStringList{QStringLiteral("fnStartTX(%1)").arg(c.mode)})
            << c.speed << c.modulation;
        EXPECT_EQ(f.frame->GetTxMode(), c.mode);
    }
    EXPECT_EQ(f.frame->GetModeToolBar()->GetCombo()->itemData(1).toInt(), 2);  // "QPSK-LSB"
    f.dsp.Clear();
    f.frame->StartTransmit(false);
    EXPECT_EQ(f.dsp.Calls(), QStringList{QStringLiteral("fnStopTX()")});
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Tx")));
}

TEST(Transmit, ReceiveModeOfEveryChannelFollowsTheSpeedCommand)
{
    FrameFixture f;
    SelectModulation(f.frame, "QPSK-USB");
    f.frame->OnCommand(33629);  // PSK63
    EXPECT_EQ(CurrentSettings().m_eSpeed, 1);
    const QStringList modes = f.dsp.Calls(QStringLiteral("fnSetRXPSKMode"));
    ASSERT_EQ(modes.size(), 50);
    EXPECT_EQ(modes[0], QStringLiteral("fnSetRXPSKMode(9, 0)"));
    EXPECT_EQ(modes[49], QStringLiteral("fnSetRXPSKMode(9, 49)"));
    f.Engine(kStatus, 1, 0);
    EXPECT_FALSE(f.frame->IsCommandEnabled(33628));
    EXPECT_TRUE(f.frame->IsCommandEnabled(32819));
}

TEST(Transmit, CwIdentificationAfterTheTextThenReceive)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CurrentSettings().m_strCWString = QStringLiteral("DE QT9XVK");
    CurrentSettings().m_nCWSpeed = 2;
    f.frame->OnOptions(1);
    EXPECT_STREQ(f.frame->GetCWIdBuffer(), "DE QT9XVK");
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSetCWID")),
              (QStringList{QStringLiteral("fnSetCWIDString(DE QT9XVK)"), QStringLiteral("fnSetCWIDSpeed(2)")}));
    ASSERT_TRUE(f.frame->GetSendCWId());

    f.frame->StartTransmit(true);
    EXPECT_TRUE(f.frame->IsCWIdPending());
    f.Engine(kStatus, 1, 0);
    f.dsp.Clear();
    const int before = int(f.LogLines().size());
    f.Engine(kStatus, 0, 0);  // the text is out: the identification follows
    EXPECT_EQ(f.dsp.Calls(), (QStringList{QStringLiteral("fnStartTX(4)"), QStringLiteral("fnStopTX()")}));
    EXPECT_EQ(f.frame->GetTxMode(), 4);
    EXPECT_FALSE(f.frame->IsCWIdPending());
    EXPECT_EQ(f.LogLines().size(), before);  // nothing logged yet
    f.Engine(kStatus, 1, 0);
    f.dsp.Clear();
    f.Engine(kStatus, 0, 0);  // the identification is out
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Status: [0] In Receive mode")));
}

TEST(Transmit, NoIdentificationWithoutTextOrWhenSwitchedOff)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    f.frame->StartTransmit(true);
    f.Engine(kStatus, 1, 0);
    f.dsp.Clear();
    f.Engine(kStatus, 0, 0);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());

    CurrentSettings().m_strCWString = QStringLiteral("DE X");
    f.frame->SetSendCWId(false);
    EXPECT_EQ(CRegistry().GetInt(QStringLiteral("CMainFrame::m_bSendCWId"), -1), 0);
    f.frame->StartTransmit(true);
    f.Engine(kStatus, 1, 0);
    f.dsp.Clear();
    f.Engine(kStatus, 0, 0);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
}

// "[cw-id-on]" and "[cw-id-off]" in the text decide this over's
// identification, whatever Add CW Ident says, also at the very start of the
// text, which the window hands over before the engine starts; the next over
// follows Add CW Ident again.
TEST(Transmit, TheTextsIdentificationCommandsDecideThisOver)
{
    const struct {
        bool addCwIdent;
        const char* text;
        bool identified;
    } cases[] = {{false, "CQ DE QT9XVK [cw-id-on]", true},  {false, "[cw-id-on]CQ", true},
                 {false, "CQ [cw-id-on] K [cw-id-off]", false}, {true, "CQ DE QT9XVK [cw-id-off]", false},
                 {true, "[cw-id-off]CQ", false},               {true, "CQ", true},
                 {false, "CQ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.addCwIdent ? " with Add CW Ident" : " without Add CW Ident"));
        FrameFixture f;
        CurrentSettings().m_nTxDelay = 0;
        CurrentSettings().m_strCWString = QStringLiteral("DE QT9XVK");
        f.frame->OnOptions(1);
        f.frame->SetSendCWId(c.addCwIdent);
        CTxTextWindow* tx = f.forms[0]->GetTxWindow();
        for (int over = 0; over < 2; ++over) {
            SCOPED_TRACE(over == 0 ? "the over with the text" : "the next over");
            tx->Clear();
            tx->AddText(over == 0 ? QString::fromLatin1(c.text) : QStringLiteral("K"), false, false);
            f.forms[0]->OnTransmitAutostop();
            f.Engine(kStatus, 1, 0);
            // Each echo pulls the next character, until the text is out.
            for (int i = 0; i < 100 && f.dsp.Calls(QStringLiteral("fnStopTX")).isEmpty(); ++i)
                f.Engine(kChar, 'x', -1);
            ASSERT_FALSE(tx->HasUnsent());
            f.dsp.Clear();
            f.Engine(kStatus, 0, 0);
            const bool identified = f.dsp.Calls(QStringLiteral("fnStartTX")) == QStringList{QStringLiteral("fnStartTX(4)")};
            EXPECT_EQ(identified, over == 0 ? c.identified : c.addCwIdent);
            if (identified) {
                f.Engine(kStatus, 1, 0);
                f.Engine(kStatus, 0, 0);
            }
            EXPECT_FALSE(f.frame->IsOverUnderWay());
        }
    }
}

TEST(Transmit, IdentificationTextIsBoundedToItsBuffer)
{
    FrameFixture f;
    CurrentSettings().m_strCWString = QString(3000, QLatin1Char('E'));
    f.frame->OnOptions(1);
    EXPECT_EQ(std::strlen(f.frame->GetCWIdBuffer()), size_t(CMainFrame::kCWIdLimit));
}

// The transmit delay runs from the keying of the radio to the start of the
// engine's transmitter, so that the audio starts the set delay after the
// radio is keyed; the window keeps working and the engine's other messages
// keep coming meanwhile.
TEST(Transmit, TheDelayRunsFromTheKeyingToTheEnginesStart)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 300;
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    tx->setPlainText(QStringLiteral("ABC"));
    testsupport::MessageRecorder received(f.forms[1]);
    QElapsedTimer clock;
    clock.start();
    f.forms[0]->ToggleTransmit();
    // The call returns at once.
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_TRUE(f.frame->IsInTxDelay());
    EXPECT_TRUE(f.frame->IsOverUnderWay());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).size(), 2) << "the first steps wait in the engine";
    f.Engine(CMainFrame::WM_DSP_CHAR, 'x', 1);
    EXPECT_EQ(received.Of(RegisteredMessage::nMsgCharRdy).size(), 1) << "receiving goes on";
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IsInTxDelay(), 3000);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")), QStringList{QStringLiteral("fnStartTX(0)")});
    f.Engine(kStatus, 1, 0);
    EXPECT_TRUE(f.frame->IsTransmitting());
    f.Engine(kChar, 'A', -1);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSendTXCharacter(67")).size(), 1) << "the echo pulls the next";
}

// Stopped while the delay runs: the engine's transmitter never starts, and
// the over ends at once.
TEST(Transmit, StoppedInTheDelayTheEngineNeverStarts)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Transmit again");
        FrameFixture f;
        CurrentSettings().m_nTxDelay = 300;
        CTxTextWindow* tx = f.forms[0]->GetTxWindow();
        tx->setPlainText(QStringLiteral("ABC"));
        f.forms[0]->ToggleTransmit();
        ASSERT_TRUE(f.frame->IsInTxDelay());
        if (escape)
            f.forms[0]->OnAbort();
        else
            f.forms[0]->ToggleTransmit();
        EXPECT_FALSE(f.frame->IsInTxDelay());
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        EXPECT_EQ(tx->GetSentCount(), 0);
        EXPECT_FALSE(f.frame->IsTxDelayTimerRunning()) << "the delay would still start the engine";
        f.Process();
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    }
}

// The COM port's lines key the radio only while no radio program is chosen
// to: otherwise the port is released (it may be the very line FT-817 Corvane
// reaches the radio by), at start-up and when the options change.
TEST(Transmit, TheComPortIsReleasedWhileARadioProgramKeysTheRadio)
{
    const struct {
        const char* name;
        bool ft817;
        bool ravelin;
        const char* call;
    } ways[] = {
        {"COM port", false, false, "fnSetComPort(1, 3)"},
        {"FT-817 Corvane", true, false, "fnSetComPort(1, 0)"},
        {"Ravelin", false, true, "fnSetComPort(1, 0)"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        FrameFixture f;
        CPSK31Settings& s = CurrentSettings();
        s.m_nPTTMode = 3;
        s.m_nPTTPort = 1;
        s.m_bPTTFT817 = way.ft817;
        s.m_bPTTRVL = way.ravelin;
        f.dsp.Clear();
        f.frame->ApplyComPortPtt();
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSetComPort")), QStringList{QString::fromLatin1(way.call)});

        // Chosen in the options, from the COM port and back to it.
        PreviousSettings() = s;
        PreviousSettings().m_bPTTFT817 = 0;
        PreviousSettings().m_bPTTRVL = 0;
        f.dsp.Clear();
        f.frame->OnOptions(0);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSetComPort")),
                  way.ft817 || way.ravelin ? QStringList{QStringLiteral("fnSetComPort(1, 0)")} : QStringList{});
        PreviousSettings() = s;
        s.m_bPTTFT817 = 0;
        s.m_bPTTRVL = 0;
        f.dsp.Clear();
        f.frame->OnOptions(0);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSetComPort")),
                  way.ft817 || way.ravelin ? QStringList{QStringLiteral("fnSetComPort(1, 3)")} : QStringList{});
    }
}

TEST(Transmit, NoDelayStartsAtOnce)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    f.frame->StartTransmit(true);
    EXPECT_FALSE(f.frame->IsInTxDelay());
    f.Engine(kStatus, 1, 0);
    EXPECT_TRUE(f.frame->IsTransmitting());
}

// While the engine cannot transmit (its card stopped with Soundcard > Start,
// or a start that failed) or nothing would key the radio (the COM port
// chosen for it cannot be opened), no command starts an over: nothing
// reaches the engine's transmitter, no text is handed over, and the status
// bar and the log say why.
TEST(Transmit, NothingStartsWhileTheSoundcardDoesNotRun)
{
    enum class Cause { Stopped, Failed, ComPort };
    const struct {
        const char* name;
        Cause cause;
        const char* why;
    } causes[] = {
        {"stopped", Cause::Stopped, "Not transmitting: the sound card is stopped (Soundcard > Start starts it)"},
        {"failed", Cause::Failed,
         "Not transmitting: the sound card did not start: Can't open wave file for input: /gone.wav"},
        {"PTT port missing", Cause::ComPort,
         "Not transmitting: the PTT port COM3 cannot be opened: Device already allocated: cannot open COM3 "
         "(/dev/ttyS2: No such file or directory)"},
    };
    using Action = std::function<void(testsupport::FrameFixture&)>;
    const struct {
        const char* name;
        Action act;
    } actions[] = {
        {"Transmit", [](FrameFixture& f) { f.forms[0]->ToggleTransmit(); }},
        {"Transmit with Autostop", [](FrameFixture& f) { f.forms[0]->OnTransmitAutostop(); }},
        {"beacon", [](FrameFixture& f) { f.forms[0]->BeaconSend(true, QStringLiteral("VVV DE QT9XVK[stop]")); }},
        {"StartTransmit", [](FrameFixture& f) { f.frame->StartTransmit(true); }},
    };
    for (const auto& cause : causes) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(cause.name) + " " + action.name);
            FrameFixture f;
            CurrentSettings().m_nTxDelay = 0;
            testsupport::prompter().clear();
            if (cause.cause == Cause::Failed) {
                f.dsp.SetResult("fnStartSoundCardEx", 34);
                f.dsp.SetError("Can't open wave file for input: /gone.wav");
                f.frame->StartSoundcard();
            } else if (cause.cause == Cause::ComPort) {
                CurrentSettings().m_nPTTMode = 3;
                CurrentSettings().m_nPTTPort = 3;
                f.dsp.SetResult("fnSetComPort", 24);
                f.dsp.SetError("Device already allocated: cannot open COM3 (/dev/ttyS2: No such file or directory)");
                f.frame->ApplyComPortPtt();
            } else {
                f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
                f.frame->OnCommand(32771);
            }
            CTxTextWindow* tx = f.forms[0]->GetTxWindow();
            tx->setPlainText(QStringLiteral("CQ CQ"));
            f.dsp.Clear();
            action.act(f);
            f.Process();
            EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
            EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).isEmpty());
            EXPECT_FALSE(f.frame->IsOverUnderWay());
            EXPECT_FALSE(tx->IsSending());
            EXPECT_EQ(tx->GetSentCount(), 0);
            EXPECT_EQ(f.frame->statusBar()->currentMessage(), QString::fromLatin1(cause.why));
            EXPECT_TRUE(f.LogLines().contains(QString::fromLatin1(cause.why)));
            EXPECT_FALSE(f.LogLines().contains(QStringLiteral("Switching radio to Tx")));
        }
    }
}

// A refusal for a COM port that cannot be opened goes from the status bar
// once the port no longer keys the radio (FT-817 Corvane does): it no
// longer holds.
TEST(Transmit, AComPortRefusalGoesWhenARadioProgramKeysTheRadio)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CurrentSettings().m_nPTTMode = 3;
    CurrentSettings().m_nPTTPort = 3;
    f.dsp.SetResult("fnSetComPort", 24);
    f.dsp.SetError("Device already allocated: cannot open COM3 (/dev/ttyS2: No such file or directory)");
    f.frame->ApplyComPortPtt();
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
    f.forms[0]->ToggleTransmit();
    f.Process();
    ASSERT_TRUE(f.frame->statusBar()->currentMessage().startsWith(
        QStringLiteral("Not transmitting: the PTT port COM3 cannot be opened")));
    CurrentSettings().m_bPTTFT817 = 1;
    f.frame->ApplyComPortPtt();
    EXPECT_EQ(f.frame->statusBar()->currentMessage(), QString());
}

// An over the engine cannot end with its status 0 (its card stopped while
// it ran, the end it was given lost) is ended by Escape, by Transmit again and by the abort command
// all the same: the windows back to receive. (That the radio is unkeyed
// then is seen on the simulated radio: tests/gui.)
TEST(Transmit, EscapeAndStopEndAnOverTheEngineCannotReport)
{
    using Action = std::function<void(testsupport::FrameFixture&)>;
    const struct {
        const char* name;
        Action act;
    } stops[] = {
        {"Escape", [](FrameFixture& f) { f.forms[0]->OnAbort(); }},
        {"Transmit again", [](FrameFixture& f) { f.forms[0]->ToggleTransmit(); }},
        {"Abort command", [](FrameFixture& f) { f.frame->AbortTransmit(); }},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        FrameFixture f;
        CurrentSettings().m_nTxDelay = 0;
        f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
        f.forms[0]->ToggleTransmit();
        ASSERT_TRUE(f.frame->IsOverUnderWay());
        f.Engine(kStatus, 1, 0);
        ASSERT_TRUE(f.frame->IsTransmitting());
        // The card is switched off: the over first ends as Escape ends it,
        // and the card stops once it has. Here that end is lost, and the
        // card stops when the wait for it runs out; it takes no more calls.
        f.dsp.Clear();
        f.frame->OnCommand(32771);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnAbortTX")).size(), 1);
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).isEmpty()) << "stopped during the over";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.dsp.Calls(QStringLiteral("fnStopSoundCard")).isEmpty(); }, 10000));
        ASSERT_TRUE(f.frame->IsOverUnderWay());
        f.dsp.Clear();
        stop.act(f);
        f.Process();
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        EXPECT_FALSE(f.frame->IsTransmitting());
        EXPECT_FALSE(f.forms[0]->GetTxWindow()->IsSending());
        EXPECT_TRUE(f.frame->IsCommandEnabled(33628)) << "PSK31 again";
        EXPECT_TRUE(f.frame->GetModeToolBar()->GetCombo()->isEnabled());
    }
}

// Transmit with Autostop with all text already sent: no echo comes to end
// the over, so it ends once the engine reports transmit, with the status
// of all text sent.
TEST(Transmit, AutostopWithNothingLeftEndsTheOver)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ"));
    f.forms[0]->ToggleTransmit();
    f.Engine(kStatus, 1, 0);
    f.Engine(kChar, 'C', -1);
    f.Engine(kChar, 'Q', -1);
    f.forms[0]->ToggleTransmit();
    f.Engine(kStatus, 0, 0);
    ASSERT_FALSE(tx->HasUnsent());
    ASSERT_EQ(tx->GetSentCount(), 2);
    f.dsp.Clear();
    f.forms[0]->OnTransmitAutostop();
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")).size(), 1);
    f.Engine(kStatus, 1, 0);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStopTX")).size(), 1);
    // The over is ending, not waiting for Escape.
    EXPECT_EQ(tx->GetLastStatus(), QStringLiteral("All text sent, stopping"));

    // Without autostop the transmitter keeps running with an empty queue.
    f.Engine(kStatus, 0, 0);
    f.dsp.Clear();
    f.forms[0]->ToggleTransmit();
    f.Engine(kStatus, 1, 0);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopTX")).isEmpty());
}

// Autostop switched on while the over runs: with text still to hand to the
// engine the echo of its last character ends the over; with all of it
// handed over no further echo needs to come first, so the engine is told
// to stop at once (it sends what it holds, then ends), on this window's
// over only.
TEST(Transmit, AutostopDuringAnOverWithAllSentEndsIt)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    const QString text = QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k");
    tx->setPlainText(text);
    f.forms[0]->ToggleTransmit();
    f.Engine(kStatus, 1, 0);
    ASSERT_TRUE(f.frame->IsTransmitting());
    f.Engine(kChar, 'c', -1);
    ASSERT_TRUE(tx->HasUnsent());
    f.dsp.Clear();
    f.forms[1]->OnTransmitAutostop();
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopTX")).isEmpty()) << "another window's over";
    f.forms[0]->OnTransmitAutostop();
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopTX")).isEmpty()) << "text left to send";
    f.forms[0]->OnTransmitAutostop();  // off again
    // The engine echoes until every character has been handed to it.
    for (int n = 1; n < text.size() && tx->HasUnsent(); ++n)
        f.Engine(kChar, uintptr_t(text[n].unicode()), -1);
    ASSERT_FALSE(tx->HasUnsent());
    f.dsp.Clear();
    f.forms[0]->OnTransmitAutostop();
    EXPECT_TRUE(f.forms[0]->IsAutoStop());
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStopTX")).size(), 1);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    f.Engine(kStatus, 0, 0);
    EXPECT_FALSE(f.frame->IsOverUnderWay());
}

// The modulation list belongs to the transmitter for the whole over: greyed
// from the start (through the transmit delay) to the return to receive.
TEST(Transmit, TheModeListIsGreyedForTheWholeOver)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 300;
    QComboBox* combo = f.frame->GetModeToolBar()->GetCombo();
    ASSERT_TRUE(combo->isEnabled());
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ"));
    f.forms[0]->ToggleTransmit();
    EXPECT_FALSE(combo->isEnabled()) << "in the transmit delay";
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IsInTxDelay(), 3000);
    f.Engine(kStatus, 1, 0);
    EXPECT_FALSE(combo->isEnabled());
    f.frame->UpdateCommandStates();
    EXPECT_FALSE(combo->isEnabled());
    f.Engine(kStatus, 0, 0);
    EXPECT_TRUE(combo->isEnabled());
}

} // namespace

// F1 soon after Escape finds the engine still fading the first over out:
// it is a start, made once that over has ended, and never taken as a stop;
// an Escape before then takes it back.
TEST(Transmit, AStartWhileTheOverEndsStartsTheNextOver)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CFormRx* form = f.forms[0];
    form->GetTxWindow()->AddText(QStringLiteral("cq cq de qt9xvk"), false, false);
    const auto started = [&] { return f.dsp.Calls(QStringLiteral("fnStartTX")).size(); };
    for (const bool autostop : {false, true}) {
        SCOPED_TRACE(autostop ? "F2" : "F1");
        const auto start = [&] { autostop ? form->OnTransmitAutostop() : form->ToggleTransmit(); };
        f.dsp.Clear();
        start();
        ASSERT_EQ(started(), 1);
        f.Engine(kStatus, 1, 0);
        form->OnAbort();  // Escape: the engine fades out and reports its end later
        ASSERT_TRUE(f.frame->IsOverUnderWay());
        f.dsp.Clear();
        start();
        f.Process();
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopTX")).isEmpty()) << "taken as a stop";
        EXPECT_EQ(started(), 0) << "started before the over ended";
        f.Engine(kStatus, 0, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return started() == 1; }, 5000)) << "the start was lost";
        EXPECT_TRUE(f.frame->IsOverUnderWay());
        // Escape, F1, Escape: the second Escape takes the start back.
        f.Engine(kStatus, 1, 0);
        form->OnAbort();
        start();
        form->OnAbort();
        f.dsp.Clear();
        f.Engine(kStatus, 0, 0);
        // A start left standing goes out from the queue once the over's end
        // is handled: a call queued after that end runs after it.
        bool queueRun = false;
        QTimer::singleShot(0, f.frame, [&] { queueRun = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return queueRun; }, 5000));
        EXPECT_EQ(started(), 0) << "the start taken back went out";
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        form->SetAutoStop(false);
    }
}

// F1, F2 and the beacon's Start during the CW identification at the end of
// an over ended by F1: the identification ends the over by itself, so they
// start nothing after it (the radio would stay keyed with nothing to send);
// the beacon is told why (what the channel says is seen in its frame, on
// the running program); Escape still stops the identification at once.
TEST(Transmit, DuringTheIdentificationAStartIsRefusedWithAWord)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CurrentSettings().m_strCWString = QStringLiteral("DE QT9XVK");
    f.frame->OnOptions(1);
    CFormRx* form = f.forms[0];
    CTxTextWindow* tx = form->GetTxWindow();
    tx->AddText(QStringLiteral("cq cq de qt9xvk"), false, false);
    const auto started = [&] { return f.dsp.Calls(QStringLiteral("fnStartTX")).size(); };
    form->ToggleTransmit();
    f.Engine(kStatus, 1, 0);
    form->ToggleTransmit();  // F1 again: the over ends, the identification follows
    f.Engine(kStatus, 0, 0);
    ASSERT_EQ(f.frame->GetTxMode(), 4);
    f.Engine(kStatus, 1, 0);
    ASSERT_TRUE(f.frame->IsSendingCWId());

    const QString text = tx->Sender().Text();
    const std::function<void()> presses[] = {
        [&] { form->ToggleTransmit(); },
        [&] { form->OnTransmitAutostop(); },
        [&] {
            EXPECT_EQ(form->BeaconSend(true, QStringLiteral("VVV DE QT9XVK[stop]")).toStdString(),
                      CMainFrame::CWIdUnderWayText().toStdString());
        },
    };
    for (const auto& press : presses) {
        f.dsp.Clear();
        press();
        f.Process();
        EXPECT_TRUE(f.dsp.Calls().isEmpty()) << f.dsp.Calls().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(form->IsAutoStop());
        EXPECT_EQ(tx->Sender().Text().toStdString(), text.toStdString()) << "the beacon's text joined the identification";
    }
    f.dsp.Clear();
    f.Engine(kStatus, 0, 0);  // the identification is out
    bool queueRun = false;
    QTimer::singleShot(0, f.frame, [&] { queueRun = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return queueRun; }, 5000));
    EXPECT_EQ(started(), 0) << "a start was made after the identification";
    EXPECT_FALSE(f.frame->IsOverUnderWay());

    // Escape during the identification stops it.
    form->ToggleTransmit();
    f.Engine(kStatus, 1, 0);
    form->ToggleTransmit();
    f.Engine(kStatus, 0, 0);
    f.Engine(kStatus, 1, 0);
    ASSERT_TRUE(f.frame->IsSendingCWId());
    f.dsp.Clear();
    form->OnAbort();
    EXPECT_FALSE(f.dsp.Calls(QStringLiteral("fnAbortTX")).isEmpty());
}

// The beacon's text never stays behind in the pane to go out with the
// operator's next over: not after Escape half way through it, and not when
// its start is refused (the sound card stopped), which leaves the pane as it
// was, what was sent still marked sent.
TEST(Transmit, TheBeaconsTextNeverStaysBehindInThePane)
{
    FrameFixture f;
    CurrentSettings().m_nTxDelay = 0;
    CFormRx* form = f.forms[0];
    CTxTextWindow* tx = form->GetTxWindow();
    ASSERT_EQ(form->BeaconSend(true, QStringLiteral("VVV DE QT9XVK[stop]")), QString());
    f.Engine(kStatus, 1, 0);
    for (char c : QByteArrayLiteral("VVV DE Q"))
        f.Engine(kChar, uintptr_t(uint8_t(c)), -1);
    form->BeaconSend(false, QString());  // Escape, or the beacon's Stop
    f.Engine(kStatus, 0, 0);
    EXPECT_FALSE(tx->HasUnsent()) << tx->Sender().Text().toStdString();
    EXPECT_FALSE(tx->Sender().Text().contains(QStringLiteral("[stop]"))) << tx->Sender().Text().toStdString();
    const QString sent = tx->Sender().Text();
    EXPECT_TRUE(sent.startsWith(QStringLiteral("VVV DE"))) << sent.toStdString();

    // The card stopped: the next beacon start is refused and changes nothing.
    f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
    f.frame->OnCommand(32771);
    f.dsp.Clear();
    EXPECT_FALSE(form->BeaconSend(true, QStringLiteral("VVV DE QT9XVK[stop]")).isEmpty());
    EXPECT_EQ(tx->Sender().Text(), sent);
    EXPECT_EQ(tx->GetSentCount(), int(sent.size()));
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
}
