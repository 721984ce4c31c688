#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "engine/Resampler.h"
#include "engine/WaveFile.h"

namespace pskdsp {

// The sound card through PortAudio's blocking streams, at 8000 Hz where the
// device allows it and converted from the device's own rate where not.
//
// A machine without a sound card can be given a recording in its place: with
// PSKMODEM117_SOUNDCARD_FILE naming a wave file, the card hears that file
// over and over at real time. It plays what it is given kStandInDelay
// samples behind its own clock, as a card does from its buffer, into nowhere
// or into the wave file PSKMODEM117_SOUNDCARD_OUTPUT names.
class SoundDevice {
public:
    ~SoundDevice() { close(); }
    // card -1 is the default device, otherwise PortAudio's device index.
    // 0, or a status code with a text.
    int open(int card, bool input, bool output, std::string* error);
    void close();
    // 0; 2 when samples were lost (the stream goes on); another code on failure.
    int read(float* out, int n);
    int write(const float* in, int n);
    // Of the samples written so far, how many have left for the speaker:
    // those no longer waiting in the device's buffer.
    long long played();
    // The samples written from..to (counted from the first written) that
    // the card still holds play as the samples given (from `from` on), then
    // as silence: after an abort the over's end is made anew, and the radio
    // may stay keyed a moment after it, so what followed the cut must not go
    // on air meanwhile. What the card holds after them still plays, and
    // played() counts as before. 0, or a status code when the card failed.
    int rewrite(long long from, long long to, const std::vector<float>& samples = {});
    // Whether it hears a recording in place of a card; one can start it
    // again from its beginning (on the thread that reads).
    bool hearsRecording() const { return m_fromRecording && m_input; }
    bool rewindRecording() { return m_fromRecording && m_recording.rewind(); }

    static constexpr int kStandInDelay = 1600;

private:
    int openRecording(const char* path, bool input, bool output, std::string* error);
    void pace(int samples);

    void* m_stream = nullptr;
    WaveInput m_recording;
    bool m_fromRecording = false;
    std::chrono::steady_clock::time_point m_started;
    long long m_paced = 0;
    bool m_input = false, m_output = false;
    bool m_initialised = false;
    long long m_written = 0;  // at 8000 Hz
    long m_capacity = 0;      // the device's buffer, in its own frames
    WaveOutput m_standInOutput;
    std::deque<float> m_standInQueued;
    long long m_standInPlayed = 0;
    double m_rate = 8000;
    Resampler m_down, m_up;
    std::vector<float> m_inPending, m_outPending, m_scratch;
    // The latest frames given to the card, at its rate: it may hold them still.
    std::deque<float> m_sent;
    long long m_sentFrames = 0;
};

} // namespace pskdsp
