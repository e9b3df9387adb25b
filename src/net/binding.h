#pragma once

// Binding of forms and lists to client-service records by control name:
// a control whose objectName equals a field's name (letter case ignored)
// shows and sends that field. docs/binding.md holds the rules.

#include "platform/webview/webelement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;
class Recordset;
class WebView;
class ZTConsumer;

using FormParameters = QList<QPair<QString, QString>>;

// Copies the current row into the form's controls. A bound control the row
// leaves without a value is cleared. Nothing happens without a current row.
void fillForm(QWidget *form, const Recordset &dataset);

// What addParameterFromForm sends: one (name, value) per control, in the
// form's control order; a name may repeat (control arrays).
FormParameters formParameters(QWidget *form);
void addParameterFromForm(ZTConsumer &consumer, QWidget *form);

// The marked ("zt_input") inputs of a page, then its marked text areas:
// check boxes send 1 or 0, radio buttons only when chosen.
FormParameters webFormParameters(const QList<WebElement> &inputs,
                                 const QList<WebElement> &textareas);
void addParametersFromWebForm(ZTConsumer &consumer, WebView *browser);

// Fills the list with the named fields of every row from the current one
// on; a field missing from the reply gives an empty cell. Names ending in
// "__WAEHRUNG__" show the field without that ending with two decimals and
// write that text back into the record set. The item's tag (itemTag) holds
// the identifier field. Leaves the record set after its last row.
void fillListView(QTreeWidget *list, Recordset *dataset, bool hasData, const QStringList &fields,
                  const QString &identifier = QString(), bool sorted = true);

// Widens each shown column that is narrower than its title or a text of its
// rows (fillListView does it after filling); no column shrinks.
void widenToContents(QTreeWidget *list);

// The ending of the field names of amount columns.
inline constexpr QLatin1String kWaehrungSuffix{"__WAEHRUNG__"};
