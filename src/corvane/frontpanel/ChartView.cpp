/*
 * Plots S-meter readings against time in a CChart2D child that fills the widget. Create sets up
 * the chart and records both start readings, the time of day and the steady clock, so it runs
 * before CreateDataSet and before any sample. CreateDataSet attaches a CChartData series of
 * kCapacity points and applies the stored options. AddSample and AddGap only append to the series,
 * and Refresh later hands it back to the chart with the time axis moved on. Options, Erase, Print
 * and Print Preview all go through OnCommand, whether they come from the context menu, a double
 * click or a registered options event.
 */
#include "corvane/frontpanel/ChartView.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "platform/FileForWriting.h"
#include "platform/Prompter.h"
#include "shared/PrintSetup.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {
// A function-local static, so the handler exists on first use whatever the order of static
// initialisation; every CChartView shares it.
std::function<void(CChartView*)>& optionsHandler()
{
    static std::function<void(CChartView*)> handler;
    return handler;
}
} // namespace

void CChartView::SetOptionsHandler(std::function<void(CChartView*)> handler)
{
    // Replaces any earlier handler; with an empty function the Options command does nothing (see
    // OnCommand).
    optionsHandler() = std::move(handler);
}

// m_clock gives wall-clock milliseconds since the epoch and m_steadyClock gives monotonic
// milliseconds; tests replace both through SetClock and SetSteadyClock.
CChartView::CChartView(QWidget* parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_steadyClock([] {
          using namespace std::chrono;
          return int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
      })
{
    // Read once here: OnOptions does not read the GMT setting again, so a later change does not
    // reach this view.
    m_bGMT = GetSMeterChartSettings().m_bGMT;
}

CChartView::~CChartView() = default;

int64_t CChartView::TimeOfDayMs() const
{
    return m_clock();
}

int64_t CChartView::ElapsedMs() const
{
    // Clamped at zero, so a steady reading below m_nCreatedMs (a test clock set back, or Create
    // not yet run) gives 0 rather than a negative place.
    return std::max<int64_t>(0, m_steadyClock() - m_nCreatedMs);
}

// Example: time of day 1,000,000,750 ms and elapsed 250,400 ms give (999,750,350 + 500) / 1000 =
// 999,750 s.
int64_t CChartView::StartAsTheClockReadsNow() const
{
    // To the nearest second, so that it holds still from one draw to the
    // next while the two clocks run on together.
    return (TimeOfDayMs() - ElapsedMs() + 500) / 1000;
}

bool CChartView::Create()
{
    // Whole seconds since the epoch; it serves as the first TimeBase until UpdateTimeAxis replaces
    // it.
    m_nCreated = TimeOfDayMs() / 1000;
    // The zero point for ElapsedMs, so every point's x is measured from this moment.
    m_nCreatedMs = m_steadyClock();
    // The chart is made over the widget's current rect; resizeEvent keeps the two in step
    // afterwards.
    if (!m_chart.Create(QString(), rect(), this, 0))
        return false;
    CChart2D& c = m_chart;
    // Chart type 1 for now; CreateDataSet switches to 5, and OnOptions later chooses between 1 and
    // 5 by plot type.
    c.SetValue(CChart2D::ChartType, 1);
    c.SetValue(0x4504, 0);
    c.SetValue(0x60B, 0);
    c.SetPropString(0x800, QStringLiteral("Small Fonts,7"));
    c.SetPropString(0x802, QStringLiteral("MS Sans Serif,8"));
    c.SetPropString(0x801, QStringLiteral("Arial,14,Bold"));
    c.SetPropString(0x803, QStringLiteral("MS Sans Serif,8"));
    c.SetValue(CChart2D::TimeBase, int32_t(m_nCreated));
    // In GMT/UTC the axis names UTC times; the points stay at the moments
    // they were read, so no zone and no change of summer time moves them.
    c.SetTimeLabelsUtc(m_bGMT != 0);
    c.SetValue(0xE10, 1);
    c.SetValue(0x5000, 1);
    c.SetValue(0x4300, 3);
    c.SetValue(0x109, 1);
    c.SetValue(0x4B00, 2);
    c.SetValue(0xE1E, 1);
    c.SetDouble(CChart2D::YMin, 0.0);
    c.SetDouble(CChart2D::YMax, 15.0);
    c.SetValue(0xE1F, 1);
    c.SetValue(0x4301, 2);
    // GetRecord returns the record as a QVector by value, so each changed copy has to be written
    // back with SetRecord.
    for (int id : {0x402, 0x403}) {
        QVector<int32_t> record = c.GetRecord(id);
        record[0] = 4;
        c.SetRecord(id, record);
    }
    c.SetValue(0xB01, 0);
    c.SetValue(0xB00, 0);
    // S1, S5, S9 and +40 labelled; every other odd value a tick.
    for (int v = 0; v <= 15; ++v) {
        QString text;
        if (v == 1 || v == 5 || v == 9 || v == 13)
            text = v < 10 ? QStringLiteral("S%1 ").arg(v) : QStringLiteral("+%1 ").arg((v - 9) * 10);
        else if (v == 3 || v == 7 || v == 11 || v == 15)
            text = QStringLiteral(" ");
        // Every value from 0 to 15 gets a label, which matches the Y range of 0 to 15 set above.
        c.SetValueLabel(1, double(v), text);
    }
    c.SetColour(CChart2D::Background, 0xDDCCBB);
    c.SetColour(CChart2D::Background2, 0xDDCCBB);
    c.SetColour(CChart2D::GraphArea, 0xFFFFFF);
    c.SetValue(0x4200, 32);
    c.SetValue(0x4503, 3);
    c.SetValue(0x60C, 5);
    c.SetColour(0x208, 0xFFFFFF);
    // A base copy of data style 0: CreateDataSet and OnOptions both start from it, so each change
    // of options starts from the same style rather than from the previous change.
    m_style = c.GetDataStyle(0);
    c.SetValue(0x5200, 2);
    c.SetDouble(0x70F, 1.0e308);
    c.SetValue(0x107, 1);
    QVector<int32_t> record = c.GetRecord(0x401);
    record[2] = 255;
    record[0] = 2;
    c.SetRecord(0x401, record);
    // The id of the text area is kept for the SetTextAreaValue calls below.
    m_nTextArea = c.CreateTextArea();
    // The text area's two colours come from the application palette's tooltip colours.
    const QPalette tips = QApplication::palette();
    const struct {
        int id;
        QVariant value;
    } textValues[] = {{0x11B, 0}, {0x90D, 0}, {0x11A, 0}, {0x4002, 1},
                      {0x20C, QVariant::fromValue(uint32_t(fromQColor(tips.color(QPalette::ToolTipBase))))},
                      {0x20D, QVariant::fromValue(uint32_t(fromQColor(tips.color(QPalette::ToolTipText))))},
                      {0x4505, 4}, {0x611, 1}, {0x11B, 0}};
    for (const auto& v : textValues)
        c.SetTextAreaValue(m_nTextArea, v.id, v.value);
    QString face;
    for (const char* candidate : {"Andale Mono", "Verdana", "Courier New"})
        if (QFontDatabase::families().contains(QString::fromLatin1(candidate))) {
            face = QString::fromLatin1(candidate);
            break;
        }
    c.SetTextAreaValue(m_nTextArea, 0x804, face.isEmpty() ? QStringLiteral("Courier New") : face);
    return true;
}

// Switches to the time-series layout and attaches an empty series, with repainting off so the
// chart redraws once, after everything is set.
void CChartView::CreateDataSet()
{
    CChart2D& c = m_chart;
    // Static, so the address passed to SetPointer stays valid after this method returns.
    static const int zero = 0;
    c.SetValue(CChart2D::RepaintSwitch, 0);
    c.SetValue(CChart2D::ChartType, 5);
    c.SetPointer(0xD04, &zero);
    c.SetPointer(0xD05, &zero);
    for (int id : {0x4501, 0x609, 0x4502, 0x60A, 0x101})
        c.SetValue(id, 0);
    UpdateTimeAxis();
    CChart2D::DataStyle style = m_style;
    style[0] = 2;
    style[3] = 2;
    style[4] = 1;
    c.SetDataStyle(0, style);
    // A new series with room for kCapacity points, owned by the view; the chart holds only the raw
    // pointer.
    m_pData = std::make_unique<CChartData>(2, 1, kCapacity);
    // With the last point at 0, the first AddPoint writes index 1.
    m_pData->SetLastPoint(0, 0);
    c.SetData(m_pData.get());
    c.SetPropString(CChart2D::SetName, QStringLiteral("S-Meter"));
    c.SetValue(0x4F01, 2);
    c.SetValue(CChart2D::RepaintSwitch, 1);
    // Applies the stored colours, time span, plot type and axis font, then refreshes.
    OnOptions();
}

// The axis ends at the next whole minute after the elapsed time, and its start lies m_nTimeSpan
// seconds before that end.
void CChartView::UpdateTimeAxis()
{
    int64_t t = ElapsedMs() / 1000;
    // Example: t = 125 gives 125 + 60 − 5 = 180; t = 120 also gives 180, so an exact minute still
    // moves a full minute ahead. With a span of 300, XMin is then −120.
    t = t + 60 - (t % 60);
    m_chart.SetDouble(CChart2D::XMin, double(t - m_nTimeSpan));
    m_chart.SetDouble(CChart2D::XMax, double(t));
    // A clock set back or on since moves the names of the places, never a
    // point: the line runs on from where it was, and nothing lies before the
    // chart's start.
    m_chart.SetValue(CChart2D::TimeBase, int32_t(StartAsTheClockReadsNow()));
}

void CChartView::AddSample(uint8_t nValue)
{
    AddPoint(double(nValue));
}

void CChartView::AddGap()
{
    AddPoint(std::numeric_limits<double>::quiet_NaN());
}

// Does nothing before CreateDataSet. x is the elapsed time in seconds, with the milliseconds kept
// as a fraction; a NaN y leaves a break in the line.
void CChartView::AddPoint(double y)
{
    if (!m_pData)
        return;
    const double x = double(ElapsedMs()) / 1000.0;
    const int n = m_pData->GetNPoints(0);
    // Full when the last point is the series' final slot. With n = 10000 the last point becomes
    // 8999 and the new point goes in at 9000.
    if (m_pData->GetLastPoint(0) == n - 1) {
        // Full: the oldest tenth goes.
        m_pData->ShiftPoints(0, 0, n / 10, n - n / 10);
        m_pData->SetLastPoint(0, n - n / 10 - 1);
    }
    const int last = m_pData->GetLastPoint(0) + 1;
    m_pData->SetLastPoint(0, last);
    m_pData->SetXElement(0, last, x);
    m_pData->SetYElement(0, last, y);
}

// The same series is handed back so the chart takes in the points added since; repainting is held
// off while the axis moves, so the chart redraws once.
void CChartView::Refresh()
{
    m_chart.SetValue(CChart2D::RepaintSwitch, 0);
    UpdateTimeAxis();
    m_chart.SetData(m_pData.get());
    m_chart.SetValue(CChart2D::RepaintSwitch, 1);
}

// Drops every point by replacing the series with a new empty one, points the chart at it, then
// refreshes the axis.
void CChartView::Erase()
{
    m_pData = std::make_unique<CChartData>(2, 1, kCapacity);
    m_pData->SetLastPoint(0, 0);
    m_chart.SetData(m_pData.get());
    Refresh();
}

// Reads the current chart settings each time, so a registered options event or the end of the
// options sheet picks up any change.
void CChartView::OnOptions()
{
    const CSMeterChartSettings& s = GetSMeterChartSettings();
    CChart2D& c = m_chart;
    c.SetColour(CChart2D::Background, s.m_colBackground);
    c.SetColour(CChart2D::GraphArea, s.m_colGraphArea);
    c.SetColour(CChart2D::Background2, s.m_colBackground);
    // The span in seconds that UpdateTimeAxis uses for the axis width.
    m_nTimeSpan = s.m_nTimeScale;
    UpdateTimeAxis();
    // Plot types 1 to 3 use chart type 1 and any other value uses 5. Style element 3 is 2 for type
    // 2, 3 for type 3 and 1 otherwise: type 0 gives chart 5, style 1.
    c.SetValue(CChart2D::ChartType, s.m_nPlotType >= 1 && s.m_nPlotType <= 3 ? 1 : 5);
    CChart2D::DataStyle style = m_style;
    style[0] = 2;
    style[4] = 1;
    style[2] = int32_t(s.m_colPlotColour);
    style[3] = s.m_nPlotType == 2 ? 2 : s.m_nPlotType == 3 ? 3 : 1;
    c.SetDataStyle(0, style);
    c.SetPropString(CChart2D::AxisFont, s.m_strAxisFont);
    Refresh();
}

// The products use 64-bit values so large page sizes do not overflow. Example: page 1000×800 and
// chart 500×200 give 400,000 ≥ 200,000, so h = 200 × 1000 / 500 = 400 and the rect is (0, 200,
// 1000, 400). An empty size on either side gives the whole page.
QRect CChartView::PrintRect(const QSize& page, const QSize& chart)
{
    if (chart.isEmpty() || page.isEmpty())
        return QRect(QPoint(0, 0), page);
    const int64_t horz = page.width(), vert = page.height(), cw = chart.width(), ch = chart.height();
    if (vert * cw < horz * ch) {
        const int w = int(cw * vert / ch);
        return QRect(int((horz - w) / 2), 0, w, int(vert));
    }
    const int h = int(ch * horz / cw);
    return QRect(0, int((vert - h) / 2), int(horz), h);
}

// The file check applies only to PDF output with a file name; when the file is refused, the
// refusal is shown and nothing is printed.
void CChartView::Print(QPrinter& printer)
{
    // Printed to a file, the chart goes over no file the program leaves as
    // it is (a definitions file that could not be read whole).
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        platform::FileForWriting asked;
        if (QString refusal;
            !platform::openForWriting(printer.outputFileName(), platform::WriteWay::ByLibrary, asked, &refusal)) {
            platform::messageBox(this, refusal, QStringLiteral("Error"),
                                 platform::MB_OK | int(platform::MB_ICONERROR));
            return;
        }
    }
    // Only page 1 exists.
    printer.setFromTo(1, 1);
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The fitted rect is offset by the viewport's top-left, so it sits inside the printable area.
    m_chart.DrawToDC(painter, PrintRect(page.size(), m_chart.size()).translated(page.topLeft()));
}

// The ids are the same as those of the context menu below: 32917 Options, 32918 Erase, 32919 Print
// and 32920 Print Preview. Any other id is ignored.
void CChartView::OnCommand(int nId)
{
    switch (nId) {
    case 32919: {
        // The printer and paper chosen in Print Setup.
        QPrinter& printer = CPrintSetup::Printer();
        // The dialog edits the shared Print Setup printer in place, so the choices made in it stay
        // for later prints.
        QPrintDialog dialog(&printer, this);
        // Only page 1 can be chosen.
        dialog.setMinMax(1, 1);
        if (dialog.exec() == QDialog::Accepted)
            Print(printer);
        break;
    }
    case 32920: {
        QPrintPreviewDialog preview(&CPrintSetup::Printer(), this);
        // The preview asks for the pages whenever it renders, and each request prints the chart
        // into the preview's own printer.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Print(*p); });
        preview.exec();
        break;
    }
    case 32917:
        // Without a handler installed through SetOptionsHandler, the Options command does nothing.
        if (optionsHandler()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            QApplication::restoreOverrideCursor();
            optionsHandler()(this);
        }
        break;
    case 32918: Erase(); break;
    default: break;
    }
}

bool CChartView::event(QEvent* event)
{
    // The registered options message re-applies the settings and is consumed; every other event
    // goes to QWidget.
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgOptions)) {
        OnOptions();
        return true;
    }
    return QWidget::event(event);
}

void CChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chart child is resized to cover the view, and its own width and height values are
    // updated as well.
    m_chart.setGeometry(rect());
    m_chart.SetValue(CChart2D::ChartWidth, width());
    m_chart.SetValue(CChart2D::ChartHeight, height());
}

void CChartView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
}

void CChartView::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click anywhere on the chart opens the options, just as the menu item does.
    OnCommand(32917);
}

void CChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const struct {
        const char* text;
        const char* status;
        int id;
    } items[] = {{"&Options", "Chart options (colours, time range etc.)", 32917},
                 {"&Erase", "Erase all data", 32918},
                 {"&Print", "Print the chart", 32919},
                 {"Print Pre&view", "Print preview", 32920}};
    for (const auto& item : items) {
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        action->setStatusTip(QString::fromLatin1(item.status));
        const int id = item.id;
        // The id is captured by value because item belongs to the loop; the menu runs modally and
        // is destroyed when exec returns.
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    menu.exec(event->globalPos());
}
