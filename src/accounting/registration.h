#pragma once

namespace accounting {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace accounting
