#include "corvane/organisers/ScanDefinitions.h"
#include "corvane/organisers/DefinitionRecords.h"

#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/MainWindow.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
enum : unsigned {
    kKind = 101,
    kTitle = 102,
    kFrom = 103,
    kTo = 104,
    kMemories = 105,
    kMode = 106,
};
const QString kEnd = QStringLiteral("-E-");

QChar lowerAscii(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

using DefinitionRecords::HoldsTextButNoRecord;
using DefinitionRecords::Tell;

QStringList records(const QStringList& lines)
{
    return DefinitionRecords::RecordsEndingWith(lines, kEnd);
}
} // namespace

int CompareTitlesNoCase(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = lowerAscii(a[i]).unicode();
        const ushort y = lowerAscii(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QStringList CScanDefinition::GetMemoryIdentifiers() const
{
    QStringList ids;
    for (qsizetype at = 0; at + CScanDefinitions::kIdentifierLength <= m_strMemories.size();
         at += CScanDefinitions::kIdentifierLength)
        ids << m_strMemories.mid(at, CScanDefinitions::kIdentifierLength);
    return ids;
}

QString CScanDefinitions::GetPath()
{
    return platform::dataFilePath(FileName());
}

QString CScanDefinitions::MemoryIdentifier(const QString& strLabel, int nChannelIndex)
{
    const QString id = strLabel.isEmpty() ? QString::asprintf("CHAN#%02X#", unsigned(nChannelIndex)) : strLabel;
    return id.leftJustified(kIdentifierLength, QLatin1Char(' '));
}

namespace {
// One scans file, whichever store reads or writes it.
struct ScansFile {
    bool unread = false;
    // Its scans as last read or written here.
    QStringList base;
};

ScansFile& scansFile()
{
    static ScansFile file;
    return file;
}

} // namespace

void CScanDefinitions::Load()
{
    RemoveAll();
    ScansFile& state = scansFile();
    state = ScansFile();
    const QString path = GetPath();
    CTextFile file(path, true);
    if (file.Exists()) {
        QStringList lines;
        file.ReadLines(lines);
        QString why;
        if (!file.IsOk()) {
            why = QStringLiteral("\"%1\" could not be read: %2.").arg(QDir::toNativeSeparators(path), file.GetLastError());
        } else {
            ParseLines(lines);
            if (HoldsTextButNoRecord(lines, GetCount()))
                why = QStringLiteral("\"%1\" is not a scan definitions file: it holds no scans.")
                          .arg(QDir::toNativeSeparators(path));
        }
        if (!why.isEmpty()) {
            state.unread = true;
            Tell(why + QLatin1Char('\n') + QStringLiteral("Nothing was loaded."), true);
        }
    }
    SortByTitle();
    if (!state.unread)
        state.base = records(BuildLines());
}

bool CScanDefinitions::Save()
{
    ScansFile& state = scansFile();
    const QString path = GetPath();
    if (state.unread && QFileInfo::exists(path)) {
        const QString refusal =
            QStringLiteral("The scans were not saved: \"%1\" could not be read when the program started, "
                           "and saving would replace the scans it holds.")
                .arg(QDir::toNativeSeparators(path));
        CDefinitionFileGuard::KeepRefused(path, refusal);
        Tell(refusal, true);
        return false;
    }
    // Another copy of the program on the same folder may have saved since.
    CTextFile file(path, true);
    if (!state.unread && file.Exists()) {
        QStringList lines;
        file.ReadLines(lines);
        CScanDefinitions current;
        current.ParseLines(lines);
        const QStringList theirs = records(current.BuildLines());
        if (file.IsOk() && !HoldsTextButNoRecord(lines, current.GetCount()) && theirs != state.base) {
            const QStringList ours = records(BuildLines());
            const QStringList merged = CDefinitionFileGuard::Merged(state.base, theirs, ours);
            state.base = theirs;
            if (merged != ours) {
                ParseLines(merged.join(QLatin1Char('\n')).split(QLatin1Char('\n')));
                SortByTitle();
                Tell(QStringLiteral("\"%1\" was changed by another copy of the program since it was read here: "
                                    "the scans it added or removed there were taken in with the changes made here.")
                         .arg(QDir::toNativeSeparators(path)),
                     false);
            }
        }
    }
    if (!Write(path))
        return false;
    state.unread = false;
    state.base = records(BuildLines());
    return true;
}

void CScanDefinitions::Read(const QString& strPath)
{
    RemoveAll();
    CTextFile file(strPath, true);
    if (!file.Exists())
        return;
    QStringList lines;
    file.ReadLines(lines);
    if (file.IsOk())
        ParseLines(lines);
}

bool CScanDefinitions::Write(const QString& strPath) const
{
    CTextFile file(strPath, false);
    file.WriteLines(BuildLines(), false);
    return file.IsOk();
}

QStringList CScanDefinitions::BuildLines() const
{
    QStringList lines;
    lines << QString(32, QLatin1Char('#')) << QStringLiteral("#") << QStringLiteral("#   FT-817 Scanning definitions.")
          << QStringLiteral("#") << QStringLiteral("#   Please do not edit this file!") << QStringLiteral("#");
    auto number = [](unsigned code, uint32_t value) { return TaggedLines::ValueLine(code, QString::number(value)); };
    for (const auto& d : m_definitions) {
        lines << number(kKind, uint32_t(d->GetKind())) << TaggedLines::ValueLine(kTitle, d->GetTitle())
              << number(kMode, d->GetMode()) << number(kFrom, d->GetFrom()) << number(kTo, d->GetTo())
              << TaggedLines::ValueLine(kMemories, d->GetMemories()) << kEnd << QStringLiteral("#");
    }
    return lines;
}

void CScanDefinitions::ParseLines(const QStringList& lines)
{
    RemoveAll();
    auto current = std::make_unique<CScanDefinition>();
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line == kEnd) {
            m_definitions.push_back(std::move(current));
            current = std::make_unique<CScanDefinition>();
            continue;
        }
        const unsigned code = TaggedLines::ParseNumber(line.left(3));
        const QString value = line.mid(4);
        switch (code) {
        case kKind: current->SetKind(int(TaggedLines::ParseNumber(value))); break;
        case kTitle: current->SetTitle(value); break;
        case kFrom: current->SetFrom(TaggedLines::ParseNumber(value)); break;
        case kTo: current->SetTo(TaggedLines::ParseNumber(value)); break;
        case kMemories: current->SetMemories(value); break;
        case kMode: current->SetMode(uint8_t(TaggedLines::ParseNumber(value))); break;
        default: break;
        }
    }
}

void CScanDefinitions::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const auto& d : m_definitions)
        titles << d->GetTitle();
}

void CScanDefinitions::Add(std::unique_ptr<CScanDefinition> definition, int bOverwrite)
{
    if (bOverwrite) {
        const QString title = definition->GetTitle();
        ReplaceByTitle(title, std::move(definition));
    } else {
        m_definitions.push_back(std::move(definition));
    }
}

void CScanDefinitions::AddBandScan(const QString& strTitle, uint32_t nFrom, uint32_t nTo, uint32_t nMode,
                                   int bOverwrite)
{
    auto d = std::make_unique<CScanDefinition>();
    d->SetKind(CScanDefinition::KIND_BAND);
    d->SetTitle(strTitle);
    d->SetFrom(nFrom);
    d->SetTo(nTo);
    d->SetMode(uint8_t(nMode & 0xFF));
    Add(std::move(d), bOverwrite);
}

void CScanDefinitions::AddMemoryScan(const QString& strTitle, const QStringList& identifiers, int bOverwrite)
{
    auto d = std::make_unique<CScanDefinition>();
    d->SetKind(CScanDefinition::KIND_MEMORY);
    d->SetTitle(strTitle);
    d->SetMemories(identifiers.join(QString()));
    Add(std::move(d), bOverwrite);
}

bool CScanDefinitions::ReplaceByTitle(const QString& strTitle, std::unique_ptr<CScanDefinition> definition)
{
    for (auto& d : m_definitions) {
        if (d->GetTitle() == strTitle) {
            d = std::move(definition);
            return true;
        }
    }
    return false;
}

void CScanDefinitions::DeleteAt(int n)
{
    if (n >= 0 && n < GetCount())
        m_definitions.erase(m_definitions.begin() + n);
}

void CScanDefinitions::SortByTitle()
{
    const int n = GetCount();
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i < n - 1 - pass; ++i) {
            if (CompareTitlesNoCase(m_definitions[size_t(i)]->GetTitle(), m_definitions[size_t(i + 1)]->GetTitle()) >
                0) {
                std::swap(m_definitions[size_t(i)], m_definitions[size_t(i + 1)]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

CScanDefinitions& GetScanDefinitions()
{
    static CScanDefinitions definitions;
    return definitions;
}
