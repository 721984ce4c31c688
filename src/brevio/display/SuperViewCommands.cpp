// The Super Browser view's commands (the Browser menu, its buttons, the
// AFC bar while it is in front), its channel and context menus, the double
// click, and the hand-off of a signal to a channel window.
#include "brevio/display/SuperView.h"

#include "platform/KeyboardKeys.h"
#include "platform/Prompter.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SettingToolbars.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/core/MacroStore.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/AlarmsDlg.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/BrowserPopup.h"
#include "brevio/display/BrowserQuick.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/TextToSpeech.h"
#include "shared/buttons/OXBitmapButton.h"
#include "brevio/display/EditableListCtrl.h"
#include "shared/ui/MdiCaption.h"
#include "shared/ui/OwnListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <utility>

namespace {

// Empty until SetMenuRunner fills it; while it holds a function, RunMenu calls it instead of
// executing the menu, and ShowContextMenu then triggers the returned action itself.
CSuperView::MenuRunner g_menuRunner;

// Commands of the Browser menu and the buttons.
constexpr int kChannelsFirst = 33491;
// Eight commands with kChannelsFirst; OnCommand turns each into five times its position, so
// kChannelsFirst gives 5 channels, 33493 gives 15 and kChannelsLast gives 40.
constexpr int kChannelsLast = 33498;

} // namespace

// Replaces any runner set before; an empty function brings back the real popup through exec.
void CSuperView::SetMenuRunner(MenuRunner runner)
{
    g_menuRunner = std::move(runner);
}

// Returns the action chosen, or null when nothing was chosen or the menu has no entries.
QAction* CSuperView::RunMenu(QMenu* pMenu, const QPoint& globalPos)
{
    // An empty menu would take the keys unseen.
    if (pMenu->actions().isEmpty())
        return nullptr;
    if (g_menuRunner)
        return g_menuRunner(pMenu, globalPos);
    // exec blocks until the menu closes and both returns and triggers the chosen action.
    return pMenu->exec(globalPos);
}

// ---------------------------------------------------------------- commands

void CSuperView::OnAlarmsButton()
{
    // The title is brought up to date before the alarms state below changes.
    UpdateTitle();
    if (!Alarms().Enabled())
        TheApp().Speech().ShowError(this);
    // The stored flag follows the button's toggle state as it stands after the click, so the
    // button and the alarms agree.
    Alarms().SetEnabled(m_buttons.value(IDC_ALARMS)->IsToggledOn() ? 1 : 0);
    // Written each time so the next start finds the same alarms state.
    CRegistry().WriteBool(QStringLiteral("Alarms().Enabled()"), Alarms().Enabled());
}

void CSuperView::OnDefineAlarms()
{
    // Modal: the view waits here until the dialog is closed.
    CAlarmsDlg dialog(this);
    dialog.DoModal();
}

// True when the command belongs to the browser or its panel; false lets the caller pass it on, as
// eventFilter does to the main frame.
bool CSuperView::OnCommand(int nCommand)
{
    // Null when there is no main frame, so each use below is guarded.
    CMainFrame* frame = GetMainFrame();
    if (nCommand >= kChannelsFirst && nCommand <= kChannelsLast) {
        // For example 33493 sets 5 * (33493 - 33491 + 1) = 15 channels.
        SetChannelCount(5 * (nCommand - kChannelsFirst + 1));
        return true;
    }
    switch (nCommand) {
    // Each case joins a menu command to the button or control id that does the same.
    case 33499:
    case IDC_RESTART:
        RestartBrowser();
        return true;
    case 33500:
    case IDC_REFRESH:
        // Every box is emptied, then the picture is placed and copied at once instead of at the
        // next second's update.
        m_engine.ClearAllBoxes();
        if (frame)
            frame->RewindInput();
        UpdateChannels();
        BlitChannels();
        return true;
    case 33501:
    case IDC_OPTIONS:
        if (frame)
            frame->ShowOptionsPage(13);
        return true;
    case 33535:
    case 141:
    case IDC_DEFINE_ALARMS:
        OnDefineAlarms();
        return true;
    case 142:
    case 143:
        if (!Alarms().Enabled())
            TheApp().Speech().ShowError(this);
        // Unlike the button, the menu entries invert the current state and store it as the
        // default.
        Alarms().SetEnabled(Alarms().Enabled() ? 0 : 1);
        Alarms().SaveDefault();
        return true;
    case 33536: {
        COXBitmapButton* alarms = m_buttons.value(IDC_ALARMS);
        // The button is flipped first because OnAlarmsButton reads the new state from the button.
        alarms->SetToggleState(alarms->IsToggledOn() ? 0 : BBST_ON);
        OnAlarmsButton();
        return true;
    }
    case IDC_ALARMS:
        OnAlarmsButton();
        return true;
    case 33539:
    case 33540:
    case 33541:
        // The three commands give 1, 2 and 3; 33540 gives 33540 - 33539 + 1 = 2.
        CurrentSettings().m_nBrowserTextRepeats = nCommand - 33539 + 1;
        CurrentSettings().Save();
        return true;
    case 33467:
        // A limit of 0; UpdateCommand checks this entry only when the limit is exactly 0.
        SetAfc(0);
        return true;
    case 33468:
        // 3000 is the other fixed limit; UpdateCommand treats every other value as the custom one.
        SetAfc(3000);
        return true;
    case 33469:
        // The custom limit comes from m_nCustomAfc and is also shown on the AFC bar when the frame
        // has one.
        SetAfc(m_nCustomAfc);
        if (frame)
            if (auto* bar = dynamic_cast<CAfcBar*>(frame->GetToolBar(CAfcBar::kBarId)))
                bar->SetAfcLimit(m_nCustomAfc);
        return true;
    case 33470:
        // Claimed so it goes no further; UpdateCommand enables it only while a custom limit is in
        // force.
        return true;
    case IDC_FULL_SCREEN:
        if (frame)
            PostRegisteredMessage(frame, RegisteredMessage::nMsgFullScreen, 0, 1);
        return true;
    case 33502:
    case 33503:
    case 33504:
    case 33505:
        // 33502 to 33505 open channel windows 0 to 3, using m_nClicked as the signal to hand over.
        ActivateChannelWindow(nCommand - 33502);
        return true;
    case 33518:
        OnAdvancedSelection();
        return true;
    case 33530:
        // Never enabled in the program; the window is there for the day it is.
        if (!m_pPopup) {
            m_pPopup = new CBrowserPopup(this);
            m_pPopup->OnInitDialog();
        }
        m_pPopup->setVisible(!m_pPopup->isVisible());
        return true;
    // The transmit panel.
    case IDC_TX_PANEL:
        ShowTxPanel();
        return true;
    case IDC_START:
    case 32801:
        // With the panel hidden the transmit commands open it instead of keying a channel the user
        // cannot see.
        if (m_bTxPanel)
            StartTx();
        else
            OpenPanelToTransmit();
        return true;
    case IDC_START_AUTOSTOP:
    case 32799:
        if (m_bTxPanel)
            ToggleAutostop();
        else
            OpenPanelToTransmit();
        return true;
    case IDC_STOP:
    case 32819:
        // Stop works with the panel hidden too, so a running over can always be ended.
        StopTx();
        return true;
    case IDC_LOCK:
        ToggleTxLock();
        return true;
    case IDC_ERASE_TX:
    case 32797:
        m_pTxWindow->Clear();
        return true;
    case IDC_MARK_UNSENT:
    case 33351:
        m_pTxWindow->MarkAllUnsent();
        return true;
    case IDC_ERASE_RX:
        m_pRxWindow->clear();
        // The selected channel's stored text is cleared as well; otherwise SelectChannel would
        // replay it into the window.
        if (m_nSelected >= 0)
            m_engine.Channel(m_nSelected).ClearText();
        return true;
    case IDC_LOGBOOK:
        AddToLogbook();
        return true;
    case 33558:
        EditMacro();
        return true;
    default:
        return false;
    }
}

// Fills enabled and checked for a known command and returns true; for any other it returns false
// with enabled true and checked false.
bool CSuperView::UpdateCommand(int nCommand, bool& bEnabled, bool& bChecked)
{
    bEnabled = true;
    bChecked = false;
    const CMainFrame* frame = GetMainFrame();
    const int afc = m_nAfc;
    if (nCommand >= kChannelsFirst && nCommand <= kChannelsLast) {
        // Only the entry matching the current count is checked: 15 channels checks 33493.
        bChecked = m_engine.GetChannelCount() == 5 * (nCommand - kChannelsFirst + 1);
        return true;
    }
    switch (nCommand) {
    case 33499:
    case 33500:
    case 33501:
    case 33535:
    case 141:
    case 142:
    case 143:
    case 33518:
    case 33502:
    case 33503:
    case 33504:
    case 33505:
        return true;
    case 33536:
        bChecked = Alarms().Enabled() != 0;
        return true;
    case 33539:
    case 33540:
    case 33541:
        bChecked = CurrentSettings().m_nBrowserTextRepeats == nCommand - 33539 + 1;
        return true;
    case 33467:
        bChecked = afc == 0;
        return true;
    case 33468:
        bChecked = afc == 3000;
        return true;
    case 33469:
        bChecked = afc != 0 && afc != 3000;
        if (bChecked && frame)
            if (auto* bar = dynamic_cast<CAfcBar*>(frame->GetToolBar(CAfcBar::kBarId)))
                bar->SetAfcLimit(afc);
        return true;
    case 33470:
        bEnabled = afc != 0 && afc != 3000;
        return true;
    case 33530:
        bEnabled = false;
        return true;
    case 32801:
        return true;
    case 32799:
        // Checked only while the panel is shown, so a left-over autostop flag shows nothing with
        // the panel hidden.
        bChecked = m_bTxPanel && m_bAutoStop;
        return true;
    case 32819:
        // Offered only while the over under way is on the selected channel's DSP id.
        bEnabled = IsOwnTransmission();
        return true;
    case 33351:
        // Needs the panel and at least one character already sent.
        bEnabled = m_bTxPanel && m_pTxWindow->GetSentCount() > 0;
        return true;
    case 32797:
        bEnabled = !m_pTxWindow->toPlainText().isEmpty();
        return true;
    case 33558:
        // Edit needs exactly one selected macro and an editor installed in the components.
        bEnabled = m_pMacros->HasSingleSelection() && PskComponents().editMacro != nullptr;
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- keys

void CSuperView::OpenPanelToTransmit()
{
    // ShowTxPanel toggles, so this is only called with the panel hidden.
    ShowTxPanel();
    m_pTxWindow->setFocus(Qt::OtherFocusReason);
    // Short: the status panes leave it little room on a small screen.
    SetStatusText(QString::asprintf("Panel opened for channel [%02d]: F1 transmits", m_nSelected + 1));
}

void CSuperView::keyPressEvent(QKeyEvent* event)
{
    // Macro shortcuts come first so that Ctrl+digit never reaches the transmit window as text.
    if (OnKeyShortcut(*event))
        return;
    const QString text = event->text();
    // Only keys that type printable text, or Enter, count as typing; everything else goes to the
    // base class.
    const bool typing = !text.isEmpty() && platform::keyTypesItsText(*event) &&
                        (text[0].isPrint() || text[0] == QLatin1Char('\r'));
    if (!typing || !m_pTxWindow) {
        CResizableFormView::keyPressEvent(event);
        return;
    }
    // What is typed into the browser is an answer to the panel's channel.
    if (!m_bTxPanel)
        ShowTxPanel();
    m_pTxWindow->setFocus(Qt::OtherFocusReason);
    // The original event was meant for the view, so a copy carrying the same text, auto-repeat and
    // count is delivered to the transmit window.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                   ushort(event->count()));
    QApplication::sendEvent(m_pTxWindow, &copy);
}

bool CSuperView::focusNextPrevChild(bool bNext)
{
    // Round the panel's own panes and lists in the template's order, and
    // never out of the view into the toolbars.
    // With the panel hidden none of the view's controls takes keys: the view
    // keeps them, where typing opens the panel, rather than the frame,
    // where typing would do nothing.
    if (!m_bTxPanel) {
        // The view takes the focus itself, and returning true keeps Qt from moving it to another
        // widget.
        setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return FocusInOrder({m_pTxWindow, m_pMacros, m_pTags, m_pRxWindow}, bNext);
}

// ---------------------------------------------------------------- mouse and menus

int CSuperView::ChannelAt(const QPoint& point)
{
    // Boxes are held in picture coordinates; each is moved by the area's origin, the margin and
    // the scale width into view coordinates.
    const QPoint origin = AreaOrigin();
    for (int i = 0; i < m_engine.GetChannelCount(); ++i) {
        CSuperChannel& c = m_engine.Channel(i);
        // Each channel's frequency is refreshed from the environment as the loop passes, even for
        // channels without a box.
        c.SetCurrentFrequency(CBrowserEnvironment::Instance().GetRxFrequency(c.GetDspChannel()));
        if (!c.HasBox())
            continue;
        const RECT b = c.GetBox();
        // With origin (0, 40) and a box of left 10, top 5, right 110, bottom 45, the rectangle is
        // (140, 45) sized 100 by 40.
        const QRect r(origin.x() + kLeftMargin + kScaleWidth + b.left, origin.y() + b.top, b.right - b.left,
                      b.bottom - b.top);
        if (r.contains(point))
            return i;
    }
    return -1;
}

void CSuperView::ShowContextMenu(const QPoint& globalPos)
{
    // Cleared so that a menu opened over empty space leaves no channel marked as clicked.
    m_nClicked = -1;
    const int hit = ChannelAt(mapFromGlobal(globalPos));
    if (hit >= 0) {
        m_nClicked = hit;
        QMenu menu(this);
        // Entries carry command ids in their data; the chosen one goes through OnCommand after the
        // menu closes.
        menu.addAction(QStringLiteral("Advanced..."))->setData(33518);
        menu.addSeparator();
        for (int n = 0; n < 4; ++n) {
            QAction* a = menu.addAction(QStringLiteral("Channel %1").arg(n + 1));
            a->setData(33502 + n);
            a->setStatusTip(QStringLiteral("Activate channel %1").arg(n + 1));
        }
        if (QAction* chosen = RunMenu(&menu, globalPos))
            OnCommand(chosen->data().toInt());
        return;
    }
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    for (QAction* a : frame->menuBar()->actions()) {
        // The frame's Browser menu is found by its title with the mnemonic ampersand removed and
        // case ignored; no such menu shows nothing.
        if (!a->menu() || a->text().remove(QLatin1Char('&')).toLower() != QLatin1String("browser"))
            continue;
        QAction* chosen = RunMenu(a->menu(), globalPos);
        // A menu run by hand (tests) reports its choice without triggering it.
        if (chosen && g_menuRunner)
            chosen->trigger();
        return;
    }
}

void CSuperView::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(event->globalPos());
}

void CSuperView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a box opens the advanced selection for that channel; anywhere else it
    // opens the options page.
    const int hit = ChannelAt(event->position().toPoint());
    if (hit >= 0) {
        m_nClicked = hit;
        OnAdvancedSelection();
    } else if (CMainFrame* frame = GetMainFrame()) {
        frame->ShowOptionsPage(13);
    }
}

void CSuperView::ActivateChannelWindow(int n)
{
    // Tuned and filled before it comes to the front, so that it never shows
    // the frequency it had before.
    if (CMainFrame* frame = GetMainFrame())
        if (CFormRx* form = frame->GetChannelWindow(n))
            SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), m_nClicked);
    QMdiSubWindow* window = TheApp().GetChannelFrame(n);
    if (window && window->isVisible()) {
        if (window->isMinimized())
            TheApp().ActivateView(n, 9);
        else if (QMdiArea* area = window->mdiArea()) {
            CMainFrame* main = GetMainFrame();
            // Activation runs inside SwitchThrough, given the frame's caption when there is a main
            // frame.
            CMdiCaption::SwitchThrough(main ? main->GetCaption() : nullptr, window,
                                       [&] { area->setActiveSubWindow(window); });
        }
    } else if (window) {
        // A channel window that exists but is hidden is shown by toggling its view.
        TheApp().ToggleView(window);
    }
}

void CSuperView::OnAdvancedSelection()
{
    // The wait cursor covers only the dialog's construction and is removed before the dialog runs
    // modally.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CBrowserQuick dialog(this);
    QApplication::restoreOverrideCursor();
    if (dialog.DoModal() != platform::IDOK)
        return;
    const int c = dialog.GetChosenChannel();
    // The dialog counts channels from one; anything outside 1 to 4 ends here, and the rest of the
    // code uses c - 1.
    if (c < 1 || c > 4)
        return;
    CMainFrame* frame = GetMainFrame();
    CFormRx* form = frame ? frame->GetChannelWindow(c - 1) : nullptr;
    if (dialog.m_bErase && form) {
        // Both receive and transmit text are erased before the window is activated and tuned.
        SendRegisteredMessage(form, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroEraseRx, 0);
        SendRegisteredMessage(form, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroEraseTx, 0);
    }
    ActivateChannelWindow(c - 1);
    if (dialog.m_bMacro && !dialog.m_strMacro.isEmpty()) {
        if (CMacro* macro = Macros().FindByTitle(dialog.m_strMacro)) {
            // The prompt flag is cleared on the stored macro itself, and the dialog's his-info
            // choice stored on it, so both hold for later sends.
            macro->SetFlags(macro->GetFlags() & ~CMacro::kAlwaysPrompt);
            macro->SetLeaveHisInfoEmpty(dialog.m_bHisInfo);
            if (form)
                SendRegisteredMessage(form, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroSend,
                                      reinterpret_cast<intptr_t>(macro));
        }
    }
}
