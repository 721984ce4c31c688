/*
 * Asks the X server, through the program's xcb connection, for a window's frame before it is
 * mapped and for where its client area lies. frameBeforeShowing first reads _NET_FRAME_EXTENTS off
 * the window. If that property is absent, the window manager lists _NET_REQUEST_FRAME_EXTENTS and
 * a window manager window is found, it sends that request to the root and polls the property until
 * the deadline. Small helpers intern atoms, search _NET_SUPPORTED and decode the four-value
 * extents property. Each xcb reply is malloc'd by the library and released with free. Without xcb
 * both functions return nullopt.
 */
#include "platform/WindowFrame.h"
#include "platform/X11Connection.h"
#include "platform/WindowManagerCheck.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QDeadlineTimer>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#endif

namespace platform {

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // A blocking round trip; only_if_exists 0 creates the atom if the server lacks it, so NONE
    // comes back only when there is no reply.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Whether the window manager lists the atom among the hints it supports.
bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes; four bytes per 32-bit atom.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == atom;
    }
    std::free(reply);
    return found;
}

std::optional<QMargins> Extents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QMargins> margins;
    // An absent property still gives a reply, with format 0, which yields nullopt; only exactly
    // four 32-bit values (16 bytes) count.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the property's third value goes second: 4,
        // 4, 24, 4 gives left 4, top 24, right 4, bottom 4.
        margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return margins;
}

} // namespace
#endif

std::optional<QMargins> frameBeforeShowing(QWindow* window, int timeoutMs)
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    xcb_connection_t* connection = window ? x11Connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // Asked of the X server once: the program keeps its one connection.
    static const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    static const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // A window shown before has its frame already.
    if (const std::optional<QMargins> known = Extents(connection, id, extents))
        return known;
    // The request is sent only when a running window manager says it answers it; otherwise the
    // poll below would just wait out the timeout.
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE || !Supported(connection, screen->root, request) ||
        windowManagerWindow(connection, screen->root) == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 with all data words zero, as this request carries no arguments.
    message.format = 32;
    message.window = id;
    message.type = request;
    // Client messages for the window manager go to the root with both substructure masks;
    // propagate is 0.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Flushed, so the request reaches the server before the first read.
    xcb_flush(connection);
    // The window manager sets the property in answer, as a rule at once.
    const QDeadlineTimer deadline(timeoutMs);
    // do-while reads at least once, even when timeoutMs is 0.
    do {
        if (const std::optional<QMargins> answer = Extents(connection, id, extents))
            return answer;
        // Each pass is one round trip plus a 1 ms pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!deadline.hasExpired());
    return std::nullopt;
#else
    (void)window;
    (void)timeoutMs;
    return std::nullopt;
#endif
}

std::optional<QPoint> placeOnScreen(const QWindow* window)
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    // Only a window that already has its platform window is asked about, so winId() below does not
    // have to create one.
    xcb_connection_t* connection = window && window->handle() ? x11Connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // Translating the window's origin (0, 0) into root coordinates gives the client area's
    // top-left as placed by the server, frame offset included.
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window->winId()), screen->root, 0, 0),
        nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint at(reply->dst_x, reply->dst_y);
    std::free(reply);
    return at;
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace platform
