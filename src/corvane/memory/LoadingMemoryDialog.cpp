#include "corvane/memory/LoadingMemoryDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/BarMeterProgress.h"
#include "corvane/memory/MemoryTransfer.h"
#include "platform/Prompter.h"
#include "platform/WhileAway.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/BaseDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How soon a reading that found the link taken looks again.
constexpr int kBusyRetryMs = 50;

class Progress : public CBarMeterProgress {
public:
    Progress(CBarMeter* bar, QStringList& history) : CBarMeterProgress(bar), m_history(history) {}
    void SetText(const QString& text) override
    {
        m_history << text;
        CBarMeterProgress::SetText(text);
    }

private:
    QStringList& m_history;
};
} // namespace

CLoadingMemoryDialog::CLoadingMemoryDialog(QWidget* pParent, CRadioMemoryList* pList)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_pList(pList ? pList : (GetRadioApp() ? &GetRadioApp()->GetMemoryList() : nullptr))
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Loading Memory"));
    m_pProgress = new CBarMeter(this);
    SetDlgCtrlID(m_pProgress, IDC_PROGRESS);
    m_pProgress->setMinimumSize(320, 22);
    // Reading every channel of a slow radio takes a while: it can be given up.
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(m_pCancel, platform::IDCANCEL);
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, &CLoadingMemoryDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pProgress);
    layout->addLayout(buttons);
    m_pProgress->SetRange(0, m_pList ? m_pList->GetCount() : 0);
    m_pProgress->SetShowText(true);
}

CLoadingMemoryDialog::~CLoadingMemoryDialog() = default;

int CLoadingMemoryDialog::DoModal()
{
    // Comes up after a write the operator may have left for another program.
    platform::execRunWindow(this);
    return m_bLoaded ? platform::IDOK : platform::IDCANCEL;
}

void CLoadingMemoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
    }
}

bool CLoadingMemoryDialog::event(QEvent* event)
{
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgInitialise)) {
        // Handled while another exchange waits for the radio (the front
        // panel's read of a slow radio), every read would be refused and the
        // radio taken for silent: the reading starts once that is over.
        if (CRadioApp* app = GetRadioApp(); m_pList && app && !CRadioWait::LinkFree(app->GetCatLink())) {
            // Closed meanwhile: nothing is read.
            QTimer::singleShot(kBusyRetryMs, this, [this] {
                if (isVisible())
                    PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
            });
            return true;
        }
        OnInitialise();
        return true;
    }
    return QDialog::event(event);
}

void CLoadingMemoryDialog::OnInitialise()
{
    if (m_pList) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        repaint();
        Progress progress(m_pProgress, m_history);
        {
            // Cancel stops the reading before the next channel.
            CRadioApp* app = GetRadioApp();
            CRadioWait wait(app ? &app->GetCatLink() : nullptr, this, windowTitle(),
                            QStringLiteral("Reading the memory channels. Waiting for the radio to answer..."));
            wait.SetOwnWindow(this);
            const CRadioWaitScope running(m_pRun, wait);
            m_bLoaded = CMemoryTransfer::LoadAll(*m_pList, false, &progress);
        }
        QApplication::restoreOverrideCursor();
        // The operator's own Cancel is no error, whenever it came.
        const int icon = CMemoryTransfer::GetStop() == CMemoryTransfer::STOP_CANCELLED ? platform::MB_ICONWARNING
                                                                                      : platform::MB_ICONERROR;
        if (!CMemoryTransfer::BitmapRead()) {
            platform::messageBox(this,
                                 CMemoryTransfer::LoadFailureText() +
                                     QStringLiteral("\n \nThe memory channels shown are those read before."),
                                 QStringLiteral("Loading Memory"), icon);
        } else if (!m_bLoaded) {
            platform::messageBox(this, CMemoryTransfer::LoadFailureText(), QStringLiteral("Loading Memory"), icon);
        }
    }
    // Closed as the window's own close, after this message has been handled.
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void CLoadingMemoryDialog::reject()
{
    // While the channels are read, Cancel and Escape give the reading up;
    // the dialog then says what was not read and closes by itself.
    if (m_pRun) {
        m_pRun->Cancel();
        return;
    }
    QDialog::reject();
}
