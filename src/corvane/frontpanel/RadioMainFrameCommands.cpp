/*
 * Maps command ids to what the front panel does and to the enabled and checked states its menu
 * items and buttons show. UpdateFrameCommands runs on the frame's timer and when a menu opens. For
 * each id it fills a CCmdUI, first through the application and then through OnUpdateCommand, and
 * copies the result onto the QAction. OnCommand carries out a triggered id in a fixed order: the
 * built-in cases first, then the tool windows and modal commands in registered(), and last the
 * base frame. Both methods consult registered() after their own switch, so registered entries
 * extend the frame's command set.
 */
#include "corvane/frontpanel/RadioMainFrame.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/DisplaySize.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FullScreenDialog.h"
#include "corvane/frontpanel/RadioMainFrameCommon.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/frontpanel/SelectionBar.h"
#include "corvane/frontpanel/TransmitDialog.h"
#include "corvane/frontpanel/TuningDial.h"
#include "platform/DataFolder.h"
#include "platform/Sleeper.h"
#include "shared/SupportMail.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QToolBar>
#include <memory>

using mainframe::Link;
using mainframe::registered;

namespace {
// Shows the wait cursor for the object's lifetime. The destructor restores the cursor on every
// exit from the scope, early returns included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

void CRadioMainFrame::OnUpdateCommand(CCmdUI& ui)
{
    CDisplayView* view = GetDisplayView();
    // A tool window counts as shown only if it was ever created and is visible now. An id that was
    // never opened gives false.
    auto visible = [this](unsigned id) {
        QWidget* w = m_toolWindows.value(id);
        return w && w->isVisible();
    };
    switch (ui.m_nID) {
    case ID_VIEW_QUICK_SAVE: ui.SetCheck(m_pQuickSaveBar && m_pQuickSaveBar->isVisible()); break;
    case ID_VIEW_SELECTION:
        ui.SetCheck(m_pSelectionBar && m_pSelectionBar->GetBarWindow()->isVisible());
        break;
    case ID_VIEW_LOGBOOK_TOOLBAR: ui.SetCheck(m_pLogbookBar && m_pLogbookBar->isVisible()); break;
    case ID_SIZE_SMALL:
    case ID_SIZE_MEDIUM:
    case ID_SIZE_LARGE: {
        CRadioApp* app = GetRadioApp();
        // Relies on the three size ids being consecutive: ID_SIZE_MEDIUM is checked when GetSize
        // returns 1, and ID_SIZE_LARGE when it returns 2.
        ui.SetCheck(app && app->GetDisplaySize().GetSize() == int(ui.m_nID - ID_SIZE_SMALL));
        break;
    }
    case ID_FULL_SCREEN: ui.Enable(true); ui.SetCheck(IsFullScreen()); break;
    case ID_FAVOURITES_MARKERS: ui.SetCheck(GetSettings().m_bFaveMarkers != 0); break;
    // Saving to memory needs an open link and a panel that is not already in memory mode.
    case ID_MEMORY_SAVE: ui.Enable(Link().IsOpen() && view && !view->IsMemoryMode()); break;
    // Also while a scan is being started, and from then until the panel
    // reads the radio: the operator may want it stopped meanwhile.
    case ID_SCAN_STOP: {
        const CScanStop& stop = CScanStop::Get();
        ui.Enable(view && (view->IsScanning() || stop.IsStarting() || stop.IsStartUnread()));
        break;
    }
    case ID_FST: ui.Enable(view != nullptr); ui.SetCheck(view && view->IsFstOn()); break;
    case ID_LOCK: ui.Enable(view != nullptr); ui.SetCheck(view && view->IsLocked()); break;
    // The volume command is enabled only when a mixer was found. It is checked while its window is
    // shown.
    case ID_VOLUME: ui.Enable(m_bMixerFound); ui.SetCheck(visible(ID_VOLUME)); break;
    case ID_TRANSVERTER: ui.SetCheck(visible(ID_TRANSVERTER)); break;
    case ID_SCAN_BAND: case ID_SCAN_MEMORY: case ID_CW_SETTINGS: case ID_CW_SPEED: case ID_DX_CLUSTER:
    case ID_LOGBOOK_ADD:
        ui.SetCheck(visible(ui.m_nID));
        break;
    case ID_RADIO_DISPLAY:
    case ID_IOLOG_DISPLAY: {
        // A child frame that does not exist disables its command. The command is checked only
        // while that frame is the active MDI subwindow.
        CMDIChildWnd* child = ui.m_nID == ID_RADIO_DISPLAY ? GetDisplayFrame() : GetIoLogFrame();
        ui.Enable(child != nullptr);
        ui.SetCheck(child && GetMdiClient()->activeSubWindow() == child);
        break;
    }
    default:
        break;
    }
    // Runs after the switch, so for an id handled in both places the registered handler sets the
    // final state.
    if (auto it = registered().updates.find(ui.m_nID); it != registered().updates.end())
        it->second(ui);
}

void CRadioMainFrame::UpdateFrameCommands()
{
    UpdateCommandStates();
    CRadioApp* app = GetRadioApp();
    // The application sets states first and the frame second, so for the same id the frame's
    // Enable or SetCheck wins.
    auto apply = [this, app](unsigned id, QAction* action) {
        CCmdUI ui;
        ui.m_nID = id;
        // The front panel's commands get their states through the application.
        if (app)
            app->OnUpdateCommand(ui);
        OnUpdateCommand(ui);
        // The action is changed only where the ui records that a state was set. An id no handler
        // touches keeps its action as it is.
        if (ui.m_bEnableSet)
            action->setEnabled(ui.m_bEnabled);
        if (ui.m_bCheckSet) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    };
    for (auto it = m_toolbarButtons.constBegin(); it != m_toolbarButtons.constEnd(); ++it)
        apply(it.key(), it.value());
    for (auto it = m_viewActions.constBegin(); it != m_viewActions.constEnd(); ++it)
        apply(it.key(), it.value());
    for (auto it = m_logbookButtons.constBegin(); it != m_logbookButtons.constEnd(); ++it)
        apply(it.key(), it.value());
    // Ids whose menu actions are not in the three maps above. An id with no menu action, such as
    // one IsAvailable rejected, is skipped.
    static const unsigned menuOnly[] = {ID_SIZE_SMALL, ID_SIZE_MEDIUM, ID_SIZE_LARGE, ID_FAVOURITES_MARKERS,
                                        ID_RADIO_DISPLAY, ID_IOLOG_DISPLAY, ID_VIEW_QUICK_SAVE, ID_ENTER_FREQUENCY,
                                        ID_SCAN_STOP, ID_FST, ID_LOCK, ID_TRANSVERTER, ID_FULL_SCREEN, ID_CW_SPEED,
                                        ID_VIEW_LOGBOOK_TOOLBAR, ID_SPEECH_AUTO, ID_SPEECH_FULL, ID_SPEECH_OUT_OF_BAND};
    for (unsigned id : menuOnly)
        if (QAction* a = GetCommandAction(id))
            apply(id, a);
    // Actions for registered commands are refreshed as well, so their handlers reach the menu.
    for (const auto& entry : registered().updates)
        if (QAction* a = GetCommandAction(entry.first))
            apply(entry.first, a);
}

bool CRadioMainFrame::OnCommand(unsigned nId)
{
    CDisplayView* view = GetDisplayView();
    switch (nId) {
    case ID_VIEW_QUICK_SAVE:
        // The navigator shows the slots beside the toolbar.
        if (m_pSelectionBar && m_pQuickSaveBar && !m_pQuickSaveBar->isVisible())
            m_pSelectionBar->SelectQuickSaveGroup();
        // The navigator group is selected only when the bar is about to appear, not when it is
        // being hidden.
        ToggleQuickSaveBar();
        return true;
    case ID_VIEW_SELECTION:
        if (m_pSelectionBar)
            m_pSelectionBar->GetBarWindow()->setVisible(!m_pSelectionBar->GetBarWindow()->isVisible());
        return true;
    case ID_FAVOURITES_DISPLAY:
    case ID_BANDS_DISPLAY:
    case ID_MEMORY_DISPLAY:
        if (m_pSelectionBar) {
            m_pSelectionBar->GetBarWindow()->show();
            if (nId == ID_FAVOURITES_DISPLAY)
                m_pSelectionBar->SelectFavouritesGroup();
            else if (nId == ID_BANDS_DISPLAY)
                m_pSelectionBar->SelectBandsGroup();
            else
                m_pSelectionBar->SelectMemoryGroup();
        }
        return true;
    case ID_VIEW_LOGBOOK_TOOLBAR:
        if (m_pLogbookBar)
            m_pLogbookBar->setVisible(!m_pLogbookBar->isVisible());
        return true;
    case ID_SIZE_SMALL:
    case ID_SIZE_MEDIUM:
    case ID_SIZE_LARGE:
        // The offset from ID_SIZE_SMALL gives the size index, e.g. ID_SIZE_LARGE gives 2.
        SetButtonSize(int(nId - ID_SIZE_SMALL));
        return true;
    case ID_FULL_SCREEN:
        if (IsFullScreen()) {
            // The dialog is hidden before the frame's placement is restored by OnExitFullScreen.
            m_pFullScreen->hide();
            OnExitFullScreen();
        } else {
            FullScreenOn();
        }
        return true;
    case ID_FAVOURITES_MARKERS:
        // The setting flips between 0 and 1 and is saved at once. The dial is rebuilt so its
        // markers follow the new value.
        GetSettings().m_bFaveMarkers = GetSettings().m_bFaveMarkers ? 0 : 1;
        GetSettings().Save();
        if (view && view->GetTuningDial())
            view->GetTuningDial()->Rebuild();
        return true;
    case ID_SCAN_STOP: {
        WaitCursor wait;
        // Carried out until the radio takes it, whatever window is open.
        CScanStop::Get().Stop();
        return true;
    }
    case ID_DESKTOP_ICON:
        AddDesktopIcon(platform::desktopFolder());
        return true;
    case ID_ENTER_FREQUENCY:
        EnterFrequency(-1);
        return true;
    case ID_FST:
        if (view) {
            WaitCursor wait;
            CSettingWrites::WriteOne(&Link(), QStringLiteral("FST"), [&] { Link().SetFst(!view->IsFstOn()); });
            // The next poll then shows the change.
            platform::sleepMs(250);
        }
        return true;
    case ID_LOCK:
        if (view) {
            WaitCursor wait;
            // Uses the same 250 ms pause as FST, so the next poll reports the new lock state.
            Link().SetLock(!view->IsLocked());
            platform::sleepMs(250);
        }
        return true;
    case ID_PSK31:
        StartDigitalModeProgram();
        return true;
    case ID_TRANSMIT: {
        // The inner scope ends the wait cursor before the modal loop starts. The dialog is given
        // the transmit state only when the panel's last poll succeeded.
        std::unique_ptr<CTransmitDialog> dialog;
        {
            WaitCursor wait;
            dialog = std::make_unique<CTransmitDialog>(this, Link(), view ? view->GetMode() : uint8_t(0xFF));
            if (view && !view->Panel().LastPollFailed())
                dialog->RadioRead(view->GetStatusRecord().m_bTransmitting != 0);
        }
        m_pTransmitDialog = dialog.get();
        dialog->DoModal();
        return true;
    }
    case ID_SPEECH_READER:
    case ID_SPEECH_TTS:
        if (CRadioApp* app = GetRadioApp())
            app->OpenDocumentOrUrl(nId == ID_SPEECH_READER ? support::SpeechReaderAddress()
                                                           : support::SpeechEngineAddress());
        return true;
    case ID_RADIO_DISPLAY:
        ActivateChild(GetDisplayFrame());
        return true;
    case ID_IOLOG_DISPLAY:
        ActivateChild(GetIoLogFrame());
        return true;
    case ID_TRANSVERTER:
        ToggleToolWindow(nId);
        return true;
    case ID_VOLUME:
        // Only with a mixer; the window itself is the options part's.
        if (!m_bMixerFound)
            return true;
        // With a mixer present, the id falls through to the registered tool windows below.
        break;
    default:
        break;
    }
    // Registered tool windows are toggled, and registered modal commands run with this frame.
    // Anything else goes to the base frame, whose result is returned.
    if (registered().windows.count(nId)) {
        ToggleToolWindow(nId);
        return true;
    }
    if (auto it = registered().modal.find(nId); it != registered().modal.end()) {
        it->second(this);
        return true;
    }
    return CMainFrame::OnCommand(nId);
}
