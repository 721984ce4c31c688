// The memory list's tagged-line file: the exact lines and bytes of both
// forms, loading them back, and what the reader does with broken files.
#include "corvane/core/MemoryChannelList.h"

#include "platform/DataFolder.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Spaces are stripped first, so the byte text may be grouped as it reads best.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One 26-byte record, used raw throughout; its tag is checked below as "RPT R7  ".
const char* const kRepeater = "85 44 00 4B 81 00 08 00 00 00 00 DE 5B D4 00 00 EA 60 52 50 54 20 52 37 20 20";

// Each byte becomes three zero-padded decimal digits, so byte 5 gives "005" and byte 255 gives
// "255".
QString rawText(const QByteArray& bytes)
{
    QString text;
    for (char c : bytes)
        text += QString::asprintf("%03u", unsigned(uint8_t(c)));
    return text;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file gives a marker that no expected content matches, instead of an empty
    // array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A favourite-like stored record.
std::unique_ptr<CMemoryChannel> favourite()
{
    // Marked as a stored record; BuildTexts runs last so the texts reflect every value set before
    // it.
    auto c = std::make_unique<CMemoryChannel>();
    c->MarkAsStoredRecord();
    c->SetMode(0x08);
    c->SetRxFrequency(145500000);
    c->SetHasFrequency(true);
    c->SetTagOn(true);
    c->SetFmStep(3);
    c->SetOffset(60000);
    c->SetTag("CALL");
    c->SetFolder("VHF\\Calling");
    c->SetTitle("2 m calling");
    c->SetRepeaterSettings("1,600000,8,0,1,1");
    c->BuildTexts();
    return c;
}
} // namespace

TEST(MemoryListFile, DecodedFormLinesInTheirOrder)
{
    CMemoryChannelList list;
    list.Add(favourite());
    // A record opens with "#" and ends with "-@-"; code 120 comes after 105, and the raw-bytes
    // code 119 is absent from the decoded form.
    const QStringList expected = {"#",       "100 0",       "101 0",   "102 0",
                                  "103 0",   "104 1",       "105 1",   "120 1",
                                  "106 0",   "107 3",       "108 0",   "109 0",
                                  "110 0",   "111 8",       "112 0",   "113 0",
                                  "114 60000", "115 145500000", "116 CALL", "117 VHF\\Calling",
                                  "118 2 m calling", "121 1,600000,8,0,1,1", "-@-"};
    EXPECT_EQ(list.BuildLines(false), expected);
    // Byte-exact: CR LF between lines, none after the last.
    EXPECT_EQ(TaggedLines::ToBytes(list.BuildLines(false)).left(19), QByteArray("#\r\n100 0\r\n101 0\r\n10"));
}

TEST(MemoryListFile, RawFormCarriesOnlyBytesAndUse)
{
    // A radio list starts with 202 channels, and the raw form writes four lines for each.
    CRadioMemoryList list;
    list.GetChannel(0)->SetRawFromText(rawText(hex(kRepeater)));
    list.GetChannel(1)->SetRawFromText(rawText(hex(kRepeater)));
    list.GetChannel(1)->SetEmpty(false);
    list.GetChannel(1)->SetTitle("not saved");
    const QStringList lines = list.BuildLines(true);
    ASSERT_EQ(lines.size(), 202 * 4);
    // Only codes 119 and 120 appear, so the title set on channel 1 is not written; SetEmpty(false)
    // turns its 120 line from 1 to 0.
    EXPECT_EQ(lines.mid(0, 8), QStringList({"#", "119 " + rawText(hex(kRepeater)), "120 1", "-@-", "#",
                                            "119 " + rawText(hex(kRepeater)), "120 0", "-@-"}));
    // 26 bytes at three digits each give 78 characters after "119 ".
    EXPECT_EQ(lines[1].size(), 4 + 78);
    // A channel that was never read (or erased) is written as an empty one.
    EXPECT_EQ(lines[9], "119 " + QString("255").repeated(26));
}

TEST(MemoryListFile, SavedFileLoadsBackToTheSameEntries)
{
    // The prompter is cleared so the check that no box was shown counts only this test.
    testsupport::prompter().clear();
    const QString path = testsupport::dataFolder() + "/archive.txt";
    CRadioMemoryList list;
    list.GetChannel(3)->SetRawFromText(rawText(hex(kRepeater)));
    list.GetChannel(4)->SetRawFromText(rawText(hex(kRepeater)));
    list.GetChannel(4)->SetEmpty(false);
    // Channels 0 to 2 stay unread, so the first all-255 line belongs to channel 0 and the line
    // before it opens the record block.
    ASSERT_TRUE(list.SaveRaw(5, path));

    const QByteArray bytes = fileBytes(path);
    const QStringList lines = TaggedLines::FromBytes(bytes);
    EXPECT_EQ(TaggedLines::ToBytes(lines), bytes) << "CR LF throughout, nothing after the last line";
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    ASSERT_GT(lines.size(), 202 * 4);
    // The header opens with 60 '#' and the trailer ends with "#", 60 '#' and the file type line.
    EXPECT_EQ(lines.first(), QString(60, '#'));
    EXPECT_TRUE(lines.contains("#   Contents ..: Memory archive"));
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"#", QString(60, '#'), "#@filetype=5"}));
    // The record lines sit between header and trailer, exactly.
    const QStringList records = list.BuildLines(true);
    EXPECT_EQ(lines.mid(lines.indexOf("119 " + QString("255").repeated(26)) - 1, records.size()), records);

    CRadioMemoryList loaded;
    ASSERT_TRUE(loaded.Load(5, path));
    ASSERT_EQ(loaded.GetCount(), 202);
    for (int i = 0; i < 202; ++i) {
        // A channel without raw bytes may come back as an empty one with no frequency instead of
        // identical bytes.
        EXPECT_TRUE(loaded.GetChannel(i)->IsSameRaw(*list.GetChannel(i)) ||
                    (!list.GetChannel(i)->HasRawBytes() && !loaded.GetChannel(i)->HasFrequency()))
            << i;
        EXPECT_EQ(loaded.GetChannel(i)->GetKind(), CMemoryChannel::KIND_IMAGE);
        EXPECT_NE(dynamic_cast<CRadioMemoryChannel*>(loaded.GetChannel(i)), nullptr)
            << "the radio list loads records of its own class";
    }
    // The tag comes from the raw bytes, trailing spaces kept.
    EXPECT_EQ(loaded.GetChannel(3)->GetTag(), "RPT R7  ");
    EXPECT_FALSE(loaded.GetChannel(4)->IsUsed());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // The decoded form round-trips what it carries.
    CMemoryChannelList favourites;
    favourites.Add(favourite());
    // Type 4 is the decoded form; it loads back as a stored record whose mode 0x08 shows as "FM".
    ASSERT_TRUE(favourites.Save(4, path));
    CMemoryChannelList back;
    ASSERT_TRUE(back.Load(4, path));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.BuildLines(false), favourites.BuildLines(false));
    EXPECT_EQ(back.GetAt(0)->GetModeText(), "FM") << "a stored record shows its CAT mode name";
    EXPECT_EQ(back.GetAt(0)->GetRxFrequencyText(), "145.500.000");
    EXPECT_EQ(back.GetAt(0)->GetKind(), CMemoryChannel::KIND_STORED);
}

TEST(MemoryListFile, ReaderToleratesBrokenFiles)
{
    CMemoryChannelList list;
    // In the first record the 119 line comes after 120 and resets the used state; the second skips
    // unknown, malformed and empty lines; the third has no "-@-" and is dropped.
    list.LoadLines({"# comment", "120 0", "119 001002", "-@-",  // 120 before 119 is undone
                    "#", "119 " + rawText(hex(kRepeater)), "120 0", "999 unknown", "x12 bad", "", "-@-",
                    "#", "111 5", "115 7000000"});  // no terminator: dropped
    ASSERT_EQ(list.GetCount(), 2);
    const CMemoryChannel& first = *list.GetAt(0);
    EXPECT_TRUE(first.IsUsed());
    // "001002" gives two bytes, and the rest of the 26 are zero.
    EXPECT_EQ(first.GetRawBytes().toHex(' '), QByteArray(26, 0).replace(0, 2, "\x01\x02").toHex(' '));
    EXPECT_FALSE(list.GetAt(1)->IsUsed());
    EXPECT_EQ(list.GetAt(1)->GetTag(), "RPT R7  ");

    // A value set before the raw bytes of the same record is replaced by them;
    // folder and title survive.
    list.LoadLines({"#", "117 folder", "104 1", "116 label", "119 " + rawText(hex(kRepeater)), "-@-"});
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetTag(), "RPT R7  ");
    EXPECT_EQ(list.GetAt(0)->GetFolder(), "folder");

    // Codes are cut to a byte, numbers read their leading digits.
    list.LoadLines({"111 266", "115 14070000Hz", "100 2", "-@-"});
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetMode(), 10);
    EXPECT_EQ(list.GetAt(0)->GetRxFrequency(), 14070000u);
    EXPECT_TRUE(list.GetAt(0)->IsAttenuatorOn());
}

TEST(MemoryListFile, MissingFilesAndFailedWrites)
{
    testsupport::prompter().clear();
    CMemoryChannelList list;
    list.Add(favourite());
    // The list held one record; loading a missing file empties it, returns true and shows nothing.
    ASSERT_TRUE(list.Load(5, testsupport::dataFolder() + "/nothing-here.txt"));
    EXPECT_EQ(list.GetCount(), 0) << "a missing file is an empty list";
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "and no message";

    list.Add(favourite());
    // A save into a missing folder fails and shows one box captioned "Error".
    EXPECT_FALSE(list.Save(4, testsupport::dataFolder() + "/no/such/folder/fav.txt"));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");

    // The default path of a kind is the file of the program folder.
    EXPECT_EQ(CMemoryChannelList::KindPath(5), platform::dataFilePath("FT-817 Memory Archive.txt"));
    // SaveKind writes to the kind's default path, ending with CR LF and the type-4 line.
    ASSERT_TRUE(list.SaveKind(4));
    EXPECT_TRUE(fileBytes(platform::dataFilePath("FT-817 Favourites.txt")).endsWith("\r\n#@filetype=4"));
    CMemoryChannelList back;
    ASSERT_TRUE(back.LoadKind(4));
    EXPECT_EQ(back.GetCount(), 1);

    // A file written with LF only reads the same.
    const QString lfPath = testsupport::dataFolder() + "/lf.txt";
    // Every CR LF is turned into LF, and the load must still give identical lines.
    putBytes(lfPath, TaggedLines::ToBytes(list.BuildLines(false)).replace("\r\n", "\n"));
    ASSERT_TRUE(back.Load(4, lfPath));
    EXPECT_EQ(back.BuildLines(false), list.BuildLines(false));
}

TEST(MemoryListFile, EntriesMoveAndDeleteWhole)
{
    CMemoryChannelList list;
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<CMemoryChannel>();
        c->SetTitle(QString::number(i));
        list.Add(std::move(c));
    }
    auto titles = [&] {
        QStringList t;
        for (int i = 0; i < list.GetCount(); ++i)
            t << list.GetAt(i)->GetTitle();
        return t.join(',');
    };
    // A swap with an index past the end changes nothing.
    list.Swap(0, 3);
    EXPECT_EQ(titles(), "3,1,2,0");
    list.Swap(0, 9);
    EXPECT_EQ(titles(), "3,1,2,0");
    list.RemoveAt(1);
    EXPECT_EQ(titles(), "3,2,0");
    // After the removal two entries remain, so inserting at 2 appends; out-of-range TakeAt and
    // GetAt give null.
    auto taken = list.TakeAt(0);
    list.InsertAt(2, std::move(taken));
    EXPECT_EQ(titles(), "2,0,3");
    EXPECT_EQ(list.TakeAt(5), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);

    CRadioMemoryList radio;
    EXPECT_EQ(radio.GetCount(), 202);
    // AddChannel grows the radio list past its starting 202, and CopyList returns the number of
    // channels copied.
    radio.AddChannel();
    EXPECT_EQ(radio.GetCount(), 203);
    CRadioMemoryList copy;
    radio.GetChannel(5)->SetRawFromText(rawText(hex(kRepeater)));
    EXPECT_EQ(copy.CopyList(radio), 203);
    EXPECT_TRUE(copy.GetChannel(5)->IsSameRaw(*radio.GetChannel(5)));
}

TEST(MemoryListFile, TellsAListFileFromAnyOtherFile)
{
    struct Case {
        const char* what;
        QStringList lines;
        bool list;
    };
    // A type other than 4 or 5, a record line outside a record, or no record at all makes a file
    // not a list; a hand-made file without the closing lines still is one.
    const Case cases[] = {
        {"favourites", {"#", "118 Net", "115 14200000", "-@-", "#", "####", "#@filetype=4"}, true},
        {"an empty archive", {"# header", "#", "####", "#@filetype=5"}, true},
        {"band definitions", {"#", "100 20m", "-@-", "#", "####", "#@filetype=6"}, false},
        {"made by hand, no closing lines", {"#", "118 Net", "115 14200000", "-@-"}, true},
        {"prose", {"Dear diary,", "today the band was open."}, false},
        {"record lines but no record", {"118 Net", "115 14200000"}, false},
        {"a stray line among records", {"#", "118 Net", "-@-", "0"}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMemoryChannelList::IsListFile(c.lines), c.list) << c.what;

    // Load remembers what it found; a missing file is no list file.
    CMemoryChannelList list;
    const QString path = platform::dataFilePath(QStringLiteral("prose.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dear diary,\r\ntoday the band was open.");
    }
    // Prose loads as an empty list with true returned, but WasListFile stays false until a saved
    // list replaces it.
    EXPECT_TRUE(list.Load(5, path));
    EXPECT_FALSE(list.WasListFile());
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(list.SaveRaw(5, path));
    EXPECT_TRUE(list.Load(5, path));
    EXPECT_TRUE(list.WasListFile());
    // A missing file also loads true with WasListFile false.
    EXPECT_TRUE(list.Load(5, path + ".missing"));
    EXPECT_FALSE(list.WasListFile());
}

namespace {
// An archive of the given records (raw bytes), one channel each.
void fillArchive(CRadioMemoryList& list, std::initializer_list<char> lastBytes)
{
    // The list is cleared first; each channel differs from the others only in byte 25.
    list.RemoveAll();
    for (const char last : lastBytes) {
        QByteArray bytes = hex(kRepeater);
        bytes[25] = last;
        list.AddChannel()->SetRawFromText(rawText(bytes));
    }
}

QList<char> archiveHolds(const CMemoryChannelList& list)
{
    QList<char> lasts;
    for (int i = 0; i < list.GetCount(); ++i)
        lasts << list.GetAt(i)->GetRawBytes().at(25);
    // Sorted, so the result does not depend on the order of the channels.
    std::sort(lasts.begin(), lasts.end());
    return lasts;
}
} // namespace

// The program folder's memory archive: one that cannot be read (another
// encoding) is told and left as it is; one another copy of the program saved
// since it was read here keeps that copy's channels.
TEST(MemoryListFile, TheArchiveIsNeverWrittenOverBlindly)
{
    const QString path = CMemoryChannelList::KindPath(5);
    testsupport::prompter().clear();
    {
        // Seeds the archive at the kind path with one channel.
        CRadioMemoryList first;
        fillArchive(first, {'1'});
        ASSERT_TRUE(first.SaveRawKind(5));
    }

    // Copy 1 reads it; copy 2 adds channel 2 and saves; copy 1 adds channel 3.
    CRadioMemoryList copy1;
    ASSERT_TRUE(copy1.LoadKind(5));
    ASSERT_EQ(archiveHolds(copy1), QList<char>({'1'}));
    {
        CRadioMemoryList copy2;
        fillArchive(copy2, {'1', '2'});
        // A second copy writes the same file after copy 1 has read it.
        ASSERT_TRUE(copy2.SaveRaw(5, path));
    }
    // Copy 1's new channel starts as a copy of channel 0 and then gets '3' as its last byte.
    copy1.AddChannel()->SetRawFromText(copy1.GetAt(0)->GetRawText());
    {
        QByteArray three = copy1.GetAt(1)->GetRawBytes();
        three[25] = '3';
        copy1.GetAt(1)->SetRawFromText(rawText(three));
    }
    // The save finds the file changed since copy 1 read it, takes in channel '2', and says so in
    // one box.
    ASSERT_TRUE(copy1.SaveRawKind(5));
    EXPECT_EQ(archiveHolds(copy1), QList<char>({'1', '2', '3'})) << "the other copy's channel taken in";
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(
        "was changed by another copy of the program since it was read here: the memory channels it added or "
        "removed there were taken in"))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    // Reloading the merged file shows no box, because this copy's own save is what it read.
    testsupport::prompter().clear();
    CRadioMemoryList back;
    ASSERT_TRUE(back.LoadKind(5));
    EXPECT_EQ(archiveHolds(back), QList<char>({'1', '2', '3'}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // Turned into UTF-16 by an editor: told when read, and no save goes over it.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : fileBytes(path))
        utf16.append(c).append('\0');
    putBytes(path, utf16);
    CRadioMemoryList damaged;
    // The load fails and names the file, and the list stays empty.
    EXPECT_FALSE(damaged.LoadKind(5));
    EXPECT_EQ(damaged.GetCount(), 0);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains("FT-817 Memory Archive.txt"))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    fillArchive(damaged, {'4'});
    // The list remembers its failed read, so its save is refused with a second box and the file
    // keeps its UTF-16 bytes exactly.
    EXPECT_FALSE(damaged.SaveRawKind(5));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes[1].text.contains("could not be read when the Memory Manager read it"))
        << testsupport::prompter().m_boxes[1].text.toStdString();
    EXPECT_EQ(fileBytes(path), utf16);
}

// A channel added to the archive while the data folder is out of reach (a
// regular file takes its name), written by the retry once the folder is
// back, then deleted: it stays deleted, on disk and in the list, and nothing
// is said of another copy of the program, for none ran: the retried write is
// what the next save compares against.
TEST(MemoryListFile, AnArchiveChannelWrittenLaterAndThenDeletedStaysDeleted)
{
    const QString path = CMemoryChannelList::KindPath(5);
    {
        CRadioMemoryList first;
        fillArchive(first, {'1'});
        ASSERT_TRUE(first.SaveRawKind(5));
    }
    CRadioMemoryList archive;
    ASSERT_TRUE(archive.LoadKind(5));
    testsupport::prompter().clear();
    {
        // While the folder is blocked the save fails; leaving this scope unblocks it.
        testsupport::BlockedFolder blocked(QFileInfo(path).absolutePath());
        ASSERT_TRUE(blocked.IsBlocked());
        QByteArray two = archive.GetAt(0)->GetRawBytes();
        two[25] = '2';
        archive.AddChannel()->SetRawFromText(rawText(two));
        EXPECT_FALSE(archive.SaveRawKind(5));
    }
    // No kept write remains, so the pending write ran once the folder was back.
    ASSERT_EQ(CPendingWrites::RetryKept(), 0) << "the retry wrote it";
    {
        CRadioMemoryList written;
        ASSERT_TRUE(written.Load(5, path));
        ASSERT_EQ(archiveHolds(written), QList<char>({'1', '2'}));
    }

    // Deleting channel '2' and saving must leave only '1' on disk and in the list.
    archive.RemoveAt(1);
    ASSERT_TRUE(archive.SaveRawKind(5));
    CRadioMemoryList onDisk;
    ASSERT_TRUE(onDisk.Load(5, path));
    EXPECT_EQ(archiveHolds(onDisk), QList<char>({'1'}));
    EXPECT_EQ(archiveHolds(archive), QList<char>({'1'}));
    // The retried write is the base the next save compares against, so no box mentions another
    // copy.
    for (const auto& box : testsupport::prompter().m_boxes)
        EXPECT_FALSE(box.text.contains(QStringLiteral("another copy"))) << box.text.toStdString();
}
