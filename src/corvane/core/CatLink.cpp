#include "corvane/core/CatLink.h"

#include "corvane/core/RadioApp.h"
#include "platform/SerialPort.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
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

// A reply owed is taken for lost this long after its read gave up, unless
// late bytes keep coming: the radio did not hear the frame, or went silent,
// and once it answers in step again nothing is held against its replies.
constexpr int64_t kLateReplyMs = 2500;
// A radio whose replies came late within this long is waited for.
constexpr int64_t kLateAnswererMs = 4 * kLateReplyMs;
// One look at the line while it settles.
constexpr int kSettleStepMs = 20;
// The link's usual read and write time-outs.
constexpr platform::SerialTimeouts kUsualTimeouts{200, 200, 500, 100, 500};
// How often a read cut short for what could not wait is asked again at once.
constexpr int kCutRetries = 2;
// A reply that is only slow has mostly come by then; cut short sooner, its
// late bytes would cost the PTT-off's own reads more than the wait.
constexpr int64_t kCutAfterMs = 250;
// The longest gap between the owed replies read before a reply and the reply
// itself: the radio answers the frames in turn.
constexpr int kOwedGapMs = 50;
// An acknowledgement read (up to five bytes, the gap between bytes ending
// it) is cut short for what cannot wait this soon: a quick radio's byte has
// come by then, and the rest of the wait is only for bytes that never come;
// one that has not come is owed, and the PTT-off's reads take it first.
constexpr int64_t kAckCutAfterMs = 30;

// What an exchange on a link that was never opened reports.
QString NotOpenText()
{
    return QStringLiteral("The port is not open");
}

// The real clock, whatever sleeper tests install: replies come in real time.
int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The reads: their replies hold values; the other frames' are acknowledgements.
// Only a read is looked behind for bytes left over, and never on the way to
// receive: a PTT-off and the status reads that confirm it wait for nothing.
bool IsRead(const uint8_t* frame)
{
    const uint8_t opcode = frame[4];
    return opcode == 0x03 || opcode == 0xE7 || opcode == 0xF7 || opcode == 0xBB || opcode == 0xBD;
}

bool IsBcd(uint8_t nByte)
{
    return (nByte >> 4) <= 9 && (nByte & 0x0F) <= 9;
}

// Whether nCount bytes, from byte nFrom of the reply on, may be the answer to
// the frame: a set command is acknowledged 00 (or F0: already so), a
// frequency read holds four BCD bytes and a mode; the other reads may hold
// any byte.
bool CouldAnswer(const uint8_t* frame, int nFrom, const uint8_t* bytes, int nCount)
{
    const uint8_t opcode = frame[4];
    for (int i = 0; i < nCount; ++i) {
        const uint8_t b = bytes[i];
        const int at = nFrom + i;
        switch (opcode) {
        case 0x03:
            if (at < 4 ? !IsBcd(b) : (b & 0x7F) > 0x0C)
                return false;
            break;
        case 0xE7: case 0xF7: case 0xBB: case 0xBD:
            break;
        default:
            if (b != 0x00 && b != 0xF0)
                return false;
            break;
        }
    }
    return true;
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
}

bool CCatLink::UrgentWaiting() const
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return false;
    return !m_urgentQueue.empty() || (m_urgentWaiting && m_urgentWaiting());
}

void CCatLink::WhileReplyAwaited()
{
    if (m_waitHook)
        m_waitHook();
    // What it serves never cuts itself short.
    if (!m_bServingUrgent && SteadyMs() - m_nReadBeganMs >= m_nCutAfterMs && UrgentWaiting())
        m_bCutRead = true;
}

bool CCatLink::TakeCut(const uint8_t* command, int nReplyLength, int nGot)
{
    if (!m_bCutRead.exchange(false) || nGot >= nReplyLength)
        return false;
    // The radio may still answer it: bytes that come later are its, not
    // the answer to whatever is asked next.
    Owe(command, nGot, nReplyLength - nGot, SteadyMs() + kLateReplyMs);
    return true;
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
    port->setWaitHook([this] { WhileReplyAwaited(); });
    port->setReadCutFlag(&m_bCutRead);
    m_hPort = std::move(port);
    m_strPort = strPort;
    m_nMarkedKeyed = -1;
    m_owed.clear();
    m_bAckAwaited = false;
    m_bTakenWhileOwed = false;
    m_nLateSeenAtMs = INT64_MIN / 2;
    // Three characters of eleven bits, and a little for the OS to hand them on.
    if (const int baud = strSpeed.toInt(); baud > 0)
        m_nSurplusLookMs = 2 + (3 * 11 * 1000 + baud - 1) / baud;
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

    const platform::SerialTimeouts timeouts = kUsualTimeouts;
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
    int got = 0;
    bool earlier = false;
    bool cut = false;
    for (int tries = 0;; ++tries) {
        if (TransactOnce(command, nCommandLength, reply, nReplyLength, strDescription, got, earlier, cut))
            return true;
        // What could not wait goes out before the next exchange begins:
        // then this one is asked again, its reply (should the first still
        // come) taken as an answer to the same frame.
        if (!cut || tries >= kCutRetries || Interrupted())
            break;
    }
    if (!earlier || Interrupted())
        return false;
    // The replies still owed are let come (or given up) before it is asked
    // again, so the answer is this frame's; a PTT-off being served does not
    // wait: it is asked again at once, and fails rather than take another
    // frame's reply.
    if (!m_bServingUrgent)
        SettleLine();
    return TransactOnce(command, nCommandLength, reply, nReplyLength, strDescription, got, earlier, cut);
}

bool CCatLink::TransactOnce(const uint8_t* command, int nCommandLength, uint8_t* reply, int nReplyLength,
                            const QString& strDescription, int& nGot, bool& bEarlier, bool& bCut)
{
    nGot = 0;
    bEarlier = false;
    bCut = false;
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
        DropLateBytes();
    m_bCutRead = false;
    const int64_t sentAt = SteadyMs();
    m_nReadBeganMs = sentAt;
    m_nCutAfterMs = kCutAfterMs;
    if (!m_hPort || !m_hPort->write(command, nCommandLength, &written, &reason)) {
        error = QStringLiteral("Send error: %1").arg(reason);
    } else {
        // A PTT-off and the reads that confirm it, with replies owed: theirs
        // are let come first (ReadBehindOwed).
        const bool read = OnTheWayToReceive() && OwedBytes() > 0
                              ? ReadBehindOwed(command, nReplyLength, reply, got, strDescription)
                              : m_hPort->read(reply, nReplyLength, &got, &reason);
        if (!read) {
            m_bCutRead = false;
            error = QStringLiteral("Read error: %1 (%2)").arg(reason, strDescription);
        } else if (TakeCut(command, nReplyLength, got)) {
            bCut = true;
            error = QStringLiteral("Read cut short: a PTT-off goes first (%1)").arg(strDescription);
        } else if (!TakeReply(command, nReplyLength, reply, got, sentAt,
                            IsRead(command) && !m_bServingUrgent && !m_bKnownTransmitting)) {
            bEarlier = true;
            error = QStringLiteral("Read error: the reply may be an earlier frame's (%1)").arg(strDescription);
        } else if (got < nReplyLength)
            // A short reply is as much a failure as none: its bytes cannot be trusted.
            error = QStringLiteral("Read error: %1 / %2 bytes read (%3)").arg(got).arg(nReplyLength).arg(strDescription);
    }
    nGot = std::clamp(got, 0, nReplyLength);
    // Only the bytes that came: zeros for a reply that never came would read
    // as the radio's answer.
    if (m_bTraceAll)
        CRadioApp::LogExchange(command, nCommandLength, reply, nGot, strDescription);
    if (!error.isEmpty())
        CRadioApp::Log(error);
    // A read cut short tells nothing of the radio's silence.
    if (!bCut)
        m_nFailedInARow = error.isEmpty() ? 0 : m_nFailedInARow + 1;
    if (error.isEmpty())
        Observe(command, reply, nReplyLength);
    if (bEarlier || bCut)
        std::memset(reply, 0, size_t(nReplyLength));
    return error.isEmpty();
}

void CCatLink::SettleLine()
{
    if (!m_hPort)
        return;
    const int64_t start = SteadyMs();
    const int64_t giveUpAt = start + LateWaitAllowed(kLateReplyMs + 500);
    int dropped = 0;
    while (!m_owed.empty() && SteadyMs() < giveUpAt && !Interrupted()) {
        const int got = LookAtLine();
        if (got < 0)
            break;
        dropped += got;
        AccountLateBytes(got);
    }
    if (dropped > 0)
        CRadioApp::Log(QStringLiteral("Late reply dropped: %1 bytes").arg(dropped));
    const bool shareSpent = m_pLateWaitLeft && SteadyMs() - start >= *m_pLateWaitLeft;
    LateWaited(SteadyMs() - start);
    // Cut short by the share, what is owed may still come.
    if (!Interrupted() && !shareSpent)
        m_owed.clear();
}

int CCatLink::LookAtLine()
{
    ServeUrgent();
    const BusyScope busy(m_bBusy);
    if (m_waitHook)
        m_waitHook();
    const platform::SerialTimeouts look{0, 0, kSettleStepMs, 100, 500};
    uint8_t stray[64];
    int got = 0;
    m_hPort->setTimeouts(look, nullptr);
    const bool ok = m_hPort->read(stray, int(sizeof stray), &got, nullptr);
    m_hPort->setTimeouts(kUsualTimeouts, nullptr);
    return ok ? got : -1;
}

int64_t CCatLink::LateWaitAllowed(int64_t nWantedMs) const
{
    return m_pLateWaitLeft ? std::min<int64_t>(nWantedMs, std::max(0, *m_pLateWaitLeft)) : nWantedMs;
}

void CCatLink::LateWaited(int64_t nMs)
{
    if (m_pLateWaitLeft)
        *m_pLateWaitLeft -= int(std::min<int64_t>(nMs, *m_pLateWaitLeft));
}

bool CCatLink::AnswersLate() const
{
    return SteadyMs() - m_nLateSeenAtMs < kLateAnswererMs;
}

int CCatLink::AwaitLateReplies(int nMaxMs)
{
    if (!m_hPort || m_bBusy || m_bServingUrgent || nMaxMs <= 0)
        return 0;
    const int64_t start = SteadyMs();
    // Only a radio that answered late lately: one that leaves replies
    // unanswered would hold the caller up for nothing.
    if (!AnswersLate())
        return 0;
    nMaxMs = int(LateWaitAllowed(nMaxMs));
    LookForLateBytes();
    int dropped = 0;
    for (int64_t now = start; !m_owed.empty() && now - start < nMaxMs && !Interrupted(); now = SteadyMs()) {
        const int got = LookAtLine();
        if (got < 0)
            break;
        if (got > 0) {
            dropped += got;
            LateBytesCame(got);
        } else {
            // Those whose time has gone count as lost.
            AccountLateBytes(0);
        }
    }
    if (dropped > 0)
        CRadioApp::Log(QStringLiteral("Late reply dropped: %1 bytes").arg(dropped));
    const int waited = int(SteadyMs() - start);
    LateWaited(waited);
    return waited;
}

void CCatLink::DropLateBytes()
{
    const int dropped = m_hPort->flushInput();
    if (dropped > 0)
        CRadioApp::Log(QStringLiteral("Late reply dropped: %1 bytes").arg(dropped));
    LateBytesCame(dropped);
}

void CCatLink::LookForLateBytes()
{
    if (!m_hPort || m_bBusy)
        return;
    const BusyScope busy(m_bBusy);
    DropLateBytes();
}

void CCatLink::LateBytesCame(int nCount)
{
    if (nCount <= 0)
        return;
    const int64_t now = SteadyMs();
    m_nLateSeenAtMs = now;
    std::erase_if(m_owed, [now](const OwedReply& owed) { return owed.nLostAtMs <= now; });
    if (m_owed.empty())
        m_bTakenWhileOwed = false;
    if (std::exchange(m_bTakenWhileOwed, false)) {
        ++m_nDoubtedReads;
        m_nDoubtedFrom = m_nTakenWhileOwedFrom;
        CRadioApp::Log(QStringLiteral("A late reply came: what was read since it was owed may be its bytes"));
    }
    AccountLateBytes(nCount);
}

int CCatLink::SurplusBehind()
{
    const platform::SerialTimeouts look{0, 0, m_nSurplusLookMs, 100, 500};
    uint8_t stray[64];
    int got = 0;
    m_hPort->setTimeouts(look, nullptr);
    if (!m_hPort->read(stray, int(sizeof stray), &got, nullptr))
        got = 0;
    m_hPort->setTimeouts(kUsualTimeouts, nullptr);
    return got;
}

void CCatLink::AccountLateBytes(int dropped)
{
    const int64_t now = SteadyMs();
    for (int left = dropped; left > 0 && !m_owed.empty();) {
        OwedReply& owed = m_owed.front();
        const int n = std::min(left, owed.nLeft);
        left -= n;
        owed.nCome += n;
        owed.nLeft -= n;
        if (owed.nLeft == 0)
            m_owed.pop_front();
    }
    if (dropped > 0) {
        m_nLateSeenAtMs = now;
        // The radio answers late, not never: what it still owes will come.
        for (OwedReply& owed : m_owed)
            owed.nLostAtMs = std::max(owed.nLostAtMs, now + kLateReplyMs);
    }
    std::erase_if(m_owed, [now](const OwedReply& owed) { return owed.nLostAtMs <= now; });
    if (m_owed.empty())
        m_bTakenWhileOwed = false;
}

bool CCatLink::OwedOnlyFor(const uint8_t* command) const
{
    return std::all_of(m_owed.begin(), m_owed.end(),
                       [&](const OwedReply& owed) { return std::memcmp(owed.frame.data(), command, 5) == 0; });
}

void CCatLink::Owe(const uint8_t* command, int nCome, int nLeft, int64_t nLostAtMs)
{
    if (nLeft <= 0)
        return;
    OwedReply owed;
    std::memcpy(owed.frame.data(), command, owed.frame.size());
    owed.nCome = nCome;
    owed.nLeft = nLeft;
    owed.nLostAtMs = nLostAtMs;
    m_owed.push_back(owed);
}

bool CCatLink::TakeReply(const uint8_t* command, int nReplyLength, const uint8_t* reply, int nGot, int64_t nSentAtMs,
                         bool bLookBehind)
{
    std::erase_if(m_owed, [nSentAtMs](const OwedReply& owed) { return owed.nLostAtMs <= nSentAtMs; });
    if (m_owed.empty())
        m_bTakenWhileOwed = false;
    const int64_t lostAt = SteadyMs() + kLateReplyMs;
    // A reply of which nothing came may still come; one that began within
    // the read and then stopped was cut short: its rest is lost, not late.
    if (nGot == 0) {
        Owe(command, 0, nReplyLength, lostAt);
        return true;
    }
    if (m_owed.empty() || OwedOnlyFor(command))
        return true;
    // Another frame's reply may still come. A whole reply of the right shape,
    // with nothing behind it, is taken: most replies owed never come, and a
    // late one shows later by the bytes it leaves over. From a radio that
    // answered late lately, it may as well be the one owed.
    bool late = nGot != nReplyLength || !CouldAnswer(command, 0, reply, nGot) ||
                SteadyMs() - m_nLateSeenAtMs < kLateReplyMs;
    int surplus = 0;
    if (!late && bLookBehind) {
        surplus = SurplusBehind();
        late = surplus > 0;
    }
    if (!late) {
        if (!m_bTakenWhileOwed)
            m_nTakenWhileOwedFrom = m_nExchangesBegun;
        m_bTakenWhileOwed = true;
        return true;
    }
    // Bytes of an earlier reply came with these: whose they are cannot be
    // told, and this frame's own reply may still come behind them.
    Owe(command, 0, nReplyLength, lostAt);
    LateBytesCame(nGot + surplus);
    return false;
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
        DropLateBytes();
    const bool ok = m_hPort && m_hPort->write(command, nCommandLength, &written, &reason);
    m_bAckAwaited = ok && nCommandLength == int(m_ackFrame.size());
    if (m_bAckAwaited)
        std::memcpy(m_ackFrame.data(), command, m_ackFrame.size());
    m_nAckSentAtMs = SteadyMs();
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
    DropLateBytes();
    // Typed by the operator: what it answers is theirs to read.
    m_bAckAwaited = false;
    return m_hPort->write(buffer, nCount, &written, nullptr);
}

bool CCatLink::ReadBytes(uint8_t* buffer, int nCount, const QString& strDescription)
{
    int got = 0;
    bool own = true;
    return ReadReply(buffer, nCount, strDescription, got, own) && got > 0 && own;
}

bool CCatLink::ReadBytesCount(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead)
{
    bool own = true;
    return ReadReply(buffer, nCount, strDescription, nRead, own);
}

bool CCatLink::ReadReply(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead, bool& bOwn)
{
    nRead = 0;
    bOwn = true;
    if (!m_hPort || !MayExchange(strDescription))
        return false;
    const BusyScope busy(m_bBusy);
    m_bCutRead = false;
    m_nReadBeganMs = SteadyMs();
    m_nCutAfterMs = m_bAckAwaited ? kAckCutAfterMs : kCutAfterMs;
    // The acknowledgement of a PTT-off, with replies owed: theirs are let
    // come first (ReadBehindOwed). An acknowledgement is one byte, whatever
    // the caller makes room for.
    const bool behindOwed = m_bAckAwaited && OnTheWayToReceive() && OwedBytes() > 0;
    const bool ok = behindOwed ? ReadBehindOwed(m_ackFrame.data(), 1, buffer, nRead, strDescription)
                               : m_hPort->read(buffer, nCount, &nRead, nullptr);
    // Cut short for what cannot wait: an acknowledgement that did not come
    // is owed as any other (below); the command is not sent again.
    if (m_bCutRead.exchange(false) && nRead == 0)
        CRadioApp::Log(QStringLiteral("Read cut short: a PTT-off goes first (%1)").arg(strDescription));
    if (ok && m_bAckAwaited) {
        m_bAckAwaited = false;
        bOwn = TakeReply(m_ackFrame.data(), 1, buffer, nRead, m_nAckSentAtMs, false);
        if (!bOwn)
            CRadioApp::Log(QStringLiteral("Reply not taken: it may be an earlier frame's (%1)").arg(strDescription));
    }
    return ok;
}

int CCatLink::OwedBytes() const
{
    int bytes = 0;
    for (const OwedReply& owed : m_owed)
        bytes += owed.nLeft;
    return bytes;
}

bool CCatLink::ReadBehindOwed(const uint8_t* command, int nReplyLength, uint8_t* reply, int& nGot,
                              const QString& strDescription)
{
    // Replies come in the order of their frames: what earlier reads still
    // owe (one cut short for a PTT-off, whose own exchanges these are) comes
    // before this frame's reply. Read together, within the time this reply
    // may take, they are told apart by their count: the owed reply is let
    // come, and this frame takes its own.
    nGot = 0;
    const int owedBytes = OwedBytes();
    uint8_t bytes[64] = {};
    const int want = std::min(int(sizeof bytes), owedBytes + nReplyLength);
    // Once bytes come, the rest come within a few characters' time (the
    // owed replies, then this one), not the usual gap: an owed reply that
    // never comes must not hold this one up.
    const platform::SerialTimeouts replyTime{
        kOwedGapMs, 0, kUsualTimeouts.readTotalMultiplier * nReplyLength + kUsualTimeouts.readTotalConstant,
        kUsualTimeouts.writeTotalMultiplier, kUsualTimeouts.writeTotalConstant};
    m_hPort->setTimeouts(replyTime, nullptr);
    int got = 0;
    bool ok = m_hPort->read(bytes, want, &got, nullptr);
    m_hPort->setTimeouts(kUsualTimeouts, nullptr);
    // Cut short for what cannot wait: what did not come is owed as any other.
    const bool cut = m_bCutRead.exchange(false);
    if (cut)
        CRadioApp::Log(QStringLiteral("Read cut short: a PTT-off goes first (%1)").arg(strDescription));
    if (!ok)
        return false;
    int late = 0;
    if (got > owedBytes)
        late = owedBytes;
    else if (got > 0 && (got != nReplyLength || !CouldAnswer(command, 0, bytes, got)))
        late = got;  // of the replies owed; this one may follow
    if (late > 0) {
        CRadioApp::Log(QStringLiteral("Late reply read before this one: %1 bytes (%2)").arg(late).arg(strDescription));
        LateBytesCame(late);
    }
    int own = got - late;
    const uint8_t* from = bytes + late;
    if (own == 0 && late > 0 && !cut) {
        // Its own reply, read on its own.
        ok = m_hPort->read(bytes, nReplyLength, &own, nullptr);
        from = bytes;
        if (m_bCutRead.exchange(false) && own < nReplyLength)
            CRadioApp::Log(QStringLiteral("Read cut short: a PTT-off goes first (%1)").arg(strDescription));
        if (!ok)
            return false;
    }
    // What is left is judged as any reply: taken as this frame's with
    // nothing owed any more, or while it may still be one owed.
    nGot = std::min(own, nReplyLength);
    std::memcpy(reply, from, size_t(nGot));
    return true;
}
