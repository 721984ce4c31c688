#pragma once
// The child windows of an MDI area come back from their icons as they were
// before they went down: one minimised while maximised is restored
// maximised, as a desktop restores its windows. An icon made the active
// window from the keyboard comes up with Return; Tab and Shift+Tab go on
// from it to the next or previous window. Both programs' main frames keep
// one on their areas.
#include "shared/ui/MdiWindowWatcher.h"

class QEvent;
class QMdiArea;
class QMdiSubWindow;

class CMdiIconRestore : public CMdiWindowWatcher {
public:
    // Watches the area's child windows, those there now and those to come;
    // it lives as long as the area.
    explicit CMdiIconRestore(QMdiArea* pArea);

protected:
    bool ChildWindowEvent(QMdiSubWindow* pFrame, QEvent* event) override;
};
