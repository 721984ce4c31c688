#include "engine/Modem.h"

#include "PskModemApi.h"
#include "engine/StatusCodes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace pskdsp {
namespace {

constexpr int kMaxQueue = 65536;
constexpr int kMaxClockPpm = 50000;
// Longer than the slowest receive chain holds (filters, timing loop and
// equaliser at 31.25 baud come to about five symbols).
constexpr int kFlushSamples = 4000;

std::string range(const char* what, int value, int lo, int hi)
{
    return statusText(kErrInvalidParameter) + ": " + what + " " + std::to_string(value) + " is outside " +
           std::to_string(lo) + " to " + std::to_string(hi);
}

bool validRxMode(int mode)
{
    return mode == 0 || mode == 1 || mode == 2 || mode == 8 || mode == 9 || mode == 10;
}

} // namespace

Modem::Modem() : m_pttFactory(createSerialPttLine)
{
    for (auto& c : m_channels) {
        c = std::make_unique<Channel>();
        c->rx.create(kRate, 0, 1000);
        c->rx.setAfcLimit(25);
        c->rx.setSquelch(50, 0);
    }
    m_tx.create(kRate);
    m_tx.setFrequency(m_txFrequency);
}

Modem::~Modem()
{
    stopSoundCard();
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    if (m_ptt)
        m_ptt->close();
    m_ptt.reset();
}

void Modem::setPttLineFactory(PttLineFactory factory)
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_pttFactory = factory ? std::move(factory) : PttLineFactory(createSerialPttLine);
}

int Modem::ok()
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_error.clear();
    return 0;
}

int Modem::fail(int code, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_error = text;
    return code;
}

std::string Modem::errorString()
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_error;
}

bool Modem::checkChannel(int channel)
{
    if (channel >= 0 && channel < kChannels)
        return true;
    fail(kErrInvalidParameter, range("channel", channel, 0, kChannels - 1));
    return false;
}

// ---------------------------------------------------------------- sound card

int Modem::startSoundCard(const PskMessageSink* sink, int card, int channels, int mode)
{
    if (channels < 1 || channels > kChannels)
        return fail(kErrInvalidParameter, range("number of channels", channels, 1, kChannels));
    if (mode & ~0x1F)
        return fail(kErrInvalidFlag, statusText(kErrInvalidFlag) + ": start mode " + std::to_string(mode));
    if (card < -1)
        return fail(kErrBadDevice, statusText(kErrBadDevice) + ": sound card " + std::to_string(card));
    stopSoundCard();

    const bool inFile = mode & PSK_START_INPUT_FILE;
    const bool outFile = mode & (PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2);
    std::string error;
    if (inFile) {
        if (m_inputPath.empty())
            return fail(40, statusText(40) + ": no input wave file has been set");
        const int code = m_input.open(m_inputPath, m_inputOffset, &error);
        if (code)
            return fail(code, error);
    }
    if (outFile) {
        if (m_outputPath.empty()) {
            m_input.close();
            return fail(kErrFileNotOpen, statusText(kErrFileNotOpen) + ": no output wave file has been set");
        }
        // The path call created or truncated the file; a start only adds to it.
        const int code = m_output.open(m_outputPath, true, &error);
        if (code) {
            m_input.close();
            return fail(code, error);
        }
    }
    m_deviceIn = !inFile;
    m_deviceOut = !outFile || !(mode & PSK_START_NO_OUTPUT_ECHO) || (inFile && (mode & PSK_START_ECHO_INPUT));
    m_useDevice = m_deviceIn || m_deviceOut;
    if (m_useDevice) {
        const int code = m_device.open(card, m_deviceIn, m_deviceOut, &error);
        if (code) {
            m_input.close();
            m_output.close();
            return fail(code, error);
        }
    }
    {
        std::lock_guard<CallerFirstMutex> lock(m_mutex);
        m_channelCount = channels;
        m_sink = sink;
        m_mode = mode;
        m_spectrum.reset();
        // A new stream: fresh receivers, with every setting kept.
        for (auto& c : m_channels)
            c->rx.reset();
    }
    m_deviceRecording = m_deviceIn && m_device.hearsRecording();
    m_rewind = false;
    m_stop = false;
    m_outputSamples = 0;
    m_cutEnd = 0;
    m_cutRewrite = {};
    m_cutAt = kNever;
    m_muting = false;
    m_cutPlaced = false;
    m_abortPending = false;
    m_abortRequested = false;
    m_gone = m_lastSending = 0;
    m_lastMade = -1;
    m_lastMadeAt = -1;
    m_lastLeft = {};
    m_postambleLeft = false;
    m_txOff = -(1LL << 40);
    m_making = false;
    m_thread = std::thread(&Modem::run, this);
    return ok();
}

int Modem::stopSoundCard()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    m_input.close();
    m_output.close();
    m_device.close();
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_tx.reset();
    key(false);
    m_sink = nullptr;
    return 0;
}

void Modem::run()
{
    std::vector<float> in(kBlock), out(kBlock), dev(kBlock);
    std::vector<Message> messages;
    const bool inFile = m_mode & PSK_START_INPUT_FILE;
    const long long limitSamples = (long long)m_outputLimit * (long long)kRate;
    bool inputEnded = false;
    // Silence still to run through the receivers after the file's last
    // sample, so that what is still in their filters is decoded, the same
    // way every time, before the end is reported.
    int flushLeft = 0;
    bool endPending = false;
    int lastIn = -1, lastOut = -1;
    const auto started = std::chrono::steady_clock::now();
    long long paced = 0;
    auto status = [&](int code, int value = 0) { messages.push_back({PSK_MSG_STATUS, uintptr_t(code), value}); };

    while (!m_stop) {
        messages.clear();
        if (inFile) {
            if (m_rewind.exchange(false)) {
                m_input.rewind();
                inputEnded = false;
                endPending = false;
                lastIn = -1;
            }
            int got = inputEnded ? 0 : m_input.read(in.data(), kBlock);
            if (got < 0) {
                status(kErrReadFile);
                inputEnded = true;
                got = 0;
            }
            if (endPending)
                flushLeft -= kBlock;
            std::fill(in.begin() + got, in.end(), 0.0f);
            if (!inputEnded) {
                const int pct = m_input.percent();
                if (pct != lastIn) {
                    lastIn = pct;
                    status(kStatusInputProgress, pct);
                }
                if (got < kBlock) {
                    inputEnded = true;
                    endPending = true;
                    flushLeft = kFlushSamples - (kBlock - got);
                }
            }
        } else {
            if (m_rewind.exchange(false))
                m_device.rewindRecording();
            const int r = m_device.read(in.data(), kBlock);
            if (r == kStatusCpuTooSlow) {
                status(kStatusCpuTooSlow);
            } else if (r != 0) {
                status(r);
                std::fill(in.begin(), in.end(), 0.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(64));
            }
        }

        {
            m_mutex.lockAfterCallers();
            std::lock_guard<CallerFirstMutex> lock(m_mutex, std::adopt_lock);
            processBlock(in.data(), out.data(), messages);
        }
        const bool playTx = !(m_mode & (PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2)) || !(m_mode & PSK_START_NO_OUTPUT_ECHO);
        // What the card still holds after a cut is made anew before it
        // plays on: the over's end, then silence. The radio is unkeyed a
        // moment after receive (through another program, a tenth of a
        // second), and must not carry the characters after the cut
        // meanwhile. The recording holds what went on air.
        if (const Rewrite cut = std::exchange(m_cutRewrite, {}); cut.to > cut.from) {
            if (m_deviceOut && playTx)
                if (const int r = m_device.rewrite(cut.from, cut.to, cut.samples); r != 0)
                    status(r);
            if (m_output.isOpen() &&
                m_output.rewriteLast(m_outputSamples - cut.from, std::max(0LL, m_outputSamples - cut.to), cut.samples) != 0)
                status(kErrWriteFile);
        }
        if (endPending && flushLeft <= 0) {
            endPending = false;
            status(kStatusInputEnded);
        }

        if (m_output.isOpen()) {
            // Up to the time limit exactly.
            const int n = limitSamples > 0 ? int(std::min<long long>(kBlock, limitSamples - m_outputWritten)) : kBlock;
            if (m_output.write(out.data(), n) != 0) {
                status(kErrWriteFile);
                m_output.close();
            } else if (limitSamples > 0) {
                m_outputWritten += n;
                const int pct = int(std::min<long long>(100, m_outputWritten * 100 / limitSamples));
                if (pct != lastOut) {
                    lastOut = pct;
                    status(kStatusOutputProgress, pct);
                }
                if (m_outputWritten >= limitSamples) {
                    status(kStatusOutputLimit);
                    m_output.close();
                }
            }
        }

        if (m_deviceOut) {
            for (int i = 0; i < kBlock; ++i)
                dev[i] = (playTx ? out[i] : 0.0f) + (inFile && (m_mode & PSK_START_ECHO_INPUT) ? in[i] : 0.0f);
            const int r = m_device.write(dev.data(), kBlock);
            if (r != 0)
                status(r);
        }
        m_outputSamples += kBlock;
        // The file has it once written; the card once it left the card's buffer.
        long long gone = m_outputSamples;
        if (m_deviceOut) {
            const long long played = m_device.played();
            if (playTx)
                gone = std::min(gone, played);
        }
        {
            std::lock_guard<CallerFirstMutex> lock(m_mutex);
            releaseTxReports(gone, messages);
        }
        if (m_sink && m_sink->post)
            for (const Message& m : messages)
                m_sink->post(m_sink->context, m.message, m.wParam, m.lParam);

        if (!m_deviceIn && !m_deviceOut) {
            // Only files: our own clock sets the pace.
            paced += kBlock;
            // Flat out (0) gives no turn away: a yield at every block hands the
            // core to each other runnable thread, and on a busy machine the
            // run crawls at a few times real time.
            if (m_fileSpeed > 0) {
                const auto due = started + std::chrono::duration<double>(double(paced) / (kRate * m_fileSpeed));
                std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
            }
        }
    }

    // A transmission cut off by the stop still ends in receive; what it
    // still held in the card's buffer never plays.
    messages.clear();
    {
        std::lock_guard<CallerFirstMutex> lock(m_mutex);
        bool ended = m_tx.active();
        for (const TxReport& r : m_txReports)
            ended = ended || r.kind == TxEvents::Receiving;
        m_txReports.clear();
        m_cutPlaced = false;
        m_abortRequested = false;
        m_cutAt = kNever;
        m_muting = false;
        if (ended) {
            m_tx.reset();
            messages.push_back({PSK_MSG_STATUS, uintptr_t(kStatusReceive), 0});
        }
        key(false);
    }
    if (m_sink && m_sink->post)
        for (const Message& m : messages)
            m_sink->post(m_sink->context, m.message, m.wParam, m.lParam);
}

void Modem::processBlock(const float* in, float* out, std::vector<Message>& messages)
{
    const int blocks = m_spectrum.execute(in, kBlock);
    for (int b = 0; b < blocks; ++b)
        messages.push_back({PSK_MSG_FFT_READY, 0, 0});
    RxEvents events;
    for (int ch = 0; ch < m_channelCount; ++ch) {
        Channel& c = *m_channels[ch];
        if (!c.enabled)
            continue;
        events.clear();
        c.rx.execute(in, kBlock, events);
        for (int character : events.characters)
            messages.push_back({PSK_MSG_CHARACTER, uintptr_t(character & 0xFF), ch});
        if (events.imd) {
            const ImdReading& r = events.imdReading;
            messages.push_back({PSK_MSG_IMD, uintptr_t(intptr_t(r.db)), ch | (r.kind == ImdReading::Bound ? 0x80 : 0)});
        }
        if (events.clock)
            messages.push_back({PSK_MSG_CLOCK_ERROR, uintptr_t(intptr_t(events.clockPpm)), ch});
    }
    if (std::exchange(m_abortRequested, false) && !m_muting)
        abortLiveOver(m_outputSamples);
    if (m_tx.starting() && !m_tx.cw())
        m_tx.setLeadIn(m_txOff + PskTransmitter::kOverGapSymbols * m_tx.symbolSamples() - m_outputSamples);
    TxEvents tx;
    m_tx.execute(out, kBlock, m_txQueue, tx);
    long long fadeEnd = kNever;
    for (const auto& e : tx.events) {
        Message m{PSK_MSG_STATUS, 0, 0};
        switch (e.kind) {
        case TxEvents::Transmitting: m.wParam = uintptr_t(kStatusTransmit); break;
        case TxEvents::Echo: m = {PSK_MSG_CHARACTER, uintptr_t(e.value & 0xFF), -1}; break;
        case TxEvents::Completed: m.wParam = uintptr_t(kStatusTxComplete); break;
        case TxEvents::Receiving: m.wParam = uintptr_t(kStatusReceive); break;
        case TxEvents::Sending: m = {PSK_MSG_CHARACTER, uintptr_t(e.value & 0xFF), -1}; break; // not posted
        }
        const long long at = m_outputSamples + e.sample;
        // A line end goes on air whole: its LF has begun once its CR has. A
        // backspace goes with what it takes back: it has begun once the
        // character before it has.
        if (e.kind == TxEvents::Sending && e.value != '\b' &&
            !(e.value == '\n' && m_lastMade == '\r' && m_lastMadeAt == at))
            m_lastSending = at;
        if (e.kind == TxEvents::Echo) {
            m_lastMade = e.value;
            m_lastMadeAt = at;
        }
        if (e.kind == TxEvents::Sending || e.kind == TxEvents::Echo || e.kind == TxEvents::Receiving)
            m_making = e.kind == TxEvents::Sending;
        const bool cut = e.kind == TxEvents::Receiving && std::exchange(m_abortPending, false);
        m_txReports.push_back({at, e.kind, m, cut, false, e.resume});
        // Finished by the transmitter itself: everything up to its fade goes.
        if (m_muting && m_cutAt == kNever && e.kind == TxEvents::Receiving)
            m_cutAt = m_outputSamples + e.sample;
        if (m_muting && e.kind == TxEvents::Receiving)
            fadeEnd = m_outputSamples + e.sample;
        if (e.kind == TxEvents::Receiving)
            m_txOff = m_outputSamples + e.sample;
    }
    // Nothing after the cut goes on air: the radio may be unkeyed a moment
    // after receive (through another program, a tenth of a second), and
    // the card would play on into it. What follows the fade is a new over.
    if (m_muting) {
        for (int i = 0; i < kBlock; ++i) {
            const long long at = m_outputSamples + i;
            if (at >= m_cutAt && at < fadeEnd)
                out[i] = 0.0f;
        }
        if (fadeEnd != kNever)
            m_muting = false;
    }
}

void Modem::abortLiveOver(long long made)
{
    // The character the card plays goes out whole, with its gap and the
    // carrier a receiver decides its last bit by: cut short, a receiver
    // prints a wrong one or none. Still being made, it is finished and the
    // tail follows it; made already, the over is taken up again right after
    // it and what the card holds from there on is made anew. Backspaces
    // that take back what went out follow it before the tail. The
    // identification stops where the card has got to.
    m_muting = true;
    m_cutAt = kNever;
    if (!m_tx.cw() && (m_making || m_tx.backspacesBound() > 0) && m_lastSending <= m_gone) {
        m_tx.abortAfterCharacter();
        return;
    }
    const OnAir last = m_tx.cw() ? OnAir{} : onAir(m_gone, m_txReports.end());
    // The postamble plays already: cut, a receiver would print what its
    // first steady symbols and the silence after them make.
    if (last.steadyAfter)
        return;
    // Backspaces that take back more than is cut off with them take back
    // what went out: they follow it, from where the first character cut
    // off would have begun (after idle, not yet played), or right after it.
    int backspaces = m_tx.cw() || last.echo < 0 ? 0 : backspacesBeyond(last.echo);
    OnAir from = last;
    if (backspaces > 0)
        if (const TxReport* first = firstCutOff(last.echo); first && first->resume)
            from = {first->sample, first->resume, false};
    if (backspaces > 0 && (!from.resume || from.echo < m_gone)) {
        from = last;
        backspaces = 0;
    }
    if (from.echo < 0 || !from.resume || (backspaces == 0 && m_gone >= from.echo + from.resume->abortTailSamples())) {
        // Nothing on air yet, or reversals after the last character as long
        // as its tail: the cut comes where the card has got to.
        m_tx.abort();
        m_cutAt = m_gone;
        m_cutRewrite = {m_cutAt, made, {}};
        return;
    }
    std::vector<float> again;
    long long fadeEnd = kNever;
    TxEvents madeAgain;
    m_tx = resumeAfter(from, made, again, fadeEnd, backspaces, &madeAgain);
    m_making = false;
    // What was reported of the audio made anew never goes out.
    while (!m_txReports.empty() && (m_txReports.back().sample > from.echo ||
                                    (m_txReports.back().sample == from.echo && m_txReports.back().kind != TxEvents::Echo)))
        m_txReports.pop_back();
    // The backspaces it makes anew are reported as any character is; taken
    // up after a character, it begins with that one's echo, reported already.
    bool sending = false;
    for (const auto& e : madeAgain.events) {
        if (e.kind != TxEvents::Sending && e.kind != TxEvents::Echo)
            continue;
        if (e.kind == TxEvents::Echo && !sending)
            continue;
        sending = true;
        const long long at = from.echo + e.sample;
        m_txReports.push_back({at, e.kind, {PSK_MSG_CHARACTER, uintptr_t(e.value & 0xFF), -1}, false, false, e.resume});
        m_making = e.kind == TxEvents::Sending;
        if (e.kind == TxEvents::Echo) {
            m_lastMade = e.value;
            m_lastMadeAt = at;
        }
    }
    if (fadeEnd != kNever) {
        m_txOff = fadeEnd;
        m_txReports.push_back({fadeEnd, TxEvents::Receiving, {PSK_MSG_STATUS, uintptr_t(kStatusReceive), 0},
                               std::exchange(m_abortPending, false)});
        m_cutAt = fadeEnd;
        m_muting = false;
    }
    m_cutRewrite = {from.echo, made, std::move(again)};
}

const Modem::TxReport* Modem::firstCutOff(long long echo) const
{
    for (const TxReport& r : m_txReports)
        if (r.kind == TxEvents::Sending && r.sample >= echo && !(r.sample == echo && r.message.wParam == '\n'))
            return &r;
    return nullptr;
}

Modem::OnAir Modem::onAir(long long gone, std::deque<TxReport>::iterator end) const
{
    OnAir last = m_lastLeft;
    last.steadyAfter = m_postambleLeft;
    bool begun = true; // its bits began before what is still reported
    bool lineEnd = false; // the last is a CR, its LF to follow
    bool ahead = false; // the last goes out whole, its echo ahead of gone
    for (auto it = m_txReports.begin(); it != end; ++it) {
        if (it->kind == TxEvents::Sending) {
            // A CR goes out with its LF, and a character with the
            // backspaces that take it back.
            const bool goesWith = (lineEnd && it->message.wParam == '\n' && it->sample == last.echo) ||
                                  it->message.wParam == '\b';
            if (ahead && !goesWith)
                break;
            begun = it->sample <= gone || goesWith;
            lineEnd = false;
        } else if (it->kind == TxEvents::Echo) {
            // Begun, a character goes out whole: its echo may lie ahead.
            if (it->sample > gone && !begun)
                break;
            last = {it->sample, it->resume, false};
            lineEnd = it->message.wParam == '\r';
            ahead = it->sample > gone;
        } else if (it->kind == TxEvents::Completed) {
            if (it->sample > gone)
                break;
            last.steadyAfter = true;
            lineEnd = false;
        }
    }
    return last;
}

PskTransmitter Modem::resumeAfter(const OnAir& last, long long until, std::vector<float>& samples,
                                  long long& fadeEnd, int backspaces, TxEvents* events) const
{
    PskTransmitter tx = *last.resume;
    tx.setBackspacesBound(backspaces);
    tx.abortAfterCharacter();
    samples.assign(size_t(std::max(0LL, until - last.echo)), 0.0f);
    TxEvents made;
    std::deque<uint8_t> none;
    tx.execute(samples.data(), int(samples.size()), none, made);
    fadeEnd = kNever;
    for (const auto& e : made.events)
        if (e.kind == TxEvents::Receiving)
            fadeEnd = last.echo + e.sample;
    if (events)
        *events = std::move(made);
    return tx;
}

int Modem::backspacesBeyond(long long echo) const
{
    // Each backspace takes back the nearest character before it that it
    // does not find taken back already.
    int characters = 0, beyond = 0;
    const auto take = [&](int c) {
        if (c != '\b')
            ++characters;
        else if (characters > 0)
            --characters;
        else
            ++beyond;
    };
    int before = -1;
    for (const TxReport& r : m_txReports) {
        if (r.kind != TxEvents::Sending || r.sample < echo)
            continue;
        // A line end is one: the LF of a CR on air goes with it.
        const int c = int(r.message.wParam);
        if (!(c == '\n' && (before == '\r' || r.sample == echo)))
            take(c);
        before = c;
    }
    for (int i = 0; i < m_tx.backspacesBound(); ++i)
        take('\b');
    return beyond;
}

void Modem::placeCut(std::deque<TxReport>::iterator cutAt, long long gone)
{
    // The character on air as the abort came goes out whole, with its gap
    // and tail: cut short, a receiver would print a wrong one. What follows
    // it never goes on air. An over already ended is cut here, what the card
    // holds of its end made anew; a running one was as the abort came.
    long long at = std::exchange(m_cutAt, kNever);
    if (at == kNever) {
        const OnAir last = onAir(gone, cutAt);
        if (last.steadyAfter) {
            at = cutAt->sample;
        } else if (last.echo < 0 || !last.resume || gone >= last.echo + last.resume->abortTailSamples()) {
            at = gone;
            m_cutRewrite = {at, cutAt->sample, {}};
        } else {
            std::vector<float> again;
            long long fadeEnd = kNever;
            resumeAfter(last, cutAt->sample, again, fadeEnd);
            at = std::min(fadeEnd, cutAt->sample);
            m_cutRewrite = {last.echo, cutAt->sample, std::move(again)};
        }
    }
    for (auto it = m_txReports.begin(); it != cutAt; ++it) {
        if (it->sample <= at)
            continue;
        if (it->kind == TxEvents::Echo || it->kind == TxEvents::Sending || it->kind == TxEvents::Completed)
            it->dropped = true;
        else
            it->sample = at;
    }
    m_cutFadeEnd = cutAt->sample;
    cutAt->sample = at;
    m_cutPlaced = true;
}

void Modem::releaseTxReports(long long gone, std::vector<Message>& messages)
{
    // An aborted transmission unkeys once the character on air has gone out,
    // not once the card has played everything it holds: the operator wants
    // the transmitter off now, and the card plays silence in place of the
    // rest.
    m_gone = gone;
    if (!m_cutPlaced) {
        const auto cutAt = std::find_if(m_txReports.begin(), m_txReports.end(), [](const TxReport& r) { return r.cut; });
        if (cutAt != m_txReports.end())
            placeCut(cutAt, gone);
    }
    while (!m_txReports.empty()) {
        const TxReport& r = m_txReports.front();
        if (r.dropped) {
            m_txReports.pop_front();
            continue;
        }
        if (r.kind == TxEvents::Transmitting) {
            // The radio is keyed as the audio starts on its way, not once it
            // has come out; but not while a cut transmission still plays.
            if (gone < m_cutEnd)
                break;
        } else if (r.sample > gone) {
            // After everything reported before.
            break;
        }
        if (r.kind == TxEvents::Transmitting) {
            key(true);
            m_lastLeft = {};
            m_postambleLeft = false;
        } else if (r.kind == TxEvents::Receiving) {
            key(false);
        } else if (r.kind == TxEvents::Echo) {
            m_lastLeft = {r.sample, r.resume, false};
        } else if (r.kind == TxEvents::Completed) {
            m_postambleLeft = true;
        }
        if (r.cut) {
            m_cutEnd = m_cutFadeEnd;
            m_cutPlaced = false;
        }
        if (r.kind != TxEvents::Sending)
            messages.push_back(r.message);
        m_txReports.pop_front();
    }
}

void Modem::key(bool on)
{
    m_keyed = on;
    if (!m_ptt)
        return;
    std::string error;
    m_ptt->setLines(on && (m_pttMode & 1), on && (m_pttMode & 2), &error);
}

// ------------------------------------------------------------ receive channels

int Modem::setRxFrequency(int hz, int channel)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    if (hz < PskReceiver::kMinFrequency || hz > PskReceiver::kMaxFrequency)
        return fail(kErrInvalidParameter, range("receive frequency", hz, int(PskReceiver::kMinFrequency), int(PskReceiver::kMaxFrequency)));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_channels[channel]->rx.setFrequency(hz);
    return ok();
}

int Modem::setRxMode(int mode, int channel)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    if (!validRxMode(mode))
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": receive mode " + std::to_string(mode) +
                                              " (0, 1, 2, 8, 9 or 10)");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_channels[channel]->rx.setMode(mode);
    return ok();
}

int Modem::rxFrequency(int channel)
{
    if (!checkChannel(channel))
        return -1;
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const int hz = int(std::lround(m_channels[channel]->rx.frequency()));
    ok();
    return hz;
}

int Modem::setAfcLimit(int limit, int channel)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    if (limit < 0 || limit > 3000)
        return fail(kErrInvalidParameter, range("AFC limit", limit, 0, 3000));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_channels[channel]->rx.setAfcLimit(limit);
    return ok();
}

int Modem::setSquelch(int threshold, int speed, int channel)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    if (threshold < 0 || threshold > 99)
        return fail(kErrInvalidParameter, range("squelch threshold", threshold, 0, 99));
    if (!(speed == 0 || speed == 1 || (speed >= 10 && speed <= 200)))
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": squelch speed " + std::to_string(speed) +
                                              " (0 fast, 1 slow, 10 to 200)");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_channels[channel]->rx.setSquelch(threshold, speed);
    return ok();
}

int Modem::signalLevel(int channel)
{
    if (!checkChannel(channel))
        return -1;
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const int level = m_channels[channel]->enabled ? m_channels[channel]->rx.level() : 0;
    ok();
    return level;
}

int Modem::vectorData(int* buffer, int channel)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    if (!buffer)
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": no buffer for the vector data");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_channels[channel]->rx.vectors(buffer);
    return ok();
}

int Modem::enableRxChannel(int channel, int enable)
{
    if (!checkChannel(channel))
        return kErrInvalidParameter;
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    Channel& c = *m_channels[channel];
    if (enable && !c.enabled)
        c.rx.reset(); // a fresh start, with frequency and settings kept
    c.enabled = enable != 0;
    return ok();
}

int Modem::isRxChannelActive(int channel)
{
    if (!checkChannel(channel))
        return 0;
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const bool on = m_channels[channel]->enabled;
    ok();
    return on ? 1 : 0;
}

int Modem::activeChannels()
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    int n = 0;
    for (const auto& c : m_channels)
        n += c->enabled ? 1 : 0;
    return n;
}

// ------------------------------------------------------------------ spectrum

int Modem::setFftMode(int smoothing, int scale, int mode)
{
    if (!Spectrum::validMode(smoothing, scale, mode))
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": spectrum smoothing " +
                                              std::to_string(smoothing) + " (1-10), scale " + std::to_string(scale) +
                                              ", mode " + std::to_string(mode) + " (0, 1 or 10-90)");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_spectrum.setMode(smoothing, scale, mode);
    return ok();
}

int Modem::fftData(int* buffer, int first, int last)
{
    if (!buffer || first < 0 || last >= Spectrum::kBufferEntries || first > last) {
        fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": spectrum bins " + std::to_string(first) + " to " +
                                       std::to_string(last) + " (0 to " + std::to_string(Spectrum::kBufferEntries - 1) + ")");
        return 0;
    }
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const bool overload = m_spectrum.read(buffer, first, last);
    ok();
    return overload ? 1 : 0;
}

int Modem::rawData(int* buffer, int start, int count)
{
    if (!buffer || start < 0 || count < 1 || start + count > Spectrum::kBufferEntries) {
        fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": raw data " + std::to_string(count) +
                                       " values from " + std::to_string(start) + " (at most " +
                                       std::to_string(Spectrum::kBufferEntries) + ")");
        return 0;
    }
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const bool clipped = m_spectrum.raw(buffer + start, count);
    ok();
    return clipped ? 1 : 0;
}

int Modem::closestPeak(int start, int limit)
{
    if (start < 0 || start > 4000 || limit < 0 || limit > 4000) {
        fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": peak search from " + std::to_string(start) +
                                       " to " + std::to_string(limit) + " Hz (0 to 4000)");
        return start;
    }
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    const int hz = m_spectrum.closestPeak(start, limit);
    ok();
    return hz;
}

// ---------------------------------------------------------------- transmit

int Modem::startTx(int mode)
{
    if (!(validRxMode(mode) || mode == 4))
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": transmit mode " + std::to_string(mode) +
                                              " (0, 1, 2, 4, 8, 9 or 10)");
    if (!running())
        return fail(kErrNoOutputDevice, statusText(kErrNoOutputDevice) + ": start the sound card before transmitting");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_tx.setSampleRate(effectiveRate());
    m_tx.setFrequency(m_txFrequency);
    m_tx.setCwText(m_cwText);
    m_tx.setCwSpeed(m_cwSpeed);
    m_tx.start(mode);
    return ok();
}

int Modem::stopTx()
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_tx.stop();
    return 0;
}

int Modem::abortTx()
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    // A transmission already ended, its tail still in the card, is cut too.
    auto ended = std::find_if(m_txReports.begin(), m_txReports.end(), [](const TxReport& r) { return r.kind == TxEvents::Receiving; });
    if (ended != m_txReports.end())
        ended->cut = true;
    if (m_tx.active())
        m_abortPending = true;
    // Where the card has got to is known to the processing pass. A
    // backspace waiting takes back what went before it: it goes out with
    // that, though the program clears the queue now.
    if (running()) {
        if (!m_muting)
            m_tx.bindBackspaces(m_txQueue);
        m_abortRequested = m_tx.active();
    } else {
        m_tx.abort();
    }
    return 0;
}

int Modem::setTxFrequency(int hz)
{
    if (hz < PskReceiver::kMinFrequency || hz > PskReceiver::kMaxFrequency)
        return fail(kErrInvalidParameter, range("transmit frequency", hz, int(PskReceiver::kMinFrequency), int(PskReceiver::kMaxFrequency)));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_txFrequency = hz;
    m_tx.setFrequency(hz);
    return ok();
}

int Modem::setCwIdString(const char* text)
{
    if (!text)
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": no identification text");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_cwText.assign(text, strnlen(text, 1023));
    m_tx.setCwText(m_cwText);
    return ok();
}

int Modem::setCwIdSpeed(int speed)
{
    if (speed < 1 || speed > 4)
        return fail(kErrInvalidParameter, range("identification speed", speed, 1, 4));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_cwSpeed = speed;
    m_tx.setCwSpeed(speed);
    return ok();
}

int Modem::sendTxCharacter(int character)
{
    // The program widens a signed byte, so 128-255 may arrive as -128..-1.
    if (character < -128 || character > 255)
        return fail(kErrInvalidParameter, range("character", character, -128, 255));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    if (int(m_txQueue.size()) >= kMaxQueue)
        return fail(kErrOutOfRange, statusText(kErrOutOfRange) + ": the transmit queue is full");
    // The LF of a line end whose CR the transmitter took alone.
    if ((character & 0xFF) == '\n' && m_txQueue.empty() && m_tx.bindLineFeed())
        return ok();
    m_txQueue.push_back(uint8_t(character & 0xFF));
    return ok();
}

int Modem::sendTxString(const char* text)
{
    if (!text)
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": no text");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    for (const char* p = text; *p; ++p) {
        if (int(m_txQueue.size()) >= kMaxQueue)
            return fail(kErrOutOfRange, statusText(kErrOutOfRange) + ": the transmit queue is full");
        if (*p == '\n' && m_txQueue.empty() && m_tx.bindLineFeed())
            continue;
        m_txQueue.push_back(uint8_t(*p));
    }
    return ok();
}

int Modem::txCharsRemaining()
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    return int(m_txQueue.size());
}

int Modem::clearTxBuffer()
{
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_txQueue.clear();
    return 0;
}

// ------------------------------------------------------------ PTT and clock

int Modem::setComPort(int port, int mode)
{
    if (mode < 0 || mode > 3)
        return fail(kErrInvalidParameter, statusText(kErrInvalidParameter) + ": PTT mode " + std::to_string(mode) +
                                              " (0 off, 1 RTS, 2 DTR, 3 RTS and DTR)");
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    if (m_ptt)
        m_ptt->close();
    m_ptt.reset();
    m_pttMode = 0;
    if (mode == 0)
        return ok();
    if (port < 1 || port > 256)
        return fail(kErrInvalidParameter, range("COM port", port, 1, 256));
    const std::string device = pttDeviceForPort(port);
    auto line = m_pttFactory();
    std::string error;
    if (!line || !line->open(device, &error))
        return fail(24, statusText(24) + ": cannot open COM" + std::to_string(port) + " (" + error + ")");
    m_ptt = std::move(line);
    m_pttMode = mode;
    if (m_keyed)
        key(true);
    return ok();
}

int Modem::setClockAdjustment(int ppm)
{
    if (ppm < -kMaxClockPpm || ppm > kMaxClockPpm)
        return fail(kErrInvalidParameter, range("clock adjustment (ppm)", ppm, -kMaxClockPpm, kMaxClockPpm));
    std::lock_guard<CallerFirstMutex> lock(m_mutex);
    m_clockPpm = ppm;
    for (auto& c : m_channels)
        c->rx.setSampleRate(effectiveRate());
    m_tx.setSampleRate(effectiveRate());
    return ok();
}

// ---------------------------------------------------------------- wave files

int Modem::setInputWavePath(const char* path, int* length, int offsetSeconds)
{
    if (length)
        *length = 0;
    if (!path)
        return fail(kErrOpenInput, statusText(kErrOpenInput) + ": (no name)");
    WaveInput probe;
    std::string error;
    const int code = probe.open(path, offsetSeconds, &error);
    if (code)
        return fail(code, error);
    if (length)
        *length = probe.lengthSeconds();
    m_inputPath = path;
    m_inputOffset = offsetSeconds;
    return ok();
}

int Modem::setOutputWavePath(const char* path, int limitSeconds, int append)
{
    if (!path)
        return fail(kErrOpenOutput, statusText(kErrOpenOutput) + ": (no name)");
    if (limitSeconds < 0)
        return fail(kErrInvalidParameter, range("output limit (seconds)", limitSeconds, 0, 0x7fffffff));
    // The file may be the one being recorded: the card is restarted after this anyway.
    if (running() && (m_mode & (PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2)))
        stopSoundCard();
    WaveOutput probe;
    std::string error;
    const int code = probe.open(path, append != 0, &error);
    if (code)
        return fail(code, error);
    probe.close();
    m_outputPath = path;
    m_outputLimit = limitSeconds;
    m_outputAppend = append != 0;
    m_outputWritten = 0;
    return ok();
}

int Modem::rewindInput(int)
{
    // An input wave file, or the recording that stands in for the card.
    if (!running() || !((m_mode & PSK_START_INPUT_FILE) || m_deviceRecording))
        return fail(40, statusText(40));
    m_rewind = true;
    return ok();
}

} // namespace pskdsp
