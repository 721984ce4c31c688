// The minimised I/O log and logbook of FT-817 Corvane beside its maximised
// front panel, in the running program on the operator's two screens: their
// title bars lie along the bottom of the window area, each reachable by a
// real double click that restores it, none covers a control of the panel,
// and a window brought up from the View menu goes down again at the first
// click on its minimise button.
#include "GuiTest.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The panel's controls nearest the bottom edge: the dial and its rows of
// buttons.
const unsigned kBottomControls[] = {1038, 1096, 1104, 1105, 1097, 1107, 1106, 1062, 1063, 1090, 1091, 1092, 1093,
                                    1094, 1095, 1061, 1070, 1060, 1071, 1394, 1399, 1400, 1305};

class MinimisedWindows : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    bool Choose(const QString& menuKey, const QString& item) { return ChooseFromMenu(CorvaneProbe(), menuKey, item); }
    QList<Window> Minimised()
    {
        QList<Window> icons;
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.state == QLatin1String("min"))
                icons << w;
        return icons;
    }
    // The controls an icon lies over where the panel shows them, or that do
    // not show, or that lie out of the panel's view with no scroll bar clear
    // of the icons to reach them; empty when all show clear of the icons.
    QStringList Covered()
    {
        QStringList covered;
        const QList<Window> icons = Minimised();
        const QRect view = ParseRect(Ask(QStringLiteral("locate CDisplayView>QScrollArea>qt_scrollarea_viewport")));
        const QRect scroll = ParseRect(Ask(QStringLiteral("locate CDisplayView>QScrollArea>qt_scrollarea_vcontainer")));
        if (!view.isValid())
            return {QStringLiteral("the panel does not show")};
        for (const Window& icon : icons)
            if (scroll.intersects(icon.rect))
                covered << QStringLiteral("%1 covers the panel's scroll bar").arg(icon.title);
        for (unsigned id : kBottomControls) {
            const QRect control = ParseRect(Ask(QStringLiteral("control %1").arg(id)));
            if (!control.isValid())
                covered << QStringLiteral("control %1 does not show").arg(id);
            else if (!view.contains(control) && !scroll.isValid())
                covered << QStringLiteral("control %1 lies out of the panel's view, which does not scroll").arg(id);
            for (const Window& icon : icons)
                if (control.intersected(view).intersects(icon.rect))
                    covered << QStringLiteral("%1 covers control %2").arg(icon.title).arg(id);
        }
        return covered;
    }
    bool HasIcon(const QString& cls)
    {
        for (const Window& w : Minimised())
            if (w.className == cls)
                return true;
        return false;
    }
    std::optional<Window> Find(const QString& cls) { return FindWindow(CorvaneProbe(), cls); }
    bool InState(const QString& cls, const QString& state)
    {
        const std::optional<Window> w = Find(cls);
        return w && w->state == state;
    }
    // A double click on the title of the window's icon, as on a desktop;
    // true once that restored it.
    bool RestoreFromIcon(const QString& cls)
    {
        const std::optional<Window> icon = Find(cls);
        if (!icon || icon->state != QLatin1String("min") || !WaitUntilActive(CorvaneProbe()))
            return false;
        return Input().Click(QPoint(icon->rect.x() + icon->rect.width() * 2 / 5, icon->rect.center().y()),
                             XInput::kLeft, 2) &&
               WaitFor([&] { return InState(cls, QStringLiteral("normal")); });
    }
    // One click on the minimise button of its title bar; true once that
    // minimised it.
    bool MinimiseByButton(const QString& cls)
    {
        const QRect button = ParseRect(Ask(QStringLiteral("locate titlebutton:%1/min").arg(cls)));
        return button.isValid() && Input().Click(button.center()) &&
               WaitFor([&] { return InState(cls, QStringLiteral("min")); });
    }
};

const QString kIoLog = QStringLiteral("CIOLogFrame");
const QString kLogbook = QStringLiteral("CLogbookFrame");

} // namespace

TEST_P(MinimisedWindows, LieAlongTheBottomWithoutCoveringThePanel)
{
    ASSERT_TRUE(StartCorvane());
    const QRect area = ParseRect(Ask(QStringLiteral("locate QMdiArea")));
    ASSERT_TRUE(area.isValid());

    ASSERT_TRUE(Choose(QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return HasIcon(QStringLiteral("CLogbookFrame")) && HasIcon(QStringLiteral("CIOLogFrame")); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    QStringList covered;
    EXPECT_TRUE(WaitFor([&] { return (covered = Covered()).isEmpty(); })) << covered.join(QStringLiteral("; ")).toStdString();
    for (const Window& icon : Minimised())
        EXPECT_TRUE(area.contains(icon.rect)) << icon.title.toStdString() << " lies outside the window area";

}

TEST_P(MinimisedWindows, ThePanelWithLessRoomAboveTheIconsThanItsFormScrollsClearOfThem)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Choose(QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return HasIcon(kLogbook) && HasIcon(kIoLog); })) << Ask(QStringLiteral("geometry")).toStdString();
    const QSize form = [](const QString& answer) {
        return QSize(answer.section(QLatin1Char('x'), 0, 0).toInt(), answer.section(QLatin1Char('x'), 1, 1).toInt());
    }(Ask(QStringLiteral("panel-form")));
    ASSERT_GT(form.height(), 0) << Ask(QStringLiteral("panel-form")).toStdString();
    const QRect area = ParseRect(Ask(QStringLiteral("locate QMdiArea")));
    int band = 0;
    for (const Window& icon : Minimised())
        band = std::max(band, area.bottom() - icon.rect.top() + 1);
    ASSERT_GT(band, 0) << Ask(QStringLiteral("geometry")).toStdString();

    // The main window made so high that the panel's window has room for its
    // form, but not above the icons too.
    const qulonglong window = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^FT-817 Corvane"));
    ASSERT_NE(window, 0u) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Maximise(window, false)) << Input().ErrorText().toStdString();
    const auto panelHeight = [&] { return ParseRect(Ask(QStringLiteral("locate CDisplayView"))).height(); };
    const auto mainRect = [&] { return ParseGeometry(Ask(QStringLiteral("main"))).value(0).rect; };
    ASSERT_TRUE(WaitFor([&] { return ParseGeometry(Ask(QStringLiteral("main"))).value(0).state == QLatin1String("normal"); }));
    const int wanted = form.height() + band / 2;
    int height = 0;
    // The window manager may round a size; a few goes to meet it.
    for (int go = 0; go < 3 && (height = panelHeight()) != wanted; ++go) {
        const QRect main = mainRect();
        ASSERT_TRUE(Input().Resize(window, QSize(main.width(), main.height() + wanted - height))) << Input().ErrorText().toStdString();
        WaitFor([&] { return panelHeight() == wanted; });
    }
    ASSERT_TRUE(height > form.height() && height - band < form.height())
        << "the panel's window " << height << " high, its form " << form.height() << ", the icons " << band;

    QStringList covered;
    EXPECT_TRUE(WaitFor([&] { return (covered = Covered()).isEmpty(); })) << covered.join(QStringLiteral("; ")).toStdString();
}

TEST_P(MinimisedWindows, EachKeepsATitleBarThatRestoresIt)
{
    ASSERT_TRUE(StartCorvane());
    // The I/O log starts minimised; the logbook opens so beside it.
    ASSERT_TRUE(InState(kIoLog, QStringLiteral("min"))) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Choose(QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return HasIcon(kLogbook) && HasIcon(kIoLog); })) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(RestoreFromIcon(kIoLog)) << "the I/O log's title bar, minimised first: " << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(RestoreFromIcon(kLogbook)) << Ask(QStringLiteral("geometry")).toStdString();

    // Both down again by their buttons, the one on top first, and up again
    // from their icons, the one that went first first: each keeps a title
    // bar of its own, whichever went last.
    QStringList order{kLogbook, kIoLog};
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(order.join(QStringLiteral(", ")).toStdString() + " minimised in turn");
        for (const QString& cls : order)
            ASSERT_TRUE(MinimiseByButton(cls)) << cls.toStdString() << ": " << Ask(QStringLiteral("geometry")).toStdString();
        for (const QString& cls : order)
            EXPECT_TRUE(RestoreFromIcon(cls)) << cls.toStdString() << ": " << Ask(QStringLiteral("geometry")).toStdString();
        order = QStringList{order[1], order[0]};
    }
}

// The fault this guards came when a window came up, from its icon, under a
// pointer resting on the place of its minimise button: the first click there
// went by. Each window is brought up from the View menu by its keys, so the
// pointer stays where the click that minimised it left it, on its button.
TEST_P(MinimisedWindows, WindowBroughtUpFromTheViewMenuMinimisesAtTheFirstClick)
{
    ASSERT_TRUE(StartCorvane());
    const struct {
        QString item;
        QString key;
        QString cls;
    } windows[] = {{QStringLiteral("Logbook Display"), QStringLiteral("o"), kLogbook},
                   {QStringLiteral("I/O Logfile Display"), QStringLiteral("i"), kIoLog}};
    // The logbook opens minimised, as the I/O log starts.
    ASSERT_TRUE(Choose(QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return HasIcon(kLogbook) && HasIcon(kIoLog); })) << Ask(QStringLiteral("geometry")).toStdString();
    const auto bringUp = [&](const QString& item, const QString& key, const QString& cls) {
        return WaitUntilActive(CorvaneProbe()) && Input().Key(QStringLiteral("alt+v")) &&
               WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:") + item)).isValid(); }) &&
               Input().Key(key) && WaitFor([&] { return InState(cls, QStringLiteral("normal")); });
    };
    const auto minimiseButton = [&](const QString& cls) {
        return ParseRect(Ask(QStringLiteral("locate titlebutton:%1/min").arg(cls)));
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.item.toStdString());
        // Minimised once with the pointer moved onto its button first; the
        // pointer rests there from then on.
        ASSERT_TRUE(bringUp(w.item, w.key, w.cls)) << Ask(QStringLiteral("geometry")).toStdString();
        const QRect button = minimiseButton(w.cls);
        ASSERT_TRUE(button.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(Input().MoveMouse(button.center()));
        ASSERT_TRUE(MinimiseByButton(w.cls)) << "with the pointer moved onto the button: "
                                             << Ask(QStringLiteral("geometry")).toStdString();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("brought up again, time " + std::to_string(round));
            ASSERT_TRUE(bringUp(w.item, w.key, w.cls)) << Ask(QStringLiteral("geometry")).toStdString();
            const QPoint pointer = Input().MousePosition();
            const QRect again = minimiseButton(w.cls);
            ASSERT_TRUE(again.contains(pointer))
                << "the window came up with its minimise button at " << again.x() << "," << again.y() << " "
                << again.width() << "x" << again.height() << ", not under the pointer resting at " << pointer.x() << ","
                << pointer.y() << ": " << Ask(QStringLiteral("geometry")).toStdString();
            // The click where the pointer rests, without a move before it.
            ASSERT_TRUE(Input().Click(pointer));
            ASSERT_TRUE(WaitFor([&] { return InState(w.cls, QStringLiteral("min")); }))
                << "the first click on its minimise button, under the pointer as the window came up, went by: "
                << Ask(QStringLiteral("geometry")).toStdString();
        }
    }
}

// From the keyboard alone: the logbook opened as an icon is made the active
// window with Ctrl+Tab and comes up with Return; Insert then opens its Add
// window (Toggle Add, otherwise only a toolbar button).
TEST_P(MinimisedWindows, TheLogbookComesUpFromItsIconAndLogsAContactByKeys)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Choose(QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return HasIcon(kLogbook); })) << Ask(QStringLiteral("geometry")).toStdString();
    const auto logbookActive = [&] { return Ask(QStringLiteral("focus")).startsWith(kLogbook); };
    for (int press = 0; press < 4 && !logbookActive(); ++press) {
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+Tab")));
        WaitFor(logbookActive, 1500);
    }
    ASSERT_TRUE(logbookActive()) << "Ctrl+Tab does not reach the logbook's icon: " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(HasIcon(kLogbook));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !HasIcon(kLogbook); })) << "Return leaves the logbook an icon: "
                                                             << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_NE(Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2), QStringLiteral("Frequency"))
        << "Return went to the main window's Enter Frequency";

    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    EXPECT_TRUE(WaitFor([&] { return Find(QStringLiteral("CLogbookAdd")).has_value(); }))
        << "Insert opens no Add window: " << Ask(QStringLiteral("geometry")).toStdString();

    // The contact logged by keys is in the logbook's list at once. Whether
    // a row shows now, without waiting for it: the list not yet read again
    // is checked as it stands.
    const auto listed = [&](const QString& call) {
        return ParseRect(Ask(QStringLiteral("locate CLogbookView>item:") + call)).isValid();
    };
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) ==
                                     QLatin1String("Logbook: Add Entry"); }));
    ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>#1424")));
    ASSERT_TRUE(Input().Type(QStringLiteral("DL1ABC")) && Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return listed(QStringLiteral("DL1ABC")); })) << "the list was not read again";

    // A contact another program put in the logbook shows after Ctrl+F5
    // (Reload) in the main window.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    {
        const QString name = QStringLiteral("other program");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(Corvane().Folder() + QStringLiteral("/data/FT-817 Logbook.mdb"));
            ASSERT_TRUE(db.open());
            QSqlQuery insert(db);
            ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO TABLEv010 ([DateTime], [UniqueID], [Callsign]) "
                                                   "VALUES ('2030-01-01 00:00:00', 'X', 'G4OTHER')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_FALSE(listed(QStringLiteral("G4OTHER")));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+F5")));
    EXPECT_TRUE(WaitFor([&] { return listed(QStringLiteral("G4OTHER")); })) << "Ctrl+F5 did not reload the list";
}

// The I/O log's icon made the active window with Ctrl+Tab has no controls
// to go round: Tab and Shift+Tab each take the keyboard on to the front
// panel, whose controls then take the Tabs, instead of keeping it on the
// icon for good.
TEST_P(MinimisedWindows, TabLeavesAnIconForTheNextWindow)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(InState(kIoLog, QStringLiteral("min"))) << Ask(QStringLiteral("geometry")).toStdString();
    const auto focusClass = [&] { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); };
    const auto onIcon = [&] { return focusClass() == kIoLog; };
    for (const char* key : {"Tab", "shift+Tab"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        for (int press = 0; press < 3 && !onIcon(); ++press) {
            ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+Tab")));
            WaitFor(onIcon, 1500);
        }
        ASSERT_TRUE(onIcon()) << "Ctrl+Tab does not reach the I/O log's icon: " << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QString::fromLatin1(key)));
        EXPECT_TRUE(WaitFor([&] { return !onIcon(); })) << "the keyboard stays on the icon";
        // On in the panel: its controls, one Tab after another.
        const QString first = Ask(QStringLiteral("focus"));
        ASSERT_TRUE(Input().Key(QString::fromLatin1(key)));
        EXPECT_TRUE(WaitFor([&] { const QString now = Ask(QStringLiteral("focus")); return now != first && !onIcon(); }))
            << "a second " << key << " does not move on from " << first.toStdString();
        EXPECT_TRUE(InState(kIoLog, QStringLiteral("min"))) << "the log came up: " << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_TRUE(InState(QStringLiteral("CDisplayFrame"), QStringLiteral("max"))) << Ask(QStringLiteral("geometry")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MinimisedWindows, kScreenSizes, ScreenSizeName);
