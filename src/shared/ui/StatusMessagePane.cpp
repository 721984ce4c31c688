#include "shared/ui/StatusMessagePane.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>
#include <QStatusBar>
#include <QWidget>
#include <algorithm>

namespace {
// Where the bar draws its message: from 6 pixels in up to 2 pixels short of
// the first pane it shows beside it.
constexpr int kLeft = 6;
constexpr int kGap = 2;
} // namespace

CStatusMessagePane::CStatusMessagePane(QStatusBar* pBar) : QObject(pBar), m_pBar(pBar), m_pWatched(pBar)
{
    if (!pBar)
        return;
    m_pLabel = new QLabel(pBar);
    m_pLabel->setObjectName(QStringLiteral("StatusMessagePane"));
    m_pLabel->setWordWrap(true);
    m_pLabel->setTextFormat(Qt::PlainText);
    m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // It covers the single line the bar draws beneath it.
    m_pLabel->setAutoFillBackground(true);
    m_pLabel->setBackgroundRole(pBar->backgroundRole());
    m_pLabel->hide();
    m_nPlainHeight = pBar->minimumHeight();
    connect(pBar, &QStatusBar::messageChanged, this, [this] { UpdateLater(); });
    pBar->installEventFilter(this);
}

void CStatusMessagePane::UpdateLater()
{
    // Once the bar has laid its panes out anew.
    if (m_bPending)
        return;
    m_bPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_bPending = false;
        Update();
    }, Qt::QueuedConnection);
}

int CStatusMessagePane::Room() const
{
    if (!m_pBar)
        return 0;
    int right = m_pBar->width() - 12;
    for (QObject* child : m_pBar->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w != m_pLabel && !w->isWindow() && w->isVisible())
            right = std::min(right, w->x() - kGap);
    }
    return std::max(0, right - kLeft);
}

bool CStatusMessagePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWatched && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        UpdateLater();
    return false;
}

void CStatusMessagePane::Update()
{
    if (!m_pBar || !m_pLabel || m_bUpdating)
        return;
    m_bUpdating = true;
    const QString message = m_pBar->currentMessage();
    const int room = Room();
    const QFontMetrics metrics(m_pBar->font());
    const bool fits = message.isEmpty() || metrics.horizontalAdvance(message) <= room;
    if (fits) {
        m_pLabel->hide();
        m_pBar->setMinimumHeight(m_nPlainHeight);
    } else {
        m_pLabel->setFont(m_pBar->font());
        m_pLabel->setText(message);
        const int height = m_pLabel->heightForWidth(room) + 4;
        // Taller as it needs, the panes keep their place at its right.
        m_pBar->setMinimumHeight(std::max(m_nPlainHeight, height));
        m_pLabel->setGeometry(kLeft, 0, room, std::max(height, m_pBar->height()));
        m_pLabel->show();
        m_pLabel->raise();
    }
    m_bUpdating = false;
}
