/*
 * Moves a QPlainTextEdit's text to and from lines and files: appending a line, deleting lines at
 * the caret, and saving or loading through a file chooser. Deleting and saving go through
 * GetEditLines and SetEditLines, so the whole text is rebuilt from lines. Saving and loading both
 * keep the text to one byte a character, and show what could not be kept in a note under the edit.
 */
#include "brevio/tools/EditText.h"

#include "brevio/core/TxFileText.h"
#include "platform/Prompter.h"
#include "shared/TextFile.h"
#include "shared/ui/OneLineField.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

void AppendEditLine(QPlainTextEdit* pEdit, const QString& strLine)
{
    const CWaitCursor wait;
    // An empty edit takes the line as its whole text, so no newline comes first; otherwise "a"
    // plus "b" becomes "a\nb".
    if (pEdit->document()->isEmpty()) {
        pEdit->setPlainText(strLine);
        return;
    }
    QTextCursor cursor(pEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + strLine);
}

int DeleteEditLines(QPlainTextEdit* pEdit, int nCount)
{
    const CWaitCursor wait;
    // Both the scroll position and the caret line are taken before SetEditLines replaces the text.
    const int firstVisible = pEdit->verticalScrollBar()->value();
    const int caretLine = pEdit->textCursor().blockNumber();
    QStringList lines;
    GetEditLines(pEdit, lines);
    if (caretLine < lines.size() && nCount > 0)
        lines.erase(lines.begin() + caretLine, lines.begin() + std::min<qsizetype>(lines.size(), caretLine + nCount));
    SetEditLines(pEdit, lines);
    pEdit->verticalScrollBar()->setValue(firstVisible);
    return 1;
}

namespace {

QString StartName(const QString& strDefaultName)
{
    // Only the file name is kept: "dir/name.txt" starts the chooser on "name.txt".
    return strDefaultName.isEmpty() ? QString() : QFileInfo(strDefaultName).fileName();
}

} // namespace

void SaveEditTextToFile(QWidget* pParent, QPlainTextEdit* pEdit, const QString& strDefaultName)
{
    QString path = StartName(strDefaultName);
    if (!ChooseTextFileToSave(pParent, path))
        return;
    QStringList lines;
    GetEditLines(pEdit, lines);
    // The file keeps one byte a character: said, never a silent "?".
    QString note;
    // This pass over the joined text only gathers the note; the per-line passes below convert
    // without one.
    OneLine::Kept(lines.join(QLatin1Char('\n')), &note);
    for (QString& line : lines)
        line = OneLine::Kept(line, nullptr);
    CTextFile(path, false).WriteLines(lines, false);
    if (!note.isEmpty())
        CFieldNote::Show(pEdit, note);
}

int LoadEditTextFromFile(QWidget* pParent, QPlainTextEdit* pEdit, const QString& strDefaultName)
{
    QString path = StartName(strDefaultName);
    if (!ChooseTextFileToOpen(pParent, path))
        return 0;
    const CWaitCursor wait;
    // The text goes on air: read as Tx > Open File reads, in the encoding
    // the file was written in, a file that is no text refused, a long one cut.
    const CTxFileText::Result file = CTxFileText::Read(path);
    switch (file.outcome) {
    case CTxFileText::Outcome::Unreadable:
        platform::errorBox(pParent, QStringLiteral("Error opening %1 -").arg(QDir::toNativeSeparators(path)),
                           file.strError);
        return 0;
    case CTxFileText::Outcome::NotText:
        platform::messageBox(pParent, CTxFileText::NotTextMessage(path), QStringLiteral("Open"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
        return 0;
    case CTxFileText::Outcome::Text:
        break;
    }
    // The text is split on "\r\n"; an empty file gives no lines rather than one empty line.
    SetEditLines(pEdit, file.strText.isEmpty() ? QStringList() : file.strText.split(QStringLiteral("\r\n")));
    // The text goes on air: what PSK31 cannot send was left out as it was read.
    if (!file.strLeftOut.isEmpty())
        CFieldNote::Show(pEdit, OneLine::LeftOutOnAir(file.strLeftOut));
    // The warning about the cut comes after the shortened text is already in the edit.
    if (file.bCut)
        platform::messageBox(pParent, CTxFileText::CutMessage(path, file), QStringLiteral("Open"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
    return 1;
}
