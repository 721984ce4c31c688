/*
 * Checks the transverter feature from its text helpers up to its windows: offset arithmetic and
 * formatting, the display window, the offsets list dialog and the add-offset dialog. The windows
 * take their state from registry keys, so each test writes those keys before building one. Offset
 * answers come from a lambda installed with SetOffsetPrompt, while yes/no answers and the boxes
 * shown go through testsupport::prompter(). SettingsGuard puts back any global settings a test
 * changes.
 */
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/TransverterDisplay.h"
#include "corvane/frontpanel/TransverterOffsets.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <deque>
#include <tuple>
#include <gtest/gtest.h>

using namespace Transverter;

// Mode 0 adds the offset, mode 2 takes it from the radio frequency, and mode 1 takes the radio
// frequency from it, with results that would fall below zero shown as zero. The text is
// MHz.kHz.tens of Hz with the units digit dropped. For mode 1, 116 000 000 − 28 125 670 = 87 874
// 330 Hz, shown as "87.874.33".
TEST(TransverterOffsets, DisplayedFrequencyTable)
{
    struct Case {
        int mode;
        uint32_t offsetKHz;
        uint32_t radioHz;
        const char* text;
    } cases[] = {
        {0, 116000, 28125670, "144.125.67"},
        {2, 116000, 145000000, "29.000.00"},
        {2, 116000, 116000000, "0.000.00"},   // k equals the offset
        {2, 116000, 116000990, "0.000.00"},
        {1, 116000, 28125670, "87.874.33"},   // the Hz digits borrow from the kHz
        {1, 116000, 116000000, "0.000.00"},   // radio at the offset
        {1, 116000, 200000000, "0.000.00"},   // radio above the offset
        {1, 116000, 115999990, "0.000.01"},
        {0, 0, 0, "0.000.00"},
        {0, 50, 7000000, "7.050.00"},
        {7, 1000, 10, "1.000.01"},            // unknown modes add
        // An offset of 4 294 967 295 kHz does not wrap in the sum.
        {0, 0xFFFFFFFFu, 999999990, "4295967.294.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.radioHz, c.offsetKHz, c.mode), c.text) << c.mode << " " << c.radioHz;
}

// ListEntry puts a mode character before the offset in MHz with three decimals: '+' for mode 0 and
// for unknown modes, '-' for 1 and '!' for 2, so 50 kHz becomes "+0.050". Parsing falls back
// without error: empty text gives 0 kHz, and '?' gives an empty name and mode 0.
TEST(TransverterOffsets, ListEntriesCaptionsAndSorting)
{
    EXPECT_EQ(ListEntry(0, 116000), "+116.000");
    EXPECT_EQ(ListEntry(0, 50), "+0.050");
    EXPECT_EQ(ListEntry(1, 28000), "-28.000");
    EXPECT_EQ(ListEntry(2, 1), "!0.001");
    EXPECT_EQ(ListEntry(9, 1), "+0.001");
    EXPECT_EQ(Caption(116000), "Transverter: Offset = 116.000 MHz");
    EXPECT_EQ(OffsetKHzFromText("116.000"), 116000u);
    EXPECT_EQ(OffsetKHzFromText(""), 0u);
    EXPECT_EQ(ModeNameForChar('?'), "");
    EXPECT_EQ(ModeFromChar('?'), 0);
    EXPECT_EQ(ModeNameForChar('!'), "FT-817 - Transverter");

    // The expected order is by signed value with '-' entries negative: -28 comes before -1, then
    // the '!' entry at 0.050, then the '+' ones.
    QStringList entries = {"+116.000", "-28.000", "!0.050", "+2.500", "-1.000"};
    SortEntries(entries);
    EXPECT_EQ(entries, QStringList({"-28.000", "-1.000", "!0.050", "+2.500", "+116.000"}));
}

namespace {
// Copies the global settings when built and writes them back when destroyed, so colours changed by
// a test do not reach later tests.
struct SettingsGuard {
    CSettings saved = GetSettings();
    ~SettingsGuard() { GetSettings() = saved; }
};
} // namespace

TEST(TransverterDisplay, ShowsTheConvertedFrequencyAndKeepsTheChoice)
{
    SettingsGuard guard;
    // Written before the window is built, since the window takes its mode and offset from these
    // keys; mode 0 adds the 116 MHz offset.
    GetRegistry().WriteInt("CTransverterDisplay::m_nDisplay", 0);
    GetRegistry().WriteInt("CTransverterDisplay::m_nOffset", 116000);
    CTransverterDisplay window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Transverter: Offset = 116.000 MHz");
    EXPECT_TRUE(window.GetOffsetsButton()->IsPseudoDisabled());
    EXPECT_EQ(window.GetOffsetsButton()->GetToolTipText(), "Select offset frequency");

    auto* digits = window.GetFrequencyStatic();
    // 28 125 670 Hz + 116 000 kHz = 144 125 670 Hz, shown as "144.125.67".
    window.SetFrequency(28125670);
    EXPECT_EQ(digits->GetText(), "144.125.67");
    const int redraws = digits->GetRedrawCount();
    // 28 125 675 differs only in the units digit, which the text drops, so the text is unchanged
    // and the redraw count must not move.
    window.SetFrequency(28125675);  // same text: no redraw
    EXPECT_EQ(digits->GetRedrawCount(), redraws);

    // The digits are drawn in the frequency colours, centred.
    const QImage& buffer = digits->GetBuffer();
    ASSERT_FALSE(buffer.isNull());
    EXPECT_EQ(fromQColor(buffer.pixelColor(0, 0)), GetSettings().m_colFreqBackground);
    int foreground = 0;
    for (int x = 0; x < buffer.width(); ++x)
        for (int y = 0; y < buffer.height(); ++y)
            foreground += fromQColor(buffer.pixelColor(x, y)) == GetSettings().m_colFreqForeground;
    EXPECT_GT(foreground, 100);

    // The frequency is still 28 125 675, so mode 1 gives 116 000 000 − 28 125 675 = 87 874 325 Hz,
    // truncated to "87.874.32".
    window.ApplyChoice(1, 116000);
    EXPECT_EQ(digits->GetText(), "87.874.32");
    // ApplyChoice stores the mode in the registry, and a second window built afterwards reads it
    // back together with the offset.
    EXPECT_EQ(GetRegistry().GetInt("CTransverterDisplay::m_nDisplay", -1), 1);
    CTransverterDisplay again;
    EXPECT_EQ(again.GetDisplayMode(), 1);
    EXPECT_EQ(again.GetOffset(), 116000u);

    // Enter does not close the window.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());

    // New colours: the digits are recoloured.
    GetSettings().m_colFreqBackground = RGB(1, 2, 3);
    ASSERT_NE(RegisteredMessage::nMsgRedrawNew, 0u);
    SendRegisteredMessage(&window, RegisteredMessage::nMsgRedrawNew);
    EXPECT_EQ(fromQColor(digits->DigitImage('0').pixelColor(0, 0)), RGB(1, 2, 3));
    EXPECT_EQ(fromQColor(digits->GetBuffer().pixelColor(0, 0)), RGB(1, 2, 3));
}

// The tests' prompt lambdas capture local queues by reference, so the prompt is cleared before
// those queues go out of scope and cannot be read by a later test.
class OffsetsDialogTest : public ::testing::Test {
protected:
    void TearDown() override { CTransverterOffsetsDialog::SetOffsetPrompt(nullptr); }
};

TEST_F(OffsetsDialogTest, AddEditRemoveAndChoose)
{
    GetRegistry().WriteStringArray("Transverter Offsets", {"+116.000", "-28.000", "!0.050"});
    CTransverterOffsetsDialog dialog;
    dialog.show();
    COwnListCtrl* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    // Sorted by the mode name column.
    EXPECT_EQ(list->GetItemText(0, 0), "FT-817 - Transverter");
    EXPECT_EQ(list->GetItemText(1, 0), "Transverter + FT-817");
    EXPECT_EQ(list->GetItemText(1, 1), "116.000");

    // Each prompt call takes the next mode and text from the queue; once the queue is empty the
    // lambda returns false, as a cancelled prompt would.
    std::deque<std::pair<int, QString>> answers = {{2, "144.000"}};
    CTransverterOffsetsDialog::SetOffsetPrompt([&](QWidget*, int& mode, QString& offset) {
        if (answers.empty())
            return false;
        mode = answers.front().first;
        offset = answers.front().second;
        answers.pop_front();
        return true;
    });
    // Mode 2 with 144.000 is stored as "!144.000" at the end of the list, and the new row, index
    // 3, is selected, which enables OK.
    dialog.OnAdd();
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetFirstSelectedItem(), 3);
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    QStringList stored;
    GetRegistry().GetStringArray("Transverter Offsets", stored);
    EXPECT_EQ(stored.last(), "!144.000");

    // OnEdit acts on the selected row, still row 3, so mode 0 with 432.000 rewrites it as
    // "+432.000".
    answers = {{0, "432.000"}};
    dialog.OnEdit();
    EXPECT_EQ(list->GetItemText(3, 0), "Transverter + FT-817");
    GetRegistry().GetStringArray("Transverter Offsets", stored);
    EXPECT_EQ(stored.last(), "+432.000");

    // The first removal is refused with IDNO and changes nothing; the second is confirmed. Both
    // questions are recorded, so the confirmation is box 1.
    testsupport::prompter().m_answers = {platform::IDNO};
    dialog.OnRemove();
    EXPECT_EQ(list->GetItemCount(), 4);
    testsupport::prompter().m_answers = {platform::IDYES};
    dialog.OnRemove();
    EXPECT_EQ(list->GetItemCount(), 3);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(testsupport::prompter().m_boxes[1].text, "Really remove this entry ?");
    EXPECT_EQ(testsupport::prompter().m_boxes[1].caption, "Remove");
    GetRegistry().GetStringArray("Transverter Offsets", stored);
    EXPECT_EQ(stored.size(), 3);

    list->SelectItem(1, true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetMode(), 0);
    EXPECT_EQ(dialog.GetOffset(), 116000u);
}

namespace {
// Another running copy of the program saves its offsets into the settings
// file (its own write of the whole file, as that copy makes it).
void OtherCopySaves(const QStringList& entries)
{
    // Flushes this process's settings first so the copy starts from them. The edit is made on a
    // separate file that then replaces the original whole, as another process writing the file
    // would.
    platform::SettingsStore::sync();
    const QString file = platform::SettingsStore::fileName();
    const QString theirs = testsupport::rootFolder() + QStringLiteral("/other copy.ini");
    QFile::remove(theirs);
    ASSERT_TRUE(QFile::copy(file, theirs));
    {
        QByteArray data;
        for (const QString& e : entries)
            data += e.toLatin1() + '\0';
        // The QSettings object lives only in this block; destroying it writes the value to the
        // copy before the copy is used.
        QSettings other(theirs, QSettings::IniFormat);
        other.setValue(QStringLiteral("Options/Transverter OffsetsA"), data);
    }
    // QFile::copy does not overwrite an existing file, so the original is removed first.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(theirs, file));
}

QStringList Stored()
{
    QStringList stored;
    GetRegistry().GetStringArray("Transverter Offsets", stored);
    stored.sort();
    return stored;
}
} // namespace

// Two copies with the window open at once: what one adds, edits or removes
// does not undo what the other saved since it read the list.
TEST_F(OffsetsDialogTest, AnotherCopysChangesAreTakenInAtTheWrite)
{
    GetRegistry().WriteStringArray("Transverter Offsets", {"+116.000"});
    platform::SettingsStore::sync();
    CTransverterOffsetsDialog dialog;
    dialog.show();
    COwnListCtrl* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 1);
    std::deque<std::pair<int, QString>> answers;
    CTransverterOffsetsDialog::SetOffsetPrompt([&](QWidget*, int& mode, QString& offset) {
        if (answers.empty())
            return false;
        std::tie(mode, offset) = answers.front();
        answers.pop_front();
        return true;
    });

    // The other copy added 28 MHz: this copy's 50 MHz goes in beside it.
    OtherCopySaves({"+116.000", "+28.000"});
    answers = {{0, "50.000"}};
    // OnAdd rereads the stored list before writing, so the 28 MHz entry saved behind the dialog's
    // back survives and also shows in the list.
    dialog.OnAdd();
    EXPECT_EQ(Stored(), QStringList({"+116.000", "+28.000", "+50.000"}));
    ASSERT_EQ(list->GetItemCount(), 3) << "the list shows the other copy's offset too";
    ASSERT_GE(list->GetFirstSelectedItem(), 0);
    EXPECT_EQ(list->GetItemText(list->GetFirstSelectedItem(), 1), "50.000") << "the one added stays chosen";

    // The other copy removed 116 MHz: an edit here does not bring it back.
    OtherCopySaves({"+28.000", "+50.000"});
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SelectItem(i, list->GetItemText(i, 1) == QLatin1String("50.000"));
    answers = {{0, "144.000"}};
    dialog.OnEdit();
    EXPECT_EQ(Stored(), QStringList({"+144.000", "+28.000"}));
    EXPECT_EQ(list->GetItemCount(), 2);

    // Nothing changed elsewhere: a removal here is written as it is.
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SelectItem(i, list->GetItemText(i, 1) == QLatin1String("28.000"));
    testsupport::prompter().m_answers = {platform::IDYES};
    dialog.OnRemove();
    EXPECT_EQ(Stored(), QStringList({"+144.000"}));
}

// The field shows the offset as it stays once the keyboard has passed
// through it.
TEST(AddOffsetDialog, PassingThroughTheOffsetChangesNothing)
{
    for (const char* offset : {"116.000", ""}) {
        SCOPED_TRACE(offset);
        CAddOffsetDialog dialog(nullptr, 0, QString::fromLatin1(offset));
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const QString shown = dialog.GetOffsetEdit()->text();
        // Moving focus into the edit and out again, as Tab would, must leave its text as first
        // shown and its value at 116 000 kHz or 0.
        dialog.GetOffsetEdit()->setFocus(Qt::TabFocusReason);
        dialog.GetModeCombo()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dialog.GetOffsetEdit()->text().toStdString(), shown.toStdString());
        EXPECT_EQ(dialog.GetOffsetEdit()->GetFrequency(), *offset ? 116000u : 0u);
    }
}

TEST(AddOffsetDialog, OkWithoutChangeKeepsTheOffset)
{
    CAddOffsetDialog dialog(nullptr, 1, "116.000");
    dialog.show();
    EXPECT_EQ(dialog.GetModeCombo()->count(), 3);
    EXPECT_EQ(dialog.GetModeCombo()->GetCurSel(), 1);
    EXPECT_EQ(dialog.GetOffsetEdit()->GetFrequency(), 116000u);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetMode(), 1);
    EXPECT_EQ(dialog.GetOffset(), 116000u);

    CAddOffsetDialog empty(nullptr, 0, QString());
    empty.show();
    EXPECT_EQ(empty.GetOffsetEdit()->GetFrequency(), 0u);
    empty.GetOffsetEdit()->setFocus();
    // The empty mask holds eight digits, five before the point and three after, so "00050000"
    // fills it as 00050.000 MHz: 50 000 kHz, which formats back as "50.000".
    QTest::keyClicks(empty.GetOffsetEdit(), "00050000");
    empty.OnOK();
    EXPECT_EQ(empty.GetOffset(), 50000u);
    EXPECT_EQ(OffsetMHzText(empty.GetOffset()), "50.000");
}

// A new entry's offset left empty, or typed as zero, is asked for: the
// entry would convert nothing ("+0.000"). The dialog stays open.
TEST(AddOffsetDialog, AnOffsetOfNothingIsAskedFor)
{
    // Both an untouched field and a typed "0" count as no offset, and each must bring up exactly
    // one prompt.
    for (const char* typed : {"", "0"}) {
        SCOPED_TRACE(typed);
        CAddOffsetDialog dialog(nullptr, 0, QString());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.GetOffsetEdit()->text(), "_____.___ MHz") << "a new entry starts empty";
        dialog.GetOffsetEdit()->setFocus();
        QTest::keyClicks(dialog.GetOffsetEdit(), QString::fromLatin1(typed));
        testsupport::prompter().m_boxes.clear();
        dialog.OnOK();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "Please enter the transverter's offset.");
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Add Offset");
        EXPECT_TRUE(dialog.isVisible()) << "no entry is made";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}
