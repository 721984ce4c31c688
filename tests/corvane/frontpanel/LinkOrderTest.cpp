// The order of the exchanges on the serial line while the other program
// keys the radio through this one, on the simulator with every reply late:
// its PTT-off goes out next after the exchange on the wire, whatever run is
// under way (between two of the run's steps, not after its end); its other
// requests wait for the run or are answered busy, never lost; and the radio
// keyed for it is released when its connection closes or it falls silent,
// never because one of its requests was slow.
#include "corvane/memory/MemoryRadioFixture.h"

#include "corvane/core/RadioWait.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "corvane/memory/CalibrationTable.h"
#include "corvane/memory/EepromRange.h"
#include "corvane/memory/MemoryTransfer.h"
#include "platform/LocalMessaging.h"
#include "support/LinkRequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

#include <unistd.h>

namespace {

constexpr uint32_t kFrequency = 14070000;
const QByteArray kPttOn = QByteArray::fromHex("0000000008");
const QByteArray kPttOff = QByteArray::fromHex("0000000088");
// Each reply this late: a read of the whole memory takes minutes.
const QString kSlowRadio = QStringLiteral("late-answer:delay=150");
const QString kEndpointName = QStringLiteral("Link-Order-Test");

// The front panel as the remote commands read it.
struct Panel final : CRemotePanel {
    uint32_t GetFrequency() const override { return frequency; }
    void SetFrequency(uint32_t hz) override
    {
        frequency = hz;
        if (link)
            link->SetFrequencyHz(hz);
    }
    void PollRadio(bool) override {}
    bool IsAttenuatorOn() const override { return false; }
    bool IsIpoOn() const override { return false; }
    bool IsNarrowOn() const override { return false; }
    bool IsNoiseBlankerOn() const override { return false; }
    uint8_t GetMode() const override { return 0x0A; }
    int GetSMeter() const override { return 3; }
    int GetAgc() const override { return 0; }
    bool IsShowingTxMeter() const override { return false; }
    int GetTxMeter() const override { return 0; }
    int GetAlcMeter() const override { return 0; }
    CCatLink* link = nullptr;
    uint32_t frequency = kFrequency;
};

class LinkOrder : public memtest::MemoryRadio {
protected:
    void SetUp() override
    {
        start(Radio());
        panel.link = &Link();
        CRemoteCommand::Hooks hooks;
        hooks.panel = [this]() -> CRemotePanel* { return &panel; };
        hooks.closing = [] { return false; };
        hooks.notice = [this](const QString& text) { notices << text; };
        remote = std::make_unique<CRemoteCommand>(Link(), hooks);
        remote->RadioRead(false, false);
        endpoint.setHandler([this](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
            return message == CRemoteCommand::WM_REMOTE_COMMAND ? remote->Handle(wParam, lParam, endpoint.currentClient())
                                                                 : 0;
        });
        remote->AttachTo(&endpoint);
        ASSERT_TRUE(endpoint.listen(kEndpointName));
        ASSERT_TRUE(Connect(client));
    }
    void TearDown() override
    {
        Link().SetWaitHook(&CRadioWait::WhileWaiting);
        remote.reset();
        memtest::MemoryRadio::TearDown();
    }

    // The radio's faults, armed while RunSlow runs.
    virtual QStringList Faults() const { return {kSlowRadio}; }
    // The radio with them.
    virtual testsupport::Simulator::Options Radio() const
    {
        return testsupport::Simulator::Options::FaultsArmedLater(Faults());
    }
    CCatLink& Link() { return app->GetCatLink(); }

    bool Connect(QLocalSocket& socket)
    {
        socket.connectToServer(platform::LocalEndpoint::socketPath(kEndpointName));
        if (!socket.waitForConnected(3000))
            return false;
        // Taken in by the endpoint.
        QElapsedTimer clock;
        clock.start();
        while (endpoint.connectionCount() < connections + 1 && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return endpoint.connectionCount() == ++connections;
    }
    // A request on the connection as the other program writes it, past any
    // buffering of this side (the window's thread may be inside a run).
    static void Write(QLocalSocket& socket, uint32_t command, int32_t argument)
    {
        const QByteArray request = testsupport::LinkRequest(CRemoteCommand::WM_REMOTE_COMMAND, command, argument);
        ASSERT_EQ(::write(int(socket.socketDescriptor()), request.constData(), 12), 12);
    }
    // An answer waits on the connection (taken in from the system now: the
    // program's events may not run its socket's meanwhile).
    static bool Arrived(QLocalSocket& socket)
    {
        if (socket.bytesAvailable() < 4)
            socket.waitForReadyRead(0);
        return socket.bytesAvailable() >= 4;
    }
    // The next answer on the connection, the program's events running.
    static std::optional<uint32_t> Answer(QLocalSocket& socket, int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (socket.bytesAvailable() < 4) {
            if (clock.elapsed() > timeoutMs)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            socket.waitForReadyRead(5);
        }
        uchar bytes[4];
        socket.read(reinterpret_cast<char*>(bytes), 4);
        return qFromLittleEndian<uint32_t>(bytes);
    }
    // Keyed for the client (the radio quick to answer meanwhile).
    void Key()
    {
        Write(client, CRemoteCommand::REMOTE_PTT_ON, 0);
        ASSERT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
        ASSERT_TRUE(remote->IsKeyedForRemote());
    }
    // Runs the run with the radio slow; the hook is called in each wait for
    // a reply (and each step of a pause), with the number of waits so far.
    // Once it says so the radio is quick again, so the run ends soon.
    void RunSlow(const std::function<void()>& run, const std::function<bool(int nWaits)>& hook)
    {
        int waits = 0;
        bool quick = false;
        Link().SetWaitHook([&] {
            CRadioWait::WhileWaiting();
            if (!quick && hook(++waits)) {
                quick = true;
                sim->setFaultsArmed(false);
            }
        });
        ASSERT_TRUE(sim->setFaultsArmed(true));
        run();
        Link().SetWaitHook(&CRadioWait::WhileWaiting);
        sim->setFaultsArmed(false);
    }
    // Index of the first frame at or after from.
    qsizetype IndexOf(const QByteArray& frame, qsizetype from) const
    {
        const QList<QByteArray> all = sim->frames();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i] == frame)
                return i;
        return -1;
    }
    QString Journal(qsizetype from) const
    {
        QStringList lines;
        const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
        for (qsizetype i = std::max<qsizetype>(0, from); i < all.size(); ++i)
            lines << QStringLiteral("%1 +%2ms %3").arg(i).arg(all[i].elapsedMs).arg(QString::fromLatin1(all[i].frame.toHex(' ')));
        return lines.join(QLatin1Char('\n'));
    }

    Panel panel;
    std::unique_ptr<CRemoteCommand> remote;
    platform::LocalEndpoint endpoint;
    QLocalSocket client;
    int connections = 0;
    QStringList notices;
};

// One run of this program's: it goes on until the radio is quick again.
struct RadioRun {
    const char* name;
    std::function<void(CCatLink&, CRadioMemoryList&)> run;
};

const RadioRun kRuns[] = {
    {"Memory Manager read and Reload",
     [](CCatLink& link, CRadioMemoryList& list) {
         const CRadioWait wait(&link, nullptr, QStringLiteral("Memory Manager"), QStringLiteral("Reading"));
         CMemoryTransfer::LoadAll(list, false, nullptr);
     }},
    {"Calibration and clone save (an EEPROM area read)",
     [](CCatLink& link, CRadioMemoryList&) { CalibrationTable::ReadArea(link); }},
    {"Memory Browser and Analyser (a range of pairs)",
     [](CCatLink& link, CRadioMemoryList&) {
         CEepromRangeRun run(&link, nullptr, QStringLiteral("Memory Browser"));
         for (uint32_t address = 0x0100; address < 0x0140 && run.Go(address); address += 2) {
             uint8_t first = 0, second = 0;
             run.Tried(ReadEepromPair(&link, address, first, second));
         }
     }},
    {"FT-817 Manager pages and settings (verified writes)",
     [](CCatLink& link, CRadioMemoryList&) {
         const CRadioWait wait(&link, nullptr, QStringLiteral("FT-817 Manager"), QStringLiteral("Writing"));
         for (int i = 0; i < 6; ++i)
             link.WriteEepromBits(0x0079, 0x04, (i % 2) ? 0x04 : 0x00, QStringLiteral("Test write"));
     }},
    {"a pause between two steps",
     [](CCatLink& link, CRadioMemoryList&) {
         const CRadioWait wait(&link, nullptr, QStringLiteral("Settle"), QStringLiteral("Waiting"));
         uint8_t status = 0;
         link.ReadRxStatus(status);
         link.ReadRxStatus(status);
         link.Pause(1000);
         link.ReadRxStatus(status);
         link.ReadRxStatus(status);
     }},
};

} // namespace

// The PTT-off comes while the run waits for the radio's reply: it is the
// next frame the radio gets after that exchange (within half a second, with
// each reply 150 ms late), and the run goes on after it. Answered once the
// radio reads receive.
TEST_F(LinkOrder, APttOffGoesBetweenTwoStepsOfEveryRun)
{
    for (const RadioRun& r : kRuns) {
        SCOPED_TRACE(r.name);
        Key();
        qsizetype asked = -1;  // frames the radio had when the PTT-off was written
        qsizetype off = -1;
        RunSlow([&] { r.run(Link(), app->GetMemoryList()); }, [&](int waits) {
            if (waits == 3) {
                asked = sim->frames().size();
                Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
            }
            if (asked < 0)
                return false;
            off = IndexOf(kPttOff, asked);
            // Seen to go on after it.
            return off >= 0 && sim->frames().size() > off + 3;
        });
        ASSERT_GE(asked, 1);
        ASSERT_GE(off, 0) << "no PTT-off\n" << Journal(asked - 2).toStdString();
        // The exchange on the wire (journalled or about to be), then the PTT-off.
        EXPECT_LE(off - asked, 1) << Journal(asked - 2).toStdString();
        const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
        EXPECT_LE(all[off].elapsedMs - all[asked - 1].elapsedMs, 500) << Journal(asked - 2).toStdString();
        EXPECT_GT(all.size(), off + 3) << "the run ended before the PTT-off\n" << Journal(asked - 2).toStdString();
        EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency)) << "answered as not back in receive";
        EXPECT_FALSE(remote->IsKeyedForRemote());
        EXPECT_EQ(IndexOf(kPttOn, off), -1);
    }
}

// The other program's requests during a run: its readings are answered
// between two steps; one that needs the radio waits, and is carried out
// after a short run, or answered busy once a long run has kept it waiting
// (with the readings as they stand, and the operator told); a PTT-on ahead
// of its PTT-off is answered 0 at once, and the PTT-off carried out. None
// goes unanswered, none is carried out after it was answered busy.
TEST_F(LinkOrder, RequestsDuringARunWaitForItOrAreAnsweredBusy)
{
    const auto setFrequencyFrames = [&](qsizetype from) {
        int n = 0;
        for (const QByteArray& f : sim->frames().mid(from))
            n += f.size() == 5 && f[4] == '\x01';
        return n;
    };
    const auto memoryRead = [&] { kRuns[0].run(Link(), app->GetMemoryList()); };

    // A short run: the tune waits for its end, and is carried out then.
    {
        SCOPED_TRACE("short run");
        const qsizetype at = sim->frames().size();
        std::optional<uint32_t> status;
        RunSlow(memoryRead, [&](int waits) {
            if (waits == 2) {
                Write(client, CRemoteCommand::REMOTE_GET_STATUS, 0);
                Write(client, CRemoteCommand::REMOTE_TUNE_UP, 200);
            }
            // Slow until the reading came between two steps of the run.
            if (waits > 2 && !status && Arrived(client))
                status = Answer(client, 0);
            return status.has_value() || waits > 100;
        });
        EXPECT_NE(status.value_or(0), 0u) << "the status was not answered during the run";
        EXPECT_EQ(setFrequencyFrames(at), 0) << "not carried out before the run ended";
        const qsizetype end = sim->frames().size();
        EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency + 200));
        EXPECT_EQ(setFrequencyFrames(end), 1);
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    }
    // A long run (the program's clock goes on by the time it may keep a
    // request): answered busy, never carried out.
    {
        SCOPED_TRACE("long run");
        const qsizetype at = sim->frames().size();
        qsizetype written = -1;
        bool refusedEarly = false, late = false;
        std::optional<uint32_t> answer;
        RunSlow(memoryRead, [&](int waits) {
            if (waits == 2) {
                Write(client, CRemoteCommand::REMOTE_SET_FREQUENCY, 7035000);
                written = sim->frames().size();
            }
            // Taken in (and held) before the next exchange began.
            if (!late && written >= 0 && sim->frames().size() >= written + 2) {
                refusedEarly = !notices.isEmpty();
                sleeper.m_nowMs += CRemoteCommand::kBusyAfterMs;
                late = true;
            }
            if (waits > 2 && !answer && Arrived(client))
                answer = Answer(client, 0);
            return answer.has_value() || waits > 300;
        });
        ASSERT_TRUE(answer.has_value()) << "left without an answer";
        EXPECT_FALSE(refusedEarly) << "answered busy before the run had kept it a second";
        // The frequency as it stands: not a 0, which would be the loss of the link.
        EXPECT_EQ(*answer, panel.frequency);
        EXPECT_EQ(notices, QStringList({CRemoteCommand::BusyText(CRemoteCommand::REMOTE_SET_FREQUENCY)}));
        // Its answer said it was not done: nothing is sent after the run either.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(setFrequencyFrames(at), 0);
        notices.clear();
    }
    // A PTT-on and its PTT-off behind it: the latest wish is carried out at
    // once, the PTT-on answered busy without reaching the radio.
    {
        SCOPED_TRACE("PTT-on then PTT-off");
        const qsizetype at = sim->frames().size();
        std::optional<uint32_t> first, second;
        RunSlow(memoryRead, [&](int waits) {
            if (waits == 2) {
                Write(client, CRemoteCommand::REMOTE_PTT_ON, 0);
                Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
            }
            if (waits > 2 && !first && Arrived(client))
                first = Answer(client, 0);
            if (first && !second && Arrived(client))
                second = Answer(client, 0);
            return second.has_value() || waits > 60;
        });
        EXPECT_EQ(first, std::optional<uint32_t>(0u));
        EXPECT_EQ(second, std::optional<uint32_t>(panel.frequency));
        EXPECT_EQ(IndexOf(kPttOn, at), -1) << Journal(at).toStdString();
        EXPECT_GE(IndexOf(kPttOff, at), 0) << Journal(at).toStdString();
        EXPECT_EQ(notices, QStringList({CRemoteCommand::BusyText(CRemoteCommand::REMOTE_PTT_ON)}));
    }
}

// The program that keyed the radio closes its connection during a run, or
// falls silent for the lease during one: the radio is returned to receive
// between two of the run's steps, and the operator told. A request of it
// that a run keeps waiting is no silence.
TEST_F(LinkOrder, TheKeyedRadioIsReleasedWhenItsProgramGoesOrFallsSilentNeverForASlowRequest)
{
    {
        SCOPED_TRACE("connection closed");
        QLocalSocket keyer;
        ASSERT_TRUE(Connect(keyer));
        Write(keyer, CRemoteCommand::REMOTE_PTT_ON, 0);
        ASSERT_EQ(Answer(keyer), std::optional<uint32_t>(kFrequency));
        qsizetype gone = -1, off = -1;
        RunSlow([&] { kRuns[0].run(Link(), app->GetMemoryList()); }, [&](int waits) {
            if (waits == 3) {
                gone = sim->frames().size();
                keyer.abort();
            }
            off = gone < 0 ? -1 : IndexOf(kPttOff, gone);
            return off >= 0 && sim->frames().size() > off + 3;
        });
        ASSERT_GE(off, 0) << Journal(gone - 2).toStdString();
        EXPECT_LE(off - gone, 1) << Journal(gone - 2).toStdString();
        EXPECT_EQ(notices, QStringList({CRemoteCommand::ClientGoneText(true)}));
        notices.clear();
    }
    {
        SCOPED_TRACE("a slow request, then silence");
        // Keyed, and it polls.
        Key();
        Write(client, CRemoteCommand::REMOTE_GET_STATUS, 0);
        ASSERT_NE(Answer(client).value_or(0), 0u);
        qsizetype silent = -1, off = -1, written = -1;
        bool late = false;
        RunSlow([&] { kRuns[0].run(Link(), app->GetMemoryList()); }, [&](int waits) {
            if (waits == 2) {
                Write(client, CRemoteCommand::REMOTE_TUNE_UP, 200);
                written = sim->frames().size();
            }
            if (!late && written >= 0 && sim->frames().size() >= written + 2) {
                // Held by the run, while much more than the lease goes by.
                sleeper.m_nowMs += 3 * CRemoteCommand::kSilentClientMs;
                late = true;
            } else if (late && silent < 0) {
                EXPECT_TRUE(remote->IsKeyedForRemote()) << "released for one slow request";
            }
            // Answered busy at last: from then on it says nothing.
            if (silent < 0 && Arrived(client)) {
                EXPECT_EQ(Answer(client, 0), std::optional<uint32_t>(panel.frequency));
                EXPECT_TRUE(remote->IsKeyedForRemote()) << "released for one slow request";
                sleeper.m_nowMs += CRemoteCommand::kSilentClientMs;
                silent = sim->frames().size();
            }
            off = silent < 0 ? -1 : IndexOf(kPttOff, silent);
            return (off >= 0 && sim->frames().size() > off + 3) || waits > 200;
        });
        ASSERT_GE(silent, 0) << "the tune was never answered";
        ASSERT_GE(off, 0) << Journal(silent - 2).toStdString();
        EXPECT_LE(off - silent, 1) << Journal(silent - 2).toStdString();
        EXPECT_FALSE(remote->IsKeyedForRemote());
        EXPECT_EQ(notices, QStringList({CRemoteCommand::BusyText(CRemoteCommand::REMOTE_TUNE_UP),
                                        CRemoteCommand::ClientSilentText(true)}));
    }
}

// The front panel while a run holds its polls back: what the radio says of
// its transmitter to any exchange (the answer to a PTT command, the status
// read that confirms a release) shows at once, not when the run ends.
TEST_F(LinkOrder, ThePanelShowsTheTransmitterAsTheRadioReportsItDuringARun)
{
    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    CRadioPanel radio(Link(), settings, &host);
    const auto shows = [&](bool transmitting) {
        const CDisplayInputs& display = radio.Model().Display();
        return bool(radio.GetStatusRecord().m_bTransmitting) == transmitting && display.bReceiving == !transmitting &&
               display.strLabel == (transmitting ? settings.m_strTxString : settings.m_strRxString) &&
               (transmitting || (radio.Model().Meter(0) == 0 && radio.Model().Meter(2) == 0));
    };
    const auto memoryRead = [&] { kRuns[0].run(Link(), app->GetMemoryList()); };
    // The run goes on for this many frames after the panel was seen to
    // change, and is given up on (the radio quick) after as many waits.
    constexpr int kGoesOn = 3;
    constexpr int kMostWaits = 200;

    struct Change {
        const char* name;
        bool keyed;                                  // the panel shows this first
        std::function<void()> during;                // asked for at the run's third wait
        QByteArray frame;                            // ... and goes to the radio as this
        bool answered;                               // the other program is answered
    };
    const Change changes[] = {
        {"the other program's PTT-off", true,
         [&] { Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0); }, kPttOff, true},
        {"this program's own key between two steps", false,
         [&] { Link().QueueUrgent([&] { Link().SetPtt(true); }); }, kPttOn, false},
        {"this program's own release between two steps", true,
         [&] { Link().QueueUrgent([&] { Link().ReturnToReceive(); }); }, kPttOff, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.keyed && !remote->IsKeyedForRemote() && !Link().IsKnownTransmitting())
            Key();
        radio.PollRadio(false);
        ASSERT_TRUE(shows(c.keyed)) << "not read as it stands before the run";
        qsizetype asked = -1;   // frames the radio had when the change was asked for
        qsizetype sent = -1;    // the change's frame
        qsizetype shown = -1;   // frames the radio had once the panel showed the change
        RunSlow(memoryRead, [&](int waits) {
            if (waits == 3) {
                asked = sim->frames().size();
                c.during();
            }
            if (asked < 0)
                return false;
            if (sent < 0)
                sent = IndexOf(c.frame, asked);
            if (shown < 0 && shows(!c.keyed))
                shown = sim->frames().size();
            return (shown >= 0 && sim->frames().size() > shown + kGoesOn) || waits > kMostWaits;
        });
        ASSERT_GE(sent, 0) << "never sent\n" << Journal(asked - 2).toStdString();
        // Shown with the frame's answer, or the status read made for it.
        ASSERT_GE(shown, 0) << "not shown while the run went on\n" << Journal(asked - 2).toStdString();
        EXPECT_LE(shown - sent, 2) << Journal(asked - 2).toStdString();
        EXPECT_GT(sim->frames().size(), shown + kGoesOn) << "the run ended first";
        EXPECT_TRUE(shows(!c.keyed));
        if (c.answered)
            EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
    }
}

// The panel's own poll, the radio slow and keyed for the other program: a
// PTT-off let in between two of its reads shows receive at once, and the
// poll asks no transmit meter of the radio back in receive (it does not
// answer that then: each time-out held the line, and the panel showed the
// transmitter until the poll after).
TEST_F(LinkOrder, APttOffBetweenTwoReadsOfThePanelsPollShowsReceiveAtOnce)
{
    const QByteArray readTxMeter = QByteArray::fromHex("00000000BD");
    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    CRadioPanel radio(Link(), settings, &host);
    const auto receiving = [&] {
        const CDisplayInputs& display = radio.Model().Display();
        return !radio.GetStatusRecord().m_bTransmitting && display.bReceiving &&
               display.strLabel == settings.m_strRxString && radio.Model().Meter(0) == 0 &&
               radio.Model().Meter(2) == 0;
    };
    Key();
    radio.PollRadio(false);
    ASSERT_TRUE(radio.GetStatusRecord().m_bTransmitting) << "not read keyed before the poll";
    ASSERT_FALSE(receiving());
    qsizetype asked = -1;  // frames the radio had when the PTT-off was written
    qsizetype sent = -1;   // the PTT-off
    qsizetype shown = -1;  // frames the radio had once the panel showed receive
    RunSlow([&] { radio.PollRadio(false); }, [&](int waits) {
        if (waits == 3) {
            asked = sim->frames().size();
            Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
        }
        if (asked < 0)
            return false;
        if (sent < 0)
            sent = IndexOf(kPttOff, asked);
        if (shown < 0 && receiving())
            shown = sim->frames().size();
        // The poll goes on, slow, to its end.
        return false;
    });
    ASSERT_GE(sent, 0) << "no PTT-off\n" << Journal(asked - 2).toStdString();
    ASSERT_GE(shown, 0) << "not shown while the poll went on\n" << Journal(asked - 2).toStdString();
    EXPECT_LE(shown - sent, 2) << Journal(asked - 2).toStdString();
    EXPECT_EQ(IndexOf(readTxMeter, sent), -1) << Journal(asked - 2).toStdString();
    EXPECT_TRUE(receiving());
    EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
}

// The panel's own poll, the radio slow and in receive: the other program's
// PTT-on is carried out between two of its reads, as a PTT-off is, and the
// panel shows the transmitter at once (the poll takes a slow radio longer
// than the other program waits for its key). Not so within a run of this
// program's, which it does not interrupt: there it waits for the run's end.
TEST_F(LinkOrder, APttOnBetweenTwoReadsOfThePanelsPollKeysAtOnce)
{
    struct Poll {
        const char* name;
        bool inRun;
        std::function<void(CRadioPanel&)> run;
    };
    const Poll polls[] = {
        {"the whole poll", false, [](CRadioPanel& radio) { radio.PollRadio(false); }},
        {"the timer's poll", false,
         [](CRadioPanel& radio) {
             radio.OnPollTimer();
             QElapsedTimer clock;
             clock.start();
             while (radio.IsPolling() && clock.elapsed() < 15000)
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
             radio.StopTimers();
         }},
        {"the whole poll within a run", true,
         [this](CRadioPanel& radio) {
             const CRadioWait wait(&Link(), nullptr, QStringLiteral("Repeater"), QStringLiteral("Reading"));
             radio.PollRadio(false);
         }},
    };
    for (const Poll& p : polls) {
        SCOPED_TRACE(p.name);
        CSettings settings;
        settings.SetDefaults();
        CRadioPanelHost host;
        CRadioPanel radio(Link(), settings, &host);
        const auto transmitting = [&] {
            return radio.GetStatusRecord().m_bTransmitting && !radio.Model().Display().bReceiving;
        };
        radio.PollRadio(false);
        ASSERT_FALSE(radio.GetStatusRecord().m_bTransmitting) << "not read in receive before the poll";
        qsizetype asked = -1;  // frames the radio had when the PTT-on was written
        qsizetype keyed = -1;  // the PTT-on
        qsizetype shown = -1;  // frames the radio had once the panel showed the transmitter
        RunSlow([&] { p.run(radio); }, [&](int waits) {
            if (waits == 3) {
                asked = sim->frames().size();
                Write(client, CRemoteCommand::REMOTE_PTT_ON, 0);
            }
            if (asked < 0)
                return false;
            if (keyed < 0)
                keyed = IndexOf(kPttOn, asked);
            if (shown < 0 && transmitting())
                shown = sim->frames().size();
            // The poll goes on, slow, to its end.
            return false;
        });
        // The timer's poll may be given up for the PTT-on let in between two
        // of its steps, with no wait after.
        if (shown < 0 && keyed >= 0 && transmitting())
            shown = sim->frames().size();
        const qsizetype end = sim->frames().size();
        ASSERT_GE(asked, 1);
        if (p.inRun) {
            EXPECT_EQ(keyed, -1) << "keyed within the run\n" << Journal(asked - 2).toStdString();
            EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
            EXPECT_GE(IndexOf(kPttOn, end), end);
        } else {
            ASSERT_GE(keyed, 0) << "not keyed while the poll went on\n" << Journal(asked - 2).toStdString();
            // The exchange on the wire (journalled or about to be), then the PTT-on.
            EXPECT_LE(keyed - asked, 1) << Journal(asked - 2).toStdString();
            ASSERT_GE(shown, 0) << "not shown while the poll went on\n" << Journal(asked - 2).toStdString();
            EXPECT_LE(shown - keyed, 2) << Journal(asked - 2).toStdString();
            EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
        }
        EXPECT_TRUE(remote->IsKeyedForRemote());
        EXPECT_TRUE(transmitting());
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
        // Back to receive for the next case.
        Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
        EXPECT_EQ(Answer(client), std::optional<uint32_t>(kFrequency));
        EXPECT_FALSE(remote->IsKeyedForRemote());
    }
}

// The line unplugged while the radio was keyed for the other program: its
// PTT-off never reached the radio, and the return to receive is owed. Once
// the line is back, the slow poll's status read that finds the radio still
// transmitting is followed at once by the PTT-off, not by the rest of the
// poll (with a slow radio, seconds on the air with nothing under way).
TEST_F(LinkOrder, AReleaseOwedGoesNextAfterTheStatusReadThatFindsTheRadioTransmitting)
{
    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    CRadioPanel radio(Link(), settings, &host);
    // What each whole poll read is told, as the main window tells it.
    CPanelFrameServices::Get().radioRead = [this](bool bTransmitting, bool bAnsweringAgain) {
        remote->RadioRead(bTransmitting, bAnsweringAgain);
    };
    const std::shared_ptr<void> services(nullptr, [](void*) { CPanelFrameServices::InstallDefaults(); });
    Key();
    radio.PollRadio(false);
    ASSERT_TRUE(radio.GetStatusRecord().m_bTransmitting) << "not read keyed before the line went";

    ASSERT_TRUE(sim->unplug()) << sim->errorText().toStdString();
    Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
    ASSERT_EQ(Answer(client, 15000), std::optional<uint32_t>(0u)) << "answered as released with the line out";
    ASSERT_TRUE(remote->IsReleaseOwed());
    ASSERT_TRUE(sim->plugBack()) << sim->errorText().toStdString();
    // Long enough since that try for another.
    sleeper.m_nowMs += CRemoteCommand::kOwedRetryMs;
    notices.clear();

    const qsizetype from = sim->exchanges().size();
    RunSlow([&] { radio.PollRadio(false); }, [](int) { return false; });

    const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
    qsizetype found = -1;  // the status read that found the radio transmitting
    for (qsizetype i = from; i < all.size() && found < 0; ++i)
        if (all[i].frame == QByteArray::fromHex("00000000F7") && all[i].reply.size() == 1 &&
            uint8_t(all[i].reply[0]) != 0xFF)
            found = i;
    ASSERT_GE(found, 0) << "the radio was never read transmitting\n" << Journal(from).toStdString();
    EXPECT_EQ(IndexOf(kPttOff, found), found + 1) << Journal(from).toStdString();
    EXPECT_FALSE(remote->IsReleaseOwed());
    EXPECT_FALSE(Link().IsKnownTransmitting());
    EXPECT_EQ(notices, QStringList({CRemoteCommand::FoundTransmittingText(true)}));
}

// A radio that leaves one reply in three unanswered, or answers it late,
// keyed for the other program or by the Transmit window: a PTT-off asked for
// while the panel's poll waits for such a reply does not wait out the read's
// time-out, but is the next frame the radio gets, over after over.
// The reply of the read cut short, should it still come, is never taken for
// the answer to a later read: the panel shows nothing the radio did not
// report, and reads it whole again once it is quick.
struct SlowReadCase {
    const char* name;
    const char* fault;
    bool own;  // the Transmit window's PTT-off (else the other program's)
};

void PrintTo(const SlowReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// How long the link waits for the reply to a read of the panel's poll
// before it counts as unanswered: 500 ms and 200 ms a byte.
int ReadTimeOutMs(const QByteArray& frame)
{
    const uint8_t op = uint8_t(frame.at(4));
    const int bytes = op == 0x03 ? 5 : (op == 0xBB || op == 0xBD) ? 2 : 1;
    return 500 + 200 * bytes;
}

class LinkOrderSlowRead : public LinkOrder, public ::testing::WithParamInterface<SlowReadCase> {
protected:
    QStringList Faults() const override { return {QString::fromLatin1(GetParam().fault)}; }
};

TEST_P(LinkOrderSlowRead, APttOffDoesNotWaitForAReplyTheRadioLeavesUnanswered)
{
    const SlowReadCase& c = GetParam();
    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    CRadioPanel radio(Link(), settings, &host);
    radio.PollRadio(false);
    const CRadioStatus truth = radio.GetStatusRecord();
    ASSERT_FALSE(truth.m_bFailed);
    ASSERT_TRUE(truth.m_bReceiving);
    QStringList wrong;
    const auto check = [&](const char* when) {
        const CRadioStatus& s = radio.GetStatusRecord();
        if (s.m_bFailed)
            return;
        if (s.FrequencyWord() != truth.FrequencyWord() || s.m_nMode != truth.m_nMode ||
            std::memcmp(s.m_eeprom, truth.m_eeprom, sizeof s.m_eeprom) != 0 ||
            std::memcmp(s.m_current, truth.m_current, sizeof s.m_current) != 0 ||
            std::memcmp(s.m_other, truth.m_other, sizeof s.m_other) != 0)
            wrong << QStringLiteral("%1: %2 Hz, mode %3").arg(QLatin1String(when)).arg(s.FrequencyHz()).arg(s.m_nMode);
    };
    for (int over = 0; over < 4; ++over) {
        SCOPED_TRACE(over);
        if (c.own)
            ASSERT_TRUE(Link().SetPtt(true));
        else
            Key();
        const qsizetype from = sim->exchanges().size();
        qsizetype held = -1;  // the read the radio leaves waiting when the PTT-off is asked for
        bool done = false;
        RunSlow([&] {
            for (int polls = 0; polls < 20 && !done; ++polls) {
                radio.PollRadio(false);
                check("keyed");
            }
        }, [&](int) {
            if (held < 0) {
                // Waiting for a reply the radio left unanswered, or holds back.
                const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
                if (all.size() <= from || !all.last().note.startsWith(QLatin1String("fault")))
                    return false;
                if (c.own)
                    Link().QueueUrgent([this] { Link().ReturnToReceive(); });
                else
                    Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
                held = all.size() - 1;
                return false;
            }
            done = IndexOf(kPttOff, from) >= 0;
            // Quick once it went: the rest of the poll does not drag on.
            return done;
        });
        ASSERT_GE(held, 0) << "no reply was left unanswered\n" << Journal(from).toStdString();
        const qsizetype off = IndexOf(kPttOff, from);
        ASSERT_GE(off, 0) << "no PTT-off\n" << Journal(from).toStdString();
        // Both times from the radio's own clock: what the test's process is
        // late to see does not count.
        const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
        const qint64 timedOutAt = all[held].elapsedMs + ReadTimeOutMs(all[held].frame);
        EXPECT_EQ(off - held - 1, 0) << "frames between the read and the PTT-off\n" << Journal(held).toStdString();
        EXPECT_LT(all[off].elapsedMs, timedOutAt)
            << "the PTT-off waited for the read's time-out (+" << timedOutAt << "ms)\n"
            << Journal(held).toStdString();
        if (!c.own)
            EXPECT_NE(Answer(client).value_or(0), 0u) << "answered as not back in receive";
        // A reply still to come (late) falls among the next polls' reads.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1600) {
            radio.PollRadio(false);
            check("after");
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    // Whole again, in receive.
    QElapsedTimer clock;
    clock.start();
    bool whole = false;
    while (!whole && clock.elapsed() < 8000) {
        radio.PollRadio(false);
        const CRadioStatus& s = radio.GetStatusRecord();
        whole = !s.m_bFailed && !s.m_bIncomplete && s.m_bReceiving;
    }
    EXPECT_TRUE(whole);
    check("quick again");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(remote->IsKeyedForRemote());
}

INSTANTIATE_TEST_SUITE_P(Faults, LinkOrderSlowRead,
                         ::testing::Values(SlowReadCase{"OtherProgramUnanswered", "no-answer:every=3", false},
                                           SlowReadCase{"OtherProgramLate", "late-answer:delay=1200,every=3", false},
                                           SlowReadCase{"TransmitWindowUnanswered", "no-answer:every=3", true}),
                         [](const ::testing::TestParamInfo<SlowReadCase>& info) { return std::string(info.param.name); });

// Reads 300-420 ms late, a PTT-off asked for as one begins: the read is cut
// short at 250 ms and the PTT-off goes next; the read's late reply then
// comes amid the release's own exchanges (its acknowledgement and the status
// read that confirms it). Told apart from theirs, it costs the release
// nothing: the radio, in receive, is confirmed so, the other program is
// answered with the frequency (not the 0 of a radio that may still be
// transmitting), and nobody is told otherwise; the run goes on after it.
// The reply's bytes come a character time apart, so the release's reads may
// take it a byte at a time; whether they do rests on when each process runs
// (CatLinkReleaseAmidLateReplyTest.cpp takes them so every time).
struct LateReplyCase {
    const char* name;
    int delayMs;
    bool own;  // the Transmit window's PTT-off (else the other program's)
};

void PrintTo(const LateReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkOrderLateReply : public LinkOrder, public ::testing::WithParamInterface<LateReplyCase> {
protected:
    QStringList Faults() const override
    {
        return {QStringLiteral("late-answer:op=BB,delay=%1").arg(GetParam().delayMs)};
    }
    // Its bytes a character time apart at 9600 Bd, as the radio sends them:
    // the first can be taken alone, the rest still on their way.
    testsupport::Simulator::Options Radio() const override
    {
        testsupport::Simulator::Options o = LinkOrder::Radio();
        o.baud = 9600;
        o.realtime = true;
        return o;
    }
};

TEST_P(LinkOrderLateReply, TheReplyOfTheReadCutShortDoesNotUnconfirmTheRelease)
{
    const LateReplyCase& c = GetParam();
    constexpr int kOvers = 4;
    int amid = 0;  // overs whose PTT-off went before the cut read's reply was due
    QStringList wrong;
    for (int over = 0; over < kOvers; ++over) {
        SCOPED_TRACE(over);
        if (c.own)
            ASSERT_TRUE(Link().SetPtt(true));
        else
            Key();
        notices.clear();
        const qsizetype from = sim->exchanges().size();
        qsizetype held = -1;
        std::optional<bool> confirmed;
        RunSlow([&] { kRuns[0].run(Link(), app->GetMemoryList()); }, [&](int) {
            const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
            if (held < 0) {
                // A read the radio holds back has just gone out.
                if (all.size() <= from || !all.last().note.startsWith(QLatin1String("fault")))
                    return false;
                if (c.own)
                    Link().QueueUrgent([this, &confirmed] { confirmed = Link().ReturnToReceive(); });
                else
                    Write(client, CRemoteCommand::REMOTE_PTT_OFF, 0);
                held = all.size() - 1;
                return false;
            }
            // Seen to go on after it.
            const qsizetype off = IndexOf(kPttOff, held);
            return off >= 0 && all.size() > off + 4;
        });
        ASSERT_GE(held, 0) << "no read was held back\n" << Journal(from).toStdString();
        const qsizetype off = IndexOf(kPttOff, held);
        ASSERT_GE(off, 0) << "no PTT-off\n" << Journal(held).toStdString();
        const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
        EXPECT_EQ(off, held + 1) << "frames between the read and the PTT-off\n" << Journal(held).toStdString();
        if (all[off].elapsedMs - all[held].elapsedMs < c.delayMs)
            ++amid;
        if (c.own) {
            if (confirmed != std::optional<bool>(true))
                wrong << QStringLiteral("over %1: not confirmed\n%2").arg(over).arg(Journal(held));
        } else if (Answer(client).value_or(0) == 0) {
            wrong << QStringLiteral("over %1: answered as not back in receive\n%2").arg(over).arg(Journal(held));
        }
        if (!notices.isEmpty())
            wrong << QStringLiteral("over %1: told %2").arg(over).arg(notices.join(QLatin1Char('|')));
        EXPECT_FALSE(remote->IsReleaseOwed());
        EXPECT_FALSE(Link().IsKnownTransmitting());
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    // Without this the case tells nothing: the PTT-off went out while the
    // cut read's reply was still to come.
    EXPECT_GE(amid, 1) << "every reply came before its read was cut short";
}

INSTANTIATE_TEST_SUITE_P(Delays, LinkOrderLateReply,
                         ::testing::Values(LateReplyCase{"OtherProgram300", 300, false},
                                           LateReplyCase{"OtherProgram420", 420, false},
                                           LateReplyCase{"TransmitWindow300", 300, true},
                                           LateReplyCase{"TransmitWindow420", 420, true}),
                         [](const ::testing::TestParamInfo<LateReplyCase>& info) {
                             return std::string(info.param.name);
                         });
