/*
 * Adds up the price columns, then derives both sides' margins and yields in integers. An absent
 * amount counts as zero.
 */
#include "distribution/sales/margenrechnung.h"

namespace {

qint64 orZero(const std::optional<qint64> &v) {
    return v.value_or(0);
}

} // namespace

MargenRechnung::Ergebnis MargenRechnung::berechne(const Eingaben &in) {
    Ergebnis r;
    for (const Zeile &z : in.zeilen) {
        r.summeEk += orZero(z.ek);
        r.summeVk += orZero(z.vkPartner);
        r.summeEndkunde += orZero(z.vkEndkunde);
    }
    // For the own tenant vk equals the end-customer sum, so marge1Partner becomes 0 and
    // ertragPartner is just the subsidies.
    const qint64 vk = in.eigenerMandant ? r.summeEndkunde : r.summeVk;
    r.marge1 = vk - r.summeEk + orZero(in.nachlassHersteller);
    r.marge1Partner = r.summeEndkunde - vk;
    r.subventionen =
        orZero(in.subventionService) + orZero(in.subventionLeasing) + orZero(in.rabattPartner);
    for (const auto &a : in.aufwendungen)
        r.aufwendungen += orZero(a);
    r.ertrag = r.marge1 - r.aufwendungen - r.subventionen;
    r.ertragPartner = r.marge1Partner + r.subventionen;
    return r;
}
