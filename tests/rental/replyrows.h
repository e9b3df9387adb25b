#pragma once

// Reply records of the rental tests.

#include "support/clientservice.h"

#include <QString>

#include <algorithm>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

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
