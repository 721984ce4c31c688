// A dialog as it opens in either program, with real keys: the field that
// has the keyboard has its text selected, so what the operator types
// replaces the text proposed ("<Title>") instead of being added to it; and
// Return in a field presses OK, the dialog's default button. On a small
// screen and on a large one.
#include "GuiTest.h"

#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

class DialogFirstField : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
};

} // namespace

// Favourites > Manager, New: the Favourite dialog proposes "<Title>".
TEST_P(DialogFirstField, BrevioFavouriteTitleTypedOverWhatItProposes)
{
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("Favourites > Manager")));
    ASSERT_TRUE(WaitForActive(probe, QStringLiteral("Favourites Manager")));
    ASSERT_TRUE(ClickOn(probe, QStringLiteral("action:New")));
    ASSERT_TRUE(WaitForActive(probe, QStringLiteral("Favourite")));
    const QString title = QStringLiteral("CFavouriteDialog>#1059");
    ASSERT_TRUE(WaitFor([&] { return HasFocus(probe, title); })) << probe.Ask(QStringLiteral("focus")).toStdString();
    ASSERT_EQ(probe.Ask(QStringLiteral("text ") + title), QStringLiteral("<Title>"));
    ASSERT_TRUE(Input().Type(QStringLiteral("PSK 30m"))) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("text ") + title) == QLatin1String("PSK 30m"); }))
        << "the title reads \"" << probe.Ask(QStringLiteral("text ") + title).toStdString() << "\"";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitForActive(probe, QStringLiteral("Favourites Manager")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilActive(probe));
}

// Tags > Manager, New: a title, Tab, a logbook field and Return in it; the
// Tag Editor closes as with OK and the manager lists the new tag.
TEST_P(DialogFirstField, ReturnInTheTagEditorsLogbookFieldPressesOk)
{
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    ASSERT_TRUE(OpenNewTagEditor());
    ASSERT_TRUE(WaitFor([&] { return HasFocus(probe, QStringLiteral("CTagEditorDialog>#1059")); }))
        << probe.Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("Antenna")) && Input().Key(QStringLiteral("Tab")) &&
                Input().Type(QStringLiteral("MY_ANTENNA")))
        << Input().ErrorText().toStdString();
    const QString logbook = QStringLiteral("CTagEditorDialog>#1240");
    ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("text ") + logbook) == QLatin1String("MY_ANTENNA"); }))
        << probe.Ask(QStringLiteral("text ") + logbook).toStdString() << "; the keyboard is in "
        << probe.Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle(probe).startsWith(QLatin1String("Tags Manager")); }))
        << "Return left the Tag Editor open: " << probe.Ask(QStringLiteral("focus")).toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return Unescape(probe.Ask(QStringLiteral("text CTagsManagerDialog>COwnListCtrl")))
            .contains(QLatin1String("\tAntenna\tMY_ANTENNA\t"));
    })) << probe.Ask(QStringLiteral("text CTagsManagerDialog>COwnListCtrl")).toStdString();
}

// FT-817 Corvane: Bands > Manager, New set, New band: the Define Band
// dialog proposes "<Title>".
TEST_P(DialogFirstField, CorvaneBandTitleTypedOverWhatItProposes)
{
    ASSERT_TRUE(StartCorvane());
    ProbeClient& probe = CorvaneProbe();
    ASSERT_TRUE(OpenNewBandDialog());
    const QString title = QStringLiteral("CDefineBandDialog>#1140");
    ASSERT_TRUE(WaitFor([&] { return HasFocus(probe, title); })) << probe.Ask(QStringLiteral("focus")).toStdString();
    ASSERT_EQ(probe.Ask(QStringLiteral("text ") + title), QStringLiteral("<Title>"));
    ASSERT_TRUE(Input().Type(QStringLiteral("Six"))) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("text ") + title) == QLatin1String("Six"); }))
        << "the title reads \"" << probe.Ask(QStringLiteral("text ") + title).toStdString() << "\"";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitForActive(probe, QStringLiteral("Custom Bands Editor")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogFirstField, kScreenSizes, ScreenSizeName);
