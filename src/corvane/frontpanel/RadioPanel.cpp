#include "corvane/frontpanel/RadioPanel.h"

#include "corvane/core/FrequencyText.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/Settings.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/PanelMemoryList.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "platform/HeldInput.h"
#include "platform/Sleeper.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/AmateurBands.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {
// The timer's poll reads on without a break for this long: a radio that
// answers at once is read whole as before, a slow one a read at a time ...
constexpr qint64 kPollTurnMs = 100;
// ... with the window system's turn between, to hand on the keys and clicks
// held back while the radio was awaited.
constexpr int kInputTurnMs = 25;

int chartIntervalMs()
{
    // A damaged setting must not drive the timer to zero.
    return std::max(1, GetSMeterChartSettings().m_nSampleRate) * 1000;
}
} // namespace

bool CRadioPanelHost::IsInAmateurBand(uint32_t nHz)
{
    return CAmateurBands().IsInAmateurBand(nHz);
}

CDualWatchSuspend::CDualWatchSuspend(CCatLink& link, bool bOn) : m_link(link), m_bOn(bOn)
{
    if (!m_bOn)
        return;
    const int givenUp = m_link.GetUnconfirmedWrites();
    m_link.DualWatchOff();
    // Still on: there is nothing to switch back on.
    m_bOn = m_link.GetUnconfirmedWrites() == givenUp;
}

CDualWatchSuspend::~CDualWatchSuspend()
{
    if (m_bOn)
        m_link.DualWatchOn();
}

CRadioPanel::CRadioPanel(CCatLink& link, CSettings& settings, CRadioPanelHost* pHost, QObject* parent)
    : QObject(parent), m_link(link), m_settings(settings), m_pHost(pHost ? pHost : &m_noHost),
      m_poll(link, settings)
{
    m_nChartInterval = chartIntervalMs();
    for (QTimer* t : {&m_pollTimer, &m_repeatTimer, &m_chartTimer, &m_readOutTimer})
        t->setSingleShot(false);
    m_pollTimer.setSingleShot(true);
    m_readOutTimer.setSingleShot(true);
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_pollTimer, &QTimer::timeout, this, &CRadioPanel::OnPollTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &CRadioPanel::OnPollStep);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CRadioPanel::OnRepeatTimer);
    connect(&m_chartTimer, &QTimer::timeout, this, &CRadioPanel::OnChartTimer);
    connect(&m_readOutTimer, &QTimer::timeout, this, &CRadioPanel::OnReadOutTimer);
    m_link.SetPanelState(this);
    m_link.SetWriteListener([this](uint16_t nAddress, uint8_t nMask, uint8_t nValue) {
        m_takenWrites.append({nAddress, nMask, nValue});
        if (nAddress == 0x55)
            ++m_nPlaceWrites;
    });
    m_link.SetTransmitListener(
        [this](bool bTransmitting, int nTxStatus) { TransmitterHeard(bTransmitting, nTxStatus); });
    CSettingWrites::SetObserver([this] { SettingWritesBegun(); },
                                [this](bool bAllTaken) { SettingWritesReported(bAllTaken); });
}

CRadioPanel::~CRadioPanel()
{
    CSettingWrites::SetObserver({}, {});
    m_link.SetTransmitListener({});
    m_link.SetWriteListener({});
    m_link.SetPanelState(nullptr);
}

void CRadioPanel::SetMemoryList(CPanelMemoryList* pList)
{
    m_pMemoryList = pList;
    m_poll.SetMemoryList(pList);
    m_model.SetMemoryList(pList);
}

void CRadioPanel::StartTimers()
{
    m_nLastChartTickMs = platform::Sleeper::instance().nowMs();
    m_chartTimer.start(m_nChartInterval);
    m_pollTimer.start(CSettings::GetPollInterval());
}

void CRadioPanel::StopTimers()
{
    for (QTimer* t : {&m_pollTimer, &m_stepTimer, &m_repeatTimer, &m_chartTimer, &m_readOutTimer})
        t->stop();
    if (!m_bInStep)
        m_steps.Reset();
}

// ---------------------------------------------------------------- poll

void CRadioPanel::OnPollTimer()
{
    // Not running while the poll (or a dialog it opens) runs: a slow poll
    // delays the next one instead of queueing ticks.
    m_pollTimer.stop();
    if (m_bInStep || !CRadioWait::LinkFree(m_link)) {
        // Ticked while another exchange or a run has the radio.
        m_pollTimer.start(CSettings::GetPollInterval());
        return;
    }
    BeginPoll(false);
    OnPollStep();
}

void CRadioPanel::OnPollStep()
{
    if (m_bInStep || !m_steps.IsUnderWay())
        return;
    // The radio was sent something since the last read (the operator tuned,
    // a window read or wrote), or a run has it now: what was read before may
    // no longer be its state, and a record half before, half after would
    // show a state the radio never had.
    if (!CRadioWait::LinkFree(m_link) || m_link.GetExchangesBegun() != m_nStepExchanges) {
        DropPoll();
        return;
    }
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    m_bInStep = true;
    while (more && turn.elapsed() < kPollTurnMs)
        more = m_steps.Next();
    m_bInStep = false;
    if (more) {
        m_nStepExchanges = m_link.GetExchangesBegun();
        // The window system hands on input held back during a wait only once
        // another event comes from it: the next read would hold it back
        // again, so it waits a moment for that event.
        platform::releaseHeldInput();
        m_stepTimer.start(kInputTurnMs);
        return;
    }
    EndPoll();
    m_pollTimer.start(NextPollInterval());
}

int CRadioPanel::NextPollInterval() const
{
    return m_bLastPollFailed ? CSettings::GetSlowPollInterval() : CSettings::GetPollInterval();
}

void CRadioPanel::DropPoll()
{
    if (!m_steps.IsUnderWay())
        return;
    PollLeftUnread();
    m_steps.Reset();
    m_stepTimer.stop();
    m_pollTimer.start(NextPollInterval());
}

void CRadioPanel::PollRadio(bool bReadExtra)
{
    // Every read would be refused: the panel keeps what it shows.
    if (m_bInStep || m_link.IsBusy())
        return;
    BeginPoll(bReadExtra);
    m_bReading = true;
    while (m_steps.Next()) {
    }
    m_bReading = false;
    EndPoll();
}

void CRadioPanel::BeginPoll(bool bReadExtra)
{
    // This poll reads the radio anew.
    DropPoll();
    // What this poll reads of the radio is newer.
    m_takenWrites.clear();
    m_nPlaceWritesAtPoll = m_nPlaceWrites;
    m_nFrequenciesSentAtPoll = m_link.GetFrequenciesSent();
    m_nPollStartFrequency = m_model.GetFrequency();
    m_nPollStartMode = m_model.GetMode();
    m_pending.Clear();
    m_pending.m_bReadExtra = bReadExtra;
    m_steps = m_poll.Steps(m_pending, m_model.GetMemoryChannel());
    m_nStepExchanges = m_link.GetExchangesBegun();
}

void CRadioPanel::EndPoll()
{
    m_steps.Reset();
    // A poll the operator's Cancel cut short tells nothing of the radio:
    // the panel keeps the last state it told, as for a poll left unread.
    if (m_pending.m_bIncomplete || (m_pending.m_bFailed && m_link.Interrupted())) {
        // What the panel shows, and what others read of it, stays the last
        // state the radio told; the next poll comes as usual.
        CheckSentFrequency(m_pending, false);
        m_bLastPollFailed = false;
        PollLeftUnread();
        return;
    }
    // A record the transmitter changed under is not shown, nor one whose
    // frequency alone was read: what others read stays what the panel
    // shows, with what the radio told meanwhile.
    if (m_pending.m_bFailed ? m_pending.FrequencyWord() == 0 : !m_pending.m_bTxStateChanged)
        m_status = m_pending;
    ApplyRadioStatus(m_pending);
    if (!m_pending.m_bFailed) {
        m_nPlaceWritesShown = m_nPlaceWritesAtPoll;
        m_nFrequenciesSentShown = m_nFrequenciesSentAtPoll;
    }
    m_bLastPollFailed = m_pending.m_bFailed;
    if (m_pending.m_bFailed) {
        m_bFailedSinceRead = true;
    } else if (!m_pending.m_bTxStateChanged) {
        const bool again = std::exchange(m_bFailedSinceRead, false);
        if (const auto& told = CPanelFrameServices::Get().radioRead)
            told(m_status.m_bTransmitting != 0, again);
    }
    if (!m_pending.m_bFailed && (m_settings.m_bWhiteStickAuto || m_settings.m_bWhiteStickOOB))
        ReadOutChecks(m_nPollStartFrequency, m_nPollStartMode);
}

bool CRadioPanel::PlaceChangedSincePoll() const
{
    if (m_nPlaceWrites != m_nPlaceWritesShown)
        return true;
    // A frequency sent on a memory channel took the radio to memory tune:
    // the channel's record is no longer the one in use.
    return m_model.IsMemoryMode() && !m_model.IsMemoryTune() &&
           m_link.GetFrequenciesSent() != m_nFrequenciesSentShown;
}

void CRadioPanel::ReadRadioStatus(CRadioStatus& status)
{
    const bool reading = std::exchange(m_bReading, true);
    m_poll.ReadRadioStatus(status, m_model.GetMemoryChannel());
    m_bReading = reading;
}

void CRadioPanel::TransmitterHeard(bool bTransmitting, int nTxStatus)
{
    // The poll's own reads are shown with the rest of its record, but not
    // a PTT command or its status read let in between two of them; a blank
    // panel has no reading to amend.
    if ((IsPollReading() && !m_link.IsServingUrgent()) || m_status.m_bFailed ||
        m_status.FrequencyWord() == 0)
        return;
    const uint8_t txStatus = nTxStatus >= 0 ? uint8_t(nTxStatus)
                             : !bTransmitting ? uint8_t(0xFF)
                             : m_status.m_bTransmitting ? m_status.m_nTxStatus
                                                        : uint8_t(0x00);
    if (bool(m_status.m_bTransmitting) == bTransmitting && m_status.m_nTxStatus == txStatus)
        return;
    // A record read while transmitting has no receiver status of its own.
    if (m_status.m_bTransmitting && !bTransmitting)
        m_status.m_nRxStatus = m_poll.LastRxStatus();
    m_status.m_bTransmitting = bTransmitting;
    m_status.m_bReceiving = !bTransmitting;
    m_status.m_nTxStatus = txStatus;
    m_pHost->RenderPanel(m_model.Render(m_status, m_settings, platform::Sleeper::instance().nowMs()));
}

void CRadioPanel::ApplyRadioStatus(const CRadioStatus& status)
{
    if (status.m_bFailed && status.FrequencyWord() == 0) {
        CheckSentFrequency(status, false);
        // Blank is no reading to doubt.
        NoteReading();
        m_model.Blank();
        m_pHost->BlankPanel();
        // A blank panel alone would read as a radio with nothing to show.
        if (!std::exchange(m_bSilenceTold, true))
            m_pHost->RadioSilent();
        return;
    }
    if (status.m_bTxStateChanged) {
        CheckSentFrequency(status, false);
        m_pollTimer.start(CSettings::GetPollInterval());
        return;
    }
    if (status.m_bFailed) {
        // The frequency was read, the transmitter status not, and nothing
        // after it: shown, the zeros in its place would light lock and FST
        // and blank the other VFO. The panel keeps the last reading until
        // the next poll reads the radio whole, unsure once it grows old.
        CheckSentFrequency(status, false);
        if (status.m_bNotifyFailure && m_settings.m_bNotifyCommsLost)
            m_pHost->RunCommsErrorDialog();
        m_pollTimer.start(CSettings::GetSlowPollInterval());
        PollLeftUnread();
        return;
    }
    CheckSentFrequency(status, true);
    if (std::exchange(m_bSilenceTold, false))
        m_pHost->RadioAnswers();
    // A Cancel during Dual Watch's switch off left it unknown; the radio says.
    if (status.EepromAnswered(0x79))
        CSettingWrites::SwitchedOffSettingRead(RepeaterOffsetWrite::DualWatchSetting(),
                                               (status.Eeprom(0x79) & 0x18) == 0x18);
    const CPanelUpdate update = m_model.Render(status, m_settings, platform::Sleeper::instance().nowMs());
    m_samples.append(update.nSValue);
    ++m_nRenderedPolls;
    NoteReading();
    m_pHost->RenderPanel(update);
    if (update.bNotifyScanListeners) {
        m_scanListeners.removeAll(QPointer<QObject>());
        for (const QPointer<QObject>& listener : m_scanListeners)
            PostRegisteredMessage(listener, RegisteredMessage::nMsgScanning, update.nScanWParam,
                                  intptr_t(int32_t(update.nScanLParam)));
    }
}

void CRadioPanel::PollLeftUnread()
{
    // Before the first reading there is nothing shown to doubt.
    if (m_bUnsure || m_nLastReadingMs < 0)
        return;
    if (platform::Sleeper::instance().nowMs() - m_nLastReadingMs < kUnsureAfterMs)
        return;
    m_bUnsure = true;
    m_pHost->ReadingUnsure(true);
}

void CRadioPanel::NoteReading()
{
    m_nLastReadingMs = platform::Sleeper::instance().nowMs();
    if (std::exchange(m_bUnsure, false))
        m_pHost->ReadingUnsure(false);
}

void CRadioPanel::CheckSentFrequency(const CRadioStatus& status, bool bRendered)
{
    uint32_t sent = 0;
    if (!m_link.TakeSentFrequency(sent) || !bRendered)
        return;
    // A scanning radio moves on by itself, and one that transmits reads
    // its transmit frequency: neither says anything about the frequency sent.
    // A scan started since the last poll shows first in this one.
    const bool scanning = (status.Eeprom(0x79) & 0x60) != 0;
    if (!status.m_bReceiving || scanning || m_model.IsScanning())
        return;
    const uint32_t read = status.FrequencyHz();
    if (read / 10 != sent)
        m_pHost->FrequencyNotTaken(sent * 10, read);
    else
        m_pHost->FrequencyTaken();
}

void CRadioPanel::SettingWritesReported(bool bAllTaken)
{
    const QList<TakenWrite> writes = std::exchange(m_takenWrites, {});
    // Nothing shown to change (the radio not answering), or nothing taken for sure.
    if (!bAllTaken || m_status.FrequencyWord() == 0)
        return;
    bool changed = false;
    for (const TakenWrite& w : writes) {
        uint8_t* byte = nullptr;
        uint8_t mask = w.nMask;
        // What moves the radio elsewhere (memory mode, VFO, band: 0x55, 0x59)
        // or starts its scan (0x79 bits 5-6) changes more than its bits: the
        // poll shows that.
        switch (w.nAddress) {
        case 0x57: case 0x5F: case 0x7A: byte = &m_status.m_eeprom[CRadioStatus::EepromIndex(w.nAddress)]; break;
        case 0x79: byte = &m_status.m_eeprom[CRadioStatus::EepromIndex(w.nAddress)]; mask &= 0x1F; break;
        default: {
            const int64_t offset = int64_t(w.nAddress) - int64_t(m_status.m_nCurrentAddress);
            static const int kRecordBytes[8] = {-1, 0, 1, 2, 3, -1, 4, 5};
            if (m_status.m_nCurrentAddress != 0 && offset >= 0 && offset < 8 && kRecordBytes[offset] >= 0)
                byte = &m_status.m_current[kRecordBytes[offset]];
            break;
        }
        }
        if (!byte || mask == 0)
            continue;
        *byte = uint8_t((*byte & ~mask) | (w.nValue & mask));
        changed = true;
    }
    if (changed)
        m_pHost->RenderPanel(m_model.Render(m_status, m_settings, platform::Sleeper::instance().nowMs()));
}

QString CRadioPanel::NotTakenText(uint32_t nSentHz, uint32_t nReadHz)
{
    return QStringLiteral("The FT-817 did not take %1 MHz: it stays on %2 MHz.")
        .arg(CFrequencyText::Format(nSentHz), CFrequencyText::Format(nReadHz));
}

QString CRadioPanel::NoAnswerText()
{
    return QStringLiteral("The FT-817 did not answer when its frequency was read.");
}

void CRadioPanel::OnRadioData(CRadioStatus* pStatus)
{
    ApplyRadioStatus(*pStatus);
    m_pollTimer.start(pStatus->m_bFailed ? CSettings::GetSlowPollInterval() : CSettings::GetPollInterval());
    delete pStatus;
}

void CRadioPanel::OnChartTimer()
{
    // Ticks that never came: the program was held up (a long exchange with
    // the radio) and read nothing meanwhile. What was read before that
    // belongs to then, not to now.
    const int64_t now = platform::Sleeper::instance().nowMs();
    if (m_nLastChartTickMs >= 0 && now - m_nLastChartTickMs >= 2 * int64_t(m_nChartInterval))
        m_samples.clear();
    m_nLastChartTickMs = now;
    uint32_t sum = 0;
    for (uint8_t v : m_samples)
        sum += v;
    // Nothing heard from the radio is not a quiet band.
    if (m_samples.isEmpty())
        m_pHost->AddChartGap();
    else
        m_pHost->AddChartSample(uint8_t(sum / uint32_t(m_samples.size())));
    m_samples.clear();
    const int wanted = chartIntervalMs();
    if (wanted != m_nChartInterval) {
        m_nChartInterval = wanted;
        m_chartTimer.start(m_nChartInterval);
    }
}

void CRadioPanel::AddScanListener(QObject* pListener)
{
    m_scanListeners.append(pListener);
}

// ---------------------------------------------------------------- read-out

void CRadioPanel::ReadOutChecks(uint32_t f0, uint8_t m0)
{
    const uint32_t f1 = m_model.GetFrequency();
    const uint8_t m1 = m_model.GetMode();
    if (f0 == 0 && f1 != 0)
        m_bInAmateurBand = m_pHost->IsInAmateurBand(f1);
    const bool frequencyChanged = f0 != 0 && f1 != 0 && f0 != f1;
    const bool modeChanged = f0 != 0 && f1 != 0 && m0 != m1;
    if ((frequencyChanged || modeChanged) && m_settings.m_bWhiteStickAuto) {
        m_bFrequencyPending = m_bFrequencyPending || frequencyChanged;
        m_bModePending = m_bModePending || modeChanged;
        // Each change pushes a frequency read-out a second further out.
        m_readOutTimer.start(m_bFrequencyPending ? 1000 : 1);
    }
    if (frequencyChanged && m_settings.m_bWhiteStickOOB)
        BandCheck(f1);
}

void CRadioPanel::BandCheck(uint32_t nHz)
{
    const bool inBand = m_pHost->IsInAmateurBand(nHz);
    if (inBand != m_bInAmateurBand) {
        m_pHost->OutOfBandWarning(inBand);
        m_bInAmateurBand = inBand;
    }
}

void CRadioPanel::OnReadOutTimer()
{
    m_readOutTimer.stop();
    if (m_bFrequencyPending && m_bModePending)
        m_pHost->SpeakFrequency(true);
    else if (m_bFrequencyPending)
        m_pHost->SpeakFrequency(false);
    else if (m_bModePending)
        m_pHost->SpeakMode();
    m_bFrequencyPending = false;
    m_bModePending = false;
}
