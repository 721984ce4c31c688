// The panel's tuning: frequency, steps and the dial, the display's digits,
// the wheel, the arrow keys with their repeat, repeater shift and clarifier.
#include "corvane/frontpanel/RadioPanel.h"

#include "corvane/core/Settings.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"

#include <algorithm>
#include <cstdlib>

namespace {
// 10 Hz units: eight BCD digits.
constexpr int64_t kTenHzLimit = 100000000;
} // namespace

// ---------------------------------------------------------------- tuning

bool CRadioPanel::SetFrequency(uint32_t nHz)
{
    // A frequency the link refuses leaves nothing to undo.
    if (!m_link.CheckFrequency(nHz))
        return false;
    // The undo entry is pushed before sending, so it holds the frequency and mode shown before the
    // change.
    m_pHost->PushUndo(m_model.GetFrequency(), m_model.GetMode());
    return m_link.SetFrequencyHz(nHz);
}

bool CRadioPanel::LeaveMemoryMode()
{
    WaitCursor wait(m_pHost);
    // Goes through the V/M setting name so a refused leave is reported as the V/M button's would
    // be. The return says whether the radio took it.
    return CSettingWrites::WriteOne(&m_link, EepromSettingName(PanelId::VM), [this] { m_link.LeaveMemoryMode(); });
}

bool CRadioPanel::LeaveMemoryIfConfigured()
{
    // Returns true when the setting is off or there is nothing to leave, so callers go on. It is
    // false only when leaving was tried and refused.
    if (m_settings.m_bTuningDialSwitchVFO && (m_model.IsMemoryMode() || m_model.IsMemoryTune()))
        return LeaveMemoryMode();
    return true;
}

void CRadioPanel::TuneFromDial(uint32_t nHz)
{
    // The frequency is checked first, so one the radio refuses does not leave memory mode as a
    // side effect.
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
    // Here the caller decides whether memory mode is left, independent of m_bTuningDialSwitchVFO.
    if (bLeaveMemory && (m_model.IsMemoryMode() || m_model.IsMemoryTune()) && !LeaveMemoryMode())
        return;
    m_pHost->PushUndo(m_model.GetFrequency(), m_model.GetMode());
    m_link.SetFrequencyInMode(nHz, nMode);
}

uint32_t CRadioPanel::CurrentTenHz(bool& bKnown) const
{
    // Each byte of the display word holds two BCD digits, and the lowest byte holds the highest
    // pair. Bytes 0x01, 0x42, 0x50, 0x00 from low to high give 1425000 in 10 Hz units, which is
    // 14.25 MHz. A nibble above 9 clears bKnown, but the value is still built.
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
    // The auto-announce timer is restarted on every step request, even one refused below, so the
    // read-out waits for a second after the last request.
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
    // A step-list value is in hertz and is divided down to 10 Hz units; it always snaps to its
    // grid. A size outside 0..5 leaves s at zero.
    if (nStep == kStepFromList) {
        s = int64_t(m_pHost->GetStepListValue()) / 10;
        snap = true;
    } else if (nStep >= 0 && nStep <= 5) {
        s = kStepTable[nStep];
    }
    // No step (nothing selected in the step list) cannot move or snap.
    if (s <= 0)
        return;
    // Refuses a downward move larger than the frequency before the arithmetic could go negative.
    if (!bUp && s * nCount > f)
        return;
    int64_t next = 0;
    // Snapping up lands on the grid: f = 1425003, s = 10, n = 1 gives v = 1425013 and next =
    // 1425010. Snapping down first drops to the grid below (1425000), or by one whole step if
    // already on it, then n - 1 more steps; n = 2 gives 1424990.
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
    // SetFrequency takes 10 Hz units here. The model is updated at once from the same value, so
    // the display moves before the next poll.
    m_link.SetFrequency(uint32_t(next));
    m_model.ShowFrequency(CRadioStatus::HzToBcdWord(uint32_t(next) * 10));
    m_pHost->FrequencyShown();
    if (m_settings.m_bWhiteStickOOB)
        BandCheck(m_model.GetFrequency());
}

void CRadioPanel::SetTuningSize(int nSize)
{
    // An unchanged size writes nothing to the registry and raises no host notification.
    if (nSize == m_model.GetTuningSize())
        return;
    m_model.SetTuningSize(nSize);
    GetRegistry().WriteInt(QStringLiteral("Tuning Size"), nSize);
    m_pHost->TuningSizeChanged(nSize);
}

void CRadioPanel::RestoreTuningSize()
{
    // A stored value outside 0..5, or none at all, falls back to 3.
    int size = GetRegistry().GetInt(QStringLiteral("Tuning Size"), 3);
    if (size < 0 || size > 5)
        size = 3;
    SetTuningSize(size);
}

void CRadioPanel::OnFreqDigit(int nDirection, int nDigit)
{
    // Digits 0 to 2 all select size 0, and digits 3 to 7 select sizes 1 to 5, so digit 5 selects
    // size 3. A direction of 0 only selects.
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
    // Codes 0 and 1 step memory channels, 2 and 3 step by the tuning size, and 4 and 5 step by the
    // step-list value. Other codes do nothing.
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
    // A wheel turned over a digit first selects that digit's size.
    if (nHitDigit >= 0)
        OnFreqDigit(0, nHitDigit);
    // One notch is 120 units, and n notches move n(n+1)/2 steps: one notch gives 1, two give 3,
    // three give 6. A faster turn therefore moves further, and a delta under 120 moves nothing.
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
    // A key release or a loss of focus ends any repeat.
    if (bKeyUp || !bPanelFocus) {
        StopKeyRepeat();
        return;
    }
    // With m_bArrowKeys set, the four arrows are rotated: Left acts as Up, Up as Right, Right as
    // Down and Down as Left.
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
        // Up and Down change the tuning size within 0..5, Up toward index 0 (Step1MHz) and Down
        // toward 5. These keys and the paging keys return before any repeat starts.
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
    // While a repeat runs, further key-downs are ignored and the timer does the stepping.
    if (m_bRepeatActive)
        return;
    // The shift state is kept in the top bit of m_nRepeatKey so the timer can rebuild it. Only
    // Left and Right step at once; other keys act only from the timer.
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
    // The first tick, still at the initial delay, switches the timer to the repeat interval. Later
    // ticks already see the interval and leave it alone.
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

void CRadioPanel::RepeaterShift(bool bUp)
{
    // The radio is polled first so m_status is refreshed before its record is read.
    PollRadio(true);
    const CRadioStatus& s = m_status;
    // The offset is three record bytes combined high byte first, in 10 Hz units: 0x00, 0x0F, 0xA0
    // gives 4000, which is 40000 Hz.
    const int64_t offset = (int64_t(s.Record(15)) << 16 | int64_t(s.Record(16)) << 8 | s.Record(17)) * 10;
    bool known = false;
    // The base frequency comes from the display word, turned into hertz.
    const int64_t frequency = int64_t(CurrentTenHz(known)) * 10;
    if (!known)
        return;
    const int64_t target = bUp ? frequency + offset : frequency - offset;
    // An offset that would take the frequency below zero or past the radio's
    // eight digits is not sent.
    if (target <= 0 || target >= kTenHzLimit * 10)
        return;
    // Goes through SetFrequency, so the radio's range check and the undo entry apply.
    SetFrequency(uint32_t(target));
}

int CRadioPanel::OnClarifierSpin(int nId, int nDelta)
{
    const int p = m_nClarifierOffset;
    int next = p;
    if (nId == PanelId::ClarifierFine) {
        // The fine control moves by the delta, clamped to ±999.
        next = std::clamp(p + nDelta, -999, 999);
    } else if (nDelta > 0) {
        // Coarse steps move 100 and then cut to the grid. From 250 up gives 350, then 300; from
        // 950 up the clamp gives 999, then 900. Down from -250 gives -350, then -300, since %
        // keeps the dividend's sign. A zero coarse delta keeps the offset but still sends it.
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
    // Prints the sign, then the magnitude split by 100 with two decimals: -125 gives "- 1.25" and
    // 7 gives "+ 0.07".
    return QString::asprintf("%s %d.%02d", nOffset < 0 ? "-" : "+", magnitude / 100, magnitude % 100);
}
