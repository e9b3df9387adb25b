/*
 * Keeps rows of texts for a tree view and sorts them in place, so row numbers mean displayed
 * positions. The view reaches the rows through data and headerData and reorders them through sort;
 * the owner changes them through setRows, setCell and removeRowAt, each of which announces the
 * change to the view. sort also stores the last order, which headerData returns for the next
 * column clicked.
 */
#include "rental/planning/listtable.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

ListTableModel::ListTableModel(const QStringList &headings, QObject *parent)
    : QAbstractTableModel(parent)
    , headings_(headings) {}

void ListTableModel::setHeadings(const QStringList &headings) {
    beginResetModel();
    headings_ = headings;
    endResetModel();
}

void ListTableModel::setRightAligned(int column) {
    rightAligned_.push_back(column);
}

// Rows are stored in the order given. They get sorted only when the view calls sort, for instance
// when sorting is switched on after filling.
void ListTableModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ListTableModel::setCell(int row, int column, const QString &text) {
    if (row < 0 || row >= int(rows_.size()) || column < 0)
        return;
    // A short row is filled up with empty cells first: writing column 4 of a row with two cells
    // adds three. The column may lie past the headings, as rows can carry hidden cells.
    QStringList &cells = rows_[std::size_t(row)].cells;
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ListTableModel::removeRowAt(int row) {
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int ListTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant ListTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // value gives an empty text for a column the row has no cell for, so short rows need no
        // padding.
        return row.cells.value(index.column());
    case Qt::ForegroundRole:
        return row.colour.isValid() ? QVariant(row.colour) : QVariant();
    case Qt::TextAlignmentRole:
        if (std::find(rightAligned_.begin(), rightAligned_.end(), index.column()) !=
            rightAligned_.end())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headings_.value(section);
    // A newly clicked column starts in the current order: the header rule.
    if (role == Qt::InitialSortOrderRole)
        return int(order_);
    if (role == Qt::TextAlignmentRole &&
        std::find(rightAligned_.begin(), rightAligned_.end(), section) != rightAligned_.end())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void ListTableModel::sort(int column, Qt::SortOrder order) {
    // The order is stored before the column is tested, so a call with no valid column still sets
    // the order the next clicked column starts with.
    order_ = order;
    if (column < 0 || column >= int(headings_.size()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Sort positions, so that persistent indexes (the selection) follow.
    std::vector<int> order_of(rows_.size());
    for (std::size_t i = 0; i < order_of.size(); ++i)
        order_of[i] = int(i);
    // Texts are compared by character code, so "10" comes before "9". Equal cells keep their
    // present order in both directions, which lets an earlier sort by another column show through.
    std::stable_sort(order_of.begin(), order_of.end(), [&](int a, int b) {
        const int c = QString::compare(rows_[std::size_t(a)].cells.value(column),
                                       rows_[std::size_t(b)].cells.value(column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (std::size_t i = 0; i < order_of.size(); ++i) {
        // order_of maps new to old positions, newRowOf the reverse. Rows C, A, B sorted ascending
        // give order_of 1, 2, 0 and newRowOf 2, 0, 1, so an index on C moves from row 0 to row 2.
        newRowOf[std::size_t(order_of[i])] = int(i);
        sorted.push_back(std::move(rows_[std::size_t(order_of[i])]));
    }
    rows_ = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after << index(newRowOf[std::size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void installListTable(QTreeView *view, ListTableModel *model) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setSectionsMovable(false);
    view->header()->setSectionsClickable(true);
    // Switching sorting on sorts by the header's indicator, so the first fill comes out ascending
    // by the first column.
    view->header()->setSortIndicator(0, Qt::AscendingOrder);
}
