#pragma once
// The remote-command tests: a front panel whose readings the test sets, the
// handler on the simulator's radio, and radios that answer PTT frames late or
// not at all.
#include "corvane/core/CatLinkTestSupport.h"
#include "corvane/frontpanel/RemoteCommand.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace remotetest {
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

// A radio slow to answer one transmitter-status read.
class RemoteCommandSlowRadio : public RemoteCommandTest {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("late-answer:op=F7,delay=300,count=1")});
    }
};

} // namespace remotetest
