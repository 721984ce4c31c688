// When the readings of a radio keyed for an over say that something else
// has returned it to receive.
#include "brevio/core/KeyedOverWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kTx = 0x39000021;  // PWR 9, ALC 3: read transmitting
constexpr uint32_t kRx = 0x00020521;  // S 5: read receiving
constexpr uint32_t kQuiet = 0x00000001;  // nothing on either meter

struct Reading {
    int64_t ms;
    uint32_t status;
};

TEST(KeyedOverWatch, StopsOnlyOnceTheRadioIsReadInReceiveForLongEnough)
{
    const struct {
        const char* name;
        std::vector<Reading> readings;  // after keying at 0 ms
        int stopAt;                     // index of the reading that stops the over, -1 none
    } cases[] = {
        {"keyed all along", {{200, kTx}, {400, kTx}, {5000, kTx}}, -1},
        {"released after being read keyed", {{200, kTx}, {400, kRx}, {1200, kRx}, {1400, kRx}}, 3},
        {"a single receive reading between keyed ones", {{200, kTx}, {400, kRx}, {600, kTx}, {1500, kTx}}, -1},
        {"receive readings that began before the key was read",
         {{200, kRx}, {400, kRx}, {2800, kRx}, {3000, kRx}}, 3},
        {"read keyed late, after receive readings", {{200, kRx}, {2000, kRx}, {2400, kTx}, {3200, kTx}}, -1},
        {"read keyed late, then released", {{200, kRx}, {2400, kTx}, {2600, kQuiet}, {3400, kQuiet}, {3600, kQuiet}},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyedOverWatch watch;
        watch.Keyed(0);
        int stopped = -1;
        for (int i = 0; i < int(c.readings.size()) && stopped < 0; ++i)
            if (watch.ReportedReceive(c.readings[size_t(i)].status, c.readings[size_t(i)].ms))
                stopped = i;
        EXPECT_EQ(stopped, c.stopAt);
    }
}

TEST(KeyedOverWatch, TheStopKeepsWhatHadGoneOutWhenTheRadioWasFirstReadInReceive)
{
    struct Read {
        int64_t ms;
        uint32_t status;
        int onAir;
    };
    const struct {
        const char* name;
        std::vector<Read> readings;
        int onAirAtStop;
    } cases[] = {
        {"released after being read keyed", {{200, kTx, 2}, {400, kRx, 5}, {1200, kRx, 12}, {1400, kRx, 14}}, 5},
        {"a receive gap before the release does not count",
         {{200, kTx, 2}, {400, kRx, 4}, {600, kTx, 6}, {800, kRx, 8}, {1600, kRx, 16}, {1800, kRx, 18}}, 8},
        {"never read keyed", {{200, kRx, 1}, {400, kRx, 3}, {3000, kRx, 30}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyedOverWatch watch;
        watch.Keyed(0);
        bool stopped = false;
        for (const Read& r : c.readings)
            if (!stopped)
                stopped = watch.ReportedReceive(r.status, r.ms, r.onAir);
        ASSERT_TRUE(stopped);
        EXPECT_EQ(watch.OnAirAtFirstReceive(), c.onAirAtStop);
    }
}

TEST(KeyedOverWatch, ReadingsOutsideAnOverOfOursStopNothing)
{
    // A radio keyed at its microphone and released at the radio, with no
    // over of ours: nothing to stop.
    CKeyedOverWatch watch;
    EXPECT_FALSE(watch.ReportedReceive(kTx, 0));
    EXPECT_FALSE(watch.ReportedReceive(kRx, 10000));
    // Our over ended: the same.
    watch.Keyed(20000);
    EXPECT_FALSE(watch.ReportedReceive(kTx, 20200));
    watch.Ended();
    EXPECT_FALSE(watch.ReportedReceive(kRx, 30000));
    EXPECT_FALSE(watch.IsArmed());
    // A new over starts afresh: the earlier keyed reading does not count.
    watch.Keyed(40000);
    EXPECT_FALSE(watch.ReportedReceive(kRx, 40200));
    EXPECT_FALSE(watch.ReportedReceive(kRx, 41500));
    EXPECT_TRUE(watch.ReportedReceive(kRx, 43000));
}

} // namespace
