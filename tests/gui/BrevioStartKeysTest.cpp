// PSK31 Brevio started by the operator while FT-817 Corvane runs, its
// start-up dialog answered with real keys: the keyboard goes from the
// dialog to channel 1's transmit text, and with a macros file that cannot
// be read, from the box that says so to the start-up dialog, never through
// FT-817 Corvane in between (where a Return opens its Frequency window).
// On a small screen and on a large one.
#include "GuiTest.h"

#include <QDir>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString kChannelTx = QStringLiteral("CFrameRx~^Ch 1:.*$>CTxTextWindow");

class BrevioStartKeys : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    // The start-up dialog, "PSK31 Brevio v...", is the window with the keyboard.
    bool StartUpDialogActive()
    {
        return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String("PSK31 Brevio v"));
    }
    // From the start-up dialog on: Return in it (its Start button), then an
    // over typed without a click goes into channel 1's transmit text.
    void StartAndType()
    {
        ASSERT_TRUE(Input().Key(QStringLiteral("Return"))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()))
            << "Return did not start PSK31 Brevio: " << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + kChannelTx)).isValid(); }))
            << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(Input().Type(QStringLiteral("cq de hb9tst "))) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + kChannelTx).contains(QLatin1String("cq de hb9tst")); }))
            << "channel 1's transmit text: \"" << Ask(QStringLiteral("text ") + kChannelTx).toStdString()
            << "\"; the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
        EXPECT_FALSE(ParseRect(CorvaneProbe().Ask(QStringLiteral("locate CFrequencyEntryDialog"))).isValid())
            << "a key reached FT-817 Corvane: its Frequency window is open";
    }
};

} // namespace

TEST_P(BrevioStartKeys, StartUpDialogThenChannelOneTakeTheKeys)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(LaunchBrevioForTheOperator());
    ASSERT_TRUE(WaitFor([&] { return StartUpDialogActive(); }, StartMs()))
        << "the start-up dialog does not have the keyboard: " << Ask(QStringLiteral("focus")).toStdString();
    StartAndType();
}

TEST_P(BrevioStartKeys, UnreadableMacrosFileBoxGivesTheKeysToTheStartUpDialog)
{
    ASSERT_TRUE(StartCorvane());
    Brevio();
    // A folder where the macros file should be: it cannot be read.
    ASSERT_TRUE(QDir().mkpath(BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Macros v2.txt")));
    ASSERT_TRUE(LaunchBrevioForTheOperator());
    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("could not be read"));
    ASSERT_TRUE(box);
    // From the box closing until the start-up dialog has the keyboard, FT-817
    // Corvane never has it. Asked of the window manager: PSK31 Brevio
    // answers its probe only once it gets to its dialog.
    bool corvane = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            const qulonglong active = Input().ActiveWindow();
            const qint64 pid = active ? Input().PidOf(active) : 0;
            corvane = corvane || (pid != 0 && pid == Corvane().Pid());
            return pid != 0 && pid == Brevio().Pid() && Input().Title(active).startsWith(QLatin1String("PSK31 Brevio v"));
        },
        StartMs()))
        << "the start-up dialog does not have the keyboard: " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return StartUpDialogActive(); })) << Ask(QStringLiteral("focus")).toStdString();
    EXPECT_FALSE(corvane) << "the keyboard was in FT-817 Corvane between the box and the start-up dialog";
    StartAndType();
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioStartKeys, kScreenSizes, ScreenSizeName);
