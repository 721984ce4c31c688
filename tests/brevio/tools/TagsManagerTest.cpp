// The Tags Manager and Tag Editor on real widgets, and the Macro Input
// dialog's rows and preview.
#include "ToolsFixture.h"

#include "platform/DataFolder.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/tools/ColorEdit.h"
#include "brevio/tools/MacroInputDialog.h"
#include "brevio/tools/TagEditorDialog.h"
#include "brevio/tools/TagsBar.h"
#include "brevio/tools/TagsManagerDialog.h"
#include "shared/FontFactory.h"
#include "shared/PendingWrites.h"
#include "support/BlockedFolder.h"
#include "support/TestEnvironment.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnListCtrl.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <optional>

namespace {

class TagsManagerTest : public testsupport::ToolsFixture {
protected:
    // The dialog has no parent and is owned by the unique_ptr. It is shown and events are
    // processed so the list is filled before a test reads it.
    std::unique_ptr<CTagsManagerDialog> Open()
    {
        auto manager = std::make_unique<CTagsManagerDialog>(nullptr, Tags());
        manager->show();
        QCoreApplication::processEvents();
        return manager;
    }
    // Titles are in column 1 of the manager's list, unlike column 0 on the tags bar.
    static int Row(CTagsManagerDialog& m, const QString& title)
    {
        for (int r = 0; r < m.List()->GetItemCount(); ++r)
            if (m.List()->GetItemText(r, 1) == title)
                return r;
        return -1;
    }
    // DeselectAll comes first so that only the named rows end up selected.
    static void Select(CTagsManagerDialog& m, std::initializer_list<QString> titles)
    {
        m.List()->DeselectAll();
        for (const QString& t : titles)
            m.List()->SelectItem(Row(m, t), true);
    }
};

TEST_F(TagsManagerTest, RowsCommentsImagesAndData)
{
    auto m = Open();
    COwnListCtrl* list = m->List();
    // Column 2 holds the logbook field and column 3 the comment. The item data holds flag bits:
    // kLockedBit alone for Callsign, kOwnBit alone for the own row 9.
    ASSERT_EQ(list->GetItemCount(), 18);
    EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("Callsign"));
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("call"));
    EXPECT_EQ(list->GetItemText(0, 3), QStringLiteral("Locked, cannot be edited"));
    EXPECT_EQ(list->GetItemImage(0), CTagsManagerDialog::ImageLocked);
    EXPECT_EQ(uint32_t(list->GetItemData(0)), CTagsManagerDialog::kLockedBit);
    EXPECT_EQ(list->GetItemText(9, 3), QStringLiteral("My station"));
    EXPECT_EQ(list->GetItemImage(9), CTagsManagerDialog::ImageOwn);
    EXPECT_EQ(uint32_t(list->GetItemData(9)), CTagsManagerDialog::kOwnBit);
    EXPECT_TRUE(list->GetCheck(9));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Tags Manager"));
}

TEST_F(TagsManagerTest, CopyingNameTwiceGivesNumberedCopies)
{
    auto m = Open();
    for (int i = 0; i < 2; ++i) {
        // Next queues a handler for the next CTagEditorDialog opened. Here it cancels, yet the
        // copy row stays, so the copy exists before the editor runs.
        Next<CTagEditorDialog>([](CTagEditorDialog& e) { e.OnCancel(); });
        Select(*m, {QStringLiteral("My Name")});
        m->OnCommand(CTagsManagerDialog::ID_COPY);
    }
    EXPECT_NE(Row(*m, QStringLiteral("Copy of My Name")), -1);
    EXPECT_NE(Row(*m, QStringLiteral("Copy 2 of My Name")), -1);
    // m_dialogTitles records every dialog opened: two editors so far.
    EXPECT_EQ(m_dialogTitles, QStringList({QStringLiteral("Tag Editor"), QStringLiteral("Tag Editor")}));
    const CTag* copy = m->WorkingStore().FindByTitle(QStringLiteral("Copy 2 of My Name"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_bOwnStation);
    // A copy of a locked tag is locked: the editor refuses it.
    Select(*m, {QStringLiteral("Name")});
    m->OnCommand(CTagsManagerDialog::ID_COPY);
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, QStringLiteral("This tag is locked and cannot be edited."));
    // No third editor opens for the locked copy, yet "Copy of Name" is still added, with the
    // locked flag set.
    EXPECT_EQ(m_dialogTitles.size(), 2);
    EXPECT_TRUE(m->WorkingStore().FindByTitle(QStringLiteral("Copy of Name"))->m_bLocked);
}

TEST_F(TagsManagerTest, EditorTitleChecksAreCaseSensitive)
{
    auto m = Open();
    bool refused = false;
    Next<CTagEditorDialog>([](CTagEditorDialog& e) {
        EXPECT_EQ(e.TitleEdit()->text(), QStringLiteral("My Rig"));
        e.OnOK(); // the same title: no "Title in Use"
    });
    Select(*m, {QStringLiteral("My Rig")});
    m->OnCommand(CTagsManagerDialog::ID_EDIT);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    Next<CTagEditorDialog>([&refused](CTagEditorDialog& e) {
        // "Callsign" belongs to another tag, so OnOK leaves the result at 0 and shows "Title in
        // Use". The same editor then accepts "callsign", because the check is case-sensitive.
        e.TitleEdit()->setText(QStringLiteral("Callsign"));
        e.OnOK();
        refused = e.result() == 0;
        e.TitleEdit()->setText(QStringLiteral("callsign"));
        e.LogbookEdit()->setText(QStringLiteral("my_rig"));
        e.OnOK();
    });
    Select(*m, {QStringLiteral("My Rig")});
    m->OnCommand(CTagsManagerDialog::ID_EDIT);
    EXPECT_TRUE(refused);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Title in Use"));
    const CTag* renamed = m->WorkingStore().FindByTitle(QStringLiteral("callsign"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->m_strLogField, QStringLiteral("my_rig"));
    // The renamed tag keeps its own-station flag.
    EXPECT_TRUE(renamed->m_bOwnStation);
}

TEST_F(TagsManagerTest, UntickedTagStaysUntickedThroughNew)
{
    auto m = Open();
    // Unticking a row marks the manager as modified.
    m->List()->SetCheck(Row(*m, QStringLiteral("My Temp")), false);
    EXPECT_TRUE(m->IsModified());
    // The new editor starts ticked, with OK disabled until a title is given.
    Next<CTagEditorDialog>([](CTagEditorDialog& e) {
        EXPECT_TRUE(e.EnabledCheck()->isChecked());
        EXPECT_FALSE(e.IsOkEnabled());
        e.TitleEdit()->setText(QStringLiteral("Power"));
        e.LogbookEdit()->setText(QStringLiteral("tx_pwr"));
        e.OnOK();
    });
    m->OnCommand(CTagsManagerDialog::ID_NEW);
    EXPECT_FALSE(m->List()->GetCheck(Row(*m, QStringLiteral("My Temp"))));
    EXPECT_EQ(m->WorkingStore().FindByTitle(QStringLiteral("My Temp"))->m_bEnabled, 0);
    // A new tag that is not an own-station tag gets the comment "His information" and is left
    // selected.
    EXPECT_EQ(m->List()->GetItemText(Row(*m, QStringLiteral("Power")), 3), QStringLiteral("His information"));
    EXPECT_TRUE(m->List()->IsItemSelected(Row(*m, QStringLiteral("Power"))));
}

TEST_F(TagsManagerTest, DeletingALockedAndAnUnlockedTag)
{
    auto m = Open();
    // One Yes answers the delete confirmation. The locked notice is a second box, shown while QTH
    // is kept and only My Weather is removed: 18 rows become 17.
    testsupport::prompter().m_answers = {platform::IDYES};
    Select(*m, {QStringLiteral("QTH"), QStringLiteral("My Weather")});
    m->OnCommand(CTagsManagerDialog::ID_DELETE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("Really delete the selected tags ?"));
    EXPECT_EQ(testsupport::prompter().m_boxes[1].text, QStringLiteral("Locked tags cannot be deleted."));
    EXPECT_NE(m->WorkingStore().FindByTitle(QStringLiteral("QTH")), nullptr);
    EXPECT_EQ(m->WorkingStore().FindByTitle(QStringLiteral("My Weather")), nullptr);
    EXPECT_EQ(m->List()->GetItemCount(), 17);
}

TEST_F(TagsManagerTest, MovedRowsReachTheStoreAndFileOnSave)
{
    auto m = Open();
    Select(*m, {QStringLiteral("My Power")});
    // My Power moves from row 17 to row 16, and the selection follows it.
    m->OnCommand(CTagsManagerDialog::ID_MOVE_UP);
    EXPECT_EQ(m->List()->GetItemText(16, 1), QStringLiteral("My Power"));
    EXPECT_TRUE(m->List()->IsItemSelected(16));
    // Save commits the list to the program's store and to the file, and clears the modified state.
    m->Save();
    EXPECT_FALSE(m->IsModified());
    EXPECT_EQ(Tags().GetAt(16)->m_strTitle, QStringLiteral("My Power"));
    CTagStore back;
    back.Load(platform::dataFilePath(QStringLiteral("PSK31 Brevio Tags v2.txt")));
    EXPECT_EQ(back.GetAt(16)->m_strTitle, QStringLiteral("My Power"));
    EXPECT_EQ(back.GetAt(17)->m_strTitle, QStringLiteral("My Weather"));
}

TEST_F(TagsManagerTest, AnUntickedBuiltInTagIsStillUntickedWhenTheFileIsReadAgain)
{
    auto m = Open();
    // A locked built-in tag can still be unticked. Read back from the file it is still unticked,
    // still locked, and the other tags keep their ticks.
    m->List()->SetCheck(Row(*m, QStringLiteral("Callsign")), false);
    m->Save();
    CTagStore back;
    back.Load(platform::dataFilePath(QStringLiteral("PSK31 Brevio Tags v2.txt")));
    ASSERT_NE(back.FindByTitle(QStringLiteral("Callsign")), nullptr);
    EXPECT_EQ(back.FindByTitle(QStringLiteral("Callsign"))->m_bEnabled, 0);
    EXPECT_EQ(back.FindByTitle(QStringLiteral("Callsign"))->m_bLocked, 1);
    EXPECT_EQ(back.FindByTitle(QStringLiteral("Name"))->m_bEnabled, 1);
}

TEST_F(TagsManagerTest, CancelAsksOnlyWithUnsavedChanges)
{
    auto m = Open();
    m->List()->SetCheck(Row(*m, QStringLiteral("My Rig")), false);
    // After Save nothing is outstanding, so Cancel closes without asking and the store keeps the
    // saved state.
    m->Save();
    m->OnCancel();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(Tags().FindByTitle(QStringLiteral("My Rig"))->m_bEnabled, 0);

    auto second = Open();
    second->List()->SetCheck(Row(*second, QStringLiteral("My Rig")), true);
    testsupport::prompter().m_answers = {platform::IDNO};
    // With a change outstanding, a No to the question keeps the manager open.
    second->OnCancel();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, QStringLiteral("You have outstanding changes - really cancel ?"));
}

// Tags > Manager with a tags file damaged at start (cut inside its last
// record) or a data folder not writable: a new tag "Qrg" and OK. The save is
// refused and said, and the manager stays open on the tag, still marked
// unsaved; Cancel answered Yes takes it back: not on the tags bar, not in
// the program's tags (the manager opened again does not list it), the file
// byte for byte as it was, and nothing left to be written or named as lost
// when the program closes. OK with nothing changed closes after the same
// refusal: there was nothing to lose.
TEST_F(TagsManagerTest, ARefusedOkKeepsTheManagerOpenAndCancelTakesTheTagBack)
{
    const QString path = CTagStore::DefaultPath();
    // barTitles reads the titles from the frame's tags bar, or gives an empty list when the frame
    // has none.
    auto barTitles = [this] {
        QStringList titles, values;
        if (auto* bar = dynamic_cast<CTagsBar*>(Frame()->GetTagsBar()))
            bar->GetTitlesAndValues(titles, values);
        return titles;
    };
    auto fileBytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray before;
    // The first round blocks the folder; the second round damages the file.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged at start" : "not writable");
        // Reset drops writes left over from the round before, so the counts checked at the end
        // start from zero.
        CPendingWrites::Reset();
        QFile::remove(path);
        Tags().SetDefaults();
        Tags().Add(QStringLiteral("Rig"), QString(), 0, 1, 0);
        Tags().Add(QStringLiteral("Net"), QString(), 0, 1, 0);
        ASSERT_TRUE(Tags().SaveDefault());
        if (damaged) {
            // Cut inside its last record.
            const QByteArray whole = fileBytes();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // indexOf finds where "100 Net" starts and +7 is its length, so the file ends right
            // after that text, inside the last record.
            file.write(whole.left(whole.indexOf("100 Net") + 7));
        }
        before = fileBytes();
        testsupport::prompter().clear();
        Tags().LoadDefault();
        // Loading the damaged file may raise boxes. The prompter is cleared on either side so that
        // only the manager's boxes count.
        testsupport::prompter().clear();
        if (auto* bar = dynamic_cast<CTagsBar*>(Frame()->GetTagsBar()))
            bar->FillList(Tags());
        ASSERT_TRUE(barTitles().contains(QStringLiteral("Rig")));
        const int count = Tags().GetCount();

        // The folder is blocked only in the first round. The optional ends its scope at the end of
        // each round.
        std::optional<testsupport::BlockedFolder> blocked;
        if (!damaged) {
            blocked.emplace(testsupport::dataFolder());
            ASSERT_TRUE(blocked->IsBlocked());
        }
        bool stayedOpen = false;
        QString caption;
        // This handler drives the manager that the frame command opens. The nested Next applies to
        // the editor that ID_NEW opens inside it.
        Next<CTagsManagerDialog>([&](CTagsManagerDialog& m) {
            Next<CTagEditorDialog>([](CTagEditorDialog& e) {
                e.TitleEdit()->setText(QStringLiteral("Qrg"));
                e.OnOK();
            });
            m.OnCommand(CTagsManagerDialog::ID_NEW);
            m.OnOK();
            // A refused OK leaves the manager visible with its result still at 0.
            stayedOpen = m.isVisible() && m.result() == 0;
            caption = m.windowTitle();
            // Yes answers the "outstanding changes" question asked by the Cancel that follows.
            testsupport::prompter().m_answers = {platform::IDYES};
            m.OnCancel();
        });
        Frame()->OnCommand(33339);
        // Two boxes: the refused save and the cancel question.
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("The tags were not saved:")))
            << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_TRUE(stayedOpen) << "the manager closed on what it could not save";
        EXPECT_EQ(caption, QStringLiteral("Tags Manager *"));
        EXPECT_EQ(testsupport::prompter().m_boxes[1].text, QStringLiteral("You have outstanding changes - really cancel ?"));
        EXPECT_FALSE(barTitles().contains(QStringLiteral("Qrg"))) << barTitles().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(barTitles().contains(QStringLiteral("Rig")));
        EXPECT_EQ(Tags().FindByTitle(QStringLiteral("Qrg")), nullptr);
        EXPECT_EQ(Tags().GetCount(), count);
        // Cancel took the tag back: the store's count is as before and nothing is left behind for
        // the file.
        EXPECT_FALSE(Tags().IsDefaultBehind());
        {
            // A manager opened again from the store does not list Qrg.
            auto again = Open();
            EXPECT_EQ(Row(*again, QStringLiteral("Qrg")), -1);
            again->OnCancel();
        }

        // OK with nothing changed: refused as well, and closed.
        testsupport::prompter().clear();
        bool closed = false;
        Next<CTagsManagerDialog>([&](CTagsManagerDialog& m) {
            m.OnOK();
            closed = !m.isVisible();
        });
        Frame()->OnCommand(33339);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("The tags were not saved:")));
        EXPECT_TRUE(closed);

        if (blocked)
            ASSERT_TRUE(blocked->Restore());
        // Nothing is kept to retry and nothing is named at close, and the file holds the same
        // bytes as before the round.
        EXPECT_EQ(CPendingWrites::RetryKept(), 0);
        EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty()) << CPendingWrites::AtClose(false).toStdString();
        EXPECT_EQ(fileBytes(), before);
    }
    // The program closing writes nothing over the damaged file either.
    Frame()->close();
    EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty()) << CPendingWrites::AtClose(false).toStdString();
    EXPECT_EQ(fileBytes(), before);
    CPendingWrites::Reset();
}

TEST_F(TagsManagerTest, OkFromTheMainFrameRefillsTheTagsBar)
{
    Next<CTagsManagerDialog>([](CTagsManagerDialog& m) {
        // Row 1 is Name. Once OK is pressed, the bar no longer lists it, while other tags such as
        // QTH remain.
        m.List()->SetCheck(1, false); // Name
        m.OnOK();
    });
    Frame()->OnCommand(33339);
    auto* bar = dynamic_cast<CTagsBar*>(Frame()->GetTagsBar());
    ASSERT_NE(bar, nullptr);
    QStringList titles, values;
    bar->GetTitlesAndValues(titles, values);
    EXPECT_FALSE(titles.contains(QStringLiteral("Name")));
    EXPECT_TRUE(titles.contains(QStringLiteral("QTH")));
}

TEST_F(TagsManagerTest, MacroInputRowsFollowTheChannelAndThePreviewFollowsTheValues)
{
    // With per-channel on, Name differs between channels 1 and 12, while the own-station values
    // set under -1 are shared by both.
    CurrentSettings().m_bTagsPerChannel = 1;
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Ann"), 1);
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Bob"), 12);
    Tags().SetValue(QStringLiteral("My Call"), QStringLiteral("x"), -1);
    Tags().SetValue(QStringLiteral("My Callsign"), QStringLiteral("QT9XVK"), -1);
    // "name" repeats Name in lower case, so the list shows three rows for four names.
    const QStringList names = {QStringLiteral("Name"), QStringLiteral("Rig"), QStringLiteral("My Callsign"),
                               QStringLiteral("name")};
    const QStringList lines = {QStringLiteral("hi <Name>, <Rig>"), QStringLiteral("de <My Callsign> [date]")};
    for (int channel : {1, 12}) {
        CMacroInputDialog d(nullptr, channel, QStringLiteral("Hello"), names, lines, true, false);
        d.show();
        QCoreApplication::processEvents();
        CEditableListCtrl* list = d.List();
        ASSERT_EQ(list->GetItemCount(), 3);
        // The Name row takes its value from the dialog's channel.
        EXPECT_EQ(list->GetItemText(0, 1), channel == 1 ? QStringLiteral("Ann") : QStringLiteral("Bob"));
        // Rig has no value: its cell is empty and its placeholder stays in the preview.
        EXPECT_TRUE(list->GetItemText(1, 1).isEmpty());
        EXPECT_EQ(list->GetItemImage(1), CMacroInputDialog::ImageTag);
        EXPECT_EQ(list->GetItemImage(2), CMacroInputDialog::ImageOwn);
        // Placeholders of tags with values are replaced; "[date]" is left as written.
        EXPECT_EQ(d.Preview()->toPlainText(),
                  QStringLiteral("hi %1, <Rig>\nde QT9XVK [date]").arg(channel == 1 ? "Ann" : "Bob"));
        EXPECT_EQ(d.Preview()->font(), CFontFactory(&d).CreateCourier10());
        list->SetItemText(0, 1, QString());
        list->SetItemText(1, 1, QStringLiteral("FT-817"));
        // UpdatePreview is called by hand after the direct SetItemText calls. Clearing Name puts
        // its placeholder back in the preview.
        d.UpdatePreview();
        EXPECT_EQ(d.Preview()->toPlainText(), QStringLiteral("hi <Name>, FT-817\nde QT9XVK [date]"));
        d.OnOK();
        // GetValues gives one entry per name passed, in order. The repeated lower-case name gets
        // an empty string.
        EXPECT_EQ(d.GetValues(), QStringList({QString(), QStringLiteral("FT-817"), QStringLiteral("QT9XVK"), QString()}));
    }
}

} // namespace
