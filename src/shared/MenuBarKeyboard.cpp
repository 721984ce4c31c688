#include "shared/MenuBarKeyboard.h"

#include "platform/Sound.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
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
#include <QStyle>

void CMenuBarKeyboard::Watch(QMenuBar* bar)
{
    if (bar)
        new CMenuBarKeyboard(bar);
}

CMenuBarKeyboard::CMenuBarKeyboard(QMenuBar* bar) : QObject(bar), m_pBar(bar)
{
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
    WatchKeys(menu);
}

void CMenuBarKeyboard::WatchKeys(QMenu* menu)
{
    if (!menu || m_keyMenus.contains(menu))
        return;
    m_keyMenus.append(menu);
    menu->installEventFilter(this);
    for (QAction* action : menu->actions())
        WatchKeys(action->menu<QMenu*>());
}

bool CMenuBarKeyboard::RefuseUnmatchedKey(QMenu* menu, const QKeyEvent* event)
{
    // Typed text only: a chord is the menu's business (and Alt with an
    // item's letter runs it as the letter does).
    const Qt::KeyboardModifiers typing = Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    const QString text = event->text();
    if ((event->modifiers() & ~typing) || text.size() != 1 || !text[0].isPrint())
        return false;
    // A style whose menus find items by what is typed keeps its way.
    if (menu->style()->styleHint(QStyle::SH_Menu_KeyboardSearch, nullptr, menu) ||
        (text[0].isSpace() && menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu)))
        return false;
    // The item a letter names, as the menu finds it: the one whose text
    // underlines it.
    const char16_t key = text[0].toUpper().unicode();
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() || menu->actionGeometry(action).isNull())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == key && action->isEnabled())
            return false;
    }
    platform::beep();
    // The whole chain, a submenu and the menus that opened it.
    for (int i = 0; i < 16; ++i) {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open || !m_keyMenus.contains(open))
            break;
        open->hide();
    }
    // At once: the operator's next keys are on their way.
    GiveBackIfHeld(true);
    return true;
}

bool CMenuBarKeyboard::eventFilter(QObject* watched, QEvent* event)
{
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
    if (watched != m_pBar) {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::ActionAdded)
            WatchKeys(static_cast<QActionEvent*>(event)->action()->menu<QMenu*>());
        if (menu && event->type() == QEvent::KeyPress && RefuseUnmatchedKey(menu, static_cast<QKeyEvent*>(event)))
            return true;
    }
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
