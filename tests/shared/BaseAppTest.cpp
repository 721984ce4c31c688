/*
 * Exercises CBaseApp's start-up and shutdown: reading -MultiOK, the single-instance check that
 * either claims a lock and a named local endpoint or asks through the scripted prompter and brings
 * the earlier instance forward, passing other messages to a handler, closing the main window on
 * another program's request, restarting with credentials kept off the command line, and getting
 * past locks left by killed instances. The prompter's queued answers and recorded boxes are shared
 * by the tests, as is the identity set with platform::setProgram, which fixes the endpoint name
 * and the lock path.
 */
#include "shared/BaseApp.h"

#include "platform/LocalMessaging.h"
#include "platform/Program.h"
#include "support/LockHolderProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMainWindow>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace {
// Pumps this thread's events in slices of up to 20 ms, with 5 ms sleeps, until the condition holds
// or ms have passed, then checks the condition once more, so one that turns true at the deadline
// still counts.
template <typename F>
bool waitFor(F condition, int ms = testsupport::longestWaitMs())
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

// While it lives, a program started to outlive this process (as a restart
// starts the program again) becomes a child of it: whether one was started
// is known as soon as the start is over, not after a wait.
class StartedPrograms {
public:
    // PR_SET_CHILD_SUBREAPER makes this process adopt orphaned descendants, so a program started
    // detached becomes its child; m_watching records whether the kernel agreed.
    StartedPrograms() : m_watching(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}
    ~StartedPrograms()
    {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;
    bool IsWatching() const { return m_watching; }
    // A child running, or ended and not yet reaped.
    static bool Any()
    {
        siginfo_t info{};
        // With WNOHANG, waitid returns 0 whenever any child exists, even one that has not changed
        // state, and fails with ECHILD when there is none; WNOWAIT leaves an ended child for the
        // destructor to reap.
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
    }

private:
    bool m_watching;
};

class RestartingApp : public CBaseApp {
public:
    using CBaseApp::SetLogin;
    using CBaseApp::SetModulePath;
    using CBaseApp::SetRestart;
};
} // namespace

// Only the exact, case-sensitive -MultiOK counts, and never as the first entry, which is the
// program's own name.
TEST(BaseApp, MultiOkOnTheCommandLine)
{
    EXPECT_TRUE(CBaseApp::HasMultiOk({QStringLiteral("prog"), QStringLiteral("-MultiOK")}));
    EXPECT_TRUE(CBaseApp::HasMultiOk({QStringLiteral("prog"), QStringLiteral("x"), QStringLiteral("-MultiOK")}));
    EXPECT_FALSE(CBaseApp::HasMultiOk({QStringLiteral("prog"), QStringLiteral("-multiok")}));
    EXPECT_FALSE(CBaseApp::HasMultiOk({QStringLiteral("prog")}));
    EXPECT_FALSE(CBaseApp::HasMultiOk({QStringLiteral("-MultiOK")}));
}

TEST(BaseApp, SecondInstanceAsksAndBringsTheFirstForward)
{
    QMainWindow window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());

    CBaseApp first;
    // First argument: another instance is allowed by the command line; second: the user may be
    // asked. With no other instance running, the check succeeds without a question.
    ASSERT_TRUE(first.CheckSingleInstance(false, true));
    EXPECT_TRUE(first.IsClassRegistered());
    EXPECT_TRUE(first.HoldsInstanceLock());
    EXPECT_EQ(first.GetWindowIdentifier(), QStringLiteral("VE817-Corvane-QT9XVK-Application"));
    EXPECT_TRUE(platform::LocalClient::isServed(first.GetWindowIdentifier()));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // No: the second start ends and the first comes to the front, restored.
    testsupport::prompter().m_answers = {platform::IDNO};
    {
        // Declined: the check fails without taking the lock, and the first instance is asked to
        // come forward.
        CBaseApp second;
        EXPECT_FALSE(second.CheckSingleInstance(false, true));
        EXPECT_FALSE(second.HoldsInstanceLock());
    }
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes[0];
    EXPECT_EQ(box.text, QStringLiteral("This program is already running.\n \nStart another instance ?"));
    EXPECT_EQ(box.style, int(platform::MB_YESNO) | platform::MB_ICONQUESTION);
    EXPECT_TRUE(waitFor([&] { return !window.isMinimized(); }));

    // Yes: both run; the first keeps the name other programs look for.
    testsupport::prompter().m_answers = {platform::IDYES};
    CBaseApp third;
    EXPECT_TRUE(third.CheckSingleInstance(false, true));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);

    // Allowed by the command line: no question.
    CBaseApp fourth;
    EXPECT_TRUE(fourth.CheckSingleInstance(true, true));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);

    // Not asked and not allowed: refused without a question.
    CBaseApp fifth;
    EXPECT_FALSE(fifth.CheckSingleInstance(false, false));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);

    // Once the first has ended, a new start runs alone.
    first.ExitInstance();
    first.ReleaseMutex();
    EXPECT_FALSE(platform::LocalClient::isServed(first.GetWindowIdentifier()));
    CBaseApp sixth;
    EXPECT_TRUE(sixth.CheckSingleInstance(false, true));
    EXPECT_TRUE(sixth.IsClassRegistered());
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
}

TEST(BaseApp, OtherMessagesGoToTheHandler)
{
    CBaseApp app;
    ASSERT_TRUE(app.CheckSingleInstance(false, false));
    // The handler gets the message and its two parameters; message 1090 sent with 2 and 40 answers
    // 42, any other message 0.
    app.SetMessageHandler([](uint32_t message, uint32_t wParam, int32_t lParam) {
        return message == 1090 ? wParam + uint32_t(lParam) : 0u;
    });
    std::optional<uint32_t> answer;
    // sendTo waits for its answer, so it runs on another thread while this one pumps events in
    // waitFor for the app to reply on.
    QThread* peer = QThread::create([&] {
        answer = platform::LocalClient::sendTo(QStringLiteral("VE817-Corvane-QT9XVK-Application"), 1090, 2, 40);
    });
    peer->start();
    EXPECT_TRUE(waitFor([&] { return peer->isFinished(); }));
    peer->wait();
    delete peer;
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 42u);
}

TEST(BaseApp, AnotherProgramClosesTheMainWindow)
{
    // The main window's close handling asks a question; requests that arrive
    // while it is open are still answered.
    class AskingWindow : public QMainWindow {
    public:
        std::optional<uint32_t> m_answerWhileAsking;
    protected:
        // Sends a request from another thread and pumps events until it is answered before
        // accepting the close, so the app has to serve requests while the close is under way.
        void closeEvent(QCloseEvent* event) override
        {
            QThread* peer = QThread::create([this] {
                m_answerWhileAsking =
                    platform::LocalClient::sendTo(QStringLiteral("VE817-Corvane-QT9XVK-Application"), 1090, 2, 0);
            });
            peer->start();
            waitFor([&] { return peer->isFinished(); });
            peer->wait();
            delete peer;
            QMainWindow::closeEvent(event);
        }
    };
    AskingWindow window;
    window.show();
    CBaseApp app;
    ASSERT_TRUE(app.CheckSingleInstance(false, false));
    app.SetMessageHandler([](uint32_t message, uint32_t, int32_t) { return message == 1090 ? 7u : 0u; });
    // The close is waited for after postTo returns; the answer 7 shows that the request made
    // during the close was served.
    EXPECT_TRUE(platform::LocalClient::postTo(QStringLiteral("VE817-Corvane-QT9XVK-Application"), CBaseApp::WM_CLOSE, 0, 0));
    EXPECT_TRUE(waitFor([&] { return window.isHidden(); }));
    ASSERT_TRUE(window.m_answerWhileAsking.has_value());
    EXPECT_EQ(*window.m_answerWhileAsking, 7u);
}

// The script writes its arguments and the two credential variables to a .tmp file and renames it,
// so the file appears whole and is never read half-written.
TEST(BaseApp, RestartNeverPutsCredentialsOnTheCommandLine)
{
    const QString out = testsupport::dataFolder() + QStringLiteral("/restart.out");
    const QString script = testsupport::dataFolder() + QStringLiteral("/restart.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n{ echo \"args:$*\"; echo \"usr:$QT9XVK_RESTART_USR\"; "
                               "echo \"pwd:$QT9XVK_RESTART_PWD\"; } > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(out)
                    .toLocal8Bit());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    {
        // While this process adopts orphans, a restart shows up as a child at once; an instance
        // never asked to restart must leave none.
        StartedPrograms started;
        ASSERT_TRUE(started.IsWatching());
        ASSERT_FALSE(StartedPrograms::Any()) << "the test has children of its own";
        {
            RestartingApp plain;
            plain.SetModulePath(script);
            ASSERT_TRUE(plain.CheckSingleInstance(false, false));
        }
        EXPECT_FALSE(StartedPrograms::Any()) << "a normal end starts the program again";
    }

    {
        RestartingApp app;
        app.SetModulePath(script);
        ASSERT_TRUE(app.CheckSingleInstance(false, false));
        // SetLogin with true asks for a restart; the end of this block starts the script with
        // -MultiOK alone, the user and password reaching it through QT9XVK_RESTART_USR and
        // QT9XVK_RESTART_PWD.
        app.SetLogin(true, QStringLiteral("op"), QStringLiteral("s3cret"));
        EXPECT_TRUE(app.IsRestarting());
    }
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out); }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(f.readAll());
    EXPECT_EQ(text, QStringLiteral("args:-MultiOK\nusr:op\npwd:s3cret\n"));
}

// An instance killed while it held its lock (also in the middle of taking a
// dead one's over, or before it could name itself in it) leaves nothing in
// the way of the next start, and nothing behind once that one ends; a lock
// a running copy holds still refuses a second start. Both programs.
TEST(BaseApp, AnInstanceKilledHoldingItsLockLeavesNothingInTheWay)
{
    for (const platform::ProgramIdentity& identity : {platform::corvaneIdentity(), platform::brevioIdentity()}) {
        SCOPED_TRACE(identity.name.toStdString());
        platform::setProgram(identity);
        const QString lockPath =
            platform::LocalEndpoint::socketPath(identity.windowIdentifier) + QStringLiteral(".lock");
        const QFileInfo lockInfo(lockPath);
        // The lock files there, "|" between.
        const auto leftLocks = [&] {
            return lockInfo.absoluteDir()
                .entryList({lockInfo.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name)
                .join(QLatin1Char('|'))
                .toStdString();
        };
        const auto startAlone = [&](const char* after) {
            CBaseApp app;
            EXPECT_TRUE(app.CheckSingleInstance(false, false)) << "refused after " << after;
            EXPECT_TRUE(app.HoldsInstanceLock()) << after;
            app.ExitInstance();
            app.ReleaseMutex();
            EXPECT_EQ(leftLocks(), "") << "left after " << after;
        };
        // The lock and the locks of a take-over of it, or those alone.
        for (const QString& first : {lockPath, lockPath + QStringLiteral(".rmlock")}) {
            for (int depth = 1; depth <= 2; ++depth) {
                SCOPED_TRACE(testing::Message() << QFileInfo(first).fileName().toStdString() << " " << depth);
                testsupport::LockHolderProcess holder(QString::fromUtf8(LOCK_HOLDER),
                                                      {QStringLiteral("hold"), first, QString::number(depth)},
                                                      testsupport::settingsFolder());
                ASSERT_FALSE(holder.WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull())
                    << holder.Errors().toStdString();
                // Killed, the holder leaves its files behind: depth names are expected, so depth 2
                // gives one "|" between two names.
                holder.Kill();
                const std::string left = leftLocks();
                ASSERT_EQ(std::count(left.begin(), left.end(), '|') + 1, depth) << left;
                startAlone("an instance killed holding its locks");
            }
        }
        {
            // An empty lock file dated five seconds back names no owner, and the start must still
            // get through.
            QFile nameless(lockPath);
            ASSERT_TRUE(nameless.open(QIODevice::WriteOnly));
            ASSERT_TRUE(
                nameless.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        }
        startAlone("an instance killed before it named itself in its lock");

        // This holder stays alive and keeps its lock, so a start must be refused however old the
        // file is.
        testsupport::LockHolderProcess running(QString::fromUtf8(LOCK_HOLDER),
                                               {QStringLiteral("hold"), lockPath, QStringLiteral("1")},
                                               testsupport::settingsFolder());
        ASSERT_FALSE(running.WaitForLine(QStringLiteral("held"), testsupport::longestWaitMs() / 4).isNull());
        // Older than any age at which a lock may be taken for a dead one's.
        QThread::msleep(1500);
        {
            CBaseApp second;
            EXPECT_FALSE(second.CheckSingleInstance(false, false)) << "a running copy's lock was taken";
        }
        // The refused start leaves only the running holder's lock file, with no take-over files.
        EXPECT_EQ(leftLocks(), lockInfo.fileName().toStdString());
        // A release line on its input makes the holder unlock and end within 5 s, and its lock
        // file goes with it.
        running.Write(QStringLiteral("release"));
        EXPECT_TRUE(running.Finish(5000));
        EXPECT_EQ(leftLocks(), "");
    }
    platform::setProgram(platform::corvaneIdentity());
}
