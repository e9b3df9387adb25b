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
        // -- Kaufanfrage
        // 'M-1001 MAN TGX 18.470 4x2 BLS' needs 187 px, has 76 (valu
        {"Kaufanfrage", "id_fahrzeug", "cut"},
        // -- Mautabrech
        // 'Kfz-Kennzeichen' needs 95 px, has 33
        {"Mautabrech", "ListView1 header 1", "cut"},
        // -- Mietangebot
        // 'Wenn der Interessent nicht in den Kundenstamm aufgenommen
        {"Mietangebot", "QLabel 'Wenn der Interessent nicht in den Kunden'", "cut"},
        // -- RechnungVersandAssistent
        // 'RE-2026-0017' needs 96 px, has 94 (cell)
        {"RechnungVersandAssistent", "ListView1 column 0", "cut"},
        // -- Rechnungen
        // 'Kennzeichen' needs 74 px, has 47
        {"Rechnungen", "ListView1 header 10", "cut"},
        // 'Währung' needs 53 px, has 30
        {"Rechnungen", "ListView1 header 9", "cut"},
        // -- Reparaturuebersicht
        // 'Kennzeichen' needs 74 px, has 73
        {"Reparaturuebersicht", "listRepairs header 2", "cut"},
        // 'Fahrzeugnr.' needs 68 px, has 47
        {"Reparaturuebersicht", "listRepairs header 3", "cut"},
        // -- Reservierung
        // '2026-12-30' needs 61 px, has 25 (value)
        {"Reservierung", "ablauf", "cut"},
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
        // -- UeberfuehrungenListe
        // 'Fahrzeug Nr.' needs 74 px, has 40
        {"UeberfuehrungenListe", "ListView1 header 1", "cut"},
        // 'Überführung am' needs 91 px, has 67
        {"UeberfuehrungenListe", "ListView1 header 4", "cut"},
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
        // 'www.nordbau.example' needs 121 px, has 102 (value)
        {"kundenform", "www", "cut"},
        // -- mietanfrage
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 88 (value)
        {"mietanfrage", "id_mandant", "cut"},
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
        // -- verkaufAngebot
        // 'Schmitz Cargobull S.KO COOL SCB*S3B' needs 221 px, has 19
        {"verkaufAngebot", "truck_modell(2)", "cut"},
    };
    return known;
}
