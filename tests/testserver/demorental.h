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

// The hand-over and return pages, their bookings and protocols (demobookings.cpp).
void installBookingRules(DemoRules &rules);
