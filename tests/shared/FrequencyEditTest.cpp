#include "shared/edit/FrequencyEdit.h"
#include "KeyScript.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kMask = QStringLiteral("###\\.###\\.##");

void prepare(CFrequencyEdit& e, const QString& mask = kMask)
{
    e.SetPromptChar(QLatin1Char('_'));
    e.SetAutoAdvance(false);
    e.SetMask(mask);
}

TEST(FrequencyEdit, ReadsBackWhatWasSet)
{
    struct Case {
        uint32_t hz;
        const char* shown;
        uint32_t readBack;
    } cases[] = {
        {14250000, "_14.250.00", 14250000},
        {145000000, "145.000.00", 145000000},
        {7000000, "__7.000.00", 7000000},
        {470000000, "470.000.00", 470000000},
        {100000, "___.100.00", 100000},
        {1234567, "__1.234.56", 1234560}, // below 10 Hz is dropped
        {9, "__0.000.00", 0},  // a zero shows as one, not as an empty field
        {0, "__0.000.00", 0},
    };
    for (const Case& c : cases) {
        CFrequencyEdit e;
        prepare(e);
        e.SetFrequency(c.hz);
        // Shown alike whether or not the caller validates after it.
        EXPECT_EQ(e.text().toStdString(), c.shown) << c.hz << " as set";
        e.Validate();
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown)) << c.hz;
        EXPECT_EQ(e.GetFrequency(), c.readBack) << c.hz;
    }
}

TEST(FrequencyEdit, MultiplierAndShorterMasks)
{
    CFrequencyEdit e;
    prepare(e, QStringLiteral("###\\.### MHz"));
    e.SetMultiplier(1000);
    e.SetInputText(QStringLiteral("145500"), 0, true);
    EXPECT_EQ(e.GetFrequency(), 145500000u);

    CFrequencyEdit offset;
    prepare(offset, QStringLiteral("##\\.###\\.## MHz"));
    offset.SetInputText(QString::asprintf("%7.7u", 60000u), 0, true);
    offset.Validate();
    EXPECT_EQ(offset.text(), QStringLiteral("__.600.00 MHz"));
    EXPECT_EQ(offset.GetFrequency(), 600000u);
}

// A field where zero is a value (an offset) keeps a zero's digits; its
// other values hide their leading zeros as any field does.
TEST(FrequencyEdit, AFieldThatShowsZeroKeepsItsDigits)
{
    const struct {
        const char* input;
        const char* shown;
    } cases[] = {
        {"0000000", "00.000.00 MHz"},
        {"0______", "00.000.00 MHz"},
        {"0060000", "__.600.00 MHz"},
        {"_______", "__.___.__ MHz"},
    };
    for (const auto& c : cases) {
        CFrequencyEdit e;
        prepare(e, QStringLiteral("##\\.###\\.## MHz"));
        e.SetShowsZero(true);
        e.SetInputText(QString::fromLatin1(c.input), 0, true);
        e.Validate();
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown)) << c.input;
    }
}

TEST(FrequencyEdit, EmptyFieldIsLeftAloneAndReadsZero)
{
    CFrequencyEdit e;
    prepare(e);
    e.Validate();
    EXPECT_EQ(e.text(), QStringLiteral("___.___.__"));
    EXPECT_EQ(e.GetFrequency(), 0u);
}

struct Window {
    QWidget window;
    CFrequencyEdit* edit = new CFrequencyEdit(&window);
    Window()
    {
        prepare(*edit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

TEST(FrequencyEdit, DotJumpsToTheNextGroupAndTheLeadingGroupIsRightAligned)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->setCursorPosition(0);
    testsupport::typeKeys(e, QStringLiteral("7."));
    EXPECT_EQ(e->cursorPosition(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return e->text() == QStringLiteral("__7.000.00"); }, 1000)) << e->text().toStdString();
    EXPECT_EQ(e->cursorPosition(), 4);
    testsupport::typeKeys(e, QStringLiteral("1"));
    EXPECT_EQ(e->text(), QStringLiteral("__7.100.00"));
    EXPECT_EQ(e->GetFrequency(), 7100000u);
}

// What the operator types from where the field leaves the caret, the field
// showing the frequency given; then Enter (the dialogs validate the field
// before they read it).
TEST(FrequencyEdit, ATypedFrequencyIsTheFrequencyReadWhateverTheFieldShowed)
{
    const QString kCommaFavourite = QStringLiteral("###.###.## MHz"); // points shown as the locale's sign
    const struct Case {
        const char* name;
        QString mask;
        QChar decimal;
        int multiplier;
        const char* shown; // the input places as the dialog fills them
        const char* keys;
        const char* result;
        uint32_t hz;
    } cases[] = {
        {"over 7.030", kMask, QLatin1Char('.'), 10, "00703000", "14.074", "_14.074.00", 14074000},
        {"over 3.500", kMask, QLatin1Char('.'), 10, "00350000", "14.074", "_14.074.00", 14074000},
        {"comma as the point", kMask, QLatin1Char('.'), 10, "00703000", "7,1", "__7.100.00", 7100000},
        {"three MHz digits", kMask, QLatin1Char('.'), 10, "00703000", "145.5", "145.500.00", 145500000},
        {"MHz only", kMask, QLatin1Char('.'), 10, "14550000", "14", "_14.000.00", 14000000},
        {"point first", kMask, QLatin1Char('.'), 10, "00703000", ".5", "___.500.00", 500000},
        {"comma locale, comma typed", kCommaFavourite, QLatin1Char(','), 10, "00703000", "7,1", "__7,100,00 MHz",
         7100000},
        {"comma locale, point typed", kCommaFavourite, QLatin1Char(','), 10, "00703000", "14.074", "_14,074,00 MHz",
         14074000},
        {"kHz field", QStringLiteral("###\\.### MHz"), QLatin1Char('.'), 1000, "014000", "14.1", "_14.100 MHz",
         14100000},
        {"offset field", QStringLiteral("##\\.###\\.## MHz"), QLatin1Char('.'), 10, "0060000", "1.6",
         "_1.600.00 MHz", 1600000},
        // The caret moved by the operator: what is typed overwrites that place.
        {"kHz place edited", kMask, QLatin1Char('.'), 10, "00703000", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}5", "__7.050.00",
         7050000},
        {"first place edited", kMask, QLatin1Char('.'), 10, "14550000", "{RIGHT}{LEFT}4", "445.500.00", 445500000},
        // Home starts a new frequency, as a click on the first place does.
        {"MHz only after Home", kMask, QLatin1Char('.'), 10, "14550000", "{END}{HOME}4", "__4.000.00", 4000000},
        {"MHz only after Home over 18.074", kMask, QLatin1Char('.'), 10, "01807400", "{RIGHT}{RIGHT}{HOME}14",
         "_14.000.00", 14000000},
        {"first place after backspace", kMask, QLatin1Char('.'), 10, "14550000", "{RIGHT}{BS}4", "445.500.00",
         445500000},
        {"MHz place edited", kMask, QLatin1Char('.'), 10, "01407400", "{RIGHT}{RIGHT}8", "_18.074.00", 18074000},
        // Digits typed before a decimal sign are the megahertz, wherever the
        // caret was put.
        {"whole frequency after Home", kMask, QLatin1Char('.'), 10, "01807400", "{END}{HOME}14.074", "_14.074.00",
         14074000},
        {"whole frequency from a MHz place", kMask, QLatin1Char('.'), 10, "01407400", "{RIGHT}{RIGHT}7.1",
         "__7.100.00", 7100000},
        {"whole frequency from a kHz place", kMask, QLatin1Char('.'), 10, "00703000",
         "{RIGHT}{RIGHT}{RIGHT}{RIGHT}14,2", "_14.200.00", 14200000},
        {"three MHz digits after Home", kMask, QLatin1Char('.'), 10, "00703000", "{HOME}145.5", "145.500.00",
         145500000},
        {"a mistake rubbed out", kMask, QLatin1Char('.'), 10, "01807400", "{HOME}15{BS}4.074", "_14.074.00",
         14074000},
        {"the ten-hertz group after the kHz", kMask, QLatin1Char('.'), 10, "01807400", "{HOME}14.074.5",
         "_14.074.50", 14074500},
        {"kHz field from a MHz place", QStringLiteral("###\\.### MHz"), QLatin1Char('.'), 1000, "014020",
         "{RIGHT}7.0", "__7.000 MHz", 7000000},
        // Past the last place there is nothing to overwrite: a new frequency.
        {"after End", QStringLiteral("###\\.### MHz"), QLatin1Char('.'), 1000, "010100", "{END}10.2", "_10.200 MHz",
         10200000},
        {"after End, MHz only", kMask, QLatin1Char('.'), 10, "00703000", "{END}14", "_14.000.00", 14000000},
        // A field filled by typing takes no more digits.
        {"typed past a full field", kMask, QLatin1Char('.'), 10, "00703000", "{HOME}14.074.005", "_14.074.00",
         14074000},
        // A point with no digit typed before it only moves on to the next group.
        {"point alone moves on", kMask, QLatin1Char('.'), 10, "00703000", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}.5",
         "__7.030.50", 7030500},
        // An offset field in kHz: the megahertz typed are megahertz.
        {"offset MHz only", QStringLiteral("#####\\.### MHz"), QLatin1Char('.'), 1, "00000000", "116",
         "__116.000 MHz", 116000},
        {"offset MHz and kHz", QStringLiteral("#####\\.### MHz"), QLatin1Char('.'), 1, "00116000", "{HOME}28.5",
         "___28.500 MHz", 28500},
    };
    Window w;
    CFrequencyEdit* e = w.edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e->SetSeparators(c.decimal, c.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','),
                         QLatin1Char(':'), QLatin1Char('/'));
        e->SetMask(c.mask);
        e->SetMultiplier(c.multiplier);
        e->SetInputText(QString::fromLatin1(c.shown), 0, true);
        e->Validate();
        ASSERT_EQ(e->cursorPosition(), 0);
        testsupport::typeKeys(e, QString::fromLatin1(c.keys));
        e->Validate();
        EXPECT_EQ(e->text().toStdString(), c.result);
        EXPECT_EQ(e->GetFrequency(), c.hz);
    }
}

// Counts the refusals instead of beeping.
class CountingFrequencyEdit : public CFrequencyEdit {
public:
    using CFrequencyEdit::CFrequencyEdit;
    void OnInputRejected() override { ++rejected; }
    int rejected = 0;
};

// Text pasted into a frequency field is read as the operator types it: the
// digits before the decimal sign are the megahertz, a comma is a decimal
// sign, the unit may follow; what cannot be read so is refused whole and the
// field keeps what it showed. Pasted over the whole field, where the dialog
// leaves the caret, and where the operator put it.
TEST(FrequencyEdit, PastedTextIsReadAsTypedOrRefusedWhole)
{
    const QString kOffset = QStringLiteral("##\\.###\\.## MHz");
    const QString kKHz = QStringLiteral("###\\.### MHz");
    const QString kCommaFavourite = QStringLiteral("###.###.## MHz");
    const QString kByte = QStringLiteral("XX");
    const QString sevens(10000, QLatin1Char('7'));
    const struct Case {
        const char* name;
        QString mask;
        QChar decimal;
        int multiplier;
        const char* shown; // the input places as the dialog fills them
        const char* before; // keys before the paste; "*" selects the whole field
        QString pasted;
        const char* result; // nullptr: refused, the field as it was
        uint32_t hz;
    } cases[] = {
        {"over all", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14.074"), "_14.074.00", 14074000},
        {"short", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("3.5"), "__3.500.00", 3500000},
        {"comma", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14,074"), "_14.074.00", 14074000},
        {"with unit and line end", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral(" 14.074 MHz\n"),
         "_14.074.00", 14074000},
        {"a field's own text", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("_14.074.00 MHz"),
         "_14.074.00", 14074000},
        {"MHz only", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14"), "_14.000.00", 14000000},
        {"finer than the field's zeros", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14.0745"),
         "_14.074.50", 14074500},
        {"where the dialog leaves the caret", kMask, QLatin1Char('.'), 10, "14480000", "", QStringLiteral("7.074"),
         "__7.074.00", 7074000},
        {"MHz only where the dialog leaves the caret", kMask, QLatin1Char('.'), 10, "14480000", "",
         QStringLiteral("7"), "__7.000.00", 7000000},
        {"a frequency where the operator put the caret", kMask, QLatin1Char('.'), 10, "14480000",
         "{RIGHT}{RIGHT}{RIGHT}{RIGHT}", QStringLiteral("7.1"), "__7.100.00", 7100000},
        {"a frequency at the last place", kMask, QLatin1Char('.'), 10, "14480000", "{END}{LEFT}",
         QStringLiteral("18.1"), "_18.100.00", 18100000},
        {"a digit where the operator put the caret", kMask, QLatin1Char('.'), 10, "14480000",
         "{RIGHT}{RIGHT}{RIGHT}{RIGHT}", QStringLiteral("5"), "144.850.00", 144850000},
        {"offset", kOffset, QLatin1Char('.'), 10, "0060000", "*", QStringLiteral("0.6"), "__.600.00 MHz", 600000},
        {"offset in MHz", kOffset, QLatin1Char('.'), 10, "0060000", "*", QStringLiteral("5"), "_5.000.00 MHz",
         5000000},
        {"kHz field", kKHz, QLatin1Char('.'), 1000, "014000", "*", QStringLiteral("7.03"), "__7.030 MHz", 7030000},
        {"comma locale", kCommaFavourite, QLatin1Char(','), 10, "14480000", "*", QStringLiteral("14.074"),
         "_14,074,00 MHz", 14074000},
        {"byte", kByte, QLatin1Char('.'), 1, "3F", "*", QStringLiteral("03"), "03", 3},
        {"byte with blanks", kByte, QLatin1Char('.'), 1, "3F", "*", QStringLiteral(" 0a\n"), "0a", 0},
        // Refused: the field keeps what it showed.
        {"all digits are MHz", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14074000"), nullptr, 0},
        {"too many MHz digits", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("1440.5"), nullptr, 0},
        {"too many MHz digits where the caret was left", kMask, QLatin1Char('.'), 10, "14480000", "",
         QStringLiteral("7074"), nullptr, 0},
        {"letters", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("abc"), nullptr, 0},
        {"not ASCII", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("Grüße"), nullptr, 0},
        {"blank between digits", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14 074"), nullptr, 0},
        {"more groups than the field", kMask, QLatin1Char('.'), 10, "14480000", "*",
         QStringLiteral("717.074.314.0745"), nullptr, 0},
        {"more digits than places", kMask, QLatin1Char('.'), 10, "14480000", "*", sevens, nullptr, 0},
        {"nothing", kMask, QLatin1Char('.'), 10, "14480000", "*", QString(), nullptr, 0},
        {"another unit", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14074 kHz"), nullptr, 0},
        {"two lines", kMask, QLatin1Char('.'), 10, "14480000", "*", QStringLiteral("14.074\n7.030"), nullptr, 0},
        {"at a digit", kMask, QLatin1Char('.'), 10, "14480000", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}", QStringLiteral("x"),
         nullptr, 0},
        {"offset letters", kOffset, QLatin1Char('.'), 10, "0060000", "*", QStringLiteral("abc"), nullptr, 0},
        {"byte too long", kByte, QLatin1Char('.'), 1, "3F", "*", QStringLiteral("030"), nullptr, 0},
        {"byte not hex", kByte, QLatin1Char('.'), 1, "3F", "*", QStringLiteral("0x"), nullptr, 0},
    };
    QWidget window;
    auto* e = new CountingFrequencyEdit(&window);
    prepare(*e);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    e->setFocus();
    QSignalSpy changes(e, &COXMaskedEdit::editChange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool byte = c.mask == kByte;
        e->SetReformat(!byte);
        e->SetPromptChar(byte ? QLatin1Char('0') : QLatin1Char('_'));
        e->SetSeparators(c.decimal, c.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','),
                         QLatin1Char(':'), QLatin1Char('/'));
        e->SetMask(c.mask);
        e->SetMultiplier(c.multiplier);
        e->SetInputText(QString::fromLatin1(c.shown), 0, true);
        e->Validate();
        const QString shown = e->text();
        if (QByteArray(c.before) == "*")
            e->selectAll();
        else
            testsupport::typeKeys(e, QString::fromLatin1(c.before));
        QApplication::clipboard()->setText(c.pasted);
        e->rejected = 0;
        changes.clear();
        QTest::keySequence(e, QKeySequence::Paste);
        const int changed = int(changes.count());
        // The field re-formats once the paste has been handled.
        QCoreApplication::sendPostedEvents(e);
        if (!c.result) {
            EXPECT_EQ(e->rejected, 1);
            EXPECT_EQ(e->text(), shown);
            EXPECT_EQ(changed, 0);
            continue;
        }
        EXPECT_EQ(e->rejected, 0);
        EXPECT_EQ(changed, 1);
        e->Validate();
        EXPECT_EQ(e->text().toStdString(), c.result);
        EXPECT_EQ(e->GetFrequency(), c.hz);
    }
}

// A dialog that reads the field without tidying it first reads what the
// operator typed: "116" in the first places of an offset field is 116 MHz.
TEST(FrequencyEdit, AFieldIsReadAsItShowsOnceTidied)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetMask(QStringLiteral("#####\\.### MHz"));
    e->SetMultiplier(1);
    e->SetInputText(QStringLiteral("00000000"), 0, true);
    testsupport::typeKeys(e, QStringLiteral("116"));
    ASSERT_EQ(e->text().toStdString(), "116__.___ MHz");
    EXPECT_EQ(e->GetFrequency(), 116000u);

    e->SetMask(kMask);
    e->SetMultiplier(10);
    e->SetInputText(QStringLiteral("00703000"), 0, true);
    testsupport::typeKeys(e, QStringLiteral(".5"));
    EXPECT_EQ(e->GetFrequency(), 500000u) << e->text().toStdString();
}

// A box over the window (a refusal of what was typed) leaves the field as
// the window opened it: the next frequency typed is a new one, not an edit
// of the one refused.
TEST(FrequencyEdit, AfterABoxOverTheWindowTheNextFrequencyIsANewOne)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetFrequency(18074000);
    e->Validate();
    testsupport::typeKeys(e, QStringLiteral("70"));
    e->Validate();
    ASSERT_EQ(e->text().toStdString(), "_70.000.00");
    ASSERT_EQ(e->cursorPosition(), 2);

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rx Frequency Out of Range"), QStringLiteral("refused"),
                    QMessageBox::Ok, &w.window);
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    box.exec();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_EQ(e->cursorPosition(), 0);
    testsupport::typeKeys(e, QStringLiteral("76"));
    e->Validate();
    EXPECT_EQ(e->text().toStdString(), "_76.000.00");
    EXPECT_EQ(e->GetFrequency(), 76000000u);
}

// Two fields showing 7.030 in an active window, as a dialog holds them.
struct ActiveFields {
    QWidget window;
    CFrequencyEdit* first = new CFrequencyEdit(&window);
    CFrequencyEdit* second = new CFrequencyEdit(&window);
    bool Show()
    {
        second->move(0, 40);
        for (CFrequencyEdit* e : {first, second}) {
            prepare(*e);
            e->SetFrequency(7030000);
            e->Validate();
        }
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Tabbing back into a field that was being edited in place leaves the caret
// on its first place, where a new frequency begins again.
TEST(FrequencyEdit, TabbingInBeginsANewFrequency)
{
    ActiveFields fields;
    ASSERT_TRUE(fields.Show());
    CFrequencyEdit* first = fields.first;
    CFrequencyEdit* second = fields.second;
    first->setFocus(Qt::MouseFocusReason);
    testsupport::typeKeys(first, QStringLiteral("{RIGHT}{LEFT}"));
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->hasFocus(); }, 1000));
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
    ASSERT_EQ(first->cursorPosition(), 0);
    testsupport::typeKeys(first, QStringLiteral("14.074"));
    first->Validate();
    EXPECT_EQ(first->text().toStdString(), "_14.074.00");
    EXPECT_EQ(first->GetFrequency(), 14074000u);
}

// A click puts the caret where it lands: on the first place typing begins a
// new frequency, even after an edit in place; on another place it edits that place.
TEST(FrequencyEdit, AClickOnTheFirstPlaceBeginsANewFrequency)
{
    ActiveFields fields;
    ASSERT_TRUE(fields.Show());
    CFrequencyEdit* e = fields.first;
    e->setFocus(Qt::MouseFocusReason);
    auto placeX = [&](int position) {
        e->setCursorPosition(position);
        return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() + 2;
    };
    const int y = e->height() / 2;

    testsupport::typeKeys(e, QStringLiteral("{RIGHT}{RIGHT}{LEFT}{LEFT}"));
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(placeX(0), y));
    ASSERT_EQ(e->cursorPosition(), 0);
    testsupport::typeKeys(e, QStringLiteral("14.074"));
    e->Validate();
    EXPECT_EQ(e->text().toStdString(), "_14.074.00");
    EXPECT_EQ(e->GetFrequency(), 14074000u);

    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(placeX(5), y));
    ASSERT_EQ(e->cursorPosition(), 5);
    testsupport::typeKeys(e, QStringLiteral("5"));
    e->Validate();
    EXPECT_EQ(e->text().toStdString(), "_14.054.00");
}

// A key no place takes, typed over the whole frequency selected, leaves the
// frequency and its selection as they were.
TEST(FrequencyEdit, RefusedKeyOverTheSelectedFrequencyKeepsIt)
{
    for (const QString& key : {QStringLiteral("a"), QStringLiteral(u"\u00fc"), QStringLiteral("-"),
                               QStringLiteral(u"\uff17"), QStringLiteral(u"\u0663")}) {
        ActiveFields fields;
        ASSERT_TRUE(fields.Show());
        CFrequencyEdit* e = fields.first;
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(e->selectedText().toStdString(), "__7.030.00");
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, key, Qt::NoModifier);
        EXPECT_EQ(e->text().toStdString(), "__7.030.00") << key.toStdString();
        EXPECT_EQ(e->selectedText().toStdString(), "__7.030.00") << key.toStdString();
        e->Validate();
        EXPECT_EQ(e->GetFrequency(), 7030000u) << key.toStdString();
    }
}

TEST(FrequencyEdit, DotRightAfterADotIsIgnored)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetFrequency(14250000);
    e->setCursorPosition(4);
    testsupport::typeKeys(e, QStringLiteral("."));
    EXPECT_EQ(e->cursorPosition(), 4);
    EXPECT_EQ(e->text(), QStringLiteral("_14.250.00"));
}

TEST(FrequencyEdit, BackspaceBlanksTheDigitAndStepsOverDots)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetFrequency(14250000);
    e->Validate();
    ASSERT_EQ(e->text(), QStringLiteral("_14.250.00"));
    e->setCursorPosition(6);
    testsupport::typeKeys(e, QStringLiteral("{BS}"));
    EXPECT_EQ(e->text(), QStringLiteral("_14.2_0.00"));
    EXPECT_EQ(e->cursorPosition(), 5);
    // Just after a dot, backspace only moves the caret.
    e->setCursorPosition(4);
    testsupport::typeKeys(e, QStringLiteral("{BS}"));
    EXPECT_EQ(e->text(), QStringLiteral("_14.2_0.00"));
    EXPECT_EQ(e->cursorPosition(), 3);
}

TEST(FrequencyEdit, BlankTypesThePromptAndCrossingADotReformats)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetFrequency(14250000);
    e->setCursorPosition(4);
    testsupport::typeKeys(e, QStringLiteral(" "));
    EXPECT_EQ(e->text(), QStringLiteral("_14._50.00"));
    // Left onto the dot makes the field tidy itself.
    testsupport::typeKeys(e, QStringLiteral("{LEFT}{LEFT}"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e->text() == QStringLiteral("_14.050.00"); }, 1000)) << e->text().toStdString();
}

TEST(FrequencyEdit, UpdateMessageFromOutsideReformats)
{
    CFrequencyEdit e;
    prepare(e);
    e.SetInputText(QStringLiteral("7"), 0, true);
    PostRegisteredMessage(&e, RegisterWindowMessage("RegisteredMessage::nMsgUpdate"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e.text() == QStringLiteral("__7.000.00"); }, 1000)) << e.text().toStdString();
}

TEST(FrequencyEdit, WithoutReformattingItIsAPlainMaskedField)
{
    Window w;
    CFrequencyEdit* e = w.edit;
    e->SetReformat(false);
    e->SetMask(QStringLiteral("XX"));
    e->setCursorPosition(0);
    testsupport::typeKeys(e, QStringLiteral("f{BS}"));
    EXPECT_EQ(e->text(), QStringLiteral("__"));
    testsupport::typeKeys(e, QStringLiteral("0a"));
    e->Validate();
    EXPECT_EQ(e->text(), QStringLiteral("0a"));
}

TEST(FrequencyEdit, DisplayFontIsFixedPitch)
{
    CFrequencyEdit e;
    e.UseDisplayFont();
    EXPECT_EQ(e.font().pointSize(), 10);
    EXPECT_TRUE(QFontInfo(e.font()).fixedPitch());
}

} // namespace
