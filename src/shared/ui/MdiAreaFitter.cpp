#include "shared/ui/MdiAreaFitter.h"

#include "shared/ui/FitInside.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QVariant>
#include <QWidget>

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
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto* window = qobject_cast<QMdiSubWindow*>(watched);
        if (window && window->isVisible() && !window->isMaximized() && !window->isMinimized() &&
            !window->property("fitting").toBool())
            window->setProperty("normalPlace", window->geometry());
    }
    return false;
}
