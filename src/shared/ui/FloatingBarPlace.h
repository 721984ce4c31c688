#pragma once
// A floating bar keeps the place the operator left it at, as the windows of
// the window area keep theirs (CMdiAreaFitter): every move of it the
// operator makes is its place, the moves that bring it onto a smaller
// screen are not. The place is what is stored, so that back on the larger
// screen the bar is where it was left.
#include <QList>
#include <QPoint>
#include <QRect>

class CRegistry;
class QWidget;

namespace FloatingBarPlace {

// The place the bar was left at, as stored at the last close: it is brought
// onto the screen from there, not from where restoring the bars put it
// (which already cut it down to the screen of this start).
void SetLeftAt(QWidget* pBar, const QPoint& place);
// From now on each move of the bar by the operator, while it floats, is
// its place.
void Follow(QWidget* pBar);
// Moves the bar's frame inside the area, from the place it was left at.
void BringInside(QWidget* pBar, const QRect& area);
// The top-left corner of the client area the bar was left at while
// floating.
QPoint LeftAt(const QWidget* pBar);
// Brings a bar that floats onto the screen it was left on, or onto
// pFallback's screen when that one is not there now.
void BringOnScreen(QWidget* pBar, const QWidget* pFallback);

// The places are stored beside the bars' state, under each bar's name.
// Once the bars' state is restored: each bar that floats has the place it
// was left at, and every bar follows the operator's moves from now on.
void Restore(const QList<QWidget*>& bars, const CRegistry& registry);
// Before the bars' state is saved, which has where they are now: where
// each was left, none for a docked bar.
void Store(const QList<QWidget*>& bars, const CRegistry& registry);

} // namespace FloatingBarPlace
