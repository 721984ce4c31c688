// The remote-command handler's requests and their answers: the frequency,
// tuning, PTT-on, the switches, the status word and band records, and the
// requests that wait for the radio.
#include "RemoteCommandTestSupport.h"

#include "corvane/core/RadioWait.h"

#include <gtest/gtest.h>
#include <iterator>

using cattest::hexList;
using namespace remotetest;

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

// Keyed, a scanning radio transmits wherever the scan took it; a step from
// the frequency the panel last read lands wherever the scan went since; a
// switch goes into the record the panel last saw; a frequency set is undone
// by the scan's next turn. Only the PTT-off goes to the radio.
TEST_F(RemoteCommandTest, RequestsWhileTheRadioScansAreRefusedWithNothingSent)
{
    panel->frequency = 7040000;
    {
        const CCatLink::ScanStart scanStart(*link);
        ASSERT_TRUE(scanStart.Allowed());
        link->StartScanningUp();
    }
    ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
    newFrames();
    // Each answered as it is when carried out (0 for the PTT-on, else the
    // frequency or the status word) as things stand, nothing written.
    const QByteArray eeprom = sim->eeprom();
    const uint32_t status = handler->Handle(CRemoteCommand::REMOTE_GET_STATUS, 0, 7);
    const struct {
        CRemoteCommand::Command command;
        int32_t argument;
        uint32_t answer; // the refusal the other program tells its operator by
    } requests[] = {
        {CRemoteCommand::REMOTE_PTT_ON, 0, 0},
        {CRemoteCommand::REMOTE_TUNE_UP, 200, 7040000},
        {CRemoteCommand::REMOTE_TUNE_DOWN, -200, 7040000},
        {CRemoteCommand::REMOTE_SET_FREQUENCY, 1407400, 7040000},
        {CRemoteCommand::REMOTE_SET_ATT, 0x02, status},
        {CRemoteCommand::REMOTE_SET_IPO, 0x04, status},
        {CRemoteCommand::REMOTE_SET_FILTER, 0x08, status},
        {CRemoteCommand::REMOTE_SET_NB, 0x10, status},
        {CRemoteCommand::REMOTE_SET_AGC, 1, 7040000},
        {CRemoteCommand::REMOTE_SET_DIG, 0x20, status},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(int(r.command));
        notices.clear();
        EXPECT_EQ(handler->Handle(r.command, r.argument, 7), r.answer);
        EXPECT_EQ(notices, QStringList({CRemoteCommand::ScanningText(r.command)}));
        EXPECT_TRUE(newFrames().isEmpty());
    }
    EXPECT_EQ(sim->eeprom(), eeprom);
    EXPECT_FALSE(handler->IsKeyedForRemote());
    EXPECT_TRUE(panel->undo.isEmpty());

    // The scan stopped, the next step is taken and the next over keyed.
    link->StopScanning();
    newFrames();
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_TUNE_UP, 200, 7), 7040200u);
    EXPECT_EQ(newFrames(), hexList({"00 70 40 20 01", "00 00 00 00 03"}));
    EXPECT_EQ(handler->Handle(CRemoteCommand::REMOTE_PTT_ON, 0, 7), 7040200u);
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
