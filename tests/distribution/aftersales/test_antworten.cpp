// Answers the after-sales windows cannot use: a load or a write answered with
// no record is reported, and what the window shows stays usable.

#include "aftersales_fixture.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/articlerow.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/aftersales/wareneingang.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "support/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Answers that are no record: empty, a list, an id that is none.
const char *const kNoRecord[] = {"{}", "[]", R"({"id":0,"number":"X"})", R"({"id":"x"})"};

// The text starts with a blank because each use puts its subject in front: "Der Garantieantrag 7"
// gives "Der Garantieantrag 7 konnte nicht geladen werden: ...". Claims, orders and spare parts
// share this ending, while a receipt has a sentence of its own.
const QString kLoadFailed =
    QStringLiteral(" konnte nicht geladen werden: Der Server hat keinen Datensatz geliefert.");

// A loaded claim for the write tests. Its number appears in the title and in the messages, and its
// status is the one the "progress" command patches, so the paths used below depend on these
// values.
const char *kClaim = R"({"id":4711,"number":"G-4711","status":"in_progress",
  "warrantyCase":"warranty","paymentStatus":"notreleased","hourlyRate":80,
  "workingTimes":[],"spareParts":[]})";

// Helpers to tell what a user could still do in a window, and to open a claim that did load, as
// the starting point for writes.
class AnswerTest : public AfterSalesTest {
protected:
    // Names the toolbar actions that are both shown and enabled. An action without an object name
    // takes the name of its widget in the bar, so that a failed check still says which control was
    // left usable.
    std::vector<std::string> usableCommands(QWidget *w) const {
        std::vector<std::string> out;
        for (QToolBar *bar : w->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (a->isVisible() && a->isEnabled())
                    out.push_back((a->objectName().isEmpty() ? bar->widgetForAction(a)->objectName()
                                                             : a->objectName())
                                      .toStdString());
        return out;
    }
    // The named buttons a user could click in the window, on any of its pages.
    static std::vector<std::string> clickableButtons(QWidget *w) {
        // Hidden state is asked of the button itself, not of its parents: a button on a page that
        // is not in front counts, one that was hidden itself does not. Comparing the top-level
        // windows leaves out buttons of separate windows that are children of this one.
        std::vector<std::string> out;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (!b->objectName().isEmpty() && !qobject_cast<QCheckBox *>(b) && !b->isHidden() &&
                b->isEnabled() && b->window() == w->window())
                out.push_back(b->objectName().toStdString());
        return out;
    }
    // The answer has to be in place before the call, as showClaim requests it at once. The id is
    // passed as text here, whereas the load test passes a number.
    VertriebGarantie *claim() {
        reply("GET", "qfleet/warranty/claim/4711", kClaim);
        EXPECT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("4711")));
        return haupt->findChildren<VertriebGarantie *>().last();
    }
};

// Two windows times four answers give eight rounds, each with a window of its own. Each round
// expects exactly one message, so a second complaint about the same answer fails the test as well.
TEST_F(AnswerTest, ClaimsAndOrdersThatDoNotComeAreReportedAndOfferNoCommand) {
    reply("GET", "qfleet/spareparts/shipping-method", R"({"standard":"Standard"})");
    const struct {
        const char *window, *operation, *path, *named;
    } windowsOf[] = {
        {"new:VertriebGarantie", "showClaim", "qfleet/warranty/claim/7", "Der Garantieantrag 7"},
        {"new:VertriebErsatzteilBestellung", "showOrder", "qfleet/spareparts/order/7",
         "Die Ersatzteil-Bestellung 7"}};
    for (const auto &k : windowsOf) {
        for (const char *answer : kNoRecord) {
            SCOPED_TRACE(std::string(k.window) + " " + answer);
            answers.clear();
            reply("GET", k.path, answer);
            // The call succeeds although the record does not come: its result tells that the
            // operation took the id, not that anything was loaded.
            ASSERT_TRUE(windows::call(QLatin1String(k.window), QLatin1String(k.operation),
                                      Variant(qint64(7))));
            ZTWindow *w = haupt->findChildren<ZTWindow *>().last();
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, QString::fromLatin1(k.named) + kLoadFailed);
            EXPECT_THAT(usableCommands(w), ::testing::IsEmpty());
            EXPECT_THAT(clickableButtons(w), ::testing::IsEmpty());
            // Closed and settled before the next round, because that round takes the last ZTWindow
            // it finds for its own.
            w->closeWindow();
            settle();
        }
    }
}

// Both windows are opened once and get the four answers one after the other, so they also have to
// stay able to load after an answer they refused.
TEST_F(AnswerTest, ACatalogueOrReceiptAnswerWithoutAPartKeepsItsCommandsOff) {
    auto *catalogue = open<VertriebErsatzteile>("VertriebErsatzteile");
    // Answered before the receipt window opens, so that the warehouses are there whenever it asks
    // for them.
    reply("GET", "qfleet/warehouse", R"([{"id":1,"label":"Morvane"}])");
    auto *receipt = open<Wareneingang>("Wareneingang");
    for (const char *answer : kNoRecord) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("GET", "qfleet/spareparts/7", answer);
        catalogue->showSparepart(7);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Das Ersatzteil 7" + kLoadFailed);
        EXPECT_EQ(catalogue->part()->Count(), 0) << "no stock row can be edited";

        answers.clear();
        reply("GET", "qfleet/warehouse/stockreceipt/12", answer);
        receipt->showReceipt(12);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Der Lieferschein wurde nicht gefunden");
        for (const char *key : {"notes", "documents", "remind"})
            EXPECT_FALSE(receipt->findChild<QAction *>(key)->isEnabled()) << key;
    }
}

// One claim window goes through all twelve writes, three actions with four answers each. Anything
// an answer damaged would still be there in the next round.
TEST_F(AnswerTest, AWriteAnsweredWithoutTheRecordKeepsWhatTheWindowShows) {
    // The claim's save, a status step and a payment status.
    VertriebGarantie *w = claim();
    // The save and the payment status go to the same path and differ in the method alone, so
    // method and path together choose which answer is replaced.
    const struct {
        const char *method, *path;
        std::function<void()> act;
    } writes[] = {
        {"PUT", "qfleet/warranty/claim/4711", [w] { w->saveClaim(); }},
        {"PATCH", "qfleet/warranty/claim/4711/status/in_progress",
         [w] { w->runCommand(QStringLiteral("progress")); }},
        {"PATCH", "qfleet/warranty/claim/4711", [w] { w->setPaymentStatus("invoiced"); }}};
    for (const auto &write : writes) {
        for (const char *answer : kNoRecord) {
            SCOPED_TRACE(std::string(write.path) + " " + answer);
            answers.clear();
            reply(write.method, write.path, answer);
            write.act();
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_TRUE(answers.asked()[0].text.startsWith(
                "Der Garantieantrag G-4711 wurde gesendet, aber die Antwort des Servers enthält "
                "keinen Datensatz."));
            // One of the answers carries the number X. A title that still reads G-4711 shows that
            // nothing of that answer was taken over, and the enabled save lets the user send
            // again.
            EXPECT_EQ(w->windowTitle(), "Antrag G-4711");
            EXPECT_TRUE(w->claimLoaded());
            EXPECT_TRUE(w->findChild<QAction *>("save")->isEnabled());
        }
    }
}

// The same unsaved receipt is sent four times. The message calls it new in each round, so a
// refused answer must not turn it into an existing receipt.
TEST_F(AnswerTest, ANewReceiptSavedWithoutItsIdStaysAsTypedAndSaysSo) {
    reply("GET", "qfleet/warehouse", R"([{"id":1,"label":"Morvane"}])");
    auto *receipt = open<Wareneingang>("Wareneingang");
    // The supplier is looked up by number and shown by name: setLieferant gets "5", and the field
    // checked at the end reads "Teile Nord".
    service.on("LieferantController", "getLieferant", ztreply::rows({{{"firma", "Teile Nord"}}}));
    receipt->setLieferant("5");
    // The parts list must be answered before the article number is entered, since PX-000001 is a
    // part of that list.
    reply("GET", "qfleet/spareparts", R"([{"id":101,"plovex":"PX-000001","label":"Öl"}])");
    ArticleRow *row = receipt->addArticleRow();
    row->article->setText("PX-000001");
    row->quantity->setText("3");
    row->warehouse->setCurrentIndex(0);
    for (const char *answer : kNoRecord) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("POST", "qfleet/warehouse/stockreceipt", answer);
        EXPECT_FALSE(receipt->saveReceipt());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.startsWith(
            "Der neue Wareneingang wurde gesendet, aber die Antwort des Servers enthält keinen "
            "Datensatz."));
        ASSERT_EQ(receipt->rows().size(), 1u) << "the entries stay";
        EXPECT_EQ(receipt->rows()[0]->quantity->text(), "3");
        EXPECT_EQ(control<QLineEdit>(receipt, "lieferant")->text(), "Teile Nord");
    }
}

// The popup stays open after such an answer, so the typed stock is not lost, and the row keeps the
// warehouse it had from the load.
TEST_F(AnswerTest, AStockWriteAnsweredWithoutTheEntryKeepsThePopup) {
    grantRights({QStringLiteral("QFleetSparePartStock_inventory")});
    reply("GET", "qfleet/spareparts/7", R"({"id":7,"plovex":"PX-1","sparePartStocks":[
      {"id":31,"warehouse":{"id":1,"label":"Morvane"},"inventory":3,"stock":4}]})");
    auto *w = open<VertriebErsatzteile>("VertriebErsatzteile");
    w->showSparepart(7);
    auto *list = control<QTreeWidget>(w, "ListView2");
    for (const char *answer : {"{}", "[]"}) {
        SCOPED_TRACE(answer);
        list->setCurrentItem(list->topLevelItem(0));
        // The signal is emitted directly instead of through the mouse. The row is made current
        // first, as a real double-click would do.
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        control<NumberEdit>(w, "stockInput")->setText("5");
        answers.clear();
        // The path is built from the warehouse id 1 and the part id 7. The id 31 of the stock
        // entry does not appear in it.
        reply("POST", "qfleet/warehouse/1/sparepart/7", answer);
        control<QToolButton>(w, "btnSaveStock")->click();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.startsWith("Der Bestand wurde gesendet"));
        EXPECT_TRUE(w->popupShown());
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Morvane") << "the entry keeps its warehouse";
        // Closes the popup, so that the next round opens it anew from the row.
        w->cancelStock();
    }
}

// Each list gets one row with a usable id and one without: "G/1" and 7 for claims, an empty text
// and 8 for orders. One recorded call per list is therefore the expected result.
TEST_F(AnswerTest, AListRowWhoseIdIsNoNumberSaysSoAndOpensNothing) {
    auto &claims = record("new:VertriebGarantie", "showClaim");
    auto &orders = record("new:VertriebErsatzteilBestellung", "showOrder");
    reply("GET", "qfleet/warranty/claim", R"([{"id":"G/1","number":"1"},{"id":7,"number":"2"}])");
    reply("GET", "qfleet/spareparts/order", R"([{"id":"","orderNumber":"E"},{"id":8}])");
    const struct {
        const char *window;
        std::vector<QString> *opened;
    } lists[] = {{"new:VertriebGarantieListe", &claims},
                 {"VertriebErsatzteilBestellungListe", &orders}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.window);
        ASSERT_TRUE(windows::open(QLatin1String(l.window)));
        ZTWindow *w = haupt->findChildren<ZTWindow *>().last();
        clickTool(w, "search");
        auto *rows = control<QTreeWidget>(w, "ListView1");
        ASSERT_EQ(rows->topLevelItemCount(), 2);
        rows->sortItems(0, Qt::AscendingOrder);
        for (int i = 0; i < 2; ++i) {
            answers.clear();
            doubleClickRow(rows, i);
            // Worked out from the row itself, so the test does not depend on where sorting puts
            // the unusable one. The row with 7 or 8 expects no message, the other exactly one.
            const bool number = !itemTag(rows->topLevelItem(i)).isEmpty() &&
                                itemTag(rows->topLevelItem(i)) != u"G/1";
            EXPECT_EQ(answers.asked().size(), number ? 0u : 1u) << i;
            // The count above is a check that does not stop the test, so the list is tested again
            // before its first entry is read.
            if (!number && !answers.asked().empty())
                EXPECT_TRUE(
                    answers.asked()[0].text.startsWith("Der Datensatz kann nicht geöffnet werden"));
        }
        EXPECT_EQ(l.opened->size(), 1u);
    }
}

// Two cases of data that came but cannot be used: a parsed delivery note without positions, and a
// stock entry whose warehouse has no id.
TEST_F(AnswerTest, ADeliveryNoteWithoutLinesAndAStockWithoutWarehouseSaySo) {
    reply("GET", "qfleet/warehouse", R"([{"id":1,"label":"Morvane"}])");
    auto *receipt = open<Wareneingang>("Wareneingang");
    // Entered by hand before the import. An import that finds no positions must leave it as it is.
    control<QLineEdit>(receipt, "deliveryBill")->setText("LS-1");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lieferschein.pdf");
    writeTestFile(pdf, "%PDF-1.4 demo");
    for (const char *answer : {"[]", "{}", R"({"lines":[]})"}) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("POST", "qfleet/warehouse/stockreceipt/parseDeliveryNote", answer);
        // One file answer is queued for each round, because each click on import asks for a file
        // again.
        fileAnswers.push_back(pdf);
        clickTool(receipt, "import");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Im Lieferschein wurden keine Positionen gefunden.");
        EXPECT_EQ(control<QLineEdit>(receipt, "deliveryBill")->text(), "LS-1") << "unchanged";
    }

    grantRights({QStringLiteral("QFleetSparePartStock_inventory")});
    // The warehouse has a label but no id, so the row can be shown and edited, yet there is no
    // number to build the path of the write from.
    reply("GET", "qfleet/spareparts/7", R"({"id":7,"plovex":"PX-1","sparePartStocks":[
      {"id":31,"warehouse":{"label":"Morvane"},"inventory":3,"stock":4}]})");
    auto *catalogue = open<VertriebErsatzteile>("VertriebErsatzteile");
    catalogue->showSparepart(7);
    auto *list = control<QTreeWidget>(catalogue, "ListView2");
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    control<NumberEdit>(catalogue, "stockInput")->setText("5");
    answers.clear();
    // Drops the requests made while loading, so that the count of zero below speaks of the save
    // alone.
    rest.server().clearRequests();
    control<QToolButton>(catalogue, "btnSaveStock")->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Bestand kann nicht gespeichert werden: Das Lager hat "
                                       "keine gültige Nummer.");
    EXPECT_EQ(rest.server().requestCount(), 0u);
    EXPECT_TRUE(catalogue->popupShown());
}

} // namespace
