/*
 * Models a masked input field without any widget. SetMask turns each mask character into a
 * CMaskData position: a separator, a literal, or an input position that starts out holding the
 * prompt character. The input text is the sequence of input positions, read and refilled in order
 * by SetInputText. Every editing primitive works by rebuilding that sequence and refilling it from
 * input index 0. DeleteRange, InsertChar, TypeChar, Backspace and Delete all work this way, so
 * characters after an edit shift across literals.
 */
#include "shared/edit/MaskModel.h"

#include <QLocale>

// Digits are ASCII '0' to '9' only, but letters are any Unicode letter. Separator, escaped and
// literal positions accept nothing.
bool CMaskData::IsValidInput(QChar c) const
{
    const ushort u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    switch (m_nType) {
    case Digit:
        return digit;
    case AlphaNumeric:
        return digit || c.isLetter();
    case Alpha:
    case Upper:
    case Lower:
        return c.isLetter();
    case AnyChar:
        // Printable ASCII, so the blank (32) passes here and in no other type.
        return u >= 32 && u <= 126;
    case Hex:
        return digit || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    default:
        return false;
    }
}

QChar CMaskData::Converted(QChar c) const
{
    if (m_nType == Upper)
        return c.toUpper();
    if (m_nType == Lower)
        return c.toLower();
    return c;
}

MaskModel::MaskModel() = default;

// The separators are indexed by type number (Decimal 0 to Date 3), so m_nType can index
// m_separators directly.
void MaskModel::SetSeparators(QChar decimal, QChar thousands, QChar time, QChar date)
{
    m_separators[0] = decimal;
    m_separators[1] = thousands;
    m_separators[2] = time;
    m_separators[3] = date;
    // Positions already built from a mask are redrawn too, so a separator change takes effect
    // without calling SetMask again.
    for (CMaskData& d : m_positions)
        if (d.m_nType >= CMaskData::Decimal && d.m_nType <= CMaskData::Date)
            d.m_cChar = m_separators[d.m_nType];
}

static QChar firstSeparatorIn(const QString& format, QChar fallback)
{
    // The separator of a time or date format is its first character that is
    // neither a field letter nor a blank.
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    // A format made only of letters, blanks and quote marks gives the caller's default.
    return fallback;
}

// This must run before SetMask for the mask's separator positions to show the locale's characters.
void MaskModel::UseLocaleSeparators()
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    SetSeparators(decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0),
                  group.isEmpty() ? QLatin1Char(',') : group.at(0),
                  firstSeparatorIn(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':')),
                  firstSeparatorIn(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/')));
}

// Rebuilds every position, discarding held input. For example, "##/##" with the blank prompt gives
// Digit, Digit, Date, Digit, Digit and shows "  /  ".
void MaskModel::SetMask(const QString& mask)
{
    m_positions.clear();
    for (int i = 0; i < mask.size(); ++i) {
        CMaskData d;
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '.': d.m_nType = CMaskData::Decimal; break;
        case ',': d.m_nType = CMaskData::Thousands; break;
        case ':': d.m_nType = CMaskData::Time; break;
        case '/': d.m_nType = CMaskData::Date; break;
        case '#': d.m_nType = CMaskData::Digit; break;
        case 'A': d.m_nType = CMaskData::AlphaNumeric; break;
        case '?': d.m_nType = CMaskData::Alpha; break;
        case '>': d.m_nType = CMaskData::Upper; break;
        case '<': d.m_nType = CMaskData::Lower; break;
        case '&': d.m_nType = CMaskData::AnyChar; break;
        case 'X': d.m_nType = CMaskData::Hex; break;
        case '\\':
            // A backslash with nothing after it stands for itself.
            if (i + 1 < mask.size()) {
                d.m_nType = CMaskData::Escaped;
                // The pre-increment consumes the escaped character, so "\#" is one literal
                // position, not two.
                d.m_cChar = mask.at(++i);
            } else {
                d.m_nType = CMaskData::Literal;
                d.m_cChar = c;
            }
            break;
        default:
            d.m_nType = CMaskData::Literal;
            d.m_cChar = c;
            break;
        }
        // Separators show the current separator, not the mask character: "." shows a comma if the
        // decimal separator is ','.
        if (d.IsInputPosition())
            d.m_cChar = m_cPrompt;
        else if (d.m_nType <= CMaskData::Date)
            d.m_cChar = m_separators[d.m_nType];
        m_positions.push_back(d);
    }
}

// Rebuilds the mask from the types, so SetMask(GetMask()) gives the same positions.
QString MaskModel::GetMask() const
{
    // Indexed by type 0 to 10, so its order must match the Type enum.
    static const char kMaskChars[] = ".,:/#A?><&X";
    QString mask;
    for (const CMaskData& d : m_positions) {
        // Escaped positions are re-prefixed with a backslash so they are not read back as mask
        // characters.
        if (d.m_nType <= CMaskData::Hex)
            mask += QLatin1Char(kMaskChars[d.m_nType]);
        else if (d.m_nType == CMaskData::Escaped)
            mask += QLatin1Char('\\') + QString(d.m_cChar);
        else
            mask += d.m_cChar;
    }
    return mask;
}

bool MaskModel::IsInputPosition(int position) const
{
    return position >= 0 && position < Count() && At(position).IsInputPosition();
}

bool MaskModel::SetPromptChar(QChar prompt)
{
    const ushort u = prompt.unicode();
    // A refused prompt leaves the prompt and every position unchanged.
    if (u == 0 || u == 10 || u == 13 || u == 127)
        return false;
    // Only positions holding the old prompt change. An input character that happens to equal the
    // new prompt reads as blank from then on.
    for (CMaskData& d : m_positions)
        if (d.IsInputPosition() && d.m_cChar == m_cPrompt)
            d.m_cChar = prompt;
    m_cPrompt = prompt;
    return true;
}

QString MaskModel::GetInputText() const
{
    QString text;
    for (const CMaskData& d : m_positions)
        if (d.IsInputPosition())
            text += d.m_cChar;
    return text;
}

QString MaskModel::GetFormattedText() const
{
    QString text;
    text.reserve(Count());
    for (const CMaskData& d : m_positions)
        text += d.m_cChar;
    return text;
}

// The first start characters of the current input are kept, and text is appended after them. The
// result then refills every input position from the first one.
bool MaskModel::SetInputText(const QString& text, int start, bool raw)
{
    QString source = GetInputText().left(qMax(0, start));
    if (raw) {
        source += text;
    } else {
        QString cleaned = text;
        // When not raw, prompt characters in text are dropped. When raw, they are kept and blank
        // the position they land on, which is how DeleteRange and InsertChar carry empty positions
        // along.
        cleaned.remove(m_cPrompt);
        source += cleaned;
    }

    bool ok = true;
    int k = 0;
    // Each input position takes the next source character that it accepts. For example, "##"
    // filled from "1a2" skips 'a' and holds "12", and the call returns false. Source characters
    // left over after the last position are ignored without failing.
    for (CMaskData& d : m_positions) {
        if (!d.IsInputPosition())
            continue;
        // Once the source is used up, the remaining positions are blanked.
        if (k >= source.size()) {
            d.m_cChar = m_cPrompt;
            continue;
        }
        while (k < source.size()) {
            const QChar c = source.at(k++);
            if (c == m_cPrompt || d.IsValidInput(c)) {
                d.m_cChar = c == m_cPrompt ? c : d.Converted(c);
                break;
            }
            ok = false;
        }
    }
    return ok;
}

void MaskModel::ClearInput()
{
    for (CMaskData& d : m_positions)
        if (d.IsInputPosition())
            d.m_cChar = m_cPrompt;
}

bool MaskModel::IsInputEmpty() const
{
    for (const CMaskData& d : m_positions)
        if (d.IsInputPosition() && d.m_cChar != m_cPrompt)
            return false;
    return true;
}

// Counts the input positions before position, so the cost grows with the position. It returns -1
// when position is not an input position.
int MaskModel::InputIndexFromPosition(int position) const
{
    if (!IsInputPosition(position))
        return -1;
    int index = 0;
    for (int p = 0; p < position; ++p)
        if (At(p).IsInputPosition())
            ++index;
    return index;
}

int MaskModel::PositionFromInputIndex(int index) const
{
    if (index < 0)
        return -1;
    // The post-decrement finds the index-th input position. For example, with mask "(##)" index 1
    // gives position 2.
    for (int p = 0; p < Count(); ++p)
        if (At(p).IsInputPosition() && index-- == 0)
            return p;
    return -1;
}

int MaskModel::InputCount() const
{
    int n = 0;
    for (const CMaskData& d : m_positions)
        n += d.IsInputPosition() ? 1 : 0;
    return n;
}

int MaskModel::NextInputPosition(int position) const
{
    for (int p = qMax(0, position); p < Count(); ++p)
        if (At(p).IsInputPosition())
            return p;
    // Count() means there is no input position at or after position. Callers take it as "end of
    // field".
    return Count();
}

// For example, with "##/##" and the caret on the '/' (position 2), the nearest input to the left
// is 1, so 2 is returned.
int MaskModel::PreviousInputPosition(int position) const
{
    if (IsInputPosition(position))
        return position;
    // The caret rests just right of the nearest input position on the left.
    for (int p = qMin(position, Count()) - 1; p >= 0; --p)
        if (At(p).IsInputPosition())
            return p + 1;
    // Nothing input lies to the left, so the caret moves forward instead.
    return NextInputPosition(position);
}

bool MaskModel::RangeHasInput(int start, int end) const
{
    for (int p = qMax(0, start); p < qMin(end, Count()); ++p)
        if (At(p).IsInputPosition())
            return true;
    return false;
}

// Collects the input characters outside [start, end) and refills from the first position, so later
// characters move left. For example, "12/34" with [0,1) deleted becomes "23/4 ". The count
// includes positions that held only the prompt.
int MaskModel::DeleteRange(int start, int end)
{
    QString kept;
    int removed = 0;
    for (int p = 0; p < Count(); ++p) {
        if (!At(p).IsInputPosition())
            continue;
        if (p >= start && p < end)
            ++removed;
        else
            kept += At(p).m_cChar;
    }
    if (removed > 0)
        SetInputText(kept, 0, true);
    return removed;
}

// Inserts at the input index of the first input position at or after position. The last input
// character is pushed out of the field.
int MaskModel::InsertChar(QChar c, int position)
{
    const int at = NextInputPosition(position);
    const QString before = GetInputText();
    // With no input position ahead, c is appended past the last position, where SetInputText
    // ignores it.
    const int index = at < Count() ? InputIndexFromPosition(at) : before.size();
    QString chars = before;
    chars.insert(index, c);
    // The shift can also move an existing character into a position that refuses it, such as a
    // letter into a digit. That refuses the whole insert, and the previous input is restored.
    if (!SetInputText(chars, 0, true)) {
        SetInputText(before, 0, true);
        return -1;
    }
    return at;
}

// Overwrites a single position and moves nothing. The prompt character is allowed and blanks the
// position.
int MaskModel::ReplaceChar(QChar c, int position)
{
    if (!IsInputPosition(position))
        return -1;
    CMaskData& d = m_positions[size_t(position)];
    if (c != m_cPrompt && !d.IsValidInput(c))
        return -1;
    d.m_cChar = c == m_cPrompt ? c : d.Converted(c);
    return position;
}

// Walks the mask and the text together. Each run of non-input positions that is followed by an
// input position is cut from the text where it appears at the matching place. For example, "##/##"
// applied to "12/34" gives "1234".
QString MaskModel::StripLiterals(const QString& given) const
{
    QString text = given;
    int removed = 0;
    int i = 0;
    while (i < Count() && i < text.size()) {
        if (At(i).IsInputPosition()) {
            ++i;
            continue;
        }
        int j = i;
        QString run;
        while (j < Count() && !At(j).IsInputPosition())
            run += At(j++).m_cChar;
        // A trailing run is left in place. It would follow the last input and be ignored by
        // SetInputText anyway.
        if (j < Count()) {
            // Earlier removals have shifted the text left, so the mask index is corrected by the
            // number of characters removed.
            const int at = i - removed;
            if (text.mid(at, run.size()) == run) {
                text.remove(at, run.size());
                removed += run.size();
            }
        }
        i = j;
    }
    return text;
}

MaskModel::Edit MaskModel::TypeChar(QChar c, int selStart, int selEnd, bool insertMode)
{
    Edit e;
    const QString before = GetInputText();
    int result;
    if (selStart == selEnd) {
        // A caret on a literal refuses the key but moves the caret to the next input position.
        if (!IsInputPosition(selStart)) {
            e.rejected = true;
            e.caret = NextInputPosition(selStart);
            return e;
        }
        result = insertMode ? InsertChar(c, selStart) : ReplaceChar(c, selStart);
    } else {
        const int from = qMin(selStart, selEnd);
        const int to = qMax(selStart, selEnd);
        // A slip of the finger over a selection must not wipe what was selected.
        const std::vector<CMaskData> kept = m_positions;
        // A selection that covers only literals removes nothing. The key is then refused.
        if (DeleteRange(from, to) == 0) {
            e.rejected = true;
            e.caret = NextInputPosition(from);
            return e;
        }
        result = InsertChar(c, from);
        // The snapshot restores the deleted characters as well, so a refused key over a selection
        // changes nothing.
        if (result < 0) {
            m_positions = kept;
            e.rejected = true;
            return e; // caret -1: the selection stays
        }
    }
    // Reached only from the collapsed-selection branch, where the caret has not been set, so a
    // refused key leaves the caret at selStart.
    if (result < 0) {
        e.rejected = true;
        if (e.caret < 0)
            e.caret = selStart;
    } else {
        // The caret goes right after the typed character. The widget then moves it on past any
        // literals.
        e.caret = result + 1;
    }
    e.changed = GetInputText() != before;
    return e;
}

MaskModel::Edit MaskModel::Backspace(int selStart, int selEnd)
{
    Edit e;
    const QString before = GetInputText();
    int from = qMin(selStart, selEnd);
    const int to = qMax(selStart, selEnd);
    if (from != to && DeleteRange(from, to) > 0) {
        e.caret = from;
        e.changed = GetInputText() != before;
        return e;
    }
    // Caret -1 at the field start: nothing to delete.
    if (from <= 0)
        return e;
    // Deletes the nearest input position left of the caret, skipping literals. With no input
    // position there, the caret stays -1 and changed stays false.
    for (int p = qMin(from, Count()) - 1; p >= 0; --p) {
        if (At(p).IsInputPosition()) {
            DeleteRange(p, p + 1);
            e.caret = p;
            break;
        }
    }
    e.changed = GetInputText() != before;
    return e;
}

MaskModel::Edit MaskModel::Delete(int selStart, int selEnd)
{
    Edit e;
    int from = qMin(selStart, selEnd);
    int to = qMax(selStart, selEnd);
    // A collapsed caret deletes one position.
    if (from == to)
        to = from + 1;
    // A range of literals slides right until it covers an input position.
    while (from < Count() && !RangeHasInput(from, to)) {
        ++from;
        ++to;
    }
    // No input position lies right of the caret, so the result is nothing changed and caret -1.
    if (from >= Count())
        return e;
    const QString before = GetInputText();
    DeleteRange(from, to);
    e.caret = from;
    e.changed = GetInputText() != before;
    return e;
}
