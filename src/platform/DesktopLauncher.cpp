/*
 * Writes a desktop launcher file for a program through writeFileAtomically, then adds execute
 * permission for the owner.
 */
#include "platform/DesktopLauncher.h"

#include "platform/DataFolder.h"

#include <QFile>

namespace platform {

bool writeDesktopLauncher(const QString& folder, const QString& name, const QString& program, const QString& icon,
                          QString* errorText)
{
    if (folder.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("There is no desktop folder.");
        return false;
    }
    // A launcher named "Foo" is written to FOLDER/Foo.desktop.
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
    // The name fills both Name and Comment, and the program's path is quoted in Exec.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%1\nExec=\"%2\"\nTerminal=false\n")
                       .arg(name, program);
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(icon);
    if (!writeFileAtomically(path, text.toUtf8(), errorText))
        return false;
    QFile launcher(path);
    // The file is already written at this point, so a failure here leaves a launcher that is not
    // executable and returns false.
    if (!launcher.setPermissions(launcher.permissions() | QFile::ExeOwner | QFile::ExeUser)) {
        if (errorText)
            *errorText = launcher.errorString();
        return false;
    }
    return true;
}

} // namespace platform
