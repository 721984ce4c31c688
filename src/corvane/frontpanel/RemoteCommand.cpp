#include "corvane/frontpanel/RemoteCommand.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "platform/LocalMessaging.h"
#include "platform/Sleeper.h"

#include <QTimer>

#include <utility>

CRemoteCommand::CRemoteCommand(CCatLink& link, Hooks hooks) : m_link(link), m_hooks(std::move(hooks)) {}

CRemoteCommand::~CRemoteCommand()
{
    AttachTo(nullptr);
}

void CRemoteCommand::AttachTo(platform::LocalEndpoint* pEndpoint)
{
    using platform::LocalEndpoint;
    if (m_pEndpoint) {
        m_pEndpoint->setGate(platform::LocalEndpoint::Gate());
        m_pEndpoint->setRefusal(nullptr);
        m_pEndpoint->setUrgent(nullptr);
        m_pEndpoint->setDisconnectHandler(nullptr);
        m_link.SetUrgentHook(nullptr);
        m_link.SetUrgentWaiting(nullptr);
    }
    m_pEndpoint = pEndpoint;
    if (!pEndpoint)
        return;
    pEndpoint->setGate([this](uint32_t message, uint32_t wParam, qint64 heldMs) {
        if (message != WM_REMOTE_COMMAND)
            return LocalEndpoint::Verdict::Handle;
        switch (TurnOf(wParam, heldMs)) {
        case Turn::Now: return LocalEndpoint::Verdict::Handle;
        case Turn::Busy: return LocalEndpoint::Verdict::Refuse;
        case Turn::Wait: break;
        }
        return LocalEndpoint::Verdict::Hold;
    });
    pEndpoint->setRefusal([this](uint32_t message, uint32_t wParam, int32_t) -> uint32_t {
        return message == WM_REMOTE_COMMAND ? Refuse(wParam, m_pEndpoint->currentClient()) : 0;
    });
    pEndpoint->setUrgent(
        [](uint32_t message, uint32_t wParam) { return message == WM_REMOTE_COMMAND && IsUrgent(wParam); });
    pEndpoint->setDisconnectHandler([this](LocalEndpoint::ClientId client) {
        ClientGone(client);
        // Not from inside the socket's own signal.
        QTimer::singleShot(0, m_pEndpoint.data(), [this] {
            if (!m_link.IsBusy())
                Service();
        });
    });
    // Whatever is under way on the line, the other program's requests are
    // read, and a PTT-off or a release carried out, before the next exchange.
    m_link.SetUrgentHook([this] { ServeUrgent(); });
    // And a read the radio is slow to answer is cut short for them.
    m_link.SetUrgentWaiting([this] { return UrgentWaiting(); });
}

bool CRemoteCommand::UrgentWaiting() const
{
    // Closing releases the radio itself, and answers the rest at once.
    if (!m_pEndpoint || (m_hooks.closing && m_hooks.closing()))
        return false;
    if (m_eRelease != Release::None || m_pEndpoint->urgentWaiting())
        return true;
    // The program that has the radio keyed has gone: nothing unkeys it but this one.
    return m_bKeyedForRemote && m_nKeyedClient != 0 && m_pEndpoint->peerClosed(m_nKeyedClient);
}

void CRemoteCommand::ServeUrgent()
{
    if (m_pEndpoint)
        m_pEndpoint->offerWaiting();
    Tick();
}

bool CRemoteCommand::ClientWaiting(ClientId nClient) const
{
    return (m_hooks.clientWaiting && m_hooks.clientWaiting(nClient)) ||
           (m_pEndpoint && m_pEndpoint->hasUnread(nClient));
}

uint32_t CRemoteCommand::StatusWord(const CRemotePanel* p)
{
    uint32_t word = 1;
    if (!p)
        return word;
    if (p->IsAttenuatorOn())
        word |= 0x02;
    if ((p->GetMode() & 0x0F) == 0x0A)
        word |= 0x20;
    if (p->IsIpoOn())
        word |= 0x04;
    if (p->IsNarrowOn())
        word |= 0x08;
    if (p->IsNoiseBlankerOn())
        word |= 0x10;
    word += (uint32_t(p->GetSMeter()) & 0xFF) << 8;
    word += (uint32_t(p->GetAgc()) & 0xFF) << 16;
    if (p->IsShowingTxMeter()) {
        word += (uint32_t(p->GetTxMeter()) & 0x0F) << 24;
        word += (uint32_t(p->GetAlcMeter()) & 0x0F) << 28;
    }
    return word;
}

int64_t CRemoteCommand::TunedFrequency(uint32_t nCurrent, int32_t nOffset)
{
    const int64_t f = int64_t(nCurrent) + nOffset;
    return f > 0 && f <= kHighestFrequency ? f : -1;
}

bool CRemoteCommand::NeedsRadio(uint32_t wParam)
{
    switch (wParam) {
    case REMOTE_TUNE_UP:
    case REMOTE_TUNE_DOWN:
    case REMOTE_PTT_ON:
    case REMOTE_PTT_OFF:
    case REMOTE_SET_ATT:
    case REMOTE_SET_IPO:
    case REMOTE_SET_FILTER:
    case REMOTE_SET_FREQUENCY:
    case REMOTE_SET_NB:
    case REMOTE_SET_AGC:
    case REMOTE_SET_DIG:
        return true;
    default:
        return false;
    }
}

bool CRemoteCommand::LinkFree() const
{
    return CRadioWait::LinkFree(m_link);
}

bool CRemoteCommand::GoesBetweenExchanges(uint32_t wParam) const
{
    // A transmitter keyed for nothing matters more than the next step of
    // whatever runs: it goes between any two exchanges.
    if (IsUrgent(wParam))
        return true;
    // The panel's poll takes a slow radio longer than the other program
    // waits for its key, and copes with a transmitter keyed under it; a
    // run of this program's is not interrupted.
    return wParam == REMOTE_PTT_ON && m_link.IsBetweenPollReads() && !CRadioWait::IsRunning();
}

bool CRemoteCommand::LinkFreeFor(uint32_t wParam) const
{
    if (GoesBetweenExchanges(wParam))
        return !m_link.IsBusy();
    return LinkFree() && !m_link.IsServingUrgent();
}

CRemoteCommand::Turn CRemoteCommand::TurnOf(uint32_t wParam, int64_t nHeldMs) const
{
    // Closing answers at once, the radio untouched; but a PTT-off's answer
    // tells what became of the radio, which the close's own return to
    // receive has yet to make or is still finding out.
    if (m_hooks.closing && m_hooks.closing())
        return wParam == REMOTE_PTT_OFF && CloseReleasePending() ? Turn::Wait : Turn::Now;
    if (!NeedsRadio(wParam) || LinkFreeFor(wParam))
        return Turn::Now;
    // A run may go on for minutes: the sender is told rather than left
    // without an answer (its later requests, its polls, wait behind it).
    if (!IsUrgent(wParam) && CRadioWait::IsRunning() && nHeldMs >= BusyAfterMs(wParam))
        return Turn::Busy;
    return Turn::Wait;
}

bool CRemoteCommand::MayHandleNow(uint32_t wParam) const
{
    return TurnOf(wParam, 0) == Turn::Now;
}

namespace {
// What the other program asked, as its refusals name it.
QString AskedText(uint32_t wParam)
{
    switch (wParam) {
    case CRemoteCommand::REMOTE_TUNE_UP:
    case CRemoteCommand::REMOTE_TUNE_DOWN: return QStringLiteral("tune the radio");
    case CRemoteCommand::REMOTE_PTT_ON: return QStringLiteral("key the transmitter");
    case CRemoteCommand::REMOTE_SET_ATT: return QStringLiteral("switch the attenuator");
    case CRemoteCommand::REMOTE_SET_IPO: return QStringLiteral("switch IPO");
    case CRemoteCommand::REMOTE_SET_FILTER: return QStringLiteral("switch the optional filter");
    case CRemoteCommand::REMOTE_SET_FREQUENCY: return QStringLiteral("set the frequency");
    case CRemoteCommand::REMOTE_SET_NB: return QStringLiteral("switch the noise blanker");
    case CRemoteCommand::REMOTE_SET_AGC: return QStringLiteral("set the AGC");
    case CRemoteCommand::REMOTE_SET_DIG: return QStringLiteral("switch to DIG mode");
    default: return QStringLiteral("use the radio");
    }
}
} // namespace

QString CRemoteCommand::ScanningText(uint32_t wParam)
{
    return QStringLiteral("The other program's request to %1 was refused: the FT-817 is scanning. Stop the scan first.")
        .arg(AskedText(wParam));
}

QString CRemoteCommand::BusyText(uint32_t wParam)
{
    return QStringLiteral("The other program's request to %1 was refused: FT-817 Corvane was busy with the radio.")
        .arg(AskedText(wParam));
}

uint32_t CRemoteCommand::Refuse(uint32_t wParam, ClientId nClient)
{
    bool askedBefore = false;
    Heard(nClient, askedBefore);
    // Not through Notice: a warning that the radio may transmit stays.
    if (m_hooks.notice)
        m_hooks.notice(BusyText(wParam));
    // A PTT-on must not be taken for done. Anything else is answered with
    // the readings as they stand, which show it not done: a 0 would be the
    // loss of the link to the other program, and its over with it.
    if (wParam == REMOTE_PTT_ON)
        return 0;
    return Reply(wParam, m_hooks.panel ? m_hooks.panel() : nullptr);
}

bool CRemoteCommand::AnswersStatus(uint32_t wParam)
{
    return wParam == REMOTE_SET_ATT || wParam == REMOTE_SET_IPO || wParam == REMOTE_SET_FILTER ||
           wParam == REMOTE_GET_STATUS || wParam == REMOTE_SET_NB || wParam == REMOTE_SET_DIG;
}

uint32_t CRemoteCommand::KeyedUnreadWord(uint32_t nWord)
{
    if ((nWord >> 24) != 0)
        return nWord;
    // No S-meter while transmitting.
    return (nWord & ~0xFF00u) | (1u << 24);
}

uint32_t CRemoteCommand::Reply(uint32_t wParam, const CRemotePanel* pPanel) const
{
    if (AnswersStatus(wParam)) {
        const uint32_t word = StatusWord(pPanel);
        // A slow radio's poll, or a run of this program's, can keep the
        // panel on its reading from before the key for seconds: the other
        // program would take that for the radio released behind its back.
        // Until a reading shows the key or its end, the key stands.
        return pPanel && m_bKeyedForRemote && !m_bKeySeen ? KeyedUnreadWord(word) : word;
    }
    // A frequency is only given while the radio answers: the last one read
    // would pass a lost radio off as present.
    return pPanel && pPanel->IsRadioAnswering() ? pPanel->GetFrequency() : 0;
}

void CRemoteCommand::Heard(ClientId nClient, bool& bAskedBefore)
{
    // A connection that asks more than the PTT-on is a program that polls.
    bAskedBefore = nClient != 0 && !m_askers.insert(nClient).second;
    if (m_bKeyedForRemote && nClient == m_nKeyedClient) {
        m_bAskedWhileKeyed = true;
        m_nLastAskedMs = platform::Sleeper::instance().nowMs();
    }
}

QString CRemoteCommand::NotConfirmedText()
{
    return QStringLiteral("The FT-817 did not confirm that it is back in receive: it may still be transmitting.");
}

namespace {
QString ReleaseText(const QString& strWhat, bool bConfirmed)
{
    return bConfirmed ? QStringLiteral("%1: the radio was returned to receive.").arg(strWhat)
                      : QStringLiteral("%1, and the radio did not confirm that it is back in receive: it may "
                                       "still be transmitting.")
                            .arg(strWhat);
}
} // namespace

QString CRemoteCommand::ClientGoneText(bool bConfirmed)
{
    return ReleaseText(QStringLiteral("The program that keyed the FT-817 has closed its link"), bConfirmed);
}

QString CRemoteCommand::ClientSilentText(bool bConfirmed)
{
    // It is asked nothing: what is known is that it sent nothing.
    return ReleaseText(
        QStringLiteral("The program that keyed the FT-817 has asked nothing for %1 s").arg(kSilentClientMs / 1000),
        bConfirmed);
}

QString CRemoteCommand::FoundTransmittingText(bool bConfirmed)
{
    return ReleaseText(QStringLiteral("The FT-817 was found transmitting with no transmission under way"), bConfirmed);
}

QString CRemoteCommand::FoundTransmittingQuestion(bool bKeyedBefore)
{
    if (bKeyedBefore)
        return QStringLiteral("The FT-817 is transmitting. FT-817 Corvane keyed it before it last ended, but cannot "
                              "tell whether this is still that transmission: the radio may have been returned to "
                              "receive and keyed again since, by its microphone or another program.\n\nReturn it to "
                              "receive?");
    return QStringLiteral("The FT-817 is transmitting, and FT-817 Corvane did not key it: its microphone or another "
                          "program may be keying it.\n\nReturn it to receive?");
}

QString CRemoteCommand::FoundInReceiveText(bool bReleasedHere)
{
    if (bReleasedHere)
        return QStringLiteral("The FT-817 went back to receive: FT-817 Corvane has returned it to receive since this "
                              "was asked.");
    return QStringLiteral("The FT-817 went back to receive: it was returned to receive at the radio or by another "
                          "program. Nothing was sent to it.");
}

QString CRemoteCommand::AlreadyKeyedText(bool bOwnOver)
{
    return bOwnOver ? QStringLiteral("Another program keyed the FT-817 while the Transmit window had it transmitting: "
                                     "the radio returns to receive as soon as either of them ends its transmission.")
                    : QStringLiteral("Another program keyed the FT-817 while it was already transmitting.");
}

void CRemoteCommand::Notice(const QString& strText, bool bWarning)
{
    m_strWarning = bWarning ? strText : QString();
    if (m_hooks.notice)
        m_hooks.notice(strText);
}

bool CRemoteCommand::OverUnderWay() const
{
    return m_bKeyedForRemote || (m_hooks.ownOver && m_hooks.ownOver()) || (m_hooks.closing && m_hooks.closing());
}

bool CRemoteCommand::Unkey()
{
    // Owed until the radio confirms: a request handled while the exchange
    // waits for the radio (a PTT-off as this program closes) must not be
    // answered as done.
    m_bReleaseOwed = true;
    m_bUnkeying = true;
    const bool confirmed = m_link.ReturnToReceive();
    m_bUnkeying = false;
    // Tried again when the radio is next read transmitting.
    m_bReleaseOwed = !confirmed;
    m_nOwedTriedMs = platform::Sleeper::instance().nowMs();
    m_nTxReadsAtTry = m_link.GetTransmittingReads();
    return confirmed;
}

bool CRemoteCommand::CloseReleasePending() const
{
    // Closing begins with a run still to end (ended by a signal): the close
    // releases the radio only once it has.
    return m_bReleasing || (!m_bCloseReleased && (m_bKeyedForRemote || IsReleaseOwed()));
}

void CRemoteCommand::ReleasePtt()
{
    m_bCloseReleased = true;
    // Also a return to receive the radio has not confirmed yet: nothing will
    // try it again once the program has gone.
    if (!m_bKeyedForRemote && m_eRelease == Release::None && !m_bReleaseOwed)
        return;
    const bool keyed = m_bKeyedForRemote;
    // Its PTT-off, should it come, is answered with what became of the
    // radio (also while the operator is told of it).
    if (keyed && m_nKeyedClient != 0) {
        m_nReleasedClient = m_nKeyedClient;
        m_nReleasedMs = platform::Sleeper::instance().nowMs();
    }
    m_bKeyedForRemote = false;
    m_nKeyedClient = 0;
    m_eRelease = Release::None;
    if (keyed) {
        m_bReleaseUntold = true;
        m_nUntoldClient = 0;
    }
    m_bReleasing = true;
    const bool confirmed = Unkey();
    m_bReleasing = false;
    if (!confirmed)
        Notice(NotConfirmedText(), true);
}

bool CRemoteCommand::AwaitsReleasedClient() const
{
    return m_nReleasedClient != 0 &&
           platform::Sleeper::instance().nowMs() - m_nReleasedMs < kReleasedClientWaitMs;
}

void CRemoteCommand::ClientGone(ClientId nClient)
{
    if (nClient == 0)
        return;
    m_askers.erase(nClient);
    if (m_nReturnedClient == nClient)
        m_nReturnedClient = 0;
    if (m_nReleasedClient == nClient)
        m_nReleasedClient = 0;
    if (m_bReleaseUntold && m_nUntoldClient == nClient) {
        m_bReleaseUntold = false;
        m_nUntoldClient = 0;
    }
    if (!m_bKeyedForRemote || nClient != m_nKeyedClient)
        return;
    m_bKeyedForRemote = false;
    m_nKeyedClient = 0;
    m_eRelease = Release::Gone;
}

void CRemoteCommand::Tick()
{
    // Judged only while this program serves requests (between two
    // exchanges, where the link's urgent service reads them), and never with
    // one of that program waiting unread: a wait of its own must not pass
    // for the other program's silence.
    const int64_t now = platform::Sleeper::instance().nowMs();
    // A close the operator cancelled: the next one releases afresh.
    if (!(m_hooks.closing && m_hooks.closing()))
        m_bCloseReleased = false;
    if (m_bKeyedForRemote && m_nKeyedClient != 0 && m_bAskedWhileKeyed && !m_link.IsBusy() &&
        !(m_hooks.closing && m_hooks.closing()) && now - m_nLastAskedMs >= kSilentClientMs &&
        !ClientWaiting(m_nKeyedClient)) {
        m_bKeyedForRemote = false;
        m_eRelease = Release::Silent;
        // Should it come back, its next request is answered 0: it takes that
        // as the loss of the link and ends its transmission.
        m_bReleaseUntold = true;
        m_nUntoldClient = std::exchange(m_nKeyedClient, 0);
    }
    Service();
    RetryOwedRelease();
}

void CRemoteCommand::RetryOwedRelease()
{
    // Only on a reading newer than the last try: a radio that answers
    // nothing would hold every exchange up for the try's time-outs.
    if (!m_bReleaseOwed || m_bUnkeying || m_link.IsBusy() || !m_link.IsKnownTransmitting() ||
        m_link.GetTransmittingReads() == m_nTxReadsAtTry || OverUnderWay() ||
        platform::Sleeper::instance().nowMs() - m_nOwedTriedMs < kOwedRetryMs)
        return;
    const bool confirmed = Unkey();
    Notice(FoundTransmittingText(confirmed), !confirmed);
}

void CRemoteCommand::Service()
{
    // The close releases what is keyed itself. A release is a PTT-off: it
    // goes between any two exchanges, not after the run under way.
    if (m_eRelease == Release::None || m_link.IsBusy() || (m_hooks.closing && m_hooks.closing()))
        return;
    const Release why = std::exchange(m_eRelease, Release::None);
    const CRemotePanel* panel = m_hooks.panel ? m_hooks.panel() : nullptr;
    bool confirmed = false;
    if (panel && !panel->IsRadioAnswering()) {
        // A radio that answers no poll would only hold the program up; it
        // is seen to as soon as it answers again.
        m_bReleaseOwed = true;
        m_nOwedTriedMs = platform::Sleeper::instance().nowMs();
    } else {
        confirmed = Unkey();
    }
    Notice(why == Release::Gone ? ClientGoneText(confirmed) : ClientSilentText(confirmed), !confirmed);
}

void CRemoteCommand::RadioRead(bool bTransmitting, bool bAnsweringAgain)
{
    const bool first = std::exchange(m_bFirstRead, false);
    if (m_bKeyedForRemote) {
        if (bTransmitting) {
            m_bKeySeen = true;
        } else if (m_bKeySeen || platform::Sleeper::instance().nowMs() - m_nKeyedMs >= kKeyShowsMs) {
            m_nReturnedClient = m_nKeyedClient;
            m_bKeyedForRemote = false;
            m_nKeyedClient = 0;
        }
    }
    if (!bTransmitting) {
        m_bReleaseOwed = false;
        // Returned to receive by other means while the operator was asked
        // about it: his Yes would send a PTT-off to a radio in receive.
        if (std::exchange(m_bAskingRelease, false) && m_hooks.askWithdrawn)
            m_hooks.askWithdrawn(m_link.GetPttOffsSent() != m_nPttOffsAtAsk);
        // Both transmissions have ended. Withdrawn first: the warning it may
        // have covered shows again, and goes next.
        if (!m_strKeyedNotice.isEmpty() && m_hooks.withdraw)
            m_hooks.withdraw(m_strKeyedNotice);
        m_strKeyedNotice.clear();
        // Whatever was feared, the radio is in receive now.
        if (!m_strWarning.isEmpty() && m_hooks.withdraw)
            m_hooks.withdraw(m_strWarning);
        m_strWarning.clear();
        return;
    }
    if (first && !m_bReleaseOwed && !OverUnderWay()) {
        // Found so as the program starts: nothing watched the radio while
        // the program was not running, so even a radio it left keyed may
        // since have been returned to receive and keyed again by its own
        // microphone. The operator is asked (told when this program had
        // keyed it).
        if (m_hooks.askRelease) {
            m_bAskingRelease = true;
            m_nPttOffsAtAsk = m_link.GetPttOffsSent();
            m_hooks.askRelease();
        }
        return;
    }
    const bool retryOwed =
        m_bReleaseOwed && platform::Sleeper::instance().nowMs() - m_nOwedTriedMs >= kOwedRetryMs;
    if (!bAnsweringAgain && !retryOwed)
        return;
    ReturnFoundTransmitter();
}

void CRemoteCommand::ReturnFoundTransmitter()
{
    // Keyed meanwhile for a transmission of its own: that one ends it.
    if (OverUnderWay())
        return;
    ReleaseFound(&FoundTransmittingText);
}

void CRemoteCommand::FoundTransmitterAnswered(bool bReturn)
{
    if (std::exchange(m_bAskingRelease, false) && bReturn)
        ReturnFoundTransmitter();
}

void CRemoteCommand::ReleaseFound(QString (*text)(bool bConfirmed))
{
    if (!LinkFree()) {
        // Read within a run of exchanges: the next poll sees to it.
        m_bReleaseOwed = true;
        return;
    }
    const bool confirmed = Unkey();
    Notice(text(confirmed), !confirmed);
}

uint32_t CRemoteCommand::Handle(uint32_t wParam, int32_t lParam, ClientId nClient)
{
    if (m_hooks.closing && m_hooks.closing()) {
        m_bReleaseUntold = false;
        m_nUntoldClient = 0;
        // The close has returned the radio to receive: a PTT-off is done,
        // where a 0 would say that the radio may still be on the air to a
        // program that finds this one serving again once the close is
        // cancelled.
        if (wParam == REMOTE_PTT_OFF && nClient != 0 && nClient == m_nReleasedClient)
            m_nReleasedClient = 0;
        if (wParam == REMOTE_PTT_OFF && !m_bKeyedForRemote && !IsReleaseOwed()) {
            const CRemotePanel* panel = m_hooks.panel ? m_hooks.panel() : nullptr;
            return panel && panel->IsRadioAnswering() ? panel->GetFrequency() : 0;
        }
        // A 0 is the loss of the link to the other program.
        return 0;
    }
    if (m_bReleaseUntold && (m_nUntoldClient == 0 || m_nUntoldClient == nClient)) {
        m_bReleaseUntold = false;
        m_nUntoldClient = 0;
        // Unkeyed behind its back (a close cancelled before it asked
        // anything, or it had stopped asking): it still believes the radio
        // keyed for it, unless it asks for just that.
        if (wParam != REMOTE_PTT_OFF)
            return 0;
    }
    bool askedBefore = false;
    Heard(nClient, askedBefore);
    // Never answered as done when nothing reached the radio.
    if (NeedsRadio(wParam) && !LinkFreeFor(wParam))
        return 0;
    CRemotePanel* panel = m_hooks.panel ? m_hooks.panel() : nullptr;
    // A scanning radio is left to its scan, only a PTT-off goes to it: keyed,
    // it would transmit wherever the scan took it; a step lands wherever the
    // scan went since the panel last saw it; a switch is written into the
    // band record or channel the panel last saw, with its neighbours' bits
    // as they were then; a frequency set is undone by the scan's next turn.
    if (wParam != REMOTE_PTT_OFF && NeedsRadio(wParam) && m_link.IsKnownScanning()) {
        if (m_hooks.notice)
            m_hooks.notice(ScanningText(wParam));
        // The PTT-on's 0 stops the sender's over; the rest are answered
        // with the readings as they stand, which show them not done.
        return wParam == REMOTE_PTT_ON ? 0 : Reply(wParam, panel);
    }
    switch (wParam) {
    case REMOTE_TUNE_UP:
    case REMOTE_TUNE_DOWN:
        if (panel) {
            // A frequency the radio cannot take sends nothing and leaves Undo alone.
            const int64_t f = TunedFrequency(panel->GetFrequency(), lParam);
            if (f > 0) {
                panel->SetFrequency(uint32_t(f));
                panel->PollRadio(false);
            }
        }
        break;
    case REMOTE_PTT_ON: {
        const bool keyedForIt = m_bKeyedForRemote && m_nKeyedClient == nClient;
        // Also when the radio did not confirm: it may have keyed all the same.
        m_bKeyedForRemote = true;
        m_nKeyedClient = nClient;
        m_nKeyedMs = platform::Sleeper::instance().nowMs();
        m_bKeySeen = false;
        if (m_nReturnedClient == nClient)
            m_nReturnedClient = 0;
        m_bAskedWhileKeyed = askedBefore;
        m_nLastAskedMs = platform::Sleeper::instance().nowMs();
        // The program keying now is here: nothing owed is undone behind it.
        m_eRelease = Release::None;
        m_bReleaseOwed = false;
        m_bCloseReleased = false;
        // The sender must not go on as if it were transmitting; but a radio
        // whose answer came too late for the link keyed all the same.
        bool already = false;
        if (!m_link.SetPtt(true, &already) && !m_link.KeyedAfterAll())
            return 0;
        // Two transmissions on one transmitter: the first to end ends both.
        // Said while they last (not through Notice: a warning that the radio
        // may transmit stays with it).
        if (already && !keyedForIt && m_hooks.notice) {
            m_strKeyedNotice = AlreadyKeyedText(m_hooks.ownOver && m_hooks.ownOver());
            m_hooks.notice(m_strKeyedNotice);
        }
        break;
    }
    case REMOTE_PTT_OFF:
        if (nClient != 0 && nClient == m_nReturnedClient) {
            // Its key is over since the radio was read in receive: what keys
            // the radio now is not its to end.
            m_nReturnedClient = 0;
            break;
        }
        m_bKeyedForRemote = false;
        m_nKeyedClient = 0;
        m_eRelease = Release::None;
        // A 0 tells the sender the radio may still be on the air.
        if (!Unkey()) {
            Notice(NotConfirmedText(), true);
            return 0;
        }
        break;
    case REMOTE_ACTIVATE:
        if (m_hooks.activate)
            m_hooks.activate();
        break;
    case REMOTE_SET_ATT:
    case REMOTE_SET_IPO:
    case REMOTE_SET_FILTER:
        // These write the current band record, which only the panel's last
        // poll can locate: without a panel nothing is written.
        if (panel) {
            const QString setting = wParam == REMOTE_SET_ATT   ? QStringLiteral("ATT")
                                    : wParam == REMOTE_SET_IPO ? QStringLiteral("IPO")
                                                               : QStringLiteral("NAR");
            CSettingWrites::WriteOne(&m_link, setting, [&] {
                if (wParam == REMOTE_SET_ATT)
                    m_link.SetAttenuator((lParam & 0x02) != 0);
                else if (wParam == REMOTE_SET_IPO)
                    m_link.SetIpo((lParam & 0x04) != 0);
                else
                    m_link.SetNarrow(false, (lParam & 0x08) != 0);
            });
        }
        break;
    case REMOTE_GET_STATUS:
        break;
    case REMOTE_SET_FREQUENCY: {
        const int64_t f = lParam;
        if (f > 0 && f <= kHighestFrequency)
            m_link.SetFrequencyHz(uint32_t(f));
        break;
    }
    case REMOTE_SET_NB:
        CSettingWrites::WriteOne(&m_link, QStringLiteral("NB"), [&] { m_link.SetNoiseBlanker((lParam & 0x10) != 0); });
        break;
    case REMOTE_SET_AGC:
        // Only the four codes the radio knows; anything else is ignored.
        if (lParam >= 0 && lParam <= 3)
            CSettingWrites::WriteOne(&m_link, QStringLiteral("AGC"), [&] { m_link.SetAgc(lParam); });
        break;
    case REMOTE_SET_DIG:
        m_link.SetMode(CCatLink::MODE_DIG);
        break;
    default:
        break;
    }
    return Reply(wParam, panel);
}
