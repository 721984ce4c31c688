#include "corvane/memory/SaveChangesDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/ChannelWrite.h"
#include "corvane/core/DisplayViewHooks.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/BarMeterProgress.h"
#include "corvane/memory/MemoryTransfer.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/BaseDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPair>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kArchiveKind = 5;
// Long enough to read the result on the bar.
constexpr int kResultPauseMs = 1000;
// How soon a Save that found the link taken looks again.
constexpr int kBusyRetryMs = 50;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

class HistoryProgress : public CBarMeterProgress {
public:
    HistoryProgress(CBarMeter* bar, QStringList& history) : CBarMeterProgress(bar), m_history(history) {}
    void SetText(const QString& text) override
    {
        m_history << text;
        CBarMeterProgress::SetText(text);
    }

private:
    QStringList& m_history;
};

// What became of the channel being written when Cancel came. Its record
// may be whole on the radio, with only its return to use cut short.
QString cutText(const QString& strChannel, CChannelWrite::Result result)
{
    switch (result) {
    case CChannelWrite::NEW_USE_UNSURE:
        return QStringLiteral("Cancel came while memory channel %1 was put back in use: the FT-817 holds its new "
                              "record, but did not confirm that the channel is in use again. Save it again.")
            .arg(strChannel);
    case CChannelWrite::NEW_OUT_OF_USE:
        return QStringLiteral("Cancel came before memory channel %1 was put back in use: the FT-817 holds its new "
                              "record, but the channel is not in use. Save it again.")
            .arg(strChannel);
    default:
        return QStringLiteral("Cancel came while memory channel %1 was written, so the FT-817 did not store it: "
                              "%2. Save it again.")
            .arg(strChannel, CChannelWrite::ResultText(result));
    }
}
} // namespace

CSaveChangesDialog::CSaveChangesDialog(QWidget* pParent, bool bArchiveModified, bool bMemoryModified,
                                       CRadioMemoryList* pArchive, CRadioMemoryList* pMemory)
    : QDialog(pParent), m_pArchiveList(pArchive), m_pMemoryList(pMemory)
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Save Changes"));
    m_busyRetry.setSingleShot(true);
    m_busyRetry.setInterval(kBusyRetryMs);
    connect(&m_busyRetry, &QTimer::timeout, this, &CSaveChangesDialog::OnSave);
    auto* prompt = new QLabel(QStringLiteral("Check the options to be saved, then press 'Save'."), this);
    m_pArchive = new QCheckBox(QStringLiteral("&Archive - saved to a file"), this);
    SetDlgCtrlID(m_pArchive, IDC_ARCHIVE);
    m_pMemory = new QCheckBox(QStringLiteral("&Memory - written directly to the FT-817"), this);
    SetDlgCtrlID(m_pMemory, IDC_MEMORY);
    m_pProgress = new CBarMeter(this);
    SetDlgCtrlID(m_pProgress, IDC_PROGRESS);
    m_pProgress->setMinimumHeight(20);
    m_pSave = new QPushButton(QStringLiteral("Save"), this);
    SetDlgCtrlID(m_pSave, 1);
    m_pSave->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    m_pCancel = cancel;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pSave);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pArchive);
    layout->addWidget(m_pMemory);
    layout->addWidget(m_pProgress);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Only what was changed can be saved.
    m_pArchive->setChecked(false);
    m_pMemory->setChecked(false);
    m_pArchive->setEnabled(bArchiveModified && m_pArchiveList);
    m_pMemory->setEnabled(bMemoryModified && m_pMemoryList);
    m_pProgress->SetShowText(true);
    m_pProgress->SetRange(0, 1);
    m_pProgress->SetPos(1);
    m_pProgress->SetText(QStringLiteral("Ready"));
    UpdateSaveButton();

    connect(m_pArchive, &QCheckBox::clicked, this, &CSaveChangesDialog::UpdateSaveButton);
    connect(m_pMemory, &QCheckBox::clicked, this, &CSaveChangesDialog::UpdateSaveButton);
    connect(m_pSave, &QPushButton::clicked, this, &CSaveChangesDialog::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CSaveChangesDialog::~CSaveChangesDialog() = default;

int CSaveChangesDialog::DoModal()
{
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

bool CSaveChangesDialog::IsArchiveChecked() const
{
    return m_pArchive->isChecked();
}

bool CSaveChangesDialog::IsMemoryChecked() const
{
    return m_pMemory->isChecked();
}

void CSaveChangesDialog::UpdateSaveButton()
{
    m_pSave->setEnabled(m_pArchive->isChecked() || m_pMemory->isChecked());
}

void CSaveChangesDialog::ShowProgress(const QString& strText)
{
    m_history << strText;
    m_pProgress->SetText(strText);
    m_pProgress->Redraw();
}

void CSaveChangesDialog::OnSave()
{
    if (!m_pSave->isEnabled() || m_busyRetry.isActive())
        return;
    // Reached while another exchange waits for the radio (the front panel's
    // read of a slow radio), every write would be refused and each channel
    // taken for one the radio did not store.
    if (CRadioApp* app = GetRadioApp(); IsMemoryChecked() && m_pMemoryList && app &&
                                        !CRadioWait::LinkFree(app->GetCatLink())) {
        m_busyRetry.start();
        return;
    }
    WaitCursor wait;
    if (IsArchiveChecked() && m_pArchiveList) {
        // The text file tells the operator itself when the file cannot be written.
        m_bArchiveSaved = m_pArchiveList->SaveRawKind(kArchiveKind);
        ShowProgress(m_bArchiveSaved ? QStringLiteral("Archive Saved") : QStringLiteral("Archive not saved"));
        platform::sleepMs(kResultPauseMs);
    }
    if (IsMemoryChecked() && m_pMemoryList) {
        m_pProgress->SetRange(0, m_pMemoryList->GetCount());
        m_pProgress->setVisible(true);
        ShowProgress(QStringLiteral("Initialising memory..."));
        CRadioApp* app = GetRadioApp();
        const CDisplayViewHooks* view = app ? app->GetDisplayView() : nullptr;
        // Said before the writing takes the link: the poll goes on while the
        // operator reads it.
        const bool leaveMemoryMode = view && view->IsMemoryMode();
        if (leaveMemoryMode)
            platform::messageBox(this,
                                 QStringLiteral("Your FT-817 must be switched back to VFO operation so ") +
                                     QStringLiteral("that the new memories can be saved safely."),
                                 QStringLiteral("Save Memory"), platform::MB_ICONINFORMATION);
        // What the operator is told is shown once the writing has let the
        // link go, so that the poll and the other program's requests (its
        // PTT-off) are not held up while the box waits for OK.
        QString strTold;
        int nToldStyle = platform::MB_ICONERROR;
        bool cancelled = false;
        {
            // Cancel gives the writing up; nothing else here may change meanwhile.
            CRadioWait wait(app ? &app->GetCatLink() : nullptr, this, windowTitle(),
                            QStringLiteral("Writing the memory channels. Waiting for the radio to answer..."));
            wait.SetOwnWindow(this);
            const CRadioWaitScope running(m_pRun, wait);
            m_pArchive->setEnabled(false);
            m_pMemory->setEnabled(false);
            m_pSave->setEnabled(false);
            // VFO A, out of memory mode; still in it, no channel is written.
            CSettingWrites vfo(app ? &app->GetCatLink() : nullptr);
            bool vfoTaken = true;
            bool vfoCut = false;
            if (leaveMemoryMode) {
                vfo.Write(QStringLiteral("V / M"), [app] {
                    app->GetCatLink().WriteEepromBits(0x0055, 0xFF, 0x80, QStringLiteral("Select VFOa"));
                });
                // Cut short by the operator's Cancel, not by the radio.
                vfoCut = wait.Cancelled() && !vfo.Text().isEmpty();
                vfoTaken = vfo.Report(!vfoCut);
            }
            if (!vfoTaken && vfoCut) {
                ShowProgress(QStringLiteral("Memory not saved"));
                strTold = (vfo.CutUnsent().isEmpty()
                               ? QStringLiteral("Cancel came once the FT-817 was told to switch back to VFO operation "
                                                "(V / M), so it is not known whether it did.")
                               : QStringLiteral("Cancelled before the FT-817 was switched back to VFO operation: "
                                                "nothing was written.")) +
                          QStringLiteral("\n \nThe memory channels were not saved.");
                nToldStyle = platform::MB_ICONWARNING;
                cancelled = true;
            } else if (!vfoTaken) {
                ShowProgress(QStringLiteral("Memory not saved"));
                // Refused, or sent with no answer after: said as it was.
                strTold = vfo.Text() + QStringLiteral("\n \nThe memory channels were not saved.");
            } else {
                HistoryProgress progress(m_pProgress, m_history);
                const bool ok = CMemoryTransfer::WriteChanged(*m_pMemoryList, &progress);
                m_bMemoryWritten = true;
                cancelled = CMemoryTransfer::GetStop() == CMemoryTransfer::STOP_CANCELLED;
                if (ok) {
                    ShowProgress(QStringLiteral("Memory Saved"));
                } else {
                    ShowProgress(QStringLiteral("Memory not saved"));
                    strTold = NotSavedText();
                    if (cancelled)
                        nToldStyle = platform::MB_ICONWARNING;
                }
            }
        }
        if (!strTold.isEmpty()) {
            platform::messageBox(this, strTold, QStringLiteral("Save Memory"), nToldStyle);
        } else if (!cancelled) {
            // The operator who cancelled does not wait to read the bar.
            platform::sleepMs(kResultPauseMs);
        }
    }
    done(Accepted);
}

QString CSaveChangesDialog::NotSavedText()
{
    QList<int> lost = CMemoryTransfer::GetFailedChannels();
    const QList<int>& refused = CMemoryTransfer::GetRefusedChannels();
    for (int channel : refused)
        lost.removeAll(channel);
    for (int channel : CMemoryTransfer::GetUntriedChannels())
        lost.removeAll(channel);
    // The channel under way when Cancel came (the last one tried) failed
    // because of the Cancel, not of the line.
    int cut = -1;
    if (CMemoryTransfer::GetStop() == CMemoryTransfer::STOP_CANCELLED && !lost.isEmpty()) {
        int last = -1;
        for (int channel : CMemoryTransfer::GetWrittenChannels())
            last = std::max(last, channel);
        for (int channel : std::as_const(lost))
            last = std::max(last, channel);
        if (lost.removeAll(last) > 0)
            cut = last;
    }
    // How each channel not stored was left on the radio.
    QList<QPair<int, CChannelWrite::Result>> left;
    CChannelWrite::Result cutResult = CChannelWrite::UNTOUCHED;
    for (const auto& [channel, result] : CMemoryTransfer::GetWriteResults()) {
        if (channel == cut)
            cutResult = result;
        else if (lost.contains(channel))
            left << qMakePair(channel, result);
    }
    QStringList parts;
    // Cut during its last channel, the run is told by that channel's own
    // words below: a "last" channel of a save of one would say nothing true.
    const bool cutLast = cut >= 0 && CMemoryTransfer::GetUntriedChannels().isEmpty();
    const QString stopped = CMemoryTransfer::StopText(QStringLiteral("written"), cutLast);
    if (!stopped.isEmpty())
        parts << (cutLast ? stopped
                          : stopped + QStringLiteral(" Those not written keep their changes, to be saved again."));
    if (!refused.isEmpty())
        parts << QStringLiteral("These memory channels hold frequencies the FT-817 cannot receive and were "
                                "not written: %1.\n \nIt receives %2.")
                     .arg(CMemoryTransfer::ChannelNames(refused), CReceiverCoverage::LimitsText());
    if (!left.isEmpty())
        parts << QStringLiteral("The FT-817 did not store these memory channels:\n%1\n \n")
                         .arg(CChannelWrite::ResultLines(left)) +
                     QStringLiteral("Check the connection to the radio, then save them again.");
    if (cut >= 0)
        parts << cutText(CMemoryTransfer::ChannelNames({cut}), cutResult);
    return parts.join(QStringLiteral("\n \n"));
}

void CSaveChangesDialog::reject()
{
    // While the radio is written, Cancel, Escape and the close box give the
    // writing up; the dialog then ends saying what was written.
    if (m_pRun) {
        m_pRun->Cancel();
        return;
    }
    // A Save still waiting for the link is given up with the window.
    m_busyRetry.stop();
    QDialog::reject();
}
