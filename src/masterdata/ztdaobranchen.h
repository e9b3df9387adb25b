#pragma once

// The industries of the customer form ("id", "label"), fetched once per
// login and kept under "ZTDAO:Branchen" (masterdata/lookupcache.h).

#include <memory>

class Recordset;

class ZTDaoBranchen {
public:
    std::shared_ptr<Recordset> getDataset() const;

    static constexpr const char *kCacheKey = "ZTDAO:Branchen";
};
