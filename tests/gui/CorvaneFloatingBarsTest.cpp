// FT-817 Corvane's navigator and main toolbar, dragged out to float, keep the
// place the operator left them at: started on a smaller screen a bar comes
// up wholly on it, and back on the larger screen it is where it was left; a
// bar left hanging over the screen's edge comes back wholly on the screen.
#include "GuiTest.h"

#include <QList>
#include <QMap>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct FloatingBar {
    const char* target;  // as the probe locates it
    const char* title;   // of its window while it floats
    bool titleStrip;     // dragged out by its title strip, else by its handle
    // Where the grip is dragged to on the large screen: beyond a small
    // screen, and far enough from the large screen's edges for the whole
    // bar at any size it floats at (the navigator floats small, or as tall
    // as it was docked).
    QPoint place;
    const char* name;
};

const FloatingBar kFloatingBars[] = {{"CNavigatorBar", "^Selection$", true, QPoint(1250, 60), "Navigator"},
                                     {"MainToolBar", "^FT-817 Corvane$", false, QPoint(300, 880), "MainToolBar"}};

void PrintTo(const FloatingBar& bar, std::ostream* os)
{
    *os << bar.name;
}

// Closed without its closing box (power the radio down or not): three
// starts in a test.
const QMap<QString, QVariant> kNoClosingBox{
    {QStringLiteral("Settings ") + QStringLiteral("m_bPowerDown ").leftJustified(30, QLatin1Char('.')) + QLatin1Char(':'),
     0}};

std::string BarName(const ::testing::TestParamInfo<FloatingBar>& info)
{
    return info.param.name;
}

class CorvaneFloatingBar : public GuiTest, public ::testing::WithParamInterface<FloatingBar> {
protected:
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString Target() const { return QString::fromLatin1(GetParam().target); }
    // The bar's window while it floats and shows; 0 otherwise.
    qulonglong BarWindow()
    {
        const QList<qulonglong> windows = Input().Windows(Corvane().Pid(), QString::fromLatin1(GetParam().title));
        return windows.isEmpty() ? 0 : windows.first();
    }
    // Where the floating bar is, once it shows; invalid if it does not.
    QRect Floating()
    {
        QRect rect;
        WaitFor([&] {
            rect = BarWindow() ? ParseRect(Ask(QStringLiteral("locate ") + Target())) : QRect();
            return rect.isValid();
        });
        return rect;
    }
    // The bar's window with what the window manager draws around it (the
    // bars draw their own title strips); invalid while it does not show.
    QRect Framed()
    {
        const qulonglong window = BarWindow();
        return window ? Input().Geometry(window).marginsAdded(Input().FrameExtents(window)) : QRect();
    }
    // Dragged by its grip until the grip is at the point.
    void DragOut(const QPoint& to)
    {
        const QRect docked = ParseRect(Ask(QStringLiteral("locate ") + Target()));
        ASSERT_TRUE(docked.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        const QPoint grip = GetParam().titleStrip ? QPoint(docked.left() + 30, docked.top() + 5)
                                                  : QPoint(docked.left() + 4, docked.center().y());
        ASSERT_TRUE(Input().Press(grip));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(Input().MoveMouse(grip + (to - grip) * step / 8));
        ASSERT_TRUE(Input().Release());
        ASSERT_TRUE(Floating().isValid()) << "it did not float: " << Ask(QStringLiteral("geometry")).toStdString();
    }
    bool Close() { return Corvane().RequestClose() && Corvane().WaitForExit(StartMs()); }
};

class CorvaneFloatingBarOnTwoScreens : public CorvaneFloatingBar {
protected:
    QSize ScreenSize() const override { return QSize(1600, 1000); }
};

class CorvaneFloatingBarAtTheEdge : public CorvaneFloatingBar {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
};

} // namespace

TEST_P(CorvaneFloatingBarOnTwoScreens, GoesBackToItsPlaceOnTheLargerScreen)
{
    ASSERT_TRUE(StartCorvane(kNoClosingBox));
    ASSERT_NO_FATAL_FAILURE(DragOut(GetParam().place));
    QString answer;
    ASSERT_TRUE(WaitFor([&] {
        answer = Ask(QStringLiteral("locate ") + Target());
        const QRect left = ParseRect(answer);
        return left.right() > 1024 || left.bottom() > 768;
    })) << "not beyond a small screen: " << answer.toStdString();
    // Where it lies once the window manager has placed it.
    const QString where = SteadyAnswer(CorvaneProbe(), QStringLiteral("locate ") + Target());
    const QRect placed = ParseRect(where);
    ASSERT_TRUE(placed.isValid()) << where.toStdString();
    // Left partly off the screen, it would rightly be brought onto it at the
    // next start there, not left where it was.
    const QRect framed = Framed();
    ASSERT_TRUE(QRect(QPoint(0, 0), ScreenSize()).contains(framed))
        << "left partly off the screen: " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
        << framed.height();
    ASSERT_TRUE(Close()) << Corvane().Diagnostics().toStdString();

    // On the small screen it comes up wholly inside it, frame and all.
    ASSERT_TRUE(MoveToScreen(QSize(1024, 768)));
    ASSERT_TRUE(RestartCorvane());
    ASSERT_TRUE(Floating().isValid()) << "not floating: " << Ask(QStringLiteral("geometry")).toStdString();
    QRect small;
    EXPECT_TRUE(WaitFor([&] {
        small = Framed();
        return small.isValid() && QRect(0, 0, 1024, 768).contains(small);
    })) << small.x() << "," << small.y() << " " << small.width() << "x" << small.height() << " is off the screen";
    ASSERT_TRUE(Close()) << Corvane().Diagnostics().toStdString();

    // Back on the large screen, where it was left.
    ASSERT_TRUE(MoveToScreen(QSize(1600, 1000)));
    ASSERT_TRUE(RestartCorvane());
    ASSERT_TRUE(Floating().isValid()) << "not floating: " << Ask(QStringLiteral("geometry")).toStdString();
    QRect back;
    EXPECT_TRUE(WaitFor([&] {
        back = ParseRect(Ask(QStringLiteral("locate ") + Target()));
        return back.topLeft() == placed.topLeft();
    })) << "left at " << placed.x() << "," << placed.y() << ", back at " << back.x() << "," << back.y();
}

INSTANTIATE_TEST_SUITE_P(Bars, CorvaneFloatingBarOnTwoScreens, ::testing::ValuesIn(kFloatingBars), BarName);

TEST_P(CorvaneFloatingBarAtTheEdge, ComesBackWhollyOnTheScreen)
{
    ASSERT_TRUE(StartCorvane(kNoClosingBox));
    // Dropped near the lower right corner, so that it hangs over the edge
    // (not so near the bottom that the main window takes the bar back).
    const QPoint corner(ScreenSize().width() - 150, ScreenSize().height() - 150);
    ASSERT_NO_FATAL_FAILURE(DragOut(corner));
    const QRect screen(QPoint(0, 0), ScreenSize());
    QRect hanging;
    ASSERT_TRUE(WaitFor([&] {
        hanging = Framed();
        return hanging.isValid() && !screen.contains(hanging);
    })) << "dropped wholly on the screen: " << hanging.x() << "," << hanging.y();
    ASSERT_TRUE(Close()) << Corvane().Diagnostics().toStdString();

    ASSERT_TRUE(RestartCorvane());
    ASSERT_TRUE(Floating().isValid()) << "not floating: " << Ask(QStringLiteral("geometry")).toStdString();
    QRect back;
    EXPECT_TRUE(WaitFor([&] {
        back = Framed();
        return back.isValid() && screen.contains(back);
    })) << back.x() << "," << back.y() << " " << back.width() << "x" << back.height() << " is off the screen";
}

INSTANTIATE_TEST_SUITE_P(Bars, CorvaneFloatingBarAtTheEdge, ::testing::ValuesIn(kFloatingBars), BarName);
