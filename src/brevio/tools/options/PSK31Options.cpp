/*
 * A modeless property sheet of sixteen option pages, with a page list on its left side. The
 * constructor creates the pages and adds them in the order of the Page enum. OnInitDialog visits
 * every page, fills the list with captions and topics, widens the sheet to fit the list, loads all
 * pages from the settings, and restores the stored position. The registered message nMsgUpdate
 * stores every page, saves and announces the settings. nMsgSelect keeps the list's selection on
 * the active page. m_bInitialised gates applying, and the active page and position are written
 * back to the registry when the sheet is destroyed.
 */
#include "brevio/tools/options/PSK31Options.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/tools/options/OptionsLogic.h"
#include "brevio/tools/options/PSK31PageAutosave.h"
#include "brevio/tools/options/PSK31PageBrowser.h"
#include "brevio/tools/options/PSK31PageBrowserMore.h"
#include "brevio/tools/options/PSK31PageCW.h"
#include "brevio/tools/options/PSK31PageDisplay.h"
#include "brevio/tools/options/PSK31PageFFT.h"
#include "brevio/tools/options/PSK31PageLocator.h"
#include "brevio/tools/options/PSK31PageLogbook.h"
#include "brevio/tools/options/PSK31PageLogbookExt.h"
#include "brevio/tools/options/PSK31PagePTT.h"
#include "brevio/tools/options/PSK31PageRx3.h"
#include "brevio/tools/options/PSK31PageRxTx.h"
#include "brevio/tools/options/PSK31PageSignal.h"
#include "brevio/tools/options/PSK31PageSoundcard.h"
#include "brevio/tools/options/PSK31PageTx2.h"
#include "brevio/tools/options/PSK31PageWavefiles.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/DialogGeometry.h"
#include "shared/ui/PageSelectorList.h"
#include "shared/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QSize>
#include <QTabWidget>

CPSK31Options::CPSK31Options(const QString& strCaption, QWidget* pParent, unsigned iSelectPage)
    : CPropertySheet(strCaption, pParent, iSelectPage),
      m_pAutosave(new CPSK31PageAutosave),
      m_pCW(new CPSK31PageCW),
      m_pDisplay(new CPSK31PageDisplay),
      m_pFFT(new CPSK31PageFFT),
      m_pLocator(new CPSK31PageLocator),
      m_pLogbook(new CPSK31PageLogbook),
      m_pLogbookExt(new CPSK31PageLogbookExt),
      m_pRxTx(new CPSK31PageRxTx),
      m_pTx(new CPSK31PageTx2),
      m_pRx(new CPSK31PageRx3),
      m_pSignal(new CPSK31PageSignal),
      m_pPTT(new CPSK31PagePTT),
      m_pSoundcard(new CPSK31PageSoundcard),
      m_pBrowser(new CPSK31PageBrowser),
      m_pBrowserMore(new CPSK31PageBrowserMore),
      m_pWavefiles(new CPSK31PageWavefiles),
      m_pPlacement(new CWindowPlacement(this))
{
    // There are no OK, Cancel or Apply buttons, because changes are applied as they are made.
    SetNoButtons();
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setModal(false);
    // The order in which pages are added sets each tab index, which must match the Page enum from
    // kAutosave = 0 to kWavefiles = 15.
    for (CPSK31OptionsPage* page : std::initializer_list<CPSK31OptionsPage*>{
             m_pAutosave, m_pCW, m_pDisplay, m_pFFT, m_pLocator, m_pLogbook, m_pLogbookExt, m_pRxTx, m_pTx, m_pRx,
             m_pSignal, m_pPTT, m_pSoundcard, m_pBrowser, m_pBrowserMore, m_pWavefiles})
        AddPage(page);
}

CPSK31Options::~CPSK31Options()
{
    // WriteRemembered does nothing if OnInitDialog never completed.
    WriteRemembered();
    delete m_pList;
}

CPSK31Options* CPSK31Options::CreateForMainFrame(QWidget* pMainFrame)
{
    auto* sheet = new CPSK31Options(QStringLiteral("Options"), pMainFrame, 0);
    sheet->EnsureInitialised();
    sheet->hide();
    return sheet;
}

CPSK31OptionsPage* CPSK31Options::GetOptionsPage(int nPage) const
{
    // The cast holds because all sixteen pages added in the constructor are CPSK31OptionsPage
    // objects.
    return static_cast<CPSK31OptionsPage*>(GetPage(nPage));
}

QList<CPSK31OptionsPage*> CPSK31Options::ApplyOrder() const
{
    // This order differs from the tab order, and both LoadAllPages and ApplyAllPages use it.
    return {m_pAutosave, m_pBrowser, m_pBrowserMore, m_pCW,  m_pDisplay, m_pFFT,   m_pLocator,   m_pLogbook,
            m_pLogbookExt, m_pPTT,   m_pRx,          m_pRxTx, m_pSignal, m_pSoundcard, m_pTx,     m_pWavefiles};
}

void CPSK31Options::SetActivePage(int nPage)
{
    CPropertySheet::SetActivePage(nPage);
}

bool CPSK31Options::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();

    const QImage icon = artwork::icon(205);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    setWindowTitle(Caption());

    // Every page once, so that all their controls are set up before the
    // first load touches them.
    for (int i = kPageCount - 1; i >= 0; --i)
        CPropertySheet::SetActivePage(i);

    // The stored index is reduced modulo kPageCount, and a negative result falls back to 0: 17
    // gives 1, and -3 gives 0.
    int start = GetRegistry().GetInt(SelectPageValue(), 0) % kPageCount;
    if (start < 0)
        start = 0;
    CPropertySheet::SetActivePage(start);

    // Each page's caption, then its topic lines.
    m_pList = new CPageSelectorList(this);
    SetDlgCtrlID(m_pList, IDC_PAGE_LIST);
    m_pList->setFont(font());
    const QFontMetrics metrics(font());
    int widest = 0;
    int startItem = -1;
    for (int i = 0; i < kPageCount; ++i) {
        CPSK31OptionsPage* page = GetOptionsPage(i);
        QStringList lines;
        // Each page is asked to fill lines with its topic lines, and the list's address is passed
        // as the message parameter.
        SendRegisteredMessage(page, RegisteredMessage::nMsgGetList, 0, reinterpret_cast<intptr_t>(&lines));
        const int caption = m_pList->AddString(page->windowTitle());
        // Every item, whether caption or topic, stores its page index, so choosing any line maps
        // back to a page. startItem remembers the caption line of the start page.
        m_pList->SetItemData(caption, i);
        if (i == start)
            startItem = caption;
        widest = std::max(widest, metrics.horizontalAdvance(page->windowTitle()));
        for (const QString& line : std::as_const(lines)) {
            const QString text = PskOptions::TopicLineText(line);
            m_pList->SetItemData(m_pList->AddString(text), i);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    // The widest line as the list draws it (its items have margins of their own).
    widest = std::max(widest, m_pList->sizeHintForColumn(0));
    const int extra = PskOptions::ListWidthExtra(widest);
    m_nListExtra = extra;

    // Wider by the list; the left edge moves left by half of it. A sheet not
    // placed yet gets there by being centred at its new size when first shown.
    const QRect tab = GetTabControl()->geometry();
    // Only a sheet that has already been placed is shifted. With extra = 180, its left edge moves
    // 90 pixels to the left.
    if (testAttribute(Qt::WA_Moved))
        move(x() - extra / 2, y());
    resize(width() + extra, height());
    // Every direct child except the list and separate windows moves right by extra, which leaves
    // room on the left for the list.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child != m_pList)
            child->move(child->x() + extra, child->y());
    // The list starts at the tab control's left and top edges. Its width is at least 1, even when
    // extra is smaller than the tab control's left offset.
    m_pList->setGeometry(QRect(tab.left(), tab.top(), std::max(1, extra - tab.left()), tab.height()));
    m_pList->show();
    m_pList->SetCurSel(startItem);
    m_pList->setFocus(Qt::OtherFocusReason);

    // Pages are loaded before m_bInitialised becomes 1, so OnUpdate ignores any request raised
    // while the controls are filled.
    LoadAllPages();
    PlaceRemembered();
    m_bInitialised = 1;
    return result;
}

void CPSK31Options::PlaceRemembered()
{
    const RECT none{0, 0, 0, 0};
    const RECT stored = GetRegistry().GetRect(GeometryValue(), none);
    // A zero-width or zero-height rectangle, including the default, means nothing was stored, and
    // the sheet stays unplaced.
    if (stored.right - stored.left == 0 || stored.bottom - stored.top == 0)
        return;
    // The stored place at the sheet's own size.
    const QSize outer = size().grownBy(m_pPlacement->FrameMargins());
    // Only the stored top-left corner is used, clamped to 0 or more. The size is always the
    // sheet's own size plus its frame.
    RECT rect{std::max(0, int(stored.left)), std::max(0, int(stored.top)), 0, 0};
    rect.right = rect.left + outer.width();
    rect.bottom = rect.top + outer.height();
    // A position on a monitor since unplugged comes back onto a screen.
    const QList<QRect> screens = CWindowPlacement::AvailableAreas();
    if (!screens.isEmpty())
        rect = DialogGeometry::BringOntoScreens(rect, screens);
    m_pPlacement->PlaceWindow(rect, false, true);
    m_bPlaced = true;
}

void CPSK31Options::WriteRemembered()
{
    if (!m_bInitialised)
        return;
    // The active page is written whenever the sheet was initialised, but the geometry only once
    // the sheet has been placed.
    GetRegistry().WriteInt(SelectPageValue(), GetActiveIndex());
    if (!m_bPlaced)
        return;
    GetRegistry().WriteRect(GeometryValue(), m_pPlacement->WindowRect());
}

void CPSK31Options::LoadAllPages()
{
    const int initialised = m_bInitialised;
    // OnUpdate does nothing while this is 0. The previous value is restored afterwards, so
    // LoadAllPages can also be called after initialisation.
    m_bInitialised = 0;
    for (CPSK31OptionsPage* page : ApplyOrder())
        page->LoadFromSettings(CurrentSettings());
    m_bInitialised = initialised;
}

void CPSK31Options::ApplyAllPages()
{
    // A validation message shown during an apply runs its own event loop,
    // where a posted apply request may arrive: it is done afterwards.
    if (m_bApplying) {
        m_bApplyAgain = true;
        return;
    }
    m_bApplying = true;
    const QString caption = windowTitle();
    // The title shows " *" while an apply is running.
    setWindowTitle(caption + QStringLiteral(" *"));
    do {
        m_bApplyAgain = false;
        for (CPSK31OptionsPage* page : ApplyOrder())
            page->StoreToSettings(CurrentSettings());
        SaveAndAnnounceSettings();
    } while (m_bApplyAgain);
    setWindowTitle(caption);
    m_bApplying = false;
}

int CPSK31Options::OnUpdate()
{
    if (m_bInitialised)
        ApplyAllPages();
    return 0;
}

int CPSK31Options::OnSelect()
{
    if (!m_pList)
        return 0;
    const int active = GetActiveIndex();
    const int sel = m_pList->GetCurSel();
    // A line that already belongs to the active page is left selected, so a chosen topic line
    // stays highlighted.
    if (sel >= 0 && m_pList->GetItemData(sel) == active)
        return 0;
    for (int i = 0; i < m_pList->GetCount(); ++i) {
        // The first matching item is the page's caption line, because each caption is added before
        // its topics.
        if (m_pList->GetItemData(i) == active) {
            m_pList->SetCurSel(i);
            m_pList->SetTopIndex(i);
            break;
        }
    }
    return 0;
}

bool CPSK31Options::event(QEvent* event)
{
    if (auto* msg = CRegisteredEvent::As(event, RegisteredMessage::nMsgUpdate)) {
        msg->SetResult(OnUpdate());
        return true;
    }
    if (auto* msg = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelect)) {
        msg->SetResult(OnSelect());
        return true;
    }
    return CPropertySheet::event(event);
}

void CPSK31Options::OnShowWindow(bool bShow)
{
    if (!bShow)
        return;
    // Placed once: Qt would centre a window never placed anew each time it
    // shows, wherever the operator had put it.
    if (!m_bPlaced)
        m_pPlacement->CentreOnOwner(false);
    // Set on every show, so CentreOnOwner runs only before the first one.
    m_bPlaced = true;
    if (!m_pList)
        return;
    const QRect tab = GetTabControl()->geometry();
    const QRect list = m_pList->geometry();
    // Each time the sheet is shown, the list's top is realigned with the tab control plus kEdge,
    // and its height with the tab control's height.
    m_pList->setGeometry(list.left(), tab.top() + kEdge, list.width(), tab.height());
}

void CPSK31Options::closeEvent(QCloseEvent* event)
{
    // The close event is refused so that the sheet is never closed, only hidden, and its pages and
    // state persist.
    event->ignore();
    hide();
}

void CPSK31Options::OnOK()
{
    hide();
}

void CPSK31Options::OnCancel()
{
    hide();
}
