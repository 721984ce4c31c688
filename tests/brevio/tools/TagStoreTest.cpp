// The tag store and its file: what loading gives (built-ins first, default
// own-station tags only when the file has none), exact bytes written, what a
// save keeps and loses, the edit operations, and the locator conversion back
// from a position.
#include "brevio/core/Locator.h"
#include "brevio/core/TagStore.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Creates the data folder if it is missing and returns the path of name inside it.
QString PathOf(const char* name)
{
    QDir().mkpath(testsupport::dataFolder());
    return testsupport::dataFolder() + QLatin1Char('/') + QLatin1String(name);
}

// An ASSERT failure here returns only from this helper; the calling test goes on.
void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The titles are collected in store order, so comparisons check order as well as membership.
QStringList Titles(const CTagStore& store)
{
    QStringList titles;
    for (int i = 0; i < store.GetCount(); ++i)
        titles << store.GetAt(i)->GetTitle();
    return titles;
}

// Nine locked built-in tags followed by nine own-station defaults: the eighteen tags a store has
// when a file gives no own-station tag.
const QStringList kBuiltIn = {"Callsign", "Name", "QTH", "Locator", "Band", "Mode", "Sent", "Rcvd", "Notes"};
const QStringList kOwn = {"My Callsign", "My Locator", "My Name", "My QTH", "My Antenna",
                          "My Rig",      "My Temp",    "My Weather", "My Power"};

// Covers both a file saved from a fresh store and no file at all. Either way the built-ins come
// first and the own-station defaults follow. Index 0 is the built-in Callsign: locked, enabled,
// logged as "call". Index 9 is the first own-station tag: unlocked, with no log field.
TEST(TagStoreFile, CommentOnlyOrMissingFileGivesEighteenTags)
{
    for (bool missing : {false, true}) {
        const QString path = PathOf("tags.txt");
        QFile::remove(path);
        if (!missing) {
            QStringList lines;
            CTagStore().Save(path);
        }
        CTagStore store;
        store.Load(path);
        EXPECT_EQ(Titles(store), kBuiltIn + kOwn) << missing;
        const CTag* call = store.GetAt(0);
        EXPECT_EQ(call->m_strLogField, QStringLiteral("call"));
        EXPECT_TRUE(call->m_bLocked && call->m_bEnabled && !call->m_bOwnStation);
        const CTag* mine = store.GetAt(9);
        EXPECT_TRUE(!mine->m_bLocked && mine->m_bEnabled && mine->m_bOwnStation);
        EXPECT_TRUE(mine->m_strLogField.isEmpty());
    }
}

// From the records, field 102 marks own-station, 103 enabled and 104 locked. The "Locked" record
// (104 1) is passed over. The "Open" record has no closing -@-, so Load refuses the whole file
// with a reason.
TEST(TagStoreFile, RecordsAfterTheBuiltInsAndNoDefaultsWhenAnOwnStationTagWasRead)
{
    const QByteArray bytes = "#\r\n100 My Rig \r\n102 1\r\n103 1\r\n104 0\r\n106 FT-817 \r\n-@-\r\n"
                             "100 Locked\r\n102 0\r\n103 1\r\n104 1\r\n106 \r\n-@-\r\n"
                             "100 Callsign\r\n102 0\r\n-@-\r\n"
                             "100 Open\r\n103 1";
    WriteRaw(PathOf("tags.txt"), bytes);
    CTagStore store;
    // The record left open at the end: the file is not loaded half.
    QString why;
    EXPECT_FALSE(store.Load(PathOf("tags.txt"), &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("it ends in the middle of a tag"))) << why.toStdString();
    // Its lines read by the rules: the open record dropped.
    store.ReadLines(QString::fromLatin1(bytes).split(QStringLiteral("\r\n")));
    // Trailing spaces in titles and values are kept. Because "My Rig " was read as an own-station
    // tag, none of the nine defaults are added.
    EXPECT_EQ(Titles(store), kBuiltIn + QStringList({"My Rig ", "Callsign"}));
    const CTag* rig = store.GetAt(9);
    EXPECT_EQ(rig->m_strValue, QStringLiteral("FT-817 "));
    EXPECT_TRUE(rig->m_bOwnStation && rig->m_bEnabled);
    // No "103" line: loaded disabled. The file's Callsign is never found by title.
    EXPECT_EQ(store.GetAt(10)->m_bEnabled, 0);
    // The file's Callsign record is appended after the built-ins, and FindByTitle returns the
    // first match, which is the built-in at index 0.
    EXPECT_EQ(store.FindByTitle(QStringLiteral("Callsign")), store.GetAt(0));
}

// Rig has 102 0, so it is not own-station, and the defaults are still appended after it.
TEST(TagStoreFile, RecordWithoutOwnStationTagsStillGetsTheDefaults)
{
    WriteRaw(PathOf("tags.txt"), "100 Rig\r\n102 0\r\n103 1\r\n-@-\r\n");
    CTagStore store;
    store.Load(PathOf("tags.txt"));
    EXPECT_EQ(Titles(store), kBuiltIn + QStringList({"Rig"}) + kOwn);
}

// Saving writes only unlocked tags, and it keeps values only for own-station tags. Power loses
// "5W" and its log field tx_pwr, the built-in Name is not written, and "J\xF6rg" is written as the
// single byte F6.
TEST(TagStoreFile, SaveWritesUnlockedTagsExactlyAndKeepsOnlyOwnStationValues)
{
    CTagStore store;
    store.SetDefaults();
    store.Add(QStringLiteral("Power"), QStringLiteral("tx_pwr"), 0, 0, 0);
    store.SetValue(QStringLiteral("Power"), QStringLiteral("5W"), -1);
    store.SetValue(QStringLiteral("Name"), QStringLiteral("Ann"), -1);
    store.SetValue(QStringLiteral("My Name"), QStringLiteral("J") + QChar(0xF6) + QStringLiteral("rg"), -1);
    store.SetValue(QStringLiteral("My Callsign"), QStringLiteral("QT9XVK"), 2);
    const QString path = PathOf("tags.txt");
    store.Save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\r\n#\r\n100 My Callsign\r\n102 1\r\n103 1\r\n104 0\r\n106 QT9XVK\r\n-@-\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n100 My Name\r\n102 1\r\n103 1\r\n104 0\r\n106 J\xF6rg\r\n-@-\r\n"));
    // Power, added last, is the final record, followed by a "#" line and the trailer checked next.
    EXPECT_TRUE(bytes.contains("\r\n100 Power\r\n102 0\r\n103 0\r\n104 0\r\n106 \r\n-@-\r\n#\r\n"));
    EXPECT_FALSE(bytes.contains("100 Callsign"));
    EXPECT_FALSE(bytes.contains("tx_pwr"));
    EXPECT_TRUE(bytes.endsWith("\r\n#@filetype=0"));
    EXPECT_TRUE(bytes.contains("#   Contents ..: Tag definitions\r\n"));

    CTagStore back;
    back.Load(path);
    // Reloading gives the same titles in the same order.
    EXPECT_EQ(Titles(back), Titles(store));
    const CTag* power = back.FindByTitle(QStringLiteral("Power"));
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->m_strValue.isEmpty());
    EXPECT_TRUE(power->m_strLogField.isEmpty());
    EXPECT_EQ(power->m_bEnabled, 0);
    // My Name was set with channel -1 and still reads back under channel 3.
    EXPECT_EQ(back.GetValue(QStringLiteral("My Name"), 3), QStringLiteral("J") + QChar(0xF6) + QStringLiteral("rg"));
    EXPECT_TRUE(back.GetValue(QStringLiteral("Name"), -1).isEmpty());
}

// Unticked built-ins are saved as records marked locked, with an empty value; ticked built-ins are
// not written at all. On reload the two stay unticked, every built-in stays locked, and Callsign's
// value is not restored.
TEST(TagStoreFile, ABuiltInTagUntickedStaysUntickedAcrossASave)
{
    CTagStore store;
    store.SetDefaults();
    store.FindByTitle(QStringLiteral("Callsign"))->m_bEnabled = 0;
    store.FindByTitle(QStringLiteral("Notes"))->m_bEnabled = 0;
    store.SetValue(QStringLiteral("Callsign"), QStringLiteral("QT9XVK"), -1);
    const QString path = PathOf("tags.txt");
    store.Save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Marked locked, as copies that read only their own tags pass such records over.
    EXPECT_TRUE(bytes.contains("\r\n100 Callsign\r\n102 0\r\n103 0\r\n104 1\r\n106 \r\n-@-\r\n")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("100 Name")) << "a ticked built-in tag needs no record";

    CTagStore back;
    back.Load(path);
    EXPECT_EQ(Titles(back), kBuiltIn + kOwn);
    for (int i = 0; i < back.GetCount(); ++i) {
        const CTag* tag = back.GetAt(i);
        const bool unticked = tag->GetTitle() == QLatin1String("Callsign") || tag->GetTitle() == QLatin1String("Notes");
        EXPECT_EQ(tag->m_bEnabled, unticked ? 0 : 1) << tag->GetTitle().toStdString();
        EXPECT_EQ(tag->m_bLocked, i < kBuiltIn.size() ? 1 : 0) << tag->GetTitle().toStdString();
    }
    EXPECT_TRUE(back.GetValue(QStringLiteral("Callsign"), -1).isEmpty());
}

TEST(TagStoreEdits, DeleteUpdateReorderAndCopy)
{
    CTagStore store;
    store.SetDefaults();
    // Deleting a built-in tag leaves it in place at index 0. Deleting an own-station tag removes
    // it, taking the count from 18 to 17.
    store.DeleteByTitle(QStringLiteral("Callsign"));
    EXPECT_EQ(store.GetAt(0)->GetTitle(), QStringLiteral("Callsign"));
    store.DeleteByTitle(QStringLiteral("My Rig"));
    EXPECT_EQ(store.FindByTitle(QStringLiteral("My Rig")), nullptr);
    EXPECT_EQ(store.GetCount(), 17);

    store.SetValue(QStringLiteral("My QTH"), QStringLiteral("Leeds"), -1);
    // Update renames My QTH to Home and keeps its value "Leeds". An update of an unknown title, as
    // on the next lines, adds nothing.
    store.Update(QStringLiteral("My QTH"), QStringLiteral("Home"), QStringLiteral("my_city"), 1, 0, 0);
    const CTag* home = store.FindByTitle(QStringLiteral("Home"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->m_strValue, QStringLiteral("Leeds"));
    EXPECT_EQ(home->m_strLogField, QStringLiteral("my_city"));
    EXPECT_EQ(home->m_bEnabled, 0);
    store.Update(QStringLiteral("nothing"), QStringLiteral("x"), QString(), 0, 0, 0);
    EXPECT_EQ(store.FindByTitle(QStringLiteral("x")), nullptr);

    // Listed titles that exist move to the front in the given order, "unknown" is skipped, and the
    // rest keep their relative order: Callsign, then QTH.
    store.Reorder({QStringLiteral("Home"), QStringLiteral("unknown"), QStringLiteral("Name")});
    EXPECT_EQ(store.GetAt(0)->GetTitle(), QStringLiteral("Home"));
    EXPECT_EQ(store.GetAt(1)->GetTitle(), QStringLiteral("Name"));
    EXPECT_EQ(store.GetAt(2)->GetTitle(), QStringLiteral("Callsign"));
    EXPECT_EQ(store.GetAt(3)->GetTitle(), QStringLiteral("QTH"));
    EXPECT_EQ(store.GetCount(), 17);

    store.SetValue(QStringLiteral("Name"), QStringLiteral("Bob"), 12);
    // CopyFrom returns the number of tags copied, 17, and carries per-channel values. Changing the
    // copy leaves the source's "Bob" as it was.
    CTagStore copy;
    EXPECT_EQ(copy.CopyFrom(store), 17);
    EXPECT_EQ(copy.GetValue(QStringLiteral("Name"), 12), QStringLiteral("Bob"));
    copy.SetValue(QStringLiteral("Name"), QStringLiteral("Changed"), 12);
    EXPECT_EQ(store.GetValue(QStringLiteral("Name"), 12), QStringLiteral("Bob"));
}

TEST(TagStoreEdits, SetValuesPerChannelAndOwnStation)
{
    CTagStore store;
    store.SetDefaults();
    // Titles and values pair by position. "none" matches no tag, so "x" goes nowhere, and QTH has
    // no fourth value, so it stays empty. Name is set only for channel 2, while My Name also reads
    // back under -1.
    store.SetValues({QStringLiteral("Name"), QStringLiteral("My Name"), QStringLiteral("none"), QStringLiteral("QTH")},
                    {QStringLiteral("Ann"), QStringLiteral("Jo"), QStringLiteral("x")}, 2);
    EXPECT_EQ(store.GetValue(QStringLiteral("Name"), 2), QStringLiteral("Ann"));
    EXPECT_TRUE(store.GetValue(QStringLiteral("Name"), -1).isEmpty());
    EXPECT_EQ(store.GetValue(QStringLiteral("My Name"), -1), QStringLiteral("Jo"));
    EXPECT_TRUE(store.GetValue(QStringLiteral("QTH"), 2).isEmpty());
}

// Longitude counts west as positive. For -0.041667, 51.020833: east 0.041667 + 180 = 180.04, /20
// gives 9 = J; lat + 90 = 141.02, /10 gives 14 = O; squares 0 and 1; 0.041667 × 12 and 0.020833 ×
// 24 are 0.5 each, so A and A, making JO01AA.
TEST(LocatorFromPosition, SubSquareOfAPosition)
{
    struct Case {
        double lon;
        double lat;
        const char* locator;
    };
    const Case cases[] = {
        {-0.041667, 51.020833, "JO01AA"},
        {-0.958333, 51.520833, "JO01LM"},
        {0.0, 0.0, "JJ00AA"},
        {179.99, -89.99, "AA00AA"},
        {-179.99, 89.99, "RR99XX"},
    };
    for (const Case& c : cases) {
        // The buffer is prefilled with x, so a short write or missing terminator would show in the
        // comparison.
        char buffer[8] = "xxxxxxx";
        LatLongToLocator(buffer, c.lon, c.lat);
        EXPECT_STREQ(buffer, c.locator) << c.lon << " " << c.lat;
        EXPECT_EQ(LatLongToLocator(c.lon, c.lat), QString::fromLatin1(c.locator));
    }
    // Round trip through the centre of every tenth sub-square of one field.
    for (int i = 0; i < 24; i += 5) {
        const QString loc = QStringLiteral("IO91") + QChar('A' + i) + QChar('X' - i);
        double lon, lat;
        LocatorToLatLong(loc, lon, lat);
        EXPECT_EQ(LatLongToLocator(lon, lat), loc);
    }
    // Off the globe: six characters all the same, past the alphabet.
    EXPECT_EQ(LatLongToLocator(0, 90).size(), 6);
    // Latitude 90 falls past R, so the locator has six characters but is not valid.
    EXPECT_FALSE(IsValidLocator(LatLongToLocator(0, 90)));
    EXPECT_EQ(LatLongToLocator(std::nan(""), 1e300).size(), 6);
}

// Positions are whole seconds, with west positive. For {-1°, 52°}: 181° / 20 gives J, 142° / 10
// gives O, the squares are 0 and 2, the 1° left over is 60 min / 5 = 12 = M, and the latitude
// remainder 0 gives A, making JO02MA.
TEST(LocatorFromPosition, WholeSecondsOnTheEdgesOfSquares)
{
    constexpr long long kDegree = 3600, kMinute = 60;
    const struct {
        long long lonWest;
        long long lat;
        const char* locator;
    } cases[] = {
        // Each on the south-west corner of its square, field or sub-square.
        {-1 * kDegree, 52 * kDegree, "JO02MA"},
        {8 * kDegree, 47 * kDegree + 5 * kMinute, "IN67AC"},
        {0, 0, "JJ00AA"},
        {-20 * kDegree, 10 * kDegree, "KK00AA"},
        {-25 * kMinute, 47 * kDegree + 30 * kMinute, "JN07FM"},
        {180 * kDegree, -90 * kDegree, "AA00AA"},
        // A second short of an edge stays in the square before it.
        {1, -1, "II99XX"},
        {-1 * kDegree + 1, 52 * kDegree - 1, "JO01LX"},
        // The pole and 180 degrees east lie past the alphabet.
        {0, 90 * kDegree, "JS00AA"},
        {-180 * kDegree, 0, "SJ00AA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatLongSecondsToLocator(c.lonWest, c.lat), QString::fromLatin1(c.locator))
            << c.lonWest << " " << c.lat;
    // Far off the globe (and below it) still six characters, none valid.
    for (long long far : {-(1LL << 50), 1LL << 50}) {
        // Even at ±2^50 seconds the result keeps six characters, and it is never a valid locator.
        EXPECT_EQ(LatLongSecondsToLocator(far, far).size(), 6);
        EXPECT_FALSE(IsValidLocator(LatLongSecondsToLocator(far, far)));
    }
}

} // namespace
