// FT-817 Corvane's Repeater Settings on a radio that keeps no EEPROM write,
// in the running program with real clicks: a CTCSS tone or DCS code clicked
// in its list is refused, the status bar says so, and the list shows the
// radio's tone again, selected, as the sheet's other controls do; not the
// tone clicked, left selected until Refresh.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CorvaneRepeaterLists : public testsupport::CorvaneWindows<GuiTest> {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("write-not-stick");
    }
};

} // namespace

TEST_F(CorvaneRepeaterLists, AToneTheRadioDidNotTakeIsNotLeftSelected)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Repeater Settings")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Repeater Settings")));
    const struct {
        const char* page;
        const char* setting;
    } pages[] = {{"CTCSS", "the CTCSS tone"}, {"DCS", "the DCS code"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const QString page = QString::fromLatin1(p.page);
        const QString list = QStringLiteral("CRepeaterPageTones=%1>QListWidget").arg(page);
        ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("tab:") + page));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("locate ") + list) != QLatin1String("none"); }));
        // The radio's tone, as the sheet read it: the list's row and its selection.
        const QString held = Ask(QStringLiteral("selected ") + list);
        const QString heldText = held.section(QLatin1Char('|'), 0, 0).section(QLatin1Char('='), 1);
        ASSERT_FALSE(heldText.isEmpty()) << held.toStdString();
        ASSERT_EQ(held, QStringLiteral("current=%1|selected=%1").arg(heldText));
        const QStringList rows = Unescape(Ask(QStringLiteral("text ") + list)).split(QLatin1Char('\n'));
        const QString clicked = rows.value((rows.indexOf(heldText) + 3) % rows.size());
        ASSERT_FALSE(clicked.isEmpty());

        ASSERT_TRUE(ClickOn(CorvaneProbe(), list + QStringLiteral(">item:") + clicked));
        const QString refused =
            QStringLiteral("The FT-817 did not take the change to %1; it keeps its setting.").arg(QLatin1String(p.setting));
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0) == refused; }))
            << Ask(QStringLiteral("status")).toStdString();
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("selected ") + list) == held; }))
            << "clicked " << clicked.toStdString() << ", the list shows "
            << Ask(QStringLiteral("selected ") + list).toStdString();
    }
}
