#include "brevio/display/SpectrumStrip.h"

#include "PictureDifference.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using testsupport::FirstDifference;

// A spectrum's trace across the strip as the waterfall makes it: a point
// for each step along, its height anywhere from the strip's far edge to
// beyond its near one, noise with peaks and drops; now and then a point
// off the strip altogether, which the painter draws.
QPolygon Trace(std::mt19937& rng, bool bVertical, const QRect& strip, int nStep)
{
    QPolygon points;
    const int along = bVertical ? strip.height() : strip.width();
    const int across = bVertical ? strip.width() : strip.height();
    int level = int(rng() % unsigned(across + 1));
    for (int p = 0; p <= along; p += nStep) {
        const unsigned kind = rng() % 20;
        if (kind == 0)
            level = 0;
        else if (kind == 1)
            level = across;
        else
            level = std::clamp(level + int(rng() % 11) - 5, 0, across);
        int depth = across - level;
        if (rng() % 400 == 0)
            depth = across + 3;
        points << (bVertical ? QPoint(strip.left() + depth, strip.top() + along - p)
                             : QPoint(strip.left() + p, strip.top() + depth));
    }
    return points;
}

} // namespace

// Frame after frame, whichever way the strip lies, with its grid or not,
// moved and resized: what one strip shows is what a strip made for that
// frame alone shows, nothing of the traces before it left behind.
TEST(SpectrumStrip, EachFrameShowsItsOwnTraceAlone)
{
    std::mt19937 rng(817);
    const struct {
        bool vertical;
        QRect rect;
        bool grid;
        int step;
    } stages[] = {
        {false, QRect(0, 120, 700, 40), true, 1},  {false, QRect(0, 120, 700, 40), false, 2},
        {false, QRect(0, 100, 700, 60), true, 3},  {true, QRect(500, 0, 60, 300), true, 1},
        {true, QRect(480, 0, 80, 300), false, 2},  {false, QRect(0, 130, 640, 30), true, 1},
    };
    CSpectrumStrip strip;
    int frames = 0;
    for (const auto& stage : stages) {
        for (int n = 0; n < 60; ++n, ++frames) {
            SCOPED_TRACE("frame " + std::to_string(frames));
            const QPolygon trace = Trace(rng, stage.vertical, stage.rect, stage.step);
            strip.Draw(stage.vertical, stage.rect, stage.grid, trace);
            CSpectrumStrip fresh;
            fresh.Draw(stage.vertical, stage.rect, stage.grid, trace);
            ASSERT_EQ(strip.Rect(), stage.rect);
            ASSERT_EQ(FirstDifference(strip.Image(), fresh.Image()), "");
        }
    }
    strip.Draw(false, QRect(), true, QPolygon());
    EXPECT_FALSE(strip.IsShown());
}
