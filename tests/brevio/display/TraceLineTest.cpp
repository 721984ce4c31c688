/*
 * Tests that CTraceLine::Draw leaves a bitmap pixel for pixel as a one-pixel QPainter polyline in
 * the same colour would. Painted and Drawn fill the same background and then draw by each route,
 * so comparing the two images compares only the line. DrawsItself tells whether Draw handles a
 * case without a painter. The checks cover random polylines, the strip and spectrum traces
 * CDisplayTraces builds, and the cases left to a painter.
 */
#include "brevio/display/TraceLine.h"

#include "brevio/display/DisplayTraces.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Reference picture: the background, then the polyline drawn by QPainter with a one-pixel pen.
QImage Painted(const QSize& size, QImage::Format format, const QPolygon& points, QRgb colour)
{
    QImage image(size, format);
    image.fill(QColor(20, 30, 40));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgba(colour), 1));
    painter.drawPolyline(points);
    return image;
}

// The same background, then the polyline drawn by CTraceLine::Draw, for comparison with Painted.
QImage Drawn(const QSize& size, QImage::Format format, const QPolygon& points, QRgb colour)
{
    QImage image(size, format);
    image.fill(QColor(20, 30, 40));
    CTraceLine::Draw(image, points, colour);
    return image;
}

// Failure message giving the bitmap size and every point, e.g. "3x2: (0,0) (3,2)", so a failing
// case can be rebuilt.
std::string Described(const QSize& size, const QPolygon& points)
{
    std::string text = std::to_string(size.width()) + "x" + std::to_string(size.height()) + ":";
    for (const QPoint& p : points)
        text += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    return text;
}

} // namespace

// Polylines of every shape on bitmaps of every size, their points on the
// bitmap and on the lines just past it where the traces end: long and
// short segments, steep and shallow, turning back, standing still, ending
// where they began.
TEST(TraceLine, APolylineSetsThePixelsAPainterSets)
{
    // A fixed seed makes every run draw the same 30000 cases.
    std::mt19937 rng(70);
    int itself = 0;
    for (int n = 0; n < 30000; ++n) {
        // Widths run 1 to 90 and heights 1 to 50.
        const QSize size(1 + int(rng() % 90), 1 + int(rng() % 50));
        const int w = size.width(), h = size.height();
        QPolygon points;
        const int count = 1 + int(rng() % 10);
        // Coordinates run up to w and h inclusive, one past the last pixel, so points land on the
        // lines just past the bitmap.
        QPoint walk(int(rng() % (w + 1)), int(rng() % (h + 1)));
        for (int i = 0; i < count; ++i) {
            switch (n % 3) {
            case 0:  // anywhere
                points << QPoint(int(rng() % (w + 1)), int(rng() % (h + 1)));
                break;
            case 1:  // small steps, standing still at times
                points << walk;
                // Steps of -2 to +2 on each axis, clamped to the edges; a zero step repeats a
                // point.
                walk = QPoint(std::clamp(walk.x() + int(rng() % 5) - 2, 0, w),
                              std::clamp(walk.y() + int(rng() % 5) - 2, 0, h));
                break;
            default:  // along one axis mostly
                points << walk;
                // Odd n moves right by 0 to 3 with any y. Even n moves up by 0 to 3 with any x.
                walk = n % 2 ? QPoint(std::min(w, walk.x() + int(rng() % 4)), int(rng() % (h + 1)))
                             : QPoint(int(rng() % (w + 1)), std::max(0, walk.y() - int(rng() % 4)));
                break;
            }
        }
        // Every fiftieth polyline ends where it began.
        if (n % 50 == 0)
            points << points.first();
        // Every fourth case uses premultiplied ARGB instead of RGB32.
        const QImage::Format format = n % 4 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        const QRgb colour = n % 2 ? qRgb(0, 255, 0) : qRgb(255, 255, 0);
        // Only counts the cases Draw handles itself; the pixel check below covers all of them.
        itself += CTraceLine::DrawsItself(QImage(size, format), points, colour) ? 1 : 0;
        // ASSERT stops at the first mismatch, reporting the case that produced it.
        ASSERT_TRUE(Drawn(size, format, points, colour) == Painted(size, format, points, colour))
            << Described(size, points);
    }
    // Most were drawn without a painter.
    EXPECT_GT(itself, 25000);
}

// The traces the canvas draws: the spectrum strip below or beside the
// waterfall, and the spectrum alone over the plot.
TEST(TraceLine, TheDisplaysTracesSetThePixelsAPainterSets)
{
    std::mt19937 rng(17);
    std::vector<int> values(2058);
    for (int n = 0; n < 120; ++n) {
        const bool vertical = n % 2;
        // Even n is horizontal and odd n vertical, each with its own range of sizes.
        const int w = vertical ? 200 + int(rng() % 400) : 300 + int(rng() % 1300);
        const int h = vertical ? 300 + int(rng() % 700) : 100 + int(rng() % 300);
        const int minBin = 25 + int(rng() % 40);
        const int maxBin = minBin + 100 + int(rng() % 700);
        const QRect strip = CDisplayTraces::StripRect(vertical, w, h, 10 + int(rng() % 40));
        // The strip's extent in the direction the values rise; values run 0 to room.
        const int room = vertical ? strip.width() : strip.height();
        // Noise, or a smooth hump or two, as the spectrum goes.
        int v = int(rng() % (room + 1));
        for (int b = minBin; b <= maxBin; ++b) {
            // Two cases in three are noise. Every third is a walk of -3 to +3 per bin, clamped to
            // 0 to room.
            v = n % 3 ? int(rng() % (room + 1)) : std::clamp(v + int(rng() % 7) - 3, 0, room);
            values[size_t(b)] = v;
        }
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (vertical ? " vertical" : ""));
        // Moved so the trace is relative to the strip's own bitmap.
        const QPolygon trace = CDisplayTraces::StripTrace(vertical, values.data(), minBin, maxBin, strip, w, h)
                                   .translated(-strip.topLeft());
        // Strip traces must always be drawn without a painter.
        ASSERT_TRUE(CTraceLine::DrawsItself(QImage(strip.size(), QImage::Format_RGB32), trace, qRgb(0, 255, 0)));
        EXPECT_TRUE(Drawn(strip.size(), QImage::Format_RGB32, trace, qRgb(0, 255, 0)) ==
                    Painted(strip.size(), QImage::Format_RGB32, trace, qRgb(0, 255, 0)));
        for (int b = minBin; b <= maxBin; ++b)
            values[size_t(b)] = values[size_t(b)] * (vertical ? w : h) / std::max(1, room);
        const QPolygon spectrum = CDisplayTraces::SpectrumTrace(vertical, values.data(), minBin, maxBin, w, h);
        EXPECT_TRUE(Drawn(QSize(w, h), QImage::Format_RGB32, spectrum, qRgb(0, 255, 0)) ==
                    Painted(QSize(w, h), QImage::Format_RGB32, spectrum, qRgb(0, 255, 0)));
    }
}

// Off its bitmap, a translucent colour or a bitmap of another kind: a
// painter draws it.
TEST(TraceLine, WhatItDoesNotDrawItselfAPainterDraws)
{
    // "away" goes off the 40 x 20 bitmap on every side. "on" reaches at most its far edges.
    const QPolygon away{QPoint(-5, 3), QPoint(10, 40), QPoint(30, -2), QPoint(45, 20)};
    const QPolygon on{QPoint(0, 3), QPoint(10, 20), QPoint(30, 0), QPoint(40, 20)};
    // Each false case breaks one condition: points off the bitmap, a translucent colour, or an
    // RGB16 bitmap.
    EXPECT_FALSE(CTraceLine::DrawsItself(QImage(40, 20, QImage::Format_RGB32), away, qRgb(0, 255, 0)));
    EXPECT_FALSE(CTraceLine::DrawsItself(QImage(40, 20, QImage::Format_RGB32), on, qRgba(0, 255, 0, 128)));
    EXPECT_FALSE(CTraceLine::DrawsItself(QImage(40, 20, QImage::Format_RGB16), on, qRgb(0, 255, 0)));
    EXPECT_TRUE(CTraceLine::DrawsItself(QImage(40, 20, QImage::Format_RGB32), on, qRgb(0, 255, 0)));
    // Where Draw falls back, the pixels must still match a painter's.
    EXPECT_TRUE(Drawn(QSize(40, 20), QImage::Format_RGB32, away, qRgb(0, 255, 0)) ==
                Painted(QSize(40, 20), QImage::Format_RGB32, away, qRgb(0, 255, 0)));
    EXPECT_TRUE(Drawn(QSize(40, 20), QImage::Format_ARGB32_Premultiplied, on, qRgba(0, 255, 0, 128)) ==
                Painted(QSize(40, 20), QImage::Format_ARGB32_Premultiplied, on, qRgba(0, 255, 0, 128)));
    EXPECT_TRUE(Drawn(QSize(40, 20), QImage::Format_RGB16, on, qRgb(0, 255, 0)) ==
                Painted(QSize(40, 20), QImage::Format_RGB16, on, qRgb(0, 255, 0)));
}
