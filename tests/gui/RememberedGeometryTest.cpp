// Windows that remember their place, opened and closed again and again with
// real keys in the running program: each comes back at exactly the rectangle
// it was closed at, frame and all inside the screen, however often it is
// opened; and a rectangle stored larger than the screen opens inside it.
#include "GuiTest.h"

#include <QElapsedTimer>
#include <QThread>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Remembered {
    const char* cls;   // the window's class
    const char* keys;  // the keys that open it, or that open its menu
    const char* item;  // the menu item then chosen, or none
    bool toggled = false;  // closed by its command again, not by Escape
    // Then clicked in turn, '|' between: the probe's targets (locate), or
    // after "ask:" a question whose answer is the rectangle to click (the
    // items the navigator bar draws itself).
    const char* clicks = nullptr;
};

struct Group {
    const char* name;
    bool corvane;
    std::vector<Remembered> windows;
};

void PrintTo(const Group& g, std::ostream* os)
{
    *os << g.name;
}

struct OneWindow {
    const char* name;
    bool corvane;
    Remembered window;
};

void PrintTo(const OneWindow& w, std::ostream* os)
{
    *os << w.name;
}

// Every window of FT-817 Corvane's menus, keys and front panel that stores
// its geometry, and every one of PSK31 Brevio's menus, each a case of its
// own: five openings of one window are what a case may take on a busy
// machine.
const OneWindow kWindows[] = {
    {"MemoryManager", true, {"CMemoryManagerDialog", "alt+g", nullptr}},
    {"ManageFavourites", true, {"CManageFavouritesDialog", "alt+o", nullptr}},
    {"DxCluster", true, {"CDxClusterDialog", "alt+t", "DX Cluster"}},
    {"CwSettings", true, {"CCWSettingsDialog", "ctrl+w", nullptr}},
    {"CwSpeed", true, {"CCWSpeedDialog", "alt+t", "CW Speed"}},
    {"Calibration", true, {"CCalibrationDialog", "alt+c", nullptr}},
    {"AddFavourite", true, {"CAddFavouriteDialog", "alt+a", nullptr}},
    {"ScanBand", true, {"CScanBandDialog", "alt+n", nullptr}},
    {"ScanMemory", true, {"CScanMemoryDialog", "alt+q", nullptr}},
    {"CustomBands", true, {"CCustomBandsManagerDialog", "ctrl+b", nullptr}},
    {"EnterFrequency", true, {"CFrequencyEntryDialog", "alt+t", "Enter Frequency"}},
    {"Transverter", true, {"CTransverterDisplay", "alt+t", "Transverter Display"}},
    {"FineTuning", true, {"CFineTuningDialog", "alt+v", "Fine Tuning"}},
    {"MemoryAnalyser", true, {"CMemoryAnalyserDialog", "alt+m", "Memory Analyser"}},
    {"MemoryBrowser", true, {"CMemoryBrowserDialog", "alt+m", "Memory Browser"}},
    // It leaves the keyboard with the enlarged main window.
    {"FullScreen", true, {"CFullScreenDialog", "alt+v", "Full Screen", true}},
    {"Bands", true, {"CBandsDialog", nullptr, nullptr, false, "#1394"}},
    {"LogbookAdd", true, {"CLogbookAdd", "alt+v", "Logbook Display", false, "action:Toggle Add"}},
    // The navigator's Scanning group, then its "Manager" item.
    {"ScanManager", true,
     {"CScanManagerDialog", nullptr, nullptr, false, "ask:navigator-group Scanning|ask:navigator-item Manager"}},
    {"BrevioAlarms", false, {"CAlarmsDlg", "alt+b", "Define Alarms"}},
    {"BrevioMacros", false, {"CMacrosManagerDialog", "alt+m", "Manager"}},
    {"BrevioAbout", false, {"CAboutDialog", "alt+h", "About PSK31 Brevio..."}},
    {"BrevioTags", false, {"CTagsManagerDialog", "alt+g", "Manager"}},
    {"BrevioFavourites", false, {"CFavouritesManagerDialog", "alt+a", "Manager"}},
    {"BrevioBeacon", false, {"CBeaconDlg", "alt+t", "Beacon"}},
    {"BrevioSummary", false, {"CGridSquareSummaryDialog", "alt+s", "Grid Square Summary"}},
    {"BrevioOptions", false, {"CPSK31Options", "alt+s", "Options"}},
};

constexpr int kOpenings = 5;

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class RememberedWindows : public GuiTest {
protected:
    bool m_bCorvane = true;
    ProbeClient& Probe() { return m_bCorvane ? CorvaneProbe() : BrevioProbe(); }
    qint64 Pid() { return m_bCorvane ? Corvane().Pid() : Brevio().Pid(); }
    QString Ask(const QString& question) { return Probe().Ask(question); }
    std::optional<Window> Find(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return w;
        return std::nullopt;
    }
    // Opens it as the operator does: its key, or its menu's key and then
    // the item.
    bool Open(const Remembered& w)
    {
        if (w.keys && w.item) {
            if (!ChooseFromMenu(Probe(), QString::fromLatin1(w.keys), QLatin1String(w.item)))
                return false;
        } else if (w.keys && !Input().Key(QString::fromLatin1(w.keys))) {
            ADD_FAILURE() << Input().ErrorText().toStdString();
            return false;
        } else if (w.item && !ClickOn(Probe(), QStringLiteral("action:") + QLatin1String(w.item))) {
            return false;
        }
        if (w.clicks)
            for (const QString& target : QString::fromLatin1(w.clicks).split(QLatin1Char('|')))
                if (!(target.startsWith(QLatin1String("ask:")) ? ClickAsked(target.mid(4)) : ClickOn(Probe(), target)))
                    return false;
        return true;
    }
    // A click on the rectangle the probe answers to the question, once it
    // shows.
    bool ClickAsked(const QString& question)
    {
        QRect r;
        WaitFor([&] {
            r = ParseRect(Ask(question));
            return r.isValid();
        });
        if (!r.isValid()) {
            ADD_FAILURE() << "nothing on the screen answers " << question.toStdString();
            return false;
        }
        if (!Input().Click(r.center())) {
            ADD_FAILURE() << Input().ErrorText().toStdString();
            return false;
        }
        return true;
    }
    // Shown and framed by the window manager; its client rectangle, read
    // once the X server has it on the screen. The program counts a window
    // shown, and the window manager tells its frame, before the window is
    // mapped: a rectangle read then is where the window waits off the
    // screen, not where the operator first sees it.
    std::optional<QRect> Opened(const Remembered& w, QMargins* frame)
    {
        std::optional<Window> shown;
        const bool framed = WaitFor([&] {
            shown = Find(QLatin1String(w.cls));
            if (!shown)
                return false;
            qulonglong window = 0;
            // Only windows the X server shows (viewable).
            for (qulonglong candidate : Input().Windows(Pid()))
                // The probe's answer writes a title's ';' as ','.
                if (Input().Title(candidate).replace(QLatin1Char(';'), QLatin1Char(',')) == shown->title)
                    window = candidate;
            if (!window || (*frame = Input().FrameExtents(window)).isNull())
                return false;
            shown = Find(QLatin1String(w.cls));
            return shown.has_value();
        });
        if (!framed) {
            ADD_FAILURE() << w.cls << " does not show framed by the window manager: "
                          << Ask(QStringLiteral("geometry")).toStdString();
            return std::nullopt;
        }
        return shown->rect;
    }
    // Until the rectangle has stayed the same for a while: the window
    // manager's frame can still move a window just shown.
    QRect Steady(const QString& cls)
    {
        QRect last;
        int same = 0;
        WaitFor([&] {
            const std::optional<Window> w = Find(cls);
            const QRect now = w ? w->rect : QRect();
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 5;
        });
        return last;
    }
    // Whether the window shows at the rectangle (in time); where it shows.
    bool ShowsAt(const QString& cls, const QRect& rect, QRect* now)
    {
        return WaitFor([&] {
            const std::optional<Window> shown = Find(cls);
            *now = shown ? shown->rect : QRect();
            return *now == rect;
        });
    }
    bool Close(const Remembered& w)
    {
        // Escape goes to the window with the keyboard.
        if (!w.toggled && !WaitUntilWindowActive(Probe(), QLatin1String(w.cls)))
            return false;
        // Escape while the Memory Manager reads the radio gives the reading up.
        if (QLatin1String(w.cls) == QLatin1String("CMemoryManagerDialog") &&
            !WaitFor([&] { return Ask(QStringLiteral("memory-ready")) != QLatin1String("not ready"); }))
            return false;
        if (w.toggled ? !Open(w) : !Input().Key(QStringLiteral("Escape")))
            return false;
        return WaitFor([&] { return !Find(QLatin1String(w.cls)); }) && WaitUntilActive(Probe());
    }
    QRect Screen() const { return QRect(QPoint(0, 0), ScreenSize()); }
};

class EveryRememberedWindow : public RememberedWindows, public ::testing::WithParamInterface<OneWindow> {};

} // namespace

TEST_P(EveryRememberedWindow, ComesBackAtTheRectangleItWasClosedAt)
{
    m_bCorvane = GetParam().corvane;
    ASSERT_TRUE(m_bCorvane ? StartCorvane() : StartBrevio());
    const Remembered& w = GetParam().window;
    QRect closedAt;
    for (int opening = 1; opening <= kOpenings; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(WaitUntilActive(Probe())) << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Open(w));
        QMargins frame;
        const std::optional<QRect> opened = Opened(w, &frame);
        ASSERT_TRUE(opened.has_value());
        QRect now;
        if (opening == 1) {
            now = Steady(QLatin1String(w.cls));
        } else {
            EXPECT_TRUE(ShowsAt(QLatin1String(w.cls), closedAt, &now))
                << "opens at " << Describe(now).toStdString() << ", was closed at " << Describe(closedAt).toStdString();
        }
        EXPECT_TRUE(Screen().contains(now.marginsAdded(frame)))
            << "with its frame at " << Describe(now.marginsAdded(frame)).toStdString() << " it is not on the screen";
        closedAt = now;
        ASSERT_TRUE(Close(w)) << w.cls << " does not close: " << Ask(QStringLiteral("geometry")).toStdString();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryRememberedWindow, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<OneWindow>& info) { return std::string(info.param.name); });

namespace {

// The operator's small screen.
class RememberedOnASmallScreen : public RememberedWindows {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
};

} // namespace

TEST_F(RememberedOnASmallScreen, RectangleLargerThanTheScreenOpensInsideIt)
{
    // Left 100, right 1922, top 40, bottom 1140: taller and wider than the screen.
    ASSERT_TRUE(StartCorvane({{QStringLiteral("Window Geometry 000000FC 00000000"), QStringLiteral("100,1922,40,1140,0")}}));
    const Remembered manager{"CMemoryManagerDialog", "alt+g", nullptr};
    ASSERT_TRUE(Open(manager));
    QMargins frame;
    const std::optional<QRect> opened = Opened(manager, &frame);
    ASSERT_TRUE(opened.has_value());
    const QRect outer = Steady(QLatin1String(manager.cls)).marginsAdded(frame);
    EXPECT_TRUE(Screen().contains(outer)) << "with its frame at " << Describe(outer).toStdString();
    // As large as the screen lets it be.
    EXPECT_EQ(outer.size(), Screen().size()) << Describe(outer).toStdString();
}

namespace {

// Windows that remember nothing yet (a fresh settings folder) or nothing at
// all: each opens centred on the main window with the room its layout asks
// for, stays where it first shows (the window manager's frame, known before
// the window shows, moves nothing after it, where the operator may already
// point), and comes back at the same rectangle when opened again.
const Group kCentred[] = {
    {"CorvaneCwSpeedDxCluster", true,
     {{"CCWSpeedDialog", "alt+t", "CW Speed"}, {"CDxClusterDialog", "alt+t", "DX Cluster"}}},
    {"BrevioDistanceCalculatorSummary", false,
     {{"CDistanceCalculator", "alt+s", "Distance Calculator"},
      {"CGridSquareSummaryDialog", "alt+s", "Grid Square Summary"}}},
};

class CentredWindow : public RememberedWindows, public ::testing::WithParamInterface<Group> {
protected:
    // The case's program started; its main window's outer rectangle, or an
    // invalid one when it did not come up.
    QRect StartedMain()
    {
        m_bCorvane = GetParam().corvane;
        return (m_bCorvane ? StartCorvane() : StartBrevio()) ? MainOuter() : QRect();
    }
    static void ExpectCentredOn(const QRect& outer, const QRect& main)
    {
        EXPECT_LE((outer.center() - main.center()).manhattanLength(), 2)
            << "at " << Describe(outer).toStdString() << " with its frame, the main window at " << Describe(main).toStdString();
    }
    // The main window's outer rectangle.
    QRect MainOuter()
    {
        const QStringList main = Ask(QStringLiteral("main")).split(QLatin1Char('|'));
        const qulonglong window = Input().WaitForWindow(Pid(), m_bCorvane ? QStringLiteral("^FT-817 Corvane") : QStringLiteral("^PSK31 Brevio"));
        if (main.size() < 3 || !window)
            return {};
        const QStringList r = main[2].split(QLatin1Char(','));
        if (r.size() != 4)
            return {};
        return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()).marginsAdded(Input().FrameExtents(window));
    }
    // Whether the window keeps the rectangle for a while.
    bool Holds(const QString& cls, const QRect& rect, QRect* moved)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            const std::optional<Window> w = Find(cls);
            if (!w || w->rect != rect) {
                *moved = w ? w->rect : QRect();
                return false;
            }
        }
        return true;
    }
};

} // namespace

TEST_P(CentredWindow, OpensCentredAtItsLayoutSizeAndStaysThere)
{
    const QRect main = StartedMain();
    ASSERT_TRUE(main.isValid());
    for (const Remembered& w : GetParam().windows) {
        SCOPED_TRACE(w.cls);
        const QString cls = QLatin1String(w.cls);
        ASSERT_TRUE(WaitUntilActive(Probe()));
        ASSERT_TRUE(Open(w));
        QMargins frame;
        const std::optional<QRect> first = Opened(w, &frame);
        ASSERT_TRUE(first.has_value());
        QRect moved;
        EXPECT_TRUE(Holds(cls, *first, &moved)) << "shows at " << Describe(*first).toStdString() << ", then moves to "
                                                 << Describe(moved).toStdString();
        ExpectCentredOn(first->marginsAdded(frame), main);
        // A window laid out by a layout has the room it asks for (a dialog
        // may give itself more).
        const QRect hint = ParseRect(QStringLiteral("0 0 ") + Ask(QStringLiteral("hint ") + cls));
        if (hint.isValid() && !hint.isEmpty())
            EXPECT_TRUE(first->width() >= hint.width() && first->height() >= hint.height())
                << Describe(*first).toStdString() << ", its layout asks for " << hint.width() << "x" << hint.height();
        ASSERT_TRUE(Close(w));
        ASSERT_TRUE(Open(w));
        QRect again;
        EXPECT_TRUE(ShowsAt(cls, *first, &again))
            << "opens again at " << Describe(again).toStdString() << ", first at " << Describe(*first).toStdString();
        ASSERT_TRUE(Close(w));
    }
}

// A busy machine's window manager answers late, by more than a second on a
// machine loaded several times over: the window still opens centred, at the
// place it keeps, its frame asked for before it shows.
TEST_P(CentredWindow, OpensCentredWhenTheWindowManagerAnswersLate)
{
    const QRect main = StartedMain();
    ASSERT_TRUE(main.isValid());
    for (const Remembered& w : GetParam().windows) {
        SCOPED_TRACE(w.cls);
        ASSERT_TRUE(WaitUntilActive(Probe()));
        {
            ASSERT_TRUE(X().HoldWindowManager(true));
            const std::unique_ptr<XServer, void (*)(XServer*)> resume(&X(),
                                                                      [](XServer* x) { x->HoldWindowManager(false); });
            ASSERT_TRUE(Open(w));
            // A second and a half without an answer once the window is asked for.
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < 1500)
                QThread::msleep(10);
        }
        QMargins frame;
        const std::optional<QRect> first = Opened(w, &frame);
        ASSERT_TRUE(first.has_value());
        const QRect steady = Steady(QLatin1String(w.cls));
        EXPECT_EQ(steady, *first) << "shows at " << Describe(*first).toStdString() << ", then moves to "
                                  << Describe(steady).toStdString();
        ExpectCentredOn(steady.marginsAdded(frame), main);
        ASSERT_TRUE(Close(w));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CentredWindow, ::testing::ValuesIn(kCentred),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

namespace {
class FixedSizeWindow : public RememberedWindows {};
} // namespace

// CW Settings moves nothing when its size changes: the window manager cannot
// size it, and it comes back at the same rectangle.
TEST_F(FixedSizeWindow, CwSettingsKeepsItsSize)
{
    ASSERT_TRUE(StartCorvane());
    const Remembered settings{"CCWSettingsDialog", "ctrl+w", nullptr};
    ASSERT_TRUE(Open(settings));
    QMargins frame;
    ASSERT_TRUE(Opened(settings, &frame).has_value());
    const QRect opened = Steady(QLatin1String(settings.cls));
    const qulonglong window = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^CW Settings"));
    ASSERT_NE(window, 0u) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().AskForSize(window, opened.size() + QSize(120, 90))) << Input().ErrorText().toStdString();
    QRect now;
    WaitFor(
        [&] {
            const std::optional<Window> w = Find(QLatin1String(settings.cls));
            now = w ? w->rect : QRect();
            return now.size() != opened.size();
        },
        3000);
    EXPECT_EQ(now.size(), opened.size()) << "sized to " << Describe(now).toStdString();
    ASSERT_TRUE(Close(settings));
    ASSERT_TRUE(Open(settings));
    ASSERT_TRUE(Opened(settings, &frame).has_value());
    EXPECT_EQ(Steady(QLatin1String(settings.cls)), opened);
}

namespace {

struct AfterRestart {
    const char* name;
    bool corvane;
    Remembered window;
    const char* value;  // where the program keeps its rectangle
};

void PrintTo(const AfterRestart& r, std::ostream* os)
{
    *os << r.name;
}

const AfterRestart kRestarts[] = {
    {"CorvaneDxCluster", true, {"CDxClusterDialog", "alt+t", "DX Cluster"}, "Window Geometry 00000159 00000000"},
    {"BrevioAlarms", false, {"CAlarmsDlg", "alt+b", "Define Alarms"}, nullptr},
    {"BrevioOptions", false, {"CPSK31Options", "alt+s", "Options"}, nullptr},
};

class RememberedAcrossARestart : public RememberedWindows, public ::testing::WithParamInterface<AfterRestart> {};

} // namespace

// Dragged by its title bar to another place and closed there, the window
// opens at that rectangle when opened again, and in the program's next run
// too: its first opening there already knows the window manager's frame.
TEST_P(RememberedAcrossARestart, ComesBackWhereItWasClosed)
{
    const AfterRestart& row = GetParam();
    const Remembered& w = row.window;
    const QString cls = QLatin1String(w.cls);
    m_bCorvane = row.corvane;
    ASSERT_TRUE(m_bCorvane ? StartCorvane() : StartBrevio());
    ASSERT_TRUE(Open(w));
    QMargins frame;
    const std::optional<QRect> opened = Opened(w, &frame);
    ASSERT_TRUE(opened.has_value());
    const QRect first = Steady(cls);
    // The title bar, dragged 60 right and 45 down.
    const QPoint grip(first.left() + 40, first.top() - frame.top() / 2);
    ASSERT_TRUE(Input().Press(grip)) << Input().ErrorText().toStdString();
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(Input().MoveMouse(grip + QPoint(12 * step, 9 * step)));
    ASSERT_TRUE(Input().Release());
    ASSERT_TRUE(WaitFor([&] {
        const std::optional<Window> shown = Find(cls);
        return shown && shown->rect != first;
    })) << "the drag did not move it";
    const QRect closedAt = Steady(cls);
    ASSERT_TRUE(Close(w));
    ASSERT_TRUE(WaitUntilActive(Probe()));
    ASSERT_TRUE(Open(w));
    ASSERT_TRUE(Opened(w, &frame).has_value());
    QRect reopened;
    EXPECT_TRUE(ShowsAt(cls, closedAt, &reopened))
        << "opens again at " << Describe(reopened).toStdString() << ", was closed at " << Describe(closedAt).toStdString();
    ASSERT_TRUE(Close(w));

    if (m_bCorvane) {
        ASSERT_TRUE(WaitFor([&] { return Corvane().StoredValue(QLatin1String(row.value)).isValid(); }));
        const QVariant stored = Corvane().StoredValue(QLatin1String(row.value));
        // File > Exit, and Continue in its closing box.
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+f x")));
        ASSERT_NE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")), 0u);
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String("Closing...");
        }));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
        ASSERT_TRUE(StartCorvane({{QLatin1String(row.value), stored}}));
    } else {
        ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
        ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
        ASSERT_TRUE(StartBrevio());
    }
    ASSERT_TRUE(Open(w));
    ASSERT_TRUE(Opened(w, &frame).has_value());
    QRect now;
    EXPECT_TRUE(ShowsAt(cls, closedAt, &now)) << "opens at " << Describe(now).toStdString()
                                              << " after the restart, was closed at " << Describe(closedAt).toStdString();
    // And stays there.
    EXPECT_EQ(Steady(cls), closedAt);
}

INSTANTIATE_TEST_SUITE_P(Programs, RememberedAcrossARestart, ::testing::ValuesIn(kRestarts),
                         [](const ::testing::TestParamInfo<AfterRestart>& info) { return std::string(info.param.name); });
