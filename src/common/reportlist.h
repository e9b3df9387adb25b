#pragma once

// The result lists of the master-data windows and the address search: a
// report-style list view with its headers, and column widths given in twips
// that never cut a header.

#include <QStringList>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

QTreeWidget *reportList(QWidget *parent, const char *name, const QStringList &headers);
void setColumnTwips(QTreeWidget *list, int column, int twips);

// Enter (or Return) on a list's current row does what a double-click on it
// does; the key does not reach the window (no default button fires).
void onEnter(QTreeWidget *list, std::function<void(QTreeWidgetItem *)> take);
