#include "sales/registration.h"

namespace sales {

void registerWindows() {}

} // namespace sales
