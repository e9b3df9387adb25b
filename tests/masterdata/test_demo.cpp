/*
 * Drives the masterdata windows against the demo server, from opening by name through searching
 * and loading to saving, and compares their controls with the counts and texts the demo data
 * holds. A test first calls windows::open and only then fetches the instance with sharedIfOpen,
 * since that call does not create one. DemoTest starts a new server for each test, so expected
 * counts are those of the untouched data plus the test's own saves. Dialogs are driven by a show
 * hook, which has to be set before the call that opens the dialog.
 */
#include "demo_fixture.h"
#include "masterdata/kategorien.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata/leasing.h"
#include "masterdata/lieferanten.h"
#include "masterdata/mandant.h"
#include "masterdata/mitarbeiter.h"
#include "masterdata/versicherungen.h"
#include "net/module4_pickers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

TEST_F(DemoTest, CustomerFormOpensFilled) {
    ASSERT_TRUE(windows::open("kundenform"));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    // Both lists are filled by opening alone; no customer has been loaded at this point.
    EXPECT_EQ(child<QListWidget>(w, "branchen")->count(), 6);
    EXPECT_EQ(child<QListWidget>(w, "kategorien")->count(), 5);
    // The search box is untouched, so the eight rows are the whole customer list. The delete test
    // relies on the same number.
    w->kundenSuche();
    EXPECT_EQ(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 8);

    w->showClient(Variant("10001"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "firma")->toPlainText(), "Nordbau Transporte GmbH");
    // The customer names another invoice recipient, so the recipient's company has to appear
    // beside the customer's own.
    EXPECT_TRUE(child<QCheckBox>(w, "use_other_bill_account")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(w, "abweichend_firma")->toPlainText(), "Nordbau Holding AG");
    EXPECT_EQ(child<QTreeWidget>(w, "ListMietvertrag")->topLevelItemCount(), 2);
    EXPECT_EQ(child<QListWidget>(w, "kategorien")->selectedItems().size(), 2);
    // Loading a customer leaves the notes alone, so they are requested here directly instead of by
    // a click on their tab.
    w->ladeCrmNotizen();
    EXPECT_EQ(child<QTreeWidget>(w, "crmNotes")->topLevelItemCount(), 3);
    // A failed request ends up in shown.errors, a message box in answers; both have to stay empty.
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(DemoTest, PickerFindsByPostcode) {
    // The hook runs inside selectKunde. A failing ASSERT in it leaves only the lambda, so the test
    // goes on and the check of the returned value fails as well.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        d.findChild<QLineEdit *>("search_plz")->setText("20457");
        d.search();
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        d.choose(list->topLevelItem(0));
    });
    // The picker returns number and company in one text, joined by "#".
    EXPECT_EQ(Module4::selectKunde().value.toString(), "10001#Nordbau Transporte GmbH");
    Kundenauswahl::setShowHook({});
}

TEST_F(DemoTest, ASavedCustomerIsFoundAgainAndADeletedOneIsGone) {
    ASSERT_TRUE(windows::open("kundenform"));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    w->neu_kunde();
    child<QPlainTextEdit>(w, "firma")->setPlainText("Fjord Frachten GmbH");
    for (const auto &[name, value] : {std::pair{"strasse", "Kaistraße"},
                                      {"hausnummer", "9"},
                                      {"plz", "24937"},
                                      {"ort", "Flensburg"}})
        child<QLineEdit>(w, name)->setText(QString::fromUtf8(value));
    // The number is read from the form after saving, because the test never enters one itself.
    w->kundeSpeichern();
    const QString number = child<QLineEdit>(w, "kdnr")->text();
    ASSERT_FALSE(number.isEmpty());

    // Searching by town proves that the server kept the address and not just the name; exactly one
    // row may match.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        d.findChild<QLineEdit *>("search_ort")->setText("Flensburg");
        d.search();
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        d.choose(list->topLevelItem(0));
    });
    EXPECT_EQ(Module4::selectKunde().value.toString(), number + "#Fjord Frachten GmbH");
    Kundenauswahl::setShowHook({});

    // Loads the record again, so the town below comes from the server and not from what was typed.
    w->showClient(Variant(number));
    EXPECT_EQ(child<QLineEdit>(w, "ort")->text(), "Flensburg");
    // Deleting asks for confirmation within the call, so the answer has to be queued beforehand.
    answers.push(ZTBox::vbOK);
    w->kundeLoeschen();
    w->kundenSuche();
    auto *list = child<QTreeWidget>(w, "ListView1");
    // Eight customers, plus the saved one, minus the deleted one, is eight again; the search for
    // the number rules out that another one went missing.
    EXPECT_EQ(list->topLevelItemCount(), 8);
    EXPECT_TRUE(list->findItems(number, Qt::MatchExactly).isEmpty());
}

TEST_F(DemoTest, SmallMasterTablesOpenFilledAndSave) {
    ASSERT_TRUE(windows::open("Lieferanten"));
    Lieferanten *suppliers = ZTWindow::sharedIfOpen<Lieferanten>();
    suppliers->suchen();
    auto *list = child<QTreeWidget>(suppliers, "ListView1");
    // The suppliers of the supplier window and those the order windows take.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const QList<QTreeWidgetItem *> nordOst =
        list->findItems(QStringLiteral("1002"), Qt::MatchExactly);
    ASSERT_EQ(nordOst.size(), 1);
    suppliers->showRow(nordOst[0]);
    EXPECT_EQ(suppliers->fieldText(0), "Nord-Ost Reifendienst");
    EXPECT_EQ(suppliers->fieldText(Lieferanten::kNumber), "1002");
    // Saved again it stays the same supplier.
    suppliers->speichern();
    EXPECT_EQ(suppliers->fieldText(Lieferanten::kNumber), "1002");

    ASSERT_TRUE(windows::open("Versicherungen"));
    auto *insurers = ZTWindow::sharedIfOpen<Versicherungen>();
    auto *rows = child<QTreeWidget>(insurers, "ListView2");
    EXPECT_EQ(rows->topLevelItemCount(), 3);
    insurers->neu();
    insurers->box("label")->setText("VHV");
    insurers->box("firma")->setText("VHV Allgemeine");
    insurers->speichern();
    // Saving refreshes the list in place: three insurers and the new one make four, read through
    // the same pointer.
    EXPECT_EQ(rows->topLevelItemCount(), 4);

    ASSERT_TRUE(windows::open("Leasing"));
    EXPECT_EQ(child<QListWidget>(Leasing::instanceIfOpen(), "List1")->count(), 3);
    // Ends this window before the next one opens; the instance is looked up again because no
    // variable holds it.
    delete Leasing::instanceIfOpen();

    // The hook does its work while windows::open runs. The demo data has five categories, as the
    // customer form shows, so saving one more gives six.
    kategorien::setShowHook([this](kategorien &d) {
        d.findChild<QLineEdit *>("Kategorie")->setText("Tieflader");
        d.save();
        EXPECT_EQ(d.findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 6);
    });
    ASSERT_TRUE(windows::open("kategorien"));
    kategorien::setShowHook({});
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(DemoTest, TenantAndEmployeeFormsOpenFilledAndSave) {
    // Set before the tenant window opens, so it is in force for everything the window does from
    // its opening on.
    session().isAdmin = true;
    ASSERT_TRUE(windows::open("load:mandant"));
    mandant *tenants = ZTWindow::sharedIfOpen<mandant>();
    tenants->listTenants();
    auto *list = child<QTreeWidget>(tenants, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    tenants->loadTenant(list->topLevelItem(0));
    EXPECT_EQ(child<QLineEdit>(tenants, "mandantid")->text(), "1");
    EXPECT_EQ(child<QListWidget>(tenants, "List3")->selectedItems().size(), 2);
    tenants->saveTenant();
    EXPECT_TRUE(answers.asked().empty());

    ASSERT_TRUE(windows::open("Mitarbeiter"));
    Mitarbeiter *employees = ZTWindow::sharedIfOpen<Mitarbeiter>();
    EXPECT_EQ(child<QListWidget>(employees, "List1")->count(), 8);
    EXPECT_EQ(child<QListWidget>(employees, "List3")->count(), 3);
    employees->showMitarbeiter(Variant("2"));
    EXPECT_EQ(child<QLineEdit>(employees, "name")->text(), "Krüger");
    EXPECT_EQ(child<QListWidget>(employees, "List1")->selectedItems().size(), 3);
    // The copy is saved under a new name, and its number is read only after the save, when the
    // form holds it.
    employees->copyEmployee();
    child<QLineEdit>(employees, "name")->setText("Kopie");
    employees->saveEmployee();
    // Guards back(), which must not be called on an empty list.
    ASSERT_FALSE(answers.texts().empty());
    EXPECT_EQ(answers.texts().back(), "Die Daten wurden erfolgreich gespeichert");
    const QString number = child<QLineEdit>(employees, "mitarbeiter_id")->text();
    employees->searchEmployees();
    EXPECT_FALSE(
        child<QTreeWidget>(employees, "ListView1")->findItems(number, Qt::MatchExactly).isEmpty());
    // Reloading by number shows that the copy reached the server; the box alone would still hold
    // the typed name.
    employees->showMitarbeiter(Variant(number));
    EXPECT_EQ(child<QLineEdit>(employees, "name")->text(), "Kopie");
    // Reports the caption and text of each error window, which tells more than a failed check for
    // emptiness.
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
}

} // namespace
