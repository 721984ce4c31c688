// Every FT-817 Corvane command that saves to a file the operator chooses,
// pointed at a definitions file the start could not read whole (the memory
// archive, favourites, band definitions, scans; cut inside the last record,
// or its last end line removed), or at a copy of one that a load named
// damaged, by its own path and every other way to reach it: the Memory
// Manager's Memory and Archive > Save to file, the Favourites Manager's
// Save, the Custom Bands Manager's Save to File, the Program Options'
// user-options Save, the Calibration and Memory Browser Save, Clone - Save
// to File, and the S-meter chart printed to a file. Each is refused with
// the ordinary save's words and the file stays byte for byte as it was; a
// copy of it, or another file, is written as before.
#include "corvane/memory/MemoryManagerFixture.h"

#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/ChartView.h"
#include "corvane/frontpanel/OptionsSheet.h"
#include "corvane/memory/CalibrationDialog.h"
#include "corvane/memory/CloneDialogs.h"
#include "corvane/memory/MemoryBrowserDialog.h"
#include "corvane/organisers/BandSetList.h"
#include "corvane/organisers/CustomBandsManagerDialog.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/ManageFavouritesDialog.h"
#include "corvane/organisers/Organisers.h"
#include "corvane/organisers/ScanDefinitions.h"
#include "corvane/organisers/ScanManagerDialog.h"
#include "platform/RefusedFiles.h"
#include "shared/PendingWrites.h"
#include "shared/TextFile.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/ListExport.h"
#include "support/DamagedFileSaves.h"
#include "support/DefinitionFileDamage.h"
#include "support/ReachedFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using D = CMemoryManagerDialog;
using testsupport::FileBytesAt;
using testsupport::prompter;

QString rawText(int n)
{
    CMemoryChannel record;
    memtest::makeRecord(record, QStringLiteral("REC%1").arg(n), 7000000 + 10000 * uint32_t(n));
    return record.GetRawText();
}

using DefinitionFile = testsupport::SavedDefinitionFile;
using Damage = testsupport::SaveDamage;

std::vector<DefinitionFile> definitionFiles()
{
    const QStringList four = {"REC_A", "REC_B", "REC_C", "REC_D"};
    return {
        {"memory archive", "memory channel", "memory channel", "-@-", 5, [] { return CMemoryChannelList::KindPath(5); },
         [] {
             CRadioMemoryList archive;
             archive.RemoveAll();
             for (int i = 1; i <= 8; ++i)
                 archive.AddChannel()->SetRawFromText(rawText(i));
             archive.SaveRaw(5, CMemoryChannelList::KindPath(5));
         },
         [] { CRadioMemoryList().LoadKind(5); }, QStringLiteral("when the Memory Manager read it")},
        {"favourites", "favourite", "favourite", "-@-", 4,
         [] { return CMemoryChannelList::KindPath(CFavouritesCollection::kFileKind); },
         [four] {
             CFavouritesCollection favourites;
             for (const QString& title : four)
                 favourites.AddOrUpdate("HF", title, true, 14200000, 1, "");
             favourites.SaveKind(CFavouritesCollection::kFileKind);
         },
         [] { GetFavourites().Load(); }},
        {"band definitions", "band set", "band", "@D@", CBandSetList::kDefinitionsKind,
         [] { return CTextFile(CBandSetList::kDefinitionsKind).GetPath(); },
         [four] {
             CBandSetList list;
             for (const QString& title : four) {
                 CBandSet set;
                 set.SetTitle(title);
                 set.SetEnabled(1);
                 set.AddBand(1, 7000000, 7100000, title + "_LOW");
                 list.AddCopy(set);
             }
             list.SaveFile(CBandSetList::kDefinitionsKind);
         },
         [] { GetBandSets().LoadDefinitions(); }},
        {"scan definitions", "scan", "scan", "-E-", -1, [] { return CScanDefinitions::GetPath(); },
         [four] {
             CScanDefinitions store;
             for (const QString& title : four)
                 store.AddBandScan(title, 7000000, 7040000, 2, 0);
             store.Write(CScanDefinitions::GetPath());
         },
         [] { GetScanDefinitions().Load(); }},
    };
}

class DamagedFileSavesBase : public memtest::Manager {
public:
    // The windows, for the commands run on them.
    CMemoryManagerDialog& Manager() { return *dialog; }
    CManageFavouritesDialog& Favourites() { return *favourites; }
    CCustomBandsManagerDialog& Bands() { return *bands; }

protected:
    void TearDown() override
    {
        chart.reset();
        calibration.reset();
        favourites.reset();
        bands.reset();
        options.reset();
        browser.reset();
        clone.reset();
        GetFavourites().RemoveAll();
        GetBandSets().RemoveAll();
        GetSettings() = CSettings();
        CListExport::SetViewerLauncher({});
        memtest::Manager::TearDown();
    }

    // Every window with a command that saves to a chosen file, open.
    void OpenWindows()
    {
        open();
        CListExport::SetViewerLauncher([](const QString&) { return true; });
        ASSERT_GT(dialog->GetArchiveList()->GetItemCount(), 0);
        favourites = std::make_unique<CManageFavouritesDialog>();
        favourites->show();
        bands = std::make_unique<CCustomBandsManagerDialog>(nullptr, GetBandSets());
        bands->show();
        options = std::make_unique<COptionsSheet>(nullptr);
        options->show();
        calibration = std::make_unique<CCalibrationDialog>();
        calibration->show();
        ASSERT_TRUE(memtest::waitFor([&] { return calibration->GetReloadCount() == 1; }));
        browser = std::make_unique<CMemoryBrowserDialog>();
        browser->show();
        clone = std::make_unique<CCloneSaveDialog>();
        clone->show();
        clone->GetSectionButton(0)->click();
        chart = std::make_unique<CChartView>();
        chart->resize(400, 300);
        chart->show();
        QApplication::processEvents();
    }

    // Every such command pointed at the damaged file by each way to reach
    // it: refused with the words of the file's guard (strWhen: when it was
    // named damaged) and the file byte for byte as it was, the window still
    // open; a copy of it, or another file, written.
    void ExpectEverySaveLeaves(const DefinitionFile& file, const QString& strPath, const QByteArray& damaged,
                               const QString& strWhen, const QString& strNamedAt = {})
    {
        // The chart printed to a file names it on the printer, not in a chooser.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QString printedTo;
        const std::vector<testsupport::SaveCommand> commands = {
            {"Memory Manager: Memory > Save to file", 5, dialog.get(),
             [&] { dialog->OnCommand(D::ID_MEMORY_SAVE_FILE); }},
            {"Memory Manager: Archive > Save to file", 5, dialog.get(),
             [&] { dialog->OnCommand(D::ID_ARCHIVE_SAVE_FILE); }},
            {"Favourites Manager: Save", CFavouritesCollection::kFileKind, favourites.get(),
             [&] { favourites->OnSave(); }},
            {"Custom Bands Manager: Save to File", CBandSetList::kDefinitionsKind, bands.get(),
             [&] { bands->OnSaveToFile(); }},
            {"Program Options: Save (user options)", 2, options.get(), [&] { options->OnSave(); }},
            {"Calibration: Save", 1, calibration.get(), [&] { calibration->OnSave(); }},
            {"Memory Browser: Save", 3, browser.get(), [&] { browser->OnSave(); }},
            {"Clone - Save to File", -1, clone.get(),
             [&] {
                 clone->GetChooseButton()->click();
                 clone->OnOK();
             }},
            {"S-meter chart: Print to a file", -1, chart.get(),
             [&] {
                 printer.setOutputFileName(printedTo);
                 chart->Print(printer);
             },
             false},
        };
        testsupport::ExpectEverySaveLeaves(
            commands, file, strPath, damaged, strWhen, [] { QApplication::processEvents(); },
            [&](const QString& path) { printedTo = path; }, strNamedAt);
    }

    std::unique_ptr<CManageFavouritesDialog> favourites;
    std::unique_ptr<CCustomBandsManagerDialog> bands;
    std::unique_ptr<COptionsSheet> options;
    std::unique_ptr<CCalibrationDialog> calibration;
    std::unique_ptr<CMemoryBrowserDialog> browser;
    std::unique_ptr<CCloneSaveDialog> clone;
    std::unique_ptr<CChartView> chart;
};

class DamagedFileSaves : public DamagedFileSavesBase, public ::testing::WithParamInterface<testsupport::SaveCase> {};

} // namespace

TEST_P(DamagedFileSaves, EveryCommandThatSavesToAChosenFileLeavesItByteForByte)
{
    const DefinitionFile& file = GetParam().file;
    start();
    // The damaged file as the start found it, and a whole archive beside
    // the others (Archive > Save to file needs entries).
    for (const DefinitionFile& other : definitionFiles())
        QFile::remove(other.path());
    if (file.ownKind != 5)
        definitionFiles()[0].seed();
    file.seed();
    const testsupport::damage::Whole whole = testsupport::WholeOf(FileBytesAt(file.path()), file.end);
    ASSERT_GE(whole.ends.size(), 4);
    const QByteArray damaged = GetParam().damage.make(whole);
    ASSERT_TRUE(testsupport::damage::writeBytes(file.path(), damaged));
    file.read();
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    ASSERT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("cannot be read whole")))
        << prompter().m_boxes[0].text.toStdString();

    OpenWindows();
    ExpectEverySaveLeaves(file, file.path(), damaged, file.when);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileSaves, ::testing::ValuesIn(testsupport::SaveCases(definitionFiles())),
                         testsupport::SaveCaseName);

namespace {

// A command that loads a file the operator chooses, and the definitions
// file whose guard names one it cannot read whole.
struct LoadCommand {
    const char* name;
    // Index into definitionFiles().
    int file;
    std::function<void(DamagedFileSavesBase&)> run;
};

struct LoadCase {
    LoadCommand command;
    Damage damage;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.command.name << ", " << c.damage.name;
}

class DamagedFileLoads : public DamagedFileSavesBase, public ::testing::WithParamInterface<LoadCase> {};

std::vector<LoadCase> loadCases()
{
    const std::vector<LoadCommand> commands = {
        {"Memory Manager: Memory > Load from file", 0,
         [](DamagedFileSavesBase& f) { f.Manager().OnCommand(D::ID_MEMORY_LOAD_FILE); }},
        {"Memory Manager: Archive > Load from file", 0,
         [](DamagedFileSavesBase& f) { f.Manager().OnCommand(D::ID_ARCHIVE_LOAD_FILE); }},
        {"Favourites Manager: Load", 1, [](DamagedFileSavesBase& f) { f.Favourites().OnLoad(); }},
        {"Custom Bands Manager: Load from File", 2, [](DamagedFileSavesBase& f) { f.Bands().OnLoadFromFile(); }},
    };
    std::vector<LoadCase> all;
    for (const LoadCommand& command : commands)
        for (const Damage& damage : testsupport::SaveDamages())
            all.push_back({command, damage});
    return all;
}

std::string loadCaseName(const ::testing::TestParamInfo<LoadCase>& info)
{
    return testsupport::NameOfWords(std::string(info.param.command.name) + " " + info.param.damage.name);
}

} // namespace

// A copy of a definitions file cut short (a memory list, favourites, band
// definitions), chosen to load by each command that loads such a file: the
// load names it damaged and takes nothing from it, and from then on every
// command that saves to a chosen file, pointed at it by any name, is
// refused with the ordinary save's words, saying it was named when it was
// chosen to load; the file byte for byte as it was. The program's own files
// are whole.
TEST_P(DamagedFileLoads, EverySaveLeavesAFileALoadNamedDamaged)
{
    const LoadCommand& command = GetParam().command;
    const DefinitionFile file = definitionFiles()[size_t(command.file)];
    start();
    for (const DefinitionFile& one : definitionFiles())
        QFile::remove(one.path());
    definitionFiles()[0].seed();
    file.seed();
    const testsupport::damage::Whole whole = testsupport::WholeOf(FileBytesAt(file.path()), file.end);
    ASSERT_GE(whole.ends.size(), 4);
    const QByteArray damaged = GetParam().damage.make(whole);
    const QString lists = testsupport::dataFolder() + QStringLiteral("/lists");
    ASSERT_TRUE(QDir().mkpath(lists));
    const QString chosen = lists + QStringLiteral("/cut copy.txt");
    ASSERT_TRUE(testsupport::damage::writeBytes(chosen, damaged));
    for (const DefinitionFile& one : definitionFiles())
        one.read();
    ASSERT_TRUE(prompter().m_boxes.isEmpty()) << prompter().m_boxes.value(0).text.toStdString();

    OpenWindows();
    prompter().clear();
    prompter().m_files = {chosen};
    command.run(*this);
    QApplication::processEvents();
    QStringList told;
    for (const auto& box : prompter().m_boxes)
        if (box.caption == QLatin1String("Error"))
            told << box.text;
    ASSERT_EQ(told.size(), 1) << "the load names the file damaged";
    EXPECT_TRUE(told[0].contains(QStringLiteral("cannot be read whole"))) << told[0].toStdString();
    EXPECT_EQ(FileBytesAt(chosen), damaged);

    ExpectEverySaveLeaves(file, chosen, damaged, QStringLiteral("when it was chosen to load"));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileLoads, ::testing::ValuesIn(loadCases()), loadCaseName);

namespace {

class MovedAwayFavourites : public DamagedFileSavesBase,
                            public ::testing::WithParamInterface<testsupport::SaveDamage> {};

std::string damageName(const ::testing::TestParamInfo<testsupport::SaveDamage>& info)
{
    return testsupport::NameOfWords(info.param.name);
}

} // namespace

// The favourites damaged at start, moved away, and a new favourites file
// written in their place by the Favourites Manager's final save (its OK),
// which reads it back: the moved file is still the one named, and every
// command that saves to a chosen file, pointed at it by any name (a hard
// link too), is refused with the words of when it was named, the file byte
// for byte as it was.
TEST_P(MovedAwayFavourites, StayRefusedOnceANewFileIsWrittenInTheirPlace)
{
    const DefinitionFile file = definitionFiles()[1];
    start();
    for (const DefinitionFile& other : definitionFiles())
        QFile::remove(other.path());
    definitionFiles()[0].seed();
    file.seed();
    const testsupport::damage::Whole whole = testsupport::WholeOf(FileBytesAt(file.path()), file.end);
    ASSERT_GE(whole.ends.size(), 4);
    const QByteArray damaged = GetParam().make(whole);
    ASSERT_TRUE(testsupport::damage::writeBytes(file.path(), damaged));
    file.read();
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    const QString moved = QFileInfo(file.path()).absolutePath() + QStringLiteral("/fav.bad");
    QFile::remove(moved);
    ASSERT_TRUE(QFile::rename(file.path(), moved));

    OpenWindows();
    ASSERT_TRUE(favourites->SaveAll());
    const QByteArray written = FileBytesAt(file.path());
    ASSERT_FALSE(written.isEmpty()) << "no new favourites file";
    ASSERT_NE(written, damaged);
    ExpectEverySaveLeaves(file, moved, damaged, file.when, file.path());
    EXPECT_EQ(FileBytesAt(moved), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, MovedAwayFavourites, ::testing::ValuesIn(testsupport::SaveDamages()), damageName);

namespace {
class FoundByAManager : public DamagedFileSavesBase {};
} // namespace

// Favourites and scans whole at start, then cut inside their last record
// (another copy of the program stopped while writing them), found so when
// their manager reads them: a write over the file is refused with the word
// of when that was, the file byte for byte as it was.
TEST_F(FoundByAManager, AWriteOverTheFileSaysTheManagerFoundIt)
{
    start();
    const struct {
        int file;
        const char* window;
        std::function<std::unique_ptr<QWidget>()> open;
    } managers[] = {
        {1, "Favourites Manager", [] { return std::unique_ptr<QWidget>(new CManageFavouritesDialog()); }},
        {3, "Scan Manager", [] { return std::unique_ptr<QWidget>(new CScanManagerDialog(nullptr)); }},
    };
    for (const auto& m : managers) {
        SCOPED_TRACE(m.window);
        platform::RefusedFiles::Clear();
        const DefinitionFile file = definitionFiles()[size_t(m.file)];
        for (const DefinitionFile& one : definitionFiles())
            QFile::remove(one.path());
        file.seed();
        file.read();
        const testsupport::damage::Whole whole = testsupport::WholeOf(FileBytesAt(file.path()), file.end);
        const QByteArray damaged = testsupport::SaveDamages()[1].make(whole);
        ASSERT_TRUE(testsupport::damage::writeBytes(file.path(), damaged));
        prompter().clear();

        const std::unique_ptr<QWidget> window = m.open();
        window->show();
        QApplication::processEvents();
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        EXPECT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("cannot be read whole")))
            << prompter().m_boxes[0].text.toStdString();
        CTextFile over(file.path(), true);
        over.WriteLines({QStringLiteral("other text")}, false);
        EXPECT_TRUE(over.IsRefused());
        EXPECT_EQ(over.GetLastError().toStdString(),
                  testsupport::SaveRefusal(file, false, file.path(), file.path(),
                                           QStringLiteral("when the %1 read it").arg(QLatin1String(m.window)))
                      .toStdString());
        EXPECT_EQ(FileBytesAt(file.path()), damaged);
    }
}
