#include "corvane/organisers/BandScanner.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/organisers/ScanPanel.h"
#include "shared/Registry.h"

#include <algorithm>
#include <functional>

CBandScanner::CBandScanner(CCatLink& link, CScanPanel& panel, CBandScanHost& host, CScanStop* pStop)
    : m_link(link), m_panel(panel), m_host(host), m_stop(pStop ? *pStop : ScanStopFor(&link, panel, m_ownStop))
{
    LoadRange();
}

CBandScanner::~CBandScanner() = default;

void CBandScanner::LoadRange()
{
    m_nLow = uint32_t(GetRegistry().GetDialogInt(kDialogId, kLowControl, 1000000));
    m_nHigh = uint32_t(GetRegistry().GetDialogInt(kDialogId, kHighControl, 2000000));
}

void CBandScanner::BeginScan(uint32_t nFrom, uint32_t nTo, uint8_t nMode)
{
    m_nLow = std::min(nFrom, nTo);
    m_nHigh = std::max(nFrom, nTo);
    GetRegistry().WriteDialogInt(kDialogId, kLowControl, int(m_nLow));
    GetRegistry().WriteDialogInt(kDialogId, kHighControl, int(m_nHigh));
    PrepareAndStartRadio(nMode);
}

bool CBandScanner::PrepareAndStartRadio(uint8_t nMode)
{
    const CCatLink::ScanStart scanStart(m_link);
    if (!scanStart.Allowed()) {
        m_host.ScanRefused();
        return false;
    }
    // No step looks at its CAT result: a failure is in the I/O log and the
    // next step follows. A setting the radio did not take is told once the
    // scan is started.
    // A stop the radio took since the panel's last poll: that poll's
    // scanning flag is out of date, and the radio needs no stop.
    const bool stopped = m_stop.PanelOlderThanStop();
    // The radio may scan before the start (its scan is switched off first).
    const bool wasScanning = m_panel.IsScanning() && !stopped;
    // A stop still to be carried out would end the scan started now.
    m_stop.Forget();
    CSettingWrites writes(&m_link);
    bool startTried = false;
    bool startSent = false;
    bool cancelled = false;
    {
        // On a line that loses replies the start takes seconds: the window
        // that says so takes the operator's Cancel meanwhile.
        CRadioWait wait(&m_link, m_host.WaitParent(), QStringLiteral("Scan Band"),
                        QStringLiteral("Starting the scan. Waiting for the radio to answer..."));
        // A Stop pressed meanwhile, wherever, gives the start up at once.
        const CScanStop::Starting starting(m_stop, wait, m_host.WaitParent());
        const auto step = [&](const QString& caption, const std::function<void()>& run) {
            if (wait.Cancelled())
                return;
            m_host.ShowProgress(caption);
            run();
        };
        if (m_panel.IsMemoryMode())
            step(QStringLiteral("Switching memory off..."), [&] {
                writes.Write(CRadioPanel::EepromSettingName(PanelId::VM), [this] { m_link.LeaveMemoryMode(); });
            });
        if (wasScanning)
            step(QStringLiteral("Switching scanning off..."),
                 [&] { writes.Write(CRadioPanel::ScanSetting(), [this] { m_link.StopScanning(); }); });
        step(QStringLiteral("Setting PMS off..."),
             [&] { writes.Write(CScanStop::PmsSetting(), [this] { m_link.DisablePms(); }); });
        const uint32_t f = m_panel.GetFrequency();
        if (f < m_nLow || f > m_nHigh)
            step(QStringLiteral("Setting start frequency..."),
                 [&] { writes.Send(StartFrequencySetting(), [&] { Retune(m_nLow); }); });
        step(QStringLiteral("Setting mode..."), [&] { writes.Send(ModeSetting(), [&] { m_link.SetMode(nMode); }); });
        step(QStringLiteral("Starting scan..."), [&] {
            startTried = true;
            const bool taken = writes.Write(CRadioPanel::ScanSetting(), [this] { m_link.StartScanningUp(); });
            // A start the Cancel kept from the radio needs no stop.
            startSent = taken || !writes.KeptFromRadio(CRadioPanel::ScanSetting());
        });
        cancelled = wait.Cancelled();
    }
    if (cancelled) {
        // The caption shows the window idle again, not the step given up.
        m_host.ShowScanState(false);
        // The scan bits may have gone in before the Cancel cut the write short.
        // A stop the radio has not taken yet says so itself, and that the
        // radio still scans is what the operator must read. A Stop asked for
        // also stops the scan the radio ran before, if its stop was cut.
        const bool stopAsked = m_stop.StopAsked();
        const bool stop = startSent || (stopAsked && wasScanning);
        if (!stop || m_stop.Stop(true)) {
            // What became of the start is told here; of the steps before it
            // only what the Cancel or the radio kept from it.
            TellCancelled(writes, startTried, startSent, QString(), stopAsked);
        }
        return false;
    }
    if (startSent)
        m_stop.OnStartSent();
    writes.Report();
    m_bPlotting = true;
    m_nRadioScanning = kStarted;
    m_nPollsAtStart = m_panel.GetRenderedPolls();
    m_host.ArmReadTimer(true);
    m_bTimerArmed = true;
    return true;
}

QString CBandScanner::CancelledText(bool bStartSent, const QString& strSettings, bool bStop)
{
    const QString word = bStop ? QStringLiteral("Stop") : QStringLiteral("Cancel");
    QString text = bStartSent ? QStringLiteral("%1 came once the start of the scan was sent: the FT-817 was "
                                               "stopped again and does not scan.").arg(word)
                              : QStringLiteral("%1 came before the start of the scan was sent: the FT-817 was "
                                               "not set scanning.").arg(word);
    if (!strSettings.isEmpty())
        text += QLatin1Char(' ') + strSettings;
    return text;
}

void CBandScanner::TellCancelled(CSettingWrites& writes, bool bStartTried, bool bStartSent, const QString& strAfter,
                                 bool bStop)
{
    if (bStartTried)
        writes.ForgetCut(CRadioPanel::ScanSetting());
    writes.Report(false);
    QString text = CancelledText(bStartSent, writes.Text(), bStop);
    if (!strAfter.isEmpty())
        text += QLatin1Char(' ') + strAfter;
    CMainFrame::ShowNotice(text);
}

void CBandScanner::Stop()
{
    if (m_bTimerArmed) {
        m_host.ArmReadTimer(false);
        m_bTimerArmed = false;
    }
    m_bPlotting = false;
    m_stop.Stop(true);
}

void CBandScanner::SetResume(uint8_t nResume)
{
    m_link.WriteEepromBits(0x5D, 0x03, nResume, QStringLiteral("Setting resume"));
}

void CBandScanner::OnReadTimer(bool bVisible)
{
    m_host.ArmReadTimer(false);
    m_bTimerArmed = false;
    if (!m_bPlotting)
        return;
    // The panel's poll goes first: read between two of its reads, the radio
    // would make it start over, and the panel would show no fresh reading
    // for as long as the scan runs.
    if (bVisible && !m_panel.IsPolling()) {
        uint32_t bytes = 0;
        uint8_t mode = 0;
        uint8_t status = 0;
        // A failed read is skipped: taken as 0 Hz it would send the radio
        // to the top of the range.
        if (m_link.ReadFrequencyAndMode(bytes, mode) && m_link.ReadRxStatus(status))
            Plot(CFrequencyText(bytes, CFrequencyText::FORM_CAT_BYTES).GetFrequency(), status & 0x0F);
    }
    m_host.ArmReadTimer(true);
    m_bTimerArmed = true;
}

void CBandScanner::Plot(uint32_t nHz, uint8_t nLevel)
{
    if (nHz >= m_nLow && nHz <= m_nHigh) {
        m_host.AddReading(nHz, nLevel);
        return;
    }
    Retune(nHz > m_nHigh ? m_nLow : m_nHigh);
}

void CBandScanner::Retune(uint32_t nHz)
{
    if (m_link.IsKnownTransmitting())
        return;
    // Unacknowledged, the radio may not have heard it: sent once more at
    // once, or a line that loses one frame in three, as often as a read
    // round has frames, would lose it every round and the scan never come
    // back into the range.
    if (!m_panel.SetFrequency(nHz))
        m_panel.SetFrequency(nHz);
}

void CBandScanner::UpdateScanState(int nState)
{
    if (nState == m_nRadioScanning)
        return;
    m_nRadioScanning = nState;
    m_host.ShowScanState(nState != 0);
    if (m_bPlotting && nState == 0)
        Stop();
}

void CBandScanner::OnStateTimer()
{
    if (m_stop.PanelOlderThanStop())
        return;
    // Right after a start the panel still shows the radio as it was before
    // the scan bits were written: wait for its next poll.
    if (m_nRadioScanning == kStarted && m_panel.GetRenderedPolls() == m_nPollsAtStart)
        return;
    UpdateScanState(m_panel.IsScanning() ? 1 : 0);
}

void CBandScanner::OnScanning(uintptr_t wParam, intptr_t lParam, bool bVisible)
{
    const bool scanning = (uint32_t(lParam) & 0x80000000u) != 0;
    // A message from a poll made before the start tells nothing new, and its
    // frequency is where the radio was before it was sent to the range: taken
    // for a reading, it would send the radio to an edge again.
    if ((m_nRadioScanning == kStarted && m_panel.GetRenderedPolls() == m_nPollsAtStart) || m_stop.PanelOlderThanStop())
        return;
    UpdateScanState(scanning ? 1 : 0);
    if (scanning && m_bPlotting && bVisible)
        Plot(uint32_t(wParam), uint8_t(lParam & 0xFF));
}

void CBandScanner::OnPause()
{
    if (m_nRadioScanning != 0)
        Stop();
}
