/*
 * Holds server rows as plain texts and serves them to a view as a read-only table. A fill copies
 * the cells out of the record set, so later reads do not need it. Filling, clearing and sorting
 * each run inside a model reset, while the accessors check the row and answer an empty text
 * outside the list.
 */
#include "accounting/invoicelistmodel.h"

#include "core/zttranslator.h"
#include "net/recordset.h"

#include <algorithm>

InvoiceListModel::InvoiceListModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent) {
    for (const QString &h : headers)
        headers_ << translateText(h);
}

void InvoiceListModel::fill(Recordset &rows, const QStringList &fields, const QString &keyField,
                            const QString &hidden) {
    beginResetModel();
    rows_.clear();
    std::vector<int> columns;
    // Field names are resolved to column numbers once here, not again for each row.
    for (const QString &f : fields)
        columns.push_back(rows.fieldIndex(f));
    const int keyColumn = rows.fieldIndex(keyField);
    const int hiddenColumn = hidden.isEmpty() ? -1 : rows.fieldIndex(hidden);
    const int count = rows.RecordCount();
    rows_.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        Row row;
        row.texts.reserve(qsizetype(columns.size()));
        for (int c : columns)
            row.texts << rows.valueAt(r, c).toString();
        row.key = rows.valueAt(r, keyColumn).toString();
        row.hidden = rows.valueAt(r, hiddenColumn).toString();
        rows_.push_back(std::move(row));
    }
    rows.setPosition(count); // after the last row, as a filled list leaves it
    endResetModel();
}

void InvoiceListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Texts are compared, not numbers, so "10" sorts before "9". The sort is stable: rows with equal
// texts keep the order they had. As the sort is a model reset, views drop their selection and
// current row.
void InvoiceListModel::sortByText(int column) {
    beginResetModel();
    std::stable_sort(rows_.begin(), rows_.end(), [column](const Row &a, const Row &b) {
        return a.texts.value(column).compare(b.texts.value(column)) < 0;
    });
    endResetModel();
}

QString InvoiceListModel::key(int row) const {
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].key : QString();
}

QString InvoiceListModel::hidden(int row) const {
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].hidden : QString();
}

QString InvoiceListModel::text(int row, int column) const {
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].texts.value(column)
                                               : QString();
}

// A valid parent is a cell, and cells of a flat table have no children; the same holds for the
// columns.
int InvoiceListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int InvoiceListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant InvoiceListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    // The tooltip repeats the cell's text, so a text cut off by a narrow column can still be read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    return {};
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    // Other roles and the vertical header go to Qt's default, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
