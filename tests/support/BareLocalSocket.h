#pragma once
// A client of a program's local socket on a bare system socket: it takes in
// nothing unless asked to, as a client that never reads its answers does
// (Qt's own socket takes them in whenever it waits, to write or to connect).
#include <QByteArray>
#include <QString>

namespace testsupport {

class BareLocalSocket {
public:
    // Connected to the socket of that identifier (its path as the programs
    // form it), or not (Connected()).
    explicit BareLocalSocket(const QString& identifier);
    ~BareLocalSocket();
    BareLocalSocket(const BareLocalSocket&) = delete;
    BareLocalSocket& operator=(const BareLocalSocket&) = delete;

    bool Connected() const { return m_fd >= 0; }
    void Close();
    // Without waiting: the bytes taken (0 when none fit now), or -1 once the
    // program has closed the connection.
    qint64 Send(const QByteArray& bytes);
    // All of them, waiting as long as it takes; false once the connection is closed.
    bool SendAll(const QByteArray& bytes);
    // Whole answers (4 bytes each), up to max bytes, waiting up to ms for
    // the first: empty when none came, null once the connection is closed.
    QByteArray ReceiveAnswers(int max, int ms);

private:
    int m_fd = -1;
};

} // namespace testsupport
