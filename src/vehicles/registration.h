#pragma once

namespace vehicles {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace vehicles
