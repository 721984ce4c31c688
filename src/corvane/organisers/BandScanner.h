#pragma once
// The Scan Band window without its window: the radio runs its own upward
// scan; this prepares it over CAT, reads and plots what it hears, keeps it
// cycling through the range by retuning at either edge, and follows the
// radio's scanning flag. The window supplies the caption, the buttons, the
// graph and timer 100 through the host.
#include <QString>
#include <cstdint>
#include <memory>

class CCatLink;
class CScanPanel;
class CScanStop;
class CSettingWrites;
class QWidget;

class CBandScanHost {
public:
    virtual ~CBandScanHost() = default;
    // The caption during a step of the start ("Setting mode...").
    virtual void ShowProgress(const QString& strCaption) = 0;
    // The observed state changed: caption, buttons and which controls may
    // be used.
    virtual void ShowScanState(bool bScanning) = 0;
    // A reading inside the range, for the graph.
    virtual void AddReading(uint32_t nHz, uint8_t nLevel) = 0;
    // Timer 100, the 50 ms read round.
    virtual void ArmReadTimer(bool bArm) = 0;
    // The start was refused, nothing sent: the radio transmits.
    virtual void ScanRefused() = 0;
    // The window a slow start's wait window belongs to.
    virtual QWidget* WaitParent() { return nullptr; }
};

class CBandScanner {
public:
    static constexpr unsigned kDialogId = 354;
    static constexpr unsigned kLowControl = 1126;
    static constexpr unsigned kHighControl = 1131;
    static constexpr int kReadPeriodMs = 50;
    // radioScanning right after a start: the next observation always counts.
    static constexpr int kStarted = -1;

    // Without a stop given, one of its own over the link and panel.
    CBandScanner(CCatLink& link, CScanPanel& panel, CBandScanHost& host, CScanStop* pStop = nullptr);
    ~CBandScanner();

    // The remembered range ("Dialog 354 Control 1126/1131").
    void LoadRange();
    uint32_t GetLow() const { return m_nLow; }
    uint32_t GetHigh() const { return m_nHigh; }

    // The start after the window has checked the edges: remembers the range
    // and prepares and starts the radio.
    void BeginScan(uint32_t nFrom, uint32_t nTo, uint8_t nMode);
    // Steps 6 to 11 of the start: memory off, a running scan off, PMS off,
    // the start frequency when outside, the mode, the scan bits. A radio
    // slow to answer brings up a wait window: its Cancel gives the start up
    // (FALSE), and a scan it may have started is stopped at once; so does a
    // Stop pressed meanwhile, wherever (CScanStop::Starting). A radio that
    // transmits is sent nothing (FALSE, and the host told).
    bool PrepareAndStartRadio(uint8_t nMode);
    // The status bar's word on a start the operator cancelled (or stopped,
    // bStop: a Stop came while it was under way): whether the scan bits had
    // gone out (and were stopped again), then what the Cancel or the radio
    // kept from the steps before.
    static QString CancelledText(bool bStartSent, const QString& strSettings, bool bStop = false);
    // That word shown, of the writes of a start the operator cancelled, with
    // strAfter after it. bStartTried: the start was on its way, and what
    // became of it is told in this word alone.
    static void TellCancelled(CSettingWrites& writes, bool bStartTried, bool bStartSent,
                              const QString& strAfter = QString(), bool bStop = false);
    // How the steps that only send a command are named when a Cancel cuts
    // them short.
    static QString StartFrequencySetting() { return QStringLiteral("the start frequency"); }
    static QString ModeSetting() { return QStringLiteral("the mode"); }
    // The scan stopped, and PMS off; a stop the radio does not take is tried
    // again until it does (the window shows it pending).
    void Stop();
    CScanStop& GetStop() { return m_stop; }
    void SetResume(uint8_t nResume);

    // Timer 100: one read and plot round while the window is visible.
    void OnReadTimer(bool bVisible);
    // A reading: inside the range plotted; beyond high the radio goes to
    // low, below low to high.
    void Plot(uint32_t nHz, uint8_t nLevel);
    // The radio sent to an edge of the range (or the start); never while
    // it transmits.
    void Retune(uint32_t nHz);
    // An observation of the radio's scanning flag (0 or 1).
    void UpdateScanState(int nState);
    // Timer 101: the flag of the front panel's last poll; ignored after a
    // start until the panel has polled since.
    void OnStateTimer();
    // RegisteredMessage::nMsgScanning from the front panel's poll.
    void OnScanning(uintptr_t wParam, intptr_t lParam, bool bVisible);
    // RegisteredMessage::nMsgPause (a click into the graph).
    void OnPause();
    // The radio took a stop: it no longer scans, whatever the panel's last
    // poll (made before it) still shows until its next one.
    void OnStopTaken() { UpdateScanState(0); }

    bool IsPlotting() const { return m_bPlotting; }
    bool IsTimerArmed() const { return m_bTimerArmed; }
    int GetRadioScanning() const { return m_nRadioScanning; }
    void SetRadioScanning(int n) { m_nRadioScanning = n; }

private:
    CCatLink& m_link;
    CScanPanel& m_panel;
    CBandScanHost& m_host;
    std::unique_ptr<CScanStop> m_ownStop;
    CScanStop& m_stop;
    uint32_t m_nLow = 1000000;
    uint32_t m_nHigh = 2000000;
    bool m_bPlotting = false;
    bool m_bTimerArmed = false;
    int m_nRadioScanning = 0;
    int m_nPollsAtStart = 0;
};
