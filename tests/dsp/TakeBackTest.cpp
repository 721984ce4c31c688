// A backspace handed to the engine takes back the character sent before it.
// An abort soon after (Escape a moment after Backspace, before the card has
// played the backspace) ends the over once the backspace has gone out too,
// with its gap and the carrier after it, though the program clears the
// queue at once: a receiver takes the character back in that over, as the
// program's pane already has. A backspace that takes back a character still
// queued, or one cut off by the abort, stays off the air with it. What the
// engine echoes is what a receiver prints, backspaces and all.
#include "EngineHarness.h"
#include "engine/PskTransmitter.h"
#include "engine/SoundDevice.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace dsptest;

namespace {

// "+c" a character begun, "=c" echoed, "#" back in receive; CR, LF and BS named.
std::string Name(int c)
{
    return c == '\r' ? "CR" : c == '\n' ? "LF" : c == '\b' ? "BS" : std::string(1, char(c));
}

struct Queued {
    const char* name;
    const char* first;      // handed over first
    const char* until;      // what the transmitter has done with it as the rest is queued and the abort comes
    const char* queued;     // queued then
    const char* order;      // what the transmitter makes of it all
};

const Queued kQueued[] = {
    // Nothing under way: the backspace follows the character echoed last.
    {"AfterTheLastCharacterEchoed", "k", "=k", "\b", "+k=k+BS=BS#"},
    {"BehindTheCharacterUnderWay", "k", "+k", "\b\b", "+k=k+BS=BS+BS=BS#"},
    // One takes back the character queued before it: neither goes.
    {"AfterAQueuedCharacter", "k", "+k", "x\b", "+k=k#"},
    {"BeyondTheQueuedCharacters", "k", "+k", "xy\b\b\b", "+k=k+BS=BS#"},
    {"AfterALineEnd", "k\r\n", "+CR", "\b", "+k=k+CR=CR+LF=LF+BS=BS#"},
};

void PrintTo(const Queued& row, std::ostream* os)
{
    *os << row.name;
}

class BackspacesOnTheirWay : public ::testing::TestWithParam<Queued> {};

} // namespace

TEST_P(BackspacesOnTheirWay, AnAbortEndsTheOverAfterThoseThatTakeBackWhatWentBefore)
{
    const Queued& row = GetParam();
    pskdsp::PskTransmitter tx;
    tx.create(8000);
    ASSERT_TRUE(tx.start(0));
    const std::string first = row.first;
    std::deque<uint8_t> queue(first.begin(), first.end());
    std::string order;
    const auto run = [&](const std::string& until) {
        std::vector<float> block(64);
        pskdsp::TxEvents events;
        for (int i = 0; i < 100000 && order.find(until) == std::string::npos; ++i) {
            events.clear();
            tx.execute(block.data(), int(block.size()), queue, events);
            for (const auto& e : events.events) {
                if (e.kind == pskdsp::TxEvents::Sending)
                    order += "+" + Name(e.value);
                else if (e.kind == pskdsp::TxEvents::Echo)
                    order += "=" + Name(e.value);
                else if (e.kind == pskdsp::TxEvents::Receiving)
                    order += "#";
            }
        }
    };
    run(row.until);
    for (const char c : std::string(row.queued))
        queue.push_back(uint8_t(c));
    // As the engine does on Escape, then the program.
    tx.bindBackspaces(queue);
    queue.clear();
    tx.abortAfterCharacter();
    run("#");
    EXPECT_EQ(order, row.order);
}

INSTANTIATE_TEST_SUITE_P(Queues, BackspacesOnTheirWay, ::testing::ValuesIn(kQueued),
                         [](const ::testing::TestParamInfo<Queued>& info) { return std::string(info.param.name); });

namespace {

// What a receiver shows: a backspace takes back the character before it, a
// CR LF whole.
std::string Printed(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c != '\b')
            shown += c;
        else if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0)
            shown.resize(shown.size() - 2);
        else if (!shown.empty())
            shown.pop_back();
    }
    return shown;
}

std::string Visible(std::string s)
{
    std::string out;
    for (const char c : s)
        out += c == '\r' ? "<CR>" : c == '\n' ? "<LF>" : c == '\b' ? "<BS>" : std::string(1, c);
    return out;
}

struct TakeBack {
    const char* name;
    int mode;            // PSK31, QPSK31 or PSK63
    const char* after;   // typed once the text had gone out, then taken back
    int backspaces;
    int delay;           // samples the card plays between the backspaces and the abort
};

// The card plays what it is given a fifth of a second late: an abort up to
// a tenth of a second after the backspace finds it not yet played.
const TakeBack kTakeBacks[] = {
    {"AtOnce", 0, "", 1, 0},
    {"FiftyMsLater", 0, "", 1, 400},
    {"ATenthLater", 0, "", 1, 800},
    {"ATenthLaterQpsk", 1, "", 1, 800},
    {"FiftyMsLaterPsk63", 8, "", 1, 400},
    {"TwoAtOnce", 0, "", 2, 0},
    // A letter typed and taken back with the one before it: the letter is
    // cut off with the first backspace, the second follows the text.
    {"TypedAndTakenBackWithTheOneBefore", 0, "x", 2, 0},
    {"TypedAndTakenBackWithTheOneBeforeLater", 0, "x", 2, 800},
};

void PrintTo(const TakeBack& row, std::ostream* os)
{
    *os << row.name;
}

class BackspaceBeforeAnAbort : public ::testing::TestWithParam<TakeBack> {
protected:
    void TearDown() override
    {
        unsetenv("PSKMODEM117_SOUNDCARD_FILE");
        unsetenv("PSKMODEM117_SOUNDCARD_OUTPUT");
    }
};

} // namespace

TEST_P(BackspaceBeforeAnAbort, GoesOutInTheOverThatSentWhatItTakesBack)
{
    const TakeBack& row = GetParam();
    const std::string text = "c50 abc";
    const std::string silence = scratchPath("take-back-in.wav");
    const std::string out = scratchPath(std::string("take-back-") + row.name + ".wav");
    const std::string recording = scratchPath(std::string("take-back-recording-") + row.name + ".wav");
    writeSilence(silence, 1.0);
    setenv("PSKMODEM117_SOUNDCARD_FILE", silence.c_str(), 1);
    setenv("PSKMODEM117_SOUNDCARD_OUTPUT", out.c_str(), 1);

    MessageLog log;
    const auto echoes = [&] {
        std::string echoed;
        for (const Posted& p : log.all())
            if (p.message == PSK_MSG_CHARACTER && p.lParam < 0)
                echoed.push_back(char(p.wParam & 0xFF));
        return echoed;
    };
    pskdsp::Modem modem;
    ASSERT_EQ(modem.setOutputWavePath(recording.c_str(), 0, 0), 0) << modem.errorString();
    ASSERT_EQ(modem.sendTxString(text.c_str()), 0);
    ASSERT_EQ(modem.startSoundCard(log.sink(), -1, 50, PSK_START_OUTPUT_FILE), 0) << modem.errorString();
    ASSERT_EQ(modem.startTx(row.mode), 0) << modem.errorString();
    // The text has gone out: the over idles.
    ASSERT_TRUE(log.waitFor([&](const std::vector<Posted>& v) {
        size_t n = 0;
        for (const Posted& p : v)
            n += p.message == PSK_MSG_CHARACTER && p.lParam < 0 ? 1 : 0;
        return n >= text.size();
    })) << "the text did not go out";
    const std::string after = row.after;
    for (const char c : after)
        ASSERT_EQ(modem.sendTxCharacter(c), 0);
    for (int i = 0; i < row.backspaces; ++i)
        ASSERT_EQ(modem.sendTxCharacter('\b'), 0);
    const long long abortAt = framesOf(out) + row.delay;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (framesOf(out) < abortAt && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // As the program ends an over on Escape.
    modem.abortTx();
    modem.clearTxBuffer();
    ASSERT_TRUE(log.waitStatus(0)) << "no return to receive";
    const long long receiveAt = framesOf(out);
    const long long heard = receiveAt + pskdsp::SoundDevice::kStandInDelay + 2 * pskdsp::Modem::kBlock;
    while (framesOf(out) < heard && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    modem.stopSoundCard();
    ASSERT_GE(framesOf(out), heard) << "the card did not play what it held";

    const std::string echoed = echoes();
    std::string typed = text + after;
    typed.append(size_t(row.backspaces), '\b');
    // Taken back in this over: the receiver shows what the pane would.
    EXPECT_EQ(Visible(Printed(echoed)), Visible(Printed(typed))) << "echoed " << Visible(echoed);
    const RxChannel channel{0, row.mode, 1000, 25, 50};
    MessageLog rx;
    hearFile(recording, {channel}, rx);
    EXPECT_EQ(Visible(rx.text(0)), Visible(echoed)) << "on air against echoed";
    MessageLog card;
    hearFile(out, {channel}, card);
    EXPECT_EQ(Visible(card.text(0)), Visible(echoed)) << "the card played other than was echoed";
}

INSTANTIATE_TEST_SUITE_P(Rows, BackspaceBeforeAnAbort, ::testing::ValuesIn(kTakeBacks),
                         [](const ::testing::TestParamInfo<TakeBack>& info) { return std::string(info.param.name); });
