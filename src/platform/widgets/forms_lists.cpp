/*
 * Sets up flat QTreeWidget lists with headers, widths in twips and optional sorting by header
 * click. resultList() builds on reportList() but passes no columns, so its headers come from a
 * later setListColumns().
 */
#include "platform/widgets/forms_lists.h"

#include "platform/widgets/forms_twips.h"
#include "platform/widgets/listsort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace forms {

QTreeWidget *reportList(QWidget *parent, const QString &name, const QList<ListColumn> &columns) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    if (!columns.isEmpty())
        setListColumns(list, columns);
    return list;
}

void setListColumns(QTreeWidget *list, const QList<ListColumn> &columns) {
    QStringList headers;
    for (const ListColumn &c : columns)
        headers << c.caption;
    list->setHeaderLabels(headers);
    // A width of 0 leaves the column as wide as it is.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].twips > 0)
            list->setColumnWidth(i, twipsToPixelX(columns[i].twips));
}

QTreeWidget *resultList(QWidget *parent, bool sortRule) {
    QTreeWidget *list = reportList(parent, QStringLiteral("ListView1"));
    list->header()->setSectionsMovable(false);
    if (sortRule)
        installHeaderSortRule(list);
    return list;
}

void followColumnClicks(QTreeWidget *list) {
    QHeaderView *header = list->header();
    header->setSortIndicatorShown(true);
    // Has to precede setSortingEnabled(), which sorts at once by the header's current indicator;
    // Qt's default direction there is descending.
    header->setSortIndicator(0, Qt::AscendingOrder);
    installHeaderSortRule(list);
    list->setSortingEnabled(true);
}

} // namespace forms
