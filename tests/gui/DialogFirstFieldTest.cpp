// A dialog as it opens in either program, with real keys: the field that
// has the keyboard has its text selected, so what the operator types
// replaces the text proposed ("<Title>") instead of being added to it; and
// Return in a field presses OK, the dialog's default button. On a small
// screen and on a large one.
#include "GuiTest.h"

#include <QPoint>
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
        const char* title;        // how its title begins
        const char* field;        // the field it opens in, for a window that opens in one to type into
        const char* firstText;    // typed there at the first opening
        const char* nextText;     // typed at once at the second opening, in place of it
    };
    // Which control has the keyboard: its class, name, size and place in
    // its window (not the window's title, which in CW Speed tells the speed,
    // nor its place on the screen, as a window opened again may open
    // elsewhere).
    static QString FocusedControl(ProbeClient& probe)
    {
        const QStringList f = probe.Ask(QStringLiteral("focus")).split(QLatin1Char('|'));
        const QStringList r = f.value(3).split(QLatin1Char(','));
        QPoint at(r.value(0).toInt(), r.value(1).toInt());
        for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (w.title == f.value(2) && w.state != QLatin1String("hidden")) {
                at -= w.rect.topLeft();
                break;
            }
        return QStringLiteral("%1|%2 at %3,%4 %5x%6")
            .arg(f.value(0), f.value(1))
            .arg(at.x())
            .arg(at.y())
            .arg(r.value(2), r.value(3));
    }
    // Opens the window, notes the control the keyboard is in (and types into
    // it), leaves it with Tab for the next control and hides the window with
    // Escape; opens it again, and the keyboard must be back in that control
    // (and what is typed at once must replace what was typed before). The
    // reason when not.
    QString OpenTwice(ProbeClient& probe, const KeptWindow& w)
    {
        const QString keys = probe.Ask(QStringLiteral("keys ") + QLatin1String(w.menuPath));
        const QString title = QLatin1String(w.title);
        auto open = [&] {
            return WaitUntilActive(probe) && Input().Key(keys) &&
                   WaitFor([&] { return ActiveTitle(probe).startsWith(title); });
        };
        auto hide = [&] {
            return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !ActiveTitle(probe).startsWith(title); });
        };
        if (keys == QLatin1String("none") || !open())
            return QStringLiteral("not opened with \"%1\"").arg(keys);
        const QString field = w.field ? QLatin1String(w.field) : QString();
        if (!field.isEmpty() && !WaitFor([&] { return HasFocus(probe, field); }))
            return QStringLiteral("the first opening left the keyboard in ") + probe.Ask(QStringLiteral("focus"));
        SteadyAnswer(probe, QStringLiteral("focus"));
        const QString first = FocusedControl(probe);
        if (!field.isEmpty() && !Input().Type(QLatin1String(w.firstText)))
            return Input().ErrorText();
        if (!Input().Key(QStringLiteral("Tab")) || !WaitFor([&] { return FocusedControl(probe) != first; })) {
            const QString why = QStringLiteral("not left with Tab: ") + probe.Ask(QStringLiteral("focus"));
            hide();
            return why;
        }
        if (!hide())
            return QStringLiteral("not hidden with Escape: ") + probe.Ask(QStringLiteral("focus"));
        if (!open())
            return QStringLiteral("not opened again");
        QString why;
        if (!field.isEmpty()) {
            if (!Input().Type(QLatin1String(w.nextText)))
                return Input().ErrorText();
            if (!WaitFor([&] { return probe.Ask(QStringLiteral("text ") + field) == QLatin1String(w.nextText); }, 3000))
                why = QStringLiteral("the field reads \"%1\"; ").arg(probe.Ask(QStringLiteral("text ") + field));
        }
        if (!WaitFor([&] { return FocusedControl(probe) == first; }, 3000))
            why += QStringLiteral("the keyboard is in %1, not in %2").arg(FocusedControl(probe), first);
        hide();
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

// Every window of PSK31 Brevio that is kept between openings: opened again,
// the keyboard is back in the control it opened in the first time (with the
// text of a field selected, so that typing replaces it), not in the control
// used last.
TEST_P(DialogFirstField, BrevioKeptWindowsOpenAgainAsTheyFirstOpened)
{
    ASSERT_TRUE(StartBrevio());
    const KeptWindow rows[] = {
        {"Tools > Grid Square Calculator", "Grid Square Calculator", "CGridCalculator>#1215", "51", "48"},
        {"Tools > Distance Calculator", "Distance Calculator", "CDistanceCalculator>#1089", "JO01AA", "IO91WM"},
        {"Tools > Grid Square Summary", "Grid Square Summary", nullptr, nullptr, nullptr},
        {"Tools > Options", "Options", nullptr, nullptr, nullptr},
    };
    for (const KeptWindow& row : rows) {
        const QString why = OpenTwice(BrevioProbe(), row);
        ExpectRow(row.menuPath, why.isEmpty(), why, nullptr);
    }
}

// The same for FT-817 Corvane's windows kept between openings: its memory
// tools, which open in a field to type into, and its repeater settings ...
TEST_P(DialogFirstField, CorvaneMemoryToolsOpenAgainAsTheyFirstOpened)
{
    ASSERT_TRUE(StartCorvane());
    const KeptWindow rows[] = {
        {"Memory > Memory Analyser", "Memory Analyser", "CMemoryAnalyserDialog>#1108", "0055", "0060"},
        {"Memory > Memory Browser", "Memory Browser", "CMemoryBrowserDialog>#1108", "0010", "0020"},
        {"Tools > Repeater Settings", "Repeater Settings", nullptr, nullptr, nullptr},
    };
    for (const KeptWindow& row : rows) {
        const QString why = OpenTwice(CorvaneProbe(), row);
        ExpectRow(row.menuPath, why.isEmpty(), why, nullptr);
    }
}

// ... and its tool windows (the Transverter window, whose one control takes
// the keyboard, cannot be left with Tab).
TEST_P(DialogFirstField, CorvaneToolWindowsOpenAgainAsTheyFirstOpened)
{
    ASSERT_TRUE(StartCorvane());
    const KeptWindow rows[] = {
        {"Tools > CW Speed", "CW Speed", nullptr, nullptr, nullptr},
        {"Tools > CW Settings", "CW Settings", nullptr, nullptr, nullptr},
        {"Tools > DX Cluster", "DX Cluster", nullptr, nullptr, nullptr},
        {"Scanning > Memory", "Scan Memory", nullptr, nullptr, nullptr},
        {"View > Fine Tuning", "Fine Tuning", nullptr, nullptr, nullptr},
    };
    for (const KeptWindow& row : rows) {
        const QString why = OpenTwice(CorvaneProbe(), row);
        ExpectRow(row.menuPath, why.isEmpty(), why, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogFirstField, kScreenSizes, ScreenSizeName);
