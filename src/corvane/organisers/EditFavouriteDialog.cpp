/*
 * Edits one favourite in a modal dialog. The constructor copies the entry's title, receive
 * frequency, mode and repeater text into members, builds the controls, and InitControls fills the
 * frequency field and mode list. OnEnable changes only the first character of the repeater text.
 * OnEditRepeater writes new repeater settings to the entry straight away. OnOK reads the fields
 * back into the members, checks them, and closes with accept only when every check passes.
 */
#include "corvane/organisers/EditFavouriteDialog.h"

#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/FavouriteModes.h"
#include "corvane/organisers/RepeaterDialog.h"
#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OneLineField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CEditFavouriteDialog::CEditFavouriteDialog(QWidget* pParent, CFavouriteEntry* pEntry, const QStringList& titlesInUse)
    : QDialog(pParent), m_pEntry(pEntry), m_titlesInUse(titlesInUse)
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Edit"));
    // The starting title is kept so OnOK can accept the entry's own title, even when the list of
    // titles in use contains it.
    m_strStartTitle = pEntry->GetTitle();
    m_strTitle = m_strStartTitle;
    m_nFrequency = pEntry->GetRxFrequency();
    m_nMode = pEntry->GetMode();
    m_strSettings = pEntry->GetRepeaterSettings();

    m_pTitle = new QLineEdit(m_strTitle, this);
    OneLine::Keep(m_pTitle, OneLine::FileText);
    SetDlgCtrlID(m_pTitle, IDC_TITLE);
    m_pFrequency = new CFrequencyEdit(this);
    SetDlgCtrlID(m_pFrequency, IDC_FREQUENCY);
    m_pMode = new COwnComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    m_pEnable = new QCheckBox(QStringLiteral("&Enable"), this);
    SetDlgCtrlID(m_pEnable, IDC_ENABLE);
    // The box starts from the entry itself, and OnEnable then keeps the repeater text's first
    // character in step with it.
    m_pEnable->setChecked(pEntry->HasRepeaterSettings());
    auto* edit = new QPushButton(QStringLiteral("E&dit"), this);
    SetDlgCtrlID(edit, IDC_EDIT);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, platform::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    // OK goes through OnOK's checks. Cancel closes at once, but repeater settings already written
    // by OnEditRepeater stay on the entry.
    connect(ok, &QPushButton::clicked, this, &CEditFavouriteDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pEnable, &QCheckBox::clicked, this, &CEditFavouriteDialog::OnEnable);
    connect(edit, &QPushButton::clicked, this, &CEditFavouriteDialog::OnEditRepeater);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Title:"), this), 0, 0);
    grid->addWidget(m_pTitle, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Frequency:"), this), 1, 0);
    grid->addWidget(m_pFrequency, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Mode:"), this), 2, 0);
    grid->addWidget(m_pMode, 2, 1);
    auto* repeater = new QHBoxLayout;
    repeater->addWidget(new QLabel(QStringLiteral("Repeater:"), this));
    repeater->addWidget(m_pEnable);
    repeater->addWidget(edit);
    repeater->addStretch(1);
    grid->addLayout(repeater, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 4);
    setMinimumWidth(320);
    InitControls();
}

CEditFavouriteDialog::~CEditFavouriteDialog() = default;

void CEditFavouriteDialog::InitControls()
{
    m_pFrequency->SetMultiplier(10);
    m_pFrequency->SetPromptChar(QLatin1Char('_'));
    m_pFrequency->SetAutoAdvance(false);
    m_pFrequency->UseDisplayFont();
    // The field shows three digits, three digits and two digits, followed by "MHz".
    m_pFrequency->SetMask(QStringLiteral("###.###.## MHz"));
    m_pFrequency->SetFrequency(m_nFrequency);
    m_pFrequency->Validate();
    FavouriteModes::Fill(*m_pMode);
    // The mode list is filled first, so the entry's mode can then be selected in it.
    FavouriteModes::Select(*m_pMode, m_nMode);
}

int CEditFavouriteDialog::DoModal()
{
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CEditFavouriteDialog::OnEnable()
{
    // The valid flag is the first character of the text.
    if (m_strSettings.isEmpty())
        m_strSettings = QStringLiteral(" ");
    m_strSettings[0] = m_pEnable->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
}

void CEditFavouriteDialog::OnEditRepeater()
{
    CRepeaterDialog dialog(this, *m_pEntry);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The new text carries the box's current state as its flag, 1 or 0.
    m_strSettings = dialog.GetSettingsText(m_pEnable->isChecked() ? 1 : 0);
    // The entry takes the settings at once, whatever happens to this dialog.
    m_pEntry->SetRepeaterSettings(m_strSettings);
}

void CEditFavouriteDialog::OnOK()
{
    // The title is trimmed first, so a title made only of blanks counts as empty.
    m_strTitle = m_pTitle->text().trimmed();
    m_nMode = uint8_t(m_pMode->GetSelectedData());
    m_nFrequency = m_pFrequency->GetFrequency();
    QString refusal;
    // Only the first failed check is reported, in this order: empty title, title in use, zero
    // frequency. The in-use test is exact and case-sensitive, and it is skipped when the title is
    // unchanged.
    if (m_strTitle.isEmpty())
        refusal = QStringLiteral("The title cannot be empty.");
    else if (m_strTitle != m_strStartTitle && m_titlesInUse.contains(m_strTitle))
        refusal = QStringLiteral("This title is in use by another definition.");
    else if (m_nFrequency == 0)
        refusal = QStringLiteral("The frequency cannot be 0.");
    if (!refusal.isEmpty()) {
        // The dialog stays open; the members already hold the refused values.
        platform::messageBox(this, refusal, windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The receive range is checked only after the simpler checks pass. When it fails, focus goes
    // back to the frequency field and the dialog stays open.
    if (!CFrequencyRangeCheck::CheckReceivable(this, *m_pFrequency, windowTitle())) {
        m_pFrequency->setFocus();
        return;
    }
    accept();
}
