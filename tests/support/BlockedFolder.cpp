/*
 * Blocks a folder by moving it to the same path with ".blocked" added and putting a regular file
 * at its name; Restore, which the destructor also runs, swaps them back. Both first try renameat2
 * with RENAME_EXCHANGE, which swaps the two names in one step, and fall back to two separate
 * renames where the system lacks it. m_bBlocked records success, so Restore on an unblocked object
 * does nothing and returns true.
 */
#include "support/BlockedFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <utility>

namespace testsupport {

namespace {
QString asideOf(const QString& path)
{
    return path + QStringLiteral(".blocked");
}

enum class Exchange { Done, Failed, Unsupported };

// Swaps the two names in one step: a program that remakes its folder
// whenever it looks for it finds no moment where the name is free.
Exchange exchange(const QString& first, const QString& second)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD,
                    QFile::encodeName(second).constData(), RENAME_EXCHANGE) == 0)
        return Exchange::Done;
    // ENOSYS or EINVAL means the call or the flag is not supported here, so the caller takes the
    // two-step way. Any other error is treated as a real failure.
    return errno == ENOSYS || errno == EINVAL ? Exchange::Unsupported : Exchange::Failed;
#else
    (void)first;
    (void)second;
    return Exchange::Unsupported;
#endif
}

bool writeBlocker(const QString& path)
{
    QFile blocker(path);
    return blocker.open(QIODevice::WriteOnly) && blocker.write("not a folder\n") > 0;
}
} // namespace

BlockedFolder::BlockedFolder(QString path) : m_path(std::move(path))
{
    // The folder is made first, so there is always something to move aside.
    QDir().mkpath(m_path);
    const QString aside = asideOf(m_path);
    if (writeBlocker(aside)) {
        switch (exchange(aside, m_path)) {
        case Exchange::Done:
            m_bBlocked = true;
            return;
        case Exchange::Failed:
            QFile::remove(aside);
            return;
        case Exchange::Unsupported:
            QFile::remove(aside);
            break;
        }
    }
    // Two steps where the names cannot be swapped at once.
    if (!QDir().rename(m_path, aside))
        return;
    m_bBlocked = writeBlocker(m_path);
    if (!m_bBlocked)
        QDir().rename(aside, m_path);
}

BlockedFolder::~BlockedFolder()
{
    Restore();
}

bool BlockedFolder::Restore()
{
    if (!m_bBlocked)
        return true;
    const QString aside = asideOf(m_path);
    switch (exchange(aside, m_path)) {
    case Exchange::Done:
        if (!QFile::remove(aside))
            return false;
        break;
    case Exchange::Failed:
        return false;
    case Exchange::Unsupported:
        // This undoes it in two steps: the blocking file goes, then the folder gets its name back.
        if (!QFile::remove(m_path) || !QDir().rename(aside, m_path))
            return false;
        break;
    }
    m_bBlocked = false;
    return true;
}

} // namespace testsupport
