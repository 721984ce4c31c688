/*
 * Tests three front-panel controls, each built on its own without a running program: the VFO
 * display, the meter in segmented and single-colour form, and the indicator lamp. Each test feeds
 * a control values, then checks its texts, its layout rectangles, its invalidation count or the
 * pixels of an image it paints or of a widget grab. Tests that change the global colour settings
 * hold a SettingsGuard so the change is undone when the test ends. countColour turns painted
 * images into pixel counts that can be compared with rectangle areas.
 */
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/IndicatorStatic.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/VfoStatic.h"

#include <QFontMetrics>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {
// Copies the global settings when built and writes the copy back when destroyed, so colours a test
// changes do not carry into later tests.
struct SettingsGuard {
    CSettings saved = GetSettings();
    ~SettingsGuard() { GetSettings() = saved; }
};

// Counts pixels whose colour, converted back to COLORREF, equals the given one, by visiting every
// pixel once.
int countColour(const QImage& image, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += fromQColor(image.pixelColor(x, y)) == colour;
    return n;
}
} // namespace

TEST(VfoStatic, ShowsTheOtherVfoFromTheBandRecordBytes)
{
    CVfoStatic vfo;
    const uint8_t f[4] = {0x00, 0x15, 0xBE, 0x68};  // 1 425 000 tens of Hz
    vfo.SetValues(0, f, 0x01);
    // The band record holds tens of Hz, so 1 425 000 becomes 14 250 000 Hz.
    EXPECT_EQ(vfo.GetFrequency(), 14250000u);
    EXPECT_EQ(vfo.LabelText(), "VFOa");
    EXPECT_EQ(vfo.FrequencyText(), " 14.250.00");
    EXPECT_EQ(vfo.ModeText(), "USB");
    vfo.SetOtherVfo(true, f, 0x01);
    EXPECT_EQ(vfo.LabelText(), "VFOb");

    // Digits are grouped as MHz, kHz and tens of Hz with leading zeros blanked: zero keeps only
    // the dots, and 1 800 000 Hz shows as "  1.800.00".
    EXPECT_EQ(CVfoStatic::FormatFrequency(0), "   .   .  ");
    EXPECT_EQ(CVfoStatic::FormatFrequency(430000000), "430.000.00");
    EXPECT_EQ(CVfoStatic::FormatFrequency(1800000), "  1.800.00");

    // Repaints only on a change.
    const int before = vfo.GetInvalidationCount();
    // The same values again must not invalidate, while a mode byte that differs only in its top
    // bit counts as a change and invalidates once.
    vfo.SetOtherVfo(true, f, 0x01);
    EXPECT_EQ(vfo.GetInvalidationCount(), before);
    vfo.SetOtherVfo(true, f, 0x81);
    EXPECT_EQ(vfo.GetInvalidationCount(), before + 1);

    vfo.resize(200, 24);
    QSignalSpy spy(&vfo, &CVfoStatic::enterFrequencyRequested);
    vfo.show();
    // A double-click requests frequency entry, passing the current frequency in Hz, which the
    // mode-only change left as it was.
    QTest::mouseDClick(&vfo, Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), 14250000u);
    // It paints in the frequency colours.
    const QImage image = vfo.grab().toImage();
    EXPECT_EQ(fromQColor(image.pixelColor(1, 1)), GetSettings().m_colFreqBackground);
}

// On a display narrower than the texts at the panel's sizes (a desktop
// scaled up gives the panel less room), "VFOb", the frequency and the mode
// still stand apart, inside the display, none over another.
TEST(VfoStatic, TheThreeTextsNeverRunIntoEachOther)
{
    const uint8_t f[4] = {0x02, 0x90, 0x20, 0xC0};  // 43 000 000 tens of Hz
    // Both panel sizes at six widths, 12 cases in all, each named by SCOPED_TRACE so a failure
    // shows its size and width.
    for (bool large : {false, true}) {
        for (int width : {260, 200, 160, 130, 110, 90}) {
            SCOPED_TRACE(std::string(large ? "large" : "small") + " panel, " + std::to_string(width) + " wide");
            CVfoStatic vfo;
            vfo.SetLargePanel(large);
            vfo.SetValues(1, f, 0x86);  // DIG-N: the widest mode name
            vfo.resize(width, 22);
            const CVfoStatic::Parts parts = vfo.LaidOut();
            const QRect whole = vfo.rect();
            EXPECT_TRUE(whole.contains(parts.label) && whole.contains(parts.frequency) && whole.contains(parts.mode));
            EXPECT_LT(parts.label.right(), parts.frequency.left()) << "VFOb runs into the frequency";
            EXPECT_LT(parts.frequency.right(), parts.mode.left()) << "the frequency runs into the mode";
            // Each rectangle is exactly as wide as its text in the font LaidOut chose, so a narrow
            // display must be met by fonts and positions, not by cutting text short.
            EXPECT_EQ(QFontMetrics(parts.labelFont).horizontalAdvance(vfo.LabelText()), parts.label.width());
            EXPECT_EQ(QFontMetrics(parts.frequencyFont).horizontalAdvance(vfo.FrequencyText()), parts.frequency.width());
        }
    }
}

TEST(MeterStatic, ColouredSegmentsFillTheWidthAndCapAtTheMaximum)
{
    SettingsGuard guard;
    // Nine colours differing only in red, so each one can be counted apart.
    for (int i = 0; i < 9; ++i)
        GetSettings().m_colTxMeter[i] = RGB(10 + i, 200, 30);
    CMeterStatic meter;
    meter.resize(100, 20);
    meter.SetRange(0, 9);
    // Value 9 is the maximum and 12 lies above it; both must paint the ninth colour on exactly
    // segments 16 and 17.
    for (int value : {9, 12}) {
        meter.SetValue(value);
        QImage image(100, 20, QImage::Format_RGB32);
        meter.Draw(image, false);
        EXPECT_EQ(countColour(image, GetSettings().m_colTxMeter[8]), (CMeterStatic::SegmentRect(16, 100, 20).width() *
                                                                       CMeterStatic::SegmentRect(16, 100, 20).height() +
                                                                   CMeterStatic::SegmentRect(17, 100, 20).width() *
                                                                       CMeterStatic::SegmentRect(17, 100, 20).height()))
            << value;
    }
    // Eighteen segments, 0 to 17, the last ending on the right edge; heights grow from 2 pixels
    // (top 18 of 20) to 3 (top 17), capped at the control's height.
    EXPECT_EQ(CMeterStatic::SegmentRect(17, 100, 20).right(), 99);
    EXPECT_EQ(CMeterStatic::SegmentRect(0, 100, 20).top(), 18);  // the first is 2 pixels high
    EXPECT_EQ(CMeterStatic::SegmentRect(1, 100, 20).top(), 17);
    EXPECT_EQ(CMeterStatic::SegmentRect(17, 100, 10).top(), 0);  // no taller than the control
    // Value 3 of 9 lights 6 of 18 segments, that is 3 × 18 / 9; a negative value lights none.
    EXPECT_EQ(CMeterStatic::LitSegments(3, 9), 6);
    EXPECT_EQ(CMeterStatic::LitSegments(-4, 9), 0);

    // Only changes repaint.
    const int before = meter.GetInvalidationCount();
    // The loop already set 12, so nothing changes and no repaint is asked for.
    meter.SetValue(12);
    EXPECT_EQ(meter.GetInvalidationCount(), before);
}

TEST(MeterStatic, SingleColourWedgeAndItsEdgeCases)
{
    SettingsGuard guard;
    CMeterStatic meter;
    meter.SetBackgroundColour(RGB(0, 0, 0));
    meter.SetForegroundColour(RGB(255, 255, 255));
    QImage image(90, 20, QImage::Format_RGB32);
    meter.SetRange(0, 9);
    meter.SetValue(0);
    // With true, Draw paints the single-colour wedge; at the range's minimum no foreground is
    // painted.
    meter.Draw(image, true);
    EXPECT_EQ(countColour(image, RGB(255, 255, 255)), 0);

    meter.SetValue(9);
    meter.Draw(image, true);
    const int full = countColour(image, RGB(255, 255, 255));
    EXPECT_GT(full, 0);
    // Cut into steps: the column just before each step boundary is background.
    EXPECT_EQ(fromQColor(image.pixelColor(9, 19)), RGB(0, 0, 0));
    EXPECT_EQ(fromQColor(image.pixelColor(5, 19)), RGB(255, 255, 255));

    meter.SetValue(40);  // held at the maximum
    meter.Draw(image, true);
    // A value above the range draws the same wedge as the maximum, and one below it draws nothing.
    EXPECT_EQ(countColour(image, RGB(255, 255, 255)), full);
    meter.SetValue(-3);
    meter.Draw(image, true);
    EXPECT_EQ(countColour(image, RGB(255, 255, 255)), 0);

    // No range: background only, no division by zero.
    meter.SetRange(0, 0);
    meter.SetValue(5);
    meter.Draw(image, true);
    // All 90 × 20 = 1800 pixels stay background.
    EXPECT_EQ(countColour(image, RGB(0, 0, 0)), 90 * 20);

    // Without its buffer the meter paints nothing of its own.
    meter.resize(90, 20);
    meter.SetRange(0, 9);
    meter.SetValue(9);
    meter.CreateBuffer();
    // Mono is switched on after CreateBuffer, and the grab must show the same wedge pixel count as
    // the direct Draw.
    GetSettings().m_bTxMeterMono = 1;
    const QImage shown = meter.grab().toImage();
    EXPECT_EQ(countColour(shown, RGB(255, 255, 255)), full);
}

TEST(IndicatorStatic, DimTextIsOneFifthForeground)
{
    SettingsGuard guard;
    GetSettings().m_colDspBackground = RGB(0, 0, 100);
    GetSettings().m_colDspForeground = RGB(250, 200, 0);
    CIndicatorStatic lamp("NB");
    // Dim text is one fifth foreground and four fifths background: 250/5 = 50 red, 200/5 = 40
    // green, 100 × 4/5 = 80 blue.
    EXPECT_EQ(lamp.TextColour(), RGB(50, 40, 80));
    lamp.SetLit(true);
    EXPECT_EQ(lamp.TextColour(), RGB(250, 200, 0));
    EXPECT_EQ(lamp.BackgroundColour(), RGB(0, 0, 100));
    lamp.resize(40, 16);
    const QImage image = lamp.grab().toImage();
    EXPECT_EQ(fromQColor(image.pixelColor(0, 0)), RGB(0, 0, 100));
}
