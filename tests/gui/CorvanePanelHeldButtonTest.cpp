// The front panel's Step Up button held with the mouse on a radio that
// answers 400 ms late, in the running program, while the Favourites Manager
// comes up over the panel. That window took the release of the button, and the
// button went on stepping the frequency by itself long after the operator
// had let go. Now it stops when its window is left.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The CAT opcode that sets the frequency.
constexpr uint8_t kSetFrequency = 0x01;

class PanelButtonHeld : public testsupport::CorvaneWindows<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:delay=400");
        o.faultsDisarmed = true;
    }
    qsizetype FrequencyWrites(qsizetype from) { return Radio().framesWithOpcode(kSetFrequency, from).size(); }
    bool ModalUp()
    {
        const QString modal = Ask(QStringLiteral("modal"));
        return !modal.isEmpty() && modal != QLatin1String("none");
    }
};

} // namespace

TEST_F(PanelButtonHeld, OnASlowRadioStepUpStopsWhenAWindowComesUpOverIt)
{
    ASSERT_TRUE(StartCorvane());
    QRect button;
    ASSERT_TRUE(WaitFor([&] {
        button = ParseRect(Ask(QStringLiteral("locate CDisplayView>#1070")));
        return button.isValid();
    })) << "no Step Up button: " << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Radio().setFaultsArmed(true));

    // Step Up pressed; once it has stepped, the Favourites Manager is opened
    // over the panel, and the button held a moment more, past the repeat
    // delay.
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Press(button.center()));
    ASSERT_TRUE(WaitFor([&] { return FrequencyWrites(before) > 0; })) << "the press did not step";
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    const bool over = WaitFor([&] { return ModalUp(); });
    QElapsedTimer held;
    held.start();
    WaitFor([&] { return held.elapsed() > 1500; }, 3000);
    ASSERT_TRUE(Input().Release());
    ASSERT_TRUE(over) << "the Favourites Manager did not come up: " << ActiveTitle().toStdString();

    // The manager closed, the panel is the operator's again.
    for (int i = 0; i < 4 && ModalUp(); ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        WaitFor([&] { return !ModalUp(); }, 3000);
    }
    ASSERT_FALSE(ModalUp()) << Ask(QStringLiteral("modal")).toStdString();

    // Let go, the steps end: no frequency written for five seconds.
    qsizetype writes = FrequencyWrites(before);
    QElapsedTimer quiet;
    quiet.start();
    const bool stopped = WaitFor(
        [&] {
            const qsizetype now = FrequencyWrites(before);
            if (now != writes) {
                writes = now;
                quiet.restart();
            }
            return quiet.elapsed() > 5000;
        },
        30000);
    EXPECT_TRUE(stopped) << "still stepping after the button was let go: " << writes << " frequency writes";
}
