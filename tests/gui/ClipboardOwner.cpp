/*
 * Runs XCLIPSERVE_PROGRAM on the test's display, either holding clipboard and optional selection
 * text or offering a drag window. Start restarts that child and waits for it to print "ready\n".
 * DragOutcome reads later output into m_said. Text starts a separate short-lived child with
 * --print and returns its output. Release closes the child's input and waits, then kills it. Each
 * child gets PR_SET_PDEATHSIG, so it is killed if the test process dies.
 */
#include "ClipboardOwner.h"

#include "XServer.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>

ClipboardOwner::~ClipboardOwner() { Release(); }

bool ClipboardOwner::Hold(const QString& clipboard, const std::optional<QString>& selection)
{
    // For example, Hold("3.5", "7.074") passes --clipboard 3.5 --selection 7.074.
    QStringList arguments{QStringLiteral("--clipboard"), clipboard};
    if (selection)
        arguments << QStringLiteral("--selection") << *selection;
    return Start(arguments);
}

bool ClipboardOwner::OfferDrag(const QString& text) { return Start({QStringLiteral("--drag"), text}); }

QString ClipboardOwner::DragOutcome()
{
    // The pipe is read only while waited on: the test runs no event loop.
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(50);
    // Output accumulates across calls, so a line read earlier still counts.
    m_said += m_process.readAllStandardOutput();
    // "dropped" and "refused" are checked before "accepted", so once a drag ends its result wins
    // over an earlier "accepted".
    if (m_said.contains("dropped\n"))
        return QStringLiteral("dropped");
    if (m_said.contains("refused\n"))
        return QStringLiteral("refused");
    if (m_said.contains("accepted\n"))
        return QStringLiteral("accepted");
    return QString();
}

std::optional<QString> ClipboardOwner::Text()
{
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_server.Display());
    reader.setProcessEnvironment(env);
    reader.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    reader.start(QString::fromUtf8(XCLIPSERVE_PROGRAM), {QStringLiteral("--print")});
    // A timeout, a crash or a non-zero exit code all count as failure; the timeout is a quarter of
    // the longest wait.
    if (!reader.waitForFinished(testsupport::longestWaitMs() / 4) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        m_error = QStringLiteral("the clipboard could not be read: ") + reader.errorString() + QLatin1Char(' ') +
                  QString::fromLocal8Bit(reader.readAllStandardError());
        // The reader may still be running after a timeout.
        reader.kill();
        reader.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

bool ClipboardOwner::Start(const QStringList& arguments)
{
    Release();
    // Cleared so output from the previous child cannot satisfy the "ready" check.
    m_said.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_server.Display());
    m_process.setProcessEnvironment(env);
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(QString::fromUtf8(XCLIPSERVE_PROGRAM), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("xclipserve did not start: ") + m_process.errorString();
        return false;
    }
    // Each pass waits at most 100 ms, so an expired deadline or an exited child is noticed within
    // about that time.
    const QDeadlineTimer deadline(testsupport::longestWaitMs() / 2);
    while (!m_said.contains("ready\n")) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("xclipserve never came to hold its text: ")
                      + QString::fromLocal8Bit(m_said + m_process.readAllStandardError());
            // The failed child is not left running.
            Release();
            return false;
        }
        if (m_process.waitForReadyRead(100))
            m_said += m_process.readAllStandardOutput();
    }
    return true;
}

void ClipboardOwner::Release()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}
