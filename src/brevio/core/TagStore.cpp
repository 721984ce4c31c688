/*
 * Keeps an ordered list of owned tags, each with a common value and fifty channel values, and
 * turns them into and out of the tags file's records. ReadLines always rebuilds the store from the
 * built-in tags, then adds the file's unlocked records and takes only the tick of locked ones. The
 * default own-station tags are added only when no own-station record was read. Load, LoadDefault
 * and SaveDefault route every file access through m_guard; SaveDefault may merge another copy's
 * changes before writing. Values pass CheckValue on their way in, and WriteAdif reads the built-in
 * tags back out as one logbook record.
 */
#include "brevio/core/TagStore.h"

#include "platform/DataFolder.h"
#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/core/Locator.h"
#include "brevio/core/PSK31Settings.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/VersionInfo.h"

// Clears all flags, strings and every channel value, so ReadLines can reuse one pending tag
// without a record's fields leaking into the next.
void CTag::Reset()
{
    m_bEnabled = m_bLocked = m_bOwnStation = 0;
    m_strLogField.clear();
    m_strTitle.clear();
    m_strValue.clear();
    for (QString& s : m_strChannelValues)
        s.clear();
}

void CTag::CopyFrom(const CTag& other)
{
    m_bEnabled = other.m_bEnabled;
    m_bLocked = other.m_bLocked;
    m_bOwnStation = other.m_bOwnStation;
    m_strLogField = other.m_strLogField;
    m_strTitle = other.m_strTitle;
    m_strValue = other.m_strValue;
    m_strChannelValues = other.m_strChannelValues;
}

// Own-station tags and any channel outside 0..kChannels-1 use the common value; channel 3 of
// another tag gives m_strChannelValues[3], while -1 or 50 give m_strValue.
const QString& CTag::Value(int nChannel) const
{
    if (m_bOwnStation || nChannel < 0 || nChannel >= kChannels)
        return m_strValue;
    return m_strChannelValues[size_t(nChannel)];
}

// Same rule as the const overload, so SetValue writes exactly where GetValue later reads.
QString& CTag::Value(int nChannel)
{
    if (m_bOwnStation || nChannel < 0 || nChannel >= kChannels)
        return m_strValue;
    return m_strChannelValues[size_t(nChannel)];
}

CTagStore::CTagStore() = default;
CTagStore::~CTagStore() = default;

// Built once on first use; this order is the order SetDefaults and ReadLines add the built-ins and
// the order WriteAdif writes fields.
const std::vector<std::pair<QString, QString>>& CTagStore::BuiltInTags()
{
    static const std::vector<std::pair<QString, QString>> tags = {
        {QStringLiteral("Callsign"), QStringLiteral("call")},
        {QStringLiteral("Name"), QStringLiteral("name")},
        {QStringLiteral("QTH"), QStringLiteral("qth")},
        {QStringLiteral("Locator"), QStringLiteral("gridsquare")},
        {QStringLiteral("Band"), QStringLiteral("band")},
        {QStringLiteral("Mode"), QStringLiteral("mode")},
        {QStringLiteral("Sent"), QStringLiteral("rst_sent")},
        {QStringLiteral("Rcvd"), QStringLiteral("rst_rcvd")},
        {QStringLiteral("Notes"), QStringLiteral("notes")},
    };
    return tags;
}

const QStringList& CTagStore::DefaultOwnStationTags()
{
    static const QStringList titles = {
        QStringLiteral("My Callsign"), QStringLiteral("My Locator"), QStringLiteral("My Name"),
        QStringLiteral("My QTH"),      QStringLiteral("My Antenna"), QStringLiteral("My Rig"),
        QStringLiteral("My Temp"),     QStringLiteral("My Weather"), QStringLiteral("My Power"),
    };
    return titles;
}

void CTagStore::Clear()
{
    m_tags.clear();
}

CTag* CTagStore::GetAt(int nIndex) const
{
    // Negative or too-large indices give null rather than touching the vector.
    return nIndex >= 0 && nIndex < GetCount() ? m_tags[size_t(nIndex)].get() : nullptr;
}

CTag* CTagStore::FindByTitle(const QString& strTitle) const
{
    for (const auto& tag : m_tags)
        if (tag->m_strTitle == strTitle)
            return tag.get();
    return nullptr;
}

void CTagStore::Add(const QString& strTitle, const QString& strLogField, int bOwnStation, int bEnabled, int bLocked)
{
    AddBuiltIn(strTitle, strLogField, QString(), bOwnStation, bEnabled, bLocked);
}

// No check for an existing title: a duplicate is appended, and FindByTitle keeps finding the
// earlier one.
void CTagStore::AddBuiltIn(const QString& strTitle, const QString& strLogField, const QString& strValue,
                           int bOwnStation, int bEnabled, int bLocked)
{
    auto tag = std::make_unique<CTag>();
    tag->m_strTitle = strTitle;
    tag->m_strLogField = strLogField;
    tag->m_strValue = strValue;
    tag->m_bOwnStation = bOwnStation;
    tag->m_bEnabled = bEnabled;
    tag->m_bLocked = bLocked;
    m_tags.push_back(std::move(tag));
}

// Built-ins go in locked, enabled and not own-station; the own-station defaults go in unlocked and
// enabled, with no log field.
void CTagStore::SetDefaults()
{
    Clear();
    for (const auto& [title, field] : BuiltInTags())
        Add(title, field, 0, 1, 1);
    for (const QString& title : DefaultOwnStationTags())
        Add(title, QString(), 1, 1, 0);
}

QString CTagStore::DefaultPath()
{
    return platform::dataFilePath(DefaultFileName());
}

int CTagStore::CopyFrom(const CTagStore& source)
{
    // Copying into itself would clear the source before reading it, so it only answers the count.
    if (&source == this)
        return GetCount();
    Clear();
    for (const auto& tag : source.m_tags) {
        auto copy = std::make_unique<CTag>();
        copy->CopyFrom(*tag);
        m_tags.push_back(std::move(copy));
    }
    return GetCount();
}

int CTagStore::IndexOf(const QString& strTitle) const
{
    for (size_t i = 0; i < m_tags.size(); ++i)
        if (m_tags[i]->m_strTitle == strTitle)
            return int(i);
    return -1;
}

void CTagStore::DeleteByTitle(const QString& strTitle)
{
    // The loop returns right after erase, since the iterator is no longer valid once its element
    // is gone.
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
        if ((*it)->m_strTitle == strTitle && !(*it)->m_bLocked) {
            m_tags.erase(it);
            return;
        }
    }
}

void CTagStore::Update(const QString& strOldTitle, const QString& strNewTitle, const QString& strLogField,
                       int bOwnStation, int bEnabled, int bLocked)
{
    CTag* tag = FindByTitle(strOldTitle);
    if (!tag)
        return;
    tag->m_strTitle = strNewTitle;
    tag->m_strLogField = strLogField;
    tag->m_bOwnStation = bOwnStation;
    tag->m_bEnabled = bEnabled;
    tag->m_bLocked = bLocked;
}

// Moving a tag into ordered leaves a null in m_tags, which the null check skips; a title listed
// twice therefore takes a second tag of that title or none. Tags A,B,C with titles {C,X,A} become
// C,A,B.
void CTagStore::Reorder(const QStringList& titles)
{
    std::vector<std::unique_ptr<CTag>> ordered;
    ordered.reserve(m_tags.size());
    for (const QString& title : titles) {
        for (auto& tag : m_tags) {
            if (tag && tag->m_strTitle == title) {
                ordered.push_back(std::move(tag));
                break;
            }
        }
    }
    for (auto& tag : m_tags)
        if (tag)
            ordered.push_back(std::move(tag));
    m_tags = std::move(ordered);
}

// A missing value counts as empty through values.value(i); an unknown title is not refused, since
// SetValue answers true for it.
QList<int> CTagStore::SetValues(const QStringList& titles, const QStringList& values, int nChannel)
{
    QList<int> refused;
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (!SetValue(titles[i], values.value(i), nChannel))
            refused.append(int(i));
    return refused;
}

QStringList CTagStore::RecordLines() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_tags.size()) * 7);
    // Each record written comes out as seven lines, which the reserve counts on.
    for (const auto& tag : m_tags) {
        // Built-in tags come back from the program itself; of them the file
        // keeps only an untick, in a record marked locked, which readers that
        // take only their own tags pass over.
        if (tag->m_bLocked && tag->m_bEnabled)
            continue;
        // The "#" line opens a record; ReadLines skips every line starting with '#'.
        lines << QStringLiteral("#");
        lines << QStringLiteral("100 ") + tag->m_strTitle;
        // A locked tag never writes itself as own-station, and its value line stays empty. "My
        // Callsign" with value X gives "100 My Callsign", "102 1", "103 1", "104 0", "106 X", then
        // "-@-".
        lines << QString::asprintf("%03d %u", 102, tag->m_bOwnStation && !tag->m_bLocked ? 1u : 0u);
        lines << QString::asprintf("%03d %u", 103, tag->m_bEnabled ? 1u : 0u);
        lines << QString::asprintf("%03d %u", 104, tag->m_bLocked ? 1u : 0u);
        // Only the operator's own station's values outlive the program.
        lines << QStringLiteral("106 ") + (tag->m_bOwnStation && !tag->m_bLocked ? tag->m_strValue : QString());
        lines << QStringLiteral("-@-");
    }
    return lines;
}

bool CTagStore::Save(const QString& strPath) const
{
    CTextFile file(strPath, false);
    file.WriteLines(FileLines(), false);
    return file.IsOk();
}

QStringList CTagStore::FileLines() const
{
    QStringList lines = RecordLines();
    // Wraps the record lines in the header for kFileKind, giving the whole file.
    CDefinitionFileHeader().Write(kFileKind, lines);
    return lines;
}

void CTagStore::ReadLines(const QStringList& lines)
{
    // Only the built-ins at first; own-station defaults wait until the file shows it has none of
    // its own.
    Clear();
    for (const auto& [title, field] : BuiltInTags())
        Add(title, field, 0, 1, 1);
    // Collects one record's fields until its "-@-"; a record the lines end without is dropped.
    CTag pending;
    bool ownStationRead = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("-@-")) {
            // An unlocked record is added with its value; a locked one changes only a locked tag
            // of the same title, and is otherwise ignored.
            if (!pending.m_bLocked) {
                AddBuiltIn(pending.m_strTitle, pending.m_strLogField, pending.m_strValue, pending.m_bOwnStation,
                           pending.m_bEnabled, pending.m_bLocked);
                if (pending.m_bOwnStation)
                    ownStationRead = true;
            } else if (CTag* builtIn = FindByTitle(pending.m_strTitle); builtIn && builtIn->m_bLocked) {
                // Only the tick of a built-in tag is taken from the file.
                builtIn->m_bEnabled = pending.m_bEnabled;
            }
            pending.Reset();
            continue;
        }
        // The first three characters are the code and the text starts after the space. Any text
        // RegistryAtol reads as nonzero gives flag 1, used only by codes 102 to 104.
        const int code = RegistryAtol(line.left(3).toLatin1());
        const QString text = line.mid(4);
        const int flag = RegistryAtol(text.toLatin1()) != 0 ? 1 : 0;
        switch (code) {
        case 100:
            pending.m_strTitle = text;
            break;
        case 102:
            pending.m_bOwnStation = flag;
            break;
        case 103:
            pending.m_bEnabled = flag;
            break;
        case 104:
            pending.m_bLocked = flag;
            break;
        case 106:
            pending.m_strValue = text;
            break;
        default:
            break;
        }
    }
    // A locked own-station record does not count here, because ownStationRead is set only for
    // added records.
    if (!ownStationRead)
        for (const QString& title : DefaultOwnStationTags())
            Add(title, QString(), 1, 1, 0);
}

bool CTagStore::IsTagFile(const QStringList& lines, QString* pstrReason)
{
    // Checked against a fresh store's guard, so no existing store is needed.
    return CTagStore().m_guard.Recognises(lines, pstrReason);
}

bool CTagStore::Load(const QString& strPath, QString* pstrError)
{
    QStringList lines;
    // Only a refusal leaves the store untouched; any other result goes on to ReadLines with the
    // lines returned.
    if (m_guard.Read(strPath, lines, pstrError) == CDefinitionFileGuard::Result::kRefused)
        return false;
    ReadLines(lines);
    return true;
}

void CTagStore::LoadDefault(CDefinitionFileGuard::Unread* pUnread)
{
    QStringList lines;
    // Without the file's tags the session still has the built-in ones.
    if (m_guard.ReadDefault(DefaultPath(), lines, pUnread) == CDefinitionFileGuard::Result::kRefused)
        lines.clear();
    ReadLines(lines);
}

bool CTagStore::SaveDefault(bool bBoxEveryTime)
{
    const QString path = DefaultPath();
    if (!m_guard.MaySave(path, bBoxEveryTime))
        return false;
    QStringList lines = FileLines();
    // When another copy's changes were merged into lines, they are read back so the store matches
    // them, then regenerated in this store's own form before writing.
    if (m_guard.TakeInOthers(path, lines)) {
        ReadLines(lines);
        lines = FileLines();
    }
    if (!m_guard.WriteDefault(path, lines, bBoxEveryTime))
        return false;
    // Recorded as the base for the next merge only after a successful write.
    m_guard.NoteBase(lines);
    return true;
}

// The log field compares in any letter case, the title only exactly.
bool CTag::HoldsLocator() const
{
    return m_strLogField.compare(QLatin1String("gridsquare"), Qt::CaseInsensitive) == 0 ||
           m_strLogField.compare(QLatin1String("my_gridsquare"), Qt::CaseInsensitive) == 0 ||
           m_strTitle == QLatin1String("My Locator");
}

bool CTagStore::CheckValue(const CTag& tag, QString& strValue)
{
    // The logbook and the distance tools take only a real locator.
    return !tag.HoldsLocator() || TakeLocatorEntry(strValue);
}

bool CTagStore::CheckValueFor(const QString& strName, QString& strValue) const
{
    // Every tag whose title matches in any case checks the same strValue; the first refusal
    // answers false, and no match at all answers true.
    for (const auto& tag : m_tags)
        if (tag->m_strTitle.compare(strName, Qt::CaseInsensitive) == 0 && !CheckValue(*tag, strValue))
            return false;
    return true;
}

bool CTagStore::SetValue(const QString& strTitle, const QString& strValue, int nChannel)
{
    CTag* tag = FindByTitle(strTitle);
    if (!tag)
        return true;
    // Checked on a copy, so a refused value leaves both the tag and the caller's string as they
    // were.
    QString value = strValue;
    if (!CheckValue(*tag, value))
        return false;
    tag->Value(nChannel) = value;
    return true;
}

QString CTagStore::GetValue(const QString& strTitle, int nChannel) const
{
    const CTag* tag = FindByTitle(strTitle);
    return tag ? tag->Value(nChannel) : QString();
}

QString CTagStore::ImdText(int bLessThan, int nImd)
{
    // Both -999 and 0 read as unknown; bLessThan 1 with nImd -26 gives "< -26dB".
    if (nImd == -999 || nImd == 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1%2dB").arg(bLessThan ? QStringLiteral("< ") : QString()).arg(nImd);
}

QString CTagStore::ProgramText()
{
    const CVersionInfo version;
    const QString special = version.GetSpecialBuild();
    // The space is added only with a special build, so a plain build ends right after its version.
    return QStringLiteral("%1 v%2%3%4")
        .arg(version.GetProductName(), version.GetProductVersion(), special.isEmpty() ? QString() : QStringLiteral(" "),
             special);
}

int CTagStore::ExpandFixedTags(QStringList& lines, int bLessThan, int nImd) const
{
    const QString fixed[] = {QStringLiteral("[imd]"), QStringLiteral("[program]")};
    for (QString& line : lines) {
        for (const QString& tag : fixed) {
            int at = line.indexOf(tag, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            // The replacement is built once per line and tag, and only when the tag occurs.
            const QString text = tag == fixed[0] ? ImdText(bLessThan, nImd) : ProgramText();
            while (at >= 0) {
                line.replace(at, tag.size(), text);
                // The search starts again from the beginning after each replacement, so "[IMD]"
                // and "[imd]" in one line are both replaced.
                at = line.indexOf(tag, 0, Qt::CaseInsensitive);
            }
        }
    }
    return int(lines.size());
}

QString CTagStore::WriteAdif(int nChannel) const
{
    // Takes the current UTC time and the settings' tags-per-channel switch.
    return WriteAdif(nChannel, QDateTime::currentDateTimeUtc(), CurrentSettings().m_bTagsPerChannel != 0);
}

QString CTagStore::WriteAdif(int nChannel, const QDateTime& utc, bool bTagsPerChannel) const
{
    QString record;
    // Only built-in titles are written, in BuiltInTags order; one no longer found by its title is
    // left out of the record.
    for (const auto& [title, field] : BuiltInTags()) {
        const CTag* tag = FindByTitle(title);
        if (!tag)
            continue;
        // The channel's own value is used only when per-channel tags are on and the channel is in
        // range; otherwise the common value.
        QString value = bTagsPerChannel && nChannel >= 0 && nChannel < CTag::kChannels
                            ? tag->m_strChannelValues[size_t(nChannel)]
                            : tag->m_strValue;
        value = value.trimmed();
        // Replaced after trimming and before the length is counted: a value of "599" for Sent
        // gives "<rst_sent:3>599".
        value.replace(QLatin1Char('>'), QStringLiteral("&gt"));
        value.replace(QLatin1Char('<'), QStringLiteral("&lt"));
        // ADIF counts bytes; the logbook files are single-byte text.
        record += QStringLiteral("<%1:%2>%3").arg(field).arg(value.toLatin1().size()).arg(value);
    }
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Date as four-digit year and two-digit month and day, time as two-digit hour, minute and
    // second.
    record += QString::asprintf("<qso_date:8:d>%4d%02d%02d<time_on:6>%02d%02d%02d", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second());
    record += QStringLiteral("<EOR>");
    return record;
}

CTagStore& Tags()
{
    // Created with the defaults on first call and never deleted, so the reference stays valid for
    // the program's whole run.
    static CTagStore* store = [] {
        auto* s = new CTagStore;
        s->SetDefaults();
        return s;
    }();
    return *store;
}
