/*
 * Shows favourites in a QTreeWidget as a folder tree built from backslash-separated folder paths,
 * alongside command items ("Close folders", "Manager") and memory-channel items. It reports the
 * item the operator picks to a notify window through a registered message. Each item carries an
 * image index and an integer in two data roles. The image index is the item's kind, so expanding
 * or collapsing a folder swaps its image between the two folder images. A favourite item is
 * matched back to its collection entry by its parent path and text, not by its stored data. A
 * label edit is undone at once and handed to the owner through labelEditEnded.
 */
#include "corvane/organisers/FavouritesTree.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/Organisers.h"
#include "shared/ImageList.h"
#include "shared/RegisteredEvent.h"
#include "shared/shortcutbar/ShortcutBarTypes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {
// The image role doubles as the item's kind, so every IsFolder and IsFavourite test reads the
// image index stored here.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// Case-insensitive order used when a favourite is inserted sorted.
bool lessNoCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

// Editing stays off until EditLabel makes one item editable. itemChanged goes only to
// OnItemChanged, which ignores every item except the one being edited.
CFavouritesTree::CFavouritesTree(QWidget* pParent) : QTreeWidget(pParent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    SetTreeStyle(m_dwStyle);
    connect(this, &QTreeWidget::itemExpanded, this, &CFavouritesTree::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CFavouritesTree::OnItemCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this, &CFavouritesTree::OnCurrentItemChanged);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
}

CFavouritesTree::~CFavouritesTree()
{
    // The view's own teardown changes the current item: nobody is to hear it.
    blockSignals(true);
    clear();
}

CFavouritesCollection* CFavouritesTree::GetCollection() const
{
    // Falls back to the application's favourites when no collection has been set.
    return m_pCollection ? m_pCollection : &GetFavourites();
}

void CFavouritesTree::SetTreeStyle(uint32_t dwStyle)
{
    m_dwStyle = dwStyle;
    // Either style bit shows branches at the root. The indent is 16 pixels with buttons, otherwise
    // 12.
    setRootIsDecorated((dwStyle & (TVS_HASBUTTONS | TVS_LINESATROOT)) != 0);
    setIndentation(dwStyle & TVS_HASBUTTONS ? 16 : 12);
}

void CFavouritesTree::SetImageList(CImageList* pImages)
{
    // With a null list ApplyIcon returns at once, so the icons already set stay on the items.
    m_pImages = pImages;
    if (pImages)
        setIconSize(pImages->GetImageSize());
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ApplyIcon(*it);
}

// ---------------------------------------------------------------- items

QTreeWidgetItem* CFavouritesTree::InsertItem(const QString& strText, int nImage, intptr_t nData,
                                             QTreeWidgetItem* pParent, QTreeWidgetItem* pAfter)
{
    // The item is created before signals are blocked; its text, data and icon are then set
    // silently, so OnItemChanged never sees a new item.
    QTreeWidgetItem* item = nullptr;
    if (pAfter)
        item = pParent ? new QTreeWidgetItem(pParent, pAfter) : new QTreeWidgetItem(this, pAfter);
    else
        item = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(this);
    const QSignalBlocker block(this);
    item->setText(0, strText);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(nData));
    item->setData(0, kImageRole, nImage);
    ApplyIcon(item);
    return item;
}

QTreeWidgetItem* CFavouritesTree::InsertItemAt(const QString& strText, int nImage, intptr_t nData,
                                               QTreeWidgetItem* pParent, int nIndex)
{
    // Filled before it is inserted at nIndex among the parent's children, or among the top-level
    // items for a null parent.
    auto* item = new QTreeWidgetItem;
    item->setText(0, strText);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(nData));
    item->setData(0, kImageRole, nImage);
    const QSignalBlocker block(this);
    if (pParent)
        pParent->insertChild(nIndex, item);
    else
        insertTopLevelItem(nIndex, item);
    ApplyIcon(item);
    return item;
}

intptr_t CFavouritesTree::GetItemData(const QTreeWidgetItem* pItem)
{
    // 0 for a null item.
    return pItem ? intptr_t(pItem->data(0, kDataRole).toLongLong()) : 0;
}

void CFavouritesTree::SetItemData(QTreeWidgetItem* pItem, intptr_t nData)
{
    if (!pItem)
        return;
    // Blocks the item's own tree, so this static method works for an item of any tree.
    const QSignalBlocker block(pItem->treeWidget());
    pItem->setData(0, kDataRole, QVariant::fromValue<qlonglong>(nData));
}

int CFavouritesTree::GetItemImage(const QTreeWidgetItem* pItem)
{
    // -1 for a null item, which matches no kind.
    return pItem ? pItem->data(0, kImageRole).toInt() : -1;
}

void CFavouritesTree::SetItemImage(QTreeWidgetItem* pItem, int nImage)
{
    if (!pItem)
        return;
    const QSignalBlocker block(this);
    pItem->setData(0, kImageRole, nImage);
    ApplyIcon(pItem);
}

void CFavouritesTree::ApplyIcon(QTreeWidgetItem* pItem)
{
    if (!m_pImages)
        return;
    const int image = GetItemImage(pItem);
    const QSignalBlocker block(this);
    // An index outside the list's range leaves the item's icon as it was.
    if (image >= 0 && image < m_pImages->GetImageCount())
        pItem->setIcon(0, QIcon(m_pImages->GetImage(image)));
}

bool CFavouritesTree::IsFolder(const QTreeWidgetItem* pItem)
{
    const int image = GetItemImage(pItem);
    // Both images count as a folder, so an open folder is still a folder.
    return image == IMAGE_FOLDER || image == IMAGE_OPEN_FOLDER;
}

bool CFavouritesTree::IsFavourite(const QTreeWidgetItem* pItem)
{
    return GetItemImage(pItem) == IMAGE_FAVOURITE;
}

QString CFavouritesTree::ParentPath(const QTreeWidgetItem* pItem)
{
    // The ancestors' texts are joined from the top down. An item under "2m" > "Simplex" gives
    // "2m\Simplex", the form of a favourite's folder; a top-level item gives an empty text.
    QStringList levels;
    for (const QTreeWidgetItem* p = pItem ? pItem->parent() : nullptr; p; p = p->parent())
        levels.prepend(p->text(0));
    return levels.join(QLatin1Char('\\'));
}

QString CFavouritesTree::FullPath(const QTreeWidgetItem* pItem)
{
    if (!pItem)
        return QString();
    const QString parent = ParentPath(pItem);
    // A top-level item's full path is its own text alone.
    return parent.isEmpty() && !pItem->parent() ? pItem->text(0) : parent + QLatin1Char('\\') + pItem->text(0);
}

void CFavouritesTree::SelectItem(QTreeWidgetItem* pItem)
{
    // The view makes an item current by itself when it gets the focus; a
    // selection made on purpose still opens it under the single-expand style.
    if (pItem && pItem == currentItem() && (m_dwStyle & TVS_SINGLEEXPAND) && pItem->childCount() > 0)
        pItem->setExpanded(true);
    // A selected item is always one that can be seen.
    for (QTreeWidgetItem* p = pItem ? pItem->parent() : nullptr; p; p = p->parent())
        if (!p->isExpanded())
            p->setExpanded(true);
    // A null item clears both the current item and the selection.
    setCurrentItem(pItem);
    if (!pItem)
        clearSelection();
}

int CFavouritesTree::ChildCount(const QTreeWidgetItem* pParent) const
{
    return pParent ? pParent->childCount() : topLevelItemCount();
}

QTreeWidgetItem* CFavouritesTree::Child(const QTreeWidgetItem* pParent, int nIndex) const
{
    return pParent ? pParent->child(nIndex) : topLevelItem(nIndex);
}

QTreeWidgetItem* CFavouritesTree::FindChild(QTreeWidgetItem* pParent, const QString& strText) const
{
    // Matches the exact text, case included; the first match wins.
    for (int i = 0; i < ChildCount(pParent); ++i)
        if (Child(pParent, i)->text(0) == strText)
            return Child(pParent, i);
    return nullptr;
}

QTreeWidgetItem* CFavouritesTree::FindOrAddFolder(QTreeWidgetItem* pParent, const QString& strText)
{
    if (QTreeWidgetItem* found = FindChild(pParent, strText))
        return found;
    return InsertItem(strText, IMAGE_FOLDER, 0, pParent);
}

QTreeWidgetItem* CFavouritesTree::AddFolderUnderSelection(const QString& strText)
{
    return FindOrAddFolder(currentItem(), strText);
}

// Each folder level is found or created, and its data is set to -1.
QTreeWidgetItem* CFavouritesTree::AddItemPath(const QString& strFolder, const QString& strTitle, intptr_t nData,
                                              InsertPosition nPosition)
{
    QTreeWidgetItem* parent = nullptr;
    if (!strFolder.isEmpty()) {
        for (const QString& level : strFolder.split(QLatin1Char('\\'))) {
            parent = FindOrAddFolder(parent, level);
            SetItemData(parent, -1);
        }
    }
    // An existing child with the title is returned as it is, whatever its kind, and nData is not
    // stored on it.
    if (QTreeWidgetItem* existing = FindChild(parent, strTitle))
        return existing;
    if (nPosition == INSERT_SORTED) {
        // Before the first sibling that sorts after the title.
        const int count = ChildCount(parent);
        int i = 0;
        // Finds the first sibling that sorts after the title. With siblings "A" and "C", inserting
        // "B" stops at i = 1. A title equal to a sibling, ignoring case, goes after that sibling.
        while (i < count && !lessNoCase(strTitle, Child(parent, i)->text(0)))
            ++i;
        return InsertItemAt(strTitle, IMAGE_FAVOURITE, nData, parent, i);
    }
    return InsertItem(strTitle, IMAGE_FAVOURITE, nData, parent);
}

void CFavouritesTree::CopyFrom(const CFavouritesTree& source, bool bCopyAll, bool bAddRoot)
{
    // The copy always gets buttons and lines on top of the source's style.
    SetTreeStyle(source.GetTreeStyle() | TVS_HASBUTTONS | TVS_HASLINES);
    SetImageList(source.GetImageList());
    QTreeWidgetItem* root = nullptr;
    if (bAddRoot)
        root = InsertItem(QStringLiteral("Favourites"), IMAGE_FOLDER, 0, nullptr);
    Fill(source, root, nullptr, bCopyAll);
    if (root) {
        SelectItem(root);
        root->setExpanded(true);
    }
}

void CFavouritesTree::Fill(const CFavouritesTree& source, QTreeWidgetItem* pDestParent,
                           const QTreeWidgetItem* pSourceParent, bool bCopyAll)
{
    // Without bCopyAll only folders, and folders inside them, are copied. Manager items are never
    // copied, and each text is cut to kMaxTextLength.
    for (int i = 0; i < source.ChildCount(pSourceParent); ++i) {
        const QTreeWidgetItem* child = source.Child(pSourceParent, i);
        if (!bCopyAll && !IsFolder(child))
            continue;
        if (GetItemImage(child) == IMAGE_MANAGER)
            continue;
        QTreeWidgetItem* copy =
            InsertItem(child->text(0).left(kMaxTextLength), GetItemImage(child), GetItemData(child), pDestParent);
        Fill(source, copy, child, bCopyAll);
        // Expanded after the children are copied, so there is something to show.
        if (child->isExpanded())
            copy->setExpanded(true);
    }
}

void CFavouritesTree::AddCommandItems()
{
    const QSignalBlocker block(this);
    struct Command {
        const char* text;
        int image;
    } commands[] = {{"Close folders", IMAGE_CLOSE_FOLDERS}, {"Manager", IMAGE_MANAGER}};
    for (const Command& c : commands) {
        const QString text = QString::fromLatin1(c.text);
        if (FindChild(nullptr, text))
            continue;
        InsertItemAt(text, c.image, 0, nullptr, 0);
    }
}

void CFavouritesTree::AddMemoryChannels()
{
    CRadioApp* app = GetRadioApp();
    if (!app)
        return;
    const CRadioMemoryList& list = app->GetMemoryList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const CMemoryChannel* channel = list.GetChannel(i);
        // Only used channels that have a frequency are listed.
        if (!channel || !channel->IsUsed() || !channel->HasFrequency())
            continue;
        // The label is the 1-based number with the tag when the tag is on and not empty, otherwise
        // with the receive frequency text. The item's data keeps the 0-based index.
        const QString text = channel->IsTagOn() && !channel->GetTag().isEmpty()
            ? QStringLiteral("%1: %2").arg(i + 1).arg(channel->GetTag())
            : QStringLiteral("%1: Rx:%2").arg(i + 1).arg(channel->GetRxFrequencyText());
        // Each new memory item goes after the last top-level memory item, so the channels keep
        // list order after any that are already there.
        QTreeWidgetItem* after = nullptr;
        for (int t = 0; t < topLevelItemCount(); ++t)
            if (GetItemImage(topLevelItem(t)) == IMAGE_MEMORY)
                after = topLevelItem(t);
        if (after)
            InsertItem(text, IMAGE_MEMORY, i, nullptr, after);
        else
            InsertItem(text, IMAGE_MEMORY, i, nullptr);
    }
}

// ---------------------------------------------------------------- walking

QTreeWidgetItem* CFavouritesTree::NextVisible(QTreeWidgetItem* pItem) const
{
    // A pre-order walk over the shown rows: the first child when the item is expanded, otherwise
    // the next sibling of the item or of its nearest ancestor that has one. Null at the end.
    if (!pItem)
        return nullptr;
    if (pItem->isExpanded() && pItem->childCount() > 0)
        return pItem->child(0);
    for (QTreeWidgetItem* p = pItem; p; p = p->parent()) {
        QTreeWidgetItem* parent = p->parent();
        const int index = parent ? parent->indexOfChild(p) : indexOfTopLevelItem(p);
        if (index + 1 < ChildCount(parent))
            return Child(parent, index + 1);
    }
    return nullptr;
}

void CFavouritesTree::GetExpandedFolders(QStringList& paths) const
{
    // Only shown rows are walked, so an expanded folder inside a collapsed one is not listed.
    paths.clear();
    for (QTreeWidgetItem* item = topLevelItem(0); item; item = NextVisible(item))
        if (item->isExpanded())
            paths << FullPath(item);
}

void CFavouritesTree::ExpandFolders(const QStringList& paths)
{
    const bool single = GetSettings().m_bTreeSingleExpand != 0;
    // Under single-expand, each SelectItem closes the branch of the previous item through
    // OnCurrentItemChanged, so of paths in different branches only the last one stays open.
    for (QTreeWidgetItem* item = topLevelItem(0); item; item = NextVisible(item)) {
        if (item->childCount() == 0 || !paths.contains(FullPath(item)))
            continue;
        if (single)
            SelectItem(item);  // selecting opens it under the single-expand style
        else
            item->setExpanded(true);
    }
    // Queued, so the scroll reset runs once control is back in the event loop, after this call has
    // returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        },
        Qt::QueuedConnection);
}

void CFavouritesTree::CloseFolders(QTreeWidgetItem* pClicked)
{
    setUpdatesEnabled(false);
    hide();
    const bool single = GetSettings().m_bTreeSingleExpand != 0;
    if (single)
        ModifyTreeStyle(TVS_SINGLEEXPAND, 0);
    // The walk starts at the row at the view's top-left corner and falls back to the first
    // top-level item when there is none.
    QTreeWidgetItem* item = itemAt(0, 0);
    if (!item)
        item = topLevelItem(0);
    for (; item; item = NextVisible(item)) {
        // Only items showing the open-folder image are closed and given the closed image.
        if (GetItemImage(item) != IMAGE_OPEN_FOLDER)
            continue;
        item->setExpanded(false);
        SetItemImage(item, IMAGE_FOLDER);
    }
    SelectItem(pClicked);
    if (pClicked)
        scrollToItem(pClicked);
    setUpdatesEnabled(true);
    viewport()->update();
    show();
    if (single)
        ModifyTreeStyle(0, TVS_SINGLEEXPAND);
}

void CFavouritesTree::RebuildVisibleMap()
{
    // Only shown rows count. A row whose parent path and text name an entry maps that entry's
    // frequency to the row's text. insert replaces, so when two shown favourites share a frequency
    // the later one in walk order wins, unlike the collection's joined titles.
    m_visible.clear();
    const CFavouritesCollection* collection = GetCollection();
    for (QTreeWidgetItem* item = topLevelItem(0); item; item = NextVisible(item)) {
        const CFavouriteEntry* entry = collection->Find(ParentPath(item), item->text(0));
        if (entry)
            m_visible.insert(entry->GetRxFrequency(), item->text(0));
    }
}

bool CFavouritesTree::LookupFrequency(uint32_t nHz, QString& strTitle) const
{
    const auto it = m_visible.constFind(nHz);
    if (it == m_visible.constEnd())
        return false;
    strTitle = it.value();
    return true;
}

// ---------------------------------------------------------------- events

void CFavouritesTree::OnItemExpanded(QTreeWidgetItem* pItem)
{
    // The map is rebuilt because the set of shown favourites has changed.
    SetItemImage(pItem, IMAGE_OPEN_FOLDER);
    RebuildVisibleMap();
}

void CFavouritesTree::OnItemCollapsed(QTreeWidgetItem* pItem)
{
    SetItemImage(pItem, IMAGE_FOLDER);
    RebuildVisibleMap();
}

void CFavouritesTree::OnCurrentItemChanged(QTreeWidgetItem* pCurrent, QTreeWidgetItem* pPrevious)
{
    // Every ancestor of the previous item, itself included, that is not on the new item's path is
    // collapsed. The new item then opens if it has children.
    if ((m_dwStyle & TVS_SINGLEEXPAND) && pCurrent) {
        // The branch left behind closes, as far as it is not the new item's.
        for (QTreeWidgetItem* p = pPrevious; p; p = p->parent()) {
            bool onPath = false;
            for (QTreeWidgetItem* q = pCurrent; q && !onPath; q = q->parent())
                onPath = q == p;
            if (!onPath && p->isExpanded())
                p->setExpanded(false);
        }
        if (pCurrent->childCount() > 0 && !pCurrent->isExpanded())
            pCurrent->setExpanded(true);
    }
    // Reports here only when the tree reports on selection changes.
    if (m_bSelectOnChange && m_nNotifyMessage && pCurrent)
        ReportItem(pCurrent, true);
}

void CFavouritesTree::ReportItem(QTreeWidgetItem* pItem, bool bSelection)
{
    if (!m_nNotifyMessage || !pItem)
        return;
    // A folder with children reports on selection only with m_bReportFolders; an empty folder
    // still reports.
    if (bSelection && !m_bReportFolders && pItem->childCount() > 0)
        return;
    // The second argument tells the kind: 0 with the entry's address for a favourite, 1 with the
    // 0-based memory index, 2 for a folder on selection. Command items post nothing, and neither
    // does a favourite with no entry at its path.
    if (IsFavourite(pItem)) {
        const CFavouriteEntry* entry = GetCollection()->Find(ParentPath(pItem), pItem->text(0));
        if (entry)
            PostRegisteredMessage(m_pNotifyWindow, m_nNotifyMessage, 0, intptr_t(entry));
    } else if (GetItemImage(pItem) == IMAGE_MEMORY) {
        PostRegisteredMessage(m_pNotifyWindow, m_nNotifyMessage, 1, GetItemData(pItem));
    } else if (bSelection && IsFolder(pItem)) {
        PostRegisteredMessage(m_pNotifyWindow, m_nNotifyMessage, 2, 0);
    }
}

void CFavouritesTree::mousePressEvent(QMouseEvent* pEvent)
{
    // Only left presses with a notify message are handled here; all other presses go straight to
    // the base class.
    if (pEvent->button() != Qt::LeftButton || !m_nNotifyMessage) {
        QTreeWidget::mousePressEvent(pEvent);
        return;
    }
    QTreeWidgetItem* item = itemAt(pEvent->position().toPoint());
    // The press is not passed on, so the view does not make the "Close folders" item current.
    if (item && item->childCount() == 0 && GetItemImage(item) == IMAGE_CLOSE_FOLDERS) {
        CloseFolders(item);
        return;
    }
    // A leaf is activated before the base class changes the current item.
    if (item && item->childCount() == 0)
        ActivateItem(item);
    QTreeWidget::mousePressEvent(pEvent);
}

bool CFavouritesTree::ActivateItem(QTreeWidgetItem* pItem)
{
    // An item with children is never activated.
    if (!pItem || pItem->childCount() > 0)
        return false;
    switch (GetItemImage(pItem)) {
    case IMAGE_MANAGER:
        OpenManager();
        return true;
    case IMAGE_CLOSE_FOLDERS:
        CloseFolders(pItem);
        return true;
    case IMAGE_FAVOURITE:
    case IMAGE_MEMORY:
        // When selection already reports, activation reports nothing more, so an item is not
        // reported twice.
        if (!m_bSelectOnChange)
            ReportItem(pItem, false);
        return true;
    default:
        if (!m_bSelectOnChange)
            ReportItem(pItem, false);
        // Other leaves, such as an empty folder, may still report, but they return false.
        return false;
    }
}

bool CFavouritesTree::TakesReturn(const QKeyEvent* pEvent) const
{
    // Return without modifiers, or Enter on the keypad, outside editing, with a current item that
    // is a folder, has children, or is one of the four kinds that can be activated. The shortcut
    // override and the key handler both use this test, so they agree on which keys the tree keeps.
    const bool enter = (pEvent->key() == Qt::Key_Return && pEvent->modifiers() == Qt::NoModifier) ||
                       (pEvent->key() == Qt::Key_Enter && pEvent->modifiers() == Qt::KeypadModifier);
    if (!enter || !m_nNotifyMessage || state() == EditingState)
        return false;
    const QTreeWidgetItem* item = currentItem();
    if (!item)
        return false;
    if (item->childCount() > 0 || IsFolder(item))
        return true;
    const int image = GetItemImage(item);
    return image == IMAGE_FAVOURITE || image == IMAGE_MEMORY || image == IMAGE_MANAGER ||
           image == IMAGE_CLOSE_FOLDERS;
}

void CFavouritesTree::keyPressEvent(QKeyEvent* pEvent)
{
    if (TakesReturn(pEvent)) {
        QTreeWidgetItem* item = currentItem();
        // A folder opens or closes, as in any tree (an empty one has nothing
        // to show); the key goes nowhere else.
        if (item->childCount() > 0 || IsFolder(item))
            item->setExpanded(!item->isExpanded());
        else
            ActivateItem(item);
        pEvent->accept();
        return;
    }
    QTreeWidget::keyPressEvent(pEvent);
}

void CFavouritesTree::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The base class handles the click first. The signal carries the item under the pointer, which
    // may be null.
    QTreeWidget::mouseDoubleClickEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton)
        emit itemDoubleClickedAt(itemAt(pEvent->position().toPoint()));
}

void CFavouritesTree::OpenManager()
{
    if (CRadioApp* app = GetRadioApp())
        app->OnCommand(ID_FAVOURITES_MANAGER);
}

bool CFavouritesTree::event(QEvent* pEvent)
{
    // The main window's Return (Enter Frequency) must not take the key from
    // a favourite chosen here.
    if (pEvent->type() == QEvent::ShortcutOverride && TakesReturn(static_cast<QKeyEvent*>(pEvent))) {
        pEvent->accept();
        return true;
    }
    // A request from the shortcut bar to fill its context menu is answered here; result 1 marks it
    // handled even when no menu came with it.
    if (pEvent->type() == CShbMessage::Type()) {
        auto* message = static_cast<CShbMessage*>(pEvent);
        if (message->message == SHBMSG_FILLCONTEXTMENU) {
            auto* request = reinterpret_cast<SHB_MENUREQUEST*>(message->lParam);
            if (request && request->pMenu)
                FillContextMenu(request->pMenu);
            message->result = 1;
            pEvent->accept();
            return true;
        }
    }
    return QTreeWidget::event(pEvent);
}

void CFavouritesTree::FillContextMenu(QMenu* pMenu)
{
    // Whatever the menu already held is removed, leaving only "Organise", which posts a message to
    // the main frame.
    pMenu->clear();
    QAction* organise = pMenu->addAction(QStringLiteral("Organise"));
    organise->setData(ID_ORGANISE);
    connect(organise, &QAction::triggered, this, [] { PostRegisteredMessage(GetMainFrame(), RegisteredMessage::nMsgOrganise); });
}

// ---------------------------------------------------------------- renaming

void CFavouritesTree::EditLabel(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    setFocus();
    // The item and its old text are kept so that OnItemChanged can recognise the commit.
    m_pEditItem = pItem;
    m_strEditOld = pItem->text(0);
    {
        // m_pEditItem is already set, so without the blocker this flag change would reach
        // OnItemChanged as a finished edit.
        const QSignalBlocker block(this);
        pItem->setFlags(pItem->flags() | Qt::ItemIsEditable);
    }
    editItem(pItem, 0);
}

void CFavouritesTree::OnItemChanged(QTreeWidgetItem* pItem)
{
    if (!pItem || pItem != m_pEditItem)
        return;
    // The item keeps its text until the owner decides.
    const QString edited = pItem->text(0);
    const QString old = m_strEditOld;
    // Cleared before the signal, so closeEditor afterwards finds no edit pending: one
    // labelEditEnded for each edit.
    m_pEditItem = nullptr;
    {
        const QSignalBlocker block(this);
        pItem->setText(0, old);
    }
    emit labelEditEnded(pItem, edited, old);
}

void CFavouritesTree::closeEditor(QWidget* pEditor, QAbstractItemDelegate::EndEditHint hint)
{
    // A commit that changed the text has already cleared m_pEditItem in OnItemChanged. Only the
    // other endings reach the signal below, which passes the old text as both the edited and the
    // old text.
    QTreeWidget::closeEditor(pEditor, hint);
    if (QTreeWidgetItem* item = m_pEditItem) {
        // Cancelled, or committed without a change of text.
        m_pEditItem = nullptr;
        emit labelEditEnded(item, m_strEditOld, m_strEditOld);
    }
}
