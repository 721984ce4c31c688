// A maximised window minimised and brought back from its icon, in each
// program on the operator's two screens, with real clicks: FT-817 Corvane's
// front panel and PSK31 Brevio's channel 1 come back maximised, filling the
// window area as before, whether the icon is restored by a double click on
// its title or by the restore button of its title bar.
#include "GuiTest.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

class RestoredFromIcon : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }

    // The window the probe lists with that class and a title that starts
    // with titleStart.
    static std::optional<Window> Find(ProbeClient& probe, const QString& cls, const QString& titleStart)
    {
        return FindWindow(probe, cls, titleStart);
    }

    // Minimised with a click on its minimise button, then restored from its
    // icon both ways in turn; each time it is to come back as it was.
    void MinimiseAndRestore(ProbeClient& probe, const QString& cls, const QString& titleStart)
    {
        const QString path = titleStart.isEmpty() ? cls : cls + QLatin1Char('=') + titleStart;
        const auto geometry = [&] { return probe.Ask(QStringLiteral("geometry")).toStdString(); };
        const auto inState = [&](const QString& state) {
            const std::optional<Window> w = Find(probe, cls, titleStart);
            return w && w->state == state;
        };
        std::optional<Window> before;
        ASSERT_TRUE(WaitFor([&] { return (before = Find(probe, cls, titleStart)) && before->state == QLatin1String("max"); }))
            << "maximised at the start: " << geometry();

        for (const char* way : {"a double click on its title", "its restore button"}) {
            SCOPED_TRACE(std::string("restored by ") + way);
            ASSERT_TRUE(WaitUntilActive(probe));
            const QRect minimise = ParseRect(probe.Ask(QStringLiteral("locate titlebutton:%1/min").arg(path)));
            ASSERT_TRUE(minimise.isValid()) << geometry();
            ASSERT_TRUE(Input().Click(minimise.center()));
            ASSERT_TRUE(WaitFor([&] { return inState(QStringLiteral("min")); }))
                << "a click on its minimise button at " << minimise.center().x() << "," << minimise.center().y()
                << ": " << geometry();

            // Where the icon comes to lie: the area lines its icons up a
            // moment after one is made.
            std::optional<Window> icon;
            int same = 0;
            WaitFor([&] {
                const std::optional<Window> now = Find(probe, cls, titleStart);
                same = now && icon && now->rect == icon->rect ? same + 1 : 0;
                icon = now;
                return same >= 5;
            });
            ASSERT_TRUE(icon.has_value());
            if (way == std::string("its restore button")) {
                const QRect restore = ParseRect(probe.Ask(QStringLiteral("locate titlebutton:%1/restore").arg(path)));
                ASSERT_TRUE(restore.isValid()) << geometry();
                ASSERT_TRUE(Input().Click(restore.center()));
            } else {
                ASSERT_TRUE(Input().Click(QPoint(icon->rect.x() + icon->rect.width() * 2 / 5, icon->rect.center().y()),
                                          XInput::kLeft, 2));
            }
            ASSERT_TRUE(WaitFor([&] { return !inState(QStringLiteral("min")); })) << "still an icon: " << geometry();
            std::optional<Window> after;
            EXPECT_TRUE(WaitFor([&] {
                after = Find(probe, cls, titleStart);
                return after && after->state == QLatin1String("max") && after->rect == before->rect;
            })) << "back as " << (after ? after->state.toStdString() : std::string("nothing")) << " at "
                << (after ? std::to_string(after->rect.width()) + "x" + std::to_string(after->rect.height()) : std::string())
                << ", before maximised at " << before->rect.width() << "x" << before->rect.height() << "; "
                << geometry();
            if (!after || after->state != QLatin1String("max"))
                return;
        }
    }
};

} // namespace

TEST_P(RestoredFromIcon, CorvaneFrontPanelComesBackMaximised)
{
    ASSERT_TRUE(StartCorvane());
    MinimiseAndRestore(CorvaneProbe(), QStringLiteral("CDisplayFrame"), QString());
}

TEST_P(RestoredFromIcon, BrevioChannelWindowComesBackMaximised)
{
    ASSERT_TRUE(StartBrevio());
    MinimiseAndRestore(BrevioProbe(), QStringLiteral("CFrameRx"), QStringLiteral("Ch 1"));
}

INSTANTIATE_TEST_SUITE_P(Screens, RestoredFromIcon, kScreenSizes, ScreenSizeName);
