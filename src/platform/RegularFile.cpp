#include "platform/RegularFile.h"

#include "platform/FileForWriting.h"

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
QString kindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a file");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What keeps the file open on fd from being taken as a file, or the
// system's error; st holds what the system says of it.
QString openedKindReason(int fd, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        return systemError(errno);
    return kindReason(st.st_mode);
}

bool fail(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}

// Both kinds of lock another program may hold on a whole file: flock (the
// flock command, most logbook programs) and a POSIX record lock (lockf).
// Either held elsewhere: false, with the fd holding neither.
bool tryLockWhole(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 0;
    record.l_len = 0;
    if (::fcntl(fd, F_SETLK, &record) != 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return true;
}

// Waits up to nWaitMs for the locks, a few milliseconds at a time.
bool lockWhole(int fd, int nWaitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMs);
    for (;;) {
        if (tryLockWhole(fd))
            return true;
        if (errno != EWOULDBLOCK && errno != EAGAIN && errno != EACCES && errno != EINTR)
            return true;  // a file system without locks: no one can hold one
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace

QString notAFileReason(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindReason(st.st_mode);
}

QString fileIdentity(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

bool openRegularFile(QFile& file, QString* why)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    // The kind is looked at before the open as well as after it: opening a
    // device can act on it, and the name may be swapped for a pipe between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(why, systemError(errno));
    if (const QString reason = kindReason(st.st_mode); !reason.isEmpty())
        return fail(why, reason);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(why, systemError(errno));
    if (const QString reason = openedKindReason(fd, st); !reason.isEmpty()) {
        ::close(fd);
        return fail(why, reason);
    }
    // The flag stays: an ordinary file on a disk reads the same with it,
    // and one of the kernel's own that waits for news (/proc/kmsg) gives an
    // error instead of holding the reader.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(why, file.errorString());
    }
    return true;
}

bool readRegularFile(const QString& path, QByteArray* bytes, QString* why)
{
    QFile file(path);
    if (!openRegularFile(file, why))
        return false;
    QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(why, file.errorString());
    if (bytes)
        *bytes = std::move(all);
    return true;
}

bool appendToRegularFile(const QString& path, const QByteArray& bytes, QString* why, AppendFailure* pFailure,
                         int nLockWaitMs, AppendStart start)
{
    auto failed = [pFailure](AppendFailure failure) {
        if (pFailure)
            *pFailure = failure;
    };
    failed(AppendFailure::NotOpened);
    FileForWriting opened;
    if (!openForWriting(path, WriteWay::Append, opened, why, bytes)) {
        if (opened.refused)
            failed(AppendFailure::Refused);
        return false;
    }
    failed(AppendFailure::NotWritten);
    // Its last byte is read to see where the addition starts; a file that
    // may be written but not read is taken as it is.
    const bool readable = start == AppendStart::OnItsOwnLine && opened.readable;
    const int fd = std::exchange(opened.fd, -1);
    struct stat st {};
    QString reason = openedKindReason(fd, st);
    if (!reason.isEmpty()) {
        ::close(fd);
        return fail(why, reason);
    }
    // Another program writing to the file holds its lock meanwhile: what is
    // added here would land inside what it writes, or be written over.
    if (!lockWhole(fd, nLockWaitMs)) {
        ::close(fd);
        return fail(why, QStringLiteral("another program holds it locked"));
    }
    if (const QString changed = openedKindReason(fd, st); !changed.isEmpty()) {
        ::close(fd);
        return fail(why, changed);
    }
    const off_t before = st.st_size;
    QByteArray added;
    if (readable && before > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, before - 1) != 1) {
            reason = systemError(errno ? errno : EIO);
            ::close(fd);
            return fail(why, reason);
        }
        if (last == '\r')
            added = "\n";
        else if (last != '\n')
            added = "\r\n";
    }
    added += bytes;
    const char* p = added.constData();
    qsizetype left = added.size();
    while (left > 0 && reason.isEmpty()) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n < 0 && errno != EINTR) {
            reason = systemError(errno);
        } else if (n == 0) {
            reason = systemError(EIO);
        }
    }
    if (reason.isEmpty() && ::fdatasync(fd) != 0)
        reason = systemError(errno);
    if (!reason.isEmpty()) {
        // Half an addition would join the next one's bytes to a torn line.
        [[maybe_unused]] const int undone = ::ftruncate(fd, before);
        ::close(fd);
        return fail(why, reason);
    }
    // On the disk already: a failing close must not have them written twice.
    ::close(fd);
    failed(AppendFailure::None);
    return true;
}

} // namespace platform
