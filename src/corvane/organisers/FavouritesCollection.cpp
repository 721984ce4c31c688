/*
 * Keeps the favourites list: a CMemoryChannelList whose appended entries are CFavouriteEntry
 * objects, stored in one file of kind kFileKind, plus a hash from receive frequency to the titles
 * on it. Load and Save both go through one shared CDefinitionFileGuard, which decides whether the
 * file was read and may be written, and merges in records another copy wrote since the last read
 * or save. Entries are found by their (folder, title) pair with a linear search, so the first
 * match wins. The frequency map changes only in Load, in a Save that took in other records, and in
 * explicit RebuildFrequencyMap calls; edits between those leave it as it was.
 */
#include "corvane/organisers/FavouritesCollection.h"

#include "shared/DefinitionFileGuard.h"
#include "shared/TextFile.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace {
// One built-in favourite: a folder path with backslash-separated levels, a title, the receive
// frequency in Hz, a CAT mode and the repeater settings text. An empty text reads as no repeater
// settings, because RepeaterSetting returns 0 for it.
struct DefaultFavourite {
    const char* folder;
    const char* title;
    uint32_t nHz;
    uint8_t nMode;
    const char* settings;
};

// CAT modes: 0 LSB, 1 USB, 2 CW, 4 AM, 8 FM, 10 DIG.
constexpr const char* kSimplex = "1,0,0,0,0,0";
// Sized by kDefaultCount, so a row added without raising the count fails to compile. The kSimplex
// rows carry valid settings with offset direction 0 (simplex) and tone mode 0 (off), so applying
// one writes those values rather than leaving the radio's own.
const DefaultFavourite kDefaults[CFavouritesCollection::kDefaultCount] = {
    {"160m", "1.83 MHz", 1830000, 2, ""},
    {"160m", "1.93 MHz", 1930000, 0, ""},
    {"80m", "3.51 MHz", 3510000, 2, ""},
    {"80m", "3.78 MHz", 3780000, 0, ""},
    {"40m", "7.01 MHz", 7010000, 2, ""},
    {"40m", "7.09 MHz", 7090000, 0, ""},
    {"20m", "14.050 MHz", 14050000, 2, ""},
    {"20m", "14.200 MHz", 14200000, 1, ""},
    {"15m", "21.050 MHz", 21050000, 2, ""},
    {"15m", "21.300 MHz", 21300000, 1, ""},
    {"10m", "28.050 MHz", 28050000, 2, ""},
    {"10m", "28.300 MHz", 28300000, 1, ""},
    {"6m", "CW Calling", 50090000, 2, ""},
    {"6m", "SSB Calling", 50150000, 1, ""},
    {"2m", "CW Calling", 144050000, 2, ""},
    {"2m", "SSB Calling", 144300000, 1, ""},
    {"2m\\Simplex", "V34", 145425000, 8, kSimplex},
    {"2m\\Simplex", "V35", 145437500, 8, kSimplex},
    {"2m\\Simplex", "V36", 145450000, 8, kSimplex},
    {"2m\\Simplex", "V37", 145462500, 8, kSimplex},
    {"2m\\Simplex", "V38", 145475000, 8, kSimplex},
    {"2m\\Simplex", "V39", 145487500, 8, kSimplex},
    {"2m\\Simplex", "V40", 145500000, 8, kSimplex},
    {"2m\\Simplex", "V41", 145512500, 8, kSimplex},
    {"2m\\Simplex", "V42", 145525000, 8, kSimplex},
    {"2m\\Simplex", "V43", 145537500, 8, kSimplex},
    {"2m\\Simplex", "V44", 145550000, 8, kSimplex},
    {"2m\\Repeaters", "RV48", 145600000, 8, kSimplex},
    {"2m\\Repeaters", "RV49", 145612500, 8, kSimplex},
    {"2m\\Repeaters", "RV50", 145625000, 8, kSimplex},
    {"2m\\Repeaters", "RV51", 145637500, 8, kSimplex},
    {"2m\\Repeaters", "RV52", 145650000, 8, kSimplex},
    {"2m\\Repeaters", "RV53", 145662500, 8, kSimplex},
    {"2m\\Repeaters", "RV54", 145675000, 8, kSimplex},
    {"2m\\Repeaters", "RV55", 145687500, 8, kSimplex},
    {"2m\\Repeaters", "RV56", 145700000, 8, kSimplex},
    {"2m\\Repeaters", "RV57", 145712500, 8, kSimplex},
    {"2m\\Repeaters", "RV58", 145725000, 8, kSimplex},
    {"2m\\Repeaters", "RV59", 145737500, 8, kSimplex},
    {"2m\\Repeaters", "RV60", 145750000, 8, kSimplex},
    {"2m\\Repeaters", "RV61", 145762500, 8, kSimplex},
    {"2m\\Repeaters", "RV62", 145775000, 8, kSimplex},
    {"2m\\Switzerland", "Repeater North", 145662500, 8, "1,600000,22,0,1,1"},
    {"2m\\Switzerland", "Repeater South", 145600000, 8, "1,600000,0,0,1,0"},
    {"70cm", "CW Calling", 432050000, 2, ""},
    {"70cm", "SSB Calling", 432200000, 1, ""},
    {"70cm\\Switzerland", "Repeater East", 439375000, 8, "1,7600000,0,0,1,0"},
    {"70cm\\Switzerland", "Repeater West", 438250000, 8, "1,7600000,0,0,1,0"},
    {"70cm\\Switzerland", "Repeater North", 438675000, 8, "1,7600000,0,0,1,0"},
    {"70cm\\Switzerland", "Repeater South", 438650000, 8, "1,7600000,0,0,1,0"},
    {"Air", "121.150 MHz", 121150000, 4, ""},
    {"QRP\\CW", "1.843 MHz", 1843000, 2, ""},
    {"QRP\\CW", "3.560 MHz", 3560000, 2, ""},
    {"QRP\\CW", "7.030 MHz", 7030000, 2, ""},
    {"QRP\\CW", "10.106 MHz", 10106000, 2, ""},
    {"QRP\\CW", "14.060 MHz", 14060000, 2, ""},
    {"QRP\\CW", "21.060 MHz", 21060000, 2, ""},
    {"QRP\\CW", "28.060 MHz", 28060000, 2, ""},
    {"QRP\\SSB", "3.690 MHz", 3690000, 0, ""},
    {"QRP\\SSB", "14.285 MHz", 14285000, 1, ""},
    {"QRP\\SSB", "21.285 MHz", 21285000, 1, ""},
    {"QRP\\SSB", "28.360 MHz", 28360000, 1, ""},
    {"PSK31", "1.838.150 MHz", 1838150, 10, ""},
    {"PSK31", "3.580.150 MHz", 3580150, 10, ""},
    {"PSK31", "7.035.150 MHz", 7035150, 10, ""},
    {"PSK31", "7.080.150 MHz", 7080150, 10, ""},
    {"PSK31", "10.142.150 MHz", 10142150, 10, ""},
    {"PSK31", "14.070.150 MHz", 14070150, 10, ""},
    {"PSK31", "18.100.150 MHz", 18100150, 10, ""},
    {"PSK31", "21.070.150 MHz", 21070150, 10, ""},
    {"PSK31", "21.080.150 MHz", 21080150, 10, ""},
    {"PSK31", "24.920.150 MHz", 24920150, 10, ""},
    {"PSK31", "28.120.150 MHz", 28120150, 10, ""},
};
// One favourites file, whichever collection reads or writes it: one the
// program could not read is left as it is until the operator deals with it.
CDefinitionFileGuard& fileGuard()
{
    // Built once, on first use, inside a lambda so that SetKeepElsewhere runs before anyone gets
    // the object. Every collection and every static helper below uses this single instance, so
    // what it knows about the file is shared by all of them.
    static CDefinitionFileGuard guard = [] {
        CDefinitionFileGuard made(
            CFavouritesCollection::kFileKind, QStringLiteral("favourite"),
            {CMemoryChannelList::CODE_MODE, CMemoryChannelList::CODE_RX_FREQUENCY, CMemoryChannelList::CODE_FOLDER,
             CMemoryChannelList::CODE_TITLE},
            &CTextFile::ContentsText,
            {.otherCodes = CMemoryChannelList::AllCodes(), .titleCode = CMemoryChannelList::CODE_TITLE});
        made.SetKeepElsewhere(
            QStringLiteral("To keep them, save them to another file with Favourites > Manager > Save."));
        return made;
    }();
    return guard;
}
} // namespace

// Room for ten frequencies up front; the hash still grows past that.
CFavouritesCollection::CFavouritesCollection()
{
    m_frequencyMap.reserve(10);
}

CFavouritesCollection::~CFavouritesCollection() = default;

std::unique_ptr<CMemoryChannel> CFavouritesCollection::CreateEntry() const
{
    return std::make_unique<CFavouriteEntry>();
}

// A null record adds nothing. A record of the base type is copied into a new CFavouriteEntry, and
// the original is destroyed when pEntry is reassigned. Because of this, the static_cast on the
// base class's result holds for every record appended through this method.
CFavouriteEntry* CFavouritesCollection::Add(std::unique_ptr<CMemoryChannel> pEntry)
{
    if (!pEntry)
        return nullptr;
    if (!dynamic_cast<CFavouriteEntry*>(pEntry.get()))
        pEntry = std::make_unique<CFavouriteEntry>(*pEntry);
    return static_cast<CFavouriteEntry*>(CMemoryChannelList::Add(std::move(pEntry)));
}

// Gives null when GetAt gives null or when the record is not a CFavouriteEntry.
CFavouriteEntry* CFavouritesCollection::GetEntry(int nIndex) const
{
    return dynamic_cast<CFavouriteEntry*>(GetAt(nIndex));
}

// Empties the list, then appends the table rows in table order. The frequency map is not rebuilt
// here.
void CFavouritesCollection::FillDefaults()
{
    RemoveAll();
    for (const DefaultFavourite& row : kDefaults) {
        auto entry = std::make_unique<CFavouriteEntry>();
        entry->SetFolder(QString::fromLatin1(row.folder));
        entry->SetTitle(QString::fromLatin1(row.title));
        entry->SetRepeaterSettings(QString::fromLatin1(row.settings));
        entry->SetMode(row.nMode);
        entry->SetRxFrequency(row.nHz);
        entry->BuildTexts();
        Add(std::move(entry));
    }
}

// The defaults become the guard's base only when no file exists at the kind's path. Whatever Save
// then returns, the defaults stay in the list in memory.
void CFavouritesCollection::LoadDefaults()
{
    FillDefaults();
    // Should the folder be out of reach now and the operator's file turn up
    // there later, what was removed from or added to these defaults is what
    // a save takes in against it.
    if (!QFileInfo::exists(KindPath(kFileKind)))
        fileGuard().NoteBase(BuildLines(false));
    Save();
}

bool CFavouritesCollection::Load()
{
    return Load(CDefinitionFileGuard::WhenStarted());
}

// The list is emptied and m_bListFile is reset first, so any outcome other than a successful read
// leaves an empty list.
bool CFavouritesCollection::Load(const QString& strWhen)
{
    RemoveAll();
    m_bListFile = false;
    QStringList lines;
    const CDefinitionFileGuard::Result result = fileGuard().ReadDefault(KindPath(kFileKind), lines, nullptr, strWhen);
    if (result == CDefinitionFileGuard::Result::kRead) {
        m_bListFile = IsListFile(lines);
        LoadLines(lines);
    }
    // Rebuilt in every case, so the map is cleared when nothing was read. Only kRefused makes the
    // result false; every other result of the guard returns true.
    RebuildFrequencyMap();
    return result != CDefinitionFileGuard::Result::kRefused;
}

bool CFavouritesCollection::IsFileUnread()
{
    return fileGuard().IsUnread();
}

bool CFavouritesCollection::IsSaveRefused()
{
    return fileGuard().IsRefusing(KindPath(kFileKind));
}

// Reads through the base loader without the guard, so m_bListFile and the frequency map keep their
// old values until RebuildFrequencyMap is called.
bool CFavouritesCollection::LoadFrom(const QString& strPath)
{
    return CMemoryChannelList::Load(kFileKind, strPath);
}

bool CFavouritesCollection::CheckWhole(QWidget* pOwner, const QString& strPath)
{
    return fileGuard().CheckWhole(strPath, pOwner);
}

bool CFavouritesCollection::CheckCutShort(QWidget* pOwner, const QString& strPath)
{
    return fileGuard().CheckCutShort(strPath, pOwner);
}

// The steps run in this order. The guard may veto the write. The list's lines are offered to
// TakeInOthers, which may change them; when it reports a change, the list is reloaded from those
// lines, the map is rebuilt and m_bTookInOthers is set. Then the file is written. Only after a
// successful write is the write noted and the written lines taken as the base for the next merge.
// A failed write leaves the old base, so the next Save merges against it again.
bool CFavouritesCollection::Save()
{
    const QString path = KindPath(kFileKind);
    if (!fileGuard().MaySave(path))
        return false;
    // Another copy of the program on the same folder may have written the
    // file since: its favourites are taken in, not written over.
    QStringList records = BuildLines(false);
    if (fileGuard().TakeInOthers(path, records)) {
        LoadLines(records);
        RebuildFrequencyMap();
        m_bTookInOthers = true;
    }
    if (!SaveKind(kFileKind))
        return false;
    fileGuard().NoteWritten();
    fileGuard().NoteBase(BuildLines(false));
    return true;
}

// std::exchange returns the flag and clears it, so only the first call after a merging Save sees
// true.
bool CFavouritesCollection::TookInOthers()
{
    return std::exchange(m_bTookInOthers, false);
}

// Writes straight through the base class: no guard check, no merge and no new base.
bool CFavouritesCollection::SaveAs(const QString& strPath) const
{
    return CMemoryChannelList::Save(kFileKind, strPath);
}

CFavouriteEntry* CFavouritesCollection::Find(const QString& strFolder, const QString& strTitle) const
{
    const int index = IndexOf(strFolder, strTitle);
    return index < 0 ? nullptr : GetEntry(index);
}

// Both texts must match exactly, case included. When a pair occurs twice, the later entries cannot
// be reached through Find or Remove.
int CFavouritesCollection::IndexOf(const QString& strFolder, const QString& strTitle) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CMemoryChannel* entry = GetAt(i);
        if (entry->GetFolder() == strFolder && entry->GetTitle() == strTitle)
            return i;
    }
    return -1;
}

// Without bReplace, or when the pair is missing, a new entry is appended, even if that pair
// already exists. The entry, whether new or found, is then cleared and refilled. The mode is
// masked to its low nibble, so 0x18 is stored as 8. The frequency map is not rebuilt.
CFavouriteEntry* CFavouritesCollection::AddOrUpdate(const QString& strFolder, const QString& strTitle, bool bReplace,
                                                    uint32_t nHz, uint8_t nMode, const QString& strSettings)
{
    CFavouriteEntry* entry = bReplace ? Find(strFolder, strTitle) : nullptr;
    if (!entry) {
        auto fresh = std::make_unique<CFavouriteEntry>();
        fresh->SetFolder(strFolder);
        fresh->SetTitle(strTitle);
        entry = Add(std::move(fresh));
    }
    // A favourite's values come from the caller (a dialog or another file),
    // never from the radio, so they are stored whether the CAT port is open
    // or not.
    entry->Clear();
    entry->MarkAsStoredRecord();
    entry->SetMode(uint8_t(nMode & 0x0F));
    entry->SetRepeaterSettings(strSettings);
    entry->SetRxFrequency(nHz);
    return entry;
}

// Copies only the frequency, mode and settings. Unlike AddOrUpdate, the mode keeps its high bits
// here.
CFavouriteEntry* CFavouritesCollection::AddFromRecord(const CMemoryChannel& source, const QString& strFolder,
                                                      const QString& strTitle)
{
    auto entry = std::make_unique<CFavouriteEntry>();
    entry->SetFolder(strFolder);
    entry->SetTitle(strTitle);
    entry->SetRepeaterSettings(source.GetRepeaterSettings());
    entry->SetMode(source.GetMode());
    entry->SetRxFrequency(source.GetRxFrequency());
    return Add(std::move(entry));
}

// Add appends, so the copy's index is the last one. Returns -1 when the index gives no record.
int CFavouritesCollection::Duplicate(int nIndex, const QString& strFolder, const QString& strTitle)
{
    const CMemoryChannel* source = GetAt(nIndex);
    if (!source)
        return -1;
    AddFromRecord(*source, strFolder, strTitle);
    return GetCount() - 1;
}

// Removes only the first match; an unknown pair changes nothing.
void CFavouritesCollection::Remove(const QString& strFolder, const QString& strTitle)
{
    const int index = IndexOf(strFolder, strTitle);
    if (index >= 0)
        RemoveAt(index);
}

// Titles that share a frequency are joined in list order. With the defaults, 145662500 Hz maps to
// "RV53 / Repeater North" and 145600000 Hz to "RV48 / Repeater South".
void CFavouritesCollection::RebuildFrequencyMap()
{
    m_frequencyMap.clear();
    for (int i = 0; i < GetCount(); ++i) {
        const CMemoryChannel* entry = GetAt(i);
        auto it = m_frequencyMap.find(entry->GetRxFrequency());
        if (it == m_frequencyMap.end())
            m_frequencyMap.insert(entry->GetRxFrequency(), entry->GetTitle());
        else
            it.value() += QStringLiteral(" / ") + entry->GetTitle();
    }
}

// The frequency must match to the Hz. When nothing is found, strTitles is left untouched.
bool CFavouritesCollection::LookupFrequency(uint32_t nHz, QString& strTitles) const
{
    const auto it = m_frequencyMap.constFind(nHz);
    if (it == m_frequencyMap.constEnd())
        return false;
    strTitles = it.value();
    return true;
}
