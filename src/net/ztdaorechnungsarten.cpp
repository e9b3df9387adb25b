#include "net/ztdaorechnungsarten.h"

#include "core/session.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

std::shared_ptr<Recordset> ZTDAORechnungsarten::getDataset() const {
    const QString key = QString::fromLatin1(kCacheKey);
    if (!settingsStore().Exists({key})) {
        auto request = sharedConsumer().getInstance();
        request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                                  QStringLiteral("getRechnungsarten"));
        request->process();
        if (request->hasData && request->dataset)
            settingsStore().set(key, Variant(request->dataset));
    }
    return settingsStore().value(key).objectAs<Recordset>();
}
