// Where a signal handed from the Super Browser meets the channel window's
// own decoding: the two decoders' characters interleaved as they come, and
// what the window shows of them.
#include "brevio/core/HandOffJoin.h"
#include "brevio/core/ReceiveGap.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kSaid = QStringLiteral("the quick brown fox jumps over the lazy dog 1234567890 de g4abc g4abc pse k ");

struct Timeline {
    QString said = kSaid;  // what the station sends after the hand-off
    QString junk;          // the channel's decoder before it locks
    int ownFrom = 6;       // where in it the channel's decoder locks
    int lag = 0;           // characters the channel's decoder is behind (negative: ahead)
    int browserUntil = -1; // the browser's channel moves away here (-1: never)
    QString ownSaid;       // the channel's decoder reads this instead (another station)
};

// The window's text: both decoders' characters in the order they arrive.
QString Shown(const Timeline& t)
{
    struct Event {
        double time;
        bool own;
        int c;  // -1: the browser's channel moved away
    };
    std::vector<Event> events;
    const int end = t.browserUntil >= 0 ? t.browserUntil : int(t.said.size());
    for (int i = 0; i < end; ++i)
        events.push_back({double(i), false, t.said[i].unicode()});
    if (t.browserUntil >= 0)
        events.push_back({t.browserUntil - 0.5, false, -1});
    for (int i = 0; i < t.junk.size(); ++i)
        events.push_back({double(i) + 0.25, true, t.junk[i].unicode()});
    const QString own = t.ownSaid.isEmpty() ? t.said : t.ownSaid;
    for (int i = t.ownFrom; i < own.size(); ++i)
        events.push_back({double(i + t.lag) + 0.5, true, own[i].unicode()});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });

    CHandOffJoin join;
    join.Begin(14);
    QString shown;
    for (const Event& e : events) {
        const std::vector<int> out = e.c < 0 ? join.Part() : e.own ? join.OnOwnChar(e.c) : join.OnBrowserChar(e.c);
        for (int c : out)
            shown += QChar(char16_t(c));
    }
    return shown;
}

} // namespace

TEST(HandOffJoin, TheWindowReadsOnWithoutALostOrDoubledCharacter)
{
    struct Case {
        const char* name;
        Timeline timeline;
    };
    Timeline behind;
    behind.junk = QStringLiteral("e t");
    behind.lag = 3;
    Timeline ahead;
    ahead.lag = -2;
    Timeline level;
    level.junk = QStringLiteral("ii");
    Timeline late;
    late.ownFrom = 30;
    late.lag = 1;
    late.junk = QStringLiteral("tt e t ee");
    Timeline repeated;
    repeated.said = QStringLiteral("cq cq cq cq cq cq de g4abc g4abc g4abc cq cq cq cq de g4abc g4abc k ");
    repeated.lag = 2;
    const Case cases[] = {
        {"own decoder three characters behind", behind},
        {"own decoder two characters ahead", ahead},
        {"level", level},
        {"own decoder locks late", late},
        {"a call repeated", repeated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.timeline), c.timeline.said) << c.name;
}

TEST(HandOffJoin, WhenTheTwoNeverMeetTheChannelsOwnTextFollowsAGap)
{
    const QString gap{QChar(ReceiveGap::kCode)};
    // The browser's channel went on to another signal before the window's
    // own decoder had locked: what the browser read, a gap, then the
    // channel's own text, nothing held back lost.
    Timeline moved;
    moved.browserUntil = 10;
    moved.ownFrom = 12;
    moved.junk = QStringLiteral("e t");
    EXPECT_EQ(Shown(moved), kSaid.left(10) + gap + QStringLiteral("e t") + kSaid.mid(12));

    // The channel's decoder reads another station all along: after a while
    // the window gives up waiting and shows it after a gap.
    Timeline other;
    other.said = kSaid + kSaid + kSaid;
    other.ownSaid = QString(other.said.size(), QLatin1Char('x'));
    for (int i = 0; i < other.ownSaid.size(); ++i)
        other.ownSaid[i] = QChar(char16_t('a' + (i * 7) % 26));
    const QString shown = Shown(other);
    const qsizetype at = shown.indexOf(gap);
    ASSERT_GT(at, 0) << shown.toStdString();
    EXPECT_TRUE(other.said.startsWith(shown.left(at)));
    EXPECT_EQ(shown.mid(at + 1, CHandOffJoin::kGiveUp), other.ownSaid.mid(other.ownFrom, CHandOffJoin::kGiveUp));

    // Once joined, the browser's characters are no longer shown.
    CHandOffJoin join;
    join.Begin(14);
    for (QChar c : QStringLiteral("abcdefghij"))
        join.OnBrowserChar(c.unicode());
    for (QChar c : QStringLiteral("cdefghij"))
        join.OnOwnChar(c.unicode());
    EXPECT_FALSE(join.IsJoining());
    EXPECT_TRUE(join.OnBrowserChar('k').empty());
    EXPECT_EQ(join.OnOwnChar('k'), std::vector<int>{'k'});
}
