#include "support/SmallDisk.h"

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/mount.h>

namespace testsupport {

namespace {
// Set in the process that runs a case again in its namespace: it mounts
// there or fails, and never runs the case once more.
constexpr const char* kInNamespace = "CORVANE_SMALL_DISK_NAMESPACE";
}

SmallDisk::SmallDisk(const QString& folder, const char* size) : m_folder(QDir(folder).absolutePath())
{
    QDir().mkpath(m_folder);
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, size) == 0) {
        m_mounted = true;
        return;
    }
    m_error = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!qEnvironmentVariableIsSet(kInNamespace))
        RunInItsOwnProcess();
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::RunInItsOwnProcess()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return;
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInNamespace), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The user of the namespace is its root, whoever runs the test, and may
    // mount there what it likes; nobody outside sees it.
    run.start(QStringLiteral("unshare"),
              {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("--"),
               QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name,
               QStringLiteral("--gtest_color=no")});
    // Its own time limit is this case's: leave room to tell what it did.
    const bool ended = run.waitForStarted() && run.waitForFinished(testTimeLimitMs() - 10000);
    if (!ended)
        run.kill();
    run.waitForFinished();
    const QString output = QString::fromLocal8Bit(run.readAll());
    const bool passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                        output.contains(QLatin1String("[  PASSED  ] 1 test."));
    m_ranElsewhere = true;
    if (passed) {
        std::cout << "[ SmallDisk ] " << name.toStdString() << " ran whole in a user and mount namespace of its own"
                  << std::endl;
        return;
    }
    ADD_FAILURE() << "no small file system here (" << m_error.toStdString()
                  << "), and the case run again in a user and mount namespace of its own "
                  << (ended ? "did not pass" : "did not end: " + run.errorString().toStdString()) << ":\n"
                  << output.toStdString();
}

bool SmallDisk::Resize(const char* size)
{
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT, size) == 0;
}

void SmallDisk::Fill(const QString& filler)
{
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
    const QByteArray one(1, 'x');
    while (f.write(one) == 1 && f.flush()) {
    }
}

} // namespace testsupport
