// The memory channel editor on real widgets: filling from a record, what
// marks it changed, the shift controls, range checks, storing, stepping and
// leaving it.
#include "MemoryTestSupport.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/MemoryChannelEditorDialog.h"
#include "shared/RegisteredEvent.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace memtest;
using E = CMemoryChannelEditorDialog;

namespace {
// The manager's stand-in: records what the editor posts.
class Parent : public QWidget {
public:
    // Records the editor's select and update messages as they arrive, keeping each message's two
    // parameters in arrival order, then hands every event on to QWidget so normal handling is not
    // lost.
    bool event(QEvent* event) override
    {
        if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelect))
            selects << QPair<int, int>(int(m->wParam()), int(m->lParam()));
        else if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgUpdate))
            updates << QPair<int, int>(int(m->wParam()), int(m->lParam()));
        return QWidget::event(event);
    }
    // Index and flag of each select message; after one Next from 9 and one Previous, the test
    // expects {3, 1} then {9, 1}.
    QList<QPair<int, int>> selects;
    // Index and flag of each update message; storing channel 3 still enabled gives (3, 1), and
    // storing channel 9 after disabling it gives (9, 0).
    QList<QPair<int, int>> updates;
};

// Raw bytes of a record, spaced for reading; SetUp loads them into channel 3, and
// FillsEveryControlFromTheRecord lists what the editor shows of them.
const char* const kRepeater = "85 44 00 4B 81 00 08 00 00 00 00 DE 5B D4 00 00 EA 60 52 50 54 20 52 37 20 20";

class Editor : public ::testing::Test {
protected:
    // Each test starts with no prompter boxes or answers left over, and with only channels 3 and 9
    // holding data, since a fresh list has none; FindNext and FindPrevious wrap between these two.
    void SetUp() override
    {
        testsupport::prompter().clear();
        QString text;
        // Spaces are dropped before the hex is read, and each byte becomes three zero-padded
        // decimal digits, the text form passed to SetRawFromText; a byte of 7 gives "007".
        for (char c : QByteArray::fromHex(QByteArray(kRepeater).replace(' ', "")))
            text += QString::asprintf("%03u", unsigned(uint8_t(c)));
        list.GetChannel(3)->SetRawFromText(text);
        makeRecord(*list.GetChannel(9), "NINE", 7074000);
    }
    template <class T>
    T* control(E& editor, unsigned id)
    {
        // qobject_cast gives null when the control with that id is not a T.
        return qobject_cast<T*>(editor.Control(id));
    }
    // Sets the selection, then emits activated, the signal a user's pick raises, so handlers
    // connected to it run as they would for a real choice.
    static void choose(COwnComboBox* combo, int index)
    {
        combo->SetCurSel(index);
        emit combo->activated(index);
    }
    static void typeFrequency(CFrequencyEdit* edit, uint32_t tenHz)
    {
        // Writes eight zero-padded digits into the field's places, in 10 Hz units: 6000000 becomes
        // "06000000", which the field reads as 60.000.00 MHz.
        edit->SetInputText(QString::asprintf("%8.8u", tenHz), 0, true);
    }

    CRadioMemoryList list;
    // Parent of every editor built in a test, so the editor's messages reach the lists above.
    Parent parent;
};
} // namespace

TEST_F(Editor, FillsEveryControlFromTheRecord)
{
    E editor(&parent, &list, 3, true);
    EXPECT_EQ(editor.windowTitle(), "Memory Channel Editor");
    // The heading counts channels from 1, so index 3 shows as 4.
    EXPECT_EQ(control<CColourStatic>(editor, E::IDC_CHANNEL)->text(), "Channel: 4");
    EXPECT_TRUE(control<QCheckBox>(editor, E::IDC_ENABLED)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(editor, E::IDC_SHOW_LABEL)->isChecked());
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_LABEL)->text(), "RPT_R7__") << "blanks show as the prompt";
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_RX)->GetFrequency(), 145725000u);
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_RX)->text(), "145.725.00 MHz");
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_TX)->GetFrequency(), 0u) << "not split: zeros";
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_OFFSET)->GetFrequency(), 600000u);
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_MODE)->currentText(), "FM");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_SHIFT)->currentText(), "Minus");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_TONE_MODE)->currentText(), "Tone (tx)");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_CTCSS)->currentText(), "88.5");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_CTCSS)->count(), 50);
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_DCS)->currentText(), "023");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_DCS)->count(), 104);
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_DCS)->itemText(103), "754");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_FM_STEP)->currentText(), "12.5 KHz");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_AM_STEP)->currentText(), "5 KHz");
    EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_SSB_STEP)->currentText(), "2.5 KHz");
    EXPECT_EQ(control<QGroupBox>(editor, E::IDC_GROUP)->title(), "Tx / Rx");
    // With the shift Minus, the TX field is off and the offset field is on; choosing the custom
    // shift reverses this.
    EXPECT_FALSE(control<CFrequencyEdit>(editor, E::IDC_TX)->isEnabled());
    EXPECT_TRUE(control<CFrequencyEdit>(editor, E::IDC_OFFSET)->isEnabled());
    // Save stays off until something is changed.
    EXPECT_FALSE(control<COXBitmapButton>(editor, E::IDC_SAVE)->isEnabled());
    EXPECT_FALSE(editor.IsDirty()) << "filling marks nothing";
}

TEST_F(Editor, TypingTheLabelShowsItAndMarksTheChange)
{
    // Channel 3 gets its label turned off and a TX frequency of zero, then is encoded back into
    // raw bytes before the editor reads it, so Show Label starts unchecked.
    list.GetChannel(3)->SetTagOn(false);
    list.GetChannel(3)->SetRxFrequencyHz(list.GetChannel(3)->GetRxFrequency());
    list.GetChannel(3)->SetTxFrequencyHz(0);
    list.GetChannel(3)->Encode();
    E editor(&parent, &list, 3, true);
    editor.show();
    auto* label = control<CFrequencyEdit>(editor, E::IDC_LABEL);
    EXPECT_FALSE(control<QCheckBox>(editor, E::IDC_SHOW_LABEL)->isChecked());
    label->setFocus();
    label->setCursorPosition(0);
    // Typing at place 0 overwrites the first two label places. Old "RPT_R7__" is stored as "ABT R7
    // ": the rest of the old label is kept, and prompt underscores are stored as spaces.
    QTest::keyClicks(label, "AB");
    EXPECT_TRUE(control<QCheckBox>(editor, E::IDC_SHOW_LABEL)->isChecked());
    EXPECT_TRUE(editor.IsDirty());
    EXPECT_EQ(editor.windowTitle(), "Memory Channel Editor (save needed)");
    EXPECT_TRUE(control<COXBitmapButton>(editor, E::IDC_SAVE)->isEnabled());

    // Storing writes into the list's record, clears the change mark (plain title, Save off again)
    // and posts one update for channel 3.
    ASSERT_TRUE(editor.Store());
    EXPECT_EQ(list.GetChannel(3)->GetTag(), "ABT R7  ");
    EXPECT_TRUE(list.GetChannel(3)->IsTagOn());
    EXPECT_TRUE(list.GetChannel(3)->IsModified());
    EXPECT_EQ(editor.windowTitle(), "Memory Channel Editor");
    EXPECT_FALSE(control<COXBitmapButton>(editor, E::IDC_SAVE)->isEnabled());
    // The update comes through the event loop, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(waitFor([&] { return parent.updates.size() == 1; }));
    EXPECT_EQ(parent.updates.first(), (QPair<int, int>(3, 1)));
}

// Tab round the whole editor without typing: every field shows what it
// showed, and nothing is marked as changed. A zero offset and a repeater's
// shift alike.
TEST_F(Editor, PassingThroughTheFieldsChangesNothing)
{
    // Channel 9 is simplex and channel 3 has a repeater shift; both must come through a pass over
    // every field unchanged.
    for (int index : {9, 3}) {
        SCOPED_TRACE(index);
        E editor(&parent, &list, index, true);
        editor.show();
        editor.activateWindow();
        // Key clicks go to the focus widget, so the window has to be active before tabbing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        const QList<CFrequencyEdit*> fields = editor.findChildren<CFrequencyEdit*>();
        QStringList shown;
        for (CFrequencyEdit* f : fields)
            shown << f->text();
        control<CFrequencyEdit>(editor, E::IDC_LABEL)->setFocus();
        QSet<QWidget*> passed;
        // Sixty Tab presses, each sent to whichever widget has focus; the set collects every
        // widget reached, and the checks below need the offset and RX fields among them.
        for (int i = 0; i < 60; ++i) {
            passed << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_TRUE(passed.contains(control<CFrequencyEdit>(editor, E::IDC_OFFSET)));
        EXPECT_TRUE(passed.contains(control<CFrequencyEdit>(editor, E::IDC_RX)));
        QStringList after;
        for (CFrequencyEdit* f : fields)
            after << f->text();
        EXPECT_EQ(after, shown);
        EXPECT_FALSE(editor.IsDirty());
        EXPECT_EQ(editor.windowTitle(), "Memory Channel Editor");
    }
}

TEST_F(Editor, CustomShiftIsASplitWithItsOwnTxFrequency)
{
    E editor(&parent, &list, 3, true);
    // Index 3 of the shift list is the custom split: the group becomes Rx only, TX frequency and
    // TX mode are enabled, and the offset is disabled.
    choose(control<COwnComboBox>(editor, E::IDC_SHIFT), 3);
    EXPECT_EQ(control<QGroupBox>(editor, E::IDC_GROUP)->title(), "Rx");
    EXPECT_TRUE(control<CFrequencyEdit>(editor, E::IDC_TX)->isEnabled());
    EXPECT_TRUE(control<COwnComboBox>(editor, E::IDC_TX_MODE)->isEnabled());
    EXPECT_FALSE(control<CFrequencyEdit>(editor, E::IDC_OFFSET)->isEnabled());
    EXPECT_TRUE(editor.IsDirty());

    // A TX frequency no receive range holds is refused, the field focused.
    typeFrequency(control<CFrequencyEdit>(editor, E::IDC_TX), 6000000);  // 60 MHz
    // A refused store leaves the record unmodified and raises exactly one box.
    EXPECT_FALSE(editor.Store());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Tx Frequency Out of Range");
    EXPECT_FALSE(list.GetChannel(3)->IsModified());

    // 43350000 in 10 Hz units is 433.500.00 MHz, which the record stores in Hz as 433500000.
    typeFrequency(control<CFrequencyEdit>(editor, E::IDC_TX), 43350000);
    choose(control<COwnComboBox>(editor, E::IDC_TX_MODE), 1);
    ASSERT_TRUE(editor.Store());
    const CMemoryChannel& c = *list.GetChannel(3);
    EXPECT_EQ(c.GetShift(), 3);
    EXPECT_EQ(c.GetTxFrequency(), 433500000u);
    EXPECT_EQ(c.GetTxModeText(), "USB");
    // The mask keeps only bits 0 and 2 of byte 5, so other flags in that byte do not affect the
    // check.
    EXPECT_EQ(c.GetRawByte(5) & 0x05, 0x01 | 0x04) << "TX in a higher range than RX";
    EXPECT_EQ(c.GetRange(), 4) << "2 m";
}

TEST_F(Editor, RxFrequencyIsCheckedAndStoredInTenHertzUnits)
{
    E editor(&parent, &list, 9, false);
    typeFrequency(control<CFrequencyEdit>(editor, E::IDC_RX), 6000000);  // 60 MHz: no range
    EXPECT_FALSE(editor.Store());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Rx Frequency Out of Range");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "The value 60.000.00 MHz is out of range.\n \nTo define valid Rx frequency ranges, select Program "
              "Options (F8).");

    // 700000 in 10 Hz units is 7.000.00 MHz, which falls in range 0; GetWord32(10) shows the raw
    // record keeps the 10 Hz value, not Hz.
    typeFrequency(control<CFrequencyEdit>(editor, E::IDC_RX), 700000);
    control<QCheckBox>(editor, E::IDC_ENABLED)->click();  // disabled, data kept
    ASSERT_TRUE(editor.Store());
    const CMemoryChannel& c = *list.GetChannel(9);
    EXPECT_EQ(c.GetWord32(10), 700000u);
    EXPECT_EQ(c.GetRange(), 0);
    EXPECT_FALSE(c.IsUsed());
    EXPECT_TRUE(c.HasFrequency());
    EXPECT_TRUE(waitFor([&] { return !parent.updates.isEmpty(); }));
    EXPECT_EQ(parent.updates.first(), (QPair<int, int>(9, 0)));
}

// A number typed into a field's empty leading places ("145" in
// "___.___.__", "6" in "__.___.__") is what the field shows once left
// (145.000.00 MHz, 6.000.00 MHz), not the digits read as they stand.
TEST_F(Editor, ANumberTypedIntoAnEmptyFieldIsTakenAsTheFieldShowsIt)
{
    E editor(&parent, &list, 9, false);
    // Placeholders follow the typed digits: "145_____" is taken as 145.000.00 MHz, which is
    // 14500000 in 10 Hz units, not 145 tens of hertz.
    control<CFrequencyEdit>(editor, E::IDC_RX)->SetInputText(QStringLiteral("145_____"), 0, true);
    // The offset's seven places: "6______" is 6.000.00 MHz, stored as 600000 in 10 Hz units.
    control<CFrequencyEdit>(editor, E::IDC_OFFSET)->SetInputText(QStringLiteral("6______"), 0, true);
    ASSERT_TRUE(editor.Store()) << (testsupport::prompter().m_boxes.isEmpty()
                                        ? std::string()
                                        : testsupport::prompter().m_boxes[0].text.toStdString());
    const CMemoryChannel& c = *list.GetChannel(9);
    EXPECT_EQ(c.GetWord32(10), 14500000u);
    EXPECT_EQ(c.GetOffset(), 600000u);
    EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_RX)->text(), "145.000.00 MHz");
}

// With the shift Minus or Plus, an Offset emptied by the keys is no zero
// shift: OK (and every other way of storing) is refused with a word, the
// editor stays with what it shows and the field has the keyboard. A shift
// left as it is or typed again, and a blank with no repeater shift are stored.
TEST_F(Editor, ABlankOffsetWithARepeaterShiftIsRefused)
{
    enum Leave { OK, NEXT, CANCEL_YES };
    const struct {
        const char* what;
        int shift;  // 0 Simplex, 1 Minus, 2 Plus
        const char* typed;  // after Ctrl+A; nullptr: the field left alone
        Leave leave;
        bool stored;
        uint32_t offset;  // stored, 10 Hz units
    } cases[] = {
        {"Minus, blank, OK", 1, "", OK, false, 0},
        {"Plus, blank, OK", 2, "", OK, false, 0},
        {"Minus, blank, Next", 1, "", NEXT, false, 0},
        {"Plus, blank, Cancel then Yes", 2, "", CANCEL_YES, false, 0},
        {"Simplex, blank, OK", 0, "", OK, true, 0},
        {"Plus, left alone, OK", 2, nullptr, OK, true, 60000},
        {"Plus, emptied then 1 typed, OK", 2, "1", OK, true, 100000},
    };
    // Each case uses its own list with a copy of channel 3, so a store in one case cannot carry
    // into the next. The shared original keeps its offset of 60000, which is 600 kHz.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::prompter().clear();
        CRadioMemoryList channels;
        channels.GetChannel(3)->CopyFrom(*list.GetChannel(3));
        E editor(&parent, &channels, 3, true);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        choose(control<COwnComboBox>(editor, E::IDC_SHIFT), c.shift);
        auto* offset = control<CFrequencyEdit>(editor, E::IDC_OFFSET);
        if (c.typed) {
            offset->setFocus();
            // Ctrl+A then Delete empties every place, which the field shows as prompt characters
            // only.
            QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(offset, Qt::Key_Delete);
            ASSERT_EQ(offset->text(), "__.___.__ MHz");
            // "1" typed into the emptied offset is 1.000.00 MHz, stored as 100000; this is the
            // same leading-place rule as for RX.
            QTest::keyClicks(offset, c.typed);
        }
        // Focus moves to RX as a user would before leaving, and the texts are taken after that, so
        // the checks can show that a refusal changes nothing on screen.
        control<CFrequencyEdit>(editor, E::IDC_RX)->setFocus();
        const QString shown = offset->text();
        const QString rx = control<CFrequencyEdit>(editor, E::IDC_RX)->text();
        if (c.leave == OK)
            editor.OnOK();
        else if (c.leave == NEXT)
            editor.OnNext();
        else {
            // Cancel first asks whether to save; Yes leads into the same store, so the refusal is
            // the second of two boxes.
            testsupport::prompter().m_answers = {platform::IDYES};
            editor.OnCancel();
        }
        const CMemoryChannel& record = *channels.GetChannel(3);
        EXPECT_EQ(record.IsModified(), c.stored);
        if (c.stored) {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
            EXPECT_EQ(record.GetShift(), c.shift);
            EXPECT_EQ(record.GetOffset(), c.offset);
            continue;
        }
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), c.leave == CANCEL_YES ? 2 : 1);
        EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "Please enter a shift.");
        EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Memory Channel Editor");
        EXPECT_TRUE(editor.isVisible()) << "the editor stays";
        EXPECT_EQ(editor.GetIndex(), 3);
        EXPECT_TRUE(editor.IsDirty());
        EXPECT_EQ(offset->text(), shown);
        EXPECT_EQ(control<CFrequencyEdit>(editor, E::IDC_RX)->text(), rx);
        EXPECT_EQ(control<COwnComboBox>(editor, E::IDC_SHIFT)->GetSelectedData(), uint32_t(c.shift));
        // The refused field gets the keyboard back.
        EXPECT_EQ(QApplication::focusWidget(), offset);
        EXPECT_EQ(record.GetOffset(), 60000u) << "the record keeps its shift";
    }
}

// A zero offset is a value, not an empty field: it shows its digits, also
// once the field is passed through, and a record with a repeater shift and
// a zero offset is stored as it is, not refused as a blank shift.
TEST_F(Editor, AZeroOffsetShowsItsDigitsAndIsStoredAsItIs)
{
    const struct {
        const char* what;
        int channel;
        int shift;
    } cases[] = {{"simplex", 9, 0}, {"minus", 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::prompter().clear();
        CMemoryChannel& record = *list.GetChannel(c.channel);
        // The offset is set to zero and encoded while the channel keeps its shift, so the editor
        // opens on a real zero value, not an empty field.
        record.SetOffset(0);
        record.Encode();
        ASSERT_EQ(record.GetShift(), c.shift);
        E editor(&parent, &list, c.channel, true);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        auto* offset = control<CFrequencyEdit>(editor, E::IDC_OFFSET);
        EXPECT_EQ(offset->text(), "00.000.00 MHz");
        // Focus enters the field and leaves it without typing; the digits must stay and not turn
        // into prompt characters.
        offset->setFocus();
        control<CFrequencyEdit>(editor, E::IDC_RX)->setFocus();
        EXPECT_EQ(offset->text(), "00.000.00 MHz");
        editor.OnOK();
        EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty())
            << testsupport::prompter().m_boxes.value(0).text.toStdString();
        EXPECT_FALSE(editor.isVisible()) << "the editor stays";
        EXPECT_EQ(record.GetShift(), c.shift);
        EXPECT_EQ(record.GetOffset(), 0u);
    }
}

TEST_F(Editor, NextAndPreviousWrapRoundTheEntriesWithData)
{
    // Only 3 and 9 hold data: from 9, Next wraps to 3, and from 0, Previous wraps back to 9.
    EXPECT_EQ(E::FindNext(list, 9), 3);
    EXPECT_EQ(E::FindNext(list, 3), 9);
    EXPECT_EQ(E::FindPrevious(list, 3), 9);
    EXPECT_EQ(E::FindPrevious(list, 0), 9);
    CRadioMemoryList one;
    makeRecord(*one.GetChannel(5), "ONLY", 7000000);
    // A lone entry is its own next and previous; a list with no data gives -1.
    EXPECT_EQ(E::FindNext(one, 5), 5);
    EXPECT_EQ(E::FindPrevious(one, 5), 5);
    CRadioMemoryList none;
    EXPECT_EQ(E::FindNext(none, 5), -1);

    E editor(&parent, &list, 9, true);
    editor.OnNext();
    EXPECT_EQ(editor.GetIndex(), 3);
    EXPECT_EQ(control<CColourStatic>(editor, E::IDC_CHANNEL)->text(), "Channel: 4");
    editor.OnPrevious();
    EXPECT_EQ(editor.GetIndex(), 9);
    // Each move posts a select carrying the new index and 1.
    EXPECT_TRUE(waitFor([&] { return parent.selects.size() == 2; }));
    EXPECT_EQ(parent.selects, (QList<QPair<int, int>>{{3, 1}, {9, 1}}));

    // A change is stored before moving on; a refused store stays put.
    typeFrequency(control<CFrequencyEdit>(editor, E::IDC_RX), 6000000);
    // 60 MHz lies in no range, so the store made before moving fails and the index stays 9.
    editor.OnNext();
    EXPECT_EQ(editor.GetIndex(), 9);
}

TEST_F(Editor, LeavingWithAndWithoutChanges)
{
    {
        E editor(&parent, &list, 9, true);
        // Each block runs the editor modally, with the action given to whenModal driving it, and
        // checks what DoModal returns.
        whenModal<E>([](E* e) { e->OnOK(); });
        EXPECT_EQ(editor.DoModal(), platform::IDOK) << "nothing changed: OK at once";
        EXPECT_FALSE(list.GetChannel(9)->IsModified());
    }
    {
        E editor(&parent, &list, 9, true);
        whenModal<E>([&](E* e) {
            control<QCheckBox>(*e, E::IDC_ATTENUATOR)->click();
            e->OnCancel();
        });
        // No declines the save: the attenuator click is dropped, and nothing counts as stored.
        testsupport::prompter().m_answers = {platform::IDNO};
        EXPECT_EQ(editor.DoModal(), platform::IDCANCEL);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "You have outstanding changes - save them?");
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Cancel");
        EXPECT_FALSE(list.GetChannel(9)->IsAttenuatorOn());
        EXPECT_FALSE(editor.WasStored());
    }
    {
        E editor(&parent, &list, 9, true);
        whenModal<E>([&](E* e) {
            control<QCheckBox>(*e, E::IDC_ATTENUATOR)->click();
            e->OnCancel();
        });
        // Yes stores first, yet DoModal still returns IDCANCEL; WasStored is what tells the caller
        // that a store happened.
        testsupport::prompter().m_answers = {platform::IDYES};
        EXPECT_EQ(editor.DoModal(), platform::IDCANCEL) << "stored, yet ended as cancelled";
        EXPECT_TRUE(list.GetChannel(9)->IsAttenuatorOn());
        EXPECT_TRUE(editor.WasStored());
    }
}
