#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/CallerFirstMutex.h"
#include "engine/PskReceiver.h"
#include "engine/PskTransmitter.h"
#include "engine/PttLine.h"
#include "engine/SoundDevice.h"
#include "engine/Spectrum.h"
#include "engine/WaveFile.h"

struct PskMessageSink;

namespace pskdsp {

// The whole modem behind the C interface: configuration, the processing
// thread, the sound card or wave files, the receive channels, the spectrum,
// the transmitter and the PTT line. Every public call may come from one
// controlling thread while the processing thread runs; calls that can fail
// return 0 or an error code and leave a text for errorString().
class Modem {
public:
    static constexpr int kChannels = 50;
    static constexpr int kBlock = 512;
    static constexpr double kRate = 8000.0;

    Modem();
    ~Modem();
    Modem(const Modem&) = delete;
    Modem& operator=(const Modem&) = delete;

    // Test seams: the PTT line, and how fast wave files run when no sound
    // device paces them (1 real time, 0 as fast as possible).
    void setPttLineFactory(PttLineFactory factory);
    void setFileSpeed(double factor) { m_fileSpeed = factor; }

    int startSoundCard(const PskMessageSink* sink, int card, int channels, int mode);
    int stopSoundCard();
    bool running() const { return m_thread.joinable(); }

    int setRxFrequency(int hz, int channel);
    int setRxMode(int mode, int channel);
    int rxFrequency(int channel);
    int setAfcLimit(int limit, int channel);
    int setSquelch(int threshold, int speed, int channel);
    int signalLevel(int channel);
    int vectorData(int* buffer, int channel);
    int enableRxChannel(int channel, int enable);
    int isRxChannelActive(int channel);
    int activeChannels();

    int setFftMode(int smoothing, int scale, int mode);
    int fftData(int* buffer, int first, int last);
    int rawData(int* buffer, int start, int count);
    int closestPeak(int start, int limit);

    int startTx(int mode);
    int stopTx();
    int abortTx();
    int setTxFrequency(int hz);
    int setCwIdString(const char* text);
    int setCwIdSpeed(int speed);
    int sendTxCharacter(int character);
    int sendTxString(const char* text);
    int txCharsRemaining();
    int clearTxBuffer();

    int setComPort(int port, int mode);
    int setClockAdjustment(int ppm);

    int setInputWavePath(const char* path, int* length, int offsetSeconds);
    int setOutputWavePath(const char* path, int limitSeconds, int append);
    int rewindInput(int value);

    std::string errorString();

private:
    struct Message {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Channel {
        PskReceiver rx;
        bool enabled = false;
    };
    // What the transmitter reported, held until the audio before it has
    // left: an echo tells that the character went on air.
    struct TxReport {
        long long sample; // of the output since the start
        TxEvents::Kind kind;
        Message message;
        bool cut = false; // a receive after an abort: not held for the card
        bool dropped = false; // of a character an abort kept off the air
        // Echo: the transmitter as it stood there, to end the over right after it.
        std::shared_ptr<const PskTransmitter> resume = {};
    };
    // The last character of an over cut as the card plays `gone`: the one
    // whose bits have begun to play, else the last that has left.
    struct OnAir {
        long long echo = -1; // where its gap ends; -1 none yet
        std::shared_ptr<const PskTransmitter> resume;
        bool steadyAfter = false; // the postamble after it has begun to play
    };
    // What the card and the recording hold from `from` to `to` is made anew:
    // the samples, then silence.
    struct Rewrite {
        long long from = 0, to = 0;
        std::vector<float> samples;
    };

    int ok();
    int fail(int code, const std::string& text);
    bool checkChannel(int channel);
    void run();
    void processBlock(const float* in, float* out, std::vector<Message>& messages);
    // Moves the reports whose audio has left (samples before gone) to messages.
    void releaseTxReports(long long gone, std::vector<Message>& messages);
    // Chooses where the abort reported at cutAt unkeys, gone having left.
    void placeCut(std::deque<TxReport>::iterator cutAt, long long gone);
    OnAir onAir(long long gone, std::deque<TxReport>::iterator end) const;
    // The over taken up again right after the character on air, as if
    // aborted there, sending first the backspaces given: what it makes up
    // to `until`, what that brought about (events), and where its fade ends
    // (kNever: later).
    PskTransmitter resumeAfter(const OnAir& last, long long until, std::vector<float>& samples, long long& fadeEnd,
                               int backspaces = 0, TxEvents* events = nullptr) const;
    // Of the characters made after the echo at `echo` and the backspaces
    // bound to the over, the backspaces that take back more than those
    // characters: they take back what went out, and follow it.
    int backspacesBeyond(long long echo) const;
    // The first character made after the echo at `echo` other than the LF
    // of a CR echoed there: cut off with what follows it.
    const TxReport* firstCutOff(long long echo) const;
    void abortLiveOver(long long made);
    void key(bool on);
    double effectiveRate() const { return kRate * (1.0 + m_clockPpm * 1e-6); }

    CallerFirstMutex m_mutex; // everything below, shared with the processing thread
    std::array<std::unique_ptr<Channel>, kChannels> m_channels;
    int m_channelCount = kChannels;
    Spectrum m_spectrum;
    PskTransmitter m_tx;
    std::deque<uint8_t> m_txQueue;
    int m_txFrequency = 1000;
    std::string m_cwText;
    int m_cwSpeed = 1;
    int m_clockPpm = 0;

    PttLineFactory m_pttFactory;
    std::unique_ptr<PttLine> m_ptt;
    int m_pttMode = 0;
    bool m_keyed = false;

    std::string m_inputPath;
    int m_inputOffset = 0;
    std::string m_outputPath;
    int m_outputLimit = 0;
    long long m_outputWritten = 0; // samples since the path was set
    bool m_outputAppend = false;
    std::atomic<bool> m_rewind{false};

    // Owned by the processing thread while it runs.
    PskMessageSink const* m_sink = nullptr;
    int m_mode = 0;
    WaveInput m_input;
    WaveOutput m_output;
    SoundDevice m_device;
    bool m_useDevice = false, m_deviceIn = false, m_deviceOut = false;
    bool m_deviceRecording = false;  // the card's input is a recording standing in for it
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    long long m_outputSamples = 0; // made since the start
    std::deque<TxReport> m_txReports; // under m_mutex
    bool m_abortPending = false;      // the fade's receive is cut short
    bool m_abortRequested = false;    // for the next pass, which knows what the card played
    long long m_gone = 0;             // output that had left at the last pass
    long long m_lastSending = 0;      // where the last character's bits began (a line end's: its CR's)
    int m_lastMade = -1;              // the last character made whole, and where its gap ended
    long long m_lastMadeAt = -1;
    OnAir m_lastLeft;                 // the over's last character that has left
    bool m_postambleLeft = false;     // the over's postamble has begun to play
    long long m_txOff = -(1LL << 40); // where the transmitter last fell silent
    bool m_making = false;            // the transmitter is making a character's audio
    long long m_cutEnd = 0;           // where the last cut transmission's audio ends
    static constexpr long long kNever = std::numeric_limits<long long>::max();
    long long m_cutAt = kNever;       // where the abort taken up cuts the audio, once known
    bool m_muting = false;            // what is made after m_cutAt is silence, until the fade ends
    Rewrite m_cutRewrite;             // written after a cut but not to be played so
    bool m_cutPlaced = false;         // the pending abort's unkey point is chosen
    long long m_cutFadeEnd = 0;       // where the pending abort's fade ends
    double m_fileSpeed = 1.0;

    std::mutex m_errorMutex;
    std::string m_error;
};

} // namespace pskdsp
