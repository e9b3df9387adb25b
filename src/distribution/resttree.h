#pragma once

// The distribution edition's records are REST trees that its windows keep
// whole while they show them: nested keys read and written by dotted path,
// the texts their values show, amounts between the tree, the inputs and the
// exact arithmetic, and the loading, opening and answering of one record.
//
//   Variant use = resttree::value(bag, "orderDetails.use");   // empty when absent
//   resttree::setValue(*bag, "mandant.id", Variant(qint64(7))); // adds "mandant"
//
// Control names of nested keys use two underscores ("orderDetails__use");
// keyOfControl turns them into the dotted path.

#include "core/variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class jsonBag;
class QLineEdit;

namespace resttree {

// The value under a dotted path ("a.b.c"); empty when a step is missing or
// runs through something that is no object.
Variant value(const std::shared_ptr<jsonBag> &bag, const QString &path);
// The nested object under a dotted path, or nullptr.
std::shared_ptr<jsonBag> object(const std::shared_ptr<jsonBag> &bag, const QString &path);
// Stores under a dotted path; objects missing on the way are added (a step
// that holds no object is replaced by one).
void setValue(jsonBag &bag, const QString &path, const Variant &value);

// "orderDetails__use" -> "orderDetails.use".
QString keyOfControl(const QString &controlName);

// The text a value shows in a box: empty for empty, null and objects.
QString shownText(const Variant &value);
// As shownText, numbers with the locale's decimal mark.
QString displayText(const Variant &value);

// A number input that refuses what lies outside [minimum, maximum] while it
// is typed (a lone sign or decimal mark may still stand).
void limitRange(QLineEdit *box, int minimum, int maximum);

// A number typed with "." or "," as a JSON number kept exactly as typed
// ("0,125" -> 0.125); nullopt for text that is no number.
std::optional<Variant> exactNumber(const QString &text);
// The text of a JSON number for an input, with the locale's decimal mark.
QString numberText(const Variant &value);

// An amount of the server (a reply's value, "1234.5") as fixed point (value *
// 10000); nullopt for empty, null and text that is no number.
std::optional<qint64> amountOf(const Variant &value);
// An amount as a user types it (Module4::readEingabe: "1.234,50"); nullopt for
// empty and for text that is none or could be two amounts.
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
// Loads path into bag in place of the record it held: bag is emptied and
// `emptied` runs (the window shows nothing of the old record while the
// request runs); true once bag holds the new record.
bool reload(std::shared_ptr<jsonBag> &bag, const QString &path, const QString &what,
            const std::function<void()> &emptied);
// A write of body (none when null) to path with that method ("PATCH",
// "POST", "PUT"): the answer, which may be empty; nullopt when the request
// failed (reported by the request object).
std::optional<std::shared_ptr<jsonBag>> send(const QString &method, const QString &path,
                                             const jsonBag *body = nullptr);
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

} // namespace resttree
