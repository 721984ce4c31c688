#include "shared/ui/KeyboardFallback.h"

#include "shared/ui/KeyFilters.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenuBar>

CKeyboardFallback::CKeyboardFallback(QWidget* pWindow, Home home)
    : QObject(pWindow), m_pWindow(pWindow), m_home(std::move(home))
{
    // Every hide in the window: the control holding the keyboard may be
    // inside any of them.
    CKeyFilters::Add(CKeyFilters::KeyboardHome, this,
                     [this](QObject* watched, QEvent* event) { return eventFilter(watched, event); });
}

bool CKeyboardFallback::InChildWindow(const QWidget* pWidget)
{
    // An MDI child minimised or closed hands the keyboard on by the area's
    // own rules (the child stays active as an icon, or the next comes).
    for (const QWidget* w = pWidget; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return true;
    return false;
}

void CKeyboardFallback::GiveHome(const QWidget* pLeaving)
{
    QWidget* home = m_home ? m_home(pLeaving) : nullptr;
    if (home && home->isVisible() && !(pLeaving && (home == pLeaving || pLeaving->isAncestorOf(home)))) {
        home->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* focus = m_pWindow ? m_pWindow->focusWidget() : nullptr)
        focus->clearFocus();
}

bool CKeyboardFallback::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_pWindow || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Hide: {
        // Qt moves the keyboard on only after the hide event: taken home here,
        // it is no longer in the widget then.
        if (widget->isWindow() || widget->window() != m_pWindow || InChildWindow(widget))
            break;
        QWidget* focus = m_pWindow->focusWidget();
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            GiveHome(widget);
        break;
    }
    case QEvent::WindowActivate:
        // Sent before Qt gives the keyboard to the window's control; one
        // hidden meanwhile (while a dialog was in front) would have it go on
        // along the Tab order.
        if (widget == m_pWindow) {
            // The menu bar is left the window's control by a menu opened by
            // its keys from another window of the program (a floating bar):
            // it holds the keyboard only while its menus are walked.
            QWidget* focus = m_pWindow->focusWidget();
            if (!focus || !focus->isVisible() || qobject_cast<QMenuBar*>(focus))
                GiveHome(nullptr);
        }
        break;
    default:
        break;
    }
    return false;
}
