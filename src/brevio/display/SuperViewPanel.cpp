// The Super Browser's transmit panel: the selected channel's receive text,
// the transmit window and its commands, the macros and tags lists, the
// logbook entry, the lower panel's layout and its splitters.
#include "brevio/display/SuperView.h"

#include "platform/KeyboardKeys.h"
#include "platform/Prompter.h"
#include "brevio/core/Components.h"
#include "brevio/core/FontDescription.h"
#include "brevio/core/Locator.h"
#include "brevio/core/LogbookFile.h"
#include "brevio/core/MacroKeys.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/TagStore.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/DisplayCanvas.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/display/PanelRxText.h"
#include "brevio/display/SuperFrame.h"
#include "brevio/display/SuperMacroText.h"
#include "brevio/display/TagValueKeeper.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OneLineField.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Stand-ins for the dialogs of the macros and tags tools while the program
// has none of its own installed.
int AskMacroValues(QWidget* parent, int nChannel, const QString& strTitle, const QStringList& names,
                   const QStringList& lines, bool bErase, bool bSend, QStringList& values)
{
    // An installed tool takes over; this dialog answers 1 on OK and 0 on cancel, the values
    // ApplyMacro checks for.
    if (PskComponents().runMacroInput)
        return PskComponents().runMacroInput(parent, nChannel, strTitle, names, lines, bErase, bSend, values);
    QDialog dialog(parent);
    dialog.setWindowTitle(strTitle);
    auto* form = new QFormLayout;
    QList<QLineEdit*> edits;
    for (int i = 0; i < names.size(); ++i) {
        // Each field starts from the value found so far; where values is shorter than names, the
        // field starts empty.
        auto* edit = new QLineEdit(values.value(i), &dialog);
        OneLine::Keep(edit, OneLine::FileText);
        form->addRow(names[i], edit);
        edits.append(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The caller's values are replaced only on OK, in the same order as names.
    values.clear();
    for (QLineEdit* edit : edits)
        values.append(edit->text());
    return 1;
}

// The browser font setting becomes a character format; an empty face or a size of zero or less
// keeps the widget's own font for that part.
QTextCharFormat BrowserFormat(COLORREF colour)
{
    const CFontDescription font(CurrentSettings().m_strBrowserFont);
    QTextCharFormat f;
    if (!font.GetFace().isEmpty())
        f.setFontFamilies({font.GetFace()});
    if (font.GetSize() > 0)
        f.setFontPointSize(font.GetSize());
    f.setFontWeight(font.IsBold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.IsItalic());
    f.setForeground(toQColor(colour));
    return f;
}

} // namespace

// ---------------------------------------------------------------- show and hide

void CSuperView::ShowPanelControls(bool bShow)
{
    // The eight panel buttons and the five panel widgets are shown or hidden together; the area
    // and the other buttons stay as they are.
    for (int id : {IDC_ERASE_RX, IDC_ERASE_TX, IDC_MARK_UNSENT, IDC_LOCK, IDC_STOP, IDC_START, IDC_START_AUTOSTOP,
                   IDC_LOGBOOK})
        m_buttons.value(id)->setVisible(bShow);
    for (QWidget* w : {static_cast<QWidget*>(m_pSeparator), static_cast<QWidget*>(m_pTxWindow),
                       static_cast<QWidget*>(m_pRxWindow), static_cast<QWidget*>(m_pTags),
                       static_cast<QWidget*>(m_pMacros)})
        w->setVisible(bShow);
}

void CSuperView::StretchArea()
{
    QRect area = m_pArea->geometry();
    // With the panel hidden the area reaches down to the transmit window's bottom edge and takes
    // the panel's room.
    area.setBottom(m_pTxWindow->geometry().bottom());
    m_pArea->setGeometry(area);
}

void CSuperView::ShowTxPanel()
{
    // Each call flips the panel, so the same command both opens and closes it.
    m_bTxPanel = !m_bTxPanel;
    // A selected channel without a box is dropped so that the panel does not open on a channel
    // that shows nothing.
    if (m_bTxPanel && m_nSelected >= 0 && !m_engine.Channel(m_nSelected).HasBox())
        m_nSelected = -1;
    if (m_bTxPanel && m_nSelected < 0) {
        int selected = 0;
        for (int i = 0; i < m_engine.GetChannelCount(); ++i) {
            const CSuperChannel& c = m_engine.Channel(i);
            // The first active channel with at least the threshold's number of characters is
            // taken; when none has, slot 0 is selected.
            if (c.IsActive() && c.GetDisplayText().size() >= CurrentSettings().m_nBrowserThChars) {
                selected = i;
                break;
            }
        }
        m_nSelected = selected;
        SelectChannel(selected);
    }
    if (m_bTxPanel) {
        FillMacroList();
        FillTagList();
    }
    // The button mirrors the state because the panel can also be toggled from menus, keys and
    // macros.
    m_buttons.value(IDC_TX_PANEL)->SetToggleState(m_bTxPanel ? BBST_ON : 0);
    if (m_bTxPanel) {
        // The layout is done before the panes are shown, so they appear at their final sizes.
        RepositionControls(true);
        LayoutLowerPanel(true);
    }
    // Taken before the panel goes: its panes pass the keyboard on (Tab
    // never types into them) as they are hidden, out of the view.
    QWidget* keys = QApplication::focusWidget();
    // The focus widget is read before hiding, as a hidden pane hands the focus on and this would
    // be lost.
    const bool keysInView = keys && (keys == this || isAncestorOf(keys));
    ShowPanelControls(m_bTxPanel);
    if (!m_bTxPanel) {
        StretchArea();
        update();
        // The keys that were in the panel stay with the browser, which
        // opens the panel again when typed into.
        if (isVisible() && (keysInView || !QApplication::focusWidget() || !QApplication::focusWidget()->isVisible() ||
                            isAncestorOf(QApplication::focusWidget())))
            setFocus(Qt::OtherFocusReason);
    }
    // The engine is told of the panel and the selection on every toggle, opening or closing.
    m_engine.SetTxPanel(m_bTxPanel, m_nSelected);
    if (m_bInitialised)
        StartTimer(101, 50, true);
}

// ---------------------------------------------------------------- receive window

void CSuperView::SelectChannel(int nIndex)
{
    // The range is the engine's slot count, not the number of channels now running.
    if (nIndex < 0 || nIndex >= CSuperBrowserEngine::kSlots)
        return;
    // Values still being typed belong to the channel selected until now.
    if (CInPlaceEdit* edit = m_pTags->GetEditor())
        edit->Finish();
    StorePendingTagValues();
    m_nSelected = nIndex;
    m_engine.SetTxPanel(m_bTxPanel, m_nSelected);
    // The channel's text in one piece: a character at a time, a long text
    // took the window as long again to lay out at every one.
    m_pRxWindow->clear();
    QTextCursor end(m_pRxWindow->document());
    // Replay turns the stored raw text into what the window shows, inserted in one piece in the
    // receive colour.
    end.insertText(CPanelRxText::Replay(m_engine.Channel(nIndex).GetRawText()),
                   BrowserFormat(COLORREF(CurrentSettings().m_colRxRx)));
    // A newly selected channel is shown at its end.
    m_pRxWindow->verticalScrollBar()->setValue(m_pRxWindow->verticalScrollBar()->maximum());
    FillTagList();
    if (CMainFrame* frame = GetMainFrame())
        if (auto* tags = dynamic_cast<ITagsBar*>(frame->GetTagsBar()))
            tags->SelectChannel(nIndex + CSuperBrowserEngine::kFirstDspId);
}

void CSuperView::KeepRxEndInView()
{
    // Seen before the window takes its new size: a receive window that
    // showed its last line and is made smaller (a splitter, the view) goes
    // on showing it, and so goes on following new text. Left where it
    // stood, its last line fell out of sight and new text no longer
    // scrolled it.
    QScrollBar* bar = m_pRxWindow->verticalScrollBar();
    // Nothing is queued when a scroll is already pending or when the window was not showing its
    // end.
    if (m_bRxKeepEnd || bar->value() < bar->maximum())
        return;
    m_bRxKeepEnd = true;
    // Queued so that it runs after the resize has given the window its new scroll range.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bRxKeepEnd = false;
            // The window pointer is checked again because the call runs later.
            if (m_pRxWindow)
                m_pRxWindow->verticalScrollBar()->setValue(m_pRxWindow->verticalScrollBar()->maximum());
        },
        Qt::QueuedConnection);
}

void CSuperView::AddRxChar(int nChar)
{
    if (!m_pRxWindow)
        return;
    QScrollBar* bar = m_pRxWindow->verticalScrollBar();
    // Measured before the text changes, since adding text raises the maximum.
    const bool atBottom = bar->value() >= bar->maximum();
    QTextDocument* doc = m_pRxWindow->document();
    // The document counts a final paragraph separator, hence the minus one.
    const int length = doc->characterCount() - 1;
    QString tail;
    // The last kTail characters, with Qt's paragraph and line separators turned back into
    // newlines, give Step its context.
    for (int i = std::max(0, length - CPanelRxText::kTail); i < length; ++i) {
        const QChar c = doc->characterAt(i);
        tail += c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QChar(QLatin1Char('\n')) : c;
    }
    int remove = 0;
    QString add;
    // Step says how many characters to delete from the end and what to add; false means the
    // character changes nothing.
    if (!CPanelRxText::Step(nChar, tail, length, remove, add))
        return;
    const QTextCursor saved = m_pRxWindow->textCursor();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < remove; ++i)
        end.deletePreviousChar();
    if (!add.isEmpty())
        end.insertText(add, BrowserFormat(COLORREF(CurrentSettings().m_colRxRx)));
    const bool range = saved.hasSelection();
    const bool caretBefore = saved.position() < length;
    const bool mouseDown = QApplication::mouseButtons() & Qt::LeftButton;
    // The user's caret is put back while they hold a selection, drag with the caret before the
    // end, or hold a navigation key; otherwise the window follows new text only if it was at its
    // end.
    if (range || (caretBefore && mouseDown) || m_navigationKeys.IsHeld()) {
        m_pRxWindow->setTextCursor(saved);
    } else if (atBottom) {
        bar->setValue(bar->maximum());
    }
}

// ---------------------------------------------------------------- transmitting

bool CSuperView::IsOwnTransmission() const
{
    const CMainFrame* frame = GetMainFrame();
    // Own and other depend on the DSP id of the over under way; with no over both are false.
    return frame && frame->IsOverUnderWay() && frame->GetTxChannel() == m_nSelected + CSuperBrowserEngine::kFirstDspId;
}

bool CSuperView::IsOtherTransmission() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame && frame->IsOverUnderWay() && frame->GetTxChannel() != m_nSelected + CSuperBrowserEngine::kFirstDspId;
}

void CSuperView::StartTx()
{
    CMainFrame* frame = GetMainFrame();
    // The identification ends the over by itself; a start now would key
    // the radio again for nothing once it ends.
    if (frame && frame->IsSendingCWId()) {
        SetStatusText(CMainFrame::CWIdUnderWayText());
        return;
    }
    // A start soon after Escape, while the over still ends, starts the next.
    if (frame && frame->IsOverEnding()) {
        QPointer<CSuperView> self(this);
        // The QPointer covers a view destroyed before the over ends; the retry starts at the top,
        // so every check runs again.
        frame->StartWhenOverEnds([self] {
            if (self)
                self->StartTx();
        });
        return;
    }
    // An over already under way, on any channel, is left as it is.
    if (frame && frame->IsOverUnderWay())
        return;
    // The radio first: when it cannot be keyed the text stays unsent.
    if (QString why; frame && !frame->KeyRadioForTransmit(&why)) {
        if (!why.isEmpty())
            SetStatusText(why);
        return;
    }
    // Passes over a "[stop]" standing first, then hands the first steps over.
    m_pTxWindow->StartStop(1);
    const int id = m_nSelected + CSuperBrowserEngine::kFirstDspId;
    if (frame)
        frame->SetTxChannel(id);
    // Unless locked, the transmit frequency is the selected channel's receive frequency at the
    // moment of starting, kept as the locked frequency too.
    if (!m_bTxLocked) {
        m_nLockedFrequency = CBrowserEnvironment::Instance().GetRxFrequency(id);
        CBrowserEnvironment::Instance().SetTxFrequency(m_nLockedFrequency);
    }
    if (frame)
        frame->StartTransmit(true);
}

void CSuperView::ToggleAutostop()
{
    if (const CMainFrame* frame = GetMainFrame(); frame && frame->IsSendingCWId()) {
        SetStatusText(CMainFrame::CWIdUnderWayText());
        return;
    }
    // Turning autostop off only clears the flag; a running over goes on.
    m_bAutoStop = !m_bAutoStop;
    if (!m_bAutoStop)
        return;
    StartTx();
    if (CMainFrame* frame = GetMainFrame())
        frame->AutostopSet(m_nSelected + CSuperBrowserEngine::kFirstDspId, m_pTxWindow);
}

void CSuperView::StopTx()
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->AbortTransmit();
    } else {
        // Without a main frame the environment is aborted and its buffer cleared directly.
        CBrowserEnvironment::Instance().AbortTx();
        CBrowserEnvironment::Instance().ClearTxBuffer();
    }
    SetStatusText(QStringLiteral("Receiving"));
}

void CSuperView::ToggleTxLock()
{
    m_bTxLocked = !m_bTxLocked;
    // Both locking and unlocking take the selected channel's present receive frequency and set the
    // transmit frequency to it.
    m_nLockedFrequency = CBrowserEnvironment::Instance().GetRxFrequency(m_nSelected + CSuperBrowserEngine::kFirstDspId);
    CBrowserEnvironment::Instance().SetTxFrequency(m_nLockedFrequency);
}

void CSuperView::OnDspStatus(int nStatus)
{
    // Any non-zero status counts as transmitting; the return to zero also ends autostop.
    const bool transmitting = nStatus != 0;
    m_pTxWindow->StartStop(transmitting ? 1 : 0);
    if (!transmitting) {
        m_bAutoStop = false;
        SetStatusText(QStringLiteral("Receiving"));
    }
}

int CSuperView::GetTxFrequency() const
{
    if (m_bTxLocked)
        return m_nLockedFrequency;
    // Unlocked, the value follows the selected channel's receive frequency as it moves.
    return CBrowserEnvironment::Instance().GetRxFrequency(m_nSelected + CSuperBrowserEngine::kFirstDspId);
}

void CSuperView::GetImd(int& nBound, int& nValue) const
{
    nBound = 0;
    nValue = 0;
    // Out of range, for example -1 with nothing selected, both results stay 0.
    if (m_nSelected < 0 || m_nSelected >= CSuperBrowserEngine::kSlots)
        return;
    nBound = m_engine.Channel(m_nSelected).GetImdBound();
    nValue = m_engine.Channel(m_nSelected).GetImdValue();
}

void CSuperView::RetuneSelected(int nFrequency)
{
    // Only with the panel shown and a channel selected.
    if (!m_bTxPanel || m_nSelected < 0)
        return;
    CBrowserEnvironment::Instance().SetRxFrequency(nFrequency, m_nSelected + CSuperBrowserEngine::kFirstDspId);
    CSuperChannel& c = m_engine.Channel(m_nSelected);
    // The channel's IMD readings and text belonged to the old signal; all boxes are cleared and
    // redrawn at once.
    c.SetImdBound(0);
    c.SetImdValue(0);
    c.ClearText();
    m_engine.ClearAllBoxes();
    UpdateChannels();
    BlitChannels();
}

// ---------------------------------------------------------------- macros

void CSuperView::OnMacro(int nCode, CMacro* pMacro)
{
    using namespace RegisteredMessage;
    // The selection is removed so the list keeps no highlight after a macro or shortcut ran.
    m_pMacros->DeselectAll();
    // Codes from MacroOpenFile to MacroMarkUnsent open the panel first; this depends on the order
    // of those codes.
    if (nCode >= MacroOpenFile && nCode <= MacroMarkUnsent && !m_bTxPanel)
        ShowTxPanel();
    switch (nCode) {
    case MacroAbort:
        StopTx();
        break;
    case MacroEraseTx:
        m_pTxWindow->Clear();
        break;
    case MacroTransmit:
        StartTx();
        break;
    case MacroTransmitAutostop:
        ToggleAutostop();
        break;
    case MacroMarkUnsent:
        m_pTxWindow->MarkAllUnsent();
        break;
    case MacroSend:
    case MacroSendToo:
        // A null macro is ignored.
        if (pMacro)
            ApplyMacro(*pMacro);
        break;
    default:
        break;
    }
}

QStringList CSuperView::CollectTagNames(const CMacro& macro, QStringList& values) const
{
    // Values come from the tags list's title and value pairs, together with the tag store.
    const QStringList names = CSuperMacroText::CollectTags(macro.GetLines());
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < m_pTags->GetItemCount(); ++r)
        rows.append({m_pTags->GetItemText(r, 0), m_pTags->GetItemText(r, 1)});
    values = CSuperMacroText::ResolveValues(names, rows, Tags());
    return names;
}

void CSuperView::ApplyMacro(const CMacro& macro)
{
    const int flags = macro.GetFlags();
    const bool erase = flags & CMacro::kEraseFirst;
    const bool send = flags & CMacro::kSendNow;
    bool prompt = flags & CMacro::kAlwaysPrompt;
    QStringList lines = macro.GetLines();
    QStringList values;
    const QStringList names = CollectTagNames(macro, values);
    if (!prompt)
        prompt = CSuperMacroText::NeedsPrompt(names, values, flags & CMacro::kOwnStationOnly, Tags());
    if (prompt) {
        QStringList answers = values;
        if (AskMacroValues(this, m_nSelected + CSuperBrowserEngine::kFirstDspId, macro.GetFullTitle(), names, lines,
                           erase, send, answers) != 1)
            return;
        values = answers;
    }
    if (erase)
        m_pTxWindow->Clear();
    int bound = 0, imd = 0;
    GetImd(bound, imd);
    // Fixed tags are expanded with the selected channel's IMD before each line's named tags.
    Tags().ExpandFixedTags(lines, bound, imd);
    for (int i = 0; i < lines.size(); ++i)
        m_pTxWindow->AddText(CSuperMacroText::ExpandLine(lines[i], names, values), i + 1 < lines.size(), true);
    const CMainFrame* frame = GetMainFrame();
    // With an over under way the text only waits in the window; otherwise a send-now macro starts
    // transmitting.
    if (send && !(frame && frame->IsOverUnderWay()))
        StartTx();
}

void CSuperView::FillMacroList()
{
    m_pMacros->setUpdatesEnabled(false);
    m_pMacros->DeleteAllItems();
    QList<QPixmap> images;
    // Two bitmaps, each added twice, give images 0 to 3; send-now macros use image 2, the second
    // bitmap, and the rest image 0.
    for (int id : {751, 752}) {
        const QImage image = artwork::bitmap(id);
        // Each picture twice, as the image lists are built: picture k is image 2k.
        const QPixmap pixmap = QPixmap::fromImage(image.isNull() ? QImage(16, 16, QImage::Format_ARGB32) : image);
        images << pixmap << pixmap;
    }
    m_pMacros->SetImageList(images);
    int number = 0;
    // Disabled macros are skipped and the label numbers count only shown rows; the item data keeps
    // the store index, so with macro 1 disabled, row 1 is labelled 1 but holds store index 2.
    for (int i = 0; i < Macros().GetCount(); ++i) {
        const CMacro* macro = Macros().GetAt(i);
        if (!macro->IsEnabled())
            continue;
        const QString label = CSuperMacroText::ListLabel(number++, macro->GetShortTitle(), macro->GetFullTitle());
        const int row = m_pMacros->InsertItem(m_pMacros->GetItemCount(), label,
                                              (macro->GetFlags() & CMacro::kSendNow) ? 2 : 0);
        m_pMacros->SetItemData(row, uintptr_t(i));
    }
    SizeMacroColumn();
    m_pMacros->setUpdatesEnabled(true);
}

void CSuperView::SizeMacroColumn()
{
    // Across the list, and no narrower than its longest label with its icon.
    m_pMacros->resizeColumnToContents(0);
    // resizeColumnToContents fits the longest label, then the column widens to the viewport when
    // that is wider.
    m_pMacros->setColumnWidth(0, std::max(m_pMacros->columnWidth(0), m_pMacros->viewport()->width()));
}

QString CSuperView::MacroTip(int nItem) const
{
    if (nItem < 0 || nItem >= m_pMacros->GetItemCount())
        return QString();
    // The row's item data gives the store index, so the tip shows the macro the row was filled
    // from.
    const CMacro* macro = Macros().GetAt(int(m_pMacros->GetItemData(nItem)));
    if (!macro)
        return QString();
    QString tip = CSuperMacroText::TipHeader(nItem, macro->GetFlags());
    // The separator appears only when there is a header.
    if (!tip.isEmpty())
        tip += QStringLiteral("-----\n");
    QStringList values;
    const QStringList names = CollectTagNames(*macro, values);
    QStringList lines = macro->GetLines();
    // The tip expands named tags before fixed ones, the opposite order to ApplyMacro.
    for (QString& line : lines)
        line = CSuperMacroText::ExpandLine(line, names, values);
    int bound = 0, imd = 0;
    GetImd(bound, imd);
    Tags().ExpandFixedTags(lines, bound, imd);
    QStringList shown;
    // Trailing whitespace is trimmed and lines left empty are dropped from the tip.
    for (QString line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            shown.append(line);
    }
    return tip + shown.join(QLatin1Char('\n'));
}

void CSuperView::EditMacro()
{
    const int item = m_pMacros->GetFirstSelectedItem();
    CMacro* macro = item >= 0 ? Macros().GetAt(int(m_pMacros->GetItemData(item))) : nullptr;
    if (!macro || !PskComponents().editMacro)
        return;
    // Only an editor result of 1 reloads the lists.
    if (PskComponents().editMacro(this, *macro) != 1)
        return;
    FillMacroList();
    if (CMainFrame* frame = GetMainFrame())
        if (frame->GetMacrosBar())
            PostRegisteredMessage(frame->GetMacrosBar(), RegisteredMessage::nMsgReloadMacros, 0, 0);
    m_pMacros->DeselectAll();
}

// ---------------------------------------------------------------- tags

void CSuperView::FillTagList()
{
    // Values typed but not yet stored are saved from the current rows before those rows are
    // replaced.
    StorePendingTagValues();
    const bool perChannel = CurrentSettings().m_bTagsPerChannel != 0;
    m_pTags->setUpdatesEnabled(false);
    m_pTags->DeleteAllItems();
    for (int i = 0; i < Tags().GetCount(); ++i) {
        const CTag* tag = Tags().GetAt(i);
        // Disabled and own-station tags are left out, so row numbers do not match store indexes;
        // the item data keeps the store index.
        if (!tag->m_bEnabled || tag->IsOwnStation())
            continue;
        const int row = m_pTags->InsertItem(m_pTags->GetItemCount(), tag->GetTitle(), 0);
        m_pTags->SetItemText(row, 1,
                             tag->Value(perChannel ? m_nSelected + CSuperBrowserEngine::kFirstDspId : -1));
        m_pTags->SetItemData(row, uintptr_t(i));
    }
    m_pTags->AutoSizeColumn(0);
    SizeTagValueColumn();
    m_pTags->setUpdatesEnabled(true);
}

void CSuperView::SizeTagValueColumn()
{
    // The value column takes the viewport less the name column and 2 pixels, never under 10: a
    // viewport of 200 with names at 120 gives 78.
    m_pTags->setColumnWidth(1, std::max(10, m_pTags->viewport()->width() - m_pTags->columnWidth(0) - 2));
}

void CSuperView::StorePendingTagValues()
{
    // Only while timer 105 still runs; stopping it first means the same values are not stored
    // twice.
    if (!IsTimerActive(105))
        return;
    StopTimer(105);
    StoreTagValues();
}

void CSuperView::StoreTagValues()
{
    // -1 stores shared values; with per-channel tags the selected channel's DSP id is used.
    const int channel = CurrentSettings().m_bTagsPerChannel ? m_nSelected + CSuperBrowserEngine::kFirstDspId : -1;
    // A locator still being typed waits until it is kept (WatchTagEdits).
    for (int r = 0; r < m_pTags->GetItemCount(); ++r)
        if (CTagValueKeeper::TakesTyping(*m_pTags, r))
            Tags().SetValue(m_pTags->GetItemText(r, 0), m_pTags->GetItemText(r, 1), channel);
    if (CMainFrame* frame = GetMainFrame())
        if (auto* tags = dynamic_cast<ITagsBar*>(frame->GetTagsBar()))
            tags->Reload();
}

void CSuperView::WatchTagEdits()
{
    // Told where it does not take the keyboard away.
    CTagValueKeeper::StatusLine status{[this](const QString& strText) { SetStatusText(strText); },
                                       [this] {
                                           const CSuperFrame* frame = GetFrame();
                                           return frame ? frame->GetStatusText() : QString();
                                       }};
    auto* keeper = new CTagValueKeeper(
        m_pTags,
        [this] { return CurrentSettings().m_bTagsPerChannel ? m_nSelected + CSuperBrowserEngine::kFirstDspId : -1; },
        std::move(status));
    connect(keeper, &CTagValueKeeper::Taken, this,
            [this] { PostRegisteredMessage(this, RegisteredMessage::nMsgNewValue, 0, 0); });
}

void CSuperView::SetTagValue(const QString& strTitle, const QString& strValue)
{
    // A word picked from the received text that is no locator never reaches
    // a locator tag.
    const CTag* tag = Tags().FindByTitle(strTitle);
    QString checked = strValue;
    // CheckValue may rewrite the value it accepts; titles unknown to the store are taken as they
    // are.
    if (tag && !CTagStore::CheckValue(*tag, checked)) {
        platform::messageBox(this, LocatorRefusal(strValue), QStringLiteral("Tags"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
        return;
    }
    // Only the first row with that title gets the value; with no such row the value goes nowhere.
    for (int r = 0; r < m_pTags->GetItemCount(); ++r) {
        if (m_pTags->GetItemText(r, 0) == strTitle) {
            m_pTags->SetItemText(r, 1, checked);
            PostRegisteredMessage(this, RegisteredMessage::nMsgNewValue, 0, 0);
            return;
        }
    }
}

// ---------------------------------------------------------------- logbook

void CSuperView::AddToLogbook()
{
    const QList<CLogbookFile> files = CLogbookFile::ConfiguredFiles();
    CMainFrame* frame = GetMainFrame();
    if (files.isEmpty()) {
        if (platform::messageBox(this, QStringLiteral("Logbook not configured - Configure now?"),
                                 QStringLiteral("Logbook"), platform::MB_YESNO | int(platform::MB_ICONQUESTION)) ==
                platform::IDYES &&
            frame)
            frame->ShowOptionsPage(5);
        return;
    }
    // The record is built for the selected channel's DSP id and is written with the receive
    // window's whole text.
    const QString record = Tags().WriteAdif(m_nSelected + CSuperBrowserEngine::kFirstDspId);
    const QString received = m_pRxWindow->toPlainText();
    const bool written = CLogbookFile::AddContact(this, files, record, received,
                                                  [this](const QString& text) { SetStatusText(text); });
    // The frame is told only when a contact was written.
    if (written && frame)
        frame->NotifyExternalLogbook();
}

// ---------------------------------------------------------------- buttons

void CSuperView::UpdatePanelButtons()
{
    // Four times a second: a button is drawn again only when its state
    // changed (each drawing was most of what the view did at rest).
    auto toggle = [this](int nId, uint32_t state) {
        COXBitmapButton* button = m_buttons.value(nId);
        // Compared first, since setting a button's state draws it again.
        if (button->GetToggleState() != state)
            button->SetToggleState(state);
    };
    const CMainFrame* frame = GetMainFrame();
    toggle(IDC_FULL_SCREEN, frame && frame->IsFullScreen() ? BBST_ON : 0);
    // With the panel hidden only the full-screen button is kept up to date.
    if (!m_bTxPanel)
        return;
    const bool own = IsOwnTransmission();
    const bool other = IsOtherTransmission();
    toggle(IDC_LOCK, m_bTxLocked ? BBST_ON : 0);
    m_buttons.value(IDC_ERASE_RX)->Enable(!m_pRxWindow->document()->isEmpty());
    // Held on while the panel is shown, whatever toggled it.
    toggle(IDC_TX_PANEL, BBST_ON);
    m_buttons.value(IDC_START_AUTOSTOP)->setDown(m_bAutoStop);
    // Start is off during any over; autostop is off only while another channel transmits, so it
    // can still be toggled during this channel's own over.
    m_buttons.value(IDC_START_AUTOSTOP)->Enable(!other);
    m_buttons.value(IDC_START)->Enable(!own && !other);
    m_buttons.value(IDC_STOP)->Enable(own);
    m_buttons.value(IDC_ERASE_TX)->Enable(!m_pTxWindow->document()->isEmpty());
    m_buttons.value(IDC_MARK_UNSENT)->Enable(m_pTxWindow->GetSentCount() > 0);
}

// ---------------------------------------------------------------- text formats

void CSuperView::ApplyTextFormats(bool bForce)
{
    const CPSK31Settings& s = CurrentSettings();
    const CPSK31Settings& p = PreviousSettings();
    // Work is done only when a setting used here differs from the previous settings, or when
    // forced.
    if (bForce || s.m_colRxBg != p.m_colRxBg || s.m_colRxRx != p.m_colRxRx || s.m_strBrowserFont != p.m_strBrowserFont) {
        QPalette palette = m_pRxWindow->palette();
        palette.setColor(QPalette::Base, toQColor(COLORREF(s.m_colRxBg)));
        m_pRxWindow->setPalette(palette);
        const QTextCharFormat format = BrowserFormat(COLORREF(s.m_colRxRx));
        // The whole document is reformatted through a separate cursor, and the user's caret is put
        // back afterwards.
        const QTextCursor saved = m_pRxWindow->textCursor();
        QTextCursor all(m_pRxWindow->document());
        all.select(QTextCursor::Document);
        all.setCharFormat(format);
        // Text added from now on takes the same format.
        m_pRxWindow->setCurrentCharFormat(format);
        m_pRxWindow->setTextCursor(saved);
    }
    if (bForce || s.m_colRxTx != p.m_colRxTx || s.m_colRxBg != p.m_colRxBg || s.m_nSentText != p.m_nSentText ||
        s.m_strBrowserFont != p.m_strBrowserFont) {
        QPalette palette = m_pTxWindow->palette();
        palette.setColor(QPalette::Base, toQColor(COLORREF(s.m_colRxBg)));
        m_pTxWindow->setPalette(palette);
        const QTextCharFormat unsent = BrowserFormat(COLORREF(s.m_colRxTx));
        QTextCharFormat sent = unsent;
        if (s.IsSentTextBold())
            sent.setFontWeight(QFont::Bold);
        // Sent text is italic when either the setting or the font itself asks for it.
        sent.setFontItalic(s.IsSentTextItalic() || unsent.fontItalic());
        sent.setFontStrikeOut(s.IsSentTextStrikeout());
        sent.setFontUnderline(s.IsSentTextUnderline());
        m_pTxWindow->SetFormats(sent, unsent);
        m_pTxWindow->ApplyColours();
    }
}

// ---------------------------------------------------------------- lower panel layout

void CSuperView::LayoutLowerPanel(bool bRedraw)
{
    // Nothing is laid out until all three sizes are known; they start at -1.
    if (m_nHeightRx == -1 || m_nWidthMacros == -1 || m_nWidthTags == -1)
        return;
    const QRect macros = m_pMacros->geometry();
    const QRect area = m_pArea->geometry();
    QRect rx = m_pRxWindow->geometry();
    QRect tx = m_pTxWindow->geometry();
    const int h = macros.height();
    // The width runs from the receive window's left edge to the area's right edge, less the two
    // column gaps.
    const int w = (area.right() + 1) - rx.left() - 2 * m_nColumnGap;
    // Neither text window smaller than it is of use (a few lines, a column
    // of some words); where the panel has not room for both, they share it.
    const int minRx = MinTextHeight(m_pRxWindow);
    const int minTx = MinTextHeight(m_pTxWindow);
    const int both = h - m_nRowGap;
    // With a list height of 200 and a row gap of 4, both is 196; with 50 as each least, a stored
    // 180 is clamped to 146. Were both only 80, the receive window would get 80 * 50 / 100 = 40.
    const int r = both >= minRx + minTx ? std::clamp(m_nHeightRx, minRx, both - minTx)
                                        : std::max(1, both * minRx / std::max(1, minRx + minTx));
    const int minList = MinListWidth();
    int widthMacros = std::max(minList, m_nWidthMacros);
    int widthTags = std::max(minList, m_nWidthTags);
    int text = std::max(MinTextWidth(), w - widthMacros - widthTags);
    // The lists give way first, tags first, down to their least; then the
    // text column, down to the least it ever had.
    for (const int least : {minList, 10}) {
        for (bool tagsTurn = true; text + widthMacros + widthTags > w && (widthTags > least || widthMacros > least);
             tagsTurn = !tagsTurn) {
            if (tagsTurn && widthTags > least)
                --widthTags;
            else if (widthMacros > least)
                --widthMacros;
        }
        if (text + widthMacros + widthTags > w)
            text = std::max(50, w - widthMacros - widthTags);
    }
    rx.setHeight(r);
    rx.setWidth(text);
    const int txBottom = tx.bottom();
    // The transmit window keeps its bottom edge and takes the list height less the gap and the
    // receive height, so the three add up exactly.
    tx.setTop(txBottom + 1 - (h - m_nRowGap - r));
    tx.setBottom(txBottom);
    tx.setWidth(text);
    m_pRxWindow->setGeometry(rx);
    m_pTxWindow->setGeometry(tx);
    // Macros start a column gap right of the text column, and tags a gap after the macros.
    const int macrosLeft = rx.right() + 1 + m_nColumnGap;
    m_pMacros->setGeometry(QRect(macrosLeft, macros.top(), widthMacros, macros.height()));
    const QRect tags = m_pTags->geometry();
    m_pTags->setGeometry(QRect(macrosLeft + widthMacros + m_nColumnGap, tags.top(), widthTags, tags.height()));
    SizeTagValueColumn();
    if (bRedraw) {
        update();
        // Children are redrawn as well as the view itself.
        for (QWidget* child : findChildren<QWidget*>())
            child->update();
    }
}

int CSuperView::MinTextHeight(const QTextEdit* pWindow)
{
    // Three lines, plus the frame and the document margin on both sides.
    return 3 * pWindow->fontMetrics().lineSpacing() + 2 * pWindow->frameWidth() +
           2 * int(pWindow->document()->documentMargin());
}

int CSuperView::MinTextWidth() const
{
    // Twenty average characters, plus the scroll bar, the frame and the margins.
    return 20 * m_pRxWindow->fontMetrics().averageCharWidth() + m_pRxWindow->verticalScrollBar()->sizeHint().width() +
           2 * m_pRxWindow->frameWidth() + 2 * int(m_pRxWindow->document()->documentMargin());
}

int CSuperView::MinListWidth() const
{
    // Six average characters of the view's font plus the scroll bar.
    return 6 * fontMetrics().averageCharWidth() + m_pTags->verticalScrollBar()->sizeHint().width();
}

int CSuperView::HoverMode(const QPoint& point) const
{
    // 1 for the gap between receive and transmit windows, 3 between the text column and macros, 4
    // between macros and tags, 0 elsewhere or with the panel hidden.
    if (!m_bTxPanel)
        return 0;
    const QRect rx = m_pRxWindow->geometry();
    const QRect tx = m_pTxWindow->geometry();
    const QRect macros = m_pMacros->geometry();
    const QRect tags = m_pTags->geometry();
    const int x = point.x(), y = point.y();
    if (x >= rx.right() + 1 && x < macros.left() && y >= macros.top() && y <= rx.bottom())
        return 3;
    if (x >= macros.right() + 1 && x < tags.left() && y >= macros.top() && y <= macros.bottom())
        return 4;
    if (y >= rx.bottom() + 1 && y < tx.top() && x >= rx.left() && x <= rx.right())
        return 1;
    return 0;
}

void CSuperView::DragSplitter(const QPoint& point)
{
    // Offsets from the press point are applied to the geometries saved at the press, so each move
    // starts from the same rectangles.
    const int dx = point.x() - m_dragStart.x();
    const int dy = point.y() - m_dragStart.y();
    QRect macros = m_dragMacros, tags = m_dragTags, rx = m_dragRx, tx = m_dragTx;
    switch (m_nDragMode) {
    case 1:
        rx.setBottom(rx.bottom() + dy);
        tx.setTop(tx.top() + dy);
        break;
    case 3:
        rx.setRight(rx.right() + dx);
        macros.setLeft(macros.left() + dx);
        break;
    case 4:
        rx.setRight(rx.right() + dx);
        // The macros/tags splitter widens the text column as well; the macros keep their width and
        // the tags give up the room.
        macros.translate(dx, 0);
        tags.setLeft(tags.left() + dx);
        break;
    default:
        return;
    }
    // A move back to the press point changes and stores nothing.
    if (dx == 0 && dy == 0)
        return;
    // The sizes are passed through LayoutLowerPanel, which clamps them to the least each pane
    // takes.
    m_nHeightRx = rx.height();
    m_nWidthMacros = macros.width();
    m_nWidthTags = tags.width();
    LayoutLowerPanel(false);
    // What the panel shows is what comes back: a drag past the least a pane
    // takes stops there.
    m_nHeightRx = m_pRxWindow->height();
    m_nWidthMacros = m_pMacros->width();
    m_nWidthTags = m_pTags->width();
    // The sizes are stored at every move of the drag.
    const CRegistry reg;
    reg.WriteInt(QStringLiteral("CSuperView::m_nHeightRx"), m_nHeightRx);
    reg.WriteInt(QStringLiteral("CSuperView::m_nWidthMacros"), m_nWidthMacros);
    reg.WriteInt(QStringLiteral("CSuperView::m_nWidthTags"), m_nWidthTags);
}

// ---------------------------------------------------------------- mouse and keys

void CSuperView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Buttons other than the left one go to the base class.
    if (event->button() != Qt::LeftButton) {
        CResizableFormView::mousePressEvent(event);
        return;
    }
    const int mode = HoverMode(point);
    if (mode != 0) {
        m_nDragMode = mode;
        m_dragStart = point;
        m_dragMacros = m_pMacros->geometry();
        m_dragTags = m_pTags->geometry();
        m_dragRx = m_pRxWindow->geometry();
        m_dragTx = m_pTxWindow->geometry();
        // The mouse is grabbed so that moves outside the view keep reaching the drag.
        grabMouse(mode == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return;
    }
    // A click on a box selects it only with the panel shown, and the picture is redrawn at once.
    if (m_bTxPanel) {
        const int hit = ChannelAt(point);
        if (hit >= 0) {
            SelectChannel(hit);
            UpdateChannels();
            BlitChannels();
        }
    }
}

void CSuperView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While a drag runs the hover cursor is left alone.
    if (m_nDragMode != 0) {
        DragSplitter(point);
        return;
    }
    m_nHoverMode = HoverMode(point);
    switch (m_nHoverMode) {
    case 1:
        setCursor(Qt::SizeVerCursor);
        break;
    case 3:
    case 4:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void CSuperView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nDragMode != 0) {
        // The drag ends and the mouse is released on any button's release.
        m_nDragMode = 0;
        m_nHoverMode = 0;
        releaseMouse();
        unsetCursor();
        return;
    }
    CResizableFormView::mouseReleaseEvent(event);
}

bool CSuperView::OnKeyShortcut(const QKeyEvent& event)
{
    // -1 when the key is no macro shortcut.
    const int slot = MacroSlotOfKey(event);
    if (slot < 0)
        return false;
    // The slot is a row of the macros list, not a store index; a slot beyond the list's rows gets
    // a status note.
    if (slot < m_pMacros->GetItemCount())
        PostRegisteredMessage(this, RegisteredMessage::nMsgSelectMacro, 0, slot);
    else
        SetStatusText(NoMacroOnKeyText(slot));
    return true;
}

bool CSuperView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Key presses and releases in the panes are tracked so AddRxChar can tell a held
        // navigation key.
        m_navigationKeys.OnKeyPress(*k);
        // Shortcuts are handled before the pane sees the key, so they work in every pane that has
        // the filter.
        if (OnKeyShortcut(*k))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        m_navigationKeys.OnKeyRelease(*k);
        break;
    }
    case QEvent::FocusOut:
        // Losing focus forgets the held keys, so a release that went elsewhere does not leave one
        // held.
        m_navigationKeys.Forget();
        break;
    case QEvent::Resize:
        // The value column takes what the tag names leave, and the macros
        // their list, whatever resized it.
        if (watched == m_pTags->viewport())
            SizeTagValueColumn();
        else if (watched == m_pMacros->viewport())
            SizeMacroColumn();
        else if (watched == m_pRxWindow)
            KeepRxEndInView();
        break;
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        // Only the macros and tags lists, or their viewports, get a menu here; other widgets go on
        // to the base class.
        const bool macros = watched == m_pMacros || watched == m_pMacros->viewport();
        const bool tags = watched == m_pTags || watched == m_pTags->viewport();
        if (!macros && !tags)
            break;
        QMenu menu(this);
        if (macros) {
            menu.addAction(QStringLiteral("&Manager"))->setData(33338);
            menu.addAction(QStringLiteral("&Edit"))->setData(33558);
        } else {
            menu.addAction(QStringLiteral("&Manager"))->setData(33339);
            menu.addAction(QStringLiteral("&Clear Values"))->setData(33538);
            QAction* perChannel = menu.addAction(QStringLiteral("&Per-channel Tags"));
            perChannel->setData(33514);
            perChannel->setCheckable(true);
            perChannel->setChecked(CurrentSettings().m_bTagsPerChannel != 0);
        }
        if (QAction* chosen = RunMenu(&menu, e->globalPos())) {
            const int id = chosen->data().toInt();
            // Commands the view does not handle are passed to the main frame.
            if (!OnCommand(id))
                if (CMainFrame* frame = GetMainFrame())
                    frame->OnCommand(id);
        }
        // Consumed even when nothing was chosen, so no other menu opens.
        return true;
    }
    case QEvent::ToolTip:
        if (watched == m_pMacros->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            QTreeWidgetItem* item = m_pMacros->itemAt(help->pos());
            // The hovered row's index gives the tip; an empty tip hides any shown one.
            const QString tip = item ? MacroTip(m_pMacros->indexOfTopLevelItem(item)) : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, m_pMacros->viewport());
            // Consumed so the list shows no tip of its own.
            return true;
        }
        break;
    default:
        break;
    }
    return CResizableFormView::eventFilter(watched, event);
}
