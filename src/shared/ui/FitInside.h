#pragma once
// A window brought back where the operator can reach it all: moved, and cut
// down where it is larger, so that its rectangle lies inside an area (a
// child inside its main window's window area, a floating bar on the
// screen). It keeps at least its least size, beyond the area if need be.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

QRect FitInside(const QRect& rect, const QRect& area, const QSize& least = QSize(0, 0));

// A main window's kept place (its client rectangle) brought back onto the
// screen it shares most with, or the first screen when it is on none: moved,
// then cut down, so that its frame (title bar, borders) lies inside the
// screen's available area. A place kept on a larger screen would otherwise
// run off a smaller one.
QRect FitOnScreens(const QRect& client, const QList<QRect>& areas, const QMargins& frame = QMargins());
