// FT-817 Corvane's navigator chosen from by keys alone, at both screen
// sizes, on the simulator (whose hold channels): Return and
// Space on a channel of the Memories group recall it as a click does (the
// radio's memory channel is set), and where the keyboard sits in a list with
// nothing chosen (the Quick Save group after F9) the main window's Return
// still opens Enter Frequency, so a frequency typed then is sent.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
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

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneNavigatorChoiceKeys, kScreenSizes, ScreenSizeName);
