// FT-817 Corvane's navigator chosen from by keys alone, at both screen
// sizes, on the simulator (whose hold channels): Return and
// Space on a channel of the Memories group recall it as a click does (the
// radio's memory channel is set), and where the keyboard sits in a list with
// nothing chosen (the Quick Save group after F9) the main window's Return
// still opens Enter Frequency, so a frequency typed then is sent. Return on
// a folder of the Memories or Favourites group opens or closes it.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

class CorvaneNavigatorChoiceKeys : public testsupport::CorvaneWindows<GuiTest>,
                                   public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString FocusClass() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); }
    QString Current() { return Ask(QStringLiteral("selected CMemoryTreeCtrl")).section(QLatin1Char('|'), 0, 0).mid(8); }
    // The channels the radio was told to select since frame `from`: the
    // EEPROM write of the memory channel (address 0x044F).
    QList<int> Recalled(qsizetype from)
    {
        QList<int> channels;
        for (const QByteArray& f : Radio().frames().mid(from))
            if (f.size() == 5 && uint8_t(f[4]) == 0xBC && uint8_t(f[0]) == 0x04 && uint8_t(f[1]) == 0x4F)
                channels << uint8_t(f[2]);
        return channels;
    }
};

} // namespace

TEST_P(CorvaneNavigatorChoiceKeys, ReturnAndSpaceOnAMemoryRecallIt)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:Display"))).isValid(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("y")));
    ASSERT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String("CMemoryTreeCtrl"); })) << Ask(QStringLiteral("focus")).toStdString();

    // The commands come first (Manager, Close folders, Reload), then the
    // first folder; Right opens it.
    for (const char* key : {"Home", "Down", "Down", "Down"})
        ASSERT_TRUE(Input().Key(QString::fromLatin1(key)));
    ASSERT_TRUE(WaitFor([&] { return Current() == QLatin1String("A-001 - A-020"); })) << Current().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Right")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
    ASSERT_TRUE(WaitFor([&] { return Current().startsWith(QLatin1String("A-002")); })) << Current().toStdString();

    const struct {
        const char* key;
        const char* then;  // the key that moves to the next channel tried
        int channel;
    } rows[] = {{"Return", "Up", 1}, {"space", "Down", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        const qsizetype before = Radio().frames().size();
        ASSERT_TRUE(Input().Key(QString::fromLatin1(r.key)));
        EXPECT_TRUE(WaitFor([&] { return Recalled(before).contains(r.channel); }))
            << "channel " << r.channel << " was not recalled; the keyboard is in "
            << Ask(QStringLiteral("focus")).toStdString();
        EXPECT_EQ(FocusClass(), QStringLiteral("CMemoryTreeCtrl")) << "no window came up instead";
        ASSERT_TRUE(Input().Key(QString::fromLatin1(r.then)));
    }
}

TEST_P(CorvaneNavigatorChoiceKeys, AfterF9ReturnStillOpensEnterFrequency)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Input().Key(QStringLiteral("F9")));
    ASSERT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String("COXSHBListCtrl"); }))
        << "the Quick Save list has not the keyboard: " << Ask(QStringLiteral("focus")).toStdString();

    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
    ASSERT_TRUE(Input().Type(QStringLiteral("7.074"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    const QByteArray wanted = QByteArray::fromHex("0070740001");
    EXPECT_TRUE(WaitFor([&] { return Radio().frames().mid(before).contains(wanted); }))
        << "7.074 was not sent; the field shows "
        << Ask(QStringLiteral("text CFrequencyEntryDialog>CFrequencyEdit")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// Return on a folder of the Memories or the Favourites group opens it, and
// again closes it, as in any tree: the radio is sent nothing (only the front
// panel's reads go on), and no other window comes up. It opened Enter
// Frequency, and a second Return sent the frequency it showed.
TEST_P(CorvaneNavigatorChoiceKeys, ReturnOnAFolderOpensAndClosesItAndSendsNothing)
{
    ASSERT_TRUE(StartCorvane());
    const QString mainTitle = ActiveTitle();
    const struct {
        const char* menu;
        const char* tree;
        const char* folder;
    } rows[] = {
        {"alt+m", "CMemoryTreeCtrl", "A-001 - A-020"},
        {"alt+u", "CFavouritesTree", "160m"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.folder);
        const QString tree = QString::fromLatin1(r.tree);
        const QString folder = QString::fromLatin1(r.folder);
        const auto current = [&] { return Ask(QStringLiteral("selected ") + tree).section(QLatin1Char('|'), 0, 0).mid(8); };
        const auto open = [&] { return Ask(QStringLiteral("expanded ") + tree).split(QLatin1Char('|')).contains(folder); };
        ASSERT_TRUE(Input().Key(QString::fromLatin1(r.menu)));
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:Display"))).isValid(); }));
        ASSERT_TRUE(Input().Key(QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return FocusClass() == tree; })) << Ask(QStringLiteral("focus")).toStdString();
        // The commands come first, then the folders.
        ASSERT_TRUE(Input().Key(QStringLiteral("Home")));
        for (int i = 0; i < 6 && current() != folder; ++i) {
            const QString before = current();
            ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
            ASSERT_TRUE(WaitFor([&] { return current() != before; })) << current().toStdString();
        }
        ASSERT_EQ(current(), folder);

        const qsizetype before = Radio().frames().size();
        for (int press = 0; press < 2; ++press) {
            const bool wasOpen = open();
            ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
            EXPECT_TRUE(WaitFor([&] { return open() != wasOpen; }))
                << "Return did not " << (wasOpen ? "close" : "open") << " the folder; active "
                << ActiveTitle().toStdString();
            EXPECT_EQ(ActiveTitle(), mainTitle) << "a window came up";
            EXPECT_EQ(FocusClass(), tree);
        }
        // What the front panel's polls read, and nothing else.
        ASSERT_TRUE(Radio().waitForFrames(int(Radio().frames().size()) + 10, WaitMs()));
        for (const QByteArray& f : Radio().frames().mid(before)) {
            const uint8_t opcode = uint8_t(f.at(4));
            EXPECT_TRUE(opcode == 0x03 || opcode == 0xBB || opcode == 0xE7 || opcode == 0xF7)
                << "sent " << f.toHex(' ').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneNavigatorChoiceKeys, kScreenSizes, ScreenSizeName);
