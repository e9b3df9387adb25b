/*
 * Copies the fields of a server record into a Vehicle through a table of members and field names,
 * then adds the two values that have a second source.
 */
#include "vehicles/vehiclerecord.h"

#include "common/replyrecords.h"

namespace vehicles {

Vehicle fromRecord(const Recordset &record) {
    Vehicle v;
    replies::readFields(v, record,
                        {{&Vehicle::id, "id"},
                         {&Vehicle::fznr, "fznr"},
                         {&Vehicle::hersteller, "hersteller"},
                         {&Vehicle::modell, "modell"},
                         {&Vehicle::typ, "typ"},
                         {&Vehicle::kennzeichen, "kennzeichen"},
                         {&Vehicle::kategorie, "kategorie"},
                         {&Vehicle::fzaufbau, "fzaufbau"},
                         {&Vehicle::idnr, "idnr"},
                         {&Vehicle::ez, "ez"},
                         {&Vehicle::bj, "bj"},
                         {&Vehicle::km, "km"},
                         {&Vehicle::mandant, "mandant"},
                         {&Vehicle::standort, "standort"},
                         {&Vehicle::netto, "netto"}});
    v.fznr2 = replies::either(record, "fznr2", "freiefznr");
    // The net price has two uses: netto holds it in its own right, while here it only stands in
    // for the insured value.
    v.replacementValue = replies::either(record, "versicherungswert", "netto");
    return v;
}

} // namespace vehicles
