/*
 * A read-only receive pane whose selected text fills tags. A double-click widens the selection to
 * a whole word bounded by spaces or line ends, then opens the tag menu; a right-click over a
 * selection opens it too. The chosen tag's value is stored through the tags bar, the tag store or
 * the super view, and the transmit pane's unsent text is updated to match. Typed keys, pastes and
 * middle clicks are passed to the transmit pane, which is shown first if hidden. m_bMenuShown is
 * true only while a menu runs.
 */
#include "brevio/core/RxTextWindow.h"

#include "brevio/core/ChannelMenus.h"
#include "brevio/core/Components.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/Locator.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TagStore.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/KeyboardKeys.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>

namespace {
bool IsSeparator(QChar c)
{
    const char16_t u = c.unicode();
    // Spaces, control characters, DEL and both Unicode line separators end a word.
    return u == u' ' || u < 32 || u == 127 || u == 0x2029 || u == 0x2028;
}
} // namespace

void StoreChannelTagValue(const QString& strTitle, const QString& strValue, int nChannel)
{
    CMainFrame* frame = GetMainFrame();
    // A tags bar, when there is one, takes the value itself; otherwise the store keeps it per
    // channel when m_bTagsPerChannel is set, or shared under channel -1.
    if (auto* bar = frame ? dynamic_cast<ITagsBar*>(frame->GetTagsBar()) : nullptr) {
        bar->SetTagValue(strTitle, strValue);
        return;
    }
    Tags().SetValue(strTitle, strValue, CurrentSettings().m_bTagsPerChannel ? nChannel : -1);
    // The frame hears of a value that, upper-cased, is a valid locator.
    if (frame && IsValidLocator(strValue.toUpper()))
        PostRegisteredMessage(frame, RegisteredMessage::nMsgLocator, 0, 0);
}

CRxTextWindow::CRxTextWindow(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // No undo, so a day of received text builds up no undo history.
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

CRxTextWindow::~CRxTextWindow() = default;

QString CRxTextWindow::PlainText() const
{
    QString text;
    const int len = document()->characterCount() - 1;
    text.reserve(len);
    for (int i = 0; i < len; ++i) {
        const QChar c = document()->characterAt(i);
        // Both separators become '\n', so each character keeps its document position for
        // WidenToRun.
        text.append(c == QChar(0x2029) || c == QChar(0x2028) ? QChar(QLatin1Char('\n')) : c);
    }
    return text;
}

// nStart moves left to just after a separator, nEnd moves right to just before one: in "ab CD12
// x", 4..5 becomes 3..7, which is "CD12". A start on a separator moves past it, and nEnd is then
// raised to match.
void CRxTextWindow::WidenToRun(const QString& strText, int& nStart, int& nEnd)
{
    const int len = int(strText.size());
    for (int i = std::min(nStart, len - 1); i >= 0; --i) {
        if (IsSeparator(strText[i])) {
            nStart = i + 1;
            break;
        }
        nStart = i;
    }
    for (int j = nEnd; j <= len; ++j) {
        if (j >= 1 && IsSeparator(strText[j - 1])) {
            nEnd = j - 1;
            break;
        }
        nEnd = j;
    }
    if (nEnd < nStart)
        nEnd = nStart;
}

QList<QPair<int, QString>> CRxTextWindow::TagMenuItems(const CTagStore& tags)
{
    QList<QPair<int, QString>> items;
    // Menu ids are kFirstTagCommand plus the tag's index in the store, which is how OnTagCommand
    // finds it again; tags past kLastTagCommand and own-station tags are left out.
    for (int i = 0; i < tags.GetCount() && kFirstTagCommand + i <= kLastTagCommand; ++i) {
        const CTag* tag = tags.GetAt(i);
        if (!tag->IsOwnStation())
            items.append({kFirstTagCommand + i, tag->GetTitle()});
    }
    return items;
}

void CRxTextWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler selects the word first; this one then widens it.
    QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor c = textCursor();
    if (!c.hasSelection() || c.selectedText().trimmed().isEmpty())
        return;
    int s = c.selectionStart();
    int e = c.selectionEnd();
    WidenToRun(PlainText(), s, e);
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    setTextCursor(c);
    // The menu opens 10 pixels off so it does not cover the word.
    ShowTagMenu(event->globalPosition().toPoint() + QPoint(10, 10));
}

void CRxTextWindow::ShowTagMenu(const QPoint& globalPos)
{
    const QList<QPair<int, QString>> items = TagMenuItems(Tags());
    if (items.isEmpty()) {
        // No menu at all: an empty one would take the keys unseen.
        const QString why = QStringLiteral("No tags to choose from: Tags > Manager makes them");
        if (m_bSuperBrowser) {
            if (ISuperView* super = TheApp().GetSuperView())
                super->SetStatusText(why);
        } else if (CFormRx* form = Form()) {
            form->SetFrameMessage(why);
        }
        return;
    }
    QMenu menu(this);
    for (const auto& [id, title] : items) {
        QAction* a = menu.addAction(title);
        a->setData(id);
    }
    // m_bMenuShown stays true while RunMenu's own loop runs.
    m_bMenuShown = true;
    QAction* chosen = CTxTextWindow::RunMenu(&menu, globalPos);
    m_bMenuShown = false;
    setFocus();
    // Ids below kFirstTagCommand are not tag commands and are ignored.
    if (chosen && chosen->data().toInt() >= kFirstTagCommand)
        OnTagCommand(chosen->data().toInt());
}

void CRxTextWindow::OnTagCommand(int nId)
{
    const CTag* tag = Tags().GetAt(nId - kFirstTagCommand);
    if (!tag)
        return;
    const QString title = tag->GetTitle();
    QString value = textCursor().selectedText();
    // selectedText marks line breaks with 0x2029.
    value.replace(QChar(0x2029), QLatin1Char('\n'));
    value = value.trimmed();
    // What the tag keeps (a locator with the digit 0 where the pane shows
    // a slashed zero) is what a macro's tag in the unsent text becomes; a
    // value the tag refuses (said when it is stored) becomes nothing there.
    QString kept = value;
    // CheckValue may rewrite kept; value itself is stored unchanged.
    const bool taken = CTagStore::CheckValue(*tag, kept);
    if (m_bSuperBrowser) {
        if (ISuperView* super = TheApp().GetSuperView())
            super->SetTagValue(title, value);
    } else {
        int channel = -1;
        // The parent sets channel on answering; it stays -1 if the query goes unanswered.
        SendRegisteredMessage(parentWidget(), RegisteredMessage::nMsgQuery, 0, reinterpret_cast<intptr_t>(&channel));
        StoreChannelTagValue(title, value, channel);
    }
    setFocus();
    QTextCursor c = textCursor();
    // The selection collapses to its end once the value is taken.
    c.setPosition(c.selectionEnd());
    setTextCursor(c);
    if (m_pTxWindow && taken)
        m_pTxWindow->ReplaceTagInUnsent(title, kept);
}

void CRxTextWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (textCursor().hasSelection()) {
        ShowTagMenu(event->globalPos());
        return;
    }
    QMenu popup(this);
    // Without a selection, the popup is the main menu's "rx" part; nothing opens when that part is
    // empty.
    BuildPopupFromMainMenu(popup, QStringLiteral("rx"));
    if (popup.actions().isEmpty())
        return;
    m_bMenuShown = true;
    CTxTextWindow::RunMenu(&popup, event->globalPos());
    m_bMenuShown = false;
}

CFormRx* CRxTextWindow::Form() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<CFormRx*>(w))
            return form;
    return nullptr;
}

void CRxTextWindow::keyPressEvent(QKeyEvent* event)
{
    // Navigation and copying stay here; typing goes to the transmit window.
    const QString text = event->text();
    // Typing means a printable character, CR or backspace from a key that, on this platform, types
    // its text.
    const bool typing = !text.isEmpty() && platform::keyTypesItsText(*event) &&
                        (text[0].isPrint() || text[0] == QLatin1Char('\r') || text[0] == QLatin1Char('\b'));
    // Pasting is typing too: Ctrl+V and Shift+Insert paste into the transmit window.
    if ((typing || event->matches(QKeySequence::Paste)) && m_pTxWindow) {
        // The copy goes to the transmit pane at once, and the original never reaches QTextEdit.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       ushort(event->count()));
        QApplication::sendEvent(TxPaneToType(), &copy);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CRxTextWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the selection as Ctrl+V pastes the clipboard.
    if (event->button() == Qt::MiddleButton && m_pTxWindow && QApplication::clipboard()->supportsSelection()) {
        TxPaneToType()->PasteText(QClipboard::Selection);
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

CTxTextWindow* CRxTextWindow::TxPaneToType()
{
    // Never into a pane the operator cannot see.
    if (m_pTxWindow->isHidden())
        if (CFormRx* form = Form())
            form->ShowTxPane();
    m_pTxWindow->setFocus();
    return m_pTxWindow;
}
