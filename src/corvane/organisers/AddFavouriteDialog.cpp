/*
 * Builds the Add Favourite dialog, which collects a title, frequency, mode, repeater settings and
 * destination folder for a new favourite. The constructor takes the repeater values from the radio
 * status records and lays out the controls. OnInitDialog then fills them: a copy of the
 * navigator's favourites tree, the frequency and mode read from the radio, and the starting
 * folder. OnOK checks the title, the frequency and any name clash before storing the results in
 * members for the caller to read. New folders and repeater edits each go through their own modal
 * dialog, and only the repeater edit changes the stored values.
 */
#include "corvane/organisers/AddFavouriteDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/organisers/CreateFolderDialog.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/FavouriteModes.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/FavouritesTree.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "corvane/organisers/Organisers.h"
#include "corvane/organisers/RepeaterDialog.h"
#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OneLineField.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Removes trailing whitespace only, keeping any leading blanks; an all-blank title comes back
// empty, and both UpdateOk and OnOK treat that as no title.
QString withoutTrailingBlanks(const QString& text)
{
    int end = int(text.size());
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// The label is parented to the dialog, so Qt deletes it with the dialog, and setBuddy sends the
// label's & mnemonic to the given control.
QLabel* label(QWidget* parent, const QString& text, QWidget* buddy, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setGeometry(rect);
    return l;
}
} // namespace

CAddFavouriteDialog::CAddFavouriteDialog(QWidget* pParent, const QString& strFolder, const CRadioStatus& status,
                                         CCatLink* pLink)
    : CBaseDialog(kTemplateId, pParent), m_status(status), m_pLink(pLink), m_strFolder(strFolder)
{
    setWindowTitle(QStringLiteral("Add Favourite"));
    // The repeater values of the record the radio is on.
    m_nCtcss = status.Record(6) & 0x3F;
    m_nDcs = status.Record(7) & 0x7F;
    m_nOffset = status.Record(1) >> 6;
    // Three record bytes joined big-endian and then multiplied by 10: bytes 0x00, 0x0F, 0xA0 give
    // 4000, so the stored shift is 40000.
    m_nShift = (uint32_t(status.Record(15)) << 16 | uint32_t(status.Record(16)) << 8 | status.Record(17)) * 10;
    m_nToneMode = status.Record(4) & 0x03;
    // Repeater use starts ticked only when the offset bits of record 1 are non-zero.
    m_bEnable = m_nOffset > 0;

    m_pTitle = new QLineEdit(this);
    OneLine::Keep(m_pTitle, OneLine::FileText);
    SetDlgCtrlID(m_pTitle, IDC_TITLE);
    m_pTitle->setGeometry(70, 10, 200, 24);
    label(this, QStringLiteral("&Title:"), m_pTitle, QRect(10, 12, 56, 20));
    // The title defaults to the display's frequency text; with no display view or radio state it
    // stays empty, which leaves OK disabled until something is typed.
    if (CDisplayView* view = GetDisplayView())
        if (view->GetRadioState())
            m_pTitle->setText(view->GetRadioState()->GetFrequencyText());

    m_pFrequency = new CFrequencyEdit(this);
    SetDlgCtrlID(m_pFrequency, IDC_FREQUENCY);
    m_pFrequency->setGeometry(70, 42, 160, 24);
    label(this, QStringLiteral("F&req:"), m_pFrequency, QRect(10, 44, 56, 20));

    m_pMode = new COwnComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    m_pMode->setGeometry(70, 74, 90, 24);
    label(this, QStringLiteral("&Mode:"), m_pMode, QRect(10, 76, 56, 20));

    auto* repeater = new QGroupBox(QStringLiteral("Repeater"), this);
    // The check box and its button one under the other: side by side they
    // do not fit the box.
    repeater->setGeometry(170, 66, 100, 80);
    m_pEnable = new QCheckBox(QStringLiteral("&Enable"), repeater);
    SetDlgCtrlID(m_pEnable, IDC_ENABLE);
    m_pEnable->setGeometry(8, 20, 88, 22);
    m_pEnable->setChecked(m_bEnable);
    auto* edit = new QPushButton(QStringLiteral("E&dit"), repeater);
    SetDlgCtrlID(edit, IDC_EDIT);
    edit->setGeometry(8, 46, 84, 26);

    m_pTree = new CFavouritesTree(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setGeometry(10, 150, 340, 220);
    label(this, QStringLiteral("&Where:"), m_pTree, QRect(10, 130, 60, 18));

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(m_pOk, platform::IDOK);
    m_pOk->setGeometry(272, 10, 80, 26);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    cancel->setGeometry(272, 42, 80, 26);
    auto* newFolder = new QPushButton(QStringLiteral("New &Folder"), this);
    SetDlgCtrlID(newFolder, IDC_NEW_FOLDER);
    newFolder->setGeometry(272, 100, 80, 26);
    resize(360, 380);

    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(newFolder, &QPushButton::clicked, this, &CAddFavouriteDialog::OnNewFolder);
    connect(edit, &QPushButton::clicked, this, &CAddFavouriteDialog::OnEditRepeater);
    connect(m_pTitle, &QLineEdit::textChanged, this, &CAddFavouriteDialog::UpdateOk);

    const DialogGeometry::AnchorRow anchors[] = {
        {int(IDC_TITLE), 2, 0, 0, 0},
        {int(IDC_TREE), 2, 2, 0, 0},
        {platform::IDOK, 0, 0, 2, 0},
        {platform::IDCANCEL, 0, 0, 2, 0},
        {int(IDC_NEW_FOLDER), 0, 0, 2, 0},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CAddFavouriteDialog::~CAddFavouriteDialog() = default;

bool CAddFavouriteDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Without a navigator tree an empty tree is copied, so a tree control is always present even
    // when there is nothing to choose.
    if (CFavouritesTree* source = GetNavigatorFavouritesTree())
        m_pTree->CopyFrom(*source, false, true);
    else
        m_pTree->CopyFrom(CFavouritesTree(), false, true);
    UpdateOk();

    uint32_t hz = 0;
    uint8_t mode = 0;
    // An explicitly given link takes precedence over the application's CAT link; with neither, or
    // on a failed read, frequency and mode both stay 0.
    CCatLink* link = m_pLink ? m_pLink : (GetRadioApp() ? &GetRadioApp()->GetCatLink() : nullptr);
    uint32_t bytes = 0;
    uint8_t catMode = 0;
    if (link && link->ReadFrequencyAndMode(bytes, catMode)) {
        hz = CFrequencyText(bytes, CFrequencyText::FORM_CAT_BYTES).GetFrequency();
        // Only the low four bits of the CAT mode byte are kept for the mode list.
        mode = uint8_t(catMode & 0x0F);
    }
    m_pFrequency->SetPromptChar(QLatin1Char('_'));
    m_pFrequency->SetAutoAdvance(false);
    m_pFrequency->UseDisplayFont();
    m_pFrequency->SetMask(QStringLiteral("###\\.###\\.## MHz"));
    // The mask holds eight digits, so the frequency goes in as tens of hertz, zero-padded:
    // 145500000 Hz becomes "14550000", which shows as 145.500.00 MHz.
    m_pFrequency->SetInputText(QString::asprintf("%8.8u", hz / 10), 0, true);
    m_pFrequency->Validate();

    FavouriteModes::Fill(*m_pMode);
    FavouriteModes::Select(*m_pMode, mode);
    RepositionControls();
    SelectFolder(m_strFolder);
    return true;
}

void CAddFavouriteDialog::SelectFolder(const QString& strFolder)
{
    QTreeWidgetItem* item = m_pTree->topLevelItem(0);
    if (!item || strFolder.isEmpty())
        return;
    // The path is split on backslashes and walked down from the top-level item; "Air\Tower"
    // selects Air and then Tower. The walk stops at the first level that is not found, leaving the
    // deepest match selected.
    for (const QString& level : strFolder.split(QLatin1Char('\\'))) {
        item = m_pTree->FindChild(item, level);
        if (!item)
            break;
        m_pTree->SelectItem(item);
        m_pTree->scrollToItem(item);
    }
}

void CAddFavouriteDialog::UpdateOk()
{
    m_pOk->setEnabled(!withoutTrailingBlanks(m_pTitle->text()).isEmpty());
}

// Does the reverse of SelectFolder: the root adds no level, so a null item or the root gives an
// empty path, and Tower under Air under the root gives "Air\Tower".
QString CAddFavouriteDialog::FolderPath(const QTreeWidgetItem* pItem)
{
    QStringList levels;
    // Every level up to the root, which itself gives no level.
    for (const QTreeWidgetItem* p = pItem; p && p->parent(); p = p->parent())
        levels.prepend(p->text(0));
    return levels.join(QLatin1Char('\\'));
}

void CAddFavouriteDialog::OnNewFolder()
{
    OrganiserCursor wait;
    CCreateFolderDialog dialog(this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The new folder is selected and expanded so that OK files the favourite into it without
    // another click.
    QTreeWidgetItem* folder = m_pTree->AddFolderUnderSelection(dialog.GetFolderName());
    m_pTree->SelectItem(folder);
    folder->setExpanded(true);
}

void CAddFavouriteDialog::OnEditRepeater()
{
    OrganiserCursor wait;
    CRepeaterDialog dialog(this, m_status);
    if (dialog.DoModal() != platform::IDOK)
        return;
    m_nCtcss = dialog.GetCtcssIndex();
    m_nDcs = dialog.GetDcsIndex();
    m_nOffset = dialog.GetShift();
    m_nShift = dialog.GetOffset();
    m_nToneMode = dialog.GetToneMode();
}

QString CAddFavouriteDialog::GetRepeaterSettings() const
{
    // A negative index is stored as 0, because the settings text takes unsigned fields.
    auto field = [](int n) { return n < 0 ? 0u : uint32_t(n); };
    return CFavouriteEntry::FormatRepeaterSettings(m_bEnable ? 1 : 0, m_nShift, field(m_nCtcss), field(m_nDcs),
                                                   field(m_nOffset), field(m_nToneMode));
}

void CAddFavouriteDialog::OnOK()
{
    // The check box is read only when OK is pressed, so toggling it and then cancelling changes
    // nothing.
    m_bEnable = m_pEnable->isChecked();
    const QString title = withoutTrailingBlanks(m_pTitle->text());
    if (title.isEmpty())
        return;
    // A favourite that tunes nowhere is no favourite (the Edit dialog says the same).
    if (m_pFrequency->GetFrequency() == 0) {
        platform::messageBox(this, QStringLiteral("The frequency cannot be 0."), windowTitle(),
                             platform::MB_ICONERROR);
        m_pFrequency->setFocus();
        return;
    }
    if (!CFrequencyRangeCheck::CheckReceivable(this, *m_pFrequency, windowTitle())) {
        m_pFrequency->setFocus();
        return;
    }
    const QString folder = FolderPath(m_pTree->GetSelectedItem());
    // Clashes are checked by folder and title together, so the same title in another folder is not
    // a clash; answering No keeps the dialog open.
    if (GetFavourites().Find(folder, title)) {
        const int answer = platform::messageBox(
            this, QStringLiteral("An entry with this name already exists on your favourites menu.\nDo you want to overwrite it?"),
            windowTitle(), platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES)
            return;
    }
    // Results are stored only after every check has passed and just before the base class closes
    // the dialog, so a rejected OK leaves the earlier values untouched.
    m_strTitle = title;
    m_strFolder = folder;
    m_nMode = uint8_t(m_pMode->GetSelectedData());
    m_nFrequency = m_pFrequency->GetFrequency();
    CBaseDialog::OnOK();
}
