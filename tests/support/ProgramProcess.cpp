#include "support/ProgramProcess.h"

#include "platform/LocalMessaging.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

#include <csignal>
#include <sys/prctl.h>

ProgramProcess::ProgramProcess(const QString& program, const QString& name, const QString& dataVariable)
    : m_program(program), m_name(name), m_dataVariable(dataVariable),
      m_dir(testsupport::rootFolder() + QStringLiteral("/program-XXXXXX"))
{
    for (const char* sub : {"settings", "data", "xdgdata"})
        QDir().mkpath(m_dir.filePath(QLatin1String(sub)));
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ProgramProcess::SettingsPath() const
{
    return m_dir.filePath(QStringLiteral("settings/QT9XVK/%1.ini").arg(m_name));
}

namespace {

// Qt keeps every settings file a process has read and reads it again only
// when its size or time stamp changed. The program rewrites its file at any
// moment; two writes of one size within a tick of the file system's clock
// (a port 8080 made 8081) would leave the later one unseen here for good. A
// copy under a name never read before is read afresh.
class FreshCopy {
public:
    FreshCopy(const QString& folder, const QString& path) : m_copy(folder + QStringLiteral("/stored-XXXXXX.ini"))
    {
        QFile file(path);
        if (m_copy.open() && file.open(QIODevice::ReadOnly))
            m_copy.write(file.readAll());
        m_copy.close();
    }
    QString FileName() const { return m_copy.fileName(); }
    QByteArray Bytes()
    {
        QFile file(m_copy.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryFile m_copy;
};

} // namespace

void ProgramProcess::SetStoredValue(const QString& name, const QVariant& value)
{
    FreshCopy copy(m_dir.path(), SettingsPath());
    {
        QSettings settings(copy.FileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Options/") + name, value);
    }
    QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
    QSaveFile file(SettingsPath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(copy.Bytes());
        file.commit();
    }
}

QVariant ProgramProcess::StoredValue(const QString& name) const
{
    FreshCopy copy(m_dir.path(), SettingsPath());
    QSettings settings(copy.FileName(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Options/") + name);
}

QString ProgramProcess::StoredText() const
{
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no settings file: %1)").arg(file.errorString());
    return QString::fromUtf8(file.readAll());
}

bool ProgramProcess::Start(const QMap<QString, QString>& environment, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("settings")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("xdgdata")));
    env.insert(m_dataVariable, m_dir.filePath(QStringLiteral("data")));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    // XDG_RUNTIME_DIR stays the test's: the programs meet there.
    m_process.setProcessEnvironment(env);
    // Into a file: a pipe nobody reads would stall the program once full.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("output.txt")));
    // A test that dies takes the program with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(m_program, arguments);
    return m_process.waitForStarted(5000);
}

bool ProgramProcess::WaitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

bool ProgramProcess::EndedCleanly() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

bool ProgramProcess::EndedByExit() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit;
}

bool ProgramProcess::RequestClose(const QString& identifier)
{
    return platform::LocalClient::postTo(identifier, 0x0010 /* WM_CLOSE */, 0, 0);
}

QString ProgramProcess::Diagnostics() const
{
    QFile file(m_dir.filePath(QStringLiteral("output.txt")));
    const QString output = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    const QString state = m_process.state() != QProcess::NotRunning ? QStringLiteral("running")
                          : m_process.exitStatus() == QProcess::CrashExit
                              ? QStringLiteral("ended by signal %1").arg(m_process.exitCode())
                              : QStringLiteral("ended, exit code %1").arg(m_process.exitCode());
    return QStringLiteral("%1 %2; its output:\n%3").arg(m_name, state, output);
}
