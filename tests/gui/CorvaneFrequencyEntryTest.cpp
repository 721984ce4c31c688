// FT-817 Corvane's Enter Frequency typed on a real keyboard, on the US and
// the French layout, in the running program on the simulator: the comma of
// a keyboard whose decimal sign it is separates the groups as the point
// does.
#include "KeyboardLayouts.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

class CorvaneFrequencyEntry : public testsupport::CorvaneWindows<KeyboardLayoutTest> {
protected:
    void SetUp() override
    {
        KeyboardLayoutTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartCorvane());
        ASSERT_TRUE(WaitFor([&] { return Control(1378).isValid(); })) << Ask(QStringLiteral("geometry")).toStdString();
    }

    QRect Control(unsigned id) { return ParseRect(Ask(QStringLiteral("control %1").arg(id))); }
    // The frequency field of Enter Frequency, opened with Return in the main
    // window, with the keyboard in it and its text selected.
    bool OpenTheField()
    {
        if (!Input().Click(Control(1378).center()) || !WaitUntilActive(CorvaneProbe()))
            return false;
        if (!Input().Key(QStringLiteral("Return")))
            return false;
        if (!WaitFor([&] { return ActiveTitle() == QLatin1String("Frequency"); })) {
            ADD_FAILURE() << "Enter Frequency did not come up: " << Ask(QStringLiteral("focus")).toStdString();
            return false;
        }
        return FocusOn(CorvaneProbe(), QStringLiteral("CFrequencyEntryDialog>CFrequencyEdit"))
               && Input().Key(QStringLiteral("End shift+Home"));
    }
    // Set-frequency frames (opcode 01) the radio got from the first one on.
    QList<QByteArray> FrequencyFrames(qsizetype from)
    {
        QList<QByteArray> frames;
        for (const QByteArray& f : Radio().frames().mid(from))
            if (f.size() == 5 && uint8_t(f[4]) == 0x01)
                frames << f.toHex(' ');
        return frames;
    }
};

} // namespace

TEST_P(CorvaneFrequencyEntry, ACommaSeparatesTheGroupsAsThePointDoes)
{
    const struct {
        const char* typed;
        const char* frame;
    } cases[] = {
        {"7,1", "00 71 00 00 01"},
        {"14,07", "01 40 70 00 01"},
        {"7.05", "00 70 50 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = Radio().frames().size();
        ASSERT_TRUE(OpenTheField());
        ASSERT_TRUE(Input().Type(QString::fromLatin1(c.typed))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); }))
            << "nothing sent; the field shows "
            << Ask(QStringLiteral("text CFrequencyEntryDialog>CFrequencyEdit")).toStdString() << ", boxes: "
            << Ask(QStringLiteral("boxes")).toStdString();
        EXPECT_EQ(FrequencyFrames(before), QList<QByteArray>{QByteArray(c.frame)});
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
}

// Alt+M and Alt+S choose the VFO and give the keyboard back to the field:
// what is typed next goes into it, and Return sends it, not the frequency
// the field showed.
TEST_P(CorvaneFrequencyEntry, ChoosingTheVfoByItsLetterLeavesTheKeyboardInTheField)
{
    const struct {
        const char* keys;
        const char* button;
    } cases[] = {{"alt+s", "Sub"}, {"alt+m", "Main"}};
    const QString field = QStringLiteral("CFrequencyEntryDialog>CFrequencyEdit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(OpenTheField());
        ASSERT_TRUE(Input().Key(QString::fromLatin1(c.keys)));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked button:") + QLatin1String(c.button)) == QLatin1String("1"); }))
            << c.button << " is not chosen";
        EXPECT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), field); }))
            << "the keyboard stays in " << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
        ASSERT_TRUE(Input().Type(QStringLiteral("7.1"))) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + field).endsWith(QLatin1String("7.100.00")); }))
            << "the field shows " << Ask(QStringLiteral("text ") + field).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
}

INSTANTIATE_ON_KEYBOARD_LAYOUTS(CorvaneFrequencyEntry);
