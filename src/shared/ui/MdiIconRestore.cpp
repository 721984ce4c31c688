#include "shared/ui/MdiIconRestore.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWindowStateChangeEvent>

namespace {
// Kept on the child window itself, so that it goes with the window.
const char* const kMaximisedBeforeIcon = "maximisedBeforeIcon";
} // namespace

CMdiIconRestore::CMdiIconRestore(QMdiArea* pArea) : QObject(pArea), m_pArea(pArea)
{
    if (!pArea)
        return;
    pArea->viewport()->installEventFilter(this);
    for (QMdiSubWindow* w : pArea->subWindowList())
        Watch(w);
}

void CMdiIconRestore::Watch(QObject* pChild)
{
    if (qobject_cast<QMdiSubWindow*>(pChild))
        pChild->installEventFilter(this);
}

bool CMdiIconRestore::eventFilter(QObject* watched, QEvent* event)
{
    // A child made with the area as its parent is whole only once polished.
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) && m_pArea &&
        watched == m_pArea->viewport()) {
        Watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() != QEvent::WindowStateChange)
        return false;
    auto* pFrame = qobject_cast<QMdiSubWindow*>(watched);
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The window's own adjustments of its state while it changes mode.
    if (!pFrame || change->isOverride())
        return false;
    const Qt::WindowStates before = change->oldState();
    const Qt::WindowStates now = pFrame->windowState();
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        pFrame->setProperty(kMaximisedBeforeIcon, bool(before & Qt::WindowMaximized));
        return false;
    }
    if (now & Qt::WindowMinimized)
        return false;
    const bool maximised = pFrame->property(kMaximisedBeforeIcon).toBool();
    pFrame->setProperty(kMaximisedBeforeIcon, false);
    if (!(before & Qt::WindowMinimized) || !maximised || (now & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    // Restored from the icon to a normal window: it goes straight to
    // maximised instead, and the normal-size step is never laid out (nor
    // seen), so the size it had before it was maximised is still the one a
    // later restore goes back to.
    pFrame->showMaximized();
    return true;
}
