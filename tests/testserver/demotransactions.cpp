// The numbered transactions that keep a record: a supplier (790 saves, 791
// loads, 792 searches), a leasing bank (765 adds, 766 lists) and an
// employee's rights (782 saves, 781 loads). What the run saves is answered
// in place of the file's, and a search meets its condition over the file's
// rows and the run's alike. Beside them the employee's tenants, which the
// client service saves as a list of their own.

#include "democondition.h"
#include "demorules.h"

#include <QDir>
#include <QFileInfo>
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

QString rowText(const QStringList &cells) {
    QStringList clean;
    for (const QString &c : cells)
        clean << QString(c).replace(u'#', u' ').replace(u';', u',');
    return clean.join(u'#') + u'#';
}

Record *stored(Store &store, const QString &idField, const QString &id);

// Every supplier the demo knows, one store for all windows: those the order
// windows take over (LieferantController/getLieferant), those of the
// supplier window (transactions/791/<id>.txt), then the run's, a supplier
// saved again in its place.
std::vector<Record> allSuppliers(DemoData &data) {
    std::vector<Record> all;
    const auto put = [&all](const Record &r) {
        const QString id = field(r, QStringLiteral("id"));
        for (Record &known : all)
            if (field(known, QStringLiteral("id")) == id) {
                known = r;
                return;
            }
        all.push_back(r);
    };
    for (const Record &r :
         data.fixtureRows(QStringLiteral("LieferantController"), QStringLiteral("getLieferant"))) {
        Record s;
        for (const char *name : kSupplierFields)
            setField(s, QLatin1String(name), field(r, QLatin1String(name)));
        setField(s, QStringLiteral("id"), field(r, QStringLiteral("lieferantid")));
        setField(s, QStringLiteral("telefon"), field(r, QStringLiteral("tel")));
        put(s);
    }
    const QDir files(data.root() + QStringLiteral("/transactions/791"));
    for (const QFileInfo &f : files.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QStringList values = readText(f.filePath()).trimmed().split(u';');
        Record s;
        for (int i = 0; i < int(std::size(kSupplierFields)); ++i)
            setField(s, QLatin1String(kSupplierFields[i]), values.value(i));
        setField(s, QStringLiteral("id"), f.completeBaseName());
        put(s);
    }
    for (const Record &r : data.store(kSuppliers).records)
        put(r);
    return all;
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

// 791: a supplier as its values, ";"-joined.
void loadSupplier(DemoData &data, const QStringList &args, QString &payload) {
    for (const Record &r : allSuppliers(data)) {
        if (field(r, QStringLiteral("id")) != args.value(0).trimmed())
            continue;
        QStringList values;
        for (const char *name : kSupplierFields)
            values << field(r, QLatin1String(name));
        payload = values.join(u';');
    }
}

// 792: every supplier that meets the condition.
void searchSuppliers(DemoData &data, const QStringList &args, QString &payload) {
    payload.clear();
    for (const Record &r : allSuppliers(data)) {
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

// getLieferant: the same suppliers, as the order windows read them.
void supplierRows(DemoAsk &ask, std::vector<Record> &rows) {
    rows.clear();
    for (const Record &r : allSuppliers(ask.data)) {
        Record row;
        for (const char *name : {"firma", "strasse", "plz", "ort", "land", "fax", "email"})
            setField(row, QLatin1String(name), field(r, QLatin1String(name)));
        setField(row, QStringLiteral("tel"), field(r, QStringLiteral("telefon")));
        setField(row, QStringLiteral("lieferantid"), field(r, QStringLiteral("id")));
        rows.push_back(row);
    }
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
    rules.answer(QStringLiteral("LieferantController"), QStringLiteral("getLieferant"),
                 supplierRows);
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
