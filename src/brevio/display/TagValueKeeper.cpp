/*
 * Routes a tag list's Enter (ValueKept) and end-of-edit (EditEnded) signals into Keep, which
 * checks the column-1 text against the tag titled in column 0. A value the tag takes is stored for
 * the current channel and Taken is emitted. A refused value, once the edit ends, gives way to the
 * tag's existing value, and the reason goes to the status line.
 */
#include "brevio/display/TagValueKeeper.h"

#include "brevio/core/Locator.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/EditableListCtrl.h"

#include <utility>

CTagValueKeeper::CTagValueKeeper(CEditableListCtrl* pList, std::function<int()> channel, StatusLine status)
    : QObject(pList), m_pList(pList), m_channel(std::move(channel)), m_status(std::move(status))
{
    // Enter keeps only a value the tag takes; the end of an edit also puts back the tag's value in
    // place of a refused one.
    connect(pList, &CEditableListCtrl::ValueKept, this, [this](int nRow, int nColumn) { Keep(nRow, nColumn, false); });
    connect(pList, &CEditableListCtrl::EditEnded, this,
            [this](int nRow, int nColumn, const QString&) { Keep(nRow, nColumn, true); });
}

bool CTagValueKeeper::TakesTyping(const CEditableListCtrl& list, int nRow)
{
    if (nRow != list.EditingRow())
        return true;
    const CTag* tag = Tags().FindByTitle(list.GetItemText(nRow, 0));
    return !tag || !tag->HoldsLocator();
}

void CTagValueKeeper::Keep(int nRow, int nColumn, bool bEditEnded)
{
    // Only column 1 holds values, and signals for rows outside the list are dropped.
    if (nColumn != 1 || nRow < 0 || nRow >= m_pList->GetItemCount())
        return;
    CTag* tag = Tags().FindByTitle(m_pList->GetItemText(nRow, 0));
    if (!tag) {
        Accept();
        return;
    }
    const int channel = m_channel();
    const QString typed = m_pList->GetItemText(nRow, 1);
    QString value = typed;
    if (!CTagStore::CheckValue(*tag, value)) {
        // Until the edit ends the operator may still be mending it.
        if (!bEditEnded)
            return;
        value = tag->Value(channel);
        Refuse(LocatorRefusal(typed));
    } else {
        Accept();
    }
    // A value CheckValue rewrote, or one restored after a refusal, goes back into the cell and,
    // when this row is open, into its editor.
    if (value != typed) {
        m_pList->SetItemText(nRow, 1, value);
        if (nRow == m_pList->EditingRow())
            m_pList->GetEditor()->setText(value);
    }
    if (tag->Value(channel) == value)
        return;
    tag->Value(channel) = value;
    emit Taken();
}

void CTagValueKeeper::Refuse(const QString& strText)
{
    m_strRefusal = strText;
    if (m_status.show)
        m_status.show(strText);
}

void CTagValueKeeper::Accept()
{
    // What was said of an earlier refusal is over, unless the line says
    // something else by now.
    if (!m_strRefusal.isEmpty() && m_status.shown && m_status.show && m_status.shown() == m_strRefusal)
        m_status.show(QString());
    m_strRefusal.clear();
}
