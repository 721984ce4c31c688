// A command that offers a list, used while the list is empty, in the running
// PSK31 Brevio with real keys: it says that there is nothing to choose from,
// and the keys typed after it go where the operator sees them. F3 in a
// channel with no macros opened a menu of nothing, which showed nothing and
// took every key until Escape or a click: what was typed was lost, F8 did
// nothing.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioEmptyLists : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString ChannelStatus() { return Ask(QStringLiteral("text CFrameRx:1>QStatusBar")); }
    QString MainStatus() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    bool TxPaneShown() { return Ask(QStringLiteral("locate ") + kTx) != QLatin1String("none"); }
    bool OptionsShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CPSK31Options") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
};

} // namespace

TEST_F(BrevioEmptyLists, SelectAMacroWithNoMacrosSaysSoAndTakesNoKey)
{
    // Nothing in the data folder: no macros.
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx)) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("before ")));
    // (The probe's answer loses trailing blanks.)
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("before"); })) << Text(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F3")));
    EXPECT_TRUE(WaitFor([&] { return ChannelStatus().contains(QLatin1String("No macros to choose from")); }))
        << "channel 1's status: " << ChannelStatus().toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("kept words ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(Input().Type(QStringLiteral("after")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("before kept words after"); }))
        << "the transmit pane holds \"" << Text(kTx).toStdString() << "\"; a menu is "
        << (MenuOpen() ? "open" : "not open");
    EXPECT_FALSE(MenuOpen());
    // The next command key works at once.
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    EXPECT_TRUE(WaitFor([&] { return OptionsShown(); })) << Ask(QStringLiteral("geometry")).toStdString();
}

TEST_F(BrevioEmptyLists, FromFreshSettingsTheHiddenTransmitPaneTakesNoKeyUnseen)
{
    // As a first start leaves it: channel 1's transmit pane (control 1056 of
    // form 137) hidden, and its status bar with it.
    Brevio().SetStoredValue(QStringLiteral("00000089 00000420 00000000"), 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kRx)) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_FALSE(TxPaneShown());
    ASSERT_TRUE(Input().Key(QStringLiteral("F3")));
    EXPECT_TRUE(WaitFor([&] { return MainStatus().contains(QLatin1String("No macros to choose from")); }))
        << "main status: " << MainStatus().toStdString();
    EXPECT_FALSE(MenuOpen());
    // The first typed key brings the pane up, holding what was typed.
    ASSERT_TRUE(Input().Type(QStringLiteral("seen words")));
    EXPECT_TRUE(WaitFor([&] { return TxPaneShown() && Text(kTx) == QLatin1String("seen words"); }))
        << "the transmit pane is " << (TxPaneShown() ? "shown" : "hidden") << " and holds \""
        << Text(kTx).toStdString() << "\"";
    EXPECT_FALSE(Transmitting());
}

// Ctrl+digit and Ctrl+Shift+digit with no macro under the key say so in the
// channel, as F3 does, instead of being taken with no word; what is typed
// after goes on into the transmit pane.
TEST_F(BrevioEmptyLists, AMacroKeyWithNoMacroSaysSo)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx)) << Ask(QStringLiteral("focus")).toStdString();
    const struct {
        const char* keys;
        const char* said;
    } rows[] = {{"ctrl+1", "No macro on Ctrl+1: Macros > Manager makes them"},
                {"ctrl+shift+2", "No macro on Ctrl+Shift+2: Macros > Manager makes them"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(Input().Key(QString::fromLatin1(row.keys)));
        EXPECT_TRUE(WaitFor([&] { return ChannelStatus().contains(QLatin1String(row.said)); }))
            << row.keys << ": channel 1's status: " << ChannelStatus().toStdString();
    }
    ASSERT_TRUE(Input().Type(QStringLiteral("typed on")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("typed on"); })) << Text(kTx).toStdString();
}
