// The order's invoices, its confirmation print and the server's pages for it.

#include "distribution/sales/vertriebbestellung.h"

#include "core/jsonbag.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "net/module4_rights.h"
#include "net/safename.h"
#include "net/ztconsumer.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Fills the order's invoice list and starts the actions that need an order's id: new invoice,
// confirmation print, notes, documents and reminder. Those actions ask orderId() first and do
// nothing without one. The list is rebuilt by updateRechnungen, at the end of a load and on
// request, and there the payment status may also move from "notsettled" to "invoiced". The
// constant is the zero-based position of "PLZ" among the header labels and must move with it.
constexpr int kPlzColumn = 3;

} // namespace

void VertriebBestellung::initInvoiceList() {
    invoiceList_->clear();
    invoiceList_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Datum"),
                                   QStringLiteral("Kunde"), QStringLiteral("PLZ"),
                                   QStringLiteral("Ort"), QStringLiteral("Netto"),
                                   QStringLiteral("Währung")});
    // Widths in twips, one for each header label in the same order. The labels, this array, the
    // loop bound 7 and the field list in updateRechnungen have to change together.
    const int widths[] = {800, 1000, 1800, 700, 2000, 1100, 1450};
    for (int c = 0; c < 7; ++c)
        invoiceList_->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    // Only the headings of "Netto" and "Währung" are aligned here; rows carry their own alignment,
    // which updateRechnungen sets.
    for (int c : {5, 6})
        invoiceList_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// The list is emptied before the id is checked, so rows of another order are gone even when
// nothing can be queried.
void VertriebBestellung::updateRechnungen(bool updateStatus) {
    invoiceList_->clear();
    const auto id = orderId();
    if (!id)
        return;
    invoiceList_->header()->setSortIndicator(kPlzColumn, Qt::AscendingOrder);
    invoiceList_->header()->setSortIndicatorShown(true);
    ZTConsumer c;
    c.initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                       QStringLiteral("getList"));
    c.addParameter(QStringLiteral("object"), QStringLiteral("qfleet_order"));
    c.addParameter(QStringLiteral("objectId"), QString::number(*id));
    c.process();
    // An order without invoices ends here, so the question about the payment status needs at least
    // one listed invoice.
    if (!c.hasData || !c.dataset || c.dataset->RecordCount() == 0)
        return;
    // The field names follow the column order of the header labels.
    c.fillListView(invoiceList_,
                   {QStringLiteral("rechnungnr_frei"), QStringLiteral("datum"),
                    QStringLiteral("kunde"), QStringLiteral("plz"), QStringLiteral("ort"),
                    QStringLiteral("netto__WAEHRUNG__"), QStringLiteral("currency")},
                   QStringLiteral("rechnungsnr"), true);
    for (int i = 0; i < invoiceList_->topLevelItemCount(); ++i)
        for (int col : {5, 6})
            invoiceList_->topLevelItem(i)->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);

    // Compares the status in orderBag_, not the drop-down, so a choice not yet saved has no
    // influence. A loaded "payed" or "invoiced" ends here without a question.
    if (!updateStatus || resttree::shownText(resttree::value(
                             orderBag_, QStringLiteral("paymentStatus"))) != u"notsettled")
        return;
    if (ZTBox().show(QStringLiteral("Soll der Rechnungsstatus der Fahrzeug-Bestellung auf "
                                    "'Berechnet' gesetzt werden?"),
                     ZTBox::vbYesNo | ZTBox::vbQuestion,
                     QStringLiteral("Rechnungsstatus setzen?")) != ZTBox::vbYes)
        return;
    // The body holds the payment status alone; other unsaved edits in the window are not sent
    // along.
    jsonBag body;
    body.setItem(QStringLiteral("paymentStatus"), QStringLiteral("invoiced"));
    if (!resttree::send(QStringLiteral("PATCH"), QStringLiteral("qfleet/orders/%1").arg(*id),
                        &body))
        return;
    // Bag and drop-down follow only after the PATCH succeeded. There is no reload, so unsaved
    // entries in other fields survive, and a second call finds "invoiced" and does not ask again.
    orderBag_->setItem(QStringLiteral("paymentStatus"), QStringLiteral("invoiced"));
    paymentStatus_->setCurrentIndex(paymentStatusIndex(Variant(QStringLiteral("invoiced"))));
}

void VertriebBestellung::makeInvoice() {
    const auto id = orderId();
    if (!id)
        return;
    // Only the id is handed over. A false result means the call did not go through, and the user
    // gets a notice under this window's title.
    if (!windows::call(QStringLiteral("new:showrechnung"), QStringLiteral("makeQfleetSalesInvoice"),
                       Variant(*id)))
        shell::notAvailable(windowTitle());
}

void VertriebBestellung::printConfirmation() {
    const auto id = orderId();
    if (!id)
        return;
    // A slash in the order number would read as a path separator in a file name: "12/345" becomes
    // "Auftragsbestätigung_12_345.pdf".
    const QString name =
        safeBaseName(QStringLiteral("Auftragsbestätigung_") +
                         QString(orderNumber()).replace(u'/', u'_') + QStringLiteral(".pdf"),
                     QStringLiteral("Auftragsbestätigung.pdf"));
    PDFPrinter::create()->openNetApiPdf(
        QStringLiteral("qfleet/orders/%1/print/confirmation").arg(*id), name, Variant(2));
}

// The object name and the id together identify the order for the page; the documents and the
// reminder use the same pair.
void VertriebBestellung::showNotes() {
    if (const auto id = orderId())
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Notes,
                                       QStringLiteral("qfleet_order"), *id,
                                       QStringLiteral("Notizen zu Bestellung"), orderNumber());
}

void VertriebBestellung::showDocuments() {
    if (const auto id = orderId())
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Documents,
                                       QStringLiteral("qfleet_order"), *id,
                                       QStringLiteral("Dokumente zu Bestellung"), orderNumber());
}

void VertriebBestellung::showReminder() {
    if (const auto id = orderId())
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Reminder,
                                       QStringLiteral("qfleet_order"), *id,
                                       QStringLiteral("Merkzettel Bestellung"), orderNumber());
}
