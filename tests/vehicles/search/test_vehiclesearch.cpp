// The vehicle search: the filters sent, the result list, single hits and
// showFz.

#include "vehicles/vehiclefixture.h"

#include "platform/widgets/formcontrols.h"
#include "vehicles/registration.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// A test scripts the getFahrzeugListe reply, runs the search and compares the sent parameters or
// the resulting list. The number of rows matters: a single hit is loaded as a vehicle straight
// away, so tests that look at the search alone answer with two.
class VehicleSearch : public VehicleTest {
protected:
    // Builds one result row whose number, plate and idnr derive from the id: hit("1") has fznr F1
    // and kennzeichen HH-1. The mileage can be set separately for the sorting test.
    static ztreply::Row hit(const QString &id, const QString &km = "1000") {
        return {{"id", id},           {"fznr", "F" + id},   {"hersteller", "MAN"},
                {"modell", "TGX"},    {"typ", "18.510"},    {"fzaufbau", "Sattel"},
                {"bj", "2024"},       {"ez", "2024-01-02"}, {"kennzeichen", "HH-" + id},
                {"kategorie", "LKW"}, {"idnr", "WMA" + id}, {"km", km}};
    }
    // The parameters after the request's own three, before the identity.
    static QStringList filters(const ClientRequest &r) {
        // Common parameters are left out by name, not by position. One that is added to the
        // requests later must join this list, or it turns up in the expected filters. A parameter
        // without text stays visible as "name=".
        QStringList out;
        for (const ClientPart &p : r.parts)
            if (!QStringList({"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass",
                              "_ZTlanguage_"})
                     .contains(p.name))
                out << p.name + u'=' + p.text();
        return out;
    }
    // Walks through all requests and keeps the latest search, because a vehicle load may have
    // followed it and service.last() would then return that instead. Without a search in the log
    // it returns the copy kept from an earlier call, or an empty request.
    ClientRequest lastSearch() const {
        for (const ClientRequest &r : service.requests())
            if (r.action() == u"getFahrzeugListe")
                last_ = r;
        return last_;
    }
    // Mutable because lastSearch() is const and stores its result here.
    mutable ClientRequest last_;
};

TEST_F(VehicleSearch, SendsTheFilledFiltersInTableOrder) {
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("1"), hit("2")}));
    struct Case {
        const char *name;
        std::function<void(Fahrzeugverwaltung *)> fill;
        QStringList expected;
    } cases[] = {
        {"nothing filled: the pool only", [](Fahrzeugverwaltung *) {}, {"fahrzeugpool=0"}},
        {"plain boxes, table order, leasing under its own name",
         [](Fahrzeugverwaltung *w) {
             // The boxes are filled in another order than the expected one, so the result cannot
             // simply mirror the order of filling.
             w->findChild<QLineEdit *>("leasing_vorlauf")->setText("L-9");
             w->findChild<QLineEdit *>("sollkonto")->setText("0840");
             w->findChild<QLineEdit *>("kennzeichen")->setText("HH-ZT 1");
             w->findChild<QLineEdit *>("fznr")->setText("1001");
             w->findChild<QLineEdit *>("mandant")->setText("Demo Nutzfahrzeuge GmbH");
             w->findChild<QComboBox *>("Fahrzeugpool")->setCurrentIndex(4);
         },
         {"fznr=1001", "mandant=Demo Nutzfahrzeuge GmbH", "kennzeichen=HH-ZT 1", "sollkonto=0840",
          "leasing_vertrag=L-9", "fahrzeugpool=4"}},
        {"lookup boxes: the tag, only with a label",
         [](Fahrzeugverwaltung *w) {
             auto *category = w->findChild<QLineEdit *>("id_kategorie");
             setControlTag(category, "3"); // no label: not sent
             auto *insurer = w->findChild<QLineEdit *>("id_versicherung");
             insurer->setText("Hanse Assekuranz"); // label without tag: sent empty
             auto *rental = w->findChild<QLineEdit *>("id_mietkategorie");
             rental->setText("Sattel");
             setControlTag(rental, "7");
         },
         {"id_versicherung=", "id_mietkategorie=7", "fahrzeugpool=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case keeps the filters of the previous case out of the next search.
        Fahrzeugverwaltung *w = openWindow();
        c.fill(w);
        w->searchVehicles();
        EXPECT_EQ(filters(lastSearch()), c.expected);
        EXPECT_EQ(lastSearch().module(), "Fahrzeuge");
        w->closeWindow();
    }
}

TEST_F(VehicleSearch, MaintenanceContractNumberComesFromThePage) {
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("1"), hit("2")}));
    const struct {
        const char *page;
        const char *expected; // nullptr: not sent
    } cases[] = {
        {R"(<input id="wvnumber" class="zt_input" value="WV-77">)", "WV-77"},
        {R"(<input id="wvnumber" value="">)", nullptr},
        {R"(<p>keine Wartungen</p>)", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // The page is set before the window opens, so the window finds this case's content
        // whenever it loads the tab.
        pages.set("getWartungsTab", std::string("<html><body>") + c.page + "</body></html>");
        Fahrzeugverwaltung *w = openWindow();
        w->searchVehicles();
        // An input with an empty value is treated like a page without the input: the parameter is
        // left out, not sent empty.
        EXPECT_EQ(lastSearch().has("wvnumber"), c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(lastSearch().param("wvnumber"), c.expected);
        }
        // The language stays the last parameter, so wvnumber has to be added before it.
        EXPECT_EQ(lastSearch().names().last(), "_ZTlanguage_");
        w->closeWindow();
    }
}

TEST_F(VehicleSearch, NoHitTwoHitsAndOneHit) {
    Fahrzeugverwaltung *w = openWindow();
    auto *list = control<QTreeWidget>(w, "ListView1");
    // A filter is filled in so that the check after the empty result can show that the user's
    // input survives.
    control<QLineEdit>(w, "farbe")->setText("rot");

    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::emptyData());
    w->searchVehicles();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Kein Fahrzeug gefunden!");
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(control<QLineEdit>(w, "farbe")->text(), "rot");

    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("1"), hit("2")}));
    // Starts from another tab, so that the switch to the result list on tab 1 can be seen.
    w->selectTab(3);
    w->searchVehicles();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(w->selectedTab(), 1);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 0u);
    EXPECT_EQ(list->topLevelItem(0)->text(7), "HH-1"); // "Kennzeichen" read without case
    EXPECT_EQ(list->topLevelItem(0)->text(8), "LKW");
    EXPECT_EQ(itemTag(list->topLevelItem(1)), "2");

    // This id is larger than a 32-bit integer can hold (at most 4294967295 unsigned), so it shows
    // that ids are not cut on the way from the list to the vehicle request.
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("5000000000")}));
    serveVehicle(vehicle("5000000000"));
    w->searchVehicles();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    ASSERT_EQ(requestsOf("doGetFahrzeug"), 1u);
    EXPECT_EQ(service.last().param("id_fahrzeug"), "5000000000");
    // A single hit goes on to the vehicle's own tab instead of stopping at the list.
    EXPECT_EQ(w->selectedTab(), 5);
}

TEST_F(VehicleSearch, ShowFzOnTheSharedAndOnAFreshWindow) {
    // The calls below find the window by its name, so the names must be registered first.
    vehicles::registerWindows();
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("7")}));
    serveVehicle(vehicle("7"));
    ASSERT_TRUE(windows::call("Fahrzeugverwaltung", "showFz", Variant("7")));
    Fahrzeugverwaltung *shared = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(shared, nullptr);
    // By id only: no filter, no pool.
    EXPECT_EQ(filters(lastSearch()), QStringList({"id_fahrzeug=7"}));
    EXPECT_EQ(control<QLineEdit>(shared, "id")->text(), "7");
    EXPECT_EQ(shared->selectedTab(), 5);

    ASSERT_TRUE(windows::call("new:Fahrzeugverwaltung", "showFz", Variant("7")));
    // The shared window is still open, and the "new:" prefix has added a second one next to it.
    EXPECT_EQ(haupt->findChildren<Fahrzeugverwaltung *>().size(), 2);

    // Not an id: refused before any request, also through the page links' refresh.
    const size_t before = service.count();
    EXPECT_FALSE(windows::call("Fahrzeugverwaltung", "showFz", Variant("12a")));
    // Invoked by name through the meta-object, which gives no return value here; the unchanged
    // request count is the evidence of the refusal.
    QMetaObject::invokeMethod(shared, "showFz", Q_ARG(QString, "12a"));
    EXPECT_EQ(service.count(), before);
    QMetaObject::invokeMethod(shared, "showFz", Q_ARG(QString, "7"));
    // Two requests: the search by id, then the loading of its one hit.
    EXPECT_EQ(service.count(), before + 2);
}

TEST_F(VehicleSearch, TheListSortsByTextAndAHeaderClickFlipsOnlyItsOwnColumn) {
    service.on("Fahrzeuge", "getFahrzeugListe",
               ztreply::rows({hit("1", "20"), hit("2", "100"), hit("3", "3")}));
    Fahrzeugverwaltung *w = openWindow();
    w->searchVehicles();
    auto *list = control<QTreeWidget>(w, "ListView1");
    // Column 10 may lie outside the visible part, and a click there would miss the header, so the
    // list is scrolled to the right first.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    // Clicks five pixels inside the section, clear of its left edge, where a press could start a
    // resize. The viewport position already takes the scrolling into account.
    const auto clickHeader = [list](int column) {
        QHeaderView *header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    const auto kms = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(10);
        return out;
    };
    // Text is compared character by character, so "100" comes before "20" and "20" before "3".
    // Sorting by number would give 3, 20, 100, which is also what the reversed text order looks
    // like; this first click is therefore the one that tells the two apart.
    clickHeader(10); // another column keeps the order: ascending, as text
    EXPECT_EQ(kms(), QStringList({"100", "20", "3"}));
    clickHeader(10); // the same column reverses it
    EXPECT_EQ(kms(), QStringList({"3", "20", "100"}));
}

TEST_F(VehicleSearch, TheSearchKeyRunsTheSearch) {
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({hit("1"), hit("2")}));
    Fahrzeugverwaltung *w = openWindow();
    // Triggers the toolbar action itself, not searchVehicles(), to prove that the two are
    // connected. The window is untouched, so just the pool is sent.
    w->toolbarKey("Suchen")->trigger();
    EXPECT_EQ(filters(lastSearch()), QStringList({"fahrzeugpool=0"}));
}

} // namespace
