// The commands on the whole vehicle form: clear, new vehicle, copy and
// delete.

#include "vehicles/vehiclefixture.h"

#include "core/today.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "support/recorded.h"
#include "vehicles/deletetruck.h"
#include "vehicles/registration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The maintenance page with inputs the save sends and one it does not.
const char *kMaintenancePage = R"(<html><body>
<input type="text" id="wvnumber" name="wvnumber" class="zt_input" value="WV-1">
<input type="checkbox" id="tuev" name="tuev" class="zt_input" checked>
<textarea id="notiz" name="notiz" class="zt_input">alt</textarea>
<input type="text" id="fremd" name="fremd" value="bleibt">
</body></html>)";

// Drives a vehicle window through its toolbar keys and checks the form, the embedded maintenance
// page and the recorded requests afterwards. Nearly every test starts with opened(), which serves
// vehicle 12, opens a window and loads it, and then calls toolbarClick() with the key under test.
// text(), checked(), enabledOf() and pageInputs() read the result. Answers to message boxes and
// server replies are queued before the click that needs them, and the request list is emptied just
// before a click whose own requests are counted.
class VehicleCommands : public VehicleTest {
protected:
    // The page is set once the base fixture is ready and before a test opens a window, so the
    // first load already gets these inputs.
    void SetUp() override {
        VehicleTest::SetUp();
        pages.set("getWartungsTab", kMaintenancePage);
    }
    // The hook is set without a dialog object, so it outlives the test's windows. One left behind
    // would drive the next test's dialog, and the counting hook of the delete test refers to a
    // local variable that is gone by then.
    void TearDown() override {
        deleteTruck::setShowHook({});
        VehicleTest::TearDown();
    }
    // A stored vehicle with what the save check wants, opened in a fresh window.
    Fahrzeugverwaltung *opened(const ztreply::Row &more = {}) {
        // Many boxes that a clear or a copy has to empty get a value here, such as kostenstelle
        // with K-7. An empty box afterwards then shows that the command emptied it.
        ztreply::Row row = {{"netto", "98500,00"},
                            {"eingang", "2026-01-10"},
                            {"id_cab", "4"},
                            {"fahrerhaus_label", "L"},
                            {"tankvolumen", "900"},
                            {"kw", "350"},
                            {"ez", "2022-03-15"},
                            {"stillegung", "2026-11-30"},
                            {"kostenstelle", "K-7"},
                            {"sollkonto", "8400"},
                            {"habenkonto", "1200"},
                            {"anlagevermoegen", "AV-7"},
                            {"leasing_bank", "Nordbank"},
                            {"id_versicherung", "3"},
                            {"versicherung_label", "Nordversicherung"},
                            {"versicherungsnr", "VS-7"},
                            {"vorgangsnr", "VG-7"},
                            {"idnr", "WMA06XZZ0PM012345"},
                            {"fahrgestellnr_kurz", "012345"},
                            {"anmerkung_buchhaltung", "abgeschrieben"},
                            {"receiving_inspection", "1"},
                            {"unfallschaden", "1"},
                            {"id_mietkategorie", "5"},
                            {"mietkategorie_label", "Klasse A"},
                            {"num_notices", "3"},
                            {"num_documents", "2"},
                            {"sonstiges", "Notiz"},
                            {"subCategories", R"({"subcategories":[{"id":"9","label":"Kühl"}]})"}};
        // Five axles times four wheels give twenty tyre fields, from reifen_va1_l1 to
        // reifen_ha3_r2, each with 80.
        for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
            for (const char *wheel : {"l1", "l2", "r1", "r2"})
                row.emplace_back(QStringLiteral("reifen_%1_%2").arg(axle, wheel), "80");
        // The additions are appended, not merged: a key already in the list above would stand in
        // the row twice. The tests pass keys that list does not have, such as verfuegbarkeit.
        row.insert(row.end(), more.begin(), more.end());
        // The reply has to be in place before loadFahrzeug asks for it, and both must use the same
        // id, 12.
        serveVehicle(vehicle("12", row));
        Fahrzeugverwaltung *w = openWindow();
        w->loadFahrzeug(12);
        return w;
    }
    // The lookup by QWidget spares the caller from knowing which kind of box carries the name.
    static QString text(Fahrzeugverwaltung *w, const char *name) {
        return boxText(w->findChild<QWidget *>(QString::fromLatin1(name)));
    }
    // QAbstractButton is the common base of check boxes and radio buttons, so one helper reads
    // both "mwst" and "klima(0)". The name must exist in the window, because the result is used
    // directly.
    static bool checked(Fahrzeugverwaltung *w, const char *name) {
        return w->findChild<QAbstractButton *>(QString::fromLatin1(name))->isChecked();
    }
    // The result keeps the order of the keys passed in, and QStringList compares in order, so an
    // expected list has to follow the same sequence.
    static QStringList enabledOf(Fahrzeugverwaltung *w, const QStringList &keys) {
        QStringList on;
        for (const QString &k : keys)
            if (w->toolbarKey(k)->isEnabled())
                on << k;
        return on;
    }
    // The page's inputs as "name=value" ("name=on/off" for a check box).
    static QString pageInputs(Fahrzeugverwaltung *w) {
        auto *page = w->findChild<WebView *>("web_wartungen");
        // Without the wait the script could run on the page before this one. Some tests call this
        // helper just for the wait and drop the text.
        page->waitForLoad();
        // The inputs come in document order with one blank between them, so the page above reads
        // "wvnumber=WV-1 tuev=on notiz=alt fremd=bleibt". A check box is read by its checked
        // state, because its value is the same whether it is ticked or not.
        return page
            ->evaluate("(function () { var out = [];"
                       " document.querySelectorAll('input, textarea').forEach(function (e) {"
                       "  out.push(e.name + '=' + (e.type === 'checkbox' ? (e.checked ? 'on' : "
                       "'off') : e.value)); });"
                       " return out.join(' '); })()")
            .toString();
    }
    // Ids come in the order of the requests and duplicates stay in. Comparing with a list of one
    // id therefore also shows that the page was asked for exactly once.
    QStringList maintenancePagesAsked() const {
        QStringList asked;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "GET" && r.queryValue("action") == "getWartungsTab")
                asked << QString::fromStdString(r.queryValue("id"));
        return asked;
    }
};

// The form is first brought away from its initial state, partly by the loaded record and partly by
// hand, so that each later check has something to undo.
TEST_F(VehicleCommands, ClearReturnsEveryControlToWhatANewlyOpenedWindowShows) {
    Fahrzeugverwaltung *w = opened();
    // This also waits for the page. A load that finished after the clear would bring the old
    // values back and spoil the last comparison.
    ASSERT_EQ(pageInputs(w), "wvnumber=WV-1 tuev=on notiz=alt fremd=bleibt");
    // Each choice differs from option 0 of its group, which is the one the clear has to return to.
    for (const char *choice : {"klima(2)", "ahk(3)", "Schaltung(1)", "kraftstoff(1)"})
        w->findChild<QRadioButton *>(choice)->setChecked(true);
    // The tree passed as parent owns the new row, so nothing has to be deleted here.
    new QTreeWidgetItem(w->findChild<QTreeWidget *>("ListView1"), {"F12"});

    w->toolbarClick("Maske_löschen");

    for (const char *name : {"fznr", "id", "kennzeichen", "hersteller", "kw", "netto", "sonstiges",
                             "id_kategorie", "reifen_va1_l1", "anmerkung_buchhaltung"})
        EXPECT_EQ(text(w, name), "") << name;
    for (const char *choice : {"klima(0)", "ahk(0)", "Schaltung(0)", "kraftstoff(0)"})
        EXPECT_TRUE(checked(w, choice)) << choice;
    for (const char *box : {"unfallschaden", "receiving_inspection", "fzstatus(1)"})
        EXPECT_FALSE(checked(w, box)) << box;
    // The counters go back to "0" and not to an empty text. They were served as 3 and 2.
    EXPECT_EQ(text(w, "num_notices"), "0");
    EXPECT_EQ(text(w, "num_documents"), "0");
    // No tag of the vehicle shown stays behind an empty box.
    EXPECT_EQ(controlTag(w->findChild<QLineEdit *>("id_kategorie")), "");
    EXPECT_EQ(controlTag(w->findChild<QLineEdit *>("verfuegbarkeit")), "");
    // A lookup box shows a label and keeps the id apart from it as its tag. The category was
    // served as id 5 with the label "Klasse A", and emptying the text alone would leave the id
    // behind.
    auto *rental = w->findChild<QLineEdit *>("id_mietkategorie");
    EXPECT_EQ(rental->text(), "");
    EXPECT_EQ(controlTag(rental), "");
    // The served subCategories text held one entry, id 9, which must leave the list.
    EXPECT_EQ(w->findChild<QTreeWidget *>("lstKategorien")->topLevelItemCount(), 0);
    EXPECT_EQ(w->findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 0);
    // The three inputs of class zt_input are emptied or unticked. "fremd" does not have the class
    // and keeps its value.
    EXPECT_EQ(pageInputs(w), "wvnumber= tuev=off notiz= fremd=bleibt");
    // Search mode: the number can be typed, the picker buttons are there.
    EXPECT_FALSE(w->findChild<QLineEdit *>("fznr")->isReadOnly());
    EXPECT_FALSE(w->findChild<QLineEdit *>("kostenstelle")->isReadOnly());
    EXPECT_FALSE(w->findChild<QLineEdit *>("sollkonto")->isReadOnly());
    // isHidden() reports the button's own state. It does not depend on whether the page around it
    // is the one on display, as isVisible() would.
    EXPECT_FALSE(w->findChild<QPushButton *>("Command7")->isHidden());
    EXPECT_TRUE(w->findChild<QPushButton *>("calendar_verfuegbar_ab")->isHidden());
    // The two search boxes are taken out before the comparison, so this test says nothing about
    // their state. The remaining keys keep toolbar order.
    QStringList keys = w->toolbarKeys();
    keys.removeAll("Suchenbox");
    keys.removeAll("Suchenbox2");
    EXPECT_EQ(enabledOf(w, keys), QStringList({"Suchen", "Neu", "Maske_löschen"}));
}

// Runs the same click under two tenant settings. Each round loads a vehicle with other values
// first, so the defaults have to replace something and cannot just be what an empty form shows.
TEST_F(VehicleCommands, NewVehicleGetsTheDefaultsOfANewVehicle) {
    // The fixed day must stay in scope for the whole test, because the price date is expected to
    // be exactly this one.
    TodayForTests day(QDate(2026, 12, 19));
    // The stored currency is the index in the combo box: "1" selects the second entry, as checked
    // below.
    saveSetting(QStringLiteral("Options"), QStringLiteral("Waehrung"), QStringLiteral("1"));
    settingsStore().set("User:Mandant", QStringLiteral("Demo Nutzfahrzeuge GmbH"));
    settingsStore().set("module:fahrzeuge:defaults:wkz_promotion", QStringLiteral("WKZ 2026"));
    struct Case {
        const char *preselect;
        const char *tenant;
    };
    // With an empty preselect the tenant box stays empty although User:Mandant is set. With "0" it
    // takes the tenant from that setting.
    for (const Case &c : {Case{"", ""}, Case{"0", "Demo Nutzfahrzeuge GmbH"}}) {
        SCOPED_TRACE(c.preselect);
        settingsStore().set("Fahrzeugstamm:Mandant:Preselect", QString::fromUtf8(c.preselect));
        // A rented vehicle before: its label and colour must not stay.
        Fahrzeugverwaltung *w = opened({{"verfuegbarkeit", "1"}, {"fzstatus", "1"}});
        // Confirms that the starting state differs from the default, or the availability checks
        // below would prove little.
        ASSERT_EQ(text(w, "verfuegbarkeit"), "vermietet");
        // The vehicle's own page has arrived before the user asks for a new one.
        pageInputs(w);
        // The load of vehicle 12 has asked for a maintenance page of its own. Dropping it here
        // leaves the list to what "Neu" causes.
        server.clearRequests();

        w->toolbarClick("Neu");

        EXPECT_EQ(enabledOf(w, {"Speichern", "Neu", "Suchen"}), QStringList{"Speichern"});
        auto *number = w->findChild<QLineEdit *>("fznr");
        EXPECT_EQ(number->text(), "");
        // The number cannot be typed for a new vehicle, unlike after a clear, where the same box
        // takes a number to search for.
        EXPECT_TRUE(number->isReadOnly());
        EXPECT_EQ(text(w, "id"), "");
        EXPECT_EQ(text(w, "preis_vom"), "2026-12-19");
        EXPECT_EQ(text(w, "mandant"), QString::fromUtf8(c.tenant));
        EXPECT_EQ(text(w, "wkz_promotion"), "WKZ 2026");
        EXPECT_EQ(w->findChild<QComboBox *>("waehrung")->currentIndex(), 1);
        EXPECT_TRUE(checked(w, "mwst"));
        for (const char *box : {"fzstatus(0)", "fzstatus(1)", "firmenfahrzeug"})
            EXPECT_FALSE(checked(w, box)) << box;
        auto *availability = w->findChild<QLineEdit *>("verfuegbarkeit");
        // Tag, text and colour are three separate traces of the former "vermietet", so each is
        // checked on its own.
        EXPECT_EQ(controlTag(availability), "0");
        EXPECT_EQ(availability->text(), "siehe Disposition");
        EXPECT_EQ(availability->palette().color(QPalette::Base), QColor(0, 255, 0));
        EXPECT_FALSE(w->findChild<QGroupBox *>("KalkulationFrame")->isHidden());
        // The wait lets the new page arrive before the requests are counted. The single id "0"
        // stands for a vehicle that has none yet.
        pageInputs(w);
        EXPECT_EQ(maintenancePagesAsked(), QStringList{"0"});
        w->closeWindow();
    }
}

// Follows leftovers of the shown vehicle through boxes, tags, lists and options up to the
// parameters of the save, where an id left in a tag would tie the new vehicle to the old one's
// data.
TEST_F(VehicleCommands, NewAfterAShownVehicleSavesNothingOfIt) {
    // The repair releases of the vehicle shown.
    service.on("ReparaturauftragController", "getList",
               ztreply::rows({{{"ID", "77"},
                               {"auftragsnr", "R-77"},
                               {"datum", "2026-11-02"},
                               {"lieferant", "Werkstatt Nord"},
                               {"title", "Bremsen"}}}));
    // The body manufacturer is not in the usual row. It is added so that this lookup, too, has an
    // id that could be left over.
    Fahrzeugverwaltung *w = opened({
        {"id_bodymanufacturer", "6"},
        {"bodymanufacturer_label", "Krone Aufbau"},
    });
    auto *releases = w->findChild<QTreeWidget *>("repairsList");
    ASSERT_NE(releases, nullptr);
    auto *tabs = w->findChild<QTabBar *>();
    // The tab is found by its data and not by its position, so the order of the tabs may change.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == "reparaturfreigaben")
            tabs->setCurrentIndex(i);
    // The list must hold the old vehicle's row first, or its being empty after "Neu" would show
    // nothing.
    ASSERT_EQ(releases->topLevelItemCount(), 1);
    w->findChild<QRadioButton *>("klima(2)")->setChecked(true);
    pageInputs(w);

    w->toolbarClick("Neu");

    for (const char *box : {"id_versicherung", "id_cab", "id_bodymanufacturer", "id_kategorie"}) {
        auto *line = w->findChild<QLineEdit *>(box);
        EXPECT_EQ(line->text(), "") << box;
        EXPECT_EQ(controlTag(line), "") << box;
    }
    EXPECT_EQ(releases->topLevelItemCount(), 0);
    // The options as a newly opened window shows them.
    EXPECT_TRUE(checked(w, "klima(0)"));
    // Selecting the tab that is already current sends no change signal. Going to the first tab
    // makes the return a real change, which gives the form its chance to fill the list again.
    tabs->setCurrentIndex(0);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == "reparaturfreigaben")
            tabs->setCurrentIndex(i);
    EXPECT_EQ(releases->topLevelItemCount(), 0);

    // The user fills what the save needs, a cab of its own among it.
    const auto idBox = [w](const char *name, const char *id, const char *label) {
        // Leaves the box as a picker would, with the id in the tag and the label as text. For
        // id_cab that is tag 2 with "S-Fahrerhaus", and the save below sends the 2.
        auto *line = w->findChild<QLineEdit *>(name);
        setControlTag(line, id);
        line->setText(label);
    };
    idBox("id_kategorie", "1", "Sattelzugmaschine");
    idBox("id_cab", "2", "S-Fahrerhaus");
    for (const auto &[name, value] :
         std::vector<std::pair<const char *, const char *>>{{"hersteller", "MAN"},
                                                            {"netto", "87000,00"},
                                                            {"mandant", "Demo Nutzfahrzeuge GmbH"},
                                                            {"standort", "Hamburg"},
                                                            {"eingang", "2026-12-01"},
                                                            {"tankvolumen", "600"}})
        w->findChild<QLineEdit *>(name)->setText(value);
    // The loaded vehicle had 80 in these twenty boxes, so 90 is plainly the new entry.
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            w->findChild<QLineEdit *>(QStringLiteral("reifen_%1_%2").arg(axle, wheel))
                ->setText("90");
    w->findChild<QCheckBox *>("fzstatus(1)")->setChecked(true);
    service.on("fahrzeuge", "doSaveFahrzeug",
               ztreply::rows({{{"id", "13"}, {"fznr", "F13"}, {"km_datum", "2026-12-19"}}}));
    w->toolbarClick("Speichern");
    // One request shows that the form passed the save's own check. It is an assertion because
    // last() would otherwise return some other request.
    ASSERT_EQ(requestsOf("doSaveFahrzeug"), 1u);
    const ClientRequest &save = service.last();
    // An emptied lookup is sent as "0". The old vehicle had insurance 3 and body manufacturer 6,
    // which would appear here if a tag had survived.
    EXPECT_EQ(save.param("id_versicherung"), "0");
    EXPECT_EQ(save.param("id_bodymanufacturer"), "0");
    EXPECT_EQ(save.param("id_cab"), "2");
    EXPECT_EQ(save.param("id_mietkategorie"), "0");
    EXPECT_EQ(save.param("klima"), "0");
    // The empty id is what makes the save create a vehicle instead of changing number 12.
    EXPECT_EQ(save.param("id_fahrzeug"), "");
}

// Asks twice: the first answer cancels and must change nothing, the second makes the copy, and a
// save then shows that the copy is a vehicle of its own.
TEST_F(VehicleCommands, CopyKeepsTheDataAndForgetsTheIdentity) {
    Fahrzeugverwaltung *w = opened();
    // Both choices are made by hand and stand in the form alone, so finding them later shows that
    // the copy keeps the form's state and does not reload the record.
    w->findChild<QCheckBox *>("Check8(3)")->setChecked(true);
    w->findChild<QRadioButton *>("klima(1)")->setChecked(true);

    // The box is answered while the click is still running, so the answer has to be queued first.
    answers.push(ZTBox::vbCancel);
    w->toolbarClick("Kopieren");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Wollen Sie ein neues Fahrzeug mit den Daten dieses Fahrzeugs anlegen?\rDas neue "
              "Fahrzeug wird erst übernommen, wenn Sie die neuen Daten abgespeichert haben.");
    EXPECT_EQ(answers.asked()[0].title, "Kopieren?");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
    EXPECT_EQ(text(w, "fznr"), "F12");
    EXPECT_EQ(text(w, "id"), "12");

    // The loaded vehicle's page has arrived before the requests are counted.
    pageInputs(w);
    server.clearRequests();
    answers.push(ZTBox::vbOK);
    w->toolbarClick("Kopieren");
    // More than number and id is dropped: dates, mileage, tenant, accounts, leasing, insurance and
    // chassis numbers belong to the one vehicle as well.
    for (const char *name :
         {"fznr", "id", "kostenstelle", "ez", "km", "eingang", "stillegung", "mandant", "sollkonto",
          "habenkonto", "anlagevermoegen", "leasing_bank", "id_versicherung",
          "anmerkung_buchhaltung", "versicherungsnr", "vorgangsnr", "idnr", "fahrgestellnr_kurz"})
        EXPECT_EQ(text(w, name), "") << name;
    // A copy leaves "0" in these tags, while a clear and "Neu" leave an empty tag in the lookups
    // they are checked on.
    EXPECT_EQ(controlTag(w->findChild<QLineEdit *>("leasing_bank")), "0");
    EXPECT_EQ(controlTag(w->findChild<QLineEdit *>("id_versicherung")), "0");
    EXPECT_FALSE(checked(w, "receiving_inspection"));
    // The technical data stays, and so does the number plate, although the chassis number is
    // emptied.
    for (const auto &[name, value] :
         std::vector<std::pair<const char *, const char *>>{{"hersteller", "Mercedes-Benz"},
                                                            {"modell", "Actros"},
                                                            {"kw", "350"},
                                                            {"netto", "98500,00"},
                                                            {"reifen_va1_l1", "80"},
                                                            {"kennzeichen", "HH-ZT 12"},
                                                            {"id_cab", "L"}})
        EXPECT_EQ(text(w, name), value) << name;
    EXPECT_TRUE(checked(w, "Check8(3)"));
    EXPECT_TRUE(checked(w, "klima(1)"));
    EXPECT_EQ(w->findChild<QTreeWidget *>("lstKategorien")->topLevelItemCount(), 1);
    // The number of a copy may be typed, unlike that of a vehicle started with "Neu".
    EXPECT_FALSE(w->findChild<QLineEdit *>("fznr")->isReadOnly());
    EXPECT_FALSE(w->toolbarKey("Löschen")->isEnabled());
    // The copy has no id: only what works without one stays on.
    EXPECT_EQ(enabledOf(w, w->toolbarKeys()),
              QStringList({"Neu", "Speichern", "Maske_löschen", "Kopieren"}));
    EXPECT_FALSE(w->findChild<QToolButton *>("btn_bookmark")->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton *>("config(0)")->isHidden());
    pageInputs(w);
    EXPECT_EQ(maintenancePagesAsked(), QStringList{"0"});

    // The next save creates a vehicle.
    w->findChild<QLineEdit *>("mandant")->setText("Demo Nutzfahrzeuge GmbH");
    // Tenant and arrival date were emptied by the copy and the save wants them. Tyres, tank volume
    // and category came along and need no new entry.
    w->findChild<QLineEdit *>("eingang")->setText("2026-12-01");
    service.on("fahrzeuge", "doSaveFahrzeug",
               ztreply::rows({{{"id", "13"}, {"fznr", "F13"}, {"km_datum", "2026-12-19"}}}));
    w->toolbarClick("Speichern");
    ASSERT_EQ(requestsOf("doSaveFahrzeug"), 1u);
    // has() tells a parameter sent empty from one that was not sent.
    ASSERT_TRUE(service.last().has("id_fahrzeug"));
    EXPECT_EQ(service.last().param("id_fahrzeug"), "");
    // The number comes from the reply to the save, not from the form.
    EXPECT_EQ(text(w, "fznr"), "F13");
}

TEST_F(VehicleCommands, DeleteClearsTheFormOnlyWhenTheDialogSaysTrue) {
    // drive plays the user inside the dialog, reply is what the server would answer, and cleared
    // is the expected effect on the form.
    struct Case {
        const char *name;
        std::function<void(deleteTruck::Form &)> drive;
        std::string reply;
        bool cleared;
    };
    const auto clickDelete = [](deleteTruck::Form &d) {
        QTest::mouseClick(d.findChild<QToolButton *>("Command2"), Qt::LeftButton);
    };
    // Deleted and refused differ in the server's answer alone. In the closed case nothing is sent,
    // so its reply is just a filler.
    const Case cases[] = {
        {"deleted", clickDelete, ztreply::rows({{{"status", "OK"}}}), true},
        {"refused", clickDelete, ztreply::error(3, QStringLiteral("vermietet")), false},
        {"closed", [](deleteTruck::Form &d) { d.close(); }, ztreply::rows({}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("fahrzeuge", "doDeleteTruck", c.reply);
        // The hook must be set before the click that opens the dialog, and each round replaces the
        // one before it.
        deleteTruck::setShowHook(c.drive);
        Fahrzeugverwaltung *w = opened();
        w->toolbarClick("Löschen");
        EXPECT_EQ(text(w, "fznr"), c.cleared ? "" : "F12");
        EXPECT_EQ(text(w, "id"), c.cleared ? "" : "12");
        w->closeWindow();
    }
    // The requests of all three rounds are still recorded. Two deletes are expected, from the
    // deleted and the refused round, since closing the dialog sends none.
    std::vector<ClientRequest> deletes;
    for (const ClientRequest &r : service.requests())
        if (r.action() == u"doDeleteTruck")
            deletes.push_back(r);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(recorded::at(deletes, 0).param("id_fahrzeug"), "12");
    EXPECT_EQ(recorded::at(deletes, 0).param("stillegung"), "2026-11-30");

    // No stored vehicle, no dialog: after a copy the key may still be on.
    int dialogs = 0;
    deleteTruck::setShowHook([&dialogs](deleteTruck::Form &) { ++dialogs; });
    Fahrzeugverwaltung *w = opened();
    // deleteVehicle() is called directly, so its own check of the id is tested whatever state the
    // toolbar key is in.
    w->findChild<QLineEdit *>("id")->clear();
    w->deleteVehicle();
    // The text begins with digits but is not a number. It has to be refused as a whole, not cut
    // down to 12.
    w->findChild<QLineEdit *>("id")->setText("12/../1");
    w->deleteVehicle();
    EXPECT_EQ(dialogs, 0);
}

// Runs several commands one after another in the same window, so each has to cope with the state
// the one before it left.
TEST_F(VehicleCommands, UserStartsANewVehicleThenCopiesAndDeletesAnother) {
    vehicles::registerWindows();
    Fahrzeugverwaltung *w = opened();
    auto *toolbar = w->findChild<QToolBar *>("Toolbar1");
    const auto click = [&](const char *key) {
        // The click goes to the button on the screen. A disabled button ignores it, so a click
        // that works also shows that the key was enabled.
        QTest::mouseClick(toolbar->widgetForAction(w->toolbarKey(key)), Qt::LeftButton);
    };

    click("Neu");
    EXPECT_EQ(text(w, "fznr"), "");
    auto *plate = w->findChild<QLineEdit *>("kennzeichen");
    QTest::keyClicks(plate, "HH-NEU 1");
    EXPECT_EQ(plate->text(), "HH-NEU 1");
    // A new vehicle that has not been saved cannot be copied yet.
    EXPECT_FALSE(w->toolbarKey("Kopieren")->isEnabled());

    w->loadFahrzeug(12);
    answers.push(ZTBox::vbOK); // leave the entry
    answers.push(ZTBox::vbOK); // copy
    click("Kopieren");
    auto *number = w->findChild<QLineEdit *>("fznr");
    // The vehicle number takes digits only.
    QTest::keyClicks(number, "F99");
    EXPECT_EQ(number->text(), "99");

    w->loadFahrzeug(12);
    service.on("fahrzeuge", "doDeleteTruck", ztreply::rows({{{"status", "OK"}}}));
    deleteTruck::setShowHook([](deleteTruck::Form &d) {
        QTest::mouseClick(d.findChild<QToolButton *>("Command2"), Qt::LeftButton);
    });
    click("Löschen");
    EXPECT_EQ(service.last().param("id_fahrzeug"), "12");
    EXPECT_EQ(text(w, "fznr"), "");
    // After a delete the form is back in search mode, as after a clear.
    EXPECT_TRUE(w->toolbarKey("Suchen")->isEnabled());
}

} // namespace
