// The settings file's lock against runs killed while they hold it: each
// program's settings written by real processes (settings-lock-holder),
// killed with SIGKILL in the middle, round after round. What a killed run
// leaves (its lock, the locks of a take-over, its half-made copy) is taken
// over and gone at the next start, the settings stay whole, and a lock that
// a running process holds is still waited for.
#include "support/LockHolderProcess.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using testsupport::LockHolderProcess;

namespace {

struct ProgramCase {
    const char* argument;  // the holder's name for it
    const char* name;      // its settings file's name
};

void PrintTo(const ProgramCase& program, std::ostream* out)
{
    *out << program.name;
}

const ProgramCase kPrograms[] = {{"corvane", "FT-817 Corvane"}, {"brevio", "PSK31 Brevio"}};

QString Holder()
{
    return QString::fromUtf8(LOCK_HOLDER);
}

class SettingsLock : public ::testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override
    {
        m_configHome = testsupport::rootFolder() + QStringLiteral("/config-") + QLatin1String(GetParam().argument);
        m_folder = m_configHome + QStringLiteral("/QT9XVK");
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    QString File() const { return QLatin1String(GetParam().name) + QStringLiteral(".ini"); }
    QString LockPath() const { return m_folder + QLatin1Char('/') + File() + QStringLiteral(".lock"); }
    // What the folder holds, "|" between.
    std::string Listing() const
    {
        return QDir(m_folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
            .join(QLatin1Char('|'))
            .toStdString();
    }
    std::unique_ptr<LockHolderProcess> Run(const QStringList& arguments) const
    {
        return std::make_unique<LockHolderProcess>(Holder(), arguments, m_configHome);
    }
    QStringList Mode(const char* mode) const { return {QLatin1String(mode), QLatin1String(GetParam().argument)}; }
    // The process that the lock file names, or 0.
    qint64 LockOwner() const
    {
        qint64 pid = 0;
        QString host, app;
        return QLockFile(LockPath()).getLockInfo(&pid, &host, &app) ? pid : 0;
    }
    void Fill() const
    {
        auto fill = Run(Mode("fill"));
        ASSERT_FALSE(fill->WaitForLine(QStringLiteral("filled"), testsupport::longestWaitMs() / 4).isNull())
            << fill->Errors().toStdString();
        ASSERT_TRUE(fill->Finish(5000));
    }
    // A normal run: it finds nothing but the file beside it, reads the kept
    // values whole and stores one more.
    void ExpectANormalRunFindsItWhole(const char* after) const
    {
        auto check = Run(Mode("check"));
        EXPECT_EQ(check->WaitForLine(QStringLiteral("opened"), testsupport::longestWaitMs() / 4).toStdString(),
                  "opened ")
            << "left after " << after;
        EXPECT_EQ(check->WaitForLine(QStringLiteral("kept"), 5000).toStdString(), "kept 1") << after;
        // Not a lock waited out by its age (30 s): at once.
        EXPECT_FALSE(check->WaitForLine(QStringLiteral("stored"), 10000).isNull()) << after;
        EXPECT_TRUE(check->Finish(5000)) << check->Errors().toStdString();
        EXPECT_EQ(Listing(), File().toStdString()) << "left after " << after;
    }

    QString m_configHome;
    QString m_folder;
};

} // namespace

// Killed while it writes, holding the lock: the next run takes the lock over
// at its start and leaves nothing behind, round after round.
TEST_P(SettingsLock, RunsKilledWhileTheyWriteLeaveNothingBehindAndTheSettingsWhole)
{
    int killedHolding = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        auto writer = Run(Mode("write"));
        // What the run killed before it left: nothing, once it has started.
        EXPECT_EQ(writer->WaitForLine(QStringLiteral("opened"), testsupport::longestWaitMs() / 4).toStdString(),
                  "opened ");
        ASSERT_FALSE(writer->WaitForLine(QStringLiteral("writing"), testsupport::longestWaitMs() / 4).isNull())
            << writer->Errors().toStdString();
        // Killed as soon as it holds the lock again.
        QElapsedTimer clock;
        clock.start();
        while (LockOwner() != writer->Pid() && clock.elapsed() < 5000)
            QThread::usleep(200);
        writer->Kill();
        if (LockOwner() == writer->Pid())
            ++killedHolding;
    }
    EXPECT_GE(killedHolding, 5) << "too few runs were killed holding the lock";
    ExpectANormalRunFindsItWhole("ten runs killed while they wrote");
}

// Killed while it takes a stale lock over: the locks of the take-over
// (".lock.rmlock", ".lock.rmlock.rmlock") go as well as the lock, also where
// the lock itself had gone already (those the program never looked at
// again). And a lock a run was killed before it could name itself in.
TEST_P(SettingsLock, LocksOfATakeOverAndANamelessLockGoAtTheNextStart)
{
    Fill();
    const QString removal = QStringLiteral(".rmlock");
    const struct {
        bool withLock;  // the lock itself among them
        int depth;      // how many the killed run held
    } killed[] = {{true, 1}, {true, 2}, {true, 3}, {false, 1}, {false, 2}};
    for (const auto& k : killed) {
        SCOPED_TRACE(testing::Message() << (k.withLock ? "the lock and " : "") << k.depth);
        const QString first = k.withLock ? LockPath() : LockPath() + removal;
        auto holder = Run({QStringLiteral("hold"), first, QString::number(k.depth)});
        ASSERT_FALSE(holder->WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull())
            << holder->Errors().toStdString();
        holder->Kill();
        QStringList left{File()};
        for (QString name = QFileInfo(first).fileName(); left.size() <= k.depth; name += removal)
            left << name;
        left.sort();
        ASSERT_EQ(Listing(), left.join(QLatin1Char('|')).toStdString());
        ExpectANormalRunFindsItWhole("a run killed holding the locks of a take-over");
    }

    // Made and not yet written when its run was killed: empty, from a while ago.
    {
        QFile nameless(LockPath());
        ASSERT_TRUE(nameless.open(QIODevice::WriteOnly));
        nameless.close();
        ASSERT_TRUE(nameless.open(QIODevice::ReadWrite));
        ASSERT_TRUE(nameless.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    }
    ExpectANormalRunFindsItWhole("a run killed before it named itself in its lock");
}

// Killed in the middle of a write, with half the new file in the copy that
// was to replace it: the copy goes with the lock, the file stays as it was.
TEST_P(SettingsLock, TheHalfMadeCopyOfARunKilledWhileItWroteGoesAtTheNextStart)
{
    Fill();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto writer = Run(Mode("half-write"));
        ASSERT_FALSE(writer->WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull())
            << writer->Errors().toStdString();
        writer->Kill();
        const QStringList left = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        ASSERT_EQ(left.size(), 3) << Listing() << ": the lock and a copy beside the file";
        ExpectANormalRunFindsItWhole("a run killed in the middle of a write");
    }
}

// A lock a running process holds is its own: a run that starts meanwhile
// leaves it where it is and waits with its write until it is let go.
TEST_P(SettingsLock, ALockARunningProcessHoldsIsWaitedFor)
{
    Fill();
    auto holder = Run({QStringLiteral("hold"), LockPath(), QStringLiteral("1")});
    ASSERT_FALSE(holder->WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull())
        << holder->Errors().toStdString();
    // Older than any age at which a lock may be taken for a dead one's.
    QThread::msleep(1500);
    auto check = Run(Mode("check"));
    EXPECT_EQ(check->WaitForLine(QStringLiteral("opened"), testsupport::longestWaitMs() / 4).toStdString(),
              ("opened " + File() + QStringLiteral(".lock")).toStdString());
    EXPECT_EQ(LockOwner(), holder->Pid());
    EXPECT_EQ(check->WaitForLine(QStringLiteral("kept"), 5000).toStdString(), "kept 1");
    EXPECT_TRUE(check->WaitForLine(QStringLiteral("stored"), 1500).isNull()) << "written under another's lock";
    EXPECT_EQ(LockOwner(), holder->Pid());

    holder->Write(QStringLiteral("release"));
    EXPECT_TRUE(holder->Finish(5000));
    EXPECT_FALSE(check->WaitForLine(QStringLiteral("stored"), 10000).isNull());
    EXPECT_TRUE(check->Finish(5000)) << check->Errors().toStdString();
    EXPECT_EQ(Listing(), File().toStdString());
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, SettingsLock, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.argument);
                         });
