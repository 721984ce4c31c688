/*
 * Shows memory channels and commands as a tree of folders and leaves, and acts on a leaf when it
 * is clicked or chosen with Return or Space. Each item keeps a data value and an image index in
 * its own item roles. A command value runs a main-window command or closes the folders, and any
 * other value selects that memory channel on the radio over the CAT link and then posts the
 * owner's registered message with the channel index. Folder icons follow expand and collapse, and
 * single-expand mode keeps only the current item's path open. Open folders can be saved as
 * backslash-joined text paths and opened again with ExpandPaths.
 */
#include "corvane/memory/MemoryTreeCtrl.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/DisplayViewHooks.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/SettingWrites.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// Two roles past Qt::UserRole, so the data value and the image index sit in column 0 beside the
// text.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// Holds the busy cursor for its scope and restores it on every return path of ActOnItem.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Every item whose parents are all open, in display order.
void visibleItems(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& items)
{
    // A closed item is listed, but its children are not visited.
    items << item;
    if (item->isExpanded())
        for (int i = 0; i < item->childCount(); ++i)
            visibleItems(item->child(i), items);
}
} // namespace

CMemoryTreeCtrl::CMemoryTreeCtrl(QWidget* pParent) : QTreeWidget(pParent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CMemoryTreeCtrl::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CMemoryTreeCtrl::OnItemCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
}

CMemoryTreeCtrl::~CMemoryTreeCtrl() = default;

void CMemoryTreeCtrl::Attach(QObject* pOwner, uint32_t nMessage)
{
    m_pOwner = pOwner;
    m_nMessage = nMessage;
}

QTreeWidgetItem* CMemoryTreeCtrl::InsertItem(const QString& strText, int nImage, uintptr_t nData,
                                             QTreeWidgetItem* pParent, QTreeWidgetItem* pAfter)
{
    // Without a predecessor the item goes last, as a tree's insertion does by default.
    QTreeWidgetItem* item = nullptr;
    if (pAfter)
        item = pParent ? new QTreeWidgetItem(pParent, pAfter) : new QTreeWidgetItem(this, pAfter);
    else
        item = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(this);
    item->setText(0, strText);
    // Stored as qulonglong and read back by GetItemData; a null item reads as 0 there and as image
    // -1 in GetItemImage.
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(nData));
    SetItemImage(item, nImage);
    return item;
}

uintptr_t CMemoryTreeCtrl::GetItemData(const QTreeWidgetItem* pItem)
{
    return pItem ? uintptr_t(pItem->data(0, kDataRole).toULongLong()) : 0;
}

int CMemoryTreeCtrl::GetItemImage(const QTreeWidgetItem* pItem)
{
    return pItem ? pItem->data(0, kImageRole).toInt() : -1;
}

void CMemoryTreeCtrl::SetItemImage(QTreeWidgetItem* pItem, int nImage)
{
    if (!pItem)
        return;
    pItem->setData(0, kImageRole, nImage);
    // The icon changes at once; an index outside the image list gives an empty icon.
    ApplyImage(pItem);
}

void CMemoryTreeCtrl::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    // The icon size comes from the first pixmap; with an empty list the size stays as it was and
    // every icon is cleared.
    if (!images.isEmpty())
        setIconSize(images.first().size());
    QList<QTreeWidgetItem*> all;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // An explicit stack walks every item, including those under closed folders, so hidden
        // items also take the new images.
        QList<QTreeWidgetItem*> stack = {topLevelItem(i)};
        while (!stack.isEmpty()) {
            QTreeWidgetItem* item = stack.takeLast();
            ApplyImage(item);
            for (int c = 0; c < item->childCount(); ++c)
                stack << item->child(c);
        }
    }
}

void CMemoryTreeCtrl::ApplyImage(QTreeWidgetItem* pItem)
{
    const int image = GetItemImage(pItem);
    pItem->setIcon(0, image >= 0 && image < m_images.size() ? QIcon(m_images[image]) : QIcon());
}

void CMemoryTreeCtrl::OnItemExpanded(QTreeWidgetItem* pItem)
{
    // kOpenFolderImage and kClosedFolderImage index the list given to SetImageList.
    SetItemImage(pItem, kOpenFolderImage);
}

void CMemoryTreeCtrl::OnItemCollapsed(QTreeWidgetItem* pItem)
{
    SetItemImage(pItem, kClosedFolderImage);
}

void CMemoryTreeCtrl::SetSingleExpand(bool bSingle)
{
    m_bSingleExpand = bSingle;
}

void CMemoryTreeCtrl::OnCurrentItemChanged(QTreeWidgetItem* pCurrent)
{
    // CloseFolders sets m_bSuspendSingleExpand, so its own setCurrentItem neither closes nor opens
    // anything here.
    if (!m_bSingleExpand || m_bSuspendSingleExpand || !pCurrent)
        return;
    // The selected item's path stays open; every other branch closes.
    QList<QTreeWidgetItem*> path;
    for (QTreeWidgetItem* p = pCurrent; p; p = p->parent())
        path << p;
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        visibleItems(topLevelItem(i), items);
    // Only visible items are checked, so an open item below a closed parent keeps its state.
    for (QTreeWidgetItem* item : items)
        if (item->isExpanded() && !path.contains(item))
            item->setExpanded(false);
    if (pCurrent->childCount() > 0)
        pCurrent->setExpanded(true);
}

QString CMemoryTreeCtrl::PathOf(const QTreeWidgetItem* pItem)
{
    QStringList parts;
    // For a child "20m" under a folder "HF", the path is "HF\20m". Siblings with the same text
    // share one path.
    for (const QTreeWidgetItem* p = pItem; p; p = p->parent())
        parts.prepend(p->text(0));
    return parts.join(QLatin1Char('\\'));
}

void CMemoryTreeCtrl::GetExpandedPaths(QStringList& paths) const
{
    paths.clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        visibleItems(topLevelItem(i), items);
    // Only open folders that can be seen are recorded. A leaf never counts, even when it is marked
    // expanded.
    for (const QTreeWidgetItem* item : items)
        if (item->isExpanded() && item->childCount() > 0)
            paths << PathOf(item);
}

void CMemoryTreeCtrl::ExpandPaths(const QStringList& paths)
{
    // Walk in display order; an item opened here shows its children next.
    QList<QTreeWidgetItem*> pending;
    // Pushed in reverse so that takeLast gives the items in display order; children are pushed the
    // same way below.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending << topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        if (item->childCount() > 0 && paths.contains(PathOf(item))) {
            // In single-expand mode, setCurrentItem runs OnCurrentItemChanged, which closes every
            // branch off the new path. Of several saved paths, only the last one matched stays
            // open, with its ancestors.
            if (m_bSingleExpand)
                setCurrentItem(item);
            else
                item->setExpanded(true);
        }
        // Children are queued only when their parent is open now, so a nested path is reached only
        // if every folder above it was opened.
        if (item->isExpanded())
            for (int c = item->childCount() - 1; c >= 0; --c)
                pending << item->child(c);
    }
    // Posted, as the tree settles its layout first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        },
        Qt::QueuedConnection);
}

bool CMemoryTreeCtrl::TakesKey(const QKeyEvent* pEvent) const
{
    // Return or Space with no modifier, or keypad Enter, which Qt reports with KeypadModifier.
    const bool choose = ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Space) &&
                         pEvent->modifiers() == Qt::NoModifier) ||
                        (pEvent->key() == Qt::Key_Enter && pEvent->modifiers() == Qt::KeypadModifier);
    const QTreeWidgetItem* item = currentItem();
    // Acts only on a leaf of an attached tree, and never while an item is being edited.
    return choose && IsAttached() && state() != EditingState && item && item->childCount() == 0;
}

bool CMemoryTreeCtrl::TogglesFolder(const QKeyEvent* pEvent) const
{
    // Space is left out here, so on a folder it keeps its default tree behaviour.
    const bool enter = (pEvent->key() == Qt::Key_Return && pEvent->modifiers() == Qt::NoModifier) ||
                       (pEvent->key() == Qt::Key_Enter && pEvent->modifiers() == Qt::KeypadModifier);
    const QTreeWidgetItem* item = currentItem();
    return enter && state() != EditingState && item && item->childCount() > 0;
}

void CMemoryTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Return or Space on a channel recalls it, on a command runs it, as a
    // click does; Return on a folder opens or closes it, as in any tree.
    if (TakesKey(event)) {
        ActOnItem(currentItem());
        event->accept();
        return;
    }
    if (TogglesFolder(event)) {
        QTreeWidgetItem* folder = currentItem();
        folder->setExpanded(!folder->isExpanded());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool CMemoryTreeCtrl::event(QEvent* event)
{
    // The main window's Return (Enter Frequency) must not take the key from
    // a channel or a folder chosen here.
    if (event->type() == QEvent::ShortcutOverride &&
        (TakesKey(static_cast<QKeyEvent*>(event)) || TogglesFolder(static_cast<QKeyEvent*>(event)))) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void CMemoryTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the clicked item is already current. A click on empty space
    // gives a null item, and a click on a folder is ignored by ActOnItem.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        ActOnItem(itemAt(event->position().toPoint()));
}

void CMemoryTreeCtrl::ActOnItem(QTreeWidgetItem* pItem)
{
    if (!IsAttached() || !pItem || pItem->childCount() > 0)
        return;
    WaitCursor wait;
    const uintptr_t data = GetItemData(pItem);
    switch (data) {
    case DATA_MANAGER:
        if (CMainFrame* frame = GetMainFrame())
            frame->OnCommand(ID_MEMORY_MANAGER);
        return;
    case DATA_RELOAD:
        if (CMainFrame* frame = GetMainFrame())
            frame->OnCommand(ID_RELOAD_MEMORY);
        return;
    case DATA_CLOSE_FOLDERS:
        CloseFolders(pItem);
        return;
    default:
        break;
    }
    // Any other value is a channel offset from DATA_FIRST_CHANNEL; for example, DATA_FIRST_CHANNEL
    // + 4 selects channel 4.
    const int channel = int(data - DATA_FIRST_CHANNEL);
    CRadioApp* app = GetRadioApp();
    if (!app)
        return;
    CCatLink& link = app->GetCatLink();
    const CDisplayViewHooks* view = app->GetDisplayView();
    // The same refusal as a channel stepped on the front panel.
    CSettingWrites::WriteOne(&link, QStringLiteral("the memory channel"), [&] {
        // When the display shows memory tune, the EEPROM bit is written before the channel is
        // selected; both steps run inside the one WriteOne.
        if (view && view->IsMemoryTune())
            link.SetEepromBit(CCatLink::EE_VFO_FLAGS, 5, 0, QStringLiteral("Switch M-Tune Off"));
        link.SelectMemoryChannel(channel);
    });
    // The message is posted after the write whatever its outcome, with the channel index as its
    // first parameter.
    if (m_pOwner)
        SendRegisteredMessage(m_pOwner, m_nMessage, uintptr_t(channel), 0);
}

void CMemoryTreeCtrl::CloseFolders(QTreeWidgetItem* pClicked)
{
    // Hiding the tree takes the keyboard from it; chosen by keys, it stays.
    const bool hadFocus = hasFocus();
    // The tree is hidden with updates off, so the folders are not repainted one by one as they
    // close.
    setUpdatesEnabled(false);
    hide();
    m_bSuspendSingleExpand = true;
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        visibleItems(topLevelItem(i), items);
    for (QTreeWidgetItem* item : items) {
        // Open folders are found by their image rather than by isExpanded.
        if (GetItemImage(item) == kOpenFolderImage) {
            item->setExpanded(false);
            SetItemImage(item, kClosedFolderImage);
        }
    }
    if (pClicked) {
        // With single-expand suspended, the clicked item becomes current without any folder
        // opening.
        setCurrentItem(pClicked);
        scrollToItem(pClicked);
    }
    m_bSuspendSingleExpand = false;
    setUpdatesEnabled(true);
    show();
    // hide() took the focus, so it is given back when the tree had it before.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    update();
}
