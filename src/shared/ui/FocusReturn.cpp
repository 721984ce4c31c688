#include "shared/ui/FocusReturn.h"

#include "shared/MainWindow.h"
#include "shared/ui/KeyFilters.h"

#include "platform/KeyboardOwner.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
QPointer<CFocusReturn>& installed()
{
    static QPointer<CFocusReturn> watcher;
    return watcher;
}

bool Usable(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized();
}

// Menus, tooltips and the like come and go without the keyboard being theirs.
bool IsOrdinaryWindow(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}
} // namespace

CFocusReturn::CFocusReturn() : QObject(QCoreApplication::instance()) {}

void CFocusReturn::Install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    CFocusReturn* watcher = new CFocusReturn;
    installed() = watcher;
    CKeyFilters::Add(CKeyFilters::FocusReturn, watcher,
                     [watcher](QObject* watched, QEvent* event) { return watcher->eventFilter(watched, event); });
}

bool CFocusReturn::IsInstalled()
{
    return !installed().isNull();
}

QWidget* CFocusReturn::ReturnTarget(QWidget* pOwner)
{
    for (QWidget* w = pOwner ? pOwner->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (Usable(w))
            return w;
    }
    QWidget* main = GetMainWindow();
    return Usable(main) ? main : nullptr;
}

bool CFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_lastActive = static_cast<QWidget*>(watched);
        break;
    case QEvent::ApplicationStateChange:
        // The operator went to another program: nothing of ours has the keys.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            m_lastActive.clear();
        break;
    case QEvent::Hide: {
        if (!watched->isWidgetType())
            break;
        auto* window = static_cast<QWidget*>(watched);
        // The window loses the keyboard as it hides, before this: the one
        // that had it last is the one that closes with it. A window the
        // window manager minimises (or moves to another desktop) is still
        // shown: where the keys go then is the window manager's choice.
        if (!window->isWindow() || !IsOrdinaryWindow(window) || window != m_lastActive || event->spontaneous() ||
            window->isVisible())
            break;
        m_lastActive.clear();
        // Our idea of the active window follows the X server's a moment
        // later: the operator may already be in another program, and the
        // keyboard is his there.
        if (platform::anotherProgramHasKeyboard())
            break;
        // Once the closing is over: the owner may be closing in the same go
        // (a dialog ended by the answer to its message box), and be gone by
        // then (a file chooser ended by its question whether to replace a
        // file): the keyboard goes to the nearest of its owners still shown.
        QList<QPointer<QWidget>> owners;
        for (QWidget* w = window->parentWidget() ? window->parentWidget()->window() : nullptr; w;
             w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            owners << w;
        QTimer::singleShot(0, this, [this, owners] {
            if (m_lastActive && Usable(m_lastActive))
                return;
            // A modal window shown meanwhile (a question the closing asks)
            // takes the keyboard itself, and gives it back as it closes.
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && modal->isVisible() && !owners.contains(QPointer<QWidget>(modal)))
                return;
            QWidget* target = nullptr;
            for (const QPointer<QWidget>& owner : owners)
                if (Usable(owner)) {
                    target = owner;
                    break;
                }
            if (!target)
                target = ReturnTarget(nullptr);
            if (target)
                platform::activateUnlessAway(target);
        });
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
