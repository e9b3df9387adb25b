/*
 * Exercises the ways a contract form gets opened: new, copied, internal, edited, from an offer,
 * from a page link and from the menu. SetUp registers a complete set of server replies and
 * settings; a test overrides single replies, calls one opener and then compares widgets, recorded
 * requests, messages and the last page query. Failure cases answer with empty data or stop the
 * server and check that a form already in use keeps its contents, while a fresh one is deleted.
 * Tests that go through links, the menu or the windows functions have to call registerWindows
 * first. Where a new window's defaults matter, they are read from a real new window rather than
 * written down.
 */
#include "mietneu_fixture.h"

#include "core/zttranslator.h"
#include "net/web/onlinemodul.h"
#include "platform/widgets/dateedit.h"
#include "rental/contracts/registration.h"
#include "support/recorded.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <map>

namespace {

// A contract as "Mietvertrag"/"doGetContract" answers it.
ztreply::Row contract(const ztreply::Row &overrides = {}) {
    // The overrides are merged over these defaults, so a test names only the fields it is about.
    // The defaults describe an internal contract (intern 1) with period option 2 and no differing
    // recipient.
    return merged({{"vertragsnr", "4711"},
                   {"vertragsdatum", "2024-01-02"},
                   {"mandant", "Demo Logistik Nord GmbH"},
                   {"id_standort", "2"},
                   {"standort_label", "Bremen"},
                   {"intern", "1"},
                   {"vn_extern", "4700"},
                   {"kundennr", "10001"},
                   {"firma", "Nordbau"},
                   {"internefznr", "77"},
                   {"fznr", "1001"},
                   {"mietbeginn", "2024-03-01"},
                   {"mietende", "2024-03-31"},
                   {"zeitraum", "2"},
                   {"id_tarif", "3"},
                   {"tarif_label", "Standard"},
                   {"mietpreis", "1890.00"},
                   {"kmbegr_ja_nein", "1"},
                   {"inclkm", "6000"},
                   {"kmextra", "0.20"},
                   {"versicherung_ja_nein", "1"},
                   {"sb_kasko", "1500"},
                   {"sb_haftpflicht", "750"},
                   {"id_stornobedingungen", "5"},
                   {"stornobedingungen_label", "Kulanz"},
                   {"teilrech_ja_nein", "1"},
                   {"rechnung_tag", "15"},
                   {"lastschrift_ja_nein", "0"},
                   {"mv_kd_abweichend", "0"},
                   {"mv_kdnr_abweichend", ""}},
                  overrides);
}

// The external contract as "Mietvertrag"/"doGetPrintData" answers it.
ztreply::Row printData(const ztreply::Row &overrides = {}) {
    // Several values differ from contract() on purpose of comparison: period option 1 instead of
    // 2, rent 520.00 instead of 1890.00, other dates. A test can thus tell which of the two
    // replies filled a field. The line break inside firma matters for the note built from it.
    return merged({{"internefznr", "77"},
                   {"vermieter_kundennummer", "20002"},
                   {"zeitraum", "1"},
                   {"tarif", "3"},
                   {"tarif_label", "Standard"},
                   {"kmbegr_ja_nein", "1"},
                   {"mietbeginn", "2024-05-01"},
                   {"mietende", "2024-05-20"},
                   {"mietpreis", "520.00"},
                   {"inclkm", "1500"},
                   {"kmextra", "0.25"},
                   {"standort_vermietung_out_standorte", "Hamburg"},
                   {"id_standort_out_geplant", "1"},
                   {"standort_vermietung_in_standorte", "Bremen"},
                   {"id_standort_in_geplant", "2"},
                   {"sonstigeVereinbarungen", "Winterreifen"},
                   {"uebertodo", "Tanken"},
                   {"uebernotiz", "Schlüssel im Tresor"},
                   {"ruecktodo", "Reinigen"},
                   {"ruecknotiz", "Kratzer links"},
                   {"abrechtodo", "Maut prüfen"},
                   {"abrechnotiz", "Rabatt 5 %"},
                   {"bestellnr", "B-77"},
                   {"vermerk", ""},
                   {"firma", "Elbe Umzüge\r\nKG"},
                   {"vertretendurch", "Herr Kahl"}},
                  overrides);
}

// Adds replies for the records an opener may ask for, so that a plain opener call succeeds and a
// test only replaces what should differ. The two static helpers condense button states into
// vectors that can be compared in one step.
class MietneuOpen : public MietneuTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the settings and replies below are added to
        // what it prepares.
        MietneuTest::SetUp();
        // External and internal cancellation terms get different ids, 7 and 8, so a test can see
        // which pair an opener used. The deductible defaults 1000 and 500 likewise differ from the
        // 1500 and 750 in contract().
        setting("Mandant:id_stornobedingungen_extern", "7");
        setting("Mandant:stornobedingungen_extern_label", "Standard extern");
        setting("Mandant:id_stornobedingungen_intern", "8");
        setting("Mandant:stornobedingungen_intern_label", "Konzern intern");
        setting("Mandant:sb_kasko", "1000");
        setting("Mandant:sb_haftpflicht", "500");
        reply("Mietvertrag", "doGetContract", contract());
        reply("Mietvertrag", "doGetPrintData", printData());
        reply("fahrzeuge", "doGetFahrzeug",
              {{"id", "77"}, {"fznr", "1001"}, {"mandant", "Demo Logistik Nord GmbH"}});
        reply("KundenController", "getKunde",
              {{"kdnr", "20002"}, {"firma", "Demo Nutzfahrzeuge GmbH"}, {"id_zahlungsweise", "4"}});
        // The weekly price 450.00 lies below the external rent of 520.00 in printData(), so an
        // internal contract made from the defaults takes it without a message.
        reply("MietpreiseController", "doGetPreise",
              {{"tag_preis", "80"},
               {"woche_preis", "450.00"},
               {"monat_preis", "1600"},
               {"woche_km_incl", "0"},
               {"woche_km_enthalten", "1400"},
               {"woche_km_extra", "0.20"}});
        reply("MietangebotController", "doGetMietangebot",
              {{"vertragsnr", "A-12"},
               {"kundennr", "20002"},
               {"firma", "Angebotskunde"},
               {"internefznr", "77"},
               {"zeitraum", "1"},
               {"mietpreis", "499.00"},
               {"tarif", "3"},
               {"tarif_label", "Standard"},
               {"vertragsdatum", "2024-02-02"},
               {"mietbeginn", "2024-02-10"},
               {"mietende", "2024-02-20"}});
        // makeintern asks for this list once; the empty answer means that no entry is reported
        // back to it.
        service.on("mietvertrag", "doGetContractList", ztreply::emptyData());
    }
    void reply(const char *module, const char *action, const ztreply::Row &fields) {
        service.on(module, action, row(fields));
    }
    static std::vector<bool> pickers(Mietneu *w) {
        // isVisibleTo asks whether a button would show if the form did, so the result also holds
        // for a form that is not on screen. The order is choose customer, add customer, choose
        // vehicle.
        return {w->btn_select_kunde->isVisibleTo(w), w->btn_add_kunde->isVisibleTo(w),
                w->select_truck->isVisibleTo(w)};
    }
    static std::vector<bool> toolbar(Mietneu *w) {
        // The order is print, save, Merkliste. A contract not yet saved gives {false, true,
        // false}, an edited one has all three enabled.
        return {w->actionPrinting->isEnabled(), w->actionSave->isEnabled(),
                w->actionMerkliste->isEnabled()};
    }
};

TEST_F(MietneuOpen, EachOpenerPutsTheFormIntoItsWayOfWorking) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QWidget caller;
    // One row per opener with the state expected afterwards. The fields to watch are pageId and
    // pageVehicle: a copy loads the page of its source (4711, no vehicle), an internal contract
    // page 0 with vehicle 77. The date is today except when editing and for an offer, which bring
    // their own.
    struct Case {
        const char *name;
        std::function<void(Mietneu *)> open;
        QString caption, intern, vnExtern;
        bool isEdit;
        // An optional, so that a form without a source offer is told apart from one whose offer
        // number is an empty text.
        std::optional<QString> quellAngebot;
        bool hasCaller;
        std::vector<bool> pickers, toolbar;
        QString vertragsdatum;
        std::string pageId, pageVehicle;
    } cases[] = {
        {"makemietvertrag",
         [](Mietneu *w) { w->makemietvertrag("77"); },
         "Neuer Mietvertrag",
         "0",
         "0",
         false,
         std::nullopt,
         false,
         {true, false, true},
         {false, true, false},
         today,
         "0",
         ""},
        {"copyVertrag",
         [](Mietneu *w) { w->copyVertrag("4711"); },
         "Neuer Mietvertrag",
         "0",
         "0",
         false,
         std::nullopt,
         false,
         {true, false, true},
         {false, true, false},
         today,
         "4711",
         ""},
        {"makeintern",
         [](Mietneu *w) { w->makeintern("4700"); },
         "Neuer Mietvertrag (intern)",
         "1",
         "4700",
         false,
         std::nullopt,
         false,
         {false, false, false},
         {false, true, false},
         today,
         "0",
         "77"},
        {"editVertrag",
         [&](Mietneu *w) { w->editVertrag("4711", &caller); },
         "Mietvertrag bearbeiten",
         "1",
         "4700",
         true,
         std::nullopt,
         true,
         {false, false, false},
         {true, true, true},
         "2024-01-02",
         "4711",
         ""},
        {"makeFromAngebot",
         [](Mietneu *w) { w->makeFromAngebot("12"); },
         "Neuer Mietvertrag",
         "0",
         "0",
         false,
         QString("12"),
         false,
         {true, false, true},
         {false, true, false},
         "2024-02-02",
         "0",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mietneu *w = Mietneu::create();
        // The window's first page has to be finished before the opener runs; otherwise the wait
        // after the opener could end on that page and lastPageQuery would read the wrong request.
        waitForPage(w);
        answers.clear();
        c.open(w);
        waitForPage(w);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->intern->text(), c.intern);
        EXPECT_EQ(w->vn_extern->text(), c.vnExtern);
        EXPECT_EQ(w->isEdit, c.isEdit);
        EXPECT_EQ(w->quellAngebot, c.quellAngebot);
        // Only editVertrag is given a caller, and the form has to remember exactly that widget;
        // the other openers leave the pointer null.
        EXPECT_EQ(w->editCaller.data(), c.hasCaller ? &caller : nullptr);
        EXPECT_EQ(pickers(w), c.pickers);
        EXPECT_EQ(toolbar(w), c.toolbar);
        EXPECT_EQ(w->vertragsdatum->text(), c.vertragsdatum);
        EXPECT_EQ(lastPageQuery("id"), c.pageId);
        EXPECT_EQ(lastPageQuery("id_fahrzeug"), c.pageVehicle);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), w->subWindow());
        // Each window is closed before the next case, so the check for the active subwindow is not
        // disturbed by earlier forms.
        w->closeWindow();
    }
}

TEST_F(MietneuOpen, AnOpenFormTakenForInternalWorkIsNotBroughtForward) {
    Mietneu *shared = Mietneu::instance();
    shared->showWindow();
    Mietneu *other = Mietneu::create();
    other->showWindow();
    // makeintern fills the shared form behind the other window and leaves the active one alone.
    // makemietvertrag on the same form, a few steps below, does bring it to the front, which shows
    // that the difference lies in the opener.
    shared->makeintern("4700");
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), other->subWindow());
    shared->makemietvertrag();
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), shared->subWindow());
}

TEST_F(MietneuOpen, ANewContractForAVehicleAndAStartTakesTheEndANewWindowShows) {
    // A real new window supplies the expected end date, both as calendar value and as text, so the
    // test does not depend on how that default is worked out.
    Mietneu *fresh = Mietneu::create();
    fresh->showWindow();
    const std::optional<QDate> freshEnd = fresh->Calendar2->value();
    const QString freshEndText = fresh->mietende->text();
    fresh->closeWindow();
    Mietneu *w = Mietneu::instance();
    w->showWindow();
    // Leaves an end from an earlier contract in both the calendar and the text box. With only a
    // start passed on, either of them could otherwise survive unnoticed.
    Mietneu::setCalendar(w->Calendar2, "2024-09-30");
    w->mietende->setText("2024-09-30");
    w->makemietvertrag("77", "2024-06-01");
    EXPECT_EQ(w->mietbeginn->text(), "2024-06-01");
    EXPECT_EQ(w->Calendar1->value(), QDate(2024, 6, 1));
    // Nothing of the contract shown before: the end is a new window's.
    EXPECT_EQ(w->mietende->text(), freshEndText);
    EXPECT_EQ(w->Calendar2->value(), freshEnd);
    EXPECT_EQ(w->internefznr->text(), "77");
    waitForPage(w);
    // Both query values are checked together: id 0 with an empty vehicle is the general page,
    // although vehicle 77 was passed and stands in internefznr.
    EXPECT_EQ(lastPageQuery("id"), "0");
    EXPECT_EQ(lastPageQuery("id_fahrzeug"), "") << "the general page comes last";

    // With an end given, the form takes it over and also picks the period: 1 June to 10 June gives
    // option 1.
    w->makemietvertrag("77", "2024-06-01", "2024-06-10");
    EXPECT_EQ(w->mietende->text(), "2024-06-10");
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), 1);
}

TEST_F(MietneuOpen, NewOnTheOpenSharedFormStartsFromWhatANewWindowShows) {
    // windows::open finds the form by its registered name, so the registration has to come before
    // the call further down.
    rentalcontracts::registerWindows();
    Mietneu *fresh = Mietneu::create();
    fresh->showWindow();
    // Date and period are read before the fresh window closes; they are the expected values for
    // the reused form.
    const QString freshDate = fresh->vertragsdatum->text();
    const std::optional<int> freshPeriod = Mietneu::chosenOption(fresh->zeitraum);
    fresh->closeWindow();
    Mietneu *w = Mietneu::instance();
    w->showWindow();
    // Fills the form and then sets a number, enabled actions, an old date and a note, so that each
    // check below has a leftover to catch.
    fillComplete(w);
    w->vertragsnr->setText("5001");
    w->actionPrinting->setEnabled(true);
    w->actionMerkliste->setEnabled(true);
    w->vertragsdatum->setText("2024-01-05");
    w->uebernotiz->setPlainText("Notiz bleibt");
    ASSERT_TRUE(windows::open("Mietneu"));
    // Opening must reuse the shared window. Were a second one created, the checks on w would read
    // a form nobody had reset.
    EXPECT_EQ(Mietneu::instance(), w);
    EXPECT_EQ(w->vertragsnr->text(), "");
    EXPECT_FALSE(w->actionPrinting->isEnabled());
    EXPECT_FALSE(w->actionMerkliste->isEnabled());
    // Customer, prices, notes and options were the shown contract's.
    EXPECT_EQ(w->kundennr->text(), "");
    EXPECT_EQ(w->mietpreis->text(), "");
    EXPECT_EQ(w->vertragsdatum->text(), freshDate);
    EXPECT_EQ(w->uebernotiz->toPlainText(), "");
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), freshPeriod);
}

TEST_F(MietneuOpen, ACopyIsANewExternalContractWithTheSourcesTerms) {
    // A differing recipient makes the copy ask for customer 20002, whose name goes into the
    // recipient's address box. The reply carries a bonitaet value as well, so a credit message
    // would have a reason to appear if this request were handled like a customer choice.
    reply("Mietvertrag", "doGetContract",
          contract({{"mv_kd_abweichend", "1"}, {"mv_kdnr_abweichend", "20002"}}));
    reply("KundenController", "getKunde",
          {{"kdnr", "20002"}, {"firma", "Zahler AG"}, {"freiekdnr", "Z-2"}, {"bonitaet", "4"}});
    Mietneu *w = Mietneu::create();
    // A stale value that must be replaced by the mandant of the vehicle reply.
    w->fahrzeugMandant = "alt";
    w->copyVertrag("4711");
    EXPECT_FALSE(w->isLoading);
    // The source is internal (intern 1, vn_extern 4700), yet the copy starts as an external
    // contract with both set to 0.
    EXPECT_EQ(w->intern->text(), "0");
    EXPECT_EQ(w->vn_extern->text(), "0");
    EXPECT_EQ(w->vertragsnr->text(), "");
    EXPECT_EQ(w->vertragsdatum->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(w->mietbeginn->text(), "2024-03-01");
    EXPECT_EQ(w->Calendar2->value(), QDate(2024, 3, 31));
    // doGetPreise offers a monat_preis of 1600, but the source's 1890.00 stays in the box. The
    // request itself is still made once, as checked below.
    EXPECT_EQ(w->mietpreis->text(), "1890.00") << "prices requested, not copied";
    EXPECT_EQ(w->inclkm->text(), "6000");
    EXPECT_EQ(w->mandant->text(), "Demo Logistik Nord GmbH");
    EXPECT_EQ(w->id_standort->text(), "Bremen");
    EXPECT_EQ(tagOf(w->id_standort), "2");
    EXPECT_EQ(w->id_stornobedingungen->text(), "Kulanz");
    // The settings would give 1000; the source's 1500 wins and the box stays open for changes.
    EXPECT_EQ(w->sb_kasko->text(), "1500") << "bound deductibles stay";
    EXPECT_TRUE(w->sb_kasko->isEnabled());
    EXPECT_EQ(w->Label6->text(), "pro Monat");
    EXPECT_TRUE(w->Label9->isEnabled());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "20002");
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(w->kdrech[2])->toPlainText(), "Zahler AG");
    EXPECT_TRUE(answers.asked().empty()) << "no credit warnings for the recipient";
    EXPECT_EQ(w->fahrzeugMandant, "Demo Logistik Nord GmbH");
    const auto priced = requestsOf("MietpreiseController", "doGetPreise");
    ASSERT_EQ(priced.size(), 1u);
    // The price request carries 20002, not the 10001 that the source contract names as its
    // customer, and is_intern 0 although the source was internal.
    EXPECT_EQ(recorded::at(priced, 0).param("id_kunde"), "20002");
    EXPECT_EQ(recorded::at(priced, 0).param("is_intern"), "0");
    EXPECT_EQ(recorded::at(requestsOf("Mietvertrag", "doGetContract"), 0).param("vertragsnummer"),
              "4711");
}

// A copy whose source cannot be read changes nothing of the shown contract
// (its number above all: emptied, the next save would make a second one),
// and a form that has shown nothing goes again.
TEST_F(MietneuOpen, AnUnknownContractToCopyChangesNothing) {
    service.on("Mietvertrag", "doGetContract", ztreply::emptyData());
    // QPointer turns null once the form is deleted, which is how the test can see it go without
    // touching freed memory.
    QPointer<Mietneu> fresh = Mietneu::create();
    fresh->copyVertrag("999");
    // An assertion rather than an expectation, because the next line reads the first message and
    // needs one to exist.
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Mietvertrag gefunden"});
    EXPECT_EQ(answers.asked()[0].title, "Kein Mietvertrag gefunden");
    // deleteLater only takes effect when the event loop handles the deferred delete. The test runs
    // no loop of its own at this point, so it hands out those events itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fresh.isNull());

    // The second half repeats the failed copy on a form in use: number, print action, customer and
    // cancellation terms must be untouched, and no prices may be requested.
    Mietneu *shown = openForm();
    fillComplete(shown);
    shown->vertragsnr->setText("5001");
    shown->actionPrinting->setEnabled(true);
    shown->id_stornobedingungen->setText("Kulanz");
    shown->copyVertrag("999");
    // The messages were not cleared in between: one comes from the fresh form and one from this
    // one.
    EXPECT_EQ(answers.asked().size(), 2u);
    EXPECT_FALSE(shown->isLoading);
    EXPECT_EQ(shown->vertragsnr->text(), "5001");
    EXPECT_TRUE(shown->actionPrinting->isEnabled());
    EXPECT_EQ(shown->kundennr->text(), "10001");
    EXPECT_EQ(shown->id_stornobedingungen->text(), "Kulanz");
    EXPECT_TRUE(requestsOf("MietpreiseController", "doGetPreise").empty());
}

TEST_F(MietneuOpen, AnInternalContractTakesTheExternalOneAndTheOwnersTerms) {
    Mietneu *w = Mietneu::create();
    w->makeintern("4700");
    EXPECT_EQ(w->internefznr->text(), "77");
    // The customer of the internal contract is vermieter_kundennummer from the print data, so the
    // lessor's number 20002 takes the place of the external customer.
    EXPECT_EQ(w->kundennr->text(), "20002");
    EXPECT_EQ(Mietneu::chosenOption(w->teilrech_ja_nein), 1);
    EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), 0) << "whatever the customer pays by";
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), 1);
    EXPECT_EQ(w->id_tarif->text(), "Standard");
    EXPECT_EQ(tagOf(w->id_tarif), "3");
    EXPECT_EQ(w->mietbeginn->text(), "2024-05-01");
    EXPECT_EQ(w->Calendar2->value(), QDate(2024, 5, 20));
    EXPECT_EQ(w->id_standort_out_geplant->text(), "Hamburg");
    EXPECT_EQ(tagOf(w->id_standort_in_geplant), "2");
    EXPECT_EQ(w->sonstiges->toPlainText(), "Winterreifen");
    EXPECT_EQ(w->ruecknotiz->toPlainText(), "Kratzer links");
    EXPECT_EQ(w->vertretendurch->text(), "Herr Kahl");
    // The external customer is kept as a note, because the customer box now holds someone else.
    // The line break in firma becomes a single space, and the empty vermerk of the reply adds
    // nothing.
    EXPECT_EQ(w->vermerk->toPlainText(), "Kunde Elbe Umzüge KG");
    // The terms come from the intern settings (id 8), not from the extern pair with id 7.
    EXPECT_EQ(w->id_stornobedingungen->text(), "Konzern intern");
    EXPECT_EQ(tagOf(w->id_stornobedingungen), "8");
    EXPECT_EQ(w->vorgabeSbKasko, "1000");
    const auto priced = requestsOf("MietpreiseController", "doGetPreise");
    // Exactly one request is expected, so a reload of prices for every field being filled would
    // fail here. It carries is_intern 1 and the tariff id taken from the box's tag.
    ASSERT_EQ(priced.size(), 1u);
    EXPECT_EQ(recorded::at(priced, 0).param("is_intern"), "1");
    EXPECT_EQ(recorded::at(priced, 0).param("id_tarif"), "3");
    EXPECT_TRUE(requestsOf("mietvertrag", "doGetContractList").size() == 1u);
}

TEST_F(MietneuOpen, TheInternalPriceReplacesTheExternalOneOnlyWhereThereIsOne) {
    const QString missing = "Es wurde kein interner Miettarif gefunden. Es werden die Preise des "
                            "externen Vertrages verwendet!";
    const QString higher = "Der externe Mietpreis scheint unter dem internen Mietpreis zu liegen. "
                           "Bitte prüfen Sie die Vertragsbedingungen.";
    // The external rent is 520.00 with 1500 km. An empty reply, an empty weekly price and a price
    // of 0 all count as no tariff and keep both values. A price of 520.00, 450.00 or 600.00 is
    // taken together with its 1400 km, and only 600.00, being above the external rent, brings the
    // second message.
    struct Case {
        const char *name;
        std::string prices;
        const char *rent, *inclkm;
        std::vector<QString> messages;
    } cases[] = {
        {"no reply", ztreply::emptyData(), "520.00", "1500", {missing}},
        {"no week price",
         row({{"tag_preis", "80"}, {"woche_preis", ""}}),
         "520.00",
         "1500",
         {missing}},
        {"week price 0",
         row({{"tag_preis", "80"}, {"woche_preis", "0"}}),
         "520.00",
         "1500",
         {missing}},
        {"equal",
         row({{"woche_preis", "520.00"}, {"woche_km_incl", "0"}, {"woche_km_enthalten", "1400"}}),
         "520.00",
         "1400",
         {}},
        {"lower",
         row({{"woche_preis", "450.00"}, {"woche_km_incl", "0"}, {"woche_km_enthalten", "1400"}}),
         "450.00",
         "1400",
         {}},
        {"higher",
         row({{"woche_preis", "600.00"}, {"woche_km_incl", "0"}, {"woche_km_enthalten", "1400"}}),
         "600.00",
         "1400",
         {higher}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("MietpreiseController", "doGetPreise", c.prices);
        Mietneu *w = Mietneu::create();
        // Messages of the previous case have to go, since the whole list is compared below.
        answers.clear();
        w->makeintern("4700");
        EXPECT_EQ(answers.texts(), c.messages);
        if (!c.messages.empty()) {
            // Going on with external prices is shown as critical, a rent below the internal one
            // merely as information.
            EXPECT_EQ(answers.asked()[0].buttons,
                      c.messages[0] == missing ? ZTBox::vbCritical : ZTBox::vbInformation);
        }
        EXPECT_EQ(w->mietpreis->text(), c.rent);
        EXPECT_EQ(w->inclkm->text(), c.inclkm);
        w->closeWindow();
    }
}

// A record an opener cannot load is reported; the form that asked for it
// stays as it was, and a form of its own that would show nothing goes.
TEST_F(MietneuOpen, AnUnknownExternalContractIsReportedAndChangesNothing) {
    service.on("Mietvertrag", "doGetPrintData", ztreply::emptyData());
    // makeintern is the first opener called on this form, so after the failure it has nothing to
    // show and is deleted.
    QPointer<Mietneu> fresh = Mietneu::create();
    fresh->makeintern("4700");
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein externer Mietvertrag gefunden"});
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fresh.isNull()) << "no internal form without its external contract";

    // makemietvertrag gives this form contents of its own first. That is what lets it outlive the
    // same failure.
    Mietneu *shown = Mietneu::create();
    shown->makemietvertrag();
    shown->makeintern("4700");
    // Pending deletes are carried out before the form is read again, so a wrongly scheduled
    // deletion would take effect here and not after the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(answers.asked().size(), 2u);
    EXPECT_FALSE(shown->isLoading);
    // Caption, intern, vn_extern and the pickers belong to the way of working. They may only
    // switch to internal once the external contract has been loaded.
    EXPECT_EQ(shown->windowTitle(), "Neuer Mietvertrag");
    EXPECT_EQ(shown->intern->text(), "0");
    EXPECT_EQ(shown->vn_extern->text(), "0");
    EXPECT_EQ(pickers(shown), std::vector<bool>({true, false, true}));
}

TEST_F(MietneuOpen, EditingShowsTheContractWithItsOwnCaptionsAndPickers) {
    // The translator knows both period texts, so a label that went through it would read per
    // month. The test expects the German text in Label6 and Label8 even so.
    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations({{Variant("pro Monat"), Variant("per month")},
                                 {Variant("pro Woche"), Variant("per week")}});
    session().translator = translator;
    // Editing hides both customer pickers in either case. The vehicle picker depends on the
    // contract: it stays for an external one and is hidden for an internal one.
    struct Case {
        const char *intern;
        std::vector<bool> pickers;
    } cases[] = {{"1", {false, false, false}}, {"0", {false, false, true}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intern);
        reply("Mietvertrag", "doGetContract", contract({{"intern", c.intern}}));
        Mietneu *w = Mietneu::create();
        w->editVertrag("4711", nullptr);
        EXPECT_EQ(pickers(w), c.pickers);
        EXPECT_EQ(w->Label6->text(), "pro Monat") << "untranslated";
        EXPECT_EQ(w->Label8->text(), "pro Monat");
        EXPECT_EQ(w->vertragsnr->text(), "4711");
        EXPECT_EQ(w->mietpreis->text(), "1890.00");
        // The contract's 1500 differs from the 1000 in the settings. That difference must neither
        // change the box nor raise a question while editing.
        EXPECT_EQ(w->sb_kasko->text(), "1500");
        EXPECT_TRUE(requestsOf("KundenController", "getKunde").empty())
            << "no recipient, no customer request";
        EXPECT_TRUE(answers.asked().empty()) << "no deductible question while editing";
        w->closeWindow();
    }
    // Takes the translator out of the session again, so the German texts are not translated beyond
    // this test.
    session().translator.reset();
}

TEST_F(MietneuOpen, EditingAnUnknownContractOpensNoEditWindow) {
    service.on("Mietvertrag", "doGetContract", ztreply::emptyData());
    QWidget caller;
    QPointer<Mietneu> w = Mietneu::create();
    w->editVertrag("999", &caller);
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Mietvertrag gefunden"});
    EXPECT_EQ(answers.asked()[0].title, "Kein Mietvertrag gefunden");
    // isEdit has to stay false on failure, and the loading flag must be dropped although the
    // opener ended early.
    EXPECT_FALSE(w->isEdit);
    EXPECT_FALSE(w->isLoading);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "no empty edit window whose save would make a new contract";

    Mietneu *none = Mietneu::create();
    // An empty number ends without turning the form into an edit form; the caller may be null
    // here.
    none->editVertrag("", nullptr);
    EXPECT_FALSE(none->isEdit) << "an empty number is no edit";
}

TEST_F(MietneuOpen, AnOfferBecomesAContract) {
    // The offer's customer keeps the offer's tariff.
    Mietneu *w = Mietneu::create();
    w->makeFromAngebot("12");
    EXPECT_EQ(w->kundennr->text(), "20002");
    EXPECT_EQ(w->id_tarif->text(), "Standard");
    EXPECT_EQ(tagOf(w->id_tarif), "3");
    // The offered 499.00 stays even though prices are requested once and the reply has 450.00 for
    // a week.
    EXPECT_EQ(w->mietpreis->text(), "499.00");
    EXPECT_TRUE(w->mietpreis->isEnabled());
    // The offer's own number A-12 must not end up as contract number; the box stays empty as for
    // any contract not yet saved.
    EXPECT_EQ(w->vertragsnr->text(), "");
    // The vehicle reply's mandant goes into fahrzeugMandant and does not overwrite the mandant
    // box, which shows a different name.
    EXPECT_EQ(w->fahrzeugMandant, "Demo Logistik Nord GmbH");
    EXPECT_EQ(w->mandant->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(requestsOf("MietpreiseController", "doGetPreise").size(), 1u);

    // The same offer twice: two windows.
    Mietneu *again = Mietneu::create();
    again->makeFromAngebot("12");
    EXPECT_NE(again, w);
    EXPECT_EQ(again->kundennr->text(), "20002");
    EXPECT_TRUE(w->isVisible());

    // An answer that names the tariff only as the offer window reads it.
    reply("MietangebotController", "doGetMietangebot",
          {{"kundennr", "20002"},
           {"internefznr", "77"},
           {"id_tarif", "4"},
           {"tarif_label", "Langzeit"},
           {"mietpreis", "499.00"}});
    // This reply has id_tarif 4 but no tarif field, so the opener has to fall back to the other
    // name for the tag.
    Mietneu *fromIdOnly = Mietneu::create();
    fromIdOnly->makeFromAngebot("13");
    EXPECT_EQ(fromIdOnly->id_tarif->text(), "Langzeit");
    EXPECT_EQ(tagOf(fromIdOnly->id_tarif), "4");
}

// What the offer keeps under names of its own reaches the contract as the
// same terms: the insurance with its deductibles and the vehicle's numbers.
TEST_F(MietneuOpen, AnOfferBringsItsInsuranceAndVehicleNumbers) {
    // Without insurance the offer's deductibles of 0 are shown and locked, not replaced by the
    // 1000 and 500 from the settings. With insurance its own 1500 and 750 are shown and can be
    // edited.
    struct Case {
        const char *versicherung, *kasko, *haftpflicht;
        int option;
        bool editable;
    } cases[] = {{"0", "0", "0", 0, false}, {"1", "1500", "750", 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.versicherung);
        // The offer uses other names than the form: versicherung fills versicherung_ja_nein, fznr2
        // fills freiefznr, fzaufbau fills kategoriedetail and idnr fills fgnr.
        reply("MietangebotController", "doGetMietangebot",
              {{"kundennr", "20002"},
               {"internefznr", "77"},
               {"fznr2", "2"},
               {"fzaufbau", "Plane"},
               {"idnr", "WMA06XZZ0PM012345"},
               {"versicherung", c.versicherung},
               {"sb_kasko", c.kasko},
               {"sb_haftpflicht", c.haftpflicht},
               {"tarif", "3"},
               {"tarif_label", "Standard"},
               {"mietpreis", "499.00"}});
        Mietneu *w = Mietneu::create();
        w->makeFromAngebot("12");
        EXPECT_EQ(Mietneu::chosenOption(w->versicherung_ja_nein), c.option);
        EXPECT_EQ(w->sb_kasko->text(), c.kasko);
        EXPECT_EQ(w->sb_haftpflicht->text(), c.haftpflicht);
        EXPECT_EQ(w->sb_kasko->isEnabled(), c.editable);
        EXPECT_EQ(w->freiefznr->text(), "2");
        EXPECT_EQ(w->kategoriedetail->text(), "Plane");
        EXPECT_EQ(w->fgnr->text(), "WMA06XZZ0PM012345");
        w->closeWindow();
    }
}

TEST_F(MietneuOpen, AnOfferWithoutCustomerOrVehicle) {
    // The customer number is empty although a firma is given, and vehicle 404 gets an empty
    // answer. Neither stops the opener: the form is filled with what the offer does have.
    reply("MietangebotController", "doGetMietangebot",
          {{"kundennr", ""},
           {"firma", "nur im Angebot"},
           {"internefznr", "404"},
           {"tarif", "3"},
           {"tarif_label", "Standard"},
           {"mietpreis", "499.00"}});
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::emptyData());
    Mietneu *w = Mietneu::create();
    // An old number in the box shows that the empty one from the offer is really written over it.
    w->kundennr->setText("alt");
    w->makeFromAngebot("12");
    EXPECT_EQ(w->kundennr->text(), "");
    EXPECT_EQ(w->firma->toPlainText(), "");
    // Without a customer number neither the customer nor prices are requested. The rent box is
    // locked but still shows the offered 499.00, and the firma named in the offer is not carried
    // over.
    EXPECT_TRUE(requestsOf("KundenController", "getKunde").empty());
    EXPECT_TRUE(requestsOf("MietpreiseController", "doGetPreise").empty());
    EXPECT_FALSE(w->mietpreis->isEnabled());
    EXPECT_EQ(w->mietpreis->text(), "499.00");
    EXPECT_EQ(w->fahrzeugMandant, "");
}

TEST_F(MietneuOpen, AnUnknownOfferOpensNoContract) {
    service.on("MietangebotController", "doGetMietangebot", ztreply::emptyData());
    QPointer<Mietneu> w = Mietneu::create();
    w->makeFromAngebot("999");
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Mietangebot gefunden"});
    EXPECT_EQ(answers.asked()[0].title, "Kein Mietangebot gefunden");
    // The source offer may only be noted once the offer has been loaded; otherwise the form would
    // refer to one that does not exist.
    EXPECT_FALSE(w->quellAngebot.has_value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(MietneuOpen, PageLinksOpenAWindowOfTheirOwnForAnIdOnly) {
    rentalcontracts::registerWindows();
    // Builds the anchor a page would contain and passes it to the click handler directly, without
    // loading a page. A null id leaves the data-id attribute out altogether, which is different
    // from an empty one.
    const auto link = [](const QString &method, const QString &id) {
        WebElement e;
        e.tag = "a";
        e.attributes = {{"data-object", "mietneu"}, {"data-method", method}};
        if (!id.isNull())
            e.attributes.append({"data-id", id});
        OnlineModul::create()->HTML_Click(e);
    };
    // Counts the forms below the main window. They are not closed in this test, so the number only
    // grows: two copies make 2, four more openers 6, and the link without an id 7.
    const auto windowCount = [this] { return haupt->findChildren<Mietneu *>().size(); };
    link("copyVertrag", "4711");
    link("copyVertrag", "4711");
    EXPECT_EQ(windowCount(), 2);
    link("addKunde", "20002");
    link("makeFromAngebot", "12");
    link("makeintern", "4700");
    link("makemietvertrag", "77");
    EXPECT_EQ(windowCount(), 6);
    link("makemietvertrag", QString());
    EXPECT_EQ(windowCount(), 7) << "a new contract without vehicle";
    // The first two ids are refused, one for the letter in it and one for the minus sign.
    // editVertrag has a valid number but is not offered to links at all, so the count stays at 7.
    link("copyVertrag", "47x1");
    link("makeintern", "-3");
    link("editVertrag", "4711");
    EXPECT_EQ(windowCount(), 7);
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietneu>(), nullptr) << "links never use the shared form";
    // The two valid copy links account for both requests; the refused ones must not reach the
    // server.
    EXPECT_EQ(requestsOf("Mietvertrag", "doGetContract").size(), 2u);

    // The shared form for the vehicle window, the copy link and the internal check.
    for (const char *op : {"makemietvertrag", "copyVertrag", "makeintern"})
        EXPECT_EQ(windows::operationKind("Mietneu", op), windows::ArgKind::Id) << op;
    // Unlike a page link, windows::call works on the shared form, which exists from here on. An
    // argument that is no id makes the call return false.
    EXPECT_TRUE(windows::call("Mietneu", "copyVertrag", Variant("4711")));
    EXPECT_NE(ZTWindow::sharedIfOpen<Mietneu>(), nullptr);
    EXPECT_FALSE(windows::call("Mietneu", "makeintern", Variant("abc")));
}

TEST_F(MietneuOpen, WithoutAServerTheMessageAndTheWindowAsItWas) {
    Mietneu *w = Mietneu::create();
    w->showWindow();
    w->kundennr->setText("10001");
    // The server stops only after the window is up, so the failure falls into the copy itself.
    server.stop();
    w->copyVertrag("4711");
    // The failure says itself what went wrong; no "not found" follows for a
    // contract that may well exist.
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(w->kundennr->text(), "10001");
    // A failed request must also release the loading flag, or the form would stay in its loading
    // state.
    EXPECT_FALSE(w->isLoading);
}

TEST_F(MietneuOpen, NewFromTheMenuThenAVehicleFromThePicker) {
    rentalcontracts::registerWindows();
    // Replaces the vehicle picker with an operation that only leaves its result in the main
    // window's tag. The form takes the part after the # as the vehicle, so Actros#77 gives 77.
    windows::registerOperation("fzauswahl", "getFahrzeugAuswahl", windows::ArgKind::Text,
                               [this](const Variant &) { haupt->setTag("Actros#77"); });
    QAction *menu = haupt->menuItem("mvneu");
    ASSERT_NE(menu, nullptr);
    // The first call creates the shared form, which is then given a period, tariff and price. The
    // second call has to find that same form again.
    menu->trigger();
    Mietneu *w = ZTWindow::sharedIfOpen<Mietneu>();
    ASSERT_NE(w, nullptr);
    Mietneu::chooseOption(w->zeitraum, 2);
    w->id_tarif->setText("Standard");
    w->mietpreis->setText("1890");
    menu->trigger();
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietneu>(), w);
    QTest::mouseClick(w->select_truck, Qt::LeftButton);
    // The vehicle's page is loaded asynchronously, so the queries at the end are valid only after
    // this wait.
    waitForPage(w);
    EXPECT_EQ(w->internefznr->text(), "77");
    // With the vehicle chosen, period, tariff and rent are empty, since none of the values entered
    // before may pass for terms of vehicle 77.
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), std::nullopt);
    EXPECT_EQ(w->id_tarif->text(), "");
    EXPECT_EQ(w->mietpreis->text(), "");
    // Insurance is switched on and the deductible comes from the settings, 1000, as no contract or
    // offer supplies one.
    EXPECT_EQ(Mietneu::chosenOption(w->versicherung_ja_nein), 1);
    EXPECT_EQ(w->sb_kasko->text(), "1000");
    EXPECT_EQ(lastPageQuery("id"), "0");
    // Picking a vehicle loads the page for it: id 0 with vehicle 77, not the general page a new
    // contract ends on.
    EXPECT_EQ(lastPageQuery("id_fahrzeug"), "77");
}

} // namespace
