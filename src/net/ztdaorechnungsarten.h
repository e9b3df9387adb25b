#pragma once

// The invoice kinds the server knows, fetched once per session and kept in
// the settings store under "ZTDAO:Rechnungsarten" (the record set object
// itself). It lives below the windows because the invoice-kind picker of the
// shared pickers needs it too.
//
//     const QString label = ZTDAORechnungsarten().getLabelById(3);
//
// The lookups search the shared record set from its first row and leave it
// on the row found, wherever an earlier caller left it.

#include "core/variant.h"

#include <QString>

#include <memory>

class Recordset;

class ZTDAORechnungsarten {
public:
    // The field "label" of the kind whose "id_rechnungsart" reads as the id
    // ("5" and 5 alike); empty when nothing is cached or there is no such kind.
    QString getLabelById(const Variant &id) const;
    // The field "type" of that kind (1 rental, 2 purchase contract), or empty.
    QString getTypById(const Variant &id) const;
    // The cached record set (fields among others "id_rechnungsart" and
    // "label"). Until the server has answered with rows, every call asks
    // again (module "RechnungController", action "getRechnungsarten") and
    // answers nullptr when there are none.
    std::shared_ptr<Recordset> getDataset() const;

    static constexpr const char *kCacheKey = "ZTDAO:Rechnungsarten";

private:
    QString fieldOfKind(const Variant &id, const QString &field) const;
};
