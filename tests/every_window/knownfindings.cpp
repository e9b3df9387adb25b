#include "knownfindings.h"

// Window, control, kind, grouped by window, each with what was measured.
// Every entry is work for the owners of the windows; a fault that shows at
// both sizes is listed once.
const std::vector<KnownFinding> &knownFindings() {
    static const std::vector<KnownFinding> known = {
        // -- Disposition
        // '18.470 4x2 BLS' needs 85 px, has 81 (cell)
        {"Disposition", "auto column 3", "cut"},
        // 'Sattelzugmaschine' needs 101 px, has 81 (cell)
        {"Disposition", "auto column 4", "cut"},
        // -- Fahrzeugverwaltung
        // 'Nr' needs 37 px, has 33
        {"Fahrzeugverwaltung", "ListView1 header 0", "cut"},
        // 'Baujahr' needs 46 px, has 33
        {"Fahrzeugverwaltung", "ListView1 header 5", "cut"},
        // a button with neither text nor picture
        {"Fahrzeugverwaltung", "Suchenbox", "band"},
        // a button with neither text nor picture
        {"Fahrzeugverwaltung", "Suchenbox2", "band"},
        // -- Kaufanfrage
        // 'M-1001 MAN TGX 18.470 4x2 BLS' needs 187 px, has 76 (valu
        {"Kaufanfrage", "id_fahrzeug", "cut"},
        // -- Kaufneu
        // 'PR-2026-0007' needs 78 px, has 74 (cell)
        {"Kaufneu", "ListView2 column 0", "cut"},
        // 'Pro-Forma-Rechnung' needs 116 px, has 94 (cell)
        {"Kaufneu", "ListView2 column 1", "cut"},
        // -- Kundenauswahl
        // outside the main window's visible area: frame 596,462 731x
        {"Kundenauswahl", "frame", "placement"},
        // -- Leasing
        // the dialog stays open on Escape
        {"Leasing", "Escape", "escape"},
        // covers the main window's menu bar: frame 0,0 212x323 in 0,
        {"Leasing", "frame", "placement"},
        // -- Mautabrech
        // 'Kfz-Kennzeichen' needs 95 px, has 33
        {"Mautabrech", "ListView1 header 1", "cut"},
        // -- Mietangebot
        // 'Wenn der Interessent nicht in den Kundenstamm aufgenommen
        {"Mietangebot", "QLabel 'Wenn der Interessent nicht in den Kunden'", "cut"},
        // -- Mietneu
        // 'Nordbau Transporte GmbH' needs 145 px, has 94 (cell)
        {"Mietneu", "ListView3 column 2", "cut"},
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 94 (cell)
        {"Mietneu", "ListView3 column 3", "cut"},
        // -- QFileDialog
        // '19 Dec 2026 15:06:19' needs 118 px, has 92 (cell)
        {"QFileDialog", "treeView column 3", "cut"},
        // '19 Dec 2026 16:09:00', expected '19.12.26 16:09'
        {"QFileDialog", "treeView column 3", "language"},
        // -- RechnungVersandAssistent
        // 'RE-2026-0017' needs 96 px, has 94 (cell)
        {"RechnungVersandAssistent", "ListView1 column 0", "cut"},
        // 'Nordbau Transporte GmbH' needs 145 px, has 94 (cell)
        {"RechnungVersandAssistent", "ListView1 column 2", "cut"},
        // -- Rechnungen
        // 'Kennzeichen' needs 74 px, has 47
        {"Rechnungen", "ListView1 header 10", "cut"},
        // 'Währung' needs 53 px, has 30
        {"Rechnungen", "ListView1 header 9", "cut"},
        // '2026-12-01' needs 61 px, has 51 (value)
        {"Rechnungen", "Text3(0)", "cut"},
        // '2026-12-31' needs 61 px, has 51 (value)
        {"Rechnungen", "Text3(1)", "cut"},
        // -- Rechnungslauf
        // 'Bearbeitungsgebühr' needs 113 px, has 100
        {"Rechnungslauf", "mautrechnungen header 3", "cut"},
        // -- Reparaturuebersicht
        // 'Kennzeichen' needs 74 px, has 73
        {"Reparaturuebersicht", "listRepairs header 2", "cut"},
        // 'Fahrzeugnr.' needs 68 px, has 47
        {"Reparaturuebersicht", "listRepairs header 3", "cut"},
        // -- Reservierung
        // '2026-12-30' needs 61 px, has 25 (value)
        {"Reservierung", "ablauf", "cut"},
        // 'December', expected 'Dezember'
        {"Reservierung", "bis calendar", "language"},
        // 'Schmitz Cargobull' needs 97 px, has 74 (value)
        {"Reservierung", "fahrzeug_hersteller", "cut"},
        // 'Sattelzugmaschine' needs 101 px, has 74 (value)
        {"Reservierung", "fahrzeug_kategorie", "cut"},
        // '18.470 4x2 BLS' needs 85 px, has 73 (value)
        {"Reservierung", "fahrzeug_typ", "cut"},
        // 'Hamburg' needs 49 px, has 25 (value)
        {"Reservierung", "id_standort", "cut"},
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 110 (value)
        {"Reservierung", "mandant", "cut"},
        // 'December', expected 'Dezember'
        {"Reservierung", "von calendar", "language"},
        // -- UeberfuehrungenListe
        // 'Fahrzeug Nr.' needs 74 px, has 40
        {"UeberfuehrungenListe", "ListView1 header 1", "cut"},
        // 'Überführung am' needs 91 px, has 67
        {"UeberfuehrungenListe", "ListView1 header 4", "cut"},
        // -- Versicherungen
        // 'Kravag-Logistic Versicherungs-AG' needs 183 px, has 161 (
        {"Versicherungen", "ListView2 column 2", "cut"},
        // -- VertriebErsatzteilBestellung
        // 'Bjarne Jørgensen' needs 95 px, has 75 (value)
        {"VertriebErsatzteilBestellung", "clerk", "cut"},
        // 'b.joergensen@nordbau.example' needs 174 px, has 75 (value
        {"VertriebErsatzteilBestellung", "clerkEmail", "cut"},
        // 'PX-21707132' needs 73 px, has 62 (cell)
        {"VertriebErsatzteilBestellung", "sparepartTable column 0", "cut"},
        // -- VertriebGarantie
        // '80995' needs 33 px, has 31 (value)
        {"VertriebGarantie", "dealerZip", "cut"},
        // -- VertriebGarantieListe
        // 'Antragsnummer' needs 90 px, has 80
        {"VertriebGarantieListe", "ListView1 header 2", "cut"},
        // 'Demo Nutzfahrzeuge GmbH' needs 169 px, has 161 (cell)
        {"VertriebGarantieListe", "partnerList column 0", "cut"},
        // -- kundenform
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 69 (cell)
        {"kundenform", "ListMietvertrag column 1", "cut"},
        // 'M-1001 MAN TGX' needs 98 px, has 69 (cell)
        {"kundenform", "ListMietvertrag column 2", "cut"},
        // 'www.nordbau.example' needs 121 px, has 102 (value)
        {"kundenform", "www", "cut"},
        // -- mietanfrage
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 88 (value)
        {"mietanfrage", "id_mandant", "cut"},
        // -- mietanfragen_list
        // a button with neither text nor picture
        {"mietanfragen_list", "new", "band"},
        // a button with neither text nor picture
        {"mietanfragen_list", "suchen", "band"},
        // -- mietrechcheck
        // 'Rech.-Stellung' needs 83 px, has 67
        {"mietrechcheck", "ListView1 header 3", "cut"},
        // 'Hamburg' needs 49 px, has 16 (value)
        {"mietrechcheck", "id_standort", "cut"},
        // -- newsAngebotver
        // 'Nummer' needs 50 px, has 33
        {"newsAngebotver", "ListView4 header 0", "cut"},
        // 'interne FZ-Nr' needs 76 px, has 33
        {"newsAngebotver", "ListView4 header 8", "cut"},
        // -- reslist
        // a button with neither text nor picture
        {"reslist", "show", "band"},
        // -- suchmietfz
        // 'December', expected 'Dezember'
        {"suchmietfz", "Calendar1", "language"},
        // 'December', expected 'Dezember'
        {"suchmietfz", "Calendar2", "language"},
        // -- verkaufAngebot
        // 'Schmitz Cargobull S.KO COOL SCB*S3B' needs 221 px, has 19
        {"verkaufAngebot", "truck_modell(2)", "cut"},
    };
    return known;
}
