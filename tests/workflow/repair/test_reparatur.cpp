/*
 * Checks the repair-order window against scripted answers. SetUp registers a reply per controller
 * and action, and a test changes the server's behaviour by registering another one before it acts.
 * newOrder and shownOrder open the shared window by name and wait for its embedded page, because a
 * save also sends inputs from that page. The tests then fill boxes, trigger toolbar tools with
 * message-box answers queued beforehand, and judge the result by the recorded requests, the box
 * texts and the tools left enabled.
 */
#include <QWidget>

#include "masterdata/lieferanten.h"
#include "net/module4_rights.h"
#include "net/web/webtestsupport.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"
#include "workflow/registration.h"
#include "workflow/reparatur.h"
#include "workflow/workflow_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

using ztreply::Row;

// The tenant has to stay the last entry: the recipient test replaces it through back().
const Row kVehicle = {{"id", "9"},
                      {"wvnumber", "WV-33"},
                      {"has_wv", "1"},
                      {"fznr", "4711"},
                      {"hersteller", "MAN"},
                      {"modell", "TGX"},
                      {"typ", "18.440"},
                      {"kategorie", "Sattel"},
                      {"ez", "2021-04-01"},
                      {"kennzeichen", "HH-ZT 1"},
                      {"mandant", "Demo Nutzfahrzeuge GmbH"}};

// Reply row for getAuftrag. The two parameters decide what the window allows: mandantid is
// compared with the session's tenant, and id_status gives the state. The employee comes as id and
// label, which end up in the tag and the text of one box.
Row order(const char *mandantid, const char *status) {
    return {{"id", "501"},
            {"auftragsnr", "R-17"},
            {"datum", "2026-03-02"},
            {"title", "Bremsen erneuern"},
            {"id_mitarbeiterid", "3"},
            {"mitarbeiterid_label", "Max Muster"},
            {"id_status", status},
            {"lieferantenid", "17"},
            {"lieferant_firma", "Werkstatt Nord"},
            {"fzid", "9"},
            {"fz_fznr", "4711"},
            {"id_kunde", "1000"},
            {"kulanz", "1"},
            {"anmerkung", "Termin vorher abstimmen"},
            {"rechnung_an_firma", "Demo Nutzfahrzeuge GmbH"},
            {"rechnung_an_tel", "040 1234560"},
            {"mandantid", mandantid},
            {"num_documents", "0"},
            {"num_notices", "2"}};
}

class ReparaturTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        // Tenant 1 with customer number 1000 is the own side in these tests. Orders of tenant 2
        // and vehicles of another tenant name are measured against it.
        session().idMandant = 1;
        session().mandantName = "Demo Nutzfahrzeuge GmbH";
        session().userFullName = "Dora Demo";
        settingsStore().set("Mandant:Mandant", Variant("Demo Nutzfahrzeuge GmbH"));
        settingsStore().set("Mandant:kundennr", Variant("1000"));
        haupt->show();
        workflow::registerWindows();
        // Two inputs carry the class zt_input and one does not. The save test relies on this: the
        // marked ones are sent along, "fremd" is not.
        pages.set("showDetails",
                  "<input class=\"zt_input\" name=\"arbeit_1\" value=\"Bremsen vorne\">"
                  "<input class=\"zt_input\" type=\"checkbox\" name=\"probefahrt\" checked>"
                  "<input name=\"fremd\" value=\"nie gesendet\">");
        service.on("fahrzeuge", "doGetFahrzeug", ztreply::rows({kVehicle}));
        // Differs from R-17 of the shown order, so a test can tell a freshly drawn number from one
        // left over.
        service.on("ReparaturauftragController", "getNextAuftragsnummer",
                   ztreply::rows({{{"nummer", "R-18"}}}));
        // Answers with the id it was asked for, so the recipient shown in the window proves which
        // customer was requested. Street and house number come separately and are joined by the
        // window.
        service.on("KundenController", "getKunde", [](const ClientRequest &r) {
            return ztreply::rows({{{"kdnr", r.param("id_kunde")},
                                   {"firma", "Kunde " + r.param("id_kunde")},
                                   {"strasse", "Kaistraße"},
                                   {"hausnummer", "7"},
                                   {"tel", "040 9"}}});
        });
        // Customer number of the other tenant; it becomes the recipient when the question is
        // answered with Yes.
        service.on("Mandant", "doGetMandantByName", ztreply::rows({{{"kundennr", "2000"}}}));
        service.on("ReparaturauftragController", "saveAuftrag", ztreply::rows({{{"id", "601"}}}));
        service.on("LieferantController", "getLieferant",
                   ztreply::rows({{{"lieferantid", "17"},
                                   {"firma", "Werkstatt Nord"},
                                   {"tel", "040 5"},
                                   {"email", "nord@example.com"}}}));
        // Records the request in place of opening a web module.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
    }
    // The web module hook holds this fixture's pointer, so it must be removed before the fixture
    // is destroyed.
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        WorkflowTest::TearDown();
    }

    reparatur *shared() { return ZTWindow::sharedIfOpen<reparatur>(); }
    // Opens an order for a vehicle in the shared window. The wait matters because a save reads the
    // embedded page, which has to be loaded by then. A failed call is reported but still returns,
    // so callers check for null.
    reparatur *newOrder(qint64 vehicle = 9) {
        EXPECT_TRUE(windows::call("reparatur", "addNewRepair", Variant(vehicle)));
        reparatur *w = shared();
        if (w)
            w->workPage()->waitForLoad();
        return w;
    }
    // Registers the order's reply itself and leaves it in place. A test that wants the order to be
    // missing has to register its own reply after this call, not before.
    reparatur *shownOrder(const char *mandantid, const char *status) {
        service.on("ReparaturauftragController", "getAuftrag",
                   ztreply::rows({order(mandantid, status)}));
        EXPECT_TRUE(windows::call("reparatur", "show_auftrag", Variant("501")));
        reparatur *w = shared();
        if (w)
            w->workPage()->waitForLoad();
        return w;
    }
    static QLineEdit *box(reparatur *w, const char *name) {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Joins the enabled tools in a fixed order, so one comparison covers eight of them and also
    // catches a tool that is on by mistake. An unsaved order gives "Speichern", an order of
    // another tenant an empty string.
    static QString enabledTools(reparatur *w) {
        QStringList on;
        for (const char *key :
             {"Speichern", "Drucken", "mail", "notices", "documents", "merklist", "done", "storno"})
            if (w->toolButton(key)->isEnabled())
                on << key;
        return on.join(u' ');
    }
    // Loads of the embedded page, in order. Their number shows whether a save loaded the page
    // again, and the last one which order it was loaded for.
    std::vector<RecordedRequest> workPages() const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "GET" && r.queryValue("action") == "showDetails")
                out.push_back(r);
        return out;
    }
    // Adds up one per matching request since the test began. Where an action runs more than once,
    // callers note the count beforehand and compare the difference.
    int requestsOf(const char *action) const {
        int n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action() == QLatin1String(action);
        return n;
    }

    WebPages pages{server};
    std::vector<shell::WebModuleRequest> webModules;
};

TEST_F(ReparaturTest, NewOrderTakesTheRecipientByTheVehiclesTenant) {
    // A vehicle of the own tenant takes the own number 1000 without asking. For another tenant's
    // vehicle the user decides: No keeps 1000, Yes takes the number found by that tenant's name,
    // here 2000.
    struct Case {
        const char *name;
        QString vehicleTenant;
        int answer; // 0: no question expected
        QString recipient;
    } const cases[] = {
        {"own tenant", "Demo Nutzfahrzeuge GmbH", 0, "1000"},
        {"other tenant, No", "Nord Trucks AG", ZTBox::vbNo, "1000"},
        {"other tenant, Yes", "Nord Trucks AG", ZTBox::vbYes, "2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Row vehicle = kVehicle;
        // Overwrites the mandant entry, the last one in the row.
        vehicle.back().second = c.vehicleTenant;
        service.on("fahrzeuge", "doGetFahrzeug", ztreply::rows({vehicle}));
        // The question comes up while the order is being opened, so its answer must be waiting by
        // then.
        if (c.answer)
            answers.push(c.answer);
        reparatur *w = newOrder();
        ASSERT_NE(w, nullptr);
        if (c.answer) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_FALSE(answers.asked()[0].translated);
            EXPECT_EQ(answers.asked()[0].title, "Rechnungsempfänger");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbYesNo);
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
        // Text and tag both hold the customer number, and the last request made while opening
        // asked for that same customer.
        EXPECT_EQ(box(w, "id_kunde")->text(), c.recipient);
        EXPECT_EQ(controlTag(box(w, "id_kunde")), c.recipient);
        EXPECT_EQ(service.last().param("id_kunde"), c.recipient);
        EXPECT_EQ(box(w, "rg_telefon")->text(), "040 9");
        EXPECT_EQ(box(w, "rg_strasse")->text(), "Kaistraße 7"); // as every window reads it
        EXPECT_EQ(box(w, "auftragsnr")->text(), "R-18");
        EXPECT_EQ(box(w, "fz_hersteller")->text(), "MAN");
        EXPECT_EQ(box(w, "fzid")->text(), "9");
        EXPECT_EQ(box(w, "wartungsvertragnr")->text(), "WV-33");
        // Follows from has_wv being 1 in the vehicle's row.
        EXPECT_TRUE(w->findChild<QCheckBox *>("wartungsvertrag")->isChecked());
        EXPECT_EQ(box(w, "id_mitarbeiterid")->text(), "Dora Demo");
        EXPECT_EQ(controlTag(box(w, "id_mitarbeiterid")), "4711");
        // Printing, mailing and the rest need an order the server knows, so before the first save
        // there is nothing but saving.
        EXPECT_EQ(enabledTools(w), "Speichern");
        EXPECT_EQ(w->findChild<QLabel *>("status_label")->text(), "offen");
    }
}

TEST_F(ReparaturTest, SaveChecksComeInOrderAndSendNothing) {
    reparatur *w = newOrder();
    ASSERT_NE(w, nullptr);
    // Starts from a form that could be saved, so that each message can be traced to one of the
    // boxes cleared below.
    box(w, "title")->setText("Bremsen");
    w->setLieferant("17");
    struct Case {
        const char *emptied;
        const char *message;
        const char *title;
    } const cases[] = {
        {"lieferantenid", "Bitte erfassen Sie den Lieferanten.", "Lieferant?"},
        {"id_kunde", "Bitte erfassen Sie den Rechnungsempfänger.", "Lieferant?"},
        {"auftragsnr", "Bitte erfassen Sie die Auftragsnummer", "Auftragsnummer"},
        {"title", "Bitte erfassen Sie eine Kurzbeschreibung", "Auftragsbeschreibung"},
    };
    // Each emptied field in turn, the ones checked before it also empty.
    for (const Case &c : cases)
        box(w, c.emptied)->clear();
    // Each save stops at the first empty box, so filling them one by one walks through the checks.
    // With all four empty the supplier is reported; once lieferantenid holds "x" the next save
    // reports id_kunde, and so on. After the last box is filled no further save follows, which is
    // why no saveAuftrag may have been sent.
    for (const Case &c : cases) {
        answers.clear();
        w->toolButton("Speichern")->trigger();
        ASSERT_EQ(answers.asked().size(), 1u) << c.emptied;
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        box(w, c.emptied)->setText("x");
    }
    EXPECT_EQ(requestsOf("saveAuftrag"), 0);
}

TEST_F(ReparaturTest, SaveSendsTheFormAndThePageAndReloadsThePageOnlyTheFirstTime) {
    reparatur *w = newOrder();
    ASSERT_NE(w, nullptr);
    w->setLieferant("17");
    box(w, "title")->setText("Bremsen erneuern");
    // Opening the order has already loaded the page, so the save is judged by the increase and not
    // by the total.
    const size_t pagesBefore = workPages().size();
    w->toolButton("Speichern")->trigger();
    ASSERT_EQ(requestsOf("saveAuftrag"), 1);
    const ClientRequest save = service.last();
    // An empty id tells the server to create the order. The reply's 601 goes into the id box, and
    // the second save sends it, so the same order is updated.
    EXPECT_EQ(save.param("id"), "");
    EXPECT_EQ(save.param("lieferantenid"), "17");
    EXPECT_EQ(save.param("lieferant_email"), "nord@example.com");
    EXPECT_EQ(save.param("id_kunde"), "1000");
    EXPECT_EQ(save.param("title"), "Bremsen erneuern");
    EXPECT_EQ(save.param("wartungsvertrag"), "1");
    // These two values come from the embedded page. The ticked checkbox is sent as "1", and the
    // input without the class stays out.
    EXPECT_EQ(save.param("arbeit_1"), "Bremsen vorne");
    EXPECT_EQ(save.param("probefahrt"), "1");
    EXPECT_FALSE(save.has("fremd"));
    EXPECT_EQ(box(w, "id")->text(), "601");
    EXPECT_EQ(enabledTools(w), "Speichern Drucken mail notices documents merklist done storno");
    w->workPage()->waitForLoad();
    // The page was opened without an order id, so the first save loads it again with 601. The
    // second save changes no id and leaves the page alone.
    ASSERT_EQ(workPages().size(), pagesBefore + 1);
    EXPECT_EQ(recorded::last(workPages()).queryValue("id_auftrag"), "601");

    w->toolButton("Speichern")->trigger();
    EXPECT_EQ(requestsOf("saveAuftrag"), 2);
    EXPECT_EQ(service.last().param("id"), "601");
    w->workPage()->waitForLoad();
    EXPECT_EQ(workPages().size(), pagesBefore + 1);
}

// State 0 is open, 3 is done and 10 is cancelled; a state that is no number is shown as cancelled
// as well. A closed order loses saving, done and storno but can still be printed and mailed.
// Another tenant's order offers none of the tools, even while it is open.
TEST_F(ReparaturTest, ToolbarAndStateFollowTenantAndState) {
    struct Case {
        const char *mandant;
        const char *status;
        const char *tools;
        const char *label;
        QColor colour;
    } const cases[] = {
        {"1", "0", "Speichern Drucken mail notices documents merklist done storno", "offen",
         QColor(255, 255, 255)},
        {"1", "3", "Drucken mail notices documents merklist", "erledigt", QColor(0, 255, 0)},
        {"1", "10", "Drucken mail notices documents merklist", "storniert", QColor(255, 0, 0)},
        {"1", "x", "Drucken mail notices documents merklist", "storniert", QColor(255, 0, 0)},
        {"2", "0", "", "offen", QColor(255, 255, 255)},
    };
    // The cases share one window, so every round also checks that the colour and tools of the
    // previous order were replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mandant) + "/" + c.status);
        reparatur *w = shownOrder(c.mandant, c.status);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(enabledTools(w), QString::fromLatin1(c.tools));
        auto *label = w->findChild<QLabel *>("status_label");
        EXPECT_EQ(label->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(label->palette().color(QPalette::Window), c.colour);
        EXPECT_EQ(box(w, "id_mitarbeiterid")->text(), "Max Muster");
        EXPECT_EQ(controlTag(box(w, "id_mitarbeiterid")), "3");
        EXPECT_EQ(box(w, "rg_firma")->text(), "Demo Nutzfahrzeuge GmbH");
        EXPECT_EQ(box(w, "rg_telefon")->text(), "040 1234560");
        EXPECT_EQ(w->mandantId(), QString::fromLatin1(c.mandant).toLongLong());
        // The counters show by colour whether there is something to see: 0 documents gives grey, 2
        // notices give green.
        EXPECT_EQ(box(w, "num_documents")->palette().color(QPalette::Base), QColor(224, 224, 224));
        EXPECT_EQ(box(w, "num_notices")->palette().color(QPalette::Base), QColor(0, 255, 0));
    }
    EXPECT_EQ(recorded::last(workPages()).queryValue("id_auftrag"), "501");
}

// Order 501 leaves values behind in the shared window, among them kulanz 1, a remark and two
// notices. A new order must start without them.
TEST_F(ReparaturTest, NewOrderAfterAShownOneCarriesNothingOfIt) {
    reparatur *w = shownOrder("1", "0");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(box(w, "id")->text(), "501");
    EXPECT_EQ(newOrder(), w); // the shared window
    w->setLieferant("17");
    box(w, "title")->setText("Neu");
    w->toolButton("Speichern")->trigger();
    const ClientRequest save = service.last();
    ASSERT_EQ(save.action(), "saveAuftrag");
    // If 501 were still sent here, the new order would be saved over the old one.
    EXPECT_EQ(save.param("id"), "");
    EXPECT_EQ(save.param("kulanz"), "0");
    EXPECT_EQ(save.param("anmerkung"), "");
    EXPECT_EQ(save.param("id_status"), "0");
    EXPECT_EQ(save.param("auftragsnr"), "R-18");
    EXPECT_EQ(save.param("num_notices"), "");
}

TEST_F(ReparaturTest, MissingRecordsAndASaveWithoutNumberAreReported) {
    // A vehicle the server does not know: said, and the cleared window offers nothing.
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::emptyData());
    // The window still opens for an unknown vehicle, but not even saving is enabled.
    reparatur *w = newOrder(99);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(answers.texts().empty());
    EXPECT_EQ(answers.texts().back(), "Das Fahrzeug 99 wurde nicht gefunden.");
    EXPECT_EQ(enabledTools(w), "");

    // An order the server does not know: said, and the shown order stays.
    w = shownOrder("1", "0");
    ASSERT_NE(w, nullptr);
    // Has to follow shownOrder, which registers a reply of its own for the same action.
    service.on("ReparaturauftragController", "getAuftrag", ztreply::emptyData());
    answers.clear();
    EXPECT_TRUE(windows::call("reparatur", "show_auftrag", Variant("777")));
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Der Reparaturauftrag 777 wurde nicht gefunden.");
    EXPECT_EQ(box(w, "id")->text(), "501");

    // A save answered without the order's id is not shown as saved.
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::rows({kVehicle}));
    // The reply reports success but brings no id, and the id is what counts: the box stays empty,
    // and saving remains the one enabled tool, so the user can try again.
    service.on("ReparaturauftragController", "saveAuftrag", ztreply::rows({{{"status", "OK"}}}));
    w = newOrder();
    w->setLieferant("17");
    box(w, "title")->setText("Bremsen erneuern");
    answers.clear();
    w->toolButton("Speichern")->trigger();
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_TRUE(answers.texts()[0].startsWith("Der Reparaturauftrag wurde nicht gespeichert"));
    EXPECT_EQ(box(w, "id")->text(), "");
    EXPECT_EQ(enabledTools(w), "Speichern");
}

TEST_F(ReparaturTest, MailQuestionsDecideWhatIsSent) {
    service.on("ReparaturauftragController", "doMail", ztreply::rows({{{"ok", "1"}}}));
    // The first question asks whether to send at all, and No ends it there. The second asks about
    // the costs: Cancel still sends nothing, No sends withCosts 0 and Yes sends 1.
    struct Case {
        std::vector<int> replies;
        const char *withCosts; // nullptr: nothing sent
    } const cases[] = {
        {{ZTBox::vbNo}, nullptr},
        {{ZTBox::vbYes, ZTBox::vbCancel}, nullptr},
        {{ZTBox::vbYes, ZTBox::vbNo}, "0"},
        {{ZTBox::vbYes, ZTBox::vbYes}, "1"},
    };
    reparatur *w = shownOrder("1", "0");
    ASSERT_NE(w, nullptr);
    for (const Case &c : cases) {
        answers.clear();
        for (int r : c.replies)
            answers.push(r);
        // Requests pile up over the cases, the last two of which both send, so the difference is
        // what is compared.
        const int before = requestsOf("doMail");
        w->toolButton("mail")->trigger();
        EXPECT_EQ(requestsOf("doMail") - before, c.withCosts ? 1 : 0);
        EXPECT_EQ(answers.asked()[0].title, "E-Mail Versand?");
        if (c.withCosts) {
            EXPECT_EQ(service.last().param("id_auftrag"), "501");
            EXPECT_EQ(service.last().param("withCosts"), c.withCosts);
            EXPECT_EQ(answers.asked().back().text,
                      "Der Reparaturauftrag wurde erfolgreich versandt");
        }
    }
}

TEST_F(ReparaturTest, DoneAndStornoChangeTheStateOnlyWithoutError) {
    // The first two cases succeed and close the order. The third repeats "done" with a server
    // error, after which the order must still be open.
    struct Case {
        const char *tool;
        const char *action;
        const char *title;
        bool fails;
        const char *label;
    } const cases[] = {
        {"done", "doDone", "Auftag erledigt?", false, "erledigt"},
        {"storno", "doStorno", "Auftag stornieren?", false, "storniert"},
        {"done", "doDone", "Auftag erledigt?", true, "offen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Shown anew in each round because the previous one may have left the order closed.
        reparatur *w = shownOrder("1", "0");
        ASSERT_NE(w, nullptr);
        service.on("ReparaturauftragController", c.action,
                   c.fails ? ztreply::error(5, "gesperrt") : ztreply::emptyData());
        const int before = requestsOf(c.action);
        answers.clear();
        // The tool is triggered twice per case. Cancel must send nothing, and OK then sends
        // exactly one request, so the confirmation really decides.
        answers.push(ZTBox::vbCancel);
        w->toolButton(c.tool)->trigger();
        EXPECT_EQ(requestsOf(c.action), before);
        answers.push(ZTBox::vbOK);
        w->toolButton(c.tool)->trigger();
        EXPECT_EQ(requestsOf(c.action), before + 1);
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(service.last().param("id_auftrag"), "501");
        EXPECT_EQ(w->findChild<QLabel *>("status_label")->text(), QString::fromLatin1(c.label));
        // The same flag serves as the expected value: after a failure the three tools stay
        // enabled, after a success they are off. Printing stays possible either way.
        for (const char *key : {"Speichern", "done", "storno"})
            EXPECT_EQ(w->toolButton(key)->isEnabled(), c.fails) << key;
        EXPECT_TRUE(w->toolButton("Drucken")->isEnabled());
    }
}

TEST_F(ReparaturTest, SupplierCallbackIgnoresIdsThatAreNoIdAndWebModulesNameTheOrder) {
    reparatur *w = shownOrder("1", "0");
    ASSERT_NE(w, nullptr);
    // Zero, a negative number, an empty text and a word are no supplier ids. They are dropped
    // before a request is made, and the supplier already shown remains.
    for (const char *bad : {"0", "-3", "", "x"}) {
        w->setLieferant(bad);
        EXPECT_EQ(requestsOf("getLieferant"), 0) << bad;
    }
    EXPECT_EQ(box(w, "lieferant_firma")->text(), "Werkstatt Nord");
    // Called by name through the meta-object system, so setLieferant has to stay invokable with
    // one QString; renaming it or changing its parameter would compile and fail here.
    EXPECT_TRUE(QMetaObject::invokeMethod(w, "setLieferant", Q_ARG(QString, "17")));
    EXPECT_EQ(requestsOf("getLieferant"), 1);
    EXPECT_EQ(box(w, "lieferant_telefon")->text(), "040 5");

    w->toolButton("notices")->trigger();
    w->toolButton("documents")->trigger();
    w->toolButton("merklist")->trigger();
    // Recorded in the order of the three triggers: notices, documents, merklist.
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=reparatur&object_id=501");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Reparaturauftrag R-17");
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_EQ(recorded::at(webModules, 1).title, "Dokumente zu Reparaturauftrag R-17");
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doEdit");
    // This module takes the order as id_object, where the notices use object_id. Its title names
    // the id 501 and not the number R-17, and it opens in a window of its own, 500 pixels wide,
    // given in twips.
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=reparatur&id_object=501");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Merkzettel Reparaturauftrag 501");
    EXPECT_FALSE(recorded::at(webModules, 2).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
}

TEST_F(ReparaturTest, PrintAsksForTheMaximumCostsAndACancelPrintsNothing) {
    reparatur *w = shownOrder("1", "0");
    ASSERT_NE(w, nullptr);
    // Counts requests of every kind after the window has finished loading, so a Cancel that
    // fetched even a page would show up.
    const size_t before = server.requestCount();
    answers.push(ZTBox::vbCancel);
    w->toolButton("Drucken")->trigger();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Druck mit maximalen Kosten?");
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(ReparaturTest, SupplierListHandsItsSupplierBack) {
    reparatur *w = newOrder();
    ASSERT_NE(w, nullptr);
    w->findChild<QPushButton *>("btnLieferant")->click();
    Lieferanten *suppliers = ZTWindow::sharedIfOpen<Lieferanten>();
    ASSERT_NE(suppliers, nullptr);
    suppliers->setFieldText(Lieferanten::kNumber, "17");
    // Taking over the supplier hands its number back to the order window, which then asks the
    // server for the rest. That is why the last request is getLieferant and the mail address is
    // filled although just the number was entered.
    suppliers->uebernehmen();
    EXPECT_EQ(service.last().action(), "getLieferant");
    EXPECT_EQ(box(w, "lieferantenid")->text(), "17");
    EXPECT_EQ(box(w, "lieferant_email")->text(), "nord@example.com");
}

TEST_F(ReparaturTest, UserWritesAndSavesARepairOrder) {
    reparatur *w = newOrder();
    ASSERT_NE(w, nullptr);
    w->setLieferant("17");
    QLineEdit *title = box(w, "title");
    title->setFocus();
    // Here the input arrives as key presses and a mouse click, so the path through the real
    // widgets is covered where other tests set texts and trigger actions directly.
    QTest::keyClicks(title, "Reifenwechsel");
    QTest::keyClicks(w->findChild<QPlainTextEdit *>("anmerkung"), "Winterreifen montieren");
    auto *toolbar = w->findChild<QToolBar *>("Toolbar1");
    // An action has no area to click on; widgetForAction gives the button that the toolbar made
    // for it.
    QTest::mouseClick(toolbar->widgetForAction(w->toolButton("Speichern")), Qt::LeftButton);
    ASSERT_EQ(requestsOf("saveAuftrag"), 1);
    EXPECT_EQ(service.last().param("title"), "Reifenwechsel");
    EXPECT_EQ(service.last().param("anmerkung"), "Winterreifen montieren");
    EXPECT_EQ(box(w, "id")->text(), "601");
}

TEST_F(ReparaturTest, FreshWindowPerShownOrderAndNoneForAMissingOrder) {
    service.on("ReparaturauftragController", "getAuftrag", ztreply::rows({order("1", "0")}));
    // With the prefix "new:" each call gets its own window, even for the same order, whereas the
    // plain name reuses the shared one.
    EXPECT_TRUE(windows::call("new:reparatur", "show_auftrag", Variant("501")));
    EXPECT_TRUE(windows::call("new:reparatur", "show_auftrag", Variant("501")));
    EXPECT_EQ(haupt->findChildren<reparatur *>().size(), 2);
    service.on("ReparaturauftragController", "getAuftrag", ztreply::emptyData());
    // The call counts as handled although the order does not exist, but its window must not stay:
    // after settle() there are still the two from before. An id of -1 is turned down by the call
    // itself.
    EXPECT_TRUE(windows::call("new:reparatur", "show_auftrag", Variant("502")));
    settle();
    EXPECT_EQ(haupt->findChildren<reparatur *>().size(), 2);
    EXPECT_FALSE(windows::call("new:reparatur", "show_auftrag", Variant("-1")));
}

} // namespace
