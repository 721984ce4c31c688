#include "shared/ui/MdiKeysKept.h"

#include <QApplication>
#include <QEvent>
#include <QLatin1String>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {
const char* const kHolderName = "keysKept";

// Kept by the child window itself, so that it goes with the window.
class KeysHolder : public QObject {
public:
    explicit KeysHolder(QObject* pParent) : QObject(pParent) { setObjectName(QLatin1String(kHolderName)); }
    QPointer<QWidget> m_pWidget;
    // From a change of state until it is over: the window hides and shows
    // itself, and sends more changes, while the keyboard wanders.
    bool m_bChanging = false;
    // The place was taken in this change.
    bool m_bTaken = false;
};

KeysHolder* HolderOf(QMdiSubWindow* pFrame, bool bMake)
{
    KeysHolder* holder = nullptr;
    for (QObject* child : pFrame->children())
        if (child->objectName() == QLatin1String(kHolderName) && (holder = dynamic_cast<KeysHolder*>(child)))
            break;
    if (!holder && bMake)
        holder = new KeysHolder(pFrame);
    return holder;
}
} // namespace

CMdiKeysKept::CMdiKeysKept(QMdiArea* pArea) : CMdiWindowWatcher(pArea, pArea)
{
    connect(qApp, &QApplication::focusChanged, this, [](QWidget* pOld, QWidget*) { HandedOn(pOld); });
}

void CMdiKeysKept::HandedOn(QWidget* pOld)
{
    // Handed on as a control goes out of sight, not given by the program.
    if (!pOld || pOld->isVisible())
        return;
    QMdiSubWindow* frame = nullptr;
    for (QWidget* w = pOld->parentWidget(); w && !frame; w = w->isWindow() ? nullptr : w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    KeysHolder* holder = frame ? HolderOf(frame, false) : nullptr;
    // A window shown over another and restored in one go (View > Channel 1
    // with channel 2 in front) changes twice: the first change finds the
    // keyboard in the other window, the window takes it into a control of
    // its own as it becomes the active one, and the second change hands it
    // on from there.
    if (!holder || !holder->m_bChanging || holder->m_bTaken)
        return;
    holder->m_pWidget = pOld;
    holder->m_bTaken = true;
}

bool CMdiKeysKept::ChildWindowEvent(QMdiSubWindow* pFrame, QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return false;
    // Seen before the window deals with its new state, while the keyboard is
    // still where the operator left it; an icon's keyboard is the window's
    // own, and the place remembered before it went down stays.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    KeysHolder* holder = HolderOf(pFrame, true);
    if (holder->m_bChanging)
        return false;
    QWidget* focus = QApplication::focusWidget();
    holder->m_bTaken = !(change->oldState() & Qt::WindowMinimized) && focus && pFrame->isAncestorOf(focus);
    if (holder->m_bTaken)
        holder->m_pWidget = focus;
    holder->m_bChanging = true;
    QMetaObject::invokeMethod(
        this, [frame = QPointer<QMdiSubWindow>(pFrame)] { GiveBack(frame); }, Qt::QueuedConnection);
    return false;
}

void CMdiKeysKept::GiveBack(QMdiSubWindow* pFrame)
{
    KeysHolder* holder = pFrame ? HolderOf(pFrame, false) : nullptr;
    if (!holder)
        return;
    holder->m_bChanging = false;
    if (pFrame->isMinimized() || !pFrame->isVisible() || !pFrame->mdiArea() ||
        pFrame->mdiArea()->activeSubWindow() != pFrame)
        return;
    QWidget* kept = holder->m_pWidget.data();
    if (!kept || !kept->isVisible() || !kept->isEnabled() || !pFrame->isAncestorOf(kept))
        return;
    // Not taken from a place the operator has gone to since (a bar of the
    // main window): only from the window itself.
    QWidget* focus = QApplication::focusWidget();
    if (focus == kept || (focus && focus != pFrame && !pFrame->isAncestorOf(focus)))
        return;
    kept->setFocus(Qt::OtherFocusReason);
}
