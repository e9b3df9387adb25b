// The rental path as the server tells it: a contract with the names behind
// its ids, its hand-over and return pages filled from the contract and its
// vehicle, the bookings that change both (and are refused when they
// contradict the contract), and what the return adds to the final invoice.

#include "demorental.h"

#include "demoinvoice.h"

#include <QDate>

namespace {

QString text(const char *latin) {
    return QString::fromLatin1(latin);
}

// The price of one litre; returnPositions puts it in "netto" and the litres in "number_articles",
// so the position carries no total of its own.
constexpr qint64 kDieselCentsPerLitre = 185;

// "1001 MAN TGX", the vehicle as the customer form lists it.
QString vehicleText(const Record &contract) {
    // simplified closes the gap an empty field leaves: "1001", "" and "TGX" give "1001 TGX", and
    // three empty fields give an empty text, which addNames then does not store.
    return QStringList{field(contract, QStringLiteral("fznr")),
                       field(contract, QStringLiteral("hersteller")),
                       field(contract, QStringLiteral("modell"))}
        .join(u' ')
        .simplified();
}

// The names a server gives with the ids of a contract it lists.
void addNames(DemoData &data, Record &row) {
    static const char *const units[] = {"Tag", "Woche", "Monat"};
    // A name is set just where the row has none and the lookup found one. So what the contract
    // itself saved wins over the lists, and a failed lookup leaves no empty field behind.
    const auto fill = [&row](const QString &name, const QString &value) {
        if (field(row, name).trimmed().isEmpty() && !value.isEmpty())
            setField(row, name, value);
    };
    // A contract without "zeitraum" reads as 0 and is labelled "Tag"; a number outside 0 to 2 gets
    // no label.
    const int period = field(row, QStringLiteral("zeitraum")).toInt();
    if (period >= 0 && period < 3)
        fill(QStringLiteral("zeitraumLabel"), text(units[period]));
    fill(QStringLiteral("vehicle"), vehicleText(row));
    fill(QStringLiteral("standort_label"),
         labelOf(data, QStringLiteral("standort"), QStringLiteral("doGetList"),
                 QStringLiteral("id"), field(row, QStringLiteral("id_standort")),
                 QStringLiteral("standorte")));
    fill(QStringLiteral("tarif_label"),
         labelOf(data, QStringLiteral("MiettarifeController"), QStringLiteral("doList"),
                 QStringLiteral("id_tarif"), field(row, QStringLiteral("id_tarif")),
                 QStringLiteral("label")));
    fill(QStringLiteral("stornobedingungen_label"),
         labelOf(data, QStringLiteral("OptionenController"), QStringLiteral("doGetStornoOptions"),
                 QStringLiteral("id"), field(row, QStringLiteral("id_stornobedingungen")),
                 QStringLiteral("label")));
    // For "out" the id is read from "id_standort_out_geplant" and the label goes to
    // "standort_out_geplant_label"; "in" works alike.
    for (const char *planned : {"out", "in"}) {
        const QString name = QStringLiteral("standort_%1_geplant").arg(QLatin1String(planned));
        fill(name + QStringLiteral("_label"),
             labelOf(data, QStringLiteral("standort"), QStringLiteral("doGetList"),
                     QStringLiteral("id"), field(row, QStringLiteral("id_") + name),
                     QStringLiteral("standorte")));
    }
    if (const auto employee = data.record(kEmployees, field(row, QStringLiteral("Mitarbeiter"))))
        fill(QStringLiteral("sachbearbeiter"), field(*employee, QStringLiteral("fullname")));
    // The customer record fills gaps only: a company name or town already saved with the contract
    // stays, even if the customer's own record reads differently.
    if (const auto customer = data.record(kCustomers, field(row, QStringLiteral("kundennr")))) {
        fill(QStringLiteral("firma"), field(*customer, QStringLiteral("firma")));
        fill(QStringLiteral("plz"), field(*customer, QStringLiteral("plz")));
        fill(QStringLiteral("ort"), field(*customer, QStringLiteral("ort")));
    }
}

// The rows of contracts made in the run get the names behind their ids.
void contractRows(DemoAsk &ask, std::vector<Record> &rows) {
    // Rows that come from the files are passed over and keep the names they have.
    for (Record &row : rows)
        if (ask.data.madeInRun(kContracts, field(row, QStringLiteral("vertragsnr"))))
            addNames(ask.data, row);
}

// A contract made in the run has no billable components of its own.
void components(DemoAsk &ask, std::vector<Record> &rows) {
    if (ask.data.madeInRun(kContracts, ask.param(QStringLiteral("id_vertrag"))))
        rows.clear();
}

// What the return booked in the run adds to the final invoice: the fuel the
// vehicle came back without, and the levels as a hint. A contract the run
// neither made nor took back keeps the file's positions.
void returnPositions(DemoAsk &ask, std::vector<Record> &rows) {
    const QString number = ask.param(QStringLiteral("id_vertrag")).trimmed();
    const auto contract = ask.data.record(kContracts, number);
    // The record alone cannot tell when the vehicle came back, since a contract from the files may
    // carry a "ruecktank" too. Looking into the store's changes tells whether the run set that
    // field.
    const Store &s = ask.data.store(QLatin1String(kContracts.store));
    const auto changed = s.changes.find(number);
    const bool returnedInRun =
        changed != s.changes.end() && hasField(changed->second, QStringLiteral("ruecktank"));
    if (!ask.data.madeInRun(kContracts, number) && !returnedInRun)
        return;
    // From here on the run's own data counts, so the file's positions go first. A contract made in
    // the run but not yet returned therefore ends with no positions at all.
    rows.clear();
    if (!contract || field(*contract, QStringLiteral("ruecktank")).isEmpty())
        return;
    // Both levels become eighths, so a percent and a page level can be compared; -1 marks one that
    // cannot be read.
    const int out = tankEighths(field(*contract, QStringLiteral("tankinhalt")));
    const int back = tankEighths(field(*contract, QStringLiteral("ruecktank")));
    const auto vehicle =
        ask.data.record(kVehicles, field(*contract, QStringLiteral("internefznr")));
    // An unknown vehicle or an unreadable tank size becomes 0, and the test below then adds no
    // position.
    const qint64 tank =
        vehicle ? wholeNumber(field(*vehicle, QStringLiteral("tankvolumen"))).value_or(0) : 0;
    // Fuel is charged just when the tank came back emptier. A 400 litre tank handed over "voll"
    // (8) and returned at "1/2" (4) gives 400 * (8 - 4) / 8 = 200 litres; parts of a litre are cut
    // off. An unreadable level on either side fails the test, as back must be at least 0 and out
    // above it.
    if (out > back && back >= 0 && tank > 0)
        rows.push_back(
            {{QStringLiteral("periodical"), QStringLiteral("0")},
             {QStringLiteral("label"), QStringLiteral("Nachtanken Diesel")},
             {QStringLiteral("netto"), serverAmount(kDieselCentsPerLitre)},
             {QStringLiteral("number_articles"), QString::number(tank * (out - back) / 8)},
             {QStringLiteral("invoice_article"), QStringLiteral("Liter")},
             {QStringLiteral("id_position"), QStringLiteral("51")},
             {QStringLiteral("hint"),
              QStringLiteral("Tank bei Übergabe %1, bei Rücknahme %2")
                  .arg(tankLevel(field(*contract, QStringLiteral("tankinhalt"))),
                       tankLevel(field(*contract, QStringLiteral("ruecktank"))))}});
}

// The print data of a contract the run made or changed: its parties,
// vehicle, dates and readings.
void printData(DemoAsk &ask, std::vector<Record> &rows) {
    // This action sends the contract's number as "vertragsnummer", while the components and
    // invoice positions are asked for by "id_vertrag".
    const QString number = ask.param(QStringLiteral("vertragsnummer")).trimmed();
    if (!ask.data.madeInRun(kContracts, number))
        return;
    const auto contract = ask.data.record(kContracts, number);
    if (!contract)
        return;
    // The first given row is the base, so fields the paper does not set keep their value. The
    // paper's fields are written over it, empty ones included, and further rows are dropped.
    Record row = rows.empty() ? Record() : rows.front();
    const ContractPaper paper = contractPaper(ask.data, *contract);
    for (const auto &[name, value] : paper.fields)
        setField(row, name, value);
    rows = {row};
}

} // namespace

// The order carries meaning: tankEighths and tankLevel compute with the index, each step down
// being a quarter of the tank. A changed or longer list needs both changed with it.
const QStringList &tankLevels() {
    static const QStringList levels = {QStringLiteral("voll"), QStringLiteral("3/4"),
                                       QStringLiteral("1/2"), QStringLiteral("1/4"),
                                       QStringLiteral("leer")};
    return levels;
}

// Reads a page level or a percent. "3/4" has index 1 and gives 8 - 2 = 6; "75" gives (600 + 50) /
// 100 = 6 as well. Numbers outside 0 to 100 and other texts give -1.
int tankEighths(const QString &stored) {
    const QString t = stored.trimmed();
    if (const qsizetype i = tankLevels().indexOf(t); i >= 0)
        return 8 - 2 * int(i);
    bool ok = false;
    const int percent = t.toInt(&ok);
    return ok && percent >= 0 && percent <= 100 ? (percent * 8 + 50) / 100 : -1;
}

// The way back is through eighths, so a percent given here is rounded to them: "3/4" gives 6 * 100
// / 8 = 75, while "88" is 7 eighths and gives "87".
QString tankPercent(const QString &level) {
    const int e = tankEighths(level);
    return e < 0 ? QString() : QString::number(e * 100 / 8);
}

// Even eighths are the levels of the list: 6 gives index 4 - 3 = 1, "3/4". An odd one lies between
// two levels, so "88" (7 eighths) becomes "88 %". A text that is no level comes back unchanged.
QString tankLevel(const QString &stored) {
    const int e = tankEighths(stored);
    if (e < 0)
        return stored;
    // A percent between the pages' levels keeps its number.
    if (e % 2 != 0)
        return stored.trimmed() + QStringLiteral(" %");
    return tankLevels().at(4 - e / 2);
}

// Built anew from the contract at each call, with vehicle and customer looked up by the ids in it.
// If either record is missing, its fields are left unset or the contact empty, and the rest still
// stands.
ContractPaper contractPaper(DemoData &data, const Record &contract) {
    ContractPaper p;
    Record &f = p.fields;
    const auto copy = [&](const char *to, const QString &value) {
        setField(f, QLatin1String(to), value);
    };
    const auto of = [&contract](const char *name) { return field(contract, QLatin1String(name)); };
    copy("vertragsnummer", of("vertragsnr"));
    copy("vertragsdatum", germanDate(of("vertragsdatum")));
    copy("vermieter", of("mandant"));
    copy("kunde_name", of("firma"));
    copy("kunde_strasse", of("strasse"));
    copy("kunde_plz", of("plz"));
    copy("kunde_ort", of("ort"));
    copy("mietbeginn", germanDate(of("mietbeginn")));
    copy("mietende", germanDate(of("mietende")));
    copy("uebergabe_datum", germanDate(of("ueberdatum")));
    copy("ruecknahme_datum", germanDate(of("rueckdatum")));
    copy("kmueber", of("kmueber"));
    copy("kmrueck", of("kmrueck"));
    copy("tankinhalt", tankLevel(of("tankinhalt")));
    copy("ruecktank", tankLevel(of("ruecktank")));
    copy("mietpreis", of("mietpreis"));
    copy("firma", of("firma"));
    for (const char *name : {"hersteller", "modell", "typ", "kennzeichen", "fznr", "kategorie"})
        copy(name, of(name));
    if (const auto vehicle = data.record(kVehicles, of("internefznr"))) {
        // "ez" is copied as stored with the others and then overwritten in German form below, so
        // that line has to stay after the loop.
        for (const char *name : {"ez", "bj", "kw", "ps", "idnr", "briefnr", "farbe"})
            copy(name, field(*vehicle, QLatin1String(name)));
        copy("ez", germanDate(field(*vehicle, QStringLiteral("ez"))));
    }
    if (const auto customer = data.record(kCustomers, of("kundennr")))
        p.contact = QStringList{field(*customer, QStringLiteral("anvorname")),
                                field(*customer, QStringLiteral("anname"))}
                        .join(u' ')
                        .simplified();
    return p;
}

void installRentalRules(DemoRules &rules) {
    // One contract and the list share a handler, since both answer with contract rows that need
    // the same names.
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContract"), contractRows);
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContractList"), contractRows);
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetFactorableBausteine"),
                 components);
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetInvoicePositions"),
                 returnPositions);
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetPrintData"), printData);
    installBookingRules(rules);
}
