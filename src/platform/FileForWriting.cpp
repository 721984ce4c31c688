#include "platform/FileForWriting.h"

#include "platform/RefusedFiles.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace platform {

FileForWriting::~FileForWriting()
{
    if (fd >= 0)
        ::close(fd);
}

namespace {
bool fail(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}
} // namespace

bool openForWriting(const QString& strPath, WriteWay way, FileForWriting& opened, QString* why,
                    const QByteArray& bytes)
{
    opened.refused = false;
    if (const QString refusal = RefusedFiles::Refusal(strPath, bytes); !refusal.isEmpty()) {
        opened.refused = true;
        return fail(why, refusal);
    }
    // The library judges the kind of file it is given itself.
    if (way == WriteWay::ByLibrary)
        return true;
    // Looked at before the open: opening a device can act on it (a serial
    // port keys a transmitter).
    if (const QString reason = notAFileReason(strPath); !reason.isEmpty())
        return fail(why, reason);
    if (way == WriteWay::Replace) {
        auto file = std::make_unique<QSaveFile>(strPath);
        if (!file->open(QIODevice::WriteOnly))
            return fail(why, file->errorString());
        opened.replacement = std::move(file);
        return true;
    }
    // Without O_CREAT: a file that is not there is made whole elsewhere. A
    // pipe put in the file's place meanwhile does not hold the open; the
    // writer looks at what it opened.
    const QByteArray name = QFile::encodeName(strPath);
    constexpr int flags = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | flags);
    opened.readable = fd >= 0;
    if (fd < 0)
        fd = ::open(name.constData(), O_WRONLY | flags);
    if (fd < 0)
        return fail(why, QString::fromLocal8Bit(std::strerror(errno)));
    opened.fd = fd;
    return true;
}

} // namespace platform
