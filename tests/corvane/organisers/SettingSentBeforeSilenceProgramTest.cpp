// FT-817 Corvane on a simulated radio that takes a change and then goes
// quiet: the read-back of the write and the poll after it go unanswered. The
// radio may hold the change, so the control keeps what the operator chose
// (not the value shown before, as if the radio had kept it), the status bar
// says it is not known whether the radio took it, and once the radio
// answers again the same choice can be sent once more.
#include "ProgramFixture.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/memory/CalibrationDialog.h"
#include "corvane/memory/CWSettingsDialog.h"
#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/CWSpeedDialog.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/RepeaterSheet.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <functional>

using namespace orgtest;

namespace {

// VFO A on 20 m: its band record starts at 0x00E5.
constexpr uint16_t kShiftByte = 0x00E6;
constexpr uint16_t kToneModeByte = 0x00E9;
constexpr uint16_t kCtcssByte = 0x00EB;
constexpr uint16_t kDcsByte = 0x00EC;
constexpr uint16_t kArsByte = 0x005F;
constexpr uint16_t kCwSpeedByte = 0x0062;
constexpr uint16_t kCalibrationByte = 0x0007;  // HF1 Rx Gain

class SettingSentBeforeSilence : public ProgramFixture {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        o.pokes << QStringLiteral("0059=C4");
        // Each write's three reads before it are answered, its read-back
        // and everything after are not; and no frequency read is answered,
        // so the poll after the write finds the radio silent.
        for (uint16_t address :
             {kShiftByte, kToneModeByte, kCtcssByte, kDcsByte, kArsByte, kCwSpeedByte, kCalibrationByte})
            o.faults << QString::asprintf("no-answer:op=BB,addr=%04X,after=3", address);
        o.faults << QStringLiteral("no-answer:op=03");
        o.faultsDisarmed = true;
    }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Only the test's own actions talk to the radio.
        view->Panel().StopTimers();
        ASSERT_FALSE(view->Panel().Model().IsMemoryMode());
    }
    // The radio answers again, and the panel has seen it do so.
    void radioBack()
    {
        ASSERT_TRUE(sim->setFaultsArmed(false));
        view->PollRadio(false);
        ASSERT_FALSE(view->Panel().LastPollFailed());
    }
    struct Row {
        const char* control;
        QString setting;
        std::function<void()> change;       // chooses a value other than the radio's
        std::function<QString()> chosen;    // the value chosen
        std::function<QString()> shown;     // what the control shows
        std::function<QString()> held;      // what the radio holds, read from its EEPROM
    };
    void runRows(const QList<Row>& rows)
    {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.control);
            frame->statusBar()->showMessage(CMainFrame::IdleMessage());
            ASSERT_TRUE(sim->setFaultsArmed(true));
            r.change();
            ASSERT_TRUE(sim->setFaultsArmed(false));
            const QString chosen = r.chosen();
            EXPECT_EQ(r.held(), chosen) << "the write reached the radio";
            EXPECT_EQ(r.shown(), chosen) << "the control keeps the choice";
            EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                      CSettingWrites::UnansweredText({r.setting}).toStdString());
            radioBack();
        }
    }
};

// Each change of the repeater sheet, by the setting it names. (Three cases:
// every silent radio costs the link's time-outs.)
class RepeaterSentBeforeSilence : public SettingSentBeforeSilence {
protected:
    void SetUp() override
    {
        SettingSentBeforeSilence::SetUp();
        if (HasFatalFailure())
            return;
        frame->OnCommand(CRadioMainFrame::ID_REPEATER);
        sheet = qobject_cast<CRepeaterSheet*>(frame->GetToolWindow(CRadioMainFrame::ID_REPEATER));
        ASSERT_NE(sheet, nullptr);
        general = sheet->GetGeneralPage();
        ctcss = sheet->GetCtcssPage()->GetList();
        dcs = sheet->GetDcsPage()->GetList();
        ASSERT_EQ(general->Shift().Get(), byte(kShiftByte) >> 6);
        shift = general->Shift().Get() == 1 ? 2 : 1;
        toneMode = general->ToneMode().Get() == 2 ? 1 : 2;
        tone = (ctcss->currentRow() + 5) % ctcss->count();
        code = (dcs->currentRow() + 5) % dcs->count();
        ASSERT_TRUE(general->GetArs144()->isChecked());
    }
    int byte(uint16_t address) const { return int(sim->eepromByte(address)); }
    // The row of a tone list, whose place the radio holds in the bits of mask.
    Row listRow(const char* control, const QString& setting, QListWidget* list, int row, uint16_t address, int mask)
    {
        return {control, setting, [list, row] { list->setCurrentRow(row); }, [row] { return QString::number(row); },
                [list] {
                    // The list selects its current row again once the handler is over.
                    QApplication::processEvents();
                    return QString::number(list->currentRow());
                },
                [this, address, mask] { return QString::number(byte(address) & mask); }};
    }
    QList<Row> rows(const QStringList& settings)
    {
        const QList<Row> all = {
            {"Minus or Plus", QStringLiteral("the repeater shift"), [&] { general->Shift().Button(shift)->click(); },
             [&] { return QString::number(shift); }, [&] { return QString::number(general->Shift().Get()); },
             [&] { return QString::number(byte(kShiftByte) >> 6); }},
            {"T or T+SQ", QStringLiteral("the tone mode"), [&] { general->ToneMode().Button(toneMode)->click(); },
             [&] { return QString::number(toneMode); }, [&] { return QString::number(general->ToneMode().Get()); },
             [&] { return QString::number(byte(kToneModeByte) & 3); }},
            {"144 MHz ARS cleared", QStringLiteral("144 MHz ARS"), [&] { general->GetArs144()->click(); },
             [] { return QStringLiteral("0"); }, [&] { return QString::number(general->GetArs144()->isChecked()); },
             [&] { return QString::number((byte(kArsByte) >> 6) & 1); }},
            listRow("a CTCSS tone", QStringLiteral("the CTCSS tone"), ctcss, tone, kCtcssByte, 0x3F),
            listRow("a DCS code", QStringLiteral("the DCS code"), dcs, code, kDcsByte, 0x7F),
        };
        QList<Row> chosen;
        for (const Row& r : all)
            if (settings.contains(r.setting))
                chosen << r;
        EXPECT_EQ(chosen.size(), settings.size());
        return chosen;
    }

    CRepeaterSheet* sheet = nullptr;
    CRepeaterPageGeneral* general = nullptr;
    QListWidget* ctcss = nullptr;
    QListWidget* dcs = nullptr;
    int shift = 0;
    int toneMode = 0;
    int tone = 0;
    int code = 0;
};

} // namespace

TEST_F(RepeaterSentBeforeSilence, ShiftAndToneModeKeepTheChoiceAndAreSentAgain)
{
    runRows(rows({QStringLiteral("the repeater shift"), QStringLiteral("the tone mode")}));

    // The radio answers again: the same shift clicked again is sent again,
    // taken, and the notice goes.
    frame->statusBar()->showMessage(CMainFrame::IdleMessage());
    ASSERT_TRUE(app->GetCatLink().WriteEepromBits(kShiftByte, 0xC0, 0, QString()));
    general->Shift().Button(shift)->click();
    EXPECT_EQ(byte(kShiftByte) >> 6, shift);
    EXPECT_EQ(general->Shift().Get(), shift);
    EXPECT_EQ(frame->statusBar()->currentMessage(), CMainFrame::IdleMessage());
}

TEST_F(RepeaterSentBeforeSilence, ArsKeepsTheChoice)
{
    runRows(rows({QStringLiteral("144 MHz ARS")}));
}

TEST_F(RepeaterSentBeforeSilence, TheToneListsKeepTheChoice)
{
    runRows(rows({QStringLiteral("the CTCSS tone"), QStringLiteral("the DCS code")}));
}

TEST_F(SettingSentBeforeSilence, CwSpeedKeepsTheChosenSpeedMarkedUntilItIsSentAgain)
{
    frame->OnCommand(CRadioMainFrame::ID_CW_SPEED);
    auto* speed = qobject_cast<CCWSpeedDialog*>(frame->GetToolWindow(CRadioMainFrame::ID_CW_SPEED));
    ASSERT_NE(speed, nullptr);
    QSlider* slider = speed->GetSlider();
    const int radio = (sim->eepromByte(kCwSpeedByte) & 0x3F) + 4;
    ASSERT_EQ(slider->value(), radio);
    const int chosen = radio + 8 <= 60 ? radio + 8 : radio - 8;
    const int held = sim->eepromByte(kCwSpeedByte);

    runRows({{"the slider", QStringLiteral("the CW speed"),
              [&] {
                  slider->setValue(chosen);
                  ASSERT_TRUE(QTest::qWaitFor([&] { return !speed->IsWritePending(); }, 5000));
              },
              [&] { return QString::number(chosen); }, [&] { return QString::number(slider->value()); },
              [&] { return QString::number((sim->eepromByte(kCwSpeedByte) & 0x3F) + 4); }}});
    EXPECT_EQ(speed->windowTitle(), QStringLiteral("CW Speed: %1 wpm *").arg(chosen))
        << "not known to be the radio's speed";

    // The radio back on its old speed: the slider moved off and back sends
    // the speed chosen again, and the mark goes once it is taken.
    ASSERT_TRUE(app->GetCatLink().WriteEepromByte(kCwSpeedByte, uint8_t(held)));
    slider->setValue(chosen - 1);
    slider->setValue(chosen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !speed->IsWritePending(); }, 5000));
    EXPECT_EQ((sim->eepromByte(kCwSpeedByte) & 0x3F) + 4, chosen);
    EXPECT_EQ(speed->GetSpeedInRadio(), chosen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !speed->IsMarkShown(); }, 5000));
    EXPECT_EQ(speed->windowTitle(), QStringLiteral("CW Speed: %1 wpm").arg(chosen));
}

// A calibration value sent just before the radio went quiet: the status bar
// says it is not known whether the radio took it, until the table is read
// again with the radio answering; that read gives the value, and the word
// goes. Also when the panel's word that the radio is silent covered it
// then: once the panel finds the radio again, the word of the value does
// not come back.
class CalibrationSentBeforeSilence : public SettingSentBeforeSilence {
protected:
    void changeAndReadAgain(bool panelToldSilence)
    {
        CCalibrationDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetReloadCount() == 1; }, 10000));
        int row = -1;
        for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
            if (dialog.GetList()->GetItemData(i) == kCalibrationByte)
                row = i;
        ASSERT_GE(row, 0);
        dialog.GetList()->SelectItem(row, true);
        const int value = sim->eepromByte(kCalibrationByte) == 77 ? 78 : 77;
        const QString unknown = CSettingWrites::UnansweredText({QStringLiteral("HF1 Rx Gain")});
        bool applied = false;
        QString silence;
        CCalibrationDialog::SetValueDialogRunner([&](CCalibrationValueDialog& valueDialog) {
            valueDialog.GetValueEdit()->setText(QString::number(value));
            emit valueDialog.GetValueEdit()->textEdited(QString::number(value));
            ASSERT_TRUE(sim->setFaultsArmed(true));
            valueDialog.GetApplyButton()->click();
            EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), unknown.toStdString());
            if (panelToldSilence) {
                view->PollRadio(false);
                ASSERT_TRUE(view->Panel().LastPollFailed());
                silence = frame->statusBar()->currentMessage();
                EXPECT_NE(silence.toStdString(), unknown.toStdString());
                ASSERT_TRUE(sim->setFaultsArmed(false));
            } else {
                ASSERT_TRUE(sim->setFaultsArmed(false));
                radioBack();
            }
            applied = true;
        });
        dialog.OnChange();
        CCalibrationDialog::SetValueDialogRunner({});
        ASSERT_TRUE(applied);
        EXPECT_EQ(int(sim->eepromByte(kCalibrationByte)), value) << "the write reached the radio";
        // Read again after the value window closed: known, and shown.
        EXPECT_EQ(dialog.GetReloadCount(), 2);
        EXPECT_EQ(dialog.GetList()->GetItemText(row, 2), QString::number(value));
        EXPECT_NE(frame->statusBar()->currentMessage().toStdString(), unknown.toStdString());
        if (panelToldSilence) {
            EXPECT_EQ(frame->statusBar()->currentMessage(), silence);
            radioBack();
        }
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), CMainFrame::IdleMessage().toStdString());
    }
};

TEST_F(CalibrationSentBeforeSilence, ACalibrationValueReadAgainIsNoLongerToldUnknown)
{
    changeAndReadAgain(false);
}

TEST_F(CalibrationSentBeforeSilence, AWordCoveredByTheSilentPanelDoesNotComeBackOnceTheValueIsReadAgain)
{
    changeAndReadAgain(true);
}

// The CW speed changed in a CW window just before the radio went quiet: the
// status bar says it is not known whether the radio took it. A Reload the
// radio does not answer knows no more, and the word stays; once the radio
// answers again, the next Reload reads the speed, shows it, and the word goes.
class CwSpeedSentBeforeSilence : public SettingSentBeforeSilence {
protected:
    void changeAndReload(bool bSettingsWindow)
    {
        const unsigned command = bSettingsWindow ? CRadioMainFrame::ID_CW_SETTINGS : CRadioMainFrame::ID_CW_SPEED;
        frame->OnCommand(command);
        auto* window = qobject_cast<CBaseDialog*>(frame->GetToolWindow(command));
        ASSERT_NE(window, nullptr);
        auto* reload = qobject_cast<QPushButton*>(window->GetDlgItem(CCWSpeedDialog::IDC_RELOAD));
        ASSERT_NE(reload, nullptr);
        auto* speed = qobject_cast<CCWSpeedDialog*>(window);
        auto* settings = qobject_cast<CCWSettingsDialog*>(window);
        ASSERT_TRUE(bSettingsWindow ? settings != nullptr : speed != nullptr);
        const int radio = (sim->eepromByte(kCwSpeedByte) & 0x3F) + 4;
        const auto shown = [&] {
            return bSettingsWindow ? settings->Form()->Spin(CCWSettingsForm::SPEED)->Edit()->text()
                                   : QString::number(speed->GetSlider()->value());
        };
        ASSERT_EQ(shown(), QString::number(radio));
        const QString unknown = CSettingWrites::UnansweredText({QStringLiteral("the CW speed")});
        const auto status = [&] { return frame->statusBar()->currentMessage().toStdString(); };

        frame->statusBar()->showMessage(CMainFrame::IdleMessage());
        ASSERT_TRUE(sim->setFaultsArmed(true));
        int chosen = 0;
        if (bSettingsWindow) {
            // One step of the spin, written at once.
            const bool up = radio < 60;
            chosen = up ? radio + 1 : radio - 1;
            settings->Form()->Spin(CCWSettingsForm::SPEED)->Spin()->Step(up);
        } else {
            chosen = radio + 8 <= 60 ? radio + 8 : radio - 8;
            speed->GetSlider()->setValue(chosen);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !speed->IsWritePending(); }, 5000));
        }
        ASSERT_EQ((sim->eepromByte(kCwSpeedByte) & 0x3F) + 4, chosen) << "the write reached the radio";
        ASSERT_EQ(status(), unknown.toStdString());

        reload->click();
        EXPECT_EQ(status(), unknown.toStdString()) << "a Reload the radio did not answer";

        radioBack();
        EXPECT_EQ(status(), unknown.toStdString()) << "the speed is not read yet";
        reload->click();
        EXPECT_EQ(shown(), QString::number(chosen));
        EXPECT_EQ(status(), CMainFrame::IdleMessage().toStdString()) << "the speed is known again";
    }
};

TEST_F(CwSpeedSentBeforeSilence, CwSpeedsReloadTakesTheWordAwayOnceItReadsTheSpeed)
{
    changeAndReload(false);
}

// CW Settings reads the speed once more before its write (to send nothing
// when it is the radio's): those reads are answered too.
class CwSettingsSentBeforeSilence : public CwSpeedSentBeforeSilence {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        CwSpeedSentBeforeSilence::SimulatorOptions(o);
        o.faults.replaceInStrings(QString::asprintf("addr=%04X,after=3", kCwSpeedByte),
                                  QString::asprintf("addr=%04X,after=5", kCwSpeedByte));
    }
};

TEST_F(CwSettingsSentBeforeSilence, CwSettingsReloadTakesTheWordAwayOnceItReadsTheSpeed)
{
    changeAndReload(true);
}
