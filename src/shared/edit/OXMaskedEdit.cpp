/*
 * Implements a QLineEdit that edits through a MaskModel whenever a mask is set, and acts as a
 * plain line edit otherwise. Keys, input-method text, paste, drop and the context menu are all
 * turned into model edits. UpdateWindowText then writes the model's formatted text back and emits
 * editUpdate and editChange. Pasting raises m_nPasting, which holds back those signals and makes
 * refusals count instead of beeping, so a paste lands or is undone as a whole. Losing the focus
 * asks the owner through validateNotify, and the field takes the focus back when the input is
 * refused.
 */
#include "shared/edit/OXMaskedEdit.h"

#include "platform/Sound.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {
// The field that is taking the focus back after a rejected validation: the
// field it briefly passed the focus to must not validate in turn, or two
// rejecting fields would pass the focus back and forth for ever.
QPointer<COXMaskedEdit>& reclaimingField()
{
    // A function-local static created on first use. QPointer becomes null on its own if the field
    // is destroyed.
    static QPointer<COXMaskedEdit> field;
    return field;
}
} // namespace

COXMaskedEdit::COXMaskedEdit(const QString& mask, QWidget* parent) : QLineEdit(parent)
{
    // Must come before SetMask so separator positions show the locale's characters.
    m_model.UseLocaleSeparators();
    SetMask(mask);
}

COXMaskedEdit::~COXMaskedEdit() = default;

void COXMaskedEdit::SetMask(const QString& mask)
{
    m_model.SetMask(mask);
    // Without a mask the line edit's text is left as it is.
    if (m_model.HasMask())
        UpdateWindowText(0);
    OnInputSet();
}

QString COXMaskedEdit::GetMask() const { return m_model.GetMask(); }

bool COXMaskedEdit::SetPromptChar(QChar prompt)
{
    // The caret is saved because UpdateWindowText(-1) only clips it.
    const int caret = cursorPosition();
    const bool ok = m_model.SetPromptChar(prompt);
    if (m_model.HasMask()) {
        UpdateWindowText(-1);
        setCursorPosition(caret);
    }
    return ok;
}

QChar COXMaskedEdit::GetPromptChar() const { return m_model.GetPromptChar(); }

QString COXMaskedEdit::GetInputText() const
{
    // Without a mask the plain text is the input.
    return m_model.HasMask() ? m_model.GetInputText() : text();
}

bool COXMaskedEdit::SetInputText(const QString& text, int start, bool raw)
{
    const bool ok = m_model.SetInputText(text, start, raw);
    // The caret is placed at the first input position.
    UpdateWindowText(0);
    OnInputSet();
    return ok;
}

QString COXMaskedEdit::GetFormattedText() const { return m_model.GetFormattedText(); }

void COXMaskedEdit::ClearInput(bool keepMask)
{
    // Without keepMask, the mask is removed as well and the field becomes a plain, empty line
    // edit.
    if (keepMask && m_model.HasMask()) {
        m_model.ClearInput();
        UpdateWindowText(0);
        OnInputSet();
        return;
    }
    m_model.RemoveMask();
    // The depth is raised around every direct setText of the base class in this file.
    ++m_nUpdateDepth;
    QLineEdit::setText(QString());
    --m_nUpdateDepth;
    emit editUpdate();
    if (m_bNotifyChange)
        emit editChange();
    OnInputSet();
}

bool COXMaskedEdit::IsInputEmpty() const
{
    return m_model.HasMask() ? m_model.IsInputEmpty() : text().isEmpty();
}

int COXMaskedEdit::InputIndexFromPosition(int position) const { return m_model.InputIndexFromPosition(position); }
int COXMaskedEdit::PositionFromInputIndex(int index) const { return m_model.PositionFromInputIndex(index); }

void COXMaskedEdit::SetSeparators(QChar decimal, QChar thousands, QChar time, QChar date)
{
    m_model.SetSeparators(decimal, thousands, time, date);
    if (m_model.HasMask())
        UpdateWindowText(-1);
}

void COXMaskedEdit::SetWindowText(const QString& given)
{
    if (!m_model.HasMask()) {
        ++m_nUpdateDepth;
        QLineEdit::setText(given);
        --m_nUpdateDepth;
        emit editUpdate();
        emit editChange();
        return;
    }
    // A text from the program: the owner hears EN_UPDATE but no EN_CHANGE.
    m_bNotifyChange = false;
    // For example, with mask "##/##", giving "12/34" stores "1234" because the slash is cut out
    // first. Giving "1234" works as well.
    m_model.SetInputText(m_model.StripLiterals(given), 0, true);
    UpdateWindowText(0);
    m_bNotifyChange = true;
    OnInputSet();
}

void COXMaskedEdit::ReformatInput(const QString& input)
{
    // The previous flag is restored rather than set to true, so calls nested inside a
    // notification-free update stay quiet.
    const bool notify = m_bNotifyChange;
    m_bNotifyChange = false;
    SetInputText(input, 0, true);
    m_bNotifyChange = notify;
}

bool COXMaskedEdit::Validate() { return true; }

void COXMaskedEdit::OnInputRejected() { platform::beep(); }

// While pasting, RefuseInput only counts the refusal. PasteText undoes the whole paste and calls
// OnInputRejected once.
void COXMaskedEdit::RefuseInput()
{
    // Pasted text is refused as a whole, once.
    if (m_nPasting > 0)
        ++m_nPasteRejections;
    else
        OnInputRejected();
}

// Rewrites the whole shown text from the model. A caret of -1 leaves the caret where it was,
// clipped to the text.
void COXMaskedEdit::UpdateWindowText(int caret)
{
    ++m_nUpdateDepth;
    const int oldCaret = cursorPosition();
    const QString before = text();
    QLineEdit::setText(m_model.GetFormattedText());
    // setText puts the caret at the end, so the old caret is put back before any PlaceCaret.
    setCursorPosition(qMin(oldCaret, text().size()));
    --m_nUpdateDepth;
    // Pasted text is told once, when all of it is in. A key refused, or one
    // that typed the character already there, changed no value: an owner
    // that enables its Apply on a change must not hear of one.
    if (m_nPasting == 0) {
        // editUpdate is emitted even when the text did not change. editChange is emitted only on a
        // real difference.
        emit editUpdate();
        if (m_bNotifyChange && text() != before)
            emit editChange();
    }
    if (caret >= 0)
        PlaceCaret(caret);
}

void COXMaskedEdit::PlaceCaret(int position)
{
    // A caret on a literal moves right to the next input position.
    const int next = m_model.NextInputPosition(position);
    // Auto-advance only takes the focus on from a field that has it.
    if (m_bAutoAdvance && next == m_model.Count() && hasFocus() && m_nPasting == 0) {
        // When no other widget takes the focus, the caret goes to the end of this field.
        focusNextChild();
        if (!hasFocus())
            return;
    }
    setCursorPosition(next);
}

// With no selection, both ends are the caret, so callers see an empty range.
int COXMaskedEdit::SelectionStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int COXMaskedEdit::SelectionEnd() const
{
    return hasSelectedText() ? selectionEnd() : cursorPosition();
}

// The refusal is told first, and its beep or paste count happens even when nothing is redrawn.
void COXMaskedEdit::ApplyEdit(const MaskModel::Edit& edit)
{
    if (edit.rejected)
        RefuseInput();
    // Nothing changed and nowhere to go: the text and its selection stay as they are.
    if (edit.rejected && !edit.changed && edit.caret < 0)
        return;
    UpdateWindowText(edit.caret);
}

void COXMaskedEdit::OnChar(QChar c)
{
    if (!m_model.HasMask() || isReadOnly())
        return;
    // Code 8 is Backspace, which keyPressEvent also sends here. It deletes and never beeps.
    if (c.unicode() == 8) {
        const int from = SelectionStart();
        const int to = SelectionEnd();
        if (from == to && from == 0)
            return;
        const MaskModel::Edit e = m_model.Backspace(from, to);
        // With caret -1 (nothing deleted), PlaceCaret(from) still moves a caret on a literal to
        // the next input position.
        UpdateWindowText(e.caret >= 0 ? e.caret : from);
        return;
    }
    // Other control characters are ignored.
    if (c.unicode() < 32)
        return;
    ApplyEdit(m_model.TypeChar(c, SelectionStart(), SelectionEnd(), m_bInsertMode));
}

void COXMaskedEdit::OnKeyDown(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Delete: {
        if (isReadOnly())
            return;
        // A Delete that removes nothing returns caret -1, and the text is not rewritten.
        const MaskModel::Edit e = m_model.Delete(SelectionStart(), SelectionEnd());
        if (e.caret >= 0)
            UpdateWindowText(e.caret);
        return;
    }
    case Qt::Key_Insert:
        // Insert only toggles between inserting and overwriting. It does not touch the text.
        m_bInsertMode = !m_bInsertMode;
        return;
    case Qt::Key_Home:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (event->key() == Qt::Key_Down)
            cursorForward(shift); // a one-line field treats Down as Right
        else
            DefaultKeyProcessing(event);
        // A plain move snaps onto an input position. At the end of the field, this can
        // auto-advance the focus.
        if (!shift)
            PlaceCaret(SelectionStart());
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (event->key() == Qt::Key_Up)
            cursorBackward(shift);
        else
            DefaultKeyProcessing(event);
        // Moving left snaps to just after the nearest input position, so it never rests inside a
        // run of literals.
        if (!shift)
            setCursorPosition(m_model.PreviousInputPosition(SelectionStart()));
        return;
    default:
        DefaultKeyProcessing(event);
        return;
    }
}

void COXMaskedEdit::DefaultKeyProcessing(QKeyEvent* event)
{
    // For example, a word-deleting key binding changes the line edit's text. The check below
    // writes the model's text back without emitting any signal.
    QLineEdit::keyPressEvent(event);
    // Whatever the line edit's own bindings did to the text is undone: the
    // mask's content is the only truth.
    if (m_model.HasMask() && text() != m_model.GetFormattedText()) {
        const int caret = cursorPosition();
        ++m_nUpdateDepth;
        QLineEdit::setText(m_model.GetFormattedText());
        --m_nUpdateDepth;
        setCursorPosition(qMin(caret, text().size()));
    }
}

void COXMaskedEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Clipboard shortcuts go through the mask-aware handlers, not the line edit's own.
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    // Undo and Redo do nothing while a mask is set.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    switch (event->key()) {
    case Qt::Key_Backspace:
        OnChar(QChar(8));
        return;
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnKeyDown(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // With Ctrl, Alt or Meta held, the key is treated as a command and not as typed text.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!typed.isEmpty() && !command && typed.at(0).unicode() >= 32) {
        for (QChar c : typed)
            OnChar(c);
        return;
    }
    DefaultKeyProcessing(event);
}

void COXMaskedEdit::focusInEvent(QFocusEvent* event)
{
    // Records a click-given focus so the mousePressEvent that follows knows the field did not
    // already have it.
    m_bFocusFromClick = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
    // Focus given back by a closing menu or a window coming to the front
    // finds the operator's own selection, which the menu's Paste replaces.
    const bool givenBack = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    // A whole-text selection made on focus is replaced by a caret at the first input position.
    if (m_model.HasMask() && !givenBack && hasSelectedText() && selectionStart() == 0
        && selectedText().size() == text().size())
        PlaceCaret(0);
}

void COXMaskedEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_model.HasMask())
        return;
    // Switching windows or opening a menu keeps the focus within the window.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // The field handing the focus back is not validated. This is the guard described at
    // reclaimingField.
    if (reclaimingField() && reclaimingField() != this)
        return;

    MEN_VALIDATE_INFO info;
    info.hwndFrom = this;
    info.idFrom = property("controlId").toInt();
    emit validateNotify(info);
    // The owner's handler fills info. When it accepts, Validate() is still consulted unless
    // bDefaultValidation is cleared.
    if (info.bValid && (!info.bDefaultValidation || Validate()))
        return;

    OnInputRejected();
    // Stays set until the deferred refocus has run.
    reclaimingField() = this;
    const int caret = info.nCaretPos;
    // Taking the focus back inside the focus change itself would confuse the
    // widget that is receiving it; do it right after.
    QTimer::singleShot(0, this, [this, caret] {
        // With this as the context object, the lambda is dropped if the field is destroyed first.
        setFocus(Qt::OtherFocusReason);
        setCursorPosition(qBound(0, caret, text().size()));
        reclaimingField() = nullptr;
    });
}

void COXMaskedEdit::mousePressEvent(QMouseEvent* event)
{
    // Middle click only places the caret. The paste itself happens in mouseReleaseEvent.
    if (m_model.HasMask() && event->button() == Qt::MiddleButton) {
        // The selection goes in where the pointer is, at its release.
        m_bFocusFromClick = false;
        m_bClickTookFocus = false;
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        return;
    }
    const bool hadFocus = hasFocus() && !m_bFocusFromClick;
    m_bFocusFromClick = false;
    // A click on an empty field that did not have focus puts the caret at the first input
    // position, not where the click landed.
    if (m_model.HasMask() && !hadFocus && m_model.IsInputEmpty()) {
        setFocus(Qt::MouseFocusReason);
        m_bFocusFromClick = false;
        PlaceCaret(0);
        // Makes mouseReleaseEvent swallow the matching release so the line edit does not act on a
        // press it never saw.
        m_bClickTookFocus = true;
        return;
    }
    m_bClickTookFocus = false;
    QLineEdit::mousePressEvent(event);
}

void COXMaskedEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_model.HasMask() && event->button() == Qt::MiddleButton) {
        m_bClickTookFocus = false;
        QClipboard* clipboard = QApplication::clipboard();
        // Only platforms with a selection clipboard paste, and only if the button is released over
        // the field.
        if (clipboard->supportsSelection() && rect().contains(event->position().toPoint()))
            PasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    if (m_bClickTookFocus) {
        m_bClickTookFocus = false;
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void COXMaskedEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // Built here so Cut, Paste and Delete go through the mask. The line edit's own menu would edit
    // its text directly.
    QMenu menu(this);
    const bool selection = hasSelectedText();
    const bool editable = !isReadOnly();
    menu.addAction(tr("Cu&t"), this, &COXMaskedEdit::Cut)->setEnabled(selection && editable);
    menu.addAction(tr("&Copy"), this, &COXMaskedEdit::Copy)->setEnabled(selection);
    menu.addAction(tr("&Paste"), this, &COXMaskedEdit::Paste)
        ->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    menu.addAction(tr("&Delete"), this, &COXMaskedEdit::Clear)->setEnabled(selection && editable);
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void COXMaskedEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only committed text is typed, each character as a key. Preedit text is never shown.
    for (QChar c : event->commitString())
        OnChar(c);
    event->accept();
}

void COXMaskedEdit::Copy()
{
    if (!m_model.HasMask()) {
        copy();
        return;
    }
    // Copies the shown text, literals and prompts included. Nothing is copied outside Normal echo
    // mode.
    if (hasSelectedText() && echoMode() == QLineEdit::Normal)
        QApplication::clipboard()->setText(selectedText());
}

void COXMaskedEdit::Cut()
{
    if (!m_model.HasMask()) {
        cut();
        return;
    }
    // Without a selection, or in a read-only field, nothing is copied either.
    if (!hasSelectedText() || isReadOnly())
        return;
    Copy();
    Clear();
}

void COXMaskedEdit::Clear()
{
    if (!m_model.HasMask()) {
        del();
        return;
    }
    if (isReadOnly())
        return;
    // Without a selection the range is empty and nothing is removed, but the text is still redrawn
    // and editUpdate is emitted.
    const int from = SelectionStart();
    m_model.DeleteRange(from, SelectionEnd());
    UpdateWindowText(from);
}

void COXMaskedEdit::Paste()
{
    if (!m_model.HasMask()) {
        paste();
        return;
    }
    PasteText(QApplication::clipboard()->text());
}

QString COXMaskedEdit::PastedKeys(const QString& given) const
{
    QString text = given;
    // Text copied as a line of its own brings its line end along.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Checked after '\n', so "\r\n" loses both characters.
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // Only an AnyChar position accepts a blank. Without one, the surrounding blanks are trimmed
    // instead of failing the paste.
    bool takesBlank = false;
    for (int p = 0; p < m_model.Count() && !takesBlank; ++p)
        takesBlank = m_model.IsInputPosition(p) && m_model.At(p).IsValidInput(QLatin1Char(' '));
    if (!takesBlank)
        text = text.trimmed();
    // A one-line field takes no line break, no tab.
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return QString();
    // An empty result makes PasteText refuse the paste.
    return text;
}

bool COXMaskedEdit::PassesOverLiteral(QChar c, int position) const
{
    return position >= 0 && position < m_model.Count() && !m_model.IsInputPosition(position)
           && m_model.At(position).m_cChar == c;
}

// Returns false when read-only or when the paste was refused and undone.
bool COXMaskedEdit::PasteText(const QString& given)
{
    if (isReadOnly())
        return false;
    if (!m_model.HasMask()) {
        insert(given);
        return true;
    }
    const QString keys = PastedKeys(given);
    const QString inputBefore = m_model.GetInputText();
    const QString shownBefore = text();
    const bool selected = hasSelectedText();
    const int selStart = SelectionStart();
    const int selEnd = SelectionEnd();
    const int caret = cursorPosition();

    // Suppresses the signals from UpdateWindowText and auto-advance in PlaceCaret for every OnChar
    // below.
    ++m_nPasting;
    // Empty keys count as one refusal in advance, so the loop does nothing and the undo path below
    // beeps.
    m_nPasteRejections = keys.isEmpty() ? 1 : 0;
    // A caret the mouse left on a literal types at the next place.
    if (!selected && !m_model.IsInputPosition(caret) && !keys.isEmpty())
        setCursorPosition(m_model.NextInputPosition(caret));
    // Holds the position just after the last typed character. When the text repeats the mask's
    // literal there, that character is skipped. For example, pasting "12/34" into an empty "##/##"
    // types '1' and '2', passes over '/' because position 2 shows '/', then types '3' and '4'. If
    // the date separator were '.', the '/' would instead be typed at position 3, refused, and the
    // whole paste undone.
    int literal = -1; // where the mask has a literal the text may repeat
    for (QChar c : keys) {
        if (m_nPasteRejections > 0)
            break;
        // While a selection remains, the first character replaces it rather than passing over a
        // literal.
        if (!hasSelectedText() && PassesOverLiteral(c, literal)) {
            ++literal;
            continue;
        }
        const int at = m_model.NextInputPosition(SelectionStart());
        OnChar(c);
        literal = at + 1;
    }
    --m_nPasting;

    // The first refused character stops the loop. The input from before is then restored without
    // any signal.
    if (m_nPasteRejections > 0) {
        m_model.SetInputText(inputBefore, 0, true);
        ++m_nUpdateDepth;
        QLineEdit::setText(m_model.GetFormattedText());
        --m_nUpdateDepth;
        // A negative length selects backwards, so a caret that sat at the start of the selection
        // goes back there.
        if (selected)
            setSelection(caret == selStart ? selEnd : selStart, caret == selStart ? selStart - selEnd : selEnd - selStart);
        else
            setCursorPosition(caret);
        OnInputRejected();
        return false;
    }
    // One pair of signals for the whole paste, and only when the shown text changed.
    if (text() != shownBefore) {
        emit editUpdate();
        if (m_bNotifyChange)
            emit editChange();
    }
    return true;
}

// Only text is accepted, and only by an editable field. A refused drag is ignored here so the
// callers just return.
bool COXMaskedEdit::TakesDrop(QDropEvent* event) const
{
    if (!isReadOnly() && event->mimeData()->hasText())
        return true;
    event->ignore();
    return false;
}

void COXMaskedEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::dragEnterEvent(event);
        return;
    }
    if (TakesDrop(event)) {
        // A copy action leaves the dragged text in its source.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void COXMaskedEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    if (TakesDrop(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void COXMaskedEdit::dropEvent(QDropEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (!TakesDrop(event))
        return;
    // Dropped text goes in where it is let go, as typed there; the source
    // keeps its copy.
    deselect();
    // The drop point becomes the caret, and the text is typed there like a paste with no
    // selection.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (PasteText(event->mimeData()->text())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
