/*
 * A dialog that picks a favourites text file, lists its entries by folder, title, frequency and
 * mode, and merges the selected ones into the target collection. ChooseFile loads and checks a
 * file, FillList shows m_loaded in the list, and OnOK copies the selected rows into m_pTarget.
 * OnOK finds the entry behind each row through the index stored as item data. The Open button and
 * the registered select message both rerun ChooseFile, and UpdateAdd keeps Add enabled only while
 * some row is selected.
 */
#include "corvane/organisers/LoadFavouritesDialog.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnListCtrl.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>

CLoadFavouritesDialog::CLoadFavouritesDialog(QWidget* pParent, CFavouritesCollection* pTarget)
    : CBaseDialog(kTemplateId, pParent), m_pTarget(pTarget)
{
    setWindowTitle(QStringLiteral("Favourites"));
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(10, 10, 460, 260);
    // Several rows can be chosen at once, and OnOK merges every selected row.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* hint = new QLabel(QStringLiteral("Select the entries to merge, then press 'Add'."), this);
    SetDlgCtrlID(hint, IDC_HINT);
    hint->setGeometry(10, 278, 460, 20);
    m_pOverwrite = new QCheckBox(QStringLiteral("O&verwrite existing entries with the same title"), this);
    SetDlgCtrlID(m_pOverwrite, IDC_OVERWRITE);
    m_pOverwrite->setGeometry(10, 304, 300, 20);
    m_pOpen = new COXBitmapButton(this);
    m_pOpen->setText(QStringLiteral("&Open"));
    SetDlgCtrlID(m_pOpen, IDC_OPEN);
    m_pOpen->setGeometry(240, 332, 76, 26);
    m_pAdd = new QPushButton(QStringLiteral("Add"), this);
    SetDlgCtrlID(m_pAdd, platform::IDOK);
    m_pAdd->setGeometry(320, 332, 70, 26);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    cancel->setGeometry(400, 332, 70, 26);
    resize(480, 368);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pOpen, &QPushButton::clicked, this, &CLoadFavouritesDialog::OnOpen);
    // Add follows the selection, so it stays off until a row is chosen.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CLoadFavouritesDialog::UpdateAdd);

    const DialogGeometry::AnchorRow anchors[] = {
        {int(IDC_LIST), 2, 2, 0, 0},        {int(IDC_HINT), 0, 0, 0, 2},    {int(IDC_OVERWRITE), 0, 0, 0, 2},
        {int(IDC_OPEN), 0, 0, 0, 2},        {platform::IDOK, 0, 0, 0, 2},   {platform::IDCANCEL, 0, 0, 0, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CLoadFavouritesDialog::~CLoadFavouritesDialog() = default;

bool CLoadFavouritesDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_pOpen->LoadBitmapResource(378, false, 0x0000FF);
    const ListColumn columns[] = {{QStringLiteral("Folder"), LVCFMT_LEFT},
                                  {QStringLiteral("Title"), LVCFMT_LEFT},
                                  {QStringLiteral("Frequency"), LVCFMT_LEFT},
                                  {QStringLiteral("Mode"), LVCFMT_LEFT}};
    m_pList->SetColumns(columns, 4);
    m_pList->SetFullRowSelect();
    m_pList->AutoSizeColumns();
    // When no file is taken the close is queued, so it runs after initialisation returns rather
    // than from inside it; a rejected file with nothing listed before counts as no file.
    if (!ChooseFile())
        QMetaObject::invokeMethod(this, [this] { OnCancel(); }, Qt::QueuedConnection);
    UpdateAdd();
    return true;
}

bool CLoadFavouritesDialog::event(QEvent* pEvent)
{
    // The registered select message does what the Open button does and answers 0.
    if (auto* m = CRegisteredEvent::As(pEvent, RegisteredMessage::nMsgSelect)) {
        ChooseFile();
        UpdateAdd();
        m->SetResult(0);
        return true;
    }
    return CBaseDialog::event(pEvent);
}

bool CLoadFavouritesDialog::ChooseFile()
{
    OrganiserCursor wait;
    QString path = QStringLiteral("FT-817 Favourites.txt");
    // False when the file dialog is left without a choice; path starts as the suggested file name
    // and is read as the chosen file afterwards.
    if (!ChooseTextFileToOpen(this, path, QStringLiteral("Load Favourite Definitions")))
        return false;
    // The file is first read into a scratch collection, so a file that fails the check leaves
    // m_loaded and the list as they were.
    CFavouritesCollection loaded;
    loaded.LoadFrom(path);
    if (!CheckFile(this, loaded, path, QStringLiteral("Merge Favourites")))
        return m_loaded.GetCount() > 0;  // the list shown before stays
    m_loaded.LoadFrom(path);
    FillList();
    return true;
}

bool CLoadFavouritesDialog::CheckFile(QWidget* pOwner, const CFavouritesCollection& loaded, const QString& strPath,
                                      const QString& strCaption)
{
    // For a file not read as a list file the result is always false; the message below is shown
    // only when CheckCutShort returns true.
    if (loaded.WasListFile())
        return CFavouritesCollection::CheckWhole(pOwner, strPath);
    // A favourites file cut short is called so, with where it stops.
    if (!CFavouritesCollection::CheckCutShort(pOwner, strPath))
        return false;
    platform::messageBox(pOwner,
                         QStringLiteral("%1 is not a favourites file.\n \nNothing was loaded.")
                             .arg(QDir::toNativeSeparators(strPath)),
                         strCaption, platform::MB_ICONERROR);
    return false;
}

void CLoadFavouritesDialog::OnOpen()
{
    ChooseFile();
    UpdateAdd();
}

void CLoadFavouritesDialog::FillList()
{
    m_pList->setUpdatesEnabled(false);
    {
        // Signals are blocked so that clearing and refilling do not fire itemSelectionChanged, and
        // with it UpdateAdd, once per row; UpdateAdd runs once at the end instead.
        const QSignalBlocker block(m_pList);
        m_pList->DeleteAllItems();
        for (int i = 0; i < m_loaded.GetCount(); ++i) {
            const CMemoryChannel* entry = m_loaded.GetAt(i);
            const int row = m_pList->InsertItem(i, entry->GetFolder());
            m_pList->SetItemText(row, 1, entry->GetTitle());
            m_pList->SetItemText(row, 2, entry->GetRxFrequencyText());
            m_pList->SetItemText(row, 3, entry->GetModeText());
            // The row keeps the entry's index in m_loaded, so after Resort reorders the rows OnOK
            // can still find the entry each row shows.
            m_pList->SetItemData(row, uintptr_t(i));
        }
        m_pList->Resort();
    }
    m_pList->AutoSizeColumns();
    m_pList->setUpdatesEnabled(true);
    // The title carries the row count, e.g. "Merge Favourites: 12" for twelve entries.
    setWindowTitle(QStringLiteral("Merge Favourites: %1").arg(m_pList->GetItemCount()));
    UpdateAdd();
}

void CLoadFavouritesDialog::UpdateAdd()
{
    m_pAdd->setEnabled(m_pList->HasSelection());
}

void CLoadFavouritesDialog::OnOK()
{
    OrganiserCursor wait;
    // The overwrite choice is read once for the whole merge.
    const bool overwrite = m_pOverwrite->isChecked();
    int added = 0;
    int skipped = 0;
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        if (!m_pList->IsItemSelected(row))
            continue;
        // The stored index, not the row number, picks the entry; a row whose index yields no entry
        // is skipped without being counted.
        const CMemoryChannel* entry = m_loaded.GetAt(int(m_pList->GetItemData(row)));
        if (!entry)
            continue;
        // An entry is added when the target has none with the same folder and title, or when
        // Overwrite is checked; e.g. five rows selected, two already present, Overwrite off: added
        // 3, skipped 2, and the error-icon message is shown.
        if (!m_pTarget->Find(entry->GetFolder(), entry->GetTitle()) || overwrite) {
            m_pTarget->AddOrUpdate(entry->GetFolder(), entry->GetTitle(), true, entry->GetRxFrequency(),
                                   entry->GetMode(), entry->GetRepeaterSettings());
            ++added;
        } else {
            ++skipped;
        }
    }
    // m_bAdded only ever turns true here, so it records whether any merge during the dialog's life
    // added something; the dialog itself stays open after the message.
    if (added > 0)
        m_bAdded = true;
    if (skipped > 0)
        platform::messageBox(this,
                             QStringLiteral("Added %1 definitions.\n\n%2 definitions not added - entries already "
                                            "exist with the same Folder / Title.\n")
                                     .arg(added)
                                     .arg(skipped) +
                                 QStringLiteral("\nCheck the 'Overwrite' option to overwrite existing entries."),
                             QStringLiteral("Load"), platform::MB_OK | platform::MB_ICONERROR);
    else
        platform::messageBox(this, QStringLiteral("Added %1 definitions.").arg(added), QStringLiteral("Load"),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
}
