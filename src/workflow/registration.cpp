#include "workflow/registration.h"

namespace workflow {

void registerWindows() {}

} // namespace workflow
