#include "support/ReadOnlyMount.h"

#include "support/OwnNamespace.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace testsupport {

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The flags a remount must keep: those of the mount the path lies on, which
// a namespace of a user that is not root may not clear.
unsigned long keptFlags(const QByteArray& path)
{
    struct statvfs st {};
    if (::statvfs(path.constData(), &st) != 0)
        return 0;
    unsigned long flags = 0;
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID},     {ST_NODEV, MS_NODEV},         {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME},   {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    for (const auto& [statFlag, mountFlag] : kept)
        if (st.f_flag & statFlag)
            flags |= mountFlag;
    return flags;
}
} // namespace

ReadOnlyMount::ReadOnlyMount()
{
    // Whether this process may mount: a folder of the test's own bound over itself.
    const QString probe = dataFolder() + QStringLiteral("/.read-only-probe");
    QDir().mkpath(probe);
    const QByteArray name = QFile::encodeName(probe);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) == 0) {
        ::umount2(name.constData(), MNT_DETACH);
        QDir().rmdir(probe);
        m_bCanMount = true;
        return;
    }
    m_error = QStringLiteral("mount: %1").arg(systemError(errno));
    QDir().rmdir(probe);
    if (!inOwnNamespace())
        m_bRanElsewhere = runCaseInOwnNamespace(QStringLiteral("no read-only mount here (%1)").arg(m_error),
                                                "ReadOnlyMount");
}

ReadOnlyMount::~ReadOnlyMount()
{
    while (!m_mounted.isEmpty())
        ::umount2(QFile::encodeName(m_mounted.takeLast()).constData(), MNT_DETACH);
}

bool ReadOnlyMount::BindOverItself(const QString& path, bool bReadOnly)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(absolute);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_error = QStringLiteral("mount --bind %1: %2").arg(absolute, systemError(errno));
        return false;
    }
    m_mounted.append(absolute);
    // A bind takes the flags of what it binds; the read-only one is set or
    // cleared by a remount of the bind alone.
    const unsigned long flags = MS_REMOUNT | MS_BIND | keptFlags(name) | (bReadOnly ? MS_RDONLY : 0);
    if (::mount(nullptr, name.constData(), nullptr, flags, nullptr) != 0) {
        m_error = QStringLiteral("mount -o remount,bind,%1 %2: %3")
                      .arg(bReadOnly ? QStringLiteral("ro") : QStringLiteral("rw"), absolute, systemError(errno));
        Free(absolute);
        return false;
    }
    return true;
}

bool ReadOnlyMount::Block(const QString& path)
{
    return BindOverItself(path, true);
}

bool ReadOnlyMount::Open(const QString& path)
{
    return BindOverItself(path, false);
}

bool ReadOnlyMount::Free(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const qsizetype at = m_mounted.lastIndexOf(absolute);
    if (at < 0) {
        m_error = QStringLiteral("%1 was not made read-only here").arg(absolute);
        return false;
    }
    // Detached with what lies inside it; a file still open keeps its way.
    if (::umount2(QFile::encodeName(absolute).constData(), MNT_DETACH) != 0) {
        m_error = QStringLiteral("umount %1: %2").arg(absolute, systemError(errno));
        return false;
    }
    const QString inside = absolute + QLatin1Char('/');
    for (qsizetype i = m_mounted.size() - 1; i >= at; --i)
        if (m_mounted[i] == absolute || m_mounted[i].startsWith(inside))
            m_mounted.removeAt(i);
    return true;
}

QString ReadOnlyMount::Reason()
{
    return systemError(EROFS);
}

} // namespace testsupport
