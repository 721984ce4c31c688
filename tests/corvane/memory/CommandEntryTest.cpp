// Command entry on the simulator: a typed frame sent raw with its reply
// listed byte by byte, the refusal of writes to the first EEPROM bytes, a
// silent radio, and the bytes remembered for the next time.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/memory/CommandEntryDialog.h"
#include "corvane/memory/ToolSupport.h"
#include "shared/Registry.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/LayoutCheck.h"

#include <QApplication>

#include <QPushButton>
#include <QTest>

using namespace memtest;

namespace {
using CommandEntry = MemoryRadio;

// Fills the five byte fields in order from the list, so the list must hold at least five strings.
void type(CCommandEntryDialog& dialog, const QStringList& bytes)
{
    for (int i = 0; i < 5; ++i)
        dialog.GetByteEdit(i)->SetInputText(bytes[i], 0, true);
}
} // namespace

TEST(CommandEntryBits, BitsRunFromSevenToZero)
{
    // 0xA5 is 1010 0101, so bit 7 comes first on the left and bit 0 last.
    EXPECT_EQ(ToolSupport::BitsText(0xA5), "10100101");
    EXPECT_EQ(ToolSupport::BitsText(0x00), "00000000");
    EXPECT_EQ(ToolSupport::BitsText(0x80), "10000000");
}

TEST_F(CommandEntry, FrameIsSentRawAndTheReplyListed)
{
    start();
    CCommandEntryDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Command Entry");
    // Before anything is sent, the status shows its placeholder and every byte field shows 00.
    EXPECT_EQ(dialog.GetStatus(), "Status");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.GetByteEdit(i)->text(), "00");
    // Read EEPROM 0x0055: two reply bytes.
    type(dialog, {"00", "55", "00", "00", "BB"});
    // Clicking goes through the button's connection, while the second send below calls OnSend
    // directly, so both paths are covered.
    dialog.GetSendButton()->click();
    // The typed bytes 00 55 00 00 BB must go out as the same frame that readFrame builds for
    // address 0x55.
    EXPECT_EQ(newFrames(), QList<QByteArray>({readFrame(0x55)}));
    EXPECT_EQ(dialog.GetStatus(), "2 byte(s) returned.");
    COwnListCtrl* list = dialog.GetReplyList();
    // ASSERT stops the test here, so the row reads below never index past a short list.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetColumnHeading(2), "Bits (7-0)");
    // Column 0 holds the reply byte's index, column 1 its hex value and column 2 its bits.
    EXPECT_EQ(list->GetItemText(0, 0), "0");
    EXPECT_EQ(list->GetItemText(0, 1), QString::asprintf("%02X", sim->eepromByte(0x55)));
    EXPECT_EQ(list->GetItemText(0, 2), ToolSupport::BitsText(sim->eepromByte(0x55)));
    EXPECT_EQ(list->GetItemText(1, 0), "1");

    // Frequency and mode: five bytes, rows 0 to 4.
    type(dialog, {"00", "00", "00", "00", "03"});
    dialog.OnSend();
    EXPECT_EQ(dialog.GetStatus(), "5 byte(s) returned.");
    // Five rows, not seven, show that each send replaces the earlier reply rows.
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(4, 0), "4");
}

TEST_F(CommandEntry, WritesToTheFirstEepromBytesAreRefused)
{
    start();
    CCommandEntryDialog dialog;
    type(dialog, {"00", "04", "00", "00", "BC"});
    dialog.OnSend();
    // Address 0x0004 falls inside the protected 0x0000 to 0x0005 span, so the write is refused
    // before any frame is sent and no rows appear.
    EXPECT_EQ(dialog.GetStatus(), "Error - cannot write to address 0x0000 to 0x0005");
    EXPECT_EQ(dialog.GetReplyList()->GetItemCount(), 0);
    EXPECT_TRUE(newFrames().isEmpty());

    // 0x0006 is the first address past the protected span, so this write is sent and the simulator
    // then holds 0x12 at byte 6.
    type(dialog, {"00", "06", "12", "34", "BC"});
    dialog.OnSend();
    EXPECT_EQ(newFrames(), QList<QByteArray>({QByteArray::fromHex("00061234BC")}));
    EXPECT_EQ(sim->eepromByte(6), 0x12);
    // Reading 0x0004 with BB is still sent: only the BC write was refused there.
    type(dialog, {"00", "04", "00", "00", "BB"});
    dialog.OnSend();
    EXPECT_EQ(newFrames(), QList<QByteArray>({readFrame(0x04)}));
}

TEST_F(CommandEntry, SilentRadioReturnsNothing)
{
    // The simulator is started so that it never answers opcode F7, and the dialog reports zero
    // bytes rather than an error.
    start({QStringLiteral("no-answer:op=F7")});
    CCommandEntryDialog dialog;
    type(dialog, {"00", "00", "00", "00", "F7"});
    dialog.OnSend();
    EXPECT_EQ(dialog.GetStatus(), "0 byte(s) returned.");
    EXPECT_EQ(dialog.GetReplyList()->GetItemCount(), 0);
}

TEST_F(CommandEntry, BytesSentAreOfferedNextTime)
{
    start();
    {
        // The inner scope ends this dialog before the registry is read.
        CCommandEntryDialog dialog;
        type(dialog, {"00", "00", "00", "00", "E7"});
        dialog.OnSend();
    }
    EXPECT_EQ(GetRegistry().GetDialogString(286, 1086), "E7");
    CCommandEntryDialog again;
    EXPECT_EQ(again.GetByteEdit(4)->text(), "E7");
    // Field 0 comes back as the 00 that was typed.
    EXPECT_EQ(again.GetByteEdit(0)->text(), "00");
}

// A long status after Send wraps on its own line: Send and Cancel stay in
// the window, at the default font and one point larger.
TEST_F(CommandEntry, ALongStatusKeepsTheButtonsInTheWindow)
{
    start();
    auto check = [] {
        CCommandEntryDialog dialog;
        // A fixed 360 pixel width makes the long error status wrap.
        dialog.resize(360, dialog.sizeHint().height());
        dialog.show();
        type(dialog, {"00", "02", "00", "00", "BC"});
        dialog.GetSendButton()->click();
        // Pending layout events are processed before any geometry is measured.
        QApplication::processEvents();
        EXPECT_EQ(dialog.GetStatus(), "Error - cannot write to address 0x0000 to 0x0005");
        EXPECT_EQ(dialog.width(), 360);
        const QStringList problems = testsupport::layoutProblems(&dialog);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        // Every push button must lie wholly inside the dialog's rectangle.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
    };
    check();
    // The same check runs again with the font one point larger.
    testsupport::withLargerFont(check);
}

// Return in a byte field confirms it and moves on; nothing reaches the radio
// until Return (or Space) is pressed on Send itself.
TEST_F(CommandEntry, ReturnInTheBytesSendsNothing)
{
    start();
    CCommandEntryDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Send is not the default button, so Return in a byte field cannot trigger it.
    EXPECT_FALSE(dialog.GetSendButton()->isDefault());
    QWidget* last = dialog.GetByteEdit(0);
    last->setFocus();
    // Starting in field 0, the five presses move through fields 1 to 4 and then onto Send.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return}) {
        QTest::keyClick(last, key);
        QApplication::processEvents();
        // Focus is read again because each key press has moved it.
        last = QApplication::focusWidget();
    }
    EXPECT_EQ(last, dialog.GetSendButton());
    EXPECT_EQ(dialog.GetStatus(), "Status");
    EXPECT_TRUE(newFrames().isEmpty());

    type(dialog, {"00", "00", "00", "00", "F7"});
    // Return on the focused Send button sends the frame, and the F7 request gets one byte back.
    QTest::keyClick(dialog.GetSendButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.GetStatus(), "1 byte(s) returned.");
    EXPECT_EQ(newFrames(), QList<QByteArray>({QByteArray::fromHex("00000000F7")}));
}
