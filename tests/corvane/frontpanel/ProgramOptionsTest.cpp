// The options in the running program on the simulator: the first start's
// colour scheme, the main window's Program Options, Colour Schemes, Speech
// Options and Volume Control commands, and a scheme applied in the sheet
// reaching the front panel.
#include "OptionsTestSupport.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/Settings.h"
#include "corvane/core/Startup.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/OptionsExchange.h"
#include "corvane/frontpanel/OptionsSchemes.h"
#include "corvane/frontpanel/OptionsSheet.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/ProgramOptions.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/frontpanel/TuningDial.h"
#include "corvane/frontpanel/VolumeDialog.h"
#include "platform/Sleeper.h"
#include "platform/DataFolder.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/mixer/SoundMixer.h"
#include "shared/ui/BaseDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using optionstest::whenModal;

namespace {
// No sound card here: a mixer with a master control only.
class MasterMixer : public CSoundMixer {
public:
    // Reports a master volume of 70 on a 0 to 100 scale and accepts any new level; it has no mute,
    // no input selection and no source controls, and it never reports pending changes.
    bool HasMasterVolume() const override { return true; }
    bool GetMasterRange(long& a, long& b) const override
    {
        a = 0;
        b = 100;
        return true;
    }
    bool GetMasterVolume(long& v) const override
    {
        v = 70;
        return true;
    }
    bool SetMasterVolume(long) override { return true; }
    bool HasMasterMute() const override { return false; }
    bool GetMasterMute(bool&) const override { return false; }
    bool SetMasterMute(bool) override { return false; }
    SelectKind GetSelectKind() const override { return SelectKind::None; }
    QStringList GetItemNames() const override { return {}; }
    int GetItemType(int) const override { return -1; }
    bool GetSelectValues(QList<bool>&) const override { return false; }
    bool SetSelectValues(const QList<bool>&) override { return false; }
    bool HasSourceVolume(int) const override { return false; }
    bool GetSourceRange(int, long&, long&) const override { return false; }
    bool GetSourceVolume(int, long&) const override { return false; }
    bool SetSourceVolume(int, long) override { return false; }
    bool TakeChanges() override { return false; }
};

// Starts a simulated radio and the full program connected to it through the startup dialog,
// leaving the main frame shown and the display view found; TearDown undoes the steps so each test
// begins from reset options.
class ProgramOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        optionstest::resetOptions();
        // The fake sleeper and the mixer factory are in place before the app is made, so the
        // program built below gets them.
        platform::Sleeper::setInstance(&sleeper);
        CSoundMixer::SetFactory([] { return std::make_unique<MasterMixer>(); });
        sim = std::make_unique<testsupport::Simulator>();
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        // The simulator's port is offered to the program and stored with 38400 baud as the startup
        // choice; automatic connection is off, so the startup dialog appears and the handler below
        // presses Connect.
        qputenv("CORVANE_EXTRA_PORTS", sim->portPath().toLocal8Bit());
        const CRegistry registry;
        registry.WriteString("Startup port", sim->portPath());
        registry.WriteString("Startup speed", "38400");
        registry.WriteBool("CStartup::m_bAuto", 0);
        InstallFrontPanel();
        InstallMainFrame();
        InstallProgramOptions();
        app = std::make_unique<CRadioApp>();
        whenModal<CStartup>([](CStartup* startup) { startup->OnConnect(); });
        // InitInstance must succeed once that handler has connected to the simulator.
        ASSERT_TRUE(app->InitInstance());
        frame = qobject_cast<CRadioMainFrame*>(app->GetMainFrame());
        ASSERT_NE(frame, nullptr);
        frame->showNormal();
        view = GetDisplayView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        if (frame) {
            // m_bPowerDown is set to 0 before the frame closes; then the app is destroyed and the
            // defaults, mixer factory, environment variable and sleeper are reset in turn.
            GetSettings().m_bPowerDown = 0;
            frame->close();
        }
        app.reset();
        CPanelFrameServices::InstallDefaults();
        CSoundMixer::SetFactory(nullptr);
        qunsetenv("CORVANE_EXTRA_PORTS");
        platform::Sleeper::setInstance(nullptr);
        optionstest::resetOptions();
    }

    platform::FakeSleeper sleeper;
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CRadioApp> app;
    CRadioMainFrame* frame = nullptr;
    CDisplayView* view = nullptr;
};
} // namespace

TEST_F(ProgramOptions, TheFirstStartTakesTheSeaweedScheme)
{
    // A fresh start with reset options takes the Seaweed scheme: LED buttons and green faces, also
    // written to storage as a separately loaded CSettings shows, and a 0x0F0F0F frequency display.
    EXPECT_EQ(GetSettings().m_nButtonLED, 1);
    EXPECT_EQ(GetSettings().m_colColButtonFace, 0x008000u);
    CSettings stored;
    stored.Load();
    EXPECT_EQ(stored.m_colColButtonFace, 0x008000u);
    EXPECT_EQ(view->findChild<CFrequencyDisplay*>()->GetBackgroundColour(), 0x0F0F0Fu);
}

TEST_F(ProgramOptions, ColourSchemesOpensOnTheSchemesPageAndASchemeRepaintsThePanel)
{
    // A stale page 8 in the registry is ignored: Colour Schemes opens on the schemes page and
    // stores that page back.
    GetRegistry().WriteInt(QStringLiteral("Options page"), 8);
    ASSERT_NE(frame->GetCommandAction(CRadioMainFrame::ID_COLOUR_SCHEMES), nullptr);
    int page = -1;
    // The handler runs inside the sheet that OnCommand opens, so page and the scheme are set when
    // OnCommand returns; OK stores Mustard, which the display, the tuning dial and the loaded
    // settings must all show.
    whenModal<COptionsSheet>([&](COptionsSheet* sheet) {
        page = sheet->GetActiveIndex();
        sheet->GetSchemesPage()->GetList()->setCurrentRow(2);  // Mustard
        sheet->GetSchemesPage()->OnApplyScheme();
        sheet->OnOK();
    });
    frame->OnCommand(CRadioMainFrame::ID_COLOUR_SCHEMES);
    EXPECT_EQ(page, COptionsSheet::kSchemes);
    EXPECT_EQ(view->findChild<CFrequencyDisplay*>()->GetBackgroundColour(), 0x33B9CCu);
    EXPECT_EQ(view->findChild<CTuningDial*>()->GetSliderColour(), 0x0000FFu);
    CSettings stored;
    stored.Load();
    EXPECT_EQ(stored.m_colFreqBackground, 0x33B9CCu);
    EXPECT_EQ(GetRegistry().GetInt(QStringLiteral("Options page"), -1), COptionsSheet::kSchemes);
}

TEST_F(ProgramOptions, SpeechOptionsOpensOnVariousAndProgramOptionsOnTheLastPage)
{
    int page = -1;
    // Speech Options opens on Various; switching to Band Plans and cancelling still records that
    // page, which Program Options then opens on.
    whenModal<COptionsSheet>([&](COptionsSheet* sheet) {
        page = sheet->GetActiveIndex();
        sheet->SetActivePage(COptionsSheet::kBandPlans);
        sheet->OnCancel();
    });
    frame->OnCommand(CRadioMainFrame::ID_SPEECH_OPTIONS);
    EXPECT_EQ(page, COptionsSheet::kVarious);
    whenModal<COptionsSheet>([&](COptionsSheet* sheet) {
        page = sheet->GetActiveIndex();
        sheet->OnCancel();
    });
    frame->OnCommand(CRadioMainFrame::ID_PROGRAM_OPTIONS);
    EXPECT_EQ(page, COptionsSheet::kBandPlans);
}

TEST_F(ProgramOptions, VolumeControlIsAToolWindowWhenAMixerAnswers)
{
    // MasterMixer reports a master volume, so the frame finds a mixer and, once its command states
    // are updated, enables Volume.
    ASSERT_TRUE(frame->IsMixerFound());
    frame->UpdateFrameCommands();
    QAction* action = frame->GetCommandAction(CRadioMainFrame::ID_VOLUME);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    frame->OnCommand(CRadioMainFrame::ID_VOLUME);
    auto* volume = qobject_cast<CVolumeDialog*>(frame->GetToolWindow(CRadioMainFrame::ID_VOLUME));
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isVisible());
    // The mixer reports 70 of 0 to 100 and the slider shows 30, which is 100 − 70.
    EXPECT_EQ(volume->GetSlider()->value(), 30);
    // The command toggles the tool window: the second call hides it and the third shows the same
    // window again rather than making another.
    frame->OnCommand(CRadioMainFrame::ID_VOLUME);
    EXPECT_FALSE(volume->isVisible());
    frame->OnCommand(CRadioMainFrame::ID_VOLUME);
    EXPECT_EQ(frame->GetToolWindow(CRadioMainFrame::ID_VOLUME), volume);  // made once
}

// Exchange > Load of a file that is not a user-options file (binary, a
// favourites file, plain text) is refused with a message and changes
// nothing: the colours applied but not yet stored stay, and Apply stays off.
TEST_F(ProgramOptions, ExchangeLoadRefusesAFileThatIsNoOptionsFile)
{
    // Three thousand bytes in a repeating pattern; 37 shares no factor with 256, so every byte
    // value appears, zero included.
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    QStringList favourites = {"#", "111 1", "115 7090000", "117 HF", "118 Net", "-@-"};
    // CTextFile::AddHeader gives the favourites lines a text-file header, so this file carries the
    // shared text format yet is still no options file.
    CTextFile::AddHeader(favourites, 4);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"binary.txt", binary},
        {"favourites.txt", favourites.join("\r\n").toLatin1()},
        {"notes.txt", "Shopping list\r\nmilk\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Each file is written into the data folder and closed at the end of the inner block,
        // before the sheet reads it.
        const QString path = platform::dataFilePath(QString::fromLatin1(f.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.bytes);
        }
        // Message boxes from earlier files are cleared so the checks below see only this load's
        // message.
        testsupport::prompter().m_boxes.clear();
        bool applyEnabled = true;
        COLORREF shownAfter = 0;
        whenModal<COptionsSheet>([&](COptionsSheet* sheet) {
            // Mustard applied, not stored: the panel shows it.
            sheet->GetSchemesPage()->GetList()->setCurrentRow(2);
            sheet->ApplySelectedScheme();
            sheet->SetActivePage(COptionsSheet::kExchange);
            // The queued path answers the Load button's file prompt; processEvents lets the
            // refusal finish before the panel colour and the Apply state are read.
            testsupport::prompter().m_files.push_back(path);
            sheet->GetExchangePage()->GetLoadButton()->click();
            QApplication::processEvents();
            shownAfter = view->findChild<CFrequencyDisplay*>()->GetBackgroundColour();
            applyEnabled = sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isEnabled();
            sheet->OnCancel();
        });
        // The handler records its results and cancels, so once OnCommand returns exactly one
        // message box must have been shown.
        frame->OnCommand(CRadioMainFrame::ID_PROGRAM_OPTIONS);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QDir::toNativeSeparators(path) + " is not a user options file.\n \nNothing was loaded.");
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Program Options");
        // Masking with 0xF0 keeps only the icon bits of the style, which must be the error icon.
        EXPECT_EQ(testsupport::prompter().m_boxes[0].style & 0xF0, platform::MB_ICONERROR);
        EXPECT_EQ(shownAfter, 0x33B9CCu) << "the applied colours stay";
        EXPECT_FALSE(applyEnabled);
    }
}
