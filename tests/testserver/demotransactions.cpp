// The numbered transactions that keep a record: a supplier (790 saves, 791
// loads, 792 searches), a leasing bank (765 adds, 766 lists) and an
// employee's rights (782 saves, 781 loads). What the run saves is answered
// in place of the file's, and a search meets its condition over the file's
// rows and the run's alike. Beside them the employee's tenants, which the
// client service saves as a list of their own.

#include "democondition.h"
#include "demorules.h"

#include <QStringList>

namespace {

// The positional record of transactions 790 and 791, value i at place i.
const char *const kSupplierFields[] = {
    "firma", "strasse", "plz",       "ort",       "telefon", "fax",     "email",    "land",
    "www",   "ustidnr", "bank",      "blz",       "ktnr",    "hrb",     "hrbbei",   "geschfuehrer",
    "id",    "anname",  "anvorname", "antelefon", "anhandy", "anemail", "kundennr", "anmerkung"};
constexpr int kSupplierNumber = 16;
// The cells of a search row of transaction 792.
const char *const kSupplierRow[] = {"id",  "firma",   "strasse", "plz",
                                    "ort", "telefon", "email",   "fax"};

const QString kSuppliers = QStringLiteral("lieferanten");
const QString kBanks = QStringLiteral("leasingbanken");
const QString kRights = QStringLiteral("rechte");

// The rows of a payload "a#b#;c#d#;" (a part without "#" is none).
std::vector<QStringList> payloadRows(const QString &payload) {
    std::vector<QStringList> rows;
    for (const QString &part : payload.split(u';')) {
        if (!part.contains(u'#'))
            continue;
        QStringList cells = part.split(u'#');
        cells.removeLast(); // what follows the last "#" is no cell
        rows.push_back(cells);
    }
    return rows;
}

QString rowText(const QStringList &cells) {
    QStringList clean;
    for (const QString &c : cells)
        clean << QString(c).replace(u'#', u' ').replace(u';', u',');
    return clean.join(u'#') + u'#';
}

Record *stored(Store &store, const QString &idField, const QString &id) {
    for (Record &r : store.records)
        if (field(r, idField) == id)
            return &r;
    return nullptr;
}

// 790: the values, "#"-joined, in their places; an empty number is a new
// supplier with an id no demo supplier has. The answer is the number.
void saveSupplier(DemoData &data, const QStringList &args, QString &payload) {
    const QStringList values = args.value(0).split(u'#');
    Store &store = data.store(kSuppliers);
    QString id = values.value(kSupplierNumber).trimmed();
    if (id.isEmpty()) {
        store.lastId = qMax<qint64>(store.lastId, 5000) + 1;
        id = QString::number(store.lastId);
        store.created.insert(id);
    }
    Record record;
    for (int i = 0; i < int(std::size(kSupplierFields)); ++i)
        setField(record, QLatin1String(kSupplierFields[i]), values.value(i));
    setField(record, QStringLiteral("id"), id);
    if (Record *kept = stored(store, QStringLiteral("id"), id))
        *kept = record;
    else
        store.records.push_back(record);
    payload = id;
}

// 791: a supplier saved in the run as its values, ";"-joined.
void loadSupplier(DemoData &data, const QStringList &args, QString &payload) {
    Record *r = stored(data.store(kSuppliers), QStringLiteral("id"), args.value(0).trimmed());
    if (!r)
        return;
    QStringList values;
    for (const char *name : kSupplierFields)
        values << field(*r, QLatin1String(name));
    payload = values.join(u';');
}

// 792: the file's suppliers, those saved again replaced, and the run's
// new ones, each when it meets the condition.
void searchSuppliers(DemoData &data, const QStringList &args, QString &payload) {
    std::vector<Record> all;
    Store &store = data.store(kSuppliers);
    for (const QStringList &cells : payloadRows(payload)) {
        Record r;
        for (int i = 0; i < int(std::size(kSupplierRow)); ++i)
            setField(r, QLatin1String(kSupplierRow[i]), cells.value(i));
        if (!stored(store, QStringLiteral("id"), field(r, QStringLiteral("id"))))
            all.push_back(r);
    }
    all.insert(all.end(), store.records.begin(), store.records.end());
    payload.clear();
    for (const Record &r : all) {
        if (conditionHolds(args.value(0), r) != true)
            continue;
        QStringList cells;
        for (const char *name : kSupplierRow)
            cells << field(r, QLatin1String(name));
        payload += rowText(cells) + u';';
    }
}

// 765: a new leasing bank; 766 lists the file's and the run's.
void addBank(DemoData &data, const QStringList &args, QString &payload) {
    data.store(kBanks).records.push_back({{QStringLiteral("name"), args.value(0)}});
    payload = QStringLiteral("OK");
}

void listBanks(DemoData &data, const QStringList &, QString &payload) {
    QStringList names = payload.isEmpty() ? QStringList() : payload.split(u';');
    for (const Record &r : data.store(kBanks).records)
        names << field(r, QStringLiteral("name")).replace(u';', u',');
    payload = names.join(u';');
}

// 782: an employee's rights as "right|flag#right|flag#..."; 781 answers
// them as "right#flag;...".
void saveRights(DemoData &data, const QStringList &args, QString &payload) {
    Store &store = data.store(kRights);
    const QString employee = args.value(0).trimmed();
    if (Record *kept = stored(store, QStringLiteral("mitarbeiter"), employee))
        setField(*kept, QStringLiteral("rechte"), args.value(1));
    else
        store.records.push_back(
            {{QStringLiteral("mitarbeiter"), employee}, {QStringLiteral("rechte"), args.value(1)}});
    payload = QStringLiteral("OK");
}

void loadRights(DemoData &data, const QStringList &args, QString &payload) {
    const Record *kept =
        stored(data.store(kRights), QStringLiteral("mitarbeiter"), args.value(0).trimmed());
    if (!kept)
        return;
    // The saved flags over the list of every right the file names.
    const QString saved = field(*kept, QStringLiteral("rechte"));
    QStringList rows;
    for (const QString &row : payload.split(u';', Qt::SkipEmptyParts)) {
        const QString right = row.section(u'#', 0, 0);
        bool granted = false;
        for (const QString &s : saved.split(u'#', Qt::SkipEmptyParts))
            granted = granted || (s.section(u'|', 0, 0) == right && s.section(u'|', 1, 1) == u"1");
        rows << right + u'#' + (granted ? u'1' : u'0');
    }
    payload = rows.join(u';');
}

const QString kAccess = QStringLiteral("mitarbeiter_mandanten");

// saveMandanten: the tenants sent as "mandanten[<id>]" become the
// employee's whole list.
void saveAccess(DemoAsk &ask, std::vector<Record> &) {
    const QString employee = ask.param(QStringLiteral("id_mitarbeiter")).trimmed();
    if (employee.isEmpty())
        return;
    Store &store = ask.data.store(kAccess);
    std::erase_if(store.records, [&](const Record &r) {
        return field(r, QStringLiteral("id_mitarbeiter")) == employee;
    });
    // An employee saved with no tenant has none, not the file's.
    store.records.push_back(
        {{QStringLiteral("id_mitarbeiter"), employee}, {QStringLiteral("id_mandant"), QString()}});
    for (const auto &[name, value] : ask.params)
        if (name.startsWith(QLatin1String("mandanten[")))
            store.records.push_back({{QStringLiteral("id_mitarbeiter"), employee},
                                     {QStringLiteral("id_mandant"), value}});
}

// getMandanten: the list the run saved for the employee, else the file's.
void loadAccess(DemoAsk &ask, std::vector<Record> &rows) {
    const QString employee = ask.param(QStringLiteral("id_mitarbeiter")).trimmed();
    std::vector<Record> saved;
    bool known = false;
    for (const Record &r : ask.data.store(kAccess).records) {
        if (field(r, QStringLiteral("id_mitarbeiter")) != employee)
            continue;
        known = true;
        if (!field(r, QStringLiteral("id_mandant")).isEmpty())
            saved.push_back(r);
    }
    if (known)
        rows = saved;
}

} // namespace

void installTransactionRules(DemoRules &rules) {
    rules.answer(QStringLiteral("MitarbeiterController"), QStringLiteral("saveMandanten"),
                 saveAccess);
    rules.answer(QStringLiteral("MitarbeiterController"), QStringLiteral("getMandanten"),
                 loadAccess);
    rules.transaction(QStringLiteral("790"), saveSupplier);
    rules.transaction(QStringLiteral("791"), loadSupplier);
    rules.transaction(QStringLiteral("792"), searchSuppliers);
    rules.transaction(QStringLiteral("765"), addBank);
    rules.transaction(QStringLiteral("766"), listBanks);
    rules.transaction(QStringLiteral("782"), saveRights);
    rules.transaction(QStringLiteral("781"), loadRights);
}
