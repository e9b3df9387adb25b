/*
 * Reads a tariff reply into period prices and deductibles, and settles with the user which
 * deductibles apply. Reply values pass through field, which trims them, so a missing or blank
 * field is the empty text in every check here. offerCategoryDeductibles ties the deductible
 * helpers together: read, compare, ask, merge.
 */
#include "common/tariffprices.h"

#include "common/replyfields.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"

namespace rentalcontracts {

namespace {

QString field(const ZTConsumer &reply, const QString &name) {
    return replyText(reply, name).trimmed();
}

} // namespace

// No period counts as 0, the day; any value other than 0 and 1 selects the month.
QString pricePrefix(std::optional<int> period) {
    if (!period || *period == 0)
        return QStringLiteral("tag_");
    return *period == 1 ? QStringLiteral("woche_") : QStringLiteral("monat_");
}

std::optional<PeriodPrices> periodPrices(const ZTConsumer &reply, std::optional<int> period) {
    const QString p = pricePrefix(period);
    PeriodPrices prices;
    prices.mietpreis = field(reply, p + QStringLiteral("preis"));
    // The price decides whether the period is offered at all; without it the kilometre fields are
    // not read.
    if (prices.mietpreis.isEmpty())
        return std::nullopt;
    // A non-zero flag means unlimited kilometres: both figures become "0" and the reply's own are
    // ignored.
    prices.kmUnbegrenzt = Module4::leadingNumber(field(reply, p + QStringLiteral("km_incl"))) != 0;
    if (prices.kmUnbegrenzt) {
        prices.inclkm = prices.kmextra = QStringLiteral("0");
    } else {
        prices.inclkm = field(reply, p + QStringLiteral("km_enthalten"));
        prices.kmextra = field(reply, p + QStringLiteral("km_extra"));
    }
    return prices;
}

Deductibles categoryDeductibles(const ZTConsumer &reply) {
    return {field(reply, QStringLiteral("sb_kasko")),
            field(reply, QStringLiteral("sb_haftpflicht"))};
}

// Compares text, not amounts, so "500" and "500,00" differ. An empty category value never counts
// as a difference.
bool differsFromStandard(const Deductibles &category, const Deductibles &standard) {
    return (!category.kasko.isEmpty() && category.kasko != standard.kasko.trimmed()) ||
           (!category.haftpflicht.isEmpty() &&
            category.haftpflicht != standard.haftpflicht.trimmed());
}

// Merges value by value: category "1000" and "" over standard "500" and "250" gives "1000" and
// "250".
Deductibles takenOver(const Deductibles &category, const Deductibles &standard) {
    return {category.kasko.isEmpty() ? standard.kasko : category.kasko,
            category.haftpflicht.isEmpty() ? standard.haftpflicht : category.haftpflicht};
}

// nullopt covers both no difference and a refusal, so the caller keeps its values either way.
std::optional<Deductibles> offerCategoryDeductibles(const ZTConsumer &reply,
                                                    const Deductibles &standard) {
    const Deductibles category = categoryDeductibles(reply);
    if (!differsFromStandard(category, standard))
        return std::nullopt;
    const int answer = ZTBox().show(
        QStringLiteral("Die für diese Fahrzeugkategorie hinterlegte Selbstbeteiligung weicht von "
                       "Ihrer Standard-Selbstbeteiligung ab. Soll die neue Selbstbeteiligung für "
                       "diesen Vertrag übernommen werden?"),
        ZTBox::vbYesNo, QStringLiteral("Abweichende Selbstbeteiligung"));
    if (answer != ZTBox::vbYes)
        return std::nullopt;
    return takenOver(category, standard);
}

} // namespace rentalcontracts
