// PSK31 Brevio with its output recorded into a wave file, as the operator
// sets it on the Wave Files page, and transmitting with real keys: F1, and
// Escape half way through the text, from channel 1 and from the Super
// Browser's transmit panel. What the pane marks sent (struck through) is
// what the file holds on air, give or take the character on air as Escape
// came; the rest stays unsent and goes with the next F1, so the file holds
// the whole text once. The file reads right while the program runs and
// after the program was killed.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/WaveDecoder.h"

#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/types.h>

namespace {

const QString kText = QStringLiteral("escape test one two three four five six");
// Escape once this much is on air: the rest is still to go.
constexpr int kEscapeAfter = 16;
// The Super Browser's panel channel on the demonstration's station there.
constexpr int kStation = 1500;

struct Row {
    const char* name;
    bool browser;  // the Super Browser's transmit panel, else channel 1
};

const Row kRows[] = {{"Channel", false}, {"SuperBrowser", true}};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class SentTextWentOnAir : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
    QString Struck() { return BrevioPanes::Struck(Pane()); }
    QString PaneText() { return Text(Pane()); }

    // A transmission of what the pane holds unsent, with F1, until Escape
    // once the pane marks sent what `until` says.
    void Transmit(const std::function<bool()>& until)
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        ASSERT_TRUE(WaitFor(until)) << "marked sent: " << Struck().toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    }

    QString m_output;
};

} // namespace

TEST_P(SentTextWentOnAir, WhatThePaneMarksSentIsWhatTheFileHolds)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    if (GetParam().browser) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(kStation));
    }
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return PaneText() == kText; })) << PaneText().toStdString();

    // Escape half way: the part marked sent went on air, the rest did not.
    Transmit([&] { return Struck().size() >= kEscapeAfter; });
    if (HasFatalFailure())
        return;
    const QString sent = Struck();
    const QString first = OnAir(m_output);
    EXPECT_TRUE(kText.startsWith(sent)) << sent.toStdString();
    EXPECT_LT(sent.size(), kText.size()) << "Escape came too late to leave anything unsent";
    EXPECT_TRUE(testsupport::SameButTheLastCharacter(sent, first))
        << "marked sent \"" << sent.toStdString() << "\", on air \"" << first.toStdString() << "\"";
    EXPECT_EQ(PaneText(), kText) << "the text stays, sent or not";

    // The rest goes with the next F1, after what went before.
    Transmit([&] { return Struck() == kText; });
    if (HasFatalFailure())
        return;
    const QString whole = OnAir(m_output);
    EXPECT_TRUE(whole.startsWith(first) && whole.endsWith(kText.mid(sent.size())))
        << "first \"" << first.toStdString() << "\", then \"" << whole.toStdString() << "\"";

    // A program killed leaves the file as it was.
    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGKILL), 0);
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs()));
    EXPECT_EQ(OnAir(m_output), whole);
}

INSTANTIATE_TEST_SUITE_P(Panes, SentTextWentOnAir, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
