// What a run of setting writes has to tell: words that only a later read of
// the radio can settle, and words that stand whatever it reads.
#include "corvane/core/SettingWrites.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(SettingWrites, OnlyChangesSentAndNotKnownToBeTakenAreLeftForALaterRead)
{
    const QStringList one{QStringLiteral("the CTCSS tone")};
    const QStringList other{QStringLiteral("the DCS code")};
    const struct {
        const char* name;
        QStringList notTaken, notRead, noChannel, unanswered;
        bool onlyUnknown;
    } cases[] = {
        {"nothing to tell", {}, {}, {}, {}, false},
        {"sent, then the radio went quiet", {}, {}, {}, one, true},
        {"two sent, then quiet", {}, {}, {}, one + other, true},
        {"one refused beside it", other, {}, {}, one, false},
        {"one not read beside it", {}, other, {}, one, false},
        {"one with no channel beside it", {}, {}, other, one, false},
        {"refused alone", one, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingWrites writes(nullptr);
        writes.Add(c.notTaken, c.notRead, c.noChannel, c.unanswered);
        EXPECT_EQ(writes.OnlyUnknown(), c.onlyUnknown) << writes.Text().toStdString();
    }
}
