#pragma once

// The vehicle categories of the customer form ("id", "kategorie"), fetched
// once per login and kept under "ZTDAO:Kategorien" (masterdata/lookupcache.h).
// A category saved later shows here only after the next login.

#include <memory>

class Recordset;

class ZTDAOKategorien {
public:
    std::shared_ptr<Recordset> getDataset() const;

    static constexpr const char *kCacheKey = "ZTDAO:Kategorien";
};
