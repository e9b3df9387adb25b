#include "accounting/registration.h"

namespace accounting {

void registerWindows() {}

} // namespace accounting
