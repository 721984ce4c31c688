#include "corvane/frontpanel/TransmitDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

const CTransmitDialog::ModeRow CTransmitDialog::kModes[8] = {
    {"LSB", 0x00}, {"USB", 0x01}, {"CW", 0x02}, {"CWR", 0x03},
    {"AM", 0x04},  {"FM", 0x08},  {"DIG", 0x0A}, {"PKT", 0x0C},
};

CTransmitDialog::CTransmitDialog(QWidget* pParent, CCatLink& link, uint8_t nSavedMode)
    : QDialog(pParent), m_link(link), m_nSavedMode(nSavedMode)
{
    setWindowTitle(QStringLiteral("Transmit"));
    m_pContinuous = new QRadioButton(QStringLiteral("&Continuous"), this);
    SetDlgCtrlID(m_pContinuous, IDC_CONTINUOUS);
    m_pTimer = new QRadioButton(QStringLiteral("&Start timer:"), this);
    SetDlgCtrlID(m_pTimer, IDC_TIMER);
    auto* group = new QButtonGroup(this);
    group->addButton(m_pContinuous);
    group->addButton(m_pTimer);
    m_pSeconds = new QLineEdit(this);
    SetDlgCtrlID(m_pSeconds, IDC_SECONDS);
    m_pSeconds->setMaxLength(3);
    m_pSeconds->setValidator(new QIntValidator(0, 999, m_pSeconds));
    m_pSpin = new COwnSpinButtonCtrl(this);
    SetDlgCtrlID(m_pSpin, IDC_SPIN);
    m_pSecondsLabel = new QLabel(QStringLiteral("seconds"), this);
    SetDlgCtrlID(m_pSecondsLabel, IDC_SECONDS_LABEL);
    m_pModeLabel = new QLabel(QStringLiteral("Transmit mode:"), this);
    SetDlgCtrlID(m_pModeLabel, IDC_MODE_LABEL);
    m_pMode = new COwnComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    m_pStart = new QPushButton(QStringLiteral("Start"), this);
    SetDlgCtrlID(m_pStart, platform::IDOK);
    m_pStart->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(m_pCancel, platform::IDCANCEL);
    m_pStop = new QPushButton(QStringLiteral("Stop"), this);
    SetDlgCtrlID(m_pStop, IDC_STOP);
    connect(m_pStart, &QPushButton::clicked, this, &CTransmitDialog::OnStart);
    connect(m_pStop, &QPushButton::clicked, this, &CTransmitDialog::OnStart);
    connect(m_pCancel, &QPushButton::clicked, this, &CTransmitDialog::OnCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pContinuous, 0, 0, 1, 4);
    grid->addWidget(m_pTimer, 1, 0);
    grid->addWidget(m_pSeconds, 1, 1);
    grid->addWidget(m_pSpin, 1, 2);
    grid->addWidget(m_pSecondsLabel, 1, 3);
    grid->addWidget(m_pModeLabel, 2, 0);
    grid->addWidget(m_pMode, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pStart);
    buttons->addWidget(m_pStop);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // A window that closed while the radio was keyed by something else
    // left its mode to come back: this one takes it over.
    if (s_nOwedMode != kNoMode) {
        m_nSavedMode = std::exchange(s_nOwedMode, kNoMode);
        m_bModeOwed = true;
    }

    const CRegistry& reg = GetRegistry();
    (reg.GetDialogInt(IDD, IDC_CONTINUOUS, 0) == 1 ? m_pTimer : m_pContinuous)->setChecked(true);
    m_pSeconds->setText(reg.GetDialogString(IDD, IDC_SECONDS, QStringLiteral("10")));
}

CTransmitDialog::~CTransmitDialog()
{
    // Never leave the radio transmitting, nor in the window's mode.
    if (m_bTransmitting) {
        m_bTransmitting = false;
        --s_nTransmitting;
        bool modeBack = true;
        const bool back = Stop(modeBack);
        QStringList told;
        if (!back)
            told << CRemoteCommand::NotConfirmedText();
        if (!modeBack)
            told << ModeNotRestoredText(m_nSavedMode);
        if (!told.isEmpty())
            TellWithoutWindow(told.join(QLatin1Char(' ')));
        return;
    }
    if (!m_bModeOwed)
        return;
    if (m_bRadioTransmitting || !CRadioWait::LinkFree(m_link)) {
        // Not under another program's over: after it.
        s_nOwedMode = m_nSavedMode;
        return;
    }
    // Maybe just after its own PTT-off (a stop queued behind an exchange).
    if (!SetModeBack(m_link, m_nSavedMode, true))
        TellWithoutWindow(ModeNotRestoredText(m_nSavedMode));
}

void CTransmitDialog::EndWithoutWindow()
{
    const bool transmitting = std::exchange(m_bTransmitting, false);
    // Not under another program's over.
    if (!transmitting && (!m_bModeOwed || m_bRadioTransmitting))
        return;
    m_timer.stop();
    QStringList told;
    if (transmitting) {
        --s_nTransmitting;
        if (!m_link.ReturnToReceive())
            told << CRemoteCommand::NotConfirmedText();
    }
    // Not RestoreMode: its title change speaks to the window system.
    m_bModeOwed = false;
    if (!SetModeBack(m_link, m_nSavedMode, true))
        told << ModeNotRestoredText(m_nSavedMode);
    if (!told.isEmpty())
        TellWithoutWindow(told.join(QLatin1Char(' ')));
}

int CTransmitDialog::DoModal()
{
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CTransmitDialog::showEvent(QShowEvent* event)
{
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

bool CTransmitDialog::OnInitDialog()
{
    m_bInitialised = true;
    m_strCaption = windowTitle();
    m_pSpin->SetBuddy(m_pSeconds);
    m_pSpin->SetRange(1, 999);
    m_pSpin->SetPos(std::max(1, m_pSeconds->text().toInt()));
    connect(m_pSeconds, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_pSpin->SetPos(std::clamp(t.toInt(), 1, 999)); });
    m_pMode->ResetContent();
    for (const ModeRow& row : kModes)
        m_pMode->AddItem(QString::fromLatin1(row.pName), row.nCode);
    const int remembered = GetRegistry().GetDialogInt(IDD, IDC_MODE, 7);
    m_pMode->SetCurSel(remembered >= 0 && remembered < 8 ? remembered : 0);
    EnableControls();
    return true;
}

void CTransmitDialog::EnableControls()
{
    const bool idle = !m_bTransmitting;
    // While it transmits, Stop is taken while the radio is slow to answer.
    setProperty(CRadioWait::kAnswersWhileWaiting, !idle);
    for (QWidget* w : {static_cast<QWidget*>(m_pContinuous), static_cast<QWidget*>(m_pTimer),
                       static_cast<QWidget*>(m_pSeconds), static_cast<QWidget*>(m_pSpin),
                       static_cast<QWidget*>(m_pMode), static_cast<QWidget*>(m_pModeLabel),
                       static_cast<QWidget*>(m_pSecondsLabel)})
        w->setEnabled(idle);
    const bool keyed = m_bTransmitting || m_bRadioTransmitting;
    // The keyboard goes from the button that is greyed to the one that
    // takes its place, not on to Cancel, where Return would close the window.
    QPushButton* next = keyed ? m_pStop : m_pStart;
    const bool handOver = (keyed ? m_pStart : m_pStop)->hasFocus();
    m_pStart->setEnabled(!keyed);
    m_pStop->setEnabled(keyed);
    if (handOver)
        next->setFocus();
}

void CTransmitDialog::RadioRead(bool bTransmitting)
{
    m_bRadioTransmitting = bTransmitting;
    if (m_bTransmitting && !bTransmitting) {
        m_timer.stop();
        m_bTransmitting = false;
        --s_nTransmitting;
        setWindowTitle(m_strCaption);
    }
    if (m_bModeOwed && !m_bTransmitting && !bTransmitting) {
        // Not from within the poll that read it.
        QTimer::singleShot(0, this, &CTransmitDialog::ServeOwedMode);
    }
    if (m_bInitialised)
        EnableControls();
}

void CTransmitDialog::RadioReadWithoutWindow(CCatLink& link, bool bTransmitting)
{
    if (s_nOwedMode == kNoMode || bTransmitting)
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [&link] {
        if (s_nOwedMode == kNoMode || !CRadioWait::LinkFree(link))
            return;  // the next read in receive
        const uint8_t mode = std::exchange(s_nOwedMode, kNoMode);
        if (!SetModeBack(link, mode, false))
            TellWithoutWindow(ModeNotRestoredText(mode));
    });
}

QString CTransmitDialog::ModeNotRestoredText(uint8_t nMode)
{
    if (nMode == kNoMode)
        return QStringLiteral("The FT-817 was left in the Transmit window's mode: the mode it had before could not "
                              "be read.");
    for (const ModeRow& row : kModes)
        if (row.nCode == (nMode & 0x7F))
            return QStringLiteral("The FT-817 did not confirm that it is back in %1, the mode it had before the "
                                  "transmission.")
                .arg(QLatin1String(row.pName));
    return QStringLiteral("The FT-817 did not confirm that it is back in the mode it had before the transmission.");
}

bool CTransmitDialog::Stop(bool& bModeBack)
{
    m_timer.stop();
    const bool back = m_link.ReturnToReceive();
    bModeBack = RestoreMode(true);
    return back;
}

bool CTransmitDialog::SetModeBack(CCatLink& link, uint8_t nMode, bool bAfterPttOff)
{
    if (nMode == kNoMode)
        return false;
    if (bAfterPttOff)
        platform::sleepMs(500);
    // The saved byte carries the narrow filter in bit 7; the set-mode command
    // takes only the plain mode, so the mode comes back without it.
    const uint8_t mode = uint8_t(nMode & 0x7F);
    link.SetMode(mode);
    // The command's acknowledgement says nothing of the mode; the radio's
    // reading does.
    uint32_t frequency = 0;
    uint8_t now = 0;
    return link.ReadFrequencyAndMode(frequency, now) && (now & 0x7F) == mode;
}

bool CTransmitDialog::RestoreMode(bool bAfterPttOff)
{
    m_bModeOwed = false;
    setWindowTitle(m_strCaption);
    return SetModeBack(m_link, m_nSavedMode, bAfterPttOff);
}

void CTransmitDialog::ServeOwedMode()
{
    // Keyed again meanwhile (another program's next over, a Start): its end
    // brings the next chance. A stop under way sets it back itself.
    if (!m_bModeOwed || m_bTransmitting || m_bRadioTransmitting || m_bStopQueued)
        return;
    if (!CRadioWait::LinkFree(m_link)) {
        QTimer::singleShot(kBusyRetryMs, this, &CTransmitDialog::ServeOwedMode);
        return;
    }
    if (!RestoreMode(false))
        Tell(ModeNotRestoredText(m_nSavedMode));
}

void CTransmitDialog::Tell(const QString& strText)
{
    if (isVisible())
        platform::messageBox(this, strText, m_strCaption, platform::MB_OK | platform::MB_ICONWARNING);
    else
        TellWithoutWindow(strText);
}

void CTransmitDialog::TellWithoutWindow(const QString& strText)
{
    CRadioApp::Log(strText);
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->IsEndingBySignal())
        qWarning("%s", qPrintable(strText));
    else
        CMainFrame::ShowNotice(strText);
}

void CTransmitDialog::StopNext()
{
    if (m_bStopQueued)
        return;
    m_bStopQueued = true;
    m_timer.start(kBusyRetryMs, this);
    const QPointer<CTransmitDialog> self(this);
    m_link.QueueUrgent([self] {
        if (!self)
            return;
        if (!self->m_bTransmitting) {
            // Ended meanwhile (the radio read in receive).
            self->m_bStopQueued = false;
            return;
        }
        const bool back = self->m_link.ReturnToReceive();
        if (!self)
            return;
        // Its ticks are over with it: one more would start it again.
        self->m_timer.stop();
        self->m_bTransmitting = false;
        self->m_bRadioTransmitting = !back;
        --s_nTransmitting;
        // Not within the exchanges of whatever was under way.
        QTimer::singleShot(0, self.data(), [self, back] {
            if (self)
                self->FinishStop(back);
        });
    });
}

void CTransmitDialog::FinishStop(bool bBack)
{
    m_bStopQueued = false;
    // Set back already when a poll read receive first.
    const bool modeBack = !m_bModeOwed || RestoreMode(true);
    Stopped(bBack, modeBack);
}

void CTransmitDialog::Stopped(bool bBack, bool bModeBack)
{
    m_bRadioTransmitting = !bBack;
    EnableControls();
    QString text;
    if (!bBack)
        text = CRemoteCommand::NotConfirmedText();
    if (!bModeBack)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + ModeNotRestoredText(m_nSavedMode);
    if (!text.isEmpty())
        Tell(text);
}

void CTransmitDialog::OnStart()
{
    if (!m_bTransmitting && m_bRadioTransmitting) {
        // Keyed by something else: Stop only returns it to receive, and sets
        // the mode back only when a transmission of this window's left it
        // changed.
        const bool back = m_link.ReturnToReceive();
        const bool modeBack = !m_bModeOwed || RestoreMode(true);
        Stopped(back, modeBack);
        return;
    }
    if (!m_bTransmitting) {
        if (m_link.IsKnownScanning()) {
            // Not even the mode: the scan would go on from it.
            Tell(CCatLink::KeyRefusedText());
            return;
        }
        const int row = std::max(0, m_pMode->GetCurSel());
        GetRegistry().WriteDialogInt(IDD, IDC_MODE, row);
        if (!m_bModeOwed) {
            // Without a front panel the radio tells the mode to come back to.
            uint32_t frequency = 0;
            uint8_t mode = 0;
            if (m_nSavedMode == kNoMode && m_link.ReadFrequencyAndMode(frequency, mode))
                m_nSavedMode = mode;
            m_bModeOwed = true;
        }
        m_link.SetMode(uint8_t(m_pMode->GetItemData(row)));
        m_link.SetPtt(true);
        if (m_pTimer->isChecked()) {
            const int seconds = m_pSeconds->text().toInt();
            m_nSecondsLeft = seconds > 0 ? seconds : 1;
            m_timer.start(1000, this);
            setWindowTitle(QStringLiteral("%1 %2").arg(m_strCaption).arg(m_nSecondsLeft));
        }
    } else {
        if (m_link.IsBusy() || m_bStopQueued) {
            StopNext();
            return;
        }
        bool modeBack = true;
        const bool back = Stop(modeBack);
        m_bTransmitting = false;
        --s_nTransmitting;
        Stopped(back, modeBack);
        return;
    }
    m_bTransmitting = true;
    ++s_nTransmitting;
    EnableControls();
}

void CTransmitDialog::OnTimer()
{
    if (!m_bTransmitting) {
        // A tick of an over that has ended.
        m_timer.stop();
        return;
    }
    if (m_bStopQueued) {
        if (!m_link.IsBusy())
            m_link.ServeUrgent();
        if (m_bTransmitting)
            m_timer.start(kBusyRetryMs, this);
        return;
    }
    if (m_nSecondsLeft > 1) {
        --m_nSecondsLeft;
        setWindowTitle(QStringLiteral("%1 %2").arg(m_strCaption).arg(m_nSecondsLeft));
        return;
    }
    // Ticked while another exchange waits for the radio: the PTT-off goes
    // next after it.
    if (m_link.IsBusy()) {
        m_nSecondsLeft = 0;
        StopNext();
        return;
    }
    m_nSecondsLeft = 0;
    OnStart();
}

void CTransmitDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        OnTimer();
        return;
    }
    QDialog::timerEvent(event);
}

void CTransmitDialog::OnCancel()
{
    if (m_bTransmitting)
        OnStart();
    GetRegistry().WriteDialogInt(IDD, IDC_CONTINUOUS, m_pTimer->isChecked() ? 1 : 0);
    GetRegistry().WriteDialogString(IDD, IDC_SECONDS, m_pSeconds->text());
    done(Rejected);
}
