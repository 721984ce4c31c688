// FT-817 Corvane's navigator reached by keys alone: each menu's Display
// puts the keyboard in the list it opens, Shift+F6 goes between the front
// panel and the navigator's open list, and Ctrl+Tab and its kin from group to
// group.
#include "GuiTest.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <iterator>
#include <utility>
#include <gtest/gtest.h>

namespace {

class CorvaneNavigatorKeys : public GuiTest {
protected:
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString FocusClass() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); }
    QRect Control(unsigned id) { return ParseRect(Ask(QStringLiteral("control %1").arg(id))); }
    bool InNavigator(const QString& className) { return kNavigatorLists.contains(className); }
    const QStringList kNavigatorLists{QStringLiteral("CFavouritesTree"), QStringLiteral("COXSHBListCtrl"),
                                      QStringLiteral("CMemoryTreeCtrl")};
};

} // namespace

TEST_F(CorvaneNavigatorKeys, DisplayAndShiftF6PutTheKeysInTheOpenList)
{
    ASSERT_TRUE(StartCorvane());
    // A lamp of the front panel: a click there gives the panel the keys.
    ASSERT_TRUE(WaitFor([&] { return Control(1378).isValid(); })) << Ask(QStringLiteral("geometry")).toStdString();

    const struct {
        const char* menu;
        const char* list;
    } menus[] = {
        {"alt+u", "CFavouritesTree"},
        {"alt+b", "COXSHBListCtrl"},
        {"alt+m", "CMemoryTreeCtrl"},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        ASSERT_TRUE(Input().Click(Control(1378).center())) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return !InNavigator(FocusClass()); })) << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QString::fromLatin1(m.menu)));
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:Display"))).isValid(); }));
        ASSERT_TRUE(Input().Key(QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String(m.list); }))
            << m.menu << " Display did not put the keyboard in " << m.list << ": "
            << Ask(QStringLiteral("focus")).toStdString();
    }

    // From the panel Shift+F6 goes into the open list, and back again.
    ASSERT_TRUE(Input().Click(Control(1378).center()));
    ASSERT_TRUE(WaitFor([&] { return !InNavigator(FocusClass()); })) << Ask(QStringLiteral("focus")).toStdString();
    const QString panel = FocusClass();
    ASSERT_TRUE(Input().Key(QStringLiteral("shift+F6")));
    EXPECT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String("CMemoryTreeCtrl"); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("shift+F6")));
    EXPECT_TRUE(WaitFor([&] { return !InNavigator(FocusClass()); })) << Ask(QStringLiteral("focus")).toStdString();
}

// In the Bands group the arrows walk the plans and Return chooses one, as a
// click on it does: the dial takes its range.
TEST_F(CorvaneNavigatorKeys, TheArrowsAndReturnChooseABand)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(WaitFor([&] { return Control(1378).isValid(); })) << Ask(QStringLiteral("geometry")).toStdString();
    auto dialTitle = [&] { return Ask(QStringLiteral("dial")).section(QLatin1String(" differing="), 0, 0).mid(6); };
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+b")));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:Display"))).isValid(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("y")));
    ASSERT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String("COXSHBListCtrl"); }))
        << Ask(QStringLiteral("focus")).toStdString();

    // The group begins with two commands (Bands Manager, the options'
    // Band Plans page); the third item is the first plan, then the next.
    for (const char* key : {"Home", "Down", "Down", "Return"})
        ASSERT_TRUE(Input().Key(QString::fromLatin1(key)));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("navigator-item ") + dialTitle())).isValid(); }))
        << Ask(QStringLiteral("dial")).toStdString();
    const QString first = dialTitle();
    ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return dialTitle() != first && ParseRect(Ask(QStringLiteral("navigator-item ") + dialTitle())).isValid(); }, 5000))
        << first.toStdString() << " -> " << Ask(QStringLiteral("dial")).toStdString() << " " << Ask(QStringLiteral("focus")).toStdString();
}

// Ctrl+Tab and Ctrl+Page Down go from group to group of the navigator, round
// at the last one, Ctrl+Shift+Tab and Ctrl+Page Up back, the keyboard in the
// list of each group opened. The Scanning group, reached so, acts on Return as
// on a click: its Manager, both "[Default]" windows, and a scan definition
// stored from one of them.
TEST_F(CorvaneNavigatorKeys, CtrlTabReachesEveryGroupAndTheScanningGroupActs)
{
    ASSERT_TRUE(StartCorvane());
    const struct {
        const char* name;
        const char* list;
        const char* item;  // one of its items, shown only while it is open
    } groups[] = {
        {"Favourites", "CFavouritesTree", nullptr},
        {"Bands", "COXSHBListCtrl", "Custom Bands Manager"},
        {"Memories", "CMemoryTreeCtrl", nullptr},
        {"Quick Save", "COXSHBListCtrl", "Toolbar"},
        {"Scanning", "CNavigatorListCtrl", "[Default] Scan Band"},
    };
    const int count = int(std::size(groups));
    auto inGroup = [&](int g) {
        return FocusClass() == QLatin1String(groups[g].list) &&
               (!groups[g].item ||
                ParseRect(Ask(QStringLiteral("navigator-item ") + QString::fromLatin1(groups[g].item))).isValid());
    };
    const struct {
        const char* key;
        int step;
    } keys[] = {{"ctrl+Tab", 1}, {"ctrl+Next", 1}, {"ctrl+shift+Tab", -1}, {"ctrl+Prior", -1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // From the Favourites group, as its Display leaves the keyboard.
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+u")));
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate action:Display"))).isValid(); }));
        ASSERT_TRUE(Input().Key(QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return inGroup(0); })) << Ask(QStringLiteral("focus")).toStdString();
        // The first group not reached ends the test: every key after it
        // would wait as long again, past the test's time limit.
        int at = 0;
        for (int i = 0; i < count; ++i) {
            const int from = at;
            at = (at + k.step + count) % count;
            ASSERT_TRUE(Input().Key(QString::fromLatin1(k.key)));
            ASSERT_TRUE(WaitFor([&] { return inGroup(at); }))
                << k.key << " from the " << groups[from].name << " group did not reach the " << groups[at].name
                << " group; the keyboard is in: " << Ask(QStringLiteral("focus")).toStdString();
        }
    }

    // The Scanning group: the one before Favourites.
    ASSERT_TRUE(WaitFor([&] { return inGroup(0); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+Prior")));
    ASSERT_TRUE(WaitFor([&] { return inGroup(count - 1); })) << Ask(QStringLiteral("focus")).toStdString();
    const struct {
        const char* keys;  // to the item, then Return
        const char* window;
    } items[] = {
        {"Home", "Scan Manager"},
        {"Home Down Down", "Scan Memory"},
        {"Home Down", "Scan Band"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.window);
        ASSERT_TRUE(Input().Key(QString::fromLatin1(item.keys)));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QString::fromLatin1(item.window)));
        if (QString::fromLatin1(item.window) == QLatin1String("Scan Band"))
            break;  // a definition is stored from it below
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return inGroup(count - 1); })) << Ask(QStringLiteral("focus")).toStdString();
    }

    // Scan Band, from its "[Default]" item: 7.000 to 7.040 MHz saved as
    // "Keys 40m", which the group then lists last.
    const QString from = QStringLiteral("CScanBandDialog>#1416");
    const QString to = QStringLiteral("CScanBandDialog>#1083");
    for (const auto& [field, typed] : {std::pair{from, "7.0"}, std::pair{to, "7.04"}}) {
        ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(typed)));
    }
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1119")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Title")));
    ASSERT_TRUE(Input().Type(QStringLiteral("Keys 40m")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Scan Band")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return inGroup(count - 1); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("navigator-item Keys 40m"))).isValid(); }))
        << "the definition is not listed";

    // Its item, last, opens Scan Band on its range.
    ASSERT_TRUE(Input().Key(QStringLiteral("End")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Scan Band")));
    EXPECT_TRUE(WaitFor([&] {
        return Ask(QStringLiteral("text ") + from) == QLatin1String("__7.000 MHz") &&
               Ask(QStringLiteral("text ") + to) == QLatin1String("__7.040 MHz");
    })) << Ask(QStringLiteral("text ") + from).toStdString() << " to " << Ask(QStringLiteral("text ") + to).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}
