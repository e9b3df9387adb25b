#pragma once

// Pieces the accounting windows share. Their proposal and dispatch lists
// have a check box per row, every row checked after a load, and only the
// checked rows go out, in the order the list shows them.

#include "core/variant.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace accounting {

// A list in report view whose columns are these headers (translated later
// with the window).
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers);
void checkAll(QTreeWidget *list);
// The keys (item tags) of the checked rows, top to bottom.
QStringList checkedKeys(const QTreeWidget *list);
// The key of the selected row; empty when the list is empty or none is selected.
QString selectedKey(const QTreeWidget *list);

// A label that wraps its text, and a named push button (texts as in the form).
QLabel *wrappedLabel(QWidget *parent, const char *text);
QPushButton *pushButton(QWidget *parent, const char *name, const char *text);

// A window operation of the contract by name; when no window has registered
// it yet, the user is told that the function is not available, and an
// argument the operation refuses (a row key that is no number) is named.
void callWindow(const QString &window, const QString &operation, const Variant &arg = {});
// Tells the user that a row whose key is this value cannot be opened.
void refuseOpen(const QString &key);

} // namespace accounting
