#include "vehicles/vehiclerecord.h"

#include "net/recordset.h"

namespace vehicles {

Vehicle fromRecord(const Recordset &record) {
    // A field the reply lacks reads as the empty text.
    const auto field = [&record](const char *name) { return record.text(QLatin1String(name)); };
    const auto firstFilled = [&field](const char *first, const char *second) {
        const QString value = field(first);
        return value.trimmed().isEmpty() ? field(second) : value;
    };
    Vehicle v;
    v.id = field("id");
    v.fznr = field("fznr");
    v.fznr2 = firstFilled("fznr2", "freiefznr");
    v.hersteller = field("hersteller");
    v.modell = field("modell");
    v.typ = field("typ");
    v.kennzeichen = field("kennzeichen");
    v.kategorie = field("kategorie");
    v.fzaufbau = field("fzaufbau");
    v.idnr = field("idnr");
    v.ez = field("ez");
    v.bj = field("bj");
    v.km = field("km");
    v.mandant = field("mandant");
    v.standort = field("standort");
    v.netto = field("netto");
    v.replacementValue = firstFilled("versicherungswert", "netto");
    return v;
}

} // namespace vehicles
