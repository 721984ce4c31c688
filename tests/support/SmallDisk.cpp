/*
 * Mounts a tmpfs of the given size on a folder for one test and detaches it on destruction. When
 * the mount fails and the process is not yet in its own namespace, it hands the test case to
 * runCaseInOwnNamespace and records what that returned.
 */
#include "support/SmallDisk.h"

#include "support/OwnNamespace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace testsupport {

SmallDisk::SmallDisk(const QString& folder, const char* size) : m_folder(QDir(folder).absolutePath())
{
    QDir().mkpath(m_folder);
    // The size string goes to tmpfs as mount data, for example "size=16k".
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, size) == 0) {
        m_mounted = true;
        return;
    }
    m_error = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!inOwnNamespace())
        m_ranElsewhere = runCaseInOwnNamespace(QStringLiteral("no small file system here (%1)").arg(m_error), "SmallDisk");
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::Resize(const char* size)
{
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT, size) == 0;
}

void SmallDisk::Fill(const QString& filler)
{
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks first, then single bytes, so that even the last partial block gets
    // used.
    while (f.write(block) == block.size() && f.flush()) {
    }
    const QByteArray one(1, 'x');
    while (f.write(one) == 1 && f.flush()) {
    }
}

} // namespace testsupport
