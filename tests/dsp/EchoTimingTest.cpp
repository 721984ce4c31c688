// A transmitted character is echoed once its audio has left the engine:
// written into the output wave file, or played out of the sound card's
// buffer. Whatever had left when an echo came (as another program reads
// the file) decodes to every character echoed so far. The return to
// receive waits for the card to play the over's tail, but not after an
// abort: then the transmitter goes off as soon as the character on air has
// gone out with the carrier a receiver needs after it (a CR with its LF),
// and the card plays that in place of what it held after it, then silence.
// What a receiver prints is read as hearFile reads it: a character once its
// gap has been heard, while the carrier still sounds.
#include "EngineHarness.h"
#include "engine/PskTransmitter.h"
#include "engine/PttLine.h"
#include "engine/SoundDevice.h"
#include "engine/Varicode.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace dsptest;

namespace {

// Each echo with the frames the file of what left held as it came. The
// modem posts from its processing thread, after it has written.
class EchoRecorder {
public:
    explicit EchoRecorder(std::string path) : m_path(std::move(path))
    {
        m_echoes.reserve(256); // read while echoes still come
        m_sink.context = this;
        m_sink.post = [](void* ctx, unsigned int msg, uintptr_t w, intptr_t l) {
            auto* self = static_cast<EchoRecorder*>(ctx);
            if (msg == PSK_MSG_CHARACTER && l < 0)
                self->m_echoes.push_back({char(w & 0xFF), framesOf(self->m_path)});
            if (msg == PSK_MSG_STATUS && w == 0)
                self->m_receiveAt = framesOf(self->m_path);
            self->m_log.add({msg, intptr_t(w), l});
        };
    }
    PskMessageSink* sink() { return &m_sink; }
    MessageLog& log() { return m_log; }
    // Read once the modem has stopped.
    const std::vector<std::pair<char, long long>>& echoes() const { return m_echoes; }
    long long receiveAt() const { return m_receiveAt; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    long long m_receiveAt = -1;
    PskMessageSink m_sink{};
    MessageLog m_log;
    std::vector<std::pair<char, long long>> m_echoes;
};

// What the receiver makes of the first n samples of the file, the signal
// going on from there as a steady carrier: no more phase reversals, so the
// two that end a character must lie within those samples. (Silence would
// read as reversals.) The carrier of 1000 Hz repeats every 8 samples.
std::string decodePrefix(const std::vector<float>& samples, long long n, int mode, const std::string& name)
{
    std::vector<float> prefix(samples.begin(), samples.begin() + std::min<long long>(n, static_cast<long long>(samples.size())));
    const std::vector<float> period(prefix.end() - std::min<size_t>(8, prefix.size()), prefix.end());
    for (int i = 0; i < 2000 && period.size() == 8; ++i)
        prefix.push_back(period[size_t(i % 8)]);
    prefix.resize(prefix.size() + 4000, 0.0f);
    const std::string path = scratchPath(name);
    writeWave(path, prefix);
    MessageLog rx;
    receiveFile(path, {RxChannel{0, mode, 1000, 25, 0}}, rx);
    return rx.text(0);
}

// A recording stands in for the card, through the environment: gone after
// each case, whichever way it ends.
template <typename Param>
class WithStandInCard : public ::testing::TestWithParam<Param> {
protected:
    void TearDown() override
    {
        unsetenv("PSKMODEM117_SOUNDCARD_FILE");
        unsetenv("PSKMODEM117_SOUNDCARD_OUTPUT");
    }
};

struct Sink {
    const char* name;
    bool card;  // the sound card (a recording stands in for it), else the output file
    int mode;   // PSK31 or PSK63
};

const Sink kSinks[] = {{"OutputFile", false, 0}, {"SoundCard", true, 8}};

void PrintTo(const Sink& sink, std::ostream* os)
{
    *os << sink.name;
}

class EchoTiming : public WithStandInCard<Sink> {};

TEST_P(EchoTiming, EachEchoFollowsTheAudioOfItsCharacter)
{
    const Sink& sink = GetParam();
    const std::string text = "echo 73 qt9xvk";
    const std::string silence = scratchPath("echo-timing-in.wav");
    const std::string out = scratchPath(std::string("echo-timing-") + sink.name + ".wav");
    writeSilence(silence, sink.card ? 1.0 : 30.0);

    EchoRecorder recorder(out);
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int mode = 0;
    if (sink.card) {
        setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
        setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);
        mode = PSK_START_NO_OUTPUT_ECHO;
    } else {
        int length = 0;
        ASSERT_EQ(modem.setInputWavePath(silence.c_str(), &length, 0), 0) << modem.errorString();
        ASSERT_EQ(modem.setOutputWavePath(out.c_str(), 0, 0), 0) << modem.errorString();
        mode = PSK_START_INPUT_FILE | PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2 | PSK_START_NO_OUTPUT_ECHO;
    }
    ASSERT_EQ(modem.sendTxString(text.c_str()), 0);
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, mode), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(sink.mode), 0) << modem.errorString();
    modem.stopTx();
    ASSERT_TRUE(recorder.log().waitStatus(0)) << "no return to receive";

    modem.stopSoundCard();
    const std::vector<float> samples = readWave(out);

    const auto& echoes = recorder.echoes();
    ASSERT_EQ(echoes.size(), text.size());
    std::string echoed;
    for (const auto& [character, frames] : echoes) {
        echoed.push_back(character);
        SCOPED_TRACE("echo of \"" + echoed + "\" with " + std::to_string(frames) + " samples gone");
        ASSERT_GT(frames, 0);
        const std::string decoded = decodePrefix(samples, frames, sink.mode, "echo-timing-prefix.wav");
        EXPECT_EQ(decoded.substr(0, echoed.size()), echoed) << "decoded \"" << decoded << "\"";
    }
}

// The frames of the file of what left as the COM-port PTT line went low
// after having been keyed.
class UnkeyRecorder final : public pskdsp::PttLine {
public:
    struct Record {
        std::mutex mutex;
        bool keyed = false;
        long long unkeyedAt = -1;
    };
    UnkeyRecorder(std::shared_ptr<Record> record, std::string path) : m_record(std::move(record)), m_path(std::move(path)) {}
    bool open(const std::string&, std::string*) override { return true; }
    bool setLines(bool rts, bool dtr, std::string*) override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        if (rts || dtr)
            m_record->keyed = true;
        else if (m_record->keyed && m_record->unkeyedAt < 0)
            m_record->unkeyedAt = framesOf(m_path);
        return true;
    }
    void close() override {}

private:
    std::shared_ptr<Record> m_record;
    std::string m_path;
};

// Samples of carrier after the last character of a PSK31 over cut short.
constexpr long long kTailPsk31 = pskdsp::PskTransmitter::kAbortTailSymbols * 256;

// Where the audio sent ends: past its last sound.
long long endOfSound(const std::vector<float>& samples)
{
    long long end = static_cast<long long>(samples.size());
    while (end > 0 && samples[size_t(end - 1)] == 0.0f)
        --end;
    return end;
}

struct Ending {
    const char* name;
    bool abort;      // Escape, else the over ends by itself
    const char* text;
};

const Ending kEndings[] = {
    {"Abort", true, "an over long enough to be cut off in the middle of its text"},
    {"OverEnd", false, "tail 73"},
};

void PrintTo(const Ending& ending, std::ostream* os)
{
    *os << ending.name;
}

class CardOverEnd : public WithStandInCard<Ending> {};

TEST_P(CardOverEnd, AnAbortUnkeysBeforeTheCardPlaysTheFadeAnOverEndAfterItsTail)
{
    const Ending& ending = GetParam();
    const std::string silence = scratchPath("over-end-in.wav");
    const std::string out = scratchPath(std::string("over-end-") + ending.name + ".wav");
    writeSilence(silence, 1.0);
    setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
    setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);

    EchoRecorder recorder(out);
    auto line = std::make_shared<UnkeyRecorder::Record>();
    pskdsp::Modem modem;
    modem.setPttLineFactory([line, out] { return std::make_unique<UnkeyRecorder>(line, out); });
    ASSERT_EQ(modem.setComPort(1, 3), 0) << modem.errorString();
    // The recording the operator asked for beside the card.
    const std::string recording = scratchPath(std::string("over-end-recording-") + ending.name + ".wav");
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.sendTxString(ending.text), 0);
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, PSK_START_OUTPUT_FILE), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(0), 0) << modem.errorString();
    if (ending.abort) {
        // In the middle of the text, with the card's buffer full of it.
        ASSERT_TRUE(recorder.log().waitFor([](const std::vector<Posted>& v) {
            return std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_CHARACTER && p.lParam < 0; }) >= 3;
        })) << "fewer echoes than the abort waits for";
        modem.abortTx();
    } else {
        modem.stopTx();
    }
    ASSERT_TRUE(recorder.log().waitStatus(0)) << "no return to receive";
    // What the card held at the return to receive plays on before the stop.
    const long long heard = recorder.receiveAt() + pskdsp::SoundDevice::kStandInDelay + 2 * pskdsp::Modem::kBlock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (framesOf(out) < heard && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    modem.stopSoundCard();
    ASSERT_GE(framesOf(out), heard) << "the card did not play what it held";

    const std::vector<float> samples = readWave(out);
    const long long sound = endOfSound(samples);
    ASSERT_GT(sound, 0);
    long long unkeyedAt = 0;
    {
        std::lock_guard<std::mutex> lock(line->mutex);
        unkeyedAt = line->unkeyedAt;
    }
    ASSERT_GE(recorder.receiveAt(), 0);
    ASSERT_GE(unkeyedAt, 0) << "the PTT line was never keyed and released";
    const long long recorded = endOfSound(readWave(recording));
    if (ending.abort) {
        EXPECT_LE(recorded, unkeyedAt) << "the recording holds what the card played after the unkey";
        EXPECT_LE(sound, unkeyedAt) << "the card played what it held after the unkey";
        // At once, or as the character on air has gone out whole with the
        // tail a receiver needs after it (a pass later at most).
        const long long lastOut = recorder.echoes().empty() ? 0 : recorder.echoes().back().second + kTailPsk31;
        EXPECT_LE(recorder.receiveAt(), std::max(lastOut, sound - pskdsp::SoundDevice::kStandInDelay) + 2 * pskdsp::Modem::kBlock)
            << "receive reported once the card had played what followed the tail";
        EXPECT_LE(unkeyedAt, recorder.receiveAt()) << "PTT line released after receive";
    } else {
        EXPECT_EQ(recorded, sound) << "the recording and the card differ";
        EXPECT_GE(recorder.receiveAt(), sound) << "receive reported before the tail had played";
        EXPECT_GE(unkeyedAt, sound) << "PTT line released before the tail had played";
    }

    // Whatever was echoed had gone out; what the card held at the abort
    // did not go on air and is not echoed.
    std::string echoed;
    for (const auto& [character, frames] : recorder.echoes()) {
        echoed.push_back(character);
        SCOPED_TRACE("echo of \"" + echoed + "\" with " + std::to_string(frames) + " samples gone");
        ASSERT_LE(frames, unkeyedAt) << "echoed after the radio went to receive";
        const std::string decoded = decodePrefix(samples, frames, 0, "over-end-prefix.wav");
        EXPECT_EQ(decoded.substr(0, echoed.size()), echoed) << "decoded \"" << decoded << "\"";
    }
    if (ending.abort)
        EXPECT_LT(echoed.size(), std::string(ending.text).size()) << "the abort came after the whole text";
    else
        EXPECT_EQ(echoed, ending.text);
}

// Where inside the text an abort comes, in symbols of audio played after
// the echo of the character before the last (or of the last one).
struct AbortPoint {
    const char* name;
    size_t after;   // echoes before it
    int symbols;    // played after the echo
};

const AbortPoint kAbortPoints[] = {
    {"JustAfterAnEcho", 8, 0},
    {"InTheBitsOfTheNext", 8, 4},
    {"InTheGapOfTheNext", 8, 9},
    {"LateInTheBitsTheCharacterAfterMade", 6, 6},
    {"InTheIdleAfterTheText", 9, 5},
};

void PrintTo(const AbortPoint& point, std::ostream* os)
{
    *os << point.name;
}

class AbortInACharacter : public WithStandInCard<AbortPoint> {};

TEST_P(AbortInACharacter, WhatWentOnAirIsTheEchoedCharactersWholeAndReceiveComesBeforeTheCardHasPlayed)
{
    const AbortPoint& point = GetParam();
    const std::string text = "de qt9xvk";
    const std::string silence = scratchPath("abort-point-in.wav");
    const std::string out = scratchPath(std::string("abort-point-") + point.name + ".wav");
    const std::string recording = scratchPath(std::string("abort-point-recording-") + point.name + ".wav");
    writeSilence(silence, 1.0);
    setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
    setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);

    EchoRecorder recorder(out);
    pskdsp::Modem modem;
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.sendTxString(text.c_str()), 0);
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, PSK_START_OUTPUT_FILE), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(0), 0) << modem.errorString();
    // The over stays open: after its text come idle reversals.
    ASSERT_TRUE(recorder.log().waitFor([&](const std::vector<Posted>& v) {
        return size_t(std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_CHARACTER && p.lParam < 0; })) >= point.after;
    })) << "fewer echoes than the abort waits for";
    // Posted before the log had it; room for every echo, so it stays put.
    const long long echoAt = recorder.echoes()[point.after - 1].second;
    const long long abortAt = echoAt + point.symbols * 256;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (framesOf(out) < abortAt && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(framesOf(out), abortAt) << "the card did not play on to the abort point";
    modem.abortTx();
    ASSERT_TRUE(recorder.log().waitStatus(0)) << "no return to receive";
    const long long heard = recorder.receiveAt() + pskdsp::SoundDevice::kStandInDelay + 2 * pskdsp::Modem::kBlock;
    while (framesOf(out) < heard && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    modem.stopSoundCard();
    ASSERT_GE(framesOf(out), heard) << "the card did not play what it held";

    std::string echoed;
    for (const auto& echo : recorder.echoes())
        echoed.push_back(echo.first);
    EXPECT_EQ(text.substr(0, echoed.size()), echoed);
    // The one on air as the abort came at most: what the card had not begun
    // to play never goes on air.
    EXPECT_LE(echoed.size(), point.after + 1) << "echoed \"" << echoed << "\"";
    // Receive as soon as the last character and its tail went out (a pass
    // later at most), not once the card has played all it held.
    const long long lastOut =
        std::max(abortAt, recorder.echoes().empty() ? 0LL : recorder.echoes().back().second + kTailPsk31);
    EXPECT_LE(recorder.receiveAt(), lastOut + 2 * pskdsp::Modem::kBlock) << "receive reported long after the last character went out";
    MessageLog rx;
    hearFile(recording, {RxChannel{0, 0, 1000, 25, 50}}, rx);
    EXPECT_EQ(rx.text(0), echoed) << "on air against echoed";
    // The card too: the radio is unkeyed a moment after receive, and what
    // it held after the cut must not be on air meanwhile.
    MessageLog card;
    hearFile(out, {RxChannel{0, 0, 1000, 25, 50}}, card);
    EXPECT_EQ(card.text(0), echoed) << "the card played on after the cut";
}

INSTANTIATE_TEST_SUITE_P(Points, AbortInACharacter, ::testing::ValuesIn(kAbortPoints),
                         [](const ::testing::TestParamInfo<AbortPoint>& info) { return std::string(info.param.name); });

// A line end goes on air whole, CR then LF: an abort that finds its CR on
// air (the card playing its bits or its gap) ends the over once the LF has
// gone out too, with its gap and the carrier after it, though the queue is
// cleared at once as the program clears it. Both are echoed, and a receiver
// prints both, a line end that one starting its lines at the CR or at the
// LF reads alike.
struct LineEndAbort {
    const char* name;
    int mode;     // PSK31 or QPSK31
    int symbols;  // played after the echo of the character before the CR
};

// The abort is taken up where the card has got to a pass later (a block,
// two symbols, or more on a busy machine): in the CR's bits or its gap.
const LineEndAbort kLineEndAborts[] = {
    {"AsTheCrBegins", 0, 0},
    {"InTheBitsOfTheCr", 0, 2},
    {"InItsLastBit", 0, 4},
    {"InTheBitsOfTheCrQpsk", 1, 2},
};

void PrintTo(const LineEndAbort& point, std::ostream* os)
{
    *os << point.name;
}

class AbortInALineEnd : public WithStandInCard<LineEndAbort> {};

TEST_P(AbortInALineEnd, ItsLfGoesOutWithItsCrAndBothAreEchoedAndPrinted)
{
    const LineEndAbort& point = GetParam();
    const std::string line = "de qt9xvk";
    const std::string text = line + "\r\nk";
    const std::string silence = scratchPath("line-end-abort-in.wav");
    const std::string out = scratchPath(std::string("line-end-abort-") + point.name + ".wav");
    const std::string recording = scratchPath(std::string("line-end-abort-recording-") + point.name + ".wav");
    writeSilence(silence, 1.0);
    setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
    setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);

    EchoRecorder recorder(out);
    pskdsp::Modem modem;
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.sendTxString(text.c_str()), 0);
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, PSK_START_OUTPUT_FILE), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(point.mode), 0) << modem.errorString();
    ASSERT_TRUE(recorder.log().waitFor([&](const std::vector<Posted>& v) {
        return size_t(std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_CHARACTER && p.lParam < 0; })) >= line.size();
    })) << "fewer echoes than the abort waits for";
    // The card begins the CR as the character before it has gone.
    const long long echoAt = recorder.echoes()[line.size() - 1].second;
    const long long abortAt = echoAt + point.symbols * 256;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (framesOf(out) < abortAt && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(framesOf(out), abortAt) << "the card did not play on to the abort point";
    modem.abortTx();
    modem.clearTxBuffer();
    ASSERT_TRUE(recorder.log().waitStatus(0)) << "no return to receive";
    const long long heard = recorder.receiveAt() + pskdsp::SoundDevice::kStandInDelay + 2 * pskdsp::Modem::kBlock;
    while (framesOf(out) < heard && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    modem.stopSoundCard();
    ASSERT_GE(framesOf(out), heard) << "the card did not play what it held";

    std::string echoed;
    for (const auto& echo : recorder.echoes())
        echoed.push_back(echo.first);
    const auto visible = [](std::string s) {
        for (size_t at; (at = s.find_first_of("\r\n")) != std::string::npos;)
            s.replace(at, 1, s[at] == '\r' ? "<CR>" : "<LF>");
        return s;
    };
    EXPECT_EQ(visible(echoed), visible(line + "\r\n"));
    const RxChannel channel{0, point.mode, 1000, 25, 50};
    MessageLog rx;
    hearFile(recording, {channel}, rx);
    EXPECT_EQ(visible(rx.text(0)), visible(echoed)) << "on air against echoed";
    MessageLog card;
    hearFile(out, {channel}, card);
    EXPECT_EQ(visible(card.text(0)), visible(echoed)) << "the card played other than was echoed";
}

INSTANTIATE_TEST_SUITE_P(Points, AbortInALineEnd, ::testing::ValuesIn(kLineEndAborts),
                         [](const ::testing::TestParamInfo<LineEndAbort>& info) { return std::string(info.param.name); });

// The transmitter itself: a line end's LF handed over with its CR, or once
// the CR is under way, stays with the CR though the queue is cleared, and
// an abort after the character goes on to it.
TEST(LineEndOnItsWay, ItsLfIsNeitherClearedNorCutOffOnceTheCrIsUnderWay)
{
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "the LF handed over once the CR was under way" : "CR and LF handed over together");
        pskdsp::PskTransmitter tx;
        tx.create(8000);
        ASSERT_TRUE(tx.start(0));
        std::deque<uint8_t> queue{'k', '\r'};
        if (!late)
            queue.push_back('\n');
        // "+c" a character begun, "=c" echoed, "#" back in receive.
        std::string order;
        const auto run = [&](const std::string& until) {
            std::vector<float> block(64);
            pskdsp::TxEvents events;
            for (int i = 0; i < 100000 && order.find(until) == std::string::npos; ++i) {
                events.clear();
                tx.execute(block.data(), int(block.size()), queue, events);
                for (const auto& e : events.events) {
                    const std::string c = e.value == '\r' ? "CR" : e.value == '\n' ? "LF" : std::string(1, char(e.value));
                    if (e.kind == pskdsp::TxEvents::Sending)
                        order += "+" + c;
                    else if (e.kind == pskdsp::TxEvents::Echo)
                        order += "=" + c;
                    else if (e.kind == pskdsp::TxEvents::Receiving)
                        order += "#";
                }
            }
        };
        run("+k");
        EXPECT_FALSE(tx.bindLineFeed()) << "a LF after a character other than a CR";
        run("+CR");
        if (late)
            EXPECT_TRUE(tx.bindLineFeed());
        // As the program does on Escape.
        queue.clear();
        tx.abortAfterCharacter();
        run("#");
        EXPECT_EQ(order, "+k=k+CR=CR+LF=LF#");
    }
}

// Every change of the COM-port PTT line, with the frames the card had
// played as it came.
class PttRecorder final : public pskdsp::PttLine {
public:
    struct Record {
        std::mutex mutex;
        std::vector<std::pair<bool, long long>> changes;
    };
    PttRecorder(std::shared_ptr<Record> record, std::string path) : m_record(std::move(record)), m_path(std::move(path)) {}
    bool open(const std::string&, std::string*) override { return true; }
    bool setLines(bool rts, bool dtr, std::string*) override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        const bool on = rts || dtr;
        if (m_record->changes.empty() ? on : m_record->changes.back().first != on)
            m_record->changes.push_back({on, framesOf(m_path)});
        return true;
    }
    void close() override {}

private:
    std::shared_ptr<Record> m_record;
    std::string m_path;
};

// Where the first stretch of silence (length samples) at or after from
// begins: a carrier passes through zero now and then, silence stays there.
long long silenceFrom(const std::vector<float>& samples, long long from, long long length = 64)
{
    long long run = 0;
    for (long long i = from; i < static_cast<long long>(samples.size()); ++i) {
        run = samples[size_t(i)] == 0.0f ? run + 1 : 0;
        if (run == length)
            return i + 1 - length;
    }
    return static_cast<long long>(samples.size());
}

struct AbortedOver {
    const char* name;
    const char* text;
    size_t echoes; // before the abort
};

const AbortedOver kAbortedOvers[] = {
    {"InItsText", "an over long enough to be cut off", 3},
    {"InItsIdle", "cq cq", 5},
};

void PrintTo(const AbortedOver& over, std::ostream* os)
{
    *os << over.name;
}

class OverAfterAbort : public WithStandInCard<AbortedOver> {};

TEST_P(OverAfterAbort, AnOverStartedAsTheAbortedOneEndsKeysAfterItsRestAndBeforeItsOwnAudioAndGoesOnAirWhole)
{
    const AbortedOver& aborted = GetParam();
    const std::string first = aborted.text;
    const std::string second = "de qt9xvk";
    const std::string silence = scratchPath("over-after-abort-in.wav");
    const std::string out = scratchPath(std::string("over-after-abort-") + aborted.name + ".wav");
    const std::string recording = scratchPath(std::string("over-after-abort-recording-") + aborted.name + ".wav");
    writeSilence(silence, 1.0);
    setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
    setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);

    EchoRecorder recorder(out);
    auto line = std::make_shared<PttRecorder::Record>();
    pskdsp::Modem modem;
    modem.setPttLineFactory([line, out] { return std::make_unique<PttRecorder>(line, out); });
    ASSERT_EQ(modem.setComPort(1, 3), 0) << modem.errorString();
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.sendTxString(first.c_str()), 0);
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, PSK_START_OUTPUT_FILE), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(0), 0) << modem.errorString();
    auto echoes = [](const std::vector<Posted>& v) {
        return size_t(std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_CHARACTER && p.lParam < 0; }));
    };
    ASSERT_TRUE(recorder.log().waitFor([&](const std::vector<Posted>& v) { return echoes(v) >= aborted.echoes; }))
        << "fewer echoes than the abort waits for";
    modem.abortTx();
    modem.clearTxBuffer();
    // The next over as soon as the engine says receive, the card still
    // playing the rest of the aborted one.
    ASSERT_TRUE(recorder.log().waitStatus(0)) << "no return to receive";
    const size_t echoedFirst = echoes(recorder.log().all());
    ASSERT_EQ(modem.sendTxString(second.c_str()), 0);
    ASSERT_EQ(modem.startTx(0), 0) << modem.errorString();
    modem.stopTx();
    ASSERT_TRUE(recorder.log().waitFor([&](const std::vector<Posted>& v) {
        return std::count_if(v.begin(), v.end(), [](const Posted& p) { return p.message == PSK_MSG_STATUS && p.wParam == 0; }) >= 2;
    })) << "the second over did not end";
    modem.stopSoundCard();

    std::vector<std::pair<bool, long long>> changes;
    {
        std::lock_guard<std::mutex> lock(line->mutex);
        changes = line->changes;
    }
    ASSERT_EQ(changes.size(), 4u) << "keyed and released once per over";
    EXPECT_TRUE(changes[0].first && !changes[1].first && changes[2].first && !changes[3].first);

    // The card's output: the first over up to its fade, silence, the second.
    const std::vector<float> samples = readWave(out);
    const long long firstEnd = silenceFrom(samples, changes[1].second);
    long long secondStart = firstEnd;
    while (secondStart < static_cast<long long>(samples.size()) && samples[size_t(secondStart)] == 0.0f)
        ++secondStart;
    ASSERT_LT(secondStart, static_cast<long long>(samples.size())) << "the second over never played";
    EXPECT_GE(changes[2].second, firstEnd) << "keyed again while the aborted over's rest still played";
    EXPECT_LE(changes[2].second, secondStart) << "keyed after the second over's audio had begun";

    std::string echoed;
    for (const auto& echo : recorder.echoes())
        echoed.push_back(echo.first);
    ASSERT_EQ(echoed.size(), echoedFirst + second.size());
    EXPECT_EQ(echoed.substr(echoedFirst), second);
    MessageLog rx;
    hearFile(recording, {RxChannel{0, 0, 1000, 25, 50}}, rx);
    EXPECT_EQ(rx.text(0), echoed) << "on air against echoed";
    // The card too: the radio is unkeyed a moment after receive, and what
    // it held after the cut must not be on air meanwhile.
    MessageLog card;
    hearFile(out, {RxChannel{0, 0, 1000, 25, 50}}, card);
    EXPECT_EQ(card.text(0), echoed) << "the card played on after the cut";
}

INSTANTIATE_TEST_SUITE_P(Aborted, OverAfterAbort, ::testing::ValuesIn(kAbortedOvers),
                         [](const ::testing::TestParamInfo<AbortedOver>& info) { return std::string(info.param.name); });

// Escape at moments no one chooses, over after over, each taking up the
// text after what the one before had echoed (as the transmit pane gives the
// rest back): what was echoed is exactly what a receiver prints, line ends
// whole, and after the gap of each over's last echoed character the carrier
// goes on as long as a receiver needs to decide that gap's last bit.
struct RandomEscapes {
    const char* name;
    bool card;     // the sound card (a recording stands in for it), else only the output file
    int mode;      // PSK31, PSK63 or QPSK
    int overs;
    int fromMs;    // Escape this long after the start of an over, up to toMs
    int toMs;
};

const RandomEscapes kRandomEscapes[] = {
    {"CardPsk31", true, 0, 6, 1100, 2800},
    {"CardPsk63", true, 8, 10, 550, 1400},
    {"FilePsk31", false, 0, 20, 250, 700},
    {"CardQpsk31", true, 1, 3, 1100, 2800},
};

void PrintTo(const RandomEscapes& row, std::ostream* os)
{
    *os << row.name;
}

class EscapeAtRandom : public WithStandInCard<RandomEscapes> {};

TEST_P(EscapeAtRandom, WhatWasEchoedIsWhatAReceiverPrintsAndTheCarrierOutlastsItsLastBit)
{
    const RandomEscapes& row = GetParam();
    const std::string text =
        "the quick brown fox\r\njumps over the lazy dog\r\n0123456789 pse k.\r\ncq cq cq de qt9xvk qt9xvk pse k.\r\n"
        "ur rst 599 599\r\nname is anna anna\r\nqth near the sea,\r\nhow copy? 73 es gd dx.\r\ntnx fer the qso, hope "
        "to cu agn sn.\r\nthe quick brown fox jumps over the lazy dog again and again";
    const std::string name = std::string("escape-at-random-") + row.name;
    const std::string silence = scratchPath(name + "-in.wav");
    const std::string out = scratchPath(name + "-card.wav");
    const std::string recording = scratchPath(name + "-recording.wav");
    writeSilence(silence, row.card ? 1.0 : 300.0);

    EchoRecorder recorder(row.card ? out : recording);
    pskdsp::Modem modem;
    int mode = PSK_START_OUTPUT_FILE;
    if (row.card) {
        setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
        setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);
    } else {
        modem.setFileSpeed(4);
        int length = 0;
        ASSERT_EQ(modem.setInputWavePath(silence.c_str(), &length, 0), 0) << modem.errorString();
        mode = PSK_START_INPUT_FILE | PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2 | PSK_START_NO_OUTPUT_ECHO;
    }
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.startSoundCard(recorder.sink(), -1, 50, mode), 0) << modem.errorString();

    auto count = [](const std::vector<Posted>& v, auto pred) { return size_t(std::count_if(v.begin(), v.end(), pred)); };
    auto echoes = [&](const std::vector<Posted>& v) {
        return count(v, [](const Posted& p) { return p.message == PSK_MSG_CHARACTER && p.lParam < 0; });
    };
    auto receives = [&](const std::vector<Posted>& v) {
        return count(v, [](const Posted& p) { return p.message == PSK_MSG_STATUS && p.wParam == 0; });
    };
    struct Over {
        long long before; // samples recorded before it started
        std::string echoed;
    };
    std::vector<Over> overs;
    std::mt19937 random(68);
    std::uniform_int_distribution<int> moment(row.fromMs, row.toMs);
    std::string echoed;
    for (int n = 0; n < row.overs && echoed.size() < text.size(); ++n) {
        const size_t echoedBefore = echoes(recorder.log().all());
        overs.push_back({framesOf(recording), {}});
        const std::string rest = text.substr(echoed.size());
        ASSERT_EQ(modem.sendTxString(rest.c_str()), 0) << modem.errorString();
        ASSERT_EQ(modem.startTx(row.mode), 0) << modem.errorString();
        // The moment of the Escape is what this waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        modem.abortTx();
        modem.clearTxBuffer();
        ASSERT_TRUE(recorder.log().waitFor([&](const std::vector<Posted>& v) { return receives(v) >= size_t(n + 1); }))
            << "over " << n << " did not end";
        std::string got;
        for (const auto& p : recorder.log().all())
            if (p.message == PSK_MSG_CHARACTER && p.lParam < 0)
                got.push_back(char(p.wParam & 0xFF));
        overs.back().echoed = got.substr(echoedBefore);
        echoed += overs.back().echoed;
        ASSERT_EQ(text.substr(0, echoed.size()), echoed) << "over " << n;
        // A line end goes out whole.
        EXPECT_FALSE(!echoed.empty() && echoed.back() == '\r') << "over " << n << " ended between a CR and its LF";
    }
    // What the card holds of the last over plays before the stop.
    if (row.card) {
        const long long heard = recorder.receiveAt() + pskdsp::SoundDevice::kStandInDelay + 2 * pskdsp::Modem::kBlock;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (framesOf(out) < heard && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    modem.stopSoundCard();
    ASSERT_GT(echoed.size(), size_t(row.overs)) << "the Escapes came too early to leave anything on air";
    ASSERT_LT(echoed.size(), text.size()) << "the Escapes came too late to cut anything short";

    // Each over's last echoed character: its bits end its gap where the
    // preamble and every echoed character's bits have gone, and carrier
    // follows for the tail's symbols.
    const std::vector<float> samples = readWave(recording);
    const double symbolRate = (row.mode & 8) ? 62.5 : 31.25;
    const long long perSymbol = std::llround(8000 / symbolRate);
    const int tailSymbols = (row.mode & 3) ? pskdsp::PskTransmitter::kPostambleSymbols : pskdsp::PskTransmitter::kAbortTailSymbols;
    for (size_t n = 0; n < overs.size(); ++n) {
        const Over& over = overs[n];
        if (over.echoed.empty())
            continue;
        long long start = over.before;
        while (start < static_cast<long long>(samples.size()) && samples[size_t(start)] == 0.0f)
            ++start;
        long long bits = pskdsp::PskTransmitter::kPreambleSymbols;
        for (char c : over.echoed)
            bits += static_cast<long long>(pskdsp::Varicode::encode(static_cast<uint8_t>(c)).size()) + 2;
        const long long gapEnd = start + bits * perSymbol;
        // A reversal passes through nothing for a sample or two; silence stays.
        const long long quiet = silenceFrom(samples, gapEnd, 16);
        EXPECT_GE(quiet, gapEnd + tailSymbols * perSymbol - 16)
            << "over " << n << " ending \"" << over.echoed << "\": the carrier stops "
            << double(quiet - gapEnd) / double(perSymbol) << " symbols after the last gap";
    }

    // Every echoed character a receiver prints, and nothing else: on the
    // recording, and on what the card played.
    const RxChannel channel{0, row.mode, 1000, 25, 50};
    MessageLog rx;
    hearFile(recording, {channel}, rx);
    EXPECT_EQ(rx.text(0), echoed) << "on air against echoed";
    if (row.card) {
        MessageLog card;
        hearFile(out, {channel}, card);
        EXPECT_EQ(card.text(0), echoed) << "the card played other than was echoed";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EscapeAtRandom, ::testing::ValuesIn(kRandomEscapes),
                         [](const ::testing::TestParamInfo<RandomEscapes>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Endings, CardOverEnd, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sinks, EchoTiming, ::testing::ValuesIn(kSinks),
                         [](const ::testing::TestParamInfo<Sink>& info) { return std::string(info.param.name); });

} // namespace
