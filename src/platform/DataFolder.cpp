/*
 * Places the operator's data files and writes files whole. The data folder comes from the
 * environment variable that program() names, else Qt's per-user data location, else
 * ~/.local/share/ plus the program's name. Whole-file writes go through openForWriting's Replace
 * way and a QSaveFile. One private temporary folder is kept for the run, and the desktop folder is
 * found and made on demand.
 */
#include "platform/DataFolder.h"
#include "platform/FileForWriting.h"
#include "platform/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace platform {

namespace {
QString dataFolderName()
{
    QString folder = qEnvironmentVariable(program().dataDirVariable.toLatin1().constData());
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/") + program().name;
    return folder;
}
} // namespace

QString dataFolder()
{
    const QString folder = dataFolderName();
    // The result of mkpath is not checked, so the path is returned even when the folder could not
    // be made.
    QDir().mkpath(folder);
    return folder;
}

QString dataFilePath(const QString& fileName)
{
    return dataFolder() + QLatin1Char('/') + fileName;
}

void remakeDataFolderFor(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    // Both paths are cleaned and absolute, so "/x//data/" matches "/x/data"; a file in any other
    // folder never has its folder made here.
    if (QDir::cleanPath(folder) == QDir::cleanPath(QFileInfo(dataFolderName()).absoluteFilePath()))
        QDir().mkpath(folder);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText)
{
    FileForWriting opened;
    // A refused file, a path that holds no ordinary file, or a failed open all end here, with
    // errorText already set.
    if (!openForWriting(path, WriteWay::Replace, opened, errorText, bytes))
        return false;
    QSaveFile& file = *opened.replacement;
    // The bytes may sit in the device's buffer until flushed, and commit()
    // would rename a truncated copy over the old file when that write fails.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        // Dropping the temporary leaves the old file as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

QString privateTempFolder(QString* errorText)
{
    // One folder for the whole run; QTemporaryDir removes it when this static is destroyed at
    // exit.
    static std::unique_ptr<QTemporaryDir> folder;
    // A folder removed meanwhile is made again under a new name.
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()) {
        QString name = program().name;
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (name.isEmpty())
            name = QStringLiteral("program");
        // A program named "a/b" gets a folder such as /tmp/a-b-XXXXXX, with the X's replaced by
        // random characters.
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + name +
                                                 QStringLiteral("-XXXXXX"));
        if (!folder->isValid()) {
            if (errorText)
                *errorText = folder->errorString();
            // Nothing is kept, so the next call tries again.
            folder.reset();
            return {};
        }
        // No way in for anyone else, whatever the umask says.
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
    return folder->path();
}

QString desktopFolder(QString* errorText)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("no desktop folder is named");
        return {};
    }
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        if (errorText)
            *errorText = QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    return folder;
}

} // namespace platform
