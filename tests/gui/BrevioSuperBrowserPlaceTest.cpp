// The Super Browser across a restart, on a small screen and a large one, as
// the operator meets it: opened with F7 and its transmit panel, restored
// with its window's Restore button, made smaller by its corner and moved by
// its title bar, PSK31 Brevio ended with File > Exit and started again. It comes back where and as large as it was left, in front,
// whole inside the window area. (It came back behind
// channel 1, so the first F7 hid it, and then at a size of its own with
// scroll bars.) A status message of three lines then makes the status bar
// taller: the window stays inside the smaller area, its status row in
// sight, and the area does not scroll. Left maximised, it comes back
// maximised, and its Restore button after the restart puts it where it was
// of normal size (it filled the whole area instead).
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioSuperBrowserPlace : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect Locate(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    static QString Describe(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // The Super Browser's window of normal size once it stays where it is.
    QRect SettledFrame()
    {
        const auto frame = [&] {
            for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
                if (w.className == QLatin1String("CSuperFrame") && w.state == QLatin1String("normal"))
                    return w.rect;
            return QRect();
        };
        QRect settled;
        int same = 0;
        WaitFor([&] {
            const QRect now = frame();
            same = now.isValid() && now == settled ? same + 1 : 0;
            settled = now;
            return same >= 4;
        });
        return settled;
    }
    // Made smaller by its corner and moved by its title bar, inside the
    // window area: left at a place and a size other than those it opens at.
    void MoveAndSize(QRect* left)
    {
        const QRect opened = SettledFrame();
        ASSERT_TRUE(opened.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(SizeBy(opened, QPoint(-120, -80))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(MoveBy(SettledFrame(), QPoint(60, 40))) << Input().ErrorText().toStdString();
        *left = SettledFrame();
        ASSERT_NE(left->topLeft(), opened.topLeft()) << "the window did not move from " << Describe(opened).toStdString();
        ASSERT_NE(left->size(), opened.size()) << "the window kept its size " << Describe(opened).toStdString();
        const QRect area = Locate(QStringLiteral("QMdiArea"));
        ASSERT_TRUE(area.contains(*left)) << Describe(*left).toStdString() << " in " << Describe(area).toStdString();
        // The hand moves on off the title bar: a window let go there takes
        // the pointer's next move for more of the same drag, and a click on
        // one of its buttons straight after for a press on its title.
        ASSERT_TRUE(Input().MoveMouse(left->center())) << Input().ErrorText().toStdString();
    }
    bool ShownMaximised()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CSuperFrame"))
                return w.state == QLatin1String("max");
        return false;
    }
    void ExpectWholeInTheArea(const QRect& frame)
    {
        const QRect area = Locate(QStringLiteral("QMdiArea"));
        const QRect status = Locate(QStringLiteral("CSuperFrame>QStatusBar"));
        EXPECT_TRUE(area.contains(frame)) << "the window " << Describe(frame).toStdString()
                                          << " reaches beyond the window area " << Describe(area).toStdString();
        EXPECT_TRUE(status.isValid() && area.contains(status))
            << "its status row " << Describe(status).toStdString() << ", the area " << Describe(area).toStdString();
        EXPECT_TRUE(Ask(QStringLiteral("scroll QMdiArea")).endsWith(QLatin1String(" 0")))
            << "the window area scrolls: " << Ask(QStringLiteral("scroll QMdiArea")).toStdString();
    }
};

} // namespace

TEST_P(BrevioSuperBrowserPlace, ComesBackWhereItWasLeftInFrontAndStaysInTheArea)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CSuperFrame/restore")));
    QRect left;
    ASSERT_NO_FATAL_FAILURE(MoveAndSize(&left));

    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+f"), QStringLiteral("Exit")));
    ASSERT_TRUE(Brevio().WaitForExit(StartMs())) << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(StartBrevio());

    const QRect back = SettledFrame();
    EXPECT_EQ(back, left) << "back at " << Describe(back).toStdString() << ", left at " << Describe(left).toStdString();
    // In front: the last of the windows shown, as the window area stacks
    // them (a window brought forward goes to the end of its list).
    QString top;
    for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
        if ((w.className == QLatin1String("CSuperFrame") || w.className == QLatin1String("CFrameRx")) &&
            w.state != QLatin1String("hidden"))
            top = w.className + QLatin1Char(' ') + w.title;
    EXPECT_TRUE(top.startsWith(QLatin1String("CSuperFrame"))) << "in front: " << top.toStdString();
    // Its transmit panel opened again, as at every start.
    ASSERT_TRUE(OpenSuperBrowser(true));
    ExpectWholeInTheArea(SettledFrame());

    // A refused locator told on three lines of the status bar.
    const QRect cell = ParseRect(Ask(QStringLiteral("tag Locator")).section(QLatin1Char('|'), 0, 0));
    ASSERT_TRUE(cell.isValid()) << Ask(QStringLiteral("tag Locator")).toStdString();
    ASSERT_TRUE(Input().Click(cell.center()));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT9ABC that is not a locator at all, typed by hand in a hurry")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kBrowserTx));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("status")).contains(QLatin1String("is not a locator")); }))
        << Ask(QStringLiteral("status")).toStdString();
    ExpectWholeInTheArea(SettledFrame());
}

TEST_P(BrevioSuperBrowserPlace, LeftMaximisedItComesBackMaximisedAndItsRestoreButtonPutsItWhereItWas)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(false));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CSuperFrame/restore")));
    QRect left;
    ASSERT_NO_FATAL_FAILURE(MoveAndSize(&left));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CSuperFrame/max")));
    ASSERT_TRUE(WaitFor([&] { return ShownMaximised(); })) << Ask(QStringLiteral("geometry")).toStdString();

    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+f"), QStringLiteral("Exit")));
    ASSERT_TRUE(Brevio().WaitForExit(StartMs())) << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return ShownMaximised(); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CSuperFrame/restore")));
    const QRect back = SettledFrame();
    EXPECT_EQ(back, left) << "back at " << Describe(back).toStdString() << ", left at " << Describe(left).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioSuperBrowserPlace, kScreenSizes, ScreenSizeName);
