// The radio back in receive: a key not yet read, PTT-offs lost or never
// confirmed, a radio found transmitting when it answers again or at start-up,
// and the warning that it may still transmit.
#include "RemoteCommandTestSupport.h"

#include "shared/Registry.h"

#include <functional>
#include <gtest/gtest.h>

using cattest::hex;
using cattest::hexList;
using namespace remotetest;

// The other program keyed the radio and polls the status. Until a reading
// of the radio shows the key (or its end), the panel still holds the
// receive reading from before it: a slow radio's poll, or one of this
// program's runs holding the poll back, must not make that program take the
// radio for released behind its back.
TEST_F(RemoteCommandTest, AKeyNotYetReadIsReportedTransmitting)
{
    panel->frequency = 7040000;
    panel->sMeter = 6;
    const auto status = [this] { return handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio); };
    const uint32_t receiving = status();
    ASSERT_EQ(receiving >> 24, 0u);
    ASSERT_EQ((receiving >> 8) & 0xFF, 6u);

    ASSERT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio), 7040000u);
    const uint32_t unread = status();
    EXPECT_NE(unread >> 24, 0u) << "the key placed read as receive";
    EXPECT_EQ((unread >> 8) & 0xFF, 0u) << "an S-meter while transmitting";
    EXPECT_EQ(unread & 0x00FF00FFu, receiving & 0x00FF00FFu) << "the other readings kept";

    // A reading too soon to show the key: the key still stands.
    handler->RadioRead(false, false);
    EXPECT_NE(status() >> 24, 0u);
    sleeper.m_nowMs += CRemoteCommand::kKeyShowsMs - 1;
    EXPECT_NE(status() >> 24, 0u);

    // Read in receive once the key would show: released, and said so.
    sleeper.m_nowMs += 1;
    handler->RadioRead(false, false);
    EXPECT_EQ(status(), receiving);

    // Keyed again and read keyed: the readings themselves are told.
    ASSERT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio), 7040000u);
    panel->tx = true;
    panel->sMeter = 0;
    panel->pwr = 9;
    panel->alc = 3;
    handler->RadioRead(true, false);
    EXPECT_EQ(status() >> 24, 0x39u);
    ASSERT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u);
    panel->tx = false;
    panel->sMeter = 6;
    EXPECT_EQ(status(), receiving);
}

// The reply to the other program's PTT-off lost once: the frame goes again
// until the radio reads receive, and the other program is answered as usual.
TEST_F(RemoteCommandOnePttOffLost, PttOffIsResentUntilTheRadioReadsReceive)
{
    panel->frequency = 7040000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio), 7040000u);
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7", "00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_FALSE(handler->IsReleaseOwed());
    EXPECT_TRUE(notices.isEmpty());
    uint8_t status = 0;
    ASSERT_TRUE(link->ReadTxStatus(status));
    EXPECT_EQ(status, 0xFF);
}

// A radio that never reads receive again: the other program is answered 0
// and the operator told; the return to receive stays owed, tried again when
// a poll finds the radio still transmitting, and done with once it reads
// receive.
TEST_F(RemoteCommandDeafToPttOff, AnUnconfirmedPttOffIsAnsweredZeroToldAndTriedAgain)
{
    panel->frequency = 7040000;
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 0u);
    EXPECT_EQ(newFrames().count(hex("00 00 00 00 88")), CCatLink::kReturnToReceiveTries);
    EXPECT_EQ(notices, QStringList({CRemoteCommand::NotConfirmedText()}));
    EXPECT_TRUE(handler->IsReleaseOwed());
    // Its status word still comes: it knows the program serves.
    EXPECT_NE(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio), 0u);

    // The next polls read the radio transmitting: tried again, though not
    // at every poll.
    notices.clear();
    ASSERT_TRUE(sim->setFaultsArmed(false));
    handler->RadioRead(true, false);
    EXPECT_TRUE(newFrames().isEmpty());
    sleeper.m_nowMs += CRemoteCommand::kOwedRetryMs;
    handler->RadioRead(true, false);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_EQ(notices, QStringList({CRemoteCommand::FoundTransmittingText(true)}));
    EXPECT_FALSE(handler->IsReleaseOwed());
    // Read transmitting again (the operator's own microphone): left alone.
    handler->RadioRead(true, false);
    EXPECT_TRUE(newFrames().isEmpty());

    // Owed, then read receiving (unkeyed at the radio): nothing more to do.
    handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 0u);
    ASSERT_TRUE(handler->IsReleaseOwed());
    newFrames();
    handler->RadioRead(false, false);
    EXPECT_FALSE(handler->IsReleaseOwed());
    handler->RadioRead(true, false);
    EXPECT_TRUE(newFrames().isEmpty());
}

// A radio found transmitting when it answers again after failed polls is
// returned to receive, unless a transmission is under way: one keyed for the
// other program, or the program's own Transmit window.
TEST_F(RemoteCommandTest, ARadioFoundTransmittingWhenItAnswersAgainIsReturnedToReceive)
{
    const struct {
        const char* name;
        bool keyedForRemote;
        bool ownOver;
        bool answeringAgain;
        bool returned;
    } cases[] = {
        {"answering again, nothing under way", false, false, true, true},
        {"answering again, the other program's transmission", true, false, true, false},
        {"answering again, the Transmit window's", false, true, true, false},
        {"answering all along", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(link->SetPtt(true));
        if (c.keyedForRemote)
            handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        ownOver = c.ownOver;
        notices.clear();
        newFrames();
        handler->RadioRead(true, c.answeringAgain);
        if (c.returned) {
            EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
            EXPECT_EQ(notices, QStringList({CRemoteCommand::FoundTransmittingText(true)}));
        } else {
            EXPECT_TRUE(newFrames().isEmpty());
            EXPECT_TRUE(notices.isEmpty());
        }
        handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio);
        ownOver = false;
    }
}

// Told that the radio may still be transmitting, whichever way it was
// unkeyed: the warning stands while the radio reads transmitting and goes at
// the first read in receive (unkeyed at the radio, or its PTT-off heard at
// last).
TEST_F(RemoteCommandDeafToPttOff, AWarningThatTheRadioMayTransmitGoesOnceItReadsReceive)
{
    const struct {
        const char* name;
        std::function<void()> unkey;  // with the radio deaf to PTT-off
        QString warning;
    } cases[] = {
        {"the other program's PTT-off",
         [this] {
             EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 0u);
         },
         CRemoteCommand::NotConfirmedText()},
        {"its link closing",
         [this] {
             handler->ClientGone(kBrevio);
             handler->Service();
         },
         CRemoteCommand::ClientGoneText(false)},
        {"the close of the program, then cancelled",
         [this] {
             closing = true;
             handler->ReleasePtt();
             closing = false;
         },
         CRemoteCommand::NotConfirmedText()},
    };
    panel->frequency = 7040000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        ASSERT_TRUE(sim->setFaultsArmed(true));
        notices.clear();
        withdrawn.clear();
        c.unkey();
        ASSERT_EQ(notices, QStringList({c.warning}));
        handler->RadioRead(true, false);
        EXPECT_TRUE(withdrawn.isEmpty()) << "gone while the radio still transmits";

        // Unkeyed at the radio.
        ASSERT_TRUE(sim->setFaultsArmed(false));
        ASSERT_TRUE(link->SetPtt(false));
        handler->RadioRead(false, false);
        EXPECT_EQ(withdrawn, QStringList({c.warning}));
        handler->RadioRead(false, false);
        EXPECT_EQ(withdrawn.size(), 1) << "withdrawn once";
        handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, kBrevio);  // told of the cancelled close
    }

    // Found transmitting, and not confirmed back in receive: then the radio
    // hears the PTT-off when it is tried again.
    ASSERT_TRUE(link->SetPtt(true));
    ASSERT_TRUE(sim->setFaultsArmed(true));
    notices.clear();
    withdrawn.clear();
    handler->RadioRead(true, true);
    ASSERT_EQ(notices, QStringList({CRemoteCommand::FoundTransmittingText(false)}));
    ASSERT_TRUE(sim->setFaultsArmed(false));
    sleeper.m_nowMs += CRemoteCommand::kOwedRetryMs;
    handler->RadioRead(true, false);
    EXPECT_EQ(notices.last(), CRemoteCommand::FoundTransmittingText(true));
    handler->RadioRead(false, false);
    EXPECT_TRUE(withdrawn.isEmpty()) << "the last word said it is in receive: nothing to withdraw";
}

// The radio found transmitting at the program's first read of it: the
// operator is asked, and the Yes returns it. Also one this program keyed
// before it last ended (killed, or its PTT-off unanswered): nothing watched
// it meanwhile, so its own microphone may have keyed it since. Found in
// receive first, or with a transmission under way, nothing happens.
TEST_F(RemoteCommandTest, ARadioFoundTransmittingAtStartUp)
{
    const struct {
        const char* name;
        bool keyedByThisProgram;
        bool firstReadInReceive;
        bool ownOver;
        int asked;
    } cases[] = {
        {"keyed by this program before it ended", true, false, false, 1},
        {"keyed by something else", false, false, false, 1},
        {"keyed after the first read", false, true, false, 0},
        {"keyed by this program after the first read", true, true, false, 0},
        {"the Transmit window keying it at once", true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(link->SetPtt(true));
        EXPECT_TRUE(link->WasKeyedHere());
        if (!c.keyedByThisProgram)
            GetRegistry().WriteString(CCatLink::KeyedMarkerName(), QString());
        NewRun();
        if (c.firstReadInReceive)
            handler->RadioRead(false, false);
        ownOver = c.ownOver;
        asked = 0;
        notices.clear();
        newFrames();
        handler->RadioRead(true, false);
        EXPECT_EQ(asked, c.asked);
        // Nothing goes to the radio unasked.
        EXPECT_TRUE(newFrames().isEmpty());
        EXPECT_TRUE(notices.isEmpty());
        handler->RadioRead(true, false);
        EXPECT_EQ(asked, c.asked) << "asked once";
        if (c.asked) {
            // Yes.
            handler->ReturnFoundTransmitter();
            EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
            EXPECT_EQ(notices, QStringList({CRemoteCommand::FoundTransmittingText(true)}));
        }
        ownOver = false;
        link->SetPtt(false);
        uint8_t status = 0;
        ASSERT_TRUE(link->ReadTxStatus(status));
        EXPECT_EQ(status, 0xFF);
        EXPECT_FALSE(link->WasKeyedHere());
    }
}

// The operator has not yet answered the question about a radio found
// transmitting at start-up when a poll reads the radio in receive: the
// question is withdrawn, once, saying whether this program sent a PTT-off
// meanwhile; his Yes then sends nothing, and a read finding the radio
// transmitting again does not ask again.
TEST_F(RemoteCommandTest, AQuestionOvertakenByTheRadioReadingReceiveIsWithdrawn)
{
    const struct {
        const char* name;
        bool answeringAgain;  // the radio answers again after failed polls, still transmitting
        bool releasedHere;
    } cases[] = {
        {"released at the radio", false, false},
        {"returned to receive for a radio answering again", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(link->SetPtt(true));
        NewRun();
        asked = 0;
        askWithdrawn.clear();
        handler->RadioRead(true, false);
        ASSERT_EQ(asked, 1);
        EXPECT_TRUE(handler->IsAskingRelease());
        if (c.answeringAgain)
            handler->RadioRead(true, true);
        else
            ASSERT_TRUE(sim->keyAtRadio(false));
        EXPECT_TRUE(askWithdrawn.isEmpty()) << "withdrawn before the radio read receive";
        newFrames();
        handler->RadioRead(false, false);
        EXPECT_EQ(askWithdrawn, QList<bool>({c.releasedHere}));
        EXPECT_FALSE(handler->IsAskingRelease());
        handler->RadioRead(false, false);
        EXPECT_EQ(askWithdrawn.size(), 1) << "withdrawn twice";
        // Keyed at the radio again before the operator answered: his Yes
        // answers a question that no longer stands.
        ASSERT_TRUE(sim->keyAtRadio(true));
        handler->RadioRead(true, false);
        handler->FoundTransmitterAnswered(true);
        EXPECT_TRUE(newFrames().isEmpty());
        EXPECT_EQ(asked, 1) << "asked again";
        EXPECT_EQ(askWithdrawn.size(), 1);
        ASSERT_TRUE(sim->keyAtRadio(false));
        handler->RadioRead(false, false);
    }
    // Answered while it stands, the Yes returns the radio to receive.
    ASSERT_TRUE(link->SetPtt(true));
    NewRun();
    handler->RadioRead(true, false);
    newFrames();
    handler->FoundTransmitterAnswered(true);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 88", "00 00 00 00 F7"}));
    EXPECT_FALSE(handler->IsAskingRelease());
}
