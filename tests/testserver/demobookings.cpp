// The hand-over and return of a contract through the server's pages: the
// form filled from the contract, its vehicle and its customer; the booking,
// which changes the contract and the vehicle's mileage, or answers the form
// again with what is wrong; and the protocol rows the papers print.

#include "demorental.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

using Values = std::vector<std::pair<QString, QString>>;

// Selects the direction in the shared code below: Out hands the vehicle to the customer, Back
// takes it in again.
enum class Way { Out, Back };

// Ties a direction to the place of its form page. save() needs module and formAction because a
// refused booking must answer with the form's own file, although the request named the save
// action.
struct Booking {
    Way way;
    const char *module;
    const char *formAction;
};
constexpr Booking kOut{Way::Out, "checkout", "doShowCheckoutForm"};
constexpr Booking kBack{Way::Back, "checkin", "doShowCheckinForm"};

// Groups the digits the German way, so 184950 becomes "184.950 km". The result is for display;
// stored readings stay plain digits.
QString km(qint64 n) {
    return QLocale(QLocale::German).toString(n) + QStringLiteral(" km");
}

// The form's values: the contract's data, then what the user typed (or the
// proposals), then an error text.
Values formValues(DemoData &data, const Record &contract, const Values &typed,
                  const QString &error) {
    // Holds the contract by reference, so it is meant for use within this call.
    const auto of = [&contract](const char *name) { return field(contract, QLatin1String(name)); };
    const ContractPaper paper = contractPaper(data, contract);
    Values v = {
        {QStringLiteral("vertragsnr"), of("vertragsnr")},
        {QStringLiteral("firma"), of("firma")},
        {QStringLiteral("fahrzeug"),
         QStringLiteral("%1 %2 %3, %4")
             .arg(of("fznr"), of("hersteller"), of("modell"), of("kennzeichen"))
             .simplified()},
        {QStringLiteral("zeitraum"),
         germanDate(of("mietbeginn")) + QStringLiteral(" – ") + germanDate(of("mietende"))},
        {QStringLiteral("uebergabe"),
         of("ueberdatum").isEmpty() ? QString()
                                    : germanDate(of("ueberdatum")) + QStringLiteral(", ") +
                                          km(wholeNumber(of("kmueber")).value_or(0)) +
                                          QStringLiteral(", Tank ") + tankLevel(of("tankinhalt"))},
        {QStringLiteral("fehler"), error},
    };
    // The tank level is held back from the plain values because the form shows it as a choice: it
    // comes out below as one marker per level, not as a value named "tank".
    QString tank;
    for (const auto &[name, value] : typed)
        if (name == u"tank")
            tank = value;
        else
            v.emplace_back(name, value);
    // A slash is dropped from the level to form the name, so a level "1/2" would give "tank_12".
    // The level equal to the typed one gets "selected", the others an empty value; if the typed
    // level is unknown, none is selected.
    for (const QString &level : tankLevels())
        v.emplace_back(QStringLiteral("tank_") + QString(level).remove(u'/'),
                       level == tank ? QStringLiteral("selected") : QString());
    return v;
}

// What the form proposes: the contract's first day (or today for an open
// return), the vehicle's last reading, the customer's contact.
Values proposals(DemoData &data, const Record &contract, Way way) {
    const auto of = [&contract](const char *name) { return field(contract, QLatin1String(name)); };
    QString date = of("mietbeginn");
    // A return may not lie before the hand-over, so a hand-over dated after today wins. With a
    // hand-over on 10 March and today 5 March the form proposes 10 March, which refusal() accepts
    // as not before the hand-over.
    if (way == Way::Back) {
        const QDate today = QDate::currentDate();
        const QDate out = dateOf(of("ueberdatum"));
        date = isoDate(out.isValid() && out > today ? out : today);
    }
    const auto vehicle = data.record(kVehicles, of("internefznr"));
    // A return starts from the reading noted at the hand-over. If that is missing, or for a
    // hand-over, the vehicle's own reading is used, and an unknown vehicle leaves the text empty,
    // which becomes 0 below.
    const QString reading = way == Way::Back && !of("kmueber").isEmpty()
                                ? of("kmueber")
                                : (vehicle ? field(*vehicle, QStringLiteral("km")) : QString());
    QString driver = way == Way::Back ? of("ueberfahrer") : QString();
    // A return proposes the driver who took the vehicle over; without one, and for each hand-over,
    // the contact from the contract paper steps in.
    if (driver.isEmpty())
        driver = contractPaper(data, contract).contact;
    // The names match those save() reads from the request, so a proposal left untouched comes back
    // as typed input. A return proposes a full tank, a hand-over the level kept in the contract.
    return {{QStringLiteral("datum"), date},
            {QStringLiteral("zeit"), QTime::currentTime().toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("km_stand"), QString::number(wholeNumber(reading).value_or(0))},
            {QStringLiteral("tank"),
             way == Way::Back ? QStringLiteral("voll") : tankLevel(of("tankinhalt"))},
            {QStringLiteral("schaeden"), QStringLiteral("keine")},
            {QStringLiteral("fahrer"), driver}};
}

// The number comes from the request and goes straight into markup, so it is escaped here. This
// page is complete HTML and needs no values.
DemoPage notFound(const QString &number) {
    return {QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body "
                           "style=\"font-family:Arial,sans-serif;font-size:10pt\"><p>Der "
                           "Mietvertrag %1 ist nicht bekannt.</p></body></html>")
                .arg(number.toHtmlEscaped()),
            {},
            {}};
}

// A contract in the wrong state still gets its form, with the reason in "fehler"; the booking
// itself is stopped by refusal(), which tests the state again. The first member stays empty here
// and the values travel in the second.
std::optional<DemoPage> showForm(DemoAsk &ask, const Booking &b) {
    const QString number = ask.param(QStringLiteral("vertragsnummer")).trimmed();
    const auto contract = ask.data.record(kContracts, number);
    if (!contract)
        return notFound(number);
    const QString state = field(*contract, QStringLiteral("status")).trimmed();
    // The status runs from "0" or empty (not handed over) to "1" (rented out) to "2" (returned),
    // as save() sets it. A hand-over needs the first state, a return the second.
    const bool open = b.way == Way::Out ? state == u"0" || state.isEmpty() : state == u"1";
    const QString error =
        open ? QString()
             : (b.way == Way::Out ? QStringLiteral("Dieser Mietvertrag ist bereits übergeben.")
                                  : QStringLiteral("Dieser Mietvertrag ist nicht in Vermietung."));
    return DemoPage{
        {}, formValues(ask.data, *contract, proposals(ask.data, *contract, b.way), error), {}};
}

// What contradicts the contract, the vehicle or the hand-over; empty when
// the booking is sound.
QString refusal(DemoData &data, const Record &contract, Way way, const Values &typed) {
    // The checks run in order and the first that fails supplies the text, so later ones can rely
    // on earlier ones: the date comparisons need a valid date, the mileage comparisons a parsed
    // reading.
    const auto of = [&contract](const char *name) { return field(contract, QLatin1String(name)); };
    // Gives the first value sent under the name, or an empty string if there is none, which the
    // date, reading and tank checks then treat as missing input.
    const auto sent = [&typed](const char *name) {
        for (const auto &[key, value] : typed)
            if (key == QLatin1String(name))
                return value;
        return QString();
    };
    const QString state = of("status").trimmed();
    // The state is tested before the input, so booking the same hand-over twice is refused
    // whatever the form holds.
    if (way == Way::Out && !(state == u"0" || state.isEmpty()))
        return QStringLiteral("Dieser Mietvertrag ist bereits übergeben.");
    if (way == Way::Back && state != u"1")
        return QStringLiteral("Dieser Mietvertrag ist nicht in Vermietung.");
    const QDate date = dateOf(sent("datum"));
    if (!date.isValid())
        return QStringLiteral("Bitte geben Sie ein gültiges Datum ein.");
    const QDate begin = dateOf(of("mietbeginn"));
    const QDate end = dateOf(of("mietende"));
    const QString what = way == Way::Out ? QStringLiteral("Übergabe") : QStringLiteral("Rücknahme");
    // Applies to both directions. The day of the start itself is accepted, and a contract without
    // a readable start date skips the check.
    if (begin.isValid() && date < begin)
        return QStringLiteral("Die %1 am %2 liegt vor dem Mietbeginn am %3.")
            .arg(what, germanDate(isoDate(date)), germanDate(isoDate(begin)));
    // Limits the hand-over alone: a return after the agreed end is a late return and is accepted.
    if (way == Way::Out && end.isValid() && date > end)
        return QStringLiteral("Die Übergabe am %1 liegt nach dem Mietende am %2.")
            .arg(germanDate(isoDate(date)), germanDate(isoDate(end)));
    const QDate out = dateOf(of("ueberdatum"));
    // Same-day returns pass, since the comparison is strict and looks at dates without times.
    if (way == Way::Back && out.isValid() && date < out)
        return QStringLiteral("Die Rücknahme am %1 liegt vor der Übergabe am %2.")
            .arg(germanDate(isoDate(date)), germanDate(isoDate(out)));
    const auto reading = wholeNumber(sent("km_stand"));
    if (!reading)
        return QStringLiteral("Bitte geben Sie den Kilometerstand als ganze Zahl ein.");
    if (way == Way::Back) {
        // An equal reading is allowed. With 184950 at the hand-over, 184950 is accepted and 184949
        // refused; a contract without a readable hand-over reading skips the check.
        if (const auto atOut = wholeNumber(of("kmueber")); atOut && *reading < *atOut)
            return QStringLiteral("Der Kilometerstand bei Rücknahme (%1) liegt unter dem bei "
                                  "Übergabe (%2).")
                .arg(km(*reading), km(*atOut));
    } else if (const auto vehicle = data.record(kVehicles, of("internefznr"))) {
        // At the hand-over the vehicle's last reading is the lower bound, because the contract has
        // none yet. An unknown vehicle or an unreadable reading sets no bound.
        if (const auto last = wholeNumber(field(*vehicle, QStringLiteral("km")));
            last && *reading < *last)
            return QStringLiteral("Der Kilometerstand (%1) liegt unter dem letzten Stand des "
                                  "Fahrzeugs (%2).")
                .arg(km(*reading), km(*last));
    }
    // The level must be one of the offered ones, because save() hands it to tankPercent() to get
    // the stored value.
    if (!tankLevels().contains(sent("tank")))
        return QStringLiteral("Bitte wählen Sie die Tankfüllung aus.");
    return {};
}

// Nothing is written until refusal() has returned an empty text. Then the contract and the vehicle
// are changed, in that order, and the answer carries the booked values. The caller is expected to
// hold the data's lock, as record() and change() want it.
std::optional<DemoPage> save(DemoAsk &ask, const Booking &b) {
    const QString number = ask.param(QStringLiteral("vertragsnummer")).trimmed();
    const auto contract = ask.data.record(kContracts, number);
    if (!contract)
        return notFound(number);
    // Gathered once for two uses: refusal() judges these values, and on a refusal formValues()
    // puts them back into the form so the user need not type them again.
    Values typed;
    for (const char *name : {"datum", "zeit", "km_stand", "tank", "schaeden", "fahrer"})
        typed.emplace_back(QLatin1String(name), ask.param(QLatin1String(name)).trimmed());
    if (const QString why = refusal(ask.data, *contract, b.way, typed); !why.isEmpty()) {
        // Looks up the show action's page, not the save action's, and fills it here, since this
        // answer must contain the finished form with the error text.
        const QString form =
            readText(ask.data.fixturePath(QStringLiteral("pages"), QLatin1String(b.module),
                                          QLatin1String(b.formAction), QStringLiteral(".html")));
        return DemoPage{filledPage(form, formValues(ask.data, *contract, typed, why)), {}, {}};
    }
    // Date and reading are parsed and written out anew, so the contract and the vehicle receive
    // the same uniform text however the user spelled it.
    const QString date = isoDate(dateOf(ask.param(QStringLiteral("datum"))));
    const QString reading = QString::number(*wholeNumber(ask.param(QStringLiteral("km_stand"))));
    const auto sent = [&ask](const char *name) { return ask.param(QLatin1String(name)).trimmed(); };
    // Setting the status moves the contract on: "1" closes the hand-over and opens the return, "2"
    // closes both. The tank is stored as tankPercent() gives it, while forms and protocols turn it
    // back with tankLevel(). The return also copies the contract's "mandant" into "rueckmandant".
    if (b.way == Way::Out)
        ask.data.change(kContracts, number,
                        {{QStringLiteral("status"), QStringLiteral("1")},
                         {QStringLiteral("ueberdatum"), date},
                         {QStringLiteral("ueberzeit"), sent("zeit")},
                         {QStringLiteral("kmueber"), reading},
                         {QStringLiteral("tankinhalt"), tankPercent(sent("tank"))},
                         {QStringLiteral("ueberfahrer"), sent("fahrer")},
                         {QStringLiteral("ueberschaeden"), sent("schaeden")}});
    else
        ask.data.change(
            kContracts, number,
            {{QStringLiteral("status"), QStringLiteral("2")},
             {QStringLiteral("rueckdatum"), date},
             {QStringLiteral("rueckzeit"), sent("zeit")},
             {QStringLiteral("kmrueck"), reading},
             {QStringLiteral("ruecktank"), tankPercent(sent("tank"))},
             {QStringLiteral("rueckmandant"), field(*contract, QStringLiteral("mandant"))},
             {QStringLiteral("rueckschaeden"), sent("schaeden")}});
    // The vehicle takes over the reading and its date. This becomes the lower bound for its next
    // hand-over: after a return at 185300, refusal() turns down 185299.
    ask.data.change(kVehicles, field(*contract, QStringLiteral("internefznr")),
                    {{QStringLiteral("km"), reading}, {QStringLiteral("km_datum"), date}});
    return DemoPage{{},
                    {{QStringLiteral("vertragsnr"), number},
                     {QStringLiteral("datum"), germanDate(date)},
                     {QStringLiteral("km_stand"), km(reading.toLongLong())}},
                    {}};
}

// The protocol rows of a booking the run made; the file's rows otherwise.
void protocolRows(DemoAsk &ask, std::vector<Record> &rows, Way way) {
    // The number needs no trimming here because record() trims its id.
    const auto contract = ask.data.record(kContracts, ask.param(QStringLiteral("vertragsnummer")));
    // Dereferences the contract when called, so the test for a missing contract must stand first
    // in the condition below.
    const auto of = [&contract](const char *name) { return field(*contract, QLatin1String(name)); };
    // These fields are written by save(), "ueberfahrer" at the hand-over and "ruecktank" at the
    // return. While the field is empty the function leaves before touching the rows.
    if (!contract || of(way == Way::Out ? "ueberfahrer" : "ruecktank").isEmpty())
        return;
    const qint64 out = wholeNumber(of("kmueber")).value_or(0);
    const qint64 back = wholeNumber(of("kmrueck")).value_or(0);
    const QString level = tankLevel(of(way == Way::Out ? "tankinhalt" : "ruecktank"));
    // Each entry holds the item, its state and a remark. For a return the distance is the
    // difference of the readings, so 184950 out and 185300 back give "350 km gefahren", and less
    // fuel than at the hand-over adds the note that it will be charged.
    const QStringList cells[] = {
        {QStringLiteral("Datum"), germanDate(of(way == Way::Out ? "ueberdatum" : "rueckdatum")),
         of(way == Way::Out ? "ueberzeit" : "rueckzeit")},
        {QStringLiteral("Kilometerstand"), km(way == Way::Out ? out : back),
         way == Way::Out ? QString() : km(back - out) + QStringLiteral(" gefahren")},
        {QStringLiteral("Tankfüllung"), level,
         way == Way::Back && tankEighths(of("ruecktank")) < tankEighths(of("tankinhalt"))
             ? QStringLiteral("wird nachberechnet")
             : QString()},
        {QStringLiteral("Karosserie"), of(way == Way::Out ? "ueberschaeden" : "rueckschaeden"),
         QString()},
        {QStringLiteral("Fahrer"), of("ueberfahrer"), QString()},
    };
    // Cleared only now, after the cells are complete, so that the early return above keeps the
    // given rows.
    rows.clear();
    int position = 0;
    // The counter is raised before use, so positions start at 1 and follow the order of the cells.
    for (const QStringList &c : cells)
        rows.push_back({{QStringLiteral("position"), QString::number(++position)},
                        {QStringLiteral("punkt"), c[0]},
                        {QStringLiteral("zustand"), c[1]},
                        {QStringLiteral("bemerkung"), c[2]}});
}

} // namespace

// Registers both directions with the same functions, told apart by kOut and kBack or by the Way
// value. The page rules build a whole answer, while the list rules receive rows already loaded and
// may replace them.
void installBookingRules(DemoRules &rules) {
    rules.page(QStringLiteral("checkout"), QStringLiteral("doShowCheckoutForm"),
               [](DemoAsk &ask) { return showForm(ask, kOut); });
    rules.page(QStringLiteral("checkin"), QStringLiteral("doShowCheckinForm"),
               [](DemoAsk &ask) { return showForm(ask, kBack); });
    rules.page(QStringLiteral("checkout"), QStringLiteral("doSaveCheckout"),
               [](DemoAsk &ask) { return save(ask, kOut); });
    rules.page(QStringLiteral("checkin"), QStringLiteral("doSaveCheckin"),
               [](DemoAsk &ask) { return save(ask, kBack); });
    rules.answer(
        QStringLiteral("Checkout"), QStringLiteral("doGetList"),
        [](DemoAsk &ask, std::vector<Record> &rows) { protocolRows(ask, rows, Way::Out); });
    rules.answer(
        QStringLiteral("Checkin"), QStringLiteral("doGetList"),
        [](DemoAsk &ask, std::vector<Record> &rows) { protocolRows(ask, rows, Way::Back); });
}
