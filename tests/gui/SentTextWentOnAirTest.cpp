// PSK31 Brevio with its output recorded into a wave file, as the operator
// sets it on the Wave Files page, and transmitting with real keys and
// clicks, cut short at moments no one chooses: Escape in channel 1's
// transmit pane and in the Super Browser's transmit panel, the Abort entry
// of the macros bar, and the beacon's Stop. What a pane marks sent (struck
// through) is exactly what a receiver prints of the file, over after over,
// line ends included: a character struck has gone out whole, closed by its
// gap and with the carrier after it that a receiver needs to decide its last
// bit; one that has not is given back unsent and goes with the next start.
// The file reads right while the program runs and after the program was
// killed. A line end goes as CR LF, whole: cut in its CR, the over ends
// once the LF has gone too, and both are marked sent.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/WaveDecoder.h"
#include "engine/PskTransmitter.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <random>
#include <string>
#include <sys/types.h>
#include <thread>

namespace {

// Line ends every few words.
const QString kText = QStringLiteral("escape test one two\nthree four five\nsix seven eight nine\nten eleven\ntwelve "
                                     "thirteen fourteen\nfifteen sixteen seventeen\neighteen nineteen twenty");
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

// A pane's text as it goes on air: a line end as CR LF.
QString AsSent(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

using testsupport::Printed;
using testsupport::Visible;

class SentTextWentOnAir : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    QString Pane() const { return GetParam().path == Path::SuperBrowser ? kBrowserTx : kTx; }
    // What the pane marks sent; struck through as far as a line end at its
    // end, whose strike shows only with the line after it.
    QString Sent()
    {
        const QString sent = MarkedSent(Pane());
        const QString struck = Struck(Pane());
        EXPECT_TRUE(struck == sent || (sent.endsWith(QLatin1Char('\n')) && struck == sent.chopped(1)))
            << "struck through \"" << Visible(struck) << "\", marked sent \"" << Visible(sent) << "\"";
        return sent;
    }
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
    // Each line typed, then Return.
    const QStringList lines = kText.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(Input().Type(lines[i]) && (i + 1 == lines.size() || Input().Key(QStringLiteral("Return"))))
            << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return PaneText() == kText; })) << Visible(PaneText());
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
        const QString before = row.path == Path::Beacon ? QString() : Sent();
        Start();
        if (HasFatalFailure())
            return;
        // The moment is what this waits for.
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        Stop();
        if (HasFatalFailure())
            return;
        const QString sent = Sent();
        ASSERT_TRUE(kText.startsWith(sent)) << "marked sent: " << Visible(sent);
        ASSERT_TRUE(sent.startsWith(before)) << "marked sent before: " << Visible(before) << ", now " << Visible(sent);
        onAir += AsSent(sent.mid(before.size()));
        // An over that got a character out ends with that character's gap
        // and the carrier a receiver decides it by (reversals throughout
        // when cut between characters); read once the file holds its end.
        int reversals = -1;
        ASSERT_TRUE(WaitFor([&] { return (reversals = testsupport::ReversalsAtTheEnd(m_output)) >= 0; }));
        if (sent.size() > before.size())
            EXPECT_GE(reversals, 2 + pskdsp::PskTransmitter::kAbortTailSymbols);
        EXPECT_EQ(Visible(OnAir(m_output)), Visible(onAir)) << "marked sent \"" << Visible(sent) << "\"";
        if (row.path != Path::Beacon)
            EXPECT_EQ(PaneText(), kText) << "the text stays, sent or not";
    }
    EXPECT_LT(Sent().size(), kText.size()) << "the Escapes came too late to leave anything unsent";

    // A program killed leaves the file as it was.
    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGKILL), 0);
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs()));
    EXPECT_EQ(Visible(OnAir(m_output)), Visible(onAir));
}

namespace {

// Lines ended with Return, one after another, each line end going on air as
// CR then LF. Escape comes as soon as the pane shows a line end sent, while
// the CR of the next one plays: the over ends once that CR has gone out
// with its LF, and the pane marks both sent.
struct LineEndRow {
    const char* name;
    bool browser;  // the Super Browser's transmit panel, else channel 1
};

const LineEndRow kLineEndRows[] = {{"ChannelEscape", false}, {"SuperBrowserEscape", true}};

void PrintTo(const LineEndRow& row, std::ostream* os)
{
    *os << row.name;
}

class LineEndsWentOnAir : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<LineEndRow> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
    int OnAirCount() { return Ask(QStringLiteral("on-air ") + Pane()).toInt(); }
};

} // namespace

TEST_P(LineEndsWentOnAir, EscapeWhileACrPlaysEndsTheOverAfterItsLfAndBothAreMarkedSent)
{
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    if (GetParam().browser) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(kStation));
    }
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    const QString lineEnds = QStringLiteral("Return ").repeated(40);
    ASSERT_TRUE(Input().Type(QStringLiteral("cq")) && Input().Key(lineEnds) && Input().Type(QStringLiteral("k")))
        << Input().ErrorText().toStdString();
    const QString text = QStringLiteral("cq") + QString(40, QLatin1Char('\n')) + QStringLiteral("k");
    ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == text; })) << Text(Pane()).toStdString();

    constexpr int kOvers = 5;
    std::mt19937 random(68);
    std::uniform_int_distribution<int> lineEndsIn(1, 3);
    QString onAir;
    QString sent;
    for (int over = 0; over < kOvers; ++over) {
        SCOPED_TRACE("over " + std::to_string(over + 1));
        const int before = OnAirCount();
        ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        // A line end or a few into the over ("cq" first), the next CR on
        // air: it plays for a fifth of a second, so asked for often.
        const int until = before + lineEndsIn(random) + (over == 0 ? 2 : 0);
        QElapsedTimer clock;
        clock.start();
        while (OnAirCount() < until && clock.elapsed() < WaitMs())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(OnAirCount(), until);
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }))
            << Ask(QStringLiteral("state")).toStdString();
        const QString now = MarkedSent(Pane());
        ASSERT_TRUE(text.startsWith(now)) << "marked sent: " << Visible(now);
        ASSERT_TRUE(now.startsWith(sent)) << "marked sent before: " << Visible(sent) << ", now " << Visible(now);
        onAir += AsSent(now.mid(sent.size()));
        sent = now;
        ASSERT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(output) >= 0; }));
        EXPECT_EQ(Visible(OnAir(output)), Visible(onAir));
    }
    EXPECT_LT(sent.size(), text.size()) << "the Escapes came too late to leave anything unsent";
}

INSTANTIATE_TEST_SUITE_P(Paths, LineEndsWentOnAir, ::testing::ValuesIn(kLineEndRows),
                         [](const ::testing::TestParamInfo<LineEndRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Paths, SentTextWentOnAir, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
