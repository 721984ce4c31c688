#include "corvane/core/CatLink.h"

#include "corvane/core/RadioApp.h"
#include "platform/SerialPort.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// The longest step of a pause between two calls of the wait hook.
constexpr int kPauseStepMs = 20;

// Marks the link busy for one exchange or pause.
class BusyScope {
public:
    explicit BusyScope(bool& bBusy) : m_bBusy(bBusy) { m_bBusy = true; }
    ~BusyScope() { m_bBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_bBusy;
};

// What an exchange on a link that was never opened reports.
QString NotOpenText()
{
    return QStringLiteral("The port is not open");
}
} // namespace

CCatLink::CCatLink() = default;

CCatLink::~CCatLink()
{
    Close();
}

bool CCatLink::IsOpen() const
{
    return m_hPort && m_hPort->isOpen();
}

void CCatLink::MoveToThread(QThread* pThread)
{
    if (m_hPort)
        m_hPort->moveToThread(pThread);
}

void CCatLink::SetInterruptFlag(const std::atomic<bool>* pInterrupt)
{
    m_pInterrupt = pInterrupt;
    if (m_hPort)
        m_hPort->setInterruptFlag(pInterrupt);
}

void CCatLink::SetWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
    if (m_hPort)
        m_hPort->setWaitHook(m_waitHook);
}

bool CCatLink::MayExchange(const QString& strDescription)
{
    if (!m_bBusy) {
        ++m_nExchangesBegun;
        return true;
    }
    // Frames of two exchanges on the line at once would answer each other.
    CRadioApp::Log(QStringLiteral("Not sent while another exchange waits for the radio (%1)").arg(strDescription));
    return false;
}

void CCatLink::ServeUrgent()
{
    if ((!m_urgentHook && m_urgentQueue.empty()) || m_bBusy || m_bServingUrgent)
        return;
    // What it serves belongs to the window's thread (the start-up search
    // uses the link on a thread of its own).
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    m_bServingUrgent = true;
    // A run given up refuses every exchange from then on; a PTT-off must
    // reach the radio all the same.
    const std::atomic<bool>* interrupt = m_pInterrupt;
    SetInterruptFlag(nullptr);
    for (std::vector<std::function<void()>> queued; !m_urgentQueue.empty();) {
        queued.swap(m_urgentQueue);
        for (const std::function<void()>& action : queued)
            action();
        queued.clear();
    }
    if (m_urgentHook)
        m_urgentHook();
    SetInterruptFlag(interrupt);
    m_bServingUrgent = false;
}

void CCatLink::Pause(int nMilliseconds)
{
    if (m_bBusy || (!m_waitHook && !m_urgentHook && m_urgentQueue.empty())) {
        platform::sleepMs(nMilliseconds);
        return;
    }
    auto& clock = platform::Sleeper::instance();
    const int64_t end = clock.nowMs() + nMilliseconds;
    for (int64_t left = nMilliseconds; left > 0; left = end - clock.nowMs()) {
        if (m_pInterrupt && m_pInterrupt->load())
            return;
        ServeUrgent();
        const BusyScope busy(m_bBusy);
        if (m_waitHook)
            m_waitHook();
        platform::sleepMs(int(std::min<int64_t>(left, kPauseStepMs)));
    }
}

// ---------------------------------------------------------------- the link

bool CCatLink::Open(const QString& strPort, const QString& strSpeed, QString& strError)
{
    Close();
    std::unique_ptr<platform::SerialPort> port = platform::createSerialPort();
    port->setInterruptFlag(m_pInterrupt);
    QString reason;
    if (!port->open(strPort, &reason)) {
        strError = QStringLiteral("Error opening %1 - %2").arg(strPort, reason);
        return false;
    }
    port->setWaitHook(m_waitHook);
    m_hPort = std::move(port);
    m_strPort = strPort;
    m_nMarkedKeyed = -1;
    CRadioApp::Log(QStringLiteral("Opened: %1").arg(strPort));

    const QString dcbText = QStringLiteral("%1,n,8,2").arg(strSpeed);
    platform::SerialLineSettings line;
    if (!platform::parseLineSettings(dcbText, &line, &reason)) {
        strError = QStringLiteral("Error building device control block - %1").arg(reason);
        Close();
        return false;
    }
    const CRegistry registry;
    line.dtr = registry.GetBool(QStringLiteral("Startup - DTR"), false);
    line.rts = registry.GetBool(QStringLiteral("Startup - RTS"), false);
    CRadioApp::Log(QStringLiteral("Build DCB: %1").arg(dcbText));
    if (!m_hPort->configure(line, &reason)) {
        strError = QStringLiteral("Error setting port status - %1").arg(reason);
        Close();
        return false;
    }
    CRadioApp::Log(QStringLiteral("Set DCB: %1").arg(platform::formatLineSettings(line)));

    const platform::SerialTimeouts timeouts{200, 200, 500, 100, 500};
    if (!m_hPort->setTimeouts(timeouts, &reason)) {
        strError = QStringLiteral("Error setting timeouts - %1").arg(reason);
        Close();
        return false;
    }
    CRadioApp::Log(QStringLiteral("Set timeouts:"));
    CRadioApp::Log(QStringLiteral("  Read interval timeout ...........: %1").arg(timeouts.readInterval));
    CRadioApp::Log(QStringLiteral("  Read Total Timeout Multiplier ...: %1").arg(timeouts.readTotalMultiplier));
    CRadioApp::Log(QStringLiteral("  Read Total Timeout Constant .....: %1").arg(timeouts.readTotalConstant));
    CRadioApp::Log(QStringLiteral("  Write Total Timeout Multiplier ..: %1").arg(timeouts.writeTotalMultiplier));
    CRadioApp::Log(QStringLiteral("  Write Total Timeout Constant ....: %1").arg(timeouts.writeTotalConstant));
    return true;
}

void CCatLink::Close()
{
    if (m_hPort) {
        m_hPort->close();
        m_hPort.reset();
        CRadioApp::Log(QStringLiteral("Closed"));
    }
}

bool CCatLink::Transact(const uint8_t* command, int nCommandLength, uint8_t* reply, int nReplyLength,
                        const QString& strDescription)
{
    std::memset(reply, 0, size_t(nReplyLength));
    ServeUrgent();
    if (!MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    QString error;
    QString reason = NotOpenText();
    int written = 0;
    int got = 0;
    if (m_hPort)
        m_hPort->flushInput();  // a late answer to an earlier frame is not this reply
    if (!m_hPort || !m_hPort->write(command, nCommandLength, &written, &reason)) {
        error = QStringLiteral("Send error: %1").arg(reason);
    } else {
        if (!m_hPort->read(reply, nReplyLength, &got, &reason))
            error = QStringLiteral("Read error: %1 (%2)").arg(reason, strDescription);
        else if (got < nReplyLength)
            // A short reply is as much a failure as none: its bytes cannot be trusted.
            error = QStringLiteral("Read error: %1 / %2 bytes read (%3)").arg(got).arg(nReplyLength).arg(strDescription);
    }
    // Only the bytes that came: zeros for a reply that never came would read
    // as the radio's answer.
    if (m_bTraceAll)
        CRadioApp::LogExchange(command, nCommandLength, reply, std::clamp(got, 0, nReplyLength), strDescription);
    if (!error.isEmpty())
        CRadioApp::Log(error);
    m_nFailedInARow = error.isEmpty() ? 0 : m_nFailedInARow + 1;
    if (error.isEmpty())
        Observe(command, reply, nReplyLength);
    return error.isEmpty();
}

void CCatLink::Observe(const uint8_t* command, const uint8_t* reply, int nReplyLength)
{
    const uint8_t opcode = command[4];
    if (opcode == 0xF7 && nReplyLength == 1) {
        m_bKnownTransmitting = reply[0] != 0xFF;
        if (m_bKnownTransmitting)
            ++m_nTransmittingReads;
        if (m_onTransmit)
            m_onTransmit(m_bKnownTransmitting, reply[0]);
        return;
    }
    if (opcode != 0xBB || nReplyLength != 2)
        return;
    const uint16_t address = uint16_t(command[0] << 8 | command[1]);
    if (address == EE_TX_POWER)
        m_nScanByte = reply[0];
    else if (address == EE_TX_POWER - 1)
        m_nScanByte = reply[1];
}

bool CCatLink::Send(const uint8_t* command, int nCommandLength, const QString& strDescription)
{
    // Its one-byte answer is read by ReadBytes, with nothing in between.
    ServeUrgent();
    if (!MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    QString reason = NotOpenText();
    int written = 0;
    if (m_hPort)
        m_hPort->flushInput();
    const bool ok = m_hPort && m_hPort->write(command, nCommandLength, &written, &reason);
    if (m_bTraceAll)
        CRadioApp::LogSent(command, nCommandLength, strDescription);
    if (!ok)
        CRadioApp::Log(QStringLiteral("Send error: %1").arg(reason));
    return ok;
}

bool CCatLink::WriteBytes(const uint8_t* buffer, int nCount, const QString& strDescription)
{
    int written = 0;
    ServeUrgent();
    if (!m_hPort || !MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    m_hPort->flushInput();
    return m_hPort->write(buffer, nCount, &written, nullptr);
}

bool CCatLink::ReadBytes(uint8_t* buffer, int nCount, const QString& strDescription)
{
    int got = 0;
    return ReadBytesCount(buffer, nCount, strDescription, got) && got > 0;
}

bool CCatLink::ReadBytesCount(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead)
{
    nRead = 0;
    if (!m_hPort || !MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    return m_hPort->read(buffer, nCount, &nRead, nullptr);
}
