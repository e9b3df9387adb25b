#include "textblocks/registration.h"

namespace textblocks {

void registerWindows() {}

} // namespace textblocks
