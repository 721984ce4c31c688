// PSK31 Brevio ended by the system during an over (kill -TERM, Ctrl+C in its
// terminal, its terminal gone: SIGTERM, SIGINT, SIGHUP) ends the over and
// unkeys the radio before it goes, on either way it keys the radio: through
// FT-817 Corvane on the simulated radio (the radio's journal shows the
// PTT-off), or by the RTS line of its own COM port (a stand-in port that
// writes down every change of its lines).
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QFile>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <tuple>

namespace {

using testsupport::kPttOff;
using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

const QString kText = QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k cq cq cq de qt9xvk qt9xvk qt9xvk pse k");

struct Signal {
    int number;
    const char* name;
};
const Signal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

using Row = std::tuple<bool /* COM port */, Signal>;

class EndedBySignal : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    bool ComPort() const { return std::get<0>(GetParam()); }
    int Number() const { return std::get<1>(GetParam()).number; }
    QString State() { return Ask(QStringLiteral("state")); }
    // The stand-in port's last word on its RTS line: keyed or not.
    bool RtsKeyed() { return testsupport::LastRtsKeyed(m_lines); }
    bool RadioKeyed() { return ComPort() ? RtsKeyed() : testsupport::LastPttKeyed(Radio().frames()); }

    QString m_lines;
};

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    return std::string(std::get<0>(info.param) ? "ComPort" : "Corvane") + std::get<1>(info.param).name;
}

} // namespace

TEST_P(EndedBySignal, TheOverEndsAndTheRadioIsUnkeyedFirst)
{
    Brevio().SetStoredValue(kTxDelay, 0);
    if (ComPort()) {
        // The engine keys COM1's RTS line; the stand-in port tells how it was left.
        m_lines = Brevio().Folder() + QStringLiteral("/com1-lines.txt");
        qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(m_lines));
        Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:"), 1);
        Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:"), 1);
    } else {
        ASSERT_TRUE(StartCorvane());
        Brevio().SetStoredValue(kPttThroughCorvane, 1);
    }
    ASSERT_TRUE(StartBrevio());
    if (!ComPort())
        ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
            << State().toStdString();
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; }));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && RadioKeyed(); })) << State().toStdString();
    const qsizetype offs = ComPort() ? 0 : Radio().frames().count(kPttOff);

    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), Number()), 0);
    EXPECT_TRUE(Brevio().WaitForExit(WaitMs())) << "still running";
    EXPECT_FALSE(RadioKeyed()) << "left keyed";
    if (!ComPort()) {
        EXPECT_EQ(Radio().frames().count(kPttOff), offs + 1);
        EXPECT_TRUE(Corvane().IsRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EndedBySignal, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kSignals)),
                         RowName);

namespace {

// The radio leaves every PTT-off unanswered once its faults are armed:
// FT-817 Corvane cannot confirm that it is back in receive.
class EndedBySignalRadioDeaf : public testsupport::BrevioPanes<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("no-answer:op=88");
        o.faultsDisarmed = true;
    }
};

} // namespace

// Ended by a signal during its over while FT-817 Corvane cannot bring the
// radio back to receive: PSK31 Brevio still ends (nobody is there to answer
// a box), after asking for the PTT-off itself; FT-817 Corvane says that the
// radio did not confirm receive (not that the program that keyed it went).
TEST_F(EndedBySignalRadioDeaf, TheProgramEndsWithoutWaitingForAClick)
{
    Brevio().SetStoredValue(kTxDelay, 0);
    ASSERT_TRUE(StartCorvane());
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] {
        return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("radio")) == QLatin1String("14.070.000");
    })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + kTx)) == kText; }));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && testsupport::LastPttKeyed(Radio().frames()); }));
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype offs = Radio().frames().count(kPttOff);

    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGTERM), 0);
    EXPECT_TRUE(Brevio().WaitForExit(WaitMs())) << "still running";
    EXPECT_GT(Radio().frames().count(kPttOff), offs) << "no PTT-off asked for";
    EXPECT_TRUE(WaitFor([&] {
        return Unescape(CorvaneProbe().Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0) ==
               QStringLiteral("The FT-817 did not confirm that it is back in receive: it may still be transmitting.");
    })) << CorvaneProbe().Ask(QStringLiteral("status")).toStdString();
    EXPECT_TRUE(Corvane().IsRunning());
}

// FT-817 Corvane stops (kill -STOP) during an over, so that the poll under
// way waits for an answer that cannot come; PSK31 Brevio is ended by TERM
// while it waits. It ends cleanly, its closing work done (its window's
// place written), not by a fault in the middle of that wait.
TEST_F(EndedBySignalRadioDeaf, EndedWhileFT817CorvaneIsStoppedItClosesCleanly)
{
    Brevio().SetStoredValue(kTxDelay, 0);
    ASSERT_TRUE(StartCorvane());
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] {
        return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("radio")) == QLatin1String("14.070.000");
    })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + kTx)) == kText; }));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && testsupport::LastPttKeyed(Radio().frames()); }));
    // Written by the closing work only (the window's place, as a rect).
    const QString placement = QStringLiteral("Main frame rect");
    Brevio().SetStoredValue(placement, QVariant());

    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGSTOP), 0);
    // A request of PSK31 Brevio's (the poll of a tick) is left waiting for
    // its answer.
    ASSERT_TRUE(WaitFor([&] {
        return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("awaiting")) == QLatin1String("1");
    })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGTERM), 0);
    const bool ended = Brevio().WaitForExit(WaitMs());
    ::kill(pid_t(Corvane().Pid()), SIGCONT);
    ASSERT_TRUE(ended) << "still running";
    // Its own end on TERM (128 + 15), not a fault (139) in that wait.
    EXPECT_TRUE(Brevio().Diagnostics().contains(QStringLiteral("exit code 143")))
        << Brevio().Diagnostics().toStdString();
    EXPECT_TRUE(Brevio().StoredValue(placement).isValid()) << "the closing work was skipped";
    // Once it runs again, FT-817 Corvane returns the radio to receive: the
    // program that keyed it has gone.
    EXPECT_TRUE(WaitFor([&] { return !testsupport::LastPttKeyed(Radio().frames()); }));
}
