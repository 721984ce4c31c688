#pragma once
// How the display drew a waterfall frame before it kept its history in a
// ring: two bitmaps used in turn, each frame copying the older picture into
// the other shifted by a pixel, drawing the newest line, then the spectrum
// strip (black, grid, trace) straight over the oldest part, blacked out
// again before the next shift. Tests hold the canvas's pictures against it
// pixel for pixel.
#include "brevio/core/DspLibrary.h"
#include "brevio/display/BinMap.h"
#include "brevio/display/DisplayTraces.h"
#include "shared/WinTypes.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>

class CTwoBitmapWaterfall {
public:
    using Palette = std::array<QRgb, 256>;

    void Create(int nWidth, int nHeight)
    {
        for (QImage& image : m_bitmaps)
            image = nWidth > 0 && nHeight > 0 ? QImage(nWidth, nHeight, QImage::Format_RGB32) : QImage();
        m_nShown = -1;
        m_rectPendingStrip = QRect();
        m_bClearPending = true;
    }
    void RequestClear() { m_bClearPending = true; }
    const QImage* GetShown() const { return m_nShown < 0 ? nullptr : &m_bitmaps[size_t(m_nShown)]; }

    // One frame as the canvas's waterfall painter drew it, asking the modem
    // for its values the same way.
    void Frame(bool bVertical, const CBinMap& map, int nLow, int nHigh, COLORREF colBack, const Palette& palette,
               bool bStrip, int nStripPercent, bool bGrid, int nSmoothing, int nMode)
    {
        QImage& target = m_bitmaps[m_bToggle ? 0 : 1];
        QImage& other = m_bitmaps[m_bToggle ? 1 : 0];
        if (target.isNull())
            return;
        if (m_bClearPending) {
            const QRgb fill = colBack == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            target.fill(fill);
            other.fill(fill);
            m_bClearPending = false;
            m_rectPendingStrip = QRect();
        }
        if (!m_rectPendingStrip.isEmpty() && m_nShown >= 0) {
            QPainter(&m_bitmaps[size_t(m_nShown)]).fillRect(m_rectPendingStrip, Qt::black);
            m_rectPendingStrip = QRect();
        }
        const int w = target.width();
        const int h = target.height();
        if (bVertical) {
            for (int y = 0; y < h; ++y)
                std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + 1, other.constScanLine(y),
                            size_t(w - 1) * sizeof(QRgb));
        } else if (h > 1) {
            std::memcpy(target.scanLine(1), other.constScanLine(0), size_t(h - 1) * size_t(target.bytesPerLine()));
        }

        const int nMinBin = CBinMap::FrequencyToBin(nLow);
        const int nMaxBin = CBinMap::FrequencyToBin(nHigh);
        std::array<int, 2058> buffer{};
        fnSetFFTMode(nSmoothing, 255, nMode);
        fnGetFFTData(buffer.data(), nMinBin, nMaxBin);
        const int n = map.size();
        if (bVertical) {
            for (int i = 0; i < std::min(n, h); ++i)
                reinterpret_cast<QRgb*>(target.scanLine(i))[0] = palette[size_t(std::clamp(buffer[map[n - 1 - i]], 0, 255))];
        } else {
            QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(0));
            for (int i = 0; i < std::min(n, w); ++i)
                row[i] = palette[size_t(std::clamp(buffer[map[i]], 0, 255))];
        }

        QRect strip;
        if (bStrip) {
            strip = CDisplayTraces::StripRect(bVertical, w, h, nStripPercent);
            QPainter painter(&target);
            painter.fillRect(strip, Qt::black);
            if (bGrid) {
                painter.setPen(QPen(QColor(128, 128, 128), 1));
                for (const QLine& line : CDisplayTraces::StripGrid(bVertical, strip))
                    painter.drawLine(line);
            }
            fnSetFFTMode(nSmoothing, bVertical ? strip.width() : strip.height(), nMode);
            fnGetFFTData(buffer.data(), nMinBin, nMaxBin);
            painter.setPen(QPen(QColor(0, 255, 0), 1));
            painter.drawPolyline(CDisplayTraces::StripTrace(bVertical, buffer.data(), nMinBin, nMaxBin, strip, w, h));
        }
        m_nShown = m_bToggle ? 0 : 1;
        m_rectPendingStrip = strip;
        m_bToggle = !m_bToggle;
    }

private:
    std::array<QImage, 2> m_bitmaps;
    bool m_bToggle = false;
    bool m_bClearPending = true;
    int m_nShown = -1;
    QRect m_rectPendingStrip;
};
