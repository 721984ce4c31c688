#include "shared/ui/MdiIconRestore.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWindowStateChangeEvent>

namespace {
// Kept on the child window itself, so that it goes with the window.
const char* const kMaximisedBeforeIcon = "maximisedBeforeIcon";
} // namespace

CMdiIconRestore::CMdiIconRestore(QMdiArea* pArea) : CMdiWindowWatcher(pArea, pArea) {}

bool CMdiIconRestore::ChildWindowEvent(QMdiSubWindow* pFrame, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && pFrame->isMinimized()) {
        // Ctrl+Tab makes an icon the active window; Return brings it up, as
        // a double click on its title does, before the main window's own
        // Return (Enter Frequency) takes it.
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                pFrame->showNormal();
            return true;
        }
        // An icon has no controls to go round: Tab and Shift+Tab go on to
        // the next or previous window of the area, as Ctrl+Tab does, and its
        // controls take the next Tabs. Left to the icon, the keyboard would
        // stay on it for good.
        const bool tab = key == Qt::Key_Tab && !(press->modifiers() & ~Qt::KeypadModifier);
        const bool backTab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && press->modifiers() == Qt::ShiftModifier);
        QMdiArea* area = pFrame->mdiArea();
        if (event->type() != QEvent::KeyPress || (!tab && !backTab) || !area)
            return false;
        int others = 0;
        for (QMdiSubWindow* w : area->subWindowList())
            others += w != pFrame && w->isVisible();
        if (others == 0)
            return false;
        event->accept();
        if (tab)
            area->activateNextSubWindow();
        else
            area->activatePreviousSubWindow();
        return true;
    }
    if (event->type() != QEvent::WindowStateChange)
        return false;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The window's own adjustments of its state while it changes mode.
    if (change->isOverride())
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
