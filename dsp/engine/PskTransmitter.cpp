/*
 * Turns queued bytes into transmitted audio, one block per execute call. start picks the mode and
 * arms a preamble. execute then moves a per-sample position m_u through each symbol, and each time
 * it wraps, nextSymbol asks nextBit for a bit; nextBit walks the states from preamble through data
 * to postamble or tail and then to off, taking characters from the queue as varicode bits. Symbol
 * points are blended with a raised-cosine weight and put on the carrier, and events are stamped
 * with their sample. The identification instead keys a per-unit table built by buildCw.
 */
#include "engine/PskTransmitter.h"

#include "engine/Varicode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace pskdsp {

// Codes other than 0-2 and 8-10 (and 4 when allowCw) return with valid false. The low two bits
// choose the variant: 9&3 is 1, QPSK on the upper sideband; 10&3 is 2, QPSK with lsb set; 0 and 8
// give BPSK.
PskMode PskMode::fromCode(int code, bool allowCw)
{
    PskMode m;
    switch (code) {
    case 0: case 1: case 2: m.symbolRate = 31.25; break;
    case 8: case 9: case 10: m.symbolRate = 62.5; break;
    case 4:
        if (!allowCw)
            return m;
        m.cw = true;
        m.valid = true;
        return m;
    default: return m;
    }
    m.valid = true;
    m.qpsk = (code & 3) != 0;
    m.lsb = (code & 3) == 2;
    return m;
}

namespace {

// Built once on first use and shared by every later call.
const std::map<char, const char*>& morse()
{
    static const std::map<char, const char*> table = {
        {'A', ".-"}, {'B', "-..."}, {'C', "-.-."}, {'D', "-.."}, {'E', "."}, {'F', "..-."}, {'G', "--."},
        {'H', "...."}, {'I', ".."}, {'J', ".---"}, {'K', "-.-"}, {'L', ".-.."}, {'M', "--"}, {'N', "-."},
        {'O', "---"}, {'P', ".--."}, {'Q', "--.-"}, {'R', ".-."}, {'S', "..."}, {'T', "-"}, {'U', "..-"},
        {'V', "...-"}, {'W', ".--"}, {'X', "-..-"}, {'Y', "-.--"}, {'Z', "--.."}, {'0', "-----"},
        {'1', ".----"}, {'2', "..---"}, {'3', "...--"}, {'4', "....-"}, {'5', "....."}, {'6', "-...."},
        {'7', "--..."}, {'8', "---.."}, {'9', "----."}, {'/', "-..-."}, {'?', "..--.."}, {'.', ".-.-.-"},
        {',', "--..--"}, {'=', "-...-"}, {'-', "-....-"}, {'+', ".-.-."}, {'(', "-.--."}, {')', "-.--.-"},
        {'\'', ".----."}, {'!', "-.-.--"}, {':', "---..."}, {';', "-.-.-."}, {'"', ".-..-."}, {'@', ".--.-."},
        {'&', ".-..."}, {'_', "..--.-"}, {'$', "...-..-"},
    };
    return table;
}

} // namespace

void PskTransmitter::create(double sampleRate)
{
    m_rate = sampleRate;
    reset();
}

// Returns to Off without raising events; mode, frequency, carrier phase and lead-in are left as
// they are.
void PskTransmitter::reset()
{
    m_state = State::Off;
    m_stopRequested = false;
    m_started = false;
    m_charInFlight = false;
    m_abortAfterChar = false;
    m_lineFeedBound = false;
    m_backspacesBound = 0;
    m_bits.clear();
    m_bitIndex = 0;
    m_encoder.reset();
    m_prev = m_cur = 0;
    m_u = 0;
    m_fade = 1.0;
}

bool PskTransmitter::start(int modeCode)
{
    const PskMode mode = PskMode::fromCode(modeCode, true);
    if (!mode.valid)
        return false;
    // A start on an active transmission keeps its mode, whatever modeCode asks. It only withdraws
    // a pending stop, and it cannot do so once the postamble, tail or abort has begun.
    if (m_state != State::Off) {
        // A start while the end is on its way takes the transmission back up.
        if (m_state == State::Preamble || m_state == State::Data || m_state == State::Cw)
            m_stopRequested = false;
        return true;
    }
    m_mode = mode;
    m_stopRequested = false;
    m_abortAfterChar = false;
    m_lineFeedBound = false;
    m_backspacesBound = 0;
    m_started = false;
    m_charInFlight = false;
    m_bits.clear();
    m_bitIndex = 0;
    m_encoder.reset();
    m_fade = 1.0;
    m_leadIn = 0;
    if (mode.cw) {
        buildCw();
        m_state = State::Cw;
        return true;
    }
    m_prev = m_cur = 0;
    m_u = 1.0; // the first sample starts the first symbol
    // nextBit counts this down to -1, which yields 32 zero bits before the first data bit is
    // drawn.
    m_count = kPreambleSymbols;
    m_state = State::Preamble;
    return true;
}

void PskTransmitter::stop()
{
    if (m_state != State::Off)
        m_stopRequested = true;
}

void PskTransmitter::abort()
{
    // A second abort does not restart the fade. At 8000 Hz the step is 1/80, so the fade takes 80
    // samples.
    if (m_state == State::Off || m_state == State::Aborting)
        return;
    m_state = State::Aborting;
    m_fadeStep = 1.0 / (kAbortFadeSeconds * m_rate);
}

void PskTransmitter::abortAfterCharacter()
{
    // The abort waits when a character is under way or bound backspaces still need air time.
    // Otherwise, preamble, data and postamble go straight to the tail, CW and Ending fade out at
    // once, and a running tail is left alone.
    if (m_state == State::Data && (m_charInFlight || m_backspacesBound > 0))
        m_abortAfterChar = true;
    else if (m_state == State::Preamble || m_state == State::Data || m_state == State::Postamble)
        beginTail();
    else if (m_state != State::Tail)
        abort();
}

bool PskTransmitter::bindLineFeed()
{
    if (m_state != State::Data || !m_charInFlight || m_char != '\r' || m_lineFeedBound)
        return false;
    m_lineFeedBound = true;
    return true;
}

void PskTransmitter::bindBackspaces(std::deque<uint8_t>& queue)
{
    if (m_state != State::Data)
        return;
    // A backspace after a character still queued takes that back (a line
    // end whole): both stay off the air. One with none before it takes back
    // what was taken from the queue already.
    int queued = 0;
    // When a backspace binds, queued is zero, so everything before it is a cancelled pair or
    // another bound backspace. Example "a\b\b": the 'a' makes queued 1, the first backspace
    // cancels it, and the second binds with through at 3, so all three bytes leave the queue.
    size_t through = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i] != '\b') {
            // A CR LF counts as one queued character, because nextBit sends it as one line end.
            if (queue[i] == '\r' && i + 1 < queue.size() && queue[i + 1] == '\n')
                ++i;
            ++queued;
        } else if (queued > 0) {
            --queued;
        } else {
            ++m_backspacesBound;
            through = i + 1;
        }
    }
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(through));
}

void PskTransmitter::setBackspacesBound(int n)
{
    m_backspacesBound = std::max(0, n);
}

void PskTransmitter::beginTail()
{
    m_abortAfterChar = false;
    m_state = State::Tail;
    // Four symbols for BPSK, 32 for QPSK so that the receiver's decoder is flushed.
    m_count = tailSymbols();
}

long long PskTransmitter::abortTailSamples() const
{
    if (m_mode.cw || !m_mode.valid)
        return 0;
    // Example: BPSK at 31.25 baud and 8000 Hz gives ceil(4*8000/31.25) = 1024 samples; QPSK's 32
    // symbols give 8192.
    return (long long)std::ceil(tailSymbols() * m_rate / m_mode.symbolRate);
}

void PskTransmitter::buildCw()
{
    // One entry per dot unit, 1 keyed and 0 silent. "EE" gives 1,0,0,0,1,0: a dot, a three-unit
    // letter gap, a dot, and the closing silence.
    m_cwUnits.clear();
    bool firstLetter = true;
    bool pendingWordGap = false;
    for (char raw : m_cwText) {
        const char c = char(std::toupper(static_cast<unsigned char>(raw)));
        // Spaces before the first letter leave no gap, and several spaces in a row still make one
        // seven-unit gap. Characters missing from the table are dropped along with any gap of
        // their own.
        if (c == ' ') {
            pendingWordGap = true;
            continue;
        }
        auto it = morse().find(c);
        if (it == morse().end())
            continue;
        if (!firstLetter)
            m_cwUnits.insert(m_cwUnits.end(), pendingWordGap ? 7 : 3, 0);
        pendingWordGap = false;
        firstLetter = false;
        bool firstElement = true;
        for (const char* e = it->second; *e; ++e) {
            if (!firstElement)
                m_cwUnits.push_back(0);
            firstElement = false;
            m_cwUnits.insert(m_cwUnits.end(), *e == '-' ? 3 : 1, 1);
        }
    }
    // A unit of silence at the end lets the last element's edge finish.
    m_cwUnits.push_back(0);
    m_cwPos = 0;
    m_cwEnvelope = 0;
}

int PskTransmitter::nextBit(std::deque<uint8_t>& queue, TxEvents& events)
{
    if (m_state == State::Preamble) {
        if (m_count-- > 0)
            return 0;
        m_state = State::Data;
    }
    if (m_state == State::Data) {
        if (m_bitIndex < m_bits.size())
            return m_bits[m_bitIndex++] == '1' ? 1 : 0;
        // Fires on the symbol after the character's last gap bit has gone.
        if (m_charInFlight) {
            // Its last symbol has been generated: it has gone out.
            event(events, TxEvents::Echo, m_char);
            m_charInFlight = false;
        }
        // A waiting abort also waits for a bound LF and for bound backspaces, which are sent first
        // below. After beginTail, control falls through to the Tail branch within this same call.
        if (m_abortAfterChar && !m_lineFeedBound && m_backspacesBound == 0)
            beginTail();
    }
    if (m_state == State::Data) {
        // The bound LF goes before bound backspaces, and both go before the queue, so a line end
        // goes out whole.
        if (std::exchange(m_lineFeedBound, false))
            return beginCharacter('\n', events);
        if (m_backspacesBound > 0) {
            --m_backspacesBound;
            return beginCharacter('\b', events);
        }
        if (!queue.empty()) {
            const uint8_t c = queue.front();
            queue.pop_front();
            // A CR whose LF is already queued takes that LF out now, so clearing the queue cannot
            // split them.
            m_lineFeedBound = c == '\r' && !queue.empty() && queue.front() == '\n';
            if (m_lineFeedBound)
                queue.pop_front();
            return beginCharacter(c, events);
        }
        // Without a stop, the data state never ends: zero bits fill the time until a character
        // arrives.
        if (!m_stopRequested)
            return 0; // idle reversals
        event(events, TxEvents::Completed);
        m_state = State::Postamble;
        m_count = kPostambleSymbols;
    }
    if (m_state == State::Postamble) {
        // Steady carrier after BPSK; after QPSK the zeros flush the decoder.
        if (m_count-- > 0)
            return m_mode.qpsk ? 0 : 1;
        // Ending returns -1 below: nextSymbol fades to zero over that symbol and calls finish on
        // the next one.
        m_state = State::Ending;
    }
    if (m_state == State::Tail) {
        // Reversals (QPSK: the flush), as many as a receiver needs; then
        // the carrier stops at the last one's peak. A fade would be another
        // symbol to a receiver, and with what it makes of the silence after
        // it, a character; what it makes of the silence after a peak is one
        // bit at most.
        if (m_count-- > 0)
            return 0;
        finish(events);
        // execute sees Off and stops before writing this sample, so the carrier ends at the symbol
        // boundary without a fade.
        return -1;
    }
    return -1;
}

int PskTransmitter::beginCharacter(uint8_t c, TxEvents& events)
{
    m_char = c;
    // The two zero bits are the gap between characters; no varicode code contains two zeros in a
    // row.
    m_bits = Varicode::encode(m_char) + "00";
    m_bitIndex = 0;
    m_charInFlight = true;
    event(events, TxEvents::Sending, m_char);
    return m_bits[m_bitIndex++] == '1' ? 1 : 0;
}

void PskTransmitter::nextSymbol(std::deque<uint8_t>& queue, TxEvents& events)
{
    m_prev = m_cur;
    if (m_state == State::Ending) {
        finish(events);
        return;
    }
    const int bit = nextBit(queue, events);
    if (bit < 0) {
        m_cur = 0; // fades out over this symbol
        return;
    }
    // A magnitude above 0.5 tells a carried symbol from the zero left by start or finish. After
    // silence, the drawn bit sets nothing, and the symbol is unit carrier at phase zero.
    std::complex<double> base = std::abs(m_prev) > 0.5 ? m_prev : std::complex<double>(1.0, 0.0);
    if (std::abs(m_prev) <= 0.5) {
        m_cur = base; // first symbol rises from silence
        return;
    }
    if (!m_mode.qpsk) {
        m_cur = bit ? base : -base;
        return;
    }
    // The encoder's two-bit output is the index here: 0 reverses the phase, 3 keeps it, and 1 and
    // 2 turn a quarter either way. Conjugating for LSB swaps the two quarter turns.
    static const std::complex<double> shift[4] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
    std::complex<double> s = shift[m_encoder.execute(bit)];
    if (m_mode.lsb)
        s = std::conj(s);
    m_cur = base * s;
}

void PskTransmitter::finish(TxEvents& events)
{
    if (m_state == State::Off)
        return;
    m_state = State::Off;
    m_charInFlight = false;
    m_prev = m_cur = 0;
    event(events, TxEvents::Receiving);
    m_started = false;
}

void PskTransmitter::execute(float* out, int n, std::deque<uint8_t>& queue, TxEvents& events)
{
    // Zeroing first leaves silence for idle calls, lead-in, and the samples after finish.
    for (int i = 0; i < n; ++i)
        out[i] = 0.0f;
    if (m_state == State::Off)
        return;
    m_sample = 0;
    if (!m_started) {
        m_started = true;
        event(events, TxEvents::Transmitting);
    }
    const double carrierStep = 2.0 * M_PI * m_frequency / m_rate;
    if (m_mode.cw || (m_state == State::Aborting && m_mode.cw)) {
        // Example: speed code 1 at 8000 Hz is 256 samples per unit, and edgeStep 1/32 ramps the
        // key over 32 samples. The 0.5(1-cos) shaping makes each edge a raised cosine.
        const double unitsPerSample = 1.0 / (kCwDotSeconds * std::max(1, m_cwSpeed) * m_rate);
        const double edgeStep = 1.0 / (kCwEdgeSeconds * m_rate);
        for (int i = 0; i < n && m_state != State::Off; ++i) {
            m_sample = i;
            if (m_state == State::Aborting) {
                m_fade -= m_fadeStep;
                if (m_fade <= 0) {
                    finish(events);
                    break;
                }
            }
            const size_t unit = size_t(m_cwPos);
            const bool key = m_state == State::Cw && unit < m_cwUnits.size() && m_cwUnits[unit];
            m_cwEnvelope = key ? std::min(1.0, m_cwEnvelope + edgeStep) : std::max(0.0, m_cwEnvelope - edgeStep);
            const double shaped = 0.5 * (1.0 - std::cos(M_PI * m_cwEnvelope));
            out[i] = float(kAmplitude * m_fade * shaped * std::cos(m_phase));
            m_phase += carrierStep;
            if (m_phase > 2 * M_PI)
                m_phase -= 2 * M_PI;
            // After its last unit, the identification keeps sending silence until stop is
            // requested. Completed and finish then follow, stamped at the next sample.
            if (m_state == State::Cw) {
                if (unit < m_cwUnits.size())
                    m_cwPos += unitsPerSample;
                else if (m_stopRequested) {
                    m_sample = i + 1;
                    event(events, TxEvents::Completed);
                    finish(events);
                }
            }
        }
        return;
    }
    // Example: 31.25 baud at 8000 Hz gives 1/256, so m_u wraps every 256 samples.
    const double symbolStep = m_mode.symbolRate / m_rate;
    for (int i = 0; i < n && m_state != State::Off; ++i) {
        m_sample = i;
        if (m_leadIn > 0 && m_state != State::Aborting) {
            --m_leadIn;
            continue;
        }
        // While aborting, m_u stands still, so the last blend holds and only the fade shrinks it.
        if (m_state == State::Aborting) {
            m_fade -= m_fadeStep;
            if (m_fade <= 0) {
                finish(events);
                break;
            }
        } else {
            // Where an abort right after the character about to be echoed,
            // or right before the one about to start after idle, would take
            // up the over (Modem, for audio made but not played).
            if (m_u + symbolStep >= 1.0 && echoDue()) {
                // Both snapshots are cleared before copying so that the copy holds no earlier one.
                // Each copy is taken before nextSymbol moves the state on, and event() then moves
                // it into its Echo or Sending event.
                m_atEcho = nullptr; // the copy carries no earlier one
                m_atStart = nullptr;
                m_atEcho = std::make_shared<const PskTransmitter>(*this);
            } else if (m_u + symbolStep >= 1.0 && startDue(queue)) {
                m_atEcho = nullptr;
                m_atStart = nullptr;
                m_atStart = std::make_shared<const PskTransmitter>(*this);
            }
            m_u += symbolStep;
            if (m_u >= 1.0) {
                m_u -= 1.0;
                nextSymbol(queue, events);
                if (m_state == State::Off)
                    break;
            }
        }
        // w rises from 0 to 1 across the symbol. For a reversal from 1 to -1 the blend passes
        // through zero at u = 0.5, so the phase flips at zero amplitude.
        const double s = std::sin(M_PI * m_u / 2);
        const double w = s * s;
        const std::complex<double> b = m_prev * (1.0 - w) + m_cur * w;
        const std::complex<double> carrier(std::cos(m_phase), std::sin(m_phase));
        out[i] = float(kAmplitude * m_fade * (b * carrier).real());
        m_phase += carrierStep;
        if (m_phase > 2 * M_PI)
            m_phase -= 2 * M_PI;
    }
}

} // namespace pskdsp
