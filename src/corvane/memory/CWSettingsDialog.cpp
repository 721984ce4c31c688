#include "corvane/memory/CWSettingsDialog.h"

#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/ToolSupport.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
// How soon a change that found the link held by another exchange asks again.
constexpr int kBusyRetryMs = 50;
} // namespace

CCWSettingsDialog::CCWSettingsDialog(QWidget* pParent, CCatLink* pLink)
    : CBaseDialog(kTemplateId, pParent), m_fields(pLink)
{
    // It anchors no control, so a change of size would move nothing in it:
    // it keeps the size it opens at, and remembers only its place.
    SetFixedFrame();
    setWindowTitle(QStringLiteral("CW Settings"));
    auto* form = new QWidget(this);
    m_pForm = new CCWSettingsForm(form);
    form->setLayout(m_pForm->Layout());
    connect(m_pForm, &CCWSettingsForm::changed, this, &CCWSettingsDialog::OnChanged);

    m_pReload = ToolSupport::BitmapButton(this, IDC_RELOAD, QStringLiteral("&Reload"), 262);
    m_pReload->SetPseudoDisabled(false);
    m_pReload->setAutoDefault(false);
    connect(m_pReload, &QPushButton::clicked, this, &CCWSettingsDialog::OnReload);
    auto* note = new QLabel(QStringLiteral("Changes are applied immediately"), this);
    note->setAlignment(Qt::AlignCenter);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pReload);
    bottom->addWidget(note, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(bottom);
}

CCWSettingsDialog::~CCWSettingsDialog() = default;

bool CCWSettingsDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    OnReload();
    return true;
}

void CCWSettingsDialog::OnReload()
{
    const CWaitCursor wait;
    m_pForm->Read(m_fields);
}

void CCWSettingsDialog::OnChanged(int nSetting)
{
    if (!m_pending.contains(nSetting))
        m_pending << nSetting;
    WritePending();
}

void CCWSettingsDialog::WritePending()
{
    // A change made while an exchange waits for the radio (this window's
    // write of the change before, or the front panel's read, with an arrow
    // held: its steps come on a timer) would find the link taken, and its
    // reads refused would be told as the radio's silence: it goes once that
    // exchange is over, as then shown.
    if (m_bWriting || m_pending.isEmpty())
        return;
    const CCatLink* link = m_fields.Link();
    if (link ? !CRadioWait::LinkFree(*link) : CRadioWait::IsRunning()) {
        m_busyRetry.start(kBusyRetryMs, this);
        return;
    }
    m_busyRetry.stop();
    const QScopedValueRollback writing(m_bWriting, true);
    bool cancelled = false;
    while (!m_pending.isEmpty()) {
        const auto next = CCWSettingsForm::Setting(m_pending.takeFirst());
        // After a Cancel nothing more goes: the box shows what the radio holds.
        if (cancelled)
            m_pForm->ReadOne(m_fields, next);
        else
            cancelled = WriteChange(next);
    }
}

void CCWSettingsDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_busyRetry.timerId()) {
        CBaseDialog::timerEvent(event);
        return;
    }
    m_busyRetry.stop();
    WritePending();
}

bool CCWSettingsDialog::WriteChange(int nSetting)
{
    const CWaitCursor cursor;
    const auto setting = CCWSettingsForm::Setting(nSetting);
    CSettingWrites writes(m_fields.Link());
    bool taken = true;
    bool cancelled = false;
    {
        // A slow radio brings up the wait window, whose Cancel gives the
        // write up.
        const CRadioWait wait(m_fields.Link(), this, windowTitle(),
                              QStringLiteral("Writing the change to the FT-817. Waiting for the radio to answer..."));
        taken = m_pForm->WriteOne(m_fields, setting, writes);
        cancelled = wait.Cancelled();
    }
    // A change the radio did not take (or a Cancel kept from it) must not
    // stay on show: read once the wait is over, the radio says what it holds.
    if (!taken)
        m_pForm->ReadOne(m_fields, setting);
    writes.Report();
    return cancelled;
}
