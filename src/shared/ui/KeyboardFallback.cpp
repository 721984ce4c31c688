#include "shared/ui/KeyboardFallback.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

CKeyboardFallback::CKeyboardFallback(QWidget* pWindow, Home home)
    : QObject(pWindow), m_pWindow(pWindow), m_home(std::move(home))
{
    // Every hide in the window: the control holding the keyboard may be
    // inside any of them.
    QCoreApplication::instance()->installEventFilter(this);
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
        if (widget->isWindow() || widget->window() != m_pWindow)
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
            QWidget* focus = m_pWindow->focusWidget();
            if (!focus || !focus->isVisible())
                GiveHome(nullptr);
        }
        break;
    default:
        break;
    }
    return false;
}
