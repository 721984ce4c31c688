#pragma once
// A window laid out larger than the room its screen gives (a desktop scaled
// up, a large font) would keep some of its controls off the screen, out of
// reach of the mouse and out of sight of the operator who tabs to them. Its
// contents go into a scroll area instead, and the window is cut down to the
// room and moved inside it; the operator can still make it as large as its
// layout (up to it: its controls do not grow). A window that fits is left as
// it is.
#include <QMargins>

class QWidget;

// The window is a top-level window already laid out, not yet shown or shown;
// frame is what the window manager puts around it (or a guess). True when
// its contents now scroll.
bool ScrollToFit(QWidget* pWindow, const QMargins& frame);
// The frame of the window's owner, the closest guess for a window the window
// manager has not framed yet, but at least a title bar's and a border's
// worth (a maximised owner has no borders).
QMargins OwnerFrame(const QWidget* pWindow);
// The frame given, at least a title bar's and a border's worth.
QMargins AtLeastAFrame(const QMargins& frame);
