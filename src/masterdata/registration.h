#pragma once

namespace masterdata {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace masterdata
