// One-line fields take one line, whichever way text comes in: pasted with
// Ctrl+V or Shift+Insert (the clipboard), dropped or set by the program, a
// line break becomes one space; a callsign field takes no blanks; a field
// whose text goes into a one-byte file leaves out what the file cannot keep;
// and what a field refuses or cuts it says under the field.
#include "shared/ui/OneLineField.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

// The note the field shows now ("" when none shows).
QString NoteOf(QWidget* field)
{
    auto* note = field->findChild<CFieldNote*>();
    return note && note->isVisible() ? note->text() : QString();
}

// The note once it says the text (or the last one after a second).
QString NoteSaying(QWidget* field, const QString& text)
{
    for (int i = 0; i < 50 && NoteOf(field) != text; ++i)
        QTest::qWait(20);
    return NoteOf(field);
}

void Paste(QLineEdit* edit, const QString& text, bool shiftInsert)
{
    QApplication::clipboard()->setText(text);
    if (shiftInsert)
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
}

} // namespace

TEST(OneLineField, LineBreaksBecomeSpacesHoweverTheTextComesIn)
{
    const struct {
        const char* pasted;
        int flags;
        const char* field;  // what the field then holds
        const char* note;   // what it says ("" nothing)
    } cases[] = {
        {"CQ\nDX", 0, "CQ DX", ""},
        {"CQ\r\nDX\r\n", 0, "CQ DX ", ""},
        {"one\rtwo\u2028three\u2029four", 0, "one two three four", ""},
        {" dl1abc\n", OneLine::NoBlanks, "dl1abc", ""},
        {" dl1abc\nX ", OneLine::NoBlanks, "", "Not taken: this field has no spaces or line breaks"},
        {"Caf\u00e9 \U0001F600 ok", OneLine::FileText, "Caf\u00e9  ok",
         "Left out: \U0001F600 (the file keeps only Western European letters and signs)"},
    };
    QWidget window;
    auto* edit = new QLineEdit(&window);
    OneLine::Keep(edit, 0);
    window.show();
    for (const auto& c : cases) {
        for (bool shiftInsert : {false, true}) {
            SCOPED_TRACE(std::string(c.pasted) + (shiftInsert ? " by Shift+Insert" : " by Ctrl+V"));
            delete edit;
            edit = new QLineEdit(&window);
            OneLine::Keep(edit, c.flags);
            edit->show();
            edit->setFocus();
            Paste(edit, QString::fromUtf8(c.pasted), shiftInsert);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.field));
            EXPECT_EQ(NoteSaying(edit, QString::fromUtf8(c.note)), QString::fromUtf8(c.note));
        }
    }
    // Set by the program (a title read back, a value handed over).
    edit->setText(QStringLiteral("A\nB"));
    EXPECT_EQ(edit->text(), QStringLiteral("A B"));
}

TEST(OneLineField, TextLongerThanTheFieldIsCutAndTheCutSaid)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setMaxLength(255);
    OneLine::Keep(edit, 0);
    window.show();
    edit->setFocus();
    Paste(edit, QString(10000, QLatin1Char('x')), false);
    EXPECT_EQ(edit->text().size(), 255);
    EXPECT_EQ(NoteOf(edit), QStringLiteral("Cut to 255 characters: the field holds no more"));
    // A text that fits says nothing.
    auto* other = new QLineEdit(&window);
    other->setMaxLength(255);
    OneLine::Keep(other, 0);
    other->show();
    other->setFocus();
    Paste(other, QStringLiteral("short"), false);
    EXPECT_EQ(NoteOf(other), QString());
}

TEST(OneLineField, ABoxForAOneByteFileLeavesOutWhatTheFileCannotKeep)
{
    QPlainTextEdit box;
    OneLine::KeepFileText(&box);
    box.show();
    box.setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("cq \U0001F600 de g4tst\n\u00e9t\u00e9 \u2713"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    const QString said =
        QString::fromUtf8("Left out: \U0001F600\u2713 (the file keeps only Western European letters and signs)");
    EXPECT_EQ(NoteSaying(&box, said), said);
    EXPECT_EQ(box.toPlainText(), QString::fromUtf8("cq  de g4tst\n\u00e9t\u00e9 "));
}

TEST(OneLineField, JoinedAndUnkeepable)
{
    EXPECT_EQ(OneLine::Joined(QStringLiteral("a\r\n\r\nb\n")), QStringLiteral("a  b "));
    EXPECT_EQ(OneLine::Unkeepable(QString::fromUtf8("\u00ff\u0100\U0001F600\u0100")), QString::fromUtf8("\u0100\U0001F600"));
}
