#pragma once
// One-line fields take one line. Text comes into a field by typing, by the
// three pastes (Ctrl+V or Shift+Insert, the context menu, a middle click),
// by a drop and from the program; whichever way, a line break in it becomes
// one space, so that a title or a search text never breaks the line of the
// file it is kept in. A field may ask for more: no blanks (a callsign), or
// only the characters its file can keep (the definition files keep one byte
// a character). What a field refuses or cuts (its most characters) it says
// at once, in a note under the field.
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;
class QTextDocument;
class QTimer;

namespace OneLine {

enum Flag {
    // Blanks at either end go; a blank inside is refused (a callsign).
    NoBlanks = 1,
    // Characters beyond Latin-1 (an emoji) are left out, and said.
    FileText = 2,
};

// The text with each line break (CR LF, CR, LF, and the Unicode line, next-
// line and paragraph separators) turned into one space.
QString Joined(const QString& strText);
// The characters of the text that a one-byte file cannot keep, each once.
QString Unkeepable(const QString& strText);
// Whether text that goes on air keeps the character: the Western European
// letters and signs of the one-byte set the files keep, line ends, tabs and
// backspaces. Any other control character (a form feed, a zero byte, an
// escape) would go on air as a code that no receiver shows.
bool SendsOnAir(QChar c);
// The text without what cannot go on air; what went, in its order, is added
// to *pLeftOut.
QString KeptOnAir(const QString& strText, QString* pLeftOut);
// The note for characters left out of text that goes on air (given as they
// were left out, repeats and all): each letter once as itself, each control
// character once by its name.
QString LeftOutOnAir(const QString& strChars);
// What was left out of a file written (its path) because it cannot keep it.
QString LeftOutOfFile(const QString& strPath, const QString& strChars);
// The text without what a one-byte file cannot keep, and the note saying
// what went (empty when nothing did).
QString Kept(const QString& strText, QString* pNote);
// Whether a box's text keeps the character in a one-byte file (and on air):
// the document's own line and paragraph ends are line ends there.
bool KeepsInBox(QChar c);
// Takes what a box's text cannot keep out of the document from nFrom up to
// nTo, in one edit step; the note saying what went (on air: what PSK31
// cannot send, SendsOnAir), empty when nothing did.
QString LeaveOutUnkeepable(QTextDocument* pDoc, int nFrom, int nTo, bool bOnAir);
// The field keeps to one line (and to the flags) however text comes in.
// The field must not have a validator of its own.
void Keep(QLineEdit* pEdit, int nFlags = 0);
// A multi-line box whose text goes into a one-byte file (and on air, when
// said): what it cannot keep is left out, and said.
void KeepFileText(QPlainTextEdit* pEdit, bool bOnAir = false);

} // namespace OneLine

// The validator Keep installs.
class COneLineValidator : public QValidator {
    Q_OBJECT
public:
    COneLineValidator(int nFlags, QLineEdit* pEdit);
    State validate(QString& input, int& pos) const override;
    // Why the last text was refused, once.
    QString TakeRefusal() const;

private:
    int m_nFlags;
    QLineEdit* m_pEdit;
    mutable QString m_strRefusal;
};

// The note under a field that says what it refused or cut: it stays a few
// seconds, or until the field loses the keyboard.
class CFieldNote : public QLabel {
    Q_OBJECT
public:
    // Under the field, or under the rectangle of the field given (a caret).
    static void Show(QWidget* pField, const QString& strText, const QRect& under = QRect());
    static constexpr int kShownMs = 6000;

private:
    explicit CFieldNote(QWidget* pField);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_pField;
    QTimer* m_pTimer;
};
