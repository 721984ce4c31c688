// FT-817 Corvane as its own process on a radio that leaves replies
// unanswered: a read lost on the line is asked again, at start-up too, so
// the panel shows the radio; when the radio really is silent the panel says
// why it is blank, the I/O log shows that nothing came back and the S-meter
// chart breaks its line instead of plotting a quiet band.
#include "support/CorvaneProcess.h"
#include "support/LinkRequest.h"
#include "support/ProbeClient.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/Poll.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr unsigned kTraceAllComms = 33020;
const QByteArray kReadFrequency = QByteArray::fromHex("0000000003");
const QString kNoAnswer = QStringLiteral("The FT-817 did not answer when its frequency was read.");

using testsupport::Poll;

// Frequency reads the radio left unanswered and that were answered when
// asked again at once.
int ReadsAnsweredWhenAskedAgain(const testsupport::Simulator& sim)
{
    const QList<testsupport::Simulator::Exchange> all = sim.exchanges();
    int count = 0;
    for (qsizetype i = 0; i + 1 < all.size(); ++i)
        count += all[i].frame == kReadFrequency && all[i].reply.isEmpty() && all[i + 1].frame == kReadFrequency &&
                 all[i + 1].reply.size() == 5;
    return count;
}

class RadioSilence : public ::testing::Test {
protected:
    void Start(const QStringList& faults, bool bArmed)
    {
        testsupport::Simulator::Options o;
        o.faults = faults;
        o.faultsDisarmed = !bArmed;
        o.sMeter = 5;
        sim = std::make_unique<testsupport::Simulator>(o);
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
                                                   QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kProbe}});
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString()
                                                  << sim->journalLines().mid(0, 300).join(QLatin1Char('\n')).toStdString();
    }
    // The status bar's message.
    QString StatusText() { return probe.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0); }

    static inline const QString kProbe = QStringLiteral("corvane-silence-probe");
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    ProbeClient probe{kProbe};
};

// Seventy-five samples of what the panel shows, in stretches of 25 with a
// program of their own: one stretch of them all, with each other program's
// question answered in its turn, outlasted a case's time on a busy machine.
constexpr int kSamples = 25;

class RadioSilenceStretch : public RadioSilence, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(RadioSilenceStretch, AFrequencyReadLostWhileTheOtherProgramAsksIsAskedAgainAndShown)
{
    // Every other frequency read lost: a rule over all frames hit one only
    // when the poll's round of reads happened to line up with it.
    ASSERT_NO_FATAL_FAILURE(Start({QStringLiteral("no-answer:op=03,every=2")}, false));
    ASSERT_TRUE(sim->setFaultsArmed(true));
    // PSK31 Brevio's requests, every 200 ms as its radio toolbar asks them,
    // interleave with the panel's polls; each answer is the frequency it shows.
    int blank = 0;
    int untold = 0;
    QStringList seen;
    // At least the stretch's samples, and on until a read was lost and
    // asked again: a busy machine may poll too seldom in the stretch for one.
    QElapsedTimer clock;
    clock.start();
    for (int sample = 0; sample < kSamples || (ReadsAnsweredWhenAskedAgain(*sim) == 0 && clock.elapsed() < testsupport::longestWaitMs()); ++sample) {
        const std::optional<uint32_t> frequency = CorvaneProcess::Send(2, 0);
        ASSERT_TRUE(frequency.has_value()) << corvane->Diagnostics().toStdString();
        ASSERT_TRUE(CorvaneProcess::Send(9, 0).has_value());
        if (*frequency == 0) {
            ++blank;
            // Unless the panel shows the radio again by now (and the notice went).
            const QString status = StatusText();
            if (status != kNoAnswer && CorvaneProcess::Send(2, 0).value_or(0) == 0) {
                ++untold;
                seen << status;
            }
        }
        QThread::msleep(200);
    }
    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_GT(ReadsAnsweredWhenAskedAgain(*sim), 0) << "no frequency read was lost: the test proved nothing";
    EXPECT_EQ(blank, 0) << "the panel was blank in " << blank << " samples though each read was answered "
                        << "when asked again";
    EXPECT_EQ(untold, 0) << "a blank panel with the status bar saying " << seen.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stretches, RadioSilenceStretch, ::testing::Range(0, 3));

TEST_F(RadioSilence, StartUpFindsARadioThatDropsEveryThirdReply)
{
    // From the start: the frequency read of each of the search's wake-up
    // attempts goes unanswered (frames 3 and 6), as the memory load's first
    // reads would (dropping on, every pair would cost a time-out).
    ASSERT_NO_FATAL_FAILURE(Start({QStringLiteral("no-answer:every=3,count=4")}, true));
    EXPECT_GT(ReadsAnsweredWhenAskedAgain(*sim), 0) << "no frequency read was lost: the test proved nothing";
    EXPECT_NE(CorvaneProcess::Send(2, 0).value_or(0), 0u);
}

TEST_F(RadioSilence, AnUnpluggedRadioIsToldAndShownAsNothingReceived)
{
    ASSERT_NO_FATAL_FAILURE(Start({}, true));
    ASSERT_EQ(probe.Ask(QStringLiteral("command %1").arg(kTraceAllComms)), QStringLiteral("ok"));
    ASSERT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("chart 1")) == QLatin1String("5"); }, 10000))
        << "the chart plots the radio's S5: " << probe.Ask(QStringLiteral("chart 5")).toStdString();

    ASSERT_TRUE(sim->unplug());
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("panel")) == QLatin1String("failed=1"); }, 15000));
    EXPECT_TRUE(Poll([&] { return StatusText() == kNoAnswer; }, 5000))
        << "a blank panel with the status bar saying " << StatusText().toStdString();
    // Two chart ticks with nothing received break the line.
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("chart 2")) == QLatin1String("gap gap"); }, 10000))
        << "the chart during the outage: " << probe.Ask(QStringLiteral("chart 5")).toStdString();
    // Each poll's frequency read: sent, nothing received, then the error.
    const QStringList rows = probe.Ask(QStringLiteral("io-log 40")).split(QLatin1Char(';'));
    int unanswered = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList row = rows[i].split(QLatin1Char('|'));
        ASSERT_EQ(row.size(), 3) << rows[i].toStdString();
        EXPECT_NE(row[1], QStringLiteral("00 00 00 00 00")) << "a reply shown that never came: " << rows[i].toStdString();
        if (row[2] == QLatin1String("Read frequency and mode") && row[1].isEmpty() && i + 1 < rows.size()) {
            EXPECT_TRUE(rows[i + 1].startsWith(QStringLiteral("||Send error: ")) ||
                        rows[i + 1].startsWith(QStringLiteral("||Read error: ")))
                << "the row after it says why: " << rows[i + 1].toStdString();
            ++unanswered;
        }
    }
    EXPECT_GT(unanswered, 0) << rows.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(sim->plugBack());
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("panel")) == QLatin1String("failed=0"); }, 20000));
    EXPECT_TRUE(Poll([&] { return StatusText() == QLatin1String("Ready"); }, 5000))
        << "the radio answers again, yet the status bar says " << StatusText().toStdString();
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("chart 1")) == QLatin1String("5"); }, 10000))
        << probe.Ask(QStringLiteral("chart 5")).toStdString();
    corvane->RequestClose();
}

// FT-817 Corvane held up for seconds (stopped here, as a long exchange with
// a radio that does not answer holds it): nothing was read meanwhile, so
// the chart shows a gap for that time, not the reading taken before it.
TEST_F(RadioSilence, TimeTheProgramWasHeldUpIsAGapOnTheChart)
{
    ASSERT_NO_FATAL_FAILURE(Start({}, true));
    ASSERT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("chart 2")) == QLatin1String("5 5"); }, 10000))
        << probe.Ask(QStringLiteral("chart 5")).toStdString();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGSTOP), 0);
    QThread::msleep(5000);  // the time it is held up
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGCONT), 0);
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("chart 2")) == QLatin1String("gap 5"); }, 10000))
        << probe.Ask(QStringLiteral("chart 8")).toStdString();
    corvane->RequestClose();
}

// What the radio did not take is told until the next action goes through;
// the radio falling silent meanwhile and answering again is no such action,
// so the notice it covered comes back.
TEST_F(RadioSilence, ANoticeToldBeforeTheRadioFellSilentComesBackWhenItAnswers)
{
    // A radio that keeps no write to the byte that holds NB.
    ASSERT_NO_FATAL_FAILURE(Start({QStringLiteral("write-not-stick:addr=0057")}, true));
    const QString notTaken = QStringLiteral("The FT-817 did not take the change to NB; it keeps its setting.");
    ASSERT_TRUE(CorvaneProcess::Send(testsupport::kSetNb, 0x10).has_value());
    ASSERT_TRUE(Poll([&] { return StatusText() == notTaken; }, 10000)) << StatusText().toStdString();

    ASSERT_TRUE(sim->unplug());
    EXPECT_TRUE(Poll([&] { return StatusText() == kNoAnswer; }, 15000)) << StatusText().toStdString();
    ASSERT_TRUE(sim->plugBack());
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("panel")) == QLatin1String("failed=0"); }, 20000));
    EXPECT_TRUE(Poll([&] { return StatusText() == notTaken; }, 5000))
        << "the radio answers again, and the status bar says " << StatusText().toStdString();
    corvane->RequestClose();
}
