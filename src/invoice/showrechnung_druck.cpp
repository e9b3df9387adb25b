// Printing the invoice by its kind and sending it as an e-invoice.

#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

void showrechnung::rechnungDrucken() {
    int copy = ZTBox::vbNo;
    if (isPrinted_->isChecked())
        copy =
            shell::box(QStringLiteral("Diese Rechnung wurde bereits gedruckt. Als Kopie drucken?"),
                       ZTBox::vbYesNo, QStringLiteral("Kopie-Druck"));
    const Variant id(text1(0));
    const QString number = rechnungnrFrei_->text();
    const int kind = int(Module4::leadingNumber(text1(3)));
    if (kind == 20)
        Druckmodul::druckProforma(id, {}, {}, Variant(copy), number);
    else if (settingsStore().value(QStringLiteral("Mandant:invoice_mail")).toBool() ||
             Druckmodul::outputSetting(QStringLiteral("Rechnung")) == 2 || kind != 15)
        Druckmodul::druckRechnungPdf(id, Variant(0), {}, {}, {}, Variant(copy), number);
    else
        Druckmodul::druckRechnung(id, Variant(0), {}, nullptr, Variant(copy));
    // Set whatever the print routine did, as the original does; the next
    // load shows the server's flag.
    isPrinted_->setChecked(true);
}

void showrechnung::differenzBelegDrucken() {
    Druckmodul::druckRechnungPdfAufruf(Variant(text1(0)), Variant(0), QString(), Variant(1));
}
