// FT-817 Corvane on the small screen (1024x768), driven by keys alone as an
// operator's session leaves it: the I/O Logfile open beside the front panel,
// the Memory Manager opened and left. Each navigator group, shown docked,
// floating or after being hidden, and each menu command that opens a window
// put the keyboard in what they show: the X server sends that window the
// keys, the program's control with the keyboard is in it and shows the mark,
// a key then acts there, and the radio hears nothing but the polls. After
// each window closes the keyboard is back in the main window on a marked
// control, the front panel still in front: never in the I/O Logfile behind
// it, the toolbar's step box or a panel button nobody chose. Keys typed as
// Enter Frequency comes up go into it.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"
#include "support/JournalText.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The frames that change the radio: all but the poll's reads.
bool ChangesTheRadio(const QByteArray& frame)
{
    static const uint8_t reads[] = {0x03, 0xE7, 0xF7, 0xBB, 0xBD};
    return frame.size() == 5 && std::find(std::begin(reads), std::end(reads), uint8_t(frame[4])) == std::end(reads);
}

class CorvaneCommandKeysBase : public testsupport::CorvaneWindows<GuiTest> {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }

    QString Focus() { return Ask(QStringLiteral("focus")); }
    QString FocusClass() { return Focus().section(QLatin1Char('|'), 0, 0); }
    QString MainTitle() { return Ask(QStringLiteral("main")).section(QLatin1Char('|'), 1, 1); }
    QString Step() { return Ask(QStringLiteral("text MainToolBar>COwnComboBox")); }
    QString Where() { return Focus() + QStringLiteral(" (the X server sends keys to \"") + Input().FocusTitle() + "\")"; }

    // Presses the keys that choose the main window's menu item PATH.
    bool Choose(const QString& path)
    {
        const QString keys = Ask(QStringLiteral("keys ") + path);
        if (keys == QLatin1String("none") || keys.isEmpty()) {
            ADD_FAILURE() << "no menu item " << path.toStdString();
            return false;
        }
        // One chord at a time, each once its menu shows: the letter pressed
        // before would go to the window.
        const QStringList chords = keys.split(QLatin1Char(' '));
        const QStringList steps = path.split(QStringLiteral(" > "));
        for (int i = 0; i < chords.size(); ++i) {
            if (!Input().Key(chords[i]))
                return false;
            if (i + 1 < steps.size() &&
                !WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:") + steps[i + 1])).isValid(); })) {
                ADD_FAILURE() << "the menu of " << steps[i].toStdString() << " did not open";
                return false;
            }
        }
        return true;
    }

    // The keyboard is in the window titled so: the X server sends it the
    // keys, and the program's control with the keyboard is in it.
    bool KeyboardIn(const QString& title, int ms = WaitMs())
    {
        return WaitFor([&] { return Input().FocusTitle() == title && ActiveTitle() == title; }, ms);
    }
    // The control with the keyboard shows that it has it: the ring around
    // it, or the caret of a text field.
    bool Marked(QString* why)
    {
        const QString focus = Focus();
        const QString cls = focus.section(QLatin1Char('|'), 0, 0);
        const QString rect = focus.section(QLatin1Char('|'), 3, 3);
        if (cls == QLatin1String("none") || rect.isEmpty()) {
            *why = QStringLiteral("no control has the keyboard: ") + focus;
            return false;
        }
        QString mark;
        if (WaitFor([&] {
                mark = Ask(QStringLiteral("mark"));
                return mark == rect || (mark == QLatin1String("none") && cls.contains(QRegularExpression(
                                                                            QStringLiteral("Edit$|SpinBox$"))));
            }, 3000))
            return true;
        *why = QStringLiteral("the mark is around %1, the keyboard in %2").arg(mark, focus);
        return false;
    }
    // The keyboard in the main window, the front panel still in front.
    bool BackInTheMainWindow(QString* why)
    {
        QString title;
        const bool back = WaitFor([&] {
            title = MainTitle();
            return title.endsWith(QLatin1String("[Display]")) && KeyboardIn(title, 200) &&
                   FocusClass() != QLatin1String("CIOLogList");
        });
        if (!back) {
            *why = QStringLiteral("main window \"%1\", keyboard in %2").arg(title, Where());
            return false;
        }
        return Marked(why);
    }
    QStringList ChangesSince(qsizetype from)
    {
        QStringList changes;
        const QList<testsupport::Simulator::Exchange> all = Radio().exchanges();
        for (qsizetype i = from; i < all.size(); ++i)
            if (ChangesTheRadio(all[i].frame))
                changes << QString::fromLatin1(all[i].frame.toHex(' '));
        return changes;
    }

    // The session: the I/O Logfile opened beside the panel (not minimised),
    // the panel brought in front again, the Memory Manager opened, read and
    // left with Escape.
    bool StartSession()
    {
        if (!StartCorvane())
            return false;
        const struct {
            const char* path;
            const char* front;  // the child window then in front
        } steps[] = {{"View > I/O Logfile Display", "[I/O Logfile]"}, {"View > Radio Display", "[Display]"}};
        for (const auto& s : steps) {
            if (!Choose(QString::fromLatin1(s.path)))
                return false;
            const bool there = WaitFor([&] { return MainTitle().endsWith(QLatin1String(s.front)); });
            if (!there) {
                ADD_FAILURE() << s.path << ": " << Where().toStdString();
                return false;
            }
        }
        if (!Choose(QStringLiteral("Memory > Manager...")) ||
            !WaitUntilWindowActive(CorvaneProbe(), QStringLiteral("CMemoryManagerDialog")))
            return false;
        if (!WaitFor([&] { return Ask(QStringLiteral("memory-ready")) != QLatin1String("not ready"); }))
            return false;
        if (!Input().Key(QStringLiteral("Escape")))
            return false;
        QString why;
        if (!BackInTheMainWindow(&why)) {
            ADD_FAILURE() << "after the Memory Manager: " << why.toStdString();
            return false;
        }
        // The I/O Logfile is open beside the panel, not minimised.
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CIOLogFrame") && w.state == QLatin1String("normal"))
                return true;
        ADD_FAILURE() << "the I/O Logfile is not open: " << Ask(QStringLiteral("geometry")).toStdString();
        return false;
    }
};

// ---------------------------------------------------------------- navigator

// The navigator as the session left it: docked, floating, or floated and
// docked again (which puts it elsewhere in the main window's Tab order).
enum class Bar { Docked, Floating, Redocked };
const char* BarName(Bar bar)
{
    return bar == Bar::Docked ? "Docked" : bar == Bar::Floating ? "Floating" : "Redocked";
}
void PrintTo(Bar bar, std::ostream* os)
{
    *os << BarName(bar);
}

class CorvaneNavigatorCommandKeys : public CorvaneCommandKeysBase, public ::testing::WithParamInterface<Bar> {};

} // namespace

TEST_P(CorvaneNavigatorCommandKeys, EachGroupShownTakesTheKeys)
{
    ASSERT_TRUE(StartSession());
    const Bar bar = GetParam();
    QString barWindow = MainTitle();
    if (bar != Bar::Docked) {
        // Floated by a double click on its title strip, as the operator may
        // have left it, and docked again the same way.
        const QRect docked = ParseRect(Ask(QStringLiteral("locate CNavigatorBar")));
        ASSERT_TRUE(docked.isValid());
        const auto floating = [&] { return !Input().Windows(Corvane().Pid(), QStringLiteral("^Selection$")).isEmpty(); };
        ASSERT_TRUE(Input().Click(QPoint(docked.left() + 30, docked.top() + 5), XInput::kLeft, 2));
        ASSERT_TRUE(WaitFor(floating)) << Ask(QStringLiteral("geometry")).toStdString();
        if (bar == Bar::Redocked) {
            const QRect floated = ParseRect(SteadyAnswer(CorvaneProbe(), QStringLiteral("locate CNavigatorBar")));
            ASSERT_TRUE(floated.isValid());
            ASSERT_TRUE(Input().Click(QPoint(floated.left() + 30, floated.top() + 5), XInput::kLeft, 2));
            ASSERT_TRUE(WaitFor([&] { return !floating(); })) << Ask(QStringLiteral("geometry")).toStdString();
        } else {
            barWindow = QStringLiteral("Selection");
        }
        // The keyboard back in the main window, where the operator works.
        ASSERT_TRUE(Choose(QStringLiteral("View > Radio Display")));
        QString why;
        ASSERT_TRUE(BackInTheMainWindow(&why)) << why.toStdString();
    }

    const struct {
        const char* menu;  // a menu item, or
        const char* keys;  // keys
        const char* list;  // the class that gets the keyboard, nullptr for the main window
    } rows[] = {
        {"Favourites > Display", nullptr, "CFavouritesTree"},
        {"Memory > Display", nullptr, "CMemoryTreeCtrl"},
        {"Bands > Display", nullptr, "COXSHBListCtrl"},
        {nullptr, "shift+F6", nullptr},
        {nullptr, "shift+F6", "COXSHBListCtrl"},
        {"Memory > Display", nullptr, "CMemoryTreeCtrl"},
        {nullptr, "F5", nullptr},  // View > Selection Window hides it, the keyboard in its tree
        {"Memory > Display", nullptr, "CMemoryTreeCtrl"},
        {nullptr, "F9", "COXSHBListCtrl"},  // View > Quick Save Toolbar shows its group
    };
    for (const auto& r : rows) {
        const std::string row = r.menu ? r.menu : r.keys;
        SCOPED_TRACE(row);
        const qsizetype from = Radio().exchanges().size();
        const QString step = Step();
        ASSERT_TRUE(r.menu ? Choose(QString::fromLatin1(r.menu)) : Input().Key(QString::fromLatin1(r.keys)));
        if (r.list) {
            EXPECT_TRUE(KeyboardIn(barWindow) && WaitFor([&] { return FocusClass() == QLatin1String(r.list); }, 500))
                << "the keyboard is not in " << r.list << " of \"" << barWindow.toStdString() << "\" but in "
                << Where().toStdString();
            QString why;
            EXPECT_TRUE(Marked(&why)) << why.toStdString();
            EXPECT_TRUE(MainTitle().endsWith(QLatin1String("[Display]")))
                << "the front panel is no longer in front: " << MainTitle().toStdString();
        } else {
            QString why;
            EXPECT_TRUE(BackInTheMainWindow(&why)) << why.toStdString();
            EXPECT_NE(FocusClass(), QStringLiteral("COwnComboBox")) << "the keyboard went to the toolbar's step box";
        }
        // Down acts where the keyboard is: the step box and the radio are
        // left alone.
        const QString where = Focus();
        ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
        EXPECT_TRUE(WaitFor([&] { return Focus().section(QLatin1Char('|'), 0, 2) == where.section(QLatin1Char('|'), 0, 2); },
                            1000))
            << "Down moved the keyboard from " << where.toStdString() << " to " << Where().toStdString();
        EXPECT_EQ(Step(), step) << "Down changed the toolbar's step box";
        EXPECT_EQ(ChangesSince(from), QStringList()) << "sent to the radio:\n"
                                                     << testsupport::JournalText(Radio().exchanges(), from).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, CorvaneNavigatorCommandKeys, ::testing::Values(Bar::Docked, Bar::Floating, Bar::Redocked),
                         [](const ::testing::TestParamInfo<Bar>& info) { return std::string(BarName(info.param)); });

// ---------------------------------------------------------------- windows

namespace {

struct MenuWindow {
    const char* path;
    const char* cls;      // the window it opens
    const char* close;    // the keys that close it ("" when it closes by itself)
};
const MenuWindow kMenuWindows[] = {
    {"View > Fine Tuning", "CFineTuningDialog", "Escape"},
    {"View > Colour Schemes...", "COptionsSheet", "Escape"},
    {"Favourites > Add", "CAddFavouriteDialog", "Escape"},
    {"Favourites > Manager", "CManageFavouritesDialog", "Escape"},
    {"Bands > Manager...", "CCustomBandsManagerDialog", "Escape"},
    {"Memory > Manager...", "CMemoryManagerDialog", "Escape"},
    {"Memory > Reload", "CLoadingMemoryDialog", ""},
    {"Memory > Memory Analyser", "CMemoryAnalyserDialog", "Escape"},
    {"Memory > Memory Browser", "CMemoryBrowserDialog", "Escape"},
    {"Scanning > Band", "CScanBandDialog", "Escape"},
    {"Scanning > Memory", "CScanMemoryDialog", "Escape"},
    {"Tools > VFO & Memory Analyzer", "CVfoMemoryAnalyzerDialog", "Escape"},
    {"Tools > Calibration...", "CCalibrationDialog", "Escape"},
    {"Tools > Command Entry", "CCommandEntryDialog", "Escape"},
    {"Tools > Clone > Save to File", "CCloneSaveDialog", "Escape"},
    {"Tools > Clone > Load from File", "CCloneLoadDialog", "Escape"},
    {"Tools > CW Settings", "CCWSettingsDialog", "Escape"},
    {"Tools > CW Speed", "CCWSpeedDialog", "Escape"},
    {"Tools > Enter Frequency", "CFrequencyEntryDialog", "Escape"},
    {"Tools > Repeater Settings", "CRepeaterSheet", "Escape"},
    {"Tools > Transmit...", "CTransmitDialog", "Escape"},
    {"Tools > Transverter Display", "CTransverterDisplay", "Escape"},
    {"Tools > FT-817 Manager", "CMenuManager", "Escape"},
    {"Tools > Program Options...", "COptionsSheet", "Escape"},
    {"Tools > Stress Test", "CStressTestDialog", "Escape"},
    {"Speech > Options...", "COptionsSheet", "Escape"},
    {"Help > About...", "CAboutDialog", "Escape"},
};
constexpr size_t kWindowsPerCase = 3;

class CorvaneMenuWindowKeys : public CorvaneCommandKeysBase, public ::testing::WithParamInterface<size_t> {};

} // namespace

TEST_P(CorvaneMenuWindowKeys, EachWindowTakesTheKeysAndGivesThemBack)
{
    ASSERT_TRUE(StartSession());
    const size_t first = GetParam() * kWindowsPerCase;
    for (size_t i = first; i < std::min(first + kWindowsPerCase, std::size(kMenuWindows)); ++i) {
        const MenuWindow& w = kMenuWindows[i];
        SCOPED_TRACE(w.path);
        const qsizetype from = Radio().exchanges().size();
        ASSERT_TRUE(Choose(QString::fromLatin1(w.path)));
        const QString cls = QString::fromLatin1(w.cls);
        if (*w.close) {
            ASSERT_TRUE(WaitUntilWindowActive(CorvaneProbe(), cls));
            const QString title = ActiveTitle();
            EXPECT_TRUE(KeyboardIn(title)) << "the X server sends keys to \"" << Input().FocusTitle().toStdString()
                                           << "\", not to \"" << title.toStdString() << "\"";
            QString why;
            EXPECT_TRUE(Marked(&why)) << why.toStdString();
            if (cls == QLatin1String("CMemoryManagerDialog") || cls == QLatin1String("CScanMemoryDialog"))
                ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).contains(QLatin1String("Loading")) ==
                                                     false && ActiveTitle() == title; }));
            ASSERT_TRUE(Input().Key(QString::fromLatin1(w.close)));
        }
        ASSERT_TRUE(WaitFor([&] {
            for (const Window& shown : ParseGeometry(Ask(QStringLiteral("geometry"))))
                if (shown.className == cls && shown.state != QLatin1String("hidden"))
                    return false;
            return true;
        })) << cls.toStdString() << " did not close";
        QString why;
        EXPECT_TRUE(BackInTheMainWindow(&why)) << "once it closed: " << why.toStdString();
        EXPECT_EQ(ChangesSince(from), QStringList()) << "sent to the radio:\n"
                                                     << testsupport::JournalText(Radio().exchanges(), from).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CorvaneMenuWindowKeys,
                         ::testing::Range(size_t(0), (std::size(kMenuWindows) + kWindowsPerCase - 1) / kWindowsPerCase),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             const size_t first = info.param * kWindowsPerCase;
                             const size_t last = std::min(first + kWindowsPerCase, std::size(kMenuWindows)) - 1;
                             QString name = QStringLiteral("%1To%2").arg(QString::fromLatin1(kMenuWindows[first].path),
                                                                         QString::fromLatin1(kMenuWindows[last].path));
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });

// ---------------------------------------------------------------- typed ahead

namespace {
class CorvaneTypedAhead : public CorvaneCommandKeysBase {};
} // namespace

// Return opens Enter Frequency from the front panel; what the operator
// types at once, before the window manager has handed it the keyboard, goes
// into its field, and Return sends it.
TEST_F(CorvaneTypedAhead, AFrequencyTypedAsEnterFrequencyOpensGoesIntoIt)
{
    ASSERT_TRUE(StartSession());
    const struct {
        const char* typed;  // keys pressed right behind Return, in the same go
        const char* shown;
        const char* frame;
    } rows[] = {{"7 period 0 7 4", "__7.074.00", "00 70 74 00 01"}, {"1 4 period 2", "_14.200.00", "01 42 00 00 01"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        QString why;
        ASSERT_TRUE(BackInTheMainWindow(&why)) << why.toStdString();
        const qsizetype from = Radio().exchanges().size();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return ") + QString::fromLatin1(r.typed)));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
        EXPECT_TRUE(WaitFor([&] {
            return Ask(QStringLiteral("text CFrequencyEntryDialog>CFrequencyEdit")) == QLatin1String(r.shown);
        })) << Ask(QStringLiteral("text CFrequencyEntryDialog>CFrequencyEdit")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitFor([&] { return ChangesSince(from).contains(QString::fromLatin1(r.frame)); }))
            << "sent to the radio:\n" << testsupport::JournalText(Radio().exchanges(), from).toStdString();
        EXPECT_EQ(ChangesSince(from), QStringList{QString::fromLatin1(r.frame)});
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
}

// A tool window opened by its shortcut (Scanning > Band, Alt+N) takes the
// digits typed right behind the shortcut, before the window manager has
// handed it the keyboard: they go into its From field, where the caret
// shows, and never to the front panel, where a digit opens Enter Frequency.
TEST_F(CorvaneTypedAhead, DigitsTypedAsAToolWindowOpensGoIntoIt)
{
    ASSERT_TRUE(StartSession());
    QString why;
    ASSERT_TRUE(BackInTheMainWindow(&why)) << why.toStdString();
    const QString from = QStringLiteral("CScanBandDialog>#1416");
    const qsizetype start = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+n 1 4 period 2")));
    ASSERT_TRUE(WaitUntilWindowActive(CorvaneProbe(), QStringLiteral("CScanBandDialog")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + from) == QLatin1String("_14.200 MHz"); }))
        << "From shows \"" << Ask(QStringLiteral("text ") + from).toStdString() << "\", the keyboard in "
        << Where().toStdString();
    EXPECT_TRUE(HasFocus(CorvaneProbe(), from)) << Where().toStdString();
    for (const Window& shown : ParseGeometry(Ask(QStringLiteral("geometry"))))
        EXPECT_FALSE(shown.className == QLatin1String("CFrequencyEntryDialog") &&
                     shown.state != QLatin1String("hidden"))
            << "a digit went to the front panel";
    EXPECT_EQ(ChangesSince(start), QStringList()) << "sent to the radio:\n"
                                                  << testsupport::JournalText(Radio().exchanges(), start).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}
