/*
 * Reruns the current gtest case as a child of this executable under unshare, in a new user and
 * mount namespace mapped to root, and takes that run's result as the case's. An environment
 * variable marks the child so it can tell it is the rerun.
 */
#include "support/OwnNamespace.h"

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

namespace {
constexpr const char* kInNamespace = "CORVANE_TEST_OWN_NAMESPACE";
}

bool inOwnNamespace()
{
    return qEnvironmentVariableIsSet(kInNamespace);
}

bool runCaseInOwnNamespace(const QString& why, const char* helper)
{
    // With no case running there is no name to filter on, so nothing is started and the caller
    // gets false.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return false;
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInNamespace), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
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
    // Passing needs a normal exit with code 0 and gtest's summary of exactly one passed test, so a
    // filter that matched no case does not count.
    const bool passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                        output.contains(QLatin1String("[  PASSED  ] 1 test."));
    if (passed) {
        std::cout << "[ " << helper << " ] " << name.toStdString()
                  << " ran whole in a user and mount namespace of its own" << std::endl;
        return true;
    }
    ADD_FAILURE() << why.toStdString() << ", and the case run again in a user and mount namespace of its own "
                  << (ended ? "did not pass" : "did not end: " + run.errorString().toStdString()) << ":\n"
                  << output.toStdString();
    // True after a failure too: the case was run there, and its failure is already recorded here.
    return true;
}

} // namespace testsupport
