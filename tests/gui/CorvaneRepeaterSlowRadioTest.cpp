// A Repeater Settings button pressed by its access key on a radio that
// answers 400 ms late, in the running program: the button clicks a moment
// after the key, and that click must not land while the front panel's read
// waits for the radio, where the busy link refuses the write and the status
// bar blames the radio. The shift goes to the radio and the sheet shows it.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class RepeaterOnASlowRadio : public testsupport::CorvaneWindows<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:delay=400");
        o.faultsDisarmed = true;
    }
    // The shift bits (byte 1, bits 6-7) of VFO A's record of the band the
    // radio is on.
    int RadioShift()
    {
        const int record = 0x7D + (Radio().eepromByte(0x59) & 0x0F) * 26;
        return Radio().eepromByte(record + 1) >> 6;
    }
    QString Status() { return Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0); }
};

} // namespace

TEST_F(RepeaterOnASlowRadio, AShiftChosenByItsAccessKeyIsWrittenAndShown)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Repeater Settings")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Repeater Settings")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked button:Simplex")) == QLatin1String("1"); }))
        << "the radio's shift: " << RadioShift();
    ASSERT_EQ(RadioShift(), 0);

    ASSERT_TRUE(Radio().setFaultsArmed(true));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")));
    EXPECT_TRUE(WaitFor([&] { return RadioShift() == 1; })) << "not written: " << Status().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked button:Minus")) == QLatin1String("1"); }));
    // Read back as written, at the radio's usual pace: the sheet stays on it
    // and nothing is said against it.
    ASSERT_TRUE(Radio().setFaultsArmed(false));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Refresh")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked button:Minus")) == QLatin1String("1"); }));
    EXPECT_EQ(RadioShift(), 1);
    EXPECT_FALSE(Status().contains(QLatin1String("repeater shift"))) << Status().toStdString();
}
