/*
 * Exercises the reservation window: new reservations with and without a vehicle, loading a stored
 * one, choosing the lessee, vehicle, location and expiry, and opening it through the window
 * registry. The fixture supplies the server replies and the answers of the pickers, and the tests
 * read boxes, tags, toolbar state and recorded requests. A box often holds a readable text while
 * its tag holds the id, so both are checked. Many tests reuse a filled window on purpose, because
 * leftovers from the previous reservation and half-done changes after a failed lookup are what
 * they look for.
 */
#include "reservation_fixture.h"

#include "masterdata/lieferanten.h"
#include "platform/widgets/forms.h"
#include "rental/planning/registration.h"
#include "support/recorded.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QString isoToday() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

TEST_F(ReservationTest, ResNeuWithoutVehicleIsAnEmptyNewReservation) {
    QPointer<Reservierung> w = Reservierung::create();
    // Zero means no vehicle: the window opens without a lookup and without a message.
    w->res_neu(0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Reservierung");
    for (const char *empty :
         {"id", "fahrzeug_nummer", "fahrzeug_hersteller", "fahrzeug_modell", "fahrzeug_typ",
          "fahrzeug_kennzeichen", "fahrzeug_kategorie", "id_kunde", "id_lieferant", "firma",
          "strasse", "plz", "ort", "telefon", "email"})
        EXPECT_EQ(text(w, empty), "") << empty;
    // The internal vehicle number stays "0" where the other boxes are empty.
    EXPECT_EQ(text(w, "fzintern"), "0");
    EXPECT_EQ(text(w, "datum"), isoToday());
    EXPECT_EQ(date(w, "von")->value(), QDate::currentDate());
    EXPECT_EQ(date(w, "bis")->value(), QDate::currentDate());
    // A new reservation covers the whole of today, from 00:00 to 23:59.
    EXPECT_EQ(time(w, "uhrzeit_ab"), "00:00");
    EXPECT_EQ(time(w, "uhrzeit_bis"), "23:59");
    EXPECT_EQ(text(w, "id_mid"), "Dora Demo");
    EXPECT_EQ(controlTag(edit(w, "id_mid")), "4711");
    EXPECT_EQ(text(w, "id_standort"), "Hamburg");
    EXPECT_EQ(controlTag(edit(w, "id_standort")), "5");
    EXPECT_EQ(text(w, "mandant"), "Muster Vermietung GmbH");
    // One digit per button, in the order Speichern, print, stop, stornieren, exit, longer,
    // notices, documents, merkliste. An unsaved reservation can only be saved.
    EXPECT_EQ(toolbar(w), "100000000");
    EXPECT_EQ(grund(w)->currentIndex(), -1);
    EXPECT_FALSE(noend(w)->isChecked());
    EXPECT_FALSE(w->eigenerMandant());
    // Customer mode is the default, so the customer label is shown and the supplier label hidden.
    EXPECT_FALSE(w->findChild<QLabel *>("lbl_kunde_nr")->isHidden());
    EXPECT_TRUE(w->findChild<QLabel *>("lbl_lieferant_nr")->isHidden());
    // User, location and tenant come from what the program already knows, so an empty reservation
    // costs no request.
    EXPECT_TRUE(service.requests().empty());
    // Read-only boxes are light yellow; the lessee's address is typed.
    EXPECT_EQ(edit(w, "ablauf")->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_TRUE(edit(w, "id_kunde")->isReadOnly());
    EXPECT_FALSE(edit(w, "firma")->isReadOnly());
}

TEST_F(ReservationTest, AReusedWindowStartsTheNewReservationFromNothing) {
    QPointer<Reservierung> w = opened("17");
    // The next four changes are made by hand and not saved. They cover fields that a new vehicle
    // does not overwrite, so res_neu has to clear them itself.
    grund(w)->setCurrentIndex(3);
    w->findChild<QPlainTextEdit *>("anmerkung")->setPlainText("Nur mit Plane");
    edit(w, "ablauf")->setText("2099-07-01");
    noend(w)->setChecked(true);

    // Reason, note, expiry and open end were the reservation's, not the next one's.
    w->res_neu(78);
    EXPECT_EQ(grund(w)->currentIndex(), -1);
    EXPECT_EQ(w->findChild<QPlainTextEdit *>("anmerkung")->toPlainText(), "");
    EXPECT_EQ(text(w, "ablauf"), "");
    EXPECT_FALSE(noend(w)->isChecked());
    EXPECT_EQ(text(w, "fzintern"), "78");
    EXPECT_EQ(text(w, "fahrzeug_nummer"), "F-1078");
    EXPECT_EQ(text(w, "fahrzeug_hersteller"), "DAF");
    EXPECT_EQ(text(w, "kmstand"), "80000");
    EXPECT_EQ(text(w, "id"), "");
    EXPECT_EQ(text(w, "firma"), "");
    // The lessee's ids go with their texts.
    EXPECT_EQ(controlTag(edit(w, "id_kunde")), "");
    EXPECT_EQ(toolbar(w), "100000000");
    EXPECT_EQ(recorded::last(requestsOf("fahrzeuge", "doGetFahrzeug")).param("id_fahrzeug"), "78");
}

// A vehicle the server does not know is said, and the shown reservation
// stays whole: no saved booking loses its vehicle or date halfway.
TEST_F(ReservationTest, AVehicleWithoutDataChangesNothing) {
    QPointer<Reservierung> w = opened("17");
    // Kept for comparison, because a new reservation would put today's date here.
    const QString datum = text(w, "datum");
    ZTBoxAnswers answers;
    // The vehicle has to be looked up before any box is touched. Were the boxes cleared first, a
    // failed lookup would leave reservation 17 with its id but without its vehicle or times.
    w->res_neu(99);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Unter dieser Nummer wurde kein Fahrzeug gefunden\r\n99");
    EXPECT_EQ(answers.asked()[0].title, "Kein Fahrzeug gefunden");
    EXPECT_EQ(text(w, "fzintern"), "77");
    EXPECT_EQ(time(w, "uhrzeit_ab"), "08:00");
    EXPECT_EQ(text(w, "datum"), datum);
    EXPECT_EQ(text(w, "id"), "17");
    EXPECT_EQ(text(w, "fahrzeug_nummer"), "F-1077");
    EXPECT_EQ(text(w, "firma"), "Spedition Nord");
    EXPECT_EQ(text(w, "id_standort"), "Bremen");

    QPointer<Reservierung> fresh = Reservierung::create();
    fresh->res_neu(99);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window that has shown nothing yet closes itself when the vehicle is unknown, while the
    // filled one above stays open. The deletion is deferred, so the event must be handled before
    // the pointer turns null.
    EXPECT_TRUE(fresh.isNull());
}

TEST_F(ReservationTest, ShowResDecidesOwnerAndToolbar) {
    // Reservation 19 is asked about and granted, so it counts as own; 20 is asked about and
    // refused, which leaves print, notices, documents and merkliste ("010000111"). The other three
    // are decided without asking. 17 has everything but stop, 18 everything but stornieren.
    struct Case {
        const char *nr;
        bool own;
        bool checked; // the representation was asked
        const char
            *toolbar; // Speichern print stop stornieren exit longer notices documents merkliste
        bool truck;
    } cases[] = {
        {"17", true, false, "110111111", true},  {"18", true, false, "111011111", false},
        {"19", true, true, "110111111", true},   {"20", false, true, "010000111", false},
        {"21", true, false, "010001111", false},
    };
    for (const Case &c : cases) {
        // The recorded requests add up over the rows, so each row is measured from the count
        // before its load.
        const size_t before =
            requestsOf("MitarbeiterController", "checkVertretungsberechtigung").size();
        QPointer<Reservierung> w = opened(c.nr);
        EXPECT_EQ(w->eigenerMandant(), c.own) << c.nr;
        EXPECT_EQ(toolbar(w), c.toolbar) << c.nr;
        EXPECT_EQ(truckShown(w), c.truck) << c.nr;
        const auto checks = requestsOf("MitarbeiterController", "checkVertretungsberechtigung");
        // Asking where it is not needed fails as well: the count must stay the same for 17, 18 and
        // 21.
        ASSERT_EQ(checks.size(), before + (c.checked ? 1 : 0)) << c.nr;
        if (c.checked) {
            EXPECT_EQ(callerParams(recorded::last(checks)), QStringList{"mandant"}) << c.nr;
            // The question names the tenant of the loaded reservation, not that of the user.
            EXPECT_EQ(recorded::last(checks).param("mandant"), text(w, "mandant")) << c.nr;
        }
        const auto loads = requestsOf("ReservierungController", "doGetReservierung");
        EXPECT_EQ(callerParams(recorded::last(loads)), QStringList{"id"});
        EXPECT_EQ(recorded::last(loads).param("id"), c.nr);
        w->closeWindow();
    }
}

TEST_F(ReservationTest, ShowResFillsTheRecord) {
    QPointer<Reservierung> w = opened("17");
    EXPECT_EQ(text(w, "id"), "17");
    EXPECT_EQ(text(w, "id_mid"), "Max Muster");
    // The stored clerk, id 8, replaces the current user's 4711 that a new reservation starts with.
    EXPECT_EQ(controlTag(edit(w, "id_mid")), "8");
    EXPECT_EQ(text(w, "id_standort"), "Bremen");
    EXPECT_EQ(text(w, "fahrzeug_nummer"), "F-1077");
    EXPECT_EQ(text(w, "fahrzeug_kategorie"), "Sattelzug");
    EXPECT_EQ(text(w, "kmstand"), "120000");
    // The dates lie far ahead, so the reservation is still to come on whatever day the test runs.
    EXPECT_EQ(date(w, "von")->value(), QDate(2099, 5, 10));
    EXPECT_EQ(time(w, "uhrzeit_ab"), "08:00");
    EXPECT_EQ(time(w, "uhrzeit_bis"), "17:30");
    EXPECT_EQ(grund(w)->currentText(), "Verkauf");
    EXPECT_EQ(text(w, "id_kunde"), "10042");
    EXPECT_EQ(w->findChild<QPlainTextEdit *>("anmerkung")->toPlainText(), "Mit Kühlaggregat");
    EXPECT_FALSE(date(w, "bis")->isHidden());
}

TEST_F(ReservationTest, OpenEndAndLesseeModes) {
    QPointer<Reservierung> w = opened("22");
    EXPECT_TRUE(noend(w)->isChecked());
    // With an open end there is no last day, so the date and the time of the end both disappear.
    EXPECT_TRUE(date(w, "bis")->isHidden());
    EXPECT_TRUE(w->findChild<DateTimePicker *>("uhrzeit_bis")->isHidden());
    // A supplier as lessee swaps label and box as a pair; the customer's are hidden and empty.
    EXPECT_FALSE(w->findChild<QLabel *>("lbl_lieferant_nr")->isHidden());
    EXPECT_FALSE(edit(w, "id_lieferant")->isHidden());
    EXPECT_TRUE(w->findChild<QLabel *>("lbl_kunde_nr")->isHidden());
    EXPECT_TRUE(edit(w, "id_kunde")->isHidden());
    EXPECT_EQ(text(w, "id_lieferant"), "5");
    EXPECT_EQ(text(w, "id_kunde"), "");
    noend(w)->setChecked(false); // the user's click: the end shows again
    EXPECT_FALSE(date(w, "bis")->isHidden());

    // The same window is used again, so supplier mode and the open end of 22 have to be undone. An
    // id of 0 is shown as an empty box.
    w->show_res("23"); // both ids 0: customer mode, both empty
    EXPECT_EQ(text(w, "id_kunde"), "");
    EXPECT_EQ(text(w, "id_lieferant"), "");
    EXPECT_FALSE(edit(w, "id_kunde")->isHidden());
    EXPECT_TRUE(edit(w, "id_lieferant")->isHidden());
    EXPECT_FALSE(noend(w)->isChecked());
    EXPECT_FALSE(date(w, "bis")->isHidden());
}

TEST_F(ReservationTest, AnUnknownReservationOpensNoWindow) {
    rentalplanning::registerWindows();
    const auto reservations = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<Reservierung *>(w) != nullptr;
        return n;
    };
    ZTBoxAnswers answers;
    QPointer<Reservierung> w = Reservierung::create();
    EXPECT_FALSE(w->show_res("404"));
    EXPECT_FALSE(w->isVisible());
    // show_res reports the failure and leaves the window to its creator, so the test deletes it.
    delete w;

    // The call succeeds although nothing is found: true says that the operation ran. The window
    // built for it is deleted later, which is why the events are handled before counting.
    ASSERT_TRUE(windows::call("new:Reservierung", "show_res", Variant("404")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reservations(), 0);
    // Said each time, with the number; a failed request says only its own.
    ASSERT_EQ(answers.asked().size(), 2u);
    for (const ZTBoxRequest &r : answers.asked()) {
        EXPECT_EQ(r.text, "Unter dieser Nummer wurde keine Reservierung gefunden\r\n404");
        EXPECT_EQ(r.title, "Keine Reservierung gefunden");
    }
    // The address is kept because the next step makes the server unreachable; the later calls need
    // it back.
    const QString host = session().serverHost;
    serverGone();
    const size_t errors = shown.errors.size();
    QPointer<Reservierung> offline = Reservierung::create();
    EXPECT_FALSE(offline->show_res("17"));
    delete offline;
    EXPECT_EQ(shown.errors.size(), errors + 1);
    // Still the two boxes from before: a failed connection must not be reported as a reservation
    // that does not exist.
    EXPECT_EQ(answers.asked().size(), 2u);
    session().serverHost = host;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(windows::call("new:Reservierung", "show_res", Variant("17")));
    ASSERT_TRUE(windows::call("new:Reservierung", "show_res", Variant("17")));
    // The prefix "new:" builds a window per call, even for the same reservation.
    EXPECT_EQ(reservations(), 2);

    // The shared window is refilled where it stands.
    ASSERT_TRUE(windows::call("Reservierung", "show_res", Variant("17")));
    Reservierung *shared = ZTWindow::sharedIfOpen<Reservierung>();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(windows::call("Reservierung", "show_res", Variant("404")));
    // The failed load leaves the shared window as it was, with 17 still in it.
    EXPECT_EQ(text(shared, "id"), "17");
    // Two separate windows and the shared one; refilling the shared one adds none.
    EXPECT_EQ(reservations(), 3);
}

TEST_F(ReservationTest, TheRegistryOpensNewReservations) {
    rentalplanning::registerWindows();
    // Opening without an operation gives the same result as res_neu with 0, as the first window
    // shows below.
    ASSERT_TRUE(windows::open("new:Reservierung"));
    ASSERT_TRUE(windows::call("new:Reservierung", "res_neu", Variant("77")));
    ASSERT_TRUE(windows::call("Reservierung", "res_neu", Variant("78")));
    ASSERT_TRUE(windows::call("new:Reservierung", "setLieferant", Variant("5")));
    // "x" is not an id, so the call is refused and no fifth window appears.
    EXPECT_FALSE(windows::call("new:Reservierung", "res_neu", Variant("x")));
    QList<Reservierung *> open;
    // The list comes in order of creation, so the positions below match the order of the calls
    // above.
    for (QMdiSubWindow *s : haupt->findChild<QMdiArea *>()->subWindowList())
        if (auto *r = qobject_cast<Reservierung *>(s->widget()))
            open << r;
    ASSERT_EQ(open.size(), 4);
    EXPECT_EQ(text(open[0], "fzintern"), "0");
    EXPECT_EQ(text(open[1], "fzintern"), "77");
    EXPECT_EQ(text(open[2], "fzintern"), "78");
    EXPECT_EQ(open[2], ZTWindow::sharedIfOpen<Reservierung>());
    EXPECT_EQ(text(open[3], "id_lieferant"), "5");
    EXPECT_EQ(text(open[3], "firma"), "Reifen Nord");
}

TEST_F(ReservationTest, LesseesReplaceEachOther) {
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(77);
    w->setLieferant("5");
    EXPECT_EQ(text(w, "id_lieferant"), "5");
    EXPECT_EQ(controlTag(edit(w, "id_lieferant")), "5");
    // The lessee that is not used gets the tag "0" and an empty text, so the two ids cannot both
    // be set.
    EXPECT_EQ(controlTag(edit(w, "id_kunde")), "0");
    EXPECT_EQ(text(w, "id_kunde"), "");
    EXPECT_EQ(text(w, "firma"), "Reifen Nord");
    EXPECT_EQ(text(w, "telefon"), "0431 9");
    EXPECT_EQ(text(w, "email"), "info@reifen.example");
    EXPECT_FALSE(edit(w, "id_lieferant")->isHidden());
    EXPECT_EQ(callerParams(recorded::last(requestsOf("LieferantController", "getLieferant"))),
              QStringList{"id_lieferant"});

    // The picker answers with number and name. Street and postcode are not part of it, so the
    // window has to get them by the number.
    customerAnswer = QStringLiteral("10042#Spedition Nord");
    w->findChild<QPushButton *>("btn_select_kunde")->click();
    EXPECT_EQ(text(w, "id_kunde"), "10042");
    EXPECT_EQ(controlTag(edit(w, "id_kunde")), "10042");
    EXPECT_EQ(text(w, "id_lieferant"), "");
    EXPECT_EQ(controlTag(edit(w, "id_lieferant")), "0");
    EXPECT_EQ(text(w, "plz"), "NL-1234 AB");       // a longer postcode stays whole
    EXPECT_EQ(text(w, "strasse"), "Hafenstr. 12"); // as every rental window reads it
    EXPECT_TRUE(edit(w, "id_lieferant")->isHidden());
    EXPECT_FALSE(edit(w, "id_kunde")->isHidden());

    const size_t before = service.count();
    // Zero, negative and non-numeric ids are turned away before a request is made.
    for (const char *nothing : {"0", "-3", "x"})
        w->setLieferant(nothing);
    EXPECT_EQ(service.count(), before);
    // This id is valid in form and does reach the server. The customer may be cleared only once a
    // supplier has been found.
    w->setLieferant("6"); // unknown: the lessee stays
    EXPECT_EQ(text(w, "id_kunde"), "10042");
    customerAnswer = QString(); // the picker cancelled
    w->findChild<QPushButton *>("btn_select_kunde")->click();
    EXPECT_EQ(text(w, "firma"), "Spedition Nord");
}

TEST_F(ReservationTest, TheSupplierListAnswersByName) {
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(77);
    w->findChild<QPushButton *>("btn_select_lieferant")->click();
    EXPECT_NE(ZTWindow::sharedIfOpen<Lieferanten>(), nullptr);
    // What the list does on "Übernehmen".
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "setLieferant", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("5"))));
    EXPECT_EQ(text(w, "id_lieferant"), "5");
    EXPECT_EQ(text(w, "firma"), "Reifen Nord");
}

TEST_F(ReservationTest, PostcodeAndNoteLimitOnlyTyping) {
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(0);
    QLineEdit *plz = edit(w, "plz");
    plz->setFocus();
    QTest::keyClicks(plz, "1234567");
    // Seven digits are typed and the first five stay.
    EXPECT_EQ(plz->text(), "12345");
    // The box is full but entirely selected, so typing replaces its text. The limit has to count
    // what remains after the replacement, or the 9 would be refused.
    plz->selectAll();
    QTest::keyClicks(plz, "9");
    EXPECT_EQ(plz->text(), "9");
    auto *note = w->findChild<QPlainTextEdit *>("anmerkung");
    note->setPlainText(QString(253, u'a'));
    // Setting the text leaves the cursor at the start. At 253 characters there is room for one
    // more, so only the "b" of "bcd" is taken.
    note->moveCursor(QTextCursor::End);
    QTest::keyClicks(note, "bcd");
    EXPECT_EQ(note->toPlainText().size(), 254);
    note->setPlainText(QString(300, u'x')); // from the server: kept whole
    EXPECT_EQ(note->toPlainText().size(), 300);
}

TEST_F(ReservationTest, MakeResTakesTheTenthFieldOfTheSearch) {
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(0);
    // An empty answer, "False" and one with three fields all lack a tenth field, so none of them
    // may lead to a lookup.
    for (const char *nothing : {"", "False", "a#b#c"}) {
        vehicleAnswer = QString::fromLatin1(nothing);
        w->findChild<QPushButton *>("select_truck")->click();
    }
    EXPECT_TRUE(requestsOf("fahrzeuge", "doGetFahrzeug").empty());
    // Split at "#", the tenth field is 78, the internal number. The vehicle's data is then fetched
    // with it.
    vehicleAnswer = QStringLiteral("F-1078#DAF#XF#480#B-ZT 78#Sattelzug#a#b#c#78");
    w->findChild<QPushButton *>("select_truck")->click();
    ASSERT_TRUE(vehicleSearch);
    EXPECT_EQ(vehicleSearch->fzstamm, Variant(1));
    EXPECT_EQ(vehicleSearch->nichtVerfuegbar, Variant(true));
    EXPECT_FALSE(vehicleSearch->doreturnID);
    EXPECT_EQ(text(w, "fzintern"), "78");
    EXPECT_EQ(text(w, "fahrzeug_hersteller"), "DAF");
}

TEST_F(ReservationTest, TheLocationPickerAndTheExpiryButtonChangeOnlyOnAChoice) {
    // Row 0 is the location the window already shows, so the choice of row 1 is a visible change.
    service.on("mitarbeiter_mandanten", "doGetUserStandortList",
               ztreply::rows({{{"standort", "Hamburg"}, {"id_standort", "5"}},
                              {{"standort", "Kiel"}, {"id_standort", "9"}}}));
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(0);
    // Row -1 stands for a cancelled dialog; name and id stay as they are.
    chooseDialogRow(-1);
    w->findChild<QPushButton *>("btn_getmandant_standort")->click();
    EXPECT_EQ(text(w, "id_standort"), "Hamburg");
    chooseDialogRow(1);
    w->findChild<QPushButton *>("btn_getmandant_standort")->click();
    EXPECT_EQ(text(w, "id_standort"), "Kiel");
    EXPECT_EQ(controlTag(edit(w, "id_standort")), "9");

    // The hook closes the calendar as a user who cancels would, so the click returns without
    // waiting.
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    w->findChild<QPushButton *>("btn_ablauf")->click();
    EXPECT_EQ(text(w, "ablauf"), ""); // cancelled: no date the user did not choose
}

} // namespace
