/*
 * The transmit pane: a text editor that is also the Host of its CTxTextSender, so the sender's
 * status, CW ID and transmit-state questions are answered through the main frame. Every way text
 * can change (keys, input methods, cut, paste, drops) is checked against the sender's sent
 * boundary first. An edit that reaches into sent text is refused with a beep and a note at the
 * caret. An allowed edit ends in AfterEdit, which removes what PSK31 cannot send, restores the
 * unsent format and pumps the sender. The constructor's contentsChange handler records the lowest
 * position where text was inserted, and LeaveOutUnsendable uses that position and resets it to -1.
 */
#include "brevio/core/TxTextWindow.h"

#include "brevio/core/ChannelMenus.h"
#include "brevio/core/ClipboardText.h"
#include "brevio/core/Components.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "platform/KeyboardKeys.h"
#include "platform/Sound.h"
#include "shared/ui/OneLineField.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// A function-local static shared by every window. It starts empty, and then RunMenu falls back to
// the menu's own exec.
CTxTextWindow::MenuRunner& Runner()
{
    static CTxTextWindow::MenuRunner runner;
    return runner;
}
} // namespace

// Replaces the runner for all windows at once, not just this one.
void CTxTextWindow::SetMenuRunner(MenuRunner runner)
{
    Runner() = std::move(runner);
}

QAction* CTxTextWindow::RunMenu(QMenu* pMenu, const QPoint& globalPos)
{
    // A menu without items shows nothing, yet it would take every key until
    // Escape or a click: the caller says instead why there is nothing.
    if (pMenu->actions().isEmpty())
        return nullptr;
    // A runner set through SetMenuRunner shows the menu in place of the blocking exec, and the
    // action it returns is passed on.
    if (Runner())
        return Runner()(pMenu, globalPos);
    return pMenu->exec(globalPos);
}

// The sender works on this editor's own document and has this window as its Host, so its callbacks
// land in the overrides below.
CTxTextWindow::CTxTextWindow(QWidget* parent) : QTextEdit(parent), m_sender(document(), this)
{
    setAcceptRichText(false);
    setUndoRedoEnabled(false);  // an undo could bring back or take away sent text
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every way text comes in (keys, input methods, pastes, drops) ends in
    // the document: noted here, cleaned when the edit is done.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        // Only insertions are noted, since a pure deletion brings nothing to check. For example,
        // text added at 12 and then at 5 leaves 5. The value -1 means nothing is noted.
        if (added > 0)
            m_nChangedFrom = m_nChangedFrom < 0 ? from : std::min(m_nChangedFrom, from);
    });
}

CTxTextWindow::~CTxTextWindow() = default;

void CTxTextWindow::SetStatusText(const QString& strText)
{
    // The status is always kept, even when neither a super view nor a sink takes it.
    m_strLastStatus = strText;
    if (m_bSuperBrowser) {
        if (ISuperView* super = TheApp().GetSuperView())
            super->SetStatusText(strText);
    } else if (m_statusSink) {
        m_statusSink(strText);
    }
}

void CTxTextWindow::SetCWIdPending(bool bPending)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetCWIdPending(bPending);
}

bool CTxTextWindow::IsMainTransmitting() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsTransmitting();
}

bool CTxTextWindow::IsRadioKeyAwaited() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsAwaitingPttOn();
}

bool CTxTextWindow::IsOverEnding() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsOverEnding();
}

void CTxTextWindow::StartStop(int nState)
{
    // This is worked out before the sender runs, because the sender's stop with m_bClearTxText set
    // deletes the sent text and resets its count to 0, after which the condition could not be
    // seen. The caret is then put at the start, since the text before it is gone.
    const bool clear = !nState && CurrentSettings().m_bClearTxText && m_sender.GetSentCount() > 0;
    m_sender.StartStop(nState);
    if (clear) {
        QTextCursor c = textCursor();
        c.setPosition(0);
        setTextCursor(c);
    }
}

int CTxTextWindow::SendNext()
{
    return m_sender.SendNext();
}

void CTxTextWindow::AddText(const QString& strText, bool bLineEndAfter, bool bOnNewLine)
{
    // Left out before the sender hands it on at once.
    QString leftOut;
    // Characters PSK31 cannot send are stripped here, because the sender may hand the text to the
    // engine at once. Whatever was stripped comes back in leftOut.
    m_sender.AddText(OneLine::KeptOnAir(strText, &leftOut), bLineEndAfter, bOnNewLine);
    // The text just added was already filtered, so it must not be scanned again by the next
    // LeaveOutUnsendable.
    m_nChangedFrom = -1;
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
    SayLeftOut(leftOut);
}

void CTxTextWindow::SayLeftOut(const QString& strLeftOut)
{
    // A note appears only when something was actually left out.
    if (!strLeftOut.isEmpty())
        CFieldNote::Show(this, OneLine::LeftOutOnAir(strLeftOut), cursorRect());
}

void CTxTextWindow::Clear()
{
    m_sender.Clear();
    // Anything typed after the clear then starts in the unsent format.
    setCurrentCharFormat(m_sender.GetUnsentFormat());
}

void CTxTextWindow::MarkAllUnsent()
{
    m_sender.MarkAllUnsent();
}

void CTxTextWindow::SetFormats(const QTextCharFormat& sent, const QTextCharFormat& unsent)
{
    m_sender.SetFormats(sent, unsent);
}

void CTxTextWindow::ApplyColours()
{
    // The pane's background follows the receive background setting, m_colRxBg.
    const COLORREF bg = COLORREF(CurrentSettings().m_colRxBg);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(bg));
    setPalette(pal);
    // Recolours the whole text, with the on-air part in the sent format and the rest unsent.
    m_sender.ApplyFormats();
    setCurrentCharFormat(m_sender.GetUnsentFormat());
    viewport()->update();
}

bool CTxTextWindow::ReplaceTagInUnsent(const QString& strTitle, const QString& strValue)
{
    QString leftOut;
    // Repaints are held back while the sender rewrites each placeholder, so the pane redraws only
    // once.
    setUpdatesEnabled(false);
    const bool replaced = m_sender.ReplaceTagInUnsent(strTitle, OneLine::KeptOnAir(strValue, &leftOut));
    setUpdatesEnabled(true);
    // If no placeholder was found, no note is shown, even when the value had characters that could
    // not be sent.
    if (replaced)
        SayLeftOut(leftOut);
    return replaced;
}

void CTxTextWindow::Refuse()
{
    platform::beep();
}

void CTxTextWindow::RefuseInSent(const QRect& at)
{
    // A beep alone goes unheard on many desktops, and the key would seem lost.
    platform::beep();
    CFieldNote::Show(this, QStringLiteral("The text already sent cannot be changed: type after it"),
                     at.isValid() ? at : cursorRect());
}

void CTxTextWindow::RefuseTakeBack(const QString& strWhy)
{
    platform::beep();
    CFieldNote::Show(this, strWhy, cursorRect());
}

void CTxTextWindow::LeaveOutUnsendable()
{
    // The scan never starts before the sent boundary. For example, with an insertion at 3 and 10
    // characters sent, it starts at 10. It gives -1 only when nothing was noted and nothing has
    // been sent.
    const int from = std::max(m_nChangedFrom, m_sender.GetSentCount());
    m_nChangedFrom = -1;
    if (from < 0)
        return;
    const QString note = OneLine::LeaveOutUnkeepable(document(), from, m_sender.Length(), true);
    // The removal is an edit of its own, not one still to be looked at.
    m_nChangedFrom = -1;
    if (!note.isEmpty())
        CFieldNote::Show(this, note, cursorRect());
}

void CTxTextWindow::AfterEdit()
{
    // The order matters. Unsendable text goes first, then the part past the on-air mark is
    // reformatted as unsent, because new text may have taken the sent format from its neighbour.
    // Only then is the sender pumped, so the new text can go out.
    LeaveOutUnsendable();
    m_sender.FormatUnsentPart();
    setCurrentCharFormat(m_sender.GetUnsentFormat());
    m_sender.Pump();
}

bool CTxTextWindow::CanCut() const
{
    const QTextCursor c = textCursor();
    // A cut needs focus and a selection, and that selection must start at or after the sent
    // boundary.
    return hasFocus() && c.hasSelection() && m_sender.CanReplace(c.selectionStart(), c.selectionEnd());
}

bool CTxTextWindow::CanPaste(QClipboard::Mode mode) const
{
    // The paste command is offered only when the clipboard holds text and the selection starts at
    // or after the boundary.
    return ClipboardHasText(mode) && m_sender.CanReplace(textCursor().selectionStart(), textCursor().selectionEnd());
}

void CTxTextWindow::CutSelection()
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    if (!m_sender.CanReplace(c.selectionStart(), c.selectionEnd())) {
        RefuseInSent();
        return;
    }
    // Copied first: a cut that only deletes would lose the text.
    copy();
    c.removeSelectedText();
    setTextCursor(c);
    AfterEdit();
}

void CTxTextWindow::PasteText(QClipboard::Mode mode)
{
    // The clipboard as it is now, not as the command states last saw it.
    const QMimeData* data = QApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText()) {
        Refuse();
        return;
    }
    if (!m_sender.CanReplace(textCursor().selectionStart(), textCursor().selectionEnd())) {
        RefuseInSent();
        return;
    }
    QTextCursor c = textCursor();
    QString text = QApplication::clipboard()->text(mode);
    // CR LF is turned into LF before any lone CR is, so a CR LF pair becomes one line end and not
    // two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(text, m_sender.GetUnsentFormat());
    setTextCursor(c);
    AfterEdit();
}

void CTxTextWindow::keyPressEvent(QKeyEvent* event)
{
    // In basic mode, while transmitting, any key that carries text first moves the caret to the
    // end. The keystroke then lands after the sent part instead of being refused.
    if (IsMainTransmitting() && CurrentSettings().m_bTxBasic && !event->text().isEmpty()) {
        QTextCursor c = textCursor();
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
    }
    // The selection and boundary are read after that move, so the checks below see the caret where
    // the key will act.
    const QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart();
    const int e = cursor.selectionEnd();
    const int sent = m_sender.GetSentCount();

    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteText();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    // Ctrl+Backspace is not handled here; it falls through to the word deletion below. If
    // TakenBack comes back, the sender has already removed the character and queued its backspace,
    // so the editor does nothing more.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        switch (m_sender.CheckBackspace(s, e)) {
        case CTxTextSender::Allowed:
            QTextEdit::keyPressEvent(event);
            AfterEdit();
            break;
        case CTxTextSender::TakenBack:
            break;
        case CTxTextSender::Refused:
            RefuseInSent();
            break;
        case CTxTextSender::OverEnding:
            RefuseTakeBack(QStringLiteral("The over is ending: a backspace would no longer go out with it, so what "
                                          "went out stays"));
            break;
        case CTxTextSender::OverEndingBeforeItWent:
            RefuseTakeBack(QStringLiteral("The over is ending: a backspace would no longer go out with it, so what "
                                          "is still to go out stays"));
            break;
        case CTxTextSender::EarlierOver:
            RefuseTakeBack(QStringLiteral("Sent in an earlier over: a backspace now would take back something else "
                                          "there, so it stays"));
            break;
        }
        return;
    }
    // Deletions that reach backwards or take the whole line.
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteCompleteLine)) {
        QTextCursor probe = cursor;
        if (!probe.hasSelection()) {
            if (event->matches(QKeySequence::DeleteCompleteLine))
                probe.movePosition(QTextCursor::StartOfBlock);
            else
                probe.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        }
        // The deletion is refused when its reach starts inside the sent text. It is also refused
        // when a bare caret sits at the boundary and the reach starts there too.
        if (probe.selectionStart() < sent || (probe.selectionStart() == sent && !cursor.hasSelection() && s == sent)) {
            RefuseInSent();
            return;
        }
        QTextEdit::keyPressEvent(event);
        AfterEdit();
        return;
    }
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine) || event->key() == Qt::Key_Delete) {
        // CanDelete looks only at the start: a forward deletion that starts at or after the
        // boundary cannot reach sent text.
        if (!m_sender.CanDelete(s, e)) {
            RefuseInSent();
            return;
        }
        QTextEdit::keyPressEvent(event);
        AfterEdit();
        return;
    }
    const QString text = event->text();
    // Counts as typing only when the key carries a printable character, a line end or a tab. Other
    // keys fall through to caret movement.
    const bool typing = !text.isEmpty() && (text[0].isPrint() || text[0] == QLatin1Char('\r') ||
                                            text[0] == QLatin1Char('\n') || text[0] == QLatin1Char('\t'));
    if (typing && !platform::keyTypesItsText(*event)) {
        // Ctrl+Alt+0 on X11 carries the "0" of the plain key: not a sign of
        // its own, so nothing is typed (and it is no macro key either).
        event->ignore();
        return;
    }
    if (typing) {
        // A selection that starts inside sent text is refused even when the caret is past the
        // boundary, because typing would replace the selection.
        if (s < sent) {
            RefuseInSent();
            return;
        }
        QTextEdit::keyPressEvent(event);
        AfterEdit();
        return;
    }
    // Caret moves, selection and the rest change no text.
    QTextEdit::keyPressEvent(event);
}

void CTxTextWindow::inputMethodEvent(QInputMethodEvent* event)
{
    // Only a commit can change the text. Pre-edit strings pass, so composition works right up to
    // the boundary.
    if (!event->commitString().isEmpty() && textCursor().selectionStart() < m_sender.GetSentCount()) {
        RefuseInSent();
        return;
    }
    QTextEdit::inputMethodEvent(event);
    // AfterEdit runs only when text was actually committed.
    if (!event->commitString().isEmpty())
        AfterEdit();
}

bool CTxTextWindow::canInsertFromMimeData(const QMimeData* source) const
{
    // Any text is accepted, even over the sent part, so that insertFromMimeData or dropEvent can
    // refuse it with a note rather than show no drop.
    return source && source->hasText();
}

void CTxTextWindow::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    if (!m_sender.CanReplace(textCursor().selectionStart(), textCursor().selectionEnd())) {
        RefuseInSent();
        return;
    }
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textCursor().insertText(text, m_sender.GetUnsentFormat());
    AfterEdit();
}

void CTxTextWindow::dropEvent(QDropEvent* event)
{
    // The drag is taken over the sent part too, so that a drop there is
    // refused in words rather than vanishing.
    const QTextCursor target = cursorForPosition(event->position().toPoint());
    // The note is shown where the drop landed, not at the caret.
    if (target.position() < m_sender.GetSentCount()) {
        event->ignore();
        RefuseInSent(cursorRect(target));
        return;
    }
    // Text dragged out of the sent part is copied, never moved away.
    if (event->source() == this && textCursor().selectionStart() < m_sender.GetSentCount())
        event->setDropAction(Qt::CopyAction);
    QTextEdit::dropEvent(event);
    AfterEdit();
}

void CTxTextWindow::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(event->globalPos());
}

void CTxTextWindow::ShowContextMenu(const QPoint& globalPos)
{
    QMenu popup(this);
    BuildPopupFromMainMenu(popup, QStringLiteral("tx"));
    // The menu flag is never set for a menu with nothing in it.
    if (popup.actions().isEmpty())
        return;
    // m_bMenuShown stays true only while the menu blocks inside RunMenu.
    m_bMenuShown = true;
    RunMenu(&popup, globalPos);
    m_bMenuShown = false;
}
