/*
 * Looks up fields of invoice kinds by id in a record set that is fetched from the server once and
 * then kept in the settings store. Both lookups go through fieldOfKind(), which gets the rows from
 * getDataset().
 */
#include "net/ztdaorechnungsarten.h"

#include "core/session.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

QString ZTDAORechnungsarten::getLabelById(const Variant &id) const {
    return fieldOfKind(id, QStringLiteral("label"));
}

QString ZTDAORechnungsarten::getTypById(const Variant &id) const {
    return fieldOfKind(id, QStringLiteral("type"));
}

std::shared_ptr<Recordset> ZTDAORechnungsarten::getDataset() const {
    const QString key = QString::fromLatin1(kCacheKey);
    if (!settingsStore().Exists({key})) {
        auto request = sharedConsumer().getInstance();
        request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                                  QStringLiteral("getRechnungsarten"));
        request->process();
        // Only a complete reply is stored, so after a failure the next call asks the server again.
        if (request->hasData && request->dataset)
            settingsStore().set(key, Variant(request->dataset));
    }
    return settingsStore().value(key).objectAs<Recordset>();
}

QString ZTDAORechnungsarten::fieldOfKind(const Variant &id, const QString &field) const {
    const std::shared_ptr<Recordset> kinds = getDataset();
    if (!kinds)
        return {};
    // The record set is shared and its cursor stays where the last lookup left it, so the search
    // starts from the first row. Code walking through getDataset() loses its place when a label or
    // type is looked up.
    kinds->MoveFirst();
    if (!kinds->Find(QStringLiteral("id_rechnungsart"), id.toString().trimmed()))
        return {};
    return kinds->text(field);
}
