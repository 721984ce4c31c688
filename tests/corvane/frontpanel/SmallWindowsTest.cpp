// The frequency entry window, the clock and the chart row of the front
// panel's window.
#include "corvane/core/DocView.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/ChartView.h"
#include "corvane/frontpanel/ClockStatic.h"
#include "corvane/frontpanel/ClockText.h"
#include "corvane/frontpanel/DisplayFrame.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyEntryDialog.h"
#include "PanelTestSupport.h"
#include "shared/Registry.h"
#include "shared/edit/FrequencyEdit.h"
#include "support/ZoneAndLocale.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace paneltest;

namespace {
class EntryWindow : public SimFixture {
protected:
    // Each test calls this before touching the view. It starts the simulator and resets the
    // settings, then builds the panel view on the simulated link and polls it once. Draining the
    // frames at the end means later frame checks see only what the test itself sends.
    void open()
    {
        start();
        GetSettings().SetDefaults();
        view = std::make_unique<CDisplayView>(nullptr, link.get(), 1);
        view->InitialUpdate(false);
        view->PollRadio(false);
        newFrames();
    }
    // The view was built with link.get(), so it is destroyed before the base fixture tears the
    // link down.
    void TearDown() override
    {
        view.reset();
        SimFixture::TearDown();
    }
    std::unique_ptr<CDisplayView> view;
};
} // namespace

TEST(EntryText, EightDigitsInThreeGroups)
{
    // The field shows the frequency in tens of hertz, zero-padded to eight digits and grouped
    // 3.3.2. For example, 7050000 Hz becomes 705000, padded to 00705000, which shows as
    // 007.050.00. The last hertz digit is dropped, so 439999999 shows as 439.999.99.
    EXPECT_EQ(CFrequencyEntryDialog::FieldText(7050000), "007.050.00");
    EXPECT_EQ(CFrequencyEntryDialog::FieldText(14250000), "014.250.00");
    EXPECT_EQ(CFrequencyEntryDialog::FieldText(439999999), "439.999.99");
}

TEST_F(EntryWindow, MainAndSubTargets)
{
    open();
    CFrequencyEntryDialog dialog(nullptr, link.get());
    dialog.show();
    // The field starts at the radio's current frequency, as the simulator reports it.
    EXPECT_EQ(dialog.Field()->GetFrequency(), 14070000u);
    // The other VFO: only it changes (toggle, set, toggle back).
    dialog.SetTarget(1);
    dialog.Refill();
    EXPECT_EQ(dialog.Field()->GetFrequency(), 144800000u);
    dialog.Field()->SetFrequency(145000000);
    dialog.OnOK();
    // The middle frame carries 145000000 Hz as 14500000 tens of hertz, packed two digits per byte:
    // 14 50 00 00.
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 00 00 00 81", "14 50 00 00 01", "00 00 00 00 81"}));
    EXPECT_TRUE(dialog.isVisible());  // "Close" not ticked: it stays open
    // Main: the VFO in use.
    dialog.SetTarget(0);
    dialog.Field()->SetFrequency(7050000);
    dialog.OnOK();
    // A single frame with no toggles around it, because the main target writes to the VFO already
    // in use.
    EXPECT_EQ(hexTexts(newFrames()), QStringList({"00 70 50 00 01"}));
}

TEST_F(EntryWindow, CloseAfterEntryIsRemembered)
{
    open();
    {
        CFrequencyEntryDialog dialog(nullptr, link.get());
        dialog.show();
        EXPECT_FALSE(dialog.GetCloseAfterEntry());
        // The checkbox is the dialog's only QCheckBox, so findChild reaches the Close choice.
        dialog.findChild<QCheckBox*>()->setChecked(true);
        dialog.OnOK();
        EXPECT_FALSE(dialog.isVisible());
    }
    // This new dialog is built after the first one was destroyed at the end of the block. It can
    // only get the ticked state from what OnOK stored.
    CFrequencyEntryDialog again(nullptr, link.get());
    EXPECT_TRUE(again.GetCloseAfterEntry());
}

TEST(Clock, ZonesFormatsAndShortening)
{
    const int64_t when = 1700000000;  // 22:13:20 UTC
    EXPECT_EQ(CClockText::Text(when, 0, 0), "22:13:20 GMT");
    EXPECT_EQ(CClockText::Text(when, 1, 9), "2023/11/14 22:13:20 UTC");
    EXPECT_EQ(CClockText::Text(when, 4, 0), "22:13:20 UTC");  // zone taken modulo 3
    // The click's alternate view: local becomes UTC, UTC and GMT become local.
    EXPECT_EQ(CClockText::EffectiveZone(2, true), 1);
    EXPECT_EQ(CClockText::EffectiveZone(1, true), 2);
    EXPECT_EQ(CClockText::EffectiveZone(0, true), 2);
    // Zone 2 is the machine's local zone, which the test cannot know. It only checks that the text
    // no longer names UTC.
    EXPECT_FALSE(CClockText::Text(when, 2, 0).endsWith("UTC"));
    // Too wide: UTC keeps the time and the zone, local time only the time.
    EXPECT_EQ(CClockText::ShortText(when, 1, 8), "22:13:20 UTC");
    // The strings are compared as std::string so that gtest prints both texts readably on a
    // mismatch.
    EXPECT_EQ(CClockText::ShortText(when, 2, 4).toStdString(),
              QDateTime::fromSecsSinceEpoch(when).toString(QStringLiteral("HH:mm:ss")).toStdString());
}

TEST(Clock, AClickShowsTheOtherZoneForThreeSeconds)
{
    GetSettings().SetDefaults();
    GetSettings().m_nClockZone = 1;
    CClockStatic clock;
    clock.resize(200, 20);
    // A fixed time source keeps the painted text the same on every run.
    clock.SetTimeSource([] { return QDateTime::fromSecsSinceEpoch(1700000000); });
    clock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
    clock.repaint();
    EXPECT_TRUE(clock.LastText().endsWith(" UTC")) << clock.LastText().toStdString();
    QTest::mouseClick(&clock, Qt::LeftButton);
    EXPECT_TRUE(clock.IsAlternateShown());
    EXPECT_FALSE(clock.LastText().endsWith(" UTC"));
    // The alternate view lasts three seconds. The wait allows far longer, so a slow machine does
    // not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock.IsAlternateShown(); }, 10000));
    clock.repaint();
    EXPECT_TRUE(clock.LastText().endsWith(" UTC"));
    // A narrow clock keeps only the time and the zone.
    GetSettings().m_nClockFormat = 8;
    clock.resize(120, 20);
    clock.repaint();
    EXPECT_EQ(clock.LastText(), "22:13:20 UTC");
}

// The locale's "%c" in a clock too narrow for it: the time and the one zone
// word, where the C library's own zone or year used to end the text.
TEST(Clock, ANarrowClockKeepsTheTimeOfTheLocalesDateAndTime)
{
    GetSettings().SetDefaults();
    GetSettings().m_nClockFormat = 2;
    // Either a 24-hour or a 12-hour rendering is accepted, because the locales in the list differ.
    const QRegularExpression timeAndZone(QStringLiteral("^22:13:20 (GMT|UTC)$|^10:13:20 PM (GMT|UTC)$"));
    for (const char* locale : testsupport::kLocales) {
        const testsupport::ZoneAndLocale here("America/Adak", locale);
        ASSERT_TRUE(here.ok()) << here.why();
        // Both zones are tried: 0 should end in GMT and 1 in UTC, each with the width cut to 140.
        for (const int zone : {0, 1}) {
            GetSettings().m_nClockZone = zone;
            CClockStatic clock;
            clock.resize(140, 20);
            clock.SetTimeSource([] { return QDateTime::fromSecsSinceEpoch(1700000000); });
            clock.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
            clock.repaint();
            EXPECT_TRUE(timeAndZone.match(clock.LastText()).hasMatch()) << locale << ": " << clock.LastText().toStdString();
            EXPECT_TRUE(clock.LastText().endsWith(zone == 0 ? QStringLiteral(" GMT") : QStringLiteral(" UTC")))
                << locale << ": " << clock.LastText().toStdString();
        }
    }
    // The defaults are restored so later tests do not inherit this clock format and zone.
    GetSettings().SetDefaults();
}

TEST_F(EntryWindow, ChartRowShowsAndHides)
{
    open();
    CMDIFrameWnd main;
    auto* frame = new CDisplayFrame;
    auto* document = new CDisplayDoc;
    auto* panel = new CDisplayView(nullptr, link.get(), 1);
    document->AddView(panel);
    // The panel view must be the frame's client before the frame goes into the MDI area.
    ASSERT_TRUE(frame->OnCreateClient(panel));
    main.GetMdiClient()->addSubWindow(frame);
    frame->resize(700, 600);
    main.resize(800, 700);
    main.show();
    frame->show();
    // The short waits let the show and layout events run, so the splitter sizes and visibility are
    // real.
    QTest::qWait(50);
    EXPECT_FALSE(frame->IsChartShowing());
    EXPECT_FALSE(frame->GetChartView()->isVisible());
    frame->OnSMeterHistory();
    QTest::qWait(50);
    EXPECT_TRUE(frame->IsChartShowing());
    const QList<int> sizes = frame->GetSplitter()->sizes();
    const int total = sizes[0] + sizes[1];
    // The opened chart takes about a third of the splitter height, within 12 pixels, and at least
    // 100.
    EXPECT_NEAR(sizes[1], total / 3, 12);
    EXPECT_GE(sizes[1], 100);
    // Hidden while it has the focus: the panel takes it.
    frame->GetChartView()->setFocusPolicy(Qt::StrongFocus);
    frame->GetChartView()->setFocus();
    frame->OnSMeterHistory();
    EXPECT_FALSE(frame->IsChartShowing());
    frame->OnSMeterHistory();
    QTest::qWait(50);
    // Reopening the chart brings back the height it had before it was hidden.
    EXPECT_NEAR(frame->GetSplitter()->sizes()[1], sizes[1], 12);
    // Samples reach the chart.
    frame->AddChartSample(6);
    EXPECT_EQ(frame->GetChartView()->Data()->GetLastPoint(0), 1);
}
