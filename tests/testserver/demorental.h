#pragma once

// What the rental rules share: a contract's papers and the bookings.

#include "demorules.h"

// The fields the contract's papers print (as the print data names them:
// "kunde_name", "uebergabe_datum" ...), and the customer's contact.
struct ContractPaper {
    Record fields;
    QString contact;
};
ContractPaper contractPaper(DemoData &data, const Record &contract);

// The fuel levels the hand-over and return pages offer ("voll" ... "leer");
// the contract keeps the level in percent, as the server's fields
// "tankinhalt" and "ruecktank" ("Tankinhalt %") do.
const QStringList &tankLevels();
QString tankPercent(const QString &level); // "75" of "3/4"; empty when no level
QString tankLevel(const QString &stored);  // "3/4" of "75" (or of "3/4")
int tankEighths(const QString &stored);    // 6 of "75" or "3/4"; -1 when unknown

// The hand-over and return pages, their bookings and protocols (demobookings.cpp).
void installBookingRules(DemoRules &rules);
