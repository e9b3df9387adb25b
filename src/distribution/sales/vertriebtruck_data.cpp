// Loading and saving the truck record.

#include "distribution/sales/vertriebtruck.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using resttree::value;

namespace {

// Text of a box into the tree: empty dates go as null.
Variant dateOrNull(const QLineEdit *box) {
    return box->text().isEmpty() ? Variant::null() : Variant(box->text());
}

} // namespace

// The window is shown before the load, so a failure leaves it open with its controls untouched.
// loadedOk_ is the gate for everything later: it is set from the reload, and saveTruck refuses to
// run while it is false. saveTruck also calls this method again after a successful PATCH, so the
// whole body has to work on a window that is already filled.
void VertriebTruck::showTruck(qint64 id) {
    showWindow();
    loadedOk_ = resttree::reload(truckBag_, QStringLiteral("qfleet/trucks/%1").arg(id),
                                 QStringLiteral("Das Fahrzeug %1").arg(id), [this] {
                                     loadedOk_ = false;
                                     updateToolbar();
                                 });
    if (!loadedOk_)
        return;
    setWindowTitle(shell::translate(QStringLiteral("Fahrzeug")) + u' ' + vinText());
    fillControls();
    initTruckConfigGrid();
    // Rows are appended in the order of the array. A record without truckConfiguration, or whose
    // items are not an array, adds no rows and still counts as loaded.
    if (const auto config = resttree::object(truckBag_, QStringLiteral("truckConfiguration"))) {
        if (const auto items = config->bag(QStringLiteral("items")); items && items->IsArray()) {
            for (const Variant &v : items->NewEnum()) {
                vertriebfields::addConfigRow(truckConfig_, jsonBag::fromVariant(v));
            }
        }
    }
    updateToolbar();
}

// Control by control; a null or missing value leaves its control as it was.
void VertriebTruck::fillControls() {
    // An object under the path is skipped like a null, because it has no text to show in a box.
    const auto text = [this](QWidget *box, const QString &path) {
        const Variant v = value(truckBag_, path);
        if (!v.isEmptyOrNull() && !v.isObject())
            setBoxText(box, v.toString());
    };
    text(mandant_, "mandant.label");
    text(model_, "model");
    text(vin_, "vin");
    text(makeOrderNumber_, "makeOrderNumber");
    const Variant use = value(truckBag_, QStringLiteral("orderDetails.use"));
    // A use of its own is kept: no entry stands for it until the user picks one.
    use_->setCurrentIndex(vertriebfields::useIndex(use));
    text(firstRegistration_, "firstRegistration");
    text(deliveryDate_, "deliveryDate");
    text(guaranteeEndDate_, "guaranteeEndDate");
    text(customerDeliveryDate_, "orderDetails.customerDeliveryDate");
    // A value that is present but not a boolean unticks the box; only a real true ticks it.
    const Variant leasing = value(truckBag_, QStringLiteral("orderDetails.isLeasing"));
    if (!leasing.isEmptyOrNull())
        isLeasing_->setChecked(leasing.isBool() && leasing.toBool());
    text(leasingBank_, "orderDetails.leasingBank");
    text(leasingDate_, "orderDetails.leasingDate");
    text(notice_, "orderDetails.notice");
    // keyed() supplies the last part of the path, so the zip box is filled from
    // "orderDetails.zip".
    for (const auto &[box, key] : customer_.keyed())
        text(box, QStringLiteral("orderDetails.") + QLatin1String(key));
    // The record may hold a position or a text. Both become a text first, which is then looked up
    // among the entries: a stored 2 turns into "Frau" and selects the entry with that caption.
    const QString salutation =
        vertriebfields::salutationText(value(truckBag_, QStringLiteral("orderDetails.salutation")));
    if (!salutation.isEmpty())
        salutation_->setCurrentIndex(salutation_->findText(salutation));
    const auto amount = [this](NumberEdit *box, const char *path) {
        if (const auto a = resttree::amountOf(value(truckBag_, QString::fromLatin1(path))))
            box->setText(Module4::betragText(*a));
    };
    amount(paymentGuarantee_, "orderDetails.paymentGuarantee");
    amount(sellingPrice_, "orderDetails.sellingPrice");
}

// Runs in a fixed order: check the typed numbers, copy the controls into truckBag_, send the whole
// bag, reload. True means that the PATCH went through; whether the reload after it worked is told
// by loadedOk_.
bool VertriebTruck::saveTruck() {
    const auto id = resttree::recordId(truckBag_);
    if (!loadedOk_ || !id)
        return false;
    // Checked before anything is written, so a refused save changes nothing.
    std::optional<qint64> customer;
    // A blank box is valid and leaves customer unset, which is sent as null further down. " 4711 "
    // is trimmed and becomes 4711, while "47a" is refused and takes the focus back to the box.
    if (!customer_.customerId->text().trimmed().isEmpty()) {
        bool ok = false;
        customer = customer_.customerId->text().trimmed().toLongLong(&ok);
        if (!ok) {
            ZTBox().show(QStringLiteral("Bitte geben Sie die Kundennummer als Zahl ein."),
                         ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Kundennr."));
            customer_.customerId->setFocus();
            return false;
        }
    }
    // Each box is paired with the variable its amount goes to, so both pass the same check. An
    // empty box is skipped and leaves its variable unset.
    std::optional<qint64> guarantee, price;
    for (auto [box, out] :
         {std::pair{paymentGuarantee_, &guarantee}, std::pair{sellingPrice_, &price}}) {
        if (box->isNull())
            continue;
        // An amount that cannot be read leaves the target empty, and that alone decides the
        // refusal; the status only selects which message appears.
        const Module4::Eingabe typed = Module4::lies(box);
        *out = typed.betrag();
        if (!*out) {
            // A text that could be two amounts names both; any other keeps its message.
            if (typed.status != Module4::Eingabe::Status::Mehrdeutig || !typed.melde())
                ZTBox().show(QStringLiteral("Bitte geben Sie einen gültigen Betrag ein."),
                             ZTBox::vbOKOnly | ZTBox::vbExclamation);
            box->setFocus();
            return false;
        }
    }

    jsonBag &bag = *truckBag_;
    const auto set = [&bag](const char *path, const Variant &v) {
        resttree::setValue(bag, QString::fromLatin1(path), v);
    };
    // With nothing chosen the index is -1, for which useKey gives an empty text; writing that
    // would overwrite a use outside the five keys.
    if (use_->currentIndex() >= 0)
        set("orderDetails.use", vertriebfields::useKey(use_->currentIndex()));
    set("firstRegistration", dateOrNull(firstRegistration_));
    set("deliveryDate", dateOrNull(deliveryDate_));
    set("orderDetails.customerDeliveryDate", dateOrNull(customerDeliveryDate_));
    set("guaranteeEndDate", dateOrNull(guaranteeEndDate_));
    set("orderDetails.isLeasing", isLeasing_->isChecked());
    set("orderDetails.leasingBank", leasingBank_->text());
    if (!leasingDate_->text().isEmpty())
        set("orderDetails.leasingDate", leasingDate_->text());
    set("orderDetails.notice", notice_->toPlainText());
    set("orderDetails.customerId", customer ? Variant(*customer) : Variant::null());
    set("orderDetails.company", customer_.company->text());
    set("orderDetails.street", customer_.street->text());
    set("orderDetails.address", customer_.address->text());
    set("orderDetails.zip", customer_.zip->text());
    set("orderDetails.city", customer_.city->text());
    set("orderDetails.contact", customer_.contact->text());
    // The position is written, not the caption, so the entries must stay in the order that
    // salutationText decodes.
    if (salutation_->currentIndex() >= 0)
        set("orderDetails.salutation", salutation_->currentIndex());
    set("orderDetails.email", customer_.email->text());
    set("orderDetails.telephone", customer_.telephone->text());
    if (guarantee)
        set("orderDetails.paymentGuarantee", resttree::amountValue(*guarantee));
    if (price)
        set("orderDetails.sellingPrice", resttree::amountValue(*price));

    // The bag already carries the values of the form at this point. A failed send keeps them there
    // and in the controls, and the next save writes them again.
    if (!resttree::send(QStringLiteral("PATCH"), QStringLiteral("qfleet/trucks/%1").arg(*id), &bag))
        return false;
    // Fetches the record anew, so the window shows what the server now holds.
    showTruck(*id);
    return true;
}
