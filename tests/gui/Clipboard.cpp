/*
 * Writes the text to clipboard.txt in a temporary directory, then starts the program named by
 * XCLIPBOARD_PROGRAM on the test's display with that file's path and keeps it running as the
 * owner. Put counts as done only once the child prints "ready" on standard output. Stop ends the
 * child by closing its input, killing it after three seconds; the destructor calls Stop.
 */
#include "Clipboard.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcessEnvironment>

Clipboard::~Clipboard()
{
    Stop();
}

void Clipboard::Stop()
{
    if (m_owner.state() == QProcess::NotRunning)
        return;
    m_owner.closeWriteChannel();
    if (!m_owner.waitForFinished(3000)) {
        m_owner.kill();
        m_owner.waitForFinished(3000);
    }
}

bool Clipboard::Put(const QString& text)
{
    // Stops any earlier child first, so it has exited before the file is rewritten and a new one
    // starts.
    Stop();
    const QString path = m_dir.filePath(QStringLiteral("clipboard.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) != text.toUtf8().size()) {
        m_error = QStringLiteral("cannot write ") + path;
        return false;
    }
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_server.Display());
    // Dropped so the child does not inherit the test process's platform setting.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_owner.setProcessEnvironment(env);
    m_owner.setProcessChannelMode(QProcess::SeparateChannels);
    m_owner.start(QString::fromUtf8(XCLIPBOARD_PROGRAM), {path});
    if (!m_owner.waitForStarted(10000)) {
        m_error = QStringLiteral("xclipboard did not start: ") + m_owner.errorString();
        return false;
    }
    QByteArray said;
    // Each read waits a quarter of the longest wait; the loop ends at "ready" or at a read that
    // times out.
    const int waitMs = testsupport::longestWaitMs() / 4;
    while (!said.contains("ready") && m_owner.waitForReadyRead(waitMs))
        said += m_owner.readAllStandardOutput();
    if (!said.contains("ready")) {
        m_error = QStringLiteral("xclipboard did not take the clipboard: ") + QString::fromLocal8Bit(m_owner.readAllStandardError());
        return false;
    }
    return true;
}
