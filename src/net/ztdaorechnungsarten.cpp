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

QString ZTDAORechnungsarten::getLabelById(const QString &id) const {
    const auto kinds = getDataset();
    const QString wanted = id.trimmed();
    if (!kinds || wanted.isEmpty())
        return {};
    // Read without moving the cached set's current row: the pickers share it.
    const int idColumn = kinds->fieldIndex(QStringLiteral("id_rechnungsart"));
    const int labelColumn = kinds->fieldIndex(QStringLiteral("label"));
    if (idColumn < 0 || labelColumn < 0)
        return {};
    for (int row = 0; row < kinds->RecordCount(); ++row)
        if (kinds->valueAt(row, idColumn).toString().trimmed() == wanted)
            return kinds->valueAt(row, labelColumn).toString().trimmed();
    return {};
}
