#pragma once
// Where two pictures first differ, for the display tests that hold a
// drawing to another pixel for pixel.
#include <QImage>
#include <QString>
#include <string>

namespace testsupport {

// Empty when both pictures are the same pixel for pixel, else where they first differ.
inline std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QString::asprintf("(%d, %d): %08x, not %08x", x, y, a.pixel(x, y), b.pixel(x, y)).toStdString();
    return std::string();
}

} // namespace testsupport
