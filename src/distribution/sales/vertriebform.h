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
class QGridLayout;
class QToolBar;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class ZTConsumer;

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

// A "..." button, and a box with its button in one row.
QToolButton *dotsButton(QWidget *parent, const QString &name);
QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button);
// The end-customer boxes the customer picker fills.
struct CustomerBoxes {
    QLineEdit *customerId, *company, *street, *zip, *city, *contact, *telephone, *email;
};
// The boxes "Firma" to "E-Mail" (orderDetails__company …), each in the next
// row of the grid; customerId stays to the caller.
void addCustomerBoxes(QWidget *page, QGridLayout *grid, CustomerBoxes &boxes, QLineEdit *&address);
// A customer as the client service's customer answer ("KundenController",
// "getKunde") gives it, read as every window of the program reads it
// (customers::fromRecord: street with the house number, the phone under
// either name), with the contact as first name, a blank and name.
struct Kunde {
    QString kdnr, freiekdnr, firma, strasse, plz, ort, land, kontakt, tel, email;
};
Kunde customerOf(const ZTConsumer &answer);
// The customer picker with loading; a chosen customer fills the boxes.
// False when cancelled.
bool pickCustomerInto(const CustomerBoxes &boxes);

// A grid that shows rows only: no editing, no row numbers.
QTableWidget *plainGrid(QWidget *parent, const QString &name);
// The configuration grid: "Bestell-Code" (1500 twips), "Bezeichnung" (7500),
// left-aligned, no rows; and one row of it from a configuration item.
void initConfigGrid(QTableWidget *grid);
void addConfigRow(QTableWidget *grid, const std::shared_ptr<jsonBag> &item);
// Grid columns: captions and widths in twips.
void setColumns(QTableWidget *grid, const QStringList &captions, const QList<int> &twips);
// Appends a row of texts.
void addTextRow(QTableWidget *grid, const QStringList &texts);

// The server's pages of a record (object word "qfleet_truck",
// "qfleet_order"): notes in the shared web-module window, documents and the
// reminder (500 by 500 pixels) in fresh ones; the title is translated, then a
// blank and the record's label.
enum class ObjectPage { Notes, Documents, Reminder };
void showObjectPage(ObjectPage page, const QString &object, qint64 id, const QString &title,
                    const QString &label);

// A number input that refuses what lies outside [minimum, maximum] while it
// is typed (a lone sign or decimal mark may still stand).
void limitRange(QLineEdit *box, int minimum, int maximum);

// A number typed with "." or "," as a JSON number kept exactly as typed
// ("0,125" -> 0.125); nullopt for text that is no number.
std::optional<Variant> exactNumber(const QString &text);
// The text of a JSON number for an input, with the locale's decimal mark.
QString numberText(const Variant &value);

// The planned use of a truck or an order (`orderDetails.use`), read one way
// by both windows: the position of its entry, -1 for a use outside the five.
int useIndex(const Variant &use);
// The key of a position ("customer", "storage", ...); empty outside.
QString useKey(int index);
// The captions of the drop-down in position order.
QStringList useCaptions();
// The salutation of an order's end customer (`orderDetails.salutation`),
// which arrives as the drop-down's position (1 "Herr", 2 "Frau", 3
// "Divers", 0 "---") or as that text: the text, empty for anything else.
QString salutationText(const Variant &salutation);

// "orderDetails__use" -> "orderDetails.use".
QString keyOfControl(const QString &controlName);

// The text a value shows in a box: empty for empty, null and objects.
QString shownText(const Variant &value);
// As shownText, numbers with the locale's decimal mark.
QString displayText(const Variant &value);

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

// GET of one record: the answer when it is an object with a record id. A
// failed request has been reported by the request object; an answer without
// a record (empty, a list, no id) is reported here, naming `what` ("Das
// Fahrzeug 7"). nullptr in both cases.
std::shared_ptr<jsonBag> loadRecord(const QString &path, const QString &what);
// Opens the record with that id through another window's operation
// ("new:VertriebBestellung", "showOrder"); an id that is no positive number,
// or a window that is not there, is said instead. False when nothing opened.
bool openRecord(const QString &window, const QString &operation, const Variant &id,
                const QString &caption);

// The message of such an answer; after a save or a status change the record
// was sent, and the window keeps what it shows.
enum class Answer { Load, Write };
void reportNoRecord(const QString &what, Answer answer = Answer::Load);
// The answer of a write as the record to show next, when it is one;
// otherwise reported (Answer::Write) and nullptr.
std::shared_ptr<jsonBag> writtenRecord(const std::shared_ptr<jsonBag> &reply, const QString &what);

// A status key shown through the translator in the context
// "QFleetOrderStatus".
QString statusText(const QString &status);

} // namespace vertriebform
