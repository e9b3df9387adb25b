#include "sales_fixture.h"

#include "net/module4_rights.h"
#include "sales/kaufanfrage.h"
#include "sales/kaufanfragen_list.h"
#include "sales/registration.h"
#include "sales/verkaufangebot.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "workflow/crmnotice.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Compared as a whole with the names that a save sends, so a missing, an additional or a moved
// parameter fails the test.
const QStringList kFieldOrder = {
    "id_mitarbeiter", "id_fahrzeug", "id_kategorie", "crm_crdate", "freiekdnr",  "kontakt",
    "land",           "ort",         "plz",          "strasse",    "firma",      "id_kunde",
    "datum",          "telefon",     "fax",          "email",      "crm_status", "id_type",
    "spezifikation",  "anfrage",     "id",           "id_mandant"};

class RequestTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // The list search sends the own tenant's name for a plain user and an empty mandant for an
        // administrator, so the tests need a fixed role to start from.
        session().isAdmin = false;
        // These three texts prefill the notice dialog: Notice for crm_mail, Success for done and
        // Reject for cancel. Each is longer than 20 characters, so the dialog test sends them
        // unchanged.
        settingsStore().set(QStringLiteral("EMail:Kaufanfrage:Notice"),
                            Variant("Sehr geehrte Damen und Herren, zu Ihrer Anfrage ..."));
        settingsStore().set(QStringLiteral("EMail:Kaufanfrage:Success"),
                            Variant("Vielen Dank für Ihren Kauf, wir melden uns."));
        settingsStore().set(QStringLiteral("EMail:Kaufanfrage:Reject"),
                            Variant("Leider können wir Ihnen kein Angebot machen."));
        // The name is the one of mandantid 3 in the list below; the save test expects a new
        // request to send id_mandant 3 for it.
        settingsStore().set(QStringLiteral("user:mandant"), Variant("Muster Vermietung GmbH"));
        // Each save is answered with id 12, whether the request was new or not.
        service.on("KaufanfrageController", "doSave", ztreply::rows({{{"id", "12"}}}));
        // The row is read at each call, so assigning loaded changes what the next doGet returns
        // without registering the handler again.
        service.on("KaufanfrageController", "doGet",
                   [this](const ClientRequest &) { return ztreply::rows({loaded}); });
        service.on("NoticesController", "addCrmNotice", ztreply::rows({{{"status", "OK"}}}));
        service.on("mandant", "doGetList",
                   ztreply::rows({{{"mandantid", "3"}, {"mandant", "Muster Vermietung GmbH"}},
                                  {{"mandantid", "4"}, {"mandant", "Süd GmbH"}}}));
        sales::registerWindows();
    }
    void TearDown() override {
        // The hook is set on the class and not on one dialog, so it would stay for the next test.
        // Some hooks refer to locals of their test, which are gone by then.
        crmNotice::setShowHook({});
        SalesTest::TearDown();
    }

    // Callers keep the result in a QPointer, since a closed window is deleted later and the
    // pointer then reads null instead of dangling.
    Kaufanfrage *newRequest() {
        Kaufanfrage *w = Kaufanfrage::create();
        w->createKaufanfrage();
        return w;
    }
    // loaded has to be set before showAnfrage, which fetches the request. The id asked for is the
    // 12 that request() puts into its row.
    Kaufanfrage *shownRequest(const ztreply::Row &row) {
        loaded = row;
        Kaufanfrage *w = Kaufanfrage::create();
        w->showAnfrage(Variant("12"));
        return w;
    }
    // datum and crm_crdate are different days, so a test can tell which of them a command quotes.
    // id_kunde and id_kategorie are 0, which the window takes as nothing chosen.
    static ztreply::Row request(const char *status, const char *vehicle = "77") {
        return {{"id", "12"},
                {"datum", "2026-11-02 09:15:00"},
                {"crm_crdate", "2026-11-05 14:00:00"},
                {"crm_status", status},
                {"id_type", "3"},
                {"firma", "Bau AG"},
                {"email", "kauf@bau.example"},
                {"id_mandant", "3"},
                {"mandant", "Muster Vermietung GmbH"},
                {"id_mitarbeiter", "4711"},
                {"mitarbeiter", "Dora Demo"},
                {"id_kunde", "0"},
                {"id_fahrzeug", vehicle},
                {"fahrzeug_label", "F-1077 MAN TGX"},
                {"id_kategorie", "0"},
                {"kategorie", "Sattelzug"}};
    }
    // The answer has to be set before the click that uses it. Only the number before the # counts
    // for the address: the firm then reads Spedition Nord 10042, the text of the getKunde reply,
    // and not the Spedition Nord given here.
    void pickCustomer(Kaufanfrage *w) {
        customerAnswer = QStringLiteral("10042#Spedition Nord");
        button(w, "Command2")->click();
    }
    static QComboBox *combo(QWidget *w, const char *name) {
        return w->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    // Fills what a save demands beyond the preset tenant: a source and a firm. Index 1 of the
    // source goes out as id_type=1.
    static void fillValid(Kaufanfrage *w) {
        combo(w, "id_type")->setCurrentIndex(1);
        edit(w, "firma")->setText("Bau AG");
    }
    std::vector<ClientRequest> saves() const {
        return requestsOf("KaufanfrageController", "doSave");
    }
    std::vector<ClientRequest> notes() const {
        return requestsOf("NoticesController", "addCrmNotice");
    }

    // The row doGet answers with, whatever id was asked for. It stays empty until shownRequest or
    // a test fills it.
    ztreply::Row loaded;
};

// Saves the same window twice. The first save goes out without an id and gets 12 back; the second
// has to carry that 12, so that both name the same request.
TEST_F(RequestTest, SaveSendsTheFieldsInTheirOrder) {
    QPointer<Kaufanfrage> w = newRequest();
    fillValid(w);
    edit(w, "kontakt")->setText("Herr Bau");
    w->findChild<QPlainTextEdit *>("anfrage")->setPlainText("Sattelzug gesucht");
    w->button("save")->trigger();
    ASSERT_EQ(saves().size(), 1u);
    // saves() returns a temporary vector, so the request is copied before its fields are read one
    // after the other.
    const ClientRequest r = recorded::at(saves(), 0);
    EXPECT_EQ(callerParams(r), kFieldOrder);
    EXPECT_EQ(r.param("id_kunde"), "0") << "no customer";
    EXPECT_EQ(r.param("id_mandant"), "3");
    EXPECT_EQ(r.param("id_mitarbeiter"), "4711");
    EXPECT_EQ(r.param("crm_status"), "1");
    EXPECT_EQ(r.param("id_type"), "1");
    EXPECT_EQ(r.param("id"), "");
    EXPECT_EQ(r.param("anfrage"), "Sattelzug gesucht");
    EXPECT_EQ(text(w, "id"), "12");
    EXPECT_FALSE(combo(w, "id_type")->isEnabled()) << "the source is locked after a save";

    // Index 5 stands for status code 32. Together with the picked customer it shows that changes
    // made after the first save go out with the second.
    combo(w, "crm_status")->setCurrentIndex(5);
    pickCustomer(w);
    w->button("save")->trigger();
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(recorded::at(saves(), 1).param("id"), "12");
    EXPECT_EQ(recorded::at(saves(), 1).param("crm_status"), "32");
    EXPECT_EQ(recorded::at(saves(), 1).param("id_kunde"), "10042");
    EXPECT_EQ(recorded::at(saves(), 1).param("telefon"), "040 1");
    // The request has an id, but status 32 no longer allows closing, and so the button is off.
    EXPECT_FALSE(w->button("doneBtn")->isEnabled());
}

// Each case lacks one thing less than the case before, so the message shows which check comes
// first: tenant, then source, then firm. The last case types two blanks, which count as no firm.
TEST_F(RequestTest, SaveChecksInTheirOrder) {
    struct Case {
        const char *what;
        std::function<void(Kaufanfrage *)> change;
        const char *message;
    } cases[] = {
        {"no tenant, no source, no firm",
         [](Kaufanfrage *w) {
             edit(w, "id_mandant")->clear();
             // In a QComboBox the index -1 means that no entry is selected.
             combo(w, "id_type")->setCurrentIndex(-1);
             edit(w, "firma")->clear();
         },
         "Bitte wählen Sie den bearbeitenden Mandanten aus"},
        {"no source, no firm",
         [](Kaufanfrage *w) {
             combo(w, "id_type")->setCurrentIndex(-1);
             edit(w, "firma")->clear();
         },
         "Bitte wählen Sie die Quelle aus"},
        {"no firm", [](Kaufanfrage *w) { edit(w, "firma")->setText("  "); },
         "Bitte erfassen Sie die Firma"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<Kaufanfrage> w = newRequest();
        fillValid(w);
        c.change(w);
        // Created anew for each case, so a box from an earlier round is not counted here.
        ZTBoxAnswers boxes;
        w->button("save")->trigger();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.message);
        EXPECT_EQ(boxes.asked()[0].title, "Fehler");
        // No case gets past its check, so the list has to be empty over all the rounds and needs
        // no starting count.
        EXPECT_TRUE(saves().empty());
        w->closeWindow();
    }
}

// An empty reply, a server error and a lost server must all leave the window as it was typed. The
// empty id box keeps the request unsaved, with its source still open and the note command off.
TEST_F(RequestTest, AReplyWithoutDataChangesNothing) {
    for (const std::string &reply : {ztreply::emptyData(), ztreply::error(3)}) {
        service.on("KaufanfrageController", "doSave", reply);
        QPointer<Kaufanfrage> w = newRequest();
        fillValid(w);
        w->button("save")->trigger();
        EXPECT_EQ(text(w, "id"), "");
        EXPECT_TRUE(combo(w, "id_type")->isEnabled());
        EXPECT_FALSE(w->button("crm_note")->isEnabled());
        EXPECT_EQ(text(w, "firma"), "Bau AG");
        w->closeWindow();
    }
    serverGone();
    // The window is created after serverGone, so a new request has to open without a server too.
    // Unlike in the loop, the test also demands a reported error here.
    QPointer<Kaufanfrage> w = newRequest();
    fillValid(w);
    w->button("save")->trigger();
    EXPECT_FALSE(shown.errors.empty());
    EXPECT_EQ(text(w, "firma"), "Bau AG");
    EXPECT_EQ(text(w, "id"), "");
}

// Plays each failing reply to two windows. One has shown nothing yet and must close; the other
// already shows request 12 and must keep it.
TEST_F(RequestTest, ARequestThatCannotBeLoadedIsReported) {
    struct Case {
        std::string reply;
        const char *message; // nullptr: the request's own error window
    } const cases[] = {
        {ztreply::emptyData(), "Die Kaufanfrage 12 wurde nicht gefunden."},
        {ztreply::error(3, QStringLiteral("gesperrt")), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        // Opened for that request alone: said, and the empty window closes.
        service.on("KaufanfrageController", "doGet", c.reply);
        ZTBoxAnswers boxes;
        // shown.errors keeps the errors of earlier rounds, so only the growth by one is checked.
        const size_t errors = shown.errors.size();
        QPointer<Kaufanfrage> w = Kaufanfrage::create();
        w->showAnfrage(Variant("12"));
        if (c.message) {
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].text, c.message);
        } else {
            EXPECT_TRUE(boxes.asked().empty());
            EXPECT_EQ(shown.errors.size(), errors + 1);
        }
        // The closed window is waiting for its deferred deletion. That event has to be delivered
        // here, or the QPointer would not read null yet.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());

        // A shown request whose reload fails keeps what it shows.
        service.on("KaufanfrageController", "doGet",
                   [this](const ClientRequest &) { return ztreply::rows({loaded}); });
        // Needs the working doGet registered just above, because with the failing reply this
        // window would close as well.
        QPointer<Kaufanfrage> kept = shownRequest(request("16"));
        service.on("KaufanfrageController", "doGet", c.reply);
        kept->showAnfrage(Variant("12"));
        // Had the failed reload closed the window, this would delete it and the next check would
        // notice.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(text(kept, "firma"), "Bau AG");
        EXPECT_EQ(text(kept, "id"), "12");
        kept->closeWindow();
    }
}

// Triggers each command twice. The first dialog is cancelled, which may neither send a note nor
// reload the request; the second is confirmed, which must send exactly one note and load the
// request once more.
TEST_F(RequestTest, NotesAndClosingsOpenTheDialogAsTheirCommand) {
    struct Case {
        const char *command;
        const char *note;
        bool mail;
        // A note and a mail quote crm_crdate in the subject, the three closing commands quote
        // datum.
        const char *subjectDate;
        // The status sent with the note: 16 for a note or a mail, then 128, 256 and 512 for done,
        // cancel and denied.
        const char *status;
    } cases[] = {
        {"crm_note", "", false, "2026-11-05 14:00:00", "16"},
        {"crm_mail", "Sehr geehrte Damen und Herren, zu Ihrer Anfrage ...", true,
         "2026-11-05 14:00:00", "16"},
        {"done", "Vielen Dank für Ihren Kauf, wir melden uns.", false, "2026-11-02 09:15:00",
         "128"},
        {"cancel", "Leider können wir Ihnen kein Angebot machen.", true, "2026-11-02 09:15:00",
         "256"},
        {"denied", "", false, "2026-11-02 09:15:00", "512"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        QPointer<Kaufanfrage> w = shownRequest(request("1"));
        // Taken after the window has loaded, so its own doGet is already in the count and only a
        // reload can add to it.
        const size_t loads = requestsOf("KaufanfrageController", "doGet").size();
        const size_t before = notes().size();
        QString note, subject, receiver;
        bool mail = false;
        // The hook runs while the command is being triggered and gets the open dialog. It copies
        // the values out, because they are compared after the dialog is gone. It refers to locals
        // of this round and is replaced further down before they end.
        crmNotice::setShowHook([&](crmNotice &d) {
            note = d.findChild<QPlainTextEdit *>("crmnote")->toPlainText();
            mail = d.findChild<QCheckBox *>("send_mail")->isChecked();
            subject = d.findChild<QLineEdit *>("subject")->text();
            receiver = d.findChild<QLineEdit *>("reciever")->text();
            d.findChild<QPushButton *>("Command2")->click(); // cancel first
        });
        w->button(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(note, QString::fromUtf8(c.note));
        EXPECT_EQ(mail, c.mail);
        EXPECT_EQ(subject,
                  "[Kaufanfrage #12] Ihre Anfrage vom " + QString::fromLatin1(c.subjectDate));
        EXPECT_EQ(receiver, "kauf@bau.example");
        EXPECT_EQ(notes().size(), before);
        EXPECT_EQ(requestsOf("KaufanfrageController", "doGet").size(), loads) << "no reload";

        // The notes of crm_note and denied start empty, so the hook types a text of 34 characters
        // for them. The three prefilled texts are long enough and have to go out as the window
        // offered them.
        crmNotice::setShowHook([](crmNotice &d) {
            auto *text = d.findChild<QPlainTextEdit *>("crmnote");
            if (text->toPlainText().size() < 20)
                text->setPlainText("Rückruf vereinbart für Montag früh");
            d.findChild<QPushButton *>("Command1")->click();
        });
        w->button(QString::fromLatin1(c.command))->trigger();
        ASSERT_EQ(notes().size(), before + 1);
        EXPECT_EQ(recorded::last(notes()).param("object"), "kaufanfragen");
        EXPECT_EQ(recorded::last(notes()).param("object_id"), "12");
        EXPECT_EQ(recorded::last(notes()).param("crm_status"), c.status);
        EXPECT_EQ(recorded::last(notes()).param("as_mail"), c.mail ? "1" : "0");
        EXPECT_EQ(requestsOf("KaufanfrageController", "doGet").size(), loads + 1) << "reload";
        w->closeWindow();
    }
}

// Two things steer the toolbar: the status of the request and whether it has an id. The loop
// varies the status of a loaded request; the rest of the test takes a new one from no id to its
// first save.
TEST_F(RequestTest, ToolbarFollowsTheStatusAndTheId) {
    // Each status code with the combo index it must select. The codes are not in rising order: 32
    // comes last, at index 5, behind 512 at index 4.
    const std::pair<const char *, int> states[] = {{"1", 0},   {"16", 1},  {"128", 2},
                                                   {"256", 3}, {"512", 4}, {"32", 5}};
    for (const auto &[code, index] : states) {
        SCOPED_TRACE(code);
        QPointer<Kaufanfrage> w = shownRequest(request(code));
        ASSERT_EQ(combo(w, "crm_status")->currentIndex(), index);
        // Only codes 1 and 16, at the indices 0 and 1, leave a request open for closing and for an
        // offer.
        EXPECT_EQ(w->button("doneBtn")->isEnabled(), index < 2);
        EXPECT_EQ(w->button("offer")->isEnabled(), index < 2);
        // The tenant picker is stricter than the two commands above: at code 16 it is already
        // hidden.
        EXPECT_EQ(button(w, "Command1")->isVisible(), index == 0);
        for (const char *key :
             {"notices", "documents", "merkliste", "crm_note", "crm_mail", "save"})
            EXPECT_TRUE(w->button(QString::fromLatin1(key))->isEnabled()) << key;
        w->closeWindow();
    }
    // These commands refer to the request by its id, which a new one lacks. An offer needs no id
    // and is on from the start.
    QPointer<Kaufanfrage> fresh = newRequest();
    for (const char *key : {"notices", "documents", "merkliste", "crm_note", "crm_mail", "doneBtn"})
        EXPECT_FALSE(fresh->button(QString::fromLatin1(key))->isEnabled()) << key;
    EXPECT_TRUE(fresh->button("offer")->isEnabled());
    EXPECT_TRUE(button(fresh, "Command1")->isVisible());
    fresh->button("documents")->trigger();
    EXPECT_TRUE(webModules.empty()) << "no page for a request without id";
    fillValid(fresh);
    // The reply brings id 12 while the status stays 1, so both conditions hold and doneBtn comes
    // on with the others.
    fresh->button("save")->trigger();
    for (const char *key : {"notices", "documents", "merkliste", "crm_note", "crm_mail", "doneBtn"})
        EXPECT_TRUE(fresh->button(QString::fromLatin1(key))->isEnabled()) << key;
}

// All three pages are opened from the same window and recorded in the order of the clicks, so the
// index in webModules tells which command a call belongs to.
TEST_F(RequestTest, WebModulesNameTheRequest) {
    QPointer<Kaufanfrage> w = shownRequest(request("1"));
    w->button("notices")->trigger();
    w->button("documents")->trigger();
    w->button("merkliste")->trigger();
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    // The modules name their parameters differently: notices takes object_id, the Merkliste
    // further down takes id_object, both with the value 12.
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=kaufanfragen&object_id=12");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Kaufanfrage 12");
    // Notices get a window of their own here, while documents use the shared one.
    EXPECT_FALSE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_TRUE(recorded::at(webModules, 1).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 1).title, "Dokumente zu Kaufanfrage 12");
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doEdit");
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=kaufanfragen&id_object=12");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Merkzettel Kaufanfrage 12");
    // Converted with the same functions instead of written as a number, so the check asks for 500
    // pixels in each direction whatever the conversion gives.
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(recorded::at(webModules, 2).heightTwips, Module4::pixelToTwipsY(500));
    for (const auto &m : webModules)
        EXPECT_TRUE(m.modal);
}

// Takes one window through tenant, clerk, customer and vehicle. The order matters: the clerk list
// is asked for the tenant picked just before, and the offer at the end takes over the vehicle.
TEST_F(RequestTest, PickersAndTheOfferButton) {
    QPointer<Kaufanfrage> w = newRequest();
    chooseDialogRow(0); // the same tenant: the clerk stays
    button(w, "Command1")->click();
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo");
    chooseDialogRow(1); // another: the clerk goes
    button(w, "Command1")->click();
    EXPECT_EQ(text(w, "id_mandant"), "Süd GmbH");
    // The box shows a name and its tag holds the id, here Süd GmbH and 4. A change of tenant has
    // to replace both, and the clerk's tag goes back to 0.
    EXPECT_EQ(controlTag(edit(w, "id_mandant")), "4");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "0");

    service.on("MitarbeiterController", "getList",
               ztreply::rows({{{"mitarbeiterid", "8"}, {"fullname", "Udo Süd"}}}));
    chooseDialogRow(0);
    button(w, "Command5")->click();
    // Clerks are asked for by the tenant's name, not by its id 4.
    EXPECT_EQ(recorded::last(requestsOf("MitarbeiterController", "getList")).param("mandant"),
              "Süd GmbH");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Udo Süd");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "8");

    // Typed before the customer is picked. The customer's data fill the address, phone and mail
    // boxes but must leave the contact person alone.
    edit(w, "kontakt")->setText("Frau Kies");
    pickCustomer(w);
    EXPECT_EQ(text(w, "id_kunde"), "10042");
    EXPECT_EQ(controlTag(edit(w, "id_kunde")), "10042");
    // The customer's address reads as in every other window: with its house number.
    EXPECT_EQ(text(w, "strasse"), "Hafenstr. 12");
    EXPECT_EQ(text(w, "telefon"), "040 1");
    EXPECT_EQ(text(w, "email"), "nord@example.test");
    EXPECT_EQ(text(w, "kontakt"), "Frau Kies");

    // The last part, 78, is the vehicle's id and ends up in the tag. The text in the box comes
    // from the doGetFahrzeug reply: F-1078, MAN, TGX and 18.78.
    vehicleAnswer = QStringLiteral("F-1078#MAN#78");
    button(w, "Command4")->click();
    EXPECT_EQ(text(w, "id_fahrzeug"), "F-1078 MAN TGX 18.78");
    EXPECT_EQ(controlTag(edit(w, "id_fahrzeug")), "78");
    ASSERT_NE(vehicleSearch, nullptr);
    // A request searches without the unavailable vehicles, whereas the contract window includes
    // them.
    EXPECT_FALSE(vehicleSearch->nichtVerfuegbar.toBool());

    w->button("offer")->trigger();
    auto offers = haupt->findChildren<verkaufAngebot *>();
    // The offer opens below the main window, and its first vehicle row must hold the id 78 from
    // the tag, not the text of the box.
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0]->findChild<QLineEdit *>("truck_id(0)")->text(), "78");
}

// An id of 0 in the loaded row means nothing chosen, even where the row brings a label: F-1077 MAN
// TGX must not appear in the vehicle box.
TEST_F(RequestTest, ALoadedVehicleZeroIsNoVehicle) {
    QPointer<Kaufanfrage> w = shownRequest(request("16", "0"));
    EXPECT_EQ(text(w, "id_fahrzeug"), "");
    EXPECT_EQ(text(w, "id_kunde"), "") << "an id box with tag 0 is emptied";
    EXPECT_EQ(text(w, "id_kategorie"), "");
    EXPECT_EQ(text(w, "id_mandant"), "Muster Vermietung GmbH");
    w->button("offer")->trigger();
    const auto offers = haupt->findChildren<verkaufAngebot *>();
    ASSERT_EQ(offers.size(), 1);
    // The offer opens all the same, but without a vehicle to look up nothing may be asked of the
    // server.
    EXPECT_TRUE(requestsOf("Fahrzeuge", "doGetFahrzeug").empty());
    // Nothing to show: both "anzeigen" buttons are off.
    EXPECT_FALSE(button(w, "showFz")->isEnabled());
    EXPECT_FALSE(button(w, "showKunde")->isEnabled());
    // Qt ignores click() on a disabled button, so the number of offers has to stay at 1.
    button(w, "showFz")->click();
    button(w, "showKunde")->click();
    EXPECT_EQ(haupt->findChildren<verkaufAngebot *>().size(), 1) << "nothing else opened";
    // The buttons work independently: the picked customer switches on his own and leaves the
    // vehicle's off.
    pickCustomer(w);
    EXPECT_TRUE(button(w, "showKunde")->isEnabled());
    EXPECT_FALSE(button(w, "showFz")->isEnabled());

    // A shown request keeps its source open until it saves.
    EXPECT_TRUE(combo(w, "id_type")->isEnabled());
    w->button("save")->trigger();
    EXPECT_FALSE(combo(w, "id_type")->isEnabled());
}

// A user's way: a new request, tenant and customer picked, saved, closed.
TEST_F(RequestTest, UserRecordsAndClosesARequest) {
    QPointer<Kaufanfrage> w = newRequest();
    chooseDialogRow(1);
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    customerAnswer = QStringLiteral("10042#Spedition Nord");
    QTest::mouseClick(button(w, "Command2"), Qt::LeftButton);
    // The source is the last thing missing. The firm has come with the picked customer, so
    // fillValid is not needed.
    combo(w, "id_type")->setCurrentIndex(0);
    w->button("save")->trigger();
    ASSERT_EQ(text(w, "id"), "12");
    EXPECT_EQ(recorded::at(saves(), 0).param("firma"), "Spedition Nord 10042");

    // A confirmed note reloads the request, so doGet needs a row by then. For a new request loaded
    // is still empty.
    loaded = request("1");
    crmNotice::setShowHook([](crmNotice &d) { d.findChild<QPushButton *>("Command1")->click(); });
    // The pop-up mode belongs to the tool button that the toolbar made for the action, not to the
    // action itself, hence the way through widgetForAction.
    auto *drop = qobject_cast<QToolButton *>(
        w->findChild<QToolBar *>("Toolbar1")->widgetForAction(w->button("doneBtn")));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->popupMode(), QToolButton::InstantPopup);
    QMenu *menu = w->button("doneBtn")->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    // The first entry of the menu is the successful closing, which sends 128. Its prefilled text
    // is confirmed as it stands.
    menu->actions()[0]->trigger();
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(recorded::at(notes(), 0).param("crm_status"), "128");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

// Builds on RequestTest because the rows of the list open request windows, which need the doGet
// reply and the registered names.
class RequestListTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        // Both rows come back whatever the filters say. The tests therefore check a search by the
        // parameters it sends and not by the rows it shows.
        service.on("KaufanfrageController", "doGetList",
                   ztreply::rows({{{"id", "12"}, {"datum", "2026-11-02"}, {"firma", "Bau AG"}},
                                  {{"id", "13"}, {"datum", "2026-11-03"}, {"firma", "Kies KG"}}}));
    }
    // findChild returns one list below the main window. A closed list that still waits for its
    // deletion could be found instead of the new one, so a loop that opens several has to deliver
    // the deletions in between.
    kaufanfragen_list *list() {
        windows::open(QStringLiteral("kaufanfragen_list"));
        return haupt->findChild<kaufanfragen_list *>();
    }
    std::vector<ClientRequest> searches() const {
        return requestsOf("KaufanfrageController", "doGetList");
    }
};

// Empty boxes are left out of the request, but mandant is sent even when it is empty, as it is for
// an administrator. The status is the chosen index: 0 and 2 go out as they are, while index 4,
// Alle, sends no status at all.
TEST_F(RequestListTest, SearchSendsTheFiltersInOrder) {
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        const char *what;
        bool admin;
        std::function<void(QWidget *)> input;
        QStringList expected;
    } cases[] = {
        {"a user",
         false,
         [](QWidget *) {},
         {"status=0", "zeitraum=" + year, "mandant=Muster Vermietung GmbH"}},
        {"an administrator", true, [](QWidget *) {}, {"status=0", "zeitraum=" + year, "mandant="}},
        {"Alle",
         true,
         [](QWidget *w) { combo(w, "Combo2")->setCurrentIndex(4); },
         {"zeitraum=" + year, "mandant="}},
        {"every box and a typed year",
         false,
         [](QWidget *w) {
             edit(w, "id")->setText("12");
             edit(w, "id_kunde")->setText("10042");
             edit(w, "firma")->setText("Bau");
             edit(w, "plz")->setText("20");
             combo(w, "Combo2")->setCurrentIndex(2);
             // 1999 is not among the years on offer, so the box has to accept a typed year and
             // send it.
             combo(w, "Combo1")->setEditText("1999");
         },
         {"id=12", "id_kunde=10042", "firma=Bau", "plz=20", "status=2", "zeitraum=1999",
          "mandant=Muster Vermietung GmbH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The role has to be set before the list opens, since the button for removing the tenant
        // is checked right after that.
        session().isAdmin = c.admin;
        QPointer<kaufanfragen_list> w = list();
        ASSERT_TRUE(w);
        EXPECT_EQ(button(w, "btn_removeMandant")->isVisible(), c.admin);
        c.input(w);
        w->button("suchen")->trigger();
        EXPECT_EQ(sent(recorded::last(searches())), c.expected);
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The box offers five years around the current one and preselects the middle. In 2026 that would
// be 2024 to 2028 with 2026 chosen.
TEST_F(RequestListTest, YearsAndNothingFound) {
    QPointer<kaufanfragen_list> w = list();
    QComboBox *years = combo(w, "Combo1");
    const int year = QDate::currentDate().year();
    ASSERT_EQ(years->count(), 5);
    EXPECT_EQ(years->itemText(0), QString::number(year - 2));
    EXPECT_EQ(years->itemText(4), QString::number(year + 2));
    EXPECT_EQ(years->currentText(), QString::number(year));
    EXPECT_TRUE(searches().empty()) << "no search on opening";

    // Takes the place of the two rows from SetUp, so the search finds nothing and has to say so.
    service.on("KaufanfrageController", "doGetList", ztreply::emptyData());
    ZTBoxAnswers boxes;
    w->button("suchen")->trigger();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Keine Anfrage gefunden!");
    EXPECT_EQ(boxes.asked()[0].title, "Hinweis");
    auto *view = w->findChild<QTreeWidget *>("ListView1");
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // There is no row under the mouse, so the double click must not open a request.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    EXPECT_TRUE(haupt->findChildren<Kaufanfrage *>().isEmpty());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

// The Return key in a box has to search just as the button does. Each double click then opens a
// window of its own, even for the same row.
TEST_F(RequestListTest, UserSearchesAndOpensARequestTwice) {
    loaded = request("1");
    QPointer<kaufanfragen_list> w = list();
    QTest::keyClicks(edit(w, "firma"), "Bau");
    QTest::keyClick(edit(w, "firma"), Qt::Key_Return);
    ASSERT_EQ(searches().size(), 1u);
    auto *view = w->findChild<QTreeWidget *>("ListView1");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    // Row 1, counted from 0, is the request with the id 13.
    const QRect r = view->visualItemRect(view->topLevelItem(1));
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(haupt->findChildren<Kaufanfrage *>().size(), 2);
    const auto loads = requestsOf("KaufanfrageController", "doGet");
    ASSERT_EQ(loads.size(), 2u);
    // The opened windows show id 12, because doGet returns loaded for whatever id it is asked.
    // Which row was hit can only be seen from the id that was sent.
    EXPECT_EQ(recorded::at(loads, 0).param("id"), "13");

    w->button("new")->trigger();
    EXPECT_EQ(haupt->findChildren<Kaufanfrage *>().size(), 3);
}

} // namespace
