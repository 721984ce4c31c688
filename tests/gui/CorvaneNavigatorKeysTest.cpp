// FT-817 Corvane's navigator reached by keys alone: each menu's Display
// puts the keyboard in the list it opens, and Shift+F6 goes between the front
// panel and the navigator's open list.
#include "GuiTest.h"

#include <QRect>
#include <QString>
#include <QStringList>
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
        EXPECT_TRUE(WaitFor([&] { return FocusClass() == QLatin1String(m.list); }))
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
