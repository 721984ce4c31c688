// PSK31 Brevio closed as its operator closes it, with real keys: File > Exit
// from the menu bar, once a status message has shown (the status bar grows
// for a long one). The program ends by itself with exit code 0. Every ending
// used to reach into the main window's status bar while the bar was half
// destroyed; a build with the sanitizers stopped there with a finding and a
// failed exit, before its leak check could run.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QRect>
#include <QString>
#include <gtest/gtest.h>

namespace {
class BrevioFileExit : public testsupport::BrevioPanes<GuiTest> {};
} // namespace

TEST_F(BrevioFileExit, EndsTheProgramByItself)
{
    ASSERT_TRUE(StartBrevio());
    // A refusal long enough to wrap: the status bar's own message pane shows.
    const QRect cell = ParseRect(Ask(QStringLiteral("tag Locator")).section(QLatin1Char('|'), 0, 0));
    ASSERT_TRUE(cell.isValid()) << Ask(QStringLiteral("tag Locator")).toStdString();
    ASSERT_TRUE(Input().Click(cell.center()));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT9ABC")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kTx));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("status")).contains(QLatin1String("is not a locator")); }))
        << Ask(QStringLiteral("status")).toStdString();

    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+f"), QStringLiteral("Exit")));
    ASSERT_TRUE(Brevio().WaitForExit(StartMs())) << Brevio().Diagnostics().toStdString();
    EXPECT_TRUE(Brevio().EndedCleanly()) << Brevio().Diagnostics().toStdString();
}
