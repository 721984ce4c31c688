#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// Window messages between programs, carried over a local socket named after
// the receiving window's identifier. A request is 12 bytes (message, wParam,
// lParam; little-endian), each answered in order by 4 bytes (the result).
class LocalEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<uint32_t(uint32_t message, uint32_t wParam, int32_t lParam)>;
    // A number for each connection, never 0 and never given twice.
    using ClientId = quint64;
    // What becomes of the request at the head of a connection: handled now,
    // held back (it stays unread, and the later requests of its connection
    // behind it, until it may be handled), or refused (answered at once by
    // the refusal, not handled). heldMs: how long it has been held back so
    // far, by platform::Sleeper's clock. Should its client close the
    // connection while it is held, it and those behind it are dropped: the
    // sender gave up waiting for the answer.
    enum class Verdict { Handle, Hold, Refuse };
    using Gate = std::function<Verdict(uint32_t message, uint32_t wParam, qint64 heldMs)>;
    // The answer to a refused request (and the word to the operator).
    using Refusal = std::function<uint32_t(uint32_t message, uint32_t wParam, int32_t lParam)>;
    // A request that must not wait behind the held ones of its connection:
    // those before it are refused, so that it is reached at once.
    using Urgent = std::function<bool(uint32_t message, uint32_t wParam)>;

    explicit LocalEndpoint(QObject* parent = nullptr);
    ~LocalEndpoint() override;

    // Fails when another live process already serves the name.
    bool listen(const QString& identifier, QString* error = nullptr);
    void close();
    bool isListening() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setGate(Gate gate) { m_gate = std::move(gate); }
    // The simple form: a request is held back while the gate says false.
    void setGate(std::function<bool(uint32_t message, uint32_t wParam)> gate)
    {
        if (!gate) {
            m_gate = nullptr;
            return;
        }
        m_gate = [gate = std::move(gate)](uint32_t message, uint32_t wParam, qint64) {
            return gate(message, wParam) ? Verdict::Handle : Verdict::Hold;
        };
    }
    void setRefusal(Refusal refusal) { m_refusal = std::move(refusal); }
    void setUrgent(Urgent urgent) { m_urgent = std::move(urgent); }
    // Told of every connection that closes (its client went, or was dropped).
    void setDisconnectHandler(std::function<void(ClientId)> handler) { m_onDisconnect = std::move(handler); }
    // The connection of the request being handled (0 outside the handler).
    ClientId currentClient() const { return m_currentClient; }
    // Bytes of that connection have arrived that were not handled yet (held
    // back, or not read while the program was busy).
    bool hasUnread(ClientId client) const;
    // A request the urgent test picks out waits on some connection (held
    // back, or still with the system while the program was busy), looked
    // at without reading it or running any handler.
    bool urgentWaiting() const;
    // The client of that connection has closed its end, with nothing of it
    // left unread (told by disconnect only once the program reads again).
    bool peerClosed(ClientId client) const;
    // Offers what every connection has waiting (held back, or not read yet
    // while the program was busy) to the gate and the handler now, not at
    // the event loop's next turn; a connection its client has closed is
    // ended (and told) now too.
    void offerWaiting();

    // Bounds that keep one client from holding the program: a request left
    // unfinished for partialTimeoutMs ends its connection; beyond
    // maxConnections a newcomer takes the place of the oldest connection that
    // never sent a whole request, or is closed when there is none.
    void setLimits(int partialTimeoutMs, int maxConnections);
    int connectionCount() const;
    // Answers kept for a client that asks and does not take them: one that
    // owes more than this is dropped, so that they do not pile up in this
    // program's memory.
    qint64 owedLimit() const { return kMaxOwedBytes; }
    // Answer bytes kept in this program for its clients, not yet taken.
    qint64 queuedBytes() const;

    static QString socketPath(const QString& identifier);

    static constexpr int kPartialTimeoutMs = 2000;
    static constexpr int kMaxConnections = 64;
    // Four thousand answers: a client that takes its answers owes one or two.
    static constexpr qint64 kMaxOwedBytes = 16 * 1024;
    // Requests handled for one client before the others get their turn.
    static constexpr int kRequestsPerTurn = 16;
    // How often a request the gate holds back is offered again.
    static constexpr int kGateRetryMs = 20;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    // A request waits behind the head of the connection that must not.
    bool urgentBehindHead(QLocalSocket* socket) const;
    Verdict verdictFor(QLocalSocket* socket, uint32_t message, uint32_t wParam) const;

    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
    Gate m_gate;
    Refusal m_refusal;
    Urgent m_urgent;
    std::function<void(ClientId)> m_onDisconnect;
    ClientId m_nextClient = 0;
    ClientId m_currentClient = 0;
    int m_partialTimeoutMs = kPartialTimeoutMs;
    int m_maxConnections = kMaxConnections;
};

// The sending side. Every wait is bounded; a peer that cannot be reached is
// "window not found" (nullopt / false).
class LocalClient {
public:
    LocalClient();
    ~LocalClient();

    bool connectTo(const QString& identifier, int timeoutMs = 2000);
    bool isConnected() const;
    void disconnect();
    // Send: waits for the answer, the thread blocked (a window's thread
    // uses LocalLink instead); nullopt when it did not come in time.
    std::optional<uint32_t> send(uint32_t message, uint32_t wParam, int32_t lParam, int timeoutMs = 2000);
    // Post: the answer is not awaited.
    bool post(uint32_t message, uint32_t wParam, int32_t lParam, int timeoutMs = 2000);

    // One-shot forms on a fresh connection.
    static std::optional<uint32_t> sendTo(const QString& identifier, uint32_t message, uint32_t wParam,
                                          int32_t lParam, int timeoutMs = 2000);
    static bool postTo(const QString& identifier, uint32_t message, uint32_t wParam, int32_t lParam,
                       int timeoutMs = 2000);
    static bool isServed(const QString& identifier, int timeoutMs = 500);

private:
    bool writeRequest(uint32_t message, uint32_t wParam, int32_t lParam, int timeoutMs);
    std::unique_ptr<QLocalSocket> m_socket;
    int m_pendingAnswers = 0;  // answers to posts still to be skipped
};

} // namespace platform
