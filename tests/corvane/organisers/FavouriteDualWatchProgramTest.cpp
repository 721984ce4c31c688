// FT-817 Corvane running whole on a slow simulated radio with Dual Watch on:
// a favourite with repeater settings switches Dual Watch off before it
// writes them, and the operator's Cancel comes once that switch was sent.
// The status bar first says it is not known whether the radio took it; the
// front panel's next poll reads Dual Watch's bits, and the word then says
// what the radio holds: nothing of Dual Watch when it is on again (the radio
// did not take the switch), and plainly that it is left off when it is off.
#include "ProgramFixture.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "support/Simulator.h"
#include "support/WaitWindow.h"

#include <QByteArray>
#include <QList>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>

using namespace orgtest;

namespace {

struct Case {
    const char* name;
    bool keepsDualWatch;  // the radio does not take the switch off
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"RadioKeptDualWatch", true},
    {"DualWatchLeftOff", false},
};

class FavouriteCutDuringDualWatchOff : public ProgramFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& o) override
    {
        o.faults << QStringLiteral("late-answer:delay=200");
        if (GetParam().keepsDualWatch)
            o.faults << QStringLiteral("write-not-stick");
        o.faultsDisarmed = true;
        // VFO A on 2 m, Dual Watch on.
        o.pokes << QStringLiteral("0059=CC") << QStringLiteral("0079=18");
    }
    // The writes (0xBC) of the pair at the address since from.
    qsizetype writesAt(uint16_t nAddress, qsizetype from) const
    {
        const QList<QByteArray> frames = sim->frames().mid(from);
        return std::count_if(frames.cbegin(), frames.cend(), [&](const QByteArray& f) {
            return f.size() == 5 && uint8_t(f[4]) == 0xBC && (uint8_t(f[0]) << 8 | uint8_t(f[1])) == nAddress;
        });
    }
    QString told() const { return frame->statusBar()->currentMessage(); }
};

TEST_P(FavouriteCutDuringDualWatchOff, TheNextPollSettlesWhatTheNoticeSaysOfDualWatch)
{
    const QString dw = RepeaterOffsetWrite::DualWatchSetting();
    const QString unsent = CSettingWrites::CutUnsentText(
        {RepeaterOffsetWrite::CtcssSetting(), RepeaterOffsetWrite::DcsSetting(), RepeaterOffsetWrite::ShiftSetting(),
         RepeaterOffsetWrite::ToneModeSetting(), CCatLink::RepeaterOffsetSetting()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->IsDualWatch(); }, 5000)) << "the panel does not show Dual Watch";

    CFavouriteEntry entry;
    entry.SetTitle(QStringLiteral("Rpt1"));
    entry.SetRxFrequency(145600000);
    entry.SetMode(8);
    entry.SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(1, 600000, 12, 5, 1, 1));
    const qsizetype from = sim->frames().size();
    ASSERT_TRUE(sim->setFaultsArmed(true));
    testsupport::CancelOnceItWaits operatorHand([&] { return writesAt(0x79, from) > 0; });
    CFavouriteEntry::ApplyToRadio(entry, app->GetCatLink(), view->IsDualWatch(), frame);
    operatorHand.Stop();
    ASSERT_EQ(operatorHand.Clicks(), 1) << "no wait window with a Cancel came up";
    ASSERT_EQ(writesAt(0x79, from), 1) << "Cancel did not come during the switch off";
    ASSERT_EQ(told().toStdString(), (CSettingWrites::CutSentText({dw}) + QLatin1Char(' ') + unsent).toStdString());

    // The radio answers at once again; the panel's polls go on.
    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_EQ((sim->eepromByte(0x79) & 0x18) == 0x18, GetParam().keepsDualWatch);
    const QString settled =
        GetParam().keepsDualWatch ? unsent : unsent + QLatin1Char(' ') + CSettingWrites::LeftOffText({dw});
    EXPECT_TRUE(QTest::qWaitFor([&] { return told() == settled; }, 10000))
        << "the status bar says: " << told().toStdString();
    EXPECT_EQ(view->IsDualWatch(), GetParam().keepsDualWatch);
}

INSTANTIATE_TEST_SUITE_P(Cases, FavouriteCutDuringDualWatchOff, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
