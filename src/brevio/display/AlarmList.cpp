/*
 * Keeps the application's alarms as owned CAlarm objects, together with a list-wide on/off switch,
 * and moves them to and from text files. RecordLines writes the switch as a "200" line, then one
 * block per alarm: a "#" line, lines that start with a three-digit code, and a closing "-@-" line.
 * FileLines adds the definition-file header, and ReadLines parses the same form back. Load,
 * LoadDefault and SaveDefault go through m_guard, which decides whether a file is read or written,
 * and SaveDefault can fold lines merged in by the guard back into the list before writing. Titles
 * act as keys for lookup, replace, enable and delete.
 */
#include "brevio/display/AlarmList.h"

#include "platform/DataFolder.h"
#include "brevio/core/DefinitionFileHeader.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"

#include <cstring>

namespace {
// The flags word is unsigned: every one of its 32 bits comes back as saved.
uint32_t ParseUnsigned(const QString& strText)
{
    // Skips a leading space or any character from tab to carriage return, the same set C's isspace
    // accepts.
    qsizetype i = 0;
    while (i < strText.size() && (strText[i] == QLatin1Char(' ') || (strText[i] >= QLatin1Char('\t') && strText[i] <= QLatin1Char('\r'))))
        ++i;
    // Negative text goes through RegistryAtol, and its signed result is converted to uint32_t
    // modulo 2^32.
    if (i < strText.size() && strText[i] == QLatin1Char('-'))
        return uint32_t(RegistryAtol(strText.toLatin1()));
    if (i < strText.size() && strText[i] == QLatin1Char('+'))
        ++i;
    uint64_t value = 0;
    // Only ASCII 0-9 are taken, because isDigit alone would accept other Unicode digits. Parsing
    // stops at the first other character, so "12ab" gives 12 and empty text gives 0.
    for (; i < strText.size() && strText[i].isDigit() && strText[i].unicode() < 128; ++i) {
        value = value * 10 + uint64_t(strText[i].unicode() - '0');
        // Saturates instead of wrapping: "4294967296" reaches 4294967296 on its last digit and
        // returns 0xFFFFFFFF. The check runs after each digit, so the uint64_t never overflows.
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return uint32_t(value);
}
} // namespace

CAlarmList& Alarms()
{
    // Built on first use. Function-local static initialisation is thread-safe in C++11 and later.
    static CAlarmList list;
    return list;
}

CAlarm* CAlarmList::GetAt(int nIndex) const
{
    // Any index outside 0..count-1, negatives included, gives nullptr. The returned pointer stays
    // owned by the list and is valid until that alarm is erased or the list is cleared.
    return nIndex >= 0 && nIndex < GetCount() ? m_alarms[size_t(nIndex)].get() : nullptr;
}

CAlarm* CAlarmList::FindByTitle(const QString& strTitle) const
{
    for (const auto& alarm : m_alarms)
        if (alarm->GetTitle() == strTitle)
            return alarm.get();
    return nullptr;
}

void CAlarmList::AddCopy(const CAlarm& alarm)
{
    m_alarms.push_back(std::make_unique<CAlarm>(alarm));
}

void CAlarmList::Add(int bEnabled, const QString& strTitle, const QString& strExpression, const QString& strComment,
                     uint32_t nFlags, const QString& strWave, const QString& strSpeech)
{
    CAlarm alarm;
    alarm.SetEnabled(bEnabled);
    alarm.SetTitle(strTitle);
    alarm.SetExpression(strExpression);
    alarm.SetComment(strComment);
    alarm.SetFlags(nFlags);
    alarm.SetWaveFile(strWave);
    alarm.SetSpeechText(strSpeech);
    AddCopy(alarm);
}

void CAlarmList::ReplaceByTitle(const QString& strTitle, const CAlarm& alarm)
{
    // Does nothing when no alarm has that title. The replacement may carry a different title.
    if (CAlarm* target = FindByTitle(strTitle))
        *target = alarm;
}

void CAlarmList::SetEnabledByTitle(const QString& strTitle, int bEnabled)
{
    if (CAlarm* target = FindByTitle(strTitle))
        target->SetEnabled(bEnabled);
}

void CAlarmList::DeleteByTitle(const QString& strTitle)
{
    // Erases only the first alarm with that title. The loop returns at once, so the iterator
    // invalidated by erase is never used again.
    for (auto it = m_alarms.begin(); it != m_alarms.end(); ++it) {
        if ((*it)->GetTitle() == strTitle) {
            m_alarms.erase(it);
            return;
        }
    }
}

void CAlarmList::RemoveAll()
{
    m_alarms.clear();
    m_bEnabled = 1;
}

int CAlarmList::CopyFrom(const CAlarmList& other)
{
    // Without this check, RemoveAll would empty the source as well before anything was copied.
    if (&other == this)
        return GetCount();
    RemoveAll();
    // RemoveAll has set the switch back to 1, so the source's value is copied in after it.
    m_bEnabled = other.m_bEnabled;
    for (const auto& alarm : other.m_alarms)
        AddCopy(*alarm);
    return GetCount();
}

int CAlarmList::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const auto& alarm : m_alarms)
        titles.append(alarm->GetTitle());
    return int(titles.size());
}

void CAlarmList::SortByTitle()
{
    const int n = GetCount();
    // A bubble sort that swaps neighbours only when strictly greater, so titles that compare equal
    // keep their order. For example, "Zulu" sorts before "alpha" because 0x5A < 0x61.
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 1; j <= i; ++j) {
            const QByteArray a = m_alarms[size_t(j - 1)]->GetTitle().toLatin1();
            const QByteArray b = m_alarms[size_t(j)]->GetTitle().toLatin1();
            if (std::strcmp(a.constData(), b.constData()) > 0)
                std::swap(m_alarms[size_t(j - 1)], m_alarms[size_t(j)]);
        }
    }
}

bool CAlarmList::MatchAll(const QString& strText, QStringList& titles, QStringList& matched) const
{
    titles.clear();
    matched.clear();
    for (const auto& alarm : m_alarms) {
        QString found;
        if (alarm->Match(strText, found)) {
            titles.append(alarm->GetTitle());
            matched.append(found);
        }
    }
    // titles and matched are parallel lists: entry k of each belongs to the same alarm.
    return !titles.isEmpty();
}

QStringList CAlarmList::RecordLines() const
{
    QStringList lines;
    lines.reserve(1000);
    // With 200 and a switch value of 1, this produces "200 1".
    lines << QStringLiteral("#") << QString::asprintf("%03d %u", 200, unsigned(m_bEnabled));
    for (const auto& alarm : m_alarms) {
        lines << QStringLiteral("#");
        // The codes are written in the order 100, 101, 106, 102, 103, 104, 105. ReadLines switches
        // on the code, so the order inside a block does not matter when reading.
        lines << QStringLiteral("100 ") + alarm->GetSpeechText();
        lines << QStringLiteral("101 ") + alarm->GetExpression();
        lines << QStringLiteral("106 ") + alarm->GetComment();
        lines << QStringLiteral("102 ") + alarm->GetTitle();
        lines << QStringLiteral("103 ") + alarm->GetWaveFile();
        // %u prints flags with the top bit set as large unsigned numbers, which ParseUnsigned
        // reads back whole.
        lines << QString::asprintf("%03d %u", 104, unsigned(alarm->GetFlags()));
        lines << QString::asprintf("%03d %u", 105, unsigned(alarm->GetEnabled()));
        lines << QStringLiteral("-@-");
    }
    return lines;
}

QStringList CAlarmList::FileLines() const
{
    QStringList lines = RecordLines();
    CDefinitionFileHeader().Write(kFileKind, lines);
    return lines;
}

void CAlarmList::Save(const QString& strPath) const
{
    CTextFile(strPath, false).WriteLines(FileLines(), false);
}

bool CAlarmList::Load(const QString& strPath, QString* pstrError)
{
    QStringList lines;
    // Only kRefused stops the load. Any other result replaces the list with whatever lines came
    // back.
    if (m_guard.Read(strPath, lines, pstrError) == CDefinitionFileGuard::Result::kRefused)
        return false;
    RemoveAll();
    ReadLines(lines);
    return true;
}

void CAlarmList::ReadLines(const QStringList& lines)
{
    // Resets the switch to 1 as well, so a file with no "200" line leaves alarms switched on.
    RemoveAll();
    CAlarm working;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // An alarm enters the list only at its "-@-" line, so lines after the last terminator
        // never become an alarm. Clearing the working alarm keeps the next record from inheriting
        // fields.
        if (line == QLatin1String("-@-")) {
            AddCopy(working);
            working.Clear();
            continue;
        }
        // The code comes from the first three characters and the value from character five onward.
        // For example, "104 4294967295" gives code 104 and value "4294967295". The number is
        // computed for every line but used only for 105 and 200, and unknown codes are ignored.
        const int code = RegistryAtol(line.left(3).toLatin1());
        const QString value = line.mid(4);
        const int32_t number = RegistryAtol(value.toLatin1());
        switch (code) {
        case 100:
            working.SetSpeechText(value);
            break;
        case 101:
            working.SetExpression(value);
            break;
        case 102:
            working.SetTitle(value);
            break;
        case 103:
            working.SetWaveFile(value);
            break;
        case 104:
            working.SetFlags(ParseUnsigned(value));
            break;
        case 105:
            working.SetEnabled(number);
            break;
        case 106:
            working.SetComment(value);
            break;
        case 200:
            m_bEnabled = number;
            break;
        default:
            break;
        }
    }
}

QString CAlarmList::DefaultPath()
{
    return platform::dataFilePath(DefaultFileName());
}

void CAlarmList::LoadDefault()
{
    QStringList lines;
    // Any result other than kRead leaves the list empty and the switch on.
    if (m_guard.ReadDefault(DefaultPath(), lines) != CDefinitionFileGuard::Result::kRead) {
        RemoveAll();
        return;
    }
    ReadLines(lines);
}

bool CAlarmList::SaveDefault(bool bBoxEveryTime)
{
    const QString path = DefaultPath();
    // When m_guard does not allow saving, nothing is written and false is returned.
    if (!m_guard.MaySave(path, bBoxEveryTime))
        return false;
    // Another copy of the program on the same folder may have written the
    // file since: its alarms are taken in, not written over.
    QStringList lines = FileLines();
    if (m_guard.TakeInOthers(path, lines)) {
        // The merged lines are read into this list and rendered again, so the file and memory hold
        // the same alarms.
        ReadLines(lines);
        lines = FileLines();
    }
    // A failed write is told as the macros' and tags' are, and kept for later.
    if (!m_guard.WriteDefault(path, lines, bBoxEveryTime))
        return false;
    // NoteBase is reached only after a successful write.
    m_guard.NoteBase(lines);
    return true;
}
