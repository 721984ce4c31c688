#include "brevio/core/MainFrame.h"

#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/DspMessageSink.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/SettingToolbars.h"
#include "brevio/core/FullScreenDialog.h"
#include "brevio/core/MixerDialog.h"
#include "brevio/core/ModeToolBar.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioProgramSearch.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxAutosave.h"
#include "shared/SettingsFileCheck.h"
#include "brevio/core/TagStore.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/artwork/ToolbarIcons.h"
#include "shared/PendingWrites.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/VersionInfo.h"
#include "shared/ui/FitInside.h"
#include "shared/ui/FloatingBarPlace.h"
#include "shared/ui/MdiAreaFitter.h"
#include "shared/ui/MdiCaption.h"
#include "shared/ui/MdiIconRestore.h"
#include "shared/ui/MdiKeysKept.h"
#include "shared/ui/StatusMessagePane.h"
#include "shared/ui/StatusPane.h"
#include "shared/ui/WindowPlacement.h"
#include "platform/ProgramStarter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRect>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QProcess>
#include <functional>
#include <utility>

namespace {
QPointer<CMainFrame>& FrameSlot()
{
    static QPointer<CMainFrame> frame;
    return frame;
}

// A docking window the core shows when the part that fills it is not there.
QDockWidget* PlainDock(const QString& title, QWidget* parent)
{
    auto* dock = new QDockWidget(title, parent);
    dock->setWidget(new QWidget(dock));
    return dock;
}
} // namespace

CPskComponents& PskComponents()
{
    static CPskComponents components;
    return components;
}

CMainFrame* GetMainFrame()
{
    return FrameSlot().data();
}

CMainFrame::CMainFrame()
    : m_activation(
          [this](int nProgram, std::function<void(bool)> served) {
              PostActivation(nProgram == 1 ? RadioProgramClass() : RavelinClass(), std::move(served));
          },
          platform::startProgram)
{
    FrameSlot() = this;
    setObjectName(OwnClass());
    CRegistry registry;
    m_bSendCWId = registry.GetBool(QStringLiteral("CMainFrame::m_bSendCWId"), true);
    m_bFreqAdjust = registry.GetBool(QStringLiteral("CMainFrame::m_bFreqAdjust"), true);
    m_arrStatusSeen = QList<int>(99, 0);
    CDspMessageSink::Instance().SetReceiver(this);
    SetSettingsBroadcastTarget(this);
    SetRxModeSource([] { return CurrentSettings().m_eSpeed; },
                    [this] { return m_pModeBar ? m_pModeBar->GetMode() : 0; });
    SetDspLogSink([](const QString& line) { CPSK31App::LogPrintf("%s", line.toLocal8Bit().constData()); });
    ConnectRadioHelpers();
}

CMainFrame::~CMainFrame()
{
    // The area goes with the frame's children, after this frame's members:
    // what it reports on its way out must not reach them.
    if (m_pMdiArea)
        disconnect(m_pMdiArea, nullptr, this, nullptr);
    // From here on the engine's posts are dropped.
    CDspMessageSink::Instance().SetReceiver(nullptr);
    CurrentSettings().Save();
    // It watches the status bar, which goes with the frame's children: it
    // stops first, so the bar's last events are not filtered half destroyed.
    delete m_pStatusMessage;
    delete m_pFullScreenDlg;
    delete m_pMixerLineIn;
    delete m_pMixerMic;
    delete m_pVolumeOut;
    if (m_pOptionsWidget)
        delete m_pOptionsWidget.data();
    if (FrameSlot() == this) {
        FrameSlot() = nullptr;
        SetRxModeSource(nullptr, nullptr);
    }
}

bool CMainFrame::OnCreate()
{
    // The frame, its child windows and its dialogs all show the program's icon.
    QApplication::setWindowIcon(artwork::applicationIcon());
    setWindowIcon(artwork::applicationIcon());
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    new CMdiIconRestore(m_pMdiArea);
    new CMdiKeysKept(m_pMdiArea);
    // A status message of several lines makes the status bar taller: the
    // windows stay whole inside the smaller area instead of reaching past it.
    new CMdiAreaFitter(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    // Status bar: message pane, then clock error, autosave, PTT, overload/AFC,
    // keyboard states and the time.
    const char* const sizing[] = {"Clock error: -99999", "Autosave", "PTT: FT-817 Corvane", "OVERLOAD",
                                  "CAP", "NUM", "SCRL", "99:99:99"};
    for (const char* text : sizing) {
        auto* pane = new CStatusPane(this);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 8);
        statusBar()->addPermanentWidget(pane);
        m_panes.append(pane->Label());
    }
    // A message longer than the room the panes leave it wraps.
    m_pStatusMessage = new CStatusMessagePane(statusBar());

    auto makeBar = [this](int id, const QString& title, bool visible) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QStringLiteral("Bar%1").arg(id));
        bar->setProperty("controlId", id);
        m_toolBars.insert(id, bar);
        bar->setVisible(visible);
        return bar;
    };
    QToolBar* main = makeBar(59392, QStringLiteral("Main"), true);
    QToolBar* soundcard = makeBar(59427, QStringLiteral("Soundcard"), true);
    m_pModeBar = new CModeToolBar(QStringLiteral("Tx/Rx"), this);
    m_pModeBar->CreateCombo();
    m_toolBars.insert(59428, m_pModeBar);
    // The mode list applies the chosen mode to every channel itself.
    m_pRadioBar = new CRadioToolBar(this);
    if (!m_pRadioBar->Create(this, 59404))
        return false;
    m_toolBars.insert(59404, m_pRadioBar);
    m_pRadioBar->SetAgc(-1);
    m_pRadioBar->SetFrequency(0);
    m_pRadioBar->SetMeter(0, false);
    connect(m_pRadioBar, &CRadioToolBar::Command, this, [this](int c) { OnCommand(c); });
    connect(m_pRadioBar, &CRadioToolBar::AgcChosen, this, [this](int agc) { RadioCommand(13, agc); });
    // The setting bars: one number each with its spin, and the clock.
    auto* passbandBar = new CPassbandBar(this);
    auto* centreBar = new CCentreFrequencyBar(this);
    auto* afcBar = new CAfcBar(this);
    auto* clippingBar = new CClippingBar(this);
    auto* clockBar = new CClockBar(this);
    if (!passbandBar->CreateControls() || !centreBar->CreateControls() || !afcBar->CreateControls() ||
        !clippingBar->CreateControls() || !clockBar->Create(this, CClockBar::kBarId))
        return false;
    QToolBar* passband = passbandBar;
    QToolBar* centre = centreBar;
    QToolBar* afc = afcBar;
    QToolBar* clipping = clippingBar;
    QToolBar* clock = clockBar;
    for (QToolBar* bar : {passband, centre, afc, clipping, clock})
        m_toolBars.insert(bar->property("controlId").toInt(), bar);
    clipping->setVisible(false);
    clock->setVisible(false);
    QToolBar* distance = PskComponents().createDistanceBar ? PskComponents().createDistanceBar(this) : nullptr;
    if (!distance)
        distance = new QToolBar(QStringLiteral("Distance Calculator"), this);
    distance->setObjectName(QStringLiteral("Bar59434"));
    m_toolBars.insert(59434, distance);
    distance->setVisible(false);

    // Rows from the top: radio and centre; main and waterfall display; AFC,
    // waterfall data mode, Tx/Rx, soundcard and clock; distance.
    addToolBar(Qt::TopToolBarArea, m_pRadioBar);
    addToolBar(Qt::TopToolBarArea, centre);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, main);
    addToolBar(Qt::TopToolBarArea, passband);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, afc);
    addToolBar(Qt::TopToolBarArea, clipping);
    addToolBar(Qt::TopToolBarArea, m_pModeBar);
    addToolBar(Qt::TopToolBarArea, soundcard);
    addToolBar(Qt::TopToolBarArea, clock);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, distance);
    for (int id : {59404, 59428, 59429, 59430, 59431, 59432, 59433, 59434})
        m_toolBars[id]->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    clipping->hide();
    clock->hide();
    distance->hide();

    const CPskComponents& parts = PskComponents();
    m_pTagsBar = parts.createTagsBar ? parts.createTagsBar(this) : nullptr;
    if (!m_pTagsBar)
        m_pTagsBar = PlainDock(QStringLiteral("Tags"), this);
    m_pMacrosBar = parts.createMacrosBar ? parts.createMacrosBar(this) : nullptr;
    if (!m_pMacrosBar)
        m_pMacrosBar = PlainDock(QStringLiteral("Macros"), this);
    m_pDisplayBar = parts.createDisplayBar ? parts.createDisplayBar(this) : nullptr;
    if (!m_pDisplayBar)
        m_pDisplayBar = PlainDock(QStringLiteral("Display"), this);
    m_pTagsBar->setObjectName(QStringLiteral("Bar59424"));
    m_pMacrosBar->setObjectName(QStringLiteral("Bar59425"));
    m_pDisplayBar->setObjectName(QStringLiteral("Bar59426"));
    addDockWidget(Qt::LeftDockWidgetArea, m_pTagsBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_pMacrosBar);
    splitDockWidget(m_pTagsBar, m_pMacrosBar, Qt::Vertical);
    addDockWidget(Qt::BottomDockWidgetArea, m_pDisplayBar);
    if (auto* host = dynamic_cast<IDisplayCanvasHost*>(m_pDisplayBar))
        if (host->GetCanvas())
            PostRegisteredMessage(host->GetCanvas()->GetMessageTarget(), RegisteredMessage::nMsgOptions, 0, 0);

    if (parts.createOptionsSheet) {
        m_pOptions = parts.createOptionsSheet(this);
        if (m_pOptions) {
            m_pOptionsWidget = m_pOptions->GetWidget();
            if (m_pOptionsWidget) {
                // A sheet that has set its own caption keeps it.
                if (m_pOptionsWidget->windowTitle().isEmpty())
                    m_pOptionsWidget->setWindowTitle(QStringLiteral("Options"));
                m_pOptionsWidget->hide();
            }
        }
    }
    SetOptionsPagesRefresher([] {
        if (CMainFrame* frame = GetMainFrame())
            if (frame->m_pOptions)
                frame->m_pOptions->LoadAllPages();
    });

    const CVersionInfo version;
    const QString special = version.GetSpecialBuild();
    setWindowTitle(QStringLiteral("%1 v%2%3%4")
                       .arg(version.GetProductName(), version.GetProductVersion(),
                            special.isEmpty() ? QString() : QStringLiteral(" "), special));
    main->setWindowTitle(version.GetProductName());
    m_pCaption = new CMdiCaption(m_pMdiArea, this);

    BuildMenus();
    // The passband values take changes only while the range may be adjusted.
    passbandBar->SetEnabled(m_bFreqAdjust);
    // Toolbar buttons have no menu opening to bring them up to date.
    m_pCommandUpdate = new QTimer(this);
    connect(m_pCommandUpdate, &QTimer::timeout, this, [this] { UpdateToolbarCommandStates(); });
    m_pCommandUpdate->start(250);
    return true;
}

void CMainFrame::InitialiseFrame()
{
    BuildAccelerators();
    CRegistry registry;
    registry.GetIntArray(QStringLiteral("Favourites-I"), m_arrFavFreq);
    registry.GetStringArray(QStringLiteral("Favourites-S"), m_arrFavTitle);
    if (m_arrFavFreq.isEmpty() || m_arrFavFreq.size() != m_arrFavTitle.size())
        BuiltInFavourites(m_arrFavFreq, m_arrFavTitle);
    BuildFavouritesMenu();

    OnOptions(1);

    SetTimer(102, CRadioProgramSearch::IntervalMs());
    SetTimer(104, 200);
    SetTimer(106, 250);
    SetTimer(107, 60000);
    ProbeRadioProgram();
}

void CMainFrame::ApplyStartLayout(int nStartMode)
{
    if (nStartMode == 2) {
        if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) {
            QList<QWidget*> bars{m_pDisplayBar, m_pMacrosBar, m_pTagsBar};
            for (QToolBar* bar : std::as_const(m_toolBars))
                bars.append(bar);
            m_heldBars.Hold(bars);
            CBarLayout::LoadBarState(this, m_pDisplayBar, QStringLiteral("DisplayBar"));
            CBarLayout::LoadBarState(this, m_pMacrosBar, QStringLiteral("MacrosBar"));
            CBarLayout::LoadBarState(this, m_pTagsBar, QStringLiteral("TagsBar"));
            const CRegistry registry;
            const QByteArray state = registry.GetString(QStringLiteral("Control Bar State")).toLatin1();
            if (!state.isEmpty())
                restoreState(QByteArray::fromBase64(state));
            FloatingBarPlace::Restore(bars, registry);
        }
        return;
    }
    if (nStartMode == 0) {
        m_pDisplayBar->hide();
        m_pMacrosBar->hide();
        m_pTagsBar->hide();
    } else {
        m_toolBars[59433]->hide();
        m_toolBars[59429]->hide();
        m_toolBars[59427]->hide();
    }
    ProbeRadioProgram([this] {
        if (m_bRadioLinked)
            return;
        m_pRadioBar->hide();
        m_toolBars[59433]->hide();
    });
}

void CMainFrame::RestoreWindowPlacement()
{
    CRegistry registry;
    const RECT none{0, 0, 0, 0};
    const RECT rect = registry.GetRect(QStringLiteral("Main frame"), none);
    if (rect.right > rect.left && rect.bottom > rect.top) {
        const QWindow* window = windowHandle();
        setGeometry(FitOnScreens(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                                 CWindowPlacement::AvailableAreas(), window ? window->frameMargins() : QMargins()));
    }
    if (registry.GetBool(QStringLiteral("Main frame zoomed"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SaveWindowPlacement()
{
    CRegistry registry;
    if (!isMinimized()) {
        const QRect g = m_fullScreenPlacement.PlaceToKeep(this);
        registry.WriteRect(QStringLiteral("Main frame"), RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1});
    }
    registry.WriteBool(QStringLiteral("Main frame zoomed"), m_fullScreenPlacement.MaximisedToKeep(this) ? 1 : 0);
}

void CMainFrame::SetChannelWindow(CFormRx* pView, int n)
{
    if (n >= 0 && n < 4)
        m_pFormRx[n] = pView;
}

void CMainFrame::OnChildActivated(QMdiSubWindow* pChild)
{
    // The same child again, as the program comes back to the front: the keys
    // stay where the operator left them (a tags value, a toolbar list).
    if (!pChild || pChild == m_pFrontChild)
        return;
    m_pFrontChild = pChild;
    // A channel or the Super Browser brought to the front takes the keyboard
    // into its transmit text, so that what the operator types next goes on
    // air; without this the window system gives it to the first control that
    // takes keys, a toolbar list.
    if (auto* form = qobject_cast<CFormRx*>(pChild->widget()))
        form->TakeKeyboard();
    else if (ISuperView* view = SuperView(); view && pChild == TheApp().GetSuperFrame())
        view->TakeKeyboard();
}

ISuperView* CMainFrame::SuperView() const
{
    return TheApp().GetSuperView();
}

void CMainFrame::SetTimer(int nId, int nMs, bool bSingleShot)
{
    QTimer* timer = m_timers.value(nId);
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, nId] { OnTimer(nId); });
        m_timers.insert(nId, timer);
    }
    timer->setSingleShot(bSingleShot);
    timer->start(nMs);
}

void CMainFrame::KillTimer(int nId)
{
    if (QTimer* timer = m_timers.value(nId))
        timer->stop();
}

bool CMainFrame::IsTimerActive(int nId) const
{
    QTimer* timer = m_timers.value(nId);
    return timer && timer->isActive();
}

int CMainFrame::TimerInterval(int nId) const
{
    QTimer* timer = m_timers.value(nId);
    return timer ? timer->interval() : 0;
}

void CMainFrame::OnTimer(int nId)
{
    switch (nId) {
    case 101: {
        KillTimer(101);
        const qint64 nLeft = m_lastSpectrum.isValid() ? kDataFlowingMs - m_lastSpectrum.elapsed() : 0;
        if (nLeft > 0)
            SetTimer(101, int(nLeft), true);
        else
            m_bDataFlowing = false;
        break;
    }
    case 102:
        // Not while the connection of a lost link still owes answers (the
        // PTT-off of the over its loss ended, and what that asks next): the
        // search would drop it unanswered, and with it the word that the
        // radio may still be transmitting.
        if (!m_bRadioLinked && !m_bProbing && !IsAwaitingRadioProgram())
            ProbeRadioProgram();
        break;
    case 104:
        WatchOwnRun();
        PollRadio();
        break;
    case 105:
        for (CFormRx* form : m_pFormRx)
            if (form)
                form->AutosaveText();
        break;
    case 106:
        m_bBlink = !m_bBlink;
        UpdateStatusPanes();
        break;
    case 107:
        // Resetting the desktop's idle count keeps the screen saver away
        // while this program has the focus.
        if (!CurrentSettings().m_bDisableScreenSaver || !QApplication::focusWidget() || isMinimized())
            break;
        QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("reset")});
        break;
    default:
        break;
    }
}

void CMainFrame::BringFloatingBarsForward()
{
    QList<QWidget*> bars;
    for (QToolBar* bar : std::as_const(m_toolBars))
        if (bar && bar->isFloating())
            bars.append(bar);
    for (QDockWidget* dock : {m_pDisplayBar, m_pMacrosBar, m_pTagsBar})
        if (dock && dock->isFloating())
            bars.append(dock);
    for (QWidget* bar : std::as_const(bars)) {
        if (!bar->isVisible())
            continue;
        // Where it was left may be off a smaller screen now.
        if (!m_bFloatingBarsOnScreen)
            FloatingBarPlace::BringOnScreen(bar, this);
        bar->raise();
    }
    m_bFloatingBarsOnScreen = true;
}

bool CMainFrame::event(QEvent* e)
{
    // Bars restored floating were shown before the main window, which the
    // window manager then put over them; coming back from another program,
    // the main window may have come over them too.
    if (e->type() == QEvent::WindowActivate) {
        BringFloatingBarsForward();
        // Once the window area has taken the activation as it does.
        QTimer::singleShot(0, this, [] { TheApp().BringStartFrontForward(); });
    }
    if (e->type() == CDspEvent::EventType()) {
        HandleDspEvent(*static_cast<CDspEvent*>(e));
        return true;
    }
    if (uint32_t(e->type()) >= 0xC000) {
        if (HandleRegistered(static_cast<CRegisteredEvent*>(e)))
            return true;
    }
    return QMainWindow::event(e);
}

bool CMainFrame::HandleRegistered(CRegisteredEvent* e)
{
    const uint32_t msg = uint32_t(e->type());
    if (msg == RegisteredMessage::nMsgOptions) {
        OnOptions(e->lParam());
        e->SetResult(0);
        return true;
    }
    if (msg == RegisteredMessage::nMsgBrowserActivate) {
        e->SetResult(OnBrowserActivate(e->lParam()));
        return true;
    }
    if (msg == RegisteredMessage::nMsgLocator) {
        if (QToolBar* distance = m_toolBars.value(59434))
            PostRegisteredMessage(distance, RegisteredMessage::nMsgLocator, e->wParam(), e->lParam());
        e->SetResult(0);
        return true;
    }
    if (msg == RegisteredMessage::nMsgFullScreen) {
        OnFullScreen();
        e->SetResult(0);
        return true;
    }
    return false;
}

intptr_t CMainFrame::OnBrowserActivate(intptr_t lParam)
{
    if (lParam != 0) {
        m_layoutChannels.Save(this, m_pMacrosBar, m_pTagsBar, m_pDisplayBar);
        m_layoutBrowser.Restore(this, m_pMacrosBar, m_pTagsBar, m_pDisplayBar);
    } else {
        m_layoutBrowser.Save(this, m_pMacrosBar, m_pTagsBar, m_pDisplayBar);
        m_layoutChannels.Restore(this, m_pMacrosBar, m_pTagsBar, m_pDisplayBar);
    }
    return 1;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EndWork();
    SaveWindowPlacement();
    if (CurrentSettings().m_bBrowserToolbarStates && m_pMdiArea && TheApp().GetSuperFrame() &&
        GetActiveChild() == TheApp().GetSuperFrame())
        m_layoutChannels.Restore(this, m_pMacrosBar, m_pTagsBar, m_pDisplayBar);
    // A bar brought onto a smaller screen is kept where it was left, as
    // the windows are: the state below has where it is now.
    QList<QWidget*> bars{m_pDisplayBar, m_pMacrosBar, m_pTagsBar};
    for (QToolBar* bar : std::as_const(m_toolBars))
        bars.append(bar);
    FloatingBarPlace::Store(bars, CRegistry());
    CRegistry().WriteString(QStringLiteral("Control Bar State"), QString::fromLatin1(saveState().toBase64()));
    CBarLayout::SaveBarState(this, m_pDisplayBar, QStringLiteral("DisplayBar"));
    CBarLayout::SaveBarState(this, m_pMacrosBar, QStringLiteral("MacrosBar"));
    CBarLayout::SaveBarState(this, m_pTagsBar, QStringLiteral("TagsBar"));
    QApplication::restoreOverrideCursor();
    EndFiles();
    event->accept();
}

void CMainFrame::EndWork()
{
    fnAbortTX();
    const CPSK31Settings& s = CurrentSettings();
    // What the last exchanges with the radio program have to tell is shown
    // once they are done, and waited for: the window goes after it.
    m_bFinishingLink = true;
    if (s.m_bPTTFT817 || s.m_bPTTRVL)
        PttOff();
    // What is still asked of the radio program (this PTT-off) is answered
    // now or never: the thread waits for it, no events run meanwhile.
    if (m_radioLink)
        m_radioLink->Finish(kRemoteTimeoutMs);
    m_bFinishingLink = false;
    ShowHeldBoxes();
    m_bClosing = true;
    if (s.m_bAutosaveEnable)
        for (CFormRx* form : m_pFormRx)
            if (form) {
                // Characters still waiting for the mouse go into the last save
                // instead of vanishing with the window.
                form->FlushPending();
                form->AutosaveText();
            }
    // In the files, or kept for the last try below, before anything closes.
    CRxAutosave::WaitForSaves();
    for (int n = 0; n < 4; ++n)
        if (m_pFormRx[n] && fnIsRXChannelActive(n))
            m_pFormRx[n]->SaveChannelState();
    TheApp().SaveViewState();
    // The last chance for what a save could not write: a failure now is
    // told in a box, as it is lost.
    CDefinitionFileGuard::SetClosing(true);
    if (auto* tags = dynamic_cast<ITagsBar*>(m_pTagsBar))
        tags->StorePendingValues();
    else if (Tags().IsDefaultBehind())
        Tags().SaveDefault();
    if (Macros().IsDefaultBehind())
        Macros().SaveDefault();
    CDefinitionFileGuard::SetClosing(false);
    CurrentSettings().Save();
    for (QTimer* timer : std::as_const(m_timers))
        timer->stop();
    if (m_pCommandUpdate)
        m_pCommandUpdate->stop();
}

void CMainFrame::EndFiles()
{
    CSettingsFileCheck::CheckAtClose();
    // Ended by a signal, no one may be there to answer a box.
    CPendingWrites::AtClose(!m_bClosingOnSignal);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pToolbarsMenu)
        m_pToolbarsMenu->popup(event->globalPos());
}
