// A few characters followed by "[stop]" end their over by themselves in
// the running PSK31 Brevio, its output recorded into a wave file: typed
// into channel 1's transmit pane and sent with F1, typed into the Super
// Browser's transmit panel and sent with F1 there, a macro that sends at
// once clicked in the macros bar, and the beacon's Start (which puts
// "[stop]" after its text itself); keyed by the engine alone, and through
// FT-817 Corvane on the simulated radio, whose journal must show the PTT-off
// frame and a poll reading receive. No Escape, no Stop: the program goes
// back to receive, and the file holds exactly what the pane marks sent,
// "[stop]" never among it.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/MacroFiles.h"
#include "support/WaveDecoder.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

// The Super Browser's panel channel on the demonstration's station there.
constexpr int kStation = 1500;

enum class Way { ChannelF1, SuperBrowserF1, Macro, Beacon };

struct Row {
    const char* name;
    Way way;
    const char* typed;  // into the pane (for the macro: its text, %1 its number)
    bool throughCorvane;
    int txDelayMs;
};

const Row kRows[] = {
    {"ChannelTwo", Way::ChannelF1, "ab[stop]", false, 0},
    {"ChannelOneDefaultDelay", Way::ChannelF1, "a[stop]", false, 100},
    {"ChannelNothingThroughCorvane", Way::ChannelF1, "[stop]", true, 0},
    {"SuperBrowserTwo", Way::SuperBrowserF1, "ab[stop]", false, 0},
    {"MacroTwo", Way::Macro, "q%1[stop]", false, 0},
    {"BeaconTwo", Way::Beacon, "ab", false, 0},
    {"BeaconNothingThroughCorvane", Way::Beacon, "[stop]", true, 100},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// A pane's text as it goes on air: a line end as CR LF, "[stop]" not at all.
QString AsSent(QString text)
{
    return text.remove(QStringLiteral("[stop]"), Qt::CaseInsensitive).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

class StopEndsTheOver : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override
    {
        // Brevio finds FT-817 Corvane soon after it serves.
        return {{QStringLiteral("BREVIO_PROBE_SEARCH_MS"), QStringLiteral("300")}};
    }
    QString Pane() const { return GetParam().way == Way::SuperBrowserF1 ? kBrowserTx : kTx; }
    QString State() { return Ask(QStringLiteral("state")); }
    bool OverUnderWay() { return State().contains(QLatin1String(" over=1 ")); }
};

} // namespace

TEST_P(StopEndsTheOver, WithoutEscapeTheOverEndsAtTheStopAndTheFileHoldsWhatThePaneMarksSent)
{
    const Row& row = GetParam();
    const QString typed = row.way == Way::Macro ? QString::fromLatin1(row.typed).arg(0) : QString::fromLatin1(row.typed);
    if (row.throughCorvane) {
        ASSERT_TRUE(StartCorvane());
        Brevio().SetStoredValue(kPttThroughCorvane, 1);
    }
    Brevio().SetStoredValue(kTxDelay, row.txDelayMs);
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    if (row.way == Way::Macro)
        ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, QString::fromLatin1(row.typed), 0x02));
    ASSERT_TRUE(StartBrevio());
    if (row.throughCorvane)
        ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
            << State().toStdString();
    if (row.way == Way::SuperBrowserF1) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(kStation));
    }
    if (row.way != Way::Macro) {
        ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
        ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == typed; })) << Text(Pane()).toStdString();
    }
    const qsizetype from = row.throughCorvane ? Radio().exchanges().size() : 0;
    const qsizetype ons = row.throughCorvane ? Radio().frames().count(kPttOn) : 0;

    switch (row.way) {
    case Way::ChannelF1:
    case Way::SuperBrowserF1:
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        break;
    case Way::Macro:
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CMacrosBar>item:[0] M0")));
        break;
    case Way::Beacon:
        // Opened on the pane's text, sent once.
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CBeaconDlg|")); }));
        ASSERT_TRUE(WaitFor([&] {
            return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("Beacon"));
        })) << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));
        break;
    }
    const auto keyed = [&] { return row.throughCorvane && Radio().frames().count(kPttOn) > ons; };
    ASSERT_TRUE(WaitFor([&] { return Transmitting() || OverUnderWay() || keyed(); }))
        << "the over never began: " << State().toStdString();
    // Nothing more from the operator: the over ends by itself.
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !OverUnderWay(); }))
        << "still transmitting: " << State().toStdString() << "; the pane marks sent \""
        << MarkedSent(Pane()).toStdString() << "\"";
    if (row.throughCorvane) {
        EXPECT_EQ(Radio().frames().count(kPttOn), ons + 1);
        EXPECT_TRUE(WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(Radio().exchanges(), from); }))
            << "the radio was not returned to receive";
    }
    if (row.way == Way::Beacon)
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Cancel")));

    // All of the text marked sent, and struck through.
    const QString text = row.way == Way::Beacon && !typed.contains(QLatin1String("[stop]"))
                             ? typed + QStringLiteral("[stop]")
                             : typed;
    EXPECT_EQ(Text(Pane()), text);
    EXPECT_EQ(MarkedSent(Pane()), text);
    EXPECT_EQ(Struck(Pane()), text);
    ASSERT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(output) >= 0; })) << "the file ends inside the over";
    EXPECT_EQ(OnAir(output), AsSent(MarkedSent(Pane())));
}

INSTANTIATE_TEST_SUITE_P(Ways, StopEndsTheOver, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
