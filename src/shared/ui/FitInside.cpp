#include "shared/ui/FitInside.h"

#include "shared/ui/DialogGeometry.h"

#include <algorithm>

QRect FitInside(const QRect& rect, const QRect& area, const QSize& least)
{
    if (!area.isValid())
        return rect;
    const QSize size = rect.size().boundedTo(area.size()).expandedTo(least);
    // Past the right or bottom edge it moves back; its top-left corner, where
    // the title and the grip are, stays inside before anything else.
    const int x = std::max(area.left(), std::min(rect.left(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.top() + area.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

QRect FitOnScreens(const QRect& client, const QList<QRect>& areas, const QMargins& frame)
{
    const QRect outer = client.marginsAdded(frame);
    const RECT fitted = DialogGeometry::FitOnScreens(RECT{outer.left(), outer.top(), outer.left() + outer.width(),
                                                          outer.top() + outer.height()},
                                                     areas, true);
    return QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top).marginsRemoved(frame);
}
