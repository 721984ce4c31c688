// The watcher of the icons in the main window's area is told of the area's
// windows while the area is whole, and of nothing once the area goes with
// the main window: the area's windows go after the area has stopped being
// one, and the watcher reached into what was left of it at every File >
// Exit (a build with the sanitizers stops there).
#include "corvane/core/DocView.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

TEST(MdiIconWatcher, IsToldOfTheAreasWindowsAndOfNothingOnceTheAreaGoes)
{
    auto* main = new QMainWindow;
    auto* area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->resize(640, 480);
    QWidget* viewport = area->viewport();
    int told = 0;
    int toldAfterTheArea = 0;
    bool areaGone = false;
    QObject owner;
    new CMdiIconWatcher(area, [&] {
        ++told;
        if (areaGone)
            ++toldAfterTheArea;
        else
            CMdiIconWatcher::RaiseIcons(viewport);  // as the main window's watcher does
    }, &owner);
    QObject::connect(area, &QObject::destroyed, [&] { areaGone = true; });
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QList<QMdiSubWindow*> windows;
    for (const char* title : {"I/O Logfile", "Front panel", "Logbook"}) {
        // Made whole before it goes to the area, as the program's frames are.
        auto* w = new QMdiSubWindow;
        w->setWidget(new QLabel(QString::fromLatin1(title)));
        w->setWindowTitle(QString::fromLatin1(title));
        area->addSubWindow(w);
        w->show();
        windows << w;
    }
    EXPECT_GT(told, 0) << "windows added and shown";
    const int beforeIcon = told;
    windows.first()->showMinimized();
    EXPECT_GT(told, beforeIcon) << "a window minimised";
    EXPECT_EQ(viewport->children().last(), windows.first()) << "the icon lies over the windows shown after it";

    main->close();
    delete main;
    EXPECT_TRUE(areaGone);
    EXPECT_EQ(toldAfterTheArea, 0);
}
