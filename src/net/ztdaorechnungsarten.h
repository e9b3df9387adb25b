#pragma once

// The invoice kinds the server knows, fetched once per session and kept in
// the settings store under "ZTDAO:Rechnungsarten" (the record set object
// itself). It lives below the windows because the invoice-kind picker of the
// shared pickers needs it too.

#include <QString>

#include <memory>

class Recordset;

class ZTDAORechnungsarten {
public:
    // The cached record set (fields among others "id_rechnungsart" and
    // "label"). Until the server has answered with rows, every call asks
    // again (module "RechnungController", action "getRechnungsarten") and
    // answers nullptr when there are none.
    std::shared_ptr<Recordset> getDataset() const;
    // The label of the kind with that id; empty when the list lacks it.
    QString getLabelById(const QString &id) const;

    static constexpr const char *kCacheKey = "ZTDAO:Rechnungsarten";
};
