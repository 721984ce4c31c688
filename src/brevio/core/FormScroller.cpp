/*
 * Wraps a resizable form view in a frameless scroll area that stretches it to fit but never below
 * its least size, so scroll bars show only when the window is smaller than the form. Registered
 * events sent to the scroller are passed on to the view.
 */
#include "brevio/core/FormScroller.h"

#include "brevio/core/ResizableFormView.h"
#include "shared/RegisteredEvent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>

#include <cstdint>

CFormScroller::CFormScroller(CResizableFormView* pView, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The keys belong to the view's controls, not to scrolling.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    pView->setMinimumSize(pView->GetLeastSize());
    setWidget(pView);
}

CFormScroller::~CFormScroller() = default;

CResizableFormView* CFormScroller::View() const
{
    return qobject_cast<CResizableFormView*>(widget());
}

bool CFormScroller::event(QEvent* event)
{
    // Only events in the registered range that are CRegisteredEvent objects are forwarded to the
    // view.
    if (uint32_t(event->type()) >= 0xC000 && uint32_t(event->type()) <= 0xFFFF && widget()) {
        if (auto* e = dynamic_cast<CRegisteredEvent*>(event)) {
            QCoreApplication::sendEvent(widget(), e);
            return true;
        }
    }
    return QScrollArea::event(event);
}
