// Saving a spare-part order: the checks in order, then the body of a new
// order (POST) or of a stored one (PATCH, only id and positions).

#include "core/betraganzeige.h"
#include "core/jsonbag.h"
#include "core/ztbox.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/resttree.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// The key of a list cell as a number: empty and text count 0.
Variant listNumber(const QTableWidget *table, int row, int column) {
    const QString text = GridCellDelegate::keyOf(table->item(row, column));
    const std::optional<Variant> n = resttree::exactNumber(text.trimmed());
    // Zero means that no warehouse was chosen. saveCheck refuses it, so within saveOrder it does
    // not get as far as buildBody.
    return n ? *n : Variant(qint64(0));
}

// A quantity or price cell: the value it was shown with, else what was typed
// read as an amount. Empty counts 0; a text that is no amount is refused by
// the save with its own message, so the checks do not call it missing.
Module4::Eingabe cellAmount(const QTableWidget *table, int row, int column) {
    return Module4::betragOf(table->item(row, column));
}

// The zero is only a fallback here, since saveOrder runs amountsReadable before the body is built.
Variant amountValue(const Module4::Eingabe &e) {
    return Variant::currency(e.ok() ? e.scaled : 0);
}

bool isZero(const Variant &v) {
    return v.toDouble() == 0;
}

// An empty cell and a typed 0 both count as zero. A text such as "abc" does not, which leaves it
// to amountsReadable.
bool isZero(const Module4::Eingabe &e) {
    return e.status == Module4::Eingabe::Status::Leer ||
           (e.status == Module4::Eingabe::Status::Betrag && e.scaled == 0);
}

} // namespace

// Only reads the controls, so an open cell edit must have been committed before. The header is
// checked first, then the rows from top to bottom, and the first fault ends the search.
QString VertriebErsatzteilBestellung::saveCheck() const {
    if (shippingMethod_->currentText().isEmpty())
        return QStringLiteral("Bitte wählen Sie die Versandmethode");
    if (customerId_->text().isEmpty())
        return QStringLiteral("Bitte wählen Sie einen Kunden oder Partner");
    if (table_->rowCount() == 0)
        return QStringLiteral("Bitte erfassen Sie mindestens eine Bestellposition");
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (isZero(cellAmount(table_, row, Anzahl)))
            return QStringLiteral("Bitte erfassen Sie für jede Bestellposition die Anzahl");
        if (isZero(listNumber(table_, row, Lager)))
            return QStringLiteral("Bitte erfassen Sie für jede Bestellposition das Lager");
        const QTableWidgetItem *price = table_->item(row, Preis);
        // Unlike the quantity, the price only has to be filled in: a price of 0 passes.
        if (!price || price->text().isEmpty())
            return QStringLiteral("Bitte erfassen Sie für jede Bestellposition den Preis");
    }
    return {};
}

// Goes row by row, quantity before price, and stops at the first cell for which melde() reports a
// fault, so the user gets one message at a time.
bool VertriebErsatzteilBestellung::amountsReadable() {
    for (int row = 0; row < table_->rowCount(); ++row)
        for (const int column : {int(Anzahl), int(Preis)})
            if (const Module4::Eingabe e = cellAmount(table_, row, column); e.melde()) {
                // With the faulty cell current, Enter in the grid opens its editor again.
                table_->setCurrentCell(row, column);
                return false;
            }
    return true;
}

// Expects saveCheck and amountsReadable to have passed. A new order sends the header fields and
// the positions; a stored one sends its id and the positions, so header boxes have no effect on
// it.
std::shared_ptr<jsonBag> VertriebErsatzteilBestellung::buildBody() {
    auto body = std::make_shared<jsonBag>();
    const qint64 id = orderId();
    if (!id) {
        // The box shows the partner's label while its tag holds the id, hence the tag is read.
        // Without a partner the field is left out of the body.
        if (const auto tenant = resttree::exactNumber(controlTag(idMandant_));
            tenant && !controlTag(idMandant_).isEmpty())
            body->setItem("idMandant", *tenant);
        if (!customerId_->text().isEmpty()) {
            // A customer number made of digits, such as 10023, is sent as a number, one like
            // "K-17" as text.
            const auto number = resttree::exactNumber(customerId_->text());
            body->setItem("idCustomer", number ? *number : Variant(customerId_->text()));
        }
        // Each key is both the field name in the body and the object name by which the widget is
        // found, so renaming a widget would break its field.
        for (const char *key : {"clerk", "clerkEmail", "customerReference", "vin", "company",
                                "street", "zip", "city", "country", "note"})
            body->setItem(key, boxText(findChild<QWidget *>(QLatin1String(key))));
        // The last key whose text is the chosen one.
        QString methodKey;
        // The combo box is read by its visible text, so the key has to be searched backwards from
        // that text.
        for (const Variant &name : shippingMethods_->ItemNames())
            if (resttree::shownText(shippingMethods_->Item(name.toString())) ==
                shippingMethod_->currentText())
                methodKey = name.toString();
        body->setItem("shippingMethodKey", methodKey);
    } else {
        body->setItem("id", Variant(id));
    }
    std::shared_ptr<jsonBag> positions = body->AddNewArray("orderPositions");
    const std::shared_ptr<jsonBag> loaded = order_->bag("orderPositions");
    for (int row = 0; row < table_->rowCount(); ++row) {
        std::shared_ptr<jsonBag> position;
        const QString rowId = table_->item(row, PositionId)->text();
        // A row without an id, or with id 0, was not stored yet and takes the branch for added
        // parts below.
        if (loaded && !rowId.isEmpty() && rowId != u"0") {
            for (const Variant &v : loaded->NewEnum())
                if (const auto p = jsonBag::fromVariant(v); p && p->Item("id").toString() == rowId)
                    position = p;
        }
        if (position) {
            // The position as loaded is the base, so fields that the grid does not show go back
            // along with the edited ones.
            position->setItem("status", GridCellDelegate::keyOf(table_->item(row, Status)));
        } else {
            position = std::make_shared<jsonBag>();
            // A row with no part recorded yields a null pointer here, and its part fields are then
            // sent as empty values.
            const std::shared_ptr<jsonBag> part = addedParts_[table_->item(row, Plovex)];
            position->setItem("status", QStringLiteral("open"));
            position->setItem("label", part ? part->Item("label") : Variant());
            position->setItem("plovex", part ? part->Item("plovex") : Variant());
            position->setItem("sparePartId", part ? part->Item("id") : Variant());
        }
        position->setItem("quantity", amountValue(cellAmount(table_, row, Anzahl)));
        // An existing warehouse object keeps its other fields and only gets the new id. The same
        // id is also written flat as warehouseId.
        std::shared_ptr<jsonBag> warehouse = position->bag("warehouse");
        if (!warehouse)
            warehouse = position->AddNewObject("warehouse");
        const Variant warehouseId = listNumber(table_, row, Lager);
        warehouse->setItem("id", warehouseId);
        position->setItem("price", amountValue(cellAmount(table_, row, Preis)));
        position->setItem("warehouseId", warehouseId);
        positions->append(position);
    }
    return body;
}

// The order of steps matters: commit the open edit, check, build the body, send, then reload. A
// failure at any step returns before the reload, so what the user entered stays in the window.
bool VertriebErsatzteilBestellung::saveOrder() {
    if (!usable_)
        return false;
    // An open cell edit counts as typed.
    commitOpenEdit();
    const QString fault = saveCheck();
    if (!fault.isEmpty()) {
        ZTBox().show(fault, ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return false;
    }
    if (!amountsReadable())
        return false;
    // Moving the focus lets a field that was being edited finish before buildBody reads it.
    orderNumber_->setFocus();
    // The id decides both method and path: 4711 gives PATCH on qfleet/spareparts/order/4711, while
    // 0 gives POST on the path without a number.
    const qint64 id = orderId();
    const std::shared_ptr<jsonBag> body = buildBody();
    ZTNetConsumer net;
    net.setMethod(id ? QStringLiteral("PATCH") : QStringLiteral("POST")).setJsonBody(*body);
    const std::shared_ptr<jsonBag> reply =
        net.request(id ? QStringLiteral("qfleet/spareparts/order/%1").arg(id)
                       : QStringLiteral("qfleet/spareparts/order/"));
    if (!net.Success())
        return false;
    // Without the id a second save would send a new order a second time.
    const std::shared_ptr<jsonBag> saved = resttree::writtenRecord(
        reply, id ? QStringLiteral("Die Ersatzteil-Bestellung ") + orderNumber_->text()
                  : QStringLiteral("Die neue Ersatzteil-Bestellung"));
    if (!saved)
        return false;
    // Loading the order again gives added rows their server ids, so the next save finds them as
    // stored positions instead of adding them again.
    showOrder(*resttree::recordId(saved));
    return true;
}
