/*
 * Carries requests to a LocalEndpoint over a local socket as 12-byte little-endian records
 * (message, wParam, lParam) and reads 4-byte answers, pairing each answer with the oldest request
 * written. A request waits in m_queue, moves to m_sent when written, and goes to m_done with its
 * answer, or with nullopt when the link is lost. deliver, queued on the event loop by
 * scheduleDelivery, hands m_done to the replies. sendNext writes only while m_sent is empty;
 * requestAtOnce alone adds behind requests on the wire. m_answerTimer runs while a connection or
 * answer is due, and its timeout is loseLink.
 */
#include "platform/LocalLink.h"

#include "platform/LocalMessaging.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace platform {

LocalLink::LocalLink(QObject* parent) : QObject(parent)
{
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, &LocalLink::loseLink);
}

LocalLink::~LocalLink()
{
    if (m_socket) {
        // Disconnected before abort, so that signals abort may emit never reach loseLink on an
        // object being destroyed.
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        m_socket->abort();
    }
}

bool LocalLink::open(const QString& identifier)
{
    // Reopening drops whatever the previous connection held, without calling its replies.
    close();
    m_identifier = identifier;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(LocalEndpoint::socketPath(identifier));
    // A refused local socket is unconnected at once; the new socket is then discarded and the link
    // stays closed.
    if (socket->state() == QLocalSocket::UnconnectedState)
        return false;
    m_socket = std::move(socket);
    m_open = true;
    m_connected = false;
    m_bLostPending = false;
    connect(m_socket.get(), &QLocalSocket::readyRead, this, &LocalLink::onReadyRead);
    connect(m_socket.get(), &QLocalSocket::disconnected, this, &LocalLink::loseLink);
    connect(m_socket.get(), &QLocalSocket::errorOccurred, this, [this] {
        // Refused, or gone: either way nothing will answer.
        if (!m_connected || !m_socket || m_socket->state() != QLocalSocket::ConnectedState)
            loseLink();
    });
    // The connection may be made within connectToServer; then no timer runs until a request is
    // written.
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        m_connected = true;
    } else {
        connect(m_socket.get(), &QLocalSocket::connected, this, &LocalLink::onConnected);
        // The time to connect counts as the first answer's.
        m_answerTimer.start(m_nAnswerTimeoutMs);
    }
    return true;
}

void LocalLink::onConnected()
{
    // Also reached after close or loseLink have already ended the link.
    if (!m_open || m_connected)
        return;
    m_connected = true;
    m_answerTimer.stop();
    // Requests made while connecting went to m_queue; the first one goes out now.
    sendNext();
}

void LocalLink::close()
{
    m_open = false;
    m_connected = false;
    m_answerTimer.stop();
    m_queue.clear();
    m_sent.clear();
    m_done.clear();
    m_bLostPending = false;
    if (m_socket) {
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        m_socket->abort();
        // Possibly from within one of its own signals.
        m_socket.release()->deleteLater();
    }
}

void LocalLink::request(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply, int kind)
{
    if (!m_open) {
        // Refused as a lost link is: the reply still comes, later.
        m_done.emplace_back(std::move(reply), std::nullopt);
        scheduleDelivery();
        return;
    }
    m_queue.push_back({message, wParam, lParam, std::move(reply), kind, false});
    sendNext();
}

void LocalLink::requestUrgent(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply, int kind)
{
    if (!m_open) {
        m_done.emplace_back(std::move(reply), std::nullopt);
        scheduleDelivery();
        return;
    }
    // Stops at the first non-urgent entry: with [U1, N1, N2] queued, a new urgent U2 lands between
    // U1 and N1.
    const auto after = std::find_if(m_queue.begin(), m_queue.end(), [](const Entry& e) { return !e.urgent; });
    m_queue.insert(after, {message, wParam, lParam, std::move(reply), kind, true});
    sendNext();
}

void LocalLink::requestAtOnce(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply, int kind)
{
    if (!m_open) {
        m_done.emplace_back(std::move(reply), std::nullopt);
        scheduleDelivery();
        return;
    }
    Entry e{message, wParam, lParam, std::move(reply), kind, true};
    // The entry is marked urgent, so requestUrgent calls made later still insert behind it.
    if (!m_connected) {
        // First once the connection is made.
        m_queue.push_front(std::move(e));
        return;
    }
    const bool written = write(e);
    // Read before the push: only when nothing was awaited does the timer start here, because
    // readAnswers restarts it after each answer.
    const bool first = m_sent.empty();
    // Kept in m_sent even when the write failed, so loseLink replies nullopt to it.
    m_sent.push_back(std::move(e));
    if (!written) {
        loseLink();
        return;
    }
    // Behind others, the silence is timed from their last answer.
    if (first)
        m_answerTimer.start(m_nAnswerTimeoutMs);
    emit requestWritten(kind);
}

int LocalLink::dropQueued(int kind)
{
    const auto before = m_queue.size();
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [kind](const Entry& e) { return e.kind == kind; }),
                  m_queue.end());
    return int(before - m_queue.size());
}

bool LocalLink::hasQueued(int kind) const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [kind](const Entry& e) { return e.kind == kind; });
}

bool LocalLink::write(const Entry& e)
{
    // The record layout must match what LocalEndpoint::onReadyRead peeks: three 4-byte
    // little-endian fields.
    uchar bytes[12];
    qToLittleEndian<uint32_t>(e.message, bytes);
    qToLittleEndian<uint32_t>(e.wParam, bytes + 4);
    qToLittleEndian<int32_t>(e.lParam, bytes + 8);
    if (m_socket->write(reinterpret_cast<const char*>(bytes), 12) != 12)
        return false;
    m_socket->flush();
    return true;
}

void LocalLink::sendNext()
{
    // Holds one ordinary request on the wire at a time; the rest wait for its answer.
    if (!m_open || !m_connected || !m_sent.empty() || m_queue.empty())
        return;
    Entry e = std::move(m_queue.front());
    m_queue.pop_front();
    const bool written = write(e);
    const int kind = e.kind;
    m_sent.push_back(std::move(e));
    if (!written) {
        loseLink();
        return;
    }
    m_answerTimer.start(m_nAnswerTimeoutMs);
    emit requestWritten(kind);
}

void LocalLink::onReadyRead()
{
    readAnswers();
    sendNext();
}

void LocalLink::readAnswers()
{
    if (!m_socket)
        return;
    bool answered = false;
    // Fewer than 4 bytes stay in the socket until the next readyRead completes the answer.
    while (m_socket->bytesAvailable() >= 4) {
        uchar bytes[4];
        m_socket->read(reinterpret_cast<char*>(bytes), 4);
        if (m_sent.empty())
            continue;  // nothing asked it: not an answer
        // Answers come in request order, so each one belongs to the oldest entry in m_sent.
        m_done.emplace_back(std::move(m_sent.front().reply), qFromLittleEndian<uint32_t>(bytes));
        m_sent.pop_front();
        answered = true;
    }
    if (!answered)
        return;
    if (m_sent.empty())
        m_answerTimer.stop();
    else
        m_answerTimer.start(m_nAnswerTimeoutMs);
    scheduleDelivery();
}

void LocalLink::loseLink()
{
    // Guards against running twice for one connection, so lost is emitted once per connection.
    if (!m_open)
        return;
    // Answers that came with the close are still answers.
    readAnswers();
    m_open = false;
    m_connected = false;
    m_answerTimer.stop();
    // Written entries first, then queued ones: replies are still called in the order the requests
    // were made.
    for (Entry& e : m_sent)
        m_done.emplace_back(std::move(e.reply), std::nullopt);
    for (Entry& e : m_queue)
        m_done.emplace_back(std::move(e.reply), std::nullopt);
    m_sent.clear();
    m_queue.clear();
    m_bLostPending = true;
    if (m_socket) {
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    scheduleDelivery();
}

void LocalLink::scheduleDelivery()
{
    // Several answers within one turn share one queued deliver.
    if (m_bDeliveryScheduled)
        return;
    m_bDeliveryScheduled = true;
    QMetaObject::invokeMethod(this, &LocalLink::deliver, Qt::QueuedConnection);
}

void LocalLink::deliver()
{
    // Cleared first, so that a request made by a reply can schedule the next delivery.
    m_bDeliveryScheduled = false;
    // A reply may close the link, make requests, or destroy it.
    QPointer<LocalLink> guard(this);
    while (guard && !m_done.empty()) {
        // Popped before the call, because the reply may push to m_done, close the link or delete
        // this object.
        auto [reply, answer] = std::move(m_done.front());
        m_done.pop_front();
        if (reply)
            reply(answer);
    }
    // Emitted after every nullopt reply of the loss has been called.
    if (guard && std::exchange(m_bLostPending, false))
        emit lost();
}

bool LocalLink::finish(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The program ends: here, and only here, a connection still to be made
    // is waited for.
    if (m_open && !m_connected && m_socket) {
        // A zero or negative time-out still gives the connection 1 ms.
        if (m_socket->waitForConnected(std::max(1, timeoutMs)))
            m_connected = true;
        else
            loseLink();
    }
    bool all = m_open;
    // A reply may ask more (what became of the radio): that is carried too,
    // within the same time.
    do {
        m_answerTimer.stop();
        // A failed write stops the loop; the entry is in m_sent, so the wait below cannot complete
        // it and loseLink replies nullopt.
        while (m_open && !m_queue.empty()) {
            Entry e = std::move(m_queue.front());
            m_queue.pop_front();
            const bool written = write(e);
            m_sent.push_back(std::move(e));
            if (!written)
                break;
        }
        while (m_open && !m_sent.empty() && m_socket) {
            readAnswers();
            if (m_sent.empty())
                break;
            // Every pass shares one budget measured from the start of finish, not a fresh time-out
            // per answer.
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || !m_socket->waitForReadyRead(left)) {
                readAnswers();
                break;
            }
        }
        if (!m_sent.empty()) {
            all = false;
            loseLink();
        }
        m_bDeliveryScheduled = true;  // delivered here, not later
        deliver();
    } while (m_open && (!m_queue.empty() || !m_sent.empty()) && timer.elapsed() < timeoutMs);
    // False also when the link was not open on entry, or requests were still left when time ran
    // out.
    return all && m_queue.empty() && m_sent.empty();
}

} // namespace platform
