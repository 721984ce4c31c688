#include "shared/ui/KeysInSight.h"
#include "support/KeyRecorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form that takes keys itself, as the Super Browser's view does, around a
// pane its owner hides, inside a window of a window area.
struct Windows {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QWidget* form = new QWidget;
    QPlainTextEdit* pane = new QPlainTextEdit;
    QPlainTextEdit* other = new QPlainTextEdit;
    QMdiSubWindow* sub = nullptr;
    QString formKeys;

    Windows()
    {
        main.setCentralWidget(area);
        form->setFocusPolicy(Qt::TabFocus);
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(pane);
        layout->addWidget(other);
        sub = area->addSubWindow(form);
        main.resize(400, 300);
        main.show();
        sub->show();
    }
};

} // namespace

TEST(KeysInSight, AKeyBelongsToTheNearestShownPartAroundAHiddenOneWithinItsWindowOfTheArea)
{
    Windows w;
    // Shown, or its window not shown: its own.
    EXPECT_EQ(CKeysInSight::KeyTarget(w.pane), w.pane);
    QPlainTextEdit loose;
    loose.hide();
    EXPECT_EQ(CKeysInSight::KeyTarget(&loose), &loose);

    // Hidden by its owner: the form around it, which takes keys.
    w.pane->hide();
    EXPECT_EQ(CKeysInSight::KeyTarget(w.pane), w.form);
    // A form that takes none: the window of the area, not past it.
    w.form->setFocusPolicy(Qt::NoFocus);
    EXPECT_EQ(CKeysInSight::KeyTarget(w.pane), w.sub);

    // The window of the area closed: nothing of it takes keys.
    w.sub->hide();
    EXPECT_EQ(CKeysInSight::KeyTarget(w.pane), nullptr);
    EXPECT_EQ(CKeysInSight::KeyTarget(w.other), nullptr);
}

TEST(KeysInSight, KeysToAHiddenPaneGoToTheFormAndLeaveThePane)
{
    CKeysInSight::Install();
    Windows w;
    w.main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
    testsupport::KeyRecorder recorder(w.formKeys);
    w.form->installEventFilter(&recorder);
    w.pane->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pane->hasFocus(); }, 5000));

    // Hidden while it is not in sight itself (its window of the area
    // closed): Qt moves the keyboard to another hidden control of it.
    w.sub->hide();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.sub->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(w.sub->isAncestorOf(w.main.focusWidget()));
    QTest::keyClicks(nullptr, QStringLiteral("ab"));
    EXPECT_EQ(w.pane->toPlainText(), QString());
    EXPECT_EQ(w.other->toPlainText(), QString());

    // A key that reaches the pane hidden by its owner goes to the form, as
    // typed there, and the keyboard with it.
    w.sub->show();
    w.pane->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pane->hasFocus(); }, 5000));
    w.pane->hide();
    QTest::keyClicks(w.pane, QStringLiteral("cd"));
    EXPECT_EQ(w.pane->toPlainText(), QString());
    EXPECT_EQ(w.formKeys, QStringLiteral("cd"));
    EXPECT_TRUE(w.form->hasFocus());
}
