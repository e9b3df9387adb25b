// Saving the order and the buttons of its pages.

#include "distribution/sales/vertriebbestellung.h"

#include "core/jsonbag.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "net/module4_pickers.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/numberedit.h"

#include <QComboBox>
#include <QLineEdit>

using resttree::value;

namespace {

// The loaded text of a key; a null or missing one counts as "".
QString loadedText(const std::shared_ptr<jsonBag> &bag, const char *key) {
    return resttree::shownText(value(bag, QString::fromLatin1(key)));
}

} // namespace

// Returns true only when both requests succeeded. Input is checked before the first request, so a
// refused entry sends nothing at all.
bool VertriebBestellung::saveOrder() {
    const auto id = orderId();
    if (!id)
        return false;
    jsonBag body;
    std::optional<Variant> months;
    // An empty field leaves months unset, which is valid and is sent as null below. Text that is
    // not an exact number stops the save and puts the focus back in the field.
    if (!guaranteeMonths_->isNull()) {
        months = resttree::exactNumber(guaranteeMonths_->text());
        if (!months) {
            ZTBox().show(QStringLiteral("Bitte geben Sie die Garantie in Monaten als Zahl ein."),
                         ZTBox::vbOKOnly | ZTBox::vbExclamation);
            guaranteeMonths_->setFocus();
            return false;
        }
    }
    const bool isNew = loadedText(orderBag_, "status") == u"new";

    // With no entry chosen the loaded payment status stays.
    const QString chosen = paymentStatusKey(paymentStatus_->currentIndex());
    // The choice goes into the bag first, because the body reads the status back from there: a
    // chosen entry wins, otherwise the loaded value is sent unchanged.
    if (!chosen.isEmpty())
        orderBag_->setItem(QStringLiteral("paymentStatus"), chosen);
    body.setItem(QStringLiteral("paymentStatus"), dataValue(QStringLiteral("paymentStatus")));
    body.setItem(QStringLiteral("paymentCondition"), paymentCondition_->text());
    if (!deliveryDate_->text().isEmpty())
        body.setItem(QStringLiteral("deliveryDate"), deliveryDate_->text());
    // Sent only when filled and changed, so emptying the field does not reach the body. The
    // customs text below is compared only, so emptying that one is sent.
    if (!customClearanceDate_->text().isEmpty() &&
        customClearanceDate_->text() != loadedText(orderBag_, "customClearanceDate"))
        body.setItem(QStringLiteral("customClearanceDate"), customClearanceDate_->text());
    if (customClearance_->text() != loadedText(orderBag_, "customClearance"))
        body.setItem(QStringLiteral("customClearance"), customClearance_->text());
    // Amounts go out only in status "new", the one status in which updateToolbar makes them
    // editable. A false from writeAmounts ends the save before any request.
    if (isNew) {
        if (!kalkulation_->writeAmounts(body))
            return false;
        body.setItem(QStringLiteral("pricePartner"), kalkulation_->partnerSum());
    }
    body.setItem(QStringLiteral("plannedDeliveryLocation"), plannedDeliveryLocation_->text());
    body.setItem(QStringLiteral("plannedDeliveryMonth"), plannedDeliveryDate_->text());
    // An emptied guarantee is sent as an explicit null instead of being left out.
    body.setItem(QStringLiteral("vehicleGuaranteeMonth"), months ? *months : Variant::null());

    ZTNetConsumer patch;
    patch.setMethod(QStringLiteral("PATCH"));
    patch.setJsonBody(body);
    patch.request(QStringLiteral("qfleet/orders/%1").arg(*id));
    if (!patch.Success())
        return false;
    // The calculation follows only after the PATCH succeeded; if this PUT fails, the fields of the
    // PATCH have already been sent.
    ZTNetConsumer put;
    put.setMethod(QStringLiteral("PUT"));
    put.setJsonBody(*kalkulation_->calculationBody());
    put.request(QStringLiteral("qfleet/orders/%1/calculation").arg(*id));
    if (!put.Success())
        return false;
    // The save does not reload the order, so the displayed partner price is refreshed from the
    // panel.
    pricePartner_->setText(resttree::displayText(kalkulation_->partnerSum()));
    return true;
}

void VertriebBestellung::pickDeliveryDate() {
    // A cancelled picker leaves the field as it was.
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        deliveryDate_->setText(date);
}

void VertriebBestellung::pickCustomClearanceDate() {
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        customClearanceDate_->setText(date);
}

// Like the date pickers, this only fills the field; the value leaves the window with saveOrder.
void VertriebBestellung::pickPaymentCondition() {
    const QString text = Module4::selectTextbaustein(Variant(QStringLiteral("paymentCondition")));
    if (!text.isEmpty())
        paymentCondition_->setText(text);
}
