/*
 * Drives the employee form through its widgets and public methods against scripted answers, then
 * checks what it displays, asks and sends. SetUp prepares two back ends: numbered transactions for
 * the rights and tenant lists and for loading and saving rights, and named service calls for the
 * employee record and tenant access. A test opens the window with form(), usually loads an
 * employee with showMitarbeiter, and triggers a save, search or button. It then reads the recorded
 * requests, message boxes and opened pages. Tests script a key again to change its answer midway,
 * which has to happen before the action that uses it.
 */
#include "masterdata/mitarbeiter.h"
#include "masterdata_fixture.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class MitarbeiterTest : public MasterdataTest {
protected:
    // All of this has to stand before form() opens the window: the tests expect List1 to hold five
    // rights and List3 three tenants straight after opening.
    void SetUp() override {
        MasterdataTest::SetUp();
        // Tests run as administrator with the own employee id 1 unless they change it.
        // LoginPanelOnlyForAdministratorsOrThemselves relies on both values.
        session().isAdmin = true;
        settingsStore().set("user:mitarbeiterid", Variant("1"));
        // Entries are id#name#, split by semicolons. Their order gives the rows of List1 and the
        // order in rightsText, so row 1 is Vertraege (20) and row 4 is Sperre (10010).
        transactions.script("780", TransactionServer::envelope("10#Fahrzeuge#;20#Vertraege#;"
                                                               "9999#Kasse#;10000#Admin#;"
                                                               "10010#Sperre#"));
        transactions.script(
            "81", TransactionServer::envelope("<mandant>Demo<mandantid>1;<mandant>Sued<mandantid>2;"
                                              "<mandant>Nord<mandantid>3"));
        // Rights of the loaded employee as id#flag. 9999 and 10000 are left out on purpose: they
        // have to come out unselected and be saved as 0.
        transactions.script("781", TransactionServer::envelope("10#0;20#1;10010#1"));
        transactions.script("782", TransactionServer::envelope("OK"));
        // Echoes the requested id, so one handler serves every employee. Id 8 is the only one
        // reported as deactivated.
        service.on("MitarbeiterController", "getUser", [](const ClientRequest &r) {
            return ztreply::rows({{{"mitarbeiterid", r.param("id_mitarbeiter")},
                                   {"name", "Meier"},
                                   {"strasse", "Weg 1"},
                                   {"anmeldename", "hmeier"},
                                   {"passwort", "geheim1"},
                                   {"password_state", "0"},
                                   {"is_deleted", r.param("id_mitarbeiter") == "8" ? "1" : "0"}}});
        });
        // The ids come in the order 3, 1 while List3 shows 1 before 3, so a selection made by
        // position instead of by id would fail the tests.
        service.on("MitarbeiterController", "getMandanten",
                   ztreply::rows({{{"id_mandant", "3"}}, {{"id_mandant", "1"}}}));
        // The answer carries id 12 whatever was sent, so a newly saved employee becomes number 12.
        service.on("MitarbeiterController", "saveMitarbeiter",
                   ztreply::rows({{{"mitarbeiterid", "12"}}}));
        service.on("MitarbeiterController", "saveMandanten", ztreply::rows({{{"status", "OK"}}}));
    }
    // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that returns a
    // value. The test therefore runs on after a failed open.
    Mitarbeiter *form() {
        EXPECT_TRUE(windows::open("Mitarbeiter"));
        return ZTWindow::sharedIfOpen<Mitarbeiter>();
    }
    QLineEdit *box(Mitarbeiter *w, const char *name) { return child<QLineEdit>(w, name); }
    // Walks the rows from top to bottom, so the result follows the list order and not the order in
    // which items were selected.
    static QStringList selected(QListWidget *list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                texts << list->item(i)->text();
        return texts;
    }
    // A missing part gives a null string, which compares equal to an empty one; callers can't tell
    // the two apart.
    QString arg(const ReceivedTransaction &t, const char *name) {
        const ClientPart *p = t.part(name);
        return p ? p->text() : QString();
    }
    // Keeps the order of arrival and covers the whole test so far. Tests that save more than once
    // compare counts before and after, or take the last entry.
    std::vector<ReceivedTransaction> rightsSaves() {
        std::vector<ReceivedTransaction> out;
        for (const ReceivedTransaction &t : transactions.received())
            if (arg(t, "transid") == "782")
                out.push_back(t);
        return out;
    }

    // Constructed with the fixture object, hence ready when SetUp scripts its first answer.
    TransactionServer transactions{server};
};

// missingInput gives one message at most; a null message in the table means the input is accepted.
// Five characters are too few for a password and six are enough. A mismatch is reported ahead of
// the length, as abcde/abcdX shows, and both comparisons respect case: Geheim1 differs from
// geheim1.
TEST_F(MitarbeiterTest, ChecksOfTheLoginData) {
    struct Case {
        const char *password, *confirm, *login, *confirmLogin, *message;
    } cases[] = {
        {"abcde", "abcde", "hmeier", "hmeier", "Das Passwort muss mindestens 6 Zeichen lang sein!"},
        {"abcdef", "abcdef", "hmeier", "hmeier", nullptr},
        {"abcde", "abcdX", "hmeier", "hmeier",
         "Passwort und Passwortbestätigung stimmen nicht überein! Bitte überprüfen Sie Ihre "
         "Eingabe!"},
        {"Geheim1", "geheim1", "hmeier", "hmeier",
         "Passwort und Passwortbestätigung stimmen nicht überein! Bitte überprüfen Sie Ihre "
         "Eingabe!"},
        {"geheim1", "geheim1", "hmeier", "HMeier",
         "Anmeldename und Anmeldename-Bestätigung stimmen nicht überein! Bitte überprüfen Sie "
         "Ihre Eingabe!"},
        {"geheim1", "geheim1", "hmei", "hmei",
         "Der Anmeldename muss mindestens 6 Zeichen lang sein!"},
        // Both too short: the login name is checked after the password and wins.
        {"abcde", "abcde", "hmei", "hmei", "Der Anmeldename muss mindestens 6 Zeichen lang sein!"},
    };
    Mitarbeiter *w = form();
    // Name and street are filled so that no row gets a message about them.
    box(w, "name")->setText("Meier");
    box(w, "strasse")->setText("Weg 1");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.password) + "/" + c.confirm);
        box(w, "passwort")->setText(c.password);
        box(w, "confirm_passwort")->setText(c.confirm);
        box(w, "anmeldename")->setText(c.login);
        box(w, "confirm_anmeldename")->setText(c.confirmLogin);
        EXPECT_EQ(w->missingInput(), c.message ? QString::fromUtf8(c.message) : QString());
    }
    // The form is invalid in several ways here, as the last row left the login name hmei behind.
    // The point is that the save stops with exactly one box and sends nothing.
    answers.clear();
    box(w, "passwort")->setText("abc");
    w->saveEmployee();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Pflichtfelder ausfüllen!");
    EXPECT_TRUE(sent("saveMitarbeiter").empty());
}

// Pins the order name, street, password, where a later finding replaces an earlier one. With name
// and street both empty the street is reported; with an empty name and the password kurz it is the
// password.
TEST_F(MitarbeiterTest, ChecksOfNameAndStreetAndTheLastOneWins) {
    struct Case {
        const char *name, *street, *password, *message;
    } const cases[] = {
        {"", "Weg 1", "geheim1", "Bitte geben Sie den Namen ein!"},
        {"Meier", "", "geheim1", "Bitte geben Sie die Strasse ein!"},
        {"", "", "geheim1", "Bitte geben Sie die Strasse ein!"},
        {"", "Weg 1", "kurz", "Das Passwort muss mindestens 6 Zeichen lang sein!"},
        {" ", " ", "geheim1", nullptr}, // blanks are no empty text
    };
    Mitarbeiter *w = form();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.street + "/" + c.password);
        box(w, "name")->setText(QString::fromUtf8(c.name));
        box(w, "strasse")->setText(QString::fromUtf8(c.street));
        box(w, "passwort")->setText(QString::fromUtf8(c.password));
        box(w, "confirm_passwort")->setText(QString::fromUtf8(c.password));
        box(w, "anmeldename")->setText("hmeier");
        box(w, "confirm_anmeldename")->setText("hmeier");
        EXPECT_EQ(w->missingInput(), c.message ? QString::fromUtf8(c.message) : QString());
    }
}

TEST_F(MitarbeiterTest, RightsTextAndStandardRights) {
    Mitarbeiter *w = form();
    auto *rights = child<QListWidget>(w, "List1");
    ASSERT_EQ(rights->count(), 5);
    EXPECT_FALSE(child<QListWidget>(w, "List2")->isVisible());
    rights->item(1)->setSelected(true);
    // Every right is listed as id|flag, joined by #, including the unselected ones. Selecting row
    // 1 turns only 20 to 1.
    QString expected = "10|0#20|1#9999|0#10000|0#10010|0#";
    EXPECT_EQ(w->rightsText(), expected);
    // Sperre is selected by hand before the click and must still be selected after it. Of the five
    // rights, Admin alone stays out.
    rights->item(4)->setSelected(true);
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_EQ(selected(rights), QStringList({"Fahrzeuge", "Vertraege", "Kasse", "Sperre"}));
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    EXPECT_TRUE(selected(rights).isEmpty());

    auto *tenants = child<QListWidget>(w, "List3");
    ASSERT_EQ(tenants->count(), 3);
    // The row text holds just the name, so the tenant id travels in the user role: row 2 is Nord
    // with id 3.
    EXPECT_EQ(tenants->item(2)->data(Qt::UserRole).toString(), "3");
}

TEST_F(MitarbeiterTest, ShowSearchAndSaveCarryTheLoadedSelection) {
    Mitarbeiter *w = form();
    w->showMitarbeiter(Variant("12"));
    EXPECT_EQ(lastSent("getUser").param("id_mitarbeiter"), "12");
    EXPECT_EQ(box(w, "mitarbeiter_id")->text(), "12");
    // The confirmation is filled from the loaded password. Without that, saving an unchanged
    // employee would stop at the mismatch check.
    EXPECT_EQ(box(w, "confirm_passwort")->text(), "geheim1");
    EXPECT_EQ(box(w, "passwort")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box(w, "confirm_passwort")->echoMode(), QLineEdit::Password);
    // The rights request is the last transaction of a load and names the employee in arg1.
    EXPECT_EQ(arg(recorded::last(transactions.received()), "arg1"), "12");
    EXPECT_EQ(lastSent("getMandanten").param("id_mitarbeiter"), "12");
    // From 10#0;20#1;10010#1 the flags set to 1 select Vertraege and Sperre.
    EXPECT_EQ(selected(child<QListWidget>(w, "List1")), QStringList({"Vertraege", "Sperre"}));
    EXPECT_EQ(selected(child<QListWidget>(w, "List3")), QStringList({"Demo", "Nord"}));

    // A search keeps them; the save sends them.
    service.on("MitarbeiterController", "getList",
               ztreply::rows({{{"mitarbeiterid", "12"}, {"Name", "Meier"}}}));
    w->searchEmployees();
    EXPECT_EQ(lastSent("getList").param("show_inactive"), "0");
    w->saveEmployee();
    ASSERT_EQ(rightsSaves().size(), 1u);
    EXPECT_EQ(arg(recorded::at(rightsSaves(), 0), "arg1"), "12");
    // 9999 and 10000 were absent from the loaded answer and go out as explicit zeros.
    EXPECT_EQ(arg(recorded::at(rightsSaves(), 0), "arg2"), "10|0#20|1#9999|0#10000|0#10010|1#");
    const ClientRequest access = lastSent("saveMandanten");
    // Each selected tenant becomes a parameter with its id in the brackets and as the value.
    // Tenant 2 is not selected, so it has no parameter at all.
    EXPECT_EQ(ownNames(access), QStringList({"id_mitarbeiter", "mandanten[1]", "mandanten[3]"}));
    EXPECT_EQ(access.param("mandanten[3]"), "3");
    EXPECT_EQ(answers.texts().back(), "Die Daten wurden erfolgreich gespeichert");
    EXPECT_EQ(lastSent("saveMitarbeiter").param("confirm_passwort"), "geheim1");
}

// If either load fails, the lists don't reflect the employee's real rights and access. Saving them
// would overwrite the stored ones, so both saves are held back while the employee data still goes
// out.
TEST_F(MitarbeiterTest, AFailedLoadSendsNeitherRightsNorAccess) {
    struct Case {
        const char *what;
        bool rightsFail; // else the tenant access fails
    } cases[] = {{"781", true}, {"getMandanten", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Mitarbeiter *w = form();
        // Leaves a valid selection of employee 12 in the lists, so the failed load of 13 has
        // something it could wrongly pass on.
        w->showMitarbeiter(Variant("12")); // a good load first
        if (c.rightsFail)
            transactions.script("781", TransactionServer::envelope("**ERROR**kaputt"));
        else
            service.on("MitarbeiterController", "getMandanten",
                       ztreply::error(3, QStringLiteral("kaputt")));
        w->showMitarbeiter(Variant("13"));
        // Counted just before the save, because the records of the previous row are still there.
        const size_t rights = rightsSaves().size();
        const size_t access = sent("saveMandanten").size();
        w->saveEmployee();
        EXPECT_EQ(sent("saveMitarbeiter").size() > 0, true);
        EXPECT_EQ(rightsSaves().size(), rights);
        EXPECT_EQ(sent("saveMandanten").size(), access);
        w->closeWindow();
        // Carries out pending deleteLater calls at once, as no event loop runs here. The next
        // row's form() should get a new window, not the closed one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Puts the good answers back, since the next row starts with a load that must succeed.
        transactions.script("781", TransactionServer::envelope("10#0;20#1;10010#1"));
        service.on("MitarbeiterController", "getMandanten", ztreply::rows({{{"id_mandant", "1"}}}));
    }
}

TEST_F(MitarbeiterTest, NewEmployeeStartsWithoutRights) {
    Mitarbeiter *w = form();
    // Loading first gives the new button something to clear; the empty lists checked below are
    // then not just the state after opening.
    w->showMitarbeiter(Variant("12"));
    QTest::mouseClick(child<QPushButton>(w, "btn_new"), Qt::LeftButton);
    EXPECT_TRUE(selected(child<QListWidget>(w, "List1")).isEmpty());
    EXPECT_TRUE(selected(child<QListWidget>(w, "List3")).isEmpty());
    EXPECT_TRUE(box(w, "mitarbeiter_id")->text().isEmpty());
    EXPECT_EQ(child<QComboBox>(w, "password_state")->currentIndex(), 1);
    // All six fields are needed to pass the checks in saveEmployee; neuling and anfang1 have seven
    // characters, above the minimum of six.
    for (const auto &[name, value] : {std::pair{"name", "Neu"},
                                      {"strasse", "Gasse 2"},
                                      {"anmeldename", "neuling"},
                                      {"confirm_anmeldename", "neuling"},
                                      {"passwort", "anfang1"},
                                      {"confirm_passwort", "anfang1"}})
        box(w, name)->setText(QString::fromUtf8(value));
    w->saveEmployee();
    EXPECT_EQ(lastSent("saveMitarbeiter").param("mitarbeiter_id"), "");
    ASSERT_FALSE(rightsSaves().empty());
    // With nothing selected the rights are still sent, each with flag 0.
    EXPECT_EQ(arg(recorded::last(rightsSaves()), "arg2"), "10|0#20|0#9999|0#10000|0#10010|0#");
    // The form takes over the id from the answer to saveMitarbeiter.
    EXPECT_EQ(box(w, "mitarbeiter_id")->text(), "12");
}

TEST_F(MitarbeiterTest, AFailedRightsSaveIsReported) {
    Mitarbeiter *w = form();
    w->showMitarbeiter(Variant("12"));
    // The employee record is saved successfully and only the rights fail, so the message has to
    // report a partial success.
    transactions.script("782", TransactionServer::envelope("**ERROR**nein"));
    w->saveEmployee();
    EXPECT_EQ(answers.texts().back(), "Die Mitarbeiterdaten wurden gespeichert, die Rechte oder "
                                      "der Mandantenzugriff jedoch nicht.");
    EXPECT_EQ(answers.asked().back().title, "Fehler");

    // Now the other half fails: the rights go through and the tenant access is refused, which must
    // also end in an error box.
    transactions.script("782", TransactionServer::envelope("OK"));
    service.on("MitarbeiterController", "saveMandanten", ztreply::error(4, QStringLiteral("nein")));
    w->saveEmployee();
    EXPECT_EQ(answers.asked().back().title, "Fehler");
}

TEST_F(MitarbeiterTest, GuardsOfTheButtonsThatNeedAnEmployee) {
    service.on("MitarbeiterController", "deleteMitarbeiter", ztreply::rows({{{"status", "OK"}}}));
    service.on("MitarbeiterController", "activateMitarbeiter", ztreply::rows({{{"status", "OK"}}}));
    // No employee is loaded yet, so none of the clicks may raise a question or open a page.
    Mitarbeiter *w = form();
    for (const char *name :
         {"btn_remove", "btn_activate", "btn_documents", "btn_notes", "lnkUsage"})
        QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(pages.empty());

    w->showMitarbeiter(Variant("8")); // deactivated
    // An employee who is already deactivated can't be removed again, so not even the confirmation
    // appears.
    QTest::mouseClick(child<QPushButton>(w, "btn_remove"), Qt::LeftButton);
    EXPECT_TRUE(answers.asked().empty());
    // The reply is queued before the click, because the confirmation is answered while the click
    // is being handled.
    answers.push(ZTBox::vbOK);
    QTest::mouseClick(child<QPushButton>(w, "btn_activate"), Qt::LeftButton);
    EXPECT_EQ(lastSent("activateMitarbeiter").param("id_user"), "8");
    EXPECT_EQ(answers.texts().back(), "Der Benutzer wurde aktiviert");
    // An answer without a record is no change.
    service.on("MitarbeiterController", "activateMitarbeiter", ztreply::emptyData());
    answers.push(ZTBox::vbOK);
    QTest::mouseClick(child<QPushButton>(w, "btn_activate"), Qt::LeftButton);
    EXPECT_EQ(answers.texts().back(),
              "Der Server hat die Änderung nicht bestätigt. Der Benutzer ist unverändert.");

    w->showMitarbeiter(Variant("12")); // active
    answers.clear();
    QTest::mouseClick(child<QPushButton>(w, "btn_activate"), Qt::LeftButton);
    EXPECT_TRUE(answers.asked().empty());
    // The confirmation is cancelled, so no delete request may exist; the check also covers the
    // earlier clicks on this button.
    answers.push(ZTBox::vbCancel);
    QTest::mouseClick(child<QPushButton>(w, "btn_remove"), Qt::LeftButton);
    EXPECT_TRUE(sent("deleteMitarbeiter").empty());

    QTest::mouseClick(child<QPushButton>(w, "btn_documents"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "lnkUsage"), Qt::LeftButton);
    // The order of the clicks is the order of the pages: documents first, as a modal shared
    // window, then usage, which is neither.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(recorded::at(pages, 0).params, "object=mitarbeiter&object_id=12");
    EXPECT_EQ(recorded::at(pages, 0).title, "Dokumente zu Mitarbeiter 12");
    EXPECT_TRUE(recorded::at(pages, 0).modal && recorded::at(pages, 0).sharedWindow);
    EXPECT_EQ(recorded::at(pages, 1).params, "id_user=12");
    EXPECT_FALSE(recorded::at(pages, 1).modal || recorded::at(pages, 1).sharedWindow);
}

TEST_F(MitarbeiterTest, ButtonsThatNeedAnEmployeeAreOffWithoutOne) {
    const char *const names[] = {"btn_copy",  "btn_remove",    "btn_activate",
                                 "btn_notes", "btn_documents", "lnkUsage"};
    // Gives one character per button in the order of names, plus for enabled. For example, ++-+++
    // means that only btn_activate is off.
    const auto states = [&](Mitarbeiter *w) {
        QString out;
        for (const char *name : names)
            out += child<QAbstractButton>(w, name)->isEnabled() ? u'+' : u'-';
        return out;
    };
    // The rows run in sequence on the same window and build on each other: the copied row copies
    // employee 8, loaded by the row before it.
    struct Case {
        const char *what;
        std::function<void(Mitarbeiter *)> step;
        const char *states; // copy, remove, activate, notes, documents, usage
    } const cases[] = {
        {"opened", [](Mitarbeiter *) {}, "------"},
        {"active employee", [](Mitarbeiter *w) { w->showMitarbeiter(Variant("12")); }, "++-+++"},
        {"deactivated employee", [](Mitarbeiter *w) { w->showMitarbeiter(Variant("8")); },
         "+-++++"},
        {"copied", [](Mitarbeiter *w) { w->copyEmployee(); }, "------"},
        {"new",
         [](Mitarbeiter *w) {
             w->showMitarbeiter(Variant("12"));
             w->newEmployee();
         },
         "------"},
    };
    Mitarbeiter *w = form();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.step(w);
        // Converted to std::string so that the contents are compared with the C string, not two
        // pointers.
        EXPECT_EQ(states(w).toStdString(), c.states);
    }
}

TEST_F(MitarbeiterTest, AnEmployeeTheServerDoesNotKnowIsReported) {
    Mitarbeiter *w = form();
    // Gives the form a record to keep when the following load finds nothing.
    w->showMitarbeiter(Variant("12"));
    service.on("MitarbeiterController", "getUser", ztreply::emptyData());
    answers.clear();
    w->showMitarbeiter(Variant("99"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Mitarbeiter 99 wurde nicht gefunden.");
    EXPECT_EQ(box(w, "mitarbeiter_id")->text(), "12"); // the form keeps what it showed

    // A failed request differs from an empty answer: the error is shown once by the request
    // itself, and the form adds no box about a missing employee.
    service.on("MitarbeiterController", "getUser", ztreply::error(3, QStringLiteral("gesperrt")));
    answers.clear();
    w->showMitarbeiter(Variant("99"));
    EXPECT_TRUE(answers.asked().empty()); // the request has shown its error
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(MitarbeiterTest, LoginPanelOnlyForAdministratorsOrThemselves) {
    // Has to precede form(), as the visibility of List1 and is_admin is checked right after
    // opening.
    session().isAdmin = false;
    Mitarbeiter *w = form();
    EXPECT_FALSE(child<QListWidget>(w, "List1")->isVisible());
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also be false
    // when just a parent is not shown.
    EXPECT_TRUE(child<QCheckBox>(w, "is_admin")->isHidden());
    w->showMitarbeiter(Variant("12"));
    EXPECT_TRUE(child<QGroupBox>(w, "adminFrame")->isHidden());
    // Id 1 is the user's own id from the settings, so the panel hidden for employee 12 comes back.
    w->showMitarbeiter(Variant("1"));
    EXPECT_FALSE(child<QGroupBox>(w, "adminFrame")->isHidden());
    EXPECT_TRUE(sent("getMandanten").empty()); // rights only for administrators
}

TEST_F(MitarbeiterTest, UserSearchesAndOpensAnEmployee) {
    service.on("MitarbeiterController", "getList",
               ztreply::rows({{{"mitarbeiterid", "12"}, {"Mandandt", "Demo"}, {"Name", "Meier"}}}));
    Mitarbeiter *w = form();
    QTest::keyClicks(box(w, "name"), "Mei");
    QTest::mouseClick(child<QPushButton>(w, "btn_search"), Qt::LeftButton);
    EXPECT_EQ(lastSent("getList").param("name"), "Mei");
    auto *list = child<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // visualItemRect uses viewport coordinates, and the viewport is what receives the mouse events
    // of an item view, so the clicks go there.
    const QPoint at(10, list->visualItemRect(list->topLevelItem(0)).center().y());
    // Qt's item views accept a double click only on the item that was pressed before, hence the
    // single click first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box(w, "mitarbeiter_id")->text(), "12");
}

} // namespace
