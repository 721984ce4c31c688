/*
 * Lets Qt keep keys that the X server still addresses to a window of the program that is gone. A
 * native event filter, installed once on the application object, looks at every key press and
 * release. A key for a window Qt still knows passes as it is. Any other key is readdressed to the
 * program's window that now has the X input focus, or that holds the focused window, so Qt
 * delivers it there. A key while the focus is elsewhere is left addressed as it came.
 */
#include "platform/ClosedWindowKeys.h"

#include "platform/X11Connection.h"

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#endif

namespace platform {

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
namespace {

// Only windows that already have a platform window are compared, so winId() is never asked of one
// that has none; nullptr when no window of ours has that id.
QWindow* OurWindow(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && xcb_window_t(w->winId()) == id)
            return w;
    return nullptr;
}

// The shown window of ours the X server sends keys to now, or the one that
// holds the window it sends them to; nullptr when it sends them elsewhere.
QWindow* KeyboardWindow(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    xcb_window_t window = focus ? focus->focus : XCB_WINDOW_NONE;
    std::free(focus);
    // Walks up from the focused window through its parents, at most 16 levels, until it reaches
    // one of ours; PointerRoot or no focus means no window to find.
    for (int depth = 0; window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && depth < 16; ++depth) {
        if (QWindow* ours = OurWindow(window))
            return ours->isVisible() ? ours : nullptr;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return nullptr;
        const xcb_window_t parent = tree->parent;
        // A window whose parent is the root is a top-level window; when it is not ours, the focus
        // belongs to another program.
        const bool top = parent == tree->root;
        std::free(tree);
        if (top)
            return nullptr;
        window = parent;
    }
    return nullptr;
}

class ClosedWindowKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    ClosedWindowKeys(xcb_connection_t* connection, QObject* pParent) : QObject(pParent), m_connection(connection) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The high bit only marks an event sent by another client, so it is masked off before
        // comparing the kind.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // (A release is the same record as a press.)
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (OurWindow(key->event))
            return false;
        if (QWindow* now = KeyboardWindow(m_connection))
            key->event = xcb_window_t(now->winId());
        // Always false: Qt still handles every event, with its window rewritten or not.
        return false;
    }

private:
    xcb_connection_t* m_connection;
};

} // namespace
#endif

void takeKeysOfClosedWindows()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    // The QPointer goes null if the filter is destroyed with the application, so a later call can
    // install a new one.
    static QPointer<ClosedWindowKeys> installed;
    xcb_connection_t* connection = x11Connection();
    QCoreApplication* app = QCoreApplication::instance();
    if (installed || !app || !connection)
        return;
    installed = new ClosedWindowKeys(connection, app);
    app->installNativeEventFilter(installed);
#endif
}

} // namespace platform
