#pragma once

// Helpers the windows of the distribution edition share: reading and writing
// nested keys of a loaded REST tree, the translated status of a record, and
// amounts between the tree, the inputs and the exact arithmetic.
//
//   Variant use = vertriebform::value(bag, "orderDetails.use");   // empty when absent
//   vertriebform::setValue(*bag, "mandant.id", Variant(qint64(7))); // adds "mandant"
//
// Control names of nested keys use two underscores ("orderDetails__use");
// keyOfControl turns them into the dotted path.

#include "core/variant.h"

#include <QString>

#include <memory>
#include <optional>

class jsonBag;
class QAction;
class QComboBox;
class QToolBar;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace vertriebform {

// The value under a dotted path ("a.b.c"); empty when a step is missing or
// runs through something that is no object.
Variant value(const std::shared_ptr<jsonBag> &bag, const QString &path);
// The nested object under a dotted path, or nullptr.
std::shared_ptr<jsonBag> object(const std::shared_ptr<jsonBag> &bag, const QString &path);
// Stores under a dotted path; objects missing on the way are added (a step
// that holds no object is replaced by one).
void setValue(jsonBag &bag, const QString &path, const Variant &value);

// A toolbar button: objectName the key, its caption and tool tip.
QAction *toolButton(QToolBar *bar, const QString &key, const QString &caption,
                    const QString &toolTip = QString());

// A number input that refuses what lies outside [minimum, maximum] while it
// is typed (a lone sign or decimal mark may still stand).
void limitRange(QLineEdit *box, int minimum, int maximum);

// A number typed with "." or "," as a JSON number kept exactly as typed
// ("0,125" -> 0.125); nullopt for text that is no number.
std::optional<Variant> exactNumber(const QString &text);
// The text of a JSON number for an input, with the locale's decimal mark.
QString numberText(const Variant &value);

// "orderDetails__use" -> "orderDetails.use".
QString keyOfControl(const QString &controlName);

// The text a value shows in a box: empty for empty, null and objects.
QString shownText(const Variant &value);

// An amount of a tree or an input as fixed point (value * 10000); nullopt for
// empty, null and text that is no number.
std::optional<qint64> amountOf(const Variant &value);
std::optional<qint64> amountOfText(const QString &text);
// A JSON number for an amount (written in its plain decimal form).
Variant amountValue(qint64 scaled);
// The locale's plain form of an amount: "0,3", "12000", "-1,25".
QString plainAmount(qint64 scaled);

// The record id of a tree ("id") when it is a positive whole number.
std::optional<qint64> recordId(const std::shared_ptr<jsonBag> &bag);

// A status key shown through the translator in the context
// "QFleetOrderStatus".
QString statusText(const QString &status);

} // namespace vertriebform
