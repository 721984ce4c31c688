#pragma once
// A display trace drawn into its bitmap: the pixels a painter's 1-pixel pen
// (square caps, no antialiasing) sets for the same polyline, set straight
// into the bitmap. The spectrum strip draws its trace sixteen times a
// second, and a painter takes a few times as long to find the same pixels.
#include <QImage>
#include <QPolygon>
#include <QRgb>

class CTraceLine {
public:
    // The polyline in the colour, as QPainter::drawPolyline with QPen(colour,
    // 1) draws it on the image.
    static void Draw(QImage& image, const QPolygon& points, QRgb colour);
    // Whether Draw sets the pixels itself (else it has a painter draw them):
    // an opaque colour on a 32-bit bitmap, an open polyline, and every point
    // on the bitmap or on the line just past its right or bottom edge, where
    // the traces end.
    static bool DrawsItself(const QImage& image, const QPolygon& points, QRgb colour);
};
