/*
 * Paints the time from CClockText, in the zone and format held in the settings, centred on an
 * opaque background. A 100 ms tick repaints only when the second has changed since the last paint.
 * A click sets the alternate zone, repaints at once and starts a three-second timer that clears it
 * again.
 */
#include "corvane/frontpanel/ClockStatic.h"

#include "corvane/core/Settings.h"
#include "corvane/frontpanel/ClockText.h"
#include "corvane/frontpanel/PanelFonts.h"

#include <QPainter>
#include <QTimerEvent>
#include <cstdint>

CClockStatic::CClockStatic(QWidget* parent, bool bLarge)
    : QWidget(parent), m_bLarge(bLarge), m_now([] { return QDateTime::currentDateTime(); })
{
    // Every paint fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CClockStatic::~CClockStatic() = default;

void CClockStatic::paintEvent(QPaintEvent*)
{
    const CSettings& s = GetSettings();
    // The font is made and the tick started on the first paint, not in the constructor.
    if (!m_pFont) {
        m_pFont = std::make_unique<QFont>(PanelFont(QStringLiteral("Courier"), m_bLarge ? 12 : 10));
        m_tick.start(100, this);
    }
    const QRect textRect(4, 0, std::max(0, width() - 8), height());
    m_lastShown = m_now();
    const int64_t seconds = m_lastShown.toSecsSinceEpoch();
    // The zone is chosen each paint, so the alternate view appears and ends with the next repaint.
    const int zone = CClockText::EffectiveZone(s.m_nClockZone, m_bAlternate);
    QString text = CClockText::Text(seconds, zone, s.m_nClockFormat);
    const QFontMetrics fm(*m_pFont);
    int textWidth = fm.horizontalAdvance(text);
    // Too wide: the time, and the zone's word in GMT and UTC.
    if (textWidth > textRect.width())
        text = CClockText::ShortText(seconds, zone, s.m_nClockFormat);
    QPainter p(this);
    // The whole area is filled on every paint (Qt paints an opaque widget
    // afresh), so a shorter text never leaves a longer one's ends behind.
    m_nLastWidth = textWidth;
    p.fillRect(rect(), toQColor(s.m_colFreqBackground));
    p.setFont(*m_pFont);
    p.setPen(toQColor(s.m_colFreqForeground));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text, &m_lastTextRect);
    m_strShown = text;
}

void CClockStatic::timerEvent(QTimerEvent* event)
{
    // Compares whole seconds with the moment last painted, so ten ticks a second cause at most one
    // repaint per second.
    if (event->timerId() == m_tick.timerId()) {
        if (m_now().toSecsSinceEpoch() != m_lastShown.toSecsSinceEpoch())
            update();
    } else if (event->timerId() == m_alternate.timerId()) {
        // Used as a one-shot: stopping the timer ends the alternate view. The next tick repaints
        // when the second changes.
        m_bAlternate = false;
        m_alternate.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void CClockStatic::mousePressEvent(QMouseEvent* event)
{
    m_bAlternate = true;
    // A second click restarts the three seconds.
    m_alternate.start(3000, this);
    repaint();
    QWidget::mousePressEvent(event);
}
