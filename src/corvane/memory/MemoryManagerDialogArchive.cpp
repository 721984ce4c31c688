/*
 * The archive side of the memory manager window, plus the file loads and saves of both lists.
 * Every file load reads into a scratch list first. A load goes on to the model only after two
 * checks: RefuseFile catches a file that is no memory list, and AcceptArchiveRecords catches a
 * record that is no channel. Copies between the lists go through the model, and then the list that
 * changed is redrawn. After a load or a copy from the archive, tellUnreceivable names any records
 * outside the radio's coverage.
 */
#include "corvane/memory/MemoryManagerDialog.h"

#include "corvane/core/ReceiverCoverage.h"
#include "corvane/memory/MemoryArchiveCheck.h"
#include "corvane/memory/MemoryManagerDialogCommon.h"
#include "corvane/memory/MemorySort.h"
#include "corvane/memory/MemorySortDialog.h"
#include "platform/DataFolder.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnListCtrl.h"

using memorymanager::box;
using memorymanager::kArchiveKind;

namespace {
// The one word about the records of a load or a copy that the radio cannot
// receive; nothing when there are none.
void tellUnreceivable(QWidget* parent, const QString& strWhat, const QString& strNames, const QString& strDone,
                      const QString& strCaption)
{
    // An empty name list means every record is in coverage, so no box is shown.
    if (strNames.isEmpty())
        return;
    box(parent,
        QStringLiteral("%1 frequencies the FT-817 cannot receive: %2.\n \n%3 Save does not write them into the "
                       "radio. It receives %4.")
            .arg(strWhat, strNames, strDone, CReceiverCoverage::LimitsText()),
        strCaption, platform::MB_ICONINFORMATION);
}
} // namespace

QString CMemoryManagerDialog::ChooseFile(bool bSave, const QString& strTitle)
{
    // The chooser starts at the default archive name in the data folder and overwrites path with
    // the file picked.
    QString path = platform::dataFilePath(QStringLiteral("FT-817 Memory Archive.txt"));
    const bool chosen = bSave ? ChooseTextFileToSave(this, path, strTitle) : ChooseTextFileToOpen(this, path, strTitle);
    // A cancelled chooser gives an empty string, which every caller takes as "do nothing".
    return chosen ? path : QString();
}

void CMemoryManagerDialog::SaveLiveToFile()
{
    const QString path = ChooseFile(true, QStringLiteral("Save Memory Definitions"));
    if (!path.isEmpty())
        m_model.Live().SaveRaw(kArchiveKind, path);
}

void CMemoryManagerDialog::LoadLiveFromFile()
{
    const QString path = ChooseFile(false, QStringLiteral("Load Memory Definitions"));
    if (path.isEmpty())
        return;
    CRadioMemoryList file;
    file.Load(kArchiveKind, path);
    // Unlike the archive load, this also refuses a list file with no radio records, even an empty
    // one.
    if (!CMemoryManagerModel::HoldsRadioRecords(file) || !file.WasListFile()) {
        RefuseFile(path);
        return;
    }
    if (!AcceptArchiveRecords(path))
        return;
    // A modified live list is read from the radio again before the file goes over it.
    if (m_model.IsLiveModified())
        LoadLive(true);
    // The reading may have been cancelled or failed, leaving no live list to load into.
    if (!LiveCommandsAllowed())
        return;
    m_model.LoadLiveFrom(file);
    LoadLive(false);
    QList<int> loaded;
    // Only the channels the file filled are reported, capped at the live count: a 250-record file
    // over 202 channels gives indices 0 to 201.
    for (int i = 0; i < file.GetCount() && i < m_model.Live().GetCount(); ++i)
        loaded << i;
    tellUnreceivable(this, QStringLiteral("These memory channels hold"), m_model.UnreceivableLiveNames(loaded),
                     QStringLiteral("They are loaded and marked;"), QStringLiteral("Load Memory Definitions"));
}

void CMemoryManagerDialog::EditArchive()
{
    const QList<int> archive = ArchiveSelection();
    if (!archive.isEmpty())
        RunEditor(m_model.Archive(), archive.first(), false);
}

void CMemoryManagerDialog::EraseArchive()
{
    m_model.EraseArchive(ArchiveSelection());
    RefreshArchive(false);
}

void CMemoryManagerDialog::RemoveArchiveDuplicates()
{
    // The list is redrawn only when at least one duplicate went.
    if (m_model.RemoveArchiveDuplicates() > 0)
        RefreshArchive(false);
}

void CMemoryManagerDialog::SortArchive()
{
    CMemorySortDialog dialog(this, m_pArchiveCaption->text(), false, false);
    if (dialog.DoModal() != platform::IDOK)
        return;
    CMemorySort::SortArchive(m_model.Archive(), dialog.GetChoice());
    // Sorting goes straight to the list, so the archive is marked modified here.
    m_model.SetArchiveModified(true);
    RefreshArchive(false);
}

void CMemoryManagerDialog::LoadArchiveFromFile()
{
    const QString path = ChooseFile(false, QStringLiteral("Load Memory Definitions"));
    if (path.isEmpty())
        return;
    CRadioMemoryList file;
    file.Load(kArchiveKind, path);
    // An archive without entries empties the archive; a file that is no
    // archive at all (nothing read from it) leaves it as it is.
    if (!file.WasListFile() ||
        (file.GetCount() > 0 && !CMemoryManagerModel::HoldsRadioRecords(file))) {
        RefuseFile(path);
        return;
    }
    if (!AcceptArchiveRecords(path))
        return;
    m_model.LoadArchiveFrom(file);
    RefreshArchive(false);
    tellUnreceivable(this, QStringLiteral("These archive entries hold"), m_model.UnreceivableArchiveNames(),
                     QStringLiteral("They are loaded and marked;"), QStringLiteral("Load Memory Definitions"));
}

bool CMemoryManagerDialog::AcceptArchiveRecords(const QString& strPath)
{
    // An empty problem text means the file passed the check.
    const QString problem = CMemoryArchiveCheck::CheckFile(strPath);
    if (problem.isEmpty())
        return true;
    box(this, QStringLiteral("No entries loaded - check correct file selected.\n \n") + problem + QLatin1Char('.'),
        QStringLiteral("Error"), platform::MB_ICONERROR);
    return false;
}

void CMemoryManagerDialog::RefuseFile(const QString& strPath)
{
    QString text = QStringLiteral("No entries loaded - check correct file selected.");
    bool cut = false;
    // The reason is added only when the check finds the file cut short; otherwise the bare message
    // stands.
    if (const QString problem = CMemoryArchiveCheck::CheckFile(strPath, &cut); cut)
        text += QStringLiteral("\n \n") + problem + QLatin1Char('.');
    box(this, text, QStringLiteral("Error"), platform::MB_ICONERROR);
}

void CMemoryManagerDialog::SaveArchiveToFile()
{
    const QString path = ChooseFile(true, QStringLiteral("Save Memory Definitions"));
    if (!path.isEmpty())
        m_model.Archive().SaveRaw(kArchiveKind, path);
}

void CMemoryManagerDialog::OnToArchive(bool bAll)
{
    if (!LiveCommandsAllowed())
        return;
    QList<int> channels = LiveSelection();
    // With bAll the selection is ignored and every live channel, 0 to count-1, is copied.
    if (bAll) {
        channels.clear();
        for (int i = 0; i < m_model.Live().GetCount(); ++i)
            channels << i;
    }
    if (m_model.CopyToArchive(channels) > 0)
        RefreshArchive(false);
}

void CMemoryManagerDialog::OnFromArchive()
{
    // The copy needs a read live list and at least one archive row selected.
    if (!LiveCommandsAllowed() || !m_pArchive->HasSelection())
        return;
    QList<int> copied;
    // The live selection names the target channels, and copied returns the channels that changed,
    // for the coverage message.
    if (m_model.CopyFromArchive(ArchiveSelection(), LiveSelection(), &copied) ==
        CMemoryManagerModel::REFUSED_NO_TARGETS) {
        box(this, QStringLiteral("You must select the memory channels to be loaded (there are no free channels)."),
            QStringLiteral("Copy from Archive"), platform::MB_ICONERROR);
        return;
    }
    // The live list is redrawn from the model without reading the radio.
    LoadLive(false);
    tellUnreceivable(this, QStringLiteral("These memory channels now hold"), m_model.UnreceivableLiveNames(copied),
                     QStringLiteral("They are marked;"), QStringLiteral("Copy from Archive"));
}
