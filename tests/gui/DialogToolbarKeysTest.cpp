// The toolbar of a list dialog worked with the keyboard alone, in the
// running programs with real keys: Tab from the list reaches the toolbar's
// New, which then looks different from before, and Space or Return on it
// opens the editor of a new item, as a click does (Return not OK's).
#include "GuiTest.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct ToolbarDialog {
    const char* name;     // in the case's name
    bool brevio;          // PSK31 Brevio, else FT-817 Corvane
    const char* menu;     // the menu path that opens it (Brevio)
    const char* keys;     // the keys that open it (Corvane)
    const char* className;
    const char* editor;   // what New opens
    const char* press;    // the key that presses the button with the keyboard
};
const ToolbarDialog kDialogs[] = {
    {"AlarmsBrevio", true, "Browser > Define Alarms", nullptr, "CAlarmsDlg", "CAlarmDlg", "space"},
    {"CustomBandsManagerCorvane", false, nullptr, "ctrl+b", "CCustomBandsManagerDialog", "CCustomBandsEditorDialog",
     "Return"},
};
void PrintTo(const ToolbarDialog& dialog, std::ostream* os)
{
    *os << dialog.name;
}

class DialogToolbarKeys : public GuiTest, public ::testing::WithParamInterface<ToolbarDialog> {
protected:
    ProbeClient& Probe() { return GetParam().brevio ? BrevioProbe() : CorvaneProbe(); }
    QString Ask(const QString& question) { return Probe().Ask(question); }
    bool Modal(const char* className)
    {
        return WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String(className) + QLatin1Char('|')); });
    }
    // Where the keyboard is: its widget's class and its rectangle.
    QString FocusClass() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0); }
    QRect FocusRect()
    {
        const QStringList r = Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 3, 3).split(QLatin1Char(','));
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    }
    // How many pixels differ plainly between two pictures of one place.
    static int Changed(const QImage& a, const QImage& b)
    {
        if (a.isNull() || a.size() != b.size())
            return 0;
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 150)
                    ++changed;
            }
        return changed;
    }
};

} // namespace

TEST_P(DialogToolbarKeys, TabReachesNewAndAKeyPressesIt)
{
    const ToolbarDialog& d = GetParam();
    if (d.brevio) {
        ASSERT_TRUE(StartBrevio());
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QString::fromLatin1(d.menu)));
    } else {
        ASSERT_TRUE(StartCorvane());
        ASSERT_TRUE(Input().Key(QString::fromLatin1(d.keys)));
    }
    ASSERT_TRUE(Modal(d.className)) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(Probe(), QString::fromLatin1(d.className)));
    ASSERT_TRUE(WaitFor([&] { return FocusClass().contains(QLatin1String("List")); }))
        << "the dialog did not open with the keyboard in its list: " << Ask(QStringLiteral("focus")).toStdString();

    const QRect newButton = ParseRect(SteadyAnswer(Probe(), QStringLiteral("locate action:New")));
    ASSERT_TRUE(newButton.isValid()) << "no New on the toolbar";
    QStringList stops;
    bool reached = false;
    QImage before;
    for (int i = 0; i < 12 && !reached; ++i) {
        before = X().Picture(newButton);
        const QString from = Ask(QStringLiteral("focus"));
        ASSERT_TRUE(Input().Key(QStringLiteral("Tab"))) << Input().ErrorText().toStdString();
        WaitFor([&] { return Ask(QStringLiteral("focus")) != from; }, 2000);
        stops << Ask(QStringLiteral("focus"));
        reached = FocusRect() == newButton;
    }
    ASSERT_TRUE(reached) << "Tab never reached New; its stops: " << stops.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Changed(before, X().Picture(newButton)) >= 8; }, 3000))
        << "New does not show that it has the keyboard";

    ASSERT_TRUE(Input().Key(QString::fromLatin1(d.press)));
    EXPECT_TRUE(Modal(d.editor)) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitUntilWindowActive(Probe(), QString::fromLatin1(d.editor)));
    for (const char* dialog : {d.editor, d.className}) {
        ASSERT_TRUE(Modal(dialog)) << Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(WaitUntilWindowActive(Probe(), QString::fromLatin1(dialog)));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << Ask(QStringLiteral("modal")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogToolbarKeys, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<ToolbarDialog>& info) { return std::string(info.param.name); });
