#pragma once

// The customer answer ("KundenController"/"getKunde"), read in one place for
// every rental window that takes a customer in: the same customer shows the
// same street and gets the same credit warning in a contract, an offer, a
// reservation and a request.

#include <QString>

class Recordset;

namespace rentalcontracts {

// "strasse", then a blank and "hausnummer" when there is one.
QString customerStreet(const Recordset &customer);

// The warning of a customer's credit rating (2, 3 or 4 by its leading
// number), title "Bitte Bonität prüfen"; false when the rating asks none.
bool creditRatingWarning(const Recordset &customer);

} // namespace rentalcontracts
