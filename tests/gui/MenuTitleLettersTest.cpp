// Menus opened by Alt and their letter in the running program, with real
// keys: PSK31 Brevio's Tx menu from every place the keyboard is, every menu
// of its main window from the channel window, and the Macros Manager's own
// menus, whose File and Layout had no letter at all ("File", "Layout"), so
// that only the mouse opened them.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QString>
#include <gtest/gtest.h>

#include <iterator>

namespace {

// A menu: the keys that open it, an item that shows only while it is open.
struct Menu {
    const char* keys;
    const char* item;
};

const Menu kBrevioMenus[] = {
    {"alt+f", "Print Setup..."}, {"alt+v", "Full Screen"},  {"alt+u", "Line-in Level"},
    {"alt+t", "Beacon"},         {"alt+r", "File Viewer"},  {"alt+e", "Paste"},
    {"alt+l", "Display"},        {"alt+b", "Restart"},      {"alt+m", "Include"},
    {"alt+g", "Clear Values"},   {"alt+a", "Manager"},      {"alt+s", "Palette Editor"},
    {"alt+h", "Contents"},
};

const Menu kManagerMenus[] = {
    {"alt+f", "Close"}, {"alt+e", "Bulk Edit"}, {"alt+l", "Sort Alphabetically"}};

class MenuTitleLetters : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString Located(const char* item) { return Ask(QStringLiteral("locate action:") + QLatin1String(item)); }
    // The menu's keys pressed; true once its item shows where it did not.
    bool Opens(const Menu& menu, QString* detail)
    {
        const QString closed = Located(menu.item);
        if (!Input().Key(QString::fromLatin1(menu.keys))) {
            *detail = Input().ErrorText();
            return false;
        }
        if (!WaitFor([&] { return MenuOpen() && Located(menu.item) != closed; })) {
            *detail = QStringLiteral("no menu with %1 opened; the keyboard is in %2")
                          .arg(QLatin1String(menu.item), Ask(QStringLiteral("focus")));
            return false;
        }
        return true;
    }
    bool InMenuBar() { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QMenuBar|")); }
    // Escape closes the menu and leaves its title highlighted; Escape again
    // gives the keyboard back to where it was.
    void CloseMenus()
    {
        for (int i = 0; i < 4 && (MenuOpen() || InMenuBar()); ++i) {
            Input().Key(QStringLiteral("Escape"));
            WaitFor([&] { return !MenuOpen(); }, 1000);
        }
    }
    void ExpectOpens(const Menu& menu, const QString& where)
    {
        QString detail;
        EXPECT_TRUE(Opens(menu, &detail)) << menu.keys << " in " << where.toStdString() << ": "
                                          << detail.toStdString();
        CloseMenus();
        EXPECT_FALSE(InMenuBar()) << "the keyboard stays in the menu bar";
    }
};

} // namespace

TEST_F(MenuTitleLetters, BreviosMenusOpenByTheirLetters)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kRx));
    for (const Menu& menu : kBrevioMenus)
        ExpectOpens(menu, QStringLiteral("the receive pane"));
}

// The Tx menu from each place the operator types or clicks in: the
// channel's panes, the tags and macros bars, the log window, the Super
// Browser and its transmit panel.
TEST_F(MenuTitleLetters, TheTxMenuOpensFromEveryPlace)
{
    const Menu tx = kBrevioMenus[3];
    ASSERT_TRUE(StartBrevio());
    const char* const channelPlaces[] = {"CFrameRx:1>CRxTextWindow", "CFrameRx:1>CTxTextWindow",
                                         "CMacrosBar>QListWidget"};
    for (const char* place : channelPlaces) {
        ASSERT_TRUE(FocusOn(BrevioProbe(), QString::fromLatin1(place))) << place;
        ExpectOpens(tx, QString::fromLatin1(place));
    }
    // A click in the tags bar's value column types a value there.
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CTagsBar>CEditableListCtrl")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CInPlaceEdit|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ExpectOpens(tx, QStringLiteral("a tag value typed in the tags bar"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    // Log > Display brings the log window forward with the keyboard.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+l d")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CPSK31BrevioView|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ExpectOpens(tx, QStringLiteral("the log window"));
    ASSERT_TRUE(OpenSuperBrowser(true));
    for (const char* place : {"CSuperView>CTxTextWindow", "CSuperView>CRxTextWindow", "CSuperView>#1236"}) {
        ASSERT_TRUE(FocusOn(BrevioProbe(), QString::fromLatin1(place))) << place;
        ExpectOpens(tx, QString::fromLatin1(place));
    }
}

TEST_F(MenuTitleLetters, TheMacrosManagersMenusOpenByTheirLetters)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kRx));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m m")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CMacrosManagerDialog")));
    for (const Menu& menu : kManagerMenus)
        ExpectOpens(menu, QStringLiteral("the Macros Manager"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}
