/*
 * Keeps a vertical stack of group headers in which at most one group is expanded; that group's
 * window (the bar's own list, or a caller's child window that replaces it) fills the free space
 * under its header. Each group record sits in m_mapHandleToInfo under a handle that is never
 * reused, and its nOrder places it at position 0 … count-1. LayoutGroups turns those orders into
 * header rectangles and the child area, and paintEvent, HitTest and ExpandGroup all read what it
 * produced, so each change of order, height or size is followed by LayoutGroups and then
 * ShowChildWnd. Listeners receive notifications through the notify signal, and a non-zero result
 * vetoes the step or replaces the default handling. Item calls are passed on to the group's
 * COXSHBListCtrl.
 */
#include "shared/shortcutbar/OXShortcutBar.h"

#include "shared/WinDraw.h"
#include "shared/shortcutbar/OXSHBListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

using namespace winapi;

namespace {
// Hidden flag of CopyGroupInfo.
constexpr int COPY_CLEAR = 1;
// Set when the destination is the caller's record being filled from a stored group: orders are
// then not swapped with other groups, child windows are not re-verified, and the caller's
// descriptor mask picks the descriptor fields to fill.
constexpr int COPY_FETCH = 2;
// Set when a stored group is being changed by the caller's record: every field named in the source
// mask is written, and a new order swaps places with the group that held it.
constexpr int COPY_SET = 4;
} // namespace

// The bar's default header font, used by GetGroupHeaderTextFont for any group whose descriptor
// sets no header font.
COXShortcutBar::COXShortcutBar()
{
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setPixelSize(11);
    m_font.setWeight(QFont::Normal);
    m_font.setStyleHint(QFont::SansSerif);
    // Without tracking, mouseMoveEvent would come only while a button is held, and hovering over a
    // header could never start the hover-expand timer.
    setMouseTracking(true);
    // paintEvent fills every pixel outside the child area (background plus headers), and the child
    // area is covered by the group's window, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(ClassName());
}

// Lists are deleted here explicitly rather than left to QObject child cleanup, so no list outlives
// the maps that refer to it.
COXShortcutBar::~COXShortcutBar()
{
    // The parent may be going away too: no notifications from here on.
    blockSignals(true);
    // Stopping the shared timer here means no hover or hold tick can reach timerEvent while the
    // maps are being emptied.
    m_timer.stop();
    m_pDragImage.reset();
    for (auto& [hGroup, pList] : m_mapHandleToListCtrl)
        delete pList;
    m_mapHandleToListCtrl.clear();
    m_mapHandleToInfo.clear();
    m_descriptors.clear();
    // m_pRegisteredTarget is set only when registration succeeded in InitShortcutBar, so only a
    // target that was actually registered is revoked.
    if (m_pRegisteredTarget)
        m_pRegisteredTarget->Revoke();
}

// Requires a parent; the style check and the editor setup must both succeed before the bar is
// shown. Visibility comes only from WS_VISIBLE in dwStyle, and the bar's control id (nID) is also
// the idFrom of every notification.
bool COXShortcutBar::Create(QWidget* pParentWnd, const QRect& rect, uint32_t dwBarStyle, unsigned nID,
                            uint32_t dwStyle, uint32_t dwExStyle)
{
    if (!pParentWnd)
        return false; // COXShortcutBar::Create: failed to create the shortcut bar control
    setParent(pParentWnd);
    setGeometry(rect);
    m_nID = nID;
    ShbSetControlId(this, nID);
    // A style of 0x8000 or above is rejected here and fails the whole creation.
    if (!SetBarStyle(dwBarStyle))
        return false;
    if (!InitShortcutBar())
        return false; // COXShortcutBar::Create: failed to initialize the shortcut bar
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

// Only the editor is required. If no drop target registers, the bar still works and simply accepts
// no drops.
bool COXShortcutBar::InitShortcutBar()
{
    if (!CreateEditor())
        return false; // COXShortcutBar::InitShortcutBar: failed to create edit control
    COleDropTarget* pTarget = ProvideDropTarget();
    if (pTarget && pTarget->Register(this))
        m_pRegisteredTarget = pTarget;
    return true;
}

// Safe to call twice: an editor that already exists is kept.
bool COXShortcutBar::CreateEditor()
{
    if (m_edit.IsCreated())
        return true;
    // The header editor is a child of the bar with the SHB_IDCEDIT id, which is the id event()
    // checks when the edit reports its end through WM_NOTIFY.
    return m_edit.Create(WS_BORDER, QRect(), this, SHB_IDCEDIT);
}

// A listener can supply its own target by writing it through the pointer in lParam and returning
// non-zero. If it returns zero, or leaves the pointer null, the bar's own m_dropTarget is used.
COleDropTarget* COXShortcutBar::ProvideDropTarget()
{
    COleDropTarget* pTarget = nullptr;
    if (SendSHBNotification(SHBNC_GETDROPTARGET, 0, reinterpret_cast<intptr_t>(&pTarget)) && pTarget)
        return pTarget;
    return &m_dropTarget;
}

// The bar fills in the sender fields so that listeners need not. With no listener connected, the
// result stays 0, which every caller treats as "go ahead".
intptr_t COXShortcutBar::Notify(SHB_NOTIFY* pNotify)
{
    pNotify->hwndFrom = this;
    pNotify->idFrom = m_nID;
    intptr_t result = 0;
    emit notify(pNotify, &result);
    return result;
}

// Bar-level notifications are about groups, so the item is always -1 here.
intptr_t COXShortcutBar::SendSHBNotification(unsigned nCode, SHBGROUPID hGroup, intptr_t lParam)
{
    SHB_NOTIFY nm;
    nm.code = nCode;
    nm.hGroup = hGroup;
    nm.nItem = -1;
    nm.lParam = lParam;
    return Notify(&nm);
}

// Rejects styles at or above 0x8000. An accepted style is broadcast with SHBCHG_BARSTYLE so that
// child lists re-read it, then the bar repaints.
bool COXShortcutBar::SetBarStyle(uint32_t dwBarStyle)
{
    if (dwBarStyle >= 0x8000)
        return false; // COXShortcutBar::VerifyBarStyle: unspecified Shortcut Bar was used
    m_dwBarStyle = dwBarStyle;
    SendBarChanged(SHBCHG_BARSTYLE);
    update();
    return true;
}

// Only the pointer is swapped; the previous list is returned to the caller, and nothing in the bar
// deletes either list.
CImageList* COXShortcutBar::SetImageList(CImageList* pImageList)
{
    CImageList* previous = m_pImageList;
    m_pImageList = pImageList;
    return previous;
}

// findChildren searches recursively, so every descendant receives SHBMSG_BARCHANGED: the group
// lists, caller child windows, the header editor and their own children. nSetting names the
// setting that changed.
void COXShortcutBar::SendBarChanged(unsigned nSetting)
{
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        SendShbMessage(w, SHBMSG_BARCHANGED, 0, nSetting);
}

// The spacing between headers changes where every header and the child area sit, so the layout is
// redone and the expanded window is moved into the new child area before the repaint.
int COXShortcutBar::SetGroupSpacing(int nGroupSpacing)
{
    const int previous = m_nGroupMargin;
    if (previous != nGroupSpacing) {
        m_nGroupMargin = nGroupSpacing;
        LayoutGroups();
        ShowChildWnd(m_hExpandedGroup, false);
        update();
        SendBarChanged(SHBCHG_GROUPSPACING);
    }
    return previous;
}

// Margins shrink the child area inside the space LayoutGroups gives the expanded group; a call
// with unchanged margins returns early and broadcasts nothing.
QMargins COXShortcutBar::SetChildMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    const QMargins previous = m_rectChildMargins;
    const QMargins margins(nLeft, nTop, nRight, nBottom);
    if (margins == previous)
        return previous;
    m_rectChildMargins = margins;
    LayoutGroups();
    ShowChildWnd(m_hExpandedGroup, false);
    update();
    SendBarChanged(SHBCHG_CHILDMARGINS);
    return previous;
}

// Stored and announced to child windows only; the bar's own geometry does not depend on it, so
// nothing is laid out again.
QSize COXShortcutBar::SetScrollButtonSize(QSize size)
{
    const QSize previous = m_sizeScrollButton;
    if (previous != size) {
        m_sizeScrollButton = size;
        SendBarChanged(SHBCHG_SCROLLBUTTONSIZE);
    }
    return previous;
}

// The delay is stored and announced with SHBCHG_SCROLLDELAY; the bar itself runs no scrolling with
// it.
int COXShortcutBar::SetScrollDelay(int nDelay)
{
    const int previous = m_nScrollingDelay;
    if (previous != nDelay) {
        m_nScrollingDelay = nDelay;
        SendBarChanged(SHBCHG_SCROLLDELAY);
    }
    return previous;
}

// Stored and announced with SHBCHG_AUTOSCROLLDELAY for the group windows; the previous value is
// returned whether or not it changed.
int COXShortcutBar::SetAutoScrollDelay(int nDelay)
{
    const int previous = m_nAutoScrollingDelay;
    if (previous != nDelay) {
        m_nAutoScrollingDelay = nDelay;
        SendBarChanged(SHBCHG_AUTOSCROLLDELAY);
    }
    return previous;
}

// The delay read by mouseMoveEvent for hover expansion, and a quarter of it by OnOleDragOver. Only
// timers started later use the new value.
int COXShortcutBar::SetHoverExpandDelay(int nDelay)
{
    const int previous = m_nAutoExpandDelay;
    if (previous != nDelay) {
        m_nAutoExpandDelay = nDelay;
        SendBarChanged(SHBCHG_HOVEREXPANDDELAY);
    }
    return previous;
}

// ---- validation and copying of group records

bool COXShortcutBar::VerifyMask(unsigned nMask) const
{
    // COXShortcutBar::VerifyMask: unknown mask specified
    return (nMask & ~SHBGI_ALL) == 0;
}

// Fails for every index until a created image list has been set. Example: with a list of 4 images,
// 0 … 3 pass and 4 fails.
bool COXShortcutBar::VerifyImage(int nImage) const
{
    // COXShortcutBar::VerifyImage: image list wasn't set / image number %d is out of range
    return m_pImageList && m_pImageList->IsCreated() && nImage >= 0 && nImage < m_pImageList->GetImageCount();
}

// Accepts everything from SHBGI_ORDER_SORTED up to one less than the group count. Example: with 3
// groups, positions 0 … 2 pass and 3 fails, so appending must use SHBGI_ORDER_LAST or no order at
// all.
bool COXShortcutBar::VerifyOrder(int nOrder) const
{
    // COXShortcutBar::VerifyOrder: order number %d is out of range: 0 ... %d
    return nOrder >= SHBGI_ORDER_SORTED && nOrder < GetGroupCount();
}

// The four views are 0 … 3; any other value is rejected.
bool COXShortcutBar::VerifyView(int nView) const
{
    // COXShortcutBar::VerifyView: unknown view specified
    return nView >= 0 && nView <= 3;
}

// A child window must exist, must not be a top-level window, and must already be parented by the
// bar, so callers reparent before attaching.
bool COXShortcutBar::VerifyChildWnd(const QWidget* pWnd) const
{
    // window wasn't created / WS_CHILD style must be specified / child window parent window in not this
    return pWnd && !pWnd->isWindow() && pWnd->parentWidget() == this;
}

// Only the fields named in the mask are checked; unnamed fields may hold any value.
bool COXShortcutBar::VerifyGroupInfo(const SHB_GROUPINFO* pInfo) const
{
    if (!pInfo || !VerifyMask(pInfo->nMask))
        return false;
    const unsigned mask = pInfo->nMask;
    if ((mask & SHBGI_IMAGE) && !VerifyImage(pInfo->nImage))
        return false;
    if ((mask & SHBGI_EXPANDEDIMAGE) && !VerifyImage(pInfo->nImageExpanded))
        return false;
    if ((mask & SHBGI_ORDER) && !VerifyOrder(pInfo->nOrder))
        return false;
    if ((mask & SHBGI_VIEW) && !VerifyView(pInfo->nView))
        return false;
    if ((mask & SHBGI_CHILDWND) && !VerifyChildWnd(pInfo->pChildWnd))
        return false;
    return true;
}

// The bar owns every descriptor through m_descriptors until it is destroyed, and the pointer stays
// valid that long because the vector moves only the owning pointers.
SHB_DESCRIPTOR* COXShortcutBar::AddDescriptor()
{
    m_descriptors.push_back(std::make_unique<SHB_DESCRIPTOR>());
    return m_descriptors.back().get();
}

// Copies only the fields named in nMask and then adds those bits to the destination's mask, so a
// destination collects fields over several calls. Example: a descriptor holding SHBD_BKCOLOUR that
// receives SHBD_TEXTCOLOUR afterwards holds both.
bool COXShortcutBar::CopyDescriptor(SHB_DESCRIPTOR* pDest, const SHB_DESCRIPTOR* pSource, unsigned nMask) const
{
    if (!pDest || !pSource)
        return false;
    if (nMask & SHBD_BKCOLOUR)
        pDest->clrBackground = pSource->clrBackground;
    if (nMask & SHBD_TEXTCOLOUR)
        pDest->clrText = pSource->clrText;
    if (nMask & SHBD_HEADERBKCOLOUR)
        pDest->clrHeaderBackground = pSource->clrHeaderBackground;
    if (nMask & SHBD_HEADERTEXTCOLOUR)
        pDest->clrHeaderText = pSource->clrHeaderText;
    if (nMask & SHBD_HEADERTEXTFORMAT)
        pDest->nHeaderTextFormat = pSource->nHeaderTextFormat;
    if (nMask & SHBD_TEXTFONT)
        pDest->lfText = pSource->lfText;
    if (nMask & SHBD_HEADERTEXTFONT)
        pDest->lfHeader = pSource->lfHeader;
    if (nMask & SHBD_HEADERHEIGHT)
        pDest->nHeaderHeight = pSource->nHeaderHeight;
    pDest->nMask |= nMask & 0xFF;
    return true;
}

// Has three modes. COPY_CLEAR resets the destination and takes every field the source mask names.
// COPY_SET merges the named fields into a stored record. With neither flag, the copy is a fetch
// limited to fields that both the caller asks for and the group has. A false return can leave the
// earlier fields already written.
bool COXShortcutBar::CopyGroupInfo(SHB_GROUPINFO* pDest, const SHB_GROUPINFO* pSource, int nFlags)
{
    if (!pDest || !pSource)
        return false;
    // A fetch writes into the caller's record, so it must not move other groups or re-check a
    // stored child window.
    const bool bFetch = (nFlags & COPY_FETCH) != 0;
    unsigned mask;
    // When a stored record is replaced as a whole, it keeps its place among
    // the groups unless a new order is given, so the orders stay 0 … count-1.
    const int nOldOrder = pDest->nOrder;
    const bool bHadOrder = (pDest->nMask & SHBGI_ORDER) != 0;
    if (nFlags & COPY_CLEAR) {
        *pDest = SHB_GROUPINFO();
        // With COPY_CLEAR the source mask decides everything, so a full fetch returns every field
        // the group holds.
        mask = pSource->nMask;
        if (!bFetch && bHadOrder && !(mask & SHBGI_ORDER)) {
            pDest->nOrder = nOldOrder;
            pDest->nMask |= SHBGI_ORDER;
        }
    } else if (nFlags & COPY_SET) {
        // Only the fields the caller names are changed; the rest of the stored record stays as it
        // was.
        mask = pSource->nMask;
    } else {
        // Fetching by the caller's mask: fields the group does not have are
        // reported absent rather than as made-up values.
        mask = pDest->nMask & pSource->nMask;
        pDest->nMask &= pSource->nMask;
    }

    if (mask & SHBGI_TEXT) {
        // An empty text is stored as a null string.
        pDest->strText = pSource->strText.isEmpty() ? QString() : pSource->strText;
        pDest->nMask |= SHBGI_TEXT;
    }
    if (mask & SHBGI_IMAGE) {
        // A negative image removes the image from the group instead of failing, so later reads
        // fall back to -1.
        if (pSource->nImage < 0) {
            pDest->nImage = -1;
            pDest->nMask &= ~SHBGI_IMAGE;
        } else {
            // A non-negative index must exist in the header image list; failing here aborts after
            // the text may already have been copied.
            if (!VerifyImage(pSource->nImage))
                return false;
            pDest->nImage = pSource->nImage;
            pDest->nMask |= SHBGI_IMAGE;
        }
    }
    if (mask & SHBGI_EXPANDEDIMAGE) {
        if (pSource->nImageExpanded < 0) {
            pDest->nImageExpanded = -1;
            pDest->nMask &= ~SHBGI_EXPANDEDIMAGE;
        } else {
            if (!VerifyImage(pSource->nImageExpanded))
                return false;
            pDest->nImageExpanded = pSource->nImageExpanded;
            pDest->nMask |= SHBGI_EXPANDEDIMAGE;
        }
    }
    if (mask & SHBGI_DATA) {
        pDest->lParam = pSource->lParam;
        pDest->nMask |= SHBGI_DATA;
    }
    if (mask & SHBGI_ORDER) {
        // The special order codes pass this check for fetches, but the branch below turns them
        // away when a stored record is being changed.
        if (!VerifyOrder(pSource->nOrder))
            return false;
        if (!bFetch) {
            // A stored group's order is always a real position.
            if (pSource->nOrder < 0)
                return false;
            // After COPY_CLEAR the destination has already been reset, so its position before the
            // call survives only in nOldOrder.
            const int nPrevious = (nFlags & COPY_CLEAR) ? nOldOrder : pDest->nOrder;
            // The new position is swapped with the group that held it, not shifted. Example: A 0,
            // B 1, C 2; setting C to 0 gives A order 2, so the result is C 0, B 1, A 2.
            if (nPrevious != pSource->nOrder) {
                for (auto& [h, pInfo] : m_mapHandleToInfo) {
                    if (pInfo.get() != pDest && (pInfo->nMask & SHBGI_ORDER) && pInfo->nOrder == pSource->nOrder) {
                        pInfo->nOrder = nPrevious;
                        break;
                    }
                }
            }
        }
        pDest->nOrder = pSource->nOrder;
        pDest->nMask |= SHBGI_ORDER;
    }
    if (mask & SHBGI_VIEW) {
        if (!VerifyView(pSource->nView))
            return false;
        pDest->nView = pSource->nView;
        pDest->nMask |= SHBGI_VIEW;
    }
    if (mask & SHBGI_CHILDWND) {
        if (pSource->pChildWnd) {
            // A stored child window was verified when it was set, so only a window that is being
            // stored is checked.
            if (!bFetch && !VerifyChildWnd(pSource->pChildWnd))
                return false;
            pDest->nMask |= SHBGI_CHILDWND;
        } else {
            // A null window clears the field; SetGroupInfo then gives the group back its own list.
            pDest->nMask &= ~SHBGI_CHILDWND;
        }
        pDest->pChildWnd = pSource->pChildWnd;
    }
    if (mask & SHBGI_DESCRIPTOR) {
        if (pSource->pDescriptor) {
            // A destination without a descriptor receives a new bar-owned one holding a full copy;
            // when fetching, this also attaches a bar-owned descriptor to the caller's record.
            if (!pDest->pDescriptor) {
                pDest->pDescriptor = AddDescriptor();
                *pDest->pDescriptor = *pSource->pDescriptor;
            } else {
                // When fetching, the caller's own descriptor mask picks the fields to fill; when
                // storing, the incoming descriptor's mask picks the fields to merge.
                const unsigned nDescMask = bFetch ? pDest->pDescriptor->nMask : pSource->pDescriptor->nMask;
                CopyDescriptor(pDest->pDescriptor, pSource->pDescriptor, nDescMask);
            }
            pDest->nMask |= SHBGI_DESCRIPTOR;
        } else {
            // Only the pointer is dropped; the descriptor itself stays owned by m_descriptors.
            pDest->pDescriptor = nullptr;
            pDest->nMask &= ~SHBGI_DESCRIPTOR;
        }
    }
    return true;
}

// Answers null for an unknown handle, and every public accessor tests this before reading a field.
SHB_GROUPINFO* COXShortcutBar::groupInfo(SHBGROUPID hGroup) const
{
    const auto it = m_mapHandleToInfo.find(hGroup);
    return it == m_mapHandleToInfo.end() ? nullptr : it->second.get();
}

// ---- groups

SHBGROUPID COXShortcutBar::NextGroupHandle()
{
    // Pre-increment gives each group a fresh handle that is never handed out again, even after its
    // group is removed.
    return ++m_nLastHandle;
}

// Steps, in order: a listener veto, validation, a copy into a new stored record, placement by
// order, and then the group's window. The group is not expanded here, and the handle is 0 on any
// failure.
SHBGROUPID COXShortcutBar::InsertGroup(const SHB_GROUPINFO* pGroupInfo)
{
    if (SendSHBNotification(SHBNC_INSERTINGGROUP, 0, reinterpret_cast<intptr_t>(pGroupInfo)))
        return 0;
    if (!VerifyGroupInfo(pGroupInfo))
        return 0;
    const SHBGROUPID hGroup = NextGroupHandle();
    auto pStored = std::make_unique<SHB_GROUPINFO>();
    // COPY_FETCH here keeps CopyGroupInfo from swapping orders with existing groups; the order is
    // assigned just below instead.
    if (!CopyGroupInfo(pStored.get(), pGroupInfo, COPY_CLEAR | COPY_FETCH))
        return 0;

    const int nCount = GetGroupCount();
    bool bSort = false;
    if (!(pGroupInfo->nMask & SHBGI_ORDER)) {
        // No order given means appending as the last group.
        pStored->nOrder = nCount;
    } else {
        const int nOrder = pGroupInfo->nOrder;
        if (nOrder == SHBGI_ORDER_SORTED) {
            // The group is appended first and then moved to its place by the sort just after it is
            // stored.
            pStored->nOrder = nCount;
            bSort = true;
        } else if (nOrder == SHBGI_ORDER_LAST) {
            pStored->nOrder = nCount;
        } else {
            // Every group at or after the target moves down by one. Example: orders 0, 1, 2 with
            // an insert at 1 become 0, 2, 3, and the new group takes 1.
            const int nAt = nOrder == SHBGI_ORDER_FIRST ? 0 : nOrder;
            for (auto& [h, pInfo] : m_mapHandleToInfo) {
                if (pInfo->nOrder >= nAt)
                    ++pInfo->nOrder;
            }
            pStored->nOrder = nAt;
        }
    }
    // Every stored group carries an order, which FindGroupByOrder and LayoutGroups depend on.
    pStored->nMask |= SHBGI_ORDER;
    QWidget* pChild = (pStored->nMask & SHBGI_CHILDWND) ? pStored->pChildWnd : nullptr;
    m_mapHandleToInfo[hGroup] = std::move(pStored);
    // Sorts the whole bar ascending by header text, ignoring case, so earlier positions of other
    // groups can change too.
    if (bSort)
        SortGroups(&COXShortcutBar::CompareHeadersNoCase, reinterpret_cast<intptr_t>(this), 1);

    if (!pChild) {
        m_mapHandleToListCtrl[hGroup] = new COXSHBListCtrl();
        // If the list cannot be created, the record is erased and every later order moves up by
        // one, so the orders stay 0 … count-1.
        if (!CreateGroupList(hGroup)) {
            delete m_mapHandleToListCtrl[hGroup];
            m_mapHandleToListCtrl.erase(hGroup);
            const int nOrder = m_mapHandleToInfo[hGroup]->nOrder;
            m_mapHandleToInfo.erase(hGroup);
            for (auto& [h, pInfo] : m_mapHandleToInfo) {
                if (pInfo->nOrder > nOrder)
                    --pInfo->nOrder;
            }
            return 0;
        }
    } else {
        // A caller's window stays hidden until its group is expanded, and it is told which group
        // it now belongs to.
        pChild->hide();
        SendShbMessage(pChild, SHBMSG_ATTACHGROUP, 0, intptr_t(hGroup));
    }
    LayoutGroups();
    return hGroup;
}

// -1 (0 for lParam, null for pointers) means "not given". An image sets both images, so an
// nImageExpanded of -1 clears the expanded image and the header falls back to nImage when open.
SHBGROUPID COXShortcutBar::InsertGroup(const QString& text, int nOrder, int nImage, int nImageExpanded,
                                       uint32_t lParam, int nView, SHB_DESCRIPTOR* pDescriptor, QWidget* pChildWnd)
{
    SHB_GROUPINFO info;
    // A null text is left out, while an empty but non-null text is given and then stored as null
    // by CopyGroupInfo.
    if (!text.isNull()) {
        info.strText = text;
        info.nMask |= SHBGI_TEXT;
    }
    if (nOrder != -1) {
        info.nOrder = nOrder;
        info.nMask |= SHBGI_ORDER;
    }
    if (nImage != -1) {
        info.nImage = nImage;
        info.nImageExpanded = nImageExpanded;
        info.nMask |= SHBGI_IMAGE | SHBGI_EXPANDEDIMAGE;
    }
    if (lParam != 0) {
        info.lParam = lParam;
        info.nMask |= SHBGI_DATA;
    }
    if (nView != -1) {
        info.nView = nView;
        info.nMask |= SHBGI_VIEW;
    }
    if (pDescriptor) {
        info.pDescriptor = pDescriptor;
        info.nMask |= SHBGI_DESCRIPTOR;
    }
    if (pChildWnd) {
        info.pChildWnd = pChildWnd;
        info.nMask |= SHBGI_CHILDWND;
    }
    return InsertGroup(&info);
}

// The list has no scroll bars of its own, shares the bar's image lists and allows a single
// selection. Its control id is the group handle, and it stays hidden until ShowChildWnd places it.
bool COXShortcutBar::CreateGroupList(SHBGROUPID hGroup)
{
    const auto it = m_mapHandleToListCtrl.find(hGroup);
    if (it == m_mapHandleToListCtrl.end() || !it->second)
        return false;
    COXSHBListCtrl* pList = it->second;
    if (!pList->Create(LVS_NOSCROLL | LVS_SHAREIMAGELISTS | LVS_SINGLESEL, QRect(), this, unsigned(hGroup)))
        return false;
    pList->hide();
    // The attach message tells the list its group, through which it later reads the bar's style,
    // view and colours.
    SendShbMessage(pList, SHBMSG_ATTACHGROUP, 0, intptr_t(hGroup));
    return true;
}

// Order of steps: a veto, ending a rename without saving, closing the order gap, detaching the
// window, clearing every tracked handle, choosing a new expanded group, and finally dropping the
// list. A caller's child window is only hidden, never deleted.
bool COXShortcutBar::RemoveGroup(SHBGROUPID hGroup)
{
    if (SendSHBNotification(SHBNC_DELETINGGROUP, hGroup))
        return false;
    SHB_GROUPINFO* pInfo = groupInfo(hGroup);
    if (!pInfo)
        return false;
    if (m_hEditGroup == hGroup) {
        m_edit.FinishEdit(false);
        m_hEditGroup = 0;
    }
    const int nOrder = pInfo->nOrder;
    // Later groups move up by one so that the orders stay contiguous.
    for (auto& [h, p] : m_mapHandleToInfo) {
        if (p->nOrder > nOrder)
            --p->nOrder;
    }
    // Looked up before the record is erased, because GetGroupWindow needs the group's record.
    if (QWidget* pWnd = GetGroupWindow(hGroup)) {
        pWnd->hide();
        SendShbMessage(pWnd, SHBMSG_GROUPREMOVED);
    }
    m_mapHandleToInfo.erase(hGroup);
    m_mapHandleToBoundRect.erase(hGroup);
    if (m_hDragGroup == hGroup)
        m_hDragGroup = 0;
    if (m_hDropHilightGroup == hGroup)
        m_hDropHilightGroup = 0;
    // Stops any hover expansion aimed at the removed header.
    if (m_hHotGroup == hGroup)
        KillHoverTimer();
    if (m_hPressedGroup == hGroup)
        m_hPressedGroup = 0;
    if (m_hSuspectGroup == hGroup)
        m_hSuspectGroup = 0;

    if (m_hExpandedGroup == hGroup) {
        m_hExpandedGroup = 0;
        if (m_mapHandleToInfo.empty()) {
            LayoutGroups();
            RedrawBar();
        } else {
            // The group that followed now holds the removed position; if the last group was
            // removed, the first one opens. Example: removing order 2 of 3 leaves 2 groups, so
            // order 0 opens; removing order 1 of 3 opens the group now at order 1.
            const int nNext = nOrder < GetGroupCount() ? nOrder : 0;
            LayoutGroups();
            ExpandGroup(FindGroupByOrder(nNext));
        }
    } else {
        LayoutGroups();
        ShowChildWnd(m_hExpandedGroup, true);
        RedrawBar();
    }

    // Done last, so that earlier steps could still reach the list through GetGroupWindow.
    const auto it = m_mapHandleToListCtrl.find(hGroup);
    if (it != m_mapHandleToListCtrl.end()) {
        COXSHBListCtrl* pList = it->second;
        m_mapHandleToListCtrl.erase(it);
        // The list may be the sender of what led here: free it once control returns.
        pList->hide();
        pList->deleteLater();
    }
    return true;
}

// The handles are copied first, because RemoveGroup erases from the map being walked. A vetoed
// group is kept, the loop goes on, and the result is then false.
bool COXShortcutBar::RemoveAllGroups()
{
    std::vector<SHBGROUPID> groups;
    for (const auto& [h, p] : m_mapHandleToInfo)
        groups.push_back(h);
    bool bResult = true;
    for (SHBGROUPID h : groups)
        bResult = RemoveGroup(h) && bResult;
    return bResult;
}

// The caller's mask names the fields wanted; with bSubstitute the record is reset and filled with
// every field the group has. Without it, fields the group lacks are dropped from the caller's
// mask.
bool COXShortcutBar::GetGroupInfo(SHBGROUPID hGroup, SHB_GROUPINFO* pGroupInfo, bool bSubstitute)
{
    if (!pGroupInfo || !VerifyMask(pGroupInfo->nMask))
        return false;
    const SHB_GROUPINFO* pStored = groupInfo(hGroup);
    if (!pStored)
        return false; // COXShortcutBar::GetGroupInfo: group wasn't created
    return CopyGroupInfo(pGroupInfo, pStored, COPY_FETCH | (bSubstitute ? COPY_CLEAR : 0));
}

// Merges the caller's fields into the stored record (or replaces it with bSubstitute), then fixes
// up the layout, the window that now represents the group and its visibility.
bool COXShortcutBar::SetGroupInfo(SHBGROUPID hGroup, const SHB_GROUPINFO* pGroupInfo, bool bSubstitute)
{
    SHB_GROUPINFO* pStored = groupInfo(hGroup);
    if (!pStored || !pGroupInfo || !VerifyMask(pGroupInfo->nMask))
        return false; // COXShortcutBar::SetGroupInfo: group wasn't created
    // Kept so that a window replaced by this call can be hidden and the new one redrawn.
    QWidget* pOldWnd = GetGroupWindow(hGroup);
    if (!CopyGroupInfo(pStored, pGroupInfo, COPY_SET | (bSubstitute ? COPY_CLEAR : 0)))
        return false;
    // Both order and descriptor (through the header height) move headers.
    if (pGroupInfo->nMask & (SHBGI_ORDER | SHBGI_DESCRIPTOR))
        LayoutGroups();
    // A new child window is told its group. The old list is kept in the map, hidden behind it, and
    // is used again once the child is removed.
    if ((pGroupInfo->nMask & SHBGI_CHILDWND) && pStored->pChildWnd) {
        SendShbMessage(pStored->pChildWnd, SHBMSG_ATTACHGROUP, 0, intptr_t(hGroup));
    } else if (!(pStored->nMask & SHBGI_CHILDWND) && !m_mapHandleToListCtrl.count(hGroup)) {
        // The group shows the bar's list again.
        m_mapHandleToListCtrl[hGroup] = new COXSHBListCtrl();
        if (!CreateGroupList(hGroup)) {
            delete m_mapHandleToListCtrl[hGroup];
            m_mapHandleToListCtrl.erase(hGroup);
            return false;
        }
    }
    // The window that now represents the group.
    QWidget* pWnd = GetGroupWindow(hGroup);
    if (pOldWnd && pOldWnd != pWnd)
        pOldWnd->hide();
    // Receives the mask of fields that changed, even when the window did not change.
    SendShbMessage(pWnd, SHBMSG_GROUPCHANGED, 0, intptr_t(pGroupInfo->nMask));
    // Only the expanded group may show its window.
    if (hGroup != m_hExpandedGroup && pWnd)
        pWnd->hide();
    // A new layout may move, or leave no room for, the expanded group's window.
    if (hGroup == m_hExpandedGroup || (pGroupInfo->nMask & (SHBGI_ORDER | SHBGI_DESCRIPTOR)))
        ShowChildWnd(m_hExpandedGroup, pOldWnd != pWnd);
    update();
    return true;
}

QString COXShortcutBar::GetGroupText(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    return p && (p->nMask & SHBGI_TEXT) ? p->strText : QString();
}

bool COXShortcutBar::SetGroupText(SHBGROUPID hGroup, const QString& text)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_TEXT;
    info.strText = text;
    return SetGroupInfo(hGroup, &info);
}

int COXShortcutBar::GetGroupImage(SHBGROUPID hGroup) const
{
    // -1 means the group has no image or does not exist.
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    return p && (p->nMask & SHBGI_IMAGE) ? p->nImage : -1;
}

bool COXShortcutBar::SetGroupImage(SHBGROUPID hGroup, int nImage)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_IMAGE;
    info.nImage = nImage;
    return SetGroupInfo(hGroup, &info);
}

// Falls back to the normal image, so a group with only SHBGI_IMAGE shows the same picture open and
// closed.
int COXShortcutBar::GetGroupExpandedImage(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    if (p && (p->nMask & SHBGI_EXPANDEDIMAGE))
        return p->nImageExpanded;
    return GetGroupImage(hGroup);
}

bool COXShortcutBar::SetGroupExpandedImage(SHBGROUPID hGroup, int nImage)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_EXPANDEDIMAGE;
    info.nImageExpanded = nImage;
    return SetGroupInfo(hGroup, &info);
}

uint32_t COXShortcutBar::GetGroupData(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    // A group whose data was never set reads as 0, the same as data set to 0.
    return p && (p->nMask & SHBGI_DATA) ? p->lParam : 0;
}

bool COXShortcutBar::SetGroupData(SHBGROUPID hGroup, uint32_t lParam)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_DATA;
    info.lParam = lParam;
    return SetGroupInfo(hGroup, &info);
}

int COXShortcutBar::GetGroupOrder(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    // Every stored group has an order, so -1 here only means the handle is unknown.
    return p && (p->nMask & SHBGI_ORDER) ? p->nOrder : -1;
}

bool COXShortcutBar::SetGroupOrder(SHBGROUPID hGroup, int nOrder)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_ORDER;
    info.nOrder = nOrder;
    return SetGroupInfo(hGroup, &info);
}

int COXShortcutBar::GetGroupView(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    if (!p)
        return -1;
    // A group with no stored view shows large icons; -1 only for an unknown group.
    return (p->nMask & SHBGI_VIEW) ? p->nView : SHBV_LARGEICONS;
}

bool COXShortcutBar::SetGroupView(SHBGROUPID hGroup, int nView)
{
    // Handle 0 means every group. The view is checked once up front, so a bad view fails before
    // anything changes, while a failure part way leaves the earlier groups changed.
    if (hGroup == 0) {
        if (!VerifyView(nView))
            return false;
        std::vector<SHBGROUPID> groups;
        for (const auto& [h, p] : m_mapHandleToInfo)
            groups.push_back(h);
        for (SHBGROUPID h : groups) {
            if (!SetGroupView(h, nView))
                return false;
        }
        return true;
    }
    SHB_GROUPINFO info;
    info.nMask = SHBGI_VIEW;
    info.nView = nView;
    return SetGroupInfo(hGroup, &info);
}

SHB_DESCRIPTOR* COXShortcutBar::GetGroupDescriptor(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    return p && (p->nMask & SHBGI_DESCRIPTOR) ? p->pDescriptor : nullptr;
}

bool COXShortcutBar::SetGroupDescriptor(SHBGROUPID hGroup, const SHB_DESCRIPTOR* pDescriptor)
{
    // Handle 0 applies the same fields to every group; each group merges them into its own
    // bar-owned descriptor instead of sharing the caller's.
    if (hGroup == 0) {
        std::vector<SHBGROUPID> groups;
        for (const auto& [h, p] : m_mapHandleToInfo)
            groups.push_back(h);
        for (SHBGROUPID h : groups) {
            if (!SetGroupDescriptor(h, pDescriptor))
                return false;
        }
        return true;
    }
    SHB_GROUPINFO info;
    info.nMask = SHBGI_DESCRIPTOR;
    info.pDescriptor = const_cast<SHB_DESCRIPTOR*>(pDescriptor);
    return SetGroupInfo(hGroup, &info);
}

QWidget* COXShortcutBar::GetGroupChildWnd(SHBGROUPID hGroup) const
{
    const SHB_GROUPINFO* p = groupInfo(hGroup);
    return p && (p->nMask & SHBGI_CHILDWND) ? p->pChildWnd : nullptr;
}

bool COXShortcutBar::SetGroupChildWnd(SHBGROUPID hGroup, QWidget* pChildWnd)
{
    SHB_GROUPINFO info;
    info.nMask = SHBGI_CHILDWND;
    info.pChildWnd = pChildWnd;
    return SetGroupInfo(hGroup, &info);
}

COXSHBListCtrl* COXShortcutBar::GetGroupListCtrl(SHBGROUPID hGroup) const
{
    const auto it = m_mapHandleToListCtrl.find(hGroup);
    return it == m_mapHandleToListCtrl.end() ? nullptr : it->second;
}

// A caller's child window takes priority over the bar's list, which may still exist hidden behind
// it.
QWidget* COXShortcutBar::GetGroupWindow(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return nullptr;
    if (QWidget* pChild = GetGroupChildWnd(hGroup))
        return pChild;
    return GetGroupListCtrl(hGroup);
}

// True whenever the group has no child window, even if its list failed to be created, so callers
// still test GetGroupListCtrl for null.
bool COXShortcutBar::HasOwnList(SHBGROUPID hGroup) const
{
    return groupInfo(hGroup) && GetGroupChildWnd(hGroup) == nullptr;
}

// ---- descriptor fields

COLORREF COXShortcutBar::GetGroupBkColour(SHBGROUPID hGroup) const
{
    // COLORREF(-1) marks an unknown group; a group without this descriptor field takes the system
    // colour.
    if (!groupInfo(hGroup))
        return COLORREF(-1);
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    return d && (d->nMask & SHBD_BKCOLOUR) ? d->clrBackground : GetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXShortcutBar::GetGroupTextColour(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return COLORREF(-1);
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    return d && (d->nMask & SHBD_TEXTCOLOUR) ? d->clrText : GetSysColor(COLOR_CAPTIONTEXT);
}

COLORREF COXShortcutBar::GetGroupHeaderBkColour(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return COLORREF(-1);
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    return d && (d->nMask & SHBD_HEADERBKCOLOUR) ? d->clrHeaderBackground : GetSysColor(COLOR_BTNFACE);
}

COLORREF COXShortcutBar::GetGroupHeaderTextColour(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return COLORREF(-1);
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    return d && (d->nMask & SHBD_HEADERTEXTCOLOUR) ? d->clrHeaderText : GetSysColor(COLOR_BTNTEXT);
}

unsigned COXShortcutBar::GetGroupHeaderTextFormat(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return 0;
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    return d && (d->nMask & SHBD_HEADERTEXTFORMAT) ? d->nHeaderTextFormat : SHB_DEFAULT_HEADERTEXTFORMAT;
}

// Returns a pointer to a member that each call overwrites, so callers copy the font before the
// next call. The fallbacks are the descriptor font, then the group window's font, then the bar's
// font.
const QFont* COXShortcutBar::GetGroupTextFont(SHBGROUPID hGroup)
{
    if (!groupInfo(hGroup))
        return nullptr;
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    if (d && (d->nMask & SHBD_TEXTFONT)) {
        m_lfTextFontResult = d->lfText;
    } else if (QWidget* pWnd = GetGroupWindow(hGroup)) {
        m_lfTextFontResult = pWnd->font();
    } else {
        m_lfTextFontResult = font();
    }
    return &m_lfTextFontResult;
}

// Shares the same overwrite rule as the text font, through its own member; the fallback is the
// bar's m_font.
const QFont* COXShortcutBar::GetGroupHeaderTextFont(SHBGROUPID hGroup)
{
    if (!groupInfo(hGroup))
        return nullptr;
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    m_lfHeaderFontResult = d && (d->nMask & SHBD_HEADERTEXTFONT) ? d->lfHeader : m_font;
    return &m_lfHeaderFontResult;
}

int COXShortcutBar::GetGroupHeaderHeight(SHBGROUPID hGroup) const
{
    if (!groupInfo(hGroup))
        return -1;
    const SHB_DESCRIPTOR* d = GetGroupDescriptor(hGroup);
    // A group without this field gets SHB_DEFAULT_HEADERHEIGHT, which LayoutGroups uses as its row
    // height.
    return d && (d->nMask & SHBD_HEADERHEIGHT) ? d->nHeaderHeight : SHB_DEFAULT_HEADERHEIGHT;
}

// Each setter sends a one-field descriptor. It merges into an existing descriptor and keeps the
// other fields, while a group without one receives a new descriptor holding just this field.
// Handle 0 applies it to every group.
bool COXShortcutBar::SetGroupBkColour(SHBGROUPID hGroup, COLORREF clr)
{
    SHB_DESCRIPTOR d;
    d.clrBackground = clr;
    d.nMask = SHBD_BKCOLOUR;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupTextColour(SHBGROUPID hGroup, COLORREF clr)
{
    SHB_DESCRIPTOR d;
    d.clrText = clr;
    d.nMask = SHBD_TEXTCOLOUR;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupHeaderBkColour(SHBGROUPID hGroup, COLORREF clr)
{
    SHB_DESCRIPTOR d;
    d.clrHeaderBackground = clr;
    d.nMask = SHBD_HEADERBKCOLOUR;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupHeaderTextColour(SHBGROUPID hGroup, COLORREF clr)
{
    SHB_DESCRIPTOR d;
    d.clrHeaderText = clr;
    d.nMask = SHBD_HEADERTEXTCOLOUR;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupHeaderTextFormat(SHBGROUPID hGroup, unsigned nFormat)
{
    SHB_DESCRIPTOR d;
    d.nHeaderTextFormat = nFormat;
    d.nMask = SHBD_HEADERTEXTFORMAT;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupTextFont(SHBGROUPID hGroup, const QFont& font)
{
    SHB_DESCRIPTOR d;
    d.lfText = font;
    d.nMask = SHBD_TEXTFONT;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupHeaderTextFont(SHBGROUPID hGroup, const QFont& font)
{
    SHB_DESCRIPTOR d;
    d.lfHeader = font;
    d.nMask = SHBD_HEADERTEXTFONT;
    return SetGroupDescriptor(hGroup, &d);
}

bool COXShortcutBar::SetGroupHeaderHeight(SHBGROUPID hGroup, int nHeight)
{
    SHB_DESCRIPTOR d;
    d.nHeaderHeight = nHeight;
    d.nMask = SHBD_HEADERHEIGHT;
    return SetGroupDescriptor(hGroup, &d);
}

// ---- finding and sorting

bool COXShortcutBar::MatchGroup(const SHB_GROUPINFO* pPattern, const SHB_GROUPINFO* pStored) const
{
    // Every field in the pattern must also be present in the stored record and equal. The text is
    // a case-sensitive prefix match, so a pattern of "Mail" matches "Mailbox".
    if (!pPattern || !pStored || !VerifyMask(pPattern->nMask) || !VerifyMask(pStored->nMask))
        return false;
    const unsigned mask = pPattern->nMask;
    if ((mask & pStored->nMask) != mask)
        return false;
    if ((mask & SHBGI_TEXT) && !pStored->strText.startsWith(pPattern->strText, Qt::CaseSensitive))
        return false;
    if ((mask & SHBGI_IMAGE) && pStored->nImage != pPattern->nImage)
        return false;
    if ((mask & SHBGI_EXPANDEDIMAGE) && pStored->nImageExpanded != pPattern->nImageExpanded)
        return false;
    if ((mask & SHBGI_DATA) && pStored->lParam != pPattern->lParam)
        return false;
    if ((mask & SHBGI_ORDER) && pStored->nOrder != pPattern->nOrder)
        return false;
    if ((mask & SHBGI_VIEW) && pStored->nView != pPattern->nView)
        return false;
    if ((mask & SHBGI_DESCRIPTOR) && pStored->pDescriptor != pPattern->pDescriptor)
        return false;
    if ((mask & SHBGI_CHILDWND) && pStored->pChildWnd != pPattern->pChildWnd)
        return false;
    return true;
}

// Scans every group on each call, and 0 means no group has that order. Loops that call it once per
// position therefore cost count squared.
SHBGROUPID COXShortcutBar::FindGroupByOrder(int nOrder) const
{
    SHB_GROUPINFO pattern;
    pattern.nMask = SHBGI_ORDER;
    pattern.nOrder = nOrder;
    for (const auto& [h, p] : m_mapHandleToInfo) {
        if (MatchGroup(&pattern, p.get()))
            return h;
    }
    return 0;
}

// Because the text is a prefix match, several groups can match; the first met in map iteration
// wins.
SHBGROUPID COXShortcutBar::FindGroupByText(const QString& text) const
{
    SHB_GROUPINFO pattern;
    pattern.nMask = SHBGI_TEXT;
    pattern.strText = text;
    for (const auto& [h, p] : m_mapHandleToInfo) {
        if (MatchGroup(&pattern, p.get()))
            return h;
    }
    return 0;
}

SHBGROUPID COXShortcutBar::FindGroupByData(uint32_t lParam) const
{
    SHB_GROUPINFO pattern;
    pattern.nMask = SHBGI_DATA;
    pattern.lParam = lParam;
    for (const auto& [h, p] : m_mapHandleToInfo) {
        if (MatchGroup(&pattern, p.get()))
            return h;
    }
    return 0;
}

int COXShortcutBar::CompareHeadersNoCase(SHBGROUPID hGroup1, SHBGROUPID hGroup2, intptr_t lParam)
{
    // lParam carries the bar, so that a plain comparison function can read header texts.
    const auto* pBar = reinterpret_cast<const COXShortcutBar*>(lParam);
    return pBar->GetGroupText(hGroup1).compare(pBar->GetGroupText(hGroup2), Qt::CaseInsensitive);
}

// Swaps the orders of neighbouring groups until a full pass makes no swap. nSortOrder 1 sorts
// ascending, -1 descending, and 0 does nothing. Lookups go by order, so each swap is seen at once
// by the next comparison.
bool COXShortcutBar::SortGroups(GroupCompare pfnCompare, intptr_t lParamSort, int nSortOrder)
{
    const int nCount = GetGroupCount();
    if (nCount < 2 || nSortOrder == 0 || !pfnCompare)
        return true;
    bool bSwapped = true;
    while (bSwapped) {
        bSwapped = false;
        for (int i = 0; i < nCount - 1; ++i) {
            const SHBGROUPID h1 = FindGroupByOrder(i);
            const SHBGROUPID h2 = FindGroupByOrder(i + 1);
            if (!h1 || !h2)
                continue;
            // Example with ascending order: comparing "Zeta" at 0 with "Alpha" at 1 is positive,
            // so Zeta takes 1 and Alpha takes 0.
            if (nSortOrder * pfnCompare(h1, h2, lParamSort) > 0) {
                groupInfo(h1)->nOrder = i + 1;
                groupInfo(h2)->nOrder = i;
                bSwapped = true;
            }
        }
    }
    LayoutGroups();
    ShowChildWnd(m_hExpandedGroup, false);
    update();
    return true;
}

// ---- layout, hit testing, expanding

void COXShortcutBar::LayoutGroups()
{
    m_rectChildWnd = QRect();
    m_mapHandleToBoundRect.clear();
    const QRect client = rect();
    int nTop = client.y();
    int nLastBottom = client.y();
    const int nCount = GetGroupCount();
    for (int nOrder = 0; nOrder < nCount; ++nOrder) {
        const SHBGROUPID h = FindGroupByOrder(nOrder);
        if (!h)
            continue;
        const QRect header = RectLTRB(client.x(), nTop, Right(client), nTop + GetGroupHeaderHeight(h));
        m_mapHandleToBoundRect[h] = header;
        nLastBottom = Bottom(header);
        nTop = nLastBottom + m_nGroupMargin;
    }
    const auto expanded = m_mapHandleToBoundRect.find(m_hExpandedGroup);
    // With no space left, or no expanded group, the child area stays empty and ShowChildWnd hides
    // the window.
    if (nCount > 0 && nLastBottom < Bottom(client) && expanded != m_mapHandleToBoundRect.end()) {
        const int nFree = Bottom(client) - nLastBottom;
        const QRect header = expanded->second;
        QRect child = RectLTRB(header.x() + m_rectChildMargins.left(), Bottom(header) + m_rectChildMargins.top(),
                               Right(header) - m_rectChildMargins.right(),
                               Bottom(header) + nFree - m_rectChildMargins.bottom());
        // An inverted or zero-size area, produced when the margins exceed the space, is normalised
        // to an empty rect that later tests recognise.
        m_rectChildWnd = IsRectEmpty(child) ? QRect() : child;
        // Only the headers that were laid out below the expanded one move down.
        const int nBelow = Bottom(header) + m_nGroupMargin;
        for (auto& [h, r] : m_mapHandleToBoundRect) {
            if (h != m_hExpandedGroup && r.y() >= nBelow)
                r.translate(0, nFree);
        }
    }
}

// The child area is tested first, so a point there always answers the expanded group with
// SHBHT_CHILDAREA.
SHBGROUPID COXShortcutBar::HitTest(QPoint point, int* pFlags) const
{
    if (!IsRectEmpty(m_rectChildWnd) && m_rectChildWnd.contains(point)) {
        if (pFlags)
            *pFlags = SHBHT_CHILDAREA;
        return m_hExpandedGroup;
    }
    for (const auto& [h, r] : m_mapHandleToBoundRect) {
        if (r.contains(point)) {
            if (pFlags)
                *pFlags = SHBHT_HEADER;
            return h;
        }
    }
    if (pFlags)
        *pFlags = SHBHT_NONE;
    return 0;
}

bool COXShortcutBar::GetGroupHeaderRect(SHBGROUPID hGroup, QRect* pRect) const
{
    const auto it = m_mapHandleToBoundRect.find(hGroup);
    if (it == m_mapHandleToBoundRect.end() || !pRect)
        return false; // COXShortcutBar::GetGroupHeaderRect: bound rect not found
    *pRect = it->second;
    return true;
}

// Splits a slide into 20-pixel steps, with double steps in the second half. Example: a height of
// 200 gives n 10 and steps 20×6 and then 40×2, which adds up to 200. A height under 40 gives no
// steps, so there is no animation.
std::vector<int> COXShortcutBar::SlideSteps(int nHeight)
{
    std::vector<int> steps;
    const int n = nHeight / 20;
    int nStep = 20;
    for (int i = 0; i < n - 1; ++i) {
        // The second half moves in double steps.
        if (i > n / 2) {
            ++i;
            nStep = 40;
        }
        steps.push_back(nStep);
    }
    return steps;
}

void COXShortcutBar::ShowChildWnd(SHBGROUPID hGroup, bool bRedraw)
{
    QWidget* pWnd = GetGroupWindow(hGroup);
    if (!pWnd)
        return;
    // Its keys that go to another group are the bar's (once only).
    pWnd->removeEventFilter(this);
    pWnd->installEventFilter(this);
    // A window whose group has no room is hidden rather than given an empty geometry.
    if (!IsRectEmpty(m_rectChildWnd)) {
        pWnd->setGeometry(m_rectChildWnd);
        if (bRedraw)
            pWnd->update();
        pWnd->show();
    } else {
        pWnd->hide();
    }
}

// Paints at once while visible, so that each step of a slide shows before the next one; a hidden
// bar only schedules a paint.
void COXShortcutBar::RedrawBar()
{
    if (isVisible())
        repaint();
    else
        update();
}

void COXShortcutBar::RedrawHeader(SHBGROUPID hGroup)
{
    QRect r;
    if (GetGroupHeaderRect(hGroup, &r)) {
        if (isVisible())
            repaint(r);
        else
            update(r);
    }
}

// Returns the group that was expanded before, or the current one when nothing changed (same group,
// unknown handle or a veto). Handle 0 collapses every group.
SHBGROUPID COXShortcutBar::ExpandGroup(SHBGROUPID hGroup)
{
    // Any pending hover expansion is cancelled, since the expanded group is decided here.
    KillHoverTimer();
    if (hGroup == m_hExpandedGroup)
        return m_hExpandedGroup;
    if (hGroup != 0 && !groupInfo(hGroup))
        return m_hExpandedGroup;
    if (SendSHBNotification(SHBNC_GROUPEXPANDING, hGroup))
        return m_hExpandedGroup;

    const SHBGROUPID hOld = m_hExpandedGroup;
    m_hExpandedGroup = hGroup;

    // The slide runs only with the style set, when a group is open and a different one is opening,
    // and when the child area is visible.
    if ((m_dwBarStyle & SHBS_SLIDEEXPAND) && hOld && hGroup && !IsRectEmpty(m_rectChildWnd) &&
        GetGroupOrder(hOld) >= 0) {
        const int a = GetGroupOrder(hOld);
        const int b = GetGroupOrder(hGroup);
        // Opening a group lower down moves the headers in between upward and shrinks the old child
        // area from its bottom; opening a higher one moves them downward and shrinks it from the
        // top.
        const bool bUp = a < b;
        // The headers in between are those after the lower of the two orders up to and including
        // the higher one. Example: going from order 1 to 3 moves headers 2 and 3.
        const int nFirst = std::min(a, b) + 1;
        const int nLast = std::max(a, b);
        QWidget* pOldWnd = GetGroupWindow(hOld);
        QRect child = m_rectChildWnd;
        for (int nStep : SlideSteps(m_rectChildWnd.height())) {
            QRect before, after;
            for (auto& [h, r] : m_mapHandleToBoundRect) {
                const int o = GetGroupOrder(h);
                if (o < nFirst || o > nLast)
                    continue;
                before = UnionRect(before, r);
                r.translate(0, bUp ? -nStep : nStep);
                after = UnionRect(after, r);
            }
            if (bUp)
                child = RectLTRB(child.x(), child.y(), Right(child), Bottom(child) - nStep);
            else
                child = RectLTRB(child.x(), child.y() + nStep, Right(child), Bottom(child));
            m_rectChildWnd = child;
            if (pOldWnd)
                pOldWnd->setGeometry(QRect(child.topLeft(), QSize(child.width(), std::max(0, child.height()))));
            // Only the union of where the moving headers were and where they are now is repainted.
            const QRect dirty = UnionRect(before, after);
            if (isVisible())
                repaint(dirty);
        }
    }

    // The real layout for the new group replaces whatever positions the slide left behind.
    LayoutGroups();
    // The keyboard in the group closing goes to the group opening. Hidden
    // with the keyboard, a window would have Qt pass it to whatever comes
    // next in its window (another MDI child, brought forward by it).
    QWidget* pOldWnd = GetGroupWindow(hOld);
    QWidget* pFocus = QApplication::focusWidget();
    const bool bHadKeys = pOldWnd && pFocus && (pFocus == pOldWnd || pOldWnd->isAncestorOf(pFocus));
    if (bHadKeys)
        pFocus->clearFocus();
    if (pOldWnd)
        pOldWnd->hide();
    RedrawBar();
    ShowChildWnd(hGroup, true);
    if (QWidget* pNewWnd = GetGroupWindow(hGroup); bHadKeys && pNewWnd && pNewWnd->isVisible())
        pNewWnd->setFocus(Qt::OtherFocusReason);
    // Tells listeners afterwards; SHBNC_GROUPEXPANDING could still have vetoed beforehand.
    SendSHBNotification(SHBNC_GROUPEXPANDED, hGroup);
    return hOld;
}

// ---- painting

void COXShortcutBar::paintEvent(QPaintEvent* e)
{
    // The child area is clipped out, so painting never draws over the expanded window.
    QPainter painter(this);
    QRegion clip(rect());
    if (!IsRectEmpty(m_rectChildWnd))
        clip -= m_rectChildWnd;
    painter.setClipRegion(clip);
    PaintBackground(&painter);
    const int nCount = GetGroupCount();
    for (int nOrder = 0; nOrder < nCount; ++nOrder) {
        const SHBGROUPID h = FindGroupByOrder(nOrder);
        QRect r;
        // Headers outside the dirty region are skipped, which keeps the slide's partial repaints
        // cheap.
        if (!h || !GetGroupHeaderRect(h, &r) || IsRectEmpty(r) || !e->region().intersects(r))
            continue;
        // Each header is drawn off-screen and copied in one piece.
        QPixmap buffer(r.size());
        buffer.fill(Qt::transparent);
        QPainter dc(&buffer);
        DRAWITEMSTRUCT dis;
        dis.CtlType = 0;
        dis.CtlID = m_nID;
        dis.itemID = unsigned(h);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_DEFAULT;
        dis.hwndItem = this;
        dis.hDC = &dc;
        dis.rcItem = QRect(QPoint(0, 0), r.size());
        dis.itemData = h;
        PaintHeader(&dis);
        dc.end();
        painter.drawPixmap(r.topLeft(), buffer);
    }
}

// Whatever is neither a header nor the child area gets the expanded group's background colour, or
// the system window colour when no group is open.
void COXShortcutBar::PaintBackground(QPainter* pDC)
{
    QRegion region(rect());
    for (const auto& [h, r] : m_mapHandleToBoundRect)
        region -= r;
    if (!IsRectEmpty(m_rectChildWnd))
        region -= m_rectChildWnd;
    const COLORREF clr = m_hExpandedGroup ? GetGroupBkColour(m_hExpandedGroup) : GetSysColor(COLOR_WINDOW);
    for (const QRect& r : region)
        pDC->fillRect(r, toQColor(clr));
}

// Adds nOffset to each channel, clamped to 0 … 255. Example: (200, 100, 30) with +64 gives (255,
// 164, 94), and with -128 gives (72, 0, 0).
COLORREF COXShortcutBar::UpdateColour(COLORREF clr, int nOffset)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return RGB(clamp(GetRValue(clr) + nOffset), clamp(GetGValue(clr) + nOffset), clamp(GetBValue(clr) + nOffset));
}

COLORREF COXShortcutBar::InvertColour(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

// Compares the mean absolute channel difference with the tolerance. Example: red against (200, 40,
// 40) differs by 55 + 40 + 40 = 135, a mean of 45, which is within 64 and so counts as alike.
bool COXShortcutBar::ColoursAlike(COLORREF clr1, COLORREF clr2, int nTolerance)
{
    const int diff = std::abs(GetRValue(clr1) - GetRValue(clr2)) + std::abs(GetGValue(clr1) - GetGValue(clr2)) +
                     std::abs(GetBValue(clr1) - GetBValue(clr2));
    return diff / 3 <= nTolerance;
}

// A listener that returns non-zero for SHBNC_DRAWHEADER has drawn the header itself. Otherwise two
// bevels are drawn in lighter and darker shades of the header colour, then the image and the text,
// inset by two space widths; a header being dragged is drawn in inverted colours.
void COXShortcutBar::PaintHeader(DRAWITEMSTRUCT* pDIS)
{
    const SHBGROUPID hGroup = pDIS->itemData;
    if (SendSHBNotification(SHBNC_DRAWHEADER, hGroup, reinterpret_cast<intptr_t>(pDIS)))
        return;
    QPainter* pDC = pDIS->hDC;
    QRect r = pDIS->rcItem;
    const bool bDragged = hGroup == m_hDragGroup;
    COLORREF clrBack = GetGroupHeaderBkColour(hGroup);
    if (bDragged)
        clrBack = InvertColour(clrBack);
    const COLORREF clrLight = UpdateColour(clrBack, 64);
    const COLORREF clrDark = UpdateColour(clrBack, -128);
    Draw3dRect(pDC, r, clrLight, clrDark);
    r.adjust(1, 1, -1, -1);
    Draw3dRect(pDC, r, clrLight, clrDark);
    r.adjust(1, 1, -1, -1);
    FillSolidRect(pDC, r, clrBack);

    QFont headerFont = *GetGroupHeaderTextFont(hGroup);
    const int nMargin = 2 * QFontMetrics(headerFont).horizontalAdvance(QLatin1Char(' '));
    r.adjust(nMargin, 0, -nMargin, 0);

    const int nImage = hGroup == m_hExpandedGroup ? GetGroupExpandedImage(hGroup) : GetGroupImage(hGroup);
    // An image index outside the list is not drawn, and the text then starts at the margin.
    if (nImage >= 0 && m_pImageList && nImage < m_pImageList->GetImageCount()) {
        const QSize size = m_pImageList->GetImageSize();
        m_pImageList->Draw(pDC, nImage, QPoint(r.x(), r.y() + (r.height() - size.height()) / 2));
        r.setLeft(r.x() + size.width());
    }

    const QString text = GetGroupText(hGroup);
    if (r.width() > 0 && !text.isEmpty()) {
        COLORREF clrText = GetGroupHeaderTextColour(hGroup);
        if (bDragged)
            clrText = InvertColour(clrText);
        // Bold means the weight plus 300, capped at 1000, with 0 taken as 400. Example: 400
        // becomes 700.
        if ((m_dwBarStyle & SHBS_BOLDOPENHEADER) && hGroup == m_hExpandedGroup) {
            int nWeight = headerFont.weight();
            if (nWeight == 0)
                nWeight = 400;
            headerFont.setWeight(QFont::Weight(std::min(nWeight + 300, 1000)));
        }
        pDC->setPen(toQColor(clrText));
        DrawText(pDC, headerFont, text, r, GetGroupHeaderTextFormat(hGroup));
    }

    // The marker appears only on a header other than the one being dragged.
    if (m_hDragGroup && hGroup == m_hDropHilightGroup && hGroup != m_hDragGroup)
        DrawDropTargetMarker(pDC, pDIS->rcItem, hGroup, clrBack);
}

// Draws a red frame and two arrows; when red is too close to the header colour, blue is used
// instead. The arrows point up when the target lies above the dragged header, which is where the
// drop will move it.
void COXShortcutBar::DrawDropTargetMarker(QPainter* pDC, const QRect& rect, SHBGROUPID hGroup,
                                          COLORREF clrBack) const
{
    COLORREF clr = RGB(255, 0, 0);
    if (ColoursAlike(clr, clrBack, 64))
        clr = RGB(0, 0, 255);
    const QColor colour = toQColor(clr);
    Draw3dRect(pDC, rect, clr, clr);
    const QRect inner = rect.adjusted(4, 4, -4, -4);
    const bool bUp = GetGroupOrder(hGroup) < GetGroupOrder(m_hDragGroup);
    // One arrow near each side: a three-pixel shaft and a head of 7, 5, 3, 1 pixels.
    const int centres[2] = {inner.x() + 3, Right(inner) - 1 - 3};
    for (int cx : centres) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (bUp)
                pDC->fillRect(QRect(cx + dx, inner.y() + 3, 1, 7), colour);
            else
                pDC->fillRect(QRect(cx + dx, Bottom(inner) - 1 - 9, 1, 7), colour);
        }
        for (int i = 0; i < 4; ++i) {
            const int w = 1 + 2 * i;
            const int y = bUp ? inner.y() + i : Bottom(inner) - 1 - i;
            pDC->fillRect(QRect(cx - i, y, w, 1), colour);
        }
    }
}

// Produces the same picture paintEvent draws, at the header's size, for the translucent drag
// image.
QPixmap COXShortcutBar::MakeHeaderImage(SHBGROUPID hGroup)
{
    QRect r;
    if (!GetGroupHeaderRect(hGroup, &r) || IsRectEmpty(r))
        return QPixmap();
    QPixmap image(r.size());
    image.fill(Qt::transparent);
    QPainter dc(&image);
    DRAWITEMSTRUCT dis;
    dis.CtlID = m_nID;
    dis.itemID = unsigned(hGroup);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_DEFAULT;
    dis.hwndItem = this;
    dis.hDC = &dc;
    dis.rcItem = QRect(QPoint(0, 0), r.size());
    dis.itemData = hGroup;
    PaintHeader(&dis);
    return image;
}

// ---- mouse, timers, dragging headers

void COXShortcutBar::KillHoverTimer()
{
    // m_timer serves both the hover wait and the hold-before-drag wait; it is stopped here only
    // when the hover wait owns it, and the hot group is cleared either way.
    if (m_nCheckMouseIsOverGroupID) {
        m_timer.stop();
        m_nCheckMouseIsOverGroupID = 0;
    }
    m_hHotGroup = 0;
}

// Starting a hover wait takes the shared timer, so any hold-before-drag wait counts as finished.
// The delay is raised to at least 1 ms.
void COXShortcutBar::StartHoverTimer(SHBGROUPID hGroup, int nDelay)
{
    m_hHotGroup = hGroup;
    m_nWaitForDragHeaderID = 0;
    m_nCheckMouseIsOverGroupID = SHB_TIMER_ID;
    m_timer.start(std::max(1, nDelay), this);
}

// Listeners learn about both the start and the end (handle 0) of a header drag, together with the
// grab offset inside the header.
void COXShortcutBar::SetDragGroup(SHBGROUPID hGroup)
{
    m_hDragGroup = hGroup;
    SendSHBNotification(SHBNC_HEADERDRAG, hGroup, reinterpret_cast<intptr_t>(&m_ptDragImage));
}

// A left press on a header expands it at once. The header becomes draggable only if it is still
// under the cursor after that, since expanding can move it, and only after SHB_HOLDTIMER_DELAY has
// passed.
void COXShortcutBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPoint point = e->position().toPoint();
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hGroup = HitTest(point, &nFlags);
    if (nFlags != SHBHT_HEADER)
        return;
    ExpandGroup(hGroup);
    if (m_dwBarStyle & SHBS_NOHEADERDRAG)
        return;
    int nFlagsAfter = SHBHT_NONE;
    if (HitTest(point, &nFlagsAfter) == hGroup && nFlagsAfter == SHBHT_HEADER) {
        m_nCheckMouseIsOverGroupID = 0;
        m_nWaitForDragHeaderID = SHB_TIMER_ID;
        m_timer.start(SHB_HOLDTIMER_DELAY, this);
        m_hPressedGroup = hGroup;
        QRect r;
        GetGroupHeaderRect(hGroup, &r);
        // The press offset within the header keeps the drag image under the cursor at the same
        // spot.
        if (m_dwBarStyle & SHBS_HEADERDRAGIMAGE)
            m_ptDragImage = point - r.topLeft();
    }
}

// Three cases in turn: a header drag in progress follows the mouse; a held button on the pressed
// header starts a drag once the hold wait has ended; and a free mouse over a closed header starts
// hover expansion.
void COXShortcutBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->position().toPoint();
    if (m_hDragGroup) {
        dragHeaderTo(point);
        return;
    }
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hGroup = HitTest(point, &nFlags);
    const bool bLeftDown = (e->buttons() & Qt::LeftButton) != 0;
    // m_hPressedGroup is set only by a press that allowed dragging, and m_nWaitForDragHeaderID is
    // cleared only when the hold time has passed.
    if (nFlags == SHBHT_HEADER && m_nWaitForDragHeaderID == 0 && bLeftDown && hGroup == m_hPressedGroup &&
        hGroup != 0) {
        if (m_dwBarStyle & SHBS_NOHEADERDRAG)
            return;
        if (m_dwBarStyle & SHBS_HEADERDRAGIMAGE) {
            m_pDragImage.reset();
            // A frameless tool window that lets the mouse through, so that hit testing under the
            // image still reaches the bar.
            auto* pImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            pImage->setAttribute(Qt::WA_TransparentForMouseEvents);
            pImage->setPixmap(MakeHeaderImage(hGroup));
            pImage->adjustSize();
            pImage->setWindowOpacity(0.7);
            m_pDragImage.reset(pImage);
        }
        // Grabbing keeps moves and the release coming to the bar even when the cursor leaves it.
        grabMouse();
        SetDragGroup(hGroup);
        RedrawHeader(hGroup);
        if (m_pDragImage) {
            m_pDragImage->move(mapToGlobal(point) - m_ptDragImage);
            m_pDragImage->show();
        }
        return;
    }
    if (!bLeftDown && m_nWaitForDragHeaderID == 0 && m_hEditGroup == 0 && (m_dwBarStyle & SHBS_EXPANDONHOVER) &&
        nFlags == SHBHT_HEADER && hGroup != m_hExpandedGroup) {
        // The wait restarts only when the header under the mouse changes or no wait is running, so
        // small moves over one header do not keep postponing it.
        if (m_hHotGroup != hGroup || !m_nCheckMouseIsOverGroupID) {
            if (m_hHotGroup != hGroup)
                KillHoverTimer();
            StartHoverTimer(hGroup, m_nAutoExpandDelay);
        }
    }
}

// The drop target is the header under the cursor. Otherwise, while the dragged rectangle touches
// the bar and is not wholly inside the child area, it is the header that the rectangle overlaps
// most by area.
void COXShortcutBar::dragHeaderTo(QPoint point)
{
    int nFlags = SHBHT_NONE;
    SHBGROUPID hTarget = HitTest(point, &nFlags);
    if (nFlags != SHBHT_HEADER)
        hTarget = 0;
    if (m_pDragImage)
        m_pDragImage->move(mapToGlobal(point) - m_ptDragImage);
    if (!hTarget) {
        QRect dragged;
        if (m_pDragImage)
            dragged = QRect(point - m_ptDragImage, m_pDragImage->size());
        else
            GetGroupHeaderRect(m_hDragGroup, &dragged);
        // Example: a dragged image overlapping one header by 10 rows and the next by 15 picks the
        // second.
        if (!IsRectEmpty(IntersectRect(dragged, rect())) && !RectInside(dragged, m_rectChildWnd)) {
            int nBest = 0;
            for (const auto& [h, r] : m_mapHandleToBoundRect) {
                const QRect overlap = IntersectRect(dragged, r);
                const int nArea = overlap.width() * overlap.height();
                if (nArea > nBest) {
                    nBest = nArea;
                    hTarget = h;
                }
            }
        }
    }
    if (hTarget != m_hDropHilightGroup) {
        const SHBGROUPID hOld = m_hDropHilightGroup;
        m_hDropHilightGroup = hTarget;
        if (m_pDragImage)
            m_pDragImage->hide();
        if (hOld && hOld != m_hDragGroup)
            RedrawHeader(hOld);
        if (hTarget && hTarget != m_hDragGroup)
            RedrawHeader(hTarget);
        if (m_pDragImage)
            m_pDragImage->show();
    }
    // The forbidden cursor shows that releasing here changes nothing.
    setCursor((!hTarget || hTarget == m_hDragGroup) ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

// A drop on another header swaps the two orders (SetGroupOrder swaps rather than shifts), unless a
// listener returns non-zero for SHBNC_HEADERDROPPED. Example: dropping A at 0 on C at 2 leaves C
// at 0 and A at 2.
void COXShortcutBar::endHeaderDrag()
{
    m_pDragImage.reset();
    const SHBGROUPID hDragged = m_hDragGroup;
    // Dropping a header on itself changes nothing.
    const SHBGROUPID hTarget = m_hDropHilightGroup == hDragged ? 0 : m_hDropHilightGroup;
    // Clears the drag state before the redraws, so the header is no longer drawn inverted.
    SetDragGroup(0);
    m_hDropHilightGroup = 0;
    if (!hTarget) {
        RedrawHeader(hDragged);
    } else if (!SendSHBNotification(SHBNC_HEADERDROPPED, hDragged, intptr_t(hTarget))) {
        SetGroupOrder(hDragged, GetGroupOrder(hTarget));
        LayoutGroups();
        ShowChildWnd(m_hExpandedGroup, true);
        RedrawBar();
    } else {
        RedrawHeader(hDragged);
        RedrawHeader(hTarget);
    }
    releaseMouse();
    unsetCursor();
}

void COXShortcutBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        if (m_hDragGroup)
            endHeaderDrag();
        // Cleared on every left release, so a later move with no press cannot start a drag.
        m_hPressedGroup = 0;
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// Each wait runs once: the timer is stopped on its first tick. A finished hold wait only allows
// dragging, while a finished hover wait expands the group if the cursor is still on that header.
void COXShortcutBar::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(e);
        return;
    }
    m_timer.stop();
    if (m_nWaitForDragHeaderID) {
        // The button has now been held long enough to drag the header.
        m_nWaitForDragHeaderID = 0;
        return;
    }
    m_nCheckMouseIsOverGroupID = 0;
    const SHBGROUPID hHover = m_hHotGroup;
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hUnder = HitTest(mapFromGlobal(QCursor::pos()), &nFlags);
    if (hHover && nFlags == SHBHT_HEADER && hUnder == hHover)
        ExpandGroup(hHover);
    else
        m_hHotGroup = 0;
}

// The free space changes with the height, so the child area and the headers below it are laid out
// again.
void COXShortcutBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutGroups();
    ShowChildWnd(m_hExpandedGroup, true);
    update();
}

// ---- context menu and commands

std::unique_ptr<QMenu> COXShortcutBar::BuildContextMenu(QPoint screenPoint)
{
    // The menu is built for the header under the point, or for the expanded group when the point
    // is elsewhere. That group is kept in m_hSuspectGroup for the commands, while the view items
    // read and change the expanded group.
    KillHoverTimer();
    auto menu = std::make_unique<QMenu>(this);
    const QPoint point = mapFromGlobal(screenPoint);
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hUnder = HitTest(point, &nFlags);
    const SHBGROUPID hGroup = nFlags == SHBHT_HEADER ? hUnder : m_hExpandedGroup;
    m_hSuspectGroup = hGroup;

    // The command id travels in the action's data, and OnContextMenu reads it back after exec.
    auto addCommand = [&menu](const QString& text, unsigned nID) {
        QAction* action = menu->addAction(text);
        action->setData(nID);
        return action;
    };
    const bool bEditHeaders = (m_dwBarStyle & SHBS_EDITHEADERS) != 0;
    if (bEditHeaders)
        addCommand(QStringLiteral("Add New Group"), ID_SHB_ADDNEWGROUP);
    if (hGroup) {
        if (bEditHeaders)
            menu->addSeparator();
        QAction* large = addCommand(QStringLiteral("Large Icons"), ID_SHB_LARGEICON);
        QAction* small = addCommand(QStringLiteral("Small Icons"), ID_SHB_SMALLICON);
        if (bEditHeaders) {
            menu->addSeparator();
            addCommand(QStringLiteral("Remove Group"), ID_SHB_REMOVEGROUP);
            addCommand(QStringLiteral("Rename Group"), ID_SHB_RENAMEGROUP);
        }
        if (m_hExpandedGroup) {
            const bool bLarge = GetGroupView(m_hExpandedGroup) == SHBV_LARGEICONS;
            large->setCheckable(true);
            small->setCheckable(true);
            large->setChecked(bLarge);
            small->setChecked(!bLarge);
        }
        // A click in the child area lets the group's window add its own item commands.
        if (nFlags == SHBHT_CHILDAREA) {
            SHB_MENUREQUEST request;
            request.pMenu = menu.get();
            request.pShortcutBar = this;
            request.hGroup = hGroup;
            request.point = screenPoint;
            SendShbMessage(GetGroupWindow(hGroup), SHBMSG_FILLCONTEXTMENU, 0, reinterpret_cast<intptr_t>(&request));
        }
    }
    return menu;
}

// A listener receives the built menu before it is shown and may change it, or return non-zero to
// handle it alone. An empty menu is not shown.
void COXShortcutBar::OnContextMenu(QPoint screenPoint)
{
    std::unique_ptr<QMenu> menu = BuildContextMenu(screenPoint);
    SHB_MENUREQUEST request;
    request.pMenu = menu.get();
    request.pShortcutBar = this;
    request.hGroup = m_hSuspectGroup;
    request.point = screenPoint;
    if (SendSHBNotification(SHBNC_CONTEXTMENU, m_hSuspectGroup, reinterpret_cast<intptr_t>(&request)))
        return;
    if (menu->isEmpty())
        return;
    QAction* chosen = menu->exec(screenPoint);
    if (chosen && !chosen->data().isNull())
        OnCmdMsg(chosen->data().toUInt());
}

void COXShortcutBar::contextMenuEvent(QContextMenuEvent* e)
{
    OnContextMenu(e->globalPos());
}

// Returns true for every command id handled here, even when nothing could be done, and false for
// any other id.
bool COXShortcutBar::OnCmdMsg(unsigned nID)
{
    switch (nID) {
    case ID_SHB_LARGEICON:
    case ID_SHB_SMALLICON: {
        const int nView = nID == ID_SHB_LARGEICON ? SHBV_LARGEICONS : SHBV_SMALLICONS;
        // Only the expanded group's view changes, and only when it differs; the window is shown
        // again to match.
        if (m_hExpandedGroup && GetGroupView(m_hExpandedGroup) != nView) {
            SetGroupView(m_hExpandedGroup, nView);
            ShowChildWnd(m_hExpandedGroup, true);
        }
        return true;
    }
    case ID_SHB_ADDNEWGROUP: {
        SHB_GROUPINFO info;
        info.nMask = SHBGI_TEXT;
        // The new group has empty text and goes last; the first group is expanded so that it gets
        // a child area.
        const SHBGROUPID hGroup = InsertGroup(&info);
        if (hGroup) {
            if (GetGroupCount() == 1) {
                ExpandGroup(hGroup);
            } else {
                LayoutGroups();
                ShowChildWnd(m_hExpandedGroup, false);
                RedrawBar();
            }
            EditGroupHeader(hGroup);
        }
        return true;
    }
    case ID_SHB_REMOVEGROUP:
        RemoveGroup(m_hSuspectGroup);
        return true;
    case ID_SHB_RENAMEGROUP:
        EditGroupHeader(m_hSuspectGroup);
        return true;
    case ID_SHB_REMOVEITEM:
    case ID_SHB_RENAMEITEM: {
        COXSHBListCtrl* pList = HasOwnList(m_hExpandedGroup) ? GetGroupListCtrl(m_hExpandedGroup) : nullptr;
        if (!pList)
            return true;
        int nItem = pList->GetHotItem();
        // Falls back to m_nLastHotItem when no item is hot at the moment.
        if (nItem == -1)
            nItem = pList->m_nLastHotItem;
        if (nItem < 0)
            return true;
        if (nID == ID_SHB_REMOVEITEM) {
            pList->DeleteItem(nItem);
        } else {
            pList->EnsureItemVisible(nItem, false);
            EditLCItem(m_hExpandedGroup, nItem);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- renaming headers

COXSHBEdit* COXShortcutBar::EditGroupHeader(SHBGROUPID hGroup)
{
    // Needs SHBS_EDITHEADERS. A rename already running on another header is finished with saving
    // first. A listener can veto, or rewrite the starting text through the pointer.
    if (!(m_dwBarStyle & SHBS_EDITHEADERS))
        return nullptr; // cannot edit header - SHBS_EDITHEADERS style wasn't set
    if (m_hEditGroup) {
        m_edit.FinishEdit(true);
        m_hEditGroup = 0;
    }
    QString text = GetGroupText(hGroup);
    if (SendSHBNotification(SHBNC_BEGINHEADEREDIT, hGroup, reinterpret_cast<intptr_t>(&text)))
        return nullptr;
    QRect r;
    if (!GetGroupHeaderRect(hGroup, &r))
        return nullptr; // failed to get header rectangle
    if (IsRectEmpty(r))
        return nullptr; // header rect is empty
    // The editor covers the header, so the header must lie fully inside the bar.
    if (!RectInside(r, rect()))
        return nullptr; // failed to edit - header rectangle is not entirely visible
    SHBE_DISPLAY display;
    display.nMask = SHBEM_TEXT | SHBEM_DISPLAYRECT | SHBEM_STYLE | SHBEM_SELECTION | SHBEM_FONT;
    display.lpText = text;
    display.rectDisplay = r;
    display.dwStyle = WS_BORDER | ES_AUTOHSCROLL;
    // Selection 0 to -1 selects the whole text.
    display.ptSelectionStart = 0;
    display.ptSelectionEnd = -1;
    display.pFont = *GetGroupHeaderTextFont(hGroup);
    if (!m_edit.StartEdit(&display))
        return nullptr; // COXShortcutBar::EditGroupHeader: COXSHBEdit::StartEdit failed
    m_hEditGroup = hGroup;
    return &m_edit;
}

// Clears the rename state first, so that a veto or a cancel still ends it. A listener can veto, or
// rewrite the new text through the pointer.
void COXShortcutBar::OnChangeGroupHeaderText(const SHBE_ENDEDIT* pEndEdit)
{
    const SHBGROUPID hGroup = m_hEditGroup;
    m_hEditGroup = 0;
    if (!pEndEdit->bSave || !hGroup)
        return;
    QString text = m_edit.GetWindowText();
    if (SendSHBNotification(SHBNC_ENDHEADEREDIT, hGroup, reinterpret_cast<intptr_t>(&text)))
        return;
    SetGroupText(hGroup, text);
    RedrawHeader(hGroup);
}

// ---- tooltips and messages

int COXShortcutBar::OnToolHitTest(QPoint point, QRect* pToolRect) const
{
    // The tool id is the group handle; -1 means no tip, and that is also the result without
    // SHBS_TOOLTIPS.
    if (!(m_dwBarStyle & SHBS_TOOLTIPS))
        return -1;
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hGroup = HitTest(point, &nFlags);
    if (nFlags != SHBHT_HEADER || !hGroup)
        return -1;
    if (pToolRect)
        GetGroupHeaderRect(hGroup, pToolRect);
    return int(hGroup);
}

// A listener fills the tip: a text pointer wins over the buffer, and the buffer is cut to
// SHB_TIPTEXT_BUFFER characters. Passing the header rect hides the tip once the mouse leaves it.
void COXShortcutBar::showToolTip(QHelpEvent* e)
{
    QRect r;
    const int nTool = OnToolHitTest(e->pos(), &r);
    if (nTool < 0) {
        QToolTip::hideText();
        e->ignore();
        return;
    }
    SHB_TIPTEXT tip;
    SendSHBNotification(SHBNC_HEADERTIP, SHBGROUPID(nTool), reinterpret_cast<intptr_t>(&tip));
    const QString text = tip.lpszText ? *tip.lpszText : tip.szText.left(SHB_TIPTEXT_BUFFER);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(e->globalPos(), text, this, r);
}

// Returns 0 when the style blocks OLE drops. The bar accepts nothing itself, but hovering a closed
// header during a drag expands it after a quarter of the hover delay (for example 1000 ms gives
// 250), even without SHBS_EXPANDONHOVER.
intptr_t COXShortcutBar::OnOleDragOver(uintptr_t, intptr_t lParam)
{
    if (m_dwBarStyle & SHBS_NOOLEDROP)
        return 0;
    if (SendSHBNotification(SHBNC_OLEDRAGOVER, 0, lParam))
        return 1;
    auto* pEvent = reinterpret_cast<SHB_DROPEVENT*>(lParam);
    pEvent->result = DROPEFFECT_NONE;
    int nFlags = SHBHT_NONE;
    const SHBGROUPID hGroup = HitTest(pEvent->point, &nFlags);
    if (nFlags == SHBHT_HEADER && hGroup != m_hExpandedGroup) {
        if (m_hHotGroup != hGroup || !m_nCheckMouseIsOverGroupID) {
            if (m_hHotGroup != hGroup)
                KillHoverTimer();
            StartHoverTimer(hGroup, m_nAutoExpandDelay / 4);
        }
    }
    return 1;
}

intptr_t COXShortcutBar::OnOleDragLeave(uintptr_t, intptr_t lParam)
{
    if (m_dwBarStyle & SHBS_NOOLEDROP)
        return 0;
    // A listener that handles the leave itself keeps any hover expansion running.
    if (!SendSHBNotification(SHBNC_OLEDRAGLEAVE, 0, lParam))
        KillHoverTimer();
    return 1;
}

int COXShortcutBar::GroupStep(const QKeyEvent* pKey)
{
    // The keypad flag is ignored, so the key combination matches whichever keys produce it.
    const Qt::KeyboardModifiers mods = pKey->modifiers() & ~Qt::KeypadModifier;
    switch (pKey->key()) {
    case Qt::Key_Tab:
        return mods == Qt::ControlModifier ? 1 : mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    // Qt reports Shift+Tab as Backtab, so both keys are mapped.
    case Qt::Key_Backtab: return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_PageDown: return mods == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_PageUp: return mods == Qt::ControlModifier ? -1 : 0;
    default: return 0;
    }
}

// As a tabbed window goes from page to page: Ctrl+Tab and Ctrl+Page Down open
// the next group, Ctrl+Shift+Tab and Ctrl+Page Up the one before, round at
// either end, and the keyboard goes with them into the group's window.
bool COXShortcutBar::eventFilter(QObject* pWatched, QEvent* e)
{
    // Only keys sent to the expanded group's window are taken; all others pass through.
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) ||
        pWatched != GetGroupWindow(m_hExpandedGroup))
        return QWidget::eventFilter(pWatched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    const int step = GroupStep(key);
    const int count = GetGroupCount();
    if (step == 0 || count < 2)
        return QWidget::eventFilter(pWatched, e);
    // Not the window's nor a shortcut's: the bar's.
    e->accept();
    // Accepting ShortcutOverride stops a shortcut from taking the key, so that the KeyPress that
    // follows comes here.
    if (e->type() == QEvent::ShortcutOverride)
        return true;
    // Wraps round at both ends. Example: with 3 groups, one step back from order 0 gives (0 - 1 +
    // 3) % 3 = 2.
    const int order = (GetGroupOrder(m_hExpandedGroup) + step + count) % count;
    if (const SHBGROUPID next = FindGroupByOrder(order)) {
        ExpandGroup(next);
        if (QWidget* window = GetGroupWindow(next); window && window->isVisible() && !window->hasFocus())
            window->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool COXShortcutBar::event(QEvent* e)
{
    if (e->type() == CShbMessage::Type()) {
        auto* m = static_cast<CShbMessage*>(e);
        switch (m->message) {
        case SHBMSG_OLEDRAGOVER:
            m->result = OnOleDragOver(m->wParam, m->lParam);
            return true;
        case SHBMSG_OLEDRAGLEAVE:
            m->result = OnOleDragLeave(m->wParam, m->lParam);
            return true;
        case WM_NOTIFY: {
            const auto* pEnd = reinterpret_cast<const SHBE_ENDEDIT*>(m->lParam);
            // Only an end-of-edit from the bar's own header editor changes a header text.
            if (m->wParam == SHB_IDCEDIT && pEnd && pEnd->code == SHBEN_ENDEDIT && pEnd->hwndFrom == &m_edit) {
                OnChangeGroupHeaderText(pEnd);
                m->result = 0;
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }
    // Tooltips are always consumed here, so no tooltip handling by a base class ever reaches the
    // bar.
    if (e->type() == QEvent::ToolTip) {
        showToolTip(static_cast<QHelpEvent*>(e));
        return true;
    }
    return QWidget::event(e);
}

// ---- items of the groups' lists

COXSHBListCtrl* COXShortcutBar::listFor(SHBGROUPID hGroup, const char*) const
{
    // "COXShortcutBar::<operation>: list control wasn't created" when there is none.
    return GetGroupListCtrl(hGroup);
}

CImageList* COXShortcutBar::SetLCImageList(SHBGROUPID hGroup, CImageList* pImageList, int nImageList)
{
    // The list is used even while a caller's child window hides it; null (and a failure result)
    // only when no list was ever created.
    COXSHBListCtrl* pList = listFor(hGroup, "SetLCImageList");
    return pList ? pList->SetImageList(pImageList, nImageList) : nullptr;
}

CImageList* COXShortcutBar::GetLCImageList(SHBGROUPID hGroup, int nImageList) const
{
    COXSHBListCtrl* pList = listFor(hGroup, "GetLCImageList");
    return pList ? pList->GetImageList(nImageList) : nullptr;
}

bool COXShortcutBar::GetLCItem(SHBGROUPID hGroup, LVITEM* pItem) const
{
    COXSHBListCtrl* pList = listFor(hGroup, "GetLCItem");
    return pList && pList->GetItem(pItem);
}

int COXShortcutBar::GetLCItemCount(SHBGROUPID hGroup) const
{
    COXSHBListCtrl* pList = listFor(hGroup, "GetLCItemCount");
    return pList ? pList->GetItemCount() : 0;
}

bool COXShortcutBar::SetLCItem(SHBGROUPID hGroup, const LVITEM* pItem)
{
    COXSHBListCtrl* pList = listFor(hGroup, "SetLCItem");
    return pList && pList->SetItem(pItem);
}

bool COXShortcutBar::SetLCItem(SHBGROUPID hGroup, int nItem, int nSubItem, unsigned nMask, const QString& text,
                               int nImage, unsigned nState, unsigned nStateMask, intptr_t lParam)
{
    COXSHBListCtrl* pList = listFor(hGroup, "SetLCItem");
    return pList && pList->SetItem(nItem, nSubItem, nMask, text, nImage, nState, nStateMask, lParam);
}

int COXShortcutBar::InsertLCItem(SHBGROUPID hGroup, const LVITEM* pItem)
{
    COXSHBListCtrl* pList = listFor(hGroup, "InsertLCItem");
    return pList ? pList->InsertItem(pItem) : -1;
}

int COXShortcutBar::InsertLCItem(SHBGROUPID hGroup, unsigned nMask, int nItem, const QString& text, unsigned nState,
                                 unsigned nStateMask, int nImage, intptr_t lParam)
{
    COXSHBListCtrl* pList = listFor(hGroup, "InsertLCItem");
    return pList ? pList->InsertItem(nMask, nItem, text, nState, nStateMask, nImage, lParam) : -1;
}

bool COXShortcutBar::DeleteLCItem(SHBGROUPID hGroup, int nItem)
{
    COXSHBListCtrl* pList = listFor(hGroup, "DeleteLCItem");
    return pList && pList->DeleteItem(nItem);
}

COXSHBEdit* COXShortcutBar::EditLCItem(SHBGROUPID hGroup, int nItem)
{
    COXSHBListCtrl* pList = listFor(hGroup, "EditLCItem");
    if (!pList)
        return nullptr;
    // Needs SHBS_EDITITEMS; the list itself then checks the item and runs the editor.
    if (!(m_dwBarStyle & SHBS_EDITITEMS))
        return nullptr; // cannot edit item - SHBS_EDITITEMS style wasn't set
    return pList->EditLabel(nItem);
}

bool COXShortcutBar::SortLCItems(SHBGROUPID hGroup)
{
    COXSHBListCtrl* pList = listFor(hGroup, "SortLCItems");
    if (!pList)
        return false;
    // Sorts by item text, ignoring case.
    return pList->SortItems(
        [](const LVITEM& a, const LVITEM& b) { return a.pszText.compare(b.pszText, Qt::CaseInsensitive); });
}

bool COXShortcutBar::ScrollExpanded(QSize size)
{
    // A group showing a caller's window cannot be scrolled by this call.
    if (!HasOwnList(m_hExpandedGroup))
        return false; // COXShortcutBar::ScrollExpanded: child window is not COXSHBListCtrl
    COXSHBListCtrl* pList = GetGroupListCtrl(m_hExpandedGroup);
    return pList && pList->ScrollBy(size);
}

// ---- image transfer

QByteArray COXShortcutBar::CopyImageFromIL(const CImageList* pImageList, int nImage)
{
    // Returns the image as PNG bytes, or empty bytes for a bad index or a failed save.
    if (!pImageList || nImage < 0 || nImage >= pImageList->GetImageCount())
        return QByteArray();
    const QPixmap image = pImageList->GetImage(nImage);
    QByteArray blob;
    QBuffer buffer(&blob);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return blob;
}

int COXShortcutBar::CopyImageToIL(CImageList* pImageList, const QByteArray& blob)
{
    if (!pImageList || blob.isEmpty())
        return -1;
    QImage image;
    if (!image.loadFromData(blob, "PNG") || image.isNull())
        return -1;
    // A list that was not created yet is created to the size of this first image; the result is
    // the index Add gives, or -1.
    if (!pImageList->IsCreated() && !pImageList->Create(image.width(), image.height(), ILC_MASK, 0, 1))
        return -1;
    return pImageList->Add(QPixmap::fromImage(image));
}
