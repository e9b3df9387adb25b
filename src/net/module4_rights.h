#pragma once

// The rights tests and small helpers of the shared module: numeric and
// object rights on the rights record loaded at start-up, the server test
// for acting for a tenant, the report folder, loaded-window tests, pixel to
// twips, the cached tenant list and inArray.

#include "core/variant.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;
class Recordset;

namespace Module4 {

// Granted only when the rights record's field "id_" + number holds 1; the
// administrator flag plays no part.
bool hasRight(const Variant &number);
// Administrators pass every object right; others only with the field
// resource + "_" + action holding 1.
bool hasModuleRight(const QString &resource, const QString &action);
// Asks the server; a failed exchange was shown by the request and answers no.
bool hasVertretungsberechtigung(const Variant &tenant, const Variant &tenantId = Variant());

// The report folder of the current server below the configured one, or the
// empty text when none is configured. The host becomes one safe folder name.
QString getReportPath();

// A loaded window (top-level or child window) of that name, letter case ignored.
bool isFormLoaded(const QString &name);
// A loaded window of the same class as the given one.
bool isFormInstanceLoaded(const QWidget *form);

int pixelToTwipsX(int pixels);
int pixelToTwipsY(int pixels);
int twipsToPixelX(int twips);
int twipsToPixelY(int twips);
inline bool isInIDE() {
    return false;
}

// The tenant list, fetched once per session and rewound on every call;
// nullptr while no request brought one (the next call asks again).
std::shared_ptr<Recordset> getMandantList();

// Values compare as they are: texts exactly, numbers by value.
bool inArray(const Variant &value, const QList<Variant> &list);

} // namespace Module4
