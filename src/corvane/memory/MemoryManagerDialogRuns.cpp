#include "corvane/memory/MemoryManagerDialog.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/BarMeterProgress.h"
#include "corvane/memory/MemoryManagerDialogCommon.h"
#include "corvane/memory/MemoryTransfer.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/OwnListCtrl.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using memorymanager::box;

namespace {
// While the radio is read, the window answers its Cancel only: what else it
// offers would change or read the lists under the reading.
class ReadingLock {
public:
    ReadingLock(QWidget* pWindow, QWidget* pCancel) : m_pFocus(pWindow->focusWidget())
    {
        // Not yet given the keyboard: it goes afterwards where it would have
        // gone, not to Cancel, the one control left meanwhile.
        for (QWidget* w = pWindow->nextInFocusChain(); !m_pFocus && w && w != pWindow; w = w->nextInFocusChain())
            if (pWindow->isAncestorOf(w) && w->isEnabled() &&
                w->isVisibleTo(pWindow) && (w->focusPolicy() & Qt::TabFocus))
                m_pFocus = w;
        for (QWidget* child : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == pCancel || !child->isEnabled())
                continue;
            child->setEnabled(false);
            m_disabled << child;
        }
    }
    ~ReadingLock()
    {
        for (const QPointer<QWidget>& child : std::as_const(m_disabled))
            if (child)
                child->setEnabled(true);
        if (m_pFocus)
            m_pFocus->setFocus(Qt::OtherFocusReason);
    }
    ReadingLock(const ReadingLock&) = delete;
    ReadingLock& operator=(const ReadingLock&) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_pFocus;
};
} // namespace

// ---------------------------------------------------------------- reading the radio

void CMemoryManagerDialog::LoadLive(bool bRead)
{
    CRadioMemoryList& live = m_model.Live();
    if (bRead) {
        m_pProgress->SetRange(0, live.GetCount());
        m_pProgress->show();
        CBarMeterProgress progress(m_pProgress);
        bool ok = false;
        {
            // Cancel, Escape or the close box stop the reading before the
            // next channel, and the exchange under way at once.
            CRadioApp* app = GetRadioApp();
            CRadioWait wait(app ? &app->GetCatLink() : nullptr, this, windowTitle(),
                            QStringLiteral("Reading the memory channels. Waiting for the radio to answer..."));
            wait.SetOwnWindow(this);
            const CRadioWaitScope running(m_pRun, wait);
            const ReadingLock lock(this, m_pCancel);
            ok = CMemoryTransfer::LoadAll(live, true, &progress);
        }
        m_model.SetLiveRead(ok);
        m_model.SetLiveModified(false);
        if (m_bLeaveWhenRead) {
            QTimer::singleShot(0, this, [this] { OnCancel(); });
        } else if (!ok) {
            const bool cancelled = CMemoryTransfer::GetStop() == CMemoryTransfer::STOP_CANCELLED;
            const QString what = CMemoryTransfer::BitmapRead() || cancelled
                                     ? CMemoryTransfer::LoadFailureText()
                                     : QStringLiteral("The memory channels could not be read from the FT-817.");
            box(this, what + QStringLiteral("\n \nUse Reload to read them again; until then the memory ") +
                          QStringLiteral("cannot be changed."),
                QStringLiteral("Memory Manager"), cancelled ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
        }
    }
    while (m_pLive->GetItemCount() < live.GetCount())
        m_pLive->InsertItem(m_pLive->GetItemCount(), QString(), 4);
    while (m_pLive->GetItemCount() > live.GetCount())
        m_pLive->DeleteItem(m_pLive->GetItemCount() - 1);
    RefreshLiveRows();
    // Whatever the rows now hold (read from the radio, a file or the archive)
    // shows whole.
    m_pLive->AutoSizeColumns();
    repaint();
    if (bRead)
        m_pProgress->hide();
    UpdateTitle();
    UpdateCopyButtons();
    // The commands follow what the list now holds at once, not at the next
    // heartbeat (which shut them all while the radio was read).
    SendIdleUpdate();
    UpdateMenuCmdUI();
}

void CMemoryManagerDialog::ReloadLive()
{
    if (m_model.IsLiveModified() &&
        box(this, QStringLiteral("You have outstanding Memory changes which will be lost.\n \nContinue ?"),
            QStringLiteral("Reload"), platform::MB_YESNO) != platform::IDYES)
        return;
    LoadLive(true);
    m_model.SetLiveModified(false);
    UpdateTitle();
}

// ---------------------------------------------------------------- saving and closing

bool CMemoryManagerDialog::RunSaveChanges()
{
    CSaveChangesDialog dialog(this, m_model.IsArchiveModified(), m_model.IsLiveModified() && LiveCommandsAllowed(),
                              &m_model.Archive(), &m_model.Live());
    if (dialog.DoModal() != platform::IDOK)
        return false;
    bool complete = true;
    if (dialog.IsArchiveChecked()) {
        if (dialog.WasArchiveSaved())
            m_model.SetArchiveModified(false);
        else
            complete = false;
    }
    if (dialog.WasMemoryWritten()) {
        m_bMemoryWritten = true;
        complete = complete && CMemoryTransfer::GetFailedChannels().isEmpty();
    }
    return complete;
}

void CMemoryManagerDialog::AfterMemoryWrite()
{
    const QList<int> failed = CMemoryTransfer::GetFailedChannels();
    if (failed.isEmpty()) {
        m_model.SetLiveModified(false);
        LoadLive(true);
        return;
    }
    // Reading the radio now would throw away what it did not take.
    m_model.KeepUnsaved(failed);
    RefreshLiveRows();
    UpdateTitle();
    UpdateCopyButtons();
}

void CMemoryManagerDialog::OnSave()
{
    const bool hadMemory = m_bMemoryWritten;
    m_bMemoryWritten = false;
    RunSaveChanges();
    if (m_bMemoryWritten)
        AfterMemoryWrite();
    m_bMemoryWritten = m_bMemoryWritten || hadMemory;
    UpdateTitle();
}

void CMemoryManagerDialog::OnOK()
{
    if (m_pRun)
        return;
    if (m_model.IsLiveModified() || m_model.IsArchiveModified()) {
        const bool before = m_bMemoryWritten;
        m_bMemoryWritten = false;
        const bool complete = RunSaveChanges();
        const bool wrote = m_bMemoryWritten;
        m_bMemoryWritten = m_bMemoryWritten || before;
        if (!complete) {
            // Something was not saved: stay, with what is still to be saved.
            if (wrote)
                AfterMemoryWrite();
            UpdateTitle();
            return;
        }
    }
    Finish(Accepted);
}

void CMemoryManagerDialog::OnCancel()
{
    // Cancel, Escape or the close box while the radio is read: the operator
    // is leaving, so the reading is given up and the window goes once it has
    // stopped.
    if (m_pRun) {
        m_bLeaveWhenRead = true;
        m_pRun->Cancel();
        return;
    }
    if (m_model.IsLiveModified() || m_model.IsArchiveModified()) {
        const int answer = box(this, QStringLiteral("You have outstanding changes. Save now?"), QStringLiteral("Changes"),
                               platform::MB_YESNOCANCEL);
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES) {
            const bool before = m_bMemoryWritten;
            m_bMemoryWritten = false;
            const bool complete = RunSaveChanges();
            const bool wrote = m_bMemoryWritten;
            m_bMemoryWritten = m_bMemoryWritten || before;
            if (!complete) {
                if (wrote)
                    AfterMemoryWrite();
                UpdateTitle();
                return;
            }
        }
    }
    Finish(Rejected);
}

void CMemoryManagerDialog::Finish(int nResult)
{
    // The application's channel list is read again after a memory write.
    if (m_bMemoryWritten) {
        if (QObject* frame = GetMainFrame())
            PostRegisteredMessage(frame, RegisteredMessage::nMsgReloadMemory, 0, 0);
    }
    done(nResult);
}
