#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ConvolutionalCode.h"

namespace pskdsp {

class PskTransmitter;

// What one block of transmitted samples brought about, in order.
struct TxEvents {
    enum Kind { Transmitting, Completed, Receiving, Echo, Sending };
    struct Event {
        Kind kind;
        int value;  // the echoed byte, or the one whose bits begin (Sending)
        int sample; // where in the block it happened: its audio ends before this sample
        // Echo: the transmitter as it stood at this sample, from which an
        // abort right after the character goes on (abortAfterCharacter).
        // Sending after idle: the same as it stood before taking the
        // character up, from which the over may go on without it.
        std::shared_ptr<const PskTransmitter> resume = {};
    };
    std::vector<Event> events;
    void clear() { events.clear(); }
};

// Mode codes shared by transmitter and receivers.
struct PskMode {
    bool valid = false;
    bool qpsk = false;
    bool lsb = false;
    bool cw = false;
    double symbolRate = 31.25;
    // 0, 1, 2 PSK31 BPSK / QPSK-USB / QPSK-LSB; 8, 9, 10 the same at PSK63; 4 CW.
    static PskMode fromCode(int code, bool allowCw);
};

// Generates the transmitted audio: raised-cosine shaped BPSK or QPSK with a
// preamble of reversals and a postamble, or the on-off keyed identification.
class PskTransmitter {
public:
    static constexpr int kPreambleSymbols = 32;
    static constexpr int kPostambleSymbols = 32;
    static constexpr double kAmplitude = 0.7; // of full scale
    static constexpr double kAbortFadeSeconds = 0.010;
    static constexpr double kCwEdgeSeconds = 0.004;
    static constexpr double kCwDotSeconds = 0.032; // per step of the speed code
    // Symbols of carrier after the gap of the last character of an over cut
    // short: a receiver decides a bit only once its filters have the symbols
    // after it. Reversals, as between characters: a receiver reads the
    // silence that follows as reversals too, and after a steady carrier
    // shorter than the longest code it would print what that makes.
    static constexpr int kAbortTailSymbols = 4;
    // Symbols of silence at least between the end of one over and the
    // sound of the next: a receiver's filters must have emptied, or what it
    // makes of the first symbol against the last one's remains begins a
    // character that the preamble's reversals end.
    static constexpr int kOverGapSymbols = 8;

    void create(double sampleRate);
    void setSampleRate(double sampleRate) { m_rate = sampleRate; }
    void setFrequency(double hz) { m_frequency = hz; }
    void setCwText(const std::string& text) { m_cwText = text; }
    void setCwSpeed(int code) { m_cwSpeed = code; }

    // Starts a transmission (queued characters follow the preamble).
    bool start(int modeCode);
    // Ends it once the queue is empty (or the identification has gone).
    void stop();
    // Ends it at once with a short fade.
    void abort();
    // The same once the character being made has gone out whole, with its
    // gap and the tail a receiver needs after it (QPSK: its decoder flushed);
    // with no character under way, the tail from the next symbol on. A CR
    // goes on with its LF: a line end goes out whole. Backspaces bound to
    // the over go out before the tail.
    void abortAfterCharacter();
    // A LF handed over while the CR before it is under way goes with that
    // CR, as one taken with it does; false when there is no such CR.
    bool bindLineFeed();
    // The backspaces of the queue that take back what was taken from it
    // already (not a character still queued) leave it for the over: an
    // abort after the character before them ends the over after them,
    // though the queue is cleared.
    void bindBackspaces(std::deque<uint8_t>& queue);
    int backspacesBound() const { return m_backspacesBound; }
    void setBackspacesBound(int n);
    // Samples of carrier an aborted over keeps after its last character's
    // gap (none for the identification).
    long long abortTailSamples() const;
    void reset();
    bool active() const { return m_state != State::Off; }
    bool cw() const { return m_mode.cw; }
    // Started and not yet run: silence of n samples may go first.
    bool starting() const { return m_state != State::Off && !m_started; }
    void setLeadIn(long long n) { m_leadIn = std::max(0LL, n); }
    long long symbolSamples() const { return (long long)std::ceil(m_rate / m_mode.symbolRate); }

    // Fills out[0..n) (adding nothing when idle: out is overwritten with zeros).
    void execute(float* out, int n, std::deque<uint8_t>& queue, TxEvents& events);

private:
    enum class State { Off, Preamble, Data, Postamble, Ending, Tail, Aborting, Cw };
    int nextBit(std::deque<uint8_t>& queue, TxEvents& events);
    int beginCharacter(uint8_t c, TxEvents& events);
    void nextSymbol(std::deque<uint8_t>& queue, TxEvents& events);
    void buildCw();
    void beginTail();
    // The character under way has all its bits out: the next symbol echoes it.
    bool echoDue() const { return m_state == State::Data && m_charInFlight && m_bitIndex >= m_bits.size(); }
    // Idle, with a character queued: the next symbol takes it up.
    bool startDue(const std::deque<uint8_t>& queue) const
    {
        return m_state == State::Data && !m_charInFlight && !m_lineFeedBound && m_backspacesBound == 0 &&
               !queue.empty();
    }
    int tailSymbols() const { return m_mode.qpsk ? kPostambleSymbols : kAbortTailSymbols; }
    void finish(TxEvents& events);
    void event(TxEvents& events, TxEvents::Kind kind, int value = 0)
    {
        events.events.push_back({kind, value, m_sample,
                                 kind == TxEvents::Echo      ? std::move(m_atEcho)
                                 : kind == TxEvents::Sending ? std::move(m_atStart)
                                                             : nullptr});
    }

    double m_rate = 8000.0;
    double m_frequency = 1000.0;
    std::string m_cwText;
    int m_cwSpeed = 1;

    State m_state = State::Off;
    PskMode m_mode;
    bool m_stopRequested = false;
    bool m_started = false; // "transmitting" reported
    int m_count = 0;
    std::string m_bits;
    size_t m_bitIndex = 0;
    bool m_charInFlight = false;
    bool m_abortAfterChar = false; // an abort waits for the character's end
    uint8_t m_char = 0;
    // The LF of the CR under way, out of the queue: a receiver that starts
    // its lines at the LF would join two lines were it cleared or cut off.
    bool m_lineFeedBound = false;
    int m_backspacesBound = 0;
    ConvolutionalEncoder m_encoder;

    double m_phase = 0;       // carrier, radians
    double m_u = 0;           // position inside the symbol, 0..1
    std::complex<double> m_prev, m_cur;
    double m_fade = 1.0;
    double m_fadeStep = 0;
    int m_sample = 0;         // inside the block being filled
    long long m_leadIn = 0;   // silence before the first symbol
    std::shared_ptr<const PskTransmitter> m_atEcho; // this, as the sample that echoes began
    std::shared_ptr<const PskTransmitter> m_atStart; // this, before idle gave way to a character

    // Identification: key-down flags per dot unit, and where we are.
    std::vector<uint8_t> m_cwUnits;
    double m_cwPos = 0;       // in units
    double m_cwEnvelope = 0;  // 0..1 before shaping
};

} // namespace pskdsp
