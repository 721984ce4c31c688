// Every definitions file of PSK31 Brevio read at start (macros, tags,
// alarms) that ends inside a record or holds a record that lost its end
// line: named at start (the file, the record, where it stops), what could
// be read is there, and the ordinary save that used to drop the record
// leaves the file byte for byte as it was. A whole file, or one with a
// record twice, loads with no word and saves as before.
#include "ToolsFixture.h"
#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/AlarmsDlg.h"
#include "brevio/display/Gradient.h"
#include "brevio/display/GradientCtrl.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/display/PaletteFile.h"
#include "brevio/tools/MacrosManagerDialog.h"
#include "brevio/tools/TagsManagerDialog.h"
#include "shared/TextFile.h"
#include "support/DefinitionFileDamage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::DefinitionFileKind;
using testsupport::DefinitionStore;

// Four record titles seeded into every kind; "REC_D" is the last, so it is the record that the
// chosen-file cases cut and the one their messages name as the 4th.
const QStringList kFour = {"REC_A", "REC_B", "REC_C", "REC_D"};

// Builds one kind per definitions file (macros, tags, alarms, in that order, which the chosen-file
// test relies on when it indexes all[0] to all[2]). Each kind has its file path, a seeder that
// writes the four records through the program's own store, and a factory for a DefinitionStore
// whose first function loads the default file and returns the count and whose second adds
// "REC_NEW" and saves.
std::vector<DefinitionFileKind> kinds()
{
    std::vector<DefinitionFileKind> k;
    // "-@-" is the line that closes each record; chosenCut removes the last one, with the line
    // break before it.
    k.push_back({"macros", "macro", "-@-", [] { return CMacroStore::DefaultPath(); },
                 [] {
                     CMacroStore store;
                     for (const QString& title : kFour)
                         store.Add(title, {"cq cq de " + title, "pse k"}, 0);
                     // ASSERT_TRUE inside a lambda only returns from the lambda: a failed save
                     // marks the test failed, but the caller carries on with whatever file is
                     // there.
                     ASSERT_TRUE(store.Save(CMacroStore::DefaultPath()));
                 },
                 [] {
                     // Held by shared_ptr so the load and save functions act on one store, and the
                     // save writes out what the load read plus "REC_NEW".
                     auto store = std::make_shared<CMacroStore>();
                     return DefinitionStore{[store] {
                                                store->LoadDefault();
                                                return store->GetCount();
                                            },
                                            [store] {
                                                store->Add("REC_NEW", {"73"}, 0);
                                                return store->SaveDefault();
                                            }};
                 }});
    k.push_back({"tags", "tag", "-@-", [] { return CTagStore::DefaultPath(); },
                 [] {
                     CTagStore store;
                     // Cleared first so that only the four records added next are saved, whatever
                     // the store held when it was built.
                     store.Clear();
                     for (const QString& title : kFour)
                         store.AddBuiltIn(title, QString(), "value of " + title, 1, 1, 0);
                     ASSERT_TRUE(store.Save(CTagStore::DefaultPath()));
                 },
                 [] {
                     auto store = std::make_shared<CTagStore>();
                     return DefinitionStore{[store] {
                                                store->LoadDefault();
                                                return store->GetCount();
                                            },
                                            [store] {
                                                store->Add("REC_NEW", QString(), 1, 1, 0);
                                                return store->SaveDefault();
                                            }};
                 }});
    k.push_back({"alarms", "alarm", "-@-", [] { return CAlarmList::DefaultPath(); },
                 [] {
                     CAlarmList list;
                     for (const QString& title : kFour)
                         list.Add(1, title, "cq", "comment", 0, QString(), "speech");
                     list.Save(CAlarmList::DefaultPath());
                 },
                 [] {
                     auto list = std::make_shared<CAlarmList>();
                     return DefinitionStore{[list] {
                                                list->LoadDefault();
                                                return list->GetCount();
                                            },
                                            [list] {
                                                list->Add(1, "REC_NEW", "qrz", QString(), 0, QString(), QString());
                                                return list->SaveDefault();
                                            }};
                 }});
    return k;
}

} // namespace

// The shared checker gets all three kinds and puts each one through the same damaged and whole
// files.
TEST(DamagedDefinitionFiles, AreToldAtStartAndLeftByteForByteByTheOrdinarySave)
{
    testsupport::CheckDamagedDefinitionFiles(kinds());
}

namespace {

// Adds nothing to ToolsFixture; it gives the chosen-file test its own suite name and the fixture's
// prompter and data folder.
class DamagedDefinitionFilesChosen : public testsupport::ToolsFixture {};

// The file of the kind written by the program with four records, the last
// one's end line then removed, under a name of its own.
QString chosenCut(const DefinitionFileKind& kind, const QString& name)
{
    // Removing before seeding means the bytes read are only what the seeder wrote. Removing again
    // afterwards leaves no seeded file at the default path, so only the renamed copy remains.
    QFile::remove(kind.path());
    kind.seed();
    QByteArray bytes = testsupport::damage::readBytes(kind.path());
    QFile::remove(kind.path());
    // Example: a file ending "pse k\r\n-@-\r\n" has its last "\r\n-@-" found and 2 + 3 = 5 bytes
    // removed, leaving "pse k\r\n". REC_D then runs to the end of the file with no closing line.
    bytes.remove(bytes.lastIndexOf("\r\n" + kind.end.toLatin1()), 2 + kind.end.size());
    return testsupport::writeDataFile(name, bytes);
}

} // namespace

// A file of the same kinds chosen to load (the Macros Manager's, the Tags
// Manager's and the Alarms window's Load, a palette in the Palette Editor)
// whose last record lost its end line: nothing of it is loaded, and the box
// names the file, the record and where it stops.
TEST_F(DamagedDefinitionFilesChosen, TheyLoadNothingAndSaySo)
{
    using testsupport::prompter;
    // all[0], all[1] and all[2] are macros, tags and alarms, in the order kinds() pushes them.
    const std::vector<DefinitionFileKind> all = kinds();
    const QString macros = chosenCut(all[0], QStringLiteral("chosen macros.txt"));
    const QString tags = chosenCut(all[1], QStringLiteral("chosen tags.txt"));
    const QString alarms = chosenCut(all[2], QStringLiteral("chosen alarms.txt"));
    // The default palette, its second colour without its "@".
    QStringList palette = CPaletteFile::DefinitionLines(CPaletteFile::DefaultEntries());
    // The search starts at index 3, so it passes over any earlier "@" lines and removes the one
    // the comment above assigns to the second colour. That colour is then left without its closing
    // line.
    palette.removeAt(palette.indexOf(QStringLiteral("@"), 3));
    CDefinitionFileHeader().Write(CPaletteFile::kFileKind, palette);
    // Called with no bytes, it only provides the data-folder path of an empty file. The palette
    // lines are then written through CTextFile, as the program writes its own files.
    const QString colours = testsupport::writeDataFile(QStringLiteral("chosen.pbr_pal"), {});
    CTextFile(colours, true).WriteLines(palette, false);

    // Gives the Macros Manager's working store a known first record; after the refused load,
    // GetAt(0) still being "OWN" shows nothing replaced it.
    Macros().Add(QStringLiteral("OWN"), {QStringLiteral("own")}, 0);
    // For each case, words is the expected start of the single box, with %1 standing for the
    // native path. It stops at "begins at line" because the line number comes next. load opens the
    // window, queues the file and checks that its working data did not change.
    const struct {
        const char* name;
        QString path;
        QString words;
        std::function<void()> load;
    } cases[] = {
        {"the Macros Manager's Load", macros,
         "The macro definitions file \"%1\" cannot be read whole (it ends in the middle of a macro, as a file cut "
         "short does: the 4th macro, \"REC_D\", begins at line",
         [&] {
             CMacrosManagerDialog manager(nullptr, Macros());
             manager.show();
             const int before = manager.WorkingStore().GetCount();
             // The prompter answers the next file chooser with this queued path.
             prompter().m_files = {macros};
             manager.OnCommand(CMacrosManagerDialog::ID_LOAD);
             EXPECT_EQ(manager.WorkingStore().GetCount(), before);
             EXPECT_EQ(manager.WorkingStore().GetAt(0)->GetFullTitle(), QStringLiteral("OWN"));
         }},
        {"the Tags Manager's Load", tags,
         "The tag definitions file \"%1\" cannot be read whole (it ends in the middle of a tag, as a file cut short "
         "does: the 4th tag, \"REC_D\", begins at line",
         [&] {
             CTagsManagerDialog manager(nullptr, Tags());
             manager.show();
             const int before = manager.WorkingStore().GetCount();
             prompter().m_files = {tags};
             manager.OnCommand(CTagsManagerDialog::ID_LOAD);
             EXPECT_EQ(manager.WorkingStore().GetCount(), before);
             // Even REC_A, which is whole in the file, must be absent: a damaged chosen file loads
             // none of its records.
             EXPECT_EQ(manager.WorkingStore().FindByTitle(QStringLiteral("REC_A")), nullptr);
         }},
        {"the Alarms window's Load", alarms,
         "The alarm definitions file \"%1\" cannot be read whole (it ends in the middle of an alarm, as a file cut "
         "short does: the 4th alarm, \"REC_D\", begins at line",
         [&] {
             CAlarmsDlg dialog(nullptr);
             dialog.show();
             const int before = dialog.WorkingList().GetCount();
             prompter().m_files = {alarms};
             dialog.OnCommand(CAlarmsDlg::ID_LOAD);
             EXPECT_EQ(dialog.WorkingList().GetCount(), before);
             EXPECT_EQ(dialog.WorkingList().FindByTitle(QStringLiteral("REC_A")), nullptr);
         }},
        {"the Palette Editor's Load", colours,
         "The palette definitions file \"%1\" cannot be read whole (the 2nd colour begins at line",
         [&] {
             CPaletteDesigner designer(nullptr);
             designer.show();
             // Samples the gradient into 256 colours, so the comparison after the load shows that
             // the gradient did not change at all.
             const std::vector<COLORREF> before = designer.GetGradientCtrl()->GetGradient().MakeEntries(256);
             prompter().m_files = {colours};
             designer.OnLoad();
             EXPECT_EQ(designer.GetGradientCtrl()->GetGradient().MakeEntries(256), before);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the boxes counted are only this case's; exactly one is expected, the
        // refusal itself.
        prompter().clear();
        c.load();
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        const QString told = prompter().m_boxes[0].text;
        // The path is compared in native form because the message shows it that way (with
        // backslashes on Windows). The part between "line" and the closing ")." varies with the
        // file, so only the start and the end are checked.
        EXPECT_TRUE(told.startsWith(c.words.arg(QDir::toNativeSeparators(c.path)))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral(").\nNothing was loaded."))) << told.toStdString();
    }
}
