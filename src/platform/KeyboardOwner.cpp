#include "platform/KeyboardOwner.h"
#include "platform/WindowManagerCheck.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace platform {

namespace {
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
// Whether the X window is one of ours or lies inside one of ours.
bool Ours(xcb_connection_t* connection, xcb_window_t window)
{
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < 16; ++depth) {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == window)
                return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const bool top = parent == tree->root;
        std::free(tree);
        if (top)
            return false;
        window = parent;
    }
    return false;
}
#endif
} // namespace

bool anotherProgramHasKeyboard()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (!focus)
            return false;
        const xcb_window_t window = focus->focus;
        std::free(focus);
        // None, or the root (the window under the pointer): nobody's now.
        if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT)
            return false;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
            if (it.data->root == window)
                return false;
        // The window manager's own window holds the keyboard while no program
        // has it (a window of ours closing): nobody's.
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
            if (windowManagerWindow(connection, it.data->root) == window)
                return false;
        return !Ours(connection, window);
    }
#endif
    // Elsewhere (no window system, as under test) nobody else is there.
    return false;
}

} // namespace platform
