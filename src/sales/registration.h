#pragma once

namespace sales {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace sales
