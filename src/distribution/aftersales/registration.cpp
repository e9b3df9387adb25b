#include "distribution/aftersales/registration.h"

namespace aftersales {

void registerWindows() {}

} // namespace aftersales
