// Opening a vehicle: request, use boxes, lookups, sub-categories, history,
// the entry guard and the names other windows reach it by.

#include "vehiclefixture.h"

#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "vehicles/fahrzeughistory.h"
#include "vehicles/registration.h"
#include "vehicles/vehiclerecord.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Runs the vehicle window against prepared service replies: a test puts a record in place with
// serveVehicle, calls loadFahrzeug directly or through a window name, then reads the controls, the
// requests sent and the questions asked. A load is followed from the request through the form, the
// lookup tags, the sub-category list and the history. Replies have to be in place before the load
// that reads them. Window settings and the history list are shared state outside the window, so
// the history cases look at the store as well as at the form. The last case needs no window and
// reads records straight from reply text.
class VehicleLoad : public VehicleTest {};

TEST_F(VehicleLoad, UseCodeSetsTheTwoBoxesAndTheHistoryFlag) {
    // The use code is a list of values, not a bit mask: "0" is sale alone, "1" is both, "2" is
    // rent alone. "10" ticks neither box but sets the history flag, and an empty code gives the
    // same result as "3".
    const struct {
        const char *fzstatus;
        bool sale, rent, history;
    } cases[] = {{"0", true, false, false},  {"1", true, true, false},   {"2", false, true, false},
                 {"3", false, false, false}, {"10", false, false, true}, {"", false, false, false}};
    // One window takes all cases in turn, so a load must also undo the one before: "2" has to
    // untick the sale box that "1" ticked, and "" has to drop the history flag that "10" set.
    Fahrzeugverwaltung *w = openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fzstatus);
        serveVehicle(vehicle("7", {{"fzstatus", c.fzstatus}}));
        w->loadFahrzeug(7);
        EXPECT_EQ(control<QCheckBox>(w, "fzstatus(0)")->isChecked(), c.sale);
        EXPECT_EQ(control<QCheckBox>(w, "fzstatus(1)")->isChecked(), c.rent);
        EXPECT_EQ(w->inHistory(), c.history);
    }
}

TEST_F(VehicleLoad, FillsTheFormAndTreatsItsOwnFields) {
    // Only the fields that matter here are named; the plate "HH-ZT 4711" and category 3,
    // "Sattelzugmaschine", which are checked below, come from the defaults of vehicle().
    serveVehicle(
        vehicle("4711", {{"verfuegbarkeit", "2"},
                         {"id_cab", "5"},
                         {"fahrerhaus_label", "Fernverkehr L"},
                         {"id_versicherung", "8"},
                         {"versicherung_label", "Nordversicherung"},
                         {"id_mietkategorie", "2"},
                         {"mietkategorie_label", "Sattel"},
                         {"farvio", " 1*0*0*0*2*4*3* 1* 0* 2*"},
                         {"subCategories", R"({"subcategories":[{"id":"3","label":"Kühler"},)"
                                           R"({"id":"12","label":"Plane"}]})"},
                         {"num_notices", "2"},
                         {"num_documents", "5"}}));
    Fahrzeugverwaltung *w = openWindow();
    w->loadFahrzeug(4711);

    ASSERT_EQ(requestsOf("doGetFahrzeug"), 1u);
    EXPECT_EQ(service.last().module(), "fahrzeuge");
    EXPECT_EQ(service.last().param("id_fahrzeug"), "4711");
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "4711");
    EXPECT_EQ(control<QLineEdit>(w, "kennzeichen")->text(), "HH-ZT 4711");
    EXPECT_TRUE(control<QLineEdit>(w, "fznr")->isReadOnly());
    EXPECT_EQ(w->loadedAvailability(), "2");
    // The box keeps the code in its tag and shows the wording as its text, so code that needs the
    // state must read the tag, not the text.
    EXPECT_EQ(controlTag(control<QLineEdit>(w, "verfuegbarkeit")), "2");
    EXPECT_EQ(control<QLineEdit>(w, "verfuegbarkeit")->text(), "im Zulauf");
    EXPECT_EQ(w->lastZeitraum(), -1);

    const struct {
        const char *box, *tag, *text;
    } lookups[] = {{"id_cab", "5", "Fernverkehr L"},
                   {"id_versicherung", "8", "Nordversicherung"},
                   {"id_mietkategorie", "2", "Sattel"},
                   {"id_kategorie", "3", "Sattelzugmaschine"}};
    // Each lookup box holds the id in its tag and the label as its text. The label column does not
    // always follow from the id column: id_cab is shown with fahrerhaus_label.
    for (const auto &l : lookups) {
        auto *box = control<QLineEdit>(w, l.box);
        EXPECT_EQ(controlTag(box), l.tag) << l.box;
        EXPECT_EQ(box->text(), l.text) << l.box;
    }

    // Traces farvio " 1*0*0*0*2*4*3* 1* 0* 2*": position 1 ticks chkfarvio, positions 5 to 7 pick
    // the buttons 2, 4 and 3, and the boxes start at position 8. There 1 means checked and 2 means
    // greyed, the reverse of Qt's own numbers, so a plain cast to Qt::CheckState would swap the
    // two.
    EXPECT_EQ(control<QCheckBox>(w, "chkfarvio")->checkState(), Qt::Checked);
    EXPECT_TRUE(control<QRadioButton>(w, "klima(2)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(w, "ahk(4)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(w, "Schaltung(3)")->isChecked());
    EXPECT_EQ(control<QCheckBox>(w, "Check8(0)")->checkState(), Qt::Checked);
    EXPECT_EQ(control<QCheckBox>(w, "Check8(2)")->checkState(), Qt::PartiallyChecked);

    // The sub-categories arrive as JSON text inside one field of the record. Rows keep the order
    // of that text, with the label in column 0 and the id in the tag.
    auto *categories = control<QTreeWidget>(w, "lstKategorien");
    ASSERT_EQ(categories->topLevelItemCount(), 2);
    EXPECT_EQ(categories->topLevelItem(0)->text(0), "Kühler");
    EXPECT_EQ(itemTag(categories->topLevelItem(1)), "12");
    EXPECT_EQ(control<QLineEdit>(w, "num_documents")->text(), "5");
    // A new window starts on tab 1, so 5 shows that the load itself switched the page.
    EXPECT_EQ(w->selectedTab(), 5);
}

TEST_F(VehicleLoad, AnUnknownVehicleLeavesTheWindowButEmptiesTheCategories) {
    serveVehicle(
        vehicle("1", {{"subCategories", R"({"subcategories":[{"id":"3","label":"A"}]})"}}));
    Fahrzeugverwaltung *w = openWindow();
    w->loadFahrzeug(1);
    ASSERT_EQ(control<QTreeWidget>(w, "lstKategorien")->topLevelItemCount(), 1);
    // From here the service answers without a record. The load then keeps the form of vehicle 1
    // and adds nothing to the history, yet the category list is emptied, so form and list no
    // longer belong together.
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::emptyData());
    w->loadFahrzeug(2);
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "1");
    EXPECT_EQ(control<QLineEdit>(w, "fznr")->text(), "F1");
    EXPECT_EQ(control<QTreeWidget>(w, "lstKategorien")->topLevelItemCount(), 0);
    EXPECT_EQ(vehicles::history().size(), 1);
    // The empty answer is reported; an error answer only by the request object.
    EXPECT_EQ(answers.texts(), std::vector<QString>{"Kein Fahrzeug gefunden!"});
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::error(3, QStringLiteral("Unbekannt")));
    answers.clear();
    // Errors are compared as a difference, so that only the one from the next load counts.
    const size_t errorsBefore = shown.errors.size();
    w->loadFahrzeug(3);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown.errors.size(), errorsBefore + 1);
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "1");
}

TEST_F(VehicleLoad, BadSubCategoryTextGivesWhatWasReadAndNoMessage) {
    // The array counts only once it is closed. In the fourth text the first entry is complete but
    // the array breaks off, which gives 0 rows; in the fifth the array is closed and the damage
    // comes after it, which gives 1 row. A bare array without the "subcategories" key gives none.
    const struct {
        const char *json;
        int rows;
    } cases[] = {{"", 0},
                 {"kein json", 0},
                 {R"([{"id":"1","label":"A"}])", 0},
                 {R"({"subcategories":[{"id":"1","label":"A"},{"id":"2")", 0},
                 {R"({"subcategories":[{"id":"1","label":"A"}],"x":)", 1}};
    Fahrzeugverwaltung *w = openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        serveVehicle(vehicle("1", {{"subCategories", c.json}}));
        w->loadFahrzeug(1);
        EXPECT_EQ(control<QTreeWidget>(w, "lstKategorien")->topLevelItemCount(), c.rows);
    }
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(VehicleLoad, HistoryKeepsTheFirstLabelAndTwentyEntries) {
    Fahrzeugverwaltung *w = openWindow();
    serveVehicle(vehicle("1"));
    w->loadFahrzeug(1);
    // The same id with a new plate must neither add a second entry nor change the label, which
    // joins number and plate as they were at the first load.
    serveVehicle(vehicle("1", {{"kennzeichen", "HH-NEU 1"}}));
    w->loadFahrzeug(1);
    ASSERT_EQ(vehicles::history().size(), 1);
    EXPECT_EQ(vehicles::history()[0].id, "1");
    EXPECT_EQ(vehicles::history()[0].label, "F1 HH-ZT 1");

    // Nineteen more as other loads record them, then the 21st by a load.
    for (int id = 2; id <= 20; ++id)
        vehicles::recordHistory(QString::number(id), QStringLiteral("F%1").arg(id));
    ASSERT_EQ(vehicles::history().size(), 20);
    // The list is full with ids 1 to 20, so recording 21 drops the oldest entry at the front: "1"
    // goes, "2" moves up and "21" stands at the back.
    serveVehicle(vehicle("21"));
    w->loadFahrzeug(21);
    const QList<vehicles::HistoryEntry> entries = vehicles::history();
    ASSERT_EQ(entries.size(), 20);
    EXPECT_EQ(entries.front().id, "2");
    EXPECT_EQ(entries.back().id, "21");
    EXPECT_EQ(entries.back().label, "F21 HH-ZT 21");

    // The start-up of the next login stores a new, empty list.
    settingsStore().set(QStringLiteral("Fahrzeuge:History"), Variant(std::make_shared<BigArray>()));
    EXPECT_TRUE(vehicles::history().isEmpty());
    // The window was opened before the list was swapped. It must find the list through the
    // settings store at each load; a kept pointer to the old array would leave the new one empty.
    w->loadFahrzeug(21);
    EXPECT_EQ(vehicles::history().size(), 1);
}

TEST_F(VehicleLoad, EntryGuardAsksOnlyWhileANewVehicleIsEntered) {
    serveVehicle(vehicle("9"));
    Fahrzeugverwaltung *w = openWindow();
    auto *fznr = control<QLineEdit>(w, "fznr");
    // Entry mode: empty number, locked.
    fznr->clear();
    fznr->setReadOnly(true);
    // The answer has to be queued before the load, because the question is asked inside
    // loadFahrzeug. Cancel returns before a request is sent and leaves the form alone.
    answers.pushCancel();
    w->loadFahrzeug(9);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Fahrzeugerfassung abbrechen?");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 0u);
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "");

    answers.clear();
    answers.push(ZTBox::vbOK);
    // The cancelled try changed nothing in the entry mode, so the guard asks again, and this time
    // OK lets the request through.
    w->loadFahrzeug(9);
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 1u);

    // A copy leaves the number editable: no question.
    answers.clear();
    fznr->clear();
    fznr->setReadOnly(false);
    // The guard needs both signs, an empty number and a locked box. Here only the number is empty.
    // The request count runs on from above, hence 2.
    w->loadFahrzeug(9);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 2u);
}

TEST_F(VehicleLoad, ResultListDoubleClickOpensTheRowsVehicle) {
    serveVehicle(vehicle("33"));
    Fahrzeugverwaltung *w = openWindow();
    auto *list = control<QTreeWidget>(w, "ListView1");
    w->openSelectedVehicle(); // an empty list does nothing
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 0u);
    auto *row = new QTreeWidgetItem(list, {"F33"});
    // The id to load comes from the row's tag; the text "F33" is only the number shown.
    setItemTag(row, "33");
    list->setCurrentItem(row);
    w->openSelectedVehicle();
    EXPECT_EQ(service.last().param("id_fahrzeug"), "33");
    EXPECT_EQ(control<QLineEdit>(w, "fznr")->text(), "F33");
}

TEST_F(VehicleLoad, AccidentTextIsEditableOnlyWhileTicked) {
    Fahrzeugverwaltung *w = openWindow();
    auto *damage = control<QCheckBox>(w, "unfallschaden");
    auto *text = control<QPlainTextEdit>(w, "unfall");
    EXPECT_TRUE(text->isReadOnly());
    damage->setChecked(true);
    EXPECT_FALSE(text->isReadOnly());
    // The third state does not count as ticked and locks the text again. This also leaves the box
    // locked for the load below, so the open text there must come from the record's "1".
    damage->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(text->isReadOnly());
    serveVehicle(vehicle("1", {{"unfallschaden", "1"}}));
    w->loadFahrzeug(1);
    EXPECT_FALSE(text->isReadOnly());
}

TEST_F(VehicleLoad, IdsTravelWholeAndReachTheWindowTheCallerNamed) {
    vehicles::registerWindows();
    // 5000000000 lies above 4294967295, the limit of an unsigned 32-bit number, so an id narrowed
    // to 32 bits anywhere on the way would arrive as a different one.
    serveVehicle(vehicle("5000000000"));
    // The hand-off command opens on the shared window.
    saveSetting(QStringLiteral("External"), QStringLiteral("Show"),
                QStringLiteral("zt:show:fahrzeug 5000000000"));
    // The tick is called by hand, so the stored command is picked up without waiting for a timer.
    haupt->externalListenerTick();
    Fahrzeugverwaltung *shared = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(service.last().param("id_fahrzeug"), "5000000000");
    EXPECT_EQ(control<QLineEdit>(shared, "id")->text(), "5000000000");

    // A page link opens a fresh one each time.
    serveVehicle(vehicle("40000"));
    ASSERT_TRUE(windows::call("new:Fahrzeugverwaltung", "loadFahrzeug", Variant(qint64(40000))));
    EXPECT_EQ(service.last().param("id_fahrzeug"), "40000");
    // The "new:" prefix must not touch the shared window, which still shows its own vehicle.
    EXPECT_EQ(control<QLineEdit>(shared, "id")->text(), "5000000000");
    const auto windowsOpen = haupt->findChildren<Fahrzeugverwaltung *>();
    EXPECT_EQ(windowsOpen.size(), 2);
    // Without the prefix the shared window is reused: its id changes and the number of windows
    // stays at 2.
    ASSERT_TRUE(windows::call("Fahrzeugverwaltung", "loadFahrzeug", Variant(qint64(40000))));
    EXPECT_EQ(control<QLineEdit>(shared, "id")->text(), "40000");
    EXPECT_EQ(haupt->findChildren<Fahrzeugverwaltung *>().size(), 2);
    // Not an id: refused, nothing asked.
    const size_t before = service.count();
    // The whole text must be a number. Reading only the leading digits would load vehicle 12.
    EXPECT_FALSE(windows::call("Fahrzeugverwaltung", "loadFahrzeug", Variant("12a")));
    EXPECT_EQ(service.count(), before);
}

TEST_F(VehicleLoad, OpeningOnAVehicleReturnsBeforeItsPagesAndFetchesEachOnce) {
    vehicles::registerWindows();
    serveVehicle(vehicle("1"));
    pages.set("getWartungsTab", "<html><body>Wartungen</body></html>");
    // Dropping earlier requests lets the list below hold just the page loads of this opening.
    server.clearRequests();
    ASSERT_TRUE(windows::call("Fahrzeugverwaltung", "loadFahrzeug", Variant(qint64(1))));
    Fahrzeugverwaltung *w = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(w, nullptr);
    auto *maintenance = control<WebView>(w, "web_wartungen");
    auto *teaser = control<WebView>(w, "webImage");
    // Lists the page requests as "action id". They are sorted because the two pages load
    // independently and may arrive in either order.
    const auto pageLoads = [this] {
        QStringList asked;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "GET" && r.path == ZTConsumer::kPath)
                asked << QString::fromStdString(r.queryValue("action") + " " + r.queryValue("id"));
        asked.sort();
        return asked;
    };
    // The window is there with its record; its pages are still on their way.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "1");
    EXPECT_TRUE(maintenance->isLoading());
    EXPECT_TRUE(teaser->isLoading());
    EXPECT_TRUE(pageLoads().isEmpty());

    // A read gets the record's page.
    EXPECT_EQ(maintenance->bodyHtml(), "Wartungen");
    teaser->waitForLoad();
    // Exactly two entries: each page is fetched once, and no image is asked for id 0, as would
    // happen if the empty form were loaded first.
    EXPECT_EQ(pageLoads(), QStringList({"displayTeaserImage 1", "getWartungsTab 1"}));
}

TEST(VehicleRecord, OneReplyReadsTheSameForEveryWindow) {
    const struct {
        ztreply::Row fields;
        const char *fznr2, *replacement;
    } cases[] = {
        {{{"fznr2", "A-18"},
          {"freiefznr", "A-18"},
          {"versicherungswert", "95000"},
          {"netto", "98500.00"}},
         "A-18",
         "95000"},
        // A vehicle saved from the vehicle window carries fznr2 only; older
        // records freiefznr only.
        {{{"fznr2", "A-19"}, {"freiefznr", ""}}, "A-19", ""},
        {{{"freiefznr", "A-20"}, {"netto", "46800.00"}}, "A-20", "46800.00"},
        // No insured value: the net price replaces it.
        {{{"versicherungswert", ""}, {"netto", "112000,00"}}, "", "112000,00"},
        {{{"versicherungswert", " "}, {"netto", "1"}}, "", "1"},
    };
    // The case fields are appended to a row holding just id and fznr, so a column a case does not
    // name is absent from the record, which must read the same as an empty one. An insured value
    // of " " counts as empty too, and the net price is taken over as text: "112000,00" keeps its
    // comma.
    for (const auto &c : cases) {
        ZTConsumer reply;
        ztreply::Row row = {{"id", "4"}, {"fznr", "1004"}};
        row.insert(row.end(), c.fields.begin(), c.fields.end());
        reply.setResponse(QString::fromStdString(ztreply::rows({row})));
        // The record is dereferenced right after this, so a reply without data has to end the test
        // here.
        ASSERT_TRUE(reply.hasData);
        const vehicles::Vehicle v = vehicles::fromRecord(*reply.dataset);
        EXPECT_EQ(v.id, "4");
        EXPECT_EQ(v.fznr, "1004");
        EXPECT_EQ(v.fznr2, QString::fromUtf8(c.fznr2));
        EXPECT_EQ(v.replacementValue, QString::fromUtf8(c.replacement));
    }
}

} // namespace
