/*
 * Draws a scan as a filled S-meter curve against frequency and turns a click in the plot into a
 * frequency for the radio. CScanGraphScale::Compute works out the frame edges, the tick step and
 * the tick offsets from the client size, the label size and the low..high range. CScanGraph keeps
 * two images of the same size: m_clean holds only the scales and frame, and m_display is that copy
 * with the readings and cursors drawn over it. Layout must run first, since DrawBackground,
 * AddReading and DrawCursor do nothing while m_display is null. paintEvent only copies m_display
 * to the screen.
 */
#include "corvane/organisers/ScanGraph.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/DisplayView.h"
#include "shared/FontFactory.h"
#include "shared/RegisteredEvent.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {
// Major tick steps in Hz; each one pairs by index with the minor step of kMinorSteps. Compute
// takes the first step that gives at most kScaleDivisions intervals.
const uint32_t kMajorSteps[] = {1000,   2000,    5000,    10000,   20000,   50000,   100000,
                                200000, 500000,  1000000, 2000000, 5000000, 10000000};
const uint32_t kMinorSteps[] = {200,   500,    1000,   2000,   5000,    10000,   20000,
                                50000, 100000, 200000, 500000, 1000000, 2000000};
// Indexed by level 0-15; LevelLabel returns an empty string for any other index.
const char* const kLevelLabels[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                      "8", "9", "+10", "+20", "+30", "+40", "+50", "+60"};

// One tuner shared by every graph. It stays empty until SetTuner is called, and mousePressEvent
// then falls back to the display view.
std::function<void(uint32_t)>& tuner()
{
    static std::function<void(uint32_t)> t;
    return t;
}

// A line as the platform's pens draw one: the end point stays blank.
void lineTo(QPainter& p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    // The end is pulled one pixel back toward the start on each axis that moves, so the last pixel
    // is left out. A diagonal from (0,0) to (3,3), for example, is drawn to (2,2).
    const int dx = x2 > x1 ? -1 : x2 < x1 ? 1 : 0;
    const int dy = y2 > y1 ? -1 : y2 < y1 ? 1 : 0;
    p.drawLine(x1, y1, x2 + dx, y2 + dy);
}

void fillRect(QImage& image, const RECT& r, COLORREF colour)
{
    // An empty or inverted rectangle is skipped. The zeroed cursor rectangles are such a case, so
    // DrawCursor can erase them before any cursor exists.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    QPainter p(&image);
    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), toQColor(colour));
}
} // namespace

// ------------------------------------------------------------------ scale

bool CScanGraphScale::IsMajorLevel(int n)
{
    return n == 2 || n == 4 || n == 6 || n == 8 || n == 10 || n == 12 || n == 15;
}

QString CScanGraphScale::LevelLabel(int n)
{
    return n >= 0 && n < kLevels ? QString::fromLatin1(kLevelLabels[n]) : QString();
}

QString CScanGraphScale::FrequencyLabel(uint32_t nHz)
{
    QString text = QString::asprintf("%.6f", double(nHz) / 1000000.0);
    // Trailing zeros are chopped until only one digit is left after the point. 14350000 Hz gives
    // "14.350000" and then "14.35"; 7000000 Hz stops at "7.0".
    while (text.endsWith(QLatin1Char('0')) && text.size() >= 2 && text[text.size() - 2] != QLatin1Char('.'))
        text.chop(1);
    return text;
}

void CScanGraphScale::Compute(const RECT& client, QSize labelSize, uint32_t nLow, uint32_t nHigh)
{
    m_nLow = nLow;
    m_nHigh = nHigh;
    // Each side leaves room for the widest level label plus 19 px for the ticks and the gap.
    L = client.left + labelSize.width() + 19;
    R = client.right - labelSize.width() - 19;
    T = client.top + 12 + labelSize.height() / 2;
    B = client.bottom - labelSize.height() - 14;
    plotRect = RECT{L + 1, T, R - 1, B - 1};
    W = plotRect.right - plotRect.left;
    H = plotRect.bottom - plotRect.top;

    bHasScale = false;
    nMajor = nMinor = nAxisStart = nAxisEnd = 0;
    majorTicks.clear();
    majorFrequencies.clear();
    minorTicks.clear();
    // With no range set, or an empty one, the frame is still laid out but no frequency scale is
    // built.
    if (nHigh == 0 || nHigh == nLow)
        return;
    const uint32_t span = nHigh - nLow;
    for (size_t i = 0; i < std::size(kMajorSteps); ++i) {
        // Example: 7.0-7.2 MHz is a span of 200000 Hz. Steps of 1000, 2000, 5000 and 10000 Hz give
        // more than 15 intervals, and 20000 gives 10, so the major step is 20 kHz and the minor
        // step 5 kHz. A span that 15 steps of 10 MHz cannot cover leaves nMajor at 0 and gives no
        // scale.
        if (span / kMajorSteps[i] <= kScaleDivisions) {
            nMajor = kMajorSteps[i];
            nMinor = kMinorSteps[i];
            break;
        }
    }
    if (!nMajor)
        return;
    // The axis is widened outward to whole major steps: the start is rounded down and the end
    // rounded up.
    nAxisStart = nLow - nLow % nMajor;
    nAxisEnd = nHigh % nMajor == 0 ? nHigh : nHigh + nMajor - nHigh % nMajor;
    const uint64_t axisHundreds = (nAxisEnd - nAxisStart) / 100;
    if (axisHundreds == 0 || W <= 0)
        return;
    bHasScale = true;
    for (uint64_t i = 0;; ++i) {
        // Offsets are computed in hundreds of Hz. In the 7.0-7.2 MHz example, axisHundreds is 2000
        // and each major step is 200, so x = i*W/10. That gives 11 ticks from 0 to W, with W
        // itself included.
        const int64_t x = int64_t(uint64_t(nMajor / 100) * i * uint64_t(W) / axisHundreds);
        if (x > W)
            break;
        majorTicks.push_back(int(x));
        majorFrequencies.push_back(uint32_t(nAxisStart + i * nMajor));
    }
    for (uint64_t i = 1;; ++i) {
        const int64_t x = int64_t(uint64_t(nMinor / 100) * i * uint64_t(W) / axisHundreds);
        // Minor ticks start at the first step and stop before W, so none is drawn on the frame
        // edge. In the example they fall at i*W/40 for i = 1..39.
        if (x >= W)
            break;
        minorTicks.push_back(int(x));
    }
}

int CScanGraphScale::LevelY(int nLevel) const
{
    // Level 15 maps to B-1-H, which equals T, and level 0 maps to B-1.
    return (B - 1) - H * nLevel / 15;
}

bool CScanGraphScale::FrequencyX(uint32_t nHz, int& x) const
{
    if (!bHasScale)
        return false;
    const int64_t axisTens = (nAxisEnd - nAxisStart) / 10;
    if (axisTens == 0)
        return false;
    // Below the axis start the offset goes negative instead of wrapping.
    const int64_t tens = (int64_t(nHz) - int64_t(nAxisStart)) / 10;
    // This maps over the rounded axis, so it lines up with the ticks. Readings below nAxisStart
    // come out left of the plot.
    x = int(int64_t(W) * tens / axisTens + L + 1);
    return true;
}

bool CScanGraphScale::ClickFrequency(int x, int y, uint32_t& nHz) const
{
    if (x < plotRect.left || x >= plotRect.right || y < plotRect.top || y >= plotRect.bottom || W <= 0)
        return false;
    const uint64_t span = (m_nHigh - m_nLow) / 10;
    // The result is rounded down to 10 Hz. Example: low 7000000, high 7200000, W = 400 and a click
    // 200 px into the plot give (700000 + 200*20000/400)*10 = 7100000 Hz.
    nHz = uint32_t((uint64_t(m_nLow / 10) + uint64_t(x - (L + 1)) * span / uint64_t(W)) * 10);
    return true;
}

// ------------------------------------------------------------------ control

void CScanGraph::SetTuner(std::function<void(uint32_t)> t)
{
    tuner() = std::move(t);
}

CScanGraph::CScanGraph(QWidget* parent) : QWidget(parent)
{
    const CSettings& s = GetSettings();
    // The line and the fill both take the tuning dial foreground colour.
    m_colBack = s.m_colTuningDialBackground;
    m_colLine = s.m_colTuningDialForeground;
    m_colFill = s.m_colTuningDialForeground;
    m_frequencies.reserve(1000);
    m_levels.reserve(1000);
    // paintEvent always covers the whole widget, so Qt does not have to erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CScanGraph::~CScanGraph() = default;

RECT CScanGraph::ClientRect() const
{
    return RECT{0, 0, width(), height()};
}

void CScanGraph::Layout()
{
    const RECT client = ClientRect();
    // Buffers at least as large as the client are kept, and only the background is redrawn.
    if (!m_display.isNull() && m_bufferRect.right - m_bufferRect.left >= client.right &&
        m_bufferRect.bottom - m_bufferRect.top >= client.bottom) {
        DrawBackground();
        return;
    }
    m_bufferRect = client;
    // The images are made at least 1x1 so that a zero-sized widget still gets buffers. This keeps
    // m_display non-null.
    const QSize size(std::max(1, client.right), std::max(1, client.bottom));
    m_display = QImage(size, QImage::Format_RGB32);
    m_clean = QImage(size, QImage::Format_RGB32);
    if (!m_bFontMade) {
        m_font = CFontFactory(this).CreateSmallFonts(7);
        m_bFontMade = true;
    }
    const QFontMetrics metrics(m_font);
    int w = 0, h = 0;
    // m_labelSize takes the widest level label and the tallest line. Compute uses it for the
    // margins and DrawBackground uses it for the label boxes.
    for (int i = 0; i < CScanGraphScale::kLevels; ++i) {
        const QRect r = metrics.boundingRect(CScanGraphScale::LevelLabel(i));
        w = std::max(w, metrics.horizontalAdvance(CScanGraphScale::LevelLabel(i)));
        h = std::max(h, std::max(r.height(), metrics.height()));
    }
    m_labelSize = QSize(w, h);
    DrawBackground();
}

void CScanGraph::DrawBackground()
{
    if (m_display.isNull())
        return;
    const RECT client = ClientRect();
    // The scale is rebuilt from the current m_nLow and m_nHigh, so SetLow and SetHigh take effect
    // only here.
    m_scale.Compute(client, m_labelSize, m_nLow, m_nHigh);
    const CScanGraphScale& s = m_scale;
    const QColor back = toQColor(m_colBack);
    const QColor line = toQColor(m_colLine);
    {
        QPainter p(&m_display);
        p.fillRect(m_display.rect(), back);
        p.setFont(m_font);
        p.setPen(QPen(line, 0));
        const QFontMetrics metrics(m_font);

        for (int i = 0; i < CScanGraphScale::kLevels; ++i) {
            const int y = s.LevelY(i);
            const bool major = CScanGraphScale::IsMajorLevel(i);
            p.setPen(QPen(line, 0));
            // Major levels get 5 px ticks and the others 3 px, on both the left and right frames.
            lineTo(p, s.L - (major ? 5 : 3), y, s.L, y);
            lineTo(p, s.R, y, s.R + (major ? 5 : 3), y);
            if (!major)
                continue;
            const QString label = CScanGraphScale::LevelLabel(i);
            const int w = metrics.horizontalAdvance(label);
            const int h = m_labelSize.height();
            const int top = y - h / 2;
            p.drawText(QRect(s.L - 5 - 4 - w, top, w, h), Qt::AlignRight | Qt::AlignTop, label);
            p.drawText(QRect(s.R + 5 + 3, top, w, h), Qt::AlignLeft | Qt::AlignTop, label);
            p.setPen(QPen(line, 0, Qt::DotLine));
            lineTo(p, s.L + 1, y, s.R - 1, y);
        }
        p.setPen(QPen(line, 0));
        m_frequencyLabels.clear();
        if (s.bHasScale) {
            // A tick whose label would run into the one before keeps no label:
            // a narrow graph labels every other tick, or fewer.
            const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
            for (size_t i = 0; i < s.majorTicks.size(); ++i) {
                const int x = s.L + 1 + s.majorTicks[i];
                lineTo(p, x, s.B - 1, x, s.B + 4);
                const QString label = CScanGraphScale::FrequencyLabel(s.majorFrequencies[i]);
                const int w = metrics.horizontalAdvance(label);
                const QRect box(x - w / 2, s.B + 4, w, m_labelSize.height());
                // The overlap is checked against the last label actually drawn, not against the
                // previous tick.
                if (!m_frequencyLabels.empty() && box.left() < m_frequencyLabels.back().first.right() + 1 + gap)
                    continue;
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
                m_frequencyLabels.emplace_back(box, label);
            }
            for (int x : s.minorTicks)
                lineTo(p, s.L + 1 + x, s.B - 1, s.L + 1 + x, s.B + 2);
        }
        lineTo(p, s.L, s.T, s.L, s.B);
        lineTo(p, s.R, s.T, s.R, s.B);
        lineTo(p, s.L, s.B, s.R, s.B);
    }
    // m_clean becomes the empty background that AddReading copies back before it draws a segment.
    m_clean = m_display.copy();
    // The new background has no cursors, so there is nothing for DrawCursor to erase.
    m_topCursor = m_bottomCursor = RECT{};
    update();
}

void CScanGraph::ClearReadings()
{
    m_frequencies.clear();
    m_levels.clear();
    m_frequencies.reserve(1000);
    m_levels.reserve(1000);
}

void CScanGraph::AddReading(int nIndex, uint32_t nHz, uint8_t nLevel, bool bDraw)
{
    // kAppend, or any negative index, appends. An index past the end grows both vectors and fills
    // the gap with zero frequency and level.
    const size_t index = nIndex < 0 ? m_frequencies.size() : size_t(nIndex);
    if (index >= m_frequencies.size()) {
        m_frequencies.resize(index + 1, 0);
        m_levels.resize(index + 1, 0);
    }
    m_frequencies[index] = nHz;
    m_levels[index] = nLevel;
    if (!bDraw || m_display.isNull())
        return;
    DrawCursor(nHz);
    if (index == 0)
        return;
    const uint32_t f1 = m_frequencies[index - 1];
    const uint32_t f2 = m_frequencies[index];
    // Only a rising frequency draws: a jump back starts a new sweep.
    if (f1 >= f2)
        return;
    const CScanGraphScale& s = m_scale;
    int x1 = 0, x2 = 0;
    if (!s.FrequencyX(f1, x1) || !s.FrequencyX(f2, x2))
        return;
    // Levels above 15 are drawn at the top of the plot.
    const int y1 = s.LevelY(std::min<int>(m_levels[index - 1], 15));
    const int y2 = s.LevelY(std::min<int>(m_levels[index], 15));
    const QRect columns(x1, s.T, x2 - x1 + 1, s.H + 1);
    {
        QPainter p(&m_display);
        // The columns from x1 to x2 are first restored from m_clean, so fill left there by an
        // earlier sweep is cleared before the new segment goes in.
        p.drawImage(columns.topLeft(), m_clean, columns);
        const QColor fill = toQColor(m_colFill);
        p.setPen(QPen(fill, 0));
        p.setBrush(fill);
        const QPolygon polygon({QPoint(x1, s.B - 1), QPoint(x1, y1), QPoint(x2, y2), QPoint(x2, s.B - 1)});
        p.drawPolygon(polygon);
    }
    update(columns);
}

void CScanGraph::DrawCursor(uint32_t nHz)
{
    const CScanGraphScale& s = m_scale;
    int x = 0;
    if (!s.FrequencyX(nHz, x))
        return;
    // The 7 px wide arrows are centred on x.
    x -= 3;
    const int yb = height() - 12;
    // The old cursors are painted over with the background colour and their areas are repainted
    // before the new cursors are drawn.
    fillRect(m_display, m_bottomCursor, m_colBack);
    fillRect(m_display, m_topCursor, m_colBack);
    update(QRect(m_bottomCursor.left, m_bottomCursor.top, m_bottomCursor.right - m_bottomCursor.left,
                 m_bottomCursor.bottom - m_bottomCursor.top));
    update(QRect(m_topCursor.left, m_topCursor.top, m_topCursor.right - m_topCursor.left,
                 m_topCursor.bottom - m_topCursor.top));
    m_bottomCursor = RECT{x, yb, x + 7, yb + 7};
    m_topCursor = RECT{x, 5, x + 7, 12};
    QPainter p(&m_display);
    p.setPen(QPen(toQColor(m_colLine), 0));
    const QPoint up[] = {{x + 3, yb + 2}, {x + 2, yb + 3}, {x + 4, yb + 3}, {x + 5, yb + 4},
                         {x + 1, yb + 4}, {x, yb + 5},     {x + 6, yb + 5}, {x + 3, yb + 2}};
    const QPoint down[] = {{x, 6}, {x + 6, 6}, {x + 5, 7}, {x + 1, 7}, {x + 2, 8}, {x + 4, 8}, {x + 3, 9}, {x, 6}};
    for (size_t i = 0; i + 1 < std::size(up); ++i)
        lineTo(p, up[i].x(), up[i].y(), up[i + 1].x(), up[i + 1].y());
    for (size_t i = 0; i + 1 < std::size(down); ++i)
        lineTo(p, down[i].x(), down[i].y(), down[i + 1].x(), down[i + 1].y());
    update(QRect(x, yb, 7, 7));
    update(QRect(x, 5, 7, 7));
}

void CScanGraph::Replot()
{
    // The readings are copied first because ClearReadings empties the vectors that AddReading then
    // refills in the same order.
    const std::vector<uint32_t> frequencies = m_frequencies;
    const std::vector<uint8_t> levels = m_levels;
    ClearReadings();
    for (size_t i = 0; i < frequencies.size(); ++i)
        AddReading(kAppend, frequencies[i], levels[i], true);
}

void CScanGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_display.isNull())
        p.fillRect(rect(), toQColor(m_colBack));
    else
        p.drawImage(0, 0, m_display);
}

void CScanGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    uint32_t hz = 0;
    // A press counts only with the left button, once the buffers exist and inside the plot
    // rectangle.
    if (event->button() == Qt::LeftButton && !m_display.isNull() && m_scale.ClickFrequency(pos.x(), pos.y(), hz)) {
        if (parentWidget())
            PostRegisteredMessage(parentWidget(), RegisteredMessage::nMsgPause, 0, 0);
        if (tuner())
            tuner()(hz);
        else if (CDisplayView* view = GetDisplayView())
            view->SetFrequency(hz);
    }
    // The event is passed on whether or not it tuned the radio.
    QWidget::mousePressEvent(event);
}
