#include "distribution/sales/registration.h"

namespace distsales {

void registerWindows() {}

} // namespace distsales
