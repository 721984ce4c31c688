#include "platform/LocalMessaging.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

using namespace platform;

namespace {
// The receiving program, on a thread with its own event loop.
class ServerThread {
public:
    // setup: more of the endpoint, on its own thread, before it listens.
    explicit ServerThread(LocalEndpoint::Handler handler, std::function<void(LocalEndpoint&)> setup = {})
    {
        m_thread.reset(QThread::create([this, handler, setup] {
            LocalEndpoint endpoint;
            endpoint.setHandler(handler);
            if (setup)
                setup(endpoint);
            m_listening = endpoint.listen(QStringLiteral("Test-Window-Identifier"));
            m_ready = true;
            QEventLoop loop;
            m_loop = &loop;
            QObject::connect(QThread::currentThread(), &QThread::finished, &loop, &QEventLoop::quit);
            while (!m_stop)
                loop.processEvents(QEventLoop::AllEvents, 20);
        }));
        m_thread->start();
        while (!m_ready)
            QThread::msleep(5);
    }
    ~ServerThread()
    {
        m_stop = true;
        m_thread->wait();
    }
    bool listening() const { return m_listening; }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_ready{false}, m_stop{false}, m_listening{false};
    QEventLoop* m_loop = nullptr;
};
} // namespace

TEST(LocalMessaging, RequestsAreAnsweredInOrderAndReadUnsigned)
{
    std::atomic<int> posts{0};
    ServerThread server([&](uint32_t message, uint32_t w, int32_t l) -> uint32_t {
        if (w == 3)
            ++posts;
        if (w == 9)
            return 0x80000123u;  // a status word with bit 31 set
        return uint32_t(message + w + uint32_t(l));
    });
    ASSERT_TRUE(server.listening());

    LocalClient client;
    ASSERT_TRUE(client.connectTo(QStringLiteral("Test-Window-Identifier")));
    EXPECT_EQ(client.send(1090, 2, 0), std::optional<uint32_t>(1092));
    EXPECT_TRUE(client.post(1090, 3, 0));
    EXPECT_EQ(client.send(1090, 9, 0), std::optional<uint32_t>(0x80000123u));
    EXPECT_EQ(client.send(1090, 1, -1), std::optional<uint32_t>(1090));
    EXPECT_EQ(posts.load(), 1);
    EXPECT_EQ(LocalClient::sendTo(QStringLiteral("Test-Window-Identifier"), 1, 2, 3), std::optional<uint32_t>(6));
}

TEST(LocalMessaging, MissingPeerIsWindowNotFound)
{
    EXPECT_FALSE(LocalClient::isServed(QStringLiteral("Nobody-Here")));
    EXPECT_EQ(LocalClient::sendTo(QStringLiteral("Nobody-Here"), 1090, 2, 0, 200), std::nullopt);
    EXPECT_FALSE(LocalClient::postTo(QStringLiteral("Nobody-Here"), 1090, 3, 0, 200));
}

TEST(LocalMessaging, HungPeerTimesOut)
{
    ServerThread server([](uint32_t, uint32_t, int32_t) -> uint32_t {
        QThread::msleep(600);
        return 7;
    });
    LocalClient client;
    ASSERT_TRUE(client.connectTo(QStringLiteral("Test-Window-Identifier")));
    EXPECT_EQ(client.send(1090, 2, 0, 200), std::nullopt);
    EXPECT_FALSE(client.isConnected());
}

TEST(LocalMessaging, SecondEndpointOnALiveNameIsRefused)
{
    ServerThread server([](uint32_t, uint32_t, int32_t) -> uint32_t { return 0; });
    LocalEndpoint second;
    QString error;
    EXPECT_FALSE(second.listen(QStringLiteral("Test-Window-Identifier"), &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {
bool WaitFor(const std::function<bool()>& condition, int ms = testsupport::longestWaitMs())
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}
} // namespace

// A request the receiver cannot serve yet waits, unanswered, with the later
// ones of its connection behind it, while other connections are served; each
// connection is known by its own number, also when it closes.
TEST(LocalMessaging, HeldRequestsWaitTheirTurnAndConnectionsAreToldApart)
{
    std::atomic<bool> open{false};
    std::atomic<int> heldOffers{0};
    std::mutex mutex;
    QList<QPair<uint32_t, LocalEndpoint::ClientId>> handled;  // wParam and connection
    QList<LocalEndpoint::ClientId> gone;
    LocalEndpoint* served = nullptr;
    ServerThread server(
        [&](uint32_t, uint32_t w, int32_t) -> uint32_t {
            const std::lock_guard<std::mutex> lock(mutex);
            handled.append({w, served->currentClient()});
            return 100 + w;
        },
        [&](LocalEndpoint& endpoint) {
            served = &endpoint;
            endpoint.setGate([&](uint32_t, uint32_t w, qint64) {
                if (w != 4)
                    return LocalEndpoint::Verdict::Handle;
                ++heldOffers;
                return open.load() ? LocalEndpoint::Verdict::Handle : LocalEndpoint::Verdict::Hold;
            });
            endpoint.setDisconnectHandler([&](LocalEndpoint::ClientId client) {
                const std::lock_guard<std::mutex> lock(mutex);
                gone.append(client);
            });
        });
    ASSERT_TRUE(server.listening());
    const auto snapshot = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return handled;
    };

    LocalClient a;
    ASSERT_TRUE(a.connectTo(QStringLiteral("Test-Window-Identifier")));
    EXPECT_EQ(a.send(1090, 2, 0), std::optional<uint32_t>(102));
    ASSERT_TRUE(a.post(1090, 4, 0));  // held
    ASSERT_TRUE(a.post(1090, 9, 0));  // behind it
    LocalClient b;
    ASSERT_TRUE(b.connectTo(QStringLiteral("Test-Window-Identifier")));
    EXPECT_EQ(b.send(1090, 2, 0), std::optional<uint32_t>(102)) << "another connection is served meanwhile";
    // Offered again and again, and held each time.
    ASSERT_TRUE(WaitFor([&] { return heldOffers.load() >= 3; }));
    ASSERT_EQ(snapshot().size(), 2);

    open = true;
    EXPECT_EQ(a.send(1090, 7, 0), std::optional<uint32_t>(107)) << "the held ones answered first, in order";
    const QList<QPair<uint32_t, LocalEndpoint::ClientId>> all = snapshot();
    ASSERT_EQ(all.size(), 5);
    const LocalEndpoint::ClientId first = all[0].second;
    const LocalEndpoint::ClientId second = all[1].second;
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    const QList<QPair<uint32_t, LocalEndpoint::ClientId>> expected{
        {2, first}, {2, second}, {4, first}, {9, first}, {7, first}};
    EXPECT_EQ(all, expected);

    a.disconnect();
    EXPECT_TRUE(WaitFor([&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return gone.contains(first);
    }));
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_FALSE(gone.contains(second));
}

// A request held back whose connection closes before it may be handled: its
// sender gave up waiting for the answer (and took it as not done), so it is
// never carried out, whatever the receiver sees first once it may: the
// closing, or its turn.
TEST(LocalMessaging, AHeldRequestWhoseSenderGaveUpIsNotCarriedOut)
{
    enum class First { Closing, Turn };
    for (const First first : {First::Closing, First::Turn}) {
        SCOPED_TRACE(first == First::Closing ? "the closing seen first" : "its turn seen first");
        std::atomic<bool> open{false};
        std::atomic<bool> turnOffered{false};
        std::atomic<bool> keyerGone{false};
        std::atomic<int> heldOffers{0};
        std::mutex mutex;
        QList<uint32_t> handled;
        QList<LocalEndpoint::ClientId> closed;
        LocalEndpoint* served = nullptr;
        ServerThread server(
            [&](uint32_t, uint32_t w, int32_t) -> uint32_t {
                if (w == 5)  // how many connections the receiver still keeps
                    return uint32_t(served->connectionCount());
                const std::lock_guard<std::mutex> lock(mutex);
                handled.append(w);
                return 100 + w;
            },
            [&](LocalEndpoint& endpoint) {
                served = &endpoint;
                endpoint.setGate([&](uint32_t, uint32_t w, qint64) {
                    if (w != 3)
                        return LocalEndpoint::Verdict::Handle;
                    ++heldOffers;
                    if (!open.load())
                        return LocalEndpoint::Verdict::Hold;
                    // Its turn comes just as the keyer gives up: the receiver
                    // sees the closing only after this offer.
                    turnOffered = true;
                    WaitFor([&] { return keyerGone.load(); });
                    return LocalEndpoint::Verdict::Handle;
                });
                endpoint.setDisconnectHandler([&](LocalEndpoint::ClientId client) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    closed.append(client);
                });
            });
        ASSERT_TRUE(server.listening());
        const auto snapshot = [&] {
            const std::lock_guard<std::mutex> lock(mutex);
            return handled;
        };

        LocalClient other;
        ASSERT_TRUE(other.connectTo(QStringLiteral("Test-Window-Identifier")));
        ASSERT_EQ(other.send(1090, 2, 0), std::optional<uint32_t>(102));
        LocalClient keyer;
        ASSERT_TRUE(keyer.connectTo(QStringLiteral("Test-Window-Identifier")));
        ASSERT_TRUE(keyer.post(1090, 3, 0));
        ASSERT_TRUE(WaitFor([&] { return heldOffers.load() >= 2; }));

        if (first == First::Closing) {
            keyer.disconnect();
            keyerGone = true;
            ASSERT_TRUE(WaitFor([&] {
                const std::lock_guard<std::mutex> lock(mutex);
                return closed.size() == 1;
            }));
            open = true;
            // Until its connection is gone, the held request may be offered again.
            ASSERT_TRUE(WaitFor([&] { return other.send(1090, 5, 0) == std::optional<uint32_t>(1); }));
        } else {
            open = true;
            ASSERT_TRUE(WaitFor([&] { return turnOffered.load(); }));
            keyer.disconnect();
            keyerGone = true;
            // Answered only after the offer has been dealt with.
            ASSERT_EQ(other.send(1090, 2, 0), std::optional<uint32_t>(102));
        }
        EXPECT_FALSE(snapshot().contains(3u)) << "carried out for a sender that had gone";
        EXPECT_EQ(other.send(1090, 2, 0), std::optional<uint32_t>(102)) << "the others still served";
    }
}

// A request held back long enough is refused: answered at once by the
// refusal, never handled. One that must not wait behind the held ones of its
// connection has those refused at once, and is handled; the held time given
// to the gate counts from when the request was first held.
TEST(LocalMessaging, HeldRequestsAreRefusedLateOrAheadOfAnUrgentOne)
{
    std::mutex mutex;
    QList<uint32_t> handled, refused;
    QList<qint64> heldTimes;
    ServerThread server(
        [&](uint32_t, uint32_t w, int32_t) -> uint32_t {
            const std::lock_guard<std::mutex> lock(mutex);
            handled.append(w);
            return 100 + w;
        },
        [&](LocalEndpoint& endpoint) {
            // 0 and 1 are held: 0 refused after 300 ms, 1 for ever.
            endpoint.setGate([&](uint32_t, uint32_t w, qint64 heldMs) {
                if (w > 1)
                    return LocalEndpoint::Verdict::Handle;
                const std::lock_guard<std::mutex> lock(mutex);
                heldTimes.append(heldMs);
                return w == 0 && heldMs >= 300 ? LocalEndpoint::Verdict::Refuse : LocalEndpoint::Verdict::Hold;
            });
            endpoint.setRefusal([&](uint32_t, uint32_t w, int32_t) -> uint32_t {
                const std::lock_guard<std::mutex> lock(mutex);
                refused.append(w);
                return 0;
            });
            endpoint.setUrgent([](uint32_t, uint32_t w) { return w == 4; });
        });
    ASSERT_TRUE(server.listening());
    const auto lists = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return QPair<QList<uint32_t>, QList<uint32_t>>(handled, refused);
    };

    LocalClient client;
    ASSERT_TRUE(client.connectTo(QStringLiteral("Test-Window-Identifier")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.send(1090, 0, 0), std::optional<uint32_t>(0u));
    EXPECT_GE(clock.elapsed(), 280);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ASSERT_GE(heldTimes.size(), 2);
        EXPECT_EQ(heldTimes.first(), 0);
        EXPECT_GE(heldTimes.last(), 300);
    }
    EXPECT_EQ(lists(), (QPair<QList<uint32_t>, QList<uint32_t>>({}, {0})));

    // Held for ever, until a PTT-off comes behind it: refused then, at once.
    ASSERT_TRUE(client.post(1090, 1, 0));
    ASSERT_TRUE(client.post(1090, 9, 0));
    ASSERT_TRUE(WaitFor([&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return heldTimes.size() >= 6;
    }));
    EXPECT_EQ(lists(), (QPair<QList<uint32_t>, QList<uint32_t>>({}, {0})));
    clock.restart();
    EXPECT_EQ(client.send(1090, 4, 0), std::optional<uint32_t>(104));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(lists(), (QPair<QList<uint32_t>, QList<uint32_t>>({9, 4}, {0, 1})));
}
