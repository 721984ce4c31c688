// The transmitter and the radio's own scan, kept apart by the CAT link: a
// scan is not started on a keyed radio (asked afresh, for a radio keyed at
// its microphone tells no one), and a scanning radio is not keyed, whatever
// started the scan: this program, the radio's priority scan, or the radio
// itself as the last reading of the scan bits showed.
#include "corvane/core/CatLinkTestSupport.h"

using cattest::hex;
using cattest::hexList;

namespace {

const QByteArray kPttOn = hex("00 00 00 00 08");
const QByteArray kTxStatus = hex("00 00 00 00 F7");

bool HasOpcode(const QList<QByteArray>& frames, uint8_t opcode)
{
    for (const QByteArray& f : frames)
        if (f.size() == 5 && uint8_t(f[4]) == opcode)
            return true;
    return false;
}

// A write of the scan bits (EEPROM 0x79, opcode BC).
bool WritesScanBits(const QList<QByteArray>& frames)
{
    for (const QByteArray& f : frames)
        if (f.size() == 5 && uint8_t(f[0]) == 0x00 && uint8_t(f[1]) == 0x79 && uint8_t(f[4]) == 0xBC)
            return true;
    return false;
}

class ScanAndTransmitter : public cattest::SimLink {};

} // namespace

TEST_F(ScanAndTransmitter, AScanIsNotStartedOnARadioKeyedAtItsMicrophone)
{
    start();
    ASSERT_TRUE(sim->keyAtRadio(true));
    newFrames();
    {
        const CCatLink::ScanStart scanStart(*link);
        EXPECT_FALSE(scanStart.Allowed());
        // Nothing but the question went to the radio.
        EXPECT_EQ(newFrames(), QList<QByteArray>({kTxStatus}));
        // And a scan write that comes all the same is not sent.
        const int notTaken = link->GetUnconfirmedWrites();
        link->StartScanningUp();
        link->PriorityScanOn();
        EXPECT_EQ(newFramesUpToAnAnsweredRead(), QList<QByteArray>({kAnsweredRead}));
        EXPECT_EQ(link->GetUnconfirmedWrites(), notTaken + 2);
    }
    EXPECT_EQ(sim->eepromByte(0x79) & 0x78, 0);

    // Back in receive, the scan starts.
    ASSERT_TRUE(sim->keyAtRadio(false));
    newFrames();
    const CCatLink::ScanStart scanStart(*link);
    EXPECT_TRUE(scanStart.Allowed());
    link->StartScanningUp();
    EXPECT_TRUE(WritesScanBits(newFrames()));
    EXPECT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
}

TEST_F(ScanAndTransmitter, AScanIsNotStartedWhileThisProgramHasTheRadioKeyed)
{
    start();
    ASSERT_TRUE(link->SetPtt(true));
    newFrames();
    const CCatLink::ScanStart scanStart(*link);
    EXPECT_FALSE(scanStart.Allowed());
    EXPECT_EQ(newFrames(), QList<QByteArray>({kTxStatus}));
    EXPECT_TRUE(link->ReturnToReceive());
}

// However the radio came to scan; and once the scan is stopped it is keyed.
struct ScanningCase {
    const char* name;
    void (*scan)(CCatLink& link, testsupport::Simulator& sim);
};

class ScanningRadio : public ScanAndTransmitter, public ::testing::WithParamInterface<ScanningCase> {};

const ScanningCase kScanningCases[] = {
    {"StartedByThisProgram",
     [](CCatLink& link, testsupport::Simulator&) {
         const CCatLink::ScanStart scanStart(link);
         ASSERT_TRUE(scanStart.Allowed());
         link.StartScanningUp();
     }},
    {"StartedAtTheRadioAndReadByAPoll",
     [](CCatLink& link, testsupport::Simulator& sim) {
         ASSERT_TRUE(link.WriteEepromWord(0x0079, 0x40, sim.eepromByte(0x7A)));
         uint8_t first = 0, second = 0;
         ASSERT_TRUE(link.ReadEepromAt(0x0079, first, second));
     }},
    {"PriorityScan",
     [](CCatLink& link, testsupport::Simulator&) {
         const CCatLink::ScanStart scanStart(link);
         ASSERT_TRUE(scanStart.Allowed());
         link.PriorityScanOn();
     }},
};

INSTANTIATE_TEST_SUITE_P(ScanAndTransmitter, ScanningRadio, ::testing::ValuesIn(kScanningCases),
                         [](const ::testing::TestParamInfo<ScanningCase>& info) { return info.param.name; });

TEST_P(ScanningRadio, IsNotKeyedUntilTheScanStops)
{
    start();
    GetParam().scan(*link, *sim);
    ASSERT_NE(sim->eepromByte(0x79) & 0x78, 0);
    newFrames();
    bool already = true;
    EXPECT_FALSE(link->SetPtt(true, &already));
    EXPECT_FALSE(already);
    EXPECT_FALSE(HasOpcode(newFramesUpToAnAnsweredRead(), 0x08));
    EXPECT_FALSE(link->IsKnownTransmitting());

    // Stopped (and read back by the write), the radio is keyed.
    link->StopScanning();
    link->PriorityScanOff();
    newFrames();
    EXPECT_TRUE(link->SetPtt(true));
    EXPECT_EQ(newFrames(), QList<QByteArray>({kPttOn}));
    EXPECT_TRUE(link->ReturnToReceive());
}

TEST_F(ScanAndTransmitter, NoKeyWhileAScanIsBeingStarted)
{
    start();
    {
        const CCatLink::ScanStart scanStart(*link);
        ASSERT_TRUE(scanStart.Allowed());
        newFrames();
        // Between two steps of the start, before the scan bits are written.
        EXPECT_FALSE(link->SetPtt(true));
        EXPECT_FALSE(HasOpcode(newFramesUpToAnAnsweredRead(), 0x08));
    }
    // A start given up leaves the radio free.
    EXPECT_TRUE(link->SetPtt(true));
    EXPECT_TRUE(link->ReturnToReceive());
}
