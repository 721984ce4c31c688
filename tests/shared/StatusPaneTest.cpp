#include "shared/ui/StatusPane.h"

#include "shared/ui/StatusMessagePane.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QRect>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <string>

namespace {

const char* const kSizing[] = {"Clock error: -99999", "Autosave", "PTT: FT-817 Corvane", "99:99:99"};

// A main window with a tool bar and a status bar of four panes sized as the
// programs size theirs, the panes either plain labels or held ones.
struct Window {
    explicit Window(bool bHeld)
    {
        window.resize(800, 400);
        window.addToolBar(QStringLiteral("Bar"))->addAction(QStringLiteral("Action"));
        QStatusBar* bar = window.statusBar();
        for (const char* sizing : kSizing) {
            QWidget* pane = nullptr;
            if (bHeld) {
                auto* held = new CStatusPane(&window);
                labels.append(held->Label());
                pane = held;
            } else {
                labels.append(new QLabel(&window));
                pane = labels.back();
            }
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(sizing)) + 8);
            bar->addPermanentWidget(pane);
            panes.append(pane);
        }
        new CStatusMessagePane(bar);
    }
    // Where the text of pane i is drawn, in the window.
    QRect Shown(int i) const { return QRect(labels[i]->mapTo(&window, QPoint(0, 0)), labels[i]->size()); }

    QMainWindow window;
    QList<QWidget*> panes;
    QList<QLabel*> labels;
};

// Counts the window's layout requests.
class LayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Held panes stand, and show their texts, where plain labels do, through
// texts shorter and longer than their room and a message that makes the bar
// taller.
TEST(StatusPane, APaneIsLaidOutAsAPlainLabelIs)
{
    Window plain(false), held(true);
    plain.window.show();
    held.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    const QStringList rounds[] = {
        {QString(), QStringLiteral("Autosave"), QStringLiteral("PTT: None"), QStringLiteral("12:00:00")},
        {QStringLiteral("Clock error: 12"), QStringLiteral("Autosave"), QStringLiteral("PTT: None"),
         QStringLiteral("12:00:01")},
        // Longer than the room its sizing text gave it: the pane grows.
        {QStringLiteral("Clock error: 12 and a great deal more"), QStringLiteral("Autosave"),
         QStringLiteral("PTT: FT-817 Corvane"), QStringLiteral("12:00:02")},
        {QStringLiteral("Clock error: -3"), QString(), QStringLiteral("PTT: COM3"), QStringLiteral("12:00:03")},
    };
    const QString message = QStringLiteral("A message far too long for the room the panes leave it beside them, which "
                                           "the bar shows on lines of its own, growing taller while it shows.");
    int plainHeight = 0;
    for (int round = 0; round < 2 * int(std::size(rounds)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QStringList& texts = rounds[round % std::size(rounds)];
        for (Window* w : {&plain, &held}) {
            for (int i = 0; i < texts.size(); ++i)
                w->labels[i]->setText(texts[i]);
            // The second time round with a message that takes two lines.
            if (round == int(std::size(rounds)))
                w->window.statusBar()->showMessage(message);
        }
        Settle();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return held.window.statusBar()->height() == plain.window.statusBar()->height();
        }));
        if (round == 0)
            plainHeight = plain.window.statusBar()->height();
        else if (round == int(std::size(rounds)))
            EXPECT_TRUE(QTest::qWaitFor([&] { return plain.window.statusBar()->height() > plainHeight; }));
        for (int i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].toStdString());
            EXPECT_EQ(held.panes[i]->geometry(), plain.panes[i]->geometry());
            EXPECT_EQ(held.Shown(i), plain.Shown(i));
        }
    }
}

// A new text that needs no more room than the last lays out neither the bar
// nor the window; one that needs more room widens the pane.
TEST(StatusPane, ANewTextLaysOutTheWindowOnlyWhenThePaneTakesAnotherSize)
{
    Window held(true);
    held.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    held.labels[3]->setText(QStringLiteral("12:00:00"));
    Settle();
    LayoutRequests window, bar;
    held.window.installEventFilter(&window);
    held.window.statusBar()->installEventFilter(&bar);
    const QRect before = held.panes[3]->geometry();
    for (const char* time : {"12:00:01", "12:00:02", "12:00:03"}) {
        held.labels[3]->setText(QString::fromLatin1(time));
        Settle();
    }
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(bar.count, 0);
    EXPECT_EQ(held.panes[3]->geometry(), before);
    EXPECT_EQ(held.labels[3]->text(), QStringLiteral("12:00:03"));

    held.labels[3]->setText(QStringLiteral("12:00:04 and a great deal more"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.panes[3]->width() > before.width(); }));
    EXPECT_GE(held.labels[3]->width(), held.labels[3]->sizeHint().width());
}
