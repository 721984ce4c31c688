// The serial link itself: opening, line settings, short and missing replies.
#include "CatLinkTestSupport.h"

#include "platform/RecordingSerialPort.h"
#include "shared/Registry.h"
#include "support/TestEnvironment.h"
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <iterator>
#include <string>

using namespace cattest;

namespace {
struct FactoryGuard {
    ~FactoryGuard() { platform::setSerialPortFactory(nullptr); }
};
} // namespace

TEST(CatLink, OpenLogsEachStepAndSetsTheLine)
{
    RecordingLog log;
    CRadioApp::SetIoLogSink(&log);
    FactoryGuard guard;
    platform::RecordingSerialPort* port = nullptr;
    platform::setSerialPortFactory([&] {
        auto p = std::make_unique<platform::RecordingSerialPort>();
        port = p.get();
        return p;
    });
    CRegistry().WriteBool(QStringLiteral("Startup - DTR"), 1);
    CRegistry().WriteBool(QStringLiteral("Startup - RTS"), 0);
    {
        CCatLink link;
        QString error;
        ASSERT_TRUE(link.Open(QStringLiteral("COM1"), QStringLiteral("38400"), error));
        EXPECT_TRUE(link.IsOpen());
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->m_portName, QStringLiteral("COM1"));
        EXPECT_EQ(port->m_settings.baud, 38400);
        EXPECT_EQ(port->m_settings.parity, 'n');
        EXPECT_EQ(port->m_settings.dataBits, 8);
        EXPECT_EQ(port->m_settings.stopBits, 2);
        EXPECT_TRUE(port->m_settings.dtr);
        EXPECT_FALSE(port->m_settings.rts);
        EXPECT_EQ(port->m_timeouts.readInterval, 200);
        EXPECT_EQ(port->m_timeouts.readTotalMultiplier, 200);
        EXPECT_EQ(port->m_timeouts.readTotalConstant, 500);
        EXPECT_EQ(port->m_timeouts.writeTotalMultiplier, 100);
        EXPECT_EQ(port->m_timeouts.writeTotalConstant, 500);
    }
    CRadioApp::SetIoLogSink(nullptr);
    const QStringList texts = log.texts();
    ASSERT_EQ(texts.size(), 10) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Opened: COM1"));
    EXPECT_EQ(texts[1], QStringLiteral("Build DCB: 38400,n,8,2"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Set DCB: ")));
    EXPECT_EQ(texts[3], QStringLiteral("Set timeouts:"));
    EXPECT_EQ(texts[4], QStringLiteral("  Read interval timeout ...........: 200"));
    EXPECT_EQ(texts[8], QStringLiteral("  Write Total Timeout Constant ....: 500"));
    EXPECT_EQ(texts[9], QStringLiteral("Closed"));
}

TEST(CatLink, OpenFailures)
{
    RecordingLog log;
    CRadioApp::SetIoLogSink(&log);
    CCatLink link;
    QString error;
    EXPECT_FALSE(link.Open(QStringLiteral("/dev/no-such-port"), QStringLiteral("38400"), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error opening /dev/no-such-port - "))) << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("Error opening /dev/no-such-port - ").size());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(log.rows.isEmpty()) << "a failed open logs nothing";

    // A port another program holds.
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning());
    CCatLink holder;
    ASSERT_TRUE(holder.Open(sim.portPath(), QStringLiteral("38400"), error));
    log.rows.clear();
    EXPECT_FALSE(link.Open(sim.portPath(), QStringLiteral("38400"), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error opening %1 - ").arg(sim.portPath()))) << error.toStdString();
    EXPECT_FALSE(link.IsOpen());

    // A speed the line cannot take: the port is closed again.
    holder.Close();
    log.rows.clear();
    EXPECT_FALSE(link.Open(sim.portPath(), QStringLiteral("fast"), error));
    EXPECT_EQ(error, QStringLiteral("Error building device control block - The parameter is incorrect."));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Opened: %1").arg(sim.portPath()), QStringLiteral("Closed")}));
    CRadioApp::SetIoLogSink(nullptr);
}

class CatLinkReplies : public SimLink {};

TEST_F(CatLinkReplies, ShortReplyIsAFailureWithTheRealCount)
{
    testsupport::Simulator::Options o;
    o.faults << QStringLiteral("short-reply:op=03,keep=2,after=1,count=1");
    start(o);
    link->SetTraceAll(true);
    uint32_t frequency = 0;
    uint8_t mode = 0;
    ASSERT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_NE(frequency, 0u);
    log.rows.clear();

    // Two of five bytes: a failure, and the outputs are not the last read's.
    EXPECT_FALSE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_EQ(frequency, 0u);
    EXPECT_EQ(mode, 0);
    ASSERT_EQ(log.rows.size(), 2);
    EXPECT_EQ(log.rows[0].sent, hex("00 00 00 00 03"));
    EXPECT_EQ(log.rows[0].received.size(), 2) << "the trace shows the bytes that came, no more";
    EXPECT_EQ(log.rows[1].text, QStringLiteral("Read error: 2 / 5 bytes read (Read frequency and mode)"));

    // The link stays usable.
    EXPECT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_NE(frequency, 0u);
}

TEST_F(CatLinkReplies, NoReplyTracesNothingReceivedBeforeTheErrorLine)
{
    testsupport::Simulator::Options o;
    o.faults << QStringLiteral("no-answer:op=03,count=1");
    start(o);
    link->SetTraceAll(true);
    uint32_t frequency = 0;
    uint8_t mode = 0;
    EXPECT_FALSE(link->ReadFrequencyAndMode(frequency, mode));
    ASSERT_EQ(log.rows.size(), 2);
    EXPECT_EQ(log.rows[0].sent, hex("00 00 00 00 03"));
    EXPECT_TRUE(log.rows[0].received.isEmpty()) << "a reply that never came is not shown as zeros";
    EXPECT_EQ(log.rows[0].text, QStringLiteral("Read frequency and mode"));
    EXPECT_EQ(log.rows[1].text, QStringLiteral("Read error: 0 / 5 bytes read (Read frequency and mode)"));
    EXPECT_FALSE(log.rows[1].hasSent);
}

TEST_F(CatLinkReplies, LateAnswerDoesNotBecomeTheNextReply)
{
    testsupport::Simulator::Options o;
    o.faults << QStringLiteral("late-answer:op=E7,delay=1200,count=1");
    start(o);
    uint8_t rx = 0;
    EXPECT_FALSE(link->ReadRxStatus(rx));
    QThread::msleep(600);  // the late byte arrives now
    uint8_t tx = 0;
    EXPECT_TRUE(link->ReadTxStatus(tx));
    EXPECT_EQ(tx, 0xFF) << "the late receiver status was taken as this reply";
}

// Replies later than their time-out come after the next frame went out,
// during another read: each read fails, gives what the radio reports for
// that very read, or - a whole reply with nothing yet to tell it from the
// one owed - is put in doubt in the log once the bytes it left over come;
// once the radio is quick again and what it still owed has come, every read
// is right.
struct LateFault {
    const char* name;
    const char* fault;
    int rounds;  // of the poll's reads while the faults are armed
};

class CatLinkLateReplies : public SimLink, public ::testing::WithParamInterface<LateFault> {};

TEST_P(CatLinkLateReplies, AReadThatTookAnotherFramesReplyIsNeverLeftUnquestioned)
{
    struct Reading {
        uint32_t frequency = 0;
        uint8_t mode = 0, tx = 0, rx = 0, first = 0, second = 0;
    };
    // A poll's reads in turn: FALSE when it failed; what it read goes into r.
    const std::function<bool(CCatLink&, Reading&)> reads[] = {
        [](CCatLink& l, Reading& r) { return l.ReadFrequencyAndMode(r.frequency, r.mode); },
        [](CCatLink& l, Reading& r) { return l.ReadTxStatus(r.tx); },
        [](CCatLink& l, Reading& r) { return l.ReadRxStatus(r.rx); },
        [](CCatLink& l, Reading& r) { return l.ReadEepromAt(0x0057, r.first, r.second); },
        [](CCatLink& l, Reading& r) { return l.ReadEepromAt(0x007A, r.first, r.second); },
        [](CCatLink& l, Reading& r) { return l.ReadTxStatus(r.tx); },
    };
    const auto same = [](size_t i, const Reading& a, const Reading& b) {
        switch (i) {
        case 0: return a.frequency == b.frequency && a.mode == b.mode;
        case 1: case 5: return a.tx == b.tx;
        case 2: return a.rx == b.rx;
        default: return a.first == b.first && a.second == b.second;
        }
    };
    testsupport::Simulator::Options o;
    o.faults << QString::fromLatin1(GetParam().fault);
    o.faultsDisarmed = true;
    start(o);
    Reading truth[std::size(reads)];
    for (size_t i = 0; i < std::size(reads); ++i)
        ASSERT_TRUE(reads[i](*link, truth[i]));
    ASSERT_EQ(truth[1].tx, 0xFF);

    ASSERT_TRUE(sim->setFaultsArmed(true));
    // Where the log stood after each read that took another frame's reply.
    QList<qsizetype> wrong;
    QStringList wrongText;
    for (int round = 0; round < GetParam().rounds; ++round) {
        for (size_t i = 0; i < std::size(reads); ++i) {
            Reading r;
            if (reads[i](*link, r) && !same(i, r, truth[i])) {
                wrong << log.rows.size();
                wrongText << QStringLiteral("round %1, read %2").arg(round).arg(i);
            }
        }
    }
    // Quick again: once the replies still owed have come, a whole round of
    // reads is right.
    ASSERT_TRUE(sim->setFaultsArmed(false));
    QElapsedTimer clock;
    clock.start();
    bool whole = false;
    while (!whole && clock.elapsed() < 8000) {
        whole = true;
        for (size_t i = 0; i < std::size(reads); ++i) {
            Reading r;
            if (!reads[i](*link, r)) {
                whole = false;
                continue;
            }
            EXPECT_TRUE(same(i, r, truth[i])) << "read " << i << " after the faults";
        }
    }
    EXPECT_TRUE(whole) << "the radio is not read whole once it is quick again";
    // By now what the radio owed has come.
    const QString doubt = QStringLiteral("A late reply came: what was read since it was owed may be its bytes");
    for (qsizetype i = 0; i < wrong.size(); ++i) {
        bool doubted = false;
        for (qsizetype row = wrong[i]; row < log.rows.size() && !doubted; ++row)
            doubted = log.rows[row].text == doubt;
        EXPECT_TRUE(doubted) << wrongText[i].toStdString() << " took another frame's reply unquestioned";
    }
}

const LateFault kLateFaults[] = {
    {"EveryReply", "late-answer:delay=1500", 1},  // as in the sweep
    {"AFrequencyLaterThanItsTimeOut", "late-answer:op=03,delay=1800,count=1", 2},
    {"AReceiverStatus", "late-answer:op=E7,delay=1000,count=1", 2},
    {"TwoEepromReads", "late-answer:op=BB,delay=1200,count=2", 2},
    {"EveryOtherReply", "late-answer:every=2,delay=1000", 2},
    {"EveryThirdReplyTwoSecondsLate", "late-answer:every=3,delay=2000", 2},
};

INSTANTIATE_TEST_SUITE_P(Faults, CatLinkLateReplies, ::testing::ValuesIn(kLateFaults),
                         [](const ::testing::TestParamInfo<LateFault>& info) { return std::string(info.param.name); });

// What is given up for lost costs nothing more: a radio that does not hear
// a PTT-off is released by the PTT-off sent again, a silent radio's reads
// each take one frame, and a radio that answers again is read at once.
TEST_F(CatLinkReplies, RepliesThatNeverComeCostNoExtraExchange)
{
    {
        SCOPED_TRACE("a PTT-off not heard");
        testsupport::Simulator::Options o = testsupport::Simulator::Options::FaultsArmedLater(
            {QStringLiteral("no-answer:op=88,count=1")});
        start(o);
        ASSERT_TRUE(link->SetPtt(true));
        ASSERT_TRUE(sim->setFaultsArmed(true));
        const qsizetype at = sim->exchanges().size();
        EXPECT_TRUE(link->ReturnToReceive());
        EXPECT_EQ(sim->framesWithOpcode(0x88, at).size(), 2);
        EXPECT_EQ(sim->framesWithOpcode(0xF7, at).size(), 2);
        EXPECT_EQ(sim->exchanges().size() - at, 4);
        sim.reset();
        link.reset();
    }
    {
        SCOPED_TRACE("a silent radio, then answering again");
        start(testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer")}));
        uint32_t truth = 0, frequency = 0;
        uint8_t mode = 0;
        ASSERT_TRUE(link->ReadFrequencyAndMode(truth, mode));
        ASSERT_TRUE(sim->setFaultsArmed(true));
        const qsizetype at = sim->exchanges().size();
        // As the poll asks a radio that stopped answering.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(link->ReadFrequencyAndMode(frequency, mode));
        ASSERT_TRUE(sim->waitForFrames(int(at) + 3));
        EXPECT_EQ(sim->exchanges().size() - at, 3) << "asked more than once";

        ASSERT_TRUE(sim->setFaultsArmed(false));
        const qsizetype back = sim->exchanges().size();
        EXPECT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
        EXPECT_EQ(frequency, truth);
        EXPECT_TRUE(link->ReturnToReceive());
        EXPECT_EQ(sim->exchanges().size() - back, 3);
    }
}

TEST_F(CatLinkReplies, ClosedLinkFailsEveryExchange)
{
    start();
    link->Close();
    log.rows.clear();
    uint8_t tx = 0;
    EXPECT_FALSE(link->ReadTxStatus(tx));
    EXPECT_FALSE(link->SetSplit(true));
    ASSERT_EQ(log.rows.size(), 2);
    EXPECT_TRUE(log.rows[0].text.startsWith(QStringLiteral("Send error: ")));
}

TEST_F(CatLinkReplies, ARadioUnpluggedAndPluggedInAgainIsUsedAgainWithTheSystemsWordsInTheLog)
{
    testsupport::Simulator::Options o;
    o.linkPath = testsupport::rootFolder() + QStringLiteral("/ttyUSB-radio");
    start(o);
    uint32_t frequency = 0;
    uint8_t mode = 0;
    ASSERT_TRUE(link->ReadFrequencyAndMode(frequency, mode));

    // Unplugged: the exchange fails with the system's reason, whole; the
    // next ones say why the port cannot be opened again.
    sim->stop();
    log.rows.clear();
    EXPECT_FALSE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_FALSE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_EQ(log.texts(), QStringList({"Send error: Input/output error", "Send error: No such file or directory"}));
    EXPECT_TRUE(link->IsOpen()) << "the link keeps its port, to open it again";

    // Plugged in again under the same name: the next exchange gets through,
    // at the line settings the link was opened with.
    testsupport::Simulator again(o);
    ASSERT_TRUE(again.isRunning()) << again.errorText().toStdString();
    log.rows.clear();
    EXPECT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
    EXPECT_TRUE(log.rows.isEmpty());
    EXPECT_EQ(again.frames(), hexList({"00 00 00 00 03"}));
    EXPECT_FALSE(again.exchanges().first().reply.isEmpty()) << "answered: the line was set as before";
}
