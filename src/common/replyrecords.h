#pragma once

// The server's customer and supplier replies, read in one place for every
// window that takes a customer or supplier over or lists customers, so that
// one reply means the same everywhere.
//
//     const customers::Customer c = customers::fromRecord(*request->dataset);
//     box("strasse")->setText(c.street);            // "Hafenstraße 12"
//
//     customers::completeList(*search->dataset);    // before fillListView
//
//     const suppliers::Supplier s = suppliers::fromRecord(*getLieferant->dataset);

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

class QWidget;
class Recordset;

namespace replies {

// A field of the record's current row; a field the reply lacks reads as the
// empty text.
QString field(const Recordset &record, const char *name);
// The first of the two fields that holds a value.
QString either(const Recordset &record, const char *first, const char *second);

// Text members of a record type, each read from the field named beside it.
template <class T> using Fields = std::initializer_list<std::pair<QString T::*, const char *>>;
template <class T> void readFields(T &into, const Recordset &record, Fields<T> fields) {
    for (const auto &[member, name] : fields)
        into.*member = field(record, name);
}

} // namespace replies

namespace customers {

// One customer as getKunde answers it.
struct Customer {
    QString kdnr;
    QString freiekdnr;
    QString firma;
    QString street; // street, one blank and house number; the street alone without one
    QString plz;
    QString ort;
    QString land;
    QString phone; // "tel"; "telefon" where the record has only that
    QString fax;
    QString email;
};

// The customer of the record's current row.
Customer fromRecord(const Recordset &record);

// The rows of a customer list (doGetList): the form's search reads the phone
// as "tel", the picker as "telefon"; each is filled from the other where a
// row lacks it (a row with both keeps both).
void completeList(Recordset &rows);

// The customer chosen in the customer picker, loaded; nullopt when none was
// chosen or the load brought nothing.
std::optional<Customer> pick();

// The customer's address into the form's line boxes named after the reply's
// fields: kdnr, freiekdnr, strasse, plz, ort and land (the company is the
// caller's: forms show it in boxes of their own).
void showAddress(QWidget *form, const Customer &c);

} // namespace customers

namespace suppliers {

// One supplier as LieferantController/getLieferant answers it.
struct Supplier {
    QString id; // "lieferantid"
    QString firma;
    QString strasse;
    QString plz;
    QString ort;
    QString land;
    QString phone; // "tel"
    QString fax;
    QString email;
};

Supplier fromRecord(const Recordset &record);

} // namespace suppliers
