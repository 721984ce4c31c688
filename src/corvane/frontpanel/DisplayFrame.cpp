/*
 * Builds the front panel's MDI child: a vertical splitter with the display view in row 0 and the
 * S-meter chart in row 1, the chart hidden at first. CDisplaySplitterWnd hides one row at a time
 * and remembers its height, so ShowRow can bring it back at that height while scaling the other
 * rows. Samples always reach the chart's series, but the chart is refreshed only while its row is
 * showing. OnSMeterHistory toggles the row, and on its first use it sets the sizes to two thirds
 * and one third.
 */
#include "corvane/frontpanel/DisplayFrame.h"

#include "corvane/frontpanel/ChartView.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/core/MainFrame.h"


CDisplaySplitterWnd::CDisplaySplitterWnd(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
}

void CDisplaySplitterWnd::HideRow(int nRow)
{
    // Ignored for an out-of-range row or while a row is already hidden, so at most one row is out
    // at a time.
    if (nRow < 0 || nRow >= count() || m_nHiddenRow >= 0)
        return;
    m_nHiddenRow = nRow;
    QWidget* pane = widget(nRow);
    // The pane that had the focus hands it to the next row.
    if (pane->isAncestorOf(focusWidget()) || pane->hasFocus()) {
        // (nRow + 1) % count() wraps around, so hiding the last row gives the focus to row 0.
        QWidget* next = widget((nRow + 1) % count());
        if (next && next != pane)
            next->setFocus();
    }
    // The hidden row's size is kept so ShowRow can restore it; value() gives 0 when the size list
    // is short.
    m_nKeptSize = sizes().value(nRow);
    pane->hide();
}

void CDisplaySplitterWnd::ShowRow()
{
    const int row = m_nHiddenRow;
    if (row < 0)
        return;
    m_nHiddenRow = -1;
    QList<int> sizes = this->sizes();
    widget(row)->show();
    // The other rows share what is left in proportion to their sizes. Example: sizes [600, 0] and
    // a kept size of 200 give row 0 (600 − 200) × 600 / 600 = 400, so the result is [400, 200].
    // Each row gets at least 1.
    if (row < sizes.size() && m_nKeptSize > 0) {
        int total = 0;
        for (int s : sizes)
            total += s;
        sizes[row] = m_nKeptSize;
        int others = 0;
        for (int i = 0; i < sizes.size(); ++i)
            if (i != row)
                others += sizes[i];
        for (int i = 0; i < sizes.size(); ++i)
            if (i != row && others > 0)
                sizes[i] = std::max(1, (total - m_nKeptSize) * sizes[i] / others);
        setSizes(sizes);
    }
}

CDisplayView* CDisplayFrame::GetView() const
{
    return m_pView;
}

CDisplayFrame::CDisplayFrame(QWidget* parent) : CMDIChildWnd(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

bool CDisplayFrame::OnCreateClient(CView* pView)
{
    auto* view = qobject_cast<CDisplayView*>(pView);
    if (!view)
        return false;
    // Registers this frame with the main frame when one exists, before anything else is built.
    if (CMainFrame* frame = GetMainFrame())
        frame->SetDisplayFrame(this);
    setWindowTitle(QStringLiteral("Display"));
    m_pSplitter = new CDisplaySplitterWnd(this);
    m_pView = view;
    m_pChart = new CChartView(m_pSplitter);
    m_pSplitter->addWidget(view);
    m_pSplitter->addWidget(m_pChart);
    setWidget(m_pSplitter);
    // Create has to succeed before CreateDataSet; on failure the client is reported as not made.
    if (!m_pChart->Create())
        return false;
    m_pChart->CreateDataSet();
    view->setFocus();
    // The chart starts hidden; the focus went to the view first, so hiding row 1 moves no focus.
    m_pSplitter->HideRow(1);
    return true;
}

CDisplayFrame::~CDisplayFrame() = default;

void CDisplayFrame::AddChartSample(uint8_t nValue)
{
    if (!m_pChart)
        return;
    m_pChart->AddSample(nValue);
    // A hidden chart still collects points, and they appear with the Refresh done on showing it.
    if (IsChartShowing())
        m_pChart->Refresh();
}

void CDisplayFrame::AddChartGap()
{
    if (!m_pChart)
        return;
    m_pChart->AddGap();
    if (IsChartShowing())
        m_pChart->Refresh();
}

bool CDisplayFrame::IsChartShowing() const
{
    return m_pSplitter->GetHiddenRow() < 0;
}

void CDisplayFrame::OnSMeterHistory()
{
    // On the first use only, the sizes are set to two thirds and one third, at least 100 each.
    // Example: h = 600 gives 400 and 200.
    if (!m_bRowSizesSet) {
        m_bRowSizesSet = true;
        const int h = m_pSplitter->height();
        const int top = std::max(100, h * 2 / 3);
        const int bottom = std::max(100, h / 3);
        if (IsChartShowing())
            m_pSplitter->setSizes({top, bottom});
        else
            m_pSplitter->setSizes({top, 0});
        // The chart row comes back at a third of the height.
        if (!IsChartShowing()) {
            // A hidden chart is shown at those sizes and the call ends there, so the first use
            // always shows the chart.
            m_pSplitter->ShowRow();
            m_pSplitter->setSizes({top, bottom});
            m_pChart->Refresh();
            return;
        }
    }
    if (IsChartShowing()) {
        m_pSplitter->HideRow(1);
    } else {
        // Refreshed before it is shown, so it appears with the current axis and points.
        m_pChart->Refresh();
        m_pSplitter->ShowRow();
    }
}
