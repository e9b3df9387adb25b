// The server's documents of the records the run made or changed, laid out
// as HTML and written with Qt's PDF writer: the invoice, the rental
// contract and the hand-over and return protocols, a sales offer, a
// reservation and an idle period. Records only the fixtures define keep
// their canned files.

#include "demoinvoice.h"
#include "demopdf.h"
#include "demorental.h"

#include <QLocale>

namespace {

QString esc(const QString &text) {
    return text.toHtmlEscaped();
}

// The tenant as the letterhead shows it.
QString letterhead(DemoData &data) {
    // Takes the first tenant row. Without one an empty record stands in, so the line is still
    // printed with blank values.
    const std::vector<Record> tenants =
        data.fixtureRows(QStringLiteral("mandant"), QStringLiteral("doGetMandant"));
    const Record tenant = tenants.empty() ? Record() : tenants.front();
    // One arg() call with several values replaces the markers in a single pass, so a "%1" inside a
    // value is not taken for a marker. The other templates with several values rely on this too.
    return QStringLiteral("<p style=\"font-size:8pt;color:#555555\">%1 · %2 · %3 %4 · Tel. %5</p>")
        .arg(esc(field(tenant, QStringLiteral("mandant_firma"))),
             esc(field(tenant, QStringLiteral("strasse"))),
             esc(field(tenant, QStringLiteral("plz"))), esc(field(tenant, QStringLiteral("ort"))),
             esc(field(tenant, QStringLiteral("telefon"))));
}

// Amounts are whole cents until this point, which keeps sums free of rounding.
QString euro(qint64 cents) {
    return germanAmount(cents) + QStringLiteral(" €");
}

// Escapes the title but inserts the body as markup, so whoever builds a body must escape the
// values in it.
QString page(const QString &title, const QString &body) {
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(esc(title), body);
}

// Label and value rows.
QString facts(const std::vector<std::pair<QString, QString>> &rows) {
    // Labels and values are escaped here, so callers pass plain text; escaping beforehand would
    // show entities such as "&amp;" in the document. An empty label continues the row above, as in
    // an address.
    QString html = QStringLiteral("<table cellpadding=\"3\">");
    for (const auto &[label, value] : rows)
        html += QStringLiteral("<tr><td width=\"170\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(esc(label), esc(value));
    return html + QStringLiteral("</table>");
}

// Lays out the figures the invoice already carries: net, tax and gross are printed as given and
// not added up from the positions.
QByteArray invoicePdf(DemoData &data, const DemoInvoice &in) {
    QString body = letterhead(data);
    body += QStringLiteral("<p>%1<br>%2<br>%3 %4</p>")
                .arg(esc(in.customer), esc(in.street), esc(in.postcode), esc(in.town));
    const QString kind = invoiceKindLabel(data, in.kind);
    body += QStringLiteral("<h2>Rechnung %1</h2>").arg(esc(in.number));
    std::vector<std::pair<QString, QString>> head = {
        {QStringLiteral("Rechnungsdatum"), germanDate(in.date)},
        {QStringLiteral("Kundennummer"), in.customerId},
        {QStringLiteral("Rechnungsart"), kind}};
    // The object id is printed as a contract number only if the invoice was made for a contract.
    if (in.object == u"mietvertrag")
        head.emplace_back(QStringLiteral("Mietvertrag"), in.objectId);
    // One known end is enough to show the period; the row is left out when both are empty.
    if (!in.from.isEmpty() || !in.to.isEmpty())
        head.emplace_back(QStringLiteral("Zeitraum"),
                          germanDate(in.from) + QStringLiteral(" – ") + germanDate(in.to));
    body += facts(head);
    body +=
        QStringLiteral("<br><table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" "
                       "border=\"1\" style=\"border-collapse:collapse\"><tr>"
                       "<th align=\"right\">Anzahl</th><th align=\"left\">Einheit</th>"
                       "<th align=\"left\">Beschreibung</th><th align=\"right\">Einzelpreis</th>"
                       "<th align=\"right\">Gesamtpreis</th></tr>");
    // Position amounts go through euro() from cents, while quantity and unit are texts printed as
    // they stand.
    for (const DemoPosition &p : in.positions)
        body += QStringLiteral("<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td>"
                               "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                    .arg(esc(p.anzahl), esc(p.einheit), esc(p.text), esc(euro(p.einzel)),
                         esc(euro(p.gesamt)));
    body += QStringLiteral("</table><br>");
    body += QStringLiteral("<table align=\"right\" cellpadding=\"3\">"
                           "<tr><td>Nettobetrag</td><td align=\"right\">%1</td></tr>"
                           "<tr><td>zzgl. %2 % MwSt.</td><td align=\"right\">%3</td></tr>"
                           "<tr><td><b>Gesamtbetrag</b></td><td align=\"right\"><b>%4</b></td></tr>"
                           "</table>")
                .arg(esc(euro(in.net)), esc(in.vatRate), esc(euro(in.vat)), esc(euro(in.gross)));
    // A cancelled invoice keeps its full content and gains this line after the totals.
    if (in.cancelled)
        body += QStringLiteral("<p><b>Diese Rechnung wurde storniert.</b></p>");
    return htmlPdf(page(QStringLiteral("Rechnung ") + in.number, body));
}

// Accepts the id under two parameter names, the second being asked if the first is blank. The
// search covers what runInvoices() delivers, and an id not among them gives an empty result,
// meaning no document from here.
QByteArray printInvoice(DemoAsk &ask) {
    QString id = ask.param(QStringLiteral("id_rechnungen")).trimmed();
    if (id.isEmpty())
        id = ask.param(QStringLiteral("id_rechnung")).trimmed();
    for (const DemoInvoice &in : runInvoices(ask.data))
        if (in.id == id)
            return invoicePdf(ask.data, in);
    return {};
}

// Chooses between the papers that contractPdf() builds from one layout: the title, the date rows
// and the price line depend on it.
enum class Paper { Contract, HandOver, Return };

// The contract number may come as "id" or as "vertragsnummer"; "id" wins when both are sent. A
// blank or unknown number yields nothing, which contractPdf() answers with an empty document.
std::optional<Record> paperContract(DemoAsk &ask) {
    QString number = ask.param(QStringLiteral("id")).trimmed();
    if (number.isEmpty())
        number = ask.param(QStringLiteral("vertragsnummer")).trimmed();
    return ask.data.record(kContracts, number);
}

QByteArray contractPdf(DemoAsk &ask, Paper kind) {
    const auto contract = paperContract(ask);
    if (!contract)
        return {};
    // From here on the fields are read from the prepared paper and not from the contract record,
    // so names such as "vertragsnummer" and "kunde_name" are the paper's own.
    const ContractPaper paper = contractPaper(ask.data, *contract);
    const auto of = [&paper](const char *name) { return field(paper.fields, QLatin1String(name)); };
    // A missing or unreadable reading leaves the cell empty, so that it does not pass for a
    // reading of 0 km.
    const auto reading = [&of](const char *name) {
        const auto n = wholeNumber(of(name));
        return n ? QLocale(QLocale::German).toString(*n) + QStringLiteral(" km") : QString();
    };
    // The marker stays in the title, which is filled in twice: for the heading and, at the end,
    // for the document title.
    const QString title = kind == Paper::Contract   ? QStringLiteral("Mietvertrag Nr. %1")
                          : kind == Paper::HandOver ? QStringLiteral("Übergabeprotokoll zum "
                                                                     "Mietvertrag Nr. %1")
                                                    : QStringLiteral("Rücknahmeprotokoll zum "
                                                                     "Mietvertrag Nr. %1");
    // The heading goes into the body as markup and so is escaped here, while page() escapes the
    // document title itself.
    QString body = letterhead(ask.data) +
                   QStringLiteral("<h2>%1</h2>").arg(esc(title.arg(of("vertragsnummer"))));
    // The rows with empty labels carry on the tenant's address below the name.
    body += QStringLiteral("<h3>Vertragsparteien</h3>") +
            facts({{QStringLiteral("Vermieter"), of("vermieter")},
                   {QStringLiteral("Mieter"), of("kunde_name")},
                   {QString(), of("kunde_strasse")},
                   {QString(), of("kunde_plz") + u' ' + of("kunde_ort")},
                   {QStringLiteral("Ansprechpartner"), paper.contact}});
    body += QStringLiteral("<h3>Fahrzeug</h3>") +
            facts({{QStringLiteral("Fahrzeug"),
                    QStringList{of("hersteller"), of("modell"), of("typ")}.join(u' ')},
                   {QStringLiteral("Kennzeichen"), of("kennzeichen")},
                   {QStringLiteral("Fahrzeugnummer"), of("fznr")},
                   {QStringLiteral("Fahrgestellnummer"), of("idnr")}});
    std::vector<std::pair<QString, QString>> dates = {
        {QStringLiteral("Mietzeitraum"),
         of("mietbeginn") + QStringLiteral(" – ") + of("mietende")}};
    // The contract shows both blocks and each protocol only its own. A block appears once its date
    // is set, so a contract printed before the hand-over lists just the rental period.
    if (kind != Paper::Return && !of("uebergabe_datum").isEmpty()) {
        dates.emplace_back(QStringLiteral("Übergabe"), of("uebergabe_datum"));
        dates.emplace_back(QStringLiteral("Kilometerstand bei Übergabe"), reading("kmueber"));
        dates.emplace_back(QStringLiteral("Tankfüllung bei Übergabe"), of("tankinhalt"));
    }
    // The counterpart for the return: a contract that is still out gets no return rows.
    if (kind != Paper::HandOver && !of("ruecknahme_datum").isEmpty()) {
        dates.emplace_back(QStringLiteral("Rücknahme"), of("ruecknahme_datum"));
        dates.emplace_back(QStringLiteral("Kilometerstand bei Rücknahme"), reading("kmrueck"));
        dates.emplace_back(QStringLiteral("Tankfüllung bei Rücknahme"), of("ruecktank"));
    }
    body += QStringLiteral("<h3>Daten</h3>") + facts(dates);
    // The price belongs to the contract and is left off the protocols.
    if (kind == Paper::Contract)
        body += QStringLiteral("<p>Miete: %1 € netto je Abrechnungszeitraum.</p>")
                    .arg(esc(of("mietpreis")));
    body += QStringLiteral("<br><br><p>______________________ &nbsp;&nbsp;&nbsp; "
                           "______________________<br>Vermieter &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                           "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                           "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Mieter</p>");
    return htmlPdf(page(title.arg(of("vertragsnummer")), body));
}

// The customer's address block of a saved record.
QString address(const Record &r) {
    // Escapes each field itself, because the result is markup that callers append to the body
    // unchanged. Compare facts(), which wants plain text.
    const auto of = [&r](const char *name) { return esc(field(r, QLatin1String(name))); };
    return QStringLiteral("<p>%1<br>%2<br>%3 %4</p>")
        .arg(of("firma"), of("strasse"), of("plz"), of("ort"));
}

// "1001 MAN TGX 18.470, HH-ZT 101" of a vehicle id.
QString vehicleLine(DemoData &data, const QString &id) {
    // An unknown vehicle is shown by its id so that the row is not blank. The line is plain text,
    // to be escaped by the caller or by facts().
    const auto v = data.record(kVehicles, id);
    if (!v)
        return id;
    const auto of = [&v](const char *name) { return field(*v, QLatin1String(name)); };
    // Missing parts leave double spaces in the joined text, which simplified() reduces to one.
    return (QStringList{of("fznr"), of("hersteller"), of("modell"), of("typ")}.join(u' ') +
            QStringLiteral(", ") + of("kennzeichen"))
        .simplified();
}

// These kinds name the store, the id field and the fixture reply for records that runRecord()
// looks up here.
inline constexpr Kind kSalesOffers{"verkaufsangebot", "angebotsnr", "VerkaufsangebotController",
                                   "doGetVerkaufsangebot"};
inline constexpr Kind kIdlePeriods{"standzeiten", "id", "StandzeitenController", "getStandzeit"};

// A saved record of the run by the document's "id"; none for the fixtures'.
std::optional<Record> runRecord(DemoAsk &ask, const Kind &kind) {
    // Goes by the ids the run gave out, so a fixture record that was only changed or saved again
    // yields nothing. The document functions then return empty data.
    const QString id = ask.param(QStringLiteral("id")).trimmed();
    return ask.data.madeInRun(kind, id) ? ask.data.record(kind, id) : std::nullopt;
}

// A sales offer: its vehicles with their prices and notes, and the sum.
QByteArray salesOfferPdf(DemoAsk &ask) {
    const auto offer = runRecord(ask, kSalesOffers);
    if (!offer)
        return {};
    // Takes a QString, unlike the same helper elsewhere, because the row fields below have names
    // built with an index.
    const auto of = [&offer](const QString &name) { return field(*offer, name); };
    const QString number = of(QStringLiteral("angebotsnr"));
    QString body = letterhead(ask.data) + address(*offer);
    body += QStringLiteral("<h2>Angebot %1</h2>").arg(esc(number));
    body += facts({{QStringLiteral("Datum"), germanDate(of(QStringLiteral("datum")))},
                   {QStringLiteral("Kundennummer"), of(QStringLiteral("kdnr"))},
                   {QStringLiteral("Ansprechpartner"), of(QStringLiteral("ansprechpartner"))}});
    body += QStringLiteral("<br><table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" "
                           "border=\"1\" style=\"border-collapse:collapse\"><tr>"
                           "<th align=\"left\">Fahrzeug</th><th align=\"left\">Hinweis</th>"
                           "<th align=\"right\">Preis netto</th></tr>");
    qint64 sum = 0;
    // The vehicles are stored as numbered fields: id_truck[0], price[0], notice[0], then index 1
    // and so on. The loop ends at the first index without an id_truck field, so with entries 0 and
    // 1 it stops at 2. The field's presence counts, not its content, and a gap in the numbering
    // would cut off the rest.
    for (int i = 0; hasField(*offer, QStringLiteral("id_truck[%1]").arg(i)); ++i) {
        // A price that centsOf() cannot read counts as 0, so the vehicle is still listed and the
        // sum still formed.
        const qint64 price = centsOf(of(QStringLiteral("price[%1]").arg(i))).value_or(0);
        sum += price;
        // vehicleLine() and the note are plain text and must be escaped before they enter the
        // table.
        body += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                    .arg(esc(vehicleLine(ask.data, of(QStringLiteral("id_truck[%1]").arg(i)))),
                         esc(of(QStringLiteral("notice[%1]").arg(i))), esc(euro(price)));
    }
    body +=
        QStringLiteral("</table><p align=\"right\"><b>Summe netto %1</b></p>").arg(esc(euro(sum)));
    // An empty remark adds no paragraph.
    if (!of(QStringLiteral("anmerkung")).isEmpty())
        body += QStringLiteral("<p>%1</p>").arg(esc(of(QStringLiteral("anmerkung"))));
    return htmlPdf(page(QStringLiteral("Angebot ") + number, body));
}

// A reservation: who, which vehicle, from when to when.
QByteArray reservationPdf(DemoAsk &ask) {
    const auto r = runRecord(ask, kReservations);
    if (!r)
        return {};
    const auto of = [&r](const char *name) { return field(*r, QLatin1String(name)); };
    // The flag "1" in noend marks an open end and takes precedence over whatever date is stored in
    // "bis".
    const QString until = of("noend") == u"1" ? QStringLiteral("offen")
                                              : germanDate(of("bis")) + u' ' + of("uhrzeit_bis");
    QString body = letterhead(ask.data) + address(*r);
    body += QStringLiteral("<h2>Reservierung Nr. %1</h2>").arg(esc(of("id")));
    // Trimming removes the blank that remains if the date or the time is missing.
    body +=
        facts({{QStringLiteral("Fahrzeug"), vehicleLine(ask.data, of("fzintern"))},
               {QStringLiteral("Von"), (germanDate(of("von")) + u' ' + of("uhrzeit_ab")).trimmed()},
               {QStringLiteral("Bis"), until.trimmed()},
               {QStringLiteral("Standort"), of("standort_label")},
               {QStringLiteral("Sachbearbeiter"), of("mid_label")},
               {QStringLiteral("Anmerkung"), of("anmerkung")}});
    return htmlPdf(page(QStringLiteral("Reservierung ") + of("id"), body));
}

// An idle period of a contract: the contract's customer and vehicle, the days.
QByteArray idlePeriodPdf(DemoAsk &ask) {
    const auto idle = runRecord(ask, kIdlePeriods);
    if (!idle)
        return {};
    const auto of = [&idle](const char *name) { return field(*idle, QLatin1String(name)); };
    // The idle period stores only the contract's number; customer, vehicle and rental period come
    // from the contract found by it, with the run's changes applied.
    const auto contract = ask.data.record(kContracts, of("id_mietvertrag"));
    // Allows for a missing contract by giving empty texts. The vehicle row then stays blank,
    // because vehicleLine() hands back the empty id.
    const auto c = [&contract](const char *name) {
        return contract ? field(*contract, QLatin1String(name)) : QString();
    };
    QString body = letterhead(ask.data);
    // Without the contract there is no customer to print, so the address block is left out and the
    // rest of the paper still appears.
    if (contract)
        body += address(*contract);
    body += QStringLiteral("<h2>Standzeit Nr. %1 zum Mietvertrag Nr. %2</h2>")
                .arg(esc(of("id")), esc(of("id_mietvertrag")));
    body += facts(
        {{QStringLiteral("Fahrzeug"), vehicleLine(ask.data, c("internefznr"))},
         {QStringLiteral("Mietzeitraum"),
          contract ? germanDate(c("mietbeginn")) + QStringLiteral(" – ") + germanDate(c("mietende"))
                   : QString()},
         {QStringLiteral("Standzeit"),
          germanDate(of("date_from")) + QStringLiteral(" – ") + germanDate(of("date_to"))},
         {QStringLiteral("Bemerkung"), of("notice")}});
    return htmlPdf(page(QStringLiteral("Standzeit ") + of("id"), body));
}

} // namespace

// Connects each print action with the function that builds its PDF. The contract and the two
// protocols share contractPdf(), with the lambda fixing the paper; "popupPrintProtokoll" exists
// under two modules, and the module decides between hand-over and return.
void installDocumentRules(DemoRules &rules) {
    rules.document(QStringLiteral("VerkaufsangebotController"), QStringLiteral("popupPrintAngebot"),
                   salesOfferPdf);
    rules.document(QStringLiteral("ReservierungController"), QStringLiteral("doPrintReservierung"),
                   reservationPdf);
    rules.document(QStringLiteral("StandzeitenController"), QStringLiteral("doPrintStandzeit"),
                   idlePeriodPdf);
    rules.document(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
                   printInvoice);
    rules.document(QStringLiteral("Mietvertrag"), QStringLiteral("popupPrintMietvertrag"),
                   [](DemoAsk &ask) { return contractPdf(ask, Paper::Contract); });
    rules.document(QStringLiteral("Checkout"), QStringLiteral("popupPrintProtokoll"),
                   [](DemoAsk &ask) { return contractPdf(ask, Paper::HandOver); });
    rules.document(QStringLiteral("Checkin"), QStringLiteral("popupPrintProtokoll"),
                   [](DemoAsk &ask) { return contractPdf(ask, Paper::Return); });
}
