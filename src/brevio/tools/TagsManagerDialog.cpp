/*
 * Edits a private copy of the tag store, m_working, through a four-column list with check boxes,
 * and writes it back to the application's store on Save or OK. Each toolbar command first calls
 * ApplyList to move the check boxes and row order from the list into m_working, then changes
 * m_working, rebuilds the rows with FillList and marks the dialog modified. Each row's item data
 * carries the locked and own-station bits, so copy and delete can read them from the row alone.
 * m_bReady is cleared while the code itself changes the list, so those item changes do not mark
 * the dialog modified. Save records what it replaces in m_takeBack, so Cancel can take it back.
 */
#include "brevio/tools/TagsManagerDialog.h"

#include "platform/Prompter.h"
#include "brevio/core/MainFrame.h"
#include "brevio/tools/ListImages.h"
#include "brevio/tools/TagEditorDialog.h"
#include "brevio/tools/TagsBar.h"
#include "brevio/tools/ToolDialogs.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>

namespace {
void RegisterManagerToolbar()
{
    // The static flag makes the registration happen once per process, however many dialogs are
    // opened.
    static bool done = false;
    if (done)
        return;
    done = true;
    using D = CTagsManagerDialog;
    RegisterToolbarResource(D::IDR_TOOLBAR,
                            {{D::ID_NEW, QImage(), QStringLiteral("Define a new tag\nNew"), QStringLiteral("list-add")},
                             {D::ID_COPY, QImage(), QStringLiteral("Copy the selected tag\nCopy"), QStringLiteral("edit-copy")},
                             {D::ID_EDIT, QImage(), QStringLiteral("Edit the selected tag\nEdit"), QStringLiteral("document-properties")},
                             {D::ID_DELETE, QImage(), QStringLiteral("Delete the selected tags\nDelete"), QStringLiteral("edit-delete")},
                             {0, QImage(), QString()},
                             {D::ID_SORT, QImage(), QStringLiteral("Sort the tags\nSort Alphabetically"), QStringLiteral("view-sort-ascending")},
                             {D::ID_MOVE_UP, QImage(), QStringLiteral("Move the tag up\nMove Up"), QStringLiteral("go-up")},
                             {D::ID_MOVE_DOWN, QImage(), QStringLiteral("Move the tag down\nMove Down"), QStringLiteral("go-down")},
                             {0, QImage(), QString()},
                             {D::ID_LOAD, QImage(), QStringLiteral("Load tag definitions\nLoad From File"), QStringLiteral("document-open")},
                             {D::ID_SAVE_AS, QImage(), QStringLiteral("Save tag definitions\nSave To File"), QStringLiteral("document-save-as")}});
}

// The destructor restores the cursor on every return path, including the early returns of OnLoad
// and Save.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

CTagsManagerDialog::CTagsManagerDialog(QWidget* pParent, const CTagStore& store) : CBaseDialog(IDD, pParent)
{
    // All editing works on this copy, so the application's store is untouched until Save.
    m_working.CopyFrom(store);
    setWindowTitle(QStringLiteral("Tags Manager"));
    resize(560, 360);
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(8, 8, 544, 304);
    m_pSave = new COXBitmapButton(this);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    m_pSave->SetButtonText(QStringLiteral("&Save"));
    m_pSave->setGeometry(300, 324, 80, 28);
    auto* ok = new COXBitmapButton(this);
    // Ids 1 and 2 are the OK and Cancel buttons; OnInitDialog and SetModified find them again
    // through GetDlgItem with these ids.
    SetDlgCtrlID(ok, 1);
    ok->SetButtonText(QStringLiteral("&OK"));
    ok->setGeometry(386, 324, 80, 28);
    auto* cancel = new COXBitmapButton(this);
    SetDlgCtrlID(cancel, 2);
    cancel->SetButtonText(QStringLiteral("&Cancel"));
    cancel->setGeometry(472, 324, 80, 28);
    connect(m_pSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The changed item is turned into its row index; OnItemChanged ignores anything but column 0.
    connect(m_pList, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnItemChanged(m_pList->indexOfTopLevelItem(item), column); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double-click edits only when exactly one row is selected, the same rule that enables
        // ID_EDIT.
        if (m_pList->HasSingleSelection())
            OnEdit();
    });
    static const DialogGeometry::AnchorRow anchors[] = {
        {IDC_LIST, 2, 2, 0, 0},
        {IDC_SAVE, 0, 0, 0, 2},
        {1, 0, 0, 0, 2},
        {2, 0, 0, 0, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CTagsManagerDialog::~CTagsManagerDialog() = default;

QString CTagsManagerDialog::Comment(const CTag& tag)
{
    // A locked tag is described as locked even when it is also an own-station tag.
    if (tag.m_bLocked)
        return QStringLiteral("Locked, cannot be edited");
    return tag.m_bOwnStation ? QStringLiteral("My station") : QStringLiteral("His information");
}

bool CTagsManagerDialog::OnInitDialog()
{
    // The toolbar resource has to be registered before LoadToolbar can build the toolbar from it.
    RegisterManagerToolbar();
    LoadToolbar(IDR_TOOLBAR, IDC_LIST, true);
    SetListKeys(m_pList, ID_NEW, ID_DELETE);
    CBaseDialog::OnInitDialog();
    // The caption is taken after the base initialisation; SetModified appends " *" to this saved
    // text rather than to the current title.
    m_strCaption = windowTitle();
    if (auto* ok = qobject_cast<COXBitmapButton*>(GetDlgItem(1))) {
        ok->LoadBitmapResource(313, false, RGB(0, 0, 255));
        ok->SetLookFlag(true);
    }
    if (auto* cancel = qobject_cast<COXBitmapButton*>(GetDlgItem(2)))
        cancel->LoadBitmapResource(314, false, RGB(0, 0, 255));
    m_pSave->LoadBitmapResource(218, false, RGB(255, 0, 0));
    m_pSave->SetLookFlag(true);
    m_pList->SetColumns({{QStringLiteral("Enabled"), LVCFMT_LEFT},
                         {QStringLiteral("Title"), LVCFMT_LEFT},
                         {QStringLiteral("Logbook Field"), LVCFMT_LEFT},
                         {QStringLiteral("Comment"), LVCFMT_LEFT}});
    m_pList->SetFullRowSelect();
    m_pList->EnableCheckBoxes();
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // There are three images, indexed by the Image enum: own, locked, plain.
    m_pList->SetImageList(LoadListImages({738, 748, 739}));
    FillList(QString());
    // A freshly filled list counts as unchanged, so the Save button starts disabled.
    SetModified(false);
    return true;
}

void CTagsManagerDialog::FillList(const QString& strSelect)
{
    // SetCheck below fires itemChanged; with m_bReady false those signals do not mark the dialog
    // modified.
    m_bReady = false;
    m_pList->setUpdatesEnabled(false);
    // Rows are added or removed at the front only to match the store's count; every row is then
    // overwritten, so the existing rows are reused.
    while (m_pList->GetItemCount() > m_working.GetCount())
        m_pList->DeleteItem(0);
    while (m_pList->GetItemCount() < m_working.GetCount())
        m_pList->InsertItem(0, QString());
    for (int i = 0; i < m_working.GetCount(); ++i) {
        const CTag* tag = m_working.GetAt(i);
        m_pList->SetCheck(i, tag->m_bEnabled != 0);
        m_pList->SetItemText(i, 1, tag->m_strTitle);
        m_pList->SetItemText(i, 2, tag->m_strLogField);
        m_pList->SetItemText(i, 3, Comment(*tag));
        // The own-station image takes precedence over the locked one; the Comment column shows
        // locked first.
        m_pList->SetItemImage(i, tag->m_bOwnStation ? ImageOwn : tag->m_bLocked ? ImageLocked : ImagePlain);
        m_pList->SetItemData(i, (tag->m_bLocked ? kLockedBit : 0u) | (tag->m_bOwnStation ? kOwnBit : 0u));
    }
    m_pList->AutoSizeColumns();
    m_pList->DeselectAll();
    // An empty title leaves nothing selected; otherwise the row whose column 1 matches is
    // selected.
    if (!strSelect.isEmpty())
        m_pList->SelectText(strSelect, 1);
    m_pList->setUpdatesEnabled(true);
    m_bReady = true;
}

void CTagsManagerDialog::ApplyList()
{
    QStringList titles;
    // Rows are matched to tags by title. A title not in the store still goes into the order list,
    // for Reorder to deal with.
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        const QString title = m_pList->GetItemText(r, 1);
        if (CTag* tag = m_working.FindByTitle(title))
            tag->m_bEnabled = m_pList->GetCheck(r) ? 1 : 0;
        titles.append(title);
    }
    // Sort and Move change only the list, so their new order reaches the store here.
    m_working.Reorder(titles);
}

void CTagsManagerDialog::OnItemChanged(int nRow, int nColumn)
{
    if (!m_bReady || nRow < 0 || nColumn != 0)
        return;
    const CTag* tag = m_working.FindByTitle(m_pList->GetItemText(nRow, 1));
    // The dialog is marked modified only when the check differs from the stored flag. Checking a
    // box back again does not clear the mark.
    if (tag && (tag->m_bEnabled != 0) != m_pList->GetCheck(nRow))
        SetModified(true);
}

void CTagsManagerDialog::SetModified(bool bModified)
{
    m_bModified = bModified;
    setWindowTitle(bModified ? m_strCaption + QStringLiteral(" *") : m_strCaption);
    m_pSave->Enable(bModified);
    // OK stays enabled in both states.
    if (auto* ok = qobject_cast<COXBitmapButton*>(GetDlgItem(1)))
        ok->Enable(true);
}

bool CTagsManagerDialog::IsCommandEnabled(unsigned nId) const
{
    const int rows = m_pList->GetItemCount();
    const int selected = m_pList->GetFirstSelectedItem();
    switch (nId) {
    case ID_COPY:
    case ID_EDIT:
        return m_pList->HasSingleSelection();
    case ID_DELETE:
        return m_pList->HasSelection();
    case ID_SORT:
    case ID_SAVE_AS:
        return rows > 0;
    case ID_MOVE_UP:
        return m_pList->HasSingleSelection() && selected > 0;
    case ID_MOVE_DOWN:
        // With 5 rows, a selection at row 4 gives 4 < 4, false, so the last row cannot move down.
        return m_pList->HasSingleSelection() && selected >= 0 && selected < rows - 1;
    default:
        return true;
    }
}

void CTagsManagerDialog::OnUpdateCommand(CCmdUI& cmdUI)
{
    cmdUI.Enable(IsCommandEnabled(cmdUI.m_nID));
}

bool CTagsManagerDialog::OnCommand(unsigned nId)
{
    // A disabled command is refused here as well, and it still counts as handled.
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
    case ID_DELETE:
        OnDelete();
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
    case ID_LOAD:
        OnLoad();
        return true;
    case ID_SAVE_AS:
        OnSaveAs();
        return true;
    // Ids not listed here return false, so they are left to other handlers.
    default:
        return false;
    }
}

void CTagsManagerDialog::OnNew()
{
    // The list is applied first because FillList rebuilds every row from m_working; without this,
    // unsaved checks and order would be lost.
    ApplyList();
    QStringList titles;
    m_pList->GetColumnTexts(titles, 1);
    CTagEditorDialog editor(this, titles);
    if (RunToolDialog(editor) != platform::IDOK)
        return;
    // A new tag is never locked.
    m_working.Add(editor.m_strTitle, editor.m_strLogField, editor.m_bOwnStation, editor.m_bEnabled, 0);
    FillList(editor.m_strTitle);
    SetModified(true);
}

void CTagsManagerDialog::OnCopy()
{
    ApplyList();
    const int row = m_pList->GetFirstSelectedItem();
    const QString title = m_pList->GetItemText(row, 1);
    const QString field = m_pList->GetItemText(row, 2);
    const uint32_t data = uint32_t(m_pList->GetItemData(row));
    QString copy = QStringLiteral("Copy of ") + title;
    // Titles are tried as "Copy of T", then "Copy 2 of T", "Copy 3 of T" and so on, until one is
    // not in the store.
    for (int n = 2; m_working.FindByTitle(copy); ++n)
        copy = QStringLiteral("Copy %1 of %2").arg(n).arg(title);
    // The copy keeps the own-station and locked bits from the row's item data and the enabled
    // state from the check box.
    m_working.Add(copy, field, (data & kOwnBit) ? 1 : 0, m_pList->GetCheck(row) ? 1 : 0, (data & kLockedBit) ? 1 : 0);
    FillList(copy);
    // FillList has selected the copy, so the editor opens on it. If the copy is locked, OnEdit
    // only reports that, and the copy stays added.
    OnEdit();
    SetModified(true);
}

void CTagsManagerDialog::OnEdit()
{
    ApplyList();
    const int row = m_pList->GetFirstSelectedItem();
    const CTag* tag = m_working.FindByTitle(m_pList->GetItemText(row, 1));
    if (!tag)
        return;
    if (tag->m_bLocked) {
        platform::messageBox(this, QStringLiteral("This tag is locked and cannot be edited."), QStringLiteral("Edit"),
                             platform::MB_OK | int(platform::MB_ICONERROR));
        return;
    }
    QStringList titles;
    m_pList->GetColumnTexts(titles, 1);
    const QString oldTitle = tag->m_strTitle;
    CTagEditorDialog editor(this, tag->m_strTitle, tag->m_strLogField, m_pList->GetCheck(row) ? 1 : 0,
                            tag->m_bOwnStation, tag->m_bLocked, titles);
    if (RunToolDialog(editor) != platform::IDOK)
        return;
    // The old title is the key, because the editor may rename the tag; locked is passed as 0,
    // since locked tags returned above.
    m_working.Update(oldTitle, editor.m_strTitle, editor.m_strLogField, editor.m_bOwnStation, editor.m_bEnabled, 0);
    FillList(editor.m_strTitle);
    SetModified(true);
}

void CTagsManagerDialog::OnDelete()
{
    // The confirmation comes before ApplyList, so answering No leaves the store as it was.
    if (platform::messageBox(this, QStringLiteral("Really delete the selected tags ?"), QStringLiteral("Delete"),
                             platform::MB_YESNO | int(platform::MB_ICONQUESTION)) != platform::IDYES)
        return;
    ApplyList();
    QStringList titles;
    bool lockedSelected = false;
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        if (!m_pList->IsItemSelected(r))
            continue;
        // Locked rows are left out of the deletion and reported in a single message after the
        // loop.
        if (uint32_t(m_pList->GetItemData(r)) & kLockedBit)
            lockedSelected = true;
        else
            titles.append(m_pList->GetItemText(r, 1));
    }
    if (lockedSelected)
        platform::messageBox(this, QStringLiteral("Locked tags cannot be deleted."), QStringLiteral("Delete"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
    for (const QString& title : titles)
        m_working.DeleteByTitle(title);
    FillList(QString());
    // The dialog is marked modified even when every selected row was locked.
    SetModified(true);
}

void CTagsManagerDialog::OnSort()
{
    // Resorting moves items, which fires itemChanged; m_bReady stops those signals from marking
    // the dialog modified on their own.
    m_bReady = false;
    m_pList->Resort();
    m_bReady = true;
    SetModified(true);
}

void CTagsManagerDialog::OnMove(int nDelta)
{
    const int row = m_pList->GetFirstSelectedItem();
    const int other = row + nDelta;
    if (row < 0 || other < 0 || other >= m_pList->GetItemCount())
        return;
    m_bReady = false;
    m_pList->MoveItem(row, other);
    m_pList->DeselectAll();
    // The moved row stays selected at its new place, so the same command can be repeated.
    m_pList->SelectItem(other, true);
    m_bReady = true;
    SetModified(true);
}

void CTagsManagerDialog::OnLoad()
{
    WaitCursor wait;
    // The default tags file name is offered as the starting path.
    QString path = CTagStore::DefaultFileName();
    if (!ChooseTextFileToOpen(this, path, QStringLiteral("Load Tag Definitions")))
        return;
    // A file that is not one leaves the list as it was.
    QString error;
    if (!m_working.Load(path, &error)) {
        // A message is shown only when Load returned error text; otherwise the failure is silent.
        if (!error.isEmpty())
            m_working.Guard().TellNotLoaded(path, error, this);
        return;
    }
    FillList(QString());
    SetModified(true);
}

void CTagsManagerDialog::OnSaveAs()
{
    QString path = CTagStore::DefaultFileName();
    if (!ChooseTextFileToSave(this, path, QStringLiteral("Save Tag Definitions (can be restored later)")))
        return;
    // The list is applied after the file dialog, so the file gets the current checks and order.
    // This changes neither the modified state nor the application's store.
    ApplyList();
    m_working.Save(path);
}

bool CTagsManagerDialog::Save()
{
    WaitCursor wait;
    ApplyList();
    if (CMainFrame* frame = GetMainFrame())
        if (auto* bar = dynamic_cast<CTagsBar*>(frame->GetTagsBar()))
            bar->SaveIfNeeded();
    m_takeBack.BeforeCopy();
    Tags().CopyFrom(m_working);
    // This is set before the write, because the program's tags are already replaced even if
    // writing the file fails.
    m_bChangedStore = true;
    // Changes not written stay marked, so Save can be tried again, or
    // cancelled.
    const bool written = Tags().SaveDefault();
    m_takeBack.AfterSave(written);
    if (written)
        SetModified(false);
    return written;
}

void CTagsManagerDialog::OnOK()
{
    // Whether to save and what to do afterwards is left to m_takeBack; it gets the modified flag,
    // Save, and a call that writes the default file with false.
    m_takeBack.Ok(*this, m_bModified, [this] { return Save(); }, [] { Tags().SaveDefault(false); });
}

void CTagsManagerDialog::OnCancel()
{
    // Confirmation is asked only when there are unsaved changes.
    if (m_bModified && !ConfirmCancel())
        return;
    // Cancelled means not kept: not on the tags bar, not in the file later.
    m_takeBack.TakeBack([] { Tags().SaveDefault(false); });
    done(Rejected);
}
