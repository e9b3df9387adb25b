/*
 * Supplies one complete order as JSON text, opens the order window on it and picks out the PATCH
 * requests the window sends. A test scripts its replies, calls openOrder(), works the controls
 * found by name and then reads patches(). SetUp() extends SalesTest's with an empty invoice list,
 * which a test can replace by scripting the same service call again before it opens the window.
 */
#pragma once

// An order as the REST API answers it, and the order window opened on it.

#include "core/jsonbag.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebbestellung.h"
#include "sales_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

// The two rows add up to EK 78500 (72000 + 6500), VK Partner 87800 and VK Endkunde 96200, while
// price_partner is 89500, so a test can tell a summed price from the sent one. The tenant is 2,
// not the session's 1. Nulls and empty strings both occur, as in costsConversion and
// makeOrderNumber, because the two may be shown or sent back differently.
inline const char *kOrder = R"({"id":3001,"orderNumber":"B-2026-0031","date":"2026-02-05",
 "clerk":"P. Vogt","clerkEmail":"vogt@sued.example","status":"new",
 "orderMandant":{"id":2,"label":"Süd Nutzfahrzeuge AG"},"dealerStreet":"Ring 3",
 "dealerZip":"80331","dealerCity":"München","truckId":7,"offerId":501,
 "makeOfferNumber":null,"makeOrderNumber":"","plannedDeliveryLocation":"München",
 "plannedDeliveryMonth":"04/26","vehicleGuaranteeMonth":24,"price_partner":89500,
 "paymentStatus":"notsettled","paymentCondition":"14 Tage netto",
 "partnerDiscount":1200,"discountMake":2500,"costsInitialPackage":300,"costsConversion":null,
 "partnerSubventionServiceContract":600,"partnerSubventionLeasing":null,
 "deliveryDate":null,"deliveryStatus":"offen","customClearance":"Hamburg",
 "customClearanceDate":"2026-03-01","handoverPermission":null,
 "truckConfiguration":{"model":"FH 500","items":[{"id":11,"partNumber":"FH-500","label":"Motor",
   "ekNetto":72000,"vkPartner":80500,"vkCustomer":88000},{"id":12,"partNumber":"CAB","label":"Fahrerhaus",
   "ekNetto":6500,"vkPartner":7300,"vkCustomer":8200}]},
 "orderDetails":{"use":"customer","sellingPrice":118900,"isLeasing":true,"leasingBank":"Hanse",
   "leasingDate":"2026-02-01","notice":"Bitte mit Messeausstattung","customerId":10003,
   "company":"Alpen Spedition KG","street":"Bergweg 4a","address":"","zip":"83022",
   "city":"Rosenheim","contact":"Anna Huber","salutation":"Frau","telephone":"08031 1",
   "email":"info@alpen.example","paymentGuarantee":5000},
 "orderProductionInfo":{"entity":"FH","color":"Weiß","equipment":"Globetrotter","status":"geplant",
   "amendStatus":"","vin":"YV2RT40A8PB123457","productionPlanDate":"2026-03-10",
   "productionMonth":"03/26","deliveryLocation":"Göteborg","deliveryType":"Schiff"},
 "orderDeliveryInfos":[{"transportType":"Schiff","status":"geplant","startPoi":"Göteborg",
   "startDate":"2026-03-20","endPoi":"Zeebrugge","endDate":"2026-03-23"}],
 "serverOnly":{"x":1}})";

class OrderTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // No invoices unless a test gives some.
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getList"),
                   ztreply::rows({}));
    }
    // The window name is a parameter so that the same order can be opened under another registered
    // name. The operation is showOrder in each case, and the result must still be a
    // VertriebBestellung to be found here.
    VertriebBestellung *openOrder(const std::string &json = kOrder, qint64 id = 3001,
                                  const char *window = "new:VertriebBestellung") {
        // Scripted before the call, because the tests read the window straight after it without
        // waiting for an answer.
        reply("GET", "qfleet/orders/" + std::to_string(id), json);
        EXPECT_TRUE(windows::call(window, "showOrder", Variant(id)));
        const auto all = haupt->findChildren<VertriebBestellung *>();
        return all.isEmpty() ? nullptr : all.last();
    }
    // A base other than kOrder lets a test build on a text it has already changed. Only top-level
    // members are replaced, so a change inside orderDetails needs the whole object.
    static std::string orderWith(const QJsonObject &changes, const char *base = kOrder) {
        QJsonObject o = QJsonDocument::fromJson(base).object();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            o.insert(it.key(), it.value());
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }
    static QLineEdit *edit(QWidget *w, const char *name) {
        return control<QLineEdit>(w, QString::fromLatin1(name));
    }
    static QString text(QWidget *w, const char *name) {
        QLineEdit *e = edit(w, name);
        return e ? e->text() : QString();
    }
    // Asks the window itself for the action by its key, where OfferTest searches the child
    // objects.
    static QAction *tool(VertriebBestellung *w, const char *key) {
        return w->button(QString::fromLatin1(key));
    }
    // The PATCH bodies sent to the order itself.
    std::vector<RecordedRequest> patches(qint64 id = 3001) const {
        std::vector<RecordedRequest> out;
        // The GET that loads the order has the same path, so the method decides: after one load
        // and one save requestsTo() gives two requests, and this gives one. The order of sending
        // is kept.
        for (const RecordedRequest &r : requestsTo("qfleet/orders/" + std::to_string(id)))
            if (r.method == "PATCH")
                out.push_back(r);
        return out;
    }
};
