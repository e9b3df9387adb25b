#pragma once

// The credit rating of a customer answer ("KundenController"/"getKunde"),
// read in one place for the rental windows that warn about it (the contract
// and the offer); the address is read by customers::fromRecord.

#include <QString>

class Recordset;

namespace rentalcontracts {

// The warning of a customer's credit rating (2, 3 or 4 by its leading
// number), title "Bitte Bonität prüfen"; false when the rating asks none.
bool creditRatingWarning(const Recordset &customer);

} // namespace rentalcontracts
