/*
 * Tests for how CBandSetList and CBandSet save, load, copy and order band sets, and how they build
 * a band plan from a set. They also cover where the defaults come from, and how a save behaves
 * when another copy of the program changed the file, when the file holds no sets, or when the
 * folder cannot be reached. The helpers read and write raw bytes and strip a file's comment header
 * and three closing lines, so the record body can be compared byte for byte. All tests share the
 * data folder from testsupport and its scripted prompter, whose recorded message boxes stand for
 * what the operator is told.
 */
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/organisers/BandSetList.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares unequal to any
// expected content rather than stopping the test.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed assertion here returns only from this helper; the calling test goes on and fails
    // later on the file's contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The records of a file, without the comment lines of its header.
QByteArray bodyOf(const QByteArray& file)
{
    // Leading lines that begin with '#' are dropped until the first record, so only the footer is
    // left to cut after the records.
    QStringList lines = TaggedLines::FromBytes(file);
    while (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('#')))
        lines.removeFirst();
    // The closing lines: "#", the rule, the filetype.
    lines = lines.mid(0, lines.size() - 3);
    return TaggedLines::ToBytes(lines);
}

QString definitionsPath()
{
    // The file SaveDefinitions writes and LoadFile(6) reads, as the first test's round trip shows.
    return QDir(testsupport::dataFolder()).filePath(QStringLiteral("FT-817 Band Definitions.txt"));
}

// Sets are enabled unless a test passes 0, which then saves as the record "100 0".
CBandSet makeSet(const QString& title, int enabled = 1)
{
    CBandSet set;
    set.SetTitle(title);
    set.SetEnabled(enabled);
    return set;
}

// Titles come in the list's own order, so each comparison also checks the order: append order
// after AddCopy, sorted order after a load.
QStringList titles(const CBandSetList& list)
{
    QStringList t;
    for (int i = 0; i < list.GetCount(); ++i)
        t << list.GetAt(i)->GetTitle();
    return t;
}

} // namespace

TEST(BandSetList, SavesTheRecordLayoutByteForByte)
{
    CBandSetList list;
    CBandSet low = makeSet(QStringLiteral("Low bands"));
    low.AddBand(1, 7000000, 7100000, QStringLiteral("40m"));
    list.AddCopy(low);
    list.AddCopy(makeSet(QStringLiteral("Nothing yet"), 0));
    ASSERT_TRUE(list.SaveDefinitions());

    const QByteArray file = readBytes(definitionsPath());
    // Worked layout: 100 and 101 hold a set's flag and title, and 200 to 203 hold a band's flag,
    // title, from and to. @B@ ends a band and @D@ ends a set, and each block is followed by a lone
    // "#". The set with flag 0 has no band lines at all.
    EXPECT_EQ(bodyOf(file), QByteArray("100 1\r\n101 Low bands\r\n#\r\n"
                                       "200 1\r\n201 40m\r\n202 7000000\r\n203 7100000\r\n@B@\r\n#\r\n"
                                       "@D@\r\n#\r\n"
                                       "100 0\r\n101 Nothing yet\r\n#\r\n@D@\r\n#"));
    // The filetype line is the last line, with no line end after it.
    EXPECT_TRUE(file.endsWith("#\r\n" + QByteArray(60, '#') + "\r\n#@filetype=6"));
    // The header opens with a rule of 60 '#' characters and a lone "#", the same rule that comes
    // before the footer.
    EXPECT_TRUE(file.startsWith(QByteArray(60, '#') + "\r\n#\r\n"));

    CBandSetList back;
    // Kind 6 is the same number that the saved footer carries as "#@filetype=6".
    back.LoadFile(6);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(0)->GetBandCount(), 1);
    EXPECT_EQ(back.GetAt(0)->GetBand(0)->GetTitle(), "40m");
    EXPECT_EQ(back.GetAt(1)->GetEnabled(), 0);
    EXPECT_EQ(back.GetAt(1)->GetBandCount(), 0);
}

// A load with no file on disk clears the list and shows no box. An empty list still saves to a
// file, and reloading that file clears the list again.
TEST(BandSetList, EmptyListAndMissingFile)
{
    CBandSetList list;
    list.AddCopy(makeSet(QStringLiteral("stale")));
    list.LoadFile(6);  // no file: empty, nothing said
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // The saved file of an empty list holds only comment lines, and it is not empty.
    ASSERT_TRUE(list.SaveDefinitions());
    const QStringList lines = TaggedLines::FromBytes(readBytes(definitionsPath()));
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QLatin1Char('#'))) << line.toStdString();
    list.AddCopy(makeSet(QStringLiteral("x")));
    list.LoadFile(6);
    EXPECT_EQ(list.GetCount(), 0);
}

// Table-driven checks of ParseLines fed bare records with no header. The enabled flags and band
// counts are checked position by position against each case.
TEST(BandSetList, ReaderRules)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList titles;
        QList<int> enabled;
        QList<int> bandCounts;
    };
    // In the first case, titles sort by character code: "A"(65) < "B"(66) < "a"(97) < "b"(98), so
    // upper case comes before lower. In the second case, the second set has no 101 record and
    // takes "First". Its band with flag 0 still counts, which gives two bands.
    const QList<Case> cases = {
        {"sorted by title, code by code",
         {"101 b", "@D@", "101 A", "@D@", "101 a", "@D@", "101 B", "@D@"},
         {"A", "B", "a", "b"},
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"a set without its own title takes the one before",
         {"100 1", "101 First", "200 1", "201 x", "@B@", "@D@", "200 1", "201 y", "@B@", "200 0", "@B@", "@D@"},
         {"First", "First"},
         {1, 1},
         {1, 2}},
        {"an end line with a blank closes nothing",
         {"101 S", "200 1", "201 band", "@B@ ", "@D@"},
         {"S"},
         {0},
         {0}},
        {"unclosed band and set are dropped",
         {"101 Kept", "@D@", "101 Lost", "200 1", "@B@", "201 open band"},
         {"Kept"},
         {0},
         {0}},
        {"non-zero flags load as 1, odd codes ignored, short lines empty",
         {"100 5", "101", "999 junk", "abc", "", "@D@"},
         {""},
         {1},
         {0}},
    };
    for (const Case& c : cases) {
        CBandSetList list;
        list.ParseLines(c.lines);
        EXPECT_EQ(titles(list), c.titles) << c.name;
        // Bounding by both sizes keeps a list longer than the case from indexing past its tables;
        // a count mismatch is already caught by the titles check.
        for (int i = 0; i < list.GetCount() && i < c.enabled.size(); ++i) {
            EXPECT_EQ(list.GetAt(i)->GetEnabled(), c.enabled[i]) << c.name;
            EXPECT_EQ(list.GetAt(i)->GetBandCount(), c.bandCounts[i]) << c.name;
        }
    }
}

TEST(BandSetList, ValuesSurviveASaveUnchanged)
{
    // Reversed edges, an enabled value of 5, Latin-1 text and a number with
    // trailing junk.
    writeBytes(definitionsPath(), "# header\r\n100 5\r\n101 Caf\xe9\r\n#\r\n200 7\r\n201 Reverse\r\n"
                                  "202 7100000\r\n203 7000000xyz\r\n@B@\r\n@D@\r\n#@filetype=6");
    CBandSetList list;
    list.LoadFile(6);
    ASSERT_EQ(list.GetCount(), 1);
    const CBandEntry* band = list.GetAt(0)->GetBand(0);
    ASSERT_NE(band, nullptr);
    // The edges load in the order written, with no swap. The band flag of 7 reads as 1.
    EXPECT_EQ(band->GetFrom(), 7100000u);
    EXPECT_EQ(band->GetTo(), 7000000u);
    EXPECT_EQ(band->GetEnabled(), 1);
    EXPECT_EQ(list.GetAt(0)->GetTitle(), QString::fromLatin1("Caf\xe9"));
    ASSERT_TRUE(list.SaveDefinitions());
    // On the saved copy, the flags 5 and 7 become 1, the "xyz" after the number is gone, and é
    // stays one byte (\xe9).
    EXPECT_EQ(bodyOf(readBytes(definitionsPath())),
              QByteArray("100 1\r\n101 Caf\xe9\r\n#\r\n200 1\r\n201 Reverse\r\n202 7100000\r\n203 7000000\r\n"
                         "@B@\r\n#\r\n@D@\r\n#"));
}

TEST(BandSetList, CopiesAreDeepAndPositionsHold)
{
    CBandSetList list;
    CBandSet a = makeSet(QStringLiteral("a"));
    a.AddBand(1, 1, 2, QStringLiteral("one"));
    list.AddCopy(a);
    list.AddCopy(makeSet(QStringLiteral("c")));
    // Inserting at 1 puts "b" between "a" and "c", while AddCopy appended.
    list.InsertCopyAt(1, makeSet(QStringLiteral("b")));
    EXPECT_EQ(titles(list), QStringList({"a", "b", "c"}));
    list.ReplaceAt(2, makeSet(QStringLiteral("C")));
    list.RemoveAt(0);
    EXPECT_EQ(titles(list), QStringList({"b", "C"}));
    // Index 7 is past the end and -1 is before the start; neither call changes the list, so the
    // count stays 2.
    list.RemoveAt(7);
    list.ReplaceAt(-1, a);
    EXPECT_EQ(list.GetCount(), 2);

    CBandSetList copy;
    copy.AddCopy(a);
    // Changing the original after AddCopy leaves the list's copy with "one", which shows that
    // bands are copied and not shared.
    a.GetBand(0)->SetTitle(QStringLiteral("changed"));
    EXPECT_EQ(copy.GetAt(0)->GetBand(0)->GetTitle(), "one");
    // CopyFrom is checked the same way: a change in the source after the copy does not reach the
    // destination.
    list.CopyFrom(copy);
    copy.GetAt(0)->GetBand(0)->SetFrom(99);
    EXPECT_EQ(list.GetAt(0)->GetBand(0)->GetFrom(), 1u);
    CBandSet self = a;
    // Assigning through a reference to the same object makes the assignment a self-assignment; the
    // set must keep its one band.
    const CBandSet& same = self;
    self = same;  // survives being given itself
    EXPECT_EQ(self.GetBandCount(), 1);
}

// Only enabled bands reach the plan, in set order: 40m, then 80m, with 20m left out because its
// flag is 0. The reversed 7100000..7000000 comes out as 7000000..7100000.
TEST(BandSetList, PlanOfASetHoldsItsEnabledRanges)
{
    CBandSet set = makeSet(QStringLiteral("Mine"));
    set.AddBand(1, 7100000, 7000000, QStringLiteral("40m"));
    set.AddBand(0, 14000000, 14350000, QStringLiteral("20m"));
    set.AddBand(1, 3500000, 3800000, QStringLiteral("80m"));
    CBandPlan plan;
    // The plan is filled from the standard first, so a count of 2 afterwards shows the set's bands
    // took the place of what it held.
    plan.BuildStandard(0);
    set.BuildPlan(plan);
    EXPECT_EQ(plan.GetTitle(), "Mine");
    ASSERT_EQ(plan.GetCount(), 2);
    EXPECT_EQ(plan.GetEntry(0)->GetFrom(), 7000000u);
    EXPECT_EQ(plan.GetEntry(0)->GetTo(), 7100000u);
    EXPECT_EQ(plan.GetEntry(1)->GetTitle(), "80m");
    EXPECT_EQ(plan.GetEntry(1)->GetShown(), 1);
}

TEST(BandSetList, DefaultsComeFromTheShippedFileUnlessTheOperatorHasOne)
{
    QDir(testsupport::rootFolder()).mkpath(QStringLiteral("shipped"));
    const QString shipped = QDir(testsupport::rootFolder()).filePath(QStringLiteral("shipped"));
    // The shipped folder is a static setting, so it is cleared at the end to keep it out of later
    // tests.
    CBandSetList::SetShippedFolder(shipped);

    CBandSetList list;
    list.AddCopy(makeSet(QStringLiteral("untouched")));
    testsupport::prompter().clear();
    // With neither file present, LoadDefaults returns false and shows one error box naming the
    // file expected in the data folder. The list keeps what it had.
    EXPECT_FALSE(list.LoadDefaults());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes.first();
    EXPECT_EQ(box.caption, "Defaults");
    EXPECT_EQ(box.text, "Unable to open " +
                            QDir(testsupport::dataFolder()).filePath(QStringLiteral("FT-817 Default Band Definitions.txt")));
    // 0xF0 masks the icon bits of the box style.
    EXPECT_EQ(box.style & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(titles(list), QStringList({"untouched"}));

    writeBytes(QDir(shipped).filePath(QStringLiteral("FT-817 Default Band Definitions.txt")),
               "101 Shipped\r\n@D@\r\n#@filetype=7");
    // With the shipped file present and no own file, the shipped sets replace the list.
    EXPECT_TRUE(list.LoadDefaults());
    EXPECT_EQ(titles(list), QStringList({"Shipped"}));

    writeBytes(QDir(testsupport::dataFolder()).filePath(QStringLiteral("FT-817 Default Band Definitions.txt")),
               "101 Own\r\n@D@\r\n101 Also own\r\n@D@");
    // The operator's file in the data folder is preferred over the shipped one, and its sets come
    // back sorted: "Also own" before "Own".
    EXPECT_TRUE(list.LoadDefaults());
    EXPECT_EQ(titles(list), QStringList({"Also own", "Own"}));
    CBandSetList::SetShippedFolder(QString());
}

TEST(BandSetList, TheShippedDefaultsAreAValidDefinitionsFile)
{
    // The defaults file is looked for in the build's bin folder, beside the program.
    const QString path = QDir(testsupport::buildDir()).filePath(QStringLiteral("bin/FT-817 Default Band Definitions.txt"));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.endsWith("#@filetype=7"));
    // Every '\n' must belong to a "\r\n" pair; a file with no '\n' at all passes.
    EXPECT_FALSE(bytes.contains('\n') && bytes.count('\n') != bytes.count("\r\n"));
    CBandSetList list;
    list.Load(path);
    ASSERT_GE(list.GetCount(), 3);
    for (int i = 0; i < list.GetCount(); ++i) {
        const CBandSet* set = list.GetAt(i);
        EXPECT_FALSE(set->GetTitle().isEmpty());
        ASSERT_GT(set->GetBandCount(), 0) << set->GetTitle().toStdString();
        for (int b = 0; b < set->GetBandCount(); ++b) {
            // Each band must run strictly upwards, with from below to.
            EXPECT_LT(set->GetBand(b)->GetFrom(), set->GetBand(b)->GetTo()) << set->GetTitle().toStdString();
            EXPECT_FALSE(set->GetBand(b)->GetTitle().isEmpty());
        }
    }
    // It saves back to the same records.
    const QString copy = QDir(testsupport::dataFolder()).filePath(QStringLiteral("copy.txt"));
    // Kind 7 matches the "#@filetype=7" footer; the record bodies must match exactly, so a load
    // and save of the defaults changes nothing.
    ASSERT_TRUE(list.Save(7, copy));
    EXPECT_EQ(bodyOf(readBytes(copy)), bodyOf(bytes));
}

// Two copies of the program on the same folder: a save takes in the sets the
// other copy saved or removed since, and says so.
TEST(BandSetList, AnotherCopysSetsAreTakenInNotWrittenOver)
{
    CBandSetList seed;
    seed.AddCopy(makeSet(QStringLiteral("SET_ZERO")));
    // SaveFile writes the list to the definitions file, and LoadDefinitions then gives "first" the
    // file as it stood.
    ASSERT_TRUE(seed.SaveFile(CBandSetList::kDefinitionsKind));
    CBandSetList first;
    first.LoadDefinitions();

    first.AddCopy(makeSet(QStringLiteral("SET_ONE")));
    ASSERT_TRUE(first.SaveDefinitions());
    testsupport::prompter().clear();
    // The other copy removes SET_ZERO and adds SET_TWO.
    CBandSetList other;
    other.CopyFrom(first);
    // AddCopy appended SET_ONE, so index 0 is SET_ZERO.
    other.RemoveAt(0);
    other.AddCopy(makeSet(QStringLiteral("SET_TWO")));
    ASSERT_TRUE(other.SaveFile(CBandSetList::kDefinitionsKind));
    first.AddCopy(makeSet(QStringLiteral("SET_THREE")));
    // This save takes in SET_TWO and leaves out SET_ZERO, both changes that "other" made. It keeps
    // SET_ONE and adds SET_THREE, and the file comes out sorted.
    ASSERT_TRUE(first.SaveDefinitions());
    CBandSetList onDisk;
    onDisk.Load(definitionsPath());
    EXPECT_EQ(titles(onDisk), (QStringList{"SET_ONE", "SET_THREE", "SET_TWO"}));
    // The list in memory is brought into line with what was written.
    EXPECT_EQ(titles(first), titles(onDisk));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QStringLiteral("changed by another copy")));
}

// A file that holds something but no set (another encoding) is told at
// loading and never saved over.
TEST(BandSetList, ADamagedFileIsToldAndNeverSavedOver)
{
    CBandSetList seed;
    seed.AddCopy(makeSet(QStringLiteral("SET_OWN")));
    ASSERT_TRUE(seed.SaveFile(CBandSetList::kDefinitionsKind));
    const QByteArray latin = readBytes(definitionsPath());
    // UTF-16LE with its byte-order mark, made by following each single byte with a zero byte. The
    // records no longer read as any set.
    QByteArray utf16("\xff\xfe");
    for (char c : latin)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    writeBytes(definitionsPath(), utf16);
    testsupport::prompter().clear();

    CBandSetList list;
    list.LoadDefinitions();
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("\"%1\" is not a band definitions file: it holds no band sets.\nNothing was loaded.")
                  .arg(QDir::toNativeSeparators(definitionsPath())));
    list.AddCopy(makeSet(QStringLiteral("SET_NEW")));
    // The refused save leaves the file byte for byte as it was and adds a second box.
    EXPECT_FALSE(list.SaveDefinitions());
    EXPECT_EQ(readBytes(definitionsPath()), utf16);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes[1].text.startsWith(QStringLiteral("The band sets were not saved: ")));
    // Closing names the set that could not be saved as lost, and still
    // leaves the file as it is.
    EXPECT_EQ(CPendingWrites::AtClose(false),
              testsupport::prompter().m_boxes[1].text +
                  QStringLiteral("\nWhat was not saved is lost when the program ends."));
    EXPECT_EQ(readBytes(definitionsPath()), utf16);

    // Nor by any other save of the program (the file's own writer).
    list.RemoveAll();
    // Even an empty list is not written over the damaged file by SaveFile.
    EXPECT_FALSE(list.SaveFile(CBandSetList::kDefinitionsKind));
    EXPECT_EQ(readBytes(definitionsPath()), utf16);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 3);
    EXPECT_TRUE(testsupport::prompter().m_boxes[2].text.startsWith(QStringLiteral("The band sets were not saved: ")));
    // The third box is dropped so that the count check after the next save is still against two.
    testsupport::prompter().m_boxes.removeLast();

    // An empty file of sets is a file of sets (put in the damaged one's
    // place by the operator).
    const QString empty = definitionsPath() + QStringLiteral(".empty");
    // A file saved from the empty list is put in place of the damaged one; once loaded, it counts
    // as a file of sets.
    ASSERT_TRUE(list.Save(CBandSetList::kDefinitionsKind, empty));
    ASSERT_TRUE(QFile::remove(definitionsPath()) && QFile::rename(empty, definitionsPath()));
    list.LoadDefinitions();
    list.AddCopy(makeSet(QStringLiteral("SET_NEW")));
    EXPECT_TRUE(list.SaveDefinitions());
    // Still two boxes: the save went through without a message.
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty()) << "the sets went in";
}

// The factory defaults copied over the operator's own file hold band sets as
// much as a file this program saved.
TEST(BandSetList, TheFactoryDefaultsCopiedOverTheOwnFileAreItsBandSets)
{
    CBandSetList defaults;
    defaults.AddCopy(makeSet(QStringLiteral("SET_DEFAULT")));
    // The defaults kind is written at the definitions path, and LoadDefinitions and
    // SaveDefinitions treat it as an ordinary file of sets with no box.
    ASSERT_TRUE(defaults.Save(CBandSetList::kDefaultsKind, definitionsPath()));

    CBandSetList list;
    list.LoadDefinitions();
    EXPECT_EQ(titles(list), QStringList{"SET_DEFAULT"});
    list.AddCopy(makeSet(QStringLiteral("SET_OWN")));
    EXPECT_TRUE(list.SaveDefinitions());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    CBandSetList onDisk;
    onDisk.Load(definitionsPath());
    EXPECT_EQ(titles(onDisk), (QStringList{"SET_DEFAULT", "SET_OWN"}));
}

// A file laid out otherwise than this program writes it (a stray line, a set
// without its flag): a set another copy removed since it was read goes here
// too, not back into the file.
TEST(BandSetList, ASetAnotherCopyRemovedGoesAlsoFromAFileLaidOutByHand)
{
    // The first set has no 100 record and the second carries an unknown 999 line, so the file is
    // not laid out the way this program writes it.
    writeBytes(definitionsPath(), "101 SET_GONE\r\n@D@\r\n100 1\r\n101 SET_KEPT\r\n999 a note\r\n@D@\r\n");
    CBandSetList first;
    first.LoadDefinitions();
    ASSERT_EQ(titles(first), (QStringList{"SET_GONE", "SET_KEPT"}));

    CBandSetList other;
    other.Load(definitionsPath());
    // Index 0 is SET_GONE, the first in sorted order.
    other.RemoveAt(0);
    ASSERT_TRUE(other.SaveFile(CBandSetList::kDefinitionsKind));
    first.AddCopy(makeSet(QStringLiteral("SET_NEW")));
    // The merge leaves SET_GONE out here too, even though the file was not laid out by this
    // program.
    ASSERT_TRUE(first.SaveDefinitions());
    CBandSetList onDisk;
    onDisk.Load(definitionsPath());
    EXPECT_EQ(titles(onDisk), (QStringList{"SET_KEPT", "SET_NEW"}));
    EXPECT_EQ(titles(first), titles(onDisk));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QStringLiteral("changed by another copy")));
}

// A set added while the data folder is out of reach (a regular file takes
// its name), written by the retry once the folder is back, then removed: it
// stays removed, on disk and in the list, and nothing is said of another
// copy of the program, for none ran: the retried write is what the next
// save compares against.
TEST(BandSetList, ASetWrittenLaterAndThenRemovedStaysRemoved)
{
    CBandSetList seed;
    seed.AddCopy(makeSet(QStringLiteral("SET_ONE")));
    ASSERT_TRUE(seed.SaveFile(CBandSetList::kDefinitionsKind));
    CBandSetList list;
    list.LoadDefinitions();
    testsupport::prompter().clear();
    {
        // The folder stays blocked only while this object lives. Leaving the braces gives the
        // folder back, and the retried write then goes through.
        testsupport::BlockedFolder blocked(QFileInfo(definitionsPath()).absolutePath());
        ASSERT_TRUE(blocked.IsBlocked());
        list.AddCopy(makeSet(QStringLiteral("SET_X")));
        EXPECT_FALSE(list.SaveDefinitions());
    }
    // A count of 0 means nothing is left waiting, so SET_X was written by the retry.
    ASSERT_EQ(CPendingWrites::RetryKept(), 0) << "the retry wrote it";
    CBandSetList written;
    written.Load(definitionsPath());
    ASSERT_EQ(titles(written), (QStringList{"SET_ONE", "SET_X"}));

    // The position is looked up because SET_X sits wherever AddCopy left it.
    list.RemoveAt(int(titles(list).indexOf(QStringLiteral("SET_X"))));
    ASSERT_TRUE(list.SaveDefinitions());
    CBandSetList onDisk;
    onDisk.Load(definitionsPath());
    EXPECT_EQ(titles(onDisk), QStringList{"SET_ONE"});
    EXPECT_EQ(titles(list), QStringList{"SET_ONE"});
    // The retried write is what this save compares against, so no box may speak of another copy.
    for (const auto& box : testsupport::prompter().m_boxes)
        EXPECT_FALSE(box.text.contains(QStringLiteral("another copy"))) << box.text.toStdString();
}
