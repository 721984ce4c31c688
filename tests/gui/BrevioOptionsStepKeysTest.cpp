// PSK31 Brevio's options whose value shows in a read-only field beside its
// arrows, set by the keyboard alone in the running program: Tab reaches the
// field, Up and Down step it as the arrows do, Page Up and Page Down by ten
// steps, and the change is the sheet's like a click on an arrow. Before, Tab
// passed them by and the keys did nothing: only the mouse could set them.
#include "GuiTest.h"

#include <QRect>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct StepField {
    const char* page;  // what is clicked to show its page: its tab, or its topic
    int id;            // the field's control id
    const char* name;
    // The value shown at first, then after Up, then after Page Down.
    const char* first;
    const char* up;
    const char* pageDown;
};

const StepField kFields[] = {
    {"tab:Waterfall Display", 1108, "passband Max", "3000", "3100", "2100"},
    {"tab:Waterfall Display", 1110, "passband Min", "100", "200", "100"},
    // Its tab is scrolled out of the tab bar's sight: the topic list's entry.
    {"CPSK31Options>item:Sound Card", 1048, "Clock Adjust", "0", "100", "-900"},
};

class BrevioOptionsStepKeys : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString FocusAt() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 3, 3); }
    static QString Place(const QRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
};

} // namespace

TEST_F(BrevioOptionsStepKeys, TabReachesTheFieldAndTheKeysStepIt)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CPSK31Options")));
    for (const StepField& f : kFields) {
        SCOPED_TRACE(f.name);
        const QString field = QStringLiteral("#%1").arg(f.id);
        ASSERT_TRUE(ClickOn(BrevioProbe(), QLatin1String(f.page)));
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + field)).isValid(); }));
        ASSERT_EQ(Ask(QStringLiteral("text ") + field), QLatin1String(f.first));
        const QString at = Place(ParseRect(Ask(QStringLiteral("locate ") + field)));
        // From the tab, on through the page's fields.
        for (int i = 0; i < 40 && FocusAt() != at; ++i) {
            ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
            WaitFor([&] { return FocusAt() == at; }, 300);
        }
        ASSERT_EQ(FocusAt(), at) << "Tab does not reach it; the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Up")));
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + field) == QLatin1String(f.up); }))
            << "after Up: " << Ask(QStringLiteral("text ") + field).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Next")));  // Page Down
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + field) == QLatin1String(f.pageDown); }))
            << "after Page Down: " << Ask(QStringLiteral("text ") + field).toStdString();
    }
}
