#pragma once

namespace rentalcontracts {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace rentalcontracts
