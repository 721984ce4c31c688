/*
 * Checks that a CStatusMessagePane added to a status bar takes over a message too long for the
 * room left beside three permanent labels. It also checks that the pane gives way again for a
 * short message or none. The pane is found by its object name, and each check waits on the event
 * loop because layout and showing happen after the call that causes them.
 */
#include "shared/ui/StatusMessagePane.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QLabel* Pane(QStatusBar* bar)
{
    // Looked up again on every call, so it returns nullptr until a direct child label with that
    // object name exists; the first wait checks for null before asking isVisible.
    return bar->findChild<QLabel*>(QStringLiteral("StatusMessagePane"), Qt::FindDirectChildrenOnly);
}

} // namespace

// A message longer than the room the panes leave is shown whole on lines of
// its own, the bar taller meanwhile; a short one, and none, as the bar shows
// them itself.
TEST(StatusMessagePane, ALongMessageWrapsAndTheBarGrowsWhileItShows)
{
    QMainWindow window;
    window.resize(640, 400);
    QStatusBar* bar = window.statusBar();
    for (const char* text : {"Clock error: -99999", "PTT: FT-817 Corvane", "99:99:99"})
        bar->addPermanentWidget(new QLabel(QString::fromLatin1(text)));
    new CStatusMessagePane(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The height with no message, which every later height check compares against.
    const int plain = bar->height();

    const QString message = QStringLiteral("\"QT9ABC\" is not a locator: a locator is two letters from A to R, two "
                                           "digits and, when it has six characters, two letters from A to X (such as "
                                           "JO01AA).");
    bar->showMessage(message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pane(bar) && Pane(bar)->isVisible(); }));
    QLabel* pane = Pane(bar);
    EXPECT_EQ(pane->text(), message);
    // The bar still holds the message itself, so currentMessage reports it while the pane draws
    // it.
    EXPECT_EQ(bar->currentMessage(), message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() > plain; })) << bar->height();
    // heightForWidth at the pane's own width is the height its wrapped text needs, so a pane at
    // least that tall cuts off no line.
    EXPECT_LE(pane->heightForWidth(pane->width()), pane->height());
    // Beside the panes, not over them.
    for (QLabel* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label != pane)
            EXPECT_LE(pane->geometry().right(), label->x()) << label->text().toStdString();

    bar->showMessage(QStringLiteral("Receiving"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() == plain; })) << bar->height();
    bar->showMessage(message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isVisible(); }));
    bar->clearMessage();
    // Clearing must both hide the pane and bring the bar back to the height it had with no
    // message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isVisible() && bar->height() == plain; }));
}
