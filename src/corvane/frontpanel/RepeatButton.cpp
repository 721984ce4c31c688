/*
 * Posts the target's registered message on a left press and again while the button is held. The
 * timer first waits the auto-repeat delay, then runs at the auto-repeat interval. Repeating stops
 * on release, on hiding, on a change HoldEndsWith reports, or when a tick finds the left button up
 * or the button disabled.
 */
#include "corvane/frontpanel/RepeatButton.h"

#include "corvane/core/Settings.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/HeldRepeat.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QTimerEvent>

CRepeatButton::CRepeatButton(QWidget* parent) : COXRoundedButton(parent) {}

void CRepeatButton::SetTarget(QObject* pTarget, intptr_t lParam, uint32_t nMessage)
{
    m_pTarget = pTarget;
    m_lParam = lParam;
    m_nMessage = nMessage;
}

void CRepeatButton::mousePressEvent(QMouseEvent* event)
{
    if (m_pTarget && event->button() == Qt::LeftButton && IsEnabled()) {
        m_bRepeating = 1;
        m_nPeriod = GetSettings().GetAutoRepeatDelay();
        // The period starts equal to the delay, which is how timerEvent recognises the first tick.
        m_timer.start(m_nPeriod, this);
        PostRegisteredMessage(m_pTarget, m_nMessage, 0, m_lParam);
    }
    COXRoundedButton::mousePressEvent(event);
}

void CRepeatButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        // Let go where this button did not hear it, or shown disabled since:
        // no more steps.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !IsEnabled()) {
            StopRepeat();
            return;
        }
        const CSettings& settings = GetSettings();
        // On the first tick the timer restarts at the interval: a delay of 500 ms and an interval
        // of 50 ms post at 0, 500, 550, 600 ms and so on.
        if (m_nPeriod == settings.GetAutoRepeatDelay()) {
            m_nPeriod = settings.GetAutoRepeatInterval();
            m_timer.start(m_nPeriod, this);
        }
        if (m_pTarget)
            PostRegisteredMessage(m_pTarget, m_nMessage, 0, m_lParam);
        return;
    }
    // Timers other than the repeat timer go to the base class.
    COXRoundedButton::timerEvent(event);
}

void CRepeatButton::mouseReleaseEvent(QMouseEvent* event)
{
    StopRepeat();
    COXRoundedButton::mouseReleaseEvent(event);
}

void CRepeatButton::StopRepeat()
{
    m_bRepeating = 0;
    m_timer.stop();
}

void CRepeatButton::changeEvent(QEvent* event)
{
    if (HoldEndsWith(*this, *event))
        StopRepeat();
    COXRoundedButton::changeEvent(event);
}

void CRepeatButton::hideEvent(QHideEvent* event)
{
    StopRepeat();
    COXRoundedButton::hideEvent(event);
}
