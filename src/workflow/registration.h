#pragma once

namespace workflow {
// Registers the openers and operations of this folder's windows.
void registerWindows();
} // namespace workflow
