#pragma once
// A folder on a small file system of its own, for a disk that is really
// full; unmounted at the end. Needs the right to mount (root).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(const QString& path, const char* size = "size=64k") : m_path(path)
    {
        QDir().mkpath(path);
        const QByteArray p = QFile::encodeName(path);
        m_mounted = ::mount("tmpfs", p.constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool IsMounted() const { return m_mounted; }
    // More (or less) room, keeping what it holds.
    bool Resize(const char* size)
    {
        const QByteArray p = QFile::encodeName(m_path);
        return ::mount("tmpfs", p.constData(), "tmpfs", MS_REMOUNT, size) == 0;
    }

    // Fills the disk to the last byte with the file given.
    static void Fill(const QString& filler)
    {
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        const QByteArray one(1, 'x');
        while (f.write(one) == 1 && f.flush()) {
        }
    }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace testsupport
