#include "shared/ui/StatusPane.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

CStatusPane::CStatusPane(QWidget* parent) : QWidget(parent), m_pLabel(new QLabel(this))
{
    // Laid out as the label would be (the spacing beside it goes by its kind).
    setSizePolicy(m_pLabel->sizePolicy());
    m_hint = m_pLabel->sizeHint();
    m_minimumHint = m_pLabel->minimumSizeHint();
}

QSize CStatusPane::sizeHint() const
{
    return m_pLabel->sizeHint();
}

QSize CStatusPane::minimumSizeHint() const
{
    return m_pLabel->minimumSizeHint();
}

bool CStatusPane::event(QEvent* event)
{
    // The label, having no layout above it, asks its holder to lay out anew
    // whenever its text or font changes: the bar hears of it only when the
    // pane would take another size.
    if (event->type() == QEvent::LayoutRequest) {
        const QSize hint = m_pLabel->sizeHint();
        const QSize minimumHint = m_pLabel->minimumSizeHint();
        if (hint != m_hint || minimumHint != m_minimumHint) {
            m_hint = hint;
            m_minimumHint = minimumHint;
            updateGeometry();
        }
        return true;
    }
    return QWidget::event(event);
}

void CStatusPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pLabel->setGeometry(rect());
}
