#pragma once
// The keyboard stays where it was in a child window of an MDI area that is
// maximised, restored or brought back from its icon. The window hides itself
// while it changes its state, and Qt hands the keyboard on to the next control
// that takes Tab: in a channel window the squelch bar, where the letters typed
// next went nowhere. It goes back to the control that had it before the
// change (before the window went down to its icon), or to the one it had
// come to when the change handed it on, once the window shows again as the
// active one. Both programs' main frames keep one on their areas.
#include "shared/ui/MdiWindowWatcher.h"

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class CMdiKeysKept : public CMdiWindowWatcher {
public:
    // Watches the area's child windows, those there now and those to come;
    // it lives as long as the area.
    explicit CMdiKeysKept(QMdiArea* pArea);

protected:
    bool ChildWindowEvent(QMdiSubWindow* pFrame, QEvent* event) override;

private:
    // The keyboard left pOld: handed on, when pOld went out of sight.
    static void HandedOn(QWidget* pOld);
    static void GiveBack(QMdiSubWindow* pFrame);
};
