// PSK31 Brevio running while the computer's clock steps, as it does when the
// computer sets it from a time server: back an hour, and on a day. What it
// times counts on the steady clock and goes on as if nothing happened. The
// Super Browser keeps its stations and their text (the wall clock made all
// three stations of the demonstration look silent for an hour, and every
// box went within three seconds); the beacon's "Repeat after" counts down
// from its seconds and goes out on time, once (after the step back it
// waited "01:00:04", after the step on it went out at once).
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/SteppedClock.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using testsupport::ClockStep;
using testsupport::kClockSteps;

// How long a station's text stands still before the step: it has ended
// its over, a second's update or two before.
constexpr int kStillMs = 2000;

// The Super Browser's display time, its longest: longer than any station of
// the demonstration keeps quiet, and than the whole test on a busy machine.
// A box then goes only for what the step does; at the usual 30 seconds a
// station quiet since before the step lost its box at its time on a
// machine slow enough, step or no step.
constexpr int kDisplaySeconds = 120;
const QString kBrowserDisplay = QStringLiteral("PSK31Options 2.2 PSK31 m_nBrowserThInactive ....:");

// The beacon repeats this many seconds after each over, of this text (three
// letters: one or two before "[stop]" leave the transmitter on, a fault of
// the transmit path apart from the clock).
constexpr int kRepeatAfter = 3;
const QString kBeaconText = QStringLiteral("qt9");

class BrevioClockStep : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<ClockStep> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override { return m_clock.Environment(); }

    // The clock stepped, and read so by the program.
    void StepTheClock()
    {
        ASSERT_TRUE(m_clock.Step(QString::fromLatin1(GetParam().offset)));
        ASSERT_TRUE(WaitFor([&] {
            return qAbs(Ask(QStringLiteral("wall-clock")).toLongLong() - m_clock.ProgramSeconds()) <= 2;
        })) << "the program reads " << Ask(QStringLiteral("wall-clock")).toStdString() << ", not "
            << m_clock.ProgramSeconds();
    }

    // The Super Browser's boxes of the demonstration's three stations (700,
    // 1000 and 1500 Hz, drifting a little), by channel; not those of noise
    // that a channel took for text.
    QMap<int, QString> Stations()
    {
        QMap<int, QString> stations;
        for (const QString& box : Ask(QStringLiteral("browser-boxes")).split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
            const int frequency = box.section(QLatin1Char(':'), 1, 1).toInt();
            for (int station : {700, 1000, 1500})
                if (qAbs(frequency - station) <= 20)
                    stations.insert(box.section(QLatin1Char(':'), 0, 0).toInt(), box.section(QLatin1Char(':'), 2));
        }
        return stations;
    }
    int BrowserTicks() { return Ask(QStringLiteral("browser-ticks")).toInt(); }

    QString BeaconSays() { return Ask(QStringLiteral("text CBeaconDlg>#1107")); }
    int Overs() { return Ask(QStringLiteral("logged Switching radio to Tx")).toInt(); }

    testsupport::SteppedClock m_clock;
};

} // namespace

TEST_P(BrevioClockStep, TheSuperBrowserKeepsItsStationsAndTheirText)
{
    if (const QString why = testsupport::SteppedClock::Unsupported(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(m_clock.IsReady()) << m_clock.ErrorText().toStdString();
    Brevio().SetStoredValue(kBrowserDisplay, kDisplaySeconds);
    // Every character a box holds came after this.
    QElapsedTimer sinceStart;
    sinceStart.start();
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(false));
    // The three stations, each in a box with its text, one of them at the
    // end of its over: a box whose text stands still. (A station that goes
    // on sending is heard again straight after the step, on the clock as
    // it is then.)
    QMap<int, QString> before;
    QMap<int, qint64> changed;
    QElapsedTimer steady;
    steady.start();
    ASSERT_TRUE(WaitFor([&] {
        const QMap<int, QString> now = Stations();
        bool still = false;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                changed[it.key()] = steady.elapsed();
            still = still || steady.elapsed() - changed.value(it.key()) >= kStillMs;
        }
        before = now;
        return before.size() >= 3 && still;
    }, StartMs())) << Ask(QStringLiteral("browser-boxes")).toStdString();

    StepTheClock();
    if (HasFatalFailure())
        return;
    // Five updates on: the wall clock took every box within three seconds.
    const int ticks = BrowserTicks();
    ASSERT_TRUE(WaitFor([&] { return BrowserTicks() >= ticks + 5; })) << "the Super Browser stopped updating";
    const QMap<int, QString> after = Stations();
    // Within the display time of every box's last character, or what went
    // may have gone at its time.
    ASSERT_LT(sinceStart.elapsed(), kDisplaySeconds * 1000)
        << "looked " << sinceStart.elapsed() << " ms after the start, past the display time";
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const int channel = it.key();
        EXPECT_TRUE(after.value(channel).startsWith(it.value()))
            << "[" << channel << "] showed \"" << it.value().toStdString() << "\" before the step, after it "
            << (after.contains(channel) ? "\"" + after.value(channel).toStdString() + "\"" : std::string("no box"))
            << "; the boxes: " << Ask(QStringLiteral("browser-boxes")).toStdString();
    }
}

TEST_P(BrevioClockStep, TheBeaconRepeatsOnTimeAndOnce)
{
    if (const QString why = testsupport::SteppedClock::Unsupported(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(m_clock.IsReady()) << m_clock.ErrorText().toStdString();
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(kBeaconText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kBeaconText; })) << Text(kTx).toStdString();
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CBeaconDlg|")); }));
    ASSERT_TRUE(WaitFor([&] {
        return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("Beacon"));
    })) << Ask(QStringLiteral("focus")).toStdString();
    // "Repeat after": typed into its seconds.
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CBeaconDlg>#1103")));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(Input().Type(QString::number(kRepeatAfter)));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text CBeaconDlg>#1103")) == QString::number(kRepeatAfter); }))
        << Ask(QStringLiteral("text CBeaconDlg>#1103")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));

    // The first over ends and the countdown begins; the clock steps in it.
    QElapsedTimer steady;
    steady.start();
    ASSERT_TRUE(WaitFor([&] { return BeaconSays().startsWith(QLatin1String("Waiting... ")); }))
        << BeaconSays().toStdString();
    qint64 ended = steady.elapsed();
    ASSERT_EQ(Overs(), 1);
    StepTheClock();
    if (HasFatalFailure())
        return;

    // Twice: counting down from its seconds, the next over on time, once.
    const QRegularExpression countdown(QStringLiteral("^Waiting\\.\\.\\. 00:00:0[0-%1]$").arg(kRepeatAfter));
    for (int over = 2; over <= 3; ++over) {
        SCOPED_TRACE("over " + std::to_string(over));
        QStringList said;
        qint64 started = -1;
        WaitFor([&] {
            if (Overs() >= over) {
                started = steady.elapsed();
                return true;
            }
            const QString now = BeaconSays();
            if (said.isEmpty() || said.last() != now)
                said << now;
            return false;
        }, 3 * kRepeatAfter * 1000);
        const auto wrong = std::find_if(said.cbegin(), said.cend(), [&](const QString& text) {
            return !countdown.match(text).hasMatch() && text != QLatin1String("Waiting...") &&
                   text != QLatin1String("Starting...");
        });
        EXPECT_EQ(wrong, said.cend()) << "the beacon said \"" << (wrong != said.cend() ? wrong->toStdString() : "")
                                      << "\" while it waited: " << said.join(QStringLiteral(" / ")).toStdString();
        ASSERT_GE(started, 0) << "no over in " << 3 * kRepeatAfter << " s; the beacon said: "
                              << said.join(QStringLiteral(" / ")).toStdString();
        // The end and the start are seen a poll late each.
        EXPECT_GE(started - ended, kRepeatAfter * 1000 - 1000) << "the over came early";
        EXPECT_LE(started - ended, kRepeatAfter * 1000 + 3000) << "the over came late";
        ASSERT_TRUE(WaitFor([&] { return !Transmitting() && BeaconSays().startsWith(QLatin1String("Waiting... ")); }))
            << BeaconSays().toStdString();
        ended = steady.elapsed();
        EXPECT_EQ(Overs(), over) << "more than one over went out";
    }
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Stop")));
    EXPECT_TRUE(WaitFor([&] { return BeaconSays() == QLatin1String("- Rx -"); })) << BeaconSays().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, BrevioClockStep, ::testing::ValuesIn(kClockSteps),
                         [](const ::testing::TestParamInfo<ClockStep>& info) { return std::string(info.param.name); });
