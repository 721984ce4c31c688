/*
 * Starts a program file as a process of its own, after checking that the path names an existing,
 * executable regular file. Each failure is handed back through pstrReason as a reason, and is not
 * raised.
 */
#include "platform/ProgramStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

bool startProgram(const QString& path, QString* pstrReason)
{
    const QFileInfo file(path);
    QString reason;
    if (!file.exists())
        reason = QStringLiteral("The file is not there.");
    else if (!file.isFile() || !file.isExecutable())
        reason = QStringLiteral("It is no program that can be started.");
    else {
        QProcess process;
        process.setProgram(file.absoluteFilePath());
        process.setWorkingDirectory(file.absolutePath());
        process.setStandardInputFile(QProcess::nullDevice());
        // On success the function returns at once, leaving pstrReason unchanged.
        if (process.startDetached())
            return true;
        reason = process.errorString();
    }
    if (pstrReason)
        *pstrReason = reason;
    return false;
}

} // namespace platform
