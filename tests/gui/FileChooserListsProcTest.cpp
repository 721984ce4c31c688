// A file chooser of the running program with /proc/ typed into its file
// name, as an operator looking for a file might: the chooser lists the
// folder without reading a file in it (reading /proc/kmsg waits for the
// kernel's next message, and the whole program with it), so the program goes
// on answering, and Escape closes the chooser.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QElapsedTimer>
#include <QString>
#include <gtest/gtest.h>

namespace {

class FileChooserListsProc : public testsupport::BrevioPanes<GuiTest> {};

} // namespace

TEST_F(FileChooserListsProc, TheProgramGoesOnAnsweringAndTheChooserCloses)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Focused("QLineEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("/proc/"))) << Input().ErrorText().toStdString();
    // Typed letters narrow the completions: each list is made anew.
    ASSERT_TRUE(Input().Type(QStringLiteral("k"))) << Input().ErrorText().toStdString();

    // The chooser lists /proc and its completions while the program answers
    // its probe, for some seconds on end.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        ASSERT_EQ(BrevioProbe().Ask(QStringLiteral("ping"), 5000), QStringLiteral("ok"));

    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const auto closed = [&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); };
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape"))); // the first may close the list of completions
    EXPECT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();
}
