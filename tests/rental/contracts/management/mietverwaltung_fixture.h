/*
 * Prepares the tests of the Mietverwaltung window and turns what it sends into lists that are easy
 * to compare. Set-up fixes the user's tenant and answers two requests with neutral replies; a test
 * then opens an empty window or one filled from a record. Replies and settings that matter while
 * the window opens or loads have to be set before those helpers are called.
 */
#pragma once

// The management window against the stand-in server: a logged-in session of
// the user's tenant, a contract record to show, the search's parameters.

#include "rental/contracts/mietneu_fixture.h"

#include "rental/contracts/mietverwaltung.h"
#include "support/recorded.h"

#include <QLineEdit>

// The record below names this tenant as its mandant in a literal of its own. The two texts must
// stay equal, or the default contract would count as foreign.
inline const QString kOwnTenant = QStringLiteral("Demo Nutzfahrzeuge GmbH");
inline const QString kForeignTenant = QStringLiteral("Demo Logistik Nord GmbH");

// The defaults describe an external contract in state 0 of the user's own tenant; tests merge in
// only the fields they vary. The idle periods are one field holding JSON text, not rows of their
// own.
inline const ztreply::Row kShownContract = {
    {"vertragsnr", "4711"},          {"vertragsdatum", "2026-11-28"},
    {"status", "0"},                 {"mandant", "Demo Nutzfahrzeuge GmbH"},
    {"Mitarbeiter", "7"},            {"sachbearbeiter", "Dora Demo"},
    {"intern", "0"},                 {"kundennr", "10001"},
    {"freiekdnr", "K-1001"},
    {"firma", "Nordbau Transporte GmbH"}, {"strasse", "Am Kai 12"},
    {"plz", "20457"},                {"ort", "Hamburg"},
    {"bank", "Hamburger Sparkasse"}, {"konto", "DE12200505501234567890"},
    {"blz", "HASPDEHHXXX"},          {"cc_typ", "1"},
    {"cc_nummer", "4111111111111111"}, {"cc_valid", "12/29"},
    {"internefznr", "1"},            {"fznr", "1001"},
    {"hersteller", "MAN"},           {"modell", "TGX"},
    {"typ", "18.470"},               {"kennzeichen", "HH-ZT 101"},
    {"mietbeginn", "2026-12-01"},    {"mietende", "2026-12-14"},
    {"mietpreis", "520.00"},
    {"zeitraum", "1"},               {"kmbegr_ja_nein", "1"},
    {"inclkm", "1500"},              {"kmextra", "0.25"},
    {"versicherung_ja_nein", "1"},
    {"sb_kasko", "1000"},            {"sb_haftpflicht", "500"},
    {"mv_language", "3"},            {"mv_kd_abweichend", "0"},
    {"lastschrift_ja_nein", "1"},    {"ueberdatum", "2026-12-01"},
    {"kmueber", "48250"},            {"num_notices", "2"},
    {"num_documents", "0"},          {"vertretendurch", "Frau Janssen"},
    {"bestellnr", "NB-311"},         {"vermerk", "Baustelle"},
    {"teilrech_ja_nein", "0"},
    {"standzeiten", R"([{"id":"5","date_from":"2026-12-03","date_to":"2026-12-04","notice":"Werkstatt"},)"
                    R"({"id":"6","date_from":"2026-12-08","date_to":"2026-12-08","notice":"Feiertag"}])"}};

class MietverwaltungTest : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        setting("Mandant:mandant", kOwnTenant);
        service.on("MitarbeiterController", "checkVertretungsberechtigung",
                   row({{"status", "0"}}));
        service.on("Mietvertrag", "getBausteineTab", ztreply::emptyData());
    }

    Mietverwaltung *openWindow() {
        Mietverwaltung *w = Mietverwaltung::create();
        w->showWindow();
        return w;
    }
    // The window showing that contract record.
    Mietverwaltung *displayed(const ztreply::Row &record) {
        // The reply must be registered before the window asks for the contract. The number asked
        // for is 4711 whatever the record contains.
        service.on("Mietvertrag", "doGetContract", row(record));
        Mietverwaltung *w = openWindow();
        w->showmietvertrag(QStringLiteral("4711"));
        return w;
    }

    // The parameters of the last request of module/action among `known`, in
    // the order sent, "name=value".
    QStringList lastParams(const QString &module, const QString &action,
                           const QStringList &known) const {
        const auto sent = requestsOf(module, action);
        // Without a request the list is empty, so a comparison fails instead of reading a last
        // element that does not exist.
        if (sent.empty())
            return {};
        QStringList out;
        // Walks the parts as sent, so the order of known has no influence and a wrong order in the
        // request shows up. Parts with other names are dropped.
        for (const ClientPart &p : recorded::last(sent).parts)
            if (known.contains(p.name))
                out << p.name + u'=' + p.text();
        return out;
    }

    // The contract search's parameters in the order sent.
    QStringList lastSearch() const {
        return lastParams(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContractList"),
                          {"kunde", "vertragsnummer", "kundennummer", "matchcode",
                           "plz", "fahrzeugnummer", "kennzeichen", "id_standort", "mandant",
                           "status", "intern"});
    }

    static std::string joined(const QStringList &l) { return l.join(' ').toStdString(); }
};
