#pragma once
// Bars that may come back floating are kept off the screen until their main
// window is up. Mapped before it, a bar is taken by the window manager for a
// window of no one's (transient for a window it does not manage yet), so a
// click in the main window, or a window opened in it, covers the bar; and a
// bar floated, hidden and shown again while the window manager is still
// taking it in can stay unmapped for good, though the program counts it as
// shown (ticked in View > Toolbars) and a click there only hides it.
#include <QList>
#include <QPointer>
#include <QWidget>

class CHeldFloatingBars {
public:
    // From now on nothing of these bars reaches the screen, whatever is
    // restored into them.
    void Hold(const QList<QWidget*>& bars);
    // Once the main window is shown: the bars held go back to the screen, a
    // floating one shown goes up, above the main window.
    void Release();
    bool IsHolding() const { return !m_bars.isEmpty(); }

private:
    QList<QPointer<QWidget>> m_bars;
};
