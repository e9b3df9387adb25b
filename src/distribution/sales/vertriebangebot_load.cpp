// Loading the offer: every step on its own, so a missing or null key skips
// only its own step.

#include "distribution/sales/vertriebangebot.h"

#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/vertriebfields.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>

using resttree::displayText;
using resttree::value;

namespace {

// The entries of an array, or the members of an object.
QList<Variant> entries(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    // When fromVariant yields no bag, the empty list makes the caller's loop run zero times. That
    // is why fillOrders, fillOptions and fillCustom loop over the result without a check of their
    // own.
    const auto list = jsonBag::fromVariant(value(bag, path));
    return list ? list->NewEnum() : QList<Variant>();
}

// The amount of a value through toBetrag; nullopt when it is no number.
std::optional<qint64> betrag(Variant v) {
    // toBetrag may give no value or one that isn't of kind Currency, and both cases fall back to
    // resttree::amountOf.
    const auto a = Module4::toBetrag(v);
    if (!a || a->kind() != Variant::Kind::Currency)
        return resttree::amountOf(v);
    // The scaled integer keeps the sums in fillOptions and fillCustom exact. The fallback above
    // must use the same scale, as both results end up in the same total.
    return a->currencyScaled();
}

} // namespace

void VertriebAngebot::showOffer(qint64 id) {
    showWindow();
    recordLoaded_ = resttree::reload(offerBag_, QStringLiteral("qfleet/offers/%1").arg(id),
                                     QStringLiteral("Das Angebot %1").arg(id), [this] {
                                         // Locks the window for a failed load, which may follow a
                                         // successful one: the boxes can still hold the previous
                                         // offer, and it must not be saved or exported under the
                                         // new id.
                                         recordLoaded_ = false;
                                         save_->setVisible(false);
                                         export_->setEnabled(false);
                                         // The pages with their buttons work on a loaded
                                         // offer only.
                                         tabs_->setEnabled(false);
                                     });
    // On failure nothing below runs, so the caption and the boxes keep what they had and the
    // controls locked by the callback stay locked.
    if (!recordLoaded_)
        return;
    setWindowTitle(shell::translate(QStringLiteral("Angebot")) + u' ' +
                   resttree::shownText(value(offerBag_, QStringLiteral("number"))));

    fillHeader();
    kalkulation_->setRecord(resttree::shownText(value(offerBag_, QStringLiteral("status"))),
                            value(offerBag_, QStringLiteral("id_mandant")));
    kalkulation_->fillInputs(offerBag_);

    fillConfiguration(offerBag_, truckConfig_, kalkulation_);
    fillOrders();
    fillOptions();
    fillCustom();
    fillFinanceList();
    rabatt_->setText(
        displayText(value(offerBag_, QStringLiteral("configuration.calculation.rabatt.abs"))));
    // Comes last, once the boxes show the loaded offer. It also undoes the lock that an earlier
    // failed load in the same window has left behind.
    save_->setVisible(true);
    export_->setEnabled(true);
    tabs_->setEnabled(true);
}

// The helper writes to its box even when the path yields nothing, so a reload doesn't leave a
// value of the previous offer standing. Dotted paths such as "mandant.label" reach into nested
// objects.
void VertriebAngebot::fillHeader() {
    const auto text = [this](QLineEdit *box, const char *path) {
        box->setText(displayText(value(offerBag_, QString::fromLatin1(path))));
    };
    text(number_, "number");
    text(label_, "label");
    text(date_, "date");
    text(clerk_, "clerk");
    text(mandant_, "mandant.label");
    text(model_, "truckConfiguration.model");
    text(pricePartner_, "pricePartner");
    text(priceCustomer_, "priceCustomer");
    text(vehicles_, "numberVehicles");
    text(customer_.customerId, "customerId");
    text(customer_.company, "company");
    text(customer_.street, "street");
    text(customer_.address, "address");
    text(customer_.zip, "zip");
    text(customer_.city, "city");
    text(customer_.contact, "contact");
    // Missing counts as "Herr", null as no choice.
    int salutation = 0;
    if (offerBag_->Exists(QStringLiteral("salutation"))) {
        const Variant s = offerBag_->Item(QStringLiteral("salutation"));
        bool ok = false;
        // For null or an object toInt isn't run and ok stays false. The flag matters because a
        // failed toInt returns 0, which would select the first entry. With three entries, "2"
        // selects the last one, while "3", "-1" and "abc" all end as -1, no selection.
        const int n = s.isEmptyOrNull() || s.isObject() ? -1 : s.toString().toInt(&ok);
        salutation = ok && n >= 0 && n < salutation_->count() ? n : -1;
    }
    salutation_->setCurrentIndex(salutation);
}

void VertriebAngebot::fillOrders() {
    forms::setColumns(orderTable_,
                      {QStringLiteral("Bestell-Nummer"), QStringLiteral("Datum"),
                       QStringLiteral("Status"), QString()},
                      {3000, 1500, 1500, 0});
    // The fourth column carries the order's id, so a row can be traced back to its order without
    // showing the id to the user.
    orderTable_->setColumnHidden(3, true);
    for (const Variant &v : entries(offerBag_, QStringLiteral("orders"))) {
        const auto order = jsonBag::fromVariant(v);
        // Skips an entry that is no JSON object; the remaining orders are still listed.
        if (!order || order->IsArray())
            continue;
        forms::addTextRow(orderTable_, {displayText(value(order, QStringLiteral("orderNumber"))),
                                        displayText(value(order, QStringLiteral("date"))),
                                        vertriebfields::statusText(
                                            displayText(value(order, QStringLiteral("status")))),
                                        displayText(value(order, QStringLiteral("id")))});
    }
}

// Joins two parts of the offer: the options listed under the categories supply the labels, and the
// truck calculation supplies the prices, keyed by the option's uid. Rows follow the order of the
// categories, and a uid listed twice is shown and added twice.
void VertriebAngebot::fillOptions() {
    truckTable_->setRowCount(0);
    qint64 sum = 0;
    const auto prices =
        resttree::object(offerBag_, QStringLiteral("configuration.calculation.truck"));
    for (const Variant &c : entries(offerBag_, QStringLiteral("configuration.categories"))) {
        for (const Variant &o : entries(jsonBag::fromVariant(c), QStringLiteral("options"))) {
            const auto option = jsonBag::fromVariant(o);
            const QString uid = resttree::shownText(value(option, QStringLiteral("data.uid")));
            // The test for prices has to come first, since Exists is called through it. Without a
            // price object each option is skipped and the sum shows zero.
            if (!prices || uid.isEmpty() || !prices->Exists(uid))
                continue;
            const Variant price = prices->Item(uid);
            const auto amount = betrag(price);
            // Options without a price of their own are part of the truck.
            if (!amount || *amount <= 0)
                continue;
            forms::addTextRow(
                truckTable_,
                {displayText(value(option, QStringLiteral("data.label"))), displayText(price)});
            // Added after the checks above, so the total matches the listed rows. With prices A =
            // 1200 and B = 0 and the options A, B and C, one row appears and the sum is 1200.
            sum += *amount;
        }
    }
    sumTruck_->setText(resttree::plainAmount(sum));
}

void VertriebAngebot::fillCustom() {
    customTable_->setRowCount(0);
    qint64 sum = 0;
    for (const Variant &v :
         entries(offerBag_, QStringLiteral("configuration.calculation.custom"))) {
        const auto position = jsonBag::fromVariant(v);
        if (!position || position->IsArray())
            continue;
        const Variant price = value(position, QStringLiteral("price"));
        forms::addTextRow(customTable_, {displayText(value(position, QStringLiteral("position"))),
                                         displayText(price)});
        // Unlike in fillOptions, a position stays listed whatever its price: one that is no number
        // counts as 0, and a negative one lowers the total. Prices of 500, -200 and "offen" give
        // three rows and a sum of 300.
        sum += betrag(price).value_or(0);
    }
    sumCustom_->setText(resttree::plainAmount(sum));
}
