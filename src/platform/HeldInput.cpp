#include "platform/HeldInput.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

void releaseHeldInput()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // A window of the program's own that the X server knows already.
    xcb_window_t window = XCB_WINDOW_NONE;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle()) {
            window = xcb_window_t(w->winId());
            break;
        }
    if (window == XCB_WINDOW_NONE)
        return;
    static const xcb_atom_t wake = [connection] {
        const char name[] = "_PLATFORM_HELD_INPUT";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }();
    if (wake == XCB_ATOM_NONE)
        return;
    // A property of its own window changed: the X server tells the program
    // so, and that event lets the queue hand on what it holds. (Qt notes
    // a message it does not know on its output; a property it lets be.)
    static uint32_t count = 0;
    ++count;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wake, XCB_ATOM_CARDINAL, 32, 1, &count);
    xcb_flush(connection);
#endif
}

} // namespace platform
