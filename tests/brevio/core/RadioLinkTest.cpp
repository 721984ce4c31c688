// The link to the radio-control program over its real local socket: a small
// radio program in a thread of the test, which carries PTT and frequency
// commands to the FT-817 simulator over the CAT protocol.
#include "FrameFixture.h"
#include "platform/LocalMessaging.h"
#include "platform/SerialPort.h"
#include "platform/Sleeper.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/TxMeterStatic.h"
#include "brevio/core/TxTextWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using testsupport::FrameFixture;

namespace {

struct Request {
    uint32_t message;
    uint32_t command;
    int32_t argument;
};

// A program that serves message 1090 under a window identifier.
class RadioProgram : public QThread {
public:
    explicit RadioProgram(const QString& identifier, QString portPath = QString())
        : m_identifier(identifier), m_portPath(std::move(portPath))
    {
        start();
        while (!m_ready.load())
            QThread::msleep(5);
    }
    ~RadioProgram() override
    {
        quit();
        wait();
    }
    QList<Request> Requests()
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    void Clear()
    {
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
    }
    std::atomic<uint32_t> m_frequency{14070150};
    std::atomic<uint32_t> m_status{0x20523};
    std::atomic<bool> m_hang{false};
    // Requests answered 0 before the others are answered again (a program
    // whose close was cancelled).
    std::atomic<int> m_zeroReplies{0};
    // PTT-off requests wait unanswered, the others are served (a program
    // busy with a slow radio).
    std::atomic<bool> m_holdPttOff{false};
    // PTT-on requests wait unanswered, the others are served.
    std::atomic<bool> m_holdPttOn{false};
    // The answer to a PTT-off when not negative (a closing program answers
    // it with the frequency once the radio is back in receive).
    std::atomic<int64_t> m_pttOffReply{-1};

protected:
    void run() override
    {
        std::unique_ptr<platform::SerialPort> port;
        if (!m_portPath.isEmpty()) {
            port = platform::createSerialPort();
            QString error;
            port->open(m_portPath, &error);
            port->configure(platform::SerialLineSettings{}, &error);
        }
        platform::LocalEndpoint endpoint;
        endpoint.setHandler([&](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
            {
                QMutexLocker lock(&m_mutex);
                m_requests.append({message, wParam, lParam});
            }
            if (const int zero = m_zeroReplies.load(); zero > 0) {
                m_zeroReplies = zero - 1;
                return 0u;
            }
            if (m_hang.load()) {
                QThread::msleep(2600);  // longer than a sender waits
                return m_frequency.load();
            }
            if (port && (wParam == 3 || wParam == 4 || wParam == 10)) {
                uint8_t frame[5] = {0, 0, 0, 0, uint8_t(wParam == 3 ? 0x08 : 0x88)};
                if (wParam == 10) {
                    // Ten digits of 10 Hz units, the last eight as packed BCD.
                    const QByteArray digits = QByteArray::number(uint32_t(lParam) / 10).rightJustified(10, '0');
                    for (int i = 0; i < 4; ++i)
                        frame[i] = uint8_t(((digits[2 + 2 * i] - '0') << 4) | (digits[3 + 2 * i] - '0'));
                    frame[4] = 0x01;
                }
                int n = 0;
                QString error;
                port->flushInput();
                port->write(frame, 5, &n, &error);
                uint8_t reply = 0;
                port->read(&reply, 1, &n, &error);
                if (wParam == 10)
                    m_frequency = uint32_t(lParam);
            }
            if (wParam == 4 && m_pttOffReply.load() >= 0)
                return uint32_t(m_pttOffReply.load());
            switch (wParam) {
            case 6:
            case 7:
            case 8:
            case 9:
            case 12:
            case 15:
                return m_status.load();
            default:
                return m_frequency.load();
            }
        });
        endpoint.setGate([&](uint32_t, uint32_t wParam) {
            return (wParam != 4 || !m_holdPttOff.load()) && (wParam != 3 || !m_holdPttOn.load());
        });
        QString error;
        m_listening = endpoint.listen(m_identifier, &error);
        m_ready = true;
        exec();
    }

private:
    QString m_identifier;
    QString m_portPath;
    QMutex m_mutex;
    QList<Request> m_requests;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_listening{false};
};

QList<uint32_t> Commands(const QList<Request>& requests)
{
    QList<uint32_t> out;
    for (const Request& r : requests)
        out.append(r.command);
    return out;
}

// Keying through FT-817 Corvane with no delay before the text, and linked
// to it.
bool LinkedForKeying(FrameFixture& f)
{
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    f.frame->ProbeRadioProgram();
    return f.frame->IsRadioLinked();
}

TEST(RadioLink, NoRadioProgramLeavesTheLinkDown)
{
    FrameFixture f;
    f.frame->ProbeRadioProgram();
    EXPECT_FALSE(f.frame->IsRadioLinked());
    f.frame->PttOn();  // sends nothing, fails nothing
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("Radio"));
    EXPECT_FALSE(f.frame->IsCommandEnabled(113));
    EXPECT_TRUE(f.frame->IsCommandEnabled(112));
}

// The radio toolbar offers its radio buttons only while a radio program is
// linked, and shows the switches the radio reports as pressed.
TEST(RadioLink, RadioToolBarButtonsFollowTheLink)
{
    FrameFixture f;
    CRadioToolBar* bar = f.frame->GetRadioBar();
    auto offered = [bar](int id) { return bar->GetCommandAction(id)->isEnabled(); };
    const int needLink[] = {32818, 32814, 32813, 32817, 114, 113, 116, 118, 130};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offered(113); }, 1000));
    for (int id : needLink)
        EXPECT_FALSE(offered(id)) << id;
    EXPECT_TRUE(offered(112));  // starts the radio program

    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_status = 0x2;  // ATT on, IPO clear (preamplifier on), DIG off
    f.frame->ProbeRadioProgram();
    f.frame->RadioCommand(9, 0);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered(113); }, 1000));
    for (int id : needLink)
        EXPECT_TRUE(offered(id)) << id;
    EXPECT_TRUE(bar->GetCommandAction(113)->isChecked());
    EXPECT_TRUE(bar->GetCommandAction(114)->isChecked());
    EXPECT_FALSE(bar->GetCommandAction(116)->isChecked());
}

TEST(RadioLink, ProbeLinksAndThePollDecodesTheStatusWord)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_EQ(f.frame->GetRadioProgram(), 1);
    f.frame->OnTimer(104);
    EXPECT_EQ(Commands(radio.Requests()), (QList<uint32_t>{2, 2, 9}));
    EXPECT_EQ(radio.Requests()[0].message, CMainFrame::WM_REMOTE_COMMAND);
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("14.070.150"));
    EXPECT_TRUE(f.frame->IsRadioAtt());
    EXPECT_TRUE(f.frame->IsRadioPreamp());  // the IPO bit is clear: preamplifier on
    EXPECT_FALSE(f.frame->IsRadioNarrow());
    EXPECT_TRUE(f.frame->IsRadioDig());
    EXPECT_EQ(f.frame->GetRadioBar()->GetAgcCombo()->currentText(), QStringLiteral("Slow"));
    EXPECT_TRUE(f.frame->GetRadioBar()->GetAgcCombo()->isEnabled());
    EXPECT_EQ(f.frame->GetRadioBar()->GetMeterValue(), 5);
    EXPECT_FALSE(f.frame->IsCommandEnabled(130));  // already DIG
    EXPECT_TRUE(f.frame->IsCommandChecked(113));

    // While transmitting the meter shows ALC low, PWR high.
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radio.m_status = 0x39000001;
    f.frame->RadioCommand(9, 0);
    EXPECT_EQ(f.frame->GetRadioBar()->GetMeterValue(), 0x93);
    EXPECT_TRUE(f.frame->GetRadioBar()->IsMeterTransmit());
}

TEST(RadioLink, ToggleCommandsSendTheInvertedBits)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_status = 0x1;  // everything off, IPO clear: preamplifier on
    f.frame->ProbeRadioProgram();
    f.frame->RadioCommand(9, 0);
    f.frame->OnCommand(113);
    f.frame->OnCommand(114);
    f.frame->OnCommand(116);
    f.frame->OnCommand(118);
    f.frame->OnCommand(130);
    f.frame->OnCommand(32813);
    f.frame->OnCommand(32814);
    const QList<Request> r = radio.Requests().mid(2);
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ((std::pair{r[0].command, r[0].argument}), (std::pair{6u, 2}));
    EXPECT_EQ((std::pair{r[1].command, r[1].argument}), (std::pair{7u, 4}));  // preamp on: send IPO on
    EXPECT_EQ((std::pair{r[2].command, r[2].argument}), (std::pair{8u, 8}));
    EXPECT_EQ((std::pair{r[3].command, r[3].argument}), (std::pair{12u, 16}));
    EXPECT_EQ((std::pair{r[4].command, r[4].argument}), (std::pair{15u, 32}));
    EXPECT_EQ((std::pair{r[5].command, r[5].argument}), (std::pair{0u, 200}));
    EXPECT_EQ((std::pair{r[6].command, r[6].argument}), (std::pair{1u, -200}));
}

TEST(RadioLink, AZeroReplyOrASilentProgramLosesTheLink)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    f.frame->ProbeRadioProgram();
    f.frame->RadioCommand(9, 0);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    radio.m_frequency = 0;  // closing: answers 0
    f.frame->OnTimer(104);
    EXPECT_FALSE(f.frame->IsRadioLinked());
    EXPECT_EQ(Commands(radio.Requests()).mid(2), (QList<uint32_t>{2}));  // the status poll is skipped
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("Radio"));
    EXPECT_FALSE(f.frame->GetRadioBar()->GetAgcCombo()->isEnabled());
    EXPECT_FALSE(f.frame->IsRadioAtt());

    radio.m_frequency = 7035150;
    f.frame->OnTimer(102);  // probes again
    ASSERT_TRUE(f.frame->IsRadioLinked());
    // A program that stops answering reads as gone, within the bounded wait.
    radio.m_hang = true;
    QElapsedTimer clock;
    clock.start();
    f.frame->RadioCommand(2, 0);
    EXPECT_LT(clock.elapsed(), CMainFrame::kRemoteTimeoutMs + 1500);
    EXPECT_FALSE(f.frame->IsRadioLinked());
}

TEST(RadioLink, FavouriteUpAndDownWithNoFavouritesSaySoAndTuneNothing)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    f.frame->SetFavourites({}, {});
    for (int command : {32817, 32818}) {
        SCOPED_TRACE(command);
        f.frame->statusBar()->clearMessage();
        const qsizetype asked = radio.Requests().size();
        f.frame->OnCommand(command);
        EXPECT_EQ(radio.Requests().size(), asked);
        EXPECT_EQ(f.frame->statusBar()->currentMessage().toStdString(),
                  "No favourites to step through: Favourites > Manager makes them");
    }
}

// The radio toolbar's meter shows the transmit meters only while the radio
// transmits: an over with nothing to key the radio (PTT: None) leaves it
// receiving, its S-meter on the bar.
TEST(RadioLink, TheMeterFollowsTheRadioNotTheOver)
{
    const struct {
        const char* name;
        bool keyedThroughTheLink;
        uint32_t status;
        bool transmitLayout;
        int value;
    } rows[] = {
        {"PTT: None, S5", false, 0x00000501, false, 5},
        {"PTT: FT-817 Corvane, PWR 9 ALC 3", true, 0x39000001, true, 0x93},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameFixture f;
        RadioProgram radio(CMainFrame::RadioProgramClass());
        radio.m_status = row.status;
        CurrentSettings().m_bPTTFT817 = row.keyedThroughTheLink ? 1 : 0;
        CurrentSettings().m_nPTTMode = 0;
        CurrentSettings().m_nTxDelay = 0;
        f.frame->ProbeRadioProgram();
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.frame->StartTransmit(true);
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        ASSERT_TRUE(f.frame->IsTransmitting());
        f.frame->RadioCommand(9, 0);
        CRadioToolBar* bar = f.frame->GetRadioBar();
        EXPECT_EQ(bar->GetMeter()->IsTransmitLayout(), row.transmitLayout);
        EXPECT_EQ(bar->GetMeterValue(), row.value);
    }
}

TEST(RadioLink, RavelinIsUsedWhenTheRadioProgramIsAbsent)
{
    FrameFixture f;
    RadioProgram ravelin(CMainFrame::RavelinClass());
    ravelin.m_status = 0x5;  // bit 2: preamplifier on for this program
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_EQ(f.frame->GetRadioProgram(), 2);
    EXPECT_EQ(Commands(ravelin.Requests()), (QList<uint32_t>{2, 99}));
    f.frame->RadioCommand(9, 0);
    EXPECT_TRUE(f.frame->IsRadioPreamp());
    f.frame->OnCommand(114);
    EXPECT_EQ(ravelin.Requests().last().argument, 0);
}

TEST(RadioLink, TransmissionKeysAndUnkeysTheSimulatedRadio)
{
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass(), sim.portPath());
    ASSERT_TRUE(LinkedForKeying(f));

    f.frame->StartTransmit(true);
    ASSERT_TRUE(sim.waitForFrames(1));
    EXPECT_EQ(sim.frames().last(), QByteArray::fromHex("0000000008"));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    ASSERT_TRUE(sim.waitForFrames(2));
    EXPECT_EQ(sim.frames().last(), QByteArray::fromHex("0000000088"));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Rx")));

    // A favourite tunes the radio.
    QList<uint32_t> freqs;
    QStringList titles;
    CMainFrame::BuiltInFavourites(freqs, titles);
    f.frame->SetFavourites(freqs, titles);
    f.frame->OnCommand(32826 + 5);  // 14.070.150
    ASSERT_TRUE(sim.waitForFrames(3));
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
        f.frame->ProbeRadioProgram();
        ASSERT_TRUE(f.frame->IsRadioLinked());
        // The program answers the keying with 0: it could not key the radio.
        radio.m_frequency = 0;
        testsupport::prompter().clear();
        f.dsp.Clear();
        form->ToggleTransmit();
        // Told; the text stays unsent and the transmitter is not started; a
        // radio that keyed without saying so is unkeyed.
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, refused);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSendTXCharacter")).isEmpty());
        EXPECT_EQ(tx->GetSentCount(), 0);
        EXPECT_EQ(Commands(radio.Requests()).mid(1), (QList<uint32_t>{3, 4}));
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

// FT-817 Corvane holds the PTT-on while it waits for a slow radio, past the
// time this program waits: the start is refused saying that it was busy
// (not that it is gone), and no PTT-off follows the request it drops.
TEST(RadioLink, APttOnHeldByABusyRadioProgramIsRefusedAsBusy)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    ASSERT_TRUE(LinkedForKeying(f));
    radio.m_holdPttOn = true;
    testsupport::prompter().clear();
    f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
    f.forms[0]->ToggleTransmit();
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartTX")).isEmpty());
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("FT-817 Corvane could not switch the radio to transmit in time: it is busy "
                                            "with the radio (one of its own windows is reading it).\nNothing was "
                                            "transmitted; try again once it is done."));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Tx failed: FT-817 Corvane was busy with the radio")));
    const QList<uint32_t> asked = Commands(radio.Requests());
    EXPECT_FALSE(asked.contains(4u)) << "a PTT-off behind the held PTT-on";
    EXPECT_EQ(asked.last(), 9u);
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
    EXPECT_TRUE(ticked) << "the window stood still";
    EXPECT_TRUE(awaiting);
    EXPECT_TRUE(f.frame->IsStatusSeen(6)) << "the engine's notification waited";
    // The held PTT-on went with its connection; then only the status word
    // that tells a busy program from a gone one.
    EXPECT_EQ(Commands(radio.Requests().mid(before)), QList<uint32_t>{9u}) << "polled in the middle of the request";
    EXPECT_FALSE(f.frame->IsAwaitingRadioProgram());
}

TEST(RadioLink, ALinkLostWhileKeyedStillUnkeysTheRadio)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->StartTransmit(true));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    // A poll answered 0 drops the link during the transmission (the status
    // asked for tells whether the program still serves).
    radio.m_frequency = 0;
    radio.m_status = 0;
    radio.m_pttOffReply = 14070150;  // its close returned the radio to receive
    f.frame->RadioCommand(2, 0);
    ASSERT_FALSE(f.frame->IsRadioLinked());
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    EXPECT_EQ(Commands(radio.Requests()).mid(1), (QList<uint32_t>{3, 2, 2, 9, 4}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    // Once unkeyed, a later end of transmission sends nothing more.
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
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
        if (c.held)
            radio.m_holdPttOff = true;
        else
            radio.m_frequency = 0;
        testsupport::prompter().clear();
        if (c.signal)
            f.frame->CloseOnSignal(SIGTERM);
        else
            f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        EXPECT_TRUE(f.LogLines().contains(QString::fromLatin1(c.logLine))) << f.LogLines().join('\n').toStdString();
        if (c.signal) {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "the end waits for a click";
        } else {
            const auto& boxes = testsupport::prompter().m_boxes;
            EXPECT_EQ(boxes.size(), 1);
            if (!boxes.isEmpty())
                EXPECT_EQ(boxes[0].text, c.held ? unanswered : failed);
        }
        // The status word was asked after the PTT-off.
        const QList<uint32_t> asked = Commands(radio.Requests());
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), 9u);
        radio.m_holdPttOff = false;
    }
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        auto radio = std::make_unique<RadioProgram>(CMainFrame::RadioProgramClass());
        ASSERT_TRUE(LinkedForKeying(f));
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        f.forms[0]->ToggleTransmit();
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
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
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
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
        f.frame->ProbeRadioProgram();
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        f.forms[0]->ToggleTransmit();
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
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
            f.frame->OnTimer(104);
            EXPECT_TRUE(f.frame->IsRadioLinked());
            EXPECT_EQ(pttOffs(), 0) << "asked while the radio reads transmitting";
            radio->m_status = 0x20523;
            radio->m_pttOffReply = 0;
            f.frame->OnTimer(104);
            EXPECT_EQ(pttOffs(), 1);
            clock.m_nowMs += CMainFrame::kReceiveAskMs - 1;
            f.frame->OnTimer(104);
            EXPECT_EQ(pttOffs(), 1) << "asked again too soon";
            EXPECT_TRUE(testsupport::prompter().m_amendments.isEmpty()) << "amended on a PTT-off answered 0";
            radio->m_pttOffReply = -1;
            clock.m_nowMs += 1;
            f.frame->OnTimer(104);
            EXPECT_EQ(pttOffs(), 2);
        };
        testsupport::prompter().m_whileBoxShown = [&](const QString&) {
            if (c.afterBox)
                return;
            // Whoever else had the radio was told, and the operator may be
            // at the radio: no PTT-off from here meanwhile.
            if (radio)
                radio->Clear();
            serveAgain();
            amendedWhileUp = testsupport::prompter().m_amendments.size() == 1;
            // Nothing holds the next over back any more.
            refusedWhileUp = f.frame->IsWarningRadioMayTransmit();
        };
        switch (c.fault) {
        case Fault::RadioSilent:
            radio->m_frequency = 0;
            f.frame->OnTimer(104);
            break;
        case Fault::PttOffHeld:
            radio->m_holdPttOff = true;
            f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
            break;
        case Fault::Closing:
            radio->m_frequency = 0;
            radio->m_status = 0;
            f.frame->OnTimer(104);
            break;
        case Fault::Gone:
            radio.reset();
            f.frame->OnTimer(104);
            break;
        }
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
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
            EXPECT_FALSE(refusedWhileUp);
            const auto& amended = testsupport::prompter().m_amendments;
            ASSERT_EQ(amended.size(), 1);
            EXPECT_EQ(amended[0].text, QString::fromLatin1(c.told));
            EXPECT_EQ(amended[0].newText, back.arg(c.ravelin ? QStringLiteral("Ravelin") : QStringLiteral("FT-817 Corvane")));
            EXPECT_EQ(amended[0].style & 0xF0, platform::MB_ICONINFORMATION);
        }
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), QString::fromLatin1(c.note));
        EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Switching radio to Rx confirmed: the radio is back in receive")));
        // Confirmed once: nothing more is asked.
        const qsizetype asked = pttOffs();
        clock.m_nowMs += 2 * CMainFrame::kReceiveAskMs;
        f.frame->OnTimer(104);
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
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    CFormRx* form = f.forms[0];
    form->GetTxWindow()->AddText(QStringLiteral("cq cq"), false, false);
    form->ToggleTransmit();
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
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
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(refusal, QStringLiteral("Not transmitting: the radio may still be transmitting (see the message)"));
    EXPECT_EQ(requestsAfterStart, requestsInBox) << "the radio program was asked to key the radio";
    EXPECT_FALSE(f.frame->IsOverUnderWay());
    EXPECT_FALSE(f.frame->IsWarningRadioMayTransmit());
    // Answered: a start keys the radio again.
    testsupport::prompter().clear();
    radio.m_frequency = 14070000;
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    form->ToggleTransmit();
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
        f.frame->ProbeRadioProgram();
        ASSERT_TRUE(f.frame->IsRadioLinked());
        CFormRx* form = f.forms[0];
        CTxTextWindow* tx = form->GetTxWindow();
        tx->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
        testsupport::prompter().clear();
        form->ToggleTransmit();
        ASSERT_TRUE(f.frame->IsCWIdPending());
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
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
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.dsp.Clear();
        form->ToggleTransmit();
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
    f.frame->ProbeRadioProgram();
    ASSERT_TRUE(f.frame->IsRadioLinked());
    CFormRx* form = f.forms[0];
    CTxTextWindow* tx = form->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ DE QT9XVK"));
    form->ToggleTransmit();
    ASSERT_TRUE(f.frame->IsInTxDelay());
    EXPECT_EQ(Commands(radio.Requests()).last(), 3u);

    // Closing: it returned the radio to receive.
    radio.m_frequency = 0;
    radio.m_status = 0;
    radio.m_pttOffReply = 14070150;
    f.dsp.Clear();
    f.frame->OnTimer(104);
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

TEST(RadioLink, StatusZeroBeforeAnyTransmitLeavesTheRadioKeyedAlone)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    CurrentSettings().m_bPTTFT817 = 1;
    f.frame->ProbeRadioProgram();
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    EXPECT_FALSE(Commands(radio.Requests()).contains(4u));
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
    EXPECT_TRUE(Commands(radio.Requests()).contains(4u));
}

TEST(RadioLink, OwnHandlerAnswersOnlyTheActivationRequest)
{
    FrameFixture f;
    EXPECT_EQ(f.frame->OnRadioLink(14, 0), 1u);
    EXPECT_EQ(f.frame->OnRadioLink(2, 0), 0u);
    f.frame->close();
    EXPECT_TRUE(f.frame->IsClosing());
    EXPECT_EQ(f.frame->OnRadioLink(14, 0), 0u);
}

TEST(RadioLink, LocatorGoesToTheMapProgramAsTwoWords)
{
    uint32_t w = 0;
    int32_t l = 0;
    CMainFrame::LocatorParams(QStringLiteral("AB12CD"), w, l);
    EXPECT_EQ(w, 0x32314241u);
    EXPECT_EQ(l, 0x00004443);

    FrameFixture f;
    RadioProgram orbisk(CMainFrame::OrbiskClass());
    f.frame->SendLocatorToOrbisk(QStringLiteral("AB12"));
    f.frame->SendLocatorToOrbisk(QStringLiteral("AB12CD"));
    QElapsedTimer clock;
    clock.start();
    while (orbisk.Requests().isEmpty() && clock.elapsed() < 3000)
        QThread::msleep(10);
    const QList<Request> r = orbisk.Requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].message, CMainFrame::WM_REMOTE_LOCATOR);
    EXPECT_EQ(r[0].command, 0x32314241u);
    EXPECT_EQ(r[0].argument, 0x00004443);
}

TEST(RadioLink, ExternalLogbookGetsItsConfiguredMessage)
{
    FrameFixture f;
    RadioProgram logbook(QStringLiteral("MyLogbookClass"));
    f.frame->NotifyExternalLogbook();  // not enabled
    CurrentSettings().m_bExtLogbookEnable = 1;
    CurrentSettings().m_strExtLogbookClass = QStringLiteral("MyLogbookClass");
    CurrentSettings().m_nExtLogbookMsgId = 5;
    CurrentSettings().m_nExtLogbookWPARAM = 7;
    CurrentSettings().m_nExtLogbookLPARAM = -3;
    f.frame->NotifyExternalLogbook();
    QElapsedTimer clock;
    clock.start();
    while (logbook.Requests().isEmpty() && clock.elapsed() < 3000)
        QThread::msleep(10);
    const QList<Request> r = logbook.Requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].message, CMainFrame::WM_USER + 5);
    EXPECT_EQ(r[0].command, 7u);
    EXPECT_EQ(r[0].argument, -3);
}

} // namespace
