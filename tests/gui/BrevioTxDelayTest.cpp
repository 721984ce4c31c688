// The transmit delay of PSK31 Brevio (Options, "delay after keying before
// sending") on the air: both programs on the simulated radio, Brevio keying
// it through FT-817 Corvane and recording its output into a wave file, F1
// pressed as the operator presses it. The audio in the file starts the set
// delay after the radio received its PTT-on, for 0, 100 and 1000 ms, and the
// text typed is what went on air.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/Lateness.h"
#include "support/WaveDecoder.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

const QString kText = QStringLiteral("cq cq de qt9xvk");
constexpr int kRate = 8000;
// Where the file is known to have been when the test saw the radio keyed:
// it grows a block (64 ms) at a time, and the test looks every few ms.
constexpr int kEarlyMs = 150;
// What may come on top of the delay: FT-817 Corvane's answer to PSK31
// Brevio, the engine's next block, a loaded machine.
constexpr int kLateMs = 500;

class TxDelay : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<int> {
protected:
    QString State() { return Ask(QStringLiteral("state")); }
};

} // namespace

TEST_P(TxDelay, TheAudioStartsTheSetDelayAfterTheRadioIsKeyed)
{
    const int delayMs = GetParam();
    ASSERT_TRUE(StartCorvane());
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    Brevio().SetStoredValue(kTxDelay, delayMs);
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
        << State().toStdString();
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; }));

    // The file's length as the key goes down, and as the radio is keyed.
    const qsizetype ons = Radio().frames().count(kPttOn);
    const qint64 pressed = testsupport::WaveLength(output);
    ASSERT_GT(pressed, 0) << "no output recorded";
    const testsupport::Lateness late;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    qint64 keyed = -1;
    QElapsedTimer clock;
    clock.start();
    while (keyed < 0 && clock.elapsed() < WaitMs()) {
        if (Radio().frames().count(kPttOn) > ons)
            keyed = testsupport::WaveLength(output);
        else
            QThread::msleep(2);
    }
    ASSERT_GE(keyed, 0) << "the radio was never keyed";

    // Escape once the pane marks all of it sent: it went on air.
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && Struck(kTx) == kText; })) << Struck(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !testsupport::LastPttKeyed(Radio().frames()); }))
        << State().toStdString();

    const std::vector<float> samples = testsupport::WaveSamples(output);
    qint64 onset = -1;
    for (qint64 i = pressed; i < qint64(samples.size()) && onset < 0; ++i)
        if (std::abs(samples[size_t(i)]) > 0.01f)
            onset = i;
    ASSERT_GE(onset, 0) << "nothing went on air";
    const qint64 gapMs = (onset - keyed) * 1000 / kRate;
    std::cout << "audio " << gapMs << " ms after the keying, with a delay of " << delayMs << " ms" << std::endl;
    // The simulator's note of the keying and the test's look at it may each
    // come as late as the machine keeps a process waiting.
    const qint64 slack = late.SlackMs(2);
    EXPECT_GE(gapMs, delayMs - kEarlyMs - slack) << "the audio came " << gapMs << " ms after the keying; "
                                                 << late.Describe().toStdString();
    EXPECT_LE(gapMs, delayMs + kLateMs + slack) << "the audio came " << gapMs << " ms after the keying; "
                                                << late.Describe().toStdString();
    EXPECT_EQ(OnAir(output), kText);
}

INSTANTIATE_TEST_SUITE_P(Delays, TxDelay, ::testing::Values(0, 100, 1000),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });
