#pragma once

// Grids (QTableWidget) that show rows of texts.

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace forms {

// A grid that shows rows only: no editing, no row numbers.
QTableWidget *plainGrid(QWidget *parent, const QString &name);
// Columns with captions and widths in twips, left-aligned headers, no rows.
void setColumns(QTableWidget *grid, const QStringList &captions, const QList<int> &twips);
// Appends a row of texts.
void addTextRow(QTableWidget *grid, const QStringList &texts);

} // namespace forms
