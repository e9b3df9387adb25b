#include "vehicles/registration.h"

namespace vehicles {

void registerWindows() {}

} // namespace vehicles
