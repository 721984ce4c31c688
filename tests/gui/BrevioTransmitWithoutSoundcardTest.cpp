// PSK31 Brevio keying the simulated radio through FT-817 Corvane, both
// programs running, with real keys and clicks, while its sound card does not
// run: stopped with Soundcard > Start, or never started because its input
// could not be opened. Every way to start an over (F1, F2, the Tx menu, a
// macro that sends at once, the beacon, the Super Browser's transmit panel)
// keys nothing (no PTT-on frame reaches the radio), and the program says why
// in the channel (or the Super Browser) and in its status bar. An over whose
// card is stopped while it runs ends with the radio unkeyed. And Transmit
// with Autostop with all text already sent ends the over by itself.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/MacroFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::kPttOff;
using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

const QString kStopped = QStringLiteral("Not transmitting: the sound card is stopped (Soundcard > Start starts it)");
const QString kFailed = QStringLiteral("Not transmitting: the sound card did not start: Can't open wave file for input");
const QString kAllSent = QStringLiteral("All text sent, press Escape to stop");
const QString kAllSentEnding = QStringLiteral("All text sent, stopping");
const QString kText = QStringLiteral("cq cq de qt9xvk");

class WithoutSoundcard : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString State() { return Ask(QStringLiteral("state")); }
    // Channel 1's status pane: the rest of the state, blanks and all.
    QString ChannelStatus() { return State().section(QStringLiteral(" status="), 1); }
    QString StatusMessage() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    QString BrowserStatus()
    {
        return Unescape(Ask(QStringLiteral("text CSuperFrame>QStatusBar"))).section(QLatin1Char('|'), 1, 1);
    }
    int Logged(const QString& text) { return Ask(QStringLiteral("logged ") + text).toInt(); }
    int Count(const QByteArray& frame) { return int(Radio().frames().count(frame)); }
    bool RadioKeyed() { return testsupport::LastPttKeyed(Radio().frames()); }
    bool SoundcardRuns() { return Ask(QStringLiteral("action Start")).endsWith(QLatin1String("checked=1")); }

    // Both programs up, Brevio keying the radio through Corvane without a
    // delay; with a recording that cannot be opened, its sound card fails
    // to start and it says so.
    void StartBoth(bool bFailingInput)
    {
        ASSERT_TRUE(StartCorvane());
        Brevio().SetStoredValue(kPttThroughCorvane, 1);
        Brevio().SetStoredValue(kTxDelay, 0);
        // The built-in Tx entry of the macros bar listed.
        Brevio().SetStoredValue(QStringLiteral("CMacrosBar::m_bIncludeTxOn"), 1);
        ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, QStringLiteral("macro %1 de qt9xvk"), 0x02));
        if (bFailingInput) {
            ASSERT_TRUE(LaunchBrevio({}, Brevio().Folder() + QStringLiteral("/gone.wav")));
            ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Soundcard"),
                                  QStringLiteral("Error starting soundcard 0: Can't open wave file for input")));
            ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs())) << Brevio().Diagnostics().toStdString();
        } else {
            ASSERT_TRUE(StartBrevio());
        }
        ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
            << State().toStdString();
    }

    // Text typed into channel 1's transmit pane.
    void TypeText()
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; }));
    }
};

// One way of starting an over.
struct Start {
    const char* name;
    std::function<bool()> act;
    bool browser;  // said in the Super Browser's status, else channel 1's
};

// The ways of starting an over, a few to a case: all of them in one case
// outlast its time limit on a machine loaded several times over its cores.
enum class Ways { Keys, Menu, Macros, Beacon, SuperBrowser };

struct Refusal {
    bool failedInput;  // the recording could not be opened, else the card was stopped
    Ways ways;
    const char* name;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

const Refusal kRefusals[] = {
    {false, Ways::Keys, "StoppedCardKeys"},
    {false, Ways::Menu, "StoppedCardMenu"},
    {false, Ways::Macros, "StoppedCardMacros"},
    {false, Ways::Beacon, "StoppedCardBeacon"},
    {false, Ways::SuperBrowser, "StoppedCardSuperBrowser"},
    {true, Ways::Keys, "InputThatFailedKeys"},
    {true, Ways::Menu, "InputThatFailedMenu"},
    {true, Ways::Macros, "InputThatFailedMacros"},
    {true, Ways::Beacon, "InputThatFailedBeacon"},
    {true, Ways::SuperBrowser, "InputThatFailedSuperBrowser"},
};

class Refused : public WithoutSoundcard, public ::testing::WithParamInterface<Refusal> {
protected:
    std::vector<Start> Starts(Ways ways)
    {
        const auto key = [this](const char* name) {
            return [this, name] { return FocusOn(BrevioProbe(), kTx) && Input().Key(QLatin1String(name)); };
        };
        const auto menu = [this](const char* path) {
            return [this, path] { return ChooseMenu(BrevioProbe(), QLatin1String(path)); };
        };
        const auto click = [this](const char* target) {
            return [this, target] { return ClickOn(BrevioProbe(), QLatin1String(target)); };
        };
        switch (ways) {
        case Ways::Keys:
            return {{"F1", key("F1"), false}, {"F2", key("F2"), false}};
        case Ways::Menu:
            return {{"Tx > Transmit", menu("Tx > Transmit"), false},
                    {"Tx > Transmit with Autostop", menu("Tx > Transmit with Autostop"), false}};
        case Ways::Macros:
            return {{"Tx entry of the macros bar", click("CMacrosBar>item:Tx"), false},
                    {"macro that sends at once", click("CMacrosBar>item:[0] M0"), false}};
        case Ways::Beacon:
            return {{"beacon", [this] {
                         // Clicked once the window manager has given the dialog the keyboard.
                         return ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")) &&
                                WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CBeaconDlg|")); }) &&
                                WaitFor([&] {
                                    return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("Beacon"));
                                }) &&
                                ClickOn(BrevioProbe(), QStringLiteral("button:Start"));
                     }, false}};
        case Ways::SuperBrowser:
            return {{"Super Browser F1", [this] {
                         return OpenSuperBrowser() && FocusOn(BrevioProbe(), kBrowserTx) &&
                                Input().Type(QStringLiteral("cq")) && Input().Key(QStringLiteral("F1"));
                     }, true}};
        }
        return {};
    }
};

} // namespace

TEST_P(Refused, NothingKeysTheRadioAndTheProgramSaysWhy)
{
    const bool failedInput = GetParam().failedInput;
    StartBoth(failedInput);
    if (HasFatalFailure())
        return;
    if (!failedInput) {
        ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")));
        ASSERT_TRUE(WaitFor([&] { return !SoundcardRuns(); })) << Ask(QStringLiteral("action Start")).toStdString();
    }
    const QString why = failedInput ? kFailed : kStopped;
    TypeText();
    if (HasFatalFailure())
        return;

    const int ons = Count(kPttOn);
    for (const Start& start : Starts(GetParam().ways)) {
        SCOPED_TRACE(start.name);
        const int told = Logged(why);
        ASSERT_TRUE(start.act()) << Input().ErrorText().toStdString();
        // Refused, or (wrongly) started.
        EXPECT_TRUE(WaitFor([&] { return Logged(why) > told || Count(kPttOn) > ons || Transmitting(); }))
            << "nothing happened: " << State().toStdString();
        // Said once for the start, in the log and the status bar, and where it was started.
        EXPECT_EQ(Logged(why), told + 1) << State().toStdString();
        EXPECT_TRUE(StatusMessage().startsWith(why)) << StatusMessage().toStdString();
        if (start.browser)
            EXPECT_TRUE(BrowserStatus().startsWith(why)) << BrowserStatus().toStdString();
        else
            EXPECT_TRUE(ChannelStatus().startsWith(why)) << State().toStdString();
        EXPECT_FALSE(Transmitting());
        EXPECT_EQ(Count(kPttOn), ons) << "the radio was keyed";
        EXPECT_FALSE(RadioKeyed());
        if (QLatin1String(start.name) == QLatin1String("beacon")) {
            // The beacon rests and says why, instead of waiting to start.
            EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text CBeaconDlg>#1107")).startsWith(why); }))
                << Ask(QStringLiteral("text CBeaconDlg>#1107")).toStdString();
            EXPECT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Cancel")));
            EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }));
        }
    }
    EXPECT_EQ(ProbeClient::Field(State(), QStringLiteral("sent")), QStringLiteral("0")) << "nothing handed on";
    if (failedInput || GetParam().ways != Ways::Keys)
        return;

    // The card started again, F1 keys the radio and Escape unkeys it.
    ASSERT_EQ(Ask(QStringLiteral("channel 1")), QStringLiteral("ok"));
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")));
    ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    EXPECT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    EXPECT_EQ(Count(kPttOn), ons + 1);
    const int offs = Count(kPttOff);
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); })) << State().toStdString();
    EXPECT_EQ(Count(kPttOff), offs + 1);
}

INSTANTIATE_TEST_SUITE_P(Causes, Refused, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The card stopped (Soundcard > Start) during an over: the over ends and the
// radio is unkeyed; with the card stopped F1 and F2 key nothing, and Escape
// is harmless.
TEST_F(WithoutSoundcard, AnOverWhoseCardStopsEndsUnkeyedAndNothingKeysAfterIt)
{
    StartBoth(false);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    TypeText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    const int ons = Count(kPttOn);
    const int offs = Count(kPttOff);

    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")));
    EXPECT_TRUE(WaitFor([&] { return Count(kPttOff) == offs + 1 && !RadioKeyed(); })) << "the radio stays keyed";
    EXPECT_TRUE(WaitFor([&] { return !Transmitting(); })) << State().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !SoundcardRuns(); }));

    for (const char* key : {"F1", "F2", "Escape"}) {
        SCOPED_TRACE(key);
        const int told = Logged(kStopped);
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Key(QLatin1String(key)));
        if (QLatin1String(key) != QLatin1String("Escape")) {
            EXPECT_TRUE(WaitFor([&] { return Logged(kStopped) > told || Count(kPttOn) > ons || Transmitting(); }))
                << "nothing happened: " << State().toStdString();
            EXPECT_EQ(Logged(kStopped), told + 1) << State().toStdString();
        }
        EXPECT_EQ(Count(kPttOn), ons) << "keyed with the card stopped";
        EXPECT_FALSE(RadioKeyed());
        EXPECT_FALSE(Transmitting());
    }
}

// Escape while the transmit delay runs: the radio keyed through FT-817
// Corvane, the engine's transmitter not started, and with the card left
// running or stopped meanwhile (Soundcard > Start). The engine will report
// no end of that over, so Escape ends it: the radio is unkeyed once and read
// back in receive, and nothing was sent.
class EngineNotTransmitting : public WithoutSoundcard, public ::testing::WithParamInterface<bool> {};

TEST_P(EngineNotTransmitting, EscapeUnkeysTheRadio)
{
    const bool stopCard = GetParam();
    ASSERT_TRUE(StartCorvane());
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    // Far longer than the steps below take.
    Brevio().SetStoredValue(kTxDelay, 60000);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
        << State().toStdString();
    ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    TypeText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return RadioKeyed(); })) << State().toStdString();
    if (stopCard) {
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")));
        ASSERT_TRUE(WaitFor([&] { return !SoundcardRuns(); }));
        ASSERT_TRUE(RadioKeyed());
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    }
    const qsizetype at = Radio().exchanges().size();

    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), at); }))
        << "the radio stays keyed: " << State().toStdString();
    EXPECT_EQ(Radio().frames().mid(at).count(kPttOff), 1);
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_TRUE(Struck(kTx).isEmpty()) << "marked sent: " << Struck(kTx).toStdString();
    EXPECT_EQ(Count(kPttOn), 1);
}

INSTANTIATE_TEST_SUITE_P(Card, EngineNotTransmitting, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Stopped" : "Running");
                         });

// As on the operator's first start, channel 1's transmit pane not yet
// shown: F1 with the card stopped shows it, with the reason in the
// channel's status, as a start shows it with the over.
TEST_F(WithoutSoundcard, ARefusalShowsTheChannelsReason)
{
    ASSERT_TRUE(StartCorvane());
    ProgramProcess& brevio = NewBrevio();
    brevio.SetStoredValue(kPttThroughCorvane, 1);
    brevio.SetStoredValue(kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
        << State().toStdString();
    ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Soundcard > Start")));
    ASSERT_TRUE(WaitFor([&] { return !SoundcardRuns(); }));
    ASSERT_FALSE(ParseRect(Ask(QStringLiteral("locate ") + kTx)).isValid()) << "the transmit pane shows already";
    const int ons = Count(kPttOn);

    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Logged(kStopped) > 0 || Count(kPttOn) > ons || Transmitting(); }))
        << "nothing happened: " << State().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + kTx)).isValid(); }))
        << "the channel's reason is out of sight";
    EXPECT_TRUE(ChannelStatus().startsWith(kStopped)) << State().toStdString();
    EXPECT_TRUE(StatusMessage().startsWith(kStopped)) << StatusMessage().toStdString();
    EXPECT_EQ(Count(kPttOn), ons) << "the radio was keyed";
    EXPECT_FALSE(Transmitting());
}

// Transmit with Autostop (F2) once all of the pane went out ("To send: 0"):
// the radio is keyed for the moment the engine needs, the channel says all
// text was sent and the over is ending (not waiting for Escape), and the
// over ends by itself with the radio unkeyed.
TEST_F(WithoutSoundcard, TransmitWithAutostopWithNothingLeftEndsByItself)
{
    StartBoth(false);
    if (HasFatalFailure())
        return;
    TypeText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    // All of it on the air (marked sent), nothing left: "To send: 0".
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && Struck(kTx) == kText && ChannelStatus() == kAllSent; }))
        << State().toStdString() << " sent: " << Struck(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !RadioKeyed(); }))
        << State().toStdString() << "; PTT off asked " << Logged(QStringLiteral("Switching radio to Rx")) << " times; "
        << StatusMessage().toStdString();
    ASSERT_EQ(Struck(kTx), kText) << "all of it stays sent";
    const int ons = Count(kPttOn);
    const int offs = Count(kPttOff);

    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    bool allSentShown = false;
    EXPECT_TRUE(WaitFor([&] {
        const QString state = State();
        allSentShown = allSentShown || (state.startsWith(QLatin1String("tx=1 ")) && state.endsWith(kAllSentEnding));
        return Count(kPttOn) == ons + 1 && Count(kPttOff) == offs + 1 && !RadioKeyed() && !Transmitting();
    })) << "still on the air: " << State().toStdString();
    EXPECT_TRUE(allSentShown) << "the channel never said all text was sent and the over is ending";
    EXPECT_EQ(ChannelStatus(), QStringLiteral("Receiving"));
}
