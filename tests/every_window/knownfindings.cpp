#include "knownfindings.h"

// Window, control, kind, grouped by window, each with what was measured.
// Every entry is work for the owners of the windows; a fault that shows at
// both sizes is listed once.
const std::vector<KnownFinding> &knownFindings() {
    static const std::vector<KnownFinding> known = {};
    return known;
}
