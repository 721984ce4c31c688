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
// A key typed into an open menu that runs none of its items (no item has its
// letter, or only a greyed one) closes the menus with a beep and gives the
// keyboard back, as Escape does: in every menu of the program, the bar's, a
// pane's, a window's own. The menu stayed open and took the operator's next
// letters: one of them ran the item it named ("c71 abc" after the greyed
// Tx > Erase All: "a" ran Transmit with Autostop, and "bc" went on air). So
// does a letter of no menu typed on the bar highlighted by a tapped Alt.
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QEvent;
class QKeyEvent;
class QMenuBar;
class QWidget;

class CMenuBarKeyboard : public QObject {
public:
    // The letters typed into every menu of the program, bar or not; once,
    // at start-up (CKeyFilters::Install).
    static void InstallMenuLetters();
    // Watches the bar (once per bar); owned by it.
    static void Watch(QMenuBar* bar);
    // A menu closed by a refused key: each bar holding the keyboard lets go.
    static void GiveBackAfterAMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CMenuBarKeyboard(QMenuBar* bar);
    void WatchMenu(QMenu* menu);
    // True when a key typed on the highlighted bar named no menu and the
    // bar let go.
    bool RefuseUnmatchedKey(const QKeyEvent* event);
    // bMenuClosed: whatever the bar has current, which shows only while
    // its menu is open.
    void GiveBackIfHeld(bool bMenuClosed = false);
    QWidget* ReturnTarget() const;

    QMenuBar* m_pBar;
    QPointer<QWidget> m_pBefore;  // the window's control that last gave the bar the keyboard
    QList<QPointer<QMenu>> m_watchedMenus;
};
