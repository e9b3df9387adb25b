/*
 * Maps a customer's credit rating to at most one message box and tells the caller whether one
 * appeared.
 */
#include "common/customerreply.h"

#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "net/recordset.h"

namespace rentalcontracts {

bool creditRatingWarning(const Recordset &customer) {
    const QString title = QStringLiteral("Bitte Bonität prüfen");
    const double rating = Module4::leadingNumber(customer.text(QStringLiteral("bonitaet")));
    // Exact comparison: a rating between two steps matches no branch and gives false. The result
    // is true for 2 as for 4, so a caller can't tell "check again" from "no rental".
    if (rating == 2)
        ZTBox().show(QStringLiteral("Die Bonität des Kunden wurde zuletzt auf 'Ausreichend' "
                                    "eingeschätzt, bitte neu prüfen."),
                     ZTBox::vbInformation, title);
    else if (rating == 3)
        ZTBox().show(QStringLiteral("Die Bonität des Kunden erfordert Barzahlung!"),
                     ZTBox::vbInformation, title);
    else if (rating == 4)
        ZTBox().show(QStringLiteral("Die Bonität des Kunden erlaubt keine Vermietung!"),
                     ZTBox::vbCritical, title);
    else
        return false;
    return true;
}

} // namespace rentalcontracts
