// The after-sales windows open filled from the demo data and what they save
// can be found again.

#include "core/jsonbag.h"
#include "demo_fixture.h"
#include "distribution/aftersales/articlerow.h"
#include "distribution/aftersales/dialogersatzteil.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/aftersales/vertriebersatzteilbestellungliste.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/aftersales/vertriebgarantieliste.h"
#include "distribution/aftersales/vertriebworkunits.h"
#include "distribution/aftersales/wareneingang.h"
#include "workflow/crmnotice.h"

#include "platform/widgets/numberedit.h"
#include "support/testfiles.h"
#include <QMenu>
#include <QPlainTextEdit>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The row clicks count on the search order, so a change in the demo data or in the sorting moves
// them to other records. The stock of part 101 is counted once and then read back in two ways: by
// loading the part again and through the picker's summary column.
TEST_F(AfterSalesDemoTest, CatalogueFindsPartsAndKeepsACountedStock) {
    auto *w = open<VertriebErsatzteile>("VertriebErsatzteile");
    control<QLineEdit>(w, "search")->setText("filter");
    clickTool(w, "search");
    QTreeWidget *list = control<QTreeWidget>(w, "ListView1");
    // Both labels contain the search text. Sorted, "Ölfilter D13" is row 1, and that is the row
    // double-clicked next.
    EXPECT_EQ(column(list, 2), QStringList({"Luftfilter Einsatz", "Ölfilter D13"}));
    doubleClickRow(list, 1);
    EXPECT_EQ(control<QLineEdit>(w, "qfleetGroup")->text(), "Filter");
    QTreeWidget *stocks = control<QTreeWidget>(w, "ListView2");
    ASSERT_EQ(column(stocks, 0), QStringList({"Morvane", "Galvik"}));
    EXPECT_EQ(column(stocks, 1), QStringList({"14", ""}));
    // Row 1 is Galvik, whose count is still empty. The double click has to come first, because it
    // picks the stock entry that the count and note are saved to.
    doubleClickRow(stocks, 1);
    control<NumberEdit>(w, "stockInput")->setText("236");
    control<QLineEdit>(w, "inventoryNote")->setText("Inventur Dezember");
    control<QToolButton>(w, "btnSaveStock")->click();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list in a passing run.
    EXPECT_TRUE(answers.asked().empty()) << answers.texts().front().toStdString();
    EXPECT_EQ(column(stocks, 1), QStringList({"14", "236"}));
    // Shown again, and in the picker's summary.
    w->showSparepart(101);
    EXPECT_EQ(column(stocks, 1), QStringList({"14", "236"}));
    // The hook has to be set before selectSparePart(), which runs it on the dialog. A failing
    // ASSERT in the lambda leaves just the lambda, so the test goes on and the null check on the
    // result below has to stop it.
    DialogErsatzteil::setShowHook([](DialogErsatzteil &d) {
        QTest::keyClicks(control<QLineEdit>(&d, "search"), "Ölfilter");
        QTreeWidget *l = control<QTreeWidget>(&d, "ListView1");
        ASSERT_EQ(l->topLevelItemCount(), 1);
        // Each stock is written as label, colon and count with two blanks after it, so the text
        // also ends in blanks. The 236 is the count saved in the catalogue window above.
        EXPECT_EQ(l->topLevelItem(0)->text(3), "Morvane:14  Galvik:236  ");
        doubleClickRow(l, 0);
    });
    const auto part = DialogErsatzteil::selectSparePart();
    // The hook belongs to the class and not to one dialog, so it stays set for later pickers until
    // an empty function replaces it.
    DialogErsatzteil::setShowHook({});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Item("priceCustomer").toString(), "27.5");
}

TEST_F(AfterSalesDemoTest, ImportsAndExportAnswer) {
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.xlsx");
    // The file holds just the four letters "xlsx", yet the message below names row 88: the demo
    // answer does not depend on the content.
    writeTestFile(file, "xlsx");
    auto *parts = open<VertriebErsatzteile>("VertriebErsatzteile");
    // The path is queued before the click, since the file dialog takes its answer from this list.
    fileAnswers.push_back(file);
    clickTool(parts, "importParts");
    ASSERT_EQ(answers.asked().size(), 1u);
    // Errors are printed from the last entry of the reply to the first, so row 88 stands above row
    // 14.
    EXPECT_EQ(answers.asked()[0].text,
              "Der Import wurde mit Fehlern durchgeführt.\r\n"
              "Zeile 88: Preis \"k.A.\" ist keine Zahl\r\nZeile 14: Plovex PX-2099 unbekannt\r\n"
              "Bitte prüfen und beheben Sie die angegebenen Fehler im Fehlerbericht");
    const QString exported = dir.filePath("katalog.xlsx");
    fileAnswers.push_back(exported);
    clickTool(parts, "export");
    // An xlsx file is a zip container, and those begin with the letters PK. The rest of the export
    // is not compared.
    EXPECT_TRUE(readTestFile(exported).startsWith("PK"));

    auto *units = open<VertriebWorkUnits>("VertriebWorkUnits");
    // Labour codes may be searched with an empty text, which lists all five. The text "Ölwechsel"
    // then narrows them to two.
    clickTool(units, "search");
    EXPECT_EQ(control<QTreeWidget>(units, "ListView1")->topLevelItemCount(), 5);
    control<QLineEdit>(units, "search")->setText("Ölwechsel");
    clickTool(units, "search");
    EXPECT_EQ(control<QTreeWidget>(units, "ListView1")->topLevelItemCount(), 2);
    // The message of the parts import is still recorded. Without this line texts() would hold two
    // entries.
    answers.clear();
    fileAnswers.push_back(file);
    clickTool(units, "import");
    EXPECT_EQ(answers.texts(),
              std::vector<QString>({"Der Import wurde erfolgreich durchgeführt.\r\n"}));
}

TEST_F(AfterSalesDemoTest, OrdersAreListedWrittenAndFoundAgain) {
    auto *list = open<VertriebErsatzteilBestellungListe>("VertriebErsatzteilBestellungListe");
    clickTool(list, "search");
    QTreeWidget *rows = control<QTreeWidget>(list, "ListView1");
    EXPECT_EQ(column(rows, 0), QStringList({"ET-2026-0041"}));
    // Completed orders are left out until this box is checked: the first search finds one order,
    // the second finds two. The box stays checked for the rest of the test.
    control<QCheckBox>(list, "search_status(3)")->setChecked(true);
    clickTool(list, "search");
    ASSERT_EQ(column(rows, 0), QStringList({"ET-2026-0038", "ET-2026-0041"}));

    // The completed partner order with its invoice.
    doubleClickRow(rows, 0);
    // Qt appends a new child at the end of its parent's list, so last() is the order window that
    // the double click has just opened.
    auto *done = haupt->findChildren<VertriebErsatzteilBestellung *>().last();
    EXPECT_EQ(control<QLineEdit>(done, "idMandant")->text(), "Süd Nutzfahrzeuge AG");
    EXPECT_EQ(control<QComboBox>(done, "shippingMethod")->currentText(), "Standard (2-3 Werktage)");
    EXPECT_EQ(column(control<QTreeWidget>(done, "invoiceList"), 0), QStringList({"RE-2026-0311"}));
    EXPECT_TRUE(done->findChild<QAction *>("edit")->isVisible());

    // A new order for customer 10001, saved and listed.
    windows::registerOpener(QStringLiteral("Kundenauswahl"),
                            [] { mainWindow()->setTag(QStringLiteral("10001#Nordbau")); });
    clickTool(list, "new");
    auto *w = haupt->findChildren<VertriebErsatzteilBestellung *>().last();
    control<QComboBox>(w, "shippingMethod")->setCurrentIndex(2);
    // The click runs the opener registered above, which leaves "10001#Nordbau" in the main
    // window's tag. The street is not part of that tag, so finding it in the field shows that the
    // customer's record was fetched.
    control<QToolButton>(w, "btnCustomerSelect")->click();
    EXPECT_EQ(control<QLineEdit>(w, "customer_street")->text(), "Am Kai 12");
    DialogErsatzteil::setShowHook([](DialogErsatzteil &d) {
        QTest::keyClicks(control<QLineEdit>(&d, "search"), "Bremsbelag");
        doubleClickRow(control<QTreeWidget>(&d, "ListView1"), 0);
    });
    control<QToolButton>(w, "btnAddSparepart")->click();
    DialogErsatzteil::setShowHook({});
    QTableWidget *g = control<QTableWidget>(w, "sparepartTable");
    ASSERT_EQ(g->rowCount(), 1);
    // The warehouse is set through the cell's user data, while the quantity is plain cell text.
    // Both are filled in before saveOrder().
    g->item(0, VertriebErsatzteilBestellung::Lager)->setData(Qt::UserRole, "1");
    g->item(0, VertriebErsatzteilBestellung::Anzahl)->setText("2");
    // The failure text checks for an empty list first, because saveOrder() could return false
    // without having shown a message.
    ASSERT_TRUE(w->saveOrder()) << (answers.asked().empty() ? ""
                                                            : answers.texts()[0].toStdString());
    EXPECT_EQ(control<QLineEdit>(w, "orderNumber")->text(), "ET-2026-1001");
    EXPECT_EQ(control<QLineEdit>(w, "status")->text(), "open");
    EXPECT_EQ(g->item(0, VertriebErsatzteilBestellung::Bezeichnung)->text(),
              "Bremsbelagsatz Vorderachse");
    // Finishing asks for confirmation, so the OK has to be queued before the click.
    answers.push(ZTBox::vbOK);
    clickTool(w, "finish");
    EXPECT_EQ(control<QLineEdit>(w, "status")->text(), "completed");
    clickTool(list, "search");
    // The new order is completed by now and is listed because search_status(3) is still checked.
    EXPECT_EQ(column(rows, 0), QStringList({"ET-2026-0038", "ET-2026-0041", "ET-2026-1001"}));
    // The full name comes from the customer's record; the tag carried just "Nordbau".
    EXPECT_EQ(column(rows, 1).last(), "Nordbau Transporte GmbH");
}

TEST_F(AfterSalesDemoTest, ClaimsAreListedProcessedDecidedAndSaved) {
    auto *list = open<VertriebGarantieListe>("new:VertriebGarantieListe");
    // The partner list is filled on opening, before any search.
    EXPECT_EQ(control<QTreeWidget>(list, "partnerList")->topLevelItemCount(), 3);
    clickTool(list, "search");
    QTreeWidget *rows = control<QTreeWidget>(list, "ListView1");
    EXPECT_EQ(rows->topLevelItemCount(), 3); // pending, in processing, inquiry
    EXPECT_EQ(control<QLineEdit>(list, "cntClaims")->text(), "3");

    // The pending claim goes into processing.
    ASSERT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("7001")));
    auto *w = haupt->findChildren<VertriebGarantie *>().last();
    EXPECT_EQ(w->windowTitle(), "Antrag GA-2026-0101");
    EXPECT_EQ(control<QLineEdit>(w, "sumSpareParts")->text(), "59");
    clickTool(w, "progress");
    // The state is read from the record held by the window, so the click has to change that record
    // and not just a field on the screen.
    EXPECT_EQ(w->claim()->Item("status").toString(), "in_progress");

    // The RSA claim is approved; its payment moves on to "notsettled".
    ASSERT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("7002")));
    w = haupt->findChildren<VertriebGarantie *>().last();
    EXPECT_EQ(control<QTabWidget>(w, "TabStrip1")->count(), 6);
    // The number is saved before the approval so that the last check on this window can tell
    // whether approving keeps it.
    control<QLineEdit>(w, "invoiceNumber")->setText("RE-NT-2026-77");
    ASSERT_TRUE(w->saveClaim());
    // Approving opens a notice dialog. The hook accepts it and has to be in place before the
    // action is triggered.
    crmNotice::setShowHook([](crmNotice &d) { d.accept(); });
    QAction *approve =
        w->findChild<QToolButton *>("finish")->menu()->findChild<QAction *>("approved");
    approve->trigger();
    crmNotice::setShowHook({});
    EXPECT_TRUE(answers.asked().empty()) << answers.texts().front().toStdString();
    EXPECT_EQ(w->claim()->Item("status").toString(), "approved");
    // The field shows a German caption for the payment state, not the raw value "notsettled".
    EXPECT_EQ(control<QLineEdit>(w, "paymentStatus")->text(), "Abrechnung freigeben");
    EXPECT_EQ(control<QLineEdit>(w, "invoiceNumber")->text(), "RE-NT-2026-77");

    // The list finds both again with their new states.
    for (int i : {5})
        control<QCheckBox>(list, QStringLiteral("status(%1)").arg(i))->setChecked(true);
    // Checking a box does not change the rows by itself in this test; the search is run again to
    // apply the wider filter.
    clickTool(list, "search");
    EXPECT_EQ(rows->topLevelItemCount(), 4);
}

TEST_F(AfterSalesDemoTest, GoodsReceiptImportsANoteAndSavesIt) {
    auto *w = open<Wareneingang>("Wareneingang");
    clickTool(w, "search");
    EXPECT_EQ(column(control<QTreeWidget>(w, "ListView1"), 0), QStringList({"31", "32"}));
    w->showReceipt(31);
    ASSERT_EQ(w->rows().size(), 2u);
    EXPECT_EQ(w->rows()[1]->warehouse->currentText(), "Galvik");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lieferschein.pdf");
    writeTestFile(pdf, "%PDF-1.4");
    fileAnswers.push_back(pdf);
    clickTool(w, "import");
    ASSERT_EQ(w->rows().size(), 3u);
    w->setLieferant("2");
    EXPECT_EQ(control<QLineEdit>(w, "lieferant")->text(), "Reifen Hansen");
    // The date is queued before the click that opens the calendar.
    calendarAnswers(QDate(2026, 12, 19));
    control<QToolButton>(w, "btnDeliveryDate")->click();
    // With a warehouse set in each row, the unknown part is what still keeps the receipt from
    // being saved.
    for (ArticleRow *row : w->rows())
        row->warehouse->setCurrentIndex(0);
    // The unknown part stays red; without it the receipt is saved.
    EXPECT_FALSE(w->saveReceipt());
    EXPECT_EQ(controlTag(w->rows()[1]->article), "103");
    // Row 2 is the unknown part. Removing it clears the way for the second save.
    w->rows()[2]->deleteButton->click();
    settle();
    // The refused save left its message behind. If the next save failed too, texts()[0] would
    // otherwise show the old reason.
    answers.clear();
    ASSERT_TRUE(w->saveReceipt()) << (answers.asked().empty() ? ""
                                                              : answers.texts()[0].toStdString());
    // The id is 1001 and not 31, so the imported note was stored as a receipt of its own. The
    // search then finds 31, 32 and this one.
    EXPECT_EQ(w->record()->Item("id").toString(), "1001");
    clickTool(w, "search");
    EXPECT_EQ(control<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 3);
}

} // namespace
