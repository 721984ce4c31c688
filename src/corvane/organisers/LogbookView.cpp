/*
 * The logbook's window: a frame that starts minimised and only minimises when closed, and a view
 * whose list shows the rows the logbook store reads under the view's own order and filter. The
 * logbook's dialogs reach the view through registered messages carrying add, sort and filter
 * records; each one changes the store or the query, then reloads the list. The list's menu and its
 * Ins and Del keys run commands through the main window, enabled just as the toolbar's buttons
 * are. Beside each list item the view keeps the row's UniqueID and file place, so Delete can name
 * the records chosen.
 */
#include "corvane/organisers/LogbookView.h"

#include "corvane/core/CommandPrompts.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/organisers/LogbookRequests.h"
#include "corvane/organisers/LogbookSortFilterDialogs.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ListKeys.h"
#include "shared/ui/OwnListCtrl.h"

#include <QAction>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The one view and frame, set once they are made. QPointer turns null when its widget is
// destroyed, so the getters below return null then.
QPointer<CLogbookView> g_view;
QPointer<CLogbookFrame> g_frame;

// The commands as the main window runs them from the logbook's toolbar,
// so each does exactly what its button does.
void runCommand(unsigned nId)
{
    // With no main window the command is dropped.
    if (CMainFrame* frame = GetMainFrame())
        frame->OnCommand(nId);
}
} // namespace

CLogbookView* GetLogbookView()
{
    return g_view;
}

CLogbookFrame* GetLogbookFrame()
{
    return g_frame;
}

// ---------------------------------------------------------------- document

CLogbookDoc::CLogbookDoc() = default;
CLogbookDoc::~CLogbookDoc() = default;

// ---------------------------------------------------------------- frame

CLogbookFrame::CLogbookFrame(QWidget* parent) : CMDIChildWnd(parent)
{
    SetStartMinimised(true);
}

CLogbookFrame::~CLogbookFrame() = default;

QSize CLogbookFrame::NormalSize() const
{
    // The seven columns where there is room for them.
    const QSize size = CMDIChildWnd::NormalSize();
    // The width is capped at seven column widths plus 40. The height is the base class's.
    return {std::min(size.width(), 7 * CLogbookView::kColumnWidth + 40), size.height()};
}

bool CLogbookFrame::OnCreateClient(CView* pView)
{
    if (!CMDIChildWnd::OnCreateClient(pView))
        return false;
    // Set only once the client is made, so a frame whose view failed is never returned by
    // GetLogbookFrame.
    g_frame = this;
    setWindowTitle(QStringLiteral("Logbook"));
    return true;
}

void CLogbookFrame::focusInEvent(QFocusEvent* event)
{
    CMDIChildWnd::focusInEvent(event);
    // An icon keeps it, to be restored by its keys.
    if (isMinimized())
        return;
    // Focus passes on to the list so its keys work at once.
    if (auto* view = qobject_cast<CLogbookView*>(widget()))
        view->GetList()->setFocus(event->reason());
}

void CLogbookFrame::closeEvent(QCloseEvent* event)
{
    // The logbook stays open for the whole run; closing puts it aside.
    event->ignore();
    // Minimised, the view keeps its query and its rows.
    showMinimized();
}

// ---------------------------------------------------------------- view

namespace {
// How often a logbook waiting for its file to be writable looks at it.
constexpr int kReadAgainMs = 1000;
} // namespace

CLogbookView::CLogbookView(QWidget* parent)
    : CView(parent), m_pList(new COwnListCtrl(this)), m_pMenu(new QMenu(m_pList)), m_pReadAgain(new QTimer(this))
{
    // Only WatchForReadAgain starts or stops this timer.
    m_pReadAgain->setInterval(kReadAgainMs);
    connect(m_pReadAgain, &QTimer::timeout, this, &CLogbookView::OnReadAgainTimer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSortingEnabled(false);

    // The toolbar is out of the keyboard's reach, and at a small screen's
    // width its buttons lie behind its overflow: the list offers the same
    // commands in its menu. The keys after a tab are those the list takes.
    const struct {
        unsigned nId;
        const char* pText;
    } items[] = {
        {ID_LOGBOOK_ADD, "Toggle &Add\tIns"}, {ID_LOGBOOK_RELOAD, "&Reload"}, {0, nullptr},
        {ID_LOGBOOK_SORT, "&Sort..."},        {ID_LOGBOOK_FILTER, "Apply &Filter..."},
        {ID_LOGBOOK_REMOVE_FILTER, "Re&move Filter"}, {0, nullptr},
        {ID_LOGBOOK_DELETE, "&Delete\tDel"},
    };
    // An entry with id 0 becomes a separator. Each other action keeps its command id in
    // "commandId", which UpdateMenu reads back; a separator has no such property, so it reads as 0
    // there.
    for (const auto& item : items) {
        if (item.nId == 0) {
            m_pMenu->addSeparator();
            continue;
        }
        QAction* action = m_pMenu->addAction(QString::fromLatin1(item.pText));
        const unsigned id = item.nId;
        action->setProperty("commandId", id);
        action->setStatusTip(CommandPrompt(id, action->text()));
        connect(action, &QAction::triggered, this, [id] { runCommand(id); });
    }
    connect(m_pMenu, &QMenu::aboutToShow, this, &CLogbookView::UpdateMenu);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_pMenu->popup(m_pList->viewport()->mapToGlobal(pos)); });
    // Builds the enabled test and the run action CListKeys takes for a key. A command whose state
    // handler never sets enable counts as enabled, as in UpdateMenu.
    const auto command = [this](unsigned nId) {
        CListKeys::Command c;
        c.enabled = [this, nId] {
            CCmdUI ui;
            ui.m_nID = nId;
            CommandState(ui);
            return !ui.m_bEnableSet || ui.m_bEnabled;
        };
        c.run = [nId] { runCommand(nId); };
        return c;
    };
    // Ins runs Add and Del runs Delete, the same commands the menu offers, with the same enabled
    // test.
    new CListKeys(m_pList, command(ID_LOGBOOK_ADD), command(ID_LOGBOOK_DELETE));
}

// When the main window is not a CRadioMainFrame, the view's own OnUpdateCommand decides.
void CLogbookView::CommandState(CCmdUI& ui) const
{
    // As the main window gives them to the toolbar's buttons.
    if (auto* frame = qobject_cast<CRadioMainFrame*>(GetMainFrame()))
        frame->OnUpdateCommand(ui);
    else
        OnUpdateCommand(ui);
}

// Runs just before the menu shows, so each item matches the current state. An item is made
// checkable only when its handler sets a check, and then it shows that check.
void CLogbookView::UpdateMenu()
{
    for (QAction* action : m_pMenu->actions()) {
        const unsigned id = action->property("commandId").toUInt();
        if (id == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        CommandState(ui);
        action->setEnabled(!ui.m_bEnableSet || ui.m_bEnabled);
        action->setCheckable(ui.m_bCheckSet);
        if (ui.m_bCheckSet)
            action->setChecked(ui.m_nCheck != 0);
    }
}

CLogbookView::~CLogbookView() = default;

void CLogbookView::OnInitialUpdate()
{
    g_view = this;
    m_pList->SetFullRowSelect();
    QList<ListColumn> columns;
    for (const QString& caption : CLogbookDatabase::ColumnCaptions())
        columns.append({caption, LVCFMT_LEFT});
    m_pList->SetColumns(columns);
    for (int i = 0; i < m_pList->GetColumnCount(); ++i)
        m_pList->setColumnWidth(i, kColumnWidth);
    // A logbook that cannot be opened says so once; the list stays empty.
    Reload();
    // The last column takes the rest of the width.
    m_pList->header()->setStretchLastSection(true);
}

// The items and both parallel lists are cleared together, so m_rowIds and m_rowPlaces stay
// index-aligned with the list. On failure the rows the store read so far are still shown. Every
// reload then starts or stops the read-again timer.
bool CLogbookView::Reload(int nMaximum)
{
    m_pList->DeleteAllItems();
    m_rowIds.clear();
    m_rowPlaces.clear();
    QList<CLogbookDatabase::Row> rows;
    const bool ok = GetLogbookDatabase().Reload(nMaximum, m_query, rows);
    ShowRows(rows);
    WatchForReadAgain();
    return ok;
}

void CLogbookView::WatchForReadAgain()
{
    if (GetLogbookDatabase().IsWaitingToBeWritable())
        m_pReadAgain->start();
    else
        m_pReadAgain->stop();
}

// Each tick stops the timer once the store no longer waits, and does nothing while the file still
// cannot be written. A quiet ReadAgain that fails leaves the list as it was and the timer running.
void CLogbookView::OnReadAgainTimer()
{
    CLogbookDatabase& store = GetLogbookDatabase();
    if (!store.IsWaitingToBeWritable()) {
        m_pReadAgain->stop();
        return;
    }
    if (!store.CanBeReadAgain())
        return;
    // The box said Reload reads it once the file can be written: the list
    // does not wait for Reload to show what the file holds.
    QList<CLogbookDatabase::Row> rows;
    if (!store.ReadAgain(CLogbookDatabase::kRowLimit, m_query, rows))
        return;
    // The list is cleared only after a successful read, so a failed try never empties it.
    m_pList->DeleteAllItems();
    m_rowIds.clear();
    m_rowPlaces.clear();
    ShowRows(rows);
    WatchForReadAgain();
}

// Items go in at index k, in the store's order. A row with no columns gets an empty first cell,
// and missing later cells stay empty.
void CLogbookView::ShowRows(const QList<CLogbookDatabase::Row>& rows)
{
    for (int k = 0; k < rows.size(); ++k) {
        m_pList->InsertItem(k, rows[k].columns.value(0));
        for (int c = 1; c < rows[k].columns.size(); ++c)
            m_pList->SetItemText(k, c, rows[k].columns[c]);
        m_rowIds.append(rows[k].strUniqueId);
        m_rowPlaces.append(rows[k].nRowId);
    }
}

// The list is reloaded only when Add returns TRUE.
void CLogbookView::OnLogbookAdd(CLogbookRequest& request)
{
    // The operator sees the contact just logged among the newest.
    if (GetLogbookDatabase().Add(request))
        Reload();
}

// BuildOrder leaves the query unchanged when key 1 names no field, so nothing is reloaded then.
void CLogbookView::OnLogbookSort(const CLogbookSortRequest& request)
{
    if (CLogbookDatabase::BuildOrder(request, m_query))
        Reload();
}

void CLogbookView::OnLogbookFilter(const CLogbookFilterRequest& request)
{
    // The list is always reloaded, since the filter is rebuilt even when every condition is left
    // out.
    CLogbookDatabase::BuildFilter(request, m_query);
    Reload();
}

// Each selected item is matched to its UniqueID and file place by index. An item past the end of
// m_rowIds is skipped, and a missing place becomes -1. The whole Row is passed on so that a record
// without a UniqueID can still be named by its place.
void CLogbookView::DeleteSelected()
{
    QList<CLogbookDatabase::Row> chosen;
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
        if (!m_pList->IsItemSelected(i) || i >= m_rowIds.size())
            continue;
        CLogbookDatabase::Row row;
        row.strUniqueId = m_rowIds[i];
        row.nRowId = m_rowPlaces.value(i, -1);
        chosen << row;
    }
    if (chosen.isEmpty())
        return;
    const QString text = QStringLiteral("You are about to delete %1 record(s).\n \n").arg(chosen.size()) +
                         QStringLiteral("If you click Yes you will not be able to undo this Delete operation.\n") +
                         QStringLiteral("Are you sure you want to delete these records?");
    // Anything but Yes leaves the records untouched.
    if (platform::messageBox(this, text, QStringLiteral("Delete"), platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    OrganiserCursor wait;
    // The count is not used; the reload shows whatever remains.
    GetLogbookDatabase().Delete(chosen);
    Reload();
}

bool CLogbookView::OnCommand(unsigned nId)
{
    switch (nId) {
    case ID_LOGBOOK_RELOAD: {
        OrganiserCursor wait;
        Reload();
        return true;
    }
    case ID_LOGBOOK_SORT: {
        // The dialog is built under the wait cursor. That cursor ends with this block, before the
        // modal loop starts.
        std::unique_ptr<CLogbookSortDialog> dialog;
        {
            OrganiserCursor wait;
            dialog = std::make_unique<CLogbookSortDialog>(this, m_pList);
        }
        dialog->DoModal();
        return true;
    }
    case ID_LOGBOOK_FILTER: {
        std::unique_ptr<CLogbookFilterDialog> dialog;
        {
            OrganiserCursor wait;
            dialog = std::make_unique<CLogbookFilterDialog>(this, m_pList);
        }
        dialog->DoModal();
        return true;
    }
    // Only the filter is cleared; the sort order stays.
    case ID_LOGBOOK_REMOVE_FILTER: {
        OrganiserCursor wait;
        m_query.strFilter.clear();
        m_query.filterValues.clear();
        Reload();
        return true;
    }
    case ID_LOGBOOK_DELETE:
        DeleteSelected();
        return true;
    default:
        return false;
    }
}

void CLogbookView::OnUpdateCommand(CCmdUI& cmdUI) const
{
    switch (cmdUI.m_nID) {
    case ID_LOGBOOK_RELOAD:
    case ID_LOGBOOK_SORT:
    case ID_LOGBOOK_FILTER:
        cmdUI.Enable(true);
        break;
    case ID_LOGBOOK_REMOVE_FILTER:
        cmdUI.Enable(!m_query.strFilter.isEmpty());
        break;
    case ID_LOGBOOK_DELETE:
        cmdUI.Enable(m_pList->HasSelection());
        break;
    default:
        break;
    }
}

// Each registered message carries the address of the sender's record, cast back to its type. A
// null address is skipped, but the message is still answered with 0 and counts as handled.
bool CLogbookView::event(QEvent* event)
{
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgLogbookAdd)) {
        if (auto* request = reinterpret_cast<CLogbookRequest*>(m->lParam()))
            OnLogbookAdd(*request);
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgLogbookSort)) {
        if (auto* request = reinterpret_cast<const CLogbookSortRequest*>(m->lParam()))
            OnLogbookSort(*request);
        m->SetResult(0);
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgLogbookFilter)) {
        if (auto* request = reinterpret_cast<const CLogbookFilterRequest*>(m->lParam()))
            OnLogbookFilter(*request);
        m->SetResult(0);
        return true;
    }
    return CView::event(event);
}

// Registers the factories for the logbook's document, frame and view under IDR_LOGBOOK.
void InstallLogbookTemplate()
{
    CRadioApp::GetServices().templates[CRadioApp::IDR_LOGBOOK] = CMultiDocTemplate::Classes{
        [] { return new CLogbookDoc; }, [] { return new CLogbookFrame; }, [] { return new CLogbookView; }};
}
