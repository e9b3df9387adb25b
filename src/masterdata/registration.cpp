#include "masterdata/registration.h"

namespace masterdata {

void registerWindows() {}

} // namespace masterdata
