// The lists and pages around the rental path: the dispatch calendar, the
// bookings of a vehicle, the free vehicles of a period, the maintenance
// check and a vehicle's maintenance tab, with the run's vehicles,
// reservations, contracts and readings.

#include "democondition.h"
#include "demorules.h"

#include <QDate>
#include <QLocale>

namespace {

// Common shape for contracts and reservations, so the calendar, the lists and the search can test
// both alike. A reservation has an empty state, and a booking without a valid start covers no day.
struct Booking {
    QString vehicle;
    QDate from, to; // to invalid: open end
    QString kind;   // "contract", "reservation"
    QString state;  // the contract's status
    QString id;
    QString who;
};

// The day a booking starts and ends: what the hand-over and the return
// recorded, else what the contract plans.
std::vector<Booking> bookings(DemoData &data) {
    // Contracts go in before reservations, and the order matters: calendar() takes the first
    // booking that covers a day, so a contract wins over a reservation there.
    std::vector<Booking> out;
    for (const Record &c : data.records(kContracts)) {
        const QString state = field(c, QStringLiteral("status")).trimmed();
        // Other states, an empty one included, occupy no vehicle. cell() relies on this when it
        // treats what is neither "0" nor "1" as returned.
        if (state != u"0" && state != u"1" && state != u"2")
            continue;
        // Planned for the 10th to the 20th but handed over on the 12th and returned on the 18th, a
        // contract occupies the 12th to the 18th. If no end can be read at all, it counts as open.
        QDate from = dateOf(field(c, QStringLiteral("ueberdatum")));
        if (!from.isValid())
            from = dateOf(field(c, QStringLiteral("mietbeginn")));
        QDate to = dateOf(field(c, QStringLiteral("rueckdatum")));
        if (!to.isValid())
            to = dateOf(field(c, QStringLiteral("mietende")));
        out.push_back({field(c, QStringLiteral("internefznr")), from, to,
                       QStringLiteral("contract"), state, field(c, QStringLiteral("vertragsnr")),
                       field(c, QStringLiteral("firma"))});
    }
    for (const Record &r : data.records(kReservations)) {
        // Any entry here marks the reservation as cancelled, which frees the vehicle again.
        if (!field(r, QStringLiteral("storniertdurch")).isEmpty())
            continue;
        // "noend" takes precedence over a stored end date. An end that can't be read has the same
        // effect, as an invalid date stands for an open end.
        out.push_back(
            {field(r, QStringLiteral("fzintern")), dateOf(field(r, QStringLiteral("von"))),
             field(r, QStringLiteral("noend")) == u"1" ? QDate()
                                                       : dateOf(field(r, QStringLiteral("bis"))),
             QStringLiteral("reservation"), QString(), field(r, QStringLiteral("id")),
             field(r, QStringLiteral("firma"))});
    }
    return out;
}

// Both ends count: from the 3rd to the 5th covers three days. The start has to be checked for
// validity, but an invalid end means the booking runs on.
bool covers(const Booking &b, QDate day) {
    return b.from.isValid() && b.from <= day && (!b.to.isValid() || day <= b.to);
}

struct Vehicle {
    QString id, label;
};

// The fleet (sold vehicles left out), then the vehicles only contracts name.
std::vector<Vehicle> fleet(DemoData &data) {
    std::vector<Vehicle> out;
    // Looks through what has been collected so far, including vehicles the contract loop itself
    // added, so a vehicle named in three contracts is added once.
    const auto known = [&out](const QString &id) {
        return std::any_of(out.begin(), out.end(), [&id](const Vehicle &v) { return v.id == id; });
    };
    for (const Record &v : data.records(kVehicles)) {
        if (field(v, QStringLiteral("fzstatus")) == u"10")
            continue;
        // simplified() closes the gaps that empty fields leave: "AB 12", "" and "X" become "AB 12
        // X" with single spaces.
        out.push_back(
            {field(v, QStringLiteral("id")),
             QStringList{field(v, QStringLiteral("kennzeichen")),
                         field(v, QStringLiteral("hersteller")), field(v, QStringLiteral("modell"))}
                 .join(u' ')
                 .simplified()});
    }
    for (const Record &c : data.records(kContracts))
        if (const QString id = field(c, QStringLiteral("internefznr")); !id.isEmpty() && !known(id))
            out.push_back({id, QStringList{field(c, QStringLiteral("kennzeichen")),
                                           field(c, QStringLiteral("hersteller")),
                                           field(c, QStringLiteral("modell"))}
                                   .join(u' ')
                                   .simplified()});
    return out;
}

// Draws one booking as a table cell across span days. The caller works out the span and must then
// skip as many columns, or the row no longer lines up with the head.
QString cell(const Booking &b, int span) {
    const bool contract = b.kind == u"contract";
    const QString colour = !contract         ? QStringLiteral("#5bc0de")
                           : b.state == u"0" ? QStringLiteral("#f7d09c")
                           : b.state == u"1" ? QStringLiteral("#f0ad4e")
                                             : QStringLiteral("#c8c8c8");
    const QString text = contract ? (b.state == u"0"   ? QStringLiteral("geplant")
                                     : b.state == u"1" ? QStringLiteral("vermietet")
                                                       : QStringLiteral("zurück"))
                                  : QStringLiteral("reserviert");
    const QString title =
        (contract ? QStringLiteral("Mietvertrag ") : QStringLiteral("Reservierung ")) + b.id +
        (b.who.isEmpty() ? QString() : QStringLiteral(", ") + b.who);
    // The span goes in first, then all texts in a single arg() call. That call replaces the
    // markers in one pass, so a "%4" inside a customer's name is not taken for a marker.
    return QStringLiteral("<td colspan=\"%1\" style=\"background:%2\" title=\"%3\"><a "
                          "class=\"zantor_client_link\" data-object=\"%4\" data-method=\"%5\" "
                          "data-id=\"%6\" href=\"#\">%7 %6</a></td>")
        .arg(span)
        .arg(colour, title.toHtmlEscaped(),
             contract ? QStringLiteral("mietverwaltung") : QStringLiteral("reservierung"),
             contract ? QStringLiteral("showmietvertrag") : QStringLiteral("show_res"),
             b.id.toHtmlEscaped(), text);
}

// Head, rows and the displayed period all use this, so they stay the same width when it changes.
constexpr int kDays = 14;

// Two weeks from this week's Monday, one row per vehicle, one cell per
// booking across its days.
std::optional<DemoPage> calendar(DemoAsk &ask) {
    const QDate today = QDate::currentDate();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday goes back two days, a Sunday
    // six, a Monday none.
    const QDate first = today.addDays(1 - today.dayOfWeek());
    // Collected once for all rows; the iterators used below point into this list, so it must stay
    // unchanged while the rows are built.
    const std::vector<Booking> all = bookings(ask.data);
    const QLocale german(QLocale::German);
    QString head = QStringLiteral("<tr><th>Fahrzeug</th>");
    for (int d = 0; d < kDays; ++d) {
        const QDate day = first.addDays(d);
        head += QStringLiteral("<th%1>%2<br>%3</th>")
                    .arg(day == today ? QStringLiteral(" style=\"background:#dff0d8\"") : QString(),
                         german.dayName(day.dayOfWeek(), QLocale::ShortFormat).left(2),
                         day.toString(QStringLiteral("dd.MM.")));
    }
    QString rows;
    for (const Vehicle &v : fleet(ask.data)) {
        rows += QStringLiteral("<tr><td><a class=\"zantor_client_link\" data-object=\"dispo\" "
                               "data-method=\"change_car\" data-id=\"%1\" href=\"#\">%2</a></td>")
                    .arg(v.id.toHtmlEscaped(), v.label.toHtmlEscaped());
        // The loop has no step of its own: a free day moves d by one, a booking by its span, so
        // the columns of a row add up to kDays.
        for (int d = 0; d < kDays;) {
            const QDate day = first.addDays(d);
            // Where bookings overlap, the first found keeps its days and the other shows only
            // afterwards. With a contract on days 2 to 5 and a reservation on 4 to 8, the contract
            // spans four columns and the reservation the three from day 6.
            const auto b = std::find_if(all.begin(), all.end(), [&](const Booking &x) {
                return x.vehicle == v.id && covers(x, day);
            });
            if (b == all.end()) {
                rows += QStringLiteral("<td></td>");
                ++d;
                continue;
            }
            int span = 1;
            // Counts only days inside the window. A booking begun before Monday starts at column 0
            // with its remaining days, and an open-ended one stops at the last column.
            while (d + span < kDays && covers(*b, first.addDays(d + span)))
                ++span;
            rows += cell(*b, span);
            d += span;
        }
        rows += QStringLiteral("</tr>\n");
    }
    // The last list names the two values that hold markup. Their variable text was escaped while
    // they were built; the period is plain text and is not listed.
    return DemoPage{{},
                    {{QStringLiteral("zeitraum"),
                      first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" – ") +
                          first.addDays(kDays - 1).toString(QStringLiteral("dd.MM.yyyy"))},
                     {QStringLiteral("kopf"), head + QStringLiteral("</tr>")},
                     {QStringLiteral("zeilen"), rows}},
                    {QStringLiteral("kopf"), QStringLiteral("zeilen")}};
}

// The bookings of one vehicle in a year: the file's rows of that vehicle and
// the run's bookings of it; a vehicle the file has no rows for shows every
// contract and reservation the demo knows for it.
void vehicleBookings(DemoAsk &ask, std::vector<Record> &rows) {
    const QString vehicle = ask.param(QStringLiteral("id")).trimmed();
    // A missing or unreadable year becomes 0. Bookings then start after it and the loop below adds
    // none.
    const int year = ask.param(QStringLiteral("year")).trimmed().toInt();
    // Other vehicles' rows have to go first, because what is left decides whether the file knows
    // this vehicle.
    std::erase_if(rows, [&vehicle](const Record &r) {
        return field(r, QStringLiteral("id_fahrzeug")) != vehicle;
    });
    // Taken before the loop, as the rows added there would make the list non-empty and shut out
    // later bookings that the run did not make.
    const bool canned = !rows.empty();
    for (const Booking &b : bookings(ask.data)) {
        // Contracts and reservations are numbered separately, so the question must go to the kind
        // the booking came from.
        const bool mine = b.kind == u"contract" ? ask.data.madeInRun(kContracts, b.id)
                                                : ask.data.madeInRun(kReservations, b.id);
        // Keeps bookings that touch the year at all: one from 20 December 2023 to 10 January 2024
        // appears in both years, an open-ended one in each year from its start.
        if ((canned && !mine) || b.vehicle != vehicle || !b.from.isValid() ||
            b.from.year() > year || (b.to.isValid() && b.to.year() < year))
            continue;
        // Type "2" is a reservation, "0" a planned contract, and "1" covers both running and
        // returned contracts. An open end is written out as "noend" instead of a date.
        rows.push_back(
            {{QStringLiteral("id_fahrzeug"), vehicle},
             {QStringLiteral("typ"), b.kind == u"reservation" ? QStringLiteral("2")
                                     : b.state == u"0"        ? QStringLiteral("0")
                                                              : QStringLiteral("1")},
             {QStringLiteral("beginn"), isoDate(b.from)},
             {QStringLiteral("ende"), b.to.isValid() ? isoDate(b.to) : QStringLiteral("noend")},
             {QStringLiteral("vertragsnr"), b.id},
             {QStringLiteral("mandant"), QStringLiteral("Demo Nutzfahrzeuge GmbH")},
             {QStringLiteral("firma"), b.who},
             {QStringLiteral("grund"), QString()}});
    }
}

// Appends "row;" to a payload of such rows.
void appendRow(QString &payload, const QStringList &cells) {
    // Closes a last row that came without its separator; an empty payload gets none, which would
    // otherwise read as an empty first row.
    if (!payload.isEmpty() && !payload.endsWith(u';'))
        payload += u';';
    // "#" separates cells and ";" rows, so neither may occur in a value: "A#1; B" becomes "A 1,
    // B". The replacement works on a copy, as replace() changes the string in place.
    QStringList clean;
    for (const QString &c : cells)
        clean << QString(c).replace(u'#', u' ').replace(u';', u',');
    payload += clean.join(u'#') + u';';
}

// Transaction 570, the contract list: the run's contracts that meet the
// condition (and belong to the vehicle asked for) after the file's.
void contractList(DemoData &data, const QStringList &args, QString &payload) {
    // Each contract is taken as a copy, because a field is added to it below that must not reach
    // the stored record.
    for (Record c : data.records(kContracts)) {
        const QString number = field(c, QStringLiteral("vertragsnr"));
        if (!data.madeInRun(kContracts, number))
            continue;
        // Has to happen before the condition is tested, so that a condition using the lower-case
        // name finds the value.
        setField(c, QStringLiteral("mitarbeiter"), field(c, QStringLiteral("Mitarbeiter")));
        // Only a result equal to true lets the contract through. A missing argument reads as an
        // empty string, so without a vehicle the list is not narrowed to one.
        if (conditionHolds(args.value(0), c) != true ||
            (!args.value(1).isEmpty() && field(c, QStringLiteral("internefznr")) != args.value(1)))
            continue;
        QStringList cells;
        // Cells carry no names in the payload, so this order is the format; an absent field must
        // still take its place.
        for (const char *name : {"vertragsnr", "fznr", "hersteller", "modell", "kennzeichen",
                                 "firma", "mandant", "mietbeginn", "mietende"})
            cells << field(c, QLatin1String(name));
        appendRow(payload, cells);
    }
}

// Transaction 540, the rental vehicles with their availability on a day:
// the run's vehicles that meet the condition after the file's.
void vehicleList(DemoData &data, const QStringList &args, QString &payload) {
    // An absent or unreadable day means today.
    QDate day = dateOf(args.value(0));
    if (!day.isValid())
        day = QDate::currentDate();
    const std::vector<Booking> all = bookings(data);
    for (const Record &v : data.records(kVehicles)) {
        const QString id = field(v, QStringLiteral("id"));
        if (!data.madeInRun(kVehicles, id) || conditionHolds(args.value(1), v) != true)
            continue;
        // "0" is free, "1" let under a running contract, "4" taken in another way: reserved,
        // planned, or returned with the return day still covered.
        QString state = QStringLiteral("0"), until, contract;
        for (const Booking &b : all) {
            if (b.vehicle != id || !covers(b, day))
                continue;
            // A running contract ends the search, as nothing may replace it. Otherwise a later
            // booking overwrites an earlier one, and state, end and contract are set together so
            // they describe the same booking.
            const bool running = b.kind == u"contract" && b.state == u"1";
            state = running ? QStringLiteral("1") : QStringLiteral("4");
            until = b.to.isValid() ? isoDate(b.to) : QString();
            contract = b.kind == u"contract" ? QStringLiteral("MV-") + b.id : QString();
            if (running)
                break;
        }
        const auto of = [&v](const char *name) { return field(v, QLatin1String(name)); };
        // The empty entries hold their positions open; leaving one out would shift the cells
        // behind it.
        appendRow(payload, {id,
                            of("hersteller"),
                            of("modell"),
                            of("typ"),
                            of("fzaufbau"),
                            {},
                            {},
                            of("kennzeichen"),
                            of("kategorie"),
                            of("idnr"),
                            until,
                            of("standort"),
                            {},
                            state,
                            contract,
                            {}});
    }
}

// The free-vehicle search of a period: the file's vehicles, of which those
// the run booked in the period are reserved or let, then the run's vehicles
// with what their bookings leave free.
void freeVehicles(DemoAsk &ask, std::vector<Record> &rows) {
    // The period is brought into order first: no start means today, and an end that is missing or
    // before the start gives a single day. From the 10th to the 5th searches the 10th alone.
    QDate from = dateOf(ask.param(QStringLiteral("von")));
    if (!from.isValid())
        from = QDate::currentDate();
    QDate to = dateOf(ask.param(QStringLiteral("bis")));
    if (!to.isValid() || to < from)
        to = from;
    const std::vector<Booking> all = bookings(ask.data);
    // 2 let, 1 reserved, 0 free in the period.
    const auto state = [&](const QString &vehicle, bool runOnly) {
        // Keeps the highest value, so the order of bookings doesn't matter and a contract
        // outweighs a reservation. A contract counts as let whatever its state.
        int worst = 0;
        for (const Booking &b : all) {
            const bool mine = b.kind == u"contract" ? ask.data.madeInRun(kContracts, b.id)
                                                    : ask.data.madeInRun(kReservations, b.id);
            // Two periods meet when neither ends before the other starts. For the 10th to the
            // 15th, a booking from the 15th counts and one from the 16th doesn't.
            if ((runOnly && !mine) || b.vehicle != vehicle || !b.from.isValid() || b.from > to ||
                (b.to.isValid() && b.to < from))
                continue;
            worst = std::max(worst, b.kind == u"contract" ? 2 : 1);
        }
        return worst;
    };
    // Only rows the file calls free are looked at, and only the run's bookings can change them; a
    // row the file already marks as taken keeps its value.
    for (Record &row : rows)
        if (field(row, QStringLiteral("dispotyp")) == u"0")
            if (const int s = state(field(row, QStringLiteral("fzid")), true))
                setField(row, QStringLiteral("dispotyp"), QString::number(s));
    for (const Record &v : ask.data.records(kVehicles)) {
        const QString id = field(v, QStringLiteral("id"));
        if (!ask.data.madeInRun(kVehicles, id) || field(v, QStringLiteral("fzstatus")) == u"10")
            continue;
        Record row;
        for (const char *name : {"hersteller", "modell", "typ", "kategorie", "kennzeichen",
                                 "standort", "fzaufbau", "ez", "bj", "fznr"})
            setField(row, QLatin1String(name), field(v, QLatin1String(name)));
        setField(row, QStringLiteral("fzid"), id);
        // Here all bookings count, not just the run's, as no row of the file states this vehicle's
        // availability. A taken vehicle stays in the list with 1 or 2.
        setField(row, QStringLiteral("dispotyp"), QString::number(state(id, false)));
        setField(row, QStringLiteral("dispoberechtigung"), QStringLiteral("0"));
        rows.push_back(row);
    }
}

// The maintenance check names the fleet's readings as the vehicle records
// hold them, bookings of the run included.
std::optional<DemoPage> maintenance(DemoAsk &ask) {
    DemoPage page;
    for (const char *id : {"1", "2"}) {
        const auto vehicle = ask.data.record(kVehicles, QLatin1String(id));
        // A missing vehicle and a reading that is no whole number both end as a dash, so the page
        // gets a value for km1 and km2 either way.
        const auto km = vehicle ? wholeNumber(field(*vehicle, QStringLiteral("km"))) : std::nullopt;
        page.values.emplace_back(QStringLiteral("km") + QLatin1String(id),
                                 km ? QLocale(QLocale::German).toString(*km) : QStringLiteral("–"));
    }
    return page;
}

// A vehicle's maintenance tab: its next service, contract number, note and
// history as its record holds them ("wartungen": date|km|workshop|work, ";"
// between entries); a vehicle without history says so.
std::optional<DemoPage> maintenanceTab(DemoAsk &ask) {
    const auto vehicle = ask.data.record(kVehicles, ask.param(QStringLiteral("id")));
    // Gives an empty string when the vehicle is unknown, so the tab is still built, with empty
    // fields and the line for no history.
    const auto of = [&vehicle](const char *name) {
        return vehicle ? field(*vehicle, QLatin1String(name)) : QString();
    };
    QString history;
    // Skipping empty parts keeps a trailing ";" from producing a blank row.
    for (const QString &entry : of("wartungen").split(u';', Qt::SkipEmptyParts)) {
        // value() returns an empty string past the end, so a short entry such as
        // "05.01.2024|120000" gives its date, 120.000 and two empty cells.
        const QStringList c = entry.split(u'|');
        const auto km = wholeNumber(c.value(1));
        history += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                       .arg(c.value(0).toHtmlEscaped(),
                            km ? QLocale(QLocale::German).toString(*km) : QString(),
                            c.value(2).toHtmlEscaped(), c.value(3).toHtmlEscaped());
    }
    if (history.isEmpty())
        history = QStringLiteral("<tr><td colspan=\"4\">Noch keine Wartungen erfasst.</td></tr>");
    return DemoPage{{},
                    {{QStringLiteral("next_service"), of("next_service")},
                     {QStringLiteral("wvnumber"), of("wvnumber")},
                     {QStringLiteral("wartung_notiz"), of("wartung_notiz")},
                     {QStringLiteral("historie"), history}},
                    {QStringLiteral("historie")}};
}

// Used by both functions below, so the offer number that offerMade() stores is found by hasOffer()
// in the same record.
inline constexpr Kind kRequests{"mietanfrage", "id", "MietanfrageController", "doGetMietanfrage"};

// A rental request remembers the offer made from it; its question whether
// it has one then says so.
void offerMade(DemoAsk &ask, std::vector<Record> &) {
    // An unknown request is left alone. The rows of the answer are not touched; the call matters
    // for the record it changes.
    if (ask.data.record(kRequests, ask.param(QStringLiteral("id"))))
        ask.data.change(kRequests, ask.param(QStringLiteral("id")).trimmed(),
                        {{QStringLiteral("id_angebot"), ask.param(QStringLiteral("id_angebot"))}});
}

void hasOffer(DemoAsk &ask, std::vector<Record> &rows) {
    const QString id = ask.param(QStringLiteral("id")).trimmed();
    const auto request = ask.data.record(kRequests, id);
    // With no offer stored, or a blank number, the file's own answer stands.
    if (!request || field(*request, QStringLiteral("id_angebot")).trimmed().isEmpty())
        return;
    // The file's row for this request goes before the new one is added, so the id doesn't appear
    // twice with different answers.
    std::erase_if(rows, [&id](const Record &r) { return field(r, QStringLiteral("id")) == id; });
    rows.push_back({{QStringLiteral("id"), id}, {QStringLiteral("hasOffer"), QStringLiteral("1")}});
}

} // namespace

// The functions above are local to this file and reached through these registrations. The kind
// sets what each may do: an answer edits the file's rows, a transaction appends to the payload, a
// page returns its values.
void installListRules(DemoRules &rules) {
    rules.answer(QStringLiteral("MietanfrageController"), QStringLiteral("doSetMietangebot"),
                 offerMade);
    rules.answer(QStringLiteral("MietanfrageController"), QStringLiteral("hasOffer"), hasOffer);
    rules.answer(QStringLiteral("verfuegbareTrucks"), QStringLiteral("doGetVerfuegbareFahrzeuge"),
                 freeVehicles);
    rules.transaction(QStringLiteral("570"), contractList);
    rules.transaction(QStringLiteral("540"), vehicleList);
    rules.page(QStringLiteral("DispositionController"), QStringLiteral("doShowWebcalendar"),
               calendar);
    rules.page(QStringLiteral("WartungscheckController"), QStringLiteral("doCheck"), maintenance);
    rules.page(QStringLiteral("fahrzeuge"), QStringLiteral("getWartungsTab"), maintenanceTab);
    rules.answer(QStringLiteral("DispositionController"), QStringLiteral("getDispodaten"),
                 vehicleBookings);
}
