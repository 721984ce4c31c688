// PSK31 Brevio with its output recorded into a wave file, as the operator
// sets it on the Wave Files page, and transmitting with real keys and
// clicks, cut short at moments no one chooses: Escape in channel 1's
// transmit pane and in the Super Browser's transmit panel, the Abort entry
// of the macros bar, and the beacon's Stop. What a pane marks sent (struck
// through) is exactly what a receiver prints of the file, over after over:
// a character struck has gone out whole, closed by its gap and with the
// carrier after it that a receiver needs to decide its last bit; one that
// has not is given back unsent and goes with the next start. The file reads
// right while the program runs and after the program was killed. A line
// end goes as CR LF: cut after its CR, it is marked sent and never goes again.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/ProbeClient.h"
#include "support/WaveDecoder.h"
#include "engine/PskTransmitter.h"

#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <sys/types.h>
#include <thread>

namespace {

const QString kText = QStringLiteral("escape test one two three four five six seven eight nine ten eleven twelve "
                                     "thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty");
// The Super Browser's panel channel on the demonstration's station there.
constexpr int kStation = 1500;

enum class Path { Channel, SuperBrowser, Macro, Beacon };

struct Row {
    const char* name;
    Path path;
    int overs;  // each cut short at a moment of its own
};

// Twenty in all.
const Row kRows[] = {
    {"ChannelEscape", Path::Channel, 6},
    {"SuperBrowserEscape", Path::SuperBrowser, 5},
    {"MacrosBarAbort", Path::Macro, 5},
    {"BeaconStop", Path::Beacon, 4},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class SentTextWentOnAir : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    QString Pane() const { return GetParam().path == Path::SuperBrowser ? kBrowserTx : kTx; }
    QString Struck() { return BrevioPanes::Struck(Pane()); }
    QString PaneText() { return Text(Pane()); }
    bool OverUnderWay() { return Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }

    // The over started as the row's path starts it, until it transmits.
    void Start()
    {
        if (GetParam().path == Path::Beacon) {
            ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));
        } else {
            ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
            ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        }
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    }
    // Cut short as the row's path cuts it, until the over has ended.
    void Stop()
    {
        switch (GetParam().path) {
        case Path::Channel:
        case Path::SuperBrowser:
            ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
            break;
        case Path::Macro:
            ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CMacrosBar>item:Abort")));
            break;
        case Path::Beacon:
            ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Stop")));
            break;
        }
        ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !OverUnderWay(); })) << Ask(QStringLiteral("state")).toStdString();
    }
    // The beacon opened on the pane's text (sending it once, as it does at
    // first), not started.
    void OpenBeacon()
    {
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CBeaconDlg|")); }));
        // Clicked once the window manager has given the dialog the keyboard.
        ASSERT_TRUE(WaitFor([&] {
            return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("Beacon"));
        })) << Ask(QStringLiteral("focus")).toStdString();
    }

    QString m_output;
};

} // namespace

TEST_P(SentTextWentOnAir, WhatThePaneMarksSentIsExactlyWhatTheFileHolds)
{
    const Row& row = GetParam();
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    // The built-in Abort entry of the macros bar listed.
    Brevio().SetStoredValue(QStringLiteral("CMacrosBar::m_bIncludeAbort"), 1);
    ASSERT_TRUE(StartBrevio());
    if (row.path == Path::SuperBrowser) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(kStation));
    }
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return PaneText() == kText; })) << PaneText().toStdString();
    if (row.path == Path::Beacon)
        OpenBeacon();
    if (HasFatalFailure())
        return;

    // Escape anywhere from the preamble on to a few characters in; the
    // same moments each run, what lies there as the machine's pace has it.
    std::mt19937 random(68);
    std::uniform_int_distribution<int> moment(100, 2600);
    QString onAir;
    for (int over = 0; over < row.overs; ++over) {
        SCOPED_TRACE("over " + std::to_string(over + 1));
        // The beacon sends its text afresh each time, and leaves of it only
        // what went out; the panes go on after what they marked sent.
        const QString before = row.path == Path::Beacon ? QString() : Struck();
        Start();
        if (HasFatalFailure())
            return;
        // The moment is what this waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        Stop();
        if (HasFatalFailure())
            return;
        const QString sent = Struck();
        ASSERT_TRUE(kText.startsWith(sent)) << "marked sent: " << sent.toStdString();
        ASSERT_TRUE(sent.startsWith(before)) << "marked sent before: " << before.toStdString() << ", now " << sent.toStdString();
        onAir += sent.mid(before.size());
        // An over that got a character out ends with that character's gap
        // and the carrier a receiver decides it by (reversals throughout
        // when cut between characters); read once the file holds its end.
        int reversals = -1;
        ASSERT_TRUE(WaitFor([&] { return (reversals = testsupport::ReversalsAtTheEnd(m_output)) >= 0; }));
        if (sent.size() > before.size())
            EXPECT_GE(reversals, 2 + pskdsp::PskTransmitter::kAbortTailSymbols);
        EXPECT_EQ(OnAir(m_output), onAir) << "struck through \"" << sent.toStdString() << "\"";
        if (row.path != Path::Beacon)
            EXPECT_EQ(PaneText(), kText) << "the text stays, sent or not";
    }
    EXPECT_LT(Struck().size(), kText.size()) << "the Escapes came too late to leave anything unsent";

    // A program killed leaves the file as it was.
    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGKILL), 0);
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs()));
    EXPECT_EQ(OnAir(m_output), onAir);
}

namespace {

// Line ends typed with Return, one after another: each goes on air as CR
// then LF, and an Escape lands in a CR about half the time.
// CR and LF shown, for messages.
std::string Visible(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1String("<CR>")).replace(QLatin1Char('\n'), QLatin1String("<LF>")).toStdString();
}

class LineEndsWentOnAir : public testsupport::BrevioPanes<GuiTest> {
protected:
    int SentCount() { return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("sent")).toInt(); }
};

} // namespace

TEST_F(LineEndsWentOnAir, ALineEndCutAtItsCrIsMarkedSentAndNeverGoesAgain)
{
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QString lineEnds = QStringLiteral("Return ").repeated(40);
    ASSERT_TRUE(Input().Type(QStringLiteral("cq")) && Input().Key(lineEnds) && Input().Type(QStringLiteral("k")))
        << Input().ErrorText().toStdString();
    const QString text = QStringLiteral("cq") + QString(40, QLatin1Char('\n')) + QStringLiteral("k");
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Text(kTx).toStdString();

    // Escape a few line ends into each over: in a CR, its LF, or between.
    constexpr int kOvers = 6;
    std::mt19937 random(68);
    std::uniform_int_distribution<int> moment(1100, 2300);
    QString onAir;
    QString struck;
    int cutAtCr = 0;
    for (int over = 0; over < kOvers; ++over) {
        SCOPED_TRACE("over " + std::to_string(over + 1));
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        // The moment is what this waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }))
            << Ask(QStringLiteral("state")).toStdString();
        // What the pane holds as sent (a line end at its end shows struck
        // only with the line after it).
        const QString sent = text.left(SentCount());
        ASSERT_TRUE(sent.startsWith(struck)) << "marked sent before: " << struck.toStdString();
        QString added = sent.mid(struck.size());
        struck = sent;
        added.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        ASSERT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(output) >= 0; }));
        // Each line end once, CR LF; the last one may have lost its LF to
        // the Escape after its CR went, which a receiver ends the line at.
        const QString decoded = OnAir(output);
        const bool whole = decoded == onAir + added;
        const bool crOnly = added.endsWith(QLatin1String("\r\n")) && decoded == onAir + added.chopped(1);
        EXPECT_TRUE(whole || crOnly) << "on air \"" << Visible(decoded) << "\", marked sent \"" << Visible(onAir + added) << "\"";
        cutAtCr += crOnly ? 1 : 0;
        onAir = decoded;
    }
    EXPECT_LT(struck.size(), text.size()) << "the Escapes came too late to leave anything unsent";
    std::cout << "overs cut after a CR: " << cutAtCr << " of " << kOvers << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Paths, SentTextWentOnAir, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
