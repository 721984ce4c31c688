/*
 * Tests CSettings: the fixed-width labels that name each setting, the values set at construction
 * and those Load gives when nothing is stored, round trips through the registry, through exported
 * text lines and through the settings file, how a user-options file is recognised, and what
 * happens when the settings file cannot be written. Save stores each value in CRegistry under
 * "Settings " plus its label; ExportLines and ImportLines use the same label followed by the
 * value. Within a test, order matters: what one CSettings saves is what a later one, or a fresh
 * CRegistry, reads back.
 */
#include "corvane/core/Settings.h"
#include "shared/ProgramFolders.h"

#include "platform/DataFolder.h"
#include "platform/SettingsStore.h"
#include "shared/PendingWrites.h"
#include "shared/Registry.h"
#include "shared/SettingsFileCheck.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The label is the name, a space, then dots up to index 29 and a colon at index 30, so it is
// always 31 characters: "m_colTuningDialSliderColour" has 27 characters and gets a space, two dots
// and the colon.
TEST(Settings, LabelsAreThirtyOneCharacters)
{
    EXPECT_EQ(CSettings::Label("m_bArrowKeys"), QStringLiteral("m_bArrowKeys .................:"));
    EXPECT_EQ(CSettings::Label("m_nFreqRanges[11]"), QStringLiteral("m_nFreqRanges[11] ............:"));
    EXPECT_EQ(CSettings::Label("m_colTuningDialSliderColour").size(), 31);
}

// Values set at construction, and fixed addresses and counts the settings derive.
TEST(Settings, DefaultsAndMeterGradients)
{
    CSettings s;
    EXPECT_EQ(s.m_bLargeFreqFont, 1);
    EXPECT_EQ(s.m_bLogMemWrite, 1);
    EXPECT_EQ(s.m_colFreqBackground, 0xF5FFFFu);
    EXPECT_EQ(s.m_eBand70CM, 8);
    EXPECT_EQ(s.m_strPort, QStringLiteral("COM1"));
    EXPECT_EQ(s.m_strSpeed, QStringLiteral("38400"));
    EXPECT_EQ(s.m_strRxString, QStringLiteral("- Rx -"));
    EXPECT_EQ(s.m_strWhiteStickDot, QStringLiteral("point"));
    EXPECT_EQ(s.m_strWhiteStickInBand, QString());
    EXPECT_EQ(s.m_nTxMeterDecayHang, 1000);

    // Fifteen S-meter steps climb in the low byte by 0xFF/14, about 18.2 per step and rounded,
    // which gives 0x5B (91) at index 5.
    const COLORREF sMeter[15] = {0x000000, 0x000012, 0x000024, 0x000036, 0x000048, 0x00005B, 0x00006D, 0x00007F,
                                 0x000091, 0x0000A3, 0x0000B6, 0x0000C8, 0x0000DA, 0x0000EC, 0x0000FF};
    // Nine TX steps fall from white, the two upper bytes dropping 0x20 per step (0xFF, 0xDF, ...
    // 0x1F, 0x00).
    const COLORREF txMeter[9] = {0xFFFFFF, 0xDFDFFE, 0xBFBFFE, 0x9F9FFE, 0x7F7FFE,
                                 0x5F5FFE, 0x3F3FFE, 0x1F1FFE, 0x0000FF};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(s.m_colSMeter[i], sMeter[i]) << "S" << i + 1;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(s.m_colTxMeter[i], txMeter[i]) << "TX" << i + 1;

    const int ranges[12] = {100000,   33000000, 76000000,  108000000, 137000000, 420000000,
                            33000000, 56000000, 108000000, 137000000, 154000000, 470000000};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(s.GetFreqRange(i), ranges[i]);
    EXPECT_EQ(s.GetEepromLimit(), 6439u);
    EXPECT_EQ(s.GetMemoryBase(), 0x484u);
    EXPECT_EQ(s.GetMemoryTuneAddress(), 0x425u);
    EXPECT_EQ(s.GetVfoBase(), 0x7Du);
    EXPECT_EQ(s.GetMemoryChannelCount(), 202);
    EXPECT_EQ(s.GetMemoryUsedBitmapAddress(), 0x450u);
}

// With nothing stored, Load does not rebuild the constructor's gradient: S-meter rows 1 to 8 load
// as 0 and rows 9 to 14 as 0xFF. Range rows keep whatever the object already held, which is why
// 123 survives.
TEST(Settings, LoadWithoutStoredValuesGivesTableDefaults)
{
    CSettings s;
    s.m_nFreqRanges[3] = 123;
    s.Load();
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(s.m_colSMeter[i], 0u) << i;
    for (int i = 9; i < 15; ++i)
        EXPECT_EQ(s.m_colSMeter[i], 0xFFu) << i;
    // Range rows default to their own current value.
    EXPECT_EQ(s.m_nFreqRanges[3], 123);
    // The band-warning sounds are the ones shipped beside the program.
    EXPECT_EQ(s.m_strWhiteStickInBand, GetProgramFolders().GetProgramFolder() + QStringLiteral("ding.wav"));
    EXPECT_EQ(s.m_strWhiteStickOutOfBand, GetProgramFolders().GetProgramFolder() + QStringLiteral("chord.wav"));
    // SetDefaults clears the sound paths Load filled in, and it too leaves the range rows alone.
    s.SetDefaults();
    EXPECT_EQ(s.m_strWhiteStickInBand, QString());
    EXPECT_EQ(s.m_nFreqRanges[3], 123);
}

// Save writes every row under its label; Load on a second object reads the same keys back.
TEST(Settings, SaveAndLoadThroughTheRegistry)
{
    CSettings s;
    s.m_nCommsUpdateInterval = 750;
    s.m_strPort = QStringLiteral("/dev/ttyUSB0");
    s.m_colSMeter[4] = 0x123456;
    s.m_nFreqRanges[11] = 480000000;
    s.Save();
    CRegistry reg;
    EXPECT_EQ(reg.GetInt(QStringLiteral("Settings m_nCommsUpdateInterval .......:"), 0), 750);
    EXPECT_EQ(reg.GetString(QStringLiteral("Settings m_strPort ....................:")), QStringLiteral("/dev/ttyUSB0"));
    // Indexed S-meter rows are labelled from S1, so index 4 is stored as S5.
    EXPECT_EQ(reg.GetInt(QStringLiteral("Settings m_colSMeter[S5] ..............:"), 0), 0x123456);
    EXPECT_EQ(CRegistry().GetInt(QStringLiteral("Settings m_nFreqRanges[11] ............:"), 0), 480000000);

    CSettings t;
    t.Load();
    EXPECT_EQ(t.m_nCommsUpdateInterval, 750);
    EXPECT_EQ(t.m_strPort, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(t.m_colSMeter[4], 0x123456u);
    EXPECT_EQ(t.m_nFreqRanges[11], 480000000);
    // GetPollInterval is static and stays at 200 here, not the 750 just saved as the comms
    // interval.
    EXPECT_EQ(CSettings::GetPollInterval(), 200);
}

// The guide tells the operator which line of the settings file holds the
// word read for the decimal point: the line as the program writes it, so
// that a word changed there is the one the program reads.
TEST(Settings, TheGuideGivesTheDecimalPointWordsLineAsTheProgramWritesIt)
{
    CSettings s;
    s.Save();
    // sync puts the saved values on disk before the folder is listed.
    platform::SettingsStore::sync();
    const QStringList files = QDir(testsupport::settingsFolder()).entryList({QStringLiteral("*.conf")}, QDir::Files);
    // There must be exactly one .conf file, so the line is taken from the file the store writes.
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    QFile file(QDir(testsupport::settingsFolder()).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString line;
    // The file writes the space after "Settings" as %20. If several lines match, the last one
    // wins.
    for (const QString& l : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Settings%20m_strWhiteStickDot")))
            line = l.trimmed();
    ASSERT_TRUE(line.endsWith(QLatin1String("=point"))) << line.toStdString();

    QFile guideFile(testsupport::buildDir() + QStringLiteral("/bin/UserGuide.html"));
    ASSERT_TRUE(guideFile.open(QIODevice::ReadOnly)) << guideFile.fileName().toStdString();
    const QString guide = QString::fromUtf8(guideFile.readAll());
    // The guide must quote both forms: the raw file line and the label as Label builds it.
    EXPECT_TRUE(guide.contains(QStringLiteral("<code>%1</code>").arg(line))) << "the program writes " << line.toStdString();
    EXPECT_TRUE(guide.contains(QStringLiteral("<code>Settings %1</code>").arg(CSettings::Label("m_strWhiteStickDot"))));
}

TEST(Settings, TextExportAndImport)
{
    CSettings s;
    s.m_bArrowKeys = 1;
    s.m_strTxString = QStringLiteral("TX now");
    s.m_colTxMeter[2] = 0xABCDEF;
    s.m_nFreqRanges[0] = 150000;
    s.m_nClockZone = -2;  // written as unsigned, read back whole
    QStringList lines;
    s.ExportLines(lines);
    // Ninety-one rows. The loop below checks that each row puts its colon at index 30, the same
    // place as Label.
    ASSERT_EQ(lines.size(), 91);
    EXPECT_EQ(lines[0], QStringLiteral("m_bArrowKeys .................: 1"));
    EXPECT_EQ(lines[2], QStringLiteral("m_bLargeFreqFont .............: 1"));
    EXPECT_EQ(lines[14], QStringLiteral("m_colColButtonFace ...........: 11513775"));
    EXPECT_EQ(lines[38], QStringLiteral("m_strPort ....................: COM1"));
    EXPECT_EQ(lines[41], QStringLiteral("m_strTxString ................: TX now"));
    // 4294967294 is 2^32 − 2, the unsigned 32-bit form of -2.
    EXPECT_EQ(lines[44], QStringLiteral("m_nClockZone .................: 4294967294"));
    EXPECT_EQ(lines[54], QStringLiteral("m_colSMeter[S1] ..............: 0"));
    EXPECT_EQ(lines[90], QStringLiteral("m_nFreqRanges[11] ............: 470000000"));
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf(QLatin1Char(':')), 30) << line.toStdString();

    CSettings t;
    // Import overwrites this with the exported default "point", showing that every exported row is
    // applied.
    t.m_strWhiteStickDot = QStringLiteral("dot");
    t.ImportLines(lines);
    QStringList again;
    t.ExportLines(again);
    EXPECT_EQ(again, lines);
    EXPECT_EQ(t.m_nClockZone, -2);
    EXPECT_EQ(t.m_strWhiteStickDot, QStringLiteral("point"));

    // Unknown lines are ignored, missing rows keep their value, the first
    // match wins, and a line that is only the label imports as empty / 0.
    CSettings u;
    u.m_strRxString = QStringLiteral("keep");
    u.ImportLines({QStringLiteral("junk"), QStringLiteral("m_bLargeFreqFont .............:"),
                   QStringLiteral("m_strTxString ................:"), QStringLiteral("m_nClockFormat ...............: 3x"),
                   QStringLiteral("m_nClockFormat ...............: 9"), QStringLiteral("m_nButtonLED .................: abc"),
                   QStringLiteral("m_strPort ....................: COM3 extra")});
    EXPECT_EQ(u.m_bLargeFreqFont, 0);
    EXPECT_EQ(u.m_strTxString, QString());
    // "3x" yields its leading digits, 3, and the later line with 9 is never used.
    EXPECT_EQ(u.m_nClockFormat, 3);
    // A value with no leading digits reads as 0.
    EXPECT_EQ(u.m_nButtonLED, 0);
    // A text row takes everything after the label's colon and space, inner spaces included.
    EXPECT_EQ(u.m_strPort, QStringLiteral("COM3 extra"));
    EXPECT_EQ(u.m_strRxString, QStringLiteral("keep"));
}

TEST(Settings, SettingsFileRoundTrip)
{
    // The options sheet's settings file: the exported lines inside the
    // definitions-file comment block, read back and imported.
    CSettings s;
    s.m_strSpeed = QStringLiteral("9600");
    s.m_colDspBackground = 0x102030;
    QStringList lines;
    s.ExportLines(lines);
    // AddHeader wraps the rows in the banner of kind 2. Writer and reader both use kind 2, so the
    // reader finds the file the writer made.
    CTextFile::AddHeader(lines, 2);
    CTextFile out(2);
    out.WriteLines(lines, false);
    ASSERT_TRUE(out.IsOk());

    QStringList read;
    CTextFile in(2);
    ASSERT_TRUE(in.Exists());
    in.ReadLines(read);
    ASSERT_TRUE(in.IsOk());
    CSettings t;
    t.ImportLines(read);
    EXPECT_EQ(t.m_strSpeed, QStringLiteral("9600"));
    EXPECT_EQ(t.m_colDspBackground, 0x102030u);
    QStringList again;
    t.ExportLines(again);
    QStringList original;
    s.ExportLines(original);
    // Re-exporting matches the original, so reading through the banner loses and changes no row.
    EXPECT_EQ(again, original);
}

// What the options sheet's Load takes as a user-options file: lines naming
// options, inside the user-options banner or without one; not a file of
// another definitions kind, nor one that names no option (binary, text).
TEST(Settings, AUserOptionsFileIsOneThatNamesOptions)
{
    QStringList exported;
    CSettings().ExportLines(exported);
    QStringList withBanner = exported;
    CTextFile::AddHeader(withBanner, CSettings::kOptionsFileKind);
    // Favourites under kind 4 and exported options under kind 6 are both refused: a banner of
    // another kind outweighs content that names options.
    QStringList favourites = {QStringLiteral("#"), QStringLiteral("111 1"), QStringLiteral("-@-")};
    CTextFile::AddHeader(favourites, 4);
    QStringList ofAnotherKind = exported;
    CTextFile::AddHeader(ofAnotherKind, 6);
    QString binary;
    // Each character is (i*37+11) mod 256, for example 11, 48, 85 for i = 0, 1, 2. Because 37 and
    // 256 share no factor, every value from 0 to 255 appears. Split at carriage returns, these
    // lines name no option.
    for (int i = 0; i < 3000; ++i)
        binary += QChar((i * 37 + 11) % 256);
    const struct {
        const char* what;
        QStringList lines;
        bool options;
    } cases[] = {
        {"exported, with its banner", withBanner, true},
        {"exported, bare", exported, true},
        {"one colour line", {QStringLiteral("m_colDspBackground ...........: 255")}, true},
        {"binary", binary.split(QLatin1Char('\r')), false},
        {"text", {QStringLiteral("Shopping list"), QStringLiteral("milk")}, false},
        {"empty", {}, false},
        {"favourites", favourites, false},
        {"options under another kind's banner", ofAnotherKind, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSettings::IsOptionsFile(c.lines), c.options) << c.what;
}

// The settings file's folder made unwritable for real (a regular file in
// its place): a colour scheme change is told once (it used to be lost
// without a word), kept, and written at closing once the folder is back;
// closing while it still cannot write says the changes are lost.
TEST(Settings, AChangeTheSettingsFileCannotTakeIsToldOnceAndWrittenAtClosing)
{
    const QString ini = platform::SettingsStore::fileName();
    const QString folder = QFileInfo(ini).absolutePath();
    // A value is written and synced before blocking, so the settings file and its folder exist and
    // a checked sync succeeds first.
    CRegistry().WriteString(QStringLiteral("made"), QStringLiteral("before"));
    ASSERT_TRUE(platform::SettingsStore::syncChecked());
    // boxes refers to the prompter's own list, so its size follows every later message.
    const auto& boxes = testsupport::prompter().m_boxes;
    for (bool writableAtClose : {true, false}) {
        SCOPED_TRACE(writableAtClose ? "written at closing" : "lost at closing");
        testsupport::prompter().clear();
        // Each pass uses its own colour, so the reload cannot be satisfied by the other pass's
        // value.
        const COLORREF colour = writableAtClose ? 0x112233 : 0x445566;
        {
            testsupport::BlockedFolder blocked(folder);
            ASSERT_TRUE(blocked.IsBlocked());
            CSettings s;
            s.Load();
            s.m_colDspBackground = colour;
            s.Save();
            s.m_colColButtonFace = colour;
            s.Save();
            // Two Saves fail, but only one message box appears.
            ASSERT_EQ(boxes.size(), 1) << "told once";
            EXPECT_TRUE(boxes[0].text.startsWith(
                QStringLiteral("The settings were not saved: \"%1\" could not be written (Not a directory).")
                    .arg(QDir::toNativeSeparators(ini))))
                << boxes[0].text.toStdString();
            if (!writableAtClose) {
                // In the lost pass, the check at close runs while the folder is still blocked.
                // AtClose reports the loss in a second box, and Reset drops the pending writes
                // before the loop ends.
                CSettingsFileCheck::CheckAtClose();
                const QString told = CPendingWrites::AtClose();
                EXPECT_TRUE(told.contains(QStringLiteral("The changes made since they were last saved are lost.")))
                    << told.toStdString();
                EXPECT_EQ(boxes.size(), 2);
                // The settings library holds unwritten values for the file
                // until the process ends: a restart is not made in here.
                CPendingWrites::Reset();
                break;
            }
        }
        // This point is reached only in the writable pass, after blocked has gone out of scope.
        // The check at close writes what was held, so AtClose has nothing to report and no new box
        // appears.
        CSettingsFileCheck::CheckAtClose();
        EXPECT_TRUE(CPendingWrites::AtClose().isEmpty());
        EXPECT_EQ(boxes.size(), 1);
        // Started again.
        platform::SettingsStore::setRootForTesting(testsupport::settingsFolder());
        CSettings restarted;
        restarted.Load();
        EXPECT_EQ(restarted.m_colDspBackground, colour);
        EXPECT_EQ(restarted.m_colColButtonFace, colour);
    }
}
