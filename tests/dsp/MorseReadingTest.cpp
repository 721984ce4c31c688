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
    if (speed == 0)
        return x;
    x.resize(x.size() + 8000 / 5, 0.0f);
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

} // namespace

TEST(MorseReading, TheIdentificationAfterAnOverReadsAtEverySpeed)
{
    for (const int frequency : {1000, 600, 2200}) {
        for (int speed = 1; speed <= 4; ++speed) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << " at " << frequency << " Hz");
            EXPECT_EQ(testsupport::MorseIn(OverThenIdentification(speed, frequency)).toStdString(), "DE QT9SWP");
        }
    }
}

TEST(MorseReading, AnOverWithoutIdentificationReadsAsNothing)
{
    EXPECT_EQ(testsupport::MorseIn(OverThenIdentification(0, 1000)).toStdString(), "");
}
