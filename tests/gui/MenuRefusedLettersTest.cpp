// Keys typed into an open menu, in the running programs with real keys: a
// menu of the menu bar, the transmit pane's own menu, a channel window's own
// menu, and the bar highlighted by a tapped Alt. A letter that names no item
// of the menu, or only a greyed one, closes the menu with a beep and runs
// nothing; the keyboard goes back where it was, so the keys typed next land
// there, every one of them in the order typed, however fast they come. The
// menu stayed open and took
// the keys typed next: after Tx > Erase All, greyed on an empty transmit pane,
// the operator's next over "c71 abc" lost "c71 ", "a" ran Transmit with
// Autostop, and "bc" went on air, the radio keyed through FT-817 Corvane. A
// letter that names an enabled item still runs it. Later the "c" typed right
// behind a refused "q" in the pane's own menu was lost on a busy machine: the
// X server still sent it to the menu, which had gone by the time it came.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QLatin1String>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

// The gaps between the keys typed into the menu, in ms: none at all, and
// those of a fast typist.
constexpr std::array<int, 3> kGapsMs = {0, 5, 20};

// How the menu is opened from the pane: Alt+T, Alt tapped (the bar
// highlighted, no menu open), a right click in the pane, a click on the
// channel window's icon.
enum class Open { TxMenu, AltAlone, PaneMenu, WindowMenu };

struct OverRow {
    const char* name;
    bool browser;        // the Super Browser's transmit panel, else channel 1
    Open open;
    const char* before;  // in the pane first
    const char* typed;   // once the menu shows
    const char* pane;    // what the pane then holds
    int beeps;           // the keys refused
};

const OverRow kOverRows[] = {
    // "r": Erase All, greyed on the panel's empty pane.
    {"SuperBrowserEraseAllGreyed", true, Open::TxMenu, "", "rc71 abc", "c71 abc", 1},
    // "c": Add CW Ident, greyed without a CW identification.
    {"ChannelCwIdentGreyed", false, Open::TxMenu, "", "c71 abc", "71 abc", 1},
    // "r": Erase All, enabled in a channel: it runs, and the menu closes.
    {"ChannelEraseAll", false, Open::TxMenu, "old", "rc71 abc", "c71 abc", 0},
    // "q" names no menu: "t" then opened Tx and "a" ran Transmit with
    // Autostop; in the Super Browser the space opened File and "x" ran Exit.
    {"ChannelAltAloneNoMenu", false, Open::AltAlone, "", "qtango", "tango", 1},
    {"SuperBrowserAltAloneNoMenu", true, Open::AltAlone, "", "qc33 xyz", "c33 xyz", 1},
    // The pane's menu: "q" names no item; "c" only the greyed Add CW Ident
    // and Copy.
    {"ChannelPaneMenuNoItem", false, Open::PaneMenu, "", "qc18 abc", "c18 abc", 1},
    {"ChannelPaneMenuGreyedLetter", false, Open::PaneMenu, "", "c18 abc", "18 abc", 1},
    {"SuperBrowserPaneMenuNoItem", true, Open::PaneMenu, "", "qc40 abc", "c40 abc", 1},
    // The window's own menu: the "c" after "q" closed the window.
    {"ChannelWindowMenuNoItem", false, Open::WindowMenu, "c1", "qc71 abc", "c1c71 abc", 1},
};

void PrintTo(const OverRow& row, std::ostream* os)
{
    *os << row.name;
}

class TypedIntoTheTxMenu : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<OverRow> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override
    {
        // Brevio finds FT-817 Corvane soon after it serves.
        return {{QStringLiteral("BREVIO_PROBE_SEARCH_MS"), QStringLiteral("300")}};
    }
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
    int Beeps() { return Ask(QStringLiteral("beeps")).toInt(); }
    bool BarHasTheKeyboard() { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QMenuBar|")); }
    std::optional<Window> ChannelWindow() { return FindWindow(BrevioProbe(), QStringLiteral("CFrameRx"), QStringLiteral("Ch 1")); }
    bool ClickWindowIcon()
    {
        // The icon is drawn on the title of a window that is not maximised.
        if (ChannelWindow() && ChannelWindow()->state == QLatin1String("max")) {
            const QRect restore = ParseRect(Ask(QStringLiteral("locate titlebutton:CFrameRx=Ch 1/restore")));
            if (!restore.isValid() || !Input().Click(restore.center()) ||
                !WaitFor([&] { return ChannelWindow() && ChannelWindow()->state == QLatin1String("normal"); }))
                return false;
        }
        const QRect icon = ParseRect(Ask(QStringLiteral("locate titlebutton:CFrameRx=Ch 1/menu")));
        return icon.isValid() && Input().Click(icon.center());
    }
    bool OpenTheMenu()
    {
        switch (GetParam().open) {
        case Open::TxMenu:
            return Input().Key(QStringLiteral("alt+t")) && WaitFor([&] { return MenuOpen(); });
        case Open::AltAlone:
            return Input().Key(QStringLiteral("alt")) && WaitFor([&] { return BarHasTheKeyboard(); });
        case Open::PaneMenu:
            return ClickOn(BrevioProbe(), Pane(), XInput::kRight) && WaitFor([&] { return MenuOpen(); });
        case Open::WindowMenu:
            return ClickWindowIcon() && WaitFor([&] { return MenuOpen(); });
        }
        return false;
    }
};

} // namespace

TEST_P(TypedIntoTheTxMenu, TheNextOverLandsInThePaneAndNothingGoesOnAir)
{
    const OverRow& row = GetParam();
    ASSERT_TRUE(StartCorvane());
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    Brevio().SetStoredValue(kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] {
        return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("radio")) == QLatin1String("14.070.000");
    })) << Ask(QStringLiteral("state")).toStdString();
    if (row.browser)
        ASSERT_TRUE(OpenSuperBrowser());
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    const qsizetype keyed = Radio().frames().count(kPttOn);
    for (const int gapMs : kGapsMs) {
        SCOPED_TRACE(std::to_string(gapMs) + " ms between the keys");
        // The pane as the row starts it: what an earlier gap left taken out.
        const QString left = Text(Pane());
        if (!left.isEmpty()) {
            ASSERT_TRUE(Input().Key(QStringLiteral("BackSpace ").repeated(int(left.size()))));
            ASSERT_TRUE(WaitFor([&] { return Text(Pane()).isEmpty(); })) << Text(Pane()).toStdString();
        }
        if (*row.before) {
            ASSERT_TRUE(Input().Type(QString::fromLatin1(row.before))) << Input().ErrorText().toStdString();
            ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == QLatin1String(row.before); })) << Text(Pane()).toStdString();
        }
        ASSERT_EQ(Text(Pane()), QString::fromLatin1(row.before));
        const int beeps = Beeps();

        ASSERT_TRUE(OpenTheMenu()) << Ask(QStringLiteral("focus")).toStdString() << "; "
                                   << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(Input().Type(QString::fromLatin1(row.typed), gapMs)) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] { return Text(Pane()) == QLatin1String(row.pane); }))
            << "the pane holds \"" << Text(Pane()).toStdString() << "\"; " << Ask(QStringLiteral("state")).toStdString();
        EXPECT_FALSE(MenuOpen()) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_FALSE(BarHasTheKeyboard());
        if (!row.browser)
            ASSERT_TRUE(ChannelWindow() && ChannelWindow()->state != QLatin1String("hidden")) << "the channel window closed";
        EXPECT_TRUE(Ask(QStringLiteral("focus")).startsWith(QLatin1String("CTxTextWindow|")))
            << Ask(QStringLiteral("focus")).toStdString();
        EXPECT_EQ(Beeps(), beeps + row.beeps);
        // Nothing on air, the radio never keyed.
        EXPECT_FALSE(Transmitting()) << Ask(QStringLiteral("state")).toStdString();
        EXPECT_FALSE(Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 "))) << Ask(QStringLiteral("state")).toStdString();
        EXPECT_EQ(Radio().frames().count(kPttOn), keyed) << "the radio was keyed";
        EXPECT_EQ(MarkedSent(Pane()), QString());
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, TypedIntoTheTxMenu, ::testing::ValuesIn(kOverRows),
                         [](const ::testing::TestParamInfo<OverRow>& info) { return std::string(info.param.name); });

// Menus of both programs' main windows by their keys: a letter of a greyed
// item, a letter of no item (in a menu and in a submenu), and the letter of
// an enabled item, which runs it.
namespace {

struct LetterRow {
    const char* name;
    std::vector<const char*> open;  // keys, each waited for: a menu shows
    const char* letter;
    const char* runs;  // the checkable item the letter runs (its tick turns), or nullptr: refused
};

const LetterRow kBrevioRows[] = {
    {"TagsPerChannelTags", {"alt+g"}, "p", "Per-channel Tags"},
    {"TxAbortGreyedOffTheAir", {"alt+t"}, "b", nullptr},
    {"EditCopyGreyedWithNothingSelected", {"alt+e"}, "c", nullptr},
    {"ToolsNoItem", {"alt+s"}, "z", nullptr},
    {"ToolbarsSubmenuNoItem", {"alt+v", "t"}, "q", nullptr},
};

const LetterRow kCorvaneRows[] = {
    {"EditUndoGreyedWithNothingToUndo", {"alt+e"}, "u", nullptr},
    {"ScanningStopGreyedWhileNotScanning", {"alt+i"}, "s", nullptr},
    {"FileNoItem", {"alt+f"}, "q", nullptr},
    {"ButtonSizeSubmenuNoItem", {"alt+v", "b"}, "x", nullptr},
    {"FavouritesShowMarkers", {"alt+u"}, "s", "Show Markers"},
};

class RefusedMenuLetters : public GuiTest {
protected:
    static bool MenuShown(ProbeClient& probe)
    {
        for (const Window& shown : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (shown.className == QLatin1String("QMenu") && shown.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    static bool Ticked(ProbeClient& probe, const char* item)
    {
        return probe.Ask(QStringLiteral("action ") + QLatin1String(item)).contains(QLatin1String("checked=1"));
    }
    // Each row from where the keyboard is once ready() has put it there.
    template <std::size_t N>
    void RunRows(ProbeClient& probe, const LetterRow (&rows)[N], const std::function<bool()>& ready)
    {
        for (const LetterRow& row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_TRUE(ready());
            const QString before = probe.Ask(QStringLiteral("focus"));
            const int beeps = probe.Ask(QStringLiteral("beeps")).toInt();
            const bool ticked = row.runs && Ticked(probe, row.runs);
            for (const char* key : row.open) {
                ASSERT_TRUE(Input().Key(QString::fromLatin1(key))) << Input().ErrorText().toStdString();
                ASSERT_TRUE(WaitFor([&] { return MenuShown(probe); })) << probe.Ask(QStringLiteral("geometry")).toStdString();
            }
            ASSERT_TRUE(Input().Key(QString::fromLatin1(row.letter)));
            QString detail;
            bool passed = WaitFor([&] { return !MenuShown(probe); });
            if (!passed)
                detail = QStringLiteral("the menu stays open: ") + probe.Ask(QStringLiteral("geometry"));
            if (passed && row.runs) {
                passed = WaitFor([&] { return Ticked(probe, row.runs) != ticked; });
                if (!passed)
                    detail = QStringLiteral("the item did not run");
            }
            if (passed && !row.runs) {
                passed = WaitFor([&] { return probe.Ask(QStringLiteral("focus")) == before; });
                if (!passed)
                    detail = QStringLiteral("the keyboard is in ") + probe.Ask(QStringLiteral("focus")) +
                             QStringLiteral(", not back in ") + before;
            }
            const int beeped = probe.Ask(QStringLiteral("beeps")).toInt() - beeps;
            if (passed && beeped != (row.runs ? 0 : 1)) {
                passed = false;
                detail = QStringLiteral("%1 beeps").arg(beeped);
            }
            ExpectRow(row.name, passed, detail, nullptr);
            // A row that waited its whole wait ends the table, inside the
            // case's time.
            if (!passed)
                return;
            // The next row starts with every menu closed.
            for (int i = 0; i < 3 && MenuShown(probe); ++i)
                ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
            ASSERT_TRUE(WaitFor([&] { return !MenuShown(probe); }));
        }
    }
};

class BrevioRefusedMenuLetters : public testsupport::BrevioPanes<RefusedMenuLetters> {};

} // namespace

TEST_F(BrevioRefusedMenuLetters, ALetterOfNoEnabledItemClosesTheMenuWithABeepAndRunsNothing)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(QStringLiteral("abc"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("abc"); })) << Text(kTx).toStdString();
    RunRows(BrevioProbe(), kBrevioRows, [&] { return FocusOn(BrevioProbe(), kTx); });
    // No row's key went into the pane, and the keyboard is back in it.
    EXPECT_EQ(Text(kTx), QStringLiteral("abc"));
    ASSERT_TRUE(Input().Type(QStringLiteral("d")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("abcd"); })) << Text(kTx).toStdString();
}

// The receive pane's own menu: "q" names none of its items, and the menu
// took the letters typed next ("hello" lost "he"; an "e" has run Erase All).
TEST_F(BrevioRefusedMenuLetters, TheReceivePanesMenuKeepsTheTextOnALetterOfNoItem)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(WaitFor([&] { return RxLength() > 40; })) << Ask(QStringLiteral("rx")).toStdString();
    const int beeps = BrevioProbe().Ask(QStringLiteral("beeps")).toInt();
    ASSERT_TRUE(ClickOn(BrevioProbe(), kRx, XInput::kRight));
    ASSERT_TRUE(WaitFor([&] { return MenuOpen(); })) << Ask(QStringLiteral("geometry")).toStdString();
    const QString received = Text(kRx);
    ASSERT_GT(received.size(), 20);
    ASSERT_TRUE(Input().Type(QStringLiteral("qhello")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("hello"); }))
        << "the pane holds \"" << Text(kTx).toStdString() << "\"; the keyboard is in "
        << Ask(QStringLiteral("focus")).toStdString();
    EXPECT_FALSE(MenuOpen());
    EXPECT_TRUE(Text(kRx).startsWith(received.left(20))) << "the received text was erased";
    EXPECT_EQ(BrevioProbe().Ask(QStringLiteral("beeps")).toInt(), beeps + 1);
}

TEST_F(RefusedMenuLetters, CorvaneALetterOfNoEnabledItemClosesTheMenuWithABeepAndRunsNothing)
{
    ASSERT_TRUE(StartCorvane());
    RunRows(CorvaneProbe(), kCorvaneRows, [&] { return WaitUntilActive(CorvaneProbe()); });
}

// The bar highlighted by a tapped Alt, and a letter of no menu: "j" left the
// bar holding the keyboard, and "tango" then opened Tools and ran
// Transverter Display.
TEST_F(RefusedMenuLetters, CorvaneALetterOfNoMenuOnTheBarLetsItGo)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    ProbeClient& probe = CorvaneProbe();
    const QString before = probe.Ask(QStringLiteral("focus"));
    const auto windows = [&] {
        QStringList shown;
        for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (w.state != QLatin1String("hidden") && w.className != QLatin1String("QMenu"))
                shown << w.className;
        return shown;
    };
    const QStringList shownBefore = windows();
    const int beeps = probe.Ask(QStringLiteral("beeps")).toInt();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt")));
    ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("focus")).startsWith(QLatin1String("QMenuBar|")); }))
        << probe.Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("j")));
    EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("focus")) == before; }))
        << "the keyboard is in " << probe.Ask(QStringLiteral("focus")).toStdString();
    EXPECT_EQ(probe.Ask(QStringLiteral("beeps")).toInt(), beeps + 1);
    ASSERT_TRUE(Input().Type(QStringLiteral("tango")));
    // File opened by its chord once the letters are taken: keys come in order.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+f")));
    EXPECT_TRUE(WaitFor([&] { return MenuShown(probe); })) << "the main window no longer takes its keys";
    EXPECT_EQ(windows(), shownBefore) << probe.Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !MenuShown(probe); }));
}
