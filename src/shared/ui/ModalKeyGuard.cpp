#include "shared/ui/ModalKeyGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<CModalKeyGuard>& installed()
{
    static QPointer<CModalKeyGuard> guard;
    return guard;
}
} // namespace

CModalKeyGuard::CModalKeyGuard() : QObject(QCoreApplication::instance()) {}

void CModalKeyGuard::Install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    installed() = new CModalKeyGuard;
    QCoreApplication::instance()->installEventFilter(installed());
}

bool CModalKeyGuard::IsBlocked(const QWidget* pTarget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!pTarget || !modal)
        return false;
    const QWidget* window = pTarget->window();
    // The modal window itself and what opens from it (a list's drop-down, a
    // menu) take keys.
    if (window == modal || modal->isAncestorOf(window))
        return false;
    // A window-modal one blocks only the windows it stands over.
    if (modal->windowModality() == Qt::WindowModal)
        return window->isAncestorOf(modal);
    return true;
}

bool CModalKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Asked of the window the key went to before any shortcut is looked for:
    // taken here, the key is no shortcut, and Qt then drops it as input to a
    // blocked window.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        IsBlocked(static_cast<QWidget*>(watched))) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
