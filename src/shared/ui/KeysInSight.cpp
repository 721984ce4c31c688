#include "shared/ui/KeysInSight.h"

#include "shared/ui/KeyFilters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
QPointer<CKeysInSight>& installed()
{
    static QPointer<CKeysInSight> watcher;
    return watcher;
}

// A part of a shown window that is itself out of sight.
bool Unseen(const QWidget* w)
{
    return w && !w->isWindow() && !w->isVisible() && w->window()->isVisible();
}

bool IsKeyEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}
} // namespace

CKeysInSight::CKeysInSight() : QObject(QCoreApplication::instance()) {}

void CKeysInSight::Install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    CKeysInSight* watcher = new CKeysInSight;
    installed() = watcher;
    CKeyFilters::Add(CKeyFilters::KeysInSight, watcher,
                     [watcher](QObject* watched, QEvent* event) { return watcher->eventFilter(watched, event); });
}

QWidget* CKeysInSight::KeyTarget(QWidget* pWidget)
{
    if (!Unseen(pWidget))
        return pWidget;
    for (QWidget* w = pWidget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
        // A window of the window area is a window of its own: what it
        // hides is not the business of the window area around it.
        if (qobject_cast<QMdiSubWindow*>(w))
            break;
    }
    return nullptr;
}

void CKeysInSight::MoveKeyboardFrom(QWidget* pHidden)
{
    QWidget* target = KeyTarget(pHidden);
    // The window's own record of where its keys go may name the hidden part
    // while the application's says another: both are cleared.
    pHidden->clearFocus();
    if (!target)
        return;
    if (QApplication::focusWidget() == target)
        target->clearFocus();
    target->setFocus(Qt::OtherFocusReason);
}

void CKeysInSight::CheckSoon()
{
    if (m_bCheckPending)
        return;
    m_bCheckPending = true;
    // Once the hiding or the activation is over: Qt hands the keyboard on
    // after the part has hidden, and the program may give it a place.
    QTimer::singleShot(0, this, [this] {
        m_bCheckPending = false;
        if (QWidget* focus = QApplication::focusWidget(); Unseen(focus))
            MoveKeyboardFrom(focus);
        if (QWidget* active = QApplication::activeWindow())
            if (QWidget* focus = active->focusWidget(); Unseen(focus))
                MoveKeyboardFrom(focus);
    });
}

bool CKeysInSight::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide || type == QEvent::FocusIn) {
        if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow())
            CheckSoon();
        return false;
    }
    // Keys from the keyboard only: a program's own hand-on of a key to a
    // helper it keeps out of sight is its business.
    if (!IsKeyEvent(type) || !CKeyFilters::FromKeyboard(event) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!Unseen(widget))
        return false;
    QWidget* target = KeyTarget(widget);
    MoveKeyboardFrom(widget);
    // A shortcut the part would have overridden still runs; a key taken
    // here goes no further up (its way up ran from the part it went to).
    const bool shortcut = type == QEvent::ShortcutOverride;
    if (target) {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(target, copy.get());
        event->setAccepted(shortcut ? copy->isAccepted() : true);
    } else {
        event->setAccepted(!shortcut);
    }
    return true;
}
