/*
 * Shows DX spots read from a web page on a server whose name is kept in the registry, and can
 * fetch the page again on a countdown. FetchPage queues the request on a worker. The result comes
 * back as a registered message to event, passes through OnData and ParsePage to the parser, and
 * the parser's Parsed signal reaches ShowPage. A failed fetch and a shown page both restart the
 * countdown; timer ticks then fill the meter until the interval is reached and the next fetch
 * starts. m_strLastPage and m_bPageShown let an unchanged page skip redrawing, and clicking a spot
 * tunes the display view to its frequency.
 */
#include "corvane/organisers/DxClusterDialog.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/RequestWorker.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RefreshIntervalDialog.h"
#include "corvane/organisers/DxPageParser.h"
#include "corvane/organisers/DxServerDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"
#include "shared/FontFactory.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QShowEvent>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {
// Mask colours passed with each button bitmap; the updates button uses white and the others red.
constexpr COLORREF kRedMask = RGB(255, 0, 0);
constexpr COLORREF kWhiteMask = RGB(255, 255, 255);
const QString kDefaultPage = QStringLiteral("25 DX");

// Column order of the spot list. COL_COUNT sizes the header array in OnInitDialog, so it must stay
// last.
enum SpotColumn { COL_DX, COL_FREQUENCY, COL_TIME, COL_SPOTTER, COL_COMMENT, COL_COUNT };
} // namespace

QString CDxClusterDialog::NoHostCaption()
{
    return QStringLiteral("DX Cluster - no DX-spot server is set; Start display updates asks for it");
}

QString CDxClusterDialog::NoSpotsCaption(const QString& strHeading)
{
    return (strHeading.isEmpty() ? QStringLiteral("DX Cluster") : strHeading) +
           QStringLiteral(" - the page held no spots");
}

QString CDxClusterDialog::NotReadCaption(const QString& strError)
{
    // The reason reads on as part of the title: "connection closed", not
    // "Connection closed" (a word in capitals, "SSL", stays as it is).
    QString reason = strError.trimmed();
    if (reason.size() > 1 && reason[0].isUpper() && reason[1].isLower())
        reason[0] = reason[0].toLower();
    // A blank or whitespace-only error gives the caption with no reason after it.
    return reason.isEmpty() ? QStringLiteral("DX Cluster - the page was not read")
                            : QStringLiteral("DX Cluster - the page was not read: ") + reason;
}

// The checks run in this order: too many spots comes before an empty list, and an empty list comes
// before the page's own heading. An empty heading falls back to the plain title.
QString CDxClusterDialog::PageCaption(const CDxSpotPage::Parsed& parsed)
{
    if (parsed.bTooMany)
        return TooManySpotsCaption();
    // An empty list under another page's title would pass for that page.
    if (parsed.spots.isEmpty())
        return NoSpotsCaption(parsed.strCaption);
    return parsed.strCaption.isEmpty() ? QStringLiteral("DX Cluster") : parsed.strCaption;
}

QString CDxClusterDialog::TooManySpotsCaption()
{
    return QStringLiteral("DX Cluster - the page was not listed: it holds more than %1 spots, and no DX-spot page does")
        .arg(CDxSpotPage::kMaxSpots);
}

CDxClusterDialog::CDxClusterDialog(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("DX Cluster"));
    setModal(false);
    SetNoSizeGrip();
    const CRegistry& registry = GetRegistry();
    // The page and interval read here are the values FetchPage and OnSetInterval write back under
    // the same keys. A stored interval below kMinimumInterval is raised to it.
    m_strPage = registry.GetDialogString(IDD, IDC_PAGES, kDefaultPage);
    m_nInterval = registry.GetDialogInt(IDD, IDC_METER, kDefaultInterval);
    if (m_nInterval < kMinimumInterval)
        m_nInterval = kMinimumInterval;
    // The spot font is made for the parent when there is one, and otherwise for this dialog.
    m_spotFont = CFontFactory(pParent ? pParent : this).CreateCourier(10, false);

    m_pUpdates = new COXBitmapButton(this);
    m_pRefresh = new COXBitmapButton(this);
    m_pInterval = new COXBitmapButton(this);
    m_pHome = new COXBitmapButton(this);
    m_pPages = new QListWidget(this);
    m_pMeter = new CBarMeter(this);
    m_pSpots = new COwnListCtrl(this);
    m_pParser = new CDxPageParser(this);
    connect(m_pParser, &CDxPageParser::Parsed, this, &CDxClusterDialog::ShowPage);
    m_pUpdates->setGeometry(8, 8, 30, 30);
    m_pRefresh->setGeometry(42, 8, 30, 30);
    m_pInterval->setGeometry(76, 8, 30, 30);
    m_pHome->setGeometry(110, 8, 30, 30);
    m_pPages->setGeometry(8, 44, 132, 282);
    m_pMeter->setGeometry(8, 332, 132, 16);
    m_pSpots->setGeometry(146, 8, 506, 340);
    SetDlgCtrlID(m_pUpdates, IDC_UPDATES);
    SetDlgCtrlID(m_pRefresh, IDC_REFRESH);
    SetDlgCtrlID(m_pInterval, IDC_INTERVAL);
    SetDlgCtrlID(m_pHome, IDC_HOME);
    SetDlgCtrlID(m_pPages, IDC_PAGES);
    SetDlgCtrlID(m_pMeter, IDC_METER);
    SetDlgCtrlID(m_pSpots, IDC_SPOTS);
    m_pSpots->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pSpots->setSortingEnabled(false);
    m_pSpots->header()->setSectionsClickable(false);

    connect(m_pUpdates, &QPushButton::clicked, this, [this] { OnUpdatesToggle(); });
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(m_pInterval, &QPushButton::clicked, this, [this] { OnSetInterval(); });
    connect(m_pHome, &QPushButton::clicked, this, [this] { OnHomePage(); });
    // m_bFilling keeps the filling of the page list in OnInitDialog from counting as a choice by
    // the operator and starting a fetch.
    connect(m_pPages, &QListWidget::currentRowChanged, this, [this] {
        if (!m_bFilling)
            OnPageSelected();
    });
    connect(m_pPages, &QListWidget::itemDoubleClicked, this, [this] { OnPageDoubleClick(); });
    connect(m_pSpots, &QTreeWidget::itemClicked, this, [this] { OnSpotClick(); });

    resize(660, 356);
    static const DialogGeometry::AnchorRow anchors[] = {
        {IDC_PAGES, 0, 2, 0, 0},
        {IDC_METER, 0, 0, 0, 2},
        {IDC_SPOTS, 2, 2, 0, 0},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CDxClusterDialog::~CDxClusterDialog() = default;

bool CDxClusterDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_pHome->LoadBitmapResource(348, false, kRedMask);
    m_pInterval->LoadBitmapResource(349, false, kRedMask);
    m_pUpdates->LoadBitmapResource(216, false, kWhiteMask);
    m_pRefresh->LoadBitmapResource(262, false, kRedMask);
    PrepareButton(*m_pHome, QStringLiteral("DX Cluster hompage"));
    PrepareButton(*m_pInterval, QStringLiteral("Set refresh interval"));
    PrepareButton(*m_pUpdates, QStringLiteral("Start display updates"));
    PrepareButton(*m_pRefresh, QStringLiteral("Refresh display"));
    m_pUpdates->SetExtendedStyle(BBS_TOGGLE);
    // Updates start switched off. Nothing is fetched until the operator starts them, refreshes, or
    // double-clicks a page.
    m_pUpdates->SetToggleState(0, true);

    m_bFilling = true;
    m_pPages->addItems(CDxSpotPage::PageNames());
    m_pPages->setCurrentRow(0);
    // The first page whose name begins with the stored one, as a list box finds it.
    for (int i = 0; i < m_pPages->count(); ++i) {
        // An empty stored name matches nothing, and so does a name no page begins with; either way
        // row 0 stays selected.
        if (!m_strPage.isEmpty() && m_pPages->item(i)->text().startsWith(m_strPage, Qt::CaseInsensitive)) {
            m_pPages->setCurrentRow(i);
            break;
        }
    }
    m_bFilling = false;

    m_pSpots->setFont(m_spotFont);
    const ListColumn columns[COL_COUNT] = {{QStringLiteral("DX"), LVCFMT_LEFT},
                                           {QStringLiteral("Frequency"), LVCFMT_RIGHT},
                                           {QStringLiteral("Time UTC"), LVCFMT_LEFT},
                                           {QStringLiteral("Spotter"), LVCFMT_LEFT},
                                           {QStringLiteral("Comment"), LVCFMT_LEFT}};
    m_pSpots->SetColumns(columns, COL_COUNT);
    m_pSpots->SetFullRowSelect();
    m_pSpots->AutoSizeColumns();
    m_pMeter->DrawBackground(0, false);
    // The meter counts timer ticks from 0 up to the interval.
    m_pMeter->SetRange(0, m_nInterval);
    m_pMeter->SetPos(0);
    return true;
}

QString CDxClusterDialog::Host() const
{
    // A value made only of spaces counts as no server.
    return GetRegistry().GetString(HostValueName()).trimmed();
}

// When a server exists, only the no-server caption is replaced, so a page heading or a failure
// caption stays.
void CDxClusterDialog::ShowHostState()
{
    if (Host().isEmpty())
        setWindowTitle(NoHostCaption());
    else if (windowTitle() == NoHostCaption())
        setWindowTitle(QStringLiteral("DX Cluster"));
}

bool CDxClusterDialog::IsUpdating() const
{
    return m_pUpdates->IsToggledOn();
}

void CDxClusterDialog::FetchPage()
{
    const QListWidgetItem* item = m_pPages->currentItem();
    m_strPage = item ? item->text() : QString();
    // The chosen page name is written to the registry before the server check, so it is kept even
    // when nothing can be fetched.
    GetRegistry().WriteDialogString(IDD, IDC_PAGES, m_strPage);
    const QString host = Host();
    // Nothing to fetch from: say so where a failed fetch would.
    ShowHostState();
    if (host.isEmpty())
        return;
    // m_pWorker is used when set, and the application's worker otherwise. With neither, the fetch
    // is skipped without a message.
    CRequestWorker* worker = m_pWorker;
    if (!worker && GetRadioApp())
        worker = &GetRadioApp()->GetRequestWorker();
    if (!worker)
        return;
    // The worker keeps only this window's newest page waiting.
    worker->QueueRequest(CRequestWorker::REQUEST_WEB_PAGE, this, 0,
                         CDxSpotPage::Address(host, CDxSpotPage::PathOf(m_strPage)));
}

// The application's icon is shown when fetching ends, or when the fetching artwork cannot be
// loaded.
void CDxClusterDialog::SetFetchingIcon(bool bFetching)
{
    const QImage icon = bFetching ? artwork::icon(317) : QImage();
    if (!icon.isNull())
        setWindowIcon(QPixmap::fromImage(icon));
    else
        setWindowIcon(QApplication::windowIcon());
}

void CDxClusterDialog::OnData(CWebPageResult* pRecord)
{
    // Takes ownership of the record, so it is deleted on every path. That includes kinds other
    // than started and finished, which are ignored.
    std::unique_ptr<CWebPageResult> record(pRecord);
    if (!record)
        return;
    if (record->m_nKind == CWebPageResult::KIND_STARTED) {
        SetFetchingIcon(true);
    } else if (record->m_nKind == CWebPageResult::KIND_FINISHED) {
        SetFetchingIcon(false);
        ParsePage(*record);
    }
}

// Reads a row back into a spot so ShowPage can compare each row with the spot that was selected.
CDxSpotPage::Spot CDxClusterDialog::SpotAt(int nRow) const
{
    CDxSpotPage::Spot spot;
    spot.strDx = m_pSpots->GetItemText(nRow, COL_DX);
    spot.strFrequency = m_pSpots->GetItemText(nRow, COL_FREQUENCY);
    spot.strTime = m_pSpots->GetItemText(nRow, COL_TIME);
    spot.strSpotter = m_pSpots->GetItemText(nRow, COL_SPOTTER);
    spot.strComment = m_pSpots->GetItemText(nRow, COL_COMMENT);
    return spot;
}

void CDxClusterDialog::SetSpot(int nRow, const CDxSpotPage::Spot& spot)
{
    m_pSpots->SetItemText(nRow, COL_DX, spot.strDx);
    m_pSpots->SetItemText(nRow, COL_FREQUENCY, spot.strFrequency);
    m_pSpots->SetItemText(nRow, COL_TIME, spot.strTime);
    m_pSpots->SetItemText(nRow, COL_COMMENT, spot.strComment);
    m_pSpots->SetItemText(nRow, COL_SPOTTER, spot.strSpotter);
}

// The timer restarts only while updates are on, but the count and the meter go back to zero in
// every case.
void CDxClusterDialog::RestartCountdown()
{
    if (IsUpdating())
        m_timer.start(kTimerMs, this);
    m_nCountdown = 0;
    m_pMeter->SetPos(0);
}

bool CDxClusterDialog::IsParsing() const
{
    return m_pParser->IsParsing();
}

void CDxClusterDialog::ParsePage(const CWebPageResult& record)
{
    // An m_nValue of zero marks a failed fetch. On success the lines go to the parser, whose
    // result arrives later in ShowPage.
    if (!record.m_nValue) {
        // A page fetched before this failure is not shown over it.
        m_pParser->Drop();
        RestartCountdown();
        m_pSpots->DeleteAllItems();
        setWindowTitle(NotReadCaption(record.m_strError));
        // No page is shown now: the next page read is shown whole, title
        // and list, even when it is the page last shown (or as empty).
        m_strLastPage.clear();
        m_bPageShown = false;
        m_bLastFetchFailed = true;
        return;
    }
    m_bLastFetchFailed = false;
    m_pParser->Parse(record.m_lines);
}

void CDxClusterDialog::ShowPage(const CDxSpotPage::Digest& digest)
{
    // An unchanged page still restarts the countdown, then returns before touching the title or
    // the list.
    RestartCountdown();
    if (m_bPageShown && digest.strText == m_strLastPage)
        return;
    m_strLastPage = digest.strText;
    m_bPageShown = true;

    // The selection is remembered by its contents, not its row, because the same spot may sit at
    // another row on the new page.
    const int selected = m_pSpots->GetFirstSelectedItem();
    const bool remembered = selected >= 0;
    const CDxSpotPage::Spot kept = remembered ? SpotAt(selected) : CDxSpotPage::Spot();

    const CDxSpotPage::Parsed& parsed = digest.parsed;
    // The title tells this page, whatever the one before (or a failure) said.
    setWindowTitle(PageCaption(parsed));
    if (parsed.bTooMany) {
        m_pSpots->DeleteAllItems();
        return;
    }

    // Repainting is held off while the cells are written and done once at the end.
    m_pSpots->setUpdatesEnabled(false);
    const int count = int(parsed.spots.size());
    // Rows are rebuilt only when the count changes. A page of 20 spots over 20 rows is written in
    // place and keeps the column widths. A page of 25 spots over 20 rows clears the list, inserts
    // 25 rows and refits the columns.
    const bool cleared = m_pSpots->GetItemCount() != count;
    if (cleared)
        m_pSpots->DeleteAllItems();
    while (m_pSpots->GetItemCount() < count)
        m_pSpots->InsertItem(0, QString());
    for (int j = 0; j < count; ++j)
        SetSpot(j, parsed.spots[j]);
    // When the kept spot is no longer on the page, no row is selected.
    if (remembered) {
        m_pSpots->DeselectAll();
        for (int j = 0; j < count; ++j) {
            if (SpotAt(j) == kept) {
                m_pSpots->SelectItem(j, true);
                break;
            }
        }
    }
    if (cleared)
        m_pSpots->AutoSizeColumns();
    m_pSpots->setUpdatesEnabled(true);
    m_pSpots->viewport()->update();
}

// Each tick moves the meter one step. Before fetching, the timer is stopped; RestartCountdown
// starts it again once the result or a failure arrives.
void CDxClusterDialog::OnTimerTick()
{
    ++m_nCountdown;
    m_pMeter->SetPos(m_nCountdown);
    // A hidden window keeps counting; it fetches once it is shown again.
    if (m_nCountdown >= m_nInterval && isVisible()) {
        m_timer.stop();
        FetchPage();
    }
}

void CDxClusterDialog::timerEvent(QTimerEvent* event)
{
    // Ticks of any other timer go to the base dialog.
    if (event->timerId() == m_timer.timerId()) {
        OnTimerTick();
        return;
    }
    CBaseDialog::timerEvent(event);
}

bool CDxClusterDialog::AskForHost()
{
    // A cancelled dialog or an empty answer leaves the stored server unchanged and returns false.
    CDxServerDialog dialog(this, Host());
    if (dialog.DoModal() != platform::IDOK || dialog.GetHost().isEmpty())
        return false;
    GetRegistry().WriteString(HostValueName(), dialog.GetHost());
    ShowHostState();
    return true;
}

void CDxClusterDialog::OnRefresh()
{
    // Without a server there is nothing to fetch from: ask for one, and
    // without an answer leave the updates off.
    if (Host().isEmpty() && !AskForHost()) {
        // The updates toggle is switched off too, so it matches the stopped timer.
        m_timer.stop();
        if (IsUpdating())
            m_pUpdates->SetToggleState(0, true);
        m_pMeter->SetRange(0, m_nInterval);
        m_pMeter->SetPos(0);
        ShowHostState();
        return;
    }
    // After a failed fetch the operator may correct the server; keeping it
    // fetches from it again.
    if (m_bLastFetchFailed)
        AskForHost();
    // The timer is stopped here and not restarted; the countdown begins again only when a result
    // or a failure comes back. The meter shows full during the call, then empty.
    m_nCountdown = 0;
    m_timer.stop();
    m_pMeter->SetRange(0, m_nInterval);
    m_pMeter->SetPos(m_nInterval);
    FetchPage();
    m_pMeter->SetPos(0);
}

// Runs after the toggle has already changed state. Turning it on fetches at once through
// OnRefresh; turning it off leaves the timer stopped and the meter empty.
void CDxClusterDialog::OnUpdatesToggle()
{
    m_timer.stop();
    m_nCountdown = 0;
    if (IsUpdating())
        OnRefresh();
    m_pMeter->SetRange(0, m_nInterval);
    m_pMeter->SetPos(m_nCountdown);
}

void CDxClusterDialog::OnSetInterval()
{
    const bool running = m_timer.isActive();
    CRefreshIntervalDialog dialog(this, unsigned(m_nInterval));
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The interval is kept under the meter's registry key, the one the constructor reads. The
    // timer is restarted only when it was running before the dialog and updates are still on;
    // otherwise the new interval takes effect at the next RestartCountdown.
    m_nInterval = std::max(int(dialog.GetInterval()), kMinimumInterval);
    m_nCountdown = 0;
    GetRegistry().WriteDialogInt(IDD, IDC_METER, m_nInterval);
    m_pMeter->SetRange(0, m_nInterval);
    m_pMeter->SetPos(m_nInterval);
    m_pMeter->SetPos(0);
    if (IsUpdating() && running)
        m_timer.start(kTimerMs, this);
}

void CDxClusterDialog::OnHomePage()
{
    // Asks for a server first when none is set; without an answer nothing is opened.
    if (Host().isEmpty() && !AskForHost())
        return;
    const QString address = CDxSpotPage::Address(Host(), CDxSpotPage::HomePath());
    // The browser is started on its own and may give up later: what it says
    // then is shown as for every page the program fails to open.
    QPointer<CDxClusterDialog> self(this);
    // The QPointer lets a late failure report use the main frame as its parent once this window
    // has gone.
    platform::openOnDesktop(QUrl(address), [self, address](const QString& reason) {
        platform::messageBox(self ? static_cast<QWidget*>(self) : GetMainFrame(),
                             QStringLiteral("Error starting \"") + address + QStringLiteral("\" -\n \n") + reason,
                             QStringLiteral("Error"), platform::MB_ICONERROR);
    });
}

void CDxClusterDialog::OnPageSelected()
{
    // Choosing another page fetches it at once only while updates run; otherwise it waits for the
    // next refresh.
    if (IsUpdating())
        OnRefresh();
}

void CDxClusterDialog::OnPageDoubleClick()
{
    // Double-clicking a page while updates are off turns them on as if the toggle were pressed,
    // which fetches the page.
    if (IsUpdating())
        return;
    m_pUpdates->SetToggleState(BBST_ON, true);
    OnUpdatesToggle();
}

void CDxClusterDialog::OnSpotClick()
{
    // Only the first selected row is used, and its frequency cell must convert to Hz before
    // anything is sent.
    const int row = m_pSpots->GetFirstSelectedItem();
    if (row < 0)
        return;
    const QString frequency = m_pSpots->GetItemText(row, COL_FREQUENCY);
    uint32_t hz = 0;
    if (!CDxSpotPage::FrequencyToHz(frequency, hz)) {
        // Nothing goes to the radio, and the operator is told why, as for
        // every frequency it is not sent.
        CMainFrame::ShowNotice(NotTunedText(frequency));
        return;
    }
    // One the radio cannot receive is refused, and told, by the tuning.
    if (CDisplayView* view = GetDisplayView())
        view->TuneFromDial(hz);
}

QString CDxClusterDialog::NotTunedText(const QString& strFrequency)
{
    // Empty text or text not starting with a digit, such as "abc", gets the not-a-number message.
    // A digit-led value the conversion still refused is reported with the receiver's limits.
    const QString cell = strFrequency.trimmed();
    if (cell.isEmpty() || !cell[0].isDigit())
        return QStringLiteral("The spot's frequency \"%1\" is not a number of kHz: nothing was sent to the radio.")
            .arg(cell);
    return QStringLiteral("The FT-817 cannot receive %1 kHz: it receives %2.").arg(cell, CReceiverCoverage::LimitsText());
}

void CDxClusterDialog::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    // Checked on every showing: the server may have been set while hidden.
    ShowHostState();
}

void CDxClusterDialog::closeEvent(QCloseEvent* event)
{
    // Updates are switched off before closing, so the timer does not keep fetching for a closed
    // window.
    if (IsUpdating()) {
        m_pUpdates->SetToggleState(0, true);
        OnUpdatesToggle();
    }
    CBaseDialog::closeEvent(event);
}

bool CDxClusterDialog::event(QEvent* event)
{
    // The registered data message carries a CWebPageResult pointer in lParam, which OnData takes
    // over. The message is marked handled with a result of 0.
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgData)) {
        OnData(reinterpret_cast<CWebPageResult*>(m->lParam()));
        m->SetResult(0);
        return true;
    }
    return CBaseDialog::event(event);
}
