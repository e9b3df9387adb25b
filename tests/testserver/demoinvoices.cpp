// The invoices of the run in every answer that shows or lists them: the
// invoice itself, the invoice list, a rental or purchase contract's
// invoices, the invoice check of a year and the booking batches.

#include "demoinvoice.h"

#include <QDate>

namespace {

// Amount and VAT rate texts as the invoice window sends them; what is no
// amount counts as 0.
qint64 cents(const QString &text) {
    return centsOf(text).value_or(0);
}

// cents x rate / 100, an exact half to the even cent.
qint64 vatOf(qint64 net, const QString &rate) {
    const qint64 basisPoints = centsOf(rate).value_or(0); // percent with two decimals
    const qint64 product = net * basisPoints;             // cents x 10000
    // Division cuts toward zero and the remainder keeps the product's sign, so rounding steps away
    // from zero. 50 cents at 19 % give 95000: q is 9, the rest exactly half, and the odd 9 becomes
    // 10. 150 cents give 285000, and the even 28 stays.
    qint64 q = product / 10000;
    const qint64 r = product % 10000;
    if (qAbs(r) * 2 > 10000 || (qAbs(r) * 2 == 10000 && q % 2 != 0))
        q += product < 0 ? -1 : 1;
    return q;
}

QString text(const char *latin) {
    return QString::fromLatin1(latin);
}

} // namespace

DemoInvoice invoiceOf(const Record &saved) {
    DemoInvoice in;
    in.id = field(saved, text(kInvoiceId));
    in.number = field(saved, QStringLiteral("rechnungnr_frei"));
    in.date = field(saved, QStringLiteral("datum"));
    in.kind = field(saved, QStringLiteral("rechnungsart"));
    in.object = field(saved, QStringLiteral("object"));
    in.objectId = field(saved, QStringLiteral("object_id"));
    in.customerId = field(saved, QStringLiteral("id_kunde")).trimmed();
    in.customer = field(saved, QStringLiteral("firma"));
    in.street = field(saved, QStringLiteral("strasse"));
    in.postcode = field(saved, QStringLiteral("plz"));
    in.town = field(saved, QStringLiteral("ort"));
    in.from = field(saved, QStringLiteral("mietbeginn"));
    in.to = field(saved, QStringLiteral("mietende"));
    in.vatRate = field(saved, QStringLiteral("mwst"));
    in.cancelled = field(saved, QStringLiteral("storniert")) == u"1";
    // Positions are numbered from 0 without gaps; the first missing posAnzahl ends the list. The
    // test is for the field's presence, so a position with an empty quantity still counts.
    for (int i = 0; hasField(saved, QStringLiteral("posAnzahl[%1]").arg(i)); ++i) {
        const auto at = [&](const char *name) {
            return field(saved, QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i));
        };
        in.positions.push_back({at("posAnzahl"), at("posStueckelung"), at("posBeschreibung"),
                                cents(at("posEinzelpreis")), cents(at("posGesamtpreis"))});
        // The sum uses the position totals as saved; quantity times unit price is not worked out
        // again.
        in.net += in.positions.back().gesamt;
    }
    // Discount and financing costs change the net before VAT is taken. Positions of 100,00 and
    // 50,00 less 10,00 at 19 % give net 14000, VAT 2660 and gross 16660 cents.
    in.net -= cents(field(saved, QStringLiteral("rabattbetrag")));
    if (field(saved, QStringLiteral("use_finanzierung")) == u"1")
        in.net += cents(field(saved, QStringLiteral("finanzierung_kosten")));
    in.vat = vatOf(in.net, in.vatRate);
    in.gross = in.net + in.vat;
    return in;
}

std::vector<DemoInvoice> runInvoices(DemoData &data) {
    std::vector<DemoInvoice> out;
    const Store &s = data.store(text(kInvoices));
    // Deleted invoices are left out, but cancelled ones stay in with their flag, so each caller
    // decides whether to show them. The list is built anew on every call and therefore reflects
    // changes made by cancel.
    for (const Record &r : s.records)
        if (!s.deleted.count(field(r, text(kInvoiceId))))
            out.push_back(invoiceOf(r));
    return out;
}

QString invoiceKindLabel(DemoData &data, const QString &kind) {
    return labelOf(data, QStringLiteral("RechnungController"), QStringLiteral("getRechnungsarten"),
                   QStringLiteral("id_rechnungsart"), kind, QStringLiteral("label"));
}

namespace {

// The first position's text says what the invoice bills.
QString detailOf(const DemoInvoice &in) {
    return in.positions.empty() ? QString() : in.positions.front().text;
}

// The plate of the contract's vehicle, for lists that show it.
QString plateOf(DemoData &data, const DemoInvoice &in) {
    // The object id is a rental contract's number only for this object. Without the test, another
    // kind of invoice could pick up the plate of a contract that happens to have the same number.
    if (in.object != u"mietvertrag")
        return {};
    const auto contract = data.record(kContracts, in.objectId);
    return contract ? field(*contract, QStringLiteral("kennzeichen")) : QString();
}

// One row per position; each carries the header (getRechnung).
// An invoice the demo's lists show but whose positions no file gives: its
// header as the lists give it, and one position of its net sum, so that
// every invoice a list shows can be opened.
std::vector<Record> listedInvoice(DemoData &data, const QString &id) {
    // An empty id would match every list row that has no invoice number.
    if (id.isEmpty())
        return {};
    Record head;
    // The three lists are merged field by field. The first value that is not empty wins, so later
    // lists only fill gaps. The id must come in trimmed, as only the row's side is trimmed here.
    for (const auto &[module, action] :
         {std::pair{"RechnungController", "getList"}, std::pair{"Mietvertrag", "doGetInvoiceList"},
          std::pair{"KaufvertragController", "doGetInvoiceList"}})
        for (const Record &r : data.fixtureRows(QLatin1String(module), QLatin1String(action)))
            if (field(r, QStringLiteral("rechnungsnr")).trimmed() == id)
                for (const auto &[name, value] : r)
                    if (!hasField(head, name) || field(head, name).isEmpty())
                        setField(head, name, value);
    if (head.empty())
        return {};
    const qint64 gross = centsOf(field(head, QStringLiteral("endbetrag"))).value_or(0);
    qint64 net = centsOf(field(head, QStringLiteral("netto"))).value_or(0);
    // Without a net field the gross is taken to include 19 % VAT. Adding 59, half of 119 rounded
    // down, rounds to the nearest cent: 11900 gives 1190059 / 119 = 10000.
    if (!hasField(head, QStringLiteral("netto")))
        net = (gross * 100 + 59) / 119;
    // Equal net and gross mean that no VAT was charged; any difference is shown as 19 %.
    if (!hasField(head, QStringLiteral("mwstsatz")))
        setField(head, QStringLiteral("mwstsatz"),
                 net == gross ? QStringLiteral("0") : QStringLiteral("19"));
    if (!hasField(head, QStringLiteral("id_rechnungstyp")))
        setField(head, QStringLiteral("id_rechnungstyp"), QStringLiteral("0"));
    // From here on values are set whatever the lists gave, so the row always describes one current
    // invoice with one position.
    setField(head, QStringLiteral("is_deleted"), QStringLiteral("0"));
    setField(head, QStringLiteral("anzahl"), QStringLiteral("1"));
    setField(head, QStringLiteral("stueckelung"), QStringLiteral("Pauschal"));
    setField(head, QStringLiteral("beschreibung"),
             field(head, QStringLiteral("art")).isEmpty() ? QStringLiteral("Leistung laut Rechnung")
                                                          : field(head, QStringLiteral("art")));
    // With a quantity of 1, the unit price and the total are both the net sum.
    setField(head, QStringLiteral("ep"), serverAmount(net));
    setField(head, QStringLiteral("gp"), serverAmount(net));
    return {head};
}

void invoiceRows(DemoAsk &ask, std::vector<Record> &rows) {
    const QString id = ask.param(QStringLiteral("id_rechnung"));
    const Store &s = ask.data.store(text(kInvoices));
    // The saved records are walked directly because many of the fields copied below, such as
    // kopfzeile, have no member in DemoInvoice.
    for (const Record &saved : s.records) {
        if (field(saved, text(kInvoiceId)) != id.trimmed())
            continue;
        const DemoInvoice in = invoiceOf(saved);
        Record head;
        // Left is the field's name in the answer, right the name it was saved under: the billed
        // period is saved as mietbeginn and mietende but answered as ab and bis. A field that was
        // not saved is still answered, with an empty value.
        const std::pair<const char *, const char *> copied[] = {
            {"datum", "datum"},
            {"leistungsdatum", "leistungsdatum"},
            {"rechnungsart", "rechnungsart"},
            {"gedruckt", "gedruckt"},
            {"freiekdnr", "freiekdnr"},
            {"strasse", "strasse"},
            {"plz", "plz"},
            {"ort", "ort"},
            {"land", "land"},
            {"kopfzeile", "kopfzeile"},
            {"ab", "mietbeginn"},
            {"bis", "mietende"},
            {"bearbeiter", "sachbearbeiter"},
            {"zahlungsbedingungen", "zahlungsbedingungen"},
            {"lieferart", "lieferart"},
            {"rabattpro", "rabatt"},
            {"rabattabs", "rabattbetrag"},
            {"letztertag", "letztertag"},
            {"finanz", "use_finanzierung"},
            {"finanzprozent", "finanzierung_prozent"},
            {"finanztag", "finanzierung_tage"},
            {"finanzbetrag", "finanzierung_kosten"},
            {"besteller", "auftraggeber"},
            {"bestellnr", "bestellnr"},
            {"vermerk", "vermerk"},
            {"object", "object"},
            {"object_id", "object_id"},
            {"id_currency", "id_currency"},
            {"id_zahlart", "id_zahlart"},
            {"date_zahlfrist", "date_zahlfrist"},
            {"mwstsatz", "mwst"},
            {"anmerkung", "fusszeile"},
            {"id_rechnungstyp", "id_rechnungstyp"},
        };
        // rechnungsnr carries the id by which requests find the invoice, and rechnungnr_frei its
        // separate number.
        setField(head, QStringLiteral("rechnungsnr"), in.id);
        setField(head, QStringLiteral("vertragsnr"), field(saved, QStringLiteral("bezugsnummer")));
        setField(head, QStringLiteral("rechnungnr_frei"), in.number);
        setField(head, QStringLiteral("kunde"), in.customer);
        setField(head, QStringLiteral("kundennr"), in.customerId);
        for (const auto &[to, from] : copied)
            setField(head, QLatin1String(to), field(saved, QLatin1String(from)));
        // The gross is worked out from the positions by invoiceOf and not taken from a saved
        // total.
        setField(head, QStringLiteral("endbetrag"), serverAmount(in.gross));
        setField(head, QStringLiteral("is_deleted"),
                 in.cancelled ? QStringLiteral("1") : QStringLiteral("0"));
        // Marks that were not saved, or saved empty, are answered as "0" instead of an empty text.
        for (const char *mark : {"is_printed", "is_mailed", "invoice_mail"})
            setField(head, QLatin1String(mark),
                     field(saved, QLatin1String(mark)).isEmpty()
                         ? QStringLiteral("0")
                         : field(saved, QLatin1String(mark)));
        // The file's rows go only once a saved invoice matches. Clearing inside the loop also
        // means that, if an id was saved twice, the later record's rows replace the earlier ones.
        rows.clear();
        for (const DemoPosition &p : in.positions) {
            Record row = head;
            setField(row, QStringLiteral("anzahl"), p.anzahl);
            setField(row, QStringLiteral("stueckelung"), p.einheit);
            setField(row, QStringLiteral("beschreibung"), p.text);
            setField(row, QStringLiteral("ep"), serverAmount(p.einzel));
            setField(row, QStringLiteral("gp"), serverAmount(p.gesamt));
            rows.push_back(row);
        }
    }
    // The file's rows are all still here: the search by the id comes after.
    if (std::none_of(rows.begin(), rows.end(), [&](const Record &r) {
            return field(r, QStringLiteral("rechnungsnr")).trimmed() == id.trimmed();
        })) {
        // This is reached when neither the file nor the run gave a row for the id. At most one row
        // is added, and none when no list knows the invoice.
        const std::vector<Record> listed = listedInvoice(ask.data, id.trimmed());
        rows.insert(rows.end(), listed.begin(), listed.end());
    }
}

// The invoice list: the run's invoices after the fixture's.
void invoiceList(DemoAsk &ask, std::vector<Record> &rows) {
    const bool withCancelled = ask.param(QStringLiteral("show_storno")) == u"1";
    for (const DemoInvoice &in : runInvoices(ask.data)) {
        // Cancelled invoices are listed only when show_storno is exactly "1"; a missing parameter
        // hides them.
        if (in.cancelled && !withCancelled)
            continue;
        // The id goes out as rechnungsnr, the field invoiceRows compares with id_rechnung, so an
        // entry of this list can be opened by it.
        rows.push_back({{QStringLiteral("rechnungsnr"), in.id},
                        {QStringLiteral("rechnungnr_frei"), in.number},
                        {QStringLiteral("datum"), in.date},
                        {QStringLiteral("kunde"), in.customer},
                        {QStringLiteral("kundennr"), in.customerId},
                        {QStringLiteral("strasse"), in.street},
                        {QStringLiteral("plz"), in.postcode},
                        {QStringLiteral("ort"), in.town},
                        {QStringLiteral("netto"), serverAmount(in.net)},
                        {QStringLiteral("endbetrag"), serverAmount(in.gross)},
                        {QStringLiteral("kennzeichen"), plateOf(ask.data, in)},
                        {QStringLiteral("rechnungsdetail"), detailOf(in)},
                        {QStringLiteral("bezugsnr"), in.objectId},
                        {QStringLiteral("currency"), QStringLiteral("EUR")},
                        {QStringLiteral("object"), in.object},
                        {QStringLiteral("objectId"), in.objectId}});
    }
}

// A contract's invoices: a contract made in the run has only those saved
// for it; a fixture contract keeps the file's and gets the run's.
void contractInvoices(DemoAsk &ask, std::vector<Record> &rows) {
    const QString contract = ask.param(QStringLiteral("id_mietvertrag")).trimmed();
    // This has to come before the loop, which appends to the same rows.
    if (ask.data.madeInRun(kContracts, contract))
        rows.clear();
    for (const DemoInvoice &in : runInvoices(ask.data)) {
        // The object is compared as well as the id, since a purchase contract may have the same
        // number as a rental contract.
        if (in.cancelled || in.object != u"mietvertrag" || in.objectId != contract)
            continue;
        rows.push_back({{QStringLiteral("rechnungnr_frei"), in.number},
                        {QStringLiteral("art"), invoiceKindLabel(ask.data, in.kind)},
                        {QStringLiteral("endbetrag"), serverAmount(in.gross)},
                        {QStringLiteral("ab"), in.from},
                        {QStringLiteral("bis"), in.to},
                        {QStringLiteral("datum"), in.date},
                        {QStringLiteral("mandant"), QStringLiteral("Demo Nutzfahrzeuge GmbH")},
                        {QStringLiteral("rechnungsnr"), in.id}});
    }
}

// The rows an invoice of the run prints locally with: one per position,
// each with the header and the sums. Ids of several invoices come joined by
// ";"; the fixtures' invoices keep the file's rows.
void printRows(DemoAsk &ask, std::vector<Record> &rows) {
    const QStringList ids =
        ask.param(QStringLiteral("id_rechnung")).split(u';', Qt::SkipEmptyParts);
    // The run's rows are gathered apart from the answer, because whether the file's rows stay is
    // known only after all ids have been looked up.
    std::vector<Record> mine;
    bool others = false;
    for (const QString &id : ids) {
        // Tracked per id and set before the positions are read, so an invoice of the run without
        // positions is not mistaken for one of the file's.
        bool found = false;
        for (const DemoInvoice &in : runInvoices(ask.data)) {
            if (in.id != id.trimmed())
                continue;
            found = true;
            // Numbering starts again at 1 for each invoice, also when several are printed
            // together.
            int position = 0;
            for (const DemoPosition &p : in.positions)
                mine.push_back(
                    {{QStringLiteral("Rechnungsnummer"), in.number},
                     {QStringLiteral("Rechnungsdatum"), germanDate(in.date)},
                     {QStringLiteral("Kunde_Name"), in.customer},
                     {QStringLiteral("Kunde_Strasse"), in.street},
                     {QStringLiteral("Kunde_PLZ"), in.postcode},
                     {QStringLiteral("Kunde_Ort"), in.town},
                     {QStringLiteral("Position"), QString::number(++position)},
                     {QStringLiteral("Bezeichnung"), p.text},
                     {QStringLiteral("Menge"), p.anzahl},
                     {QStringLiteral("Einzelpreis"), germanAmount(p.einzel) + QStringLiteral(" €")},
                     {QStringLiteral("Gesamtpreis"), germanAmount(p.gesamt) + QStringLiteral(" €")},
                     {QStringLiteral("Summe_Netto"), germanAmount(in.net) + QStringLiteral(" €")},
                     {QStringLiteral("Summe_MwSt"), germanAmount(in.vat) + QStringLiteral(" €")},
                     {QStringLiteral("Summe_Brutto"),
                      germanAmount(in.gross) + QStringLiteral(" €")},
                     {QStringLiteral("is_printed"), QStringLiteral("0")}});
        }
        // Once one id is not from the run, this stays true for the whole request.
        others = others || !found;
    }
    // Without ids, or when no rows were gathered and some id is not from the run, the file's
    // answer stands unchanged.
    if (ids.isEmpty() || (mine.empty() && others))
        return;
    // If all ids are from the run, only their rows remain. In a mixed request such as one run id
    // and one fixture id, the file's rows stay in front and the run's follow.
    if (!others)
        rows.clear();
    rows.insert(rows.end(), mine.begin(), mine.end());
}

// A purchase contract's invoices: the file's and those the run saved for it.
void purchaseInvoices(DemoAsk &ask, std::vector<Record> &rows) {
    const QString contract = ask.param(QStringLiteral("id_kaufvertrag")).trimmed();
    // Nothing is cleared first, so the file's rows stay for every contract, also one made in the
    // run; contractInvoices differs in this.
    for (const DemoInvoice &in : runInvoices(ask.data)) {
        if (in.cancelled || in.object != u"kaufvertrag" || in.objectId != contract)
            continue;
        rows.push_back({{QStringLiteral("id_kaufvertrag"), contract},
                        {QStringLiteral("rechnungnr_frei"), in.number},
                        {QStringLiteral("art"), invoiceKindLabel(ask.data, in.kind)},
                        {QStringLiteral("endbetrag"), serverAmount(in.gross)},
                        {QStringLiteral("datum"), in.date},
                        {QStringLiteral("rechnungsart"), in.kind},
                        {QStringLiteral("rechnungsnr"), in.id}});
    }
}

void cancel(DemoAsk &ask, std::vector<Record> &) {
    const QString id = ask.param(QStringLiteral("id_rechnung")).trimmed();
    // The reference must not be const: the mark is written into the stored record, and later
    // requests read it through invoiceOf. The record itself stays, so getRechnung still finds the
    // invoice and answers is_deleted as "1". An unknown id changes nothing, and the answer's rows
    // are left as they are.
    Store &s = ask.data.store(text(kInvoices));
    for (Record &r : s.records)
        if (field(r, text(kInvoiceId)) == id)
            setField(r, QStringLiteral("storniert"), QStringLiteral("1"));
}

// The invoice check of a year.
void yearCheck(DemoAsk &ask, std::vector<Record> &rows) {
    const QString year = ask.param(QStringLiteral("year")).trimmed();
    for (const DemoInvoice &in : runInvoices(ask.data)) {
        // The dash makes the year match as a whole: "2026-" fits "2026-12-19", while "202-" does
        // not. An empty year leaves just "-", which no date in this form starts with.
        if (in.cancelled || !in.date.startsWith(year + u'-'))
            continue;
        QString vehicle;
        // The lookup goes by the id alone and may hit a rental contract by chance, so the vehicle
        // is used only when the invoice's object is a rental contract.
        if (const auto contract = ask.data.record(kContracts, in.objectId);
            contract && in.object == u"mietvertrag")
            vehicle = field(*contract, QStringLiteral("internefznr"));
        // The error text is empty for every row added here; invoices of the run are listed without
        // any check of their content.
        rows.push_back({{QStringLiteral("rechnungsnummer"), in.id},
                        {QStringLiteral("Rechnungsnummer_frei"), in.number},
                        {QStringLiteral("Datum"), in.date},
                        {QStringLiteral("Kundennummer"), in.customerId},
                        {QStringLiteral("Kunde"), in.customer},
                        {QStringLiteral("Kennzeichen"), plateOf(ask.data, in)},
                        {QStringLiteral("fehler"), QString()},
                        {QStringLiteral("Fahrzeugnr"), vehicle},
                        {QStringLiteral("jahr"), year}});
    }
}

// The booking rows of a batch made in the run: the run's invoices of its
// month, gross, on the customer's account against revenue.
void batchRows(DemoAsk &ask, std::vector<Record> &rows) {
    const QString id = ask.param(QStringLiteral("id_abschluss")).trimmed();
    const Store &batches = ask.data.store(QStringLiteral("vorlaeufe"));
    // Batches that were not created in the run keep the file's rows.
    if (!batches.created.count(id))
        return;
    QString month;
    // Year and month become the start of a date: "2026" and "3" give "2026-03-". The padding is
    // needed because the invoice dates have two-digit months.
    for (const Record &b : batches.records)
        if (field(b, QStringLiteral("Vorlaufnr")) == id)
            month = QStringLiteral("%1-%2-").arg(
                field(b, QStringLiteral("year")).trimmed(),
                field(b, QStringLiteral("month")).trimmed().rightJustified(2, u'0'));
    rows.clear();
    for (const DemoInvoice &in : runInvoices(ask.data)) {
        // A full prefix has 8 characters. When no batch record was found the month is empty, and
        // since every text starts with the empty text, all invoices would otherwise be booked.
        if (in.cancelled || month.size() < 8 || !in.date.startsWith(month))
            continue;
        // Each invoice gives one row with its gross amount; the VAT appears only as a rate, not as
        // a row of its own. The booking text is the first position's text, cut to 60 characters.
        rows.push_back(
            {{QStringLiteral("id_abschluss"), id},
             {QStringLiteral("Rechnungsnr"), in.number},
             {QStringLiteral("Sollkonto"), in.customerId},
             {QStringLiteral("Habenkonto"), QStringLiteral("8400")},
             {QStringLiteral("Betrag"), serverAmount(in.gross)},
             {QStringLiteral("Datum"), in.date},
             {QStringLiteral("Kostenstelle"), QStringLiteral("HH")},
             {QStringLiteral("Kostenstelle2"),
              in.object == u"mietvertrag" ? QStringLiteral("MIETE") : QStringLiteral("SONST")},
             {QStringLiteral("belegtext"), detailOf(in).left(60)},
             {QStringLiteral("mwstsatz"), in.vatRate}});
    }
}

// The rental-invoice check: the contracts made in the run with what their
// invoices leave to do.
void rentalCheck(DemoAsk &ask, std::vector<Record> &rows) {
    const QString location = ask.param(QStringLiteral("id_standort")).trimmed();
    const bool skipExcluded = ask.param(QStringLiteral("excluded_contracts")) == u"1";
    // Read once for all contracts. The vector also has to outlive the loop body, because final
    // points into it.
    const std::vector<DemoInvoice> invoices = runInvoices(ask.data);
    for (const Record &contract : ask.data.records(kContracts)) {
        const QString number = field(contract, QStringLiteral("vertragsnr"));
        const QString state = field(contract, QStringLiteral("status")).trimmed();
        // Contracts from the fixtures are passed over here; their rows, if any, come from the file
        // and stay in front. States other than 0, 1 and 2 give no row.
        if (!ask.data.madeInRun(kContracts, number) ||
            (state != u"0" && state != u"1" && state != u"2"))
            continue;
        // An empty location means all locations. Contracts marked as excluded are dropped only
        // when the request asks for it.
        if ((!location.isEmpty() && field(contract, QStringLiteral("id_standort")) != location) ||
            (skipExcluded && field(contract, QStringLiteral("exclude_billing_run")) == u"1"))
            continue;
        QString billedUntil;
        const DemoInvoice *final = nullptr;
        for (const DemoInvoice &in : invoices) {
            if (in.cancelled || in.object != u"mietvertrag" || in.objectId != number)
                continue;
            // The latest end of a billed period is kept. Dates written year first sort as text in
            // the order of time, so "2026-12-19" is greater than "2026-11-30"; an end that is no
            // date is ignored.
            if (dateOf(in.to).isValid() && (billedUntil.isEmpty() || in.to > billedUntil))
                billedUntil = in.to;
            // Kind "1" is the one reported below as Schlussrechnung. If there are several, the one
            // saved last is used.
            if (in.kind == u"1")
                final = &in;
        }
        QString message, colour;
        // The order of the cases matters: state 0 is reported whatever was billed, and the final
        // invoice counts only in state 2. Its test must come before the plain state 2 case, which
        // would otherwise always report it as missing. State 1 is left for the last two cases.
        if (state == u"0") {
            message = QStringLiteral("Fahrzeug noch nicht übergeben");
            colour = QStringLiteral("5");
        } else if (state == u"2" && final) {
            message = QStringLiteral("Schlussrechnung %1 über %2 € erstellt")
                          .arg(final->number, germanAmount(final->gross));
            colour = QStringLiteral("0");
        } else if (state == u"2") {
            message = QStringLiteral("Fahrzeug zurückgegeben, Schlussrechnung fehlt");
            // A period that ends today or later leaves nothing to bill yet.
            colour = QStringLiteral("2");
        } else if (!billedUntil.isEmpty() && dateOf(billedUntil) >= QDate::currentDate()) {
            message = QStringLiteral("abgerechnet bis ") + germanDate(billedUntil);
            colour = QStringLiteral("0");
        } else {
            // The open time starts the day after the last billed one, so billed until 2026-11-30
            // gives 01.12.2026. If nothing was billed, it starts with the rental itself.
            message = QStringLiteral("Miete seit %1 nicht abgerechnet")
                          .arg(germanDate(billedUntil.isEmpty()
                                              ? field(contract, QStringLiteral("mietbeginn"))
                                              : isoDate(dateOf(billedUntil).addDays(1))));
            colour = QStringLiteral("1");
        }
        const bool monthly = field(contract, QStringLiteral("teilrech_ja_nein")) == u"1";
        // datum stays empty for a contract without a billed period.
        rows.push_back({{QStringLiteral("vertragsnr"), number},
                        {QStringLiteral("firma"), field(contract, QStringLiteral("firma"))},
                        {QStringLiteral("status"), state},
                        {QStringLiteral("abrechnungsart"),
                         monthly ? QStringLiteral("3") : QStringLiteral("1")},
                        {QStringLiteral("datum"), billedUntil},
                        {QStringLiteral("Message"), message},
                        {QStringLiteral("farbe"), colour}});
    }
}

} // namespace

// Ties each controller and action to the function that works on its rows. Both names are needed,
// as doGetInvoiceList exists for rental and purchase contracts with different rules. The functions
// are local to this file, so one that is not registered here is never called. Each receives the
// rows by reference and may append to them, replace them or, like cancel, leave them alone.
void installInvoiceRules(DemoRules &rules) {
    rules.answer(QStringLiteral("RechnungslaufController"), QStringLiteral("doGetToDoList"),
                 rentalCheck);
    rules.answer(QStringLiteral("RechnungController"), QStringLiteral("getRechnung"), invoiceRows);
    rules.answer(QStringLiteral("RechnungController"), QStringLiteral("getList"), invoiceList);
    rules.answer(QStringLiteral("RechnungController"), QStringLiteral("getRechnungDruckDaten"),
                 printRows);
    rules.answer(QStringLiteral("RechnungController"), QStringLiteral("doStornoRechnung"), cancel);
    rules.answer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetInvoiceList"),
                 contractInvoices);
    rules.answer(QStringLiteral("KaufvertragController"), QStringLiteral("doGetInvoiceList"),
                 purchaseInvoices);
    rules.answer(QStringLiteral("BuchhaltungController"), QStringLiteral("doRechnungslauf"),
                 yearCheck);
    rules.answer(QStringLiteral("BuchhaltungController"), QStringLiteral("doGetBuchungsVorlauf"),
                 batchRows);
}
