// Adding and deleting edit lines, and an edit's text to and from a file.
#include "brevio/tools/EditText.h"

#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

using testsupport::prompter;

namespace {

// Reads the edit back through GetEditLines into a fresh list, so each check compares every line at
// once.
QStringList Lines(const QPlainTextEdit& edit)
{
    QStringList lines;
    GetEditLines(&edit, lines);
    return lines;
}

TEST(EditText, AppendStartsAnEmptyEditOrAddsALine)
{
    QPlainTextEdit edit;
    AppendEditLine(&edit, QStringLiteral("first"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("first"));
    AppendEditLine(&edit, QStringLiteral("second"));
    EXPECT_EQ(Lines(edit), (QStringList{"first", "second"}));
    // An empty string still adds a line of its own, here a third, empty one.
    AppendEditLine(&edit, QString());
    EXPECT_EQ(Lines(edit), (QStringList{"first", "second", ""}));
}

TEST(EditText, DeleteRemovesLinesFromTheCaretAndKeepsTheView)
{
    QPlainTextEdit edit;
    // The widget is kept small so that forty lines overflow it and the scroll bar has a range;
    // otherwise setValue(10) would be clamped to 0.
    edit.resize(200, 60);
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("line %1").arg(i);
    SetEditLines(&edit, many);
    edit.show();
    edit.verticalScrollBar()->setValue(10);
    // The value is read back rather than assumed, since the scroll bar may clamp it.
    const int firstVisible = edit.verticalScrollBar()->value();
    QTextCursor caret(edit.document()->findBlockByNumber(12));
    edit.setTextCursor(caret);
    // Setting the caret may scroll to show it, so the view is put back first; the later check then
    // measures only what DeleteEditLines does.
    edit.verticalScrollBar()->setValue(firstVisible);
    EXPECT_EQ(DeleteEditLines(&edit, 3), 1);
    const QStringList lines = Lines(edit);
    ASSERT_EQ(lines.size(), 37);
    EXPECT_EQ(lines[11], QStringLiteral("line 11"));
    EXPECT_EQ(lines[12], QStringLiteral("line 15"));
    EXPECT_EQ(edit.verticalScrollBar()->value(), firstVisible);
    // More lines than are left: to the end.
    edit.setTextCursor(QTextCursor(edit.document()->findBlockByNumber(35)));
    DeleteEditLines(&edit, 10);
    EXPECT_EQ(Lines(edit).size(), 35);
    EXPECT_EQ(Lines(edit).last(), QStringLiteral("line 37"));
}

TEST(EditText, SavedAndLoadedThroughTheTextChoosers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("beacon.txt"));
    // With no file queued, the chooser acts as cancelled.
    prompter().clear();
    QPlainTextEdit edit;
    SetEditLines(&edit, {QStringLiteral("CQ CQ"), QStringLiteral("de G0XYZ"), QString()});
    SaveEditTextToFile(nullptr, &edit, QStringLiteral("/some/folder/PSK31 Beacon.txt"));  // cancelled
    EXPECT_FALSE(QFile::exists(path));
    prompter().m_files.push_back(path);
    SaveEditTextToFile(nullptr, &edit, QStringLiteral("PSK31 Beacon.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line ends with CR LF, and the trailing empty line writes nothing.
    EXPECT_EQ(file.readAll(), QByteArray("CQ CQ\r\nde G0XYZ\r\n"));
    file.close();
    // The prompter records each chooser's filters; the first filter offers TXT.
    EXPECT_TRUE(prompter().m_chooserFilters.value(0).contains(QStringLiteral("TXT")));

    QPlainTextEdit other;
    other.setPlainText(QStringLiteral("untouched"));
    // No file is queued, so the load is cancelled: it returns 0 and the text is kept.
    EXPECT_EQ(LoadEditTextFromFile(nullptr, &other, QStringLiteral("PSK31 Beacon.txt")), 0);
    EXPECT_EQ(other.toPlainText(), QStringLiteral("untouched"));
    prompter().m_files.push_back(path);
    EXPECT_EQ(LoadEditTextFromFile(nullptr, &other), 1);
    // A line end closes a line; the file holds two.
    EXPECT_EQ(Lines(other), (QStringList{"CQ CQ", "de G0XYZ"}));
    // Emptied so that nothing queued here reaches a later test.
    prompter().clear();
}

// Opened text as it was written: by an editor in UTF-8, or in one byte a
// character as this program writes it.
TEST(EditText, OpenedTextReadsAsItWasWritten)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same line in three encodings. The UTF-16 bytes carry a byte order mark and hold zeros,
    // so their length, 2 + 17 × 2 = 36, is given outright.
    const Case cases[] = {{"UTF-8", "QRV 73 de J\xc3\xbcrgen\n"},
                          {"Latin-1", "QRV 73 de J\xfcrgen\r\n"},
                          {"UTF-16", QByteArray("\xFF\xFEQ\0R\0V\0 \0""7\0""3\0 \0d\0e\0 \0J\0\xFC\0r\0g\0e\0n\0\n\0", 36)}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Each round reuses the path; opening WriteOnly replaces the previous round's bytes.
        const QString path = dir.filePath(QStringLiteral("beacon.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QPlainTextEdit edit;
        prompter().m_files.push_back(path);
        EXPECT_EQ(LoadEditTextFromFile(nullptr, &edit), 1);
        // The case's name tells which encoding failed.
        EXPECT_EQ(Lines(edit), QStringList{QStringLiteral("QRV 73 de J\u00fcrgen")}) << c.name;
    }
    prompter().clear();
}

// The beacon's text goes on air: a file that is no text is refused with a
// box and leaves the text as it was.
TEST(EditText, AFileThatIsNoTextIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("beacon.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first bytes of a program.
    file.write(QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0\x10\x10\0\0\0\0\0\0@\0\0\0"
                          "\0\0\0\0\x98\x31\0\0\0\0\0\0\0\0\0\0@\08\0\x0d\0@\0\x1f\0\x1e\0", 64));
    file.close();
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("untouched"));
    prompter().clear();
    prompter().m_files.push_back(path);
    // The load returns 0, keeps the old text and shows exactly one box, which names the path.
    EXPECT_EQ(LoadEditTextFromFile(nullptr, &edit), 0);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("untouched"));
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_EQ(prompter().m_boxes[0].text, path + QStringLiteral("\nThis is not a text file: nothing was taken from it."));
    prompter().clear();
}

} // namespace
