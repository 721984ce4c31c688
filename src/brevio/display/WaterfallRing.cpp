#include "brevio/display/WaterfallRing.h"

#include "brevio/display/BinMap.h"

#include <QPainter>
#include <algorithm>

void CWaterfallRing::Create(int nWidth, int nHeight)
{
    // Discarding first resets the start, the black marker and the frame flag along with the
    // bitmap.
    Discard();
    if (nWidth > 0 && nHeight > 0)
        m_ring = QImage(nWidth, nHeight, QImage::Format_RGB32);
    m_bClearPending = true;
}

void CWaterfallRing::Discard()
{
    m_ring = QImage();
    m_nStart = 0;
    m_nBlackFrom = 0;
    m_bHasFrame = false;
}

void CWaterfallRing::BlackLine(int nLine)
{
    const int ring = RingLine(nLine);
    if (m_bVertical) {
        for (int y = 0; y < m_ring.height(); ++y)
            reinterpret_cast<QRgb*>(m_ring.scanLine(y))[ring] = qRgb(0, 0, 0);
    } else {
        QRgb* row = reinterpret_cast<QRgb*>(m_ring.scanLine(ring));
        std::fill(row, row + m_ring.width(), qRgb(0, 0, 0));
    }
}

void CWaterfallRing::BeginFrame(bool bVertical, COLORREF colBack)
{
    if (m_ring.isNull())
        return;
    if (bVertical != m_bVertical || !m_bHasFrame) {
        m_bVertical = bVertical;
        m_nStart = 0;
        m_nBlackFrom = Lines();
    }
    if (m_bClearPending) {
        m_ring.fill(colBack == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // The fill leaves no line black unless the background is black, so the black region is
        // reset.
        m_nBlackFrom = Lines();
        m_bClearPending = false;
    }
    // The oldest line becomes the newest; everything else moves on by one.
    const int n = Lines();
    // Adding n before subtracting keeps the result non-negative: with n = 100 and a start of 0,
    // the new start is 99.
    m_nStart = (m_nStart + n - 1) % n;
    // Each picture line moved on by one, so the first black line is one further on, until it
    // passes the end.
    if (m_nBlackFrom < n)
        ++m_nBlackFrom;
}

void CWaterfallRing::DrawLine(const int* pBuffer, const CBinMap& map, const Palette& palette)
{
    if (m_ring.isNull())
        return;
    const int n = map.size();
    const int line = m_nStart;
    if (m_bVertical) {
        // Row 0 at the top is the highest frequency; the entry below the last row is clipped.
        const int rows = std::min(n, m_ring.height());
        for (int i = 0; i < rows; ++i) {
            // Rows run from the highest frequency down: with n = 4, row 0 takes map[3].
            const int v = PaletteIndex(pBuffer[map[n - 1 - i]]);
            reinterpret_cast<QRgb*>(m_ring.scanLine(i))[line] = palette[size_t(v)];
        }
    } else {
        QRgb* row = reinterpret_cast<QRgb*>(m_ring.scanLine(line));
        const int cols = std::min(n, m_ring.width());
        for (int i = 0; i < cols; ++i)
            row[i] = palette[size_t(PaletteIndex(pBuffer[map[i]]))];
    }
}

void CWaterfallRing::EndFrame(int nStripStart)
{
    if (m_ring.isNull())
        return;
    m_bHasFrame = true;
    // Only the lines newly under the strip need blacking: one a frame, once
    // the strip has been there a frame.
    const int from = std::max(0, nStripStart);
    for (int line = from; line < m_nBlackFrom; ++line)
        BlackLine(line);
    // The black region now starts at the strip, or stays where it was if that is earlier.
    m_nBlackFrom = std::min(m_nBlackFrom, from);
}

void CWaterfallRing::Draw(QPainter& painter, const QPoint& topLeft, int nLines) const
{
    if (m_ring.isNull() || !m_bHasFrame)
        return;
    const int n = Lines();
    nLines = std::clamp(nLines, 0, n);
    // From the start to the bitmap's end, then from its beginning.
    const int first = std::min(nLines, n - m_nStart);
    const int second = nLines - first;
    if (m_bVertical) {
        const int h = m_ring.height();
        if (first > 0)
            painter.drawImage(topLeft, m_ring, QRect(m_nStart, 0, first, h));
        if (second > 0)
            painter.drawImage(topLeft + QPoint(first, 0), m_ring, QRect(0, 0, second, h));
    } else {
        const int w = m_ring.width();
        if (first > 0)
            painter.drawImage(topLeft, m_ring, QRect(0, m_nStart, w, first));
        if (second > 0)
            painter.drawImage(topLeft + QPoint(0, first), m_ring, QRect(0, 0, w, second));
    }
}

QImage CWaterfallRing::Picture() const
{
    if (m_ring.isNull() || !m_bHasFrame)
        return QImage();
    QImage picture(m_ring.size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    // Source mode copies the ring's pixels as they are instead of blending them onto the
    // uninitialised bitmap.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    Draw(painter, QPoint(0, 0), Lines());
    return picture;
}

CWaterfallRing::Palette CWaterfallRing::MakePalette(const COLORREF* pColours)
{
    Palette palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = qRgb(GetRValue(pColours[i]), GetGValue(pColours[i]), GetBValue(pColours[i]));
    return palette;
}
