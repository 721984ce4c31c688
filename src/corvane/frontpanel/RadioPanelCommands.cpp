// The panel's buttons and menu commands: switches sent to the radio, the VFOs,
// memory channels and the announcements of the white-stick settings.
#include "corvane/frontpanel/RadioPanel.h"

#include "corvane/core/Settings.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/PanelMemoryList.h"
#include "platform/Sleeper.h"

#include <algorithm>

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
    // From memory mode or memory tune, A/B goes back to VFO mode instead of switching VFOs. Only
    // in VFO mode does it toggle between A and B.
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
        // Each press moves one way: memory tune goes to plain memory mode, memory mode goes back
        // to the VFO, and VFO mode enters memory mode.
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
        // Cycles AGC 0 → 1 → 2 → 3 → 0. Any value other than 0, 1 or 3 (here 2) goes to 3.
        const int agc = m.GetAgc();
        m_link.SetAgc(agc == 0 ? 1 : agc == 1 ? 2 : agc == 3 ? 0 : 3);
        break;
    }
    case PanelId::RfSql:
        // The press hands the knob to whichever of RF gain and squelch it is not on now.
        if (m.IsRfGain())
            m_link.SetSqlKnob();
        else
            m_link.SetRfKnob();
        break;
    case PanelId::Antenna: m_link.ToggleAntenna(); break;
    case PanelId::Power: {
        // Steps the power level down, 3 → 2 → 1 → 0, and from 0 (or any other value) back to 3.
        const int level = m.GetPowerLevel();
        m_link.SetTxPower(level == 3 ? 2 : level == 2 ? 1 : level == 1 ? 0 : 3);
        break;
    }
    case PanelId::Att: m_link.SetAttenuator(!m.IsAttenuatorOn()); break;
    case PanelId::Ipo: m_link.SetIpo(!m.IsIpoOn()); break;
    case PanelId::Nb: m_link.SetNoiseBlanker(!m.IsNoiseBlankerOn()); break;
    case PanelId::Nar: {
        // The mode's top bit is masked off before the low seven bits are compared with 6 and 8.
        // The second argument is the inverse of that top bit, as the other toggles invert the
        // model's current state.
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
        // Priority scan is sent only when the link's ScanStart check allows it; otherwise the host
        // reports the refusal and nothing goes to the radio. The ScanStart object lives through
        // both following branches.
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
    // These ids never get an EEPROM setting name, so they run directly. They only speak through
    // the host or flip a white-stick setting.
    case 33064: m_pHost->SpeakFrequency(false); break;
    case 33065: m_pHost->SpeakFrequency(true); break;
    case 33066:
        // Each white-stick toggle saves the settings before it is announced.
        m_settings.m_bWhiteStickAuto = !m_settings.m_bWhiteStickAuto;
        m_settings.Save();
        m_pHost->SpeakText(m_settings.m_bWhiteStickAuto ? QStringLiteral("Auto announce , On")
                                                        : QStringLiteral("Auto announce , Off"));
        break;
    case 33067:
        m_settings.m_bWhiteStickFull = !m_settings.m_bWhiteStickFull;
        m_settings.Save();
        // The new m_bWhiteStickFull value is heard by speaking the frequency again rather than by
        // a text.
        m_pHost->SpeakFrequency(false);
        break;
    case 33068:
        m_settings.m_bWhiteStickOOB = !m_settings.m_bWhiteStickOOB;
        m_settings.Save();
        // m_bInAmateurBand is refreshed from the current frequency only when out-of-band
        // announcing turns on.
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
    // Both paths read the source VFO, write it to the other one and end on the VFO that was
    // selected before. With the source unselected, the code toggles to it, reads, and toggles back
    // to the destination. With the source selected, it reads, toggles to the destination, writes
    // and toggles back.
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
    // ReadFrequencyAndMode gives a BCD word while SetFrequencyInMode takes hertz, hence the
    // conversion.
    m_link.SetFrequencyInMode(CRadioStatus::BcdWordToHz(frequency), mode);
    if (sourceSelected)
        m_link.ToggleVfo();
}

void CRadioPanel::CopyMemoryToVfo(bool bToA)
{
    WaitCursor wait(m_pHost);
    // Frequency and mode are taken from the model before PollRadio below refreshes it with the
    // VFO's values.
    const uint32_t frequency = m_model.GetFrequency();
    const uint8_t mode = m_model.GetMode();
    // A channel the radio cannot tune to is refused before it leaves memory
    // mode: half a copy would leave it on a VFO the operator did not ask for.
    if (!m_link.CheckFrequency(frequency))
        return;
    // Going through OnCommand sends the A/B press under the EEPROM write check. From memory mode
    // that press leaves memory mode; from VFO mode it toggles the VFO. The 100 ms pause and the
    // poll then let the model show which VFO the radio landed on.
    OnCommand(PanelId::AB);
    platform::sleepMs(100);
    PollRadio(false);
    const bool onA = m_model.IsVfoASelected();
    // Toggles only when the radio sits on the other VFO than the target, pausing again before the
    // write.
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
    // Returns true when it started the switch, so the channel-step callers stop there: the first
    // press from VFO mode only enters memory mode.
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
    // Searches upward from the channel after the current one for a used channel. If none is found,
    // or no channel is current, the step wraps to channel 0, used or not. Example with count 10
    // and channels 2 and 9 used: from 7 it goes to 9, and from 9 to 0. Without a memory list no
    // channel counts as used, so every step goes to 0.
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
    // The search starts below the current channel, clamped by min so a current channel at or past
    // count starts from count - 1. With nothing below, it wraps to the highest used channel, or to
    // 0 if none is used. Example with channels 2 and 9 used: from 5 it goes to 2, and from 2 it
    // wraps to 9.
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
