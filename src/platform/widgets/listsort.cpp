#include "platform/widgets/listsort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Qt starts a newly clicked column in the header's initial order; keeping
// that equal to the current order gives the rule.
void keepOrderForOtherColumns(QTreeWidget *list, Qt::SortOrder order) {
    QTreeWidgetItem *header = list->headerItem();
    for (int column = 0; column < list->columnCount(); ++column)
        header->setData(column, Qt::InitialSortOrderRole, int(order));
}

} // namespace

void installHeaderSortRule(QTreeWidget *list) {
    QHeaderView *header = list->header();
    header->setSectionsClickable(true);
    keepOrderForOtherColumns(list, header->sortIndicatorOrder());
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, list,
                     [list](int, Qt::SortOrder order) { keepOrderForOtherColumns(list, order); });
}
