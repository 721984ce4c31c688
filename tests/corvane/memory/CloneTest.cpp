// Clone files on the simulator: the exact bytes of a saved section, the
// checks a file must pass before anything is written, a restore that
// writes only differing pairs, and the round trip from one radio to
// another.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/memory/CloneDialogs.h"
#include "corvane/memory/CloneFile.h"
#include "corvane/memory/LoadingMemoryDialog.h"
#include "corvane/core/CatLink.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioWait.h"
#include "corvane/memory/MemoryTransfer.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "platform/DataFolder.h"
#include "shared/PendingWrites.h"
#include "shared/TextFile.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "support/BlockedFolder.h"
#include "support/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <functional>
#include <string>
#include <QTest>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace memtest;

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The data lines of a whole section, every byte the given one.
QStringList wholeSection(int nSection, uint8_t nByte = 0)
{
    const CloneFile::Section& section = CloneFile::GetSection(nSection);
    QStringList lines;
    for (uint32_t a = section.nFirst; a <= section.nLast; a += 2)
        lines << CloneFile::DataLine(section, uint16_t(a), nByte, nByte);
    return lines;
}

// Empty when the two EEPROM images agree; else the first address where they
// do not, with both bytes.
std::string eepromDifference(const QByteArray& radio, const QByteArray& expected)
{
    if (radio.size() != expected.size())
        return "an image of " + std::to_string(radio.size()) + " bytes";
    for (int a = 0; a < radio.size(); ++a)
        if (radio[a] != expected[a])
            return QString::asprintf("%04X is %02X, not %02X", a, uint8_t(radio[a]), uint8_t(expected[a]))
                .toStdString();
    return {};
}

int writes(const QList<QByteArray>& frames)
{
    int n = 0;
    for (const QByteArray& f : frames)
        n += f.size() == 5 && uint8_t(f[4]) == 0xBC;
    return n;
}

class Clone : public MemoryRadio {
protected:
    void TearDown() override
    {
        CCloneLoadDialog::SetMemoryReloader({});
        MemoryRadio::TearDown();
    }
    // Saves a section through the dialog into the path.
    void save(int section, const QString& path)
    {
        CCloneSaveDialog dialog;
        dialog.GetSectionButton(section)->click();
        testsupport::prompter().m_files.push_back(path);
        dialog.GetChooseButton()->click();
        ASSERT_EQ(dialog.GetPath(), path);
        dialog.OnOK();
    }
    // Chooses the file in a load dialog.
    void choose(CCloneLoadDialog& dialog, const QString& path)
    {
        testsupport::prompter().m_files.push_back(path);
        dialog.ParseFile();
    }
    QString path(const char* name) const { return platform::dataFilePath(QString::fromLatin1(name)); }
};
} // namespace

TEST(CloneFile, ChecksEveryLineBeforeAnythingIsKept)
{
    using CloneFile::Parse;
    struct Case {
        const char* line;
        bool valid;
    } cases[] = {
        {"CLONE_CAL> 0007 12 34", true},
        {"CLONE_CAL> 0053 12", true},
        {"CLONE_CAL> 0053 12 34", false},   // two bytes at the last address
        {"CLONE_CAL> 0051 12", false},      // one byte before it
        {"CLONE_MEM> 1907 AB", false},      // inside the pair at 1906, which gives 1907 too
        {"CLONE_CUS> 0054 00 00", false},   // below the section
        {"CLONE_CUS> 0450 00 00", false},   // above it
        {"CLONE_XXX> 0100 00 00", false},
        {"CLONE_CAL> 0007 12 34 ", false},  // a blank at the end is one field more
        {"CLONE_CAL>  0007 12 34", false},  // two blanks make an empty field
        {"CLONE_CAL> 0007 ZZ 34", false},   // a byte that is no number
        {"CLONE_CAL> 0007 12 100", false},  // nor beyond a byte
        // Each field as wide as a saved file writes it: four digits for the
        // address, two for each byte.
        {"CLONE_CAL> 0007 1 2", false},
        {"CLONE_CAL> 0007 12 3", false},
        {"CLONE_CAL> 0007 012 34", false},
        {"CLONE_CAL> 007 12 34", false},
        {"CLONE_CAL> 00007 12 34", false},
        {"CLONE_CAL> 0053 1", false},
        {"CLONE_CAL> 0007 ab cd", true},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        QStringList file{"#", line};
        // The line stands in a whole section (a file must cover its range), in
        // place of the section's own line for its address (a second line for
        // it would be refused): the line alone decides.
        if (const int section = CloneFile::FindSection(line.section(' ', 0, 0)); section >= 0) {
            QStringList lines = wholeSection(section);
            bool number = false;
            const uint address = line.section(' ', 1, 1).toUInt(&number, 16);
            if (number)
                lines.removeIf([&](const QString& l) {
                    return l.startsWith(QString::asprintf("%s %04X ", CloneFile::GetSection(section).pPrefix, address));
                });
            file << lines;
        }
        const CloneFile::Contents contents = Parse(file);
        EXPECT_EQ(contents.bValid, c.valid) << c.line;
        if (!c.valid) {
            EXPECT_EQ(contents.nErrorLine, 2) << c.line;
            EXPECT_FALSE(contents.Any());
        }
    }
    const CloneFile::Contents comments = Parse({"#", "", "# CLONE_CAL> 0007 00 00"});
    EXPECT_TRUE(comments.bValid);
    EXPECT_FALSE(comments.Any());
    const CloneFile::Contents bad = Parse({"CLONE_CAL> 0007 12 34", "CLONE_CUS> 0055 01 02", "junk"});
    EXPECT_EQ(CloneFile::InvalidFileText(bad),
              "Invalid file contents, error on line 3:\n\njunk\nFile cannot be loaded");
}

// A byte of the radio given twice, by a line repeated or one that starts
// inside another's pair, is refused with the later line's number: which of
// the two values the radio would get depends on the order of the lines.
TEST(CloneFile, AByteGivenTwiceIsRefusedWithItsLine)
{
    const struct {
        const char* what;
        int section;
        const char* line;
        bool first;  // put before the section's lines, not after
        const char* reason;
    } cases[] = {
        {"a pair repeated", CloneFile::CUSTOMISATION, "CLONE_CUS> 0061 00 00", false,
         "Address 0061 is given twice, here and on line 7."},
        {"a pair repeated ahead of its section", CloneFile::CALIBRATION, "CLONE_CAL> 0009 00 00", true,
         "Address 0009 is given twice, here and on line 1."},
        {"the last byte repeated", CloneFile::CALIBRATION, "CLONE_CAL> 0053 00", false,
         "Address 0053 is given twice, here and on line 39."},
        {"a pair inside two others", CloneFile::CUSTOMISATION, "CLONE_CUS> 0062 00 00", false,
         "Address 0062 lies inside the pair at 0061: the pairs of this section start at 0055 and every second "
         "address after it."},
        {"the memory's last byte, inside the pair at 1906", CloneFile::MEMORY, "CLONE_MEM> 1907 AB", false,
         "Address 1907 lies inside the pair at 1906: the pairs of this section start at 0450 and every second "
         "address after it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList whole = wholeSection(c.section);
        const QString line = QString::fromLatin1(c.line);
        const QStringList file = c.first ? QStringList{line} + whole : whole + QStringList{line};
        ASSERT_TRUE(CloneFile::Parse(whole).bValid);
        const CloneFile::Contents contents = CloneFile::Parse(file);
        EXPECT_FALSE(contents.bValid);
        EXPECT_FALSE(contents.Any());
        EXPECT_TRUE(contents.lines.isEmpty());
        const int named = c.first ? int(whole.indexOf(line.left(15) + QStringLiteral(" 00 00"))) + 2 : int(file.size());
        EXPECT_EQ(contents.nErrorLine, named);
        EXPECT_EQ(CloneFile::InvalidFileText(contents),
                  QStringLiteral("Invalid file contents, error on line %1:\n\n%2\n%3\nFile cannot be loaded")
                      .arg(named)
                      .arg(file[named - 1], QString::fromLatin1(c.reason)));
    }
}

TEST_F(Clone, SavedCalibrationHasItsExactBytes)
{
    start();
    const QString file = path("cal.txt");
    CCloneSaveDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Clone - Save to File");
    EXPECT_FALSE(dialog.GetChooseButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSaveButton()->isEnabled());
    dialog.GetSectionButton(0)->click();
    EXPECT_TRUE(dialog.GetChooseButton()->isEnabled());
    testsupport::prompter().m_files.push_back(file);
    dialog.GetChooseButton()->click();
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), "Clone FT-817 Data");
    EXPECT_TRUE(dialog.GetSaveButton()->isEnabled());
    dialog.OnOK();

    QByteArray expected = "#\r\n#   Cloned data: Calibration\r\n#\r\n#   Address range is 0007 to 0053\r\n#\r\n"
                          "#   Format below is: Prefix Address LSB MSH\r\n#\r\n";
    const QByteArray eeprom = sim->eeprom();
    for (int a = 0x07; a < 0x53; a += 2)
        expected += QString::asprintf("CLONE_CAL> %04X %02X %02X\r\n", a, uint8_t(eeprom[a]), uint8_t(eeprom[a + 1]))
                        .toLatin1();
    expected += QString::asprintf("CLONE_CAL> 0053 %02X\r\n", uint8_t(eeprom[0x53])).toLatin1();
    EXPECT_EQ(fileBytes(file), expected);
    EXPECT_EQ(dialog.GetProgressHistory(), QStringList({"Calibration", "Finished", "Saving", "Saved"}));
    // Each pair is read until two answers agree: twice on a clean line.
    EXPECT_EQ(newFrames().size(), 2 * 39);

    // Chosen again, the file is there already: the chooser takes it without
    // a word, and saving over it asks once; No leaves it alone.
    auto& prompter = testsupport::prompter();
    const qsizetype boxes = prompter.m_boxes.size();
    prompter.m_files.push_back(file);
    dialog.GetChooseButton()->click();
    EXPECT_EQ(prompter.m_boxes.size(), boxes) << "asked at the chooser: " << prompter.m_boxes.last().text.toStdString();
    EXPECT_EQ(dialog.GetPath(), file);
    prompter.m_answers.push_back(platform::IDNO);
    dialog.OnOK();
    ASSERT_EQ(prompter.m_boxes.size(), boxes + 1);
    EXPECT_EQ(prompter.m_boxes.last().caption, "Overwrite");
    EXPECT_EQ(prompter.m_boxes.last().text, "The destination file already exists, really overwrite it?");
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(fileBytes(file), expected);
}

// Save writes the file the dialog shows: a chooser cancelled, before any
// file was chosen or after one, changes neither.
TEST_F(Clone, ACancelledChooserLeavesTheShownFileTheOneSaved)
{
    start();
    CCloneSaveDialog dialog;
    dialog.GetSectionButton(CloneFile::CALIBRATION)->click();
    dialog.GetChooseButton()->click();
    EXPECT_EQ(dialog.GetPathStatic()->text(), QString());
    EXPECT_EQ(dialog.GetPath(), QString());
    EXPECT_FALSE(dialog.GetSaveButton()->isEnabled()) << "Save would write a file the dialog does not show";

    const QString chosen = path("chosen cal.txt");
    testsupport::prompter().m_files.push_back(chosen);
    dialog.GetChooseButton()->click();
    ASSERT_EQ(dialog.GetPathStatic()->text(), chosen);
    dialog.GetChooseButton()->click();
    EXPECT_EQ(dialog.GetPathStatic()->text(), chosen);
    EXPECT_EQ(dialog.GetPath(), chosen);
    dialog.OnOK();
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(platform::dataFilePath(CloneFile::GetSection(CloneFile::CALIBRATION).FileName())))
        << "saved where the dialog did not show";
}

TEST_F(Clone, AFailedReadSavesNothing)
{
    // Customisation pairs start at odd addresses. One lost answer is asked
    // again; a pair that never comes fails the save.
    start({QStringLiteral("no-answer:op=BB,addr=0101")});
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.contains("0101"));
}

TEST_F(Clone, RestoreWritesOnlyDifferingPairs)
{
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    const QStringList saved = [&] {
        QStringList lines;
        CTextFile(file, true).ReadLines(lines);
        return lines;
    }();
    EXPECT_EQ(saved.filter("CLONE_CUS>").size(), 510);
    EXPECT_EQ(saved.filter("CLONE_CUS>").last(), QString::asprintf("CLONE_CUS> 044F %02X", sim->eepromByte(0x44F)));

    // The same radio: nothing to write.
    CCloneLoadDialog dialog;
    EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
    choose(dialog, file);
    EXPECT_TRUE(dialog.IsFound(CloneFile::CUSTOMISATION));
    EXPECT_FALSE(dialog.IsFound(CloneFile::CALIBRATION));
    EXPECT_TRUE(dialog.GetLoadButton()->isEnabled());
    newFrames();
    dialog.OnOK();
    EXPECT_EQ(writes(newFrames()), 0);
    EXPECT_EQ(dialog.GetProgressHistory(), QStringList({"Customisation", "Finished"}));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Restore");
    EXPECT_EQ(testsupport::prompter().m_boxes[1].text, "Really restore the cloned data?");

    // Two settings changed on the radio come back; the last pair keeps the
    // radio's own byte at 0x0450.
    CCatLink& link = app->GetCatLink();
    ASSERT_TRUE(link.WriteEepromBits(0x62, 0xFF, 0x11, QString()));
    ASSERT_TRUE(link.WriteEepromBits(0x44F, 0xFF, 0x07, QString()));
    const uint8_t used = sim->eepromByte(0x450);
    newFrames();
    dialog.OnOK();
    const QList<QByteArray> frames = newFrames();
    EXPECT_EQ(writes(frames), 2);
    EXPECT_EQ(sim->eepromByte(0x62), 0x50);
    EXPECT_EQ(sim->eepromByte(0x44F), 0x00);
    EXPECT_EQ(sim->eepromByte(0x450), used);
    EXPECT_TRUE(frames.contains(QByteArray::fromHex(QString::asprintf("044F00%02XBC", used).toLatin1())));
    EXPECT_EQ(dialog.GetWrittenCount(), 2);
    EXPECT_EQ(dialog.GetFailedCount(), 0);
}

// The operator's own customisation file with a line added for 0061 (CW
// volume and keyer speed 0): refused as it is chosen, the radio unwritten
// when Load is pressed all the same.
TEST_F(Clone, AFileGivingAPairTwiceWritesNothing)
{
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    QByteArray bytes = fileBytes(file);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    bytes += "CLONE_CUS> 0061 00 00";
    writeFile(file, bytes);
    const int lines = int(bytes.count('\n')) + 1;
    const QByteArray eeprom = sim->eeprom();
    ASSERT_NE(uint8_t(eeprom[0x61]), 0);

    CCloneLoadDialog dialog;
    testsupport::prompter().m_boxes.clear();
    choose(dialog, file);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              QStringLiteral("Invalid file contents, error on line %1:\n\nCLONE_CUS> 0061 00 00\nAddress 0061 is given "
                             "twice, here and on line 14.\nFile cannot be loaded")
                  .arg(lines));
    EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
    EXPECT_TRUE(dialog.GetPath().isEmpty());
    newFrames();
    testsupport::prompter().m_answers = {platform::IDYES, platform::IDYES};
    dialog.OnOK();
    EXPECT_EQ(writes(newFrames()), 0);
    EXPECT_EQ(sim->eeprom(), eeprom);
}

// A customisation file saved while the radio scanned: restored, it brings
// back the settings of 0x79 (the power level) but starts no scan, neither
// the scan nor the priority scan; a radio that scans keeps scanning.
TEST_F(Clone, RestoreStartsNoScan)
{
    const struct {
        const char* name;
        const char* saved;   // 0x79 when the file was saved
        const char* radio;   // 0x79 when it is restored
        uint8_t after;
    } cases[] = {
        {"scanning up, power 2", "0079=42", "0079=00", 0x02},
        {"scanning down, Dual Watch", "0079=38", "0079=01", 0x18},
        {"priority scan", "0079=13", "0079=00", 0x03},
        {"the radio scans, the file does not", "0079=00", "0079=41", 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({}, {QString::fromLatin1(c.saved)});
        const QString file = path("cus.txt");
        save(CloneFile::CUSTOMISATION, file);
        app.reset();
        sim.reset();
        start({}, {QString::fromLatin1(c.radio)});
        CCloneLoadDialog dialog;
        choose(dialog, file);
        dialog.OnOK();
        EXPECT_EQ(int(sim->eepromByte(0x79)), int(c.after));
        EXPECT_EQ(dialog.GetFailedCount(), 0);
        app.reset();
        sim.reset();
    }
}

TEST_F(Clone, RestoreThatDoesNotStickIsReported)
{
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    // 0x62 lies in the pair at 0x61.
    sim.reset();
    start({QStringLiteral("write-not-stick:addr=0061")}, {"0062=11"});
    CCloneLoadDialog dialog;
    choose(dialog, file);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetFailedCount(), 1);
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Finished with errors");
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.contains("0061"));
}

TEST_F(Clone, InvalidFileIsRejectedWholeAndForgetsTheLastOne)
{
    start();
    const QString good = path("good.txt");
    writeFile(good, ("#\r\n" + wholeSection(CloneFile::CALIBRATION).join("\r\n") + "\r\n\r\n" +
                     wholeSection(CloneFile::MEMORY).join("\r\n") + "\r\n")
                        .toLatin1());
    const QString bad = path("bad.txt");
    writeFile(bad, "#\r\nCLONE_CAL> 0007 11 22\r\nCLONE_CAL> 0053 11 22\r\n");
    const QString empty = path("comments.txt");
    writeFile(empty, "#\r\n# nothing\r\n");

    CCloneLoadDialog dialog;
    choose(dialog, good);
    EXPECT_TRUE(dialog.IsFound(CloneFile::CALIBRATION));
    EXPECT_TRUE(dialog.IsFound(CloneFile::MEMORY));
    EXPECT_TRUE(dialog.GetLoadButton()->isEnabled());

    choose(dialog, bad);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text,
              "Invalid file contents, error on line 3:\n\nCLONE_CAL> 0053 11 22\nFile cannot be loaded");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Error");
    EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
    EXPECT_FALSE(dialog.IsFound(CloneFile::CALIBRATION));
    EXPECT_TRUE(dialog.GetLines().isEmpty());
    newFrames();
    dialog.OnOK();
    EXPECT_TRUE(newFrames().isEmpty()) << "the earlier file is not restored";

    choose(dialog, empty);
    EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
}

// A file with nothing to restore, empty or of comments only, is told as
// such when it is chosen; and the bar's word on the last restore goes once
// another file is chosen.
TEST_F(Clone, AFileWithNothingToRestoreIsToldAndTheLastRestoreForgotten)
{
    start();
    const QString cal = path("cal.txt");
    save(CloneFile::CALIBRATION, cal);
    const QString empty = path("empty.txt");
    writeFile(empty, QByteArray());
    const QString comments = path("comments.txt");
    writeFile(comments, "#\r\n# nothing\r\n");
    const struct {
        const QString& file;
        const char* text;
    } cases[] = {
        {empty, "The file is empty: it holds no cloned data.\n\nFile cannot be loaded"},
        {comments, "The file holds no cloned data: it has no \"CLONE_CAL>\", \"CLONE_CUS>\" or \"CLONE_MEM>\" "
                   "line.\n\nFile cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CCloneLoadDialog dialog;
        choose(dialog, cal);
        testsupport::prompter().m_answers = {platform::IDYES, platform::IDYES};
        dialog.OnOK();
        ASSERT_EQ(dialog.GetProgressHistory().last(), "Finished");
        EXPECT_FALSE(dialog.GetProgress()->isHidden());

        testsupport::prompter().m_boxes.clear();
        choose(dialog, c.file);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
        EXPECT_TRUE(dialog.GetPath().isEmpty());
        EXPECT_TRUE(dialog.GetProgress()->isHidden()) << "\"Finished\" was the last file's";
    }
}

TEST_F(Clone, MemoryRestoreReadsTheChannelsAgain)
{
    start();
    const QString cal = path("cal.txt");
    const QString mem = path("mem.txt");
    save(CloneFile::CALIBRATION, cal);
    save(CloneFile::MEMORY, mem);
    QStringList lines;
    CTextFile(mem, true).ReadLines(lines);
    EXPECT_EQ(lines.filter("CLONE_MEM>").size(), 2652);
    EXPECT_EQ(lines.filter("CLONE_MEM>").last().left(15), "CLONE_MEM> 1906");

    int reloads = 0;
    CCloneLoadDialog::SetMemoryReloader([&](QWidget*) { ++reloads; });
    CCloneLoadDialog dialog;
    choose(dialog, cal);
    dialog.OnOK();
    EXPECT_EQ(reloads, 0);
    choose(dialog, mem);
    dialog.OnOK();
    EXPECT_EQ(reloads, 1);
}

TEST_F(Clone, RoundTripCarriesOneRadiosMemoriesToAnother)
{
    start();
    const QString mem = path("mem.txt");
    save(CloneFile::MEMORY, mem);
    const QByteArray original = sim->eeprom().mid(0x450, 0x1908 - 0x450);

    // Another radio whose channels 0-2 were erased and channel 7 filled.
    sim.reset();
    start({}, {"0450=F8", QString::asprintf("%04X=%s", 0x484 + 7 * 26, QByteArray(26, '\x11').toHex().constData())});
    ASSERT_NE(sim->eeprom().mid(0x450, 0x1908 - 0x450), original);
    CCloneLoadDialog::SetMemoryReloader([](QWidget*) {});
    CCloneLoadDialog dialog;
    choose(dialog, mem);
    dialog.OnOK();
    EXPECT_EQ(sim->eeprom().mid(0x450, 0x1908 - 0x450), original);
    EXPECT_EQ(dialog.GetFailedCount(), 0);
    EXPECT_LE(dialog.GetWrittenCount(), 16);
}

// A save the folder cannot take yet is kept: the window says so, and says
// "Saved" once the kept copy has gone in.
TEST_F(Clone, AKeptSaveShowsAsSavedOnceWritten)
{
    start();
    const QString folder = platform::dataFolder() + QStringLiteral("/clones");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/cal.txt");
    CCloneSaveDialog dialog;
    dialog.show();
    dialog.GetSectionButton(0)->click();
    testsupport::prompter().m_files.push_back(file);
    dialog.GetChooseButton()->click();
    {
        testsupport::BlockedFolder blocked(folder);
        ASSERT_TRUE(blocked.IsBlocked());
        dialog.OnOK();
        EXPECT_EQ(dialog.GetProgressHistory().last(), "Not saved yet");
        EXPECT_TRUE(CPendingWrites::IsKept(file));
    }
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetProgressHistory().last() == QLatin1String("Saved"); }, 5000))
        << dialog.GetProgressHistory().join(", ").toStdString();
    EXPECT_TRUE(fileBytes(file).contains("CLONE_CAL> 0007"));
}

// Once its progress bar shows, the dialog grows instead of squeezing its texts.
TEST_F(Clone, TheProgressBarMakesRoomForItself)
{
    start();
    auto check = [this] {
        CCloneSaveDialog dialog;
        dialog.show();
        QApplication::processEvents();
        dialog.GetSectionButton(0)->click();
        testsupport::prompter().m_files.push_back(path("room.txt"));
        dialog.GetChooseButton()->click();
        dialog.OnOK();
        QApplication::processEvents();
        const QStringList problems = testsupport::layoutProblems(&dialog);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        QFile::remove(path("room.txt"));
    };
    check();
    testsupport::withLargerFont(check);
}

namespace {
const QString kReceived = QStringLiteral("0.1-56, 76-154 and 420-470 MHz");
} // namespace

// A clone file whose memory section holds a channel in use at 60 MHz is
// refused as it is chosen: nothing of it can be restored.
TEST_F(Clone, ACloneFileWithSuchAChannelIsRefused)
{
    start();
    const QByteArray eeprom = sim->eeprom();
    ASSERT_EQ(eeprom.size(), 8192);
    QByteArray memory = eeprom;
    // Channel 4 (index 3), in use in the radio's image, moved to 60 MHz.
    const int address = int(MemoryGeometry::ChannelAddress(3));
    ASSERT_TRUE((uint8_t(memory[int(MemoryGeometry::UsedByteAddress(3))]) >> MemoryGeometry::UsedBit(3)) & 1);
    const QByteArray bcd = QByteArray::fromHex("005B8D80");  // 6000000 in 10 Hz units
    memory.replace(address + 10, 4, bcd);
    const CloneFile::Section& section = CloneFile::GetSection(CloneFile::MEMORY);
    auto fileOf = [&](const QByteArray& image) {
        QStringList lines = CloneFile::HeaderLines(section);
        for (uint32_t a = section.nFirst; a <= section.nLast; a += 2)
            lines << CloneFile::DataLine(section, uint16_t(a), uint8_t(image[int(a)]), uint8_t(image[int(a) + 1]));
        return lines;
    };
    const CloneFile::Contents refused = CloneFile::Parse(fileOf(memory));
    EXPECT_FALSE(refused.bValid);
    EXPECT_TRUE(refused.lines.isEmpty());
    EXPECT_EQ(CloneFile::InvalidFileText(refused),
              QStringLiteral("Invalid file contents, memory channel A-004: its receive frequency 60000000 Hz is "
                             "outside what the FT-817 receives, %1.\n\nFile cannot be loaded")
                  .arg(kReceived));
    EXPECT_TRUE(CloneFile::Parse(fileOf(eeprom)).bValid) << "the radio's own memory";

    // In the dialog: the file is not kept, Load stays off, the radio unwritten.
    const QString path = this->path("gapclone.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fileOf(memory).join("\r\n").toLatin1());
    }
    CCloneLoadDialog load;
    testsupport::prompter().m_files.push_back(path);
    load.ParseFile();
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Error");
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.contains("channel A-004"));
    EXPECT_TRUE(load.GetPath().isEmpty());
    load.OnOK();
    EXPECT_TRUE(recordWrites(newFrames()).isEmpty());
    EXPECT_EQ(sim->eeprom().mid(address + 10, 4), eeprom.mid(address + 10, 4));
}

// A file whose lines stop short of the range its header names (cut at a
// line boundary, or with lines missing inside) is refused as it is chosen,
// naming the header's line and the pairs it lacks: restoring it would leave
// the rest of the radio's area as it is and still end "Finished". Without
// its comment lines the file is held to the range of its kind of clone, and
// the line named is the last before the gap.
TEST_F(Clone, AFileThatDoesNotCoverItsRangeIsRefused)
{
    start();
    const QString mem = path("mem.txt");
    save(CloneFile::MEMORY, mem);
    QStringList saved;
    CTextFile(mem, true).ReadLines(saved);
    const int header = int(saved.indexOf("#   Address range is 0450 to 1907"));
    ASSERT_EQ(header, 3);
    auto lineIn = [](const QStringList& lines, const char* address) {
        return int(lines.indexOf(QRegularExpression(QStringLiteral("CLONE_MEM> %1 .*").arg(address))));
    };
    auto lineOf = [&](const char* address) { return lineIn(saved, address); };
    ASSERT_GT(lineOf("0C10"), 0);
    // Channel 1's label changed in every file, so that a restore would write.
    const int label = lineOf("049A");
    ASSERT_GT(label, 0);
    saved[label] = "CLONE_MEM> 049A 5A 5A";

    const struct {
        const char* what;
        QStringList lines;
        const char* reason;
        const char* before;  // the line named when there is no header
    } files[] = {
        {"cut after the line of 0C10", saved.mid(0, lineOf("0C10") + 1), "No lines for addresses 0C12 to 1906.",
         "0C10"},
        {"cut after 0C10, its last empty line kept", saved.mid(0, lineOf("0C10") + 1) << QString(),
         "No lines for addresses 0C12 to 1906.", "0C10"},
        {"without the lines of 0800 to 0804",
         saved.mid(0, lineOf("0800")) + saved.mid(lineOf("0804") + 1), "No lines for addresses 0800 to 0804.",
         "07FE"},
        {"without the line of 1906", saved.mid(0, lineOf("1906")), "No line for address 1906.", "1904"},
        {"without the line of 0450", saved.mid(0, lineOf("0450")) + saved.mid(lineOf("0450") + 1),
         "No line for address 0450.", "0452"},
    };
    for (const bool withHeader : {true, false}) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.what) + (withHeader ? ", with its header" : ", without its \"#\" lines"));
            QStringList lines = f.lines;
            if (!withHeader)
                lines.removeIf([](const QString& line) { return line.startsWith('#'); });
            const int named = withHeader ? header : lineIn(lines, f.before);
            ASSERT_GE(named, 0);
            const QString cut = path("cut.txt");
            writeFile(cut, lines.join("\r\n").toLatin1());
            CCloneLoadDialog dialog;
            testsupport::prompter().m_boxes.clear();
            choose(dialog, cut);
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
            EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                      QStringLiteral("Invalid file contents, error on line %1:\n\n%2\n%3\nFile cannot be loaded")
                          .arg(named + 1)
                          .arg(lines[named], QLatin1String(f.reason)));
            EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
            EXPECT_FALSE(dialog.IsFound(CloneFile::MEMORY));
            EXPECT_TRUE(dialog.GetLines().isEmpty());
            newFrames();
            dialog.OnOK();
            EXPECT_TRUE(newFrames().isEmpty()) << "nothing of it reached the radio";
            EXPECT_TRUE(dialog.GetProgressHistory().isEmpty());
        }
    }

    // A whole calibration file without its header is taken; one line short,
    // it is not.
    const QStringList calibration = wholeSection(CloneFile::CALIBRATION);
    EXPECT_TRUE(CloneFile::Parse(calibration).bValid);
    const CloneFile::Contents shortOfOne = CloneFile::Parse(calibration.mid(0, calibration.size() - 1));
    EXPECT_FALSE(shortOfOne.bValid);
    EXPECT_EQ(shortOfOne.nErrorLine, calibration.size() - 1);
    EXPECT_EQ(shortOfOne.strErrorReason, "No line for address 0053.");

    // The whole file restores (the changed label is written), with or
    // without its header.
    CCloneLoadDialog::SetMemoryReloader([](QWidget*) {});
    QStringList bare = saved;
    bare.removeIf([](const QString& line) { return line.startsWith('#'); });
    for (int pass = 0; pass < 2; ++pass) {
        const QStringList& lines = pass == 0 ? bare : saved;
        CCloneLoadDialog dialog;
        const QString whole = path("whole.txt");
        writeFile(whole, lines.join("\r\n").toLatin1());
        choose(dialog, whole);
        EXPECT_TRUE(dialog.GetLoadButton()->isEnabled());
        newFrames();
        dialog.OnOK();
        // The changed label, its channel out of use meanwhile and back in use after.
        EXPECT_EQ(writes(newFrames()), pass == 0 ? 3 : 0) << "only the first restore differs from the radio";
        EXPECT_EQ(sim->eepromByte(0x49A), 0x5A);
    }
}

// A file cut inside its last line ("CLONE_CUS> 044F 0", the byte's second
// digit gone), or with a field of another width than a saved file writes in
// any line, is refused as it is chosen, naming the line: restored, "0" would
// give the radio 00 where the file held 01, and end "Finished". Nothing of
// it reaches the radio when Load is pressed all the same; the whole file
// still restores exactly. In each section.
TEST_F(Clone, AFieldOfAnotherWidthThanASavedOneIsRefusedBeforeAnythingIsWritten)
{
    // A value that differs from the byte and from what a digit of it alone
    // would give.
    const auto unlike = [](uint8_t saved) {
        for (const uint8_t v : {0xA5, 0x3C, 0x96})
            if (v != saved && v != (saved >> 4) && v != (saved & 0x0F))
                return v;
        return uint8_t(0x69);
    };
    const auto lineCount = [](const QByteArray& bytes) { return int(bytes.count('\n')) + 1; };
    for (const int s : {CloneFile::CALIBRATION, CloneFile::CUSTOMISATION, CloneFile::MEMORY}) {
        const CloneFile::Section& section = CloneFile::GetSection(s);
        SCOPED_TRACE(section.Name().toStdString());
        start();
        const QString file = path("saved.txt");
        save(s, file);
        const QByteArray bytes = fileBytes(file);
        const QByteArray saved = sim->eeprom();

        // The radio changed where the file's last line restores, so that a
        // file taken would write.
        const uint16_t last = section.nLast % 2 == section.nFirst % 2 ? section.nLast : uint16_t(section.nLast - 1);
        CCatLink& link = app->GetCatLink();
        for (uint16_t a = last; a <= section.nLast; ++a)
            ASSERT_TRUE(link.WriteEepromBits(a, 0xFF, unlike(uint8_t(saved[a])), QString()));
        const QByteArray changed = sim->eeprom();
        ASSERT_NE(changed, saved);

        const qsizetype lastLineAt = bytes.lastIndexOf(section.pPrefix);
        const QByteArray lastLine = bytes.mid(lastLineAt).trimmed();
        ASSERT_EQ(lastLine,
                  CloneFile::DataLine(section, last, uint8_t(saved[last]), uint8_t(saved[last + 1])).toLatin1());
        const int lastLineNumber = lineCount(bytes.left(lastLineAt));

        struct Refused {
            QByteArray file;
            int line;
            QByteArray lineText;
            QString reason;  // checked when not empty
        };
        QList<Refused> refused;
        for (qsizetype keep = 1; keep < lastLine.size(); ++keep)
            refused.append({bytes.left(lastLineAt + keep), lastLineNumber, lastLine.left(keep), QString()});
        // The issue's own: the last byte's second digit gone.
        const QByteArray oneDigit = lastLine.left(lastLine.size() - 1);
        refused.append({bytes.left(lastLineAt) + oneDigit, lastLineNumber, oneDigit,
                        QStringLiteral("The byte \"%1\" is not two hexadecimal digits, as a saved file writes every "
                                       "byte.")
                            .arg(QString::fromLatin1(oneDigit.split(' ').last()))});

        // A line in the middle with one field narrower or wider.
        const uint16_t middle = uint16_t(section.nFirst + 2 * ((section.nLast - section.nFirst) / 4));
        const QByteArray middleLine =
            CloneFile::DataLine(section, middle, uint8_t(saved[middle]), uint8_t(saved[middle + 1])).toLatin1();
        const qsizetype middleAt = bytes.indexOf(middleLine + "\r\n");
        ASSERT_GT(middleAt, 0);
        const int middleLineNumber = lineCount(bytes.left(middleAt));
        const QList<QByteArray> fields = middleLine.split(' ');
        const struct {
            int field;
            QByteArray text;
            const char* what;
            const char* digits;
        } widths[] = {
            {1, fields[1].mid(1), "address", "four"},
            {1, "0" + fields[1], "address", "four"},
            {2, fields[2].right(1), "byte", "two"},
            {2, "0" + fields[2], "byte", "two"},
            {3, fields[3].left(1), "byte", "two"},
        };
        for (const auto& w : widths) {
            QList<QByteArray> changedFields = fields;
            changedFields[w.field] = w.text;
            const QByteArray line = changedFields.join(' ');
            refused.append({bytes.left(middleAt) + line + bytes.mid(middleAt + middleLine.size()), middleLineNumber,
                            line,
                            QStringLiteral("The %1 \"%2\" is not %3 hexadecimal digits, as a saved file writes "
                                           "every %1.")
                                .arg(QLatin1String(w.what), QString::fromLatin1(w.text), QLatin1String(w.digits))});
        }

        for (const Refused& r : refused) {
            SCOPED_TRACE(r.lineText.toStdString());
            const QString cut = path("cut.txt");
            writeFile(cut, r.file);
            CCloneLoadDialog dialog;
            testsupport::prompter().m_boxes.clear();
            choose(dialog, cut);
            // (Taken, it is loaded all the same: what reaches the radio shows.)
            EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
            const auto told = testsupport::prompter().m_boxes.isEmpty() ? QString()
                                                                         : testsupport::prompter().m_boxes[0].text;
            if (!testsupport::prompter().m_boxes.isEmpty())
                EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
            const QString named = QStringLiteral("Invalid file contents, error on line %1:\n\n%2\n")
                                      .arg(r.line)
                                      .arg(QString::fromLatin1(r.lineText));
            EXPECT_TRUE(told.startsWith(named)) << told.toStdString();
            if (!r.reason.isEmpty())
                EXPECT_EQ(told, named + r.reason + QStringLiteral("\nFile cannot be loaded"));
            EXPECT_FALSE(dialog.GetLoadButton()->isEnabled());
            EXPECT_FALSE(dialog.IsFound(s));
            newFrames();
            testsupport::prompter().m_answers = {platform::IDYES, platform::IDYES};
            dialog.OnOK();
            EXPECT_EQ(writes(newFrames()), 0);
            EXPECT_EQ(eepromDifference(sim->eeprom(), changed), "") << "the radio was written";
            EXPECT_TRUE(dialog.GetProgressHistory().isEmpty());
        }

        // The whole file brings every byte back.
        CCloneLoadDialog::SetMemoryReloader([](QWidget*) {});
        CCloneLoadDialog dialog;
        testsupport::prompter().m_boxes.clear();
        choose(dialog, file);
        EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
        ASSERT_TRUE(dialog.GetLoadButton()->isEnabled());
        testsupport::prompter().m_answers = {platform::IDYES, platform::IDYES};
        dialog.OnOK();
        EXPECT_EQ(dialog.GetProgressHistory().last(), "Finished");
        EXPECT_EQ(dialog.GetFailedCount(), 0);
        EXPECT_EQ(eepromDifference(sim->eeprom(), saved), "");
        app.reset();
        sim.reset();
    }
}

// ---------------------------------------------------------------- long exchanges


TEST_F(Clone, ARadioThatStopsAnsweringIsGivenUpAfterAFewTries)
{
    // Reading the channels, after the channel map came in; restoring a
    // file, with the line unplugged.
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    sim.reset();

    // 26 pairs of the map, each read twice to agree.
    start({QStringLiteral("no-answer:op=BB,after=52")});
    CLoadingMemoryDialog loading;
    EXPECT_EQ(loading.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_SILENT);
    EXPECT_LT(loading.GetProgressHistory().size(), 20) << "not every channel was tried";
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const QString told = testsupport::prompter().m_boxes[0].text;
    EXPECT_TRUE(told.startsWith(
        "The FT-817 did not answer for 3 memory channels in a row, so the rest were not tried.\n \n"
        "These memory channels were not read: "))
        << told.toStdString();
    EXPECT_TRUE(told.contains("These memory channels could not be read from the FT-817: ")) << told.toStdString();
    sim.reset();

    start();
    ASSERT_TRUE(sim->unplug());
    CCloneLoadDialog restore;
    choose(restore, file);
    testsupport::prompter().m_boxes.clear();
    restore.OnOK();
    EXPECT_EQ(restore.GetFailedCount(), CCloneLoadDialog::kSilentValues);
    EXPECT_EQ(restore.GetUntriedCount(), 510 - CCloneLoadDialog::kSilentValues);
    EXPECT_EQ(restore.GetProgressHistory().last(), "Finished with errors");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 3);
    EXPECT_TRUE(testsupport::prompter().m_boxes[2].text.startsWith(
        "The FT-817 did not answer for 3 values in a row, so the rest were not tried.\n\n"
        "0 values of this file were written to the FT-817; 507 were not tried.\n\n"
        "3 of the values in this file could not be restored (address 0055, 0057, 0059)."))
        << testsupport::prompter().m_boxes[2].text.toStdString();
}

TEST_F(Clone, CancelStopsTheLongExchangesWithTheRadioSlow)
{
    // Every answer late: a clone save and a restore (reading each value to
    // compare it) and Loading Memory, each by its own Cancel.
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    sim.reset();

    enum Kind { SAVE, RESTORE, LOAD };
    const struct {
        const char* what;
        Kind kind;
    } cases[] = {{"clone save", SAVE}, {"clone restore", RESTORE}, {"Loading Memory", LOAD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({QStringLiteral("late-answer:delay=150")});
        int clicks = 0;
        QTimer giveUp;
        giveUp.start(20);
        if (c.kind == SAVE) {
            const QString target = path("slow.txt");
            QFile::remove(target);
            CCloneSaveDialog dialog;
            dialog.show();
            dialog.GetSectionButton(CloneFile::CUSTOMISATION)->click();
            testsupport::prompter().m_files.push_back(target);
            dialog.GetChooseButton()->click();
            int ticks = 0;
            QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
                if (++ticks == 5 && !clicks++)
                    dialog.GetCancelButton()->click();
            });
            dialog.OnOK();
            EXPECT_EQ(clicks, 1);
            EXPECT_FALSE(QFile::exists(target)) << "nothing is saved";
            EXPECT_EQ(dialog.GetProgressHistory().last(), "Cancelled");
            ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
            EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.startsWith("Cancelled at address "))
                << testsupport::prompter().m_boxes.last().text.toStdString();
            EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.endsWith("Nothing has been saved."));
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another try";
        } else if (c.kind == RESTORE) {
            CCloneLoadDialog dialog;
            dialog.show();
            choose(dialog, file);
            testsupport::prompter().m_boxes.clear();
            QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
                if (dialog.GetProgressHistory().isEmpty() || clicks)
                    return;
                ++clicks;
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            dialog.OnOK();
            EXPECT_EQ(clicks, 1);
            EXPECT_GT(dialog.GetUntriedCount(), 400) << "given up near the start";
            EXPECT_EQ(dialog.GetProgressHistory().last(), "Cancelled");
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 3);
            const QString told = testsupport::prompter().m_boxes[2].text;
            EXPECT_TRUE(told.startsWith("Cancelled: the rest were not tried.\n\n")) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("were not tried.")));
            // The value under way when Cancel came is not the line's fault.
            EXPECT_FALSE(told.contains("Check the connection")) << told.toStdString();
            EXPECT_TRUE(dialog.isVisible());
        } else {
            CLoadingMemoryDialog dialog;
            QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
                if (dialog.GetProgressHistory().size() > 2 && !clicks) {
                    ++clicks;
                    dialog.GetCancelButton()->click();
                }
            });
            EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
            EXPECT_EQ(clicks, 1);
            EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("Cancelled: the rest were not tried."))
                << testsupport::prompter().m_boxes[0].text.toStdString();
        }
        giveUp.stop();
        TearDown();
    }
}

TEST_F(Clone, WhatALongRunSaysIsToldOnceItHasLetTheLinkGo)
{
    // While its box waits for OK, the poll and the other program's
    // requests (a PTT-off) must be able to reach the radio: each long run
    // ends, given up by the operator or by a silent radio, before it says so.
    start();
    const QString file = path("cus.txt");
    save(CloneFile::CUSTOMISATION, file);
    sim.reset();

    enum Kind { SAVE, RESTORE, MEMORY, LOADING };
    const struct {
        const char* what;
        Kind kind;
        bool unplugged;  // else given up by Cancel
    } cases[] = {
        {"clone save, cancelled", SAVE, false},      {"clone save, unplugged", SAVE, true},
        {"clone restore, cancelled", RESTORE, false}, {"clone restore, unplugged", RESTORE, true},
        {"Save Changes, cancelled", MEMORY, false},   {"Save Changes, unplugged", MEMORY, true},
        {"Loading Memory, cancelled", LOADING, false}, {"Loading Memory, unplugged", LOADING, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Slow only once the channels to save have been read.
        start(c.unplugged ? QStringList() : QStringList{QStringLiteral("late-answer:delay=150")}, {}, true);
        CRadioMemoryList live;
        CRadioMemoryList archive;
        if (c.kind == MEMORY) {
            ASSERT_TRUE(CMemoryTransfer::LoadAll(live, true, nullptr));
            for (int i = 1; i <= 8; ++i) {
                CMemoryChannel& channel = *live.GetChannel(i);
                channel.SetTag(QStringLiteral("NEW %1").arg(i));
                channel.Encode();
                channel.SetModified(true);
            }
        }
        ASSERT_TRUE(sim->setFaultsArmed(true));
        if (c.unplugged)
            ASSERT_TRUE(sim->unplug());
        QStringList toldWhileHeld;
        QStringList told;
        testsupport::prompter().m_whileBoxShown = [&](const QString& text) {
            told << text;
            if (!CRadioWait::LinkFree(app->GetCatLink()))
                toldWhileHeld << text;
        };
        // Cancel a little into the run.
        std::function<void()> cancel;
        int ticks = 0;
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, [&] {
            if (!c.unplugged && ++ticks == 8 && cancel)
                cancel();
        });
        giveUp.start(20);
        if (c.kind == SAVE) {
            CCloneSaveDialog dialog;
            dialog.show();
            dialog.GetSectionButton(CloneFile::CUSTOMISATION)->click();
            testsupport::prompter().m_files.push_back(path("run.txt"));
            dialog.GetChooseButton()->click();
            cancel = [&] { dialog.GetCancelButton()->click(); };
            dialog.OnOK();
        } else if (c.kind == RESTORE) {
            CCloneLoadDialog dialog;
            dialog.show();
            choose(dialog, file);
            cancel = [&] { QTest::keyClick(&dialog, Qt::Key_Escape); };
            dialog.OnOK();
        } else if (c.kind == MEMORY) {
            CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
            dialog.show();
            dialog.GetMemoryCheck()->click();
            cancel = [&] { dialog.GetCancelButton()->click(); };
            dialog.OnSave();
        } else {
            CLoadingMemoryDialog dialog;
            cancel = [&] { dialog.GetCancelButton()->click(); };
            dialog.DoModal();
        }
        giveUp.stop();
        testsupport::prompter().m_whileBoxShown = nullptr;
        ASSERT_FALSE(told.isEmpty()) << "the run was not given up";
        EXPECT_TRUE(toldWhileHeld.isEmpty()) << toldWhileHeld.join(QStringLiteral(" || ")).toStdString();
        TearDown();
    }
}
