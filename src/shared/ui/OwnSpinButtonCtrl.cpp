/*
 * A pair of up and down arrows that keeps an integer position inside a range and writes that
 * position into a buddy widget as text. The text is prefix plus (position + offset) times a
 * positive scale, or divided by a negative one; PosFromText reads it back the same way. Clicks, a
 * held arrow (one step at once, the next after 400 ms, then one every 100 ms) and the buddy's keys
 * all go through Step. Step writes the buddy through OnDeltaPos and UpdateBuddy, then stores the
 * position and emits positionChanged when it moved.
 */
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/ui/HeldRepeat.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

COwnSpinButtonCtrl::COwnSpinButtonCtrl(QWidget* parent) : QWidget(parent)
{
    // The arrows never take the keyboard, so a click leaves it in the buddy.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

COwnSpinButtonCtrl::~COwnSpinButtonCtrl() = default;

QSize COwnSpinButtonCtrl::sizeHint() const { return {16, 22}; }

void COwnSpinButtonCtrl::SetBuddy(QWidget* pBuddy) { m_pBuddy = pBuddy; }

void COwnSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void COwnSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int COwnSpinButtonCtrl::Clamp(int nPos) const
{
    // A range may be given upside down (up arrow then lowers the value).
    return std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

// Sets the position only; the buddy's text is left as it is until UpdateBuddy is called.
void COwnSpinButtonCtrl::SetPos(int nPos) { m_nPos = Clamp(nPos); }

QString COwnSpinButtonCtrl::BuddyText(const QString& strPrefix, int nScale, int nOffset, int nPos)
{
    // For example, scale 5, offset 0 and position 3 give "15", and scale -10 with position 25 give
    // "2.5". Scale 0 gives an empty string.
    const int value = nPos + nOffset;
    if (nScale > 0)
        return QString::asprintf("%s%d", strPrefix.toUtf8().constData(), int(int64_t(nScale) * value));
    if (nScale < 0)
        return QString::asprintf("%s%.1f", strPrefix.toUtf8().constData(), double(value) / std::abs(nScale));
    return QString();
}

bool COwnSpinButtonCtrl::PosFromText(const QString& strPrefix, int nScale, int nOffset, const QString& strText,
                                     int& nPos)
{
    // Surrounding blanks are ignored, and the prefix is dropped only when the text starts with it.
    QString text = strText.trimmed();
    if (!strPrefix.isEmpty() && text.startsWith(strPrefix))
        text = text.mid(strPrefix.size()).trimmed();
    bool ok = false;
    const double typed = text.toDouble(&ok);
    // Rejects text that is not a number, scale 0, infinities and magnitudes above 1e9.
    if (!ok || nScale == 0 || !std::isfinite(typed) || std::abs(typed) > 1e9)
        return false;
    // The inverse of BuddyText, rounded to the nearest position. Scale 5 reads "17" as 3.4 and
    // gives 3; scale -10 reads "2.46" as 24.6 and gives 25.
    const double value = nScale > 0 ? typed / nScale : typed * std::abs(nScale);
    nPos = int(std::lround(value)) - nOffset;
    return true;
}

void COwnSpinButtonCtrl::TakeKeysFromBuddy()
{
    auto* edit = qobject_cast<QLineEdit*>(m_pBuddy.data());
    if (!edit)
        return;
    // The edit must accept typing, and the filter lets Up, Down, Page Up and Page Down step it.
    edit->setReadOnly(false);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, &COwnSpinButtonCtrl::TakeTypedText);
}

void COwnSpinButtonCtrl::TakeStepKeysFromBuddy()
{
    if (!m_pBuddy)
        return;
    m_pBuddy->setFocusPolicy(Qt::StrongFocus);
    m_pBuddy->installEventFilter(this);
}

void COwnSpinButtonCtrl::TakeTypedText()
{
    auto* edit = qobject_cast<QLineEdit*>(m_pBuddy.data());
    // Only what the operator typed: a text the program wrote stays as it is.
    if (!edit || !edit->isModified())
        return;
    // Cleared first, so a second call (editingFinished followed by an arrow key) does not take the
    // same text again.
    edit->setModified(false);
    int pos = 0;
    if (PosFromText(m_strPrefix, m_nScale, m_nOffset, edit->text(), pos)) {
        pos = Clamp(pos);
        if (pos != m_nPos) {
            m_nPos = pos;
            emit positionChanged(m_nPos);
        }
    }
    // What was taken, as the control writes it (or back to the position).
    UpdateBuddy(-1, false);
}

bool COwnSpinButtonCtrl::eventFilter(QObject* pWatched, QEvent* event)
{
    // Handled only while the control is enabled. Other keys and other watched objects go on to the
    // edit as usual.
    if (pWatched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // A number typed and not yet taken counts first.
            TakeTypedText();
            Step(key == Qt::Key_Up);
            // Consumed, so the edit's own cursor handling never sees these keys.
            return true;
        }
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            TakeTypedText();
            Step(key == Qt::Key_PageUp, 10);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, event);
}

void COwnSpinButtonCtrl::UpdateBuddy(int nPos, bool bFromNotification)
{
    // The position is narrowed to a 16-bit value here.
    if (nPos == -1 && !bFromNotification)
        nPos = int16_t(m_nPos);
    const int remembered = m_nPos;
    // m_nPos holds the written position while the buddy's text is set, so anything that reads
    // GetPos during setText sees that position. It is restored afterwards.
    m_nPos = nPos;
    const QString text = BuddyText(m_strPrefix, m_nScale, m_nOffset, nPos);
    if (auto* edit = qobject_cast<QLineEdit*>(m_pBuddy.data()))
        edit->setText(text);
    else if (m_pBuddy)
        m_pBuddy->setProperty("text", text);
    m_nPos = remembered;
}

int COwnSpinButtonCtrl::OnDeltaPos(int nPos, int nDelta)
{
    // Held within the range whichever way round it was given.
    UpdateBuddy(Clamp(nPos + nDelta), true);
    return 0;
}

void COwnSpinButtonCtrl::Step(bool bUp)
{
    Step(bUp, 1);
}

void COwnSpinButtonCtrl::Step(bool bUp, int nSteps)
{
    // An upright range steps up by +1 and an upside-down one by -1. For example, with range 10..0
    // the up arrow gives delta -1 times nSteps.
    const int delta = ((m_nLower <= m_nUpper) == bUp ? 1 : -1) * nSteps;
    if (OnDeltaPos(m_nPos, delta) != 0)
        return;
    // The buddy has already been written. The signal fires only when the clamped position differs,
    // so pressing at an end of the range emits nothing.
    const int newPos = Clamp(m_nPos + delta);
    if (newPos != m_nPos) {
        m_nPos = newPos;
        emit positionChanged(m_nPos);
    }
}

void COwnSpinButtonCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The top half is the up arrow and the bottom half, with any odd pixel, is the down arrow.
    const int half = height() / 2;
    const QRect up(0, 0, width(), half);
    const QRect down(0, half, width(), height() - half);
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = i == 0 ? up : down;
        // m_nPressed draws the held arrow sunken and the other raised.
        const bool pressed = (i == 0 && m_nPressed > 0) || (i == 1 && m_nPressed < 0);
        button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    }
}

void COwnSpinButtonCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Which half was hit decides the direction for the whole hold.
    m_nPressed = event->position().y() < height() / 2 ? 1 : -1;
    Step(m_nPressed > 0);
    // The first step happens at once. The timer waits 400 ms before repeating.
    m_repeat.start(400, this);
    update();
}

void COwnSpinButtonCtrl::mouseReleaseEvent(QMouseEvent*) { StopRepeat(); }

void COwnSpinButtonCtrl::StopRepeat()
{
    m_nPressed = 0;
    m_repeat.stop();
    update();
}

void COwnSpinButtonCtrl::changeEvent(QEvent* event)
{
    // Stops the repeat on the changes that HoldEndsWith picks out.
    if (HoldEndsWith(*this, *event))
        StopRepeat();
    QWidget::changeEvent(event);
}

void COwnSpinButtonCtrl::hideEvent(QHideEvent* event)
{
    // A hidden control keeps no arrow held.
    StopRepeat();
    QWidget::hideEvent(event);
}

void COwnSpinButtonCtrl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_repeat.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Let go where this control did not hear it: no more steps.
    if (m_nPressed == 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        StopRepeat();
        return;
    }
    // After the first delay, repeats come every 100 ms until the release.
    m_repeat.start(100, this);
    Step(m_nPressed > 0);
}
