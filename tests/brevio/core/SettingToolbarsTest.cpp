// The setting toolbars in the main frame: where each number goes, what an
// options broadcast restores, and the clock; the form view's anchors.
#include "ChannelFixture.h"
#include "brevio/core/ResizableFormView.h"
#include "brevio/core/SettingToolbars.h"
#include "shared/Registry.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using testsupport::ChannelFixture;
using testsupport::FrameFixture;

namespace {

// Returns null when the frame has no toolbar under the bar's id or that toolbar is of another
// type, so each test guards the result with ASSERT_NE before using it.
template <typename Bar>
Bar* BarOf(CMainFrame* frame)
{
    return dynamic_cast<Bar*>(frame->GetToolBar(Bar::kBarId));
}

TEST(SettingToolbars, PassbandStepsAreStoredAndBroadcastAtOnce)
{
    FrameFixture f;
    auto* bar = BarOf<CPassbandBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStatic(0)->text(), QStringLiteral("100"));
    EXPECT_EQ(bar->GetStatic(1)->text(), QStringLiteral("3000"));
    // One spin step moves the minimum by 100 (100 to 200). The settings on disk, loaded fresh into
    // stored, and PreviousSettings both hold 200 right away, so a step saves and broadcasts at
    // once.
    bar->StepSpin(0, true);
    EXPECT_EQ(bar->GetStatic(0)->text(), QStringLiteral("200"));
    EXPECT_EQ(CurrentSettings().m_nDisplayMin, 200);
    CPSK31Settings stored;
    stored.Load();
    EXPECT_EQ(stored.m_nDisplayMin, 200);
    EXPECT_EQ(PreviousSettings().m_nDisplayMin, 200);
    // Values changed elsewhere come back on the broadcast without being written again.
    CurrentSettings().m_nDisplayMax = 2500;
    SaveAndBroadcastSettings();
    EXPECT_EQ(bar->GetStatic(1)->text(), QStringLiteral("2500"));
    // The spin position is the value in hundreds: 2500 shows as position 25.
    EXPECT_EQ(bar->GetSpin(1)->GetPos(), 25);
}

TEST(SettingToolbars, AdjustFrequencyRangeLocksThePassbandValues)
{
    FrameFixture f;
    auto* bar = BarOf<CPassbandBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsEnabledFlag());
    // The same command toggles the lock: the first call disables the bar and its spins, and the
    // second enables them again.
    f.frame->OnCommand(33353);
    EXPECT_FALSE(bar->IsEnabledFlag());
    EXPECT_FALSE(bar->GetSpin(0)->isEnabled());
    bar->StepSpin(0, true);  // a disabled spin takes no step
    EXPECT_EQ(CurrentSettings().m_nDisplayMin, 100);
    f.frame->OnCommand(33353);
    EXPECT_TRUE(bar->GetStatic(1)->isEnabled());
}

TEST(SettingToolbars, ClippingTakesOnlyPercentagesFromTheOptions)
{
    FrameFixture f;
    auto* bar = BarOf<CClippingBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStatic()->text(), QStringLiteral("10"));
    // Neither 9 nor 95 is taken as a clipping percentage, so the shown 10 stays, while 45 replaces
    // it.
    for (int mode : {9, 95}) {
        CurrentSettings().m_nFFTMode = mode;
        SaveAndBroadcastSettings();
        EXPECT_EQ(bar->GetStatic()->text(), QStringLiteral("10"));
    }
    CurrentSettings().m_nFFTMode = 45;
    SaveAndBroadcastSettings();
    EXPECT_EQ(bar->GetStatic()->text(), QStringLiteral("45"));
    // The bar has to be enabled with clipping on before a step counts; one step down then takes 45
    // to 44.
    bar->UpdateState(true, true);
    bar->StepSpin(0, false);
    EXPECT_EQ(CurrentSettings().m_nFFTMode, 44);
    // The value controls follow the "with clipping" button.
    bar->UpdateState(true, false);
    EXPECT_FALSE(bar->GetSpin()->isEnabled());
}

TEST(SettingToolbars, CentreFrequencyIsItsOwnRegistryValue)
{
    // The value is written before the fixture builds the frame, so the bar reads 1230 when it is
    // created; one step adds 10 and is written straight back.
    CRegistry().WriteInt(QStringLiteral("Center Frequency"), 1230);
    FrameFixture f;
    auto* bar = BarOf<CCentreFrequencyBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 1230);
    bar->StepSpin(0, true);
    EXPECT_EQ(bar->GetValue(), 1240);
    EXPECT_EQ(CRegistry().GetInt(QStringLiteral("Center Frequency"), 0), 1240);
}

TEST(SettingToolbars, AfcValueWithoutAChannelOnlyChangesTheText)
{
    FrameFixture f;
    auto* bar = BarOf<CAfcBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStatic()->text(), QStringLiteral("10"));
    // A step adds 10 (10 to 20), and no fnSetAFCLimit call reaches the DSP because there is no
    // channel.
    bar->StepSpin(0, true);
    EXPECT_EQ(bar->GetAfcLimit(), 20);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSetAFCLimit")).isEmpty());
    // 250 shows and goes nowhere; 0 and 3000 leave the bar as it is.
    bar->SetAfcLimit(250);
    EXPECT_EQ(bar->GetAfcLimit(), 250);
    // The spin position is the limit in tens: 250 gives 25.
    EXPECT_EQ(bar->GetSpin()->GetPos(), 25);
    bar->SetAfcLimit(0);
    bar->SetAfcLimit(3000);
    EXPECT_EQ(bar->GetAfcLimit(), 250);
    bar->UpdateState(true, false);
    EXPECT_FALSE(bar->GetStatic()->isEnabled());
    EXPECT_FALSE(bar->GetSpin()->isEnabled());
    bar->UpdateState(true, true);
    EXPECT_TRUE(bar->GetSpin()->isEnabled());
}

TEST(SettingToolbars, ClockTexts)
{
    // A fixed UTC moment keeps the texts the same on any machine; the 12-hour form ends in AM or
    // PM, hence the check for M.
    const QDateTime when(QDate(2002, 12, 24), QTime(14, 3, 7), QTimeZone::utc());
    EXPECT_EQ(CClockBar::ClockText(when, false, true), QStringLiteral("14:03:07 UTC"));
    EXPECT_EQ(CClockBar::ClockText(when, true, true), QStringLiteral("24 Dec 2002 14:03:07 UTC"));
    EXPECT_TRUE(CClockBar::ClockText(when, false, false).endsWith(QStringLiteral("M")));
    FrameFixture f;
    auto* bar = BarOf<CClockBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    bar->OnTimer();
    EXPECT_TRUE(bar->GetClock()->text().endsWith(QStringLiteral(" UTC")));
}

// A hidden clock keeps no time; shown, it reads the time at once.
TEST(SettingToolbars, TheClockTicksOnlyWhileItShows)
{
    ChannelFixture f;
    auto* bar = BarOf<CClockBar>(f.frame);
    ASSERT_NE(bar, nullptr);
    bar->hide();
    f.Process();
    EXPECT_FALSE(bar->IsTicking());
    // The text is cleared before show, so the UTC text seen afterwards comes from show reading the
    // time itself, not from a timer tick.
    bar->GetClock()->setText(QString());
    bar->show();
    EXPECT_TRUE(bar->GetClock()->text().endsWith(QStringLiteral(" UTC"))) << bar->GetClock()->text().toStdString();
    EXPECT_TRUE(bar->IsTicking());
    // Minimising the frame stops the ticks and restoring it starts them again, just as hiding and
    // showing the bar does.
    f.frame->showMinimized();
    f.Process();
    EXPECT_FALSE(bar->IsTicking());
    f.frame->showNormal();
    f.Process();
    EXPECT_TRUE(bar->IsTicking());
    bar->hide();
    EXPECT_FALSE(bar->IsTicking());
}

TEST(ResizableFormView, AnchorsShareTheGrowthAndNeverShrink)
{
    // Part divides a growth of 10 into quarters and drops the fraction: 1 quarter gives 2, 2 give
    // 5, 3 give 7 and 4 give 10, while 9 is not taken and gives 0.
    EXPECT_EQ(CResizableFormView::Part(10, 1), 2);
    EXPECT_EQ(CResizableFormView::Part(10, 3), 7);
    EXPECT_EQ(CResizableFormView::Part(10, 2), 5);
    EXPECT_EQ(CResizableFormView::Part(10, 4), 10);
    EXPECT_EQ(CResizableFormView::Part(10, 9), 0);

    CResizableFormView view(1, QSize(100, 100));
    auto make = [&view](int id, QRect r) {
        auto* w = new QWidget(&view);
        w->setProperty("controlId", id);
        w->setGeometry(r);
        return w;
    };
    QWidget* moves = make(1, QRect(10, 10, 20, 20));
    QWidget* sizes = make(2, QRect(40, 40, 20, 20));
    QWidget* quarter = make(3, QRect(70, 70, 10, 10));
    // Each row is an id, then width and height shares, then x and y move shares, in quarters. For
    // a growth of 10, control 1 moves by 2 and 7, control 2 grows by 10 and 5, and control 3 moves
    // by 7 and 2.
    const CResizableFormView::AnchorRow rows[] = {{1, 0, 0, 1, 3}, {2, 4, 2, 0, 0}, {3, 0, 0, 3, 1}};
    view.resize(100, 100);
    view.SetControlAnchors(rows, 3);
    view.resize(110, 110);
    view.RepositionControls(false);
    EXPECT_EQ(moves->geometry(), QRect(12, 17, 20, 20));
    EXPECT_EQ(sizes->geometry(), QRect(40, 40, 30, 25));
    EXPECT_EQ(quarter->geometry(), QRect(77, 72, 10, 10));
    // Shrinking below the size where the anchors were set returns the controls to their first
    // geometry rather than shrinking or moving them back further.
    view.resize(50, 60);
    view.RepositionControls(false);
    EXPECT_EQ(moves->geometry(), QRect(10, 10, 20, 20));
    EXPECT_EQ(sizes->geometry(), QRect(40, 40, 20, 20));
}

} // namespace
