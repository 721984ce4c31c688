#pragma once
// Watches the child windows of an MDI area, those there now and those to
// come, until the area starts to go. Past its constructor it never touches
// the area: while the area goes, first its own parts and then its windows,
// what is left is no longer an area, and a watcher told of a window then
// would reach into it (at every exit of the program).
#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class CMdiWindowWatcher : public QObject {
public:
    CMdiWindowWatcher(QMdiArea* pArea, QObject* pParent);

protected:
    // A child window came to the area or left it.
    virtual void ChildrenChanged() {}
    // An event of a child window; TRUE when handled, and then the window
    // does not have it.
    virtual bool ChildWindowEvent(QMdiSubWindow* pChild, QEvent* event) = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) final;
    void Watch(QObject* pChild);

    // Where the child windows live.
    QPointer<QWidget> m_pViewport;
    bool m_bWatching = false;
};
