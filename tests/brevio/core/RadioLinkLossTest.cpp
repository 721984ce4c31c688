// The link lost while the radio program has the radio keyed: the over ends,
// the operator is told that the radio may still be transmitting, and the
// warning goes once the radio is confirmed back in receive.
#include "FrameFixture.h"
#include "RadioLinkFixture.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "support/ScriptedPrompter.h"

#include <QStatusBar>
#include <QTest>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using radiolink::Commands;
using radiolink::LinkedForKeying;
using radiolink::RadioProgram;
using testsupport::FrameFixture;

namespace {

// The program that keyed the radio hangs or goes away during the over: the
// PTT-off reaches nobody, and nothing says the radio is back in receive.
// Found by the poll or by Escape, the operator is told that it may still be
// transmitting and how to stop it, in a box and in the status bar.
TEST(RadioLink, ARadioProgramLostWhileKeyedLeavesTheRadioToTheOperator)
{
    const QString told = QStringLiteral(
        "The link to FT-817 Corvane was lost while it had the radio keyed: the radio may still be transmitting.\n"
        "Switch it to receive at the radio.");
    const struct {
        const char* name;
        bool hung;    // it stops answering, else it is gone
        bool escape;  // Escape finds it, else the poll
    } cases[] = {
        {"gone, found by the poll", false, false},
        {"hung, found by the poll", true, false},
        {"hung, found by Escape", true, true},
    };
    // A hung program answers after 2.6 s: silence past 1 s loses it.
    CMainFrame::SetRadioAnswerTimeout(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        auto radio = std::make_unique<RadioProgram>(CMainFrame::RadioProgramClass());
        ASSERT_TRUE(LinkedForKeying(f));
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        f.forms[0]->ToggleTransmit();
        radiolink::Settled(f);
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsTransmitting());
        testsupport::prompter().clear();
        if (c.hung)
            radio->m_hang = true;
        else
            radio.reset();
        if (c.escape)
            f.forms[0]->OnAbort();
        else
            f.frame->OnTimer(104);
        radiolink::Settled(f);
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        radiolink::Settled(f);
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        const auto& boxes = testsupport::prompter().m_boxes;
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, told);
        EXPECT_TRUE(f.LogLines().contains(
            QStringLiteral("Switching radio to Rx not answered, the link was lost: the radio may still be transmitting")));
        if (!c.escape)
            EXPECT_EQ(f.frame->statusBar()->currentMessage(),
                      QStringLiteral("Transmission stopped: the link to FT-817 Corvane was lost; the radio may still "
                                     "be transmitting: switch it to receive at the radio"));
    }
    CMainFrame::SetRadioAnswerTimeout(0);
}

// The radio was not confirmed in receive, for whatever reason; once the
// program that keyed it serves again, with its radio answering and not read
// transmitting, the PTT-off is asked again (now and then, not while the
// transmit meters show), and its answer withdraws the warning: the box still
// up says that the radio is back in receive, and the status bar's word
// no longer says that it may still be transmitting.
TEST(RadioLink, AWarningThatTheRadioMayStillTransmitGoesOnceItIsConfirmedInReceive)
{
    enum class Fault { RadioSilent, PttOffHeld, Closing, Gone };
    const struct {
        const char* name;
        bool ravelin;
        Fault fault;
        bool afterBox;       // the program serves again only once the box was answered
        const char* told;    // the box
        const char* note;    // the status bar's word at the end ("" none)
    } cases[] = {
        {"the radio silent to FT-817 Corvane", false, Fault::RadioSilent, false,
         "FT-817 Corvane could not switch the radio back to receive: it may still be transmitting.\n"
         "Switch it to receive at the radio.",
         "Transmission stopped: the radio stopped answering FT-817 Corvane; FT-817 Corvane has since confirmed that "
         "the radio is back in receive"},
        {"the radio silent to FT-817 Corvane, the box answered first", false, Fault::RadioSilent, true,
         "FT-817 Corvane could not switch the radio back to receive: it may still be transmitting.\n"
         "Switch it to receive at the radio.",
         "Transmission stopped: the radio stopped answering FT-817 Corvane; FT-817 Corvane has since confirmed that "
         "the radio is back in receive"},
        {"FT-817 Corvane busy", false, Fault::PttOffHeld, false,
         "FT-817 Corvane did not switch the radio back to receive in time (it is busy with the radio): it may still "
         "be transmitting.\nSwitch it to receive at the radio if FT-817 Corvane does not say that it did.",
         ""},
        {"FT-817 Corvane closed", false, Fault::Closing, false,
         "FT-817 Corvane closed without confirming that the radio is back in receive: it may still be "
         "transmitting.\nSwitch it to receive at the radio.",
         "Transmission stopped: the link to FT-817 Corvane was lost; FT-817 Corvane has since confirmed that the "
         "radio is back in receive"},
        {"FT-817 Corvane gone", false, Fault::Gone, false,
         "The link to FT-817 Corvane was lost while it had the radio keyed: the radio may still be transmitting.\n"
         "Switch it to receive at the radio.",
         "Transmission stopped: the link to FT-817 Corvane was lost; FT-817 Corvane has since confirmed that the "
         "radio is back in receive"},
        {"Ravelin gone", true, Fault::Gone, false,
         "The link to Ravelin was lost while it had the radio keyed: the radio may still be transmitting.\n"
         "Switch it to receive at the radio.",
         "Transmission stopped: the link to Ravelin was lost; Ravelin has since confirmed that the radio is back in "
         "receive"},
    };
    const QString back = QStringLiteral("The radio is back in receive: %1 has since confirmed it.\n"
                                        "It is no longer transmitting.");
    platform::FakeSleeper clock;
    platform::Sleeper::setInstance(&clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cls = c.ravelin ? CMainFrame::RavelinClass() : CMainFrame::RadioProgramClass();
        FrameFixture f;
        auto radio = std::make_unique<RadioProgram>(cls);
        CurrentSettings().m_bPTTFT817 = !c.ravelin;
        CurrentSettings().m_bPTTRVL = c.ravelin;
        CurrentSettings().m_nTxDelay = 0;
        radiolink::Probe(f);
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        f.forms[0]->ToggleTransmit();
        radiolink::Settled(f);
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsTransmitting());
        testsupport::prompter().clear();

        const auto pttOffs = [&] { return radio ? Commands(radio->Requests()).count(4u) : qsizetype(0); };
        bool amendedWhileUp = false, refusedWhileUp = false;
        // It serves again: first reading the transmit meters, then receive
        // with the PTT-off still not confirmed, then confirmed.
        const auto serveAgain = [&] {
            if (!radio)
                radio = std::make_unique<RadioProgram>(cls);
            radio->m_holdPttOff = false;
            radio->m_frequency = 14070150;
            radio->m_status = 0x39020523;
            clock.m_nowMs += CMainFrame::kReceiveAskMs;
            f.frame->OnTimer(102);
            radiolink::Settled(f);
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            EXPECT_TRUE(f.frame->IsRadioLinked());
            EXPECT_EQ(pttOffs(), 0) << "asked while the radio reads transmitting";
            radio->m_status = 0x20523;
            radio->m_pttOffReply = 0;
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            EXPECT_EQ(pttOffs(), 1);
            clock.m_nowMs += CMainFrame::kReceiveAskMs - 1;
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            EXPECT_EQ(pttOffs(), 1) << "asked again too soon";
            EXPECT_TRUE(testsupport::prompter().m_amendments.isEmpty()) << "amended on a PTT-off answered 0";
            radio->m_pttOffReply = -1;
            clock.m_nowMs += 1;
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            EXPECT_EQ(pttOffs(), 2);
        };
        testsupport::prompter().m_whileBoxShown = [&](const QString&) {
            if (c.afterBox)
                return;
            if (c.fault == Fault::PttOffHeld) {
                // The held PTT-off itself is carried out once the program is
                // free, and its answer is the confirmation.
                radio->m_holdPttOff = false;
                radiolink::Settled(f);
                amendedWhileUp = testsupport::prompter().m_amendments.size() == 1;
                refusedWhileUp = f.frame->IsWarningRadioMayTransmit();
                return;
            }
            // Whoever else had the radio was told, and the operator may be
            // at the radio: no PTT-off from here meanwhile.
            if (radio)
                radio->Clear();
            serveAgain();
            amendedWhileUp = testsupport::prompter().m_amendments.size() == 1;
            // Amended, the box still holds the next over back until it is
            // answered: the operator may be at the radio.
            refusedWhileUp = f.frame->IsWarningRadioMayTransmit();
        };
        switch (c.fault) {
        case Fault::RadioSilent:
            radio->m_frequency = 0;
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            break;
        case Fault::PttOffHeld:
            radio->m_holdPttOff = true;
            f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
            radiolink::Settled(f);
            break;
        case Fault::Closing:
            radio->m_frequency = 0;
            radio->m_status = 0;
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            break;
        case Fault::Gone:
            radio.reset();
            f.frame->OnTimer(104);
            radiolink::Settled(f);
            break;
        }
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        radiolink::Settled(f);
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QString::fromLatin1(c.told));
        if (c.afterBox) {
            EXPECT_TRUE(f.frame->statusBar()->currentMessage().endsWith(
                QStringLiteral("the radio may still be transmitting: switch it to receive at the radio")));
            radio->Clear();
            serveAgain();
            EXPECT_TRUE(testsupport::prompter().m_amendments.isEmpty()) << "a box no longer up amended";
        } else {
            EXPECT_TRUE(amendedWhileUp);
            EXPECT_TRUE(refusedWhileUp) << "an over could start before the box was answered";
            EXPECT_FALSE(f.frame->IsWarningRadioMayTransmit()) << "still held back once answered";
            const auto& amended = testsupport::prompter().m_amendments;
            ASSERT_EQ(amended.size(), 1);
            EXPECT_EQ(amended[0].text, QString::fromLatin1(c.told));
            EXPECT_EQ(amended[0].newText, back.arg(c.ravelin ? QStringLiteral("Ravelin") : QStringLiteral("FT-817 Corvane")));
            EXPECT_EQ(amended[0].style & 0xF0, platform::MB_ICONINFORMATION);
            // Good news: the box no longer says "Error" above it, but the
            // program's name, as its other notices do.
            EXPECT_EQ(amended[0].caption, platform::program().name);
            EXPECT_FALSE(amended[0].caption.isEmpty());
        }
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), QString::fromLatin1(c.note));
        EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Rx confirmed: the radio is back in receive")));
        // Confirmed once: nothing more is asked.
        const qsizetype asked = pttOffs();
        clock.m_nowMs += 2 * CMainFrame::kReceiveAskMs;
        f.frame->OnTimer(104);
        radiolink::Settled(f);
        EXPECT_EQ(pttOffs(), asked);
    }
    platform::Sleeper::setInstance(nullptr);
}

// While the operator is told that the radio may still be transmitting,
// nothing keys it again: a start meanwhile (the beacon's repeat, a key in
// another window) is refused and says why; once the box is answered a
// start goes as usual.
TEST(RadioLink, NothingKeysTheRadioWhileTheOperatorIsToldItMayStillTransmit)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    CFormRx* form = f.forms[0];
    form->GetTxWindow()->AddText(QStringLiteral("cq cq"), false, false);
    form->ToggleTransmit();
    radiolink::Settled(f);
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    form->ToggleTransmit();  // the operator's stop
    radio.m_frequency = 0;   // the PTT-off answered 0: the radio did not read back in receive
    testsupport::prompter().clear();
    QString refusal;
    qsizetype requestsInBox = -1, requestsAfterStart = -1;
    testsupport::prompter().m_whileBoxShown = [&](const QString&) {
        requestsInBox = Commands(radio.Requests()).size();
        EXPECT_TRUE(f.frame->IsWarningRadioMayTransmit());
        refusal = form->BeaconSend(true, QStringLiteral("VVV DE QT9XVK[stop]"));
        requestsAfterStart = Commands(radio.Requests()).size();
    };
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(refusal, QStringLiteral("Not transmitting: the radio may still be transmitting (see the message)"));
    EXPECT_EQ(requestsAfterStart, requestsInBox) << "the radio program was asked to key the radio";
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_FALSE(f.frame->IsWarningRadioMayTransmit());
    // Answered: a start keys the radio again.
    testsupport::prompter().clear();
    radio.m_frequency = 14070000;
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    form->ToggleTransmit();
    radiolink::Settled(f);
    EXPECT_TRUE(f.frame->IsOverUnderWay());
    EXPECT_EQ(Commands(radio.Requests()).last(), 3u);
}

// The radio program that keyed the radio goes away (or starts closing, and
// answers 0 to everything; or has its close cancelled, and answers one 0
// for the radio it released), or its radio stops answering it (it answers 0
// for the frequency but still gives its status word), while the text is
// being sent: the transmission ends as Escape ends it, the text not yet sent
// stays, and the status bar says which happened. A transmission the COM
// port keys does not depend on the link and goes on.
TEST(RadioLink, ALinkLostDuringATransmissionEndsItAndSaysWhy)
{
    enum class Loss { Closing, ClosingUnconfirmed, Cancelled, RadioSilent };
    const struct {
        const char* name;
        bool ravelin;       // PTT through Ravelin instead of FT-817 Corvane
        bool comPortOnly;   // PTT through the COM port; the link only reads the radio
        Loss loss;
        const char* note;   // the status bar's word, or nullptr: the transmission goes on
    } cases[] = {
        {"FT-817 Corvane", false, false, Loss::Closing, "Transmission stopped: the link to FT-817 Corvane was lost"},
        {"FT-817 Corvane closing with the radio not confirmed in receive", false, false, Loss::ClosingUnconfirmed,
         "Transmission stopped: the link to FT-817 Corvane was lost; the radio may still be transmitting: switch it "
         "to receive at the radio"},
        {"Ravelin", true, false, Loss::Closing, "Transmission stopped: the link to Ravelin was lost"},
        {"a close cancelled", false, false, Loss::Cancelled,
         "Transmission stopped: the link to FT-817 Corvane was lost"},
        {"the radio silent to FT-817 Corvane", false, false, Loss::RadioSilent,
         "Transmission stopped: the radio stopped answering FT-817 Corvane; the radio may still be transmitting: "
         "switch it to receive at the radio"},
        {"the radio silent to Ravelin", true, false, Loss::RadioSilent,
         "Transmission stopped: the radio stopped answering Ravelin"},
        {"PTT by the COM port", false, true, Loss::Closing, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        RadioProgram radio(c.ravelin ? CMainFrame::RavelinClass() : CMainFrame::RadioProgramClass());
        CPSK31Settings& s = CurrentSettings();
        s.m_bPTTFT817 = !c.ravelin && !c.comPortOnly;
        s.m_bPTTRVL = c.ravelin;
        s.m_nPTTMode = c.comPortOnly ? 1 : 0;
        s.m_nTxDelay = 0;
        s.m_strCWString = QStringLiteral("QT9XVK");
        f.frame->SetSendCWId(true);
        radiolink::Probe(f);
        ASSERT_TRUE(f.frame->IsRadioLinked());
        CFormRx* form = f.forms[0];
        CTxTextWindow* tx = form->GetTxWindow();
        tx->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        testsupport::prompter().clear();
        form->ToggleTransmit();
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsCWIdPending());
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsTransmitting());
        f.dsp.Clear();
        f.Engine(CMainFrame::WM_DSP_CHAR, 'C', -1);  // the first character on air

        if (c.loss == Loss::Cancelled) {
            radio.m_zeroReplies = 1;
        } else {
            radio.m_frequency = 0;
            if (c.loss == Loss::Closing || c.loss == Loss::ClosingUnconfirmed)
                radio.m_status = 0;
            // FT-817 Corvane's close returned the radio to receive.
            if (c.loss == Loss::Closing && !c.ravelin)
                radio.m_pttOffReply = 14070150;
        }
        f.frame->OnTimer(104);
        radiolink::Settled(f);
        ASSERT_FALSE(f.frame->IsRadioLinked());
        const QString message = f.frame->statusBar()->currentMessage();
        if (!c.note) {
            EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnAbortTX")).isEmpty());
            EXPECT_TRUE(f.frame->IsCWIdPending());
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        // As Escape: no identification follows, the engine drops what it
        // holds and is handed nothing more; the delay is over.
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnAbortTX")).size(), 1);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnClearTXBuffer")).size(), 1);
        EXPECT_FALSE(f.frame->IsCWIdPending());
        EXPECT_FALSE(f.frame->IsInTxDelay());
        EXPECT_EQ(message, QString::fromLatin1(c.note));
        EXPECT_TRUE(f.LogLines().contains(QString::fromLatin1(c.note)));
        const int sent = tx->GetSentCount();
        EXPECT_GT(sent, 0);
        EXPECT_LT(sent, int(tx->toPlainText().size()));
        // The engine's return to receive: the rest of the text stays unsent,
        // and the program is still asked to unkey.
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        radiolink::Settled(f);
        EXPECT_FALSE(f.frame->IsTransmitting());
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty()) << "no CW identification";
        const auto lastCall = [&](const char* name) {
            const QStringList calls = f.dsp.Calls();
            for (qsizetype i = calls.size() - 1; i >= 0; --i)
                if (calls[i].startsWith(QLatin1String(name)))
                    return i;
            return qsizetype(-1);
        };
        EXPECT_LT(lastCall("fnSendTXCharacter"), lastCall("fnAbortTX")) << "nothing handed over after the stop";
        EXPECT_EQ(tx->GetSentCount(), 1) << "what the engine held went nowhere: it goes with the next transmission";
        EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQ CQ DE QT9XVK"));
        // A 0 to the PTT-off is told apart by the status word: one that still
        // serves could not bring the radio back to receive, one that closes
        // did not confirm that its close did.
        const QList<uint32_t> commands = Commands(radio.Requests());
        const bool zeroToPttOff = c.loss == Loss::ClosingUnconfirmed || c.loss == Loss::RadioSilent ||
                                  (c.ravelin && c.loss == Loss::Closing);
        EXPECT_EQ(commands.mid(commands.size() - (zeroToPttOff ? 2 : 1)),
                  zeroToPttOff ? QList<uint32_t>({4, 9}) : QList<uint32_t>({4}));
        if (!c.ravelin && c.loss == Loss::RadioSilent) {
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                      QStringLiteral("FT-817 Corvane could not switch the radio back to receive: it may still be "
                                     "transmitting.\nSwitch it to receive at the radio."));
            EXPECT_TRUE(f.LogLines().contains(
                QStringLiteral("Switching radio to Rx failed: the radio may still be transmitting")));
        } else if (c.loss == Loss::ClosingUnconfirmed) {
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                      QStringLiteral("FT-817 Corvane closed without confirming that the radio is back in receive: it "
                                     "may still be transmitting.\nSwitch it to receive at the radio."));
        } else {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
        }
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), QString::fromLatin1(c.note)) << "the word stays";

        // Back again: the next transmission keys the radio, and the word goes.
        radio.m_pttOffReply = -1;
        radio.m_frequency = 14070150;
        radio.m_status = 0x20523;
        f.frame->OnTimer(102);
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.dsp.Clear();
        form->ToggleTransmit();
        radiolink::Settled(f);
        EXPECT_EQ(Commands(radio.Requests()).last(), 3u);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")).size(), 1);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).value(0), QStringLiteral("fnSendTXCharacter(81, 0)"))
            << "on from the character after the one on air";
        EXPECT_TRUE(f.frame->statusBar()->currentMessage().isEmpty());
    }
}

// The link lost while the transmit delay runs, the radio keyed and the
// engine's transmitter not yet started: the over ends there, nothing goes
// to the engine's transmitter afterwards, the whole text stays unsent, and
// the program that keyed the radio is still asked to unkey it.
TEST(RadioLink, ALinkLostInTheTransmitDelayEndsTheOverBeforeTheEngineStarts)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CPSK31Settings& s = CurrentSettings();
    s.m_bPTTFT817 = 1;
    s.m_nTxDelay = 300;
    s.m_strCWString = QStringLiteral("QT9XVK");
    f.frame->SetSendCWId(true);
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    CFormRx* form = f.forms[0];
    CTxTextWindow* tx = form->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
    form->ToggleTransmit();
    radiolink::Settled(f);
    ASSERT_TRUE(f.frame->IsInTxDelay());
    EXPECT_EQ(Commands(radio.Requests()).last(), 3u);

    // Closing: it returned the radio to receive.
    radio.m_frequency = 0;
    radio.m_status = 0;
    radio.m_pttOffReply = 14070150;
    f.dsp.Clear();
    f.frame->OnTimer(104);
    radiolink::Settled(f);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    const QString note = QStringLiteral("Transmission stopped: the link to FT-817 Corvane was lost");
    EXPECT_EQ(f.frame->statusBar()->currentMessage(), note);
    EXPECT_FALSE(f.frame->IsInTxDelay());
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_FALSE(f.frame->IsCWIdPending());
    EXPECT_EQ(Commands(radio.Requests()).last(), 4u);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(tx->GetSentCount(), 0);
    EXPECT_FALSE(tx->IsSending());
    // Nothing is left to start the engine once the delay would have run out.
    EXPECT_FALSE(f.frame->IsTxDelayTimerRunning());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQ CQ DE QT9XVK"));
}

} // namespace

namespace {

// The program that keyed the radio closes during the over: it answers 0
// from then on, the PTT-off only once it has tried the radio itself. The
// search for a radio program, which runs every few seconds while none is
// linked, comes while that PTT-off still awaits its answer: it leaves the
// connection that carries it alone, so the operator is still told that the
// radio may still be transmitting.
TEST(RadioLink, TheSearchForARadioProgramLeavesThePttOffOfALostLinkItsAnswer)
{
    FrameFixture f;
    auto radio = std::make_unique<RadioProgram>(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
    f.forms[0]->ToggleTransmit();
    radiolink::Settled(f);
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    ASSERT_TRUE(f.frame->IsTransmitting());
    testsupport::prompter().clear();

    radio->m_frequency = 0;
    radio->m_status = 0;
    radio->m_holdPttOff = true;
    f.frame->OnTimer(104);
    // The over has stopped, its PTT-off asked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.frame->statusBar()->currentMessage().startsWith(QStringLiteral("Transmission stopped:")); },
        5000))
        << f.frame->statusBar()->currentMessage().toStdString();
    ASSERT_FALSE(f.frame->IsRadioLinked());
    // The search comes now, and then the PTT-off's answer.
    f.frame->OnTimer(102);
    radio->m_holdPttOff = false;
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testsupport::prompter().m_boxes.isEmpty(); }, 5000))
        << "nothing said that the radio may still be transmitting";
    radiolink::Settled(f);
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("FT-817 Corvane closed without confirming that the radio is back in "
                                            "receive: it may still be transmitting.\nSwitch it to receive at the "
                                            "radio."));
    EXPECT_EQ(f.frame->statusBar()->currentMessage(),
              QStringLiteral("Transmission stopped: the link to FT-817 Corvane was lost; the radio may still be "
                             "transmitting: switch it to receive at the radio"));
}

} // namespace
