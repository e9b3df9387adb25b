#pragma once

// Report-style lists (QTreeWidget without a tree) and their column-click
// sorting.

#include <QList>
#include <QString>

class QTreeWidget;
class QWidget;

namespace forms {

struct ListColumn {
    QString caption;
    int twips = 0; // 0: the default width
};

// Whole rows, no tree, uniform rows, with these headers and widths.
QTreeWidget *reportList(QWidget *parent, const QString &name,
                        const QList<ListColumn> &columns = {});
// A list's headers and the widths of the columns that give one.
void setListColumns(QTreeWidget *list, const QList<ListColumn> &columns);
// The result list "ListView1": a report list whose columns stay in place,
// and with sortRule the header rule of the sortable lists.
QTreeWidget *resultList(QWidget *parent, bool sortRule = true);

// The lists' column-click rule (installHeaderSortRule) with sorting on: a
// click on the sort column reverses the order, a click on another column
// sorts by it in the current direction; by the shown texts, starting
// ascending on the first column.
void followColumnClicks(QTreeWidget *list);

} // namespace forms
