/*
 * Passes the controller and cache key to cachedLookupList, which supplies the list.
 */
#include "masterdata/ztdaobranchen.h"

#include "masterdata/lookupcache.h"

std::shared_ptr<Recordset> ZTDaoBranchen::getDataset() const {
    return cachedLookupList(QStringLiteral("BranchenController"), QString::fromLatin1(kCacheKey));
}
