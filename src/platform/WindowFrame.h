#pragma once
// What the window manager draws around a top-level window (title bar and
// edges), known before the window shows: a window placed by the outer
// rectangle a program remembered lands there at once, instead of moving by
// the frame once the window manager has framed it.
#include <QMargins>
#include <QPoint>
#include <optional>

class QWindow;

namespace platform {

// The frame the window manager gives `window` (created, not yet shown:
// its type and size limits already set, as they decide the frame), asked of
// the window manager and waited for at most timeoutMs. nullopt where that
// cannot be asked (no window manager running, one without the request, a
// window system other than X11).
std::optional<QMargins> frameBeforeShowing(QWindow* window, int timeoutMs);

// Where the window's client area is on the screen now, asked of the X
// server: Qt's own idea can be stale (a configure it read while the window
// manager was still framing the window, and the frame's later move is not
// told to the window). nullopt where that cannot be asked.
std::optional<QPoint> placeOnScreen(const QWindow* window);

} // namespace platform
