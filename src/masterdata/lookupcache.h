#pragma once

// A lookup list fetched once per login and kept in the settings store: the
// record set of "<module>" / "doGetList" under the key, stored only when the
// reply brought rows. Always answers a record set (an empty one while the
// server has given none, so the next call asks again), rewound for the
// caller. The record set is shared: read it to its end before the next call.

#include <QString>

#include <memory>

class Recordset;

std::shared_ptr<Recordset> cachedLookupList(const QString &module, const QString &cacheKey);
