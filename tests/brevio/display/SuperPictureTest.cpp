// The Super Browser's boxes as the operator reads them: each box framed in
// its place and nothing of it outside, its station's number and the newest
// of its text legible where they belong, its signal bar as high as the
// signal and its phase scope's needles; on a busy band every station's box
// with its own text, tied to its frequency, and none over another. Text is
// read by laying out the same characters alone in the box font and holding
// the box's pixels to them.
#include "brevio/display/SuperPicture.h"

#include "SuperViewFixture.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/SuperBrowserEngine.h"
#include "shared/FontFactory.h"

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::SuperViewFixture;

namespace {

QRect Rect(const RECT& r)
{
    return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

std::string At(int x, int y, QRgb seen, QRgb expected)
{
    return QString::asprintf("(%d, %d) is %06x, not %06x", x, y, seen & 0xFFFFFF, expected & 0xFFFFFF).toStdString();
}

// The colours a box is drawn in.
struct Colours {
    QRgb frame;
    QRgb inside;
    QRgb text;
    QRgb signal;
    QRgb noSignal;
};

Colours ColoursOf(const CSuperPicture& picture, const CPSK31Settings& s)
{
    return {toQColor(picture.GetFrameColour()).rgb(), toQColor(picture.GetInsideColour()).rgb(),
            toQColor(picture.GetTextColour()).rgb(), toQColor(COLORREF(s.m_colBrowserChSignal)).rgb(),
            toQColor(COLORREF(s.m_colBrowserChNoSignal)).rgb()};
}

// Whether area of the picture shows the text as it reads laid out alone in
// the font, ink on ground, centred in the rows given, its right end at the
// area's right edge (else its left end at the left edge); what differs
// otherwise. Another place a pixel off is told as such.
std::string TextProblem(const QImage& picture, const QRect& area, int rowsTop, int rowsHeight, const QFont& font,
                        const QString& text, QRgb ink, QRgb ground, bool bRight)
{
    if (area.isEmpty())
        return std::string();
    const QFontMetricsF metrics(font);
    const qreal x = bRight ? area.right() + 1 - metrics.horizontalAdvance(text) : area.left();
    const qreal baseline = rowsTop + (rowsHeight - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    QPoint first;
    const auto mismatches = [&](int dx, int dy) {
        QImage alone(picture.size(), QImage::Format_RGB32);
        alone.fill(Qt::black);
        QPainter p(&alone);
        p.fillRect(area, QColor(ground));
        p.setClipRect(area);
        p.setFont(font);
        p.setPen(QColor(ink));
        p.drawText(QPointF(x + dx, baseline + dy), text);
        p.end();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x0 = area.left(); x0 <= area.right(); ++x0)
                if ((picture.pixel(x0, y) & 0xFFFFFF) != (alone.pixel(x0, y) & 0xFFFFFF) && count++ == 0 && !dx && !dy)
                    first = QPoint(x0, y);
        return count;
    };
    const int here = mismatches(0, 0);
    if (here == 0)
        return std::string();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && mismatches(dx, dy) == 0)
                return QString::asprintf("\"%s\" shows %d, %d pixels off its place", qPrintable(text.right(20)), dx, dy)
                    .toStdString();
    return QString::asprintf("\"%s\" does not read in (%d, %d, %dx%d): %d pixels differ, the first at (%d, %d)",
                             qPrintable(text.right(20)), area.x(), area.y(), area.width(), area.height(), here,
                             first.x(), first.y())
        .toStdString();
}

// Where an operator finds each part of a box: the signal bar and the phase
// scope from the left, then the station's number two pixels on, then the
// text from two pixels after it to two pixels before the right edge.
struct BoxParts {
    QRect outer;
    QRect inside;
    QRect bar;
    QRect scope;
    QRect label;
    QRect text;
};

BoxParts PartsOf(const QFont& font, const RECT& box, const CSuperPicture::BoxContent& c)
{
    BoxParts parts;
    parts.outer = Rect(box);
    parts.inside = parts.outer.adjusted(1, 1, -1, -1);
    const QRect needles = parts.inside.adjusted(1, 1, -1, -1);  // where the bar and the scope stand
    int left = parts.inside.left();
    if (c.bSignal) {
        parts.bar = QRect(needles.left() + 1, needles.top(), 4, needles.height());
        left += 7;
    }
    if (c.bVector) {
        parts.scope = QRect(needles.left() + (c.bSignal ? 7 : 0), needles.top(), needles.height(), needles.height());
        left += parts.inside.height();
    }
    if (c.bLabel || c.bAlarmHit) {
        const QRect label(left + 2, parts.inside.top(),
                          QFontMetrics(font).horizontalAdvance(CSuperPicture::LabelText(c.nDspId)),
                          parts.inside.height());
        // Cut at the frame where the box is too narrow for it.
        parts.label = label.intersected(parts.inside);
        left = label.right() + 1;
    }
    parts.text = QRect(QPoint(left + 2, parts.inside.top()), QPoint(parts.inside.right() - 2, parts.inside.bottom()));
    return parts;
}

// What an operator would miss or find wrong in the box drawn at box over
// before (the picture as it was): "" when it shows what it must.
std::string BoxProblem(const QImage& picture, const QImage& before, const QFont& font, const Colours& colours,
                       const RECT& box, const CSuperPicture::BoxContent& c)
{
    const BoxParts parts = PartsOf(font, box, c);
    const QRect& outer = parts.outer;
    // Nothing of it outside its place.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!outer.contains(x, y) && picture.pixel(x, y) != before.pixel(x, y))
                return "drawn outside its box: " + At(x, y, picture.pixel(x, y), before.pixel(x, y));
    // Its frame all round.
    for (int x = outer.left(); x <= outer.right(); ++x)
        for (int y : {outer.top(), outer.bottom()})
            if (picture.pixel(x, y) != colours.frame)
                return "frame " + At(x, y, picture.pixel(x, y), colours.frame);
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x : {outer.left(), outer.right()})
            if (picture.pixel(x, y) != colours.frame)
                return "frame " + At(x, y, picture.pixel(x, y), colours.frame);

    const QRect& inside = parts.inside;
    const QRect& bar = parts.bar;
    const QRect& scope = parts.scope;
    const QRect& label = parts.label;
    const QRect& text = parts.text;
    if (!bar.isEmpty()) {
        const int lit = bar.height() * std::clamp(c.nLevel, 0, 99) / 99;
        for (int y = bar.top(); y <= bar.bottom(); ++y)
            for (int x = bar.left(); x <= bar.right(); ++x) {
                const QRgb expected = y > bar.bottom() - lit ? colours.signal : colours.noSignal;
                if (picture.pixel(x, y) != expected)
                    return QString::asprintf("signal bar at level %d: ", c.nLevel).toStdString() +
                           At(x, y, picture.pixel(x, y), expected);
            }
    }
    if (!scope.isEmpty()) {
        const QRgb green = qRgb(0, 192, 0);
        for (int y = scope.top(); y <= scope.bottom(); ++y)
            for (int x = scope.left(); x <= scope.right(); ++x)
                if (picture.pixel(x, y) != qRgb(0, 0, 0) && picture.pixel(x, y) != green)
                    return "scope " + At(x, y, picture.pixel(x, y), qRgb(0, 0, 0));
        // Each needle half way out from the centre toward its point.
        const int half = scope.height() / 2;
        for (int i = 0; i < 8; ++i) {
            const double vx = half * c.vectors[size_t(2 * i)] / 1000.0;
            const double vy = -half * c.vectors[size_t(2 * i + 1)] / 1000.0;
            if (std::hypot(vx, vy) < 3)
                continue;
            const QPoint mid(scope.left() + half + int(std::lround(vx / 2)), scope.top() + half + int(std::lround(vy / 2)));
            bool seen = false;
            for (int dy = -1; dy <= 1 && !seen; ++dy)
                for (int dx = -1; dx <= 1 && !seen; ++dx)
                    seen = picture.pixel(mid.x() + dx, mid.y() + dy) == green;
            if (!seen)
                return QString::asprintf("needle %d missing at (%d, %d)", i, mid.x(), mid.y()).toStdString();
        }
    }
    if (!label.isEmpty()) {
        QRgb ink = colours.text;
        QRgb ground = colours.inside;
        if (c.bTransmit) {
            ink = qRgb(255, 255, 255);
            ground = qRgb(128, 0, 0);
        } else if (c.bAlarmHit) {
            std::swap(ink, ground);
        }
        if (const std::string problem = TextProblem(picture, label, inside.top(), inside.height(), font,
                                                    CSuperPicture::LabelText(c.nDspId), ink, ground, false);
            !problem.empty())
            return "number " + problem;
    }
    if (const std::string problem = TextProblem(picture, text, inside.top(), inside.height(), font,
                                                c.strText.right(255), colours.text, colours.inside, true);
        !problem.empty())
        return "text " + problem;
    // The rest of the inside is bare; a slanted letter may reach two pixels
    // either side of the text and the number.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPoint p(x, y);
            if (bar.contains(p) || scope.contains(p) || label.adjusted(-2, 0, 2, 0).contains(p) ||
                text.adjusted(-2, 0, 2, 0).contains(p))
                continue;
            if (picture.pixel(x, y) != colours.inside)
                return "inside " + At(x, y, picture.pixel(x, y), colours.inside);
        }
    return std::string();
}

// Texts as a busy band fills the boxes: words, calls, figures, punctuation,
// letters beyond ASCII and the gap mark, and pairs that kern in a
// proportional font.
QString BandText(int nSeed, int nLength)
{
    static const QString kPieces[] = {
        QStringLiteral("cq "),   QStringLiteral("de "),    QStringLiteral("G4ABC "), QStringLiteral("AV "),
        QStringLiteral("To "),   QStringLiteral("WAVE "),  QStringLiteral("73! "),   QStringLiteral("599 "),
        QStringLiteral("r\u00e9sum\u00e9 "), QStringLiteral("\u00b1-., "), QStringLiteral("yy"), QStringLiteral("[\u2026] "),
        QStringLiteral("ff fi "), QStringLiteral("[tx] "), QStringLiteral("k"),     QStringLiteral("Wo")};
    QString text;
    unsigned x = unsigned(nSeed) * 2654435761u + 1;
    while (text.size() < nLength) {
        x = x * 1103515245u + 12345u;
        text += kPieces[(x >> 16) % 16];
    }
    return text.left(nLength);
}

struct Font {
    const char* face;
    int points;
    bool bold;
    bool italic;
};
const Font kFonts[] = {{"Courier New", 8, false, false}, {"DejaVu Sans", 9, false, false}, {"DejaVu Serif", 10, true, true}};
const int kWidths[] = {40, 130, 480, 1180};

// The n-th of a table of boxes: every mix of label, alarm, transmit,
// scope and signal bar, with texts from a few characters to past the 255
// a box keeps.
CSuperPicture::BoxContent Content(int n)
{
    CSuperPicture::BoxContent c;
    c.nDspId = 10 + n;
    c.bLabel = n % 3 != 0;
    c.bAlarmHit = n % 7 == 1;
    c.bTransmit = n % 11 == 2;
    c.bVector = n % 2 == 0;
    c.bSignal = n % 4 < 2;
    c.nLevel = n * 9;
    for (int i = 0; i < 16; ++i)
        c.vectors[size_t(i)] = (i * 137 + n * 71) % 2001 - 1000;
    c.strText = BandText(n, n < 4 ? n * 3 : n * 13);
    return c;
}

// Draws the box over the picture as it stands; what is wrong with it.
std::string DrawAndRead(CSuperPicture& picture, const CPSK31Settings& s, const RECT& box,
                        const CSuperPicture::BoxContent& c)
{
    const QImage before = picture.Image().copy();
    picture.DrawBox(box, c);
    return BoxProblem(picture.Image(), before, picture.GetBoxFont(), ColoursOf(picture, s), box, c);
}

class SuperPictureBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentSettings().SetDefaults();
    }
    // Each font and box width of the tables, with the picture ready: one
    // picture throughout, its font and colours changed as the options
    // change them, and back to the first.
    template <typename F>
    void ForEachBox(F&& check)
    {
        CPSK31Settings& s = CurrentSettings();
        const struct {
            COLORREF inside, text;
        } colours[] = {{COLORREF(s.m_colBrowserChInside), COLORREF(s.m_colBrowserChText)}, {RGB(255, 255, 224), RGB(0, 0, 128)},
                       {RGB(0, 64, 0), RGB(255, 255, 255)}};
        CSuperPicture picture;
        for (size_t i : {0, 1, 2, 0}) {
            const Font& font = kFonts[i];
            s.m_colBrowserChInside = int(colours[i].inside);
            s.m_colBrowserChText = int(colours[i].text);
            picture.ApplyColours(s);
            picture.SetBoxFont(CFontFactory(nullptr).CreatePointFont(QString::fromLatin1(font.face), font.points,
                                                                     font.bold, font.italic));
            const int h = QFontMetrics(picture.GetBoxFont()).height() | 1;
            for (int width : kWidths) {
                picture.Create(width + 20, 3 * h);
                const RECT box{10, h / 2, 10 + width, h / 2 + h + 4};
                check(picture, box, std::string(font.face) + ", box " + std::to_string(width));
            }
        }
    }
};

} // namespace

TEST_F(SuperPictureBoxes, EachBoxShowsItsNumberTextScopeAndSignalInItsPlace)
{
    const CPSK31Settings& s = CurrentSettings();
    int fitting = 0;
    int overflowing = 0;
    ForEachBox([&](CSuperPicture& picture, const RECT& box, const std::string& where) {
        for (int n = 0; n < 24; ++n) {
            SCOPED_TRACE(where + ", text " + std::to_string(n));
            const CSuperPicture::BoxContent c = Content(n);
            const int room = PartsOf(picture.GetBoxFont(), box, c).text.width();
            if (room > 0)
                ++(QFontMetricsF(picture.GetBoxFont()).horizontalAdvance(c.strText.right(255)) > room ? overflowing
                                                                                                      : fitting);
            // Drawn first and drawn again (with what it keeps of the first).
            for (int time = 0; time < 2; ++time) {
                picture.Fill(RGB(0, 0, 0));
                ASSERT_EQ(DrawAndRead(picture, s, box, c), "") << "time " << time;
            }
        }
    });
    // Enough of the table fits its box, and enough does not, to say something.
    EXPECT_GT(fitting, 60);
    EXPECT_GT(overflowing, 60);
}

// One station's box as a busy band changes it: its label shown, hit by an
// alarm, transmitting, hidden; the colours changed with the font left; the
// box moved and made wider: each drawing what it must show, whatever the
// box kept from the one before.
TEST_F(SuperPictureBoxes, OneStationsBoxFollowsEveryChangeOfLabelColourAndPlace)
{
    CPSK31Settings& s = CurrentSettings();
    CSuperPicture picture;
    picture.ApplyColours(s);
    const int h = QFontMetrics(picture.GetBoxFont()).height() | 1;
    picture.Create(400, 5 * h);
    CSuperPicture::BoxContent c = Content(5);
    c.bVector = false;
    const auto drawn = [&](const RECT& box, const char* step) {
        SCOPED_TRACE(step);
        picture.Fill(RGB(0, 0, 0));
        EXPECT_EQ(DrawAndRead(picture, s, box, c), "");
    };
    const RECT box{10, h / 2, 210, h / 2 + h + 4};
    c.bLabel = true;
    drawn(box, "label");
    c.bAlarmHit = true;
    drawn(box, "alarm");
    c.bAlarmHit = false;
    c.bTransmit = true;
    drawn(box, "transmitting");
    c.bTransmit = false;
    c.bLabel = false;
    drawn(box, "no label");
    c.bLabel = true;
    c.bSignal = !c.bSignal;
    drawn(box, "signal bar shown or hidden");
    s.m_colBrowserChBorder = int(RGB(200, 0, 200));
    picture.ApplyColours(s);
    drawn(box, "another frame colour");
    s.m_colBrowserChInside = int(RGB(0, 64, 0));
    s.m_colBrowserChText = int(RGB(255, 255, 255));
    picture.ApplyColours(s);
    drawn(box, "other colours");
    drawn(RECT{30, 2 * h, 230, 3 * h + 4}, "moved");
    drawn(RECT{30, 2 * h, 330, 3 * h + 4}, "wider");
    c.nDspId += 1;
    drawn(RECT{30, 2 * h, 330, 3 * h + 4}, "another station");
}

TEST_F(SuperPictureBoxes, ACloselyKernedTextStillReachesTheLeftEdge)
{
    // Measured character by character, closely kerned text in a
    // proportional font is wider than it is laid out: the characters that
    // fill the width laid out alone fall short of the left edge.
    const CPSK31Settings& s = CurrentSettings();
    CSuperPicture picture;
    picture.ApplyColours(s);
    picture.SetBoxFont(CFontFactory(nullptr).CreatePointFont(QStringLiteral("DejaVu Serif"), 10, false, true));
    const QFontMetricsF metrics(picture.GetBoxFont());
    const int h = QFontMetrics(picture.GetBoxFont()).height() | 1;
    picture.Create(1200, 3 * h);
    const RECT box{10, h / 2, 1190, h / 2 + h + 4};
    CSuperPicture::BoxContent c = Content(5);
    c.strText = QStringLiteral("AVAWAYAVTo.To,Yo.Wo.LTAV.").repeated(12);
    const int room = PartsOf(picture.GetBoxFont(), box, c).text.width();
    const QString last = c.strText.right(255);
    ASSERT_GT(metrics.horizontalAdvance(last), room);
    ASSERT_LT(metrics.horizontalAdvance(last.right(picture.TailLength(last, room))), room)
        << "the text is not kerned closely enough to try the box";
    picture.Fill(RGB(0, 0, 0));
    EXPECT_EQ(DrawAndRead(picture, s, box, c), "");
}

TEST(SuperPicture, TheTailOfATextIsWhatFillsTheWidthAndAFewMore)
{
    CSuperPicture picture;
    picture.SetBoxFont(CFontFactory(nullptr).CreatePointFont(QStringLiteral("Courier New"), 8, false, false));
    const qreal advance = QFontMetricsF(picture.GetBoxFont()).horizontalAdvance(QLatin1Char('x'));
    const QString text(300, QLatin1Char('x'));
    const struct {
        int width;
        qsizetype length;
    } cases[] = {{0, 5}, {int(advance * 10.5), 15}, {int(advance * 2.5), 7}, {int(advance * 295.5), 300},
                 {int(advance * 400), 300}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.width);
        EXPECT_EQ(picture.TailLength(text, t.width), std::min<qsizetype>(t.length, text.size()));
    }
    EXPECT_EQ(picture.TailLength(QString(), 100), 0);
}

namespace {
// The call of the n-th station of a busy band.
QString Call(int n)
{
    return QStringLiteral("g4%1%2").arg(QChar(u'a' + n)).arg(QChar(u'z' - n));
}
} // namespace

// A busy stretch of band in the running browser: more stations than fit
// beside their frequencies, so that boxes are moved to free rows. Each
// station shown has its box framed whole with its own number and text,
// none lies over another, and a connector runs from the station's
// frequency on the scale to its box.
TEST_F(SuperViewFixture, OnABusyBandEachBoxShowsItsOwnStationAndNoneLiesOverAnother)
{
    CurrentSettings().m_bBrowserShSignalLvl = 1;
    CurrentSettings().m_bBrowserShVectorData = 1;
    CSuperView* view = Create(QSize(800, 420));
    Start();
    // Twelve stations 60 Hz apart, a box's height or less each.
    std::vector<int> stations;
    for (int i = 0; i < 12; ++i) {
        const int slot = i + 2;
        stations.push_back(slot);
        m_band.m_drift[slot + 10] = 1200 + 60 * i;
        Feed(slot, QStringLiteral("cq cq de %1 %1 pse k").arg(Call(i)).repeated(1 + i % 3));
    }
    Second();
    Second();
    const CSuperPicture& picture = view->Picture();
    const QImage& image = picture.Image();
    const Colours colours = ColoursOf(picture, CurrentSettings());
    const CBrowserGeometry g = view->Geometry();
    std::vector<QRect> shown;
    for (int slot : stations) {
        SCOPED_TRACE(slot);
        const CSuperChannel& channel = view->Engine().Channel(slot);
        ASSERT_TRUE(channel.HasBox()) << "not shown";
        const RECT box = channel.GetBox();
        const QRect outer = Rect(box);
        for (const QRect& other : shown)
            EXPECT_FALSE(outer.intersects(other)) << "lies over another box";
        shown.push_back(outer);
        // Read as drawn: the picture stands in for the one before, outside it.
        CSuperPicture::BoxContent c;
        c.nDspId = slot + 10;
        c.bLabel = CurrentSettings().m_bBrowserShowChNum != 0;
        c.bVector = true;
        c.bSignal = true;
        c.nLevel = CBrowserEnvironment::Instance().GetSignalLevel(c.nDspId);
        CBrowserEnvironment::Instance().GetVectorData(c.vectors.data(), c.nDspId);
        c.strText = channel.GetDisplayText();
        ASSERT_TRUE(c.strText.endsWith(Call(slot - 2) + QStringLiteral(" pse k"))) << c.strText.toStdString();
        EXPECT_EQ(BoxProblem(image, image, picture.GetBoxFont(), colours, box, c), "");
        // Its connector: from the frequency's row at the scale to its box.
        const int yFrequency = int(CSuperBrowserEngine::RowOf(channel.GetCurrentFrequency(), g));
        const QRgb connector = toQColor(picture.GetConnectorColour()).rgb();
        EXPECT_EQ(image.pixel(1, yFrequency), connector) << "at the scale, row " << yFrequency;
        const int yBox = (box.top + box.bottom) / 2;
        const int yEnd = std::abs(yBox - yFrequency) <= 3 ? yFrequency : yBox;
        bool reaches = false;
        for (int dy = -3; dy <= 3; ++dy)
            reaches = reaches || image.pixel(CSuperBrowserEngine::kBoxLeft - 1, yEnd + dy) == connector;
        EXPECT_TRUE(reaches) << "the connector does not reach the box at row " << yEnd;
    }
    // Most of them had to move off their frequency's row to fit.
    int moved = 0;
    for (int slot : stations) {
        const CSuperChannel& channel = view->Engine().Channel(slot);
        const int yFrequency = int(CSuperBrowserEngine::RowOf(channel.GetCurrentFrequency(), g));
        moved += yFrequency < channel.GetBox().top || yFrequency >= channel.GetBox().bottom;
    }
    EXPECT_GE(moved, 3);
}
