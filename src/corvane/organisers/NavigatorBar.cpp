/*
 * Builds and runs the docked navigator: a shortcut bar with five groups (a favourites tree, a band
 * list, a memory tree, a quick-save list and a scanning list) that share two image lists built
 * from paired small and large bitmaps. CreateForMainFrame creates the bar, and OnCreate makes the
 * shortcut bar and forwards three notification codes to OnNotify. CreateGroups must run after that
 * to build the children, apply the stored views and fill every group. Each list item carries a
 * data value that OnItemSelected decodes into an action: low values are fixed commands, and values
 * from 10 up index band sets or scan definitions. Scan actions go through one static set of
 * ScanServices callbacks, any of which may be empty, and open folders, group views and the
 * expanded group persist in the registry.
 */
#include "corvane/organisers/NavigatorBar.h"

#include "corvane/core/FieldDecoders.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/QuickSave.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/OptionsSheet.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/memory/MemoryTreeCtrl.h"
#include "corvane/organisers/BandSetList.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/FavouritesTree.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "corvane/organisers/Organisers.h"
#include "platform/Prompter.h"
#include "shared/ImageList.h"
#include "shared/ImageListBuilder.h"
#include "shared/Registry.h"
#include "shared/WinDraw.h"
#include "shared/shortcutbar/OXShortcutBar.h"
#include "shared/ui/KeyboardHandover.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QWidget>

namespace {
// Registry values of the bar.
const QString kGroupValue = QStringLiteral("Control Bar Group");
// Stored view codes of the three list groups; viewCode reads them back, so only the large-icon
// code survives as large.
const QString kBandsView = QStringLiteral("Bar - Bands");
const QString kQuickView = QStringLiteral("Bar - Quick");
const QString kScansView = QStringLiteral("Bar - Scans");
// String arrays of the expanded folder paths, written by SaveState (and by FillMemories before it
// clears) and read back by the fills.
const QString kOpenFavourites = QStringLiteral("Open Favourite Folders");
const QString kOpenMemories = QStringLiteral("Open Memory Folders");

// Picture k of both lists, small and large resource, magenta transparent.
constexpr unsigned kSmallPictures[14] = {192, 191, 195, 193, 194, 303, 304, 306, 311, 356, 361, 419, 421, 431};
// Both arrays have 14 entries, so the two lists built from them stay the same length and index k
// is one picture in two sizes.
constexpr unsigned kLargePictures[14] = {200, 199, 198, 196, 197, 302, 305, 307, 423, 424, 362, 420, 422, 432};
constexpr COLORREF kMagenta = 0xFF00FF;

// Image indexes given to list and tree items below; the same index is used with the small and the
// large list.
enum Image : int {
    IMAGE_FOLDER = 0, IMAGE_FAVOURITE = 6, IMAGE_MEMORY = 8, IMAGE_BAND_SET = 10, IMAGE_MANAGER = 12,
    IMAGE_PLAN = 14, IMAGE_BAND_SCAN = 16, IMAGE_MEMORY_SCAN = 18, IMAGE_RELOAD = 20, IMAGE_COUNTRY = 22,
    IMAGE_TOOLBAR = 24, IMAGE_CLOSE_FOLDERS = 26,
};

// Adds the bitmaps in array order and masks magenta out. On failure it returns an empty image
// list, not null, so callers that pass get() always hand over a real list.
std::unique_ptr<CImageList> buildList(const unsigned (&ids)[14])
{
    CImageListBuilder builder;
    for (unsigned id : ids)
        builder.AddBitmap(id);
    if (!builder.CreateMasked(kMagenta))
        return std::make_unique<CImageList>();
    return builder.TakeImageList();
}

// A null list or an empty one gives an empty pixmap list; the memory tree takes pictures in this
// form instead of an image list.
QList<QPixmap> pixmaps(const CImageList* list)
{
    QList<QPixmap> images;
    for (int i = 0; list && i < list->GetImageCount(); ++i)
        images << list->GetImage(i);
    return images;
}

// Any stored value other than the large-icon code, including a corrupt one, becomes small icons,
// so a bad registry value can't give an unknown view.
int viewCode(int nStored)
{
    return nStored == SHBV_LARGEICONS ? SHBV_LARGEICONS : SHBV_SMALLICONS;
}
} // namespace

// ---------------------------------------------------------------- scanning list

CNavigatorListCtrl::CNavigatorListCtrl() = default;
CNavigatorListCtrl::~CNavigatorListCtrl() = default;

bool CNavigatorListCtrl::event(QEvent* pEvent)
{
    // For the fill-context-menu message the base class fills the menu first, so AdjustMenu's items
    // come after its own; the base's handled result is returned unchanged.
    if (pEvent->type() == CShbMessage::Type()) {
        auto* message = static_cast<CShbMessage*>(pEvent);
        if (message->message == SHBMSG_FILLCONTEXTMENU) {
            const bool handled = COXSHBListCtrl::event(pEvent);
            AdjustMenu(reinterpret_cast<SHB_MENUREQUEST*>(message->lParam));
            return handled;
        }
    }
    return COXSHBListCtrl::event(pEvent);
}

void CNavigatorListCtrl::AdjustMenu(SHB_MENUREQUEST* pRequest)
{
    // Only the list marked as kind 2 gets the entry; CreateGroups gives that mark to the scanning
    // list.
    if (m_nListKind != 2 || !pRequest || !pRequest->pMenu)
        return;
    int nFlags = 0;
    // The request's point is global; it is mapped into the list, and only a hit on an item's icon
    // or label counts, so right-clicking empty space adds nothing.
    m_nContextItem = HitTest(mapFromGlobal(pRequest->point), &nFlags, false);
    if (m_nContextItem < 0 || !(nFlags & (winapi::LVHT_ONITEMICON | winapi::LVHT_ONITEMLABEL)))
        return;
    // Data below 10 marks the manager and the two default scans, which can't be deleted; from 10
    // up, data minus 10 is the definition index.
    if (GetItemData(m_nContextItem) < 10)
        return;
    pRequest->pMenu->addSeparator();
    QAction* action = pRequest->pMenu->addAction(QStringLiteral("Delete"));
    action->setData(ID_DELETE);
    // The clicked row is kept in m_nContextItem for OnDelete, since the triggered signal carries
    // no row.
    connect(action, &QAction::triggered, this, &CNavigatorListCtrl::OnDelete);
}

void CNavigatorListCtrl::OnDelete()
{
    // The row is checked again because the list can be refilled between showing the menu and the
    // click.
    if (m_nContextItem < 0 || m_nContextItem >= GetItemCount())
        return;
    const intptr_t data = GetItemData(m_nContextItem);
    if (data < 10)
        return;
    // The text as the program has always asked it.
    const int answer = platform::messageBox(this, QStringLiteral("Relly delete '%1' ?").arg(GetItemText(m_nContextItem)),
                                            QStringLiteral("Delete"), platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES)
        return;
    CNavigatorBar::ScanServices& services = CNavigatorBar::GetScanServices();
    // With no deleteDefinition callback nothing is removed, but the list below is still refilled.
    if (services.deleteDefinition)
        services.deleteDefinition(int(data - 10));
    // The list sits inside the shortcut bar, not directly in the navigator, so the parents are
    // walked until the bar is found.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* bar = qobject_cast<CNavigatorBar*>(p)) {
            bar->FillScanning();
            break;
        }
}

// ---------------------------------------------------------------- bar

CNavigatorBar::ScanServices& CNavigatorBar::GetScanServices()
{
    // One function-local instance shared by every bar; it starts with empty callbacks until they
    // are assigned, and every use checks each one before calling it.
    static ScanServices services;
    return services;
}

CNavigatorBar::CNavigatorBar(QWidget* pParent) : CSizingControlBarG(pParent) {}

CNavigatorBar::~CNavigatorBar()
{
    // Clears the global tree pointer only if it still points at this bar's tree, so a tree
    // registered by another bar since then is kept.
    if (GetNavigatorFavouritesTree() == m_pFavourites)
        SetNavigatorFavouritesTree(nullptr);
}

bool CNavigatorBar::Create(const QString& strTitle, QMainWindow* pParent, unsigned nID, uint32_t dwStyle)
{
    if (!CSizingControlBarG::Create(strTitle, pParent, nID, dwStyle))
        return false;
    // OnCreate gives 0 on success and -1 on failure; only 0 makes Create succeed.
    return OnCreate() == 0;
}

int CNavigatorBar::OnCreate()
{
    // The docking code owns the edge bits; these two are the bar's own.
    SetBarStyle((GetBarStyle() | SZB_DRAW_EDGES | SZB_FIT_CHILD) & ~SZB_EDGES);
    m_pBar = new COXShortcutBar;
    // On failure the shortcut bar is deleted and m_pBar nulled, so CreateGroups, the fills and the
    // group methods all return early on the null pointer.
    if (!m_pBar->Create(this, QRect(), kShortcutBarStyle, IDC_SHORTCUT_BAR, winapi::WS_CHILD | winapi::WS_VISIBLE,
                        winapi::WS_EX_STATICEDGE)) {
        delete m_pBar;
        m_pBar = nullptr;
        return -1;
    }
    setWidget(m_pBar);
    // Only the three codes below reach OnNotify; for any other code pResult is left as the
    // shortcut bar set it.
    connect(m_pBar, &COXShortcutBar::notify, this, [this](SHB_NOTIFY* pNotify, intptr_t* pResult) {
        switch (pNotify->code) {
        case kItemSelected:
        case kGroupExpanded:
        case kContextMenu:
            *pResult = OnNotify(pNotify);
            break;
        default:
            break;
        }
    });
    return 0;
}

CNavigatorBar* CNavigatorBar::CreateForMainFrame(QMainWindow* pFrame)
{
    auto* bar = new CNavigatorBar(pFrame);
    // A failed Create deletes the bar and returns null. CreateGroups is not called here, so the
    // bar has no groups until a caller runs it.
    if (!bar->Create(QStringLiteral("Selection"), pFrame, IDC_BAR)) {
        delete bar;
        return nullptr;
    }
    // Docking is limited to the left and right edges, and the bar starts on the left.
    bar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    pFrame->addDockWidget(Qt::LeftDockWidgetArea, bar);
    return bar;
}

// A group with a child widget shows that widget; a group without one uses the shortcut bar's own
// list control, which is given the shared image lists. m_nHeaderHeight must already be set, which
// CreateGroups does before its first AddGroup.
SHBGROUPID CNavigatorBar::AddGroup(const QString& strText, QWidget* pChild)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_TEXT | SHBGI_ORDER;
    info.strText = strText;
    info.nOrder = SHBGI_ORDER_LAST;
    if (pChild) {
        info.nMask |= SHBGI_CHILDWND;
        info.pChildWnd = pChild;
    }
    const SHBGROUPID group = m_pBar->InsertGroup(&info);
    m_pBar->SetGroupHeaderHeight(group, m_nHeaderHeight);
    if (!pChild) {
        m_pBar->SetLCImageList(group, m_pLarge.get(), winapi::LVSIL_NORMAL);
        m_pBar->SetLCImageList(group, m_pSmall.get(), winapi::LVSIL_SMALL);
    }
    return group;
}

void CNavigatorBar::CreateGroups()
{
    if (!m_pBar)
        return;
    // The image lists are built first because the trees, the groups and the scanning list all take
    // them; the unique_ptrs keep them alive as long as the bar.
    m_pSmall = buildList(kSmallPictures);
    m_pLarge = buildList(kLargePictures);

    const bool single = GetSettings().m_bTreeSingleExpand != 0;
    m_pFavourites = new CFavouritesTree(m_pBar);
    SetDlgCtrlID(m_pFavourites, IDC_TREE);
    m_pFavourites->SetTreeStyle(CFavouritesTree::TVS_SHOWSELALWAYS | (single ? kSingleExpand : 0));
    m_pFavourites->SetImageList(m_pSmall.get());
    m_pFavourites->hide();
    // Registers this tree as the navigator's favourites tree; the destructor undoes it.
    SetNavigatorFavouritesTree(m_pFavourites);
    m_pMemories = new CMemoryTreeCtrl(m_pBar);
    SetDlgCtrlID(m_pMemories, IDC_TREE);
    m_pMemories->setRootIsDecorated(false);
    m_pMemories->SetSingleExpand(single);
    // The memory tree gets a list of pixmaps made from the small list rather than the list itself.
    m_pMemories->SetImageList(pixmaps(m_pSmall.get()));
    m_pMemories->hide();

    m_pScanning = new CNavigatorListCtrl;
    m_pScanning->Create(kScanningListStyle, QRect(), m_pBar, IDC_SCANNING);
    // Kind 2 is what lets AdjustMenu add Delete to this list's context menu.
    m_pScanning->m_nListKind = 2;

    // Header height is the font's line height plus 4 pixels, for example 16 gives 20.
    m_nHeaderHeight = QFontMetrics(font()).height() + 4;

    // The order of these calls fixes group orders 0 to 4, which the stored kGroupValue refers to.
    m_hFavourites = AddGroup(QStringLiteral("Favourites"), m_pFavourites);
    m_hBands = AddGroup(QStringLiteral("Bands"), nullptr);
    m_hMemories = AddGroup(QStringLiteral("Memories"), m_pMemories);
    m_hQuickSave = AddGroup(QStringLiteral("Quick Save"), nullptr);
    m_hScanning = AddGroup(QStringLiteral("Scanning"), m_pScanning);

    // The scanning list is a child widget, so AddGroup gave it no image lists; they are set here.
    m_pScanning->SetImageList(m_pLarge.get(), winapi::LVSIL_NORMAL);
    m_pScanning->SetImageList(m_pSmall.get(), winapi::LVSIL_SMALL);
    m_pBar->SetChildMargins(1, 0, 1, 1);

    const CRegistry& registry = GetRegistry();
    // Defaults when nothing is stored: bands and scanning in large icons, quick save in small
    // icons.
    m_pBar->SetGroupView(m_hBands, viewCode(registry.GetInt(kBandsView, SHBV_LARGEICONS)));
    m_pBar->SetGroupView(m_hQuickSave, viewCode(registry.GetInt(kQuickView, SHBV_SMALLICONS)));
    m_pBar->SetGroupView(m_hScanning, viewCode(registry.GetInt(kScansView, SHBV_LARGEICONS)));

    const COLORREF window = winapi::GetSysColor(winapi::COLOR_WINDOW);
    const COLORREF text = winapi::GetSysColor(winapi::COLOR_WINDOWTEXT);
    // Only the list-control groups get the system window colours; a group without a list control
    // is skipped.
    for (COXSHBListCtrl* list : {m_pBar->GetGroupListCtrl(m_hBands), m_pBar->GetGroupListCtrl(m_hQuickSave),
                                 static_cast<COXSHBListCtrl*>(m_pScanning)}) {
        if (!list)
            continue;
        list->SetBkColour(window);
        list->SetTextColour(text);
    }

    FillFavourites();
    FillBands();
    FillMemories();
    FillQuickSave();
    FillScanning();

    // A stored order outside the current group count, or none at all (0), falls back: out of range
    // opens favourites.
    const int order = registry.GetInt(kGroupValue, 0);
    if (order >= 0 && order < m_pBar->GetGroupCount())
        m_pBar->ExpandGroup(m_pBar->FindGroupByOrder(order));
    else
        m_pBar->ExpandGroup(m_hFavourites);
    // SaveState writes the group views only after this flag is set, so a bar whose groups were
    // never built stores no views.
    m_bGroupsCreated = true;
}

void CNavigatorBar::AddListItem(SHBGROUPID hGroup, int nPosition, const QString& strText, int nImage, intptr_t nData)
{
    // The data value is what OnItemSelected later decodes to choose the action.
    m_pBar->InsertLCItem(hGroup, winapi::LVIF_TEXT | winapi::LVIF_IMAGE | winapi::LVIF_PARAM, nPosition, strText, 0,
                         0, nImage, nData);
}

// ---------------------------------------------------------------- fills

void CNavigatorBar::FillFavourites()
{
    if (!m_pFavourites)
        return;
    // Painting is off for the whole rebuild, but signals are blocked only around clear().
    m_pFavourites->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(m_pFavourites);
        m_pFavourites->clear();
    }
    const CFavouritesCollection& favourites = GetFavourites();
    for (int i = 0; i < favourites.GetCount(); ++i) {
        const CMemoryChannel* entry = favourites.GetAt(i);
        // Each item's data is its index i in the application's favourites, and INSERT_LAST keeps
        // the collection's order.
        m_pFavourites->AddItemPath(entry->GetFolder(), entry->GetTitle(), i, CFavouritesTree::INSERT_LAST);
    }
    // The open folders as the last SaveState left them.
    QStringList open;
    GetRegistry().GetStringArray(kOpenFavourites, open);
    // Folders are expanded before painting is turned back on, so the tree is shown once in its
    // final state.
    m_pFavourites->ExpandFolders(open);
    m_pFavourites->setUpdatesEnabled(true);
    m_pFavourites->viewport()->update();
    // The command items are added after all favourites and after expansion.
    m_pFavourites->AddCommandItems();
    if (QTreeWidgetItem* first = m_pFavourites->topLevelItem(0))
        m_pFavourites->scrollToItem(first);
    // The visible map is rebuilt last, once every item is in and the folders are open.
    m_pFavourites->RebuildVisibleMap();
}

void CNavigatorBar::FillBands()
{
    if (!m_pBar || !m_hBands)
        return;
    COXSHBListCtrl* list = m_pBar->GetGroupListCtrl(m_hBands);
    if (!list)
        return;
    list->DeleteAllItems();
    // Data: 0 is the manager, 1 the country plans, 2 to 5 the standard plans n = 0 to 3, and band
    // set i is i + 10.
    AddListItem(m_hBands, 0, QStringLiteral("Custom Bands Manager"), IMAGE_MANAGER, 0);
    AddListItem(m_hBands, 1, QStringLiteral("Country Band Plans"), IMAGE_COUNTRY, 1);
    for (int n = 0; n < 4; ++n) {
        CBandPlan plan;
        plan.BuildStandard(n);
        AddListItem(m_hBands, list->GetItemCount(), plan.GetTitle(), IMAGE_PLAN, 2 + n);
    }
    const CBandSetList& sets = GetBandSets();
    for (int i = 0; i < sets.GetCount(); ++i) {
        const CBandSet* set = sets.GetAt(i);
        // Only enabled sets are listed, but data keeps the set's index, so a skipped set leaves a
        // gap: sets 0 and 2 enabled give data 10 and 12.
        if (set && set->GetEnabled())
            AddListItem(m_hBands, list->GetItemCount(), set->GetTitle(), IMAGE_BAND_SET, i + 10);
    }
}

void CNavigatorBar::FillMemories()
{
    if (!m_pMemories)
        return;
    const CRegistry& registry = GetRegistry();
    // The current open paths are saved before clearing, but only if the tree has items, so the
    // first fill does not overwrite the stored list with an empty one.
    if (m_pMemories->topLevelItemCount() > 0) {
        QStringList open;
        m_pMemories->GetExpandedPaths(open);
        registry.WriteStringArray(kOpenMemories, open);
    }
    m_pMemories->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(m_pMemories);
        m_pMemories->clear();
    }
    m_pMemories->InsertItem(QStringLiteral("Manager"), IMAGE_MANAGER, CMemoryTreeCtrl::DATA_MANAGER);
    m_pMemories->InsertItem(QStringLiteral("Close folders"), IMAGE_CLOSE_FOLDERS, CMemoryTreeCtrl::DATA_CLOSE_FOLDERS);
    m_pMemories->InsertItem(QStringLiteral("Reload"), IMAGE_RELOAD, CMemoryTreeCtrl::DATA_RELOAD);

    if (CRadioApp* app = GetRadioApp()) {
        const CRadioMemoryList& list = app->GetMemoryList();
        // Blocks of the regular channels; the scan limits after them are not listed.
        const int limit = std::min(list.GetCount(), CRadioMemoryList::kScanLowerLimit);
        // One folder per block of 20 channels, lettered by block: block 20 is B and its folder
        // reads B-021 - B-040. A folder is created only when its block has a used channel with a
        // frequency.
        for (int block = 0; block < limit; block += 20) {
            const QChar letter = QLatin1Char(char('A' + block / 20));
            QTreeWidgetItem* folder = nullptr;
            for (int i = block; i < block + 20 && i < list.GetCount(); ++i) {
                const CMemoryChannel* channel = list.GetChannel(i);
                if (!channel || !channel->HasFrequency() || !channel->IsUsed())
                    continue;
                if (!folder)
                    folder = m_pMemories->InsertItem(QStringLiteral("%1-%2 - %1-%3")
                                                         .arg(letter)
                                                         .arg(block + 1, 3, 10, QLatin1Char('0'))
                                                         .arg(block + 20, 3, 10, QLatin1Char('0')),
                                                     IMAGE_FOLDER, 0);
                // Channel index 41 gives C-042.
                const QString number = QStringLiteral("%1-%2").arg(letter).arg(i + 1, 3, 10, QLatin1Char('0'));
                QString text;
                // A tag is shown when on and non-empty; otherwise Rx+Tx when there is no Tx text,
                // else both frequencies.
                if (channel->IsTagOn() && !channel->GetTag().isEmpty())
                    text = QStringLiteral("%1: %2").arg(number, channel->GetTag());
                else if (channel->GetTxFrequencyText().isEmpty())
                    text = QStringLiteral("%1: Rx+Tx:%2").arg(number, channel->GetRxFrequencyText());
                else
                    text = QStringLiteral("%1: Rx:%2/Tx:%3")
                               .arg(number, channel->GetRxFrequencyText(), channel->GetTxFrequencyText());
                // Trailing spaces, such as a trailing blank in the frequency text, are chopped
                // off.
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
                // Channel items carry their channel index offset by DATA_FIRST_CHANNEL, which
                // keeps them apart from the command items' data.
                m_pMemories->InsertItem(text, IMAGE_MEMORY, uintptr_t(i) + CMemoryTreeCtrl::DATA_FIRST_CHANNEL,
                                        folder);
            }
        }
    }
    // Reads back what was written at the top, so a refill keeps the folders that were open.
    QStringList open;
    registry.GetStringArray(kOpenMemories, open);
    m_pMemories->ExpandPaths(open);
    m_pMemories->setUpdatesEnabled(true);
    m_pMemories->viewport()->update();
    if (QTreeWidgetItem* first = m_pMemories->topLevelItem(0))
        m_pMemories->scrollToItem(first);
}

void CNavigatorBar::FillQuickSave()
{
    if (!m_pBar || !m_hQuickSave)
        return;
    COXSHBListCtrl* list = m_pBar->GetGroupListCtrl(m_hQuickSave);
    if (!list)
        return;
    list->DeleteAllItems();
    // Toolbar has data 0; quick-save slot k has data k + 1, which OnItemSelected turns back into
    // k.
    AddListItem(m_hQuickSave, 0, QStringLiteral("Toolbar"), IMAGE_TOOLBAR, 0);
    CRadioApp* app = GetRadioApp();
    for (int k = 0; app && k < CRadioApp::kQuickSaveSlots; ++k) {
        const CQuickSave& slot = app->GetQuickSave(k);
        if (!slot.IsSet())
            continue;
        // The frequency is right-justified to 11 characters so the entries line up.
        const QString frequency =
            CFrequencyText(uint32_t(slot.GetFrequency()), CFrequencyText::FORM_HZ).GetText().rightJustified(11);
        const QString mode = CatModeName(slot.GetMode(), QString()).GetText();
        AddListItem(m_hQuickSave, k + 1, QStringLiteral("(%1) %2 %3").arg(k + 1).arg(frequency, mode),
                    IMAGE_FAVOURITE, k + 1);
    }
}

void CNavigatorBar::FillScanning()
{
    if (!m_pScanning)
        return;
    m_pScanning->DeleteAllItems();
    // Data: 2 is the manager, 0 the default band scan, 1 the default memory scan, and definition i
    // is i + 10.
    m_pScanning->InsertItem(winapi::LVIF_TEXT | winapi::LVIF_IMAGE | winapi::LVIF_PARAM, 0,
                            QStringLiteral("Manager"), 0, 0, IMAGE_MANAGER, 2);
    m_pScanning->InsertItem(winapi::LVIF_TEXT | winapi::LVIF_IMAGE | winapi::LVIF_PARAM, 1,
                            QStringLiteral("[Default] Scan Band"), 0, 0, IMAGE_BAND_SCAN, 0);
    m_pScanning->InsertItem(winapi::LVIF_TEXT | winapi::LVIF_IMAGE | winapi::LVIF_PARAM, 2,
                            QStringLiteral("[Default] Scan Memory"), 0, 0, IMAGE_MEMORY_SCAN, 1);
    const ScanServices& services = GetScanServices();
    if (!services.definitions)
        return;
    const QList<std::pair<QString, int>> definitions = services.definitions();
    // A definition whose second value is 0 gets the band-scan picture; any other value gets the
    // memory-scan picture.
    for (int i = 0; i < definitions.size(); ++i)
        m_pScanning->InsertItem(winapi::LVIF_TEXT | winapi::LVIF_IMAGE | winapi::LVIF_PARAM,
                                m_pScanning->GetItemCount(), definitions[i].first, 0, 0,
                                definitions[i].second == 0 ? IMAGE_BAND_SCAN : IMAGE_MEMORY_SCAN, i + 10);
}

// ---------------------------------------------------------------- groups

namespace {
// The keys go to the list shown: the arrows then move in it instead of
// retuning the panel the focus was left on. Floating, the bar is a window of
// its own, which must have the keyboard for its list to get the keys.
void giveKeysTo(QWidget* pList)
{
    pList->setFocus(Qt::OtherFocusReason);
    QWidget* window = pList->window();
    // Docked, the window is the already active main window and the focus set above is enough;
    // floating, its window is raised and activated and CKeyboardHandover is told to expect it.
    if (window->isActiveWindow())
        return;
    window->raise();
    window->activateWindow();
    CKeyboardHandover::Expect(window);
}
} // namespace

void CNavigatorBar::ShowGroupForKeys(SHBGROUPID hGroup)
{
    // A missing bar or null group handle does nothing.
    if (!m_pBar || !hGroup)
        return;
    m_pBar->ExpandGroup(hGroup);
    if (QWidget* list = m_pBar->GetGroupWindow(hGroup))
        giveKeysTo(list);
}

void CNavigatorBar::SelectFavouritesGroup()
{
    ShowGroupForKeys(m_hFavourites);
}

void CNavigatorBar::SelectBandsGroup()
{
    ShowGroupForKeys(m_hBands);
}

void CNavigatorBar::SelectMemoryGroup()
{
    ShowGroupForKeys(m_hMemories);
}

void CNavigatorBar::SelectQuickSaveGroup()
{
    ShowGroupForKeys(m_hQuickSave);
}

bool CNavigatorBar::FocusOpenGroup()
{
    // Returns false when there is no bar, the expanded group has no window or it is hidden, so the
    // caller can send the keys elsewhere.
    QWidget* list = m_pBar ? m_pBar->GetGroupWindow(m_pBar->GetExpandedGroup()) : nullptr;
    if (!list || !list->isVisible())
        return false;
    giveKeysTo(list);
    return true;
}

bool CNavigatorBar::IsQuickSaveGroupSelected() const
{
    return m_pBar && m_hQuickSave && m_pBar->GetExpandedGroup() == m_hQuickSave;
}

int CNavigatorBar::GetGroupCount() const
{
    return m_pBar ? m_pBar->GetGroupCount() : 0;
}

void CNavigatorBar::ExpandGroupByOrder(int nOrder)
{
    if (m_pBar)
        m_pBar->ExpandGroup(m_pBar->FindGroupByOrder(nOrder));
}

void CNavigatorBar::SaveState()
{
    const CRegistry& registry = GetRegistry();
    if (m_pFavourites) {
        QStringList open;
        m_pFavourites->GetExpandedFolders(open);
        registry.WriteStringArray(kOpenFavourites, open);
    }
    if (m_pMemories) {
        QStringList open;
        m_pMemories->GetExpandedPaths(open);
        registry.WriteStringArray(kOpenMemories, open);
    }
    // The group views are written only once CreateGroups has finished.
    if (m_pBar && m_bGroupsCreated) {
        registry.WriteInt(kBandsView, m_pBar->GetGroupView(m_hBands));
        registry.WriteInt(kQuickView, m_pBar->GetGroupView(m_hQuickSave));
        registry.WriteInt(kScansView, m_pBar->GetGroupView(m_hScanning));
    }
}

void CNavigatorBar::ApplyTreeStyle()
{
    const bool single = GetSettings().m_bTreeSingleExpand != 0;
    // Switches the favourites tree's single-expand bit on or off to match the setting; the memory
    // tree has its own setter.
    if (m_pFavourites)
        m_pFavourites->ModifyTreeStyle(single ? 0 : kSingleExpand, single ? kSingleExpand : 0);
    if (m_pMemories)
        m_pMemories->SetSingleExpand(single);
}

// ---------------------------------------------------------------- notifications

intptr_t CNavigatorBar::OnNotify(SHB_NOTIFY* pNotify)
{
    switch (pNotify->code) {
    case kItemSelected:
        // A negative item index, a click away from any item, is ignored.
        if (pNotify->nItem >= 0)
            OnItemSelected(pNotify->hGroup, pNotify->nItem);
        return 0;
    case kGroupExpanded: {
        OrganiserCursor wait;
        // The order of the opened group is stored so the next CreateGroups opens the same group.
        GetRegistry().WriteInt(kGroupValue, m_pBar->GetGroupOrder(pNotify->hGroup));
        return 0;
    }
    case kContextMenu:
        // An empty favourites tree has nothing to organise: no menu.
        if (pNotify->hGroup == m_hFavourites && m_pFavourites && m_pFavourites->topLevelItemCount() == 0)
            return 1;
        return 0;
    default:
        return 0;
    }
}

void CNavigatorBar::OnItemSelected(SHBGROUPID hGroup, int nItem)
{
    // The scanning group's list is the navigator list control, not the shortcut bar's own list, so
    // it is picked directly.
    COXSHBListCtrl* list = hGroup == m_hScanning ? m_pScanning : m_pBar->GetGroupListCtrl(hGroup);
    if (!list || nItem >= list->GetItemCount())
        return;
    const intptr_t data = list->GetItemData(nItem);
    QWidget* frame = GetMainFrame();
    CDisplayView* view = GetDisplayView();
    if (hGroup == m_hScanning) {
        const ScanServices& services = GetScanServices();
        if (data == 2) {
            OrganiserCursor wait;
            // The list is refilled only when the manager callback exists and returns true.
            if (services.runManager && services.runManager(frame))
                FillScanning();
        } else if (data == 0) {
            if (services.runScanBand)
                services.runScanBand(frame);
        } else if (data == 1) {
            if (services.runScanMemory)
                services.runScanMemory(frame);
        } else if (data >= 10 && services.startScan) {
            // Data from 10 up starts definition data minus 10, matching the order FillScanning
            // listed them in.
            services.startScan(int(data - 10));
        }
    } else if (hGroup == m_hBands) {
        OrganiserCursor wait;
        if (data == 0) {
            if (CMainFrame* main = GetMainFrame())
                main->OnCommand(ID_BANDS_MANAGER);
        } else if (data == 1) {
            // Writes "Options page" = 7 ("Band Plans") and opens the sheet there.
            RunProgramOptions(frame, COptionsSheet::kBandPlans);
        } else if (data >= 2 && data <= 9) {
            if (view)
                view->SetTuningRange(int(data - 2));
        } else if (data >= 10) {
            if (view)
                view->SetTuningRangeToBand(int(data - 10));
        }
    } else if (hGroup == m_hQuickSave) {
        if (data == 0) {
            if (auto* main = qobject_cast<CRadioMainFrame*>(GetMainFrame()))
                main->ToggleQuickSaveBar();
        } else if (CRadioApp* app = GetRadioApp()) {
            // Data k + 1 recalls quick-save slot k.
            app->GetQuickSave(int(data - 1)).Recall();
        }
    }
}
