// One customer answer means the same in every window that takes a customer.

#include "aftersales_fixture.h"
#include "core/haupt_iface.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/sales/vertriebangebot.h"
#include "distribution/sales/vertriebtruck.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

using CustomerTest = AfterSalesTest;

// Runs four customer answers through a truck, an offer and a new spare part order, and expects
// matching field texts in all three. The opener registered first takes the place of the customer
// picker, so a click on each window's customer button runs straight on to the getKunde answer set
// for the current case. The GET replies are set once and serve all cases. Each round closes its
// three windows before the next one opens new ones.
TEST_F(CustomerTest, OneCustomerAnswerFillsTruckOfferAndSparePartOrderAlike) {
    // The opener leaves number and company on the main window's tag, joined by '#', so the click
    // has its choice without a picker on screen.
    windows::registerOpener(QStringLiteral("Kundenauswahl"),
                            [] { mainWindow()->setTag(QStringLiteral("10023#Berg")); });
    reply("GET", "qfleet/trucks/7", R"({"id":7,"vin":"V7","orderDetails":{"use":"customer"}})");
    reply("GET", "qfleet/offers/9", R"({"id":9,"number":"A-9"})");
    reply("GET", "qfleet/spareparts/shipping-method", R"({"standard":"Standard"})");
    struct Case {
        const char *name;
        ztreply::Row answer;
        QString street, zip;
        // Cases that leave the phone out expect an empty telephone field.
        QString phone = {};
    };
    // Street and house number are joined by one space: "Hafenweg" and "3a" give "Hafenweg 3a". An
    // empty or missing number must leave the bare street with no trailing space, and a missing plz
    // an empty zip.
    const Case cases[] = {
        {"house number",
         {{"kdnr", "10023"},
          {"firma", "Spedition Weiß"},
          {"strasse", "Hafenweg"},
          {"hausnummer", "3a"},
          {"plz", "20457"},
          {"ort", "Hamburg"}},
         "Hafenweg 3a",
         "20457"},
        {"empty house number",
         {{"kdnr", "10023"},
          {"firma", "Berg"},
          {"strasse", "Große Straße"},
          {"hausnummer", ""},
          {"plz", "20457"}},
         "Große Straße",
         "20457"},
        {"no house number field", {{"kdnr", "10023"}, {"strasse", "Kai"}}, "Kai", ""},
        // The customer form and its picker call the phone "telefon" where "tel" is missing.
        {"phone under its other name",
         {{"kdnr", "10023"}, {"strasse", "Kai"}, {"telefon", "0431 77"}},
         "Kai",
         "",
         "0431 77"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the first click, because all three windows ask for the customer within this
        // round.
        service.on("KundenController", "getKunde", ztreply::rows({c.answer}));
        ASSERT_TRUE(windows::call("new:VertriebTruck", "showTruck", Variant(qint64(7))));
        auto *truck = haupt->findChildren<VertriebTruck *>().last();
        control<QToolButton>(truck, "btn_customer")->click();
        ASSERT_TRUE(windows::call("new:VertriebAngebot", "showOffer", Variant(qint64(9))));
        auto *offer = haupt->findChildren<VertriebAngebot *>().last();
        control<QToolButton>(offer, "btnCustomerSelect")->click();
        auto *order = ZTWindow::fresh<VertriebErsatzteilBestellung>();
        order->addNew();
        control<QToolButton>(order, "btnCustomerSelect")->click();

        // Truck and offer share their control names, so one loop checks both; the order has names
        // of its own and is checked apart.
        for (QWidget *w : {static_cast<QWidget *>(truck), static_cast<QWidget *>(offer)}) {
            EXPECT_EQ(control<QLineEdit>(w, "orderDetails__customerId")->text(), "10023");
            EXPECT_EQ(control<QLineEdit>(w, "orderDetails__street")->text(), c.street);
            EXPECT_EQ(control<QLineEdit>(w, "orderDetails__zip")->text(), c.zip);
            EXPECT_EQ(control<QLineEdit>(w, "orderDetails__telephone")->text(), c.phone);
        }
        EXPECT_EQ(control<QLineEdit>(order, "customerId")->text(), "10023");
        EXPECT_EQ(control<QLineEdit>(order, "customer_street")->text(), c.street);
        // The order shows the street in two fields, and both must carry the joined form.
        EXPECT_EQ(control<QLineEdit>(order, "street")->text(), c.street);
        EXPECT_EQ(control<QLineEdit>(order, "customer_zip")->text(), c.zip);
        // Windows left open would still be among the children searched by findChildren in the next
        // round.
        for (ZTWindow *w : {static_cast<ZTWindow *>(truck), static_cast<ZTWindow *>(offer),
                            static_cast<ZTWindow *>(order)})
            w->closeWindow();
        settle();
    }
}

} // namespace
