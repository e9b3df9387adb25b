#pragma once

namespace distsales {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace distsales
