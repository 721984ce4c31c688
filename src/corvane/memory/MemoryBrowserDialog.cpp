/*
 * Reads a stretch of the radio's EEPROM two bytes at a time and shows it as rows of 16 bytes: an
 * address column, then eight columns of one byte pair each. OnLoad checks the entered range, turns
 * it into a lowest address, a highest address and a byte count through CEepromRange::ForBrowser,
 * and reads inside a CEepromRangeRun that paces the reads and reports how the run stopped. Pairs
 * whose reply may belong to an earlier frame are blanked and queued, then read again after the
 * pass, in two rounds at most. Save and the viewer stay disabled until a load has run.
 */
#include "corvane/memory/MemoryBrowserDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/memory/EepromRange.h"
#include "corvane/memory/ToolSupport.h"
#include "platform/Prompter.h"
#include "shared/FontFactory.h"
#include "shared/MainWindow.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/WaitCursor.h"

#include <algorithm>
#include <vector>

CMemoryBrowserDialog::CMemoryBrowserDialog(QWidget* pParent, CCatLink* pLink)
    : CEepromRangeDialog(kTemplateId, QStringLiteral("Memory Browser"),
                         QStringLiteral("Enter an EEPROM range and press Load to show its contents, 16 bytes a "
                                        "row."),
                         pParent, pLink)
{
    m_pLoad = ToolSupport::BitmapButton(this, IDC_LOAD, QStringLiteral("&Load"), 259);
    m_pLoad->setGeometry(8, 84, 100, 28);
    connect(m_pLoad, &QPushButton::clicked, this, &CMemoryBrowserDialog::OnLoad);

    m_listFont = CFontFactory(GetMainWindow()).CreateCourier10();
    m_pList->setFont(m_listFont);
    QList<ListColumn> columns{{QStringLiteral("Address"), LVCFMT_LEFT}};
    // Eight pair columns headed "00 01" to "0E 0F". With the address column a row has nine
    // columns, which is why a pair's cell in OnLoad is nAt % 8 + 1.
    for (int c = 0; c < 16; c += 2)
        columns << ListColumn{QString::asprintf("%02X %02X", c, c + 1), LVCFMT_LEFT};
    m_pList->SetColumns(columns);
    m_pList->AutoSizeColumns();
    UpdateButtons();
}

CMemoryBrowserDialog::~CMemoryBrowserDialog() = default;

void CMemoryBrowserDialog::UpdateButtons()
{
    // Both follow m_bLoaded, which OnLoad sets even when the run stopped early, so a list read
    // only in part can still be saved.
    m_pSave->Enable(m_bLoaded);
    m_pViewer->Enable(m_bLoaded);
}

void CMemoryBrowserDialog::OnLoad()
{
    if (!CheckRange())
        return;
    const CWaitCursor wait;
    const CEepromRange range = CEepromRange::ForBrowser(GetFrom(), GetTo());
    m_nLowest = range.nLowest;
    m_nHighest = range.nHighest;
    m_nCount = range.nCount;
    // The bar counts bytes: its position is the address less m_nLowest.
    m_pProgress->SetRange(0, int(m_nCount));
    // Repaints stay off while rows are filled and are turned back on only after the retry rounds.
    m_pList->setUpdatesEnabled(false);
    m_pList->DeleteAllItems();
    // The run lets the link go before its box waits for OK: the poll and the
    // other program's PTT-off must reach the radio meanwhile.
    QString stopped;
    bool cancelled = false;
    {
        CEepromRangeRun run(m_pLink, this, windowTitle());
        // A pair that may hold an earlier frame's reply is read again.
        CPairDoubts doubts(m_pLink);
        std::vector<size_t> again;
        // Pair nPair holds the bytes at m_nLowest + 2 * nPair and the next one. For example, pair
        // 9 is row 9 / 8 = 1, cell 9 % 8 + 1 = 2, address m_nLowest + 0x12.
        const auto readPair = [&](size_t nPair) {
            uint8_t pair[2] = {};
            const bool read = ReadEepromPair(m_pLink, m_nLowest + uint32_t(nPair) * 2, pair[0], pair[1]);
            // Only an answered pair is reported to the doubts object.
            if (read)
                doubts.Read(nPair);
            // A pair the radio did not answer for is shown as unknown, never
            // as the bytes of an earlier read.
            const auto show = [&](size_t nAt, const QString& strText) {
                m_pList->SetItemText(int(nAt / 8), int(nAt % 8 + 1), strText);
            };
            show(nPair, read ? QString::asprintf("%02X %02X", pair[0], pair[1]) : QStringLiteral("?? ??"));
            // Each pair the doubts object now distrusts is blanked and queued. A pair can be
            // queued more than once; the retry loop removes the repeats.
            for (const size_t doubted : doubts.Doubted()) {
                show(doubted, QStringLiteral("?? ??"));
                again.push_back(doubted);
            }
            return read;
        };
        for (uint32_t r = 0; r < m_nCount && !run.Stopped(); r += 16) {
            m_pList->InsertItem(m_pList->GetItemCount(), QString::asprintf("0x%04X", m_nLowest + r));
            for (uint32_t c = 0; c < 16; c += 2) {
                const uint32_t address = m_nLowest + r + c;
                // A refused Go ends this row; the outer loop then sees run.Stopped and ends the
                // pass.
                if (!run.Go(address))
                    break;
                SetProgressText(QString::asprintf("Reading %04X", address));
                m_pProgress->SetPos(int(address - m_nLowest));
                m_pProgress->Redraw();
                // (r + c) / 2 is the pair index of the address. The run is told whether the radio
                // answered.
                run.Tried(readPair((r + c) / 2));
            }
        }
        // Twice at most: a radio that keeps answering late leaves them unknown.
        for (int round = 0; round < 2 && !again.empty() && !run.Stopped() && !(m_pLink && m_pLink->Interrupted());
             ++round) {
            std::vector<size_t> pairs;
            // The queue is taken whole, so doubts raised during this round fill a fresh queue for
            // the next one.
            pairs.swap(again);
            std::sort(pairs.begin(), pairs.end());
            // Sorted and deduplicated, so each doubted pair is read once per round.
            pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
            for (const size_t pair : pairs)
                readPair(pair);
        }
        m_pList->AutoSizeColumns();
        m_pList->setUpdatesEnabled(true);
        m_pList->viewport()->update();
        SetProgressText(run.Stopped() ? QStringLiteral("Not finished") : QStringLiteral("Finished"));
        // The bar is filled to the end only for a run that was not stopped.
        if (!run.Stopped())
            m_pProgress->SetPos(int(m_nCount));
        m_pProgress->Redraw();
        if (run.Stopped())
            stopped = run.StopText(m_nLowest, m_nLowest + m_nCount - 1);
        cancelled = run.Cancelled();
    }
    m_bLoaded = true;
    UpdateButtons();
    // Shown only after the run's scope has closed. A cancelled run gets a warning icon, any other
    // stop an error icon.
    if (!stopped.isEmpty())
        platform::messageBox(this, stopped, windowTitle(), cancelled ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
}
