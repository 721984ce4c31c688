// FT-817 Corvane on desktops scaled up or with a large font, where windows
// laid out for an ordinary desktop are larger than the screen: every window
// lies on the screen and each of its controls can be brought into sight and
// clicked with real input.
#include "GuiTest.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>

namespace {

struct Desktop {
    const char* name;
    QSize screen;
    const char* variable;
    const char* value;
    // Device pixels per pixel the program lays out in (a 144-dpi font makes
    // Qt scale the whole desktop by 1.5).
    double scale;
};

void PrintTo(const Desktop& desktop, std::ostream* os)
{
    *os << desktop.name;
}

// A window the main window's keys open, and its title.
struct KeyWindow {
    const char* keys;
    const char* title;
};

class ScaledDesktop : public GuiTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void ExpectEachOnTheScreen(std::initializer_list<KeyWindow> windows);
    QSize ScreenSize() const override { return GetParam().screen; }
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QString::fromLatin1(GetParam().variable), QString::fromLatin1(GetParam().value)}};
    }

    // The probe tells places in the program's pixels; X input takes the
    // screen's.
    QRect OnScreen(const QRect& r) const
    {
        const double s = GetParam().scale;
        return r.isValid() ? QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s))
                           : QRect();
    }
    QRect Locate(const QString& target) { return OnScreen(ParseRect(CorvaneProbe().Ask(QStringLiteral("locate ") + target))); }

    // The control brought into sight inside the window's part that shows as
    // the operator does it, turning the wheel (sideways too) over the window;
    // its centre on the screen, or a null point with the reason in *why.
    QPoint Reach(const QString& window, const QString& control, QString* why)
    {
        const QRect screen(QPoint(0, 0), ScreenSize());
        // The probe looks for a button or a tab in the active window.
        const QString path = control.contains(QLatin1Char(':')) ? control : window + QStringLiteral(">") + control;
        for (int turn = 0; turn < 60; ++turn) {
            const QRect target = Locate(path);
            QRect view = Locate(window + QStringLiteral(">screenFit"));
            if (!view.isValid())
                view = Locate(window);
            // Scroll bars lie along the right and bottom edges of the part;
            // the right one only while the part scrolls up and down.
            const QString vertical = CorvaneProbe().Ask(QStringLiteral("scroll ") + window + QStringLiteral(">screenFit"));
            const bool right = vertical != QLatin1String("none") && vertical.section(QLatin1Char(' '), 1, 1) != QLatin1String("0");
            const QRect shown = view.adjusted(0, 0, right ? -24 : 0, -24) & screen;
            if (!target.isValid() || !view.isValid()) {
                *why = control + QStringLiteral(" of ") + window + QStringLiteral(" is not found");
                return {};
            }
            const QPoint c = target.center();
            if (shown.contains(c))
                return c;
            const QPoint over = shown.center();
            bool moved = true;
            if (c.y() > shown.bottom())
                moved = Input().Wheel(over, -1);
            else if (c.y() < shown.top())
                moved = Input().Wheel(over, 1);
            else if (c.x() > shown.right())
                moved = Input().WheelSideways(over, 1);
            else
                moved = Input().WheelSideways(over, -1);
            if (!moved) {
                *why = Input().ErrorText();
                return {};
            }
            WaitFor([&] { return Locate(path) != target; }, 1000);
        }
        const QRect target = Locate(path);
        *why = control + QStringLiteral(" stays at ") + QString::number(target.x()) + QLatin1Char(',') +
               QString::number(target.y()) + QStringLiteral(", out of sight of a ") + QString::number(screen.width()) +
               QLatin1Char('x') + QString::number(screen.height()) + QStringLiteral(" screen");
        return {};
    }

    // The window's frame, title bar included, lies on the screen.
    void ExpectOnTheScreen(const QString& title)
    {
        const qulonglong id = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^") + title);
        ASSERT_NE(id, 0u) << title.toStdString() << " does not show";
        // Framed by the window manager, and placed once its frame is known.
        QRect outer;
        const auto placed = [&] {
            // The client area as the program has it (xdotool's is off by the
            // frame under a reparenting window manager).
            QRect client;
            for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
                if (w.title.startsWith(title) && w.state != QLatin1String("hidden"))
                    client = OnScreen(w.rect);
            const QMargins frame = Input().FrameExtents(id);
            outer = client.marginsAdded(frame);
            return client.isValid() && !frame.isNull() && QRect(QPoint(0, 0), ScreenSize()).contains(outer);
        };
        EXPECT_TRUE(WaitFor(placed, 3000))
            << title.toStdString() << " lies at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << ", off the screen";
    }
};

} // namespace

// F8's sheet: its first page's Apply Scheme, OK, Cancel and Apply below the
// pages, and the last page's tab are each brought into sight; a click on the
// last tab shows its page, and a click on Cancel closes the sheet.
TEST_P(ScaledDesktop, ProgramOptionsReachesEveryControl)
{
    ASSERT_TRUE(StartCorvane());
    ProbeClient& probe = CorvaneProbe();
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("COptionsSheet")));
    ExpectOnTheScreen(QStringLiteral("Program Options"));
    const QString sheet = QStringLiteral("COptionsSheet");
    for (const char* control : {"button:Apply Scheme", "button:OK", "button:Apply", "button:Cancel"}) {
        QString why;
        EXPECT_FALSE(Reach(sheet, QString::fromLatin1(control), &why).isNull()) << why.toStdString();
    }
    // Ten tabs are wider than the tab row: its arrows bring the last one
    // along, once the row itself is in sight.
    QString why;
    const QString tab = QStringLiteral("tab:Exchange <->");
    const auto tabInRow = [&] {
        const QRect row = Locate(sheet + QStringLiteral(">QTabWidget>QTabBar"));
        const QRect left = Locate(sheet + QStringLiteral(">QTabWidget>QTabBar>QToolButton"));
        const QRect end = left.isValid() ? QRect(row.topLeft(), QPoint(left.left() - 1, row.bottom())) : row;
        return end.contains(Locate(tab).center());
    };
    for (int click = 0; click < 12 && !tabInRow(); ++click) {
        const QPoint next = Reach(sheet, QStringLiteral("QTabWidget>QTabBar>QToolButton:2"), &why);
        ASSERT_FALSE(next.isNull()) << "the tab row's arrow: " << why.toStdString();
        const QRect before = Locate(tab);
        ASSERT_TRUE(Input().Click(next)) << Input().ErrorText().toStdString();
        WaitFor([&] { return Locate(tab) != before; }, 1000);
    }
    ASSERT_TRUE(tabInRow()) << "the last tab stays out of the tab row";
    const QPoint lastTab = Reach(sheet, tab, &why);
    ASSERT_FALSE(lastTab.isNull()) << why.toStdString();
    ASSERT_TRUE(Input().Click(lastTab)) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Locate(QStringLiteral("button:Load")).isValid(); }))
        << "a click on the last tab does not show its page";
    const QPoint cancel = Reach(sheet, QStringLiteral("button:Cancel"), &why);
    ASSERT_FALSE(cancel.isNull()) << why.toStdString();
    ASSERT_TRUE(Input().Click(cancel)) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !Locate(sheet).isValid(); })) << "Cancel does not close the sheet";
}

// The windows the main window's keys open, each with its frame on the
// screen (those larger than the screen scroll, as Program Options does).
// Two walks, each short enough for a busy machine.
void ScaledDesktop::ExpectEachOnTheScreen(std::initializer_list<KeyWindow> windows)
{
    ASSERT_TRUE(StartCorvane());
    for (const KeyWindow& w : windows) {
        SCOPED_TRACE(w.keys);
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        ASSERT_TRUE(Input().Key(QString::fromLatin1(w.keys)));
        ExpectOnTheScreen(QString::fromLatin1(w.title));
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String(w.title));
        })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
        // Escape while the Memory Manager reads the radio gives the reading up.
        if (QLatin1String(w.title) == QLatin1String("Memory Manager"))
            ASSERT_TRUE(WaitFor([&] {
                return CorvaneProbe().Ask(QStringLiteral("memory-ready")) != QLatin1String("not ready");
            }));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] {
            return !CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2).startsWith(QLatin1String(w.title));
        })) << w.title << " stays after Escape";
    }
}

TEST_P(ScaledDesktop, EveryManagerWindowOfTheKeysLiesOnTheScreen)
{
    ExpectEachOnTheScreen({{"F7", "FT-817 Manager"},
                           {"alt+g", "Memory Manager"},
                           {"alt+r", "Repeater Settings"},
                           {"alt+c", "Calibration"}});
}

TEST_P(ScaledDesktop, EveryTuningWindowOfTheKeysLiesOnTheScreen)
{
    ExpectEachOnTheScreen({{"ctrl+w", "CW Settings"},
                           {"F4", "Fine Tuning"},
                           {"Return", "Frequency"},
                           {"alt+a", "Add Favourite"},
                           {"ctrl+b", "Custom Bands Manager"}});
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledDesktop,
                         ::testing::Values(Desktop{"Scaled125At1024x768", QSize(1024, 768), "QT_SCALE_FACTOR", "1.25", 1.25},
                                           Desktop{"Scaled150At1024x768", QSize(1024, 768), "QT_SCALE_FACTOR", "1.5", 1.5},
                                           Desktop{"Scaled2At1600x1000", QSize(1600, 1000), "QT_SCALE_FACTOR", "2", 2.0},
                                           Desktop{"Font144DpiAt1024x768", QSize(1024, 768), "QT_FONT_DPI", "144", 1.5}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });
