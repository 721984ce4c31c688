// FT-817 Corvane ended by the system (TERM) during its start-up, while it
// reads the radio's memories from a slow radio: it ends as the signal asks,
// with what start-up has set so far written to its settings (a first run's
// colour scheme and its flag), and nothing of a main window that does not
// exist yet (no place of it written over the stored one).
#include "support/CorvaneProcess.h"
#include "support/Poll.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <sys/types.h>

using testsupport::Poll;

TEST(CorvaneEndedBySignal, DuringStartUpWritesWhatItHasSetAndNoWindowPlace)
{
    testsupport::Simulator::Options o;
    // The memory load then takes some seconds.
    o.faults << QStringLiteral("late-answer:op=BB,delay=30");
    testsupport::Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    CorvaneProcess corvane(QString::fromUtf8(CORVANE_PROGRAM), sim.portPath());
    ASSERT_TRUE(Poll([&] { return sim.frames().size() > 40 || !corvane.IsRunning(); }, 20000));
    ASSERT_TRUE(corvane.IsRunning()) << corvane.Diagnostics().toStdString();
    const std::optional<uint32_t> serving = CorvaneProcess::Send(2, 0, 200);
    ASSERT_TRUE(!serving || *serving == 0) << "start-up was over already";

    ASSERT_EQ(::kill(pid_t(corvane.Pid()), SIGTERM), 0);
    ASSERT_TRUE(corvane.WaitForExit(10000)) << corvane.Diagnostics().toStdString();
    EXPECT_FALSE(corvane.EndedCleanly()) << "ended as if its operator had closed it";
    EXPECT_EQ(corvane.StoredValue(QStringLiteral("Startup Flag")).toInt(), 1);
    EXPECT_TRUE(corvane.StoredValue(QStringLiteral("Settings m_colDspBackground ...........:")).isValid());
    EXPECT_FALSE(corvane.StoredValue(QStringLiteral("Main frame rect")).isValid());
    EXPECT_FALSE(corvane.StoredValue(QStringLiteral("Control Bar State")).isValid());
}
