// The MDI frame of a channel window and its status bar.
#include "brevio/core/Components.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/TxTextWindow.h"
#include "shared/ui/StatusPane.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QShowEvent>
#include <QStatusBar>

namespace {
// Holds the status bar outside the frame's own layout, so that a pane's new
// text lays out the bar alone and never the form (which would hold the
// received text back while it settles).
class StatusHolder : public QWidget {
public:
    explicit StatusHolder(QWidget* parent) : QWidget(parent) {}
    void SetBar(QWidget* bar) { m_bar = bar; }

protected:
    // The bar is as wide as the holder or its own minimum, whichever is more. For example, in a
    // holder 300 px wide with panes needing 420, the bar is 420 wide and the holder shows its
    // first 300.
    void resizeEvent(QResizeEvent*) override
    {
        // Narrower than its panes, the bar keeps their widths and the
        // holder cuts the last ones off, rather than letting them overlap.
        if (m_bar)
            m_bar->setGeometry(0, 0, qMax(width(), m_bar->minimumSizeHint().width()), height());
    }

private:
    QWidget* m_bar = nullptr;
};
} // namespace

CFrameRx::CFrameRx(QWidget* parent) : QMdiSubWindow(parent)
{
    // A close does not delete the frame: closeEvent hands it to the application to hide.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* holder = new StatusHolder(this);
    m_pHolder = holder;
    m_pStatusBar = new QStatusBar(holder);
    holder->SetBar(m_pStatusBar);
    m_pStatusBar->setSizeGripEnabled(false);
    // Each permanent pane is made as wide as its widest expected text plus 8 px, so a changing
    // value does not resize the bar. Entry 0 is empty because the first pane stretches instead.
    const char* const sizing[] = {"", "IMD: < -99dB", "TX Lock: 9999 Hz", "Send: Immediate", "Autostop",
                                  "To send: 9999"};
    // m_panes holds the labels in kPaneIds order, which UpdatePanes relies on. Pane 0 is a plain
    // label with stretch 1 for the status note; panes 1-5 are permanent ones on the right.
    for (int i = 0; i < 6; ++i) {
        if (i == 0) {
            auto* pane = new QLabel(m_pStatusBar);
            pane->setProperty("controlId", kPaneIds[i]);
            m_pStatusBar->addWidget(pane, 1);
            m_panes.append(pane);
        } else {
            auto* pane = new CStatusPane(m_pStatusBar);
            pane->Label()->setProperty("controlId", kPaneIds[i]);
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(sizing[i])) + 8);
            m_pStatusBar->addPermanentWidget(pane);
            m_panes.append(pane->Label());
        }
    }
    // The holder stays hidden until ShowStatusBar(true).
    holder->hide();
    // Each tick flips the blink phase and refreshes the panes. The timer runs only while the frame
    // is shown, started in showEvent and stopped in hideEvent, so each phase lasts 500 ms.
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_bBlink = !m_bBlink;
        UpdatePanes();
    });
}

void CFrameRx::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    UpdatePanes();
    m_blinkTimer.start(500);
}

void CFrameRx::hideEvent(QHideEvent* event)
{
    QMdiSubWindow::hideEvent(event);
    m_blinkTimer.stop();
}

CFrameRx::~CFrameRx() = default;

CFormRx* CFrameRx::Form() const
{
    return dynamic_cast<CFormRx*>(widget());
}

void CFrameRx::SetTxState(int nState)
{
    // The same state again leaves pane 0 alone, so a note set since the last change is not
    // overwritten.
    if (nState == m_nTxStateShown)
        return;
    m_nTxStateShown = nState;
    SetStatusText(nState ? QStringLiteral("Sending") : QStringLiteral("Receiving"));
}

void CFrameRx::SetStatusText(const QString& strText)
{
    if (!m_panes.isEmpty())
        m_panes[0]->setText(strText);
}

void CFrameRx::ClearStatusNote(const QString& strPrefix, bool bTransmitting)
{
    // Only a note beginning with strPrefix is replaced; any other text in pane 0 stays.
    if (!m_panes.isEmpty() && m_panes[0]->text().startsWith(strPrefix))
        m_panes[0]->setText(bTransmitting ? QStringLiteral("Sending") : QStringLiteral("Receiving"));
}

QString CFrameRx::GetStatusText() const
{
    return m_panes.isEmpty() ? QString() : m_panes[0]->text();
}

void CFrameRx::SetMinTrackSize(const QSize& size)
{
    m_minTrack = size;
    // The size is stored in any case but becomes the minimum only when both sides are positive.
    if (size.width() > 0 && size.height() > 0)
        setMinimumSize(size);
}

void CFrameRx::ShowStatusBar(bool bShow)
{
    m_pHolder->setVisible(bShow);
    PlaceStatusBar();
}

void CFrameRx::PlaceStatusBar()
{
    // The bar takes the bottom of the client area; the form the rest.
    QWidget* form = widget();
    if (!form)
        return;
    // Activating the layout first makes the form's geometry the full client area the frame just
    // laid out, which is then cut. For example, with client height 400 and a bar hint of 22, the
    // form gets 378 and the holder's top is client.top()+378.
    if (layout())
        layout()->activate();
    const QRect client = form->geometry();
    // With the bar hidden or no client height, the form keeps the whole client area.
    if (m_pHolder->isHidden() || client.height() <= 0)
        return;
    const int h = m_pStatusBar->sizeHint().height();
    form->setGeometry(client.adjusted(0, 0, 0, -h));
    m_pHolder->setGeometry(client.left(), client.bottom() - h + 1, client.width(), h);
    // raise keeps the holder drawn above the form.
    m_pHolder->raise();
}

bool CFrameRx::event(QEvent* event)
{
    // The base class runs first because its layout handling spreads the widget over the whole
    // client; the bar is then cut out again.
    const bool handled = QMdiSubWindow::event(event);
    // The frame lays its widget out over the whole client again.
    if (event->type() == QEvent::LayoutRequest)
        PlaceStatusBar();
    return handled;
}

void CFrameRx::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    PlaceStatusBar();
}

bool CFrameRx::IsStatusBarShown() const
{
    return !m_pHolder->isHidden();
}

QString CFrameRx::PaneText(int nId) const
{
    const CFormRx* form = Form();
    switch (nId) {
    case 106: {
        const int imd = form ? form->GetImd() : 0;
        // A reading of -999 shows Noise. Negative readings show their value, with "< " when the
        // form's flag is set; zero or above shows the bare label.
        if (imd == -999)
            return QStringLiteral("IMD: Noise");
        if (imd < 0)
            return QStringLiteral("IMD: %1%2dB").arg(form->GetImdFlag() ? QStringLiteral("< ") : QString()).arg(imd);
        return QStringLiteral("IMD:");
    }
    case 108:
        if (form && form->IsTxFrequencyLocked())
            return QStringLiteral("Tx Lock: %1 Hz").arg(form->GetTxFrequency());
        return QStringLiteral("Tx Lock: off");
    case 166:
        // Setting 1 shows Space, 2 Linefeed, and any other value Immediate.
        switch (CurrentSettings().m_nTxSendChars) {
        case 1:
            return QStringLiteral("Send: Space");
        case 2:
            return QStringLiteral("Send: Linefeed");
        default:
            return QStringLiteral("Send: Immediate");
        }
    case 126:
        return QStringLiteral("Autostop");
    case 127:
        return QStringLiteral("To send: %1").arg(form && form->GetTxWindow() ? form->GetTxWindow()->GetUnsentCount() : 0);
    default:
        // Ids not listed here, pane 0's among them, give the status note.
        return GetStatusText();
    }
}

bool CFrameRx::IsPaneEnabled(int nId) const
{
    const CFormRx* form = Form();
    // The Autostop pane is greyed unless the form has auto-stop on.
    if (nId == 126)
        return form && form->IsAutoStop();
    if (nId == 166) {
        const CMainFrame* frame = GetMainFrame();
        // While transmitting with the TX window waiting, the Send pane follows the blink phase and
        // so flashes every 500 ms; otherwise it stays enabled.
        if (frame && frame->IsTransmitting() && form && form->GetTxWindow() && form->GetTxWindow()->IsWaiting())
            return m_bBlink;
    }
    return true;
}

void CFrameRx::UpdatePanes()
{
    // Pane 0 is skipped: it carries the status note, set only through SetStatusText. Text is set
    // only when it differs.
    for (int i = 1; i < m_panes.size(); ++i) {
        const QString text = PaneText(kPaneIds[i]);
        if (m_panes[i]->text() != text)
            m_panes[i]->setText(text);
        m_panes[i]->setEnabled(IsPaneEnabled(kPaneIds[i]));
    }
}

void CFrameRx::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the frame alive; the application hides it instead.
    event->ignore();
    TheApp().HideView(this);
}

void CFrameRx::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    if (CFormRx* form = Form())
        form->Settle();
}

void CFrameRx::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // On activation of a frame with a channel (m_nChannel not -1), the tags bar selects that
    // channel, provided it implements ITagsBar.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowActive) && m_nChannel != -1) {
        CMainFrame* frame = GetMainFrame();
        if (auto* tags = frame ? dynamic_cast<ITagsBar*>(frame->GetTagsBar()) : nullptr)
            tags->SelectChannel(m_nChannel);
    }
}
