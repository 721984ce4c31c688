#include "platform/KeyboardOwner.h"
#include "platform/X11Connection.h"
#include "platform/WindowManagerCheck.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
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

// The window the X server sends keys to now.
xcb_window_t FocusWindow(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = focus ? focus->focus : XCB_WINDOW_NONE;
    std::free(focus);
    return window;
}

bool AnotherProgramHas(xcb_connection_t* connection, xcb_window_t window)
{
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
} // namespace

bool anotherProgramHasKeyboard()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    if (xcb_connection_t* connection = x11Connection())
        return AnotherProgramHas(connection, FocusWindow(connection));
#endif
    // Elsewhere (no window system, as under test) nobody else is there.
    return false;
}

bool activateUnlessAway(QWidget* pWindow)
{
    if (!pWindow)
        return false;
    pWindow = pWindow->window();
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    if (xcb_connection_t* connection = x11Connection()) {
        // Judging whose window has the keys takes a few round trips, long
        // enough for a busy machine to hold our program up while the operator
        // goes over to another program. So the request leaves right after the
        // X server's last answer that the keys are still where they were
        // judged to be, not after the judging.
        for (int judged = 1;; ++judged) {
            const xcb_window_t focus = FocusWindow(connection);
            if (AnotherProgramHas(connection, focus))
                return false;
            if (FocusWindow(connection) == focus || judged == 3)
                break;
        }
        pWindow->raise();
        pWindow->activateWindow();
        xcb_flush(connection);
        return true;
    }
#endif
    if (anotherProgramHasKeyboard())
        return false;
    pWindow->raise();
    pWindow->activateWindow();
    return true;
}

} // namespace platform
