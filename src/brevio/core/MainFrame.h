#pragma once
#include "platform/LocalMessaging.h"
#include "brevio/core/BarLayout.h"
#include "brevio/core/KeyedOverWatch.h"
#include "brevio/core/OwnStallWatch.h"
#include "brevio/core/RadioProgramActivation.h"
#include "brevio/core/RadioProgramLink.h"
#include "brevio/core/TuningWatch.h"
#include "shared/MenuAccelerators.h"
#include "shared/ui/FullScreenPlacement.h"
#include "shared/ui/HeldFloatingBars.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class CDspEvent;
class CFormRx;
class CMdiCaption;
class CFullScreenDialog;
class CMixerDialog;
class CModeToolBar;
class CRadioToolBar;
class CRegisteredEvent;
class CStatusMessagePane;
class CTxTextWindow;
class CVolumeDialog;
class IOptionsSheet;

// The main window of the digital-mode program: an MDI frame with the log
// window, the four channel windows and the Super Browser, its bars, the
// engine's notifications, the link to the radio program, and the timers.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Window messages between programs and from the engine.
    static constexpr uint32_t WM_USER = 0x400;
    static constexpr uint32_t WM_REMOTE_COMMAND = WM_USER + 0x42;  // 1090
    static constexpr uint32_t WM_REMOTE_LOCATOR = WM_USER + 0x43;  // 1091
    static constexpr unsigned WM_FFT_READY = WM_USER + 1000;
    static constexpr unsigned WM_DSP_CHAR = WM_USER + 1001;
    static constexpr unsigned WM_DSP_STATUS = WM_USER + 1002;
    static constexpr unsigned WM_DSP_IMD = WM_USER + 1003;
    static constexpr unsigned WM_DSP_CLOCK_ERROR = WM_USER + 1004;

    // Window identifiers of the programs it talks to.
    static QString RadioProgramClass() { return QStringLiteral("VE817-Corvane-QT9XVK-Application"); }
    static QString RavelinClass() { return QStringLiteral("RVL-QT9XVK-Application"); }
    static QString OrbiskClass() { return QStringLiteral("Orbisk-QT9XVK-Application"); }
    static QString OwnClass() { return QStringLiteral("PSK31-Brevio-QT9XVK-Application"); }
    // This program's user guide. Both programs can share one folder, so the
    // guide's name says whose it is; it lies beside the program.
    static QString GuideFileName() { return QStringLiteral("PSK31 Brevio UserGuide.html"); }

    // How long the closing program waits for the answer to its PTT-off.
    static constexpr int kRemoteTimeoutMs = 2000;
    // No answer from the linked radio program for this long, while one is
    // due, is the loss of the link (platform::LocalLink::kAnswerTimeoutMs).
    static constexpr int kRadioSilenceMs = 5000;
    // FT-817 Corvane returns the radio to receive when the program that
    // keyed it asks nothing for this long.
    static constexpr int kKeyerPatienceMs = 10000;
    // A PTT-off that was not confirmed is asked again at most this often,
    // each time costing the radio an exchange.
    static constexpr int kReceiveAskMs = 5000;
    static constexpr int kCWIdLimit = 1023;  // characters of m_szCWId before its zero

    CMainFrame();
    ~CMainFrame() override;

    // Bars, status bar, docking windows, options sheet, title. FALSE when a
    // part fails.
    bool OnCreate();
    void InitialiseFrame();
    // 0 new Super Browser layout, 1 new classic layout, 2 resume.
    void ApplyStartLayout(int nStartMode);
    // Once the frame is shown: the bars the start layout left floating.
    void ShowStartBars() { m_heldBars.Release(); }
    void RestoreWindowPlacement();
    void SaveWindowPlacement();

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The main window's title with the maximised child window's in it.
    CMdiCaption* GetCaption() const { return m_pCaption; }
    CModeToolBar* GetModeToolBar() const { return m_pModeBar; }
    CRadioToolBar* GetRadioBar() const { return m_pRadioBar; }
    QDockWidget* GetMacrosBar() const { return m_pMacrosBar; }
    QDockWidget* GetTagsBar() const { return m_pTagsBar; }
    QDockWidget* GetDisplayBar() const { return m_pDisplayBar; }
    QToolBar* GetToolBar(int nId) const { return m_toolBars.value(nId); }
    IOptionsSheet* GetOptionsSheet() const { return m_pOptions; }

    void SetChannelWindow(CFormRx* pView, int n);
    CFormRx* GetChannelWindow(int n) const { return n >= 0 && n < 4 ? m_pFormRx[n] : nullptr; }
    int GetTxChannel() const { return m_nTxChannel; }
    void SetTxChannel(int nChannel) { m_nTxChannel = nChannel; }
    bool IsTransmitting() const { return m_bTransmitting; }
    bool IsDataFlowing() const { return m_bDataFlowing; }
    bool IsSettled() const { return m_bSettled; }
    int GetTxMode() const { return m_nTxMode; }
    bool IsClosing() const { return m_bClosing; }

    // The engine's five notifications.
    void OnFftReady();
    void OnDspChar(uintptr_t wParam, intptr_t lParam);
    void OnDspStatus(uintptr_t wParam, intptr_t lParam);
    void OnDspImd(uintptr_t wParam, intptr_t lParam);
    void OnDspClockError(uintptr_t wParam, intptr_t lParam);
    bool IsStatusSeen(int nCode) const { return nCode >= 0 && nCode < m_arrStatusSeen.size() && m_arrStatusSeen[nCode]; }
    static QString StatusText(int nCode);

    // Transmit control.
    // False when a start was refused because the radio could not be keyed.
    bool StartTransmit(bool bStart);
    // Keys the radio through the radio program when PTT goes that way, before
    // a window starts sending its text (StartTransmit then does not key it
    // again). False, and the operator told, when the radio could not be
    // keyed or the engine cannot transmit (*pWhy then says why, for the
    // window's own status line): nothing may be transmitted then.
    bool KeyRadioForTransmit(QString* pWhy = nullptr);
    // Whether the engine can transmit now: its sound card runs, and the COM
    // port that keys the radio, if one does, is open.
    bool CanTransmit(QString* pWhy = nullptr) const;
    // Gives the engine the COM port's lines to key the radio by, or releases
    // the port when the radio is keyed another way.
    void ApplyComPortPtt();
    // Escape, Abort: the engine drops what it holds, and the over ends at
    // once where the engine has nothing to report its end with.
    void AbortTransmit();
    // The window whose over is on air went out of sight (strWindow names
    // it), its stop button with it: the over ends as Escape ends it, and the
    // window left in front says why, again once the over has ended.
    void EndOverOutOfSight(const QString& strWindow);
    // From the start of an over (the radio keyed, the transmit delay) to its
    // end, whatever the engine reported so far.
    bool IsOverUnderWay() const { return m_bOverOpen || m_bTransmitting; }
    // The transmit delay runs: the radio is keyed, the engine not yet started.
    bool IsInTxDelay() const { return m_bInTxDelay; }
    // Whether the delay's timer will still start the engine's transmitter.
    bool IsTxDelayTimerRunning() const;
    // Escape or a stop was given and the engine has yet to report the end:
    // a start now is a start, made once the over has ended.
    bool IsOverEnding() const { return m_bOverEnding && IsOverUnderWay(); }
    // The over's CW identification goes out (or is about to): the over's
    // own transmission, which ends with it.
    bool IsSendingCWId() const { return m_nTxMode == 4 && IsOverUnderWay(); }
    // What a start or stop given during the identification is told, and
    // what the transmitting window says meanwhile.
    static QString CWIdUnderWayText();
    // What starts the next over once this one has ended (a later Escape
    // cancels it).
    void StartWhenOverEnds(std::function<void()> start) { m_startWhenOverEnds = std::move(start); }
    bool IsStartPending() const { return m_startWhenOverEnds || m_bStartQueued; }
    // Why the last over was stopped or refused, while nothing newer is told.
    QString TxStopNote() const { return m_strTxStopNote; }
    // Autostop was switched on in the window of DSP channel nChannel: when
    // that window's over has nothing left to send, no echo is coming to end
    // it, so it ends now.
    void AutostopSet(int nChannel, CTxTextWindow* pTx);
    // The operator is being told that the radio may still be transmitting:
    // nothing keys it again until the box is answered.
    bool IsWarningRadioMayTransmit() const { return m_bWarningRadioMayTransmit; }
    // A termination signal: the program closes as its operator closes it,
    // which ends the over and unkeys the radio first.
    void CloseOnSignal(int nSignal);
    // The display has gone (platform::onDisplayGone): the same at once,
    // without the windows (their places and bars stay as stored).
    void CloseWithoutDisplay();
    void PttOn() { RadioCommand(3, 0); }
    void PttOff();
    void SetSendCWId(bool bSend);
    bool GetSendCWId() const { return m_bSendCWId; }
    void SetCWIdPending(bool bPending) { m_bCWIdPending = bPending; }
    bool IsCWIdPending() const { return m_bCWIdPending; }
    const char* GetCWIdBuffer() const { return m_szCWId; }
    // Transmit mode from the speed and the modulation.
    static int TxModeCode(int nSpeed, int nModulation);

    // The link to the radio program.
    // Asks the radio programs in turn; the link is known once a program
    // answers (then runs then, also when none does).
    void ProbeRadioProgram(std::function<void()> then = {});
    // Queued on the link; its answer is applied when it comes, then runs
    // then (not when the link is lost meanwhile).
    void RadioCommand(int nCommand, int nArgument, std::function<void()> then = {});
    // The 200 ms poll: frequency, then status word.
    void PollRadio();
    // The activation request to a radio program, on the connection to it;
    // then is told later whether it was there (answered).
    void PostActivation(const QString& strClass, std::function<void(bool bServed)> then = {});
    // Tests: a shorter silence than kRadioSilenceMs loses the link (0: that).
    static void SetRadioAnswerTimeout(int ms) { s_nRadioAnswerTimeoutMs = ms; }
    void ActivateRadioProgram();
    uint32_t OnRadioLink(uint32_t wParam, int32_t lParam);
    void SendLocatorToOrbisk(const QString& strLocator);
    // A message to another program, posted: nothing waits for it.
    void PostToProgram(const QString& strClass, uint32_t nMessage, uint32_t wParam, int32_t lParam);
    void NotifyExternalLogbook();
    bool IsRadioLinked() const { return m_bRadioLinked; }
    bool IsProbingRadioProgram() const { return m_bProbing; }
    // A request to a radio program awaits its answer (the window runs on meanwhile).
    bool IsAwaitingRadioProgram() const;
    // Keyed through a radio program, the over waits for its confirmation.
    bool IsAwaitingPttOn() const { return m_bAwaitingPttOn; }
    int GetRadioProgram() const { return m_nRadioProgram; }
    bool IsRadioAtt() const { return m_bRadioAtt; }
    bool IsRadioPreamp() const { return m_bRadioPreamp; }
    bool IsRadioNarrow() const { return m_bRadioNarrow; }
    bool IsRadioNB() const { return m_bRadioNB; }
    bool IsRadioDig() const { return m_bRadioDig; }
    // The locator's two message parameters (characters 1-4, then 5-6).
    static void LocatorParams(const QString& strLocator, uint32_t& wParam, int32_t& lParam);

    // Sound card and options.
    void StartSoundcard();
    void OnSoundcardStart();
    void ToggleSoundcard() { OnSoundcardStart(); }
    // A stop or restart of the card asked for during an over waits for the
    // over to end (as Escape ends it).
    bool IsCardStopWaiting() const { return m_bCardStopWaits; }
    void RewindInput();
    void OnOptions(intptr_t lParam);
    void ReduceMixerLevels(int nPercent);

    // Status bar, commands, favourites, full screen.
    void OnCommand(int nCommand);
    // Enabled state and check mark of a command, as the menus show them.
    bool IsCommandEnabled(int nCommand);
    bool IsCommandChecked(int nCommand);
    // Brings every menu item and toolbar button of the frame up to the state
    // of its command; runs as a menu opens or a key is pressed.
    void UpdateCommandStates();
    // The buttons of the bars that show, every 250 ms.
    void UpdateToolbarCommandStates();
    void UpdateStatusPanes();
    QString GetPaneText(int nPane) const;
    bool IsPaneEnabled(int nPane) const;
    void ShowOptionsPage(int nPage);
    void SetFavourites(const QList<uint32_t>& freqs, const QStringList& titles);
    void GetFavourites(QList<uint32_t>& freqs, QStringList& titles) const;
    static void BuiltInFavourites(QList<uint32_t>& freqs, QStringList& titles);
    // The frequency that "Favourite Up" / "Down" tunes to from a dial frequency.
    static uint32_t NextFavourite(const QList<uint32_t>& freqs, uint32_t nDial, bool bUp);
    QMenu* GetFavouritesMenu() const { return m_pFavouritesMenu; }
    void OnFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }
    void HideToolWindows();
    void LogLocator(const QString& strLocator, const QString& strDistance, const QString& strHeading,
                    const QString& strFrequency);
    // The tool window of command 33564, 33565 or 33627 once it was made.
    QWidget* GetToolWindow(int nCommand) const { return m_toolWindows.value(nCommand); }

    void OnTimer(int nId);
    bool IsTimerActive(int nId) const;
    int TimerInterval(int nId) const;

    // The layouts of the docking windows for the channel view and the Super Browser.
    intptr_t OnBrowserActivate(intptr_t lParam);
    CBarLayout& GetBrowserLayout() { return m_layoutBrowser; }
    CBarLayout& GetChannelLayout() { return m_layoutChannels; }

    QAction* GetCommandAction(int nCommand) const { return m_commands.value(nCommand); }
    const QList<ACCEL>& GetAcceleratorTable() const { return m_accelTable; }
    // The child window the operator has in front: the MDI area's current
    // one, which it keeps while another program is in front (its active one
    // is none then). Every "active channel" is read from here.
    QMdiSubWindow* GetActiveChild() const;
    // The channel window of the active MDI child, or none.
    CFormRx* GetActiveChannel() const;

    // A tuning request the radio program answered without tuning the radio.
    static QString NotTunedText(int nProgram, uint32_t nHz);
    static constexpr int kTuneShowsMs = CTuningWatch::kShowsMs;
    // A frequency set waits for a poll to show it.
    bool IsTuningUnconfirmed() const { return m_tuning.IsWatching(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The close sequence's parts that are not about the windows: the over
    // ended and the radio unkeyed, the received text saved, the stores and
    // settings written (EndWork); the last chance of what files still owe,
    // once the settings are written (EndFiles).
    void EndWork();
    void EndFiles();
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateRadioBarStates();
    void OnChildActivated(QMdiSubWindow* pChild);
    // Bars left floating come back on the screen and above the main window.
    void BringFloatingBarsForward();
    void HandleDspEvent(const CDspEvent& e);
    // The transmit delay is over: the engine's transmitter starts.
    void BeginTx();
    // The CW identification of the over being started as Add CW Ident has it.
    void ArmCWId();
    // The over has ended: a start given while it ended runs now.
    void OverEnded();
    // The over ends without the engine reporting it (it never started, or
    // cannot report): the windows back to receive, the radio unkeyed.
    void EndOverNow();
    // Whether a stop or an abort must end the over itself: the engine will
    // report no end.
    bool EndsWithoutEngine() const;
    // The card is about to stop (or restart): an over on it ends first, as
    // Escape ends it, and true says the card waits for that end.
    bool CardWaitsForOverEnd();
    // What was asked of the card while an over ended.
    void CardAfterOverEnd();
    void StopSoundcardNow();
    void RestartSoundcardNow();
    // The windows back to receive, as the engine's status 0 has them.
    void ReturnWindowsToReceive();
    // Tells why nothing was transmitted: log and status bar.
    void TellTxRefused(const QString& strWhy);
    void UpdateModeList();
    bool HandleRegistered(CRegisteredEvent* e);
    void PumpEcho(CTxTextWindow* pTx, bool bAutoStop);
    void BuildMenus();
    void RegisterCommand(int nCommand, QAction* action);
    QAction* AddCommand(QMenu* menu, int nCommand, const QString& strText, bool bCheckable = false);
    void BuildFavouritesMenu();
    void BuildAccelerators();
    void SetTimer(int nId, int nMs, bool bSingleShot = false);
    void KillTimer(int nId);
    void ToggleBar(QWidget* pBar);
    void ToggleToolWindow(QWidget* pWindow);
    void ApplyDecodedStatus(uint32_t nWord);
    // bAnswered: the program answered the command nCommand, with 0;
    // stall: this program itself had stood still before (m_ownRun).
    void LoseRadioLink(bool bAnswered, int nCommand, COwnStallWatch::Stall stall = {});
    // The tick of the 200 ms poll: a tick that late finds this program's
    // own stall (m_ownRun).
    void WatchOwnRun();
    // This program stood still with the radio keyed for it, and the program
    // that keyed it released it meanwhile: said as the stop of the over, also
    // of one that has ended since.
    void TellOwnStall(COwnStallWatch::Stall stall);
    // The PTT-off that ended such an over answered 0: that release.
    void OnPttOffAnswerAfterStall(COwnStallWatch::Stall stall);
    // What the tuning watch and the activation tell, to the status bar and boxes.
    void ConnectRadioHelpers();
    void ClearNotTunedNote();
    static QString RadioProgramName(int nProgram);
    // A transmission keyed through a radio program whose link was lost;
    // bRadioSilent: the program still serves, but the radio no longer
    // answers it; nOwnStallMs: after this program itself stood still that long.
    void StopTransmissionWithoutRadio(bool bRadioSilent, qint64 nOwnStallMs = 0);
    // The radio program reads the radio of our over in receive: something
    // else ended the transmission, and the over stops as at Escape.
    void StopTransmissionReleasedElsewhere();
    // nOnAir: how much of the text had gone out when the word was asked for.
    void WatchKeyedOver(uint32_t nStatus, int nOnAir);
    int OnAirCount();
    // A PTT-on answered 0 by a program that still serves and reads its
    // radio: it could not key the radio now.
    void TellPttOnNotNow(int nProgram);
    // Why the radio is not known to be back in receive after a PTT-off.
    enum class RadioNotReleased {
        Refused,   // the program could not bring it back
        Busy,      // the program serves but did not answer in time
        Closed,    // the program closed without confirming it
        LinkLost,  // the program answers nothing at all
    };
    static QString RadioMayTransmitText(RadioNotReleased eWhy, int nProgram);
    // The operator must see to the radio that nProgram keyed.
    void TellRadioMayTransmit(RadioNotReleased eWhy, int nProgram);
    // After a poll's status word: the PTT-off that was not confirmed is asked
    // again once that program serves with its radio answering and not read
    // transmitting; the answer it gives once the radio reads receive
    // withdraws what was told.
    void ConfirmReceiveIfOwed(uint32_t nStatus);
    void RadioBackInReceive();
    static QString RadioBackInReceiveText(int nProgram);
    // The status bar's word on such a stop goes once the next transmission starts.
    void ClearTxStopNote();
    // A word in the status bar of the window in front, or in the main
    // window's where that window shows none.
    void TellInFrontWindow(const QString& strText);
    // The card runs: what said an over was refused for it goes.
    void ClearSoundcardRefusals();
    // Every place that still tells of a refusal starting so.
    void ClearRefusals(const QString& refusal);
    void ProbeProgram(int nProgram);
    // The one connection, to that program (kept when it is open already);
    // false when nothing serves it.
    bool OpenRadioLink(int nProgram);
    void ProbeDone();
    void OnRadioLinkLost(CRadioProgramLink* pLink);
    // Closes the connection (once nothing more is due on it: TidyRadioLink).
    void DropRadioLink();
    void TidyRadioLink();
    void OnPttOnAnswer(int nSerial, int nProgram, std::optional<uint32_t> answer);
    void OnPttOffAnswer(int nKeyed, std::optional<uint32_t> answer);
    void OnPttOnOverdue(int nSerial, int nProgram);
    void OnPttOffOverdue();
    void TellPttOnRefused(int nProgram, QString* pWhy);
    // A box that tells the operator something, shown without waiting for
    // his answer, so that a handler of the link, of its timers or of the
    // engine finishes its work first (the next answers, the check that the
    // radio is back in receive go on while it is up). answered runs once he
    // has answered it. The same text still up is not shown again. While
    // closing, held until the last exchanges are done, then shown and
    // waited for: nothing runs after them.
    void TellOperator(const QString& strText, const QString& strCaption, int nStyle,
                      std::function<void()> answered = {});
    void ShowHeldBoxes();
    void ShowTxRefusalInWindow(const QString& strWhy);
    // The transmit text of the channel (or Super Browser) the over is on.
    CTxTextWindow* TxChannelWindow();
    // The window of the over that starts brought into sight.
    void BringTxWindowForward();
    void ResetSettings();
    class ISuperView* SuperView() const;
    // The Super Browser view when a command is for it, else nullptr.
    class ISuperView* CommandSuperView(int nCommand) const;

    QMdiArea* m_pMdiArea = nullptr;
    CMdiCaption* m_pCaption = nullptr;
    // The child that last came to the front, as the keyboard last followed it.
    QPointer<QMdiSubWindow> m_pFrontChild;
    QMap<int, QToolBar*> m_toolBars;
    CRadioToolBar* m_pRadioBar = nullptr;
    CModeToolBar* m_pModeBar = nullptr;
    QDockWidget* m_pDisplayBar = nullptr;
    QDockWidget* m_pMacrosBar = nullptr;
    QDockWidget* m_pTagsBar = nullptr;
    QList<QLabel*> m_panes;
    QList<int> m_arrStatusSeen;
    QList<uint32_t> m_arrFavFreq;
    QStringList m_arrFavTitle;
    CBarLayout m_layoutBrowser;
    CBarLayout m_layoutChannels;

    CMixerDialog* m_pMixerLineIn = nullptr;
    CMixerDialog* m_pMixerMic = nullptr;
    CVolumeDialog* m_pVolumeOut = nullptr;
    CFullScreenDialog* m_pFullScreenDlg = nullptr;
    CStatusMessagePane* m_pStatusMessage = nullptr;
    IOptionsSheet* m_pOptions = nullptr;
    QPointer<QWidget> m_pOptionsWidget;
    QMap<int, QPointer<QWidget>> m_toolWindows;

    QMap<int, QAction*> m_commands;
    QHash<const QAction*, int> m_commandIds;  // the other way round, for the toolbars' 250 ms update
    // The Tx, Rx and Edit items that only a channel window carries out.
    QSet<int> m_channelCommands;
    CMenuAccelerators m_accelerators;
    QList<ACCEL> m_accelTable;
    QMenu* m_pFavouritesMenu = nullptr;
    QMenu* m_pToolbarsMenu = nullptr;
    QMap<int, QTimer*> m_timers;
    QTimer* m_pCommandUpdate = nullptr;

    int m_nSettleCount = 0;
    int m_nRadioProgram = 0;
    bool m_bSettled = true;
    bool m_bClosing = false;
    bool m_bBlink = false;
    bool m_bRadioAtt = false;
    bool m_bRadioPreamp = false;
    bool m_bRadioNarrow = false;
    bool m_bRadioNB = false;
    bool m_bRadioDig = false;
    bool m_bRadioLinked = false;
    bool m_bPttPrepared = false;  // keyed by KeyRadioForTransmit for the next start
    bool m_bCWIdArmed = false;    // m_bCWIdPending set for the over being started
    bool m_bOverEnding = false;   // Escape or a stop given, the engine's end not yet reported
    bool m_bWarningRadioMayTransmit = false;
    std::function<void()> m_startWhenOverEnds;
    bool m_bStartQueued = false;  // that start, on its way once the over ended
    int m_nPttProgram = 0;        // the program that keyed the radio and has not unkeyed it
    QString m_strTxStopNote;      // why the last transmission was stopped, while the status bar shows it
    QString m_strNotTunedNote;    // a tuning request not carried out, while the status bar shows it
    CTuningWatch m_tuning;        // whether a tuning request tuned the radio
    QString m_strOutOfSightNote;  // that word for a window hidden on air, until its over has ended
    bool m_bRadioMayTransmit = false;  // the last PTT-off was not confirmed
    bool m_bRadioBackInReceive = false;  // ... and has been since
    int m_nReceiveUnconfirmed = 0;     // the program whose PTT-off was not confirmed, until it is
    int64_t m_nReceiveAskedMs = 0;     // ... asked last (the warning counts)
    QTimer* m_pReceiveCheck = nullptr; // reads the radio while the poll is held up by the box
    QString m_strRadioMayTransmitBox;  // the text of the box saying so, while it is up
    bool m_bFreqAdjust = true;
    bool m_bFullScreen = false;
    bool m_bFloatingBarsOnScreen = false;  // brought onto the screen as the window first comes up
    CHeldFloatingBars m_heldBars;          // restored floating, shown after the frame
    CFullScreenPlacement m_fullScreenPlacement;  // the frame before full screen
    bool m_bTransmitting = false;
    bool m_bDataFlowing = false;
    static constexpr int kDataFlowingMs = 500;
    QElapsedTimer m_lastSpectrum;  // since the latest spectrum block
    CFormRx* m_pFormRx[4] = {};
    int m_nTxChannel = 0;
    char m_szCWId[1024] = {};
    bool m_bSendCWId = true;
    bool m_bCWIdPending = false;
    int m_nTxMode = 0;

    // The over: opened by StartTransmit, closed by its end (status 0 or
    // EndOverNow); m_bEngineTx from a transmitter the engine took until
    // its status 0.
    bool m_bOverOpen = false;
    bool m_bEngineTx = false;
    bool m_bInTxDelay = false;
    QTimer* m_pTxDelayTimer = nullptr;
    // The sound card as the last start or stop left it, and why a start failed.
    bool m_bSoundcardRunning = false;
    QString m_strSoundcardError;
    // Stopped audio is lost: what the card holds of an over would be marked
    // sent without a receiver hearing it. Asked for during an over, a stop or
    // restart waits for the over's end.
    bool m_bCardStopWaits = false;
    bool m_bCardRestartWaits = false;
    int m_nCardWait = 0;  // which wait the deadline below belongs to
    static constexpr int kCardWaitMs = 2000;  // then stopped anyway, should the end not come
    QString m_strComPttError;  // why the COM port that keys the radio could not be opened
    bool m_bClosingOnSignal = false;  // or without a display: nobody is there to answer
    std::unique_ptr<CRadioProgramLink> m_radioLink;  // the one connection to the radio program
    bool m_bProbing = false;             // a probe awaits its answer
    CRadioProgramActivation m_activation;
    // The program (1 or 2) gave a frequency since it last began serving: a
    // 0 from it now is a radio lost, not one it has yet to read.
    bool m_bRadioReadBy[3] = {};
    // The program (1 or 2) answered the last probe or the link, 0 or not.
    bool m_bRadioServing[3] = {};
    std::vector<std::function<void()>> m_afterProbe;
    bool m_bAwaitingPttOn = false;       // the over's PTT-on not answered yet
    bool m_bBeginWhenKeyed = false;      // ... and its sound waits for that
    int m_nPttOnSerial = 0;              // which PTT-on the over awaits
    // A PTT request the program holds past kRemoteTimeoutMs: it is busy with
    // the radio. The over gives up, or the operator is told; the link stays.
    QTimer m_pttOnPatience;
    QTimer m_pttOffPatience;
    int m_nPttOffAwaited = 0;           // the program whose PTT-off is unanswered
    bool m_bPttOffToldBusy = false;     // ... and the operator was told so
    bool m_bPttOnHeld = false;          // a PTT-on given up unanswered is still on its way
    // The box telling of a PTT-on held too long, while it is up; a later
    // box about the same over says its word in it rather than over it.
    QString m_strPttOnBusyBox;
    bool m_bBusyBoxSaysMayTransmit = false;  // ... and it has become that box
    // Told once in a boxed word while the program stays busy: till a PTT-on
    // is answered in time or the link goes, the rest go to the status only.
    bool m_bPttOnBusyTold = false;
    CKeyedOverWatch m_overWatch;        // the radio of the over as the program reads it
    bool m_bFinishingLink = false;      // closing: the link's last answers awaited
    struct HeldBox {
        QString text;
        QString caption;
        int style;
        std::function<void()> answered;
    };
    std::vector<HeldBox> m_heldBoxes;   // ... and what they had to tell, shown after them
    QStringList m_openBoxes;            // the texts of the boxes up now
    COwnStallWatch m_ownRun{kKeyerPatienceMs};  // this program's own stall with the radio keyed for it
    static inline int s_nRadioAnswerTimeoutMs = 0;
};

// The application's main window (nullptr before it exists).
CMainFrame* GetMainFrame();
