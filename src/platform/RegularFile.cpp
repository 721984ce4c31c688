#include "platform/RegularFile.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
} // namespace

QString notAFileReason(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindReason(st.st_mode);
}

bool openRegularFile(QFile& file, QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QByteArray name = QFile::encodeName(file.fileName());
    // The kind is looked at before the open as well as after it: opening a
    // device can act on it, and the name may be swapped for a pipe between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(systemError(errno));
    if (const QString reason = kindReason(st.st_mode); !reason.isEmpty())
        return fail(reason);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));
    QString reason;
    if (::fstat(fd, &st) != 0)
        reason = systemError(errno);
    else
        reason = kindReason(st.st_mode);
    if (!reason.isEmpty()) {
        ::close(fd);
        return fail(reason);
    }
    // The flag stays: an ordinary file on a disk reads the same with it,
    // and one of the kernel's own that waits for news (/proc/kmsg) gives an
    // error instead of holding the reader.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

bool readRegularFile(const QString& path, QByteArray* bytes, QString* why)
{
    QFile file(path);
    if (!openRegularFile(file, why))
        return false;
    QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = file.errorString();
        return false;
    }
    if (bytes)
        *bytes = std::move(all);
    return true;
}

bool appendToRegularFile(const QString& path, const QByteArray& bytes, QString* why, bool* pbOpened)
{
    if (pbOpened)
        *pbOpened = false;
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Without O_CREAT: a file that is not there is made whole elsewhere.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));
    if (pbOpened)
        *pbOpened = true;
    struct stat st {};
    QString reason;
    if (::fstat(fd, &st) != 0)
        reason = systemError(errno);
    else
        reason = kindReason(st.st_mode);
    if (!reason.isEmpty()) {
        ::close(fd);
        return fail(reason);
    }
    const off_t before = st.st_size;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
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
        return fail(reason);
    }
    // On the disk already: a failing close must not have them written twice.
    ::close(fd);
    return true;
}

} // namespace platform
