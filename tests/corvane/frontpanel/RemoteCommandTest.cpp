#include "corvane/core/CatLinkTestSupport.h"
#include "corvane/core/RadioWait.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "shared/Registry.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using cattest::hex;
using cattest::hexList;

namespace {
// A front panel whose readings the test sets; its tuning and poll go to the
// radio over the real link.
struct PanelState final : CRemotePanel {
    explicit PanelState(CCatLink& l) : link(l) {}
    CCatLink& link;
    uint32_t frequency = 0;
    bool att = false, ipo = false, narrow = false, nb = false;
    uint8_t mode = 0xFF;
    int sMeter = 0, agc = 0, pwr = 0, alc = 0;
    bool tx = false;
    QList<uint32_t> undo;

    uint32_t GetFrequency() const override { return frequency; }
    void SetFrequency(uint32_t hz) override
    {
        undo << frequency;
        link.SetFrequencyHz(hz);
    }
    void PollRadio(bool) override
    {
        uint32_t bytes = 0;
        uint8_t m = 0;
        if (link.ReadFrequencyAndMode(bytes, m)) {
            const auto* b = reinterpret_cast<const uint8_t*>(&bytes);
            uint32_t tens = 0;
            for (int i = 0; i < 4; ++i)
                tens = tens * 100 + (b[i] >> 4) * 10 + (b[i] & 0x0F);
            frequency = tens * 10;
            mode = m;
        }
    }
    bool IsAttenuatorOn() const override { return att; }
    bool IsIpoOn() const override { return ipo; }
    bool IsNarrowOn() const override { return narrow; }
    bool IsNoiseBlankerOn() const override { return nb; }
    uint8_t GetMode() const override { return mode; }
    int GetSMeter() const override { return sMeter; }
    int GetAgc() const override { return agc; }
    bool IsShowingTxMeter() const override { return tx; }
    int GetTxMeter() const override { return pwr; }
    int GetAlcMeter() const override { return alc; }
    bool IsRadioAnswering() const override { return answering; }
    bool answering = true;
};

class RemoteCommandTest : public cattest::SimLink {
protected:
    void SetUp() override
    {
        start(RadioOptions());
        panel = std::make_unique<PanelState>(*link);
        NewRun();
        // The program's first poll, which found the radio in receive.
        handler->RadioRead(false, false);
        newFrames();
    }
    // The program started (again), on the same radio.
    void NewRun()
    {
        handler = std::make_unique<CRemoteCommand>(
            *link, CRemoteCommand::Hooks{[this]() -> CRemotePanel* { return withPanel ? panel.get() : nullptr; },
                                         [this] { return closing; }, [this] { ++activations; },
                                         [this](const QString& text) { notices << text; },
                                         [this] { return ownOver; },
                                         [this](CRemoteCommand::ClientId client) { return client == unread; },
                                         [this](const QString& text) { withdrawn << text; },
                                         [this] { ++asked; },
                                         [this](bool releasedHere) { askWithdrawn << releasedHere; }});
    }
    virtual testsupport::Simulator::Options RadioOptions() const { return {}; }
    std::unique_ptr<PanelState> panel;
    std::unique_ptr<CRemoteCommand> handler;
    bool withPanel = true;
    bool closing = false;
    bool ownOver = false;
    CRemoteCommand::ClientId unread = 0;  // a connection with a request not read yet
    int activations = 0;
    QStringList notices;
    QStringList withdrawn;  // notices that went
    int asked = 0;          // the operator asked whether a radio found transmitting goes to receive
    QList<bool> askWithdrawn;  // that question withdrawn: whether this program had sent a PTT-off meanwhile
};
// A radio that does not acknowledge the first PTT-on frame.
class RemoteCommandDeafRadio : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        testsupport::Simulator::Options o;
        o.faults << QStringLiteral("no-answer:op=08,count=1");
        return o;
    }
};
// A radio whose acknowledgement of the first PTT-on comes after the link
// stopped waiting for it: it keyed all the same.
class RemoteCommandLateKeyAnswer : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        testsupport::Simulator::Options o;
        o.faults << QStringLiteral("late-answer:op=08,delay=900,count=1");
        return o;
    }
};
} // namespace

TEST_F(RemoteCommandLateKeyAnswer, PttOnTheRadioTookLateIsAnsweredAsDone)
{
    panel->frequency = 7040000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0), 7040000u);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    EXPECT_TRUE(link->IsKnownTransmitting());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RemoteCommandDeafRadio, PttOnTheRadioDidNotTakeIsAnsweredZero)
{
    panel->frequency = 7040000;
    // The sender is told the radio is not keyed; it may have keyed without
    // answering, so closing still unkeys it.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0), 0u);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0), 7040000u);
    // Unanswered, the PTT-on is judged by the transmitter status, which
    // reads receive.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 08", "00 00 00 00 F7", "00 00 00 00 08"}));
}

TEST_F(RemoteCommandTest, PttOnWhileTheRadioScansIsRefusedWithNothingSent)
{
    panel->frequency = 7040000;
    {
        const CCatLink::ScanStart scanStart(*link);
        ASSERT_TRUE(scanStart.Allowed());
        link->StartScanningUp();
    }
    ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
    newFrames();
    // The refusal the other program stops its over on.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, 7), 0u);
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_EQ(notices, QStringList({CRemoteCommand::ScanningText()}));
    EXPECT_TRUE(newFrames().isEmpty());

    // The scan stopped, its next over is keyed.
    link->StopScanning();
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, 7), 7040000u);
    EXPECT_TRUE(handler->IsKeyedForRemote());
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 08"}));
    EXPECT_NE(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, 7), 0u);
}

TEST_F(RemoteCommandTest, ALostRadioGivesNoFrequency)
{
    panel->frequency = 7040000;
    panel->answering = false;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0), 0u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_AGC, 1), 0u);
    // The status word still has its bit 0: it never reads as a lost link.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0) & 1u, 1u);
    panel->answering = true;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0), 7040000u);
}

TEST_F(RemoteCommandTest, TuneSetsTheFrequencyPollsAndAnswersTheNewOne)
{
    link->SetFrequencyHz(14070000);
    panel->PollRadio(false);
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_UP, 200), 14070200u);
    EXPECT_EQ(newFrames(), hexList({"01 40 70 20 01", "00 00 00 00 03"}));
    EXPECT_EQ(panel->undo, QList<uint32_t>({14070000}));
    // Down is the same command: the sign is in the argument.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_DOWN, -1200), 14069000u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_FREQUENCY, 0), 14069000u);
}

TEST_F(RemoteCommandTest, FrequenciesTheRadioCannotTakeSendNothing)
{
    panel->frequency = 1000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_DOWN, -1000), 1000u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_DOWN, -5000), 1000u);
    panel->frequency = 999999000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_UP, 1000), 999999000u);
    // An offset that would wrap 32 bits.
    panel->frequency = 4000000000u;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_UP, 2000000000), 4000000000u);
    for (int32_t f : {0, -5, 1000000000, INT32_MAX, INT32_MIN})
        handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, f);
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_TRUE(panel->undo.isEmpty());

    // Nor one it encodes but cannot receive; its highest one goes.
    handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, 999999999);
    handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, 60000000);
    EXPECT_TRUE(newFrames().isEmpty());
    handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, 470000000);
    EXPECT_EQ(newFrames(), hexList({"47 00 00 00 01"}));
    EXPECT_EQ(CRemoteCommand::TunedFrequency(4000000000u, INT32_MIN), -1);
    EXPECT_EQ(CRemoteCommand::TunedFrequency(1000, -2000), -1);
    EXPECT_EQ(CRemoteCommand::TunedFrequency(999999000, 999), 999999999);
}

TEST_F(RemoteCommandTest, SetFrequencyIsTenHzUnitsWithoutPollOrUndo)
{
    panel->frequency = 14070000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_FREQUENCY, 7035005), 14070000u);
    EXPECT_EQ(newFrames(), hexList({"00 70 35 00 01"}));
    EXPECT_TRUE(panel->undo.isEmpty());
}

TEST_F(RemoteCommandTest, PttAgcDigAndTheUnknownCodes)
{
    panel->frequency = 7040000;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0), 7040000u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0), 7040000u);
    // PTT off, and the radio read back in receive.
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 08", "00 00 00 00 88", "00 00 00 00 F7"}));

    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_AGC, 2), 7040000u);
    EXPECT_EQ(sim->eepromByte(0x57) & 0x03, 2);
    newFrames();
    // AGC codes the radio does not know are ignored, not turned into Auto.
    handler->Handle(CRemoteCommand::REMOTE_SET_AGC, 7);
    handler->Handle(CRemoteCommand::REMOTE_SET_AGC, -1);
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(sim->eepromByte(0x57) & 0x03, 2);

    panel->mode = 0x0A;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_DIG, 0x20) & 0x21, 0x21u);
    EXPECT_EQ(newFrames(), hexList({"0A 00 00 00 07"}));

    for (uint32_t code : {11u, 14u, 16u, 99u, 0xFFFFFFFFu})
        EXPECT_EQ(handler->Handle(code, 5), 7040000u) << code;
    EXPECT_TRUE(newFrames().isEmpty());

    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_ACTIVATE, 0), 7040000u);
    EXPECT_EQ(activations, 1);
}

TEST_F(RemoteCommandTest, StatusWord)
{
    panel->att = true;
    panel->sMeter = 5;
    panel->agc = 2;
    panel->mode = 0x8A;  // DIG with the narrow bit
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0), 0x20523u);
    panel->att = false;
    panel->ipo = panel->narrow = panel->nb = true;
    panel->mode = 0x01;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0), 0x2051Du);

    // Transmitting: PWR 9 and ALC 3 in the top byte, S-meter 0.
    panel->sMeter = 0;
    panel->tx = true;
    panel->pwr = 9;
    panel->alc = 3;
    const uint32_t word = handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0);
    EXPECT_EQ(word >> 24, 0x39u);
    EXPECT_EQ((word >> 8) & 0xFF, 0u);
    panel->alc = 15;
    panel->pwr = 15;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0) >> 24, 0xFFu);
}

TEST_F(RemoteCommandTest, BandRecordSwitchesWriteTheRecordAndAnswerTheOldStatus)
{
    // VFO A on 20 m: ATT is bit 4 of byte 2 of that band's record.
    const int record = 0x7D + link->GetVfoABand() * 26;
    newFrames();
    const uint32_t word = handler->Handle(CRemoteCommand::REMOTE_SET_ATT, 0x02);
    EXPECT_EQ(word & 0x02, 0u);  // the status of the last poll, before the change
    EXPECT_TRUE(sim->eepromByte(record + 2) & 0x10);
    handler->Handle(CRemoteCommand::REMOTE_SET_IPO, 0x04);
    EXPECT_TRUE(sim->eepromByte(record + 2) & 0x20);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_FILTER, 0x08) & 1, 1u);
    EXPECT_TRUE(sim->eepromByte(record + 1) & 0x10);
    handler->Handle(CRemoteCommand::REMOTE_SET_NB, 0x10);
    EXPECT_TRUE(sim->eepromByte(0x57) & 0x20);
}

TEST_F(RemoteCommandTest, WithoutAPanel)
{
    withPanel = false;
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_UP, 200), 0u);
    EXPECT_TRUE(newFrames().isEmpty());
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0), 1u);
    // The band record cannot be located: nothing is written.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_ATT, 0x02), 1u);
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_FILTER, 0x08), 1u);
    EXPECT_TRUE(newFrames().isEmpty());
    // PTT still keys the radio.
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0), 0u);
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 08"}));
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_SET_NB, 0x10), 1u);
}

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

namespace {
// A radio that leaves PTT-off frames unanswered (and so keeps transmitting)
// once its faults are armed.
class RemoteCommandDeafToPttOff : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer:op=88")});
    }
};

class RemoteCommandOnePttOffLost : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        testsupport::Simulator::Options o;
        o.faults << QStringLiteral("no-answer:op=88,count=1");
        return o;
    }
};

constexpr CRemoteCommand::ClientId kBrevio = 7;
constexpr CRemoteCommand::ClientId kOther = 8;
} // namespace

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

namespace {
// A radio slow to answer one transmitter-status read.
class RemoteCommandSlowRadio : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("late-answer:op=F7,delay=300,count=1")});
    }
};
} // namespace

// A request that needs the radio waits while an exchange or a run is under
// way (a PTT-off only for the exchange); readings of the last poll do not.
// Reached all the same (no gate), it is answered 0 with nothing sent, never
// as done.
TEST_F(RemoteCommandSlowRadio, RequestsThatNeedTheRadioWaitTheirTurn)
{
    panel->frequency = 7040000;
    const uint32_t needRadio[] = {CRemoteCommand::REMOTE_TUNE_UP,     CRemoteCommand::REMOTE_TUNE_DOWN,
                                  CRemoteCommand::REMOTE_PTT_ON,      CRemoteCommand::REMOTE_PTT_OFF,
                                  CRemoteCommand::REMOTE_SET_ATT,     CRemoteCommand::REMOTE_SET_IPO,
                                  CRemoteCommand::REMOTE_SET_FILTER,  CRemoteCommand::REMOTE_SET_FREQUENCY,
                                  CRemoteCommand::REMOTE_SET_NB,      CRemoteCommand::REMOTE_SET_AGC,
                                  CRemoteCommand::REMOTE_SET_DIG};
    const uint32_t readings[] = {CRemoteCommand::REMOTE_GET_FREQUENCY, CRemoteCommand::REMOTE_GET_STATUS,
                                 CRemoteCommand::REMOTE_ACTIVATE, 11u, 14u, 99u};
    for (uint32_t code : needRadio)
        EXPECT_TRUE(handler->MayHandleNow(code)) << code;
    {
        const CRadioWait wait(link.get(), nullptr, QStringLiteral("FT-817 Manager"), QStringLiteral("Reading"));
        // Between two steps of a run only a PTT-off goes.
        for (uint32_t code : needRadio)
            EXPECT_EQ(handler->MayHandleNow(code), code == CRemoteCommand::REMOTE_PTT_OFF) << code;
        // A run that keeps them waiting answers them busy.
        for (uint32_t code : needRadio)
            EXPECT_EQ(handler->TurnOf(code, CRemoteCommand::BusyAfterMs(code)) == CRemoteCommand::Turn::Busy,
                      code != CRemoteCommand::REMOTE_PTT_OFF)
                << code;
        // A PTT-on's 0 would tell the other program that the radio was lost:
        // it waits out that program's own patience (which tells it was busy).
        EXPECT_EQ(handler->TurnOf(CRemoteCommand::REMOTE_PTT_ON, 2 * CRemoteCommand::kBusyAfterMs),
                  CRemoteCommand::Turn::Wait);
        for (uint32_t code : readings)
            EXPECT_TRUE(handler->MayHandleNow(code)) << code;
        closing = true;
        EXPECT_TRUE(handler->MayHandleNow(CRemoteCommand::REMOTE_PTT_OFF)) << "answered 0 at once";
        closing = false;
    }

    // Inside an exchange that waits for the radio.
    ASSERT_TRUE(sim->setFaultsArmed(true));
    QList<uint32_t> answers;
    QList<bool> mayHandle;
    link->SetWaitHook([&] {
        if (!answers.isEmpty())
            return;
        for (uint32_t code : needRadio) {
            mayHandle << handler->MayHandleNow(code);
            answers << handler->Handle(code, 0x1E, kBrevio);
        }
    });
    uint8_t status = 0;
    link->ReadTxStatus(status);
    link->SetWaitHook(nullptr);
    ASSERT_EQ(answers.size(), int(std::size(needRadio))) << "the wait hook ran";
    EXPECT_EQ(mayHandle, QList<bool>(answers.size(), false));
    EXPECT_EQ(answers, QList<uint32_t>(answers.size(), 0u));
    EXPECT_EQ(newFrames(), hexList({"00 00 00 00 F7"}));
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

// A PTT-on the radio answers as already keyed: two transmissions share the
// transmitter and the first to end ends both, so the operator is told; not
// when the same program keys again. What is told holds while they last: it
// goes once the radio reads receive, and only then.
TEST_F(RemoteCommandTest, APttOnFindingTheRadioKeyedAlreadyIsTold)
{
    const struct {
        const char* name;
        bool transmitWindow;  // the Transmit window keyed the radio
        bool atTheRadio;      // keyed by the radio's own microphone
        bool sameProgram;     // the same program keyed it before
        QStringList told;
    } cases[] = {
        {"the Transmit window's transmission", true, false, false, {CRemoteCommand::AlreadyKeyedText(true)}},
        {"keyed at the radio", false, true, false, {CRemoteCommand::AlreadyKeyedText(false)}},
        {"its own PTT-on again", false, false, true, {}},
        {"the radio in receive", false, false, false, {}},
    };
    panel->frequency = 7040000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.transmitWindow || c.atTheRadio)
            ASSERT_TRUE(link->SetPtt(true));
        ownOver = c.transmitWindow;
        if (c.sameProgram)
            handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio);
        notices.clear();
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, kBrevio), 7040000u);
        EXPECT_EQ(notices, c.told);
        EXPECT_TRUE(handler->IsKeyedForRemote());
        withdrawn.clear();
        handler->RadioRead(true, false);
        EXPECT_TRUE(withdrawn.isEmpty()) << "gone while the radio still transmits";
        EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_OFF, 0, kBrevio), 7040000u);
        ownOver = false;
        handler->RadioRead(false, false);
        EXPECT_EQ(withdrawn, c.told) << "stays once both transmissions have ended";
        withdrawn.clear();
        handler->RadioRead(false, false);
        EXPECT_TRUE(withdrawn.isEmpty()) << "withdrawn twice";
    }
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
