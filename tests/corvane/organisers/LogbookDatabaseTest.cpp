// The logbook's store on a real SQLite file in the test's data folder: the
// table it creates, the 100 newest rows, every sort key and filter form with
// bound values, UniqueIDs, deletion of chosen records, and foreign files
// that are reported and left byte for byte as they were.
#include "corvane/organisers/LogbookDatabase.h"
#include "corvane/organisers/LogbookDateText.h"
#include "corvane/organisers/LogbookRequests.h"
#include "shared/PendingWrites.h"
#include "support/BlockedFolder.h"
#include "support/ReadOnlyMount.h"
#include "support/ScriptedPrompter.h"
#include "support/SmallDisk.h"
#include "support/TagFiles.h"
#include "support/TestEnvironment.h"
#include "support/ZoneAndLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>

namespace {

std::tm tmAt(int year, int month, int day, int hour, int minute, int second = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

CLogbookRequest entry(const QString& call, const std::tm& when, const QString& mode = QStringLiteral("USB"),
                      const QString& comment = QString())
{
    CLogbookRequest r;
    r.strCallsign = call;
    r.strMode = mode;
    r.strFrequency = QStringLiteral("14.070.000");
    r.strPower = QStringLiteral("5.0 W");
    r.strSignal = QStringLiteral("S9");
    r.strComment = comment;
    r.utc = when;
    return r;
}

QStringList column(const QList<CLogbookDatabase::Row>& rows, int c)
{
    QStringList texts;
    for (const auto& row : rows)
        texts << row.columns[c];
    return texts;
}

// A second connection of the test's own onto the same file.
class RawFile {
public:
    explicit RawFile(const QString& path) : name(QStringLiteral("raw-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawFile()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    QString name;
};

// The logbook as a write cut off midway leaves it: part of a change made in
// the file, the journal to undo it beside it. Another connection makes the
// change until the engine has to write it into the file; the two files are
// taken as they are then, and that connection's own undoing is put back
// over by them.
bool LeaveAChangeHalfMade(const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    const QString keptFile = path + QStringLiteral(".cut");
    const QString keptJournal = journal + QStringLiteral(".cut");
    {
        RawFile raw(path);
        QSqlDatabase db = raw.db();
        QSqlQuery q(db);
        // A cache of one page: the change goes into the file as it is made.
        if (!q.exec(QStringLiteral("PRAGMA cache_size = 1")) || !db.transaction())
            return false;
        q.prepare(QStringLiteral("INSERT INTO TABLEv010 (DateTime, Callsign, Comment) VALUES ('2024-04-01 09:30:00', ?, ?)"));
        for (int i = 0; i < 400; ++i) {
            q.addBindValue(QStringLiteral("CUT%1").arg(i));
            q.addBindValue(QString(200, QLatin1Char('x')));
            if (!q.exec())
                return false;
        }
        if (!QFileInfo::exists(journal) || !QFile::copy(path, keptFile) || !QFile::copy(journal, keptJournal))
            return false;
        db.rollback();
    }
    return QFile::remove(path) && QFile::rename(keptFile, path) && !QFileInfo::exists(journal) &&
           QFile::rename(keptJournal, journal);
}

class LogbookStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = CLogbookDatabase::DefaultPath();
        store = std::make_unique<CLogbookDatabase>(path);
        store->SetClock([this] { return clock; });
    }
    void add(const CLogbookRequest& request)
    {
        CLogbookRequest r = request;
        ASSERT_TRUE(store->Add(r));
        EXPECT_EQ(r.nDone, 1);
    }
    // Five contacts of different calls, days, frequencies and powers (one
    // power left empty); two modes are each held twice, once in lower case.
    void addFive()
    {
        const struct {
            const char* call;
            std::tm when;
            const char* mode;
            const char* comment;
            const char* frequency;
            const char* power;
        } contacts[] = {
            {"G4ABC", tmAt(2024, 3, 1, 10, 0), "CW", "first", "3.560.000", "5.0 W"},
            {"dl1xyz", tmAt(2024, 3, 5, 10, 0), "USB", "Nice 50% QSB", "14.070.000", "0.5 W"},
            {"OH2BH", tmAt(2024, 3, 3, 10, 0), "FM", "it's \"quoted\"", "145.500.000", "2.5 W"},
            {"DL1ABC", tmAt(2024, 3, 2, 10, 0), "usb", "under_score", "7.074.000", "1.0 W"},
            {"K1ZZ", tmAt(2024, 3, 4, 10, 0), "CW", "", "21.025.000", ""},
        };
        for (const auto& c : contacts) {
            CLogbookRequest r = entry(c.call, c.when, c.mode, c.comment);
            r.strFrequency = c.frequency;
            r.strPower = c.power;
            add(r);
        }
    }
    QList<CLogbookDatabase::Row> reload(const CLogbookQuery& query = {}, int max = 100)
    {
        QList<CLogbookDatabase::Row> rows;
        EXPECT_TRUE(store->Reload(max, query, rows));
        return rows;
    }
    QStringList calls(const CLogbookQuery& query) { return column(reload(query), 1); }
    CLogbookQuery filter(std::initializer_list<std::tuple<const char*, QString, int>> conditions)
    {
        CLogbookFilterRequest request;
        int k = 0;
        for (const auto& [caption, value, exact] : conditions) {
            request.strCaption[k] = QString::fromLatin1(caption);
            request.strValue[k] = value;
            request.bExact[k] = exact;
            ++k;
        }
        CLogbookQuery query;
        CLogbookDatabase::BuildFilter(request, query);
        return query;
    }

    QString path;
    QDateTime clock = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 250), Qt::UTC);
    std::unique_ptr<CLogbookDatabase> store;
};

} // namespace

TEST_F(LogbookStore, CreatesTheFileAndTableWithTheFourteenFieldsInOrder)
{
    ASSERT_FALSE(QFile::exists(path));
    ASSERT_TRUE(store->Open());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "a first start is silent";
    EXPECT_EQ(QFileInfo(path).fileName(), "FT-817 Logbook.mdb");
    EXPECT_TRUE(QFileInfo(path).absolutePath() == QDir(testsupport::dataFolder()).absolutePath());

    RawFile raw(path);
    QSqlQuery info(raw.db());
    ASSERT_TRUE(info.exec("PRAGMA table_info([TABLEv010])"));
    QStringList names, types;
    while (info.next()) {
        names << info.value(1).toString();
        types << info.value(2).toString();
    }
    EXPECT_EQ(names, QStringList({"DateTime", "UniqueID", "Frequency", "Mode", "Callsign", "Power", "Location",
                                  "Signal", "Comment", "UDF1", "UDF2", "UDF3", "UDF4", "UDF5"}));
    EXPECT_EQ(types, QStringList(14, "TEXT"));
    EXPECT_TRUE(reload().isEmpty());

    // A text longer than a field holds is refused by the table itself, too.
    QSqlQuery tooLong(raw.db());
    EXPECT_FALSE(tooLong.exec(QStringLiteral("INSERT INTO [TABLEv010] ([Callsign]) VALUES ('%1')")
                                  .arg(QString(256, QLatin1Char('x')))));
}

TEST_F(LogbookStore, StoresAnEntryAndListsItWithItsColumns)
{
    CLogbookRequest r = entry("G3XYZ", tmAt(2024, 2, 29, 23, 59, 58), "CW", "Portable");
    r.strSignal = "S9+10db";
    ASSERT_TRUE(store->Add(r)) << "Add opens the logbook by itself";
    const auto rows = reload();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].columns[0], CLogbookDatabase::DateText(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)));
    EXPECT_TRUE(rows[0].columns[0].contains("59:58")) << rows[0].columns[0].toStdString();
    EXPECT_EQ(rows[0].columns.mid(1), QStringList({"G3XYZ", "14.070.000", "CW", "5.0 W", "", "Portable"}))
        << "QTH is never written and shows empty";
    EXPECT_EQ(rows[0].strUniqueId, "663881D9-00FA-00000001");

    RawFile raw(path);
    QSqlQuery q(raw.db());
    ASSERT_TRUE(q.exec("SELECT [DateTime], [Signal], [Location], [UDF1] FROM [TABLEv010]"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2024-02-29 23:59:58");
    EXPECT_EQ(q.value(1).toString(), "S9+10db");
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
}

// Contacts made in hours some zone's clock skips (or has twice) when summer
// time comes (or goes), and on the day Kiritimati skipped: the list shows
// each in the same form as every other, under every zone, and the time
// read back is the one stored.
TEST_F(LogbookStore, EveryRowShowsItsUtcTimeInTheListsFormUnderEveryZone)
{
    const struct {
        std::tm when;
        const char* stored;
        // The list's text in en_US, de_DE, fr_FR and C.
        const char* texts[4];
    } contacts[] = {
        {tmAt(2026, 3, 29, 0, 59, 48), "2026-03-29 00:59:48",
         {"3/29/26 12:59:48 AM", "29.03.26 00:59:48", "29/03/2026 00:59:48", "29 Mar 2026 00:59:48"}},
        // London's and Berlin's missing hours.
        {tmAt(2026, 3, 29, 1, 0, 6), "2026-03-29 01:00:06",
         {"3/29/26 1:00:06 AM", "29.03.26 01:00:06", "29/03/2026 01:00:06", "29 Mar 2026 01:00:06"}},
        {tmAt(2026, 3, 29, 2, 30, 0), "2026-03-29 02:30:00",
         {"3/29/26 2:30:00 AM", "29.03.26 02:30:00", "29/03/2026 02:30:00", "29 Mar 2026 02:30:00"}},
        // New York's, St John's and Adak's.
        {tmAt(2026, 3, 8, 2, 29, 56), "2026-03-08 02:29:56",
         {"3/8/26 2:29:56 AM", "08.03.26 02:29:56", "08/03/2026 02:29:56", "8 Mar 2026 02:29:56"}},
        // Chatham's, a quarter to the hour.
        {tmAt(2026, 9, 27, 2, 50, 0), "2026-09-27 02:50:00",
         {"9/27/26 2:50:00 AM", "27.09.26 02:50:00", "27/09/2026 02:50:00", "27 Sep 2026 02:50:00"}},
        // The hours that come twice in autumn.
        {tmAt(2026, 10, 25, 1, 30, 0), "2026-10-25 01:30:00",
         {"10/25/26 1:30:00 AM", "25.10.26 01:30:00", "25/10/2026 01:30:00", "25 Oct 2026 01:30:00"}},
        {tmAt(2026, 11, 1, 1, 30, 0), "2026-11-01 01:30:00",
         {"11/1/26 1:30:00 AM", "01.11.26 01:30:00", "01/11/2026 01:30:00", "1 Nov 2026 01:30:00"}},
        // The day Kiritimati went without.
        {tmAt(1994, 12, 31, 12, 0, 0), "1994-12-31 12:00:00",
         {"12/31/94 12:00:00 PM", "31.12.94 12:00:00", "31/12/1994 12:00:00", "31 Dec 1994 12:00:00"}},
    };
    for (const auto& c : contacts)
        add(entry(QStringLiteral("G4ABC"), c.when));
    const QLocale locales[4] = {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
                                QLocale(QStringLiteral("fr_FR")), QLocale::c()};

    for (const char* zone : testsupport::kZones) {
        const testsupport::ZoneAndLocale here(zone);
        SCOPED_TRACE(zone);
        QStringList expected;
        for (const auto& c : contacts) {
            const QDateTime utc = QDateTime::fromString(QString::fromLatin1(c.stored) + QStringLiteral("Z"), Qt::ISODate);
            EXPECT_EQ(CLogbookDatabase::ParseStoredDate(QString::fromLatin1(c.stored)).toString(Qt::ISODate).toStdString(),
                      utc.toString(Qt::ISODate).toStdString());
            for (int l = 0; l < 4; ++l)
                EXPECT_EQ(CLogbookDateText::Text(utc, locales[l]).toStdString(), c.texts[l])
                    << c.stored << " in " << locales[l].name().toStdString();
            expected << CLogbookDatabase::DateText(utc);
        }
        // The ISO forms another program may have stored, without a zone of their own.
        for (const auto& [stored, utc] : {std::pair{"2026-03-29T01:00:06", "2026-03-29T01:00:06Z"},
                                          std::pair{"2026-03-08T02:29:56.250", "2026-03-08T02:29:56Z"},
                                          std::pair{"1994-12-31", "1994-12-31T00:00:00Z"}})
            EXPECT_EQ(CLogbookDatabase::ParseStoredDate(QString::fromLatin1(stored)).toString(Qt::ISODate).toStdString(),
                      utc);
        // Newest first, as the list starts.
        QStringList shown = column(reload(), 0);
        QStringList wanted;
        QList<qsizetype> order(std::size(contacts));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](qsizetype a, qsizetype b) { return qstrcmp(contacts[a].stored, contacts[b].stored) > 0; });
        for (const qsizetype i : order)
            wanted << expected[i];
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), wanted.join(QStringLiteral(" | ")).toStdString());
    }
}

TEST_F(LogbookStore, AnEntryWithoutATimeIsLoggedNowAndOverlongTextIsRefused)
{
    add(entry("NOSYNC", std::tm{}));
    const auto rows = reload();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].columns[0], CLogbookDatabase::DateText(clock));

    CLogbookRequest tooLong = entry("G1AAA", tmAt(2024, 1, 1, 0, 0), "USB", QString(256, QLatin1Char('c')));
    EXPECT_FALSE(store->Add(tooLong));
    EXPECT_EQ(tooLong.nDone, 0);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("Error adding Logbook entry: "));
    EXPECT_EQ(reload().size(), 1);
}

TEST_F(LogbookStore, ListsTheHundredNewestFirst)
{
    for (int i = 0; i < 105; ++i)
        add(entry(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), tmAt(2024, 1, 1 + i / 24, i % 24, 0)));
    const auto rows = reload();
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first().columns[1], "C104");
    EXPECT_EQ(rows.last().columns[1], "C005");
    EXPECT_EQ(reload({}, 500).size(), 100) << "never more than the limit";
    EXPECT_EQ(reload({}, 3).size(), 3);
}

TEST_F(LogbookStore, SortsByEachKeyIgnoringCase)
{
    addFive();
    // The program never writes a QTH; one typed into the file elsewhere
    // sorts like any other field, and one never written sorts first.
    {
        RawFile raw(path);
        QSqlQuery q(raw.db());
        ASSERT_TRUE(q.prepare("UPDATE [TABLEv010] SET [Location] = ? WHERE [Callsign] = ?"));
        for (const auto& [call, qth] : {std::pair{"G4ABC", "Stanley"}, std::pair{"dl1xyz", "bouvet island"},
                                        std::pair{"OH2BH", "Helsinki"}, std::pair{"K1ZZ", "Maine"}}) {
            q.addBindValue(QString::fromLatin1(qth));
            q.addBindValue(QString::fromLatin1(call));
            ASSERT_TRUE(q.exec());
        }
    }
    // Every caption the sort dialog offers, each way it offers. Entries equal
    // in the key come newest first.
    struct Case {
        const char* key;
        int ascending;
        QStringList expected;
    };
    const Case cases[] = {
        {"Date UTC", 1, {"G4ABC", "DL1ABC", "OH2BH", "K1ZZ", "dl1xyz"}},
        {"Date UTC", 0, {"dl1xyz", "K1ZZ", "OH2BH", "DL1ABC", "G4ABC"}},
        {"Callsign", 1, {"DL1ABC", "dl1xyz", "G4ABC", "K1ZZ", "OH2BH"}},
        {"Callsign", 0, {"OH2BH", "K1ZZ", "G4ABC", "dl1xyz", "DL1ABC"}},
        // The frequency is the panel's dotted text and sorts as text.
        {"Frequency", 1, {"dl1xyz", "OH2BH", "K1ZZ", "G4ABC", "DL1ABC"}},
        {"Frequency", 0, {"DL1ABC", "G4ABC", "K1ZZ", "OH2BH", "dl1xyz"}},
        // "usb" and "USB" are one mode.
        {"Mode", 1, {"K1ZZ", "G4ABC", "OH2BH", "DL1ABC", "dl1xyz"}},
        {"Mode", 0, {"DL1ABC", "dl1xyz", "OH2BH", "K1ZZ", "G4ABC"}},
        {"Power", 1, {"K1ZZ", "dl1xyz", "DL1ABC", "OH2BH", "G4ABC"}},
        {"Power", 0, {"G4ABC", "OH2BH", "DL1ABC", "dl1xyz", "K1ZZ"}},
        {"QTH", 1, {"DL1ABC", "dl1xyz", "OH2BH", "K1ZZ", "G4ABC"}},
        {"QTH", 0, {"G4ABC", "K1ZZ", "OH2BH", "dl1xyz", "DL1ABC"}},
        {"Comment", 1, {"K1ZZ", "G4ABC", "OH2BH", "dl1xyz", "DL1ABC"}},
        {"Comment", 0, {"DL1ABC", "dl1xyz", "OH2BH", "G4ABC", "K1ZZ"}},
    };
    QSet<QString> keys;
    for (const Case& c : cases) {
        CLogbookSortRequest request;
        request.strKey[0] = c.key;
        request.bAscending[0] = c.ascending;
        CLogbookQuery query;
        ASSERT_TRUE(CLogbookDatabase::BuildOrder(request, query));
        EXPECT_EQ(calls(query), c.expected) << c.key << " " << c.ascending;
        keys << QString::fromLatin1(c.key);
    }
    EXPECT_EQ(keys, QSet<QString>(CLogbookDatabase::ColumnCaptions().begin(), CLogbookDatabase::ColumnCaptions().end()))
        << "every column is a sort key";

    // Mode (case ignored: "usb" with "USB"), then Date UTC descending.
    CLogbookSortRequest request;
    request.strKey[0] = "Mode";
    request.bAscending[0] = 1;
    request.strKey[1] = "Date UTC";
    request.bAscending[1] = 0;
    CLogbookQuery query;
    ASSERT_TRUE(CLogbookDatabase::BuildOrder(request, query));
    EXPECT_EQ(query.strOrder, "order by [Mode] ASC, [DateTime] DESC");
    EXPECT_EQ(calls(query), QStringList({"K1ZZ", "G4ABC", "OH2BH", "dl1xyz", "DL1ABC"}));

    // Key 2 empty and key 3 set: only key 3 is added.
    CLogbookSortRequest skip;
    skip.strKey[0] = "Mode";
    skip.bAscending[0] = 1;
    skip.strKey[2] = "Callsign";
    skip.bAscending[2] = 1;
    ASSERT_TRUE(CLogbookDatabase::BuildOrder(skip, query));
    EXPECT_EQ(query.strOrder, "order by [Mode] ASC, [Callsign] ASC");
    EXPECT_EQ(calls(query), QStringList({"G4ABC", "K1ZZ", "OH2BH", "DL1ABC", "dl1xyz"}));
}

TEST_F(LogbookStore, FiltersExactlyOrByContentWithOneToThreeConditions)
{
    addFive();
    EXPECT_EQ(calls(filter({{"Callsign", "DL1XYZ", 1}})), QStringList({"dl1xyz"})) << "exact, case ignored";
    EXPECT_EQ(calls(filter({{"Callsign", "DL1", 1}})), QStringList());
    EXPECT_EQ(calls(filter({{"Callsign", "dl1", 0}})), QStringList({"dl1xyz", "DL1ABC"}));
    EXPECT_EQ(calls(filter({{"Mode", "USB", 1}, {"Callsign", "ABC", 0}})), QStringList({"DL1ABC"}));
    EXPECT_EQ(calls(filter({{"Mode", "cw", 0}, {"Callsign", "", 0}, {"Date UTC", "2024-03-04", 0}})),
              QStringList({"K1ZZ"}));
    // The Jet wildcards keep their meaning inside a "contains" value.
    EXPECT_EQ(calls(filter({{"Callsign", "DL*C", 0}})), QStringList({"DL1ABC"}));
    EXPECT_EQ(calls(filter({{"Callsign", "K?ZZ", 0}})), QStringList({"K1ZZ"}));
    // An empty "contains" matches every entry with a value; exact, only empty texts.
    EXPECT_EQ(calls(filter({{"Comment", "", 0}})).size(), 5) << "an empty comment is a written one";
    EXPECT_EQ(calls(filter({{"QTH", "", 0}})), QStringList()) << "a field never written matches nothing";
    EXPECT_EQ(calls(filter({{"Comment", "", 1}})), QStringList({"K1ZZ"}));

    CLogbookFilterRequest remove;
    remove.bRemove = 1;
    remove.strCaption[0] = "Callsign";
    remove.strValue[0] = "X";
    CLogbookQuery query = filter({{"Callsign", "K", 0}});
    CLogbookDatabase::BuildFilter(remove, query);
    EXPECT_TRUE(query.strFilter.isEmpty());
    EXPECT_EQ(calls(query).size(), 5);
}

TEST_F(LogbookStore, QuotesPercentAndUnderscoreInAValueAreOnlyText)
{
    addFive();
    EXPECT_EQ(calls(filter({{"Comment", "\"quoted\"", 0}})), QStringList({"OH2BH"}));
    EXPECT_EQ(calls(filter({{"Comment", "it's \"quoted\"", 1}})), QStringList({"OH2BH"}));
    EXPECT_EQ(calls(filter({{"Comment", "'", 0}})), QStringList({"OH2BH"}));
    EXPECT_EQ(calls(filter({{"Comment", "50%", 0}})), QStringList({"dl1xyz"}));
    EXPECT_EQ(calls(filter({{"Comment", "%", 0}})), QStringList({"dl1xyz"})) << "'%' does not widen the match";
    EXPECT_EQ(calls(filter({{"Comment", "r_s", 0}})), QStringList({"DL1ABC"}));
    EXPECT_EQ(calls(filter({{"Comment", "_", 0}})), QStringList({"DL1ABC"}));
    EXPECT_EQ(calls(filter({{"Callsign", "x') OR 1=1 --", 0}})), QStringList());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(reload().size(), 5) << "nothing was dropped or broken";
}

TEST_F(LogbookStore, UniqueIdsCarryTimeMillisecondsAndACounter)
{
    EXPECT_EQ(CLogbookDatabase::UniqueId(0x663881D9, 0x3E7, 1), "663881D9-03E7-00000001");
    EXPECT_EQ(CLogbookDatabase::UniqueId(0, 0, 0x1A2B3C4D).size(), 22);
    // Two entries within the same millisecond differ by the counter.
    add(entry("A1", tmAt(2024, 1, 1, 0, 0)));
    add(entry("A2", tmAt(2024, 1, 1, 0, 1)));
    EXPECT_EQ(store->GetCounter(), 2);
    QStringList ids;
    for (const auto& row : reload())
        ids << row.strUniqueId;
    EXPECT_EQ(ids, QStringList({"663881D9-00FA-00000002", "663881D9-00FA-00000001"}));

    // A store opened anew starts counting at 1 again.
    store = std::make_unique<CLogbookDatabase>(path);
    store->SetClock([this] { return clock.addMSecs(1); });
    add(entry("A3", tmAt(2024, 1, 1, 0, 2)));
    EXPECT_EQ(reload().first().strUniqueId, "663881D9-00FB-00000001");
}

TEST_F(LogbookStore, DeletesOneRecordPerChosenIdentity)
{
    addFive();
    const auto rows = reload();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(store->Delete({rows[1].strUniqueId, rows[3].strUniqueId}), 2);
    EXPECT_EQ(calls({}), QStringList({"dl1xyz", "OH2BH", "G4ABC"}));

    // An identity held twice loses one record per request.
    {
        RawFile raw(path);
        QSqlQuery q(raw.db());
        ASSERT_TRUE(q.exec("UPDATE [TABLEv010] SET [UniqueID] = 'TWICE' WHERE [Callsign] <> 'G4ABC'"));
    }
    EXPECT_EQ(store->Delete({"TWICE"}), 1);
    EXPECT_EQ(reload().size(), 2);
    testsupport::prompter().clear();
    EXPECT_EQ(store->Delete({"NOSUCH"}), 0);
    EXPECT_EQ(reload().size(), 2);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "an entry not deleted is said";
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("1 of the 1 Logbook entries chosen were not deleted"))
        << testsupport::prompter().m_boxes[0].text.toStdString();
}

// "Case does not matter" holds for every letter, not only A to Z: a
// condition in capitals finds the entry written in small letters, exact or
// contained, and a value's brackets and stars are only text when exact.
TEST_F(LogbookStore, CaseIsIgnoredForEveryLetter)
{
    CLogbookRequest r = entry("OZ1ABC", tmAt(2024, 3, 1, 10, 0), "SSB", QString::fromUtf8("bl\u00e5b\u00e6r og r\u00f8dgr\u00f8d"));
    add(r);
    add(entry("SM5XYZ", tmAt(2024, 3, 2, 10, 0), "CW", "[QRP] 5*9"));
    const QString upper = QString::fromUtf8("BL\u00c5B\u00c6R OG R\u00d8DGR\u00d8D");
    EXPECT_EQ(calls(filter({{"Comment", QString::fromUtf8("\u00c6\u00d8"), 0}})), QStringList()) << "not side by side";
    EXPECT_EQ(calls(filter({{"Comment", QString::fromUtf8("B\u00c6R"), 0}})), QStringList({"OZ1ABC"}));
    EXPECT_EQ(calls(filter({{"Comment", upper, 1}})), QStringList({"OZ1ABC"}));
    EXPECT_EQ(calls(filter({{"Comment", QString::fromUtf8("R\u00d8D*D"), 0}})), QStringList({"OZ1ABC"}));
    EXPECT_EQ(calls(filter({{"Callsign", "oz1abc", 1}})), QStringList({"OZ1ABC"}));
    EXPECT_EQ(calls(filter({{"Comment", "[qrp] 5*9", 1}})), QStringList({"SM5XYZ"}));
    EXPECT_EQ(calls(filter({{"Comment", "[qrp] 559", 1}})), QStringList()) << "the star is a star when exact";
    EXPECT_EQ(calls(filter({{"Comment", "[q", 0}})), QStringList({"SM5XYZ"}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST_F(LogbookStore, AForeignFileIsReportedAndLeftUntouched)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a Jet file", [this] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
             jet += QByteArray(2000, '\x5a');
             f.write(jet);
         }, "not an SQLite database"},
        {"an SQLite file of another program", [this] {
             RawFile raw(path);
             QSqlQuery q(raw.db());
             ASSERT_TRUE(q.exec("CREATE TABLE Contacts (Call TEXT, Band TEXT)"));
             ASSERT_TRUE(q.exec("INSERT INTO Contacts VALUES ('W1AW', '20m')"));
         }, "no table TABLEv010"},
        {"a table of that name with other fields", [this] {
             RawFile raw(path);
             QSqlQuery q(raw.db());
             ASSERT_TRUE(q.exec("CREATE TABLE TABLEv010 (DateTime TEXT, Callsign TEXT)"));
         }, "has no field UniqueID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        QFile::remove(path);
        c.make();
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        const QDateTime modified = QFileInfo(path).lastModified();
        before.close();
        testsupport::prompter().clear();

        store = std::make_unique<CLogbookDatabase>(path);
        EXPECT_FALSE(store->Open());
        EXPECT_FALSE(store->IsOpen());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const QString text = testsupport::prompter().m_boxes[0].text;
        EXPECT_TRUE(text.startsWith("Couldn't open Logbook database: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        // Neither an entry nor a list touches it.
        CLogbookRequest r = entry("G0AAA", tmAt(2024, 1, 1, 0, 0));
        EXPECT_FALSE(store->Add(r));
        EXPECT_EQ(r.nDone, 0);
        QList<CLogbookDatabase::Row> rows;
        EXPECT_FALSE(store->Reload(100, {}, rows));
        EXPECT_EQ(store->Delete({"X"}), 0);
        store.reset();

        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"FT-817 Logbook.mdb"}))
            << "no journal or side file left behind";
    }
}

TEST_F(LogbookStore, ALogbookAnotherProgramHoldsLockedIsSaidToBeInUseAndTheEntryIsAddedLater)
{
    addFive();
    const QString inUse = QStringLiteral("another program is using the logbook \"%1\"").arg(QDir::toNativeSeparators(path));
    auto lastBox = [] {
        const auto& boxes = testsupport::prompter().m_boxes;
        return boxes.isEmpty() ? QString() : boxes.last().text;
    };
    // Another program writing (reads go on), or holding the file whole.
    const struct {
        const char* begin;
        bool readsBlocked;
    } locks[] = {{"BEGIN IMMEDIATE", false}, {"BEGIN EXCLUSIVE", true}};
    for (const auto& lock : locks) {
        for (const bool openBefore : {true, false}) {
            SCOPED_TRACE(std::string(lock.begin) + (openBefore ? ", opened before" : ", opened while locked"));
            store = std::make_unique<CLogbookDatabase>(path);
            store->SetClock([this] { return clock; });
            if (openBefore)
                ASSERT_TRUE(store->Open());
            testsupport::prompter().clear();
            const int before = int(reload().size());
            testsupport::prompter().clear();
            if (!openBefore)
                store = std::make_unique<CLogbookDatabase>(path);

            RawFile other(path);
            QSqlQuery hold(other.db());
            ASSERT_TRUE(hold.exec(lock.begin)) << hold.lastError().text().toStdString();
            if (!openBefore && lock.readsBlocked) {
                EXPECT_FALSE(store->Open());
                EXPECT_EQ(lastBox(), "Couldn't open Logbook database: " + inUse +
                                         ". Reload opens it once that program has let it go.");
                EXPECT_FALSE(lastBox().contains("not an FT-817 Corvane logbook"));
            }
            testsupport::prompter().clear();
            CLogbookRequest r = entry("EA8XYZ", tmAt(2024, 4, 1, 12, 0));
            EXPECT_FALSE(store->Add(r));
            EXPECT_EQ(r.nDone, 0);
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(lastBox(), "Error adding Logbook entry: " + inUse +
                                     ". The entry stays in the Add window: add it again once that program has let "
                                     "the logbook go.");
            testsupport::prompter().clear();
            QList<CLogbookDatabase::Row> rows;
            EXPECT_EQ(store->Reload(100, {}, rows), !lock.readsBlocked);
            if (lock.readsBlocked) {
                ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
                EXPECT_TRUE(lastBox().contains(inUse)) << lastBox().toStdString();
                EXPECT_TRUE(lastBox().startsWith(openBefore ? "Error reading Logbook table: "
                                                            : "Couldn't open Logbook database: "))
                    << lastBox().toStdString();
            } else {
                EXPECT_EQ(rows.size(), before);
            }

            // Let go: the same entry is added.
            ASSERT_TRUE(hold.exec("ROLLBACK"));
            testsupport::prompter().clear();
            EXPECT_TRUE(store->Add(r));
            EXPECT_EQ(r.nDone, 1);
            EXPECT_EQ(reload().size(), before + 1);
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << lastBox().toStdString();
        }
    }
}

TEST_F(LogbookStore, ALogbookDeletedWhileOpenIsStartedAnewAtItsPath)
{
    addFive();
    testsupport::prompter().clear();
    // Deleted: the next entry starts a new logbook there.
    ASSERT_TRUE(QFile::remove(path));
    CLogbookRequest r = entry("ZL1AAA", tmAt(2024, 4, 2, 8, 0));
    EXPECT_TRUE(store->Add(r));
    EXPECT_EQ(r.nDone, 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(column(reload(), 1), QStringList({"ZL1AAA"}));

    // Deleted again: a reload starts it, empty.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(reload().isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(store->Delete({"X"}), 0);
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1) << "an entry not there to delete is said";
    testsupport::prompter().clear();

    // Moved away and another logbook put in its place: the entry goes into
    // the file at the path.
    add(entry("VK2BBB", tmAt(2024, 4, 3, 8, 0)));
    const QString moved = path + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(QFile::copy(moved, path));
    add(entry("JA1CCC", tmAt(2024, 4, 4, 8, 0)));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
    {
        RawFile raw(path);
        QSqlQuery q(raw.db());
        ASSERT_TRUE(q.exec("SELECT Callsign FROM TABLEv010 ORDER BY rowid"));
        QStringList calls;
        while (q.next())
            calls << q.value(0).toString();
        EXPECT_EQ(calls, QStringList({"VK2BBB", "JA1CCC"}));
    }
    QFile::remove(moved);
}

// Records another program wrote without a UniqueID are deleted by their
// place in the file; from another file put in its place (a copy put back)
// by their UniqueID alone: a record at a listed place there may be another.
TEST_F(LogbookStore, ARecordWithoutAUniqueIdIsDeletedByItsPlaceOnlyInTheFileListed)
{
    addFive();
    {
        RawFile raw(path);
        QSqlQuery q(raw.db());
        ASSERT_TRUE(q.exec("INSERT INTO TABLEv010 (DateTime, Callsign) VALUES ('2024-03-09 10:00:00', 'NOID1')"));
        ASSERT_TRUE(q.exec("INSERT INTO TABLEv010 (DateTime, Callsign) VALUES ('2024-03-08 10:00:00', 'NOID2')"));
    }
    auto fileCalls = [this] {
        RawFile raw(path);
        QSqlQuery q(raw.db());
        QStringList calls;
        if (q.exec("SELECT Callsign FROM TABLEv010 ORDER BY rowid"))
            while (q.next())
                calls << q.value(0).toString();
        return calls;
    };
    QList<CLogbookDatabase::Row> rows = reload();
    ASSERT_EQ(column(rows, 1).mid(0, 3), QStringList({"NOID1", "NOID2", "dl1xyz"}));
    testsupport::prompter().clear();
    EXPECT_EQ(store->Delete(QList<CLogbookDatabase::Row>{rows[0]}), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_FALSE(fileCalls().contains("NOID1"));

    // A copy put in place of the file listed.
    const QString copy = path + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(copy, path));
    EXPECT_EQ(store->Delete(QList<CLogbookDatabase::Row>{rows[1], rows[2]}), 1);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("1 of the 2 Logbook entries chosen were not deleted"))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    EXPECT_EQ(fileCalls(), QStringList({"G4ABC", "OH2BH", "DL1ABC", "K1ZZ", "NOID2"}));
}

// A logbook whose folder or file cannot be written, or whose disk is full:
// the contact is kept, told at each Add with the file and the same true
// reason (never as a file that is no logbook), stored once the file can
// take it (the first kept first), and told as lost at closing if not.
TEST_F(LogbookStore, AnEntryTheFileCannotTakeIsKeptToldAtEachAddAndStoredLater)
{
    testsupport::SmallDisk small(testsupport::dataFolder() + QStringLiteral("/small"));
    if (small.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(small.IsMounted()) << small.ErrorText().toStdString();
    testsupport::ReadOnlyMount readOnly;
    if (readOnly.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
    const QString disk = small.Folder();
    struct Case {
        const char* what;
        QString logbook;
        bool openBefore;
        // Makes the file unwritable; returns the undoing.
        std::function<std::function<void()>()> block;
        const char* reason;
        // Whether the logbook can still be read: a write refused midway
        // leaves a change the engine must undo, by writing, before it reads.
        bool readable = true;
        // Whether its entries are listed to be chosen for deletion: not when
        // it could not be read since it was opened.
        bool listed = true;
    };
    // The folder made read-only (as root passes every permission): the file
    // in it can be written, the engine's journal beside it cannot be made.
    const QString readOnlyFolder = testsupport::dataFolder() + QStringLiteral("/read-only");
    const QString readOnlyLogbook = readOnlyFolder + QStringLiteral("/FT-817 Logbook.mdb");
    // The logbook file itself read-only, its folder writable, with a change
    // left half made in it (a write cut off midway, its journal beside it):
    // to be read at all it must first be written.
    const QString halfFolder = testsupport::dataFolder() + QStringLiteral("/half made");
    const QString halfLogbook = halfFolder + QStringLiteral("/FT-817 Logbook.mdb");
    const QString reason = testsupport::ReadOnlyMount::Reason();
    const QByteArray readOnlyReason = reason.toUtf8();
    std::unique_ptr<testsupport::BlockedFolder> blocked;
    const QString folder = testsupport::dataFolder() + QStringLiteral("/logbook folder");
    const Case cases[] = {
        {"folder not reachable before the logbook is made", folder + QStringLiteral("/FT-817 Logbook.mdb"), false,
         [&] {
             QDir().mkpath(folder);
             blocked = std::make_unique<testsupport::BlockedFolder>(folder);
             return std::function<void()>([&] { blocked->Restore(); });
         },
         "Not a directory"},
        {"a full disk under an open logbook", disk + QStringLiteral("/FT-817 Logbook.mdb"), true,
         [&] {
             testsupport::SmallDisk::Fill(disk + QStringLiteral("/filler"));
             return std::function<void()>([&] { QFile::remove(disk + QStringLiteral("/filler")); });
         },
         "No space left on device"},
        {"a read-only folder under an open logbook", readOnlyLogbook, true,
         [&] {
             EXPECT_TRUE(readOnly.Block(readOnlyFolder) && readOnly.Open(readOnlyLogbook))
                 << readOnly.ErrorText().toStdString();
             return std::function<void()>([&] { EXPECT_TRUE(readOnly.Free(readOnlyFolder)); });
         },
         "Read-only file system"},
        {"a read-only logbook file holding a change left half made, opened again", halfLogbook, true,
         [&] {
             store.reset();
             EXPECT_TRUE(LeaveAChangeHalfMade(halfLogbook));
             EXPECT_TRUE(readOnly.Block(halfLogbook)) << readOnly.ErrorText().toStdString();
             // The program's next start.
             store = std::make_unique<CLogbookDatabase>(halfLogbook);
             store->SetClock([this] { return clock; });
             return std::function<void()>([&] { EXPECT_TRUE(readOnly.Free(halfLogbook)); });
         },
         readOnlyReason.constData(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPendingWrites::Reset();
        testsupport::prompter().clear();
        if (c.logbook == readOnlyLogbook)
            QDir().mkpath(readOnlyFolder);
        store = std::make_unique<CLogbookDatabase>(c.logbook);
        store->SetClock([this] { return clock; });
        const bool bOpenBefore = c.openBefore;
        QString oldId;
        if (bOpenBefore) {
            add(entry("OLD1", tmAt(2024, 4, 1, 9, 0)));
            oldId = reload().value(0).strUniqueId;
        }
        const std::function<void()> unblock = c.block();

        const QString told = QStringLiteral("Error adding Logbook entry: \"%1\" could not be written (%2). The entry "
                                            "is kept and added to the logbook as soon as the file can be written, and "
                                            "when the program closes.")
                                 .arg(QDir::toNativeSeparators(c.logbook), QLatin1String(c.reason));
        CLogbookRequest first = entry("DL1ABC", tmAt(2024, 4, 1, 10, 0));
        EXPECT_FALSE(store->Add(first));
        EXPECT_EQ(first.nDone, 0);
        EXPECT_EQ(first.nKept, 1);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, told);
        CLogbookRequest second = entry("DL2XYZ", tmAt(2024, 4, 1, 10, 5));
        EXPECT_FALSE(store->Add(second));
        EXPECT_EQ(second.nKept, 1);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2) << "told at each Add";
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text, told) << "the same reason";
        EXPECT_EQ(CLogbookDatabase::KeptCount(c.logbook), 2);
        // Tried again meanwhile without a word.
        EXPECT_EQ(CPendingWrites::RetryKept(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);

        if (bOpenBefore) {
            if (c.listed) {
                // A deletion the file cannot take is said too, and the entry stays.
                testsupport::prompter().clear();
                EXPECT_EQ(store->Delete({oldId}), 0);
                ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
                EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
                    QStringLiteral("Error deleting Logbook entries: \"%1\" could not be written (%2).")
                        .arg(QDir::toNativeSeparators(c.logbook), QLatin1String(c.reason))))
                    << testsupport::prompter().m_boxes[0].text.toStdString();
            }
            if (c.readable) {
                EXPECT_EQ(column(reload(), 1), QStringList({"OLD1"}));
            } else {
                // Read again, it says the same: no other program's lock, no
                // file that is not a logbook (a logbook never read since it
                // was opened is opened again, and says so).
                testsupport::prompter().clear();
                QList<CLogbookDatabase::Row> rows;
                EXPECT_FALSE(store->Reload(100, {}, rows));
                ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
                EXPECT_EQ(testsupport::prompter().m_boxes[0].text.toStdString(),
                          (c.listed ? QStringLiteral("Error reading Logbook table: \"%1\" could not be written (%2). "
                                                     "Reload reads it once the file can be written.")
                                    : QStringLiteral("Couldn't open Logbook database: \"%1\" could not be written (%2)."))
                              .arg(QDir::toNativeSeparators(c.logbook), QLatin1String(c.reason))
                              .toStdString());
                // A second store, as the program's next start opens it.
                testsupport::prompter().clear();
                CLogbookDatabase other(c.logbook);
                EXPECT_FALSE(other.Open());
                ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
                EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                          QStringLiteral("Couldn't open Logbook database: \"%1\" could not be written (%2).")
                              .arg(QDir::toNativeSeparators(c.logbook), QLatin1String(c.reason)));
            }
        }

        // Closing while it still cannot be written names each entry as lost.
        const QString lost = CPendingWrites::AtClose(false);
        EXPECT_TRUE(lost.startsWith(QStringLiteral("These logbook entries could not be added to \"%1\" (%2):\n")
                                        .arg(QDir::toNativeSeparators(c.logbook), QLatin1String(c.reason))))
            << lost.toStdString();
        EXPECT_TRUE(lost.contains(QStringLiteral("2024-04-01 10:00:00 DL1ABC 14.070.000 USB\n"
                                                 "2024-04-01 10:05:00 DL2XYZ 14.070.000 USB\n")))
            << lost.toStdString();
        EXPECT_TRUE(lost.endsWith(QStringLiteral("What was not written is lost when the program ends.")));

        // Free again: the kept entries go in, oldest first, and the next
        // entry goes straight in.
        unblock();
        testsupport::prompter().clear();
        EXPECT_EQ(CPendingWrites::RetryKept(), 0);
        EXPECT_EQ(CLogbookDatabase::KeptCount(c.logbook), 0);
        add(entry("DL3NEW", tmAt(2024, 4, 1, 10, 10)));
        EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
        {
            RawFile raw(c.logbook);
            QSqlQuery q(raw.db());
            ASSERT_TRUE(q.exec("SELECT Callsign FROM TABLEv010 ORDER BY rowid"));
            QStringList calls;
            while (q.next())
                calls << q.value(0).toString();
            EXPECT_EQ(calls, (bOpenBefore ? QStringList({"OLD1"}) : QStringList()) +
                                 QStringList({"DL1ABC", "DL2XYZ", "DL3NEW"}));
        }
        store.reset();
        blocked.reset();
    }
}

// A logbook that could be written when it was opened, made immutable under
// the open store (only root may: the one way to stop a write through a file
// already open): a Delete is refused midway, and the list read again says
// that Reload reads it once the file can be written. So it is: the store
// waits for the file, reads it again without a word as soon as it can be
// written (the list comes back by itself), and Reload and the next Delete
// go in too.
TEST_F(LogbookStore, AfterADeleteRefusedMidwayTheRowsAreReadAgainOnceTheFileIsWritable)
{
    auto chattrOn = [](const char* flag, const QString& file) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), file}) == 0;
    };
    add(entry("OLD1", tmAt(2024, 4, 1, 8, 0)));
    add(entry("OLD2", tmAt(2024, 4, 1, 9, 0)));
    const QList<CLogbookDatabase::Row> listed = reload();
    ASSERT_EQ(column(listed, 1), QStringList({"OLD2", "OLD1"}));
    EXPECT_FALSE(store->IsWaitingToBeWritable());
    if (!chattrOn("+i", path))
        GTEST_SKIP() << "no immutable flag here (not root, or a file system without it)";
    struct Unfreeze {
        std::function<void()> undo;
        ~Unfreeze() { undo(); }
    } unfreeze{[&] { chattrOn("-i", path); }};
    testsupport::prompter().clear();
    EXPECT_EQ(store->Delete(listed), 0);
    QList<CLogbookDatabase::Row> rows;
    EXPECT_FALSE(store->Reload(100, {}, rows));
    EXPECT_TRUE(rows.isEmpty());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("Error deleting Logbook entries: ")))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    EXPECT_EQ(testsupport::prompter().m_boxes[1].text,
              QStringLiteral("Error reading Logbook table: \"%1\" could not be written (Operation not permitted). "
                             "Reload reads it once the file can be written.")
                  .arg(QDir::toNativeSeparators(path)));
    // Waiting for the file, without a word while it still cannot be written.
    testsupport::prompter().clear();
    EXPECT_TRUE(store->IsWaitingToBeWritable());
    EXPECT_FALSE(store->CanBeReadAgain());
    EXPECT_FALSE(store->ReadAgain(100, {}, rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();

    ASSERT_TRUE(chattrOn("-i", path));
    EXPECT_TRUE(store->CanBeReadAgain());
    EXPECT_TRUE(store->ReadAgain(100, {}, rows));
    EXPECT_EQ(column(rows, 1), QStringList({"OLD2", "OLD1"}));
    EXPECT_FALSE(store->IsWaitingToBeWritable());
    EXPECT_FALSE(store->CanBeReadAgain());
    EXPECT_EQ(column(reload(), 1), QStringList({"OLD2", "OLD1"}));
    EXPECT_EQ(store->Delete({listed[1]}), 1);
    EXPECT_EQ(column(reload(), 1), QStringList({"OLD2"}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
    RawFile raw(path);
    QSqlQuery q(raw.db());
    ASSERT_TRUE(q.exec("SELECT Callsign FROM TABLEv010 ORDER BY rowid"));
    QStringList calls;
    while (q.next())
        calls << q.value(0).toString();
    EXPECT_EQ(calls, QStringList({"OLD2"}));
}

// A logbook cut short (a copy that stopped, a disk that filled up) is
// named so, with where it stops, never as a file that is no logbook, and
// never read: the engine would read what is missing as empty rows, or rows
// with their ends blank, and an Add would write into it. Nothing touches
// it, wherever it stops: inside the header, inside the first page, at the
// end of a page, inside a later page, one byte short.
TEST_F(LogbookStore, ALogbookCutShortIsNamedSoWithWhereItStops)
{
    for (int i = 0; i < 60; ++i)
        add(entry(QStringLiteral("CALL%1").arg(i), tmAt(2024, 4, 1, 8, i), "USB", QString(200, QLatin1Char('x'))));
    store.reset();
    const QByteArray whole = testsupport::FileBytes(path);
    const int page = 4096;
    ASSERT_EQ(whole.size() % page, 0);
    const int pages = int(whole.size() / page);
    ASSERT_GE(pages, 5);
    auto inside = [&](int bytes, int at) {
        return QStringLiteral("it ends after %1 of its %2 bytes, inside page %3 of %4")
            .arg(bytes)
            .arg(whole.size())
            .arg(at)
            .arg(pages);
    };
    const struct Case {
        const char* what;
        int bytes;
        QString why;
    } cases[] = {
        {"inside the name of its kind", 10, QStringLiteral("it ends after 10 bytes, inside its 100-byte header")},
        {"inside its header", 50, QStringLiteral("it ends after 50 bytes, inside its 100-byte header")},
        {"inside the first page", 1000, inside(1000, 1)},
        {"at the end of a page", 3 * page,
         QStringLiteral("it ends after %1 of its %2 bytes, after page 3 of %3").arg(3 * page).arg(whole.size()).arg(pages)},
        {"inside a later page", 4 * page + 100, inside(4 * page + 100, 5)},
        {"one byte short", int(whole.size()) - 1, inside(int(whole.size()) - 1, pages)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(whole.left(c.bytes)), c.bytes);
        }
        const QByteArray bytes = testsupport::FileBytes(path);
        testsupport::prompter().clear();
        store = std::make_unique<CLogbookDatabase>(path);
        EXPECT_FALSE(store->Open());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text.toStdString(),
                  QStringLiteral("Couldn't open Logbook database: \"%1\" is cut short (%2). The file is left as it is "
                                 "and the logbook stays closed.")
                      .arg(QDir::toNativeSeparators(path), c.why)
                      .toStdString());
        // Neither a list nor an entry reads or writes it.
        QList<CLogbookDatabase::Row> rows;
        EXPECT_FALSE(store->Reload(100, {}, rows));
        EXPECT_TRUE(rows.isEmpty());
        CLogbookRequest r = entry("G0AAA", tmAt(2024, 5, 1, 0, 0));
        EXPECT_FALSE(store->Add(r));
        EXPECT_EQ(r.nDone, 0);
        EXPECT_EQ(r.nKept, 0);
        for (const auto& box : testsupport::prompter().m_boxes)
            EXPECT_FALSE(box.text.contains("not an FT-817 Corvane logbook")) << box.text.toStdString();
        store.reset();
        EXPECT_EQ(testsupport::FileBytes(path), bytes);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"FT-817 Logbook.mdb"}))
            << "no journal or side file left behind";
    }
    // Whole again, it is read as it was.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(whole);
    }
    store = std::make_unique<CLogbookDatabase>(path);
    EXPECT_EQ(reload().size(), 60);
}

// Kept entries are tried again every few seconds behind whatever the
// operator does: that never shows a box, even when the file has become one
// that is no logbook; the operator's next Add says so, once.
TEST_F(LogbookStore, KeptEntriesAreTriedAgainWithoutABoxEvenWhenTheFileIsNoLogbookNow)
{
    testsupport::ReadOnlyMount readOnly;
    if (readOnly.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
    const QString folder = testsupport::dataFolder() + QStringLiteral("/replaced");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString logbook = folder + QStringLiteral("/FT-817 Logbook.mdb");
    CPendingWrites::Reset();
    store = std::make_unique<CLogbookDatabase>(logbook);
    store->SetClock([this] { return clock; });
    add(entry("OLD1", tmAt(2024, 4, 1, 9, 0)));
    // Opened again (the program's next start) with the file read-only.
    store.reset();
    ASSERT_TRUE(readOnly.Block(logbook)) << readOnly.ErrorText().toStdString();
    store = std::make_unique<CLogbookDatabase>(logbook);
    store->SetClock([this] { return clock.addSecs(1); });
    CLogbookRequest first = entry("DL1ABC", tmAt(2024, 4, 1, 10, 0));
    EXPECT_FALSE(store->Add(first));
    ASSERT_EQ(first.nKept, 1);
    ASSERT_TRUE(readOnly.Free(logbook)) << readOnly.ErrorText().toStdString();

    // Another program puts a file of its own in its place.
    const QByteArray foreign("not a logbook\n");
    {
        QFile file(logbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(foreign);
    }
    testsupport::prompter().clear();
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
    EXPECT_EQ(CLogbookDatabase::KeptCount(logbook), 1);

    CLogbookRequest second = entry("DL2XYZ", tmAt(2024, 4, 1, 10, 5));
    EXPECT_FALSE(store->Add(second));
    EXPECT_EQ(second.nKept, 1);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("Error adding Logbook entry: \"%1\" could not be written (it is not an FT-817 Corvane "
                             "logbook: it is not an SQLite database). The entry is kept and added to the logbook as "
                             "soon as the file can be written, and when the program closes.")
                  .arg(QDir::toNativeSeparators(logbook)));
    EXPECT_EQ(testsupport::FileBytes(logbook), foreign) << "the file is left as it is";
    CPendingWrites::Reset();
}

// A logbook that could not be written when it was opened, which the engine
// then only reads however writable it becomes: once the file can be
// written, whichever of Add, Delete, Reload, a filter or the kept entry's
// own retry comes first, every Add and Delete after it goes in at once
// without a word; the file read-only, its folder (the file writable), or
// both, and the read-only file deleted and made anew writable.
TEST_F(LogbookStore, ALogbookReadOnlyAtStartTakesAddsAndDeletionsAtOnceOnceWritable)
{
    testsupport::ReadOnlyMount readOnly;
    if (readOnly.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
    // A folder of each case's own: what one case leaves kept is not another's.
    QString folder;
    QString logbook;
    const QString reason = testsupport::ReadOnlyMount::Reason();
    auto blockFile = [&] { return readOnly.Block(logbook); };
    auto freeFile = [&] { return readOnly.Free(logbook); };
    auto blockFolder = [&] { return readOnly.Block(folder); };
    auto freeFolder = [&] { return readOnly.Free(folder); };
    enum class First { Add, Delete, Reload, Filter, Retry };
    const struct Case {
        const char* what;
        std::function<bool()> block;
        std::function<bool()> unblock;
        First first;
    } cases[] = {
        {"the file; Add first", blockFile, freeFile, First::Add},
        {"the file; Delete first", blockFile, freeFile, First::Delete},
        {"the file; Reload first", blockFile, freeFile, First::Reload},
        {"the file; a filter first", blockFile, freeFile, First::Filter},
        {"the file; the kept entry's retry first", blockFile, freeFile, First::Retry},
        {"the folder, the file writable; Add first", [&] { return blockFolder() && readOnly.Open(logbook); }, freeFolder,
         First::Add},
        {"the folder, the file writable; Delete first", [&] { return blockFolder() && readOnly.Open(logbook); },
         freeFolder, First::Delete},
        {"the folder and the file; Delete first", blockFolder, freeFolder, First::Delete},
        {"the folder and the file; Reload first", blockFolder, freeFolder, First::Reload},
        {"the file, deleted and made anew writable; Delete first", blockFile,
         [&] {
             // A copy of it put in its place, as a backup is put back.
             const QString copy = logbook + QStringLiteral(".copy");
             return freeFile() && QFile::copy(logbook, copy) && QFile::remove(logbook) && QFile::rename(copy, logbook);
         },
         First::Delete},
        {"the file, deleted and made anew writable; Reload first", blockFile,
         [&] {
             const QString copy = logbook + QStringLiteral(".copy");
             return freeFile() && QFile::copy(logbook, copy) && QFile::remove(logbook) && QFile::rename(copy, logbook);
         },
         First::Reload},
    };
    auto boxes = [] { return testsupport::prompter().m_boxes.size(); };
    auto firstBox = [] { return testsupport::prompter().m_boxes.value(0).text.toStdString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder = testsupport::dataFolder() + QStringLiteral("/read-only at start %1").arg(&c - cases);
        logbook = folder + QStringLiteral("/FT-817 Logbook.mdb");
        ASSERT_TRUE(QDir().mkpath(folder));
        CPendingWrites::Reset();
        // Two contacts logged while the file could be written.
        store = std::make_unique<CLogbookDatabase>(logbook);
        store->SetClock([this] { return clock = clock.addSecs(1); });
        add(entry("OLD1", tmAt(2024, 4, 1, 8, 0)));
        add(entry("OLD2", tmAt(2024, 4, 1, 9, 0)));
        store.reset();

        // The program started with it read-only: the list is read, an Add
        // is kept and said, a Delete said.
        ASSERT_TRUE(c.block()) << readOnly.ErrorText().toStdString();
        testsupport::prompter().clear();
        store = std::make_unique<CLogbookDatabase>(logbook);
        store->SetClock([this] { return clock = clock.addSecs(1); });
        const QList<CLogbookDatabase::Row> listed = reload();
        ASSERT_EQ(column(listed, 1), QStringList({"OLD2", "OLD1"}));
        EXPECT_EQ(boxes(), 0) << firstBox();
        const QString oldTwo = listed[0].strUniqueId;
        const QString oldOne = listed[1].strUniqueId;
        CLogbookRequest kept = entry("DL1ABC", tmAt(2024, 4, 1, 10, 0));
        EXPECT_FALSE(store->Add(kept));
        EXPECT_EQ(kept.nKept, 1);
        ASSERT_EQ(boxes(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
            QStringLiteral("Error adding Logbook entry: \"%1\" could not be written (%2). The entry is kept")
                .arg(QDir::toNativeSeparators(logbook), reason)))
            << firstBox();
        testsupport::prompter().clear();
        EXPECT_EQ(store->Delete({oldOne}), 0);
        ASSERT_EQ(boxes(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
            QStringLiteral("Error deleting Logbook entries: \"%1\" could not be written (%2).")
                .arg(QDir::toNativeSeparators(logbook), reason)))
            << firstBox();

        // Writable: not another word.
        ASSERT_TRUE(c.unblock()) << readOnly.ErrorText().toStdString();
        testsupport::prompter().clear();
        QStringList expected = {"OLD1", "OLD2"};
        switch (c.first) {
        case First::Add: {
            CLogbookRequest r = entry("DL2XYZ", tmAt(2024, 4, 1, 10, 5));
            EXPECT_TRUE(store->Add(r));
            EXPECT_EQ(r.nDone, 1);
            expected << "DL1ABC" << "DL2XYZ";
            break;
        }
        case First::Delete:
            EXPECT_EQ(store->Delete({oldOne}), 1);
            expected.removeAll("OLD1");
            break;
        case First::Reload:
            EXPECT_EQ(column(reload(), 1), QStringList({"OLD2", "OLD1"}));
            break;
        case First::Filter:
            EXPECT_EQ(column(reload(filter({{"Callsign", "old", 0}})), 1), QStringList({"OLD2", "OLD1"}));
            break;
        case First::Retry:
            EXPECT_EQ(CPendingWrites::RetryKept(), 0);
            expected << "DL1ABC";
            break;
        }
        EXPECT_EQ(CPendingWrites::RetryKept(), 0) << "the kept entry stored";
        if (!expected.contains("DL1ABC"))
            expected << "DL1ABC";
        CLogbookRequest next = entry("DL3NEW", tmAt(2024, 4, 1, 10, 10));
        EXPECT_TRUE(store->Add(next));
        EXPECT_EQ(next.nDone, 1);
        expected << "DL3NEW";
        EXPECT_EQ(store->Delete({oldTwo}), 1);
        expected.removeAll("OLD2");
        EXPECT_EQ(boxes(), 0) << firstBox();
        {
            RawFile raw(logbook);
            QSqlQuery q(raw.db());
            ASSERT_TRUE(q.exec("SELECT Callsign FROM TABLEv010 ORDER BY rowid"));
            QStringList calls;
            while (q.next())
                calls << q.value(0).toString();
            EXPECT_EQ(calls, expected);
        }
        store.reset();
    }
    CPendingWrites::Reset();
}

// The logbook window opening where no logbook can be made says which file
// and why, not only the engine's "unable to open database file".
TEST_F(LogbookStore, ALogbookThatCannotBeMadeIsToldWithTheFileAndWhy)
{
    const QString folder = testsupport::dataFolder() + QStringLiteral("/unmade");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString logbook = folder + QStringLiteral("/FT-817 Logbook.mdb");
    testsupport::BlockedFolder blocked(folder);
    ASSERT_TRUE(blocked.IsBlocked());
    testsupport::prompter().clear();
    CLogbookDatabase unmade(logbook);
    EXPECT_FALSE(unmade.Open());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text.toStdString(),
              QStringLiteral("Couldn't create Logbook database: \"%1\" could not be written (Not a directory).")
                  .arg(QDir::toNativeSeparators(logbook))
                  .toStdString());
}

TEST_F(LogbookStore, ABadOrderClauseIsReportedAsAReadError)
{
    addFive();
    CLogbookQuery query;
    query.strOrder = "order by [NoSuchField] ASC";
    QList<CLogbookDatabase::Row> rows;
    EXPECT_FALSE(store->Reload(100, query, rows));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("Error reading Logbook table: "));
    EXPECT_TRUE(rows.isEmpty());
}

// The date as the list shows it, built by SQLite from the stored text, for
// every locale Qt knows: the same text as the list's, digits, month and day
// names, 12-hour clocks and quoted words included.
TEST(LogbookDateText, SQLiteWritesTheListsTextInEveryLocale)
{
    const QString name = QStringLiteral("date-text");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t (n INTEGER, [DateTime] TEXT)"));
        const char* stored[] = {"2024-03-03 10:00:00", "2024-12-31 23:59:58", "2001-01-09 00:05:07",
                                "2024-07-14 12:30:45", "1999-11-28 09:09:09"};
        for (int i = 0; i < int(std::size(stored)); ++i) {
            q.prepare("INSERT INTO t VALUES (?, ?)");
            q.addBindValue(i);
            q.addBindValue(QString::fromLatin1(stored[i]));
            ASSERT_TRUE(q.exec());
        }
        // Values that are no date come out as they are.
        for (const char* other : {"12345", "", "2024-03-12 xyz", "next Tuesday"}) {
            q.prepare("INSERT INTO t VALUES (?, ?)");
            q.addBindValue(100);
            q.addBindValue(QString::fromLatin1(other));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (101, NULL)"));

        QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        locales << QLocale::system() << QLocale::c();
        ASSERT_GT(locales.size(), 100);
        int differing = 0;
        for (const QLocale& locale : locales) {
            QSqlQuery r(db);
            const QString sql = QStringLiteral("SELECT n, [DateTime], %1 FROM t ORDER BY rowid")
                                    .arg(CLogbookDateText::SqlExpression(QStringLiteral("DateTime"), locale));
            ASSERT_TRUE(r.exec(sql)) << locale.name().toStdString() << ": " << r.lastError().text().toStdString();
            while (r.next()) {
                const QString storedText = r.value(1).toString();
                const QString rendered = r.value(2).toString();
                QString expected = storedText;
                if (r.value(0).toInt() < 100)
                    expected = CLogbookDateText::Text(CLogbookDatabase::ParseStoredDate(storedText), locale);
                if (rendered != expected && ++differing <= 10)
                    ADD_FAILURE() << locale.name().toStdString() << " (" << CLogbookDateText::DateFormat(locale).toStdString()
                                  << " " << CLogbookDateText::TimeFormat(locale).toStdString() << "): "
                                  << storedText.toStdString() << " shows as \"" << expected.toStdString()
                                  << "\", SQLite wrote \"" << rendered.toStdString() << "\"";
                if (r.value(0).toInt() == 101)
                    EXPECT_TRUE(r.value(2).isNull());
            }
        }
        EXPECT_EQ(differing, 0);
    }
    QSqlDatabase::removeDatabase(name);
}

// A date filter in a locale whose short date looks nothing like the stored
// form: the shown date finds the contact, with "contains" and "exact".
TEST_F(LogbookStore, ADateFilterComparesWithTheShownDate)
{
    addFive();
    for (const char* name : {"en_US", "de_DE", "ar_EG", "ja_JP"}) {
        const QLocale locale{QString::fromLatin1(name)};
        SCOPED_TRACE(name);
        const QDateTime when(QDate(2024, 3, 3), QTime(10, 0), Qt::UTC);
        const QString shown = CLogbookDateText::Text(when, locale);
        const QString date = locale.toString(when.date(), CLogbookDateText::DateFormat(locale));
        auto find = [&](const QString& value, int exact) {
            CLogbookFilterRequest request;
            request.strCaption[0] = QStringLiteral("Date UTC");
            request.strValue[0] = value;
            request.bExact[0] = exact;
            CLogbookQuery query;
            CLogbookDatabase::BuildFilter(request, query, locale);
            return calls(query);
        };
        EXPECT_EQ(find(date, 0), QStringList({"OH2BH"})) << date.toStdString();
        EXPECT_EQ(find(shown, 1), QStringList({"OH2BH"})) << shown.toStdString();
        EXPECT_EQ(find(shown.toLower(), 1), QStringList({"OH2BH"})) << "compared without regard to case";
        EXPECT_EQ(find(QStringLiteral("2024-03-03"), 0), QStringList({"OH2BH"})) << "the stored form, too";
        EXPECT_EQ(find(date, 1), QStringList()) << "exact: the whole text";
    }
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}
