/*
 * A modeless dialog for typing a frequency and sending it to the main or the sub VFO over the CAT
 * link. Refill loads the field from the open display view whenever the dialog opens or the VFO
 * choice changes. OnOK rejects an empty field, validates it, range-checks it, picks a sending path
 * and stores the Close check box in the registry. The Close setting then decides whether the
 * dialog hides after a send or stays open for the next entry. Closing the window only hides it, so
 * the same instance and its typed state are reused.
 */
#include "corvane/frontpanel/FrequencyEntryDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/RadioStatus.h"
#include "corvane/frontpanel/VfoStatic.h"
#include "platform/Prompter.h"
#include "shared/Registry.h"
#include "shared/edit/FrequencyEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
// The check box is remembered under the value with the empty name.
const QString kCloseValue = QString();
} // namespace

CFrequencyEntryDialog::CFrequencyEntryDialog(QWidget* pParent, CCatLink* pLink)
    : CBaseDialog(kTemplateId, pParent), m_pLink(pLink)
{
    setWindowTitle(QStringLiteral("Frequency"));
    setModal(false);
    m_bClose = GetRegistry().GetInt(kCloseValue, 0);
    m_pField = new CFrequencyEdit(this);
    m_pField->setGeometry(10, 10, 150, 26);
    m_pMain = new QRadioButton(QStringLiteral("&Main"), this);
    m_pMain->setGeometry(10, 44, 70, 20);
    m_pSub = new QRadioButton(QStringLiteral("&Sub"), this);
    m_pSub->setGeometry(84, 44, 70, 20);
    m_pClose = new QCheckBox(QStringLiteral("&Close"), this);
    m_pClose->setGeometry(10, 70, 80, 20);
    m_pEnter = new QPushButton(QStringLiteral("Enter"), this);
    m_pEnter->setGeometry(170, 10, 70, 26);
    m_pEnter->setDefault(true);
    SetDlgCtrlID(m_pField, IdField);
    SetDlgCtrlID(m_pMain, IdMain);
    SetDlgCtrlID(m_pSub, IdSub);
    SetDlgCtrlID(m_pClose, IdClose);
    SetDlgCtrlID(m_pEnter, IdEnter);
    connect(m_pEnter, &QPushButton::clicked, this, [this] { OnOK(); });
    // Choosing the VFO (Alt+M, Alt+S or a click) is a step towards typing
    // its frequency: the keyboard goes back to the field, or the digits
    // typed next would go nowhere and Return would send the frequency shown.
    connect(m_pMain, &QRadioButton::clicked, this, [this] { m_nTarget = 0; Refill(); m_pField->setFocus(Qt::OtherFocusReason); });
    connect(m_pSub, &QRadioButton::clicked, this, [this] { m_nTarget = 1; Refill(); m_pField->setFocus(Qt::OtherFocusReason); });
    m_pMain->setChecked(true);
    m_pClose->setChecked(m_bClose);
    resize(250, 100);
    SetFixedFrame();
}

CFrequencyEntryDialog::~CFrequencyEntryDialog() = default;

// Link order is the link given at construction, then the open display view's panel link, then the
// application's link. With none of them, OnOK sends nothing but still stores the Close choice.
CCatLink* CFrequencyEntryDialog::Link() const
{
    if (m_pLink)
        return m_pLink;
    if (CDisplayView* view = GetDisplayView())
        return &view->Panel().Link();
    return GetRadioApp() ? &GetRadioApp()->GetCatLink() : nullptr;
}

// The Hz value is divided down to 10 Hz units, zero-padded to eight digits and split 3.3.2 to fit
// the field's mask. For example, 145600000 Hz becomes 14560000, which shows as "145.600.00", and
// 7050000 Hz shows as "007.050.00".
QString CFrequencyEntryDialog::FieldText(uint32_t nHz)
{
    const QString digits = QString::asprintf("%8.8u", nHz / 10);
    return QStringLiteral("%1.%2.%3").arg(digits.left(3), digits.mid(3, 3), digits.mid(6));
}

bool CFrequencyEntryDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    Refill();
    return true;
}

// Any value other than 1 selects main. setChecked does not emit clicked, so the field is not
// refilled here.
void CFrequencyEntryDialog::SetTarget(int nTarget)
{
    m_nTarget = nTarget == 1 ? 1 : 0;
    (m_nTarget ? m_pSub : m_pMain)->setChecked(true);
}

// The sub VFO's value is used as it stands. The main VFO's BCD word is converted to Hz, and
// 0xFFFFFFFF (no reading) leaves 0. With no view open the field shows "000.000.00".
void CFrequencyEntryDialog::Refill()
{
    uint32_t hz = 0;
    if (CDisplayView* view = GetDisplayView()) {
        if (m_nTarget == 1)
            hz = view->GetVfoStatic()->GetFrequency();
        else if (view->GetRadioState()->GetFrequency() != 0xFFFFFFFF)
            hz = CRadioStatus::BcdWordToHz(view->GetRadioState()->GetFrequency());
    }
    // The prompt, mask and font are set again on every refill, before the text, so the text is
    // laid out against this mask.
    m_pField->SetPromptChar(QLatin1Char('_'));
    m_pField->SetAutoAdvance(false);
    m_pField->UseDisplayFont();
    m_pField->SetMask(QStringLiteral("###\\.###\\.##"));
    m_pField->SetInputText(FieldText(hz), 0, true);
    m_pField->Validate();
}

void CFrequencyEntryDialog::ReadControls()
{
    m_nTarget = m_pSub->isChecked() ? 1 : 0;
    m_bClose = m_pClose->isChecked() ? 1 : 0;
}

bool CFrequencyEntryDialog::IsFieldEmpty() const
{
    const QString input = m_pField->GetInputText();
    // The field counts as empty only when it holds no digit at all, just prompt characters and
    // dots.
    return !std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isDigit(); });
}

void CFrequencyEntryDialog::OnOK()
{
    ReadControls();
    // Nothing typed is no value at all, not a frequency out of range.
    if (IsFieldEmpty()) {
        m_pField->setFocus();
        platform::messageBox(this, QStringLiteral("Please enter a frequency."), windowTitle(),
                             platform::MB_ICONWARNING);
        return;
    }
    m_pField->Validate();
    m_pField->setFocus();
    const uint32_t hz = m_pField->GetFrequency();
    // A frequency the receiver cannot take would be ignored by the radio
    // without a word: say so instead, and send nothing.
    CFrequencyRangeCheck check;
    if (!check.CheckRx(this, *m_pField))
        return;
    if (CCatLink* link = Link()) {
        CDisplayView* view = GetDisplayView();
        // Main through the view's own panel is rounded down to 10 Hz, so 145600005 becomes
        // 145600000. The direct main path sends 10 Hz units, and the sub VFO is sent in Hz.
        if (m_nTarget == 0 && view && &view->Panel().Link() == link)
            view->SetFrequency(hz - hz % 10);  // through the panel: Undo returns here
        else if (m_nTarget == 0)
            link->SetFrequency(hz / 10);
        else
            link->SetOtherVfoFrequency(hz);
    }
    // This is reached only after a frequency passed the range check.
    GetRegistry().WriteInt(kCloseValue, m_bClose);
    if (m_bClose) {
        SaveGeometry();
        hide();
        return;
    }
    // Open for the next one: typing over the frequency just sent begins anew.
    m_pField->BeginNewEntry();
}

void CFrequencyEntryDialog::OnCancel()
{
    SaveGeometry();
    hide();
}

void CFrequencyEntryDialog::closeEvent(QCloseEvent* event)
{
    SaveGeometry();
    hide();
    // Ignoring the close event keeps the dialog alive, merely hidden, like Cancel.
    event->ignore();
}

// Digits outside 0–9 are dropped. The cursor goes to the start and a synthetic key press passes
// through the field's own mask handling. Qt's key codes for 0–9 are consecutive, so Key_0 + nDigit
// names the digit.
void CFrequencyEntryDialog::TypeDigit(int nDigit)
{
    if (nDigit < 0 || nDigit > 9)
        return;
    m_pField->setFocus();
    m_pField->setCursorPosition(0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + nDigit, Qt::NoModifier, QString(QChar('0' + nDigit)));
    QCoreApplication::sendEvent(m_pField, &press);
}
