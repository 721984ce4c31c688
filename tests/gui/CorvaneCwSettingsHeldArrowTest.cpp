// CW Settings' speed arrow held with the mouse on a radio that answers
// 400 ms late, in the running program. The wait window that comes up while
// the change is written took the release of the button, and the arrow went
// on stepping by itself: every write ended with one more wpm sent, up to the
// top of the range, long after the operator had let go. Now the arrow stops
// when it is let go.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

namespace {

class CwSettingsArrowHeld : public testsupport::CorvaneWindows<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:delay=400");
        o.faultsDisarmed = true;
    }
    // The keyer speed (wpm) the radio holds: EEPROM 0x62 bits 0-5 + 4.
    int RadioSpeed() { return (Radio().eepromByte(0x62) & 0x3F) + 4; }
    QString SpeedText() { return Ask(QStringLiteral("text CCWSettingsDialog>#1092")); }
    // Writes of the speed's byte among the frames from the one given on.
    qsizetype SpeedWrites(qsizetype from)
    {
        qsizetype count = 0;
        const QList<QByteArray> writes = Radio().framesWithOpcode(0xBC, from);
        for (const QByteArray& frame : writes)
            count += frame.startsWith("00 62 ") ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(CwSettingsArrowHeld, OnASlowRadioItStopsWhenLetGo)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+w")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("CW Settings")));
    const int start = RadioSpeed();
    ASSERT_LT(start, 50);
    ASSERT_TRUE(WaitFor([&] { return SpeedText() == QString::number(start); })) << SpeedText().toStdString();

    // The up arrow pressed, and held until the wait window has come up over
    // the box, and a moment more.
    const QRect arrows = ParseRect(Ask(QStringLiteral("locate CCWSettingsDialog>#1093")));
    ASSERT_TRUE(arrows.isValid());
    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Press(QPoint(arrows.center().x(), arrows.top() + arrows.height() / 4)));
    const bool waited = WaitFor([&] { return Ask(QStringLiteral("modal")).contains(QLatin1String("CW Settings")); }, 5000);
    QElapsedTimer held;
    held.start();
    WaitFor([&] { return held.elapsed() > 1000; }, 2000);
    ASSERT_TRUE(Input().Release());
    EXPECT_TRUE(waited) << "no wait window: " << Ask(QStringLiteral("modal")).toStdString();

    // Let go, the writes end: none for six seconds (each takes some four on
    // this radio), well before the top of the range.
    qsizetype writes = SpeedWrites(before);
    QElapsedTimer quiet;
    quiet.start();
    const bool stopped = WaitFor(
        [&] {
            const qsizetype now = SpeedWrites(before);
            if (now != writes) {
                writes = now;
                quiet.restart();
            }
            return quiet.elapsed() > 6000;
        },
        40000);
    EXPECT_TRUE(stopped) << "still writing after the arrow was let go: " << writes << " writes, the radio at "
                         << RadioSpeed() << " wpm";
    EXPECT_GT(RadioSpeed(), start);
    EXPECT_LE(RadioSpeed(), start + 4) << "from " << start;
}
