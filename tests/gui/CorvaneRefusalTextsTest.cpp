// FT-817 Corvane's refusals of frequencies the radio cannot receive, and the
// band editor's rows, as an operator types them with real keys in the running
// program on the simulator: each message quotes the number as the field
// shows it once left, whole, and the Custom Bands Editor shows its edges
// whole where it has room.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class CorvaneRefusalTexts : public testsupport::CorvaneWindows<GuiTest> {
protected:
    // The field's whole text selected and replaced by what is typed.
    bool TypeInto(const QString& field, const QString& text)
    {
        return FocusOn(CorvaneProbe(), field) && Input().Key(QStringLiteral("End shift+Home")) && Input().Type(text);
    }
};

} // namespace

TEST_F(CorvaneRefusalTexts, RefusalsQuoteTheNumberWholeAndTheBandEditorShowsItsEdges)
{
    ASSERT_TRUE(StartCorvane());

    ASSERT_TRUE(OpenNewBandDialog());
    const QString from = QStringLiteral("CDefineBandDialog>#1355");
    const QString to = QStringLiteral("CDefineBandDialog>#1085");
    ASSERT_TRUE(TypeInto(QStringLiteral("CDefineBandDialog>#1140"), QStringLiteral("Six")));
    ASSERT_TRUE(TypeInto(from, QStringLiteral("50")));
    ASSERT_TRUE(TypeInto(to, QStringLiteral("80")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    // Across the gap above 56 MHz: refused as the Rx Ranges page refuses it.
    const auto gap = AnswerBox(CorvaneProbe(), QStringLiteral("Define Band"),
                               QStringLiteral("The Six range (50.000.00 MHz to 80.000.00 MHz) holds frequencies the "
                                              "FT-817 cannot receive."));
    ASSERT_TRUE(gap);
    EXPECT_TRUE(gap->text.endsWith(QStringLiteral("It receives 0.1-56, 76-154 and 420-470 MHz."))) << gap->text.toStdString();
    ASSERT_TRUE(WaitForActive(QStringLiteral("Define Band")));
    ASSERT_TRUE(TypeInto(to, QStringLiteral("54")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Editor")));
    EXPECT_TRUE(WaitFor([&] {
        return Ask(QStringLiteral("text CCustomBandsEditorDialog>COwnListCtrl")).contains(QStringLiteral("54.000.000"));
    })) << Ask(QStringLiteral("text CCustomBandsEditorDialog>COwnListCtrl")).toStdString();
    EXPECT_EQ(Ask(QStringLiteral("layout")), QString()) << "the editor's rows are cut";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Manager")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Favourites > Add with a frequency typed over the one it proposes.
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    const struct {
        const char* typed;
        const char* quoted;
    } refusals[] = {{"999", "999.000.00"}, {"60", "60.000.00"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        ASSERT_TRUE(TypeInto(QStringLiteral("CAddFavouriteDialog>CFrequencyEdit"), QString::fromLatin1(r.typed)));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("Add Favourite"),
                                   QStringLiteral("The FT-817 cannot receive %1 MHz.").arg(QLatin1String(r.quoted)));
        ASSERT_TRUE(box);
        ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
        EXPECT_EQ(Ask(QStringLiteral("text CAddFavouriteDialog>CFrequencyEdit")),
                  QStringLiteral("%1 MHz").arg(QLatin1String(r.quoted)).rightJustified(14, QLatin1Char('_')))
            << "the field shows what the message quotes";
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
}
