#include "shared/ui/FitInside.h"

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
    EXPECT_EQ(FitInside(QRect(1500, 900, 117, 28), QRect(0, 25, 1024, 743)), QRect(907, 740, 117, 28));
    EXPECT_EQ(FitInside(QRect(-400, -10, 117, 28), QRect(0, 25, 1024, 743)), QRect(0, 25, 117, 28));
}
