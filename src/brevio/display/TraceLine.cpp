#include "brevio/display/TraceLine.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// The painter's rules for a thin aliased pen, in 26.6 fixed point along
// each segment's longer axis (the major one, a pixel per step) with the
// other (minor) coordinate carried in 16.16. Where two segments meet, the
// joint pixel is set once, a gap left by a turn is filled, and a turn back
// along the same axis gets a cap.
class Rasteriser {
public:
    Rasteriser(QImage& image, QRgb colour)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()), m_height(image.height()),
          m_colour(colour)
    {
    }

    void Polyline(const QPolygon& points)
    {
        int caps = kBegin;
        for (qsizetype i = 1; i < points.size(); ++i) {
            if (i == points.size() - 1)
                caps |= kEnd;
            Segment(points[i - 1], points[i], caps);
            caps = 0;
        }
    }

private:
    enum { kBegin = 1, kEnd = 2 };
    // Directions: along y down and up, along x right and left.
    enum { kDown = 1, kUp = 2, kRight = 4, kLeft = 8, kAlongY = kDown | kUp, kAlongX = kRight | kLeft };

    static int Slope(int minor, int major)
    {
        return int((long long)(minor) * 65536 / major);
    }
    static int SwappedCaps(int caps) { return ((caps & kBegin) << 1) | ((caps & kEnd) >> 1); }

    void Plot(int x, int y)
    {
        if (unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height))
            reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = m_colour;
    }

    void Segment(QPoint from, QPoint to, int caps)
    {
        const int dx = std::abs(to.x() - from.x());
        const int dy = std::abs(to.y() - from.y());
        const bool alongY = dx < dy;
        if (!alongY && dx == 0)
            return;
        // Major and minor coordinates, in 26.6.
        auto major = [alongY](QPoint p) { return (alongY ? p.y() : p.x()) * 64; };
        auto minor = [alongY](QPoint p) { return (alongY ? p.x() : p.y()) * 64; };
        int a1 = major(from), a2 = major(to), b1 = minor(from), b2 = minor(to);
        int dir = alongY ? kDown : kRight;
        const bool reversed = a1 > a2;
        if (reversed) {
            std::swap(a1, a2);
            std::swap(b1, b2);
            caps = SwappedCaps(caps);
            dir = alongY ? kUp : kLeft;
        }
        const int step = Slope(b2 - b1, a2 - a1);
        int b = b1 * 1024;
        if ((m_lastDir ^ (alongY ? kAlongY : kAlongX)) == dir)
            caps |= reversed ? kEnd : kBegin;
        if (caps & kBegin) {
            a1 -= 32;
            b -= step >> 1;
        }
        if (caps & kEnd)
            a2 += 32;
        int i = (a1 + 32) >> 6;
        int end = (a2 + 32) >> 6;
        const int round = step > 0 ? 32 : 0;
        const int lastMajor = alongY ? m_lastY : m_lastX;
        if ((caps & kBegin) && lastMajor == i + 1)
            ++i;
        if (i == end)
            return;

        b += ((i * 64) + round - a1) * step >> 6;
        // The first and last pixels as (major, minor).
        std::pair<int, int> first(i, b >> 16);
        std::pair<int, int> last(end - 1, (b + (end - i - 1) * step) >> 16);
        if (reversed)
            std::swap(first, last);
        const int firstX = alongY ? first.second : first.first;
        const int firstY = alongY ? first.first : first.second;
        const bool axisAligned = std::abs(step) < (1 << 14);
        if (m_lastX > INT_MIN) {
            if (firstX == m_lastX && firstY == m_lastY) {
                // The joint pixel is the previous segment's.
                if (reversed)
                    --end;
                else {
                    ++i;
                    b += step;
                }
            } else if (m_lastDir != dir &&
                       ((axisAligned && m_lastAxisAligned && m_lastX != firstX && m_lastY != firstY) ||
                        std::abs(m_lastX - firstX) > 1 || std::abs(m_lastY - firstY) > 1)) {
                // A turn left a gap: one pixel more at the joint.
                if (reversed)
                    ++end;
                else {
                    --i;
                    b -= step;
                }
            }
        }
        m_lastDir = dir;
        m_lastAxisAligned = axisAligned;
        do {
            if (alongY)
                Plot(b >> 16, i);
            else
                Plot(i, b >> 16);
            b += step;
        } while (++i < end);
        m_lastX = alongY ? last.second : last.first;
        m_lastY = alongY ? last.first : last.second;
    }

    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
    QRgb m_colour;
    int m_lastX = INT_MIN;
    int m_lastY = INT_MIN;
    int m_lastDir = 0;
    bool m_lastAxisAligned = false;
};

} // namespace

bool CTraceLine::DrawsItself(const QImage& image, const QPolygon& points, QRgb colour)
{
    if ((image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) ||
        qAlpha(colour) != 255 || points.size() < 2 || points.first() == points.last())
        return false;
    const QRect room(0, 0, image.width() + 1, image.height() + 1);
    return std::all_of(points.begin(), points.end(), [&room](const QPoint& p) { return room.contains(p); });
}

void CTraceLine::Draw(QImage& image, const QPolygon& points, QRgb colour)
{
    if (DrawsItself(image, points, colour)) {
        Rasteriser(image, colour).Polyline(points);
        return;
    }
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgba(colour), 1));
    painter.drawPolyline(points);
}
