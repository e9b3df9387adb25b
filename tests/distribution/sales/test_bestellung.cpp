/*
 * Drives the order window through its controls and compares what it shows and what it sends. Tests
 * open it with the fixture's order or a variant with some keys changed, then read fields by their
 * object names. A save is a PATCH of the order's head followed by a PUT of the calculation rows,
 * and the recorded requests are checked down to key order. Other tests cover a reload into the
 * same window, a load that fails, and the buttons that fetch a date, a text or another window.
 */
#include "core/ztbox.h"
#include "order_fixture.h"
#include "platform/widgets/numberedit.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Background of the partner amounts: yellow for another tenant's order, grey when the order
// belongs to the own tenant.
const QColor kYellow(255, 255, 192);
const QColor kGrey(192, 192, 192);

// Base is the palette role an entry field paints its background with, which makes the colour
// readable without drawing the window.
QColor baseOf(QWidget *w) {
    return w->palette().color(QPalette::Base);
}

// One pass over a complete order: plain fields, codes shown as text, tables, sums, and the values
// other code reads through getDataValue.
TEST_F(OrderTest, LoadFillsTheSixPages) {
    VertriebBestellung *w = openOrder();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Neufahrzeug Bestellung B-2026-0031");
    EXPECT_EQ(w->objectName(), "VertriebBestellung");
    EXPECT_EQ(controlTag(w), "qfleet_order");
    EXPECT_EQ(text(w, "idOrderMandant"), "Süd Nutzfahrzeuge AG");
    EXPECT_EQ(text(w, "status"), "new");
    EXPECT_EQ(text(w, "truckConfiguration__model"), "FH 500");
    EXPECT_EQ(text(w, "plannedDeliveryDate"), "04/26");
    EXPECT_EQ(text(w, "vehicleGuaranteeMonth"), "24");
    // This is the price as loaded, 89500. The sum of the calculation rows further down is 80500 +
    // 7300 = 87800, and the two stay apart until a save.
    EXPECT_EQ(text(w, "price_partner"), "89500");
    EXPECT_EQ(baseOf(edit(w, "price_partner")), kYellow);
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__use")->currentText(), "Endkunde");
    EXPECT_EQ(control<QComboBox>(w, "paymentStatus")->currentText(), "Nicht berechnet");
    EXPECT_TRUE(control<QCheckBox>(w, "orderDetails__isLeasing")->isChecked());
    EXPECT_EQ(control<QPlainTextEdit>(w, "orderDetails__notice")->toPlainText(),
              "Bitte mit Messeausstattung");
    EXPECT_FALSE(control<QGroupBox>(w, "frmEndkunde")->isHidden());
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__salutation")->currentText(), "Frau");
    EXPECT_EQ(text(w, "orderDetails__company"), "Alpen Spedition KG");
    EXPECT_EQ(text(w, "orderProductionInfo__deliveryLocation"), "Göteborg");
    EXPECT_EQ(text(w, "handoverPermission"), "Nein") << "null counts as not granted";
    EXPECT_EQ(text(w, "customClearance"), "Hamburg");
    EXPECT_EQ(control<QTableWidget>(w, "truckConfig")->rowCount(), 2);
    EXPECT_EQ(control<QTableWidget>(w, "calcTable")->rowCount(), 2);
    auto *legs = control<QTableWidget>(w, "deliveryPositions");
    ASSERT_EQ(legs->rowCount(), 1);
    EXPECT_EQ(legs->horizontalHeaderItem(5)->text(), "am");
    EXPECT_EQ(legs->item(0, 4)->text(), "Zeebrugge");
    EXPECT_EQ(text(w, "calcSumVk"), "87800");
    EXPECT_EQ(text(w, "sumCosts"), "300");
    EXPECT_EQ(w->getDataValue("id"), "3001");
    // A nested object can be read in two ways: getDataValue gives it as text, dataValue gives a
    // variant that still holds the bag. A key that does not exist reads as empty text and is no
    // error.
    EXPECT_TRUE(w->getDataValue("truckConfiguration").contains("FH-500"));
    EXPECT_TRUE(jsonBag::fromVariant(w->dataValue("truckConfiguration")));
    EXPECT_EQ(w->getDataValue("missing"), QString());
    auto *tabs = control<QTabWidget>(w, "TabStrip1");
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->tabText(5), "Abrechnung");
    for (int i = 0; i < tabs->count(); ++i) {
        // Each page is brought to the front before its layout is checked, as pages of a tab widget
        // that were not shown may not have their final geometry yet.
        tabs->setCurrentIndex(i);
        EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty()) << i;
    }
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

// Checks the two things that switch the display on load: whose order it is, and the use stored in
// the order details.
TEST_F(OrderTest, OwnTenantAndUseDecideWhatTheLoadShows) {
    struct Case {
        const char *name;
        QJsonObject changes;
        const char *ertrag;
        QColor partnerFields;
    } const cases[] = {
        {"partner order", {}, "Ertrag", kYellow},
        {"own tenant",
         {{"orderMandant", QJsonObject{{"id", 1}, {"label", "Demo"}}}},
         "Ertrag Endkundengeschäft",
         kGrey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VertriebBestellung *w = openOrder(orderWith(c.changes));
        EXPECT_EQ(control<QLabel>(w, "labelErtrag")->text(), c.ertrag);
        for (const char *box : {"calcSumVk", "calcMarge1Partner", "calcFinalPartner"})
            EXPECT_EQ(baseOf(edit(w, box)), c.partnerFields) << box;
    }

    // The whole details object is copied and only "use" is changed, so the other details stay
    // those of the fixture's order.
    QJsonObject details = QJsonDocument::fromJson(kOrder).object()["orderDetails"].toObject();
    for (const auto &[use, shown] :
         {std::pair{"storage", "Lagerfahrzeug"}, std::pair{"boot", "Endkunde"}}) {
        SCOPED_TRACE(use);
        details["use"] = use;
        VertriebBestellung *w = openOrder(orderWith({{"orderDetails", details}}));
        // "boot" is no known use and the combo falls back to "Endkunde", yet the end customer box
        // stays hidden. The box therefore follows the loaded value and not the text the combo
        // shows.
        EXPECT_EQ(control<QComboBox>(w, "orderDetails__use")->currentText(), shown);
        EXPECT_TRUE(control<QGroupBox>(w, "frmEndkunde")->isHidden());
    }
}

// Loads a sparse second order into a window already filled by 3001. Some keys are null and others
// are absent, and both must clear the field instead of leaving the old value.
TEST_F(OrderTest, AReloadLeavesNothingOfThePreviousOrder) {
    VertriebBestellung *w = openOrder();
    const std::string other = R"({"id":3002,"orderNumber":"B-2025-0112","status":"delivery",
      "orderMandant":{"id":3,"label":"Nord"},"clerk":null,"truckConfiguration":null,
      "orderDetails":{"use":"customer"},"handoverPermission":true,"orderDeliveryInfos":null})";
    reply("GET", "qfleet/orders/3002", other);
    // Called on the open window, this reloads it in place, so every control keeps whatever the
    // load does not reset.
    w->showOrder(3002);
    EXPECT_EQ(w->windowTitle(), "Neufahrzeug Bestellung B-2025-0112");
    for (const char *box : {"clerk", "customClearance", "customClearanceDate", "paymentCondition",
                            "orderDetails__company", "orderProductionInfo__vin",
                            "plannedDeliveryDate", "price_partner"})
        EXPECT_EQ(text(w, box), QString()) << box;
    EXPECT_EQ(control<QPlainTextEdit>(w, "orderDetails__notice")->toPlainText(), QString());
    EXPECT_FALSE(control<QCheckBox>(w, "orderDetails__isLeasing")->isChecked());
    // The second order has no payment status, so nothing may be selected, not even the first
    // entry.
    EXPECT_EQ(control<QComboBox>(w, "paymentStatus")->currentIndex(), -1);
    EXPECT_EQ(control<QTableWidget>(w, "truckConfig")->rowCount(), 0);
    EXPECT_EQ(control<QTableWidget>(w, "calcTable")->rowCount(), 0);
    EXPECT_EQ(control<QTableWidget>(w, "deliveryPositions")->rowCount(), 0);
    EXPECT_EQ(text(w, "handoverPermission"), "Ja");
    // A sum over no rows shows "0", whereas a price missing from the order leaves its field empty.
    EXPECT_EQ(text(w, "calcSumEk"), "0");
}

// Adds one helper that saves through the toolbar and hands back what was sent, so the tests can
// compare bodies.
class OrderSaveTest : public OrderTest {
protected:
    // Saves with the PATCH and PUT answered; the PATCH body.
    QByteArray saved(VertriebBestellung *w, int patchStatus = 200) {
        // Clearing first means that the requests found afterwards belong to this save alone, also
        // when a test saves several times. The result is empty when no PATCH went out, which is
        // how a refused save shows.
        rest.server().clearRequests();
        reply("PATCH", "qfleet/orders/3001", "{}", patchStatus);
        reply("PUT", "qfleet/orders/3001/calculation", "{}");
        tool(w, "save")->trigger();
        const auto p = patches();
        return p.empty() ? QByteArray() : recorded::last(p).body;
    }
};

// The partner amounts go to the server only while the order is "new"; head and tail fields go in
// all three states. The comparison covers the order of the keys as well.
TEST_F(OrderSaveTest, TheBodyFollowsTheStatus) {
    const QStringList amounts = {"partnerDiscount",
                                 "discountMake",
                                 "partnerSubventionServiceContract",
                                 "partnerSubventionLeasing",
                                 "costsInitialPackage",
                                 "costsConversion",
                                 "pricePartner"};
    const QStringList head = {"paymentStatus", "paymentCondition", "customClearance"};
    const QStringList tail = {"plannedDeliveryLocation", "plannedDeliveryMonth",
                              "vehicleGuaranteeMonth"};
    for (const char *status : {"new", "confirmed", "production"}) {
        SCOPED_TRACE(status);
        VertriebBestellung *w = openOrder(orderWith({{"status", status}}));
        // The customs field is sent only when it differs from the loaded value, here "Hamburg";
        // clearing it puts the key into the body.
        edit(w, "customClearance")->clear(); // emptied: sent as ""
        const QByteArray body = saved(w);
        const bool isNew = QLatin1String(status) == u"new";
        EXPECT_EQ(keysInOrder(body), head + (isNew ? amounts : QStringList()) + tail);
        const QJsonObject b = QJsonDocument::fromJson(body).object();
        // The default "x" tells an empty text from a missing or null value, which would both come
        // back as "x".
        EXPECT_EQ(b["customClearance"].toString("x"), "");
        EXPECT_EQ(b["paymentStatus"].toString(), "notsettled");
        EXPECT_EQ(b["vehicleGuaranteeMonth"].toInt(), 24);
        EXPECT_EQ(b["plannedDeliveryMonth"].toString(), "04/26");
        if (isNew) {
            // An amount can go out as an explicit null; its key is still in the body, as the key
            // list above demands.
            EXPECT_TRUE(b["costsConversion"].isNull());
            // The price sent is the sum of the partner prices in the rows, 80500 + 7300 = 87800,
            // and not the 89500 that was loaded.
            EXPECT_EQ(b["pricePartner"].toDouble(), 87800);
        }
        const auto put = requestsTo("qfleet/orders/3001/calculation");
        ASSERT_EQ(put.size(), 1u) << "the rows go also outside \"new\"";
        // Compared as raw text, so the order of the keys inside a row and the numbers without
        // decimals count too. The id comes last and ties the row to its calculation position.
        EXPECT_EQ(QString::fromUtf8(recorded::at(put, 0).body),
                  R"({"truckConfiguration":[{"ekNetto":72000,"vkPartner":80500,"id":11},)"
                  R"({"ekNetto":6500,"vkPartner":7300,"id":12}]})");
        w->closeWindow();
        settle();
    }
}

// A discount below zero is refused with a message naming it; nothing is sent.
TEST_F(OrderSaveTest, ANegativeDiscountIsToldAndNothingIsSent) {
    struct Case {
        const char *box, *typed, *message;
    } cases[] = {
        {"partnerDiscount", "-1.200,00", "Der Rabatt darf nicht negativ sein."},
        {"discountMake", "-0,50", "Der Nachlass des Herstellers darf nicht negativ sein."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        VertriebBestellung *w = openOrder();
        // The amounts are typed in German notation: "-1.200,00" is minus 1200, with a point for
        // thousands and a comma for decimals.
        edit(w, c.box)->setText(QString::fromUtf8(c.typed));
        // Set up before the save so that it catches the message the save brings up; exactly one is
        // expected.
        ZTBoxAnswers told;
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_TRUE(requestsTo("qfleet/orders/3001/calculation").empty());
        ASSERT_EQ(told.asked().size(), 1u);
        EXPECT_EQ(told.asked()[0].text, QString::fromUtf8(c.message));
        w->closeWindow();
        settle();
    }
}

// Covers three cases: untouched fields stay out of the body, edited ones go in, and a first entry
// counts as a change when the loaded value was null.
TEST_F(OrderSaveTest, DatesAndCustomsGoOnlyWhenTheyChanged) {
    VertriebBestellung *w = openOrder();
    QByteArray body = saved(w);
    EXPECT_FALSE(keysInOrder(body).contains("deliveryDate")) << "empty: not sent";
    EXPECT_FALSE(keysInOrder(body).contains("customClearance")) << "unchanged";
    EXPECT_FALSE(keysInOrder(body).contains("customClearanceDate"));

    // The same window is saved a second time, so a successful save must leave it editable and
    // still able to notice changes.
    edit(w, "deliveryDate")->setText("2026-04-02");
    edit(w, "customClearanceDate")->setText("2026-03-05");
    body = saved(w);
    EXPECT_EQ(QJsonDocument::fromJson(body).object()["deliveryDate"].toString(), "2026-04-02");
    EXPECT_EQ(QJsonDocument::fromJson(body).object()["customClearanceDate"].toString(),
              "2026-03-05");

    // A first entry over a loaded null is sent.
    VertriebBestellung *fresh = openOrder(orderWith(
        {{"customClearance", QJsonValue::Null}, {"customClearanceDate", QJsonValue::Null}}));
    edit(fresh, "customClearance")->setText("Bremen");
    edit(fresh, "customClearanceDate")->setText("2026-03-07");
    // Both windows show order 3001 and stay open. The body is that of the second one, because
    // saved() clears the earlier requests and triggers the save of the window passed in.
    const QJsonObject first = QJsonDocument::fromJson(saved(fresh)).object();
    EXPECT_EQ(first["customClearance"].toString(), "Bremen");
    EXPECT_EQ(first["customClearanceDate"].toString(), "2026-03-07");
}

// A payment status the combo does not know selects nothing, and the save must send the loaded
// value back instead of losing it.
TEST_F(OrderSaveTest, PaymentStatusKeptUnlessPickedAndPriceShownAfterThePut) {
    VertriebBestellung *w = openOrder(orderWith({{"paymentStatus", "teilweise"}}));
    EXPECT_EQ(control<QComboBox>(w, "paymentStatus")->currentIndex(), -1);
    EXPECT_EQ(QJsonDocument::fromJson(saved(w)).object()["paymentStatus"].toString(), "teilweise");
    EXPECT_EQ(text(w, "price_partner"), "87800") << "the partner sum after the rows were saved";
    // From here the user's choice wins over the loaded "teilweise". The third entry stands for the
    // code "payed", spelt as the server expects it in the body.
    control<QComboBox>(w, "paymentStatus")->setCurrentIndex(2);
    EXPECT_EQ(QJsonDocument::fromJson(saved(w)).object()["paymentStatus"].toString(), "payed");
}

// The PUT follows even when there are no rows, with an empty list in place of null. It depends on
// the PATCH: once that is refused with 422, the rows must stay unsent.
TEST_F(OrderSaveTest, NullConfigurationSendsNoRowsAndAFailedPatchNoPut) {
    VertriebBestellung *w = openOrder(orderWith({{"truckConfiguration", QJsonValue::Null}}));
    saved(w);
    const auto put = requestsTo("qfleet/orders/3001/calculation");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(recorded::at(put, 0).body), R"({"truckConfiguration":[]})");

    saved(w, 422);
    EXPECT_TRUE(requestsTo("qfleet/orders/3001/calculation").empty());
}

// After a load answered with 404 the window is open without an order. Save is shown but disabled,
// the other commands are hidden.
TEST_F(OrderSaveTest, NoSaveBeforeALoad) {
    reply("GET", "qfleet/orders/3009", R"({"message":"weg"})", 404);
    windows::call("new:VertriebBestellung", "showOrder", Variant(qint64(3009)));
    VertriebBestellung *w = haupt->findChildren<VertriebBestellung *>().last();
    EXPECT_TRUE(tool(w, "save")->isVisible());
    EXPECT_FALSE(tool(w, "save")->isEnabled());
    for (const char *key : {"confirm", "reject", "notes", "export", "print", "invoice"})
        EXPECT_FALSE(tool(w, key)->isVisible()) << key;
    // Called directly, past the disabled toolbar, the methods must refuse by themselves.
    EXPECT_FALSE(w->saveOrder());
    EXPECT_FALSE(w->confirmOrder());
    // Only reads and the login may have reached the server; the login is no GET and needs its own
    // exception.
    for (const RecordedRequest &r : rest.server().requests())
        EXPECT_EQ(r.method == "GET" || r.path == "/api/login_check", true) << r.path;
}

TEST_F(OrderTest, PageButtonsPickDatesTextsOfferAndTruck) {
    VertriebBestellung *w = openOrder(orderWith({{"status", "production"}}));
    calendarAnswers(QDate(2026, 4, 9));
    control<QToolButton>(w, "btnDeliveryDate")->click();
    EXPECT_EQ(text(w, "deliveryDate"), "2026-04-09");
    calendarAnswers(std::nullopt);
    control<QToolButton>(w, "btnDeliveryDate")->click();
    EXPECT_EQ(text(w, "deliveryDate"), "2026-04-09") << "a cancelled picker changes nothing";
    calendarAnswers(QDate(2026, 3, 2));
    control<QToolButton>(w, "btnCustomClearanceDate")->click();
    EXPECT_EQ(text(w, "customClearanceDate"), "2026-03-02");

    QString block = QStringLiteral("30 Tage netto");
    QString context;
    // The text block window gets the name of the field as its argument and leaves the chosen text
    // in the tag of haupt. The handler refers to locals of this test, so it must not be called
    // once the test has ended.
    windows::registerOperation("Textbausteine", "show", windows::ArgKind::Text,
                               [&](const Variant &arg) {
                                   context = arg.toString();
                                   haupt->setTag(block);
                               });
    control<QToolButton>(w, "btnPaymentCondition")->click();
    EXPECT_EQ(context, "paymentCondition");
    EXPECT_EQ(text(w, "paymentCondition"), "30 Tage netto");
    // An empty tag means that nothing was chosen.
    block.clear();
    control<QToolButton>(w, "btnPaymentCondition")->click();
    EXPECT_EQ(text(w, "paymentCondition"), "30 Tage netto") << "a cancel keeps the text";

    // The lists are held by reference because they fill only when the buttons are clicked; a copy
    // taken here would stay empty.
    auto &offers = record("new:VertriebAngebot", "showOffer");
    auto &trucks = record("new:VertriebTruck", "showTruck");
    control<QToolButton>(w, "btnShowOffer")->click();
    control<QToolButton>(w, "btnTruck")->click();
    EXPECT_EQ(offers, std::vector<QString>{"501"});
    EXPECT_EQ(trucks, std::vector<QString>{"7"});
}

} // namespace
