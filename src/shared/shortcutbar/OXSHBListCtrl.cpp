#include "shared/shortcutbar/OXSHBListCtrl.h"

#include "shared/WinDraw.h"
#include "shared/shortcutbar/OXShortcutBar.h"
#include "shared/shortcutbar/ShbChildItemBlock.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <iterator>

using namespace winapi;

namespace {
// Vertical gap in pixels that CalculateBoundRects leaves below each row; GetPlaceHolderRect uses
// the same gap to find the space above an item.
constexpr int ROW_GAP = 6;
// Padding on each side of an image: a 32 by 32 icon gets a 38 by 38 image rectangle, and DrawItem
// draws the icon this far in from that rectangle's corner.
constexpr int IMAGE_SPACE = 3;
// Inset from the top and bottom of the client area that gives the view area; GetTopIndex looks for
// the first row at this height.
constexpr int VIEW_MARGIN = 2;
// Distance the cursor must move from the press point, counted as horizontal plus vertical pixels,
// before UpdateHotItem starts a drag: 5 right and 4 down (9) starts one, 4 and 4 (8) does not.
constexpr int DRAG_THRESHOLD = 8;
// Height in pixels of the bands at the top and bottom of the client area in which an OLE drag over
// the list starts auto-scrolling.
constexpr int OLE_SCROLL_ZONE = 10;
} // namespace

// The bar recorded by SHBMSG_ATTACHGROUP; while it is null, colours, style, view, font and
// notifications fall back to the list's own fields and signal.
COXShortcutBar* COXSHBListCtrl::GetShortcutBar() const
{
    return m_pShortcutBar;
}

COXSHBListCtrl::COXSHBListCtrl()
{
    // These standalone colours start as the system window colours; once a bar is attached, the
    // bar's group colours are used instead.
    m_clrBk = GetSysColor(COLOR_WINDOW);
    m_clrText = GetSysColor(COLOR_WINDOWTEXT);
    m_clrTextBk = GetSysColor(COLOR_WINDOW);
    // Mouse tracking delivers mouseMoveEvent with no button held, which hot-item tracking needs;
    // the opaque attribute fits paintEvent, which fills every pixel with either background or
    // rows.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

COXSHBListCtrl::~COXSHBListCtrl()
{
    // Signals are blocked so no notify reaches an owner during destruction, and both timers stop
    // so no timerEvent arrives afterwards.
    blockSignals(true);
    m_scrollTimer.stop();
    m_hoverTimer.stop();
    // Only a target that InitListControl actually registered is revoked.
    if (m_pRegisteredTarget)
        m_pRegisteredTarget->Revoke();
}

// A parent is required; without one nothing is changed and false is returned.
bool COXSHBListCtrl::Create(uint32_t dwStyle, const QRect& rect, QWidget* pParent, unsigned nID)
{
    if (!pParent)
        return false;
    setParent(pParent);
    setGeometry(rect);
    // The list draws itself; the list view stays in icon mode.
    m_dwStyle = dwStyle & ~LVS_TYPEMASK;
    m_nID = nID;
    ShbSetControlId(this, nID);
    m_bCreated = true;
    if (!InitListControl())
        return false; // COXSHBListCtrl::Create: failed to initialize list control
    // Visibility is applied last, only after initialisation has succeeded; on failure the list
    // stays parented but hidden state is left as it was.
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

// The edit must exist before anything else; a drop target that cannot be registered does not fail
// initialisation, it only leaves m_pRegisteredTarget unset.
bool COXSHBListCtrl::InitListControl()
{
    if (!CreateEditControl())
        return false; // COXSHBListCtrl::InitListControl: failed to create edit control
    COleDropTarget* pTarget = GetDropTarget();
    if (pTarget && pTarget->Register(this))
        m_pRegisteredTarget = pTarget;
    // Items inserted before creation get their rectangles here.
    CalculateBoundRects();
    return true;
}

// A second call keeps the existing edit and reports success.
bool COXSHBListCtrl::CreateEditControl()
{
    if (m_edit.IsCreated())
        return true;
    return m_edit.Create(WS_BORDER, QRect(), this, SHB_IDCEDIT);
}

// Style bits can add or remove scroll buttons and change the layout, so both are recomputed and
// the whole list repainted.
void COXSHBListCtrl::ModifyStyle(uint32_t dwRemove, uint32_t dwAdd)
{
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    CalculateBoundRects();
    RedrawWindow();
}

// An attached list reports the bar's style unchanged. Standalone, only five list-view bits are
// translated: LVS_EDITLABELS with LVS_NOSCROLL gives SHBS_EDITITEMS with SHBS_NOSCROLL, and flags
// such as SHBS_NOITEMDRAG, SHBS_ITEMDRAGIMAGE, SHBS_NOOLEDROP or SHBS_SCROLLONHOVER can only come
// from a bar.
uint32_t COXSHBListCtrl::GetBarStyle() const
{
    if (m_pShortcutBar)
        return m_pShortcutBar->GetBarStyle();
    uint32_t dwStyle = 0;
    if (m_dwStyle & LVS_EDITLABELS)
        dwStyle |= SHBS_EDITITEMS;
    if (m_dwStyle & LVS_NOSCROLL)
        dwStyle |= SHBS_NOSCROLL;
    if (m_dwStyle & LVS_SHOWSELALWAYS)
        dwStyle |= SHBS_KEEPSELECTION;
    if (m_dwExStyle & LVS_EX_UNDERLINEHOT)
        dwStyle |= SHBS_HOTITEMUNDERLINE;
    if (m_dwExStyle & LVS_EX_INFOTIP)
        dwStyle |= SHBS_TOOLTIPS;
    return dwStyle;
}

// An attached list shows the group's view; standalone, small icons only when the type bits equal
// LVS_SMALLICON, large icons otherwise.
int COXSHBListCtrl::GetView() const
{
    if (m_pShortcutBar)
        return m_pShortcutBar->GetGroupView(m_hGroup);
    return (m_dwStyle & LVS_TYPEMASK) == LVS_SMALLICON ? SHBV_SMALLICONS : SHBV_LARGEICONS;
}

// The callers treat a nonzero result as the receiver having handled or vetoed the action (an
// owner-drawn item, a refused selection, a refused edit). An attached list hands the record to the
// bar; a standalone one fills in itself and its id and emits notify, whose slot may write the
// result, which stays 0 when nobody does.
intptr_t COXSHBListCtrl::SendSHBNotification(unsigned nCode, int nItem, intptr_t lParam)
{
    SHB_NOTIFY nm;
    nm.code = nCode;
    nm.hGroup = m_hGroup;
    nm.nItem = nItem;
    nm.lParam = lParam;
    if (m_pShortcutBar)
        return m_pShortcutBar->Notify(&nm);
    nm.hwndFrom = this;
    nm.idFrom = m_nID;
    intptr_t result = 0;
    emit notify(&nm, &result);
    return result;
}

// ---- colours and fonts

COLORREF COXSHBListCtrl::GetBkColour() const
{
    // The attached bar stores the background per group, so an attached list never reads m_clrBk.
    return m_pShortcutBar ? m_pShortcutBar->GetGroupBkColour(m_hGroup) : m_clrBk;
}

// The list repaints even when the bar refuses the colour; the return value reports the bar's
// answer.
bool COXSHBListCtrl::SetBkColour(COLORREF clr)
{
    bool bResult = true;
    if (m_pShortcutBar)
        bResult = m_pShortcutBar->SetGroupBkColour(m_hGroup, clr);
    else
        m_clrBk = clr;
    RedrawWindow();
    return bResult;
}

COLORREF COXSHBListCtrl::GetTextColour() const
{
    return m_pShortcutBar ? m_pShortcutBar->GetGroupTextColour(m_hGroup) : m_clrText;
}

bool COXSHBListCtrl::SetTextColour(COLORREF clr)
{
    bool bResult = true;
    if (m_pShortcutBar)
        bResult = m_pShortcutBar->SetGroupTextColour(m_hGroup, clr);
    else
        m_clrText = clr;
    RedrawWindow();
    return bResult;
}

COLORREF COXSHBListCtrl::GetTextBkColour() const
{
    // An attached list has no separate text background: it reports the group background, and
    // SetTextBkColour refuses to change it.
    return m_pShortcutBar ? GetBkColour() : m_clrTextBk;
}

bool COXSHBListCtrl::SetTextBkColour(COLORREF clr)
{
    if (m_pShortcutBar)
        return false;
    m_clrTextBk = clr;
    return true;
}

// The group's font when the bar has one for this group, otherwise the widget's own font.
QFont COXSHBListCtrl::labelFont() const
{
    if (m_pShortcutBar) {
        if (const QFont* pFont = m_pShortcutBar->GetGroupTextFont(m_hGroup))
            return *pFont;
    }
    return font();
}

QFont COXSHBListCtrl::GetLabelFont() const
{
    return labelFont();
}

// ---- item storage

int COXSHBListCtrl::InsertItem(const LVITEM* pItem)
{
    // A negative index or a sub-item is refused with -1. Fields not named in the mask keep their
    // defaults, and the image starts at -1 so an item inserted without LVIF_IMAGE has no image.
    if (!pItem || pItem->iItem < 0 || pItem->iSubItem != 0)
        return -1;
    Item item;
    item.image = -1;
    if (pItem->mask & LVIF_TEXT)
        item.text = pItem->pszText;
    if (pItem->mask & LVIF_IMAGE)
        item.image = pItem->iImage;
    if (pItem->mask & LVIF_PARAM)
        item.lParam = pItem->lParam;
    // Only the state bits named in stateMask are stored.
    if (pItem->mask & LVIF_STATE)
        item.state = pItem->state & pItem->stateMask;
    // An index past the end appends: with 3 items, iItem 10 inserts at 3, and 3 is what is
    // returned.
    const int nIndex = std::min(pItem->iItem, GetItemCount());
    m_items.insert(m_items.begin() + nIndex, item);

    // The notification carries the requested index, not the clamped one.
    SendSHBNotification(SHBNC_ITEMINSERTED, pItem->iItem, reinterpret_cast<intptr_t>(pItem));
    // The down and selected indices at or after the insertion point move up by one so they keep
    // naming the same items; -1 stays -1.
    if (m_nDownItem >= nIndex)
        ++m_nDownItem;
    if (m_nSelectedItem >= nIndex)
        ++m_nSelectedItem;
    CalculateBoundRects();
    // During a drag-and-drop the repaint is left to the drop handling, which repaints when it
    // finishes.
    if (!m_bDragDropOperation)
        RedrawWindow();
    return nIndex;
}

int COXSHBListCtrl::InsertItem(unsigned nMask, int nItem, const QString& text, unsigned nState, unsigned nStateMask,
                               int nImage, intptr_t lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = text;
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

int COXSHBListCtrl::InsertItem(int nItem, const QString& text, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, text, 0, 0, nImage, 0);
}

// Out-of-range indices return false before anything is sent.
bool COXSHBListCtrl::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    // The owner hears of the deletion while the item still exists and may change the list in its
    // handler, which is why the bound is checked again.
    SendSHBNotification(SHBNC_DELETINGITEM, nItem, 0);
    if (nItem >= GetItemCount())
        return false; // the parent changed the list meanwhile
    m_items.erase(m_items.begin() + nItem);
    // The rectangles are rebuilt before GetTopIndex so the search sees the list without the
    // removed row; when no row is left at or below the top, the scroll offset returns to zero.
    CalculateBoundRects();
    if (GetTopIndex() == -1)
        m_ptOrigin = QSize(0, 0);
    // Later indices shift down and the deleted one is cleared: with item 5 selected, deleting item
    // 2 leaves item 4 selected; deleting item 5 leaves none.
    if (m_nDownItem > nItem)
        --m_nDownItem;
    else if (m_nDownItem == nItem)
        m_nDownItem = -1;
    if (m_nSelectedItem > nItem)
        --m_nSelectedItem;
    else if (m_nSelectedItem == nItem)
        m_nSelectedItem = -1;
    // Rebuilt again so the scroll buttons match the origin that may just have been reset.
    CalculateBoundRects();
    if (!m_bDragDropOperation)
        RedrawWindow();
    return true;
}

bool COXSHBListCtrl::DeleteAllItems()
{
    // The owner is told first but cannot veto; the down and selected items are cleared through
    // their setters so the owner hears those changes too.
    SendSHBNotification(SHBNC_DELETINGALLITEMS, -1, 0);
    m_items.clear();
    m_ptOrigin = QSize(0, 0);
    SetDownItem(-1);
    SetSelectedItem(-1);
    CalculateBoundRects();
    RedrawWindow();
    return true;
}

bool COXSHBListCtrl::GetItem(LVITEM* pItem) const
{
    // Only the fields named in mask are written back; the state is filtered by the caller's
    // stateMask, so a mask of 0 yields 0.
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= GetItemCount())
        return false;
    const Item& item = m_items[size_t(pItem->iItem)];
    if (pItem->mask & LVIF_TEXT)
        pItem->pszText = item.text;
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = item.image;
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = item.lParam;
    if (pItem->mask & LVIF_STATE)
        pItem->state = item.state & pItem->stateMask;
    return true;
}

bool COXSHBListCtrl::SetItem(const LVITEM* pItem)
{
    // Unlike InsertItem, an index past the end is refused here rather than clamped.
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= GetItemCount() || pItem->iSubItem != 0)
        return false;
    Item& item = m_items[size_t(pItem->iItem)];
    if (pItem->mask & LVIF_TEXT)
        item.text = pItem->pszText;
    if (pItem->mask & LVIF_IMAGE)
        item.image = pItem->iImage;
    if (pItem->mask & LVIF_PARAM)
        item.lParam = pItem->lParam;
    // Only bits in stateMask are replaced: stored 0110 with mask 0011 and new state 0001 becomes
    // 0101.
    if (pItem->mask & LVIF_STATE)
        item.state = (item.state & ~pItem->stateMask) | (pItem->state & pItem->stateMask);
    // Text or image changes can alter row heights, so the layout is rebuilt before the repaint.
    CalculateBoundRects();
    RedrawWindow();
    return true;
}

bool COXSHBListCtrl::SetItem(int nItem, int nSubItem, unsigned nMask, const QString& text, int nImage, unsigned nState,
                             unsigned nStateMask, intptr_t lParam)
{
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = text;
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

QString COXSHBListCtrl::GetItemText(int nItem) const
{
    // An out-of-range index gives an empty string.
    if (nItem < 0 || nItem >= GetItemCount())
        return QString();
    return m_items[size_t(nItem)].text;
}

bool COXSHBListCtrl::SetItemText(int nItem, const QString& text)
{
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = text;
    return SetItem(&item);
}

intptr_t COXSHBListCtrl::GetItemData(int nItem) const
{
    // An out-of-range index gives 0, which cannot be told apart from stored data of 0.
    if (nItem < 0 || nItem >= GetItemCount())
        return 0;
    return m_items[size_t(nItem)].lParam;
}

bool COXSHBListCtrl::SetItemData(int nItem, intptr_t lParam)
{
    // Item data does not affect drawing or layout, so nothing is recomputed or repainted.
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    m_items[size_t(nItem)].lParam = lParam;
    return true;
}

// The comparator gets copies of both items with text, image, data and state filled in (iItem is
// not set) and returns a negative value when the first belongs before the second; stable_sort
// keeps equal items in their old order.
bool COXSHBListCtrl::SortItems(const std::function<int(const LVITEM&, const LVITEM&)>& compare)
{
    if (!compare)
        return false;
    auto toItem = [](const Item& it) {
        LVITEM lv;
        lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        lv.pszText = it.text;
        lv.iImage = it.image;
        lv.lParam = it.lParam;
        lv.state = it.state;
        return lv;
    };
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const Item& a, const Item& b) { return compare(toItem(a), toItem(b)) < 0; });
    // After the sort the stored indices no longer name the same items, so the down and selected
    // items are cleared.
    SetDownItem(-1);
    SetSelectedItem(-1);
    CalculateBoundRects();
    RedrawWindow();
    return true;
}

// The list only stores the pointer; the list it replaces is returned to the caller. Types other
// than LVSIL_NORMAL and LVSIL_SMALL change nothing and return null.
CImageList* COXSHBListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CImageList* previous = nullptr;
    if (nImageListType == LVSIL_NORMAL) {
        previous = m_pImageListNormal;
        m_pImageListNormal = pImageList;
    } else if (nImageListType == LVSIL_SMALL) {
        previous = m_pImageListSmall;
        m_pImageListSmall = pImageList;
    } else {
        return nullptr;
    }
    CalculateBoundRects();
    RedrawWindow();
    return previous;
}

CImageList* COXSHBListCtrl::GetImageList(int nImageListType) const
{
    if (nImageListType == LVSIL_NORMAL)
        return m_pImageListNormal;
    if (nImageListType == LVSIL_SMALL)
        return m_pImageListSmall;
    return nullptr;
}

int COXSHBListCtrl::GetItemImage(int nItem) const
{
    // The view decides which list counts; without that list, or with one not yet created, the item
    // has no drawable image and -1 is returned.
    const CImageList* pList = GetView() == SHBV_SMALLICONS ? m_pImageListSmall : m_pImageListNormal;
    if (!pList || !pList->IsCreated() || nItem < 0 || nItem >= GetItemCount())
        return -1;
    return m_items[size_t(nItem)].image;
}

// ---- layout

QRect COXSHBListCtrl::GetViewArea() const
{
    // The view area is the client area less VIEW_MARGIN at the top and at the bottom; all rows are
    // laid out inside its width.
    const QRect client = rect();
    return RectLTRB(client.x(), client.y() + VIEW_MARGIN, Right(client), Bottom(client) - VIEW_MARGIN);
}

QRect COXSHBListCtrl::CalculateTextRect(const QString& text, QRect& rectImage, int nWidth) const
{
    // Empty text or no width gives an empty label, so the row holds only its image.
    if (text.isEmpty() || nWidth <= 0)
        return QRect();
    const QFont font = labelFont();
    // Large view: the text is word-wrapped to the row width less 4, padded by 4, put under the
    // image and centred; with a 100-pixel row and 60-pixel text the label is 64 wide at left 18. A
    // label wider than the row spans the whole row.
    if (GetView() != SHBV_SMALLICONS) {
        QRect measure(0, 0, nWidth - 4, 0x7FFF);
        CalcTextRect(font, text, measure, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_CALCRECT | DT_EDITCONTROL);
        const int w = measure.width() + 4;
        const int h = measure.height() + 4;
        const int top = Bottom(rectImage);
        if (w > nWidth)
            return RectLTRB(0, top, nWidth, top + h);
        const int left = (nWidth - w) / 2;
        return RectLTRB(left, top, left + w, top + h);
    }
    // Small view: an image as wide as the row leaves no room for a label.
    if (rectImage.width() >= nWidth)
        return QRect();
    QRect measure(0, 0, nWidth, 0x7FFF);
    CalcTextRect(font, text, measure, DT_CALCRECT | DT_VCENTER);
    QRect label = RectLTRB(0, rectImage.y(), measure.width() + 4, rectImage.y() + measure.height() + 4);
    // Whichever of image and label is shorter is centred against the other; rectImage is a
    // reference, so the caller's image rectangle itself moves down when the label is taller, e.g.
    // by 2 pixels for a 22-pixel label beside an 18-pixel image.
    if (label.height() > rectImage.height())
        rectImage.translate(0, (label.height() - rectImage.height()) / 2);
    else
        label.translate(0, (rectImage.height() - label.height()) / 2);
    // Without an image the label starts 2 pixels in; otherwise it starts at the image's right
    // edge, and it is cut off at the row width.
    if (IsRectEmpty(rectImage))
        label = RectLTRB(2, label.y(), Right(label), Bottom(label));
    else
        label.translate(Right(rectImage) - label.x(), 0);
    if (Right(label) > nWidth)
        label = RectLTRB(label.x(), label.y(), nWidth, Bottom(label));
    return label;
}

void COXSHBListCtrl::CalculateBoundRects()
{
    // The three maps are cleared and rebuilt together, so each always holds the same item indices.
    m_mapItemToBoundRect.clear();
    m_mapItemToImageRect.clear();
    m_mapItemToTextRect.clear();
    const int nCount = GetItemCount();
    if (nCount > 0) {
        const QRect client = rect();
        // With no client area every item gets that empty rectangle, so nothing is hit or painted
        // until resizeEvent lays the rows out again.
        if (IsRectEmpty(client)) {
            for (int i = 0; i < nCount; ++i) {
                m_mapItemToBoundRect[i] = client;
                m_mapItemToImageRect[i] = client;
                m_mapItemToTextRect[i] = client;
            }
        } else {
            const QRect view = GetViewArea();
            const int nWidth = view.width();
            const bool bLarge = GetView() != SHBV_SMALLICONS;
            const CImageList* pImages = bLarge ? m_pImageListNormal : m_pImageListSmall;
            int y = view.y();
            for (int i = 0; i < nCount; ++i) {
                QRect image;
                const int nImage = m_items[size_t(i)].image;
                // An image rectangle exists only when the list for the current view is created and
                // holds the item's image index; otherwise it stays empty.
                if (pImages && pImages->IsCreated() && nImage >= 0 && nImage < pImages->GetImageCount()) {
                    QRect info;
                    pImages->GetImageInfo(nImage, &info);
                    image = QRect(0, 0, info.width() + 2 * IMAGE_SPACE, info.height() + 2 * IMAGE_SPACE);
                }
                const QRect label = CalculateTextRect(m_items[size_t(i)].text, image, nWidth);
                const int nImageBottom = IsRectEmpty(image) ? 0 : Bottom(image);
                const int nImageHeight = IsRectEmpty(image) ? 0 : image.height();
                const int nLabelHeight = IsRectEmpty(label) ? 0 : label.height();
                // Large view stacks image over label, so a 38-pixel image and a 20-pixel label
                // give a 58-pixel row; small view puts them side by side and takes the lower of
                // the two bottoms, which already includes any downward centring.
                const int nRowHeight = bLarge ? nImageHeight + nLabelHeight
                                              : std::max(nImageBottom, IsRectEmpty(label) ? 0 : Bottom(label));
                const QRect row = RectLTRB(view.x(), y, Right(view), y + nRowHeight);
                // The large image is centred only after the label was measured, since the label
                // used only the image's bottom.
                if (bLarge && !IsRectEmpty(image))
                    image.moveLeft((nWidth - image.width()) / 2);
                m_mapItemToBoundRect[i] = row;
                m_mapItemToImageRect[i] = image;
                m_mapItemToTextRect[i] = label;
                // The next row starts ROW_GAP below this one's bottom.
                y = Bottom(row) + ROW_GAP;
            }
        }
    }
    // Scroll buttons depend on the new content height, so they are always recomputed last.
    CalculateScrollRects();
}

// Both buttons start empty and stay so when the view area is empty; HitTest and painting treat an
// empty rectangle as no button.
void COXSHBListCtrl::CalculateScrollRects()
{
    m_rectTopScroll = QRect();
    m_rectBottomScroll = QRect();
    const QRect view = GetViewArea();
    if (IsRectEmpty(view))
        return;
    // Without a bar the buttons are 16 by 16; they sit at the right edge of the view area.
    const QSize size = m_pShortcutBar ? m_pShortcutBar->GetScrollButtonSize() : QSize(16, 16);
    // The up button exists whenever the list is scrolled down at all.
    if (m_ptOrigin.height() != 0)
        m_rectTopScroll = RectLTRB(Right(view) - size.width(), view.y(), Right(view), view.y() + size.height());
    QRect range;
    // The down button exists when the scroll range reaches below the currently visible bottom.
    if (GetScrollRange(&range, -1) && Bottom(range) > Bottom(view) + m_ptOrigin.height())
        m_rectBottomScroll =
            RectLTRB(Right(view) - size.width(), Bottom(view) - size.height(), Right(view), Bottom(view));
}

// The whole content runs from the view top to the lowest row bottom; with no rows that bottom is
// 0.
bool COXSHBListCtrl::GetViewRect(QRect* pRect, bool bOnlyVisiblePart) const
{
    if (!pRect)
        return false;
    const QRect view = GetViewArea();
    int nBottom = 0;
    for (const auto& [i, row] : m_mapItemToBoundRect)
        nBottom = std::max(nBottom, Bottom(row));
    QRect whole = RectLTRB(view.x(), view.y(), Right(view), nBottom);
    // The visible part is the same rectangle seen through the scroll offset: with the view at y 2
    // to 298, an offset of 100 and content ending at 500 it covers 102 to 398, and the bottom
    // never passes the content.
    if (bOnlyVisiblePart) {
        const int top = std::max(view.y() + m_ptOrigin.height(), view.y());
        const int bottom = std::min(nBottom, Bottom(view) + m_ptOrigin.height());
        whole = RectLTRB(view.x(), top, Right(view), bottom);
    }
    *pRect = whole;
    return true;
}

// Gives the range the origin may move within, starting from the whole content and lengthened where
// needed so the reference row can reach the view top; false when there is no view area or no
// output.
bool COXSHBListCtrl::GetScrollRange(QRect* pRange, int nReferenceItem) const
{
    const QRect view = GetViewArea();
    if (IsRectEmpty(view) || !pRange)
        return false;
    QRect range;
    GetViewRect(&range);
    const int nWholeHeight = Bottom(range) - range.y();
    const int nOriginY = m_ptOrigin.height();
    const int nViewHeight = view.height();
    // Content that already fits from the current origin needs no extension.
    if (nWholeHeight + nOriginY <= nViewHeight) {
        // everything fits from here
    } else if (nWholeHeight <= nViewHeight + nOriginY) {
        range.setHeight(range.height() + (nViewHeight + nOriginY - nWholeHeight));
    } else {
        // Otherwise the range grows so a page starting at the reference row fits: with a 296-pixel
        // view, a reference row at 400 and the last row ending at 500, the distance is 100 and the
        // range grows by 196.
        int nRef = nReferenceItem == -1 ? GetTopIndex() : nReferenceItem;
        const int nCount = GetItemCount();
        if (nRef >= 0 && nRef < nCount) {
            const int nVisibleTop = view.y() + nOriginY;
            bool bExtend = true;
            // A reference row cut off at the top is replaced by the row after it; when it is the
            // last row, no extension is made.
            if (m_mapItemToBoundRect.at(nRef).y() < nVisibleTop) {
                if (nRef == nCount - 1)
                    bExtend = false;
                else
                    ++nRef;
            }
            if (bExtend) {
                const int nDistance = Bottom(m_mapItemToBoundRect.at(nCount - 1)) - m_mapItemToBoundRect.at(nRef).y();
                if (nDistance < nViewHeight)
                    range.setHeight(range.height() + (nViewHeight - nDistance));
            }
        }
    }
    *pRange = range;
    return true;
}

// The search begins at the item after nStart, so -1 starts from item 0.
int COXSHBListCtrl::FindItem(const LVFINDINFO* pFindInfo, int nStart) const
{
    const int nCount = GetItemCount();
    if (!pFindInfo || nCount == 0)
        return -1;
    // With LVFI_WRAP the search continues past the end and back to nStart itself: with 5 items and
    // nStart 2 it visits 3, 4, 0, 1, 2. Without it, it stops at the last item.
    const int nLast = (pFindInfo->flags & LVFI_WRAP) ? nCount + nStart : nCount - 1;
    if (!(pFindInfo->flags & LVFI_NEARESTXY)) {
        for (int n = nStart + 1; n <= nLast; ++n) {
            const int i = ((n % nCount) + nCount) % nCount;
            const Item& item = m_items[size_t(i)];
            // Item data is checked before text; a string match ignores case, and LVFI_PARTIAL
            // needs only a prefix.
            if ((pFindInfo->flags & LVFI_PARAM) && item.lParam == pFindInfo->lParam)
                return i;
            if (pFindInfo->flags & (LVFI_STRING | LVFI_PARTIAL)) {
                const bool bMatch = (pFindInfo->flags & LVFI_PARTIAL)
                                        ? item.text.startsWith(pFindInfo->psz, Qt::CaseInsensitive)
                                        : item.text.compare(pFindInfo->psz, Qt::CaseInsensitive) == 0;
                if (bMatch)
                    return i;
            }
        }
        return -1;
    }
    // The point is in widget coordinates and is moved into content coordinates by the scroll
    // offset.
    const QPoint q = pFindInfo->pt + QPoint(m_ptOrigin.width(), m_ptOrigin.height());
    int nBest = -1;
    int nBestDistance = 0;
    for (int n = nStart + 1; n <= nLast; ++n) {
        const int i = ((n % nCount) + nCount) % nCount;
        const auto it = m_mapItemToBoundRect.find(i);
        if (it == m_mapItemToBoundRect.end())
            continue;
        const QRect& row = it->second;
        // A row whose height span holds the point wins at once, whatever the horizontal position.
        if (row.contains(q) || (row.y() <= q.y() && q.y() < Bottom(row)))
            return i;
        int nDistance = 0;
        // Otherwise the nearest row strictly above (VK_UP) or strictly below (VK_DOWN) by vertical
        // gap is kept; any other direction finds only rows under the point.
        if (pFindInfo->vkDirection == VK_UP)
            nDistance = q.y() - Bottom(row);
        else if (pFindInfo->vkDirection == VK_DOWN)
            nDistance = row.y() - q.y();
        else
            continue;
        if (nDistance > 0 && (nBest == -1 || nDistance < nBestDistance)) {
            nBest = i;
            nBestDistance = nDistance;
        }
    }
    return nBest;
}

// The first row that covers or lies below the top of the view area at the current scroll offset;
// -1 when the list is empty or every row is above it.
int COXSHBListCtrl::GetTopIndex() const
{
    LVFINDINFO find;
    find.flags = LVFI_NEARESTXY;
    find.pt = QPoint(0, VIEW_MARGIN);
    find.vkDirection = VK_DOWN;
    return FindItem(&find, -1);
}

// Rows only partly visible count too; 0 when nothing is visible.
int COXSHBListCtrl::GetCountPerPage() const
{
    QRect visible;
    GetViewRect(&visible, true);
    if (IsRectEmpty(visible))
        return 0;
    int n = 0;
    for (const auto& [i, row] : m_mapItemToBoundRect) {
        if (!IsRectEmpty(IntersectRect(row, visible)))
            ++n;
    }
    return n;
}

// The rectangles are in widget coordinates at the current scroll offset. An unknown item gives an
// empty rectangle yet still returns true, so RedrawItem simply repaints nothing for it.
bool COXSHBListCtrl::GetItemRect(int nItem, QRect* pRect, int nCode) const
{
    if (!pRect)
        return false;
    const auto row = m_mapItemToBoundRect.find(nItem);
    if (row == m_mapItemToBoundRect.end()) {
        *pRect = QRect();
        return true;
    }
    const QPoint offset = row->second.topLeft() - QPoint(m_ptOrigin.width(), m_ptOrigin.height());
    const QRect image = m_mapItemToImageRect.at(nItem).translated(offset);
    const QRect label = m_mapItemToTextRect.at(nItem).translated(offset);
    // LVIR_BOUNDS and unknown codes give the union of image and label; -1 gives the whole row
    // width.
    switch (nCode) {
    case LVIR_BOUNDS:
        *pRect = UnionRect(image, label);
        break;
    case LVIR_ICON:
        *pRect = image;
        break;
    case LVIR_LABEL:
        *pRect = label;
        break;
    case -1:
        *pRect = row->second.translated(-m_ptOrigin.width(), -m_ptOrigin.height());
        break;
    default:
        *pRect = UnionRect(image, label);
        break;
    }
    return true;
}

bool COXSHBListCtrl::GetItemPosition(int nItem, QPoint* pPoint) const
{
    const auto row = m_mapItemToBoundRect.find(nItem);
    if (row == m_mapItemToBoundRect.end() || !pPoint)
        return false;
    *pPoint = row->second.topLeft() - QPoint(m_ptOrigin.width(), m_ptOrigin.height());
    return true;
}

int COXSHBListCtrl::HitTest(QPoint point, int* pFlags, bool bOnlyItems) const
{
    int nFlags = 0;
    int nResult = -1;
    // The scroll buttons are tested first, in widget coordinates, unless only items are wanted or
    // SHBS_NOSCROLL hides them.
    if (!bOnlyItems && !(GetBarStyle() & SHBS_NOSCROLL)) {
        if (!IsRectEmpty(m_rectTopScroll) && m_rectTopScroll.contains(point)) {
            if (pFlags)
                *pFlags = SHBLC_ONUPBUTTON;
            return -1;
        }
        if (!IsRectEmpty(m_rectBottomScroll) && m_rectBottomScroll.contains(point)) {
            if (pFlags)
                *pFlags = SHBLC_ONDOWNBUTTON;
            return -1;
        }
    }
    const QPoint q = point + QPoint(m_ptOrigin.width(), m_ptOrigin.height());
    QRect visible;
    GetViewRect(&visible, true);
    // A point outside the visible content returns -1 with direction flags; a point under the last
    // row gets LVHT_BELOW because the visible bottom ends at the content.
    if (IsRectEmpty(visible) || !visible.contains(q)) {
        if (q.x() < visible.x())
            nFlags |= LVHT_TOLEFT;
        else if (q.x() >= Right(visible))
            nFlags |= LVHT_TORIGHT;
        if (q.y() < visible.y())
            nFlags |= LVHT_ABOVE;
        else if (q.y() >= Bottom(visible))
            nFlags |= LVHT_BELOW;
        if (pFlags)
            *pFlags = nFlags;
        return -1;
    }
    // A point in the content but on no row keeps LVHT_NOWHERE.
    nFlags = LVHT_NOWHERE;
    for (const auto& [i, row] : m_mapItemToBoundRect) {
        if (!row.contains(q))
            continue;
        const QRect image = m_mapItemToImageRect.at(i).translated(row.topLeft());
        const QRect label = m_mapItemToTextRect.at(i).translated(row.topLeft());
        // On the image or label gives the matching flag, in the box spanning both gives
        // SHBLC_ONIMAGEANDTEXT, and on the bare sides of the row gives -1 with the index still
        // returned; the callers treat -1 flags as missing the item.
        if (!IsRectEmpty(image) && image.contains(q))
            nFlags = LVHT_ONITEMICON;
        else if (!IsRectEmpty(label) && label.contains(q))
            nFlags = LVHT_ONITEMLABEL;
        else if (UnionRect(image, label).contains(q))
            nFlags = SHBLC_ONIMAGEANDTEXT;
        else
            nFlags = -1;
        nResult = i;
        break;
    }
    if (pFlags)
        *pFlags = nFlags;
    return nResult;
}

// An index out of range returns false.
bool COXSHBListCtrl::EnsureItemVisible(int nItem, bool bPartialOK)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    const QRect row = m_mapItemToBoundRect.at(nItem);
    QRect visible;
    GetViewRect(&visible, true);
    // A row taller than the visible part can never fit whole, so without bPartialOK it returns
    // false at once.
    if (row.height() >= visible.height() && !bPartialOK)
        return false;
    if (bPartialOK && !IsRectEmpty(IntersectRect(row, visible)))
        return true;
    if (RectInside(row, visible))
        return true;
    // A row above is brought to the top, one below or sticking out at the bottom is brought to the
    // bottom.
    int dy = 0;
    if (Bottom(row) <= visible.y())
        dy = row.y() - visible.y();
    else if (row.y() >= Bottom(visible))
        dy = Bottom(row) - Bottom(visible);
    else if (Bottom(row) > Bottom(visible))
        dy = Bottom(row) - Bottom(visible);
    else if (row.y() < visible.y())
        dy = row.y() - visible.y();
    // ScrollBy may clamp the move, so without bPartialOK the result is checked again against the
    // new visible part.
    ScrollBy(QSize(0, dy));
    if (bPartialOK)
        return true;
    GetViewRect(&visible, true);
    return RectInside(m_mapItemToBoundRect.at(nItem), visible);
}

// Does nothing and returns false with no items or no client area.
bool COXSHBListCtrl::ScrollBy(QSize size)
{
    if (GetItemCount() == 0 || IsRectEmpty(rect()))
        return false;
    int dx = size.width();
    int dy = size.height();
    const int nTop = GetTopIndex();
    // The reference row is one beyond the top row in the direction of travel, so GetScrollRange
    // lets that row reach the view top.
    int nRef = nTop;
    if (dy < 0)
        nRef = nTop <= 0 ? nTop : nTop - 1;
    else if (dy > 0)
        nRef = nTop == GetItemCount() - 1 ? nTop : nTop + 1;
    QRect range;
    if (!GetScrollRange(&range, nRef))
        return false;
    const QRect view = GetViewArea();
    const QRect moved = view.translated(m_ptOrigin.width() + dx, m_ptOrigin.height() + dy);
    const int nCurrentTop = view.y() + m_ptOrigin.height();
    // Each direction is clamped so the view stays inside the range, e.g. scrolling up by 50 with
    // only 20 pixels above stops after 20.
    if (dy < 0 && moved.y() < range.y())
        dy = std::min(0, range.y() - nCurrentTop);
    else if (dy > 0 && Bottom(moved) > Bottom(range))
        dy = std::max(0, Bottom(range) - (Bottom(view) + m_ptOrigin.height()));
    const int nCurrentLeft = view.x() + m_ptOrigin.width();
    if (dx < 0 && moved.x() < range.x())
        dx = std::min(0, range.x() - nCurrentLeft);
    else if (dx > 0 && Right(moved) > Right(range))
        dx = std::max(0, Right(range) - (Right(view) + m_ptOrigin.width()));
    // Nothing moved, so false and no repaint.
    if (dx == 0 && dy == 0)
        return false;
    // Only the origin and button rectangles change; the row maps stay in unscrolled coordinates.
    m_ptOrigin += QSize(dx, dy);
    CalculateScrollRects();
    RedrawWindow();
    return true;
}

// The distance that puts the row's top at the view top: a row at 300 with the view at 2 and an
// offset of 100 needs 198.
void COXSHBListCtrl::ScrollRowToTop(int nItem)
{
    const auto it = m_mapItemToBoundRect.find(nItem);
    if (it != m_mapItemToBoundRect.end())
        ScrollBy(QSize(0, it->second.y() - GetViewArea().y() - m_ptOrigin.height()));
}

// The same for the row's bottom against the view bottom; ScrollBy's clamping still applies to
// both.
void COXSHBListCtrl::ScrollRowBottomToViewBottom(int nItem)
{
    const auto it = m_mapItemToBoundRect.find(nItem);
    if (it != m_mapItemToBoundRect.end())
        ScrollBy(QSize(0, Bottom(it->second) - Bottom(GetViewArea()) - m_ptOrigin.height()));
}

void COXSHBListCtrl::RedrawRect(const QRect& r)
{
    // An empty rectangle is ignored; a visible list repaints at once, a hidden one only queues the
    // update.
    if (IsRectEmpty(r))
        return;
    if (isVisible())
        repaint(r);
    else
        update(r);
}

void COXSHBListCtrl::RedrawWindow()
{
    if (isVisible())
        repaint();
    else
        update();
}

// Repaints only the image and label, not the gaps in the row; out-of-range indices, -1 included,
// return false, so callers pass a possibly missing index freely.
bool COXSHBListCtrl::RedrawItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    QRect image, label;
    GetItemRect(nItem, &image, LVIR_ICON);
    GetItemRect(nItem, &label, LVIR_LABEL);
    RedrawRect(image);
    RedrawRect(label);
    return true;
}

// Stops at the first index out of range and returns false.
bool COXSHBListCtrl::RedrawItems(int nFirst, int nLast)
{
    for (int i = nFirst; i <= nLast; ++i) {
        if (!RedrawItem(i))
            return false;
    }
    return true;
}

// ---- painting

void COXSHBListCtrl::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    QRegion clip(rect());
    // The buttons are drawn first and cut out of the clip so rows and marker never paint over
    // them.
    if (!(GetBarStyle() & SHBS_NOSCROLL)) {
        DrawScrollButtons(&painter);
        if (!IsRectEmpty(m_rectTopScroll))
            clip -= m_rectTopScroll;
        if (!IsRectEmpty(m_rectBottomScroll))
            clip -= m_rectBottomScroll;
    }
    painter.setClipRegion(clip);

    // XOR with each scrolled row leaves only the space between and around rows, so the background
    // is filled there and the rows fill themselves.
    QRegion background(rect());
    for (const auto& [i, row] : m_mapItemToBoundRect)
        background ^= row.translated(-m_ptOrigin.width(), -m_ptOrigin.height());
    const QColor bk = toQColor(GetBkColour());
    for (const QRect& r : background)
        painter.fillRect(r, bk);

    for (const auto& [i, row] : m_mapItemToBoundRect) {
        const QRect place = row.translated(-m_ptOrigin.width(), -m_ptOrigin.height());
        // Rows off the client area or outside the repainted region are skipped.
        if (IsRectEmpty(place) || !e->region().intersects(place))
            continue;
        // Each row is drawn off-screen and copied in one piece.
        QPixmap buffer(place.size());
        buffer.fill(bk);
        QPainter dc(&buffer);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = m_nID;
        dis.itemID = unsigned(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_DEFAULT;
        dis.hwndItem = this;
        dis.hDC = &dc;
        dis.rcItem = QRect(QPoint(0, 0), place.size());
        dis.itemData = 0;
        DrawItem(&dis);
        dc.end();
        painter.drawPixmap(place.topLeft(), buffer);
    }
    // The insertion marker is drawn last, over the rows.
    DrawPlaceHolder(&painter);
}

void COXSHBListCtrl::DrawItem(DRAWITEMSTRUCT* pDIS)
{
    const int nItem = int(pDIS->itemID);
    // The owner may draw the item itself and say so with a nonzero result; while the drag image is
    // being made it is not asked, so the built-in drawing is used.
    if (!m_bCreatingDragImage && SendSHBNotification(SHBNC_DRAWITEM, nItem, reinterpret_cast<intptr_t>(pDIS)))
        return;
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    QPainter* pDC = pDIS->hDC;
    const QRect rcItem = pDIS->rcItem;
    // All positions are relative to rcItem, the top-left of the buffer the row is drawn into.
    FillSolidRect(pDC, rcItem, GetBkColour());
    const QPoint offset = rcItem.topLeft();
    const bool bLarge = GetView() != SHBV_SMALLICONS;
    const CImageList* pImages = bLarge ? m_pImageListNormal : m_pImageListSmall;
    const int nImage = GetItemImage(nItem);
    // GetItemImage has already checked the image list for the current view.
    if (pImages && nImage >= 0) {
        const QRect image = m_mapItemToImageRect[nItem].translated(offset);
        pImages->Draw(pDC, nImage, image.topLeft() + QPoint(IMAGE_SPACE, IMAGE_SPACE), ILD_TRANSPARENT);
    }
    const QRect label = m_mapItemToTextRect[nItem].translated(offset);
    const QString text = GetItemText(nItem);
    if (!IsRectEmpty(label) && !text.isEmpty()) {
        QFont font = labelFont();
        // The hot item is underlined only with SHBS_HOTITEMUNDERLINE and never in the drag image.
        if ((GetBarStyle() & SHBS_HOTITEMUNDERLINE) && nItem == m_nHotItem && !m_bCreatingDragImage)
            font.setUnderline(true);
        pDC->setPen(toQColor(GetTextColour()));
        // Large labels wrap and centre inside a 2-pixel inset with an ellipsis; small ones are one
        // line, centred vertically.
        if (bLarge) {
            QRect r = label.adjusted(2, 2, -2, -2);
            DrawText(pDC, font, text, r, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
        } else {
            QRect r = label;
            DrawText(pDC, font, text, r, DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void COXSHBListCtrl::DrawScrollButtons(QPainter* pDC)
{
    // A button looks pressed only with the cursor on it, it being the one scrolling, and either
    // the left button held or auto-scrolling running.
    if (GetBarStyle() & SHBS_NOSCROLL)
        return; // scroll buttons won't be displayed - SHBS_NOSCROLL style is set
    const QPoint cursor = cursorPos();
    const bool bPressed = leftButtonDown() || m_bAutoScrolling;
    if (!IsRectEmpty(m_rectTopScroll))
        DrawScrollButton(pDC, m_rectTopScroll, true, m_rectTopScroll.contains(cursor) && m_bScrollingUp && bPressed);
    if (!IsRectEmpty(m_rectBottomScroll))
        DrawScrollButton(pDC, m_rectBottomScroll, false,
                         m_rectBottomScroll.contains(cursor) && m_bScrollingDown && bPressed);
}

// ---- tracked items

int COXSHBListCtrl::SetDownItem(int nItem)
{
    if (nItem == m_nDownItem)
        return m_nDownItem;
    if (SendSHBNotification(SHBNC_DOWNITEMCHANGING, nItem, 0))
        return m_nDownItem;
    const int previous = m_nDownItem;
    m_nDownItem = nItem;
    return previous;
}

// Works like SetDownItem and also keeps the item it replaced in m_nLastHotItem.
int COXSHBListCtrl::SetHotItem(int nItem)
{
    if (nItem == m_nHotItem)
        return m_nHotItem;
    if (SendSHBNotification(SHBNC_HOTITEMCHANGING, nItem, 0))
        return m_nHotItem;
    const int previous = m_nHotItem;
    m_nLastHotItem = previous;
    m_nHotItem = nItem;
    return previous;
}

// There is no check for the same item, so re-choosing the selection notifies again; the keyboard
// item moves with the selection, and both old and new items are repainted.
int COXSHBListCtrl::SetSelectedItem(int nItem)
{
    if (SendSHBNotification(SHBNC_SELECTCHANGING, nItem, 0))
        return m_nSelectedItem;
    const int previous = m_nSelectedItem;
    m_nSelectedItem = nItem;
    m_nKeyItem = nItem;
    RedrawItem(previous);
    RedrawItem(nItem);
    return previous;
}

// ---- mouse

QPoint COXSHBListCtrl::cursorPos() const
{
    return mapFromGlobal(QCursor::pos());
}

bool COXSHBListCtrl::leftButtonDown() const
{
    return (QApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void COXSHBListCtrl::onLeftButtonDown(QPoint point)
{
    // The parent is shown first.
    if (QWidget* pParent = parentWidget())
        pParent->show();
    int nFlags = 0;
    const int nItem = HitTest(point, &nFlags, false);
    // Only a press on image or label (not the bare row sides) makes the item the down item.
    if (nItem >= 0 && nFlags != -1) {
        const int nPrevious = SetDownItem(nItem);
        // The press point and item are kept for the drag threshold; with a drag image, the
        // cursor's offset inside the item bounds becomes the image's hotspot.
        if (!(GetBarStyle() & SHBS_NOITEMDRAG)) {
            m_ptClickedLButton = point;
            m_nPressedItem = nItem;
            if (GetBarStyle() & SHBS_ITEMDRAGIMAGE) {
                QRect bounds;
                GetItemRect(nItem, &bounds, LVIR_BOUNDS);
                m_ptDragImage = point - bounds.topLeft();
            }
        }
        RedrawItem(nItem);
        RedrawItem(nPrevious);
    }
    // A press on a button starts click-scrolling; a press elsewhere ends any hover auto-scroll.
    if (nFlags == SHBLC_ONUPBUTTON)
        StartScrolling(true);
    else if (nFlags == SHBLC_ONDOWNBUTTON)
        StartScrolling(false);
    else if (m_bAutoScrolling)
        StopScrolling();
}

// Only the left button is acted on.
void COXSHBListCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        onLeftButtonDown(e->position().toPoint());
    // Right and middle presses are swallowed; the context menu comes from the bar.
}

// A double click is handled as one more press; there is no separate double-click action.
void COXSHBListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        onLeftButtonDown(e->position().toPoint());
}

// Selection happens on release, and only over the item that received the press: pressing item 2
// and releasing on item 3 selects nothing. Clearing the pressed item stops UpdateHotItem from
// starting a drag later.
void COXSHBListCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint point = e->position().toPoint();
    m_nPressedItem = -1;
    int nFlags = 0;
    const int nItem = HitTest(point, &nFlags, false);
    if (nItem >= 0 && nFlags != -1 && nItem == m_nDownItem)
        SetSelectedItem(nItem);
    RedrawItem(nItem);
    if (m_bScrollingUp || m_bScrollingDown)
        StopScrolling();
}

// The keys walk the items as the mouse does: the arrows move the hot item,
// Return or Space chooses it as a click would.
int COXSHBListCtrl::KeyItem() const
{
    // The keyboard item when it is valid, else the selection; -1 when neither names an item.
    const int count = GetItemCount();
    const int current = m_nKeyItem >= 0 && m_nKeyItem < count ? m_nKeyItem : m_nSelectedItem;
    return current >= 0 && current < count ? current : -1;
}

void COXSHBListCtrl::keyPressEvent(QKeyEvent* e)
{
    const int count = GetItemCount();
    const int current = KeyItem();
    int next = current;
    // With no current item any arrow goes to item 0; otherwise the move stops at the ends, so Down
    // on item 3 of 4 stays on 3.
    switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        next = current < 0 ? 0 : qMin(current + 1, count - 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        next = current < 0 ? 0 : qMax(current - 1, 0);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Return, Enter or Space choose the current item as a click would; with no item the key is
        // ignored so the parent can use it.
        if (current >= 0)
            SetSelectedItem(current);
        else
            e->ignore();
        return;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // An empty list changes nothing, which also covers End giving -1.
    if (count <= 0)
        return;
    // Arrows move only the keyboard and hot items; the selection changes only when a key chooses.
    m_nKeyItem = next;
    const int previous = SetHotItem(next);
    RedrawItem(previous);
    RedrawItem(m_nHotItem);
}

void COXSHBListCtrl::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    // Hover tracking pauses while an item label or a group is being edited.
    if (m_nEditItem == -1 && (!m_pShortcutBar || m_pShortcutBar->GetEditedGroup() == 0))
        CheckMouseOver();
}

// Runs on mouse moves and on each hover tick. widgetAt gives the topmost widget, so the cursor
// over a child such as the edit counts as away.
void COXSHBListCtrl::CheckMouseOver()
{
    const QWidget* pUnder = QApplication::widgetAt(QCursor::pos());
    if (pUnder == this && isEnabled()) {
        if (!m_hoverTimer.isActive())
            m_hoverTimer.start(SHBLC_HOVERINTERVAL, this);
        m_nCheckMouseTimerId = SHBLC_HOVERTIMER;
        m_bMouseIsOver = true;
        UpdateHotItem();
    } else if (leftButtonDown()) {
        m_bMouseIsOver = false;
        UpdateHotItem();
    } else {
        // Outside with no button held, the timer stops and the hot item clears.
        killHoverTimer();
        m_bMouseIsOver = false;
        const int nOld = m_nHotItem;
        SetHotItem(-1);
        RedrawItem(nOld);
    }
}

void COXSHBListCtrl::UpdateHotItem()
{
    const QPoint point = cursorPos();
    int nFlags = 0;
    const int nItem = HitTest(point, &nFlags, false);
    // An item becomes hot only while the cursor is over the list and on its image or label.
    const int nNewHot = (!m_bMouseIsOver || nFlags == -1 || nFlags == SHBLC_ONIMAGEANDTEXT) ? -1 : nItem;
    const int nOldHot = m_nHotItem;
    SetHotItem(nNewHot);
    const QPoint moved = point - m_ptClickedLButton;
    // A drag starts when none is running, the cursor is on the pressed item, dragging is allowed
    // and the move passes DRAG_THRESHOLD; the hotspot moves by the same amount.
    if (m_nDragItem == -1 && nNewHot >= 0 && !(GetBarStyle() & SHBS_NOITEMDRAG) && m_nPressedItem == nNewHot &&
        std::abs(moved.x()) + std::abs(moved.y()) > DRAG_THRESHOLD) {
        m_ptDragImage += moved;
        SetDragItem(nNewHot);
    }
    // The pressed item is forgotten unless the button is still down with no drag yet, so one press
    // starts at most one drag.
    if (!(leftButtonDown() && m_nDragItem == -1))
        m_nPressedItem = -1;
    if (m_nHotItem != nOldHot) {
        RedrawItem(m_nHotItem);
        RedrawItem(nOldHot);
    }
    // A scrolling button left by the cursor is repainted so it no longer looks pressed.
    if (m_bScrollingUp && nFlags != SHBLC_ONUPBUTTON)
        RedrawRect(m_rectTopScroll);
    if (m_bScrollingDown && nFlags != SHBLC_ONDOWNBUTTON)
        RedrawRect(m_rectBottomScroll);
    // With SHBS_SCROLLONHOVER, resting on a button starts auto-scrolling, but not during an item
    // drag.
    if ((GetBarStyle() & SHBS_SCROLLONHOVER) && m_nDragItem == -1) {
        if (nFlags == SHBLC_ONUPBUTTON && !m_bScrollingUp)
            StartScrolling(true, true);
        else if (nFlags == SHBLC_ONDOWNBUTTON && !m_bScrollingDown)
            StartScrolling(false, true);
    }
    // Auto-scrolling stops as soon as the cursor leaves its button.
    if (m_bAutoScrolling && ((m_bScrollingUp && nFlags != SHBLC_ONUPBUTTON) ||
                             (m_bScrollingDown && nFlags != SHBLC_ONDOWNBUTTON)))
        StopScrolling();
}

void COXSHBListCtrl::killHoverTimer()
{
    m_hoverTimer.stop();
    m_nCheckMouseTimerId = 0;
}

void COXSHBListCtrl::killScrollTimer()
{
    m_scrollTimer.stop();
    m_nScrollTimerId = 0;
}

// Any running scroll stops first, and the down item is cleared so a press that started scrolling
// selects nothing.
void COXSHBListCtrl::StartScrolling(bool bScrollingUp, bool bAutoScrolling)
{
    if (m_bScrollingUp || m_bScrollingDown)
        StopScrolling();
    const int nOld = SetDownItem(-1);
    RedrawItem(nOld);
    if (bScrollingUp)
        m_bScrollingUp = true;
    else
        m_bScrollingDown = true;
    m_bAutoScrolling = bAutoScrolling;
    RedrawRect(bScrollingUp ? m_rectTopScroll : m_rectBottomScroll);
    // The first step is taken at once, except during a drag-and-drop, where only the timer
    // scrolls.
    if (!m_bDragDropOperation) {
        const int nTop = GetTopIndex();
        const int nCount = GetItemCount();
        if (nTop >= 0) {
            const int n = GetCountPerPage();
            // Down: a last row at the top gets its bottom aligned; otherwise the row one short of
            // a page is brought up, at least one row: top 3 with 5 per page brings row 7 to the
            // top, within the last row.
            if (!bScrollingUp) {
                if (nTop == nCount - 1)
                    ScrollRowBottomToViewBottom(nTop);
                else
                    ScrollRowToTop(std::min(n < 2 ? nTop + 1 : nTop + n - 1, nCount - 1));
            } else {
                const int nVisibleTop = GetViewArea().y() + m_ptOrigin.height();
                // Up: a fully visible top row makes the list go back a page; one cut off at the
                // top is just aligned.
                if (m_mapItemToBoundRect[nTop].y() >= nVisibleTop)
                    ScrollRowToTop(std::max(0, nTop - n));
                else
                    ScrollRowToTop(nTop);
            }
        }
    }
    // A click scrolls at the scroll delay; hovering or an OLE drag at the
    // auto-scroll delay, four times faster while an OLE drag is over the list.
    int nDelay = m_pShortcutBar ? m_pShortcutBar->GetScrollDelay() : 200;
    if (bAutoScrolling) {
        nDelay = m_pShortcutBar ? m_pShortcutBar->GetAutoScrollDelay() : 400;
        if (m_bDragDropOperation)
            nDelay /= 4;
    }
    // A delay of 0 or less from the bar is raised to 1 millisecond.
    m_nScrollTimerId = SHBLC_SCROLLTIMER;
    m_scrollTimer.start(std::max(1, nDelay), this);
}

// Both buttons are repainted before all scroll flags are cleared.
void COXSHBListCtrl::StopScrolling()
{
    killScrollTimer();
    RedrawRect(m_rectTopScroll);
    RedrawRect(m_rectBottomScroll);
    m_bScrollingUp = false;
    m_bScrollingDown = false;
    m_bAutoScrolling = false;
}

void COXSHBListCtrl::OnScrollTimer()
{
    int nFlags = 0;
    HitTest(cursorPos(), &nFlags, false);
    // During a drag-and-drop each tick scrolls wherever the cursor is, since StartScrolling was
    // entered from the edge bands; otherwise the cursor must be on the active button.
    const bool bOnActive = m_bDragDropOperation || (m_bScrollingUp && nFlags == SHBLC_ONUPBUTTON) ||
                           (m_bScrollingDown && nFlags == SHBLC_ONDOWNBUTTON);
    if (bOnActive) {
        RedrawRect(m_bScrollingUp ? m_rectTopScroll : m_rectBottomScroll);
        const int nTop = GetTopIndex();
        const int nCount = GetItemCount();
        if (m_bScrollingUp) {
            // Scrolling up with no row at the top brings the last row there; a top row cut off is
            // aligned, else the one before it comes up.
            if (nTop == -1) {
                ScrollRowToTop(nCount - 1);
            } else {
                const int nVisibleTop = GetViewArea().y() + m_ptOrigin.height();
                if (m_mapItemToBoundRect[nTop].y() < nVisibleTop)
                    ScrollRowToTop(nTop);
                else
                    ScrollRowToTop(std::max(0, nTop - 1));
            }
        } else if (m_bScrollingDown && nTop >= 0) {
            // Scrolling down brings the next row to the top, or aligns the last row's bottom with
            // the view bottom.
            if (nTop == nCount - 1)
                ScrollRowBottomToViewBottom(nTop);
            else
                ScrollRowToTop(nTop + 1);
        }
    }
    // Once the active direction's button has gone the end is reached and scrolling stops.
    if ((m_bScrollingUp && IsRectEmpty(m_rectTopScroll)) || (m_bScrollingDown && IsRectEmpty(m_rectBottomScroll)))
        StopScrolling();
}

void COXSHBListCtrl::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_scrollTimer.timerId()) {
        OnScrollTimer();
        return;
    }
    if (e->timerId() == m_hoverTimer.timerId()) {
        // The hover check is posted, not run here, so it happens from the event queue; it is
        // skipped while a drag-and-drop is over the list.
        if (!m_bDragDropOperation)
            PostShbMessage(this, SHBMSG_LISTCHECKHOVER);
        return;
    }
    QWidget::timerEvent(e);
}

void COXSHBListCtrl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Rows depend on the width, so every resize lays them out again.
    CalculateBoundRects();
}

// ---- renaming

COXSHBEdit* COXSHBListCtrl::EditLabel(int nItem)
{
    // Requires SHBS_EDITITEMS; an index out of range gives null.
    if (!(GetBarStyle() & SHBS_EDITITEMS))
        return nullptr; // cannot edit item - SHBS_EDITITEMS style wasn't set
    if (nItem < 0 || nItem >= GetItemCount())
        return nullptr;
    // An edit already open is finished first and its item forgotten.
    if (m_nEditItem != -1) {
        m_edit.FinishEdit(true);
        m_nEditItem = -1;
    }
    QString text = GetItemText(nItem);
    // The owner may refuse the edit, and receives a pointer to the text so it can change what is
    // shown in the edit.
    if (SendSHBNotification(SHBNC_BEGINITEMEDIT, nItem, reinterpret_cast<intptr_t>(&text)))
        return nullptr;
    QRect label;
    if (!GetItemRect(nItem, &label, LVIR_LABEL))
        return nullptr; // failed to get item text rectangle
    // An item with no label gets one measured for a single space, placed beside or below its
    // image, so there is room to type.
    if (IsRectEmpty(label)) {
        QRect icon, row;
        if (!GetItemRect(nItem, &icon, LVIR_ICON))
            return nullptr; // failed to get item image rectangle
        if (!GetItemRect(nItem, &row, -1))
            return nullptr; // failed to get full item rectangle
        QRect image = IsRectEmpty(icon) ? QRect() : icon.translated(-row.topLeft());
        label = CalculateTextRect(QStringLiteral(" "), image, row.width()).translated(row.topLeft());
    }
    const QRect client = rect();
    const QRect area = RectLTRB(client.x(), client.y() + VIEW_MARGIN, Right(client), Bottom(client) - VIEW_MARGIN);
    // The label must lie wholly inside the view area, otherwise no edit starts; a caller can
    // scroll it into view with EnsureItemVisible first.
    if (IsRectEmpty(label) || !RectInside(label, area))
        return nullptr; // failed to edit - item text rectangle is not entirely visible
    const bool bLarge = GetView() != SHBV_SMALLICONS;
    // Small view moves the edit 2 pixels left and keeps it inside the view area.
    if (!bLarge)
        label = IntersectRect(label.translated(-2, 0), area);

    SHBE_DISPLAY display;
    display.nMask = 0xFF;
    display.lpText = text;
    display.rectDisplay = label;
    display.bGrowWhileTyping = true;
    display.ptSelectionStart = 0;
    display.ptSelectionEnd = -1;
    display.pFont = labelFont();
    QRect minRect = label;
    QRect maxRect;
    // Large view: a centred multi-line edit that may grow downwards over the full width; a label
    // under 10 pixels wide is widened to 10 around its centre.
    if (bLarge) {
        display.dwStyle = WS_BORDER | ES_AUTOVSCROLL | ES_MULTILINE | ES_CENTER;
        maxRect = RectLTRB(area.x(), label.y(), Right(area), Bottom(area));
        if (minRect.width() < 10) {
            const int left = (label.x() - 10 + Right(label)) / 2;
            minRect = RectLTRB(left, label.y(), left + 10, Bottom(label));
        }
        maxRect = RectLTRB(std::min(maxRect.x(), minRect.x()), maxRect.y(), std::max(Right(maxRect), Right(minRect)),
                           Bottom(maxRect));
    } else {
        // Small view: a one-line edit that may grow to the right up to the view edge; a narrow
        // label is widened to 10 pixels to the right.
        display.dwStyle = WS_BORDER | ES_AUTOHSCROLL;
        maxRect = RectLTRB(label.x(), label.y(), Right(area), Bottom(label));
        if (minRect.width() < 10)
            minRect = RectLTRB(label.x(), label.y(), label.x() + 10, Bottom(label));
        maxRect = RectLTRB(maxRect.x(), maxRect.y(), std::max(Right(maxRect), Right(minRect)), Bottom(maxRect));
    }
    display.rectMin = minRect;
    display.rectMax = maxRect;
    // The item counts as being edited only once StartEdit succeeds.
    if (!m_edit.StartEdit(&display))
        return nullptr; // COXSHBListCtrl::EditLabel: COXSHBEdit::StartEdit failed
    m_nEditItem = nItem;
    return &m_edit;
}

void COXSHBListCtrl::OnChangeItemText(const SHBE_ENDEDIT* pEndEdit)
{
    // The item is forgotten whether or not the text is kept, so hover tracking resumes.
    const int nItem = m_nEditItem;
    m_nEditItem = -1;
    if (!pEndEdit->bSave || nItem < 0)
        return;
    QString text = m_edit.GetWindowText();
    // The owner may reject the new text or change it through the pointer before it is stored.
    if (SendSHBNotification(SHBNC_ENDITEMEDIT, nItem, reinterpret_cast<intptr_t>(&text)))
        return;
    SetItemText(nItem, text); // failed to set text to item: %s
}

// ---- tooltips, context menu, messages

int COXSHBListCtrl::OnToolHitTest(QPoint point, QRect* pToolRect) const
{
    // No tooltips without SHBS_TOOLTIPS; only the image or label of an item counts, scroll buttons
    // are ignored.
    if (!(GetBarStyle() & SHBS_TOOLTIPS))
        return -1;
    int nFlags = 0;
    const int nItem = HitTest(point, &nFlags, true);
    if (nItem < 0 || nFlags == -1)
        return -1;
    if (pToolRect)
        GetItemRect(nItem, pToolRect, LVIR_BOUNDS);
    // Tool ids are item index plus 1, so item 0 has id 1; the rectangle is the item bounds, so the
    // tip follows the cursor off the item.
    return nItem + 1;
}

void COXSHBListCtrl::showToolTip(QHelpEvent* e)
{
    QRect r;
    const int nId = OnToolHitTest(e->pos(), &r);
    if (nId <= 0) {
        QToolTip::hideText();
        e->ignore();
        return;
    }
    SHB_TIPTEXT tip;
    // The text comes from the owner: a string pointer set in the record wins over its buffer,
    // which is cut to SHB_TIPTEXT_BUFFER characters.
    SendSHBNotification(SHBNC_ITEMTIP, nId - 1, reinterpret_cast<intptr_t>(&tip));
    const QString text = tip.lpszText ? *tip.lpszText : tip.szText.left(SHB_TIPTEXT_BUFFER);
    // Empty text shows no tip.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(e->globalPos(), text, this, r);
}

void COXSHBListCtrl::FillContextMenu(SHB_MENUREQUEST* pRequest)
{
    // Only requests for this bar and group are answered, and only for a point on an item's image
    // or label while editing is allowed.
    if (!pRequest || !pRequest->pMenu || !m_pShortcutBar || pRequest->pShortcutBar != m_pShortcutBar ||
        pRequest->hGroup != m_hGroup)
        return;
    int nFlags = 0;
    const int nItem = HitTest(mapFromGlobal(pRequest->point), &nFlags, false);
    if (nItem < 0 || nFlags == -1 || !(GetBarStyle() & SHBS_EDITITEMS))
        return;
    QMenu* pMenu = pRequest->pMenu;
    // A separator goes in only when the menu already has entries.
    if (!pMenu->isEmpty())
        pMenu->addSeparator();
    // The command ids travel in each action's data for whoever runs the menu.
    pMenu->addAction(QStringLiteral("Rename Item"))->setData(ID_SHB_RENAMEITEM);
    pMenu->addAction(QStringLiteral("Remove Item"))->setData(ID_SHB_REMOVEITEM);
}

bool COXSHBListCtrl::handleMessage(CShbMessage* m)
{
    switch (m->message) {
    // Attaching works only when the parent is a bar; the group id comes in lParam and the layout
    // is redone with the bar's view and font.
    case SHBMSG_ATTACHGROUP:
        if (auto* pBar = qobject_cast<COXShortcutBar*>(parentWidget())) {
            m_hGroup = SHBGROUPID(m->lParam);
            m_pShortcutBar = pBar;
            CalculateBoundRects();
        }
        m->result = 0;
        return true;
    case SHBMSG_GROUPCHANGED:
        // A changed descriptor relayouts; a changed view scrolls back to the top and lays out
        // again, with the origin forced to zero even if ScrollBy clamped.
        if (m->lParam & SHBGI_DESCRIPTOR)
            CalculateBoundRects();
        if (m->lParam & SHBGI_VIEW) {
            ScrollBy(QSize(-m_ptOrigin.width(), -m_ptOrigin.height()));
            m_ptOrigin = QSize(0, 0);
            CalculateBoundRects();
        }
        RedrawWindow();
        m->result = 0;
        return true;
    case SHBMSG_BARCHANGED:
        // Button size or bar style can add, remove or resize scroll buttons.
        if (m->lParam & (SHBCHG_SCROLLBUTTONSIZE | SHBCHG_BARSTYLE))
            CalculateScrollRects();
        if (m->lParam & SHBCHG_BARSTYLE)
            RedrawWindow();
        m->result = 0;
        return true;
    // Posted by the hover timer.
    case SHBMSG_LISTCHECKHOVER:
        CheckMouseOver();
        return true;
    // Posted by SetDragItem, so the drag runs after the mouse handler that started it has
    // returned.
    case SHBMSG_LISTBEGINDRAG:
        OnBeginItemOleDrag(int(m->wParam), reinterpret_cast<QMimeData*>(m->lParam));
        return true;
    case SHBMSG_OLEDRAGENTER:
        m->result = OnOleDragEnter(m->wParam, reinterpret_cast<SHB_DROPEVENT*>(m->lParam));
        return true;
    case SHBMSG_OLEDRAGOVER:
        m->result = OnOleDragOver(m->wParam, reinterpret_cast<SHB_DROPEVENT*>(m->lParam));
        return true;
    case SHBMSG_OLEDRAGLEAVE:
        m->result = OnOleDragLeave(m->wParam, reinterpret_cast<SHB_DROPEVENT*>(m->lParam));
        return true;
    case SHBMSG_OLEDROP:
        m->result = OnOleDrop(m->wParam, reinterpret_cast<SHB_DROPEVENT*>(m->lParam));
        return true;
    case SHBMSG_FILLCONTEXTMENU:
        FillContextMenu(reinterpret_cast<SHB_MENUREQUEST*>(m->lParam));
        m->result = 0;
        return true;
    // Only the end-edit notification from this list's own edit is handled; any other falls through
    // to QWidget::event.
    case WM_NOTIFY: {
        const auto* pEnd = reinterpret_cast<const SHBE_ENDEDIT*>(m->lParam);
        if (m->wParam == SHB_IDCEDIT && pEnd && pEnd->code == SHBEN_ENDEDIT && pEnd->hwndFrom == &m_edit) {
            OnChangeItemText(pEnd);
            m->result = 0;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool COXSHBListCtrl::event(QEvent* e)
{
    if (e->type() == CShbMessage::Type())
        return handleMessage(static_cast<CShbMessage*>(e)) || QWidget::event(e);
    if (e->type() == QEvent::ShortcutOverride) {
        // The keys that walk and choose items are the list's own while it
        // has the keyboard, not the window's accelerators; the keys that
        // choose only while an item is there to be chosen, so that with
        // none the window's Return (Enter Frequency) keeps working.
        const auto* key = static_cast<QKeyEvent*>(e);
        static const int walk[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Home, Qt::Key_End};
        static const int choose[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
        // Any modifier except the keypad one leaves the key to the window, so Ctrl+Down or
        // Shift+Home stay shortcuts while keypad Enter counts as plain.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool walks = std::find(std::begin(walk), std::end(walk), key->key()) != std::end(walk);
        const bool chooses = std::find(std::begin(choose), std::end(choose), key->key()) != std::end(choose);
        if (plain && (walks || (chooses && KeyItem() >= 0))) {
            e->accept();
            return true;
        }
    }
    // Tooltips are answered here and never passed on.
    if (e->type() == QEvent::ToolTip) {
        showToolTip(static_cast<QHelpEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::Leave) {
        // Leaving is also noticed by the hover timer; this only makes it prompt.
        if (!leftButtonDown() && m_nHotItem != -1) {
            const int nOld = m_nHotItem;
            SetHotItem(-1);
            RedrawItem(nOld);
        }
    }
    return QWidget::event(e);
}

// ---- drag sources and targets

COleDropSource* COXSHBListCtrl::GetDropSource()
{
    COleDropSource* pSource = nullptr;
    // The owner may supply its own drop source; it is used only when the result is nonzero and the
    // pointer is set.
    if (SendSHBNotification(SHBNC_GETDROPSOURCE, -1, reinterpret_cast<intptr_t>(&pSource)) && pSource)
        return pSource;
    // The built-in source gets its owner set each time it is handed out.
    m_oleDropSource.SetOwner(this);
    return &m_oleDropSource;
}

COleDropTarget* COXSHBListCtrl::GetDropTarget()
{
    COleDropTarget* pTarget = nullptr;
    // As with the source, the owner's target is used only when offered; otherwise the built-in
    // one.
    if (SendSHBNotification(SHBNC_GETDROPTARGET, -1, reinterpret_cast<intptr_t>(&pTarget)) && pTarget)
        return pTarget;
    return &m_oleDropTarget;
}

int COXSHBListCtrl::SetDragItem(int nItem)
{
    // The index is stored before anything else; -1 or an index out of range ends there with no
    // notification.
    if (nItem == m_nDragItem)
        return m_nDragItem;
    const int previous = m_nDragItem;
    m_nDragItem = nItem;
    if (nItem == -1 || nItem >= GetItemCount())
        return previous;

    // The owner may move the hotspot through the pointer.
    SendSHBNotification(SHBNC_ITEMDRAG, nItem, reinterpret_cast<intptr_t>(&m_ptDragImage));
    auto* pData = new QMimeData;
    // Until the drag takes it over, the data belongs to the list.
    pData->setParent(this);
    // Plain text of the item goes along for targets that take only text.
    pData->setText(GetItemText(nItem));

    SHB_EXTRADATA extra;
    // The owner may add extra bytes to the block through SHBNC_GETDRAGDATA.
    SendSHBNotification(SHBNC_GETDRAGDATA, nItem, reinterpret_cast<intptr_t>(&extra));
    CShbChildItemBlock block;
    block.strText = GetItemText(nItem);
    // The item data is cut to 32 bits in the block.
    block.nItemData = uint32_t(GetItemData(nItem));
    const int nImage = m_items[size_t(nItem)].image;
    if (nImage >= 0) {
        // A copy of the image is added from each created list that holds the index: kind 0 from
        // the normal list, kind 1 from the small one.
        const CImageList* lists[2] = {m_pImageListNormal, m_pImageListSmall};
        for (uint32_t nKind = 0; nKind < 2; ++nKind) {
            if (!lists[nKind] || !lists[nKind]->IsCreated() || nImage >= lists[nKind]->GetImageCount())
                continue;
            CShbChildItemBlock::Image image;
            image.nKind = nKind;
            image.blob = COXShortcutBar::CopyImageFromIL(lists[nKind], nImage);
            if (!image.blob.isEmpty())
                block.images.push_back(image);
        }
    }
    if (extra.nDataSize > 0 && extra.pData)
        block.extra = QByteArray(extra.pData, qsizetype(extra.nDataSize));
    pData->setData(ShbChildItemMimeType(), block.Encode());
    // The drag itself starts when the posted message arrives.
    PostShbMessage(this, SHBMSG_LISTBEGINDRAG, uintptr_t(nItem), reinterpret_cast<intptr_t>(pData));
    return previous;
}

QPixmap COXSHBListCtrl::CreateDragImage(int nItem)
{
    const auto row = m_mapItemToBoundRect.find(nItem);
    if (row == m_mapItemToBoundRect.end() || IsRectEmpty(row->second))
        return QPixmap();
    // The flag makes DrawItem skip owner drawing and the hot underline.
    m_bCreatingDragImage = true;
    QPixmap whole(row->second.size());
    const COLORREF clrBk = GetBkColour();
    whole.fill(toQColor(clrBk));
    {
        QPainter dc(&whole);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = m_nID;
        dis.itemID = unsigned(nItem);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_DEFAULT;
        dis.hwndItem = this;
        dis.hDC = &dc;
        dis.rcItem = QRect(QPoint(0, 0), row->second.size());
        DrawItem(&dis);
    }
    m_bCreatingDragImage = false;
    // Image and label are relative to the row, which matches the pixmap, so the crop takes just
    // the item.
    const QRect bounds = UnionRect(m_mapItemToImageRect[nItem], m_mapItemToTextRect[nItem]);
    if (IsRectEmpty(bounds))
        return QPixmap();
    QPixmap image = whole.copy(bounds);
    // The background colour is the mask colour.
    image.setMask(image.createMaskFromColor(toQColor(clrBk), Qt::MaskInColor));
    return image;
}

void COXSHBListCtrl::OnBeginItemOleDrag(int nItem, QMimeData* pDataSource)
{
    if (!pDataSource)
        return;
    // The item may have gone while the message waited, or the owner may veto; the data is then
    // deleted and the drag cleared.
    if (nItem < 0 || nItem >= GetItemCount() ||
        SendSHBNotification(SHBNC_BEGINITEMOLEDRAG, nItem, reinterpret_cast<intptr_t>(pDataSource))) {
        delete pDataSource;
        m_nDragItem = -1;
        return;
    }
    SetDownItem(-1);
    RedrawItem(nItem);
    // Marks this list as the source so its own OnOleDrop keeps the item data and the insertion
    // index.
    m_bDragDropOwner = true;
    const bool bImage = (GetBarStyle() & SHBS_ITEMDRAGIMAGE) != 0;
    if (bImage)
        m_dragImage = CreateDragImage(nItem);

    // The parent is cleared before the data is handed to DoDragDrop.
    pDataSource->setParent(nullptr);
    COleDropSource* pSource = GetDropSource();
    const QPointer<COXSHBListCtrl> self(this);
    const DROPEFFECT dropEffect = pSource->DoDragDrop(this, pDataSource, DROPEFFECT_COPY | DROPEFFECT_MOVE,
                                                      bImage ? m_dragImage : QPixmap(), m_ptDragImage);
    // The list can be destroyed during the drag; then nothing more is touched.
    if (!self)
        return;
    // An insertion index still set means the drop landed in this list, since OnOleDrop leaves it
    // set for its own drops.
    finishOwnDrag(nItem, dropEffect, m_nInsertItemBefore != -1);
}

void COXSHBListCtrl::finishOwnDrag(int nItem, DROPEFFECT dropEffect, bool bDroppedHere)
{
    // A move deletes the source; a drop in this list at or before it shifted it down: dragging
    // item 4 to before item 1 leaves the old copy at 5, which is the one deleted, while dragging
    // item 1 to before 4 leaves it at 1.
    if (dropEffect == DROPEFFECT_MOVE) {
        // A drop into this list before the item moved the old entry down by one.
        if (m_nInsertItemBefore != -1 && m_nInsertItemBefore <= nItem)
            ++nItem;
        DeleteItem(nItem);
    }
    m_nInsertItemBefore = -1;
    m_bDragDropOwner = false;
    m_bDragDropOperation = false;
    m_dragImage = QPixmap();
    SetDragItem(-1);
    if (dropEffect == DROPEFFECT_MOVE || (dropEffect == DROPEFFECT_COPY && bDroppedHere))
        RedrawWindow();

    const QPoint point = cursorPos();
    Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // The drag loop took the real button release, so one is sent here at the cursor;
    // mouseReleaseEvent then clears the pressed item and stops scrolling, and selects nothing
    // since the down item is -1.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), QPointF(mapToGlobal(point)), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(this, &release);
    // The owner hears how the drag ended; drops into other lists are reported from their OnOleDrop
    // instead.
    SendSHBNotification(SHBNC_ENDITEMOLEDRAG, 0, intptr_t(dropEffect));
}

// Position p means inserting before item p; outside 0 to the item count the rectangle is empty, so
// -1 repaints nothing.
QRect COXSHBListCtrl::GetPlaceHolderRect(int nPosition) const
{
    const int nCount = GetItemCount();
    if (nPosition < 0 || nPosition > nCount)
        return QRect();
    const QRect client = rect();
    // Position 0, or an empty list, gives a 10-pixel band at the top of the client area,
    // regardless of scrolling.
    if (nPosition == 0 || nCount == 0)
        return RectLTRB(client.x(), client.y(), Right(client), client.y() + 10);
    // The end position gives a 10-pixel band ending 2 pixels below the last row.
    if (nPosition == nCount) {
        const int nBottom = Bottom(m_mapItemToBoundRect.at(nCount - 1)) - m_ptOrigin.height() + 2;
        return RectLTRB(client.x(), nBottom - 10, Right(client), nBottom);
    }
    // Between items the band covers the ROW_GAP above item p plus 4 pixels above and 5 below.
    const int nGapBottom = m_mapItemToBoundRect.at(nPosition).y() - m_ptOrigin.height();
    const int nGapTop = nGapBottom - ROW_GAP;
    return RectLTRB(client.x(), nGapTop - 4, Right(client), nGapBottom + 5);
}

void COXSHBListCtrl::DrawPlaceHolder(QPainter* pDC)
{
    const int p = m_nInsertItemBefore;
    const int nCount = GetItemCount();
    if (p < 0 || p > nCount)
        return;
    const QRect r = GetPlaceHolderRect(p);
    if (IsRectEmpty(r))
        return;
    // The marker is black unless the background is close to black, then white.
    const COLORREF clr = COXShortcutBar::ColoursAlike(RGB(0, 0, 0), GetBkColour(), 64) ? RGB(255, 255, 255)
                                                                                       : RGB(0, 0, 0);
    const QColor colour = toQColor(clr);
    const int L = r.x(), T = r.y(), R = Right(r), B = Bottom(r);
    auto hline = [&](int x, int y, int len) {
        if (len > 0)
            pDC->fillRect(QRect(x, y, len, 1), colour);
    };
    // At the top, a line along the top edge with triangles at both ends narrowing downwards over
    // 10 rows; at the end, the same mirrored upwards from the bottom edge.
    if (p == 0 || nCount == 0) {
        hline(L, T, R - L);
        for (int i = 1; i <= 10; ++i) {
            hline(L, T + i, 10 - i);
            hline(R - (10 - i), T + i, 10 - i);
        }
    } else if (p == nCount) {
        hline(L, B - 1, R - L);
        for (int i = 1; i <= 10; ++i) {
            hline(L, B - i, 10 - i);
            hline(R - (10 - i), B - i, 10 - i);
        }
    } else {
        // Between rows, a line through the middle with 7-pixel arrowheads above and below at both
        // ends.
        const int M = (T + B) / 2;
        hline(L, M, R - L);
        for (int i = 1; i <= 7; ++i) {
            hline(L, M + i, 7 - i);
            hline(R - (7 - i), M + i, 7 - i);
            hline(L, M - i, 7 - i);
            hline(R - (7 - i), M - i, 7 - i);
        }
    }
}

intptr_t COXSHBListCtrl::OnOleDragEnter(uintptr_t wParam, SHB_DROPEVENT* pEvent)
{
    // With SHBS_NOOLEDROP the list returns 0, leaving the message unhandled.
    if (GetBarStyle() & SHBS_NOOLEDROP)
        return 0;
    // Marking the drag-and-drop makes inserts skip their repaint and the hover timer skip its
    // check.
    m_bDragDropOperation = true;
    const int nOld = m_nHotItem;
    SetHotItem(-1);
    RedrawItem(nOld);
    // The owner may handle the entry itself; otherwise it is treated as a first drag-over.
    if (SendSHBNotification(SHBNC_OLEDRAGENTER, -1, reinterpret_cast<intptr_t>(pEvent)))
        return 1;
    return OnOleDragOver(wParam, pEvent);
}

intptr_t COXSHBListCtrl::OnOleDragOver(uintptr_t, SHB_DROPEVENT* pEvent)
{
    if (GetBarStyle() & SHBS_NOOLEDROP)
        return 0;
    if (SendSHBNotification(SHBNC_OLEDRAGOVER, -1, reinterpret_cast<intptr_t>(pEvent)))
        return 1;
    m_bDragDropOperation = true;
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    int nPosition = -1;
    const QPoint point = pEvent->point;
    const int nCount = GetItemCount();
    // Only child-item blocks can be dropped.
    if (pEvent->pDataObject && pEvent->pDataObject->hasFormat(ShbChildItemMimeType())) {
        const QPoint q = point + QPoint(m_ptOrigin.width(), m_ptOrigin.height());
        const QRect view = GetViewArea();
        const QRect client = rect();
        const QRect area = RectLTRB(client.x(), client.y() + VIEW_MARGIN, Right(client), Bottom(client) - VIEW_MARGIN);
        // Empty list or above the first row gives position 0; below the last row gives the end.
        if (nCount == 0 || q.y() <= view.y() + m_ptOrigin.height()) {
            nPosition = 0;
        } else if (q.y() >= Bottom(m_mapItemToBoundRect.at(nCount - 1))) {
            nPosition = nCount;
        } else if (area.contains(point)) {
            bool bOnRow = false;
            for (const auto& [i, row] : m_mapItemToBoundRect) {
                if (row.y() <= q.y() && q.y() < Bottom(row)) {
                    bOnRow = true;
                    break;
                }
            }
            // Over a row there is no position and so no drop; in a gap the nearest row below takes
            // it, meaning insert before that row, or the end when none is found.
            if (!bOnRow) {
                LVFINDINFO find;
                find.flags = LVFI_NEARESTXY;
                find.pt = point;
                find.vkDirection = VK_DOWN;
                nPosition = FindItem(&find, -1);
                if (nPosition == -1)
                    nPosition = nCount;
            }
        }
        // Ctrl makes the drop a copy, otherwise a move.
        if (nPosition != -1)
            dropEffect = (pEvent->dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }

    const int nHeight = rect().height();
    // The top and bottom bands start auto-scrolling when that direction's button exists; elsewhere
    // auto-scrolling stops.
    if (point.y() < OLE_SCROLL_ZONE) {
        if (!m_bScrollingUp && !IsRectEmpty(m_rectTopScroll))
            StartScrolling(true, true);
    } else if (point.y() >= nHeight - OLE_SCROLL_ZONE) {
        if (!m_bScrollingDown && !IsRectEmpty(m_rectBottomScroll))
            StartScrolling(false, true);
    } else if (m_bAutoScrolling) {
        StopScrolling();
    }

    // Both the old and the new marker areas are repainted.
    if (nPosition != m_nInsertItemBefore) {
        const QRect oldRect = GetPlaceHolderRect(m_nInsertItemBefore);
        m_nInsertItemBefore = nPosition;
        RedrawRect(oldRect);
        RedrawRect(GetPlaceHolderRect(nPosition));
    }
    pEvent->result = intptr_t(dropEffect);
    return 1;
}

intptr_t COXSHBListCtrl::OnOleDragLeave(uintptr_t, SHB_DROPEVENT* pEvent)
{
    if (GetBarStyle() & SHBS_NOOLEDROP)
        return 0;
    // When the owner handles the leave, the marker is left as it is and only the drag-and-drop
    // flag is cleared.
    if (SendSHBNotification(SHBNC_OLEDRAGLEAVE, -1, reinterpret_cast<intptr_t>(pEvent))) {
        m_bDragDropOperation = false;
        return 1;
    }
    // The marker is taken down and auto-scrolling stopped.
    const QRect oldRect = GetPlaceHolderRect(m_nInsertItemBefore);
    m_nInsertItemBefore = -1;
    RedrawRect(oldRect);
    if (m_bAutoScrolling)
        StopScrolling();
    m_bDragDropOperation = false;
    return 1;
}

intptr_t COXSHBListCtrl::OnOleDrop(uintptr_t, SHB_DROPEVENT* pEvent)
{
    if (GetBarStyle() & SHBS_NOOLEDROP)
        return 0;
    if (SendSHBNotification(SHBNC_OLEDROP, -1, reinterpret_cast<intptr_t>(pEvent))) {
        m_bDragDropOperation = false;
        return 1;
    }
    const bool bOwn = m_bDragDropOwner;
    bool bResult = false;
    CShbChildItemBlock block;
    // A block from any process is checked whole before anything is taken from it.
    if ((pEvent->dropEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) && m_nInsertItemBefore != -1 &&
        pEvent->pDataObject && pEvent->pDataObject->hasFormat(ShbChildItemMimeType()) &&
        block.Decode(pEvent->pDataObject->data(ShbChildItemMimeType()))) {
        const int nPosition = std::min(m_nInsertItemBefore, GetItemCount());
        int nLastImage = -1;
        for (const CShbChildItemBlock::Image& image : block.images) {
            // Each image goes to the list of its kind; a missing one is replaced by the list's own
            // and set as the list for that kind once the copy succeeds.
            const int nType = image.nKind == 0 ? LVSIL_NORMAL : LVSIL_SMALL;
            CImageList* pTarget = GetImageList(nType);
            int nIndex = -1;
            if (pTarget && pTarget->IsCreated()) {
                nIndex = COXShortcutBar::CopyImageToIL(pTarget, image.blob);
            } else {
                CImageList* pOwn = nType == LVSIL_NORMAL ? &m_ilLarge : &m_ilSmall;
                nIndex = COXShortcutBar::CopyImageToIL(pOwn, image.blob);
                if (nIndex >= 0)
                    SetImageList(pOwn, nType);
            }
            // The item uses the index of the last image that copied, which is the small one when
            // the block carries both.
            if (nIndex >= 0)
                nLastImage = nIndex;
        }
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = nPosition;
        item.pszText = block.strText;
        if (nLastImage >= 0) {
            item.mask |= LVIF_IMAGE;
            item.iImage = nLastImage;
        }
        // Item data is kept only when the item came from this list.
        if (bOwn) {
            item.mask |= LVIF_PARAM;
            item.lParam = intptr_t(block.nItemData);
        }
        const int nInserted = InsertItem(&item);
        if (nInserted >= 0) {
            // Extra bytes reach the owner with the insertion position.
            if (!block.extra.isEmpty()) {
                SHB_EXTRADATA extra;
                extra.nDataSize = uint32_t(block.extra.size());
                extra.pData = block.extra.constData();
                SendSHBNotification(SHBNC_DROPDATA, nPosition, reinterpret_cast<intptr_t>(&extra));
            }
            bResult = true;
        }
    }
    // A drop from elsewhere, or one that failed, clears or repaints the marker here; a successful
    // own drop keeps the index for finishOwnDrag.
    if (!bOwn || !bResult) {
        const QRect oldRect = GetPlaceHolderRect(m_nInsertItemBefore);
        if (!bOwn)
            m_nInsertItemBefore = -1;
        RedrawRect(oldRect);
        RedrawWindow();
    }
    pEvent->result = bResult ? 1 : 0;
    m_bDragDropOperation = false;
    // A drop from another list ends here with the effect or 0; an own drop is reported by
    // finishOwnDrag.
    if (!bOwn)
        SendSHBNotification(SHBNC_ENDITEMOLEDRAG, -1, bResult ? intptr_t(pEvent->dropEffect) : 0);
    return 1;
}
