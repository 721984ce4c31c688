/*
 * Keeps the two list controls, the window title and the copy buttons in step with the model. Rows
 * are indexed as the model's lists are: live row i shows live channel i, and archive row i shows
 * archive entry i, so each refresh reads the channel at that index and rewrites its columns. A
 * row's icon is 0 for a used entry, 2 for an unused one and 4 for one without data.
 * kUnreceivableImage overrides the first two and comes with a tooltip naming the frequency.
 * Selections are read back as ascending index lists, and the commands rely on their first element.
 */
#include "corvane/memory/MemoryManagerDialog.h"

#include "corvane/memory/MemoryManagerDialogCommon.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnListCtrl.h"

#include <QTreeWidgetItem>

using memorymanager::kArchiveKind;
using memorymanager::kUnreceivableImage;

namespace {
// Column indices of the two controls. The icon sits in column 0, which also carries the
// unreceivable tooltip.
enum LiveColumn { LIVE_IMAGE, LIVE_CHANNEL, LIVE_LABEL, LIVE_RX, LIVE_TX, LIVE_MODE };
enum ArchiveColumn { ARCHIVE_IMAGE, ARCHIVE_LABEL, ARCHIVE_RX, ARCHIVE_TX, ARCHIVE_MODE };
} // namespace

void CMemoryManagerDialog::RefreshLiveRows()
{
    for (int i = 0; i < m_model.Live().GetCount(); ++i)
        RefreshLiveRow(i);
}

void CMemoryManagerDialog::RefreshLiveRow(int nChannel)
{
    const CMemoryChannel* c = m_model.Live().GetChannel(nChannel);
    // Rows past the control's item count are left alone, so a refresh before the rows are inserted
    // does nothing.
    if (!c || nChannel >= m_pLive->GetItemCount())
        return;
    m_pLive->SetItemText(nChannel, LIVE_CHANNEL, m_model.LiveChannelText(nChannel));
    // Item data holds 1 for a row with a frequency and 0 otherwise.
    m_pLive->SetItemData(nChannel, c->HasFrequency() ? 1 : 0);
    const QString unreceivable = CMemoryManagerModel::UnreceivableTip(*c);
    // An empty tip means the frequency can be received, so the model's used/unused/empty icon is
    // shown.
    m_pLive->SetItemImage(nChannel, unreceivable.isEmpty() ? m_model.LiveImage(nChannel) : kUnreceivableImage);
    m_pLive->topLevelItem(nChannel)->setToolTip(0, unreceivable);
    if (c->HasFrequency()) {
        // The label shows only when the channel's tag is switched on; the archive list shows the
        // tag regardless.
        m_pLive->SetItemText(nChannel, LIVE_LABEL, c->IsTagOn() ? c->GetTag() : QString());
        m_pLive->SetItemText(nChannel, LIVE_RX, c->GetRxFrequencyText());
        m_pLive->SetItemText(nChannel, LIVE_TX, c->GetTxFrequencyText());
        m_pLive->SetItemText(nChannel, LIVE_MODE, CMemoryManagerModel::ModeColumnText(*c));
    } else {
        // Rows without data are blanked column by column so nothing of a previous occupant stays
        // visible; only the channel column keeps its text.
        for (int column : {LIVE_LABEL, LIVE_RX, LIVE_TX, LIVE_MODE})
            m_pLive->SetItemText(nChannel, column, QString());
    }
}

void CMemoryManagerDialog::RefreshArchive(bool bReload)
{
    CRadioMemoryList& archive = m_model.Archive();
    if (bReload) {
        archive.RemoveAll();
        // The operator's own store loads as it is: refusing it for one record
        // would hide the rest, and the next save of the archive would write
        // over them. What it holds reaches the radio only through Save, which
        // writes no record the radio cannot receive.
        archive.LoadKind(kArchiveKind);
        // A memory list saved whole holds every empty channel too.
        m_model.DropEmptyArchiveEntries();
    }
    // New rows are added at the end and surplus rows cut from the end, then every row is redrawn
    // from the archive, so the row count always matches the archive count.
    while (m_pArchive->GetItemCount() < archive.GetCount())
        m_pArchive->InsertItem(m_pArchive->GetItemCount(), QString(), 2);
    while (m_pArchive->GetItemCount() > archive.GetCount())
        m_pArchive->DeleteItem(m_pArchive->GetItemCount() - 1);
    for (int i = 0; i < archive.GetCount(); ++i)
        RefreshArchiveRow(i);
    m_pArchive->AutoSizeColumns();
    repaint();
    UpdateTitle();
    UpdateCopyButtons();
    // As after the live list: the commands follow the archive at once.
    SendIdleUpdate();
    UpdateMenuCmdUI();
}

void CMemoryManagerDialog::RefreshArchiveRow(int nIndex)
{
    const CMemoryChannel* c = m_model.Archive().GetChannel(nIndex);
    if (!c || nIndex >= m_pArchive->GetItemCount())
        return;
    if (!c->HasFrequency()) {
        // As in the live list: an entry without data shows nothing.
        m_pArchive->SetItemImage(nIndex, 4);
        m_pArchive->topLevelItem(nIndex)->setToolTip(0, QString());
        for (int column : {ARCHIVE_LABEL, ARCHIVE_RX, ARCHIVE_TX, ARCHIVE_MODE})
            m_pArchive->SetItemText(nIndex, column, QString());
        return;
    }
    const QString unreceivable = CMemoryManagerModel::UnreceivableTip(*c);
    // Used entries get icon 0 and unused ones 2, unless the frequency check already chose
    // kUnreceivableImage.
    m_pArchive->SetItemImage(nIndex, unreceivable.isEmpty() ? (c->IsUsed() ? 0 : 2) : kUnreceivableImage);
    m_pArchive->topLevelItem(nIndex)->setToolTip(0, unreceivable);
    m_pArchive->SetItemText(nIndex, ARCHIVE_LABEL, c->GetTag());
    m_pArchive->SetItemText(nIndex, ARCHIVE_RX, c->GetRxFrequencyText());
    m_pArchive->SetItemText(nIndex, ARCHIVE_TX, c->GetTxFrequencyText());
    // Only the receive mode is shown here, while the live list adds the transmit mode for split
    // channels.
    m_pArchive->SetItemText(nIndex, ARCHIVE_MODE, c->GetModeText());
}

void CMemoryManagerDialog::UpdateTitle()
{
    const bool modified = m_model.IsLiveModified() || m_model.IsArchiveModified();
    // The title and captions are rebuilt from the strings kept at start, so repeated calls never
    // stack suffixes. Each caption gets " *" for its own list, while the title and the Save button
    // follow either list.
    setWindowTitle(modified ? m_strInitialTitle + QStringLiteral(" (save needed)") : m_strInitialTitle);
    m_pArchiveCaption->setText(m_strInitialArchiveCaption +
                               (m_model.IsArchiveModified() ? QStringLiteral(" *") : QString()));
    m_pLiveCaption->setText(m_strInitialLiveCaption + (m_model.IsLiveModified() ? QStringLiteral(" *") : QString()));
    m_pSave->setEnabled(modified);
}

QList<int> CMemoryManagerDialog::LiveSelection() const
{
    QList<int> selection;
    // Rows are scanned in order, so the result is ascending and first() is always the lowest
    // selected row.
    for (int i = 0; i < m_pLive->GetItemCount(); ++i)
        if (m_pLive->IsItemSelected(i))
            selection << i;
    return selection;
}

QList<int> CMemoryManagerDialog::ArchiveSelection() const
{
    QList<int> selection;
    for (int i = 0; i < m_pArchive->GetItemCount(); ++i)
        if (m_pArchive->IsItemSelected(i))
            selection << i;
    return selection;
}

void CMemoryManagerDialog::SelectLive(int nChannel, bool bOnly)
{
    // With bOnly the other rows are deselected first, so the target becomes the whole selection.
    if (bOnly)
        m_pLive->DeselectAll();
    m_pLive->SelectItem(nChannel, true);
}

void CMemoryManagerDialog::UpdateCopyButtons()
{
    const QList<int> live = LiveSelection();
    bool selectedData = false;
    // Both flags are recomputed from scratch on each call. Enable is allowed when any selected row
    // shows icon 2, and Disable when any shows icon 0; a row without data (icon 4) allows neither.
    m_bEnableAllowed = m_bDisableAllowed = false;
    for (int i : live) {
        selectedData = selectedData || m_model.HoldsData(i);
        const int image = m_model.LiveImage(i);
        m_bEnableAllowed = m_bEnableAllowed || image == 2;
        m_bDisableAllowed = m_bDisableAllowed || image == 0;
    }
    // Every copy button needs LiveCommandsAllowed. Beyond that, From needs an archive selection,
    // To needs a selected row holding data, and All needs any live rows.
    const bool allowed = LiveCommandsAllowed();
    m_pFromArchive->Enable(allowed && m_pArchive->HasSelection());
    m_pToArchive->Enable(allowed && selectedData);
    m_pAllToArchive->Enable(allowed && m_pLive->GetItemCount() > 0);
}

void CMemoryManagerDialog::OnLiveSelectionChanged()
{
    UpdateCopyButtons();
}
