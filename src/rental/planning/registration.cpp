#include "rental/planning/registration.h"

namespace rentalplanning {

void registerWindows() {}

} // namespace rentalplanning
