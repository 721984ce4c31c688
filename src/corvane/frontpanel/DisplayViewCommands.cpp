// The panel's commands and their states, the tuning range, and what reaches
// the view: registered messages, keys, the wheel and the context menu.
#include "corvane/frontpanel/DisplayView.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/MemoryChannel.h"
#include "corvane/core/QuickSave.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/frontpanel/DisplayFrame.h"
#include "corvane/frontpanel/FineTuningDialog.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/TuningDial.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/ui/BaseDialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>
#include <functional>
#include <utility>

namespace {
// Asked afresh: keyed at its microphone, the radio tells no one else.
// Unanswered, the last reading counts.
bool transmittingNow(CCatLink& link)
{
    // The status byte filled in here is never looked at; the answer comes from
    // IsKnownTransmitting, which is asked only after the read.
    uint8_t status = 0;
    link.ReadTxStatus(status);
    return link.IsKnownTransmitting();
}

QString favouriteRefusedText(const QString& strTitle)
{
    return QStringLiteral("The FT-817 is transmitting: the favourite \"%1\" was not applied, and nothing was sent to "
                          "the radio.\n\nChoose it again once the radio is back in receive.")
        .arg(strTitle);
}

std::function<void(intptr_t)>& favouriteApplier()
{
    // A function-local static, so every view shares one applier, created on first use; it stays
    // empty until SetFavouriteApplier, and the favourite handler checks it before calling.
    static std::function<void(intptr_t)> applier;
    return applier;
}

// The index into each table is the quick-save slot: 33023 sits at index 9 of kSaveIds, so
// QuickSaveCommand reports Save (1) for slot 9. Both tables hold ten ids, which matches the loop
// bound of 10.
const int kSaveIds[10] = {33009, 33010, 33011, 33012, 33013, 33014, 33015, 33016, 33017, 33023};
const int kLoadIds[10] = {32997, 33002, 32996, 33003, 33004, 33005, 33006, 33007, 33008, 33024};
constexpr int kEraseQuickSave = 33019;

CDisplayView::BandSetSource& bandSetSource()
{
    // Shared by every view like the applier; while it is empty, SetTuningRangeToBand returns at
    // once.
    static CDisplayView::BandSetSource source;
    return source;
}

// Gives 0 for every key other than these eight, and eventFilter reads 0 as "not a panel key" and
// lets the event pass on.
int virtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return CRadioPanel::VK_LEFT;
    case Qt::Key_Right: return CRadioPanel::VK_RIGHT;
    case Qt::Key_Up: return CRadioPanel::VK_UP;
    case Qt::Key_Down: return CRadioPanel::VK_DOWN;
    case Qt::Key_Home: return CRadioPanel::VK_HOME;
    case Qt::Key_End: return CRadioPanel::VK_END;
    case Qt::Key_PageUp: return CRadioPanel::VK_PRIOR;
    case Qt::Key_PageDown: return CRadioPanel::VK_NEXT;
    default: return 0;
    }
}
} // namespace

void CDisplayView::SetFavouriteApplier(std::function<void(intptr_t)> applier)
{
    favouriteApplier() = std::move(applier);
}

// At each index the save id is tested before the load id. When nothing matches, nAction and nSlot
// are left as the caller passed them.
bool CDisplayView::QuickSaveCommand(int nId, int& nAction, int& nSlot)
{
    for (int i = 0; i < 10; ++i) {
        if (kSaveIds[i] == nId) {
            nAction = 1;
            nSlot = i;
            return true;
        }
        if (kLoadIds[i] == nId) {
            nAction = 2;
            nSlot = i;
            return true;
        }
    }
    return false;
}

void CDisplayView::SetBandSetSource(BandSetSource source)
{
    bandSetSource() = std::move(source);
}

// ---------------------------------------------------------------- commands

void CDisplayView::OnCommand(int nId)
{
    // The result is dropped, so a command the panel does not own goes nowhere, unlike RunCommand.
    HandleCommand(nId);
}

void CDisplayView::RunCommand(int nId)
{
    // The panel's buttons and context menu also offer the main window's
    // commands (navigator groups, the Bands window).
    if (!HandleCommand(nId))
        if (CMainFrame* frame = GetMainFrame())
            frame->OnCommand(unsigned(nId));
}

// Tried in a fixed order: quick-save ids, then the fixed ids, then form controls. Returning false
// tells RunCommand to forward the id to the main window.
bool CDisplayView::HandleCommand(int nId)
{
    int action = 0, slot = 0;
    if (QuickSaveCommand(nId, action, slot)) {
        // Without an application the command still counts as handled, and nothing happens.
        if (CRadioApp* app = GetRadioApp()) {
            if (action == 1)
                app->GetQuickSave(slot).Store();
            else
                app->GetQuickSave(slot).Recall();
        }
        return true;
    }
    switch (nId) {
    case PanelId::NextMemory: case PanelId::PreviousMemory: case PanelId::StepUp: case PanelId::StepDown:
    case PanelId::StepListUp: case PanelId::StepListDown:
        return true;  // they act through their posted message
    case PanelId::BandUp: m_pDial->ScrollUp(); return true;
    case PanelId::BandDown: m_pDial->ScrollDown(); return true;
    case PanelId::Bands: return false;  // the "Bands" window belongs to the organisers
    case kEraseQuickSave:
        if (CRadioApp* app = GetRadioApp())
            for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i)
                app->GetQuickSave(i).Save(0, 0);
        return true;
    case 32858:
        CPanelFrameServices::Get().enterFrequency(-1, -1);
        return true;
    case 32812:
        m_history.Undo(*this);
        return true;
    case 32813:
        m_history.Redo(*this);
        return true;
    case 32922: ToggleFineTuning(); return true;
    case CDisplayFrame::kCommandHistory:
        // Walks up the parents to the first CDisplayFrame. If the view sits in none, false lets
        // RunCommand pass the id on.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<CDisplayFrame*>(w)) {
                frame->OnSMeterHistory();
                return true;
            }
        return false;
    case 32894: case 32895: case 32896: case 32897:
        return true;  // tone-mode marks only: no action
    default: break;
    }
    // An id not matched above is the panel's only when the form has a control with that id or the
    // id lies in 33064-33068; all others return false.
    const CFormControl* control = CPanelForm::Find(nId);
    const bool panelCommand = control || (nId >= 33064 && nId <= 33068);
    if (!panelCommand)
        return false;
    m_panel->OnCommand(nId);
    // After MtoA, MtoB or any step-size command, the button looks are applied at once instead of
    // waiting for the next render.
    if (nId == PanelId::MtoA || nId == PanelId::MtoB || (nId >= PanelId::Step1MHz && nId <= PanelId::Step10Hz))
        ApplyLooks();
    return true;
}

// Follows HandleCommand's order. Load entries are enabled only when their slot is set. Save
// entries return without any change to their state.
void CDisplayView::OnUpdateCommand(CCmdUI& cmdUI) const
{
    const int id = int(cmdUI.m_nID);
    int action = 0, slot = 0;
    if (QuickSaveCommand(id, action, slot)) {
        if (action == 2)
            cmdUI.Enable(GetRadioApp() && GetRadioApp()->GetQuickSave(slot).IsSet());
        return;
    }
    switch (id) {
    case kEraseQuickSave: {
        // Enabled when at least one slot is set; with no application it stays disabled.
        bool any = false;
        if (CRadioApp* app = GetRadioApp())
            for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i)
                any = any || app->GetQuickSave(i).IsSet();
        cmdUI.Enable(any);
        return;
    }
    case 32812: cmdUI.Enable(m_history.CanUndo()); return;
    case 32813: cmdUI.Enable(m_history.CanRedo()); return;
    // Check marks come from IsCommandChecked. 33064 and 33065 are not listed, so their state is
    // never set here.
    case 32922: case 32894: case 32895: case 32896: case 32897: case 33066: case 33067: case 33068:
        cmdUI.SetCheck(IsCommandChecked(id) ? 1 : 0);
        return;
    case CDisplayFrame::kCommandHistory:
        // With no CDisplayFrame among the parents, the check mark is left as it was.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<CDisplayFrame*>(w)) {
                cmdUI.SetCheck(frame->IsChartShowing() ? 1 : 0);
                return;
            }
        return;
    default: return;
    }
}

bool CDisplayView::IsCommandChecked(int nId) const
{
    switch (nId) {
    // The QPointer becomes null once the dialog is destroyed, so this is false both then and while
    // the dialog is hidden.
    case 32922: return m_pFineTuning && m_pFineTuning->isVisible();
    // The tone-mode values do not follow the id order: 32895 checks mode 3, 32896 mode 1 and 32897
    // mode 2.
    case 32894: return m_panel->Model().GetToneMode() == 0;
    case 32895: return m_panel->Model().GetToneMode() == 3;
    case 32896: return m_panel->Model().GetToneMode() == 1;
    case 32897: return m_panel->Model().GetToneMode() == 2;
    case 33066: return GetSettings().m_bWhiteStickAuto;
    case 33067: return GetSettings().m_bWhiteStickFull;
    case 33068: return GetSettings().m_bWhiteStickOOB;
    default: return false;
    }
}

void CDisplayView::ToggleFineTuning()
{
    // The first toggle creates the dialog with the current frequency and panel size. Because the
    // QPointer follows deletion, a destroyed dialog is created afresh on the next toggle.
    if (!m_pFineTuning) {
        m_pFineTuning = new CFineTuningDialog(this, m_buttonFont, GetFrequency(), m_nSize);
        m_pFineTuning->show();
        return;
    }
    if (m_pFineTuning->isVisible()) {
        m_pFineTuning->hide();
    } else {
        // The frequency is loaded again before reshowing, because the radio may have been retuned
        // while the dialog was hidden.
        m_pFineTuning->SetFrequency(GetFrequency());
        m_pFineTuning->showNormal();
        m_pFineTuning->raise();
    }
}

void CDisplayView::SetTuningRange(int nRange)
{
    // Called with a built-in plan 0-3. The plain value is stored, and RestoreTuningRange reads it
    // back the same way.
    m_nTuningRange = nRange;
    CBandPlan plan;
    plan.BuildStandard(nRange);
    m_pDial->SetBandPlan(plan);
    m_pDial->SetTitle(plan.GetTitle());
    m_pDial->Rebuild();
    GetRegistry().WriteInt(QStringLiteral("Tuning Range"), nRange);
    emit tuningRangeChanged();
}

void CDisplayView::SetTuningRangeToBand(int nSet)
{
    CBandPlan plan;
    // With no source installed, or if the source refuses the set, the dial, the registry,
    // m_nTuningRange and the signal are all left untouched.
    if (!bandSetSource() || !bandSetSource()(nSet, plan))
        return;
    m_pDial->SetBandPlan(plan);
    m_pDial->SetTitle(plan.GetTitle());
    m_pDial->Rebuild();
    // Setting the top bit makes the stored int negative, which marks a band set. For nSet 2 the
    // value stored is 0x80000002. It reads back as negative, and masking with 0x7FFFFFFF gives 2
    // again, while GetTuningRange reports 6.
    GetRegistry().WriteInt(QStringLiteral("Tuning Range"), int(uint32_t(nSet) | 0x80000000u));
    m_nTuningRange = nSet + 4;
    emit tuningRangeChanged();
}

void CDisplayView::RefreshMarkers()
{
    m_pDial->Rebuild();
}

void CDisplayView::RestoreTuningRange()
{
    // Defaults to plan 1 when nothing is stored. A positive value above 3 matches neither branch,
    // so the dial keeps its plan.
    const int value = GetRegistry().GetInt(QStringLiteral("Tuning Range"), 1);
    if (value >= 0 && value <= 3)
        SetTuningRange(value);
    else if (value < 0)
        SetTuningRangeToBand(value & 0x7FFFFFFF);
}

// ---------------------------------------------------------------- messages, keys, mouse

bool CDisplayView::event(QEvent* event)
{
    const uint32_t type = uint32_t(event->type());
    // Each registered message is matched by its registered type and consumed here. Any other event
    // falls through to CView::event.
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgFreqDigit)) {
        m_panel->OnFreqDigit(int(intptr_t(m->wParam())), int(m->lParam()));
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgFreqButton)) {
        m_panel->OnFreqButton(int(m->lParam()));
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgKeystroke)) {
        const int key = int(m->wParam());
        // The top bit of wParam marks a release and the low 31 bits carry the key. Shift is always
        // passed as false and the focus as inside the panel.
        m_panel->OnKeystroke(key & 0x7FFFFFFF, key & 0x80000000, false, true);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgDrawBands)) {
        // Bit 1 disables Band Up and bit 2 disables Band Down. Each button swaps between two
        // bitmap resources to match.
        const intptr_t flags = m->lParam();
        if (auto* up = Button(PanelId::BandUp)) {
            up->Enable(!(flags & 1));
            up->LoadBitmapResource(flags & 1 ? 171 : 165, false, 0xFFFFFF);
        }
        if (auto* down = Button(PanelId::BandDown)) {
            down->Enable(!(flags & 2));
            down->LoadBitmapResource(flags & 2 ? 168 : 166, false, 0xFFFFFF);
        }
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgFavourite)) {
        // The entry belongs to the favourites collection: not deleted here.
        // A favourite the radio cannot receive (stored before such were
        // refused) changes nothing.
        const auto* entry = reinterpret_cast<const CMemoryChannel*>(m->lParam());
        // All checks run before anything reaches the radio, and each one answers 0. The undo entry
        // is pushed only after all three pass, so a refused favourite leaves the history as it
        // was.
        if (entry && !m_pLink->CheckFrequency(entry->GetRxFrequency())) {
            m->SetResult(0);
            return true;
        }
        // Retuned while it transmits, the radio would carry its signal to
        // the favourite's frequency, out of the band it may be: refused as a
        // scan is.
        if (entry && transmittingNow(*m_pLink)) {
            CMainFrame::ShowNotice(favouriteRefusedText(entry->GetTitle()));
            m->SetResult(0);
            return true;
        }
        // If the panel does not leave memory mode, the favourite is dropped.
        if (!m_panel->LeaveMemoryIfConfigured()) {
            m->SetResult(0);
            return true;
        }
        // The current frequency and mode are recorded first, so Undo returns to them after the
        // favourite is applied.
        PushUndo(GetFrequency(), GetMode());
        // The raw lParam goes to the applier, which the organisers installed.
        if (favouriteApplier())
            favouriteApplier()(m->lParam());
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgData)) {
        // The record is handed on as a pointer; the view does not delete it.
        m_panel->OnRadioData(reinterpret_cast<CRadioStatus*>(m->lParam()));
        return true;
    }
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgRedrawNew)) {
        OnRedrawNew();
        // Decoded the same way as RestoreTuningRange, but the default here is the current range,
        // so with nothing stored the dial is rebuilt with the same plan.
        const int range = GetRegistry().GetInt(QStringLiteral("Tuning Range"), m_nTuningRange);
        if (range >= 0 && range <= 3)
            SetTuningRange(range);
        else if (range < 0)
            SetTuningRangeToBand(range & 0x7FFFFFFF);
        return true;
    }
    (void)type;
    return CView::event(event);
}

bool CDisplayView::eventFilter(QObject* watched, QEvent* event)
{
    // Navigation keys are consumed wherever the focus is. inPanel tells the panel whether the
    // focus is the form itself or one of its direct children.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = virtualKey(key->key());
        if (vk) {
            QWidget* focus = QApplication::focusWidget();
            const bool inPanel = focus && (focus == m_form || focus->parentWidget() == m_form);
            // Auto-repeat sends release and press pairs. Skipping the repeated releases means a
            // held key reaches the panel as repeated presses and one real release.
            if (!(event->type() == QEvent::KeyRelease && key->isAutoRepeat()))
                m_panel->OnKeystroke(vk, event->type() == QEvent::KeyRelease,
                                     key->modifiers() & Qt::ShiftModifier, inPanel);
            return true;
        }
    }
    // A wheel turn over the scroll area's viewport tunes instead of scrolling.
    if (watched == m_pScroll->viewport() && event->type() == QEvent::Wheel) {
        OnMouseWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return CView::eventFilter(watched, event);
}

void CDisplayView::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::EnabledChange && !isEnabled()))
        m_panel->StopKeyRepeat();
    CView::changeEvent(event);
}

void CDisplayView::hideEvent(QHideEvent* event)
{
    // Hidden, the view would never see the held key's release, so stepping stops here.
    m_panel->StopKeyRepeat();
    CView::hideEvent(event);
}

void CDisplayView::OnMouseWheel(QWheelEvent* event)
{
    // Finds the digit under the pointer from the global position. Shift or Control chooses
    // step-list stepping, and only the vertical delta is used.
    const int hit = m_pDisplay->HitTestDigit(event->globalPosition().toPoint());
    const bool stepList = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    m_panel->OnMouseWheel(event->angleDelta().y(), stepList, hit);
    event->accept();
}

void CDisplayView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // An entry with a null text is a separator. Ids are sent through RunCommand, so any the panel
    // does not handle reach the main window.
    const struct {
        const char* text;
        int id;
    } items[] = {{"&Bands", 32939}, {"&Favourites", 32938}, {"&Memory", 32940}, {nullptr, 0},
                 {"&Enter Frequency", 32858}, {"Fine &Tuning", 32922}};
    for (const auto& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        const int id = item.id;
        // The id is captured by value. The menu is local and exec blocks until it closes, so the
        // connections end with it.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    menu.exec(event->globalPos());
}
