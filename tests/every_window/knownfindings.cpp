#include "knownfindings.h"

// Window, control, kind, grouped by window, each with what was measured.
// An entry is work for the owners of the window, or what its designed size
// cannot help, as its comment says; a fault that shows at both sizes is
// listed once.
const std::vector<KnownFinding> &knownFindings() {
    static const std::vector<KnownFinding> known = {
        // -- verkaufAngebot
        // a fixed window of 13725 x 11970 twips (915 x 798 px) whose vehicle
        // rows' viewport alone is 10575 twips high; at 1280x800 the area is
        // 758 px high
        {"verkaufAngebot", "frame", "placement"},
    };
    return known;
}
