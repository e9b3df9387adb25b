// The spare-part catalogue, the picker and the labour codes over the wire.

#include "aftersales_fixture.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/dialogersatzteil.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebworkunits.h"
#include "platform/widgets/numberedit.h"
#include "support/recorded.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The three "plovex" values tell text order from number order: as text they sort 10, 9, PX-2. They
// also differ from the ids, so a mix-up of the two keys shows. The last record has a null part and
// no price.
const char *kSearch = R"([
  {"id":7,"plovex":"9","part":"21707132","label":"Ölfilter","pricePartner":12.5},
  {"id":8,"plovex":"10","part":"20998367","label":"Luftfilter","pricePartner":30},
  {"id":9,"plovex":"PX-2","part":null,"label":"Keilriemen"}])";

// The two stocks differ on purpose. Morvane has an id, a count, a note and the key "bin", for
// which the window has no column; Galvik has no id and no note, and its count is null while its
// stock is 0. The null "replacingPart" tests that a field is emptied.
const char *kPart7 = R"({"id":7,"plovex":"PX-1001","part":"21707132","label":"Ölfilter",
  "prefix":"21","base":"707","suffix":"132","packingQuantity":1,"weight":0.8,"width":10,
  "height":12,"length":10,"vehicleType":"FH","qfleetGroup":"Filter","replacingPart":null,
  "replacingPlovex":"PX-0999","pricePartner":12.5,"priceDistributor":11,"priceCustomer":18.9,
  "sparePartStocks":[
   {"id":31,"warehouse":{"id":1,"label":"Morvane"},"inventory":3,"note":"alt","stock":4,
    "stockDate":"2026-12-01","bin":"A-3"},
   {"warehouse":{"id":2,"label":"Galvik"},"inventory":null,"stock":0,"stockDate":"2026-11-30"}]})";

const char *kPart8 = R"({"id":8,"plovex":"PX-1002","label":"Luftfilter","sparePartStocks":[]})";

// Fixture for the tests below. Its helpers drive the window through named controls and the REST
// double, and a reply has to be scripted before the action that requests it. No right is granted
// at the start, so a test that writes a stock calls grantStock() first.
class CatalogueTest : public AfterSalesTest {
protected:
    VertriebErsatzteile *catalogue() { return open<VertriebErsatzteile>("VertriebErsatzteile"); }
    // Scripts the reply, opens the catalogue and loads part 7, so the caller gets a window with
    // both stock rows filled and can go on with openStock().
    VertriebErsatzteile *showing7() {
        reply("GET", "qfleet/spareparts/7", kPart7);
        auto *w = catalogue();
        w->showSparepart(7);
        return w;
    }
    static QTreeWidget *stocks(QWidget *w) { return control<QTreeWidget>(w, "ListView2"); }
    static QTreeWidget *results(QWidget *w) { return control<QTreeWidget>(w, "ListView1"); }
    // Emits the double click signal directly, without a mouse event. If the row does not exist,
    // topLevelItem() gives null and the signal carries a null item, which the window has to
    // ignore; the end of ShowingAnotherPartClosesThePopup depends on this.
    static void openStock(QWidget *w, int row) {
        QTreeWidget *list = stocks(w);
        list->setCurrentItem(list->topLevelItem(row));
        emit list->itemDoubleClicked(list->topLevelItem(row), 0);
    }
    // setText() replaces the whole content at once and sends no key events. Tests about typing use
    // QTest::keyClicks instead.
    static void typeCount(QWidget *w, const QString &count, const QString &note) {
        control<NumberEdit>(w, "stockInput")->setText(count);
        control<QLineEdit>(w, "inventoryNote")->setText(note);
    }
    // click() also works on a hidden button, so this can test that saving does nothing once the
    // popup is closed.
    static void saveStock(QWidget *w) { control<QToolButton>(w, "btnSaveStock")->click(); }
    void grantStock() { grantRights({QStringLiteral("QFleetSparePartStock_inventory")}); }
};

// The windows have different limits. The catalogue refuses three characters with a message and
// accepts four, the picker searches while typing from five characters on, and labour codes have no
// minimum. Each case lists the search texts sent, the number of requests and the messages.
TEST_F(CatalogueTest, MinimumSearchLengthsOfTheThreeWindows) {
    reply("GET", "qfleet/spareparts", kSearch);
    reply("GET", "qfleet/warranty/workunits", "[]");
    const QString limit =
        QStringLiteral("Bitte geben Sie mindestens 4 Zeichen für den Filter ein.");
    struct Case {
        const char *name;
        std::function<void()> act;
        std::string path;
        std::vector<QString> searches; // filter[search] values sent, in order
        // Kept apart from the search texts, since a request may carry none: an empty labour code
        // search sends one request without filter[search].
        int requests;                  // requests to the path
        std::vector<QString> messages;
    };
    const std::vector<Case> cases = {
        {"catalogue, 3 characters",
         [&] {
             auto *w = catalogue();
             control<QLineEdit>(w, "search")->setText("abc");
             clickTool(w, "search");
         },
         "qfleet/spareparts",
         {},
         0,
         {limit}},
        {"catalogue, 4 characters by Enter",
         [&] {
             auto *w = catalogue();
             QLineEdit *s = control<QLineEdit>(w, "search");
             s->setText("abcd");
             QTest::keyClick(s, Qt::Key_Return);
         },
         "qfleet/spareparts",
         {"abcd"},
         1,
         {}},
        {"catalogue export ignores the text",
         [&] {
             auto *w = catalogue();
             control<QLineEdit>(w, "search")->setText("ab");
             // An empty answer cancels the file dialog, so no request follows. The point of the
             // case is that two characters bring no message about the length.
             fileAnswers.push_back(std::nullopt);
             clickTool(w, "export");
         },
         "qfleet/spareparts",
         {},
         0,
         {}},
        {"picker typed, deleted, Enter at 4",
         [&] {
             DialogErsatzteil::setShowHook([](DialogErsatzteil &d) {
                 QLineEdit *s = control<QLineEdit>(&d, "search");
                 // Searches go out at five, six and seven characters, then at six and five again
                 // while deleting. The third backspace leaves "abcd", which is too short, and
                 // Enter neither sends it nor shows a message. That makes five requests.
                 QTest::keyClicks(s, "abcdefg");
                 for (int i = 0; i < 3; ++i)
                     QTest::keyClick(s, Qt::Key_Backspace);
                 QTest::keyClick(s, Qt::Key_Return);
             });
             DialogErsatzteil::selectSparePart();
             DialogErsatzteil::setShowHook({});
         },
         "qfleet/spareparts",
         {"abcde", "abcdef", "abcdefg", "abcdef", "abcde"},
         5,
         {}},
        {"labour codes, empty text",
         [&] { clickTool(open<VertriebWorkUnits>("VertriebWorkUnits"), "search"); },
         "qfleet/warranty/workunits",
         {},
         1,
         {}},
        {"labour codes, one character",
         [&] {
             auto *w = open<VertriebWorkUnits>("VertriebWorkUnits");
             control<QLineEdit>(w, "search")->setText("x");
             clickTool(w, "search");
         },
         "qfleet/warranty/workunits",
         {"x"},
         1,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one server log and one list of messages, so both are emptied before each
        // action.
        rest.server().clearRequests();
        answers.clear();
        c.act();
        EXPECT_EQ(sent(c.path, "filter[search]"), c.searches);
        EXPECT_EQ(requestsTo(c.path).size(), size_t(c.requests));
        EXPECT_EQ(answers.texts(), c.messages);
        // Without a message there is no first entry whose title could be read.
        if (!c.messages.empty()) {
            EXPECT_EQ(answers.asked()[0].title, "Ergebnisse einschränken");
        }
        settle();
    }
}

TEST_F(CatalogueTest, ShowingAPartFillsEveryFieldByNameAndTheStocksInOrder) {
    auto *w = catalogue();
    // Puts text into the field before loading, so that the empty field below proves that a null
    // value clears it.
    control<QLineEdit>(w, "replacingPart")->setText("von vorher");
    reply("GET", "qfleet/spareparts/7", kPart7);
    // Goes through the call by name with the id as text, the way another window would ask for the
    // part.
    ASSERT_TRUE(windows::call("VertriebErsatzteile", "showSparepart", Variant("7")));
    EXPECT_EQ(w->windowTitle(), "Q-Fleet Ersatzteile");
    EXPECT_EQ(control<QLineEdit>(w, "plovex")->text(), "PX-1001");
    EXPECT_EQ(control<QLineEdit>(w, "qfleetGroup")->text(), "Filter");
    EXPECT_EQ(control<QLineEdit>(w, "replacingPart")->text(), "");     // null clears
    EXPECT_EQ(control<QLineEdit>(w, "priceCustomer")->text(), "18.9"); // as sent
    EXPECT_TRUE(control<QLineEdit>(w, "label")->isReadOnly());
    EXPECT_EQ(column(stocks(w), 0), QStringList({"Morvane", "Galvik"}));
    // A null count is shown as an empty cell, while the stock of 0 in the next column is shown as
    // "0".
    EXPECT_EQ(column(stocks(w), 1), QStringList({"3", ""}));
    EXPECT_EQ(column(stocks(w), 2), QStringList({"4", "0"}));
    EXPECT_EQ(column(stocks(w), 3), QStringList({"2026-12-01", "2026-11-30"}));
    // A part without a key "sparePartStocks" or with an empty array: no rows.
    reply("GET", "qfleet/spareparts/8", R"({"id":8,"plovex":"PX-1002"})");
    // Part 8 is loaded over part 7, so rows or texts left from part 7 would show. The missing
    // "qfleetGroup" has to empty its field just as a null does.
    w->showSparepart(8);
    EXPECT_EQ(stocks(w)->topLevelItemCount(), 0);
    EXPECT_EQ(control<QLineEdit>(w, "qfleetGroup")->text(), "");
    // Refused ids never reach the server.
    rest.server().clearRequests();
    // The id becomes part of the request path, and this text would lead to another one. The call
    // returns false and the server sees nothing.
    EXPECT_FALSE(windows::call("VertriebErsatzteile", "showSparepart", Variant("7/../1")));
    EXPECT_EQ(rest.server().requestCount(), 0u);
}

TEST_F(CatalogueTest, StockWriteGoesToWarehouseAndPartWithTheWholeEntry) {
    grantStock();
    auto *w = showing7();
    openStock(w, 0);
    ASSERT_TRUE(w->popupShown());
    EXPECT_EQ(control<QLabel>(w, "lblWarehouse")->text(), "Morvane");
    EXPECT_EQ(control<NumberEdit>(w, "stockInput")->text(), "3");
    EXPECT_EQ(control<QLineEdit>(w, "inventoryNote")->text(), ""); // the old note is not shown
    // The reply's date differs from the one in the loaded part, 2026-12-19 against 2026-12-01, so
    // the last check can tell whether the row was filled from the reply.
    reply("POST", "qfleet/warehouse/1/sparepart/7",
          R"({"id":31,"warehouse":{"id":1,"label":"Morvane"},"inventory":5,"note":"gezählt",
              "stock":4,"stockDate":"2026-12-19","bin":"A-3"})");
    typeCount(w, "5", "gezählt");
    saveStock(w);
    // The path is built from the warehouse's id and the part's id, not from the id 31 of the stock
    // entry.
    const auto posts = requestsTo("qfleet/warehouse/1/sparepart/7");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(recorded::at(posts, 0).method, "POST"); // also for an entry with an id
    // The body is the loaded entry with the new count and note put in. Sending just the changed
    // fields would drop keys such as "bin".
    const QJsonObject b = body(recorded::at(posts, 0));
    EXPECT_EQ(b["id"].toInt(), 31);
    EXPECT_EQ(b["inventory"].toInt(), 5);
    EXPECT_EQ(b["note"].toString(), "gezählt");
    EXPECT_EQ(b["bin"].toString(), "A-3"); // unknown keys go back
    EXPECT_EQ(b["warehouse"].toObject()["label"].toString(), "Morvane");
    EXPECT_FALSE(w->popupShown());
    EXPECT_EQ(stocks(w)->topLevelItem(0)->text(1), "5");
    EXPECT_EQ(stocks(w)->topLevelItem(0)->text(3), "2026-12-19"); // the reply's date
}

// A count typed as a German user writes it goes with its value; one that
// could be two numbers is named with both readings and nothing is sent.
TEST_F(CatalogueTest, ATypedCountGoesWithItsValue) {
    grantStock();
    // A comma settles the reading: "1.234,5" is 1234.5 and "2,5" is 2.5. A lone point before three
    // digits does not: "1.000" may be one thousand or one, and "12.345" may be 12345 or a little
    // over 12.
    struct Case {
        const char *typed;
        double sent; // -1: refused with a message naming both readings
    } cases[] = {{"1000", 1000}, {"1.000,00", 1000}, {"1.234,5", 1234.5},
                 {"2,5", 2.5},   {"1.000", -1},      {"12.345", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The part is loaded again for each case, so a popup left open by a refused count does not
        // carry over.
        auto *w = showing7();
        openStock(w, 0);
        reply("POST", "qfleet/warehouse/1/sparepart/7",
              R"({"id":31,"warehouse":{"id":1,"label":"Morvane"},"inventory":5})");
        answers.clear();
        // The request log is not emptied between cases, so each one compares with the number
        // before it. After the four accepted counts it is 4, and both refused ones have to leave
        // it there.
        const size_t before = requestsTo("qfleet/warehouse/1/sparepart/7").size();
        auto *count = control<NumberEdit>(w, "stockInput");
        // The popup opens with the stored count 3, which would otherwise mix with the typed
        // characters.
        count->clear();
        QTest::keyClicks(count, QString::fromUtf8(c.typed));
        saveStock(w);
        const auto posts = requestsTo("qfleet/warehouse/1/sparepart/7");
        if (c.sent < 0) {
            EXPECT_EQ(posts.size(), before);
            ASSERT_EQ(answers.asked().size(), 1u);
            // The word "oder" stands between the two readings that the message offers.
            EXPECT_TRUE(answers.asked()[0].text.contains(u" oder "))
                << answers.asked()[0].text.toStdString();
            EXPECT_TRUE(w->popupShown());
            continue;
        }
        ASSERT_EQ(posts.size(), before + 1);
        // Compared exactly, which works because 1234.5 and 2.5 have exact binary values.
        EXPECT_EQ(body(recorded::last(posts))["inventory"].toDouble(), c.sent);
        EXPECT_TRUE(answers.asked().empty());
    }
}

TEST_F(CatalogueTest, RefusedOrFailedStockWritesKeepThePopupAndTheEntry) {
    const QString refused = QStringLiteral("Sie sind nicht berechtigt diese Aktion durchzuführen");
    // No right: the popup stays, nothing is sent.
    auto *w = showing7();
    // Opening the popup needs no right. The check comes with saving, so the typed count stays on
    // the screen after the refusal.
    openStock(w, 0);
    typeCount(w, "5", "");
    saveStock(w);
    EXPECT_EQ(answers.texts(), std::vector<QString>({refused}));
    EXPECT_EQ(answers.asked()[0].title, "Fehler");
    EXPECT_TRUE(w->popupShown());
    EXPECT_TRUE(requestsTo("qfleet/warehouse/1/sparepart/7").empty());

    // A null inventory opens empty; saving it asks for the count.
    grantStock();
    answers.clear();
    // Moves the open popup from Morvane straight to Galvik; the 5 typed before must not show up
    // there.
    openStock(w, 1);
    EXPECT_EQ(control<NumberEdit>(w, "stockInput")->text(), "");
    // An empty count is not taken as 0; the window asks for it and sends nothing.
    saveStock(w);
    EXPECT_EQ(answers.texts(), std::vector<QString>({"Bitte erfassen Sie die Anzahl"}));
    EXPECT_TRUE(w->popupShown());

    // A failed write: the popup stays with the typed count, the entry and its
    // row keep what the server stored.
    answers.clear();
    reply("POST", "qfleet/warehouse/2/sparepart/7", R"({"message":"Lager gesperrt"})", 500);
    typeCount(w, "9", "neu");
    saveStock(w);
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(w->popupShown());
    EXPECT_EQ(control<NumberEdit>(w, "stockInput")->text(), "9");
    EXPECT_EQ(stocks(w)->topLevelItem(1)->text(1), "");
    // The bags of an array are counted from 1 and the list rows from 0, so bag 2 is the entry
    // shown in row 1.
    const auto entry = w->part()->bag("sparePartStocks")->bag(2);
    EXPECT_TRUE(entry->Item("inventory").isNull());
    // The loaded entry had no note. If the key were there now, the typed values would have been
    // written into the entry before the server accepted them.
    EXPECT_FALSE(entry->Exists("note"));
}

TEST_F(CatalogueTest, ShowingAnotherPartClosesThePopup) {
    grantStock();
    auto *w = showing7();
    openStock(w, 0);
    // The 12 is typed but not saved, so the popup holds unsaved input when the part changes.
    typeCount(w, "12", "");
    reply("GET", "qfleet/spareparts/8", kPart8);
    w->showSparepart(8);
    EXPECT_FALSE(w->popupShown());
    // The button is hidden by now but can still be clicked. The click must not send the old count,
    // neither under the new part nor under the old one.
    saveStock(w);
    EXPECT_TRUE(requestsTo("qfleet/warehouse/1/sparepart/8").empty());
    EXPECT_TRUE(requestsTo("qfleet/warehouse/1/sparepart/7").empty());
    // A failed load leaves no part whose stocks could be edited.
    reply("GET", "qfleet/spareparts/9", R"({"message":"weg"})", 404);
    w->showSparepart(9);
    // There is no stock row left, so the signal carries a null item and the popup has to stay
    // closed.
    openStock(w, 0);
    EXPECT_FALSE(w->popupShown());
}

TEST_F(CatalogueTest, ImportResultMessage) {
    // The cases cover three rules: errors are printed in reverse order, so "Zeile 9" comes before
    // "Zeile 2"; the reply's own "messages" are not printed; and a reply without the key "errors"
    // counts as a success, just like an empty array.
    struct Case {
        const char *reply;
        QString text;
    } cases[] = {
        {R"({"recordsets":3,"updates":1,"messages":["a"],"errors":["Zeile 2: Preis","Zeile 9: Plovex"]})",
         "Der Import wurde mit Fehlern durchgeführt.\r\nZeile 9: Plovex\r\nZeile 2: Preis\r\n"
         "Bitte prüfen und beheben Sie die angegebenen Fehler im Fehlerbericht"},
        {R"({"messages":["3 Teile geändert"],"errors":[]})",
         "Der Import wurde erfolgreich durchgeführt.\r\n"},
        {R"({"messages":["nichts"]})", "Der Import wurde erfolgreich durchgeführt.\r\n"},
    };
    for (const Case &c : cases) {
        auto bag = std::make_shared<jsonBag>();
        bag->setJSON(QString::fromUtf8(c.reply));
        EXPECT_EQ(aftersales::importResultText(bag), c.text) << c.reply;
    }
}

// Runs one window through refusal, cancelled dialog, upload and next dialog in this order, since
// each step builds on the settings and rights left by the one before.
TEST_F(CatalogueTest, PriceListImportNeedsTheRightAndStoresTheFolderOnAChoice) {
    QTemporaryDir dir;
    const QString file = dir.filePath("preise.xlsx");
    // The control bytes show that the upload passes the content on unchanged. The length of 8
    // counts PK, two control bytes and "xlsx".
    writeTestFile(file, QByteArray("PK\x03\x04xlsx", 8));
    reply("POST", "qfleet/spareparts/import", R"({"errors":["E1","E2"]})");
    auto *w = catalogue();

    // Without the right: the refusal, no dialog, no upload.
    clickTool(w, "importParts");
    EXPECT_EQ(answers.texts(),
              std::vector<QString>({"Sie sind nicht berechtigt diese Aktion durchzuführen"}));
    EXPECT_TRUE(fileDialogs.empty());

    // The window is already open when the right is granted, so the right has to be looked up at
    // each click and not once on opening.
    grantRights({QStringLiteral("qfleet-sparepart_edit")});
    answers.clear();
    fileAnswers.push_back(std::nullopt);
    clickTool(w, "importParts");
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].title, "Q-Fleet Ersatzteilliste");
    // No folder is stored yet, so the dialog starts in the home folder.
    EXPECT_EQ(fileDialogs[0].initialFolder, QDir::homePath());
    EXPECT_EQ(fileDialogs[0].filters.value(0).second, "*.xlsx");
    // Getting the default back proves that a cancelled dialog writes no setting.
    EXPECT_EQ(getSetting("Options", "PathSparePartImport", "none"), "none");
    EXPECT_TRUE(requestsTo("qfleet/spareparts/import").empty());

    fileAnswers.push_back(file);
    clickTool(w, "importParts");
    EXPECT_EQ(getSetting("Options", "PathSparePartImport"), dir.path());
    const auto posts = requestsTo("qfleet/spareparts/import");
    ASSERT_EQ(posts.size(), 1u);
    // The body is split at the consumer's own boundary. There has to be exactly one part, carrying
    // the bare file name without its folder.
    const auto parts =
        parseRestMultipart(recorded::at(posts, 0).body, QByteArray(ZTNetConsumer::Boundary));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].filename, "preise.xlsx");
    EXPECT_EQ(parts[0].value, QByteArray("PK\x03\x04xlsx", 8));
    // The list was emptied after the refusal and the cancelled dialog added nothing, so this one
    // message belongs to the upload.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Import durchgeführt");
    EXPECT_TRUE(
        answers.asked()[0].text.startsWith("Der Import wurde mit Fehlern durchgeführt.\r\nE2"));
    // The next dialog starts in the stored folder.
    fileAnswers.push_back(std::nullopt);
    clickTool(w, "importParts");
    EXPECT_EQ(fileDialogs.back().initialFolder, dir.path());
}

TEST_F(CatalogueTest, ExportWritesTheWholeCatalogueIntoTheChosenFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("katalog.xlsx");
    // Scripted directly because the reply is a binary body with its own content type. Here the
    // path needs the leading "/api/", which reply() and requestsTo() are used without.
    rest.script("GET", "/api/qfleet/spareparts",
                {200,
                 std::string("PK\x03\x04sheet", 9),
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                 {}});
    auto *w = catalogue();
    // This text would be a valid search. The export has to ignore it, which the empty query below
    // confirms.
    control<QLineEdit>(w, "search")->setText("Ölfilter");
    fileAnswers.push_back(file);
    clickTool(w, "export");
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(fileDialogs[0].filters.value(0),
              qMakePair(QStringLiteral("Excel-Datei (.xlsx)"), QStringLiteral("*.xlsx")));
    EXPECT_EQ(fileDialogs[0].fileName, "");
    const auto gets = requestsTo("qfleet/spareparts");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_TRUE(query(recorded::at(gets, 0)).empty());
    // Search and export use the same method and path, so the accept header is what asks for a
    // workbook here.
    EXPECT_EQ(recorded::at(gets, 0).header("accept"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    EXPECT_EQ(readTestFile(file), QByteArray("PK\x03\x04sheet", 9));
}

TEST_F(CatalogueTest, ResultListSortsAsTextByTheClickedColumn) {
    reply("GET", "qfleet/spareparts", kSearch);
    auto *w = catalogue();
    control<QLineEdit>(w, "search")->setText("filter");
    clickTool(w, "search");
    QTreeWidget *list = results(w);
    QHeaderView *header = list->header();
    EXPECT_EQ(column(list, 0), QStringList({"10", "9", "PX-2"})); // text, ascending
    // The list starts with column 0 ascending. Column 1 goes ascending and then descending, and
    // the click back on column 0 gives descending at once, not ascending as on a first click.
    struct Step {
        int click;
        int column;
        Qt::SortOrder order;
    } steps[] = {
        {1, 1, Qt::AscendingOrder}, {1, 1, Qt::DescendingOrder}, {0, 0, Qt::DescendingOrder}};
    for (const Step &s : steps) {
        // Header clicks are received by the viewport. The point lies five pixels inside the
        // section, measured from its current position on the screen.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(s.click) + 5, 5));
        EXPECT_EQ(header->sortIndicatorSection(), s.column);
        EXPECT_EQ(header->sortIndicatorOrder(), s.order);
    }
    EXPECT_EQ(column(list, 0), QStringList({"PX-2", "9", "10"}));
    // A new search keeps the chosen order.
    clickTool(w, "search");
    EXPECT_EQ(column(list, 0), QStringList({"PX-2", "9", "10"}));
}

// The count wins over the stock: 3 counted with a stock of 9 gives "A:3". A count of 0 is a real
// count, so a stock of 5 still gives "A:0". The stock is used when the count is null or missing,
// as in "B:0" and "A:2".
TEST_F(CatalogueTest, TotalStockSummary) {
    struct Case {
        const char *record;
        // Empty text and no value are different results: an empty array gives "", a record without
        // the key gives nullopt.
        std::optional<QString> summary;
    } cases[] = {
        {R"({"sparePartStocks":[{"warehouse":{"label":"A"},"inventory":3,"stock":9},
             {"warehouse":{"label":"B"},"inventory":null,"stock":0}]})",
         QStringLiteral("A:3  B:0  ")},
        {R"({"sparePartStocks":[{"warehouse":{"label":"A"},"inventory":0,"stock":5}]})",
         QStringLiteral("A:0  ")},
        {R"({"sparePartStocks":[{"warehouse":{"label":"A"},"stock":2}]})", QStringLiteral("A:2  ")},
        {R"({"sparePartStocks":[]})", QString("")},
        {R"({"id":1})", std::nullopt},
    };
    for (const Case &c : cases) {
        jsonBag bag;
        bag.setJSON(QString::fromUtf8(c.record));
        EXPECT_EQ(DialogErsatzteil::totalStock(bag), c.summary) << c.record;
    }
}

TEST_F(CatalogueTest, PickerReturnsTheChosenRecordAndKeepsItsListUntilClosed) {
    reply("GET", "qfleet/spareparts",
          R"([{"id":7,"plovex":"PX-1001","part":"21707132","label":"Ölfilter","pricePartner":12.5,
               "priceCustomer":18.9,"sparePartStocks":[{"warehouse":{"label":"Morvane"},
               "inventory":3,"stock":4}]},
              {"id":8,"plovex":"PX-1002","label":"Luftfilter"}])");
    // Filled at the start of the hook, before anything is typed, so it shows what the picker
    // displays on opening.
    QStringList shownOnOpen;
    DialogErsatzteil::setShowHook([&](DialogErsatzteil &d) {
        EXPECT_EQ(d.windowTitle(), "Ersatzteil-Auswahl");
        EXPECT_TRUE(d.isModal());
        QTreeWidget *list = control<QTreeWidget>(&d, "ListView1");
        shownOnOpen = column(list, 0);
        // The same hook serves both openings. It types just when the list is empty, so the second
        // opening would show a request of its own making.
        if (!list->topLevelItemCount())
            QTest::keyClicks(control<QLineEdit>(&d, "search"), "filter");
        EXPECT_EQ(column(list, 3), QStringList({"Morvane:3  ", ""}));
        doubleClickRow(list, 0);
    });
    std::shared_ptr<jsonBag> part = DialogErsatzteil::selectSparePart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Item("id").toString(), "7");
    // This key is not in the server's reply; the picker adds its summary to the record it returns.
    EXPECT_EQ(part->Item("totalStock").toString(), "Morvane:3  ");
    EXPECT_EQ(part->Item("pricePartner").toDouble(), 12.5);
    EXPECT_EQ(part->Item("priceCustomer").toDouble(), 18.9);
    EXPECT_TRUE(shownOnOpen.isEmpty());
    const size_t searches = requestsTo("qfleet/spareparts").size(); // "filte", "filter"
    EXPECT_EQ(searches, 2u);

    // Opened again after a choice: the last list at once, the same search.
    part = DialogErsatzteil::selectSparePart();
    // Both rows are there before any typing, and the number of requests has not changed, so the
    // list was kept and not fetched again.
    EXPECT_EQ(shownOnOpen, QStringList({"PX-1001", "PX-1002"}));
    EXPECT_EQ(requestsTo("qfleet/spareparts").size(), searches);

    // Closed by its close box: nothing chosen, the next call starts empty.
    DialogErsatzteil::setShowHook([&](DialogErsatzteil &d) {
        // The search text was kept along with the list. Closing the dialog drops both, as the next
        // hook checks.
        EXPECT_EQ(control<QLineEdit>(&d, "search")->text(), "filter");
        d.close();
    });
    EXPECT_EQ(DialogErsatzteil::selectSparePart(), nullptr);
    settle();
    DialogErsatzteil::setShowHook([&](DialogErsatzteil &d) {
        EXPECT_EQ(control<QLineEdit>(&d, "search")->text(), "");
        EXPECT_EQ(control<QTreeWidget>(&d, "ListView1")->topLevelItemCount(), 0);
        // Escape has the same result as the close box: no part is returned.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogErsatzteil::selectSparePart(), nullptr);
    DialogErsatzteil::setShowHook({});
    settle();
}

// Walks the whole path with real key and mouse events, from the search to the saved count, and
// checks the layout with the popup closed and open.
TEST_F(CatalogueTest, UserSearchesShowsAPartAndCountsAStock) {
    grantStock();
    reply("GET", "qfleet/spareparts", kSearch);
    reply("GET", "qfleet/spareparts/7", kPart7);
    reply("POST", "qfleet/warehouse/2/sparepart/7",
          R"({"warehouse":{"id":2,"label":"Galvik"},"inventory":2,"note":"Inventur","stock":0,
              "stockDate":"2026-12-19"})");
    auto *w = catalogue();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    QLineEdit *search = control<QLineEdit>(w, "search");
    QTest::keyClicks(search, "filter");
    QTest::keyClick(search, Qt::Key_Return);
    QTreeWidget *list = results(w);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    doubleClickRow(list, 1); // "9" sorts after "10": Ölfilter
    EXPECT_EQ(control<QLineEdit>(w, "label")->text(), "Ölfilter");
    doubleClickRow(stocks(w), 1);
    ASSERT_TRUE(w->popupShown());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    // Galvik's count is null, so the field opens empty and needs no clearing before the typing.
    QTest::keyClicks(control<NumberEdit>(w, "stockInput"), "2");
    QTest::keyClicks(control<QLineEdit>(w, "inventoryNote"), "Inventur");
    QTest::mouseClick(control<QToolButton>(w, "btnSaveStock"), Qt::LeftButton);
    EXPECT_FALSE(w->popupShown());
    EXPECT_EQ(stocks(w)->topLevelItem(1)->text(1), "2");
    EXPECT_EQ(body(requestsTo("qfleet/warehouse/2/sparepart/7").at(0))["note"], "Inventur");
}

TEST_F(CatalogueTest, UserSearchesLabourCodesAndImportsAList) {
    reply("GET", "qfleet/warranty/workunits",
          R"([{"id":1,"labourcode":"2111","model":"FH","label":"Ölwechsel","hours":0.5},
              {"id":2,"labourcode":"1010","model":null,"label":"Bremsen","hours":2}])");
    auto *w = open<VertriebWorkUnits>("VertriebWorkUnits");
    EXPECT_EQ(w->windowTitle(), "Arbeitswerte");
    QTreeWidget *list = control<QTreeWidget>(w, "ListView1");
    EXPECT_EQ(list->headerItem()->text(1), "Model");
    EXPECT_EQ(list->headerItem()->text(3), "Zeit");
    QLineEdit *search = control<QLineEdit>(w, "search");
    // One character is enough here, where the catalogue would ask for four.
    QTest::keyClicks(search, "F");
    QTest::keyClick(search, Qt::Key_Return);
    // The reply has 2111 first; the list sorts by the code. The other columns have to move along
    // with it, so "Bremsen" and its 2 hours are now in row 0.
    EXPECT_EQ(column(list, 0), QStringList({"1010", "2111"}));
    EXPECT_EQ(column(list, 2), QStringList({"Bremsen", "Ölwechsel"}));
    // The hours are shown as sent, with a point and not a German comma.
    EXPECT_EQ(column(list, 3), QStringList({"2", "0.5"}));
    EXPECT_EQ(column(list, 1), QStringList({"", "FH"}));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath("aw.xlsx");
    writeTestFile(file, "xlsx");
    reply("POST", "qfleet/warranty/workunits/import", R"({"messages":["2 neu"],"errors":[]})");
    // No right has been granted in this test, so this import works without one, unlike the price
    // list.
    fileAnswers.push_back(file);
    clickTool(w, "import");
    EXPECT_EQ(fileDialogs.at(0).title, "Q-Fleet Arbeitswerte");
    // The folder is stored under its own key, apart from the one used for price lists.
    EXPECT_EQ(getSetting("Options", "PathWorkUnitImport"), dir.path());
    EXPECT_EQ(answers.texts(),
              std::vector<QString>({"Der Import wurde erfolgreich durchgeführt.\r\n"}));
    EXPECT_EQ(requestsTo("qfleet/warranty/workunits").size(), 1u); // no new search
}

} // namespace
