// The details of an order (planned use, the end customer's salutation) mean
// the same in the truck record and in the order editor.

#include "distribution/sales/vertriebtruck.h"
#include "order_fixture.h"

#include <QComboBox>

namespace {

using DetailsTest = OrderTest;

TEST_F(DetailsTest, UseAndSalutationReadTheSameInTruckAndOrder) {
    const struct {
        // Both are pieces of raw JSON, so a text carries its own quotes while a number or null
        // stands bare. The first case becomes {"use":"customer","salutation":1}. A salutation may
        // come as a code from 1 to 3 or as its text; an unknown one, such as 7 or "Fräulein",
        // leaves the box without a choice.
        const char *use, *salutation;
        QString useShown;        // both windows
        QString salutationShown; // both windows; "" none chosen
    } cases[] = {
        {R"("customer")", "1", "Endkunde", "Herr"},
        {R"("customer")", "2", "Endkunde", "Frau"},
        {R"("customer")", R"("Frau")", "Endkunde", "Frau"},
        {R"("customer")", R"("Divers")", "Endkunde", "Divers"},
        {R"("customer")", "3", "Endkunde", "Divers"},
        {R"("customer")", R"("Fräulein")", "Endkunde", ""},
        {R"("customer")", "7", "Endkunde", ""},
        {R"("storage")", "null", "Lagerfahrzeug", ""},
        {R"("rental")", "null", "Mietfahrzeug", ""},
        {R"("test")", "null", "Test-Fahrzeug", ""},
        {R"("demo")", "null", "Demo-Fahrzeug", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.use) + " " + c.salutation);
        const std::string details =
            std::string(R"({"use":)") + c.use + R"(,"salutation":)" + c.salutation + "}";
        // The truck and the order get the same details object, so a difference between the two
        // windows can come only from how each one reads it.
        reply("GET", "qfleet/trucks/7", R"({"id":7,"vin":"V7","orderDetails":)" + details + "}");
        ASSERT_TRUE(windows::call("new:VertriebTruck", "showTruck", Variant(qint64(7))));
        auto *truck = haupt->findChildren<VertriebTruck *>().last();
        VertriebBestellung *order = openOrder(
            orderWith({{"orderDetails", QJsonDocument::fromJson(details.c_str()).object()}}));
        // The casts give both pointers one type, which the braced list needs.
        for (QWidget *w : {static_cast<QWidget *>(truck), static_cast<QWidget *>(order)}) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(control<QComboBox>(w, "orderDetails__use")->currentText(), c.useShown);
            // The order shows the salutation only for an end customer's order.
            if (w == order && c.useShown != u"Endkunde")
                continue;
            EXPECT_EQ(control<QComboBox>(w, "orderDetails__salutation")->currentText(),
                      c.salutationShown);
        }
        // Both windows are closed at the end of a case, so the eleven cases don't pile up open
        // windows and the next case starts with new ones.
        truck->closeWindow();
        order->closeWindow();
        settle();
    }
}

} // namespace
