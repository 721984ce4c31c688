/*
 * Keeps an owning vector of memory-channel records and turns it to and from tagged text lines.
 * Each record is a "#" line, then its value lines, then a terminator, written either as separate
 * decoded fields or as the record's raw bytes. Load and Save work on a text file at a given path
 * or at the data-folder path of a file kind. Kind 5 instead passes every read and raw save through
 * one shared definition-file guard, which may refuse a read, take in records saved elsewhere
 * before a write, and is told of each write. CRadioMemoryList adds radio-side work: default
 * records, copying, matching a frequency and mode to a channel, raw-byte updates, clarifier
 * clearing and channel names. MemoryGeometry turns channel and band numbers into EEPROM addresses
 * taken from the settings.
 */
#include "corvane/core/MemoryChannelList.h"

#include <QStringList>

#include "corvane/core/FieldDecoders.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/core/Settings.h"
#include "platform/DataFolder.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"

#include <algorithm>

// ---------------------------------------------------------------- list

CMemoryChannel* CMemoryChannelList::GetAt(int nIndex) const
{
    // Any index out of range, including a negative one, gives nullptr. The pointer stays owned by
    // the list and dies with RemoveAt, RemoveAll or any load.
    return nIndex >= 0 && nIndex < GetCount() ? m_entries[size_t(nIndex)].get() : nullptr;
}

CMemoryChannel* CMemoryChannelList::Add(std::unique_ptr<CMemoryChannel> pEntry)
{
    m_entries.push_back(std::move(pEntry));
    // Returns the stored pointer, so the caller can still fill the record after ownership has
    // moved into the list.
    return m_entries.back().get();
}

void CMemoryChannelList::RemoveAt(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_entries.erase(m_entries.begin() + nIndex);
}

void CMemoryChannelList::Swap(int i, int j)
{
    // Only the owning pointers move, so pointers got earlier from GetAt keep naming the same
    // records, now at each other's index.
    if (i >= 0 && j >= 0 && i < GetCount() && j < GetCount())
        std::swap(m_entries[size_t(i)], m_entries[size_t(j)]);
}

std::unique_ptr<CMemoryChannel> CMemoryChannelList::TakeAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    // The slot is moved out before the erase so the record survives; the erase then shifts every
    // later entry down by one.
    std::unique_ptr<CMemoryChannel> entry = std::move(m_entries[size_t(nIndex)]);
    m_entries.erase(m_entries.begin() + nIndex);
    return entry;
}

void CMemoryChannelList::InsertAt(int nIndex, std::unique_ptr<CMemoryChannel> pEntry)
{
    if (!pEntry)
        return;
    // The index is clamped, so -3 inserts at the front and any value past the end appends. A null
    // entry was already dropped above, so no slot ever holds null.
    nIndex = std::clamp(nIndex, 0, GetCount());
    m_entries.insert(m_entries.begin() + nIndex, std::move(pEntry));
}

// ---------------------------------------------------------------- file form

void CMemoryChannelList::AddByteLine(QStringList& lines, unsigned nCode, uint8_t nValue)
{
    lines << TaggedLines::ValueLine(nCode, QString::number(nValue));
}

void CMemoryChannelList::AddNumberLine(QStringList& lines, unsigned nCode, uint32_t nValue)
{
    lines << TaggedLines::ValueLine(nCode, QString::number(nValue));
}

void CMemoryChannelList::AddTextLine(QStringList& lines, unsigned nCode, const QString& strText)
{
    lines << TaggedLines::ValueLine(nCode, strText);
}

QStringList CMemoryChannelList::BuildLines(bool bRaw) const
{
    QStringList lines;
    lines.reserve(1000);
    for (const auto& entry : m_entries) {
        const CMemoryChannel& c = *entry;
        // Each record opens with a lone "#" and closes with the terminator. LoadRecords ends a
        // record only at that terminator.
        lines << QStringLiteral("#");
        if (bRaw) {
            // The raw form holds only the byte text and the used flag; no decoded field is
            // written.
            AddTextLine(lines, CODE_RAW, c.GetRawText());
            AddNumberLine(lines, CODE_USED, c.IsUsed() ? 1 : 0);
        } else {
            // Bools pass through uint32_t and are written as 0 or 1.
            AddNumberLine(lines, CODE_ATTENUATOR, c.IsAttenuatorOn());
            AddNumberLine(lines, CODE_IPO, c.IsIpoOn());
            AddNumberLine(lines, CODE_FM_NARROW, c.IsFmNarrow());
            AddNumberLine(lines, CODE_CW_NARROW, c.IsCwNarrow());
            AddNumberLine(lines, CODE_TAG_ON, c.IsTagOn());
            AddNumberLine(lines, CODE_HAS_FREQUENCY, c.HasFrequency());
            AddNumberLine(lines, CODE_USED, c.IsUsed() ? 1 : 0);
            AddByteLine(lines, CODE_AM_STEP, c.GetAmStep());
            AddByteLine(lines, CODE_FM_STEP, c.GetFmStep());
            AddByteLine(lines, CODE_SSB_STEP, c.GetSsbStep());
            AddByteLine(lines, CODE_CTCSS, c.GetCtcssIndex());
            AddByteLine(lines, CODE_DCS, c.GetDcsIndex());
            AddByteLine(lines, CODE_MODE, c.GetMode());
            AddByteLine(lines, CODE_SHIFT, c.GetShift());
            AddByteLine(lines, CODE_TONE_MODE, c.GetToneMode());
            AddNumberLine(lines, CODE_OFFSET, c.GetOffset());
            AddNumberLine(lines, CODE_RX_FREQUENCY, c.GetRxFrequency());
            AddTextLine(lines, CODE_LABEL, c.GetTag());
            AddTextLine(lines, CODE_FOLDER, c.GetFolder());
            AddTextLine(lines, CODE_TITLE, c.GetTitle());
            AddTextLine(lines, CODE_REPEATER, c.GetRepeaterSettings());
        }
        lines << TaggedLines::DefaultTerminator();
    }
    return lines;
}

void CMemoryChannelList::LoadLines(const QStringList& lines)
{
    LoadRecords(lines, false);
}

void CMemoryChannelList::LoadRecords(const QStringList& lines, bool bWholeOnly)
{
    // Emptied first, so a load replaces the list rather than appending, even when the lines hold
    // no record.
    RemoveAll();
    // Every record comes from CreateEntry, so a derived list gets its own record type. It is
    // marked as stored before any value is applied.
    auto fresh = [this] {
        std::unique_ptr<CMemoryChannel> record = CreateEntry();
        record->MarkAsStoredRecord();
        return record;
    };
    std::unique_ptr<CMemoryChannel> record = fresh();
    bool cutShort = false;
    CTaggedLineReader reader(lines);
    CTaggedLineReader::Line line;
    while (reader.Next(line)) {
        if (line.kind == CTaggedLineReader::KIND_END) {
            // With bWholeOnly, a record whose raw bytes were cut short is dropped at its
            // terminator; otherwise every terminated record is kept. BuildTexts runs only here,
            // after all of the record's values are set.
            if (!bWholeOnly || !cutShort) {
                record->BuildTexts();
                Add(std::move(record));
            }
            // A fresh record and a cleared flag for the next one. Values after the last terminator
            // fill a record that is discarded when the function returns.
            record = fresh();
            cutShort = false;
            continue;
        }
        // Lines of any other kind, such as the "#" opener, are skipped.
        if (line.kind != CTaggedLineReader::KIND_VALUE)
            continue;
        // Parsed once as a number. Flags treat any nonzero value as true, and byte fields keep
        // only the low 8 bits, so 300 becomes 44.
        const uint32_t number = line.Number();
        const bool flag = number != 0;
        const uint8_t code = uint8_t(number);
        CMemoryChannel& r = *record;
        switch (line.nCode) {
        case CODE_ATTENUATOR: r.SetAttenuator(flag); break;
        case CODE_IPO: r.SetIpo(flag); break;
        case CODE_FM_NARROW: r.SetFmNarrow(flag); break;
        case CODE_CW_NARROW: r.SetCwNarrow(flag); break;
        case CODE_TAG_ON: r.SetTagOn(flag); break;
        case CODE_HAS_FREQUENCY: r.SetHasFrequency(flag); break;
        case CODE_AM_STEP: r.SetAmStep(code); break;
        case CODE_FM_STEP: r.SetFmStep(code); break;
        case CODE_SSB_STEP: r.SetSsbStep(code); break;
        case CODE_CTCSS: r.SetCtcssIndex(code); break;
        case CODE_DCS: r.SetDcsIndex(code); break;
        case CODE_MODE: r.SetMode(code); break;
        case CODE_SHIFT: r.SetShift(code); break;
        case CODE_TONE_MODE: r.SetToneMode(code); break;
        case CODE_OFFSET: r.SetOffset(number); break;
        case CODE_RX_FREQUENCY: r.SetRxFrequency(number); break;
        case CODE_LABEL: r.SetTag(line.strValue); break;
        case CODE_FOLDER: r.SetFolder(line.strValue); break;
        case CODE_TITLE: r.SetTitle(line.strValue); break;
        case CODE_REPEATER: r.SetRepeaterSettings(line.strValue); break;
        case CODE_RAW:
            r.SetRawFromText(line.strValue);
            // Once one raw line of a record is short, the flag stays set until that record's
            // terminator; a later raw line cannot clear it.
            cutShort = cutShort || !RawCutShort(line.strValue).isEmpty();
            break;
        case CODE_USED: r.SetEmpty(number != 0); break;
        // Unknown codes are ignored, so lines with extra codes still load.
        default: break;
        }
    }
    // A record without its terminator is not taken.
}

QString CMemoryChannelList::RawCutShort(const QString& strRaw)
{
    // Three digits per record byte. A value of only digits that is shorter than this counts as
    // cut; a longer one, or any non-digit character, does not.
    constexpr qsizetype kDigits = 3 * qsizetype(CMemoryChannel::kRecordSize);
    if (strRaw.size() >= kDigits)
        return {};
    for (QChar c : strRaw)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return QStringLiteral("holds %1 of the %2 digits of its bytes").arg(strRaw.size()).arg(kDigits);
}

QList<int> CMemoryChannelList::AllCodes()
{
    QList<int> codes;
    // Relies on the codes being contiguous from 100 to 121, which takes in CODE_RAW and CODE_USED.
    for (int code = CODE_ATTENUATOR; code <= CODE_REPEATER; ++code)
        codes << code;
    return codes;
}

QString CMemoryChannelList::KindPath(int nKind)
{
    return platform::dataFilePath(CTextFile::FileName(nKind));
}

bool CMemoryChannelList::IsListFile(const QStringList& lines)
{
    static const QString kFileType = QStringLiteral("#@filetype=");
    // Scanned from the end. The last "#@filetype=" line decides the answer, and only kinds 4 and 5
    // count.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].startsWith(kFileType)) {
            const uint32_t kind = TaggedLines::ParseNumber(lines[i].mid(kFileType.size()));
            return kind == 4 || kind == 5;
        }
    }
    // A file made by hand may lack the closing lines; then it is judged by
    // what it holds.
    CTaggedLineReader reader(lines);
    CTaggedLineReader::Line line;
    int records = 0;
    // Without a type line, one line of kind other makes it no list file. At least one terminated
    // record is also needed, so empty lines are no list file either.
    while (reader.Next(line)) {
        if (line.kind == CTaggedLineReader::KIND_OTHER)
            return false;
        if (line.kind == CTaggedLineReader::KIND_END)
            ++records;
    }
    return records > 0;
}

// The kind argument is unused; only the path matters.
bool CMemoryChannelList::Load(int, const QString& strPath)
{
    RemoveAll();
    m_bListFile = false;
    CTextFile file(strPath, false);
    // A missing file is a success that leaves an empty list, with m_bListFile false.
    if (!file.Exists())
        return true;
    QStringList lines;
    file.ReadLines(lines);
    // On a read error the list stays empty and m_bListFile stays false.
    if (!file.IsOk())
        return false;
    m_bListFile = IsListFile(lines);
    LoadLines(lines);
    return true;
}

namespace {
// Only this kind goes through the guard; every other kind loads and saves directly.
constexpr int kArchiveKind = 5;

// The memory archive of the program folder holds what the operator put
// aside over years: one that cannot be read is told and never replaced by
// the empty list a save would write, and what another copy of the program
// saved there since it was read here is taken in, not written over.
CDefinitionFileGuard& archiveGuard()
{
    // A record whose bytes are cut short cannot be read whole either: saved
    // again, the bytes it lost would be written as zeros.
    static CDefinitionFileGuard guard(
        kArchiveKind, QStringLiteral("memory channel"), {CMemoryChannelList::CODE_RAW, CMemoryChannelList::CODE_USED},
        &CTextFile::ContentsText,
        {.otherCodes = CMemoryChannelList::AllCodes(), .cutValue = [](int nCode, const QString& strValue) {
             // Only a raw byte line can be cut short; lines of other codes never count as cut.
             return nCode == CMemoryChannelList::CODE_RAW ? CMemoryChannelList::RawCutShort(strValue) : QString();
         }});
    // A function-local static, built on first use, so one guard keeps its state across every
    // archive read and save in the process.
    return guard;
}
} // namespace

QString CMemoryChannelList::Damage(const QStringList& lines)
{
    return archiveGuard().Damage(lines);
}

void CMemoryChannelList::RefuseChosen(const QString& strPath)
{
    archiveGuard().RefuseChosen(strPath);
}

bool CMemoryChannelList::LoadKind(int nKind)
{
    // Other kinds bypass the guard entirely.
    if (nKind != kArchiveKind)
        return Load(nKind, KindPath(nKind));
    RemoveAll();
    m_bListFile = false;
    QStringList lines;
    // Read when the Memory Manager opens, and by nothing else.
    const CDefinitionFileGuard::Result result = archiveGuard().ReadDefault(
        KindPath(nKind), lines, nullptr, CDefinitionFileGuard::WhenReadBy(QStringLiteral("Memory Manager")));
    // The lines are used only on kRead; any other result leaves the list empty.
    if (result == CDefinitionFileGuard::Result::kRead) {
        m_bListFile = IsListFile(lines);
        // Of a damaged file (told by the guard) only what was read whole:
        // a record shown with bytes the file never held could go into the
        // radio.
        LoadRecords(lines, true);
    }
    // Only a refused read is a failure; any other result that is not kRead still returns true,
    // with an empty list.
    return result != CDefinitionFileGuard::Result::kRefused;
}

namespace {
bool writeList(const QStringList& records, int nKind, const QString& strPath)
{
    // The header goes onto a copy, so the record lines the caller built stay headerless.
    QStringList lines = records;
    CTextFile::AddHeader(lines, nKind);
    CTextFile file(strPath, false);
    file.WriteLines(lines, false);
    return file.IsOk();
}
} // namespace

bool CMemoryChannelList::Save(int nKind, const QString& strPath) const
{
    return writeList(BuildLines(false), nKind, strPath);
}

bool CMemoryChannelList::SaveKind(int nKind) const
{
    return Save(nKind, KindPath(nKind));
}

bool CMemoryChannelList::SaveRaw(int nKind, const QString& strPath) const
{
    return writeList(BuildLines(true), nKind, strPath);
}

bool CMemoryChannelList::SaveRawKind(int nKind)
{
    const QString path = KindPath(nKind);
    if (nKind != kArchiveKind)
        return SaveRaw(nKind, path);
    // Asked before anything is built: when the guard forbids saving, nothing is written and false
    // is returned.
    if (!archiveGuard().MaySave(path))
        return false;
    QStringList records = BuildLines(true);
    // When the guard has merged in records saved by another copy, the list is reloaded from the
    // merged lines so that memory matches what is written. LoadLines keeps cut records here.
    if (archiveGuard().TakeInOthers(path, records))
        LoadLines(records);
    if (!SaveRaw(nKind, path))
        return false;
    // The guard hears of the write and its new base only after a successful save. The base is
    // rebuilt from the list as it now stands, including any merged records.
    archiveGuard().NoteWritten();
    archiveGuard().NoteBase(BuildLines(true));
    return true;
}

// ---------------------------------------------------------------- radio list

CRadioMemoryList::CRadioMemoryList()
{
    // The list is sized at construction to the settings' channel count.
    const int count = GetSettings().GetMemoryChannelCount();
    for (int i = 0; i < count; ++i)
        Add(std::make_unique<CRadioMemoryChannel>());
}

CMemoryChannel* CRadioMemoryList::AddChannel()
{
    return Add(std::make_unique<CRadioMemoryChannel>());
}

void CRadioMemoryList::ResetRecord(CMemoryChannel& c)
{
    // Clear runs first, then every field is set explicitly. Encode runs only after all setters,
    // and BuildTexts after Encode.
    c.Clear();
    c.SetAttenuator(false);
    c.SetIpo(false);
    c.SetSkipFlag(false);
    c.SetFmNarrow(false);
    c.SetCwNarrow(false);
    c.SetTagOn(true);
    c.SetHasFrequency(true);
    c.SetAmStep(1);   // 5 kHz
    c.SetFmStep(3);   // 12.5 kHz
    c.SetSsbStep(1);  // 2.5 kHz
    c.SetCtcssIndex(0);
    c.SetDcsIndex(0);
    c.SetMode(0);
    c.SetTxMode(0);
    c.SetRange(0);
    c.SetShift(0);
    c.SetToneMode(0);
    c.SetOffset(0);
    // 7,000,000 Hz for both receive and transmit.
    c.SetRxFrequencyHz(7000000);
    c.SetTxFrequencyHz(7000000);
    c.SetTag(QStringLiteral("<new>"));
    c.Encode();
    c.BuildTexts();
}

void CRadioMemoryList::ResetChannel(int nIndex)
{
    if (CMemoryChannel* c = GetAt(nIndex))
        ResetRecord(*c);
}

int CRadioMemoryList::CopyList(const CMemoryChannelList& other)
{
    RemoveAll();
    for (int i = 0; i < other.GetCount(); ++i) {
        // Copies come from this list's CreateEntry, so they are radio records whatever type the
        // other list holds. GetAt cannot return null here because i is in range.
        std::unique_ptr<CMemoryChannel> copy = CreateEntry();
        copy->CopyFrom(*other.GetAt(i));
        Add(std::move(copy));
    }
    return GetCount();
}

uint32_t CRadioMemoryList::TransmitFrequency(const CMemoryChannel& c)
{
    const uint64_t rx = c.GetRxFrequency();
    // Only the low 24 bits of the offset are used, counted in tens of Hz: an offset of 60000 is
    // 600000 Hz. With RX at 145600000 and shift 1, that transmits at 145000000.
    const uint64_t offset = uint64_t(c.GetOffset() & 0xFFFFFF) * 10;
    switch (c.GetShift()) {
    case CMemoryChannel::kShiftSplit: return c.GetTxFrequency();
    // Shift 1 subtracts, giving 0 instead of wrapping below zero.
    case 1: return rx >= offset ? uint32_t(rx - offset) : 0;
    // Shift 2 adds, capped at the 32-bit maximum; working in 64 bits keeps the sum from wrapping
    // first.
    case 2: return uint32_t(std::min<uint64_t>(rx + offset, 0xFFFFFFFFu));
    default: return uint32_t(rx);
    }
}

int CRadioMemoryList::FindChannel(bool bReceiving, uint32_t nHz, uint8_t nCatMode, int nCurrent) const
{
    // Modes compare by name without the narrow marks: the radio reports its
    // narrow filter in the CAT mode byte, the record keeps it elsewhere.
    const QString modeName = CatModeName(nCatMode & 0x0F, QString()).GetText();
    int matches = 0;
    int found = -1;
    bool currentMatched = false;
    for (int i = 0; i < GetCount(); ++i) {
        const CMemoryChannel& c = *GetAt(i);
        // A record without a frequency never matches.
        if (!c.HasFrequency())
            continue;
        const uint32_t frequency = bReceiving ? c.GetRxFrequency() : TransmitFrequency(c);
        const uint8_t mode = bReceiving ? c.GetMode() : c.GetTxMode();
        // A stored record's mode is read as a CAT mode, any other kind's as an EEPROM mode from
        // its low 3 bits. Both become names, so the two encodings can be compared.
        const QString name = c.GetKind() == CMemoryChannel::KIND_STORED ? CatModeName(mode & 0x0F, QString()).GetText()
                                                                        : EepromModeText(mode & 0x07).GetText();
        if (frequency != nHz || name != modeName)
            continue;
        ++matches;
        found = i;
        currentMatched = currentMatched || i == nCurrent;
    }
    // With matches at 3 and 7: nCurrent 7 gives 7, and nCurrent 5 gives kNoMatch. With no match,
    // nCurrent comes back unchanged.
    if (matches == 1)
        return found;
    if (matches == 0 || currentMatched)
        return nCurrent;
    return kNoMatch;
}

void CRadioMemoryList::UpdateFromRecordBytes(int nChannel, const uint8_t bytes[6])
{
    CMemoryChannel* c = GetAt(nChannel);
    if (!c || !c->HasRawBytes())
        return;
    // Bytes 0 and 5 of the record are left untouched.
    static const uint32_t positions[6] = {1, 2, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i)
        c->SetRawByte(positions[i], bytes[i]);
}

void CRadioMemoryList::ClearClarifiers()
{
    CRadioApp* app = GetRadioApp();
    const CCatLink* link = app ? &app->GetCatLink() : nullptr;
    // link stays null when there is no application. Each used channel's clarifier is cleared
    // inside WriteWithin, with a text naming that channel.
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (CMemoryChannel* entry = m_entries[size_t(i)].get(); entry->IsUsed())
            CSettingWrites::WriteWithin(link, QStringLiteral("the clarifier of %1").arg(ChannelName(i)),
                                        [entry] { entry->ClearClarifier(); });
}

void CRadioMemoryList::TuneToMemoryChannel(int nChannel)
{
    if (const CMemoryChannel* channel = GetChannel(nChannel))
        channel->TuneRadio();
}

QString CRadioMemoryList::ChannelName(int nChannel)
{
    if (nChannel == kScanLowerLimit)
        return QStringLiteral("M-PL");
    if (nChannel == kScanUpperLimit)
        return QStringLiteral("M-PU");
    // Twenty channels per letter, and the number is the index plus one: index 0 is A-001, 19 is
    // A-020 and 20 is B-021.
    return QString::asprintf("%c-%03d", char('A' + nChannel / 20), nChannel + 1);
}

// ---------------------------------------------------------------- geometry

namespace MemoryGeometry {

uint32_t ChannelAddress(int nChannel)
{
    const CSettings& s = GetSettings();
    // The settings' base plus the channel times the record size, with no range check.
    return s.GetMemoryBase() + uint32_t(nChannel) * s.GetMemoryRecordSize();
}

uint32_t UsedByteAddress(int nChannel)
{
    // Eight channels share a bitmap byte: channel 13 is bit 5 of the byte after the base.
    return GetSettings().GetMemoryUsedBitmapAddress() + uint32_t(nChannel) / 8;
}

int UsedBit(int nChannel)
{
    return nChannel % 8;
}

uint32_t VfoRecordAddress(bool bVfoA, int nBand)
{
    const CSettings& s = GetSettings();
    // VFO B's records follow VFO A's, so band n of VFO B is at base + (n + bands per VFO) * record
    // size.
    return s.GetVfoBase() + (uint32_t(nBand) + (bVfoA ? 0 : s.GetBandsPerVfo())) * s.GetBandRecordSize();
}

} // namespace MemoryGeometry

QString CRadioMemoryList::ChannelRanges(const QList<int>& channels)
{
    QStringList parts;
    for (qsizetype i = 0; i < channels.size();) {
        qsizetype last = i;
        // A run grows while each next value is one more than the one before. Input order is kept,
        // so an unsorted list only gives shorter runs.
        while (last + 1 < channels.size() && channels[last + 1] == channels[last] + 1)
            ++last;
        QString part = ChannelName(channels[i]);
        if (last > i)
            part += (last == i + 1 ? QStringLiteral(", ") : QStringLiteral(" - ")) + ChannelName(channels[last]);
        parts << part;
        i = last + 1;
    }
    return parts.join(QStringLiteral(", "));
}
