#include "platform/WhileAway.h"

#include "platform/KeyboardOwner.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <xcb/xcb.h>
#endif

namespace platform {

bool isInputEvent(const QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        // The window manager's close button; the program's own closing of a
        // window is no input.
        return pEvent->spontaneous();
    default:
        return false;
    }
}

namespace {

// Swallows input to every window of the program but one (or all of them),
// as a modal window blocks it without being made active.
class InputBlocker final : public QObject {
public:
    explicit InputBlocker(QWidget* pOpen) : m_pOpen(pOpen) {}

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (!isInputEvent(pEvent))
            return false;
        if (pEvent->type() == QEvent::Shortcut)
            return !Inside(qobject_cast<QWidget*>(pObject->parent()));
        auto* widget = qobject_cast<QWidget*>(pObject);
        if (!widget || Inside(widget))
            return false;
        // Taken, so no shortcut fires for the key either.
        if (pEvent->type() == QEvent::ShortcutOverride)
            pEvent->accept();
        return true;
    }

private:
    bool Inside(const QWidget* pWidget) const
    {
        return pWidget && m_pOpen && (pWidget == m_pOpen || m_pOpen->isAncestorOf(pWidget));
    }

    QPointer<QWidget> m_pOpen;
};

// Qt makes a modal window active once it hears that the window is on the
// screen, a good while after the program showed it on a busy machine; the
// operator may have clicked over to another program meanwhile, and the window
// manager gives the keyboard to whoever asks last. So the window takes no
// keyboard until it is on the screen, and then only while nobody else has it.
class ActivateOnceOnScreen final : public QObject {
public:
    // bSparePopup: a menu open over another window of ours (the run takes
    // some of its input) stays open, the keyboard where it is.
    explicit ActivateOnceOnScreen(QWidget* pWindow, bool bSparePopup = false)
        : QObject(pWindow), m_pWindow(pWindow), m_bSparePopup(bSparePopup)
    {
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // Its native window is there as it shows, and not yet on the screen.
        if (pObject == m_pWindow && pEvent->type() == QEvent::Show && !m_pHandle) {
            m_pHandle = m_pWindow->windowHandle();
            if (m_pHandle) {
                m_pHandle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
                m_pHandle->installEventFilter(this);
            }
        } else if (pObject == m_pHandle && pEvent->type() == QEvent::Expose && m_pHandle->isExposed()) {
            Decide();
        } else if (pObject == m_pWindow && pEvent->type() == QEvent::Hide) {
            Done();
        }
        return false;
    }

private:
    void Decide()
    {
        Done();
        if (!m_pWindow || !m_pWindow->isVisible())
            return;
        if (m_bSparePopup && QApplication::activePopupWidget())
            return;
        // He finds it when he comes back, as any modal window of ours.
        if (!activateUnlessAway(m_pWindow))
            QApplication::alert(m_pWindow);
    }
    void Done()
    {
        if (m_pWindow)
            m_pWindow->removeEventFilter(this);
        if (m_pHandle) {
            m_pHandle->removeEventFilter(this);
            m_pHandle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
            m_pHandle = nullptr;
        }
        deleteLater();
    }

    QPointer<QWidget> m_pWindow;
    QPointer<QWindow> m_pHandle;
    bool m_bSparePopup;
};

// Ends the blocking once the window is hidden or gone.
class RunWindowWatch final : public QObject {
public:
    explicit RunWindowWatch(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow), m_blocker(pWindow)
    {
        pWindow->installEventFilter(this);
        QCoreApplication::instance()->installEventFilter(&m_blocker);
        // Back in the program, he finds it in front with the keyboard, as a
        // modal window would be: the window manager gives the keyboard to
        // the window he went to, whose keys are all swallowed.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, &RunWindowWatch::TakeKeyboardIfBack);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &RunWindowWatch::TakeKeyboardIfBack);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Hide) {
            QCoreApplication::instance()->removeEventFilter(&m_blocker);
            deleteLater();
        }
        return false;
    }

private:
    void TakeKeyboardIfBack()
    {
        if (!m_pWindow || !m_pWindow->isVisible() || QApplication::activePopupWidget())
            return;
        // Our idea of the focus window follows the X server's late: he may
        // have left again.
        QWindow* focus = QGuiApplication::focusWindow();
        if (!focus || anotherProgramHasKeyboard())
            return;
        // Its own windows (a list's drop-down) keep the keyboard.
        for (QWindow* w = focus; w; w = w->transientParent())
            if (w == m_pWindow->windowHandle())
                return;
        m_pWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (QWindow* handle = m_pWindow->windowHandle())
            handle->setProperty("_q_showWithoutActivating", false);
        // A modal dialog of ours open before it (the beacon) keeps it from
        // being activated, while its own input is swallowed: neither would
        // answer. Shown again as it is shown to an operator who is here,
        // modal over that dialog (hidden, this watch goes).
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_pWindow) {
            QWidget* window = m_pWindow;
            window->hide();
            window->setWindowModality(Qt::ApplicationModal);
            new ActivateOnceOnScreen(window);
            window->show();
            return;
        }
        activateUnlessAway(m_pWindow);
    }

    QPointer<QWidget> m_pWindow;
    InputBlocker m_blocker;
};

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
// Qt hears of the keyboard's moves when it gets round to it, on a busy
// machine a good while after the X server made them, and then asks for the
// modal window of ours that blocks the window the news is about to be made
// active (a dialog losing the keyboard to the run window shown over it: the
// run window is activated again). By then the operator may be in another
// program: the news is stale, and all it may tell our program is that the
// keyboard left it.
class StaleFocusGuard final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit StaleFocusGuard(QWidget* pWindow) : QObject(pWindow)
    {
        pWindow->installEventFilter(this);
        if (pWindow->isVisible())
            Watch(true);
    }
    ~StaleFocusGuard() override { Watch(false); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const uint8_t kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        auto* focus = static_cast<xcb_focus_in_event_t*>(message);
        // (Qt ignores those that only follow the pointer.)
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->handle() || xcb_window_t(modal->winId()) == focus->event)
            return false;
        // Lost: told of the modal window itself, which hands it to nobody.
        // Wherever it went, it is not Qt's to move: another program, or a
        // window of ours that says so in turn. (Asking the X server first
        // would not do: our program may be held up between the answer and
        // Qt's request.)
        if (kind == XCB_FOCUS_OUT) {
            focus->event = xcb_window_t(modal->winId());
            return false;
        }
        // Gained, and lost again since: nothing to hand on.
        return anotherProgramHasKeyboard();
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show)
            Watch(true);
        else if (pEvent->type() == QEvent::Hide)
            Watch(false);
        return false;
    }

private:
    void Watch(bool on)
    {
        if (on == m_watching || !QCoreApplication::instance())
            return;
        m_watching = on;
        if (on)
            QCoreApplication::instance()->installNativeEventFilter(this);
        else
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool m_watching = false;
};
#endif

// While it is shown, what Qt hears late of the keyboard hands it to none of
// our windows.
void GuardAgainstStaleFocus(QWidget* pWindow)
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    for (QObject* child : pWindow->children())
        if (dynamic_cast<StaleFocusGuard*>(child))
            return;
    new StaleFocusGuard(pWindow);
#else
    Q_UNUSED(pWindow);
#endif
}

bool AnyWindowShown(const QWidget* pExcept)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != pExcept && w->isVisible() && !w->isMinimized() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}

} // namespace

void showRunWindow(QWidget* pWindow)
{
    GuardAgainstStaleFocus(pWindow);
    if (!anotherProgramHasKeyboard()) {
        pWindow->setWindowModality(Qt::ApplicationModal);
        new ActivateOnceOnScreen(pWindow);
        pWindow->show();
        return;
    }
    // Qt makes a modal window active as it maps it, whatever it is told:
    // this one is not modal, and says so to the window manager too.
    pWindow->setWindowModality(Qt::NonModal);
    pWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    pWindow->winId();
    if (QWindow* handle = pWindow->windowHandle())
        handle->setProperty("_q_showWithoutActivating", true);
    new RunWindowWatch(pWindow);
    pWindow->show();
}

void showRunWindowBeside(QWidget* pWindow)
{
    pWindow->setWindowModality(Qt::NonModal);
    new ActivateOnceOnScreen(pWindow, true);
    pWindow->show();
}

int execRunWindow(QDialog* pDialog)
{
    if (!anotherProgramHasKeyboard()) {
        GuardAgainstStaleFocus(pDialog);
        new ActivateOnceOnScreen(pDialog);
        return pDialog->exec();
    }
    const QPointer<QDialog> dialog(pDialog);
    QEventLoop loop;
    QObject::connect(pDialog, &QDialog::finished, &loop, &QEventLoop::quit);
    showRunWindow(pDialog);
    if (pDialog->isVisible())
        loop.exec();
    return dialog ? dialog->result() : QDialog::Rejected;
}

void waitForOperator(QWidget* pParent)
{
    if (!QCoreApplication::instance() || !anotherProgramHasKeyboard() || !AnyWindowShown(nullptr))
        return;
    QApplication::alert(pParent ? pParent->window() : nullptr);
    InputBlocker blocker(nullptr);
    QCoreApplication::instance()->installEventFilter(&blocker);
    QEventLoop loop;
    const auto check = [&loop] {
        if (!anotherProgramHasKeyboard() || !AnyWindowShown(nullptr))
            loop.quit();
    };
    // Our program's idea of being active follows the X server's a moment
    // later, and nothing tells of the keyboard going to nobody: asked on
    // both counts.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(100);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&blocker);
}

} // namespace platform
