#include "shared/ui/BaseDialog.h"

#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/artwork/ToolbarIcons.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/FirstFocusText.h"
#include "shared/ui/ListKeys.h"
#include "shared/ui/ScrollToFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QToolButton>

using namespace DialogGeometry;

void SetDlgCtrlID(QWidget* pWnd, unsigned nId)
{
    if (pWnd)
        pWnd->setProperty("controlId", nId);
}

unsigned GetDlgCtrlID(const QWidget* pWnd) { return pWnd ? pWnd->property("controlId").toUInt() : 0; }

namespace {

QMap<unsigned, QList<ToolbarButton>>& ToolbarResources()
{
    static QMap<unsigned, QList<ToolbarButton>> resources;
    return resources;
}

std::function<void()>& HelpHandler()
{
    static std::function<void()> handler;
    return handler;
}

constexpr const char* kCommandId = "commandId";

// The dialog a widget is part of: the nearest dialog of this kind above it.
const CBaseDialog* OwningDialog(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (const auto* dialog = qobject_cast<const CBaseDialog*>(w))
            return dialog;
    return nullptr;
}

} // namespace

void RegisterToolbarResource(unsigned nResourceId, const QList<ToolbarButton>& buttons)
{
    ToolbarResources().insert(nResourceId, buttons);
}

// ---------------------------------------------------------------------------

CBaseDialogToolBar::CBaseDialogToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
}

QString CBaseDialogToolBar::TipFromPrompt(const QString& strPrompt)
{
    const qsizetype nl = strPrompt.indexOf(QLatin1Char('\n'));
    return nl < 0 ? QString() : strPrompt.mid(nl + 1);
}

bool CBaseDialogToolBar::LoadToolBar(unsigned nResourceId)
{
    const auto it = ToolbarResources().constFind(nResourceId);
    if (it == ToolbarResources().constEnd())
        return false;
    clear();
    for (const ToolbarButton& button : *it) {
        if (button.nId == 0) {
            addSeparator();
            continue;
        }
        const QIcon icon = button.strPicture.isEmpty() ? QIcon(QPixmap::fromImage(button.image))
                                                        : artwork::toolbarIcon(button.strPicture);
        QAction* action = addAction(icon, TipFromPrompt(button.strPrompt));
        action->setProperty(kCommandId, button.nId);
        action->setToolTip(TipFromPrompt(button.strPrompt));
        const unsigned id = button.nId;
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        // Without a mouse the buttons are reached with Tab like the
        // dialog's own, and pressed with Space or Return.
        if (QWidget* button = widgetForAction(action)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->installEventFilter(this);
        }
    }
    return true;
}

bool CBaseDialogToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
                           (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier);
        auto* button = qobject_cast<QToolButton*>(watched);
        if (enter && button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

QAction* CBaseDialogToolBar::ActionFor(unsigned nId) const
{
    for (QAction* action : actions())
        if (action->property(kCommandId).toUInt() == nId && nId != 0)
            return action;
    return nullptr;
}

void CBaseDialogToolBar::OnUpdateCmdUI(CBaseDialog* pTarget)
{
    if (!pTarget)
        return;
    for (QAction* action : actions()) {
        const unsigned id = action->property(kCommandId).toUInt();
        if (id == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        pTarget->OnUpdateCommand(ui);
        if (ui.m_bEnableSet)
            action->setEnabled(ui.m_bEnabled);
        if (ui.m_bCheckSet) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    }
}

// ---------------------------------------------------------------------------

CBaseDialog::CBaseDialog(unsigned nIDTemplate, QWidget* pParent)
    : QDialog(pParent), m_nIDTemplate(nIDTemplate), m_pPlacement(new CWindowPlacement(this))
{
    setProperty("dialogId", nIDTemplate);
    CFirstFocusText::Install(this);
    // A stored rectangle reached only once the real frame was known.
    connect(m_pPlacement, &CWindowPlacement::frameCorrected, this, [this] { SaveGeometry(); });
}

CBaseDialog::~CBaseDialog()
{
    // A modeless dialog destroyed while open still leaves its geometry.
    if (isVisible())
        SaveGeometry();
}

void CBaseDialog::SetHelpHandler(std::function<void()> handler) { HelpHandler() = std::move(handler); }

int CBaseDialog::DoModal() { return exec() == Accepted ? platform::IDOK : platform::IDCANCEL; }

void CBaseDialog::SetAnchors(const AnchorRow* pRows, int nCount)
{
    m_anchors.clear();
    for (int i = 0; i < nCount; ++i) {
        AnchorEntry e;
        e.nId = pRows[i].nId;
        e.nSizeX = pRows[i].nSizeX;
        e.nSizeY = pRows[i].nSizeY;
        e.nMoveX = pRows[i].nMoveX;
        e.nMoveY = pRows[i].nMoveY;
        m_anchors << e;
    }
}

bool CBaseDialog::IsCommandOn(unsigned nId)
{
    CCmdUI ui;
    ui.m_nID = nId;
    OnUpdateCommand(ui);
    if (ui.m_bEnableSet)
        return ui.m_bEnabled;
    const QAction* action = m_toolbar ? m_toolbar->ActionFor(nId) : nullptr;
    return !action || action->isEnabled();
}

void CBaseDialog::SetListKeys(QAbstractItemView* pList, unsigned nNewId, unsigned nDeleteId)
{
    const auto command = [this](unsigned nId) {
        CListKeys::Command c;
        if (nId != 0) {
            c.enabled = [this, nId] { return IsCommandOn(nId); };
            c.run = [this, nId] { OnCommand(nId); };
        }
        return c;
    };
    new CListKeys(pList, command(nNewId), command(nDeleteId));
}

void CBaseDialog::SetListKeys(QAbstractItemView* pList, QAbstractButton* pNew, QAbstractButton* pDelete)
{
    const auto command = [](QAbstractButton* pButton) {
        CListKeys::Command c;
        if (pButton) {
            const QPointer<QAbstractButton> button(pButton);
            // A bitmap button may look and act disabled while Qt still
            // counts it as enabled.
            c.enabled = [button] {
                if (!button || !button->isEnabled() || !button->isVisible())
                    return false;
                const auto* bitmap = qobject_cast<const COXBitmapButton*>(button.data());
                return !bitmap || bitmap->IsEnabled();
            };
            c.run = [button] {
                if (button)
                    button->click();
            };
        }
        return c;
    };
    new CListKeys(pList, command(pNew), command(pDelete));
}

void CBaseDialog::SetNoSizeGrip()
{
    m_bNoSizeGrip = true;
    setSizeGripEnabled(false);
}

QWidget* CBaseDialog::GetDlgItem(unsigned nId) const
{
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == nId)
            return child;
    return nullptr;
}

// Where a dialog opens. As it first shows, one of:
//  1. the rectangle it was last closed at, when it remembers its geometry
//     and one is stored: exactly there, frame included, brought inside the
//     screen's available area (a resizable dialog takes the stored size, a
//     fixed one keeps its own);
//  2. otherwise centred on its owner window (on the screen when the owner
//     is hidden or there is none), at the size its layout gives it, unless
//     the dialog placed itself before showing.
// Shown again, it comes back where it was: Qt keeps the place and size of a
// hidden window. The placing itself (CWindowPlacement) knows the window
// manager's frame before the first showing, so the window is placed once and
// never moves after it shows.

void CBaseDialog::showEvent(QShowEvent* event)
{
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    } else {
        FollowLayoutMinimum();
    }
    QDialog::showEvent(event);
}

bool CBaseDialog::OnInitDialog()
{
    if (!qApp->windowIcon().isNull())
        setWindowIcon(qApp->windowIcon());
    if (m_bResizable)
        setSizeGripEnabled(!m_bNoSizeGrip);
    m_heartbeat.start(250, this);
    MeasureFrame();
    RecordControlRects(true);
    if (!m_bResizable)
        setFixedSize(size());
    m_pPlacement->KnowFrame();
    m_bScrolls = ScrollToFit(this, AtLeastAFrame(m_pPlacement->FrameMargins()));
    if (m_bRestoreAtOpen && m_bPersistGeometry)
        SaveRestoreGeometry(1);
    else if (!testAttribute(Qt::WA_Moved))
        CentreOnOwner();
    return true;
}

RECT CBaseDialog::ClientRect() const
{
    const QRect r = geometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CBaseDialog::MeasureFrame()
{
    // The anchors are worked out on the client area: the window manager's
    // frame is not there yet while a dialog is laid out, and it changes
    // nothing that the controls get.
    if (m_initialWindow.bottom - m_initialWindow.top == 0) {
        m_initialWindow = ClientRect();
        m_nMinHeight = m_initialWindow.bottom - m_initialWindow.top;
        m_nMinWidth = m_initialWindow.right - m_initialWindow.left;
    }
    if (m_initialClient.isEmpty())
        m_initialClient = ClientSize();
    m_nFrameWidth = m_nFrameHeight = 0;
    m_nCaption = m_nMinHeight - m_initialClient.height() - 2 * m_nFrameHeight - m_nToolbarOffset;
    m_bMeasured = true;
    // The dialog cannot be made smaller than it was first laid out.
    if (m_bResizable)
        setMinimumSize(m_initialClient);
}

void CBaseDialog::RecordControlRects(bool bTakeWindowRect)
{
    if (bTakeWindowRect)
        m_recordWindow = ClientRect();
    for (AnchorEntry& e : m_anchors) {
        const QWidget* control = GetDlgItem(unsigned(e.nId));
        if (!control)
            continue;
        const QRect g = control->geometry();
        e.left = g.left();
        e.top = g.top();
        e.right = g.left() + g.width();
        e.bottom = g.top() + g.height();
    }
}

void CBaseDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Controls that scroll keep their places: the window shows a part of them.
    if (m_bMeasured && !m_bScrolls)
        RepositionControls();
    else if (m_bScrolls)
        SaveRestoreGeometry(0);
}

int CBaseDialog::ToolbarTop() const
{
    // A dialog with a menu bar of its own has its toolbar right under it.
    const QMenuBar* menu = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return menu && !menu->isHidden() ? menu->height() : 0;
}

void CBaseDialog::RepositionControls()
{
    if (auto* menu = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        menu->setGeometry(0, 0, width(), menu->height());
    if (m_toolbar)
        m_toolbar->setGeometry(0, ToolbarTop(), width(), m_toolbar->sizeHint().height());
    const QSize client = ClientSize();
    const QPoint delta = Deltas(client.width(), client.height(), m_recordWindow.right - m_recordWindow.left,
                                m_recordWindow.bottom - m_recordWindow.top, m_nFrameWidth, m_nFrameHeight, m_nCaption);
    for (const AnchorEntry& e : std::as_const(m_anchors)) {
        QWidget* control = GetDlgItem(unsigned(e.nId));
        if (!control)
            continue;
        const Placement p = Place(e, delta, m_nFrameWidth, m_nFrameHeight, m_nCaption);
        if (p.bResize)
            control->resize(p.size);
        if (p.bMove)
            control->move(p.pos);
    }
    update();
    SaveRestoreGeometry(0);
}

void CBaseDialog::CentreOnOwner() { m_pPlacement->CentreOnOwner(m_bResizable); }

void CBaseDialog::SaveRestoreGeometry(int nMode)
{
    if (!m_bPersistGeometry)
        return;
    const QString name = GeometryValueName();
    CRegistry registry;
    if (nMode == 0) {
        if (!m_bGeometryLoaded)
            return;
        registry.WriteIntArray(name, SavedValues(m_pPlacement->WindowRect(), isMaximized(), isMinimized()));
        return;
    }
    QList<uint32_t> values;
    registry.GetIntArray(name, values);
    m_pPlacement->KnowFrame();
    const RestoreResult result = Restored(values, m_pPlacement->WindowRect(), m_bResizable);
    if (result.action == Restore::Centre)
        CentreOnOwner();
    else if (result.action == Restore::Place)
        m_pPlacement->PlaceWindow(FitOnScreens(result.rect, CWindowPlacement::AvailableAreas(), m_bResizable),
                                  m_bResizable, true);
    m_bGeometryLoaded = true;
}

void CBaseDialog::FollowLayoutMinimum()
{
    const QLayout* l = layout();
    if (!l || !m_bMeasured)
        return;
    const QSize least = QSize(m_nMinWidth, m_nMinHeight).expandedTo(l->totalMinimumSize());
    if (least == QSize(m_nMinWidth, m_nMinHeight))
        return;
    m_nMinWidth = least.width();
    m_nMinHeight = least.height();
    if (m_bResizable)
        setMinimumSize(least);
    else
        setFixedSize(size().expandedTo(least));
}

bool CBaseDialog::ConfirmCancel()
{
    return platform::messageBox(this, QStringLiteral("You have outstanding changes - really cancel ?"),
                                QStringLiteral("Cancel"), int(platform::MB_YESNO) | int(platform::MB_ICONQUESTION)) ==
           platform::IDYES;
}

bool CBaseDialog::CreateToolbar(unsigned nResourceId, bool bBottomBorder, bool)
{
    auto* toolbar = new CBaseDialogToolBar(this);
    if (!toolbar->LoadToolBar(nResourceId)) {
        delete toolbar;
        return false;
    }
    if (bBottomBorder)
        toolbar->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid palette(mid); }"));
    connect(toolbar, &CBaseDialogToolBar::command, this, [this](unsigned id) { OnCommand(id); });
    toolbar->setGeometry(0, ToolbarTop(), width(), toolbar->sizeHint().height());
    toolbar->show();
    m_toolbar = toolbar;
    m_nToolbarOffset = toolbar->sizeHint().height() + 4;
    return true;
}

void CBaseDialog::ShiftControl(unsigned nId, bool bWhole)
{
    QWidget* control = GetDlgItem(nId);
    if (!control)
        return;
    QRect g = control->geometry();
    if (bWhole)
        g.translate(0, m_nToolbarOffset);
    else
        g.setTop(g.top() + m_nToolbarOffset);
    control->setGeometry(g);
}

void CBaseDialog::LoadToolbar(unsigned nResourceId, const QList<unsigned>& shiftDown, const QList<unsigned>& topDown,
                              bool bBottomBorder)
{
    if (!CreateToolbar(nResourceId, bBottomBorder, false))
        return;
    for (unsigned id : shiftDown)
        ShiftControl(id, true);
    for (unsigned id : topDown)
        ShiftControl(id, false);
    SendIdleUpdate();
    MeasureFrame();
}

void CBaseDialog::LoadToolbar(unsigned nResourceId, unsigned nTopDownId, bool bBottomBorder)
{
    LoadToolbar(nResourceId, {}, {nTopDownId}, bBottomBorder);
}

bool CBaseDialog::LoadToolbarAndGrow(unsigned nResourceId, bool bBottomBorder)
{
    if (!CreateToolbar(nResourceId, bBottomBorder, true))
        return false;
    // The growth itself must not run the anchors with the old allowance.
    const bool measured = m_bMeasured;
    m_bMeasured = false;
    const int minHeight = minimumHeight();
    resize(width(), height() + m_nToolbarOffset);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_toolbar && !child->isWindow())
            child->move(child->pos() + QPoint(0, m_nToolbarOffset));
    setMinimumHeight(minHeight);
    m_bMeasured = measured;
    SendIdleUpdate();
    m_heartbeat.start(250, this);
    MeasureFrame();
    return true;
}

void CBaseDialog::SendIdleUpdate()
{
    // Only this dialog's own bars: a dialog it opened is its child too, and
    // its bar's commands (often the same numbers, New, Copy, Delete) follow
    // that dialog's list, not this one's.
    const QList<CBaseDialogToolBar*> bars = findChildren<CBaseDialogToolBar*>();
    for (CBaseDialogToolBar* bar : bars)
        if (OwningDialog(bar) == this)
            bar->OnUpdateCmdUI(this);
}

void CBaseDialog::UpdateMenuCmdUI()
{
    const QMenuBar* menu = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!menu)
        return;
    const QList<QAction*> actions = menu->findChildren<QAction*>();
    for (QAction* action : actions) {
        const unsigned id = action->property(kCommandId).toUInt();
        if (id == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        OnUpdateCommand(ui);
        if (ui.m_bEnableSet)
            action->setEnabled(ui.m_bEnabled);
        if (ui.m_bCheckSet) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    }
}

void CBaseDialog::Heartbeat()
{
    SendIdleUpdate();
    UpdateMenuCmdUI();
    if (m_nPeriodicMessage)
        PostRegisteredMessage(this, m_nPeriodicMessage);
}

void CBaseDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // A drag saves once, a quarter of a second after the last move.
    m_moveSave.start(250, this);
}

void CBaseDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_heartbeat.timerId()) {
        Heartbeat();
        return;
    }
    if (event->timerId() == m_moveSave.timerId()) {
        m_moveSave.stop();
        SaveGeometry();
        return;
    }
    QDialog::timerEvent(event);
}

void CBaseDialog::done(int r)
{
    SaveGeometry();
    m_heartbeat.stop();
    m_moveSave.stop();
    QDialog::done(r);
}

void CBaseDialog::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

void CBaseDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (HelpHandler())
            HelpHandler()();
        event->accept();
        return;
    }
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier);
    if (enter && m_bEnterRunsOnOK) {
        event->accept();
        OnOK();
        return;
    }
    if (enter && PressDefaultButton()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CBaseDialog::PressDefaultButton()
{
    // A default button of its own is pressed by the dialog as usual. A list
    // or tree that uses Return for its items takes the key before it gets
    // here; one that passes it on leaves it to OK, as a dialog's list does.
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    for (const QPushButton* button : buttons)
        if (button->isDefault() && button->isVisible())
            return false;
    // Without one, OK (control 1) is the default button, as in every dialog
    // of both programs; its bitmap buttons take no default state of their own.
    auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(1));
    if (!ok || !ok->isVisible())
        return false;
    if (auto* bitmap = qobject_cast<COXBitmapButton*>(ok)) {
        if (!bitmap->IsEnabled())
            return true;
    } else if (!ok->isEnabled()) {
        return true;
    }
    ok->click();
    return true;
}

bool CBaseDialog::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !m_heartbeat.isActive() && m_bInitialised)
        m_heartbeat.start(250, this);
    const bool handled = QDialog::event(event);
    // The layout has just taken a new font or new texts.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        FollowLayoutMinimum();
    return handled;
}
