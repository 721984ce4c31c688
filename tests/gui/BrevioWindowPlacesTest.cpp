// Channel windows 1-4 and the Log window across a restart, as the operator
// leaves them: opened with Alt+2 to Alt+4 (maximised), restored with the
// Restore button at the menu bar's right, moved and sized by their title
// bars and corners, PSK31 Brevio ended with File > Exit and started again.
// Each comes back where and as large as it was left, the one in front in
// front. (All four came back stacked at one spot at the size of a new
// window, and the Log window at the area's top left.)
#include "GuiTest.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioWindowPlaces : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    static QString Describe(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // The shown window of the area whose title matches, once it stays put.
    QRect Settled(const QString& titlePattern)
    {
        const QRegularExpression title(titlePattern);
        const auto rect = [&] {
            for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
                if ((w.className == QLatin1String("CFrameRx") || w.className == QLatin1String("CChildFrame")) &&
                    w.state == QLatin1String("normal") && title.match(w.title).hasMatch())
                    return w.rect;
            return QRect();
        };
        QRect settled;
        int same = 0;
        WaitFor([&] {
            const QRect now = rect();
            same = now.isValid() && now == settled ? same + 1 : 0;
            settled = now;
            return same >= 4;
        });
        return settled;
    }
    bool Restart()
    {
        if (!ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+f"), QStringLiteral("Exit")) ||
            !Brevio().WaitForExit(StartMs()))
            return false;
        return StartBrevio();
    }
    // In front: the last of the windows shown, as the area stacks them.
    QString Front()
    {
        QString top;
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CFrameRx") && w.state != QLatin1String("hidden"))
                top = w.title;
        return top;
    }
    static QString Channel(int n) { return QStringLiteral("^Ch %1:").arg(n); }
};

} // namespace

TEST_P(BrevioWindowPlaces, ChannelsComeBackWhereAndAsLargeAsTheyWereLeft)
{
    ASSERT_TRUE(StartBrevio());
    for (int n = 2; n <= 4; ++n) {
        ASSERT_TRUE(Input().KeyDigit(n, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] {
            const auto channel = BrevioChannel(n);
            return channel && channel->state == QLatin1String("max");
        })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CFrameRx~^Ch 4/restore")));
    // Each made smaller and moved its own way off the spot where all four
    // start, inside the window area (a window left partly outside it comes
    // back fitted into it). The one on top first, as the operator takes them.
    const QRect area = ParseRect(Ask(QStringLiteral("locate QMdiArea")));
    ASSERT_TRUE(area.isValid());
    const struct {
        int channel;
        QPoint move;
    } moves[] = {{4, {300, 100}}, {3, {150, 50}}, {2, {40, 110}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.channel);
        const QRect before = Settled(Channel(m.channel));
        ASSERT_TRUE(before.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(SizeBy(before, QPoint(-160, -120)));
        ASSERT_TRUE(MoveBy(Settled(Channel(m.channel)), m.move));
        const QRect after = Settled(Channel(m.channel));
        ASSERT_NE(after, before) << "the window did not move";
        ASSERT_TRUE(area.contains(after)) << Describe(after).toStdString() << " in " << Describe(area).toStdString();
    }
    // Channel 4 in front again: a click on its title bar, where it lies
    // right of the others.
    ASSERT_TRUE(Input().Click(Settled(Channel(4)).topRight() + QPoint(-100, 10)));
    ASSERT_TRUE(WaitFor([&] { return Front().startsWith(QLatin1String("Ch 4:")); })) << Front().toStdString();
    QList<QRect> left;
    for (int n = 1; n <= 4; ++n)
        left.append(Settled(Channel(n)));

    ASSERT_TRUE(Restart()) << Brevio().Diagnostics().toStdString();
    for (int n = 1; n <= 4; ++n) {
        const QRect back = Settled(Channel(n));
        EXPECT_EQ(back, left[n - 1]) << "channel " << n << " back at " << Describe(back).toStdString() << ", left at "
                                     << Describe(left[n - 1]).toStdString();
    }
    EXPECT_TRUE(Front().startsWith(QLatin1String("Ch 4:"))) << "in front: " << Front().toStdString();
}

// The Log window, moved and sized, shown again after a restart.
TEST_P(BrevioWindowPlaces, TheLogWindowComesBackWhereAndAsLargeAsItWasLeft)
{
    ASSERT_TRUE(StartBrevio());
    // Beside a channel window the operator has restored, as it opens
    // beside a maximised one maximised.
    const auto first = BrevioChannel(1);
    ASSERT_TRUE(first) << Ask(QStringLiteral("geometry")).toStdString();
    if (first->state == QLatin1String("max")) {
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CFrameRx~^Ch 1/restore")));
        ASSERT_TRUE(Settled(Channel(1)).isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    }
    const QRect area = ParseRect(Ask(QStringLiteral("locate QMdiArea")));
    ASSERT_TRUE(area.isValid());
    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+l"), QStringLiteral("Display")));
    const QRect log = Settled(QStringLiteral("^Logfile$"));
    ASSERT_TRUE(log.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(MoveBy(log, QPoint(ScreenSize().width() / 4, ScreenSize().height() / 8)));
    ASSERT_TRUE(SizeBy(Settled(QStringLiteral("^Logfile$")), QPoint(60, 40)));
    const QRect logLeft = Settled(QStringLiteral("^Logfile$"));
    ASSERT_NE(logLeft, log) << "the Log window did not move";
    ASSERT_TRUE(area.contains(logLeft)) << Describe(logLeft).toStdString() << " in " << Describe(area).toStdString();
    ASSERT_TRUE(Restart()) << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+l"), QStringLiteral("Display")));
    const QRect logBack = Settled(QStringLiteral("^Logfile$"));
    EXPECT_EQ(logBack, logLeft) << "back at " << Describe(logBack).toStdString() << ", left at "
                                << Describe(logLeft).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioWindowPlaces, kScreenSizes, ScreenSizeName);
