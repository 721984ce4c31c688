// When PSK31 Brevio itself stood still with the radio keyed for it long
// enough for the radio program to end the transmission: found by the
// 200 ms tick, or by the silence before a request answered 0.
#include "brevio/core/OwnStallWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Found by argument-dependent lookup, as the stall's own namespace is.
static bool operator==(const COwnStallWatch::Stall& a, const COwnStallWatch::Stall& b)
{
    return a.ms == b.ms && a.keyed == b.keyed;
}

static void PrintTo(const COwnStallWatch::Stall& stall, std::ostream* out)
{
    *out << "{" << stall.ms << " ms, keyed by " << stall.keyed << "}";
}

namespace {

constexpr int64_t kPatience = 10000;
using Stall = COwnStallWatch::Stall;

// The watch on a clock the test sets.
struct Watch {
    int64_t now = 50000;
    COwnStallWatch watch{kPatience, [this] { return now; }};
    COwnStallWatch* operator->() { return &watch; }
};

// The tick at t0 + gap, after one at t0: a stall well past the patience is
// told at once; one only just past it is kept for the 0 that may follow.
TEST(OwnStallWatch, TheTickTellsAStallPastThePatienceAndItsMarginAtOnceAndKeepsAShorterOne)
{
    const struct {
        const char* name;
        int keyedAtTick;     // the radio keyed for us at the first tick, by
        int keyedAfterTick;  // ... keyed (Keyed) between the two ticks, by (0 not)
        int keyedNow;        // ... at the second tick
        int64_t gap;
        Stall told;
        Stall kept;
    } cases[] = {
        {"on time", 1, 0, 1, 200, {}, {}},
        {"late, nothing keyed", 0, 0, 0, 30000, {}, {}},
        {"just short of the patience", 1, 0, 1, kPatience - 1, {}, {}},
        {"at the patience", 1, 0, 1, kPatience, {}, {kPatience, 1}},
        {"within the margin", 1, 0, 1, kPatience + COwnStallWatch::kMarginMs - 1, {},
         {kPatience + COwnStallWatch::kMarginMs - 1, 1}},
        {"past the margin", 1, 0, 1, kPatience + COwnStallWatch::kMarginMs,
         {kPatience + COwnStallWatch::kMarginMs, 1}, {}},
        {"keyed by Ravelin", 2, 0, 2, 15000, {15000, 2}, {}},
        {"the over ended during the stall", 1, 0, 0, 15000, {15000, 1}, {}},
        {"keyed only after the first tick", 0, 1, 1, 15000, {15000, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch w;
        const int64_t t0 = w.now;
        EXPECT_EQ(w->Tick(c.keyedAtTick), Stall{});
        if (c.keyedAfterTick) {
            w.now = t0 + 100;
            w->Keyed(c.keyedAfterTick);
        }
        w.now = t0 + c.gap;
        EXPECT_EQ(w->Tick(c.keyedNow), c.told);
        // A 0 answered right after, its request sent in time.
        w.now += 100;
        EXPECT_EQ(w->Take({200, c.keyedNow}), c.kept);
        // Told once.
        w.now += 200;
        EXPECT_EQ(w->Take({200, c.keyedNow}), Stall{});
    }
}

// A request answered 0: explained by a stall the tick found a moment ago,
// else by the silence before the request with the radio keyed as it began.
TEST(OwnStallWatch, AZeroIsExplainedByAFreshStallOrByALongSilenceBeforeItsRequest)
{
    const struct {
        const char* name;
        int64_t found;      // the stall the tick found (0: none)
        int64_t takenAfter; // the 0 this long after the tick
        Stall quiet;        // the silence before the request
        Stall expected;
    } cases[] = {
        {"no stall, a short silence", 0, 100, {200, 1}, {}},
        {"no stall, a silence as long as the patience, keyed", 0, 100, {kPatience, 1}, {kPatience, 1}},
        {"no stall, a silence just short of the patience", 0, 100, {kPatience - 1, 1}, {}},
        {"no stall, a long silence, nothing keyed", 0, 100, {60000, 0}, {}},
        {"a stall found a moment ago", 10500, 100, {200, 1}, {10500, 1}},
        {"a stall found as long ago as it stays fresh", 10500, COwnStallWatch::kFreshMs, {200, 1}, {10500, 1}},
        {"a stall found longer ago", 10500, COwnStallWatch::kFreshMs + 1, {200, 1}, {}},
        {"a stale stall, but a long silence", 10500, 6000, {12000, 2}, {12000, 2}},
        {"a fresh stall goes before the silence", 10500, 100, {15000, 2}, {10500, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch w;
        w->Tick(1);
        w.now += c.found ? c.found : 200;
        w->Tick(1);
        w.now += c.takenAfter;
        EXPECT_EQ(w->Take(c.quiet), c.expected);
    }
}

TEST(OwnStallWatch, ARequestIsTimedFromTheLastAndTellsWhoHadTheRadioKeyedAsTheSilenceBegan)
{
    enum Kind { Request, Probe, Keyed };
    const struct {
        Kind kind;
        int64_t now;
        int keyed;
        Stall quiet;  // what a Request returns
    } steps[] = {
        {Request, 1000, 0, {0, 0}},  // the first: no silence before it
        {Request, 1200, 1, {200, 0}},
        {Request, 13200, 0, {12000, 1}},
        {Probe, 20000, 0, {}},
        {Request, 20100, 0, {100, 0}},
        {Keyed, 30000, 2, {}},
        {Request, 45000, 2, {15000, 2}},
        {Request, 45200, 0, {200, 2}},
    };
    Watch w;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        w.now = s.now;
        if (s.kind == Request)
            EXPECT_EQ(w->RequestGoes(s.keyed), s.quiet);
        else if (s.kind == Probe)
            w->ProbeGoes();
        else
            w->Keyed(s.keyed);
    }
}

// No answer at all: the answers awaited may lie unread after a stall that
// shows in how long ago the last tick came.
TEST(OwnStallWatch, ALinkLostIsExplainedByTheTimeSinceTheLastTick)
{
    const struct {
        const char* name;
        bool ticked;
        int keyedAtTick;
        int keyedAfter;  // Keyed after the tick (0 not)
        int64_t lostAfter;
        Stall expected;
    } cases[] = {
        {"no tick yet", false, 0, 1, 30000, {}},
        {"a tick a moment ago", true, 1, 0, 200, {}},
        {"a tick long ago, keyed", true, 1, 0, 12000, {12000, 1}},
        {"a tick long ago, nothing keyed", true, 0, 0, 12000, {}},
        {"a tick long ago, keyed after it", true, 0, 2, 12000, {12000, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch w;
        const int64_t t0 = w.now;
        if (c.ticked)
            w->Tick(c.keyedAtTick);
        if (c.keyedAfter) {
            w.now = t0 + 10;
            w->Keyed(c.keyedAfter);
        }
        w.now = t0 + c.lostAfter;
        EXPECT_EQ(w->TakeAtLoss(), c.expected);
    }
}

TEST(OwnStallWatch, TheStopNoteSaysTheStallInWholeSecondsAndWhoEndedTheTransmission)
{
    const struct {
        int64_t ms;
        const char* seconds;
    } cases[] = {{10499, "10"}, {10500, "11"}, {61000, "61"}};
    for (const auto& c : cases)
        EXPECT_EQ(COwnStallWatch::StopNote(c.ms, QStringLiteral("FT-817 Corvane")),
                  QStringLiteral("Transmission stopped: PSK31 Brevio itself did not run for %1 s, and FT-817 Corvane "
                                 "ended the transmission it keyed meanwhile")
                      .arg(QLatin1String(c.seconds)));
}

} // namespace
