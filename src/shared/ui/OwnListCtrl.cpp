/*
 * Shows a flat list of rows and columns on a tree widget, addressed by row index over its
 * top-level items only. Each row keeps its caller data and image index in extra roles of column 0,
 * and the header item keeps each column's format, so rows and header can share one role number
 * without clashing. Images come from a list set once and are shown by index. Sorting turns every
 * row into strings, has ListSort order them, and writes them back in place. Colours, check boxes,
 * grid lines and mouse-move notices are switched on by their own calls.
 */
#include "shared/ui/OwnListCtrl.h"

#include "shared/ui/ListSort.h"
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// The keys act on the current row (Space ticks its box, the arrows move from
// it): a row the program selects becomes the one they act on, as the operator
// sees it highlighted, not the row the list last had.
void MakeCurrent(QTreeWidget* pList, QTreeWidgetItem* pItem)
{
    pList->setCurrentItem(pItem, 0, QItemSelectionModel::NoUpdate);
}

// Read from each row's column 0; kFormatRole uses the same role but is only ever read from the
// header item.
constexpr int kItemDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kFormatRole = Qt::UserRole;
constexpr unsigned kSelectedState = 2; // the list view's "selected" state bit

Qt::Alignment AlignmentFor(int nFormat)
{
    // Only the low two bits choose the alignment; any value that matches neither case is drawn
    // left.
    switch (nFormat & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

COwnListCtrl::COwnListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // Rows never nest, and the widget's own sorting stays off so that only SortColumn reorders
    // rows.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    // Without stretching, widths set by SetColumns or AutoSizeColumn stay as set.
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &COwnListCtrl::columnClicked);
}

COwnListCtrl::~COwnListCtrl() = default;

int COwnListCtrl::InsertItem(int nItem, const QString& strText, int nImage)
{
    // An index out of range lands at an end: with 3 rows, 10 appends as row 3 and -1 inserts as
    // row 0. The answer is the index actually used.
    nItem = std::clamp(nItem, 0, GetItemCount());
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | (m_bCheckBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (m_bCheckBoxes)
        item->setCheckState(0, Qt::Unchecked);
    // A new row reads 0 from GetItemData until SetItemData gives it a value.
    item->setData(0, kItemDataRole, QVariant::fromValue<quint64>(0));
    item->setData(0, kImageRole, nImage);
    // Each cell takes its column's alignment from the format stored on the header.
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, AlignmentFor(GetColumnFormat(c)));
    item->setText(0, strText);
    insertTopLevelItem(nItem, item);
    // Run after the image index is stored; an index beyond the image list shows no icon.
    ApplyImage(item);
    return nItem;
}

bool COwnListCtrl::DeleteItem(int nItem)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item)
        return false;
    // Deleting the item takes it out of the tree, so every later row's index drops by one.
    delete item;
    return true;
}

void COwnListCtrl::DeleteAllItems() { clear(); }

QString COwnListCtrl::GetItemText(int nItem, int nColumn) const
{
    const QTreeWidgetItem* item = Item(nItem);
    return item ? item->text(nColumn) : QString();
}

void COwnListCtrl::SetItemText(int nItem, int nColumn, const QString& strText)
{
    if (QTreeWidgetItem* item = Item(nItem)) {
        // The alignment is set again on each write, so a cell follows the column format in force
        // when the text is written.
        item->setTextAlignment(nColumn, AlignmentFor(GetColumnFormat(nColumn)));
        item->setText(nColumn, strText);
    }
}

uintptr_t COwnListCtrl::GetItemData(int nItem) const
{
    const QTreeWidgetItem* item = Item(nItem);
    // Stored as a 64-bit value, so a pointer-sized value comes back whole; no row reads 0.
    return item ? uintptr_t(item->data(0, kItemDataRole).toULongLong()) : 0;
}

void COwnListCtrl::SetItemData(int nItem, uintptr_t data)
{
    if (QTreeWidgetItem* item = Item(nItem))
        item->setData(0, kItemDataRole, QVariant::fromValue<quint64>(data));
}

int COwnListCtrl::GetColumnFormat(int nColumn) const
{
    // A column that does not exist reads as left-aligned.
    if (nColumn < 0 || nColumn >= columnCount())
        return LVCFMT_LEFT;
    return headerItem()->data(nColumn, kFormatRole).toInt();
}

QString COwnListCtrl::GetColumnHeading(int nColumn) const
{
    if (nColumn < 0 || nColumn >= columnCount())
        return {};
    return headerItem()->text(nColumn);
}

void COwnListCtrl::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    // Icons take the size of the first image. An empty list leaves the size alone, and every row
    // then shows no icon.
    if (!images.isEmpty())
        setIconSize(images.first().size());
    // Rows that were given an image index before the list existed get their icons now.
    for (int i = 0; i < GetItemCount(); ++i)
        ApplyImage(Item(i));
}

void COwnListCtrl::ApplyImage(QTreeWidgetItem* item)
{
    const int image = item->data(0, kImageRole).toInt();
    item->setIcon(0, image >= 0 && image < m_images.size() ? QIcon(m_images[image]) : QIcon());
}

void COwnListCtrl::SetColumns(const ListColumn* pColumns, int nCount)
{
    // A negative count gives no columns and the loop below does nothing.
    setColumnCount(std::max(0, nCount));
    QTreeWidgetItem* head = headerItem();
    for (int c = 0; c < nCount; ++c) {
        head->setText(c, pColumns[c].strHeading);
        head->setData(c, kFormatRole, pColumns[c].nFormat);
        head->setTextAlignment(c, AlignmentFor(pColumns[c].nFormat));
        setColumnWidth(c, 100);
    }
}

int COwnListCtrl::GetColumnCount() const { return columnCount(); }

void COwnListCtrl::AutoSizeColumns(bool bOnlyGrow, int nRowLimit)
{
    // AutoSizeColumn answers false past the last column, which ends the loop; -1 means no width
    // cap.
    for (int c = 0; AutoSizeColumn(c, bOnlyGrow, -1, nRowLimit); ++c) {
    }
}

// Column 0 also holds the check box and the icon, so its text needs this much more room.
int COwnListCtrl::ImageAllowance() const
{
    int allowance = 0;
    if (m_bCheckBoxes)
        allowance += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    if (!m_images.isEmpty())
        allowance += m_images.first().width();
    return allowance;
}

bool COwnListCtrl::AutoSizeColumn(int nColumn, bool bOnlyGrow, int nMaxWidth, int nRowLimit)
{
    if (nColumn < 0 || nColumn >= columnCount())
        return false;
    // A non-negative nRowLimit measures only that many rows from the top; a negative one measures
    // every row.
    int rows = GetItemCount();
    if (nRowLimit >= 0 && nRowLimit < rows)
        rows = nRowLimit;
    const int allowance = nColumn == 0 ? ImageAllowance() : 0;
    const QFontMetrics itemMetrics(font());
    const QFontMetrics headMetrics(header()->font());
    // The heading sets the least width. The allowance is added to row texts only.
    int width = headMetrics.horizontalAdvance(headerItem()->text(nColumn));
    for (int i = 0; i < rows; ++i)
        width = std::max(width, itemMetrics.horizontalAdvance(Item(i)->text(nColumn)) + allowance);
    if (nMaxWidth >= 0)
        width = std::min(width, nMaxWidth);
    // The cap applies before the 16-pixel margin. Example: the widest text is 70 plus an allowance
    // of 16, giving 86 and a wanted width of 102; a column already 120 wide stays 120 when
    // bOnlyGrow is set.
    const int wanted = width + 16;
    if (!(bOnlyGrow && columnWidth(nColumn) >= wanted))
        setColumnWidth(nColumn, wanted);
    return true;
}

void COwnListCtrl::AutoSizeColumnsToPercent(int nPercent)
{
    // Example: 50 percent of a 600-pixel viewport caps each column's text at 300, so the column is
    // at most 316 wide.
    const int limit = nPercent * viewport()->width() / 100;
    for (int c = 0; AutoSizeColumn(c, false, limit, -1); ++c) {
    }
}

void COwnListCtrl::SetFullRowSelect()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    viewport()->update();
}

void COwnListCtrl::EnableGridLines()
{
    m_bGridLines = true;
    viewport()->update();
}

void COwnListCtrl::EnableInfoTips()
{
    m_bInfoTips = true;
    viewport()->update();
}

void COwnListCtrl::EnableCheckBoxes()
{
    // Only the first call turns the existing rows into unticked boxes. Rows inserted later get
    // their box from InsertItem.
    if (!m_bCheckBoxes) {
        m_bCheckBoxes = true;
        for (int i = 0; i < GetItemCount(); ++i) {
            QTreeWidgetItem* item = Item(i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    viewport()->update();
}

void COwnListCtrl::SetCheck(int nItem, bool bCheck)
{
    if (QTreeWidgetItem* item = Item(nItem)) {
        // The flag is added here too, so a single row can carry a box even when the list has no
        // check boxes.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    }
}

bool COwnListCtrl::GetCheck(int nItem) const
{
    const QTreeWidgetItem* item = Item(nItem);
    // A row never given a check state has no value in that role and reads as unticked.
    return item && item->data(0, Qt::CheckStateRole).isValid() && item->checkState(0) == Qt::Checked;
}

void COwnListCtrl::SetCheckAll(bool bCheck)
{
    for (int i = 0; i < GetItemCount(); ++i)
        SetCheck(i, bCheck);
}

bool COwnListCtrl::AnyChecked() const { return CountChecked() > 0; }

int COwnListCtrl::CountChecked() const
{
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        n += GetCheck(i) ? 1 : 0;
    return n;
}

void COwnListCtrl::OnColumnClick(int nColumn) { SortColumn(nColumn, false); }

void COwnListCtrl::Resort() { SortColumn(0, true); }

void COwnListCtrl::SortColumn(int nColumn, bool bAscendingOnly)
{
    const bool checks = HasCheckBoxes();
    const int n = GetItemCount();
    const int c = GetColumnCount();
    // With fewer than two rows there is nothing to order.
    if (n < 2)
        return;
    QList<ListSort::Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        ListSort::Row row;
        for (int col = 0; col < c; ++col) {
            QString text = GetItemText(i, col);
            // A ticked row's first text starts with 'A' and an unticked row's with 'Z', so as text
            // the ticked rows order before the unticked ones.
            if (checks && col == 0)
                text.prepend(GetCheck(i) ? QLatin1Char('A') : QLatin1Char('Z'));
            row << text;
        }
        // After the c column texts each row carries five more fields: an empty string at c, the
        // old index at c+1, the data at c+2, the selected bit at c+3 and the image at c+4. With 3
        // columns the image is at index 7.
        row << QString() << QString::number(i) << QString::number(quint64(GetItemData(i)))
            << QString::number(IsItemSelected(i) ? kSelectedState : 0u) << QString::number(GetItemImage(i));
        rows << row;
    }
    ListSort::SortRows(rows, nColumn, checks, bAscendingOnly);
    // Rows are written back by position: the items stay where they are and only their contents
    // move.
    for (int i = 0; i < n; ++i) {
        const ListSort::Row& row = rows[i];
        for (int col = 0; col < c; ++col) {
            QString text = row[col];
            if (checks && col == 0) {
                // The tick is read back from the prefix, and the prefix is dropped before the text
                // is shown.
                SetCheck(i, text.startsWith(QLatin1Char('A')));
                text = text.mid(1);
            }
            SetItemText(i, col, text);
        }
        SetItemData(i, uintptr_t(row[c + 2].toULongLong()));
        Item(i)->setSelected((row[c + 3].toUInt() & kSelectedState) != 0);
        SetItemImage(i, row[c + 4].toInt());
    }
}

int COwnListCtrl::GetFirstSelectedItem() const
{
    // Rows are scanned top to bottom, so the helpers below act on the topmost selected row; -1
    // means none is selected.
    for (int i = 0; i < GetItemCount(); ++i)
        if (Item(i)->isSelected())
            return i;
    return -1;
}

int COwnListCtrl::GetFirstSelectedImage() const
{
    const int i = GetFirstSelectedItem();
    return i < 0 ? -1 : GetItemImage(i);
}

uintptr_t COwnListCtrl::GetSelectedItemData() const
{
    const int i = GetFirstSelectedItem();
    return i < 0 ? 0 : GetItemData(i);
}

QString COwnListCtrl::GetSelectedItemText(int nColumn) const
{
    const int i = GetFirstSelectedItem();
    return i < 0 ? QString() : GetItemText(i, nColumn);
}

void COwnListCtrl::GetSelectedTexts(QStringList& texts, int nColumn) const
{
    texts.clear();
    for (int i = 0; i < GetItemCount(); ++i)
        if (Item(i)->isSelected())
            texts << GetItemText(i, nColumn);
}

void COwnListCtrl::GetColumnTexts(QStringList& texts, int nColumn) const
{
    texts.clear();
    for (int i = 0; i < GetItemCount(); ++i)
        texts << GetItemText(i, nColumn);
}

bool COwnListCtrl::IsItemSelected(int nItem) const
{
    const QTreeWidgetItem* item = Item(nItem);
    return item && item->isSelected();
}

bool COwnListCtrl::HasSelection() const { return GetFirstSelectedItem() >= 0; }

bool COwnListCtrl::HasSingleSelection() const
{
    // Every row is counted, not just up to the second selected one, so the cost grows with the
    // list.
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        n += Item(i)->isSelected() ? 1 : 0;
    return n == 1;
}

void COwnListCtrl::SelectItem(int nItem, bool bSelect)
{
    // An index out of range is ignored. Selecting adds to the selection and leaves the other rows
    // alone.
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    Item(nItem)->setSelected(bSelect);
    if (bSelect) {
        MakeCurrent(this, Item(nItem));
        scrollToItem(Item(nItem));
    }
}

void COwnListCtrl::SelectText(const QString& strText, int nColumn)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        // The match is exact and case-sensitive, and only the first matching row is selected.
        if (GetItemText(i, nColumn) == strText) {
            Item(i)->setSelected(true);
            MakeCurrent(this, Item(i));
            scrollToItem(Item(i), QAbstractItemView::EnsureVisible);
            return;
        }
    }
}

void COwnListCtrl::SelectTexts(const QStringList& texts, int nColumn)
{
    // Each row's selection is set afresh, so a row whose text is not in the list is deselected,
    // and duplicate texts are all selected.
    for (int i = 0; i < GetItemCount(); ++i)
        Item(i)->setSelected(texts.contains(GetItemText(i, nColumn), Qt::CaseSensitive));
}

int COwnListCtrl::SelectAll()
{
    for (int i = 0; i < GetItemCount(); ++i)
        Item(i)->setSelected(true);
    // Both answer the number of rows, not how many rows changed.
    return GetItemCount();
}

int COwnListCtrl::DeselectAll()
{
    for (int i = 0; i < GetItemCount(); ++i)
        Item(i)->setSelected(false);
    return GetItemCount();
}

// Moving needs exactly one selected row that is not already at that edge.
bool COwnListCtrl::CanMoveUp() const { return HasSingleSelection() && GetFirstSelectedItem() > 0; }

bool COwnListCtrl::CanMoveDown() const
{
    return HasSingleSelection() && GetItemCount() >= 2 && GetFirstSelectedItem() < GetItemCount() - 1;
}

void COwnListCtrl::SwapItems(int a, int b)
{
    QTreeWidgetItem* ia = Item(a);
    QTreeWidgetItem* ib = Item(b);
    if (!ia || !ib || a == b)
        return;
    const bool checkA = GetCheck(a), checkB = GetCheck(b);
    const bool selA = ia->isSelected(), selB = ib->isSelected();
    const int imgA = GetItemImage(a), imgB = GetItemImage(b);
    const uintptr_t dataA = GetItemData(a), dataB = GetItemData(b);
    // Ticks swap only while the list has check boxes; otherwise both rows keep theirs.
    if (m_bCheckBoxes) {
        SetCheck(a, checkB);
        SetCheck(b, checkA);
    }
    ia->setSelected(selB);
    ib->setSelected(selA);
    SetItemImage(a, imgB);
    SetItemImage(b, imgA);
    SetItemData(a, dataB);
    SetItemData(b, dataA);
    // The contents are swapped, not the items, so each item object keeps its position.
    for (int c = 0; c < columnCount(); ++c) {
        const QString ta = ia->text(c);
        ia->setText(c, ib->text(c));
        ib->setText(c, ta);
    }
    // The view follows the selected row to its new place.
    if (selA)
        scrollToItem(ib);
    else if (selB)
        scrollToItem(ia);
}

void COwnListCtrl::MoveItem(int nFrom, int nTo)
{
    if (nFrom < 0 || nFrom >= GetItemCount() || nTo < 0 || nTo >= GetItemCount() || nFrom == nTo)
        return;
    // Taking the item out drops its selection, so the state is read first and set again after it
    // is reinserted. Example: moving row 4 to row 1 shifts rows 1 to 3 down by one.
    const bool selected = Item(nFrom)->isSelected();
    QTreeWidgetItem* item = takeTopLevelItem(nFrom);
    insertTopLevelItem(nTo, item);
    item->setSelected(selected);
}

int COwnListCtrl::GetItemImage(int nItem) const
{
    const QTreeWidgetItem* item = Item(nItem);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void COwnListCtrl::SetItemImage(int nItem, int nImage)
{
    if (QTreeWidgetItem* item = Item(nItem)) {
        item->setData(0, kImageRole, nImage);
        ApplyImage(item);
    }
}

void COwnListCtrl::DeleteSelectedItems()
{
    setUpdatesEnabled(false);
    // Each deletion shifts the later rows, so the search restarts from the top each time. Painting
    // is off meanwhile so the list redraws once at the end.
    for (int i = GetFirstSelectedItem(); i >= 0; i = GetFirstSelectedItem())
        DeleteItem(i);
    setUpdatesEnabled(true);
    viewport()->update();
}

void COwnListCtrl::FillColumn(const QStringList& texts, int nColumn)
{
    setUpdatesEnabled(false);
    DeleteAllItems();
    for (const QString& text : texts) {
        // Each text gets a new row at the end; if nColumn is not 0, column 0 and the other columns
        // stay empty.
        const int i = InsertItem(GetItemCount(), QString());
        SetItemText(i, nColumn, text);
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void COwnListCtrl::SetUseColours(bool bUse)
{
    m_bColour = bUse;
    ApplyColours();
}

void COwnListCtrl::SetBackgroundColour(COLORREF colour)
{
    m_colBackground = colour;
    ApplyColours();
}

void COwnListCtrl::SetTextColour(COLORREF colour)
{
    m_colText = colour;
    ApplyColours();
}

void COwnListCtrl::ApplyColours()
{
    QPalette pal = QTreeWidget::palette();
    if (m_bColour) {
        pal.setColor(QPalette::Base, toQColor(m_colBackground));
        pal.setColor(QPalette::Text, toQColor(m_colText));
    } else {
        // Turning colours off restores only the application's base and text colours; other palette
        // roles stay as they were.
        const QPalette standard = QApplication::palette(this);
        pal.setColor(QPalette::Base, standard.color(QPalette::Base));
        pal.setColor(QPalette::Text, standard.color(QPalette::Text));
    }
    setPalette(pal);
    viewport()->update();
}

void COwnListCtrl::SetMouseMoveMessage(unsigned nMsg)
{
    m_nMouseMoveMessage = nMsg;
    // Mouse tracking makes moves arrive without a button held; 0 stops the tracking and the
    // notices.
    viewport()->setMouseTracking(nMsg != 0);
}

bool COwnListCtrl::viewportEvent(QEvent* event)
{
    // Every move over the rows posts the message to the parent, and the list then handles the move
    // as usual.
    if (event->type() == QEvent::MouseMove && m_nMouseMoveMessage)
        PostRegisteredMessage(parent(), m_nMouseMoveMessage);
    return QTreeWidget::viewportEvent(event);
}

void COwnListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!m_bGridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // Starting from the header's scroll offset keeps the lines on the column edges while scrolling
    // sideways. With an offset of 0 and widths 100 and 80, the lines fall at x 99 and 179, inside
    // each column's right edge.
    int x = -header()->offset();
    for (int c = 0; c < columnCount(); ++c) {
        x += columnWidth(c);
        painter->drawLine(x - 1, r.top(), x - 1, r.bottom());
    }
    painter->restore();
}
