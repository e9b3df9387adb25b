#pragma once

// The tariff price answer ("MietpreiseController"/"doGetPreise"), read in one
// place for every rental form that asks for it, so that the same answer
// means the same in a contract and in an offer.
//
//     if (const auto p = rentalcontracts::periodPrices(*reply, zeitraumIndex()))
//         mietpreis->setText(p->mietpreis);

#include <QString>

#include <optional>

class ZTConsumer;

namespace rentalcontracts {

// "tag_" for the day or no period chosen, "woche_" for 1, "monat_" otherwise.
QString pricePrefix(std::optional<int> period);

// The rent and kilometre terms of one billing period.
struct PeriodPrices {
    QString mietpreis;
    bool kmUnbegrenzt = false;
    QString inclkm, kmextra; // both "0" with unlimited kilometres

    bool operator==(const PeriodPrices &) const = default;
};
// The chosen period's own rent decides: a tariff with week prices only has
// a price for a weekly term. A "_km_incl" of 0, empty or no number means the
// kilometres are billed. Nullopt: the tariff has no rent for that period (or
// the answer holds no record).
std::optional<PeriodPrices> periodPrices(const ZTConsumer &reply, std::optional<int> period);

// Casco and liability deductibles, as text; blanks only count as empty.
struct Deductibles {
    QString kasko, haftpflicht;

    bool operator==(const Deductibles &) const = default;
};
// The deductibles the answer stores for the vehicle's category.
Deductibles categoryDeductibles(const ZTConsumer &reply);
// Whether the category asks to replace the standard: one of its values is
// stored and differs as text ("500" and "500.00" differ).
bool differsFromStandard(const Deductibles &category, const Deductibles &standard);
// The standard after the user took the category's values: a kind the
// category leaves empty keeps its standard value rather than being wiped.
Deductibles takenOver(const Deductibles &category, const Deductibles &standard);
// When the answer's category deductibles differ from the standard, asks the
// user whether to take them; the new standard when the user does, else
// nullopt (nothing changes).
std::optional<Deductibles> offerCategoryDeductibles(const ZTConsumer &reply,
                                                    const Deductibles &standard);

} // namespace rentalcontracts
