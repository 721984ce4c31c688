// The front panel's poll cadence, failure paths and commands against the
// simulator: what goes on the line, and when.
#include "corvane/core/RadioWait.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "PanelTestSupport.h"
#include "shared/Registry.h"
#include "support/JournalText.h"
#include "support/Lateness.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <optional>

using namespace paneltest;

namespace {
class Host : public CRadioPanelHost {
public:
    void RenderPanel(const CPanelUpdate& u) override
    {
        ++renders;
        lastUpdate = u;
        if (onRender)
            onRender();
    }
    void FrequencyNotTaken(uint32_t sent, uint32_t read) override { notTaken << qMakePair(sent, read); }
    void BlankPanel() override { ++blanks; }
    bool RunCommsErrorDialog() override { ++dialogs; return dialogAnswer; }
    void AddChartSample(uint8_t v) override { samples << v; }
    void AddChartGap() override { samples << kGap; }
    void RadioSilent() override { silence << true; }
    void RadioAnswers() override { silence << false; }
    uint32_t GetStepListValue() override { return stepList; }
    void TuningDialKey(int key) override { dialKeys << key; }
    void PushUndo(uint32_t hz, uint8_t mode) override { undo << hz; }
    void SpeakFrequency(bool withMode) override { spoken << (withMode ? "frequency+mode" : "frequency"); }
    void SpeakMode() override { spoken << "mode"; }
    void SpeakText(const QString& text) override { spoken << text; }
    void OutOfBandWarning(bool inBand) override { warnings << inBand; }
    void ReadingUnsure(bool unsure) override { unsureStates << unsure; }
    int renders = 0, blanks = 0, dialogs = 0;
    bool dialogAnswer = true;
    uint32_t stepList = 0;
    CPanelUpdate lastUpdate;
    // The chart's points, a gap as kGap.
    static constexpr int kGap = -1;
    QList<int> samples;
    // Told that the radio stopped answering (true) and answers again (false).
    QList<bool> silence;
    QList<int> dialKeys;
    QList<uint32_t> undo;
    QStringList spoken;
    QList<bool> warnings;
    std::function<void()> onRender;
    QList<QPair<uint32_t, uint32_t>> notTaken;
    // Told that what the panel shows was not read lately (true), and fresh again.
    QList<bool> unsureStates;
};

// Frames other than EEPROM reads.
QStringList withoutReads(const QList<QByteArray>& frames)
{
    QStringList out;
    for (const QString& f : hexTexts(frames))
        if (!f.endsWith(" BB"))
            out << f;
    return out;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class RadioPanelTest : public SimFixture {
protected:
    void open(const testsupport::Simulator::Options& o = {}, bool fakeSleeper = true)
    {
        start(o, fakeSleeper);
        settings.SetDefaults();
        panel = std::make_unique<CRadioPanel>(*link, settings, &host);
        memory = std::make_unique<SimMemoryList>(sim.get());
        panel->SetMemoryList(memory.get());
    }
    void TearDown() override
    {
        panel.reset();
        SimFixture::TearDown();
    }
    // Frames with one opcode, in order, and the simulator's times for them.
    QList<qint64> timesOf(uint8_t opcode) const
    {
        QList<qint64> t;
        for (const auto& e : sim->exchanges())
            if (e.frame.size() == 5 && uint8_t(e.frame[4]) == opcode)
                t << e.elapsedMs;
        return t;
    }
    // The timer's poll, its reads run one at a time by the event loop, to its end.
    void pollOnTimer()
    {
        panel->OnPollTimer();
        QElapsedTimer clock;
        clock.start();
        while (panel->IsPolling() && clock.elapsed() < testsupport::longestWaitMs())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(panel->IsPolling());
    }
    CSettings settings;
    Host host;
    std::unique_ptr<CRadioPanel> panel;
    std::unique_ptr<SimMemoryList> memory;
};
} // namespace

TEST_F(RadioPanelTest, PollsEvery200msAndEvery2000msOnceTheRadioStopsAnswering)
{
    testsupport::Simulator::Options o;
    o.faults << "no-answer:op=03,after=4";
    open(o, false);
    panel->StartTimers();
    EXPECT_EQ(panel->PollInterval(), 200);
    // Four good polls, then frequency reads that time out, and 2 s of quiet
    // after each failed poll.
    const testsupport::Lateness late;
    QElapsedTimer clock;
    clock.start();
    while (timesOf(0x03).size() < 8 && clock.elapsed() < testsupport::longestWaitMs())
        runFor(50);
    panel->StopTimers();
    const QList<qint64> t = timesOf(0x03);
    ASSERT_GE(t.size(), 8);
    // Each time the simulator notes, the test's process (which runs the
    // panel) and the simulator's take part in.
    const qint64 slack = late.SlackMs(2);
    // One interval may be stretched by a moment the sampler missed on a busy
    // machine.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(t[i] - t[i - 1], 185) << i;
        EXPECT_LT(t[i] - t[i - 1], 700 + slack) << i << ", " << late.Describe().toStdString();
    }
    // From the last exchange of one good poll to the next poll's frequency
    // read runs the 200 ms the panel waits: the time of the polls' own
    // exchanges, each a turn of both processes, stays out of it, however
    // much a busy machine stretches them (three intervals once took 1.5 s).
    const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
    int quiet = 0;
    for (qsizetype i = 1; i < all.size() && quiet < 3; ++i)
        if (all[i].frame.size() == 5 && uint8_t(all[i].frame[4]) == 0x03 && all[i].elapsedMs > t[0]) {
            ++quiet;
            EXPECT_LT(all[i].elapsedMs - all[i - 1].elapsedMs, 320 + late.SlackMs(3))
                << "before poll " << quiet + 1 << ", " << late.Describe().toStdString();
        }
    EXPECT_EQ(quiet, 3);
    // Poll 5's read times out (the link waits 1.5 s for five bytes) and is
    // asked again at once; the next poll comes 2 s after that one timed out.
    EXPECT_GE(t[5] - t[4], 1400);
    EXPECT_LT(t[5] - t[4], 1900 + slack);
    EXPECT_GE(t[6] - t[5], 3200);
    EXPECT_LT(t[6] - t[5], 3900 + slack);
    // A radio that has stopped answering is not asked twice.
    EXPECT_GE(t[7] - t[6], 3200);
    EXPECT_LT(t[7] - t[6], 3900 + slack);
    EXPECT_EQ(host.renders, 4);
    EXPECT_GE(host.blanks, 2);
    EXPECT_EQ(host.silence, QList<bool>({true})) << "told once that the radio does not answer";
    EXPECT_EQ(host.dialogs, 0);
    EXPECT_EQ(panel->Model().Display().nFrequency, 0xFFFFFFFFu);
    EXPECT_TRUE(panel->LastPollFailed());
}

// Replies later than their time-out, armed on a radio read in receive, also
// after a few reads of a run given up on (as when a slow radio's Memory
// Manager save was cancelled): each comes after the next frame went out,
// yet the panel shows nothing the radio did not report for that reading,
// neither a transmitter on a receiving radio nor a frequency or setting of
// another read. Quick again, it reads the radio as before.
class RadioPanelLateReplies : public RadioPanelTest {
protected:
    void Check(const char* fault, int runReads, int polls)
    {
        testsupport::Simulator::Options o;
        o.faults << QString::fromLatin1(fault);
        o.faultsDisarmed = true;
        open(o);
        panel->PollRadio(false);
        ASSERT_EQ(host.renders, 1);
        const CRadioStatus truth = panel->GetStatusRecord();
        ASSERT_FALSE(truth.m_bFailed);
        ASSERT_TRUE(truth.m_bReceiving);
        const auto sameAsTruth = [&](const CRadioStatus& s) {
            return s.FrequencyWord() == truth.FrequencyWord() && s.m_nMode == truth.m_nMode &&
                   std::memcmp(s.m_eeprom, truth.m_eeprom, sizeof s.m_eeprom) == 0 &&
                   std::memcmp(s.m_current, truth.m_current, sizeof s.m_current) == 0 &&
                   std::memcmp(s.m_other, truth.m_other, sizeof s.m_other) == 0;
        };
        QStringList wrong;
        host.onRender = [&] {
            const CRadioStatus& s = panel->GetStatusRecord();
            if (s.m_bTransmitting || !panel->Model().Display().bReceiving)
                wrong << QStringLiteral("transmitting");
            if (!s.m_bFailed && !sameAsTruth(s))
                wrong << QStringLiteral("%1 Hz, mode %2").arg(s.FrequencyHz()).arg(s.m_nMode, 2, 16, QLatin1Char('0'));
        };
        ASSERT_TRUE(sim->setFaultsArmed(true));
        for (int i = 0; i < runReads; ++i) {
            uint8_t first = 0, second = 0;
            link->ReadEepromAt(uint16_t(0x0500 + 2 * i), first, second);
        }
        for (int i = 0; i < polls; ++i)
            panel->PollRadio(false);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();

        // Quick again: once what the radio still owed has come, a poll reads
        // it whole.
        ASSERT_TRUE(sim->setFaultsArmed(false));
        QElapsedTimer clock;
        clock.start();
        bool whole = false;
        while (!whole && clock.elapsed() < 8000) {
            const int renders = host.renders;
            panel->PollRadio(false);
            whole = host.renders == renders + 1 && !panel->GetStatusRecord().m_bFailed &&
                    !panel->GetStatusRecord().m_bIncomplete;
        }
        EXPECT_TRUE(whole) << "not read whole once quick again";
        EXPECT_TRUE(sameAsTruth(panel->GetStatusRecord()));
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(RadioPanelLateReplies, OneAndAHalfSecondsLateAfterARunGivenUp)
{
    Check("late-answer:delay=1500", 3, 3);
}

TEST_F(RadioPanelLateReplies, TwoSecondsLateEveryOtherReply)
{
    Check("late-answer:every=2,delay=2000", 2, 4);
}

TEST_F(RadioPanelLateReplies, EepromReadsALittleLaterThanTheirTimeOut)
{
    Check("late-answer:op=BB,delay=1000,count=3", 1, 2);
}

// Replies late in step with the timer's poll: each third one comes 1.5 s
// late, and every poll's status read is the late one (its second try falls
// behind it). The panel reads the radio whole again within a stated time,
// never showing what the radio did not report.
TEST_F(RadioPanelLateReplies, EveryThirdReplyLateInStepWithThePoll)
{
    testsupport::Simulator::Options o;
    o.faults << QStringLiteral("late-answer:delay=1500,every=3");
    o.faultsDisarmed = true;
    open(o, false);
    panel->PollRadio(false);
    ASSERT_EQ(host.renders, 1);
    const CRadioStatus truth = panel->GetStatusRecord();
    ASSERT_FALSE(truth.m_bFailed);
    // Whole within a stated count of polls: each poll that meets a late
    // reply waits for it, within its share, and the next reads on from there.
    constexpr int kWholeWithinPolls = 2;
    bool whole = false;
    QStringList wrong;
    host.onRender = [&] {
        const CRadioStatus& s = panel->GetStatusRecord();
        const bool same = s.FrequencyWord() == truth.FrequencyWord() && s.m_nMode == truth.m_nMode &&
                          std::memcmp(s.m_eeprom, truth.m_eeprom, sizeof s.m_eeprom) == 0 &&
                          std::memcmp(s.m_current, truth.m_current, sizeof s.m_current) == 0 &&
                          std::memcmp(s.m_other, truth.m_other, sizeof s.m_other) == 0 && s.m_bReceiving;
        if (!same)
            wrong << QStringLiteral("%1 Hz, mode %2").arg(s.FrequencyHz()).arg(s.m_nMode, 2, 16, QLatin1Char('0'));
        whole = whole || (same && !s.m_bFailed && !s.m_bIncomplete);
    };
    ASSERT_TRUE(sim->setFaultsArmed(true));
    // One frame ahead of the polls puts each poll's first status read on
    // the late reply: failed, a poll is three frames, and so stays in step.
    uint32_t frequency = 0;
    uint8_t mode = 0;
    ASSERT_TRUE(link->ReadFrequencyAndMode(frequency, mode));
    const qsizetype from = sim->exchanges().size();
    // Each poll, rendered or failed, begins with a frequency read (a second
    // one within a poll counts too, which only makes the check stricter).
    const auto pollsBegun = [&] {
        int n = 0;
        const auto journal = sim->exchanges();
        for (qsizetype i = from; i < journal.size(); ++i)
            n += journal[i].frame.size() == 5 && uint8_t(journal[i].frame[4]) == 0x03;
        return n;
    };
    panel->StartTimers();
    // Only a guard against a poll that never ends: the count is the check.
    QDeadlineTimer guard(45000);
    while (!whole && pollsBegun() <= kWholeWithinPolls && !guard.hasExpired())
        runFor(50);
    panel->StopTimers();
    EXPECT_TRUE(whole) << "not read whole in " << kWholeWithinPolls << " polls\n"
                       << testsupport::JournalText(sim->exchanges(), from).toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
}

TEST_F(RadioPanelTest, LostStatusRunsTheDialogWhenAskedTo)
{
    testsupport::Simulator::Options o;
    o.faults << "no-answer:op=F7,count=4";
    open(o);
    settings.m_bNotifyCommsLost = 1;
    host.dialogAnswer = false;
    pollOnTimer();
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_EQ(host.renders, 0);
    EXPECT_EQ(panel->PollInterval(), 2000);
    // The radio answered while the dialog was open: that poll read nothing
    // but the frequency, and the next poll shows the radio.
    host.dialogAnswer = true;
    pollOnTimer();
    EXPECT_EQ(host.dialogs, 2);
    EXPECT_EQ(host.renders, 0);
    EXPECT_EQ(panel->PollInterval(), 2000);
    settings.m_bNotifyCommsLost = 0;
    pollOnTimer();  // fault used up: a good poll
    EXPECT_EQ(host.renders, 1);
    EXPECT_EQ(panel->Model().GetFrequency(), 14070000u);
    EXPECT_EQ(panel->PollInterval(), 200);
    EXPECT_EQ(host.dialogs, 2);
}

// The radio answers a poll's frequency read and neither of its transmitter
// status reads (left unanswered, or answered after the link gave up): the
// poll reads nothing more. The panel keeps showing what the radio last
// reported (lock and FST off, the other VFO's frequency) instead of the
// zeros in their place, with or without the dialog, and others read that
// same record; the next whole poll is shown as usual.
struct StatusLostCase {
    const char* name;
    const char* fault;
    bool notify;
};

class RadioPanelStatusLost : public RadioPanelTest, public ::testing::WithParamInterface<StatusLostCase> {};

TEST_P(RadioPanelStatusLost, KeepsTheLastReading)
{
    testsupport::Simulator::Options o;
    o.faults << QString::fromLatin1(GetParam().fault);
    o.faultsDisarmed = true;
    open(o);
    settings.m_bNotifyCommsLost = GetParam().notify;
    host.dialogAnswer = true;
    pollOnTimer();
    ASSERT_EQ(host.renders, 1);
    const CRadioStatus truth = panel->GetStatusRecord();
    ASSERT_FALSE(truth.m_bFailed);
    ASSERT_FALSE(panel->Model().IsLocked());
    ASSERT_FALSE(panel->Model().IsFstOn());
    const uint32_t other = panel->Model().OtherVfoFrequencyField();
    ASSERT_NE(other, 0u);
    const auto shownAsRead = [&] {
        EXPECT_FALSE(panel->Model().IsLocked());
        EXPECT_FALSE(panel->Model().IsFstOn());
        EXPECT_EQ(panel->Model().OtherVfoFrequencyField(), other);
        EXPECT_EQ(panel->Model().GetFrequency(), truth.FrequencyHz());
        const CRadioStatus& s = panel->GetStatusRecord();
        EXPECT_EQ(std::memcmp(s.m_eeprom, truth.m_eeprom, sizeof s.m_eeprom), 0);
        EXPECT_EQ(std::memcmp(s.m_other, truth.m_other, sizeof s.m_other), 0);
        EXPECT_EQ(std::memcmp(s.m_current, truth.m_current, sizeof s.m_current), 0);
    };

    ASSERT_TRUE(sim->setFaultsArmed(true));
    pollOnTimer();
    EXPECT_EQ(host.renders, 1) << "a poll that read only the frequency was shown";
    EXPECT_EQ(host.blanks, 0);
    EXPECT_EQ(host.dialogs, GetParam().notify ? 1 : 0);
    EXPECT_TRUE(panel->LastPollFailed());
    EXPECT_EQ(panel->PollInterval(), 2000);
    shownAsRead();

    // Once what the radio still owed has come, a poll reads it whole.
    ASSERT_TRUE(sim->setFaultsArmed(false));
    QElapsedTimer clock;
    clock.start();
    while (host.renders == 1 && clock.elapsed() < 8000)
        pollOnTimer();
    EXPECT_EQ(host.renders, 2);
    EXPECT_FALSE(panel->LastPollFailed());
    shownAsRead();
}

const StatusLostCase kStatusLostCases[] = {
    {"Unanswered", "no-answer:op=F7,count=2", false},
    {"AnsweredLate", "late-answer:op=F7,delay=1500,count=2", false},
    {"UnansweredWithTheDialog", "no-answer:op=F7,count=2", true},
    {"AnsweredLateWithTheDialog", "late-answer:op=F7,delay=1500,count=2", true},
};

INSTANTIATE_TEST_SUITE_P(Faults, RadioPanelStatusLost, ::testing::ValuesIn(kStatusLostCases),
                         [](const ::testing::TestParamInfo<StatusLostCase>& info) { return std::string(info.param.name); });

TEST_F(RadioPanelTest, KeyingDuringAPollDropsItsRecord)
{
    testsupport::Simulator::Options o;
    // The closing status read sees the transmitter on.
    o.faults << "corrupt-reply:op=F7,after=1,count=1,xor=FF";
    open(o);
    pollOnTimer();
    EXPECT_EQ(host.renders, 0);
    EXPECT_EQ(host.blanks, 0);
    EXPECT_EQ(panel->PollInterval(), 200);
    EXPECT_FALSE(panel->LastPollFailed());
    pollOnTimer();
    EXPECT_EQ(host.renders, 1);
}

// A slow radio: the timer's poll goes a read at a time, the event loop
// running between two reads. Whatever reaches the radio meanwhile (the
// operator tunes, a window reads, a run takes the link) ends the poll under
// way unshown; the next poll reads the radio whole.
TEST_F(RadioPanelTest, ATimersPollInterruptedBetweenTwoReadsIsDroppedAndTheNextShowsTheRadioWhole)
{
    testsupport::Simulator::Options o;
    o.faults << "late-answer:delay=60";
    open(o, false);
    std::optional<CRadioWait> run;
    const struct {
        const char* what;
        // Sends what interrupts the poll, or holds the link; the frames it
        // sends of its own.
        std::function<QStringList()> interrupt;
        uint32_t shownAfter;
    } cases[] = {
        {"the operator tunes", [&] {
             panel->SetFrequency(14100000);
             return QStringList{"01 41 00 00 01"};
         }, 14100000},
        {"a window reads", [&] {
             uint8_t a = 0, b = 0;
             link->ReadEepromAt(0x0055, a, b);
             return QStringList{"00 55 00 00 BB"};
         }, 14100000},
        {"a run holds the link", [&] {
             run.emplace(link.get(), nullptr, QStringLiteral("Test"), QStringLiteral("Running"));
             return QStringList{};
         }, 14100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pollOnTimer();
        ASSERT_TRUE(panel->LastPollFailed() == false);
        newFrames();
        int seen = int(sim->frames().size());
        const int renders = host.renders;
        // Into the poll, past its frequency read and three EEPROM words.
        panel->OnPollTimer();
        QElapsedTimer clock;
        clock.start();
        while (sim->frames().size() - seen < 6 && clock.elapsed() < testsupport::longestWaitMs())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(panel->IsPolling());
        const QStringList before = hexTexts(newFrames());
        ASSERT_EQ(before.value(0).toStdString(), "00 00 00 00 03");
        const QStringList own = c.interrupt();
        EXPECT_EQ(hexTexts(newFrames()), own);
        // Nothing more of that poll goes out while a run has the link.
        if (run) {
            runFor(600);
            EXPECT_TRUE(newFrames().isEmpty());
            EXPECT_EQ(host.renders, renders);
            run.reset();
        }
        seen = int(sim->frames().size());
        QList<int> framesAtRender;
        QList<uint32_t> shown;
        host.onRender = [&] {
            framesAtRender << int(sim->frames().size()) - seen;
            shown << panel->Model().GetFrequency();
        };
        clock.restart();
        while (framesAtRender.isEmpty() && clock.elapsed() < testsupport::longestWaitMs())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        host.onRender = nullptr;
        ASSERT_EQ(framesAtRender.size(), 1);
        EXPECT_FALSE(panel->IsPolling());
        // The first render after is a poll begun after it, read whole.
        const QStringList after = hexTexts(newFrames());
        EXPECT_EQ(after.value(0).toStdString(), "00 00 00 00 03") << after.join(" | ").toStdString();
        EXPECT_EQ(framesAtRender[0], int(after.size()));
        EXPECT_EQ(after.count("00 00 00 00 03"), 1);
        EXPECT_EQ(shown, QList<uint32_t>({c.shownAfter}));
        EXPECT_TRUE(host.notTaken.isEmpty()) << host.notTaken.value(0).second;
    }
}

TEST_F(RadioPanelTest, ChartGetsTheAverageOfEachSamplePeriod)
{
    testsupport::Simulator::Options o;
    o.sMeter = 7;
    open(o);
    panel->PollRadio(false);
    panel->PollRadio(false);
    ASSERT_EQ(panel->ChartSamples(), QList<uint8_t>({7, 7}));
    panel->OnChartTimer();
    panel->OnChartTimer();  // nothing received since: a gap, not S0
    EXPECT_EQ(host.samples, QList<int>({7, Host::kGap}));
    EXPECT_TRUE(panel->ChartSamples().isEmpty());
    // A new sample rate takes effect after the tick that sees it.
    EXPECT_EQ(panel->ChartInterval(), 1000);
    GetSMeterChartSettings().m_nSampleRate = 5;
    panel->OnChartTimer();
    EXPECT_EQ(panel->ChartInterval(), 5000);
    // A damaged setting of 0 s does not run the timer flat out.
    GetSMeterChartSettings().m_nSampleRate = 0;
    panel->OnChartTimer();
    EXPECT_EQ(panel->ChartInterval(), 1000);
    GetSMeterChartSettings().m_nSampleRate = 1;
}

// The program held up by a long exchange with the radio (a save that waits
// on an unplugged line): no tick and no poll for minutes. That time is a gap
// on the chart, and the reading taken just before it is not drawn as if it
// were read at its end.
TEST_F(RadioPanelTest, TimeWithNoReadingIsAGapOnTheChart)
{
    testsupport::Simulator::Options o;
    o.sMeter = 7;
    open(o);
    panel->PollRadio(false);
    panel->OnChartTimer();
    sleeper.m_nowMs += 1000;
    panel->PollRadio(false);
    panel->OnChartTimer();
    panel->PollRadio(false);
    sleeper.m_nowMs += 270000;
    panel->OnChartTimer();
    sleeper.m_nowMs += 1000;
    panel->PollRadio(false);
    panel->OnChartTimer();
    EXPECT_EQ(host.samples, QList<int>({7, 7, Host::kGap, 7}));
}

TEST_F(RadioPanelTest, PanelCommandsPutTheirFramesOnTheLine)
{
    open();
    panel->PollRadio(false);
    newFrames();
    const struct {
        int id;
        QStringList frames;
    } rows[] = {
        {PanelId::Fm, {"08 00 00 00 07"}},
        {PanelId::Pkt, {"0C 00 00 00 07"}},
        // AGC Auto -> Fast: 0x57 written back with bits 0-1 = 1 (reads left out).
        {PanelId::Agc, {"00 57 C1 30 BC"}},
        // 5.0 W -> 0.5 W.
        {PanelId::Power, {"00 79 03 00 BC"}},
        {PanelId::AB, {"00 00 00 00 81"}},
        {PanelId::Clarifier, {"00 00 00 00 05"}},
        {PanelId::Split, {"00 00 00 00 02"}},
    };
    for (const auto& r : rows) {
        panel->OnCommand(r.id);
        EXPECT_EQ(withoutReads(newFrames()), r.frames) << r.id;
    }
    // Step buttons only choose the size; the plain click of a picture button does nothing.
    panel->OnCommand(PanelId::Step10kHz);
    panel->OnCommand(PanelId::StepUp);
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(panel->GetTuningSize(), 2);
    EXPECT_EQ(GetRegistry().GetInt("Tuning Size", -1), 2);
}

TEST_F(RadioPanelTest, StepFrequencyArithmetic)
{
    open();
    panel->PollRadio(false);  // 14.070.00 MHz
    newFrames();
    panel->SetTuningSize(3);
    panel->StepFrequency(3, true, 1);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"01 40 71 00 01"}));
    EXPECT_EQ(panel->Model().GetFrequency(), 14071000u);
    // Snapping: 14.234.56 down by 1 kHz lands on 14.234.00, up again 14.235.00.
    settings.m_bTuningDialSnapFrequency = 1;
    link->SetFrequency(1423456);
    panel->PollRadio(false);
    newFrames();
    panel->StepFrequency(3, false, 1);
    panel->StepFrequency(3, true, 1);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"01 42 34 00 01", "01 42 35 00 01"}));
    // Three wheel notches: six steps; the pointer over the 100 kHz digit picks that size.
    settings.m_bTuningDialSnapFrequency = 0;
    panel->OnMouseWheel(360, false, 4);
    EXPECT_EQ(panel->GetTuningSize(), 2);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"01 42 95 00 01"}));
    // The step list with Shift or Ctrl: always snapped; no selection sends nothing.
    host.stepList = 5000;
    panel->OnMouseWheel(-120, true, -1);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"01 42 90 00 01"}));
    host.stepList = 0;
    panel->OnMouseWheel(-120, true, -1);
    EXPECT_TRUE(newFrames().isEmpty());
}

TEST_F(RadioPanelTest, SteppingPastTheEndsSendsNothing)
{
    open();
    link->SetFrequency(50000);  // 500 kHz
    panel->PollRadio(false);
    ASSERT_EQ(panel->Model().GetFrequency(), 500000u);
    newFrames();
    panel->StepFrequency(0, false, 1);  // 1 MHz down from 500 kHz
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(panel->Model().GetFrequency(), 500000u);
    // Up past 999.999.99 MHz cannot be encoded in eight digits.
    panel->Model().ShowFrequency(CRadioStatus::HzToBcdWord(999999990));
    panel->StepFrequency(0, true, 1);
    EXPECT_TRUE(newFrames().isEmpty());
    // With no frequency shown (radio silent) there is nothing to step from.
    panel->Model().Blank();
    panel->StepFrequency(3, true, 1);
    EXPECT_TRUE(newFrames().isEmpty());
}

TEST_F(RadioPanelTest, ArrowKeysAndAutoRepeat)
{
    open({}, false);
    panel->PollRadio(false);
    panel->SetTuningSize(3);
    newFrames();
    // Up is one size coarser, Down one finer, each stopping at the ends.
    panel->OnKeystroke(CRadioPanel::VK_UP, false, false, true);
    EXPECT_EQ(panel->GetTuningSize(), 2);
    panel->OnKeystroke(CRadioPanel::VK_DOWN, false, false, true);
    panel->OnKeystroke(CRadioPanel::VK_DOWN, false, false, true);
    panel->OnKeystroke(CRadioPanel::VK_DOWN, false, false, true);
    panel->OnKeystroke(CRadioPanel::VK_DOWN, false, false, true);
    EXPECT_EQ(panel->GetTuningSize(), 5);
    // Rotated arrows: Up tunes up, Left is coarser.
    settings.m_bArrowKeys = 1;
    panel->OnKeystroke(CRadioPanel::VK_LEFT, false, false, true);
    EXPECT_EQ(panel->GetTuningSize(), 4);
    panel->OnKeystroke(CRadioPanel::VK_PRIOR, false, false, true);
    EXPECT_EQ(host.dialKeys, QList<int>{CRadioPanel::VK_PRIOR});
    settings.m_bArrowKeys = 0;
    // Shift+Right held: a step at once, at 1000 ms, then every 200 ms, by
    // the step list. Released once the third repeat has gone out: the time
    // held also holds the radio's answers, which a busy machine delays
    // beyond what this process sees of it.
    host.stepList = 2500;
    newFrames();
    const testsupport::Lateness late;
    QElapsedTimer clock;
    clock.start();
    panel->OnKeystroke(CRadioPanel::VK_RIGHT, false, true, true);
    while (timesOf(0x01).size() < 4 && clock.elapsed() < testsupport::longestWaitMs())
        runFor(20);
    panel->OnKeystroke(CRadioPanel::VK_RIGHT, true, true, true);
    EXPECT_FALSE(panel->IsAutoRepeatActive());
    const QList<qint64> t = timesOf(0x01);
    ASSERT_EQ(t.size(), 4) << "the third repeat did not come in " << clock.elapsed() << " ms";
    const qint64 slack = late.SlackMs(2);
    EXPECT_GE(t[1] - t[0], 880);
    EXPECT_LT(t[1] - t[0], 1120 + slack) << late.Describe().toStdString();
    // Every 200 ms on average: a repeat late on a busy machine is followed
    // by one as much sooner, as the repeat keeps its beat.
    EXPECT_GE(t[3] - t[1], 2 * 120);
    EXPECT_LT(t[3] - t[1], 2 * 280 + slack) << late.Describe().toStdString();
    EXPECT_EQ(hexTexts(sim->frames()).filter(" 01").first(), "01 40 72 50 01");
    // Focus outside the panel stops and ignores.
    newFrames();
    panel->OnKeystroke(CRadioPanel::VK_RIGHT, false, false, false);
    EXPECT_TRUE(newFrames().isEmpty());
}

TEST_F(RadioPanelTest, DualWatchIsSuspendedAroundAVfoChange)
{
    open(withPokes({"0079=18"}));
    panel->PollRadio(false);
    ASSERT_TRUE(panel->Model().IsDualWatch());
    newFrames();
    panel->OnCommand(PanelId::AB);
    EXPECT_EQ(withoutReads(newFrames()), QStringList({"00 79 00 00 BC", "00 00 00 00 81", "00 79 18 00 BC"}));
}

TEST_F(RadioPanelTest, CopyVfoAToB)
{
    open();
    panel->PollRadio(false);
    newFrames();
    panel->CopyVfo(true);
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 00 00 00 03", "00 00 00 00 81", "01 00 00 00 07",
                                                  "01 40 70 00 01", "01 00 00 00 07", "00 00 00 00 81"}));
    // VFO B now holds 14.070.00 USB.
    EXPECT_EQ(uint8_t(sim->eeprom()[0x33B + 10]), 0x00);
    panel->PollRadio(false);
    EXPECT_EQ(panel->Model().OtherVfoFrequencyField(), 1407000u);
}

// M -> A from a memory channel: one the radio can receive leaves memory mode
// and goes to VFO A; one it cannot receive (60 MHz, as another program may
// have stored) is refused before anything is sent, the radio left in memory
// mode on that channel.
TEST_F(RadioPanelTest, MemoryToVfoChecksTheFrequencyBeforeLeavingMemoryMode)
{
    const struct {
        const char* what;
        std::initializer_list<const char*> pokes;
        bool copied;
    } cases[] = {
        {"channel 3 at 145.5 MHz FM", {"0055=C0", "044F=02"}, true},
        // 6 000 000 in 10 Hz units, channel 3's receive frequency.
        {"channel 3 moved to 60 MHz", {"0055=C0", "044F=02", "04C2=005B8D80"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(withPokes(c.pokes));
        panel->PollRadio(false);
        ASSERT_TRUE(panel->Model().IsMemoryMode());
        newFrames();
        panel->CopyMemoryToVfo(true);
        const QStringList sent = hexTexts(newFrames());
        if (c.copied) {
            EXPECT_TRUE(sent.contains("00 55 80 00 BC")) << sent.join(", ").toStdString();
            EXPECT_TRUE(sent.contains("14 55 00 00 01")) << sent.join(", ").toStdString();
        } else {
            EXPECT_EQ(sent, QStringList()) << "nothing at all is sent";
            EXPECT_EQ(sim->eepromByte(0x55), 0xC0) << "still in memory mode";
        }
        panel.reset();
        memory.reset();
        SimFixture::TearDown();
    }
}

TEST_F(RadioPanelTest, MemoryChannelsStepThroughUsedOnesAndWrap)
{
    // Memory mode on channel 6 (the highest used below 9).
    open(withPokes({"0055=C0", "044F=06"}));
    panel->PollRadio(false);
    ASSERT_EQ(panel->Model().GetMemoryChannel(), 6);
    panel->NextMemoryChannel();
    EXPECT_EQ(panel->Model().GetMemoryChannel(), 9);
    EXPECT_EQ(sim->eepromByte(0x44F), 9);
    panel->NextMemoryChannel();  // 9 is the highest used: wraps to 0
    EXPECT_EQ(panel->Model().GetMemoryChannel(), 0);
    panel->PreviousMemoryChannel();  // below 0 there is none: the highest used
    EXPECT_EQ(panel->Model().GetMemoryChannel(), 9);
    panel->PreviousMemoryChannel();
    EXPECT_EQ(panel->Model().GetMemoryChannel(), 6);
}

TEST_F(RadioPanelTest, RepeaterShiftTunesByTheRecordsOffset)
{
    // VFO A on 2 m: 145.500 FM, minus shift, 600 kHz offset.
    open(withPokes({"0059=CC", "00E5=45"}));
    panel->PollRadio(false);
    newFrames();
    panel->RepeaterShift(false);
    const QStringList frames = hexTexts(newFrames());
    // A poll with the extra bytes (18 frames), then the new frequency.
    ASSERT_EQ(frames.size(), 19);
    EXPECT_EQ(frames[18], "14 49 00 00 01");
    EXPECT_EQ(host.undo, QList<uint32_t>{145500000});
}

TEST_F(RadioPanelTest, ClarifierSpins)
{
    open();
    const struct { int id, delta, expected; } rows[] = {
        {PanelId::ClarifierFine, 250, 250}, {PanelId::ClarifierCoarse, 1, 300},
        {PanelId::ClarifierFine, 650, 950}, {PanelId::ClarifierCoarse, 1, 900},
        {PanelId::ClarifierFine, 5000, 999}, {PanelId::ClarifierFine, -1249, -250},
        {PanelId::ClarifierCoarse, -1, -300}, {PanelId::ClarifierCoarse, 0, -300},
    };
    for (const auto& r : rows)
        EXPECT_EQ(panel->OnClarifierSpin(r.id, r.delta), r.expected) << r.id << " " << r.delta;
    EXPECT_EQ(hexTexts(newFrames()).last(), "FF 00 03 00 F5");
    EXPECT_EQ(CRadioPanel::ClarifierText(-300), "- 3.00");
    EXPECT_EQ(CRadioPanel::ClarifierText(0), "+ 0.00");
    EXPECT_EQ(CRadioPanel::ClarifierText(905), "+ 9.05");
}

TEST_F(RadioPanelTest, ReadOutWaitsForTuningToStopAndBandWarningsSound)
{
    open();
    settings.m_bWhiteStickAuto = 1;
    settings.m_bWhiteStickOOB = 1;
    link->SetFrequency(1434990);  // 14.349.90 MHz: inside 20 m
    panel->PollRadio(false);      // first frequency: band state set silently
    EXPECT_TRUE(host.warnings.isEmpty());
    EXPECT_FALSE(panel->IsReadOutTimerActive());
    link->SetFrequency(1435010);  // 14.350.10 MHz: outside
    panel->PollRadio(false);
    EXPECT_EQ(host.warnings, QList<bool>{false});
    EXPECT_TRUE(panel->IsFrequencyReadOutPending());
    EXPECT_EQ(panel->ReadOutInterval(), 1000);
    link->SetFrequency(1434990);
    panel->PollRadio(false);
    EXPECT_EQ(host.warnings, QList<bool>({false, true}));
    panel->OnReadOutTimer();
    EXPECT_EQ(host.spoken, QStringList{"frequency"});
    // A mode change alone is read at once.
    link->SetMode(CCatLink::MODE_LSB);
    panel->PollRadio(false);
    EXPECT_EQ(panel->ReadOutInterval(), 1);
    panel->OnReadOutTimer();
    EXPECT_EQ(host.spoken, QStringList({"frequency", "mode"}));
    // Switching the warning on outside a band sounds nothing until a crossing.
    settings.m_bWhiteStickOOB = 0;
    link->SetFrequency(1500000);
    panel->PollRadio(false);
    panel->OnCommand(33068);
    EXPECT_FALSE(panel->IsInAmateurBandState());
    EXPECT_EQ(host.spoken.last(), "Out of band , On");
    EXPECT_EQ(host.warnings.size(), 2);
}

// A slow radio, and another window reading it every 50 ms (the scan
// window's read round): each of the timer's polls is given up when the
// other read comes between two of its reads, so what the panel shows grows
// old. It is marked so after a few seconds, and fresh again with the next
// poll that completes.
TEST_F(RadioPanelTest, WhatItShowsIsMarkedUnsureWhileItsPollsCannotComplete)
{
    testsupport::Simulator::Options o;
    o.faults << QStringLiteral("late-answer:delay=120");
    open(o, false);
    pollOnTimer();
    ASSERT_EQ(host.renders, 1);
    ASSERT_TRUE(host.unsureStates.isEmpty());

    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
        uint8_t status = 0;
        if (!link->IsBusy())
            link->ReadRxStatus(status);
    });
    other.start(50);
    panel->StartTimers();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.unsureStates.isEmpty(); }, 8000))
        << "no word that the reading is old";
    EXPECT_EQ(host.unsureStates, QList<bool>({true}));
    EXPECT_TRUE(panel->IsReadingUnsure());
    EXPECT_EQ(host.renders, 1) << "no poll completed meanwhile";

    other.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.unsureStates.size() == 2; }, 10000));
    EXPECT_EQ(host.unsureStates, QList<bool>({true, false}));
    EXPECT_FALSE(panel->IsReadingUnsure());
    EXPECT_EQ(host.renders, 2);
    panel->StopTimers();
}

// A poll within a run the operator has given up (a tool's read-back after
// its Cancel): every read is refused, which tells nothing of the radio. The
// panel keeps what it showed and does not say the radio stopped answering.
TEST_F(RadioPanelTest, APollInARunTheOperatorCancelledDoesNotTellOfASilentRadio)
{
    open();
    panel->PollRadio(true);
    ASSERT_FALSE(panel->LastPollFailed());
    const uint32_t shown = panel->Model().GetFrequency();
    ASSERT_NE(shown, 0u);
    const int blanks = host.blanks;
    const qsizetype sent = sim->frames().size();
    {
        CRadioWait wait(link.get(), nullptr, QStringLiteral("Repeater Settings"),
                        QStringLiteral("Writing the change to the FT-817. Waiting for the radio to answer..."));
        wait.Cancel();
        panel->PollRadio(true);
    }
    EXPECT_EQ(sim->frames().size(), sent) << "a read went out in a cancelled run";
    EXPECT_TRUE(host.silence.isEmpty());
    EXPECT_EQ(host.blanks, blanks);
    EXPECT_FALSE(panel->LastPollFailed());
    EXPECT_EQ(panel->Model().GetFrequency(), shown);
}
