#pragma once
// The window manager's own window, as it names it on the root window
// (_NET_SUPPORTING_WM_CHECK). X11 only; the rest of the platform layer asks
// it where it needs to know whether a window manager runs, or whose window
// holds the keyboard.
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <xcb/xcb.h>

namespace platform {
// XCB_WINDOW_NONE where none runs: one that has gone can leave the name on
// the root window, but its window no longer names itself.
xcb_window_t windowManagerWindow(xcb_connection_t* connection, xcb_window_t root);
} // namespace platform
#endif
