/*
 * Drives COXMaskedEdit, a line edit held to a mask of digit, hex, case and character places
 * between fixed literals, through keys, clipboard, context menu, drag and drop and focus changes
 * in a real active window. A subclass counts refusals through OnInputRejected, so each case can
 * check how many inputs were turned away. prepare gives a field its separators, prompt, mask and
 * insert mode. Most cases build a fresh Form so focus and state do not carry over; the paste cases
 * reuse one field and reset its count and signal spy each time. Focus cases use RunQueued to let
 * queued focus grabs play out.
 */
#include "shared/edit/OXMaskedEdit.h"
#include "KeyScript.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Eight digit places in groups of three, three and two. The escaped dots sit at 3 and 7 and the "
// MHz" literals from 10 on, so the shown text is always fourteen characters long.
const QString kFreqMask = QStringLiteral("###\\.###\\.## MHz");

// Counts the refusals instead of beeping.
class CountingEdit : public COXMaskedEdit {
public:
    using COXMaskedEdit::COXMaskedEdit;
    // Overrides the refusal hook, so a refused input counts here instead of beeping.
    void OnInputRejected() override { ++rejected; }
    int rejected = 0;
};

// Runs what has been queued so far: a field that takes the focus back does
// so from the queue, right after the focus change.
void RunQueued()
{
    // The timer joins the queue behind anything already posted, and the wait spins the event loop
    // until it fires. Whatever was queued before it, such as a field taking the focus back, has
    // therefore run. The context object takes the timer with it if the wait gives up.
    QObject context;
    bool run = false;
    QTimer::singleShot(0, &context, [&run] { run = true; });
    EXPECT_TRUE(QTest::qWaitFor([&run] { return run; }, 2000));
}

// A window with two masked fields and a plain one after them, active, so
// that focus moves as it does for the operator.
struct Form {
    QWidget window;
    CountingEdit* edit;
    CountingEdit* second;
    QLineEdit* plain;
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        // The fields are created in the order edit, second, plain, which is also the order the Tab
        // key moves through them.
        edit = new CountingEdit(QString(), &window);
        second = new CountingEdit(QString(), &window);
        plain = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(second);
        layout->addWidget(plain);
        window.show();
        window.activateWindow();
        // Focus only moves as it does for the operator in an active window, so construction waits
        // until the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Every case uses the same four separators. The prompt, mask and insert mode are set after them,
// in this order.
void prepare(COXMaskedEdit* e, const QString& mask, QChar prompt, bool insert)
{
    e->SetSeparators(QLatin1Char('.'), QLatin1Char(','), QLatin1Char(':'), QLatin1Char('/'));
    e->SetPromptChar(prompt);
    e->SetMask(mask);
    e->SetInsertMode(insert);
}

TEST(MaskedEdit, KeyScripts)
{
    // input fills the input places raw, before any typing. A selection with selStart equal to
    // selEnd is only a caret. keys is a script in which braced names such as {BS} stand for keys.
    // shown, caret and rejected are what the field must hold afterwards.
    struct Case {
        const char* name;
        const char* mask;
        char prompt;
        bool insert;
        const char* input; // set raw before typing
        int selStart, selEnd;
        const char* keys;
        const char* shown;
        int caret;
        int rejected;
    } cases[] = {
        {"overwrite first digit", "###\\.###\\.## MHz", '0', false, "", 0, 0, "1", "100.000.00 MHz", 1, 0},
        {"caret skips the literal", "###\\.###\\.## MHz", '0', false, "", 0, 0, "123", "123.000.00 MHz", 4, 0},
        {"overwrite runs across groups", "###\\.###\\.## MHz", '_', false, "", 0, 0, "14250", "142.50_.__ MHz", 6, 0},
        {"insert into full field drops the last", "###\\.###\\.## MHz", '_', true, "12345678", 0, 0, "9",
         "912.345.67 MHz", 1, 0},
        {"insert in the middle", "###\\.###\\.## MHz", '_', true, "12", 1, 1, "5", "152.___.__ MHz", 2, 0},
        {"letter into a digit place", "###\\.###\\.## MHz", '_', true, "12", 1, 1, "x", "12_.___.__ MHz", 1, 1},
        {"typing on a literal", "###\\.###\\.## MHz", '_', false, "123456", 10, 10, "9", "123.456.__ MHz", 14, 1},
        {"backspace after a literal", "###\\.###\\.## MHz", '_', true, "12345678", 4, 4, "{BS}",
         "124.567.8_ MHz", 2, 0},
        {"backspace at the start", "###\\.###\\.## MHz", '_', true, "12345678", 0, 0, "{BS}", "123.456.78 MHz", 0, 0},
        {"delete on a literal", "###\\.###\\.## MHz", '_', true, "12345678", 3, 3, "{DEL}", "123.567.8_ MHz", 4, 0},
        {"delete past the last input", "###\\.###\\.## MHz", '_', true, "12345678", 10, 10, "{DEL}",
         "123.456.78 MHz", 10, 0},
        {"selection replaced whatever the mode", "###\\.###\\.## MHz", '_', false, "12345678", 0, 3, "9",
         "945.678.__ MHz", 1, 0},
        {"selection of literals only", "###\\.###\\.## MHz", '_', false, "12345678", 3, 4, "9",
         "123.456.78 MHz", 4, 1},
        {"backspace on a selection", "###\\.###\\.## MHz", '_', false, "12345678", 1, 6, "{BS}",
         "167.8__.__ MHz", 1, 0},
        {"insert key toggles to overwrite", "###", '_', true, "12", 0, 0, "{INS}9", "92_", 1, 0},
        {"left stops right of the last digit", "###\\.###", '_', false, "123456", 4, 4, "{LEFT}", "123.456", 3, 0},
        {"left twice", "###\\.###", '_', false, "123456", 4, 4, "{LEFT}{LEFT}", "123.456", 2, 0},
        {"right skips the literal", "###\\.###", '_', false, "123456", 2, 2, "{RIGHT}", "123.456", 4, 0},
        {"down moves like right", "###\\.###", '_', false, "123456", 2, 2, "{DOWN}", "123.456", 4, 0},
        {"home lands on the first input", "(###) ###", '_', false, "", 6, 6, "{HOME}", "(___) ___", 1, 0},
        {"end stays at the end", "(###) ###", '_', false, "", 1, 1, "{END}", "(___) ___", 9, 0},
        {"upper and lower case places", ">><<", '_', false, "", 0, 0, "abCD", "ABcd", 4, 0},
        {"hex places", "XX", '_', false, "", 0, 0, "fz3", "f3", 2, 1},
        {"blank prompt", "##", ' ', false, "", 0, 0, "4", "4 ", 1, 0},
        {"mask ending in a backslash", "##\\", '_', false, "", 0, 0, "12", "12\\", 3, 0},
    };
    // In "backspace after a literal", 12345678 shows as 123.456.78, and the caret at 4 sits just
    // right of the dot. Backspace removes the 3 before the dot, the later digits move left one
    // place each, and the last place gets the prompt: 124.567.8_ with the caret at 2. In "typing
    // on a literal", the caret at 10 is past every input place, so the 9 is refused and the caret
    // goes to 14.
    for (const Case& c : cases) {
        Form form;
        CountingEdit* e = form.edit;
        prepare(e, QString::fromLatin1(c.mask), QLatin1Char(c.prompt), c.insert);
        // The field is filled before it takes the focus, so the caret set below is not moved by
        // the focus arriving.
        e->SetInputText(QString::fromLatin1(c.input), 0, true);
        e->setFocus();
        e->setSelection(c.selStart, c.selEnd - c.selStart);
        // For an empty selection the caret is put at selStart explicitly.
        if (c.selStart == c.selEnd)
            e->setCursorPosition(c.selStart);
        // typeKeys plays the script as key presses at the field.
        testsupport::typeKeys(e, QString::fromLatin1(c.keys));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(e->cursorPosition(), c.caret) << c.name;
        EXPECT_EQ(e->rejected, c.rejected) << c.name;
    }
}

// With no mask nothing is refused or skipped. "ab", Left and "x" give "axb", End and Backspace
// remove the b, and GetInputText is the whole text.
TEST(MaskedEdit, WithoutAMaskItIsAPlainEdit)
{
    Form form;
    form.edit->setFocus();
    testsupport::typeKeys(form.edit, QStringLiteral("ab{LEFT}x{END}{BS}"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("ax"));
    EXPECT_EQ(form.edit->GetInputText(), QStringLiteral("ax"));
    EXPECT_FALSE(form.edit->IsInputEmpty());
}

// SetWindowText splits the shown text into its input places, 12345678, and raises only editUpdate.
// A key typed at the caret raises editChange as well.
TEST(MaskedEdit, TextFromTheProgramNotifiesUpdateOnlyTypingNotifiesBoth)
{
    Form form;
    COXMaskedEdit* e = form.edit;
    prepare(e, kFreqMask, QLatin1Char('_'), false);
    QSignalSpy update(e, &COXMaskedEdit::editUpdate);
    QSignalSpy change(e, &COXMaskedEdit::editChange);

    e->SetWindowText(QStringLiteral("123.456.78 MHz"));
    EXPECT_EQ(e->text(), QStringLiteral("123.456.78 MHz"));
    EXPECT_EQ(e->GetInputText(), QStringLiteral("12345678"));
    EXPECT_GE(update.count(), 1);
    EXPECT_EQ(change.count(), 0);

    update.clear();
    e->setFocus();
    e->setCursorPosition(0);
    // Overwrite mode: the 9 replaces the 1 at place 0 and leaves the other digits where they were.
    testsupport::typeKeys(e, QStringLiteral("9"));
    EXPECT_GE(update.count(), 1);
    EXPECT_GE(change.count(), 1);
    EXPECT_EQ(e->text(), QStringLiteral("923.456.78 MHz"));
}

// When the focus leaves, the owner's handler marks the content invalid and asks for the caret at
// 4. The field asks exactly once, counts one refusal, takes the focus back and puts the caret
// where the handler said.
TEST(MaskedEdit, OwnerRejectingTheContentKeepsTheFocus)
{
    Form form;
    prepare(form.edit, kFreqMask, QLatin1Char('_'), false);
    int asked = 0;
    QObject::connect(form.edit, &COXMaskedEdit::validateNotify, [&](MEN_VALIDATE_INFO& info) {
        ++asked;
        EXPECT_EQ(info.code, MEN_VALIDATE);
        EXPECT_EQ(info.hwndFrom, form.edit);
        info.bValid = false;
        info.nCaretPos = 4;
    });
    form.edit->setFocus();
    form.plain->setFocus();
    // The focus comes back through the event queue, so this waits for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.edit->hasFocus(); }, 2000));
    EXPECT_EQ(form.edit->cursorPosition(), 4);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.edit->rejected, 1);
}

// Both fields refuse whatever they hold. Leaving the first for the second asks the first, which
// takes the focus back and so makes the second lose it in turn. asked must stay at 1: the second
// field must not ask or grab the focus for that loss.
TEST(MaskedEdit, TwoRejectingFieldsDoNotFightOverTheFocus)
{
    Form form;
    prepare(form.edit, kFreqMask, QLatin1Char('_'), false);
    prepare(form.second, kFreqMask, QLatin1Char('_'), false);
    int asked = 0;
    auto reject = [&](MEN_VALIDATE_INFO& info) {
        ++asked;
        info.bValid = false;
    };
    QObject::connect(form.edit, &COXMaskedEdit::validateNotify, reject);
    QObject::connect(form.second, &COXMaskedEdit::validateNotify, reject);
    form.edit->setFocus();
    form.second->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.edit->hasFocus(); }, 2000));
    // The second field, left as the first took the focus back, would take
    // it back in turn from the queue.
    RunQueued();
    EXPECT_TRUE(form.edit->hasFocus()) << "the second field took the focus back";
    EXPECT_EQ(asked, 1);
}

// With no handler connected the content counts as valid. After queued work has run, the focus is
// still on the plain edit and nothing was refused.
TEST(MaskedEdit, ValidationAcceptedByDefaultLetsTheFocusGo)
{
    Form form;
    prepare(form.edit, kFreqMask, QLatin1Char('_'), false);
    form.edit->setFocus();
    form.plain->setFocus();
    RunQueued();
    EXPECT_TRUE(form.plain->hasFocus()) << "the field took the focus back";
    EXPECT_EQ(form.edit->rejected, 0);
}

TEST(MaskedEdit, AutoAdvanceMovesTheFocusOnFromTheLastPlace)
{
    Form form;
    // Auto-advance on a two-place mask.
    prepare(form.edit, QStringLiteral("##"), QLatin1Char('_'), false);
    form.edit->SetAutoAdvance(true);
    form.edit->setFocus();
    // Place 1 is the last input place, so Right from it moves the focus on to the next field.
    form.edit->setCursorPosition(1);
    testsupport::typeKeys(form.edit, QStringLiteral("{RIGHT}"));
    EXPECT_TRUE(form.second->hasFocus());

    // Typing the last digit also takes the operator on.
    form.edit->setFocus();
    form.edit->setCursorPosition(0);
    // The 2 fills the last place, so the focus moves on and the typed text stays.
    testsupport::typeKeys(form.edit, QStringLiteral("12"));
    EXPECT_TRUE(form.second->hasFocus());
    EXPECT_EQ(form.edit->text(), QStringLiteral("12"));
}

TEST(MaskedEdit, TabbingInPutsTheCaretOnTheFirstInputPlace)
{
    Form form;
    // The mask opens with the literal "(" at 0, so the first input place is 1. Tabbing in leaves
    // no selection and puts the caret there.
    prepare(form.second, QStringLiteral("(###)"), QLatin1Char('_'), false);
    form.edit->setFocus();
    QTest::keyClick(form.edit, Qt::Key_Tab);
    ASSERT_TRUE(form.second->hasFocus());
    EXPECT_FALSE(form.second->hasSelectedText());
    EXPECT_EQ(form.second->cursorPosition(), 1);
}

TEST(MaskedEdit, ClickIntoAnEmptyFieldStartsAtTheFirstInputPlace)
{
    Form form;
    prepare(form.second, QStringLiteral("(###)"), QLatin1Char('_'), false);
    form.edit->setFocus();
    // The click lands near the right end of an empty field, yet the caret goes to the first input
    // place, 1.
    QTest::mouseClick(form.second, Qt::LeftButton, {}, QPoint(form.second->width() - 4, form.second->height() / 2));
    EXPECT_TRUE(form.second->hasFocus());
    EXPECT_EQ(form.second->cursorPosition(), 1);
}

// A key the mask refuses, typed over a selection (a slip of the finger after
// Ctrl+A), beeps and leaves the text and what was selected as they were.
TEST(MaskedEdit, RefusedKeyOverASelectionKeepsTextAndSelection)
{
    // selStart -1 selects all with Ctrl+A; otherwise the selection runs from selStart to selEnd.
    const struct Case {
        const char* name;
        QString mask;
        QChar prompt;
        const char* input;
        int selStart; // -1: Ctrl+A
        int selEnd;
        QString key;
    } cases[] = {
        {"letter over a command byte", QStringLiteral("XX"), QLatin1Char('0'), "5A", -1, 0, QStringLiteral("g")},
        {"umlaut over a command byte", QStringLiteral("XX"), QLatin1Char('0'), "5A", -1, 0, QStringLiteral(u"\u00fc")},
        {"letter over a shift", QStringLiteral("##\\.###\\.## MHz"), QLatin1Char('_'), "1000000", -1, 0,
         QStringLiteral("x")},
        {"minus over a frequency", kFreqMask, QLatin1Char('_'), "01407000", -1, 0, QStringLiteral("-")},
        {"full-width digit over a frequency", kFreqMask, QLatin1Char('_'), "01407000", -1, 0,
         QStringLiteral(u"\uff17")},
        {"Arabic-Indic digit over part", kFreqMask, QLatin1Char('_'), "01407000", 1, 6, QStringLiteral(u"\u0663")},
        {"letter over an address", QStringLiteral("XXXX"), QLatin1Char('0'), "0100", -1, 0, QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        Form form;
        CountingEdit* e = form.edit;
        prepare(e, c.mask, c.prompt, false);
        e->SetInputText(QString::fromLatin1(c.input), 0, true);
        e->setFocus();
        if (c.selStart < 0)
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        else
            e->setSelection(c.selStart, c.selEnd - c.selStart);
        // Text, input, selection and selection start are taken before the key, so each can be
        // compared after it.
        const QString text = e->text();
        const QString input = e->GetInputText();
        const QString selected = e->selectedText();
        const int start = e->selectionStart();
        ASSERT_FALSE(selected.isEmpty()) << c.name;
        // Key_unknown with a text carries only the character, so letters, a minus and the
        // non-ASCII digits arrive as the characters themselves. Each must be refused once and
        // change nothing.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, c.key, Qt::NoModifier);
        EXPECT_EQ(e->text(), text) << c.name;
        EXPECT_EQ(e->selectedText(), selected) << c.name;
        EXPECT_EQ(e->selectionStart(), start) << c.name;
        EXPECT_EQ(e->rejected, 1) << c.name;
        EXPECT_EQ(e->GetInputText(), input) << c.name;
    }
}

TEST(MaskedEdit, ClipboardCommands)
{
    Form form;
    COXMaskedEdit* e = form.edit;
    prepare(e, kFreqMask, QLatin1Char('_'), false);
    e->SetInputText(QStringLiteral("12345678"));
    e->setFocus();

    // The selection 0..5 spans the dot, and the copy keeps that literal.
    e->setSelection(0, 5); // "123.4"
    QTest::keySequence(e, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("123.4"));

    e->setSelection(4, 3); // "456"
    // Cutting 456 at 4 removes the three digits. The 7 and 8 move left into their places and the
    // rest fill with the prompt, giving 123.78_.__ with the caret at 4.
    QTest::keySequence(e, QKeySequence::Cut);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("456"));
    EXPECT_EQ(e->text(), QStringLiteral("123.78_.__ MHz"));
    EXPECT_EQ(e->cursorPosition(), 4);

    // Pasted text fills the places; literals in it that fit nowhere are skipped.
    QApplication::clipboard()->setText(QStringLiteral("9.9"));
    // Pasting "9.9" at 6 types a 9 at 6. The dot meets the literal at 7 and is passed over, and
    // the second 9 goes to 8, leaving the caret at 9.
    e->setCursorPosition(6);
    QTest::keySequence(e, QKeySequence::Paste);
    EXPECT_EQ(e->text(), QStringLiteral("123.789.9_ MHz"));
    EXPECT_EQ(e->cursorPosition(), 9);

    // Undo must not bring back a text the mask never held.
    QTest::keySequence(e, QKeySequence::Undo);
    EXPECT_EQ(e->text(), QStringLiteral("123.789.9_ MHz"));
}

// The context menu's Paste replaces what was selected before the menu
// opened, as Ctrl+V does: closing the menu hands the focus back to the
// field, and that must not cost it its selection.
TEST(MaskedEdit, ContextMenuPasteReplacesTheSelection)
{
    const struct Case {
        const char* name;
        QString mask;
        QChar prompt;
        const char* input;
        const char* pasted;
        const char* result;
    } cases[] = {
        {"command byte", QStringLiteral("XX"), QLatin1Char('0'), "F7", "3", "30"},
        {"address", QStringLiteral("XXXX"), QLatin1Char('0'), "0100", "12", "1200"},
        {"label", QStringLiteral("&&&&&&&&"), QLatin1Char('_'), "RPT_R7", "DX", "DX______"},
    };
    for (const Case& c : cases) {
        Form form;
        CountingEdit* e = form.edit;
        // Insert mode. Pasting "3" over all of F7 on an XX mask with prompt 0 gives 30: the
        // character takes the first place and the other place falls back to the prompt.
        prepare(e, c.mask, c.prompt, true);
        e->SetInputText(QString::fromLatin1(c.input), 0, true);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(e->selectedText(), e->text()) << c.name;
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));

        bool clicked = false;
        // clicked is checked right after sendEvent returns, so this timer fires inside the menu's
        // own event loop. It clicks the &Paste item, or closes the menu when there is none so that
        // sendEvent can return.
        QTimer::singleShot(0, e, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("&Paste")) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    clicked = true;
                    break;
                }
            }
            if (!clicked)
                menu->close();
        });
        const QPoint at = e->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, e->mapToGlobal(at));
        QApplication::sendEvent(e, &event);
        ASSERT_TRUE(clicked) << c.name;
        // The popup must be gone after the click, so the focus is back with the field.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.result)) << c.name;
    }
}

// Text that comes in other than by keys is typed at the caret over the
// selection, all of it or none: an address's zeros are digits like any
// other, a literal the text repeats where the mask has it is passed over.
TEST(MaskedEdit, PastedTextIsTypedOrRefusedWhole)
{
    const struct Case {
        const char* name;
        QString mask;
        QChar prompt;
        bool insert;
        const char* shown; // the input places
        int selStart;      // -1: the whole field
        int selEnd;
        QString pasted;
        const char* result; // nullptr: refused, the field as it was
    } cases[] = {
        {"address over all", QStringLiteral("XXXX"), QLatin1Char('0'), true, "1234", -1, 0, QStringLiteral("0012"),
         "0012"},
        {"address with blanks", QStringLiteral("XXXX"), QLatin1Char('0'), true, "1234", -1, 0,
         QStringLiteral(" 00ab\r\n"), "00ab"},
        {"address at the caret", QStringLiteral("XXXX"), QLatin1Char('0'), false, "1234", 2, 2, QStringLiteral("09"),
         "1209"},
        {"over part", QStringLiteral("XXXX"), QLatin1Char('0'), false, "1234", 1, 3, QStringLiteral("0"), "1040"},
        {"the mask's literals", kFreqMask, QLatin1Char('_'), true, "", -1, 0, QStringLiteral("123.456.78 MHz"),
         "123.456.78 MHz"},
        {"text with a blank", QStringLiteral("&&&&&&&&"), QLatin1Char('_'), true, "", -1, 0, QStringLiteral("MY RPT"),
         "MY RPT__"},
        {"address too long", QStringLiteral("XXXX"), QLatin1Char('0'), true, "1234", -1, 0, QStringLiteral("00123"),
         nullptr},
        {"address not hex", QStringLiteral("XXXX"), QLatin1Char('0'), true, "1234", -1, 0, QStringLiteral("0x12"),
         nullptr},
        {"nothing", QStringLiteral("XXXX"), QLatin1Char('0'), true, "1234", -1, 0, QString(), nullptr},
        {"a line break", QStringLiteral("&&&&&&&&"), QLatin1Char('_'), true, "", -1, 0, QStringLiteral("MY\nRPT"),
         nullptr},
        {"not ASCII", QStringLiteral("&&&&&&&&"), QLatin1Char('_'), true, "", -1, 0, QStringLiteral("Grüße"), nullptr},
        {"a literal out of place", kFreqMask, QLatin1Char('_'), true, "", -1, 0, QStringLiteral("1.2"), nullptr},
    };
    // One field serves every case. The mask is set anew each time, and the refusal count and
    // change spy are reset before each paste, so each case counts only its own.
    Form form;
    CountingEdit* e = form.edit;
    e->setFocus();
    QSignalSpy changes(e, &COXMaskedEdit::editChange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(e, c.mask, c.prompt, c.insert);
        e->SetInputText(QString::fromLatin1(c.shown));
        const QString shown = e->text();
        if (c.selStart < 0)
            e->selectAll();
        else
            e->setSelection(c.selStart, c.selEnd - c.selStart);
        const QString selected = e->selectedText();
        QApplication::clipboard()->setText(c.pasted);
        e->rejected = 0;
        changes.clear();
        QTest::keySequence(e, QKeySequence::Paste);
        if (c.result) {
            EXPECT_EQ(e->rejected, 0);
            EXPECT_EQ(e->text().toStdString(), c.result);
            // An accepted paste raises exactly one editChange, however many places it fills.
            EXPECT_EQ(changes.count(), 1);
        } else {
            // A refused paste counts one refusal and keeps text, selection and the absence of
            // editChange.
            EXPECT_EQ(e->rejected, 1);
            EXPECT_EQ(e->text(), shown);
            EXPECT_EQ(e->selectedText(), selected);
            EXPECT_EQ(changes.count(), 0);
        }
    }

    // The same by Shift+Insert and the context menu's command.
    prepare(e, QStringLiteral("XXXX"), QLatin1Char('0'), true);
    // In insert mode, Shift+Insert over the whole of 1234 puts 03 at the start and gives the other
    // places the prompt 0: 0300.
    e->SetInputText(QStringLiteral("1234"));
    e->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("03"));
    QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(e->text(), QStringLiteral("0300"));
    // Selects the last two places. Paste called directly replaces them with 12.
    e->setSelection(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("12"));
    e->Paste();
    EXPECT_EQ(e->text(), QStringLiteral("0312"));
}

// A drop is typed where it is let go, or refused whole; the source keeps
// its text either way.
TEST(MaskedEdit, DroppedTextIsTypedWhereItIsLetGo)
{
    Form form;
    CountingEdit* e = form.edit;
    prepare(e, QStringLiteral("XXXX"), QLatin1Char('0'), false);
    e->SetInputText(QStringLiteral("1234"));
    const auto drop = [&](const QString& text) {
        QMimeData mime;
        mime.setText(text);
        // The drop point is just inside the left edge, so the text goes in at place 0. The drag
        // offers copy or move.
        const QPoint at(e->contentsRect().left() + 1, e->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &dropped);
        // A drop counts as done only if accepted as a copy, which leaves the source's text in
        // place.
        return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
    };
    EXPECT_TRUE(e->acceptDrops());
    // 00 overwrites the first two places of 1234, giving 0034. zz is no hex, so it is refused
    // whole and counted once.
    EXPECT_TRUE(drop(QStringLiteral("00")));
    EXPECT_EQ(e->text(), QStringLiteral("0034"));
    EXPECT_FALSE(drop(QStringLiteral("zz")));
    EXPECT_EQ(e->text(), QStringLiteral("0034"));
    EXPECT_EQ(e->rejected, 1);
}

TEST(MaskedEdit, PromptChangeAndClearing)
{
    Form form;
    COXMaskedEdit* e = form.edit;
    prepare(e, QStringLiteral("##-##"), QLatin1Char('_'), false);
    e->SetInputText(QStringLiteral("1"));
    e->setCursorPosition(3);
    // The empty places are redrawn with the new prompt: the 1 in ##-## now shows as 10-00, and the
    // caret stays at 3.
    EXPECT_TRUE(e->SetPromptChar(QLatin1Char('0')));
    EXPECT_EQ(e->text(), QStringLiteral("10-00"));
    EXPECT_EQ(e->cursorPosition(), 3);
    // A carriage return is not taken as a prompt: the call returns false and the prompt stays 0.
    EXPECT_FALSE(e->SetPromptChar(QChar(13)));
    EXPECT_EQ(e->GetPromptChar(), QLatin1Char('0'));

    // ClearInput(true) empties the places but keeps the mask, so every place shows the prompt.
    // ClearInput(false) drops the mask as well and leaves no text.
    e->ClearInput(true);
    EXPECT_TRUE(e->IsInputEmpty());
    EXPECT_EQ(e->text(), QStringLiteral("00-00"));
    e->ClearInput(false);
    EXPECT_EQ(e->GetMask(), QString());
    EXPECT_EQ(e->text(), QString());
}

} // namespace
