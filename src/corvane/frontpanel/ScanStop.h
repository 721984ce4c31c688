#pragma once
// Stopping the radio's own scan until it has stopped. The stop is a verified
// write of the scan bits (EEPROM 0x79); a radio that drops replies, or a line
// unplugged, can leave it untaken while the radio scans on. Then it is tried
// again after each poll that still reads the radio scanning, until the radio
// takes it, a poll reads it stopped, or a scan is started again; the windows
// and the status bar say meanwhile that the radio still scans.
//
// The program has one (Get), kept by its main window: the toolbar's Stop and
// both scan windows share it, and a stop still to be carried out outlives a
// scan window hidden or closed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class CCatLink;
class CRadioWait;
class QEvent;
class QWidget;

class CScanStop : public QObject {
    Q_OBJECT
public:
    // How often a stop still to be carried out looks for a fresh poll.
    static constexpr int kLookMs = 250;

    // What it reads of the front panel's last poll; the link to write on.
    struct Panel {
        std::function<CCatLink*()> link;
        std::function<bool()> isScanning;
        std::function<int()> renderedPolls;
    };
    explicit CScanStop(Panel panel, QObject* pParent = nullptr);
    ~CScanStop() override;

    // The program's: over the application's link and the front panel.
    static CScanStop& Get();

    // Stops the scan now (and, asked, programmable-memory scan: PMS off once
    // the scan has stopped). TRUE when the radio took it; otherwise it is
    // tried again until it does.
    bool Stop(bool bPmsOff = false);
    // A scan starts: a stop still to be carried out is dropped.
    void Forget();
    // While it lasts, a scan is being started in the run given, from the
    // scan window given. Every Stop is there to take meanwhile, wherever it
    // is pressed: the toolbar's and the menu's, the window's button and its
    // Return (the run's other input is swallowed as a modal window swallows
    // it). A Stop taken gives the start up at once (the run is cancelled,
    // the exchange on the wire cut short); the start then stops the radio
    // (StopAsked).
    class Starting {
    public:
        Starting(CScanStop& stop, CRadioWait& run, QWidget* pWindow);
        ~Starting();
        Starting(const Starting&) = delete;
        Starting& operator=(const Starting&) = delete;

    private:
        CScanStop& m_stop;
        CRadioWait& m_run;
    };
    bool IsStarting() const { return m_pStartRun != nullptr; }
    // A Stop was taken while the last start was under way.
    bool StopAsked() const { return m_bStopAsked; }
    // The property that marks a window's Stop button.
    static constexpr const char* kStopsScan = "stopsScan";
    // Whether input that comes while a scan is started goes on: that of the
    // Stops. Return and Escape in the scan window (or its wait window) are
    // taken here.
    bool AdmitsWhileStarting(QObject* pReceiver, QEvent* pEvent);
    // The start of a scan was sent to the radio: until the front panel has
    // read the radio since, its poll does not show the scan, and a Stop must
    // still be there to take (the toolbar's, the menu's).
    void OnStartSent();
    bool IsStartUnread() const;
    // The radio did not take the last stop yet: it still scans.
    bool IsPending() const { return m_bPending; }
    // The radio took a stop since the front panel's last poll: what that
    // poll shows of the scan is older than the stop.
    bool PanelOlderThanStop() const;

    // What the status bar says while a stop is pending, and once it is
    // carried out after all.
    static QString StillScanningText();
    static QString StoppedText();
    // What a scan window's caption adds while a stop is pending.
    static QString PendingCaptionSuffix();
    // The setting named when programmable-memory scan was not switched off.
    static QString PmsSetting();

signals:
    // A stop became pending, or was carried out (or dropped).
    void PendingChanged(bool bPending);
    // The radio took a stop (read back): it no longer scans, though the
    // panel's last poll still shows it scanning until the next one.
    void StopTaken();

private:
    void Look();
    // One try; TRUE when the radio took the stop.
    bool Try();
    void SetPending(bool bPending);
    void UpdateMainWindowCommands();

    Panel m_panel;
    QTimer m_look;
    bool m_bPending = false;
    bool m_bPmsOff = false;
    int m_nPollsAtTry = 0;
    bool m_bTaken = false;
    int m_nPollsAtTaken = 0;
    bool m_bStartSent = false;
    int m_nPollsAtStart = 0;
    CRadioWait* m_pStartRun = nullptr;
    QPointer<QWidget> m_pStartWindow;
    bool m_bStopAsked = false;
};
