// A calibration value applied by its access key (Alt+A) on a radio that
// answers 400 ms late, in the running program: the button clicks a moment
// after the key, and that click used to land while the front panel's read
// waited for the radio, so the busy link refused the write and the status
// bar blamed the radio ("gave no sure answer"). Now it is written and shown.
// Ended by TERM while such a value goes to the radio, the value goes as a
// whole and the program ends without reading the table again: the read it
// used to begin was given up before its first address and said so in a box
// of false words ("Cancelled: the rest of the range was not read ... No
// address was asked for ... Reload reads them again").
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <csignal>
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
    // Reads of the calibration pair at the address, from the frame given on.
    qsizetype ReadsOf(int address, qsizetype from)
    {
        return Radio().framesWithOpcode(0xBB, from).count(QString::asprintf("%02x %02x 00 00 bb", address >> 8, address & 0xFF).toLatin1());
    }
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

TEST_F(CalibrationOnASlowRadio, EndedByTermTheValueGoesAndNoReadIsBegunOrToldAsCancelled)
{
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(OpenValue(start));

    // Apply on a radio that answers 400 ms late; TERM once the write has begun.
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")));
    ASSERT_TRUE(WaitFor([&] { return ReadsOf(0x0007, before) > 0; }));
    ASSERT_EQ(::kill(pid_t(Corvane().Pid()), SIGTERM), 0);
    ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();

    // The value went whole; nothing was read again after it.
    const QList<QByteArray> writes = Radio().framesWithOpcode(0xBC, before);
    ASSERT_EQ(writes.size(), 1) << writes.join(',').toStdString();
    EXPECT_EQ(writes.first(), QString::asprintf("00 07 %02x %02x bc", start + 1, Radio().eepromByte(8)).toLatin1());
    EXPECT_EQ(Radio().eepromByte(7), start + 1);
    EXPECT_EQ(ReadsOf(0x0009, before), 0) << "the table was read again";
    const QString said = Corvane().Diagnostics();
    EXPECT_FALSE(said.contains(QLatin1String("No address was asked for"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Calibration: Cancelled"))) << said.toStdString();
}
