/*
 * Decodes the radio's packed VFO frequency and mode, keeps them, and paints them as three texts in
 * the settings' frequency colours. SetValues stores new values and schedules a repaint only when
 * one differs. Each paint calls LaidOut afresh, so fonts and rectangles follow the widget's
 * current size and the large-panel flag. A left double click emits the stored frequency.
 */
#include "corvane/frontpanel/VfoStatic.h"

#include "corvane/core/FieldDecoders.h"
#include "corvane/core/Settings.h"
#include "shared/WinTypes.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CVfoStatic::CVfoStatic(QWidget* parent) : QWidget(parent)
{
    // The paint event fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CVfoStatic::~CVfoStatic() = default;

void CVfoStatic::SetValues(int nVfo, const uint8_t f[4], uint8_t nMode)
{
    // Example: bytes 00 15 BE 68 give 1425000 tens, that is 14250000 Hz.
    const uint32_t tens = (uint32_t(f[0]) << 24) | (uint32_t(f[1]) << 16) | (uint32_t(f[2]) << 8) | f[3];
    const uint32_t hz = uint32_t(uint64_t(tens) * 10);
    // m_nInvalidations counts only the changes that reach update().
    if (hz == m_nFrequency && nMode == m_nMode && nVfo == m_nVfo)
        return;
    m_nFrequency = hz;
    m_nMode = nMode;
    m_nVfo = nVfo;
    ++m_nInvalidations;
    update();
}

QString CVfoStatic::FormatFrequency(uint32_t nHz)
{
    // Example: 7074000 gives "  707400", split as "  7.074.00". Zero gives eight blanks, so only
    // the two points show. The split counts from the right, so a value over eight digits keeps its
    // last five as kHz and tens.
    const QString field =
        nHz == 0 ? QStringLiteral("        ") : QString::asprintf("%8u", nHz / 10);
    const int n = int(field.size());
    return field.left(n - 5) + QLatin1Char('.') + field.mid(n - 5, 3) + QLatin1Char('.') + field.right(2);
}

QString CVfoStatic::LabelText() const
{
    return m_nVfo == 1 ? QStringLiteral("VFOb") : QStringLiteral("VFOa");
}

QString CVfoStatic::ModeText() const
{
    return EepromModeText(m_nMode).GetText();
}

CVfoStatic::Parts CVfoStatic::LaidOut() const
{
    Parts parts;
    // Starting sizes: 12 or 10 pt for the frequency, 10 or 8 pt for label and mode.
    parts.frequencyFont = QFont(QStringLiteral("Courier"), m_bLargePanel ? 12 : 10);
    parts.frequencyFont.setStyleHint(QFont::TypeWriter);
    parts.labelFont = QFont(QStringLiteral("Microsoft Sans Serif"), m_bLargePanel ? 10 : 8);
    constexpr int kGap = 4;
    const QRect text = rect().adjusted(kGap, 0, -kGap, 0);
    const auto widths = [&](int* label, int* frequency, int* mode) {
        const QFontMetrics labelMetrics(parts.labelFont);
        *label = labelMetrics.horizontalAdvance(LabelText());
        *mode = labelMetrics.horizontalAdvance(ModeText());
        *frequency = QFontMetrics(parts.frequencyFont).horizontalAdvance(FrequencyText());
    };
    int label = 0, frequency = 0, mode = 0;
    widths(&label, &frequency, &mode);
    // Up to 20 passes while the widths plus two gaps overrun; widths are remeasured each pass,
    // since text does not scale exactly with point size. Example: 200 px of room and widths of 220
    // give (200 - 8) / 220 * 0.97, about 0.85. Shrinking stops before either font would drop under
    // 4 pt, and text may then still overrun.
    for (int step = 0; step < 20 && label + frequency + mode + 2 * kGap > text.width(); ++step) {
        const double factor = std::max(0.5, double(text.width() - 2 * kGap) / double(label + frequency + mode)) * 0.97;
        if (parts.labelFont.pointSizeF() * factor < 4 || parts.frequencyFont.pointSizeF() * factor < 4)
            break;
        parts.labelFont.setPointSizeF(parts.labelFont.pointSizeF() * factor);
        parts.frequencyFont.setPointSizeF(parts.frequencyFont.pointSizeF() * factor);
        widths(&label, &frequency, &mode);
    }
    parts.label = QRect(text.left(), text.top(), label, text.height());
    parts.mode = QRect(text.right() + 1 - mode, text.top(), mode, text.height());
    // Centred on the display, unless that runs into the label or the mode:
    // then centred between them.
    int left = text.left() + (text.width() - frequency) / 2;
    if (left < parts.label.right() + 1 + kGap || left + frequency > parts.mode.left() - kGap)
        left = parts.label.right() + 1 + (parts.mode.left() - parts.label.right() - 1 - frequency) / 2;
    parts.frequency = QRect(left, text.top(), frequency, text.height());
    return parts;
}

void CVfoStatic::paintEvent(QPaintEvent*)
{
    const CSettings& s = GetSettings();
    const Parts parts = LaidOut();
    QPainter p(this);
    p.fillRect(rect(), toQColor(s.m_colFreqBackground));
    p.setPen(toQColor(s.m_colFreqForeground));
    // TextDontClip lets text that still overruns after shrinking draw past its rectangle.
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.setFont(parts.labelFont);
    p.drawText(parts.label, Qt::AlignLeft | flags, LabelText());
    p.setFont(parts.frequencyFont);
    p.drawText(parts.frequency, Qt::AlignLeft | flags, FrequencyText());
    p.setFont(parts.labelFont);
    p.drawText(parts.mode, Qt::AlignRight | flags, ModeText());
}

void CVfoStatic::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit enterFrequencyRequested(m_nFrequency);
}
