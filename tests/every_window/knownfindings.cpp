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
        // -- Kaufanfrage
        // 'M-1001 MAN TGX 18.470 4x2 BLS' needs 187 px, has 76 (valu
        {"Kaufanfrage", "id_fahrzeug", "cut"},
        // -- Mietangebot
        // 'Wenn der Interessent nicht in den Kundenstamm aufgenommen
        {"Mietangebot", "QLabel 'Wenn der Interessent nicht in den Kunden'", "cut"},
        // -- RechnungVersandAssistent
        // 'RE-2026-0017' needs 96 px, has 94 (cell)
        {"RechnungVersandAssistent", "ListView1 column 0", "cut"},
        // -- Reservierung
        // 'Schmitz Cargobull' needs 97 px, has 74 (value)
        {"Reservierung", "fahrzeug_hersteller", "cut"},
        // 'Sattelzugmaschine' needs 101 px, has 74 (value)
        {"Reservierung", "fahrzeug_kategorie", "cut"},
        // '18.470 4x2 BLS' needs 85 px, has 73 (value)
        {"Reservierung", "fahrzeug_typ", "cut"},
        // -- VertriebErsatzteilBestellung
        // 'Bjarne Jørgensen' needs 95 px, has 75 (value)
        {"VertriebErsatzteilBestellung", "clerk", "cut"},
        // 'b.joergensen@nordbau.example' needs 174 px, has 75 (value
        {"VertriebErsatzteilBestellung", "clerkEmail", "cut"},
        // 'PX-21707132' needs 73 px, has 62 (cell)
        {"VertriebErsatzteilBestellung", "sparepartTable column 0", "cut"},
        // -- VertriebGarantieListe
        // 'Demo Nutzfahrzeuge GmbH' needs 169 px, has 161 (cell)
        {"VertriebGarantieListe", "partnerList column 0", "cut"},
        // -- kundenform
        // 'www.nordbau.example' needs 121 px, has 102 (value)
        {"kundenform", "www", "cut"},
        // -- mietanfrage
        // 'Demo Nutzfahrzeuge GmbH' needs 151 px, has 88 (value)
        {"mietanfrage", "id_mandant", "cut"},
        // -- verkaufAngebot
        // 'Schmitz Cargobull S.KO COOL SCB*S3B' needs 221 px, has 19
        {"verkaufAngebot", "truck_modell(2)", "cut"},
    };
    return known;
}
