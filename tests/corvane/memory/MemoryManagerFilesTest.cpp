// The Memory Manager on the simulator, loading files: Load from file
// refuses what is no memory archive or is cut short before anything changes,
// takes records with codes it cannot name, and shows no empty records; and
// memory records the FT-817 cannot receive, marked wherever they come from
// and never written into the radio.
#include "MemoryManagerFixture.h"
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/MemoryChannelList.h"
#include "corvane/memory/MemoryManagerDialog.h"
#include "platform/Prompter.h"
#include "shared/TaggedLines.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace memtest;
using D = CMemoryManagerDialog;

// Memory > Load from file refuses what is not a memory archive, with a
// message, before anything changes: not the list, not the marks, not the
// radio.
TEST_F(Manager, LoadingAFileThatIsNoArchiveChangesNothing)
{
    start();
    open();
    CRadioMemoryList good;
    makeRecord(*good.GetChannel(0), "GOOD", 7074000);
    const QString goodRaw = good.GetChannel(0)->GetRawText();
    auto rawWith = [&](std::initializer_list<std::pair<int, int>> bytes) {
        QString raw = goodRaw;
        for (const auto& [byte, value] : bytes)
            raw.replace(3 * byte, 3, QString::asprintf("%03d", value));
        return raw;
    };
    const struct {
        const char* what;
        QStringList lines;
        const char* reason;  // in the message; empty: the plain refusal
    } files[] = {
        {"the operator's example", {"hello", "119 999999", "120 1"}, ""},
        {"the example with its terminator", {"hello", "119 999999", "120 1", "-@-"}, ""},
        {"short raw bytes", {"#", "119 999999", "120 1", "-@-", "#@filetype=5"},
         "The file is cut short: record 1 holds 6 of the 78 digits of its bytes"},
        {"letters in the raw bytes", {"#", "119 " + QString(goodRaw).replace(0, 3, "abc"), "120 1", "-@-", "#@filetype=5"},
         "record 1: its bytes are not 26"},
        {"a byte above 255", {"#", "119 " + rawWith({{20, 300}}), "120 1", "-@-", "#@filetype=5"}, "above 255"},
        {"a second record of 0 Hz",
         {"#", "119 " + goodRaw, "120 1", "-@-", "#", "119 " + rawWith({{10, 0}, {11, 0}, {12, 0}, {13, 0}}), "120 1",
          "-@-", "#@filetype=5"},
         "record 2: its receive frequency 0 Hz"},
        {"a label of control characters", {"#", "119 " + rawWith({{18, 1}}), "120 1", "-@-", "#@filetype=5"},
         "label holds the character code 1"},
        {"a used flag of 7", {"#", "119 " + goodRaw, "120 7", "-@-", "#@filetype=5"}, "in-use flag"},
    };
    select({1});
    dialog->OnCommand(D::ID_MEMORY_ERASE);  // an unsaved change, to be kept too
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const QString path = testsupport::dataFolder() + "/garbage.txt";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(f.lines.join("\r\n").toLatin1());
        }
        testsupport::prompter().m_boxes.clear();
        testsupport::prompter().m_files = {path};
        newFrames();
        dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const auto& box = testsupport::prompter().m_boxes[0];
        EXPECT_EQ(box.caption, "Error");
        EXPECT_TRUE(box.text.startsWith("No entries loaded - check correct file selected.")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String(f.reason))) << box.text.toStdString();
        EXPECT_EQ(liveText(0, 3), "14.070.000");
        EXPECT_EQ(liveText(0, 2), "PSK20   ");
        EXPECT_EQ(liveText(2, 2), "CALL 2M ");
        EXPECT_EQ(liveText(1, 1), "*  A-002") << "the erased channel is still erased and marked";
        EXPECT_EQ(liveText(1, 3), "");
        EXPECT_EQ(modifiedIndexes(dialog->Model().Live()), QList<int>({1}));
        EXPECT_TRUE(newFrames().isEmpty()) << "the radio is not even read";

        // The archive's Load from file refuses it the same way.
        const int entries = dialog->GetArchiveList()->GetItemCount();
        testsupport::prompter().m_boxes.clear();
        testsupport::prompter().m_files = {path};
        dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), entries);
    }

    // A valid archive with fewer entries still clears the channels beyond
    // them that held data.
    CRadioMemoryList two;
    while (two.GetCount() > 2)
        two.RemoveAt(two.GetCount() - 1);
    makeRecord(*two.GetChannel(0), "ONE", 3573000);
    makeRecord(*two.GetChannel(1), "TWO", 7074000);
    const QString path = testsupport::dataFolder() + "/two.txt";
    ASSERT_TRUE(two.SaveRaw(5, path));
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(describe(dialog->Model().Live(), 8), "ONE@3573 TWO@7074 - - - - - -");
}

// A memory list file cut short is refused, naming where it was cut, before
// anything changes: cut in the middle of a record's bytes, between a
// record's lines, inside its end line or its first line (nothing of the
// file then reads as a memory list, and the word still says why), and after
// a whole record without the file's closing lines
// (loading that would erase every channel after it), or with a record's end
// line lost (two records read as one).
TEST_F(Manager, LoadingAFileCutShortNamesTheRecordAndChangesNothing)
{
    start();
    open();
    const QString whole = testsupport::dataFolder() + "/whole.txt";
    ASSERT_TRUE(dialog->Model().Live().SaveRaw(5, whole));
    QStringList lines;
    {
        QFile file(whole);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        lines = TaggedLines::FromBytes(file.readAll());
    }
    // Line index of the end of record n (from 1).
    auto endOf = [&](int n) {
        int seen = 0;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i] == "-@-" && ++seen == n)
                return i;
        return -1;
    };
    ASSERT_GT(endOf(88), 0);
    const int raw88 = endOf(87) + 2;
    ASSERT_TRUE(lines[raw88].startsWith("119 "));
    // Where record 88 stops, counted from line 1 as the words count.
    auto stopsAt = [&](int last) {
        return QStringLiteral("The file cannot be read whole: it ends in the middle of a memory channel, as a file cut "
                              "short does: the 88th memory channel begins at line %1 and stops at line %2 with no end "
                              "line \"-@-\".")
            .arg(raw88 + 1)
            .arg(last);
    };
    const QString afterRecord87 = QStringLiteral(
        "The file cannot be read whole: it ends after its 87th memory channel without its closing lines, as a file cut "
        "short does: memory channels after it may be missing.");
    const struct {
        const char* what;
        QStringList lines;
        QString reason;
    } files[] = {
        {"cut in the bytes of record 88", lines.mid(0, raw88) << lines[raw88].left(44), stopsAt(raw88 + 1)},
        {"cut in the bytes of record 88, then its end", lines.mid(0, raw88) << lines[raw88].left(44) << "120 1" << "-@-",
         "The file is cut short: record 88 holds 40 of the 78 digits of its bytes."},
        {"cut before the end line of record 88", lines.mid(0, endOf(88)), stopsAt(raw88 + 2)},
        {"cut inside the end line of record 88", lines.mid(0, endOf(88)) << "-@", stopsAt(raw88 + 3)},
        {"cut one byte into the end line of record 88", lines.mid(0, endOf(88)) << "-", stopsAt(raw88 + 3)},
        {"cut two bytes into record 88", lines.mid(0, raw88) << "11", stopsAt(raw88 + 1)},
        {"cut after record 87", lines.mid(0, endOf(87) + 1), afterRecord87},
        {"cut after record 87 and its next \"#\"", lines.mid(0, endOf(87) + 2), afterRecord87},
        {"the end line of record 87 lost", lines.mid(0, endOf(87)) + lines.mid(endOf(87) + 1),
         QStringLiteral("The file cannot be read whole: the 87th memory channel begins at line %1 and stops at line %2 "
                        "with no end line \"-@-\": the lines of the next memory channel follow it from line %3.")
             .arg(raw88 - 3)
             .arg(raw88 - 2)
             .arg(raw88)},
    };
    select({1});
    dialog->OnCommand(D::ID_MEMORY_ERASE);  // an unsaved change, to be kept
    const QString path = testsupport::dataFolder() + "/cut.txt";
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(TaggedLines::ToBytes(f.lines));
        }
        for (unsigned command : {unsigned(D::ID_MEMORY_LOAD_FILE), unsigned(D::ID_ARCHIVE_LOAD_FILE)}) {
            const int entries = dialog->GetArchiveList()->GetItemCount();
            testsupport::prompter().m_boxes.clear();
            testsupport::prompter().m_files = {path};
            newFrames();
            dialog->OnCommand(command);
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            const auto& box = testsupport::prompter().m_boxes[0];
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.text, QStringLiteral("No entries loaded - check correct file selected.\n \n") + f.reason);
            EXPECT_EQ(liveText(1, 1), "*  A-002") << "the erased channel is still erased and marked";
            EXPECT_EQ(liveText(2, 2), "CALL 2M ");
            EXPECT_EQ(modifiedIndexes(dialog->Model().Live()), QList<int>({1}));
            EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), entries);
            EXPECT_TRUE(newFrames().isEmpty()) << "the radio is not even read";
        }
    }

    // The whole file loads without a word.
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {whole};
    dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
}

// Codes the program has no name for are the radio's to hold: a record with a
// range code above 5, unnamed step codes or tone and DCS indexes beyond the
// tables loads, and shows what it cannot name as "? n".
TEST_F(Manager, LoadingRecordsWithCodesTheProgramCannotNameTakesThem)
{
    start();
    open();
    CRadioMemoryList file;
    while (file.GetCount() > 1)
        file.RemoveAt(file.GetCount() - 1);
    CMemoryChannel& record = *file.GetChannel(0);
    makeRecord(record, "ODD", 7074000);
    record.SetRawByte(1, uint8_t((record.GetRawByte(1) & ~0x07) | 0x07));  // range code 7
    record.SetRawByte(3, 0xFF);                                            // FM 7, AM 7, SSB 3
    record.SetRawByte(6, 63);                                              // CTCSS index 63
    record.SetRawByte(7, 127);                                             // DCS index 127
    record.Decode();
    const QString path = testsupport::dataFolder() + "/odd.txt";
    ASSERT_TRUE(file.SaveRaw(5, path));
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
    const CMemoryChannel& channel = *dialog->Model().Live().GetChannel(0);
    EXPECT_TRUE(channel.IsSameRaw(record));
    EXPECT_EQ(channel.GetRange(), 7);
    EXPECT_EQ(channel.GetText(CMemoryChannel::TEXT_RANGE), "? 7");
    EXPECT_EQ(liveText(0, 2), "ODD     ");
    EXPECT_EQ(liveText(0, 3), "7.074.000");

    // The archive takes it too.
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
    EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), 1);
}

// A memory list saved whole holds its empty channels as records of FF: the
// archive pane leaves them out, and "<" carries no empty record into the
// radio's channels.
TEST_F(Manager, TheArchiveShowsNoEmptyRecords)
{
    start();
    open();
    testsupport::prompter().m_files = {CMemoryChannelList::KindPath(5)};
    dialog->OnCommand(D::ID_MEMORY_SAVE_FILE);
    dialog.reset();
    open();
    COwnListCtrl* archive = dialog->GetArchiveList();
    ASSERT_EQ(archive->GetItemCount(), 8) << "the radio's eight channels that hold data";
    for (int i = 0; i < archive->GetItemCount(); ++i) {
        EXPECT_FALSE(archive->GetItemText(i, 2).startsWith("4294")) << i;
        EXPECT_NE(archive->GetItemImage(i), 4) << i;
    }
    EXPECT_EQ(archive->GetItemText(0, 2), "14.070.000");

    // Were one there, "<" would leave its target alone.
    dialog->Model().Archive().AddChannel()->SetRawFromText(QStringLiteral("255").repeated(26));
    const int empty = dialog->Model().Archive().GetCount() - 1;
    EXPECT_FALSE(dialog->Model().Archive().GetChannel(empty)->HasFrequency());
    EXPECT_EQ(dialog->Model().CopyFromArchive({empty}, {3}), CMemoryManagerModel::REFUSED_NONE);
    EXPECT_EQ(dialog->Model().Live().GetChannel(3)->GetTag(), "RPT R7  ");
    EXPECT_TRUE(dialog->Model().Live().GetChannel(3)->HasFrequency());
    EXPECT_FALSE(dialog->Model().Live().GetChannel(3)->IsModified());
}

// Memory records the FT-817 cannot receive: from an archive file, the memory
// list file, the archive loaded as the manager opens, or a record already in
// the live list, none is written into the radio's memory (the simulator's
// journal holds no write of such a record), and the operator is told the
// radio's limits.
namespace {
const QString kReceived = QStringLiteral("0.1-56, 76-154 and 420-470 MHz");

// A list of one record at the frequency (Hz), split to the second when given.
QString saveOne(const QString& name, uint32_t hz, uint32_t txHz = 0)
{
    CRadioMemoryList list;
    while (list.GetCount() > 1)
        list.RemoveAt(list.GetCount() - 1);
    makeRecord(*list.GetChannel(0), QStringLiteral("GAP"), hz, 1, txHz);
    const QString path = testsupport::dataFolder() + QLatin1Char('/') + name;
    return list.SaveRaw(5, path) ? path : QString();
}

} // namespace

// The operator's case: a memory list file whose second record is at 60 MHz.
// Load from file of the archive and of the memory list takes every record
// (the good ones are not lost for it), marks such records in both lists
// (not with the in-use tick) and names them in one message, with the
// frequency as the program writes it; "<" copies one into a channel and says
// so; Save never writes one into the radio.
TEST_F(Manager, ArchiveAndMemoryFilesWithSuchARecordLoadWithItMarked)
{
    start();
    open();
    constexpr int kUnreceivable = 6;
    CRadioMemoryList file;
    while (file.GetCount() > 5)
        file.RemoveAt(file.GetCount() - 1);
    makeRecord(*file.GetChannel(0), QStringLiteral("ONE"), 3573000);
    makeRecord(*file.GetChannel(1), QStringLiteral("GAP"), 60000000);
    makeRecord(*file.GetChannel(2), QStringLiteral("SPL"), 435000000, 5, 470010000);
    makeRecord(*file.GetChannel(3), QString(), 154500000, 5);
    makeRecord(*file.GetChannel(4), QStringLiteral("FIVE"), 7074000);
    const QString path = testsupport::dataFolder() + "/gap.txt";
    ASSERT_TRUE(file.SaveRaw(5, path));

    // The archive.
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Load Memory Definitions");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_ICONINFORMATION);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("These archive entries hold frequencies the FT-817 cannot receive: GAP (60.000.000 MHz), "
                             "SPL (470.010.000 MHz), entry 4 (154.500.000 MHz).\n \nThey are loaded and marked; Save "
                             "does not write them into the radio. It receives %1.")
                  .arg(kReceived));
    COwnListCtrl* archive = dialog->GetArchiveList();
    ASSERT_EQ(archive->GetItemCount(), 5);
    const int archiveImages[] = {0, kUnreceivable, kUnreceivable, kUnreceivable, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(archive->GetItemImage(i), archiveImages[i]) << i;
    EXPECT_EQ(archive->GetItemText(1, 2), "60.000.000");
    EXPECT_EQ(archive->topLevelItem(1)->toolTip(0), "The FT-817 cannot receive 60.000.000 MHz.");
    EXPECT_EQ(archive->topLevelItem(0)->toolTip(0), "");

    // The memory list: channels 1 to 5 from the file, the rest erased.
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Load Memory Definitions");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("These memory channels hold frequencies the FT-817 cannot receive: A-002 (60.000.000 "
                             "MHz), A-003 (470.010.000 MHz), A-004 (154.500.000 MHz).\n \nThey are loaded and marked; "
                             "Save does not write them into the radio. It receives %1.")
                  .arg(kReceived));
    const int liveImages[] = {0, kUnreceivable, kUnreceivable, kUnreceivable, 0, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog->GetLiveList()->GetItemImage(i), liveImages[i]) << i;
    EXPECT_EQ(liveText(1, 2), "GAP     ");
    EXPECT_EQ(liveText(1, 3), "60.000.000");
    EXPECT_EQ(liveText(4, 2), "FIVE    ");

    // "<" of the 60 MHz entry into channel 9: marked there too, and said.
    select({8});
    archive->DeselectAll();
    archive->SelectItem(1, true);
    testsupport::prompter().m_boxes.clear();
    dialog->OnFromArchive();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Copy from Archive");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("These memory channels now hold frequencies the FT-817 cannot receive: A-009 (60.000.000 "
                             "MHz).\n \nThey are marked; Save does not write them into the radio. It receives %1.")
                  .arg(kReceived));
    EXPECT_EQ(dialog->GetLiveList()->GetItemImage(8), kUnreceivable);
    // A good entry copies without a word.
    select({10});
    archive->DeselectAll();
    archive->SelectItem(4, true);
    testsupport::prompter().m_boxes.clear();
    dialog->OnFromArchive();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(dialog->GetLiveList()->GetItemImage(10), 0);

    // Save writes the good channels and none of the others.
    newFrames();
    saveMemory(*dialog);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Save Memory");
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.contains("A-002, A-003, A-004, A-009"))
        << testsupport::prompter().m_boxes.last().text.toStdString();
    for (const QByteArray& w : recordWrites(newFrames())) {
        const QByteArray frame = QByteArray::fromHex(w);
        const uint32_t address = uint32_t(uint8_t(frame[0])) << 8 | uint8_t(frame[1]);
        for (int channel : {1, 2, 3, 8})
            EXPECT_FALSE(address >= MemoryGeometry::ChannelAddress(channel) &&
                         address < MemoryGeometry::ChannelAddress(channel + 1))
                << w.toStdString() << " wrote channel " << channel + 1;
    }
    EXPECT_EQ(label(radioRecord(4)), "FIVE    ") << "the good records went";
    EXPECT_EQ(label(radioRecord(10)), "FIVE    ");
}

// The archive file the manager loads as it opens is the operator's own store:
// a record the radio cannot receive there hides none of the others and is lost
// by no save of the archive, and "<" and Save still put it into no channel.
TEST_F(Manager, TheArchiveLoadedAtOpeningKeepsSuchARecordButNeverWritesIt)
{
    start();
    const QString path = saveOne(QStringLiteral("FT-817 Memory Archive.txt"), 60000000);
    ASSERT_EQ(path, CMemoryChannelList::KindPath(5));
    open();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes[0].text.toStdString();
    ASSERT_EQ(dialog->GetArchiveList()->GetItemCount(), 1);
    EXPECT_EQ(dialog->GetArchiveList()->GetItemText(0, 2), "60.000.000");
    EXPECT_EQ(dialog->GetArchiveList()->GetItemImage(0), 6) << "marked, not ticked as in use";

    dialog->GetLiveList()->DeselectAll();
    dialog->GetLiveList()->SelectItem(8, true);
    dialog->GetArchiveList()->SelectItem(0, true);
    dialog->OnFromArchive();
    ASSERT_TRUE(dialog->Model().IsLiveModified());
    saveMemory(*dialog);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Save Memory");
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.contains(QLatin1String("A-009")))
        << testsupport::prompter().m_boxes.last().text.toStdString();
    EXPECT_TRUE(recordWrites(sim->frames()).isEmpty());

    // Saved again, the archive still holds it.
    ASSERT_TRUE(dialog->Model().Archive().SaveRawKind(5));
    CRadioMemoryList again;
    again.Load(5, path);
    bool kept = false;
    for (int i = 0; i < again.GetCount(); ++i)
        kept = kept || (again.GetChannel(i)->HasFrequency() && again.GetChannel(i)->GetTag().startsWith("GAP"));
    EXPECT_TRUE(kept);
}

// A channel the radio holds at such a frequency (another program stored it)
// is marked in the live list as it is read.
TEST_F(Manager, AChannelReadFromTheRadioAtSuchAFrequencyIsMarked)
{
    // Channel 3's receive frequency, 6 000 000 in 10 Hz units.
    start({}, {QStringLiteral("04C2=005B8D80")});
    open();
    EXPECT_EQ(liveText(2, 3), "60.000.000");
    EXPECT_EQ(dialog->GetLiveList()->GetItemImage(2), 6);
    EXPECT_EQ(dialog->GetLiveList()->topLevelItem(2)->toolTip(0), "The FT-817 cannot receive 60.000.000 MHz.");
    EXPECT_EQ(dialog->GetLiveList()->GetItemImage(1), 0);
    // Disabling and enabling it still follow its in-use state.
    select({2});
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_DISABLE));
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_ENABLE));
}

// A record already in the live list (as another program may have left in
// the radio, then changed here) is not written back: Save tells which
// channel and why, and keeps it to be put right.
TEST_F(Manager, SaveWritesNoRecordTheRadioCannotReceive)
{
    start();
    open();
    CMemoryChannel& channel = *dialog->Model().Live().GetChannel(8);
    makeRecord(channel, QStringLiteral("GAP"), 60000000);
    channel.SetModified(true);
    CMemoryChannel& good = *dialog->Model().Live().GetChannel(9);
    makeRecord(good, QStringLiteral("SIX"), 50100000);
    good.SetModified(true);
    dialog->Model().SetLiveModified(true);
    saveMemory(*dialog);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    const auto& box = testsupport::prompter().m_boxes.last();
    EXPECT_EQ(box.caption, "Save Memory");
    EXPECT_EQ(box.text, QStringLiteral("These memory channels hold frequencies the FT-817 cannot receive and were not "
                                       "written: A-009.\n \nIt receives %1.")
                            .arg(kReceived));
    for (const QByteArray& w : recordWrites(sim->frames())) {
        const uint32_t address = uint32_t(uint8_t(QByteArray::fromHex(w)[0])) << 8 | uint8_t(QByteArray::fromHex(w)[1]);
        EXPECT_FALSE(address >= MemoryGeometry::ChannelAddress(8) && address < MemoryGeometry::ChannelAddress(9))
            << w.toStdString() << " wrote channel 9";
    }
    EXPECT_EQ(radioRecord(9).mid(18, 3), "SIX") << "the other channel went";
    EXPECT_TRUE(dialog->Model().Live().GetChannel(8)->IsModified()) << "kept to be put right";
}
