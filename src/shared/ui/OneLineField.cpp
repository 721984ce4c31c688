/*
 * Keeps text fields to one line and to the characters that the file (one byte each, up to 0xFF) or
 * a PSK31 transmission can carry, and tells the operator in a brief note under the field what was
 * left out. Line breaks become spaces, with a CR LF pair taken as one. Unkeepable lists each
 * character above 0xFF once, and KeptOnAir and LeftOutOnAir sort out and name what cannot be sent.
 * Keep puts a COneLineValidator on a QLineEdit and shows its refusal, or a cut to the length
 * limit, when input is rejected. KeepFileText strips what a QPlainTextEdit cannot keep after each
 * insertion. CFieldNote is one reused note per field, hidden by its timer, by the field hiding, or
 * by the operator moving the focus on.
 */
#include "shared/ui/OneLineField.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// CR LF pairs are folded by the callers before this is asked, so each character here counts on its
// own.
bool IsLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The characters beyond Latin-1 taken out of the text; the caret moved
// with the text before it.
QString WithoutUnkeepable(const QString& strText, int* pPos)
{
    QString out;
    out.reserve(strText.size());
    // Each removed character before the caret pulls it back one: "a€b" with the caret at 3 gives
    // "ab" with the caret at 2. A surrogate pair is two units, and each unit moves the caret.
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i].unicode() <= 0xFF)
            out += strText[i];
        else if (pPos && i < *pPos)
            --*pPos;
    }
    return out;
}

QString LeftOutText(const QString& strChars)
{
    return QStringLiteral("Left out: %1 (the file keeps only Western European letters and signs)").arg(strChars);
}

} // namespace

namespace OneLine {

QString Joined(const QString& strText)
{
    QString out;
    out.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        // The CR of a CR LF pair is skipped, so "a\r\nb" gives "a b", not "a  b".
        if (strText[i] == QLatin1Char('\r') && i + 1 < strText.size() && strText[i + 1] == QLatin1Char('\n'))
            ++i;
        out += IsLineBreak(strText[i]) ? QChar(QLatin1Char(' ')) : strText[i];
    }
    return out;
}

QString Unkeepable(const QString& strText)
{
    QString chars;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i].unicode() <= 0xFF)
            continue;
        // A character beyond the first plane is two code units.
        const qsizetype n = strText[i].isHighSurrogate() && i + 1 < strText.size() ? 2 : 1;
        const QString one = strText.mid(i, n);
        if (!chars.contains(one))
            chars += one;
        i += n - 1;
    }
    return chars;
}

bool SendsOnAir(QChar c)
{
    const char16_t u = c.unicode();
    // Line ends, tab and backspace go out. Otherwise only printable ASCII and 0xA0 to 0xFF are
    // sent, which leaves out DEL and 0x80 to 0x9F.
    if (u == '\t' || u == '\b' || u == '\r' || u == '\n' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
        return true;
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
}

QString KeptOnAir(const QString& strText, QString* pLeftOut)
{
    QString kept;
    kept.reserve(strText.size());
    // This works in code units, so a character beyond the first plane goes to pLeftOut as two
    // adjacent halves, and Unkeepable there still reads them as one.
    for (const QChar c : strText) {
        if (SendsOnAir(c))
            kept += c;
        else if (pLeftOut)
            *pLeftOut += c;
    }
    return kept;
}

QString LeftOutOnAir(const QString& strChars)
{
    // A control character shows as nothing, or as a box: it is named.
    static const char* const kC0[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                        "BS",  "HT",  "LF",  "vertical tab", "form feed", "CR", "SO", "SI",
                                        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                        "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QStringList controls;
    for (const QChar c : strChars) {
        const char16_t u = c.unicode();
        QString name;
        // Controls below 0x20 are named from the table, along with DEL and 0x80 to 0x9F as
        // upper-case codes (0x9F gives "U+009F"). Printable one-byte characters are skipped, and
        // those above 0xFF are left to Unkeepable below.
        if (u < 0x20)
            name = QString::fromLatin1(kC0[u]);
        else if (u == 0x7F)
            name = QStringLiteral("DEL");
        else if (u >= 0x80 && u < 0xA0)
            name = QStringLiteral("U+%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
        else
            continue;
        if (!controls.contains(name))
            controls << name;
    }
    // Beyond the one-byte set, each once.
    const QString letters = Unkeepable(strChars);
    // An empty result means nothing was left out, and the callers then show no note.
    if (letters.isEmpty() && controls.isEmpty())
        return QString();
    QString said = letters;
    if (!controls.isEmpty())
        said += (letters.isEmpty() ? QString() : QStringLiteral(", ")) + controls.join(QStringLiteral(", "));
    const QString letterRule = QStringLiteral("PSK31 sends only Western European letters and signs");
    const QString controlRule = QStringLiteral("no control characters but line ends, tabs and backspaces");
    // The reason follows which lists are filled. A lone BEL gives "Left out: BEL (PSK31 sends no
    // control characters but line ends, tabs and backspaces)".
    const QString why = letters.isEmpty()    ? QStringLiteral("PSK31 sends ") + controlRule
                        : controls.isEmpty() ? letterRule
                                             : letterRule + QStringLiteral(", and ") + controlRule;
    return QStringLiteral("Left out: %1 (%2)").arg(said, why);
}

QString LeftOutOfFile(const QString& strPath, const QString& strChars)
{
    return QStringLiteral("\"%1\": ").arg(strPath) + LeftOutText(strChars);
}

QString Kept(const QString& strText, QString* pNote)
{
    const QString chars = Unkeepable(strText);
    if (pNote)
        *pNote = chars.isEmpty() ? QString() : LeftOutText(chars);
    // When there is nothing to remove, the text is returned as it came and the note is set empty.
    return chars.isEmpty() ? strText : WithoutUnkeepable(strText, nullptr);
}

bool KeepsInBox(QChar c)
{
    // Besides the one-byte set, the box keeps the two separator characters that mark line and
    // paragraph ends in the document.
    return c.unicode() <= 0xFF || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString LeaveOutUnkeepable(QTextDocument* pDoc, int nFrom, int nTo, bool bOnAir)
{
    QString chars;
    QTextCursor cursor(pDoc);
    cursor.beginEditBlock();
    // Walking back from the end keeps the earlier positions valid after each removal. Prepending
    // keeps the left-out characters in text order, and the single edit block makes all removals
    // one undo step.
    for (int at = nTo - 1; at >= nFrom; --at) {
        const QChar c = pDoc->characterAt(at);
        if (bOnAir ? SendsOnAir(c) : KeepsInBox(c))
            continue;
        chars.prepend(c);
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (chars.isEmpty())
        return QString();
    return bOnAir ? LeftOutOnAir(chars) : LeftOutText(Unkeepable(chars));
}

void Keep(QLineEdit* pEdit, int nFlags)
{
    if (!pEdit)
        return;
    // The validator is parented to the field, so it lives as long as the field does.
    auto* validator = new COneLineValidator(nFlags, pEdit);
    pEdit->setValidator(validator);
    QObject::connect(pEdit, &QLineEdit::inputRejected, pEdit, [pEdit, validator] {
        // Taking the refusal empties it, so a later rejection for length is not reported with an
        // old reason.
        QString why = validator->TakeRefusal();
        // Not the validator: more than the field holds came in.
        if (why.isEmpty() && pEdit->maxLength() > 0 && pEdit->text().size() >= pEdit->maxLength())
            why = QStringLiteral("Cut to %1 characters: the field holds no more").arg(pEdit->maxLength());
        if (!why.isEmpty())
            CFieldNote::Show(pEdit, why);
    });
}

void KeepFileText(QPlainTextEdit* pEdit, bool bOnAir)
{
    if (!pEdit)
        return;
    QObject::connect(pEdit->document(), &QTextDocument::contentsChange, pEdit, [pEdit, bOnAir](int from, int, int added) {
        // A change that only removes text adds nothing to check.
        if (added <= 0)
            return;
        // Out of this change's signal: the document is being edited.
        QTimer::singleShot(0, pEdit, [pEdit, bOnAir, from, added] {
            QTextDocument* doc = pEdit->document();
            const QString note =
                LeaveOutUnkeepable(doc, from, std::min(from + added, doc->characterCount() - 1), bOnAir);
            if (!note.isEmpty())
                CFieldNote::Show(pEdit, note);
        });
    });
}

} // namespace OneLine

COneLineValidator::COneLineValidator(int nFlags, QLineEdit* pEdit) : QValidator(pEdit), m_nFlags(nFlags), m_pEdit(pEdit) {}

QValidator::State COneLineValidator::validate(QString& input, int& pos) const
{

    QString text;
    text.reserve(input.size());
    int caret = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] == QLatin1Char('\r') && i + 1 < input.size() && input[i + 1] == QLatin1Char('\n')) {
            // A pair before the caret pulls it back one: "a\r\nb" with the caret at 4 gives "a b"
            // with the caret at 3.
            if (i < pos)
                --caret;
            ++i;
        }
        text += IsLineBreak(input[i]) ? QChar(QLatin1Char(' ')) : input[i];
    }
    // The text is still accepted once the characters are taken out, so the note is shown here and
    // not kept as a refusal.
    if (m_nFlags & OneLine::FileText) {
        const QString chars = OneLine::Unkeepable(text);
        if (!chars.isEmpty()) {
            text = WithoutUnkeepable(text, &caret);
            CFieldNote::Show(m_pEdit, LeftOutText(chars));
        }
    }
    if (m_nFlags & OneLine::NoBlanks) {
        qsizetype lead = 0;
        while (lead < text.size() && text[lead].isSpace())
            ++lead;
        qsizetype end = text.size();
        while (end > lead && text[end - 1].isSpace())
            --end;
        // With "  ab " and the caret at 5, lead is 2 and end is 4, so the caret becomes 3, clamped
        // to 2.
        caret = int(std::clamp<qsizetype>(caret - lead, 0, end - lead));
        text = text.mid(lead, end - lead);
        for (QChar c : std::as_const(text)) {
            // Any space left inside refuses the whole input, and the reason waits for the
            // inputRejected handler.
            if (c.isSpace()) {
                m_strRefusal = QStringLiteral("Not taken: this field has no spaces or line breaks");
                return Invalid;
            }
        }
    }
    input = text;
    // The clamp keeps the caret within the text after everything that was removed or trimmed.
    pos = std::clamp(caret, 0, int(text.size()));
    return Acceptable;
}

QString COneLineValidator::TakeRefusal() const
{
    QString why;
    why.swap(m_strRefusal);
    return why;
}

CFieldNote::CFieldNote(QWidget* pField)
    // It may lie over buttons for its few seconds: a click goes to what lies
    // under it. A tool tip's window would take the click (the X11 platform
    // ignores transparency for that kind), so it is a bare tool window.
    : QLabel(pField, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      m_pField(pField), m_pTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("CFieldNote"));
    // The keyboard stays in the field: the operator types on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(3);
    setWordWrap(true);
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &QWidget::hide);
    pField->installEventFilter(this);
}

void CFieldNote::Show(QWidget* pField, const QString& strText, const QRect& under)
{
    if (!pField)
        return;
    // The field's existing note is reused, so repeated messages replace its text and do not stack.
    auto* note = pField->findChild<CFieldNote*>(QString(), Qt::FindDirectChildrenOnly);
    if (!note)
        note = new CFieldNote(pField);
    note->setText(strText);
    // The note is at least 320 pixels wide, or the field's width if wider, and longer text wraps
    // within that.
    note->setMaximumWidth(std::max(pField->width(), 320));
    note->adjustSize();
    // The anchor is the given rectangle in the field's coordinates, or else the whole field; the
    // note goes 3 pixels below it.
    const QRect anchor = under.isValid() ? under : pField->rect();
    QPoint at = pField->mapToGlobal(QPoint(anchor.left(), anchor.bottom() + 3));
    if (const QScreen* screen = pField->screen()) {
        const QRect area = screen->availableGeometry();
        // The note is kept on screen sideways. If it would run past the bottom, it goes above the
        // anchor with a 2-pixel gap.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - note->width())));
        if (at.y() + note->height() > area.bottom())
            at.setY(pField->mapToGlobal(anchor.topLeft()).y() - note->height() - 2);
    }
    note->move(at);
    note->show();
    note->raise();
    // Restarting the timer means a repeated Show keeps the note up for the full time again.
    note->m_pTimer->start(kShownMs);
}

bool CFieldNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pField)
        return QLabel::eventFilter(watched, event);
    // The operator going on elsewhere ends the note; the window system
    // passing the focus about as the note shows does not.
    const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
    const bool movedOn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    if ((event->type() == QEvent::FocusOut && movedOn) || event->type() == QEvent::Hide)
        hide();
    return QLabel::eventFilter(watched, event);
}
