#include "corvane/frontpanel/RadioPanel.h"

#include "corvane/core/FrequencyText.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/Settings.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/PanelMemoryList.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "platform/HeldInput.h"
#include "platform/Sleeper.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/ui/AmateurBands.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// 10 Hz units: eight BCD digits.
constexpr int64_t kTenHzLimit = 100000000;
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

// ---------------------------------------------------------------- tuning

bool CRadioPanel::SetFrequency(uint32_t nHz)
{
    // A frequency the link refuses leaves nothing to undo.
    if (!m_link.CheckFrequency(nHz))
        return false;
    m_pHost->PushUndo(m_model.GetFrequency(), m_model.GetMode());
    return m_link.SetFrequencyHz(nHz);
}

bool CRadioPanel::LeaveMemoryMode()
{
    WaitCursor wait(m_pHost);
    return CSettingWrites::WriteOne(&m_link, EepromSettingName(PanelId::VM), [this] { m_link.LeaveMemoryMode(); });
}

bool CRadioPanel::LeaveMemoryIfConfigured()
{
    if (m_settings.m_bTuningDialSwitchVFO && (m_model.IsMemoryMode() || m_model.IsMemoryTune()))
        return LeaveMemoryMode();
    return true;
}

void CRadioPanel::TuneFromDial(uint32_t nHz)
{
    if (!m_link.CheckFrequency(nHz))
        return;
    // Still in memory mode, the frequency would only tune the channel.
    if (!LeaveMemoryIfConfigured())
        return;
    SetFrequency(nHz);
}

void CRadioPanel::SetFrequencyAndMode(uint32_t nHz, uint8_t nMode, bool bLeaveMemory)
{
    if (!m_link.CheckFrequency(nHz))
        return;
    if (bLeaveMemory && (m_model.IsMemoryMode() || m_model.IsMemoryTune()) && !LeaveMemoryMode())
        return;
    m_pHost->PushUndo(m_model.GetFrequency(), m_model.GetMode());
    m_link.SetFrequencyInMode(nHz, nMode);
}

uint32_t CRadioPanel::CurrentTenHz(bool& bKnown) const
{
    const uint32_t word = m_model.Display().nFrequency;
    uint32_t value = 0;
    bKnown = true;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = (word >> (8 * i)) & 0xFF;
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            bKnown = false;
        value = value * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return value;
}

void CRadioPanel::StepFrequency(int nStep, bool bUp, int nCount)
{
    if (m_settings.m_bWhiteStickAuto) {
        m_bFrequencyPending = true;
        m_readOutTimer.start(1000);
    }
    bool known = false;
    const int64_t f = CurrentTenHz(known);
    // A blank display (no radio) has no frequency to step from.
    if (!known || nCount <= 0)
        return;
    int64_t s = 0;
    bool snap = m_settings.m_bTuningDialSnapFrequency;
    if (nStep == kStepFromList) {
        s = int64_t(m_pHost->GetStepListValue()) / 10;
        snap = true;
    } else if (nStep >= 0 && nStep <= 5) {
        s = kStepTable[nStep];
    }
    // No step (nothing selected in the step list) cannot move or snap.
    if (s <= 0)
        return;
    if (!bUp && s * nCount > f)
        return;
    int64_t next = 0;
    if (!snap) {
        next = bUp ? f + nCount * s : f - nCount * s;
    } else if (bUp) {
        const int64_t v = f + nCount * s;
        next = v - v % s;
    } else {
        const int64_t rest = f % s;
        next = f - (rest ? rest : s) - (nCount - 1) * s;
    }
    // The radio takes eight BCD digits of 10 Hz and nothing below zero.
    if (next < 0 || next >= kTenHzLimit)
        return;
    // Stepping past the radio's coverage goes nowhere.
    if (!m_link.CheckFrequency(uint32_t(next) * 10))
        return;
    if (!LeaveMemoryIfConfigured())
        return;
    m_link.SetFrequency(uint32_t(next));
    m_model.ShowFrequency(CRadioStatus::HzToBcdWord(uint32_t(next) * 10));
    m_pHost->FrequencyShown();
    if (m_settings.m_bWhiteStickOOB)
        BandCheck(m_model.GetFrequency());
}

void CRadioPanel::SetTuningSize(int nSize)
{
    if (nSize == m_model.GetTuningSize())
        return;
    m_model.SetTuningSize(nSize);
    GetRegistry().WriteInt(QStringLiteral("Tuning Size"), nSize);
    m_pHost->TuningSizeChanged(nSize);
}

void CRadioPanel::RestoreTuningSize()
{
    int size = GetRegistry().GetInt(QStringLiteral("Tuning Size"), 3);
    if (size < 0 || size > 5)
        size = 3;
    SetTuningSize(size);
}

void CRadioPanel::OnFreqDigit(int nDirection, int nDigit)
{
    if (nDigit >= 0 && nDigit <= 2)
        SetTuningSize(0);
    else if (nDigit >= 3 && nDigit <= 7)
        SetTuningSize(nDigit - 2);
    if (nDirection > 0)
        StepFrequency(GetTuningSize(), true, 1);
    else if (nDirection < 0)
        StepFrequency(GetTuningSize(), false, 1);
}

void CRadioPanel::OnFreqButton(int nCode)
{
    switch (nCode) {
    case 0: NextMemoryChannel(); break;
    case 1: PreviousMemoryChannel(); break;
    case 2: StepFrequency(GetTuningSize(), true, 1); break;
    case 3: StepFrequency(GetTuningSize(), false, 1); break;
    case 4: StepFrequency(kStepFromList, true, 1); break;
    case 5: StepFrequency(kStepFromList, false, 1); break;
    default: break;
    }
}

void CRadioPanel::OnMouseWheel(int nDelta, bool bStepList, int nHitDigit)
{
    if (nHitDigit >= 0)
        OnFreqDigit(0, nHitDigit);
    const int n = std::abs(nDelta) / 120;
    if (n > 0) {
        const int count = (n * n + n) / 2;
        StepFrequency(bStepList ? kStepFromList : GetTuningSize(), nDelta > 0, count);
    }
    // Spaces the CAT commands of a fast-turned wheel.
    platform::sleepMs(20);
}

// ---------------------------------------------------------------- keys

void CRadioPanel::OnKeystroke(int nKey, bool bKeyUp, bool bShift, bool bPanelFocus)
{
    if (bKeyUp || !bPanelFocus) {
        StopKeyRepeat();
        return;
    }
    if (m_settings.m_bArrowKeys) {
        switch (nKey) {
        case VK_LEFT: nKey = VK_UP; break;
        case VK_UP: nKey = VK_RIGHT; break;
        case VK_RIGHT: nKey = VK_DOWN; break;
        case VK_DOWN: nKey = VK_LEFT; break;
        default: break;
        }
    }
    switch (nKey) {
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        m_pHost->TuningDialKey(nKey);
        return;
    case VK_UP:
        if (GetTuningSize() > 0)
            SetTuningSize(GetTuningSize() - 1);
        return;
    case VK_DOWN:
        if (GetTuningSize() < 5)
            SetTuningSize(GetTuningSize() + 1);
        return;
    default:
        break;
    }
    if (m_bRepeatActive)
        return;
    m_nRepeatKey = nKey | (bShift ? int(0x80000000u) : 0);
    m_bRepeatActive = true;
    m_nRepeatPeriod = m_settings.GetAutoRepeatDelay();
    if (nKey == VK_LEFT)
        StepFrequency(bShift ? kStepFromList : GetTuningSize(), false, 1);
    else if (nKey == VK_RIGHT)
        StepFrequency(bShift ? kStepFromList : GetTuningSize(), true, 1);
    m_repeatTimer.start(m_nRepeatPeriod);
}

void CRadioPanel::StopKeyRepeat()
{
    m_bRepeatActive = false;
    m_nRepeatKey = 0;
    m_nRepeatPeriod = 0;
    m_repeatTimer.stop();
}

void CRadioPanel::OnRepeatTimer()
{
    if (m_nRepeatPeriod == m_settings.GetAutoRepeatDelay()) {
        m_nRepeatPeriod = m_settings.GetAutoRepeatInterval();
        m_repeatTimer.start(m_nRepeatPeriod);
    }
    // A tick while an exchange waits for the radio would be refused.
    if (m_link.IsBusy())
        return;
    const bool shift = m_nRepeatKey & int(0x80000000u);
    switch (m_nRepeatKey & 0x7FFFFFFF) {
    case VK_LEFT: StepFrequency(shift ? kStepFromList : GetTuningSize(), false, 1); break;
    case VK_RIGHT: StepFrequency(shift ? kStepFromList : GetTuningSize(), true, 1); break;
    case KEY_NEXT_MEMORY: NextMemoryChannel(); break;
    case KEY_PREVIOUS_MEMORY: PreviousMemoryChannel(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- commands

void CRadioPanel::OnCommand(int nId)
{
    const int modeCode = CPanelForm::ModeCodeFor(nId);
    if (modeCode >= 0) {
        m_link.SetMode(uint8_t(modeCode));
        return;
    }
    if (nId >= PanelId::Step1MHz && nId <= PanelId::Step10Hz) {
        SetTuningSize(nId - PanelId::Step1MHz);
        return;
    }
    // A button that changes a setting the radio keeps in its EEPROM: one the
    // radio did not take is told (the next poll shows what it holds).
    if (const QString setting = EepromSettingName(nId); !setting.isEmpty()) {
        CSettingWrites::WriteOne(&m_link, setting, [this, nId] { RunCommand(nId); });
        return;
    }
    RunCommand(nId);
}

QString CRadioPanel::EepromSettingName(int nId)
{
    switch (nId) {
    case PanelId::AB: return QStringLiteral("A / B");
    case PanelId::VM: return QStringLiteral("V / M");
    case PanelId::Agc: return QStringLiteral("AGC");
    case PanelId::RfSql: return QStringLiteral("the RF / SQL knob");
    case PanelId::Antenna: return QStringLiteral("the antenna connector");
    case PanelId::Power: return QStringLiteral("the transmit power");
    case PanelId::Att: return QStringLiteral("ATT");
    case PanelId::Ipo: return QStringLiteral("IPO");
    case PanelId::Nb: return QStringLiteral("NB");
    case PanelId::Nar: return QStringLiteral("NAR");
    // Dual Watch is switched off around a copy.
    case PanelId::DualWatch: case PanelId::AtoB: case PanelId::BtoA: return QStringLiteral("DW");
    case PanelId::Priority: return QStringLiteral("PRI");
    default: return QString();
    }
}

void CRadioPanel::RunCommand(int nId)
{
    const CPanelModel& m = m_model;
    switch (nId) {
    case PanelId::AB: {
        CDualWatchSuspend suspend(m_link, m.IsDualWatch());
        if (m.IsMemoryMode() || m.IsMemoryTune()) {
            WaitCursor wait(m_pHost);
            m_link.LeaveMemoryMode();
        } else {
            m_link.ToggleVfo();
        }
        break;
    }
    case PanelId::VM: {
        WaitCursor wait(m_pHost);
        if (m.IsMemoryTune())
            m_link.SwitchToMemoryMode();
        else if (m.IsMemoryMode())
            m_link.LeaveMemoryMode();
        else
            m_link.SwitchToMemoryMode();
        break;
    }
    case PanelId::AtoB: CopyVfo(true); break;
    case PanelId::BtoA: CopyVfo(false); break;
    case PanelId::MtoA: CopyMemoryToVfo(true); break;
    case PanelId::MtoB: CopyMemoryToVfo(false); break;
    case PanelId::Agc: {
        const int agc = m.GetAgc();
        m_link.SetAgc(agc == 0 ? 1 : agc == 1 ? 2 : agc == 3 ? 0 : 3);
        break;
    }
    case PanelId::RfSql:
        if (m.IsRfGain())
            m_link.SetSqlKnob();
        else
            m_link.SetRfKnob();
        break;
    case PanelId::Antenna: m_link.ToggleAntenna(); break;
    case PanelId::Power: {
        const int level = m.GetPowerLevel();
        m_link.SetTxPower(level == 3 ? 2 : level == 2 ? 1 : level == 1 ? 0 : 3);
        break;
    }
    case PanelId::Att: m_link.SetAttenuator(!m.IsAttenuatorOn()); break;
    case PanelId::Ipo: m_link.SetIpo(!m.IsIpoOn()); break;
    case PanelId::Nb: m_link.SetNoiseBlanker(!m.IsNoiseBlankerOn()); break;
    case PanelId::Nar: {
        const int code = m.GetMode() & 0x7F;
        m_link.SetNarrow(code == 6 || code == 8, !(m.GetMode() & 0x80));
        break;
    }
    case PanelId::DualWatch:
        if (m.IsDualWatch())
            m_link.DualWatchOff();
        else
            m_link.DualWatchOn();
        break;
    case PanelId::Priority:
        if (m.IsPriorityScan()) {
            m_link.PriorityScanOff();
        } else if (CCatLink::ScanStart start(m_link); start.Allowed()) {
            m_link.PriorityScanOn();
        } else {
            m_pHost->ScanRefused();
        }
        break;
    case PanelId::Split: m_link.SetSplit(!m.IsSplit()); break;
    case PanelId::Clarifier: m_link.SetClarifier(!m.IsClarifierOn()); break;
    case PanelId::RptMinus: RepeaterShift(false); break;
    case PanelId::RptPlus: RepeaterShift(true); break;
    case 33064: m_pHost->SpeakFrequency(false); break;
    case 33065: m_pHost->SpeakFrequency(true); break;
    case 33066:
        m_settings.m_bWhiteStickAuto = !m_settings.m_bWhiteStickAuto;
        m_settings.Save();
        m_pHost->SpeakText(m_settings.m_bWhiteStickAuto ? QStringLiteral("Auto announce , On")
                                                        : QStringLiteral("Auto announce , Off"));
        break;
    case 33067:
        m_settings.m_bWhiteStickFull = !m_settings.m_bWhiteStickFull;
        m_settings.Save();
        m_pHost->SpeakFrequency(false);
        break;
    case 33068:
        m_settings.m_bWhiteStickOOB = !m_settings.m_bWhiteStickOOB;
        m_settings.Save();
        if (m_settings.m_bWhiteStickOOB)
            m_bInAmateurBand = m_pHost->IsInAmateurBand(m_model.GetFrequency());
        m_pHost->SpeakText(m_settings.m_bWhiteStickOOB ? QStringLiteral("Out of band , On")
                                                       : QStringLiteral("Out of band , Off"));
        break;
    default:
        break;
    }
}

void CRadioPanel::CopyVfo(bool bAtoB)
{
    WaitCursor wait(m_pHost);
    CDualWatchSuspend suspend(m_link, m_model.IsDualWatch());
    const bool sourceSelected = bAtoB ? m_model.IsVfoA() : m_model.IsVfoB();
    uint32_t frequency = 0;
    uint8_t mode = 0;
    if (!sourceSelected) {
        m_link.ToggleVfo();
        m_link.ReadFrequencyAndMode(frequency, mode);
        m_link.ToggleVfo();
    } else {
        m_link.ReadFrequencyAndMode(frequency, mode);
        m_link.ToggleVfo();
    }
    m_link.SetFrequencyInMode(CRadioStatus::BcdWordToHz(frequency), mode);
    if (sourceSelected)
        m_link.ToggleVfo();
}

void CRadioPanel::CopyMemoryToVfo(bool bToA)
{
    WaitCursor wait(m_pHost);
    const uint32_t frequency = m_model.GetFrequency();
    const uint8_t mode = m_model.GetMode();
    // A channel the radio cannot tune to is refused before it leaves memory
    // mode: half a copy would leave it on a VFO the operator did not ask for.
    if (!m_link.CheckFrequency(frequency))
        return;
    OnCommand(PanelId::AB);
    platform::sleepMs(100);
    PollRadio(false);
    const bool onA = m_model.IsVfoASelected();
    if (onA != bToA) {
        m_link.ToggleVfo();
        platform::sleepMs(100);
    }
    m_link.SetFrequencyInMode(frequency, mode);
}

QString CRadioPanel::MemoryChannelSetting()
{
    return QStringLiteral("the memory channel");
}

QString CRadioPanel::ScanSetting()
{
    return QStringLiteral("the scan");
}

bool CRadioPanel::SwitchToMemoryFromVfo()
{
    if (m_model.IsMemoryMode())
        return false;
    CSettingWrites::WriteOne(&m_link, MemoryChannelSetting(), [this] { m_link.SwitchToMemoryMode(); });
    return true;
}

void CRadioPanel::SelectSteppedChannel(int nChannel)
{
    // The panel shows the channel only once the radio has taken it; the
    // next poll would otherwise be the first to tell a refusal.
    const bool taken = CSettingWrites::WriteOne(&m_link, MemoryChannelSetting(), [this, nChannel] {
        if (m_model.IsMemoryTune())
            m_link.SwitchMTuneOff();
        m_link.SelectMemoryChannel(nChannel);
    });
    if (taken)
        m_model.SetMemoryChannel(nChannel);
}

void CRadioPanel::NextMemoryChannel()
{
    if (SwitchToMemoryFromVfo())
        return;
    const int current = m_model.GetMemoryChannel();
    const int count = m_pMemoryList ? m_pMemoryList->GetCount() : m_settings.GetMemoryChannelCount();
    int channel = 0;
    if (current != CRadioStatus::kNoChannel) {
        for (int c = current + 1; c < count; ++c)
            if (m_pMemoryList && m_pMemoryList->IsUsed(c)) {
                channel = c;
                break;
            }
    }
    SelectSteppedChannel(channel);
}

void CRadioPanel::PreviousMemoryChannel()
{
    if (SwitchToMemoryFromVfo())
        return;
    const int current = m_model.GetMemoryChannel();
    const int count = m_pMemoryList ? m_pMemoryList->GetCount() : m_settings.GetMemoryChannelCount();
    auto used = [this](int c) { return m_pMemoryList && m_pMemoryList->IsUsed(c); };
    int channel = -1;
    if (current != CRadioStatus::kNoChannel)
        for (int c = std::min(current, count) - 1; c >= 0; --c)
            if (used(c)) {
                channel = c;
                break;
            }
    if (channel < 0) {
        channel = 0;
        for (int c = count - 1; c >= 0; --c)
            if (used(c)) {
                channel = c;
                break;
            }
    }
    SelectSteppedChannel(channel);
}

void CRadioPanel::RepeaterShift(bool bUp)
{
    PollRadio(true);
    const CRadioStatus& s = m_status;
    const int64_t offset = (int64_t(s.Record(15)) << 16 | int64_t(s.Record(16)) << 8 | s.Record(17)) * 10;
    bool known = false;
    const int64_t frequency = int64_t(CurrentTenHz(known)) * 10;
    if (!known)
        return;
    const int64_t target = bUp ? frequency + offset : frequency - offset;
    // An offset that would take the frequency below zero or past the radio's
    // eight digits is not sent.
    if (target <= 0 || target >= kTenHzLimit * 10)
        return;
    SetFrequency(uint32_t(target));
}

int CRadioPanel::OnClarifierSpin(int nId, int nDelta)
{
    const int p = m_nClarifierOffset;
    int next = p;
    if (nId == PanelId::ClarifierFine) {
        next = std::clamp(p + nDelta, -999, 999);
    } else if (nDelta > 0) {
        next = std::min(p + 100, 999);
        next -= next % 100;  // down to the grid
    } else if (nDelta < 0) {
        next = std::max(p - 100, -999);
        next -= next % 100;  // toward zero
    }
    m_nClarifierOffset = next;
    m_link.SetClarifierOffset(next);
    return next;
}

QString CRadioPanel::ClarifierText(int nOffset)
{
    const int magnitude = std::abs(nOffset);
    return QString::asprintf("%s %d.%02d", nOffset < 0 ? "-" : "+", magnitude / 100, magnitude % 100);
}
