// The calibration table and dialog against the simulator: the 77 rows in
// table order, one read per byte pair of 0x07..0x54, a changed byte written
// through the verified write and shown after the reload, the value dialog's
// button rules, and the saved table.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/memory/CalibrationDialog.h"
#include "corvane/memory/CalibrationTable.h"
#include "platform/DataFolder.h"
#include "shared/TextFile.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/ListExport.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "support/WaitWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

using namespace memtest;

namespace {
QByteArray writeFrame(uint32_t address, uint8_t first, uint8_t second)
{
    return QByteArray::fromHex(QString::asprintf("%04X%02X%02XBC", address, first, second).toLatin1());
}

uint8_t simCalibration(int address)
{
    return uint8_t(0x30 + ((address * 37) % 0x90));
}

class Calibration : public MemoryRadio {
protected:
    void TearDown() override
    {
        CCalibrationDialog::SetValueDialogRunner({});
        CListExport::SetViewerLauncher({});
        MemoryRadio::TearDown();
    }
    // The dialog as the main frame opens it, once its first read is done.
    std::unique_ptr<CCalibrationDialog> open()
    {
        auto dialog = std::make_unique<CCalibrationDialog>();
        dialog->show();
        EXPECT_TRUE(waitFor([&] { return dialog->GetReloadCount() == 1; }));
        return dialog;
    }
    int rowOf(const CCalibrationDialog& dialog, uint32_t address)
    {
        for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
            if (dialog.GetList()->GetItemData(i) == address)
                return i;
        return -1;
    }
};
} // namespace

TEST(CalibrationTable, RowsRunUpTheAddressesWithTheVoltmeterPairTogether)
{
    ASSERT_EQ(CalibrationTable::kCount, 77);
    EXPECT_EQ(CalibrationTable::LowestAddress(), 0x07);
    EXPECT_EQ(CalibrationTable::HighestAddress(), 0x53);
    QList<int> addresses;
    for (int i = 0; i < CalibrationTable::kCount; ++i)
        addresses << CalibrationTable::Row(i).nAddress;
    QList<int> expected;
    for (int a = 0x07; a <= 0x17; ++a)
        expected << a;
    expected << 0x53;
    for (int a = 0x18; a <= 0x52; ++a)
        expected << a;
    EXPECT_EQ(addresses, expected);
    EXPECT_EQ(CalibrationTable::Name(17), "Voltmeter Calibration (Factor)");
    EXPECT_TRUE(CalibrationTable::Description(17).isEmpty());
    EXPECT_EQ(CalibrationTable::Name(0), "HF1 Rx Gain");
    EXPECT_EQ(CalibrationTable::Name(76), "USB BFO Frequency");
    EXPECT_EQ(CalibrationTable::Description(6),
              "This adjusts the amount of signal required for an S-9 reading in the AM/SSB/CW modes on all bands.");
    for (int i = 0; i < CalibrationTable::kCount; ++i) {
        if (i != 17)
            EXPECT_FALSE(CalibrationTable::Description(i).isEmpty()) << CalibrationTable::Name(i).toStdString();
    }
}

TEST_F(Calibration, OpeningReadsEveryPairOnceAndShowsTheTableInItsOrder)
{
    start();
    auto dialog = open();
    COwnListCtrl* list = dialog->GetList();
    ASSERT_EQ(list->GetItemCount(), 77);
    EXPECT_EQ(dialog->windowTitle(), "Calibration");
    EXPECT_EQ(list->GetColumnHeading(0), "Entry");
    EXPECT_EQ(list->GetColumnHeading(4), "Description");
    for (int i = 0; i < 77; ++i) {
        const int address = CalibrationTable::Row(i).nAddress;
        EXPECT_EQ(list->GetItemText(i, 0), CalibrationTable::Name(i));
        EXPECT_EQ(list->GetItemText(i, 1), QString::asprintf("%04X", address));
        EXPECT_EQ(list->GetItemText(i, 2), QString::number(simCalibration(address)));
        EXPECT_EQ(list->GetItemText(i, 3), QString::asprintf("%02X", simCalibration(address)));
    }

    QList<QByteArray> expectedFrames;
    QStringList expectedCaptions;
    for (int a = 0x07; a <= 0x53; a += 2) {
        expectedFrames << readFrame(uint32_t(a));
        expectedCaptions << QString::asprintf("Reading %04X", a);
    }
    expectedCaptions << "Ready";
    EXPECT_EQ(newFrames(), expectedFrames);
    EXPECT_EQ(dialog->GetProgressHistory(), expectedCaptions);
    EXPECT_EQ(dialog->GetProgress()->GetPos(), 77);

    // A column click sorts; the address order comes back with the first column.
    list->OnColumnClick(2);
    EXPECT_NE(list->GetItemText(0, 0), "HF1 Rx Gain");
}

// Two replies late, the first after its read gave up and during the next
// one, which takes it whole for its own (0011 is given 000F's bytes). The
// bytes that come after show it may be another frame's reply: that pair is
// read again, and every value shown is the radio's.
TEST_F(Calibration, APairThatTookAnEarlierFramesReplyIsReadAgain)
{
    start({QStringLiteral("late-answer:op=BB,delay=1000,after=4,count=1"),
           QStringLiteral("late-answer:op=BB,delay=500,after=5,count=1")});
    auto dialog = open();
    COwnListCtrl* list = dialog->GetList();
    ASSERT_EQ(list->GetItemCount(), 77);
    for (int i = 0; i < 77; ++i) {
        const int address = CalibrationTable::Row(i).nAddress;
        const QString shown = list->GetItemText(i, 2);
        if (address == 0x0F || address == 0x10)
            EXPECT_EQ(shown, "?") << "its read gave up";
        else
            EXPECT_EQ(shown, QString::number(simCalibration(address))) << QString::asprintf("%04X", address).toStdString();
    }
    EXPECT_EQ(newFrames().count(readFrame(0x11)), 2) << "0011 not read again";
}

// The radio slow from address 0017 on: the wait window's Cancel ends the
// read at once, and with the line unplugged the radio is given up after
// three addresses. The values not read show unknown, never 0, and cannot be
// changed; the window says what was and was not read.
TEST_F(Calibration, AReadGivenUpShowsWhatWasNotReadAndItCannotBeChanged)
{
    const struct {
        const char* what;
        bool unplug;
        const char* told;
    } cases[] = {
        {"Cancel", false, "Cancelled: the rest of the range was not read.\n \nAddresses 0007 to "},
        {"unplugged", true,
         "The FT-817 did not answer for 3 addresses in a row, so the rest of the range was not read.\n \n"
         "Addresses 0007 to 001C were asked for; 001D to 0053 were not.\n \n"
         "The values not read show \"?\"; Reload reads them again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({QStringLiteral("late-answer:delay=150,after=8,count=10")});  // 0007 to 0015 at the radio's pace
        auto dialog = std::make_unique<CCalibrationDialog>();
        qsizetype framesThen = -1;
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (framesThen >= 0 || dialog->GetProgressHistory().isEmpty())
                return;
            if (c.unplug) {
                if (dialog->GetProgressHistory().last() != "Reading 0017")
                    return;
                framesThen = sim->frames().size();
                ASSERT_TRUE(sim->unplug());
                return;
            }
            if (QProgressDialog* wait = testsupport::ShownWaitWindow()) {
                framesThen = sim->frames().size();
                QPushButton* cancel = testsupport::WaitWindowCancel(*wait);
                ASSERT_NE(cancel, nullptr);
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        hand.start(5);
        dialog->show();
        ASSERT_TRUE(waitFor([&] { return dialog->GetReloadCount() == 1 && !testsupport::prompter().m_boxes.isEmpty(); }));
        hand.stop();
        ASSERT_GE(framesThen, 0);
        EXPECT_EQ(dialog->GetProgressHistory().last(), "Not finished");
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const QString told = testsupport::prompter().m_boxes[0].text;
        EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
        EXPECT_EQ(testsupport::prompter().m_boxes[0].style & 0xF0,
                  c.unplug ? platform::MB_ICONERROR : platform::MB_ICONWARNING);
        if (!c.unplug)
            EXPECT_LE(sim->frames().size() - framesThen, 1) << "nothing asked after Cancel";

        COwnListCtrl* list = dialog->GetList();
        const int read = rowOf(*dialog, 0x07);
        const int notRead = rowOf(*dialog, 0x20);
        EXPECT_EQ(list->GetItemText(read, 2), QString::number(simCalibration(0x07)));
        EXPECT_EQ(list->GetItemText(notRead, 2), "?");
        EXPECT_EQ(list->GetItemText(notRead, 3), "??");
        int runs = 0;
        CCalibrationDialog::SetValueDialogRunner([&](CCalibrationValueDialog&) { ++runs; });
        list->SelectItem(notRead, true);
        EXPECT_FALSE(dialog->GetChangeButton()->IsEnabled());
        dialog->OnChange();
        EXPECT_EQ(runs, 0) << "a value not read cannot be changed";
        list->DeselectAll();
        list->SelectItem(read, true);
        EXPECT_TRUE(dialog->GetChangeButton()->IsEnabled());
        dialog.reset();
        TearDown();
    }
}

TEST_F(Calibration, OpenedWhileAnotherExchangeWaitsForTheRadioReadsOnceItIsOver)
{
    // The window comes up while the front panel's read waits for a slow
    // radio: its reading starts once that read is over, not refused meanwhile.
    start({QStringLiteral("late-answer:op=BB,delay=300,count=1")}, {}, true);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    auto dialog = std::make_unique<CCalibrationDialog>();
    dialog->show();
    uint8_t first = 0;
    uint8_t second = 0;
    EXPECT_TRUE(app->GetCatLink().ReadEepromAt(0x0055, first, second));
    ASSERT_TRUE(waitFor([&] { return dialog->GetReloadCount() == 1; }));
    for (int i = 0; i < 77; ++i)
        EXPECT_EQ(dialog->GetList()->GetItemText(i, 2), QString::number(simCalibration(CalibrationTable::Row(i).nAddress)))
            << i;
}

TEST_F(Calibration, ButtonsFollowTheSelection)
{
    start();
    auto dialog = open();
    EXPECT_FALSE(dialog->GetChangeButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetSaveButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetViewerButton()->IsEnabled());
    int runs = 0;
    CCalibrationDialog::SetValueDialogRunner([&](CCalibrationValueDialog&) { ++runs; });
    dialog->OnChange();
    EXPECT_EQ(runs, 0) << "no entry selected";
    dialog->GetList()->SelectItem(3, true);
    EXPECT_TRUE(dialog->GetChangeButton()->IsEnabled());
}

TEST_F(Calibration, ChangedValueIsWrittenVerifiedAndShownAfterTheReload)
{
    start();
    auto dialog = open();
    newFrames();
    const int row = rowOf(*dialog, 0x0D);
    dialog->GetList()->SelectItem(row, true);
    const uint8_t neighbour = sim->eepromByte(0x0E);
    CCalibrationDialog::SetValueDialogRunner([&](CCalibrationValueDialog& value) {
        EXPECT_EQ(value.GetAddress(), 0x0Du);
        EXPECT_EQ(value.GetValueEdit()->text(), QString::number(simCalibration(0x0D)));
        EXPECT_FALSE(value.GetApplyButton()->isEnabled());
        QTest::keyClick(value.GetValueEdit(), Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(value.GetValueEdit(), Qt::Key_Backspace);
        QTest::keyClicks(value.GetValueEdit(), "123");
        EXPECT_TRUE(value.GetApplyButton()->isEnabled());
        EXPECT_TRUE(value.GetOkButton()->isEnabled());
        value.GetApplyButton()->click();
        EXPECT_FALSE(value.GetApplyButton()->isEnabled());
        EXPECT_FALSE(value.GetOkButton()->isEnabled());
        // Cancel after Apply: the value stays in the radio.
        value.reject();
    });
    dialog->OnChange();

    EXPECT_EQ(sim->eepromByte(0x0D), 123);
    EXPECT_EQ(sim->eepromByte(0x0E), neighbour);
    const QList<QByteArray> frames = newFrames();
    ASSERT_GE(frames.size(), 5);
    EXPECT_EQ(frames.mid(0, 5), QList<QByteArray>({readFrame(0x0D), readFrame(0x0D), readFrame(0x0D),
                                                   writeFrame(0x0D, 123, neighbour), readFrame(0x0D)}));
    // The reload that follows reads the whole area again.
    EXPECT_EQ(frames.size(), 5 + 39);
    EXPECT_EQ(dialog->GetReloadCount(), 2);
    EXPECT_EQ(dialog->GetList()->GetItemText(row, 2), "123");
    EXPECT_EQ(dialog->GetList()->GetItemText(row, 3), "7B");
}

// A value the radio did not take shows the old value again; one sent just
// before the radio went quiet may be in it or not, so the old value is not
// shown as the radio's: the one typed stays, ready to be sent again.
TEST_F(Calibration, ValueNotTakenOrNotKnownIsShownForWhatItIs)
{
    const struct {
        const char* name;
        QString fault;
        uint8_t held;       // what the radio holds after the Apply
        QString shown;      // what the value field then shows
        bool applyAgain;    // Apply and OK enabled after it
    } cases[] = {
        {"the write did not stick", QStringLiteral("write-not-stick"), 0x40, QStringLiteral("64"), false},
        {"the radio went quiet once the write was sent", QStringLiteral("no-answer:op=BB,addr=0007,after=3"), 77,
         QStringLiteral("77"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({c.fault}, {QStringLiteral("0007=40")});
        CCalibrationValueDialog value(nullptr, "HF1 Rx Gain", "gain", 0x07, 0x40);
        value.GetValueEdit()->setText(QStringLiteral("77"));
        emit value.GetValueEdit()->textEdited(QStringLiteral("77"));
        ASSERT_TRUE(value.GetApplyButton()->isEnabled());
        value.GetApplyButton()->click();
        EXPECT_TRUE(value.IsWritten());
        EXPECT_EQ(sim->eepromByte(0x07), c.held);
        EXPECT_EQ(value.GetValueEdit()->text(), c.shown);
        EXPECT_EQ(value.GetApplyButton()->isEnabled(), c.applyAgain);
        EXPECT_EQ(value.GetOkButton()->isEnabled(), c.applyAgain);
        app.reset();
        sim.reset();
    }
}

TEST_F(Calibration, ValueDialogTakesOnlyAByte)
{
    start();
    newFrames();
    CCalibrationValueDialog value(nullptr, "HF1 Rx Gain", "gain", 0x07, 0x40);
    EXPECT_EQ(value.GetSpin()->GetPos(), 0x40);
    // The spin's arrows count as a change.
    value.GetSpin()->Step(true);
    EXPECT_EQ(value.GetValueEdit()->text(), "65");
    EXPECT_TRUE(value.GetApplyButton()->isEnabled());

    // Nothing beyond a byte reaches the radio.
    value.GetValueEdit()->setText(QStringLiteral("300"));
    emit value.GetValueEdit()->textEdited(QStringLiteral("300"));
    EXPECT_FALSE(value.GetApplyButton()->isEnabled());
    value.OnApply();
    EXPECT_FALSE(value.IsWritten());
    EXPECT_TRUE(newFrames().isEmpty());

    // OK applies, then closes.
    value.GetValueEdit()->setText(QStringLiteral("66"));
    emit value.GetValueEdit()->textEdited(QStringLiteral("66"));
    value.GetOkButton()->click();
    EXPECT_TRUE(value.IsWritten());
    EXPECT_EQ(value.result(), QDialog::Accepted);
    EXPECT_EQ(sim->eepromByte(0x07), 66);
}

TEST_F(Calibration, SaveAndViewerWriteTheTableBehindTheCalibrationHeader)
{
    start();
    auto dialog = open();
    const QString path = platform::dataFilePath("my calibration.txt");
    testsupport::prompter().m_files.push_back(path);
    dialog->OnSave();
    QStringList lines;
    CTextFile(path, true).ReadLines(lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join('\n').contains("Calibration settings"));
    EXPECT_EQ(lines.last(), "#@filetype=1");
    const QString firstRow = lines.filter("HF1 Rx Gain").value(0);
    EXPECT_TRUE(firstRow.contains("0007")) << firstRow.toStdString();
    EXPECT_TRUE(firstRow.contains(QString::asprintf("%02X", simCalibration(7))));

    QString shown;
    CListExport::SetViewerLauncher([&](const QString& p) {
        shown = p;
        return true;
    });
    dialog->OnViewer();
    EXPECT_TRUE(shown.endsWith("/FT-817 Calibration.txt")) << shown.toStdString();
}
