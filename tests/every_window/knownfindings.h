#pragma once

// The faults the walk still finds: those the windows' owners are yet to mend
// and those a window's designed size cannot help. A finding not listed fails
// the test, and so does an entry that no longer occurs, so the list only
// shrinks.

#include "windowwalk.h"

#include <vector>

struct KnownFinding {
    const char *window;
    const char *control;
    const char *kind;
};

const std::vector<KnownFinding> &knownFindings();

struct Comparison {
    std::vector<SeenFinding> unexpected; // found, not listed
    std::vector<KnownFinding> gone;      // listed, found at neither size
};

Comparison compareWithKnown(const std::vector<SeenFinding> &found,
                            const std::vector<KnownFinding> &known);
