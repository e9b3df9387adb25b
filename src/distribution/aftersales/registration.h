#pragma once

namespace aftersales {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace aftersales
