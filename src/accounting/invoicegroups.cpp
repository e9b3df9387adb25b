/*
 * Turns the checked rows of a dispatch list into groups of invoice keys, one group per letter. The
 * first function copies what it needs out of the widget, so the grouping works on plain data.
 */
#include "accounting/invoicegroups.h"

#include "platform/widgets/formcontrols.h"

#include <QHash>
#include <QTreeWidget>

namespace accounting {

QList<DispatchRow> checkedDispatchRows(const QTreeWidget *list) {
    QList<DispatchRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            rows.append({itemTag(item), item->text(Datum), item->text(Strasse), item->text(Plz),
                         item->text(KundenNr)});
    }
    return rows;
}

QList<QStringList> letterGroups(const QList<DispatchRow> &rows) {
    QList<QStringList> groups;
    // Maps each address to the index of its group in groups, which holds because groups only grows
    // at its end.
    QHash<QString, qsizetype> groupOf;
    groupOf.reserve(rows.size());
    for (const DispatchRow &row : rows) {
        // A separator no field holds keeps "a|b" + "c" apart from "a" + "b|c".
        const QString address = row.datum + QChar(0x1f) + row.strasse + QChar(0x1f) + row.plz +
                                QChar(0x1f) + row.kundennr;
        auto it = groupOf.constFind(address);
        if (it == groupOf.constEnd()) {
            // The size before the append is the index of the new group: the first address gets 0,
            // the next new one 1.
            it = groupOf.insert(address, groups.size());
            groups.append(QStringList());
        }
        groups[*it].append(row.key);
    }
    return groups;
}

} // namespace accounting
