// FT-817 Corvane's status bar in the running program on the simulator, on
// the operator's two screens: a notice about an action the radio was not
// sent or did not take stays until the operator's next action went
// through, and goes then, whether that action tuned the radio or changed
// one of its settings; a setting the radio did not take, told after a
// click that also tuned it, stays through the polls that find that
// frequency taken.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include "support/Simulator.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

const QString kRefusal = QStringLiteral("The FT-817 cannot receive 75.000.000 MHz");
const QString kDisplay = QStringLiteral("CDisplayView>CFrequencyDisplay");

class CorvaneNotices : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect Control(unsigned id) { return ParseRect(Ask(QStringLiteral("control %1").arg(id))); }
    QString Message() { return Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0); }
    bool RadioGot(qsizetype from, const QByteArray& frame)
    {
        for (const QByteArray& f : Radio().frames().mid(from))
            if (f.toHex(' ') == frame)
                return true;
        return false;
    }
    // Return in the main window, the frequency typed over the field's
    // whole text in Enter Frequency, Return, and the window closed; true
    // once the radio got the frame.
    bool EnterFrequency(const QString& typed, const QByteArray& frame)
    {
        const qsizetype before = Radio().frames().size();
        if (!Input().Click(Control(1378).center()) || !WaitUntilActive(CorvaneProbe()) ||
            !Input().Key(QStringLiteral("Return")))
            return false;
        if (!WaitFor([&] { return ActiveTitle() == QLatin1String("Frequency"); })) {
            ADD_FAILURE() << "Enter Frequency did not come up: " << Ask(QStringLiteral("focus")).toStdString();
            return false;
        }
        if (!FocusOn(CorvaneProbe(), QStringLiteral("CFrequencyEntryDialog>CFrequencyEdit")) ||
            !Input().Key(QStringLiteral("End shift+Home")) || !Input().Type(typed) ||
            !Input().Key(QStringLiteral("Return")))
            return false;
        if (!WaitFor([&] { return RadioGot(before, frame); })) {
            ADD_FAILURE() << "the radio did not get " << frame.toStdString();
            return false;
        }
        if (ActiveTitle() == QLatin1String("Frequency") && !Input().Key(QStringLiteral("Escape")))
            return false;
        return WaitUntilActive(CorvaneProbe());
    }
    // A click on the upper (up) or lower (down) part of a digit of the
    // frequency display: it steps the radio by that digit's place.
    bool ClickDigit(int n, bool up)
    {
        QRect r;
        if (!WaitFor([&] {
                r = ParseRect(Ask(QStringLiteral("digit-rect %1 %2").arg(kDisplay).arg(n)));
                return r.isValid();
            })) {
            ADD_FAILURE() << "digit " << n << " does not show";
            return false;
        }
        return Input().Click(QPoint(r.center().x(), up ? r.top() + r.height() / 4 : r.bottom() - r.height() / 4));
    }
};

} // namespace

TEST_P(CorvaneNotices, ARefusalGoesOnceTheNextActionWentThrough)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(WaitFor([&] { return Control(1378).isValid() && Control(1028).isValid(); }))
        << Ask(QStringLiteral("geometry")).toStdString();

    const struct {
        const char* action;
        std::function<bool()> act;  // true once it reached the radio
    } actions[] = {
        {"the 1 MHz digit up, to 77 MHz",
         [&] {
             const qsizetype before = Radio().frames().size();
             return ClickDigit(2, true) && WaitFor([&] { return RadioGot(before, QByteArrayLiteral("07 70 00 00 01")); });
         }},
        {"NB switched",
         [&] {
             const uint8_t nb = Radio().eepromByte(0x57) & 0x20;
             return Input().Click(Control(1028).center()) &&
                    WaitFor([&] { return (Radio().eepromByte(0x57) & 0x20) != nb; });
         }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        // At the bottom of the radio's 76-154 MHz range, one megahertz down
        // is refused.
        ASSERT_TRUE(EnterFrequency(QStringLiteral("76"), QByteArrayLiteral("07 60 00 00 01")));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("digits ") + kDisplay).startsWith(QLatin1String("_76.000")); }))
            << Ask(QStringLiteral("digits ") + kDisplay).toStdString();
        ASSERT_TRUE(ClickDigit(2, false));
        ASSERT_TRUE(WaitFor([&] { return Message().startsWith(kRefusal); }))
            << "no refusal; the status bar reads " << Message().toStdString();
        ASSERT_TRUE(a.act()) << "the action did not reach the radio";
        EXPECT_TRUE(WaitFor([&] { return Message() == QLatin1String("Ready"); }))
            << "the status bar still reads " << Message().toStdString();
    }
}

namespace {
// Dual Watch on, on a radio that keeps no write to the byte that holds it.
class CorvaneSettingNotTaken : public CorvaneNotices {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.pokes << QStringLiteral("0079=18");
        o.faults << QStringLiteral("write-not-stick:addr=0079");
    }
};
} // namespace

TEST_P(CorvaneSettingNotTaken, IsToldAfterTheClickAndStaysThroughThePollsThatFollow)
{
    ASSERT_TRUE(StartCorvane());
    const unsigned kAtoB = 1104;
    const unsigned kNb = 1028;
    ASSERT_TRUE(WaitFor([&] { return Control(kAtoB).isValid() && Control(kNb).isValid(); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    const QString notice = QStringLiteral("The FT-817 did not take the change to DW; it keeps its setting.");

    // A -> B switches Dual Watch off around the copy: the radio keeps it on.
    ASSERT_TRUE(Input().Click(Control(kAtoB).center()));
    ASSERT_TRUE(WaitFor([&] { return Message() == notice; })) << "the status bar reads " << Message().toStdString();
    // Over another button and off it again, through the copy's frequency
    // found taken by the polls that follow.
    const qsizetype told = Radio().frames().size();
    ASSERT_TRUE(Input().MoveMouse(Control(kNb).center()));
    ASSERT_TRUE(Input().MoveMouse(Control(kNb).bottomRight() + QPoint(40, 40)));
    ASSERT_TRUE(WaitFor([&] {
        int polls = 0;
        for (const QByteArray& f : Radio().frames().mid(told))
            polls += f.size() == 5 && uint8_t(f[4]) == 0x03;
        return polls >= 5;
    }));
    EXPECT_EQ(Message(), notice);
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneSettingNotTaken, kScreenSizes, ScreenSizeName);

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneNotices, kScreenSizes, ScreenSizeName);
