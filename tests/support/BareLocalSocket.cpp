/*
 * Speaks to a program's local socket through a bare POSIX stream socket that reads only inside
 * ReceiveAnswers. m_fd is the only state: it is -1 after a failed connect or after Close, and each
 * method checks it first. Send tries once without blocking, SendAll blocks until everything is
 * written, and ReceiveAnswers returns whole 4-byte answers.
 */
#include "support/BareLocalSocket.h"

#include "platform/LocalMessaging.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

BareLocalSocket::BareLocalSocket(const QString& identifier)
{
    const QByteArray path = QFile::encodeName(platform::LocalEndpoint::socketPath(identifier));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // There is no room for the path plus its terminating zero, so m_fd stays -1 and Connected() is
    // false.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Close();
}

BareLocalSocket::~BareLocalSocket()
{
    Close();
}

void BareLocalSocket::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

qint64 BareLocalSocket::Send(const QByteArray& bytes)
{
    if (m_fd < 0)
        return -1;
    const ssize_t n = ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0)
        return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

bool BareLocalSocket::SendAll(const QByteArray& bytes)
{
    if (m_fd < 0)
        return false;
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::send(m_fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR)
            return false;
        at += std::max<ssize_t>(n, 0);
    }
    return true;
}

QByteArray BareLocalSocket::ReceiveAnswers(int max, int ms)
{
    if (m_fd < 0)
        return {};
    pollfd p{m_fd, POLLIN, 0};
    // A timeout gives an empty but non-null array, which the caller can tell apart from the null
    // returned on a closed connection.
    if (::poll(&p, 1, ms) <= 0)
        return QByteArray("");
    // The size is rounded down to whole answers, with at least one: max 10 asks for 8 bytes, and
    // max 2 asks for 4.
    QByteArray bytes(std::max(4, max - max % 4), Qt::Uninitialized);
    const ssize_t n = ::recv(m_fd, bytes.data(), size_t(bytes.size()), 0);
    if (n <= 0)
        return {};
    bytes.truncate(n);
    // Answers are taken whole.
    while (bytes.size() % 4 != 0) {
        char more[4];
        // This blocks for the rest of a split answer: after 6 bytes, it asks for 2 more.
        const ssize_t m = ::recv(m_fd, more, size_t(4 - bytes.size() % 4), 0);
        if (m <= 0)
            return {};
        bytes.append(more, m);
    }
    return bytes;
}

} // namespace testsupport
