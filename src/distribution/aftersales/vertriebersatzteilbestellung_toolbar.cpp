// The commands of the spare-part order: status changes, the inquiry, the
// server's pages, the spreadsheet for the manufacturer, invoices; and the
// customer and partner choice of a new order.

#include "core/bigarray.h"
#include "core/dialog.h"
#include "core/filedialog.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/systempfade.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/safename.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "workflow/crmnotice.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

// Every toolbar command passes through here, so the one check of usable_ covers them all. A key
// that matches no branch is ignored.
void VertriebErsatzteilBestellung::runCommand(const QString &key) {
    if (!usable_)
        return;
    if (key == u"save")
        saveOrder();
    else if (key == u"finish")
        statusCommand(QStringLiteral("Bestellung abschließen?"),
                      QStringLiteral("Soll diese Bestellung wirklich abgeschlossen werden? Alle "
                                     "Positionen (außer Storno) werden als erledigt markiert."),
                      QStringLiteral("/status/completed"));
    else if (key == u"storno")
        statusCommand(QStringLiteral("Bestellung stornieren?"),
                      QStringLiteral("Soll diese Bestellung wirklich storniert werden? Alle "
                                     "Positionen werden als storniert markiert."),
                      QStringLiteral("/status/storno"));
    else if (key == u"edit")
        statusCommand(QStringLiteral("Bestellung bearbeiten?"),
                      QStringLiteral("Soll diese Bestellung wirklich wieder eröffnet werden?"),
                      QStringLiteral("/status/open"));
    else if (key == u"inquire")
        inquire();
    else if (key == u"notes" || key == u"documents" || key == u"remind")
        showWebPage(key);
    else if (key == u"export_order")
        exportOrder();
    else if (key == u"invoice")
        createInvoice();
}

// Shared by finish, storno and edit, which differ only in their texts and the end of the path. For
// order 4711 and "/status/storno" the request goes to qfleet/spareparts/order/4711/status/storno.
void VertriebErsatzteilBestellung::statusCommand(const QString &title, const QString &prompt,
                                                 const QString &ending) {
    const qint64 id = orderId();
    if (!id)
        return;
    // Anything but OK leaves the order untouched.
    if (ZTBox().show(prompt, ZTBox::vbOKCancel | ZTBox::vbQuestion, title) != ZTBox::vbOK)
        return;
    // The status is changed by the server, so the window shows it by loading the order again, and
    // only after the request succeeded.
    if (resttree::send(QStringLiteral("PATCH"),
                       QStringLiteral("qfleet/spareparts/order/%1").arg(id) + ending))
        showOrder(id);
}

// Sends a public notice that is attached to the order by its id. The order itself is not changed,
// so nothing is loaded again.
void VertriebErsatzteilBestellung::inquire() {
    const qint64 id = orderId();
    if (!id)
        return;
    const std::shared_ptr<BigArray> answer =
        crmNotice::Dialog(QStringLiteral("qfleet_spare_part_order"), QStringLiteral("Rückfrage"));
    // No answer at all and a note holding false both mean that there is no inquiry to send.
    if (!answer || answer->value(QStringLiteral("note")) == Variant(false))
        return;
    jsonBag body;
    body.setItem("notice", answer->text(QStringLiteral("note")));
    body.setItem("title", answer->text(QStringLiteral("title")));
    body.setItem("isPublic", Variant(true));
    resttree::send(QStringLiteral("POST"),
                   QStringLiteral("notices/qfleet_spare_part_order/%1").arg(id), &body);
}

// A new order has no id yet, so there is no page to show and the call does nothing.
void VertriebErsatzteilBestellung::showWebPage(const QString &key) {
    if (const qint64 id = orderId())
        vertriebfields::showObjectPage(
            key, QStringLiteral("qfleet_spare_part_order"), id,
            {"Notizen zu Bestellung", "Dokumente zu Bestellung", "Ersatzteil Bestellung"},
            orderNumber_->text());
}

// Asks for a target file first and then has the server write the order's spreadsheet into it. A
// new order, which has no id, cannot be exported.
void VertriebErsatzteilBestellung::exportOrder() {
    const qint64 id = orderId();
    if (!id)
        return;
    // The dialog starts in the folder of the last export, or in the user's personal folder if none
    // was stored yet.
    const QString folder =
        getSetting(QStringLiteral("Options"), QStringLiteral("PathQfleetOrderExport"),
                   SystemPfade::spezialOrdnerPfad(SystemPfade::Personal));
    filedialog dialog;
    dialog.hWnd(this);
    dialog.Filter1Text(QStringLiteral("Excel-Datei (.xlsx)"));
    dialog.Filter1Suffix(QStringLiteral("*.xlsx"));
    dialog.DefaultDir(folder);
    // The order number comes from the server; a separator in it must not
    // cut it short.
    QString number = orderNumber_->text();
    // An order number like 12/34 becomes 12_34, so the suggested name is 12_34.xlsx. The box
    // itself keeps the original number, as only a copy is changed.
    number.replace(u'/', u'_').replace(u'\\', u'_');
    dialog.DefaultFileName(safeBaseName(number + QStringLiteral(".xlsx")));
    QString file = dialog.ShowSave();
    // A cancelled dialog gives an empty name; then neither the folder is stored nor a request
    // sent.
    if (file.isEmpty())
        return;
    // Stored before the download starts, so the chosen folder is remembered even if the download
    // fails.
    saveSetting(QStringLiteral("Options"), QStringLiteral("PathQfleetOrderExport"),
                QFileInfo(file).absolutePath());
    ZTNetConsumer net;
    net.accept(QStringLiteral("xlsx"));
    net.download(QStringLiteral("qfleet/spareparts/order/%1/galvik").arg(id), file, false);
    // Loaded again after the request, so that the window shows the state the server holds by then.
    showOrder(id);
}

// Hands the order's id to the invoice window, which is addressed by name rather than by its class.
void VertriebErsatzteilBestellung::createInvoice() {
    const qint64 id = orderId();
    if (!id)
        return;
    const QString window = QStringLiteral("new:showrechnung");
    const QString operation = QStringLiteral("makeQfleetSparepartInvoice");
    // The operation is looked up before the call, so that where it is not offered the user gets a
    // message instead of a command without effect.
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(QStringLiteral("Rechnung"));
        return;
    }
    windows::call(window, operation, Variant(id));
}

// Fills the invoice list from the server. It can be called from outside, for instance after an
// invoice was created, because createInvoice does not refresh the list itself.
void VertriebErsatzteilBestellung::updateRechnungen() {
    // Cleared before anything else, so a new order or a reply without data leaves an empty list
    // and not the invoices shown before.
    invoiceList_->clear();
    const qint64 id = orderId();
    if (!id)
        return;
    invoiceList_->sortByColumn(3, Qt::AscendingOrder);
    ZTConsumer c;
    c.initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                       QStringLiteral("getList"));
    c.addParameter(QStringLiteral("object"), QStringLiteral("qfleet_spare_part_order"));
    c.addParameter(QStringLiteral("objectId"), QString::number(id));
    c.process();
    if (!c.hasData)
        return;
    // The order of these fields sets the column numbers used in this method: counted from 0, plz
    // is column 3, the net amount 5 and the currency 6. Reordering them means changing the sort
    // column and the alignment too.
    c.fillListView(invoiceList_,
                   {QStringLiteral("rechnungnr_frei"), QStringLiteral("datum"),
                    QStringLiteral("kunde"), QStringLiteral("plz"), QStringLiteral("ort"),
                    QStringLiteral("netto__WAEHRUNG__"), QStringLiteral("currency")},
                   QStringLiteral("rechnungsnr"));
    // The alignment belongs to each item, so it can only be set once the list is filled.
    for (int i = 0; i < invoiceList_->topLevelItemCount(); ++i)
        for (int col : {5, 6})
            invoiceList_->topLevelItem(i)->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
}

void VertriebErsatzteilBestellung::openInvoice() {
    QTreeWidgetItem *item = invoiceList_->currentItem();
    if (!item || invoiceList_->topLevelItemCount() == 0)
        return;
    // The record is opened by the tag of the row and not by the invoice number it displays.
    resttree::openRecord(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                         Variant(itemTag(item)), QStringLiteral("Rechnung"));
}

// Used for a picked customer and for the one behind a partner. The customer boxes and the clerk's
// e-mail are overwritten each time; the delivery company and address only fill boxes that are
// still empty.
void VertriebErsatzteilBestellung::takeOverCustomer(const ZTConsumer &c) {
    const vertriebfields::Kunde k = vertriebfields::customerOf(c);
    // The number goes into the text and the tag alike. The save checks and sends the text.
    customerId_->setText(k.kdnr);
    setControlTag(customerId_, k.kdnr);
    customerDebitor_->setText(k.freiekdnr);
    customerCompany_->setText(k.firma);
    customerStreet_->setText(k.street);
    customerZip_->setText(k.plz);
    customerCity_->setText(k.ort);
    customerCountry_->setText(k.land);
    clerkEmail_->setText(k.email);
    if (company_->toPlainText().isEmpty())
        company_->setPlainText(k.firma);
    const std::pair<QLineEdit *, QString> delivery[] = {
        {street_, k.street}, {zip_, k.plz}, {city_, k.ort}, {country_, k.land}};
    // With a city already entered and the street empty, for example, the street is taken from the
    // customer and the city stays.
    for (const auto &[box, value] : delivery)
        if (box->text().isEmpty())
            box->setText(value);
}

void VertriebErsatzteilBestellung::chooseCustomer() {
    // The picker hands back the request that already holds the customer's data, so no second one
    // is needed. Without a request or data the window stays as it was.
    const Module4::PickResult picked = Module4::selectKunde(true);
    if (picked.request && picked.request->hasData)
        takeOverCustomer(*picked.request);
}

// Works in two lookups: the chosen partner's record gives a customer number, and that number gives
// the customer whose data fills the boxes.
void VertriebErsatzteilBestellung::choosePartner() {
    const Variant chosen = Module4::selectMandant(this);
    if (!SelectionArray::isChosen(chosen))
        return;
    const QString tenant = SelectionArray::id(chosen).toString();
    // The label is what the user sees and what addPosition tests to offer the partner price; the
    // tag holds the id that buildBody sends. Both are set before the requests, so the partner
    // stays chosen even if a lookup brings no data.
    idMandant_->setText(SelectionArray::label(chosen));
    setControlTag(idMandant_, tenant);
    ZTConsumer mandant;
    mandant.initializeAction(session().serverHost, QStringLiteral("mandant"),
                             QStringLiteral("doGetMandant"));
    mandant.addParameter(QStringLiteral("mandantid"), tenant);
    mandant.process();
    // Returning here leaves the customer button visible, so a customer can still be picked by
    // hand.
    if (!mandant.hasData)
        return;
    ZTConsumer customer;
    customer.initializeAction(session().serverHost, QStringLiteral("KundenController"),
                              QStringLiteral("getKunde"));
    customer.addParameter(QStringLiteral("id_kunde"),
                          mandant.getValue(QStringLiteral("kundennr")).toString());
    customer.process();
    if (customer.hasData)
        takeOverCustomer(customer);
    // From here on the customer follows from the partner, so the separate choice is taken away.
    btnCustomerSelect_->hide();
}
