#include "shared/ui/FocusReturn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

TEST(FocusReturn, KeysGoBackToTheNearestShownOwnerElseTheMainWindow)
{
    CFocusReturn::Install();
    EXPECT_TRUE(CFocusReturn::IsInstalled());
    QMainWindow main;
    main.show();
    QDialog manager(&main);
    manager.show();
    QDialog question(&manager);
    question.show();

    // The question closes: back to the dialog it belongs to.
    EXPECT_EQ(CFocusReturn::ReturnTarget(&manager), &manager);
    // The dialog closed with it: past it to the main window.
    manager.hide();
    EXPECT_EQ(CFocusReturn::ReturnTarget(&manager), &main);
    // A window that belongs to none.
    EXPECT_EQ(CFocusReturn::ReturnTarget(nullptr), &main);
    // A minimised main window takes no keys; none is left to take them.
    main.showMinimized();
    EXPECT_EQ(CFocusReturn::ReturnTarget(&manager), nullptr);
}

TEST(FocusReturn, AWindowOnlyMinimisedHandsTheKeysToNoOtherButOneClosedDoes)
{
    CFocusReturn::Install();
    QMainWindow main;
    main.show();
    QDialog tool(&main);
    tool.show();
    tool.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));

    // The window manager's minimise: the window stays shown, only iconified.
    tool.setWindowState(Qt::WindowMinimized);
    // The watcher acts a turn after the hide.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::activeWindow(), &main);

    // Closed for real: the keys go back to its owner.
    tool.showNormal();
    tool.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    tool.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 5000));
}
