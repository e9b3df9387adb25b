/*
 * Copies reply rows into plain customer and supplier structs and evens out the phone columns of
 * customer lists. Both fromRecord functions go through readFields and field, so a column the reply
 * lacks becomes an empty member instead of an error. They read the current row only and leave the
 * cursor where it is, while completeList walks all rows and puts it back.
 */
#include "common/replyrecords.h"

#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

#include <QLineEdit>

namespace replies {

QString field(const Recordset &record, const char *name) {
    const QString n = QString::fromLatin1(name);
    return record.hasField(n) ? record.text(n) : QString();
}

// Blank counts as no value, but the chosen text is returned untrimmed.
QString either(const Recordset &record, const char *first, const char *second) {
    const QString value = field(record, first);
    return value.trimmed().isEmpty() ? field(record, second) : value;
}

} // namespace replies

namespace customers {

Customer fromRecord(const Recordset &record) {
    using namespace replies;
    Customer c;
    readFields(c, record,
               {{&Customer::kdnr, "kdnr"},
                {&Customer::freiekdnr, "freiekdnr"},
                {&Customer::firma, "firma"},
                {&Customer::street, "strasse"},
                {&Customer::plz, "plz"},
                {&Customer::ort, "ort"},
                {&Customer::land, "land"},
                {&Customer::fax, "fax"},
                {&Customer::email, "email"}});
    // Must follow readFields, which sets the street this appends to: "Hafenstraße" and " 12 " give
    // "Hafenstraße 12".
    if (const QString house = field(record, "hausnummer").trimmed(); !house.isEmpty())
        c.street += u' ' + house;
    c.phone = either(record, "tel", "telefon");
    return c;
}

std::optional<Customer> pick() {
    const Module4::PickResult picked = Module4::selectKunde(true);
    // The order matters: each test guards the dereference after it.
    if (!picked.request || !picked.request->hasData || !picked.request->dataset)
        return std::nullopt;
    return fromRecord(*picked.request->dataset);
}

void showAddress(QWidget *form, const Customer &c) {
    const std::pair<const char *, const QString *> boxes[] = {
        {"kdnr", &c.kdnr},      {"freiekdnr", &c.freiekdnr},
        {"strasse", &c.street}, {"plz", &c.plz},
        {"ort", &c.ort},        {"land", &c.land}};
    // A form without one of these line edits is simply left without that value.
    for (const auto &[name, value] : boxes)
        if (auto *box = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
            box->setText(*value);
}

void completeList(Recordset &rows) {
    const QString tel = QStringLiteral("tel");
    const QString telefon = QStringLiteral("telefon");
    // With neither column there is nothing to copy from, so the list keeps its columns.
    if (!rows.hasField(tel) && !rows.hasField(telefon))
        return;
    rows.appendField(tel);
    rows.appendField(telefon);
    // The loop moves the list's own cursor, so its place is kept for the caller.
    const int position = rows.position();
    for (rows.MoveFirst(); !rows.eof(); rows.MoveNext()) {
        // Both values are read before either is written. A row with tel "" and telefon "040 1"
        // ends with "040 1" in both; a row with two blanks stays blank.
        const QString a = rows.text(tel);
        const QString b = rows.text(telefon);
        if (a.trimmed().isEmpty())
            rows.setValue(tel, Variant(b));
        if (b.trimmed().isEmpty())
            rows.setValue(telefon, Variant(a));
    }
    rows.setPosition(position);
}

} // namespace customers

namespace suppliers {

Supplier fromRecord(const Recordset &record) {
    Supplier s;
    replies::readFields(s, record,
                        {{&Supplier::id, "lieferantid"},
                         {&Supplier::firma, "firma"},
                         {&Supplier::strasse, "strasse"},
                         {&Supplier::plz, "plz"},
                         {&Supplier::ort, "ort"},
                         {&Supplier::land, "land"},
                         {&Supplier::phone, "tel"},
                         {&Supplier::fax, "fax"},
                         {&Supplier::email, "email"}});
    return s;
}

} // namespace suppliers
