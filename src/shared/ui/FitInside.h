#pragma once
// A window brought back where the operator can reach it all: moved, and cut
// down where it is larger, so that its rectangle lies inside an area (a
// child inside its main window's window area, a floating bar on the
// screen). It keeps at least its least size, beyond the area if need be.
#include <QRect>
#include <QSize>

QRect FitInside(const QRect& rect, const QRect& area, const QSize& least = QSize(0, 0));
