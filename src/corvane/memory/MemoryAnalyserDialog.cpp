/*
 * Reads an EEPROM range twice, once on Baseline and once on Changes, and lists each byte that
 * differs between the two readings. OnBaseline fixes the range and sizes both buffers. ReadRange
 * fills a buffer pair by pair, under a CEepromRangeRun that may stop the read and a CPairDoubts
 * that flags pairs to read again. OnChanges compares the new reading with the baseline through
 * CompareReadings. Editing the range clears the baseline, and Changes stays disabled until a
 * complete baseline has been read.
 */
#include "corvane/memory/MemoryAnalyserDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/memory/EepromRange.h"
#include "corvane/memory/ToolSupport.h"
#include "platform/Prompter.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/WaitCursor.h"

#include <algorithm>
#include <vector>

CMemoryAnalyserDialog::CMemoryAnalyserDialog(QWidget* pParent, CCatLink* pLink)
    : CEepromRangeDialog(kTemplateId, QStringLiteral("Memory Analyser (Changes)"),
                         QStringLiteral("Enter an EEPROM range and press Baseline. Then change a setting on the "
                                        "FT-817 and press Changes to list the bytes and bits that changed."),
                         pParent, pLink)
{
    m_pBaseline = ToolSupport::BitmapButton(this, IDC_BASELINE, QStringLiteral("&Baseline"), 259);
    m_pBaseline->setGeometry(8, 84, 100, 28);
    m_pChanges = ToolSupport::BitmapButton(this, IDC_CHANGES, QStringLiteral("&Changes"), 260);
    m_pChanges->setGeometry(116, 84, 100, 28);
    connect(m_pBaseline, &QPushButton::clicked, this, &CMemoryAnalyserDialog::OnBaseline);
    connect(m_pChanges, &QPushButton::clicked, this, &CMemoryAnalyserDialog::OnChanges);

    m_pList->SetColumns({{QStringLiteral("Address"), LVCFMT_LEFT},
                         {QStringLiteral("Base"), LVCFMT_LEFT},
                         {QStringLiteral("New"), LVCFMT_LEFT},
                         {QStringLiteral("Bits On"), LVCFMT_LEFT},
                         {QStringLiteral("Bits Off"), LVCFMT_LEFT}});
    m_pList->AutoSizeColumns();
    UpdateButtons();
}

CMemoryAnalyserDialog::~CMemoryAnalyserDialog() = default;

void CMemoryAnalyserDialog::UpdateButtons()
{
    m_pChanges->Enable(m_bBaselineValid != 0);
}

void CMemoryAnalyserDialog::OnRangeEdited()
{
    // A baseline belongs to the range it was taken of.
    m_bBaselineValid = 0;
    UpdateButtons();
}

void CMemoryAnalyserDialog::OnOK()
{
    // Changes is enabled only while a baseline is valid (UpdateButtons), so Enter takes the
    // reading the baseline allows.
    if (m_pChanges->IsEnabled())
        OnChanges();
    else
        OnBaseline();
}

QString CMemoryAnalyserDialog::ReadRange(QByteArray& buffer, std::vector<bool>& read)
{
    const CWaitCursor wait;
    // One flag per pair. ForAnalyser makes m_nCount even, so the division is exact and i+1 always
    // lies inside the buffer.
    read.assign(size_t(m_nCount / 2), false);
    CEepromRangeRun run(m_pLink, this, windowTitle());
    // A pair that may hold an earlier frame's reply would show as a change
    // the radio never made: it is read again.
    CPairDoubts doubts(m_pLink);
    std::vector<size_t> again;
    const auto readPair = [&](uint32_t i) {
        // The buffer's current bytes go in, so a failed read leaves them as they were.
        uint8_t first = uint8_t(buffer[qsizetype(i)]);
        uint8_t second = uint8_t(buffer[qsizetype(i + 1)]);
        read[i / 2] = ReadEepromPair(m_pLink, m_nLowest + i, first, second);
        buffer[qsizetype(i)] = char(first);
        buffer[qsizetype(i + 1)] = char(second);
        if (read[i / 2])
            doubts.Read(i / 2);
        // Doubted pairs are marked unread and queued for another read. The pair just read may be
        // among them, so the flag is read back only after this loop.
        for (const size_t pair : doubts.Doubted()) {
            read[pair] = false;
            again.push_back(pair);
        }
        return bool(read[i / 2]);
    };
    for (uint32_t i = 0; i < m_nCount; i += 2) {
        const uint32_t address = m_nLowest + i;
        // Go sees the Tried outcome of every earlier pair in this loop. The retries below do not
        // pass through the run.
        if (!run.Go(address))
            break;
        SetProgressText(QString::asprintf("%s %04X / %04X", "Reading", address, m_nHighest));
        m_pProgress->SetPos(int(i));
        m_pProgress->Redraw();
        run.Tried(readPair(i));
    }
    // Twice at most: a radio that keeps answering late leaves them unread.
    for (int round = 0; round < 2 && !again.empty() && !run.Stopped() && !(m_pLink && m_pLink->Interrupted()); ++round) {
        std::vector<size_t> pairs;
        pairs.swap(again);
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const size_t pair : pairs)
            readPair(uint32_t(pair) * 2);
    }
    SetProgressText(run.Stopped() ? QStringLiteral("Not finished") : QStringLiteral("Finished"));
    // The bar is filled only when the whole range was asked for.
    if (!run.Stopped())
        m_pProgress->SetPos(int(m_nCount));
    m_pProgress->Redraw();
    m_bReadCancelled = run.Cancelled();
    // The end address may lie one past m_nHighest. Example: 0x10 to 0x14 gives a count of 6, so
    // the text runs to 0x15.
    return run.StopText(m_nLowest, m_nLowest + m_nCount - 1);
}

void CMemoryAnalyserDialog::TellStopped(const QString& strStopped, const QString& strOutcome)
{
    // A warning icon is used for the operator's Cancel, an error icon for a silent radio.
    platform::messageBox(this, strStopped + QStringLiteral("\n \n") + strOutcome, windowTitle(),
                         m_bReadCancelled ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
}

void CMemoryAnalyserDialog::OnBaseline()
{
    if (!CheckRange())
        return;
    m_pList->DeleteAllItems();
    const CEepromRange range = CEepromRange::ForAnalyser(GetFrom(), GetTo());
    m_nLowest = range.nLowest;
    m_nHighest = range.nHighest;
    m_nCount = range.nCount;
    // Both buffers are sized here, and OnChanges does not resize them, so Changes always reads the
    // baseline's range.
    m_baseline = QByteArray(qsizetype(m_nCount), '\0');
    m_current = QByteArray(qsizetype(m_nCount), '\0');
    m_pProgress->SetRange(0, int(m_nCount));
    const QString stopped = ReadRange(m_baseline, m_baselineRead);
    // Part of a range is no baseline of it.
    m_bBaselineValid = stopped.isEmpty() ? 1 : 0;
    UpdateButtons();
    if (!stopped.isEmpty())
        TellStopped(stopped, QStringLiteral("No baseline was taken."));
}

void CMemoryAnalyserDialog::OnChanges()
{
    if (!m_bBaselineValid)
        return;
    m_pList->DeleteAllItems();
    m_pProgress->SetRange(0, int(m_nCount));
    // The comparison still runs after a stopped read. Pairs never read carry false flags and are
    // left out.
    const QString stopped = ReadRange(m_current, m_currentRead);
    const QList<CEepromChange> changes =
        CompareReadings(m_nLowest, m_baseline, m_current, m_baselineRead, m_currentRead);
    for (const CEepromChange& change : changes) {
        const QStringList cells = change.Row();
        // The cells come from Row: the address, base byte, new byte, bits on and bits off, in the
        // column order set in the constructor.
        const int item = m_pList->InsertItem(m_pList->GetItemCount(), cells[0]);
        for (int c = 1; c < cells.size(); ++c)
            m_pList->SetItemText(item, c, cells[c]);
    }
    m_pList->AutoSizeColumns();
    // What was not read is not listed: it may have changed.
    if (!stopped.isEmpty())
        TellStopped(stopped, QStringLiteral("Only the changes among the addresses read are listed."));
}
