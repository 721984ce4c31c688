// The options sheet in the running program on the real engine: the main
// frame's commands show and hide it, and an apply changes only what it
// should (the sound card restarts for its own values and the wave files,
// never for an unrelated change).
#include "OptionsFixture.h"

#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/display/GradientCtrl.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/display/PaletteFile.h"
#include "brevio/tools/ToolComponents.h"
#include "brevio/tools/options/PSK31PageDisplay.h"
#include "brevio/tools/options/PSK31PageSoundcard.h"
#include "brevio/tools/options/PSK31PageWavefiles.h"
#include "shared/Registry.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/ui/PageSelectorList.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#ifdef DSP_LIBRARY_REAL

using testsupport::prompter;

namespace {

// Records the registered messages a window is sent.
class Listener : public QObject {
public:
    // Installs itself as an event filter on the target, so each event sent to that window passes
    // through eventFilter before the window handles it.
    explicit Listener(QObject* target) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only registered messages that CRegisteredEvent::As recognises as nMsgOptions are kept.
        // Their lParam is stored as an int, in order of arrival, so a test can compare the whole
        // sequence.
        if (auto* r = CRegisteredEvent::As(e, RegisteredMessage::nMsgOptions))
            m_lParams << int(r->lParam());
        // Returning false lets the event go on to the window. The listener only watches and never
        // changes how the program handles the message.
        return false;
    }
    QList<int> m_lParams;
};

// SetUp sets the program identity and the fake sleeper, writes two silent wave files into the data
// folder and points the sound-card variable at one of them. It then installs the tool components
// and prepares the program on the real DSP library. TearDown undoes each of these steps, so every
// test starts the program afresh.
class OptionsInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgram(platform::brevioIdentity());
        platform::Sleeper::setInstance(&m_sleeper);
        QDir().mkpath(testsupport::dataFolder());
        m_card = testsupport::dataFolder() + QStringLiteral("/card.wav");
        m_input = testsupport::dataFolder() + QStringLiteral("/input.wav");
        // Both files must exist before the program is prepared; if either write fails, ASSERT_TRUE
        // stops the test in SetUp.
        ASSERT_TRUE(testsupport::WriteSilence(m_card, 80000));
        ASSERT_TRUE(testsupport::WriteSilence(m_input, 8000));
        // A recording stands in for the sound card.
        qputenv("PSKMODEM117_SOUNDCARD_FILE", m_card.toLocal8Bit());
        InstallToolComponents();
        testsupport::PrepareBrevioProgram(DSP_LIBRARY_REAL);
    }
    void TearDown() override
    {
        // The main frame exists only if a test started the program. The sound card is stopped
        // before the frame closes.
        if (TheApp().GetMainFrame()) {
            fnStopSoundCard();
            TheApp().GetMainFrame()->close();
        }
        testsupport::EndBrevioProgram();
        // Replacing PskComponents() with a default-built CPskComponents drops the tool components
        // installed in SetUp, so the next test begins without them.
        PskComponents() = CPskComponents();
        qunsetenv("PSKMODEM117_SOUNDCARD_FILE");
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
        // The current and previous settings are process-wide, so they go back to defaults;
        // otherwise values changed here would carry into later tests.
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
    }
    // Three rounds of sending posted events and processing events. A message posted while another
    // is handled is therefore delivered before the test checks, down to three levels of chained
    // posts.
    static void Process()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Counts "Starting soundcard" lines in the log view. The tests only compare this count before
    // and after an action, so starts made during start-up cancel out.
    static int CardStarts() { return int(TheApp().GetLogView()->toPlainText().count(QStringLiteral("Starting soundcard"))); }

    // Installed as the Sleeper instance in SetUp and cleared in TearDown, before the fixture and
    // this member are destroyed.
    platform::FakeSleeper m_sleeper;
    QString m_card;
    QString m_input;
};

} // namespace

TEST_F(OptionsInTheProgram, CommandsShowAndHideTheSheetOnItsPages)
{
    ASSERT_TRUE(testsupport::StartBrevioProgram());
    CMainFrame* frame = TheApp().GetMainFrame();
    // GetOptionsSheet is cast down to CPSK31Options. A null result means the sheet is some other
    // type, and the assert ends the test.
    auto* sheet = dynamic_cast<CPSK31Options*>(frame->GetOptionsSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), CPSK31Options::Caption());
    EXPECT_TRUE(sheet->IsOptionsInitialised());
    EXPECT_FALSE(sheet->isVisible());
    // The first command shows the sheet. Process runs the posted work before the visibility check,
    // and with nothing stored yet the sheet opens on the autosave page.
    frame->OnCommand(32784);  // "&Options"
    Process();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kAutosave);
    // The same command a second time hides the sheet. The check follows at once, without Process.
    frame->OnCommand(32784);
    EXPECT_FALSE(sheet->isVisible());

    // A channel window's logbook command with no logbook file enabled.
    prompter().m_answers.push_back(platform::IDYES);
    // The queued IDYES answers the question this command asks. The list's selection then follows
    // the page to its caption line.
    frame->ShowOptionsPage(CPSK31Options::kLogbook);
    Process();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kLogbook);
    CPageSelectorList* list = sheet->GetPageList();
    EXPECT_EQ(list->GetText(list->GetCurSel()), QStringLiteral("Logbook 1"));
    frame->OnCommand(33563);  // "Soundcard options"
    Process();
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kSoundcard);

    // Closed and restarted: the last page comes back.
    sheet->close();
    frame->OnCommand(32784);
    Process();
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kSoundcard);
    // Destroying the windows writes the active page to the registry. The -1 default would show
    // that nothing was stored.
    TheApp().GetMainFrame()->close();
    TheApp().DestroyWindows();
    EXPECT_EQ(GetRegistry().GetInt(CPSK31Options::SelectPageValue(), -1), CPSK31Options::kSoundcard);
}

TEST_F(OptionsInTheProgram, OnlySoundCardAndWaveValuesRestartTheCard)
{
    ASSERT_TRUE(testsupport::StartBrevioProgram());
    CMainFrame* frame = TheApp().GetMainFrame();
    auto* sheet = dynamic_cast<CPSK31Options*>(frame->GetOptionsSheet());
    ASSERT_NE(sheet, nullptr);
    // Opening the wave files page first fixes the baseline. At least one card start already came
    // from program start-up.
    frame->ShowOptionsPage(CPSK31Options::kWavefiles);
    Process();
    const int started = CardStarts();
    ASSERT_GE(started, 1);

    // Input from a file: nothing happens until the page's own Apply.
    CPSK31PageWavefiles* wave = sheet->GetWavefilesPage();
    // The queued file name answers the browse dialog. Neither the browse nor the enable click
    // restarts the card on its own.
    prompter().m_files.push_back(m_input);
    qobject_cast<QPushButton*>(wave->GetDlgItem(CPSK31PageWavefiles::IDC_INPUT_BROWSE))->click();
    qobject_cast<QAbstractButton*>(wave->GetDlgItem(CPSK31PageWavefiles::IDC_INPUT_ENABLE))->click();
    Process();
    EXPECT_EQ(CardStarts(), started);
    // Apply restarts the card exactly once, and the log names the input file that is now being
    // read.
    wave->GetApplyButton()->click();
    Process();
    EXPECT_EQ(CardStarts(), started + 1);
    const QString log = TheApp().GetLogView()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Input file ...: ") + m_input)) << log.toStdString();
    EXPECT_EQ(CurrentSettings().m_bInputEnable, 1);

    // Unrelated changes leave the card (and the file being read) alone.
    qobject_cast<QAbstractButton*>(sheet->GetDisplayPage()->GetDlgItem(CPSK31PageDisplay::IDC_GRID))->click();
    Process();
    EXPECT_EQ(CurrentSettings().m_bDisplayGrid, 0);
    EXPECT_EQ(CardStarts(), started + 1);
    // One upward step of the clock spin sets m_nSoundcardClockAdjust to 100, and it too is applied
    // without a restart.
    sheet->GetSoundcardPage()->GetClockSpin()->Step(true);
    Process();
    EXPECT_EQ(CurrentSettings().m_nSoundcardClockAdjust, 100);
    EXPECT_EQ(CardStarts(), started + 1);

    // A sound-card value restarts it.
    qobject_cast<QAbstractButton*>(sheet->GetSoundcardPage()->GetDlgItem(CPSK31PageSoundcard::IDC_ECHO_INPUT))
        ->click();
    // Clicking echo input, a sound-card value, brings the count from started + 1 to started + 2.
    Process();
    EXPECT_EQ(CardStarts(), started + 2);
}

TEST_F(OptionsInTheProgram, ShowRadioFrequencyRebuildsEveryWindowButTheFrame)
{
    ASSERT_TRUE(testsupport::StartBrevioProgram());
    CMainFrame* frame = TheApp().GetMainFrame();
    auto* sheet = dynamic_cast<CPSK31Options*>(frame->GetOptionsSheet());
    ASSERT_NE(sheet, nullptr);
    CFormRx* channel = frame->GetChannelWindow(0);
    ASSERT_NE(channel, nullptr);
    // Both listeners are attached before the click, so they record only the messages this click
    // causes.
    Listener onFrame(frame);
    Listener onChannel(channel);
    qobject_cast<QAbstractButton*>(sheet->GetDisplayPage()->GetDlgItem(CPSK31PageDisplay::IDC_REAL_FREQUENCY))
        ->click();
    // The click is checked without Process, so these messages arrive during the click itself. The
    // frame gets one with lParam 0, while the channel gets 0 and then 1.
    EXPECT_EQ(onFrame.m_lParams, QList<int>{0});
    EXPECT_EQ(onChannel.m_lParams, (QList<int>{0, 1}));
    EXPECT_EQ(CurrentSettings().m_bDisplayRealFrequency, 1);
}

// In the running program: the Waterfall Display page's "..." refuses a file
// that is not a colour table, with the waterfall's colours and the stored
// settings as they were, and takes a colour table; the Palette Editor opened
// over it with a damaged gradient setting shows and applies the default.
TEST_F(OptionsInTheProgram, ThePaletteReaderAndADamagedGradientSettingLeaveTheWaterfallAsItShould)
{
    // Both values are written before start-up so the program reads them as it starts. The
    // positions value is the damaged gradient setting the editor must not use.
    CRegistry().WriteString(CPaletteDesigner::PegColoursValue(), QStringLiteral("255,65280,16711680"));
    CRegistry().WriteString(CPaletteDesigner::PegPositionsValue(), QStringLiteral("999,-7,abc"));
    ASSERT_TRUE(testsupport::StartBrevioProgram());
    CMainFrame* frame = TheApp().GetMainFrame();
    auto* sheet = dynamic_cast<CPSK31Options*>(frame->GetOptionsSheet());
    ASSERT_NE(sheet, nullptr);
    frame->ShowOptionsPage(CPSK31Options::kDisplay);
    Process();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    // table reads all 256 colours from the live settings. stored loads a fresh CPSK31Settings from
    // storage, so the test can tell a change in memory from a saved one.
    auto table = [] {
        QList<COLORREF> t;
        for (int i = 0; i < 256; ++i)
            t << CurrentSettings().GetColour(i);
        return t;
    };
    auto stored = [] {
        CPSK31Settings s;
        s.Load();
        QList<COLORREF> t;
        for (int i = 0; i < 256; ++i)
            t << s.GetColour(i);
        return t;
    };
    const QList<COLORREF> before = table();
    // Before any browse, the live table and the saved table must be equal.
    ASSERT_EQ(stored(), before);
    // The helper casts the control to a button and clicks it. A control that is not a button would
    // give a null pointer here.
    auto click = [&](unsigned id) { qobject_cast<QAbstractButton*>(page->GetDlgItem(id))->click(); };

    // 3000 generated bytes are written as junk.pal, and the browse must refuse them.
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    const QString junk = testsupport::dataFolder() + QStringLiteral("/junk.pal");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binary);
    file.close();
    // Clearing the boxes means the count below holds only the boxes from this browse. The queued
    // path answers the file dialog.
    prompter().m_boxes.clear();
    prompter().m_files.push_back(junk);
    click(CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
    Process();
    // A refused file shows exactly one box, leaves the live and saved colours as they were, and
    // records no colour file name.
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("is not a valid palette (PAL) file")));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(CurrentSettings().m_strDisplayColourFile.isEmpty());

    // A text file of one line is accepted. The test expects entry 255 to be pure red both live and
    // saved, the path to be recorded, and no new box (the count stays at 1).
    const QString pal = testsupport::dataFolder() + QStringLiteral("/red.pal");
    QFile red(pal);
    ASSERT_TRUE(red.open(QIODevice::WriteOnly));
    red.write("255 0 0\r\n");
    red.close();
    prompter().m_files.push_back(pal);
    click(CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
    Process();
    EXPECT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_EQ(CurrentSettings().GetColour(255), RGB(255, 0, 0));
    EXPECT_EQ(stored().value(255), RGB(255, 0, 0));
    EXPECT_EQ(CurrentSettings().m_strDisplayColourFile, pal);

    // The editor over the page: the default gradient, applied at once.
    QList<COLORREF> shown;
    // The editor is modal, so the click below does not return until the editor closes. The timer
    // checks every 10 ms for a modal CPaletteDesigner, and once it finds one it stops, schedules
    // its own deletion, records the live table, compares the gradient and cancels.
    QTimer* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (auto* designer = qobject_cast<CPaletteDesigner*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            shown = table();
            // The expected gradient is built the way the editor's default is: range 255 and the
            // default entries, compared as 256 entries.
            CGradient defaults;
            defaults.SetRange(255);
            CPaletteFile::ToGradient(CPaletteFile::DefaultEntries(), defaults);
            EXPECT_EQ(designer->GetGradientCtrl()->GetGradient().MakeEntries(256), defaults.MakeEntries(256));
            designer->OnCancel();
        }
    });
    poll->start();
    click(CPSK31PageDisplay::IDC_PALETTE_EDITOR);
    // A size of 256 proves the poll ran while the editor was open. The check for more than 100
    // distinct colours shows the live table held the default gradient; after Cancel, entry 255 is
    // red again.
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(QSet<COLORREF>(shown.begin(), shown.end()).size() > 100, true) << "a waterfall of many colours, not one";
    EXPECT_EQ(table().value(255), RGB(255, 0, 0)) << "Cancel puts the table back";
}

#endif
