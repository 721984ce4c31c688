/*
 * Lets the operator edit a working copy of the program's macros in a checkbox list, and copies
 * that copy back into the program's store only through Save or OK. Menu items and toolbar buttons
 * all go through OnCommand, and IsCommandEnabled both gates them and sets their enabled state.
 * Most edits first call ApplyChecks to fold the checkbox column into the working copy, then change
 * it and call Refill, which rebuilds the rows in store order so that row r is macro r. m_bReady is
 * false while the list is rebuilt, so the itemChanged signals it raises do not mark the dialog
 * modified. m_bModified drives the caption asterisk and the Save button, and m_takeBack is
 * involved in every save, OK and cancel.
 */
#include "brevio/tools/MacrosManagerDialog.h"

#include "brevio/tools/MacroBulkEdit.h"
#include "brevio/tools/MacroEditorDialog.h"
#include "brevio/tools/ToolDialogs.h"
#include "platform/Prompter.h"
#include "shared/MenuBarKeyboard.h"
#include "shared/StringEx.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnListCtrl.h"

#include <QEvent>
#include <QMenuBar>

namespace {
constexpr const char* kCommandId = "commandId";

void RegisterManagerToolbar()
{
    // The static flag limits registration to the first dialog opened in the process.
    static bool done = false;
    if (done)
        return;
    done = true;
    using D = CMacrosManagerDialog;
    // Each tip has two parts split by "\n", and entries with id 0 are separators.
    RegisterToolbarResource(D::IDR_TOOLBAR,
                            {{D::ID_NEW, QImage(), QStringLiteral("Define a new macro\nNew"), QStringLiteral("list-add")},
                             {D::ID_COPY, QImage(), QStringLiteral("Copy the selected macro\nCopy"), QStringLiteral("edit-copy")},
                             {D::ID_EDIT, QImage(), QStringLiteral("Edit the selected macro\nEdit"), QStringLiteral("document-properties")},
                             {D::ID_BULK_EDIT, QImage(),
                              QStringLiteral("Find and replace in the macros\nBulk Edit"), QStringLiteral("bulk-edit")},
                             {D::ID_DELETE, QImage(), QStringLiteral("Delete the selected macros\nDelete"), QStringLiteral("edit-delete")},
                             {0, QImage(), QString()},
                             {D::ID_SORT, QImage(), QStringLiteral("Sort the macros by title\nSort Alphabetically"), QStringLiteral("view-sort-ascending")},
                             {D::ID_MOVE_UP, QImage(), QStringLiteral("Move the macro up\nMove Up"), QStringLiteral("go-up")},
                             {D::ID_MOVE_DOWN, QImage(), QStringLiteral("Move the macro down\nMove Down"), QStringLiteral("go-down")},
                             {0, QImage(), QString()},
                             {D::ID_LOAD, QImage(), QStringLiteral("Load macro definitions\nLoad From File"), QStringLiteral("document-open")},
                             {D::ID_SAVE_AS, QImage(), QStringLiteral("Save macro definitions\nSave To File"), QStringLiteral("document-save-as")}});
}

// "Copy of X", then "Copy 2 of X", "Copy 3 of X", ... until one is free.
QString FreeCopyTitle(const CMacroStore& store, const QString& strTitle)
{
    QString title = QStringLiteral("Copy of ") + strTitle;
    // For example, copying "CQ" gives "Copy of CQ"; if that exists, "Copy 2 of CQ", then "Copy 3
    // of CQ", and so on.
    for (int n = 2; store.FindByTitle(title); ++n)
        title = QStringLiteral("Copy %1 of %2").arg(n).arg(strTitle);
    return title;
}
} // namespace

CMacrosManagerDialog::CMacrosManagerDialog(QWidget* pParent, const CMacroStore& store) : CBaseDialog(IDD, pParent)
{
    // The dialog works on its own copy, so the program's macros stay unchanged until Save.
    m_working.CopyFrom(store);
    setWindowTitle(QStringLiteral("Macros Manager"));
    resize(620, 380);
    BuildMenus();
    // BuildMenus must run first, because the list starts 4 pixels below the menu bar's height and
    // ends at 332.
    const int top = m_pMenuBar->sizeHint().height() + 4;
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(8, top, 604, 332 - top);
    m_pSave = new COXBitmapButton(this);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    m_pSave->SetButtonText(QStringLiteral("&Save"));
    m_pSave->setGeometry(360, 344, 80, 28);
    auto* ok = new COXBitmapButton(this);
    // OK and Cancel take ids 1 and 2, which OnInitDialog and SetModified use to find them again.
    SetDlgCtrlID(ok, 1);
    ok->SetButtonText(QStringLiteral("&OK"));
    ok->setGeometry(446, 344, 80, 28);
    auto* cancel = new COXBitmapButton(this);
    SetDlgCtrlID(cancel, 2);
    cancel->SetButtonText(QStringLiteral("&Cancel"));
    cancel->setGeometry(532, 344, 80, 28);
    connect(m_pSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pList, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnItemChanged(m_pList->indexOfTopLevelItem(item), column); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double-click edits only when exactly one row is selected, the same rule
        // IsCommandEnabled applies to Edit.
        if (m_pList->HasSingleSelection())
            OnEdit();
    });
    // The buttons stay in the bottom right-hand corner where they were laid out.
    static const DialogGeometry::AnchorRow anchors[] = {
        {IDC_LIST, 2, 2, 0, 0},
        {IDC_SAVE, 0, 0, 2, 2},
        {1, 0, 0, 2, 2},
        {2, 0, 0, 2, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
    // The viewport's resize events reach eventFilter, which widens the value column.
    m_pList->viewport()->installEventFilter(this);
}

bool CMacrosManagerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList->viewport() && event->type() == QEvent::Resize)
        SizeValueColumn();
    return CBaseDialog::eventFilter(watched, event);
}

void CMacrosManagerDialog::SizeValueColumn()
{
    // The definitions are the longest texts: their column takes what the
    // others leave of the list, and no less than they need.
    if (m_pList->GetColumnCount() < 4)
        return;
    m_pList->AutoSizeColumn(3);
    // For example, with a 600-pixel viewport and columns of 60, 150 and 90, 300 pixels remain. A
    // value column autosized to 200 is widened to 300, and one autosized to 400 stays 400.
    const int rest = m_pList->viewport()->width() - m_pList->columnWidth(0) - m_pList->columnWidth(1) -
                     m_pList->columnWidth(2);
    if (rest > m_pList->columnWidth(3))
        m_pList->setColumnWidth(3, rest);
}

CMacrosManagerDialog::~CMacrosManagerDialog() = default;

void CMacrosManagerDialog::BuildMenus()
{
    m_pMenuBar = new QMenuBar(this);
    CMenuBarKeyboard::Watch(m_pMenuBar);
    auto add = [this](QMenu* menu, unsigned id, const QString& text) {
        QAction* action = menu->addAction(text);
        // The id is stored on the action as well as captured, and both menu and toolbar route into
        // OnCommand.
        action->setProperty(kCommandId, id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* file = m_pMenuBar->addMenu(QStringLiteral("&File"));
    add(file, ID_NEW, QStringLiteral("&New"));
    add(file, ID_LOAD, QStringLiteral("&Load From File"));
    add(file, ID_SAVE_AS, QStringLiteral("&Save To File"));
    file->addSeparator();
    add(file, ID_CLOSE, QStringLiteral("&Close"));
    QMenu* edit = m_pMenuBar->addMenu(QStringLiteral("&Edit"));
    add(edit, ID_COPY, QStringLiteral("&Copy"));
    add(edit, ID_EDIT, QStringLiteral("&Edit"));
    add(edit, ID_BULK_EDIT, QStringLiteral("&Bulk Edit"));
    add(edit, ID_DELETE, QStringLiteral("&Delete"));
    QMenu* layout = m_pMenuBar->addMenu(QStringLiteral("&Layout"));
    add(layout, ID_SORT, QStringLiteral("Sort Alphabetically"));
    add(layout, ID_MOVE_UP, QStringLiteral("Move &Up"));
    add(layout, ID_MOVE_DOWN, QStringLiteral("Move &Down"));
    m_pMenuBar->setGeometry(0, 0, width(), m_pMenuBar->sizeHint().height());
}

bool CMacrosManagerDialog::OnInitDialog()
{
    // The toolbar resource must be registered before LoadToolbar reads it.
    RegisterManagerToolbar();
    // The toolbar sits above the list, under the menu.
    LoadToolbar(IDR_TOOLBAR, {}, {IDC_LIST}, true);
    SetListKeys(m_pList, ID_NEW, ID_DELETE);
    // The base init runs after the toolbar and list keys are set up, and the caption is saved
    // after it, since SetModified adds " *" to that saved text.
    CBaseDialog::OnInitDialog();
    m_strCaption = windowTitle();
    m_pSave->LoadBitmapResource(218, false, RGB(255, 0, 0));
    m_pSave->SetLookFlag(true);
    if (auto* ok = qobject_cast<COXBitmapButton*>(GetDlgItem(1))) {
        ok->LoadBitmapResource(313, false, RGB(0, 0, 255));
        ok->SetLookFlag(true);
    }
    if (auto* cancel = qobject_cast<COXBitmapButton*>(GetDlgItem(2)))
        cancel->LoadBitmapResource(314, false, RGB(0, 0, 255));
    m_pList->SetColumns({{QStringLiteral("Enabled"), LVCFMT_LEFT},
                         {QStringLiteral("Full Title"), LVCFMT_LEFT},
                         {QStringLiteral("Short Title"), LVCFMT_LEFT},
                         {QStringLiteral("Value"), LVCFMT_LEFT}});
    m_pList->EnableCheckBoxes();
    m_pList->SetFullRowSelect();
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // SetModified(false) after the first fill leaves Save disabled and the caption without a star.
    Refill(QString());
    SetModified(false);
    return true;
}

void CMacrosManagerDialog::Refill(const QString& strSelect)
{
    // Setting the checks and texts raises itemChanged; with m_bReady false OnItemChanged ignores
    // it.
    m_bReady = false;
    m_pList->setUpdatesEnabled(false);
    // Rows are only added or removed at the top, then every row is rewritten, so the result is row
    // i showing macro i.
    while (m_pList->GetItemCount() > m_working.GetCount())
        m_pList->DeleteItem(0);
    while (m_pList->GetItemCount() < m_working.GetCount())
        m_pList->InsertItem(0, QString());
    for (int i = 0; i < m_working.GetCount(); ++i) {
        const CMacro* macro = m_working.GetAt(i);
        m_pList->SetCheck(i, macro->IsEnabled() != 0);
        m_pList->SetItemText(i, 0, QString());
        m_pList->SetItemText(i, 1, macro->GetFullTitle());
        m_pList->SetItemText(i, 2, macro->GetShortTitle());
        m_pList->SetItemText(i, 3, macro->GetLines().join(QStringLiteral(", ")));
    }
    m_pList->AutoSizeColumns();
    SizeValueColumn();
    m_pList->DeselectAll();
    // The row is found by full title in column 1, so a renamed or new macro is selected under its
    // new name.
    if (!strSelect.isEmpty())
        m_pList->SelectText(strSelect, 1);
    m_pList->setUpdatesEnabled(true);
    m_bReady = true;
}

void CMacrosManagerDialog::ApplyChecks()
{
    // Ticks made in the list survive every rebuild of it, not only Save.
    for (int r = 0; r < m_pList->GetItemCount(); ++r)
        if (CMacro* macro = m_working.GetAt(r))
            if (macro->GetFullTitle() == m_pList->GetItemText(r, 1) && (macro->IsEnabled() != 0) != m_pList->GetCheck(r))
                macro->SetEnabled(m_pList->GetCheck(r) ? 1 : 0);
}

void CMacrosManagerDialog::OnItemChanged(int nRow, int nColumn)
{
    // Only column 0 holds the checkbox. A tick marks the dialog modified but is written to the
    // working copy later, by ApplyChecks.
    if (!m_bReady || nRow < 0 || nColumn != 0)
        return;
    const CMacro* macro = m_working.GetAt(nRow);
    if (macro && (macro->IsEnabled() != 0) != m_pList->GetCheck(nRow))
        SetModified(true);
}

void CMacrosManagerDialog::SetModified(bool bModified)
{
    m_bModified = bModified;
    setWindowTitle(bModified ? m_strCaption + QStringLiteral(" *") : m_strCaption);
    // OK stays enabled in every state, while Save is enabled only with unsaved changes.
    if (auto* ok = qobject_cast<COXBitmapButton*>(GetDlgItem(1)))
        ok->Enable(true);
    m_pSave->Enable(bModified);
}

bool CMacrosManagerDialog::IsCommandEnabled(unsigned nId) const
{
    const int rows = m_pList->GetItemCount();
    const int selected = m_pList->GetFirstSelectedItem();
    switch (nId) {
    case ID_COPY:
    case ID_EDIT:
        return m_pList->HasSingleSelection();
    case ID_DELETE:
        return m_pList->HasSelection();
    case ID_SAVE_AS:
    case ID_SORT:
    case ID_BULK_EDIT:
        return rows > 0;
    case ID_MOVE_UP:
        return m_pList->HasSingleSelection() && selected > 0;
    case ID_MOVE_DOWN:
        // For example, with 5 rows and row 4 selected, Move Down is off, and with row 0 selected
        // Move Up is off.
        return m_pList->HasSingleSelection() && selected >= 0 && selected < rows - 1;
    default:
        // New, Load and Close are available in every state.
        return true;
    }
}

void CMacrosManagerDialog::OnUpdateCommand(CCmdUI& cmdUI)
{
    cmdUI.Enable(IsCommandEnabled(cmdUI.m_nID));
}

bool CMacrosManagerDialog::OnCommand(unsigned nId)
{
    if (!IsCommandEnabled(nId))
        return true;
    switch (nId) {
    case ID_NEW:
        OnNew();
        return true;
    case ID_COPY:
        OnCopy();
        return true;
    case ID_EDIT:
        OnEdit();
        return true;
    case ID_BULK_EDIT:
        OnBulkEdit();
        return true;
    case ID_DELETE:
        OnDelete();
        return true;
    case ID_LOAD:
        OnLoad();
        return true;
    case ID_SAVE_AS:
        OnSaveAs();
        return true;
    case ID_SORT:
        OnSort();
        return true;
    case ID_MOVE_UP:
        OnMove(-1);
        return true;
    case ID_MOVE_DOWN:
        OnMove(1);
        return true;
    case ID_CLOSE:
        OnCancel();
        return true;
    default:
        return false;
    }
}

void CMacrosManagerDialog::OnNew()
{
    QStringList titles;
    m_working.GetTitles(titles);
    CMacroEditorDialog editor(this, titles);
    if (RunToolDialog(editor) != platform::IDOK)
        return;
    // The checks are applied before Add, because the Refill after it rebuilds the checkboxes from
    // the working copy.
    ApplyChecks();
    m_working.Add(editor.m_strFullTitle, editor.m_strShortTitle, editor.m_definition, editor.m_bErase,
                  editor.m_bAlwaysPrompt, editor.m_bSendNow, editor.m_bSuperBrowserOnly, editor.m_nEnable, false);
    Refill(editor.m_strFullTitle);
    SetModified(true);
}

void CMacrosManagerDialog::OnCopy()
{
    // The source is found by the full title of the selected row.
    const CMacro* source = m_working.FindByTitle(m_pList->GetSelectedItemText(1));
    if (!source)
        return;
    ApplyChecks();
    const QString title = FreeCopyTitle(m_working, source->GetFullTitle());
    CMacro* copy = m_working.Add(title, source->GetShortTitle(), source->GetLines(), source->IsEraseFirst(),
                                 source->IsAlwaysPrompt(), source->IsSendNow(), source->IsSuperBrowserOnly(),
                                 source->IsEnabled(), source->IsLeaveHisInfoEmpty());
    Q_UNUSED(copy);
    // The copy is selected before OnEdit, which edits the first selected row. Cancelling that
    // editor keeps the copy, since it is already added and marked modified.
    Refill(title);
    SetModified(true);
    OnEdit();
}

void CMacrosManagerDialog::OnEdit()
{
    const int row = m_pList->GetFirstSelectedItem();
    const QString title = m_pList->GetItemText(row, 1);
    const CMacro* macro = m_working.FindByTitle(title);
    if (!macro)
        return;
    QStringList titles;
    m_working.GetTitles(titles);
    CMacroEditorDialog editor(this, macro->GetFullTitle(), macro->GetShortTitle(), macro->GetLines(),
                              macro->IsEraseFirst(), macro->IsAlwaysPrompt(), macro->IsSendNow(),
                              macro->IsSuperBrowserOnly(), macro->IsLeaveHisInfoEmpty(), titles,
                              m_pList->GetCheck(row) ? 1 : 0);
    if (RunToolDialog(editor) != platform::IDOK)
        return;
    ApplyChecks();
    // The update is keyed by the title read before editing, since the editor may change it.
    m_working.Update(title, editor.m_strFullTitle, editor.m_strShortTitle, editor.m_definition, editor.m_bErase,
                     editor.m_bAlwaysPrompt, editor.m_bSendNow, editor.m_bSuperBrowserOnly, editor.m_nEnable,
                     editor.m_bLeaveHisInfo);
    Refill(editor.m_strFullTitle);
    SetModified(true);
}

void CMacrosManagerDialog::OnBulkEdit()
{
    CMacroBulkEdit bulk(this, m_pList->HasSelection());
    if (RunToolDialog(bulk) != platform::IDOK)
        return;
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        // Without "all", only selected rows are changed.
        if (!bulk.m_bAll && !m_pList->IsItemSelected(r))
            continue;
        CMacro* macro = m_working.FindByTitle(m_pList->GetItemText(r, 1));
        if (!macro)
            continue;
        CStringEx title = macro->GetFullTitle();
        QStringList lines = macro->GetLines();
        bool changed = false;
        // Replace's result tells whether anything matched, and that decides if this macro counts
        // as changed.
        if (bulk.m_bReplaceTitles && title.Replace(bulk.m_strFind, bulk.m_strReplace, bulk.m_bMatchCase != 0))
            changed = true;
        if (bulk.m_bReplaceDefinitions) {
            for (QString& line : lines) {
                CStringEx text = line;
                if (text.Replace(bulk.m_strFind, bulk.m_strReplace, bulk.m_bMatchCase != 0)) {
                    line = text;
                    changed = true;
                }
            }
        }
        if (!changed)
            continue;
        SetModified(true);
        macro->m_strTitle = title;
        macro->m_lines = lines;
        // Only this row is rewritten, with m_bReady off, so its checkbox keeps any unsaved tick
        // and no Refill is needed.
        m_bReady = false;
        m_pList->SetItemText(r, 1, title);
        m_pList->SetItemText(r, 3, lines.join(QStringLiteral(", ")));
        m_bReady = true;
    }
}

void CMacrosManagerDialog::OnDelete()
{
    if (platform::messageBox(this, QStringLiteral("Really delete the selected macros ?"), QStringLiteral("Delete"),
                             platform::MB_YESNO | int(platform::MB_ICONQUESTION)) != platform::IDYES)
        return;
    ApplyChecks();
    QStringList titles;
    // Titles are collected first and deleted by name, so the deletions do not depend on row
    // positions.
    m_pList->GetSelectedTexts(titles, 1);
    for (const QString& title : titles)
        m_working.DeleteByTitle(title);
    Refill(QString());
    SetModified(true);
}

void CMacrosManagerDialog::OnLoad()
{
    QString path = CMacroStore::DefaultFileName();
    if (!ChooseTextFileToOpen(this, path, QStringLiteral("Load Macro Definitions")))
        return;
    // A file that is not one leaves the list as it was.
    QString error;
    // Load replaces the working copy only when it succeeds. An error with no message is ignored.
    if (!m_working.Load(path, &error)) {
        if (!error.isEmpty())
            m_working.Guard().TellNotLoaded(path, error, this);
        return;
    }
    Refill(QString());
    SetModified(true);
}

void CMacrosManagerDialog::OnSaveAs()
{
    QString path = CMacroStore::DefaultFileName();
    if (!ChooseTextFileToSave(this, path, QStringLiteral("Save Macro Definitions (can be restored later)")))
        return;
    ApplyChecks();
    // Only the chosen file is written; the program's macros and the modified state stay as they
    // are.
    m_working.Save(path);
}

void CMacrosManagerDialog::OnSort()
{
    ApplyChecks();
    m_working.SortByTitle();
    Refill(QString());
    SetModified(true);
}

void CMacrosManagerDialog::OnMove(int nDelta)
{
    const int row = m_pList->GetFirstSelectedItem();
    const int other = row + nDelta;
    if (row < 0 || other < 0 || other >= m_pList->GetItemCount())
        return;
    m_bReady = false;
    // The store and the list are swapped together, so row and index stay paired, with m_bReady off
    // during the move.
    m_working.Swap(row, other);
    m_pList->MoveItem(row, other);
    m_pList->DeselectAll();
    m_pList->SelectItem(other, true);
    m_bReady = true;
    SetModified(true);
}

bool CMacrosManagerDialog::Save()
{
    // With nothing modified, Save reports success without writing.
    if (!m_bModified)
        return true;
    ApplyChecks();
    m_takeBack.BeforeCopy();
    Macros().CopyFrom(m_working);
    // m_bChangedStore is set once the store is replaced, written or not, and is what lets the
    // macros bar refresh after a Cancel.
    m_bChangedStore = true;
    // Changes not written stay marked, so Save can be tried again; the
    // program's macros hold them and try again as it closes, unless the
    // operator cancels them.
    const bool written = Macros().SaveDefault();
    m_takeBack.AfterSave(written);
    if (!written)
        return false;
    SetModified(false);
    return true;
}

void CMacrosManagerDialog::OnOK()
{
    // OK hands m_takeBack the modified state, Save as the saving step, and a callback calling
    // SaveDefault(false) on the program's macros.
    m_takeBack.Ok(*this, m_bModified, [this] { return Save(); }, [] { Macros().SaveDefault(false); });
}

void CMacrosManagerDialog::OnCancel()
{
    // Declining the confirmation leaves the dialog open with its changes.
    if (m_bModified && !ConfirmCancel())
        return;
    // Cancelled means not kept: not on the macros bar, not in the file later.
    m_takeBack.TakeBack([] { Macros().SaveDefault(false); });
    // The dialog closes rejected after m_takeBack has run, with a callback calling
    // SaveDefault(false).
    done(Rejected);
}
