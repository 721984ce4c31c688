// CW Settings' speed arrow held with the mouse on a radio that answers
// 400 ms late, in the running program. The wait window that comes up while
// the change is written took the release of the button, and the arrow went
// on stepping by itself: every write ended with one more wpm sent, up to the
// top of the range, long after the operator had let go. Now the arrow stops
// when it is let go.
// On a radio a little slow (50 ms), with no wait window, the arrow steps on
// while a write waits: such a step found the link taken, and the status bar
// said the radio "gave no sure answer" to a read it was never asked. Now
// each step goes once the write before it is over.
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
        o.faults << QStringLiteral("late-answer:delay=%1").arg(LatenessMs());
        o.faultsDisarmed = true;
    }
    virtual int LatenessMs() const { return 400; }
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
    // CW Settings opened with Ctrl+W; the radio's speed, shown in it.
    void Open(int& start)
    {
        ASSERT_TRUE(StartCorvane());
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+w")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("CW Settings")));
        start = RadioSpeed();
        ASSERT_LT(start, 40);
        ASSERT_TRUE(WaitFor([&] { return SpeedText() == QString::number(start); })) << SpeedText().toStdString();
    }
    // The speed's up arrow, pressed on the radio made slow.
    void PressUp(qsizetype& before)
    {
        const QRect arrows = ParseRect(Ask(QStringLiteral("locate CCWSettingsDialog>#1093")));
        ASSERT_TRUE(arrows.isValid());
        ASSERT_TRUE(Radio().setFaultsArmed(true));
        before = Radio().frames().size();
        ASSERT_TRUE(Input().Press(QPoint(arrows.center().x(), arrows.top() + arrows.height() / 4)));
    }
    // Until no speed is written for quietMs; false if writes go on for
    // longer than ms.
    bool UntilWritesStop(qsizetype before, int quietMs, int ms)
    {
        qsizetype writes = SpeedWrites(before);
        QElapsedTimer quiet;
        quiet.start();
        return WaitFor(
            [&] {
                const qsizetype now = SpeedWrites(before);
                if (now != writes) {
                    writes = now;
                    quiet.restart();
                }
                return quiet.elapsed() > quietMs;
            },
            ms);
    }
    static void Hold(int ms)
    {
        QElapsedTimer held;
        held.start();
        WaitFor([&] { return held.elapsed() > ms; }, ms + 1000);
    }
};

class CwSettingsArrowHeldOnAQuickerRadio : public CwSettingsArrowHeld {
protected:
    int LatenessMs() const override { return 50; }
};

} // namespace

TEST_F(CwSettingsArrowHeld, OnASlowRadioItStopsWhenLetGo)
{
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(Open(start));
    // Held until the wait window has come up over the box, and a moment more.
    qsizetype before = 0;
    ASSERT_NO_FATAL_FAILURE(PressUp(before));
    const bool waited = WaitFor([&] { return Ask(QStringLiteral("modal")).contains(QLatin1String("CW Settings")); }, 5000);
    Hold(1000);
    ASSERT_TRUE(Input().Release());
    EXPECT_TRUE(waited) << "no wait window: " << Ask(QStringLiteral("modal")).toStdString();

    // Let go, the writes end (each takes some four seconds on this radio),
    // well before the top of the range.
    EXPECT_TRUE(UntilWritesStop(before, 6000, 40000))
        << "still writing after the arrow was let go: the radio at " << RadioSpeed() << " wpm";
    EXPECT_GT(RadioSpeed(), start);
    EXPECT_LE(RadioSpeed(), start + 4) << "from " << start;
}

TEST_F(CwSettingsArrowHeldOnAQuickerRadio, EveryStepShownGoesToTheRadio)
{
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(Open(start));
    qsizetype before = 0;
    ASSERT_NO_FATAL_FAILURE(PressUp(before));
    Hold(2500);
    ASSERT_TRUE(Input().Release());

    EXPECT_TRUE(UntilWritesStop(before, 2000, 20000)) << "the radio at " << RadioSpeed() << " wpm";
    EXPECT_GT(RadioSpeed(), start + 1) << "the arrow did not step on";
    EXPECT_TRUE(WaitFor([&] { return SpeedText() == QString::number(RadioSpeed()); }))
        << "shown " << SpeedText().toStdString() << ", the radio holds " << RadioSpeed();
    const QString status = Ask(QStringLiteral("status"));
    EXPECT_FALSE(status.contains(QLatin1String("CW speed"))) << status.toStdString();
}
