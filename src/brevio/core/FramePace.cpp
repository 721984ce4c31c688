/*
 * Paces widget repaints to frames. A request made when no frame started within the last
 * kFrameDueMs repaints at once; otherwise it waits, one entry per widget, until Frame() starts the
 * next frame or the single-shot timer fires. Both paths go through RepaintWaiting. One shared
 * instance serves the whole process.
 */
#include "brevio/core/FramePace.h"

#include <utility>

namespace {
void Repaint(QWidget* pWidget, const QRegion& region, bool bWhole)
{
    if (bWhole)
        pWidget->update();
    else
        pWidget->update(region);
}
} // namespace

CFramePace& CFramePace::Instance()
{
    static CFramePace pace;
    return pace;
}

CFramePace::CFramePace()
{
    m_late.setSingleShot(true);
    m_late.setInterval(kFrameDueMs);
    QObject::connect(&m_late, &QTimer::timeout, [this] { RepaintWaiting(); });
}

void CFramePace::Update(QWidget* pWidget)
{
    Add(pWidget, QRegion(), true);
}

void CFramePace::Update(QWidget* pWidget, const QRect& rect)
{
    if (!rect.isEmpty())
        Add(pWidget, QRegion(rect), false);
}

void CFramePace::Add(QWidget* pWidget, const QRegion& region, bool bWhole)
{
    if (!pWidget)
        return;
    // Before the first Frame() call the timer is invalid, so every request repaints at once.
    if (!m_lastFrame.isValid() || m_lastFrame.elapsed() >= kFrameDueMs) {
        Repaint(pWidget, region, bWhole);
        return;
    }
    for (Waiting& w : m_waiting) {
        if (w.widget != pWidget)
            continue;
        // A whole-widget entry stays whole; a partial entry grows by union, or becomes whole when
        // this request is for the whole widget.
        if (!w.bWhole) {
            w.bWhole = bWhole;
            w.region = bWhole ? QRegion() : w.region.united(region);
        }
        return;
    }
    m_waiting.append({pWidget, region, bWhole});
    if (!m_late.isActive())
        m_late.start();
}

void CFramePace::Frame()
{
    m_lastFrame.start();
    RepaintWaiting();
}

bool CFramePace::IsWaiting(const QWidget* pWidget) const
{
    for (const Waiting& w : m_waiting)
        if (w.widget == pWidget)
            return true;
    return false;
}

void CFramePace::RepaintWaiting()
{
    m_late.stop();
    // The list is taken before repainting, so any requests made during the repaints start a new
    // list.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& w : waiting)
        if (w.widget)
            Repaint(w.widget, w.region, w.bWhole);
}
