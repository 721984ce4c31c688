// A channel window's squelch with the real engine, on a recording of one
// station at 1000 Hz in noise whose level reads in the nineties, played in
// place of the sound card: text is shown only while the level reaches the
// threshold the bar shows. Dragged to the top of the bar with the mouse,
// the threshold is stored; after a restart the bar shows it, and the
// station's text is held back for a whole over (the engine was left at the
// default threshold, and the whole over printed).
#include "GuiTest.h"
#include "dsp/EngineHarness.h"
#include "support/BrevioPanes.h"

#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kHz = 1000;
const QString kWords = QStringLiteral("squelch test");
// Channel 1's squelch threshold (value 1002 of form 137).
const QString kThreshold = QStringLiteral("00000089 000003EA 00000000");

class Squelch : public testsupport::BrevioPanes<GuiTest> {
protected:
    // The station, faded into noise: its level reads 80 to 98, never 99.
    static QString Recording()
    {
        const std::string clean = dsptest::scratchPath("squelch-clean.wav");
        dsptest::TxRequest request;
        request.text = "squelch test\r\n";
        request.frequency = kHz;
        dsptest::transmitToFile(clean, request);
        const std::vector<float> station = dsptest::readWave(clean);
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0, 0.2);
        std::vector<float> band;
        // Noise before and after the over, so that each loop of the
        // recording is an over of its own.
        for (int i = 0; i < 8000; ++i)
            band.push_back(float(noise(random)));
        for (float x : station)
            band.push_back(float(0.3 * x + noise(random)));
        for (int i = 0; i < 12000; ++i)
            band.push_back(float(noise(random)));
        const std::string path = dsptest::scratchPath("squelch-band.wav");
        dsptest::writeWave(path, band);
        return QString::fromStdString(path);
    }
    int Level() { return ProbeClient::Field(Ask(QStringLiteral("squelch 1")), QStringLiteral("level")).toInt(); }
    int Threshold() { return ProbeClient::Field(Ask(QStringLiteral("squelch 1")), QStringLiteral("threshold")).toInt(); }
    QString Received() { return Unescape(Ask(QStringLiteral("text ") + kRx)); }
    // One whole over of the station, from its start until it has gone
    // again: the highest level read meanwhile (0 when none came).
    int WholeOver()
    {
        int highest = 0;
        const bool came = WaitFor([&] {
            highest = Level();
            return highest >= 80;
        });
        if (!came)
            return 0;
        WaitFor([&] {
            const int level = Level();
            highest = std::max(highest, level);
            return level < 40;
        });
        return highest;
    }
    bool Close()
    {
        return ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)) && Brevio().WaitForExit(WaitMs());
    }
};

} // namespace

TEST_F(Squelch, TextIsHeldBackBelowTheThresholdTheBarShowsAlsoAfterARestart)
{
    const QString recording = Recording();
    ASSERT_FALSE(HasFatalFailure());
    Brevio().SetStoredValue(kChannelOneFrequency, kHz);
    Brevio().SetStoredValue(kThreshold, 50);
    ASSERT_TRUE(StartBrevio({}, recording));

    // At 50 the station is copied.
    ASSERT_TRUE(WaitFor([&] { return Received().contains(kWords); })) << Received().toStdString();
    EXPECT_EQ(Threshold(), 50);

    // Dragged to the top of the bar, and past its end.
    const QRect bar = ParseRect(Ask(QStringLiteral("locate CFrameRx:1>CSquelchBar")));
    ASSERT_TRUE(bar.isValid());
    ASSERT_TRUE(Input().Press(bar.center()));
    ASSERT_TRUE(Input().MoveMouse(QPoint(bar.center().x(), bar.top() + 5)));
    ASSERT_TRUE(Input().MoveMouse(QPoint(bar.center().x(), bar.top() - 20)));
    ASSERT_TRUE(Input().Release());
    ASSERT_TRUE(WaitFor([&] { return Threshold() == 99; })) << Ask(QStringLiteral("squelch 1")).toStdString();
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(Brevio().StoredValue(kThreshold).toInt(), 99);

    // Started again, the bar shows 99 and nothing of a whole over reading
    // below it is shown.
    ASSERT_TRUE(StartBrevio({}, recording));
    ASSERT_TRUE(WaitFor([&] { return Threshold() == 99; })) << Ask(QStringLiteral("squelch 1")).toStdString();
    // The pane's greeting is there before the over.
    ASSERT_TRUE(WaitFor([&] { return Level() < 40 && RxLength() > 0; })) << Received().toStdString();
    const QString greeting = Received();
    const int highest = WholeOver();
    EXPECT_GE(highest, 80) << "the station did not come";
    EXPECT_LE(highest, 98) << "the station reads at the top of the bar";
    EXPECT_EQ(Received(), greeting);
}
