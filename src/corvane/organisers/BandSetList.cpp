/*
 * Reads and writes the band sets as tagged lines. Each set is written as a flag line, a title line
 * and a '#' line, then each band's four value lines closed by the band marker, and the set closed
 * by the set marker. BuildLines and ParseLines turn the list into those lines and back. The file
 * methods wrap them with a text file and a comment header. For the definitions file and the
 * defaults, they also use one shared guard that checks files are whole and takes in sets saved
 * meanwhile by another copy of the program. Every set added here is a new copy owned by the list.
 */
#include "corvane/organisers/BandSetList.h"

#include "corvane/frontpanel/BandPlan.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/MainWindow.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {
// Record codes of the file.
enum : unsigned {
    // ParseLines reads a line's code from its first three characters and its value from the fifth
    // character on; a code outside these six is ignored.
    kSetEnabled = 100,
    kSetTitle = 101,
    kBandEnabled = 200,
    kBandTitle = 201,
    kBandFrom = 202,
    kBandTo = 203,
};
// A band reaches its set only when its closing line is read, and a set reaches the list only at
// its own closing line. Values after the last closing line are dropped.
const QString kEndOfBand = QStringLiteral("@B@");
const QString kEndOfSet = QStringLiteral("@D@");

// Empty until SetShippedFolder sets it; DefaultsPath then falls back to the application's folder.
QString& shippedFolder()
{
    static QString folder;
    return folder;
}

// One definitions file, whichever list reads or writes it (the manager
// edits a copy of the program's list).
CDefinitionFileGuard& fileGuard()
{
    // Built on first use and shared by every list, so the write and base lines that
    // SaveDefinitions notes are seen by later checks from any list.
    static CDefinitionFileGuard guard(
        CBandSetList::kDefinitionsKind, QStringLiteral("band set"),
        {kSetEnabled, kSetTitle, kBandEnabled, kBandTitle, kBandFrom, kBandTo}, &CTextFile::ContentsText,
        // The factory defaults copied over the operator's own file are band sets too.
        {.recordEnd = kEndOfSet,
         .fileNoun = QStringLiteral("band"),
         .sameRecords = {CBandSetList::kDefaultsKind},
         .rewritten = &CDefinitionFileGuard::RewrittenBy<CBandSetList>,
         .titleCode = kSetTitle,
         .innerEnd = kEndOfBand,
         .innerCodes = {kBandEnabled, kBandTitle, kBandFrom, kBandTo},
         .innerTitleCode = kBandTitle,
         .innerNoun = QStringLiteral("band")});
    return guard;
}
} // namespace

// Appends, so bands keep the order they are added in. The edges are stored as given, even when
// from is above to.
void CBandSet::AddBand(int nEnabled, uint32_t nFrom, uint32_t nTo, const QString& strTitle)
{
    m_bands.push_back(std::make_unique<CBandEntry>(nEnabled, nFrom, nTo, strTitle));
}

// The self check is needed because RemoveAll would otherwise empty the source before it is read.
// Each band is copied into a new entry.
void CBandSet::CopyFrom(const CBandSet& other)
{
    if (&other == this)
        return;
    RemoveAll();
    m_nEnabled = other.m_nEnabled;
    m_strTitle = other.m_strTitle;
    for (const auto& band : other.m_bands)
        m_bands.push_back(std::make_unique<CBandEntry>(*band));
}

// Clears the plan first, then adds only enabled bands in set order. A set with none enabled gives
// an empty plan that still carries the title.
void CBandSet::BuildPlan(CBandPlan& plan) const
{
    plan.RemoveAll();
    plan.SetTitle(m_strTitle);
    for (const auto& band : m_bands)
        if (band->GetEnabled())
            plan.AddBand(band->GetTitle(), band->GetFrom(), band->GetTo(), 1, 1);
}

void CBandSetList::AddCopy(const CBandSet& set)
{
    m_sets.push_back(std::make_unique<CBandSet>(set));
}

// Example with three sets: n = 1 puts the copy second, while n = 3 or n = -1 appends it as the
// fourth.
void CBandSetList::InsertCopyAt(int n, const CBandSet& set)
{
    auto copy = std::make_unique<CBandSet>(set);
    if (n < 0 || n >= GetCount())
        m_sets.push_back(std::move(copy));
    else
        m_sets.insert(m_sets.begin() + n, std::move(copy));
}

// The set previously at n is destroyed when its owning pointer is replaced.
void CBandSetList::ReplaceAt(int n, const CBandSet& set)
{
    if (n >= 0 && n < GetCount())
        m_sets[size_t(n)] = std::make_unique<CBandSet>(set);
}

void CBandSetList::RemoveAt(int n)
{
    if (n >= 0 && n < GetCount())
        m_sets.erase(m_sets.begin() + n);
}

// The self check keeps RemoveAll from emptying the source before it is copied.
void CBandSetList::CopyFrom(const CBandSetList& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (const auto& set : other.m_sets)
        AddCopy(*set);
}

void CBandSetList::SortByTitle()
{
    const int n = GetCount();
    if (n < 2)
        return;
    // Bubble sort: neighbours swap only when strictly out of order, so
    // equal titles keep their order.
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i < n - 1 - pass; ++i) {
            if (QString::compare(m_sets[size_t(i)]->GetTitle(), m_sets[size_t(i + 1)]->GetTitle(),
                                 Qt::CaseSensitive) > 0) {
                std::swap(m_sets[size_t(i)], m_sets[size_t(i + 1)]);
                swapped = true;
            }
        }
        // A pass without a swap means the rest is in order, so an already sorted list costs one
        // pass.
        if (!swapped)
            break;
    }
}

// Example: one set with one band gives eleven lines: flag, title, '#', four band values, band
// marker, '#', set marker, '#'. Flags are written as 1 or 0 whatever nonzero value they hold.
QStringList CBandSetList::BuildLines() const
{
    QStringList lines;
    auto number = [](unsigned code, uint32_t value) { return TaggedLines::ValueLine(code, QString::number(value)); };
    for (const auto& set : m_sets) {
        lines << number(kSetEnabled, set->GetEnabled() ? 1 : 0);
        lines << TaggedLines::ValueLine(kSetTitle, set->GetTitle());
        lines << QStringLiteral("#");
        for (int b = 0; b < set->GetBandCount(); ++b) {
            const CBandEntry* band = set->GetBand(b);
            lines << number(kBandEnabled, band->GetEnabled() ? 1 : 0);
            lines << TaggedLines::ValueLine(kBandTitle, band->GetTitle());
            lines << number(kBandFrom, band->GetFrom());
            lines << number(kBandTo, band->GetTo());
            lines << kEndOfBand << QStringLiteral("#");
        }
        lines << kEndOfSet << QStringLiteral("#");
    }
    return lines;
}

// Works on one scratch band and one scratch set. Value lines fill them, the band marker adds the
// band to the set and resets the band, and the set marker copies the set into the list.
void CBandSetList::ParseLines(const QStringList& lines)
{
    RemoveAll();
    CBandEntry band;
    CBandSet set;
    for (const QString& line : lines) {
        // '#' lines only separate records and are skipped.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line == kEndOfBand) {
            set.AddBand(band.GetEnabled(), band.GetFrom(), band.GetTo(), band.GetTitle());
            band.Reset();
            continue;
        }
        if (line == kEndOfSet) {
            AddCopy(set);
            // The title and flag carry over to a following set that does
            // not name its own.
            set.RemoveAll();
            continue;
        }
        const unsigned code = TaggedLines::ParseNumber(line.left(3));
        const QString value = line.mid(4);
        switch (code) {
        // Any nonzero flag is stored as 1.
        case kSetEnabled: set.SetEnabled(TaggedLines::ParseNumber(value) != 0 ? 1 : 0); break;
        case kSetTitle: set.SetTitle(value); break;
        case kBandEnabled: band.SetEnabled(TaggedLines::ParseNumber(value) != 0 ? 1 : 0); break;
        case kBandTitle: band.SetTitle(value); break;
        case kBandFrom: band.SetFrom(TaggedLines::ParseNumber(value)); break;
        case kBandTo: band.SetTo(TaggedLines::ParseNumber(value)); break;
        default: break;
        }
    }
    // The list always ends sorted by title, whatever order the file had.
    SortByTitle();
}

// Emptied first, so a missing file and a failed read both leave the list empty.
void CBandSetList::Load(const QString& strPath)
{
    RemoveAll();
    CTextFile file(strPath, true);
    if (!file.Exists())
        return;
    QStringList lines;
    file.ReadLines(lines);
    if (!file.IsOk())
        return;
    ParseLines(lines);
}

bool CBandSetList::CheckWhole(QWidget* pOwner, const QString& strPath)
{
    return fileGuard().CheckWhole(strPath, pOwner);
}

bool CBandSetList::Save(int nKind, const QString& strPath) const
{
    QStringList lines = BuildLines();
    // The header for nKind goes in front of the built lines before they are written.
    CTextFile::AddHeader(lines, nKind);
    CTextFile file(strPath, false);
    file.WriteLines(lines, false);
    return file.IsOk();
}

void CBandSetList::LoadFile(int nKind)
{
    Load(CTextFile(nKind).GetPath());
}

bool CBandSetList::SaveFile(int nKind) const
{
    return Save(nKind, CTextFile(nKind).GetPath());
}

// Parses only when the guard reports the file as read; any other result leaves the list empty.
// Whatever went unread is told afterwards in every case.
void CBandSetList::LoadDefinitions()
{
    RemoveAll();
    QStringList lines;
    CDefinitionFileGuard::Unread unread;
    if (fileGuard().ReadDefault(CTextFile(kDefinitionsKind).GetPath(), lines, &unread) ==
        CDefinitionFileGuard::Result::kRead)
        ParseLines(lines);
    CDefinitionFileGuard::TellUnread(unread);
}

bool CBandSetList::SaveDefinitions()
{
    const QString path = CTextFile(kDefinitionsKind).GetPath();
    // When the guard refuses, nothing is built or written and the call returns false.
    if (!fileGuard().MaySave(path))
        return false;
    // Another copy of the program on the same folder may have saved since:
    // its sets are taken in, not written over.
    QStringList lines = BuildLines();
    // When the guard merges in sets found on disk, it changes the lines. These are parsed back so
    // this list, and the file saved from it, hold both.
    if (fileGuard().TakeInOthers(path, lines))
        ParseLines(lines);
    if (!SaveFile(kDefinitionsKind))
        return false;
    // Only after a successful write is the guard told. The lines now on disk become its base for
    // the next comparison.
    fileGuard().NoteWritten();
    fileGuard().NoteBase(BuildLines());
    return true;
}

void CBandSetList::SetShippedFolder(const QString& strFolder)
{
    shippedFolder() = strFolder;
}

// Order: the data folder's copy if it exists. Otherwise the shipped folder, or the application
// folder when none was set and an application object exists. Otherwise the data folder's path even
// though the file is missing, so LoadDefaults reports that path.
QString CBandSetList::DefaultsPath()
{
    const QString own = CTextFile(kDefaultsKind).GetPath();
    if (QFileInfo::exists(own))
        return own;
    const QString folder =
        shippedFolder().isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                   : shippedFolder();
    if (!folder.isEmpty()) {
        const QString shipped = QDir(folder).filePath(CTextFile::FileName(kDefaultsKind));
        if (QFileInfo::exists(shipped))
            return shipped;
    }
    return own;
}

bool CBandSetList::LoadDefaults(QWidget* pOwner)
{
    const QString path = DefaultsPath();
    CTextFile file(path, true);
    QStringList lines;
    if (file.Exists())
        file.ReadLines(lines);
    // Nothing has been parsed yet, so on this failure the list keeps its sets.
    if (!file.IsOk()) {
        platform::messageBox(pOwner ? pOwner : GetMainWindow(), QStringLiteral("Unable to open ") + path,
                             QStringLiteral("Defaults"), platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // Defaults cut short would replace the operator's sets with part of them.
    if (const QString damage = fileGuard().Damage(lines); !damage.isEmpty()) {
        fileGuard().TellDamaged(path, damage, pOwner);
        return false;
    }
    // ParseLines replaces every set only once both checks have passed.
    ParseLines(lines);
    return true;
}
