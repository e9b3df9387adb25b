#pragma once

// One invoice position is one row of the positions list: the quantity as
// item text, then unit, description, unit price and total (sub-items 1-4).
// Rows from the window's position adders carry two more sub-items out of
// sight: the period flag (5) and the position's typ_id (6).

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// Appends a row of 5 cells (4 sub-items) or 7 cells (6 sub-items).
QTreeWidgetItem *appendPosition(QTreeWidget *list, const QStringList &cells);
// 6 for rows with the period flag and typ_id, else 4.
int subItemCount(const QTreeWidgetItem *row);
// Every row's total (sub-item 4), in list order.
QStringList positionTotals(const QTreeWidget *list);
