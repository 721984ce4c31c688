// PSK31 Brevio's toolbars as the operator uses them, with real clicks and
// drags: the Clock toolbar shows the time, green on black, in the format its
// button steps through (it showed an empty black box); and a toolbar left
// floating comes back after a restart on the screen and above the main
// window, where a click reaches it (it came back below the main window,
// ticked in View > Toolbars but neither seen nor reached). The Tags window
// left floating comes back shown, every time, and stays above the main
// window as the operator clicks there and opens the Log window (it came
// back unmapped now and then, ticked in View > Toolbars, and fell behind the
// main window at the first click there). A docking window floated by a
// double click on its title strip, or dragged out by it, goes up on the
// screen once and stays there (it was mapped, unmapped and mapped again as
// its title changed, and now and then vanished, still ticked).
#include "GuiTest.h"
#include "XMapWatch.h"
#include "support/WaveFiles.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

class BrevioToolbars : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QRect Locate(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    bool Shows(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    // The pixels of the rectangle of the screen that are green (the clock's
    // text) and that are neither green nor black.
    void CountColours(const QRect& rect, int* green, int* other)
    {
        *green = *other = 0;
        const QString path = Brevio().Folder() + QStringLiteral("/screen.png");
        ASSERT_EQ(Screenshot(path), QString());
        const QImage screen(path);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb p = screen.pixel(x, y);
                if (qGreen(p) > 160 && qRed(p) < 60 && qBlue(p) < 60)
                    ++*green;
                else if (qRed(p) > 60 || qBlue(p) > 60)
                    ++*other;
            }
        }
    }
    bool Close()
    {
        return ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)) && Brevio().WaitForExit(WaitMs());
    }
};

} // namespace

TEST_F(BrevioToolbars, TheClockShowsTheTimeInGreenInTheFormatItsButtonSteps)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("View > Toolbars > Clock")));
    const QString clock = QStringLiteral("CClockBar>#111");
    ASSERT_TRUE(WaitFor([&] { return Locate(clock).isValid(); })) << Ask(QStringLiteral("geometry")).toStdString();
    // UTC without the date at first; the button goes on to local time with
    // the date, then UTC with the date.
    const struct {
        const char* format;
    } steps[] = {{"^\\d\\d:\\d\\d:\\d\\d UTC$"}, {"^\\d{1,2} \\w{3} \\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"},
                 {"^\\d{1,2} \\w{3} \\d{4} \\d\\d:\\d\\d:\\d\\d UTC$"}};
    bool first = true;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.format);
        if (!first) {
            // The Clock toolbar's button (not View > Toolbars > Clock).
            ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("action:Clock")));
        }
        first = false;
        const QRegularExpression format(QString::fromLatin1(step.format));
        EXPECT_TRUE(WaitFor([&] { return format.match(Unescape(Ask(QStringLiteral("text ") + clock))).hasMatch(); }))
            << Ask(QStringLiteral("text ") + clock).toStdString();
        int green = 0, other = 0;
        const QRect box = Locate(clock);
        // What the box shows once the text is painted.
        WaitFor([&] {
            CountColours(box, &green, &other);
            return green > 100;
        }, 5000);
        EXPECT_GT(green, 100) << "the clock shows no time: " << green << " green pixels in " << box.width() << "x"
                              << box.height();
        EXPECT_EQ(other, 0) << "the clock shows other colours than green and black";
    }
}

TEST_F(BrevioToolbars, AToolbarLeftFloatingComesBackOnTopAfterARestart)
{
    ASSERT_TRUE(StartBrevio());
    const QRect docked = Locate(QStringLiteral("CModeToolBar"));
    ASSERT_TRUE(docked.isValid());
    // Dragged by its handle into the middle of the screen.
    const QPoint handle(docked.left() + 4, docked.center().y());
    const QPoint middle(ScreenSize().width() / 2, ScreenSize().height() / 2);
    ASSERT_TRUE(Input().Press(handle));
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(Input().MoveMouse(handle + (middle - handle) * step / 8));
    ASSERT_TRUE(Input().Release());
    ASSERT_TRUE(WaitFor([&] { return !Input().Windows(Brevio().Pid(), QStringLiteral("^Tx/Rx$")).isEmpty(); }))
        << "the toolbar did not float: " << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();

    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return !Input().Windows(Brevio().Pid(), QStringLiteral("^Tx/Rx$")).isEmpty(); }))
        << "the toolbar did not come back floating: " << Ask(QStringLiteral("geometry")).toStdString();
    const QRect bar = Locate(QStringLiteral("CModeToolBar"));
    ASSERT_TRUE(bar.isValid());
    EXPECT_TRUE(QRect(QPoint(0, 0), ScreenSize()).contains(bar)) << bar.x() << "," << bar.y() << " is off the screen";
    // A click on its mode list opens the list: the bar is above the main
    // window (a click there went to the main window's channel).
    const QRect list = Locate(QStringLiteral("CModeToolBar>QComboBox"));
    ASSERT_TRUE(list.isValid());
    ASSERT_TRUE(Input().Click(list.center()));
    EXPECT_TRUE(WaitFor([&] { return Shows(QStringLiteral("QComboBoxPrivateContainer")); }))
        << "the click did not reach the toolbar: " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

namespace {

// Left floating on a large screen, brought onto a small one at the next
// start, and back on the large screen the start after: it is where it was
// left, as the windows are (it stayed where the small screen had put it; a
// docking window did so every time, as restoring it had cut its place down
// to the small screen before it was looked at).
struct BarOnTwoScreens {
    const char* cls;
    const char* title;
    bool titleStrip;  // dragged out by its title strip, else by its handle
    // Where it is dragged: beyond a small screen, and far enough from the
    // large screen's edges for the whole bar at any size it floats at (the
    // Tags window floats 200 or 320 high, as tall as it was docked).
    QPoint place;
    const char* name;
};

const BarOnTwoScreens kBarsOnTwoScreens[] = {{"CModeToolBar", "^Tx/Rx$", false, QPoint(1350, 850), "TxRxToolbar"},
                                             {"CTagsBar", "^Tags$", true, QPoint(1250, 560), "TagsWindow"}};

void PrintTo(const BarOnTwoScreens& bar, std::ostream* os)
{
    *os << bar.name;
}

class BrevioToolbarsOnTwoScreens : public BrevioToolbars, public ::testing::WithParamInterface<BarOnTwoScreens> {
protected:
    QSize ScreenSize() const override { return QSize(1600, 1000); }
    QRect FloatingBar()
    {
        const BarOnTwoScreens& bar = GetParam();
        QRect rect;
        WaitFor([&] {
            rect = Input().Windows(Brevio().Pid(), QString::fromLatin1(bar.title)).isEmpty()
                       ? QRect()
                       : Locate(QString::fromLatin1(bar.cls));
            return rect.isValid();
        });
        return rect;
    }
};

} // namespace

TEST_P(BrevioToolbarsOnTwoScreens, GoesBackToItsPlaceOnTheLargerScreen)
{
    const BarOnTwoScreens& bar = GetParam();
    // A second of silence for a sound card: three starts in one test.
    const QString silence = Brevio().Folder() + QStringLiteral("/silence.wav");
    ASSERT_TRUE(testsupport::WriteSilence(silence, 8000));
    ASSERT_TRUE(StartBrevio({}, silence));
    const QRect docked = Locate(QString::fromLatin1(bar.cls));
    ASSERT_TRUE(docked.isValid());
    // Dragged out to the lower right, beyond a small screen.
    const QPoint grip = bar.titleStrip ? QPoint(docked.left() + 30, docked.top() + 5)
                                       : QPoint(docked.left() + 4, docked.center().y());
    ASSERT_TRUE(Input().Press(grip));
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(Input().MoveMouse(grip + (bar.place - grip) * step / 8));
    ASSERT_TRUE(Input().Release());
    ASSERT_TRUE(FloatingBar().isValid()) << "it did not float: " << Ask(QStringLiteral("geometry")).toStdString();
    QRect left;
    ASSERT_TRUE(WaitFor([&] {
        left = Locate(QString::fromLatin1(bar.cls));
        return left.right() > 1024 || left.bottom() > 768;
    })) << left.x() << "," << left.y();
    // Where it lies once the window manager has placed it.
    const QString where = SteadyAnswer(BrevioProbe(), QStringLiteral("locate ") + QString::fromLatin1(bar.cls));
    const QRect placed = ParseRect(where);
    ASSERT_TRUE(placed.isValid()) << where.toStdString();
    // Left partly off the screen, it would rightly be brought onto it at the
    // next start there, not left where it was.
    ASSERT_TRUE(QRect(QPoint(0, 0), ScreenSize()).contains(placed))
        << "left partly off the screen: " << where.toStdString();
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();

    // On the small screen it comes up inside it.
    ASSERT_TRUE(MoveToScreen(QSize(1024, 768)));
    ASSERT_TRUE(StartBrevio({}, silence));
    const QRect small = FloatingBar();
    ASSERT_TRUE(small.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(small)) << small.x() << "," << small.y() << " is off the screen";
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();

    // Back on the large screen, where it was left.
    ASSERT_TRUE(MoveToScreen(QSize(1600, 1000)));
    ASSERT_TRUE(StartBrevio({}, silence));
    ASSERT_TRUE(FloatingBar().isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    QRect back;
    EXPECT_TRUE(WaitFor([&] {
        back = Locate(QString::fromLatin1(bar.cls));
        return back.topLeft() == placed.topLeft();
    })) << "left at " << placed.x() << "," << placed.y() << ", back at " << back.x() << "," << back.y();
}

INSTANTIATE_TEST_SUITE_P(Bars, BrevioToolbarsOnTwoScreens, ::testing::ValuesIn(kBarsOnTwoScreens),
                         [](const ::testing::TestParamInfo<BarOnTwoScreens>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BrevioToolbars, TheTagsWindowLeftFloatingComesBackShownAndStaysAboveTheMainWindow)
{
    // Left floating at the last close, so the start resumes with it.
    Brevio().SetStoredValue(QStringLiteral("Started at least once"), 1);
    Brevio().SetStoredValue(QStringLiteral("TagsBar Floating"), 1);
    Brevio().SetStoredValue(QStringLiteral("Views - Visible"), QStringLiteral("1,0,0,0,0"));
    // Mapped before the main window, or floated and shown twice as it came
    // back, it missed now and then: a few starts in a row.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        if (start > 1)
            ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();
        ASSERT_TRUE(StartBrevio());
        // The program counts it as shown (View > Toolbars > Tags ticked).
        ASSERT_TRUE(Shows(QStringLiteral("CTagsBar"))) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_TRUE(WaitFor([&] { return !Input().Windows(Brevio().Pid(), QStringLiteral("^Tags$")).isEmpty(); }))
            << "ticked in View > Toolbars but not on the screen: " << Ask(QStringLiteral("geometry")).toStdString();
        const QList<qulonglong> tags = Input().Windows(Brevio().Pid(), QStringLiteral("^Tags$"));
        const QList<qulonglong> main = Input().Windows(Brevio().Pid(), QStringLiteral("^PSK31 Brevio"));
        ASSERT_FALSE(main.isEmpty());
        if (tags.isEmpty())
            continue;
        const auto above = [&] {
            const QList<qulonglong> stacking = Input().Stacking();
            return stacking.indexOf(tags.first()) > stacking.indexOf(main.first());
        };
        // A click in the channel's receive pane, then Log > Display.
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CFrameRx:1>CRxTextWindow")));
        ASSERT_TRUE(WaitUntilActive(BrevioProbe()));
        EXPECT_TRUE(WaitFor(above, 2000)) << "a click in the main window covered the Tags window";
        ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+l"), QStringLiteral("Display")));
        ASSERT_TRUE(WaitFor([&] {
            for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
                if (w.title == QLatin1String("Logfile") && w.state != QLatin1String("hidden"))
                    return true;
            return false;
        })) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_TRUE(WaitFor(above, 2000)) << "the Log window put the main window over the Tags window";
    }
}

namespace {

struct FloatedBar {
    const char* cls;
    const char* title;
    bool drag;  // dragged out by its title strip, or double-clicked there
    const char* name;
};

const FloatedBar kFloatedBars[] = {{"CTagsBar", "^Tags$", false, "TagsDoubleClicked"},
                                   {"CMacrosBar", "^Macros$", false, "MacrosDoubleClicked"},
                                   {"CDisplayCanvasBar", "^Display$", false, "DisplayDoubleClicked"},
                                   {"CTagsBar", "^Tags$", true, "TagsDragged"},
                                   {"CDisplayCanvasBar", "^Display$", true, "DisplayDragged"}};

class BrevioFloatedBar : public BrevioToolbars, public ::testing::WithParamInterface<FloatedBar> {};

} // namespace

TEST_P(BrevioFloatedBar, GoesUpOnceAndStaysOnTheScreen)
{
    const FloatedBar& bar = GetParam();
    ASSERT_TRUE(StartBrevio());
    const QString cls = QString::fromLatin1(bar.cls);
    const QRect docked = Locate(cls);
    ASSERT_TRUE(docked.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    // The title strip runs along the top of a bar docked at a side, down the
    // left of one docked at the top or bottom.
    const bool acrossTop = cls != QLatin1String("CDisplayCanvasBar");
    const QPoint strip = acrossTop ? QPoint(docked.left() + 30, docked.top() + 5)
                                   : QPoint(docked.left() + 5, docked.bottom() - 30);
    XMapWatch watch(X());
    ASSERT_TRUE(watch.Start()) << watch.ErrorText().toStdString();
    if (bar.drag) {
        const QPoint middle(ScreenSize().width() / 2, ScreenSize().height() / 2);
        ASSERT_TRUE(Input().Press(strip));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(Input().MoveMouse(strip + (middle - strip) * step / 8));
        ASSERT_TRUE(Input().Release());
    } else {
        ASSERT_TRUE(Input().Click(strip, XInput::kLeft, 2));
    }
    const auto onScreen = [&] { return !Input().Windows(Brevio().Pid(), QString::fromLatin1(bar.title)).isEmpty(); };
    ASSERT_TRUE(WaitFor(onScreen)) << "did not float: " << Ask(QStringLiteral("geometry")).toStdString();
    // Shown once, it is not taken down again while the window manager takes
    // it in.
    bool vanished = false;
    WaitFor([&] {
        vanished = !onScreen();
        return vanished;
    }, 1500);
    EXPECT_FALSE(vanished) << "floated, then gone from the screen";
    EXPECT_TRUE(WaitFor(onScreen)) << "ticked in View > Toolbars but not on the screen: "
                                   << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(Shows(cls));
    const QList<qulonglong> windows = Input().Windows(Brevio().Pid(), QString::fromLatin1(bar.title));
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(watch.TakenIn(windows.first()), 1) << "not mapped once as it floated";
}

INSTANTIATE_TEST_SUITE_P(Bars, BrevioFloatedBar, ::testing::ValuesIn(kFloatedBars),
                         [](const ::testing::TestParamInfo<FloatedBar>& info) { return std::string(info.param.name); });
