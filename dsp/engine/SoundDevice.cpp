/*
 * Gives the modem mono audio at 8000 Hz through PortAudio blocking streams, resampling to and from
 * the device's own rate. It can also play a wave recording paced by a steady clock in place of the
 * card. open picks the device and a rate, then builds the two resamplers. read pulls device
 * blocks, downsamples them and queues them in m_inPending. write upsamples and hands frames to the
 * card, and it keeps the latest frames in m_sent so played() and rewrite() can work out what the
 * card still holds. In recording mode, written samples wait in m_standInQueued until played()
 * releases them kStandInDelay samples behind the clock.
 */
#include "engine/SoundDevice.h"

#include "engine/StatusCodes.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace pskdsp {
namespace {
// Frames per device read at 8000 Hz, scaled to the device rate. At 48000 Hz that is 512 × 6 = 3072
// frames.
constexpr int kFrames = 512;
}

int SoundDevice::open(int card, bool input, bool output, std::string* error)
{
    // Resets any earlier stream or recording, so open can be called again on the same object.
    close();
    if (const char* path = std::getenv("PSKMODEM117_SOUNDCARD_FILE"); path && *path)
        return openRecording(path, input, output, error);
    if (Pa_Initialize() != paNoError) {
        *error = statusText(25) + ": the sound system could not be started";
        return 25;
    }
    // Set only after a successful Pa_Initialize, so close calls Pa_Terminate only to match one.
    m_initialised = true;
    const int count = Pa_GetDeviceCount();
    PaDeviceIndex inDev = paNoDevice, outDev = paNoDevice;
    // For card -1, the default device is taken in each requested direction. A card index out of
    // range, or a card with no channels in a requested direction, leaves that device paNoDevice
    // and falls into the error below.
    if (card == -1) {
        inDev = input ? Pa_GetDefaultInputDevice() : paNoDevice;
        outDev = output ? Pa_GetDefaultOutputDevice() : paNoDevice;
    } else if (card >= 0 && card < count) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(card);
        if (info && (!input || info->maxInputChannels > 0))
            inDev = input ? card : paNoDevice;
        if (info && (!output || info->maxOutputChannels > 0))
            outDev = output ? card : paNoDevice;
    }
    if ((input && inDev == paNoDevice) || (output && outDev == paNoDevice)) {
        *error = statusText(kErrBadDevice) + ": sound card " + std::to_string(card) +
                 (count <= 0 ? " (no sound device found)"
                             : " (" + std::to_string(count) + " devices, numbered 0 to " + std::to_string(count - 1) + ")");
        close();
        return kErrBadDevice;
    }
    PaStreamParameters in{}, out{};
    if (input) {
        in.device = inDev;
        in.channelCount = 1;
        in.sampleFormat = paFloat32;
        in.suggestedLatency = Pa_GetDeviceInfo(inDev)->defaultHighInputLatency;
    }
    if (output) {
        out.device = outDev;
        out.channelCount = 1;
        out.sampleFormat = paFloat32;
        out.suggestedLatency = Pa_GetDeviceInfo(outDev)->defaultHighOutputLatency;
    }
    // 8000 Hz when the device takes it, else its own rate with conversion.
    std::vector<double> rates = {8000.0};
    // The rate candidates come from the input device when input is wanted, otherwise from the
    // output device. A duplex stream tries each rate on both directions at once.
    const PaDeviceInfo* ref = Pa_GetDeviceInfo(input ? inDev : outDev);
    if (ref && ref->defaultSampleRate > 0)
        rates.push_back(ref->defaultSampleRate);
    rates.push_back(48000.0);
    rates.push_back(44100.0);
    PaError err = paFormatIsSupported;
    // The first supported rate wins, in the order 8000, the device default, 48000, then 44100. If
    // none is supported, err keeps the last refusal for the message.
    for (double rate : rates) {
        err = Pa_IsFormatSupported(input ? &in : nullptr, output ? &out : nullptr, rate);
        if (err == paFormatIsSupported) {
            m_rate = rate;
            break;
        }
    }
    if (err != paFormatIsSupported) {
        *error = statusText(kErrFormat) + ": " + Pa_GetErrorText(err);
        close();
        return kErrFormat;
    }
    PaStream* stream = nullptr;
    // At 44100 Hz this is 512 × 44100 / 8000 = 2822.4, truncated to 2822 frames.
    const unsigned long frames = (unsigned long)(kFrames * m_rate / 8000.0);
    // A null callback makes this a blocking stream that read and write feed through Pa_ReadStream
    // and Pa_WriteStream.
    err = Pa_OpenStream(&stream, input ? &in : nullptr, output ? &out : nullptr, m_rate, frames, paClipOff, nullptr, nullptr);
    if (err != paNoError) {
        *error = statusText(kErrAllocated) + ": " + Pa_GetErrorText(err);
        close();
        return kErrAllocated;
    }
    err = Pa_StartStream(stream);
    if (err != paNoError) {
        // Closed here because m_stream is not yet set, so close() would not see this stream.
        Pa_CloseStream(stream);
        *error = statusText(kErrDriver) + ": " + Pa_GetErrorText(err);
        close();
        return kErrDriver;
    }
    m_stream = stream;
    m_input = input;
    m_output = output;
    m_written = 0;
    if (output) {
        // Empty now, so all of it is free; the latency the stream reports
        // covers the buffer too, should the host have primed it.
        const PaStreamInfo* info = Pa_GetStreamInfo(stream);
        // m_capacity is counted in device frames. With 0.1 s of output latency at 48000 Hz, it is
        // at least 4800. played() can raise it later.
        m_capacity = std::max(0L, Pa_GetStreamWriteAvailable(stream));
        if (info)
            m_capacity = std::max(m_capacity, long(std::ceil(info->outputLatency * m_rate)));
    }
    // m_down takes device audio down to 8000 Hz for read, and m_up takes written audio up to the
    // device rate.
    m_down.create(m_rate, 8000.0);
    m_up.create(8000.0, m_rate);
    m_inPending.clear();
    m_outPending.clear();
    return 0;
}

int SoundDevice::openRecording(const char* path, bool input, bool output, std::string* error)
{
    const int code = m_recording.open(path, 0, error);
    if (code)
        return code;
    if (const char* played = std::getenv("PSKMODEM117_SOUNDCARD_OUTPUT"); output && played && *played) {
        const int failed = m_standInOutput.open(played, false, error);
        if (failed) {
            m_recording.close();
            return failed;
        }
    }
    m_fromRecording = true;
    m_input = input;
    m_output = output;
    // The clock that pace() sleeps against and that played() measures from.
    m_started = std::chrono::steady_clock::now();
    m_paced = 0;
    m_written = 0;
    return 0;
}

void SoundDevice::pace(int samples)
{
    // As a card would: the samples take their time at 8000 Hz.
    m_paced += samples;
    // Sleeps to an absolute target, so lateness in one call does not build up. After 16000 samples
    // in all, it wakes 2 s after m_started.
    std::this_thread::sleep_until(m_started + std::chrono::microseconds(m_paced * 1000000 / 8000));
}

void SoundDevice::close()
{
    m_recording.close();
    m_standInOutput.close();
    m_standInQueued.clear();
    m_standInPlayed = 0;
    m_written = 0;
    m_capacity = 0;
    m_sent.clear();
    m_sentFrames = 0;
    m_fromRecording = false;
    if (m_stream) {
        Pa_AbortStream(static_cast<PaStream*>(m_stream));
        Pa_CloseStream(static_cast<PaStream*>(m_stream));
        m_stream = nullptr;
    }
    if (m_initialised)
        Pa_Terminate();
    m_initialised = false;
}

int SoundDevice::read(float* out, int n)
{
    if (m_fromRecording) {
        if (!m_input)
            return kErrNoInputDevice;
        int got = 0;
        bool rewound = false;
        // At the recording's end it rewinds once and reads on. A second empty read straight after
        // a rewind means the file yields nothing, and the rest is zero-filled.
        while (got < n) {
            const int r = m_recording.read(out + got, n - got);
            if (r > 0) {
                got += r;
                rewound = false;
                continue;
            }
            // An empty or unreadable recording is silence.
            if (rewound || !m_recording.rewind())
                break;
            rewound = true;
        }
        std::fill(out + got, out + n, 0.0f);
        pace(n);
        return 0;
    }
    if (!m_stream || !m_input)
        return kErrNoInputDevice;
    int status = 0;
    // Reads whole device blocks until enough 8000 Hz samples are queued; the surplus waits in
    // m_inPending for the next call. An overflow still uses the block but reports
    // kStatusCpuTooSlow.
    while (int(m_inPending.size()) < n) {
        const unsigned long frames = (unsigned long)(kFrames * m_rate / 8000.0);
        m_scratch.resize(frames);
        const PaError err = Pa_ReadStream(static_cast<PaStream*>(m_stream), m_scratch.data(), frames);
        if (err == paInputOverflowed)
            status = kStatusCpuTooSlow;
        else if (err != paNoError)
            return kErrInputOverflow;
        m_down.execute(m_scratch.data(), int(frames), m_inPending);
    }
    std::copy(m_inPending.begin(), m_inPending.begin() + n, out);
    m_inPending.erase(m_inPending.begin(), m_inPending.begin() + n);
    return status;
}

int SoundDevice::write(const float* in, int n)
{
    if (m_fromRecording) {
        if (!m_output)
            return kErrNoOutputDevice;
        m_written += n;
        if (m_standInOutput.isOpen())
            m_standInQueued.insert(m_standInQueued.end(), in, in + n);
        if (!m_input)
            pace(n);
        return 0;
    }
    if (!m_stream || !m_output)
        return kErrNoOutputDevice;
    // Counted even when the write fails: what was lost never plays.
    m_written += n;
    m_up.execute(in, n, m_outPending);
    const unsigned long frames = (unsigned long)m_outPending.size();
    // For a small n the upsampler may yield no frames yet, and nothing is written.
    if (frames == 0)
        return 0;
    const PaError err = Pa_WriteStream(static_cast<PaStream*>(m_stream), m_outPending.data(), frames);
    // Kept whatever err is. Once m_sent exceeds twice keep, it is cut back to keep. With a
    // capacity of 4800 it grows to 9600 before trimming, so erases stay rare.
    m_sent.insert(m_sent.end(), m_outPending.begin(), m_outPending.end());
    m_sentFrames += static_cast<long long>(frames);
    if (const long keep = std::max(m_capacity, long(frames)); long(m_sent.size()) > 2 * keep)
        m_sent.erase(m_sent.begin(), m_sent.end() - keep);
    m_outPending.clear();
    if (err == paOutputUnderflowed)
        return kStatusCpuTooSlow;
    return err == paNoError ? 0 : 15;
}

long long SoundDevice::played()
{
    if (m_fromRecording) {
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        // Microseconds × 8 / 1000 gives samples at 8000 Hz. After 1 s this is 8000 − 1600 = 6400.
        const long long due = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 8 / 1000 - kStandInDelay;
        // The clamp keeps the count from going back or past what was written. Samples released now
        // go to the output file.
        const long long now = std::clamp(due, m_standInPlayed, m_written);
        if (m_standInOutput.isOpen() && now > m_standInPlayed) {
            const size_t count = size_t(now - m_standInPlayed);
            const std::vector<float> out(m_standInQueued.begin(), m_standInQueued.begin() + long(count));
            m_standInQueued.erase(m_standInQueued.begin(), m_standInQueued.begin() + long(count));
            m_standInOutput.write(out.data(), int(count));
        }
        m_standInPlayed = now;
        return now;
    }
    if (!m_stream || !m_output)
        return m_written;
    const long available = Pa_GetStreamWriteAvailable(static_cast<PaStream*>(m_stream));
    if (available < 0)
        return m_written;
    m_capacity = std::max(m_capacity, available);
    // Frames still queued, converted to 8000 Hz. With capacity 4800 and 1800 available at 48000
    // Hz, 3000 frames give 500 samples.
    const long long queued = std::llround(double(m_capacity - available) * 8000.0 / m_rate);
    return std::max(0LL, m_written - queued);
}

int SoundDevice::rewrite(long long from, long long to, const std::vector<float>& samples)
{
    if (!m_output || to <= from)
        return 0;
    // The sample of the rewrite at `at` (8000 Hz, may be fractional).
    const auto sampleAt = [&](double at) {
        // Linear interpolation between neighbouring given samples. Times outside the given span
        // give 0.0, the silence the rewrite leaves after them.
        const double k = at - double(from);
        if (k < 0 || k >= double(samples.size()))
            return 0.0f;
        const size_t i = size_t(k);
        const double f = k - double(i);
        const float next = i + 1 < samples.size() ? samples[i + 1] : 0.0f;
        return float(samples[i] * (1.0 - f) + next * f);
    };
    if (m_fromRecording) {
        // Only samples that have been written but not yet released can change. Each is indexed
        // from the front of the queue, which is sample m_standInPlayed.
        const long long first = std::max(from, m_standInPlayed);
        const long long last = std::min(to, m_written);
        for (long long at = first; at < last && m_standInOutput.isOpen(); ++at)
            m_standInQueued[size_t(at - m_standInPlayed)] = sampleAt(double(at));
        return 0;
    }
    if (!m_stream)
        return 0;
    // A blocking stream cannot rewrite what it holds: drop it and write it
    // again with the span rewritten, so the card keeps its place on the clock.
    auto* stream = static_cast<PaStream*>(m_stream);
    const long available = Pa_GetStreamWriteAvailable(stream);
    if (available < 0)
        return 0;
    // held is the number of frames the card still has, bounded by what m_sent kept. heldFrom is
    // the absolute index of the oldest of them.
    const long long held = std::min<long long>(std::max(0L, m_capacity - available), static_cast<long long>(m_sent.size()));
    const double scale = m_rate / 8000.0;
    const long long heldFrom = m_sentFrames - held;
    // from and to are turned into device frames. At 48000 Hz the scale is 6, so sample 1000
    // becomes frame 6000.
    const long long first = std::max(heldFrom, std::llround(double(from) * scale));
    const long long last = std::min(m_sentFrames, std::llround(double(to) * scale));
    if (first >= last)
        return 0;
    // At the card's own rate, between the samples given (a few symbols of
    // carrier well below half that rate).
    for (long long frame = first; frame < last; ++frame)
        m_sent[size_t(static_cast<long long>(m_sent.size()) - (m_sentFrames - frame))] = sampleAt(double(frame) / scale);
    // The held frames are copied first because the abort discards the card's buffer. They are then
    // written again after the restart.
    std::vector<float> again(m_sent.end() - long(held), m_sent.end());
    if (Pa_AbortStream(stream) != paNoError || Pa_StartStream(stream) != paNoError)
        return kErrDriver;
    if (!again.empty() && Pa_WriteStream(stream, again.data(), (unsigned long)again.size()) != paNoError)
        return kErrDriver;
    return 0;
}

} // namespace pskdsp
