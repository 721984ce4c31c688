#pragma once
// A folder the program cannot write, as root cannot make one with
// permissions: the folder is moved aside and a regular file takes its name,
// so every path through it fails ("Not a directory"). Restore (or the end
// of the object) puts the folder back as it was. Where the system can, the
// two names are swapped in one step: a program that remakes its folder
// whenever it uses it would otherwise take the free name in between.
#include <QString>

namespace testsupport {

class BlockedFolder {
public:
    // Blocks the folder at once; IsBlocked tells whether that worked.
    explicit BlockedFolder(QString path);
    ~BlockedFolder();
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

    bool IsBlocked() const { return m_bBlocked; }
    // The folder back, with what it held; false when that failed.
    bool Restore();

private:
    QString m_path;
    bool m_bBlocked = false;
};

} // namespace testsupport
