#include "invoice/registration.h"

namespace invoice {

void registerWindows() {}

} // namespace invoice
