// The small favourite dialogs as real widgets: Add Favourite on the FT-817
// simulator (frequency and mode read from the radio), Create New Folder,
// Edit, Repeater, Browse for Folder and the Favourites window.
#include "corvane/core/CatLink.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/RadioStatus.h"
#include "corvane/organisers/AddFavouriteDialog.h"
#include "corvane/organisers/BrowseFolderDialog.h"
#include "corvane/organisers/CreateFolderDialog.h"
#include "corvane/organisers/EditFavouriteDialog.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/FavouritesDialog.h"
#include "corvane/organisers/FavouritesTree.h"
#include "corvane/organisers/CustomBandsManagerDialog.h"
#include "corvane/organisers/ManageFavouritesDialog.h"
#include "corvane/organisers/Organisers.h"
#include "corvane/organisers/RepeaterDialog.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"
#include "OrganiserTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using orgtest::whenModal;

namespace {

// The navigator's tree as the dialogs copy it.
class NavigatorTree {
public:
    // Rebuilds the shared favourites collection with four entries: two in the nested "2m" folders,
    // one in "HF" and one at the root. It adds each entry to the tree under its folder path,
    // passing the collection index i as the item's reference. It then installs this tree as the
    // navigator's, so every dialog built in the test copies these folders.
    NavigatorTree()
    {
        // Emptying first keeps entries left behind by an earlier test from shifting the indices
        // passed to the tree below.
        GetFavourites().RemoveAll();
        GetFavourites().AddOrUpdate("2m\\Simplex", "V40", true, 145500000, 8, "1,0,0,0,0,0");
        GetFavourites().AddOrUpdate("2m\\Repeaters", "RV53", true, 145662500, 8, "");
        GetFavourites().AddOrUpdate("HF", "Net", true, 14200000, 1, "");
        // An empty folder string puts "Top" at the root, beside the "2m" and "HF" folders rather
        // than inside either.
        GetFavourites().AddOrUpdate("", "Top", true, 7090000, 0, "");
        for (int i = 0; i < GetFavourites().GetCount(); ++i)
            tree.AddItemPath(GetFavourites().GetEntry(i)->GetFolder(), GetFavourites().GetEntry(i)->GetTitle(), i,
                             CFavouritesTree::INSERT_LAST);
        // The Favourites window test expects "Close folders" ahead of the folders at the root of
        // its copy, so the command items are added after the entries.
        tree.AddCommandItems();
        SetNavigatorFavouritesTree(&tree);
    }
    // The tree member is destroyed after this body runs, so the navigator pointer is cleared first
    // to leave no registration pointing at a destroyed tree.
    ~NavigatorTree()
    {
        SetNavigatorFavouritesTree(nullptr);
        GetFavourites().RemoveAll();
    }
    CFavouritesTree tree;
};

// Returns the column-0 texts of the direct children of parent, in tree order. The tests compare
// the result with ordered lists, so order matters. A null parent is used for the root level in the
// Favourites window test.
QStringList childTexts(const CFavouritesTree* tree, QTreeWidgetItem* parent)
{
    QStringList t;
    for (int i = 0; i < tree->ChildCount(parent); ++i)
        t << tree->Child(parent, i)->text(0);
    return t;
}

} // namespace

// OK is enabled only for non-blank text, but the backslash is checked only when OK is clicked.
// That raises an error box, keeps the dialog open and leaves result at 0. Accepting " Local  "
// shows that trailing blanks are trimmed and leading ones kept.
TEST(CreateFolderDialog, RefusesBlankNamesAndBackslashes)
{
    CCreateFolderDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.FolderEdit(), "   ");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.FolderEdit()->clear();
    QTest::keyClicks(dialog.FolderEdit(), "a\\b");
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    // The scripted prompter records each box instead of showing it, so a size of 1 means exactly
    // one box was raised by the click.
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "A folder name cannot contain '\\'.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Create New Folder");
    // The masked comparison checks only the icon part of the style, whatever buttons the box has.
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // setText replaces the refused "a\b" in one step, so no per-key enabling is involved here.
    dialog.FolderEdit()->setText(" Local  ");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetFolderName(), " Local");
}

// ---------------------------------------------------------------- Add Favourite

namespace {
// Each test gets a running simulator, a link opened on its port and tuned to 145.6625 MHz in mode
// 8, and a radio status whose record bytes carry repeater values. It also gets a NavigatorTree, so
// the dialogs find the "2m" and "HF" folders.
class AddFavourite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake sleeper is installed before the simulator starts and the link opens, so any
        // waits they make go through it.
        platform::Sleeper::setInstance(&sleeper);
        sim = std::make_unique<testsupport::Simulator>();
        // A failed assertion in SetUp ends the test before the body runs, and the streamed text
        // says why the simulator did not start.
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        QString error;
        ASSERT_TRUE(link.Open(sim->portPath(), QStringLiteral("38400"), error)) << error.toStdString();
        // The Add dialog reads this setting back from the radio, which is why the first test
        // expects 145662500 Hz shown as "FM".
        link.SetFrequencyInMode(145662500, 8);
        // Record bytes: minus shift, tone squelch, CTCSS 8, DCS 3, 600 kHz.
        status.m_current[0] = 0x40;
        status.m_current[3] = 0x02;
        status.m_current[4] = 0x08;
        status.m_current[5] = 0x03;
        status.m_currentExtra[1] = 0x00;
        status.m_currentExtra[2] = 0xEA;
        status.m_currentExtra[3] = 0x60;
    }
    // The link is closed while the fake sleeper is still installed, so its closing runs with the
    // same sleeper it opened with.
    void TearDown() override
    {
        link.Close();
        platform::Sleeper::setInstance(nullptr);
    }

    // Members are built in declaration order, so the sleeper exists before the link. The navigator
    // tree is destroyed first, before the link closes.
    platform::FakeSleeper sleeper;
    std::unique_ptr<testsupport::Simulator> sim;
    CCatLink link;
    CRadioStatus status;
    NavigatorTree navigator;
};
} // namespace

// The remembered folder "2m\Nowhere" exists only as far as "2m", so that level is selected. The
// repeater fields come from the status bytes. The settings string is enable, shift, CTCSS, DCS,
// direction and tone, so these values give "1,600000,8,3,1,2".
TEST_F(AddFavourite, OpensOnTheRadiosSettingAndTheRememberedFolder)
{
    CAddFavouriteDialog dialog(nullptr, "2m\\Nowhere", status, &link);
    dialog.show();
    EXPECT_EQ(dialog.FrequencyEdit()->GetFrequency(), 145662500u);
    EXPECT_EQ(dialog.ModeList()->GetSelectedText(), "FM");
    EXPECT_TRUE(dialog.EnableBox()->isChecked());
    EXPECT_EQ(dialog.GetCtcss(), 8);
    EXPECT_EQ(dialog.GetDcs(), 3);
    EXPECT_EQ(dialog.GetOffsetDirection(), 1);
    EXPECT_EQ(dialog.GetShift(), 600000u);
    EXPECT_EQ(dialog.GetToneMode(), 2);

    // Folders only, under the root; the existing first level is selected.
    CFavouritesTree* tree = dialog.Tree();
    // The copy has a single root, "Favourites", holding folders only. The entries V40, RV53, Net
    // and the root entry Top do not appear.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Favourites");
    EXPECT_EQ(childTexts(tree, root), QStringList({"2m", "HF"}));
    EXPECT_EQ(tree->GetSelectedItem(), tree->FindChild(root, "2m"));

    // Blanks only keep OK disabled.
    dialog.TitleEdit()->setText("   ");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.TitleEdit()->setText("Local net  ");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetFolder(), "2m");
    EXPECT_EQ(dialog.GetTitle(), "Local net");
    EXPECT_EQ(dialog.GetFrequency(), 145662500u);
    EXPECT_EQ(dialog.GetMode(), 8);
    EXPECT_EQ(dialog.GetRepeaterSettings(), "1,600000,8,3,1,2");
}

// With the link closed the read fails, so the frequency is 0 and Enable is off. With a plain
// status the repeater settings are all zero. An empty remembered folder selects the root, and
// GetFolder then returns "".
TEST_F(AddFavourite, RootMeansTopLevelAndAFailedReadGivesZero)
{
    link.Close();
    CRadioStatus plain;
    CAddFavouriteDialog dialog(nullptr, QString(), plain, &link);
    dialog.show();
    EXPECT_EQ(dialog.FrequencyEdit()->GetFrequency(), 0u);
    EXPECT_EQ(dialog.ModeList()->GetSelectedText(), "LSB");
    EXPECT_FALSE(dialog.EnableBox()->isChecked());
    dialog.TitleEdit()->setText("Anywhere");
    // A favourite of 0 Hz would tune nowhere: refused, as the Edit dialog
    // refuses it, and the dialog stays with what was typed.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "The frequency cannot be 0.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Add Favourite");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.TitleEdit()->text(), "Anywhere");
    // An emptied field is the same as 0.
    dialog.FrequencyEdit()->SetInputText(QString(), 0, true);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(dialog.result(), 0);

    // One the radio cannot receive: refused, naming the radio's limits.
    dialog.FrequencyEdit()->SetFrequency(999000000);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 3);
    EXPECT_EQ(testsupport::prompter().m_boxes[2].text, "The FT-817 cannot receive 999.000.00 MHz.\n \nIt receives 0.1-56, 76-154 and 420-470 MHz.");
    EXPECT_EQ(testsupport::prompter().m_boxes[2].caption, "Add Favourite");
    EXPECT_EQ(testsupport::prompter().m_boxes[2].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // 3.65 MHz is inside the 0.1-56 MHz range, so the dialog accepts and keeps the root folder.
    dialog.FrequencyEdit()->SetFrequency(3650000);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetFolder(), "");
    EXPECT_EQ(dialog.GetFrequency(), 3650000u);
    EXPECT_EQ(dialog.GetRepeaterSettings(), "0,0,0,0,0,0");
}

// "Net" already exists in "HF", so OK asks before overwriting. The scripted answer IDNO keeps the
// dialog open with its title, and a second click answered IDYES accepts it.
TEST_F(AddFavourite, AnExistingEntryIsOverwrittenOnlyOnYes)
{
    CAddFavouriteDialog dialog(nullptr, "HF", status, &link);
    dialog.show();
    dialog.TitleEdit()->setText("Net");
    testsupport::prompter().m_answers = {platform::IDNO};
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "An entry with this name already exists on your favourites menu.\nDo you want to overwrite it?");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Add Favourite");
    // Exact equality here checks both the Yes/No buttons and the question icon.
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.TitleEdit()->text(), "Net");

    testsupport::prompter().m_answers = {platform::IDYES};
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetFolder(), "HF");
}

TEST_F(AddFavourite, NewFolderLivesInTheDialogsTree)
{
    CAddFavouriteDialog dialog(nullptr, "HF", status, &link);
    dialog.show();
    // The handler is registered before OnNewFolder opens the modal Create Folder dialog. It fills
    // in the name and accepts from inside the modal loop.
    whenModal<CCreateFolderDialog>([](CCreateFolderDialog* d) {
        d->FolderEdit()->setText("Contest");
        d->OnOK();
    });
    dialog.OnNewFolder();
    CFavouritesTree* tree = dialog.Tree();
    QTreeWidgetItem* hf = tree->FindChild(tree->topLevelItem(0), "HF");
    QTreeWidgetItem* contest = tree->FindChild(hf, "Contest");
    ASSERT_NE(contest, nullptr);
    // The new folder is selected and its parent expanded in the dialog's own copy only.
    EXPECT_EQ(tree->GetSelectedItem(), contest);
    EXPECT_TRUE(hf->isExpanded());
    // The navigator's own tree does not get it.
    EXPECT_EQ(navigator.tree.FindChild(navigator.tree.FindChild(nullptr, "HF"), "Contest"), nullptr);

    // A second folder of that name is the same folder.
    tree->SelectItem(hf);
    whenModal<CCreateFolderDialog>([](CCreateFolderDialog* d) {
        d->FolderEdit()->setText("Contest");
        d->OnOK();
    });
    dialog.OnNewFolder();
    EXPECT_EQ(childTexts(tree, hf), QStringList({"Contest"}));

    dialog.TitleEdit()->setText("CQ WW");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    // The selected folder's path below the root is joined with a backslash.
    EXPECT_EQ(dialog.GetFolder(), "HF\\Contest");
}

TEST_F(AddFavourite, RepeaterValuesFromTheRepeaterDialogLeaveEnableAlone)
{
    // The Repeater dialog starts from the status values: CTCSS row 8 and DCS row 3. It changes
    // CTCSS to 22, the shift to button 2 and the tone to button 1. The unchecked Enable stays 0,
    // giving "0,600000,22,3,2,1".
    CAddFavouriteDialog dialog(nullptr, "HF", status, &link);
    dialog.show();
    dialog.EnableBox()->setChecked(false);
    whenModal<CRepeaterDialog>([](CRepeaterDialog* d) {
        EXPECT_EQ(d->CtcssList()->currentRow(), 8);
        EXPECT_EQ(d->DcsList()->currentRow(), 3);
        d->CtcssList()->setCurrentRow(22);
        d->ShiftGroup()->button(2)->setChecked(true);
        d->ToneGroup()->button(1)->setChecked(true);
        d->OnOK();
    });
    dialog.OnEditRepeater();
    EXPECT_FALSE(dialog.EnableBox()->isChecked());
    dialog.TitleEdit()->setText("Rep");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetRepeaterSettings(), "0,600000,22,3,2,1");
}

// ---------------------------------------------------------------- Repeater

TEST(RepeaterDialog, FromAFavouriteAndBackUnchanged)
{
    // The dialog parses the entry's settings string. CTCSS index 8 shows "88.5" and DCS index 0
    // shows "023". GetSettingsText puts the enable flag it is given in front and leaves the other
    // five values unchanged.
    CFavouriteEntry entry;
    entry.SetRepeaterSettings("1,600000,8,0,1,2");
    CRepeaterDialog dialog(nullptr, entry);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Repeater");
    EXPECT_EQ(dialog.OffsetEdit()->GetFrequency(), 600000u);
    // The lists hold 50 CTCSS tones and 104 DCS codes, and the indices in the settings string are
    // rows in them.
    EXPECT_EQ(dialog.CtcssList()->count(), 50);
    EXPECT_EQ(dialog.DcsList()->count(), 104);
    EXPECT_EQ(dialog.CtcssList()->currentItem()->text(), "88.5");
    EXPECT_EQ(dialog.DcsList()->currentItem()->text(), "023");
    EXPECT_EQ(dialog.ShiftGroup()->checkedId(), 1);
    EXPECT_EQ(dialog.ToneGroup()->checkedId(), 2);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetSettingsText(1), "1,600000,8,0,1,2");
    EXPECT_EQ(dialog.GetSettingsText(0), "0,600000,8,0,1,2");
}

TEST(RepeaterDialog, ABlankShiftIsRefusedNotStoredAsZero)
{
    // The prompter is shared across tests, so it is cleared before counting boxes and again at the
    // end for the tests that follow.
    testsupport::prompter().clear();
    CFavouriteEntry entry;
    entry.SetRepeaterSettings("1,600000,8,0,1,2");
    CRepeaterDialog dialog(nullptr, entry);
    dialog.show();
    // An emptied offset is refused with a prompt, and the dialog stays open instead of storing a
    // shift of 0.
    dialog.OffsetEdit()->ClearInput();
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes.first().text, "Please enter a shift.");
    EXPECT_EQ(testsupport::prompter().m_boxes.first().caption, "Repeater");
    testsupport::prompter().clear();
}

TEST(RepeaterDialog, StandardOffsetsFillTheEdit)
{
    CFavouriteEntry entry;
    CRepeaterDialog dialog(nullptr, entry);
    dialog.show();
    // The combo box holds eight items, the first being the "Select..." placeholder. Choosing index
    // 6 writes 7600000 Hz into the offset edit and returns the box to the placeholder. A default
    // entry gives "1,7600000,0,0,0,0".
    COwnComboBox* list = dialog.StandardOffsets();
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->GetSelectedText(), "Select...");
    list->setCurrentIndex(6);
    dialog.OnStandardOffset();
    EXPECT_EQ(dialog.OffsetEdit()->GetFrequency(), 7600000u);
    EXPECT_EQ(list->GetSelectedText(), "Select...");
    dialog.OnOK();
    EXPECT_EQ(dialog.GetOffset(), 7600000u);
    EXPECT_EQ(dialog.GetSettingsText(1), "1,7600000,0,0,0,0");
}

// ---------------------------------------------------------------- Edit

TEST(EditFavouriteDialog, RefusesEmptyTitlesTitlesInUseAndZeroFrequencies)
{
    CFavouriteEntry entry;
    entry.SetTitle("Net");
    entry.SetRxFrequency(14200000);
    entry.SetMode(1);
    // The titles in use include the entry's own "Net". The check therefore compares against the
    // starting title, so keeping "Net" is not a clash.
    CEditFavouriteDialog dialog(nullptr, &entry, {"Net", "Other", "Top"});
    dialog.show();
    EXPECT_EQ(dialog.TitleEdit()->text(), "Net");
    EXPECT_EQ(dialog.FrequencyEdit()->GetFrequency(), 14200000u);
    EXPECT_EQ(dialog.ModeList()->GetSelectedText(), "USB");
    EXPECT_FALSE(dialog.EnableBox()->isChecked());

    // For each case the prompter is cleared and a title and frequency are set. OK must then raise
    // exactly one refusal captioned "Edit" and leave result at 0. " Net " trims to the starting
    // title, so it passes the title checks and reaches the frequency checks.
    struct Case {
        const char* title;
        uint32_t hz;
        const char* refusal;
    } cases[] = {
        {"   ", 14200000, "The title cannot be empty."},
        {"Other", 14200000, "This title is in use by another definition."},
        {" Net ", 0, "The frequency cannot be 0."},
        // Frequencies the radio would ignore.
        {" Net ", 999000000, "The FT-817 cannot receive 999.000.00 MHz.\n \nIt receives 0.1-56, 76-154 and 420-470 MHz."},
        {" Net ", 154500000, "The FT-817 cannot receive 154.500.00 MHz.\n \nIt receives 0.1-56, 76-154 and 420-470 MHz."},
    };
    for (const Case& c : cases) {
        testsupport::prompter().clear();
        dialog.TitleEdit()->setText(c.title);
        dialog.FrequencyEdit()->SetFrequency(c.hz);
        dialog.OnOK();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << c.title;
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, c.refusal)
            << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Edit");
        EXPECT_EQ(dialog.result(), 0);
    }
    // Keeping the starting title is allowed.
    testsupport::prompter().clear();
    dialog.TitleEdit()->setText(" Net ");
    dialog.FrequencyEdit()->SetFrequency(14250000);
    // SelectByData chooses the mode by its stored value, and GetMode returns 2.
    dialog.ModeList()->SelectByData(2);
    dialog.OnOK();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetTitle(), "Net");
    EXPECT_EQ(dialog.GetFrequency(), 14250000u);
    EXPECT_EQ(dialog.GetMode(), 2);
}

TEST(EditFavouriteDialog, EnableAndTheRepeaterSettings)
{
    // The entry has no repeater settings, so GetSettings holds only the enable digit, "1" or "0".
    // The third click leaves Enable on, so the repeater text below starts with 1.
    CFavouriteEntry entry;
    entry.SetTitle("Rep");
    entry.SetRxFrequency(145600000);
    CEditFavouriteDialog dialog(nullptr, &entry, {});
    dialog.show();
    QTest::mouseClick(dialog.EnableBox(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetSettings(), "1");
    QTest::mouseClick(dialog.EnableBox(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetSettings(), "0");
    QTest::mouseClick(dialog.EnableBox(), Qt::LeftButton);

    // The repeater dialog's text goes into the entry at once.
    whenModal<CRepeaterDialog>([](CRepeaterDialog* d) {
        d->ShiftGroup()->button(1)->setChecked(true);
        d->OffsetEdit()->SetInputText("0060000", 0, true);  // seven digits of 10 Hz
        d->OnOK();
    });
    // The repeater text is written into the entry as soon as the Repeater dialog closes. The later
    // reject does not undo it.
    dialog.OnEditRepeater();
    EXPECT_EQ(dialog.GetSettings(), "1,600000,0,0,1,0");
    EXPECT_EQ(entry.GetRepeaterSettings(), "1,600000,0,0,1,0");
    dialog.reject();
    EXPECT_EQ(entry.GetRepeaterSettings(), "1,600000,0,0,1,0");
}

// ---------------------------------------------------------------- folders

TEST(BrowseFolderDialog, GivesThePathBelowTheRoot)
{
    NavigatorTree navigator;
    // "Empty" is added to the navigator's tree after it was built. It still appears in each browse
    // copy, after "Simplex" and "Repeaters".
    navigator.tree.FindOrAddFolder(navigator.tree.FindChild(nullptr, "2m"), "Empty");
    // Each pick is a slash path below the root, and "" stands for the root itself. The expected
    // result replaces slashes with backslashes, so the root gives an empty path.
    for (const char* pick : {"2m/Simplex", "", "HF"}) {
        CBrowseFolderDialog dialog(nullptr, navigator.tree);
        dialog.show();
        CFavouritesTree* tree = dialog.Tree();
        QTreeWidgetItem* item = tree->topLevelItem(0);
        EXPECT_EQ(childTexts(tree, tree->FindChild(item, "2m")), QStringList({"Simplex", "Repeaters", "Empty"}));
        // SkipEmptyParts turns "" into no levels, which leaves item on the root.
        for (const QString& level : QString(pick).split('/', Qt::SkipEmptyParts))
            item = tree->FindChild(item, level);
        ASSERT_NE(item, nullptr) << pick;
        tree->SelectItem(item);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetFolderPath(), QString(pick).replace('/', '\\'));
    }
}

TEST(FavouritesDialog, CopiesEverythingAndReportsToItsOwner)
{
    NavigatorTree navigator;
    // The owner starts at x=50, too close to the screen edge for the dialog to fit to its left.
    // That forces it to move.
    QWidget owner;
    owner.setGeometry(50, 100, 400, 300);
    owner.show();
    CFavouritesDialog dialog(&owner, RegisteredMessage::nMsgFavourite);
    dialog.show();
    CFavouritesTree* tree = dialog.Tree();
    // The copy holds the command item, both folders and the root entry "Top", in that order, and
    // it notifies the owner with the given message.
    EXPECT_EQ(childTexts(tree, nullptr), QStringList({"Close folders", "2m", "HF", "Top"}));
    EXPECT_EQ(tree->GetNotifyWindow(), &owner);
    EXPECT_EQ(tree->GetNotifyMessage(), RegisteredMessage::nMsgFavourite);
    // The owner made room on the left.
    EXPECT_GE(owner.frameGeometry().left(), dialog.frameGeometry().width());
    // QRect's right() is the last pixel inside, so right()+1 equal to the owner's left means the
    // two frames touch with no gap or overlap.
    EXPECT_EQ(dialog.frameGeometry().right() + 1, owner.frameGeometry().left());
}

// The repeater box holds Enable and Edit apart, and nothing clips, at the
// default font and one point larger.
TEST_F(AddFavourite, NothingClipsOrOverlaps)
{
    // Each call builds a new dialog, so a font change made by withLargerFont applies when it is
    // laid out. processEvents lets the layout settle before the check.
    auto check = [this] {
        CAddFavouriteDialog dialog(nullptr, "HF", status, &link);
        dialog.show();
        QApplication::processEvents();
        const QStringList problems = testsupport::layoutProblems(&dialog);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    };
    check();
    testsupport::withLargerFont(check);
}

// Under a real display with CORVANE_SCREENSHOT_DIR set, the favourite and band
// dialogs are photographed into docs/:
//   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1400x1000x24'
//   build/tests/corvane_organisers_tests --gtest_filter='AddFavourite.Screenshots'
TEST_F(AddFavourite, Screenshots)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // The test is skipped unless an output directory is set and the platform is xcb, since window
    // grabs need a real display.
    if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "screenshots are taken under a real display only";
    auto photograph = [&dir](QWidget& w, const char* name) {
        w.show();
        // The wait gives the window time to be mapped and painted before the grab.
        QTest::qWait(600);
        QCoreApplication::processEvents();
        const QRect frame = w.frameGeometry();
        // Grabbing at the frame geometry from window 0, the whole screen, includes the title bar
        // and border in the picture.
        const QPixmap shot = w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    {
        CAddFavouriteDialog dialog(nullptr, "HF", status, &link);
        dialog.TitleEdit()->setText("Net");
        photograph(dialog, "corvane-add-favourite");
    }
    {
        // The manager and band dialogs are photographed in this fixture as well. The bands dialog
        // is given the shared band sets.
        CManageFavouritesDialog manager;
        photograph(manager, "corvane-favourites-manager");
    }
    {
        CCustomBandsManagerDialog bands(nullptr, GetBandSets());
        photograph(bands, "corvane-custom-bands-manager");
    }
}
