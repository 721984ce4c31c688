// FT-817 Corvane closed as its operator closes it, with real keys: the I/O
// log restored from its icon (closing puts it back there), File > Exit from
// the menu bar, then Return for Continue in its closing box. The program
// ends by itself with exit code 0. Every exit used to reach into the window
// area while the area was half destroyed; a build with the sanitizers
// stopped there with a finding and a failed exit.
#include "GuiTest.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
class CorvaneFileExit : public GuiTest {
protected:
    // The state of the window of that class ("normal", "min", ...); "" for none.
    QString State(const QString& className)
    {
        for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
            if (w.className == className)
                return w.state;
        return {};
    }
    // A menu of the menu bar opened with its Alt key, and once it shows, the
    // item's key pressed.
    bool ChooseByKeys(const QString& menuKey, const QString& itemKey)
    {
        const auto menuShown = [&] {
            for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
                if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden"))
                    return true;
            return false;
        };
        return WaitUntilActive(CorvaneProbe()) && Input().Key(menuKey) && WaitFor(menuShown) && Input().Key(itemKey);
    }
};
} // namespace

TEST_F(CorvaneFileExit, EndsTheProgramByItself)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_EQ(State(QStringLiteral("CIOLogFrame")), QLatin1String("min"));
    ASSERT_TRUE(ChooseByKeys(QStringLiteral("alt+v"), QStringLiteral("i")));  // View > I/O Logfile Display
    ASSERT_TRUE(WaitFor([&] { return State(QStringLiteral("CIOLogFrame")) == QLatin1String("normal"); }))
        << State(QStringLiteral("CIOLogFrame")).toStdString();

    ASSERT_TRUE(ChooseByKeys(QStringLiteral("alt+f"), QStringLiteral("x")));  // File > Exit
    // Answered once the window manager has placed the box and given it the keyboard.
    ASSERT_NE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")), 0u);
    ASSERT_TRUE(WaitFor([&] {
        return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String("Closing...");
    })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    EXPECT_TRUE(Corvane().EndedCleanly()) << Corvane().Diagnostics().toStdString();
}
