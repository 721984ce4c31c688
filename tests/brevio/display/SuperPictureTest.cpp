// The Super Browser's boxes as the operator reads them: each box framed in
// its place and nothing of it outside, its signal bar at its left as high
// as the signal, its phase scope's needles, its station's number and the
// newest of its text legible where they belong; on a busy band every
// station's box with its own text, tied to its frequency, and none over
// another. Where each part stands is read off the picture's pixels; text is
// read by laying out the same characters alone in the box font and holding
// the box's pixels to them.
#include "brevio/display/SuperPicture.h"

#include "SuperViewFixture.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/SuperBrowserEngine.h"
#include "shared/FontFactory.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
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

// The rows of column x of the inside that show one of the colours, when they
// are one run and every other row of the column is bare (the ground);
// nullopt otherwise.
struct Run {
    int top;
    int bottom;
    int Height() const { return bottom - top + 1; }
    bool operator==(const Run&) const = default;
};
std::optional<Run> ColumnRun(const QImage& picture, int x, const QRect& inside, std::initializer_list<QRgb> colours,
                             QRgb ground)
{
    std::optional<Run> run;
    bool ended = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb p = picture.pixel(x, y);
        if (std::find(colours.begin(), colours.end(), p) != colours.end()) {
            if (ended)
                return std::nullopt;
            if (!run)
                run = Run{y, y};
            run->bottom = y;
        } else if (p != ground) {
            return std::nullopt;
        } else if (run) {
            ended = true;
        }
    }
    return run;
}

// A part drawn in those colours that stands the box's height (less a pixel
// at most above and below), beginning at one of the columns from..last:
// the columns of the same run that follow; an empty rectangle for none.
QRect Part(const QImage& picture, const QRect& inside, int from, int last, std::initializer_list<QRgb> colours,
           QRgb ground)
{
    for (int x = from; x <= std::min(last, inside.right()); ++x) {
        const std::optional<Run> run = ColumnRun(picture, x, inside, colours, ground);
        if (!run || run->Height() < inside.height() - 2)
            continue;
        int right = x;
        while (right + 1 <= inside.right() && ColumnRun(picture, right + 1, inside, colours, ground) == run)
            ++right;
        return QRect(QPoint(x, run->top), QPoint(right, run->bottom));
    }
    return QRect();
}

// A text laid out alone in the box font, ink on the inside's ground, its
// baseline so that its line stands in the middle of the inside's rows
// (dy pixels off that): what the box would show of it and nothing else.
// When field is not empty it is filled with the ground first and the text
// begins at its left; else the text ends at x.
QImage Alone(const QImage& picture, const QRect& inside, QRgb insideColour, const QFont& font, const QString& text,
             QRgb ink, QRgb ground, const QRect& field, qreal x, int dy)
{
    QImage alone(picture.size(), QImage::Format_RGB32);
    alone.fill(QColor(insideColour));
    QPainter p(&alone);
    p.setClipRect(inside);
    const QFontMetricsF metrics(font);
    if (!field.isEmpty()) {
        p.fillRect(field, QColor(ground));
        x = field.left();
    } else {
        x -= metrics.horizontalAdvance(text);
    }
    const qreal baseline =
        inside.top() + (inside.height() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent() + dy;
    p.setFont(font);
    p.setPen(QColor(ink));
    p.drawText(QPointF(x, baseline), text);
    p.end();
    return alone;
}

// Whether the picture and the text alone agree in every row of the inside
// in the columns from..to.
bool Agree(const QImage& picture, const QImage& alone, const QRect& inside, int from, int to)
{
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = std::max(from, inside.left()); x <= std::min(to, inside.right()); ++x)
            if (picture.pixel(x, y) != alone.pixel(x, y))
                return false;
    return true;
}

// What an operator reads in a box, left to right, as found in its pixels.
struct Reading {
    QRect bar;     // the signal bar
    QRect scope;   // the phase scope
    QRect number;  // the station's number, its field
    int textFrom = 0;  // the columns the text shows in, to the inside's right edge
};

// What an operator would miss or find wrong in the box drawn at box over
// before (the picture as it was): "" when it shows what it must. Where each
// part stands is read off the picture, not worked out as the drawing does:
// the bar at the box's left edge, the scope right after it, the number
// right after them, and the text's newest character at the right edge.
std::string BoxProblem(const QImage& picture, const QImage& before, const QFont& font, const Colours& colours,
                       const RECT& box, const CSuperPicture::BoxContent& c, Reading* pReading = nullptr)
{
    const QRect outer = Rect(box);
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

    const QRect inside = outer.adjusted(1, 1, -1, -1);
    Reading r;
    int from = inside.left();  // where the next part may begin
    int next = inside.left();  // where it begins at the latest, less kSlack
    constexpr int kSlack = 3;  // how far after the one before it may begin
    if (c.bSignal) {
        // The bar stands at the left edge, a pixel off the frame above and
        // below, lit from the bottom as high as the signal. Of it the
        // operator sees what differs from the box's inside: with the
        // unlit colour the inside's (as by default) only the lit part.
        const int top = inside.top() + 1;
        const int bottom = inside.bottom() - 1;
        const double expected = std::clamp(c.nLevel, 0, 99) / 99.0 * (bottom - top + 1);
        const auto barColumn = [&](int x) {
            bool shows = false;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                const QRgb p = picture.pixel(x, y);
                if (p == colours.inside)
                    continue;
                if (p != colours.signal && p != colours.noSignal)
                    return false;
                shows = true;
            }
            return shows;
        };
        int left = inside.left();
        while (left <= inside.left() + kSlack && !barColumn(left))
            ++left;
        if (left > inside.left() + kSlack) {
            if (colours.noSignal != colours.inside || expected >= 1)
                return "no signal bar at the box's left edge";
            next = inside.left() + kSlack + 8;  // a bar unseen in its place: the next part after it
        } else {
            int right = left;
            while (right + 1 <= inside.right() && barColumn(right + 1))
                ++right;
            r.bar = QRect(QPoint(left, top), QPoint(right, bottom));
            if (r.bar.width() < 2 || r.bar.width() > 8)
                return QString::asprintf("a signal bar %d pixels wide", r.bar.width()).toStdString();
            int lit = 0;
            while (lit < r.bar.height() && picture.pixel(left, bottom - lit) == colours.signal)
                ++lit;
            for (int y = r.bar.top(); y <= r.bar.bottom(); ++y)
                for (int x = r.bar.left(); x <= r.bar.right(); ++x) {
                    const QRgb should = y > bottom - lit ? colours.signal : colours.noSignal;
                    if (picture.pixel(x, y) != should)
                        return "signal bar " + At(x, y, picture.pixel(x, y), should);
                }
            if (std::abs(lit - expected) > (c.nLevel <= 0 || c.nLevel >= 99 ? 0.0 : 1.0))
                return QString::asprintf("signal bar at level %d lit %d of %d pixels", c.nLevel, lit, r.bar.height())
                    .toStdString();
            from = next = r.bar.right() + 1;
        }
    }
    if (c.bVector) {
        const QRgb green = qRgb(0, 192, 0);
        r.scope = Part(picture, inside, from, next + kSlack, {qRgb(0, 0, 0), green}, colours.inside);
        if (r.scope.isEmpty())
            return c.bSignal ? "no phase scope after the signal bar" : "no phase scope at the box's left edge";
        if (std::abs(r.scope.width() - r.scope.height()) > 1)
            return QString::asprintf("a phase scope of %dx%d, not square", r.scope.width(), r.scope.height()).toStdString();
        // Each needle from the centre toward its point, seen half way out.
        const int half = r.scope.height() / 2;
        for (int i = 0; i < 8; ++i) {
            const double vx = half * c.vectors[size_t(2 * i)] / 1000.0;
            const double vy = -half * c.vectors[size_t(2 * i + 1)] / 1000.0;
            if (std::hypot(vx, vy) < 3)
                continue;
            const QPoint mid(r.scope.left() + half + int(std::lround(vx / 2)),
                             r.scope.top() + half + int(std::lround(vy / 2)));
            bool seen = false;
            for (int dy = -1; dy <= 1 && !seen; ++dy)
                for (int dx = -1; dx <= 1 && !seen; ++dx)
                    seen = picture.pixel(mid.x() + dx, mid.y() + dy) == green;
            if (!seen)
                return QString::asprintf("needle %d missing at (%d, %d)", i, mid.x(), mid.y()).toStdString();
        }
        from = next = r.scope.right() + 1;
    }
    // The station's number, in its colours, right after the parts before it.
    QImage numberAlone;
    if (c.bLabel || c.bAlarmHit) {
        QRgb ink = colours.text;
        QRgb ground = colours.inside;
        if (c.bTransmit) {
            ink = qRgb(255, 255, 255);
            ground = qRgb(128, 0, 0);
        } else if (c.bAlarmHit) {
            std::swap(ink, ground);
        }
        const QString number = CSuperPicture::LabelText(c.nDspId);
        const int width = QFontMetrics(font).horizontalAdvance(number);
        for (int x = from; x <= next + kSlack && r.number.isEmpty(); ++x)
            for (int dy : {0, -1, 1}) {
                const QRect field = QRect(x, inside.top(), width, inside.height()).intersected(inside);
                if (field.isEmpty())
                    break;
                QImage alone = Alone(picture, inside, colours.inside, font, number, ink, ground, field, 0, dy);
                if (Agree(picture, alone, field, field.left(), field.right())) {
                    r.number = field;
                    numberAlone = alone;
                    break;
                }
            }
        if (r.number.isEmpty())
            return "the number " + number.toStdString() + " does not read after the parts before it";
        from = next = r.number.right() + 1;
    }
    // The newest of the text, ending at the right edge. Next to the number
    // it may be cut off, and a slanted last letter may be cut off at the
    // edge or reach beyond it: there the box shows the text alone or bare.
    r.textFrom = next + kSlack;
    const QString text = c.strText.right(255);
    QImage textAlone;
    const auto textReads = [&](const QImage& alone, int right) {
        if (!Agree(picture, alone, inside, r.textFrom, right))
            return false;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = std::max(right + 1, r.textFrom); x <= inside.right(); ++x)
                if (picture.pixel(x, y) != alone.pixel(x, y) && picture.pixel(x, y) != colours.inside)
                    return false;
        return true;
    };
    if (r.textFrom <= inside.right()) {
        for (int right = inside.right(); right >= inside.right() - 4 && textAlone.isNull(); --right)
            for (int dy : {0, -1, 1}) {
                QImage alone = Alone(picture, inside, colours.inside, font, text, colours.text, colours.inside, QRect(),
                                     right + 1, dy);
                if (textReads(alone, right)) {
                    textAlone = alone;
                    break;
                }
            }
        if (textAlone.isNull())
            return "the text \"" + text.right(20).toStdString() + "\" does not read ending at the box's right edge";
    }
    // The rest of the inside is bare, but for a letter of the number or of
    // the text reaching a little beyond its place.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPoint p(x, y);
            if (r.bar.contains(p) || r.scope.contains(p) || r.number.contains(p) || x >= r.textFrom)
                continue;
            const QRgb seen = picture.pixel(x, y);
            if (seen == colours.inside || (!numberAlone.isNull() && seen == numberAlone.pixel(x, y)) ||
                (!textAlone.isNull() && seen == textAlone.pixel(x, y)))
                continue;
            return "inside " + At(x, y, seen, colours.inside);
        }
    if (pReading)
        *pReading = r;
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
                        const CSuperPicture::BoxContent& c, Reading* pReading = nullptr)
{
    const QImage before = picture.Image().copy();
    picture.DrawBox(box, c);
    return BoxProblem(picture.Image(), before, picture.GetBoxFont(), ColoursOf(picture, s), box, c, pReading);
}

// The width the text showed in, as read.
int Room(const RECT& box, const Reading& reading)
{
    return box.right - 2 - reading.textFrom;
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
            // Drawn first and drawn again (with what it keeps of the first).
            Reading reading;
            for (int time = 0; time < 2; ++time) {
                picture.Fill(RGB(0, 0, 0));
                ASSERT_EQ(DrawAndRead(picture, s, box, c, &reading), "") << "time " << time;
            }
            const int room = Room(box, reading);
            if (room > 0)
                ++(QFontMetricsF(picture.GetBoxFont()).horizontalAdvance(c.strText.right(255)) > room ? overflowing
                                                                                                      : fitting);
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
    picture.Fill(RGB(0, 0, 0));
    Reading reading;
    EXPECT_EQ(DrawAndRead(picture, s, box, c, &reading), "");
    const int room = Room(box, reading);
    const QString last = c.strText.right(255);
    EXPECT_GT(metrics.horizontalAdvance(last), room);
    EXPECT_LT(metrics.horizontalAdvance(last.right(picture.TailLength(last, room))), room)
        << "the text is not kerned closely enough to try the box";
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
// frequency on the scale to its box. Each box as a received character
// redraws it, over the picture as it was: its station's newest text, and
// nothing drawn outside it.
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
    const Colours colours = ColoursOf(picture, CurrentSettings());
    const CBrowserGeometry g = view->Geometry();
    {
        const QImage image = picture.Image().copy();
        // Before the boxes the browser draws its ground, and left of them
        // the ticks and connectors: that is all that shows outside them.
        const CPSK31Settings& s = CurrentSettings();
        const QRgb ground = toQColor(COLORREF(s.m_colBrowserBackground)).rgb();
        const QRgb scale[] = {toQColor(picture.GetConnectorColour()).rgb(),
                              toQColor(COLORREF(s.m_colBrowserSeTickNone)).rgb(),
                              toQColor(COLORREF(s.m_colBrowserSeTickSome)).rgb()};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                bool inABox = false;
                for (int slot = 0; slot < CSuperBrowserEngine::kSlots && !inABox; ++slot)
                    inABox = view->Engine().Channel(slot).HasBox() && Rect(view->Engine().Channel(slot).GetBox()).contains(x, y);
                const QRgb p = image.pixel(x, y);
                if (inABox || p == ground || (x < CSuperBrowserEngine::kBoxLeft && std::count(scale, scale + 3, p)))
                    continue;
                ADD_FAILURE() << "drawn outside every box: " << At(x, y, p, ground);
                x = image.width();
                y = image.height();
            }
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
    }
    for (int slot : stations) {
        SCOPED_TRACE(slot);
        const CSuperChannel& channel = view->Engine().Channel(slot);
        const QImage before = picture.Image().copy();
        Feed(slot, QStringLiteral(" 73"));
        // The redraw the characters asked for, and nothing of the browser's
        // timers meanwhile.
        QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
        CSuperPicture::BoxContent c;
        c.nDspId = slot + 10;
        c.bLabel = CurrentSettings().m_bBrowserShowChNum != 0;
        c.bVector = true;
        c.bSignal = true;
        c.nLevel = CBrowserEnvironment::Instance().GetSignalLevel(c.nDspId);
        CBrowserEnvironment::Instance().GetVectorData(c.vectors.data(), c.nDspId);
        c.strText = channel.GetDisplayText();
        ASSERT_TRUE(c.strText.endsWith(Call(slot - 2) + QStringLiteral(" pse k 73"))) << c.strText.toStdString();
        EXPECT_NE(picture.Image(), before) << "the box was not drawn again";
        EXPECT_EQ(BoxProblem(picture.Image(), before, picture.GetBoxFont(), colours, channel.GetBox(), c), "");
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
