#include "brevio/display/SuperPicture.h"

#include "PictureDifference.h"

#include "brevio/core/PSK31Settings.h"
#include "shared/FontFactory.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::FirstDifference;

QRect Rect(const RECT& r)
{
    return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

RECT Deflate(const RECT& r, int d)
{
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Where a box's text goes: after the reserved squares and the label, two
// pixels in from either side.
QRect TextRect(const CSuperPicture& picture, const RECT& box, const CSuperPicture::BoxContent& c)
{
    const RECT inner = Deflate(box, 1);
    const int height = inner.bottom - inner.top;
    int left = inner.left + (c.bVector ? height : 0) + (c.bSignal ? 7 : 0);
    if (c.bLabel || c.bAlarmHit)
        left += 2 + QFontMetrics(picture.GetBoxFont()).horizontalAdvance(CSuperPicture::LabelText(c.nDspId));
    return QRect(QPoint(left + 2, inner.top), QPoint(inner.right - 1 - 2, inner.bottom - 1));
}

// A box drawn as it was while every character of its last 255 was laid out,
// however few of them show.
void DrawBoxWhole(QImage& image, const CSuperPicture& picture, const CPSK31Settings& s, const RECT& box,
                  const CSuperPicture::BoxContent& c)
{
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(COLORREF(s.m_colBrowserChBorder)));
    p.drawRect(Rect(box));
    const RECT inner = Deflate(box, 1);
    p.setBrush(toQColor(COLORREF(s.m_colBrowserChInside)));
    p.drawRect(Rect(inner));
    const int height = inner.bottom - inner.top;
    const int reserved = (c.bVector ? height : 0) + (c.bSignal ? 7 : 0);
    p.setFont(picture.GetBoxFont());
    if (c.bLabel || c.bAlarmHit) {
        const QString label = CSuperPicture::LabelText(c.nDspId);
        const QRect labelRect(inner.left + reserved + 2, inner.top,
                              QFontMetrics(picture.GetBoxFont()).horizontalAdvance(label), height);
        QColor background = toQColor(COLORREF(s.m_colBrowserChInside));
        QColor text = toQColor(COLORREF(s.m_colBrowserChText));
        bool filled = false;
        if (c.bTransmit) {
            background = QColor(128, 0, 0);
            text = Qt::white;
            filled = true;
        } else if (c.bAlarmHit) {
            std::swap(background, text);
            filled = true;
        }
        if (filled)
            p.fillRect(labelRect, background);
        p.setPen(text);
        p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
    const QRect textRect = TextRect(picture, box, c);
    p.setPen(toQColor(COLORREF(s.m_colBrowserChText)));
    p.setClipRect(Rect(inner));
    p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, c.strText.right(255));
    p.setClipping(false);
    const RECT shrunk = Deflate(box, 2);
    const int shrunkHeight = shrunk.bottom - shrunk.top;
    if (c.bSignal) {
        const QRect bar(shrunk.left + 1, shrunk.top, 4, shrunkHeight);
        p.fillRect(bar, toQColor(COLORREF(s.m_colBrowserChNoSignal)));
        const int filled = shrunkHeight * std::clamp(c.nLevel, 0, 99) / 99;
        p.fillRect(QRect(bar.left(), bar.bottom() + 1 - filled, 4, filled), toQColor(COLORREF(s.m_colBrowserChSignal)));
    }
    if (c.bVector) {
        const int left = shrunk.left + (c.bSignal ? 7 : 0);
        const QRect square(left, shrunk.top, shrunkHeight, shrunkHeight);
        p.fillRect(square, Qt::black);
        const int half = shrunkHeight / 2;
        const QPoint centre(square.left() + half, square.top() + half);
        p.setPen(QPen(QColor(0, 192, 0), 1));
        for (int i = 0; i < 8; ++i)
            p.drawLine(centre, QPoint(centre.x() + half * c.vectors[size_t(2 * i)] / 1000,
                                      centre.y() - half * c.vectors[size_t(2 * i + 1)] / 1000));
    }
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

TEST_F(SuperPictureBoxes, ABoxShowsTheSamePixelsAsWithItsWholeTextLaidOut)
{
    const CPSK31Settings& s = CurrentSettings();
    int fitting = 0;
    int overflowing = 0;
    ForEachBox([&](CSuperPicture& picture, const RECT& box, const std::string& where) {
        for (int n = 0; n < 24; ++n) {
            SCOPED_TRACE(where + ", text " + std::to_string(n));
            const CSuperPicture::BoxContent c = Content(n);
            const int width = TextRect(picture, box, c).width();
            if (width > 0)
                ++(QFontMetricsF(picture.GetBoxFont()).horizontalAdvance(c.strText.right(255)) > width ? overflowing
                                                                                                        : fitting);
            QImage whole(picture.Size(), QImage::Format_RGB32);
            whole.fill(Qt::black);
            DrawBoxWhole(whole, picture, s, box, c);
            // Drawn first and drawn again (with what it keeps of the first).
            for (int time = 0; time < 2; ++time) {
                picture.Fill(RGB(0, 0, 0));
                picture.DrawBox(box, c);
                ASSERT_EQ(FirstDifference(picture.Image(), whole), "") << "time " << time;
            }
        }
    });
    // Enough of the table fits its box, and enough does not, to say something.
    EXPECT_GT(fitting, 60);
    EXPECT_GT(overflowing, 60);
}

// One station's box as a busy band changes it: its label shown, hit by an
// alarm, transmitting, hidden; the colours changed with the font left; the
// box moved and made wider: each drawing the same as drawn afresh, whatever
// the box kept from the one before.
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
        QImage whole(picture.Size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        DrawBoxWhole(whole, picture, s, box, c);
        picture.Fill(RGB(0, 0, 0));
        picture.DrawBox(box, c);
        EXPECT_EQ(FirstDifference(picture.Image(), whole), "");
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
    const QRect textRect = TextRect(picture, box, c);
    const QString last = c.strText.right(255);
    ASSERT_GT(metrics.horizontalAdvance(last), textRect.width());
    ASSERT_LT(metrics.horizontalAdvance(last.right(picture.TailLength(last, textRect.width()))), textRect.width())
        << "the text is not kerned closely enough to try the box";
    picture.Fill(RGB(0, 0, 0));
    picture.DrawBox(box, c);
    QImage whole(picture.Size(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    DrawBoxWhole(whole, picture, s, box, c);
    EXPECT_EQ(FirstDifference(picture.Image(), whole), "");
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
