/*
 * Drives a Reservierung window through its toolbar, buttons and input controls against a scripted
 * server and checks how saving, extending, ending, cancelling, changing the vehicle and converting
 * to a contract behave. The tests judge a step by the requests that went out, the message boxes
 * that were asked and what the window shows afterwards. Fixture values such as nextId,
 * vehicleAnswer, customerAnswer and correctedExpiry steer the scripted answers, so they have to be
 * set before the click that uses them. Where a test compares request counts, it takes the count
 * after the window is prepared and before the click, which keeps the loading requests out of the
 * result.
 */
#include "reservation_fixture.h"

#include "platform/widgets/forms.h"
#include "rental/contracts/mietneu.h"
#include "support/recorded.h"

namespace {

using ReservationChangeTest = ReservationTest;

// The cases with two faults at once pin the order of the checks: reason first, then the owning
// tenant, then the dates; the dates also come before the vehicle. Moving a check in the window
// changes which message wins here, even if every single check still works.
TEST_F(ReservationChangeTest, SaveChecksInTheirOrder) {
    struct Case {
        const char *what;
        std::function<void(Reservierung *)> change;
        const char *message; // nullptr: saved
        const char *title;
        int buttons;
        // Second line of the expected text, joined to message with a CR LF; nullptr when the box
        // has a single line.
        const char *detail;
    } cases[] = {
        {"no reason", [](Reservierung *w) { grund(w)->setCurrentIndex(-1); },
         "Bitte wählen Sie den Reservierungsgrund aus!", "Reservierungsgrund?", ZTBox::vbOKOnly,
         nullptr},
        {"end before start",
         [](Reservierung *w) { date(w, "bis")->setValue(QDate::currentDate().addDays(-1)); },
         "Das Reservierungsende liegt vor dem Reservierungsanfang", "Syntax Fehler",
         ZTBox::vbOKOnly, nullptr},
        {"end before start, open end",
         [](Reservierung *w) {
             // The same end date as in the case before, yesterday, but with the open end ticked it
             // no longer blocks the save.
             date(w, "bis")->setValue(QDate::currentDate().addDays(-1));
             noend(w)->setChecked(true);
         },
         nullptr, nullptr, 0, nullptr},
        {"one day, end time before start time",
         [](Reservierung *w) {
             // The end time 07:00 lies before the start time 18:00 and the save still goes
             // through, so the end check compares dates and leaves the times alone.
             w->findChild<DateTimePicker *>("uhrzeit_ab")->setTime(QTime(18, 0));
             w->findChild<DateTimePicker *>("uhrzeit_bis")->setTime(QTime(7, 0));
         },
         nullptr, nullptr, 0, nullptr},
        {"no vehicle",
         [](Reservierung *w) {
             // res_neu(0) starts a reservation without a vehicle. The reason has to be chosen
             // after it, otherwise the reason check would answer first and the vehicle check would
             // not be reached.
             w->res_neu(0);
             grund(w)->setCurrentIndex(0);
         },
         "Bitte wählen Sie ein Fahrzeug", "Syntax Fehler", ZTBox::vbOKOnly, nullptr},
        // Two gaps at once: the earlier check speaks.
        {"no reason and no vehicle",
         [](Reservierung *w) {
             w->res_neu(0);
             grund(w)->setCurrentIndex(-1);
         },
         "Bitte wählen Sie den Reservierungsgrund aus!", "Reservierungsgrund?", ZTBox::vbOKOnly,
         nullptr},
        {"end before start and no vehicle",
         [](Reservierung *w) {
             w->res_neu(0);
             grund(w)->setCurrentIndex(0);
             date(w, "bis")->setValue(QDate::currentDate().addDays(-1));
         },
         "Das Reservierungsende liegt vor dem Reservierungsanfang", "Syntax Fehler",
         ZTBox::vbOKOnly, nullptr},
        {"another tenant's, no reason",
         [](Reservierung *w) {
             w->show_res("20");
             grund(w)->setCurrentIndex(-1);
         },
         "Bitte wählen Sie den Reservierungsgrund aus!", "Reservierungsgrund?", ZTBox::vbOKOnly,
         nullptr},
        {"another tenant's, end before start",
         [](Reservierung *w) {
             w->show_res("20");
             // The early end date does not get its own message here: the tenant check speaks
             // first, and its box names the owning tenant on the second line.
             date(w, "bis")->setValue(QDate(2099, 5, 1));
         },
         "Diese Reservierung kann nur durch einen Mitarbeiter oder Vertretungsberechtigten des "
         "folgenden Mandanten geändert werden",
         "Fehler!", ZTBox::vbCritical, "Fremd GmbH"},
    };
    for (const Case &c : cases) {
        QPointer<Reservierung> w = readyToSave();
        c.change(w);
        // Taken after the change, because show_res loads a reservation and its requests must not
        // count as requests of the save.
        const size_t before = service.count();
        ZTBoxAnswers answers;
        w->toolbarClick("Speichern");
        if (c.message) {
            // Has to be an ASSERT, since the lines below index the first box. A failure ends the
            // whole test, so the later cases do not run.
            ASSERT_EQ(answers.asked().size(), 1u) << c.what;
            QString message = QString::fromUtf8(c.message);
            if (c.detail)
                message += QStringLiteral("\r\n") + QString::fromUtf8(c.detail);
            EXPECT_EQ(answers.asked()[0].text, message) << c.what;
            EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title)) << c.what;
            EXPECT_EQ(answers.asked()[0].buttons, c.buttons) << c.what;
            // A refused save stops before the server is asked: the number of requests is the same
            // as before the click.
            EXPECT_EQ(service.count(), before) << c.what;
        } else {
            EXPECT_TRUE(answers.asked().empty()) << c.what;
            // The number from the server's answer, scripted through nextId, is the sign that the
            // save was carried out.
            EXPECT_EQ(text(w, "id"), "30") << c.what;
        }
        // A saved case uses up the number 30; without setting it back the next saved case would
        // not find the 30 it expects.
        nextId = 30;
        w->closeWindow();
    }
}

// Reservation 20 belongs to another tenant. Saving, extending and changing the vehicle must each
// end in the same refusal, so three clicks give three boxes. The vehicle change is stopped before
// its own question and before vehicle 78 is looked up, which the equal request count and the
// identical texts show.
TEST_F(ReservationChangeTest, OnlyTheOwningTenantChangesASavedReservation) {
    QPointer<Reservierung> w = opened("20");
    const size_t before = service.count();
    ZTBoxAnswers answers;
    for (const char *key : {"Speichern", "longer"})
        w->toolbarClick(key);
    vehicleAnswer = QStringLiteral("78");
    w->findChild<QPushButton *>("select_truck")->click();
    ASSERT_EQ(answers.asked().size(), 3u);
    for (const ZTBoxRequest &r : answers.asked()) {
        EXPECT_EQ(r.text, "Diese Reservierung kann nur durch einen Mitarbeiter oder "
                          "Vertretungsberechtigten des folgenden Mandanten geändert werden\r\n"
                          "Fremd GmbH");
        EXPECT_EQ(r.title, "Fehler!");
        EXPECT_EQ(r.buttons, ZTBox::vbCritical);
    }
    EXPECT_EQ(service.count(), before);
}

// Saves twice. The first request has an empty id and books a new reservation; the second carries
// the id 30 taken from the first answer and so changes that same reservation.
TEST_F(ReservationChangeTest, TheSaveSendsEveryControl) {
    QPointer<Reservierung> w = readyToSave();
    grund(w)->setCurrentIndex(4);
    date(w, "von")->setValue(QDate(2099, 5, 10));
    date(w, "bis")->setValue(QDate(2099, 5, 20));
    w->findChild<DateTimePicker *>("uhrzeit_ab")->setTime(QTime(8, 5));
    // The customer search answers with number and name joined by '#'. The request below has to
    // carry 10042 as id_kunde and Spedition Nord as firma.
    customerAnswer = QStringLiteral("10042#Spedition Nord");
    w->findChild<QPushButton *>("btn_select_kunde")->click();
    w->findChild<QPlainTextEdit *>("anmerkung")->setPlainText("Bitte waschen");
    // The open end does not remove the end date from the request: bis still goes out as
    // 2099-05-20, next to noend as 1.
    noend(w)->setChecked(true);
    // A reservation that has not been saved yet does not count as the own tenant's; this turns
    // true once the save has been answered.
    EXPECT_FALSE(w->eigenerMandant());
    w->toolbarClick("Speichern");

    const auto saves = requestsOf("ReservierungController", "doSaveReservierung");
    ASSERT_EQ(saves.size(), 1u);
    const ClientRequest &r = recorded::at(saves, 0);
    // The wire format of the controls: dates as yyyy-MM-dd, times as HH:mm, the tick as 1 and the
    // reason as its index in the list. The ablauf is empty because the expiry comes from the
    // server's answer and not from the user.
    const std::pair<const char *, const char *> values[] = {{"id", ""},
                                                            {"id_mid", "4711"},
                                                            {"id_standort", "5"},
                                                            {"mandant", "Muster Vermietung GmbH"},
                                                            {"fzintern", "77"},
                                                            {"fahrzeug_nummer", "F-1077"},
                                                            {"kmstand", "120000"},
                                                            {"von", "2099-05-10"},
                                                            {"uhrzeit_ab", "08:05"},
                                                            {"bis", "2099-05-20"},
                                                            {"uhrzeit_bis", "23:59"},
                                                            {"noend", "1"},
                                                            {"grund", "4"},
                                                            {"id_kunde", "10042"},
                                                            {"id_lieferant", "0"},
                                                            {"firma", "Spedition Nord"},
                                                            {"plz", "NL-1234 AB"},
                                                            {"anmerkung", "Bitte waschen"},
                                                            {"ablauf", ""}};
    for (const auto &[name, value] : values) {
        // The presence is checked on its own because id and ablauf are expected to be empty, and
        // an empty value alone would not prove that the parameter was sent.
        EXPECT_TRUE(r.has(name)) << name;
        EXPECT_EQ(r.param(name), QString::fromUtf8(value)) << name;
    }
    EXPECT_EQ(text(w, "id"), "30");
    EXPECT_EQ(text(w, "ablauf"), "2026-12-31");
    EXPECT_TRUE(w->eigenerMandant());
    EXPECT_EQ(toolbar(w), "110111111"); // saved, not yet begun
    EXPECT_TRUE(truckShown(w));

    // An unticked open end must be sent as 0 and not be left out, so that the server can tell that
    // it was taken back.
    noend(w)->setChecked(false);
    w->toolbarClick("Speichern");
    EXPECT_EQ(
        recorded::last(requestsOf("ReservierungController", "doSaveReservierung")).param("noend"),
        "0");
    EXPECT_EQ(
        recorded::last(requestsOf("ReservierungController", "doSaveReservierung")).param("id"),
        "30");
}

// D16: an answer without a usable number is no saved reservation, and the
// user is told so.
TEST_F(ReservationChangeTest, ASaveAnswerWithoutANumberIsReported) {
    // The expiry in this row is good, which leaves the number as the single fault of the answer.
    const auto numbered = [](const char *number) {
        return ztreply::rows({{{"id", QString::fromLatin1(number)}, {"ablauf", "2026-12-31"}}});
    };
    // Four ways to lack a number: empty, zero, text that is not a number, and an answer without
    // data.
    for (const std::string &reply :
         {numbered(""), numbered("0"), numbered("R-30"), ztreply::emptyData()}) {
        SCOPED_TRACE(reply);
        service.on("ReservierungController", "doSaveReservierung", reply);
        QPointer<Reservierung> w = readyToSave();
        ZTBoxAnswers answers;
        w->button("Speichern")->trigger();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Der Server hat keine Reservierungsnummer zurückgegeben. Die Reservierung "
                  "wurde nicht gespeichert.");
        EXPECT_EQ(answers.asked()[0].title, "Reservierung");
        EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
        EXPECT_EQ(text(w, "id"), "");
        // Three of the four answers did carry an expiry. It must not be shown either: without a
        // number nothing of the answer is taken over.
        EXPECT_EQ(text(w, "ablauf"), "");
        EXPECT_FALSE(w->eigenerMandant());
        EXPECT_EQ(toolbar(w), "100000000"); // still new
        w->closeWindow();
    }
}

// Here the dates stay as readyToSave leaves them, while TheSaveSendsEveryControl moves the start
// to 2099. The toolbar differs from the 110111111 there in its third and fourth places, and the
// vehicle button is hidden, so a begun reservation can no longer change its vehicle this way.
TEST_F(ReservationChangeTest, ASavedReservationThatHasBegunCanBeEnded) {
    QPointer<Reservierung> w = readyToSave();
    w->toolbarClick("Speichern");
    EXPECT_EQ(toolbar(w), "111011111");
    EXPECT_FALSE(truckShown(w));
}

// Booking first and cancelling second means that a failure never leaves the customer without a
// reservation. If the new booking is refused, the window stays on 17 with vehicle 77. If the
// cancellation fails, the window already shows the new reservation 30, and a message names 17 as
// the one still standing.
TEST_F(ReservationChangeTest, AVehicleChangeBooksTheNewVehicleBeforeCancellingTheOld) {
    struct Case {
        const char *what;
        std::vector<int> answers;
        const char *vehicle; // the search's answer
        // Makes the server fail at one step; empty when the server should go along with
        // everything.
        std::function<void()> server;
        // The controller methods expected after the click, in the order they are sent.
        QStringList sequence;
        const char *id, *fzintern, *hersteller;
        // Texts of the boxes that follow the opening question; the question itself is checked
        // apart from them.
        QStringList messages;
    } cases[] = {
        {"success",
         {ZTBox::vbOK},
         "78",
         {},
         {"doGetFahrzeug", "doSaveReservierung", "doStornoReservierung"},
         "30",
         "78",
         "DAF",
         {}},
        {"cancelled question", {ZTBox::vbCancel}, "78", {}, {}, "17", "77", "MAN", {}},
        {"nothing chosen", {ZTBox::vbOK}, "", {}, {}, "17", "77", "MAN", {}},
        {"no vehicle data",
         {ZTBox::vbOK},
         "99",
         {},
         {"doGetFahrzeug"},
         "17",
         "77",
         "MAN",
         {"Unter dieser Nummer wurde kein Fahrzeug gefunden\r\n99"}},
        {"the new booking refused",
         {ZTBox::vbOK},
         "78",
         [this] {
             // The refused booking ends the sequence: no cancellation may follow it, and no box
             // beyond the question is expected.
             service.on("ReservierungController", "doSaveReservierung",
                        ztreply::error(9, QStringLiteral("Fahrzeug belegt")));
         },
         {"doGetFahrzeug", "doSaveReservierung"},
         "17",
         "77",
         "MAN",
         {}},
        {"the old one not cancelled",
         {ZTBox::vbOK},
         "78",
         [this] {
             service.on("ReservierungController", "doStornoReservierung",
                        ztreply::error(9, QStringLiteral("gesperrt")));
         },
         {"doGetFahrzeug", "doSaveReservierung", "doStornoReservierung"},
         "30",
         "78",
         "DAF",
         {"Die bisherige Reservierung konnte nicht storniert werden.\r\n17"}},
    };
    for (const Case &c : cases) {
        scriptChanges(); // a willing server again for each case
        nextId = 30;
        QPointer<Reservierung> w = opened("17");
        // Runs after opened(), so the failure meets the change and not the loading. An empty
        // std::function must not be called, as that would throw.
        if (c.server)
            c.server();
        vehicleAnswer = QString::fromLatin1(c.vehicle);
        const size_t before = service.count();
        ZTBoxAnswers answers;
        for (int a : c.answers)
            answers.push(a);
        w->findChild<QPushButton *>("select_truck")->click();
        EXPECT_EQ(sequence(before), c.sequence) << c.what;
        EXPECT_EQ(text(w, "id"), c.id) << c.what;
        EXPECT_EQ(text(w, "fzintern"), c.fzintern) << c.what;
        EXPECT_EQ(text(w, "fahrzeug_hersteller"), c.hersteller) << c.what;
        QStringList messages;
        // Starts at 1 because box 0 is the question whether to cancel the existing reservation.
        for (size_t i = 1; i < answers.asked().size(); ++i)
            messages << answers.asked()[i].text;
        EXPECT_EQ(messages, c.messages) << c.what;
        // Three requests mean that the change got as far as the cancellation. The new booking must
        // then go out with an empty id, since sending 17 would overwrite the old reservation, and
        // it must keep the customer's firm.
        if (!c.sequence.isEmpty() && c.sequence.size() == 3) {
            const auto saves = requestsOf("ReservierungController", "doSaveReservierung");
            EXPECT_EQ(recorded::last(saves).param("id"), "") << c.what;
            EXPECT_EQ(recorded::last(saves).param("fzintern"), "78") << c.what;
            EXPECT_EQ(recorded::last(saves).param("firma"), "Spedition Nord") << c.what;
            const auto cancels = requestsOf("ReservierungController", "doStornoReservierung");
            // This cancellation sends the id alone, whereas the toolbar's cancellation and the
            // conversion also send mietvertrag, as 0 and 1.
            EXPECT_EQ(callerParams(recorded::last(cancels)), QStringList{"id"}) << c.what;
            EXPECT_EQ(recorded::last(cancels).param("id"), "17") << c.what;
        }
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_EQ(answers.asked()[0].title, "Bestehende Reservierung stornieren?") << c.what;
        w->closeWindow();
    }
}

TEST_F(ReservationChangeTest, ExtensionTakesTheServersDate) {
    QPointer<Reservierung> w = opened("17");
    // Rejects the calendar as soon as it is shown, so the test runs without a user and no new date
    // is chosen.
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    ZTBoxAnswers answers;
    w->toolbarClick("longer"); // closed without a choice: the current date goes out
    auto longer = requestsOf("ReservierungController", "doLongerReservierung");
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(longer, 0)), (QStringList{"ablauf", "id"}));
    EXPECT_EQ(recorded::at(longer, 0).param("ablauf"), "2099-06-30");
    EXPECT_EQ(recorded::at(longer, 0).param("id"), "17");
    EXPECT_TRUE(answers.asked().empty());

    // The window sends 2099-06-30 and the server answers with 2099-06-28. The server's date is the
    // one to be shown, and the user is told of the difference.
    correctedExpiry = QStringLiteral("2099-06-28");
    w->toolbarClick("longer");
    EXPECT_EQ(text(w, "ablauf"), "2099-06-28");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Das gewählte Gültigkeitsdatum war ungültig und wurde korrigiert.");
    EXPECT_EQ(answers.asked()[0].title, "Ungültig");

    // An answer without the server's date leaves the date shown, and says so.
    for (const std::string &reply :
         {ztreply::emptyData(), ztreply::rows({{{"id", "17"}, {"ablauf", ""}}})}) {
        service.on("ReservierungController", "doLongerReservierung", reply);
        // Drops the boxes of the earlier rounds, so that the size of 1 below counts this answer's
        // message alone.
        answers.clear();
        w->toolbarClick("longer");
        EXPECT_EQ(text(w, "ablauf"), "2099-06-28");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Der Server hat die Verlängerung nicht bestätigt. Die Reservierung ist "
                  "unverändert.");
    }

    // An empty expiry and a cleared choice send nothing.
    edit(w, "ablauf")->clear();
    const size_t before = service.count();
    w->toolbarClick("longer");
    EXPECT_EQ(service.count(), before);
}

TEST_F(ReservationChangeTest, EndingReloadsAndCancellingStartsANewOne) {
    QPointer<Reservierung> w = opened("18");
    // Gives the window a chosen reason; the last check expects -1, so the new reservation must not
    // inherit one.
    grund(w)->setCurrentIndex(1);
    {
        ZTBoxAnswers answers;
        // One refusal for each of the two questions. Declining must hold back the request, not
        // merely the change in the window.
        answers.push(ZTBox::vbCancel);
        answers.push(ZTBox::vbCancel);
        const size_t before = service.count();
        w->toolbarClick("stop");
        w->toolbarClick("stornieren");
        EXPECT_EQ(service.count(), before);
        EXPECT_EQ(answers.asked()[0].title, "Beenden");
        EXPECT_EQ(answers.asked()[1].title, "Stornieren");
        EXPECT_EQ(answers.asked()[1].text, "Soll diese Reservierung wirklich storniert werden?");
    }
    {
        ZTBoxAnswers answers;
        answers.push(ZTBox::vbOK);
        const size_t before = service.count();
        w->toolbarClick("stop");
        // After the end is booked the reservation is loaded again, so the window shows the
        // server's state and keeps the id 18.
        EXPECT_EQ(sequence(before), (QStringList{"doStopReservierung", "doGetReservierung"}));
        EXPECT_EQ(
            recorded::last(requestsOf("ReservierungController", "doStopReservierung")).param("id"),
            "18");
        EXPECT_EQ(text(w, "id"), "18");
    }
    {
        ZTBoxAnswers answers;
        answers.push(ZTBox::vbOK);
        w->toolbarClick("stornieren");
        const auto cancel =
            recorded::last(requestsOf("ReservierungController", "doStornoReservierung"));
        // A plain cancellation names mietvertrag as 0; the conversion to a contract uses the same
        // call with 1. Afterwards the window stays open as an empty new reservation, with no id
        // and vehicle 0.
        EXPECT_EQ(callerParams(cancel), (QStringList{"id", "mietvertrag"}));
        EXPECT_EQ(cancel.param("mietvertrag"), "0");
        EXPECT_EQ(text(w, "id"), "");
        EXPECT_EQ(text(w, "fzintern"), "0");
        EXPECT_EQ(toolbar(w), "100000000");
        EXPECT_EQ(grund(w)->currentIndex(), -1); // nothing of the cancelled reservation
    }
}

// The cancellation must succeed before the contract window opens and the reservation window
// closes. When it is refused, no contract appears and the reservation stays on screen.
TEST_F(ReservationChangeTest, AConversionCancelsThenOpensTheContract) {
    struct Case {
        const char *what;
        const char *nr;
        bool cancelFails;
        bool contract;
        const char *end; // nullptr: none handed over
        // Whether the contract is expected to load a customer, which shows as exactly one more
        // getKunde request; for the supplier there is none.
        bool customer;
    } cases[] = {
        {"customer with end", "17", false, true, "2099-05-20", true},
        {"open end for a supplier", "22", false, true, nullptr, false},
        {"cancellation refused", "17", true, false, nullptr, false},
    };
    for (const Case &c : cases) {
        scriptChanges();
        if (c.cancelFails)
            service.on("ReservierungController", "doStornoReservierung",
                       ztreply::error(9, QStringLiteral("gesperrt")));
        QPointer<Reservierung> w = opened(c.nr);
        const size_t before = requestsOf("KundenController", "getKunde").size();
        ZTBoxAnswers answers;
        answers.push(ZTBox::vbOK);
        w->toolbarClick("exit");
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_EQ(answers.asked()[0].title, "In Mietvertrag umwandeln") << c.what;
        const auto cancels = requestsOf("ReservierungController", "doStornoReservierung");
        ASSERT_FALSE(cancels.empty()) << c.what;
        EXPECT_EQ(recorded::last(cancels).param("mietvertrag"), "1") << c.what;
        EXPECT_EQ(recorded::last(cancels).param("id"), c.nr) << c.what;
        Mietneu *contract = ZTWindow::sharedIfOpen<Mietneu>();
        EXPECT_EQ(contract != nullptr, c.contract) << c.what;
        // Qt carries out deleteLater() when control returns to an event loop, which does not
        // happen inside this test. Sending the deferred deletions by hand lets the QPointer turn
        // null if the window was closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.isNull(), c.contract) << c.what; // converted: the window closed
        if (contract) {
            EXPECT_EQ(contract->findChild<DateEdit *>("Calendar1")->value(), QDate(2099, 5, 10));
            const auto end = contract->findChild<DateEdit *>("Calendar2")->value();
            // With an open end the contract keeps an end date of its own that is not fixed here;
            // the test merely rules out 2099-05-20.
            if (c.end)
                EXPECT_EQ(end, QDate::fromString(c.end, "yyyy-MM-dd")) << c.what;
            else
                EXPECT_NE(end, QDate(2099, 5, 20)) << c.what;
            const auto customers = requestsOf("KundenController", "getKunde");
            EXPECT_EQ(customers.size(), before + (c.customer ? 1 : 0)) << c.what;
            if (c.customer)
                EXPECT_EQ(recorded::last(customers).param("id_kunde"), "10042");
            // The contract is a shared window. Left open, it would still be found in the next
            // case, and the refused cancellation expects none.
            contract->closeWindow();
        }
        // Only the refused conversion leaves the window alive; after the others the pointer is
        // null.
        if (w)
            w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Confirms every question and lets each request fail. Six actions, five toolbar keys and the
// vehicle button, must give six errors, and the window must keep its number, vehicle, expiry,
// toolbar and the firm typed in but not saved.
TEST_F(ReservationChangeTest, WithoutServerEveryChangeKeepsTheWindow) {
    QPointer<Reservierung> w = opened("17");
    edit(w, "firma")->setText("Getippt GmbH");
    serverGone();
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    ZTBoxAnswers answers;
    // More confirmations than there are actions, so no question can run out of answers.
    for (int i = 0; i < 8; ++i)
        answers.push(ZTBox::vbOK);
    for (const char *key : {"Speichern", "longer", "stop", "stornieren", "exit"})
        w->toolbarClick(key);
    vehicleAnswer = QStringLiteral("78");
    w->findChild<QPushButton *>("select_truck")->click();
    EXPECT_EQ(shown.errors.size(), 6u);
    // Holds even after "exit": without a confirmed cancellation the window must not close, and no
    // contract window may be open.
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(text(w, "id"), "17");
    EXPECT_EQ(text(w, "fzintern"), "77");
    EXPECT_EQ(text(w, "ablauf"), "2099-06-30");
    EXPECT_EQ(text(w, "firma"), "Getippt GmbH");
    EXPECT_EQ(toolbar(w), "110111111");
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietneu>(), nullptr);
}

} // namespace
