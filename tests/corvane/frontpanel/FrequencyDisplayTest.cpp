// The LCD-style frequency display: which glyphs it composes, what it hides
// without a memory channel, and digit tuning with auto-repeat.
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/PanelArtwork.h"
#include "corvane/frontpanel/RadioStatus.h"
#include "shared/RegisteredEvent.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
// Records each digit-tuning message posted to it as a pair of wParam and lParam, with its time on
// the sink's own clock. In the test below, +1 or -1 arrives as wParam and the digit's place as
// lParam. It consumes that message and passes every other event on.
class DigitSink : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (auto* m = CRegisteredEvent::As(e, RegisteredMessage::nMsgFreqDigit)) {
            // wParam goes through intptr_t before int so that a negative value such as -1 keeps
            // its sign.
            posts << qMakePair(int(intptr_t(m->wParam())), int(m->lParam()));
            times << clock.elapsed();
            return true;
        }
        return QObject::event(e);
    }
    QList<QPair<int, int>> posts;
    QList<qint64> times;
    QElapsedTimer clock;
};

class FrequencyDisplayTest : public ::testing::Test {
protected:
    // Build comes after the resize because it chooses the digit size from the widget's size. At
    // 470 by 150 it chooses size 3, and at 300 by 110 something smaller.
    FrequencyDisplayTest()
    {
        GetSettings().SetDefaults();
        display.resize(470, 150);
        display.Build();
    }
    // Glyph index (0 point, 1 narrow blank, 2 blank digit, 3.. digits) of each place.
    QList<int> row() const
    {
        // Each composed id is matched against the 13 glyph ids of the current digit size. An id
        // that matches none of them is left out of the list.
        QList<int> out;
        for (int id : display.DigitRowIds())
            for (int i = 0; i < 13; ++i)
                if (PanelArtwork::DigitGlyphId(display.DigitSize(), i) == id)
                    out << i;
        return out;
    }
    QString digits() const
    {
        QString text;
        for (int i : row())
            text += i == 0 ? QChar('.') : i == 1 ? QString() : i == 2 ? QChar(' ') : QChar('0' + i - 3);
        return text;
    }
    void show(uint32_t hz)
    {
        // The display takes the frequency as a BCD word rather than in Hz. Update must follow, or
        // the row is not composed again.
        display.SetFrequency(CRadioStatus::HzToBcdWord(hz));
        display.Update();
    }
    CFrequencyDisplay display;
};
} // namespace

TEST_F(FrequencyDisplayTest, LeadingZerosAreBlankAndPointsStay)
{
    // The frequency text other parts read is the row as it shows.
    show(7050000);
    EXPECT_EQ(digits(), "  7.050.00");
    EXPECT_EQ(display.GetFrequencyText(), "7.050.00");
    EXPECT_EQ(display.DigitRowIds().size(), 19);
    // 475000 Hz has no digit before the first point, so every place ahead of it is blank and the
    // text begins with the point.
    show(475000);
    EXPECT_EQ(digits(), "   .475.00");
    EXPECT_EQ(display.GetFrequencyText(), ".475.00");
    show(145500000);
    EXPECT_EQ(digits(), "145.500.00");
    EXPECT_EQ(display.GetFrequencyText(), "145.500.00");
    // The largest digits that leave room for four indicator rows.
    EXPECT_EQ(display.DigitSize(), 3);
    // Resizing alone leaves the digit size as it was; only a new Build picks it again.
    display.resize(300, 110);
    display.Build();
    EXPECT_LT(display.DigitSize(), 3);
}

TEST_F(FrequencyDisplayTest, NoFrequencyShowsOnlyTheBackground)
{
    display.Clear();
    EXPECT_EQ(display.GetFrequencyText(), "");
    const QImage& image = display.Buffer();
    const QRgb background = toQColor(display.GetBackgroundColour()).rgb();
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            other += image.pixel(x, y) != background;
    EXPECT_EQ(other, 0);
}

TEST_F(FrequencyDisplayTest, MeterRowReadsS9PlusAndSegments)
{
    show(14070000);
    // A reading of 12 shows as S, 9, +, 3, 0 and lights 12 segments. 0xFF clears both the row and
    // the segments.
    display.SetSMeter(12);
    display.Update();
    using namespace PanelArtwork;
    EXPECT_EQ(display.MeterRowIds(), QVector<int>({kSmallS, kSmallSpacer, SmallDigitId(9), kSmallSpacer, kSmallPlus,
                                                   kSmallSpacer, SmallDigitId(3), kSmallSpacer, SmallDigitId(0)}));
    EXPECT_EQ(display.MeterSegments(), 12);
    display.SetSMeter(0xFF);
    display.Update();
    EXPECT_TRUE(display.MeterRowIds().isEmpty());
    EXPECT_EQ(display.MeterSegments(), 0);
    // A power reading of 9 switches to the transmit meter and lights 18 segments.
    display.SetPowerMeter(9);
    display.Update();
    EXPECT_TRUE(display.IsShowingTxMeter());
    EXPECT_EQ(display.MeterRowIds(), QVector<int>{kSmallPwr});
    EXPECT_EQ(display.MeterSegments(), 18);
}

TEST_F(FrequencyDisplayTest, MemoryModeWithoutAChannelHidesWhatItCannotKnow)
{
    show(145500000);
    display.SetIndicator(0, true);  // DW stays
    display.SetIndicator(2, true);  // shift goes
    display.SetToneMode(2);
    display.SetCtcssTone(8);
    // With kNoChannel, the caption falls back to the mode's name and the tone text stays empty,
    // even though a tone mode and tone are set.
    display.SetChannelInfo(2, 0x08, CFrequencyDisplay::kNoChannel, "See FT-817 Display");
    EXPECT_EQ(display.CaptionText(), "MEMORY");
    EXPECT_EQ(display.ToneText(), "");
    display.SetChannelInfo(3, 0x08, 4, "UHF S");
    // Channel 4 appears as 005, and tone index 8 appears as 88.5.
    EXPECT_EQ(display.CaptionText(), "MTUNE-005");
    EXPECT_EQ(display.ToneText(), "CTCSS: 88.5");
    display.SetDcsCode(104 + 2);  // taken modulo the table
    EXPECT_EQ(display.ToneText(), "DCS: 026");
    display.SetChannelInfo(0, 0x01, 0, "- Rx -");
    EXPECT_EQ(display.CaptionText(), "VFOa");
}

TEST_F(FrequencyDisplayTest, AReadingThatMayBeOldIsDrawnFaintAndSaysSo)
{
    display.SetChannelInfo(0, 0x01, 0, QStringLiteral("- Rx -"));
    show(14070000);
    // The buffer is copied so that later redraws cannot change this reference image.
    const QImage sure = display.Buffer().copy();
    const QRect digit = display.DigitRect(2);
    ASSERT_FALSE(digit.isEmpty());
    EXPECT_EQ(display.ShownLabel(), "- Rx -");

    display.SetUnsure(true);
    EXPECT_TRUE(display.IsUnsure());
    EXPECT_EQ(display.ShownLabel(), CFrequencyDisplay::UnsureLabel());
    EXPECT_EQ(display.GetFrequencyText(), "14.070.00") << "the last reading stays, marked";
    // The digit's strokes are fainter: closer to the background than before.
    const QColor background = QColor::fromRgb(display.Buffer().pixel(1, display.height() - 2));
    auto distance = [&](const QImage& image) {
        long sum = 0;
        for (int y = digit.top(); y <= digit.bottom(); ++y)
            for (int x = digit.left(); x <= digit.right(); ++x) {
                // The digit's rectangle may reach past the image, so points outside it are
                // skipped.
                if (!image.rect().contains(x, y))
                    continue;
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                sum += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                       std::abs(c.blue() - background.blue());
            }
        return sum;
    };
    // The faint digit must differ from the background by less than 60 % as much as the sure one
    // does.
    EXPECT_LT(distance(display.Buffer()), distance(sure) * 6 / 10);

    display.SetUnsure(false);
    EXPECT_EQ(display.ShownLabel(), "- Rx -");
    // Exact equality shows that the faint state leaves nothing behind once it is cleared.
    EXPECT_EQ(display.Buffer(), sure) << "a fresh reading shows as before";
}

TEST_F(FrequencyDisplayTest, ChangesOnlyRenderTouchesOnlyChangedGlyphs)
{
    show(14070000);
    display.Update();
    // Going from 14070000 to 14070010 changes only place 7. Only the dirty rect's horizontal
    // extent is checked; its top and height are taken from the rect itself.
    show(14070010);  // one digit changes
    const QList<QRect> dirty = display.LastDirtyRects();
    ASSERT_EQ(dirty.size(), 1);
    EXPECT_EQ(dirty[0], QRect(display.DigitRect(7).left(), dirty[0].top(), display.DigitRect(7).width(),
                              dirty[0].height()));
}

TEST_F(FrequencyDisplayTest, ClickOnADigitTunesAndRepeats)
{
    DigitSink sink;
    display.SetTarget(&sink);
    // Without this, presses on a digit post nothing.
    display.EnableDigitTuning(true);
    show(14212340);
    const QRect kHz = display.DigitRect(5);
    sink.clock.start();
    // A press 5 px above the centre of place 5 posts (1, 5); a press 5 px below posts (-1, 5).
    QTest::mousePress(&display, Qt::LeftButton, {}, QPoint(kHz.center().x(), kHz.center().y() - 5));
    // At 0, 1000, 1200 and 1400 ms; a busy machine may run the timers
    // late, never much early (a coarse timer by up to 5 %, and the
    // first post is timed a little after the press).
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.posts.size() >= 4; }, 10000));
    QTest::mouseRelease(&display, Qt::LeftButton, {}, QPoint(kHz.center().x(), kHz.center().y() - 5));
    // This delivers any post still queued at release before the posts are checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sink.posts[0], qMakePair(1, 5));
    EXPECT_EQ(sink.posts[3], qMakePair(1, 5));
    EXPECT_LT(sink.times[0], 500);
    // The limits allow timers to run a little early: 900 is the 1000 ms delay less 10 %, 950 is
    // that delay less 5 %, and 190 is the 200 ms repeat less 5 %. The third post, due at 1200 ms,
    // must therefore come at 1140 ms or later.
    EXPECT_GE(sink.times[1] - sink.times[0], 900);
    // The repeats come faster than the first delay. A repeating timer keeps
    // to its schedule, so a late tick is followed by an early-looking one:
    // only times counted from the press are never early.
    EXPECT_GE(sink.times[2], 950 + 190);
    EXPECT_GE(sink.times[3], 950 + 2 * 190);
    EXPECT_LT(sink.times[3] - sink.times[2], 950);
    sink.posts.clear();
    QTest::mouseClick(&display, Qt::LeftButton, {}, QPoint(kHz.center().x(), kHz.center().y() + 5));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sink.posts, (QList<QPair<int, int>>{{-1, 5}}));
    // HitTestDigit takes global coordinates. The point (1, 1) lies on no digit, so it returns -1.
    EXPECT_EQ(display.HitTestDigit(display.mapToGlobal(display.DigitRect(0).center())), 0);
    EXPECT_EQ(display.HitTestDigit(display.mapToGlobal(QPoint(1, 1))), -1);
}
