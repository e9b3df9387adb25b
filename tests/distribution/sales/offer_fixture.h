/*
 * Supplies one complete offer as JSON text, opens the offer editor on it and finds the editor's
 * controls by name. openOffer() scripts the GET for the offer, runs the registered showOffer
 * operation and picks the resulting window from the main window's children. Variants of the offer
 * are made by parsing the text, changing top-level members and printing it again, so kOffer itself
 * stays as it is. Servers, session and main window come from SalesTest, whose SetUp() must have
 * run first.
 */
#pragma once

// An offer as the REST API answers it, and the editor opened on it.

#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebangebot.h"
#include "sales_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>

// The worked example: one row EK 80000, VK Partner 90000, VK Endkunde 100000;
// maker discount 2000, service subsidy 500, no leasing subsidy, partner
// discount 1000, costs 300; tenant 2 (not the session's 1).
inline const char *kOffer = R"({"id":501,"number":"A-2026-0017","label":"Zwei Sattelzüge",
 "date":"2026-02-03","clerk":"M. Berg","mandant":{"id":2,"label":"Süd Nutzfahrzeuge AG"},
 "id_mandant":2,"status":"new","pricePartner":90000,"priceCustomer":100000,"numberVehicles":2,
 "truckConfiguration":{"model":"FH 500","items":[{"id":11,"partNumber":"FH-500",
  "label":"Grundfahrzeug","ekNetto":80000,"vkPartner":90000,"vkCustomer":100000}]},
 "discountMake":2000,"costs":300,"partnerSubventionLeasing":null,
 "partnerSubventionServiceContract":500,"partnerDiscount":1000,
 "customerId":10003,"company":"Alpen Spedition KG","street":"Bergweg 4a","address":"",
 "zip":"83022","city":"Rosenheim","contact":"Anna Huber","salutation":1,
 "orders":[{"id":3001,"orderNumber":"B-2026-0042","date":"2026-02-10","status":"confirmed"},
  {"id":0,"orderNumber":"ohne","date":"","status":"new"}],
 "configuration":{"categories":[{"options":[{"data":{"uid":"u1","label":"Tempomat"}},
   {"data":{"uid":"u2","label":"Serie"}},{"data":{"uid":"u3","label":"ohne Preis"}}]},
   {"options":[{"data":{"uid":"u4","label":"Standklima"}}]}],
  "calculation":{"truck":{"u1":1250.5,"u2":0,"u4":"2400"},
   "custom":[{"position":"Überführung","price":850},{"position":"Zulassung","price":"150.25"}],
   "rabatt":{"abs":500}}},
 "financings":[{"id":801,"contract":"leasing","amount":100000,"deposit":10000,
   "financeAmount":90000,"term":48,"mileage":120000,"residualValue":20000,"annuity":1650.4},
  {"id":802,"contract":"rentToOwn","amount":100000,"deposit":0,"financeAmount":100000,
   "term":36,"mileage":100000,"residualValue":0,"annuity":2900}],
 "serverOnly":{"keep":true}})";

class OfferTest : public SalesTest {
protected:
    // The id goes into both the scripted path and the call, so an offer under another id needs it
    // passed here as well. Returns null if no editor exists.
    VertriebAngebot *openOffer(const std::string &json = kOffer, qint64 id = 501) {
        reply("GET", "qfleet/offers/" + std::to_string(id), json);
        EXPECT_TRUE(windows::call("new:VertriebAngebot", "showOffer", Variant(id)));
        const auto all = haupt->findChildren<VertriebAngebot *>();
        // Earlier editors may still be open when a test opens several, so the last one found is
        // taken.
        return all.isEmpty() ? nullptr : all.last();
    }
    // The offer with some members replaced (a JSON object's text).
    static std::string offerWith(const QJsonObject &changes) {
        // insert() replaces a member as a whole and merges nothing: a new "mandant" object loses
        // the old id and label unless it brings them along.
        QJsonObject o = QJsonDocument::fromJson(kOffer).object();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            o.insert(it.key(), it.value());
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }
    // A missing key and a null are different cases for the editor. Without "salutation" the box
    // shows "Herr", with a null from offerWith() it shows no entry.
    static std::string offerWithout(const char *key) {
        QJsonObject o = QJsonDocument::fromJson(kOffer).object();
        o.remove(QLatin1String(key));
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }
    static QLineEdit *edit(QWidget *w, const char *name) {
        return control<QLineEdit>(w, QString::fromLatin1(name));
    }
    static QString text(QWidget *w, const char *name) {
        QLineEdit *e = edit(w, name);
        // A missing box reads as an empty string, but control() has by then recorded a failure, so
        // a comparison with QString() cannot hide it.
        return e ? e->text() : QString();
    }
    static QAction *tool(QWidget *w, const char *key) {
        return control<QAction>(w, QString::fromLatin1(key));
    }
    static QTableWidget *calcGrid(QWidget *w) { return control<QTableWidget>(w, "calcTable"); }
    static void showCalculation(QWidget *w) {
        auto *tabs = control<QTabWidget>(w, "TabStrip1");
        // The page is found by its title and not by its position; if no title matches, the current
        // page stays.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == u"Kalkulation")
                tabs->setCurrentIndex(i);
    }
};
