#include "platform/HeldInput.h"

#include "platform/X11Connection.h"
#include "platform/KeyboardOwner.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
namespace {

// Input held back comes after the events that were run meanwhile, among them
// the news that the keyboard went to another program. A click held back so
// then looks to Qt like one on a window the window manager did not activate,
// and Qt asks for that window to be made active: the keyboard went back to
// our program although the operator had clicked there before he left. The
// click still does what it did; only that request is not made.
class StaleClickGuard final : public QAbstractNativeEventFilter {
public:
    explicit StaleClickGuard(xcb_connection_t* connection)
    {
        const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, uint16_t(std::strlen(name)), name), nullptr);
        m_input = reply && reply->present ? reply->major_opcode : 0;
        std::free(reply);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            // (Qt ignores those that only follow the pointer.)
            if (reinterpret_cast<const xcb_focus_in_event_t*>(event)->detail != XCB_NOTIFY_DETAIL_POINTER) {
                m_bLost = kind == XCB_FOCUS_OUT;
                m_lostAt = event->sequence;
            }
            return false;
        }
        const xcb_window_t window = PressedIn(event);
        // Made no later than the keyboard's leaving, which was run first; and
        // the keyboard is still elsewhere.
        if (window == XCB_WINDOW_NONE || !m_bLost || int16_t(uint16_t(event->sequence - m_lostAt)) > 0 ||
            !anotherProgramHasKeyboard())
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || xcb_window_t(w->winId()) != window || (w->flags() & Qt::WindowDoesNotAcceptFocus))
                continue;
            w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
            QTimer::singleShot(0, w, [w] { w->setFlag(Qt::WindowDoesNotAcceptFocus, false); });
        }
        return false;
    }

private:
    // The window a button press is for; none for any other event.
    xcb_window_t PressedIn(const xcb_generic_event_t* event) const
    {
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_BUTTON_PRESS)
            return reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        if (kind != XCB_GE_GENERIC || m_input == 0)
            return XCB_WINDOW_NONE;
        // An XInput 2 device event: its type at byte 8 (a button pressed is
        // 4), the window it is for at byte 24.
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        uint16_t eventType = 0;
        std::memcpy(&eventType, bytes + 8, sizeof eventType);
        if (bytes[1] != m_input || eventType != 4)
            return XCB_WINDOW_NONE;
        xcb_window_t window = XCB_WINDOW_NONE;
        std::memcpy(&window, bytes + 24, sizeof window);
        return window;
    }

    uint8_t m_input = 0;  // the XInput extension's opcode; 0 without it
    bool m_bLost = false; // the last news of the keyboard: it left one of our windows
    uint16_t m_lostAt = 0;
};

// From the program's start: input may be held back by any wait, and what was
// held may come a good while after.
void InstallStaleClickGuard()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (xcb_connection_t* connection = x11Connection())
            QCoreApplication::instance()->installNativeEventFilter(new StaleClickGuard(connection));
    });
}
Q_COREAPP_STARTUP_FUNCTION(InstallStaleClickGuard)

} // namespace
#endif

void releaseHeldInput()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    xcb_connection_t* connection = x11Connection();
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
