// FT-817 Corvane on a slow radio (every reply 400 ms late, so that one poll
// of the front panel takes some six seconds): a click or a key of the
// operator's is taken while the poll goes on, about one reply later at
// most, not once the whole poll has ended.
#include "GuiTest.h"
#include "support/Lateness.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kLateMs = 400;

const QByteArray kPollStart = QByteArray::fromHex("0000000003");
// The poll's first EEPROM word: a dozen reads of that poll are still to come.
const QByteArray kFirstWord = QByteArray::fromHex("00550000BB");

class CorvaneSlowRadio : public GuiTest {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:delay=%1").arg(kLateMs);
        // Found at start-up at its usual pace; slow from then on.
        o.faultsDisarmed = true;
    }
    int MenusShown()
    {
        int shown = 0;
        for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
            shown += w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden");
        return shown;
    }
    // Until a poll is under way with most of its reads still to make; the
    // number of frames the radio had had by then.
    int WaitIntoAPoll()
    {
        const int from = int(Radio().frames().size());
        int at = -1;
        WaitFor([&] {
            const QList<QByteArray> frames = Radio().frames();
            if (frames.size() > from && frames.last() == kFirstWord)
                at = int(frames.size());
            return at >= 0;
        });
        return at;
    }
};

} // namespace

TEST_F(CorvaneSlowRadio, AClickOrAKeyIsTakenWhileThePollGoesOn)
{
    ASSERT_TRUE(StartCorvane());
    const QPoint memory = CentreOf(CorvaneProbe(), QStringLiteral("action:Memory"));
    ASSERT_FALSE(memory.isNull());
    ASSERT_TRUE(Radio().setFaultsArmed(true));

    const struct {
        const char* what;
        std::function<bool()> input;
    } rows[] = {
        {"a click on the menu bar's Memory", [&] { return Input().Click(memory); }},
        {"Alt+M", [&] { return Input().Key(QStringLiteral("alt+m")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WaitFor([&] { return MenusShown() == 0; }));
        const int into = WaitIntoAPoll();
        ASSERT_GE(into, 0) << "no poll read the radio";
        const testsupport::Lateness late;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(row.input()) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return MenusShown() > 0; }));
        const qint64 took = clock.elapsed();
        // The reply awaited when the input came, and the one awaited when
        // the test asked whether the menu shows: both may run their course.
        EXPECT_LT(took, 2 * kLateMs + 500 + late.SlackMs(2)) << late.Describe().toStdString();
        // ... while that poll went on: no other has begun.
        EXPECT_FALSE(Radio().frames().mid(into).contains(kPollStart));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
}
