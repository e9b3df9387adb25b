/*
 * Guards the rental terms against negative input by walking a fixed table of boxes and messages
 * and reporting the first box whose text counts as negative.
 */
#include "common/termchecks.h"

#include "core/valuechecks.h"

#include <QLineEdit>

namespace rentalcontracts {

// The table order decides which refusal the user sees when several boxes are negative: kilometres
// come before prices, the deposit and the replacement value last.
std::optional<TermRefusal> negativeTerm(const TermBoxes &b) {
    struct Rule {
        QLineEdit *box;
        const char *message, *title;
    } rules[] = {
        {b.inclkm, "Die inklusiven Kilometer dürfen nicht negativ sein.", "km?"},
        {b.kmextra, "Der Preis für jeden weiteren Kilometer darf nicht negativ sein.", "km extra?"},
        {b.mietpreis, "Der Mietpreis darf nicht negativ sein.", "Miete?"},
        {b.sbKasko, "Die Selbstbeteiligung bei Kasko darf nicht negativ sein.",
         "Selbstbeteiligung?"},
        {b.sbHaftpflicht, "Die Selbstbeteiligung bei Haftpflicht darf nicht negativ sein.",
         "Selbstbeteiligung?"},
        {b.kaution, "Die Kaution darf nicht negativ sein.", "Kaution?"},
        {b.wbw, "Der Wiederbeschaffungswert darf nicht negativ sein.", "Wiederbeschaffungswert?"},
    };
    // A null box is skipped.
    for (const Rule &r : rules)
        if (r.box && Module4::isNegativeText(r.box->text()))
            return TermRefusal{QString::fromUtf8(r.message), QString::fromUtf8(r.title), r.box};
    return std::nullopt;
}

} // namespace rentalcontracts
