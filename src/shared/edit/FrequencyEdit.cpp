#include "shared/edit/FrequencyEdit.h"

#include "shared/RegisteredEvent.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QShowEvent>

namespace {
// The same number as the program's RegisteredMessage::nMsgUpdate: a
// registered message is numbered by its name.
uint32_t updateMessage()
{
    static const uint32_t message = RegisterWindowMessage("RegisteredMessage::nMsgUpdate");
    return message;
}

// atol: leading blanks, an optional sign, then digits up to the first other
// character.
int64_t leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u < '0' || u > '9')
            break;
        value = value * 10 + (u - '0');
        if (value > INT64_C(0xFFFFFFFFFF))
            break;
    }
    return negative ? -value : value;
}
} // namespace

CFrequencyEdit::CFrequencyEdit(QWidget* parent) : COXMaskedEdit(QString(), parent)
{
    SetInsertMode(false);
}

CFrequencyEdit::~CFrequencyEdit() = default;

void CFrequencyEdit::SetFrequency(uint32_t hz)
{
    SetInputText(QString::asprintf("%8.8u", unsigned(hz / 10)), 0, true);
    // Shown as typing and validation leave it, leading zeros as blanks: a
    // field set without a Validate after it would show "014.080.00" beside
    // another's "_14.060.00".
    Validate();
}

uint32_t CFrequencyEdit::GetFrequency() const
{
    // Read as the field shows it once tidied: "116" typed into the first
    // places of an offset field is 116 MHz, not 0.116.
    QString digits = m_nReformat && HasMask() ? TidiedInput(GetInputText()) : GetInputText();
    digits.remove(GetPromptChar());
    const int64_t value = leadingNumber(digits) * m_nMultiplier;
    return value < 0 ? 0u : uint32_t(value);
}

void CFrequencyEdit::UseDisplayFont()
{
    auto font = std::make_unique<QFont>(QStringLiteral("Courier"), 10);
    font->setStyleHint(QFont::TypeWriter);
    font->setFixedPitch(true);
    setFont(*font);
    m_pFont = std::move(font);
}

bool CFrequencyEdit::Validate()
{
    if (!m_nReformat || !HasMask())
        return true;
    const int caret = SelectionStart();
    const QString original = GetInputText();
    const QString input = TidiedInput(original);
    if (input != original) {
        // Tidying what is there is no new text: the entry goes on as it was,
        // and the value is the one the field had, so nothing has changed.
        m_bValidating = true;
        ReformatInput(input);
        m_bValidating = false;
        setCursorPosition(qBound(0, caret, text().size()));
    }
    return true;
}

QString CFrequencyEdit::TidiedInput(const QString& original) const
{
    const QChar prompt = GetPromptChar();
    QString input = original;

    bool onlyPrompts = true;
    for (QChar c : input)
        onlyPrompts = onlyPrompts && c == prompt;
    if (onlyPrompts)
        return input;

    // A number typed into the leading group is right-aligned: 7 in the first
    // of three places becomes 007.
    const int n = NextGroupPoint(0);
    if (n > 0 && n <= input.size()) {
        QString lead = input.left(n);
        bool any = false;
        for (QChar c : lead)
            any = any || c != prompt;
        if (any) {
            lead.replace(prompt, QLatin1Char(' '));
            lead.remove(QLatin1Char(' '));
            const int64_t value = leadingNumber(lead);
            QString padded = QString::number(qMax<int64_t>(0, value)).rightJustified(n, QLatin1Char('0'));
            input.replace(0, n, padded.right(n));
        }
    }

    input.replace(prompt, QLatin1Char('0'));
    const bool zero = input.count(QLatin1Char('0')) == input.size();
    if (m_bShowsZero && zero)
        return input;
    // A zero shows as one, "0.000.00": hidden whole, it would look like a
    // field nobody filled in.
    const int keep = zero ? (n > 0 && n <= input.size() ? n - 1 : int(input.size()) - 1) : int(input.size());
    for (int i = 0; i < keep && input.at(i) == QLatin1Char('0'); ++i)
        input[i] = prompt;
    return input;
}

bool CFrequencyEdit::IsGroupPoint(int position) const
{
    const MaskModel& model = Model();
    if (position < 0 || position >= model.Count() || model.IsInputPosition(position))
        return false;
    const CMaskData& d = model.At(position);
    return d.m_nType == CMaskData::Decimal || d.m_cChar == QLatin1Char('.');
}

int CFrequencyEdit::NextGroupPoint(int position) const
{
    for (int p = qMax(0, position); p < Model().Count(); ++p)
        if (IsGroupPoint(p))
            return p;
    return -1;
}

bool CFrequencyEdit::StartsNewEntry(QChar c) const
{
    if (!m_nReformat || isReadOnly() || hasSelectedText() || NextGroupPoint(0) < 0)
        return false;
    if (!c.isDigit() && c != QLatin1Char('.'))
        return false;
    // Put past the last place (End, a click on the unit), the caret has
    // nothing to overwrite: what is typed there is a new frequency, not
    // dropped. Reached there by typing, the field is full.
    if (Model().NextInputPosition(cursorPosition()) >= Model().Count())
        return m_bRunOpen && m_strRun.isEmpty();
    return !m_bEditInPlace && cursorPosition() == Model().NextInputPosition(0);
}

void CFrequencyEdit::BeginNewEntry()
{
    m_bEditInPlace = false;
    BeginRun();
    setCursorPosition(Model().NextInputPosition(0));
}

void CFrequencyEdit::BeginRun()
{
    m_strRun.clear();
    m_bRunOpen = true;
}

bool CFrequencyEdit::RelayRun()
{
    const int point = NextGroupPoint(0);
    if (m_strRun.isEmpty() || point <= 0)
        return false;
    int places = 0;
    for (int p = 0; p < point; ++p)
        places += Model().IsInputPosition(p) ? 1 : 0;
    if (m_strRun.size() > places)
        return false;
    QString input(Model().InputCount(), GetPromptChar());
    input.replace(places - int(m_strRun.size()), int(m_strRun.size()), m_strRun);
    EditableModel().SetInputText(input, 0, true);
    UpdateWindowText(-1);
    setCursorPosition(Model().NextInputPosition(point + 1));
    PostUpdate();
    return true;
}

void CFrequencyEdit::OnInputSet()
{
    if (!m_bValidating) {
        m_bEditInPlace = false;
        BeginRun();
    }
}

void CFrequencyEdit::focusInEvent(QFocusEvent* event)
{
    // Tabbing in leaves the caret on the first place, ready for a new
    // frequency; coming back to the window leaves it where it was.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
        || reason == Qt::OtherFocusReason) {
        m_bEditInPlace = false;
        BeginRun();
    }
    COXMaskedEdit::focusInEvent(event);
}

void CFrequencyEdit::mousePressEvent(QMouseEvent* event)
{
    // A click on the first place is how a new operator gets into the field
    // to type a frequency; a click on any other place edits that place.
    m_bEditInPlace = false;
    BeginRun();
    COXMaskedEdit::mousePressEvent(event);
}

void CFrequencyEdit::showEvent(QShowEvent* event)
{
    COXMaskedEdit::showEvent(event);
    QWidget* shownIn = window();
    if (shownIn == m_pWatchedWindow || shownIn == this)
        return;
    if (m_pWatchedWindow)
        m_pWatchedWindow->removeEventFilter(this);
    m_pWatchedWindow = shownIn;
    shownIn->installEventFilter(this);
}

bool CFrequencyEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A box over the window refused what was typed (or asked something):
    // the field is as the window opened it, and the next frequency typed is
    // a new one, not an edit of the one refused.
    if (watched == m_pWatchedWindow && event->type() == QEvent::WindowUnblocked && m_nReformat && HasMask())
        BeginNewEntry();
    return COXMaskedEdit::eventFilter(watched, event);
}

void CFrequencyEdit::PostUpdate() { PostRegisteredMessage(this, updateMessage(), 0, 0); }

bool CFrequencyEdit::event(QEvent* event)
{
    if (CRegisteredEvent* message = CRegisteredEvent::As(event, updateMessage())) {
        Validate();
        message->SetResult(0);
        return true;
    }
    return COXMaskedEdit::event(event);
}

void CFrequencyEdit::OnChar(QChar c)
{
    if (!HasMask()) {
        COXMaskedEdit::OnChar(c);
        return;
    }
    if (c == QLatin1Char(' '))
        c = GetPromptChar();
    // Where the keyboard's decimal sign is a comma, the operator types one
    // for the point between the groups; the mask takes no comma, and
    // dropping it would run the groups together (7,1 read as 71).
    if (m_nReformat && c == QLatin1Char(','))
        c = QLatin1Char('.');
    if (StartsNewEntry(c)) {
        // Nothing of the frequency shown stays: the places typed hold what
        // was typed, the others are read as zeros.
        EditableModel().ClearInput();
        UpdateWindowText(-1);
        setCursorPosition(Model().NextInputPosition(0));
        m_bEditInPlace = true;
        BeginRun();
    }
    const bool selection = hasSelectedText();
    const int from = SelectionStart();
    const int caret = cursorPosition();
    const QString shown = text();
    // Typing over a selection starts where the selection did.
    if (selection)
        BeginRun();

    if (c.unicode() == 8)
        m_bEditInPlace = true;
    if (m_nReformat && c.unicode() == 8 && !selection && caret > 0) {
        // Backspace blanks the digit before the caret and steps over a dot.
        const int before = caret - 1;
        if (!IsGroupPoint(before) && EditableModel().IsInputPosition(before)
            && shown.at(before) != GetPromptChar()) {
            EditableModel().ReplaceChar(GetPromptChar(), before);
            UpdateWindowText(-1);
            // The digit rubbed out is no longer one of those typed.
            if (!m_strRun.isEmpty())
                m_strRun.chop(1);
        }
        setCursorPosition(before);
        return;
    }

    if (m_nReformat && c == QLatin1Char('.') && !selection) {
        const bool first = m_bRunOpen;
        m_bRunOpen = false;
        // The digits typed before the first decimal sign are the megahertz,
        // wherever the caret was when the operator began typing them.
        if (first && RelayRun())
            return;
        // Pasted megahertz that do not fit are not spread over the kHz.
        if (first && IsPasting() && !m_strRun.isEmpty()) {
            RefuseInput();
            return;
        }
        if (IsGroupPoint(caret - 1))
            return;
        const int dot = NextGroupPoint(caret);
        if (dot >= 0) {
            // The dot has done its work by moving the caret into the next
            // group: passing it on would only be refused with a beep.
            setCursorPosition(dot + 1);
            PostUpdate();
            return;
        }
    }
    COXMaskedEdit::OnChar(c);
    // A digit that took its place counts among those typed.
    if (m_nReformat && m_bRunOpen && c.isDigit() && cursorPosition() > from)
        m_strRun += c;
}

bool CFrequencyEdit::PasteText(const QString& text)
{
    const bool editInPlace = m_bEditInPlace;
    const QString run = m_strRun;
    const bool runOpen = m_bRunOpen;
    const bool selected = hasSelectedText();
    const int selStart = SelectionStart();
    const int selEnd = SelectionEnd();
    const int caret = cursorPosition();
    // A frequency with its decimal sign is a whole one wherever it goes in:
    // its digits before the sign are the megahertz, however few places
    // are left after the caret.
    const QString keys = PastedKeys(text);
    const bool whole = !keys.isNull() && !isReadOnly() && m_nReformat && HasMask() && NextGroupPoint(0) >= 0
                       && (keys.contains(QLatin1Char('.')) || keys.contains(QLatin1Char(',')));
    if (whole) {
        deselect();
        BeginNewEntry();
    }
    if (COXMaskedEdit::PasteText(text))
        return true;
    m_bEditInPlace = editInPlace;
    m_strRun = run;
    m_bRunOpen = runOpen;
    if (selected)
        setSelection(caret == selStart ? selEnd : selStart, caret == selStart ? selStart - selEnd : selEnd - selStart);
    else
        setCursorPosition(caret);
    return false;
}

QString CFrequencyEdit::PastedKeys(const QString& given) const
{
    QString text = COXMaskedEdit::PastedKeys(given);
    if (text.isNull() || !m_nReformat || !HasMask() || NextGroupPoint(0) < 0)
        return text;
    static const QRegularExpression unit(QStringLiteral("\\s*MHz$"), QRegularExpression::CaseInsensitiveOption);
    text = text.trimmed().remove(unit);
    // Places the field shows empty, as copied from a field.
    while (text.startsWith(GetPromptChar()))
        text.remove(0, 1);
    if (text.isEmpty())
        return QString();
    // "14 074": which digits are the megahertz is anybody's guess.
    for (QChar c : text)
        if (c.isSpace())
            return QString();

    const MaskModel& model = Model();
    const int first = model.NextInputPosition(0);
    int last = -1;
    for (int p = 0; p < model.Count(); ++p)
        if (model.IsInputPosition(p))
            last = p;
    const bool whole = hasSelectedText() ? selectionStart() <= first && selectionEnd() > last
                                         : StartsNewEntry(QLatin1Char('1')) || model.IsInputEmpty();
    const bool hasPoint = text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
    if (whole && !hasPoint)
        text += QLatin1Char('.');
    return text;
}

bool CFrequencyEdit::PassesOverLiteral(QChar c, int position) const
{
    // The point between the groups is typed: it places the megahertz.
    if (m_nReformat && (IsGroupPoint(position) || c == QLatin1Char('.') || c == QLatin1Char(',')))
        return false;
    return COXMaskedEdit::PassesOverLiteral(c, position);
}

void CFrequencyEdit::OnKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Insert) {
        m_bEditInPlace = true;
        BeginRun();
    }
    COXMaskedEdit::OnKeyDown(event);
    // Home puts the caret where a new frequency begins, as a click there does.
    if (event->key() == Qt::Key_Home && !(event->modifiers() & Qt::ShiftModifier))
        m_bEditInPlace = false;
    if (!m_nReformat || !HasMask())
        return;
    const int caret = cursorPosition();
    if ((event->key() == Qt::Key_Right && IsGroupPoint(caret - 1))
        || (event->key() == Qt::Key_Left && IsGroupPoint(caret)))
        PostUpdate();
}
