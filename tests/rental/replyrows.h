#pragma once

// Reply records of the rental tests.

#include "support/clientservice.h"

#include <algorithm>

// A record with some fields replaced or added.
inline ztreply::Row merged(ztreply::Row base, const ztreply::Row &overrides) {
    for (const auto &[name, value] : overrides) {
        auto it = std::find_if(base.begin(), base.end(),
                               [&](const auto &field) { return field.first == name; });
        if (it != base.end())
            it->second = value;
        else
            base.emplace_back(name, value);
    }
    return base;
}
