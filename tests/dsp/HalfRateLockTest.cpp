// A BPSK channel half the symbol rate off a station as its over starts:
// tuned beside it (a click on the waterfall, the browser's peak search on
// one of the two tones of its idle reversals), or walked there by its own
// AFC while the station was silent and its neighbours' products made lines
// in the squared spectrum (a channel window's 25 Hz limit reaches that
// far; the browser's 10 Hz does not). Every phase change then looks turned
// by half a turn, which still sits on the constellation: the channel stayed
// there, squelch open, reading nothing or junk until the signal faded, and
// lost the over's first words. The channel is read as a channel window
// reads it (AFC 25 Hz, squelch 50) on a busy band, against the test
// support's wave decoder tuned on the station.
#include "EngineHarness.h"

#include "ChannelSimulator.h"
#include "engine/PskReceiver.h"
#include "engine/PskTransmitter.h"
#include "support/WaveDecoder.h"

#include <QString>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace dsptest;

namespace {

constexpr int kStations = 24;
constexpr double kOverStarts = 2.5; // seconds, the station under test

int FrequencyOf(int station)
{
    return int(std::lround(402 + station * (2898.0 - 402.0) / (kStations - 1)));
}

std::string TextOf(int station)
{
    const std::string call = "st" + std::to_string(10 + station);
    return "cq de " + call + " " + call + " " + call + " pse k";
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
    for (int n = 0; n < 8000 * 60 / 256 && tx.active(); ++n) {
        tx.execute(block, 256, queue, events);
        samples.insert(samples.end(), block, block + 256);
    }
    return samples;
}

// A station every 108.5 Hz, all but the one under test already sending.
std::string BusyBand(int station)
{
    std::vector<std::vector<float>> tracks;
    for (int i = 0; i < kStations; ++i)
        tracks.push_back(Over(TextOf(i), FrequencyOf(i), i == station ? kOverStarts : 0.2 + 0.1 * (i % 7)));
    pskchannelsim::ChannelParams noise;
    noise.snrDb = 10;
    noise.outputRms = 0.1;
    noise.seed = 7;
    const std::string path = scratchPath("halfrate-band.wav");
    writeWave(path, pskchannelsim::simulate(pskchannelsim::mix(tracks), noise));
    return path;
}

// A channel window's channel on the band, tuned offset Hz beside the
// station a tenth of a second before the over starts.
std::string Channel(const std::vector<float>& band, int station, int offset)
{
    pskdsp::PskReceiver rx;
    rx.create(8000, 0, FrequencyOf(station));
    rx.setAfcLimit(25);
    rx.setSquelch(50, 0);
    const size_t tuned = size_t((kOverStarts - 0.1) * 8000);
    pskdsp::RxEvents events;
    std::string text;
    for (size_t at = 0; at < band.size(); at += 512) {
        if (at <= tuned && tuned < at + 512)
            rx.setFrequency(FrequencyOf(station) + offset);
        events.clear();
        rx.execute(band.data() + at, int(std::min<size_t>(512, band.size() - at)), events);
        for (int c : events.characters)
            text.push_back(char(c));
    }
    return text;
}

} // namespace

TEST(HalfRateLock, AChannelBesideAStationAsItsOverStartsReadsTheOverWhole)
{
    struct Case {
        int station;
        int offset; // half the symbol rate (15.6 Hz) in whole hertz, or a few hertz from it
    };
    for (const Case c : {Case{13, 16}, Case{13, -16}, Case{13, -17}, Case{4, -16}, Case{4, 14}, Case{4, -17}}) {
        SCOPED_TRACE("station at " + std::to_string(FrequencyOf(c.station)) + " Hz, channel " +
                     std::to_string(c.offset) + " Hz off");
        const std::string path = BusyBand(c.station);
        QString error;
        const QStringList reference =
            testsupport::DecodeWaveFile(QString::fromStdString(path), {FrequencyOf(c.station)}, &error);
        ASSERT_EQ(reference.size(), 1) << error.toStdString();
        ASSERT_EQ(reference.first().toStdString(), TextOf(c.station)) << "the wave decoder on the station";
        EXPECT_EQ(Channel(readWave(path), c.station, c.offset), reference.first().toStdString());
    }
}
