/*
 * Edits one favourite: the constructor builds a title field and a masked frequency field,
 * OnInitDialog fills them from the title and frequency it was given, and OnOK reads them back. On
 * acceptance the caller takes the results from m_strTitle, m_nFrequency and m_strFrequency, as the
 * favourites manager does after the dialog returns OK.
 */
#include "brevio/tools/FavouriteDialog.h"

#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OneLineField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFavouriteDialog::CFavouriteDialog(QWidget* pParent, const QString& strTitle, uint32_t nFrequency)
    : CBaseDialog(IDD, pParent), m_strTitle(strTitle), m_nFrequency(nFrequency)
{
    SetFixedFrame();
    SetPersistGeometry(false);
    setWindowTitle(QStringLiteral("Favourite"));
    resize(320, 120);
    auto* titleLabel = new QLabel(QStringLiteral("Title:"), this);
    titleLabel->setGeometry(10, 12, 70, 22);
    m_pTitle = new QLineEdit(this);
    OneLine::Keep(m_pTitle, OneLine::FileText);
    SetDlgCtrlID(m_pTitle, IDC_TITLE);
    m_pTitle->setGeometry(84, 12, 226, 22);
    titleLabel->setBuddy(m_pTitle);
    auto* frequencyLabel = new QLabel(QStringLiteral("Frequency:"), this);
    frequencyLabel->setGeometry(10, 44, 70, 22);
    m_pFrequency = new CFrequencyEdit(this);
    SetDlgCtrlID(m_pFrequency, IDC_FREQUENCY);
    m_pFrequency->setGeometry(84, 44, 150, 22);
    frequencyLabel->setBuddy(m_pFrequency);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    ok->setDefault(true);
    ok->setGeometry(150, 82, 76, 28);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    cancel->setGeometry(234, 82, 76, 28);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CFavouriteDialog::~CFavouriteDialog() = default;

bool CFavouriteDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_pTitle->setText(m_strTitle);
    m_pFrequency->SetMultiplier(1);
    m_pFrequency->SetPromptChar(QLatin1Char('_'));
    m_pFrequency->SetAutoAdvance(false);
    m_pFrequency->UseDisplayFont();
    m_pFrequency->SetMask(QStringLiteral("###.###.### MHz"));
    // Padding to nine digits matches the nine # places of the mask; 7040000 Hz becomes
    // "007040000".
    m_pFrequency->SetInputText(QString::asprintf("%09u", unsigned(m_nFrequency)), 0, true);
    return true;
}

void CFavouriteDialog::OnOK()
{
    // A blank left inside the digits reads as 0, not as a gap.
    m_pFrequency->Validate();
    // m_nFrequency is taken before the title check, so it holds the field's value even when the
    // dialog stays open below.
    m_nFrequency = m_pFrequency->GetFrequency();
    // Trimmed, so a title made only of blanks counts as empty and is refused.
    m_strTitle = m_pTitle->text().trimmed();
    if (m_strTitle.isEmpty()) {
        platform::messageBox(this, QStringLiteral("The title is required."), QStringLiteral("Favourite"),
                             platform::MB_OK | int(platform::MB_ICONERROR));
        m_pTitle->setFocus();
        return;
    }
    // The shown text, with its '_' prompt characters dropped, becomes the frequency column text in
    // the manager's list.
    m_strFrequency = m_pFrequency->text();
    m_strFrequency.remove(QLatin1Char('_'));
    done(Accepted);
}
