#include "corvane/organisers/ScanMemoryDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/memory/LoadingMemoryDialog.h"
#include "corvane/memory/MemoryManagerDialog.h"
#include "corvane/organisers/BandScanner.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "corvane/organisers/OrganiserModal.h"
#include "corvane/organisers/ScanBandDialog.h"
#include "corvane/organisers/ScanDefinitions.h"
#include "corvane/organisers/ScanPanel.h"
#include "corvane/organisers/ScanTitleDialog.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"

#include <QStringList>
#include <QTimerEvent>
#include <utility>

namespace {
constexpr COLORREF kWhiteMask = RGB(255, 255, 255);
constexpr COLORREF kRedMask = RGB(255, 0, 0);  // 0x0000FF
const QString kNoneChecked = QStringLiteral("You must select at least one memory definition.");

std::function<void(QWidget*, CRadioMemoryList&)>& memoryLoader()
{
    static std::function<void(QWidget*, CRadioMemoryList&)> loader;
    return loader;
}

std::function<void(QWidget*)>& managerRunner()
{
    static std::function<void(QWidget*)> runner;
    return runner;
}
} // namespace

void CScanMemoryDialog::SetMemoryLoader(std::function<void(QWidget*, CRadioMemoryList&)> loader)
{
    memoryLoader() = std::move(loader);
}

void CScanMemoryDialog::SetManagerRunner(std::function<void(QWidget*)> runner)
{
    managerRunner() = std::move(runner);
}

CScanMemoryDialog::CScanMemoryDialog(QWidget* pParent, const CScanDefinition* pDefinition, CCatLink* pLink,
                                     CScanPanel* pPanel, CRadioMemoryList* pMemories)
    : CBaseDialog(IDD, pParent), m_link(pLink ? *pLink : GetRadioApp()->GetCatLink()),
      m_panel(pPanel ? *pPanel : GetDisplayViewScanPanel()), m_stop(ScanStopFor(pLink, m_panel, m_ownStop)),
      m_pMemories(pMemories), m_pInitialDefinition(pDefinition)
{
    // While the radio has not taken a Stop the window says so, and its Stop
    // (the button, Enter) tries again at once.
    connect(&m_stop, &CScanStop::PendingChanged, this, [this] { setWindowTitle(StateCaption()); });
    // A stop taken, from here or elsewhere, shows at once, not at the next poll.
    connect(&m_stop, &CScanStop::StopTaken, this, [this] { UpdateScanState(0); });
    setWindowTitle(QStringLiteral("Scan Memory"));
    SetNoSizeGrip();
    // Enter stops or starts: the window has no OK button to take the key.
    SetEnterRunsOnOK();
    m_pList = new COwnListCtrl(this);
    m_pList->setGeometry(8, 44, 404, 236);
    auto button = [this](int x) {
        auto* b = new COXBitmapButton(this);
        b->setGeometry(x, 6, 34, 30);
        return b;
    };
    m_pStart = button(8);
    m_pStop = button(44);
    m_pSave = button(80);
    m_pRefresh = button(126);
    m_pManager = button(162);
    m_pResume = new COwnComboBox(this);
    m_pResume->setGeometry(316, 10, 96, 24);
    SetDlgCtrlID(m_pList, IDC_LIST);
    SetDlgCtrlID(m_pResume, IDC_RESUME);
    SetDlgCtrlID(m_pStart, IDC_START);
    SetDlgCtrlID(m_pStop, IDC_STOP);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    SetDlgCtrlID(m_pRefresh, IDC_REFRESH);
    SetDlgCtrlID(m_pManager, IDC_MANAGER);
    connect(m_pStart, &QPushButton::clicked, this, [this] { StartScan(); });
    // Taken also while a scan is being started.
    m_pStop->setProperty(CScanStop::kStopsScan, true);
    connect(m_pStop, &QPushButton::clicked, this, [this] { StopScan(); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { FillMemoryList(); });
    connect(m_pManager, &QPushButton::clicked, this, [this] { OnMemoryManager(); });
    connect(m_pResume, &QComboBox::activated, this, [this] { SetResume(); });
    connect(m_pList, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { OnItemChanged(m_pList->indexOfTopLevelItem(item)); });
    resize(420, 288);
    static const DialogGeometry::AnchorRow anchors[] = {{IDC_LIST, 2, 2, 0, 0}};
    SetAnchors(anchors, int(std::size(anchors)));
}

CScanMemoryDialog::~CScanMemoryDialog() = default;

CRadioMemoryList& CScanMemoryDialog::Memories() const
{
    return m_pMemories ? *m_pMemories : GetRadioApp()->GetMemoryList();
}

bool CScanMemoryDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    const QImage icon = artwork::icon(279);
    if (!icon.isNull())
        setWindowIcon(QPixmap::fromImage(icon));
    m_strCaption = windowTitle();
    if (CDisplayView* view = GetDisplayView())
        view->AddScanWindow(this);

    m_pSave->LoadBitmapResource(218, false, kRedMask);
    m_pRefresh->LoadBitmapResource(262, false, kRedMask);
    m_pManager->LoadBitmapResource(315, false, kWhiteMask);
    m_pRefresh->SetLookFlag(true);
    m_pManager->SetLookFlag(true);
    PrepareButton(*m_pStart, QStringLiteral("Start scanning"));
    PrepareButton(*m_pStop, QStringLiteral("Stop scanning"));
    PrepareButton(*m_pSave, QStringLiteral("Save current definition"));
    PrepareButton(*m_pRefresh, QStringLiteral("Refresh memory definitions"));
    PrepareButton(*m_pManager, QStringLiteral("Memory manager"));
    m_nRadioScanning = 0;
    SetButtons(false);

    FillResumeList(m_pResume);
    m_pResume->SetCurSel(0);

    m_pList->EnableCheckBoxes();
    m_pList->SetColumns({{QStringLiteral("Scan"), LVCFMT_LEFT},
                         {QStringLiteral("Chn."), LVCFMT_RIGHT},
                         {QStringLiteral("Label"), LVCFMT_LEFT},
                         {QStringLiteral("Frequency"), LVCFMT_RIGHT},
                         {QStringLiteral("Mode"), LVCFMT_LEFT}});
    m_pList->SetFullRowSelect();
    m_pList->AutoSizeColumns();

    FillMemoryList();
    if (m_pInitialDefinition)
        LoadDefinition(*m_pInitialDefinition);
    m_stateTimer.start(kStateTimerMs, this);
    return true;
}

void CScanMemoryDialog::SetButtons(bool bScanning)
{
    m_nStartBitmap = bScanning ? 353 : 216;
    m_nStopBitmap = bScanning ? 219 : 354;
    m_pStart->LoadBitmapResource(m_nStartBitmap, false, kWhiteMask);
    m_pStop->LoadBitmapResource(m_nStopBitmap, false, kWhiteMask);
    m_pStart->update();
    m_pStop->update();
    m_pRefresh->Enable(!bScanning);
    m_pManager->Enable(!bScanning);
}

void CScanMemoryDialog::FillMemoryList()
{
    m_bRefreshing = true;
    CRadioMemoryList& memories = Memories();
    bool loaded = true;
    if (memoryLoader()) {
        memoryLoader()(this, memories);
    } else {
        CLoadingMemoryDialog loading(this, &memories);
        loaded = loading.DoModal() == platform::IDOK;
    }
    // Every channel read from the radio: the boxes show the skip flags it
    // holds, and the word that one may not be goes.
    if (loaded) {
        for (const QString& text : std::as_const(m_unknownSkips))
            CMainFrame::WithdrawNotice(text);
        m_unknownSkips.clear();
    }
    organisers::FillNavigatorMemories();

    m_rows = CMemoryScanModel::BuildRows(memories);
    if (m_pList->GetItemCount() != m_rows.size())
        m_pList->DeleteAllItems();
    while (m_pList->GetItemCount() < m_rows.size())
        m_pList->InsertItem(0, QString());
    m_checkStates.clear();
    for (int r = 0; r < m_rows.size(); ++r) {
        const CMemoryScanRow& row = m_rows[r];
        m_pList->SetItemText(r, 1, row.strNumber);
        m_pList->SetItemText(r, 2, row.strLabel);
        m_pList->SetItemText(r, 3, row.strFrequency);
        m_pList->SetItemText(r, 4, row.strMode);
        m_pList->SetCheck(r, row.bChecked);
        m_pList->SetItemData(r, uintptr_t(row.nChannel));
        m_checkStates << row.bChecked;
    }
    m_pList->AutoSizeColumns();
    ShowRadioResume(m_link, m_pResume);
    m_bRefreshing = false;
}

QString CScanMemoryDialog::RowIdentifier(int nRow) const
{
    return CScanDefinitions::MemoryIdentifier(m_pList->GetItemText(nRow, 2), int(m_pList->GetItemData(nRow)));
}

int CScanMemoryDialog::CountChecked() const
{
    return m_pList->CountChecked();
}

void CScanMemoryDialog::OnItemChanged(int nRow)
{
    if (nRow < 0 || nRow >= m_checkStates.size())
        return;
    const bool checked = m_pList->GetCheck(nRow);
    switch (CMemoryScanModel::CheckChanged(m_bRefreshing, checked, m_checkStates[nRow], CountChecked())) {
    case CMemoryScanModel::CHECK_IGNORE:
        return;
    case CMemoryScanModel::CHECK_REFUSE: {
        platform::messageBox(this, kNoneChecked, m_strCaption, platform::MB_OK | platform::MB_ICONERROR);
        const bool refreshing = m_bRefreshing;
        m_bRefreshing = true;
        m_pList->SetCheck(nRow, m_checkStates[nRow]);
        m_bRefreshing = refreshing;
        return;
    }
    case CMemoryScanModel::CHECK_WRITE:
        break;
    }
    const QString caption = windowTitle();
    setWindowTitle(caption + QStringLiteral(" *"));
    const int channel = int(m_pList->GetItemData(nRow));
    const QString setting = QStringLiteral("the skip of %1").arg(CRadioMemoryList::ChannelName(channel));
    CSettingWrites writes(&m_link);
    const bool taken = writes.Write(setting, [&] {
        if (CMemoryChannel* record = Memories().GetChannel(channel)) {
            record->SetSkip(channel, !checked);
        } else {
            const uint32_t address = 0x484 + uint32_t(channel) * 26 + 2;
            m_link.SetEepromBit(uint16_t(address), 7, checked ? 0 : 1, QStringLiteral("Setting memory skip"));
        }
    });
    writes.Report();
    if (writes.OnlyUnknown())
        m_unknownSkips << writes.Text();
    setWindowTitle(caption);
    // Sent, and then the radio went quiet: the radio may hold either, so the
    // box keeps what was chosen, as last written, and the status bar says
    // it is not known.
    if (!taken && !writes.SentUnknown()) {
        // The box shows what the radio kept.
        const bool refreshing = m_bRefreshing;
        m_bRefreshing = true;
        m_pList->SetCheck(nRow, m_checkStates[nRow]);
        m_bRefreshing = refreshing;
        return;
    }
    m_checkStates[nRow] = checked;
}

void CScanMemoryDialog::OnOK()
{
    // Right after a start the panel has not read the radio scanning yet:
    // Return then stops the scan started, not starts it again.
    if (m_nRadioScanning != 0 || m_stop.IsPending() || m_stop.IsStartUnread())
        StopScan();
    else
        StartScan();
}

void CScanMemoryDialog::StartScan()
{
    OrganiserCursor wait;
    if (CountChecked() == 0) {
        platform::messageBox(this, kNoneChecked, m_strCaption, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    const CCatLink::ScanStart scanStart(m_link);
    if (!scanStart.Allowed()) {
        platform::messageBox(this, CCatLink::ScanRefusedText(), m_strCaption, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // A stop still to be carried out would end the scan started now.
    m_stop.Forget();
    // The radio may scan before the start: a Stop asked for stops it too.
    const bool wasScanning = m_panel.IsScanning() && !m_stop.PanelOlderThanStop();
    bool onChannel = false;
    bool startSent = false;
    bool cancelled = false;
    CSettingWrites channel(&m_link);
    CSettingWrites writes(&m_link);
    {
        // On a line that loses replies the start takes seconds: the window
        // that says so takes the operator's Cancel meanwhile.
        CRadioWait run(&m_link, this, m_strCaption,
                       QStringLiteral("Starting the scan. Waiting for the radio to answer..."));
        // A Stop pressed meanwhile, wherever, gives the start up at once.
        const CScanStop::Starting starting(m_stop, run, this);
        // Started on a radio that did not take the first channel, the scan
        // would run through the VFO instead.
        channel.Write(CRadioPanel::MemoryChannelSetting(), [this] { m_link.SelectMemoryChannel(0); });
        onChannel = channel.Text().isEmpty();
        if (onChannel)
            channel.Report();
        if (onChannel && !run.Cancelled()) {
            const bool taken = writes.Write(CRadioPanel::ScanSetting(), [this] { m_link.StartScanningUp(); });
            // A start the Cancel kept from the radio needs no stop.
            startSent = taken || !writes.KeptFromRadio(CRadioPanel::ScanSetting());
        }
        cancelled = run.Cancelled();
    }
    const bool stopAsked = cancelled && m_stop.StopAsked();
    // The radio not put on the first channel: the word of that write stands,
    // after the Cancel's word that no scan was started.
    if (!onChannel) {
        if (!cancelled) {
            channel.Report();
            return;
        }
        if (stopAsked && wasScanning && !m_stop.Stop())
            return;
        CBandScanner::TellCancelled(channel, false, false, QString(), stopAsked);
        return;
    }
    if (!cancelled) {
        if (startSent)
            m_stop.OnStartSent();
        writes.Report();
        return;
    }
    // The scan bits may have gone in before the Cancel cut the write short.
    // A stop the radio has not taken yet says so itself, and that the radio
    // still scans is what the operator must read.
    if ((startSent || (stopAsked && wasScanning)) && !m_stop.Stop())
        return;
    // Whatever became of the start, the radio does not scan now; it stays
    // on the channel it was put on for the scan.
    CBandScanner::TellCancelled(writes, true, startSent, LeftOnChannelText(0), stopAsked);
}

QString CScanMemoryDialog::LeftOnChannelText(int nChannel)
{
    return QStringLiteral("The FT-817 was left on memory channel %1.").arg(CRadioMemoryList::ChannelName(nChannel));
}

void CScanMemoryDialog::StopScan()
{
    OrganiserCursor wait;
    m_stop.Stop();
}

void CScanMemoryDialog::SetResume()
{
    OrganiserCursor wait;
    WriteResume(m_link, m_pResume, [this](uint8_t nResume) {
        m_link.WriteEepromBits(0x5D, 0x03, nResume, QStringLiteral("Setting resume"));
    });
}

void CScanMemoryDialog::UpdateScanState(int nState)
{
    if (nState == m_nRadioScanning)
        return;
    m_nRadioScanning = nState;
    setWindowTitle(StateCaption());
    SetButtons(nState != 0);
}

QString CScanMemoryDialog::StateCaption() const
{
    if (m_stop.IsPending())
        return m_strCaption + CScanStop::PendingCaptionSuffix();
    return m_nRadioScanning ? m_strCaption + QStringLiteral(" (Scanning)") : m_strCaption;
}

void CScanMemoryDialog::OnSave()
{
    OrganiserCursor wait;
    QStringList titles;
    GetScanDefinitions().GetTitles(titles);
    CScanTitleDialog dialog(this, titles, m_strTitle);
    if (organisers::RunModal(dialog) != platform::IDOK)
        return;
    QStringList identifiers;
    for (int r = 0; r < m_pList->GetItemCount(); ++r)
        if (m_pList->GetCheck(r))
            identifiers << RowIdentifier(r);
    GetScanDefinitions().AddMemoryScan(dialog.GetTitle(), identifiers, dialog.GetOverwrite());
    GetScanDefinitions().Save();
    organisers::FillNavigatorScanning();
    m_strTitle = dialog.GetTitle();
}

void CScanMemoryDialog::LoadDefinition(const CScanDefinition& definition)
{
    // A scan the radio did not stop is not started again.
    const bool stopped = m_panel.IsMemoryMode() && m_panel.IsScanning() &&
                         CSettingWrites::WriteOne(&m_link, CRadioPanel::ScanSetting(), [this] { m_link.StopScanning(); });
    m_strTitle = definition.GetTitle();
    const QStringList identifiers = definition.GetMemoryIdentifiers();
    QStringList rowIds;
    for (int r = 0; r < m_pList->GetItemCount(); ++r)
        rowIds << RowIdentifier(r);
    int found = 0;
    const QList<bool> matched = CMemoryScanModel::MatchDefinition(rowIds, identifiers, found);
    // Checking first, so that unchecking never meets a list with nothing
    // checked while a wanted channel is still to come.
    for (int r = 0; r < matched.size(); ++r)
        if (matched[r] && !m_pList->GetCheck(r))
            m_pList->SetCheck(r, true);
    for (int r = 0; r < matched.size(); ++r)
        if (!matched[r] && m_pList->GetCheck(r))
            m_pList->SetCheck(r, false);
    if (found != identifiers.size())
        platform::messageBox(this, QStringLiteral("Some memory definitions were not found."),
                             QStringLiteral("Load Definition"), platform::MB_OK | platform::MB_ICONWARNING);
    if (!stopped)
        return;
    if (const CCatLink::ScanStart scanStart(m_link); scanStart.Allowed()) {
        CSettingWrites::WriteOne(&m_link, CRadioPanel::ScanSetting(), [this] { m_link.StartScanningUp(); });
        m_stop.OnStartSent();
    } else
        platform::messageBox(this, CCatLink::ScanRefusedText(), m_strCaption, platform::MB_OK | platform::MB_ICONERROR);
}

void CScanMemoryDialog::OnMemoryManager()
{
    if (managerRunner()) {
        managerRunner()(this);
    } else {
        CMemoryManagerDialog manager(this, false);
        manager.DoModal();
    }
    FillMemoryList();
}

bool CScanMemoryDialog::event(QEvent* event)
{
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgScanning)) {
        if (!m_stop.PanelOlderThanStop())
            UpdateScanState((uint32_t(m->lParam()) & 0x80000000u) ? 1 : 0);
        return true;
    }
    return CBaseDialog::event(event);
}

void CScanMemoryDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_stateTimer.timerId()) {
        if (!m_stop.PanelOlderThanStop())
            UpdateScanState(m_panel.IsScanning() ? 1 : 0);
        return;
    }
    CBaseDialog::timerEvent(event);
}
