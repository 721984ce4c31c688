// The underlined letters inside the menus, pressed on a real keyboard in the
// running programs: with the menu open, each letter runs its own item (a
// window opens, a tick changes, a box tells what was done, a submenu opens)
// rather than moving the highlight between two items that underline it.
#include "GuiTest.h"
#include "support/FailingDesktopOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

namespace {

enum class Does { Window, Ticks, Box, Submenu, Restores };

struct Letter {
    const char* menu;    // the keys that open the menu (xdotool's names)
    const char* letter;  // then pressed in the open menu
    const char* item;    // the menu item, as the probe finds it in the open menu
    Does does;
    const char* what;    // the window's class, the item ticked, the box's caption, an item of the submenu,
                         // the class of the maximised window it restores
    const char* answer = "Return";  // the keys that answer the box
};

// FT-817 Corvane's Tools menu, every item but two: Volume Control, disabled
// without a sound-card mixer, and PSK31 Brevio, which needs the other
// program running (below). Favourites > Show Markers shared its letter with
// Manager.
const Letter kCorvane[] = {
    {"alt+t", "v", "VFO & Memory Analyzer", Does::Window, "CVfoMemoryAnalyzerDialog"},
    {"alt+t", "t", "Trace All Comms", Does::Ticks, "Trace All Comms"},
    {"alt+t", "k", "Add Desktop Icon", Does::Box, "Add Icon"},
    {"alt+t", "c", "Calibration...", Does::Window, "CCalibrationDialog"},
    {"alt+t", "y", "Command Entry", Does::Window, "CCommandEntryDialog"},
    {"alt+t", "n", "Clone", Does::Submenu, "Save to File"},
    {"alt+t", "w", "CW Settings", Does::Window, "CCWSettingsDialog"},
    {"alt+t", "d", "CW Speed", Does::Window, "CCWSpeedDialog"},
    {"alt+t", "u", "DX Cluster", Does::Window, "CDxClusterDialog"},
    {"alt+t", "e", "Enter Frequency", Does::Window, "CFrequencyEntryDialog"},
    {"alt+t", "f", "FST Mode", Does::Ticks, "FST Mode"},
    {"alt+t", "p", "Lock Front Panel", Does::Ticks, "Lock Front Panel"},
    {"alt+t", "r", "Repeater Settings", Does::Window, "CRepeaterSheet"},
    {"alt+t", "i", "Transmit...", Does::Window, "CTransmitDialog"},
    {"alt+t", "a", "Transverter Display", Does::Window, "CTransverterDisplay"},
    {"alt+t", "m", "FT-817 Manager", Does::Window, "CMenuManager"},
    {"alt+t", "o", "Program Options...", Does::Window, "COptionsSheet"},
    {"alt+t", "s", "Stress Test", Does::Window, "CStressTestDialog"},
    {"alt+u", "s", "Show Markers", Does::Ticks, "Show Markers"},
};

// PSK31 Brevio's View > Toolbars, where Tx/Rx and Tags keep the one letter
// they have always had: it moves between them, and Return runs the one it is on.
// Toolbars and Full Size themselves had no letter.
const Letter kBrevio[] = {
    {"alt+v", "t", "Toolbars", Does::Submenu, "Tx/Rx"},
    {"alt+v", "s", "Full Size", Does::Restores, "CFrameRx"},
    {"alt+v Right", "t Return", "Tx/Rx", Does::Ticks, "Tx/Rx"},
    {"alt+v Right", "t t Return", "Tags", Does::Ticks, "Tags"},
};

// PSK31 Brevio's Tools and Rx menus, whose items below had no letter at all.
// The File Viewer's desktop opener finds no viewer here; Add To Logfile
// finds no logbook configured and is not sent on to configure one.
const Letter kBrevioItems[] = {
    {"alt+s", "k", "Add Desktop Icon", Does::Box, "Add Icon"},
    {"alt+s", "g", "Grid Square Calculator", Does::Window, "CGridCalculator"},
    {"alt+s", "d", "Distance Calculator", Does::Window, "CDistanceCalculator"},
    {"alt+s", "s", "Grid Square Summary", Does::Window, "CGridSquareSummaryDialog"},
    {"alt+r", "f", "File Viewer", Does::Box, "Error"},
    {"alt+r", "g", "Add To Logfile", Does::Box, "Logbook", "n"},
};

class MenuLetters : public GuiTest {
protected:
    ProbeClient* m_probe = nullptr;
    QString Ask(const QString& question) { return m_probe->Ask(question); }
    bool Shows(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool MenuOpen() { return Shows(QStringLiteral("QMenu")); }
    // Whatever menu a row left open goes, so that the next row starts from
    // the window.
    void CloseMenus()
    {
        for (int i = 0; i < 4 && MenuOpen(); ++i) {
            Input().Key(QStringLiteral("Escape"));
            WaitFor([&] { return !MenuOpen(); }, 1000);
        }
    }
    // The desktop folder the Add Desktop Icon rows write to: the test's,
    // named in the desktop's user folders of the program's settings folder
    // (read afresh at every use); empty when it could not be set up.
    static QString DesktopFolder(const QString& programFolder)
    {
        const QString desktop = programFolder + QStringLiteral("/desktop");
        QFile dirs(programFolder + QStringLiteral("/settings/user-dirs.dirs"));
        if (!QDir().mkpath(desktop) || !QDir().mkpath(programFolder + QStringLiteral("/settings")) ||
            !dirs.open(QIODevice::WriteOnly))
            return {};
        dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
        return desktop;
    }
    bool Ticked(const QString& item) { return Ask(QStringLiteral("action ") + item).endsWith(QLatin1String("checked=1")); }
    QString Located(const QString& item) { return Ask(QStringLiteral("locate action:") + item); }

    // The menu opened with its keys, then the letter pressed in it.
    bool Press(const Letter& row, QString* detail)
    {
        const QString item = QString::fromLatin1(row.item);
        const QString closed = Located(item);
        if (!Input().Key(QString::fromLatin1(row.menu))) {
            *detail = Input().ErrorText();
            return false;
        }
        if (!WaitFor([&] { return Located(item) != closed; })) {
            *detail = QStringLiteral("the menu with %1 did not open").arg(item);
            return false;
        }
        return Input().Key(QString::fromLatin1(row.letter));
    }

    void Run(const Letter& row)
    {
        const std::string name = std::string(row.menu) + " " + row.letter + " (" + row.item + ")";
        SCOPED_TRACE(name);
        ASSERT_TRUE(WaitUntilActive(*m_probe)) << Ask(QStringLiteral("geometry")).toStdString();
        const QString what = QString::fromLatin1(row.what);
        bool passed = false;
        QString detail;
        switch (row.does) {
        case Does::Window: {
            ASSERT_FALSE(Shows(what));
            if (!Press(row, &detail))
                break;
            passed = WaitFor([&] { return Shows(what); }, RowWaitMs(nullptr));
            detail = QStringLiteral("no %1 among %2").arg(what, Ask(QStringLiteral("geometry")));
            // Closed again (or the menu, when the letter left it open), once
            // the window manager has given the window the keyboard: before,
            // Escape goes to the window behind it.
            if (passed)
                ASSERT_TRUE(WaitUntilWindowActive(*m_probe, what));
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
            if (passed && !WaitFor([&] { return !Shows(what); })) {
                passed = false;
                detail = QStringLiteral("%1 stays open").arg(what);
            }
            break;
        }
        case Does::Ticks: {
            // Twice: the tick changes and comes back.
            const bool before = Ticked(what);
            if (!Press(row, &detail))
                break;
            const bool changed = WaitFor([&] { return Ticked(what) != before; });
            bool back = false;
            CloseMenus();
            if (changed && WaitUntilActive(*m_probe) && Press(row, &detail))
                back = WaitFor([&] { return Ticked(what) == before; });
            passed = changed && back;
            detail = QStringLiteral("%1 was %2, %3").arg(what, before ? QStringLiteral("ticked") : QStringLiteral("clear"),
                                                       changed ? QStringLiteral("did not come back") : QStringLiteral("did not change"));
            break;
        }
        case Does::Box: {
            if (!Press(row, &detail))
                break;
            const std::optional<Box> box = AnswerBox(*m_probe, what, {}, QString::fromLatin1(row.answer));
            passed = box.has_value();
            detail = QStringLiteral("no box \"%1\"").arg(what);
            break;
        }
        case Does::Restores: {
            // Full Size fills the window area with the window in front,
            // maximised no more.
            const auto state = [&] {
                for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
                    if (w.className == what && w.state != QLatin1String("hidden"))
                        return w.state;
                return QString();
            };
            ASSERT_EQ(state(), QLatin1String("max"));
            if (!Press(row, &detail))
                break;
            passed = WaitFor([&] { return state() == QLatin1String("normal"); });
            detail = QStringLiteral("%1 is %2").arg(what, state());
            break;
        }
        case Does::Submenu: {
            const QString inner = QStringLiteral("locate action:") + what;
            if (!Press(row, &detail))
                break;
            passed = WaitFor([&] { return Ask(inner) != QLatin1String("none"); });
            detail = QStringLiteral("no submenu with %1 opened").arg(what);
            break;
        }
        }
        ExpectRow(name, passed, detail, nullptr);
        CloseMenus();
    }
};

} // namespace

namespace {

// FT-817 Corvane's rows, ten to a case, so that each stays well inside a
// case's time on a busy machine.
struct Rows {
    const char* name;
    int first;
    int count;
};

class CorvaneMenuLetters : public MenuLetters, public ::testing::WithParamInterface<Rows> {};

constexpr int kCorvaneRows = int(std::size(kCorvane));

} // namespace

TEST_P(CorvaneMenuLetters, EachLetterRunsItsOwnItem)
{
    const Rows& rows = GetParam();
    ASSERT_TRUE(StartCorvane());
    const QString desktop = DesktopFolder(Corvane().Folder());
    ASSERT_FALSE(desktop.isEmpty());
    m_probe = &CorvaneProbe();
    bool addsIcon = false;
    for (int i = rows.first; i < rows.first + rows.count && i < kCorvaneRows; ++i) {
        const Letter& row = kCorvane[i];
        addsIcon = addsIcon || (row.does == Does::Box && QLatin1String(row.what) == QLatin1String("Add Icon"));
        Run(row);
        if (HasFatalFailure())
            return;
    }
    if (addsIcon)
        EXPECT_TRUE(QFile::exists(desktop + QStringLiteral("/FT-817 Corvane.desktop")));
}

INSTANTIATE_TEST_SUITE_P(Halves, CorvaneMenuLetters,
                         ::testing::Values(Rows{"FirstTen", 0, 10}, Rows{"TheRest", 10, kCorvaneRows - 10}),
                         [](const ::testing::TestParamInfo<Rows>& info) { return std::string(info.param.name); });

TEST_F(MenuLetters, EachLetterOfBreviosToolbarsMenuRunsItsOwnItem)
{
    ASSERT_TRUE(StartBrevio());
    m_probe = &BrevioProbe();
    for (const Letter& row : kBrevio) {
        Run(row);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(MenuLetters, EachLetterOfBreviosToolsAndRxItemsRunsItsOwnItem)
{
    testsupport::FailingDesktopOpener opener(Brevio().Folder() + QStringLiteral("/bin"));
    ASSERT_TRUE(opener.IsReady());
    const QString desktop = DesktopFolder(Brevio().Folder());
    ASSERT_FALSE(desktop.isEmpty());
    ASSERT_TRUE(StartBrevio());
    m_probe = &BrevioProbe();
    // The Rx menu's items act on the channel's received text.
    ASSERT_TRUE(WaitFor([&] { return !Ask(QStringLiteral("text CFrameRx:1>CRxTextWindow")).isEmpty(); }));
    for (const Letter& row : kBrevioItems) {
        Run(row);
        if (HasFatalFailure())
            return;
    }
    // The launcher written is one a desktop starts: marked executable.
    const QFileInfo launcher(desktop + QStringLiteral("/PSK31 Brevio.desktop"));
    EXPECT_TRUE(launcher.exists());
    EXPECT_TRUE(launcher.isExecutable());
}

// Tools > PSK31 Brevio by its letter, with PSK31 Brevio running: its window
// comes to the front and takes the keyboard.
TEST_F(MenuLetters, CorvanesToolsLetterBBringsBrevioForward)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(StartBrevio());
    QString why;
    ASSERT_TRUE(ActivateCorvane(&why)) << why.toStdString();
    m_probe = &CorvaneProbe();
    QString detail;
    ASSERT_TRUE(Press({"alt+t", "b", "PSK31 Brevio", Does::Window, nullptr}, &detail)) << detail.toStdString();
    EXPECT_TRUE(WaitUntilActive(BrevioProbe())) << BrevioProbe().Ask(QStringLiteral("main")).toStdString();
}
