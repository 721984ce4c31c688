#pragma once
// The link to the radio-control program over its real local socket: a small
// radio program in a thread of the test, which carries PTT and frequency
// commands to the FT-817 simulator over the CAT protocol.
#include "FrameFixture.h"
#include "brevio/core/PSK31Settings.h"
#include "platform/LocalMessaging.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace radiolink {

struct Request {
    uint32_t message;
    uint32_t command;
    int32_t argument;
    // The connection it came by (a new number for every connection made).
    platform::LocalEndpoint::ClientId client = 0;
};

// A program that serves message 1090 under a window identifier.
class RadioProgram : public QThread {
public:
    explicit RadioProgram(const QString& identifier, QString portPath = QString())
        : m_identifier(identifier), m_portPath(std::move(portPath))
    {
        start();
        while (!m_ready.load())
            QThread::msleep(5);
    }
    ~RadioProgram() override
    {
        quit();
        wait();
    }
    QList<Request> Requests()
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    // Requests refused, not carried out.
    QList<Request> Refused()
    {
        QMutexLocker lock(&m_mutex);
        return m_refused;
    }
    void Clear()
    {
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
    }
    std::atomic<uint32_t> m_frequency{14070150};
    std::atomic<uint32_t> m_status{0x20523};
    std::atomic<bool> m_hang{false};
    // Requests answered 0 before the others are answered again (a program
    // whose close was cancelled).
    std::atomic<int> m_zeroReplies{0};
    // PTT-off requests wait unanswered, the others are served (a program
    // busy with a slow radio).
    std::atomic<bool> m_holdPttOff{false};
    // PTT-on requests wait unanswered, the others are served.
    std::atomic<bool> m_holdPttOn{false};
    // PTT-on requests are answered 0 (a program busy with a run of its
    // own), the others are served.
    std::atomic<bool> m_refusePttOn{false};
    // A PTT-off that finds a held request ahead of it has that one refused
    // (answered 0, not carried out) and is reached at once, as FT-817
    // Corvane does.
    std::atomic<bool> m_pttOffOvertakes{false};
    // The answer to a PTT-off when not negative (a closing program answers
    // it with the frequency once the radio is back in receive).
    std::atomic<int64_t> m_pttOffReply{-1};
    // Tuning requests are carried out (as a program that serves them),
    // not only answered with the frequency as it stands (as a program busy
    // with a run of its own).
    std::atomic<bool> m_carryOutTuning{false};
    // Offers of a request the gate held back, and connections closed.
    std::atomic<int> m_heldOffers{0};
    std::atomic<int> m_disconnects{0};

protected:
    void run() override
    {
        std::unique_ptr<platform::SerialPort> port;
        if (!m_portPath.isEmpty()) {
            port = platform::createSerialPort();
            QString error;
            port->open(m_portPath, &error);
            port->configure(platform::SerialLineSettings{}, &error);
        }
        platform::LocalEndpoint endpoint;
        endpoint.setHandler([&](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
            {
                QMutexLocker lock(&m_mutex);
                m_requests.append({message, wParam, lParam, endpoint.currentClient()});
            }
            if (const int zero = m_zeroReplies.load(); zero > 0) {
                m_zeroReplies = zero - 1;
                return 0u;
            }
            if (wParam == 3 && m_refusePttOn.load())
                return 0u;
            if (m_hang.load()) {
                QThread::msleep(2600);  // longer than a sender waits
                return m_frequency.load();
            }
            // A frequency set is answered, as FT-817 Corvane answers it,
            // with the frequency from before it: the next poll shows it.
            const uint32_t before = m_frequency.load();
            if (port && (wParam == 3 || wParam == 4 || wParam == 10)) {
                uint8_t frame[5] = {0, 0, 0, 0, uint8_t(wParam == 3 ? 0x08 : 0x88)};
                if (wParam == 10) {
                    // Ten digits of 10 Hz units, the last eight as packed BCD.
                    const QByteArray digits = QByteArray::number(uint32_t(lParam) / 10).rightJustified(10, '0');
                    for (int i = 0; i < 4; ++i)
                        frame[i] = uint8_t(((digits[2 + 2 * i] - '0') << 4) | (digits[3 + 2 * i] - '0'));
                    frame[4] = 0x01;
                }
                int n = 0;
                QString error;
                port->flushInput();
                port->write(frame, 5, &n, &error);
                uint8_t reply = 0;
                port->read(&reply, 1, &n, &error);
                if (wParam == 10)
                    m_frequency = uint32_t(lParam);
            }
            if (m_carryOutTuning.load() && (wParam == 0 || wParam == 1))
                m_frequency = uint32_t(int64_t(m_frequency.load()) + lParam);
            if (m_carryOutTuning.load() && wParam == 10 && !port)
                m_frequency = uint32_t(lParam);
            if (wParam == 4 && m_pttOffReply.load() >= 0)
                return uint32_t(m_pttOffReply.load());
            if (wParam == 10)
                return before;
            switch (wParam) {
            case 6:
            case 7:
            case 8:
            case 9:
            case 12:
            case 15:
                return m_status.load();
            default:
                return m_frequency.load();
            }
        });
        endpoint.setGate([&](uint32_t, uint32_t wParam) {
            const bool handle = (wParam != 4 || !m_holdPttOff.load()) && (wParam != 3 || !m_holdPttOn.load());
            if (!handle)
                ++m_heldOffers;
            return handle;
        });
        endpoint.setDisconnectHandler([&](platform::LocalEndpoint::ClientId) { ++m_disconnects; });
        endpoint.setUrgent([&](uint32_t, uint32_t wParam) { return wParam == 4 && m_pttOffOvertakes.load(); });
        endpoint.setRefusal([&](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
            QMutexLocker lock(&m_mutex);
            m_refused.append({message, wParam, lParam});
            return 0u;
        });
        QString error;
        m_listening = endpoint.listen(m_identifier, &error);
        m_ready = true;
        exec();
    }

private:
    QString m_identifier;
    QString m_portPath;
    QMutex m_mutex;
    QList<Request> m_requests;
    QList<Request> m_refused;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_listening{false};
};

inline QList<uint32_t> Commands(const QList<Request>& requests)
{
    QList<uint32_t> out;
    for (const Request& r : requests)
        out.append(r.command);
    return out;
}

// A probe, its answers awaited: whether a radio program was linked.
inline bool Probe(testsupport::FrameFixture& f)
{
    f.frame->ProbeRadioProgram();
    return QTest::qWaitFor([&] { return !f.frame->IsProbingRadioProgram(); }, 5000) && f.frame->IsRadioLinked();
}

// Every request made so far answered.
inline bool Settled(testsupport::FrameFixture& f, int ms = 5000)
{
    return QTest::qWaitFor([&] { return !f.frame->IsAwaitingRadioProgram(); }, ms);
}

// Keying through FT-817 Corvane with no delay before the text, and linked
// to it.
inline bool LinkedForKeying(testsupport::FrameFixture& f)
{
    CurrentSettings().m_bPTTFT817 = 1;
    CurrentSettings().m_nTxDelay = 0;
    return Probe(f);
}

} // namespace radiolink
