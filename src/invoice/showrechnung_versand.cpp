// Sending the saved invoice as an e-invoice by e-mail.

#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "shell/haupt_services.h"

#include <QCheckBox>

// Sends the saved invoice by e-mail through the server once the user agrees; without an id it does
// nothing. The mailed mark chooses between the first-time question and the one about another copy,
// and a successful sending sets that mark for the next call.
void showrechnung::eRechnungVersenden() {
    if (text1(0).isEmpty())
        return;
    const bool again = isMailed_->isChecked();
    const int answer =
        again
            ? shell::box(QStringLiteral("Soll eine erneute Kopie der Rechnung als eRechnung "
                                        "versendet werden?"),
                         ZTBox::vbOKCancel, QStringLiteral("Kopie der eRechnung erneut versenden?"))
            : shell::box(QStringLiteral("Soll die Rechnung als eRechnung direkt versendet werden?"),
                         ZTBox::vbOKCancel, QStringLiteral("Rechnung versenden?"));
    if (answer != ZTBox::vbOK)
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                              QStringLiteral("sendRechnungen"));
    request->addParameter(QStringLiteral("rechnung_ids"), text1(0));
    request->addParameter(QStringLiteral("is_manual"), QStringLiteral("1"));
    request->process();
    // The order matters: the dataset is looked into only after it is known to exist. Without a
    // current row there is no count to read, so this is treated as unconfirmed.
    if (!request->hasData || !request->dataset || !request->dataset->hasCurrent()) {
        if (!request->failureShown)
            shell::box(QStringLiteral("Der Server hat den Versand nicht bestätigt."),
                       ZTBox::vbOKOnly, QStringLiteral("Rechnungsversand"));
        return;
    }
    const QString sent = request->dataset->text(QStringLiteral("Send"));
    ZTBox().show(Variant(QStringLiteral("Anzahl der erfolgreich per E-Mail versandten Rechnungen")),
                 ZTBox::vbOKOnly, QStringLiteral("Rechnungsversand"), sent);
    // One id was sent, so a count of 1 means this invoice went out. Any other count leaves the
    // mark as it was, so a failed repeat does not erase an earlier success.
    if (Module4::leadingNumber(sent) == 1)
        isMailed_->setChecked(true);
}
