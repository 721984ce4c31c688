#include "shared/ui/MdiWindowWatcher.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

CMdiWindowWatcher::CMdiWindowWatcher(QMdiArea* pArea, QObject* pParent) : QObject(pParent)
{
    if (!pArea)
        return;
    m_pViewport = pArea->viewport();
    m_pViewport->installEventFilter(this);
    for (QMdiSubWindow* w : pArea->subWindowList())
        Watch(w);
    m_bWatching = true;
    // An area says it goes once its own parts are gone, before its windows
    // go: nothing of what goes after is watched.
    connect(pArea, &QObject::destroyed, this, [this] {
        m_bWatching = false;
        if (m_pViewport)
            m_pViewport->removeEventFilter(this);
    });
}

void CMdiWindowWatcher::Watch(QObject* pChild)
{
    if (qobject_cast<QMdiSubWindow*>(pChild))
        pChild->installEventFilter(this);
}

bool CMdiWindowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bWatching)
        return false;
    if (watched == m_pViewport.data()) {
        switch (event->type()) {
        // A child made with the viewport as its parent is a whole child
        // window only once polished.
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            Watch(static_cast<QChildEvent*>(event)->child());
            if (event->type() == QEvent::ChildAdded)
                ChildrenChanged();
            break;
        case QEvent::ChildRemoved: ChildrenChanged(); break;
        default: break;
        }
        return false;
    }
    // (A window being destroyed is no QMdiSubWindow any more.)
    auto* child = qobject_cast<QMdiSubWindow*>(watched);
    return child && ChildWindowEvent(child, event);
}
