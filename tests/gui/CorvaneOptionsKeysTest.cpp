// FT-817 Corvane's Program Options by keys alone, at both screen sizes (at
// 1024x768 the sheet is taller than the screen and scrolls): F8 opens it
// with the keyboard in the page list, where Down chooses the next line;
// Tab never stops on the frame that scrolls the sheet; and on the Frequency
// Display page Alt+T reaches "Tx text".
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CorvaneOptionsKeys : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString FocusClass() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); }
    QString PageLine() { return Ask(QStringLiteral("selected CPageSelectorList")).section(QLatin1Char('|'), 0, 0).mid(8); }
    bool Open()
    {
        if (!Input().Key(QStringLiteral("F8")))
            return false;
        return WaitForActive(QStringLiteral("Program Options"));
    }
};

} // namespace

TEST_P(CorvaneOptionsKeys, TheKeyboardStartsInThePageListAndNeverInTheScrollingFrame)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String("CPageSelectorList"); }))
        << "the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
    const QString first = PageLine();
    ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
    EXPECT_TRUE(WaitFor([&] { return PageLine() != first && !PageLine().isEmpty(); }))
        << "Down left the page list on " << first.toStdString();

    // Round the sheet with Tab: every stop is a control of its own.
    QStringList stops;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        const QString stop = FocusClass();
        stops << stop;
        EXPECT_NE(stop, QStringLiteral("QScrollArea")) << "stop " << i + 1 << " after " << stops.join(QLatin1Char(' ')).toStdString();
        // Nor on the arrows that scroll the row of page tabs: the arrow keys
        // move along the tabs.
        const QString name = Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 1, 1);
        EXPECT_FALSE(name.startsWith(QLatin1String("Scroll")) && name.endsWith(QLatin1String("Button")))
            << "stop " << i + 1 << " is " << Ask(QStringLiteral("focus")).toStdString();
        if (stop == QLatin1String("CPageSelectorList") && i > 0)
            break;
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilActive(CorvaneProbe()));
}

// Too wide for the small screen, the sheet scrolls sideways only: the
// scroll bar along its foot adds to its height instead of hiding the foot
// with OK, Cancel and Apply behind a second scroll bar.
TEST_P(CorvaneOptionsKeys, ASheetTooWideForTheScreenScrollsOnlySideways)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Open());
    const QString scroll = SteadyAnswer(CorvaneProbe(), QStringLiteral("scroll COptionsSheet>screenFit"));
    const QRect view = ParseRect(Ask(QStringLiteral("locate COptionsSheet>screenFit")));
    if (GetParam().width() < 1100) {
        ASSERT_NE(scroll, QStringLiteral("none")) << "the sheet no longer needs to scroll on this screen";
        EXPECT_EQ(scroll.section(QLatin1Char(' '), 1, 1), QStringLiteral("0")) << "it scrolls up and down: " << scroll.toStdString();
    }
    for (const char* button : {"OK", "Cancel", "Apply"}) {
        const QRect r = ParseRect(Ask(QStringLiteral("locate button:") + QString::fromLatin1(button)));
        ASSERT_TRUE(r.isValid()) << button;
        const QRect screen(QPoint(0, 0), GetParam());
        EXPECT_TRUE(screen.contains(r)) << button << " " << r.y() << "+" << r.height();
        if (view.isValid())
            EXPECT_LE(r.bottom(), view.bottom() - 10) << button << " lies under the scroll bar";
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneOptionsKeys, AltTOnTheFrequencyDisplayPageReachesTxText)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CPageSelectorList")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Home")));
    // Each Down taken before the line is read again: read too soon, the line
    // before it would send one Down more, past the page.
    for (int i = 0; i < 4 && PageLine() != QLatin1String("Frequency Display"); ++i) {
        const QString before = PageLine();
        ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
        ASSERT_TRUE(WaitFor([&] { return PageLine() != before; })) << "Down stays on " << before.toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return PageLine() == QLatin1String("Frequency Display"); })) << PageLine().toStdString();
    ASSERT_TRUE(WaitFor([&] { return CentreOf(CorvaneProbe(), QStringLiteral("#1332")) != QPoint(); }));

    ASSERT_TRUE(Input().Key(QStringLiteral("alt+t")));
    EXPECT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), QStringLiteral("#1332")); }))
        << "the keyboard is in " << Ask(QStringLiteral("focus")).toStdString() << "; windows: "
        << Ask(QStringLiteral("modal")).toStdString();
    // Nothing else came up (the colour chooser of "Text...").
    EXPECT_EQ(ActiveTitle(), QStringLiteral("Program Options"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilActive(CorvaneProbe()));
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneOptionsKeys, kScreenSizes, ScreenSizeName);
