/*
 * Exercises the truck, offer and order lists: how their filter boxes become query parameters, how
 * the answer becomes rows, and how rows are opened, sorted and exported. A test scripts the reply
 * for a path, operates the window and then inspects the latest recorded request or the tree. The
 * three windows share a base class, which lets some tests run over all of them in one loop.
 * Requests, dialogs and answers pile up during a test, so several checks compare with an earlier
 * count or pick the last entry.
 */
#include "core/zttranslator.h"
#include "distribution/sales/vertriebangeboteliste.h"
#include "distribution/sales/vertriebbestellungenliste.h"
#include "distribution/sales/vertriebtrucksliste.h"
#include "sales_fixture.h"
#include "support/recorded.h"
#include "support/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The two trucks are ordered one way by VIN and the other way by tenant: VIN7 belongs to Süd and
// VIN8 to Nord. The sorting test relies on this to tell the columns and directions apart. The
// second order number is null.
const char *kTrucks = R"([{"id":7,"vin":"VIN7","orderNumber":"B-7","makeOrderNumber":"Z-7",
    "mandant":{"id":2,"label":"Süd"},"model":"FH 500"},
  {"id":8,"vin":"VIN8","orderNumber":null,"makeOrderNumber":"Z-8","mandant":{"id":3,"label":"Nord"},
    "model":"FM 460"}])";
const char *kOffers = R"([{"id":501,"date":"2026-02-03","number":"A-17","company":"Alpen",
    "label":"Zwei","priceCustomer":118900,"mandant":{"label":"Süd"},"status":"new"}])";
const char *kOrders = R"([{"id":3001,"date":"2026-02-05","orderNumber":"B-31","makeOrderNumber":"",
    "orderMandant":{"label":"Süd"},"truckConfiguration":{"model":"FH 500"},"price_partner":101300,
    "status":"confirmed"}])";

class ListTest : public SalesTest {
protected:
    template <class W> W *open(const char *name) {
        // A failed open is reported here without stopping, and with no window of the type the
        // result is null; callers that go on to use the window should assert on it.
        EXPECT_TRUE(windows::open(QString::fromLatin1(name)));
        const auto all = haupt->findChildren<W *>();
        return all.isEmpty() ? nullptr : all.last();
    }
    static QCheckBox *box(QWidget *w, const QString &name) { return control<QCheckBox>(w, name); }
    static QLineEdit *edit(QWidget *w, const char *name) {
        return control<QLineEdit>(w, QString::fromLatin1(name));
    }
    static void clickTool(QWidget *w, const char *key) {
        QAction *a = w->findChild<QAction *>(QString::fromLatin1(key));
        // A fatal assertion can be used only in a function that returns void, and it leaves this
        // helper, not the test that called it.
        ASSERT_NE(a, nullptr) << key;
        a->trigger();
    }
    // The query of the last request to the path after a click on "search".
    Query searched(VertriebListe *w, const std::string &path) {
        // If the window refuses to search, the last request is still the one of an earlier search,
        // and its query would be returned as if it were new. A refusal has to be tested by
        // counting requests, as the offer test does.
        w->search();
        const auto r = requestsTo(path);
        EXPECT_FALSE(r.empty());
        return r.empty() ? Query() : query(recorded::last(r));
    }
    void pickTenant(VertriebListe *w, int row) {
        // The list of tenants and the choice must be prepared before the click, because the dialog
        // opens and is answered within it. Row 0 is tenant 1 and row 1 is tenant 2. The hook is
        // emptied afterwards so that it does not answer a later dialog.
        service.on("mandant", "doGetList",
                   ztreply::rows({{{"mandantid", "1"}, {"mandant", "Demo"}},
                                  {{"mandantid", "2"}, {"mandant", "Süd Nutzfahrzeuge AG"}}}));
        chooseDialogRow(row);
        control<QToolButton>(w, "btn_search_mandant")->click();
        Dialog::setShowHook({});
    }
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
};

TEST_F(ListTest, TruckListFiltersGoInTheirOrderUnderTheirConditions) {
    reply("GET", "qfleet/trucks", kTrucks);
    auto *w = open<VertriebTrucksListe>("new:VertriebTrucksListe");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Fahrzeuge");
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(control<QComboBox>(w, "yearselect")->count(), 6);
    EXPECT_EQ(control<QComboBox>(w, "yearselect")->currentText(), year);
    // The parameter is repeated once for each ticked box. The box "zeitraum" is not ticked at the
    // start, so the preselected year is not sent.
    const Query uses = {{"filter[use][]", "storage"},
                        {"filter[use][]", "demo"},
                        {"filter[use][]", "rental"},
                        {"filter[use][]", "test"}};
    EXPECT_EQ(searched(w, "qfleet/trucks"), uses) << "the boxes as the window opens";

    pickTenant(w, 1);
    EXPECT_EQ(edit(w, "search_mandant")->text(), "Süd Nutzfahrzeuge AG");
    // The space and the ampersand are there on purpose: without encoding, the ampersand would end
    // the value and begin another parameter.
    edit(w, "vin")->setText("YV2 & 1");
    edit(w, "makeOrderNumber")->setText("ZUV-88");
    box(w, "zeitraum")->setChecked(true);
    // Ticking box 4 adds "customer" and clearing box 1 removes "demo", and the values then follow
    // the order of the boxes, not the order of the clicks.
    box(w, "use(4)")->setChecked(true);
    box(w, "use(1)")->setChecked(false);
    Query all = {{"filter[mandantId]", "2"},
                 {"filter[vin]", "YV2 & 1"},
                 {"filter[make_order_number]", "ZUV-88"},
                 {"filter[deliveryDate]", year},
                 {"filter[use][]", "storage"},
                 {"filter[use][]", "rental"},
                 {"filter[use][]", "test"},
                 {"filter[use][]", "customer"}};
    EXPECT_EQ(searched(w, "qfleet/trucks"), all);

    // The small box beside the frame switches the use filter off, not the boxes.
    box(w, "filter_use")->setChecked(false);
    EXPECT_TRUE(box(w, "use(0)")->isEnabled());
    // Removing the tenant has to clear its tag as well as its text; the tag check at the end
    // covers this.
    control<QToolButton>(w, "btn_search_mandant_delete")->click();
    box(w, "zeitraum")->setChecked(false);
    EXPECT_EQ(searched(w, "qfleet/trucks"),
              (Query{{"filter[vin]", "YV2 & 1"}, {"filter[make_order_number]", "ZUV-88"}}));
    EXPECT_EQ(controlTag(edit(w, "search_mandant")), QString());
}

TEST_F(ListTest, OfferListFiltersAndTheYearAsANumber) {
    reply("GET", "qfleet/offers", kOffers);
    auto *w = open<VertriebAngeboteListe>("new:VertriebAngeboteListe");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(searched(w, "qfleet/offers"), (Query{{"filter[status][]", "new"}}));

    struct Case {
        const char *name;
        std::vector<int> statuses;
        bool zeitraum;
        QString year;
        QString number, search;
        Query expected;
    } const cases[] = {
        {"no status box", {}, false, "", "", "", {}},
        {"two boxes in index order",
         {5, 1},
         false,
         "",
         "",
         "",
         {{"filter[status][]", "rejected"}, {"filter[status][]", "storno"}}},
        {"year as typed number",
         {},
         true,
         " 2024",
         "A-17",
         "Kipper",
         {{"filter[offerNumber]", "A-17"}, {"filter[year]", "2024"}, {"filter[search]", "Kipper"}}},
        {"empty year", {}, true, "", "", "", {}},
        {"zeitraum off", {3}, false, "2023", "", "", {{"filter[status][]", "completed"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all cases, so every box and field is set again, including those a case
        // leaves empty. The boxes 5 and 1 are given in reverse to show that the order of the
        // parameters comes from the index.
        for (int i = 0; i < 6; ++i)
            box(w, QStringLiteral("status(%1)").arg(i))
                ->setChecked(std::find(c.statuses.begin(), c.statuses.end(), i) !=
                             c.statuses.end());
        box(w, "zeitraum")->setChecked(c.zeitraum);
        // The year box takes free text. " 2024" is sent as the number 2024, an empty text sends no
        // year even with "zeitraum" ticked, and 2023 is ignored while that box is off.
        control<QComboBox>(w, "yearselect")->setEditText(c.year);
        edit(w, "offerNumber")->setText(c.number);
        edit(w, "label")->setText(c.search);
        EXPECT_EQ(searched(w, "qfleet/offers"), c.expected);
    }

    // A year that is no number is refused before anything is sent.
    const size_t before = requestsTo("qfleet/offers").size();
    control<QComboBox>(w, "yearselect")->setEditText("20x4");
    box(w, "zeitraum")->setChecked(true);
    w->search();
    EXPECT_EQ(requestsTo("qfleet/offers").size(), before);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bitte geben Sie das Jahr als Zahl ein.");
}

TEST_F(ListTest, OrderListSendsTheThreeValuesOfOneBox) {
    reply("GET", "qfleet/orders", kOrders);
    auto *w = open<VertriebBestellungenListe>("VertriebBestellungenListe");
    ASSERT_NE(w, nullptr);
    // Box 0 is cleared so that the status values come from boxes 2 and 6 alone. Two boxes yield
    // four values here, as one of them stands for three.
    box(w, "status(0)")->setChecked(false);
    box(w, "status(2)")->setChecked(true);
    box(w, "status(6)")->setChecked(true);
    edit(w, "orderNumber")->setText("B-31");
    edit(w, "makeOfferNumber")->setText("ZA-7");
    edit(w, "makeOrderNumber")->setText("ZUV");
    // Row 0 is the tenant with id 1, which this list sends as "filter[id_order_mandant]", a
    // different name from the one the truck list uses.
    pickTenant(w, 0);
    control<QToolButton>(w, "btn_search")->click();
    EXPECT_EQ(query(recorded::last(requestsTo("qfleet/orders"))),
              (Query{{"filter[status][]", "production"},
                     {"filter[status][]", "terminals"},
                     {"filter[status][]", "delivery"},
                     {"filter[status][]", "confirmed"},
                     {"filter[id_order_mandant]", "1"},
                     {"filter[order_number]", "B-31"},
                     {"filter[make_offer_number]", "ZA-7"},
                     {"filter[make_order_number]", "ZUV"}}));
    // The menu shows the one order list again.
    EXPECT_TRUE(windows::open("VertriebBestellungenListe"));
    EXPECT_EQ(haupt->findChildren<VertriebBestellungenListe *>().size(), 1);
}

TEST_F(ListTest, RowsShowNestedFieldsTranslatedStatusAndIds) {
    reply("GET", "qfleet/orders", kOrders);
    auto *w = open<VertriebBestellungenListe>("VertriebBestellungenListe");
    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations({{QStringLiteral("confirmed"), QStringLiteral("Bestätigt")}});
    session().translator = translator;
    w->search();
    // The translator is removed before the row is read. The text is still "Bestätigt", so
    // translation happens when the rows are filled and not when they are shown.
    session().translator.reset();
    auto *list = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *row = list->topLevelItem(0);
    // The tenant and the model come from nested objects. The price appears as the plain number
    // 101300, without currency or grouping, and the empty maker number leaves its column blank.
    const QStringList expected = {"2026-02-05", "B-31", "", "Süd", "FH 500", "101300", "Bestätigt"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(row->text(c), expected[c]) << c;
    // The record id is in no column; it travels in the item's tag.
    EXPECT_EQ(itemTag(row), "3001");
}

TEST_F(ListTest, AFailedSearchEmptiesTruckAndOrderListsButNotTheOfferList) {
    struct Case {
        const char *window;
        const char *path;
        const char *rows;
        // The number of rows expected after the failed search: the offer list keeps its one row,
        // the other two are emptied.
        int kept;
    } const cases[] = {{"new:VertriebTrucksListe", "qfleet/trucks", kTrucks, 0},
                       {"new:VertriebAngeboteListe", "qfleet/offers", kOffers, 1},
                       {"VertriebBestellungenListe", "qfleet/orders", kOrders, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        reply("GET", c.path, c.rows);
        ASSERT_TRUE(windows::open(c.window));
        auto *w = haupt->findChildren<VertriebListe *>().last();
        w->search();
        auto *list = control<QTreeWidget>(w, "ListView1");
        // Rows must be there before the failure, otherwise a count of 0 afterwards would prove
        // nothing.
        ASSERT_GT(list->topLevelItemCount(), 0);
        reply("GET", c.path, R"({"message":"kaputt"})", 500);
        w->search();
        EXPECT_EQ(list->topLevelItemCount(), c.kept);
        // The next round finds its window as the last child of the common base class, so the old
        // one is closed and given time to go.
        w->closeWindow();
        settle();
    }
}

TEST_F(ListTest, DoubleClickOpensANewRecordWindowEachTime) {
    // The recorder stands in for the truck window and notes the id passed to "showTruck" each
    // time, so no real window has to open.
    auto &trucks = record("new:VertriebTruck", "showTruck");
    auto *w = open<VertriebTrucksListe>("new:VertriebTrucksListe");
    auto *list = control<QTreeWidget>(w, "ListView1");
    w->openRow(); // nothing listed yet
    EXPECT_TRUE(trucks.empty());
    reply("GET", "qfleet/trucks", kTrucks);
    w->search();
    // The second row is used, whose id is 8. Its position can be asked for only after the search
    // has created the item.
    const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(trucks, (std::vector<QString>{"8"}));
    // Works on the row that is still current, and the second entry shows that an already opened
    // record is not reused.
    w->openRow(); // the same row again
    EXPECT_EQ(trucks, (std::vector<QString>{"8", "8"}));
}

TEST_F(ListTest, HeaderClicksSortByTheShownTexts) {
    reply("GET", "qfleet/trucks", kTrucks);
    auto *w = open<VertriebTrucksListe>("new:VertriebTrucksListe");
    w->search();
    auto *list = control<QTreeWidget>(w, "ListView1");
    QHeaderView *header = list->header();
    const auto clickHeader = [&](int section) {
        // The position is taken from the viewport, so the click hits the section even when the
        // header is scrolled; five pixels move it off the section's edge.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    EXPECT_EQ(column(list, 0), (QStringList{"VIN7", "VIN8"}));
    // The rows start in ascending order, so the first click on column 0 turns them round to
    // descending.
    clickHeader(0);
    EXPECT_EQ(column(list, 0), (QStringList{"VIN8", "VIN7"}));
    // Still descending, now by tenant, so Süd comes before Nord. The second click on the same
    // column reverses that.
    clickHeader(3); // another column: the direction stays
    EXPECT_EQ(column(list, 3), (QStringList{"Süd", "Nord"}));
    clickHeader(3);
    EXPECT_EQ(column(list, 3), (QStringList{"Nord", "Süd"}));
}

TEST_F(ListTest, ExportSendsTheSearchParametersAndWritesTheBytesUnchanged) {
    QTemporaryDir dir;
    static const char raw[] = "PK\x03\x04 spreadsheet \x00\xff bytes";
    // The length is given explicitly because the data contains a zero byte, at which a plain C
    // string would end; one is subtracted for the terminator. Together with the byte FF this
    // reveals any handling of the file as text.
    const QByteArray sheet(raw, sizeof raw - 1);
    rest.script("GET", "/api/qfleet/offers",
                {200,
                 sheet.toStdString(),
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                 {}});
    auto *w = open<VertriebAngeboteListe>("new:VertriebAngeboteListe");
    edit(w, "offerNumber")->setText("A-2026-0017");
    fileAnswers.push_back(std::nullopt); // cancelled: nothing is sent
    clickTool(w, "export");
    // The dialog comes before the request, so cancelling it must leave this path without any
    // request.
    EXPECT_TRUE(requestsTo("qfleet/offers").empty());
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(fileDialogs[0].initialFolder,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    ASSERT_EQ(fileDialogs[0].filters.size(), 1);
    EXPECT_EQ(fileDialogs[0].filters[0].first, "Excel-Datei (.xlsx)");
    EXPECT_EQ(fileDialogs[0].filters[0].second, "*.xlsx");

    const QString target = dir.filePath("angebote.xlsx");
    fileAnswers.push_back(target);
    clickTool(w, "export");
    // The search is run after the export just to compare the two requests. Both carry the same
    // filters, and the accept header alone decides between spreadsheet and JSON.
    w->search();
    const auto sent = requestsTo("qfleet/offers");
    ASSERT_EQ(sent.size(), 2u);
    const Query expected = {{"filter[status][]", "new"}, {"filter[offerNumber]", "A-2026-0017"}};
    EXPECT_EQ(query(recorded::at(sent, 0)), expected);
    EXPECT_EQ(recorded::at(sent, 0).header("accept"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    EXPECT_EQ(query(recorded::at(sent, 1)), expected) << "the search sends the same";
    EXPECT_EQ(recorded::at(sent, 1).header("accept"), "application/json");
    EXPECT_EQ(readTestFile(target), sheet);

    // A failed export leaves the file as it was.
    rest.script("GET", "/api/qfleet/offers",
                {500, R"({"message":"nein"})", "application/json", {}});
    fileAnswers.push_back(target);
    clickTool(w, "export");
    EXPECT_EQ(readTestFile(target), sheet);
}

TEST_F(ListTest, WindowsShowEveryTextAndClose) {
    for (const char *name :
         {"new:VertriebTrucksListe", "new:VertriebAngeboteListe", "VertriebBestellungenListe"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(windows::open(name));
        // The windows are deliberately left open in this loop, as the count after it builds on the
        // truck list opened here.
        auto *w = haupt->findChildren<VertriebListe *>().last();
        EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
        EXPECT_TRUE(hasCloseButton(w->frame()));
    }
    EXPECT_TRUE(windows::open("new:VertriebTrucksListe"));
    // Two windows are expected: the one from the loop and the one just opened. The "new:" prefix
    // makes the difference, as the order list without it is shown again instead.
    EXPECT_EQ(haupt->findChildren<VertriebTrucksListe *>().size(), 2) << "a new one per click";
}

} // namespace
