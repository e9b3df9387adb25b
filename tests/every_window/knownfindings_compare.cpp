/*
 * Compares findings and known entries in both directions by window, control and kind alone, so one
 * entry covers the same fault at several sizes, and without any findings the whole known list ends
 * up in gone.
 */
#include "knownfindings.h"

#include <algorithm>

namespace {

bool matches(const KnownFinding &k, const WindowFinding &f) {
    return f.window == QString::fromUtf8(k.window) && f.control == QString::fromUtf8(k.control) &&
           f.kind == QString::fromUtf8(k.kind);
}

} // namespace

Comparison compareWithKnown(const std::vector<SeenFinding> &found,
                            const std::vector<KnownFinding> &known) {
    Comparison c;
    for (const SeenFinding &s : found)
        if (std::none_of(known.begin(), known.end(),
                         [&s](const KnownFinding &k) { return matches(k, s.finding); }))
            c.unexpected.push_back(s);
    for (const KnownFinding &k : known)
        if (std::none_of(found.begin(), found.end(),
                         [&k](const SeenFinding &s) { return matches(k, s.finding); }))
            c.gone.push_back(k);
    return c;
}
