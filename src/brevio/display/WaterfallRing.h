#pragma once
// The waterfall's picture history, kept as a ring: one bitmap of plot-area
// size whose lines (columns with frequency vertical, rows with frequency
// horizontal) are reused in turn. A frame writes its newest line over the
// oldest and moves the ring's start, so no pixel of the history is copied;
// the picture is drawn in two parts, from the start to the bitmap's end and
// from its beginning to the start.
#include "shared/WinTypes.h"

#include <QImage>
#include <QPoint>
#include <array>

class CBinMap;
class QPainter;

class CWaterfallRing {
public:
    using Palette = std::array<QRgb, 256>;

    // A new bitmap of plot-area size; the history is gone and the next frame
    // starts on an empty picture. A size with no area gives no bitmap.
    void Create(int nWidth, int nHeight);
    void Discard();
    void RequestClear() { m_bClearPending = true; }
    bool IsClearPending() const { return m_bClearPending; }
    bool IsValid() const { return !m_ring.isNull(); }
    QSize GetSize() const { return m_ring.size(); }

    // Starts a frame: an empty picture when a clear was asked for (black for a
    // black background, else white), then the history moves on by one line:
    // right (vertical) or down (horizontal).
    void BeginFrame(bool bVertical, COLORREF colBack);
    // The newest line from the spectrum values: pixel (0, i) (vertical, row 0
    // the highest frequency) or (i, 0) (horizontal, column 0 the lowest).
    void DrawLine(const int* pBuffer, const CBinMap& map, const Palette& palette);
    // Ends the frame. The spectrum strip covers the picture from line
    // nStripStart on (column or row; the extent or more: no strip); what moves
    // on from under it is black, so the strip never scrolls into the history.
    void EndFrame(int nStripStart);
    bool HasFrame() const { return m_bHasFrame; }
    bool IsVertical() const { return m_bVertical; }

    // The picture's lines 0 .. nLines - 1 as the frame shows them, drawn with
    // their top-left corner at topLeft.
    void Draw(QPainter& painter, const QPoint& topLeft, int nLines) const;
    // The whole picture as the frame shows it, in one bitmap.
    QImage Picture() const;
    // Lines of the picture: columns (vertical) or rows (horizontal).
    int Lines() const { return m_bVertical ? m_ring.width() : m_ring.height(); }

    static Palette MakePalette(const COLORREF* pColours);
    // Palette entry of a spectrum value: above 255 the strongest, below 0 the weakest.
    static int PaletteIndex(int nValue) { return nValue < 0 ? 0 : nValue > 255 ? 255 : nValue; }

private:
    int RingLine(int nLine) const { return (m_nStart + nLine) % Lines(); }
    void BlackLine(int nLine);

    QImage m_ring;
    bool m_bVertical = true;
    int m_nStart = 0;          // the ring line that the picture's line 0 shows
    int m_nBlackFrom = 0;      // the picture is black from this line on (Lines(): nowhere)
    bool m_bClearPending = true;
    bool m_bHasFrame = false;
};
