/*
 * Asks for a band's title, its From and To frequencies and whether it is enabled, starting from
 * the values passed in. OnInitDialog puts those values into the fields. OnOK checks the entries
 * and, only when all of them pass, writes them back to the members and accepts, so the caller
 * reads the members after an OK result. A refused entry shows an error box and leaves the dialog
 * open.
 */
#include "corvane/organisers/DefineBandDialog.h"

#include "corvane/core/FrequencyRangeCheck.h"
#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OneLineField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Gives both frequency fields the same prompt character, font and mask, then loads the starting
// frequency and validates it.
void setUpEdit(CFrequencyEdit* edit, uint32_t nHz)
{
    edit->SetPromptChar(QLatin1Char('_'));
    edit->SetAutoAdvance(false);
    edit->UseDisplayFont();
    edit->SetMask(QStringLiteral("###\\.###\\.## MHz"));
    edit->SetFrequency(nHz);
    edit->Validate();
}
} // namespace

CDefineBandDialog::CDefineBandDialog(QWidget* pParent, const QString& strTitle, uint32_t nFrom, uint32_t nTo,
                                     int bEnabled)
    : CBaseDialog(IDD, pParent), m_strTitle(strTitle), m_nFrom(nFrom), m_nTo(nTo), m_bEnabled(bEnabled)
{
    setWindowTitle(QStringLiteral("Define Band"));
    SetFixedFrame();
    SetPersistGeometry(false);
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(10, y + 4, 50, 18);
    };
    label(QStringLiteral("Title:"), 10);
    m_pTitle = new QLineEdit(this);
    OneLine::Keep(m_pTitle, OneLine::FileText);
    m_pTitle->setGeometry(64, 10, 176, 24);
    label(QStringLiteral("From:"), 42);
    m_pFrom = new CFrequencyEdit(this);
    m_pFrom->setGeometry(64, 42, 176, 26);
    label(QStringLiteral("To:"), 76);
    m_pTo = new CFrequencyEdit(this);
    m_pTo->setGeometry(64, 76, 176, 26);
    m_pEnable = new QCheckBox(QStringLiteral("&Enable"), this);
    m_pEnable->setGeometry(64, 110, 120, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(250, 10, 76, 26);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(250, 42, 76, 26);
    SetDlgCtrlID(m_pTitle, IDC_TITLE);
    SetDlgCtrlID(m_pFrom, IDC_FROM);
    SetDlgCtrlID(m_pTo, IDC_TO);
    SetDlgCtrlID(m_pEnable, IDC_ENABLE);
    SetDlgCtrlID(ok, platform::IDOK);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    resize(336, 140);
}

CDefineBandDialog::~CDefineBandDialog() = default;

bool CDefineBandDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_pTitle->setText(m_strTitle);
    setUpEdit(m_pFrom, m_nFrom);
    setUpEdit(m_pTo, m_nTo);
    m_pEnable->setChecked(m_bEnabled != 0);
    return true;
}

void CDefineBandDialog::OnOK()
{
    // Both fields are validated before their frequencies are read. The checks run in order: empty
    // trimmed title, either frequency 0 (an empty field), equal frequencies, then a range the
    // radio cannot receive. Only the first failure is reported.
    m_pFrom->Validate();
    m_pTo->Validate();
    const QString title = m_pTitle->text().trimmed();
    const uint32_t from = m_pFrom->GetFrequency();
    const uint32_t to = m_pTo->GetFrequency();
    auto refuse = [this](const QString& text) {
        platform::messageBox(this, text, windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
    };
    if (title.isEmpty()) {
        refuse(QStringLiteral("The title must be entered."));
        return;
    }
    if (from == 0 || to == 0) {
        refuse(QStringLiteral("The From: and To: frequencies cannot be empty."));
        return;
    }
    if (from == to) {
        refuse(QStringLiteral("The From: and To: frequencies cannot be the same."));
        return;
    }
    // A band the dial tunes across: every frequency of it must be one the
    // radio receives, as for a receive range of the options.
    CFrequencyEdit* low = from <= to ? m_pFrom : m_pTo;
    CFrequencyEdit* high = low == m_pFrom ? m_pTo : m_pFrom;
    // The lower field is passed as the low edge whichever way round the frequencies were entered.
    // From 7,100,000 Hz and To 7,000,000 Hz make m_pTo the low edge.
    if (!CFrequencyRangeCheck::CheckRangeReceivable(this, title, *low, *high, windowTitle()))
        return;
    // The stored From and To keep the order in which they were entered; they are not swapped into
    // low and high.
    m_strTitle = title;
    m_nFrom = from;
    m_nTo = to;
    m_bEnabled = m_pEnable->isChecked() ? 1 : 0;
    done(Accepted);
}
