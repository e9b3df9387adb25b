// Loading the order: controls cleared first, then filled field by field.

#include "distribution/sales/vertriebbestellung.h"

#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/vertriebfields.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using resttree::displayText;
using resttree::value;

namespace {

// Loads one order into orderBag_ and fills the window from it. showOrder is the entry: it reloads
// the bag, stops if that fails, and otherwise clears the controls, fills fields and grids, sets
// the toolbar and fetches the invoices. Clearing has to come before filling, and the toolbar reads
// both the bag and recordLoaded_. The payment keys stand in the order of the drop-down's entries,
// so a position here serves as the drop-down index in both directions.
const QString kPaymentStates[] = {QStringLiteral("notsettled"), QStringLiteral("invoiced"),
                                  QStringLiteral("payed")};

// Only text values can match, compared exactly: "payed" gives 2, while null, a number or an
// unknown word gives -1, which a combo box takes as no selection.
template <size_t N> int positionIn(const QString (&keys)[N], const Variant &v) {
    for (size_t i = 0; i < N; ++i)
        if (v.isText() && v.toString() == keys[i])
            return int(i);
    return -1;
}

// A missing value or one that is not an array gives an empty list, so callers can loop without a
// check.
QList<Variant> entries(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    const auto list = jsonBag::fromVariant(value(bag, path));
    return list && list->IsArray() ? list->NewEnum() : QList<Variant>();
}

} // namespace

int VertriebBestellung::paymentStatusIndex(const Variant &v) {
    return positionIn(kPaymentStates, v);
}

// Index -1, no entry chosen, gives an empty text, which saveOrder takes as "keep the loaded
// status". The bound 3 has to follow the length of kPaymentStates.
QString VertriebBestellung::paymentStatusKey(int index) {
    return index >= 0 && index < 3 ? kPaymentStates[index] : QString();
}

void VertriebBestellung::showOrder(qint64 id) {
    showWindow();
    recordLoaded_ = resttree::reload(orderBag_, QStringLiteral("qfleet/orders/%1").arg(id),
                                     QStringLiteral("Die Bestellung %1").arg(id), [this] {
                                         // The flag must fall before updateToolbar, which reads
                                         // it; otherwise the steps of the order shown before would
                                         // stay on offer.
                                         recordLoaded_ = false;
                                         updateToolbar();
                                     });
    if (!recordLoaded_)
        return;
    setWindowTitle(shell::translate(QStringLiteral("Neufahrzeug Bestellung")) + u' ' +
                   orderNumber());
    // Nothing of a previously shown order may stay behind.
    clearForLoad();
    fillControls();
    fillGrids();
    // Runs on the new bag: the status decides which steps show and whether the amounts and the
    // customs field can be edited.
    updateToolbar();
    // With false the invoices are only listed; true would ask about the payment status on every
    // load and after every status step.
    updateRechnungen(false);
}

void VertriebBestellung::clearForLoad() {
    forms::clearControls(this);
    // fillControls hides the group again unless the use is "customer".
    frmEndkunde_->setVisible(true);
}

void VertriebBestellung::fillControls() {
    const auto text = [this](QLineEdit *box, const QString &path) {
        box->setText(displayText(value(orderBag_, path)));
    };
    text(date_, "date");
    text(orderNumber_, "orderNumber");
    text(clerk_, "clerk");
    text(clerkEmail_, "clerkEmail");
    // Only the display goes through statusText. The panel below and the workflow work with the raw
    // key from the bag.
    status_->setText(vertriebfields::statusText(
        resttree::shownText(value(orderBag_, QStringLiteral("status")))));
    text(orderMandant_, "orderMandant.label");

    // The panel receives status and tenant before it is asked whether this is its own tenant.
    kalkulation_->setRecord(resttree::shownText(value(orderBag_, QStringLiteral("status"))),
                            value(orderBag_, QStringLiteral("orderMandant.id")));
    kalkulation_->showOwnTenant(kalkulation_->isOwnTenant());

    text(dealerStreet_, "dealerStreet");
    text(dealerZip_, "dealerZip");
    text(dealerCity_, "dealerCity");
    text(model_, "truckConfiguration.model");
    text(makeOfferNumber_, "makeOfferNumber");
    text(makeOrderNumber_, "makeOrderNumber");
    text(plannedDeliveryLocation_, "plannedDeliveryLocation");
    text(plannedDeliveryDate_, "plannedDeliveryMonth");
    text(guaranteeMonths_, "vehicleGuaranteeMonth");
    text(pricePartner_, "price_partner");

    // A use outside the five shows "Endkunde"; it is never sent back.
    use_->setCurrentIndex(
        qMax(0, vertriebfields::useIndex(value(orderBag_, QStringLiteral("orderDetails.use")))));
    // An unknown payment status is kept: no entry stands for it.
    paymentStatus_->setCurrentIndex(
        paymentStatusIndex(value(orderBag_, QStringLiteral("paymentStatus"))));
    text(paymentCondition_, "paymentCondition");
    kalkulation_->fillInputs(orderBag_);

    isLeasing_->setChecked(value(orderBag_, QStringLiteral("orderDetails.isLeasing")) ==
                           Variant(true));
    text(leasingBank_, "orderDetails.leasingBank");
    text(leasingDate_, "orderDetails.leasingDate");
    notice_->setPlainText(displayText(value(orderBag_, QStringLiteral("orderDetails.notice"))));

    // The production boxes are found by the prefix of their object name, and keyOfControl turns
    // that name into the path of the value. Renaming such a box therefore changes what it shows.
    // Without this object in the order the boxes stay as clearForLoad left them.
    if (resttree::object(orderBag_, QStringLiteral("orderProductionInfo"))) {
        for (QLineEdit *box : findChildren<QLineEdit *>()) {
            if (box->objectName().startsWith(QLatin1String("orderProductionInfo__")))
                box->setText(
                    displayText(value(orderBag_, resttree::keyOfControl(box->objectName()))));
        }
    }

    // Works on the raw key, not on the drop-down, because an unknown use is displayed there as
    // "Endkunde" too.
    const bool endCustomer =
        resttree::shownText(value(orderBag_, QStringLiteral("orderDetails.use"))) == u"customer";
    frmEndkunde_->setVisible(endCustomer);
    if (endCustomer) {
        for (const auto &[box, key] : customer_.keyed())
            text(box, QStringLiteral("orderDetails.") + QLatin1String(key));
        // findText gives -1 for a salutation without an entry, which leaves the box without a
        // selection.
        salutation_->setCurrentIndex(salutation_->findText(vertriebfields::salutationText(
            value(orderBag_, QStringLiteral("orderDetails.salutation")))));
        text(paymentGuarantee_, "orderDetails.paymentGuarantee");
    }
    // Outside the block above, so the selling price is filled for every use.
    text(sellingPrice_, "orderDetails.sellingPrice");

    text(deliveryDate_, "deliveryDate");
    text(deliveryStatus_, "deliveryStatus");
    text(customClearance_, "customClearance");
    text(customClearanceDate_, "customClearanceDate");
    // Only a real true shows "Ja"; a missing or null permission shows "Nein".
    handoverPermission_->setText(
        shell::translate(value(orderBag_, QStringLiteral("handoverPermission")) == Variant(true)
                             ? QStringLiteral("Ja")
                             : QStringLiteral("Nein")));
}

void VertriebBestellung::fillGrids() {
    fillConfiguration(orderBag_, truckConfig_, kalkulation_);
    initDeliveryGrid();
    for (const Variant &v : entries(orderBag_, QStringLiteral("orderDeliveryInfos"))) {
        const auto leg = jsonBag::fromVariant(v);
        // Entries that are not an object, such as a plain value or a nested array, give no row.
        if (!leg || leg->IsArray())
            continue;
        QStringList texts;
        // The keys stand in column order. Each one adds a text even when its value is missing, so
        // later columns do not shift.
        for (const char *key :
             {"transportType", "status", "startPoi", "startDate", "endPoi", "endDate"})
            texts << displayText(value(leg, QString::fromLatin1(key)));
        forms::addTextRow(deliveryPositions_, texts);
    }
}
