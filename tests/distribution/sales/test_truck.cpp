/*
 * Drives the VertriebTruck window against prepared server replies and checks what its controls
 * show and what JSON it sends back. A test queues the GET reply, opens the window, changes
 * controls or clicks actions, then looks at the recorded requests, the messages asked or the web
 * modules opened. Replies and dialog answers have to be set up before the step that uses them. The
 * thread through the save tests is that the window writes its controls into the loaded tree and
 * sends that whole tree, so keys it has no control for must come back untouched.
 */
#include "core/jsonbag.h"
#include "distribution/sales/vertriebtruck.h"
#include "net/module4_rights.h"
#include "platform/widgets/numberedit.h"
#include "sales_fixture.h"
#include "support/recorded.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>

namespace {

// The truck most tests load. It mixes nulls, an empty address and filled values, and carries two
// keys without a control, serverOnly and extra, which a save has to send back. Tests rely on
// single values: orderId 3001 enables the order action, and salutation 2 shows as Frau.
const char *kTruck =
    R"({"id":7,"vin":"YV2RT40A8PB123457","model":"FH 500","makeOrderNumber":"ZUV-1",
 "mandant":{"id":2,"label":"Süd"},"firstRegistration":null,"deliveryDate":"2026-02-16",
 "guaranteeEndDate":"2028-02-15","orderId":3001,"serverOnly":{"a":[1,2]},
 "truckConfiguration":{"items":[{"partNumber":"FH-500","label":"Motor"},{"partNumber":"ACC","label":"Tempomat"}]},
 "orderDetails":{"use":"storage","customerDeliveryDate":null,"isLeasing":true,"leasingBank":"Hanse",
  "leasingDate":"2026-01-31","notice":"Messe","customerId":10001,"company":"Nordbau","street":"Am Kai 12",
  "address":"","zip":"20457","city":"Hamburg","contact":"B. J.","salutation":2,"email":"a@b.example",
  "telephone":"040","paymentGuarantee":25000,"sellingPrice":null,"extra":"bleibt"}})";

// Helpers to open a truck on a prepared reply, to reach its controls by name and to get the body
// of its last save.
class TruckTest : public SalesTest {
protected:
    // Queues the reply for this id first, since opening the window already asks for it. Some tests
    // open several windows without closing the earlier ones, so the last is taken; null means that
    // none was created.
    VertriebTruck *openTruck(const char *json = kTruck, qint64 id = 7) {
        reply("GET", "qfleet/trucks/" + std::to_string(id), json);
        EXPECT_TRUE(windows::call("new:VertriebTruck", "showTruck", Variant(id)));
        const auto all = haupt->findChildren<VertriebTruck *>();
        return all.isEmpty() ? nullptr : all.last();
    }
    static QLineEdit *edit(VertriebTruck *w, const char *name) {
        return control<QLineEdit>(w, QString::fromLatin1(name));
    }
    static QAction *tool(VertriebTruck *w, const char *key) {
        return control<QAction>(w, QString::fromLatin1(key));
    }
    // Saves and answers the PATCH; the body as sent.
    QJsonObject saved(VertriebTruck *w, qint64 id = 7) {
        // The answer has to be waiting before the action is triggered. The action is used instead
        // of saveTruck(), so a disabled save sends nothing and fails the check below.
        reply("PATCH", "qfleet/trucks/" + std::to_string(id), "{}");
        tool(w, "save")->trigger();
        const auto r = requestsTo("qfleet/trucks/" + std::to_string(id));
        EXPECT_FALSE(r.empty());
        // Searched from the back: the window loads the truck again after a save, so the newest
        // request is a GET, and a test that saves twice wants its second body.
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            if (it->method == "PATCH")
                return body(*it);
        // Without a PATCH the caller gets an empty object, in which its keys are missing.
        return {};
    }
};

TEST_F(TruckTest, LoadFillsControlsAndTheGrid) {
    VertriebTruck *w = openTruck();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Fahrzeug YV2RT40A8PB123457");
    EXPECT_EQ(edit(w, "mandant")->text(), "Süd");
    EXPECT_EQ(edit(w, "truckConfiguration__model")->text(), "FH 500");
    EXPECT_EQ(edit(w, "deliveryDate")->text(), "2026-02-16");
    // A null date leaves the box empty.
    EXPECT_EQ(edit(w, "firstRegistration")->text(), QString());
    // The box shows a German caption for the stored key: storage becomes Lagerfahrzeug.
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__use")->currentText(), "Lagerfahrzeug");
    EXPECT_TRUE(control<QCheckBox>(w, "orderDetails__isLeasing")->isChecked());
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__salutation")->currentText(), "Frau");
    // An amount gets two decimals but no thousands point, and a missing one stays empty instead of
    // showing 0,00.
    EXPECT_EQ(control<NumberEdit>(w, "orderDetails__paymentGuarantee")->text(), "25000,00");
    EXPECT_EQ(control<NumberEdit>(w, "orderDetails__sellingPrice")->text(), QString());
    EXPECT_EQ(control<QPlainTextEdit>(w, "orderDetails__notice")->toPlainText(), "Messe");
    auto *grid = control<QTableWidget>(w, "truckConfig");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Bestell-Code");
    // Row 1 is the second configuration item: its partNumber stands in column 0, its label in
    // column 1.
    EXPECT_EQ(grid->item(1, 0)->text(), "ACC");
    EXPECT_EQ(grid->item(1, 1)->text(), "Tempomat");
    EXPECT_TRUE(tool(w, "order")->isEnabled());
    EXPECT_TRUE(tool(w, "save")->isEnabled());
    EXPECT_EQ(w->getDataValue("orderId").toString(), "3001");
    // A key the truck does not have gives an empty value, not an error.
    EXPECT_TRUE(w->getDataValue("nothing").isEmpty());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

TEST_F(TruckTest, WithoutOrderOrConfigurationTheButtonIsOffAndTheGridEmpty) {
    // Only an id the server could answer for enables it.
    for (const char *orderId : {"null", "\"\"", "0", "\"B-1\"", "-3"}) {
        SCOPED_TRACE(orderId);
        VertriebTruck *w =
            openTruck((std::string(R"({"id":9,"vin":"V9","orderId":)") + orderId +
                       R"(,"truckConfiguration":null,"orderDetails":{"use":"demo"}})")
                          .c_str(),
                      9);
        EXPECT_FALSE(tool(w, "order")->isEnabled());
        EXPECT_EQ(control<QTableWidget>(w, "truckConfig")->rowCount(), 0);
    }
}

TEST_F(TruckTest, NoSaveBeforeALoadSucceeded) {
    // The load is answered with 404. The window still opens, but its title has no VIN and there is
    // no tree that a save could send.
    reply("GET", "qfleet/trucks/5", R"({"message":"weg"})", 404);
    windows::call("new:VertriebTruck", "showTruck", Variant(qint64(5)));
    VertriebTruck *w = haupt->findChildren<VertriebTruck *>().last();
    EXPECT_EQ(w->windowTitle(), "Fahrzeug");
    EXPECT_TRUE(tool(w, "save")->isVisible());
    EXPECT_FALSE(tool(w, "save")->isEnabled());
    EXPECT_FALSE(tool(w, "notes")->isEnabled());
    // Calling the method goes round the disabled action, so the refusal has to sit in saveTruck()
    // itself.
    EXPECT_FALSE(w->saveTruck());
    // Looks through every request the server got, not just those for this truck, so a PATCH to
    // another path would be noticed too.
    for (const RecordedRequest &r : rest.server().requests())
        EXPECT_NE(r.method, "PATCH") << r.path;
}

TEST_F(TruckTest, SaveWritesTheControlsIntoTheWholeTree) {
    VertriebTruck *w = openTruck();
    // Emptied boxes do not all mean the same: deliveryDate and customerId are sent as null, while
    // leasingDate and paymentGuarantee keep their loaded values.
    edit(w, "deliveryDate")->clear();
    edit(w, "orderDetails__leasingDate")->clear();
    edit(w, "orderDetails__customerId")->clear();
    edit(w, "orderDetails__city")->setText("Kiel");
    control<QComboBox>(w, "orderDetails__salutation")->setCurrentIndex(1);
    control<NumberEdit>(w, "orderDetails__paymentGuarantee")->clear();
    control<NumberEdit>(w, "orderDetails__sellingPrice")->setText("98500,5");
    control<QCheckBox>(w, "orderDetails__isLeasing")->setChecked(false);
    const QJsonObject sent = saved(w);
    EXPECT_TRUE(sent["deliveryDate"].isNull());
    // Not touched by the user: the empty box has to go back as null, not as empty text.
    EXPECT_TRUE(sent["firstRegistration"].isNull());
    EXPECT_EQ(sent["guaranteeEndDate"].toString(), "2028-02-15");
    EXPECT_EQ(sent["serverOnly"].toObject()["a"].toArray().size(), 2) << "unknown keys travel";
    // The box shows only the label, yet the tenant has to stay an object.
    EXPECT_EQ(sent["mandant"].toObject()["label"].toString(), "Süd");
    const QJsonObject d = sent["orderDetails"].toObject();
    EXPECT_EQ(d["use"].toString(), "storage");
    EXPECT_TRUE(d["customerDeliveryDate"].isNull());
    EXPECT_EQ(d["leasingDate"].toString(), "2026-01-31") << "an empty box keeps it";
    EXPECT_TRUE(d["customerId"].isNull());
    EXPECT_EQ(d["city"].toString(), "Kiel");
    EXPECT_EQ(d["salutation"].toInt(-1), 1);
    EXPECT_EQ(d["paymentGuarantee"].toDouble(), 25000.0) << "an empty amount keeps it";
    EXPECT_EQ(d["sellingPrice"].toDouble(), 98500.5);
    // Compared as a JSON value, because toBool() would also give false for a missing key.
    EXPECT_EQ(d["isLeasing"], QJsonValue(false));
    EXPECT_EQ(d["extra"].toString(), "bleibt");
    // The keys the save writes, in its order, after those it leaves as loaded.
    const auto r = requestsTo("qfleet/trucks/7");
    // Taken from the raw bytes, since QJsonObject sorts its keys and would lose the order sent.
    // The test has saved once, so the first PATCH is the one wanted.
    const QByteArray raw = std::find_if(r.begin(), r.end(), [](const RecordedRequest &x) {
                               return x.method == "PATCH";
                           })->body;
    // leasingDate and paymentGuarantee are among the first three because their boxes were empty
    // and the save did not write them; extra has no control. The other keys follow in the order
    // they are written, even where the value is the same as loaded.
    EXPECT_EQ(keysInOrder(raw, "orderDetails"),
              (QStringList{"leasingDate", "paymentGuarantee", "extra", "use",
                           "customerDeliveryDate", "isLeasing", "leasingBank", "notice",
                           "customerId", "company", "street", "address", "zip", "city", "contact",
                           "salutation", "email", "telephone", "sellingPrice"}));
    // After the save the truck is loaded again.
    EXPECT_EQ(recorded::last(r).method, "GET");
}

// The selling price typed key by key as a German user writes it, and as the
// box shows a loaded one, keeps its value; "1.234" is named with both
// readings and nothing is saved.
TEST_F(TruckTest, SellingPricesFromAThousandUpKeepTheirValue) {
    // With a decimal comma present, points and blanks before it only group the digits, so the
    // three spellings of 1234,50 all give 1234.5. The last entry is the form in which the box
    // itself shows a loaded amount.
    const std::pair<const char *, double> typed[] = {
        {"1234,50", 1234.5},        {"1.234,50", 1234.5},         {"1 234,50", 1234.5},
        {"1234567,89", 1234567.89}, {"1.234.567,89", 1234567.89}, {"25000,00", 25000},
    };
    for (const auto &[text, value] : typed) {
        SCOPED_TRACE(text);
        VertriebTruck *w = openTruck();
        auto *price = control<NumberEdit>(w, "orderDetails__sellingPrice");
        price->setFocus();
        // The loaded text is replaced as a whole; each character then passes through the box's own
        // key handling, which setText() would skip.
        price->selectAll();
        QTest::keyClicks(price, QString::fromUtf8(text));
        // The box must neither drop nor rewrite a character while the user types.
        EXPECT_EQ(price->text(), QString::fromUtf8(text));
        EXPECT_DOUBLE_EQ(saved(w)["orderDetails"].toObject()["sellingPrice"].toDouble(), value);
        EXPECT_TRUE(answers.asked().empty());
    }
    VertriebTruck *w = openTruck();
    control<NumberEdit>(w, "orderDetails__sellingPrice")->setText("1.234");
    // Opening has already sent requests to this path, so the count before the attempt is compared
    // instead of expecting none.
    const size_t before = requestsTo("qfleet/trucks/7").size();
    EXPECT_FALSE(w->saveTruck());
    EXPECT_EQ(requestsTo("qfleet/trucks/7").size(), before);
    // Exactly one message, so the valid prices saved above must not have asked anything either.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
        << answers.asked()[0].text.toStdString();
}

TEST_F(TruckTest, CustomerNumberTextIsANumberOrRefused) {
    VertriebTruck *w = openTruck();
    // Blanks around the number are dropped, and it is sent as a JSON number, not as text.
    edit(w, "orderDetails__customerId")->setText(" 10002 ");
    EXPECT_EQ(saved(w)["orderDetails"].toObject()["customerId"], QJsonValue(10002));

    // The third character is the letter O, not a zero. The save has to stop before any request,
    // instead of sending part of the number or null.
    edit(w, "orderDetails__customerId")->setText("10O02");
    const size_t before = requestsTo("qfleet/trucks/7").size();
    EXPECT_FALSE(w->saveTruck());
    EXPECT_EQ(requestsTo("qfleet/trucks/7").size(), before);
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().text, "Bitte geben Sie die Kundennummer als Zahl ein.");
}

TEST_F(TruckTest, AUseOutsideTheFiveIsKeptUnlessTheUserPicksOne) {
    std::string json = kTruck;
    // Nine characters are replaced: the seven of storage and its two quotes. The quotes keep the
    // search on a whole JSON string.
    json.replace(json.find("\"storage\""), 9, "\"pool\"");
    VertriebTruck *w = openTruck(json.c_str());
    auto *use = control<QComboBox>(w, "orderDetails__use");
    // No entry fits the loaded value, so nothing is selected. The save takes that as no choice
    // made and leaves pool in the tree; writing the empty selection would lose it.
    EXPECT_EQ(use->currentIndex(), -1);
    EXPECT_EQ(saved(w)["orderDetails"].toObject()["use"].toString(), "pool");
    // Index 4 is the last of the five uses; once picked, it replaces the unknown value.
    use->setCurrentIndex(4);
    EXPECT_EQ(saved(w)["orderDetails"].toObject()["use"].toString(), "demo");
}

TEST_F(TruckTest, TheTenantButtonChangesTheTreeAtOnce) {
    VertriebTruck *w = openTruck();
    // The list has to be ready before the button asks for it. Row 1 counts from zero, so Nord
    // Trucks with id 3 is chosen.
    service.on("mandant", "doGetList",
               ztreply::rows({{{"mandantid", "1"}, {"mandant", "Demo"}},
                              {{"mandantid", "3"}, {"mandant", "Nord Trucks"}}}));
    chooseDialogRow(1);
    control<QToolButton>(w, "btn_mandant")->click();
    EXPECT_EQ(edit(w, "mandant")->text(), "Nord Trucks");
    // Read before any save: the choice is already in the tree, not only in the box.
    EXPECT_EQ(w->truckBag()->bag("mandant")->Item("id").toString(), "3");
    EXPECT_EQ(w->truckBag()->bag("mandant")->Item("label").toString(), "Nord Trucks");
    const QJsonObject m = saved(w)["mandant"].toObject();
    // The service delivers the id as text, but the truck has to be sent with the number 3.
    EXPECT_EQ(m["id"], QJsonValue(3));
    EXPECT_EQ(m["label"].toString(), "Nord Trucks");
}

TEST_F(TruckTest, DateButtonsAndTheCustomerButton) {
    VertriebTruck *w = openTruck();
    calendarAnswers(QDate(2026, 3, 9));
    control<QToolButton>(w, "btn_firstRegistration")->click();
    EXPECT_EQ(edit(w, "firstRegistration")->text(), "2026-03-09");
    // No date stands for a cancelled picker.
    calendarAnswers(std::nullopt);
    control<QToolButton>(w, "btn_deliveryDate")->click();
    EXPECT_EQ(edit(w, "deliveryDate")->text(), "2026-02-16")
        << "a cancelled picker changes nothing";

    // Stands in for the customer selection, which hands its result back through the main window's
    // tag. The part before the # is the customer number, and it is what the service is asked for
    // next.
    windows::registerOpener("Kundenauswahl",
                            [] { mainWindow()->setTag(QStringLiteral("10003#Alpen")); });
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "10003"},
                               {"firma", "Alpen Spedition KG"},
                               {"strasse", "Bergweg"},
                               {"hausnummer", "4a"},
                               {"plz", "83022"},
                               {"ort", "Rosenheim"},
                               {"anvorname", "Anna"},
                               {"anname", "Huber"},
                               {"tel", "08031 1"},
                               {"email", "info@alpen.example"}}}));
    control<QToolButton>(w, "btn_customer")->click();
    EXPECT_EQ(service.last().param("id_kunde"), "10003");
    EXPECT_EQ(edit(w, "orderDetails__customerId")->text(), "10003");
    // Street and house number come as two values and share one box; first and last name are joined
    // in the same way for the contact.
    EXPECT_EQ(edit(w, "orderDetails__street")->text(), "Bergweg 4a");
    EXPECT_EQ(edit(w, "orderDetails__contact")->text(), "Anna Huber");
    EXPECT_EQ(edit(w, "orderDetails__email")->text(), "info@alpen.example");
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__salutation")->currentText(), "Frau")
        << "salutation stays";

    // Cancelled: nothing changes.
    windows::registerOpener("Kundenauswahl", [] { mainWindow()->setTag(QString()); });
    control<QToolButton>(w, "btn_customer")->click();
    EXPECT_EQ(edit(w, "orderDetails__customerId")->text(), "10003");
}

TEST_F(TruckTest, OrderAndWebModulesNameTheTruck) {
    // Set up before the click, so that the order window is only noted, with the id it was called
    // with. The reference lets the test see calls made later.
    auto &orders = record("new:VertriebBestellung", "showOrder");
    VertriebTruck *w = openTruck();
    tool(w, "order")->trigger();
    EXPECT_EQ(orders, (std::vector<QString>{"3001"}));
    tool(w, "notes")->trigger();
    tool(w, "documents")->trigger();
    tool(w, "remind")->trigger();
    // The list keeps the order of the three triggers, so 0 is notes, 1 documents and 2 the
    // reminder.
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=qfleet_truck&object_id=7");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Fahrzeug YV2RT40A8PB123457");
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_FALSE(recorded::at(webModules, 1).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doEdit");
    // This module is given the id as id_object, whereas the notes get it as object_id; the two
    // names must not be made alike.
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=qfleet_truck&id_object=7");
    // The width is passed in twips, so the expected 500 pixels are converted with the same
    // function.
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
}

} // namespace
