// The menu bar of a window of its own (FT-817 Corvane's Memory Manager,
// PSK31 Brevio's Macros Manager) worked with the keys alone: a menu opened by
// its letter and closed with Escape, and again closed with a letter of none
// of its items, gives the keyboard back to the control that had it before
// the first menu, with its mark, and the next Escape closes the window. The
// bar kept the keyboard with nothing highlighted: Escape and Down did nothing
// there, and letters opened its menus unseen.
#include "GuiTest.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct MenuBarCase {
    const char* name;
    bool corvane;
    const char* open;     // the main window's menu item that opens the window
    const char* window;   // its class
    const char* menu;     // the keys of one of its menus
    const char* letter;  // a letter of none of its items
};

const MenuBarCase kCases[] = {
    {"CorvaneMemoryManager", true, "Memory > Manager...", "CMemoryManagerDialog", "alt+m", "o"},
    {"BrevioMacrosManager", false, "Macros > Manager", "CMacrosManagerDialog", "alt+f", "z"},
};

void PrintTo(const MenuBarCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogMenuBarKeys : public GuiTest, public ::testing::WithParamInterface<MenuBarCase> {};

} // namespace

TEST_P(DialogMenuBarKeys, TheBarLetGoGivesTheKeyboardBack)
{
    const MenuBarCase& c = GetParam();
    ASSERT_TRUE(c.corvane ? StartCorvane() : StartBrevio());
    ProbeClient& probe = c.corvane ? CorvaneProbe() : BrevioProbe();
    const QString window = QString::fromLatin1(c.window);
    ASSERT_TRUE(ChooseMenu(probe, QString::fromLatin1(c.open)));
    ASSERT_TRUE(WaitUntilWindowActive(probe, window));
    if (c.corvane)
        ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title=")); }))
            << probe.Ask(QStringLiteral("memory-ready")).toStdString();
    const QString title = ActiveTitle(probe);
    const auto focus = [&] { return probe.Ask(QStringLiteral("focus")); };
    ASSERT_TRUE(WaitFor([&] { return focus().section(QLatin1Char('|'), 2, 2) == title; })) << focus().toStdString();
    const QString before = focus();
    ASSERT_NE(before.section(QLatin1Char('|'), 0, 0), QStringLiteral("QMenuBar"));

    const auto menuShown = [&] {
        for (const Window& shown : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (shown.className == QLatin1String("QMenu") && shown.state != QLatin1String("hidden"))
                return true;
        return false;
    };
    // Twice: the menu by its keys, closed by Escape, then by a letter of
    // none of its items: the menu closes and the bar lets go.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Input().Key(QString::fromLatin1(c.menu)));
        ASSERT_TRUE(WaitFor(menuShown)) << focus().toStdString();
        ASSERT_TRUE(Input().Key(round == 0 ? QStringLiteral("Escape") : QString::fromLatin1(c.letter)));
        ASSERT_TRUE(WaitFor([&] { return !menuShown(); })) << focus().toStdString();
        EXPECT_TRUE(WaitFor([&] { return focus() == before; }))
            << "the keyboard is in " << focus().toStdString() << ", not back in " << before.toStdString();
        const QString mark = before.section(QLatin1Char('|'), 3, 3);
        EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("mark")) == mark; }))
            << "the mark is around " << probe.Ask(QStringLiteral("mark")).toStdString();
    }
    // And the next closes the window.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] {
        for (const Window& shown : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (shown.className == window && shown.state != QLatin1String("hidden"))
                return false;
        return true;
    })) << "Escape left " << c.window << " open; the keyboard is in " << focus().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogMenuBarKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuBarCase>& info) { return std::string(info.param.name); });
