// Whether a tuning request tuned the radio, from the radio program's answer
// to it and the polls that follow: a step is answered with the frequency
// read after it, a frequency set with the one read before it.
#include "brevio/core/TuningWatch.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An answer of the radio program: to command (2 a poll, 0/1 a step, 10 a
// set) with argument, the frequency shown before it was asked, the answer.
struct Answer {
    int command;
    int argument;
    int before;
    uint32_t hz;
};

// What the watch told, in order.
struct Told {
    QStringList said;
    explicit Told(CTuningWatch& watch)
    {
        QObject::connect(&watch, &CTuningWatch::NotTuned,
                         [this](uint32_t hz) { said << QStringLiteral("not tuned %1").arg(hz); });
        QObject::connect(&watch, &CTuningWatch::NotShown, [this] { said << QStringLiteral("not shown"); });
        QObject::connect(&watch, &CTuningWatch::Tuned, [this] { said << QStringLiteral("tuned"); });
    }
};

TEST(TuningWatch, SaysWhetherEachRequestTunedTheRadio)
{
    const struct {
        const char* name;
        std::vector<Answer> answers;
        QStringList said;  // "not shown": after the time, with no poll
        bool watching;     // still waiting for a poll at the end
    } cases[] = {
        {"a step carried out", {{0, 200, 14070150, 14070350}}, {"tuned"}, false},
        {"a step down carried out", {{1, -200, 14070150, 14069950}}, {"tuned"}, false},
        {"a step left where it was", {{0, 200, 14070150, 14070150}}, {"not tuned 14070150"}, false},
        {"a step answered within the radio's 10 Hz", {{1, -200, 14070150, 14070159}}, {"not tuned 14070159"},
         false},
        {"a step answered 10 Hz away", {{0, 200, 14070150, 14070160}}, {"tuned"}, false},
        {"a step with no frequency shown before it", {{0, 200, 0, 14070150}}, {"tuned"}, false},
        {"a step of nothing", {{0, 0, 14070150, 14070150}}, {"tuned"}, false},
        {"a set, and a poll shows it", {{10, 7035000, 14070150, 14070150}, {2, 0, 14070150, 7035000}}, {"tuned"},
         false},
        {"a set, answered already there", {{10, 7035000, 7035000, 7035000}}, {"tuned"}, false},
        {"a set the radio keeps to 10 Hz", {{10, 7035005, 14070150, 14070150}, {2, 0, 14070150, 7035000}},
         {"tuned"}, false},
        {"a set, the polls still on the old frequency",
         {{10, 7035000, 14070150, 14070150}, {2, 0, 14070150, 14070150}, {2, 0, 14070150, 14070150}},
         {"not shown"}, false},
        {"a set, a poll close to it but not it", {{10, 7035000, 14070150, 14070150}, {2, 0, 14070150, 7035010}},
         {"not shown"}, false},
        {"a set, then a step carried out", {{10, 7035000, 14070150, 14070150}, {0, 200, 14070150, 14070350}},
         {"tuned"}, false},
        {"a set, then a step left where it was",
         {{10, 7035000, 14070150, 14070150}, {0, 200, 14070150, 14070150}}, {"not tuned 14070150"}, false},
        {"a second set: the first no longer counts",
         {{10, 7035000, 14070150, 14070150}, {10, 10142150, 14070150, 14070150}, {2, 0, 14070150, 7035000}},
         {"not shown"}, false},
        {"a second set, shown", {{10, 7035000, 14070150, 14070150}, {10, 10142150, 14070150, 14070150},
                                 {2, 0, 14070150, 10142150}},
         {"tuned"}, false},
        {"polls with nothing asked", {{2, 0, 14070150, 14070150}, {2, 0, 14070150, 7035000}}, {}, false},
        {"a set, no poll since", {{10, 7035000, 14070150, 14070150}}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTuningWatch watch(50);
        Told told(watch);
        for (const Answer& a : c.answers)
            watch.Answered(a.command, a.argument, a.before, a.hz);
        if (c.said.contains(QStringLiteral("not shown"))) {
            EXPECT_TRUE(watch.IsWatching());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !told.said.isEmpty(); }, 5000));
        }
        EXPECT_EQ(told.said.join(QLatin1Char('|')).toStdString(), c.said.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(watch.IsWatching(), c.watching);
    }
}

// The polls every 200 ms that keep showing the old frequency do not put off
// the word that the radio was not tuned.
TEST(TuningWatch, PollsOnTheOldFrequencyDoNotPutOffTheWord)
{
    CTuningWatch watch(600);
    Told told(watch);
    QElapsedTimer clock;
    clock.start();
    watch.Answered(10, 7035000, 14070150, 14070150);
    QTimer polls;
    QObject::connect(&polls, &QTimer::timeout, [&] { watch.Answered(2, 0, 14070150, 14070150); });
    polls.start(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.said.isEmpty(); }, 10000)) << "never said";
    // Not before its time.
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_EQ(told.said.join(QLatin1Char('|')).toStdString(), "not shown");
}

// The link lost: what was asked on it is no longer told.
TEST(TuningWatch, StoppedItSaysNothingMore)
{
    CTuningWatch watch(50);
    Told told(watch);
    watch.Answered(10, 7035000, 14070150, 14070150);
    watch.Stop();
    EXPECT_FALSE(watch.IsWatching());
    // The time it would have said it in, and more.
    QTest::qWait(200);
    EXPECT_TRUE(told.said.isEmpty()) << told.said.join(QLatin1Char('|')).toStdString();
}

} // namespace
