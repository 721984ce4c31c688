// The channel form's panes: their layout, the splitter between them, and the
// keys the form takes before its panes.
#include "brevio/core/FormRx.h"

#include "brevio/core/Components.h"
#include "brevio/core/MacroKeys.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SquelchBar.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/KeyboardKeys.h"
#include "shared/RegisteredEvent.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/ColourStatic.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The drag stops and the sizing cursor is withheld within this margin of the top and bottom edges,
// so the splitter cannot be pushed against either edge.
constexpr int kBorder = 10;  // the splitter keeps this far from the client edges
} // namespace

void CFormRx::resizeEvent(QResizeEvent* event)
{
    // The base class resizes first, and then the panes are fitted to the new height.
    CResizableFormView::resizeEvent(event);
    LayoutPanes();
}

void CFormRx::Settle()
{
    // CanInsertNow refuses to insert text while m_bSettling is set, so received text is held back
    // during a resize; timer 105 is started for 1000 ms.
    m_bSettling = true;
    StartTimer(105, 1000);
}

void CFormRx::LayoutPanes()
{
    Settle();
    if (!m_pRxWindow)
        return;
    // This is read before the panes move, because moving them changes which text is in view.
    const bool lastVisible = IsLastCharVisible();
    RepositionControls(false);
    const int h = height();
    const int left = m_pRxWindow->x();
    const int w = m_pRxWindow->width();
    if (!IsTxPaneShown()) {
        m_pRxWindow->setGeometry(left, 0, w, h);
    } else {
        const int available = h - m_nSplitterGap;
        // The weights are kept at 1 or more, so the division below never divides by zero and
        // neither pane gets a negative share.
        m_nResizeRx = std::max(1, m_nResizeRx);
        m_nResizeTx = std::max(1, m_nResizeTx);
        // The available height is split in the ratio of the two weights, and int64_t keeps the
        // product from overflowing. For example, h = 400 with a gap of 6 leaves 394; weights 3 and
        // 1 give rx = 1182/4 = 295 and tx = 99.
        const int rx = int(int64_t(available) * m_nResizeRx / (m_nResizeRx + m_nResizeTx));
        const int tx = available - rx;
        m_pRxWindow->setGeometry(left, 0, w, rx);
        m_pSplitter->setGeometry(m_pSplitter->x(), rx, m_pSplitter->width(), m_nSplitterGap);
        m_pTxWindow->setGeometry(m_pTxWindow->x(), rx + m_nSplitterGap, m_pTxWindow->width(), tx);
    }
    // The message is posted, not acted on at once, so the caret is brought into view after this
    // layout has taken effect.
    if (lastVisible || m_bRxScroll)
        PostRegisteredMessage(this, RegisteredMessage::nMsgShowLastChar, 0, 0);
}

void CFormRx::OnToggleTxPane()
{
    // The status bar is shown or hidden to match the Tx pane.
    const bool shown = IsTxPaneShown();
    if (CFrameRx* frame = GetFrame())
        frame->ShowStatusBar(shown);
    // The order matters: showing puts the widgets up before they are placed, while hiding first
    // gives the receive pane the full height and only then removes the Tx widgets.
    if (shown) {
        m_pTxWindow->show();
        m_pSplitter->show();
        LayoutPanes();
    } else {
        LayoutPanes();
        m_pTxWindow->hide();
        m_pSplitter->hide();
    }
    update();
}

void CFormRx::ShowTxPane()
{
    if (IsTxPaneShown())
        return;
    // The pane button is turned on before the toggle handler reads the pane state.
    GetButton(IDC_TX_PANE)->SetToggleState(BBST_ON);
    OnToggleTxPane();
}

// Splitter drag.
void CFormRx::mousePressEvent(QMouseEvent* event)
{
    const QRect r = m_pSplitter->geometry();
    const QPoint p = event->position().toPoint();
    // A press counts when it falls within the splitter's height and to the right of its left edge;
    // there is no check on the right edge.
    if (event->button() == Qt::LeftButton && m_pSplitter->isVisible() && p.y() >= r.top() && p.y() <= r.bottom() &&
        p.x() >= r.left()) {
        m_bDragging = true;
        // m_nDragY holds the last y seen, so each move shifts the panes by the difference from it.
        m_nDragY = p.y();
        // The grab keeps move and release events coming to this form while the pointer crosses the
        // child panes.
        grabMouse(Qt::SizeVerCursor);
        return;
    }
    CResizableFormView::mousePressEvent(event);
}

void CFormRx::SplitterDrag(int y)
{
    // Positions inside the border are ignored and m_nDragY is left unchanged, so the first move
    // back inside catches up by the whole distance.
    if (y <= kBorder || y >= height() - kBorder)
        return;
    const int dy = y - m_nDragY;
    m_nDragY = y;
    if (dy == 0)
        return;
    QRect rx = m_pRxWindow->geometry();
    rx.setBottom(rx.bottom() + dy);
    QRect tx = m_pTxWindow->geometry();
    tx.setTop(tx.top() + dy);
    // A step that would leave either pane shorter than 1 pixel is dropped entirely.
    if (rx.height() < 1 || tx.height() < 1)
        return;
    m_pRxWindow->setGeometry(rx);
    m_pSplitter->move(m_pSplitter->x(), m_pSplitter->y() + dy);
    m_pTxWindow->setGeometry(tx);
    // The heights after the drag become the weights that LayoutPanes uses, so the chosen ratio
    // lasts through later resizes.
    m_nResizeRx = rx.height();
    m_nResizeTx = tx.height();
    update();
}

void CFormRx::mouseMoveEvent(QMouseEvent* event)
{
    const int y = int(event->position().y());
    if (m_bDragging) {
        SplitterDrag(y);
        return;
    }
    // The sizing cursor shows whenever the splitter is visible and y is inside the border band,
    // not only when the pointer is over the splitter.
    if (m_pSplitter->isVisible() && y > kBorder && y < height() - kBorder)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    CResizableFormView::mouseMoveEvent(event);
}

void CFormRx::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && event->button() == Qt::LeftButton) {
        m_bDragging = false;
        releaseMouse();
        return;
    }
    CResizableFormView::mouseReleaseEvent(event);
}

bool CFormRx::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Every press and release is recorded, including keys a macro takes, because IsHeld feeds
        // CanInsertNow and AfterAppend.
        m_navigationKeys.OnKeyPress(*k);
        if (SelectMacroByKey(*k))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        m_navigationKeys.OnKeyRelease(*k);
        break;
    }
    case QEvent::FocusOut:
        // Releases that happen after focus has left never reach this filter, so the held keys are
        // cleared here.
        m_navigationKeys.Forget();
        break;
    case QEvent::MouseMove:
        // Splitter drags go on over the child windows.
        if (m_bDragging) {
            auto* m = static_cast<QMouseEvent*>(event);
            // The event's own position is relative to the child, so the global point is mapped
            // into this form.
            SplitterDrag(mapFromGlobal(m->globalPosition().toPoint()).y());
            return true;
        }
        break;
    default:
        break;
    }
    return CResizableFormView::eventFilter(watched, event);
}

bool CFormRx::SelectMacroByKey(const QKeyEvent& event)
{
    // Ctrl+digit picks a macro of the macros bar (Shift for 10-19).
    const int slot = MacroSlotOfKey(event);
    if (slot < 0)
        return false;
    CMainFrame* frame = GetMainFrame();
    // The macro key is still reported as taken when there is no frame or no macros bar.
    if (!frame || !frame->GetMacrosBar())
        return true;
    // Taken with no word, the key would seem not to have arrived.
    if (auto* bar = dynamic_cast<IMacrosBar*>(frame->GetMacrosBar()); bar && !bar->HasShortcut(slot)) {
        SetFrameMessage(NoMacroOnKeyText(slot));
        return true;
    }
    // The slot travels in the message's last parameter.
    PostRegisteredMessage(frame->GetMacrosBar(), RegisteredMessage::nMsgSelectMacro, 0, slot);
    return true;
}

bool CFormRx::focusNextPrevChild(bool bNext)
{
    // Round the channel's own controls in the template's order, as a dialog
    // goes, and never out of the window into the toolbars.
    return FocusInOrder({m_pTxWindow, m_pSquelch, GetButton(IDC_START), GetButton(IDC_START_AUTOSTOP),
                         GetButton(IDC_STOP), GetButton(IDC_MARK_UNSENT), GetButton(IDC_ERASE_TX), m_pRxWindow},
                        bNext);
}

void CFormRx::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the form itself get the same macro handling as keys caught by the filter.
    if (SelectMacroByKey(*event))
        return;
    CResizableFormView::keyPressEvent(event);
}
