// Each program started on what runs killed (SIGKILL) while they held its
// locks left behind: the locks of a take-over of its settings file's lock,
// that lock made and never named, the same of its instance lock. It comes up
// as ever; once it has ended its settings folder holds its settings file
// alone, whole, and the runtime folder no lock of it.
#include "support/CorvaneProcess.h"
#include "support/LockHolderProcess.h"
#include "support/Poll.h"
#include "support/ProgramProcess.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include "platform/LocalMessaging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

namespace {

const QString kKept = QStringLiteral("Kept by the killed runs");

// Made by a run killed before it could write its name in it: empty, from a
// while ago.
bool PlantNameless(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime);
}

// A run killed while it held the locks of a take-over of lockPath (and not
// lockPath itself, which it had removed already).
void KillHoldingTakeOver(const QString& lockPath, const QString& configHome)
{
    testsupport::LockHolderProcess holder(QString::fromUtf8(LOCK_HOLDER),
                                          {QStringLiteral("hold"), lockPath + QStringLiteral(".rmlock"),
                                           QStringLiteral("2")},
                                          configHome);
    ASSERT_FALSE(holder.WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull())
        << holder.Errors().toStdString();
    holder.Kill();
    ASSERT_TRUE(QFileInfo::exists(lockPath + QStringLiteral(".rmlock.rmlock")));
}

std::string Listing(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .join(QLatin1Char('|'))
        .toStdString();
}

// What the killed runs left, planted for program (whose settings file is
// name.ini and instance lock is named after identifier).
void PlantWhatKilledRunsLeft(const ProgramProcess& program, const QString& name, const QString& identifier)
{
    const QString settingsLock =
        program.Folder() + QStringLiteral("/settings/QT9XVK/") + name + QStringLiteral(".ini.lock");
    ASSERT_NO_FATAL_FAILURE(KillHoldingTakeOver(settingsLock, program.Folder() + QStringLiteral("/settings")));
    ASSERT_TRUE(PlantNameless(settingsLock));
    const QString instanceLock = platform::LocalEndpoint::socketPath(identifier) + QStringLiteral(".lock");
    ASSERT_NO_FATAL_FAILURE(KillHoldingTakeOver(instanceLock, program.Folder() + QStringLiteral("/settings")));
    ASSERT_TRUE(PlantNameless(instanceLock));
}

// Ended as the system ends it, and nothing left behind.
void ExpectEndedLeavingNothing(ProgramProcess& program, const QString& name, const QString& identifier)
{
    ASSERT_EQ(::kill(pid_t(program.Pid()), SIGTERM), 0);
    EXPECT_TRUE(program.WaitForExit(20000)) << program.Diagnostics().toStdString();
    const QString settings = program.Folder() + QStringLiteral("/settings/QT9XVK");
    EXPECT_EQ(Listing(settings, QStringLiteral("*")), (name + QStringLiteral(".ini")).toStdString());
    EXPECT_EQ(program.StoredValue(kKept).toString().toStdString(), "yes") << program.StoredText().toStdString();
    const QFileInfo socket(platform::LocalEndpoint::socketPath(identifier));
    EXPECT_EQ(Listing(socket.absolutePath(), socket.fileName() + QStringLiteral(".lock*")), "");
}

} // namespace

TEST(KilledRuns, LeaveNothingInTheWayOfTheRadioProgram)
{
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    const QString identifier = QString::fromLatin1(CorvaneProcess::kIdentifier);
    // Its first run killed as it starts; what the others left planted beside.
    CorvaneProcess corvane(QString::fromUtf8(CORVANE_PROGRAM), sim.portPath(), {}, {{kKept, QStringLiteral("yes")}});
    ASSERT_EQ(::kill(pid_t(corvane.Pid()), SIGKILL), 0);
    ASSERT_TRUE(corvane.WaitForExit(10000));
    ASSERT_NO_FATAL_FAILURE(PlantWhatKilledRunsLeft(corvane, QStringLiteral("FT-817 Corvane"), identifier));

    ASSERT_TRUE(corvane.Restart());
    ASSERT_TRUE(corvane.WaitUntilServing()) << corvane.Diagnostics().toStdString();
    ExpectEndedLeavingNothing(corvane, QStringLiteral("FT-817 Corvane"), identifier);
}

TEST(KilledRuns, LeaveNothingInTheWayOfTheDigitalModeProgram)
{
    const QString recording = testsupport::dataFolder() + QStringLiteral("/silence.wav");
    ASSERT_TRUE(testsupport::WriteSilence(recording, 2 * 8000));
    const QString identifier = QStringLiteral("PSK31-Brevio-QT9XVK-Application");
    ProgramProcess brevio(QString::fromUtf8(BREVIO_PROGRAM), QStringLiteral("PSK31 Brevio"),
                          QStringLiteral("BREVIO_DATA_DIR"));
    brevio.SetStoredValue(kKept, QStringLiteral("yes"));
    ASSERT_NO_FATAL_FAILURE(PlantWhatKilledRunsLeft(brevio, QStringLiteral("PSK31 Brevio"), identifier));

    ASSERT_TRUE(brevio.Start({{QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1")},
                              {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording}}))
        << brevio.Diagnostics().toStdString();
    EXPECT_TRUE(testsupport::Poll([&] {
        const std::optional<uint32_t> a = platform::LocalClient::sendTo(identifier, 1090, 14, 0, 1000);
        return !brevio.IsRunning() || (a && *a == 1);
    }, 30000));
    ASSERT_TRUE(brevio.IsRunning()) << brevio.Diagnostics().toStdString();
    ExpectEndedLeavingNothing(brevio, QStringLiteral("PSK31 Brevio"), identifier);
}
