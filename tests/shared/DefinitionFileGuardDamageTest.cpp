// A definitions file that ends inside a record, or holds a record that lost
// its end line, is named at start (which file, which record, where it
// stops); what could be read is kept, and no save writes over the file
// until it is moved away. A file chosen to load is not taken half.
#include "shared/DefinitionFileGuard.h"

#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kKind = 1;

QString contentsOf(int nKind)
{
    return nKind == kKind ? QStringLiteral("Thing definitions") : QString();
}

// Things: "#", "100 title", "101 text" (as many as it has), "102 flag",
// "-@-", between the banner and the closing lines the program writes.
CDefinitionFileGuard thingGuard()
{
    return CDefinitionFileGuard(kKind, QStringLiteral("thing"), {100, 101, 102}, &contentsOf,
                                {.repeatedCodes = {101}, .titleCode = 100});
}

const QString kRule(60, QLatin1Char('#'));

// Lines 1 to 6 the banner; ONE at 8-11, TWO at 13-17, THREE at 19-22 (each
// after its "#"); the closing lines 23-25.
QStringList wholeLines()
{
    return {kRule,     "#",         "#   Contents ..: Thing definitions", "#",       kRule,
            "#",       "#",         "100 ONE",                            "101 one", "102 1",
            "-@-",     "#",         "100 TWO",                            "101 a",   "101 b",
            "102 0",   "-@-",       "#",                                  "100 THREE", "101 three",
            "102 1",   "-@-",       "#",                                  kRule,     "#@filetype=1"};
}

QByteArray bytesOf(const QStringList& lines)
{
    return TaggedLines::ToBytes(lines);
}

// The bytes of the whole file up to and with line n (from 1), and the
// first k characters of line n + 1.
QByteArray cutAfter(int n, int k = 0)
{
    const QStringList lines = wholeLines();
    QByteArray bytes = bytesOf(lines.mid(0, n));
    if (n < lines.size())
        bytes += "\r\n" + lines[n].left(k).toLatin1();
    return bytes;
}

QStringList without(int n)
{
    QStringList lines = wholeLines();
    lines.removeAt(n - 1);
    return lines;
}

QString pathOf(const QString& name)
{
    const QString folder = testsupport::dataFolder() + QStringLiteral("/damaged");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Cut {
    const char* name;
    QByteArray bytes;
    QString why;  // empty: whole
};

std::vector<Cut> cuts()
{
    const QString noEnd = QStringLiteral("with no end line \"-@-\"");
    QStringList doubled = wholeLines();
    doubled.insert(17, "#");
    for (int i = 16; i >= 12; --i)
        doubled.insert(18, doubled[i]);
    return {
        {"cut inside the last record", cutAfter(19, 5),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing, \"THREE\", begins at line 19 "
         "and stops at line 20 " + noEnd},
        {"cut inside a middle record", cutAfter(14, 3),
         "it ends in the middle of a thing, as a file cut short does: the 2nd thing, \"TWO\", begins at line 13 "
         "and stops at line 15 " + noEnd},
        {"cut after a record's first line", cutAfter(19),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing, \"THREE\", begins at line 19 "
         "and stops at line 19 " + noEnd},
        {"cut one byte into a record's first line", cutAfter(18, 1),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing begins at line 19 and stops at "
         "line 19 " + noEnd},
        {"cut two bytes into a record's first line", cutAfter(18, 2),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing begins at line 19 and stops at "
         "line 19 " + noEnd},
        {"cut inside a record's first line", cutAfter(18, 6),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing, \"TH\", begins at line 19 "
         "and stops at line 19 " + noEnd},
        {"cut inside the first record", cutAfter(9, 3),
         "it ends in the middle of a thing, as a file cut short does: the 1st thing, \"ONE\", begins at line 8 "
         "and stops at line 10 " + noEnd},
        {"cut after the first record's first line", cutAfter(8),
         "it ends in the middle of a thing, as a file cut short does: the 1st thing, \"ONE\", begins at line 8 "
         "and stops at line 8 " + noEnd},
        {"cut inside the end line", cutAfter(21, 2),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing, \"THREE\", begins at line 19 "
         "and stops at line 22 " + noEnd},
        {"the end line alone removed", bytesOf(without(22)),
         "it ends in the middle of a thing, as a file cut short does: the 3rd thing, \"THREE\", begins at line 19 "
         "and stops at line 21 " + noEnd},
        {"a middle record's end line removed", bytesOf(without(17)),
         "the 2nd thing, \"TWO\", begins at line 13 and stops at line 16 " + noEnd +
             ": the lines of the next thing follow it from line 18"},
        {"cut after the last record", cutAfter(22),
         "it ends after its 3rd thing without its closing lines, as a file cut short does: things after it may be "
         "missing"},
        {"the whole file", bytesOf(wholeLines()), {}},
        {"a doubled record", bytesOf(doubled), {}},
        {"the whole file twice", bytesOf(wholeLines()) + "\r\n" + bytesOf(wholeLines()), {}},
        {"a stray line in a record", bytesOf(wholeLines()).replace("101 a", "\xFF\xFE" "101 a"), {}},
        {"a stray start of a code between records", bytesOf(wholeLines()).replace("\r\n100 TWO", "\r\n10\r\n100 TWO"),
         {}},
    };
}

} // namespace

// Where the records stop being whole, told by record and line.
TEST(DefinitionFileGuardDamage, NamesTheRecordAndWhereItStops)
{
    const CDefinitionFileGuard guard = thingGuard();
    for (const Cut& cut : cuts()) {
        SCOPED_TRACE(cut.name);
        const QStringList lines = TaggedLines::FromBytes(cut.bytes);
        ASSERT_TRUE(guard.Recognises(lines));
        EXPECT_EQ(guard.Damage(lines), cut.why);
    }
    // A record without a title is named by its place alone.
    EXPECT_EQ(guard.Damage({"#", "100 A", "-@-", "#", "102 1"}),
              "it ends in the middle of a thing, as a file cut short does: the 2nd thing begins at line 5 and "
              "stops at line 5 with no end line \"-@-\"");
    // A title is told as it is, whatever it holds.
    EXPECT_EQ(guard.Damage({"#", "100 50%1 %2", "101 x"}),
              "it ends in the middle of a thing, as a file cut short does: the 1st thing, \"50%1 %2\", begins at "
              "line 2 and stops at line 3 with no end line \"-@-\"");
    EXPECT_EQ(guard.Damage({}), QString());
}

// Records inside records (a band set's bands): one that lost its end line
// is named within its set.
TEST(DefinitionFileGuardDamage, NamesARecordInsideARecord)
{
    const CDefinitionFileGuard guard(6, QStringLiteral("band set"), {100, 101, 200, 201, 202, 203}, nullptr,
                                     {.recordEnd = QStringLiteral("@D@"),
                                      .titleCode = 101,
                                      .innerEnd = QStringLiteral("@B@"),
                                      .innerCodes = {200, 201, 202, 203},
                                      .innerTitleCode = 201,
                                      .innerNoun = QStringLiteral("band")});
    const QStringList set = {"100 1", "101 Low", "#", "200 1", "201 160m", "202 1810000", "203 2000000", "@B@", "#",
                             "200 1", "201 80m", "202 3500000", "203 3800000", "@B@", "#", "@D@", "#"};
    EXPECT_EQ(guard.Damage(set + set), QString());
    QStringList noBandEnd = set;
    noBandEnd.removeAt(13);
    EXPECT_EQ(guard.Damage(noBandEnd + set),
              "in the 1st band set, \"Low\", which begins at line 1, the 2nd band, \"80m\", begins at line 10 and "
              "stops at line 13 with no end line \"@B@\" before the band set's end line at line 15");
    noBandEnd = set;
    noBandEnd.removeAt(7);
    EXPECT_EQ(guard.Damage(set + noBandEnd),
              "in the 2nd band set, \"Low\", which begins at line 18, the 1st band, \"160m\", begins at line 21 and "
              "stops at line 24 with no end line \"@B@\": the lines of the next band follow it from line 26");
    EXPECT_EQ(guard.Damage(set + set.mid(0, 12)),
              "it ends in the middle of a band set, as a file cut short does: the 2nd band set, \"Low\", begins at "
              "line 18 and stops at line 29 with no end line \"@D@\"");
}

// The program folder's file damaged: named at start, what could be read is
// loaded, and every save leaves the file byte for byte as it was until it
// is moved away; the whole file loads with no word and saves.
TEST(DefinitionFileGuardDamage, ADamagedFileAtStartIsToldReadAndNeverSavedOver)
{
    const QString path = pathOf(QStringLiteral("Things.txt"));
    for (const Cut& cut : cuts()) {
        SCOPED_TRACE(cut.name);
        writeBytes(path, cut.bytes);
        testsupport::prompter().clear();
        CDefinitionFileGuard guard = thingGuard();
        QStringList lines;
        ASSERT_EQ(guard.ReadDefault(path, lines), CDefinitionFileGuard::Result::kRead);
        EXPECT_EQ(lines, TaggedLines::FromBytes(cut.bytes)) << "what could be read is kept";
        const QStringList saved = wholeLines() << "#" << "100 NEW" << "-@-";
        if (cut.why.isEmpty()) {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
            EXPECT_FALSE(guard.IsUnread());
            ASSERT_TRUE(guard.MaySave(path));
            ASSERT_TRUE(guard.WriteDefault(path, saved));
            EXPECT_EQ(readBytes(path), bytesOf(saved));
            continue;
        }
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QStringLiteral("The thing definitions file \"%1\" cannot be read whole (%2).\nWhat could be read of "
                                 "it was loaded. The program leaves the file as it is: changes to the things are not "
                                 "saved in it until it is moved away.")
                      .arg(QDir::toNativeSeparators(path), cut.why));
        EXPECT_TRUE(guard.IsUnread());
        EXPECT_TRUE(guard.IsDamaged());
        EXPECT_FALSE(guard.MaySave(path));
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text,
                  QStringLiteral("The things were not saved: \"%1\" could not be read whole when the program started, "
                                 "and saving would replace the things it holds.")
                      .arg(QDir::toNativeSeparators(path)));
        QStringList taken = saved;
        EXPECT_FALSE(guard.TakeInOthers(path, taken));
        EXPECT_EQ(readBytes(path), cut.bytes);
        // Closing names what was not saved as lost and leaves the file.
        EXPECT_TRUE(CPendingWrites::AtClose(false).contains(QStringLiteral("could not be read whole")));
        EXPECT_EQ(readBytes(path), cut.bytes);
        CPendingWrites::Reset();

        // Moved away by the operator: the next save writes the file anew.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".cut")));
        EXPECT_TRUE(guard.MaySave(path));
        ASSERT_TRUE(guard.WriteDefault(path, saved));
        EXPECT_FALSE(guard.IsUnread());
        EXPECT_EQ(readBytes(path), bytesOf(saved));
        QFile::remove(path + QStringLiteral(".cut"));
    }
    CPendingWrites::Reset();
}

// Collected for one box at start (two files read together): the file
// nothing was loaded from, and the damaged one loaded as far as it goes.
TEST(DefinitionFileGuardDamage, OneBoxNamesARefusedAndADamagedFile)
{
    const QString refused = pathOf(QStringLiteral("Foreign.txt"));
    const QString damaged = pathOf(QStringLiteral("Cut.txt"));
    writeBytes(refused, "Dear Sir,\r\nthank you");
    writeBytes(damaged, cutAfter(19, 5));
    testsupport::prompter().clear();
    CDefinitionFileGuard first = thingGuard(), second = thingGuard();
    CDefinitionFileGuard::Unread unread;
    QStringList lines;
    EXPECT_EQ(first.ReadDefault(refused, lines, &unread), CDefinitionFileGuard::Result::kRefused);
    EXPECT_EQ(second.ReadDefault(damaged, lines, &unread), CDefinitionFileGuard::Result::kRead);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "told together";
    CDefinitionFileGuard::TellUnread(unread);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const QString text = testsupport::prompter().m_boxes[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"%1\" is not a thing definitions file: it holds no things.\nNothing "
                                               "was loaded.\n \nThe thing definitions file \"%2\" cannot be read "
                                               "whole (it ends in the middle of a thing")
                                    .arg(QDir::toNativeSeparators(refused), QDir::toNativeSeparators(damaged))))
        << text.toStdString();
    EXPECT_FALSE(first.MaySave(refused));
    EXPECT_FALSE(second.MaySave(damaged));
    EXPECT_EQ(readBytes(damaged), cutAfter(19, 5));
    CPendingWrites::Reset();
}

// A file chosen to load that is damaged is refused whole, and told so; a
// whole one reads.
TEST(DefinitionFileGuardDamage, ADamagedFileChosenToLoadIsRefusedAndTold)
{
    const QString path = pathOf(QStringLiteral("Chosen.txt"));
    for (const Cut& cut : cuts()) {
        SCOPED_TRACE(cut.name);
        writeBytes(path, cut.bytes);
        testsupport::prompter().clear();
        const CDefinitionFileGuard guard = thingGuard();
        QStringList lines;
        QString why;
        const CDefinitionFileGuard::Result result = guard.Read(path, lines, &why);
        if (cut.why.isEmpty()) {
            EXPECT_EQ(result, CDefinitionFileGuard::Result::kRead);
            continue;
        }
        ASSERT_EQ(result, CDefinitionFileGuard::Result::kRefused);
        EXPECT_EQ(why, cut.why);
        guard.TellNotLoaded(path, why);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QStringLiteral("The thing definitions file \"%1\" cannot be read whole (%2).\nNothing was loaded.")
                      .arg(QDir::toNativeSeparators(path), cut.why));
    }
}
