// The ring that marks the control with the keyboard: around a control that
// is a pane of a splitter it goes beside the splitter, which would take each
// of its four strips for a pane of its own and squeeze the control.
#include "shared/ui/FocusMark.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FocusMark, AroundASplittersPaneItLeavesTheSplitterAlone)
{
    CFocusMark::Install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    auto* pane = new QPushButton(QStringLiteral("Pane"), splitter);
    auto* other = new QLabel(QStringLiteral("Other"), splitter);
    other->hide();
    layout->addWidget(splitter);
    window.resize(400, 300);
    const int panes = splitter->count();
    ASSERT_EQ(panes, 2);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pane as the splitter lays it out alone (the other one hidden).
    const QRect before(QPoint(0, 0), splitter->size());

    pane->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pane->hasFocus());
    QWidget* top = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("focusMark")))
            if (w->isVisible() && w->height() == 3 && (!top || w->y() < top->y()))
                top = w;
        return top != nullptr;
    }));
    EXPECT_EQ(splitter->count(), panes) << "the mark became panes of the splitter";
    EXPECT_EQ(pane->geometry(), before) << "the pane was squeezed";
    EXPECT_NE(top->parentWidget(), splitter);
    // Along the pane's top edge, where the pane lies in the mark's widget.
    const QRect ring(pane->mapTo(top->parentWidget(), QPoint(0, 0)), pane->size());
    EXPECT_EQ(top->geometry().topLeft(), ring.topLeft());
    EXPECT_EQ(top->width(), ring.width());
}
