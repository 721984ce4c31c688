/*
 * Holds chart point sets and a property-driven chart widget that draws them with Qt Charts.
 * CChartData keeps, per set, an x vector, a y vector and a last-point index, and every accessor
 * checks its indexes. CChart2D stores each numbered property in a map and logs every call to
 * CallLog. Only a nonzero RepaintSwitch, or SetData while repainting is on, runs Redraw. Redraw
 * rebuilds the axes and series from the stored properties and set 0 of the data object, to which
 * the chart keeps only a pointer.
 */
#include "corvane/frontpanel/Chart2D.h"

#include "corvane/frontpanel/PanelFonts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QLineSeries>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

// ---------------------------------------------------------------- data

CChartData::CChartData(int, int nSets, int nPoints)
{
    // The first argument is ignored. Negative counts give no sets or empty sets, and every point
    // starts at (0, 0).
    m_sets.resize(std::max(0, nSets));
    for (Set& s : m_sets) {
        s.x = QVector<double>(std::max(0, nPoints), 0.0);
        s.y = QVector<double>(std::max(0, nPoints), 0.0);
    }
}

int CChartData::GetNPoints(int nSet) const
{
    // Both this and GetLastPoint return 0 for a set that does not exist.
    return nSet >= 0 && nSet < m_sets.size() ? int(m_sets[nSet].x.size()) : 0;
}

int CChartData::GetLastPoint(int nSet) const
{
    return nSet >= 0 && nSet < m_sets.size() ? m_sets[nSet].last : 0;
}

void CChartData::SetLastPoint(int nSet, int nIndex)
{
    // Clamps to the set's capacity: with 100 points, an index of 150 becomes 99 and -5 becomes 0;
    // an empty set keeps 0.
    if (nSet >= 0 && nSet < m_sets.size())
        m_sets[nSet].last = std::clamp(nIndex, 0, std::max(0, int(m_sets[nSet].x.size()) - 1));
}

void CChartData::SetXElement(int nSet, int nIndex, double x)
{
    // Writes to a missing set or an out-of-range index are ignored.
    if (nSet >= 0 && nSet < m_sets.size() && nIndex >= 0 && nIndex < m_sets[nSet].x.size())
        m_sets[nSet].x[nIndex] = x;
}

void CChartData::SetYElement(int nSet, int nIndex, double y)
{
    if (nSet >= 0 && nSet < m_sets.size() && nIndex >= 0 && nIndex < m_sets[nSet].y.size())
        m_sets[nSet].y[nIndex] = y;
}

// QVector::value gives 0.0 for a missing set or index, so these reads never fail.
double CChartData::X(int nSet, int nIndex) const { return m_sets.value(nSet).x.value(nIndex); }
double CChartData::Y(int nSet, int nIndex) const { return m_sets.value(nSet).y.value(nIndex); }

void CChartData::ShiftPoints(int nSet, int nDestination, int nSource, int nCount)
{
    if (nSet < 0 || nSet >= m_sets.size() || nCount <= 0)
        return;
    Set& s = m_sets[nSet];
    const int n = int(s.x.size());
    // A range that would run past either end of the set is ignored whole.
    if (nSource < 0 || nDestination < 0 || nSource + nCount > n || nDestination + nCount > n)
        return;
    // Copies front to back. With destination 0, source 1 and count 99 on 100 points, point 0 is
    // dropped, the rest move down one place and point 99 stays as it was.
    std::copy(s.x.begin() + nSource, s.x.begin() + nSource + nCount, s.x.begin() + nDestination);
    std::copy(s.y.begin() + nSource, s.y.begin() + nSource + nCount, s.y.begin() + nDestination);
}

// ---------------------------------------------------------------- chart

CChart2D::CChart2D(QWidget* parent) : QWidget(parent) {}

CChart2D::~CChart2D() = default;

void CChart2D::Log(const QString& text)
{
    // Every property call appends a line here, so CallLog shows which properties were set and in
    // what order.
    m_log << text;
}

bool CChart2D::Create(const QString& strName, const QRect& rect, QWidget* pParent, int nId)
{
    if (pParent)
        setParent(pParent);
    setObjectName(strName);
    setProperty("controlId", nId);
    setGeometry(rect);
    m_pChart = new QChart;
    // The view takes ownership of the chart and fills the widget from its top-left corner.
    m_pView = new QChartView(m_pChart, this);
    m_pView->setRenderHint(QPainter::Antialiasing);
    m_pView->setGeometry(QRect(QPoint(0, 0), rect.size()));
    m_pChart->legend()->hide();
    show();
    Log(QStringLiteral("create"));
    return m_pChart != nullptr;
}

void CChart2D::SetValue(int nId, int32_t nValue)
{
    Log(QStringLiteral("set %1 %2").arg(nId, 0, 16).arg(nValue));
    m_values[nId] = nValue;
    // Only the repaint switch and the two size ids act at once; every other id is just stored. A
    // width or height of 0 falls back to the widget's own size.
    if (nId == RepaintSwitch) {
        m_bRepaint = nValue != 0;
        if (m_bRepaint)
            Redraw();
    } else if (nId == ChartWidth || nId == ChartHeight) {
        if (m_pView)
            m_pView->resize(Value(ChartWidth) > 0 ? Value(ChartWidth) : width(),
                            Value(ChartHeight) > 0 ? Value(ChartHeight) : height());
    }
}

void CChart2D::SetDouble(int nId, double value)
{
    Log(QStringLiteral("set %1 %2").arg(nId, 0, 16).arg(value));
    // Doubles never trigger a redraw; a later repaint switch picks them up.
    m_values[nId] = value;
}

void CChart2D::SetData(CChartData* pData)
{
    Log(QStringLiteral("set %1 data").arg(Data, 0, 16));
    m_pData = pData;
    if (m_bRepaint)
        Redraw();
}

void CChart2D::SetPointer(int nId, const void* pValue)
{
    Log(QStringLiteral("set %1 pointer").arg(nId, 0, 16));
    // The address is kept as an integer in the variant.
    m_values[nId] = QVariant::fromValue(quintptr(pValue));
}

QVector<int32_t> CChart2D::GetRecord(int nId) const
{
    const_cast<CChart2D*>(this)->Log(QStringLiteral("get %1").arg(nId, 0, 16));
    // A record that was never set reads as nine zeros.
    return m_records.value(nId, QVector<int32_t>(9, 0));
}

void CChart2D::SetRecord(int nId, const QVector<int32_t>& record)
{
    Log(QStringLiteral("set %1 record").arg(nId, 0, 16));
    m_records[nId] = record;
}

void CChart2D::SetPropString(int nId, const QString& strText)
{
    Log(QStringLiteral("string %1 %2").arg(nId, 0, 16).arg(strText));
    m_strings[nId] = strText;
}

void CChart2D::SetValueLabel(int nAxis, double value, const QString& strText)
{
    Log(QStringLiteral("label %1 %2 %3").arg(nAxis).arg(value).arg(strText));
    // The axis argument is ignored. Labels are keyed by value alone, so a later label at the same
    // value replaces the earlier one, and all labels go on the y axis.
    m_labels[value] = strText;
}

CChart2D::DataStyle CChart2D::GetDataStyle(int) const
{
    // One style serves every set, and the set argument is ignored. Redraw uses entry 2 as the plot
    // colour and entry 3 as the line width.
    return m_style;
}

void CChart2D::SetDataStyle(int, const DataStyle& style)
{
    Log(QStringLiteral("style %1 %2 %3 %4").arg(style[0]).arg(style[2]).arg(style[3]).arg(style[4]));
    m_style = style;
}

int CChart2D::CreateTextArea()
{
    Log(QStringLiteral("text area"));
    // Areas are numbered from 1; values given to them are only logged.
    return ++m_nTextAreas;
}

void CChart2D::SetTextAreaValue(int nArea, int nId, const QVariant& value)
{
    Log(QStringLiteral("text %1 %2").arg(nId, 0, 16).arg(value.toString()));
}

void CChart2D::DrawToDC(QPainter& painter, const QRect& rect)
{
    if (!m_pView)
        return;
    // The whole view is rendered, scaled into rect.
    m_pView->render(&painter, QRectF(rect), m_pView->rect());
}

void CChart2D::SetTimeLabelsUtc(bool bUtc)
{
    Log(QStringLiteral("time labels %1").arg(bUtc ? QStringLiteral("utc") : QStringLiteral("local")));
    m_bUtcLabels = bUtc;
}

QList<QPair<qint64, QString>> CChart2D::TimeLabels(qint64 nFrom, qint64 nTo, bool bUtc)
{
    QList<QPair<qint64, QString>> labels;
    const qint64 span = nTo - nFrom;
    if (span <= 0)
        return labels;
    // Steps that divide a day, so that every label falls on a round time.
    static const qint64 steps[] = {60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800, 14400, 21600, 43200, 86400};
    // The smallest step giving at most six labels wins. A one-hour span (3600 s) passes over 60,
    // 120 and 300 and takes 600, for a label every ten minutes.
    qint64 step = steps[std::size(steps) - 1];
    for (qint64 s : steps)
        if (span / s <= 6) {
            step = s;
            break;
        }
    // Spans over six days grow the step by whole days: seven days (604800 s) become a two-day
    // step, giving three labels.
    while (span / step > 6)
        step += 86400;
    // Whole steps of the time named.
    const Qt::TimeSpec spec = bUtc ? Qt::UTC : Qt::LocalTime;
    const qint64 offset = QDateTime::fromSecsSinceEpoch(nFrom, spec).offsetFromUtc();
    qint64 at = nFrom + offset;
    // Rounds up in the named time: shift by the UTC offset at nFrom, take the next multiple of
    // step, then shift back. For example, 12:03:20 with a 600 s step gives 12:10:00.
    at = (at + step - 1) / step * step - offset;
    // Over a day the same hour comes again: the day tells them apart.
    const QString format = span >= 86400 ? QStringLiteral("ddd hh:mm") : QStringLiteral("hh:mm");
    for (; at <= nTo; at += step)
        labels.append({at, QDateTime::fromSecsSinceEpoch(at, spec).toString(format)});
    return labels;
}

void CChart2D::resizeEvent(QResizeEvent* event)
{
    // The view follows the widget's size, overriding any ChartWidth or ChartHeight set before.
    QWidget::resizeEvent(event);
    if (m_pView)
        m_pView->resize(event->size());
}

void CChart2D::Redraw()
{
    if (!m_pChart)
        return;
    ++m_nRedraws;
    // removeAllSeries deletes the old series; everything is rebuilt on each redraw.
    m_pChart->removeAllSeries();
    // A removed axis comes back to the caller: the chart no longer owns it.
    for (QAbstractAxis* axis : m_pChart->axes()) {
        m_pChart->removeAxis(axis);
        delete axis;
    }
    m_pChart->setBackgroundBrush(toQColor(COLORREF(Value(Background))));
    m_pChart->setPlotAreaBackgroundBrush(toQColor(COLORREF(Value(GraphArea))));
    m_pChart->setPlotAreaBackgroundVisible(true);
    m_pChart->setMargins(QMargins(4, 4, 4, 4));

    // "Face,points[,Bold]".
    const QStringList parts = PropString(AxisFont).split(QLatin1Char(','));
    // A missing face falls back to "Small Fonts" and a missing size reads as 0; "Bold" anywhere in
    // the string turns bold on.
    QFont axisFont = PanelFont(parts.value(0, QStringLiteral("Small Fonts")), parts.value(1).toInt(),
                               PropString(AxisFont).contains(QLatin1String("Bold"), Qt::CaseInsensitive));

    // The time base is read as an unsigned 32-bit count of seconds, and XMin and XMax are seconds
    // after it.
    const qint64 base = qint64(uint32_t(Value(TimeBase)));
    // The axis runs in milliseconds since the epoch, as the points do.
    const qint64 from = base + qint64(DoubleValue(XMin));
    const qint64 to = base + qint64(DoubleValue(XMax));
    auto* x = new QCategoryAxis;
    x->setLabelsFont(axisFont);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(double(from) * 1000, double(to) * 1000);
    x->setStartValue(double(from) * 1000);
    for (const auto& [at, text] : TimeLabels(from, to, m_bUtcLabels))
        x->append(text, double(at) * 1000);
    auto* y = new QCategoryAxis;
    y->setLabelsFont(axisFont);
    // A top that is not above the bottom gives a top of 15, so YMin 0 and YMax 0 make a 0-to-15
    // axis.
    y->setRange(DoubleValue(YMin), DoubleValue(YMax) > DoubleValue(YMin) ? DoubleValue(YMax) : 15.0);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Blank labels are skipped and the rest are trimmed.
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it)
        if (!it.value().trimmed().isEmpty())
            y->append(it.value().trimmed(), it.key());
    m_pChart->addAxis(x, Qt::AlignBottom);
    m_pChart->addAxis(y, Qt::AlignLeft);

    // A point without a value (nothing received then) breaks the line: each
    // run of values between such points is drawn as a series of its own.
    QList<QList<QPointF>> runs(1);
    if (m_pData) {
        const int last = m_pData->GetLastPoint(0);
        // Points left of the axis are not seen (the one just before carries
        // the line to the edge): a long run of gaps there costs nothing.
        int first = 0;
        // first stops at the last point before XMin. With XMin 100 and x values 0, 50, 90, 110, it
        // stops at index 2 (x 90), since point 3 is not left of the axis. Only set 0 is drawn.
        while (first < last && m_pData->X(0, first + 1) < DoubleValue(XMin))
            ++first;
        for (int i = first; i <= last; ++i) {
            const double value = m_pData->Y(0, i);
            // A NaN closes the current run, and several NaNs in a row open only one new run.
            if (std::isnan(value)) {
                if (!runs.last().isEmpty())
                    runs.append(QList<QPointF>());
                continue;
            }
            runs.last() << QPointF((double(base) + m_pData->X(0, i)) * 1000, value);
        }
    }
    const QColor plot = toQColor(COLORREF(m_style[2]));
    QPen pen(plot);
    // A style width below 1 still draws a one-pixel pen.
    pen.setWidth(std::max(1, int(m_style[3])));
    // Each run becomes its own series; an empty run, as when there is no data, still adds a series
    // with no points.
    for (const QList<QPointF>& run : std::as_const(runs)) {
        auto* line = new QLineSeries;
        line->setName(PropString(SetName));
        line->replace(run);
        // Chart type 5 fills the area under each run with the plot colour; any other type draws
        // plain lines.
        if (Value(ChartType) == 5) {
            auto* area = new QAreaSeries(line);
            // The area series does not own its boundary line; the line goes with it.
            line->setParent(area);
            area->setPen(pen);
            area->setBrush(plot);
            m_pChart->addSeries(area);
            area->attachAxis(x);
            area->attachAxis(y);
        } else {
            line->setPen(pen);
            m_pChart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
    }
}
