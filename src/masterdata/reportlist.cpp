/*
 * Builds flat, single-selection lists and sizes their columns.
 */
#include "masterdata/reportlist.h"

#include "net/module4_rights.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget *reportList(QWidget *parent, const char *name, const QStringList &headers) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(headers);
    return list;
}

void setColumnTwips(QTreeWidget *list, int column, int twips) {
    // Measures the current header text, so the labels must be set first. A 70 pixel title needs 70
    // + 24 = 94, which wins over a given width of 60.
    const int header =
        list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + 24;
    list->setColumnWidth(column, qMax(Module4::twipsToPixelX(twips), header));
}
