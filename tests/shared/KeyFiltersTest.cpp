#include "shared/ui/KeyFilters.h"
#include "support/KeyRecorder.h"

#include "shared/MenuBarKeyboard.h"
#include "shared/ui/KeysInSight.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLatin1Char>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form that takes keys itself, as the Super Browser's view does, around a
// pane its owner hides.
struct Form {
    QMainWindow main;
    QWidget* form = new QWidget;
    QPlainTextEdit* pane = new QPlainTextEdit;
    QString formKeys;

    Form()
    {
        form->setFocusPolicy(Qt::TabFocus);
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(pane);
        main.setCentralWidget(form);
        main.resize(300, 200);
        main.show();
    }
};

// Notes the letters of the key presses the filter sees, and where.
class Seen {
public:
    QString keys;
    QList<QObject*> where;
    bool Note(QObject* watched, QEvent* event)
    {
        if (event->type() == QEvent::KeyPress) {
            keys += static_cast<QKeyEvent*>(event)->text();
            where << watched;
        }
        return false;
    }
};

} // namespace

// A filter that comes with a window sees a key in its stage's place, not
// first because it came last: the main window's own keys see a key typed
// into a pane out of sight where it belongs, the form around the pane.
TEST(KeyFilters, AFilterThatComesLaterSeesAKeyInItsStagesPlace)
{
    CKeysInSight::Install();
    Form w;
    w.main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
    Seen windowKeys;
    QObject owner;
    CKeyFilters::Add(CKeyFilters::WindowKeys, &owner,
                     [&](QObject* watched, QEvent* event) { return windowKeys.Note(watched, event); });
    Seen handover;
    bool holding = false;
    QObject handoverOwner;
    CKeyFilters::Add(CKeyFilters::KeyboardHandover, &handoverOwner, [&](QObject* watched, QEvent* event) {
        handover.Note(watched, event);
        return holding && event->type() == QEvent::KeyPress;
    });

    // (A key no widget takes goes on up to the window, seen at each.)
    w.pane->hide();
    QTest::keyClick(w.pane, Qt::Key_A);
    EXPECT_EQ(w.pane->toPlainText().toStdString(), "");
    ASSERT_FALSE(windowKeys.where.isEmpty());
    EXPECT_EQ(windowKeys.where.first(), w.form);
    EXPECT_FALSE(windowKeys.where.contains(w.pane));

    // A stage before takes a key: the stages after it never see it.
    holding = true;
    windowKeys = {};
    handover = {};
    QTest::keyClick(w.form, Qt::Key_B);
    EXPECT_EQ(handover.keys.toStdString(), "b");
    EXPECT_EQ(windowKeys.keys.toStdString(), "");
    CKeyFilters::Remove(&handoverOwner);
    QTest::keyClick(w.form, Qt::Key_C);
    EXPECT_EQ(handover.keys.toStdString(), "b");
    EXPECT_TRUE(windowKeys.keys.startsWith(QLatin1Char('c')));
}

// Keys that still reach a menu that has closed go on to where the keyboard
// is, as the keyboard's own: into a pane hidden meanwhile they do not go
// (they went out at the next Start), and the menu takes none of them.
TEST(KeyFilters, KeysAtAClosedMenuGoWhereTheKeyboardIsAndNotIntoAHiddenPane)
{
    CKeysInSight::Install();
    CMenuBarKeyboard::InstallMenuLetters();
    Form w;
    testsupport::KeyRecorder formKeys(w.formKeys);
    w.form->installEventFilter(&formKeys);
    w.main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
    QMenu menu(&w.main);
    bool ran = false;
    menu.addAction(QStringLiteral("&Full Screen"), [&] { ran = true; });
    w.pane->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pane->hasFocus(); }, 5000));

    // Shown: typed there.
    QTest::keyClicks(w.main.focusWidget(), QStringLiteral("ab"));
    EXPECT_EQ(w.pane->toPlainText().toStdString(), "ab");
    ASSERT_FALSE(menu.isVisible());
    QTest::keyClicks(&menu, QStringLiteral("cd"));
    EXPECT_EQ(w.pane->toPlainText().toStdString(), "abcd");

    // Hidden by the command the menu ran, the keyboard still in it: the
    // form around it takes the letters, and the menu's own letter runs
    // nothing.
    w.pane->hide();
    ASSERT_EQ(QApplication::focusWidget(), w.pane);
    QTest::keyClicks(&menu, QStringLiteral("ef"));
    EXPECT_EQ(w.pane->toPlainText().toStdString(), "abcd");
    EXPECT_EQ(w.formKeys.toStdString(), "ef");
    EXPECT_FALSE(ran);

    // With the keyboard nowhere (a window closed with it), nothing takes
    // them; the menu's letter ran its item unseen.
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(&menu, QStringLiteral("fg"));
    EXPECT_FALSE(ran) << "the closed menu ran its item";
    EXPECT_EQ(w.pane->toPlainText().toStdString(), "abcd");
}
