#pragma once

namespace print {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace print
