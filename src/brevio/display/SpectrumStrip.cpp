/*
 * Draws the spectrum strip. MakeBackground keeps a black field, with its grid when asked, and
 * rebuilds it only when the size, orientation or grid change. Draw copies that field into the
 * frame image each time and then draws the trace on top.
 */
#include "brevio/display/SpectrumStrip.h"

#include "brevio/display/DisplayTraces.h"
#include "brevio/display/TraceLine.h"

#include <QPainter>
#include <cstring>

void CSpectrumStrip::MakeBackground(bool bVertical, const QSize& size, bool bGrid)
{
    if (m_background.size() == size && m_bBackgroundVertical == bVertical && m_bBackgroundGrid == bGrid)
        return;
    m_background = QImage(size, QImage::Format_RGB32);
    m_background.fill(Qt::black);
    m_bBackgroundVertical = bVertical;
    m_bBackgroundGrid = bGrid;
    if (!bGrid)
        return;
    QPainter painter(&m_background);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    for (const QLine& line : CDisplayTraces::StripGrid(bVertical, QRect(QPoint(0, 0), size)))
        painter.drawLine(line);
}

void CSpectrumStrip::Draw(bool bVertical, const QRect& rectStrip, bool bGrid, const QPolygon& trace)
{
    if (rectStrip.isEmpty()) {
        Discard();
        return;
    }
    MakeBackground(bVertical, rectStrip.size(), bGrid);
    if (m_image.size() != rectStrip.size())
        m_image = QImage(rectStrip.size(), QImage::Format_RGB32);
    // Both images are RGB32 of the same size, so one copy of the background's bytes fills the
    // frame image.
    std::memcpy(m_image.bits(), m_background.constBits(), size_t(m_background.sizeInBytes()));
    m_rect = rectStrip;
    // The trace comes in waterfall coordinates and is moved here to the strip's own.
    CTraceLine::Draw(m_image, trace.translated(-rectStrip.topLeft()), qRgb(0, 255, 0));
}

void CSpectrumStrip::Discard()
{
    m_image = QImage();
    m_rect = QRect();
}
