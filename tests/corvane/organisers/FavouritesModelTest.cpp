// The favourites model without a window: the settings text, the built-in
// list, the file's exact bytes, the frequency map and the list operations;
// applying a favourite is checked frame by frame on the FT-817 simulator.
#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "platform/DataFolder.h"
#include "platform/Sleeper.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"
#include "support/WaitWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStatusBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString favouritesPath()
{
    return platform::dataFilePath(QStringLiteral("FT-817 Favourites.txt"));
}

// The record lines of a saved file: what follows the banner (which ends with
// the second rule and a "#") up to the three closing lines.
QStringList recordLines(const QByteArray& bytes)
{
    const QStringList lines = TaggedLines::FromBytes(bytes);
    const QString rule(60, QLatin1Char('#'));
    const int secondRule = int(lines.indexOf(rule, lines.indexOf(rule) + 1));
    return lines.mid(secondRule + 2, lines.size() - secondRule - 2 - 3);
}

} // namespace

TEST(FavouriteEntry, SettingsTextFieldsReadLikeTheCLibrary)
{
    struct Case {
        const char* text;
        uint32_t fields[6];
    } cases[] = {
        {"", {0, 0, 0, 0, 0, 0}},
        {"1", {1, 0, 0, 0, 0, 0}},
        {"1,600000,22,0,1,1", {1, 600000, 22, 0, 1, 1}},
        {" 7, +12x,abc,,9", {7, 12, 0, 0, 9, 0}},
        {"0,5,5,5,5,5,99", {0, 5, 5, 5, 5, 5}},
        {"1,-1", {1, 0xFFFFFFFF, 0, 0, 0, 0}},
        {"1,99999999999999999999", {1, 0x7FFFFFFF, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CFavouriteEntry entry;
        entry.SetRepeaterSettings(QString::fromLatin1(c.text));
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(entry.GetRepeaterSetting(n), c.fields[n]) << c.text << " field " << n;
        EXPECT_EQ(entry.HasRepeaterSettings(), c.fields[0] != 0) << c.text;
        EXPECT_EQ(entry.GetShift(), c.fields[1]);
        EXPECT_EQ(entry.GetCtcssTone(), c.fields[2]);
        EXPECT_EQ(entry.GetDcsCode(), c.fields[3]);
        EXPECT_EQ(entry.GetRepeaterOffset(), c.fields[4]);
        EXPECT_EQ(entry.GetToneMode(), c.fields[5]);
    }
    CFavouriteEntry six;
    six.SetRepeaterSettings("1,600000,22,0,1,1");
    EXPECT_EQ(six.GetRepeaterSetting(6), 0u);
    EXPECT_EQ(six.GetRepeaterSetting(-1), 0u);
    EXPECT_EQ(CFavouriteEntry::FormatRepeaterSettings(1, 7600000, 0, 12, 2, 3), "1,7600000,0,12,2,3");
    EXPECT_EQ(CFavouriteEntry().GetKind(), CMemoryChannel::KIND_STORED);
}

TEST(FavouritesCollection, DefaultsAreTheSeventyThreeFavouritesAndAreSaved)
{
    CFavouritesCollection favourites;
    favourites.LoadDefaults();
    ASSERT_EQ(favourites.GetCount(), 73);

    struct Row {
        int index;
        const char* folder;
        const char* title;
        uint32_t hz;
        uint8_t mode;
        const char* settings;
    } rows[] = {
        {0, "160m", "1.83 MHz", 1830000, 2, ""},
        {16, "2m\\Simplex", "V34", 145425000, 8, "1,0,0,0,0,0"},
        {26, "2m\\Simplex", "V44", 145550000, 8, "1,0,0,0,0,0"},
        {27, "2m\\Repeaters", "RV48", 145600000, 8, "1,0,0,0,0,0"},
        {41, "2m\\Repeaters", "RV62", 145775000, 8, "1,0,0,0,0,0"},
        {42, "2m\\Switzerland", "Repeater North", 145662500, 8, "1,600000,22,0,1,1"},
        {46, "70cm\\Switzerland", "Repeater East", 439375000, 8, "1,7600000,0,0,1,0"},
        {50, "Air", "121.150 MHz", 121150000, 4, ""},
        {72, "PSK31", "28.120.150 MHz", 28120150, 10, ""},
    };
    for (const Row& r : rows) {
        const CFavouriteEntry* e = favourites.GetEntry(r.index);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetFolder(), QString::fromLatin1(r.folder)) << r.index;
        EXPECT_EQ(e->GetTitle(), QString::fromLatin1(r.title)) << r.index;
        EXPECT_EQ(e->GetRxFrequency(), r.hz) << r.index;
        EXPECT_EQ(e->GetMode(), r.mode) << r.index;
        EXPECT_EQ(e->GetRepeaterSettings(), QString::fromLatin1(r.settings)) << r.index;
        EXPECT_EQ(e->GetKind(), CMemoryChannel::KIND_STORED);
    }
    // Simplex and repeater channels 12.5 kHz apart.
    for (int i = 16; i < 42; ++i) {
        if (i != 16 && i != 27) {
            EXPECT_EQ(favourites.GetEntry(i)->GetRxFrequency() - favourites.GetEntry(i - 1)->GetRxFrequency(), 12500u);
        }
    }
    // The map is left alone until the file is loaded.
    QString titles;
    EXPECT_FALSE(favourites.LookupFrequency(145662500, titles));

    CFavouritesCollection reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 73);
    ASSERT_TRUE(reloaded.LookupFrequency(145662500, titles));
    EXPECT_EQ(titles, "RV53 / Repeater North");
    ASSERT_TRUE(reloaded.LookupFrequency(145600000, titles));
    EXPECT_EQ(titles, "RV48 / Repeater South");
    ASSERT_TRUE(reloaded.LookupFrequency(7090000, titles));
    EXPECT_EQ(titles, "7.09 MHz");
    titles = "untouched";
    EXPECT_FALSE(reloaded.LookupFrequency(7090010, titles));
    EXPECT_EQ(titles, "untouched");
}

TEST(FavouritesCollection, FileHoldsTheRecordsInTheDecodedFormExactly)
{
    CFavouritesCollection favourites;
    favourites.AddOrUpdate(QStringLiteral("2m\\Simplex"), QString::fromLatin1("Caf\xe9"), true, 145425000, 8,
                           QStringLiteral("1,0,0,0,0,0"));
    favourites.AddOrUpdate(QString(), QStringLiteral("Top"), true, 7090000, 0, QString());
    ASSERT_TRUE(favourites.Save());

    const QByteArray bytes = readFile(favouritesPath());
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith(QByteArray(60, '#') + "\r\n#\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n#\r\n" + QByteArray(60, '#') + "\r\n#@filetype=4")) << bytes.right(80).data();
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    // One byte per character.
    EXPECT_TRUE(bytes.contains("118 Caf\xe9\r\n"));

    auto record = [](const char* folder, const char* title, const char* mode, const char* hz, const char* settings) {
        return QStringList{"#", "100 0", "101 0", "102 0", "103 0", "104 0", "105 0", "120 1", "106 0", "107 0",
                           "108 0", "109 0", "110 0", QString("111 ") + mode, "112 0", "113 0", "114 0",
                           QString("115 ") + hz, "116 ", QString::fromLatin1("117 ") + QString::fromLatin1(folder),
                           QString::fromLatin1("118 ") + QString::fromLatin1(title),
                           QString("121 ") + settings, "-@-"};
    };
    const QStringList expected =
        record("2m\\Simplex", "Caf\xe9", "8", "145425000", "1,0,0,0,0,0") + record("", "Top", "0", "7090000", "");
    EXPECT_EQ(recordLines(bytes), expected);

    CFavouritesCollection reloaded;
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.GetCount(), 2);
    EXPECT_EQ(reloaded.GetEntry(0)->GetTitle(), QString::fromLatin1("Caf\xe9"));
    EXPECT_EQ(reloaded.GetEntry(0)->GetFolder(), "2m\\Simplex");
    EXPECT_EQ(reloaded.GetEntry(0)->GetRepeaterSettings(), "1,0,0,0,0,0");
    EXPECT_EQ(reloaded.GetEntry(1)->GetFolder(), "");
    EXPECT_EQ(reloaded.GetEntry(1)->GetRxFrequency(), 7090000u);
}

TEST(FavouritesCollection, AnyMemoryListFileLoadsAndAMissingOneGivesNothing)
{
    // A file written by hand (LF line ends, a record without its terminator).
    const QString path = platform::dataFilePath(QStringLiteral("other.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# anything\n#\n111 1\n115 14200000\n117 HF\n118 Net\n121 1,0\n-@-\n#\n118 Lost\n");
    }
    CFavouritesCollection favourites;
    favourites.AddOrUpdate("x", "y", true, 1, 1, "");
    ASSERT_TRUE(favourites.LoadFrom(path));
    ASSERT_EQ(favourites.GetCount(), 1);
    const CFavouriteEntry* e = favourites.GetEntry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetFolder(), "HF");
    EXPECT_EQ(e->GetTitle(), "Net");
    EXPECT_EQ(e->GetRxFrequency(), 14200000u);
    EXPECT_EQ(e->GetMode(), 1);
    EXPECT_TRUE(e->HasRepeaterSettings());

    QFile::remove(favouritesPath());
    EXPECT_TRUE(favourites.Load());
    EXPECT_EQ(favourites.GetCount(), 0);
}

// A favourites file the program cannot take (binary, or a definitions file
// of another kind) is read as no favourites, the operator is told, and
// nothing the collection writes replaces it, the defaults neither; a file
// that reads again is taken again.
TEST(FavouritesCollection, AFileThatIsNoFavouritesFileIsToldAndNeverWrittenOver)
{
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } files[] = {
        {"binary", binary, "it holds no favourites"},
        {"band definitions", "#\r\n100 20m\r\n-@-\r\n#\r\n#@filetype=6", "it holds band definitions"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        {
            QFile file(favouritesPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.bytes);
        }
        testsupport::prompter().m_boxes.clear();
        CFavouritesCollection favourites;
        EXPECT_FALSE(favourites.Load());
        EXPECT_EQ(favourites.GetCount(), 0);
        EXPECT_TRUE(CFavouritesCollection::IsFileUnread());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QStringLiteral("\"%1\" is not a favourite definitions file: %2.\nNothing was loaded.")
                      .arg(QDir::toNativeSeparators(favouritesPath()), QLatin1String(f.reason)));

        favourites.AddOrUpdate("HF", "Net", true, 14200000, 1, "");
        EXPECT_FALSE(favourites.Save());
        favourites.LoadDefaults();
        CFavouritesCollection other;
        other.FillDefaults();
        EXPECT_FALSE(other.Save()) << "any collection: it is one file";
        EXPECT_EQ(readFile(favouritesPath()), f.bytes);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 4);
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text,
                  QStringLiteral("The favourites were not saved: \"%1\" could not be read when the program started, "
                                 "and saving would replace the favourites it holds.\nTo keep them, save them to "
                                 "another file with Favourites > Manager > Save.")
                      .arg(QDir::toNativeSeparators(favouritesPath())));

        // Put right by the operator, the file is written again, and again.
        QFile::remove(favouritesPath());
        EXPECT_TRUE(favourites.Save());
        EXPECT_TRUE(other.Save());
        EXPECT_TRUE(favourites.Load());
        EXPECT_FALSE(CFavouritesCollection::IsFileUnread());
        EXPECT_EQ(favourites.GetCount(), CFavouritesCollection::kDefaultCount);
    }
}

TEST(FavouritesCollection, AddOrUpdateFindAndTheOtherListOperations)
{
    CFavouritesCollection favourites;
    CFavouriteEntry* first = favourites.AddOrUpdate("2m", "Net", true, 145500000, 0x88, "1,0,0,0,0,0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMode(), 8);  // only the CAT mode is kept
    EXPECT_EQ(first->GetKind(), CMemoryChannel::KIND_STORED);

    // Replace: the same entry changes in place.
    CFavouriteEntry* again = favourites.AddOrUpdate("2m", "Net", true, 145600000, 4, "");
    EXPECT_EQ(again, first);
    EXPECT_EQ(favourites.GetCount(), 1);
    EXPECT_EQ(first->GetRxFrequency(), 145600000u);
    EXPECT_EQ(first->GetMode(), 4);
    EXPECT_EQ(first->GetRepeaterSettings(), "");
    EXPECT_EQ(first->GetFolder(), "2m");
    EXPECT_EQ(first->GetTitle(), "Net");

    // Without the flag a second entry with the same pair is appended.
    favourites.AddOrUpdate("2m", "Net", false, 1000, 1, "");
    EXPECT_EQ(favourites.GetCount(), 2);
    EXPECT_EQ(favourites.Find("2m", "Net"), first);
    EXPECT_EQ(favourites.IndexOf("2m", "Net"), 0);

    // Case matters.
    EXPECT_EQ(favourites.Find("2M", "Net"), nullptr);
    EXPECT_EQ(favourites.Find("2m", "net"), nullptr);
    EXPECT_EQ(favourites.IndexOf("2m", "NET"), -1);

    // Duplicate copies frequency, mode and settings under the new names.
    favourites.AddOrUpdate("70cm", "Rep", true, 438650000, 8, "1,7600000,0,0,1,0");
    const int copy = favourites.Duplicate(2, "", "Rep (2)");
    EXPECT_EQ(copy, 3);
    const CFavouriteEntry* dup = favourites.GetEntry(3);
    EXPECT_EQ(dup->GetFolder(), "");
    EXPECT_EQ(dup->GetTitle(), "Rep (2)");
    EXPECT_EQ(dup->GetRxFrequency(), 438650000u);
    EXPECT_EQ(dup->GetMode(), 8);
    EXPECT_EQ(dup->GetRepeaterSettings(), "1,7600000,0,0,1,0");
    EXPECT_EQ(favourites.Duplicate(99, "", "none"), -1);

    favourites.Remove("2m", "Net");
    EXPECT_EQ(favourites.GetCount(), 3);
    EXPECT_EQ(favourites.GetEntry(0)->GetRxFrequency(), 1000u);
    favourites.Remove("nowhere", "Net");
    EXPECT_EQ(favourites.GetCount(), 3);

    // A plain record added to the list becomes a favourite entry.
    auto plain = std::make_unique<CMemoryChannel>();
    plain->SetTitle("Plain");
    plain->SetRepeaterSettings("1");
    CFavouriteEntry* added = favourites.Add(std::move(plain));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetTitle(), "Plain");
    EXPECT_TRUE(added->HasRepeaterSettings());
    EXPECT_EQ(favourites.GetEntry(favourites.GetCount() - 1), added);
}

TEST(FavouritesCollection, AddOrUpdateKeepsTheValuesWhileThePortIsClosed)
{
    // No application and no open port: a favourite merged from a file or
    // typed in a dialog still keeps its frequency, mode and settings.
    CFavouritesCollection favourites;
    const CFavouriteEntry* e = favourites.AddOrUpdate("HF", "Net", true, 14200000, 1, "1,0,0,0,0,0");
    EXPECT_EQ(e->GetRxFrequency(), 14200000u);
    EXPECT_EQ(e->GetMode(), 1);
    EXPECT_EQ(e->GetRepeaterSettings(), "1,0,0,0,0,0");
    EXPECT_EQ(e->GetKind(), CMemoryChannel::KIND_STORED);
}

// ---------------------------------------------------------------- radio

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray frame(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t op)
{
    const char bytes[5] = {char(a), char(b), char(c), char(d), char(op)};
    return QByteArray(bytes, 5);
}

class ApplyFavourite : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Sleeper::setInstance(&sleeper);
        sim = std::make_unique<testsupport::Simulator>();
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        QString error;
        ASSERT_TRUE(link.Open(sim->portPath(), QStringLiteral("38400"), error)) << error.toStdString();
        seen = int(sim->frames().size());
    }
    void TearDown() override
    {
        link.Close();
        platform::Sleeper::setInstance(nullptr);
    }
    QList<QByteArray> newFrames()
    {
        const QList<QByteArray> all = sim->frames();
        const QList<QByteArray> fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    // The current band record of the radio (VFO operation).
    uint16_t recordAddress() const
    {
        const uint8_t flags = sim->eepromByte(0x55);
        const uint8_t bands = sim->eepromByte(0x59);
        const bool vfoA = !(flags & 1);
        const int band = vfoA ? bands & 0x0F : bands >> 4;
        return uint16_t(0x7D + band * 26 + (vfoA ? 0 : 15 * 26));
    }
    // The frames of a verified masked write into the current band record; the
    // VFO flags and the band byte are read until two answers agree.
    QList<QByteArray> recordWrite(int offset, uint8_t mask, uint8_t value) const
    {
        const uint16_t a = uint16_t(recordAddress() + offset);
        const uint8_t hi = uint8_t(a >> 8), lo = uint8_t(a);
        const uint8_t old = sim->eepromByte(a);
        const uint8_t next = sim->eepromByte(a + 1);
        const QByteArray read = frame(hi, lo, 0, 0, 0xBB);
        return {frame(0x00, 0x55, 0, 0, 0xBB), frame(0x00, 0x55, 0, 0, 0xBB), frame(0x00, 0x59, 0, 0, 0xBB),
                frame(0x00, 0x59, 0, 0, 0xBB), read, read, read,
                frame(hi, lo, uint8_t((old & ~mask) | (value & mask)), next, 0xBC), read};
    }

    // The offset written as the Repeater Settings sheet writes it: where
    // the radio is read, the offset sent once, and read back from bytes
    // 14-17 of the record, which held it.
    void expectOffsetWrite(const QList<QByteArray>& frames, const QByteArray& offset) const
    {
        const qsizetype sent = frames.indexOf(offset);
        ASSERT_GE(sent, 0) << "the offset is sent";
        EXPECT_EQ(frames.count(offset), 1);
        const uint16_t a = recordAddress();
        for (qsizetype i = 0; i < frames.size(); ++i) {
            if (i == sent)
                continue;
            const QByteArray& f = frames[i];
            EXPECT_EQ(uint8_t(f[4]), 0xBB) << f.toHex().toStdString();
            const int at = (uint8_t(f[0]) << 8) | uint8_t(f[1]);
            if (i < sent)
                EXPECT_TRUE(at == 0x55 || at == 0x59) << f.toHex().toStdString();
            else
                EXPECT_TRUE(at == a + 14 || at == a + 16) << f.toHex().toStdString();
        }
        EXPECT_LT(sent, frames.size() - 1) << "the offset is read back";
    }

    platform::FakeSleeper sleeper;
    std::unique_ptr<testsupport::Simulator> sim;
    CCatLink link;
    int seen = 0;
};

} // namespace

TEST_F(ApplyFavourite, WithoutRepeaterSettingsOnlyFrequencyAndMode)
{
    ASSERT_FALSE(sim->eepromByte(0x55) & 0x40) << "the radio starts in VFO operation";
    CFavouriteEntry entry;
    entry.SetRxFrequency(14070150);
    entry.SetMode(0x8A);  // DIG with a flag bit
    CFavouriteEntry::ApplyToRadio(entry, link);
    EXPECT_EQ(newFrames(), QList<QByteArray>({hex("0A 00 00 00 07"), hex("01 40 70 15 01"), hex("0A 00 00 00 07")}));

    // A clarifier the link holds as on is switched off before the frequency.
    link.SetClarifierFlag(true);
    entry.SetRepeaterSettings("0,600000,22,0,1,1");  // not valid: no repeater steps
    CFavouriteEntry::ApplyToRadio(entry, link);
    EXPECT_EQ(newFrames(), QList<QByteArray>({hex("0A 00 00 00 07"), hex("00 00 00 00 85"), hex("01 40 70 15 01"),
                                              hex("0A 00 00 00 07")}));
}

TEST_F(ApplyFavourite, RepeaterSettingsFollowInTheirOrder)
{
    CFavouriteEntry entry;
    entry.SetRxFrequency(145662500);
    entry.SetMode(8);
    entry.SetRepeaterSettings("1,600000,22,0,1,1");
    // On the favourite's band first, so that the expected writes know its record.
    link.SetFrequencyInMode(145662500, 8);
    newFrames();
    QList<QByteArray> expected = {hex("08 00 00 00 07"), hex("14 56 62 50 01"), hex("08 00 00 00 07")};
    expected += recordWrite(6, 0x3F, 22);
    CFavouriteEntry::ApplyToRadio(entry, link);
    const QList<QByteArray> frames = newFrames();
    ASSERT_GE(frames.size(), expected.size());
    EXPECT_EQ(frames.mid(0, expected.size()), expected);
    // The DCS write reads byte 7 again; its mask covers every bit it changed.
    QList<QByteArray> tail = recordWrite(7, 0x7F, 0);
    tail += {hex("09 00 00 00 09"), hex("4A 00 00 00 0A")};
    EXPECT_EQ(frames.mid(expected.size(), tail.size()), tail);
    expectOffsetWrite(frames.mid(expected.size() + tail.size()), hex("00 06 00 00 F9"));
    EXPECT_EQ(sim->eepromByte(recordAddress() + 17), 0x60) << "the offset held";
    EXPECT_EQ(sim->eepromByte(recordAddress() + 6) & 0x3F, 22);
    EXPECT_EQ(sim->eepromByte(recordAddress() + 7) & 0x7F, 0);
}

// With Dual Watch on, the radio keeps switching to the watched VFO, and takes
// the offset only with Dual Watch off: every write to the favourite's record
// (tone, code, shift, tone mode, offset) goes in one span with Dual Watch
// off, switched on again after the last of them.
TEST_F(ApplyFavourite, DualWatchIsOffWhileTheRecordIsWritten)
{
    CFavouriteEntry entry;
    entry.SetRxFrequency(145662500);
    entry.SetMode(8);
    entry.SetRepeaterSettings("1,600000,22,5,1,1");
    link.SetFrequencyInMode(145662500, 8);
    link.DualWatchOn();
    ASSERT_EQ(sim->eepromByte(0x79) & 0x18, 0x18);
    const uint16_t record = recordAddress();
    newFrames();
    CFavouriteEntry::ApplyToRadio(entry, link, true);
    const QList<QByteArray> frames = newFrames();
    // The writes of EEPROM 0x79 with what they leave in Dual Watch's bits.
    QList<QPair<qsizetype, int>> dualWatch;
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (frames[i].startsWith(hex("00 79")) && uint8_t(frames[i][4]) == 0xBC)
            dualWatch << qMakePair(i, uint8_t(frames[i][2]) & 0x18);
    ASSERT_EQ(dualWatch.size(), 2) << "Dual Watch not switched off and on again";
    EXPECT_EQ(dualWatch[0].second, 0);
    EXPECT_EQ(dualWatch[1].second, 0x18);
    const auto written = [&](uint16_t nAddress) {
        for (qsizetype i = 0; i < frames.size(); ++i)
            if (uint8_t(frames[i][4]) == 0xBC && (uint8_t(frames[i][0]) << 8 | uint8_t(frames[i][1])) == nAddress)
                return i;
        return qsizetype(-1);
    };
    const struct {
        const char* what;
        qsizetype at;
    } recordWrites[] = {
        {"CTCSS tone", written(uint16_t(record + 6))},
        {"DCS code", written(uint16_t(record + 7))},
        {"shift", frames.indexOf(hex("09 00 00 00 09"))},
        {"tone mode", frames.indexOf(hex("4A 00 00 00 0A"))},
        {"offset", frames.indexOf(hex("00 06 00 00 F9"))},
    };
    qsizetype previous = dualWatch[0].first;
    for (const auto& w : recordWrites) {
        SCOPED_TRACE(w.what);
        ASSERT_GE(w.at, 0) << "not sent";
        EXPECT_GT(w.at, previous) << "sent with Dual Watch on, or out of order";
        EXPECT_LT(w.at, dualWatch[1].first) << "sent after Dual Watch was on again";
        previous = w.at;
    }
    EXPECT_EQ(sim->eepromByte(0x79) & 0x18, 0x18) << "Dual Watch left off";
    EXPECT_EQ(sim->eepromByte(record + 17), 0x60) << "the offset held";
    EXPECT_EQ(sim->eepromByte(record + 6) & 0x3F, 22);
    EXPECT_EQ(sim->eepromByte(record + 7) & 0x7F, 5);

    // Without Dual Watch nothing of it is written.
    link.DualWatchOff();
    newFrames();
    CFavouriteEntry::ApplyToRadio(entry, link, false);
    for (const QByteArray& f : newFrames())
        EXPECT_FALSE(f.startsWith(hex("00 79")) && uint8_t(f[4]) == 0xBC) << f.toHex().toStdString();
}

TEST_F(ApplyFavourite, ZeroSettingsAndValuesOutOfRange)
{
    CFavouriteEntry entry;
    entry.SetRxFrequency(145425000);
    entry.SetMode(8);
    entry.SetRepeaterSettings("1,0,0,0,0,0");
    CFavouriteEntry::ApplyToRadio(entry, link);
    QList<QByteArray> frames = newFrames();
    ASSERT_GT(frames.size(), 3 + 9 + 9 + 3);
    EXPECT_EQ(frames.mid(21, 2), QList<QByteArray>({hex("89 00 00 00 09"), hex("8A 00 00 00 0A")}));
    expectOffsetWrite(frames.mid(23), hex("00 00 00 00 F9"));

    // Direction 3 and tone mode 4 send nothing; CTCSS 64 is written as 0.
    entry.SetRepeaterSettings("1,12500,64,200,3,4");
    const QList<QByteArray> ctcss = recordWrite(6, 0x3F, 0);
    CFavouriteEntry::ApplyToRadio(entry, link);
    frames = newFrames();
    ASSERT_GT(frames.size(), 3 + 9 + 9 + 1);
    EXPECT_EQ(frames.mid(3, 9), ctcss);
    EXPECT_EQ(frames[3 + 9 + 7].at(2) & 0x7F, 200 & 0x7F);
    expectOffsetWrite(frames.mid(3 + 9 + 9), hex("00 00 12 50 F9"));
    EXPECT_EQ(sim->eepromByte(recordAddress() + 6) & 0x3F, 0);
}

// A favourite's offset is written as the Repeater Settings sheet's is, read
// back, and told with the favourite's other settings when the radio does
// not hold it.
TEST(ApplyFavouriteOffset, ToldAsItsOtherSettingsWhenTheRadioDoesNotHoldIt)
{
    constexpr uint16_t kRecord = 0x7D + 12 * 26;  // VFO A on 2 m
    const struct {
        const char* name;
        const char* fault;
        const char* told;
        qsizetype sent;  // times the offset went out
    } cases[] = {
        {"not taken", "write-not-stick:op=F9",
         "The FT-817 did not take the change to the repeater offset; it keeps its setting.", 3},
        {"silent once sent", "no-answer:op=F9",
         "The FT-817 stopped answering once the change to the repeater offset was sent, so it is not known whether "
         "it took it.",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeSleeper sleeper;
        platform::Sleeper::setInstance(&sleeper);
        testsupport::Simulator::Options o;
        o.faults = {QString::fromLatin1(c.fault)};
        o.pokes = {QStringLiteral("0059=CC"), QString::asprintf("%04X=000F4240", kRecord + 14)};
        testsupport::Simulator sim(o);
        ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
        {
            CRadioApp app;
            QString error;
            ASSERT_TRUE(app.GetCatLink().Open(sim.portPath(), QStringLiteral("38400"), error)) << error.toStdString();
            CMainFrame window;
            window.MakeMainFrame();
            CFavouriteEntry entry;
            entry.SetRxFrequency(145662500);
            entry.SetMode(8);
            entry.SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(1, 600000, 0, 0, 1, 0));
            const qsizetype before = sim.frames().size();
            CFavouriteEntry::ApplyToRadio(entry, app.GetCatLink());
            EXPECT_EQ(sim.frames().mid(before).count(frame(0x00, 0x06, 0x00, 0x00, 0xF9)), c.sent)
                << "sent again while it does not read back";
            EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), c.told);
            const uint32_t held = uint32_t(sim.eepromByte(kRecord + 15)) << 16 | sim.eepromByte(kRecord + 16) << 8 |
                                  sim.eepromByte(kRecord + 17);
            EXPECT_EQ(held, 1000000u) << "the radio's offset, in 10 Hz";
        }
        platform::Sleeper::setInstance(nullptr);
    }
}

// A favourite applied to a slow radio waits as every run of writes does: the
// wait window comes up, and its Cancel gives up the rest of the apply, the
// operator told in one report which changes went out and which never did.
TEST(ApplyFavouriteOnASlowRadio, TheWaitWindowsCancelStopsItWithTrueWords)
{
    constexpr uint16_t kRecord = 0x7D + 12 * 26;  // VFO A on 2 m
    const QString dw = RepeaterOffsetWrite::DualWatchSetting();
    const QString offset = CCatLink::RepeaterOffsetSetting();
    const struct {
        const char* name;
        bool bDualWatch;
        // The write whose going out the Cancel follows.
        uint16_t nCutAt;
        QString told;
    } cases[] = {
        {"once the CTCSS tone went out", false, kRecord + 6,
         CSettingWrites::CutSentText({RepeaterOffsetWrite::CtcssSetting()}) + QLatin1Char(' ') +
             CSettingWrites::CutUnsentText({RepeaterOffsetWrite::DcsSetting(), RepeaterOffsetWrite::ShiftSetting(),
                                            RepeaterOffsetWrite::ToneModeSetting(), offset})},
        {"with Dual Watch on, once the CTCSS tone went out", true, kRecord + 6,
         CSettingWrites::CutSentText({RepeaterOffsetWrite::CtcssSetting()}) + QLatin1Char(' ') +
             CSettingWrites::CutUnsentText({RepeaterOffsetWrite::DcsSetting(), RepeaterOffsetWrite::ShiftSetting(),
                                            RepeaterOffsetWrite::ToneModeSetting(), offset}) +
             QLatin1Char(' ') + CSettingWrites::LeftOffText({dw})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Simulator::Options o;
        o.faults = {QStringLiteral("late-answer:delay=200")};
        o.faultsDisarmed = true;
        o.pokes = {QStringLiteral("0059=CC")};
        testsupport::Simulator sim(o);
        ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
        CRadioApp app;
        CCatLink& link = app.GetCatLink();
        QString error;
        ASSERT_TRUE(link.Open(sim.portPath(), QStringLiteral("38400"), error)) << error.toStdString();
        link.SetWaitHook(&CRadioWait::WhileWaiting);
        if (c.bDualWatch)
            link.DualWatchOn();
        ASSERT_EQ(sim.eepromByte(0x79) & 0x18, c.bDualWatch ? 0x18 : 0);
        CMainFrame window;
        window.MakeMainFrame();
        CFavouriteEntry entry;
        entry.SetTitle(QStringLiteral("Rpt1"));
        entry.SetRxFrequency(145600000);
        entry.SetMode(8);
        entry.SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(1, 600000, 12, 5, 1, 1));
        const qsizetype from = sim.frames().size();
        const auto writes = [&](uint16_t nAddress) {
            const QList<QByteArray> frames = sim.frames().mid(from);
            return std::count_if(frames.cbegin(), frames.cend(), [&](const QByteArray& f) {
                return f.size() == 5 && uint8_t(f[4]) == 0xBC && (uint8_t(f[0]) << 8 | uint8_t(f[1])) == nAddress;
            });
        };
        ASSERT_TRUE(sim.setFaultsArmed(true));
        bool said = false;
        testsupport::CancelOnceItWaits operatorHand([&] {
            if (const QProgressDialog* wait = testsupport::ShownWaitWindow())
                said = testsupport::SaysItWaits(*wait, QStringLiteral("Favourites"));
            return writes(c.nCutAt) > 0;
        });
        CFavouriteEntry::ApplyToRadio(entry, link, c.bDualWatch, &window);
        operatorHand.Stop();
        ASSERT_GT(operatorHand.Clicks(), 0) << "no wait window with a Cancel came up";
        EXPECT_TRUE(said);
        EXPECT_EQ(testsupport::ShownWaitWindow(), nullptr) << "the wait window stays up";
        const QList<QByteArray> after = sim.frames().mid(from);
        EXPECT_EQ(writes(kRecord + 7), 0) << "the DCS code was written after the Cancel";
        EXPECT_FALSE(after.contains(hex("09 00 00 00 09"))) << "the shift was sent after the Cancel";
        EXPECT_FALSE(after.contains(hex("4A 00 00 00 0A"))) << "the tone mode was sent after the Cancel";
        EXPECT_FALSE(after.contains(hex("00 06 00 00 F9"))) << "the offset was sent after the Cancel";
        EXPECT_EQ(writes(0x79), c.bDualWatch ? 1 : 0) << "Dual Watch switched on after the Cancel";
        EXPECT_EQ(sim.eepromByte(0x79) & 0x18, 0) << "Dual Watch is not off, as the operator is told";
        EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), c.told.toStdString());
        link.Close();
    }
}

namespace {
QStringList titlesIn(const CFavouritesCollection& favourites)
{
    QStringList titles;
    for (int i = 0; i < favourites.GetCount(); ++i)
        titles << favourites.GetAt(i)->GetTitle();
    return titles;
}

// Each title on a frequency of its own, the same in both copies.
uint32_t hzOf(const QString& title)
{
    uint32_t sum = 0;
    for (QChar c : title)
        sum += c.unicode();
    return 14000000 + 10 * sum;
}

QStringList titlesOnDisk()
{
    CFavouritesCollection read;
    read.LoadFrom(favouritesPath());
    return titlesIn(read);
}
} // namespace

// The data folder made unwritable for real (a regular file takes its name:
// root passes every permission): favourites added meanwhile are told once,
// kept, written when the folder is back, and there after a restart; when
// closing still cannot write them it says they are lost.
TEST(FavouritesCollection, FavouritesTheFolderCannotTakeAreKeptAndWrittenLater)
{
    CFavouritesCollection favourites;
    favourites.AddOrUpdate("HF", "FAV_ONE", true, 14070000, 1, "");
    ASSERT_TRUE(favourites.Save());
    const QString folder = QFileInfo(favouritesPath()).absolutePath();
    for (bool writableAtClose : {true, false}) {
        SCOPED_TRACE(writableAtClose ? "written at closing" : "lost at closing");
        testsupport::prompter().clear();
        ASSERT_TRUE(favourites.Load());
        const QString title = writableAtClose ? QStringLiteral("FAV_TWO") : QStringLiteral("FAV_LOST");
        {
            testsupport::BlockedFolder blocked(folder);
            ASSERT_TRUE(blocked.IsBlocked());
            favourites.AddOrUpdate("HF", title, true, 14071000, 1, "");
            EXPECT_FALSE(favourites.Save());
            favourites.AddOrUpdate("HF", title + QStringLiteral("_B"), true, 14072000, 1, "");
            EXPECT_FALSE(favourites.Save());
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "told once";
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
                QStringLiteral("Error creating %1 Not a directory\n").arg(favouritesPath())))
                << testsupport::prompter().m_boxes[0].text.toStdString();
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.endsWith(CPendingWrites::KeptText()));
            if (!writableAtClose) {
                const QString told = CPendingWrites::AtClose();
                EXPECT_TRUE(told.contains(QDir::toNativeSeparators(favouritesPath()))) << told.toStdString();
                EXPECT_TRUE(told.endsWith(QStringLiteral("What was not written is lost when the program ends.")));
                EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
                CPendingWrites::Reset();
            }
        }
        if (writableAtClose) {
            EXPECT_TRUE(CPendingWrites::AtClose().isEmpty());
            EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
        }
        // Started again on the same folder.
        CFavouritesCollection restarted;
        ASSERT_TRUE(restarted.Load());
        EXPECT_EQ(restarted.IndexOf("HF", title) >= 0, writableAtClose) << titlesIn(restarted).join(' ').toStdString();
        EXPECT_EQ(restarted.IndexOf("HF", title + QStringLiteral("_B")) >= 0, writableAtClose);
    }
}

// Two copies of the program on the same folder (-MultiOK): a save takes in
// what the other copy added or removed since this one read the file, says
// so, and writes nothing over it blindly.
TEST(FavouritesCollection, AnotherCopysChangesAreTakenInNotWrittenOver)
{
    CFavouritesCollection first;
    first.AddOrUpdate("HF", "FAV_ONE", true, hzOf("FAV_ONE"), 1, "");
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(first.Load());

    // The other copy's write, as its process leaves the file.
    auto otherWrites = [](const QStringList& titles) {
        CFavouritesCollection other;
        for (const QString& title : titles)
            other.AddOrUpdate("HF", title, true, hzOf(title), 1, "");
        ASSERT_TRUE(other.SaveAs(favouritesPath()));
    };
    otherWrites({"FAV_ONE", "FAV_TWO"});
    testsupport::prompter().clear();
    first.AddOrUpdate("HF", "FAV_THREE", true, hzOf("FAV_THREE"), 1, "");
    ASSERT_TRUE(first.Save());
    EXPECT_TRUE(first.TookInOthers());
    EXPECT_FALSE(first.TookInOthers()) << "cleared by asking";
    EXPECT_EQ(titlesOnDisk(), (QStringList{"FAV_ONE", "FAV_THREE", "FAV_TWO"}));
    EXPECT_EQ(titlesIn(first), titlesOnDisk());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QStringLiteral("changed by another copy")))
        << testsupport::prompter().m_boxes[0].text.toStdString();

    // The other copy removes one and adds one; this one adds another.
    otherWrites({"FAV_TWO", "FAV_THREE", "FAV_FOUR"});
    first.AddOrUpdate("HF", "FAV_FIVE", true, hzOf("FAV_FIVE"), 1, "");
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(titlesOnDisk(), (QStringList{"FAV_THREE", "FAV_TWO", "FAV_FIVE", "FAV_FOUR"}));
    EXPECT_TRUE(first.TookInOthers());

    // Nothing changed elsewhere: saved as it is, nothing said.
    testsupport::prompter().clear();
    first.Remove("HF", "FAV_TWO");
    ASSERT_TRUE(first.Save());
    EXPECT_FALSE(first.TookInOthers());
    EXPECT_EQ(titlesOnDisk(), (QStringList{"FAV_THREE", "FAV_FIVE", "FAV_FOUR"}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

void forgetKeptWritesForTesting();

// The data folder out of reach when the program starts: the defaults it
// begins with never replace the operator's file found there later; a
// favourite added after is saved with that file's favourites taken in.
TEST(FavouritesCollection, DefaultsOfAStartWithoutTheFolderNeverReplaceTheFileFoundLater)
{
    CFavouritesCollection own;
    own.LoadDefaults();
    own.Remove(own.GetAt(0)->GetFolder(), own.GetAt(0)->GetTitle());
    own.AddOrUpdate("HF", "FAV_OWN", true, hzOf("FAV_OWN"), 1, "");
    ASSERT_TRUE(own.Save());
    const QByteArray operatorsFile = readFile(favouritesPath());
    const QStringList operatorsTitles = titlesOnDisk();

    // Another run of the program.
    forgetKeptWritesForTesting();
    CFavouritesCollection started;
    testsupport::prompter().clear();
    {
        testsupport::BlockedFolder blocked(QFileInfo(favouritesPath()).absolutePath());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(started.Load());
        started.LoadDefaults();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    }
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    EXPECT_EQ(readFile(favouritesPath()), operatorsFile);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes[1].text.contains(QStringLiteral("did not read when it started")));

    started.AddOrUpdate("HF", "FAV_NEW", true, hzOf("FAV_NEW"), 1, "");
    ASSERT_TRUE(started.Save());
    QStringList onDisk = titlesOnDisk(), expected = operatorsTitles + QStringList{"FAV_NEW"};
    onDisk.sort();
    expected.sort();
    EXPECT_EQ(onDisk.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
}

// A favourite added while the data folder is out of reach (a regular file
// takes its name), written by the retry once the folder is back, then
// removed: it stays removed, on disk and in the list, and nothing is said
// of another copy of the program, for none ran.
TEST(FavouritesCollection, AFavouriteWrittenLaterAndThenRemovedStaysRemoved)
{
    CFavouritesCollection favourites;
    favourites.AddOrUpdate("HF", "FAV_ONE", true, hzOf("FAV_ONE"), 1, "");
    ASSERT_TRUE(favourites.Save());
    ASSERT_TRUE(favourites.Load());
    testsupport::prompter().clear();
    {
        testsupport::BlockedFolder blocked(QFileInfo(favouritesPath()).absolutePath());
        ASSERT_TRUE(blocked.IsBlocked());
        favourites.AddOrUpdate("HF", "FAV_X", true, hzOf("FAV_X"), 1, "");
        EXPECT_FALSE(favourites.Save());
    }
    ASSERT_EQ(CPendingWrites::RetryKept(), 0) << "the retry wrote it";
    ASSERT_EQ(titlesOnDisk(), (QStringList{"FAV_ONE", "FAV_X"}));

    favourites.Remove("HF", "FAV_X");
    ASSERT_TRUE(favourites.Save());
    EXPECT_FALSE(favourites.TookInOthers());
    EXPECT_EQ(titlesOnDisk(), QStringList{"FAV_ONE"});
    EXPECT_EQ(titlesIn(favourites), QStringList{"FAV_ONE"});
    for (const auto& box : testsupport::prompter().m_boxes)
        EXPECT_FALSE(box.text.contains(QStringLiteral("another copy"))) << box.text.toStdString();
}
