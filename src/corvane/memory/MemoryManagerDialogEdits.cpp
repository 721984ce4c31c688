/*
 * Carries out the live list's edit commands for the Memory Manager dialog. Each handler reads the
 * current selection through LiveSelection and asks m_model to find a target or change channels. It
 * then redraws the affected rows and calls UpdateTitle, plus UpdateCopyButtons wherever the
 * selection-dependent commands may change. New and Save to Memory pick their target the same way,
 * selecting it when nothing was selected, and both end in the channel editor run by RunEditor. The
 * model holds all channel data; this code only shows messages and keeps the list control in step.
 */
#include "corvane/memory/MemoryManagerDialog.h"

#include "corvane/core/DisplayViewHooks.h"
#include "corvane/core/MemoryChannel.h"
#include "corvane/core/RadioApp.h"
#include "corvane/memory/MemoryChannelEditorDialog.h"
#include "corvane/memory/MemoryManagerDialogCommon.h"
#include "corvane/memory/MemorySort.h"
#include "corvane/memory/MemorySortDialog.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnListCtrl.h"

using memorymanager::box;

// Runs the editor modally on one entry of either list and returns true only when it was closed
// with OK. bLive chooses which list's rows are redrawn afterwards. pStored, when given, reports
// whether the editor stored anything even though it was cancelled.
bool CMemoryManagerDialog::RunEditor(CRadioMemoryList& list, int nIndex, bool bLive, bool* pStored)
{
    CMemoryChannelEditorDialog editor(this, &list, nIndex, bLive);
    const bool ok = editor.DoModal() == platform::IDOK;
    if (pStored)
        *pStored = editor.WasStored();
    // Rows the editor stored while stepping were refreshed by its messages;
    // refresh them all the same, the messages may still be queued.
    if (bLive)
        RefreshLiveRows();
    else
        for (int i = 0; i < list.GetCount(); ++i)
            RefreshArchiveRow(i);
    UpdateTitle();
    UpdateCopyButtons();
    return ok;
}

void CMemoryManagerDialog::OnLiveDoubleClick()
{
    const QList<int> live = LiveSelection();
    if (live.isEmpty() || !LiveCommandsAllowed())
        return;
    // A row without data has nothing to edit, so a double click on it starts a new definition
    // there instead.
    if (m_model.HoldsData(live.first()))
        EditLive();
    else
        NewLive();
}

void CMemoryManagerDialog::EditLive()
{
    const QList<int> live = LiveSelection();
    if (!live.isEmpty())
        RunEditor(m_model.Live(), live.first(), true);
}

void CMemoryManagerDialog::NewLive()
{
    bool select = false;
    // With a selection, the target is its first (lowest) row. Otherwise select comes back true and
    // the model picks a row itself, which SelectLive then makes the only selection.
    const int target = m_model.FindNewTarget(LiveSelection(), select);
    if (target < 0) {
        box(this, QStringLiteral("There are no free memories. Select an entry, then use the edit option."),
            QStringLiteral("New Definition"), platform::MB_ICONERROR);
        return;
    }
    if (select)
        SelectLive(target, true);
    CMemoryChannel& channel = *m_model.Live().GetChannel(target);
    // Kept so that a cancelled New leaves the channel as it was.
    CRadioMemoryChannel before;
    // Snapshot taken before ResetChannel, together with both modified flags, so the cancel branch
    // can put every one of them back.
    before.CopyFrom(channel);
    const bool beforeHadBytes = channel.HasRawBytes();
    const bool beforeModified = channel.IsModified();
    const bool beforeLiveModified = m_model.IsLiveModified();
    m_model.Live().ResetChannel(target);
    channel.SetModified(true);
    m_model.SetLiveModified(true);
    RefreshLiveRow(target);
    bool stored = false;
    // Restores only when the editor was cancelled and stored nothing while stepping; once
    // something was stored, the reset channel and the modified marks stand.
    if (!RunEditor(m_model.Live(), target, true, &stored) && !stored) {
        // A channel that had raw bytes gets its whole record back; one that had none is cleared
        // and given the used state it had before.
        if (beforeHadBytes) {
            channel.CopyFrom(before);
        } else {
            channel.Clear();
            channel.SetEmpty(before.IsUsed());
        }
        channel.SetModified(beforeModified);
        m_model.SetLiveModified(beforeLiveModified);
        RefreshLiveRow(target);
        UpdateTitle();
        UpdateCopyButtons();
    }
}

void CMemoryManagerDialog::CopyLive()
{
    const QList<int> live = LiveSelection();
    if (live.isEmpty())
        return;
    const int source = live.first();
    // Searches forward from the source, wrapping at the end: with 5 channels and source 3 it tries
    // 4, 0, 1, 2 and never the source itself.
    const int target = m_model.FindCopyTarget(source);
    if (target < 0) {
        box(this, QStringLiteral("There are no free channels for the copy operation."), QStringLiteral("Copy"),
            platform::MB_ICONINFORMATION);
        return;
    }
    m_model.CopyChannel(source, target);
    RefreshLiveRow(target);
    // The selection moves from the source to the copy, so the next Copy searches onward from the
    // copy.
    m_pLive->SelectItem(source, false);
    m_pLive->SelectItem(target, true);
    UpdateTitle();
}

void CMemoryManagerDialog::EraseLive()
{
    const QList<int> live = LiveSelection();
    // The model skips channel 0, shown as channel 1, but still erases the rest of the selection,
    // so both the warning and the refresh of every selected row happen.
    if (m_model.Erase(live) == CMemoryManagerModel::REFUSED_CHANNEL_1_ERASE)
        box(this, QStringLiteral("Channel 1 cannot be erased (FT-817 Restriction)."), QStringLiteral("Erase"),
            platform::MB_ICONWARNING);
    for (int i : live)
        RefreshLiveRow(i);
    UpdateTitle();
    UpdateCopyButtons();
}

void CMemoryManagerDialog::DisableLive()
{
    const QList<int> live = LiveSelection();
    // The message does not stop the command: the model skips index 0 itself and disables the rest
    // of the selection.
    if (live.contains(0))
        box(this, QStringLiteral("Channel 1 cannot be disabled."), QStringLiteral("Delete"),
            platform::MB_ICONINFORMATION);
    m_model.Disable(live);
    for (int i : live)
        RefreshLiveRow(i);
    UpdateTitle();
    UpdateCopyButtons();
}

void CMemoryManagerDialog::EnableLive()
{
    const QList<int> live = LiveSelection();
    m_model.Enable(live);
    for (int i : live)
        RefreshLiveRow(i);
    UpdateTitle();
    UpdateCopyButtons();
}

void CMemoryManagerDialog::MoveLive(bool bUp)
{
    const QList<int> live = LiveSelection();
    // Only a single selected row can be moved.
    if (live.size() != 1)
        return;
    const int from = live.first();
    const int to = bUp ? from - 1 : from + 1;
    if (bUp)
        m_model.MoveUp(from);
    else
        m_model.MoveDown(from);
    RefreshLiveRow(from);
    RefreshLiveRow(to);
    // The entries keep their selection states.
    const bool toSelected = m_pLive->IsItemSelected(to);
    m_pLive->SelectItem(from, toSelected);
    m_pLive->SelectItem(to, true);
    UpdateTitle();
}

void CMemoryManagerDialog::RemoveLiveDuplicates()
{
    if (m_model.RemoveLiveDuplicates() > 0) {
        // Every row is rebuilt from the list without reading the radio, and only when something
        // was actually removed.
        LoadLive(false);
        UpdateTitle();
    }
}

void CMemoryManagerDialog::SortLive()
{
    CMemorySortDialog dialog(this, m_pLiveCaption->text(), true, true);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The list is flagged modified here after the sort, then every row is rebuilt without reading
    // the radio.
    CMemorySort::SortLive(m_model.Live(), dialog.GetChoice());
    m_model.SetLiveModified(true);
    LoadLive(false);
}

void CMemoryManagerDialog::SaveToMemory()
{
    bool select = false;
    // Unlike New, this takes no channel that holds data when nothing is selected: only a row
    // without data, else it gives up with the message below.
    const int target = m_model.FindSaveTarget(LiveSelection(), select);
    if (target < 0) {
        box(this,
            QStringLiteral("There are currently no unused memory channels.\n") + QStringLiteral(" \n") +
                QStringLiteral("To save the current configuration to memory:\n") + QStringLiteral(" \n") +
                QStringLiteral("    [1] Select a memory channel,\n") + QStringLiteral(" \n") +
                QStringLiteral("    [2] From the 'Memory' menu select 'Save to Memory'.\n"),
            QStringLiteral("Save to Memory"), platform::MB_ICONINFORMATION);
        return;
    }
    if (select)
        SelectLive(target, true);
    CMemoryManagerModel::VfoState state;
    // The VFO state is read before the question so the question can name the VFO and band.
    if (!CMemoryManagerModel::ReadVfoState(state)) {
        box(this, QStringLiteral("The current VFO could not be read from the FT-817."), QStringLiteral("Save to Memory"),
            platform::MB_ICONERROR);
        return;
    }
    if (box(this, CMemoryManagerModel::SaveToMemoryQuestion(state, target), QStringLiteral("Save to Memory"),
            platform::MB_YESNO) != platform::IDYES)
        return;
    CRadioApp* app = GetRadioApp();
    const CDisplayViewHooks* view = app ? app->GetDisplayView() : nullptr;
    // The display's frequency replaces the record's receive frequency. When no display view
    // exists, 0 is passed and the record's own frequency is kept.
    if (!m_model.StoreVfo(target, state, view ? view->GetFrequency() : 0)) {
        box(this, QStringLiteral("The current VFO could not be read from the FT-817."), QStringLiteral("Save to Memory"),
            platform::MB_ICONERROR);
        return;
    }
    RefreshLiveRow(target);
    UpdateTitle();
    UpdateCopyButtons();
    // EditLive opens on the first selected row. That row is the target, either because it was the
    // selection's first row or because SelectLive made it the only one.
    EditLive();
}
