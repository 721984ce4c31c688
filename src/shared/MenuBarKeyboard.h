#pragma once
// Gives the keyboard back after the menu bar is let go (Escape, or Alt
// again, after a tapped Alt). The bar hands it back only to a window part
// that held it before; with none (a window of nothing to type into, no
// window at all) it kept the keyboard with nothing highlighted, and typed
// letters opened its menus and ran their commands unseen. Then the keyboard
// goes to the active window of the window area, else the main window; in a
// dialog, to the control that had it before the bar.
// A menu of the bar closed with Escape leaves the bar holding the keyboard
// with that menu's title current, which the style does not draw: the
// letters typed on opened menus unseen ("fix" ran File > Exit). The bar
// lets go then too.
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QEvent;
class QMenuBar;
class QWidget;

class CMenuBarKeyboard : public QObject {
public:
    // Watches the bar (once per bar); owned by it.
    static void Watch(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CMenuBarKeyboard(QMenuBar* bar);
    void WatchMenu(QMenu* menu);
    // bMenuClosed: whatever the bar has current, which shows only while
    // its menu is open.
    void GiveBackIfHeld(bool bMenuClosed = false);
    QWidget* ReturnTarget() const;

    QMenuBar* m_pBar;
    QPointer<QWidget> m_pBefore;  // the window's control that last gave the bar the keyboard
    QList<QPointer<QMenu>> m_watchedMenus;
};
