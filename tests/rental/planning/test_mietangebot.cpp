/*
 * Operates the offer window through its buttons, boxes and methods against scripted replies, and
 * compares what the boxes show, which requests went out and which messages came up. Replies,
 * search results and dialog choices have to be in place before the click that uses them, because
 * that click runs the whole step. Opening a new offer already sends requests, so tests count from
 * a noted point or filter by module and action. A ZTBoxAnswers object gathers the messages of its
 * own scope, which is why many tests create one for each round.
 */
#include "offer_fixture.h"

#include "rental/planning/reservierung.h"

#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "rental/planning/registration.h"
#include "support/recorded.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

// The expected dates move with the day of the run: on 2026-03-01, isoToday(14) gives "2026-03-15".
// The format is the one the date boxes show.
QString isoToday(int days = 0) {
    return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

// These commands need a stored offer: the tests expect them off in a new offer and on once a saved
// one is loaded.
const char *const kNumberActions[] = {"Drucken", "email",          "copy",
                                      "notices", "do_mietvertrag", "merkliste"};

// Runs one table of argument combinations, each in a window of its own. The arguments are text or
// empty, so the table also covers values that are no numbers.
TEST_F(OfferTest, CreateMietangebotTakesWhatItsArgumentsGive) {
    const QStringList address = {"Prospekt GmbH", "Weg 1",  "12345",          "Kiel", "D",
                                 "0431 1",        "0431 2", "p@example.test", "F-9",  "Frau Kurz"};
    // The first fields are the arguments and the setting, the rest is what must come out. Customer
    // "0", or none at all, lets the address list fill the boxes; a real number such as 10042
    // fetches the record and ignores the list; an empty text does neither. The request number "9"
    // becomes 9, while "x" becomes 0.
    struct Case {
        const char *what;
        Variant fahrzeug, kunde, anfrage;
        std::optional<QStringList> kundendaten;
        const char *validityDays; // nullptr: no setting
        const char *firma, *kundennr, *vertreter;
        bool customerRequest;
        qint64 anfrageId;
    } cases[] = {
        {"no arguments", {}, {}, {}, std::nullopt, "14", "", "", "", false, 0},
        {"no validity setting", {}, {}, {}, std::nullopt, nullptr, "", "", "", false, 0},
        {"prospect typed in",
         {},
         Variant("0"),
         Variant("9"),
         address,
         "14",
         "Prospekt GmbH",
         "",
         "Frau Kurz",
         false,
         9},
        {"missing customer counts as 0",
         {},
         {},
         {},
         address,
         "14",
         "Prospekt GmbH",
         "",
         "Frau Kurz",
         false,
         0},
        {"customer record, array ignored",
         {},
         Variant("10042"),
         Variant("x"),
         address,
         "14",
         "Spedition Nord 10042",
         "10042",
         "",
         true,
         0},
        {"empty customer takes neither", {}, Variant(""), {}, address, "14", "", "", "", false, 0},
        {"vehicle 0", Variant("0"), {}, {}, std::nullopt, "14", "", "", "", false, 0},
        {"vehicle not a number", Variant("x"), {}, {}, std::nullopt, "14", "", "", "", false, 0},
    };
    for (const Case &c : cases) {
        // The setting is written or emptied in every round, as the value of the previous round
        // would otherwise still be in the store.
        if (c.validityDays)
            settingsStore().set(QStringLiteral("Mietangebot:Gueltigkeit:Tage"),
                                Variant(c.validityDays));
        else
            settingsStore().setItem({QStringLiteral("Mietangebot:Gueltigkeit:Tage")}, Variant());
        // Taken before the window exists, so that its opening requests are examined too.
        const size_t before = service.count();
        QPointer<Mietangebot> w = Mietangebot::create();
        w->createMietangebot(c.fahrzeug, c.kunde, c.anfrage, c.kundendaten);

        EXPECT_EQ(w->windowTitle(), "Neues Mietangebot") << c.what;
        EXPECT_TRUE(action(w, "Speichern")->isEnabled()) << c.what;
        for (const char *key : kNumberActions)
            EXPECT_FALSE(action(w, key)->isEnabled()) << c.what << key;
        // With the setting at 14 the offer is valid for two weeks; without it, it ends on the day
        // it is written.
        EXPECT_EQ(text(w, "valid_to"), isoToday(c.validityDays ? 14 : 0)) << c.what;
        EXPECT_EQ(text(w, "vertragsdatum"), isoToday()) << c.what;
        EXPECT_EQ(text(w, "mietbeginn"), isoToday()) << c.what;
        EXPECT_EQ(text(w, "mietende"), "") << c.what;
        EXPECT_EQ(text(w, "id_standort"), "Hamburg") << c.what;
        // Boxes such as this one show a name and keep the id in the control tag: "Hamburg" stands
        // for 5, "Dora Demo" for 4711.
        EXPECT_EQ(controlTag(edit(w, "id_standort")), "5") << c.what;
        EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo") << c.what;
        EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711") << c.what;
        EXPECT_EQ(text(w, "mandant"), "Muster Vermietung GmbH") << c.what;
        EXPECT_EQ(text(w, "vertragsnr"), "") << c.what;
        EXPECT_EQ(text(w, "num_notices"), "0") << c.what;
        EXPECT_EQ(text(w, "internefznr"), "") << c.what;
        EXPECT_EQ(text(w, "firma"), c.firma) << c.what;
        EXPECT_EQ(text(w, "kundennr"), c.kundennr) << c.what;
        EXPECT_EQ(text(w, "vertretendurch"), c.vertreter) << c.what;
        EXPECT_EQ(w->anfrageId(), c.anfrageId) << c.what;
        EXPECT_FALSE(w->angebotGesperrt()) << c.what;

        // Looks only for the two actions that matter here; other requests may go out in any
        // number. A vehicle request is wrong in every case, since the table holds no usable
        // vehicle number.
        const auto sent = service.requests();
        bool customer = false, vehicle = false;
        for (size_t i = before; i < sent.size(); ++i) {
            customer |= recorded::at(sent, i).action() == u"getKunde";
            vehicle |= recorded::at(sent, i).action() == u"doGetFahrzeug";
        }
        EXPECT_EQ(customer, c.customerRequest) << c.what;
        EXPECT_FALSE(vehicle) << c.what;
        // Closed at the end of each round, so the next case starts without the window of this one.
        w->closeWindow();
    }
}

// The list has no names, only positions, so this pins down the order callers must keep.
TEST_F(OfferTest, TheTypedAddressFillsEveryCustomerField) {
    QPointer<Mietangebot> w = Mietangebot::create();
    w->createMietangebot({}, Variant("0"), {},
                         QStringList{"Prospekt GmbH", "Weg 1", "12345", "Kiel", "D", "0431 1",
                                     "0431 2", "p@example.test", "F-9", "Frau Kurz"});
    // Entry i is the box that position i of the address fills: position 8, "F-9", goes to
    // freiekdnr and position 9, "Frau Kurz", to vertretendurch.
    const char *const fields[] = {"firma",     "strasse",       "plz",       "ort",
                                  "land",      "kunde_telefon", "kunde_fax", "kunde_email",
                                  "freiekdnr", "vertretendurch"};
    const char *const values[] = {"Prospekt GmbH", "Weg 1",  "12345",          "Kiel", "D",
                                  "0431 1",        "0431 2", "p@example.test", "F-9",  "Frau Kurz"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(text(w, fields[i]), values[i]) << fields[i];
}

// Goes through four outcomes in one window: a vehicle with contracts, one without, an unknown one
// and a cancelled search. Each step starts from what the step before left in the boxes.
TEST_F(OfferTest, FahrzeugLadenFillsTheVehicleAndItsContracts) {
    // No price data: what the vehicle clears stays cleared.
    service.on("MietpreiseController", "doGetPreise", ztreply::emptyData());
    QPointer<Mietangebot> w = newOffer();
    // The terms are filled before a vehicle is picked; otherwise the empty boxes checked below
    // would prove nothing.
    option(w, "zeitraum", 1)->click();
    option(w, "kmbegr_ja_nein", 1)->click();
    setControlTag(edit(w, "id_tarif"), "3");
    edit(w, "id_tarif")->setText("Standard");
    edit(w, "mietpreis")->setText("500");
    edit(w, "mietende")->setText("2026-05-01");
    edit(w, "inclkm")->setText("100");
    edit(w, "kmextra")->setText("1");

    // The vehicle number is the last part of the search result, here 77. A result without any "#",
    // such as "78" further down, is taken as the number itself.
    pickVehicle(w, "Sattelzug#MAN#…#77");
    ASSERT_TRUE(vehicleSearch);
    // The search window is kept by the fixture, so the settings the offer gave it can be read
    // after it was used.
    EXPECT_EQ(vehicleSearch->fzstamm, Variant(1));
    EXPECT_EQ(vehicleSearch->nichtVerfuegbar, Variant(false));
    EXPECT_TRUE(vehicleSearch->doreturnID);

    // One pick sends two requests, the vehicle and then its contracts. callerParams() is compared
    // as a whole list, so an added or dropped parameter fails too.
    const auto fetched = requestsOf("fahrzeuge", "doGetFahrzeug");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(fetched, 0)), QStringList{"id_fahrzeug"});
    EXPECT_EQ(recorded::at(fetched, 0).param("id_fahrzeug"), "77");
    const auto contracts = requestsOf("mietvertrag", "doGetContractList");
    ASSERT_EQ(contracts.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(contracts, 0)), (QStringList{"id_fahrzeug", "status"}));
    EXPECT_EQ(recorded::at(contracts, 0).param("id_fahrzeug"), "77");
    EXPECT_EQ(recorded::at(contracts, 0).param("status"), "0,1");

    EXPECT_EQ(text(w, "internefznr"), "77");
    EXPECT_EQ(text(w, "fznr"), "F-1077");
    EXPECT_EQ(text(w, "fznr2"), "2");
    EXPECT_EQ(text(w, "hersteller"), "MAN");
    EXPECT_EQ(text(w, "modell"), "TGX");
    EXPECT_EQ(text(w, "typ"), "18.440");
    EXPECT_EQ(text(w, "kennzeichen"), "B-ZT 77");
    EXPECT_EQ(text(w, "kategorie"), "Sattelzug");
    EXPECT_EQ(text(w, "fzaufbau"), "Plane");
    EXPECT_EQ(text(w, "idnr"), "WMA123");
    EXPECT_EQ(text(w, "wbw"), "85000");
    for (const char *cleared : {"mietpreis", "mietende", "inclkm", "kmextra", "id_tarif"})
        EXPECT_EQ(text(w, cleared), "") << cleared;
    // The tag has to go along with the text; a tag left behind would keep tariff 3 chosen behind
    // an empty box.
    EXPECT_EQ(controlTag(edit(w, "id_tarif")), "");
    EXPECT_EQ(chosenOption(w, "zeitraum"), -1);
    EXPECT_EQ(chosenOption(w, "kmbegr_ja_nein"), -1);

    // The tag of a row is not one of its columns: the first row shows "4711" in its last checked
    // column but carries the tag "11".
    auto *list = w->findChild<QTreeWidget *>("ListView3");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "2026-03-01");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "2026-03-09");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "Bau AG");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "Nord GmbH");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "4711");
    EXPECT_EQ(itemTag(list->topLevelItem(0)), "11");

    pickVehicle(w, "78"); // a second vehicle, without contracts
    EXPECT_EQ(text(w, "fznr"), "F-1078");
    EXPECT_EQ(text(w, "hersteller"), "Schmitz");
    EXPECT_EQ(text(w, "wbw"), "42000");
    EXPECT_EQ(list->topLevelItemCount(), 0);

    // For an unknown vehicle only the lookup itself goes out. The contracts are not asked for, so
    // the count rises by exactly one and the data of 78 stays.
    const size_t before = service.count();
    ZTBoxAnswers unknownVehicle;
    pickVehicle(w, "79"); // unknown to the server: said, and nothing changes
    EXPECT_EQ(service.count(), before + 1);
    EXPECT_EQ(unknownVehicle.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Fahrzeug gefunden\r\n79"});
    EXPECT_EQ(text(w, "internefznr"), "78");
    EXPECT_EQ(text(w, "fznr"), "F-1078");

    // A null text is the cancelled search. The count is still before + 1, which shows that nothing
    // more was sent.
    vehicleAnswer = QString(); // the search cancelled
    w->findChild<QPushButton *>(QStringLiteral("select_truck"))->click();
    EXPECT_EQ(service.count(), before + 1);
    EXPECT_TRUE(shown.errors.empty());
}

// The vehicle answer gives the same replacement value as in the contract
// form: the insured value, else the net price.
TEST_F(OfferTest, TheReplacementValueReadsAsInTheContract) {
    // The row carries both values, 85000 as the price and 91000 as the insured value, so the box
    // reveals which of them was taken.
    ztreply::Row insured = vehicle("77", "F-1077", "MAN", "TGX", "B-ZT 77", "85000");
    insured.emplace_back("versicherungswert", "91000");
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::rows({insured}));
    QPointer<Mietangebot> w = newOffer();
    pickVehicle(w, "77");
    EXPECT_EQ(text(w, "wbw"), "91000");
}

TEST_F(OfferTest, AddKundeWarnsAboutTheCreditRatingAndKeepsTheCustomer) {
    // The icon is compared with the buttons value of the message, as vbInformation and vbCritical
    // are passed there. The street differs because customer 1 comes without a house number and the
    // others with "12".
    struct Case {
        const char *kdnr;
        const char *message; // nullptr: none
        int icon;
        const char *strasse;
    } cases[] = {
        {"1", nullptr, 0, "Hafenstr."},
        {"2",
         "Die Bonität des Kunden wurde zuletzt auf 'Ausreichend' eingeschätzt, bitte neu prüfen.",
         ZTBox::vbInformation, "Hafenstr. 12"},
        {"3", "Die Bonität des Kunden erfordert Barzahlung!", ZTBox::vbInformation, "Hafenstr. 12"},
        {"4", "Die Bonität des Kunden erlaubt keine Vermietung!", ZTBox::vbCritical,
         "Hafenstr. 12"},
    };
    // One window serves all four customers, so "Herr Meier" has to survive four changes of
    // customer.
    QPointer<Mietangebot> w = newOffer();
    edit(w, "vertretendurch")->setText("Herr Meier");
    for (const Case &c : cases) {
        // A new collector in each round, so that asked() holds the messages about this customer
        // alone.
        ZTBoxAnswers answers;
        w->addKunde(c.kdnr);
        const auto sent = requestsOf("KundenController", "getKunde");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(recorded::last(sent).param("id_kunde"), c.kdnr);
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u) << c.kdnr;
            EXPECT_EQ(answers.asked()[0].text, c.message);
            EXPECT_EQ(answers.asked()[0].title, "Bitte Bonität prüfen");
            EXPECT_EQ(answers.asked()[0].buttons, c.icon);
        } else {
            EXPECT_TRUE(answers.asked().empty()) << c.kdnr;
        }
        EXPECT_EQ(text(w, "kundennr"), c.kdnr);
        EXPECT_EQ(text(w, "freiekdnr"), QStringLiteral("K-") + c.kdnr);
        EXPECT_EQ(text(w, "firma"), QStringLiteral("Spedition Nord ") + c.kdnr);
        EXPECT_EQ(text(w, "strasse"), c.strasse) << c.kdnr;
        EXPECT_EQ(text(w, "plz"), "20457");
        EXPECT_EQ(text(w, "ort"), "Hamburg");
        EXPECT_EQ(text(w, "land"), "D");
        EXPECT_EQ(text(w, "kunde_telefon"), "040 1");
        EXPECT_EQ(text(w, "kunde_fax"), "040 2");
        EXPECT_EQ(text(w, "kunde_email"), "nord@example.test");
        EXPECT_EQ(text(w, "vertretendurch"), "Herr Meier");
    }
    // The number 99 costs one request and one message. Customer 4, the last one loaded, must still
    // be in the boxes.
    const size_t before = service.count();
    ZTBoxAnswers unknown;
    w->addKunde("99"); // unknown: said, and nothing changes
    EXPECT_EQ(service.count(), before + 1);
    EXPECT_EQ(unknown.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Kunde gefunden\r\n99"});
    EXPECT_EQ(text(w, "kundennr"), "4");
}

// One customer answer reads the same in the offer, the reservation and
// every other window: the street with its house number, the phone under
// either name, the rating by its leading number.
TEST_F(OfferTest, TheCustomerAnswerReadsAsEverywhere) {
    // Differs from the usual customer reply in three ways at once: the phone comes as "telefon",
    // not "tel", the house number has a letter, and the rating is "2.0", which must count as 2 and
    // bring the same message.
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "10050"},
                               {"firma", "Deich Bau"},
                               {"strasse", "Deichweg"},
                               {"hausnummer", "4a"},
                               {"plz", "21029"},
                               {"ort", "Hamburg"},
                               {"telefon", "040 77"},
                               {"bonitaet", "2.0"}}}));
    QPointer<Mietangebot> offer = newOffer();
    ZTBoxAnswers answers;
    offer->addKunde("10050");
    EXPECT_EQ(text(offer, "strasse"), "Deichweg 4a");
    EXPECT_EQ(text(offer, "kunde_telefon"), "040 77");
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Die Bonität des Kunden wurde zuletzt auf 'Ausreichend' "
                                   "eingeschätzt, bitte neu prüfen."});

    // The reservation fetches the same reply through its own customer search, so a difference
    // between the two windows can only come from how they read it.
    QPointer<Reservierung> reservation = Reservierung::create();
    reservation->res_neu(0);
    customerAnswer = QStringLiteral("10050#Deich Bau");
    reservation->findChild<QPushButton *>("btn_select_kunde")->click();
    EXPECT_EQ(text(reservation, "strasse"), "Deichweg 4a");
    EXPECT_EQ(text(reservation, "telefon"), "040 77");
}

TEST_F(OfferTest, TheCustomerPickersTakeOnlyARealChoice) {
    QPointer<Mietangebot> w = newOffer();
    auto *select = w->findChild<QPushButton *>("btn_select_kunde");
    auto *add = w->findChild<QPushButton *>("btn_add_kunde");
    // Both an empty text and the word "False" mean that nothing was chosen. Neither may be taken
    // for a customer number and sent to the server.
    for (const char *nothing : {"", "False"}) {
        customerAnswer = QString::fromLatin1(nothing);
        select->click();
    }
    EXPECT_TRUE(requestsOf("KundenController", "getKunde").empty());
    // The button for adding a customer stays until one was really picked; the choice of customer 3
    // below hides it.
    EXPECT_FALSE(add->isHidden());

    customerAnswer = QStringLiteral("3#Spedition Nord 3");
    ZTBoxAnswers answers;
    select->click();
    EXPECT_EQ(text(w, "kundennr"), "3");
    EXPECT_TRUE(add->isHidden());
}

TEST_F(OfferTest, TheTermsTabNeedsAVehicle) {
    QPointer<Mietangebot> w = newOffer();
    auto *tabs = w->findChild<QTabBar *>("TabStrip2");
    // Gives the index of the first frame that is not hidden, or -1 if all four are. The tab index
    // and the frame are checked separately, as the bar could move without its page or the other
    // way round.
    const auto shownFrame = [&] {
        for (int i = 0; i < 4; ++i)
            if (!w->findChild<QWidget *>(QStringLiteral("Frame6(%1)").arg(i))->isHidden())
                return i;
        return -1;
    };
    {
        ZTBoxAnswers answers;
        // The refusal happens inside this call: when it returns, the message has been shown and
        // the bar stands on tab 0 again, with frame 0 still in place.
        tabs->setCurrentIndex(1);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Bitte wählen Sie erst ein Fahrzeug aus!");
        EXPECT_EQ(answers.asked()[0].title, "Fahrzeug?");
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(shownFrame(), 0);
    }
    {
        ZTBoxAnswers answers;
        tabs->setCurrentIndex(3); // the other tabs need nothing
        EXPECT_EQ(shownFrame(), 3);
        // Picking the vehicle lifts the restriction: the same switch to tab 1 that was refused
        // above now passes without a message.
        pickVehicle(w, "77");
        tabs->setCurrentIndex(1);
        EXPECT_EQ(shownFrame(), 1);
        EXPECT_TRUE(answers.asked().empty());
    }
}

TEST_F(OfferTest, ShowAngebotShowsTheSavedOfferLocked) {
    // Scripted before the window is made. Besides ids, the row carries their labels, so "Standard"
    // and "Max Muster" can be shown without further lookups.
    service.on("MietangebotController", "doGetMietangebot",
               ztreply::rows({{{"vertragsnr", "1001"},
                               {"vertragsdatum", "2026-02-01"},
                               {"firma", "Bau AG"},
                               {"internefznr", "77"},
                               {"fznr", "F-1077"},
                               {"mietbeginn", "2026-03-10"},
                               {"mietende", "2026-03-20"},
                               {"zeitraum", "1"},
                               {"id_tarif", "3"},
                               {"tarif_label", "Standard"},
                               {"mietpreis", "480"},
                               {"kmbegr_ja_nein", "1"},
                               {"inclkm", "1400"},
                               {"kmextra", "0,3"},
                               {"teilrech_ja_nein", "0"},
                               {"id_mitarbeiter", "8"},
                               {"mitarbeiter_label", "Max Muster"},
                               {"num_notices", "2"}}}));
    QPointer<Mietangebot> w = Mietangebot::create();
    w->showAngebot("1001");
    const auto load = requestsOf("MietangebotController", "doGetMietangebot");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(load, 0)), QStringList{"id_mietangebot"});
    EXPECT_EQ(recorded::at(load, 0).param("id_mietangebot"), "1001");

    EXPECT_EQ(w->windowTitle(), "Mietangebot");
    EXPECT_TRUE(w->angebotGesperrt());
    // The reply names no rental request, so the offer belongs to none.
    EXPECT_EQ(w->anfrageId(), 0);
    EXPECT_FALSE(action(w, "Speichern")->isEnabled());
    for (const char *key : kNumberActions)
        EXPECT_TRUE(action(w, key)->isEnabled()) << key;
    for (const char *pick : {"btn_add_kunde", "btn_select_kunde", "select_truck"})
        EXPECT_TRUE(w->findChild<QPushButton *>(pick)->isHidden()) << pick;
    EXPECT_EQ(text(w, "vertragsnr"), "1001");
    EXPECT_EQ(text(w, "mietpreis"), "480");
    EXPECT_EQ(text(w, "inclkm"), "1400");
    EXPECT_EQ(text(w, "id_tarif"), "Standard");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Max Muster");
    EXPECT_EQ(chosenOption(w, "zeitraum"), 1);
    EXPECT_EQ(text(w, "num_notices"), "2");
    // The background tells whether there are notices: green with 2 of them here, the grey of 224
    // in an offer with 0.
    EXPECT_EQ(edit(w, "num_notices")->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(w->findChild<DateEdit *>("Calendar1")->value(), QDate(2026, 3, 10));
    EXPECT_EQ(w->findChild<DateEdit *>("Calendar2")->value(), QDate(2026, 3, 20));
    // The loaded period did not update the labels, and nothing asked for prices.
    EXPECT_EQ(w->findChild<QLabel *>("Label6")->text(), "pro Tag");
    EXPECT_EQ(w->findChild<QLabel *>("Label8")->text(), "pro Tag");
    EXPECT_TRUE(requestsOf("MietpreiseController", "doGetPreise").empty());

    // Locked: the tariff button and the period options do nothing.
    int dialogs = 0;
    // Counts every dialog that tries to open. The tariff button would open one in an unlocked
    // offer, so 0 proves the lock stops it before the dialog and not only afterwards.
    Dialog::setShowHook([&](Dialog &) { ++dialogs; });
    const size_t before = service.count();
    w->findChild<QPushButton *>("btn_tarif")->click();
    option(w, "zeitraum", 2)->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(service.count(), before);
    EXPECT_EQ(text(w, "mietpreis"), "480");
    EXPECT_EQ(w->findChild<QLabel *>("Label6")->text(), "pro Tag");
    EXPECT_EQ(text(w, "id_tarif"), "Standard");
}

// An offer that cannot be loaded is reported; the window keeps the offer
// being written, unlocked and with its commands as they were.
TEST_F(OfferTest, ShowAngebotOfAnUnknownNumberSaysSoAndKeepsTheWindow) {
    service.on("MietangebotController", "doGetMietangebot", ztreply::emptyData());
    QPointer<Mietangebot> w = newOffer();
    // A typed name is the marker: if any part of the failed load cleared or refilled the window,
    // it would be gone.
    edit(w, "firma")->setText("Getippt GmbH");
    ZTBoxAnswers answers;
    w->showAngebot("999");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Unter dieser Nummer wurde kein Mietangebot gefunden\r\n999");
    EXPECT_EQ(answers.asked()[0].title, "Kein Mietangebot gefunden");
    EXPECT_EQ(text(w, "firma"), "Getippt GmbH");
    EXPECT_FALSE(w->angebotGesperrt());
    EXPECT_TRUE(action(w, "Speichern")->isEnabled());
    EXPECT_FALSE(action(w, "Drucken")->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Neues Mietangebot");
    // The notice count and its colour belong to the state that must not change, just like the
    // commands and the title.
    EXPECT_EQ(text(w, "num_notices"), "0");
    EXPECT_EQ(edit(w, "num_notices")->palette().color(QPalette::Base), QColor(224, 224, 224));

    // A window of its own that would show nothing goes again.
    QPointer<Mietangebot> fresh = Mietangebot::create();
    fresh->showAngebot("999");
    // Delivers pending deletions so that the outcome is settled. The check accepts both a deleted
    // window, where the QPointer is null, and one that is merely not visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!fresh || !fresh->isVisible());
    EXPECT_EQ(answers.asked().size(), 2u);

    // Counted again from here, because "999" did send a request while "12a" must be turned away
    // before one is made.
    const size_t before = service.count();
    w->showAngebot("12a"); // no offer number: no request
    EXPECT_EQ(service.count(), before);
}

// Follows a single price answer through tariff and period changes. The number of price requests
// matters as much as the values, since a change of period is to be served from the last answer.
TEST_F(OfferTest, PricesFollowTariffAndPeriod) {
    QPointer<Mietangebot> w = newOffer();
    pickVehicle(w, "77");
    ZTBoxAnswers answers;
    // The vehicle alone brings the day values.
    EXPECT_EQ(text(w, "mietpreis"), "90");
    EXPECT_EQ(chosenOption(w, "kmbegr_ja_nein"), 1);
    EXPECT_EQ(text(w, "inclkm"), "200");
    EXPECT_EQ(text(w, "kmextra"), "0,25");
    // The pick itself asked for prices, with an empty tariff. This is the first request, and the
    // counts below build on it.
    ASSERT_EQ(requestsOf("MietpreiseController", "doGetPreise").size(), 1u);
    EXPECT_EQ(recorded::at(requestsOf("MietpreiseController", "doGetPreise"), 0).param("id_tarif"),
              "");

    // A tariff before a period: message, tariff cleared, no request.
    chooseDialogRow(0);
    w->findChild<QPushButton *>("btn_tarif")->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bitte wählen Sie erst einen Abrechnungszeitraum aus!");
    EXPECT_EQ(answers.asked()[0].title, "Abrechnungszeitraum?");
    EXPECT_EQ(text(w, "id_tarif"), "");
    EXPECT_EQ(controlTag(edit(w, "id_tarif")), "");
    EXPECT_EQ(requestsOf("MietpreiseController", "doGetPreise").size(), 1u);

    // Without a tariff a change of period only renames the two labels; the request count stays at
    // 1.
    option(w, "zeitraum", 1)->click();
    EXPECT_EQ(w->findChild<QLabel *>("Label6")->text(), "pro Woche");
    EXPECT_EQ(w->findChild<QLabel *>("Label8")->text(), "pro Woche");
    EXPECT_EQ(requestsOf("MietpreiseController", "doGetPreise").size(), 1u);
    chooseDialogRow(0);
    w->findChild<QPushButton *>("btn_tarif")->click();
    // The tariff button sends the second request, now with tariff 3. The customer parameter is
    // sent even though no customer is chosen, as an empty value.
    const auto sent = requestsOf("MietpreiseController", "doGetPreise");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(callerParams(recorded::at(sent, 1)),
              (QStringList{"id_tarif", "is_intern", "id_fahrzeug", "id_kunde"}));
    EXPECT_EQ(recorded::at(sent, 1).param("id_tarif"), "3");
    EXPECT_EQ(recorded::at(sent, 1).param("is_intern"), "0");
    EXPECT_EQ(recorded::at(sent, 1).param("id_fahrzeug"), "77");
    EXPECT_EQ(recorded::at(sent, 1).param("id_kunde"), "");
    EXPECT_EQ(text(w, "id_tarif"), "Standard");
    EXPECT_EQ(text(w, "mietpreis"), "500");
    EXPECT_EQ(chosenOption(w, "kmbegr_ja_nein"), 1);
    EXPECT_EQ(text(w, "inclkm"), "1500");
    EXPECT_EQ(text(w, "kmextra"), "0,20");
    EXPECT_TRUE(edit(w, "inclkm")->isEnabled());

    // "Monat" from the kept answer: unlimited km, no request.
    option(w, "zeitraum", 2)->click();
    EXPECT_EQ(requestsOf("MietpreiseController", "doGetPreise").size(), 2u);
    EXPECT_EQ(text(w, "mietpreis"), "1800");
    EXPECT_EQ(chosenOption(w, "kmbegr_ja_nein"), 0);
    EXPECT_EQ(text(w, "inclkm"), "0");
    EXPECT_EQ(text(w, "kmextra"), "0");
    EXPECT_FALSE(edit(w, "inclkm")->isEnabled());
    EXPECT_FALSE(edit(w, "kmextra")->isEnabled());
    EXPECT_FALSE(w->findChild<QLabel *>("Label9")->isEnabled());
    // Counted since the start of the test: the single message is the one about the missing period.
    EXPECT_EQ(answers.asked().size(), 1u);

    // The user's km choice: billing enables, unlimited empties.
    option(w, "kmbegr_ja_nein", 1)->click();
    EXPECT_TRUE(edit(w, "inclkm")->isEnabled());
    EXPECT_TRUE(w->findChild<QLabel *>("Label12")->isEnabled());
    // A value is typed first, so that the switch to unlimited has something to empty. Choosing
    // unlimited by hand leaves the box empty, whereas the price answer above wrote "0".
    edit(w, "inclkm")->setText("10");
    option(w, "kmbegr_ja_nein", 0)->click();
    EXPECT_EQ(text(w, "inclkm"), "");
    EXPECT_FALSE(edit(w, "kmextra")->isEnabled());
}

// The answer reads as in the contract form: the chosen period's own price
// decides, and an empty "_km_incl" bills the kilometres.
TEST_F(OfferTest, TheChosenPeriodsOwnPriceAndKmTermsAreTaken) {
    const QString noPrice = QStringLiteral(
        "Für diesen Tarif wurde für dieses Fahrzeug noch kein Mietpreis hinterlegt.");
    // The changes are laid over the default prices, and period 0 is the day, 1 the week, 2 the
    // month. A missing day price therefore matters only for period 0: with period 1 the week price
    // of 500 is still found. A km_incl of "1" gives option 0 with both km boxes at "0", an empty
    // one gives option 1 and the terms of the period.
    struct Case {
        const char *what;
        int period;
        ztreply::Row changes;
        bool refused;
        const char *mietpreis;
        int km;
        const char *inclkm, *kmextra;
    } cases[] = {
        {"week price without a day price",
         1,
         {{"tag_preis", " "}},
         false,
         "500",
         1,
         "1500",
         "0,20"},
        {"month price without a day price", 2, {{"tag_preis", ""}}, false, "1800", 0, "0", "0"},
        {"no week price", 1, {{"woche_preis", ""}}, true, "111", 1, "7", "7"},
        {"no day price, daily", 0, {{"tag_preis", ""}}, true, "111", 1, "7", "7"},
        {"empty km_incl bills the km", 0, {{"tag_km_incl", ""}}, false, "90", 1, "200", "0,25"},
        {"km_incl 1 is unlimited", 1, {{"woche_km_incl", "1"}}, false, "500", 0, "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The unchanged prices come first, so that picking the vehicle succeeds quietly. The
        // changed row is scripted only after that and first read when the tariff is chosen.
        prices(defaultPrices());
        QPointer<Mietangebot> w = newOffer();
        pickVehicle(w, "77");
        option(w, "zeitraum", c.period)->click();
        // Values no price answer contains. If the tariff is refused, 111, 7 and 7 must still stand
        // there; if it is taken, all three must be replaced.
        edit(w, "mietpreis")->setText("111");
        edit(w, "inclkm")->setText("7");
        edit(w, "kmextra")->setText("7");
        prices(merged(defaultPrices(), c.changes));
        ZTBoxAnswers answers;
        chooseDialogRow(0);
        w->findChild<QPushButton *>("btn_tarif")->click();
        if (c.refused) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, noPrice);
            EXPECT_EQ(answers.asked()[0].title, "Kein Tarif hinterlegt");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
            EXPECT_EQ(text(w, "id_tarif"), "Standard"); // the tariff stays chosen
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
        EXPECT_EQ(text(w, "mietpreis"), c.mietpreis);
        EXPECT_EQ(chosenOption(w, "kmbegr_ja_nein"), c.km);
        EXPECT_EQ(text(w, "inclkm"), c.inclkm);
        EXPECT_EQ(text(w, "kmextra"), c.kmextra);
        // The km box can be edited only while kilometres are billed, in the refused cases too,
        // where option 1 stays from before.
        EXPECT_EQ(edit(w, "inclkm")->isEnabled(), c.km == 1);
        w->closeWindow();
    }
}

TEST_F(OfferTest, AFailedPriceRequestSetsNothing) {
    QPointer<Mietangebot> w = newOffer();
    pickVehicle(w, "77");
    option(w, "zeitraum", 1)->click();
    edit(w, "mietpreis")->setText("111");
    // Replaced after the vehicle was picked, so its price request still succeeds and only the one
    // for the tariff fails.
    service.on("MietpreiseController", "doGetPreise",
               ztreply::error(5, QStringLiteral("Tarif gesperrt")));
    ZTBoxAnswers answers;
    chooseDialogRow(0);
    w->findChild<QPushButton *>("btn_tarif")->click();
    EXPECT_TRUE(answers.asked().empty()); // no price, no deductible question
    EXPECT_EQ(text(w, "mietpreis"), "111");
    // The failure shows up as a server error, not as a message box, which is why the two are
    // checked separately.
    EXPECT_FALSE(shown.errors.empty());
    option(w, "zeitraum", 2)->click(); // the failed answer is the kept one
    EXPECT_EQ(text(w, "mietpreis"), "111");
}

TEST_F(OfferTest, ADeviatingDeductibleIsAskedForUntilTaken) {
    // One window for all rows, so every row starts from the deductibles the row before left. 1500
    // is refused first and 1000 stays; offered again and accepted, it becomes the value to compare
    // with, and the third time no question comes. The rows cannot be reordered.
    QPointer<Mietangebot> w = newOffer();
    struct Case {
        const char *what;
        const char *kasko, *haftpflicht;
        int answer; // 0: no question expected
        const char *shownKasko, *shownHaftpflicht;
    } cases[] = {
        {"equal", "1000", "500", 0, "1000", "500"},
        {"empty and blank", "", "  ", 0, "1000", "500"},
        {"other, No", "1500", "500", ZTBox::vbNo, "1000", "500"},
        // An empty kind keeps its standard rather than being wiped.
        {"asked again, Yes takes what is stored", "1500", "", ZTBox::vbYes, "1500", "500"},
        {"now the standard", "1500", "", 0, "1500", "500"},
        {"liability alone differs", "", "750", ZTBox::vbYes, "1500", "750"},
    };
    for (const Case &c : cases) {
        ztreply::Row row = defaultPrices();
        // Positions 12 and 13 of defaultPrices() have to be the two deductible columns. Moving
        // columns in that row means changing these numbers as well.
        row[12].second = QString::fromUtf8(c.kasko);
        row[13].second = QString::fromUtf8(c.haftpflicht);
        prices(row);
        ZTBoxAnswers answers;
        // The reply is queued before the pick, because the question comes up and is answered
        // inside pickVehicle().
        if (c.answer)
            answers.push(c.answer);
        // Picking the same vehicle again fetches its prices anew, and this brings up the
        // comparison each time.
        pickVehicle(w, "77");
        if (c.answer) {
            ASSERT_EQ(answers.asked().size(), 1u) << c.what;
            EXPECT_EQ(answers.asked()[0].title, "Abweichende Selbstbeteiligung");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbYesNo);
            EXPECT_TRUE(answers.asked()[0].text.startsWith(
                "Die für diese Fahrzeugkategorie hinterlegte Selbstbeteiligung weicht"));
        } else {
            EXPECT_TRUE(answers.asked().empty()) << c.what;
        }
        EXPECT_EQ(text(w, "sb_kasko"), c.shownKasko) << c.what;
        EXPECT_EQ(text(w, "sb_haftpflicht"), c.shownHaftpflicht) << c.what;
    }
}

TEST_F(OfferTest, TheTenantDecidesWhoInsures) {
    // The stored value and the option run opposite ways: versicherung "0" chooses option 1 and
    // opens the deductibles, "1" chooses option 0 and sets them to 0. Without tenant options the
    // result is the same as for "1".
    struct Case {
        const char *what;
        std::optional<ztreply::Row> options;
        int chosen;
        const char *kasko, *haftpflicht;
        bool enabled;
    } cases[] = {
        {"by the lessor",
         ztreply::Row{{"versicherung", "0"}, {"sb_kasko", "1000"}, {"sb_haftpflicht", "500"}}, 1,
         "1000", "500", true},
        {"by the lessee",
         ztreply::Row{{"versicherung", "1"}, {"sb_kasko", "1000"}, {"sb_haftpflicht", "500"}}, 0,
         "0", "0", false},
        {"no options", std::nullopt, 0, "0", "0", false},
    };
    for (const Case &c : cases) {
        if (c.options)
            tenantOptions(*c.options);
        else
            service.on("mandant", "doGetOptions", ztreply::emptyData());
        // The options are read while the offer opens, so the reply above has to be scripted before
        // this line.
        QPointer<Mietangebot> w = newOffer();
        const auto sent = requestsOf("mandant", "doGetOptions");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(recorded::last(sent).param("id_mandant"), "3");
        EXPECT_EQ(chosenOption(w, "versicherung"), c.chosen) << c.what;
        EXPECT_EQ(text(w, "sb_kasko"), c.kasko) << c.what;
        EXPECT_EQ(text(w, "sb_haftpflicht"), c.haftpflicht) << c.what;
        EXPECT_EQ(edit(w, "sb_kasko")->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(edit(w, "sb_haftpflicht")->isEnabled(), c.enabled) << c.what;
        // The tenant only sets the start value. The user's own choice opens and closes the boxes
        // afterwards, whichever case came first.
        option(w, "versicherung", 1)->click();
        EXPECT_TRUE(edit(w, "sb_kasko")->isEnabled()) << c.what;
        option(w, "versicherung", 0)->click();
        EXPECT_FALSE(edit(w, "sb_haftpflicht")->isEnabled()) << c.what;
        w->closeWindow();
    }
}

TEST_F(OfferTest, AmountAndKmInputsTakeOnlyTheirCharacters) {
    QPointer<Mietangebot> w = newOffer();
    // Amounts take digits, one dot and one comma, and no dot after the comma. Thus "12a,5,3."
    // becomes "12,53": the letter, the second comma and the final dot fall away. "5..000,0,0"
    // keeps one of each and becomes "5.000,00". The km box takes digits alone, so "1.5a0," becomes
    // "150".
    struct Case {
        const char *box;
        const char *typed;
        const char *kept;
    } cases[] = {
        {"mietpreis", "12a,5,3.", "12,53"},
        {"mietpreis", "7.5x", "7.5"},
        {"kmextra", "0,2,5", "0,25"},
        {"kaution", "1e3", "13"},
        {"wbw", "85000", "85000"},
        {"sb_kasko", "-10,0", "10,0"},
        {"sb_haftpflicht", "5..000,0,0", "5.000,00"},
        {"inclkm", "1.5a0,", "150"},
    };
    for (const Case &c : cases) {
        QLineEdit *e = edit(w, c.box);
        // Emptied first because mietpreis appears twice in the table; the second text would
        // otherwise be added to the first.
        e->clear();
        e->setFocus();
        // Sent as key presses, one character at a time, since the rule is about what a user types
        // and depends on what already stands in the box.
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e->text(), c.kept) << c.box << " " << c.typed;
    }
}

TEST_F(OfferTest, TheComponentsPageFollowsTheOffer) {
    service.on("MietangebotController", "doGetMietangebot",
               ztreply::rows({{{"vertragsnr", "1001"}}}));
    QPointer<Mietangebot> w = newOffer();
    pickVehicle(w, "77");
    w->showAngebot("1001");
    // The page loads in the background; the wait makes sure the last load is in the record before
    // it is counted.
    w->bausteinePage()->waitForLoad();
    const auto loads = pageRequests("getBausteineTab");
    // One load each for the new offer, the picked vehicle and the saved offer.
    ASSERT_EQ(loads.size(), 3u);
    // Cuts the request target at the first "&" behind the language parameter, so a target ending
    // in "_ZTlanguage_=x&id=0" leaves "&id=0". This needs the language to be the last of the fixed
    // parameters.
    const auto tail = [](const RecordedRequest &r) {
        // What follows the fixed web-module parameters.
        const std::string &t = r.rawTarget;
        return QString::fromStdString(t.substr(t.find('&', t.find("_ZTlanguage_="))));
    };
    EXPECT_EQ(tail(recorded::at(loads, 0)), "&id=0");
    EXPECT_EQ(tail(recorded::at(loads, 1)), "&id=0&id_fahrzeug=77");
    // The saved offer is asked for by its number alone, without the vehicle picked before it.
    EXPECT_EQ(tail(recorded::at(loads, 2)), "&id=1001");
    for (const auto &r : loads) {
        EXPECT_EQ(r.queryValue("module"), "MietangebotController");
        EXPECT_EQ(r.queryValue("webmodule"), "1");
    }

    // Two clicks must reach the page as two calls. The counter is kept by the page and read
    // through evaluate().
    w->findChild<QPushButton *>("btn_add_mietbaustein")->click();
    w->findChild<QPushButton *>("btn_add_mietbaustein")->click();
    EXPECT_EQ(w->bausteinePage()->evaluate("selectorShown").toInt(), 2);
}

TEST_F(OfferTest, WithoutServerLoadingChangesNothing) {
    QPointer<Mietangebot> w = newOffer();
    pickVehicle(w, "77");
    edit(w, "firma")->setText("Getippt GmbH");
    edit(w, "mietende")->setText("2026-09-30");
    // Cut off only after the window holds data, so that there is something to lose.
    serverGone();

    pickVehicle(w, "78");
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(text(w, "internefznr"), "77");
    EXPECT_EQ(text(w, "fznr"), "F-1077");
    // A successful vehicle load empties mietende. That it is still filled shows that nothing is
    // cleared before the answer has arrived.
    EXPECT_EQ(text(w, "mietende"), "2026-09-30");
    EXPECT_EQ(w->findChild<QTreeWidget *>("ListView3")->topLevelItemCount(), 2);

    w->showAngebot("1001");
    ASSERT_EQ(shown.errors.size(), 2u);
    EXPECT_EQ(text(w, "firma"), "Getippt GmbH");
    EXPECT_EQ(text(w, "fznr"), "F-1077");

    // Each of the three failed loads reports exactly one error, so the count goes 1, 2, 3.
    w->addKunde("2");
    EXPECT_EQ(shown.errors.size(), 3u);
    EXPECT_EQ(text(w, "firma"), "Getippt GmbH");
}

// Takes the whole way with real mouse clicks, in the order the window demands: vehicle before the
// terms tab, period before tariff.
TEST_F(OfferTest, AUserWritesAnOfferForTheDemoVehicleAndCustomer) {
    QPointer<Mietangebot> w = newOffer();
    ZTBoxAnswers answers;
    // A full search result with ten parts; only the last one, 77, is the number that gets loaded.
    vehicleAnswer = QStringLiteral("F-1077#MAN#TGX#18.440#B-ZT 77#Sattelzug#x#y#z#77");
    QTest::mouseClick(w->findChild<QPushButton *>("select_truck"), Qt::LeftButton);
    customerAnswer = QStringLiteral("10042#Spedition Nord 10042");
    QTest::mouseClick(w->findChild<QPushButton *>("btn_select_kunde"), Qt::LeftButton);

    auto *tabs = w->findChild<QTabBar *>("TabStrip2");
    // The click lands on the middle of the second tab. It would be turned back if the vehicle had
    // not been picked first.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    QRadioButton *woche = option(w, "zeitraum", 1);
    // Aims at the left edge, where the round mark is. A radio button reacts only on its mark and
    // text, and the widget may be wider than both.
    QTest::mouseClick(woche, Qt::LeftButton, {}, QPoint(4, woche->height() / 2));
    chooseDialogRow(0);
    QTest::mouseClick(w->findChild<QPushButton *>("btn_tarif"), Qt::LeftButton);

    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(text(w, "firma"), "Spedition Nord 10042");
    EXPECT_EQ(text(w, "id_tarif"), "Standard");
    EXPECT_EQ(text(w, "mietpreis"), "500");
    EXPECT_EQ(text(w, "inclkm"), "1500");
    EXPECT_EQ(text(w, "kmextra"), "0,20");
    // The customer was picked before the tariff, so the last price request carries its number; in
    // an offer without a customer the same parameter is empty.
    EXPECT_EQ(recorded::last(requestsOf("MietpreiseController", "doGetPreise")).param("id_kunde"),
              "10042");
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace

namespace {

TEST_F(OfferTest, TheRegistryOpensFreshOffersAndShowsOnTheSharedOne) {
    rentalplanning::registerWindows();
    service.on("MietangebotController", "doGetMietangebot",
               ztreply::rows({{{"vertragsnr", "1001"}, {"firma", "Bau AG"}}}));
    // Counts the offer windows that exist at the moment, whether shown or not, by going through
    // all widgets of the application.
    const auto offers = [] {
        QList<Mietangebot *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *o = qobject_cast<Mietangebot *>(w))
                out << o;
        return out;
    };
    // The prefix "new:" makes a window for each call, three in all. Only "77" leads to a vehicle
    // request: the first call names no vehicle, and "7x" is no number but still opens an offer.
    ASSERT_TRUE(windows::call("new:Mietangebot", "createMietangebot"));
    ASSERT_TRUE(windows::call("new:Mietangebot", "createMietangebot", Variant("77")));
    ASSERT_TRUE(windows::call("new:Mietangebot", "createMietangebot", Variant("7x")));
    EXPECT_EQ(offers().size(), 3);
    EXPECT_EQ(requestsOf("fahrzeuge", "doGetFahrzeug").size(), 1u);

    // A text that is no offer number makes the call return false. The two valid calls share one
    // window, so the count goes from 3 to 4 and not to 5.
    EXPECT_FALSE(windows::call("Mietangebot", "showAngebot", Variant("abc")));
    ASSERT_TRUE(windows::call("Mietangebot", "showAngebot", Variant("1001")));
    ASSERT_TRUE(windows::call("Mietangebot", "showAngebot", Variant("1001")));
    EXPECT_EQ(offers().size(), 4);
    Mietangebot *shared = ZTWindow::sharedIfOpen<Mietangebot>();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(text(shared, "firma"), "Bau AG");
    // Showing puts the window, normal, in the top left corner.
    ASSERT_NE(shared->subWindow(), nullptr);
    EXPECT_EQ(shared->subWindow()->pos(), QPoint(0, 0));
    EXPECT_FALSE(shared->subWindow()->isMaximized());
}

// An offer made from a rental request in the shared window shows nothing of
// the offer that window held before.
TEST_F(OfferTest, ARequestsOfferInTheSharedWindowStartsFresh) {
    // Customer 2 brings up the message about the credit rating; with this object in place it is
    // answered without a user.
    ZTBoxAnswers answers;
    // The shared window is filled with as much as possible first: vehicle, customer, terms and
    // both free texts. Whatever the second call forgets to reset would show below.
    QPointer<Mietangebot> w = Mietangebot::instance();
    w->createMietangebot(Variant("77"), Variant("2"));
    option(w, "zeitraum", 1)->click();
    option(w, "teilrech_ja_nein", 1)->click();
    edit(w, "kaution")->setText("900");
    w->findChild<QPlainTextEdit *>("freitext")->setPlainText("Nur für Bau AG");
    w->findChild<QPlainTextEdit *>("sonstiges")->setPlainText("Rabatt 5 %");

    // Makes sure that the second offer really goes into the same window; in a new one the empty
    // boxes would mean nothing.
    ASSERT_EQ(Mietangebot::instance(), w);
    // The list has just four entries, so the boxes for the later positions, among them land and
    // kunde_email, must come out empty and not keep the data of customer 2.
    w->createMietangebot(Variant("0"), Variant("0"), Variant("9"),
                         QStringList{"Prospekt GmbH", "Weg 1", "12345", "Kiel"});
    EXPECT_EQ(text(w, "firma"), "Prospekt GmbH");
    EXPECT_EQ(text(w, "land"), "");
    EXPECT_EQ(text(w, "kundennr"), "");
    EXPECT_EQ(text(w, "kunde_email"), "");
    for (const char *vehicleField :
         {"internefznr", "fznr", "hersteller", "wbw", "kaution", "mietpreis"})
        EXPECT_EQ(text(w, vehicleField), "") << vehicleField;
    EXPECT_EQ(w->findChild<QPlainTextEdit *>("freitext")->toPlainText(), "");
    EXPECT_EQ(w->findChild<QPlainTextEdit *>("sonstiges")->toPlainText(), "");
    EXPECT_EQ(chosenOption(w, "zeitraum"), -1);
    EXPECT_EQ(chosenOption(w, "teilrech_ja_nein"), -1);
    // Reset means back to the start values, not empty: the insurance choice and the deductible of
    // 1000 come from the tenant again, and start date and location are filled as in any new offer.
    EXPECT_EQ(chosenOption(w, "versicherung"), 1);
    EXPECT_EQ(text(w, "sb_kasko"), "1000");
    EXPECT_EQ(text(w, "mietbeginn"), isoToday());
    EXPECT_EQ(text(w, "id_standort"), "Hamburg");
    EXPECT_EQ(w->findChild<QTreeWidget *>("ListView3")->topLevelItemCount(), 0);
    EXPECT_EQ(w->anfrageId(), 9);
    EXPECT_EQ(w->findChild<QLabel *>("Label6")->text(), "pro Tag");
    w->bausteinePage()->waitForLoad();
    // Vehicle 0 stands for none, so the last page load must not name the earlier vehicle 77.
    EXPECT_EQ(recorded::last(pageRequests("getBausteineTab")).queryValue("id_fahrzeug"), "");
}

} // namespace
