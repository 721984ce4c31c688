#include "platform/StaleLockFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {
const QLatin1String kRemovalSuffix(".rmlock");

// Taken over when its holder has gone, and given up again: the file goes.
bool TakeOverAndRelease(const QString& path, const std::function<void()>& whileHeld)
{
    QLockFile lock(path);
    // Age alone never takes a lock from a live holder: one still held is
    // refused by the system's lock on it, whatever its age.
    lock.setStaleLockTime(StaleLockFiles::kNamelessStaleMs);
    if (!lock.tryLock(0))
        return false;
    if (whileHeld)
        whileHeld();
    lock.unlock();
    return true;
}
} // namespace

bool StaleLockFiles::clear(const QString& lockPath, const std::function<void()>& whileHeld)
{
    const QFileInfo info(lockPath);
    const QDir folder = info.absoluteDir();
    const QString base = info.fileName();
    QStringList removals;
    for (const QString& name : folder.entryList({base + kRemovalSuffix + QLatin1Char('*')},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        QString rest = name.mid(base.size());
        while (rest.startsWith(kRemovalSuffix))
            rest.remove(0, kRemovalSuffix.size());
        if (rest.isEmpty())
            removals << name;
    }
    // The lock of a removal before the lock it guarded: taking a stale one
    // over makes and removes the lock one deeper.
    std::sort(removals.begin(), removals.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : std::as_const(removals))
        TakeOverAndRelease(folder.filePath(name), {});
    return TakeOverAndRelease(folder.filePath(base), whileHeld);
}

} // namespace platform
