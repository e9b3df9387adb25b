/*
 * Plays whole user sessions in the sales windows: open a window by name, click and type as a user
 * would, save, then look at the result in a reload, a new search or a second window. The tests
 * queue no server replies of their own, so a value read back after a save shows that the data
 * behind the windows kept it. Message boxes, the file choice and the two dialogs are answered by
 * queues and hooks, which have to be filled before the click that needs them. Opening by name
 * hands back no window pointer, so a test takes the last child of the wanted type as the one just
 * opened.
 */
#include "demo_fixture.h"
#include "distribution/sales/vertriebangebot.h"
#include "distribution/sales/vertriebangeboteliste.h"
#include "distribution/sales/vertriebbestellung.h"
#include "distribution/sales/vertriebbestellungenliste.h"
#include "distribution/sales/vertriebimportbestellungen.h"
#include "distribution/sales/vertriebkonfiguration.h"
#include "distribution/sales/vertriebtruck.h"
#include "distribution/sales/vertriebtrucksliste.h"
#include "distribution/sales/vertriebzuvdialog.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/plaintextedit.h"
#include "support/testfiles.h"
#include "workflow/crmnotice.h"
#include "workflow/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

TEST_F(DemoTest, ATruckSavedInItsWindowIsListedWithItsNewTenant) {
    ASSERT_TRUE(windows::open("new:VertriebTrucksListe"));
    auto *list = haupt->findChildren<VertriebTrucksListe *>().last();
    list->findChild<QAction *>("search")->trigger();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    ASSERT_EQ(column(rows, 0), (QStringList{"YV2RT40A8PB123457", "YV2RT60B4RB998877"}))
        << "storage, demo, rental and test";

    QTreeWidgetItem *first = rows->topLevelItem(0);
    // visualItemRect gives viewport coordinates, and an item view receives its mouse events on the
    // viewport. The position can therefore be used as it is, but only with viewport() as the
    // target.
    const QPoint at = rows->visualItemRect(first).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    auto *truck = haupt->findChildren<VertriebTruck *>().last();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->windowTitle(), "Fahrzeug YV2RT40A8PB123457");
    EXPECT_EQ(truck->findChild<QLineEdit *>("mandant")->text(), "Süd Nutzfahrzeuge AG");

    // Chosen ahead of the click, since the button opens the dialog in which a tenant is picked.
    // Row 2 yields "Nord Trucks Kiel GmbH", as the field shows after saving.
    chooseDialogRow(2);
    truck->findChild<QToolButton *>("btn_mandant")->click();
    truck->findChild<QComboBox *>("orderDetails__use")->setCurrentIndex(2);
    truck->findChild<QLineEdit *>("orderDetails__leasingBank")->setText("Hanse Leasing AG");
    truck->findChild<QAction *>("save")->trigger();
    // The text after << is evaluated only when the check fails, so asked()[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(answers.asked().empty()) << answers.asked()[0].text.toStdString();
    EXPECT_EQ(truck->findChild<QLineEdit *>("mandant")->text(), "Nord Trucks Kiel GmbH")
        << "reloaded from the server";
    EXPECT_EQ(truck->findChild<QLineEdit *>("orderDetails__leasingBank")->text(),
              "Hanse Leasing AG");

    // The list keeps its old rows until it is searched again; saving in the truck window does not
    // by itself prove anything about it.
    list->search();
    EXPECT_EQ(column(rows, 3), (QStringList{"Nord Trucks Kiel GmbH", "Demo Nutzfahrzeuge GmbH"}));
    // Tells the old use from the new one. With use(0) and use(3) switched off the edited truck is
    // still found; once use(2) goes off as well it drops out and only the second truck remains. So
    // its saved use is the one behind use(2).
    list->findChild<QCheckBox *>("use(0)")->setChecked(false);
    list->findChild<QCheckBox *>("use(3)")->setChecked(false);
    list->search();
    EXPECT_EQ(column(rows, 0), (QStringList{"YV2RT40A8PB123457", "YV2RT60B4RB998877"}))
        << "now a rental truck";
    list->findChild<QCheckBox *>("use(2)")->setChecked(false);
    list->search();
    EXPECT_EQ(column(rows, 0), (QStringList{"YV2RT60B4RB998877"}));
}

TEST_F(DemoTest, TheFinanceFiguresAreKeptForTheRunAndTheImportAnswers) {
    ASSERT_TRUE(windows::open("VertriebKonfiguration"));
    auto *config = haupt->findChildren<VertriebKonfiguration *>().last();
    auto *swap = config->findChild<NumberEdit *>("swap(0)");
    EXPECT_EQ(swap->text(), "2,85");
    // Figures are typed and shown with a decimal comma, so "3,1" has to come back in just that
    // form.
    swap->setText("3,1");
    ASSERT_TRUE(config->save());
    // Closing and opening the window again makes sure that the 3,1 checked below was read from the
    // saved figures and is not simply the text still standing in the field.
    config->closeWindow();
    settle();
    ASSERT_TRUE(windows::open("VertriebKonfiguration"));
    config = haupt->findChildren<VertriebKonfiguration *>().last();
    EXPECT_EQ(config->findChild<NumberEdit *>("swap(0)")->text(), "3,1");
    EXPECT_EQ(config->findChild<QTableWidget *>("residualValues")->rowCount(), 3);

    // The directory and its file are deleted when this object goes out of scope, so it has to live
    // until the import has run.
    QTemporaryDir dir;
    // The file consists of four bytes and holds no table. The 14 records and the message about 11
    // of them are therefore the fixed answer to the upload, not a count of its content.
    writeTestFile(dir.filePath("zuv.xlsx"), "PK\x03\x04");
    fileAnswers.push_back(dir.filePath("zuv.xlsx"));
    ASSERT_TRUE(windows::open("new:VertriebImportBestellungen"));
    auto *import = haupt->findChildren<VertriebImportBestellungen *>().last();
    import->findChild<QPushButton *>("btn_import_zuv")->click();
    EXPECT_EQ(import->findChild<QLineEdit *>("recordsetCnt")->text(), "14");
    EXPECT_TRUE(import->findChild<PlainTextEdit *>("messages")->text().startsWith("11 Datensätze"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Import wurde erfolgreich durchgeführt.");
}

TEST_F(DemoTest, AnOfferOpenedFromItsListKeepsItsEditedCalculation) {
    ASSERT_TRUE(windows::open("new:VertriebAngeboteListe"));
    auto *list = haupt->findChildren<VertriebAngeboteListe *>().last();
    list->search();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    ASSERT_GE(rows->topLevelItemCount(), 2);
    const QPoint at = rows->visualItemRect(rows->topLevelItem(0)).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    auto *offer = haupt->findChildren<VertriebAngebot *>().last();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->windowTitle(), "Angebot A-2026-0017");
    auto *tabs = offer->findChild<QTabWidget *>("TabStrip1");
    // The page with the table has to be in front before the cell is clicked, because the click
    // goes to a position within the grid as it is laid out.
    tabs->setCurrentIndex(5);
    auto *grid = offer->findChild<QTableWidget *>("calcTable");
    ASSERT_EQ(grid->rowCount(), 4);
    // The press alone opens the cell for editing; the editor is then found as a line edit below
    // the grid's viewport.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 2)).center());
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Selects the old amount so that the typed digits replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, "71000");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the event loop finish whatever Return has queued, so the sum is read after the new
    // amount has been taken over.
    QCoreApplication::processEvents();
    EXPECT_EQ(offer->findChild<QLineEdit *>("calcSumEk")->text(), "78950");
    ASSERT_TRUE(offer->saveOffer());
    EXPECT_TRUE(answers.asked().empty());

    // A new window on the same offer shows what was saved.
    ASSERT_TRUE(windows::call("new:VertriebAngebot", "showOffer", Variant(qint64(501))));
    auto *again = haupt->findChildren<VertriebAngebot *>().last();
    ASSERT_NE(again, offer);
    EXPECT_EQ(again->findChild<QTableWidget *>("calcTable")->item(0, 2)->text(), "€71.000,00");
    EXPECT_EQ(again->findChild<QLineEdit *>("calcSumEk")->text(), "78950");

    // A finance calculation recalculated by the server, then saved.
    tabs = again->findChild<QTabWidget *>("TabStrip1");
    tabs->setCurrentIndex(2);
    auto *finance = again->findChild<QTreeWidget *>("financeTable");
    ASSERT_EQ(finance->topLevelItemCount(), 2);
    const QPoint first = finance->visualItemRect(finance->topLevelItem(0)).center();
    QTest::mouseClick(finance->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(finance->viewport(), Qt::LeftButton, {}, first);
    auto *deposit = again->findChild<NumberEdit *>("financeDeposit");
    EXPECT_EQ(deposit->text(), "15000");
    deposit->setText("17500");
    // The recalculation must give the new finance amount before anything is saved; the save button
    // is a separate step.
    again->findChild<QPushButton *>("btnFinanceCalculation")->click();
    EXPECT_EQ(again->findChild<NumberEdit *>("financeFinanceAmount")->text(), "101400");
    again->findChild<QPushButton *>("btnSaveFinance")->click();
    EXPECT_TRUE(answers.asked().empty());
    // Closing the calculation and opening 801 again discards the fields on screen, so the 17500
    // has to come from the saved calculation.
    again->closeFinance();
    ASSERT_TRUE(again->openFinance(801));
    EXPECT_EQ(again->findChild<NumberEdit *>("financeDeposit")->text(), "17500");
}

TEST_F(DemoTest, AnOrderIsConfirmedWithANoteAndGetsItsMakerNumbers) {
    ASSERT_TRUE(windows::open("VertriebBestellungenListe"));
    auto *list = haupt->findChildren<VertriebBestellungenListe *>().last();
    list->search();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    ASSERT_GE(rows->topLevelItemCount(), 1);
    QTreeWidgetItem *first = nullptr;
    // Looks for the order by the id kept in the row's tag, so the test doesn't depend on how the
    // list is sorted.
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (itemTag(rows->topLevelItem(i)) == u"3001")
            first = rows->topLevelItem(i);
    ASSERT_NE(first, nullptr);
    const QPoint at = rows->visualItemRect(first).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    auto *order = haupt->findChildren<VertriebBestellung *>().last();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->windowTitle(), "Neufahrzeug Bestellung B-2026-0031");
    EXPECT_EQ(order->findChild<QLineEdit *>("status")->text(), "new");

    crmNotice::setShowHook([](crmNotice &d) {
        d.findChild<QPlainTextEdit *>("crmnote")->setPlainText(
            QStringLiteral("Bestellung geprüft, Konfiguration freigegeben."));
        d.findChild<QPushButton *>("Command1")->click();
    });
    // The first Yes confirms the order, the second asks for the note dialog, which the hook above
    // fills in. Both must be queued before the trigger, because the whole step runs within that
    // call.
    answers.push(ZTBox::vbYes);
    answers.push(ZTBox::vbYes);
    order->button("confirm")->trigger();
    crmNotice::setShowHook({});
    EXPECT_EQ(order->findChild<QLineEdit *>("status")->text(), "confirmed") << "reloaded";
    EXPECT_TRUE(order->button("zuv")->isVisible());
    EXPECT_FALSE(order->button("confirm")->isVisible());

    VertriebZuvDialog::setShowHook([](VertriebZuvDialog &d) {
        d.findChild<QLineEdit *>("offerId")->setText(QStringLiteral("ZA-78031"));
        d.findChild<QLineEdit *>("orderId")->setText(QStringLiteral("ZUV-880031"));
        d.findChild<QPushButton *>("cmdOK")->click();
    });
    order->button("zuv")->trigger();
    VertriebZuvDialog::setShowHook({});
    EXPECT_EQ(order->findChild<QLineEdit *>("status")->text(), "ordered");
    EXPECT_EQ(order->findChild<QLineEdit *>("makeOrderNumber")->text(), "ZUV-880031");
    // Still the two questions from confirming: entering both numbers brings up no message box.
    EXPECT_EQ(answers.asked().size(), 2u);

    // Ticks the box tagged "ordered" and clears all the others, so the order can be found only if
    // the list sees its new status too.
    for (QCheckBox *box : list->findChildren<QCheckBox *>())
        box->setChecked(controlTag(box) == u"ordered");
    list->search();
    bool listed = false;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        for (int c = 0; c < rows->columnCount(); ++c)
            listed = listed || rows->topLevelItem(i)->text(c) == u"ZUV-880031";
    EXPECT_TRUE(listed) << "the list shows the maker's number";

    // The to-do list's item of the order opens it in a window of its own.
    // Shown as the menu shows it, so the session's end closes it with the others.
    auto *todo = ZTWindow::shared<messages>();
    todo->showWindow();
    todo->fetch();
    auto *items = todo->findChild<QTreeWidget *>("ListView1");
    QTreeWidgetItem *item = nullptr;
    for (int i = 0; i < items->topLevelItemCount(); ++i)
        for (int c = 0; c < items->columnCount(); ++c)
            if (items->topLevelItem(i)->text(c).contains(u"B-2026-0031"))
                item = items->topLevelItem(i);
    ASSERT_NE(item, nullptr);
    // The order is already open in a window, so a count is needed to show that the to-do item
    // opens another one instead of bringing the first to the front.
    const auto before = haupt->findChildren<VertriebBestellung *>().size();
    todo->openItem(item);
    ASSERT_EQ(haupt->findChildren<VertriebBestellung *>().size(), before + 1);
    EXPECT_EQ(haupt->findChildren<VertriebBestellung *>()
                  .last()
                  ->findChild<QLineEdit *>("status")
                  ->text(),
              "ordered");

    // A completed order shows its invoice.
    ASSERT_TRUE(windows::call("new:VertriebBestellung", "showOrder", Variant(qint64(3004))));
    auto *done = haupt->findChildren<VertriebBestellung *>().last();
    EXPECT_EQ(done->findChild<QTreeWidget *>("invoiceList")->topLevelItemCount(), 1);
    EXPECT_EQ(done->findChild<QLineEdit *>("handoverPermission")->text(), "Ja");
}

} // namespace
