/*
 * Builds the rows of a positions list and reads their totals back. A row made from more than five
 * cells is marked under its own data role in column 5, and subItemCount decides by that mark, not
 * by the cell texts.
 */
#include "invoice/positionrow.h"

#include <QTreeWidget>

namespace {
// Marks the rows whose sub-items 5 and 6 exist (an empty typ_id is one too).
constexpr int kHasExtra = Qt::UserRole + 1;
} // namespace

QTreeWidgetItem *appendPosition(QTreeWidget *list, const QStringList &cells) {
    auto *row = new QTreeWidgetItem(list);
    for (int c = 0; c < cells.size() && c < 7; ++c)
        row->setText(c, cells[c]);
    row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    if (cells.size() > 5)
        row->setData(5, kHasExtra, true);
    return row;
}

int subItemCount(const QTreeWidgetItem *row) {
    // An unmarked row returns an invalid QVariant, which toBool reads as false.
    return row->data(5, kHasExtra).toBool() ? 6 : 4;
}

QStringList positionTotals(const QTreeWidget *list) {
    QStringList totals;
    totals.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        totals << list->topLevelItem(i)->text(4);
    return totals;
}
