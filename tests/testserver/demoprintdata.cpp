// The print data of records the run made, as the server names its fields for
// the report projects: a rental offer and a purchase contract print their
// own customer, vehicle, dates and prices, not the fixtures' record.

#include "demorules.h"

#include <QDate>
#include <QLocale>

namespace {

// Both madeInRun and record get this in offer, so the check and the read look at the same kind of
// record; purchase does the same with kPurchases.
inline constexpr Kind kOffers{"mietangebot", "vertragsnr", "MietangebotController",
                              "doGetMietangebot"};
inline constexpr Kind kPurchases{"kaufvertrag", "vertragsnr", "KaufvertragController",
                                 "doGetKaufvertrag"};

QString euro(const QString &amount) {
    // When centsOf yields no amount the field prints empty, not as a lone euro sign.
    const auto cents = centsOf(amount);
    return cents ? germanAmount(*cents) + QStringLiteral(" €") : QString();
}

QString dayOr(const QString &date, QDate fallback) {
    // The saved text itself goes to germanDate when dateOf can read it; otherwise the fallback
    // goes through its ISO form, so both print alike.
    return germanDate(dateOf(date).isValid() ? date : isoDate(fallback));
}

// The vehicle's first registration, from the vehicle record when the saved
// record does not carry it.
QString firstRegistration(DemoData &data, const Record &saved, const char *vehicleField) {
    // The two kinds of record name their vehicle differently, so the caller passes the field:
    // "internefznr" for an offer, "fzinternid" for a purchase contract. With no date in the record
    // and no vehicle found, germanDate gets an empty text.
    QString ez = field(saved, QStringLiteral("ez"));
    if (ez.isEmpty())
        if (const auto vehicle = data.record(kVehicles, field(saved, QLatin1String(vehicleField))))
            ez = field(*vehicle, QStringLiteral("ez"));
    return germanDate(ez);
}

void offer(DemoAsk &ask, std::vector<Record> &rows) {
    const QString number = ask.param(QStringLiteral("id_mietangebot")).trimmed();
    // Returning here leaves the rows as they came in; they are replaced once the run is known to
    // have made the offer and its record was found.
    if (!ask.data.madeInRun(kOffers, number))
        return;
    const auto saved = ask.data.record(kOffers, number);
    if (!saved)
        return;
    const auto of = [&saved](const char *name) { return field(*saved, QLatin1String(name)); };
    static const char *const units[] = {"Tag", "Woche", "Monat"};
    // toInt gives 0 for a missing or unreadable period, so such an offer counts as priced by the
    // day.
    const int period = of("zeitraum").toInt();
    QString free = QStringLiteral("unbegrenzt");
    // The bounds on period guard the index into units. With "inclkm" 3000 and "zeitraum" 2 the
    // text is "3.000 km je Monat"; a limit without a readable number counts as 0 km.
    if (of("kmbegr_ja_nein") == u"1" && period >= 0 && period < 3)
        free = QStringLiteral("%1 km je %2")
                   .arg(QLocale(QLocale::German).toString(wholeNumber(of("inclkm")).value_or(0)),
                        QLatin1String(units[period]));
    // A weekly rent takes the place of the saved "freitext" in the remark, so the two do not
    // appear together; for other periods the remark is the free text.
    Record row = {
        {QStringLiteral("angebotsnr"), number},
        {QStringLiteral("datum"), dayOr(of("vertragsdatum"), QDate::currentDate())},
        {QStringLiteral("kunde_name"), of("firma")},
        {QStringLiteral("kunde_strasse"), of("strasse")},
        {QStringLiteral("kunde_plz"), of("plz")},
        {QStringLiteral("kunde_ort"), of("ort")},
        {QStringLiteral("hersteller"), of("hersteller")},
        {QStringLiteral("modell"), of("modell")},
        {QStringLiteral("typ"), of("typ")},
        {QStringLiteral("ez"), firstRegistration(ask.data, *saved, "internefznr")},
        {QStringLiteral("internefznr"), of("internefznr")},
        {QStringLiteral("mietbeginn"), germanDate(of("mietbeginn"))},
        {QStringLiteral("mietende"), germanDate(of("mietende"))},
        // The card names the day's and the month's price; a weekly rent is
        // neither and stays in the remark.
        {QStringLiteral("preis_tag"), period == 0 ? euro(of("mietpreis")) : QString()},
        {QStringLiteral("preis_monat"), period == 2 ? euro(of("mietpreis")) : QString()},
        {QStringLiteral("km_frei"), free},
        {QStringLiteral("kaution"), euro(of("kaution"))},
        {QStringLiteral("bemerkung"),
         period == 1 ? QStringLiteral("Mietpreis je Woche: ") + euro(of("mietpreis"))
                     : of("freitext")},
    };
    rows = {row};
}

void purchase(DemoAsk &ask, std::vector<Record> &rows) {
    const QString number = ask.param(QStringLiteral("id_kaufvertrag")).trimmed();
    if (!ask.data.madeInRun(kPurchases, number))
        return;
    const auto saved = ask.data.record(kPurchases, number);
    if (!saved)
        return;
    const auto of = [&saved](const char *name) { return field(*saved, QLatin1String(name)); };
    // An unreadable price counts as 0 here, where an offer's euro would leave the field empty.
    // Amounts stay whole cents, and VAT is rounded by adding 50 before the division: net 1003
    // gives (19057 + 50) / 100 = 191, so the gross is 1194.
    const qint64 net = centsOf(of("preisnetto")).value_or(0);
    // "mwst" 1: VAT on top at the standard rate; otherwise the price is all.
    const qint64 vat = of("mwst") == u"1" ? (net * 19 + 50) / 100 : 0;
    // A missing reading is kept apart from zero: 0 prints as "0 km", no number leaves the field
    // empty.
    const auto km = wholeNumber(of("km"));
    rows = {{
        {QStringLiteral("vertragsnr"), number},
        {QStringLiteral("datum"), dayOr(of("kaufvertrag_datum"), QDate::currentDate())},
        {QStringLiteral("kaeufer"), of("firma")},
        {QStringLiteral("kaeufer_strasse"), of("strasse")},
        {QStringLiteral("kaeufer_plz"), of("plz")},
        {QStringLiteral("kaeufer_ort"), of("ort")},
        {QStringLiteral("hersteller"), of("hersteller")},
        {QStringLiteral("modell"), of("modell")},
        {QStringLiteral("typ"), of("typ")},
        {QStringLiteral("fznr"), of("fznr")},
        {QStringLiteral("idnr"), of("fgnr")},
        {QStringLiteral("ez"), firstRegistration(ask.data, *saved, "fzinternid")},
        {QStringLiteral("km"),
         km ? QLocale(QLocale::German).toString(*km) + QStringLiteral(" km") : QString()},
        {QStringLiteral("preis_netto"), germanAmount(net) + QStringLiteral(" €")},
        {QStringLiteral("mwst"), germanAmount(vat) + QStringLiteral(" €")},
        {QStringLiteral("preis_brutto"), germanAmount(net + vat) + QStringLiteral(" €")},
        {QStringLiteral("uebergabe"), of("lieferbedingungen")},
    }};
}

} // namespace

void installPrintDataRules(DemoRules &rules) {
    // Both controllers use the same action name, so the controller decides which handler fills the
    // rows.
    rules.answer(QStringLiteral("MietangebotController"), QStringLiteral("getDruckdaten"), offer);
    rules.answer(QStringLiteral("KaufvertragController"), QStringLiteral("getDruckdaten"),
                 purchase);
}
