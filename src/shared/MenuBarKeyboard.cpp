#include "shared/MenuBarKeyboard.h"

#include "shared/ui/KeyFilters.h"

#include "platform/Sound.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <functional>

namespace {

// A key a menu or the bar would take as an item's letter: typed text only. A
// chord is the menu's business (and Alt with an item's letter runs it as the
// letter does).
bool IsTypedLetter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers typing = Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    const QString text = event->text();
    return !(event->modifiers() & ~typing) && text.size() == 1 && text[0].isPrint();
}

// Whether an enabled item of the list is named by the letter: the one whose
// text underlines it, as a menu and the bar find it.
bool NamesAnEnabledItem(const QList<QAction*>& actions, QChar letter, const std::function<bool(QAction*)>& shown)
{
    const char16_t key = letter.toUpper().unicode();
    for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator() || !shown(action))
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == key && action->isEnabled())
            return true;
    }
    return false;
}

QList<QPointer<CMenuBarKeyboard>>& watchers()
{
    static QList<QPointer<CMenuBarKeyboard>> all;
    return all;
}

// Every menu of the program, of a bar or not (a pane's menu, a window's own
// menu, a button's): a key that runs none of its items closes it.
class CMenuLetters : public QObject {
public:
    static void Install()
    {
        static QPointer<CMenuLetters> installed;
        if (installed || !QCoreApplication::instance())
            return;
        CMenuLetters* letters = new CMenuLetters;
        installed = letters;
        CKeyFilters::Add(CKeyFilters::MenuLetters, letters,
                         [letters](QObject* watched, QEvent* event) { return letters->eventFilter(watched, event); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        const QEvent::Type type = event->type();
        if (!menu || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return QObject::eventFilter(watched, event);
        if (!menu->isVisible()) {
            HandOnFromClosed(menu, event);
            return true;
        }
        if (type == QEvent::KeyPress && Refuse(menu, static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    CMenuLetters() : QObject(QCoreApplication::instance()) {}

    // Keys typed fast after the key that closed the menu were already bound
    // for it: they go where the keyboard is now, as if typed there, and the
    // menu takes none of them. Taken by the menu, they were lost, or ran its
    // items unseen ("f" behind View > Close All Windows ran Full Screen);
    // handed on as copies that were not the keyboard's, they went into a
    // transmit pane the command had just hidden.
    static void HandOnFromClosed(const QMenu* menu, QEvent* event)
    {
        // A shortcut the key names runs as it is handed on, not here.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return;
        }
        QWidget* now = QApplication::activePopupWidget();
        if (!now)
            now = QApplication::focusWidget();
        if (!now || (qobject_cast<QMenu*>(now) && !now->isVisible()))
            now = QApplication::activeWindow();
        // No window has the keyboard, or the window system has just given it
        // to the closed menu's own, while the window the command brought
        // forward is made active: the keys go where the menu's window keeps
        // it, which gets it back a moment later.
        if (!now || (qobject_cast<QMenu*>(now) && !now->isVisible()))
            now = KeyboardOfOwner(menu);
        if (now && now != menu)
            CKeyFilters::HandOn(now, *static_cast<const QKeyEvent*>(event));
    }

    // The control the window of the menu (of its bar, or of the control it
    // opened from) would give the keyboard to, or that window.
    static QWidget* KeyboardOfOwner(const QMenu* menu)
    {
        QWidget* owner = menu->parentWidget();
        while (qobject_cast<QMenu*>(owner))
            owner = owner->parentWidget();
        if (!owner || !owner->window()->isVisible())
            return nullptr;
        QWidget* window = owner->window();
        QWidget* focus = window->focusWidget();
        return focus ? focus : window;
    }

    static bool Refuse(QMenu* menu, const QKeyEvent* event)
    {
        if (!IsTypedLetter(event))
            return false;
        const QChar letter = event->text()[0];
        // A style whose menus find items by what is typed keeps its way.
        if (menu->style()->styleHint(QStyle::SH_Menu_KeyboardSearch, nullptr, menu) ||
            (letter.isSpace() && menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu)))
            return false;
        if (NamesAnEnabledItem(menu->actions(), letter,
                               [menu](QAction* action) { return !menu->actionGeometry(action).isNull(); }))
            return false;
        platform::beep();
        // The whole chain, a submenu and the menus that opened it.
        for (int i = 0; i < 16; ++i) {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!open)
                break;
            open->hide();
        }
        // At once: the operator's next keys are on their way.
        CMenuBarKeyboard::GiveBackAfterAMenu();
        return true;
    }
};

} // namespace

void CMenuBarKeyboard::InstallMenuLetters()
{
    CMenuLetters::Install();
}

void CMenuBarKeyboard::Watch(QMenuBar* bar)
{
    if (bar)
        new CMenuBarKeyboard(bar);
}

void CMenuBarKeyboard::GiveBackAfterAMenu()
{
    for (const QPointer<CMenuBarKeyboard>& watcher : watchers())
        if (watcher)
            watcher->GiveBackIfHeld(true);
}

CMenuBarKeyboard::CMenuBarKeyboard(QMenuBar* bar) : QObject(bar), m_pBar(bar)
{
    watchers().removeAll(nullptr);
    watchers().append(this);
    bar->installEventFilter(this);
    for (QAction* action : bar->actions())
        WatchMenu(action->menu<QMenu*>());
    // Entered again from itself (a menu opened by its letter while the bar
    // was still highlighted), the bar takes itself for the control to give
    // the keyboard back to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == m_pBar && old && old != m_pBar && old->window() == m_pBar->window())
            m_pBefore = old;
    });
}

void CMenuBarKeyboard::WatchMenu(QMenu* menu)
{
    // Once: a menu taken off the bar and put back is announced again.
    if (!menu || m_watchedMenus.contains(menu))
        return;
    m_watchedMenus.append(menu);
    // Looked at once the menu's own key is dealt with: the Escape that
    // closed it hands the bar the keyboard after the menu has hidden.
    connect(menu, &QMenu::aboutToHide, this,
            [this] { QMetaObject::invokeMethod(this, [this] { GiveBackIfHeld(true); }, Qt::QueuedConnection); });
}

bool CMenuBarKeyboard::RefuseUnmatchedKey(const QKeyEvent* event)
{
    // The bar highlighted after a tapped Alt, no menu open: a letter of no
    // menu left the bar holding the keyboard, and the next letters opened
    // menus and ran their items ("tango": Tx, then Transmit with Autostop).
    if (!m_pBar->hasFocus() || QApplication::activePopupWidget() || !IsTypedLetter(event))
        return false;
    if (NamesAnEnabledItem(m_pBar->actions(), event->text()[0],
                           [this](QAction* action) { return !m_pBar->actionGeometry(action).isNull(); }))
        return false;
    platform::beep();
    GiveBackIfHeld(true);
    return true;
}

bool CMenuBarKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBar && event->type() == QEvent::KeyPress && RefuseUnmatchedKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Looked at once the bar has dealt with the key: only then is it known
    // whether it let go.
    if (watched == m_pBar && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        QMetaObject::invokeMethod(this, [this] { GiveBackIfHeld(); }, Qt::QueuedConnection);
    // The window made active again (a question asked by a menu's command
    // answered) hands the keyboard back to the bar, which it held as the
    // command ran: held now, it is not the operator's doing.
    if (watched == m_pBar && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        QMetaObject::invokeMethod(this, [this] { GiveBackIfHeld(true); }, Qt::QueuedConnection);
    // Menus added to the bar after it is watched.
    if (watched == m_pBar && event->type() == QEvent::ActionAdded)
        WatchMenu(static_cast<QActionEvent*>(event)->action()->menu<QMenu*>());
    return QObject::eventFilter(watched, event);
}

void CMenuBarKeyboard::GiveBackIfHeld(bool bMenuClosed)
{
    // Held with nothing highlighted and no menu open: let go, kept anyway.
    if (!m_pBar->hasFocus() || (m_pBar->activeAction() && !bMenuClosed) || QApplication::activePopupWidget())
        return;
    if (QWidget* target = ReturnTarget())
        target->setFocus(Qt::MenuBarFocusReason);
}

QWidget* CMenuBarKeyboard::ReturnTarget() const
{
    auto* main = qobject_cast<QMainWindow*>(m_pBar->window());
    if (!main) {
        if (m_pBefore && m_pBefore->isVisible() && m_pBefore->isEnabled() && m_pBefore->window() == m_pBar->window())
            return m_pBefore;
        // None: the first control along the window's Tab order, as Tab goes.
        for (QWidget* w = m_pBar->nextInFocusChain(); w && w != m_pBar; w = w->nextInFocusChain())
            if (w->window() == m_pBar->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return m_pBar->window();
    }
    // The part of the window that had the keyboard, not the form around it:
    // keys typed on land where they did before. Not in a window of the
    // window area that is no longer the active one.
    if (m_pBefore && m_pBefore->isVisible() && m_pBefore->isEnabled() && m_pBefore->window() == main) {
        QWidget* w = m_pBefore;
        while (w && !qobject_cast<QMdiSubWindow*>(w))
            w = w->parentWidget();
        auto* sub = static_cast<QMdiSubWindow*>(w);
        if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
            return m_pBefore;
    }
    QWidget* central = main->centralWidget();
    if (auto* area = qobject_cast<QMdiArea*>(central)) {
        // A window of the area closed is not where the keys go.
        if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->isVisible()) {
            QWidget* inner = sub->widget();
            return inner && inner->isVisible() ? inner : sub;
        }
        return area;
    }
    if (central && central->isVisible())
        return central;
    return m_pBar->window();
}
