// A window of PSK31 Brevio's window area maximised, restored, sent to its
// icon and brought back (by its restore button, by a double click on the
// icon), with real clicks, while the keyboard is in its transmit pane: the
// letters typed after each go on into the pane. The window hides itself as it
// changes its state, and the keyboard went on to the next control: in a
// channel window the squelch bar, whose ring showed while the letters went
// nowhere, without a beep or a word.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QLatin1String>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

struct WindowRow {
    const char* name;
    bool browser;  // the Super Browser with its transmit panel, else channel 1
};

const WindowRow kWindowRows[] = {
    {"ChannelOne", false},
    {"SuperBrowser", true},
};

void PrintTo(const WindowRow& row, std::ostream* os)
{
    *os << row.name;
}

enum class Step { Maximise, Restore, Minimise, DoubleClickTheIcon };

struct StepRow {
    const char* name;
    Step step;
    const char* state;  // the window's state after it
};

// From a normal window: each way there and back.
const StepRow kSteps[] = {
    {"maximised", Step::Maximise, "max"},
    {"restored from maximised", Step::Restore, "normal"},
    {"minimised", Step::Minimise, "min"},
    {"restored by its button", Step::Restore, "normal"},
    {"minimised again", Step::Minimise, "min"},
    {"restored by a double click on the icon", Step::DoubleClickTheIcon, "normal"},
    {"maximised again", Step::Maximise, "max"},
    {"minimised while maximised", Step::Minimise, "min"},
    {"restored to maximised", Step::Restore, "max"},
};

class KeysAfterWindowState : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<WindowRow> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
    QString Frame() const { return GetParam().browser ? QStringLiteral("CSuperFrame") : QStringLiteral("CFrameRx=Ch 1"); }
    std::optional<Window> FrameWindow()
    {
        return GetParam().browser ? FindWindow(BrevioProbe(), QStringLiteral("CSuperFrame"))
                                  : FindWindow(BrevioProbe(), QStringLiteral("CFrameRx"), QStringLiteral("Ch 1"));
    }
    QString State()
    {
        const std::optional<Window> w = FrameWindow();
        return w ? w->state : QString();
    }
    bool ClickTitleButton(const char* kind)
    {
        const QRect button = ParseRect(Ask(QStringLiteral("locate titlebutton:%1/%2").arg(Frame(), QLatin1String(kind))));
        return button.isValid() && Input().Click(button.center());
    }
    bool DoubleClickTheIcon()
    {
        // Where the icon comes to lie: the area lines its icons up a moment
        // after one is made.
        std::optional<Window> icon;
        int same = 0;
        WaitFor([&] {
            const std::optional<Window> now = FrameWindow();
            same = now && icon && now->rect == icon->rect ? same + 1 : 0;
            icon = now;
            return same >= 5;
        });
        return icon && Input().Click(QPoint(icon->rect.x() + icon->rect.width() * 2 / 5, icon->rect.center().y()),
                                     XInput::kLeft, 2);
    }
    bool Take(Step step)
    {
        switch (step) {
        case Step::Maximise: return ClickTitleButton("max");
        case Step::Restore: return ClickTitleButton("restore");
        case Step::Minimise: return ClickTitleButton("min");
        case Step::DoubleClickTheIcon: return DoubleClickTheIcon();
        }
        return false;
    }
};

} // namespace

TEST_P(KeysAfterWindowState, LettersTypedAfterEachChangeGoIntoThePane)
{
    ASSERT_TRUE(StartBrevio());
    if (GetParam().browser)
        ASSERT_TRUE(OpenSuperBrowser());
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    QString typed = QStringLiteral("a");
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == typed; })) << Text(Pane()).toStdString();
    // From a normal window.
    if (State() == QLatin1String("max")) {
        ASSERT_TRUE(ClickTitleButton("restore"));
        ASSERT_TRUE(WaitFor([&] { return State() == QLatin1String("normal"); })) << State().toStdString();
    }
    char letter = 'b';
    for (const StepRow& row : kSteps) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Take(row.step)) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(WaitFor([&] { return State() == QLatin1String(row.state); }))
            << "the window is " << State().toStdString() << ": " << Ask(QStringLiteral("geometry")).toStdString();
        if (row.step == Step::Minimise)
            continue;
        typed += QLatin1Char(letter);
        ASSERT_TRUE(Input().Type(QString(QLatin1Char(letter++))));
        EXPECT_TRUE(WaitFor([&] { return Text(Pane()) == typed; }))
            << "the pane holds \"" << Text(Pane()).toStdString() << "\", the keyboard is in "
            << Ask(QStringLiteral("focus")).toStdString();
        if (Text(Pane()) != typed)
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysAfterWindowState, ::testing::ValuesIn(kWindowRows),
                         [](const ::testing::TestParamInfo<WindowRow>& info) { return std::string(info.param.name); });
