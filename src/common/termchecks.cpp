#include "common/termchecks.h"

#include <QLineEdit>

namespace rentalcontracts {

namespace {

// Only the sign counts here ("-0,50" and "-1.234,50" included); whether the
// text is an amount at all is the forms' own check.
bool isNegative(const QString &text) {
    const QString t = text.trimmed();
    if (!t.startsWith(u'-') && !t.startsWith(QChar(0x2212)))
        return false;
    for (const QChar c : t)
        if (c.isDigit() && c != u'0')
            return true;
    return false;
}

} // namespace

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
    for (const Rule &r : rules)
        if (r.box && isNegative(r.box->text()))
            return TermRefusal{QString::fromUtf8(r.message), QString::fromUtf8(r.title), r.box};
    return std::nullopt;
}

} // namespace rentalcontracts
