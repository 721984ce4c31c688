// Rewind with the recording that stands in for the sound card on a machine
// without one: F5, and Rx > Rewind chosen by its letters, start the
// recording again from its beginning, so the call at its start is heard
// again at once, long before the recording would have come round (F5 did
// nothing and said nothing, and the Rx menu had no Rewind).
#include "GuiTest.h"
#include "dsp/EngineHarness.h"
#include "support/BrevioPanes.h"

#include <QElapsedTimer>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kHz = 1000;
const QString kCall = QStringLiteral("QT9XVK");
// After the call the recording is quiet for this long before it comes round.
constexpr int kQuietSeconds = 45;

class Rewind : public testsupport::BrevioPanes<GuiTest> {
protected:
    static QString Recording()
    {
        const std::string call = dsptest::scratchPath("rewind-call.wav");
        dsptest::transmitToFile(call, dsptest::TxRequest{"cq cq de QT9XVK k", 0, kHz});
        std::vector<float> samples = dsptest::readWave(call);
        samples.resize(samples.size() + kQuietSeconds * 8000, 0.0f);
        const std::string path = dsptest::scratchPath("rewind-recording.wav");
        dsptest::writeWave(path, samples);
        return QString::fromStdString(path);
    }
    int Calls() { return int(Unescape(Ask(QStringLiteral("text ") + kRx)).count(kCall)); }
    // Until the call has been heard n times, within a few seconds: the time
    // a rewound recording takes to bring it again.
    bool HeardAgain(int n) { return WaitFor([&] { return Calls() >= n; }, 12000); }
};

} // namespace

TEST_F(Rewind, F5AndRxRewindStartTheRecordingAgain)
{
    const QString recording = Recording();
    ASSERT_FALSE(HasFatalFailure());
    Brevio().SetStoredValue(kChannelOneFrequency, kHz);
    ASSERT_TRUE(StartBrevio({}, recording));
    QElapsedTimer started;
    started.start();
    // A program slow to start on a busy machine may hear only the end of the
    // call the first time; once its end is heard, only a rewind brings it again.
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + kRx)).contains(QStringLiteral("XVK k")); }))
        << Unescape(Ask(QStringLiteral("text ") + kRx)).toStdString();
    const int heard = Calls();

    ASSERT_TRUE(FocusOn(BrevioProbe(), kRx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F5")));
    EXPECT_TRUE(HeardAgain(heard + 1)) << "F5 did not rewind: " << Unescape(Ask(QStringLiteral("text ") + kRx)).toStdString();

    // Rx, then its Rewind by the letter.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+r")));
    ASSERT_TRUE(WaitFor([&] { return MenuOpen() && ParseRect(Ask(QStringLiteral("locate action:Rewind"))).isValid(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("r")));
    EXPECT_TRUE(HeardAgain(heard + 2)) << "Rx > Rewind did not rewind: " << Unescape(Ask(QStringLiteral("text ") + kRx)).toStdString();
    // All of it before the recording came round by itself.
    EXPECT_LT(started.elapsed(), kQuietSeconds * 1000);
    EXPECT_TRUE(Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0).isEmpty()) << Ask(QStringLiteral("status")).toStdString();
}
