// Input from and output to wave files: offsets, limits, appending, progress.
#include "EngineHarness.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;

namespace {

// Collects the lParam of every status message whose wParam equals status, in the order the
// messages were posted; an empty vector if there are none.
std::vector<int> values(const std::vector<Posted>& all, int status)
{
    std::vector<int> v;
    for (const auto& p : all)
        if (p.message == PSK_MSG_STATUS && p.wParam == status)
            v.push_back(int(p.lParam));
    return v;
}

// A tone whose frequency tells the second of the file it comes from.
std::vector<float> steps(int seconds)
{
    std::vector<float> x;
    for (int s = 0; s < seconds; ++s)
        for (int i = 0; i < 8000; ++i)
            x.push_back(float(0.3 * std::sin(2 * M_PI * (500 + 500 * s) * i / 8000.0)));
    return x;
}

TEST(WaveFiles, OutputStopsAtItsTimeLimitWithProgressAndAppends)
{
    const std::string in = scratchPath("limit-in.wav"), out = scratchPath("limit-out.wav");
    // Three seconds of input outlast the two-second output limit passed below, so the limit and
    // not the input's end stops the writing.
    writeSilence(in, 3.0);
    // Both rounds write to the same output path: round 0 starts the file and round 1 passes true
    // to append, so the file should double in length.
    for (int round = 0; round < 2; ++round) {
        MessageLog log;
        pskdsp::Modem modem;
        modem.setFileSpeed(0);
        int length;
        ASSERT_EQ(modem.setInputWavePath(in.c_str(), &length, 0), 0);
        ASSERT_EQ(modem.setOutputWavePath(out.c_str(), 2, round == 1), 0);
        ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, 0x0F), 0);
        ASSERT_TRUE(log.waitStatus(4));
        modem.stopSoundCard();
        const auto all = log.all();
        EXPECT_EQ(values(all, 5).size(), 1u) << "time limit reached once";
        const auto progress = values(all, 7);
        ASSERT_FALSE(progress.empty());
        // Progress values may repeat but must never go back.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 100);
        const auto input = values(all, 6);
        ASSERT_FALSE(input.empty());
        EXPECT_EQ(input.back(), 100);
        // The limit of 2 seconds at 8000 samples a second gives 16000 samples per round, so round
        // 0 expects 16000 and round 1, appended, expects 32000.
        EXPECT_EQ(readWave(out).size(), size_t(16000 * (round + 1))) << "round " << round;
    }
}

TEST(WaveFiles, TheOutputFileReadsWholeWhileTheEngineStillWritesIt)
{
    // Another program reading the file (or one left by a killed program)
    // goes by its header; kept true, it counts every sample written.
    const std::string in = scratchPath("header-in.wav"), out = scratchPath("header-out.wav");
    // Thirty seconds of input keep the engine running well past the short transmission, so the
    // output file is still open when it is read.
    writeSilence(in, 30.0);
    MessageLog log;
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int length;
    ASSERT_EQ(modem.setInputWavePath(in.c_str(), &length, 0), 0);
    ASSERT_EQ(modem.setOutputWavePath(out.c_str(), 0, 0), 0);
    ASSERT_EQ(modem.sendTxString("header test"), 0);
    ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, 0x0F), 0);
    ASSERT_EQ(modem.startTx(0), 0);
    modem.stopTx();
    ASSERT_TRUE(log.waitStatus(0));
    // Still running: what the file holds by its header, decoded.
    const std::vector<float> written = readWave(out);
    // The samples read through the header are written to a file of their own, so the receiver
    // decodes only what that header counted.
    const std::string copy = scratchPath("header-copy.wav");
    writeWave(copy, written);
    // The engine is stopped only after the read, so the read happened while the file was still
    // being written.
    modem.stopSoundCard();
    MessageLog rx;
    receiveFile(copy, {RxChannel{0, 0, 1000, 25, 0}}, rx);
    EXPECT_EQ(rx.text(0), "header test");
}

TEST(WaveFiles, InputStartsAtItsOffsetAndRewindsToIt)
{
    const std::string in = scratchPath("steps.wav"), out = scratchPath("steps-out.wav");
    // Four seconds of tones: second s is at 500 + 500·s Hz, so the offset of 2 lands on 1500 Hz.
    writeWave(in, steps(4));
    MessageLog log;
    pskdsp::Modem modem;
    modem.setFileSpeed(2);
    int length;
    ASSERT_EQ(modem.setInputWavePath(in.c_str(), &length, 2), 0);
    // The reported length covers the whole four-second file, not the part after the offset.
    EXPECT_EQ(length, 4);
    ASSERT_EQ(modem.setOutputWavePath(out.c_str(), 0, 0), 0);
    ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, 0x0F), 0);
    ASSERT_TRUE(log.waitFor([](const std::vector<Posted>& v) {
        // More than eight FFT-ready messages are awaited before the spectrum's peak is checked.
        return std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_FFT_READY; }) > 8;
    }));
    // Second 2 of the file is a 1500 Hz tone.
    EXPECT_NEAR(modem.closestPeak(1000, 2500), 1500, 8);
    int raw[512];
    modem.rawData(raw, 0, 512);
    int peak = 0;
    for (int v : raw)
        peak = std::max(peak, std::abs(v));
    // An amplitude of 0.3 in 16-bit scale is about 9830.
    EXPECT_NEAR(peak, 0.3 * 32767, 400);
    ASSERT_TRUE(log.waitStatus(4, 5000));
    EXPECT_EQ(modem.rewindInput(99), 0);
    log.clear();
    // The log is cleared first, so this end status can only come from the rewound input.
    ASSERT_TRUE(log.waitStatus(4, 5000)) << "a rewound file ends again";
    modem.stopSoundCard();
    // Progress is the position in the whole file: back to the offset's half.
    EXPECT_NEAR(values(log.all(), 6).front(), 50, 3);
}

TEST(WaveFiles, OtherRatesAndStereoAreConverted)
{
    // A 1200 Hz tone at 48 kHz in two channels.
    std::vector<float> stereo;
    for (int i = 0; i < 48000; ++i) {
        const float v = float(0.25 * std::sin(2 * M_PI * 1200 * i / 48000.0));
        stereo.push_back(v);
        stereo.push_back(v);
    }
    const std::string path = scratchPath("stereo48k.wav");
    {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        // sf_writef_float counts frames, so 48000 frames take all 96000 interleaved floats, one
        // second of audio.
        sf_writef_float(f, stereo.data(), 48000);
        sf_close(f);
    }
    pskdsp::WaveInput input;
    std::string error;
    ASSERT_EQ(input.open(path, 0, &error), 0) << error;
    // After conversion to 8000 samples a second in one channel, the second of audio should fill
    // about 8000 samples; a few may be lost at the edges.
    std::vector<float> x(8000);
    const int got = input.read(x.data(), 8000);
    EXPECT_GT(got, 7900);
    // Count zero crossings: 1200 Hz gives 2400 a second.
    int crossings = 0;
    for (int i = 1; i < got; ++i)
        crossings += (x[i - 1] < 0) != (x[i] < 0);
    // The expected count scales with the samples actually read, e.g. 2400·7950/8000 = 2385 if 7950
    // came back.
    EXPECT_NEAR(crossings, 2400 * got / 8000, 6);
}

} // namespace
