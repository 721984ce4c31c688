// A channel tuned from one signal onto another (a click on the waterfall, a
// station handed from the Super Browser, the next signal): what its timing
// loop had learnt of the old signal's symbol clock belongs to that signal,
// or to nothing at all when the channel sat between stations and the noise
// walked it. Kept, the loop took the new station's symbols too early or too
// late, slipped one every few seconds and lost a character or two each time,
// for minutes: a channel handed a station after twenty minutes on the noise
// between two read "st042papa st043 romeora st044 yankNtor" where the
// station sent "st042 kilo papa st043 romeo sierra st044 yankee victor".
// The channel is read as a channel window reads it (AFC 25 Hz, squelch 50),
// against the test support's wave decoder tuned on the new station.
#include "EngineHarness.h"

#include "ChannelSimulator.h"
#include "engine/PskReceiver.h"
#include "engine/PskTransmitter.h"
#include "support/WaveDecoder.h"

#include <QString>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace dsptest;

namespace {

constexpr int kOld = 1500; // Hz
constexpr int kNew = 1000;

std::string TextOf(const std::string& call, int words)
{
    std::string text = "cq de " + call + " " + call + " ";
    const char* const kWords[] = {"alfa", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
    for (int i = 0; i < words; ++i)
        text += call + std::to_string(i % 10) + " " + kWords[(i * 3) % 8] + " ";
    return text + "k";
}

std::vector<float> Over(const std::string& text, int frequency, double start)
{
    std::vector<float> samples(size_t(start * 8000), 0.0f);
    pskdsp::PskTransmitter tx;
    tx.create(8000.0);
    tx.setFrequency(frequency);
    std::deque<uint8_t> queue(text.begin(), text.end());
    tx.start(0);
    tx.stop();
    pskdsp::TxEvents events;
    float block[256];
    for (int n = 0; n < 8000 * 120 / 256 && tx.active(); ++n) {
        tx.execute(block, 256, queue, events);
        samples.insert(samples.end(), block, block + 256);
    }
    return samples;
}

// The old station, its symbols a clock error of ppm apart from the nominal,
// then, once it has ended, the new one sending at the exact rate.
std::string Band(double ppm, const std::string& newText, double* retuneAt)
{
    pskchannelsim::ChannelParams clock;
    clock.clockPpm = ppm;
    clock.outputRms = 0;
    const std::vector<float> old = pskchannelsim::simulate(Over(TextOf("g4old", 24), kOld, 0.5), clock);
    *retuneAt = double(old.size()) / 8000 + 0.3;
    const std::vector<float> next = Over(newText, kNew, *retuneAt + 0.7);
    pskchannelsim::ChannelParams noise;
    noise.snrDb = 15;
    noise.outputRms = 0.1;
    noise.seed = 11;
    const std::string path = scratchPath("retune-band-" + std::to_string(int(ppm)) + ".wav");
    writeWave(path, pskchannelsim::simulate(pskchannelsim::mix({old, next}), noise));
    return path;
}

// The channel on the old station, tuned onto the new one at retuneAt: what
// it reads from there on.
std::string ReadAfterRetune(const std::vector<float>& band, double retuneAt)
{
    pskdsp::PskReceiver rx;
    rx.create(8000, 0, kOld);
    rx.setAfcLimit(25);
    rx.setSquelch(50, 0);
    const size_t retune = size_t(retuneAt * 8000);
    pskdsp::RxEvents events;
    std::string text;
    bool tuned = false;
    for (size_t at = 0; at < band.size(); at += 512) {
        if (!tuned && at >= retune) {
            rx.setFrequency(kNew);
            tuned = true;
        }
        events.clear();
        rx.execute(band.data() + at, int(std::min<size_t>(512, band.size() - at)), events);
        if (tuned)
            for (int c : events.characters)
                text.push_back(char(c));
    }
    return text;
}

} // namespace

// One case a clock: five in one outlasted a case's time on a busy machine.
class Retune : public ::testing::TestWithParam<double> {};

TEST_P(Retune, AChannelTunedOntoAnotherStationReadsItWholeWhateverClockTheLastOneHad)
{
    const std::string newText = TextOf("g4new", 30);
    const double ppm = GetParam();
    SCOPED_TRACE("the old station " + std::to_string(int(ppm)) + " ppm off");
    double retuneAt = 0;
    const std::string path = Band(ppm, newText, &retuneAt);
    QString error;
    const QStringList reference = testsupport::DecodeWaveFile(QString::fromStdString(path), {kNew}, &error);
    ASSERT_EQ(reference.size(), 1) << error.toStdString();
    ASSERT_EQ(reference.first().toStdString(), newText) << "the wave decoder on the new station";
    EXPECT_EQ(ReadAfterRetune(readWave(path), retuneAt), newText);
}

INSTANTIATE_TEST_SUITE_P(OldClocks, Retune, ::testing::Values(0.0, 2500.0, -2500.0, 6000.0, -6000.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             const int ppm = int(info.param);
                             return (ppm < 0 ? "Minus" : "Plus") + std::to_string(ppm < 0 ? -ppm : ppm) + "ppm";
                         });
