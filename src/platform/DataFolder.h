#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The folder that holds the operator's data files ("the program folder" of the
// design): the environment override when set, else the per-user data folder.
QString dataFolder();
QString dataFilePath(const QString& fileName);
// Makes the data folder again when the file is one of it: a write kept
// while the folder could not be made goes there once it can.
void remakeDataFolderFor(const QString& filePath);

// Writes the whole file through a temporary and an atomic rename, so a failure
// never leaves half a file and never loses the old one; a file the program
// leaves as it is (openForWriting) is not written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// A folder of this run of the program in the system's temporary folder that
// only this user can enter, for files written for another program to show:
// a name fixed in the shared temporary folder could be taken beforehand by
// someone else's link. Made at the first call under a name nobody can
// foresee, and removed when the program ends; empty (with the reason) when
// it cannot be made.
QString privateTempFolder(QString* errorText = nullptr);

// The operator's desktop folder, where the desktop's user folders name it
// (XDG_DESKTOP_DIR in user-dirs.dirs, else Desktop in the home folder); made
// when it is not there yet, as on an account no desktop has run on. Empty
// (with the reason) when there is none and it cannot be made.
QString desktopFolder(QString* errorText = nullptr);

} // namespace platform
