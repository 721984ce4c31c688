#pragma once
// One run of settings-lock-holder (tests/platform/holder), the other process
// of the lock tests: what it says line by line, its end, and a SIGKILL. It
// dies with the test.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class LockHolderProcess {
public:
    // program: the holder's path; configHome: its XDG_CONFIG_HOME (where the
    // programs' settings go).
    LockHolderProcess(const QString& program, const QStringList& arguments, const QString& configHome);
    ~LockHolderProcess();
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    qint64 Pid() const { return m_pid; }
    // The next line it says that begins with prefix (the lines before it
    // skipped), or a null string when none comes within ms.
    QString WaitForLine(const QString& prefix, int ms);
    // A line to its input.
    void Write(const QString& line);
    // Killed at once (SIGKILL), and its end awaited.
    void Kill();
    // Ended by itself within ms, with exit code 0.
    bool Finish(int ms);
    // What it printed on its error output, for failure messages.
    QString Errors();

private:
    QProcess m_process;
    qint64 m_pid = 0;
    QByteArray m_pending;
};

} // namespace testsupport
