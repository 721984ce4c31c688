/*
 * Builds the Scan Band window, which takes a From/To range, a resume time and a mode, and passes
 * the scanning to a CBandScanner. The scanner calls back through the CBandScanHost methods to
 * retitle the window, swap the Stop bitmap, plot readings on the scan graph and arm the read
 * timer. Stop requests go through the CScanStop that ScanStopFor picks, and its signals retitle
 * the window and tell the scanner a stop was taken. Registered messages and two timers feed the
 * scanner its polls. The edits, lists, bitmaps and state timer are set up only in OnInitDialog,
 * not in the constructor.
 */
#include "corvane/organisers/ScanBandDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "corvane/organisers/OrganiserModal.h"
#include "corvane/organisers/ScanDefinitions.h"
#include "corvane/organisers/ScanGraph.h"
#include "corvane/organisers/ScanPanel.h"
#include "corvane/organisers/ScanTitleDialog.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/ButtonStyles.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"

#include <QHideEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTimerEvent>

namespace {
constexpr COLORREF kWhiteMask = RGB(255, 255, 255);
constexpr COLORREF kRedMask = RGB(255, 0, 0);  // 0x0000FF

// Gives an edit the underscore prompt, the display font and the "###.### MHz" mask, then loads nHz
// and validates it, so the edit starts with a checked value.
void setUpEdit(CFrequencyEdit* edit, uint32_t nHz)
{
    edit->SetPromptChar(QLatin1Char('_'));
    edit->SetAutoAdvance(false);
    edit->UseDisplayFont();
    edit->SetMultiplier(1000);
    edit->SetMask(QStringLiteral("###\\.### MHz"));
    edit->SetFrequency(nHz);
    edit->Validate();
}

CCatLink& appLink()
{
    return GetRadioApp()->GetCatLink();
}
} // namespace

// Item data 0 to 3 is what ShowRadioResume matches against the radio's value and what WriteResume
// sends back, so the data, not the list order, carries the meaning.
void FillResumeList(COwnComboBox* pList)
{
    pList->ResetContent();
    pList->AddItem(QStringLiteral("0ff"), 0);
    pList->AddItem(QStringLiteral("3 secs"), 1);
    pList->AddItem(QStringLiteral("5 secs"), 2);
    pList->AddItem(QStringLiteral("10 secs"), 3);
}

void ShowRadioResume(CCatLink& link, COwnComboBox* pList)
{
    // Only the first byte read is used, and only its low two bits. For example, 0x06 & 0x03 gives
    // 2, which selects "5 secs". A read that is not confirmed leaves the list as it was.
    uint8_t resume = 0, unused = 0;
    // Shown here, the value may be written back as it stands: read for certain.
    if (link.ReadEepromConfirmed(0x005D, resume, unused))
        pList->SelectByData(resume & 0x03);
}

void WriteResume(CCatLink& link, COwnComboBox* pList, const std::function<void(uint8_t nResume)>& write)
{
    // The item data, not the list index, is what the write is given.
    const uint8_t resume = uint8_t(pList->GetSelectedData());
    if (!CSettingWrites::WriteOne(&link, QStringLiteral("the scan resume"), [&] { write(resume); }))
        ShowRadioResume(link, pList);
}

void FillScanModeList(COwnComboBox* pList)
{
    pList->ResetContent();
    // Each pair is the shown text and the item data. SelectByData matches this data against the
    // panel's mode and against a saved definition's mode, so each number must stay with its text.
    static const std::pair<const char*, uint32_t> modes[] = {{"LSB", 0}, {"USB", 1}, {"CW", 2},  {"CWR", 3}, {"AM", 4},
                                                             {"FM", 8},  {"WFM", 6}, {"DIG", 10}, {"PKT", 12}};
    for (const auto& [text, data] : modes)
        pList->AddItem(QString::fromLatin1(text), data);
}

// A null link or panel falls back to the application's link and the display view's scan panel.
// m_ownStop is declared before m_stop, so it already exists when it is handed to ScanStopFor to
// bind m_stop.
CScanBandDialog::CScanBandDialog(QWidget* pParent, const CScanDefinition* pDefinition, CCatLink* pLink,
                                 CScanPanel* pPanel)
    : CBaseDialog(IDD, pParent), m_link(pLink ? *pLink : appLink()),
      m_panel(pPanel ? *pPanel : GetDisplayViewScanPanel()), m_stop(ScanStopFor(pLink, m_panel, m_ownStop)),
      m_pInitialDefinition(pDefinition)
{
    // The scanner is made in the body, after m_stop is bound, and before the connections below
    // that call it.
    m_scanner = std::make_unique<CBandScanner>(m_link, m_panel, *this, &m_stop);
    // While the radio has not taken a Stop the window says so, and its Stop
    // (the button, Enter) tries again at once.
    connect(&m_stop, &CScanStop::PendingChanged, this,
            [this] { setWindowTitle(StateCaption(m_scanner->GetRadioScanning() != 0)); });
    // A stop taken, from here or elsewhere, shows at once, not at the next poll.
    connect(&m_stop, &CScanStop::StopTaken, this, [this] { m_scanner->OnStopTaken(); });
    setWindowTitle(QStringLiteral("Scan Band"));
    SetNoSizeGrip();
    // Enter stops or starts: the window has no OK button to take the key.
    SetEnterRunsOnOK();
    // Each label is parented to the dialog, which deletes it with itself, and each is 20 px tall.
    auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 20);
    };
    label(QStringLiteral("From:"), 8, 10, 44);
    m_pFrom = new CFrequencyEdit(this);
    m_pFrom->setGeometry(54, 8, 120, 26);
    label(QStringLiteral("To:"), 184, 10, 30);
    m_pTo = new CFrequencyEdit(this);
    m_pTo->setGeometry(216, 8, 120, 26);
    label(QStringLiteral("Resume:"), 8, 44, 58);
    m_pResume = new COwnComboBox(this);
    m_pResume->setGeometry(68, 42, 86, 24);
    label(QStringLiteral("Mode:"), 184, 44, 40);
    m_pMode = new COwnComboBox(this);
    m_pMode->setGeometry(226, 42, 80, 24);
    auto button = [this](int x) {
        auto* b = new COXBitmapButton(this);
        b->setGeometry(x, 8, 34, 30);
        return b;
    };
    m_pStart = button(346);
    m_pStop = button(382);
    m_pSave = button(418);
    m_pFst = button(454);
    // The FST button is widened to 40 px so that it ends at 494, the graph's right edge (8 + 486).
    m_pFst->setGeometry(454, 8, 40, 30);
    m_pGraph = new CScanGraph(this);
    m_pGraph->setGeometry(8, 76, 486, 216);
    // The anchor table below finds the graph by IDC_GRAPH.
    SetDlgCtrlID(m_pFrom, IDC_FROM);
    SetDlgCtrlID(m_pTo, IDC_TO);
    SetDlgCtrlID(m_pResume, IDC_RESUME);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    SetDlgCtrlID(m_pStart, IDC_START);
    SetDlgCtrlID(m_pStop, IDC_STOP);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    SetDlgCtrlID(m_pFst, IDC_FST);
    SetDlgCtrlID(m_pGraph, IDC_GRAPH);
    connect(m_pStart, &QPushButton::clicked, this, [this] { StartScan(); });
    // Taken also while a scan is being started.
    m_pStop->setProperty(CScanStop::kStopsScan, true);
    connect(m_pStop, &QPushButton::clicked, this, [this] {
        OrganiserCursor wait;
        StopScan();
    });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_pFst, &QPushButton::clicked, this, [this] { OnFst(); });
    // activated fires only on a user's choice, so filling or selecting the list from code sends
    // nothing to the radio.
    connect(m_pResume, &QComboBox::activated, this, [this] { SetResume(); });
    resize(502, 300);
    // Only the graph is anchored, and the other controls keep their place when the window is
    // resized.
    static const DialogGeometry::AnchorRow anchors[] = {{IDC_GRAPH, 2, 2, 0, 0}};
    SetAnchors(anchors, int(std::size(anchors)));
}

CScanBandDialog::~CScanBandDialog() = default;

bool CScanBandDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // With no icon found, the window keeps its default icon.
    const QImage icon = artwork::icon(279);
    if (!icon.isNull())
        setWindowIcon(QPixmap::fromImage(icon));
    setUpEdit(m_pFrom, m_scanner->GetLow());
    setUpEdit(m_pTo, m_scanner->GetHigh());
    // A definition given at construction replaces the scanner's range just put in the edits. It
    // may also stop a running scan and start the new range (see LoadDefinition).
    if (m_pInitialDefinition)
        LoadDefinition(*m_pInitialDefinition);
    m_pGraph->Layout();
    // The graph takes the lower bound as its low whichever way the scanner holds them. For
    // example, low 146000000 and high 144000000 plot 144 to 146 MHz.
    m_pGraph->SetLow(std::min(m_scanner->GetLow(), m_scanner->GetHigh()));
    m_pGraph->SetHigh(std::max(m_scanner->GetLow(), m_scanner->GetHigh()));
    m_pGraph->ClearReadings();
    m_pGraph->DrawBackground();
    SetPeriodicMessage(RegisteredMessage::nMsgIdle);
    // The base caption is caught here, before any scan suffix is added, and every later title is
    // built on it.
    m_strCaption = windowTitle();
    if (CDisplayView* view = GetDisplayView())
        view->AddScanWindow(this);

    m_pStart->LoadBitmapResource(216, false, kWhiteMask);
    SetStopBitmap(354);
    m_pSave->LoadBitmapResource(218, false, kRedMask);
    m_pFst->LoadBitmapResource(358, false, kWhiteMask);
    m_pFst->SetExtendedStyle(BBS_TOGGLE);
    PrepareButton(*m_pStart, QStringLiteral("Start scanning"));
    PrepareButton(*m_pStop, QStringLiteral("Stop scanning"));
    PrepareButton(*m_pSave, QStringLiteral("Save current definition"));
    PrepareButton(*m_pFst, QStringLiteral("Toggle FST (fast) mode"));
    // Not scanning is assumed until the scanner learns otherwise.
    m_scanner->SetRadioScanning(0);

    FillResumeList(m_pResume);
    FillScanModeList(m_pMode);
    // Index 0 is a fallback. RefreshFromRadio then selects the radio's own values where they can
    // be read.
    m_pResume->SetCurSel(0);
    m_pMode->SetCurSel(0);
    RefreshFromRadio();
    // The state timer starts last, once every control that the scanner's callbacks touch is ready.
    m_stateTimer.start(kStateTimerMs, this);
    return true;
}

// The number is kept so that GetStopBitmap can tell which bitmap is shown.
void CScanBandDialog::SetStopBitmap(int nBitmap)
{
    m_nStopBitmap = nBitmap;
    m_pStop->LoadBitmapResource(nBitmap, false, kWhiteMask);
    m_pStop->update();
}

void CScanBandDialog::RefreshFromRadio()
{
    ShowRadioResume(m_link, m_pResume);
    // Only the mode's low four bits are compared with the list data. For example, a mode of 0x12
    // gives 2, which selects CW.
    m_pMode->SelectByData(m_panel.GetMode() & 0x0F);
}

void CScanBandDialog::OnOK()
{
    // A pending stop counts as scanning, so Enter pressed again retries the stop instead of
    // starting a new scan.
    if (m_scanner->GetRadioScanning() != 0 || m_stop.IsPending()) {
        OrganiserCursor wait;
        StopScan();
    } else {
        StartScan();
    }
}

void CScanBandDialog::StartScan()
{
    OrganiserCursor wait;
    // Start pressed while the radio scans only rewrites the resume setting, and the range and mode
    // stay as they are.
    if (m_scanner->GetRadioScanning() != 0) {
        SetResume();
        return;
    }
    StartFromChecks();
}

void CScanBandDialog::StartFromChecks()
{
    // Both edits are validated before their frequencies are read. When CheckSameRange returns
    // false, nothing is started.
    m_pFrom->Validate();
    m_pTo->Validate();
    CFrequencyRangeCheck check;
    if (!check.CheckSameRange(this, *m_pFrom, *m_pTo))
        return;
    const uint32_t from = m_pFrom->GetFrequency();
    const uint32_t to = m_pTo->GetFrequency();
    // Equal ends are refused, but reversed ones are not. The graph gets min and max, while
    // BeginScan gets from and to in the order typed.
    if (from == to) {
        platform::messageBox(this, QStringLiteral("The frequencies cannot be the same."), m_strCaption,
                             platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    m_pGraph->SetLow(std::min(from, to));
    m_pGraph->SetHigh(std::max(from, to));
    m_pGraph->DrawBackground();
    m_pGraph->ClearReadings();
    m_scanner->BeginScan(from, to, uint8_t(m_pMode->GetSelectedData()));
}

void CScanBandDialog::SetResume()
{
    OrganiserCursor wait;
    WriteResume(m_link, m_pResume, [this](uint8_t nResume) { m_scanner->SetResume(nResume); });
}

void CScanBandDialog::LoadDefinition(const CScanDefinition& definition)
{
    // A scan the radio did not stop is not started again.
    const bool wasScanning = m_panel.IsScanning() &&
                             CSettingWrites::WriteOne(&m_link, CRadioPanel::ScanSetting(), [this] { m_link.StopScanning(); });
    // The title is kept so that Save offers it as the default name and a later save of the same
    // range can reuse it.
    m_strTitle = definition.GetTitle();
    m_pFrom->SetFrequency(definition.GetFrom());
    m_pFrom->Validate();
    m_pTo->SetFrequency(definition.GetTo());
    m_pTo->Validate();
    m_pMode->SelectByData(definition.GetMode());
    if (wasScanning)
        StartFromChecks();
}

void CScanBandDialog::OnSave()
{
    OrganiserCursor wait;
    // The range saved is one the radio scans: From and To hold to the rule
    // of every frequency typed, with the words Start gives. However they got
    // there (typed, pasted, dropped), a range outside the receive ranges
    // would be stored with no word and could never be started.
    m_pFrom->Validate();
    m_pTo->Validate();
    CFrequencyRangeCheck check;
    if (!check.CheckSameRange(this, *m_pFrom, *m_pTo))
        return;
    QStringList titles;
    GetScanDefinitions().GetTitles(titles);
    CScanTitleDialog dialog(this, titles, m_strTitle);
    if (organisers::RunModal(dialog) != platform::IDOK)
        return;
    // The range is read again after the title dialog, from validated edits. min and max store it
    // low end first, so From 146 MHz and To 144 MHz saves 144 to 146.
    m_pFrom->Validate();
    m_pTo->Validate();
    const uint32_t from = m_pFrom->GetFrequency();
    const uint32_t to = m_pTo->GetFrequency();
    GetScanDefinitions().AddBandScan(dialog.GetTitle(), std::min(from, to), std::max(from, to),
                                     m_pMode->GetSelectedData(), dialog.GetOverwrite());
    // The definitions are written at once, and the navigator is then refilled so that it lists the
    // new or replaced title.
    GetScanDefinitions().Save();
    organisers::FillNavigatorScanning();
    m_strTitle = dialog.GetTitle();
}

void CScanBandDialog::OnFst()
{
    OrganiserCursor wait;
    // The button follows the radio's flag a moment later, taken or not.
    CSettingWrites::WriteOne(&m_link, QStringLiteral("FST"), [this] { m_link.SetFst(m_pFst->IsToggledOn()); });
}

void CScanBandDialog::ShowProgress(const QString& strCaption)
{
    setWindowTitle(strCaption);
}

QString CScanBandDialog::StateCaption(bool bScanning) const
{
    // A pending stop takes priority over the scan state, so its suffix shows even when bScanning
    // is false.
    if (m_stop.IsPending())
        return m_strCaption + CScanStop::PendingCaptionSuffix();
    return bScanning ? m_strCaption + QStringLiteral(" (Scanning)") : m_strCaption;
}

void CScanBandDialog::ShowScanState(bool bScanning)
{
    setWindowTitle(StateCaption(bScanning));
    // The range and mode are locked while scanning, so what the window shows is what is being
    // scanned.
    m_pStart->LoadBitmapResource(216, false, kWhiteMask);
    m_pStart->update();
    SetStopBitmap(bScanning ? 219 : 354);
    m_pFrom->setEnabled(!bScanning);
    m_pTo->setEnabled(!bScanning);
    m_pMode->setEnabled(!bScanning);
}

void CScanBandDialog::AddReading(uint32_t nHz, uint8_t nLevel)
{
    m_pGraph->AddReading(CScanGraph::kAppend, nHz, nLevel, true);
}

void CScanBandDialog::ScanRefused()
{
    platform::messageBox(this, CCatLink::ScanRefusedText(), m_strCaption, platform::MB_OK | platform::MB_ICONERROR);
}

void CScanBandDialog::ArmReadTimer(bool bArm)
{
    // The period comes from the scanner, and the timer is stopped, not just ignored, when
    // disarmed.
    if (bArm)
        m_readTimer.start(CBandScanner::kReadPeriodMs, this);
    else
        m_readTimer.stop();
}

bool CScanBandDialog::event(QEvent* event)
{
    // Idle messages come from SetPeriodicMessage. Each one sets the FST button from the panel's
    // flag, so the button follows the radio whether or not OnFst's write was taken.
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgIdle)) {
        m_pFst->SetToggleState(m_panel.IsFstOn() ? BBST_ON : 0, true);
        return true;
    }
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgPause)) {
        OrganiserCursor wait;
        m_scanner->OnPause();
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgScanning)) {
        // The message's two parameters and the window's visibility go straight to the scanner.
        m_scanner->OnScanning(m->wParam(), m->lParam(), isVisible());
        return true;
    }
    return CBaseDialog::event(event);
}

void CScanBandDialog::timerEvent(QTimerEvent* event)
{
    // Both timers arrive here and are told apart by id. Any other timer goes to the base class.
    if (event->timerId() == m_readTimer.timerId()) {
        m_scanner->OnReadTimer(isVisible());
        return;
    }
    if (event->timerId() == m_stateTimer.timerId()) {
        m_scanner->OnStateTimer();
        return;
    }
    CBaseDialog::timerEvent(event);
}

void CScanBandDialog::resizeEvent(QResizeEvent* event)
{
    CBaseDialog::resizeEvent(event);
    // The graph is laid out and replotted only once it has a display image, so a resize before it
    // has been drawn does nothing.
    if (m_pGraph && !m_pGraph->GetDisplayImage().isNull()) {
        m_pGraph->Layout();
        m_pGraph->Replot();
    }
}

void CScanBandDialog::hideEvent(QHideEvent* event)
{
    CBaseDialog::hideEvent(event);
    // A window minimised with the main window still watches its scan.
    if (event->spontaneous() || !m_scanner->IsPlotting())
        return;
    OrganiserCursor wait;
    StopScan();
}
