// The S-meter chart: the time axis, the sample store with its thinning, the
// erase, the axis in UTC or local time and what reaches the chart component.
#include "corvane/frontpanel/ChartView.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "support/ZoneAndLocale.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFileInfo>
#include <QLineSeries>
#include <QPrinter>
#include <QTimeZone>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {
class Chart : public ::testing::Test {
protected:
    void make(bool gmt = false)
    {
        GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults);
        GetSMeterChartSettings().m_bGMT = gmt;
        view = std::make_unique<CChartView>();
        // The steady clock starts anywhere; the time of day is the steady
        // time stepped as the computer set its clock.
        view->SetSteadyClock([this] { return (now - 1600000000) * 1000 + 42; });
        view->SetClock([this] { return (now + stepped) * 1000; });
        view->resize(400, 200);
        ASSERT_TRUE(view->Create());
        view->CreateDataSet();
    }
    int64_t now = 1700000000;
    int64_t stepped = 0;  // seconds the computer's clock was set on (back when negative)
    std::unique_ptr<CChartView> view;
};
} // namespace

TEST_F(Chart, TimeAxisEndsOnTheNextWholeMinute)
{
    make();
    const double span = GetSMeterChartSettings().m_nTimeScale;
    EXPECT_EQ(view->TimeSpan(), 1800);
    now += 12 * 60 + 30;
    view->UpdateTimeAxis();
    EXPECT_EQ(view->Chart().DoubleValue(CChart2D::XMax), 780.0);
    EXPECT_EQ(view->Chart().DoubleValue(CChart2D::XMin), 780.0 - span);
    now += 30;  // exactly 13 minutes: on to the next minute
    view->UpdateTimeAxis();
    EXPECT_EQ(view->Chart().DoubleValue(CChart2D::XMax), 840.0);
    EXPECT_EQ(view->Chart().DoubleValue(CChart2D::YMax), 15.0);
    EXPECT_EQ(view->Chart().Value(CChart2D::TimeBase), int32_t(view->CreationTime()));
}

// The time axis's labels stand at the times they name, evenly, at whole
// minutes of the local clock, however many seconds past a minute the chart
// was made; points read at a label's time sit on it.
TEST_F(Chart, TimeLabelsStandAtTheTimesTheyName)
{
    const struct {
        int span;
        qint64 step;  // between labels, seconds
    } cases[] = {{600, 120}, {1800, 300}, {3600, 600}, {86400, 14400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        now = 1700000016;  // 36 s past a minute
        make();
        GetSMeterChartSettings().m_nTimeScale = c.span;
        view->OnOptions();
        now += 12 * 60 + 30;
        view->AddSample(5);
        view->Refresh();
        const QList<QAbstractAxis*> axes = view->Chart().Chart()->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* axis = qobject_cast<QCategoryAxis*>(axes.first());
        ASSERT_NE(axis, nullptr);
        const QStringList labels = axis->categoriesLabels();
        ASSERT_GE(labels.size(), 4);
        EXPECT_LE(labels.size(), 7);
        const QString format = c.span >= 86400 ? QStringLiteral("ddd hh:mm") : QStringLiteral("hh:mm");
        qint64 previous = 0;
        for (const QString& label : labels) {
            const qint64 at = qint64(axis->endValue(label));
            EXPECT_EQ(at % 1000, 0);
            const QDateTime time = QDateTime::fromMSecsSinceEpoch(at);
            EXPECT_EQ(time.toString(format), label);
            EXPECT_EQ(time.time().second(), 0) << label.toStdString();
            EXPECT_GE(at, qint64(axis->min()));
            EXPECT_LE(at, qint64(axis->max()));
            if (previous)
                EXPECT_EQ(at - previous, c.step * 1000) << label.toStdString();
            previous = at;
        }
        // The point read now sits at this moment on the axis.
        const QList<QAbstractSeries*> series = view->Chart().Chart()->series();
        ASSERT_FALSE(series.isEmpty());
        const auto* area = qobject_cast<const QAreaSeries*>(series.last());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->upperSeries()->points().last().x(), double(now) * 1000);
    }
    GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults);
}

TEST_F(Chart, TheTenThousandthPointDropsTheOldestTenth)
{
    make();
    CChartData* data = view->Data();
    ASSERT_EQ(data->GetNPoints(0), 10000);
    EXPECT_EQ(data->GetLastPoint(0), 0);
    for (int i = 1; i <= 9999; ++i) {
        now += 1;
        view->AddSample(uint8_t(i % 16));
    }
    EXPECT_EQ(data->GetLastPoint(0), 9999);
    const double xKept = data->X(0, 1000);
    now += 1;
    view->AddSample(7);
    EXPECT_EQ(data->GetLastPoint(0), 9000);
    EXPECT_EQ(data->X(0, 0), xKept);
    EXPECT_EQ(data->Y(0, 9000), 7.0);
    EXPECT_EQ(data->X(0, 9000), 10000.0);
}

TEST_F(Chart, EraseStartsAgainAtTheSameOrigin)
{
    make();
    now += 100;
    view->AddSample(9);
    const int64_t created = view->CreationTime();
    view->OnCommand(32918);
    EXPECT_EQ(view->Data()->GetLastPoint(0), 0);
    EXPECT_EQ(view->Data()->X(0, 0), 0.0);
    EXPECT_EQ(view->CreationTime(), created);
    now += 5;
    view->AddSample(3);
    EXPECT_EQ(view->Data()->X(0, 1), 105.0);
}

TEST_F(Chart, APeriodWithNothingReceivedBreaksTheLine)
{
    make();
    for (const int plot : {0, 1}) {
        SCOPED_TRACE(plot ? "line" : "area");
        GetSMeterChartSettings().m_nPlotType = plot;
        view->OnOptions();
        view->OnCommand(32918);
        for (const int value : {5, 6, -1, -1, 4, 5}) {
            now += 1;
            if (value < 0)
                view->AddGap();
            else
                view->AddSample(uint8_t(value));
        }
        view->Refresh();
        EXPECT_TRUE(std::isnan(view->Data()->Y(0, 3)));
        // Point 0 and the two samples, then the two after the gap: two runs,
        // neither reaching down to S0 in between.
        const QList<QAbstractSeries*> series = view->Chart().Chart()->series();
        ASSERT_EQ(series.size(), 2);
        QList<qsizetype> counts;
        for (QAbstractSeries* s : series) {
            auto* line = qobject_cast<QLineSeries*>(s);
            if (auto* area = qobject_cast<QAreaSeries*>(s))
                line = area->upperSeries();
            ASSERT_NE(line, nullptr);
            counts << line->count();
            for (const QPointF& p : line->points())
                EXPECT_FALSE(std::isnan(p.y()));
        }
        EXPECT_EQ(counts, QList<qsizetype>({3, 2}));
    }
}

// "Display using GMT/UTC" in every zone, from a few minutes before each of
// its changes of summer time in 2026 to half an hour after: the axis names
// the UTC time at each label, evenly, and no point lies before the chart
// was made; without the option the axis names the local time.
TEST_F(Chart, InUtcTheAxisNamesUtcAndNothingLiesBeforeTheStartInEveryZone)
{
    for (const char* zone : testsupport::kZones) {
        const testsupport::ZoneAndLocale here(zone);
        QList<int64_t> starts{1797420000};  // a winter's day
        for (const QTimeZone::OffsetData& change :
             QTimeZone(zone).transitions(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                         QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC)))
            starts << change.atUtc.toSecsSinceEpoch() - 17 * 60 - 23;
        for (const bool gmt : {true, false}) {
            for (const int64_t start : starts) {
                SCOPED_TRACE(testing::Message() << zone << (gmt ? " in UTC" : " in local time") << " from " << start);
                now = start;
                make(gmt);
                EXPECT_EQ(view->IsGmt(), gmt);
                const int64_t created = view->CreationTime();
                // A sample a second, S6 from the first.
                for (int i = 0; i < 47 * 60; ++i) {
                    now += 1;
                    view->AddSample(6);
                    if (i != 5 && i != 47 * 60 - 1)
                        continue;
                    view->Refresh();
                    const QList<QAbstractAxis*> axes = view->Chart().Chart()->axes(Qt::Horizontal);
                    ASSERT_EQ(axes.size(), 1);
                    auto* axis = qobject_cast<QCategoryAxis*>(axes.first());
                    ASSERT_NE(axis, nullptr);
                    const QList<QAbstractSeries*> series = view->Chart().Chart()->series();
                    ASSERT_EQ(series.size(), 1);
                    const auto* area = qobject_cast<const QAreaSeries*>(series.first());
                    ASSERT_NE(area, nullptr);
                    const QList<QPointF> points = area->upperSeries()->points();
                    ASSERT_GE(points.size(), 2);
                    // Where the newest point stands on the axis is where this
                    // moment stands; the axis ends at the next whole minute.
                    const double nowAt = points.last().x();
                    const double shift = nowAt - double(now) * 1000;
                    EXPECT_GT(axis->max(), nowAt);
                    EXPECT_LE(axis->max(), nowAt + 60 * 1000);
                    EXPECT_DOUBLE_EQ(axis->max() - axis->min(), 1800.0 * 1000);
                    // Each label names the time of the moment at its place,
                    // at whole five minutes, five minutes apart.
                    qint64 previous = 0;
                    for (const QString& label : axis->categoriesLabels()) {
                        const qint64 at = qint64(axis->endValue(label));
                        const qint64 moment = at - qint64(shift);
                        const QDateTime time = gmt ? QDateTime::fromMSecsSinceEpoch(moment, Qt::UTC)
                                                   : QDateTime::fromMSecsSinceEpoch(moment);
                        EXPECT_EQ(label.toStdString(), time.toString(QStringLiteral("hh:mm")).toStdString());
                        EXPECT_EQ(time.time().second(), 0) << label.toStdString();
                        EXPECT_EQ(time.time().minute() % 5, 0) << label.toStdString();
                        if (previous)
                            EXPECT_EQ(at - previous, 300 * 1000) << label.toStdString();
                        previous = at;
                    }
                    // The points: in the order they were read, none before the start.
                    std::string misplaced;
                    for (qsizetype k = 0; k < points.size() && misplaced.empty(); ++k) {
                        const double before = double(created) * 1000 - (points[k].x() - shift);
                        if (before > 0)
                            misplaced = "point " + std::to_string(k) + " (S" + std::to_string(int(points[k].y())) +
                                        ") lies " + std::to_string(int(before / 1000)) + " s before the start";
                        else if (k > 0 && points[k].x() <= points[k - 1].x())
                            misplaced = "point " + std::to_string(k) + " lies left of the one before";
                    }
                    EXPECT_EQ(misplaced, "");
                }
            }
        }
    }
    GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults);
}

// The computer sets its clock back or on while the chart runs, as it does
// when it syncs: the points stay where they were read, in the order they
// were read, none before the chart's start and each run of values one line;
// the axis names each place by the time of day the clock gives now, in UTC
// or local time as set.
TEST_F(Chart, ASteppedClockRenamesThePlacesAndMovesNoPoint)
{
    const struct {
        const char* name;
        QList<int64_t> steps;  // the clock set to the true time plus each, in turn, a minute apart
    } cases[] = {
        {"back an hour", {-3600}},
        {"back an hour twice", {-3600, -7200}},
        {"on a day and back", {86400, 0}},
        {"back 40 s", {-40}},
    };
    const testsupport::ZoneAndLocale here("America/St_Johns");
    for (const auto& c : cases) {
        for (const bool gmt : {true, false}) {
            for (const int plot : {0, 1}) {
                SCOPED_TRACE(testing::Message() << c.name << (gmt ? ", in UTC" : ", in local time")
                                                << (plot ? ", line" : ", area"));
                now = 1797420016;
                stepped = 0;
                make(gmt);
                GetSMeterChartSettings().m_nPlotType = plot;
                view->OnOptions();
                const int64_t start = now;
                const auto minuteOfS6 = [&] {
                    for (int i = 0; i < 60; ++i) {
                        now += 1;
                        view->AddSample(6);
                    }
                };
                minuteOfS6();
                for (const int64_t step : c.steps) {
                    stepped = step;
                    minuteOfS6();
                }
                view->Refresh();

                const QList<QAbstractAxis*> axes = view->Chart().Chart()->axes(Qt::Horizontal);
                ASSERT_EQ(axes.size(), 1);
                auto* axis = qobject_cast<QCategoryAxis*>(axes.first());
                ASSERT_NE(axis, nullptr);
                QList<QPointF> points;
                for (QAbstractSeries* s : view->Chart().Chart()->series()) {
                    auto* line = qobject_cast<QLineSeries*>(s);
                    if (auto* area = qobject_cast<QAreaSeries*>(s))
                        line = area->upperSeries();
                    ASSERT_NE(line, nullptr);
                    points << line->points();
                }
                EXPECT_EQ(view->Chart().Chart()->series().size(), 1) << "the line is broken";
                ASSERT_EQ(points.size(), 1 + 60 * (1 + c.steps.size()));
                // Each reading where it was read, a second after the one
                // before; the chart's start at point 0 and this moment at the
                // newest point where the clock as it reads now puts them.
                std::string misplaced;
                for (qsizetype k = 1; k < points.size() && misplaced.empty(); ++k)
                    if (const double after = (points[k].x() - points[0].x()) / 1000; after != double(k))
                        misplaced = "point " + std::to_string(k) + ", read " + std::to_string(k) +
                                    " s after point 0, lies " + std::to_string(int64_t(after)) + " s after it";
                EXPECT_EQ(misplaced, "");
                const double startAt = double(start + stepped) * 1000, nowAt = double(now + stepped) * 1000;
                EXPECT_EQ(int64_t(points.first().x() - startAt) / 1000, 0) << "the start";
                EXPECT_EQ(int64_t(points.last().x() - nowAt) / 1000, 0) << "this moment";
                EXPECT_EQ(points.first().y(), 0.0);
                EXPECT_EQ(points.last().y(), 6.0);
                EXPECT_GT(axis->max(), nowAt);
                EXPECT_LE(axis->max(), nowAt + 60 * 1000);
                const QStringList labels = axis->categoriesLabels();
                EXPECT_GE(labels.size(), 4);
                for (const QString& label : labels) {
                    const qint64 at = qint64(axis->endValue(label));
                    const QDateTime time = gmt ? QDateTime::fromMSecsSinceEpoch(at, Qt::UTC)
                                               : QDateTime::fromMSecsSinceEpoch(at);
                    EXPECT_EQ(label.toStdString(), time.toString(QStringLiteral("hh:mm")).toStdString());
                    EXPECT_EQ(time.time().minute() % 5, 0) << label.toStdString();
                }
            }
        }
    }
    GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults);
}

TEST_F(Chart, OptionsAndLabelsReachTheChart)
{
    make();
    CChart2D& c = view->Chart();
    EXPECT_EQ(c.ValueLabels().value(1.0), "S1 ");
    EXPECT_EQ(c.ValueLabels().value(13.0), "+40 ");
    EXPECT_EQ(c.ValueLabels().value(7.0), " ");
    EXPECT_EQ(c.ValueLabels().value(2.0), "");
    EXPECT_EQ(c.PropString(CChart2D::SetName), "S-Meter");
    EXPECT_EQ(c.Value(CChart2D::ChartType), 5);  // area by default
    CSMeterChartSettings& s = GetSMeterChartSettings();
    s.m_nPlotType = 3;
    s.m_colPlotColour = 0x00FF00;
    s.m_colBackground = 0x123456;
    s.m_nTimeScale = 600;
    s.m_strAxisFont = "Arial,10,Bold";
    c.ClearCallLog();
    view->OnOptions();
    EXPECT_EQ(c.Value(CChart2D::ChartType), 1);
    EXPECT_EQ(c.GetDataStyle(0)[2], 0x00FF00);
    EXPECT_EQ(c.GetDataStyle(0)[3], 3);
    EXPECT_EQ(COLORREF(c.Value(CChart2D::Background)), 0x123456u);
    EXPECT_EQ(view->TimeSpan(), 600);
    EXPECT_EQ(c.PropString(CChart2D::AxisFont), "Arial,10,Bold");
    // Every batch of changes ends with the repaint switch off, then on.
    const QStringList log = c.CallLog();
    const int off = int(log.lastIndexOf("set 111 0"));
    ASSERT_GE(off, 0);
    EXPECT_EQ(log.last(), "set 111 1");
    EXPECT_GT(c.RedrawCount(), 0);
    s.Exchange(CSMeterChartSettings::kDefaults);
}

TEST(ChartSettings, RegistryRoundTrip)
{
    CSMeterChartSettings a;
    a.m_nSampleRate = 5;
    a.m_strAxisFont = "Courier New,12";
    a.Save();
    CSMeterChartSettings b;
    b.Load();
    EXPECT_EQ(b.m_nSampleRate, 5);
    EXPECT_EQ(b.m_strAxisFont, "Courier New,12");
    EXPECT_EQ(b.m_colBackground, 0xDDCCBBu);
}

TEST(ChartPrint, PageScaleAndCentre)
{
    // A wide page for a square chart: full height, centred across.
    EXPECT_EQ(CChartView::PrintRect(QSize(1000, 500), QSize(200, 200)), QRect(250, 0, 500, 500));
    // A tall page: full width, centred down.
    EXPECT_EQ(CChartView::PrintRect(QSize(500, 1000), QSize(400, 200)), QRect(0, 375, 500, 250));
}

TEST_F(Chart, PrintsOnePageToAFile)
{
    make();
    now += 30;
    view->AddSample(9);
    view->Refresh();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    view->Print(printer);
    EXPECT_GT(QFileInfo(dir.filePath("chart.pdf")).size(), 1000);
}
