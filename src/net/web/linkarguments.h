#pragma once

// The several values of one page command, handed through the window registry
// as the single argument of an operation registered with ArgKind::Text:
//
//     "PDFPrinter" / "openControllerActionPdf": module, action, params,
//         fileName (already a safe base name ending in ".pdf"), briefpapier
//     "login" / "processLogin": user, password, serverHost
//
// A value the page did not give is an empty Variant.

#include "core/variant.h"

#include <QHash>
#include <QString>

class LinkArguments : public VariantObject {
public:
    void set(const QString &name, const Variant &value) { values_.insert(name, value); }
    Variant value(const QString &name) const { return values_.value(name); }
    QString text(const QString &name) const { return values_.value(name).toString(); }

private:
    QHash<QString, Variant> values_;
};
