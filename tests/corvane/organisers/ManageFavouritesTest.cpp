// The favourites manager and the merge dialog as real widgets on real
// favourites files: what the final save writes, what Cancel keeps, and the
// tree operations (folders, copy, move, drag and drop, order, sort, edit).
#include "corvane/core/RegisteredMessages.h"
#include "corvane/organisers/BrowseFolderDialog.h"
#include "corvane/organisers/EditFavouriteDialog.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/FavouritesTree.h"
#include "corvane/organisers/LoadFavouritesDialog.h"
#include "corvane/organisers/ManageFavouritesDialog.h"
#include "corvane/organisers/Organisers.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/PendingWrites.h"
#include "support/BlockedFolder.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedPrompter.h"
#include "OrganiserTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using orgtest::whenModal;

namespace {

QString favouritesPath()
{
    // The favourites file in the data folder, which the manager reads at open and writes on save.
    return platform::dataFilePath(QStringLiteral("FT-817 Favourites.txt"));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so a comparison with the saved original
    // fails instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// (folder, title) of every entry of a favourites file, in file order.
QStringList fileEntries(const QString& path = favouritesPath())
{
    // A fresh collection reads the file, not the application's favourites, so the result is what
    // is on disk. Nested folders appear with backslashes, as the expected strings show.
    CFavouritesCollection c;
    c.LoadFrom(path);
    QStringList t;
    for (int i = 0; i < c.GetCount(); ++i)
        t << c.GetAt(i)->GetFolder() + "|" + c.GetAt(i)->GetTitle();
    return t;
}

QStringList texts(const CFavouritesTree* tree, QTreeWidgetItem* parent)
{
    // A null parent lists the top-level items.
    QStringList t;
    for (int i = 0; i < tree->ChildCount(parent); ++i)
        t << tree->Child(parent, i)->text(0);
    return t;
}

class ManageFavourites : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture holds five favourites: two in a nested folder, one in a sibling nested
        // folder, one in HF, and one with an empty folder that sits at the top level.
        CFavouritesCollection c;
        c.AddOrUpdate("2m\\Simplex", "V40", true, 145500000, 8, "1,0,0,0,0,0");
        c.AddOrUpdate("2m\\Simplex", "V41", true, 145512500, 8, "1,0,0,0,0,0");
        c.AddOrUpdate("2m\\Repeaters", "RV53", true, 145662500, 8, "");
        c.AddOrUpdate("HF", "Net", true, 14200000, 1, "");
        c.AddOrUpdate("", "Top", true, 7090000, 0, "");
        ASSERT_TRUE(c.Save());
        // The bytes are kept so tests can check that Cancel or a refused load left the file
        // untouched byte for byte.
        original = fileBytes(favouritesPath());
        // The application's favourites are loaded from the same file, so tests can check that they
        // follow what is saved.
        GetFavourites().Load();
    }
    // Clears the application's favourites so the next test starts from its own file.
    void TearDown() override { GetFavourites().RemoveAll(); }

    std::unique_ptr<CManageFavouritesDialog> open()
    {
        auto dialog = std::make_unique<CManageFavouritesDialog>();
        // A fixed size and processed events give a laid-out tree before tests read item rectangles
        // or click buttons.
        dialog->resize(510, 440);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    QTreeWidgetItem* item(CManageFavouritesDialog& d, const QString& path)
    {
        QTreeWidgetItem* p = nullptr;
        for (const QString& level : path.split('/')) {
            p = d.Tree()->FindChild(p, level);
            if (!p)
                return nullptr;
        }
        return p;
    }
    // A real mouse click, so a disabled button ignores it as it would for a user.
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Ends the in-place editor with a new text.
    void typeLabel(CFavouritesTree* tree, const QString& text)
    {
        // The last visible line edit among the tree's children is taken as the in-place editor.
        // Pressing Return commits the text, and events are processed so the rename or its refusal
        // takes effect.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : tree->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    QByteArray original;
};

} // namespace

TEST_F(ManageFavourites, OpensOnTheFileWithDetailsAndButtonStates)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Manage Favourites");
    // Top-level folders come first in file order, then the favourite with the empty folder.
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"2m", "HF", "Top"}));
    // The first top-level item starts selected, and the info text describes it as a folder.
    EXPECT_EQ(d->Tree()->GetSelectedItem(), item(*d, "2m"));
    EXPECT_EQ(d->InfoText()->text(), "2m\nA favourites folder.");
    // First child: up disabled; the folder is no favourite: no copy.
    EXPECT_FALSE(d->Button(CManageFavouritesDialog::IDC_UP)->isEnabled());
    EXPECT_TRUE(d->Button(CManageFavouritesDialog::IDC_DOWN)->isEnabled());
    EXPECT_FALSE(d->Button(CManageFavouritesDialog::IDC_COPY)->isEnabled());

    d->Tree()->SelectItem(item(*d, "2m/Simplex/V41"));
    // A favourite shows its title, its frequency grouped with dots and its mode name, where mode 8
    // is shown as FM.
    EXPECT_EQ(d->InfoText()->text(), "Title:\tV41\nFreq:\t145.512.500\nMode:\tFM");
    EXPECT_TRUE(d->Button(CManageFavouritesDialog::IDC_UP)->isEnabled());
    // V41 is the last child in its folder, so Down is disabled and Up is enabled.
    EXPECT_FALSE(d->Button(CManageFavouritesDialog::IDC_DOWN)->isEnabled());
    EXPECT_TRUE(d->Button(CManageFavouritesDialog::IDC_COPY)->isEnabled());
    EXPECT_FALSE(d->IsChanged());
}

TEST_F(ManageFavourites, AMissingFileGivesTheDefaultsWrittenAtOnce)
{
    QFile::remove(favouritesPath());
    auto d = open();
    // A missing file is replaced by the 73 default entries and written to disk before any save,
    // with "160m" as the first top-level folder.
    EXPECT_EQ(d->GetPrivateCollection().GetCount(), 73);
    EXPECT_EQ(fileEntries().size(), 73);
    EXPECT_EQ(texts(d->Tree(), nullptr).first(), "160m");
}

TEST_F(ManageFavourites, CancelWithNoKeepsTheFileAndYesSavesTheTree)
{
    {
        auto d = open();
        d->Tree()->SelectItem(item(*d, "Top"));
        testsupport::prompter().m_answers = {platform::IDYES};
        click(d->Button(CManageFavouritesDialog::IDC_DELETE));
        // Deleting asks first. The scripted Yes lets the delete go through, and the title gains "
        // *" to mark unsaved changes.
        EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "Are you sure you want to delete the entry Top?");
        EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Delete");
        EXPECT_EQ(d->windowTitle(), "Manage Favourites *");
        testsupport::prompter().m_answers = {platform::IDNO};
        d->OnCancel();
        EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "You have outstanding changes. Save now?");
        EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Manage Favourites *");
        // Cancel asks whether to save, and answering No leaves the file exactly as written in
        // SetUp.
        EXPECT_EQ(fileBytes(favouritesPath()), original);
    }
    {
        auto d = open();
        d->Tree()->SelectItem(item(*d, "2m"));
        // Two answers are queued: the first confirms deleting the folder, the second saves on
        // Cancel.
        testsupport::prompter().m_answers = {platform::IDYES, platform::IDYES};
        click(d->Button(CManageFavouritesDialog::IDC_DELETE));
        EXPECT_EQ(testsupport::prompter().m_boxes.last().text,
                  "Are you sure you want to delete the folder 2m and all its contents?");
        d->OnCancel();
        // The whole 2m folder, with all three of its entries, is gone from the file.
        EXPECT_EQ(fileEntries(), QStringList({"HF|Net", "|Top"}));
        // The application's favourites follow the file.
        EXPECT_EQ(GetFavourites().GetCount(), 2);
    }
}

TEST_F(ManageFavourites, DefaultsThenCancelWithNoLeavesTheFileAlone)
{
    auto d = open();
    // Yes accepts loading the defaults and No declines saving on Cancel, so the 73 defaults exist
    // only in the dialog's private copy.
    testsupport::prompter().m_answers = {platform::IDYES, platform::IDNO};
    click(d->Button(CManageFavouritesDialog::IDC_DEFAULTS));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "This will replace the current favourites with the default list.\n \nContinue?");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Load Defaults");
    EXPECT_EQ(d->GetPrivateCollection().GetCount(), 73);
    EXPECT_TRUE(d->IsChanged());
    d->OnCancel();
    EXPECT_EQ(fileBytes(favouritesPath()), original);
    // The application's favourites keep the five from the file.
    EXPECT_EQ(GetFavourites().GetCount(), 5);
}

TEST_F(ManageFavourites, EmptyFoldersAreNotStoredAndSameNamedFoldersMerge)
{
    auto d = open();
    click(d->Button(CManageFavouritesDialog::IDC_CREATE_ROOT));
    // A new root folder takes its name from the in-place editor.
    typeLabel(d->Tree(), "Empty");
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"2m", "HF", "Top", "Empty"}));
    // Two root folders named alike, each with a favourite.
    click(d->Button(CManageFavouritesDialog::IDC_CREATE_ROOT));
    typeLabel(d->Tree(), "Club");
    click(d->Button(CManageFavouritesDialog::IDC_CREATE_ROOT));
    typeLabel(d->Tree(), "Club");
    // Indices 4 and 5 are the two Club folders, which follow 2m, HF, Top and Empty.
    QTreeWidgetItem* first = d->Tree()->topLevelItem(4);
    QTreeWidgetItem* second = d->Tree()->topLevelItem(5);
    ASSERT_EQ(first->text(0), "Club");
    ASSERT_EQ(second->text(0), "Club");
    // The first argument of MoveItem is the destination and the second the item moved, so Top goes
    // into the first Club and Net into the second.
    d->MoveItem(first, item(*d, "Top"));
    d->MoveItem(second, item(*d, "HF/Net"));
    click(d->Button(CManageFavouritesDialog::IDC_OK));
    // Empty is not written because it has no favourite, HF vanishes because its only entry moved,
    // and both Clubs share the folder text "Club".
    EXPECT_EQ(fileEntries(), QStringList({"2m\\Simplex|V40", "2m\\Simplex|V41", "2m\\Repeaters|RV53", "Club|Top",
                                          "Club|Net"}));
    auto again = open();
    // Read back, the two Clubs become one folder holding both favourites.
    EXPECT_EQ(texts(again->Tree(), nullptr), QStringList({"2m", "Club"}));
    EXPECT_EQ(texts(again->Tree(), item(*again, "Club")), QStringList({"Top", "Net"}));
}

TEST_F(ManageFavourites, CopiesTakeTheNextFreeNumber)
{
    auto d = open();
    d->Tree()->SelectItem(item(*d, "HF/Net"));
    click(d->Button(CManageFavouritesDialog::IDC_COPY));
    // The first copy takes "(2)" and becomes the selection.
    EXPECT_EQ(d->Tree()->GetSelectedItem()->text(0), "Net (2)");
    d->Tree()->SelectItem(item(*d, "HF/Net"));
    click(d->Button(CManageFavouritesDialog::IDC_COPY));
    // Copying the original again takes the next free number, 3, and inserts it right after the
    // source, ahead of the earlier copy.
    EXPECT_EQ(texts(d->Tree(), item(*d, "HF")), QStringList({"Net", "Net (3)", "Net (2)"}));
    click(d->Button(CManageFavouritesDialog::IDC_OK));
    CFavouritesCollection saved;
    saved.Load();
    // Five entries plus two copies. A copy keeps the frequency and mode of its source.
    ASSERT_EQ(saved.GetCount(), 7);
    const CFavouriteEntry* copy = saved.Find("HF", "Net (3)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRxFrequency(), 14200000u);
    EXPECT_EQ(copy->GetMode(), 1);
}

TEST_F(ManageFavourites, MovingIntoItselfIsRefusedAndFolderMovesKeepTheirContents)
{
    auto d = open();
    // This moves 2m into its own sub-folder Simplex. It is refused with an error, and nothing
    // counts as changed.
    d->MoveItem(item(*d, "2m/Simplex"), item(*d, "2m"));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "Sorry, this is not allowed.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
    EXPECT_FALSE(d->IsChanged());

    item(*d, "2m")->setExpanded(true);
    item(*d, "2m/Simplex")->setExpanded(true);
    // HF stays at the top and 2m moves into it, with its sub-folders and their expanded state
    // kept.
    d->MoveItem(item(*d, "HF"), item(*d, "2m"));
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"HF", "Top"}));
    EXPECT_EQ(texts(d->Tree(), item(*d, "HF/2m")), QStringList({"Simplex", "Repeaters"}));
    EXPECT_TRUE(item(*d, "HF/2m")->isExpanded());
    EXPECT_TRUE(item(*d, "HF/2m/Simplex")->isExpanded());

    // Move to Folder through Browse for Folder: the top level.
    d->Tree()->SelectItem(item(*d, "HF/2m/Simplex/V40"));
    // The callback runs once the browse dialog is shown modally. Its first top-level item stands
    // for the top level, so V40 leaves its folder.
    whenModal<CBrowseFolderDialog>([](CBrowseFolderDialog* b) {
        b->Tree()->SelectItem(b->Tree()->topLevelItem(0));
        b->OnOK();
    });
    click(d->Button(CManageFavouritesDialog::IDC_MOVE));
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"HF", "Top", "V40"}));
    click(d->Button(CManageFavouritesDialog::IDC_OK));
    // The file follows the tree depth first: HF's own favourite, then its nested folders, then the
    // top-level favourites.
    EXPECT_EQ(fileEntries(), QStringList({"HF|Net", "HF\\2m\\Simplex|V41", "HF\\2m\\Repeaters|RV53", "|Top", "|V40"}));
}

TEST_F(ManageFavourites, DragAndDropOntoFoldersOnly)
{
    auto d = open();
    CFavouritesTree* tree = d->Tree();
    auto centre = [tree](QTreeWidgetItem* it) { return tree->visualItemRect(it).center(); };

    // A favourite dropped onto a favourite: nothing.
    d->BeginDrag(item(*d, "Top"), centre(item(*d, "Top")));
    d->DragMove(centre(item(*d, "Top")));
    d->DragDrop();
    EXPECT_FALSE(d->IsDragging());
    EXPECT_FALSE(d->IsChanged());

    // A folder onto its own sub-folder: refused.
    item(*d, "2m")->setExpanded(true);
    d->BeginDrag(item(*d, "2m"), centre(item(*d, "2m")));
    // Hovering over the folder's own sub-folder still makes it the drop target. The refusal comes
    // only at the drop.
    d->DragMove(centre(item(*d, "2m/Repeaters")));
    EXPECT_EQ(d->GetDropTarget(), item(*d, "2m/Repeaters"));
    d->DragDrop();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "Sorry, this is not allowed.");

    // With the mouse: the favourite "Top" pressed, dragged and released over "HF".
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, centre(item(*d, "Top")));
    // The move event is built by hand so that it carries the held left button, which is what turns
    // the earlier press into a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(item(*d, "HF"))), tree->viewport()->mapToGlobal(QPointF(centre(item(*d, "HF")))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    EXPECT_TRUE(d->IsDragging());
    EXPECT_EQ(d->GetDropTarget(), item(*d, "HF"));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, centre(item(*d, "HF")));
    EXPECT_FALSE(d->IsDragging());
    // The dropped favourite goes to the end of the target folder.
    EXPECT_EQ(texts(tree, item(*d, "HF")), QStringList({"Net", "Top"}));
    EXPECT_TRUE(d->IsChanged());

    // Esc ends a drag without a move.
    d->BeginDrag(item(*d, "HF/Top"), centre(item(*d, "HF")));
    d->DragMove(centre(item(*d, "2m")));
    // Escape on the tree ends the drag but does not close the dialog.
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(d->IsDragging());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(texts(tree, item(*d, "HF")), QStringList({"Net", "Top"}));
}

TEST_F(ManageFavourites, HoveringOverAFolderOpensIt)
{
    auto d = open();
    CFavouritesTree* tree = d->Tree();
    d->BeginDrag(item(*d, "Top"), tree->visualItemRect(item(*d, "Top")).center());
    d->DragMove(tree->visualItemRect(item(*d, "HF")).center());
    EXPECT_FALSE(item(*d, "HF")->isExpanded());
    // The hover timer is fired directly. While a folder is the drop target, one tick expands it.
    d->OnHoverTimer();
    EXPECT_TRUE(item(*d, "HF")->isExpanded());
    // The drag is cancelled so the dialog ends in its normal state.
    d->CancelDrag();
}

TEST_F(ManageFavourites, UpDownAndSortReachTheFile)
{
    auto d = open();
    d->Tree()->SelectItem(item(*d, "Top"));
    EXPECT_FALSE(d->Button(CManageFavouritesDialog::IDC_DOWN)->isEnabled());
    click(d->Button(CManageFavouritesDialog::IDC_UP));
    // Two steps up bring Top from the third place to the first, after which Up is disabled.
    click(d->Button(CManageFavouritesDialog::IDC_UP));
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"Top", "2m", "HF"}));
    EXPECT_FALSE(d->Button(CManageFavouritesDialog::IDC_UP)->isEnabled());
    d->Tree()->SelectItem(item(*d, "2m/Simplex/V40"));
    click(d->Button(CManageFavouritesDialog::IDC_DOWN));
    EXPECT_EQ(texts(d->Tree(), item(*d, "2m/Simplex")), QStringList({"V41", "V40"}));
    // The entries keep their own data through the moves.
    EXPECT_EQ(CFavouritesTree::GetItemData(item(*d, "2m/Simplex/V40")), 0);
    click(d->Button(CManageFavouritesDialog::IDC_OK));
    // The file follows the new tree order: Top first, then V41 before V40.
    EXPECT_EQ(fileEntries(), QStringList({"|Top", "2m\\Simplex|V41", "2m\\Simplex|V40", "2m\\Repeaters|RV53",
                                          "HF|Net"}));

    auto sorted = open();
    testsupport::prompter().m_answers = {platform::IDYES};
    // Sort asks first, and Yes restores V40 before V41. The file still begins with Top.
    click(sorted->Button(CManageFavouritesDialog::IDC_SORT));
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Sort List");
    click(sorted->Button(CManageFavouritesDialog::IDC_OK));
    EXPECT_EQ(fileEntries(), QStringList({"|Top", "2m\\Simplex|V40", "2m\\Simplex|V41", "2m\\Repeaters|RV53",
                                          "HF|Net"}));
}

TEST_F(ManageFavourites, EditingFavouritesAndFolderNames)
{
    auto d = open();
    d->Tree()->SelectItem(item(*d, "HF/Net"));
    // The callback edits the title in the modal edit dialog and accepts it, which renames the tree
    // item.
    whenModal<CEditFavouriteDialog>([](CEditFavouriteDialog* e) {
        e->TitleEdit()->setText("Evening net");
        e->OnOK();
    });
    click(d->Button(CManageFavouritesDialog::IDC_EDIT));
    EXPECT_NE(item(*d, "HF/Evening net"), nullptr);
    EXPECT_TRUE(d->IsChanged());

    // In place: a favourite may not take a title in use in any folder.
    d->Tree()->SelectItem(item(*d, "Top"));
    d->Tree()->EditLabel(item(*d, "Top"));
    // V41 exists in another folder, yet the title is refused, because titles must be unique across
    // all folders.
    typeLabel(d->Tree(), "V41");
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "The name \"V41\" is in use.");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Edit Name");
    EXPECT_NE(item(*d, "Top"), nullptr);
    // After the refusal, the editor reopens on the same item once events run.
    QApplication::processEvents();  // editing starts again
    typeLabel(d->Tree(), "Top band");
    EXPECT_NE(item(*d, "Top band"), nullptr);

    // A folder name may not hold the backslash that separates the folders
    // of the file: it would come back as folders of its own.
    d->Tree()->SelectItem(item(*d, "2m"));
    click(d->Button(CManageFavouritesDialog::IDC_EDIT));
    testsupport::prompter().m_boxes.clear();
    // The '/' and the quotes are accepted, but the backslash alone is refused, and the error icon
    // is set in the style.
    typeLabel(d->Tree(), "40m/\"DX\" \\x");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "A folder name cannot contain '\\'.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Edit Name");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_NE(item(*d, "2m"), nullptr);
    QApplication::processEvents();  // editing starts again
    // An empty text ends the edit and keeps the old folder name.
    typeLabel(d->Tree(), "");
    EXPECT_NE(item(*d, "2m"), nullptr);
    // A favourite's title is no path: it may hold one.
    d->Tree()->EditLabel(item(*d, "HF/Evening net"));
    // A favourite's title may contain a backslash because it is never split into folders.
    typeLabel(d->Tree(), "Net \\ evening");
    EXPECT_NE(item(*d, "HF/Net \\ evening"), nullptr);

    // Otherwise folders are renamed without a check; an empty name keeps the
    // old one.
    d->Tree()->EditLabel(item(*d, "2m"));
    typeLabel(d->Tree(), "VHF");
    click(d->Button(CManageFavouritesDialog::IDC_OK));
    // The folder rename reaches every entry beneath it, and the backslash in the title is written
    // as it is.
    EXPECT_EQ(fileEntries(), QStringList({"VHF\\Simplex|V40", "VHF\\Simplex|V41", "VHF\\Repeaters|RV53",
                                          "HF|Net \\ evening", "|Top band"}));
}

TEST_F(ManageFavourites, RenamingAFolderPathInTheCollection)
{
    auto d = open();
    // The folder keeps its place among its siblings and keeps its sub-folders.
    d->RenameFolder("2m", "VHF", -1);
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"VHF", "HF", "Top"}));
    EXPECT_EQ(texts(d->Tree(), item(*d, "VHF")), QStringList({"Simplex", "Repeaters"}));
    d->RenameFolder("HF", "Short wave", 3);
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"VHF", "Short wave", "Top"}));
    EXPECT_TRUE(d->IsChanged());
}

TEST_F(ManageFavourites, SaveAndLoadOtherFiles)
{
    auto d = open();
    const QString other = platform::dataFilePath("other favourites.txt");
    d->Tree()->SelectItem(item(*d, "Top"));
    // The move makes the tree differ from the main file before the copy is saved.
    click(d->Button(CManageFavouritesDialog::IDC_UP));
    testsupport::prompter().m_files = {other};
    click(d->Button(CManageFavouritesDialog::IDC_SAVE));
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), "Save Favourite Definitions");
    // The chosen file gets the tree's current order, five entries, and the filetype marker at its
    // end.
    EXPECT_EQ(fileEntries(other).first(), "2m\\Simplex|V40");
    EXPECT_EQ(fileEntries(other).size(), 5);
    EXPECT_TRUE(fileBytes(other).endsWith("#@filetype=4"));
    // Saving to another file does not save the main file, so the dialog still counts as changed.
    EXPECT_TRUE(d->IsChanged());

    CFavouritesCollection small;
    small.AddOrUpdate("Air", "Tower", true, 118100000, 4, "");
    small.SaveAs(other);
    testsupport::prompter().m_answers = {platform::IDYES};
    testsupport::prompter().m_files = {other};
    // Yes accepts replacing the tree, and the whole tree becomes that file's single Air folder.
    click(d->Button(CManageFavouritesDialog::IDC_LOAD));
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Load Favourites");
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), "Load Favourite Definitions");
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"Air"}));
}

TEST_F(ManageFavourites, AFileThatIsNoFavouritesFileIsRefusedAndChangesNothing)
{
    const QString junk = platform::dataFilePath("notes.txt");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first file has none of the favourites structure. The second has the structure but
        // carries another filetype marker.
        f.write("Shopping list\r\n0\r\n-@- milk\r\n");
    }
    const QString bands = platform::dataFilePath("bands.txt");
    {
        // A definitions file of another kind: its records are not favourites.
        QFile f(bands);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#\r\n100 20m\r\n101 14000000\r\n-@-\r\n#\r\n####\r\n#@filetype=6");
    }
    auto d = open();
    const QStringList before = texts(d->Tree(), nullptr);
    for (const QString& path : {junk, bands}) {
        SCOPED_TRACE(path.toStdString());
        testsupport::prompter().m_boxes.clear();
        testsupport::prompter().m_answers = {platform::IDYES};
        testsupport::prompter().m_files = {path};
        click(d->Button(CManageFavouritesDialog::IDC_LOAD));
        // The first box is the replace question and the second is the refusal. The tree and the
        // changed state stay as they were.
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text,
                  QDir::toNativeSeparators(path) + " is not a favourites file.\n \nNothing was loaded.");
        EXPECT_EQ(testsupport::prompter().m_boxes[1].caption, "Load Favourites");
        EXPECT_EQ(testsupport::prompter().m_boxes[1].style & 0xF0, platform::MB_ICONERROR);
        EXPECT_EQ(texts(d->Tree(), nullptr), before);
        EXPECT_FALSE(d->IsChanged()) << "nothing to save";
    }

    // Merging from it: the same message, and the merge window does not open on it.
    CFavouritesCollection target;
    target.Load();
    const int count = target.GetCount();
    CLoadFavouritesDialog merge(nullptr, &target);
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {junk};
    // The merge dialog reports the refusal under its own caption and returns Cancel without
    // opening, leaving the target and the main file untouched.
    EXPECT_EQ(merge.DoModal(), platform::IDCANCEL);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Merge Favourites");
    EXPECT_FALSE(merge.IsAdded());
    EXPECT_EQ(target.GetCount(), count);
    EXPECT_EQ(fileBytes(favouritesPath()), original);

    // A favourites file without its closing lines, as made by hand, is still one.
    const QString hand = platform::dataFilePath("hand.txt");
    {
        QFile f(hand);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This file lacks the closing lines and filetype marker, yet it loads after only the
        // replace question.
        f.write("#\r\n117 Air\r\n118 Tower\r\n115 118100000\r\n111 4\r\n-@-");
    }
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_answers = {platform::IDYES};
    testsupport::prompter().m_files = {hand};
    click(d->Button(CManageFavouritesDialog::IDC_LOAD));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1) << "only the question";
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"Air"}));
}

// A favourites file the program wrote, cut short where its last line
// becomes no line of a record ("10", "1") or inside its first favourite:
// Load and Merge say it is cut short and where, as for every other cut,
// not that it is no favourites file; nothing changes.
TEST_F(ManageFavourites, AFavouritesFileCutShortIsCalledSoWithWhereItStops)
{
    const QString path = platform::dataFilePath("cut favourites.txt");
    const QByteArray whole = fileBytes(favouritesPath());
    // Latin-1 keeps one character per byte, so a cut at a given character count is a cut at that
    // many bytes.
    const QStringList lines = QString::fromLatin1(whole).split("\r\n");
    // The lines (from 0) where the first and the last favourite begin.
    const int first = int(lines.indexOf("#", int(lines.indexOf(QString(60, '#'), 1)) + 2));
    const int last = int(lines.lastIndexOf("#", int(lines.lastIndexOf("-@-")) - 1));
    // Keeps whole lines up to n, then only the first k characters of line n.
    auto upTo = [&](int n, int k) {
        return (lines.mid(0, n).join("\r\n") + "\r\n" + lines[n].left(k)).toLatin1();
    };
    // Traced for the first cut: with lines counted from 1, the '#' of the last favourite is line
    // last+1, so the favourite begins at last+2. The cut inside 0-based line last+3 stops at line
    // last+4. The ordinals are 1st and 5th because the fixture file holds five favourites.
    const struct {
        const char* what;
        QByteArray bytes;
        int favourite;
        int begins, stops;  // lines from 1
    } cuts[] = {
        {"two bytes into the last favourite's third line", upTo(last + 3, 2), 5, last + 2, last + 4},
        {"one byte into the last favourite's first line", upTo(last + 1, 1), 5, last + 2, last + 2},
        {"two bytes into the last favourite's first line", upTo(last + 1, 2), 5, last + 2, last + 2},
        {"two bytes into the first favourite's fourth line", upTo(first + 4, 2), 1, first + 2, first + 5},
        {"one byte into the first favourite's first line", upTo(first + 1, 1), 1, first + 2, first + 2},
    };
    auto d = open();
    const QStringList before = texts(d->Tree(), nullptr);
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        const QString told =
            QStringLiteral("The favourite definitions file \"%1\" cannot be read whole (it ends in the middle of a "
                           "favourite, as a file cut short does: the %2 favourite begins at line %3 and stops at "
                           "line %4 with no end line \"-@-\").\nNothing was loaded.")
                .arg(QDir::toNativeSeparators(path), c.favourite == 1 ? "1st" : "5th")
                .arg(c.begins)
                .arg(c.stops);
        testsupport::prompter().m_boxes.clear();
        testsupport::prompter().m_answers = {platform::IDYES};
        testsupport::prompter().m_files = {path};
        // Load asks its question first, then reports the cut. The tree and the changed state are
        // untouched.
        click(d->Button(CManageFavouritesDialog::IDC_LOAD));
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text, told) << testsupport::prompter().m_boxes[1].text.toStdString();
        EXPECT_EQ(texts(d->Tree(), nullptr), before);
        EXPECT_FALSE(d->IsChanged());

        CFavouritesCollection target;
        CLoadFavouritesDialog merge(nullptr, &target);
        testsupport::prompter().m_boxes.clear();
        testsupport::prompter().m_files = {path};
        // Merge gives the same text as its only box and adds nothing.
        EXPECT_EQ(merge.DoModal(), platform::IDCANCEL);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, told) << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_EQ(target.GetCount(), 0);
    }
    EXPECT_EQ(fileBytes(favouritesPath()), original);
}

// ---------------------------------------------------------------- merge

TEST_F(ManageFavourites, MergeAddsSelectedRowsAndReportsTheRest)
{
    const QString other = platform::dataFilePath("merge.txt");
    CFavouritesCollection source;
    source.AddOrUpdate("HF", "Net", true, 14250000, 0, "");
    source.AddOrUpdate("Air", "Tower", true, 118100000, 4, "");
    source.AddOrUpdate("Air", "Ground", true, 121900000, 4, "");
    source.SaveAs(other);

    CFavouritesCollection target;
    target.Load();
    CLoadFavouritesDialog dialog(nullptr, &target);
    testsupport::prompter().m_files = {other};
    dialog.show();
    // The title counts the rows read from the file, and Add waits until a row is selected.
    EXPECT_EQ(dialog.windowTitle(), "Merge Favourites: 3");
    EXPECT_FALSE(dialog.AddButton()->isEnabled());
    dialog.List()->SelectAll();
    EXPECT_TRUE(dialog.AddButton()->isEnabled());

    click(dialog.AddButton());
    // HF/Net already exists, so two of three are added. The skipped one turns the report into an
    // error.
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text,
              "Added 2 definitions.\n\n1 definitions not added - entries already exist with the same Folder / "
              "Title.\n\nCheck the 'Overwrite' option to overwrite existing entries.");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Load");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().style & 0xF0, platform::MB_ICONERROR);
    EXPECT_TRUE(dialog.IsAdded());
    EXPECT_TRUE(dialog.isVisible());
    // Five plus the two new entries. The existing HF/Net keeps its own frequency.
    EXPECT_EQ(target.GetCount(), 7);
    EXPECT_EQ(target.Find("Air", "Tower")->GetRxFrequency(), 118100000u);
    EXPECT_EQ(target.Find("HF", "Net")->GetRxFrequency(), 14200000u);

    click(dialog.AddButton());
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.startsWith("Added 0 definitions.\n\n3 definitions"));

    dialog.OverwriteBox()->setChecked(true);
    // Overwrite lets all three in. The count stays at 7 because HF/Net is replaced rather than
    // added, taking the source's frequency and mode.
    click(dialog.AddButton());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "Added 3 definitions.");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().style & 0xF0, platform::MB_ICONINFORMATION);
    EXPECT_EQ(target.GetCount(), 7);
    EXPECT_EQ(target.Find("HF", "Net")->GetRxFrequency(), 14250000u);
    EXPECT_EQ(target.Find("HF", "Net")->GetMode(), 0);
}

TEST_F(ManageFavourites, MergeClosesWhenNoFileIsChosen)
{
    CFavouritesCollection target;
    CLoadFavouritesDialog dialog(nullptr, &target);
    // With no file scripted for the chooser, the dialog asks once and then cancels without adding.
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_FALSE(dialog.IsAdded());
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions, QStringList({"Load Favourite Definitions"}));
}

TEST_F(ManageFavourites, MergeFromTheManager)
{
    const QString other = platform::dataFilePath("merge.txt");
    CFavouritesCollection source;
    source.AddOrUpdate("Air", "Tower", true, 118100000, 4, "");
    source.SaveAs(other);
    auto d = open();
    testsupport::prompter().m_answers = {platform::IDYES};
    testsupport::prompter().m_files = {other};
    // The callback adds the selected rows and then closes, so the manager's tree gains Air at the
    // end and counts as changed.
    whenModal<CLoadFavouritesDialog>([](CLoadFavouritesDialog* m) {
        m->List()->SelectAll();
        m->OnOK();
        m->OnCancel();
    });
    click(d->Button(CManageFavouritesDialog::IDC_MERGE));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Merge Favourites");
    EXPECT_EQ(texts(d->Tree(), nullptr), QStringList({"2m", "HF", "Top", "Air"}));
    EXPECT_TRUE(d->IsChanged());
}

// Every button shows its caption or its picture, and nothing clips, at the
// default font and one point larger.
TEST_F(ManageFavourites, ButtonsAreLabelledAndNothingClips)
{
    for (bool larger : {false, true}) {
        auto check = [] {
            auto d = std::make_unique<CManageFavouritesDialog>();
            d->show();
            QApplication::processEvents();
            for (unsigned id : {CManageFavouritesDialog::IDC_DEFAULTS, CManageFavouritesDialog::IDC_LOAD,
                                CManageFavouritesDialog::IDC_MERGE, CManageFavouritesDialog::IDC_SAVE,
                                CManageFavouritesDialog::IDC_CREATE_ROOT, CManageFavouritesDialog::IDC_SORT}) {
                // Each of these buttons must be a bitmap button that still carries caption text.
                auto* button = qobject_cast<COXBitmapButton*>(d->Button(id));
                ASSERT_NE(button, nullptr);
                EXPECT_FALSE(button->GetButtonText().isEmpty()) << id;
            }
            const QStringList problems = testsupport::layoutProblems(d.get());
            EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        };
        // The same check runs once at the default font and once under the larger font.
        if (larger)
            testsupport::withLargerFont(check);
        else
            check();
    }
}

// Close with the data folder not writable (a regular file in its place): told
// once, the manager closes on what was saved, the program goes on with that
// list, and the file gets it once the folder is back.
TEST_F(ManageFavourites, CloseWithAFolderThatCannotBeWrittenKeepsTheListForLater)
{
    const QString folder = QFileInfo(favouritesPath()).absolutePath();
    testsupport::prompter().clear();
    {
        auto d = open();
        d->Tree()->SelectItem(item(*d, "Top"));
        testsupport::prompter().m_answers = {platform::IDYES};
        click(d->Button(CManageFavouritesDialog::IDC_DELETE));
        testsupport::BlockedFolder blocked(folder);
        ASSERT_TRUE(blocked.IsBlocked());
        // Closing while the folder is blocked still accepts the dialog. Exactly one message ends
        // with the kept-write text.
        d->OnCloseButton();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        int kept = 0;
        for (const auto& box : testsupport::prompter().m_boxes)
            kept += box.text.endsWith(CPendingWrites::KeptText());
        EXPECT_EQ(kept, 1);
        // The application's favourites already lack Top, even though the file could not be
        // written.
        EXPECT_EQ(GetFavourites().GetCount(), 4);
        EXPECT_EQ(GetFavourites().IndexOf("", "Top"), -1);
    }
    // Once the folder is back, the retry writes the four remaining entries to the file.
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(fileEntries(), QStringList({"2m\\Simplex|V40", "2m\\Simplex|V41", "2m\\Repeaters|RV53", "HF|Net"}));
}
