// The tests' Morse reader (support/MorseDecoder) on what the engine sends:
// a PSK31 over, then, as the program keys it at the over's end, the CW
// identification at each of its four speeds, the fastest (37.5 wpm, the
// program's default) with gaps of a single 32 ms dot between elements.
#include "EngineHarness.h"

#include "support/MorseDecoder.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace dsptest;

namespace {

// The over and, after the pause the program leaves, the identification
// sent at that speed (none when speed is 0), as one recording.
std::vector<float> OverThenIdentification(int speed, int frequency)
{
    TxRequest over;
    over.text = "cq de qt9swp k";
    over.frequency = frequency;
    const std::string overPath = scratchPath("morse-over.wav");
    transmitToFile(overPath, over);
    std::vector<float> x = readWave(overPath);
    x.resize(x.size() + 8000 / 5, 0.0f);
    if (speed == 0)
        return x;
    TxRequest id;
    id.mode = 4;
    id.cwId = "de QT9SWP";
    id.cwSpeed = speed;
    id.frequency = frequency;
    const std::string idPath = scratchPath("morse-id.wav");
    transmitToFile(idPath, id);
    const std::vector<float> y = readWave(idPath);
    x.insert(x.end(), y.begin(), y.end());
    return x;
}

// The recording from each of a few samples on: the reader's steps fall
// elsewhere on the keying's edges and the over's fading end.
std::vector<std::vector<float>> Shifted(const std::vector<float>& x)
{
    std::vector<std::vector<float>> all;
    for (const size_t by : {0, 9, 17, 26, 33})
        all.emplace_back(x.begin() + long(by), x.end());
    return all;
}

} // namespace

TEST(MorseReading, TheIdentificationAfterAnOverReadsAtEverySpeed)
{
    for (const int frequency : {1000, 600, 2200}) {
        for (int speed = 1; speed <= 4; ++speed) {
            int shift = 0;
            for (const std::vector<float>& x : Shifted(OverThenIdentification(speed, frequency))) {
                SCOPED_TRACE(testing::Message() << "speed " << speed << " at " << frequency << " Hz, shift " << shift++);
                EXPECT_EQ(testsupport::MorseIn(x).toStdString(), "DE QT9SWP");
            }
        }
    }
}

TEST(MorseReading, AnOverWithoutIdentificationReadsAsNothing)
{
    for (const int frequency : {1000, 600, 2200}) {
        int shift = 0;
        for (const std::vector<float>& x : Shifted(OverThenIdentification(0, frequency))) {
            SCOPED_TRACE(testing::Message() << frequency << " Hz, shift " << shift++);
            EXPECT_EQ(testsupport::MorseIn(x).toStdString(), "");
        }
    }
}
