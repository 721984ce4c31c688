/*
 * Hides the given bars from the screen with WA_DontShowOnScreen until Release, which clears the
 * flag and shows again any window bar Qt already counts as visible.
 */
#include "shared/ui/HeldFloatingBars.h"

void CHeldFloatingBars::Hold(const QList<QWidget*>& bars)
{
    for (QWidget* bar : bars) {
        if (!bar || m_bars.contains(bar))
            continue;
        bar->setAttribute(Qt::WA_DontShowOnScreen, true);
        m_bars.append(bar);
    }
}

void CHeldFloatingBars::Release()
{
    // Copied and cleared first, so IsHolding is already false while the bars show.
    const QList<QPointer<QWidget>> bars = m_bars;
    m_bars.clear();
    for (const QPointer<QWidget>& bar : bars) {
        if (!bar)
            continue;
        bar->setAttribute(Qt::WA_DontShowOnScreen, false);
        // Counted as shown but never mapped: shown again, it maps now.
        if (bar->isWindow() && bar->isVisible()) {
            bar->hide();
            bar->show();
        }
    }
}
