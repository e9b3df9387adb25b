#pragma once

// The result lists of the master-data windows: a report-style list view
// with its headers, and column widths given in twips that never cut a header.

#include <QStringList>

class QTreeWidget;
class QWidget;

QTreeWidget *reportList(QWidget *parent, const char *name, const QStringList &headers);
void setColumnTwips(QTreeWidget *list, int column, int twips);
