/*
 * Answers a module's lookup list from the settings store and asks the server only on a miss; hit
 * or miss, the result is read back from the store.
 */
#include "masterdata/lookupcache.h"

#include "core/session.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

std::shared_ptr<Recordset> cachedLookupList(const QString &module, const QString &cacheKey) {
    BigArray &store = settingsStore();
    if (!store.Exists({cacheKey})) {
        auto request = sharedConsumer().getInstance();
        request->initializeAction(session().serverHost, module, QStringLiteral("doGetList"));
        request->process();
        if (request->hasData && request->dataset)
            store.set(cacheKey, Variant(request->dataset));
    }
    std::shared_ptr<Recordset> rs = store.value(cacheKey).objectAs<Recordset>();
    if (!rs)
        return std::make_shared<Recordset>();
    // The cached set still stands where its last reader stopped.
    if (!rs->bof())
        rs->MoveFirst();
    return rs;
}
