// The kept connection to a radio program against a real local socket: its
// requests in order and answered as events, the operator's latest PTT wish,
// and the link lost by a close or by silence, also with requests outstanding.
#include "RadioLinkFixture.h"
#include "brevio/core/RadioProgramLink.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using radiolink::Commands;
using radiolink::RadioProgram;

namespace {

const QString kClass = QStringLiteral("Radio-Program-Link-Test");

// Every reply as it came: the command it answered and the answer.
struct Replies {
    std::vector<std::pair<int, std::optional<uint32_t>>> got;
    CRadioProgramLink::Reply For(int nCommand)
    {
        return [this, nCommand](std::optional<uint32_t> answer) { got.emplace_back(nCommand, answer); };
    }
    bool WaitFor(size_t n, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return got.size() >= n; }, ms);
    }
};

TEST(RadioProgramLink, RequestsGoInOrderAndEachAnswerComesToItsOwnRequestLater)
{
    RadioProgram radio(kClass);
    CRadioProgramLink link(1);
    ASSERT_TRUE(link.Open(kClass));
    radio.m_frequency = 7035000;
    radio.m_status = 0x20523;
    Replies r;
    const struct {
        int command;
        int argument;
        uint32_t answer;
    } cases[] = {{2, 0, 7035000}, {9, 0, 0x20523}, {0, 200, 7035000}, {6, 2, 0x20523}, {13, 1, 7035000}, {9, 0, 0x20523}};
    for (const auto& c : cases)
        link.Command(c.command, c.argument, r.For(c.command));
    // Never from within the call that asked.
    EXPECT_TRUE(r.got.empty());
    ASSERT_TRUE(r.WaitFor(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r.got[i].first, cases[i].command) << i;
        EXPECT_EQ(r.got[i].second, std::optional<uint32_t>(cases[i].answer)) << i;
    }
    const QList<radiolink::Request> asked = radio.Requests();
    ASSERT_EQ(asked.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(asked[int(i)].message, 1090u);
        EXPECT_EQ(asked[int(i)].command, uint32_t(cases[i].command));
        EXPECT_EQ(asked[int(i)].argument, cases[i].argument);
    }
    EXPECT_EQ(link.Pending(), 0);
}

// The request on the wire is a PTT-off the program holds (busy with a slow
// radio) while the operator changes his mind: what reaches the program
// once it serves again is his latest wish, the PTT-off ahead of the polls.
TEST(RadioProgramLink, TheLatestPttWishWinsAndAPttOffGoesAheadOfTheQueue)
{
    const struct {
        const char* name;
        std::vector<bool> wishes;      // after the held PTT-off
        QList<uint32_t> reaching;      // what the program gets after it
        CRadioProgramLink::Reported last;
    } cases[] = {
        {"F1, Escape, F1", {true, false, true}, {4, 3, 2, 9}, CRadioProgramLink::Reported::Keyed},
        {"F1, Escape", {true, false}, {4, 2, 9}, CRadioProgramLink::Reported::Receive},
        {"F1, Escape, F1, Escape", {true, false, true, false}, {4, 4, 2, 9}, CRadioProgramLink::Reported::Receive},
        {"F1", {true}, {3, 2, 9}, CRadioProgramLink::Reported::Keyed},
    };
    for (const auto& c : cases) {
        RadioProgram radio(kClass);
        CRadioProgramLink link(1);
        ASSERT_TRUE(link.Open(kClass)) << c.name;
        radio.m_holdPttOff = true;
        Replies r;
        link.WishPtt(false, r.For(4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.Pending() == 1; }, 1000));
        // The polls queue up behind it...
        link.Command(2, 0, r.For(2));
        link.Command(9, 0, r.For(9));
        // ... and the operator's keys come meanwhile.
        for (bool keyed : c.wishes)
            link.WishPtt(keyed, r.For(keyed ? 3 : 4));
        EXPECT_EQ(link.WishesKeyed(), c.wishes.back()) << c.name;
        radio.m_holdPttOff = false;
        // Everything answered and handed over: a PTT-on not taken back would
        // be among them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.Idle(); }, 5000)) << c.name;
        EXPECT_EQ(Commands(radio.Requests()), QList<uint32_t>{4} + c.reaching) << c.name;
        // A PTT-on taken back is never answered; every other request is.
        EXPECT_EQ(int(r.got.size()), 1 + c.reaching.size()) << c.name;
        for (const auto& [command, answer] : r.got)
            EXPECT_TRUE(answer.has_value()) << c.name << " " << command;
        EXPECT_EQ(link.LastReported(), c.last) << c.name;
    }
}

// The program holds a PTT-on back while it is busy with its radio, for
// longer than this side waits: the PTT-off that ends the over does not wait
// for that answer but goes out at once, so the program finds it behind the
// held PTT-on, refuses that one and unkeys. The answers come in order.
TEST(RadioProgramLink, APttOffGoesOutWhileAHeldRequestAwaitsItsAnswer)
{
    RadioProgram radio(kClass);
    CRadioProgramLink link(1);
    ASSERT_TRUE(link.Open(kClass));
    radio.m_holdPttOn = true;
    radio.m_pttOffOvertakes = true;
    Replies r;
    link.WishPtt(true, r.For(3));
    link.Command(2, 0, r.For(2));
    // Held by the program, offered again and held again: unanswered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.m_heldOffers.load() >= 2; }, 5000));
    ASSERT_TRUE(r.got.empty());
    link.WishPtt(false, r.For(4));
    ASSERT_TRUE(r.WaitFor(3, 2000)) << "the PTT-off waited for the held PTT-on";
    EXPECT_EQ(r.got[0], std::make_pair(3, std::optional<uint32_t>(0u)));
    EXPECT_EQ(r.got[1], std::make_pair(4, std::optional<uint32_t>(14070150u)));
    EXPECT_EQ(r.got[2], std::make_pair(2, std::optional<uint32_t>(14070150u)));
    EXPECT_EQ(Commands(radio.Refused()), QList<uint32_t>{3});
    EXPECT_EQ(Commands(radio.Requests()), (QList<uint32_t>{4, 2}));
    EXPECT_EQ(link.LastReported(), CRadioProgramLink::Reported::Receive);
    EXPECT_EQ(link.Pending(), 0);
}

TEST(RadioProgramLink, AClosedConnectionLosesTheLinkOnceAndAnswersWhatWasOutstanding)
{
    auto radio = std::make_unique<RadioProgram>(kClass);
    CRadioProgramLink link(1);
    ASSERT_TRUE(link.Open(kClass));
    QSignalSpy lost(&link, &CRadioProgramLink::Lost);
    radio->m_holdPttOn = true;
    Replies r;
    link.WishPtt(true, r.For(3));
    link.Command(2, 0, r.For(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->m_heldOffers.load() >= 1; }, 5000));
    radio.reset();  // the program goes with the PTT-on unanswered
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() > 0; }, 5000));
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0], std::make_pair(3, std::optional<uint32_t>()));
    EXPECT_EQ(r.got[1], std::make_pair(2, std::optional<uint32_t>()));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.LastReported(), CRadioProgramLink::Reported::Unknown);
    // Asked once lost: refused the same way, later, and told no second time.
    link.Command(9, 0, r.For(9));
    EXPECT_EQ(r.got.size(), 2u);
    ASSERT_TRUE(r.WaitFor(3));
    EXPECT_EQ(r.got[2], std::make_pair(9, std::optional<uint32_t>()));
    // Handed over whole: a second loss would have been told with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.Idle(); }, 5000));
    EXPECT_EQ(lost.count(), 1);
}

TEST(RadioProgramLink, ASilentProgramLosesTheLinkAfterTheStatedTimeNotBefore)
{
    RadioProgram radio(kClass);
    CRadioProgramLink link(1);
    ASSERT_TRUE(link.Open(kClass));
    link.SetAnswerTimeout(600);
    QSignalSpy lost(&link, &CRadioProgramLink::Lost);
    Replies r;
    // Slow but within the time: nothing is lost.
    link.Command(2, 0, r.For(2));
    ASSERT_TRUE(r.WaitFor(1));
    radio.m_hang = true;  // answers only after 2.6 s
    QElapsedTimer clock;
    clock.start();
    link.Command(9, 0, r.For(9));
    link.WishPtt(false, r.For(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() > 0; }, 5000));
    const qint64 after = clock.elapsed();
    EXPECT_GE(after, 550);
    EXPECT_LT(after, 2000);
    ASSERT_EQ(r.got.size(), 3u);
    EXPECT_EQ(r.got[1].second, std::nullopt);
    EXPECT_EQ(r.got[2].second, std::nullopt);
    radio.m_hang = false;
}

// The link destroyed or closed while requests are outstanding, also from
// within one of its own replies: no reply comes after, nothing is touched.
TEST(RadioProgramLink, ALinkClosedOrFreedWithRequestsOutstandingCallsNothingMore)
{
    RadioProgram radio(kClass);
    for (int way = 0; way < 3; ++way) {
        const int disconnects = radio.m_disconnects.load();
        auto link = std::make_unique<CRadioProgramLink>(1);
        ASSERT_TRUE(link->Open(kClass));
        Replies r;
        radio.m_holdPttOn = true;
        link->WishPtt(true, r.For(3));
        link->Command(2, 0, r.For(2));
        if (way == 0) {
            link.reset();
        } else if (way == 1) {
            link->Close();
        } else {
            // Freed by the first reply that comes.
            radio.m_holdPttOn = false;
            link->WishPtt(false, [&](std::optional<uint32_t>) {
                r.got.emplace_back(-1, std::nullopt);
                link.reset();
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return !link; }, 5000));
        }
        radio.m_holdPttOn = false;
        // The program has seen the connection go: nothing more can come by
        // it. What had come is handed over by the events now waiting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.m_disconnects.load() > disconnects; }, 5000)) << way;
        QCoreApplication::processEvents();
        // Freed by the PTT-off's reply: the PTT-on's came before, the
        // poll's never.
        EXPECT_EQ(r.got.size(), way == 2 ? 2u : 0u) << way;
        if (way == 2)
            EXPECT_EQ(r.got.back().first, -1);
    }
}

TEST(RadioProgramLink, FinishCarriesWhatIsQueuedWithoutAnEventLoop)
{
    RadioProgram radio(kClass);
    CRadioProgramLink link(1);
    ASSERT_TRUE(link.Open(kClass));
    Replies r;
    link.Command(2, 0, r.For(2));
    link.WishPtt(false, [&](std::optional<uint32_t> answer) {
        r.got.emplace_back(4, answer);
        // What a reply asks still goes out within the same call.
        link.Command(9, 0, r.For(9));
    });
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(link.Finish(2000));
    EXPECT_FALSE(timerRan) << "an event loop ran";
    ASSERT_EQ(r.got.size(), 3u);
    EXPECT_EQ(r.got[0].first, 2);
    EXPECT_EQ(r.got[1].first, 4);
    EXPECT_EQ(r.got[2].first, 9);
    for (const auto& got : r.got)
        EXPECT_TRUE(got.second.has_value());
    // A program that does not answer holds the closing no longer than that.
    radio.m_hang = true;
    link.Command(2, 0, r.For(2));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.Finish(300));
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(r.got.back().second, std::nullopt);
    radio.m_hang = false;
}

} // namespace
