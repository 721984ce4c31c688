#pragma once
// A floating bar brought onto a screen smaller than the one it was left on
// keeps the place it was left at, as the windows keep theirs: its place is
// saved there unless the operator moves it meanwhile, so that back on the
// larger screen it is where it was.
#include <QRect>

class QWidget;

namespace FloatingBarPlace {

// Moves the bar's frame inside the area, remembering where it was left.
void BringInside(QWidget* pBar, const QRect& area);
// Before the bar's place is saved: back at the place it was left at,
// unless it was moved since it was brought inside.
void RestoreKept(QWidget* pBar);

} // namespace FloatingBarPlace
