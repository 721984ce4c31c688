/*
 * Checks FitInside and FitOnScreens, which place a window rectangle within screen areas. FitInside
 * takes a rectangle, an area and an optional least size. The cases expect it to move the rectangle
 * inside first and cut it down only where it is still larger, except that a least size is kept
 * even past the area. FitOnScreens takes a client rectangle, a list of screen areas and a frame
 * margin, and must keep the framed window on a screen.
 */
#include "shared/ui/FitInside.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include <string>

TEST(FitInside, AWindowIsMovedAndCutDownIntoTheArea)
{
    const QRect area(0, 0, 818, 424);
    struct Case {
        std::string name;
        QRect rect;
        QSize least;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(10, 20, 300, 200), QSize(), QRect(10, 20, 300, 200)},
        {"too high: cut down at its place", QRect(0, 0, 648, 508), QSize(), QRect(0, 0, 648, 424)},
        {"too high further down: moved up as well", QRect(100, 80, 648, 508), QSize(), QRect(100, 0, 648, 424)},
        {"past the right edge: moved back", QRect(600, 10, 300, 200), QSize(), QRect(518, 10, 300, 200)},
        {"above and left of the area: moved in", QRect(-50, -30, 300, 200), QSize(), QRect(0, 0, 300, 200)},
        {"larger both ways", QRect(40, 40, 2000, 1000), QSize(), area},
        {"its least size kept, top-left inside", QRect(300, 300, 900, 500), QSize(900, 450), QRect(0, 0, 900, 450)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitInside(c.rect, area, c.least), c.expected) << c.name;
    // On a screen whose area does not start at 0.
    EXPECT_EQ(FitInside(QRect(900, 700, 117, 28), QRect(0, 25, 1024, 743)), QRect(900, 700, 117, 28));
    // The area ends at x 1024 and y 25 + 743 = 768, so the window moves to 1024 - 117 = 907 and
    // 768 - 28 = 740.
    EXPECT_EQ(FitInside(QRect(1500, 900, 117, 28), QRect(0, 25, 1024, 743)), QRect(907, 740, 117, 28));
    EXPECT_EQ(FitInside(QRect(-400, -10, 117, 28), QRect(0, 25, 1024, 743)), QRect(0, 25, 117, 28));
}

TEST(FitInside, AMainWindowsKeptPlaceIsBroughtOntoTheScreens)
{
    // Two screens side by side, a panel at the top of the first.
    const QList<QRect> two{QRect(0, 25, 1024, 743), QRect(1024, 0, 1600, 1000)};
    const QList<QRect> small{QRect(0, 0, 1024, 768)};
    const QMargins frame(2, 20, 2, 2);
    struct Case {
        std::string name;
        QList<QRect> areas;
        QRect client;
        QMargins frame;
        QRect expected;
    };
    // In the larger-screen case, y = 768 - 700 = 68. With the frame, the client starts at (2, 20)
    // and gets 1024 - 4 = 1020 by 768 - 22 = 746. Below the panel means y = 25 + 20 = 45.
    const Case cases[] = {
        {"inside stays", small, QRect(100, 80, 800, 600), frame, QRect(100, 80, 800, 600)},
        {"kept on a larger screen: moved, then cut down", small, QRect(201, 170, 1200, 700), QMargins(),
         QRect(0, 68, 1024, 700)},
        {"its title bar kept on the screen", small, QRect(-207, -79, 1810, 1329), frame, QRect(2, 20, 1020, 746)},
        {"on the second screen stays there", two, QRect(1500, 300, 800, 600), frame, QRect(1500, 300, 800, 600)},
        {"mostly on the first screen: below its panel", two, QRect(50, 0, 600, 400), frame, QRect(50, 45, 600, 400)},
        {"on no screen: the first, centred", two, QRect(5000, 5000, 400, 300), QMargins(), QRect(312, 247, 400, 300)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitOnScreens(c.client, c.areas, c.frame), c.expected) << c.name;
}
