/*
 * Draws the signal bar and turns mouse and key input into a squelch threshold. Painting clamps
 * level and threshold to 0..99 and keeps the clamped values. In threshold display the threshold is
 * painted in place of the level, and the real level is put back afterwards. Every input change
 * goes through SetThresholdAndTell, which repaints and posts nMsgSquelch to the parent with the
 * threshold as the last argument.
 */
#include "brevio/core/SquelchBar.h"

#include "brevio/core/FramePace.h"
#include "shared/FontFactory.h"
#include "shared/RegisteredEvent.h"
#include "shared/WinDraw.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using winapi::RectLTRB;

namespace {
uint32_t MsgSquelch()
{
    // The message id is registered by name once and cached.
    static const uint32_t nMsg = RegisterWindowMessage("RegisteredMessage::nMsgSquelch");
    return nMsg;
}
int Clamp99(int n) { return std::clamp(n, 0, 99); }
} // namespace

CSquelchBar::CSquelchBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeVerCursor);
}

CSquelchBar::~CSquelchBar() = default;

// Maps a row to a threshold, top to bottom. With h = 100: y = 0 gives 99, y = 50 gives 99 - 49 =
// 50, and y = 100 gives 0. Rows above or below the bar are clamped, and the 64-bit product keeps y
// * 99 from overflowing.
int CSquelchBar::ThresholdAt(int y, int h)
{
    if (h <= 0)
        return 99;
    return Clamp99(99 - int(int64_t(y) * 99 / h));
}

void CSquelchBar::SetLevel(int nLevel)
{
    if (nLevel == m_nLevel)
        return;
    // Equal levels are ignored, and a repaint is requested through CFramePace rather than
    // update().
    m_nLevel = nLevel;
    CFramePace::Instance().Update(this);
}

void CSquelchBar::SetSquelch(int nThreshold)
{
    m_nThreshold = nThreshold;
    update();
}

void CSquelchBar::SetBackgroundColour(COLORREF col)
{
    m_colBackground = col;
    update();
}

void CSquelchBar::SetActiveColour(COLORREF col)
{
    m_colActive = col;
    update();
}

void CSquelchBar::SetGripperColour(COLORREF col)
{
    m_colGripper = col;
    update();
}

void CSquelchBar::SetSquelchedColour(COLORREF col)
{
    m_colSquelched = col;
    update();
}

void CSquelchBar::paintEvent(QPaintEvent*)
{
    // The real level is saved because threshold display overwrites m_nLevel for this paint.
    const int nSavedLevel = m_nLevel;
    if (m_bThresholdDisplay)
        m_nLevel = m_nThreshold;
    m_nLevel = Clamp99(m_nLevel);
    m_nThreshold = Clamp99(m_nThreshold);

    QPainter painter(this);
    const int w = width();
    const int h = height();
    // With h = 100 and level 50, the fill starts at row 100 * 49 / 99 = 49. The fill takes the
    // active colour when level >= threshold, else the squelched colour. Threshold 50 puts the line
    // at (99 * 49) / 99 = 49, with a 7x7 gripper centred on it at w / 2.
    const int yFill = FillLine(h, m_nLevel);
    winapi::FillSolidRect(&painter, RectLTRB(0, 0, w, std::min(yFill + 1, h)), m_colBackground);
    winapi::FillSolidRect(&painter, RectLTRB(0, yFill, w, h),
                          m_nLevel >= m_nThreshold ? m_colActive : m_colSquelched);

    const int yThreshold = ThresholdLine(h, m_nThreshold);
    winapi::FillSolidRect(&painter,
                          RectLTRB(w / 2 - 3, std::max(0, yThreshold - 3), w / 2 + 4, std::min(h, yThreshold + 4)),
                          m_colGripper);
    painter.setPen(toQColor(m_colGripper));
    painter.drawLine(0, yThreshold, w - 1, yThreshold);

    if (m_bCaption) {
        // The caption font is created on the first paint that shows a caption and kept afterwards.
        if (!m_pCaptionFont)
            m_pCaptionFont = std::make_unique<QFont>(CFontFactory(this).CreateSansSerif(8, false));
        QRect rect = RectLTRB(0, 0, w, h);
        painter.setPen(toQColor(m_colGripper));
        painter.setBackgroundMode(Qt::TransparentMode);
        winapi::DrawText(&painter, *m_pCaptionFont, QString::number(m_nLevel), rect,
                         winapi::DT_CENTER | winapi::DT_TOP | winapi::DT_SINGLELINE | winapi::DT_NOPREFIX);
    }

    if (m_bThresholdDisplay)
        m_nLevel = nSavedLevel;
}

void CSquelchBar::SetThresholdFromMouse(int y)
{
    SetThresholdAndTell(ThresholdAt(y, height()));
}

void CSquelchBar::SetThresholdAndTell(int nThreshold)
{
    m_nThreshold = Clamp99(nThreshold);
    update();
    PostRegisteredMessage(parentWidget(), MsgSquelch(), 0, m_nThreshold);
}

void CSquelchBar::keyPressEvent(QKeyEvent* event)
{
    int threshold = m_nThreshold;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        threshold += 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        threshold -= 1;
        break;
    case Qt::Key_PageUp:
        threshold += 10;
        break;
    case Qt::Key_PageDown:
        threshold -= 10;
        break;
    case Qt::Key_Home:
        threshold = 99;
        break;
    case Qt::Key_End:
        threshold = 0;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The parent is told only when the clamped value differs: Home at 99 or Down at 0 posts
    // nothing, yet the key is still accepted.
    if (Clamp99(threshold) != m_nThreshold)
        SetThresholdAndTell(threshold);
    event->accept();
}

void CSquelchBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button moves the threshold; the event still goes on to QWidget.
    if (event->button() == Qt::LeftButton)
        SetThresholdFromMouse(int(event->position().y()));
    QWidget::mousePressEvent(event);
}

void CSquelchBar::mouseMoveEvent(QMouseEvent* event)
{
    // The bar does not capture the mouse: a drag moves the threshold at every move.
    if (event->buttons() & Qt::LeftButton)
        SetThresholdFromMouse(int(event->position().y()));
    QWidget::mouseMoveEvent(event);
}
