#pragma once
#include "corvane/core/DocView.h"
#include "shared/MenuAccelerators.h"
#include "shared/ui/FullScreenPlacement.h"
#include "shared/ui/MDIClientWnd.h"

#include <QHash>
#include <QList>
#include <QPointer>

class CCmdUI;
class CMdiCaption;
class QAction;
class QMenu;

// The main window of FT-817 Corvane: the multiple-document frame the front
// panel, the I/O log and the logbook open in, its menu of the commands that
// exist, the window placement and bar layout it remembers, and the close
// sequence that may power the radio off and stops the request workers.
class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window from resource 128: menu, status bar and title.
    virtual bool LoadFrame(unsigned nIDResource);
    // Places the window as stored ("Main frame", "Main frame zoomed");
    // bZoomed tells the caller to show it maximised.
    virtual void RestoreWindowPlacement(bool& bZoomed);
    virtual void SaveWindowPlacement();
    // The docking bars and the keyboard accelerators of the menu.
    virtual void CreateSelectionBar();
    virtual void CreateToolBarCombos() {}
    // "Control Bar State"; a frame with more bars (the navigator) adds theirs.
    virtual void LoadBarState();
    virtual void SaveBarState();

    // The client area draws the logo and version lines once start-up is done.
    void EnableBanner() { m_client.EnableBanner(); }
    bool IsBannerEnabled() const { return m_client.IsBannerEnabled() != 0; }
    CMDIClientWnd& GetClientWnd() { return m_client; }
    // The title's naming of the window in front; null until LoadFrame.
    CMdiCaption* GetCaption() const { return m_pCaption; }
    bool IsClosing() const { return m_bClosing; }

    void SetDisplayFrame(CMDIChildWnd* pFrame) { m_pDisplayFrame = pFrame; }
    CMDIChildWnd* GetDisplayFrame() const { return m_pDisplayFrame; }
    void SetIoLogFrame(CMDIChildWnd* pFrame) { m_pIoLogFrame = pFrame; }
    CMDIChildWnd* GetIoLogFrame() const { return m_pIoLogFrame; }

    // The menu item of a command, or nullptr.
    QAction* GetCommandAction(unsigned nId) const { return m_commands.value(nId); }
    const QList<ACCEL>& GetAccelerators() const { return m_accelerators; }
    // Runs a menu command: the frame's own, else the application's.
    virtual bool OnCommand(unsigned nId);
    void UpdateCommandStates();

    // Gives every command of the window's menus and toolbars its status-bar
    // prompt (commands added later get theirs at the next call).
    void ApplyPrompts();
    // The status bar's text while no prompt shows.
    static QString IdleMessage() { return QStringLiteral("Ready"); }
    // Tells the operator, in the program's main window's status bar (when
    // there is one), what the radio did not take or was not sent.
    static void ShowNotice(const QString& strText);
    // The operator's next action went through: a notice about an earlier one
    // would now read as the state of the radio, so it goes.
    static void ActionSucceeded();
    // A notice about a state that has ended (the radio answers again) goes,
    // unless another text took its place; the notice it covered shows again.
    static void WithdrawNotice(const QString& strText);
    // The notice says strNew instead where it still shows or waits to show
    // again; an empty strNew withdraws it.
    static void AmendNotice(const QString& strOld, const QString& strNew);
    // A frequency was sent to the radio, and the next poll found it taken.
    // What was told after the send belongs to the same action and stays.
    static void FrequencySent();
    static void SentFrequencyTaken();

    // The close sequence; FALSE when the operator cancelled it.
    bool OnClose();
    // The system asked the program to end (a signal): the close sequence
    // without its question, once the exchange under way is over (a run of
    // them is given up), then the program ends.
    void EndBySignal();
    // The display has gone (platform::onDisplayGone): the same close
    // sequence at once, nobody there to answer, without the windows (their
    // places stay as stored), the event loop not run again (a run under way
    // is given up).
    void EndWithoutDisplay();
    // Ended by a signal or without a display: nobody is there to answer.
    bool IsEndingBySignal() const { return m_bEndingBySignal; }
    static constexpr int kEndRetryMs = 20;
    // The "Closing..." question; IDOK or IDCANCEL, bPowerDown from its box.
    virtual int RunClosingDialog(bool& bPowerDown);
    // Closing has begun: other programs are answered 0 from now on, so what
    // they started on the radio and can no longer undo is undone here.
    virtual void ReleaseRemoteControl() {}
    // What a window of a later part holds that closing it would let go,
    // let go while the window stays (the display gone).
    virtual void LetGoWithoutWindows() {}
    // The close sequence's part that is not about the windows: the workers
    // stopped, what files still owe written or told lost.
    void EndWork();

    // How long closing waits for each request worker (ms).
    static constexpr int kWorkerStopWait = 5000;

    enum Command : unsigned {
        ID_APP_EXIT = 57665,
        ID_VFO_MEMORY_ANALYZER = 33100,
    };

protected:
    void closeEvent(QCloseEvent* event) override;
    // A command's prompt while its item or button is under the mouse, and
    // "Ready" once it is not.
    bool event(QEvent* event) override;

    // For a derived frame's own menus and commands.
    QMenu* AddMenu(const QString& strTitle);
    QAction* AddCommand(QMenu* pMenu, unsigned nId, const QString& strText, bool bCheckable = false);

    // Full screen, where a derived frame offers it: the place kept at the
    // close is the one from before it.
    CFullScreenPlacement m_placement;

private:
    // The toolbars and docking windows whose layout is kept between starts.
    QList<QWidget*> Bars() const;

    bool m_bClosing = false;
    bool m_bEndingBySignal = false;
    CMDIClientWnd m_client;
    CMdiCaption* m_pCaption = nullptr;
    QHash<unsigned, QAction*> m_commands;
    QList<QMenu*> m_menus;
    QList<ACCEL> m_accelerators;
    QPointer<CMDIChildWnd> m_pDisplayFrame;
    QPointer<CMDIChildWnd> m_pIoLogFrame;
    QPointer<QWidget> m_pAnalyzer;
    QString m_strNotice;  // the notice last shown, while it may still show
    QString m_strCovered; // ... and the one it took the place of
    int m_nNotices = 0;       // notices shown so far
    int m_nNoticesAtSend = 0; // ... when a frequency was last sent
};

// The program's main frame, once it exists.
CMainFrame* GetMainFrame();
