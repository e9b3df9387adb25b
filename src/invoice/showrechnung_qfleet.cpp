// Invoices of the distribution edition's orders: a new-truck order and a
// spare-part order, read from the REST API, become an unsaved invoice whose
// kind the user chooses before saving.

#include "invoice/showrechnung.h"

#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QLineEdit>

namespace {

// An absent bag and an absent key both give a null Variant, so callers can chain lookups such as
// customer and id without testing each step.
Variant item(const std::shared_ptr<jsonBag> &bag, const char *key) {
    const JsonKey name(key);
    if (!bag || !bag->Exists(name))
        return {};
    return bag->Item(name);
}

// A null value becomes an empty string here, so the boxes never receive a text form of null.
QString text(const std::shared_ptr<jsonBag> &bag, const char *key) {
    const Variant v = item(bag, key);
    return v.isNull() ? QString() : v.toString();
}

// An id out of the JSON goes into a path or request only as a positive id.
std::optional<qint64> positiveId(const Variant &v) {
    return windows::parseId(Variant(v.toString().trimmed()));
}

// The tenant's own customer number, or nothing when the tenant has none.
std::optional<qint64> kundeDesMandanten(qint64 mandant) {
    // A failed request and a tenant without a record look the same to the caller: both give
    // nullopt.
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("mandant"),
                              QStringLiteral("doGetMandant"));
    request->addParameter(QStringLiteral("mandantid"), QString::number(mandant));
    request->process();
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0)
        return std::nullopt;
    request->dataset->MoveFirst();
    return positiveId(request->dataset->value(QStringLiteral("kundennr")));
}

// A quantity to a whole number, an exact half to the even one.
Variant ganzeZahl(const Variant &quantity) {
    // Four decimals are kept as a scaled integer: "2.5" is read as 25000, rounded to 20000 and
    // divided to 2, while "3.5" goes from 35000 to 40000 and gives 4.
    const std::optional<qint64> scaled = Module4::readDecimal(quantity.toString(), 4);
    if (!scaled)
        return quantity; // the adder refuses it with its message
    return Variant(Module4::rundeBetrag(*scaled, 0) / 10000);
}

} // namespace

// Shared start of both builders. It discards what the editor shows, so they call it only once the
// order and its customer lookup are done.
void showrechnung::qfleetKopf(const QString &kunde, const QString &orderNumber,
                              const QString &clerk, const QString &object, qint64 orderId) {
    // This resets the state and the controls and must come first; later it would wipe the values
    // set below.
    neuBeginnen();
    showWindow();
    // An empty customer is allowed and only skips loading the customer data. The boxes set
    // afterwards hold the order's values, whatever the loading filled in.
    if (const auto kdnr = windows::parseId(Variant(kunde)))
        ladeKundendaten(QString::number(*kdnr));
    setText1(4, orderNumber);
    ::setBoxText(debitor_[0], clerk);
    setText1(15, session().userFullName);
    setText1(1, today().toString(QStringLiteral("yyyy-MM-dd")));
    // The save sends this word and id with the invoice, and herkunftAktualisieren uses them
    // afterwards to find the window to refresh.
    object_->setText(object);
    objectId_->setText(QString::number(orderId));
}

// Every lookup that can stop the builder comes before qfleetKopf, so an order that cannot be read
// leaves the invoice now shown untouched.
void showrechnung::makeQfleetSalesInvoice(const Variant &orderId) {
    const std::optional<qint64> id = windows::parseId(orderId);
    if (!id)
        return;
    ZTNetConsumer orderRequest;
    const std::shared_ptr<jsonBag> order =
        orderRequest.request(QStringLiteral("qfleet/orders/%1").arg(*id));
    if (!order)
        return;
    // The order names the tenant, not a customer: the invoice goes to the customer number stored
    // for that tenant.
    const std::optional<qint64> mandant = positiveId(item(order, "id_order_mandant"));
    if (!mandant)
        return;
    const std::optional<qint64> kunde = kundeDesMandanten(*mandant);
    if (!kunde)
        return;

    qfleetKopf(QString::number(*kunde), text(order, "orderNumber"), text(order, "clerk"),
               QStringLiteral("qfleet_order"), *id);
    setModuleState(QStringLiteral("new"));

    ZTNetConsumer positionsRequest;
    const std::shared_ptr<jsonBag> positions =
        positionsRequest.request(QStringLiteral("qfleet/orders/%1/invoice/positions").arg(*id));
    // By now the header is filled and stays. The user sees an invoice without positions, which
    // rechnungSpeichern refuses to save.
    if (!positions)
        return;
    if (positions->IsArray())
        for (const Variant &v : positions->NewEnum()) {
            const auto p = jsonBag::fromVariant(v);
            // The last argument is empty here; the spare-part builder passes the position's id in
            // that place.
            addRechnungPositionEinzel(item(p, "count"), Variant(text(p, "article")),
                                      Variant(text(p, "description")), item(p, "price"),
                                      Variant(QString()));
        }
    // The totals are computed after the last row is in the list.
    summenBerechnen();
}

// Works like the sales invoice, but the order may name its own customer, and its positions arrive
// in the same answer, so no second request is needed.
void showrechnung::makeQfleetSparepartInvoice(const Variant &orderId) {
    const std::optional<qint64> id = windows::parseId(orderId);
    if (!id)
        return;
    ZTNetConsumer orderRequest;
    const std::shared_ptr<jsonBag> order =
        orderRequest.request(QStringLiteral("qfleet/spareparts/order/%1").arg(*id));
    if (!order)
        return;
    QString kunde;
    // The presence of the key decides, not its content. A customer without a valid id leaves kunde
    // empty: the invoice still opens, with no customer loaded, and the tenant is not used instead.
    if (order->Exists(QStringLiteral("customer"))) {
        if (const auto k = positiveId(item(order->bag(QStringLiteral("customer")), "id")))
            kunde = QString::number(*k);
    } else {
        // Without a customer entry the tenant is billed, and then its customer number is required;
        // the return comes before the editor is reset.
        const std::optional<qint64> mandant =
            positiveId(item(order->bag(QStringLiteral("mandant")), "id"));
        if (!mandant)
            return;
        const std::optional<qint64> k = kundeDesMandanten(*mandant);
        if (!k)
            return;
        kunde = QString::number(*k);
    }

    qfleetKopf(kunde, text(order, "orderNumber"), text(order, "clerk"),
               QStringLiteral("qfleet_spare_part_order"), *id);
    ::setBoxText(debitor_[1], text(order, "customerReference"));
    setModuleState(QStringLiteral("new"));

    // Positions that are absent or no array add no rows; the header still stands.
    const std::shared_ptr<jsonBag> positions = order->bag(QStringLiteral("orderPositions"));
    if (positions && positions->IsArray())
        for (const Variant &v : positions->NewEnum()) {
            const auto p = jsonBag::fromVariant(v);
            // Positions already invoiced are left out, so of three with one invoiced two rows are
            // added and nothing is billed twice.
            if (item(p, "invoiced").toBool())
                continue;
            // The quantity is rounded to a whole number first, unlike the count of a sales order,
            // which is passed on as it comes.
            addRechnungPositionEinzel(ganzeZahl(item(p, "quantity")), Variant(text(p, "plovex")),
                                      Variant(text(p, "label")), item(p, "price"),
                                      Variant(text(p, "id")));
        }
    summenBerechnen();
}
