/*
 * Builds read-only text tables: plainGrid() makes one, setColumns() gives it columns, and
 * addTextRow() then fills it. Columns have to come first, since a row takes no more texts than
 * there are columns.
 */
#include "platform/widgets/forms_grid.h"

#include "platform/widgets/forms_twips.h"

#include <QHeaderView>
#include <QTableWidget>

namespace forms {

QTableWidget *plainGrid(QWidget *parent, const QString &name) {
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

void setColumns(QTableWidget *grid, const QStringList &captions, const QList<int> &twips) {
    grid->clear();
    // clear() drops items and headers but keeps the row count, so the rows need removing
    // separately.
    grid->setRowCount(0);
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < captions.size() && c < twips.size(); ++c)
        grid->setColumnWidth(c, twipsToPixelX(twips[c]));
}

void addTextRow(QTableWidget *grid, const QStringList &texts) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    // Surplus texts are dropped; with too few, the remaining cells have no item.
    for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(texts[c]));
}

} // namespace forms
