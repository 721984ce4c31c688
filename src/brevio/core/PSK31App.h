#pragma once
#include "shared/BaseApp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class QMdiSubWindow;
class QWidget;
class CFormRx;
class CMainFrame;
class CPSK31BrevioView;
class ISuperView;
class CTextToSpeech;

// The application object of the digital-mode program: start-up, the windows
// that live as long as the program, and the log printer.
class CPSK31App : public CBaseApp {
public:
    // Document templates, kept by the application itself.
    static constexpr int IDR_LOGWINDOW = 129;
    static constexpr int IDR_CHANNEL = 139;
    static constexpr int IDR_SUPERBROWSER = 187;

    CPSK31App();
    ~CPSK31App() override;

    // The start-up sequence; FALSE ends the program before its main window shows.
    bool InitInstance(const QStringList& arguments);
    void ExitInstance() override;

    // One line in the log window (dropped before the log window exists).
    static void LogPrintf(const char* pszFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    static QString GetDspErrorText();
    // Opens a file or web address; reports a failure in a message box.
    bool ShellOpen(const QString& strTarget);

    void ActivateView(int n, int nShowCommand);
    // A window of the area (a channel's, the Super Browser's) in front as
    // the active one, up from its icon or shown again.
    void BringForward(QMdiSubWindow* pFrame, int nShowCommand);
    void ToggleView(QMdiSubWindow* pFrame);
    void HideView(QMdiSubWindow* pFrame);
    void SaveViewState();
    void SaveTagValues();
    // Which windows to show after start-up: entries 0-3 channels 1-4, 4 the
    // Super Browser; the maximised flag comes back through the pointer.
    QList<uint32_t> ViewsToShow(int nStartMode, bool* pbMaximised) const;

    CPSK31BrevioView* GetLogView() const { return m_pLogView; }
    void SetLogView(CPSK31BrevioView* pView) { m_pLogView = pView; }
    ISuperView* GetSuperView() const { return m_pSuperView; }
    QMdiSubWindow* GetChannelFrame(int n) const { return n >= 0 && n < 4 ? m_pChannelFrames[n] : nullptr; }
    QMdiSubWindow* GetLogFrame() const { return m_pLogFrame; }
    QMdiSubWindow* GetSuperFrame() const { return m_pSuperFrame; }
    // The window that was in front at the last close, once more in front:
    // the window area takes no activation before the main window is
    // active, and would otherwise put the last channel shown there.
    void BringStartFrontForward();
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    int GetStartMode() const { return m_nStartMode; }

    // The start-up layout dialog; tests replace it. Returns OK (1) or Cancel
    // and the chosen layout code (0 new Super Browser, 1 new classic, 2 resume).
    using StartupDialogRunner = std::function<int(CMainFrame* pFrame, int* pnLayout)>;
    void SetStartupDialogRunner(StartupDialogRunner runner) { m_startupRunner = std::move(runner); }
    // Waits of the start-up sequence (the splash time) go through the sleeper.
    static constexpr int kSplashWaitMs = 4000;

    // Where the engine library is loaded from (beside the program by default).
    void SetDspLibraryPath(const QString& strPath) { m_strDspPath = strPath; }

    // The program's speech engine, started on first use with the main frame
    // as owner of its error message.
    CTextToSpeech& Speech();
    // Says the text unless a transmission is in progress (false, nothing
    // tried) or no engine runs. When it cannot be heard, failed gets the
    // speech engine's error text, at once or later.
    bool Speak(const QString& strText, bool bSpell, bool bPhonetic,
               std::function<void(const QString& strError)> failed = {});

    // Closes and deletes the windows (tests run the sequence repeatedly).
    void DestroyWindows();
    // The display gone (platform::onDisplayGone): the speech engine goes
    // now; the windows stay until the process ends, as taking one down would
    // speak to the window system.
    void EndWithoutWindows();

private:
    void OpenWindows();
    void ShowStartViews();
    // What the window in the frame is called when the over under way is
    // its own; empty otherwise.
    QString OverOwner(QMdiSubWindow* pFrame) const;
    // Every window of the window area where and as large as it was left,
    // inside the area (the view state's "Views - Channel 1" to "4", "Views -
    // Super Browser" and "Views - Logfile").
    void RestoreViewPlaces();
    // Those windows, each with the name its place is kept under.
    QList<std::pair<QMdiSubWindow*, QString>> PlacedViews() const;

    CPSK31BrevioView* m_pLogView = nullptr;
    ISuperView* m_pSuperView = nullptr;
    QMdiSubWindow* m_pChannelFrames[4] = {};
    QMdiSubWindow* m_pLogFrame = nullptr;
    QMdiSubWindow* m_pSuperFrame = nullptr;
    QMdiSubWindow* m_pStartFront = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    int m_nStartMode = 2;
    bool m_bResume = false;
    bool m_bNewClassic = false;
    bool m_bNewBrowser = false;
    StartupDialogRunner m_startupRunner;
    QString m_strDspPath;
    std::unique_ptr<CTextToSpeech> m_pSpeech;
};

CPSK31App& TheApp();
