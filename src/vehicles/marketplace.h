#pragma once

#include <QString>

namespace vehicles {

// The vehicle marketplace's name as users know it: program setting
// Options/marketplaceName, "Fahrzeugbörse" while none is set.
QString marketplaceName();

} // namespace vehicles
