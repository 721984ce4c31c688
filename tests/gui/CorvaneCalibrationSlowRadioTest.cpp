// A calibration value applied by its access key (Alt+A) on a radio that
// answers 400 ms late, in the running program: the button clicks a moment
// after the key, and that click used to land while the front panel's read
// waited for the radio, so the busy link refused the write and the status
// bar blamed the radio ("gave no sure answer"). Now it is written and shown.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

class CalibrationOnASlowRadio : public testsupport::CorvaneWindows<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:delay=400");
        o.faultsDisarmed = true;
    }
    QString Text(const QString& path) { return Ask(QStringLiteral("text ") + path); }
    // Tools > Calibration, HF1 Rx Gain's value window open with the value
    // one up from the radio's, which is given.
    void OpenValue(int& start)
    {
        ASSERT_TRUE(StartCorvane());
        ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Calibration...")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Calibration")));
        const QRegularExpression read(QStringLiteral("HF1 Rx Gain\t0007\t\\d+\t"));
        ASSERT_TRUE(WaitFor([&] { return Unescape(Text(kList)).contains(read); })) << Text(kList).left(200).toStdString();
        ASSERT_TRUE(ClickOn(CorvaneProbe(), kList + QStringLiteral(">item:HF1 Rx Gain"), XInput::kLeft, 2));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCalibrationValueDialog|")); }))
            << Ask(QStringLiteral("modal")).toStdString();
        const QString value = QStringLiteral("CCalibrationValueDialog>#1122");
        ASSERT_TRUE(FocusOn(CorvaneProbe(), value));
        bool number = false;
        start = Text(value).toInt(&number);
        ASSERT_TRUE(number && start >= 0 && start < 255) << Text(value).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Up")));
        ASSERT_TRUE(WaitFor([&] { return Text(value) == QString::number(start + 1); })) << Text(value).toStdString();
    }
    const QString kList = QStringLiteral("CCalibrationDialog>#1078");
};

} // namespace

TEST_F(CalibrationOnASlowRadio, AppliedByItsAccessKeyTheValueIsWrittenAndShown)
{
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(OpenValue(start));
    const QByteArray write = QString::asprintf("00 07 %02x %02x bc", start + 1, Radio().eepromByte(8)).toLatin1();
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")));
    EXPECT_TRUE(WaitFor([&] { return Radio().framesWithOpcode(0xBC, before).contains(write); }))
        << "written: " << Radio().framesWithOpcode(0xBC, before).join(',').toStdString();
    EXPECT_EQ(Radio().eepromByte(7), start + 1);
    // Closed, the table is read again (at the radio's usual pace) and shows it.
    ASSERT_TRUE(Radio().setFaultsArmed(false));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const QRegularExpression shown(QStringLiteral("HF1 Rx Gain\t0007\t%1\t").arg(start + 1));
    EXPECT_TRUE(WaitFor([&] { return Unescape(Text(kList)).contains(shown); })) << Text(kList).left(200).toStdString();
}
