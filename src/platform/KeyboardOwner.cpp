#include "platform/KeyboardOwner.h"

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
// The window the window manager names as its own (_NET_SUPPORTING_WM_CHECK).
xcb_window_t WindowManagerOf(xcb_connection_t* connection, xcb_window_t root)
{
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return XCB_WINDOW_NONE;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply)
        return XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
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
            if (WindowManagerOf(connection, it.data->root) == window)
                return false;
        return !Ours(connection, window);
    }
#endif
    // Elsewhere (no window system, as under test) nobody else is there.
    return false;
}

} // namespace platform
