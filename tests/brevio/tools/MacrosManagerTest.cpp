// The Macros Manager with its editor and bulk editor on real widgets: new,
// copy, edit, bulk edit, delete, order, the modified state and what reaches
// the application's store and file.
#include "ToolsFixture.h"

#include "platform/DataFolder.h"
#include "support/BlockedFolder.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarLook.h"
#include "shared/ui/BaseDialog.h"
#include "platform/Program.h"
#include "brevio/tools/MacroBulkEdit.h"
#include "brevio/tools/MacroEditorDialog.h"
#include "brevio/tools/MacroInputDialog.h"
#include "brevio/tools/MacrosManagerDialog.h"
#include "shared/PendingWrites.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <optional>

namespace {

// Seeds three macros: Reply; Bye, which carries the erase, send-now and final-argument settings
// later read back as three flags; and CQ, passed 0 and so shown unticked.
class MacrosManagerTest : public testsupport::ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        Macros().Add(QStringLiteral("Reply"), QStringLiteral("Re"), {QStringLiteral("<Callsign> de <My Callsign>")},
                     false, false, false, false, 1, false);
        Macros().Add(QStringLiteral("Bye"), QStringLiteral("73"), {QStringLiteral("73 sk"), QStringLiteral("[stop]")},
                     true, false, true, false, 1, true);
        Macros().Add(QStringLiteral("CQ"), QString(), {QStringLiteral("cq cq de <My Callsign>")}, false, false, false,
                     false, 0, false);
    }
    // The manager works on its own copy of the program's store; the unique_ptr owns it, and
    // processing events lets it finish showing before the test drives it.
    std::unique_ptr<CMacrosManagerDialog> Open()
    {
        auto manager = std::make_unique<CMacrosManagerDialog>(nullptr, Macros());
        manager->show();
        QCoreApplication::processEvents();
        return manager;
    }
    // Clearing the selection first leaves exactly one selected row, and making it current too
    // gives commands that read either the selection or the current item the same row.
    static void Select(CMacrosManagerDialog& m, int row)
    {
        m.List()->DeselectAll();
        m.List()->SelectItem(row, true);
        m.List()->setCurrentItem(m.List()->topLevelItem(row));
    }
    // This is the program's default macros file, which the manager writes on OK or Save.
    static QString DefaultFile() { return platform::dataFilePath(QStringLiteral("PSK31 Brevio Macros v2.txt")); }
    static void Fill(CMacroEditorDialog& e, const QString& full, const QString& shortTitle, const QString& text)
    {
        e.FullTitleEdit()->setText(full);
        e.ShortTitleEdit()->setText(shortTitle);
        e.DefinitionEdit()->setPlainText(text);
    }
};

TEST_F(MacrosManagerTest, RowsShowTheWorkingCopy)
{
    auto m = Open();
    COwnListCtrl* list = m->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetColumnHeading(0), QStringLiteral("Enabled"));
    EXPECT_EQ(list->GetColumnHeading(3), QStringLiteral("Value"));
    // Column 3 shows a macro's lines joined by ", ".
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("Bye"));
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("73"));
    EXPECT_EQ(list->GetItemText(1, 3), QStringLiteral("73 sk, [stop]"));
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_FALSE(list->GetCheck(2));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Macros Manager"));
    // Save stays off until something has changed.
    EXPECT_FALSE(m->SaveButton()->isEnabled());
    QStringList menus;
    for (QAction* a : m->MenuBar()->actions())
        menus << a->text();
    // Each opened by Alt and its letter.
    EXPECT_EQ(menus, QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Layout")}));
}

TEST_F(MacrosManagerTest, NewMacroIsEnabledWithoutTheLeaveHisInfoBitAndReachesTheStoreOnOk)
{
    auto m = Open();
    Next<CMacroEditorDialog>([](CMacroEditorDialog& e) {
        // ID_NEW opens the editor in new mode with Enabled ticked.
        EXPECT_FALSE(e.IsEditMode());
        EXPECT_TRUE(e.EnableCheck()->isChecked());
        Fill(e, QStringLiteral("Rig"), QStringLiteral("rig"), QStringLiteral("Rig: <My Rig>\nAnt: <My Antenna>"));
        e.OnOK();
    });
    m->OnCommand(CMacrosManagerDialog::ID_NEW);
    // The new macro is appended to the working copy, while the program's store keeps 3 until OK
    // copies it in.
    ASSERT_EQ(m->WorkingStore().GetCount(), 4);
    const CMacro* rig = m->WorkingStore().GetAt(3);
    EXPECT_EQ(rig->IsEnabled(), 1);
    EXPECT_FALSE(rig->IsLeaveHisInfoEmpty());
    EXPECT_EQ(rig->GetLines(), QStringList({QStringLiteral("Rig: <My Rig>"), QStringLiteral("Ant: <My Antenna>")}));
    EXPECT_TRUE(m->List()->IsItemSelected(3));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Macros Manager *"));
    EXPECT_TRUE(m->SaveButton()->isEnabled());
    EXPECT_EQ(Macros().GetCount(), 3);
    m->OnOK();
    EXPECT_EQ(Macros().GetCount(), 4);
    CMacroStore back;
    // Reading the file back shows that OK wrote every macro with its flags, not just the new one.
    back.Load(DefaultFile());
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.GetAt(1)->GetFlags(), CMacro::kEraseFirst | CMacro::kSendNow | CMacro::kOwnStationOnly);
    EXPECT_EQ(back.GetAt(3)->GetShortTitle(), QStringLiteral("rig"));
}

TEST_F(MacrosManagerTest, TitleInUseIgnoringCaseKeepsTheEditorOpen)
{
    auto m = Open();
    bool stayedOpen = false;
    Next<CMacroEditorDialog>([&stayedOpen](CMacroEditorDialog& e) {
        // "reply" matches "Reply" because the in-use check ignores case.
        Fill(e, QStringLiteral("reply"), QStringLiteral("r"), QStringLiteral("x"));
        e.OnOK();
        // A refused OK leaves the editor visible with result 0; the Cancel after it closes the
        // editor so the command below can return.
        stayedOpen = e.isVisible() && e.result() == 0;
        e.OnCancel();
    });
    m->OnCommand(CMacrosManagerDialog::ID_NEW);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("This title is already in use."));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Title in Use"));
    EXPECT_EQ(m->WorkingStore().GetCount(), 3);
    // The refused macro never reached the working copy, so nothing is marked modified.
    EXPECT_FALSE(m->IsModified());
}

TEST_F(MacrosManagerTest, EditKeepingTheTitleNeverReportsItInUseAndCarriesTheLeaveHisInfoBit)
{
    auto m = Open();
    Select(*m, 1);
    Next<CMacroEditorDialog>([](CMacroEditorDialog& e) {
        EXPECT_TRUE(e.IsEditMode());
        EXPECT_EQ(e.FullTitleEdit()->text(), QStringLiteral("Bye"));
        // The editor shows a definition's lines joined by newlines.
        EXPECT_EQ(e.DefinitionEdit()->toPlainText(), QStringLiteral("73 sk\n[stop]"));
        EXPECT_TRUE(e.SendCheck()->isChecked());
        e.DefinitionEdit()->setPlainText(QStringLiteral("73 and sk"));
        e.OnOK();
    });
    m->OnCommand(CMacrosManagerDialog::ID_EDIT);
    // The macro's own title is left out of the in-use check, so keeping it raises no box.
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    const CMacro* bye = m->WorkingStore().FindByTitle(QStringLiteral("Bye"));
    ASSERT_NE(bye, nullptr);
    EXPECT_EQ(bye->GetLines(), QStringList({QStringLiteral("73 and sk")}));
    // Only the definition was changed, yet the leave-his-info and erase settings come through.
    EXPECT_TRUE(bye->IsLeaveHisInfoEmpty());
    EXPECT_TRUE(bye->IsEraseFirst());
    EXPECT_TRUE(m->IsModified());
}

TEST_F(MacrosManagerTest, CopyingTwiceGivesNumberedTitlesAndOpensTheEditorOnTheCopy)
{
    auto m = Open();
    QStringList edited;
    // Two editors are queued, one for each copy; each records the title it was given and cancels.
    for (int i = 0; i < 2; ++i)
        Next<CMacroEditorDialog>([&edited](CMacroEditorDialog& e) {
            edited << e.FullTitleEdit()->text();
            e.OnCancel();
        });
    Select(*m, 0);
    m->OnCommand(CMacrosManagerDialog::ID_COPY);
    // Row 0 is still Reply, so the second copy copies it again; as "Copy of Reply" now exists, the
    // new one gets the number 2.
    Select(*m, 0);
    m->OnCommand(CMacrosManagerDialog::ID_COPY);
    EXPECT_EQ(edited, QStringList({QStringLiteral("Copy of Reply"), QStringLiteral("Copy 2 of Reply")}));
    // Cancelling the editor does not undo the copy: both copies stay, appended at the end (3 + 2 =
    // 5), and keep the source's short title and lines.
    ASSERT_EQ(m->WorkingStore().GetCount(), 5);
    const CMacro* copy = m->WorkingStore().GetAt(4);
    EXPECT_EQ(copy->GetShortTitle(), QStringLiteral("Re"));
    EXPECT_EQ(copy->GetLines(), Macros().GetAt(0)->GetLines());
    EXPECT_TRUE(m->IsModified());
}

TEST_F(MacrosManagerTest, BulkEditReplacesOnlyWhereAskedAndRemembersItsValues)
{
    auto m = Open();
    // Titles only, and nothing matches: nothing changes.
    Next<CMacroBulkEdit>([](CMacroBulkEdit& b) {
        // With no row selected, only the "all macros" scope can be chosen.
        EXPECT_TRUE(b.AllRadio()->isChecked());
        EXPECT_FALSE(b.SelectedRadio()->isEnabled());
        b.FindEdit()->setText(QStringLiteral("zzz"));
        // With only the find text entered, OK stays off.
        EXPECT_FALSE(b.IsOkEnabled());
        b.ReplaceEdit()->setText(QStringLiteral("y"));
        b.WhatCombo()->SelectByData(CMacroBulkEdit::MatchTitle);
        // Searching titles for "zzz" matches nothing, so nothing changes and the manager stays
        // unmodified.
        b.OnOK();
    });
    m->List()->DeselectAll();
    m->OnCommand(CMacrosManagerDialog::ID_BULK_EDIT);
    EXPECT_FALSE(m->IsModified());

    // Definitions of the selected macro, ignoring case.
    Next<CMacroBulkEdit>([](CMacroBulkEdit& b) {
        // With a selection, the dialog starts on the selected scope and brings back the last find
        // text and match choice.
        EXPECT_TRUE(b.SelectedRadio()->isChecked());
        EXPECT_EQ(b.FindEdit()->text(), QStringLiteral("zzz"));
        EXPECT_EQ(b.WhatCombo()->GetSelectedData(), uint32_t(CMacroBulkEdit::MatchTitle));
        b.FindEdit()->setText(QStringLiteral("MY CALLSIGN"));
        b.ReplaceEdit()->setText(QStringLiteral("Callsign"));
        // MatchBoth searches titles and definitions; "MY CALLSIGN" matches "<My Callsign>" without
        // regard to case and becomes "<Callsign>".
        b.WhatCombo()->SelectByData(CMacroBulkEdit::MatchBoth);
        b.OnOK();
    });
    Select(*m, 2);
    m->OnCommand(CMacrosManagerDialog::ID_BULK_EDIT);
    EXPECT_TRUE(m->IsModified());
    EXPECT_EQ(m->WorkingStore().GetAt(2)->GetLines().first(), QStringLiteral("cq cq de <Callsign>"));
    EXPECT_EQ(m->List()->GetItemText(2, 3), QStringLiteral("cq cq de <Callsign>"));
    // Not selected: untouched.
    EXPECT_EQ(m->WorkingStore().GetAt(0)->GetLines().first(), QStringLiteral("<Callsign> de <My Callsign>"));
    // The registry keeps the last find text, and MatchBoth is stored as 3.
    CRegistry registry;
    EXPECT_EQ(registry.GetString(QStringLiteral("CMacroBulkEdit::m_strFind")), QStringLiteral("MY CALLSIGN"));
    EXPECT_EQ(registry.GetInt(QStringLiteral("CMacroBulkEdit::m_dwMatch"), 0), 3);
}

TEST_F(MacrosManagerTest, MoveSortAndCommandStates)
{
    auto m = Open();
    Select(*m, 0);
    // On the first row, only moving down is possible.
    EXPECT_FALSE(m->IsCommandEnabled(CMacrosManagerDialog::ID_MOVE_UP));
    EXPECT_TRUE(m->IsCommandEnabled(CMacrosManagerDialog::ID_MOVE_DOWN));
    // Reply moves to row 1 in both the store and the list, and the selection follows it.
    m->OnCommand(CMacrosManagerDialog::ID_MOVE_DOWN);
    EXPECT_EQ(m->WorkingStore().GetAt(1)->GetFullTitle(), QStringLiteral("Reply"));
    EXPECT_EQ(m->List()->GetItemText(1, 1), QStringLiteral("Reply"));
    EXPECT_TRUE(m->List()->IsItemSelected(1));
    // With two rows selected, editing is off while deleting stays on.
    m->List()->SelectItem(0, true);
    EXPECT_FALSE(m->IsCommandEnabled(CMacrosManagerDialog::ID_EDIT));
    EXPECT_TRUE(m->IsCommandEnabled(CMacrosManagerDialog::ID_DELETE));
    // A tick taken off survives the sort's rebuild of the list.
    m->List()->SetCheck(0, false);
    m->OnCommand(CMacrosManagerDialog::ID_SORT);
    QStringList titles;
    m->WorkingStore().GetTitles(titles);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Bye"), QStringLiteral("CQ"), QStringLiteral("Reply")}));
    EXPECT_FALSE(m->List()->GetCheck(0));
    EXPECT_EQ(m->WorkingStore().GetAt(0)->IsEnabled(), 0);
}

// Copy and Sort among them: every button that can be pressed looks so, not
// greyed out as if it were off.
TEST_F(MacrosManagerTest, ItsEnabledToolbarButtonsDoNotLookDisabled)
{
    auto m = Open();
    // With the middle row of three selected, both move directions are possible, so every listed
    // command should count as enabled.
    Select(*m, 1);
    const auto* bar = m->findChild<CBaseDialogToolBar*>();
    ASSERT_TRUE(bar);
    // The helper returns the ids of the buttons it judged enabled, measured against the dialog's
    // own IsCommandEnabled.
    const QList<unsigned> checked =
        testsupport::CheckEnabledButtons(*bar, [&m](unsigned id) { return m->IsCommandEnabled(id); });
    using D = CMacrosManagerDialog;
    for (unsigned id : {D::ID_COPY, D::ID_SORT, D::ID_MOVE_UP, D::ID_MOVE_DOWN, D::ID_SAVE_AS})
        EXPECT_TRUE(checked.contains(id)) << id << " not enabled";
}

TEST_F(MacrosManagerTest, OkWithoutChangesLeavesTheFileAlone)
{
    auto m = Open();
    m->OnOK();
    // With nothing modified, OK accepts without writing the default file.
    EXPECT_FALSE(QFile::exists(DefaultFile()));
    EXPECT_EQ(m->result(), QDialog::Accepted);
}

TEST_F(MacrosManagerTest, CheckBoxChangeMarksModifiedAndSaveWritesIt)
{
    auto m = Open();
    // Ticking CQ marks the manager modified, but the program's store stays unchanged until Save
    // copies the working copy into it.
    m->List()->SetCheck(2, true);
    EXPECT_TRUE(m->IsModified());
    EXPECT_EQ(Macros().GetAt(2)->IsEnabled(), 0);
    m->Save();
    // Save clears the modified state and the " *" in the title, and writes the default file.
    EXPECT_FALSE(m->IsModified());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Macros Manager"));
    EXPECT_EQ(Macros().GetAt(2)->IsEnabled(), 1);
    EXPECT_TRUE(QFile::exists(DefaultFile()));
}

// OK that could not write the macros file says so once and leaves the
// manager open with its changes; OK once the file can be written saves and
// closes. Left with Cancel instead, what was cancelled is not kept: not in
// the program's macros, not written as the frame closes.
TEST_F(MacrosManagerTest, OkThatCouldNotSaveKeepsTheManagerOpenAndNothingIsLost)
{
    // Queues an editor that creates a macro with the given title.
    auto newMacro = [this](const QString& title) {
        Next<CMacroEditorDialog>([title](CMacroEditorDialog& e) {
            Fill(e, title, QStringLiteral("x"), QStringLiteral("text of ") + title);
            e.OnOK();
        });
    };
    // Reads the default file fresh on each call, so it shows what actually reached the disk.
    auto fileTitles = [] {
        CMacroStore back;
        back.Load(DefaultFile());
        QStringList titles;
        back.GetTitles(titles);
        return titles;
    };
    {
        auto m = Open();
        // The data folder is blocked so that writing the macros file fails with "Not a directory".
        testsupport::BlockedFolder blocked(testsupport::dataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        newMacro(QStringLiteral("Rig"));
        m->OnCommand(CMacrosManagerDialog::ID_NEW);
        // The prompter is cleared so that only the box raised by OK is counted.
        testsupport::prompter().clear();
        m->OnOK();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
            QStringLiteral("The macros were not saved: \"%1\" could not be written (Not a directory).")
                .arg(QDir::toNativeSeparators(DefaultFile()))))
            << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(m->IsModified());
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Macros Manager *"));
        // Once the folder is restored, a second OK saves and closes without a new box.
        ASSERT_TRUE(blocked.Restore());
        m->OnOK();
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(m->result(), QDialog::Accepted);
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(fileTitles().contains(QStringLiteral("Rig")));
    }
    {
        auto m = Open();
        testsupport::BlockedFolder blocked(testsupport::dataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        newMacro(QStringLiteral("Antenna"));
        m->OnCommand(CMacrosManagerDialog::ID_NEW);
        testsupport::prompter().clear();
        m->OnOK();
        EXPECT_TRUE(m->isVisible());
        // The queued Yes answers the outstanding-changes question that Cancel asks.
        testsupport::prompter().m_answers = {platform::IDYES};
        m->OnCancel();
        EXPECT_FALSE(m->isVisible());
        // After the cancel, the program's store has no Antenna and nothing is left waiting to be
        // written.
        EXPECT_FALSE(Macros().IsDefaultBehind());
        EXPECT_EQ(Macros().FindByTitle(QStringLiteral("Antenna")), nullptr);
        ASSERT_TRUE(blocked.Restore());
    }
    // Closing the frame writes whatever is still pending; Antenna must not reach the file, and Rig
    // from the first block stays.
    Frame()->close();
    EXPECT_FALSE(fileTitles().contains(QStringLiteral("Antenna")));
    EXPECT_TRUE(fileTitles().contains(QStringLiteral("Rig")));
    EXPECT_FALSE(Macros().IsDefaultBehind());
}

// The manager's Save refused (a macros file damaged at start) or failed (the
// folder not writable), then Cancel answered Yes: the program's macros are
// back to what they held before, and nothing of the cancelled work reaches
// the file later; what was kept before the manager opened still does.
TEST_F(MacrosManagerTest, ACancelAfterAFailedSaveTakesTheWorkBack)
{
    enum class Fault { Damaged, Blocked, BlockedWentInMeanwhile, BlockedKeptBefore };
    const struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"damaged at start", Fault::Damaged},
        {"not writable", Fault::Blocked},
        {"not writable, the kept write went in meanwhile", Fault::BlockedWentInMeanwhile},
        {"not writable, a bar change kept before", Fault::BlockedKeptBefore},
    };
    auto fileTitles = [] {
        CMacroStore back;
        back.Load(DefaultFile());
        QStringList titles;
        back.GetTitles(titles);
        return titles;
    };
    // Told once in a box, then in the main window's status bar.
    Frame();
    // Each case clears the pending writes and starts again from a five-macro file, so no case sees
    // what an earlier one left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPendingWrites::Reset();
        QFile::remove(DefaultFile());
        {
            CMacroStore seed;
            for (int i = 1; i <= 5; ++i)
                seed.Add(QStringLiteral("Macro %1").arg(i), {QStringLiteral("text %1").arg(i)}, 0);
            ASSERT_TRUE(seed.Save(DefaultFile()));
        }
        if (c.fault == Fault::Damaged) {
            // Cut inside its fifth macro.
            QFile file(DefaultFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            file.close();
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file is cut just after "100 Macro 5" (its 11 characters), so the fifth macro
            // stops partway.
            file.write(whole.left(whole.indexOf("100 Macro 5") + 11));
        }
        QFile file(DefaultFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // These bytes are kept to check later that a case with nothing to write leaves the file
        // untouched.
        const QByteArray before = file.readAll();
        file.close();
        testsupport::prompter().clear();
        Macros().LoadDefault();
        // Cleared again so that boxes raised while loading are not counted below.
        testsupport::prompter().clear();
        const QStringList live = [] {
            QStringList t;
            Macros().GetTitles(t);
            return t;
        }();

        // The folder is blocked in every case except Damaged; the optional ends the block when it
        // is destroyed, at the end of each pass.
        std::optional<testsupport::BlockedFolder> blocked;
        if (c.fault != Fault::Damaged) {
            blocked.emplace(testsupport::dataFolder());
            ASSERT_TRUE(blocked->IsBlocked());
        }
        if (c.fault == Fault::BlockedKeptBefore) {
            // A change made on the macros bar whose save failed.
            Macros().Update(QStringLiteral("Macro 1"), QStringLiteral("Macro 1"), QStringLiteral("M1"),
                            {QStringLiteral("changed on the bar")}, false, false, false, false, 1, false);
            // The failed save leaves the write kept as pending for the default file.
            EXPECT_FALSE(Macros().SaveDefault());
            EXPECT_TRUE(CPendingWrites::IsKept(DefaultFile()));
        }
        auto m = Open();
        Next<CMacroEditorDialog>([](CMacroEditorDialog& e) {
            Fill(e, QStringLiteral("Net call"), QStringLiteral("Net"), QStringLiteral("qrz net"));
            e.OnOK();
        });
        m->OnCommand(CMacrosManagerDialog::ID_NEW);
        // OK fails in every case, leaving the manager open with its changes.
        m->OnOK();
        ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
        EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.startsWith(QStringLiteral("The macros were not saved:")))
            << testsupport::prompter().m_boxes.last().text.toStdString();
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Macros Manager *"));
        if (c.fault == Fault::BlockedWentInMeanwhile) {
            // With the folder back, retrying writes the manager's kept content, so the file now
            // holds "Net call" before the Cancel.
            ASSERT_TRUE(blocked->Restore());
            EXPECT_EQ(CPendingWrites::RetryKept(), 0);
            ASSERT_TRUE(fileTitles().contains(QStringLiteral("Net call")));
        }
        testsupport::prompter().clear();
        testsupport::prompter().m_answers = {platform::IDYES};
        m->OnCancel();
        EXPECT_FALSE(m->isVisible());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << testsupport::prompter().m_boxes.last().text.toStdString();
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("You have outstanding changes - really cancel ?"));
        QStringList titles;
        Macros().GetTitles(titles);
        // After Yes, the program's store holds exactly the titles it had before the manager
        // opened.
        EXPECT_EQ(titles, live);
        EXPECT_EQ(Macros().FindByTitle(QStringLiteral("Net call")), nullptr);
        if (c.fault == Fault::BlockedKeptBefore)
            EXPECT_EQ(Macros().GetAt(0)->GetLines(), QStringList{QStringLiteral("changed on the bar")});
        if (blocked)
            ASSERT_TRUE(blocked->Restore());
        // Retrying after the restore writes whatever is still kept.
        CPendingWrites::RetryKept();
        switch (c.fault) {
        case Fault::Damaged:
        case Fault::Blocked:
            // Nothing to write: the file byte for byte, closing says nothing.
            EXPECT_FALSE(CPendingWrites::IsKept(DefaultFile()));
            EXPECT_FALSE(Macros().IsDefaultBehind());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
            break;
        // In these cases the file is rewritten to the pre-manager titles, without "Net call".
        case Fault::BlockedWentInMeanwhile:
        case Fault::BlockedKeptBefore:
            EXPECT_EQ(fileTitles(), live);
            break;
        }
        if (c.fault == Fault::BlockedKeptBefore) {
            CMacroStore back;
            back.Load(DefaultFile());
            EXPECT_EQ(back.GetAt(0)->GetLines(), QStringList{QStringLiteral("changed on the bar")});
        }
        // Nothing is left to report or write when the program closes.
        EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty()) << CPendingWrites::AtClose(false).toStdString();
        if (c.fault == Fault::Damaged) {
            // The damaged file taken away: the next save writes what the
            // program holds, without the cancelled macro.
            ASSERT_TRUE(QFile::rename(DefaultFile(), DefaultFile() + QStringLiteral(".damaged")));
            // With the damaged file gone, this save succeeds and writes the program's store plus
            // the new macro.
            auto again = Open();
            Next<CMacroEditorDialog>([](CMacroEditorDialog& e) {
                Fill(e, QStringLiteral("Other"), QStringLiteral("O"), QStringLiteral("other"));
                e.OnOK();
            });
            again->OnCommand(CMacrosManagerDialog::ID_NEW);
            again->OnOK();
            EXPECT_FALSE(again->isVisible());
            EXPECT_EQ(fileTitles(), live + QStringList{QStringLiteral("Other")});
            QFile::remove(DefaultFile() + QStringLiteral(".damaged"));
        }
    }
    CPendingWrites::Reset();
}

TEST_F(MacrosManagerTest, CancelWithChangesAsksAndDiscardsOnYes)
{
    auto m = Open();
    // Answers are taken from the front of the queue: Yes to delete, then No to the first Cancel,
    // which stays open, then Yes to the second, which closes.
    testsupport::prompter().m_answers = {platform::IDNO, platform::IDYES};
    Select(*m, 0);
    testsupport::prompter().m_answers.push_front(platform::IDYES);
    m->OnCommand(CMacrosManagerDialog::ID_DELETE);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("Really delete the selected macros ?"));
    EXPECT_EQ(m->WorkingStore().GetCount(), 2);
    m->OnCancel();
    EXPECT_TRUE(m->isVisible());
    m->OnCancel();
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, QStringLiteral("You have outstanding changes - really cancel ?"));
    // Cancelling with Yes throws away the deletion, so the program's store keeps all 3.
    EXPECT_EQ(Macros().GetCount(), 3);
}

TEST_F(MacrosManagerTest, LoadAndSaveThroughTheChoosers)
{
    const QString other = testsupport::dataFolder() + QStringLiteral("/other macros.txt");
    CMacroStore file;
    file.Add(QStringLiteral("From file"), {QStringLiteral("hello")}, 0);
    file.Save(other);
    auto m = Open();
    // The prompter hands this path to the file chooser.
    testsupport::prompter().m_files = {other};
    m->OnCommand(CMacrosManagerDialog::ID_LOAD);
    // Loading replaces the whole working copy with the file's single macro and marks the manager
    // modified.
    ASSERT_EQ(m->WorkingStore().GetCount(), 1);
    EXPECT_EQ(m->List()->GetItemText(0, 1), QStringLiteral("From file"));
    EXPECT_TRUE(m->IsModified());
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), QStringLiteral("Load Macro Definitions"));
    const QString saved = testsupport::dataFolder() + QStringLiteral("/saved.txt");
    testsupport::prompter().m_files = {saved};
    m->OnCommand(CMacrosManagerDialog::ID_SAVE_AS);
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(),
              QStringLiteral("Save Macro Definitions (can be restored later)"));
    CMacroStore back;
    back.Load(saved);
    EXPECT_EQ(back.GetCount(), 1);
    // Save As writes only to the chosen file, so the manager stays modified.
    EXPECT_TRUE(m->IsModified());
}

TEST_F(MacrosManagerTest, AFileThatIsNoMacroFileIsRefusedAndChangesNothing)
{
    auto m = Open();
    const int before = m->WorkingStore().GetCount();
    ASSERT_GT(before, 0);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage.txt", QByteArray("\x7f""ELF\x02\x01\x01\0\0\0binary junk\r\nmore", 21), "it holds no macros"},
        {"empty.txt", QByteArray(), "it holds no macros"},
        {"tags.txt", "#\r\n100 Name\r\n101 Ann\r\n-@-\r\n#@filetype=0", "it holds tag definitions"},
        {"memories.txt", "001 0\r\n002 14070000\r\n-@-\r\n", "it holds no macros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::writeDataFile(QLatin1String(c.name), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        // Modified is cleared for each case, so the last check shows the refused load did not set
        // it.
        m->SetModified(false);
        testsupport::prompter().clear();
        testsupport::prompter().m_files = {path};
        m->OnCommand(CMacrosManagerDialog::ID_LOAD);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const auto& box = testsupport::prompter().m_boxes[0];
        // The box starts with the quoted native path and the reason, and ends with "Nothing was
        // loaded.".
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("\"%1\" is not a macro definitions file: %2")
                                            .arg(QDir::toNativeSeparators(path), QLatin1String(c.reason))))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("\nNothing was loaded."))) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("Error"));
        EXPECT_EQ(m->WorkingStore().GetCount(), before);
        EXPECT_EQ(m->List()->GetItemCount(), before);
        EXPECT_FALSE(m->IsModified());
    }
}

TEST(MacroEditor, OkStateTitleLimitsHelpAndTagInsertion)
{
    // "Taken" is the list of titles already in use.
    CMacroEditorDialog e(nullptr, QStringList{QStringLiteral("Taken")});
    e.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.IsOkEnabled());
    // A title of spaces counts as empty, so OK stays off.
    e.FullTitleEdit()->setText(QStringLiteral("  "));
    e.ShortTitleEdit()->setText(QStringLiteral("s"));
    EXPECT_FALSE(e.IsOkEnabled());
    e.FullTitleEdit()->setText(QStringLiteral("Full"));
    EXPECT_FALSE(e.IsOkEnabled());
    // With titles but no definition, OK turns on once Send is ticked; the second click unticks it
    // again.
    QTest::mouseClick(e.SendCheck(), Qt::LeftButton);
    EXPECT_TRUE(e.IsOkEnabled());
    QTest::mouseClick(e.SendCheck(), Qt::LeftButton);
    e.DefinitionEdit()->setPlainText(QStringLiteral(" "));
    EXPECT_FALSE(e.IsOkEnabled());
    e.DefinitionEdit()->setPlainText(QStringLiteral("de "));
    e.DefinitionEdit()->moveCursor(QTextCursor::End);
    // The tag is inserted at the cursor, which was moved to the end of "de ".
    e.InsertTag(QStringLiteral("<Callsign>"));
    EXPECT_EQ(e.DefinitionEdit()->toPlainText(), QStringLiteral("de <Callsign>"));

    QStringList fixed;
    e.FixedTags()->GetColumnTexts(fixed, 0);
    // The fixed tags list holds 7 entries, sorted.
    EXPECT_EQ(fixed.size(), 7);
    EXPECT_TRUE(std::is_sorted(fixed.begin(), fixed.end()));
    const QStringList help = CMacroEditorDialog::HelpText().split(QStringLiteral("\r\n"));
    EXPECT_EQ(help.first(), QStringLiteral("When defining a macro, there are two types of tags that you can add:"));
    EXPECT_TRUE(help.contains(QStringLiteral("          <weather>")));
    EXPECT_TRUE(help.contains(QStringLiteral("  - Erase:\tbefore the macro is added all text in the TX window is erased.")));
    EXPECT_EQ(help.last(), QStringLiteral("** With PSK31 lowercase characters are sent quicker than uppercase characters."));
    EXPECT_EQ(help.size(), 29);

    // A short title past 15 characters is refused, not cut.
    e.ShortTitleEdit()->setText(QStringLiteral("0123456789abcdef"));
    e.OnOK();
    // The 16-character short title is refused with a box and a result of 0, not cut down; 15
    // characters are accepted.
    EXPECT_EQ(e.result(), 0);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("Enter no more than 15 characters."));
    e.ShortTitleEdit()->setText(QStringLiteral("0123456789abcde"));
    e.OnOK();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(e.m_definition, QStringList({QStringLiteral("de <Callsign>")}));
}

} // namespace

// The macro editor, new and holding a long macro, the bulk editor and the
// Macro Input dialog, with the program's button pictures: no text is cut off
// and nothing overlaps, at the default font and one point larger.
TEST(MacroDialogsLayout, NothingClipsOrOverlaps)
{
    // Builds four dialogs: a fresh editor, an editor holding a long macro, the bulk editor and the
    // input dialog, and checks each one's layout once it is shown.
    auto check = [] {
        CMacroEditorDialog fresh(nullptr, QStringList{QStringLiteral("Taken")});
        CMacroEditorDialog existing(nullptr, QStringLiteral("Reply with the station's details"),
                                    QStringLiteral("Reply"),
                                    {QStringLiteral("<Callsign> de <My Callsign> - hello <Name>, your RST is <Sent>")},
                                    true, true, true, false, true, {}, 1);
        CMacroBulkEdit bulk(nullptr, true);
        CMacroInputDialog input(nullptr, 0, QStringLiteral("Reply with the station's details"),
                                {QStringLiteral("Callsign"), QStringLiteral("Name"), QStringLiteral("My Callsign")},
                                {QStringLiteral("<Callsign> de <My Callsign> - hello <Name>")}, true, true);
        for (QDialog* dialog : {static_cast<QDialog*>(&fresh), static_cast<QDialog*>(&existing),
                                static_cast<QDialog*>(&bulk), static_cast<QDialog*>(&input)}) {
            dialog->show();
            QCoreApplication::processEvents();
            const QStringList problems = testsupport::layoutProblems(dialog);
            EXPECT_TRUE(problems.isEmpty()) << dialog->windowTitle().toStdString() << ":\n"
                                            << problems.join("\n").toStdString();
        }
    };
    // As the program sees them: with its own button pictures.
    platform::setProgram(platform::brevioIdentity());
    check();
    // The same check runs again at a font one point larger.
    testsupport::withLargerFont(check);
    platform::setProgram(platform::corvaneIdentity());
}
