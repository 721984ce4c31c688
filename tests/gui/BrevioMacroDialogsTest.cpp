// PSK31 Brevio's macro windows and the Distance Calculator under real clicks
// and keys: the Macros Manager shows its menu bar above its toolbar and the
// list right below, at every opening; Escape in a manager with unsaved
// changes asks first; Return in its list presses OK, Alt+O and Alt+C its OK
// and Cancel, and the button with the keyboard shows it; a macro it saved is
// on the macros bar and under its key at once, however it was closed; in the
// Macro Editor Tab goes from the short title to the definition and on out of
// it; Enter presses OK in the Macro Bulk Editor; the manager
// made larger keeps its buttons in its corner and gives the room to its
// Value column; the Distance Calculator computes when Tab takes the focus
// out of a grid square, and shows the result of the squares it comes back
// with.
#include "GuiTest.h"
#include "support/MacroFiles.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kManager = QStringLiteral("CMacrosManagerDialog");
const QString kManagerList = QStringLiteral("CMacrosManagerDialog>COwnListCtrl");

class BrevioMacroDialogs : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString Text(const QString& target) { return Unescape(Ask(QStringLiteral("text ") + target)); }
    QRect Rect(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    std::optional<Window> Shown(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return w;
        return std::nullopt;
    }
    bool MenuOpen() { return Shown(QStringLiteral("QMenu")).has_value(); }
    // The items of a path clicked in turn, as the operator does.
    bool Choose(const QString& path)
    {
        for (const QString& item : path.split(QStringLiteral(" > ")))
            if (!ClickOn(BrevioProbe(), QStringLiteral("action:") + item))
                return false;
        return WaitFor([&] { return !MenuOpen(); });
    }
    // The focus widget's class, once it is CLS (or what it is after the wait).
    QString FocusOn(const QString& cls)
    {
        QString focus;
        WaitFor([&] {
            focus = Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0);
            return focus == cls;
        });
        return focus;
    }
    QString Boxes() { return Ask(QStringLiteral("boxes")); }

    void StartWithMacros()
    {
        // "Macro 0" to "Macro 2", each sending "text N".
        ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 3, QStringLiteral("text %1")));
        ASSERT_TRUE(StartBrevio());
    }
    void OpenManager()
    {
        ASSERT_TRUE(Choose(QStringLiteral("Macros > Manager")));
        ASSERT_TRUE(WaitFor([&] { return Shown(kManager).has_value(); })) << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(kManagerList).contains(QLatin1String("Macro 1")); }))
            << Text(kManagerList).toStdString();
        // Shown is not yet on the screen: a busy machine maps and frames it
        // later, and until then nothing in it can be located.
        ASSERT_TRUE(WaitFor([&] { return Rect(kManagerList).isValid(); })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    // Started on the macros with the manager open; false after a failure.
    bool StartInTheManager()
    {
        StartWithMacros();
        if (!HasFatalFailure())
            OpenManager();
        return !HasFatalFailure();
    }
};

} // namespace

// The menu bar along the top, the toolbar right below it, the list right
// below the toolbar; the first opening and the next one, when the manager
// comes back at the size the operator left it.
TEST_F(BrevioMacroDialogs, ManagerShowsItsMenuBarAboveItsToolbarAtEveryOpening)
{
    StartWithMacros();
    if (HasFatalFailure())
        return;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        OpenManager();
        if (HasFatalFailure())
            return;
        const std::optional<Window> dialog = Shown(kManager);
        ASSERT_TRUE(dialog.has_value());
        QRect menu, tools, list;
        const bool placed = WaitFor([&] {
            menu = Rect(kManager + QStringLiteral(">QMenuBar"));
            tools = Rect(kManager + QStringLiteral(">CBaseDialogToolBar"));
            list = Rect(kManagerList);
            return menu.isValid() && tools.isValid() && list.isValid() && tools.top() >= menu.bottom() &&
                   tools.top() - menu.bottom() <= 3 && list.top() >= tools.bottom() && list.top() - tools.bottom() <= 12 &&
                   menu.width() >= dialog->rect.width() - 2;
        });
        EXPECT_TRUE(placed) << "menu bar " << menu.y() << "-" << menu.bottom() << " w " << menu.width() << ", toolbar "
                            << tools.y() << "-" << tools.bottom() << ", list from " << list.y() << ", dialog "
                            << dialog->rect.y() << " w " << dialog->rect.width();
        // Each menu of the bar is there to be clicked, above the toolbar.
        for (const char* title : {"File", "Edit", "Layout"}) {
            const QRect item = Rect(QStringLiteral("action:") + QLatin1String(title));
            EXPECT_TRUE(item.isValid() && item.bottom() <= tools.top() + 1) << title << " at " << item.y();
        }
        if (opening == 2) {
            // The operator makes it larger; the next opening comes back so.
            const qulonglong window = Input().WaitForWindow(Brevio().Pid(), QStringLiteral("^Macros Manager"));
            ASSERT_NE(window, 0u) << Input().ErrorText().toStdString();
            ASSERT_TRUE(Input().Resize(window, dialog->rect.size() + QSize(120, 90))) << Input().ErrorText().toStdString();
            ASSERT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).rect.width() >= dialog->rect.width() + 100; }));
        }
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
    }
    EXPECT_EQ(Boxes(), QString());
}

// A change the manager has not saved ("*" in its title) is not lost to
// Escape without a question, answered in a box the operator sees: No keeps
// the manager open with its change, Yes closes it.
TEST_F(BrevioMacroDialogs, EscapeInAModifiedManagerAsksBeforeClosing)
{
    if (!StartInTheManager())
        return;
    // Unchanged, Escape closes it without a word.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
    EXPECT_EQ(Boxes(), QString());

    OpenManager();
    if (HasFatalFailure())
        return;
    // The toolbar's button is enabled within a heartbeat of the list
    // filling: clicked until the manager takes it.
    ASSERT_TRUE(WaitFor([&] {
        if (!ClickOn(BrevioProbe(), QStringLiteral("action:Sort Alphabetically")))
            return false;
        return WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager *"); }, 500);
    })) << Shown(kManager).value_or(Window{}).title.toStdString();
    // No keeps the manager and its change; Yes lets it go.
    const QString question = QStringLiteral("You have outstanding changes - really cancel ?");
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const std::optional<Box> kept = AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), question, QStringLiteral("n"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->answer, QStringLiteral("No"));
    EXPECT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager *"); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const std::optional<Box> left = AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), question, QStringLiteral("y"));
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->answer, QStringLiteral("Yes"));
    EXPECT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
}

// Full title, Tab, short title, Tab, and the text typed goes into the
// definition: a blank in it no longer unticks "Enable".
TEST_F(BrevioMacroDialogs, TabFromTheShortTitleGoesToTheDefinition)
{
    if (!StartInTheManager())
        return;
    ASSERT_TRUE(Choose(QStringLiteral("File > New")));
    ASSERT_TRUE(WaitFor([&] { return Shown(QStringLiteral("CMacroEditorDialog")).has_value(); }));
    ASSERT_EQ(FocusOn(QStringLiteral("QLineEdit")), QStringLiteral("QLineEdit"));
    ASSERT_TRUE(Input().Type(QStringLiteral("Calling CQ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("CQ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    EXPECT_EQ(FocusOn(QStringLiteral("QPlainTextEdit")), QStringLiteral("QPlainTextEdit"));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq cq de g4tst")));
    const QString definition = QStringLiteral("CMacroEditorDialog>QPlainTextEdit");
    EXPECT_TRUE(WaitFor([&] { return Text(definition) == QLatin1String("cq cq de g4tst"); })) << Text(definition).toStdString();
    EXPECT_EQ(Text(QStringLiteral("CMacroEditorDialog>QLineEdit")), QStringLiteral("Calling CQ"));
    EXPECT_EQ(Text(QStringLiteral("CMacroEditorDialog>QLineEdit:2")), QStringLiteral("CQ"));
    // Tab leaves the definition, whose text goes on air: no tab goes into it.
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    EXPECT_EQ(FocusOn(QStringLiteral("QCheckBox")), QStringLiteral("QCheckBox"));
    EXPECT_EQ(Text(definition), QStringLiteral("cq cq de g4tst"));
}

// Return with the keyboard in the list presses OK; Alt+C and Alt+O press
// Cancel and OK.
TEST_F(BrevioMacroDialogs, ManagerTakesReturnAndTheLettersOfItsButtons)
{
    if (!StartInTheManager())
        return;
    ASSERT_TRUE(ClickOn(BrevioProbe(), kManager + QStringLiteral(">item:Macro 1")));
    ASSERT_EQ(FocusOn(QStringLiteral("COwnListCtrl")), QStringLiteral("COwnListCtrl"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); })) << "Return in the list left the manager open";
    for (const char* key : {"alt+c", "alt+o"}) {
        SCOPED_TRACE(key);
        OpenManager();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), kManager));
        ASSERT_TRUE(Input().Key(QLatin1String(key)));
        EXPECT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); })) << "the manager stays open";
    }
    EXPECT_EQ(Boxes(), QString());
}

// Tab from the list to Save, OK and Cancel: the button with the keyboard
// looks different from itself without it.
TEST_F(BrevioMacroDialogs, ManagerButtonWithTheKeyboardShowsIt)
{
    if (!StartInTheManager())
        return;
    ASSERT_TRUE(ClickOn(BrevioProbe(), kManager + QStringLiteral(">item:Macro 1")));
    ASSERT_EQ(FocusOn(QStringLiteral("COwnListCtrl")), QStringLiteral("COwnListCtrl"));
    const QRect ok = Rect(QStringLiteral("button:OK"));
    ASSERT_TRUE(ok.isValid());
    const QString folder = Brevio().Folder();
    ASSERT_TRUE(Screenshot(folder + QStringLiteral("/without.png")).isEmpty());
    // The focus widget's place on the screen is the last field of the answer.
    const auto focusAt = [&] { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 3, 3); };
    const QString okAt = QStringLiteral("%1,%2,%3,%4").arg(ok.x()).arg(ok.y()).arg(ok.width()).arg(ok.height());
    for (int i = 0; i < 4 && focusAt() != okAt; ++i) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        WaitFor([&] { return focusAt() == okAt; }, 1000);
    }
    ASSERT_EQ(focusAt(), okAt) << Ask(QStringLiteral("focus")).toStdString();
    bool differs = false;
    EXPECT_TRUE(WaitFor([&] {
        if (!Screenshot(folder + QStringLiteral("/with.png")).isEmpty())
            return false;
        const QImage without = QImage(folder + QStringLiteral("/without.png")).copy(ok);
        const QImage with = QImage(folder + QStringLiteral("/with.png")).copy(ok);
        differs = !without.isNull() && !with.isNull() && without != with;
        return differs;
    })) << "OK looks the same with the keyboard as without it";
}

// A new macro saved with the manager's Save button, the manager then closed
// with Escape: the macros bar lists it and Ctrl+0 in the channel puts it
// into the transmit pane.
TEST_F(BrevioMacroDialogs, AMacroSavedInTheManagerIsOnTheBarAndItsKeyAtOnce)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Choose(QStringLiteral("Macros > Manager")));
    ASSERT_TRUE(WaitFor([&] { return Shown(kManager).has_value(); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Choose(QStringLiteral("File > New")));
    ASSERT_TRUE(WaitFor([&] { return Shown(QStringLiteral("CMacroEditorDialog")).has_value(); }));
    ASSERT_EQ(FocusOn(QStringLiteral("QLineEdit")), QStringLiteral("QLineEdit"));
    ASSERT_TRUE(Input().Type(QStringLiteral("Call CQ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("CQ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq cq de g4tst")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(QStringLiteral("CMacroEditorDialog")).has_value(); }));
    ASSERT_TRUE(WaitFor([&] { return Text(kManagerList).contains(QLatin1String("Call CQ")); })) << Text(kManagerList).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Save")));
    ASSERT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager"); }))
        << Shown(kManager).value_or(Window{}).title.toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));

    EXPECT_TRUE(WaitFor([&] { return Rect(QStringLiteral("CMacrosBar>item:[0] CQ")).isValid(); }))
        << "the macros bar: " << Text(QStringLiteral("CMacrosBar>QListWidget")).toStdString();
    const QString tx = QStringLiteral("CFrameRx:1>CTxTextWindow");
    ASSERT_TRUE(GuiTest::FocusOn(BrevioProbe(), tx));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+0")));
    EXPECT_TRUE(WaitFor([&] { return Text(tx).contains(QLatin1String("cq cq de g4tst")); })) << Text(tx).toStdString();
    EXPECT_EQ(Boxes(), QString());
}

// Find and replace typed, Enter: the editor closes as OK does and the
// titles are changed.
TEST_F(BrevioMacroDialogs, EnterPressesOkInTheBulkEditor)
{
    if (!StartInTheManager())
        return;
    ASSERT_TRUE(Choose(QStringLiteral("Edit > Bulk Edit")));
    const QString bulk = QStringLiteral("CMacroBulkEdit");
    ASSERT_TRUE(WaitFor([&] { return Shown(bulk).has_value(); }));
    ASSERT_EQ(FocusOn(QStringLiteral("QLineEdit")), QStringLiteral("QLineEdit"));
    ASSERT_TRUE(Input().Type(QStringLiteral("Macro")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("Call")));
    ASSERT_TRUE(WaitFor([&] { return Text(bulk + QStringLiteral(">QLineEdit:2")) == QLatin1String("Call"); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !Shown(bulk).has_value(); })) << "the bulk editor stays open";
    EXPECT_TRUE(WaitFor([&] { return Text(kManagerList).contains(QLatin1String("Call 2")); })) << Text(kManagerList).toStdString();
}

// Two squares typed, each left with Tab: heading and distances are there
// without a press of OK or Enter.
TEST_F(BrevioMacroDialogs, DistanceCalculatorComputesWhenTabLeavesASquare)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Choose(QStringLiteral("Tools > Distance Calculator")));
    const QString calculator = QStringLiteral("CDistanceCalculator");
    ASSERT_TRUE(WaitFor([&] { return Shown(calculator).has_value(); }));
    const QString square1 = calculator + QStringLiteral(">QLineEdit");
    const QString square2 = calculator + QStringLiteral(">QLineEdit:2");
    const QString kilometres = calculator + QStringLiteral(">QLineEdit:4");
    ASSERT_TRUE(ClickOn(BrevioProbe(), square1));
    ASSERT_TRUE(Input().Type(QStringLiteral("jo01aa")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    // Square 1 alone gives its position and says square 2 is not one yet.
    EXPECT_TRUE(WaitFor([&] { return Text(calculator + QStringLiteral(">QLabel:2")) == QLatin1String("51.0208 N, 0.0417 E"); }))
        << Text(calculator).toStdString();
    ASSERT_EQ(FocusOn(QStringLiteral("QLineEdit")), QStringLiteral("QLineEdit"));
    ASSERT_TRUE(Input().Type(QStringLiteral("io91wm")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    EXPECT_TRUE(WaitFor([&] { return !Text(kilometres).isEmpty(); })) << "nothing computed";
    EXPECT_EQ(Text(square1), QStringLiteral("JO01AA"));
    EXPECT_EQ(Text(square2), QStringLiteral("IO91WM"));
    EXPECT_EQ(Boxes(), QString());
}

// The manager made larger by the operator: Save, OK and Cancel stay in its
// bottom right-hand corner, and the Value column (the definitions) takes
// what the other columns leave of the list.
TEST_F(BrevioMacroDialogs, ManagerMadeLargerKeepsItsButtonsInTheCornerAndWidensTheValues)
{
    if (!StartInTheManager())
        return;
    const std::optional<Window> before = Shown(kManager);
    ASSERT_TRUE(before.has_value());
    // The manager is the active window: its buttons are found first.
    const char* const buttons[] = {"Save", "OK", "Cancel"};
    QList<QPoint> fromCorner;
    for (const char* button : buttons) {
        const QRect r = Rect(QStringLiteral("button:") + QLatin1String(button));
        ASSERT_TRUE(r.isValid()) << button;
        fromCorner << before->rect.bottomRight() - r.bottomRight();
    }

    const qulonglong window = Input().WaitForWindow(Brevio().Pid(), QStringLiteral("^Macros Manager"));
    ASSERT_NE(window, 0u) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Resize(window, before->rect.size() + QSize(300, 160))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).rect.width() >= before->rect.width() + 280; }));
    const QRect after = Shown(kManager).value_or(Window{}).rect;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(buttons[i]);
        QPoint offset;
        EXPECT_TRUE(WaitFor([&] {
            offset = after.bottomRight() - Rect(QStringLiteral("button:") + QLatin1String(buttons[i])).bottomRight();
            return (offset - fromCorner[i]).manhattanLength() <= 2;
        })) << "from the corner " << offset.x() << "," << offset.y() << ", before " << fromCorner[i].x() << ","
            << fromCorner[i].y();
    }
    const QRect list = Rect(kManagerList);
    QRect value;
    EXPECT_TRUE(WaitFor([&] {
        value = Rect(kManager + QStringLiteral(">item:text 1"));
        return value.isValid() && value.right() >= list.right() - 8;
    })) << "value column " << value.x() << "-" << value.right() << ", list to " << list.right();
}

// Squares computed once are there, with their result, when the calculator
// comes up in the next session: no Tab or OK asked of the operator.
TEST_F(BrevioMacroDialogs, DistanceCalculatorShowsTheResultOfItsStoredSquares)
{
    Brevio().SetStoredValue(QStringLiteral("CDistanceCalculator::m_strSquare1"), QStringLiteral("JO01AA"));
    Brevio().SetStoredValue(QStringLiteral("CDistanceCalculator::m_strSquare2"), QStringLiteral("IO91WM"));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Choose(QStringLiteral("Tools > Distance Calculator")));
    const QString calculator = QStringLiteral("CDistanceCalculator");
    ASSERT_TRUE(WaitFor([&] { return Shown(calculator).has_value(); }));
    EXPECT_EQ(Text(calculator + QStringLiteral(">QLineEdit")), QStringLiteral("JO01AA"));
    EXPECT_EQ(Text(calculator + QStringLiteral(">QLineEdit:2")), QStringLiteral("IO91WM"));
    EXPECT_EQ(Text(calculator + QStringLiteral(">QLabel:2")), QStringLiteral("51.0208 N, 0.0417 E"));
    EXPECT_FALSE(Text(calculator + QStringLiteral(">QLineEdit:3")).isEmpty()) << "no heading";
    EXPECT_FALSE(Text(calculator + QStringLiteral(">QLineEdit:4")).isEmpty()) << "no kilometres";
    EXPECT_EQ(Boxes(), QString());
}
