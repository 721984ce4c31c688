// The Grid Square Calculator typed into with real keys: a latitude with a
// decimal point is read as typed (it was read as "515" and refused), and
// letters in a field are named as no number instead of counting as 0, and
// are left as typed.
#include "GuiTest.h"

#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioGridCalculator : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Field(int id) { return Unescape(BrevioProbe().Ask(QStringLiteral("text CGridCalculator>#%1").arg(id))); }
    // A field of the calculator emptied and typed into.
    bool TypeInto(int id, const QString& text)
    {
        return FocusOn(BrevioProbe(), QStringLiteral("CGridCalculator>#%1").arg(id)) &&
               Input().Key(QStringLiteral("ctrl+a BackSpace")) && Input().Type(text);
    }
};

} // namespace

TEST_P(BrevioGridCalculator, ReadsWhatIsTypedAndNamesWhatIsNoNumber)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tools > Grid Square Calculator")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CGridCalculator")));

    // 51.5 degrees north, 0 degrees: Return computes.
    ASSERT_TRUE(TypeInto(1215, QStringLiteral("51.5"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(TypeInto(1218, QStringLiteral("0"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return Field(1221) == QLatin1String("JO01AM"); })) << Field(1221).toStdString();
    EXPECT_EQ(Field(1215), QStringLiteral("51.5"));

    // Letters in the minutes: said, not taken for 0.
    ASSERT_TRUE(TypeInto(1216, QStringLiteral("5x"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return Field(1221) == QLatin1String("Latitude: \"5x\" is not a number"); }))
        << Field(1221).toStdString();
    EXPECT_EQ(Field(1216), QStringLiteral("5x"));

    // One letter alone (an "o" for a nought) is not padded into "0o".
    ASSERT_TRUE(TypeInto(1216, QStringLiteral("30"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(TypeInto(1217, QStringLiteral("o"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return Field(1221) == QLatin1String("Latitude: \"o\" is not a number"); }))
        << Field(1221).toStdString();
    EXPECT_EQ(Field(1217), QStringLiteral("o"));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioGridCalculator, kScreenSizes, ScreenSizeName);
