/*
 * These tests exercise the file choosers and COwnColorDialog against the scripted prompter from
 * the test support. The prompter records captions, filters, start paths and message boxes, and
 * hands back prepared files, selected filters, Yes/No answers and colours. With nothing prepared,
 * a chooser or dialog acts as cancelled. The tests share one prompter and the data folder, so each
 * clears the prompter before scripting it. The colour test reads CRegistry to check what the
 * dialog stores under "Custom Colour N".
 */
#include "shared/ui/OwnColorDialog.h"
#include "shared/ui/OwnFileDialog.h"

#include "shared/Registry.h"
#include "support/Fifo.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
using Chooser = bool (*)(QWidget*, QString&, const QString&);

// Creates or truncates an empty file, closed when f leaves scope. A failed ASSERT returns from
// this helper only.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(FileChoosers, FiltersInBothCases)
{
    struct Case {
        Chooser chooser;
        const char* qtFilter;
    };
    // The order must match FileChooserSpecs, since index i checks both chooser i and spec i.
    const Case cases[] = {
        {ChooseTextFileToOpen, "Text Files (*.TXT *.txt)"},
        {ChooseWaveFileToOpen, "Wave Files (*.WAV *.wav)"},
        {ChoosePaletteFileToOpen, "Palette Files (*.PAL *.pal)"},
        {ChooseColourFileToOpen, "Colour Files (*.PBR_PAL *.pbr_pal)"},
        {ChooseBitmapFileToSave, "Bitmap Files (*.BMP *.bmp)"},
        {ChooseAdifFileToSave,
         "ADIF Files (*.ADF *.adf);;ADIF Files (*.ADI *.adi);;Text Files (*.TXT *.txt);;All Files (*)"},
        {ChooseTextFileToSave, "Text Files (*.TXT *.txt)"},
        {ChooseMapPlotFileToSave, "Map Plot Files (*.PNT *.pnt)"},
        {ChooseRtfFileToSave, "Rich Text Files (*.RTF *.rtf)"},
        {ChoosePaletteFileToSave, "Palette Files (*.PAL *.pal)"},
        {ChooseWaveFileToSave, "Wave Files (*.WAV *.wav)"},
        {ChooseColourFileToSave, "Colour Files (*.PBR_PAL *.pbr_pal)"},
    };
    auto& prompter = testsupport::prompter();
    // The loop bound of 12 relies on this count and on the 12 cases above.
    ASSERT_EQ(FileChooserSpecs().size(), 12);
    for (int i = 0; i < 12; ++i) {
        prompter.clear();
        QString path = QStringLiteral("keep.me");
        // The prompter was just cleared, so no file is scripted: the chooser reports a cancel and
        // leaves path untouched.
        EXPECT_FALSE(cases[i].chooser(nullptr, path, QStringLiteral("Title %1").arg(i))) << i; // cancelled
        EXPECT_EQ(path, QStringLiteral("keep.me"));
        ASSERT_EQ(prompter.m_chooserFilters.size(), 1);
        EXPECT_EQ(prompter.m_chooserFilters[0], QString::fromLatin1(cases[i].qtFilter)) << i;
        EXPECT_EQ(prompter.m_chooserCaptions[0], QStringLiteral("Title %1").arg(i));
        // QtFilter turns the spec's own filter text into the same Qt filter string the chooser
        // passed.
        EXPECT_EQ(COwnFileDialog::QtFilter(QString::fromLatin1(FileChooserSpecs()[i].pFilter)),
                  QString::fromLatin1(cases[i].qtFilter));
    }
}

TEST(FileChoosers, DefaultExtensions)
{
    const QString dir = testsupport::dataFolder();
    QDir().mkpath(dir);
    struct Case {
        Chooser chooser;
        const char* typed;
        const char* result;
        const char* selected;  // the filter the operator left selected, nullptr: the chooser does not tell
    };
    // Without a selected filter, the first filter's extension is added. Text or All Files gives
    // .txt, and a typed extension is kept as it is, e.g. "log.adi" or "rx.text".
    const Case cases[] = {
        {ChooseAdifFileToSave, "log", "log.ADF", nullptr},  // the first filter, as the chooser opens
        {ChooseAdifFileToSave, "log", "log.ADF", "ADIF Files (*.ADF *.adf)"},
        {ChooseAdifFileToSave, "log", "log.ADI", "ADIF Files (*.ADI *.adi)"},
        {ChooseAdifFileToSave, "log", "log.txt", "Text Files (*.TXT *.txt)"},
        {ChooseAdifFileToSave, "log", "log.txt", "All Files (*)"},
        {ChooseAdifFileToSave, "log.adi", "log.adi", nullptr},
        {ChooseBitmapFileToSave, "shot", "shot.bmp", nullptr},
        {ChooseBitmapFileToSave, "shot", "shot.bmp", "Bitmap Files (*.BMP *.bmp)"},
        {ChooseMapPlotFileToSave, "plot", "plot.pnt", nullptr},
        {ChooseColourFileToSave, "mine", "mine.pbr_pal", nullptr},
        {ChooseRtfFileToSave, "rx.text", "rx.text", nullptr},
        {ChooseTextFileToOpen, "notes", "notes.txt", "Text Files (*.TXT *.txt)"},
    };
    auto& prompter = testsupport::prompter();
    // The open case needs notes.txt to exist, because an open chooser takes only existing files.
    Touch(dir + "/notes.txt");
    for (const Case& c : cases) {
        prompter.clear();
        // Each scripted file is a full path; a selected filter is scripted only when the case
        // names one.
        prompter.m_files = {dir + QLatin1Char('/') + QString::fromLatin1(c.typed)};
        if (c.selected)
            prompter.m_selectedFilters = {QString::fromLatin1(c.selected)};
        QString path;
        EXPECT_TRUE(c.chooser(nullptr, path, QString()));
        EXPECT_EQ(path, dir + QLatin1Char('/') + QString::fromLatin1(c.result))
            << c.typed << " under " << (c.selected ? c.selected : "(not told)");
    }
}

TEST(FileChoosers, ReplaceAndMustExistRules)
{
    const QString dir = testsupport::dataFolder();
    QDir().mkpath(dir);
    Touch(dir + "/old.txt");
    auto& prompter = testsupport::prompter();

    // Saving over a file reached by adding the extension asks first; No asks
    // for another name.
    prompter.m_files = {dir + "/old", dir + "/new"};
    prompter.m_answers = {platform::IDNO};
    QString path;
    EXPECT_TRUE(ChooseTextFileToSave(nullptr, path, "Save Favourite Definitions"));
    EXPECT_EQ(path, dir + "/new.txt");
    ASSERT_EQ(prompter.m_boxes.size(), 1);
    EXPECT_EQ(prompter.m_boxes[0].text, QStringLiteral("old.txt already exists.\nDo you want to replace it?"));
    EXPECT_EQ(prompter.m_boxes[0].caption, QStringLiteral("Save Favourite Definitions"));

    // An open chooser takes only an existing file.
    prompter.clear();
    // missing.txt is refused with a box captioned "Open", since no title was given. The second
    // name, old, then resolves to the existing old.txt.
    prompter.m_files = {dir + "/missing", dir + "/old"};
    path.clear();
    EXPECT_TRUE(ChooseTextFileToOpen(nullptr, path));
    EXPECT_EQ(path, dir + "/old.txt");
    ASSERT_EQ(prompter.m_boxes.size(), 1);
    EXPECT_EQ(prompter.m_boxes[0].text, QStringLiteral("missing.txt\nFile not found.\nCheck the file name and try again."));
    EXPECT_EQ(prompter.m_boxes[0].caption, QStringLiteral("Open"));
}

// A file that is there already, named as it stands: the question says what
// will happen to it. A logbook is only added to, and is kept; any other save
// replaces the file, and the question leans to No.
TEST(FileChoosers, AFileThereAlreadyIsAskedAboutInTheWordsOfWhatWillHappen)
{
    const QString dir = testsupport::dataFolder();
    QDir().mkpath(dir);
    Touch(dir + "/station.adi");
    Touch(dir + "/old.txt");
    auto& prompter = testsupport::prompter();
    const struct {
        bool (*chooser)(QWidget*, QString&, const QString&);
        const char* title;
        const char* name;
        const char* question;
        int style;
    } cases[] = {
        {ChooseAdifFileToSave, "Logbook File #1", "station.adi",
         "station.adi already exists.\nNew log entries will be added at its end; what it holds is kept.\nUse this file?",
         platform::MB_YESNO | platform::MB_ICONQUESTION},
        {ChooseTextFileToSave, "Save Favourite Definitions", "old.txt",
         "old.txt already exists.\nDo you want to replace it?",
         platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        prompter.m_files = {dir + QLatin1Char('/') + QLatin1String(c.name)};
        // Yes accepts the existing name. The logbook asks with a question icon, while the text
        // save warns and makes the second button, No, the default.
        prompter.m_answers = {platform::IDYES};
        QString path;
        EXPECT_TRUE(c.chooser(nullptr, path, QString::fromLatin1(c.title)));
        EXPECT_EQ(path, dir + QLatin1Char('/') + QLatin1String(c.name));
        ASSERT_EQ(prompter.m_boxes.size(), 1);
        EXPECT_EQ(prompter.m_boxes[0].text, QString::fromLatin1(c.question));
        EXPECT_EQ(prompter.m_boxes[0].caption, QString::fromLatin1(c.title));
        EXPECT_EQ(prompter.m_boxes[0].style, c.style);
    }
}

// A name that is no file (a named pipe, a device) is refused with its kind
// by open and save choosers alike, which then ask again; a name typed
// without an extension that names a file is taken as it stands.
TEST(FileChoosers, ANameThatIsNoFileIsRefusedAndAFileIsTakenAsNamed)
{
    const QString dir = testsupport::dataFolder();
    QDir().mkpath(dir);
    const QString fifo = dir + QStringLiteral("/x.txt");
    // The pipe carries a .txt name, so adding an extension cannot route around it.
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    // kmsg exists without an extension and is taken as typed. "kept" does not exist, so it gains
    // .txt and matches kept.txt.
    Touch(dir + QStringLiteral("/kmsg"));
    Touch(dir + QStringLiteral("/kept.txt"));
    const struct {
        const char* what;
        Chooser chooser;
        QString refused;
        const char* kind;
        QString then;
        QString chosen;
    } cases[] = {
        {"a pipe opened", ChooseTextFileToOpen, fifo, "It is a named pipe (FIFO), not a file.", dir + "/kmsg",
         dir + "/kmsg"},
        {"a device opened", ChooseTextFileToOpen, QStringLiteral("/dev/null"), "It is a device, not a file.",
         dir + "/kept", dir + "/kept.txt"},
        {"a pipe saved over", ChooseTextFileToSave, fifo, "It is a named pipe (FIFO), not a file.", dir + "/new",
         dir + "/new.txt"},
        {"a wave file saved on a pipe", ChooseWaveFileToSave, fifo, "It is a named pipe (FIFO), not a file.",
         dir + "/out.wav", dir + "/out.wav"},
    };
    auto& prompter = testsupport::prompter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        prompter.m_files = {c.refused, c.then};
        QString path;
        EXPECT_TRUE(c.chooser(nullptr, path, QStringLiteral("Load From")));
        EXPECT_EQ(path, c.chosen);
        ASSERT_EQ(prompter.m_boxes.size(), 1);
        // The refusal names the path and its kind, then the chooser is shown a second time for the
        // next scripted name.
        EXPECT_EQ(prompter.m_boxes[0].text, QStringLiteral("%1\n%2\nChoose a file.").arg(c.refused, c.kind));
        EXPECT_EQ(prompter.m_boxes[0].caption, QStringLiteral("Load From"));
        EXPECT_EQ(prompter.m_chooserCaptions.size(), 2) << "the chooser came again";
    }
    // The refusal leaves the pipe in place, still a pipe.
    EXPECT_TRUE(testsupport::IsFifo(fifo));

    // A folder of that name is no file: the name gets its extension.
    QDir().mkpath(dir + QStringLiteral("/logs"));
    Touch(dir + QStringLiteral("/logs.txt"));
    prompter.clear();
    prompter.m_files = {dir + QStringLiteral("/logs")};
    QString path;
    EXPECT_TRUE(ChooseTextFileToOpen(nullptr, path));
    EXPECT_EQ(path, dir + QStringLiteral("/logs.txt"));
    EXPECT_TRUE(prompter.m_boxes.isEmpty());
}

// A chooser given a bare name (or none) opens where the operator last chose a
// file, not in the folder the program happened to be started from.
TEST(FileChoosers, ANameWithoutAFolderStartsWhereTheLastFileWasChosen)
{
    const QString dir = testsupport::dataFolder() + QStringLiteral("/chosen here");
    const QString elsewhere = testsupport::dataFolder() + QStringLiteral("/started here");
    QDir().mkpath(dir);
    QDir().mkpath(elsewhere);
    const QString before = QDir::currentPath();
    // Moving the working folder elsewhere makes a start from it distinguishable from a start in
    // the last chosen folder.
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    auto& prompter = testsupport::prompter();
    prompter.clear();
    prompter.m_files = {dir + QStringLiteral("/first.txt")};
    QString path;
    // This save records dir as the folder where a file was last chosen.
    EXPECT_TRUE(ChooseTextFileToSave(nullptr, path));

    const struct {
        const char* given;
        QString startsAt;
    } cases[] = {
        {"beacon.txt", dir + QStringLiteral("/beacon.txt")},
        {"", dir + QStringLiteral("/")},
        {"/an/own/folder/rx.txt", QStringLiteral("/an/own/folder/rx.txt")},
    };
    // A bare name starts in dir, an empty name at dir plus "/", and a full path as given.
    for (const auto& c : cases) {
        prompter.clear();
        path = QString::fromLatin1(c.given);
        EXPECT_FALSE(ChooseTextFileToSave(nullptr, path));  // cancelled
        ASSERT_EQ(prompter.m_chooserPaths.size(), 1);
        EXPECT_EQ(prompter.m_chooserPaths[0], c.startsAt) << c.given;
    }
    QDir::setCurrent(before);
}

TEST(ColourDialog, CustomColoursKeptAcrossRuns)
{
    CRegistry registry;
    // Sets the process-wide custom colours to (10+i, 20, 30) for i from 0 to 15.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(10 + i, 20, 30));
    {
        // Nothing stored: the colours the process holds stay, and all 16 are written.
        COwnColorDialog dlg(RGB(1, 2, 3));
        // No colour is scripted, so the dialog cancels and keeps its starting colour. By the check
        // below, all 16 custom colours are stored by the time it is destroyed.
        EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
    }
    // Stored values are the RGB-packed colour compared as int; -1 is the default when a key is
    // missing.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(registry.GetInt(QStringLiteral("Custom Colour %1").arg(i), -1), int(RGB(10 + i, 20, 30))) << i;

    // A stored slot 3 is put into QColorDialog when the dialog is built, before DoModal, as the
    // next check shows.
    registry.WriteInt("Custom Colour 3", int(RGB(200, 100, 50)));
    {
        COwnColorDialog dlg(0);
        EXPECT_EQ(QColorDialog::customColor(3), QColor(200, 100, 50));
        QColorDialog::setCustomColor(5, QColor(1, 1, 1)); // the operator defines one
        // The scripted colour is taken as the operator's choice, so DoModal returns IDOK with it.
        testsupport::prompter().m_colours = {QColor(0, 128, 255)};
        EXPECT_EQ(dlg.DoModal(), platform::IDOK);
        EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 255));
    }
    // Slot 5, changed while the dialog was open, is written back, and slot 3 keeps its stored
    // value.
    EXPECT_EQ(registry.GetInt("Custom Colour 5", -1), int(RGB(1, 1, 1)));
    EXPECT_EQ(registry.GetInt("Custom Colour 3", -1), int(RGB(200, 100, 50)));
}
