// The repeater settings sheet on the simulator: each change written to the
// record the radio is on and read back through a front-panel poll, the
// offset's Apply with and without Dual Watch, the standard offsets and the
// tone lists.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/MainFrame.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/RepeaterPanel.h"
#include "corvane/memory/RepeaterSheet.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"
#include "support/MnemonicGuard.h"
#include "support/WaitWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace memtest;

namespace {
QByteArray frame(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A front panel as far as the repeater tools ask it: each poll reads the
// bytes it needs from the radio, the record being VFO A's current band.
class PollingPanel final : public CRepeaterPanel {
public:
    explicit PollingPanel(CCatLink& link) : m_link(link) {}
    bool PollRadio(bool bReadExtra) override
    {
        ++polls;
        if (silent)
            return false;
        uint8_t a = 0, b = 0;
        m_link.ReadEepromAt(0x5F, m_ars, b);
        m_link.ReadEepromAt(0x79, m_dw, b);
        m_link.ReadEepromAt(0x59, a, b);
        const uint16_t record = uint16_t(0x7D + (a & 0x0F) * 26);
        for (int n : {1, 4, 6})
            m_link.ReadEepromAt(uint16_t(record + n), m_record[n], m_record[n + 1]);
        if (bReadExtra)
            for (int n : {14, 16})
                m_link.ReadEepromAt(uint16_t(record + n), m_record[n], m_record[n + 1]);
        return true;
    }
    uint8_t GetEepromByte(int nAddress) const override { return nAddress == 0x5F ? m_ars : 0; }
    uint8_t GetRecordByte(int n) const override { return n >= 0 && n < 26 ? m_record[n] : 0; }
    bool IsDualWatch() const override { return (m_dw & 0x18) == 0x18; }
    int polls = 0;
    bool silent = false;  // the poll finds the radio silent

private:
    CCatLink& m_link;
    uint8_t m_ars = 0;
    uint8_t m_dw = 0;
    uint8_t m_record[26] = {};
};

// VFO A on 2 m: the record at 0x7D + 12 * 26.
constexpr uint32_t kRecord = 0x7D + 12 * 26;

class Repeater : public MemoryRadio {
protected:
    void startOn2m(const QStringList& faults = {}, const QStringList& pokes = {}, bool bDisarmed = false)
    {
        start(faults, QStringList{"0059=CC"} + pokes, bDisarmed);
        panel = std::make_unique<PollingPanel>(app->GetCatLink());
    }
    std::unique_ptr<CRepeaterSheet> openSheet()
    {
        auto sheet = std::make_unique<CRepeaterSheet>(panel.get());
        sheet->show();
        QApplication::processEvents();
        newFrames();
        return sheet;
    }
    // The general page with the 600 kHz standard offset chosen, not applied.
    static CRepeaterPageGeneral* chooseStandardOffset(CRepeaterSheet& sheet)
    {
        CRepeaterPageGeneral* general = sheet.GetGeneralPage();
        general->GetStandardOffsets()->setCurrentIndex(3);
        emit general->GetStandardOffsets()->activated(3);
        return general;
    }
    // The offset's Apply, with the operator's Cancel once the wait window
    // shows when cancel is set.
    void applyOffset(CRepeaterPageGeneral& general, bool cancel)
    {
        std::unique_ptr<testsupport::CancelOnceItWaits> operatorHand;
        if (cancel)
            operatorHand = std::make_unique<testsupport::CancelOnceItWaits>();
        general.GetApplyButton()->click();
        if (operatorHand) {
            operatorHand->Stop();
            ASSERT_EQ(operatorHand->Clicks(), 1) << "no wait window while the radio is slow";
        }
    }
    // The radio's offset in its record, 10 Hz units.
    uint32_t radioOffset() const
    {
        return uint32_t(sim->eepromByte(kRecord + 15)) << 16 | sim->eepromByte(kRecord + 16) << 8 |
               sim->eepromByte(kRecord + 17);
    }
    // One case of a table over: its windows, program and radio gone before
    // the next case starts its own.
    void endCase(std::unique_ptr<CRepeaterSheet>& sheet, std::unique_ptr<CMainFrame>& frame)
    {
        sheet.reset();
        frame.reset();
        panel.reset();
        app.reset();
        sim.reset();
    }
    std::unique_ptr<PollingPanel> panel;
};
} // namespace

TEST_F(Repeater, SheetShowsTheRadiosChannel)
{
    startOn2m({}, {QString::asprintf("%04X=%02X", kRecord + 1, 0x44), QString::asprintf("%04X=02", kRecord + 4),
                   QString::asprintf("%04X=3F0A", kRecord + 6), QString::asprintf("%04X=00000EA6", kRecord + 14)});
    auto sheet = openSheet();
    EXPECT_EQ(sheet->windowTitle(), "Repeater Settings");
    EXPECT_EQ(sheet->GetRefreshButton()->text(), "&Refresh");
    EXPECT_EQ(sheet->GetNote()->text(), "Updates are applied immediately (except shift)");
    EXPECT_EQ(panel->polls, 3);
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    EXPECT_EQ(general->Shift().Get(), 1);
    EXPECT_EQ(general->ToneMode().Get(), 2);
    EXPECT_TRUE(general->GetArs144()->isChecked());
    EXPECT_TRUE(general->GetArs430()->isChecked());
    EXPECT_EQ(general->GetOffsetEdit()->GetFrequency(), 37500u);
    EXPECT_FALSE(general->GetApplyButton()->isEnabled());
    // 63 is beyond the 50 tones: 63 modulo 50.
    EXPECT_EQ(sheet->GetCtcssPage()->GetList()->count(), 50);
    EXPECT_EQ(sheet->GetCtcssPage()->GetList()->currentRow(), 13);
    EXPECT_EQ(sheet->GetDcsPage()->GetList()->count(), 104);
    EXPECT_EQ(sheet->GetDcsPage()->GetList()->currentRow(), 10);
    EXPECT_TRUE(newFrames().isEmpty());
}

// A zero offset read from the radio shows its digits: an empty field is a
// shift not given at all, which Apply refuses.
// No two controls of a page underline one letter, with the sheet's own
// buttons: the shift's "&Apply" met the sheet's Apply.
TEST_F(Repeater, NoTwoControlsOfAPageUnderlineOneLetter)
{
    startOn2m();
    auto sheet = openSheet();
    const QStringList found = testsupport::accessKeyProblemsOfEveryPage(sheet.get());
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Repeater, AZeroOffsetShowsItsDigits)
{
    startOn2m({}, {QString::asprintf("%04X=00000000", kRecord + 14)});
    auto sheet = openSheet();
    CFrequencyEdit* offset = sheet->GetGeneralPage()->GetOffsetEdit();
    EXPECT_EQ(offset->text(), "00.000.00 MHz");
    EXPECT_EQ(offset->GetFrequency(), 0u);
}

TEST_F(Repeater, ShiftAndToneClicksWriteTheirBitsAndReadBack)
{
    startOn2m({}, {QString::asprintf("%04X=%02X", kRecord + 1, 0x04)});
    auto sheet = openSheet();
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    const int pollsBefore = panel->polls;
    general->Shift().Button(1)->click();  // Minus
    EXPECT_EQ(sim->eepromByte(kRecord + 1), 0x44) << "bits 6-7 01, bits 0-5 kept";
    EXPECT_EQ(panel->polls, pollsBefore + 1);
    EXPECT_EQ(general->Shift().Get(), 1);

    general->ToneMode().Button(3)->click();  // DCS
    EXPECT_EQ(sim->eepromByte(kRecord + 4) & 3, 3);
    general->GetArs430()->click();
    EXPECT_EQ(sim->eepromByte(0x5F) & 0x20, 0);
    EXPECT_FALSE(general->GetArs430()->isChecked());
}

TEST_F(Repeater, StandardOffsetThenApplySendsTheOffset)
{
    startOn2m();
    auto sheet = openSheet();
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    COwnComboBox* standard = general->GetStandardOffsets();
    // "Select..." changes nothing.
    const QString before = general->GetOffsetEdit()->text();
    standard->setCurrentIndex(0);
    emit standard->activated(0);
    EXPECT_EQ(general->GetOffsetEdit()->text(), before);
    EXPECT_FALSE(general->GetApplyButton()->isEnabled());

    standard->setCurrentIndex(3);  // 600 KHz
    emit standard->activated(3);
    EXPECT_EQ(general->GetOffsetEdit()->GetFrequency(), 600000u);
    EXPECT_EQ(general->GetOffsetEdit()->GetInputText().replace('_', '0'), "0060000");
    EXPECT_EQ(standard->GetCurSel(), 0);
    EXPECT_TRUE(general->GetApplyButton()->isEnabled());
    EXPECT_TRUE(newFrames().isEmpty());

    general->GetApplyButton()->click();
    const QList<QByteArray> frames = newFrames();
    EXPECT_EQ(frames.count(frame("00060000F9")), 1) << "sent once, and read back as sent";
    for (const QByteArray& f : frames)
        EXPECT_NE(uint8_t(f.back()), 0xBC) << "no Dual Watch: only the offset, and no EEPROM write";
    EXPECT_EQ(sim->eepromByte(kRecord + 17), 0x60);
    EXPECT_FALSE(general->GetApplyButton()->isEnabled());
}

// Letters are refused by the shift's digit places: the value stays, and so
// does Apply's state. A digit that changes the shift enables it.
TEST_F(Repeater, KeysThatChangeNoShiftLeaveApplyOff)
{
    startOn2m({}, {QString::asprintf("%04X=000F4240", kRecord + 14)});
    auto sheet = openSheet();
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    CFrequencyEdit* offset = general->GetOffsetEdit();
    ASSERT_FALSE(general->GetApplyButton()->isEnabled());
    const QString shown = offset->text();
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_Home);
    QTest::keyClicks(offset, "abcxyz");
    EXPECT_EQ(offset->text(), shown);
    EXPECT_FALSE(general->GetApplyButton()->isEnabled()) << "nothing changed: " << offset->text().toStdString();
    QTest::keyClicks(offset, "5");
    EXPECT_NE(offset->text(), shown);
    EXPECT_TRUE(general->GetApplyButton()->isEnabled());
    EXPECT_TRUE(newFrames().isEmpty()) << "nothing is sent before Apply";
}

// A shift field rubbed out is no shift at all: Apply says so and sends
// nothing, where it used to write a zero shift with no word.
TEST_F(Repeater, ApplyRefusesABlankShift)
{
    startOn2m({}, {QString::asprintf("%04X=000F4240", kRecord + 14)});
    auto sheet = openSheet();
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    CFrequencyEdit* offset = general->GetOffsetEdit();
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(offset, Qt::Key_Delete);
    ASSERT_EQ(offset->text(), "__.___.__ MHz");
    ASSERT_TRUE(general->GetApplyButton()->isEnabled());

    general->GetApplyButton()->click();
    for (const QByteArray& f : newFrames())
        EXPECT_NE(uint8_t(f.back()), 0xF9) << "no offset written: " << f.toHex().toStdString();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes.first().text, "Please enter a shift.");
    EXPECT_EQ(testsupport::prompter().m_boxes.first().caption, "Repeater Settings");
    EXPECT_EQ(offset->text(), "__.___.__ MHz");

    // A zero typed is a zero shift, sent as such.
    testsupport::prompter().clear();
    QTest::keyClicks(offset, "0");
    general->GetApplyButton()->click();
    EXPECT_TRUE(newFrames().contains(frame("00000000F9")));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST_F(Repeater, ApplyUnderDualWatchSwitchesItOffAndOnAround)
{
    startOn2m({}, {"0079=18"});
    auto sheet = openSheet();
    CRepeaterPageGeneral* general = sheet->GetGeneralPage();
    general->GetStandardOffsets()->setCurrentIndex(1);  // 100 KHz
    emit general->GetStandardOffsets()->activated(1);
    general->GetApplyButton()->click();
    const QList<QByteArray> frames = newFrames();
    const qsizetype offset = frames.indexOf(frame("00010000F9"));
    ASSERT_GT(offset, 0);
    // Dual Watch off first: three reads, the write of 0x79 with bits 3-4 clear.
    EXPECT_EQ(frames[3].left(3), frame("007900"));
    EXPECT_EQ(uint8_t(frames[3][4]), 0xBC);
    qsizetype on = -1;
    for (qsizetype i = offset + 1; i < frames.size() && on < 0; ++i)
        if (uint8_t(frames[i][4]) == 0xBC)
            on = i;
    ASSERT_GT(on, offset) << "Dual Watch written again after the offset";
    EXPECT_EQ(frames[on].left(2), frame("0079"));
    EXPECT_EQ(uint8_t(frames[on][2]), 0x18) << "and on again after the offset";
    EXPECT_EQ(sim->eepromByte(0x79), 0x18);
}

TEST_F(Repeater, ToneListsWriteTheChosenIndex)
{
    startOn2m();
    auto sheet = openSheet();
    sheet->GetCtcssPage()->GetList()->setCurrentRow(8);
    EXPECT_EQ(sim->eepromByte(kRecord + 6) & 0x3F, 8);
    EXPECT_EQ(sheet->GetCtcssPage()->GetList()->currentRow(), 8);
    sheet->GetDcsPage()->GetList()->setCurrentRow(100);
    EXPECT_EQ(sim->eepromByte(kRecord + 7) & 0x7F, 100);
}

TEST_F(Repeater, ClosingHidesTheSameSheet)
{
    startOn2m();
    auto sheet = openSheet();
    sheet->close();
    EXPECT_FALSE(sheet->isVisible());
    sheet->Refresh();
    sheet->show();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetPageCount(), 3);
}

TEST_F(Repeater, ASlowRadioIsWaitedForInWordsAndTheOperatorCanGiveUp)
{
    // Every answer comes late: the sheet's three polls take seconds.
    startOn2m({QStringLiteral("late-answer:delay=120")});
    CRepeaterSheet sheet(panel.get());
    int waitsSeen = 0;
    qsizetype framesAtCancel = -1;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        QProgressDialog* wait = testsupport::ShownWaitWindow();
        if (!wait || framesAtCancel >= 0)
            return;
        ++waitsSeen;
        EXPECT_TRUE(testsupport::SaysItWaits(*wait, QStringLiteral("Repeater Settings")));
        QPushButton* cancel = testsupport::WaitWindowCancel(*wait);
        ASSERT_TRUE(cancel);
        framesAtCancel = sim->frames().size();
        cancel->click();
    });
    operatorHand.start(50);
    QElapsedTimer clock;
    clock.start();
    sheet.show();
    QApplication::processEvents();
    operatorHand.stop();
    EXPECT_EQ(waitsSeen, 1) << "the program never said that it waits for the radio";
    ASSERT_GE(framesAtCancel, 0);
    // Given up: the polls of the pages after it are not sent.
    EXPECT_LT(panel->polls, 3);
    EXPECT_LE(sim->frames().size(), framesAtCancel + 1);
    EXPECT_FALSE(testsupport::ShownWaitWindow());
}

// Cancel in the wait window while a change goes to the slow radio: the
// status bar tells of the operator's Cancel, not of a radio that gave no sure
// answer or stopped answering.
TEST_F(Repeater, ACancelWhileAChangeIsWrittenIsToldAsTheOperatorsCancel)
{
    const struct {
        const char* name;
        std::function<void(CRepeaterSheet&)> change;
        const char* setting;
    } cases[] = {
        {"the shift", [](CRepeaterSheet& s) { s.GetGeneralPage()->Shift().Button(1)->click(); }, "the repeater shift"},
        {"the tone mode", [](CRepeaterSheet& s) { s.GetGeneralPage()->ToneMode().Button(3)->click(); },
         "the tone mode"},
        {"an ARS", [](CRepeaterSheet& s) { s.GetGeneralPage()->GetArs430()->click(); }, "430 MHz ARS"},
        {"the CTCSS list", [](CRepeaterSheet& s) { s.GetCtcssPage()->GetList()->setCurrentRow(12); }, "the CTCSS tone"},
        {"the DCS list", [](CRepeaterSheet& s) { s.GetDcsPage()->GetList()->setCurrentRow(100); }, "the DCS code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOn2m({QStringLiteral("late-answer:delay=400")}, {}, true);
        auto frame = std::make_unique<CMainFrame>();
        frame->MakeMainFrame();
        auto sheet = openSheet();
        ASSERT_TRUE(sim->setFaultsArmed(true));
        testsupport::CancelOnceItWaits operatorHand;
        c.change(*sheet);
        operatorHand.Stop();
        ASSERT_EQ(operatorHand.Clicks(), 1) << "no wait window while the radio is slow";
        const QString told = frame->statusBar()->currentMessage();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Cancel came"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.setting))) << told.toStdString();
        for (const char* blame : {"stopped answering", "did not answer", "gave no sure answer", "did not take"})
            EXPECT_FALSE(told.contains(QLatin1String(blame))) << told.toStdString();
        endCase(sheet, frame);
    }
}

// The offset's Apply is told as every other change of the sheet: a radio
// that goes quiet once it is sent, one that acknowledges it and keeps its
// own, and the operator's Cancel before and once it is sent. Under Dual
// Watch, a Cancel that keeps it from being switched on again says so.
TEST_F(Repeater, AnOffsetTheRadioMayNotHoldIsToldAsTheOtherSettings)
{
    const struct {
        const char* name;
        QStringList faults;
        bool armLater;
        bool cancel;
        const char* told;
        uint32_t held;  // the radio's offset afterwards, 10 Hz units
        uint8_t dualWatch = 0;  // byte 0x79 before and after
        uint8_t dualWatchAfter = 0;
    } cases[] = {
        {"silent once sent", {QStringLiteral("no-answer:op=F9")}, false, false,
         "The FT-817 stopped answering once the change to the repeater offset was sent, so it is not known whether "
         "it took it.",
         1000000},
        {"not taken", {QStringLiteral("write-not-stick:op=F9")}, false, false,
         "The FT-817 did not take the change to the repeater offset; it keeps its setting.", 1000000},
        {"Cancel once sent", {QStringLiteral("late-answer:op=F9,delay=1500")}, false, true,
         "Cancel came once the change to the repeater offset was sent, so it is not known whether the FT-817 took "
         "it.",
         60000},
        {"Cancel before it is sent", {QStringLiteral("late-answer:delay=400")}, true, true,
         "Cancel came before the repeater offset was written: the FT-817 keeps its setting.", 1000000},
        {"Cancel once sent under Dual Watch", {QStringLiteral("late-answer:op=F9,delay=1500")}, false, true,
         "Cancel came once the change to the repeater offset was sent, so it is not known whether the FT-817 took "
         "it. Cancel came before DW was switched on again: the FT-817 is left with DW off.",
         60000, 0x18, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOn2m(c.faults,
                  {QString::asprintf("%04X=000F4240", kRecord + 14), QString::asprintf("0079=%02X", c.dualWatch)},
                  c.armLater);
        auto frame = std::make_unique<CMainFrame>();
        frame->MakeMainFrame();
        auto sheet = openSheet();
        CRepeaterPageGeneral* general = chooseStandardOffset(*sheet);
        if (c.armLater)
            ASSERT_TRUE(sim->setFaultsArmed(true));
        ASSERT_NO_FATAL_FAILURE(applyOffset(*general, c.cancel));
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), c.told);
        EXPECT_EQ(radioOffset(), c.held) << "the radio's offset, in 10 Hz";
        EXPECT_EQ(sim->eepromByte(0x79), c.dualWatchAfter) << "the radio's Dual Watch";
        endCase(sheet, frame);
    }
}

// An offset the radio may or may not hold, read again by the sheet's
// Refresh once the radio answers: the page shows the radio's offset, and the
// word that it is not known goes. A Refresh the radio does not answer leaves
// the word.
TEST_F(Repeater, ARefreshThatReadsTheOffsetSettlesTheWordThatItIsNotKnown)
{
    const struct {
        const char* name;
        QStringList faults;
        bool cancel;
        const char* told;
    } cases[] = {
        {"silent once sent", {QStringLiteral("no-answer:op=F9")}, false,
         "The FT-817 stopped answering once the change to the repeater offset was sent, so it is not known whether "
         "it took it."},
        {"Cancel once sent", {QStringLiteral("late-answer:op=F9,delay=1500")}, true,
         "Cancel came once the change to the repeater offset was sent, so it is not known whether the FT-817 took "
         "it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOn2m(c.faults, {QString::asprintf("%04X=000F4240", kRecord + 14)});
        auto frame = std::make_unique<CMainFrame>();
        frame->MakeMainFrame();
        auto sheet = openSheet();
        CRepeaterPageGeneral* general = chooseStandardOffset(*sheet);
        ASSERT_NO_FATAL_FAILURE(applyOffset(*general, c.cancel));
        ASSERT_EQ(frame->statusBar()->currentMessage().toStdString(), c.told);
        ASSERT_TRUE(sim->setFaultsArmed(false));

        panel->silent = true;
        sheet->GetRefreshButton()->click();
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), c.told) << "not read: still not known";

        panel->silent = false;
        sheet->GetRefreshButton()->click();
        const uint32_t held = radioOffset();
        EXPECT_EQ(general->GetOffsetEdit()->GetFrequency(), held * 10) << "the page shows the radio's offset";
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), CMainFrame::IdleMessage().toStdString());
        endCase(sheet, frame);
    }
}
