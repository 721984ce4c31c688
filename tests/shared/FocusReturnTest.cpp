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

// A question in a file chooser of the Options window: answered, the
// question closes, then the chooser, which is deleted in the same go. The
// keys go back to the Options window that asked, not past it to the main
// window.
TEST(FocusReturn, AQuestionWhoseOwnerWentWithItGivesTheKeysToTheWindowThatAsked)
{
    CFocusReturn::Install();
    QMainWindow main;
    main.show();
    QDialog options(&main);
    options.show();
    auto* chooser = new QDialog(&options);
    chooser->show();
    auto* question = new QDialog(chooser);
    question->show();
    question->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));

    // (The chooser goes first here: the platform would hand the keys to it
    // as the question hides, where the window system leaves that to later.)
    chooser->hide();
    question->hide();
    delete chooser;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &options; }, 5000))
        << "the keys went to " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}

// A window closes and asks a question as it goes (a chooser, then whether
// to replace the file chosen): the question shown meanwhile keeps the keys;
// the owner is not made active behind it.
TEST(FocusReturn, AQuestionShownAsAWindowClosesIsNotLeftBehindItsOwner)
{
    CFocusReturn::Install();
    QMainWindow main;
    main.show();
    QDialog options(&main);
    options.show();
    auto* chooser = new QDialog(&options);
    chooser->show();
    chooser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));

    chooser->hide();
    delete chooser;
    QDialog question(&options);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_NE(QApplication::activeWindow(), &options);
}
