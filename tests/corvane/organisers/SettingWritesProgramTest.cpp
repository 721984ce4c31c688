// FT-817 Corvane on a simulated radio that acknowledges EEPROM writes and
// keeps nothing: every control that writes a setting of the radio's EEPROM
// (CW Settings, CW Speed, the FT-817 Manager, the repeater sheet, the front
// panel's buttons and memory channel steps, the navigator's memory channels,
// the other program's switches, a scan window's Resume, a favourite's tone
// and code, a calibration value, tuning away from a memory channel, Dual
// Watch around the repeater offset and a VFO copy, the memory scan's first
// channel, a scan's Start and Stop) tries its verified write three times, as
// the journal shows, then shows what the radio holds, and the status bar
// names the setting the radio did not take. The polls are held off
// meanwhile: what a control shows is its own doing, not the next poll's. The
// front panel shows a setting the radio took at once, so it shows one it did
// not take as it was; and a control that reads the radio again after its
// write shows what the radio holds also when that read goes unanswered. In
// memory mode with no channel known nothing is sent, and the status bar says
// that there was no channel to write to.
#include "ProgramFixture.h"

#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/Settings.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RadioStatus.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/memory/CWSettingsDialog.h"
#include "corvane/memory/CalibrationDialog.h"
#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/CWSpeedDialog.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/MemoryTreeCtrl.h"
#include "corvane/memory/MenuManager.h"
#include "corvane/memory/MenuPages.h"
#include "corvane/memory/RepeaterSheet.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/ScanBandDialog.h"
#include "corvane/organisers/ScanDefinitions.h"
#include "corvane/organisers/ScanMemoryDialog.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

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

// The rows of the controls below, a part to a case: each verified write the
// radio does not take is tried three times over the line, a second or more a
// control, too long for all of them in one case on a busy machine.
struct Rows {
    const char* name;
    size_t first;
    size_t end;  // past the last row
};

void PrintTo(const Rows& rows, std::ostream* os)
{
    *os << rows.name;
}

const Rows kRowParts[] = {
    {"ToolWindows", 0, 9},
    {"MemoryChannelsAndStops", 9, 16},
    {"DualWatchAndScans", 16, SIZE_MAX},
};

class GivenUpWrites : public SettingWritesProgram, public ::testing::WithParamInterface<Rows> {};

} // namespace

TEST_P(GivenUpWrites, LeaveTheControlOnWhatTheRadioHoldsAndAreTold)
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

    // What the modal windows showed when they were left.
    // Antenna HF checked is the front connector, a clear bit 0 of 0x7A.
    QString antennaShown = QString::number(~sim->eepromByte(0x7A) & 1);
    // The sheet's Cancel takes the notice away again.
    QString antennaTold;
    QString calibrationShown = QString::number(sim->eepromByte(0x0D));
    const auto panel = [&]() -> const CPanelModel& { return view->Panel().Model(); };

    const struct {
        const char* control;
        QStringList settings;
        std::function<uint16_t()> address;
        std::function<QString()> shown;  // what the control shows, read from the control alone
        std::function<void()> change;
        std::function<void()> prepare = {};  // on a radio that keeps what it is sent
        std::function<void(const QList<QByteArray>&)> sent = {};  // the frames the change sent
        // What the status bar said once the write was over (by default after the change).
        std::function<QString()> told = {};
        // What it says then (by default that the radio did not take the settings).
        QString expected = {};
    } rows[] = {
        {"CW Settings' Semi break-in", {QStringLiteral("semi break-in")}, [] { return uint16_t(0x58); },
         [&] { return QString::number(form->Check(CCWSettingsForm::SEMI_BREAK_IN)->isChecked()); },
         [&] { form->Check(CCWSettingsForm::SEMI_BREAK_IN)->click(); }},
        {"CW Settings' pitch", {QStringLiteral("the CW pitch")}, [] { return uint16_t(0x5E); },
         [&] { return form->Spin(CCWSettingsForm::PITCH)->Edit()->text(); },
         [&] { form->Spin(CCWSettingsForm::PITCH)->Spin()->Step(true); }},
        {"CW Speed's slider", {QStringLiteral("the CW speed")}, [] { return uint16_t(0x62); },
         [&] { return QString::number(speed->GetSlider()->value()); },
         [&] {
             speed->GetSlider()->setValue(speed->GetSlider()->value() + 8);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !speed->IsWritePending(); }, 5000));
         }},
        {"the FT-817 Manager's Antenna HF, applied", {QStringLiteral("HF (Antenna)")}, [] { return uint16_t(0x7A); },
         // The sheet, and the front panel's connector on this HF band.
         [&] { return antennaShown + QString::number(!panel().Display().bAntennaRear); },
         [&] {
             whenModal<CMenuManager>([&](CMenuManager* sheet) {
                 for (int i = 0; i < sheet->GetPageCount(); ++i)
                     if (auto* antenna = qobject_cast<CMenuAntenna*>(sheet->GetPage(i))) {
                         sheet->SetActivePage(antenna);
                         for (QCheckBox* box : antenna->findChildren<QCheckBox*>())
                             if (GetDlgCtrlID(box) == 1251) {
                                 box->click();
                                 sheet->GetApplyButton()->click();
                                 antennaShown = QString::number(box->isChecked());
                                 antennaTold = frame->statusBar()->currentMessage();
                             }
                     }
                 sheet->OnCancel();
             });
             frame->OnCommand(CRadioMainFrame::ID_MENU_MANAGER);
         },
         {},
         {},
         [&] { return antennaTold; }},
        {"the front panel's ATT", {QStringLiteral("ATT")}, [&] { return uint16_t(bandRecord() + 2); },
         [&] { return QString::number(panel().IsAttenuatorOn()); },
         [&] { view->OnCommand(PanelId::Att); }},
        {"NB asked for by the other program", {QStringLiteral("NB")}, [] { return uint16_t(0x57); },
         [&] { return QString::number(panel().IsNoiseBlankerOn()); },
         [&] {
             const bool on = view->Panel().Model().IsNoiseBlankerOn();
             frame->OnRemoteCommand(CRemoteCommand::REMOTE_SET_NB, on ? 0 : 0x10);
         }},
        {"Scan Band's Resume", {QStringLiteral("the scan resume")}, [] { return uint16_t(0x5D); },
         [&] { return resume->currentText(); },
         [&] {
             // As the operator's choice in the list arrives.
             resume->setCurrentIndex((resume->currentIndex() + 1) % resume->count());
             emit resume->activated(resume->currentIndex());
         }},
        {"Calibration's Apply", {QStringLiteral("SSB S9 Signal Strength")}, [] { return uint16_t(0x0D); },
         [&] { return calibrationShown; },
         [&] {
             CCalibrationDialog::SetValueDialogRunner([&](CCalibrationValueDialog& value) {
                 value.GetValueEdit()->clear();
                 QTest::keyClicks(value.GetValueEdit(), QString::number((sim->eepromByte(0x0D) + 1) % 256));
                 value.GetApplyButton()->click();
                 calibrationShown = value.GetValueEdit()->text();
                 value.reject();
             });
             // Once it has read the radio: while it reads, the link is busy
             // and the list holds no values yet.
             const auto read = [](CCalibrationDialog* calibration) {
                 return calibration->GetReloadCount() == 1 && calibration->GetProgressHistory().endsWith(QStringLiteral("Ready"));
             };
             whenModal<CCalibrationDialog>(
                 [&, read](CCalibrationDialog* calibration) {
                     EXPECT_TRUE(read(calibration)) << "the Calibration window did not read the radio";
                     for (int i = 0; i < calibration->GetList()->GetItemCount(); ++i)
                         if (calibration->GetList()->GetItemData(i) == 0x0D)
                             calibration->GetList()->SelectItem(i, true);
                     calibration->OnChange();
                     calibration->OnCancel();
                 },
                 read);
             frame->OnCommand(CRadioMainFrame::ID_CALIBRATION);
             CCalibrationDialog::SetValueDialogRunner({});
         }},
        {"a favourite's CTCSS tone and DCS code", {QStringLiteral("the CTCSS tone"), QStringLiteral("the DCS code")},
         [&] { return uint16_t(bandRecord() + 6); },
         nullptr,  // no control shows what a favourite writes: the next poll does
         [&] {
             // On VFO A's band, so that the tone lands in the record watched.
             CFavouriteEntry entry;
             entry.SetRxFrequency(14070000);
             entry.SetMode(1);
             entry.SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(
                 1, 0, (sim->eepromByte(bandRecord() + 6) + 1) % 50, (sim->eepromByte(bandRecord() + 7) + 1) % 104, 0,
                 0));
             entry.ApplyToRadio();
         }},
        {"the front panel's next memory channel", {CRadioPanel::MemoryChannelSetting()}, [] { return uint16_t(0x44F); },
         [&] { return QString::number(panel().GetMemoryChannel()); },
         [&] { view->Panel().NextMemoryChannel(); },
         [&] {
             view->OnCommand(PanelId::VM);
             view->PollRadio(false);
             ASSERT_TRUE(panel().IsMemoryMode());
         }},
        {"the navigator's memory channel", {CRadioPanel::MemoryChannelSetting()}, [] { return uint16_t(0x44F); },
         nullptr,  // the list shows the channel clicked; the panel shows the radio's at the next poll
         [&] {
             for (CMemoryTreeCtrl* tree : frame->findChildren<CMemoryTreeCtrl*>())
                 for (QTreeWidgetItemIterator it(tree); *it; ++it)
                     if (CMemoryTreeCtrl::GetItemData(*it) == CMemoryTreeCtrl::DATA_FIRST_CHANNEL + 2)
                         tree->ActOnItem(*it);
         }},
        {"tuning away from a memory channel", {CRadioPanel::EepromSettingName(PanelId::VM)},
         [] { return uint16_t(0x55); },
         nullptr,  // the panel shows the radio's mode at the next poll
         [&] { view->TuneFromDial(14070000); },
         [&] {
             GetSettings().m_bTuningDialSwitchVFO = true;
             if (!panel().IsMemoryMode())
                 view->OnCommand(PanelId::VM);
             view->PollRadio(false);
             ASSERT_TRUE(panel().IsMemoryMode());
         }},
        {"the repeater sheet's offset Apply with Dual Watch on", {CRadioPanel::EepromSettingName(PanelId::DualWatch)},
         [] { return uint16_t(0x79); },
         nullptr,
         [&] {
             repeater->GetGeneralPage()->GetOffsetEdit()->SetFrequency(700000);
             repeater->GetGeneralPage()->GetApplyButton()->click();
         },
         [&] {
             if (panel().IsMemoryMode())
                 view->OnCommand(PanelId::VM);
             view->PollRadio(false);
             if (!panel().IsDualWatch())
                 view->OnCommand(PanelId::DualWatch);
             view->PollRadio(false);
             ASSERT_FALSE(panel().IsMemoryMode());
             ASSERT_TRUE(panel().IsDualWatch());
         },
         [](const QList<QByteArray>& sent) {
             for (const QByteArray& f : sent)
                 EXPECT_FALSE(f.size() == 5 && uint8_t(f[4]) == 0xF9) << "an offset the radio takes only with Dual Watch off";
         }},
        {"the memory scan's start", {CRadioPanel::MemoryChannelSetting()}, [] { return uint16_t(0x44F); },
         nullptr,
         [&] { shownWindow<CScanMemoryDialog>()->StartScan(); },
         [&] {
             if (panel().IsDualWatch())
                 view->OnCommand(PanelId::DualWatch);
             view->PollRadio(false);
             ASSERT_FALSE(panel().IsMemoryMode());
             ASSERT_TRUE(app->GetCatLink().WriteEepromByte(0x44F, 5));
             frame->OnCommand(CRadioMainFrame::ID_SCAN_MEMORY);
             ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow<CScanMemoryDialog>() != nullptr; }, 5000));
             ASSERT_GT(shownWindow<CScanMemoryDialog>()->CountChecked(), 0);
         },
         [](const QList<QByteArray>& sent) {
             for (const QByteArray& f : sent)
                 EXPECT_FALSE(f.size() == 5 && uint8_t(f[4]) == 0xBC && uint8_t(f[0]) == 0x00 && uint8_t(f[1]) == 0x79)
                     << "no scan started where the radio did not take channel 0";
         }},
        // A stop not taken is said to leave the radio scanning, and is sent
        // again after the next poll that reads it so.
        {"the memory scan's Stop", {CRadioPanel::ScanSetting()}, [] { return uint16_t(0x79); },
         nullptr,
         [&] { shownWindow<CScanMemoryDialog>()->StopScan(); },
         [&] {
             app->GetCatLink().StartScanningUp();
             ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
         },
         {},
         {},
         CScanStop::StillScanningText()},
        {"Scanning > Stop", {CRadioPanel::ScanSetting()}, [] { return uint16_t(0x79); },
         nullptr,
         [&] { frame->OnCommand(CRadioMainFrame::ID_SCAN_STOP); },
         [&] { ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40); },
         {},
         {},
         CScanStop::StillScanningText()},
        {"the front panel's A=B with Dual Watch on", {CRadioPanel::EepromSettingName(PanelId::DualWatch)},
         [] { return uint16_t(0x79); },
         nullptr,
         [&] {
             view->OnCommand(PanelId::AtoB);
             // The copy's frequency found taken is the same action: its notice stays.
             view->PollRadio(false);
         },
         [&] {
             app->GetCatLink().StopScanning();
             view->PollRadio(false);
             if (!panel().IsDualWatch())
                 view->OnCommand(PanelId::DualWatch);
             view->PollRadio(false);
             ASSERT_FALSE(panel().IsMemoryMode());
             ASSERT_TRUE(panel().IsDualWatch());
         }},
        {"a memory scan chosen while the radio scans its memories", {CRadioPanel::ScanSetting()},
         [] { return uint16_t(0x79); },
         nullptr,
         [&] {
             // The channels checked already: no skip flag to write.
             CScanMemoryDialog* memory = shownWindow<CScanMemoryDialog>();
             QString checked;
             for (int r = 0; r < memory->List()->GetItemCount(); ++r)
                 if (memory->List()->GetCheck(r))
                     checked += memory->RowIdentifier(r);
             CScanDefinition definition;
             definition.SetKind(CScanDefinition::KIND_MEMORY);
             definition.SetMemories(checked);
             memory->LoadDefinition(definition);
         },
         [&] {
             if (panel().IsDualWatch())
                 view->OnCommand(PanelId::DualWatch);
             view->PollRadio(false);
             if (!panel().IsMemoryMode())
                 view->OnCommand(PanelId::VM);
             app->GetCatLink().StartScanningUp();
             view->PollRadio(false);
             ASSERT_TRUE(panel().IsMemoryMode());
             ASSERT_TRUE(view->IsScanning());
             if (!shownWindow<CScanMemoryDialog>())
                 frame->OnCommand(CRadioMainFrame::ID_SCAN_MEMORY);
             ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow<CScanMemoryDialog>() != nullptr; }, 5000));
         }},
        {"a band scan chosen while the radio scans", {CRadioPanel::ScanSetting()}, [] { return uint16_t(0x79); },
         nullptr,
         [&] {
             CScanDefinition definition;
             definition.SetKind(CScanDefinition::KIND_BAND);
             definition.SetFrom(14000000);
             definition.SetTo(14350000);
             definition.SetMode(1);
             shownWindow<CScanBandDialog>()->LoadDefinition(definition);
         },
         [&] {
             if (panel().IsMemoryMode())
                 view->OnCommand(PanelId::VM);
             app->GetCatLink().StartScanningUp();
             view->PollRadio(false);
             ASSERT_FALSE(panel().IsMemoryMode());
             ASSERT_TRUE(view->IsScanning());
             if (!shownWindow<CScanBandDialog>())
                 frame->OnCommand(CRadioMainFrame::ID_SCAN_BAND);
             ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow<CScanBandDialog>() != nullptr; }, 5000));
         }},
        {"Scan Band's Start", {CRadioPanel::ScanSetting()}, [] { return uint16_t(0x79); },
         nullptr,
         [&] { shownWindow<CScanBandDialog>()->StartScan(); },
         [&] {
             app->GetCatLink().StopScanning();
             if (panel().IsMemoryMode())
                 view->OnCommand(PanelId::VM);
             view->PollRadio(false);
             ASSERT_FALSE(panel().IsMemoryMode());
             ASSERT_EQ(sim->eepromByte(0x79) & 0x78, 0);
             if (!shownWindow<CScanBandDialog>())
                 frame->OnCommand(CRadioMainFrame::ID_SCAN_BAND);
             ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow<CScanBandDialog>() != nullptr; }, 5000));
             // The window learns from the panel's polls that the radio no
             // longer scans; until then Start only resumes.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return shownWindow<CScanBandDialog>()->Scanner().GetRadioScanning() == 0; }, 5000));
         }},
        {"Scan Band's Stop", {CRadioPanel::ScanSetting()}, [] { return uint16_t(0x79); },
         nullptr,
         [&] { shownWindow<CScanBandDialog>()->StopScan(); },
         [&] {
             app->GetCatLink().StartScanningUp();
             ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
         },
         {},
         {},
         CScanStop::StillScanningText()},
    };
    const size_t end = std::min(GetParam().end, std::size(rows));
    ASSERT_LT(GetParam().first, end);
    view->Panel().StopTimers();
    for (size_t row = GetParam().first; row < end; ++row) {
        const auto& r = rows[row];
        SCOPED_TRACE(r.control);
        if (r.prepare)
            r.prepare();
        const uint16_t address = r.address();
        const uint8_t held = sim->eepromByte(address);
        const QString before = r.shown ? r.shown() : QString();
        frame->statusBar()->showMessage(CMainFrame::IdleMessage());
        newWritesAt(address);
        const qsizetype first = sim->frames().size();
        ASSERT_TRUE(sim->setFaultsArmed(true));
        r.change();
        ASSERT_TRUE(sim->setFaultsArmed(false));
        if (r.sent)
            r.sent(sim->frames().mid(first));
        EXPECT_EQ(newWritesAt(address), 3) << "the verified write's three attempts";
        EXPECT_EQ(sim->eepromByte(address), held);
        if (r.shown)
            EXPECT_EQ(r.shown(), before) << "the control shows what the radio holds";
        const QString told = r.told ? r.told() : frame->statusBar()->currentMessage();
        const QString expected = r.expected.isEmpty() ? CSettingWrites::NotTakenText(r.settings) : r.expected;
        EXPECT_EQ(told.toStdString(), expected.toStdString());
    }
    app->GetCatLink().StopScanning();
    view->Panel().StartTimers();
    // The stops not taken: the next poll reads the radio stopped.
    EXPECT_TRUE(QTest::qWaitFor([] { return !CScanStop::Get().IsPending(); }, 5000));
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

INSTANTIATE_TEST_SUITE_P(Parts, GivenUpWrites, ::testing::ValuesIn(kRowParts),
                         [](const ::testing::TestParamInfo<Rows>& info) { return std::string(info.param.name); });

namespace {
// Memory channel A-002 (record 0x049E) with its clarifier on, on a radio
// that keeps no write to the pair that holds that bit.
class ClarifierNotCleared : public SettingWritesProgram {
protected:
    static constexpr uint16_t kClarifierPair = 0x049E + 2;
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        o.pokes << QStringLiteral("04A0=40");
        o.faults << QStringLiteral("write-not-stick:addr=04A0");
    }
};
} // namespace

TEST_F(ClarifierNotCleared, IsToldByItsOwnNameAndStaysOnInTheList)
{
    CMemoryChannel* channel = app->GetMemoryList().GetChannel(1);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->IsUsed());
    view->Panel().StopTimers();
    view->PollRadio(false);
    ASSERT_FALSE(view->Panel().Model().IsMemoryMode());
    frame->statusBar()->showMessage(CMainFrame::IdleMessage());
    newWritesAt(kClarifierPair);

    // Memory mode clears every memory channel's clarifier first.
    view->OnCommand(PanelId::VM);
    view->PollRadio(false);
    EXPECT_TRUE(view->Panel().Model().IsMemoryMode()) << "the radio took V / M itself";
    EXPECT_EQ(newWritesAt(kClarifierPair), 3) << "the verified write's three attempts";
    EXPECT_EQ(sim->eepromByte(kClarifierPair) & 0x40, 0x40);
    EXPECT_TRUE(channel->IsBitSet(2, 6)) << "the list keeps the clarifier the radio keeps";
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              CSettingWrites::NotTakenText({QStringLiteral("the clarifier of A-002")}).toStdString());
    view->Panel().StartTimers();
}

namespace {
// The same radio, whose transmitter status goes unanswered while the
// faults are armed: the poll with which the repeater sheet reads a page
// again after a write fails, so what its controls show then is the write's
// own verdict.
class ReadAfterTheWriteUnanswered : public SettingWritesProgram {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        SettingWritesProgram::SimulatorOptions(o);
        o.faults << QStringLiteral("no-answer:op=F7");
    }
};
} // namespace

TEST_F(ReadAfterTheWriteUnanswered, ARefusedChangeShowsWhatTheRadioHolds)
{
    frame->OnCommand(CRadioMainFrame::ID_REPEATER);
    auto* repeater = qobject_cast<CRepeaterSheet*>(frame->GetToolWindow(CRadioMainFrame::ID_REPEATER));
    ASSERT_NE(repeater, nullptr);
    CRepeaterPageGeneral* general = repeater->GetGeneralPage();
    QListWidget* ctcss = repeater->GetCtcssPage()->GetList();
    QListWidget* dcs = repeater->GetDcsPage()->GetList();
    const auto other = [](MenuControls::CRadioGroup& group) { return group.Button((group.Get() + 1) % group.Count()); };
    const struct {
        const char* control;
        QString setting;
        std::function<uint16_t()> address;
        std::function<QString()> shown;
        std::function<void()> change;
    } rows[] = {
        {"the repeater sheet's Minus", QStringLiteral("the repeater shift"), [&] { return uint16_t(bandRecord() + 1); },
         [&] { return QString::number(general->Shift().Get()); }, [&] { general->Shift().Button(1)->click(); }},
        {"the repeater sheet's tone mode", QStringLiteral("the tone mode"), [&] { return uint16_t(bandRecord() + 4); },
         [&] { return QString::number(general->ToneMode().Get()); }, [&] { other(general->ToneMode())->click(); }},
        {"the repeater sheet's 144 MHz ARS", QStringLiteral("144 MHz ARS"), [] { return uint16_t(0x5F); },
         [&] { return QString::number(general->GetArs144()->isChecked()); }, [&] { general->GetArs144()->click(); }},
        {"the repeater sheet's CTCSS tone", QStringLiteral("the CTCSS tone"), [&] { return uint16_t(bandRecord() + 6); },
         [&] { return QString::number(ctcss->currentRow()); },
         [&] { ctcss->setCurrentRow((ctcss->currentRow() + 7) % ctcss->count()); }},
        {"the repeater sheet's DCS code", QStringLiteral("the DCS code"), [&] { return uint16_t(bandRecord() + 7); },
         [&] { return QString::number(dcs->currentRow()); },
         [&] { dcs->setCurrentRow((dcs->currentRow() + 7) % dcs->count()); }},
    };
    view->Panel().StopTimers();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        repeater->Refresh();
        const uint16_t address = r.address();
        const uint8_t held = sim->eepromByte(address);
        const QString before = r.shown();
        frame->statusBar()->showMessage(CMainFrame::IdleMessage());
        newWritesAt(address);
        const qsizetype first = sim->frames().size();
        ASSERT_TRUE(sim->setFaultsArmed(true));
        r.change();
        ASSERT_TRUE(sim->setFaultsArmed(false));
        EXPECT_EQ(newWritesAt(address), 3) << "the verified write's three attempts";
        EXPECT_EQ(sim->eepromByte(address), held);
        EXPECT_TRUE(sim->frames().mid(first).contains(QByteArray::fromHex("00000000F7")))
            << "the page was read again, in vain";
        EXPECT_EQ(r.shown(), before) << "the control shows what the radio holds";
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  CSettingWrites::NotTakenText({r.setting}).toStdString());
    }
    view->Panel().StartTimers();
}

// The repeater sheet's read after each change goes unanswered, so that what
// its controls show is the change's own verdict, not the radio's read back.
TEST_F(ReadAfterTheWriteUnanswered, WithNoMemoryChannelKnownNothingIsSentAndTheStatusBarSaysWhy)
{
    frame->OnCommand(CRadioMainFrame::ID_REPEATER);
    auto* repeater = qobject_cast<CRepeaterSheet*>(frame->GetToolWindow(CRadioMainFrame::ID_REPEATER));
    ASSERT_NE(repeater, nullptr);
    CRepeaterPageGeneral* general = repeater->GetGeneralPage();
    QListWidget* ctcss = repeater->GetCtcssPage()->GetList();
    QListWidget* dcs = repeater->GetDcsPage()->GetList();
    const auto panel = [&]() -> const CPanelModel& { return view->Panel().Model(); };
    const auto other = [](MenuControls::CRadioGroup& group) { return group.Button((group.Get() + 1) % group.Count()); };

    // Memory channel A-001 retuned on the radio itself since the program
    // loaded it (14.071 MHz in its record): in memory mode on it, no channel
    // the program knows is on the radio's frequency.
    view->Panel().StopTimers();
    ASSERT_TRUE(app->GetCatLink().WriteEepromWord(0x0484 + 12, 0x78, 0x7C));
    view->OnCommand(PanelId::VM);
    view->PollRadio(false);
    ASSERT_TRUE(panel().IsMemoryMode());
    ASSERT_EQ(panel().GetMemoryChannel(), CRadioStatus::kNoChannel);
    ASSERT_EQ(view->GetFrequency(), 14071000u);

    const struct {
        const char* control;
        QString setting;
        std::function<QString()> shown;
        std::function<void()> change;
    } rows[] = {
        {"the front panel's ATT", QStringLiteral("ATT"), [&] { return QString::number(panel().IsAttenuatorOn()); },
         [&] { view->OnCommand(PanelId::Att); }},
        {"the front panel's IPO", QStringLiteral("IPO"), [&] { return QString::number(panel().IsIpoOn()); },
         [&] { view->OnCommand(PanelId::Ipo); }},
        {"the front panel's NAR", QStringLiteral("NAR"), [&] { return QString::number(panel().IsNarrowOn()); },
         [&] { view->OnCommand(PanelId::Nar); }},
        {"ATT asked for by the other program", QStringLiteral("ATT"),
         [&] { return QString::number(panel().IsAttenuatorOn()); },
         [&] { frame->OnRemoteCommand(CRemoteCommand::REMOTE_SET_ATT, panel().IsAttenuatorOn() ? 0 : 0x02); }},
        {"the repeater sheet's tone mode", QStringLiteral("the tone mode"),
         [&] { return QString::number(general->ToneMode().Get()); }, [&] { other(general->ToneMode())->click(); }},
        {"the repeater sheet's Minus", QStringLiteral("the repeater shift"),
         [&] { return QString::number(general->Shift().Get()); }, [&] { other(general->Shift())->click(); }},
        {"the repeater sheet's CTCSS tone", QStringLiteral("the CTCSS tone"),
         [&] { return QString::number(ctcss->currentRow()); },
         [&] { ctcss->setCurrentRow((ctcss->currentRow() + 7) % ctcss->count()); }},
        {"the repeater sheet's DCS code", QStringLiteral("the DCS code"),
         [&] { return QString::number(dcs->currentRow()); },
         [&] { dcs->setCurrentRow((dcs->currentRow() + 7) % dcs->count()); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        repeater->Refresh();
        const QString before = r.shown();
        frame->statusBar()->showMessage(CMainFrame::IdleMessage());
        const qsizetype first = sim->frames().size();
        ASSERT_TRUE(sim->setFaultsArmed(true));
        r.change();
        ASSERT_TRUE(sim->setFaultsArmed(false));
        // The repeater sheet reads its page again, which starts with the
        // frequency; nothing goes out before that.
        const QList<QByteArray> sent = sim->frames().mid(first);
        EXPECT_TRUE(sent.isEmpty() || sent.first() == QByteArray::fromHex("0000000003"))
            << "sent: " << sent.first().toHex(' ').toStdString();
        for (const QByteArray& f : sent)
            EXPECT_NE(uint8_t(f[4]), 0xBC) << "a write: " << f.toHex(' ').toStdString();
        EXPECT_EQ(r.shown(), before) << "the control shows what the radio holds";
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  CSettingWrites::NoChannelText({r.setting}).toStdString());
    }
    view->Panel().StartTimers();
    EXPECT_EQ(CSettingWrites::NoChannelText({QStringLiteral("ATT")}),
              "FT-817 Corvane does not know which memory channel the FT-817 is on, so it had no channel to write "
              "ATT to.");
}

namespace {
// A radio whose answers for the antenna byte never agree while the faults
// are armed: the FT-817 Manager cannot read it for sure, so it does not
// write it.
class AntennaUnsure : public SettingWritesProgram {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        o.faults << QStringLiteral("inconsistent-eeprom:addr=007A");
        o.faultsDisarmed = true;
    }
};
} // namespace

TEST_F(AntennaUnsure, TheNoticeOfASettingNotWrittenGoesWithTheNextActionThatGoesThrough)
{
    // Each check box of the page reads the byte before it is written; of
    // those not read, only the one changed had something to write.
    const QString notRead = CSettingWrites::NotReadText({QStringLiteral("HF (Antenna)")});
    const struct {
        const char* action;
        std::function<void(CMenuManager*)> run;
    } rows[] = {
        {"Refresh",
         [](CMenuManager* sheet) {
             for (QPushButton* button : sheet->findChildren<QPushButton*>())
                 if (button->text() == QLatin1String("&Refresh"))
                     button->click();
             sheet->OnCancel();
         }},
        {"Cancel", [](CMenuManager* sheet) { sheet->OnCancel(); }},
        {"OK", [](CMenuManager* sheet) { sheet->OnOK(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.action);
        QString told;
        QString after;
        whenModal<CMenuManager>([&](CMenuManager* sheet) {
            CMenuAntenna* antenna = nullptr;
            for (int i = 0; i < sheet->GetPageCount() && !antenna; ++i)
                antenna = qobject_cast<CMenuAntenna*>(sheet->GetPage(i));
            ASSERT_NE(antenna, nullptr);
            sheet->SetActivePage(antenna);
            for (QCheckBox* box : antenna->findChildren<QCheckBox*>())
                if (GetDlgCtrlID(box) == 1251)
                    box->click();
            ASSERT_TRUE(sim->setFaultsArmed(true));
            sheet->GetApplyButton()->click();
            ASSERT_TRUE(sim->setFaultsArmed(false));
            told = frame->statusBar()->currentMessage();
            r.run(sheet);
            after = frame->statusBar()->currentMessage();
        });
        frame->OnCommand(CRadioMainFrame::ID_MENU_MANAGER);
        EXPECT_EQ(told.toStdString(), notRead.toStdString());
        EXPECT_EQ(after, CMainFrame::IdleMessage()) << "still: " << after.toStdString();
    }
}
