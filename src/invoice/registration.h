#pragma once

namespace invoice {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace invoice
