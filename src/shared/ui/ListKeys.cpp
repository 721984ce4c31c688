#include "shared/ui/ListKeys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QModelIndex>
#include <QRect>
#include <QWidget>

CListKeys::Key CListKeys::KeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's Ins and Del (with Num Lock off) count as the same keys.
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Insert && plain == Qt::NoModifier)
        return Key::New;
    if (key == Qt::Key_Delete && plain == Qt::NoModifier)
        return Key::Delete;
    if (key == Qt::Key_Menu && plain == Qt::NoModifier)
        return Key::Menu;
    if (key == Qt::Key_F10 && plain == Qt::ShiftModifier)
        return Key::Menu;
    return Key::None;
}

CListKeys::CListKeys(QAbstractItemView* pList, Command newCommand, Command deleteCommand)
    : QObject(pList), m_pList(pList), m_new(std::move(newCommand)), m_delete(std::move(deleteCommand))
{
    pList->installEventFilter(this);
}

QPoint CListKeys::MenuPoint(const QAbstractItemView* pList)
{
    QModelIndex index = pList->currentIndex();
    if (!index.isValid() && pList->selectionModel() && pList->selectionModel()->hasSelection())
        index = pList->selectionModel()->selectedIndexes().constFirst();
    const QRect item = index.isValid() ? pList->visualRect(index) : QRect();
    const QRect shown = item.intersected(pList->viewport()->rect());
    return shown.isEmpty() ? QPoint(4, 4) : shown.center();
}

bool CListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pList || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Not in the middle of a drag with the mouse.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return QObject::eventFilter(watched, event);
    switch (KeyFor(key->key(), key->modifiers())) {
    case Key::New: return Run(m_new);
    case Key::Delete: return Run(m_delete);
    case Key::Menu:
        OpenMenu();
        return true;
    case Key::None: break;
    }
    return QObject::eventFilter(watched, event);
}

bool CListKeys::Run(const Command& command)
{
    if (!command.Exists())
        return false;
    if (!command.enabled || command.enabled())
        command.run();
    return true;
}

void CListKeys::OpenMenu()
{
    // A list without a menu of its own shows none; one that builds it on a
    // context-menu request gets the request the mouse would give, with its
    // point in the viewport as a click there gives it.
    const Qt::ContextMenuPolicy policy = m_pList->contextMenuPolicy();
    if (policy == Qt::NoContextMenu || policy == Qt::PreventContextMenu)
        return;
    if (m_pList->currentIndex().isValid())
        m_pList->scrollTo(m_pList->currentIndex());
    const QPoint point = MenuPoint(m_pList);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, point, m_pList->viewport()->mapToGlobal(point),
                           QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(m_pList, &menu);
}
