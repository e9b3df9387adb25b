// The lists and pages around the rental path: the dispatch calendar and
// the vehicle bookings with the run's vehicles, reservations and contracts.

#include "demorules.h"

void installListRules(DemoRules &) {}
