// The keyboard after a dialog closes, with real keys in the running program:
// the Memory Manager left with Escape and "n" to its "Save now?" question
// gives the keys back to the main window, every time.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

class FocusAfterDialog : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<int> {
protected:
    bool Shows(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
};

// The failure came one time in three: twelve rounds meet it, each its own
// case, since each round reads the radio's memory anew and a case of
// several rounds outlasts its time limit on a machine loaded several times
// over its cores.
constexpr int kCases = 12;

} // namespace

TEST_P(FocusAfterDialog, MemoryManagerLeftWithoutSavingGivesTheKeysBackToTheMainWindow)
{
    ASSERT_TRUE(StartCorvane());
    // The question at Escape, answered below with a real "n".
    ExpectBox(CorvaneProbe(), QStringLiteral("Changes"));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe())) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+g")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle().startsWith(QLatin1String("Memory Manager")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    // A change: channel 2 disabled through its context menu.
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate item:7.030.000"))).isValid(); }));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("item:7.030.000"), XInput::kRight));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:Disable")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle().endsWith(QLatin1String("(save needed)")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    // Escape asks whether to save; "n" leaves without saving.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle() == QLatin1String("Changes"); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("n")));
    ASSERT_TRUE(WaitFor([&] { return !Shows(QStringLiteral("CMemoryManagerDialog")); })) << Ask(QStringLiteral("geometry")).toStdString();

    // The keyboard comes back to the main window by itself. Until the
    // window manager has handed it over, the X server sends keys to no
    // window, whatever the program does.
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()))
        << "the keyboard did not come back to the main window after the Memory Manager closed: focus "
        << Ask(QStringLiteral("focus")).toStdString();
    // The keys reach the main window: its key opens the Memory Manager.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+g")));
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle().startsWith(QLatin1String("Memory Manager")); }))
        << "alt+g went nowhere after the Memory Manager closed: focus " << Ask(QStringLiteral("focus")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rounds, FocusAfterDialog, ::testing::Range(0, kCases));
