#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QLocalSocket;

namespace platform {

// One kept connection to a program served by a LocalEndpoint, whose requests
// travel in order and whose answers come back as calls on this object's
// thread. Nothing here waits in an event loop: a request returns at once,
// and its answer is handed over later from the event loop, never from within
// the call that made the request.
//
// One request is on the wire at a time, so that an urgent one overtakes
// everything still queued; one that must not wait even for the answer on
// the wire (a transmitter to be unkeyed) goes out at once.
class LocalLink : public QObject {
    Q_OBJECT
public:
    // The answer, or nullopt when the link was lost before it came.
    using Reply = std::function<void(std::optional<uint32_t> answer)>;

    explicit LocalLink(QObject* parent = nullptr);
    // No reply is called any more once the link is destroyed.
    ~LocalLink() override;

    // Connects without waiting: false when nothing serves the name (a local
    // socket is refused at once). A connection the system has yet to take
    // is made later; what is requested meanwhile waits for it, and one not
    // made within the answer time-out is the loss of the link.
    bool open(const QString& identifier);
    bool isOpen() const { return m_open; }
    QString identifier() const { return m_identifier; }
    // Ends the connection quietly: what is queued or awaited is dropped, and
    // no reply of it is called.
    void close();

    // Behind every request already made. kind marks requests that can be
    // taken back while still queued (dropQueued).
    void request(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply = {}, int kind = 0);
    // Ahead of every request still queued, behind the one on the wire and
    // the urgent ones made before it.
    void requestUrgent(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply = {}, int kind = 0);
    // Written now, also while answers are awaited: the other program finds
    // it right behind the requests on the wire (and may take it before one
    // it holds back), ahead of every one still queued. Its answer comes in
    // order, after theirs.
    void requestAtOnce(uint32_t message, uint32_t wParam, int32_t lParam, Reply reply = {}, int kind = 0);
    // Takes back the queued requests of that kind that have not gone out;
    // their replies are not called. Returns how many.
    int dropQueued(int kind);
    bool hasQueued(int kind) const;
    // Requests not answered yet (queued or on the wire).
    int pending() const { return int(m_queue.size() + m_sent.size()); }
    // Nothing pending, and nothing answered or lost still to be handed over
    // by the event loop.
    bool idle() const { return pending() == 0 && m_done.empty() && !m_bLostPending; }

    // Silence from the other program this long while an answer is due is
    // the loss of the link.
    void setAnswerTimeout(int ms) { m_nAnswerTimeoutMs = ms; }
    int answerTimeout() const { return m_nAnswerTimeoutMs; }
    static constexpr int kAnswerTimeoutMs = 5000;

    // Closing the program: every queued request goes out now, and the
    // answers are awaited for at most timeoutMs with the thread blocked (no
    // event loop runs); the replies are called from within this call.
    // Returns whether every answer came.
    bool finish(int timeoutMs);

signals:
    // Once per opened connection: it closed, or an answer did not come in
    // time. Every request not answered by then is replied nullopt first.
    void lost();
    // A request of that kind went out on the connection (it may have waited
    // in the queue behind others until then).
    void requestWritten(int kind);

private:
    struct Entry {
        uint32_t message;
        uint32_t wParam;
        int32_t lParam;
        Reply reply;
        int kind;
        bool urgent;
    };
    void sendNext();
    bool write(const Entry& e);
    void onConnected();
    void onReadyRead();
    void readAnswers();
    void loseLink();
    void scheduleDelivery();
    void deliver();

    std::unique_ptr<QLocalSocket> m_socket;
    QString m_identifier;
    bool m_open = false;
    bool m_connected = false;  // open, and the connection made
    std::deque<Entry> m_queue;  // not written yet
    std::deque<Entry> m_sent;   // written, answer awaited
    // Answered (or lost) and not yet handed to their replies.
    std::deque<std::pair<Reply, std::optional<uint32_t>>> m_done;
    bool m_bLostPending = false;
    bool m_bDeliveryScheduled = false;
    QTimer m_answerTimer;
    int m_nAnswerTimeoutMs = kAnswerTimeoutMs;
};

} // namespace platform
