// Keying the radio through the radio-control program: the PTT it carries to
// the FT-817 simulator, a PTT it refuses or holds, and a PTT-off it does not
// confirm.
#include "FrameFixture.h"
#include "RadioLinkFixture.h"
#include "brevio/core/TxTextWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"

#include <QByteArray>
#include <QStatusBar>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using radiolink::Commands;
using radiolink::LinkedForKeying;
using radiolink::RadioProgram;
using testsupport::FrameFixture;

namespace {

TEST(RadioLink, TransmissionKeysAndUnkeysTheSimulatedRadio)
{
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass(), sim.portPath());
    ASSERT_TRUE(LinkedForKeying(f));

    f.frame->StartTransmit(true);
    radiolink::Settled(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.frames().size() >= 1; }, 5000));
    EXPECT_EQ(sim.frames().last(), QByteArray::fromHex("0000000008"));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.frames().size() >= 2; }, 5000));
    EXPECT_EQ(sim.frames().last(), QByteArray::fromHex("0000000088"));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Rx")));

    // A favourite tunes the radio.
    QList<uint32_t> freqs;
    QStringList titles;
    CMainFrame::BuiltInFavourites(freqs, titles);
    f.frame->SetFavourites(freqs, titles);
    f.frame->OnCommand(32826 + 5);  // 14.070.150
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.frames().size() >= 3; }, 5000));
    EXPECT_EQ(sim.frames().last(), QByteArray::fromHex("0140701501"));
}

TEST(RadioLink, APttTheRadioProgramCannotCarryOutStopsTheTransmission)
{
    const QString refused = QStringLiteral(
        "FT-817 Corvane could not switch the radio to transmit: it is not running or it has lost the radio.\n"
        "Nothing was transmitted.");
    FrameFixture f;
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    CFormRx* form = f.forms[0];
    CTxTextWindow* tx = form->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ"));
    {
        RadioProgram radio(CMainFrame::RadioProgramClass());
        radiolink::Probe(f);
        ASSERT_TRUE(f.frame->IsRadioLinked());
        // The program answers the keying with 0: it could not key the radio.
        radio.m_frequency = 0;
        testsupport::prompter().clear();
        f.dsp.Clear();
        form->ToggleTransmit();
        radiolink::Settled(f);
        // Told; the text stays unsent and the transmitter is not started; a
        // radio that keyed without saying so is unkeyed.
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, refused);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).isEmpty());
        EXPECT_EQ(tx->GetSentCount(), 0);
        // The frequency asked after the 0 tells a program that serves no
        // more (0 again) from one that could not key the radio now.
        EXPECT_EQ(Commands(radio.Requests()).mid(1), (QList<uint32_t>{3, 4, 2}));
        EXPECT_FALSE(f.frame->IsRadioLinked());
        EXPECT_FALSE(form->IsAutoStop());
        EXPECT_TRUE(f.LogLines().contains(
            QStringLiteral("Switching radio to Tx failed: FT-817 Corvane did not key the radio")));
        EXPECT_FALSE(f.LogLines().contains(QStringLiteral("Switching radio to Tx")));
    }
    // With no radio program at all, the same.
    testsupport::prompter().clear();
    f.dsp.Clear();
    EXPECT_FALSE(f.frame->StartTransmit(true));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, refused);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    // Without PTT through a radio program nothing is asked of one.
    CurrentSettings().m_bPTTFT817 = 0;
    testsupport::prompter().clear();
    EXPECT_TRUE(f.frame->StartTransmit(true));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")).size(), 1);
}

// FT-817 Corvane still starting on a slow radio serves already, but has read
// no frequency yet: F1 is refused saying so, not that it is not running or
// has lost the radio. Once it has given a frequency, a 0 from it again is a
// radio it lost.
TEST(RadioLink, APttOnWhileTheRadioProgramHasNotReadTheRadioYetSaysItIsStarting)
{
    const QString starting = QStringLiteral(
        "FT-817 Corvane could not switch the radio to transmit: it has not read the radio yet (it may still be "
        "starting and looking for the radio).\nNothing was transmitted; try again once it shows the radio's "
        "frequency.");
    const QString lost = QStringLiteral(
        "FT-817 Corvane could not switch the radio to transmit: it is not running or it has lost the radio.\n"
        "Nothing was transmitted.");
    FrameFixture f;
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ"));
    const auto& boxes = testsupport::prompter().m_boxes;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_frequency = 0;
    radiolink::Probe(f);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    testsupport::prompter().clear();
    EXPECT_FALSE(f.frame->StartTransmit(true));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, starting);
    EXPECT_EQ(boxes[0].caption, platform::program().name) << "captioned as a fault";
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_EQ(tx->GetSentCount(), 0);
    EXPECT_TRUE(f.LogLines().contains(
        QStringLiteral("Switching radio to Tx failed: FT-817 Corvane has not read the radio yet")));

    // It reads the radio, is linked, then loses the radio.
    radio.m_frequency = 14070150;
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    radio.m_frequency = 0;
    radiolink::Probe(f);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    testsupport::prompter().clear();
    EXPECT_FALSE(f.frame->StartTransmit(true));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, lost);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Error"));
}

// PSK31 Brevio unlinked from a radio program that serves but has not read
// its radio yet: a PTT-on refused then says so from what the probe found,
// and "Start Radio Display" asks it to come forward on the one connection
// the next probe goes on, not on short extra connections of their own, and
// nothing waits on the window for them. Every connection gets a new number
// from the program, so the numbers tell how many were made.
TEST(RadioLink, UnlinkedNothingOpensAConnectionOfItsOwn)
{
    FrameFixture f;
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_frequency = 0;
    radiolink::Probe(f);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    ASSERT_EQ(radio.Requests().size(), 1);
    const auto first = radio.Requests().last().client;

    testsupport::prompter().clear();
    EXPECT_FALSE(f.frame->StartTransmit(true));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QStringLiteral("it has not read the radio yet")))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    // The next probe's connection is the next one made.
    radiolink::Probe(f);
    ASSERT_EQ(radio.Requests().size(), 2);
    EXPECT_EQ(radio.Requests().last().client, first + 1) << "a connection was made to ask whether it serves";

    f.frame->OnCommand(112);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Requests().size() == 3; }, 5000));
    const radiolink::Request activation = radio.Requests().last();
    EXPECT_EQ(activation.message, 0x0006u);
    EXPECT_EQ(activation.client, first + 2);
    radiolink::Probe(f);
    ASSERT_EQ(radio.Requests().size(), 4);
    EXPECT_EQ(radio.Requests().last().command, 2u);
    EXPECT_EQ(radio.Requests().last().client, activation.client) << "the probe did not go on the same connection";
}

// FT-817 Corvane busy with a run of its own answers a PTT-on 0 but goes on
// serving: the over is not sent, the link stays, and the words say that it
// could not key the radio now, not that it is gone.
TEST(RadioLink, APttOnRefusedByARadioProgramThatStillServesKeepsTheLink)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    radio.m_refusePttOn = true;
    testsupport::prompter().clear();
    f.dsp.Clear();
    radio.Clear();
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ"));
    f.forms[0]->ToggleTransmit();
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));
    ASSERT_TRUE(radiolink::Settled(f));
    EXPECT_TRUE(f.frame->IsRadioLinked());
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).isEmpty());
    EXPECT_EQ(tx->GetSentCount(), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("FT-817 Corvane could not switch the radio to transmit now: the radio may "
                                            "be scanning (a scanning radio is not keyed), FT-817 Corvane may be busy "
                                            "with the radio (one of its own windows is using it), or the radio did "
                                            "not take the command.\nNothing was transmitted; stop the scan if the "
                                            "radio scans, then try again."));
    // Under the program's name, as its other notices: not "Error".
    EXPECT_EQ(boxes[0].caption, platform::program().name);
    EXPECT_FALSE(boxes[0].caption.isEmpty());
    EXPECT_EQ(f.frame->statusBar()->currentMessage(),
              QStringLiteral("Not transmitting: FT-817 Corvane could not key the radio now"));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Tx failed: FT-817 Corvane could not key the radio now")));
    EXPECT_EQ(Commands(radio.Requests()), (QList<uint32_t>{3, 4, 2}));
    // The polls go on, and the next start keys the radio.
    f.frame->OnTimer(104);
    ASSERT_TRUE(radiolink::Settled(f));
    EXPECT_TRUE(f.frame->IsRadioLinked());
    radio.m_refusePttOn = false;
    f.forms[0]->ToggleTransmit();
    ASSERT_TRUE(radiolink::Settled(f));
    EXPECT_TRUE(f.frame->IsOverUnderWay());
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartTX")).size(), 1);
    EXPECT_EQ(boxes.size(), 1);
}

// FT-817 Corvane holds the PTT-on while it waits for a slow radio, past the
// time this program waits: nothing goes on air meanwhile, the start is
// refused saying that it was busy (not that it is gone), the link stays,
// and the PTT-off follows the held PTT-on once that is carried out.
TEST(RadioLink, APttOnHeldByABusyRadioProgramIsRefusedAsBusy)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    radio.m_holdPttOn = true;
    testsupport::prompter().clear();
    f.dsp.Clear();
    CTxTextWindow* tx = f.forms[0]->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ"));
    f.forms[0]->ToggleTransmit();
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).isEmpty()) << "text handed over unkeyed";
    EXPECT_EQ(tx->GetSentCount(), 0);
    EXPECT_TRUE(f.frame->IsRadioLinked());
    ASSERT_EQ(boxes.size(), 1);
    // Nothing says whether it reads the radio or writes it; nor is it a
    // fault of the link, which stays: a notice, as for a PTT-on refused.
    EXPECT_EQ(boxes[0].text, QStringLiteral("FT-817 Corvane could not switch the radio to transmit in time: it is busy "
                                            "with the radio (one of its own windows is reading or writing it).\n"
                                            "Nothing was transmitted; try again once it is done."));
    EXPECT_EQ(boxes[0].caption, platform::program().name) << "captioned as a fault";
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Tx failed: FT-817 Corvane was busy with the radio")));
    EXPECT_FALSE(f.LogLines().contains(QStringLiteral("Switching radio to Tx")));
    // Free again, it carries out the PTT-on it held, and the PTT-off next.
    const qsizetype before = radio.Requests().size();
    radio.m_holdPttOn = false;
    ASSERT_TRUE(radiolink::Settled(f));
    EXPECT_EQ(Commands(radio.Requests().mid(before)), (QList<uint32_t>{3, 4}));
    EXPECT_TRUE(f.frame->IsRadioLinked());
    EXPECT_EQ(boxes.size(), 1) << "the late PTT-on was told again";
}

// The next over begun while the last one's PTT-off still waits for its
// answer (a slow radio): its PTT-on waits behind that PTT-off before it
// goes out, and the program's time for it counts from then, not from the
// start. Answered within that time, the over goes on air; nothing says the
// program was busy.
TEST(RadioLink, APttOnQueuedBehindTheLastOversPttOffIsGivenItsTimeOnceSent)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    testsupport::prompter().clear();
    f.frame->StartTransmit(true);
    ASSERT_TRUE(radiolink::Settled(f));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    ASSERT_TRUE(f.frame->IsTransmitting());
    // Its PTT-off takes most of the time the program is given for a PTT-on;
    // the PTT-on, once it has it, a good part of that time again.
    radio.m_holdPttOff = true;
    radio.m_holdPttOn = true;
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    ASSERT_FALSE(f.frame->IsTransmitting());
    f.dsp.Clear();
    const int patience = CMainFrame::kRemoteTimeoutMs;
    QTimer::singleShot(patience * 3 / 4, [&] { radio.m_holdPttOff = false; });
    QTimer::singleShot(patience * 3 / 2, [&] { radio.m_holdPttOn = false; });
    f.frame->StartTransmit(true);
    ASSERT_TRUE(radiolink::Settled(f, 3 * patience));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    const auto& boxes = testsupport::prompter().m_boxes;
    EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? std::string() : boxes[0].text.toStdString());
    EXPECT_FALSE(f.LogLines().contains(QStringLiteral("Switching radio to Tx failed: FT-817 Corvane was busy with the radio")));
    EXPECT_TRUE(f.frame->IsTransmitting());
    EXPECT_FALSE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    EXPECT_EQ(Commands(radio.Requests()).mid(Commands(radio.Requests()).lastIndexOf(4)), (QList<uint32_t>{4, 3}))
        << "a PTT-off after the PTT-on";
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    ASSERT_TRUE(radiolink::Settled(f));
    EXPECT_EQ(Commands(radio.Requests()).last(), 4u);
}

// While a request waits for its answer the window goes on: its timers run
// and the engine's notifications are handled (received text, the spectrum);
// the poll does not pile a request of its own on the one awaited.
TEST(RadioLink, TheWindowRunsOnWhileARequestAwaitsItsAnswer)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    radio.m_holdPttOn = true;
    testsupport::prompter().clear();
    const qsizetype before = radio.Requests().size();
    bool ticked = false;
    bool awaiting = false;
    QTimer::singleShot(100, f.frame, [&] {
        ticked = true;
        awaiting = f.frame->IsAwaitingRadioProgram();
        f.frame->OnTimer(104);
        f.frame->OnTimer(102);
    });
    ASSERT_FALSE(f.frame->IsStatusSeen(6));
    f.dsp.Post(CMainFrame::WM_DSP_STATUS, 6, 15);  // the input file 15 % read
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
    f.forms[0]->ToggleTransmit();
    // The start gives up on the held PTT-on (a box says so).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testsupport::prompter().m_boxes.isEmpty(); }, 5000));
    EXPECT_TRUE(ticked) << "the window stood still";
    EXPECT_TRUE(awaiting);
    EXPECT_TRUE(f.frame->IsStatusSeen(6)) << "the engine's notification waited";
    EXPECT_TRUE(Commands(radio.Requests().mid(before)).isEmpty()) << "polled in the middle of the request";
    // Then, in order on the one connection, the held PTT-on and the PTT-off.
    radio.m_holdPttOn = false;
    EXPECT_TRUE(radiolink::Settled(f));
    EXPECT_EQ(Commands(radio.Requests().mid(before)), (QList<uint32_t>{3, 4}));
    EXPECT_FALSE(f.frame->IsAwaitingRadioProgram());
}

TEST(RadioLink, ALinkLostWhileKeyedStillUnkeysTheRadio)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->StartTransmit(true));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    // A poll answered 0 drops the link during the transmission (the status
    // asked for tells whether the program still serves).
    radio.m_frequency = 0;
    radio.m_status = 0;
    radio.m_pttOffReply = 14070150;  // its close returned the radio to receive
    f.frame->RadioCommand(2, 0);
    radiolink::Settled(f);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    EXPECT_EQ(Commands(radio.Requests()).mid(1), (QList<uint32_t>{3, 2, 2, 9, 4}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    // Once unkeyed, a later end of transmission sends nothing more.
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    EXPECT_EQ(Commands(radio.Requests()).count(4u), 1);
}

// FT-817 Corvane does not confirm that the radio is back in receive: it
// answers the PTT-off 0, or not in time while it is busy with a slow radio
// (it still gives its status word). The operator is told that the radio may
// still be transmitting; in a box, except when the program is ending on a
// signal, where nobody would answer the box.
TEST(RadioLink, AnUnconfirmedPttOffIsTold)
{
    const QString failed = QStringLiteral(
        "FT-817 Corvane could not switch the radio back to receive: it may still be transmitting.\n"
        "Switch it to receive at the radio.");
    const QString unanswered = QStringLiteral(
        "FT-817 Corvane did not switch the radio back to receive in time (it is busy with the radio): it may still "
        "be transmitting.\nSwitch it to receive at the radio if FT-817 Corvane does not say that it did.");
    const struct {
        const char* name;
        bool held;    // the PTT-off is not answered in time, else answered 0
        bool signal;  // the over ends as the program ends on a signal
        const char* logLine;
    } cases[] = {
        {"answered 0", false, false, "Switching radio to Rx failed: the radio may still be transmitting"},
        {"not answered in time", true, false,
         "Switching radio to Rx not answered in time: the radio may still be transmitting"},
        {"answered 0, ending on a signal", false, true,
         "Switching radio to Rx failed: the radio may still be transmitting"},
        {"not answered in time, ending on a signal", true, true,
         "Switching radio to Rx not answered in time: the radio may still be transmitting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        RadioProgram radio(CMainFrame::RadioProgramClass());
        ASSERT_TRUE(LinkedForKeying(f));
        ASSERT_TRUE(f.frame->StartTransmit(true));
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        radiolink::Settled(f);
        if (c.held)
            radio.m_holdPttOff = true;
        else
            radio.m_frequency = 0;
        testsupport::prompter().clear();
        if (c.signal)
            f.frame->CloseOnSignal(SIGTERM);
        else
            f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        // A held PTT-off is told once it is overdue, the link still up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.LogLines().contains(QString::fromLatin1(c.logLine)); }, 5000))
            << f.LogLines().join('\n').toStdString();
        if (!c.held)
            radiolink::Settled(f);
        if (c.signal) {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "the end waits for a click";
        } else {
            const auto& boxes = testsupport::prompter().m_boxes;
            EXPECT_EQ(boxes.size(), 1);
            if (!boxes.isEmpty())
                EXPECT_EQ(boxes[0].text, c.held ? unanswered : failed);
        }
        // A PTT-off answered 0: the status word was asked after it. Held:
        // nothing is piled behind it.
        const QList<uint32_t> asked = Commands(radio.Requests());
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), c.held ? 3u : 9u);
        radio.m_holdPttOff = false;
    }
}

// The radio of an over keyed through FT-817 Corvane is returned to receive
// by something else (FT-817 Corvane's own Transmit window, the operator at
// the radio): once its status words read receive for long enough the over
// stops as at Escape and the operator is told; a poll answered before the
// program read the radio keyed does not count, and a radio keyed at its
// microphone with no over of ours is left alone.
TEST(RadioLink, AnOverStopsOnceTheRadioProgramReadsItsRadioReturnedToReceive)
{
    constexpr uint32_t keyed = 0x39020501;
    constexpr uint32_t receiving = 0x20521;
    const QString note = QStringLiteral("Transmission stopped: FT-817 Corvane reads the radio in receive; something "
                                        "other than PSK31 Brevio switched it to receive");
    const struct {
        const char* name;
        bool readKeyed;  // the program read the radio keyed before it was returned
    } cases[] = {{"read keyed, then returned to receive", true}, {"never read keyed", false}};
    platform::FakeSleeper clock;
    platform::Sleeper::setInstance(&clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        RadioProgram radio(CMainFrame::RadioProgramClass());
        ASSERT_TRUE(LinkedForKeying(f));
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        f.forms[0]->ToggleTransmit();
        ASSERT_TRUE(radiolink::Settled(f));
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        ASSERT_TRUE(f.frame->IsTransmitting());
        f.dsp.Clear();
        const auto poll = [&](int64_t ms, uint32_t status) {
            clock.m_nowMs += ms;
            radio.m_status = status;
            f.frame->OnTimer(104);
            return radiolink::Settled(f);
        };
        // Answered from the program's reading before the key.
        ASSERT_TRUE(poll(200, receiving));
        if (c.readKeyed) {
            ASSERT_TRUE(poll(200, keyed));
            ASSERT_TRUE(poll(200, receiving));
            ASSERT_TRUE(poll(CKeyedOverWatch::kReceiveAfterKeyedMs - 1, receiving));
        } else {
            ASSERT_TRUE(poll(CKeyedOverWatch::kReceiveUnreadKeyMs - 201, receiving));
        }
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnAbortTX")).isEmpty()) << "stopped too soon";
        EXPECT_FALSE(Commands(radio.Requests()).contains(4u));
        ASSERT_TRUE(poll(1, receiving));
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnAbortTX")).size(), 1);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnClearTXBuffer")).size(), 1);
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), note);
        EXPECT_TRUE(f.LogLines().contains(note));
        // The engine's end, when the stop left it one to report.
        if (f.frame->IsOverUnderWay())
            f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        ASSERT_TRUE(radiolink::Settled(f));
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        EXPECT_TRUE(f.frame->IsRadioLinked());
        EXPECT_EQ(Commands(radio.Requests()).count(4u), 1);
        // Keyed at its microphone and released there, no over of ours.
        ASSERT_TRUE(poll(200, keyed));
        ASSERT_TRUE(poll(5000, receiving));
        ASSERT_TRUE(poll(5000, receiving));
        EXPECT_EQ(Commands(radio.Requests()).count(4u), 1);
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), note);
    }
    platform::Sleeper::setInstance(nullptr);
}

TEST(RadioLink, StatusZeroBeforeAnyTransmitLeavesTheRadioKeyedAlone)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CurrentSettings().m_bPTTFT817 = 1;
    radiolink::Probe(f);
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    EXPECT_FALSE(Commands(radio.Requests()).contains(4u));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    radiolink::Settled(f);
    EXPECT_TRUE(Commands(radio.Requests()).contains(4u));
}

} // namespace
