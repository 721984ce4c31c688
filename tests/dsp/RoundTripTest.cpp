#include "EngineHarness.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace dsptest;

namespace {

struct ModeCase {
    const char* name;
    int mode;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RoundTrip : public ::testing::TestWithParam<ModeCase> {};

// The whole text, its first character too, however far within the AFC
// limit the channel sits off the signal: a click on the waterfall leaves it
// a few hertz off, and the usual preamble of 32 reversals is all the time
// the receiver has to pull in before the first character.
TEST_P(RoundTrip, TextComesBackExactlyAtAnOffsetWithinTheAfcLimit)
{
    const std::string text = "CQ CQ de QT9XVK: The quick brown fox, 73!";
    const std::string path = scratchPath(std::string("rt-") + GetParam().name + ".wav");
    transmitToFile(path, {text, GetParam().mode, 1500});
    // With the default AFC limit of 25 Hz.
    for (int offset : {12, -12, 4, -4, 3, -5}) {
        SCOPED_TRACE(offset);
        MessageLog log;
        receiveFile(path, {{0, GetParam().mode, 1500 + offset, 25, 50}}, log);
        EXPECT_EQ(log.text(0), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTrip,
    ::testing::Values(ModeCase{"Bpsk31", 0}, ModeCase{"QpskUsb31", 1}, ModeCase{"QpskLsb31", 2},
                      ModeCase{"Bpsk63", 8}, ModeCase{"QpskUsb63", 9}, ModeCase{"QpskLsb63", 10}),
    [](const auto& info) { return std::string(info.param.name); });

// An over after another on the same channel, with digital silence between
// them (as Escape and the next start leave them in a wave file): the second
// is copied as the first one on the channel is, whatever the receiver had
// made of the first, here cut off in its preamble.
TEST_P(RoundTrip, AnOverAfterSilenceIsHeardAfresh)
{
    const std::string text = "de QT9XVK pse k";
    const std::string path = scratchPath(std::string("rt-after-") + GetParam().name + ".wav");
    transmitToFile(path, {text, GetParam().mode, 1000});
    const std::vector<float> over = readWave(path);
    const double perSymbol = (GetParam().mode & 8) ? 128 : 256;
    for (double cut : {5.3, 12.7, 20.5, 31.1}) {
        for (double gap : {10.0, 21.0, 40.0}) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " symbols, silence of " + std::to_string(gap));
            // The file's 400 samples of silence before the sound come first.
            std::vector<float> both(over.begin(), over.begin() + 400 + long(cut * perSymbol));
            both.resize(both.size() + size_t(gap * perSymbol), 0.0f);
            both.insert(both.end(), over.begin() + 400, over.end());
            const std::string two = scratchPath("rt-after-two.wav");
            writeWave(two, both);
            MessageLog log;
            receiveFile(two, {{0, GetParam().mode, 1000, 25, 50}}, log);
            EXPECT_EQ(log.text(0), text);
        }
    }
}

#ifdef PSKDEMO_PROGRAM
// The demonstration recording as scripts/run plays it: each of its three
// stations, with a channel clicked a few hertz off it, is copied from the
// first character of its first over ("QT7ABC", not "T7ABC").
TEST(RoundTripDemo, EachStationIsCopiedFromItsFirstCharacter)
{
    const std::string path = scratchPath("demo-first.wav");
    QProcess tool;
    tool.start(QString::fromStdString(PSKDEMO_PROGRAM), {QString::fromStdString(path)});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0);
    const struct {
        int frequency;
        const char* over;
    } stations[] = {{1000, "CQ CQ CQ de QT9XVK"}, {1500, "QT7ABC de QT2DEF"}, {700, "TEST de QT5XYZ"}};
    for (int offset : {-4, 4}) {
        SCOPED_TRACE(offset);
        MessageLog log;
        std::vector<RxChannel> channels;
        for (int i = 0; i < 3; ++i)
            channels.push_back({i, 0, stations[i].frequency + offset, 25, 50});
        receiveFile(path, channels, log);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(log.text(i).rfind(stations[i].over, 0), 0u) << log.text(i);
    }
}
#endif

} // namespace
