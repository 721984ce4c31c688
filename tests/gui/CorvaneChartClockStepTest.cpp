// FT-817 Corvane's S-meter chart (View > S-Meter History) while the
// computer's clock steps back or on and back, as it does when the computer
// sets it from a time server, in local time and in UTC, as an area and as a
// line: every point stays where it was read, in the order it was read, none
// before the chart's start, and the axis names each place by the time of day
// the clock gives now.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"
#include "support/SteppedClock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const char* const kZone = "America/St_Johns";  // half an hour off from UTC's whole hours

struct Case {
    const char* name;
    bool utc;        // "Display using GMT/UTC"
    int plotType;    // 0 area, 1 thin line
    QStringList steps;  // the clock set to the true time plus each, in libfaketime's words, in turn
};

const Case kCases[] = {
    {"BackAnHourInLocalTime", false, 0, {QStringLiteral("-1h")}},
    {"BackAnHourTwiceInUtcAsALine", true, 1, {QStringLiteral("-1h"), QStringLiteral("-2h")}},
    {"OnADayAndBackInUtc", true, 0, {QStringLiteral("+1d"), QStringLiteral("+0")}},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// What the chart draws (the probe's "chart-drawn").
struct Drawn {
    qint64 from = 0, to = 0;
    QList<QPair<QString, qint64>> labels;
    QList<QList<QPointF>> runs;

    QList<QPointF> Points() const
    {
        QList<QPointF> all;
        for (const QList<QPointF>& run : runs)
            all << run;
        return all;
    }
};

Drawn Parse(const QString& answer)
{
    Drawn d;
    const QString axis = ProbeClient::Field(answer, QStringLiteral("axis"));
    d.from = axis.section(QLatin1Char(','), 0, 0).toLongLong();
    d.to = axis.section(QLatin1Char(','), 1, 1).toLongLong();
    const QString labels = ProbeClient::Field(answer, QStringLiteral("labels"));
    for (const QString& label : labels.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        d.labels.append({label.section(QLatin1Char('@'), 0, 0), label.section(QLatin1Char('@'), 1).toLongLong()});
    for (const QString& run : answer.section(QStringLiteral(" runs="), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QList<QPointF> points;
        for (const QString& p : run.split(QLatin1Char(','), Qt::SkipEmptyParts))
            points << QPointF(p.section(QLatin1Char(':'), 0, 0).toDouble(), p.section(QLatin1Char(':'), 1).toDouble());
        d.runs << points;
    }
    return d;
}

class CorvaneChartClockStep : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<Case> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override
    {
        QMap<QString, QString> environment = m_clock.Environment();
        environment.insert(QStringLiteral("TZ"), QString::fromLatin1(kZone));
        return environment;
    }
    void RadioOptions(testsupport::Simulator::Options& o) const override { o.sMeter = 6; }

    Drawn Chart() { return Parse(Ask(QStringLiteral("chart-drawn"))); }
    // The newest point's place: where the chart puts this moment.
    static qint64 NewestAt(const Drawn& d)
    {
        return d.runs.isEmpty() || d.runs.last().isEmpty() ? 0 : qint64(d.runs.last().last().x());
    }
    // Until the chart has drawn a few more readings, the newest where the
    // clock the program reads now puts this moment.
    bool SomeMoreReadings(int more)
    {
        const qsizetype before = Chart().Points().size();
        return WaitFor([&] {
            const Drawn d = Chart();
            return d.Points().size() >= before + more && qAbs(NewestAt(d) - m_clock.ProgramSeconds() * 1000) <= 3000;
        });
    }

    testsupport::SteppedClock m_clock;
};

} // namespace

TEST_P(CorvaneChartClockStep, PointsStayWhereTheyWereReadAndTheAxisNamesThePlacesByTheClock)
{
    if (const QString why = testsupport::SteppedClock::Unsupported(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(m_clock.IsReady()) << m_clock.ErrorText().toStdString();
    const Case& c = GetParam();
    QElapsedTimer sinceBeforeStart;
    sinceBeforeStart.start();
    ASSERT_TRUE(StartCorvane({{QStringLiteral("SMeterChartSettings SMeterChart m_bGMT ...........:"), int(c.utc)},
                              {QStringLiteral("SMeterChartSettings SMeterChart m_nPlotType ......:"), c.plotType}}));
    const qint64 startedMs = sinceBeforeStart.elapsed();
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+v"), QStringLiteral("S-Meter History")));
    ASSERT_TRUE(SomeMoreReadings(3)) << Ask(QStringLiteral("chart-drawn")).toStdString();

    for (const QString& step : c.steps) {
        ASSERT_TRUE(m_clock.Step(step));
        ASSERT_TRUE(WaitFor([&] {
            return qAbs(Ask(QStringLiteral("wall-clock")).toLongLong() - m_clock.ProgramSeconds()) <= 2;
        })) << "FT-817 Corvane reads " << Ask(QStringLiteral("wall-clock")).toStdString() << ", not "
            << m_clock.ProgramSeconds();
        ASSERT_TRUE(SomeMoreReadings(3)) << step.toStdString() << ": "
                                         << Ask(QStringLiteral("chart-drawn")).toStdString();
    }

    const QString answer = Ask(QStringLiteral("chart-drawn"));
    const Drawn d = Parse(answer);
    const QList<QPointF> points = d.Points();
    ASSERT_GE(points.size(), 3 * (1 + c.steps.size())) << answer.toStdString();
    // Point 0, the start, then S6 read once a second, each right of the one
    // before: the line runs on from where it was, and nothing lies before
    // the start.
    EXPECT_EQ(points.first().y(), 0.0) << answer.toStdString();
    std::string misplaced;
    for (qsizetype k = 1; k < points.size() && misplaced.empty(); ++k) {
        if (points[k].y() != 6.0)
            misplaced = "point " + std::to_string(k) + " is S" + std::to_string(int(points[k].y()));
        else if (points[k].x() <= points[k - 1].x())
            misplaced = "point " + std::to_string(k) + " lies " +
                        std::to_string(qint64(points[k - 1].x() - points[k].x()) / 1000) + " s left of the one before";
    }
    EXPECT_EQ(misplaced, "") << answer.toStdString();
    // From the start to the newest reading: as long as the program has run,
    // not as far as the clock was set.
    const qint64 runMs = qint64(points.last().x() - points.first().x());
    EXPECT_LE(runMs, sinceBeforeStart.elapsed() + 2000) << answer.toStdString();
    EXPECT_GE(runMs, sinceBeforeStart.elapsed() - startedMs - 4000) << answer.toStdString();

    // The axis: the newest reading at the time of day the clock gives now,
    // the axis's end within the next minute, each label naming the time of
    // day at its place, in UTC or in the program's zone as set.
    const qint64 nowMs = m_clock.ProgramSeconds() * 1000;
    const auto utc = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate).toStdString();
    };
    EXPECT_LE(qAbs(NewestAt(d) - nowMs), 3000)
        << "the newest reading stands at " << utc(NewestAt(d)) << " UTC, the clock reads " << utc(nowMs);
    EXPECT_GE(d.to, NewestAt(d));
    EXPECT_LE(d.to, NewestAt(d) + 61000);
    EXPECT_EQ(d.to - d.from, 1800 * 1000) << answer.toStdString();
    ASSERT_GE(d.labels.size(), 4) << answer.toStdString();
    const QTimeZone zone = c.utc ? QTimeZone::utc() : QTimeZone(kZone);
    for (const auto& [text, at] : d.labels) {
        const QDateTime named = QDateTime::fromMSecsSinceEpoch(at, zone);
        EXPECT_EQ(text.toStdString(), named.toString(QStringLiteral("hh:mm")).toStdString()) << answer.toStdString();
        EXPECT_EQ(named.time().second(), 0) << text.toStdString();
        EXPECT_EQ(named.time().minute() % 5, 0) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, CorvaneChartClockStep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
