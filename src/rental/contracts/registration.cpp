#include "rental/contracts/registration.h"

namespace rentalcontracts {

void registerWindows() {}

} // namespace rentalcontracts
