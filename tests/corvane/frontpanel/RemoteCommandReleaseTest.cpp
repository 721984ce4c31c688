// A key held for another program let go: this program closing, that
// program's link closing or its silence, and a key already ended at the radio.
#include "RemoteCommandTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using cattest::hex;
using cattest::hexList;
using namespace remotetest;

// A PTT-off with nothing keyed and nothing owed is done: the radio is in
// receive, and a 0 would say that it may still be on the air.
TEST_F(RemoteCommandTest, ClosingAnswersZeroAndSendsNothing)
{
    panel->frequency = 7040000;
    closing = true;
    for (uint32_t code = 0; code <= 16; ++code)
        EXPECT_EQ(handler->Handle(code, 0x3E), code == CRemoteCommand::REMOTE_PTT_OFF ? 7040000u : 0u) << code;
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(activations, 0);
}

TEST_F(RemoteCommandTest, ClosingUnkeysOnlyATransmitterKeyedForAnotherProgram)
{
    panel->frequency = 7040000;
    // Nothing keyed: nothing sent.
    handler->ReleasePtt();
    EXPECT_TRUE(newFrames().isEmpty());
    // Keyed and unkeyed by the other program: nothing left to do.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0);
    handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0);
    newFrames();
    handler->ReleasePtt();
    EXPECT_TRUE(newFrames().isEmpty());
    // Keyed, then the close begins: the other program's PTT-off no longer
    // reaches the radio, so the radio is unkeyed once; the PTT-off that
    // comes then is answered as done, since the radio is back in receive.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    newFrames();
    closing = true;
    // Its PTT-off waits for the close's own release (a run may still have
    // to end first): a 0 now would tell it the radio may still transmit.
    EXPECT_FALSE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0), 0u) << "still keyed";
    handler->ReleasePtt();
    EXPECT_TRUE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0), 7040000u);
    handler->ReleasePtt();
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_FALSE(handler->IsKeyedForRemote());
    // The close cancelled, keyed again, closing again: the PTT-off waits
    // for that close's release as well.
    closing = false;
    handler->Tick();
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0);
    closing = true;
    EXPECT_FALSE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
    handler->ReleasePtt();
    EXPECT_TRUE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
    // Nothing keyed for another program: nothing to wait for.
    closing = false;
    handler->Tick();
    closing = true;
    EXPECT_TRUE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
}

// A close cancelled after it unkeyed the radio: the other program still
// believes it transmits unless it has been answered 0 meanwhile, so its next
// command is answered 0 (it takes that as the loss of the link and ends its
// transmission), and nothing is done for that command.
TEST_F(RemoteCommandTest, ACancelledCloseThatUnkeyedTheRadioIsTold)
{
    const struct {
        const char* name;
        bool keyed;              // the other program had the radio keyed
        int askedWhileClosing;   // the command it sent while the closing box was open, or -1
        uint32_t answer;         // the answer to that command
        uint32_t firstAfter;     // the answer to its first command after the close was cancelled
    } cases[] = {
        {"keyed, not told while closing", true, -1, 0u, 0u},
        {"keyed, told while closing", true, CRemoteCommand::REMOTE_GET_STATUS, 0u, 7040000u},
        {"keyed, its PTT-off done while closing", true, CRemoteCommand::REMOTE_PTT_OFF, 7040000u, 7040000u},
        {"not keyed", false, -1, 0u, 7040000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->frequency = 7040000;
        closing = false;
        if (c.keyed)
            handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0);
        newFrames();
        closing = true;
        handler->ReleasePtt();
        if (c.askedWhileClosing >= 0)
            EXPECT_EQ(handler->Handle(uint32_t(c.askedWhileClosing), 0), c.answer);
        closing = false;  // Cancel
        newFrames();
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, 14070000), c.firstAfter);
        if (c.firstAfter == 0)
            EXPECT_TRUE(newFrames().isEmpty()) << "nothing done for the command answered 0";
        else
            EXPECT_EQ(newFrames(), hexList({"01 40 70 00 01"}));
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0), 7040000u) << "told once";
    }
}

// The program closes before a poll has tried an unconfirmed PTT-off again:
// closing tries it once more, and says so when the radio still does not
// confirm.
TEST_F(RemoteCommandDeafToPttOff, ClosingTriesAnUnconfirmedPttOffAgain)
{
    for (const bool answersAgain : {true, false}) {
        SCOPED_TRACE(answersAgain ? "the radio answers again" : "the radio stays deaf");
        closing = false;
        panel->frequency = 7040000;
        handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        ASSERT_TRUE(sim->setFaultsArmed(true));
        ASSERT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 0u);
        ASSERT_TRUE(handler->IsReleaseOwed());
        ASSERT_TRUE(sim->setFaultsArmed(!answersAgain));
        newFrames();
        notices.clear();

        closing = true;
        handler->ReleasePtt();
        const QList<QByteArray> frames = newFrames();
        ASSERT_FALSE(frames.isEmpty()) << "nothing sent as the program closes";
        EXPECT_EQ(frames.first(), hex("00 00 00 00 88"));
        EXPECT_EQ(handler->IsReleaseOwed(), !answersAgain);
        EXPECT_EQ(notices, answersAgain ? QStringList() : QStringList({CRemoteCommand::NotConfirmedText()}));
        // A PTT-off asked again meanwhile is done only with the radio in receive.
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), answersAgain ? 7040000u : 0u);
        EXPECT_TRUE(newFrames().isEmpty()) << "the radio is left to the close";
        // The other program had unkeyed: it has nothing to be told.
        closing = false;
        EXPECT_NE(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio), 0u);
        if (answersAgain) {
            uint8_t status = 0;
            ASSERT_TRUE(link->ReadTxStatus(status));
            EXPECT_EQ(status, 0xFF);
        }
        ASSERT_TRUE(sim->setFaultsArmed(false));
        handler->RadioRead(false, false);
    }
}

// The connection of the program that keyed the radio closes: the radio is
// returned to receive and the operator told. Another program's connection
// closing changes nothing.
TEST_F(RemoteCommandTest, TheProgramThatKeyedTheRadioGoingAwayUnkeysIt)
{
    panel->frequency = 7040000;
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    newFrames();
    handler->ClientGone(kOther);
    handler->ClientGone(0);
    handler->Service();
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_TRUE(handler->IsKeyedForRemote());

    handler->ClientGone(kBrevio);
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_TRUE(handler->IsReleaseOwed()) << "until it is carried out";
    handler->Service();
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_EQ(notices, QStringList({CRemoteCommand::ClientGoneText(true)}));
    EXPECT_FALSE(handler->IsReleaseOwed());
    handler->Service();
    EXPECT_TRUE(newFrames().isEmpty()) << "once";
    // Unkeyed by itself before it went: nothing to do.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio);
    newFrames();
    handler->ClientGone(kBrevio);
    handler->Service();
    EXPECT_TRUE(newFrames().isEmpty());

    // Gone while the radio answers no poll: not tried then (it would only
    // wait for the radio's time-outs), told, and done once it answers again.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    panel->answering = false;
    notices.clear();
    newFrames();
    handler->ClientGone(kBrevio);
    handler->Service();
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(notices, QStringList({CRemoteCommand::ClientGoneText(false)}));
    EXPECT_TRUE(handler->IsReleaseOwed());
    panel->answering = true;
    handler->RadioRead(true, true);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_EQ(notices.last(), CRemoteCommand::FoundTransmittingText(true));
    EXPECT_FALSE(handler->IsReleaseOwed());
}

// A program that kept asking while the radio was keyed for it and then asks
// nothing has stopped: the radio is returned to receive, the operator told,
// and its next request is answered 0 so that it ends its transmission. One
// whose request waits unread has not stopped, and one that never asks
// anything but its PTT-on is left keyed.
TEST_F(RemoteCommandTest, TheProgramThatKeyedTheRadioFallingSilentUnkeysIt)
{
    panel->frequency = 7040000;
    const auto pass = [&](int ms) {
        for (int t = 0; t < ms; t += CRemoteCommand::kTickMs) {
            sleeper.m_nowMs += CRemoteCommand::kTickMs;
            handler->Tick();
        }
    };
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kOther);
    newFrames();
    pass(2 * CRemoteCommand::kSilentClientMs);
    EXPECT_TRUE(handler->IsKeyedForRemote()) << "never asked after keying";
    EXPECT_TRUE(newFrames().isEmpty());
    handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kOther);

    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    newFrames();
    for (int i = 0; i < 2 * CRemoteCommand::kSilentClientMs / 200; ++i) {
        pass(200);
        // Its polls, and another program's requests that do not count.
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0, kBrevio), 7040000u);
        EXPECT_NE(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kOther), 0u);
    }
    EXPECT_TRUE(handler->IsKeyedForRemote()) << "it kept asking";
    EXPECT_TRUE(newFrames().isEmpty());
    // Silent for long, but a request of it waits unread (this program was busy).
    unread = kBrevio;
    pass(2 * CRemoteCommand::kSilentClientMs);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    unread = 0;
    handler->Tick();
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_EQ(notices, QStringList({CRemoteCommand::ClientSilentText(true)}));
    // Back: told once, by a 0; the other program was never concerned.
    EXPECT_NE(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kOther), 0u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio), 0u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0, kBrevio), 7040000u);

    // A program that polled before it keyed, and stops at once: just under
    // the time it is left keyed.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    newFrames();
    pass(CRemoteCommand::kSilentClientMs - CRemoteCommand::kTickMs);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    pass(CRemoteCommand::kTickMs);
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
}

// The program closes while another has the radio keyed: it unkeys the radio,
// then waits for that program's PTT-off, whose answer tells it whether the
// radio is back in receive, until it asks, its link closes, or the wait is
// over; the requests of other programs do not end the wait.
TEST_F(RemoteCommandDeafToPttOff, ClosingWaitsForThePttOffOfTheProgramItReleased)
{
    const struct {
        const char* name;
        bool deaf;  // the radio does not hear the PTT-off
        std::function<void()> then;
        uint32_t pttOffAnswer;  // 1: the frequency
    } cases[] = {
        {"its PTT-off, radio in receive", false,
         [this] {
             EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u);
         },
         1},
        {"its PTT-off, radio not confirmed", true,
         [this] {
             EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 0u);
         },
         0},
        {"its link closing", true, [this] { handler->ClientGone(kBrevio); }, 0},
        {"the wait over", true,
         [this] { sleeper.m_nowMs += CRemoteCommand::kReleasedClientWaitMs; }, 0},
    };
    panel->frequency = 7040000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closing = false;
        handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        ASSERT_TRUE(sim->setFaultsArmed(c.deaf));
        closing = true;
        // Asked while the close returns the radio to receive: the PTT-off
        // waits for the outcome, the rest is answered 0 at once.
        QList<bool> mayHandle;
        link->SetWaitHook([&] {
            if (mayHandle.isEmpty())
                mayHandle << handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF)
                          << handler->MayHandleNow(CRemoteCommand::REMOTE_GET_STATUS);
        });
        handler->ReleasePtt();
        link->SetWaitHook(nullptr);
        if (c.deaf)  // (a radio that answers keeps nothing waiting)
            EXPECT_EQ(mayHandle, QList<bool>({false, true}));
        EXPECT_TRUE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF));
        EXPECT_TRUE(handler->AwaitsReleasedClient());
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio), 0u);
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kOther), c.deaf ? 0u : 7040000u);
        handler->ClientGone(kOther);
        EXPECT_TRUE(handler->AwaitsReleasedClient()) << "ended by another program";
        c.then();
        EXPECT_FALSE(handler->AwaitsReleasedClient());
        ASSERT_TRUE(sim->setFaultsArmed(false));
        closing = false;
        ASSERT_TRUE(link->SetPtt(false));
        handler->RadioRead(false, false);
    }
    // Nothing keyed for another program when closing: no wait.
    closing = true;
    handler->ReleasePtt();
    EXPECT_FALSE(handler->AwaitsReleasedClient());
}

// The radio keyed for another program is read back in receive, returned
// there by other means (the operator at the radio), and then keyed at its
// microphone: that program's key is over, so nothing released for it later
// (its link closing, its silence, its own PTT-off, this program closing)
// sends the PTT-off that would cut the operator's transmission. A reading
// in receive that may not yet show the key does not count.
TEST_F(RemoteCommandTest, AKeyEndedAtTheRadioIsNotReleasedAgainLater)
{
    panel->frequency = 7040000;
    const struct {
        const char* name;
        bool keyReadFirst;  // a reading showed the radio keyed before it read receive
        std::function<void()> release;
    } cases[] = {
        {"its link closes", true,
         [this] {
             handler->ClientGone(kBrevio);
             handler->Service();
         }},
        {"it falls silent", true,
         [this] {
             sleeper.m_nowMs += CRemoteCommand::kSilentClientMs;
             handler->Tick();
         }},
        {"its PTT-off", true,
         [this] { EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u); }},
        {"this program closes", true,
         [this] {
             closing = true;
             handler->ReleasePtt();
             EXPECT_FALSE(handler->AwaitsReleasedClient());
             closing = false;
         }},
        {"its link closes, the key never read", false,
         [this] {
             handler->ClientGone(kBrevio);
             handler->Service();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio);
        handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        if (c.keyReadFirst) {
            handler->RadioRead(true, false);
        } else {
            // The first reading after the key, too soon to tell.
            handler->RadioRead(false, false);
            EXPECT_TRUE(handler->IsKeyedForRemote());
            sleeper.m_nowMs += CRemoteCommand::kKeyShowsMs;
        }
        // Released at the radio: read in receive.
        ASSERT_TRUE(link->SetPtt(false));
        handler->RadioRead(false, false);
        EXPECT_FALSE(handler->IsKeyedForRemote());
        // Keyed at the microphone.
        ASSERT_TRUE(link->SetPtt(true));
        handler->RadioRead(true, false);
        notices.clear();
        newFrames();
        c.release();
        EXPECT_TRUE(newFrames().isEmpty()) << "the operator's transmission cut";
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(handler->IsReleaseOwed());
        ASSERT_TRUE(link->SetPtt(false));
        handler->RadioRead(false, false);
        handler->ClientGone(kBrevio);
    }
    // Keyed again, its PTT-off unkeys the radio as ever.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    handler->RadioRead(true, false);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
}
