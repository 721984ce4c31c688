/*
 * Starts the holder with its own XDG_CONFIG_HOME and reads its standard output line by line,
 * keeping any unfinished line in m_pending from one WaitForLine call to the next. Kill and the
 * destructor end it with SIGKILL and reap it.
 */
#include "support/LockHolderProcess.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

LockHolderProcess::LockHolderProcess(const QString& program, const QStringList& arguments,
                                     const QString& configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    m_process.setProcessEnvironment(env);
    // Runs in the child before exec, so the kernel kills the holder when the test process dies.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(program, arguments);
    // If it has not started within 5 s, m_pid stays 0 and Kill sends no signal.
    if (m_process.waitForStarted(5000))
        m_pid = m_process.processId();
}

LockHolderProcess::~LockHolderProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        Kill();
}

QString LockHolderProcess::WaitForLine(const QString& prefix, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        m_pending += m_process.readAllStandardOutput();
        // Lines that lack the prefix are dropped for good; a trailing partial line waits in
        // m_pending.
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QString line = QString::fromLocal8Bit(m_pending.left(end));
            m_pending.remove(0, end + 1);
            if (line.startsWith(prefix))
                return line;
        }
        const qint64 left = ms - clock.elapsed();
        // Gives up early once the process has ended and nothing unread is left.
        if (left <= 0 || (m_process.state() == QProcess::NotRunning && m_process.bytesAvailable() == 0))
            return {};
        // Each wait is capped at 100 ms, so the deadline is checked again at least that often.
        m_process.waitForReadyRead(int(std::min<qint64>(left, 100)));
    }
}

void LockHolderProcess::Write(const QString& line)
{
    m_process.write((line + QLatin1Char('\n')).toLocal8Bit());
    m_process.waitForBytesWritten(2000);
}

void LockHolderProcess::Kill()
{
    if (m_pid > 0 && m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_pid), SIGKILL);
    // Reaped: a killed process that is not counts as running.
    m_process.waitForFinished(10000);
}

bool LockHolderProcess::Finish(int ms)
{
    // A crash or a nonzero exit code gives false even when the end came in time.
    return (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms)) &&
           m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString LockHolderProcess::Errors()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

} // namespace testsupport
