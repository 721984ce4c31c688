/*
 * Lets the operator add, edit, delete and reorder favourite frequencies in a list before storing
 * them in the main frame. OnInitDialog copies the main frame's favourites into the list; each row
 * holds the title, the frequency as text, and the frequency in Hz as item data. Toolbar and
 * keyboard commands pass through OnCommand, which runs a handler only when IsCommandEnabled allows
 * it for the current selection. Each change calls SetModified(true), which stars the caption and
 * enables OK; OnOK writes the rows back in list order.
 */
#include "brevio/tools/FavouritesManagerDialog.h"

#include "platform/Prompter.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/tools/FavouriteDialog.h"
#include "brevio/tools/ToolDialogs.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnListCtrl.h"

#include <algorithm>

namespace {
// Column indices of the list; the Hz value lives in item data, not in a column.
enum { ColTitle = 0, ColFrequency = 1 };

void RegisterManagerToolbar()
{
    // The toolbar resource is registered once per process; later dialogs reuse it.
    static bool done = false;
    if (done)
        return;
    done = true;
    using D = CFavouritesManagerDialog;
    RegisterToolbarResource(
        D::IDR_TOOLBAR,
        {{D::ID_NEW, QImage(), QStringLiteral("Add a new favourite\nNew"), QStringLiteral("list-add")},
         {D::ID_EDIT, QImage(), QStringLiteral("Edit the selected favourite\nEdit"), QStringLiteral("document-properties")},
         {D::ID_DELETE, QImage(), QStringLiteral("Delete the selected favourites\nDelete"), QStringLiteral("edit-delete")},
         {0, QImage(), QString()},
         {D::ID_MOVE_UP, QImage(), QStringLiteral("Move the favourite up\nMove Up"), QStringLiteral("go-up")},
         {D::ID_MOVE_DOWN, QImage(),
          QStringLiteral("Move the favourite down\nMove Down"), QStringLiteral("go-down")}});
}
} // namespace

QString CFavouritesManagerDialog::FrequencyText(uint32_t nHz)
{
    // Nine places, cut in three; a frequency of ten digits keeps its extra
    // digit in front rather than losing it.
    const QString digits = QString::asprintf("%9u", unsigned(nHz));
    // Trace: 14070000 Hz gives " 14070000" and lead 3, so " 14.070.000 MHz", and the loop below
    // drops the leading blank to give "14.070.000 MHz". Only blanks before the first character are
    // removed.
    const int lead = int(digits.size()) - 6;
    const QString text = QStringLiteral("%1.%2.%3 MHz").arg(digits.left(lead), digits.mid(lead, 3), digits.right(3));
    int blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    return text.mid(blanks);
}

CFavouritesManagerDialog::CFavouritesManagerDialog(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Favourites Manager"));
    resize(360, 340);
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(8, 8, 344, 284);
    m_pOk = new COXBitmapButton(this);
    SetDlgCtrlID(m_pOk, 1);
    m_pOk->SetButtonText(QStringLiteral("&OK"));
    m_pOk->setGeometry(180, 302, 80, 30);
    auto* cancel = new COXBitmapButton(this);
    SetDlgCtrlID(cancel, 2);
    cancel->SetButtonText(QStringLiteral("&Cancel"));
    cancel->setGeometry(268, 302, 84, 30);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Double-click edits only when ID_EDIT is allowed, matching the toolbar.
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (IsCommandEnabled(ID_EDIT))
            OnEdit();
    });
    static const DialogGeometry::AnchorRow anchors[] = {{IDC_LIST, 2, 2, 0, 0}, {1, 0, 0, 0, 2}, {2, 0, 0, 0, 2}};
    SetAnchors(anchors, int(std::size(anchors)));
}

CFavouritesManagerDialog::~CFavouritesManagerDialog() = default;

bool CFavouritesManagerDialog::OnInitDialog()
{
    // The resource is registered before LoadToolbar is asked for IDR_TOOLBAR.
    RegisterManagerToolbar();
    LoadToolbar(IDR_TOOLBAR, IDC_LIST, true);
    SetListKeys(m_pList, ID_NEW, ID_DELETE);
    CBaseDialog::OnInitDialog();
    // The plain caption is saved after base initialisation and before any SetModified call,
    // because SetModified builds the title from it.
    m_strCaption = windowTitle();
    m_pOk->LoadBitmapResource(313, false, RGB(0, 0, 255));
    m_pOk->SetLookFlag(true);
    if (auto* cancel = qobject_cast<COXBitmapButton*>(GetDlgItem(2)))
        cancel->LoadBitmapResource(314, false, RGB(0, 0, 255));
    m_pList->SetColumns({{QStringLiteral("Title"), LVCFMT_LEFT}, {QStringLiteral("Frequency"), LVCFMT_RIGHT}});
    m_pList->SetFullRowSelect();
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QList<uint32_t> freqs;
    QStringList titles;
    if (const CMainFrame* frame = GetMainFrame())
        frame->GetFavourites(freqs, titles);
    // Titles and frequencies are paired by index; extra entries in the longer list are ignored.
    for (int i = 0; i < freqs.size() && i < titles.size(); ++i)
        AddRow(titles[i], FrequencyText(freqs[i]), freqs[i]);
    m_pList->AutoSizeColumns();
    // Passing false never clears m_bModified; it only redraws the caption and the OK state from
    // the current flag.
    SetModified(false);
    return true;
}

void CFavouritesManagerDialog::AddRow(const QString& strTitle, const QString& strText, uint32_t nHz)
{
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), strTitle);
    m_pList->SetItemText(row, ColFrequency, strText);
    m_pList->SetItemData(row, nHz);
}

// Rows are read top to bottom, so moves made with OnMove decide the saved order.
void CFavouritesManagerDialog::GetRows(QList<uint32_t>& freqs, QStringList& titles) const
{
    freqs.clear();
    titles.clear();
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        freqs.append(uint32_t(m_pList->GetItemData(r)));
        titles.append(m_pList->GetItemText(r, ColTitle));
    }
}

void CFavouritesManagerDialog::SetModified(bool bModified)
{
    if (bModified)
        m_bModified = true;
    setWindowTitle(m_bModified ? m_strCaption + QStringLiteral(" *") : m_strCaption);
    m_pOk->Enable(m_bModified);
}

// Edit and Delete need any selection. Move Up needs exactly one selected row that is not the
// first, and Move Down one that is not the last. Any other id, including ID_NEW, is allowed.
bool CFavouritesManagerDialog::IsCommandEnabled(unsigned nId) const
{
    const int selected = m_pList->GetFirstSelectedItem();
    switch (nId) {
    case ID_EDIT:
    case ID_DELETE:
        return m_pList->HasSelection();
    case ID_MOVE_UP:
        return m_pList->HasSingleSelection() && selected > 0;
    case ID_MOVE_DOWN:
        return m_pList->HasSingleSelection() && selected >= 0 && selected < m_pList->GetItemCount() - 1;
    default:
        return true;
    }
}

void CFavouritesManagerDialog::OnUpdateCommand(CCmdUI& cmdUI)
{
    cmdUI.Enable(IsCommandEnabled(cmdUI.m_nID));
}

// A disabled command is swallowed by returning true, so nothing else handles it; an unknown id
// returns false.
bool CFavouritesManagerDialog::OnCommand(unsigned nId)
{
    if (!IsCommandEnabled(nId))
        return true;
    switch (nId) {
    case ID_NEW:
        OnNew();
        return true;
    case ID_EDIT:
        OnEdit();
        return true;
    case ID_DELETE:
        OnDelete();
        return true;
    case ID_MOVE_UP:
        OnMove(-1);
        return true;
    case ID_MOVE_DOWN:
        OnMove(1);
        return true;
    default:
        return false;
    }
}

void CFavouritesManagerDialog::OnNew()
{
    const CMainFrame* frame = GetMainFrame();
    // The new favourite starts at the radio bar's frequency, or at 0 without a main frame or radio
    // bar; a negative reading is clamped to 0 before the unsigned cast.
    const int dial = frame && frame->GetRadioBar() ? frame->GetRadioBar()->GetFrequency() : 0;
    CFavouriteDialog dialog(this, QStringLiteral("<Title>"), uint32_t(std::max(dial, 0)));
    if (RunToolDialog(dialog) != platform::IDOK)
        return;
    // The new row's frequency column takes the dialog's field text, not FrequencyText.
    AddRow(dialog.m_strTitle, dialog.m_strFrequency, dialog.m_nFrequency);
    m_pList->AutoSizeColumns();
    const int row = m_pList->GetItemCount() - 1;
    m_pList->scrollToItem(m_pList->topLevelItem(row));
    // The new last row becomes the only selection.
    m_pList->DeselectAll();
    m_pList->SelectItem(row, true);
    SetModified(true);
}

void CFavouritesManagerDialog::OnEdit()
{
    // With several rows selected, only the first is edited.
    const int row = m_pList->GetFirstSelectedItem();
    if (row < 0)
        return;
    CFavouriteDialog dialog(this, m_pList->GetItemText(row, ColTitle), uint32_t(m_pList->GetItemData(row)));
    if (RunToolDialog(dialog) != platform::IDOK)
        return;
    m_pList->SetItemText(row, ColTitle, dialog.m_strTitle);
    m_pList->SetItemText(row, ColFrequency, dialog.m_strFrequency);
    m_pList->SetItemData(row, dialog.m_nFrequency);
    m_pList->AutoSizeColumns();
    SetModified(true);
}

void CFavouritesManagerDialog::OnDelete()
{
    if (platform::messageBox(this, QStringLiteral("Really delete the selected entries?"), QStringLiteral("Delete"),
                             platform::MB_YESNO | int(platform::MB_ICONQUESTION)) != platform::IDYES)
        return;
    m_pList->DeleteSelectedItems();
    m_pList->AutoSizeColumns();
    SetModified(true);
}

void CFavouritesManagerDialog::OnMove(int nDelta)
{
    const int row = m_pList->GetFirstSelectedItem();
    const int other = row + nDelta;
    if (row < 0 || other < 0 || other >= m_pList->GetItemCount())
        return;
    // The two rows swap their texts and item data rather than moving items; with row 2 and nDelta
    // -1, rows 2 and 1 exchange and the selection follows to row 1.
    for (int column : {ColTitle, ColFrequency}) {
        const QString text = m_pList->GetItemText(row, column);
        m_pList->SetItemText(row, column, m_pList->GetItemText(other, column));
        m_pList->SetItemText(other, column, text);
    }
    const uintptr_t data = m_pList->GetItemData(row);
    m_pList->SetItemData(row, m_pList->GetItemData(other));
    m_pList->SetItemData(other, data);
    m_pList->DeselectAll();
    m_pList->SelectItem(other, true);
    SetModified(true);
}

void CFavouritesManagerDialog::OnOK()
{
    // OK is offered only once something changed.
    if (!m_bModified)
        return;
    QList<uint32_t> freqs;
    QStringList titles;
    GetRows(freqs, titles);
    // Without a main frame nothing is stored, yet the dialog still closes as accepted.
    if (CMainFrame* frame = GetMainFrame())
        frame->SetFavourites(freqs, titles);
    done(Accepted);
}

void CFavouritesManagerDialog::OnCancel()
{
    // Cancel asks for confirmation only when there are unsaved changes; a refusal keeps the dialog
    // open.
    if (m_bModified && !ConfirmCancel())
        return;
    done(Rejected);
}
