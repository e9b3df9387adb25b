// The spare-part order editor, its commands and the order list over the wire.

#include "aftersales_fixture.h"
#include "core/haupt_iface.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/dialogersatzteil.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/aftersales/vertriebersatzteilbestellungliste.h"
#include "support/recorded.h"
#include "support/testfiles.h"
#include "workflow/crmnotice.h"

#include "core/systempfade.h"
#include "core/today.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Maps the key to the label. The tests choose by label and the order sends the key: "Express" is
// chosen, "express" goes into shippingMethodKey.
const char *kMethods = R"({"standard":"Standard","express":"Express"})";
// Partner and customer price differ for both parts, so the price in a new row tells which of the
// two was taken: 18,40 or 27,50 for PX-1.
const char *kParts =
    R"([{"id":101,"plovex":"PX-1","part":"1","label":"Ölfilter","pricePartner":18.4,
   "priceCustomer":27.5},{"id":102,"plovex":"PX-2","label":"Luftfilter","pricePartner":64,
   "priceCustomer":92.9}])";
// One position has a warehouse and one has none, which a save then demands. The key lineNote is
// there to be sent back unchanged. Several tests make variants by replacing pieces of this text;
// if spacing or key order changes here, those replacements find nothing and the tests run with the
// plain order.
const char *kOrder = R"({"id":4711,"orderNumber":"ET-2026/0042","date":"2026-12-01",
  "status":"open","shippingMethod":{"id":"express","label":"Express"},
  "customer":{"id":10023,"company":"Spedition Berg","street":"Hafenweg 3","zip":"20457",
   "city":"Hamburg","country":"DE"},"clerk":"Frau Berg","clerkEmail":"berg@example.org",
  "customerReference":"R-9","vin":"VIN1","note":"","company":"Spedition Berg",
  "street":"Hafenweg 3","zip":"20457","city":"Hamburg","country":"DE",
  "orderPositions":[
   {"id":501,"label":"Ölfilter","plovex":"PX-1","warehouse":{"id":2},"quantity":2,"price":12.5,
    "status":"open","invoiced":true,"lineNote":"bleibt"},
   {"id":502,"label":"Luftfilter","plovex":"PX-2","quantity":1,"price":30,"status":"storno",
    "invoiced":false}]})";

// Opens the editor with a new or a loaded order and works its pickers and cells. The pickers are
// answered through hooks or openers that have to be set before the button is clicked.
class OrderTest : public AfterSalesTest {
protected:
    // The windows are registered by the base set-up. The answers after it are defaults: a test
    // that needs others, such as a filled invoice list, sets them again before it loads an order.
    void SetUp() override {
        AfterSalesTest::SetUp();
        reply("GET", "qfleet/spareparts/shipping-method", kMethods);
        reply("GET", "qfleet/spareparts", kParts);
        service.on("RechnungController", "getList", ztreply::rows({}));
    }
    // The hook belongs to the dialog class and not to one test, so it would otherwise answer the
    // picker in the next test too.
    void TearDown() override {
        DialogErsatzteil::setShowHook({});
        AfterSalesTest::TearDown();
    }
    VertriebErsatzteilBestellung *fresh() {
        return ZTWindow::fresh<VertriebErsatzteilBestellung>();
    }
    VertriebErsatzteilBestellung *newOrder() {
        auto *w = fresh();
        w->addNew();
        return w;
    }
    // Sets the answer first, then loads order 4711 into a new window. Calling it again with
    // another text replaces the answer for that id, so one test can go through several states of
    // the order.
    VertriebErsatzteilBestellung *loaded(const char *json = kOrder) {
        reply("GET", "qfleet/spareparts/order/4711", json);
        auto *w = fresh();
        w->showOrder(4711);
        return w;
    }
    // The picker answers with row n of its search (-1: closed).
    static void pickPart(int n) {
        // The row is captured by value, as the hook runs when a picker is shown, after this
        // function has returned. It stays set, so further clicks on the add button pick the same
        // part.
        DialogErsatzteil::setShowHook([n](DialogErsatzteil &d) {
            if (n < 0) {
                d.close();
                return;
            }
            QLineEdit *s = control<QLineEdit>(&d, "search");
            // Types a search only if the picker opens with an empty field. Both parts have
            // "filter" in their label, and the answer lists PX-1 as row 0 and PX-2 as row 1.
            if (s->text().isEmpty())
                QTest::keyClicks(s, "filter");
            doubleClickRow(control<QTreeWidget>(&d, "ListView1"), n);
        });
    }
    static QTableWidget *grid(QWidget *w) { return control<QTableWidget>(w, "sparepartTable"); }
    // Writes to the item directly and goes past the rules of cellEditable. Tests rely on that to
    // give a loaded position a warehouse, a column the user cannot edit there.
    static void setCell(QWidget *w, int row, int column, const QString &text,
                        const QString &key = {}) {
        QTableWidgetItem *item = grid(w)->item(row, column);
        // The key is stored before the text, so that whatever reacts to the new text finds the
        // matching key. For a warehouse "Galvik" is the text and "2" the key that is sent.
        if (!key.isEmpty())
            item->setData(Qt::UserRole, key);
        item->setText(text);
    }
    static void chooseMethod(QWidget *w, const char *text) {
        QComboBox *m = control<QComboBox>(w, "shippingMethod");
        // A label that is not in the box gives index -1 and clears the choice, so a misspelt one
        // shows up as a missing shipping method.
        m->setCurrentIndex(m->findText(QString::fromUtf8(text)));
    }
    // The customer search answers with customer 10023.
    void customerPickerAnswers(const QString &answer) {
        // Takes the place of the customer search: no window opens, the chosen customer is left in
        // the main window's tag as number and company with # between them.
        windows::registerOpener(QStringLiteral("Kundenauswahl"),
                                [answer] { mainWindow()->setTag(answer); });
        // The address comes from this second lookup. Street and house number arrive apart and are
        // shown joined, as "Hafenweg 3".
        service.on("KundenController", "getKunde",
                   ztreply::rows({{{"kdnr", "10023"},
                                   {"freiekdnr", "D-77"},
                                   {"firma", "Spedition Berg"},
                                   {"strasse", "Hafenweg"},
                                   {"hausnummer", "3"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"land", "DE"},
                                   {"email", "info@berg.example"}}}));
    }
    // The action must exist in the window: the result of the search is used without a check, so a
    // mistyped key ends the run instead of failing one test.
    static bool enabled(QWidget *w, const char *key) {
        return w->findChild<QAction *>(QString::fromLatin1(key))->isEnabled();
    }
    static bool visible(QWidget *w, const char *key) {
        return w->findChild<QAction *>(QString::fromLatin1(key))->isVisible();
    }
    static QStringList editableColumns(VertriebErsatzteilBestellung *w, int row) {
        // The position in this table is the column number, so it has to follow the order of the
        // grid's columns. The loop below counts the same eight.
        static const char *names[] = {"Plovex", "Bezeichnung", "Lager",     "Anzahl",
                                      "Preis",  "Status",      "Berechnet", "id"};
        QStringList out;
        for (int c = 0; c < 8; ++c)
            if (w->cellEditable(row, c))
                out << QLatin1String(names[c]);
        return out;
    }
};

// Each case prepares a new order, saves it and expects one message or a sent order. Together they
// fix the sequence: shipping method, customer, at least one row, then row by row the quantity, the
// warehouse and the price.
TEST_F(OrderTest, SaveChecksComeInOrderAndReadAnOpenCellEditor) {
    // Needed by the case that passes: the save posts the order and then loads it under the id from
    // the answer.
    reply("POST", "qfleet/spareparts/order/", R"({"id":4711})");
    reply("GET", "qfleet/spareparts/order/4711", kOrder);
    customerPickerAnswers("10023#Spedition Berg");
    struct Case {
        const char *name;
        std::function<void(VertriebErsatzteilBestellung *)> setUp;
        QString message; // empty: the order is sent
    };
    // Fills in all that comes before the row checks and adds one part. The row has its price from
    // the part but no warehouse yet, so each case only sets the cells it is about.
    const auto full = [this](VertriebErsatzteilBestellung *w) {
        chooseMethod(w, "Express");
        control<QToolButton>(w, "btnCustomerSelect")->click();
        pickPart(0);
        control<QToolButton>(w, "btnAddSparepart")->click();
    };
    const std::vector<Case> cases = {
        {"nothing entered", [](auto *) {}, "Bitte wählen Sie die Versandmethode"},
        {"no customer", [](auto *w) { chooseMethod(w, "Standard"); },
         "Bitte wählen Sie einen Kunden oder Partner"},
        {"no row",
         [&](auto *w) {
             chooseMethod(w, "Standard");
             control<QToolButton>(w, "btnCustomerSelect")->click();
         },
         "Bitte erfassen Sie mindestens eine Bestellposition"},
        {"quantity 0 without warehouse",
         [&](auto *w) {
             full(w);
             // Quantity and warehouse are both missing here, and the message names the quantity,
             // which shows that it is checked first.
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "0");
         },
         "Bitte erfassen Sie für jede Bestellposition die Anzahl"},
        {"no warehouse",
         [&](auto *w) {
             full(w);
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "2");
         },
         "Bitte erfassen Sie für jede Bestellposition das Lager"},
        {"empty price",
         [&](auto *w) {
             full(w);
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "2");
             setCell(w, 0, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
             // An empty price is refused, while the case with "0" further down is sent: a free
             // position is allowed, a forgotten price is not.
             setCell(w, 0, VertriebErsatzteilBestellung::Preis, "");
         },
         "Bitte erfassen Sie für jede Bestellposition den Preis"},
        {"the first row with a fault decides, within it the quantity first",
         [&](auto *w) {
             full(w);
             // The hook set in the preparation is still in place and picks the same part for a
             // second row.
             control<QToolButton>(w, "btnAddSparepart")->click();
             // Row 0 has a quantity but no warehouse, row 1 a warehouse but no quantity. Checking
             // all quantities first would name the quantity of row 1; the expected message is the
             // warehouse of row 0.
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "2");
             setCell(w, 1, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
         },
         "Bitte erfassen Sie für jede Bestellposition das Lager"},
        {"price 0 passes",
         [&](auto *w) {
             full(w);
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "2");
             setCell(w, 0, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
             setCell(w, 0, VertriebErsatzteilBestellung::Preis, "0");
         },
         ""},
        {"open editor holds 0",
         [&](auto *w) {
             full(w);
             setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "2");
             setCell(w, 0, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
             QTableWidget *g = grid(w);
             // The cell holds 2, and 0 is typed into its editor without leaving it. A save that
             // read the cell alone would send the order, so the message proves that the open
             // editor is read.
             g->setCurrentCell(0, VertriebErsatzteilBestellung::Anzahl);
             QTest::keyClick(g, Qt::Key_Return);
             auto *editor = g->findChild<QLineEdit *>();
             ASSERT_NE(editor, nullptr);
             editor->selectAll();
             QTest::keyClicks(editor, "0");
         },
         "Bitte erfassen Sie für jede Bestellposition die Anzahl"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Windows and answers are shared by the cases, so the requests are dropped to count those
        // of this case alone.
        rest.server().clearRequests();
        auto *w = newOrder();
        c.setUp(w);
        const bool saved = w->saveOrder();
        EXPECT_EQ(saved, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
            // The trailing slash belongs to the path for new orders. Loading the saved order goes
            // to another path and is not counted here.
            EXPECT_EQ(requestsTo("qfleet/spareparts/order/").size(), 1u);
        } else {
            // Comparing the whole list also shows that the checks stop at the first fault and do
            // not go on to report the next one.
            EXPECT_EQ(answers.texts(), std::vector<QString>({c.message}));
            EXPECT_EQ(answers.asked().at(0).title, "Fehler");
            EXPECT_TRUE(requestsTo("qfleet/spareparts/order/").empty());
        }
        w->closeWindow();
        settle();
    }
}

// Follows a new order from the typed fields to the exact body, and then checks that the window
// shows the order as loaded from the server.
TEST_F(OrderTest, NewOrderBodyForAnEndCustomer) {
    customerPickerAnswers("10023#Spedition Berg");
    reply("POST", "qfleet/spareparts/order/", R"({"id":4711})");
    reply("GET", "qfleet/spareparts/order/4711", kOrder);
    auto *w = newOrder();
    chooseMethod(w, "Express");
    // The zip is entered before the customer is chosen and differs from the customer's 20457, so
    // the check can tell a kept value from a filled one. The empty street is filled from the
    // customer.
    control<QLineEdit>(w, "zip")->setText("99999"); // typed before: kept
    // Unlike the zip, this address is replaced by the customer's, although it was entered before.
    control<QLineEdit>(w, "clerkEmail")->setText("alt@example.org");
    control<QToolButton>(w, "btnCustomerSelect")->click();
    EXPECT_EQ(control<QLineEdit>(w, "customer_street")->text(), "Hafenweg 3");
    EXPECT_EQ(control<QLineEdit>(w, "customer_debitor")->text(), "D-77");
    EXPECT_EQ(control<QLineEdit>(w, "street")->text(), "Hafenweg 3");
    EXPECT_EQ(control<QLineEdit>(w, "zip")->text(), "99999");
    EXPECT_EQ(control<QLineEdit>(w, "clerkEmail")->text(), "info@berg.example");
    pickPart(0);
    control<QToolButton>(w, "btnAddSparepart")->click();
    // No partner is chosen, so the row takes priceCustomer 27.5 and not pricePartner 18.4.
    EXPECT_EQ(grid(w)->item(0, VertriebErsatzteilBestellung::Preis)->text(), "27,50");
    setCell(w, 0, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
    setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "3");
    ASSERT_TRUE(w->saveOrder());
    const auto posts = requestsTo("qfleet/spareparts/order/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(recorded::at(posts, 0).method, "POST");
    // The sequence of the keys is read from the raw body, because a parsed QJsonObject sorts its
    // keys. An order for an end customer has no idMandant.
    EXPECT_EQ(keysInOrder(recorded::at(posts, 0).body),
              QStringList({"idCustomer", "clerk", "clerkEmail", "customerReference", "vin",
                           "company", "street", "zip", "city", "country", "note",
                           "shippingMethodKey", "orderPositions"}));
    const QJsonObject b = body(recorded::at(posts, 0));
    // The number comes as text from the search, "10023", and has to leave as a JSON number.
    EXPECT_TRUE(b["idCustomer"].isDouble());
    EXPECT_EQ(b["idCustomer"].toInt(), 10023);
    EXPECT_EQ(b["shippingMethodKey"], "express");
    EXPECT_EQ(b["clerk"], "");
    // Checked as text, since this fixes the order of the keys and the spelling 27.5 as well. The
    // warehouse is sent twice, as an object with its id and as warehouseId.
    EXPECT_TRUE(QString::fromUtf8(recorded::at(posts, 0).body)
                    .contains(R"("orderPositions":[{"status":"open","label":"Ölfilter",)"
                              R"("plovex":"PX-1","sparePartId":101,"quantity":3,)"
                              R"("warehouse":{"id":2},"price":27.5,"warehouseId":2}])"))
        << recorded::at(posts, 0).body.toStdString();
    const QJsonObject p = b["orderPositions"].toArray().at(0).toObject();
    EXPECT_EQ(p["status"], "open");
    EXPECT_EQ(p["sparePartId"].toInt(), 101);
    EXPECT_EQ(p["quantity"].toInt(), 3);
    EXPECT_EQ(p["warehouse"].toObject()["id"].toInt(), 2);
    EXPECT_EQ(p["warehouseId"].toInt(), 2);
    EXPECT_DOUBLE_EQ(p["price"].toDouble(), 27.5);
    // The saved order is shown: header locked, buttons hidden.
    EXPECT_EQ(control<QLineEdit>(w, "orderNumber")->text(), "ET-2026/0042");
    EXPECT_TRUE(control<QLineEdit>(w, "street")->isReadOnly());
    EXPECT_FALSE(control<QToolButton>(w, "btnCustomerSelect")->isVisible());
    EXPECT_FALSE(control<QComboBox>(w, "shippingMethod")->isEnabled());
}

// The same order is sent three times, and each answer lacks a usable id; 0 counts as none. The
// status stays "Neu" and row and customer remain, so the user can still see what was sent.
TEST_F(OrderTest, ANewOrderAnsweredWithoutItsIdStaysAsTypedAndSaysSo) {
    customerPickerAnswers("10023#Spedition Berg");
    auto *w = newOrder();
    chooseMethod(w, "Express");
    control<QToolButton>(w, "btnCustomerSelect")->click();
    pickPart(0);
    control<QToolButton>(w, "btnAddSparepart")->click();
    setCell(w, 0, VertriebErsatzteilBestellung::Lager, "Galvik", "2");
    setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "3");
    for (const char *answer : {"{}", "[]", R"({"id":0})"}) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("POST", "qfleet/spareparts/order/", answer);
        EXPECT_FALSE(w->saveOrder());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.startsWith(
            "Die neue Ersatzteil-Bestellung wurde gesendet, aber die Antwort des Servers enthält "
            "keinen Datensatz."));
        EXPECT_EQ(control<QLineEdit>(w, "status")->text(), "Neu");
        EXPECT_EQ(grid(w)->rowCount(), 1);
        EXPECT_EQ(control<QLineEdit>(w, "customerId")->text(), "10023");
    }
}

// Both ways end on row 1, so both must give PX-2 at the customer price of 92,90.
TEST_F(OrderTest, APartChosenByDoubleClickOrEnterBecomesTheNewRow) {
    reply("POST", "qfleet/spareparts/order/", R"({"id":4711})");
    reply("GET", "qfleet/spareparts/order/4711", kOrder);
    const struct {
        const char *way;
        std::function<void(QTreeWidget *)> choose;
    } ways[] = {{"double-click", [](QTreeWidget *list) { doubleClickRow(list, 1); }},
                {"Enter", [](QTreeWidget *list) {
                     list->setFocus();
                     // Starts on row 0 and moves down by one, so that Return has to take the row
                     // reached by the keyboard and not simply the first.
                     list->setCurrentItem(list->topLevelItem(0));
                     QTest::keyClick(list, Qt::Key_Down);
                     QTest::keyClick(list, Qt::Key_Return);
                 }}};
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        auto *order = newOrder();
        // The case is captured by reference, which holds because the picker is shown and closed
        // within this round. The search is emptied first, so the outcome does not depend on a text
        // the picker opens with.
        DialogErsatzteil::setShowHook([&w](DialogErsatzteil &d) {
            QLineEdit *search = control<QLineEdit>(&d, "search");
            search->clear();
            QTest::keyClicks(search, "filter");
            w.choose(control<QTreeWidget>(&d, "ListView1"));
            EXPECT_TRUE(d.isHidden()) << "the choice ends the picker";
        });
        control<QToolButton>(order, "btnAddSparepart")->click();
        ASSERT_EQ(grid(order)->rowCount(), 1);
        EXPECT_EQ(grid(order)->item(0, VertriebErsatzteilBestellung::Plovex)->text(), "PX-2");
        EXPECT_EQ(grid(order)->item(0, VertriebErsatzteilBestellung::Preis)->text(), "92,90");
        order->closeWindow();
        settle();
    }
}

// The partner is found in three steps: the tenant list gives id 3, the tenant record gives its
// customer number 20077, and that number gives the customer. The order then carries both numbers.
TEST_F(OrderTest, PartnerOrderSendsTheTenantAndItsOwnCustomerNumber) {
    service.on("mandant", "doGetList",
               ztreply::rows({{{"mandantid", "3"}, {"mandant", "Süd Nutzfahrzeuge AG"}}}));
    service.on("mandant", "doGetMandant", ztreply::rows({{{"kundennr", "20077"}}}));
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "20077"}, {"firma", "Süd Nutzfahrzeuge AG"}}}));
    reply("POST", "qfleet/spareparts/order/", R"({"id":4711})");
    reply("GET", "qfleet/spareparts/order/4711", kOrder);
    auto *w = newOrder();
    chooseMethod(w, "Standard");
    pickPart(1);
    // This row comes before the partner is chosen and keeps its 92,90 afterwards. Choosing a
    // partner changes the price of rows added later, not of those already in the grid.
    control<QToolButton>(w, "btnAddSparepart")->click(); // before the partner: customer price
    chooseDialogRow(0);
    control<QToolButton>(w, "btnMandantSelect")->click();
    // The choice is over, so the hook is removed and cannot answer a later dialog.
    Dialog::setShowHook({});
    EXPECT_EQ(control<QLineEdit>(w, "idMandant")->text(), "Süd Nutzfahrzeuge AG");
    EXPECT_FALSE(control<QToolButton>(w, "btnCustomerSelect")->isVisible());
    pickPart(0);
    control<QToolButton>(w, "btnAddSparepart")->click(); // now the partner price
    EXPECT_EQ(grid(w)->item(0, VertriebErsatzteilBestellung::Preis)->text(), "92,90");
    EXPECT_EQ(grid(w)->item(1, VertriebErsatzteilBestellung::Preis)->text(), "18,40");
    for (int r = 0; r < 2; ++r) {
        setCell(w, r, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
        setCell(w, r, VertriebErsatzteilBestellung::Anzahl, "1");
    }
    ASSERT_TRUE(w->saveOrder());
    const QJsonObject b = body(requestsTo("qfleet/spareparts/order/").at(0));
    EXPECT_EQ(b["idMandant"].toInt(), 3);
    EXPECT_EQ(b["idCustomer"].toInt(), 20077);
    // Only the start of the body is compared here: for a partner order idMandant stands in front,
    // and idCustomer follows.
    EXPECT_EQ(keysInOrder(requestsTo("qfleet/spareparts/order/").at(0).body).mid(0, 2),
              QStringList({"idMandant", "idCustomer"}));
}

// Covers the three kinds of row in one save: row 0 loaded and changed, row 1 loaded without a
// warehouse, row 2 added now. The header is locked, so nothing of it is sent.
TEST_F(OrderTest, ExistingOrderSendsOnlyIdAndPositions) {
    auto *w = loaded();
    pickPart(1);
    control<QToolButton>(w, "btnAddSparepart")->click();
    setCell(w, 0, VertriebErsatzteilBestellung::Anzahl, "5");
    // The text is for the user and the key for the server: the body must hold "deferred", not
    // "Verzögert".
    setCell(w, 0, VertriebErsatzteilBestellung::Status, "Verzögert", "deferred");
    setCell(w, 1, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
    setCell(w, 2, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
    setCell(w, 2, VertriebErsatzteilBestellung::Anzahl, "4");
    reply("PATCH", "qfleet/spareparts/order/4711", R"({"id":4711})");
    ASSERT_TRUE(w->saveOrder());
    std::vector<RecordedRequest> patches;
    // Loading and saving an order use the same path, so the method has to separate them.
    for (const RecordedRequest &r : requestsTo("qfleet/spareparts/order/4711"))
        if (r.method == "PATCH")
            patches.push_back(r);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(keysInOrder(recorded::last(patches).body), QStringList({"id", "orderPositions"}));
    const QJsonArray positions = body(recorded::last(patches))["orderPositions"].toArray();
    ASSERT_EQ(positions.size(), 3);
    const QJsonObject first = positions[0].toObject();
    EXPECT_EQ(first["id"].toInt(), 501);
    // Neither value was touched in the grid. They have to come back as loaded, since the positions
    // are sent whole; lineNote stands for keys the window does not show.
    EXPECT_EQ(first["invoiced"], true);
    EXPECT_EQ(first["lineNote"], "bleibt");
    EXPECT_EQ(first["status"], "deferred");
    EXPECT_EQ(first["quantity"].toInt(), 5);
    // The loaded position has the warehouse as an object alone. The number 2 is derived from it
    // for the body.
    EXPECT_EQ(first["warehouseId"].toInt(), 2);
    // A loaded position without a warehouse gets one.
    EXPECT_EQ(positions[1].toObject()["warehouse"].toObject()["id"].toInt(), 1);
    const QJsonObject added = positions[2].toObject();
    // A row without an id is a new one. It names its part by sparePartId instead and starts as
    // "open".
    EXPECT_FALSE(added.contains("id"));
    EXPECT_EQ(added["sparePartId"].toInt(), 102);
    EXPECT_EQ(added["status"], "open");
    EXPECT_EQ(added["warehouseId"].toInt(), 1);
    EXPECT_DOUBLE_EQ(added["price"].toDouble(), 92.9);
}

// The raw text of the price of every position in a body, as the server reads it.
QStringList sentPrices(const QByteArray &body) {
    QStringList out;
    // Takes all up to the next comma or brace. The raw text matters: read as a number, 1234567.89
    // and a rounded spelling such as 1.23457e+06 would be harder to tell apart from the test's
    // output.
    static const QRegularExpression price(QStringLiteral(R"("price":([^,}]*))"));
    for (auto m = price.globalMatch(QString::fromUtf8(body)); m.hasNext();)
        out << m.next().captured(1);
    return out;
}

// A price goes from the server's number to the grid's German text and back to a number. Neither
// the thousands points nor the size of the amount may change it on the way.
TEST_F(OrderTest, PricesKeepTheirValueAsShownAndAsTyped) {
    const QByteArray large = QByteArray(kOrder)
                                 .replace(R"("price":12.5)", R"("price":1234.5)")
                                 .replace(R"("price":30)", R"("price":1234567.89)");
    reply("PATCH", "qfleet/spareparts/order/4711", R"({"id":4711})");
    // Reads the requests anew on each call, so it can be used after each save. Loads of the same
    // path are left out.
    const auto patches = [this] {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : requestsTo("qfleet/spareparts/order/4711"))
            if (r.method == "PATCH")
                out.push_back(r);
        return out;
    };
    {
        SCOPED_TRACE("as the grid shows them, saved untouched");
        auto *w = loaded(large.constData());
        EXPECT_EQ(grid(w)->item(0, VertriebErsatzteilBestellung::Preis)->text(), "1.234,50");
        EXPECT_EQ(grid(w)->item(1, VertriebErsatzteilBestellung::Preis)->text(), "1.234.567,89");
        // Row 1 is loaded without a warehouse, and the save would be refused for that reason
        // before the prices could be compared.
        setCell(w, 1, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
        ASSERT_TRUE(w->saveOrder());
        EXPECT_EQ(sentPrices(recorded::last(patches()).body),
                  QStringList({"1234.5", "1234567.89"}));
        w->closeWindow();
        settle();
    }
    struct Typed {
        const char *text;
        const char *shown;
        const char *sent;
    };
    // Grouping by points, by blanks or not at all gives the same amount. In "12.50" the point is
    // followed by two digits and can only be a decimal point; three digits would leave it open, as
    // the next test shows.
    const Typed typed[] = {
        {"1234,50", "1.234,50", "1234.5"},
        {"1.234,50", "1.234,50", "1234.5"},
        {"1 234,50", "1.234,50", "1234.5"},
        {"1234567,89", "1.234.567,89", "1234567.89"},
        {"1.234.567,89", "1.234.567,89", "1234567.89"},
        {"1234", "1.234,00", "1234"},
        {"12.50", "12,50", "12.5"},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.text);
        rest.server().clearRequests();
        auto *w = loaded();
        setCell(w, 1, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
        QTableWidget *g = grid(w);
        g->setCurrentCell(0, VertriebErsatzteilBestellung::Preis);
        // Entered through the cell's editor and not with setCell, because the text takes its shown
        // form when the edit ends: "1234" becomes "1.234,00".
        QTest::keyClick(g, Qt::Key_Return);
        auto *editor = g->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(t.text));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the edit ends queued
        EXPECT_EQ(g->item(0, VertriebErsatzteilBestellung::Preis)->text(), t.shown);
        ASSERT_TRUE(w->saveOrder());
        EXPECT_TRUE(answers.asked().empty());
        // Only the first position was typed into. value(0) gives an empty text when no price was
        // sent, so such a case fails here without ending the run.
        EXPECT_EQ(sentPrices(recorded::last(patches()).body).value(0), t.sent);
        w->closeWindow();
        settle();
    }
}

TEST_F(OrderTest, APriceThatCouldMeanTwoAmountsIsRefusedNamingBoth) {
    struct Case {
        int column;
        const char *text;
        const char *readings;
    };
    // In "1.234" the point may group thousands or start the decimals, so both readings are
    // offered. The quantity column follows the same rule. "12,5,0" has no reading at all, and the
    // message quotes just the text.
    const Case cases[] = {
        {VertriebErsatzteilBestellung::Preis, "1.234", "„1.234“: 1.234,00 oder 1,234"},
        {VertriebErsatzteilBestellung::Anzahl, "1.000", "„1.000“: 1.000,00 oder 1,000"},
        {VertriebErsatzteilBestellung::Preis, "12,5,0", "„12,5,0“"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        answers.clear();
        rest.server().clearRequests();
        auto *w = loaded();
        setCell(w, 1, VertriebErsatzteilBestellung::Lager, "Morvane", "1");
        setCell(w, 0, c.column, QString::fromUtf8(c.text));
        EXPECT_FALSE(w->saveOrder());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, "Betrag");
        EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(c.readings)))
            << answers.asked()[0].text.toStdString();
        // The load of the order went to the same path and may be there. What must be missing is a
        // PATCH.
        for (const RecordedRequest &r : requestsTo("qfleet/spareparts/order/4711"))
            EXPECT_NE(r.method, "PATCH");
        // The cursor is placed in the column of the refused entry, so the user can correct it at
        // once.
        EXPECT_EQ(grid(w)->currentColumn(), c.column);
        w->closeWindow();
        settle();
    }
}

// Goes through three states, new, open and closed, with a new window for each. Row rights and
// commands both depend on the state, and for added rows also on not having been saved yet.
TEST_F(OrderTest, EditabilityFollowsTheOrderState) {
    // New: only save.
    auto *w = newOrder();
    EXPECT_EQ(control<QLineEdit>(w, "date")->text(), today().toString("yyyy-MM-dd"));
    EXPECT_EQ(control<QLineEdit>(w, "status")->text(), "Neu");
    EXPECT_FALSE(control<QLineEdit>(w, "vin")->isReadOnly());
    for (const char *key :
         {"export_order", "inquire", "finish", "storno", "invoice", "notes", "documents", "remind"})
        EXPECT_FALSE(enabled(w, key)) << key;
    EXPECT_TRUE(enabled(w, "save"));
    EXPECT_FALSE(visible(w, "edit"));

    // Open: loaded rows quantity, price, status (a cancelled one too); added rows
    // warehouse, quantity, price.
    w = loaded();
    EXPECT_EQ(editableColumns(w, 0), QStringList({"Anzahl", "Preis", "Status"}));
    EXPECT_EQ(editableColumns(w, 1), QStringList({"Anzahl", "Preis", "Status"}));
    // The order gives no warehouse for row 1 and only the id 2 for row 0, so the name "Galvik" in
    // the next check has been looked up.
    EXPECT_EQ(grid(w)->item(1, VertriebErsatzteilBestellung::Lager)->text(), "");
    EXPECT_EQ(grid(w)->item(0, VertriebErsatzteilBestellung::Lager)->text(), "Galvik");
    EXPECT_EQ(grid(w)->item(1, VertriebErsatzteilBestellung::Status)->text(), "Storniert");
    pickPart(0);
    control<QToolButton>(w, "btnAddSparepart")->click();
    // An added row differs from a loaded one in two columns: its warehouse can be chosen, its
    // status cannot, as it stays "neu" until it is saved.
    EXPECT_EQ(editableColumns(w, 2), QStringList({"Lager", "Anzahl", "Preis"}));
    EXPECT_EQ(grid(w)->item(2, VertriebErsatzteilBestellung::Status)->text(), "neu");
    EXPECT_TRUE(enabled(w, "finish"));
    EXPECT_FALSE(enabled(w, "inquire")); // no partner
    EXPECT_FALSE(visible(w, "edit"));

    // Closed: nothing editable, no add button, "Bearbeiten" shown.
    QByteArray closed(kOrder);
    // Matches the status of the order alone, because in the positions another key follows it. The
    // first position therefore stays open, and its cells must still be locked, as the order
    // decides. The same step adds the partner.
    closed.replace(R"("status":"open","shippingMethod")",
                   R"("status":"completed","mandant":{"id":3,"label":"Süd"},"shippingMethod")");
    w = loaded(closed.constData());
    EXPECT_TRUE(editableColumns(w, 0).isEmpty());
    EXPECT_TRUE(control<QToolButton>(w, "btnAddSparepart")->isHidden());
    EXPECT_TRUE(visible(w, "edit"));
    EXPECT_FALSE(visible(w, "finish"));
    EXPECT_FALSE(visible(w, "storno"));
    EXPECT_FALSE(visible(w, "export_order"));
    EXPECT_TRUE(enabled(w, "inquire")); // a partner order, also when closed
    EXPECT_EQ(control<QLineEdit>(w, "idMandant")->text(), "Süd");
}

// An editor may open through the keyboard or through one click, but just on cells of a data row
// that are editable. The second half checks which keys copy the selection.
TEST_F(OrderTest, EditorsOpenOnlyOnDataRowsAndCtrlCCopies) {
    auto *w = loaded();
    QTableWidget *g = grid(w);
    // Enter without a current data row and a click on the header open nothing.
    g->setCurrentCell(-1, -1);
    QTest::keyClick(g, Qt::Key_Return);
    // Aims five pixels into the header of the fourth column, Anzahl, which is editable in the rows
    // below. The click must not be taken for one on a cell.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    EXPECT_FALSE(w->cellEditorOpen());
    EXPECT_EQ(g->findChild<QLineEdit *>(), nullptr);
    // A read-only cell opens nothing, a white one opens its editor.
    g->setCurrentCell(0, VertriebErsatzteilBestellung::Lager);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(w->cellEditorOpen());
    // A single click is enough to open the editor of the status cell, which is a box and not a
    // text field.
    const QRect cell = g->visualItemRect(g->item(0, VertriebErsatzteilBestellung::Status));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(w->cellEditorOpen());
    auto *box = g->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 5);
    // The return value is left unread, as the save is called here for its effect on the open
    // editor.
    w->saveOrder(); // ends the edit
    settle();
    // Copy: Ctrl+C alone.
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    // A known text shows that Ctrl+Shift+C leaves the clipboard alone; an empty clipboard could
    // not tell.
    QGuiApplication::clipboard()->setText("vorher");
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    // Cells are parted by tabs and rows by CR LF, with no break after the last row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "PX-1\tÖlfilter\r\nPX-2\tLuftfilter");
}

// The same command is run twice, first cancelled and then confirmed, so the question alone must
// not send anything.
TEST_F(OrderTest, StatusCommandsAskThenPatchAndReload) {
    auto *w = loaded();
    reply("PATCH", "qfleet/spareparts/order/4711/status/storno", "{}");
    // The reply to the question is queued before the click, because the question comes up while
    // the command runs.
    answers.push(ZTBox::vbCancel);
    clickTool(w, "storno");
    EXPECT_TRUE(requestsTo("qfleet/spareparts/order/4711/status/storno").empty());
    EXPECT_EQ(answers.asked().at(0).title, "Bestellung stornieren?");
    // Counted before the confirmed command, so that one more load of the order afterwards is the
    // reload.
    const size_t loads = requestsTo("qfleet/spareparts/order/4711").size();
    QByteArray cancelled(kOrder);
    // Replaces each place it finds, so the open position becomes cancelled together with the
    // order. The answer is set before the click, since the window loads the order again right
    // after the PATCH.
    cancelled.replace(R"("status":"open")", R"("status":"storno")");
    reply("GET", "qfleet/spareparts/order/4711", cancelled.toStdString());
    answers.push(ZTBox::vbOK);
    clickTool(w, "storno");
    const auto patches = requestsTo("qfleet/spareparts/order/4711/status/storno");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(recorded::at(patches, 0).method, "PATCH");
    // The new status stands in the path, and no body goes with it.
    EXPECT_TRUE(recorded::at(patches, 0).body.isEmpty());
    EXPECT_EQ(requestsTo("qfleet/spareparts/order/4711").size(), loads + 1);
    EXPECT_TRUE(visible(w, "edit"));
    EXPECT_EQ(answers.asked().at(1).text,
              "Soll diese Bestellung wirklich storniert werden? Alle Positionen werden als "
              "storniert markiert.");
}

// Gathers what hangs on a saved order: its invoices, the inquiry to the partner and the pages
// opened for it. Each must get the id 4711 in the form it expects.
TEST_F(OrderTest, InquiryPagesAndInvoices) {
    QByteArray partner(kOrder);
    // The inquiry is offered for partner orders only, so a partner is added. The replaced text
    // also occurs in the first position, which gets the same key; it plays no part in this test.
    partner.replace(R"("status":"open",)", R"("status":"open","mandant":{"id":3,"label":"Süd"},)");
    // Replaces the empty list of the set-up, before the order is loaded. R-2 comes first here and
    // last in the window, so the sorting is visible.
    service.on("RechnungController", "getList",
               ztreply::rows({{{"rechnungnr_frei", "R-2"},
                               {"datum", "2026-12-05"},
                               {"kunde", "Berg"},
                               {"plz", "20457"},
                               {"ort", "Hamburg"},
                               {"netto", "125.5"},
                               {"currency", "EUR"},
                               {"rechnungsnr", "88"}},
                              {{"rechnungnr_frei", "R-1"},
                               {"datum", "2026-12-02"},
                               {"kunde", "Berg"},
                               {"plz", "10115"},
                               {"ort", "Berlin"},
                               {"netto", "10"},
                               {"currency", "EUR"},
                               {"rechnungsnr", "87"}}}));
    auto &shown = record("showrechnung", "rechshow");
    auto &invoices = record("new:showrechnung", "makeQfleetSparepartInvoice");
    auto *w = loaded(partner.constData());
    const auto calls = service.requests();
    // The request for the invoices is the last call to the service while the order loads, and it
    // asks by the kind of object and its id.
    const ClientRequest &list = recorded::last(calls);
    EXPECT_EQ(list.param("object"), "qfleet_spare_part_order");
    EXPECT_EQ(list.param("objectId"), "4711");
    QTreeWidget *invoiceList = control<QTreeWidget>(w, "invoiceList");
    EXPECT_EQ(column(invoiceList, 3), QStringList({"10115", "20457"})); // sorted by "PLZ"
    EXPECT_EQ(column(invoiceList, 5), QStringList({"10,00", "125,50"}));
    // The page with the invoices is brought to the front first, since the double-click needs the
    // place of the row on the screen.
    control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(1);
    doubleClickRow(invoiceList, 1);
    // Row 1 is R-2 after sorting. The window is opened with the internal number 88, not with the
    // number shown to the user.
    EXPECT_EQ(shown, std::vector<QString>({"88"}));
    clickTool(w, "invoice");
    EXPECT_EQ(invoices, std::vector<QString>({"4711"}));

    // Inquiry: cancel sends nothing, OK posts note, title and isPublic.
    reply("POST", "notices/qfleet_spare_part_order/4711", "{}");
    // The notice dialog is answered by a hook as well. Rejecting it must leave the server without
    // a request.
    crmNotice::setShowHook([](crmNotice &d) { d.reject(); });
    clickTool(w, "inquire");
    EXPECT_TRUE(requestsTo("notices/qfleet_spare_part_order/4711").empty());
    crmNotice::setShowHook([](crmNotice &d) {
        d.findChild<QPlainTextEdit *>()->setPlainText("Bitte Liefertermin bestätigen, danke.");
        d.accept();
    });
    clickTool(w, "inquire");
    // Removed again, because it belongs to the dialog class and would answer later notices too.
    crmNotice::setShowHook({});
    const auto posts = requestsTo("notices/qfleet_spare_part_order/4711");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(keysInOrder(recorded::at(posts, 0).body),
              QStringList({"notice", "title", "isPublic"}));
    EXPECT_EQ(body(recorded::at(posts, 0))["title"], "Rückfrage");
    EXPECT_EQ(body(recorded::at(posts, 0))["isPublic"], true);

    // Pages: the reminder takes id_object, notes and documents object_id.
    for (const char *key : {"notes", "documents", "remind"})
        clickTool(w, key);
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=qfleet_spare_part_order&object_id=4711");
    // The notes share one window, the documents in the next entry do not.
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Bestellung ET-2026/0042");
    EXPECT_EQ(recorded::at(webModules, 1).params, "object=qfleet_spare_part_order&object_id=4711");
    EXPECT_FALSE(recorded::at(webModules, 1).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=qfleet_spare_part_order&id_object=4711");
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_GT(recorded::at(webModules, 2).widthTwips, 0);
}

// Three things are kept apart: a cancelled dialog changes nothing, a chosen folder is remembered
// even if the export fails, and the order is loaded again after the request whatever its result.
TEST_F(OrderTest, ExportProposesTheNumberAndReloadsAlsoAfterAFailure) {
    QTemporaryDir dir;
    auto *w = loaded();
    // Scripted with the full path including /api, which the shorter reply helper is not given.
    rest.script("GET", "/api/qfleet/spareparts/order/4711/galvik",
                {500, R"({"message":"kein Export"})", "application/json", {}});
    const size_t loads = requestsTo("qfleet/spareparts/order/4711").size();
    // No value stands for a file dialog that was cancelled. The setting stays unset and the order
    // is not loaded again.
    fileAnswers.push_back(std::nullopt);
    clickTool(w, "export_order");
    // The order number ET-2026/0042 holds a slash, which would be read as a folder in a file name,
    // so it becomes an underscore.
    EXPECT_EQ(fileDialogs.at(0).fileName, "ET-2026_0042.xlsx"); // no separator from the server
    EXPECT_EQ(fileDialogs.at(0).initialFolder,
              SystemPfade::spezialOrdnerPfad(SystemPfade::Personal));
    EXPECT_EQ(getSetting("Options", "PathQfleetOrderExport", "none"), "none");
    EXPECT_EQ(requestsTo("qfleet/spareparts/order/4711").size(), loads);
    fileAnswers.push_back(dir.filePath("x.xlsx"));
    clickTool(w, "export_order");
    // The folder is stored, not the whole file name, so the next export can start there.
    EXPECT_EQ(getSetting("Options", "PathQfleetOrderExport"), dir.path());
    EXPECT_EQ(requestsTo("qfleet/spareparts/order/4711/galvik").at(0).header("accept"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    // The answer was an error, so no file may be left behind under the chosen name.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.xlsx")));
    EXPECT_EQ(requestsTo("qfleet/spareparts/order/4711").size(), loads + 1);
}

// The window has shown order 4711 before, so after the failed load it must not go on offering to
// save or change that one.
TEST_F(OrderTest, AFailedLoadDisablesSaveAndCommands) {
    auto *w = loaded();
    reply("GET", "qfleet/spareparts/order/4712", R"({"message":"nicht gefunden"})", 404);
    w->showOrder(4712);
    for (const char *key : {"save", "export_order", "finish", "storno", "invoice", "notes"})
        EXPECT_FALSE(enabled(w, key)) << key;
    rest.server().clearRequests();
    EXPECT_FALSE(w->saveOrder());
    // Called directly, past the disabled action, so the window itself has to refuse a command
    // while no order is loaded.
    w->runCommand("finish");
    EXPECT_EQ(rest.server().requestCount(), 0u);
    // Refused ids never reach the server.
    EXPECT_FALSE(windows::call("new:VertriebErsatzteilBestellung", "showOrder", Variant("1/x")));
    EXPECT_TRUE(windows::call("VertriebErsatzteilBestellung", "showOrder", Variant(" 4711 ")));
}

TEST_F(OrderTest, ListFiltersAndOpensOrders) {
    reply("GET", "qfleet/spareparts/order",
          R"([{"id":4711,"orderNumber":"ET-2","customer":{"company":"Berg"},"date":"2026-12-01",
               "status":"open"},{"id":4712,"orderNumber":"ET-10","date":"2026-12-02",
               "status":"storno"}])");
    auto *w = open<VertriebErsatzteilBestellungListe>("VertriebErsatzteilBestellungListe");
    EXPECT_EQ(w->windowTitle(), "Q-Fleet Ersatzteil-Bestellungen");
    // Drops earlier requests and then searches, so that the first request found is the one of this
    // search. The result keeps the sequence of the parameters, which is compared too.
    const auto searched = [&] {
        rest.server().clearRequests();
        clickTool(w, "search");
        return query(requestsTo("qfleet/spareparts/order").at(0));
    };
    EXPECT_EQ(searched(), Query({{"filter[status][]", "open"},
                                 {"filter[status][]", "partialDelivery"},
                                 {"filter[status][]", "deferred"},
                                 {"filter[status][]", "delivery"}}));
    QTreeWidget *list = control<QTreeWidget>(w, "ListView1");
    // Sorted as text: "ET-10" comes before "ET-2" because 1 is less than 2. The server sent them
    // the other way round.
    EXPECT_EQ(column(list, 0), QStringList({"ET-10", "ET-2"}));
    EXPECT_EQ(column(list, 1), QStringList({"", "Berg"}));
    // Six boxes, one for each status. Numbers 2 and 3 are "storno" and "completed", the two that
    // the first search leaves out.
    for (int i = 0; i < 6; ++i)
        control<QCheckBox>(w, QStringLiteral("search_status(%1)").arg(i))
            ->setChecked(i == 2 || i == 3);
    EXPECT_EQ(searched(),
              Query({{"filter[status][]", "storno"}, {"filter[status][]", "completed"}}));
    service.on("mandant", "doGetList", ztreply::rows({{{"mandantid", "3"}, {"mandant", "Süd"}}}));
    chooseDialogRow(0);
    control<QToolButton>(w, "btn_search_mandant")->click();
    Dialog::setShowHook({});
    control<QCheckBox>(w, "yearFilter")->setChecked(true);
    // The blank and the ampersand must be encoded in the address. Left as it is, the ampersand
    // would cut the value after "ET 2" and start another parameter.
    control<QLineEdit>(w, "order_number")->setText("ET 2&x");
    control<QLineEdit>(w, "customerReference")->setText("R-9");
    const Query full = {
        {"filter[status][]", "storno"},     {"filter[status][]", "completed"},
        {"filter[idMandant]", "3"},         {"filter[year]", QString::number(today().year())},
        {"filter[order_number]", "ET 2&x"}, {"filter[customerReference]", "R-9"}};
    EXPECT_EQ(searched(), full);
    // The export sends the same parameters.
    QTemporaryDir dir;
    // The export uses the path of the list, so this answer takes the place of the rows set above.
    // Searches therefore have to come before it.
    rest.script(
        "GET", "/api/qfleet/spareparts/order",
        {200, "PK-sheet", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", {}});
    fileAnswers.push_back(dir.filePath("b.xlsx"));
    rest.server().clearRequests();
    clickTool(w, "export");
    EXPECT_EQ(query(requestsTo("qfleet/spareparts/order").at(0)), full);
    // The file holds the answer's bytes unchanged.
    EXPECT_EQ(readTestFile(dir.filePath("b.xlsx")), "PK-sheet");
    control<QToolButton>(w, "btn_search_mandant_delete")->click();
    EXPECT_EQ(control<QLineEdit>(w, "search_mandant")->text(), "");
}

// One run through list, new order, save, completion and list again, mostly with real clicks. The
// single steps have tests of their own above; here they have to work one after the other.
TEST_F(OrderTest, UserWritesAnOrderThenCompletesItAndFindsItInTheList) {
    customerPickerAnswers("10023#Spedition Berg");
    reply("GET", "qfleet/spareparts/order",
          R"([{"id":4711,"orderNumber":"ET-2026/0042","customer":{"company":"Spedition Berg"},
               "date":"2026-12-01","status":"open"}])");
    auto *list = open<VertriebErsatzteilBestellungListe>("VertriebErsatzteilBestellungListe");
    EXPECT_THAT(layoutProblems(list), ::testing::IsEmpty());
    clickTool(list, "new");
    auto *w = haupt->findChildren<VertriebErsatzteilBestellung *>().last();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    QComboBox *method = control<QComboBox>(w, "shippingMethod");
    method->setCurrentIndex(1);
    QTest::mouseClick(control<QToolButton>(w, "btnCustomerSelect"), Qt::LeftButton);
    // The hook is set before the click, as the picker opens during it.
    pickPart(0);
    QTest::mouseClick(control<QToolButton>(w, "btnAddSparepart"), Qt::LeftButton);
    QTableWidget *g = grid(w);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(0, VertriebErsatzteilBestellung::Lager)).center());
    auto *box = g->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    // The second entry is the warehouse with the id 2, as the body checked below shows.
    box->setCurrentIndex(1);
    // This click does two things: it ends the edit of the warehouse and opens the editor of the
    // quantity. The first editor goes away through the event queue, hence the settling before the
    // new one is searched for.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(0, VertriebErsatzteilBestellung::Anzahl)).center());
    settle();
    auto *quantity = g->findChild<QLineEdit *>();
    ASSERT_NE(quantity, nullptr);
    // The editor stays open. The save that follows has to take the 3 from it.
    QTest::keyClicks(quantity, "3");
    reply("POST", "qfleet/spareparts/order/", R"({"id":4711})");
    reply("GET", "qfleet/spareparts/order/4711", kOrder);
    clickTool(w, "save");
    const QJsonObject p = body(requestsTo("qfleet/spareparts/order/").at(0))["orderPositions"]
                              .toArray()[0]
                              .toObject();
    EXPECT_EQ(p["warehouseId"].toInt(), 2);
    EXPECT_EQ(p["quantity"].toInt(), 3);
    // For a saved order the field shows the status as the server sends it, in place of the "Neu"
    // of an unsaved one.
    EXPECT_EQ(control<QLineEdit>(w, "status")->text(), "open");
    reply("PATCH", "qfleet/spareparts/order/4711/status/completed", "{}");
    answers.push(ZTBox::vbOK);
    clickTool(w, "finish");
    EXPECT_EQ(requestsTo("qfleet/spareparts/order/4711/status/completed").size(), 1u);
    EXPECT_EQ(answers.asked().back().title, "Bestellung abschließen?");

    clickTool(list, "search");
    QTreeWidget *rows = control<QTreeWidget>(list, "ListView1");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    // Counted here because the editor used above may still be among the windows. What matters is
    // the difference: each double-click opens a further window, also for an order already shown.
    const int before = haupt->findChildren<VertriebErsatzteilBestellung *>().size();
    doubleClickRow(rows, 0);
    doubleClickRow(rows, 0);
    EXPECT_EQ(haupt->findChildren<VertriebErsatzteilBestellung *>().size(), before + 2);
}

} // namespace
