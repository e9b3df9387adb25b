#pragma once

namespace rentalplanning {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace rentalplanning
