// Every PSK31 Brevio command that saves to a file the operator chooses,
// pointed at a definitions file the start could not read whole (macros,
// tags, alarms; cut inside the last record, or its last end line removed),
// or at a copy of one (or of a palette) that a load named damaged, by its
// own path and every other way to reach it: the Macros Manager's,
// the Tags Manager's and the Alarms window's Save to file, the Palette
// Editor's Save and Create PAL File, the Beacon's Save, a receive window's
// Save as RTF. Each is refused with the ordinary save's words and the file
// stays byte for byte as it was; a copy of it, or another file, is written
// as before.
#include "ToolsFixture.h"

#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/AlarmsDlg.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/display/PaletteFile.h"
#include "brevio/tools/BeaconDlg.h"
#include "brevio/tools/MacrosManagerDialog.h"
#include "brevio/tools/TagsManagerDialog.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/DamagedFileSaves.h"
#include "support/DefinitionFileDamage.h"
#include "support/ReachedFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::FileBytesAt;
using testsupport::prompter;

const QStringList kFour = {"REC_A", "REC_B", "REC_C", "REC_D"};

using DefinitionFile = testsupport::SavedDefinitionFile;
using Damage = testsupport::SaveDamage;

std::vector<DefinitionFile> definitionFiles()
{
    return {
        {"macros", "macro", "macro", "-@-", CMacroStore::kFileKind, [] { return CMacroStore::DefaultPath(); },
         [] {
             CMacroStore store;
             for (const QString& title : kFour)
                 store.Add(title, {"cq cq de " + title, "pse k"}, 0);
             store.Save(CMacroStore::DefaultPath());
         },
         [] { Macros().LoadDefault(); }},
        {"tags", "tag", "tag", "-@-", CTagStore::kFileKind, [] { return CTagStore::DefaultPath(); },
         [] {
             CTagStore store;
             store.Clear();
             for (const QString& title : kFour)
                 store.AddBuiltIn(title, QString(), "value of " + title, 1, 1, 0);
             store.Save(CTagStore::DefaultPath());
         },
         [] { Tags().LoadDefault(); }},
        {"alarms", "alarm", "alarm", "-@-", CAlarmList::kFileKind, [] { return CAlarmList::DefaultPath(); },
         [] {
             CAlarmList list;
             for (const QString& title : kFour)
                 list.Add(1, title, "cq", "comment", 0, QString(), "speech");
             list.Save(CAlarmList::DefaultPath());
         },
         [] { Alarms().LoadDefault(); }},
    };
}

// A palette file of the Palette Editor's: its default gradient, four colours.
DefinitionFile paletteFile()
{
    const auto path = [] { return testsupport::dataFolder() + QStringLiteral("/palette.pbr_pal"); };
    return {"palette", "colour", "palette", "@", CPaletteFile::kFileKind, path,
            [path] {
                QStringList lines = CPaletteFile::DefinitionLines(CPaletteFile::DefaultEntries());
                CDefinitionFileHeader().Write(CPaletteFile::kFileKind, lines);
                CTextFile(path(), false).WriteLines(lines, false);
            },
            [] {}};
}

class DamagedFileSavesBase : public testsupport::ToolsFixture {
public:
    // The windows, for the commands run on them.
    CMacrosManagerDialog& MacrosManager() { return *macros; }
    CTagsManagerDialog& TagsManager() { return *tags; }
    CAlarmsDlg& AlarmsWindow() { return *alarms; }
    CPaletteDesigner& PaletteEditor() { return *palette; }

protected:
    void TearDown() override
    {
        beacon.reset();
        palette.reset();
        alarms.reset();
        tags.reset();
        macros.reset();
        Alarms().RemoveAll();
        testsupport::ToolsFixture::TearDown();
    }

    // Every window with a command that saves to a chosen file, open, with
    // something in every list so that each Save to file is offered.
    void OpenWindows()
    {
        if (Macros().GetCount() == 0)
            Macros().Add(QStringLiteral("OWN"), {QStringLiteral("own")}, 0);
        if (Alarms().GetCount() == 0)
            Alarms().Add(1, QStringLiteral("OWN"), QStringLiteral("cq"), QString(), 0, QString(), QString());
        macros = std::make_unique<CMacrosManagerDialog>(nullptr, Macros());
        macros->show();
        tags = std::make_unique<CTagsManagerDialog>(nullptr, Tags());
        tags->show();
        alarms = std::make_unique<CAlarmsDlg>(nullptr);
        alarms->show();
        palette = std::make_unique<CPaletteDesigner>(nullptr);
        palette->show();
        beacon = std::make_unique<CBeaconDlg>(Frame(), QStringLiteral("beacon text"), ActiveChannel());
        beacon->show();
        Process();
    }

    // Every such command pointed at the damaged file by each way to reach
    // it: refused with the words of the file's guard (strWhen: when it was
    // named damaged) and the file byte for byte as it was, the window still
    // open; a copy of it, or another file, written.
    void ExpectEverySaveLeaves(const DefinitionFile& file, const QString& strPath, const QByteArray& damaged,
                               const QString& strWhen)
    {
        CFormRx* channel = ActiveChannel();
        const std::vector<testsupport::SaveCommand> commands = {
            {"Macros Manager: Save To File", CMacroStore::kFileKind, macros.get(),
             [&] { macros->OnCommand(CMacrosManagerDialog::ID_SAVE_AS); }},
            {"Tags Manager: Save To File", CTagStore::kFileKind, tags.get(),
             [&] { tags->OnCommand(CTagsManagerDialog::ID_SAVE_AS); }},
            {"Alarms: Save", CAlarmList::kFileKind, alarms.get(), [&] { alarms->OnCommand(CAlarmsDlg::ID_SAVE_AS); }},
            {"Palette Editor: Save", CPaletteFile::kFileKind, palette.get(), [&] { palette->OnSave(); }},
            {"Palette Editor: Create PAL File", -1, palette.get(), [&] { palette->OnCreatePalFile(); }},
            {"Beacon: Save", -1, beacon.get(), [&] { beacon->OnSave(); }},
            {"Receive window: Save (RTF)", -1, channel, [&] { channel->OnSaveRtf(); }},
        };
        testsupport::ExpectEverySaveLeaves(commands, file, strPath, damaged, strWhen, [this] { Process(); });
    }

    std::unique_ptr<CMacrosManagerDialog> macros;
    std::unique_ptr<CTagsManagerDialog> tags;
    std::unique_ptr<CAlarmsDlg> alarms;
    std::unique_ptr<CPaletteDesigner> palette;
    std::unique_ptr<CBeaconDlg> beacon;
};

class DamagedFileSaves : public DamagedFileSavesBase, public ::testing::WithParamInterface<testsupport::SaveCase> {};

} // namespace

TEST_P(DamagedFileSaves, EveryCommandThatSavesToAChosenFileLeavesItByteForByte)
{
    const DefinitionFile& file = GetParam().file;
    for (const DefinitionFile& other : definitionFiles())
        QFile::remove(other.path());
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

// A command that loads a file the operator chooses, and the kind of file
// whose guard names one it cannot read whole.
struct LoadCommand {
    const char* name;
    std::function<DefinitionFile()> file;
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

std::vector<LoadCase> loadCases()
{
    const std::vector<LoadCommand> commands = {
        {"Macros Manager: Load From File", [] { return definitionFiles()[0]; },
         [](DamagedFileSavesBase& f) { f.MacrosManager().OnCommand(CMacrosManagerDialog::ID_LOAD); }},
        {"Tags Manager: Load From File", [] { return definitionFiles()[1]; },
         [](DamagedFileSavesBase& f) { f.TagsManager().OnCommand(CTagsManagerDialog::ID_LOAD); }},
        {"Alarms: Load", [] { return definitionFiles()[2]; },
         [](DamagedFileSavesBase& f) { f.AlarmsWindow().OnCommand(CAlarmsDlg::ID_LOAD); }},
        {"Palette Editor: Load", &paletteFile, [](DamagedFileSavesBase& f) { f.PaletteEditor().OnLoad(); }},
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

class DamagedFileLoads : public DamagedFileSavesBase, public ::testing::WithParamInterface<LoadCase> {};

} // namespace

// A copy of a definitions file cut short (macros, tags, alarms, a palette),
// chosen to load by each command that loads such a file: the load names it
// damaged and takes nothing from it, and from then on every command that
// saves to a chosen file, pointed at it by any name, is refused with the
// ordinary save's words, saying it was named when it was chosen to load;
// the file byte for byte as it was. The program's own files are whole.
TEST_P(DamagedFileLoads, EverySaveLeavesAFileALoadNamedDamaged)
{
    const LoadCommand& command = GetParam().command;
    const DefinitionFile file = command.file();
    for (const DefinitionFile& one : definitionFiles())
        QFile::remove(one.path());
    file.seed();
    const testsupport::damage::Whole whole = testsupport::WholeOf(FileBytesAt(file.path()), file.end);
    ASSERT_GE(whole.ends.size(), 4);
    const QByteArray damaged = GetParam().damage.make(whole);
    QFile::remove(file.path());
    const QString lists = testsupport::dataFolder() + QStringLiteral("/lists");
    ASSERT_TRUE(QDir().mkpath(lists));
    const QString chosen = lists + QStringLiteral("/cut copy.txt");
    ASSERT_TRUE(testsupport::damage::writeBytes(chosen, damaged));

    OpenWindows();
    prompter().clear();
    prompter().m_files = {chosen};
    command.run(*this);
    Process();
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
