// FT-817 Corvane and PSK31 Brevio linked, running while the computer's
// clock steps back an hour and on a day, as it does when the computer sets
// it from a time server: Corvane's front panel polls the radio at its pace,
// its Scan Band window keeps the scanning radio to its range, and Brevio's
// Radio bar follows the scanning radio's frequency through Corvane, as
// before the step.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"
#include "support/SteppedClock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testsupport::ClockStep;
using testsupport::kClockSteps;

constexpr int kScanByte = 0x79;  // the scan bits of the radio's EEPROM
constexpr uint8_t kScanBits = 0x60;
constexpr uint32_t kHighTenHz = 1402000;  // 14.020 MHz, the top of the range

class CorvaneClockStep : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<ClockStep> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override { return m_clock.Environment(); }

    // The clock stepped, and read so by both programs.
    void StepTheClock()
    {
        ASSERT_TRUE(m_clock.Step(QString::fromLatin1(GetParam().offset)));
        for (ProbeClient* probe : {&CorvaneProbe(), &BrevioProbe()})
            ASSERT_TRUE(WaitFor([&] {
                return qAbs(probe->Ask(QStringLiteral("wall-clock")).toLongLong() - m_clock.ProgramSeconds()) <= 2;
            })) << probe->Name().toStdString() << " reads " << probe->Ask(QStringLiteral("wall-clock")).toStdString()
                << ", not " << m_clock.ProgramSeconds();
    }

    bool RadioScans() { return (Radio().eepromByte(kScanByte) & kScanBits) != 0; }
    // Brevio's Radio bar: the frequency it shows.
    QString BrevioRadio() { return ProbeClient::Field(BrevioProbe().Ask(QStringLiteral("state")), QStringLiteral("radio")); }
    // The Scan Band window has run the radio past the top of its range and
    // sent it back to the bottom since the exchange numbered from.
    bool SentBackFromTheTop(qsizetype from)
    {
        bool above = false;
        for (const testsupport::Simulator::Exchange& e : Radio().exchanges().mid(from)) {
            if (e.frame.size() == 5 && uint8_t(e.frame[4]) == 0x03 && e.reply.size() == 5)
                above = above || e.reply.left(4).toHex().toUInt() > kHighTenHz;
            if (above && e.frame.toHex(' ') == "01 40 00 00 01")
                return true;
        }
        return false;
    }
    // The front panel's polls since the exchange numbered from: each reads
    // the transmitter status twice, at its start and at its end.
    int PollsFrom(qsizetype from)
    {
        static const QByteArray readTxStatus = QByteArray::fromHex("00000000F7");
        int reads = 0;
        for (const testsupport::Simulator::Exchange& e : Radio().exchanges().mid(from))
            reads += e.frame == readTxStatus ? 1 : 0;
        return reads / 2;
    }

    testsupport::SteppedClock m_clock;
};

} // namespace

TEST_P(CorvaneClockStep, ThePollTheBandScanAndTheLinkGoOn)
{
    if (const QString why = testsupport::SteppedClock::Unsupported(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(m_clock.IsReady()) << m_clock.ErrorText().toStdString();
    ASSERT_TRUE(StartCorvaneAndBrevio());
    ASSERT_TRUE(WaitFor([&] { return BrevioRadio().contains(QLatin1Char('.')); }))
        << "PSK31 Brevio's Radio bar shows " << BrevioRadio().toStdString();
    QString why;
    ASSERT_TRUE(ActivateCorvane(&why)) << why.toStdString();

    // Scanning > Band over 14.000 to 14.020 MHz, started with Enter.
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > Band")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Scan Band")));
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
    } edges[] = {{"CScanBandDialog>#1416", "14.0", "_14.000 MHz"}, {"CScanBandDialog>#1083", "14.02", "_14.020 MHz"}};
    for (const auto& e : edges) {
        const QString field = QString::fromLatin1(e.field);
        ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")) && Input().Type(QString::fromLatin1(e.typed)))
            << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + field) == QLatin1String(e.shown); }))
            << Ask(QStringLiteral("text ") + field).toStdString();
    }
    qsizetype from = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return RadioScans() && ActiveTitle() == QLatin1String("Scan Band (Scanning)"); }))
        << "active: " << ActiveTitle().toStdString();
    ASSERT_TRUE(WaitFor([&] { return SentBackFromTheTop(from); })) << "the scan does not keep to the range";

    StepTheClock();
    if (HasFatalFailure())
        return;
    from = Radio().exchanges().size();
    QElapsedTimer steady;
    steady.start();
    // Brevio shows the frequency moving as the radio scans.
    QSet<QString> shown;
    EXPECT_TRUE(WaitFor([&] {
        shown << BrevioRadio();
        return shown.size() >= 3;
    })) << "PSK31 Brevio's Radio bar stays at " << BrevioRadio().toStdString();
    EXPECT_TRUE(WaitFor([&] { return SentBackFromTheTop(from); })) << "the scan does not keep to the range";
    // Five polls a second; more than half of them at least.
    ASSERT_TRUE(WaitFor([&] { return steady.elapsed() >= 2000; }));
    EXPECT_GE(PollsFrom(from), int(steady.elapsed() / 200 / 2)) << "in " << steady.elapsed() << " ms";

    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !RadioScans() && ActiveTitle() == QLatin1String("Scan Band"); }))
        << "the radio " << (RadioScans() ? "scans" : "does not scan") << "; active: " << ActiveTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, CorvaneClockStep, ::testing::ValuesIn(kClockSteps),
                         [](const ::testing::TestParamInfo<ClockStep>& info) { return std::string(info.param.name); });
