/*
 * Looks the name up on each call and falls back to a fixed one when empty.
 */
#include "vehicles/marketplace.h"

#include "platform/registry/registry.h"

namespace vehicles {

QString marketplaceName() {
    const QString name = getSetting(QStringLiteral("Options"), QStringLiteral("marketplaceName"));
    return name.isEmpty() ? QStringLiteral("Fahrzeugbörse") : name;
}

} // namespace vehicles
