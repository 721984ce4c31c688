// The alarm dialogs offscreen: the list with its enable boxes and its
// commands, one alarm's editor with its title rule, control states and
// expression menu, and the test dialog.
#include "brevio/display/AlarmDlg.h"
#include "brevio/display/Alarm.h"
#include "brevio/display/AlarmTestDlg.h"
#include "brevio/display/AlarmsDlg.h"

#include "platform/Program.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/AlarmActions.h"
#include "brevio/display/AlarmList.h"
#include "platform/DataFolder.h"
#include "shared/PendingWrites.h"
#include "shared/TextToSpeech.h"
#include "support/BlockedFolder.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Stands in for the alarm actions. Play and speak requests are written into m_calls as text and no
// sound is made. Beep does nothing and leaves no trace, so a test can assert the exact list of
// calls that reached the actions.
class Heard : public CAlarmActions {
public:
    void Beep() override {}
    QString PlayWave(const QString& strPath, Failed) override
    {
        // The "play <path>" form lets SpeakAndPlayButtons compare the last call against the wave
        // file it chose.
        m_calls << QStringLiteral("play ") + strPath;
        return QString();
    }
    bool Speak(const QString& strText, bool bSpell, bool bPhonetic, Failed) override
    {
        // The two flags are written as 0 or 1. For example, spelling on and phonetic off gives
        // "speak DX alert, Match on channel 99|1|0".
        m_calls << QStringLiteral("speak %1|%2|%3").arg(strText).arg(int(bSpell)).arg(int(bPhonetic));
        return true;
    }
    // The calls in the order they came; only play and speak add to it.
    QStringList m_calls;
};

// Each test starts with the Brevio identity, default settings, Heard installed as the alarm
// actions and the application's list holding two alarms. TearDown takes each of these back and
// clears the static editor runner and speech engine name, so nothing carries into the next test.
class AlarmDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog tests check the window title "Super Browser Alarms", which they expect under
        // this identity.
        platform::setProgram(platform::brevioIdentity());
        CurrentSettings().SetDefaults();
        CAlarmActions::SetInstance(&m_heard);
        Alarms().RemoveAll();
        // Beta is added first and enabled, Alpha second and disabled. The list test expects Alpha
        // in row 0 and Beta's box checked, which shows the dialog orders rows by title and not by
        // insertion.
        Alarms().Add(1, QStringLiteral("Beta"), QStringLiteral("cq"), QStringLiteral("second"), CAlarm::kBeep,
                     QString(), QString());
        Alarms().Add(0, QStringLiteral("Alpha"), QStringLiteral("dx"), QStringLiteral("first"), CAlarm::kSpeak,
                     QString(), QStringLiteral("DX"));
    }
    void TearDown() override
    {
        // The editor runner is static and several tests install a lambda that drives the editor.
        // Leaving it set would make the next test's New, Copy or Edit run an old script.
        CAlarmsDlg::SetEditorRunner(nullptr);
        CAlarmActions::SetInstance(nullptr);
        CTextToSpeech::SetEngineName(QString());
        Alarms().RemoveAll();
        platform::setProgram(platform::corvaneIdentity());
    }
    // Its address is handed to CAlarmActions::SetInstance, so TearDown clears that instance before
    // the fixture and this member are destroyed.
    Heard m_heard;
};

} // namespace

TEST_F(AlarmDialogs, ListShowsSortedAlarmsAndSavesTheEnableBoxes)
{
    CAlarmsDlg dialog(nullptr);
    dialog.show();
    COwnListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("Alpha"));
    EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("first"));
    // Row 0 is Alpha, added with enabled 0, so its box is clear; row 1 is Beta, added with 1.
    EXPECT_FALSE(list->GetCheck(0));
    EXPECT_TRUE(list->GetCheck(1));
    // On opening, the first row is already selected.
    EXPECT_EQ(list->GetFirstSelectedItem(), 0);
    // A freshly opened dialog counts as unchanged, so its title has no trailing " *".
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Super Browser Alarms"));

    // Unchecking marks the dialog changed; OK saves the alarm disabled.
    list->SetCheck(1, false);
    EXPECT_TRUE(dialog.IsModified());
    // The unsaved state shows in the title as a trailing " *".
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Super Browser Alarms *"));
    // OK writes the working list both into the application's list and to the default alarms file.
    dialog.OnOK();
    EXPECT_EQ(Alarms().FindByTitle(QStringLiteral("Beta"))->GetEnabled(), 0);
    // A separate list read from the default file shows the change reached the disk and not only
    // memory.
    CAlarmList saved;
    saved.LoadDefault();
    ASSERT_EQ(saved.GetCount(), 2);
    EXPECT_EQ(saved.FindByTitle(QStringLiteral("Beta"))->GetEnabled(), 0);
}

// The data folder made unwritable for real (a regular file in its place):
// OK says so in the words the macros and tags boxes use, one sentence after
// the other, and the window stays open on the unsaved change; OK once the
// folder is back writes it, and it is there after a restart. The program
// ending while the folder still cannot take it names the alarms as lost.
TEST_F(AlarmDialogs, AlarmsTheFolderCannotTakeStayInTheWindowAndAreWrittenOnceItCan)
{
    // The same file is quoted in the boxes in native form and later removed, so the next pass
    // starts with no alarms file.
    const QString path = platform::dataFilePath(CAlarmList::DefaultFileName());
    const QString native = QDir::toNativeSeparators(path);
    // The pass runs twice: once the folder is restored and OK retried, and once the program's
    // closing is stood in for while the folder is still blocked.
    for (bool writableAtClose : {true, false}) {
        SCOPED_TRACE(writableAtClose ? "written once writable" : "lost at closing");
        // Clears writes kept from the previous pass, so each pass's boxes and close message come
        // only from its own OK.
        CPendingWrites::Reset();
        testsupport::prompter().clear();
        // Alpha is disabled in the application's list, so checking its row in the dialog is a
        // change to save.
        Alarms().SetEnabledByTitle(QStringLiteral("Alpha"), 0);
        // Held in an optional so the block can be lifted partway through the pass, by reset() in
        // the lost case or Restore() in the written case.
        std::optional<testsupport::BlockedFolder> blocked(testsupport::dataFolder());
        ASSERT_TRUE(blocked->IsBlocked());
        CAlarmsDlg dialog(nullptr);
        dialog.show();
        // Rows are sorted by title, so row 0 is Alpha.
        dialog.List()->SetCheck(0, true);  // Alpha
        dialog.OnOK();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        // The refusal names the file and the system's reason, then says the alarms are kept for
        // the next change and for closing.
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text.toStdString(),
                  QStringLiteral("The alarms were not saved: \"%1\" could not be written (Not a directory).\n"
                                 "They are kept and saved again at the next change and when the program closes.")
                      .arg(native)
                      .toStdString());
        // The refused OK leaves the window open and still marked modified, so the operator's
        // change is not dropped.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.IsModified());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Super Browser Alarms *"));
        if (!writableAtClose) {
            // Stands in for the program ending while the folder is still blocked. It returns the
            // text naming the alarms as lost.
            const QString told = CPendingWrites::AtClose();
            EXPECT_EQ(told.toStdString(),
                      QStringLiteral("The alarms were not saved: \"%1\" could not be written (Not a directory).\n"
                                     "What was not saved is lost when the program ends.")
                          .arg(native)
                          .toStdString());
            // The closing message is also shown as a box, which makes two boxes.
            EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
            // The block is lifted before reading, so the restart reads the real folder. The
            // writable pass removed its file, so a count of 0 proves this pass wrote nothing.
            blocked.reset();
            CAlarmList restarted;
            restarted.LoadDefault();
            EXPECT_EQ(restarted.GetCount(), 0) << "nothing written";
            CPendingWrites::Reset();
            // Skips the retry below, which belongs to the writable pass.
            continue;
        }
        ASSERT_TRUE(blocked->Restore());
        // With the folder back, the same OK now writes the kept change, closes the window as
        // accepted and adds no box.
        dialog.OnOK();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
        // Nothing is left pending, so closing would name nothing as lost.
        EXPECT_TRUE(CPendingWrites::AtClose().isEmpty());
        // Started again on the same folder.
        CAlarmList restarted;
        restarted.LoadDefault();
        ASSERT_EQ(restarted.GetCount(), 2);
        EXPECT_EQ(restarted.FindByTitle(QStringLiteral("Alpha"))->GetEnabled(), 1);
        EXPECT_EQ(restarted.FindByTitle(QStringLiteral("Beta"))->GetEnabled(), 1);
        // Removes the written file so the lost pass can prove by an empty load that nothing of it
        // was written.
        QFile::remove(path);
        CPendingWrites::Reset();
    }
}

// Browser > Define Alarms with an alarms file damaged at start (cut inside
// its last alarm) or a data folder not writable: a new alarm and OK. The
// save is refused and said, and the window stays open on the alarm, still
// marked unsaved; Cancel answered Yes takes it back: the program's alarms
// as they were (the window opened again does not list it), nothing of it
// written later, the file byte for byte, nothing named as lost at closing.
// OK with nothing changed closes after the same refusal: nothing to lose.
TEST_F(AlarmDialogs, ARefusedOkKeepsTheWindowOpenAndCancelTakesTheAlarmBack)
{
    const QString path = CAlarmList::DefaultPath();
    // The damaged pass refuses the save because the start could not read the file whole. The other
    // pass refuses it because the folder is blocked; that file is whole and holds all three seeded
    // alarms.
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged at start" : "not writable");
        CPendingWrites::Reset();
        // Each pass seeds its own three-alarm file, so the earlier pass's damage does not carry
        // over.
        QFile::remove(path);
        {
            CAlarmList seed;
            seed.Add(1, QStringLiteral("Beta"), QStringLiteral("cq"), QStringLiteral("second"), CAlarm::kBeep, QString(),
                     QString());
            seed.Add(0, QStringLiteral("Alpha"), QStringLiteral("dx"), QStringLiteral("first"), CAlarm::kSpeak, QString(),
                     QStringLiteral("DX"));
            seed.Add(1, QStringLiteral("Gamma"), QStringLiteral("qrz"), QStringLiteral("third"), CAlarm::kBeep, QString(),
                     QString());
            seed.Save(path);
        }
        QFile file(path);
        // The file is cut just before its last "-@-" marker, leaving the last alarm unfinished, as
        // a file damaged at start would be.
        if (damaged) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            file.close();
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole.left(whole.lastIndexOf("-@-")));
            file.close();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes as they stand before the dialog opens; the end of the pass requires them
        // unchanged.
        const QByteArray before = file.readAll();
        file.close();
        testsupport::prompter().clear();
        // Loads the default file as the start would, so the damaged pass marks it damaged. The
        // count is whatever survived the load.
        Alarms().LoadDefault();
        const int count = Alarms().GetCount();
        ASSERT_NE(Alarms().FindByTitle(QStringLiteral("Alpha")), nullptr);
        // Cleared again so a box from the load itself is not counted against the dialog.
        testsupport::prompter().clear();

        std::optional<testsupport::BlockedFolder> blocked;
        if (!damaged) {
            blocked.emplace(testsupport::dataFolder());
            ASSERT_TRUE(blocked->IsBlocked());
        }
        {
            CAlarmsDlg dialog(nullptr);
            dialog.show();
            // Drives the editor for New: it types a title and find text and presses OK. An
            // accepted editor maps to IDOK, and anything else to IDCANCEL.
            CAlarmsDlg::SetEditorRunner([](CAlarmDlg& editor) {
                editor.show();
                editor.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("Qrg"));
                editor.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("qrg"));
                editor.OnOK();
                return editor.result() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
            });
            dialog.OnCommand(CAlarmsDlg::ID_NEW);
            dialog.OnOK();
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("The alarms were not saved:")))
                << testsupport::prompter().m_boxes[0].text.toStdString();
            EXPECT_TRUE(dialog.isVisible()) << "the window closed on what it could not save";
            EXPECT_TRUE(dialog.IsModified());
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Super Browser Alarms *"));
            // Queues Yes for the question that Cancel asks when the window has unsaved changes.
            testsupport::prompter().m_answers = {platform::IDYES};
            dialog.OnCancel();
            EXPECT_FALSE(dialog.isVisible());
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
            EXPECT_EQ(testsupport::prompter().m_boxes[1].text, QStringLiteral("You have outstanding changes - really cancel ?"));
        }
        // Cancel after a refused OK must leave the application's alarms exactly as loaded, with no
        // trace of Qrg.
        EXPECT_EQ(Alarms().FindByTitle(QStringLiteral("Qrg")), nullptr);
        EXPECT_EQ(Alarms().GetCount(), count);
        {
            // A window opened again builds its rows from the application's list, so Qrg is absent
            // and the row count matches.
            CAlarmsDlg again(nullptr);
            again.show();
            EXPECT_EQ(again.WorkingList().FindByTitle(QStringLiteral("Qrg")), nullptr);
            EXPECT_EQ(again.List()->GetItemCount(), count);
            // OK with nothing changed: refused as well, and closed.
            testsupport::prompter().clear();
            // Nothing changed, so although the save is still refused the window closes: there is
            // nothing to lose.
            again.OnOK();
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("The alarms were not saved:")));
            EXPECT_FALSE(again.isVisible());
        }
        // The folder is restored before the file is read back for comparison.
        if (blocked)
            ASSERT_TRUE(blocked->Restore());
        // No write is kept for retry and none is named as lost, so the cancelled alarm cannot
        // reach the file later.
        EXPECT_EQ(CPendingWrites::RetryKept(), 0);
        EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty()) << CPendingWrites::AtClose(false).toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The alarms file, damaged or whole, is byte for byte what it was before the dialog
        // opened.
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
    CPendingWrites::Reset();
}

TEST_F(AlarmDialogs, CancelWithChangesAsksFirst)
{
    CAlarmsDlg dialog(nullptr);
    dialog.show();
    // Checking Alpha's row (row 0) is a change, so Cancel has to ask.
    dialog.List()->SetCheck(0, true);
    // No keeps the window open; the Yes queued next closes it.
    testsupport::prompter().m_answers = {platform::IDNO};
    dialog.OnCancel();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("You have outstanding changes - really cancel ?"));
    testsupport::prompter().m_answers = {platform::IDYES};
    dialog.OnCancel();
    EXPECT_FALSE(dialog.isVisible());
    // Nothing reached the application's list.
    EXPECT_EQ(Alarms().FindByTitle(QStringLiteral("Alpha"))->GetEnabled(), 0);
}

TEST_F(AlarmDialogs, NewCopyEditAndDelete)
{
    CAlarmsDlg dialog(nullptr);
    dialog.show();
    // New: the editor's result, enabled, selected.
    CAlarmsDlg::SetEditorRunner([](CAlarmDlg& editor) {
        editor.show();
        // The title is typed with trailing blanks. The lookup by "Gamma" below shows the editor
        // trims them.
        editor.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("Gamma  "));
        editor.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("qrz"));
        editor.OnOK();
        return editor.result() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
    });
    dialog.OnCommand(CAlarmsDlg::ID_NEW);
    const CAlarm* gamma = dialog.WorkingList().FindByTitle(QStringLiteral("Gamma"));
    ASSERT_NE(gamma, nullptr);
    // A new alarm comes out enabled.
    EXPECT_EQ(gamma->GetEnabled(), 1);
    EXPECT_EQ(dialog.List()->GetSelectedItemText(0), QStringLiteral("Gamma"));

    // Copy with the title unchanged: refused as in use, the editor stays open.
    dialog.List()->DeselectAll();
    dialog.List()->SelectItem(0, true);
    bool stayedOpen = false;
    // Presses OK on the copy with the title left as "Alpha". An editor not accepted means it
    // stayed open, and IDCANCEL then ends the copy with nothing added.
    CAlarmsDlg::SetEditorRunner([&](CAlarmDlg& editor) {
        editor.show();
        editor.OnOK();
        stayedOpen = editor.result() != QDialog::Accepted;
        return platform::IDCANCEL;
    });
    dialog.OnCommand(CAlarmsDlg::ID_COPY);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("The title \"Alpha\" is in use."));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Define Alarm"));

    // Edit keeps the row's check state and replaces by the old title.
    dialog.List()->SetCheck(0, true);
    CAlarmsDlg::SetEditorRunner([](CAlarmDlg& editor) {
        editor.show();
        editor.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("Zulu"));
        editor.OnOK();
        return platform::IDOK;
    });
    // Edit replaces Alpha by its old title. The check set on row 0 comes out as enabled 1, and the
    // find text "dx" carries over.
    dialog.OnCommand(CAlarmsDlg::ID_EDIT);
    EXPECT_EQ(dialog.WorkingList().FindByTitle(QStringLiteral("Alpha")), nullptr);
    ASSERT_NE(dialog.WorkingList().FindByTitle(QStringLiteral("Zulu")), nullptr);
    EXPECT_EQ(dialog.WorkingList().FindByTitle(QStringLiteral("Zulu"))->GetEnabled(), 1);
    EXPECT_EQ(dialog.WorkingList().FindByTitle(QStringLiteral("Zulu"))->GetExpression(), QStringLiteral("dx"));

    // Delete every selected row after the question.
    dialog.List()->DeselectAll();
    dialog.List()->SelectItem(0, true);
    dialog.List()->SelectItem(1, true);
    testsupport::prompter().m_answers = {platform::IDYES};
    dialog.OnCommand(CAlarmsDlg::ID_DELETE);
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, QStringLiteral("Really delete the selected entries?"));
    QStringList titles;
    dialog.WorkingList().GetTitles(titles);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Zulu")});
    // The application's list changes only on save.
    EXPECT_EQ(Alarms().GetCount(), 2);
    dialog.Save();
    EXPECT_EQ(Alarms().GetCount(), 1);
    EXPECT_FALSE(dialog.IsModified());
}

TEST_F(AlarmDialogs, SaveAndLoadThroughTheChoosers)
{
    CAlarmsDlg dialog(nullptr);
    dialog.show();
    const QString path = testsupport::dataFolder() + QStringLiteral("/kept.txt");
    // Queues the path the file chooser will return for the next Save As.
    testsupport::prompter().m_files = {path};
    dialog.OnCommand(CAlarmsDlg::ID_SAVE_AS);
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(),
              QStringLiteral("Save Alarm Definitions (can be restored later)"));
    ASSERT_TRUE(QFile::exists(path));
    // Deletes Alpha, leaving one row, so the Load below visibly restores the two saved alarms.
    dialog.List()->SelectItem(0, true);
    testsupport::prompter().m_answers = {platform::IDYES};
    dialog.OnCommand(CAlarmsDlg::ID_DELETE);
    testsupport::prompter().m_files = {path};
    dialog.OnCommand(CAlarmsDlg::ID_LOAD);
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), QStringLiteral("Load Alarm Definitions"));
    EXPECT_EQ(dialog.List()->GetItemCount(), 2);
    // Loading replaces the working list, and the dialog counts that as an unsaved change.
    EXPECT_TRUE(dialog.IsModified());
}

// Load of a file with no alarms in it (a sound file, an empty or a foreign
// text file, another kind of definitions) is refused with the file named:
// the list stays as it was, so OK cannot save it emptied over the alarms file.
TEST_F(AlarmDialogs, AFileWithNoAlarmsIsRefusedAndTheListKept)
{
    CAlarmsDlg dialog(nullptr);
    dialog.show();
    ASSERT_EQ(dialog.List()->GetItemCount(), 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Four files that are not alarm definitions. The macros-style file gets its own reason, and
    // the other three are told they hold no alarms.
    const Case cases[] = {
        {"sound.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0", 32), "it holds no alarms"},
        {"empty.txt", QByteArray(), "it holds no alarms"},
        {"letter.txt", "Dear Sir,\r\nthank you for the QSO\r\n", "it holds no alarms"},
        {"macros.txt", "#\r\n100 CQ\r\n101 cq cq de <MyCall>\r\n-@-\r\n#@filetype=1", "it holds macro definitions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // writeDataFile gives an empty path when it could not write, hence the assert.
        const QString path = testsupport::writeDataFile(QLatin1String(c.name), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        testsupport::prompter().clear();
        // Queues the path the Load chooser will return.
        testsupport::prompter().m_files = {path};
        dialog.OnCommand(CAlarmsDlg::ID_LOAD);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const auto& box = testsupport::prompter().m_boxes[0];
        EXPECT_EQ(box.caption, QStringLiteral("Error"));
        EXPECT_EQ(box.text, QStringLiteral("\"%1\" is not an alarm definitions file: %2.\nNothing was loaded.")
                                .arg(QDir::toNativeSeparators(path), QLatin1String(c.reason)));
        // The refused load leaves both the working list and the rows at two and the dialog
        // unmodified, so the OK below has nothing new to save.
        EXPECT_EQ(dialog.WorkingList().GetCount(), 2);
        EXPECT_EQ(dialog.List()->GetItemCount(), 2);
        EXPECT_FALSE(dialog.IsModified());
    }
    // OK leaves the alarms as they were.
    dialog.OnOK();
    EXPECT_EQ(Alarms().GetCount(), 2);
}

TEST_F(AlarmDialogs, EditorTitleRuleIsCaseBlindAmongOthersButExactForItsOwn)
{
    const QStringList titles = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    CAlarm alpha = *Alarms().FindByTitle(QStringLiteral("Alpha"));
    // Only the case of its own title changed: refused.
    CAlarmDlg edit(nullptr, false, titles, alpha);
    edit.show();
    // Differs from its own title only in case, so the editor refuses it.
    edit.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("ALPHA"));
    edit.OnOK();
    EXPECT_NE(edit.result(), QDialog::Accepted);
    // Unchanged: accepted.
    edit.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("Alpha"));
    edit.OnOK();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    // Accepting keeps Alpha's stored enabled state of 0.
    EXPECT_EQ(edit.GetResult().GetEnabled(), 0);
    // Another alarm's title in other letters: refused.
    CAlarmDlg fresh(nullptr, true, titles);
    fresh.show();
    fresh.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("beta"));
    fresh.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("x"));
    fresh.OnOK();
    EXPECT_NE(fresh.result(), QDialog::Accepted);
}

TEST_F(AlarmDialogs, EditorFlagsAndControlStates)
{
    CAlarm alarm;
    alarm.SetTitle(QStringLiteral("Calls"));
    alarm.SetExpression(QStringLiteral("G4\\D"));
    // Both spell and phonetic are stored, and the editor shows only phonetic chosen.
    alarm.SetFlags(CAlarm::kSpeak | CAlarm::kPhonetic | CAlarm::kSpell | CAlarm::kAddMatch);
    alarm.SetSpeechText(QStringLiteral("Heard"));
    CAlarmDlg dialog(nullptr, false, {QStringLiteral("Calls")}, alarm);
    dialog.show();
    // Phonetic wins over spell when both are stored.
    EXPECT_TRUE(dialog.Radio(CAlarmDlg::IDC_PHONETIC)->isChecked());
    // Speech is on, so its text box is enabled. Play is off, so Browse and the play button are
    // disabled.
    EXPECT_TRUE(dialog.Control(CAlarmDlg::IDC_SPEECH_TEXT)->isEnabled());
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_BROWSE)->isEnabled());
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_PLAY_BUTTON)->isEnabled());
    // Unticking speech disables the speech text and the spell choice with it.
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_SPEECH), Qt::LeftButton);
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_SPEECH_TEXT)->isEnabled());
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_SPELL)->isEnabled());
    // Ticking play enables Browse. The play button stays disabled, as no wave file has been chosen
    // yet.
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_PLAY), Qt::LeftButton);
    EXPECT_TRUE(dialog.Control(CAlarmDlg::IDC_BROWSE)->isEnabled());
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_PLAY_BUTTON)->isEnabled());
    // OK needs a title and a find text without trailing blanks.
    dialog.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("  "));
    // A find text of blanks only disables control 1 while Test stays enabled. An empty find text
    // disables Test as well.
    EXPECT_FALSE(dialog.Control(1)->isEnabled());
    EXPECT_TRUE(dialog.Control(CAlarmDlg::IDC_TEST)->isEnabled());
    dialog.Edit(CAlarmDlg::IDC_FIND)->setText(QString());
    EXPECT_FALSE(dialog.Control(CAlarmDlg::IDC_TEST)->isEnabled());
    dialog.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("G4\\D "));
    // A find text ending in a blank still enables control 1.
    EXPECT_TRUE(dialog.Control(1)->isEnabled());

    // Speech is ticked again and spell chosen in place of phonetic. The flags below drop phonetic
    // and keep the play-wave tick made earlier.
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_SPEECH), Qt::LeftButton);
    dialog.Radio(CAlarmDlg::IDC_SPELL)->setChecked(true);
    dialog.OnOK();
    const CAlarm& r = dialog.GetResult();
    EXPECT_EQ(r.GetFlags(), CAlarm::kSpeak | CAlarm::kSpell | CAlarm::kAddMatch | CAlarm::kPlayWave);
    // The find text stays as typed; its matching copy is lowered.
    EXPECT_EQ(r.GetExpression(), QStringLiteral("G4\\D "));
    // Only the matching copy is lowered: "G4\D " becomes "g4\d ", and the trailing blank stays in
    // both.
    EXPECT_EQ(r.GetExpressionLower(), QStringLiteral("g4\\d "));
    EXPECT_EQ(r.GetSpeechText(), QStringLiteral("Heard"));
}

TEST_F(AlarmDialogs, SpeakAndPlayButtons)
{
    // Names a speech engine that cannot start, so speaking reports a start-up failure in a box
    // captioned "Initialization". The call still reaches Heard.
    CTextToSpeech::SetEngineName(QStringLiteral("no-such-speech-engine"));
    CAlarmDlg dialog(nullptr, true, {});
    dialog.show();
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_SPEECH), Qt::LeftButton);
    dialog.Edit(CAlarmDlg::IDC_SPEECH_TEXT)->setText(QStringLiteral("DX alert"));
    dialog.Check(CAlarmDlg::IDC_ADD_CHANNEL)->setChecked(true);
    // With add-channel ticked, the editor's spoken phrase ends with "on channel 99".
    EXPECT_EQ(dialog.SpeakPhrase(), QStringLiteral("DX alert, on channel 99"));
    dialog.Check(CAlarmDlg::IDC_ADD_MATCH)->setChecked(true);
    // Add-match puts "Match" before the channel part of the phrase.
    EXPECT_EQ(dialog.SpeakPhrase(), QStringLiteral("DX alert, Match on channel 99"));
    dialog.Radio(CAlarmDlg::IDC_SPELL)->setChecked(true);
    dialog.OnSpeak();
    // The spell choice reaches Speak as 1 and phonetic as 0.
    EXPECT_EQ(m_heard.m_calls, QStringList{QStringLiteral("speak DX alert, Match on channel 99|1|0")});
    // The engine's start-up failure is shown after speaking.
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, QStringLiteral("Initialization"));

    // A file that is not a wave file: the error box, nothing played.
    const QString text = testsupport::dataFolder() + QStringLiteral("/not.wav");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    testsupport::prompter().m_files = {text};
    // Ticking play enables Browse, which chooses the file and plays it at once.
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_PLAY), Qt::LeftButton);
    dialog.OnBrowse();
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.last(), QStringLiteral("Select .WAV File"));
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, QStringLiteral("Error"));
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.startsWith(QStringLiteral("Error playing .wav file -\n")));
    // The play button is enabled even though the chosen file failed to play.
    EXPECT_TRUE(dialog.Control(CAlarmDlg::IDC_PLAY_BUTTON)->isEnabled());
    // The failed file was not played: the only recorded call is still the earlier speak.
    EXPECT_EQ(m_heard.m_calls.size(), 1);

    // A real wave file plays.
    const QString wave = testsupport::dataFolder() + QStringLiteral("/ding.wav");
    // A short silent wave file, which plays through Heard.
    ASSERT_TRUE(testsupport::WriteSilence(wave, 8));
    testsupport::prompter().m_files = {wave};
    dialog.OnBrowse();
    EXPECT_EQ(m_heard.m_calls.last(), QStringLiteral("play ") + wave);
}

TEST_F(AlarmDialogs, ExpressionMenuInsertsItsSnippets)
{
    CAlarmDlg dialog(nullptr, true, {});
    dialog.show();
    QMenu* menu = dialog.BuildExpressionMenu();
    const QList<QAction*> actions = menu->actions();
    // The first action opens the literals submenu and the second is a separator. Each action's
    // data is the id that InsertExpression takes, e.g. actions[22], "Locator", carries 33398.
    ASSERT_EQ(actions.size(), 23);  // "Literals" and the 22 rows
    ASSERT_NE(actions[0]->menu(), nullptr);
    EXPECT_EQ(actions[0]->menu()->actions().size(), 13);
    EXPECT_EQ(actions[0]->menu()->actions().last()->data().toInt(), 33376);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Any Character"));
    EXPECT_EQ(actions[2]->data().toInt(), 33378);
    EXPECT_EQ(actions[22]->text(), QStringLiteral("Locator"));
    EXPECT_EQ(actions[22]->data().toInt(), 33398);

    QLineEdit* find = dialog.Edit(CAlarmDlg::IDC_FIND);
    find->setText(QStringLiteral("cq XX de"));
    // Selects "XX" (from position 3, two characters), so the inserted snippet replaces it.
    find->setSelection(3, 2);
    dialog.InsertExpression(33398);
    EXPECT_EQ(find->text(), QStringLiteral("cq [a-z]{2}[0-9]{2}[a-z]{2} de"));
    // One undo brings back the text from before the insertion, so an insertion is a single undo
    // step.
    find->undo();
    EXPECT_EQ(find->text(), QStringLiteral("cq XX de"));
    // With no selection, the snippet goes in at the cursor, after "cq".
    find->setCursorPosition(2);
    dialog.InsertExpression(33364);  // the literal "."
    EXPECT_EQ(find->text(), QStringLiteral("cq\\. XX de"));
    // The test deletes the menu that BuildExpressionMenu returned.
    delete menu;
}

TEST_F(AlarmDialogs, TestDialogShowsTheMatch)
{
    struct Case {
        const char* find;
        const char* in;
        const char* result;
    };
    const Case cases[] = {
        {"g4[a-z]+", "cq de g4abc k", "g4abc"},
        {"G4ABC", "cq de g4abc k", "g4abc"},  // lowered as the alarm lowers its expression
        {"(cq", "cq", "Invalid find string"},
        {"\\s+dx\\s+", "cq  dx  de", "dx"},
    };
    // Evaluate lowers the find text as the alarm does, so "G4ABC" matches "g4abc". A pattern that
    // does not compile gives "Invalid find string".
    for (const Case& c : cases)
        EXPECT_EQ(CAlarmTestDlg::Evaluate(QString::fromLatin1(c.find), QString::fromLatin1(c.in)),
                  QString::fromLatin1(c.result))
            << c.find;

    CAlarmTestDlg dialog(nullptr, QStringLiteral("cq\\s*dx"));
    dialog.show();
    // The dialog opens with an empty input, so its answer is "No match".
    EXPECT_EQ(dialog.GetResultText(), QStringLiteral("No match"));
    QTest::keyClicks(dialog.InEdit(), QStringLiteral("CQ DX de G4ABC"));
    // Input typed in capitals is shown lowered, and the match is made against that lowered text.
    EXPECT_EQ(dialog.InEdit()->text(), QStringLiteral("cq dx de g4abc"));
    EXPECT_EQ(dialog.GetResultText(), QStringLiteral("cq dx"));
    dialog.FindEdit()->setText(QStringLiteral("de (g4"));
    EXPECT_EQ(dialog.GetResultText(), QStringLiteral("Invalid find string"));
    // OK keeps the find text as last typed, even when it does not compile.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetFindText(), QStringLiteral("de (g4"));
}

// The test dialog answers as the alarm it tries: a find text that fires on
// air matches here, one that never fires does not.
TEST_F(AlarmDialogs, TestDialogAnswersAsTheAlarmDoes)
{
    struct Case {
        const char* find;
        const char* in;
        const char* result;  // the test's answer; the alarm matches when it is none of the two below
    };
    const Case cases[] = {
        {"QT9XVK", "cq cq de qt9xvk pse k", "qt9xvk"},
        {"\\bVP8\\w+", "cq cq de vp8abc pse k", "vp8abc"},
        {"CQ\\s*DX", "cq  dx de g4abc", "cq  dx"},
        {"g4[A-Z]+", "cq de g4abc k", "g4abc"},
        {"\\D+", "rst 599 k", "9"},  // lowered, the not-a-digit class reads as the digit class
        {"VK3", "cq de g4abc k", "No match"},
        {"(CQ", "cq", "Invalid find string"},
    };
    for (const Case& c : cases) {
        const QString find = QString::fromLatin1(c.find);
        const QString in = QString::fromLatin1(c.in);
        const QString result = QString::fromLatin1(c.result);
        EXPECT_EQ(CAlarmTestDlg::Evaluate(find, in), result) << c.find;

        // The same find text is set on a real alarm. It must fire exactly when the test's answer
        // is a match, and report the same matched text.
        CAlarm alarm;
        alarm.SetExpression(find);
        alarm.SetEnabled(1);
        QString matched;
        const bool fires = alarm.Match(in, matched);
        const bool matches = result != QLatin1String("No match") && result != QLatin1String("Invalid find string");
        EXPECT_EQ(fires, matches) << c.find;
        if (fires)
            EXPECT_EQ(matched, result) << c.find;

        // Typed into the dialog as the operator types them.
        CAlarmTestDlg dialog(nullptr, QString());
        dialog.show();
        QTest::keyClicks(dialog.FindEdit(), find);
        QTest::keyClicks(dialog.InEdit(), in);
        EXPECT_EQ(dialog.GetResultText(), result) << c.find;
    }
}

// The alarm editor's lower group holds its three choices whole, and no text
// clips, at the default font and one point larger.
TEST(AlarmEditorLayout, NothingClipsOrOverlaps)
{
    // Each run builds a fresh editor, so its layout is worked out at the font in force at that
    // moment.
    auto check = [] {
        CAlarmDlg editor(nullptr, true, {});
        editor.show();
        QApplication::processEvents();
        const QStringList problems = testsupport::layoutProblems(&editor);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    };
    check();
    // The same check runs again with the font one point larger.
    testsupport::withLargerFont(check);
}

// Under a real display with CORVANE_SCREENSHOT_DIR set, the alarm editor is
// photographed into docs/:
//   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/brevio_display_tests
//   --gtest_filter='AlarmEditorLayout.Screenshot'
TEST(AlarmEditorLayout, Screenshot)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // Skipped unless a folder is named and the platform is xcb, so offscreen runs never write a
    // picture.
    if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "screenshots are taken under a real display only";
    CAlarmDlg editor(nullptr, true, {});
    editor.Edit(CAlarmDlg::IDC_TITLE)->setText(QStringLiteral("DX call"));
    editor.Edit(CAlarmDlg::IDC_FIND)->setText(QStringLiteral("\\bVP8\\w+"));
    editor.show();
    QTest::qWait(600);
    QCoreApplication::processEvents();
    const QRect frame = editor.frameGeometry();
    // Grabbing window 0 takes the screen within the frame's rectangle, so the window frame is in
    // the picture too.
    const QPixmap shot = editor.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/brevio-alarm-editor.png")));
}
