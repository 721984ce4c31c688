/*
 * Shows the tags in a dockable two-column list: each enabled ordinary tag with its value for the
 * shown channel, then a "My station" row, then the own-station tags when they are expanded. Edits
 * reach the bar as a posted nMsgNewValue, either from typing or from CTagValueKeeper. That message
 * copies the list into the store and posts nMsgSaveNeeded, which marks the header "Value *" and
 * starts a single-shot timer whose SaveIfNeeded writes the tags file. The data on each row tells
 * the rows apart: a store index, a negative own-station index, or kMyStationRow. With per-channel
 * tags, StoreChannel is the shown channel, and switching channels first saves any pending edits
 * under m_bSwitching.
 */
#include "brevio/tools/TagsBar.h"

#include "brevio/core/Locator.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/display/TagValueKeeper.h"
#include "brevio/tools/ListImages.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <utility>

namespace {
// When empty, the context menu is shown with QMenu::exec; SetMenuRunner can replace how it is run.
CTagsBar::MenuRunner g_menuRunner;

// Static, so the pointer sent with nMsgLocator stays valid after SetTagValue returns, and
// LastLocator can read it later.
QString& LocatorBuffer()
{
    static QString buffer;
    return buffer;
}

intptr_t RowData(const CEditableListCtrl* list, int row)
{
    return intptr_t(list->GetItemData(row));
}

// Own-station rows: the store index with the 32-bit top bit set, so negative.
intptr_t OwnRowData(int index)
{
    // Index 3 becomes 0x80000003, which is -2147483645 as an int32; the negative value keeps own
    // rows apart from the non-negative indices of ordinary rows.
    return intptr_t(int32_t(uint32_t(index) | 0x80000000u));
}
} // namespace

void CTagsBar::SetMenuRunner(MenuRunner runner)
{
    g_menuRunner = std::move(runner);
}

const QString& CTagsBar::LastLocator()
{
    return LocatorBuffer();
}

CTagsBar::CTagsBar(QWidget* parent) : CSizingControlBarG(parent)
{
    m_bShowOwn = CRegistry().GetBool(QStringLiteral("CTagsBar::m_bShowOwn"), false);
    m_saveTimer.setSingleShot(true);
    // start restarts a running single-shot timer, so a burst of edits gives one save kSaveDelayMs
    // after the last OnSaveNeeded.
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { SaveIfNeeded(); });
}

CTagsBar::~CTagsBar() = default;

bool CTagsBar::Create(const QString& strTitle, QMainWindow* pParent, unsigned nID, uint32_t dwStyle)
{
    if (!CSizingControlBarG::Create(strTitle, pParent, nID, dwStyle))
        return false;
    // OnCreate returns 0 on success.
    return OnCreate() == 0;
}

int CTagsBar::OnCreate()
{
    SetBarStyle(GetBarStyle() | SZB_DRAW_EDGES | SZB_FIT_CHILD);
    m_pList = new CEditableListCtrl(QString(), this);
    m_pList->setProperty("controlId", kListId);
    m_pList->SetNotifyWindow(this);
    // Told where it does not take the keyboard away.
    CTagValueKeeper::StatusLine status{[](const QString& strText) {
                                           if (CMainFrame* frame = GetMainFrame())
                                               frame->statusBar()->showMessage(strText);
                                       },
                                       [] {
                                           CMainFrame* frame = GetMainFrame();
                                           return frame ? frame->statusBar()->currentMessage() : QString();
                                       }};
    // The keeper asks for the channel each time through the callback, and its Taken signal posts
    // nMsgNewValue just as typing does.
    auto* keeper = new CTagValueKeeper(m_pList, [this] { return StoreChannel(); }, std::move(status));
    connect(keeper, &CTagValueKeeper::Taken, this,
            [this] { PostRegisteredMessage(this, RegisteredMessage::nMsgNewValue, 0, 0); });
    m_pList->SetColumns({{QStringLiteral("Tag"), LVCFMT_LEFT}, {QStringLiteral("Value"), LVCFMT_LEFT}});
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->SetFullRowSelect();
    m_pList->EnableGridLines();
    m_pList->header()->setSectionsClickable(false);
    m_pList->setContextMenuPolicy(Qt::NoContextMenu);
    m_pList->SetImageList(LoadListImages({727, 728, 745, 746, 747}));
    m_pList->installEventFilter(this);
    // The viewport's own size: the list's resize comes before its viewport's.
    m_pList->viewport()->installEventFilter(this);
    setWidget(m_pList);
    // Sets m_nShownChannel, and the caption when tags are per channel, before FillList reads
    // StoreChannel.
    SelectChannel(0);
    FillList(Tags());
    // Set after the fill, so the SizeColumns call inside FillList returns early and the explicit
    // call below does the sizing.
    m_bCreated = true;
    SizeColumns();
    return 0;
}

CTagsBar* CTagsBar::CreateForMainFrame(QWidget* pMainFrame)
{
    auto* bar = new CTagsBar(pMainFrame);
    if (!bar->Create(QStringLiteral("Tags"), qobject_cast<QMainWindow*>(pMainFrame), kBarId)) {
        delete bar;
        return nullptr;
    }
    return bar;
}

QString CTagsBar::ChannelCaption(int nChannel)
{
    // Channels 0 to 9 read "Channel: 1" to "Channel: 10"; channel 12 reads "Browser: 3".
    return nChannel < 10 ? QStringLiteral("%1 %2").arg(QStringLiteral("Channel:")).arg(nChannel + 1)
                         : QStringLiteral("%1 %2").arg(QStringLiteral("Browser:")).arg(nChannel - 9);
}

int CTagsBar::StoreChannel() const
{
    // -1 means that all channels share one value.
    return CurrentSettings().m_bTagsPerChannel ? m_nShownChannel : -1;
}

void CTagsBar::SizeColumns()
{
    if (!m_bCreated || !m_pList)
        return;
    m_pList->AutoSizeColumn(0);
    // The value column gets the viewport width left over after the title column, clamped at 0 when
    // the title column is wider.
    m_pList->setColumnWidth(1, std::max(0, m_pList->viewport()->width() - m_pList->columnWidth(0)));
}

void CTagsBar::FillList(const CTagStore& store)
{
    if (!m_pList)
        return;
    m_pList->setUpdatesEnabled(false);
    m_pList->DeleteAllItems();
    QList<unsigned> editable;
    const int channel = StoreChannel();
    // Editability is collected in insertion order, so each entry lines up with its row for
    // SetRowEditable.
    auto addRow = [&](const QString& title, const QString& value, int image, intptr_t data, unsigned canEdit) {
        const int row = m_pList->InsertItem(m_pList->GetItemCount(), title, image);
        m_pList->SetItemText(row, 1, value);
        m_pList->SetItemData(row, uintptr_t(data));
        editable.append(canEdit);
    };
    for (int i = 0; i < store.GetCount(); ++i) {
        const CTag* tag = store.GetAt(i);
        if (tag->m_bEnabled && !tag->m_bOwnStation)
            addRow(tag->m_strTitle, tag->Value(channel), tag->m_bLocked ? ImageLocked : ImageTag, i, 1);
    }
    // The separator row cannot be edited; its image shows whether the own-station rows are
    // expanded.
    addRow(QStringLiteral("My station"), QString(), m_bShowOwn ? ImageMyStationOpen : ImageMyStationClosed,
           kMyStationRow, 0);
    if (m_bShowOwn) {
        for (int i = 0; i < store.GetCount(); ++i) {
            const CTag* tag = store.GetAt(i);
            if (tag->m_bEnabled && tag->m_bOwnStation)
                addRow(tag->m_strTitle, tag->m_strValue, ImageOwn, OwnRowData(i), 1);
        }
    }
    m_pList->SetRowEditable(editable);
    m_pList->setUpdatesEnabled(true);
    SizeColumns();
}

void CTagsBar::SelectChannel(int nChannel)
{
    // With shared tags there is nothing to save or re-caption; only the channel is recorded.
    if (!CurrentSettings().m_bTagsPerChannel) {
        m_nShownChannel = nChannel;
        return;
    }
    const QString caption = ChannelCaption(nChannel);
    // Pending edits belong to the channel shown until now.
    SaveIfNeeded();
    if (m_pList)
        m_pList->headerItem()->setText(0, caption);
    m_nShownChannel = nChannel;
    // While this is set, OnSaveNeeded ignores requests and SaveIfNeeded does not flush queued
    // notices, so rewriting the cells is not taken for typing.
    m_bSwitching = true;
    RefreshValues();
    m_bSwitching = false;
}

void CTagsBar::RefreshValues()
{
    if (!m_pList)
        return;
    const int channel = StoreChannel();
    m_pList->setUpdatesEnabled(false);
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        if (RowData(m_pList, row) == kMyStationRow)
            continue;
        // Rows are matched to tags by their title text, not by the stored index.
        const CTag* tag = Tags().FindByTitle(m_pList->GetItemText(row, 0));
        if (!tag)
            continue;
        const QString& value = tag->Value(channel);
        // Only cells whose text differs are rewritten.
        if (m_pList->GetItemText(row, 1) != value)
            m_pList->SetItemText(row, 1, value);
    }
    m_pList->setUpdatesEnabled(true);
    m_pList->viewport()->update();
}

void CTagsBar::SaveIfNeeded()
{
    // A keystroke whose notice is still queued counts as an edit of the
    // channel shown now, not of the one shown after a switch.
    if (!m_bSwitching) {
        QCoreApplication::sendPostedEvents(this, int(RegisteredMessage::nMsgNewValue));
        QCoreApplication::sendPostedEvents(this, int(RegisteredMessage::nMsgSaveNeeded));
    }
    // The save happens now, so a timer still running would only repeat it.
    m_saveTimer.stop();
    bool saved = true;
    // Values a save could not write before go at this chance.
    if (m_bSavePending || Tags().IsDefaultBehind()) {
        if (m_bSavePending) {
            StoreListedValues();
            // Values handed over at once (Macro Input, the start-up dialog)
            // come this way, not by typing: the browser's tags must show them
            // too.
            ShowValuesInSuperBrowser();
        }
        m_bSavePending = false;
        // A failed write leaves "Value *" in the header, and IsDefaultBehind lets the next call
        // try again.
        saved = Tags().SaveDefault(false);
    }
    // The heading goes on saying when the values are not in the file.
    if (m_pList)
        m_pList->headerItem()->setText(1, saved ? QStringLiteral("Value") : QStringLiteral("Value *"));
}

void CTagsBar::OnNewValue()
{
    // Posted, so the save request is handled after this message and starts the timer through
    // OnSaveNeeded.
    PostRegisteredMessage(this, RegisteredMessage::nMsgSaveNeeded, 0, 0);
    StoreListedValues();
    ShowValuesInSuperBrowser();
}

void CTagsBar::ShowValuesInSuperBrowser()
{
    if (ISuperView* super = TheApp().GetSuperView())
        SendRegisteredMessage(super->GetWidget(), RegisteredMessage::nMsgReloadTags, 0, 0);
}

void CTagsBar::StoreListedValues()
{
    // Stored as typed, but for a locator still being typed: the keeper
    // takes that once it is kept.
    const int channel = StoreChannel();
    // Every row except "My station" is copied, including own-station rows while they are shown.
    for (int row = 0; m_pList && row < m_pList->GetItemCount(); ++row)
        if (RowData(m_pList, row) != kMyStationRow && CTagValueKeeper::TakesTyping(*m_pList, row))
            Tags().SetValue(m_pList->GetItemText(row, 0), m_pList->GetItemText(row, 1), channel);
}

void CTagsBar::OnSaveNeeded()
{
    // Ignored during a channel switch.
    if (m_bSwitching)
        return;
    m_saveTimer.start(kSaveDelayMs);
    m_bSavePending = true;
    if (m_pList)
        m_pList->headerItem()->setText(1, QStringLiteral("Value *"));
}

void CTagsBar::SetTagValue(const QString& strTitle, const QString& strValue)
{
    // When the store refuses the value, only the LocatorRefusal message is shown and nothing else
    // changes.
    if (!Tags().SetValue(strTitle, strValue, StoreChannel())) {
        platform::messageBox(this, LocatorRefusal(strValue), QStringLiteral("Tags"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
        return;
    }
    const QString upper = strValue.toUpper();
    // Upper-cased before the test, so a locator typed in lower case is accepted; the buffer holds
    // the upper-case form, and its address travels in lParam.
    if (IsValidLocator(upper)) {
        LocatorBuffer() = upper;
        if (CMainFrame* frame = GetMainFrame())
            SendRegisteredMessage(frame, RegisteredMessage::nMsgLocator, 0, reinterpret_cast<intptr_t>(&LocatorBuffer()));
    }
    // The list is redrawn from the store, not by editing the cell.
    RefreshValues();
    ShowValuesInSuperBrowser();
    // An own-station value lives in the tags file: without this it would be
    // lost when the program ends before any other edit.
    const CTag* tag = Tags().FindByTitle(strTitle);
    if (tag && tag->m_bOwnStation)
        OnSaveNeeded();
}

// Appends without clearing the caller's lists, and includes own-station rows only while they are
// shown.
void CTagsBar::GetTitlesAndValues(QStringList& titles, QStringList& values) const
{
    if (!m_pList)
        return;
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        if (RowData(m_pList, row) == kMyStationRow)
            continue;
        titles.append(m_pList->GetItemText(row, 0));
        values.append(m_pList->GetItemText(row, 1));
    }
}

void CTagsBar::GetOwnTitlesAndValues(QStringList& titles, QStringList& values)
{
    // Own-station values are read from the list, so hidden rows are shown for this call and hidden
    // again afterwards, at the cost of two FillList calls.
    const bool hidden = !m_bShowOwn;
    if (hidden) {
        m_bShowOwn = true;
        FillList(Tags());
    }
    for (int row = 0; m_pList && row < m_pList->GetItemCount(); ++row) {
        const intptr_t data = RowData(m_pList, row);
        // Negative data other than the "My station" row marks an own-station tag.
        if (data < 0 && data != kMyStationRow) {
            titles.append(m_pList->GetItemText(row, 0));
            values.append(m_pList->GetItemText(row, 1));
        }
    }
    if (hidden) {
        m_bShowOwn = false;
        FillList(Tags());
    }
}

void CTagsBar::LookupValues(const QStringList& titles, QStringList& values) const
{
    // values gets one empty entry per title. Titles match case-insensitively, and a later matching
    // row overwrites an earlier one; titles with no match stay empty.
    values.clear();
    for (qsizetype i = 0; i < titles.size(); ++i)
        values.append(QString());
    for (int row = 0; m_pList && row < m_pList->GetItemCount(); ++row) {
        const QString title = m_pList->GetItemText(row, 0);
        for (qsizetype i = 0; i < titles.size(); ++i)
            if (titles[i].compare(title, Qt::CaseInsensitive) == 0)
                values[i] = m_pList->GetItemText(row, 1);
    }
    // Hidden own-station rows are not in the list, so their values come from the store.
    if (!m_bShowOwn) {
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const CTag* tag = Tags().FindByTitle(titles[i]);
            if (tag && tag->m_bOwnStation)
                values[i] = tag->m_strValue;
        }
    }
}

void CTagsBar::SetValuesFromMacro(const QStringList& titles, const QStringList& values, bool bIncludeOwn)
{
    // The own-station rows are shown only for this call, and only when asked for and not already
    // shown.
    const bool shownForThis = bIncludeOwn && !m_bShowOwn;
    if (shownForThis) {
        m_bShowOwn = true;
        FillList(Tags());
    }
    for (int row = 0; m_pList && row < m_pList->GetItemCount(); ++row) {
        if (RowData(m_pList, row) == kMyStationRow)
            continue;
        const QString title = m_pList->GetItemText(row, 0);
        // Titles and values are paired up to the length of the shorter list.
        for (qsizetype i = 0; i < titles.size() && i < values.size(); ++i) {
            if (titles[i].compare(title, Qt::CaseInsensitive) == 0 && m_pList->GetItemText(row, 1) != values[i]) {
                m_pList->SetItemText(row, 1, values[i]);
                // Marks the change so that the SaveIfNeeded below stores the list and writes the
                // file at once, instead of waiting for the timer.
                m_bSavePending = true;
            }
        }
    }
    // Runs before the refill, because FillList rebuilds the rows from the store and would drop
    // values not yet stored.
    SaveIfNeeded();
    if (shownForThis) {
        m_bShowOwn = false;
        FillList(Tags());
    }
}

QString CTagsBar::GetValueText(int nRow) const
{
    return m_pList && nRow >= 0 && nRow < m_pList->GetItemCount() ? m_pList->GetItemText(nRow, 1) : QString();
}

void CTagsBar::ClearValues()
{
    if (!m_pList)
        return;
    m_pList->setFocus();
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        if (RowData(m_pList, row) >= 0)
            m_pList->SetItemText(row, 1, QString());
    // Posted, so the cleared cells are stored and saved through OnNewValue just like typing.
    PostRegisteredMessage(this, RegisteredMessage::nMsgNewValue, 0, 0);
}

void CTagsBar::OnPerChannelChanged()
{
    setFocus();
    if (m_pList)
        m_pList->headerItem()->setText(
            0, CurrentSettings().m_bTagsPerChannel ? ChannelCaption(m_nShownChannel) : QStringLiteral("Tag"));
    // The values are read again for what StoreChannel now returns.
    RefreshValues();
}

bool CTagsBar::event(QEvent* event)
{
    const uint32_t msg = uint32_t(event->type());
    if (msg == RegisteredMessage::nMsgNewValue) {
        OnNewValue();
        return true;
    }
    if (msg == RegisteredMessage::nMsgSaveNeeded) {
        OnSaveNeeded();
        return true;
    }
    if (auto* tag = CRegisteredEvent::As(event, RegisteredMessage::nMsgTag)) {
        // lParam -1 toggles the own-station rows and persists the choice; any other nMsgTag is
        // consumed with no effect.
        if (tag->lParam() == -1) {
            m_bShowOwn = !m_bShowOwn;
            CRegistry().WriteInt(QStringLiteral("CTagsBar::m_bShowOwn"), m_bShowOwn ? 1 : 0);
            FillList(Tags());
        }
        return true;
    }
    return CSizingControlBarG::event(event);
}

bool CTagsBar::eventFilter(QObject* watched, QEvent* event)
{
    // Does not consume the event; the resize still reaches the viewport.
    if (m_pList && watched == m_pList->viewport() && event->type() == QEvent::Resize)
        SizeColumns();
    if (watched == m_pList && event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return CSizingControlBarG::eventFilter(watched, event);
}

void CTagsBar::contextMenuEvent(QContextMenuEvent* event)
{
    CMainFrame* frame = GetMainFrame();
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Tags"));
    auto add = [&menu](int id, const QString& text) {
        QAction* a = menu.addAction(text);
        a->setData(id);
        return a;
    };
    add(33339, QStringLiteral("&Manager"));
    menu.addSeparator();
    add(33538, QStringLiteral("&Clear Values"));
    QAction* perChannel = add(33514, QStringLiteral("&Per-channel Tags"));
    perChannel->setCheckable(true);
    perChannel->setChecked(CurrentSettings().m_bTagsPerChannel != 0);
    // chosen is null when the menu is dismissed. Otherwise the item's id goes to the main frame's
    // OnCommand, including the per-channel toggle, whose check mark was taken from the settings.
    QAction* chosen = g_menuRunner ? g_menuRunner(menu, event->globalPos()) : menu.exec(event->globalPos());
    if (chosen && frame)
        frame->OnCommand(chosen->data().toInt());
}
