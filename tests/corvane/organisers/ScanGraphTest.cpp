/*
 * Tests the scan graph's scale on its own, then the CScanGraph widget that draws with it.
 * CScanGraphScale::Compute turns a client rectangle, a label size and a low/high range into frame
 * edges, a plot rectangle, tick positions and the mappings between levels, frequencies and pixels;
 * the first tests check those numbers. The widget tests set a range, call Layout, then add
 * readings, click or resize, and read the result back from its display image, cursor rectangles,
 * label list or a tuner callback installed through SetTuner.
 */
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/organisers/ScanGraph.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every scale test uses this 400 by 200 area with 20 by 10 labels, which gives the frame L=39,
// R=361, T=17, B=176 asserted below.
const RECT kClient{0, 0, 400, 200};
const QSize kLabels(20, 10);

// Each call computes a fresh scale, so no state carries over between cases.
CScanGraphScale scaleFor(uint32_t low, uint32_t high)
{
    CScanGraphScale s;
    s.Compute(kClient, kLabels, low, high);
    return s;
}

// Counts registered messages of one number that reach it.
class MessageCatcher : public QWidget {
public:
    explicit MessageCatcher(uint32_t message) : m_message(message) {}
    int count = 0;

protected:
    // Registered events with the awaited number are counted and accepted by returning true;
    // anything else goes on to QWidget.
    bool event(QEvent* e) override
    {
        if (CRegisteredEvent::As(e, m_message)) {
            ++count;
            return true;
        }
        return QWidget::event(e);
    }

private:
    uint32_t m_message;
};

// Fixes the dial colours that the graph draws with, so that pixels can be compared with the back
// and fill colours the tests build. The destructor puts back the saved values so that later tests
// see the settings as they were.
struct GraphColours {
    GraphColours()
    {
        saved[0] = GetSettings().m_colTuningDialBackground;
        saved[1] = GetSettings().m_colTuningDialForeground;
        GetSettings().m_colTuningDialBackground = RGB(0, 0, 64);
        GetSettings().m_colTuningDialForeground = RGB(255, 255, 0);
    }
    ~GraphColours()
    {
        GetSettings().m_colTuningDialBackground = saved[0];
        GetSettings().m_colTuningDialForeground = saved[1];
    }
    COLORREF saved[2];
};

} // namespace

TEST(ScanGraphScale, FrameAndLevels)
{
    const CScanGraphScale s = scaleFor(7000000, 7100000);
    EXPECT_EQ(s.L, 39);
    EXPECT_EQ(s.R, 361);
    EXPECT_EQ(s.T, 17);
    EXPECT_EQ(s.B, 176);
    // The plot lies one pixel inside the frame on the left, right and bottom: left 40 = L+1, right
    // 360 = R-1, bottom 175 = B-1. W and H are its width and height.
    EXPECT_EQ(s.plotRect, (RECT{40, 17, 360, 175}));
    EXPECT_EQ(s.W, 320);
    EXPECT_EQ(s.H, 158);
    EXPECT_EQ(s.LevelY(15), s.plotRect.top);
    EXPECT_EQ(s.LevelY(0), s.B - 1);
    // Worked: 158 * 8 / 15 is 84 in integer division, so level 8 sits at y = 91.
    EXPECT_EQ(s.LevelY(8), 175 - 158 * 8 / 15);

    QStringList shown;
    for (int i = 0; i < 16; ++i)
        if (CScanGraphScale::IsMajorLevel(i))
            shown << CScanGraphScale::LevelLabel(i);
    EXPECT_EQ(shown, QStringList({"2", "4", "6", "8", "+10", "+30", "+60"}));
}

TEST(ScanGraphScale, FrequencyScaleSteps)
{
    struct Case {
        uint32_t low, high;
        bool scale;
        uint32_t major, minor, start, end;
    };
    // The range 7.003 to 7.097 MHz is widened to a 7.0 to 7.1 axis on its 10 kHz majors. The empty
    // ranges at 7 MHz and at zero get no scale.
    const Case cases[] = {
        {7000000, 7100000, true, 10000, 2000, 7000000, 7100000},
        {7003000, 7097000, true, 10000, 2000, 7000000, 7100000},
        {1000000, 60000000, true, 5000000, 1000000, 0, 60000000},
        {14000000, 14005000, true, 1000, 200, 14000000, 14005000},
        {100000000, 260000000, false, 0, 0, 0, 0},  // 16 intervals of 10 MHz: too wide
        {7000000, 7000000, false, 0, 0, 0, 0},
        {0, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CScanGraphScale s = scaleFor(c.low, c.high);
        SCOPED_TRACE(c.low);
        EXPECT_EQ(s.bHasScale, c.scale);
        EXPECT_EQ(s.nMajor, c.major);
        if (!c.scale)
            continue;
        EXPECT_EQ(s.nMinor, c.minor);
        EXPECT_EQ(s.nAxisStart, c.start);
        EXPECT_EQ(s.nAxisEnd, c.end);
    }

    const CScanGraphScale s = scaleFor(7000000, 7100000);
    ASSERT_EQ(s.majorTicks.size(), 11u);
    EXPECT_EQ(s.majorTicks.front(), 0);
    EXPECT_EQ(s.majorTicks.back(), s.W);
    // Ten 10 kHz intervals over 320 pixels put each major tick 32 pixels apart.
    EXPECT_EQ(s.majorTicks[1], 32);
    QStringList labels;
    for (uint32_t f : s.majorFrequencies)
        labels << CScanGraphScale::FrequencyLabel(f);
    EXPECT_EQ(labels.first(), "7.0");
    EXPECT_EQ(labels[1], "7.01");
    EXPECT_EQ(labels.last(), "7.1");
    // Minor ticks stop short of the right edge.
    EXPECT_EQ(s.minorTicks.size(), 49u);
    EXPECT_LT(s.minorTicks.back(), s.W);
    EXPECT_EQ(CScanGraphScale::FrequencyLabel(14350000), "14.35");
    EXPECT_EQ(CScanGraphScale::FrequencyLabel(432000000), "432.0");
    EXPECT_EQ(CScanGraphScale::FrequencyLabel(145612500), "145.6125");

    // A range of 150 MHz at 10 MHz steps stays in 32-bit range.
    const CScanGraphScale wide = scaleFor(0, 150000000);
    EXPECT_TRUE(wide.bHasScale);
    EXPECT_EQ(wide.majorTicks.back(), wide.W);
    int x = 0;
    // The top of the range maps to L+1+W, which is the plot's right edge.
    ASSERT_TRUE(wide.FrequencyX(150000000, x));
    EXPECT_EQ(x, wide.L + 1 + wide.W);
}

TEST(ScanGraphScale, ClicksMapOverTheRangeAsSet)
{
    const CScanGraphScale s = scaleFor(7003000, 7097000);
    uint32_t hz = 0;
    ASSERT_TRUE(s.ClickFrequency(s.L + 1, s.T, hz));
    EXPECT_EQ(hz, 7003000u);
    ASSERT_TRUE(s.ClickFrequency(s.L + 1 + 160, 100, hz));
    // The arithmetic runs in units of 10 Hz: 160 of 320 pixels across 9400 units adds 4700, giving
    // 705000, which is 7050000 Hz.
    EXPECT_EQ(hz, (700300u + 160u * 9400u / 320u) * 10u);
    // x = L is the frame line, and the plot's right and bottom edges lie outside it, so none of
    // these three is a click in the plot.
    EXPECT_FALSE(s.ClickFrequency(s.L, 100, hz));
    EXPECT_FALSE(s.ClickFrequency(s.plotRect.right, 100, hz));
    EXPECT_FALSE(s.ClickFrequency(100, s.plotRect.bottom, hz));
}

TEST(ScanGraph, DrawsSweepsAndCursors)
{
    GraphColours colours;
    CScanGraph graph;
    graph.resize(400, 200);
    graph.SetLow(7000000);
    graph.SetHigh(7100000);
    graph.Layout();
    graph.ClearReadings();
    const QColor back(0, 0, 64);
    const QColor fill(255, 255, 0);
    const CScanGraphScale& s = graph.Scale();
    ASSERT_TRUE(s.bHasScale);
    const QImage& image = graph.GetDisplayImage();
    EXPECT_EQ(image.pixelColor(s.L, (s.T + s.B) / 2), fill);  // frame
    EXPECT_EQ(image.pixelColor(s.L + 50, s.T + 5), back);

    graph.AddReading(CScanGraph::kAppend, 7010000, 0, true);
    graph.AddReading(CScanGraph::kAppend, 7050000, 15, true);
    int x1 = 0, x2 = 0;
    s.FrequencyX(7010000, x1);
    s.FrequencyX(7050000, x2);
    // 7.05 MHz is halfway along 7.0 to 7.1, so it lands at the plot's middle pixel.
    EXPECT_EQ(x2, s.L + 1 + s.W / 2);
    // Filled below the line from level 0 to level 15, nothing above it.
    EXPECT_EQ(image.pixelColor(x2 - 2, s.T + 10), fill);
    EXPECT_EQ(image.pixelColor(x1 + 2, s.T + 10), back);
    EXPECT_EQ(image.pixelColor((x1 + x2) / 2, s.B - 3), fill);
    // The cursor is seven pixels wide around the newest reading, at y 5 to 12 from the top, with
    // its mirror at the same distances from the bottom of the 200 pixel widget.
    EXPECT_EQ(graph.GetTopCursor(), (RECT{x2 - 3, 5, x2 + 4, 12}));
    EXPECT_EQ(graph.GetBottomCursor(), (RECT{x2 - 3, 200 - 12, x2 + 4, 200 - 5}));
    EXPECT_EQ(image.pixelColor(x2, 6), fill);  // the down-pointing mark

    // A jump back is stored but draws nothing; the cursor still follows.
    const QImage before = image.copy();
    graph.AddReading(CScanGraph::kAppend, 7020000, 15, true);
    EXPECT_EQ(graph.GetReadingCount(), 3);
    int x3 = 0;
    s.FrequencyX(7020000, x3);
    EXPECT_EQ(graph.GetTopCursor().left, x3 - 3);
    EXPECT_EQ(image.pixelColor(x3 + 1, s.T + 2), before.pixelColor(x3 + 1, s.T + 2));
    EXPECT_EQ(image.pixelColor(x2, 6), back);  // the old mark was wiped

    // The next sweep erases what the last one drew between its readings.
    graph.AddReading(CScanGraph::kAppend, 7050000, 0, true);
    EXPECT_EQ(image.pixelColor(x2 - 2, s.T + 10), back);

    // Resizing keeps the readings; a replot draws them again.
    graph.resize(600, 300);
    graph.Layout();
    EXPECT_EQ(graph.GetDisplayImage().width(), 600);
    graph.Replot();
    EXPECT_EQ(graph.GetReadingCount(), 4);
}

// SetLow and SetHigh are never called, so there is no scale: readings are counted, but the image
// stays pixel for pixel as it was.
TEST(ScanGraph, ReadingsWithoutARangeAreKeptButNotDrawn)
{
    GraphColours colours;
    CScanGraph graph;
    graph.resize(300, 150);
    graph.Layout();
    const QImage before = graph.GetDisplayImage().copy();
    graph.AddReading(CScanGraph::kAppend, 7000000, 5, true);
    graph.AddReading(CScanGraph::kAppend, 7001000, 9, true);
    EXPECT_EQ(graph.GetReadingCount(), 2);
    EXPECT_TRUE(graph.GetDisplayImage() == before);
}

TEST(ScanGraph, AClickPausesTheOwnerThenTunes)
{
    GraphColours colours;
    MessageCatcher owner(RegisteredMessage::nMsgPause);
    auto* graph = new CScanGraph(&owner);
    graph->setGeometry(0, 0, 400, 200);
    graph->SetLow(7000000);
    graph->SetHigh(7100000);
    owner.resize(400, 200);
    owner.show();
    graph->Layout();
    QList<uint32_t> tuned;
    CScanGraph::SetTuner([&](uint32_t hz) { tuned << hz; });
    const CScanGraphScale& s = graph->Scale();
    // The click lands 80 pixels into the plot; the expected frequency below follows the same 10 Hz
    // arithmetic over a 100 kHz range.
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(s.L + 1 + 80, 50));
    // This click misses the plot, so it neither pauses the owner nor tunes: the count stays 1 and
    // there is still only one tuned entry.
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(5, 5));  // outside the plot
    QApplication::processEvents();
    // The tuner is static, and the lambda captures a local list, so it is cleared before the list
    // goes out of scope.
    CScanGraph::SetTuner(nullptr);
    EXPECT_EQ(owner.count, 1);
    EXPECT_EQ(tuned, QList<uint32_t>({(700000u + 80u * 10000u / uint32_t(s.W)) * 10u}));
}

TEST(ScanGraph, FrequencyLabelsKeepApartWhereTheTicksStandClose)
{
    // 30 kHz gives a 2 kHz step: sixteen ticks, whose labels a graph of the
    // Scan Band window's width cannot all hold side by side.
    const struct {
        int width;
        uint32_t low, high;
        size_t labels;  // 0: fewer than the ticks
    } cases[] = {
        {400, 14020000, 14050000, 0},
        {260, 14020000, 14050000, 0},
        {1600, 14020000, 14050000, 16},
        {400, 7000000, 7100000, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CScanGraph graph;
        graph.resize(c.width, 200);
        graph.SetLow(c.low);
        graph.SetHigh(c.high);
        graph.Layout();
        const auto& labels = graph.GetFrequencyLabels();
        ASSERT_GE(labels.size(), 2u);
        // Whatever thinning happens, the first major tick keeps its label.
        EXPECT_EQ(labels.front().second, CScanGraphScale::FrequencyLabel(graph.Scale().majorFrequencies.front()));
        if (c.labels)
            EXPECT_EQ(labels.size(), c.labels);
        else
            EXPECT_LT(labels.size(), graph.Scale().majorTicks.size());
        // Neighbouring label rectangles must not touch: each right edge lies left of the next
        // label's left edge.
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_LT(labels[i - 1].first.right(), labels[i].first.left())
                << labels[i - 1].second.toStdString() << " runs into " << labels[i].second.toStdString();
    }
}
