// FT-817 Corvane on a simulated radio that acknowledges EEPROM writes and
// keeps nothing: every control that writes a setting of the radio's EEPROM
// (CW Settings, CW Speed, the FT-817 Manager, the repeater sheet, the front
// panel's buttons, the other program's switches, a scan window's Resume) tries its verified write three
// times, as the journal shows, then shows what the radio holds, and the
// status bar names the setting the radio did not take.
#include "ProgramFixture.h"

#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "corvane/memory/CWSettingsDialog.h"
#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/CWSpeedDialog.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/MenuManager.h"
#include "corvane/memory/MenuPages.h"
#include "corvane/memory/RepeaterSheet.h"
#include "corvane/organisers/ScanBandDialog.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <functional>

using namespace orgtest;

namespace {

template <class T>
T* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

class SettingWritesProgram : public ProgramFixture {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        o.faults << QStringLiteral("write-not-stick");
        o.faultsDisarmed = true;
    }
    // The writes (0xBC) of the pair at the address since the last call.
    int newWritesAt(uint16_t nAddress)
    {
        const QList<QByteArray> all = sim->frames();
        int writes = 0;
        for (const QByteArray& f : all.mid(m_seen))
            writes += f.size() == 5 && uint8_t(f[4]) == 0xBC && (uint8_t(f[0]) << 8 | uint8_t(f[1])) == nAddress;
        m_seen = int(all.size());
        return writes;
    }
    // VFO A's band record in use.
    uint16_t bandRecord() const
    {
        return uint16_t(MemoryGeometry::VfoRecordAddress(true, sim->eepromByte(0x59) & 0x0F));
    }
    int m_seen = 0;
};

} // namespace

TEST_F(SettingWritesProgram, AGivenUpWriteLeavesTheControlOnWhatTheRadioHoldsAndIsTold)
{
    frame->OnCommand(CRadioMainFrame::ID_CW_SETTINGS);
    auto* cw = qobject_cast<CCWSettingsDialog*>(frame->GetToolWindow(CRadioMainFrame::ID_CW_SETTINGS));
    ASSERT_NE(cw, nullptr);
    CCWSettingsForm* form = cw->Form();
    frame->OnCommand(CRadioMainFrame::ID_CW_SPEED);
    auto* speed = qobject_cast<CCWSpeedDialog*>(frame->GetToolWindow(CRadioMainFrame::ID_CW_SPEED));
    ASSERT_NE(speed, nullptr);
    frame->OnCommand(CRadioMainFrame::ID_REPEATER);
    auto* repeater = qobject_cast<CRepeaterSheet*>(frame->GetToolWindow(CRadioMainFrame::ID_REPEATER));
    ASSERT_NE(repeater, nullptr);
    frame->OnCommand(CRadioMainFrame::ID_SCAN_BAND);
    CScanBandDialog* scan = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (scan = shownWindow<CScanBandDialog>()) != nullptr; }, 5000));
    COwnComboBox* resume = nullptr;
    for (COwnComboBox* list : scan->findChildren<COwnComboBox*>())
        if (GetDlgCtrlID(list) == 1415)
            resume = list;
    ASSERT_NE(resume, nullptr);

    const struct {
        const char* control;
        QString setting;
        std::function<uint16_t()> address;
        std::function<QString()> shown;  // what the control shows
        std::function<void()> change;
    } rows[] = {
        {"CW Settings' Semi break-in", QStringLiteral("semi break-in"), [] { return uint16_t(0x58); },
         [&] { return QString::number(form->Check(CCWSettingsForm::SEMI_BREAK_IN)->isChecked()); },
         [&] { form->Check(CCWSettingsForm::SEMI_BREAK_IN)->click(); }},
        {"CW Settings' pitch", QStringLiteral("the CW pitch"), [] { return uint16_t(0x5E); },
         [&] { return form->Spin(CCWSettingsForm::PITCH)->Edit()->text(); },
         [&] { form->Spin(CCWSettingsForm::PITCH)->Spin()->Step(true); }},
        {"CW Speed's slider", QStringLiteral("the CW speed"), [] { return uint16_t(0x62); },
         [&] { return QString::number(speed->GetSlider()->value()); },
         [&] {
             speed->GetSlider()->setValue(speed->GetSlider()->value() + 8);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !speed->IsWritePending(); }, 5000));
         }},
        {"the FT-817 Manager's Antenna HF, applied", QStringLiteral("HF (Antenna)"), [] { return uint16_t(0x7A); },
         [&] { return QString::number(sim->eepromByte(0x7A) & 1); },
         [&] {
             whenModal<CMenuManager>([](CMenuManager* sheet) {
                 for (int i = 0; i < sheet->GetPageCount(); ++i)
                     if (auto* antenna = qobject_cast<CMenuAntenna*>(sheet->GetPage(i))) {
                         sheet->SetActivePage(antenna);
                         for (QCheckBox* box : antenna->findChildren<QCheckBox*>())
                             if (GetDlgCtrlID(box) == 1251) {
                                 const bool before = box->isChecked();
                                 box->click();
                                 sheet->GetApplyButton()->click();
                                 EXPECT_EQ(box->isChecked(), before) << "the page shows what the radio holds";
                             }
                     }
                 sheet->OnCancel();
             });
             frame->OnCommand(CRadioMainFrame::ID_MENU_MANAGER);
         }},
        {"the repeater sheet's Minus", QStringLiteral("the repeater shift"), [&] { return uint16_t(bandRecord() + 1); },
         [&] { return QString::number(repeater->GetGeneralPage()->Shift().Get()); },
         [&] { repeater->GetGeneralPage()->Shift().Button(1)->click(); }},
        {"the front panel's ATT", QStringLiteral("ATT"), [&] { return uint16_t(bandRecord() + 2); },
         [&] {
             view->PollRadio(false);
             return QString::number(view->Panel().Model().IsAttenuatorOn());
         },
         [&] { view->OnCommand(PanelId::Att); }},
        {"NB asked for by the other program", QStringLiteral("NB"), [] { return uint16_t(0x57); },
         [&] {
             view->PollRadio(false);
             return QString::number(view->Panel().Model().IsNoiseBlankerOn());
         },
         [&] {
             const bool on = view->Panel().Model().IsNoiseBlankerOn();
             frame->OnRemoteCommand(CRemoteCommand::REMOTE_SET_NB, on ? 0 : 0x10);
         }},
        {"Scan Band's Resume", QStringLiteral("the scan resume"), [] { return uint16_t(0x5D); },
         [&] { return resume->currentText(); },
         [&] {
             // As the operator's choice in the list arrives.
             resume->setCurrentIndex((resume->currentIndex() + 1) % resume->count());
             emit resume->activated(resume->currentIndex());
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        const uint16_t address = r.address();
        const uint8_t held = sim->eepromByte(address);
        const QString before = r.shown();
        frame->statusBar()->showMessage(CMainFrame::IdleMessage());
        newWritesAt(address);
        ASSERT_TRUE(sim->setFaultsArmed(true));
        r.change();
        ASSERT_TRUE(sim->setFaultsArmed(false));
        EXPECT_EQ(newWritesAt(address), 3) << "the verified write's three attempts";
        EXPECT_EQ(sim->eepromByte(address), held);
        EXPECT_EQ(r.shown(), before) << "the control shows what the radio holds";
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  CSettingWrites::NotTakenText({r.setting}).toStdString());
    }
    EXPECT_EQ(CSettingWrites::NotTakenText({"the CW speed"}),
              "The FT-817 did not take the change to the CW speed; it keeps its setting.");

    // A radio that keeps what it is sent shows the change and is told nothing.
    frame->statusBar()->showMessage(CMainFrame::IdleMessage());
    const bool semi = form->Check(CCWSettingsForm::SEMI_BREAK_IN)->isChecked();
    form->Check(CCWSettingsForm::SEMI_BREAK_IN)->click();
    EXPECT_EQ(form->Check(CCWSettingsForm::SEMI_BREAK_IN)->isChecked(), !semi);
    EXPECT_EQ((sim->eepromByte(0x58) >> 5) & 1, semi ? 0 : 1);
    EXPECT_EQ(frame->statusBar()->currentMessage(), CMainFrame::IdleMessage());
}
