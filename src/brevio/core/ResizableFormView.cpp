/*
 * Lays out anchored child controls. SetControlAnchors records each row together with the control's
 * current geometry as its design rectangle. RepositionControls later measures how far the form has
 * moved from its design size and gives each anchored size and position a share of that change
 * through Part. Controls are found by their controlId property. FocusInOrder separately cycles
 * keyboard focus through a list it is given.
 */
#include "brevio/core/ResizableFormView.h"

#include <QApplication>
#include <QList>

#include <algorithm>

CResizableFormView::CResizableFormView(int nTemplateId, QSize designSize, QWidget* parent)
    : QWidget(parent), m_nTemplateId(nTemplateId), m_designSize(designSize)
{
    setMinimumSize(0, 0);
}

CResizableFormView::~CResizableFormView() = default;

QSize CResizableFormView::GetLeastSize() const
{
    // A negative least height means none is set, and one above the design height is ignored; in
    // both cases the design size stands.
    if (m_nLeastHeight < 0 || m_nLeastHeight > m_designSize.height())
        return m_designSize;
    return QSize(m_designSize.width(), m_nLeastHeight);
}

QWidget* CResizableFormView::GetDlgItem(int nId) const
{
    // Only direct children are searched, and on duplicate ids the first match wins.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : children)
        if (w->property("controlId").toInt() == nId)
            return w;
    return nullptr;
}

bool CResizableFormView::FocusInOrder(std::initializer_list<QWidget*> order, bool bNext)
{
    QList<QWidget*> chain;
    for (QWidget* w : order)
        if (w && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    if (chain.isEmpty())
        return QWidget::focusNextPrevChild(bNext);
    int at = -1;
    // Walks up from the focused widget, so focus inside a listed container counts as focus on that
    // container; the walk stops at the form.
    for (QWidget* w = QApplication::focusWidget(); w && at < 0 && w != this; w = w->parentWidget())
        at = int(chain.indexOf(w));
    const int n = int(chain.size());
    // Example with 3 controls and focus on index 2: Tab gives (2+1)%3 = 0 and Shift+Tab gives
    // (2+2)%3 = 1. With focus outside the list, Tab goes to the first control and Shift+Tab to the
    // last.
    const int next = at < 0 ? (bNext ? 0 : n - 1) : (at + (bNext ? 1 : n - 1)) % n;
    chain[next]->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

int CResizableFormView::Part(int nDelta, int nMode)
{
    switch (nMode) {
    case 4:
        return nDelta;
    case 3:
        // Integer division truncates toward zero: a change of 10 gives 7, and a change of -10
        // gives -7.
        return 3 * nDelta / 4;
    case 2:
        return nDelta / 2;
    case 1:
        return nDelta / 4;
    default:
        return 0;
    }
}

void CResizableFormView::SetControlAnchors(const AnchorRow* pRows, int nCount)
{
    m_anchors.clear();
    for (int i = 0; i < nCount; ++i) {
        // A control that is missing now keeps an empty design rectangle.
        Anchor a{pRows[i], QRect()};
        if (QWidget* w = GetDlgItem(pRows[i].nId))
            a.design = w->geometry();
        m_anchors.push_back(a);
    }
}

void CResizableFormView::RepositionControls(bool bRedraw)
{
    // Widths never go below their design size, because dx is at least 0.
    const int dx = std::max(0, width() - m_designSize.width());
    // dy may be negative, down to the least height minus the design height. Example: design 300,
    // least 240, form 200 gives max(240,200)-300 = -60.
    const int dy = std::max(GetLeastSize().height(), height()) - m_designSize.height();
    for (const Anchor& a : m_anchors) {
        QWidget* w = GetDlgItem(a.row.nId);
        if (!w)
            continue;
        QRect r = w->geometry();
        // Once either size mode is set, a size mode of 0 returns that dimension to its design
        // value, not its current one.
        if (a.row.nWidthMode || a.row.nHeightMode) {
            const int cx = a.row.nWidthMode == kKeepCurrent ? w->width() : a.design.width() + Part(dx, a.row.nWidthMode);
            const int cy =
                a.row.nHeightMode == kKeepCurrent ? w->height() : a.design.height() + Part(dy, a.row.nHeightMode);
            r.setSize(QSize(cx, cy));
        }
        // The position is rebuilt from the design corner only when a move mode is set; otherwise
        // the control keeps its current position.
        if (a.row.nMoveXMode || a.row.nMoveYMode)
            r.moveTopLeft(QPoint(a.design.left() + Part(dx, a.row.nMoveXMode), a.design.top() + Part(dy, a.row.nMoveYMode)));
        w->setGeometry(r);
    }
    if (bRedraw) {
        update();
        for (QWidget* w : findChildren<QWidget*>())
            w->update();
    }
}
