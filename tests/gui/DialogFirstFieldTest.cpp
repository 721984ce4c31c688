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

    // A window kept between openings (hidden, not made anew), opened by
    // its menu item's keys.
    struct KeptWindow {
        const char* menuPath;
        const char* title;
        const char* firstField;  // the probe's path of the field the keyboard opens in
        const char* firstText;   // typed at the first opening, then Tab to the next control
        const char* nextText;    // typed at once at the second opening, in place of it
    };
    // Opens the window, types into its first field, leaves it for the next
    // control and hides the window; opens it again and types at once. The
    // reason when the second text did not replace the first in that field.
    QString OpenTwiceAndType(ProbeClient& probe, const KeptWindow& w)
    {
        const QString keys = probe.Ask(QStringLiteral("keys ") + QLatin1String(w.menuPath));
        const QString field = QLatin1String(w.firstField);
        auto open = [&] {
            return WaitUntilActive(probe) && Input().Key(keys) && WaitForActive(probe, QLatin1String(w.title));
        };
        if (keys == QLatin1String("none") || !open())
            return QStringLiteral("not opened with \"%1\"").arg(keys);
        if (!WaitFor([&] { return HasFocus(probe, field); }))
            return QStringLiteral("the first opening left the keyboard in ") + probe.Ask(QStringLiteral("focus"));
        if (!Input().Type(QLatin1String(w.firstText)) || !Input().Key(QStringLiteral("Tab")) ||
            !WaitFor([&] { return !HasFocus(probe, field); }) || !Input().Key(QStringLiteral("Escape")) ||
            !WaitFor([&] { return !ActiveTitle(probe).startsWith(QLatin1String(w.title)); }))
            return QStringLiteral("not typed into, left and hidden: ") + probe.Ask(QStringLiteral("focus"));
        if (!open())
            return QStringLiteral("not opened again");
        if (!Input().Type(QLatin1String(w.nextText)))
            return Input().ErrorText();
        const bool replaced =
            WaitFor([&] { return probe.Ask(QStringLiteral("text ") + field) == QLatin1String(w.nextText); }, 3000);
        const QString why = replaced ? QString()
                                     : QStringLiteral("the field reads \"%1\"; the keyboard is in %2")
                                           .arg(probe.Ask(QStringLiteral("text ") + field), probe.Ask(QStringLiteral("focus")));
        Input().Key(QStringLiteral("Escape"));
        WaitFor([&] { return !ActiveTitle(probe).startsWith(QLatin1String(w.title)); });
        return why;
    }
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

// Every window of PSK31 Brevio that keeps its fields between openings and
// opens with the keyboard in a field: opened again, the keyboard is back in
// that field with its text selected, not on the control used last.
TEST_P(DialogFirstField, BrevioKeptWindowsOpenAgainInTheirFirstField)
{
    ASSERT_TRUE(StartBrevio());
    const KeptWindow rows[] = {
        {"Tools > Grid Square Calculator", "Grid Square Calculator", "CGridCalculator>#1215", "51", "48"},
        {"Tools > Distance Calculator", "Distance Calculator", "CDistanceCalculator>#1089", "JO01AA", "IO91WM"},
    };
    for (const KeptWindow& row : rows) {
        const QString why = OpenTwiceAndType(BrevioProbe(), row);
        ExpectRow(row.title, why.isEmpty(), why, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogFirstField, kScreenSizes, ScreenSizeName);
