/*
 * Holds the live memory list read from the radio and the archive list, with one modified flag for
 * each, and carries out the dialog's edits on them. The dialog reads selections and shows
 * messages, then calls the model to pick targets, change channels and report refusals. The model
 * marks each changed live channel and the list through MarkLive, or sets the flags directly.
 * Channel 0 is treated apart: it is never erased or disabled, and whatever moves into it gets
 * SetEmpty(true). Save to Memory reads the VFO selection from the radio's EEPROM over the CAT link
 * and stores the active band record into a live channel.
 */
#include "corvane/memory/MemoryManagerModel.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FieldDecoders.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/memory/MemoryArchiveCheck.h"
#include "corvane/memory/MemorySort.h"

#include <QStringList>

#include <algorithm>

CMemoryManagerModel::CMemoryManagerModel() = default;

bool CMemoryManagerModel::HoldsData(int nChannel) const
{
    const CMemoryChannel* c = m_live.GetChannel(nChannel);
    return c && c->HasFrequency();
}

// Icon index: 4 for a channel that is out of range or has no data, 0 for a used channel, 2 for an
// unused one.
int CMemoryManagerModel::LiveImage(int nChannel) const
{
    const CMemoryChannel* c = m_live.GetChannel(nChannel);
    if (!c || !c->HasFrequency())
        return 4;
    return c->IsUsed() ? 0 : 2;
}

QString CMemoryManagerModel::LiveChannelText(int nChannel) const
{
    const CMemoryChannel* c = m_live.GetChannel(nChannel);
    // A modified channel starts with "* ". The two scan-limit channels get no space after the
    // marker; every other channel gets one.
    const QString marker = c && c->IsModified() ? QStringLiteral("* ") : QString();
    if (nChannel == CRadioMemoryList::kScanLowerLimit || nChannel == CRadioMemoryList::kScanUpperLimit)
        return marker + CRadioMemoryList::ChannelName(nChannel);
    return marker + QLatin1Char(' ') + CRadioMemoryList::ChannelName(nChannel);
}

QString CMemoryManagerModel::ModeColumnText(const CMemoryChannel& c)
{
    // Split channels show both modes, receive first and transmit second, separated by " / ".
    if (c.GetShift() == CMemoryChannel::kShiftSplit)
        return c.GetModeText() + QStringLiteral(" / ") + c.GetTxModeText();
    return c.GetModeText();
}

void CMemoryManagerModel::MarkLive(int nChannel)
{
    // The list flag is set even when the index is out of range.
    if (CMemoryChannel* c = m_live.GetChannel(nChannel))
        c->SetModified(true);
    m_bLiveModified = true;
}

int CMemoryManagerModel::FindNewTarget(const QList<int>& selection, bool& bSelect) const
{
    bSelect = false;
    // A selection wins outright, even when its first row already holds data.
    if (!selection.isEmpty())
        return selection.first();
    bSelect = true;
    // The first pass takes a row without data. Only when every row holds data does the second pass
    // accept one that is not used: if all three rows hold data and row 2 is not used, the first
    // loop finds nothing and the second returns 2.
    for (int i = 0; i < m_live.GetCount(); ++i)
        if (!HoldsData(i))
            return i;
    for (int i = 0; i < m_live.GetCount(); ++i)
        if (!m_live.GetChannel(i)->IsUsed())
            return i;
    return -1;
}

int CMemoryManagerModel::FindCopyTarget(int nSource) const
{
    const int count = m_live.GetCount();
    // Steps run from 1 to count-1, so every other channel is tried once in wrap-around order. -1
    // means each one holds data; with a count of 0 or 1 the loop never runs.
    for (int step = 1; step < count; ++step) {
        const int i = (nSource + step) % count;
        if (!HoldsData(i))
            return i;
    }
    return -1;
}

void CMemoryManagerModel::CopyChannel(int nSource, int nTarget)
{
    CMemoryChannel* source = m_live.GetChannel(nSource);
    CMemoryChannel* target = m_live.GetChannel(nTarget);
    // Copying a channel onto itself is ignored.
    if (!source || !target || source == target)
        return;
    target->CopyFrom(*source);
    MarkLive(nTarget);
}

CMemoryManagerModel::Refusal CMemoryManagerModel::Erase(const QList<int>& selection)
{
    Refusal refusal = REFUSED_NONE;
    for (int i : selection) {
        // Channel 0 is never erased. The refusal is remembered while the rest of the selection is
        // still processed.
        if (i == 0) {
            refusal = REFUSED_CHANNEL_1_ERASE;
            continue;
        }
        if (CMemoryChannel* c = m_live.GetChannel(i)) {
            CMemorySort::EraseEntry(*c);
            // The list flag is set directly here; MarkLive is not called for erased channels.
            m_bLiveModified = true;
        }
    }
    return refusal;
}

CMemoryManagerModel::Refusal CMemoryManagerModel::Disable(const QList<int>& selection)
{
    // The refusal is decided up front; the loop then skips index 0 and any negative index.
    const Refusal refusal = selection.contains(0) ? REFUSED_CHANNEL_1_DISABLE : REFUSED_NONE;
    for (int i : selection) {
        if (i < 1)
            continue;
        if (CMemoryChannel* c = m_live.GetChannel(i)) {
            // Disable calls SetEmpty(false), while Enable below calls SetEmpty(true).
            c->SetEmpty(false);
            MarkLive(i);
        }
    }
    return refusal;
}

void CMemoryManagerModel::Enable(const QList<int>& selection)
{
    // A channel without data is not enabled: the radio would show a used
    // channel holding nothing.
    for (int i : selection) {
        if (!HoldsData(i))
            continue;
        m_live.GetChannel(i)->SetEmpty(true);
        MarkLive(i);
    }
}

bool CMemoryManagerModel::CanMoveUp(const QList<int>& selection) const
{
    if (selection.size() != 1)
        return false;
    const int i = selection.first();
    // Index 1 can move up only when it holds data, because the swap puts it into channel 0; from
    // index 2 on, any row can move up. A selection of {1} with channel 1 empty gives false.
    return i >= 2 || (i == 1 && HoldsData(1));
}

bool CMemoryManagerModel::CanMoveDown(const QList<int>& selection) const
{
    if (selection.size() != 1)
        return false;
    const int i = selection.first();
    // Moving down from 0 swaps channel 1 into channel 0, so channel 1 must hold data. The last row
    // cannot move down.
    return i >= 0 && i < m_live.GetCount() - 1 && (i != 0 || HoldsData(1));
}

void CMemoryManagerModel::MoveUp(int nChannel)
{
    if (nChannel < 1 || nChannel >= m_live.GetCount())
        return;
    m_live.Swap(nChannel - 1, nChannel);
    // Whatever lands in channel 0 gets SetEmpty(true), the same call Enable makes.
    if (nChannel - 1 == 0)
        m_live.GetChannel(0)->SetEmpty(true);
    MarkLive(nChannel - 1);
    MarkLive(nChannel);
}

void CMemoryManagerModel::MoveDown(int nChannel)
{
    if (nChannel < 0 || nChannel + 1 >= m_live.GetCount())
        return;
    m_live.Swap(nChannel, nChannel + 1);
    if (nChannel == 0)
        m_live.GetChannel(0)->SetEmpty(true);
    MarkLive(nChannel);
    MarkLive(nChannel + 1);
}

int CMemoryManagerModel::RemoveLiveDuplicates()
{
    const int removed = CMemorySort::RemoveLiveDuplicates(m_live);
    // The flag changes only when something was removed, so a call that removes nothing leaves the
    // title as it was.
    if (removed)
        m_bLiveModified = true;
    return removed;
}

bool CMemoryManagerModel::HoldsRadioRecords(const CMemoryChannelList& file)
{
    // An empty file never counts as radio records.
    if (file.GetCount() == 0)
        return false;
    for (int i = 0; i < file.GetCount(); ++i)
        if (!file.GetAt(i)->HasRawBytes())
            return false;
    return true;
}

CMemoryManagerModel::Refusal CMemoryManagerModel::LoadLiveFrom(const CMemoryChannelList& file)
{
    if (!HoldsRadioRecords(file))
        return REFUSED_NO_ENTRIES;
    for (int i = 0; i < m_live.GetCount(); ++i) {
        CMemoryChannel& channel = *m_live.GetChannel(i);
        // File entries pair with live channels by index, and channels past the file's last entry
        // are erased if they hold data. A 3-entry file over 200 channels rewrites channels 0 to 2
        // and erases every later channel that has data.
        if (const CMemoryChannel* entry = file.GetAt(i)) {
            // When both sides are empty there is nothing to copy, and the channel keeps its
            // modified state.
            if (!channel.HasFrequency() && !entry->HasFrequency())
                continue;
            channel.CopyFrom(*entry);
            channel.SetModified(true);
        } else if (channel.HasFrequency()) {
            CMemorySort::EraseEntry(channel);
        }
    }
    m_bLiveModified = true;
    return REFUSED_NONE;
}

int CMemoryManagerModel::CopyToArchive(const QList<int>& channels)
{
    int copied = 0;
    for (int i : channels) {
        if (!HoldsData(i))
            continue;
        // Entries are appended in the order the channels are listed; channels without data are
        // skipped and not counted.
        m_archive.AddChannel()->CopyFrom(*m_live.GetChannel(i));
        ++copied;
    }
    if (copied)
        m_bArchiveModified = true;
    return copied;
}

CMemoryManagerModel::Refusal CMemoryManagerModel::CopyFromArchive(const QList<int>& archiveSelection,
                                                                  const QList<int>& liveSelection,
                                                                  QList<int>* pCopied)
{
    QList<int> targets = liveSelection;
    // Without a live selection, every live channel without data becomes a target, in ascending
    // order.
    if (targets.isEmpty())
        for (int i = 0; i < m_live.GetCount(); ++i)
            if (!HoldsData(i))
                targets << i;
    if (targets.isEmpty())
        return REFUSED_NO_TARGETS;
    // The k-th archive selection pairs with the k-th target, stopping at the shorter list: 3
    // entries onto 2 targets copies only the first two. A skipped pair still uses up its target.
    const qsizetype n = std::min(targets.size(), archiveSelection.size());
    for (qsizetype k = 0; k < n; ++k) {
        const CMemoryChannel* entry = m_archive.GetChannel(archiveSelection[k]);
        CMemoryChannel* target = m_live.GetChannel(targets[k]);
        // An entry without data would go out as an erased channel.
        if (!entry || !target || !entry->HasFrequency())
            continue;
        target->CopyFrom(*entry);  // in use as the entry is
        MarkLive(targets[k]);
        if (pCopied)
            *pCopied << targets[k];
    }
    // No refusal is returned even when every pair was skipped; pCopied tells the caller which
    // targets were actually written.
    return REFUSED_NONE;
}

int CMemoryManagerModel::FindSaveTarget(const QList<int>& selection, bool& bSelect) const
{
    bSelect = false;
    // Unlike FindNewTarget, there is no fallback to unused channels that hold data.
    if (!selection.isEmpty())
        return selection.first();
    bSelect = true;
    for (int i = 0; i < m_live.GetCount(); ++i)
        if (!HoldsData(i))
            return i;
    return -1;
}

void CMemoryManagerModel::KeepUnsaved(const QList<int>& failedChannels)
{
    bool pending = false;
    for (int i = 0; i < m_live.GetCount(); ++i) {
        CMemoryChannel& c = *m_live.GetChannel(i);
        // Only channels already marked modified are looked at, so a failed channel without a mark
        // does not keep the list flagged.
        if (!c.IsModified())
            continue;
        if (failedChannels.contains(i))
            pending = true;
        else
            c.SetModified(false);
    }
    // Channels 3 and 7 modified with failed {7}: channel 3 loses its mark, channel 7 keeps it, and
    // the list stays modified.
    m_bLiveModified = pending;
}

void CMemoryManagerModel::EraseArchive(const QList<int>& selection)
{
    QList<int> sorted = selection;
    std::sort(sorted.begin(), sorted.end());
    // Removing from the highest index down keeps the lower indices valid: {4, 1} is sorted to {1,
    // 4}, and entry 4 goes first.
    for (qsizetype k = sorted.size() - 1; k >= 0; --k)
        m_archive.RemoveAt(sorted[k]);
    m_bArchiveModified = true;
}

int CMemoryManagerModel::RemoveArchiveDuplicates()
{
    const int removed = CMemorySort::RemoveArchiveDuplicates(m_archive);
    if (removed)
        m_bArchiveModified = true;
    return removed;
}

CMemoryManagerModel::Refusal CMemoryManagerModel::LoadArchiveFrom(const CMemoryChannelList& file)
{
    // An empty file is accepted and simply empties the archive.
    if (file.GetCount() > 0 && !HoldsRadioRecords(file))
        return REFUSED_NO_ENTRIES;
    m_archive.RemoveAll();
    for (int i = 0; i < file.GetCount(); ++i)
        if (file.GetAt(i)->HasFrequency())
            m_archive.AddChannel()->CopyFrom(*file.GetAt(i));
    m_bArchiveModified = true;
    return REFUSED_NONE;
}

int CMemoryManagerModel::DropEmptyArchiveEntries()
{
    int dropped = 0;
    // Walks backwards so a removal never shifts an entry not yet visited.
    for (int i = m_archive.GetCount() - 1; i >= 0; --i) {
        if (!m_archive.GetChannel(i)->HasFrequency()) {
            m_archive.RemoveAt(i);
            ++dropped;
        }
    }
    return dropped;
}

bool CMemoryManagerModel::ReadVfoState(VfoState& state)
{
    CRadioApp* app = GetRadioApp();
    if (!app)
        return false;
    CCatLink& link = app->GetCatLink();
    uint8_t vfo = 0, dummy = 0, bands = 0, split = 0;
    // All three bytes must be read and confirmed. On any failure, state is left unwritten and
    // false is returned.
    if (!link.ReadEepromConfirmed(MemoryGeometry::kVfoByte, vfo, dummy) ||
        !link.ReadEepromConfirmed(MemoryGeometry::kBandByte, bands, dummy) ||
        !link.ReadEepromConfirmed(MemoryGeometry::kSplitByte, split, dummy))
        return false;
    // VFO A is active when the kVfoBBit bit is clear.
    state.bVfoA = !(vfo & (1u << MemoryGeometry::kVfoBBit));
    // The band byte holds one nibble per VFO, low for A and high for B: 0x3A gives band 10 for A
    // and band 3 for B.
    state.nBand = state.bVfoA ? (bands & 0x0F) : (bands >> 4);
    state.bSplit = (split >> MemoryGeometry::kSplitBit) & 1;
    return true;
}

QString CMemoryManagerModel::SaveToMemoryQuestion(const VfoState& state, int nTarget)
{
    // The channel number is shown one-based, so target 0 reads as channel 1.
    return QStringLiteral("Copy from %1 band %2 to channel %3?")
        .arg(state.bVfoA ? QStringLiteral("VFO-A") : QStringLiteral("VFO-B"),
             BandRecordName(uint8_t(state.nBand)).GetText())
        .arg(nTarget + 1);
}

bool CMemoryManagerModel::StoreVfo(int nTarget, const VfoState& state, uint32_t nPanelHz)
{
    CMemoryChannel* target = m_live.GetChannel(nTarget);
    CRadioApp* app = GetRadioApp();
    if (!target || !app)
        return false;
    CRadioMemoryChannel record;
    // The record of the active VFO's current band is read straight from the radio; a failed read
    // leaves the target untouched.
    if (!record.ReadFromRadio(MemoryGeometry::VfoRecordAddress(state.bVfoA, state.nBand),
                              CMemoryChannel::kRecordSize))
        return false;
    record.Decode();
    target->CopyFrom(record);
    // Encode takes 10 Hz units.
    target->SetRxFrequencyHz(nPanelHz ? nPanelHz : target->GetRxFrequency());
    target->SetTxFrequencyHz(target->GetTxFrequency());
    if (state.bSplit) {
        // The other VFO's frequency: bytes 10-13 of its current band record.
        uint8_t bands = 0, dummy = 0;
        CCatLink& link = app->GetCatLink();
        // If any of these reads fails, the channel is stored without split and the call still
        // returns true.
        if (link.ReadEepromConfirmed(MemoryGeometry::kBandByte, bands, dummy)) {
            // The band byte is read again and the other nibble taken, for the VFO that is not
            // active.
            const int otherBand = state.bVfoA ? (bands >> 4) : (bands & 0x0F);
            const uint32_t at = MemoryGeometry::VfoRecordAddress(!state.bVfoA, otherBand) + 10;
            uint8_t b[4] = {};
            if (link.ReadEepromConfirmed(uint16_t(at), b[0], b[1]) &&
                link.ReadEepromConfirmed(uint16_t(at + 2), b[2], b[3])) {
                // The four bytes are taken most significant first: 00 0D BB A0 gives 900000 tens
                // of Hz, which is 9 MHz.
                const uint32_t tenHz = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
                target->SetTxFrequency(tenHz);
                target->SetShift(CMemoryChannel::kShiftSplit);
            }
        }
    }
    target->SetModified(true);
    // Encode and BuildTexts run after every setter, so both see the final fields.
    target->Encode();
    target->BuildTexts();
    m_bLiveModified = true;
    return true;
}

bool CMemoryManagerModel::FindUnreceivable(const CMemoryChannel& c, uint64_t& nHz)
{
    // A channel without data is never reported; the check itself runs on the raw record bytes.
    return c.HasFrequency() && CMemoryArchiveCheck::FindUnreceivable(c.GetRawBytes(), nHz);
}

namespace {
// As the front panel writes frequencies, with its unit.
QString frequencyText(uint64_t nHz)
{
    // MhzText takes a 32-bit value, so larger values are written as plain Hz.
    if (nHz > UINT32_MAX)
        return QStringLiteral("%1 Hz").arg(nHz);
    return CReceiverCoverage::MhzText(uint32_t(nHz)) + QStringLiteral(" MHz");
}
} // namespace

QString CMemoryManagerModel::UnreceivableTip(const CMemoryChannel& c)
{
    uint64_t hz = 0;
    // An empty result means the frequency can be received; the list refresh relies on that to
    // choose the normal icon.
    if (!FindUnreceivable(c, hz))
        return {};
    return QStringLiteral("The FT-817 cannot receive %1.").arg(frequencyText(hz));
}

QString CMemoryManagerModel::UnreceivableLiveNames(const QList<int>& channels) const
{
    QStringList names;
    for (int i : channels) {
        uint64_t hz = 0;
        // Channels out of range are skipped. The result is a comma-separated list of "name
        // (frequency)", empty when no channel fails the check.
        if (const CMemoryChannel* c = m_live.GetChannel(i); c && FindUnreceivable(*c, hz))
            names << QStringLiteral("%1 (%2)").arg(CRadioMemoryList::ChannelName(i), frequencyText(hz));
    }
    return names.join(QStringLiteral(", "));
}

QString CMemoryManagerModel::UnreceivableArchiveNames() const
{
    QStringList names;
    for (int i = 0; i < m_archive.GetCount(); ++i) {
        const CMemoryChannel* c = m_archive.GetChannel(i);
        uint64_t hz = 0;
        if (!c || !FindUnreceivable(*c, hz))
            continue;
        const QString label = c->GetTag().trimmed();
        // An entry whose trimmed tag is empty is named by its one-based position, so index 0 reads
        // as "entry 1".
        names << QStringLiteral("%1 (%2)").arg(label.isEmpty() ? QStringLiteral("entry %1").arg(i + 1) : label,
                                               frequencyText(hz));
    }
    return names.join(QStringLiteral(", "));
}
