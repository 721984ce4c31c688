// The exact frames of the CAT commands, against the FT-817 simulator.
#include "CatLinkTestSupport.h"

#include "corvane/core/ReceiverCoverage.h"

#include <functional>

using namespace cattest;

namespace {
struct FrameCase {
    const char* name;
    std::function<void(CCatLink&)> action;
    QList<QByteArray> frames;
};
} // namespace

class CatCommands : public SimLink {};

TEST_F(CatCommands, SetCommandFrames)
{
    start();
    // Frequencies passed to SetFrequency are in 10 Hz steps and go out as packed BCD digits:
    // 1407000 x 10 Hz = 14.070 MHz gives 01 40 70 00. SetFrequencyHz drops the units digit, so
    // 7012349 Hz becomes 00 70 12 34. The clarifier offset is also in 10 Hz steps, with a sign
    // byte first: -145 gives FF 00 01 45 and +999 gives 00 00 09 99. Repeater offsets are in Hz
    // and lose the last digit, so 7600005 becomes 00 76 00 00. An empty frame list means the call
    // is refused and nothing goes out.
    const QList<FrameCase> cases = {
        {"lock on", [](CCatLink& l) { l.SetLock(true); }, hexList({"00 00 00 00 00"})},
        {"lock off", [](CCatLink& l) { l.SetLock(false); }, hexList({"00 00 00 00 80"})},
        {"frequency 14.070 MHz", [](CCatLink& l) { EXPECT_TRUE(l.SetFrequency(1407000)); },
         hexList({"01 40 70 00 01"})},
        {"frequency 430.125.67", [](CCatLink& l) { l.SetFrequency(43012567); }, hexList({"43 01 25 67 01"})},
        {"frequency in Hz", [](CCatLink& l) { l.SetFrequencyHz(7012349); }, hexList({"00 70 12 34 01"})},
        {"clarifier on", [](CCatLink& l) { EXPECT_TRUE(l.SetClarifier(true)); }, hexList({"00 00 00 00 05"})},
        {"clarifier off", [](CCatLink& l) { l.SetClarifier(false); }, hexList({"00 00 00 00 85"})},
        {"clarifier -1.45 kHz", [](CCatLink& l) { EXPECT_TRUE(l.SetClarifierOffset(-145)); },
         hexList({"FF 00 01 45 F5"})},
        {"clarifier 0", [](CCatLink& l) { l.SetClarifierOffset(0); }, hexList({"00 00 00 00 F5"})},
        {"clarifier +9.99 kHz", [](CCatLink& l) { l.SetClarifierOffset(999); }, hexList({"00 00 09 99 F5"})},
        {"clarifier -0.07 kHz", [](CCatLink& l) { l.SetClarifierOffset(-7); }, hexList({"FF 00 00 07 F5"})},
        {"mode USB", [](CCatLink& l) { l.SetMode(0x01); }, hexList({"01 00 00 00 07"})},
        {"mode packet", [](CCatLink& l) { l.SetMode(0x0C); }, hexList({"0C 00 00 00 07"})},
        {"mode 0x06 refused", [](CCatLink& l) { l.SetMode(0x06); }, {}},
        {"mode 0x0B refused", [](CCatLink& l) { l.SetMode(0x0B); }, {}},
        {"PTT on", [](CCatLink& l) { l.SetPtt(true); }, hexList({"00 00 00 00 08"})},
        {"PTT off", [](CCatLink& l) { l.SetPtt(false); }, hexList({"00 00 00 00 88"})},
        {"simplex", [](CCatLink& l) { l.SetRepeaterShift(0); }, hexList({"89 00 00 00 09"})},
        {"shift minus", [](CCatLink& l) { l.SetRepeaterShift(1); }, hexList({"09 00 00 00 09"})},
        {"shift plus", [](CCatLink& l) { l.SetRepeaterShift(2); }, hexList({"49 00 00 00 09"})},
        {"shift 3 refused", [](CCatLink& l) { l.SetRepeaterShift(3); }, {}},
        {"offset 600 kHz", [](CCatLink& l) { EXPECT_TRUE(l.SetRepeaterOffset(600000)); }, hexList({"00 06 00 00 F9"})},
        {"offset 7.6 MHz", [](CCatLink& l) { l.SetRepeaterOffset(7600005); }, hexList({"00 76 00 00 F9"})},
        {"tone off", [](CCatLink& l) { l.SetToneMode(0); }, hexList({"8A 00 00 00 0A"})},
        {"tone encode", [](CCatLink& l) { l.SetToneMode(1); }, hexList({"4A 00 00 00 0A"})},
        {"tone squelch", [](CCatLink& l) { l.SetToneMode(2); }, hexList({"2A 00 00 00 0A"})},
        {"DCS", [](CCatLink& l) { l.SetToneMode(3); }, hexList({"0A 00 00 00 0A"})},
        {"tone 4 refused", [](CCatLink& l) { l.SetToneMode(4); }, {}},
        {"CTCSS 88.5 Hz", [](CCatLink& l) { EXPECT_TRUE(l.SetCtcssTone(0x08, 0x85)); }, hexList({"08 85 00 00 0B"})},
        {"DCS 023", [](CCatLink& l) { EXPECT_TRUE(l.SetDcsCode(0x00, 0x23)); }, hexList({"00 23 00 00 0C"})},
        {"toggle VFO", [](CCatLink& l) { l.ToggleVfo(); }, hexList({"00 00 00 00 81"})},
        {"split on", [](CCatLink& l) { EXPECT_TRUE(l.SetSplit(true)); }, hexList({"00 00 00 00 02"})},
        {"split off", [](CCatLink& l) { l.SetSplit(false); }, hexList({"00 00 00 00 82"})},
        {"other VFO", [](CCatLink& l) { l.SetOtherVfoFrequency(144800000); },
         hexList({"00 00 00 00 81", "14 48 00 00 01", "00 00 00 00 81"})},
        {"frequency in mode", [](CCatLink& l) { l.SetFrequencyInMode(145500000, 0x08); },
         hexList({"08 00 00 00 07", "14 55 00 00 01", "08 00 00 00 07"})},
        {"power on", [](CCatLink& l) { l.SetPower(true); }, hexList({"FF FF FF FF FF", "00 00 00 00 0F"})},
        {"power off", [](CCatLink& l) { l.SetPower(false); }, hexList({"00 00 00 00 8F"})},
    };
    for (const FrameCase& c : cases) {
        // The sleeper's total is cleared before each case, so the power-on check sees only the
        // pause taken by that one command.
        sleeper.m_totalMs = 0;
        c.action(*link);
        // The expected frames are compared with those sent since the previous case, so each case
        // is checked on its own output.
        EXPECT_EQ(newFrames(), c.frames) << c.name;
        if (QByteArray(c.name) == "power on") {
            // Only the power-on case is checked for a pause, which must total 100 ms.
            EXPECT_EQ(sleeper.m_totalMs, 100) << "pause before the power-on frame";
        }
    }
    // Nothing was refused, so nothing was logged.
    EXPECT_TRUE(log.rows.isEmpty()) << log.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CatCommands, ClarifierFlagSwitchesTheClarifierOffFirst)
{
    start();
    // With the clarifier flag set, every frequency set is preceded by the same clarifier-off frame
    // that SetClarifier(false) sends. Clearing the flag drops that frame.
    link->SetClarifierFlag(true);
    link->SetFrequency(1407000);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 85", "01 40 70 00 01"}));
    link->SetClarifierFlag(false);
    link->SetFrequency(1407000);
    EXPECT_EQ(newFrames(), hexList({"01 40 70 00 01"}));
}

TEST_F(CatCommands, OutOfRangeValuesAreRefusedWithALogLine)
{
    start();
    // The flag is on so that an accepted frequency would also have sent the clarifier-off frame.
    // The check on the answered read below therefore covers that frame too.
    link->SetClarifierFlag(true);
    // SetFrequency takes 10 Hz steps, so 100000000 is 1 GHz. Each of the seven refusals logs
    // exactly one row, in call order.
    EXPECT_FALSE(link->SetFrequency(100000000));        // 1 GHz
    EXPECT_FALSE(link->SetFrequencyHz(4000000000u));    // 4 GHz
    EXPECT_FALSE(link->SetOtherVfoFrequency(1200000000));
    EXPECT_FALSE(link->SetFrequencyInMode(1000000000, 0x01));
    EXPECT_FALSE(link->SetClarifierOffset(1000));
    EXPECT_FALSE(link->SetClarifierOffset(-1000));
    EXPECT_FALSE(link->SetRepeaterOffset(1000000000));
    ASSERT_EQ(log.rows.size(), 7);
    EXPECT_EQ(log.rows[0].text, QStringLiteral("Set frequency refused: 1000000000 Hz is 1 GHz or more"));
    // Row 4 comes from SetClarifierOffset(1000): 1000 x 10 Hz = 10000 Hz, which is past the
    // 999-step limit.
    EXPECT_EQ(log.rows[4].text, QStringLiteral("Set clarifier frequency refused: 10000 Hz is beyond 9.99 kHz"));
    EXPECT_EQ(log.rows[6].text, QStringLiteral("Set repeater shift refused: 1000000000 Hz is 1 GHz or more"));
    // Only the answered read itself goes out before its answer, so none of the seven refused
    // commands left a frame.
    EXPECT_EQ(newFramesUpToAnAnsweredRead(), QList<QByteArray>{kAnsweredRead}) << "refused values reached the radio";
    // The edges of what the radio receives are sent.
    link->SetClarifierFlag(false);
    // These are the inclusive edges. 47000000 x 10 Hz = 470 MHz, and 100000 Hz = 0.1 MHz goes out
    // as 10000 steps, 00 01 00 00.
    EXPECT_TRUE(link->SetFrequency(47000000));
    EXPECT_TRUE(link->SetFrequencyHz(100000));
    EXPECT_EQ(newFrames(), hexList({"47 00 00 00 01", "00 01 00 00 01"}));
}

// A frequency the radio cannot receive is acknowledged by the radio and
// ignored: the link sends none, by whichever command, and tells its
// listener. Nothing of the command goes out: no mode, no change of VFO.
TEST_F(CatCommands, FrequenciesOutsideTheReceiverAreRefusedBeforeAnythingIsSent)
{
    start();
    QList<uint32_t> told;
    // The refusal listener receives each refused frequency in Hz, rounded down to 10 Hz.
    link->SetRefusalListener([&](uint32_t hz) { told << hz; });
    // Each case lies just outside the coverage, mostly by 10 Hz. For example, 470000010 is 10 Hz
    // above 470 MHz and 99990 is 10 Hz below 0.1 MHz, while SetFrequency's 6000000 steps are 60
    // MHz, inside the 56-76 MHz gap. CheckFrequency applies the same rule and log row without
    // sending anything.
    const struct {
        const char* name;
        std::function<bool(CCatLink&)> send;
        uint32_t hz;
    } cases[] = {
        {"set frequency", [](CCatLink& l) { return l.SetFrequency(6000000); }, 60000000},
        {"in Hz", [](CCatLink& l) { return l.SetFrequencyHz(470000010); }, 470000010},
        {"in a mode", [](CCatLink& l) { return l.SetFrequencyInMode(99990, 0x01); }, 99990},
        {"other VFO", [](CCatLink& l) { return l.SetOtherVfoFrequency(154000010); }, 154000010},
        {"the gap's lower side", [](CCatLink& l) { return l.SetFrequencyHz(56000010); }, 56000010},
        {"the gap's upper side", [](CCatLink& l) { return l.SetFrequencyHz(75999990); }, 75999990},
        {"below 70 cm", [](CCatLink& l) { return l.CheckFrequency(419999990); }, 419999990},
    };
    for (const auto& c : cases) {
        // The notices and the log are cleared per case, so each case must produce exactly one
        // notice and one row of its own.
        told.clear();
        log.rows.clear();
        EXPECT_FALSE(c.send(*link)) << c.name;
        // All case values are already multiples of 10, so c.hz - c.hz % 10 equals c.hz here. The
        // expression only mirrors the rounding the link applies.
        EXPECT_EQ(told, QList<uint32_t>({c.hz - c.hz % 10})) << c.name;
        ASSERT_EQ(log.rows.size(), 1) << c.name;
        EXPECT_EQ(log.rows[0].text,
                  QStringLiteral("Set frequency refused: %1 Hz is outside what the FT-817 receives (0.1-56, 76-154 and "
                                 "420-470 MHz)")
                      .arg(c.hz - c.hz % 10))
            << c.name;
    }
    EXPECT_EQ(newFramesUpToAnAnsweredRead(), QList<QByteArray>{kAnsweredRead})
        << "refused frequencies reached the radio";
    uint32_t sent = 0;
    // No refused frequency is recorded as sent, so TakeSentFrequency has nothing to hand over.
    EXPECT_FALSE(link->TakeSentFrequency(sent)) << "nothing for the poll to look for";

    // Each edge of the coverage goes.
    told.clear();
    // The bounds are inclusive: each one passes, though 10 Hz beyond it was refused above.
    for (uint32_t hz : {56000000u, 76000000u, 154000000u, 420000000u})
        EXPECT_TRUE(link->CheckFrequency(hz)) << hz;
    EXPECT_TRUE(link->SetFrequencyInMode(76000000, 0x08));
    // SetFrequencyInMode sends the mode, then the frequency, then the mode again. Here 76000000 Hz
    // goes out as 07 60 00 00.
    EXPECT_EQ(newFrames(), hexList({"08 00 00 00 07", "07 60 00 00 01", "08 00 00 00 07"}));
    EXPECT_TRUE(told.isEmpty());
    // RefusedText writes the Hz value as MHz with dots between groups of three digits: 60000000
    // gives 60.000.000, and 50000 gives 0.050.000.
    EXPECT_EQ(CReceiverCoverage::RefusedText(60000000),
              "The FT-817 cannot receive 60.000.000 MHz: it receives 0.1-56, 76-154 and 420-470 MHz.");
    EXPECT_EQ(CReceiverCoverage::RefusedText(50000), "The FT-817 cannot receive 0.050.000 MHz: it receives 0.1-56, "
                                                      "76-154 and 420-470 MHz.");
}

TEST_F(CatCommands, ReadCommands)
{
    start();
    link->SetFrequency(1407000);
    link->SetMode(0x01);
    // The frames of the two set commands are taken and dropped, so the read frames can be compared
    // alone.
    newFrames();
    uint32_t frequency = 0;
    uint8_t mode = 0xEE;
    ASSERT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
    // ReadFrequencyAndMode stores the four reply bytes into the integer as they came, without
    // decoding the BCD, so the test compares its memory bytes.
    const QByteArray bytes(reinterpret_cast<const char*>(&frequency), 4);
    EXPECT_EQ(bytes, hex("01 40 70 00")) << "reply bytes in reply order";
    EXPECT_EQ(mode, 0x01);

    uint8_t rx = 0, tx = 0;
    EXPECT_TRUE(link->ReadRxStatus(rx));
    EXPECT_TRUE(link->ReadTxStatus(tx));
    EXPECT_EQ(tx, 0xFF) << "receiving";
    // These are the three reads in call order: frequency and mode, RX status, then TX status.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 03", "00 00 00 00 E7", "00 00 00 00 F7"}));

    // The radio meters only while transmitting; in receive the read times
    // out and both bytes are zero.
    uint8_t m1 = 0xAA, m2 = 0xAA;
    EXPECT_FALSE(link->ReadTxMeter(m1, m2));
    EXPECT_EQ(m1, 0);
    EXPECT_EQ(m2, 0);
    // The failed meter read is logged as one row giving how many of its two bytes arrived.
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0].text, QStringLiteral("Read error: 0 / 2 bytes read (Read TX meter)"));

    // With PTT on, the status no longer reads 0xFF and the meter answers with a non-zero first
    // byte.
    link->SetPtt(true);
    EXPECT_TRUE(link->ReadTxStatus(tx));
    EXPECT_NE(tx, 0xFF);
    EXPECT_TRUE(link->ReadTxMeter(m1, m2));
    EXPECT_NE(m1, 0);
    link->SetPtt(false);
    // The first BD frame is the meter read that went unanswered in receive; it was still sent.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 BD", "00 00 00 00 08", "00 00 00 00 F7", "00 00 00 00 BD",
                                    "00 00 00 00 88"}));
}

TEST_F(CatCommands, TraceShowsExchangesAndSentFrames)
{
    start();
    // With tracing on, every exchange writes a log row. A read row holds the sent frame and the
    // reply; a set command's row holds only the sent frame.
    link->SetTraceAll(true);
    uint8_t tx = 0;
    link->ReadTxStatus(tx);
    link->SetSplit(true);
    ASSERT_EQ(log.rows.size(), 2);
    EXPECT_EQ(log.rows[0].sent, hex("00 00 00 00 F7"));
    EXPECT_TRUE(log.rows[0].hasReceived);
    // In receive, the TX status reply is the single byte FF, as checked in ReadCommands.
    EXPECT_EQ(log.rows[0].received, hex("FF"));
    EXPECT_EQ(log.rows[0].text, QStringLiteral("Read TX status"));
    // A set command's trace shows the sent frame only.
    EXPECT_EQ(log.rows[1].sent, hex("00 00 00 00 02"));
    EXPECT_FALSE(log.rows[1].hasReceived);
    EXPECT_EQ(log.rows[1].text, QStringLiteral("Set split frequency operation"));
}

// PTT off until the radio reads back in receive: sent again while the radio
// leaves it unanswered or still reads transmitting, given up after its tries.
TEST_F(CatCommands, ReturnToReceiveResendsUntilTheRadioReadsReceive)
{
    // Each case gives a simulator fault, whether ReturnToReceive should report the radio back in
    // receive, and the frames it must send. Each try is a PTT-off frame (88) followed by a TX
    // status read (F7).
    const struct {
        const char* name;
        const char* fault;
        bool confirmed;
        QList<QByteArray> frames;
    } cases[] = {
        {"answered", nullptr, true, hexList({"00 00 00 00 88", "00 00 00 00 F7"})},
        {"the PTT-off reply lost once", "no-answer:op=88,count=1", true,
         hexList({"00 00 00 00 88", "00 00 00 00 F7", "00 00 00 00 88", "00 00 00 00 F7"})},
        {"the status reply lost once", "no-answer:op=F7,count=1", true,
         hexList({"00 00 00 00 88", "00 00 00 00 F7", "00 00 00 00 88", "00 00 00 00 F7"})},
        {"PTT off never heard", "no-answer:op=88", false,
         hexList({"00 00 00 00 88", "00 00 00 00 F7", "00 00 00 00 88", "00 00 00 00 F7", "00 00 00 00 88",
                  "00 00 00 00 F7"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Simulator::Options o;
        if (c.fault)
            o.faults << QString::fromLatin1(c.fault);
        // Each case starts the link with its own faults.
        start(o);
        ASSERT_TRUE(link->SetPtt(true));
        // The PTT-on frames are dropped and the log cleared, so only ReturnToReceive's frames and
        // rows are checked.
        newFrames();
        log.rows.clear();
        EXPECT_EQ(link->ReturnToReceive(), c.confirmed);
        EXPECT_EQ(newFrames(), c.frames);
        uint8_t status = 0;
        ASSERT_TRUE(link->ReadTxStatus(status));
        // A status of 0xFF means receive. It must match what ReturnToReceive reported, so a false
        // result leaves the simulator still transmitting.
        EXPECT_EQ(status == 0xFF, c.confirmed) << "the radio as it reads afterwards";
        // The warning row appears exactly when confirmation failed.
        EXPECT_EQ(log.texts().contains(QStringLiteral("PTT off not confirmed: the radio may still be transmitting")),
                  !c.confirmed);
    }
}

// A frequency set while another exchange waits for the radio (a timer run
// by the wait) is refused before anything goes out: the next poll must not
// report the radio's own frequency as a refusal of it.
TEST_F(CatCommands, AFrequencyRefusedWhileTheLinkIsBusyIsNotTakenAsSent)
{
    testsupport::Simulator::Options o;
    // The TX status reply is held back 300 ms once, so the link waits and runs its wait hook while
    // that exchange is open.
    o.faults << QStringLiteral("late-answer:op=F7,delay=300,count=1");
    start(o);
    newFrames();
    int tried = 0;
    bool sent = true;
    // Only the hook's first call tries to set a frequency, so exactly one attempt is made however
    // often the hook runs.
    link->SetWaitHook([&] {
        if (tried++ == 0)
            sent = link->SetFrequencyHz(7030000);
    });
    uint8_t status = 0;
    EXPECT_TRUE(link->ReadTxStatus(status));
    // The hook is removed before the checks, so no later wait calls into the test's locals.
    link->SetWaitHook(nullptr);
    ASSERT_GT(tried, 0) << "the wait hook ran";
    EXPECT_FALSE(sent);
    uint32_t tenHz = 0;
    // A refused set leaves no sent frequency for TakeSentFrequency, so a later poll cannot mistake
    // the radio's frequency for a rejection of 7030000 Hz.
    EXPECT_FALSE(link->TakeSentFrequency(tenHz));
    // Only the status read went out; the frequency frame never did.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 F7"}));
    EXPECT_TRUE(log.texts().contains(
        QStringLiteral("Not sent while another exchange waits for the radio (Set frequency 7030000 Hz)")))
        << log.texts().join(QLatin1Char('\n')).toStdString();
}
