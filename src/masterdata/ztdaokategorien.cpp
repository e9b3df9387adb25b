/*
 * Passes the module and cache key to cachedLookupList, which supplies the list.
 */
#include "masterdata/ztdaokategorien.h"

#include "masterdata/lookupcache.h"

std::shared_ptr<Recordset> ZTDAOKategorien::getDataset() const {
    return cachedLookupList(QStringLiteral("Kategorien"), QString::fromLatin1(kCacheKey));
}
