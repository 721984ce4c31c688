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
// How long the line must stay quiet before a reply that did not come at all
// is given up (a slow radio's reply may come this long after its read gave
// up), and one that came in part (the rest would have come within the gap
// allowed between two bytes).
constexpr int kLateReplyQuietMs = 1500;
constexpr int kCutReplyQuietMs = 200;
// One look at the line while it settles.
constexpr int kSettleStepMs = 50;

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

// Frames that read the radio; every other frame is answered with an
// acknowledgement.
bool IsReadOpcode(uint8_t nOpcode)
{
    return nOpcode == 0x03 || nOpcode == 0xE7 || nOpcode == 0xF7 || nOpcode == 0xBB || nOpcode == 0xBD;
}

// A reply is awaited 500 ms plus 200 ms a byte, and ends at a gap of 200 ms.
platform::SerialTimeouts LinkTimeouts()
{
    return platform::SerialTimeouts{200, 200, 500, 100, 500};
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

bool CCatLink::OwedOnlyFor(const uint8_t* command) const
{
    for (const std::array<uint8_t, 5>& frame : m_owedFrames)
        if (std::memcmp(frame.data(), command, frame.size()) != 0)
            return false;
    return true;
}

void CCatLink::OweReply(const uint8_t* command, int nReplyLength, int nGot)
{
    if (nGot >= nReplyLength) {
        // What came may have been a reply still owed; then this frame's own
        // comes as much later, at most its own time-out after now.
        if (!m_owedFrames.empty()) {
            const platform::SerialTimeouts t = LinkTimeouts();
            m_nOwedQuietMs = std::max(m_nOwedQuietMs,
                                      t.readTotalConstant + t.readTotalMultiplier * nReplyLength + kCutReplyQuietMs);
            m_quiet.start();
        }
        return;
    }
    std::array<uint8_t, 5> frame{};
    std::memcpy(frame.data(), command, frame.size());
    if (!OwedOnlyFor(command) || m_owedFrames.empty())
        m_owedFrames.push_back(frame);
    m_nOwedBytes += nReplyLength - nGot;
    m_nOwedQuietMs = std::max(m_nOwedQuietMs, nGot > 0 ? kCutReplyQuietMs : kLateReplyQuietMs);
    m_quiet.start();
}

void CCatLink::ForgetOwed()
{
    m_owedFrames.clear();
    m_nOwedBytes = 0;
    m_nOwedQuietMs = 0;
}

bool CCatLink::DropStray(int nMilliseconds, int& nDropped)
{
    nDropped = 0;
    platform::SerialTimeouts look = LinkTimeouts();
    look.readInterval = 0;
    look.readTotalMultiplier = 0;
    look.readTotalConstant = nMilliseconds;
    m_hPort->setTimeouts(look, nullptr);
    uint8_t stray[64];
    const bool ok = m_hPort->read(stray, int(sizeof stray), &nDropped, nullptr);
    m_hPort->setTimeouts(LinkTimeouts(), nullptr);
    return ok;
}

void CCatLink::SettleLine(const uint8_t* command)
{
    if (m_owedFrames.empty() || m_bBusy || !m_hPort || OwedOnlyFor(command) || InReturnToReceive())
        return;
    // Nothing came while three exchanges in a row went unanswered, each
    // after the line settled for the one before (a retry of the same frame
    // does not wait): the radio is silent, not late, and waiting would only
    // slow every exchange down.
    if (m_nFailedInARow >= 3 && !m_bStraySinceAnswer) {
        ForgetOwed();
        return;
    }
    int dropped = 0;
    while (m_nOwedBytes > 0 && m_quiet.elapsed() < m_nOwedQuietMs) {
        if (m_pInterrupt && m_pInterrupt->load())
            break;
        // A PTT-off does not wait for the line.
        ServeUrgent();
        const BusyScope busy(m_bBusy);
        int got = 0;
        const int left = int(std::max<qint64>(1, m_nOwedQuietMs - m_quiet.elapsed()));
        if (!DropStray(std::min(left, kSettleStepMs), got))
            break;
        if (got > 0) {
            dropped += got;
            m_nOwedBytes -= got;
            m_bStraySinceAnswer = true;
            m_quiet.start();
        }
    }
    if (!(m_pInterrupt && m_pInterrupt->load()))
        ForgetOwed();
    if (dropped > 0)
        CRadioApp::Log(QStringLiteral("Late reply dropped: %1 bytes").arg(dropped));
}

bool CCatLink::TrustReply(const uint8_t* command, const uint8_t* reply, int nGot, const QString& strDescription)
{
    if (m_owedFrames.empty() || OwedOnlyFor(command) || nGot <= 0)
        return true;
    // Only acknowledgements (0x00, or 0xF0: already so) may still come, and
    // this reply holds none: a lost PTT-off answer does not cast doubt on the
    // status read that confirms the release.
    const bool acksOnly = std::none_of(m_owedFrames.begin(), m_owedFrames.end(), [](const auto& frame) {
        return IsReadOpcode(frame[4]);
    });
    if (acksOnly && std::none_of(reply, reply + nGot, [](uint8_t b) { return b == 0x00 || b == 0xF0; }))
        return true;
    CRadioApp::Log(QStringLiteral("Reply not trusted: an earlier frame's reply may have come instead (%1)")
                       .arg(strDescription));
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
    ForgetOwed();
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

    const platform::SerialTimeouts timeouts = LinkTimeouts();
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
    SettleLine(command);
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
        else if (!TrustReply(command, reply, got, strDescription))
            error = QStringLiteral("Read error: reply not trusted (%1)").arg(strDescription);
        OweReply(command, nReplyLength, got);
    }
    // Only the bytes that came: zeros for a reply that never came would read
    // as the radio's answer.
    if (m_bTraceAll)
        CRadioApp::LogExchange(command, nCommandLength, reply, std::clamp(got, 0, nReplyLength), strDescription);
    if (!error.isEmpty())
        CRadioApp::Log(error);
    m_nFailedInARow = error.isEmpty() ? 0 : m_nFailedInARow + 1;
    if (error.isEmpty()) {
        m_bStraySinceAnswer = false;
        Observe(command, reply, nReplyLength);
    }
    return error.isEmpty();
}

void CCatLink::Observe(const uint8_t* command, const uint8_t* reply, int nReplyLength)
{
    const uint8_t opcode = command[4];
    if (opcode == 0xF7 && nReplyLength == 1) {
        m_bKnownTransmitting = reply[0] != 0xFF;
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
    SettleLine(command);
    if (!MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    std::memcpy(m_lastSent.data(), command, std::min<size_t>(m_lastSent.size(), size_t(nCommandLength)));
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
    if (nCount >= 5)
        SettleLine(buffer);
    if (!m_hPort || !MayExchange(strDescription))
        return false;
    if (nCount >= 5)
        std::memcpy(m_lastSent.data(), buffer, m_lastSent.size());
    const BusyScope busy(m_bBusy);
    m_hPort->flushInput();
    return m_hPort->write(buffer, nCount, &written, nullptr);
}

bool CCatLink::ReadBytes(uint8_t* buffer, int nCount, const QString& strDescription)
{
    // The answer of the frame Send just wrote, of a length known in advance
    // (the counting read's callers may expect fewer bytes than they ask for).
    int got = 0;
    const bool ok = ReadBytesCount(buffer, nCount, strDescription, got);
    if (!ok)
        return false;
    const bool trusted = TrustReply(m_lastSent.data(), buffer, got, strDescription);
    OweReply(m_lastSent.data(), nCount, got);
    return got > 0 && trusted;
}

bool CCatLink::ReadBytesCount(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead)
{
    nRead = 0;
    if (!m_hPort || !MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    return m_hPort->read(buffer, nCount, &nRead, nullptr);
}
