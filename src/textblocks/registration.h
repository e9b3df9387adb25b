#pragma once

namespace textblocks {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace textblocks
