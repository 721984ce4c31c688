// FT-817 Corvane's navigator, floated by a double click on its title strip
// or dragged out by it, goes up on the screen once and stays there (it was
// mapped, unmapped and mapped again as its title changed, and now and then
// vanished while View showed it ticked).
#include "GuiTest.h"
#include "XMapWatch.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

class CorvaneNavigatorFloat : public GuiTest, public ::testing::WithParamInterface<bool> {
protected:
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
};

} // namespace

TEST_P(CorvaneNavigatorFloat, GoesUpOnceAndStaysOnTheScreen)
{
    const bool drag = GetParam();
    ASSERT_TRUE(StartCorvane());
    const QRect docked = ParseRect(Ask(QStringLiteral("locate CNavigatorBar")));
    ASSERT_TRUE(docked.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    const QPoint strip(docked.left() + 30, docked.top() + 5);
    XMapWatch watch(X());
    ASSERT_TRUE(watch.Start()) << watch.ErrorText().toStdString();
    if (drag) {
        const QPoint middle(ScreenSize().width() / 2, ScreenSize().height() / 2);
        ASSERT_TRUE(Input().Press(strip));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(Input().MoveMouse(strip + (middle - strip) * step / 8));
        ASSERT_TRUE(Input().Release());
    } else {
        ASSERT_TRUE(Input().Click(strip, XInput::kLeft, 2));
    }
    const QString title = QStringLiteral("^Selection$");
    const auto onScreen = [&] { return !Input().Windows(Corvane().Pid(), title).isEmpty(); };
    ASSERT_TRUE(WaitFor(onScreen)) << "did not float: " << Ask(QStringLiteral("geometry")).toStdString();
    bool vanished = false;
    WaitFor([&] {
        vanished = !onScreen();
        return vanished;
    }, 1500);
    EXPECT_FALSE(vanished) << "floated, then gone from the screen";
    const QList<qulonglong> windows = Input().Windows(Corvane().Pid(), title);
    ASSERT_FALSE(windows.isEmpty()) << "shown but not on the screen: " << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_EQ(watch.TakenIn(windows.first()), 1) << "not mapped once as it floated";
}

INSTANTIATE_TEST_SUITE_P(Ways, CorvaneNavigatorFloat, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Dragged" : "DoubleClicked");
                         });
