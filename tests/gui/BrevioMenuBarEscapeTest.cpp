// The menu bar taken with a tapped Alt and let go with Escape, in the
// running PSK31 Brevio with real keys, where no window part held the
// keyboard before: the Super Browser with its transmit panel hidden, and
// the window area with every window closed. The keyboard goes back to the
// window it came from; the menu bar kept it with nothing highlighted, and
// letters typed then ran menu commands unseen (Tags > Clear Values emptied
// the Callsign without a question).
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QLatin1String>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct EscapeCase {
    const char* name;
    bool superBrowser; // else every window closed
};

class BrevioMenuBarEscape : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<EscapeCase> {
protected:
    bool OptionsShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CPSK31Options") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool NoChannelShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CFrameRx") && w.state != QLatin1String("hidden"))
                return false;
        return true;
    }
};

class BrevioMenuBarEscapeAgain : public testsupport::BrevioPanes<GuiTest> {};

const EscapeCase kCases[] = {
    {"SuperBrowserWithoutItsPanel", true},
    {"EveryWindowClosed", false},
};

} // namespace

TEST_P(BrevioMenuBarEscape, GivesTheKeyboardBackSoLettersRunNoMenuCommand)
{
    ASSERT_TRUE(StartBrevio());
    if (GetParam().superBrowser) {
        ASSERT_TRUE(OpenSuperBrowser(false));
    } else {
        ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+v"), QStringLiteral("Close All Windows")));
        ASSERT_TRUE(WaitFor([&] { return NoChannelShown(); })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Alt_L"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Focused("QMenuBar")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return !Ask(QStringLiteral("focus")).startsWith(QLatin1String("QMenuBar|")); }))
        << "the keyboard stays in the menu bar: " << Ask(QStringLiteral("focus")).toStdString();
    // "s" opened the Tools menu; F8 then did nothing.
    ASSERT_TRUE(Input().Type(QStringLiteral("s")));
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    EXPECT_TRUE(WaitFor([&] { return OptionsShown(); })) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_FALSE(MenuOpen());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

INSTANTIATE_TEST_SUITE_P(Windows, BrevioMenuBarEscape, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// A menu opened by its letter again after the first one's Escape, and one
// Escape more: the keyboard is where it was. (When the bar still held the
// keyboard after a menu's Escape, it took itself for where the keyboard came
// from, and let go gave it to the channel's form around the panes, where
// typed letters, Space and Return did nothing under a focus frame.)
TEST_F(BrevioMenuBarEscapeAgain, AMenuOpenedAgainFromTheBarGivesTheKeyboardBackWhereItWas)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Input().Type(QStringLiteral("abc"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("abc"); })) << Text(kTx).toStdString();
    const QString before = Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0);
    ASSERT_TRUE(before.endsWith(QLatin1String("TextWindow"))) << before.toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+t")));
        ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !MenuOpen(); }));
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(before + QLatin1Char('|')); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("4")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("abc4"); })) << Text(kTx).toStdString();
}

// A menu opened by its letter and let go with Escape, at the small screen
// the fault was met on: the menu bar kept the keyboard with nothing
// highlighted, so the letters typed next opened menus unseen, and "fix"
// went File (f), Exit (x): the program ended without a word. The letters go
// back into the pane they were typed in.
namespace {

struct LetGoCase {
    const char* name;
    std::vector<const char*> keys;  // each but the last waited for: a menu opens; the last closes them
};

void PrintTo(const LetGoCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrevioMenuLetGo : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<LetGoCase> {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
};

const LetGoCase kLetGoCases[] = {
    // Tx > Abort, its letter pressed while nothing is on air: the item is
    // disabled, and the letter closes the menu.
    {"TxMenuWithAbortOffTheAir", {"alt+t", "b"}},
    {"TxMenu", {"alt+t", "Escape"}},
    {"ToolsMenu", {"alt+s", "Escape"}},
    {"ToolbarsSubmenu", {"alt+v", "t", "Escape", "Escape"}},
};

} // namespace

TEST_P(BrevioMenuLetGo, LettersTypedAfterTheMenuGoIntoThePaneAndEndNothing)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Input().Type(QStringLiteral("abc"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("abc"); })) << Text(kTx).toStdString();
    const std::vector<const char*>& keys = GetParam().keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        ASSERT_TRUE(Input().Key(QString::fromLatin1(keys[i]))) << Input().ErrorText().toStdString();
        if (i + 1 < keys.size())
            ASSERT_TRUE(WaitFor([&] { return MenuOpen(); })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return !MenuOpen(); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("fix")));
    const auto ended = [&] { return Ask(QStringLiteral("ping")) != QLatin1String("ok"); };
    EXPECT_TRUE(WaitFor([&] { return ended() || Text(kTx) == QLatin1String("abcfix"); }))
        << Text(kTx).toStdString() << ", the keyboard in " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_FALSE(ended()) << "PSK31 Brevio ended: "
                          << (Brevio().WaitForExit(WaitMs()) ? Brevio().Diagnostics().toStdString()
                                                             : std::string("it does not answer"));
    EXPECT_EQ(Text(kTx), QStringLiteral("abcfix"));
    EXPECT_FALSE(MenuOpen()) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("none"));
}

INSTANTIATE_TEST_SUITE_P(Menus, BrevioMenuLetGo, ::testing::ValuesIn(kLetGoCases),
                         [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });
