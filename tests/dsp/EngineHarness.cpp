/*
 * Test helpers that run a PSK modem against 8000 Hz mono WAV files. transmitToFile sends a
 * request's text through the modem into a file, then trims and re-pads the result. receiveFile
 * plays a file through the modem's enabled channels and waits for a status message. hearFile skips
 * the modem and feeds samples straight to one PskReceiver per channel, logging the characters
 * decoded outside long silences. Scratch files go in a dsp folder under the test data folder.
 */
#include "EngineHarness.h"

#include "engine/PskReceiver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>

#include <algorithm>

namespace dsptest {

std::string scratchPath(const std::string& name)
{
    const QString dir = testsupport::dataFolder() + QStringLiteral("/dsp");
    // mkpath also succeeds when the folder already exists. Its result is not checked, so a failure
    // only shows later when sf_open fails.
    QDir().mkpath(dir);
    return (dir + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
}

void writeWave(const std::string& path, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE only returns from this function on failure, so the caller carries on unless it
    // checks for fatal failures itself.
    ASSERT_NE(f, nullptr) << path;
    sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);
}

void writeSilence(const std::string& path, double seconds)
{
    // At 8000 Hz, 0.1 seconds is 800 zero samples.
    writeWave(path, std::vector<float>(size_t(seconds * 8000), 0.0f));
}

long long framesOf(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // -1 marks a file that could not be opened, so it is not mistaken for an empty file.
    if (!f)
        return -1;
    sf_close(f);
    return info.frames;
}

std::vector<float> readWave(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return {};
    // Interleaved samples, so a stereo file yields two floats per frame.
    std::vector<float> v(size_t(info.frames * info.channels));
    sf_readf_float(f, v.data(), info.frames);
    sf_close(f);
    return v;
}

void transmitToFile(const std::string& path, const TxRequest& r, MessageLog* external)
{
    MessageLog local;
    // If no log is given, a local one collects the messages and is discarded afterwards.
    MessageLog& log = external ? *external : local;
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    const std::string silence = scratchPath("tx-input-silence.wav");
    // Opening the modem's input side needs a real file, so a short silent one is written first.
    writeSilence(silence, 0.1);
    int length = 0;
    ASSERT_EQ(modem.setInputWavePath(silence.c_str(), &length, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.setOutputWavePath(path.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.setTxFrequency(r.frequency), 0);
    if (!r.cwId.empty()) {
        modem.setCwIdString(r.cwId.c_str());
        modem.setCwIdSpeed(r.cwSpeed);
    }
    for (char c : r.text)
        modem.sendTxCharacter(static_cast<signed char>(c));
    ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, 0x0F), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(r.mode), 0) << modem.errorString();
    modem.stopTx();
    EXPECT_TRUE(log.waitStatus(0)) << "no return to receive";
    modem.stopSoundCard();
    // The run goes as fast as the machine allows, so the silence before the
    // start and after the end depends on when these calls landed: keep the
    // transmission with a fixed 50 ms of silence each side, the same file
    // every time.
    const std::vector<float> x = readWave(path);
    const auto sound = [](float v) { return v != 0.0f; };
    const auto first = std::find_if(x.begin(), x.end(), sound);
    // base() of the reverse iterator points one past the last nonzero sample, so [first, last) is
    // the whole sounding span.
    const auto last = std::find_if(x.rbegin(), x.rend(), sound).base();
    // 400 samples at 8000 Hz is the 50 ms pad.
    const size_t pad = 400;
    std::vector<float> y(pad, 0.0f);
    // For an all-silent file, first is end and last is begin, so only the 800 samples of padding
    // are written.
    if (first < last)
        y.insert(y.end(), first, last);
    y.resize(y.size() + pad, 0.0f);
    writeWave(path, y);
}

void hearFile(const std::string& path, const std::vector<RxChannel>& channels, MessageLog& log)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << path;
    // Negative frame counts are clamped to zero, and the buffer is then cut to what was actually
    // read.
    std::vector<float> x(size_t(std::max<sf_count_t>(0, info.frames)));
    x.resize(size_t(std::max<sf_count_t>(0, sf_readf_float(f, x.data(), sf_count_t(x.size())))));
    sf_close(f);
    ASSERT_EQ(info.channels, 1) << path;
    ASSERT_EQ(info.samplerate, 8000) << path;

    // Where the sound has stopped: silence longer than a reversal's dip
    // (a sample or two of nothing) after the last sample heard.
    constexpr size_t kSilence = 32;
    std::vector<bool> silent(x.size(), false);
    // Only zero runs of at least 32 samples are marked. For example, zeros at 100..140 (41
    // samples) count as silence, but a two-sample reversal dip does not.
    for (size_t i = 0; i < x.size();) {
        size_t end = i;
        while (end < x.size() && x[end] == 0.0f)
            ++end;
        if (end - i >= kSilence)
            std::fill(silent.begin() + long(i), silent.begin() + long(end), true);
        // On a nonzero sample the run is empty, so step by one; otherwise jump past the run.
        i = end == i ? i + 1 : end;
    }

    for (const RxChannel& c : channels) {
        pskdsp::PskReceiver rx;
        rx.create(8000, c.mode, c.frequency);
        rx.setAfcLimit(c.afc);
        rx.setSquelch(c.squelch, 0);
        pskdsp::RxEvents events;
        for (size_t i = 0; i < x.size(); ++i) {
            events.clear();
            // Silent samples are still fed so the receiver's state keeps advancing; only the
            // characters it emits there are dropped.
            rx.execute(&x[i], 1, events);
            if (silent[i])
                continue;
            for (int character : events.characters)
                log.add({PSK_MSG_CHARACTER, intptr_t(character & 0xFF), c.channel});
        }
    }
}

void receiveFile(const std::string& path, const std::vector<RxChannel>& channels, MessageLog& log, int ms)
{
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int length = 0;
    ASSERT_EQ(modem.setInputWavePath(path.c_str(), &length, 0), 0) << modem.errorString();
    const std::string sink = scratchPath("rx-output.wav");
    ASSERT_EQ(modem.setOutputWavePath(sink.c_str(), 0, 0), 0) << modem.errorString();
    for (const RxChannel& c : channels) {
        ASSERT_EQ(modem.setRxMode(c.mode, c.channel), 0) << modem.errorString();
        ASSERT_EQ(modem.setRxFrequency(c.frequency, c.channel), 0) << modem.errorString();
        ASSERT_EQ(modem.setAfcLimit(c.afc, c.channel), 0) << modem.errorString();
        ASSERT_EQ(modem.setSquelch(c.squelch, 0, c.channel), 0) << modem.errorString();
        ASSERT_EQ(modem.enableRxChannel(c.channel, 1), 0);
    }
    ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, 0x0F), 0) << modem.errorString();
    // Waits up to ms for status 4, which the failure message reads as the input file ending.
    EXPECT_TRUE(log.waitStatus(4, ms)) << "the input file never ended";
    modem.stopSoundCard();
}

} // namespace dsptest
