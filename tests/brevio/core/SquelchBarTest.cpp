/*
 * Checks CSquelchBar's arithmetic, painting and mouse handling. Painting tests first call Colour
 * to give the bar four distinct colours. They then render it into an image and read single pixels
 * at rows computed with the bar's own ThresholdLine and FillLine. Mouse tests put the bar in a
 * Parent that records each threshold the bar posts as a registered message, so posted events must
 * be delivered with sendPostedEvents before they are read. The repaint test counts paint events
 * through PaintCounter and uses QueueMark to learn when queued repaints have run.
 */
#include "brevio/core/SquelchBar.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A parent that keeps the thresholds its bar posts.
class Parent : public QWidget {
public:
    std::vector<std::pair<uintptr_t, intptr_t>> m_posted;
    // Registers the message name once and takes only events that match it, keeping their wParam
    // and lParam; all other events go to QWidget as usual.
    bool event(QEvent* e) override
    {
        static const uint32_t msg = RegisterWindowMessage("RegisteredMessage::nMsgSquelch");
        if (auto* r = CRegisteredEvent::As(e, msg)) {
            m_posted.emplace_back(r->wParam(), r->lParam());
            return true;
        }
        return QWidget::event(e);
    }
};

class PaintCounter : public QObject {
public:
    int m_nPaints = 0;
    // Counts paints but returns false, so the bar still handles each one.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

// Reached once what was queued before it, at its priority or above, has run.
class QueueMark : public QObject {
public:
    bool reached = false;
    // Only the QEvent::User mark sets reached; every other event passes to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        reached = true;
        return true;
    }
};

// The magenta fill shows through wherever the bar paints nothing, and it matches none of the test
// colours.
QImage Render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Converts the pixel to a COLORREF so it compares directly with the RGB constants.
COLORREF Pixel(const QImage& image, int x, int y) { return fromQColor(QColor(image.pixel(x, y))); }

// Four colours, each different from the others, so a pixel tells which part of the bar painted it.
constexpr COLORREF kBack = RGB(192, 192, 192);
constexpr COLORREF kActive = RGB(255, 255, 255);
constexpr COLORREF kGrip = RGB(0, 0, 0);
constexpr COLORREF kSquelched = RGB(128, 128, 128);

void Colour(CSquelchBar& bar)
{
    bar.SetBackgroundColour(kBack);
    bar.SetActiveColour(kActive);
    bar.SetGripperColour(kGrip);
    bar.SetSquelchedColour(kSquelched);
}

} // namespace

TEST(SquelchBar, DefaultsAndArithmetic)
{
    CSquelchBar bar;
    EXPECT_EQ(bar.GetLevel(), 0);
    EXPECT_EQ(bar.GetSquelch(), 50);
    EXPECT_EQ(bar.GetBackgroundColour(), RGB(255, 255, 255));
    EXPECT_EQ(bar.GetActiveColour(), RGB(255, 205, 0));
    EXPECT_EQ(bar.GetGripperColour(), RGB(0, 0, 0));
    EXPECT_EQ(bar.GetSquelchedColour(), RGB(0, 0, 128));

    // A 100-pixel bar: the top row sets 99, the bottom row 1.
    EXPECT_EQ(CSquelchBar::ThresholdAt(0, 100), 99);
    EXPECT_EQ(CSquelchBar::ThresholdAt(99, 100), 1);
    EXPECT_EQ(CSquelchBar::ThresholdAt(50, 100), 50);
    // Dragged beyond the bar the threshold stays within 0-99.
    EXPECT_EQ(CSquelchBar::ThresholdAt(-30, 100), 99);
    // Below the bar the threshold goes to 0, although the bottom row itself gives 1.
    EXPECT_EQ(CSquelchBar::ThresholdAt(250, 100), 0);
    // A bar of no height gives the top value, 99.
    EXPECT_EQ(CSquelchBar::ThresholdAt(5, 0), 99);

    // FillLine(100, 0) is 100, one row below the bar, so a level of 0 fills no row; a level of 99
    // fills from row 0.
    EXPECT_EQ(CSquelchBar::FillLine(100, 0), 100);
    EXPECT_EQ(CSquelchBar::FillLine(100, 99), 0);
    // A threshold of 50 is drawn on row 49.
    EXPECT_EQ(CSquelchBar::ThresholdLine(100, 50), 49);
}

TEST(SquelchBar, NeverGivenALevelShowsAnEmptyBarWithTheMarkerAt50)
{
    CSquelchBar bar;
    Colour(bar);
    bar.SetCaption(false);
    bar.resize(20, 100);
    const QImage image = Render(bar);
    // The default level of 0 leaves every sampled row at x = 1 in the background colour, apart
    // from the threshold row.
    const int yThreshold = CSquelchBar::ThresholdLine(100, 50);
    for (int y : {0, 20, 90, 99})
        EXPECT_EQ(Pixel(image, 1, y), kBack) << y;
    EXPECT_EQ(Pixel(image, 1, yThreshold), kGrip);     // the line across
    // At x = 10 the gripper square reaches three rows either side of the line, and no further
    // below it.
    EXPECT_EQ(Pixel(image, 10, yThreshold - 3), kGrip); // the gripper square
    EXPECT_EQ(Pixel(image, 10, yThreshold + 3), kGrip);
    EXPECT_EQ(Pixel(image, 10, yThreshold + 4), kBack);
}

TEST(SquelchBar, FillColourFollowsTheThreshold)
{
    struct Case {
        int level, threshold;
        COLORREF fill;
    };
    // A level equal to the threshold counts as active (60/60), and one below it as squelched
    // (59/60).
    for (const Case& c : {Case{60, 60, kActive}, Case{59, 60, kSquelched}, Case{99, 0, kActive}, Case{1, 99, kSquelched}}) {
        CSquelchBar bar;
        Colour(bar);
        bar.SetCaption(false);
        bar.resize(20, 100);
        bar.SetLevel(c.level);
        bar.SetSquelch(c.threshold);
        const QImage image = Render(bar);
        const int yFill = CSquelchBar::FillLine(100, c.level);
        // When the threshold line lies on the bottom row, the row above it is sampled instead.
        const int yBottom = CSquelchBar::ThresholdLine(100, c.threshold) == 99 ? 98 : 99;
        EXPECT_EQ(Pixel(image, 1, yBottom), c.fill) << c.level << "/" << c.threshold;
        EXPECT_EQ(Pixel(image, 1, yFill + 1), c.fill);
        // The row above the fill is background unless it is the threshold line or the fill reaches
        // the top rows.
        if (yFill > 1 && yFill - 1 != CSquelchBar::ThresholdLine(100, c.threshold)) {
            EXPECT_EQ(Pixel(image, 1, yFill - 1), kBack);
        }
    }
}

TEST(SquelchBar, OutOfRangeValuesAreClampedWhenPainted)
{
    CSquelchBar bar;
    Colour(bar);
    bar.resize(20, 100);
    bar.SetLevel(250);
    bar.SetSquelch(-7);
    // The values are clamped as the bar paints; the getters then report 99 and 0.
    Render(bar);
    EXPECT_EQ(bar.GetLevel(), 99);
    EXPECT_EQ(bar.GetSquelch(), 0);
}

TEST(SquelchBar, ThresholdDisplayShowsTheThresholdInTheActiveColour)
{
    CSquelchBar bar;
    Colour(bar);
    bar.SetCaption(false);
    bar.SetThresholdDisplay(true);
    bar.resize(20, 100);
    bar.SetLevel(10);
    bar.SetSquelch(70);
    const QImage image = Render(bar);
    // With the threshold display on, the fill reaches the threshold of 70 in the active colour,
    // although the level is 10.
    EXPECT_EQ(Pixel(image, 1, CSquelchBar::FillLine(100, 70) + 2), kActive);
    EXPECT_EQ(Pixel(image, 1, CSquelchBar::FillLine(100, 70) - 2), kBack);
    EXPECT_EQ(bar.GetLevel(), 10);  // kept, not shown
}

TEST(SquelchBar, ClickAndDragPostTheThresholdToTheParent)
{
    Parent parent;
    parent.resize(100, 200);
    // The parent takes ownership of the bar and deletes it with itself.
    auto* bar = new CSquelchBar(&parent);
    bar->setGeometry(10, 10, 20, 100);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Pressing on row 0 posts 99; the moves then go to row 99 and beyond both ends of the bar.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 0));
    QTest::mouseMove(bar, QPoint(5, 99));
    QTest::mouseMove(bar, QPoint(5, -40));   // above the bar
    QTest::mouseMove(bar, QPoint(5, 180));   // below it
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 180));
    // The bar posts its thresholds, so they reach the parent only once posted events are
    // delivered.
    QCoreApplication::sendPostedEvents(&parent);

    std::vector<intptr_t> thresholds;
    for (const auto& [w, l] : parent.m_posted) {
        // wParam is 0 for each posted threshold.
        EXPECT_EQ(w, 0u);
        thresholds.push_back(l);
    }
    // QTest's mouseMove carries no button state on every platform; the press is certain.
    ASSERT_FALSE(thresholds.empty());
    EXPECT_EQ(thresholds.front(), 99);
    for (intptr_t t : thresholds) {
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 99);
    }
    EXPECT_GE(bar->GetSquelch(), 0);
    EXPECT_LE(bar->GetSquelch(), 99);
}

TEST(SquelchBar, DragBeyondTheBarKeepsTheThresholdInRange)
{
    Parent parent;
    auto* bar = new CSquelchBar(&parent);
    bar->setGeometry(0, 0, 20, 100);
    for (int y : {-50, 300}) {
        // A move with the left button in the held-buttons state acts as a drag even without a
        // press.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), QPointF(5, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QCoreApplication::sendPostedEvents(&parent);
        ASSERT_FALSE(parent.m_posted.empty());
        // Above the bar, the move posts and sets 99; below it, 0.
        EXPECT_EQ(parent.m_posted.back().second, y < 0 ? 99 : 0);
        EXPECT_EQ(bar->GetSquelch(), y < 0 ? 99 : 0);
    }
    // A move without the button changes nothing.
    parent.m_posted.clear();
    QMouseEvent idle(QEvent::MouseMove, QPointF(5, 50), QPointF(5, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &idle);
    QCoreApplication::sendPostedEvents(&parent);
    EXPECT_TRUE(parent.m_posted.empty());
}

TEST(SquelchBar, SameLevelDoesNotRepaintButEveryOtherSetterDoes)
{
    CSquelchBar bar;
    bar.resize(20, 100);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    PaintCounter counter;
    bar.installEventFilter(&counter);
    // Paints that follow an action: a repaint asked for is made as the
    // request the window system queued for it is handled, at the low
    // priority of such requests; a mark queued after it at that priority
    // comes once it has been.
    auto paintsAfter = [&](auto action) {
        // Posts a low-priority mark to a local object and waits up to two seconds for it to be
        // handled, giving false if it never is.
        const auto queueRun = [] {
            QueueMark mark;
            QCoreApplication::postEvent(&mark, new QEvent(QEvent::User), Qt::LowEventPriority);
            return QTest::qWaitFor([&mark] { return mark.reached; }, 2000);
        };
        // Drains earlier paints before the count is reset, so only paints caused by the action are
        // counted.
        EXPECT_TRUE(queueRun());
        counter.m_nPaints = 0;
        action();
        EXPECT_TRUE(queueRun());
        return counter.m_nPaints;
    };
    // Moving from level 0 to 30 repaints.
    EXPECT_GT(paintsAfter([&] { bar.SetLevel(30); }), 0);
    EXPECT_EQ(paintsAfter([&] { bar.SetLevel(30); }), 0) << "the same level painted the bar again";
    // Setting the threshold or a colour to its present value still repaints.
    EXPECT_GT(paintsAfter([&] { bar.SetSquelch(bar.GetSquelch()); }), 0);
    EXPECT_GT(paintsAfter([&] { bar.SetActiveColour(bar.GetActiveColour()); }), 0);
}
