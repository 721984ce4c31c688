#include "brevio/display/BinMap.h"
#include "brevio/display/DisplayTraces.h"
#include "brevio/display/WaterfallRing.h"

#include <QPainter>

#include <gtest/gtest.h>
#include <vector>

namespace {
CWaterfallRing::Palette GreyRamp()
{
    std::vector<COLORREF> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = RGB(i, 255 - i, i / 2);
    return CWaterfallRing::MakePalette(colours.data());
}
} // namespace

TEST(WaterfallRing, VerticalFramesScrollRightWithTheHighestFrequencyOnTop)
{
    const auto palette = GreyRamp();
    CWaterfallRing ring;
    ring.Create(4, 3);
    EXPECT_TRUE(ring.Picture().isNull());
    CBinMap map;
    map.Build(0, 3, 4);  // four rows; the fourth falls below the bitmap
    std::vector<int> buffer(2058, 0);

    // Six frames: the ring's start goes round more than once.
    for (int frame = 0; frame < 6; ++frame) {
        for (int i = 0; i < map.size(); ++i)
            buffer[map[i]] = 0;
        buffer[map[3]] = 10 * (frame + 1);  // highest frequency: the top row
        ring.BeginFrame(true, RGB(0, 0, 0));
        ring.DrawLine(buffer.data(), map, palette);
        ring.EndFrame(ring.Lines());
        const QImage shown = ring.Picture();
        ASSERT_EQ(shown.size(), QSize(4, 3));
        // Newest on the left; the cleared picture shows black where no frame has been.
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(shown.pixel(x, 0), x <= frame ? palette[size_t(10 * (frame + 1 - x))] : qRgb(0, 0, 0))
                << "frame " << frame << " column " << x;
    }
}

TEST(WaterfallRing, HorizontalFramesScrollDownAndValuesAreCapped)
{
    const auto palette = GreyRamp();
    CWaterfallRing ring;
    ring.Create(3, 3);
    CBinMap map;
    map.Build(0, 12, 4);
    std::vector<int> buffer(2058, 0);
    buffer[map[0]] = 999;   // above 255: the strongest entry
    buffer[map[1]] = -40;   // below 0: the weakest
    buffer[map[2]] = 128;
    ring.BeginFrame(false, RGB(10, 10, 10));
    ring.DrawLine(buffer.data(), map, palette);
    ring.EndFrame(ring.Lines());
    buffer[map[0]] = 1;
    ring.BeginFrame(false, RGB(10, 10, 10));
    ring.DrawLine(buffer.data(), map, palette);
    ring.EndFrame(ring.Lines());

    const QImage shown = ring.Picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(0, 0), palette[1]);
    EXPECT_EQ(shown.pixel(0, 1), palette[255]);
    EXPECT_EQ(shown.pixel(1, 1), palette[0]);
    EXPECT_EQ(shown.pixel(2, 1), palette[128]);
    // A background that is not black clears to white.
    EXPECT_EQ(shown.pixel(0, 2), qRgb(255, 255, 255));

    // Drawn in part, from the newest row on.
    QImage part(3, 3, QImage::Format_RGB32);
    part.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&part);
        ring.Draw(painter, QPoint(0, 1), 2);
    }
    EXPECT_EQ(part.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(part.pixel(0, 1), palette[1]);
    EXPECT_EQ(part.pixel(0, 2), palette[255]);
}

TEST(WaterfallRing, StripDoesNotScrollIntoTheHistoryAndClearStartsEmpty)
{
    const auto palette = GreyRamp();
    CWaterfallRing ring;
    ring.Create(6, 2);
    CBinMap map;
    map.Build(0, 8, 3);
    std::vector<int> buffer(2058, 200);
    const QRect strip = CDisplayTraces::StripRect(true, 6, 2, 50);  // right half
    EXPECT_EQ(strip, QRect(3, 0, 3, 2));
    for (int frame = 0; frame < 4; ++frame) {
        ring.BeginFrame(true, 0);
        ring.DrawLine(buffer.data(), map, palette);
        ring.EndFrame(strip.left());
    }
    // The history left of the strip is waterfall; under the strip it is black.
    QImage shown = ring.Picture();
    EXPECT_EQ(shown.pixel(2, 0), palette[200]);
    EXPECT_EQ(shown.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(5, 1), qRgb(0, 0, 0));
    // Without the strip the next frame shows black where the strip was, not history.
    ring.BeginFrame(true, 0);
    ring.DrawLine(buffer.data(), map, palette);
    ring.EndFrame(ring.Lines());
    shown = ring.Picture();
    EXPECT_EQ(shown.pixel(3, 0), palette[200]);
    EXPECT_EQ(shown.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(5, 0), qRgb(0, 0, 0));

    ring.RequestClear();
    ring.BeginFrame(true, 0);
    ring.EndFrame(ring.Lines());
    EXPECT_EQ(ring.Picture().pixel(1, 0), qRgb(0, 0, 0));

    ring.Create(0, 5);
    EXPECT_FALSE(ring.IsValid());
    ring.BeginFrame(true, 0);
    ring.DrawLine(buffer.data(), map, palette);  // nothing to draw into, no crash
    ring.EndFrame(0);
    EXPECT_TRUE(ring.Picture().isNull());
}

TEST(DisplayTraces, StripAndSpectrumTraces)
{
    std::vector<int> buffer(2058, 0);
    for (int b = 25; b <= 29; ++b)
        buffer[size_t(b)] = (b - 25) * 10;
    // Vertical strip over the right 40 % of a 100 x 40 waterfall.
    const QRect strip = CDisplayTraces::StripRect(true, 100, 40, 40);
    EXPECT_EQ(strip, QRect(60, 0, 40, 40));
    QPolygon p = CDisplayTraces::StripTrace(true, buffer.data(), 25, 29, strip, 100, 40);
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[0], QPoint(100, 40));
    EXPECT_EQ(p[1], QPoint(100, 40));
    EXPECT_EQ(p[5], QPoint(60, 0));
    EXPECT_EQ(p[3], QPoint(80, 20));

    const QRect hstrip = CDisplayTraces::StripRect(false, 100, 40, 25);
    EXPECT_EQ(hstrip, QRect(0, 30, 100, 10));
    buffer[29] = 50;  // above the strip's size: held at its edge
    p = CDisplayTraces::StripTrace(false, buffer.data(), 25, 29, hstrip, 100, 40);
    EXPECT_EQ(p[0], QPoint(0, 40));
    EXPECT_EQ(p[5], QPoint(100, 30));

    // Spectrum only: up to but not including the last bin, values not clamped.
    p = CDisplayTraces::SpectrumTrace(false, buffer.data(), 25, 29, 100, 40);
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[4], QPoint(75, 10));
    p = CDisplayTraces::SpectrumTrace(true, buffer.data(), 25, 29, 100, 40);
    EXPECT_EQ(p[0], QPoint(100, 40));
    EXPECT_EQ(p[2], QPoint(90, 30));

    // A range inside one bin divides by nothing.
    p = CDisplayTraces::StripTrace(true, buffer.data(), 25, 25, strip, 100, 40);
    EXPECT_EQ(p.size(), 2);
    p = CDisplayTraces::SpectrumTrace(true, buffer.data(), 25, 25, 100, 40);
    EXPECT_EQ(p.size(), 1);

    const auto grid = CDisplayTraces::StripGrid(true, strip);
    ASSERT_EQ(grid.size(), 9u);
    EXPECT_EQ(grid[0], QLine(64, 0, 64, 40));
    EXPECT_EQ(CDisplayTraces::PlotGrid(false, 100, 40)[4], QLine(0, 20, 100, 20));
}

TEST(DisplayTraces, RawTraceDrawsOnlyTheSamplesItHas)
{
    std::vector<int> samples(2058, 0);
    samples[0] = 32767;
    samples[1] = -32767;
    QPolygon p = CDisplayTraces::RawTrace(false, samples.data(), 3, 100, 40);
    ASSERT_EQ(p.size(), 4);  // the start and three samples, not a point per pixel
    EXPECT_EQ(p[0], QPoint(0, 20));
    EXPECT_EQ(p[1], QPoint(0, 40));   // positive samples below the middle
    EXPECT_EQ(p[2], QPoint(1, 0));
    p = CDisplayTraces::RawTrace(true, samples.data(), 2058, 100, 40);
    ASSERT_EQ(p.size(), 41);
    EXPECT_EQ(p[1], QPoint(100, 0));
    EXPECT_EQ(p[2], QPoint(0, 1));
}
