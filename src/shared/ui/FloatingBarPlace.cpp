#include "shared/ui/FloatingBarPlace.h"

#include "shared/ui/FitInside.h"

#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kKept = "keptPlace";
constexpr const char* kBroughtTo = "broughtInsideTo";
} // namespace

namespace FloatingBarPlace {

void BringInside(QWidget* pBar, const QRect& area)
{
    if (!pBar)
        return;
    const QRect frame = pBar->frameGeometry();
    const QRect fitted = FitInside(frame, area, frame.size());
    if (fitted.topLeft() == frame.topLeft())
        return;
    // Brought in twice (another start on the small screen), the place it
    // was left at stays the first one.
    if (!pBar->property(kKept).isValid())
        pBar->setProperty(kKept, frame.topLeft());
    pBar->setProperty(kBroughtTo, fitted.topLeft());
    pBar->move(fitted.topLeft());
}

void RestoreKept(QWidget* pBar)
{
    if (!pBar || !pBar->property(kKept).isValid())
        return;
    const QPoint kept = pBar->property(kKept).toPoint();
    // Docked since, or moved by the operator: where it is now is its place.
    const bool moved = !pBar->isWindow() || pBar->frameGeometry().topLeft() != pBar->property(kBroughtTo).toPoint();
    pBar->setProperty(kKept, QVariant());
    pBar->setProperty(kBroughtTo, QVariant());
    if (!moved)
        pBar->move(kept);
}

} // namespace FloatingBarPlace
