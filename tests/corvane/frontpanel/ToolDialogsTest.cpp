#include "corvane/core/CatLinkTestSupport.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/FullScreenDialog.h"
#include "corvane/frontpanel/RefreshIntervalDialog.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "corvane/frontpanel/StressTestDialog.h"
#include "corvane/frontpanel/TransmitDialog.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/ui/OwnComboBox.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using cattest::hexList;

namespace {
class TransmitTest : public cattest::SimLink {
protected:
    void SetUp() override
    {
        start();
        newFrames();
    }

    void EndDuringAnotherExchange();
};

// A radio slow to answer the PTT-off, as any radio is to a busy machine: the
// link waits for the answer inside the PTT-off's own exchange.
class TransmitSlowPttOffTest : public TransmitTest {
protected:
    void SetUp() override
    {
        testsupport::Simulator::Options options;
        options.faults = {QStringLiteral("late-answer:op=88,delay=150")};
        start(options);
        newFrames();
    }
};
} // namespace

TEST_F(TransmitTest, TimedTransmissionCountsDownThenRestoresReceiveAndTheSavedMode)
{
    GetRegistry().WriteDialogInt(CTransmitDialog::IDD, CTransmitDialog::IDC_CONTINUOUS, 1);
    GetRegistry().WriteDialogString(CTransmitDialog::IDD, CTransmitDialog::IDC_SECONDS, "5");
    // The panel showed USB with the narrow filter.
    CTransmitDialog dialog(nullptr, *link, 0x81);
    dialog.show();
    EXPECT_TRUE(dialog.GetTimerChoice()->isChecked());
    EXPECT_EQ(dialog.GetModeCombo()->GetCurSel(), 7);  // PKT by default
    EXPECT_FALSE(dialog.GetStopButton()->isEnabled());

    dialog.GetModeCombo()->SetCurSel(6);  // DIG
    dialog.OnStart();
    EXPECT_TRUE(dialog.IsTransmitting());
    EXPECT_EQ(newFrames(), hexList({"0A 00 00 00 07", "00 00 00 00 08"}));
    EXPECT_EQ(dialog.windowTitle(), "Transmit 5");
    EXPECT_FALSE(dialog.GetStartButton()->isEnabled());
    EXPECT_FALSE(dialog.GetModeCombo()->isEnabled());
    EXPECT_TRUE(dialog.GetStopButton()->isEnabled());
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        dialog.OnTimer();
        captions << dialog.windowTitle();
    }
    EXPECT_EQ(captions, QStringList({"Transmit 4", "Transmit 3", "Transmit 2", "Transmit 1"}));
    EXPECT_TRUE(newFrames().isEmpty());
    const int64_t slept = sleeper.m_totalMs;
    dialog.OnTimer();
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_EQ(dialog.windowTitle(), "Transmit");
    // PTT off, read back in receive, then USB again (the narrow bit is not
    // part of the mode command), read back.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7", "01 00 00 00 07", "00 00 00 00 03"}));
    EXPECT_EQ(sleeper.m_totalMs - slept, 500);
    EXPECT_EQ(GetRegistry().GetDialogInt(CTransmitDialog::IDD, CTransmitDialog::IDC_MODE, -1), 6);
}

TEST_F(TransmitTest, AScanningRadioIsNeitherKeyedNorSwitchedToTheMode)
{
    {
        const CCatLink::ScanStart scanStart(*link);
        ASSERT_TRUE(scanStart.Allowed());
        link->StartScanningUp();
    }
    ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
    newFrames();
    CTransmitDialog dialog(nullptr, *link, 0x01);
    dialog.show();
    dialog.OnStart();
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_TRUE(newFrames().isEmpty());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, CCatLink::KeyRefusedText());

    // Stopped, the same Start keys it.
    link->StopScanning();
    newFrames();
    dialog.OnStart();
    EXPECT_TRUE(dialog.IsTransmitting());
    EXPECT_EQ(newFrames().last(), cattest::hex("00 00 00 00 08"));
    dialog.OnStart();
    EXPECT_FALSE(dialog.IsTransmitting());
}

TEST_F(TransmitTest, ZeroSecondsUsesOneAndCancelStopsAndStoresTheChoices)
{
    CTransmitDialog dialog(nullptr, *link, 0x0C);
    dialog.show();
    dialog.GetTimerChoice()->setChecked(true);
    dialog.GetSecondsEdit()->setText("0");
    dialog.OnStart();
    EXPECT_EQ(dialog.GetSecondsLeft(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Transmit 1");
    newFrames();
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7", "0C 00 00 00 07", "00 00 00 00 03"}));
    EXPECT_EQ(GetRegistry().GetDialogInt(CTransmitDialog::IDD, CTransmitDialog::IDC_CONTINUOUS, -1), 1);
    EXPECT_EQ(GetRegistry().GetDialogString(CTransmitDialog::IDD, CTransmitDialog::IDC_SECONDS), "0");
}

// Without a front panel the radio tells the mode to come back to; the
// window destroyed while it transmits unkeys the radio and sets that mode
// back.
TEST_F(TransmitTest, WithoutAPanelTheRadioTellsTheModeAndDestructionRestoresIt)
{
    uint32_t frequency = 0;
    uint8_t before = 0;
    ASSERT_TRUE(link->ReadFrequencyAndMode(frequency, before));
    ASSERT_NE(before & 0x7F, 0x0C);
    const QByteArray modeBack = QByteArray(1, char(before & 0x7F)) + cattest::hex("00 00 00 07");
    newFrames();
    {
        CTransmitDialog dialog(nullptr, *link, CTransmitDialog::kNoMode);
        dialog.show();
        dialog.OnStart();  // continuous, PKT
        EXPECT_EQ(newFrames(), hexList({"00 00 00 00 03", "0C 00 00 00 07", "00 00 00 00 08"}));
    }
    EXPECT_EQ(newFrames(), QList<QByteArray>({cattest::hex("00 00 00 00 88"), cattest::hex("00 00 00 00 F7"),
                                              modeBack, cattest::hex("00 00 00 00 03")}));
}

// The last second ticks, or Stop is pressed, while another exchange waits
// for the radio (the panel's poll on a slow radio; here a pause of the
// link): the PTT-off cannot go inside that exchange, so it goes next after
// it, before whatever follows (here the pause's next step), and the radio is
// read back in receive; the saved mode follows once the events run again,
// and the window stays ended.
TEST_F(TransmitTest, AnEndDuringAnotherExchangeGoesNextAfterIt)
{
    EndDuringAnotherExchange();
}

TEST_F(TransmitSlowPttOffTest, AnEndDuringAnotherExchangeGoesNextAfterIt)
{
    EndDuringAnotherExchange();
}

void TransmitTest::EndDuringAnotherExchange()
{
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "Stop pressed" : "the time up");
        CTransmitDialog dialog(nullptr, *link, 0x01);
        dialog.show();
        dialog.GetTimerChoice()->setChecked(true);
        dialog.GetSecondsEdit()->setText("1");
        dialog.OnStart();
        ASSERT_TRUE(dialog.IsTransmitting());
        newFrames();

        int waits = 0;
        QList<QByteArray> inside;  // the frames sent by the end of the first wait
        std::optional<bool> endedInside;
        link->SetWaitHook([&] {
            ++waits;
            if (waits == 1) {
                if (pressed)
                    dialog.GetStopButton()->click();
                else
                    dialog.OnTimer();
                inside = newFrames();
            } else if (!endedInside && !link->IsServingUrgent()) {
                // Waits for the PTT-off's own answer are not the next step.
                endedInside = !dialog.IsTransmitting();
            }
        });
        // Two pauses: each lets at least one step through, however slow.
        link->Pause(20);
        link->Pause(20);
        link->SetWaitHook(nullptr);
        ASSERT_GE(waits, 2);
        EXPECT_TRUE(inside.isEmpty()) << "sent inside another exchange";
        ASSERT_TRUE(endedInside.has_value()) << "no step of the pause after the stop";
        EXPECT_TRUE(*endedInside) << "not before the next step";
        EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
        QCoreApplication::processEvents();
        EXPECT_EQ(newFrames(), hexList({"01 00 00 00 07", "00 00 00 00 03"}));
        EXPECT_TRUE(dialog.GetStartButton()->isEnabled());
        // Over for good: once the window's tick has run out nothing keys
        // the radio again (a tick left running would key it at its next one).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsTicking(); }, 5000));
        EXPECT_FALSE(dialog.IsTransmitting());
        EXPECT_TRUE(newFrames().isEmpty()) << "keyed again after its end";
        uint8_t status = 0;
        ASSERT_TRUE(link->ReadTxStatus(status));
        EXPECT_EQ(status, 0xFF);
        newFrames();
    }
}

// Stop pressed while another exchange waits for the radio, then the window
// closed (Escape) before the events ran again: the PTT-off went next after
// that exchange, and the mode the window found still comes back.
TEST_F(TransmitTest, AWindowClosedRightAfterAQueuedStopStillSetsTheModeBack)
{
    {
        CTransmitDialog dialog(nullptr, *link, 0x01);
        dialog.show();
        dialog.GetContinuousChoice()->setChecked(true);
        dialog.OnStart();
        ASSERT_TRUE(dialog.IsTransmitting());
        newFrames();
        int waits = 0;
        link->SetWaitHook([&] {
            if (++waits == 1)
                dialog.GetStopButton()->click();
        });
        link->Pause(20);
        link->Pause(20);
        link->SetWaitHook(nullptr);
        ASSERT_GE(waits, 2);
        EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
        dialog.OnCancel();
    }
    EXPECT_EQ(newFrames(), hexList({"01 00 00 00 07", "00 00 00 00 03"}));
}

// The window shows what the radio does, as each poll reads it: its
// transmission ended under it (another program's PTT-off, the operator at
// the radio) is over, and the mode it found comes back once the radio reads
// receive; a radio keyed by something else cannot be started, and Stop
// returns it to receive, mode untouched.
TEST_F(TransmitTest, TheWindowFollowsTheRadio)
{
    CTransmitDialog dialog(nullptr, *link, 0x01);
    dialog.show();
    dialog.GetContinuousChoice()->setChecked(true);
    dialog.RadioRead(false);
    dialog.GetStartButton()->click();
    ASSERT_TRUE(dialog.IsTransmitting());
    dialog.RadioRead(true);
    EXPECT_TRUE(dialog.IsTransmitting());
    EXPECT_TRUE(dialog.GetStopButton()->isEnabled());

    // Another program's transmission on top of it ends, and unkeys the radio.
    ASSERT_TRUE(link->SetPtt(false));
    newFrames();
    dialog.RadioRead(false);
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_FALSE(CTransmitDialog::IsAnyTransmitting());
    EXPECT_TRUE(dialog.GetStartButton()->isEnabled());
    EXPECT_FALSE(dialog.GetStopButton()->isEnabled());
    EXPECT_TRUE(dialog.GetModeCombo()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Transmit");
    // Not from within the poll that read it.
    EXPECT_TRUE(newFrames().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(newFrames(), hexList({"01 00 00 00 07", "00 00 00 00 03"}));
    EXPECT_FALSE(dialog.IsModeOwed());
    dialog.RadioRead(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(newFrames().isEmpty()) << "set back twice";

    // Keyed by another program.
    ASSERT_TRUE(link->SetPtt(true));
    newFrames();
    dialog.RadioRead(true);
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_FALSE(dialog.GetStartButton()->isEnabled());
    EXPECT_TRUE(dialog.GetStopButton()->isEnabled());
    dialog.GetStopButton()->click();
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_TRUE(dialog.GetStartButton()->isEnabled());
    EXPECT_FALSE(dialog.GetStopButton()->isEnabled());
    // Keyed by it again: Cancel leaves that transmission alone.
    ASSERT_TRUE(link->SetPtt(true));
    newFrames();
    dialog.RadioRead(true);
    dialog.OnCancel();
    EXPECT_TRUE(newFrames().isEmpty());
    link->SetPtt(false);
}

// The window's transmission ended by another program's PTT-off, which keys
// the radio again before the mode could be set back, and the window closed
// meanwhile: the mode is not changed under that program's over, but once
// the radio reads receive after it.
TEST_F(TransmitTest, AWindowClosedUnderAnotherProgramsOverSetsTheModeBackAfterIt)
{
    {
        CTransmitDialog dialog(nullptr, *link, 0x01);
        dialog.show();
        dialog.GetContinuousChoice()->setChecked(true);
        dialog.OnStart();
        ASSERT_TRUE(dialog.IsTransmitting());
        ASSERT_TRUE(link->SetPtt(false));
        dialog.RadioRead(false);
        ASSERT_TRUE(link->SetPtt(true));
        dialog.RadioRead(true);
        newFrames();
        QCoreApplication::processEvents();
        dialog.OnCancel();
    }
    EXPECT_TRUE(newFrames().isEmpty()) << "the mode changed under another program's over";
    EXPECT_TRUE(CTransmitDialog::IsModeOwedWithoutWindow());
    CTransmitDialog::RadioReadWithoutWindow(*link, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(newFrames().isEmpty());
    ASSERT_TRUE(link->SetPtt(false));
    newFrames();
    CTransmitDialog::RadioReadWithoutWindow(*link, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(newFrames(), hexList({"01 00 00 00 07", "00 00 00 00 03"}));
    EXPECT_FALSE(CTransmitDialog::IsModeOwedWithoutWindow());
}

namespace {
// A radio that leaves one command unanswered (by its opcode) once its
// faults are armed.
class TransmitDeafRadio : public cattest::SimLink {
protected:
    void StartDeafTo(const char* opcode)
    {
        testsupport::Simulator::Options o;
        o.faults << QStringLiteral("no-answer:op=") + QLatin1String(opcode);
        o.faultsDisarmed = true;
        start(o);
        newFrames();
    }
};
} // namespace

// Stop with the radio not taking the mode back: the radio is in receive,
// and the operator is told plainly which mode it did not return to.
TEST_F(TransmitDeafRadio, AModeTheRadioDoesNotTakeBackIsTold)
{
    // The set-mode frames.
    ASSERT_NO_FATAL_FAILURE(StartDeafTo("07"));
    CTransmitDialog dialog(nullptr, *link, 0x01);
    dialog.show();
    dialog.GetContinuousChoice()->setChecked(true);
    dialog.OnStart();
    ASSERT_TRUE(sim->setFaultsArmed(true));
    testsupport::prompter().clear();
    dialog.OnStart();
    EXPECT_FALSE(dialog.IsTransmitting());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, CTransmitDialog::ModeNotRestoredText(0x01));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "The FT-817 did not confirm that it is back in USB, the mode it had before the transmission.");
}

// Stop with the radio not reading receive again: the PTT-off goes again
// within its time, and the operator is told that the radio may still be
// transmitting.
TEST_F(TransmitDeafRadio, AStopTheRadioDoesNotConfirmIsTold)
{
    // The PTT-off frames.
    ASSERT_NO_FATAL_FAILURE(StartDeafTo("88"));
    CTransmitDialog dialog(nullptr, *link, 0xFF);
    dialog.show();
    dialog.OnStart();  // continuous
    ASSERT_TRUE(sim->setFaultsArmed(true));
    newFrames();
    testsupport::prompter().clear();
    dialog.OnStart();
    EXPECT_FALSE(dialog.IsTransmitting());
    EXPECT_GE(newFrames().count(cattest::hex("00 00 00 00 88")), 2);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, CRemoteCommand::NotConfirmedText());
}

TEST(RefreshIntervalDialog, ClampsOnOkNotWhileTyping)
{
    CRefreshIntervalDialog dialog(nullptr, 60);
    dialog.show();
    QLineEdit* edit = dialog.GetEdit();
    EXPECT_EQ(edit->text(), "60");
    edit->selectAll();
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "5");  // left alone while the operator types
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(edit->text(), "50");
    edit->selectAll();
    QTest::keyClicks(edit, "1234");
    EXPECT_EQ(edit->text(), "123");
    edit->setText("5");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetText(), "10");
    EXPECT_EQ(edit->text(), "10");
    EXPECT_EQ(CRefreshIntervalDialog::Clamp("999"), "999");
    EXPECT_EQ(CRefreshIntervalDialog::Clamp("1000"), "999");
    EXPECT_EQ(CRefreshIntervalDialog::Clamp(""), "10");
    EXPECT_EQ(CRefreshIntervalDialog::Clamp("42"), "42");
}

namespace {
class Catcher : public QObject {
public:
    int fullScreen = 0;
    int redraws = 0;
    bool event(QEvent* e) override
    {
        if (CRegisteredEvent::As(e, RegisteredMessage::nMsgFullScreen)) {
            ++fullScreen;
            return true;
        }
        if (CRegisteredEvent::As(e, RegisteredMessage::nMsgRedrawNew)) {
            ++redraws;
            return true;
        }
        return QObject::event(e);
    }
};
struct SettingsGuard {
    CSettings saved = GetSettings();
    ~SettingsGuard() { GetSettings() = saved; }
};
} // namespace

TEST(FullScreenDialog, ButtonTellsTheFrameAndHides)
{
    SettingsGuard guard;
    Catcher frame;
    CFullScreenDialog dialog(&frame);
    dialog.show();
    EXPECT_EQ(dialog.GetButton()->GetButtonText(), "Close Full Screen");
    EXPECT_EQ(dialog.GetButton()->GetSphereColour(), GetSettings().m_colColButtonFace);
    QTest::mouseClick(dialog.GetButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.fullScreen, 1);
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.fullScreen, 2);

    GetSettings().m_colColButtonFace = RGB(9, 8, 7);
    SendRegisteredMessage(&dialog, RegisteredMessage::nMsgRedrawNew);
    EXPECT_EQ(dialog.GetButton()->GetSphereColour(), RGB(9, 8, 7));
}

TEST(StressTestDialog, RandomColoursComeBackToTheStoredSettings)
{
    SettingsGuard guard;
    GetSettings().Save();
    const CSettings stored = GetSettings();
    QWidget view;
    auto* child = new QWidget(&view);
    Catcher viewCatcher;
    Catcher childCatcher;
    struct Forward : QObject {
        Catcher* c;
        bool eventFilter(QObject*, QEvent* e) override { return c->event(e); }
    } toView, toChild;
    toView.c = &viewCatcher;
    toChild.c = &childCatcher;
    view.installEventFilter(&toView);
    child->installEventFilter(&toChild);
    int frequencies = 0;
    int meters = 0;
    QList<int> expanded;
    CStressTestDialog::Hooks hooks;
    hooks.view = [&] { return &view; };
    hooks.showFrequencyBytes = [&](const uint8_t b[4]) {
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(b[i], 255);
        ++frequencies;
    };
    hooks.setMeters = [&](int a, int m, int s) {
        EXPECT_LT(std::max({a, m, s}), 15);
        ++meters;
    };
    hooks.navigatorGroupCount = [] { return 3; };
    hooks.expandNavigatorGroup = [&](int order) { expanded << order; };
    CStressTestDialog dialog(nullptr, hooks);
    dialog.SetSeed(7);
    EXPECT_EQ(dialog.GetDelay(), 10);
    dialog.OnStart();
    EXPECT_TRUE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetStartButton()->text(), "Stop");
    EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
    for (int i = 0; i < 4; ++i)
        dialog.OnTimer();
    EXPECT_EQ(expanded, QList<int>({0, 1, 2, 0}));
    EXPECT_EQ(frequencies, 4);
    EXPECT_EQ(meters, 4);
    EXPECT_EQ(viewCatcher.redraws, 4);
    EXPECT_EQ(childCatcher.redraws, 4);
    EXPECT_NE(GetSettings().m_colFreqBackground, stored.m_colFreqBackground);
    for (int i = 0; i < 50; ++i) {
        const uint32_t c = dialog.RandomColour();
        EXPECT_LT(c & 0xFF, 255u);
        EXPECT_LT((c >> 8) & 0xFF, 255u);
        EXPECT_LT((c >> 16) & 0xFF, 255u);
    }
    dialog.OnStart();
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetStartButton()->text(), "Start");
    EXPECT_EQ(GetSettings().m_colFreqBackground, stored.m_colFreqBackground);
    EXPECT_EQ(GetSettings().m_colTuningDialSliderColour, stored.m_colTuningDialSliderColour);
    EXPECT_EQ(GetSettings().m_colColButtonTextSel, stored.m_colColButtonTextSel);
    EXPECT_EQ(viewCatcher.redraws, 5);
}
