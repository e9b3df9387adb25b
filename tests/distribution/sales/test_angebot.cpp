/*
 * Tests the offer editor from loading to saving, the export of offers and orders to a spreadsheet
 * file, and the financing overlay. Each test scripts the REST answers, drives the window through
 * its actions and signals, and then checks both the shown texts and the exact requests. ExportTest
 * and FinanceTest extend OfferTest with their own replies and helpers. The last reply scripted for
 * a method and path is the one a test relies on, so replies are often set again between two steps.
 */
#include "core/jsonbag.h"
#include "distribution/sales/vertriebexport.h"
#include "offer_fixture.h"
#include "platform/widgets/numberedit.h"
#include "support/recorded.h"
#include "support/testfiles.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

QStringList columnOf(QTableWidget *grid, int c) {
    QStringList out;
    // A cell without an item counts as an empty text, so list positions always match row numbers.
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

TEST_F(OfferTest, LoadFillsHeaderGridsCustomerAndOrders) {
    VertriebAngebot *w = openOffer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Angebot A-2026-0017");
    EXPECT_EQ(text(w, "mandant"), "Süd Nutzfahrzeuge AG");
    EXPECT_EQ(text(w, "model"), "FH 500");
    EXPECT_EQ(text(w, "vehicles"), "2");
    EXPECT_EQ(text(w, "orderDetails__street"), "Bergweg 4a");
    // The offer's JSON has no telephone key, so the box must stay empty after a load.
    EXPECT_EQ(text(w, "orderDetails__telephone"), QString()) << "only the picker fills it";
    EXPECT_EQ(columnOf(control<QTableWidget>(w, "truckConfig"), 0), QStringList{"FH-500"});
    // Options priced above 0 only; their sum through the amounts.
    auto *options = control<QTableWidget>(w, "truckTable");
    // u2 is priced 0 and u3 has no price, so both drop out. The price of u4 is sent as the text
    // "2400" and still counts.
    EXPECT_EQ(columnOf(options, 0), (QStringList{"Tempomat", "Standklima"}));
    // 1250.5 + 2400 = 3650.5, shown with a decimal comma and no padding to two places.
    EXPECT_EQ(text(w, "txtSumTruck"), "3650,5");
    EXPECT_EQ(columnOf(control<QTableWidget>(w, "customTable"), 0),
              (QStringList{"Überführung", "Zulassung"}));
    // 850 + 150.25 = 1000.25; the second price is again sent as text.
    EXPECT_EQ(text(w, "txtSumCustom"), "1000,25");
    EXPECT_EQ(text(w, "rabatt"), "500");
    auto *orders = control<QTableWidget>(w, "orderTable");
    EXPECT_EQ(columnOf(orders, 0), (QStringList{"B-2026-0042", "ohne"}));
    EXPECT_EQ(columnOf(orders, 2), (QStringList{"confirmed", "new"}))
        << "through the translator (none in this session)";
    EXPECT_TRUE(orders->isColumnHidden(3));
    EXPECT_TRUE(tool(w, "save")->isVisible());
    for (const char *key : {"notes", "documents", "remind"})
        EXPECT_FALSE(tool(w, key)->isVisible()) << key;
    // Unlike the sums above, the amount inputs pad to two decimals.
    EXPECT_EQ(text(w, "discountMake"), "2000,00");
    EXPECT_EQ(text(w, "calcSubLeasing"), QString()) << "null leaves the input empty";
    EXPECT_EQ(w->getDataValue("number").toString(), "A-2026-0017");
    EXPECT_TRUE(w->getDataValue("missing").isEmpty());
    // A nested object comes out of the record as a bag inside a variant and has to be unwrapped
    // before its own items can be read.
    const auto nested = jsonBag::fromVariant(w->getDataValue("truckConfiguration"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Item("model").toString(), "FH 500");
    auto *tabs = control<QTabWidget>(w, "TabStrip1");
    for (int i = 0; i < tabs->count(); ++i) {
        // Each page is made current before the check, because Qt does not lay out the hidden pages
        // of a tab widget.
        tabs->setCurrentIndex(i);
        EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty()) << i;
    }
    EXPECT_TRUE(hasCloseButton(w->frame()));

    // Recorded only now, after the load, so the double-click is noted here instead of opening an
    // order window.
    auto &opened = record("new:VertriebBestellung", "showOrder");
    // Row 1 is the order with id 0. The single entry expected below shows both that this click is
    // ignored and that row 0 passes on its id 3001.
    emit orders->cellDoubleClicked(1, 0); // id 0: nothing
    emit orders->cellDoubleClicked(0, 0);
    EXPECT_EQ(opened, std::vector<QString>{"3001"});
}

TEST_F(OfferTest, MissingOrNullKeysSkipOnlyTheirStep) {
    // Each null takes away the data of one load step: truck rows, options and custom items,
    // orders, and the tenant's name.
    QJsonObject nulls{{"truckConfiguration", QJsonValue::Null},
                      {"configuration", QJsonValue::Null},
                      {"orders", QJsonValue::Null},
                      {"mandant", QJsonValue::Null}};
    VertriebAngebot *w = openOffer(offerWith(nulls));
    EXPECT_EQ(control<QTableWidget>(w, "truckConfig")->rowCount(), 0);
    EXPECT_EQ(calcGrid(w)->rowCount(), 0);
    EXPECT_EQ(control<QTableWidget>(w, "truckTable")->rowCount(), 0);
    // The sums are written even with no rows, so they read 0 and are not blank.
    EXPECT_EQ(text(w, "txtSumTruck"), "0");
    EXPECT_EQ(text(w, "txtSumCustom"), "0");
    EXPECT_EQ(text(w, "calcSumEk"), "0");
    EXPECT_EQ(text(w, "mandant"), QString());
    EXPECT_EQ(text(w, "number"), "A-2026-0017") << "the other steps still ran";
    EXPECT_EQ(control<QTreeWidget>(w, "financeTable")->topLevelItemCount(), 2);

    struct Case {
        const char *name;
        // The JSON number is an index into the list: 1 selects "Frau". A missing key behaves like
        // 0 and selects "Herr", whereas null clears the selection.
        std::string json;
        QString shown;
    } const cases[] = {
        {"index 1", kOffer, "Frau"},
        {"missing counts 0", offerWithout("salutation"), "Herr"},
        {"null selects none", offerWith({{"salutation", QJsonValue::Null}}), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VertriebAngebot *o = openOffer(c.json);
        EXPECT_EQ(control<QComboBox>(o, "orderDetails__salutation")->currentText(), c.shown);
    }
}

TEST_F(OfferTest, TheCustomerButtonFillsTheEndCustomerOnly) {
    VertriebAngebot *w = openOffer();
    // Takes the place of the customer picker. The choice is left in the main window's tag as
    // number and name with a hash between them, and the button's handler goes on from there.
    windows::registerOpener("Kundenauswahl",
                            [] { mainWindow()->setTag(QStringLiteral("10007#Kiel")); });
    // The house number is appended after a space; when it is empty the street must not end in a
    // space.
    for (const auto &[houseNumber, street] :
         {std::pair{"12", "Hafenstraße 12"}, std::pair{"", "Hafenstraße"}}) {
        // Scripted anew in each round, so the second click gets the customer without a house
        // number.
        service.on("KundenController", "getKunde",
                   ztreply::rows({{{"kdnr", "10007"},
                                   {"firma", "Kieler Kühltransporte GmbH"},
                                   {"strasse", "Hafenstraße"},
                                   {"hausnummer", houseNumber},
                                   {"plz", "24103"},
                                   {"ort", "Kiel"},
                                   {"anvorname", "Jan"},
                                   {"anname", "Petersen"},
                                   {"tel", "0431 2"},
                                   {"email", "jp@kuehl.example"}}}));
        control<QToolButton>(w, "btnCustomerSelect")->click();
        EXPECT_EQ(text(w, "orderDetails__street"), street);
    }
    EXPECT_EQ(text(w, "orderDetails__customerId"), "10007");
    EXPECT_EQ(text(w, "orderDetails__contact"), "Jan Petersen");
    EXPECT_EQ(text(w, "orderDetails__telephone"), "0431 2");
    // The customer's answer has no salutation, so the "Frau" from the offer stays.
    EXPECT_EQ(control<QComboBox>(w, "orderDetails__salutation")->currentText(), "Frau");
    // Choosing a customer only fills the window. Apart from the login nothing but GET requests may
    // go out, so the offer on the server is unchanged until a save.
    for (const RecordedRequest &r : rest.server().requests())
        EXPECT_EQ(r.method == "GET" || r.path == "/api/login_check", true) << r.path;
}

TEST_F(OfferTest, SaveSendsTheInputsThenTheRows) {
    struct Case {
        const char *name;
        std::string json;
        const char *pricePartner;
    } const cases[] = {
        {"partner offer", kOffer, "90000"},
        {"own tenant: still the partner column", offerWith({{"id_mandant", 1}}), "90000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so the requests of the previous round have to go.
        rest.server().clearRequests();
        VertriebAngebot *w = openOffer(c.json);
        // The offer has costs of 300; emptying the input must send null, not 0 and not the old
        // value.
        edit(w, "costs")->clear();
        reply("PATCH", "qfleet/offers/501", "{}");
        reply("PUT", "qfleet/offers/501/calculation", "{}");
        tool(w, "save")->trigger();
        const auto patch = requestsTo("qfleet/offers/501");
        // The GET of the load and the PATCH of the save share this path, which makes the PATCH the
        // second entry.
        ASSERT_EQ(patch.size(), 2u);
        EXPECT_EQ(recorded::at(patch, 1).method, "PATCH");
        // Compares the keys in the order sent, and at the same time shows that no other member of
        // the offer goes along.
        EXPECT_EQ(
            keysInOrder(recorded::at(patch, 1).body),
            (QStringList{"partnerDiscount", "discountMake", "partnerSubventionServiceContract",
                         "partnerSubventionLeasing", "costs", "pricePartner"}));
        const QJsonObject sent = body(recorded::at(patch, 1));
        EXPECT_EQ(sent["partnerDiscount"].toDouble(), 1000);
        EXPECT_TRUE(sent["partnerSubventionLeasing"].isNull());
        EXPECT_TRUE(sent["costs"].isNull());
        // Looks at the raw text to see how the number is written; a price sent in quotes would not
        // match.
        EXPECT_EQ(QString::fromUtf8(recorded::at(patch, 1).body)
                      .contains(QStringLiteral("\"pricePartner\":%1").arg(c.pricePartner)),
                  true)
            << recorded::at(patch, 1).body.constData();
        const auto put = requestsTo("qfleet/offers/501/calculation");
        ASSERT_EQ(put.size(), 1u);
        EXPECT_EQ(recorded::at(put, 0).method, "PUT");
        // Each row carries only its two prices and its id. Part number, label and the customer
        // price stay out.
        EXPECT_EQ(QString::fromUtf8(recorded::at(put, 0).body),
                  R"({"truckConfiguration":[{"ekNetto":80000,"vkPartner":90000,"id":11}]})");
        // Closed and destroyed before the next round, so that openOffer() cannot pick up this
        // window again.
        w->closeWindow();
        settle();
    }
}

TEST_F(OfferTest, NoPutAfterAFailedPatchAndNoSaveBeforeALoad) {
    VertriebAngebot *w = openOffer();
    // The refused PATCH must end the save: the rows are not sent when the inputs were not
    // accepted.
    reply("PATCH", "qfleet/offers/501", R"({"message":"gesperrt"})", 409);
    tool(w, "save")->trigger();
    EXPECT_TRUE(requestsTo("qfleet/offers/501/calculation").empty());

    reply("GET", "qfleet/offers/77", R"({"message":"weg"})", 404);
    // Called directly and not through openOffer(), which scripts a successful load and expects the
    // call to succeed.
    windows::call("new:VertriebAngebot", "showOffer", Variant(qint64(77)));
    // The editor of offer 501 is still open, so the failed one is the last in the list.
    VertriebAngebot *failed = haupt->findChildren<VertriebAngebot *>().last();
    EXPECT_EQ(failed->windowTitle(), "Angebot");
    EXPECT_FALSE(tool(failed, "save")->isVisible());
    // The save action is hidden, so the method is called directly to show that it also refuses by
    // itself when no offer is loaded.
    EXPECT_FALSE(failed->saveOffer());
    EXPECT_TRUE(requestsTo("qfleet/offers/77/calculation").empty());
}

class ExportTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The export asks for the same path as the load of the editor, so this reply takes the
        // place of the offer's JSON. A test that needs both has to script them one after the
        // other.
        rest.script("GET", "/api/qfleet/offers/501",
                    {200,
                     "PK sheet",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                     {}});
        rest.script("GET", "/api/qfleet/orders/3001",
                    {200,
                     "PK order",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                     {}});
    }
    // Builds a record without opening a window. Within ExportTest and its tests this name hides
    // SalesTest::record().
    static std::shared_ptr<jsonBag> record(const char *json) {
        auto bag = std::make_shared<jsonBag>();
        bag->setJSON(QByteArray(json));
        return bag;
    }
    QTemporaryDir dir;
};

TEST_F(ExportTest, FoldersAreRememberedPerKindAndNamesAreSafe) {
    const auto offer = record(R"({"id":501,"number":"A-2026-0017"})");
    const auto order = record(R"({"id":3001,"orderNumber":"B/2026/0042"})");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Both folders are made beforehand, since the answers below name files inside them.
    QDir(dir.path()).mkpath("offers");
    QDir(dir.path()).mkpath("orders");

    // Five dialogs follow: an offer cancelled, an offer saved, an order saved, then an offer and
    // an order cancelled. The last two are only there to show which folder each kind proposes.
    fileAnswers.push_back(std::nullopt);
    EXPECT_TRUE(
        vertriebexport::exportRecord(nullptr, offer, vertriebexport::Art::Angebot).isEmpty());
    EXPECT_TRUE(getSetting("Options", "PathQfleetOfferExport").isEmpty())
        << "a cancel stores nothing";
    fileAnswers.push_back(dir.filePath("offers/a.xlsx"));
    vertriebexport::exportRecord(nullptr, offer, vertriebexport::Art::Angebot);
    fileAnswers.push_back(dir.filePath("orders/b.xlsx"));
    vertriebexport::exportRecord(nullptr, order, vertriebexport::Art::Bestellung);
    fileAnswers.push_back(std::nullopt);
    vertriebexport::exportRecord(nullptr, offer, vertriebexport::Art::Angebot);
    fileAnswers.push_back(std::nullopt);
    vertriebexport::exportRecord(nullptr, order, vertriebexport::Art::Bestellung);

    ASSERT_EQ(fileDialogs.size(), 5u);
    EXPECT_EQ(fileDialogs[0].initialFolder, documents);
    EXPECT_EQ(fileDialogs[0].fileName, "A-2026-0017.xlsx");
    EXPECT_EQ(fileDialogs[0].filters[0].first, "Excel-Datei (.xlsx)");
    EXPECT_EQ(fileDialogs[0].filters[0].second, "*.xlsx");
    // An offer has just been saved under "offers", yet the first order export still starts in the
    // documents folder.
    EXPECT_EQ(fileDialogs[2].initialFolder, documents) << "the order's folder is its own";
    // The slashes of the number B/2026/0042 become underscores, as they would otherwise read as
    // folders.
    EXPECT_EQ(fileDialogs[2].fileName, "B_2026_0042.xlsx");
    EXPECT_EQ(fileDialogs[3].initialFolder, QDir::toNativeSeparators(dir.filePath("offers")));
    EXPECT_EQ(fileDialogs[4].initialFolder, QDir::toNativeSeparators(dir.filePath("orders")));
    EXPECT_EQ(readTestFile(dir.filePath("offers/a.xlsx")), "PK sheet");
    EXPECT_EQ(readTestFile(dir.filePath("orders/b.xlsx")), "PK order");
    const auto sent = requestsTo("qfleet/offers/501");
    // Two of the three offer exports were cancelled and must not have asked the server at all.
    ASSERT_EQ(sent.size(), 1u);
    // The same path also answers with JSON, so the accept header has to say that the spreadsheet
    // is wanted.
    EXPECT_EQ(recorded::at(sent, 0).header("accept"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

TEST_F(ExportTest, TheProposedNameIsTheNumberAsText) {
    struct Case {
        const char *json;
        const char *name;
    } const cases[] = {
        {R"({"number":12})", "12.xlsx"},
        {R"({"number":"12"})", "12.xlsx"},
        {R"({"number":"../../etc/x"})", "____etc_x.xlsx"},
        {R"({"number":null})", "Angebot.xlsx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QString name = vertriebexport::proposedName(record(c.json)->Item("number"),
                                                          vertriebexport::Art::Angebot);
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(ExportTest, TheToolbarExportsTheShownOffer) {
    VertriebAngebot *w = openOffer();
    // openOffer() has put the offer's JSON on this path, so the sheet is scripted again after the
    // load and before the export.
    rest.script(
        "GET", "/api/qfleet/offers/501",
        {200, "PK sheet", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", {}});
    fileAnswers.push_back(dir.filePath("angebot.xlsx"));
    tool(w, "export")->trigger();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].fileName, "A-2026-0017.xlsx");
    EXPECT_EQ(readTestFile(dir.filePath("angebot.xlsx")), "PK sheet");
}

// The full record of financing 801, the first row in the offer's list. It has figures the list
// entry lacks, a null subsidy, and a nested bank that must survive a recalculation.
const char *kFinance = R"({"id":801,"contract":"leasing","amount":100000,"deposit":10000,
 "financeAmount":90000,"term":48,"mileage":120000,"residualValue":20000,"subsidy":null,
 "interestSurchargeYvf":0.5,"interestSurchargeLeasing":0.25,"swap":1.1,"provisionPartner":500,
 "subsidyPartner":0,"annuity":1650.4,"offerId":501,"bank":{"name":"Hanse"}})";

class FinanceTest : public OfferTest {
protected:
    VertriebAngebot *openFinanceOf(const char *json = kFinance) {
        VertriebAngebot *w = openOffer();
        // Set before the double-click, which loads the financing at once. The whole record comes
        // from this reply and not from the list entry.
        reply("GET", "qfleet/finance/801", json);
        auto *list = control<QTreeWidget>(w, "financeTable");
        // The signal is emitted directly, so no mouse position has to be worked out; row 0 is
        // financing 801.
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        return w;
    }
    static NumberEdit *input(QWidget *w, const char *name) {
        return control<NumberEdit>(w, QString::fromLatin1(name));
    }
};

TEST_F(FinanceTest, TheListAndTheOverlay) {
    VertriebAngebot *w = openOffer();
    auto *list = control<QTreeWidget>(w, "financeTable");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(3), "Finanzierungsbetrag");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "leasing") << "the key as sent";
    // The list shows the number as sent, with a point, while the overlay's inputs use the decimal
    // comma.
    EXPECT_EQ(list->topLevelItem(0)->text(7), "1650.4");
    // List and overlay are pages of one stack, so the list's parent is the widget that switches
    // between them.
    auto *stack = qobject_cast<QStackedWidget *>(list->parentWidget());
    ASSERT_NE(stack, nullptr);

    struct Case {
        const char *contract;
        const char *shown;
    } const cases[] = {
        {R"("leasing")", "Leasing"}, {R"("rentToOwn")", "Mietkauf"}, {"null", "Mietkauf"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contract);
        const std::string json =
            std::string(R"({"id":801,"contract":)") + c.contract + R"(,"amount":100000,"term":48})";
        reply("GET", "qfleet/finance/801", json);
        // The overlay is opened and closed in each round, so it also has to take a new record
        // after an earlier one.
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        EXPECT_EQ(text(w, "financeContract"), c.shown);
        EXPECT_EQ(input(w, "financeAmount")->text(), "100000");
        EXPECT_EQ(stack->currentWidget()->objectName(), "financeOverlay");
        control<QPushButton>(w, "closeFinance")->click();
        EXPECT_EQ(stack->currentWidget(), list);
    }
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

TEST_F(FinanceTest, RecalculateSendsTheInputsWithoutTheFinanceAmount) {
    VertriebAngebot *w = openFinanceOf();
    EXPECT_EQ(input(w, "financeSwap")->text(), "1,1");
    // One input is changed and two are emptied. The subsidy was null from the start, the swap was
    // 1.1, and both must be sent as null.
    input(w, "financeDeposit")->setText("15000");
    input(w, "financeSubsidy")->clear();
    input(w, "financeSwap")->clear();
    reply("POST", "qfleet/finance/calculate",
          R"({"financeAmount":85000,"annuity":1500.75,"rate":{"monthly":true}})");
    control<QPushButton>(w, "btnFinanceCalculation")->click();
    const auto sent = requestsTo("qfleet/finance/calculate");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject b = body(recorded::at(sent, 0));
    // The finance amount is a result of the calculation, so the old 90000 must not go along as an
    // input.
    EXPECT_FALSE(b.contains("financeAmount"));
    EXPECT_EQ(b["deposit"].toDouble(), 15000);
    EXPECT_TRUE(b["swap"].isNull()) << "an emptied input sends null";
    EXPECT_TRUE(b["subsidy"].isNull());
    EXPECT_EQ(b["contract"].toString(), "leasing");
    EXPECT_EQ(b["bank"].toObject()["name"].toString(), "Hanse") << "unknown keys travel";
    EXPECT_EQ(b["offerId"].toInt(), 501);
    // The answer's items are merged into the record and shown.
    EXPECT_EQ(input(w, "financeFinanceAmount")->text(), "85000");
    EXPECT_EQ(input(w, "financeAnnuity")->text(), "1500,75");
    // The answer is merged and does not replace the record: the new key "rate" is added, and the
    // deposit of 15000 stays although the answer does not mention it.
    EXPECT_TRUE(w->financeBag()->Exists("rate"));
    EXPECT_EQ(w->financeBag()->Item("deposit").toString(), "15000");
}

TEST_F(FinanceTest, SaveCalculatesFirstAndStopsWhenThatFails) {
    VertriebAngebot *w = openFinanceOf();
    // A refused calculation must end the save before the financing itself is posted.
    reply("POST", "qfleet/finance/calculate", R"({"message":"Laufzeit"})", 422);
    control<QPushButton>(w, "btnSaveFinance")->click();
    EXPECT_EQ(requestsTo("qfleet/finance/calculate").size(), 1u);
    EXPECT_TRUE(requestsTo("qfleet/finance/801").size() == 1u) << "only the load, no save";
    // The old 90000 is gone after the failure, so a figure that no longer belongs to the inputs is
    // not left on show.
    EXPECT_EQ(input(w, "financeFinanceAmount")->text(), QString())
        << "empty until a calculation succeeds";

    // Both steps are answered now, with different annuities: 1650.4 from the calculation and 1700
    // from the save, so the test can tell whose figure is shown at the end.
    reply("POST", "qfleet/finance/calculate", R"({"financeAmount":90000,"annuity":1650.4})");
    reply("POST", "qfleet/finance/801", R"({"id":801,"contract":"leasing","amount":100000,
      "financeAmount":90000,"annuity":1700,"term":48})");
    control<QPushButton>(w, "btnSaveFinance")->click();
    const auto saved = requestsTo("qfleet/finance/801");
    // The first request is the GET that opened the overlay, the second the POST of the save.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(recorded::at(saved, 1).method, "POST");
    EXPECT_EQ(body(recorded::at(saved, 1))["financeAmount"].toDouble(), 90000)
        << "the calculated figures";
    EXPECT_EQ(input(w, "financeAnnuity")->text(), "1700") << "the save's answer";
    control<QPushButton>(w, "closeFinance")->click();
    // The list keeps the 1650.4 it got with the offer, although the saved financing now has 1700.
    EXPECT_EQ(control<QTreeWidget>(w, "financeTable")->topLevelItem(0)->text(7), "1650.4")
        << "the list is not refreshed";
}

TEST_F(FinanceTest, ADoubleClickOnAnEmptyListDoesNothing) {
    VertriebAngebot *w = openOffer(offerWith({{"financings", QJsonArray()}}));
    auto *list = control<QTreeWidget>(w, "financeTable");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // The signal is sent with a null item, so the handler has to check it before it reads an id.
    emit list->itemDoubleClicked(nullptr, 0);
    EXPECT_TRUE(requestsTo("qfleet/finance/801").empty());
}

} // namespace
