#pragma once

// The server's vehicle reply (fahrzeuge/doGetFahrzeug), read in one place
// for every window that takes a vehicle over, so that one reply means the
// same everywhere:
//
//     const vehicles::Vehicle v = vehicles::fromRecord(*request->dataset);
//     box("wbw")->setText(v.replacementValue); // insured value, else the net price
//
// Texts are as the server wrote them (amounts in the server's form).

#include <QString>

class Recordset;

namespace vehicles {

// One vehicle of the record's current row.
struct Vehicle {
    QString id;
    QString fznr;
    // The second vehicle number: "fznr2" (what the vehicle window saves),
    // "freiefznr" where the record has only that.
    QString fznr2;
    QString hersteller;
    QString modell;
    QString typ;
    QString kennzeichen;
    QString kategorie;
    QString fzaufbau;
    QString idnr;
    QString ez;
    QString bj;
    QString km;
    QString mandant;
    QString standort;
    QString netto;
    // What replacing the vehicle costs: "versicherungswert", else "netto".
    QString replacementValue;
};

Vehicle fromRecord(const Recordset &record);

} // namespace vehicles
