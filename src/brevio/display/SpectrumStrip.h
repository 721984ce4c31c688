#pragma once
// The spectrum strip drawn over the waterfall's oldest part: a black field
// with its ten-percent grid, made once for its size, and each frame's trace
// over a copy of it.
#include <QImage>
#include <QPolygon>
#include <QRect>

class CSpectrumStrip {
public:
    // The frame's strip at rectStrip of the waterfall (whose coordinates the
    // trace is in); an empty rectangle shows no strip.
    void Draw(bool bVertical, const QRect& rectStrip, bool bGrid, const QPolygon& trace);
    void Discard();
    bool IsShown() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    // Where the strip lies in the waterfall.
    const QRect& Rect() const { return m_rect; }

private:
    void MakeBackground(bool bVertical, const QSize& size, bool bGrid);

    QImage m_background;
    bool m_bBackgroundVertical = false;
    bool m_bBackgroundGrid = false;
    QImage m_image;
    QRect m_rect;
};
