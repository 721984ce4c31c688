// The CW Speed and CW Settings tool windows on the simulator: the speed
// written once the slider has rested, the change mark in the title, and
// each CW setting written as soon as it changes.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/CWSettingsDialog.h"
#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/CWSpeedDialog.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "support/WaitWindow.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

using namespace memtest;

namespace {
int writes(const QList<QByteArray>& frames)
{
    int n = 0;
    for (const QByteArray& f : frames)
        n += f.size() == 5 && uint8_t(f[4]) == 0xBC;
    return n;
}
using CWSpeed = MemoryRadio;
using CWSettings = MemoryRadio;
} // namespace

TEST_F(CWSpeed, ShowsTheRadiosSpeed)
{
    start({}, {"0062=48"});  // speed code 8, charge time 8 h
    CCWSpeedDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 12 wpm");
    EXPECT_EQ(dialog.GetSlider()->value(), 12);
    EXPECT_EQ(dialog.GetSlider()->minimum(), 4);
    EXPECT_EQ(dialog.GetSlider()->maximum(), 60);
    EXPECT_EQ(writes(newFrames()), 0);
}

TEST_F(CWSpeed, SpeedIsWrittenOnceTheSliderRests)
{
    start({}, {"0062=48"});
    CCWSpeedDialog dialog;
    dialog.show();
    newFrames();
    dialog.GetSlider()->triggerAction(QSlider::SliderSingleStepAdd);
    dialog.GetSlider()->setValue(20);
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 20 wpm *");
    EXPECT_TRUE(dialog.IsWritePending());
    EXPECT_TRUE(newFrames().isEmpty()) << "nothing before the slider rests";

    ASSERT_TRUE(waitFor([&] { return !dialog.IsWritePending(); }, 3000));
    EXPECT_EQ(writes(newFrames()), 1);
    EXPECT_EQ(sim->eepromByte(0x62), 0x50) << "16 in bits 0-5, the charge time kept";
    EXPECT_EQ(dialog.GetSpeedInRadio(), 20);
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 20 wpm *");
    ASSERT_TRUE(waitFor([&] { return !dialog.IsMarkShown(); }, 3000));
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 20 wpm");
}

// The slider rests while another exchange waits for a slow radio (its
// timer runs meanwhile): the speed is written once that exchange is over,
// not refused and taken for the radio's answer.
TEST_F(CWSpeed, ASpeedThatRestsWhileTheRadioIsSlowIsWrittenAfter)
{
    // A frequency read answered late, within its time-out.
    start({"late-answer:op=03,delay=800,count=1"}, {"0062=48"});
    CCWSpeedDialog dialog;
    dialog.show();
    newFrames();
    dialog.GetSlider()->setValue(20);
    ASSERT_TRUE(dialog.IsWritePending());
    QElapsedTimer clock;
    clock.start();
    uint32_t frequency = 0;
    uint8_t mode = 0;
    EXPECT_TRUE(app->GetCatLink().ReadFrequencyAndMode(frequency, mode));
    ASSERT_GT(clock.elapsed(), CCWSpeedDialog::kDelayMs) << "the slider rested during the exchange";
    EXPECT_EQ(newFrames(), QList<QByteArray>({QByteArray::fromHex("0000000003")})) << "nothing sent meanwhile";

    ASSERT_TRUE(waitFor([&] { return !dialog.IsWritePending(); }, 3000));
    EXPECT_EQ(writes(newFrames()), 1);
    EXPECT_EQ(sim->eepromByte(0x62), 0x50);
    EXPECT_EQ(dialog.GetSlider()->value(), 20);
    EXPECT_EQ(dialog.GetSpeedInRadio(), 20);
}

TEST_F(CWSpeed, ReloadFollowsTheRadioWithoutWriting)
{
    start({}, {"0062=48"});
    CCWSpeedDialog dialog;
    dialog.show();
    ASSERT_TRUE(app->GetCatLink().WriteEepromBits(0x62, 0x3F, 26, QString()));
    newFrames();
    dialog.ReadSpeed();
    EXPECT_EQ(dialog.GetSlider()->value(), 30);
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 30 wpm");
    EXPECT_FALSE(dialog.IsWritePending());
    EXPECT_EQ(writes(newFrames()), 0);
}

// An unanswered Reload knows no speed: 4 wpm would pass for the radio's.
TEST_F(CWSpeed, ReloadUnansweredLeavesTheSliderWhereItIs)
{
    start({"no-answer:op=BB,addr=0062"}, {"0062=48"}, true);
    CCWSpeedDialog dialog;
    dialog.show();
    ASSERT_EQ(dialog.GetSlider()->value(), 12);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    dialog.ReadSpeed();
    EXPECT_EQ(dialog.GetSlider()->value(), 12);
    EXPECT_EQ(dialog.windowTitle(), "CW Speed: 12 wpm");
    EXPECT_EQ(writes(newFrames()), 0);
}

TEST_F(CWSettings, EachChangeGoesToTheRadioAtOnce)
{
    start();
    CCWSettingsDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "CW Settings");
    CCWSettingsForm* form = dialog.Form();
    EXPECT_TRUE(form->Check(CCWSettingsForm::PADDLE)->isChecked());
    EXPECT_EQ(writes(newFrames()), 0) << "reading writes nothing";

    // Clearing paddle polarity (inverted) sets 0x58 bit 2.
    form->Check(CCWSettingsForm::PADDLE)->click();
    QList<QByteArray> frames = newFrames();
    EXPECT_EQ(writes(frames), 1);
    EXPECT_EQ(sim->eepromByte(0x58), 0x34);

    // One step of the pitch writes 0x5E bits 0-3 and shows the pitch in Hz.
    form->Spin(CCWSettingsForm::PITCH)->Spin()->Step(true);
    EXPECT_EQ(form->Spin(CCWSettingsForm::PITCH)->Edit()->text(), "750");
    EXPECT_EQ(writes(newFrames()), 1);
    EXPECT_EQ(sim->eepromByte(0x5E), 0x09);

    // Reload shows what the radio holds now.
    ASSERT_TRUE(app->GetCatLink().WriteEepromBits(0x61, 0x7F, 77, QString()));
    dialog.OnReload();
    EXPECT_EQ(form->Spin(CCWSettingsForm::VOLUME)->Edit()->text(), "77");
}

// An arrow held steps on a timer, which runs while another exchange waits
// for a slow radio (the front panel's read): the step goes to the radio once
// that exchange is over. Taken at once, its reads were refused by the busy
// link, the status bar said the radio "gave no sure answer" to reads never
// sent, and the box was left empty.
TEST_F(CWSettings, AStepWhileAnotherExchangeWaitsIsWrittenAfter)
{
    start({QStringLiteral("late-answer:op=03,delay=800,count=1")});
    CMainFrame window;
    window.MakeMainFrame();
    CCWSettingsDialog dialog;
    dialog.show();
    MenuControls::CSpinEdit* speed = dialog.Form()->Spin(CCWSettingsForm::SPEED);
    const int wpm = (sim->eepromByte(0x62) & 0x3F) + 4;
    ASSERT_EQ(speed->Edit()->text(), QString::number(wpm));
    newFrames();
    // Due at once: it runs at the exchange's first look at the window.
    bool stepped = false;
    QTimer::singleShot(0, &dialog, [&] {
        speed->Spin()->Step(true);
        stepped = true;
    });
    uint32_t frequency = 0;
    uint8_t mode = 0;
    EXPECT_TRUE(app->GetCatLink().ReadFrequencyAndMode(frequency, mode));
    ASSERT_TRUE(stepped) << "the arrow did not step while the radio was read";
    EXPECT_EQ(newFrames(), QList<QByteArray>({QByteArray::fromHex("0000000003")})) << "nothing sent meanwhile";

    EXPECT_TRUE(waitFor([&] { return (sim->eepromByte(0x62) & 0x3F) + 4 == wpm + 1; }))
        << "the radio holds " << (sim->eepromByte(0x62) & 0x3F) + 4 << " wpm; the status bar says "
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(speed->Edit()->text(), QString::number(wpm + 1));
    EXPECT_FALSE(window.statusBar()->currentMessage().contains(QLatin1String("CW speed")))
        << window.statusBar()->currentMessage().toStdString();
}

// A change on a slow radio waits as every write does: the wait window comes
// up, and once its Cancel came the status bar says what became of the change
// and the box shows what the radio holds.
TEST_F(CWSettings, AChangeOnASlowRadioShowsTheWaitWindowAndItsCancelIsTold)
{
    start({QStringLiteral("late-answer:delay=200")}, {}, true);
    CMainFrame window;
    window.MakeMainFrame();
    CCWSettingsDialog dialog;
    dialog.show();
    QCheckBox* paddle = dialog.Form()->Check(CCWSettingsForm::PADDLE);
    ASSERT_TRUE(paddle->isChecked());
    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype from = sim->frames().size();
    testsupport::CancelOnceItWaits operatorHand([&] {
        const QList<QByteArray> frames = sim->frames().mid(from);
        return std::any_of(frames.cbegin(), frames.cend(), [](const QByteArray& f) {
            return f.size() == 5 && uint8_t(f[4]) == 0xBC && f[0] == 0 && uint8_t(f[1]) == 0x58;
        });
    });
    paddle->click();
    operatorHand.Stop();
    ASSERT_GT(operatorHand.Clicks(), 0) << "no wait window with a Cancel came up";
    EXPECT_EQ(testsupport::ShownWaitWindow(), nullptr) << "the wait window stays up";
    EXPECT_EQ(window.statusBar()->currentMessage(), CSettingWrites::CutSentText({QStringLiteral("the paddle polarity")}));
    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_EQ(paddle->isChecked(), !(sim->eepromByte(0x58) & 0x04)) << "the box does not show the radio's setting";
}
