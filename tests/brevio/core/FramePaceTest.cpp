#include "brevio/core/FramePace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A widget shown in a window that counts the paints it gets.
class Counted : public QWidget {
public:
    Counted() : QWidget(new QWidget)
    {
        parentWidget()->resize(60, 60);
        setGeometry(10, 10, 40, 40);
        parentWidget()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(parentWidget()));
        // The first showing's paints are not the test's: once none has come for a while.
        int seen = -1;
        while (seen != paints) {
            seen = paints;
            QTest::qWait(50);
        }
        paints = 0;
        painted = QRegion();
    }
    ~Counted() override
    {
        QWidget* window = parentWidget();
        setParent(nullptr);
        delete window;
    }
    int paints = 0;
    QRegion painted;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return QWidget::event(e);
    }
};

bool PaintedWithin(const Counted& w, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (w.paints == 0 && clock.elapsed() < ms)
        QTest::qWait(2);
    return w.paints > 0;
}

// Marks its delivery, or its end undelivered with the widget.
class Marker final : public QEvent {
public:
    explicit Marker(std::shared_ptr<bool> came) : QEvent(QEvent::User), m_came(std::move(came)) {}
    ~Marker() override { *m_came = true; }

private:
    std::shared_ptr<bool> m_came;
};

// Every repaint asked of the widget so far has come: a marker posted behind
// its window's update requests (which go with a low priority) has been
// delivered. False when it did not come within ms.
bool AllRepaintsCame(const Counted& w, int ms)
{
    const auto came = std::make_shared<bool>(false);
    QCoreApplication::postEvent(w.window(), new Marker(came), Qt::LowEventPriority - 1);
    QElapsedTimer clock;
    clock.start();
    while (!*came && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return *came;
}

} // namespace

TEST(FramePace, WhileFramesComeARepaintWaitsForTheNextFrameAndGoesWithIt)
{
    CFramePace pace;
    Counted meter;
    Counted scope;
    pace.Frame();
    pace.Update(&meter);
    pace.Update(&scope);
    pace.Update(&meter);
    EXPECT_TRUE(pace.IsWaiting(&meter));
    // Well inside a frame's time nothing was painted on its own.
    EXPECT_FALSE(PaintedWithin(meter, CFramePace::kFrameDueMs / 3));
    EXPECT_EQ(scope.paints, 0);
    pace.Frame();
    EXPECT_FALSE(pace.IsWaiting(&meter));
    EXPECT_TRUE(PaintedWithin(meter, 2000));
    EXPECT_TRUE(PaintedWithin(scope, 2000));
    // Asked twice before the frame, painted once.
    ASSERT_TRUE(AllRepaintsCame(meter, 2000));
    EXPECT_EQ(meter.paints, 1);
}

TEST(FramePace, PartsOfAWidgetWaitTogetherAndTheWholeWidgetCoversThem)
{
    CFramePace pace;
    Counted area;
    pace.Frame();
    pace.Update(&area, QRect(2, 2, 5, 5));
    pace.Update(&area, QRect(20, 10, 8, 4));
    pace.Update(&area, QRect(30, 30, 0, 0));  // nothing to repaint
    pace.Frame();
    ASSERT_TRUE(PaintedWithin(area, 2000));
    ASSERT_TRUE(AllRepaintsCame(area, 2000));
    EXPECT_EQ(area.painted, QRegion(QRect(2, 2, 5, 5)).united(QRect(20, 10, 8, 4)));

    area.paints = 0;
    area.painted = QRegion();
    pace.Update(&area, QRect(2, 2, 5, 5));
    pace.Update(&area);
    pace.Update(&area, QRect(20, 10, 8, 4));
    pace.Frame();
    ASSERT_TRUE(PaintedWithin(area, 2000));
    ASSERT_TRUE(AllRepaintsCame(area, 2000));
    EXPECT_EQ(area.painted, QRegion(area.rect()));
}

TEST(FramePace, WithNoFramesComingARepaintIsNotHeldBack)
{
    CFramePace pace;
    Counted meter;
    pace.Update(&meter);
    EXPECT_FALSE(pace.IsWaiting(&meter));
    EXPECT_TRUE(PaintedWithin(meter, 2000));
}

TEST(FramePace, WhenTheFramesStopAWaitingRepaintStillComes)
{
    CFramePace pace;
    Counted meter;
    pace.Frame();
    QElapsedTimer clock;
    clock.start();
    pace.Update(&meter);
    ASSERT_TRUE(pace.IsWaiting(&meter));
    EXPECT_TRUE(PaintedWithin(meter, 2000));
    EXPECT_GE(clock.elapsed(), CFramePace::kFrameDueMs - 5) << "painted before the frame was due";
    EXPECT_FALSE(pace.IsWaiting(&meter));
    // And a frame long gone holds nothing back.
    meter.paints = 0;
    pace.Update(&meter);
    EXPECT_TRUE(PaintedWithin(meter, 2000));
}

TEST(FramePace, AWidgetGoneWhileWaitingIsLeftOut)
{
    CFramePace pace;
    Counted kept;
    auto gone = std::make_unique<Counted>();
    pace.Frame();
    pace.Update(gone.get());
    pace.Update(&kept);
    gone.reset();
    pace.Frame();
    EXPECT_TRUE(PaintedWithin(kept, 2000));
}
