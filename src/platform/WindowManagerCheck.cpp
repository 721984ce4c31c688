/*
 * Finds the running window manager's check window: the window named by the root's
 * _NET_SUPPORTING_WM_CHECK, accepted only if it names itself the same way. The atom is interned
 * once, in a static.
 */
#include "platform/WindowManagerCheck.h"

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <cstdlib>
#include <optional>

namespace platform {

xcb_window_t windowManagerWindow(xcb_connection_t* connection, xcb_window_t root)
{
    // The program keeps its one connection: the atom is asked for once.
    static const xcb_atom_t check = [connection] {
        static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        // Without a reply the atom is NONE, and every later call returns XCB_WINDOW_NONE.
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }();
    if (check == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const auto named = [&](xcb_window_t on) -> std::optional<xcb_window_t> {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (!reply)
            return std::nullopt;
        std::optional<xcb_window_t> window;
        // Only one 32-bit window id counts; other formats or lengths give no window.
        if (reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return window;
    };
    const std::optional<xcb_window_t> window = named(root);
    // A destroyed window gives no reply, so its nullopt never equals the id.
    return window && named(*window) == window ? *window : XCB_WINDOW_NONE;
}

} // namespace platform
#endif
