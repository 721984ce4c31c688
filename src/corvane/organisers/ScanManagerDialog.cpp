/*
 * Shows the saved scan definitions so they can be deleted and renamed, working on a private store
 * (m_store) that OnInitDialog loads from the file. Deletes and renames change only m_store,
 * FillList rebuilds the list from it, and the caption gains " *". OnOK saves m_store and then
 * reloads the application's shared store, so other windows see the result.
 */
#include "corvane/organisers/ScanManagerDialog.h"

#include "corvane/organisers/OrganiserCursor.h"
#include "corvane/organisers/OrganiserModal.h"
#include "corvane/organisers/OrganiserToolbars.h"
#include "corvane/organisers/ScanTitleDialog.h"
#include "platform/Prompter.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/ui/OwnListCtrl.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

CScanManagerDialog::CScanManagerDialog(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Scan Manager"));
    SetFixedFrame();
    auto* text = new QLabel(QStringLiteral("Use this window to delete or rename your custom scanning definitions.\n\n"
                                           "Definitions are created by using the Save option in the Scan Band and "
                                           "Scan Memory windows."),
                            this);
    text->setWordWrap(true);
    // The help text takes the lines it needs at the font of the day; the
    // rest of the window moves down by what it takes beyond its place.
    const int textHeight = std::max(64, text->heightForWidth(320));
    const int shift = textHeight - 64;
    text->setGeometry(10, 8, 320, textHeight);
    m_pList = new COwnListCtrl(this);
    m_pList->setGeometry(10, 78 + shift, 230, 200);
    m_pDelete = new QPushButton(QStringLiteral("&Delete"), this);
    m_pDelete->setGeometry(250, 78 + shift, 80, 26);
    m_pRename = new QPushButton(QStringLiteral("&Rename"), this);
    m_pRename->setGeometry(250, 110 + shift, 80, 26);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(250, 220 + shift, 80, 26);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(250, 252 + shift, 80, 26);
    SetDlgCtrlID(m_pList, IDC_LIST);
    SetDlgCtrlID(m_pDelete, IDC_DELETE);
    SetDlgCtrlID(m_pRename, IDC_RENAME);
    SetDlgCtrlID(ok, platform::IDOK);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    SetListKeys(m_pList, nullptr, m_pDelete);
    connect(m_pRename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    resize(340, 288 + shift);
}

CScanManagerDialog::~CScanManagerDialog() = default;

bool CScanManagerDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_strCaption = windowTitle();
    m_store.Load(CDefinitionFileGuard::WhenReadBy(QStringLiteral("Scan Manager")));
    m_pList->SetImageList(organisers::PairedImages(311, 356, RGB(255, 0, 255)));
    m_pList->SetFullRowSelect();
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->SetColumns({{QString(), LVCFMT_LEFT}, {QStringLiteral("Title"), LVCFMT_LEFT}});
    FillList();
    return true;
}

void CScanManagerDialog::FillList()
{
    m_pList->setUpdatesEnabled(false);
    m_pList->DeleteAllItems();
    for (int i = 0; i < m_store.GetCount(); ++i) {
        const CScanDefinition* d = m_store.GetAt(i);
        // Icon 0 marks a band scan and icon 2 a memory scan.
        const int row = m_pList->InsertItem(i, QString(), d->GetKind() == CScanDefinition::KIND_BAND ? 0 : 2);
        m_pList->SetItemText(row, 1, d->GetTitle());
        // Each row keeps its store index, so a row can still be traced back to its definition
        // after Resort reorders the list.
        m_pList->SetItemData(row, uintptr_t(i));
    }
    m_pList->Resort();
    m_pList->AutoSizeColumns();
    m_pList->setUpdatesEnabled(true);
    UpdateButtons();
}

void CScanManagerDialog::UpdateButtons()
{
    m_pDelete->setEnabled(m_pList->HasSelection());
    m_pRename->setEnabled(m_pList->HasSingleSelection());
}

void CScanManagerDialog::OnDelete()
{
    if (!m_pList->HasSelection())
        return;
    if (platform::messageBox(this, QStringLiteral("Really delete the highlighted definitions?"),
                             QStringLiteral("Delete"), platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    QStringList titles;
    // Deletion goes by title, read from column 1, because each DeleteAt changes the indices kept
    // in the rows. Each selected title removes the first definition that still bears it.
    m_pList->GetSelectedTexts(titles, 1);
    for (const QString& title : titles) {
        for (int i = 0; i < m_store.GetCount(); ++i) {
            if (m_store.GetAt(i)->GetTitle() == title) {
                m_store.DeleteAt(i);
                break;
            }
        }
    }
    setWindowTitle(m_strCaption + QStringLiteral(" *"));
    FillList();
}

void CScanManagerDialog::OnRename()
{
    if (!m_pList->HasSingleSelection())
        return;
    OrganiserCursor wait;
    const int row = m_pList->GetFirstSelectedItem();
    const QString oldTitle = m_pList->GetItemText(row, 1);
    const int index = int(m_pList->GetItemData(row));
    QStringList titles;
    // Titles come from the application's store, not from m_store. The old title is removed from
    // that list so that keeping the same name does not count as a clash.
    GetScanDefinitions().GetTitles(titles);
    titles.removeOne(oldTitle);
    CScanTitleDialog dialog(this, titles, oldTitle);
    if (organisers::RunModal(dialog) != platform::IDOK)
        return;
    // The definition is fetched before any deletion, because deleting an earlier entry would leave
    // index pointing at a different one.
    CScanDefinition* renamed = m_store.GetAt(index);
    if (!renamed)
        return;
    // A confirmed overwrite replaces the definition that had the title,
    // rather than leaving two under one name.
    if (dialog.GetOverwrite()) {
        for (int i = 0; i < m_store.GetCount(); ++i) {
            if (i != index && m_store.GetAt(i)->GetTitle() == dialog.GetTitle()) {
                m_store.DeleteAt(i);
                break;
            }
        }
    }
    renamed->SetTitle(dialog.GetTitle());
    setWindowTitle(m_strCaption + QStringLiteral(" *"));
    FillList();
}

void CScanManagerDialog::OnOK()
{
    // Save's result is not checked. The shared store is reloaded and the dialog closes as accepted
    // either way.
    m_store.Save();
    GetScanDefinitions().Load(CDefinitionFileGuard::WhenSaved());
    done(Accepted);
}
