// Keys typed where no transmit pane shows, in the running PSK31 Brevio with
// real keys: after each way of putting a pane out of sight, and each
// question, menu and click of its window, letters are typed and the pane is
// read once it shows again. In the Super Browser with its panel hidden, and
// in a channel window without its pane, the window takes the letters and
// opens the pane with them. With the Super Browser or the channel window
// itself closed while it had the keyboard, no shown field takes them and
// they are refused: they went into the closed window's pane, to go out at
// the next Start ("To send: 9" once it showed again).
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QLatin1String>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class Layout {
    BrowserWithoutPanel,  // the Super Browser's panel shown, then hidden by its button
    ChannelWithoutPane,   // channel 1 as on a first start, its pane not shown
    BrowserClosed,        // the Super Browser in front, then View > Close All Windows
    ChannelClosed,        // channel 1 with its pane, then View > Close All Windows
};

enum class Act {
    Nothing,
    ResetAnsweredWithEscape,  // Tools > Reset, and Escape in its question
    MenusLetGo,               // Alt+T, Escape, Alt+T, Escape, Escape
    Click,                    // the browser's waterfall, the channel's receive pane
    ContextMenu,              // the browser's menu on its empty area, closed with Escape
    DialogClosed,             // the browser's alarms window, the channel's beacon, closed with Escape
    ShiftTab,                 // Tab back, looking for the keyboard
};

struct PathCase {
    const char* name;
    Layout layout;
    Act act;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

const PathCase kCases[] = {
    {"BrowserWithoutPanelAfterReset", Layout::BrowserWithoutPanel, Act::ResetAnsweredWithEscape},
    {"BrowserWithoutPanelAfterMenus", Layout::BrowserWithoutPanel, Act::MenusLetGo},
    {"BrowserWithoutPanelAfterAClick", Layout::BrowserWithoutPanel, Act::Click},
    {"BrowserWithoutPanelAfterItsMenu", Layout::BrowserWithoutPanel, Act::ContextMenu},
    {"BrowserWithoutPanelAfterTheAlarms", Layout::BrowserWithoutPanel, Act::DialogClosed},
    {"ChannelWithoutPaneAfterReset", Layout::ChannelWithoutPane, Act::ResetAnsweredWithEscape},
    {"ChannelWithoutPaneAfterMenus", Layout::ChannelWithoutPane, Act::MenusLetGo},
    {"ChannelWithoutPaneAfterAClick", Layout::ChannelWithoutPane, Act::Click},
    {"ChannelWithoutPaneAfterTheBeacon", Layout::ChannelWithoutPane, Act::DialogClosed},
    {"BrowserClosed", Layout::BrowserClosed, Act::Nothing},
    {"BrowserClosedAfterReset", Layout::BrowserClosed, Act::ResetAnsweredWithEscape},
    {"BrowserClosedAfterMenus", Layout::BrowserClosed, Act::MenusLetGo},
    {"ChannelClosedAfterShiftTab", Layout::ChannelClosed, Act::ShiftTab},
    {"ChannelClosedAfterReset", Layout::ChannelClosed, Act::ResetAnsweredWithEscape},
};

const QString kTyped = QStringLiteral("eeefffggg");

class BrevioHiddenPaneKeys : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<PathCase> {
protected:
    bool Shows(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)).isValid(); }
    bool NoWindowShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if ((w.className == QLatin1String("CFrameRx") || w.className == QLatin1String("CSuperFrame")) &&
                w.state != QLatin1String("hidden"))
                return false;
        return true;
    }
    bool CloseAllWindows()
    {
        if (!ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+v"), QStringLiteral("Close All Windows")))
            return false;
        const bool closed = WaitFor([&] { return NoWindowShown(); });
        EXPECT_TRUE(closed) << Ask(QStringLiteral("geometry")).toStdString();
        return closed;
    }
    bool SetUpLayout(Layout layout)
    {
        if (layout == Layout::ChannelWithoutPane)
            NewBrevio();
        if (!StartBrevio())
            return false;
        switch (layout) {
        case Layout::BrowserWithoutPanel:
            if (!OpenSuperBrowser(true) || !ClickOn(BrevioProbe(), QStringLiteral("CSuperView>#1182")))
                return false;
            // The view's buttons move into the panel's room a moment after
            // it goes: one located before then is clicked where its
            // neighbour has come (the alarms switched off, no alarms window).
            return WaitFor([&] { return !Shows(kBrowserTx); }) &&
                   ParseRect(SteadyAnswer(BrevioProbe(), QStringLiteral("locate CSuperView>#144"))).isValid();
        case Layout::ChannelWithoutPane:
            return !Shows(kTx);
        case Layout::BrowserClosed:
            return OpenSuperBrowser(false) && CloseAllWindows();
        case Layout::ChannelClosed:
            return Focused("CTxTextWindow") && CloseAllWindows();
        }
        return false;
    }
    bool Do(Act act, Layout layout)
    {
        switch (act) {
        case Act::Nothing:
            return true;
        case Act::ResetAnsweredWithEscape: {
            if (!ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+s"), QStringLiteral("Reset")))
                return false;
            const auto box = AnswerBox(BrevioProbe(), QStringLiteral("PSK31 Brevio"),
                                       QStringLiteral("Really reset this program's settings?"),
                                       QStringLiteral("Escape"));
            return box && box->answer == QLatin1String("No");
        }
        case Act::MenusLetGo:
            for (int i = 0; i < 2; ++i) {
                if (!Input().Key(QStringLiteral("alt+t")) || !WaitFor([&] { return MenuOpen(); }))
                    return false;
                if (!Input().Key(QStringLiteral("Escape")) || !WaitFor([&] { return !MenuOpen(); }))
                    return false;
            }
            return Input().Key(QStringLiteral("Escape"));
        case Act::Click:
            return ClickOn(BrevioProbe(),
                           layout == Layout::BrowserWithoutPanel ? QStringLiteral("CSuperView>CDisplayCanvas") : kRx);
        case Act::ContextMenu:
            if (!ClickOn(BrevioProbe(), QStringLiteral("CSuperView>#1178"), XInput::kRight) ||
                !WaitFor([&] { return MenuOpen(); }))
                return false;
            return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !MenuOpen(); });
        case Act::DialogClosed: {
            const bool browser = layout == Layout::BrowserWithoutPanel;
            const QString dialog = browser ? QStringLiteral("CAlarmsDlg") : QStringLiteral("CBeaconDlg");
            if (browser ? !ClickOn(BrevioProbe(), QStringLiteral("CSuperView>#144"))
                        : !ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")))
                return false;
            if (!WaitUntilWindowActive(BrevioProbe(), dialog) || !Input().Key(QStringLiteral("Escape")))
                return false;
            return WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); });
        }
        case Act::ShiftTab:
            return Input().Key(QStringLiteral("shift+Tab"));
        }
        return false;
    }
};

} // namespace

TEST_P(BrevioHiddenPaneKeys, LettersGoWhereThePaneShowsOrNowhere)
{
    const PathCase& path = GetParam();
    ASSERT_TRUE(SetUpLayout(path.layout)) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Do(path.act, path.layout)) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(kTyped)) << Input().ErrorText().toStdString();
    switch (path.layout) {
    case Layout::BrowserWithoutPanel:
        EXPECT_TRUE(WaitFor([&] { return Shows(kBrowserTx) && Text(kBrowserTx) == kTyped; }))
            << "the panel " << (Shows(kBrowserTx) ? "holds " + Text(kBrowserTx).toStdString() : "stays hidden")
            << "; the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
        break;
    case Layout::ChannelWithoutPane:
        EXPECT_TRUE(WaitFor([&] { return Shows(kTx) && Text(kTx) == kTyped; }))
            << "the pane " << (Shows(kTx) ? "holds " + Text(kTx).toStdString() : "stays hidden")
            << "; the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
        break;
    case Layout::BrowserClosed: {
        // Seen back once the browser shows again: its panel, with what it holds.
        ASSERT_TRUE(Input().Key(QStringLiteral("F7")));
        ASSERT_TRUE(WaitFor([&] { return Shows(QStringLiteral("CSuperView")); }));
        SteadyAnswer(BrevioProbe(), QStringLiteral("locate ") + kBrowserTx);
        if (!Shows(kBrowserTx))
            ASSERT_TRUE(OpenSuperBrowser(true));
        EXPECT_EQ(Text(kBrowserTx), QString()) << "typed into the closed Super Browser";
        break;
    }
    case Layout::ChannelClosed:
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+1")));
        ASSERT_TRUE(WaitFor([&] { return Shows(kTx); })) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_EQ(Text(kTx), QString()) << "typed into the closed channel window";
        break;
    }
    EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("none"));
}

INSTANTIATE_TEST_SUITE_P(Paths, BrevioHiddenPaneKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Letters typed fast behind a menu command that puts the transmit pane out of
// sight: the command's keys and the letters after them in one go, at 0, 5 and
// 20 ms between the keys. None of the letters goes into the pane now hidden,
// to go out at the next Start, nor runs an item of the menu closed: the keys
// the X server still sent to the menu were handed on from there to the pane
// where the keyboard had been, or taken by the menu as its own letters
// ("f" ran View > Full Screen, "e" Browser > Enable Alarms).
namespace {

struct CommandCase {
    const char* name;
    bool browser;         // the Super Browser's transmit panel, else channel 1's pane
    const char* command;  // the keys that run the command; null: Close from the window's own menu
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

const CommandCase kCommandCases[] = {
    {"ChannelCloseAllWindows", false, "alt+v c"},
    {"ChannelViewChannel1", false, "alt+v 1"},
    {"ChannelWindowMenuClose", false, nullptr},
    {"BrowserCloseAllWindows", true, "alt+v c"},
    {"BrowserDisplay", true, "alt+b d"},
};

const int kCommandGapsMs[] = {0, 5, 20};

class KeysBehindAHidingCommand : public testsupport::BrevioPanes<GuiTest>,
                                 public ::testing::WithParamInterface<CommandCase> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
    bool Shows(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)).isValid(); }
    // The ticks of the items the letters name in the menus closed.
    QString Ticks()
    {
        QString ticks;
        for (const QString item : {QStringLiteral("Full Screen"), QStringLiteral("Enable Alarms")})
            ticks += item + (Ask(QStringLiteral("action ") + item).contains(QLatin1String("checked=1")) ? QStringLiteral(" on; ")
                                                                                                          : QStringLiteral(" off; "));
        return ticks;
    }
    // The pane shown again, and the keyboard in it.
    bool ShowThePane()
    {
        if (GetParam().browser) {
            if (!OpenSuperBrowser(true))
                return false;
        } else if (!Shows(kTx)) {
            if (!Input().Key(QStringLiteral("alt+1")) || !WaitFor([&] { return Shows(kTx); }))
                return false;
        }
        return FocusOn(BrevioProbe(), Pane());
    }
    // The window's own menu, by a click on its icon.
    bool OpenWindowMenu()
    {
        const auto state = [&] {
            const auto window = FindWindow(BrevioProbe(), QStringLiteral("CFrameRx"), QStringLiteral("Ch 1"));
            return window ? window->state : QString();
        };
        if (state() == QLatin1String("max")) {
            const QRect restore = ParseRect(Ask(QStringLiteral("locate titlebutton:CFrameRx=Ch 1/restore")));
            if (!restore.isValid() || !Input().Click(restore.center()) ||
                !WaitFor([&] { return state() == QLatin1String("normal"); }))
                return false;
        }
        // A click in the pane first: one on the icon soon after the one of
        // the round before is a double click, which closes the window.
        const QRect icon = ParseRect(Ask(QStringLiteral("locate titlebutton:CFrameRx=Ch 1/menu")));
        return ClickOn(BrevioProbe(), kTx) && icon.isValid() && Input().Click(icon.center()) &&
               WaitFor([&] { return MenuOpen(); });
    }
};

} // namespace

TEST_P(KeysBehindAHidingCommand, NoLetterGoesIntoThePaneNowHidden)
{
    const CommandCase& c = GetParam();
    ASSERT_TRUE(StartBrevio());
    for (const int gapMs : kCommandGapsMs) {
        SCOPED_TRACE(std::to_string(gapMs) + " ms between the keys");
        ASSERT_TRUE(ShowThePane()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_EQ(Text(Pane()), QString());
        const QString ticks = Ticks();
        // The window's own menu: its Close is "c".
        if (!c.command)
            ASSERT_TRUE(OpenWindowMenu()) << Ask(QStringLiteral("geometry")).toStdString();
        const QString keys = QLatin1String(c.command ? c.command : "c") + QLatin1Char(' ') +
                             kTyped.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        ASSERT_TRUE(Input().Key(keys, gapMs)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return !Shows(Pane()) && !MenuOpen(); })) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_EQ(Ticks(), ticks) << "a letter ran an item of the menu closed";
        // The keys that show the pane again come after the letters: the
        // program has handled those by the time it shows it.
        ASSERT_TRUE(ShowThePane()) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_EQ(Text(Pane()), QString()) << "typed into the pane while it was hidden";
        EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("none"));
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, KeysBehindAHidingCommand, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Letters typed fast behind a menu command that brings another pane forward
// (View > Channel 2, Browser > Display) from channel 1's window: every one of
// them goes into the pane now in front, in the order typed. Those the X
// server still sent to the menu that had closed came while no window had the
// keyboard, as the window area changed its active window, and were dropped.
namespace {

struct ShowingCase {
    const char* name;
    const char* command;  // its keys
    const char* pane;     // the pane that comes forward
    int gapMs;            // between the keys
};

void PrintTo(const ShowingCase& c, std::ostream* os)
{
    *os << c.name;
}

const ShowingCase kShowingCases[] = {
    {"ViewChannel2At0ms", "alt+v 2", "CFrameRx~^(Ch )?2>CTxTextWindow", 0},
    {"ViewChannel2At5ms", "alt+v 2", "CFrameRx~^(Ch )?2>CTxTextWindow", 5},
    {"ViewChannel2At20ms", "alt+v 2", "CFrameRx~^(Ch )?2>CTxTextWindow", 20},
    {"BrowserDisplayAt0ms", "alt+b d", "CSuperView>CTxTextWindow", 0},
    {"BrowserDisplayAt5ms", "alt+b d", "CSuperView>CTxTextWindow", 5},
    {"BrowserDisplayAt20ms", "alt+b d", "CSuperView>CTxTextWindow", 20},
};

class KeysBehindAShowingCommand : public testsupport::BrevioPanes<GuiTest>,
                                  public ::testing::WithParamInterface<ShowingCase> {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
};

} // namespace

TEST_P(KeysBehindAShowingCommand, EveryLetterGoesIntoThePaneBroughtForward)
{
    const ShowingCase& c = GetParam();
    const QString pane = QLatin1String(c.pane);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).contains(QLatin1String("[Ch 1")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    const QString keys =
        QLatin1String(c.command) + QLatin1Char(' ') + kTyped.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    ASSERT_TRUE(Input().Key(keys, c.gapMs)) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Text(pane) == kTyped; }, 5000))
        << "the pane brought forward holds \"" << Text(pane).toStdString() << "\", channel 1's \""
        << Text(kTx).toStdString() << "\"";
    EXPECT_FALSE(MenuOpen());
}

INSTANTIATE_TEST_SUITE_P(Commands, KeysBehindAShowingCommand, ::testing::ValuesIn(kShowingCases),
                         [](const ::testing::TestParamInfo<ShowingCase>& info) { return std::string(info.param.name); });
