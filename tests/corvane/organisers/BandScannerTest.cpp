#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/organisers/BandScanner.h"
#include "shared/Registry.h"

#include "ScanTestSupport.h"
#include "support/WaitWindow.h"

#include <QRegularExpression>
#include <QStatusBar>
#include <algorithm>
#include <memory>

using namespace scantest;

namespace {

class HostRecord final : public CBandScanHost {
public:
    void ShowProgress(const QString& strCaption) override { captions << strCaption; }
    void ShowScanState(bool bScanning) override { states << bScanning; }
    void AddReading(uint32_t nHz, uint8_t nLevel) override { readings << qMakePair(nHz, nLevel); }
    void ArmReadTimer(bool bArm) override { timer << bArm; }
    void ScanRefused() override { ++refused; }

    QStringList captions;
    QList<bool> states;
    QList<QPair<uint32_t, uint8_t>> readings;
    QList<bool> timer;
    int refused = 0;
};

class BandScannerTest : public SimFixture {
protected:
    void startRadio(int sMeter = 7, const QStringList& faults = {})
    {
        testsupport::Simulator::Options o;
        o.sMeter = sMeter;
        o.faults = faults;
        start(o);
        scanner = std::make_unique<CBandScanner>(*link, panel, host);
    }

    HostRecord host;
    std::unique_ptr<CBandScanner> scanner;
};

} // namespace

TEST_F(BandScannerTest, StartPreparesTheRadioFrameByFrame)
{
    startRadio();
    panel.frequency = 14200000;  // outside the range: the radio goes to its low edge
    const uint8_t vfo = byteAt(0x55), vfoNext = byteAt(0x56);
    const uint8_t power = byteAt(0x79), powerNext = byteAt(0x7A);

    scanner->BeginScan(7100000, 7000000, 2);

    QList<QByteArray> expected;
    expected << frame(0x00, 0x00, 0x00, 0x00, 0xF7);                   // transmitting?
    expected << maskedWrite(0x55, vfo, vfoNext, 0x08, 0x00);           // PMS off
    expected << frame(0x00, 0x70, 0x00, 0x00, 0x01);                   // 7.000.000
    expected << frame(0x02, 0x00, 0x00, 0x00, 0x07);                   // CW
    expected << maskedWrite(0x79, power, powerNext, 0x60, 0x40);       // scan up
    EXPECT_EQ(hexTexts(newFrames()), hexTexts(expected));
    EXPECT_EQ(host.captions, QStringList({"Setting PMS off...", "Setting start frequency...", "Setting mode...",
                                          "Starting scan..."}));
    EXPECT_EQ(byteAt(0x79) & 0x60, 0x40);
    EXPECT_EQ(byteAt(0x55) & 0x08, 0);
    EXPECT_EQ(scanner->GetLow(), 7000000u);
    EXPECT_EQ(scanner->GetHigh(), 7100000u);
    EXPECT_EQ(GetRegistry().GetDialogInt(354, 1126, 0), 7000000);
    EXPECT_EQ(GetRegistry().GetDialogInt(354, 1131, 0), 7100000);
    EXPECT_TRUE(scanner->IsPlotting());
    EXPECT_EQ(scanner->GetRadioScanning(), CBandScanner::kStarted);
    EXPECT_EQ(host.timer, QList<bool>({true}));

    // A new scanner takes the remembered range.
    CBandScanner again(*link, panel, host);
    EXPECT_EQ(again.GetLow(), 7000000u);
    EXPECT_EQ(again.GetHigh(), 7100000u);
}

TEST_F(BandScannerTest, MemoryModeAndARunningScanGoFirstAndWfmSendsNoMode)
{
    startRadio();
    panel.frequency = 7050000;  // inside: no tuning
    panel.memoryMode = true;
    panel.scanning = true;
    scanner->BeginScan(7000000, 7100000, 6);
    const QStringList frames = hexTexts(newFrames());
    EXPECT_EQ(host.captions, QStringList({"Switching memory off...", "Switching scanning off...", "Setting PMS off...",
                                          "Setting mode...", "Starting scan..."}));
    EXPECT_FALSE(frames.contains("00 70 50 00 01"));
    for (const QString& f : frames)
        EXPECT_FALSE(f.endsWith("07")) << f.toStdString();
    EXPECT_TRUE(panel.tuned.isEmpty());
    EXPECT_EQ(byteAt(0x55) & 0xE0, 0x80);  // VFO operation
}

TEST_F(BandScannerTest, ReadRoundsPlotAndKeepTheRadioCyclingThroughTheRange)
{
    startRadio(9);
    panel.frequency = 14070000;
    scanner->BeginScan(7000000, 7003000, 2);
    newFrames();

    // The radio scans up from the bottom edge, 1 kHz a read.
    scanner->OnReadTimer(true);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 00 00 00 03", "00 00 00 00 E7"}));
    ASSERT_EQ(host.readings.size(), 1);
    EXPECT_EQ(host.readings[0], qMakePair(7001000u, uint8_t(9)));
    scanner->OnReadTimer(true);
    scanner->OnReadTimer(true);
    // Exactly at the top edge: plotted.
    EXPECT_EQ(host.readings.last().first, 7003000u);
    EXPECT_EQ(host.readings.size(), 3);
    // Past it: back to the bottom edge, and the next sweep starts there.
    newFrames();
    scanner->OnReadTimer(true);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 00 00 00 03", "00 00 00 00 E7", "00 70 00 00 01"}));
    EXPECT_EQ(panel.tuned.last(), 7000000u);
    EXPECT_EQ(host.readings.size(), 3);
    scanner->OnReadTimer(true);
    EXPECT_EQ(host.readings.last().first, 7001000u);
    // Below the bottom edge: to the top.
    scanner->Plot(6999990, 3);
    EXPECT_EQ(panel.tuned.last(), 7003000u);
    EXPECT_EQ(host.readings.size(), 4);

    // Hidden: no reading, but the round goes on.
    newFrames();
    scanner->OnReadTimer(false);
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_TRUE(scanner->IsTimerArmed());
    // Stopped: the round ends and is not armed again.
    scanner->Stop();
    host.timer.clear();
    scanner->OnReadTimer(true);
    EXPECT_EQ(host.timer, QList<bool>({false}));
}

TEST_F(BandScannerTest, AFailedReadIsSkippedNotTakenForZeroHertz)
{
    startRadio(5, {QStringLiteral("no-answer:op=03,count=1")});
    panel.frequency = 7000000;
    scanner->BeginScan(7000000, 7100000, 2);
    link->SetFrequency(705000);
    panel.tuned.clear();
    newFrames();
    scanner->OnReadTimer(true);
    EXPECT_TRUE(panel.tuned.isEmpty());
    EXPECT_TRUE(host.readings.isEmpty());
    EXPECT_TRUE(scanner->IsTimerArmed());
    scanner->OnReadTimer(true);
    EXPECT_EQ(host.readings.size(), 1) << hexTexts(sim->frames()).join(QLatin1Char('|')).toStdString()
                                       << sim->journalLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BandScannerTest, ObservationsOfTheScanningFlag)
{
    startRadio();
    panel.frequency = 7000000;
    scanner->BeginScan(7000000, 7100000, 2);

    // The panel has not polled since the start: its flag is old news.
    scanner->OnStateTimer();
    scanner->OnScanning(7000000, 3, true);
    EXPECT_EQ(scanner->GetRadioScanning(), CBandScanner::kStarted);
    EXPECT_TRUE(host.states.isEmpty());
    EXPECT_TRUE(host.readings.isEmpty());

    // The next poll sees the radio scanning.
    panel.polls = 1;
    panel.scanning = true;
    scanner->OnStateTimer();
    EXPECT_EQ(scanner->GetRadioScanning(), 1);
    EXPECT_EQ(host.states, QList<bool>({true}));
    scanner->OnScanning(7020000, intptr_t(0x80000000u | 6u), true);
    EXPECT_EQ(host.readings.size(), 1);
    EXPECT_EQ(host.readings[0], qMakePair(7020000u, uint8_t(6)));
    scanner->OnScanning(7030000, intptr_t(0x80000000u | 6u), false);  // hidden: not plotted
    EXPECT_EQ(host.readings.size(), 1);

    // The radio stops by itself: the window stops too (scan bits, PMS off).
    newFrames();
    const uint8_t power = byteAt(0x79), powerNext = byteAt(0x7A);
    const uint8_t vfo = byteAt(0x55), vfoNext = byteAt(0x56);
    scanner->OnScanning(7040000, 4, true);
    EXPECT_EQ(host.states, QList<bool>({true, false}));
    EXPECT_FALSE(scanner->IsPlotting());
    QList<QByteArray> expected = maskedWrite(0x79, power, powerNext, 0x60, 0x00);
    expected << maskedWrite(0x55, vfo, vfoNext, 0x08, 0x00);
    EXPECT_EQ(hexTexts(newFrames()), hexTexts(expected));
    EXPECT_EQ(host.timer.last(), false);
    EXPECT_FALSE(scanner->IsTimerArmed());
}

// Started again after a Stop the radio took, before the panel has polled
// since: the panel's flag still shows the scan the Stop ended, and the radio
// is sent no second stop; the scan bits are written once, by the start. Once
// the panel has polled, a flag that shows the radio scanning is its own (a
// scan started on the radio), and the scan is switched off first.
TEST_F(BandScannerTest, AStartAfterATakenStopSendsNoSecondStop)
{
    const auto scanWrites = [](const QStringList& frames) {
        return frames.filter(QRegularExpression(QStringLiteral("^00 79 .. .. BC$"))).size();
    };
    startRadio();
    panel.frequency = 7050000;  // inside: no tuning
    scanner->BeginScan(7000000, 7100000, 2);
    panel.polls = 1;
    panel.scanning = true;
    scanner->OnStateTimer();
    ASSERT_EQ(scanner->GetRadioScanning(), 1);
    scanner->Stop();
    ASSERT_EQ(byteAt(0x79) & 0x60, 0);
    ASSERT_TRUE(panel.scanning) << "the panel's last poll was made before the stop";
    newFrames();

    host.captions.clear();
    scanner->BeginScan(7000000, 7100000, 2);
    const QStringList again = hexTexts(newFrames());
    EXPECT_EQ(scanWrites(again), 1) << again.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(host.captions.contains(QStringLiteral("Switching scanning off...")));
    EXPECT_EQ(byteAt(0x79) & 0x60, 0x40);

    // A poll since the stop that reads the radio scanning: switched off first.
    scanner->Stop();
    panel.polls = 2;
    newFrames();
    host.captions.clear();
    scanner->BeginScan(7000000, 7100000, 2);
    const QStringList third = hexTexts(newFrames());
    EXPECT_EQ(scanWrites(third), 2) << third.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(host.captions.contains(QStringLiteral("Switching scanning off...")));
}

TEST_F(BandScannerTest, APollMadeBeforeTheStartSendsTheRadioNowhere)
{
    startRadio();
    // The radio still scans an earlier range, above the new one, as the
    // panel's last poll saw it; its message comes after the start.
    panel.frequency = 14055000;
    scanner->BeginScan(14020000, 14050000, 2);
    const QStringList started = hexTexts(newFrames());
    EXPECT_EQ(started.count(QStringLiteral("01 40 20 00 01")), 1) << started.join(" | ").toStdString();
    scanner->OnScanning(14055000, intptr_t(0x80000000u | 6u), true);
    scanner->OnScanning(14012000, intptr_t(0x80000000u | 6u), true);
    EXPECT_EQ(hexTexts(newFrames()), QStringList()) << "the start frequency went out again";
    EXPECT_TRUE(host.readings.isEmpty());
    EXPECT_EQ(scanner->GetRadioScanning(), CBandScanner::kStarted);

    // A poll made since: its frequency counts.
    panel.polls = 1;
    scanner->OnScanning(14021000, intptr_t(0x80000000u | 6u), true);
    EXPECT_EQ(host.readings.size(), 1);
    scanner->OnScanning(14051000, intptr_t(0x80000000u | 6u), true);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"01 40 20 00 01"}));
}

TEST_F(BandScannerTest, PauseStopsOnlyAScanAndResumeWritesItsBits)
{
    startRadio();
    scanner->OnPause();
    EXPECT_TRUE(newFrames().isEmpty());
    scanner->SetRadioScanning(1);
    scanner->OnPause();
    EXPECT_EQ(byteAt(0x79) & 0x60, 0);
    newFrames();
    const uint8_t resume = byteAt(0x5D), next = byteAt(0x5E);
    scanner->SetResume(2);
    EXPECT_EQ(hexTexts(newFrames()), hexTexts(maskedWrite(0x5D, resume, next, 0x03, 0x02)));
    EXPECT_EQ(byteAt(0x5D) & 0x03, 2);
}

// While the front panel's poll reads the radio a read at a time, the scan
// window's read round waits: a read between two of the poll's would make the
// poll start over, and the panel would show no fresh reading for as long as
// the scan runs.
TEST_F(BandScannerTest, TheReadRoundWaitsWhileThePanelsPollIsUnderWay)
{
    startRadio();
    panel.frequency = 7010000;
    scanner->BeginScan(7000000, 7040000, 2);
    ASSERT_TRUE(scanner->IsPlotting());
    newFrames();
    host.timer.clear();
    panel.polling = true;
    scanner->OnReadTimer(true);
    EXPECT_TRUE(newFrames().isEmpty()) << "read while the panel's poll was under way";
    EXPECT_EQ(host.timer, QList<bool>({false, true})) << "the round comes again";
    panel.polling = false;
    scanner->OnReadTimer(true);
    EXPECT_EQ(hexTexts(newFrames()).mid(0, 2), QStringList({"00 00 00 00 03", "00 00 00 00 E7"}));
}

// The radio sent back into the range and it did not acknowledge: the frame
// may not have reached it, and goes once more at once (a line losing one
// frame in three would otherwise lose every retune, each read round being
// three frames).
TEST_F(BandScannerTest, ARetuneTheRadioDidNotAcknowledgeIsSentAgainAtOnce)
{
    startRadio(7, {QStringLiteral("no-answer:op=01,count=1")});
    panel.frequency = 7010000;
    scanner->BeginScan(7000000, 7040000, 2);
    newFrames();
    scanner->Plot(7040010, 3);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 70 00 00 01", "00 70 00 00 01"}));
    EXPECT_EQ(panel.tuned.mid(panel.tuned.size() - 2), QList<uint32_t>({7000000u, 7000000u}));
    scanner->Plot(6999990, 3);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 70 40 00 01"})) << "acknowledged: sent once";
}

TEST_F(BandScannerTest, ARadioThatTransmitsIsSentNothingOfTheStart)
{
    startRadio();
    panel.frequency = 14200000;  // outside the range: a start would retune it
    const uint8_t power = byteAt(0x79);
    ASSERT_TRUE(sim->keyAtRadio(true));
    scanner->BeginScan(7100000, 7000000, 2);
    // Only the question whether it transmits.
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 00 00 00 F7"}));
    EXPECT_EQ(host.refused, 1);
    EXPECT_TRUE(host.captions.isEmpty());
    EXPECT_TRUE(panel.tuned.isEmpty());
    EXPECT_FALSE(scanner->IsPlotting());
    EXPECT_TRUE(host.timer.isEmpty());
    EXPECT_EQ(byteAt(0x79), power);

    // Back in receive, the same start goes.
    ASSERT_TRUE(sim->keyAtRadio(false));
    scanner->BeginScan(7100000, 7000000, 2);
    EXPECT_EQ(host.refused, 1);
    EXPECT_TRUE(scanner->IsPlotting());
    EXPECT_EQ(byteAt(0x79) & 0x60, 0x40);
}

TEST_F(BandScannerTest, AKeyedRadioIsNotSentToAnEdge)
{
    startRadio();
    panel.frequency = 7010000;
    scanner->BeginScan(7000000, 7040000, 2);
    // Keyed at its microphone while the scan runs, as the panel's poll reads.
    ASSERT_TRUE(sim->keyAtRadio(true));
    uint8_t status = 0;
    ASSERT_TRUE(link->ReadTxStatus(status));
    newFrames();
    scanner->Plot(7040010, 3);
    scanner->Plot(6999990, 3);
    EXPECT_EQ(hexTexts(newFrames()), QStringList()) << "tuned while keyed";
    // In receive again: the next reading past the edge retunes it.
    ASSERT_TRUE(sim->keyAtRadio(false));
    ASSERT_TRUE(link->ReadTxStatus(status));
    newFrames();
    scanner->Plot(7040010, 3);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 70 00 00 01"}));
}

// Cancel on a slow radio at each step of the start: the operator is told
// whether the start went out, and which step before it the Cancel cut short
// (the start frequency, the mode), and a start that went out is stopped
// again. The start never sent needs no stop.
TEST_F(BandScannerTest, ACancelDuringTheStartIsToldWithWhatBecameOfTheScan)
{
    struct Case {
        const char* name;
        // The frame whose arrival at the radio the Cancel follows.
        uint16_t nAddress;
        uint8_t nOp;
        bool bStartSent;
        // Where the panel shows the radio: outside the range, it is sent to its low edge first.
        uint32_t nPanelHz;
        // What the Cancel cut short of the steps before the start.
        QString strCut;
    };
    const Case cases[] = {
        {"while the start frequency is set", 0x0000, 0x01, false, 14200000,
         CSettingWrites::CutSentText({CBandScanner::StartFrequencySetting()})},
        {"while the mode is set", 0x0000, 0x07, false, 7050000,
         CSettingWrites::CutSentText({CBandScanner::ModeSetting()})},
        {"while the scan bits are read", 0x0079, 0xBB, false, 7050000, {}},
        {"once the scan bits went out", 0x0079, 0xBC, true, 7050000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scanner.reset();
        link.reset();
        sim.reset();
        startRadio(7, {QStringLiteral("late-answer:delay=200")});
        // The program's windows go on while the link waits, as the application sets it up.
        link->SetWaitHook(&CRadioWait::WhileWaiting);
        auto frame = std::make_unique<CMainFrame>();
        frame->MakeMainFrame();
        panel.frequency = c.nPanelHz;
        newFrames();
        const qsizetype from = sim->frames().size();
        const auto count = [&](uint16_t nAddress, uint8_t nOp) {
            const QList<QByteArray> frames = sim->frames().mid(from);
            return std::count_if(frames.cbegin(), frames.cend(), [&](const QByteArray& f) {
                const bool eeprom = nOp == 0xBB || nOp == 0xBC;
                return f.size() == 5 && uint8_t(f[4]) == nOp &&
                       (!eeprom || (uint8_t(f[0]) << 8 | uint8_t(f[1])) == nAddress);
            });
        };
        testsupport::CancelOnceItWaits operatorHand([&] { return count(c.nAddress, c.nOp) > 0; });
        scanner->BeginScan(7000000, 7100000, 2);
        operatorHand.Stop();
        ASSERT_TRUE(operatorHand.Clicks() > 0) << "the frame never went to the radio";
        EXPECT_FALSE(scanner->IsPlotting());
        if (c.bStartSent) {
            EXPECT_EQ(count(0x0079, 0xBC), 2) << "the start went out, and no stop after it";
        } else {
            EXPECT_EQ(count(0x0079, 0xBC), 0) << "the scan bits were written";
        }
        EXPECT_EQ(sim->eepromByte(0x79) & 0x60, 0) << "the radio is left scanning";
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  CBandScanner::CancelledText(c.bStartSent, c.strCut).toStdString());
    }
}
