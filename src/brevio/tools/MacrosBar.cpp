/*
 * Shows the built-in transmit commands and every enabled macro as one list in a docking bar, and
 * turns clicks, shortcut numbers and the two registered events into messages to the active channel
 * window. FillList rebuilds the list from the include flags, the title mode and the macro store,
 * and records two maps that the tips and the shortcuts read until the next fill. Each entry
 * carries its code and data in item roles: data is the macro's store index, or -1 for a built-in
 * entry. Hovering selects the entry under the mouse and feeds its lines to the tip window. The
 * tooltip event builds a preview with the placeholders filled in. The manager and editor dialogs
 * change the store, and the bar then refills and tells the other views to reload.
 */
#include "brevio/tools/MacrosBar.h"

#include "platform/Prompter.h"
#include "brevio/core/MacroExpander.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/MessageBroadcast.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TagStore.h"
#include "brevio/tools/ListImages.h"
#include "brevio/tools/MacroEditorDialog.h"
#include "brevio/tools/MacrosManagerDialog.h"
#include "brevio/tools/TagsBar.h"
#include "brevio/tools/TagsManagerDialog.h"
#include "brevio/tools/ToolDialogs.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/tooltip/ToolTipWnd.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolTip>

namespace {
// When empty, contextMenuEvent runs the menu with QMenu::exec; a runner set through SetMenuRunner
// replaces that call.
CMacrosBar::MenuRunner g_menuRunner;

// Item roles holding an entry's code and its data; AddEntry writes both and EntryCode/EntryData
// read them back.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kDataRole = Qt::UserRole + 1;

// Registry keys in the order of the Include enum, so index IncErase pairs with the
// "m_bIncludeErase" key and with its default.
const char* const kIncludeNames[CMacrosBar::IncCount] = {
    "CMacrosBar::m_bIncludeAbort", "CMacrosBar::m_bIncludeErase", "CMacrosBar::m_bIncludeOpenFile",
    "CMacrosBar::m_bIncludeTxOn",  "CMacrosBar::m_bIncludeTxOnAutostop", "CMacrosBar::m_bIncludeUnsend",
};
// Only Erase is shown by default; all other built-in commands stay hidden until their flag is
// inverted.
const bool kIncludeDefaults[CMacrosBar::IncCount] = {false, true, false, false, false, false};

// Null when there is no main frame or no active child, and every sender checks this before it
// posts.
QMdiSubWindow* ActiveChannelWindow()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetActiveChild() : nullptr;
}

CTagsBar* MainTagsBar()
{
    CMainFrame* frame = GetMainFrame();
    // Null also when the frame's tags bar is not a CTagsBar.
    return frame ? dynamic_cast<CTagsBar*>(frame->GetTagsBar()) : nullptr;
}
} // namespace

void CMacrosBar::SetMenuRunner(MenuRunner runner)
{
    g_menuRunner = std::move(runner);
}

CMacrosBar::CMacrosBar(QWidget* parent) : CSizingControlBarG(parent)
{
    CRegistry registry;
    // The title mode and the include flags are read before Create, so the first FillList in
    // OnCreate already uses them.
    m_bFullTitle = registry.GetBool(QStringLiteral("CMacrosBar::m_bFullTitle"), false);
    for (int i = 0; i < IncCount; ++i)
        m_include[i] = registry.GetBool(QLatin1String(kIncludeNames[i]), kIncludeDefaults[i]);
}

CMacrosBar::~CMacrosBar()
{
    delete m_pTip;
}

bool CMacrosBar::Create(const QString& strTitle, QMainWindow* pParent, unsigned nID, uint32_t dwStyle)
{
    if (!CSizingControlBarG::Create(strTitle, pParent, nID, dwStyle))
        return false;
    // OnCreate returns 0 in every case, so the result depends only on the base Create.
    return OnCreate() == 0;
}

int CMacrosBar::OnCreate()
{
    SetBarStyle(GetBarStyle() | SZB_LEFT_EDGE | SZB_RIGHT_EDGE | SZB_TOP_EDGE | SZB_BOTTOM_EDGE | SZB_DRAW_EDGES |
                SZB_FIT_CHILD);
    m_pList = new QListWidget(this);
    m_pList->setProperty("controlId", kListId);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse tracking delivers MouseMove without a pressed button, which the hover selection and
    // tip text depend on.
    m_pList->setMouseTracking(true);
    m_pList->setContextMenuPolicy(Qt::NoContextMenu);
    // The viewport filter receives the mouse and ToolTip events, while the filter on the list
    // itself receives the context-menu event.
    m_pList->viewport()->installEventFilter(this);
    m_pList->installEventFilter(this);
    // Every picture twice, so the k-th one is code 2k; red is transparent.
    m_images = LoadListImages({154, 372, 377, 388, 387, 387, 390, 149, 379, 380, 381, 382, 383, 235, 753},
                              RGB(255, 0, 0), 2);
    connect(m_pList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnEntryClicked(m_pList->row(item)); });
    setWidget(m_pList);
    ApplyViewStyle();
    // Filling after setWidget and ApplyViewStyle lets the first entries appear in the chosen
    // layout.
    FillList();

    m_pTip = new CToolTipWnd;
    m_pTip->Create(this);
    // The tip asks for its text through needText, which reads m_strHoverText as set by OnHover.
    m_pTip->AddTool(m_pList, CToolTipWnd::LPSTR_TEXTCALLBACK);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // For example, a 1920-pixel-wide screen gives tips at most 640 wide; with no screen the width
    // is 1024 / 3 = 341.
    m_pTip->SetMaxWidth((screen ? screen->geometry().width() : 1024) / 3);
    // An autopop delay of a million milliseconds keeps a tip open for about 16 minutes, so long
    // macros can be read.
    m_pTip->SetDelayTime(CToolTipWnd::TTDT_AUTOPOP, 1000000);
    m_pTip->SetDelayTime(CToolTipWnd::TTDT_INITIAL, 1000);
    connect(m_pTip, &CToolTipWnd::needText, this,
            [this](unsigned, QWidget*, QString* text) { *text = m_strHoverText; });
    return 0;
}

CMacrosBar* CMacrosBar::CreateForMainFrame(QWidget* pMainFrame)
{
    auto* bar = new CMacrosBar(pMainFrame);
    if (!bar->Create(QStringLiteral("Macros"), qobject_cast<QMainWindow*>(pMainFrame), kBarId)) {
        delete bar;
        return nullptr;
    }
    return bar;
}

void CMacrosBar::AddEntry(const QString& strLabel, int nCode, intptr_t data)
{
    auto* item = new QListWidgetItem(strLabel);
    item->setData(kCodeRole, nCode);
    item->setData(kDataRole, QVariant::fromValue<qlonglong>(data));
    // Codes past the loaded images get no icon, and the entry still appears.
    if (nCode >= 0 && nCode < m_images.size())
        item->setIcon(QIcon(m_images[nCode]));
    m_pList->addItem(item);
}

void CMacrosBar::FillList()
{
    if (!m_pList)
        return;
    m_pList->clear();
    // Both maps are cleared here because they describe only the entries of this fill.
    m_shortcuts.clear();
    m_macroNumbers.clear();
    AddEntry(QStringLiteral("Manager"), CodeManager, -1);
    if (m_include[IncAbort])
        AddEntry(QStringLiteral("Abort"), CodeAbort, -1);
    AddEntry(m_bFullTitle ? QStringLiteral("Short") : QStringLiteral("Full"), CodeTitleToggle, -1);
    if (m_include[IncErase])
        AddEntry(QStringLiteral("Erase"), CodeErase, -1);
    if (m_include[IncUnsend])
        AddEntry(QStringLiteral("Mark unsent"), CodeMarkUnsent, -1);
    if (m_include[IncOpenFile])
        AddEntry(QStringLiteral("Open file"), CodeOpenFile, -1);
    if (m_include[IncTxOn])
        AddEntry(QStringLiteral("Tx"), CodeTx, -1);
    if (m_include[IncTxOnAutostop])
        AddEntry(QStringLiteral("Tx - autostop"), CodeTxAutostop, -1);
    // n counts only enabled macros, whereas i is the store index. For example, with macro 0
    // disabled and macros 1 and 2 enabled, the labels become "[0] …" and "[1] …", m_shortcuts
    // becomes {0→1, 1→2} and m_macroNumbers becomes {1→0, 2→1}.
    int n = 0;
    const CMacroStore& store = Macros();
    for (int i = 0; i < store.GetCount(); ++i) {
        const CMacro* macro = store.GetAt(i);
        if (!macro->IsEnabled())
            continue;
        QString label;
        if (n < kShortcuts) {
            label = QStringLiteral("[%1] ").arg(n);
            m_shortcuts.insert(n, i);
        }
        // The full title is used when full titles are on, and also whenever the short title is
        // empty.
        label += m_bFullTitle || macro->GetShortTitle().isEmpty() ? macro->GetFullTitle() : macro->GetShortTitle();
        // Send-now macros get their own code and so their own icon, but a click sends both kinds
        // the same way.
        AddEntry(label, macro->IsSendNow() ? CodeMacroSend : CodeMacro, i);
        m_macroNumbers.insert(i, n);
        ++n;
    }
    // The flags are written back on every fill, so the registry holds the current state even when
    // no flag was changed.
    WriteIncludeFlags();
}

void CMacrosBar::WriteIncludeFlags() const
{
    CRegistry registry;
    for (int i = 0; i < IncCount; ++i)
        registry.WriteInt(QLatin1String(kIncludeNames[i]), m_include[i] ? 1 : 0);
}

int CMacrosBar::EntryCode(int nRow) const
{
    const QListWidgetItem* item = m_pList ? m_pList->item(nRow) : nullptr;
    // A missing list or row gives -1, which matches no code, so OnEntryClicked ignores it.
    return item ? item->data(kCodeRole).toInt() : -1;
}

intptr_t CMacrosBar::EntryData(int nRow) const
{
    const QListWidgetItem* item = m_pList ? m_pList->item(nRow) : nullptr;
    // Built-in entries also store -1, so -1 means "no macro" for both an empty row and a command
    // entry.
    return item ? intptr_t(item->data(kDataRole).toLongLong()) : -1;
}

bool CMacrosBar::HasSelectedMacro() const
{
    // The current row must hold a macro entry and also be selected, because a current item can
    // exist without a selection.
    return m_pList && IsMacroCode(EntryCode(m_pList->currentRow())) && m_pList->currentItem() &&
           m_pList->currentItem()->isSelected();
}

bool CMacrosBar::GetIncludeFlag(int nFlag) const
{
    return nFlag >= 0 && nFlag < IncCount && m_include[nFlag];
}

void CMacrosBar::InvertIncludeFlag(int nFlag)
{
    if (nFlag < 0 || nFlag >= IncCount)
        return;
    m_include[nFlag] = !m_include[nFlag];
    // Refilling adds or removes the entry and persists the flag through WriteIncludeFlags.
    FillList();
}

void CMacrosBar::SetViewStyle(int nStyle)
{
    m_nViewStyle = nStyle;
    ApplyViewStyle();
    FillList();
}

void CMacrosBar::ApplyViewStyle()
{
    if (!m_pList)
        return;
    switch (m_nViewStyle) {
    case StyleIcon:
        m_pList->setViewMode(QListView::IconMode);
        m_pList->setIconSize(QSize(32, 32));
        m_pList->setFlow(QListView::LeftToRight);
        m_pList->setWrapping(true);
        break;
    case StyleReport:
        m_pList->setViewMode(QListView::ListMode);
        m_pList->setIconSize(QSize(16, 16));
        m_pList->setFlow(QListView::TopToBottom);
        m_pList->setWrapping(false);
        break;
    case StyleSmallIcon:
        m_pList->setViewMode(QListView::ListMode);
        m_pList->setIconSize(QSize(16, 16));
        m_pList->setFlow(QListView::LeftToRight);
        m_pList->setWrapping(true);
        break;
    // StyleList and any unknown style land here: a top-to-bottom list that wraps into columns.
    default:
        m_pList->setViewMode(QListView::ListMode);
        m_pList->setIconSize(QSize(16, 16));
        m_pList->setFlow(QListView::TopToBottom);
        m_pList->setWrapping(true);
        break;
    }
    // Static movement keeps entries from being dragged out of their order, and Adjust re-lays them
    // out when the bar is resized.
    m_pList->setMovement(QListView::Static);
    m_pList->setResizeMode(QListView::Adjust);
}

void CMacrosBar::SendToActive(int nCommand, intptr_t lParam, bool bNeedVisible)
{
    QMdiSubWindow* active = ActiveChannelWindow();
    // Abort passes bNeedVisible false, so it still reaches an active window that is hidden; every
    // other command needs the window visible.
    if (!active || (bNeedVisible && !active->isVisible()))
        return;
    // The command goes in wParam and the payload in lParam, to the active window and all its
    // descendants.
    SendMessageToDescendants(active, RegisteredMessage::nMsgMacro, uintptr_t(nCommand), lParam, true);
    if (active)
        active->setFocus();
}

void CMacrosBar::SendMacro(int nIndex)
{
    // The store keeps ownership, and only the macro's address travels in lParam.
    CMacro* macro = Macros().GetAt(nIndex);
    QMdiSubWindow* active = ActiveChannelWindow();
    if (!macro || !active || !active->isVisible())
        return;
    // A send from the bar always asks for every missing value.
    macro->SetLeaveHisInfoEmpty(false);
    SendToActive(RegisteredMessage::MacroSend, reinterpret_cast<intptr_t>(macro), true);
}

void CMacrosBar::OnEntryClicked(int nRow)
{
    // The entry's code, not its row, chooses the action, because the set of rows changes with the
    // include flags.
    switch (EntryCode(nRow)) {
    case CodeManager:
        OpenManager();
        break;
    case CodeAbort:
        SendToActive(RegisteredMessage::MacroAbort, 0, false);
        break;
    case CodeErase:
        SendToActive(RegisteredMessage::MacroEraseTx, 0, true);
        break;
    case CodeOpenFile:
        SendToActive(RegisteredMessage::MacroOpenFile, 0, true);
        break;
    case CodeTx:
        SendToActive(RegisteredMessage::MacroTransmit, 0, true);
        break;
    case CodeTxAutostop:
        SendToActive(RegisteredMessage::MacroTransmitAutostop, 0, true);
        break;
    case CodeMarkUnsent:
        SendToActive(RegisteredMessage::MacroMarkUnsent, 0, true);
        break;
    case CodeTitleToggle:
        m_bFullTitle = !m_bFullTitle;
        // Flipping the title mode relabels every macro, and the toggle entry itself switches
        // between "Short" and "Full".
        CRegistry().WriteInt(QStringLiteral("CMacrosBar::m_bFullTitle"), m_bFullTitle ? 1 : 0);
        FillList();
        break;
    case CodeMacro:
    case CodeMacroOther:
    case CodeMacroSend:
        SendMacro(int(EntryData(nRow)));
        break;
    default:
        break;
    }
}

void CMacrosBar::OnSelectMacro(int nShortcut)
{
    QMdiSubWindow* active = ActiveChannelWindow();
    // nShortcut is the number shown in brackets, mapped to a store index by the last fill; a
    // number without an entry does nothing.
    if (!active || !active->isVisible() || !m_shortcuts.contains(nShortcut))
        return;
    SendMacro(m_shortcuts.value(nShortcut));
}

void CMacrosBar::OpenManager()
{
    CMacrosManagerDialog manager(window(), Macros());
    // Saved and then closed with Cancel, the macros are new all the same.
    if (RunToolDialog(manager) != platform::IDOK && !manager.HasChangedStore())
        return;
    // Refilling the bar and telling the super view to reload keeps both in step with the store
    // that the dialog has just replaced.
    FillList();
    if (ISuperView* super = TheApp().GetSuperView())
        SendRegisteredMessage(super->GetWidget(), RegisteredMessage::nMsgReloadMacros, 0, 0);
}

void CMacrosBar::OpenTagsManager()
{
    CTagsManagerDialog manager(window(), Tags());
    if (RunToolDialog(manager) != platform::IDOK && !manager.HasChangedStore())
        return;
    // Tags are reloaded in both the super view and the main tags bar, since InfoTip reads values
    // from both.
    if (ISuperView* super = TheApp().GetSuperView())
        SendRegisteredMessage(super->GetWidget(), RegisteredMessage::nMsgReloadTags, 0, 0);
    if (CTagsBar* tags = MainTagsBar())
        tags->FillList(Tags());
}

void CMacrosBar::EditCurrent()
{
    if (!HasSelectedMacro())
        return;
    // EntryData of the current row is the macro's store index.
    CMacro* macro = Macros().GetAt(int(EntryData(m_pList->currentRow())));
    if (!macro)
        return;
    QStringList titles;
    Macros().GetTitles(titles);
    const QString oldTitle = macro->GetFullTitle();
    CMacroEditorDialog editor(window(), macro->GetFullTitle(), macro->GetShortTitle(), macro->GetLines(),
                              macro->IsEraseFirst(), macro->IsAlwaysPrompt(), macro->IsSendNow(),
                              macro->IsSuperBrowserOnly(), macro->IsLeaveHisInfoEmpty(), titles, macro->IsEnabled());
    if (RunToolDialog(editor) != platform::IDOK)
        return;
    // The update is keyed by the old full title, since the editor may have renamed the macro.
    Macros().Update(oldTitle, editor.m_strFullTitle, editor.m_strShortTitle, editor.m_definition, editor.m_bErase,
                    editor.m_bAlwaysPrompt, editor.m_bSendNow, editor.m_bSuperBrowserOnly, editor.m_nEnable,
                    editor.m_bLeaveHisInfo);
    Macros().SaveDefault();
    FillList();
    // Every descendant of the main frame is told to reload macros, not only the active channel.
    if (CMainFrame* frame = GetMainFrame())
        SendMessageToDescendants(frame, RegisteredMessage::nMsgReloadMacros, 0, 0, false);
    // The entry of the edited macro is selected again, whatever its label.
    const int index = Macros().IndexOf(editor.m_strFullTitle);
    for (int r = 0; r < m_pList->count(); ++r)
        if (IsMacroCode(EntryCode(r)) && EntryData(r) == index)
            m_pList->setCurrentRow(r);
}

QString CMacrosBar::InfoTip(int nRow) const
{
    if (EntryData(nRow) == -1)
        return QString();
    const CMacro* macro = Macros().GetAt(int(EntryData(nRow)));
    if (!macro)
        return QString();
    QString text;
    // For example, a macro that both erases and sends now gets "Flags: Erase Tx window, Send
    // immediately".
    if (macro->IsEraseFirst() || macro->IsSendNow())
        text += QStringLiteral("Flags:   \t %1%2%3\n")
                    .arg(macro->IsEraseFirst() ? QStringLiteral("Erase Tx window") : QString(),
                         macro->IsEraseFirst() && macro->IsSendNow() ? QStringLiteral(", ") : QString(),
                         macro->IsSendNow() ? QStringLiteral("Send immediately") : QString());
    // Macros without a number default to kShortcuts, which fails the test below. Number 13 prints
    // "Ctrl + Shift + 3", and number 4 prints "Ctrl + 4".
    const int number = m_macroNumbers.value(int(EntryData(nRow)), kShortcuts);
    if (number <= kShortcuts - 1)
        text += QStringLiteral("Shortcut:\t Ctrl%1 + %2\n")
                    .arg(number > 9 ? QStringLiteral(" + Shift") : QString())
                    .arg(number % 10);
    if (!text.isEmpty())
        text += QStringLiteral("-----");

    const QStringList names = CMacroExpander::PlaceholderNames(macro->GetLines());
    QStringList values;
    for (qsizetype i = 0; i < names.size(); ++i)
        values.append(QString());
    QStringList barTitles, barValues;
    if (CTagsBar* bar = MainTagsBar())
        bar->GetTitlesAndValues(barTitles, barValues);
    // Values for a placeholder are taken in order: the tags bar's values first, then a matching
    // own-station tag, which overrides them; titles are compared without case.
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype r = 0; r < barTitles.size(); ++r)
            if (barTitles[r].compare(names[i], Qt::CaseInsensitive) == 0)
                values[i] = barValues.value(r);
        for (int t = 0; t < Tags().GetCount(); ++t) {
            const CTag* tag = Tags().GetAt(t);
            if (tag->m_bOwnStation && tag->m_strTitle.compare(names[i], Qt::CaseInsensitive) == 0)
                values[i] = tag->m_strValue;
        }
        const CTag* tag = Tags().FindByTitle(names[i]);
        // With leave-his-info-empty set, a placeholder naming a non-own-station tag keeps an empty
        // value; any other empty value becomes its own "<name>" text.
        const bool keep = macro->IsLeaveHisInfoEmpty() && tag && !tag->m_bOwnStation;
        if (!keep && values[i].isEmpty())
            values[i] = QLatin1Char('<') + names[i] + QLatin1Char('>');
    }
    for (QString line : macro->GetLines()) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString value = values[i].trimmed();
            // Only placeholders whose trimmed value is not empty are substituted; all others stay
            // in the line as written.
            if (!value.isEmpty())
                line.replace(QLatin1Char('<') + names[i] + QLatin1Char('>'), value);
        }
        // Trailing spaces are cut, and lines that end up empty are dropped, so the preview has no
        // blank lines.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += line;
    }
    return text;
}

QString CMacrosBar::HoverText() const
{
    const int row = m_pList ? m_pList->currentRow() : -1;
    const int code = EntryCode(row);
    // CodeMacroOther entries get no hover text, although they can be sent.
    if (code != CodeMacro && code != CodeMacroSend)
        return QString();
    const CMacro* macro = Macros().GetAt(int(EntryData(row)));
    return macro ? macro->GetLines().join(QLatin1Char('\n')) : QString();
}

void CMacrosBar::OnHover(const QPoint& pos)
{
    // Hovering selects the entry under the mouse, as one-click lists do.
    if (QListWidgetItem* item = m_pList->itemAt(pos))
        m_pList->setCurrentItem(item);
    const QString text = m_pList->viewport()->rect().contains(pos) ? HoverText() : QString();
    // The timer restarts only when the text changes, so moving within one entry does not restart
    // the tip.
    if (text != m_strHoverText) {
        m_strHoverText = text;
        if (m_pTip)
            m_pTip->RestartTimer();
    }
}

bool CMacrosBar::event(QEvent* event)
{
    if (auto* select = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelectMacro)) {
        // lParam carries the shortcut number, as used by OnSelectMacro.
        OnSelectMacro(int(select->lParam()));
        return true;
    }
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgEditCurrent)) {
        EditCurrent();
        return true;
    }
    return CSizingControlBarG::event(event);
}

bool CMacrosBar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pList && watched == m_pList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            OnHover(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            // Over empty space itemAt gives null, row() gives -1, and InfoTip returns empty, so
            // any open tip is hidden.
            const QString tip = InfoTip(m_pList->row(m_pList->itemAt(help->pos())));
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, m_pList);
            // Returning true keeps the list from showing its own item tooltip as well.
            return true;
        }
        default:
            break;
        }
        // Only moves, presses and leaves are relayed to the tip window for its show and hide
        // timing.
        if (m_pTip && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::Leave))
            m_pTip->RelayEvent(event);
    }
    if (m_pList && watched == m_pList && event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return CSizingControlBarG::eventFilter(watched, event);
}

void CMacrosBar::contextMenuEvent(QContextMenuEvent* event)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    QMenu* macros = nullptr;
    // The main menu's "Macros" menu is found by its text, with '&' removed and case ignored, and
    // is reused as the bar's context menu.
    for (QAction* action : frame->menuBar()->actions()) {
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        if (action->menu() && text.toLower() == QLatin1String("macros")) {
            macros = action->menu();
            break;
        }
    }
    if (!macros)
        return;
    QAction* chosen = g_menuRunner ? g_menuRunner(*macros, event->globalPos()) : macros->exec(event->globalPos());
    // QMenu::exec already triggers the action it returns, so the explicit trigger runs only for a
    // runner, which returns an action without triggering it.
    if (chosen && g_menuRunner)
        chosen->trigger();
}
