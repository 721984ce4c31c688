#include "shared/ui/MdiAreaFitter.h"

#include "shared/ui/FitInside.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindowStateChangeEvent>

CMdiAreaFitter::CMdiAreaFitter(QMdiArea* pArea) : QObject(pArea), m_pArea(pArea)
{
    if (!pArea)
        return;
    m_pViewport = pArea->viewport();
    pArea->viewport()->installEventFilter(this);
}

void CMdiAreaFitter::FitAll()
{
    if (!m_pArea)
        return;
    const QRect area = m_pArea->viewport()->rect();
    for (QMdiSubWindow* window : m_pArea->subWindowList())
        if (window->isVisible() && !window->isMaximized() && !window->isMinimized())
            Fit(window, area);
}

void CMdiAreaFitter::Fit(QMdiSubWindow* pWindow, const QRect& area)
{
    if (!pWindow || area.isEmpty())
        return;
    QRect wanted = NormalPlace(pWindow);
    if (!wanted.isValid()) {
        wanted = pWindow->geometry();
        pWindow->setProperty("normalPlace", wanted);
    }
    const QRect fitted = FitInside(wanted, area, pWindow->minimumSize());
    if (fitted == pWindow->geometry())
        return;
    pWindow->setProperty("fitting", true);
    pWindow->setGeometry(fitted);
    pWindow->setProperty("fitting", false);
}

QRect CMdiAreaFitter::NormalPlace(const QWidget* pWindow)
{
    return pWindow ? pWindow->property("normalPlace").toRect() : QRect();
}

bool CMdiAreaFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pViewport) {
        if (event->type() == QEvent::Resize)
            FitAll();
        // Every window of the area, as it joins it.
        if (event->type() == QEvent::ChildAdded)
            if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                window->installEventFilter(this);
        return false;
    }
    auto* window = qobject_cast<QMdiSubWindow*>(watched);
    if (!window)
        return false;
    if (event->type() == QEvent::Show)
        FitLater(window);
    if (event->type() == QEvent::WindowStateChange && !(window->windowState() & kNotNormal)) {
        // Seen before the window's own handling. Back from maximised or
        // minimised, it goes where it was left, not where the area's own
        // restore puts it: the moves of that restore are not a place.
        if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() & kNotNormal) && NormalPlace(window).isValid())
            window->setProperty("fitting", true);
        FitLater(window);
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // Filling the area exactly, it is one the area keeps maximised, for
        // a moment as normal while it hands that state from one window to
        // another (at the start): never a place the operator chose.
        const bool fillsArea = m_pArea && window->geometry() == m_pArea->viewport()->rect();
        if (window->isVisible() && !(window->windowState() & kNotNormal) && !fillsArea &&
            !window->property("fitting").toBool())
            window->setProperty("normalPlace", window->geometry());
    }
    return false;
}

void CMdiAreaFitter::FitLater(QMdiSubWindow* pWindow)
{
    // Once the window has taken its new state and the area its size.
    QTimer::singleShot(0, pWindow, [this, pWindow] {
        pWindow->setProperty("fitting", false);
        if (m_pArea && pWindow->isVisible() && !(pWindow->windowState() & kNotNormal))
            Fit(pWindow, m_pArea->viewport()->rect());
    });
}
