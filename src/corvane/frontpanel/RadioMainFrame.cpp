/*
 * Builds the parts of the main window that link other programs' remote commands, the radio's
 * transmit state and the desktop. Tool windows, modal commands, command updates and the
 * selection-bar factory go into function-local static registries through static calls, so they can
 * be filled before any frame exists. The constructor gives a CRemoteCommand the CAT link and hooks
 * back into the frame, routes the application's remote message to it, takes over the panel's
 * radioRead hook and starts the remote tick and screen-saver timers. The destructor undoes this,
 * putting back the panel defaults. InstallMainFrame registers the frame, chains the stress-test
 * command once and sets the band-plan source.
 */
#include "corvane/frontpanel/RadioMainFrame.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FullScreenDialog.h"
#include "corvane/frontpanel/IOLogView.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioMainFrameCommon.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/TransmitDialog.h"
#include "corvane/frontpanel/TransverterDisplay.h"
#include "platform/DisplayGone.h"
#include "platform/LocalMessaging.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/artwork/ToolbarIcons.h"
#include "shared/mixer/SoundMixer.h"
#include "shared/ui/AmateurBands.h"
#include "shared/ui/KeyboardFallback.h"

#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTimerEvent>
#include <utility>

using mainframe::Link;
using mainframe::registered;
using mainframe::selectionBarFactory;

namespace {
// When empty, the screen-saver timer falls back to running xdg-screensaver.
std::function<void()> g_screenSaverReset;

// The front panel as the remote commands see it.
class ViewPanel final : public CRemotePanel {
public:
    // Set afresh by the panel hook on each request; the hook hands this adapter out only when a
    // display view exists.
    CDisplayView* view = nullptr;
    uint32_t GetFrequency() const override { return view->GetFrequency(); }
    void SetFrequency(uint32_t nHz) override { view->SetFrequency(nHz); }
    void PollRadio(bool bExtra) override { view->PollRadio(bExtra); }
    bool IsAttenuatorOn() const override { return view->IsAttenuatorOn(); }
    bool IsIpoOn() const override { return view->IsIpoOn(); }
    bool IsNarrowOn() const override { return view->IsNarrowOn(); }
    bool IsNoiseBlankerOn() const override { return view->IsNoiseBlankerOn(); }
    uint8_t GetMode() const override { return view->GetMode(); }
    int GetSMeter() const override { return view->GetSMeter(); }
    int GetAgc() const override { return view->GetAgc(); }
    bool IsShowingTxMeter() const override { return view->IsShowingTxMeter(); }
    int GetTxMeter() const override { return view->GetTxMeter(); }
    int GetAlcMeter() const override { return view->GetAlcMeter(); }
    // The radio counts as answering unless the panel's last poll failed.
    bool IsRadioAnswering() const override { return !view->Panel().LastPollFailed(); }
};
ViewPanel g_viewPanel;
} // namespace

namespace mainframe {

// Function-local statics exist whenever a Register call comes, whatever order static
// initialisation takes.
Registered& registered()
{
    static Registered r;
    return r;
}

std::function<CSelectionBar*(CRadioMainFrame*)>& selectionBarFactory()
{
    static std::function<CSelectionBar*(CRadioMainFrame*)> create;
    return create;
}

CCatLink& Link()
{
    // Used when there is no application object.
    static CCatLink unopened;  // no application (a frame on its own): nothing is sent
    CRadioApp* app = GetRadioApp();
    return app ? app->GetCatLink() : unopened;
}

} // namespace mainframe

void CRadioMainFrame::RegisterToolWindow(unsigned nId, ToolWindow window)
{
    // Registering an id again replaces the earlier entry; an entry with an empty create removes
    // it.
    if (window.create)
        registered().windows[nId] = std::move(window);
    else
        registered().windows.erase(nId);
}

void CRadioMainFrame::RegisterModalCommand(unsigned nId, std::function<void(CRadioMainFrame*)> run)
{
    if (run)
        registered().modal[nId] = std::move(run);
    else
        registered().modal.erase(nId);
}

void CRadioMainFrame::RegisterCommandUpdate(unsigned nId, std::function<void(CCmdUI&)> update)
{
    if (update)
        registered().updates[nId] = std::move(update);
    else
        registered().updates.erase(nId);
}

void CRadioMainFrame::SetSelectionBarFactory(std::function<CSelectionBar*(CRadioMainFrame*)> create)
{
    selectionBarFactory() = std::move(create);
}

void CRadioMainFrame::SetScreenSaverResetter(std::function<void()> reset)
{
    g_screenSaverReset = std::move(reset);
}

CRadioMainFrame::CRadioMainFrame()
{
    // The frame, its child windows and its dialogs all show the program's icon.
    QApplication::setWindowIcon(artwork::applicationIcon());
    setWindowIcon(artwork::applicationIcon());
    m_strAddFaveFolder = GetRegistry().GetString(QStringLiteral("CMainFrame::m_strAddFaveFolder"));
    CRemoteCommand::Hooks hooks;
    // The display view is looked up on every call, so remote commands reach whichever panel is
    // current, or get nullptr when none is open.
    hooks.panel = []() -> CRemotePanel* {
        g_viewPanel.view = GetDisplayView();
        return g_viewPanel.view ? &g_viewPanel : nullptr;
    };
    hooks.closing = [this] { return IsClosing(); };
    hooks.activate = [this] { ActivateWindow(); };
    hooks.notice = [this](const QString& strText) { TransmitterNotice(strText); };
    hooks.ownOver = [] { return CTransmitDialog::IsAnyTransmitting(); };
    hooks.withdraw = [](const QString& strText) { CMainFrame::WithdrawNotice(strText); };
    // Not from within the poll that found it.
    hooks.askRelease = [this] { QTimer::singleShot(0, this, &CRadioMainFrame::AskFoundTransmitting); };
    hooks.askWithdrawn = [this](bool bReleasedHere) { FoundTransmittingWithdrawn(bReleasedHere); };
    m_remote = std::make_unique<CRemoteCommand>(Link(), std::move(hooks));
    if (CRadioApp* app = GetRadioApp()) {
        // Only the remote-command message is handled, with the sending client's id from the
        // endpoint; every other message gets 0.
        app->SetMessageHandler([this](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
            if (message != CRemoteCommand::WM_REMOTE_COMMAND)
                return 0;
            const platform::LocalEndpoint* endpoint = GetRadioApp() ? GetRadioApp()->GetEndpoint() : nullptr;
            return m_remote->Handle(wParam, lParam, endpoint ? endpoint->currentClient() : 0);
        });
        m_remote->AttachTo(app->GetEndpoint());
    }
    // With the Transmit window open the reading goes to it, and otherwise to the window-less path
    // on the link; the remote commands are told in both cases. The destructor replaces this hook,
    // which captures this.
    CPanelFrameServices::Get().radioRead = [this](bool bTransmitting, bool bAnsweringAgain) {
        if (m_pTransmitDialog)
            m_pTransmitDialog->RadioRead(bTransmitting);
        else
            CTransmitDialog::RadioReadWithoutWindow(Link(), bTransmitting);
        m_remote->RadioRead(bTransmitting, bAnsweringAgain);
    };
    m_remoteTick.start(CRemoteCommand::kTickMs, this);
    m_screenSaverTimer.start(kScreenSaverTimerMs, this);
    new CKeyboardFallback(this, [this](const QWidget* pLeaving) { return KeyboardHome(pLeaving); });
    // A mixer that answers enables the volume window; it is closed again at once.
    m_bMixerFound = CSoundMixer::Open() != nullptr;
}

CRadioMainFrame::~CRadioMainFrame()
{
    if (CRadioApp* app = GetRadioApp()) {
        app->SetMessageHandler(nullptr);
    }
    // Detached here so the endpoint stops delivering to m_remote before the frame goes.
    m_remote->AttachTo(nullptr);
    CPanelFrameServices::InstallDefaults();
    delete m_pFullScreen;
    // QPointer entries for windows already deleted read as null, and deleting null does nothing.
    for (const QPointer<QWidget>& w : std::as_const(m_toolWindows))
        delete w.data();
}

uint32_t CRadioMainFrame::OnRemoteCommand(uint32_t wParam, int32_t lParam)
{
    // Unlike the application's handler, this path passes no client id.
    return m_remote->Handle(wParam, lParam);
}

void CRadioMainFrame::TransmitterNotice(const QString& strText)
{
    CRadioApp::Log(strText);
    // Three outcomes: on a signal only stderr and the log, while closing a blocking box, and
    // otherwise a notice in the window.
    if (IsEndingBySignal()) {
        // No window is left to say it in.
        qWarning("%s", qPrintable(strText));
        return;
    }
    if (IsClosing()) {
        // The window is about to go, and nothing will unkey the radio after it.
        platform::messageBox(this, strText, QStringLiteral("FT-817 Corvane"),
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    ShowNotice(strText);
}

void CRadioMainFrame::ReleaseRemoteControl()
{
    // PTT is always released; the wait that follows is optional.
    m_remote->ReleasePtt();
    // The program whose transmitter was released learns what became of the
    // radio from the answer to its PTT-off: it is given the time to ask
    // before this program goes.
    // Without a display no event loop runs to let it ask.
    if (m_bAwaitingReleased || !m_remote->AwaitsReleasedClient() || platform::displayGone())
        return;
    m_bAwaitingReleased = true;
    // Timers and other non-input events keep running while the nested loop checks every 20 ms
    // whether the released client is still awaited.
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (!m_remote->AwaitsReleasedClient())
            loop.quit();
    });
    check.start(20);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_bAwaitingReleased = false;
}

void CRadioMainFrame::LetGoWithoutWindows()
{
    if (m_pTransmitDialog)
        m_pTransmitDialog->EndWithoutWindow();
}

void CRadioMainFrame::AskFoundTransmitting()
{
    // Read back in receive before the box could show: nothing to ask.
    if (!m_remote->IsAskingRelease())
        return;
    // The stored text identifies the open box so that FoundTransmittingWithdrawn can find and
    // amend it; an empty string means no box is up.
    m_strFoundAsked = CRemoteCommand::FoundTransmittingQuestion(Link().WasKeyedHere());
    // The box is not modal, so the frame may be gone when the answer arrives; the guarded pointer
    // makes the callback do nothing then.
    const QPointer<CRadioMainFrame> self(this);
    // Not waited for: the polls go on while it is up, and what they read
    // may amend it.
    platform::showMessageBox(this, m_strFoundAsked, QStringLiteral("FT-817 Corvane"),
                             platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON1,
                             [self](int answer) {
                                 if (!self)
                                     return;
                                 self->m_strFoundAsked.clear();
                                 // A Yes given while the frame is closing counts as No.
                                 self->m_remote->FoundTransmitterAnswered(answer == platform::IDYES &&
                                                                          !self->IsClosing());
                             });
}

void CRadioMainFrame::FoundTransmittingWithdrawn(bool bReleasedHere)
{
    if (m_strFoundAsked.isEmpty())
        return;
    const QString text = CRemoteCommand::FoundInReceiveText(bReleasedHere);
    CRadioApp::Log(text);
    // The old text finds the box, and the new text is stored so a later withdrawal finds the
    // amended box.
    platform::amendMessageBoxButtons(this, std::exchange(m_strFoundAsked, text), text,
                                     platform::MB_OK | platform::MB_ICONINFORMATION);
}

QWidget* CRadioMainFrame::KeyboardHome(const QWidget* pLeaving) const
{
    // The child window in front, the front panel when no other is.
    QMdiArea* area = GetMdiClient();
    if (!area)
        return nullptr;
    // Candidates in order: the active child, the display frame, then every child in stacking
    // order. Repeats are only tested again. For example, if pLeaving is the display view, the
    // display frame is skipped and a later child is chosen.
    QList<QMdiSubWindow*> candidates{area->activeSubWindow(), GetDisplayFrame()};
    candidates << area->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* child : std::as_const(candidates)) {
        if (!child || !child->isVisible() || child->isMinimized())
            continue;
        // For the display frame the view itself takes the keyboard, not the frame's widget.
        QWidget* home = child == GetDisplayFrame() && GetDisplayView() ? GetDisplayView() : child->widget();
        // A home that is the leaving widget, or lies inside it, is passed over.
        if (home && home->isVisible() && !(pLeaving && (home == pLeaving || pLeaving->isAncestorOf(home))))
            return home;
    }
    return nullptr;
}

void CRadioMainFrame::ActivateWindow()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// ------------------------------------------------------------------ messages and timers

bool CRadioMainFrame::OnScreenSaverTimer()
{
    // Does nothing and returns false when the option is off, when no widget of the program has
    // focus, or when the frame is minimised.
    if (!GetSettings().m_bDisableScreenSaver || !QApplication::focusWidget() || isMinimized())
        return false;
    // Resetting the desktop's idle count keeps the screen saver from starting.
    if (g_screenSaverReset)
        g_screenSaverReset();
    else if (!QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty())
        QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("reset")});
    return true;
}

void CRadioMainFrame::timerEvent(QTimerEvent* event)
{
    // The frame's own two timers are told apart by id; any other timer goes to the base class.
    if (event->timerId() == m_screenSaverTimer.timerId()) {
        OnScreenSaverTimer();
        return;
    }
    if (event->timerId() == m_remoteTick.timerId()) {
        // Also what an exchange that has just ended left owed.
        Link().ServeUrgent();
        m_remote->Tick();
        return;
    }
    CMainFrame::timerEvent(event);
}

bool CRadioMainFrame::event(QEvent* event)
{
    // Each registered message is consumed and answered with 0, whether or not its action could
    // run.
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgFullScreen)) {
        OnExitFullScreen();
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgReloadMemory)) {
        // Reload runs only when the command is available.
        if (IsAvailable(ID_MEMORY_RELOAD))
            OnCommand(ID_MEMORY_RELOAD);
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgOrganise)) {
        if (CRadioApp* app = GetRadioApp())
            app->OnCommand(CRadioApp::ID_FAVOURITES_MANAGER);
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgRedrawNew)) {
        if (CTransverterDisplay* display = GetTransverterDisplay())
            SendRegisteredMessage(display, RegisteredMessage::nMsgRedrawNew);
        if (m_pFullScreen)
            SendRegisteredMessage(m_pFullScreen, RegisteredMessage::nMsgRedrawNew);
        m->SetResult(0);
        return true;
    }
    return CMainFrame::event(event);
}

void InstallMainFrame()
{
    CRadioApp::Services& services = CRadioApp::GetServices();
    // The frame factory and I/O log are set on every call, and only the command chaining is
    // guarded.
    services.createMainFrame = [] { return new CRadioMainFrame; };
    InstallIoLogTemplate();
    static bool chained = false;
    if (chained)
        return;
    chained = true;
    // The stress test is an application command; other parts keep theirs.
    auto previous = services.command;
    services.command = [previous](unsigned nId) {
        // Only the stress test is taken here; every other id goes to the handler installed before.
        if (nId == CRadioApp::ID_STRESS_TEST) {
            RunStressTest(GetMainFrame());
            return true;
        }
        return previous ? previous(nId) : false;
    };
    // The amateur-band test follows the band-plan options.
    CAmateurBands::SetPlanSource([] {
        const CSettings& s = GetSettings();
        CAmateurBands::Plan plan;
        plan.m_eBand80M = s.m_eBand80M;
        plan.m_eBand40M = s.m_eBand40M;
        plan.m_eBand6M = s.m_eBand6M;
        plan.m_eBand2M = s.m_eBand2M;
        plan.m_eBand70CM = s.m_eBand70CM;
        return plan;
    });
}
