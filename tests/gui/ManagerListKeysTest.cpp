// The lists of the manager dialogs worked with the keyboard alone, in the
// running programs with real keys: Insert runs the dialog's New and Delete
// its Delete, as the toolbar's buttons do and only while they are enabled
// (the editor of a new entry opens, the usual question comes first); the
// Menu key and Shift+F10 open the list's own menu at its current row, not
// at the mouse.
#include "GuiTest.h"

#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

class ManagerListKeys : public GuiTest {
protected:
    QString FocusClass(ProbeClient& probe) { return probe.Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); }
    bool Modal(ProbeClient& probe, const char* className)
    {
        return WaitFor([&] {
            return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String(className) + QLatin1Char('|'));
        });
    }
    // The rectangle of the open popup menu, or an invalid one; how many
    // are open in *count.
    QRect OpenMenu(ProbeClient& probe, int* count = nullptr)
    {
        QRect menu;
        int n = 0;
        for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden")) {
                menu = w.rect;
                ++n;
            }
        if (count)
            *count = n;
        return menu;
    }
    QStringList LiveRows()
    {
        return CorvaneProbe().Ask(QStringLiteral("memory-list live")).split(QLatin1Char(';'));
    }
};

// A manager of PSK31 Brevio, each its own case: one started program each.
struct NewRowCase {
    const char* name;
    const char* menu;
    const char* manager;
    const char* editor;
    // What is typed into the editor for an entry named by %1, a tab for
    // the Tab key; the editor's default button then takes Return.
    const char* typed;
};

const NewRowCase kNewRowCases[] = {
    {"Alarms", "Browser > Define Alarms", "CAlarmsDlg", "CAlarmDlg", "%1\tfind %1"},
    {"Macros", "Macros > Manager", "CMacrosManagerDialog", "CMacroEditorDialog", "%1\t%1\tsent %1\t"},
    {"Tags", "Tags > Manager", "CTagsManagerDialog", "CTagEditorDialog", "%1"},
};

// Named in the test's output by the manager alone.
void PrintTo(const NewRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ManagerNewRowKeys : public ManagerListKeys, public ::testing::WithParamInterface<NewRowCase> {};

} // namespace

// PSK31 Brevio's Tags Manager: Delete without a selected tag does nothing,
// Insert opens the Tag Editor of a new tag, and Delete on a selected tag asks
// before it deletes.
TEST_F(ManagerListKeys, BrevioTagsInsertAndDelete)
{
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("Tags > Manager")));
    ASSERT_TRUE(Modal(probe, "CTagsManagerDialog")) << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CTagsManagerDialog")));
    ASSERT_TRUE(WaitFor([&] { return FocusClass(probe) == QLatin1String("COwnListCtrl"); }))
        << "the manager did not open with the keyboard in its list: " << probe.Ask(QStringLiteral("focus")).toStdString();
    const QString list = QStringLiteral("CTagsManagerDialog>COwnListCtrl");
    const QString before = probe.Ask(QStringLiteral("text ") + list);
    ASSERT_TRUE(before.contains(QLatin1String("Callsign"))) << before.toStdString();

    // No tag selected: Delete is disabled, and its key with it (a question
    // shown here is a box the test does not expect, and Insert below would
    // not reach the list).
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    EXPECT_TRUE(Modal(probe, "CTagEditorDialog")) << "Insert did not open the Tag Editor: "
                                                   << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CTagEditorDialog")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(Modal(probe, "CTagsManagerDialog")) << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CTagsManagerDialog")));
    ASSERT_TRUE(WaitFor([&] { return FocusClass(probe) == QLatin1String("COwnListCtrl"); }))
        << probe.Ask(QStringLiteral("focus")).toStdString();

    // A tag selected with the arrow key, then Delete: the question, and No
    // keeps every tag.
    ASSERT_TRUE(Input().Key(QStringLiteral("Down")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    EXPECT_TRUE(AnswerBox(probe, QStringLiteral("Delete"), QStringLiteral("Really delete the selected tags ?"),
                          QStringLiteral("n")))
        << "Delete on a selected tag did not ask";
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CTagsManagerDialog")));
    EXPECT_EQ(probe.Ask(QStringLiteral("text ") + list), before);
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << probe.Ask(QStringLiteral("modal")).toStdString();
}

// FT-817 Corvane's Memory Manager: on the memory list the Menu key and
// Shift+F10 open its Memory menu at the selected channel with the mouse far
// away, Insert opens the channel editor as New does, and Delete erases the
// selected channel as Erase does.
TEST_F(ManagerListKeys, CorvaneMemoryMenuInsertAndDelete)
{
    ASSERT_TRUE(StartCorvane());
    ProbeClient& probe = CorvaneProbe();
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("Memory > Manager...")));
    ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title=")); }))
        << probe.Ask(QStringLiteral("memory-ready")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CMemoryManagerDialog")));
    const QRect live = ParseRect(SteadyAnswer(probe, QStringLiteral("locate CMemoryManagerDialog>#1188")));
    ASSERT_TRUE(live.isValid());
    ASSERT_TRUE(FocusOn(probe, QStringLiteral("CMemoryManagerDialog>#1188")));
    // The third channel, chosen with the keys from the first.
    ASSERT_TRUE(Input().Key(QStringLiteral("Home Down Down")));

    // The mouse well away from the list, in the screen's lower right corner.
    ASSERT_TRUE(Input().MoveMouse(QPoint(ScreenSize().width() - 4, ScreenSize().height() - 4)));
    for (const char* keys : {"Menu", "shift+F10"}) {
        ASSERT_TRUE(Input().Key(QString::fromLatin1(keys)));
        QRect menu;
        EXPECT_TRUE(WaitFor([&] { return (menu = OpenMenu(probe)).isValid(); }))
            << keys << " opened no menu on the memory list";
        if (!menu.isValid())
            continue;
        int menus = 0;
        OpenMenu(probe, &menus);
        EXPECT_EQ(menus, 1) << keys << " opened the menu more than once";
        // Opened at the third row: within the list, near its top.
        EXPECT_TRUE(menu.left() >= live.left() && menu.left() <= live.right() && menu.top() >= live.top() &&
                    menu.top() <= live.top() + live.height() / 3)
            << keys << ": the menu opened at " << menu.left() << "," << menu.top() << ", the list is at "
            << live.left() << "," << live.top() << " " << live.width() << "x" << live.height();
        EXPECT_TRUE(CentreOf(probe, QStringLiteral("action:Reload")) != QPoint())
            << keys << " opened another menu than Memory's";
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !OpenMenu(probe).isValid(); }));
    }

    // Insert: New on the selected channel, its editor; left with Escape.
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    EXPECT_TRUE(Modal(probe, "CMemoryChannelEditorDialog")) << "Insert did not open the channel editor: "
                                                            << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CMemoryChannelEditorDialog")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] {
        return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("CMemoryManagerDialog|"));
    })) << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CMemoryManagerDialog")));

    // Delete: Erase of the selected channel, now marked changed and empty.
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    EXPECT_TRUE(WaitFor([&] {
        const QStringList rows = LiveRows();
        return rows.size() > 2 && rows[2].startsWith(QLatin1String("4|*"));
    })) << "Delete did not erase the third channel: " << LiveRows().value(2).toStdString();

    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(AnswerBox(probe, QStringLiteral("Changes"), QStringLiteral("outstanding changes"), QStringLiteral("n")));
    EXPECT_TRUE(WaitUntilActive(probe));
}

// PSK31 Brevio's managers select the entry a New made; the keys then act on
// that row as the operator sees it highlighted: Space ticks or clears its
// box, and no other. The list had its keyboard row elsewhere (the first row,
// or the one chosen before), so Space disabled an alarm, a macro or a tag
// the operator never chose.
TEST_P(ManagerNewRowKeys, BrevioSpaceActsOnTheRowANewSelected)
{
    const NewRowCase& c = GetParam();
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    const QString manager = QString::fromLatin1(c.manager);
    const QString list = manager + QStringLiteral(">COwnListCtrl");
    ASSERT_TRUE(ChooseMenu(probe, QString::fromLatin1(c.menu)));
    ASSERT_TRUE(Modal(probe, c.manager)) << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(probe, manager));
    ASSERT_TRUE(WaitFor([&] { return FocusClass(probe) == QLatin1String("COwnListCtrl"); }))
        << probe.Ask(QStringLiteral("focus")).toStdString();
    // Two new entries, each left selected by the manager.
    for (const char* name : {"zz one", "zz two"}) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
        ASSERT_TRUE(Modal(probe, c.editor)) << probe.Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(WaitUntilWindowActive(probe, QString::fromLatin1(c.editor)));
        // A tab in the text is the Tab key, to the editor's next field.
        const QStringList parts = QString::fromLatin1(c.typed).arg(QString::fromLatin1(name)).split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
            if (!parts[i].isEmpty())
                ASSERT_TRUE(Input().Type(parts[i]));
        }
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(Modal(probe, c.manager)) << name << " was not taken: " << probe.Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(WaitUntilWindowActive(probe, manager));
    }
    ASSERT_TRUE(WaitFor([&] { return FocusClass(probe) == QLatin1String("COwnListCtrl"); }))
        << probe.Ask(QStringLiteral("focus")).toStdString();
    const QStringList before = probe.Ask(QStringLiteral("rows ") + list).split(QLatin1Char(','));
    const qsizetype chosen = before.indexOf(QRegularExpression(QStringLiteral("^.S.$")));
    ASSERT_GE(chosen, 0) << "no row selected after New: " << before.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(before.filter(QRegularExpression(QStringLiteral("^.S.$"))).size(), 1) << before.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(before[chosen].at(0), QLatin1Char('1')) << "a new entry is enabled";
    EXPECT_EQ(before[chosen].at(2), QLatin1Char('C')) << "the selected row is not the one the keys act on: "
                                                     << before.join(QLatin1Char(',')).toStdString();

    // Space clears the selected row's box, and only that.
    ASSERT_TRUE(Input().Key(QStringLiteral("space")));
    QStringList after;
    EXPECT_TRUE(WaitFor([&] {
        after = probe.Ask(QStringLiteral("rows ") + list).split(QLatin1Char(','));
        return after != before;
    })) << "Space changed nothing: " << before.join(QLatin1Char(',')).toStdString();
    QStringList expected = before;
    expected[chosen][0] = QLatin1Char('0');
    // Which row is current is not the point here.
    const auto boxes = [](QStringList rows) {
        for (QString& r : rows)
            r = r.left(2);
        return rows;
    };
    EXPECT_EQ(boxes(after), boxes(expected)) << "before " << before.join(QLatin1Char(',')).toStdString();

    // Left without keeping anything.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(AnswerBox(probe, QStringLiteral("Cancel"), QStringLiteral("outstanding changes"), QStringLiteral("y")))
        << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilActive(probe));
}

INSTANTIATE_TEST_SUITE_P(Managers, ManagerNewRowKeys, ::testing::ValuesIn(kNewRowCases),
                         [](const ::testing::TestParamInfo<NewRowCase>& info) { return std::string(info.param.name); });
