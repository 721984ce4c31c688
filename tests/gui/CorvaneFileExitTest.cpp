// FT-817 Corvane closed as its operator closes it, with real clicks: File >
// Exit, then Continue in its closing box, with the I/O log restored from its
// icon and the logbook open beside the front panel. The program ends by
// itself with exit code 0. Every exit used to reach into the window area
// while the area was half destroyed; a build with the sanitizers stopped
// there with a finding and a failed exit.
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
    // Chosen once the menus of the choice before are gone.
    bool Choose(const QString& path)
    {
        return WaitFor([&] {
                   for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
                       if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden"))
                           return false;
                   return true;
               }) &&
               ChooseMenu(CorvaneProbe(), path);
    }
};
} // namespace

TEST_F(CorvaneFileExit, EndsTheProgramByItself)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Choose(QStringLiteral("View > I/O Logfile Display")));
    ASSERT_TRUE(WaitFor([&] { return State(QStringLiteral("CIOLogFrame")) == QLatin1String("normal"); }))
        << State(QStringLiteral("CIOLogFrame")).toStdString();
    ASSERT_TRUE(Choose(QStringLiteral("View > Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return !State(QStringLiteral("CLogbookFrame")).isEmpty(); }));

    ASSERT_TRUE(Choose(QStringLiteral("File > Exit")));
    // Clicked once the window manager has placed the box and given it the keyboard.
    ASSERT_NE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")), 0u);
    ASSERT_TRUE(WaitFor([&] {
        return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String("Closing...");
    })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Continue")));
    ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    EXPECT_TRUE(Corvane().EndedCleanly()) << Corvane().Diagnostics().toStdString();
}
