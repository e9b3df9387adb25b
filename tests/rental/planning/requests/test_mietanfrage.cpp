/*
 * Drives the rental request window and its search list against canned server replies, and checks
 * what is shown, what is enabled and what is sent. A test usually adjusts a fixture string or a
 * stub, opens a window through a helper, acts on it by toolbar key, menu key or button, then reads
 * the controls and the recorded requests. The stubs read the fixture strings when a request
 * arrives, so a change takes effect on the next load. Message boxes are answered from a queue and
 * the note dialog by a hook, which must both be set before the action that opens them. The list
 * tests build on the request fixture, since the list opens request windows.
 */
#include "rental/planning/planning_fixture.h"

#include "core/today.h"
#include "net/module4_rights.h"
#include "rental/planning/mietanfrage.h"
#include "rental/planning/mietanfragen_list.h"
#include "rental/planning/mietangebot.h"
#include "rental/planning/registration.h"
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
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// A request of 5 March 2024 as the server stores it.
ztreply::Row storedRequest(const QString &id, const char *state, const char *employee = "12") {
    // The values are text, as in a server reply. The date carries a time, which matters to the
    // subjects: a note shows it as 05.03.2024, while closing puts the stored text in unchanged.
    return {{"id", id},
            {"datum", "2024-03-05 09:15:00"},
            {"crm_status", state},
            {"id_mandant", "3"},
            {"mandant", "Muster Vermietung GmbH"},
            {"id_type", "1"},
            {"id_mitarbeiter", employee},
            {"mitarbeiter", "Karl Klein"},
            {"id_kunde", "10042"},
            {"kunde", "10042"},
            {"freiekdnr", "K-42"},
            {"firma", "Nordbau GmbH"},
            {"strasse", "Hafenstr. 1"},
            {"plz", "20457"},
            {"ort", "Hamburg"},
            {"land", "D"},
            {"ansprechpartner", "Frau Nord"},
            {"telefon", "040 123"},
            {"fax", "040 124"},
            {"email", "nord@example.com"},
            {"fahrzeug", "Sattelzug"},
            {"anfrage", "Ab Mai"},
            {"mietbeginn", "01.05."},
            {"mietende", "31.05."}};
}

// Shared setup for request windows. The members at the end are the knobs: tests assign them to
// change what the stubs answer, without registering a new stub.
class RequestTest : public PlanningTest {
protected:
    // The base class has to run first, because the settings store and the service used below
    // belong to it. The three mail texts are what the note dialog is preset with for a mail, a
    // successful close and a rejection.
    void SetUp() override {
        PlanningTest::SetUp();
        settingsStore().set(QStringLiteral("EMail:Mietanfrage:Notice"), Variant("Guten Tag,"));
        settingsStore().set(QStringLiteral("EMail:Mietanfrage:Success"), Variant("Vielen Dank"));
        settingsStore().set(QStringLiteral("EMail:Mietanfrage:Reject"), Variant("Leider nein"));
        // The id is echoed from the request, so loading 42 and then 43 gives two windows with
        // different numbers. State and employee are read at call time, which lets a test set them
        // after SetUp but before it loads.
        service.on("MietanfrageController", "doGetMietanfrage", [this](const ClientRequest &r) {
            return ztreply::rows({storedRequest(r.param("id"), state.c_str(), employee.c_str())});
        });
        // A save is answered with 42 whatever was sent, so a new request turns into number 42
        // after its first save.
        service.on("MietanfrageController", "doSaveMietanfrage", ztreply::rows({{{"id", "42"}}}));
        // Captures the fixture instead of a finished reply, so the closing test can swap the
        // answer for each of its cases.
        service.on("MietanfrageController", "hasOffer",
                   [this](const ClientRequest &) { return offerReply; });
        service.on("NoticesController", "addCrmNotice", ztreply::rows({{{"id", "1"}}}));
        // The row order matters to the picker test: dialog row 0 is tenant 3, the one a new
        // request starts with, and row 1 is tenant 4.
        service.on("mandant", "doGetList",
                   ztreply::rows({{{"mandant", "Muster Vermietung GmbH"}, {"mandantid", "3"}},
                                  {{"mandant", "Demo Logistik Nord GmbH"}, {"mandantid", "4"}}}));
        service.on("MitarbeiterController", "getList",
                   ztreply::rows({{{"fullname", "Karl Klein"}, {"mitarbeiterid", "12"}}}));
        rentalplanning::registerWindows();
    }
    void TearDown() override {
        // The hook holds a reference to a Shown that lives in the test body and is gone by now. It
        // is dropped before the base teardown so that no later dialog writes to it.
        crmNotice::setShowHook({});
        PlanningTest::TearDown();
    }

    // A window for a request that has no number yet: the state before the first save.
    mietanfrage *fresh() {
        mietanfrage *w = mietanfrage::create();
        w->createMietanfrage();
        return w;
    }
    // A window filled from the doGetMietanfrage stub. It costs one load request, so tests that
    // count loads take their starting count after this call.
    mietanfrage *loaded(const char *id = "42") {
        mietanfrage *w = mietanfrage::create();
        w->showAnfrage(QString::fromLatin1(id));
        return w;
    }
    // Gives nullptr when no combo box has this object name, and the callers use the result
    // unchecked, so renaming a control ends in a crash here and not in a failed expectation.
    static QComboBox *combo(QWidget *w, const char *name) {
        return w->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    // The leading :: is needed: inside the class the member hides the free function of the same
    // name, and without it the call would not find the overload for one widget.
    static QString boxText(QWidget *w, const char *name) {
        return ::boxText(w->findChild<QWidget *>(QString::fromLatin1(name)));
    }
    // The button keys that are enabled, in toolbar order.
    static QStringList enabledKeys(mietanfrage *w) {
        // Comparing the whole list checks both sides at once: the expected keys are enabled and
        // the others named here are not. A new button has to be added to the list to be covered.
        QStringList out;
        for (const char *key : {"save", "offer", "crm_note", "crm_mail", "doneBtn", "notices",
                                "documents", "merkliste"})
            if (w->button(QString::fromLatin1(key))->isEnabled())
                out << QString::fromLatin1(key);
        return out;
    }
    // The next note dialog: what it was preset with, then OK or cancel.
    struct Shown {
        // Holds the presets as the dialog showed them, copied before the answer changes the note.
        QString subject, note, receiver;
        bool mail = false;
        // Stays false when no dialog came up, which is how tests prove that an action was refused.
        bool opened = false;
    };
    // Must be called before the action that opens the dialog. The hook keeps a reference to seen,
    // so seen has to outlive that action, and it stays in place for later dialogs until another
    // call replaces it.
    void answerNotice(Shown &seen, bool ok) {
        crmNotice::setShowHook([&seen, ok](crmNotice &d) {
            seen.opened = true;
            seen.subject = d.findChild<QLineEdit *>("subject")->text();
            seen.note = d.findChild<QPlainTextEdit *>("crmnote")->toPlainText();
            seen.receiver = d.findChild<QLineEdit *>("reciever")->text();
            seen.mail = d.findChild<QCheckBox *>("send_mail")->isChecked();
            if (ok) {
                // Typed only after seen.note was read, so tests compare the preset and not this
                // text.
                d.findChild<QPlainTextEdit *>("crmnote")->setPlainText(
                    QStringLiteral("Kunde angerufen, Angebot folgt morgen früh."));
                d.findChild<QPushButton *>("Command1")->click();
            } else {
                d.findChild<QPushButton *>("Command2")->click();
            }
        });
    }
    // Counts since the start of the test, so callers compare a difference: one more load means
    // that the window fetched its request again.
    size_t loads() const { return requestsOf("MietanfrageController", "doGetMietanfrage").size(); }

    // Code 16 is an open state in which the tenant can no longer be picked; see the table in
    // TheToolbarFollowsTheState.
    std::string state = "16";
    std::string employee = "12";
    // By default the request has an offer, so closing it as successful asks no question.
    std::string offerReply = ztreply::rows({{{"hasOffer", "1"}}});
    ZTBoxAnswers answers;
};

TEST_F(RequestTest, ANewRequestStartsWithTodayTheUserAndOnlyTheSave) {
    // Pins the date only. The time of day still runs, which is why the pattern below fixes
    // 2024-03-05 but accepts any digits for the time.
    TodayForTests pin(QDate(2024, 3, 5));
    mietanfrage *w = fresh();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Mietanfrage");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024-03-05 \\d\\d:\\d\\d:\\d\\d$"))
                    .match(text(w, "datum"))
                    .hasMatch())
        << text(w, "datum").toStdString();
    EXPECT_EQ(combo(w, "crm_status")->currentText(), "Neu");
    // Index -1 means that no channel is chosen. The user has to pick one, and the save refuses
    // until that is done.
    EXPECT_EQ(combo(w, "id_type")->currentIndex(), -1);
    EXPECT_EQ(text(w, "id_mandant"), "Muster Vermietung GmbH");
    // The box shows the name and the tag carries the number. The save sends the tag, so both have
    // to be kept in step.
    EXPECT_EQ(controlTag(edit(w, "id_mandant")), "3");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711");
    EXPECT_TRUE(w->findChild<QPushButton *>("Command1")->isVisible());
    EXPECT_EQ(enabledKeys(w), QStringList{"save"});
    EXPECT_EQ(combo(w, "id_type")->itemText(6), QString::fromUtf8("Online-Mietbörse"));
    // Actions that need the number send nothing before the first save.
    for (const char *key : {"offer", "crm_note", "crm_mail", "notices", "documents", "merkliste"})
        w->toolbarClick(QString::fromLatin1(key));
    // The closing menu needs the number as well, so it must not even ask the server whether an
    // offer exists.
    w->menuClick("done");
    EXPECT_TRUE(webModules.empty());
    EXPECT_TRUE(requestsOf("MietanfrageController", "hasOffer").empty());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

TEST_F(RequestTest, TheToolbarFollowsTheState) {
    // Codes 1 and 16 are open, and only 1 still allows another tenant. The other four are closed:
    // no offer and no further closing, but saving, notes and the web modules stay available.
    struct Case {
        const char *code;
        bool open;     // doneBtn and offer
        bool newState; // the tenant picker
    } const cases[] = {
        {"1", true, true},     {"16", true, false},   {"256", false, false},
        {"512", false, false}, {"128", false, false}, {"32", false, false},
    };
    for (const Case &c : cases) {
        // Has to come before the load, because the stub reads the state when the window asks for
        // its data.
        state = c.code;
        QPointer<mietanfrage> w = loaded();
        EXPECT_EQ(
            recorded::last(requestsOf("MietanfrageController", "doGetMietanfrage")).param("id"),
            "42");
        EXPECT_EQ(controlTag(combo(w, "crm_status")).isEmpty(), false);
        // The item data holds the server's code, so this proves that the code was mapped to the
        // right entry and not just that some entry is selected.
        EXPECT_EQ(combo(w, "crm_status")->currentData().toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(w->button("doneBtn")->isEnabled(), c.open) << c.code;
        EXPECT_EQ(w->button("offer")->isEnabled(), c.open) << c.code;
        EXPECT_EQ(w->findChild<QPushButton *>("Command1")->isVisible(), c.newState) << c.code;
        for (const char *key :
             {"save", "crm_note", "crm_mail", "notices", "documents", "merkliste"})
            EXPECT_TRUE(w->button(QString::fromLatin1(key))->isEnabled()) << c.code << key;
        EXPECT_EQ(text(w, "id_mitarbeiter"), "Karl Klein");
        EXPECT_EQ(boxText(w, "firma"), "Nordbau GmbH");
        EXPECT_EQ(combo(w, "id_type")->currentIndex(), 1);
        w->closeWindow();
    }
}

TEST_F(RequestTest, AnEmployeeZeroShowsAnEmptyBox) {
    // The reply still carries the name Karl Klein. The number decides: with 0 the name is ignored
    // and the box stays empty, while the tag keeps the 0.
    employee = "0";
    mietanfrage *w = loaded();
    EXPECT_EQ(text(w, "id_mitarbeiter"), "");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "0");
}

// A request the server does not know is reported: no blank window with a
// save that would make a new request of it, and a shown one stays as it was.
TEST_F(RequestTest, AnUnknownRequestIsReportedAndOpensNoWindow) {
    service.on("MietanfrageController", "doGetMietanfrage", ztreply::emptyData());
    // A QPointer, because the window may delete itself when the load finds nothing. A plain
    // pointer could dangle in the check below.
    QPointer<mietanfrage> w = mietanfrage::create();
    answers.clear();
    w->showAnfrage("404");
    // Runs deletions queued with deleteLater, which would otherwise wait for an event loop. After
    // that either outcome is accepted: the window is gone, or it exists but is hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Unter dieser Nummer wurde keine Mietanfrage gefunden\r\n404");
    EXPECT_EQ(answers.asked()[0].title, "Keine Mietanfrage gefunden");

    // Second half: a window that is already visible and has input. The failed load must leave both
    // alone.
    mietanfrage *typed = fresh();
    typed->findChild<QPlainTextEdit *>("firma")->setPlainText("Nordbau GmbH");
    typed->showAnfrage("404");
    EXPECT_TRUE(typed->isVisible());
    EXPECT_EQ(boxText(typed, "firma"), "Nordbau GmbH");
    // The answers are not cleared in between, so 2 is the first message plus one for this call.
    EXPECT_EQ(answers.asked().size(), 2u);
}

TEST_F(RequestTest, TheSaveChecksTenantChannelAndCompanyInThatOrder) {
    mietanfrage *w = fresh();
    // A new request comes with a tenant preset, so it is removed to reach the first check.
    edit(w, "id_mandant")->clear();
    // The steps build on each other in one window: each fills the field the previous message asked
    // for, so the next check in line is the one that speaks.
    struct Step {
        std::function<void()> fill;
        const char *message; // nullptr: saved
    } const steps[] = {
        {[] {}, "Bitte wählen Sie den bearbeitenden Mandanten aus"},
        {[w] { edit(w, "id_mandant")->setText("Muster Vermietung GmbH"); },
         "Bitte wählen Sie die Quelle aus"},
        {[w] { combo(w, "id_type")->setCurrentIndex(3); }, "Bitte erfassen Sie die Firma"},
        // Not trimmed: a blank is a company.
        {[w] { w->findChild<QPlainTextEdit *>("firma")->setPlainText(" "); }, nullptr},
    };
    for (const Step &s : steps) {
        // Cleared before each step, so the count below covers one save. After the loop the list is
        // empty only if the last step asked nothing.
        answers.clear();
        s.fill();
        w->anfrageSpeichern();
        if (s.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(s.message));
            EXPECT_EQ(answers.asked()[0].title, "Fehler");
            EXPECT_TRUE(requestsOf("MietanfrageController", "doSaveMietanfrage").empty());
        }
    }
    EXPECT_TRUE(answers.asked().empty());
    ASSERT_EQ(requestsOf("MietanfrageController", "doSaveMietanfrage").size(), 1u);
}

TEST_F(RequestTest, TheSaveSendsTheControlsInOrderAndLocksTheChannel) {
    mietanfrage *w = fresh();
    combo(w, "id_type")->setCurrentIndex(2);
    w->findChild<QPlainTextEdit *>("firma")->setPlainText("Nordbau GmbH");
    edit(w, "email")->setText("nord@example.com");
    w->anfrageSpeichern();
    const ClientRequest first =
        recorded::last(requestsOf("MietanfrageController", "doSaveMietanfrage"));
    // Compares names and order together, so a parameter that is added, dropped or moved fails
    // here.
    EXPECT_EQ(
        callerParams(first),
        QStringList({"crm_status", "id_mitarbeiter",  "id_mandant", "id_kunde", "id",    "mietende",
                     "mietbeginn", "anfrage",         "fahrzeug",   "id_type",  "email", "fax",
                     "telefon",    "datum",           "firma",      "strasse",  "plz",   "ort",
                     "land",       "ansprechpartner", "freiekdnr"}));
    EXPECT_EQ(first.param("crm_status"), "1");
    EXPECT_EQ(first.param("id_mitarbeiter"), "4711");
    EXPECT_EQ(first.param("id_mandant"), "3");
    // An empty customer box is sent as 0, while the empty number below is sent as empty text and
    // marks a request that is still to be created.
    EXPECT_EQ(first.param("id_kunde"), "0");
    EXPECT_EQ(first.param("id"), "");
    EXPECT_EQ(first.param("id_type"), "2");
    EXPECT_EQ(first.param("firma"), "Nordbau GmbH");
    // The number from the reply goes into the window. The second save below sends it, which makes
    // it an update of 42 and not another new request.
    EXPECT_EQ(text(w, "id"), "42");
    EXPECT_FALSE(combo(w, "id_type")->isEnabled());
    EXPECT_TRUE(w->button("crm_note")->isEnabled());

    w->anfrageSpeichern();
    EXPECT_EQ(recorded::last(requestsOf("MietanfrageController", "doSaveMietanfrage")).param("id"),
              "42");
    // A request opened from the list keeps its channel open.
    EXPECT_TRUE(combo(loaded(), "id_type")->isEnabled());
}

TEST_F(RequestTest, AFailedSaveKeepsTheInput) {
    // Two kinds of failure: the server answers with an error, or it cannot be reached. The second
    // comes last because both changes last for the rest of the test.
    const std::function<void()> failures[] = {
        [this] {
            service.on("MietanfrageController", "doSaveMietanfrage", ztreply::error(3, "kaputt"));
        },
        [this] { serverGone(); },
    };
    for (const auto &fail : failures) {
        mietanfrage *w = fresh();
        combo(w, "id_type")->setCurrentIndex(0);
        w->findChild<QPlainTextEdit *>("firma")->setPlainText("Nordbau GmbH");
        // Called after the window is open and filled, so that only the save meets the failure.
        fail();
        // The errors add up over both passes, so the check is for exactly one more.
        const size_t errors = shown.errors.size();
        w->anfrageSpeichern();
        EXPECT_EQ(shown.errors.size(), errors + 1);
        EXPECT_EQ(text(w, "id"), "");
        EXPECT_TRUE(combo(w, "id_type")->isEnabled());
        EXPECT_EQ(boxText(w, "firma"), "Nordbau GmbH");
        // Still only the save, as before the attempt: without a number the other actions have
        // nothing to refer to, and the user can try again.
        EXPECT_EQ(enabledKeys(w), QStringList{"save"});
        w->closeWindow();
    }
}

TEST_F(RequestTest, ASaveAnswerWithoutANumberIsReported) {
    // Four replies that report no error but give no usable number: empty, zero, not numeric, and
    // no row at all. They must be treated alike, since a window without a valid number would
    // create a second request on the next save.
    for (const std::string &reply : {ztreply::rows({{{"id", ""}}}), ztreply::rows({{{"id", "0"}}}),
                                     ztreply::rows({{{"id", "abc"}}}), ztreply::emptyData()}) {
        SCOPED_TRACE(reply);
        service.on("MietanfrageController", "doSaveMietanfrage", reply);
        mietanfrage *w = fresh();
        combo(w, "id_type")->setCurrentIndex(0);
        w->findChild<QPlainTextEdit *>("firma")->setPlainText("Nordbau GmbH");
        // Hides the fixture's member of the same name, so the boxes are counted for this pass
        // alone.
        ZTBoxAnswers answers;
        w->toolbarClick("save");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Der Server hat keine Nummer der Mietanfrage zurückgegeben. Die Mietanfrage "
                  "wurde nicht gespeichert.");
        EXPECT_EQ(answers.asked()[0].title, "Mietanfrage");
        EXPECT_EQ(text(w, "id"), "");
        EXPECT_TRUE(combo(w, "id_type")->isEnabled());
        EXPECT_EQ(enabledKeys(w), QStringList{"save"});
        w->closeWindow();
    }
}

TEST_F(RequestTest, TheTenantPickerResetsTheEmployeeOnlyForAnotherTenant) {
    // The steps share this window and depend on their order: the first two must leave tenant 3 in
    // place so that the third is a real change.
    mietanfrage *w = fresh();
    // Row 0 is tenant 3, which is already set, so the employee must survive the choice.
    chooseDialogRow(0); // the same tenant
    w->findChild<QPushButton *>("Command1")->click();
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711");

    chooseDialogRow(-1); // cancelled
    w->findChild<QPushButton *>("Command1")->click();
    EXPECT_EQ(text(w, "id_mandant"), "Muster Vermietung GmbH");

    // Row 1 is tenant 4. The employee in charge belonged to the former tenant, so name and number
    // are reset together.
    chooseDialogRow(1);
    w->findChild<QPushButton *>("Command1")->click();
    EXPECT_EQ(text(w, "id_mandant"), "Demo Logistik Nord GmbH");
    EXPECT_EQ(controlTag(edit(w, "id_mandant")), "4");
    // No employee in charge: an empty box, as a loaded request with none shows.
    EXPECT_EQ(text(w, "id_mitarbeiter"), "");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "0");

    chooseDialogRow(0);
    w->findChild<QPushButton *>("Command5")->click();
    // The employee list is asked for by the tenant's name and not by its number, so the box text
    // has to be current as well as the tag.
    EXPECT_EQ(recorded::last(requestsOf("MitarbeiterController", "getList")).param("mandant"),
              "Demo Logistik Nord GmbH");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Karl Klein");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "12");
}

TEST_F(RequestTest, TheCustomerPickerCopiesTheCustomerButNotTheContact) {
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "10077"},
                               {"freiekdnr", "K-77"},
                               {"firma", "Elbe Bau KG"},
                               {"strasse", "Deich"},
                               {"hausnummer", "2"},
                               {"plz", "21029"},
                               {"ort", "Hamburg"},
                               {"land", "D"},
                               {"email", "elbe@example.com"},
                               {"fax", "040 9"},
                               {"tel", "040 8"}}}));
    mietanfrage *w = fresh();
    edit(w, "ansprechpartner")->setText("Herr Elbe");
    // The picker's answer when the user cancels. It must not be taken for a customer, so the box
    // stays empty.
    customerAnswer = QStringLiteral("False");
    w->findChild<QPushButton *>("Command2")->click();
    EXPECT_EQ(text(w, "id_kunde"), "");

    // The number stands before the #. It is used to fetch the customer, whose fields then fill the
    // window.
    customerAnswer = QStringLiteral("10077#Elbe Bau KG");
    w->findChild<QPushButton *>("Command2")->click();
    EXPECT_EQ(text(w, "id_kunde"), "10077");
    EXPECT_EQ(controlTag(edit(w, "id_kunde")), "10077");
    EXPECT_EQ(text(w, "freiekdnr"), "K-77");
    EXPECT_EQ(boxText(w, "firma"), "Elbe Bau KG");
    // Street and house number arrive as two fields and are joined with a blank: "Deich" and "2"
    // give "Deich 2".
    EXPECT_EQ(text(w, "strasse"), "Deich 2"); // as the offer and the contract read it
    EXPECT_EQ(text(w, "telefon"), "040 8");
    EXPECT_EQ(text(w, "fax"), "040 9");
    EXPECT_EQ(text(w, "email"), "elbe@example.com");
    // The customer reply has no contact, so the name typed before has to survive the copy.
    EXPECT_EQ(text(w, "ansprechpartner"), "Herr Elbe");
}

TEST_F(RequestTest, TheOfferTakesTheCustomerAndTheRequest) {
    service.on("KundenController", "getKunde", ztreply::rows({{{"kdnr", "10042"}}}));
    mietanfrage *w = loaded();
    edit(w, "id_kunde")->clear(); // no known customer: the values go over
    w->toolbarClick("offer");
    // The offer opens in its shared window, so it can be looked up afterwards without a handle
    // from the click.
    Mietangebot *offer = ZTWindow::sharedIfOpen<Mietangebot>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    // Ties the offer to its request by number; the fields below are copies.
    EXPECT_EQ(offer->anfrageId(), 42);
    EXPECT_EQ(::boxText(offer->findChild<QWidget *>("firma")), "Nordbau GmbH");
    EXPECT_EQ(text(offer, "strasse"), "Hafenstr. 1");
    // Some fields have other names in the offer: telefon becomes kunde_telefon, email becomes
    // kunde_email and ansprechpartner becomes vertretendurch.
    EXPECT_EQ(text(offer, "kunde_telefon"), "040 123");
    EXPECT_EQ(text(offer, "kunde_email"), "nord@example.com");
    EXPECT_EQ(text(offer, "freiekdnr"), "K-42");
    EXPECT_EQ(text(offer, "vertretendurch"), "Frau Nord");
}

TEST_F(RequestTest, ANoteCarriesTheTranslatedSubjectAndReloads) {
    mietanfrage *w = loaded();
    struct Case {
        const char *key;
        const char *note;
        bool mail;
    } const cases[] = {{"crm_note", "", false}, {"crm_mail", "Guten Tag,", true}};
    // Both keys open the same dialog. They differ in the preset text and in whether the mail box
    // is ticked, and the ticked box is sent as as_mail 1.
    for (const Case &c : cases) {
        const size_t before = loads();
        Shown seen;
        answerNotice(seen, true);
        w->toolbarClick(QString::fromLatin1(c.key));
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.subject, "[Mietanfrage #42] Ihre Anfrage vom 05.03.2024");
        EXPECT_EQ(seen.note, QString::fromUtf8(c.note));
        EXPECT_EQ(seen.mail, c.mail);
        EXPECT_EQ(seen.receiver, "nord@example.com");
        const ClientRequest saved = recorded::last(requestsOf("NoticesController", "addCrmNotice"));
        EXPECT_EQ(saved.param("object"), "mietanfragen");
        EXPECT_EQ(saved.param("object_id"), "42");
        // A plain note leaves the state alone: the 16 that was loaded is sent back.
        EXPECT_EQ(saved.param("crm_status"), "16");
        EXPECT_EQ(saved.param("as_mail"), c.mail ? "1" : "0");
        EXPECT_EQ(loads(), before + 1);
    }
    // Cancel: the dialog opens, but no note is stored and the request is not fetched again.
    const size_t before = loads();
    const size_t notes = requestsOf("NoticesController", "addCrmNotice").size();
    Shown seen;
    answerNotice(seen, false);
    w->toolbarClick("crm_note");
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(requestsOf("NoticesController", "addCrmNotice").size(), notes);
    EXPECT_EQ(loads(), before);
}

TEST_F(RequestTest, ClosingAsksForAnOfferOnlyWhenSuccessfulAndMissing) {
    // Only done asks about an offer. A 1 in hasOffer skips the question; a 0, a missing field, no
    // data or an error all count as no offer, and the answer no then stops before the dialog. Done
    // sends 128, cancel 256 and denied 512. Only the rejection is preset as a mail, and denied
    // starts with an empty note.
    struct Case {
        const char *what;
        const char *key;
        std::string offer;           // reply of hasOffer
        std::optional<int> question; // the answer given, none when not asked
        bool dialog;
        const char *note;
        bool mail;
        const char *state;
    } const cases[] = {
        {"with an offer", "done", ztreply::rows({{{"hasOffer", "1"}}}), std::nullopt, true,
         "Vielen Dank", false, "128"},
        {"without, yes", "done", ztreply::rows({{{"hasOffer", "0"}}}), ZTBox::vbYes, true,
         "Vielen Dank", false, "128"},
        {"without, no", "done", ztreply::rows({{{"hasOffer", "0"}}}), ZTBox::vbNo, false, "", false,
         ""},
        {"no field", "done", ztreply::rows({{{"other", "1"}}}), ZTBox::vbNo, false, "", false, ""},
        {"no data", "done", ztreply::emptyData(), ZTBox::vbNo, false, "", false, ""},
        {"failing test", "done", ztreply::error(3, "kaputt"), ZTBox::vbNo, false, "", false, ""},
        {"rejected", "cancel", "", std::nullopt, true, "Leider nein", true, "256"},
        {"declined", "denied", "", std::nullopt, true, "", false, "512"},
    };
    for (const Case &c : cases) {
        mietanfrage *w = loaded();
        offerReply = c.offer;
        answers.clear();
        // Queued before the click, because the question is asked and answered inside menuClick.
        if (c.question)
            answers.push(*c.question);
        Shown seen;
        answerNotice(seen, true);
        // Taken after loaded(), whose own request would otherwise be counted as the reload.
        const size_t before = loads();
        w->menuClick(QString::fromLatin1(c.key));
        const bool asked = !answers.asked().empty();
        EXPECT_EQ(asked, c.question.has_value()) << c.what;
        if (asked) {
            EXPECT_EQ(answers.asked()[0].text,
                      QString::fromUtf8("Es wurde kein Angebot erfasst. Trotzdem abschließen?"));
            EXPECT_EQ(answers.asked()[0].title, "Angebot erfassen?");
        }
        EXPECT_EQ(seen.opened, c.dialog) << c.what;
        if (c.dialog) {
            // The stored date text goes in as it is, unlike in the subject of a note.
            EXPECT_EQ(seen.subject, "[Mietanfrage #42] Ihre Anfrage vom 2024-03-05 09:15:00");
            EXPECT_EQ(seen.note, QString::fromUtf8(c.note)) << c.what;
            EXPECT_EQ(seen.mail, c.mail) << c.what;
            EXPECT_EQ(
                recorded::last(requestsOf("NoticesController", "addCrmNotice")).param("crm_status"),
                QString::fromLatin1(c.state));
            // Confirming the dialog fetches the request once more, so the window shows what the
            // server has now.
            EXPECT_EQ(loads(), before + 1);
        } else {
            EXPECT_EQ(loads(), before);
        }
        w->closeWindow();
    }
    EXPECT_EQ(recorded::last(requestsOf("MietanfrageController", "hasOffer")).param("id"), "42");
    // Keys the menu does not know do nothing.
    mietanfrage *w = loaded();
    Shown seen;
    answerNotice(seen, true);
    w->menuClick("other");
    // Code 16 is not one of the three closing states, so setting it directly opens no dialog
    // either.
    w->anfrageStatusSetzen(16);
    EXPECT_FALSE(seen.opened);
}

TEST_F(RequestTest, TheWebModulesCarryTheRequest) {
    mietanfrage *w = loaded();
    for (const char *key : {"notices", "documents", "merkliste"})
        w->toolbarClick(QString::fromLatin1(key));
    // One call for each key, in the order clicked, so the indexes below follow the key list.
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=mietanfragen&object_id=42");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Mietanfrage 42");
    EXPECT_FALSE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_TRUE(recorded::at(webModules, 1).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doEdit");
    // The parameter is id_object here but object_id for the notes. The two modules expect
    // different names, so they must not be unified.
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=mietanfragen&id_object=42");
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
    for (const auto &m : webModules)
        EXPECT_TRUE(m.modal);
}

TEST_F(RequestTest, TheOfferSaveReloadsTheOpenWindowsOfTheRequest) {
    QPointer<mietanfrage> a = loaded("42");
    // Keeps its own number 43 because the stub echoes the id. It is the window that must not be
    // loaded again.
    QPointer<mietanfrage> b = loaded("43");
    const size_t before = loads();
    // The slot the offer save calls by name.
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b)})
        if (w->findChild<QLineEdit *>("id")->text() == u"42")
            QMetaObject::invokeMethod(w, "showAnfrage", Q_ARG(QString, QStringLiteral("42")));
    // One load for the window showing 42 and none for 43. The call goes by method name, so the
    // compiler does not notice if showAnfrage is renamed or is no longer a slot.
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(RequestTest, TheToDoListReachesTheSharedWindow) {
    ASSERT_TRUE(windows::call("mietanfrage", "showAnfrage", Variant("42")));
    mietanfrage *w = ZTWindow::sharedIfOpen<mietanfrage>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "id"), "42");
    ASSERT_TRUE(windows::call("mietanfrage", "showAnfrage", Variant("43")));
    // The same window is used again: the second call replaces request 42 by 43 and opens nothing
    // new.
    EXPECT_EQ(ZTWindow::sharedIfOpen<mietanfrage>(), w);
    EXPECT_EQ(text(w, "id"), "43");
}

// The request list.
class RequestListTest : public RequestTest {
protected:
    // The request stubs are needed too, because a double click or the new key opens request
    // windows.
    void SetUp() override {
        RequestTest::SetUp();
        service.on("MietanfrageController", "doGetList",
                   [this](const ClientRequest &) { return listReply; });
    }
    // Returns the one shared list and shows it only if hidden, so repeated calls in a test reach
    // the same window with its filters and rows kept.
    mietanfragen_list *list() {
        mietanfragen_list *w = mietanfragen_list::instance();
        if (!w->isVisible())
            w->showWindow();
        return w;
    }
    QTreeWidget *rows() { return list()->findChild<QTreeWidget *>("ListView1"); }
    // Searches the whole application, because the list hands out no pointer to the windows it
    // opens. Hidden ones are skipped, as a closed window may still wait for its deletion.
    std::vector<mietanfrage *> requestWindows() const {
        std::vector<mietanfrage *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *r = qobject_cast<mietanfrage *>(w); r && r->isVisible())
                out.push_back(r);
        return out;
    }
    static ztreply::Row row(const char *id, const char *firma) {
        return {{"id", id},       {"datum", "2024-03-05"}, {"firma", firma},
                {"strasse", "S"}, {"plz", "20457"},        {"ort", "Hamburg"}};
    }
    // Numbers of different length on purpose: as text "12" comes before "3", as numbers it would
    // be the other way round.
    std::string listReply = ztreply::rows({row("12", "B"), row("3", "A")});
};

TEST_F(RequestListTest, TheListStartsOnNewAndThisYear) {
    mietanfragen_list *w = list();
    EXPECT_EQ(w->windowTitle(), "Mietanfragen verwalten");
    EXPECT_EQ(combo(w, "Combo2")->currentText(), "Neu");
    QComboBox *year = combo(w, "Combo1");
    // The real year, as today is not pinned here. The box offers two years either side of it: in
    // 2024 that is 2022 to 2026.
    const int now = QDate::currentDate().year();
    ASSERT_EQ(year->count(), 5);
    EXPECT_EQ(year->itemText(0), QString::number(now - 2));
    EXPECT_EQ(year->itemText(4), QString::number(now + 2));
    EXPECT_EQ(year->currentText(), QString::number(now));
    EXPECT_EQ(rows()->headerItem()->text(0), "Nr.");
    EXPECT_EQ(rows()->headerItem()->text(5), "Ort");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

TEST_F(RequestListTest, TheSearchSendsTheFilledBoxesTheStateIndexAndAlwaysTheYear) {
    const int now = QDate::currentDate().year();
    // The cases share one list window, so filters carry over. The second empties the year, which
    // is why the third still sends an empty zeitraum. The status sent is the index in the box and
    // not a request state code, and index 4, Alle, sends none.
    struct Case {
        const char *what;
        std::function<void(mietanfragen_list *)> set;
        std::vector<std::pair<QString, QString>> sent;
    } const cases[] = {
        {"all empty, Alle",
         [](mietanfragen_list *w) { combo(w, "Combo2")->setCurrentIndex(4); },
         {{"zeitraum", QString::number(now)}}},
        {"an emptied year",
         [](mietanfragen_list *w) { combo(w, "Combo1")->setEditText(QString()); },
         {{"zeitraum", ""}}},
        {"Abgeschlossen",
         [](mietanfragen_list *w) { combo(w, "Combo2")->setCurrentIndex(2); },
         {{"status", "2"}, {"zeitraum", ""}}},
        {"Abgelehnt and every box",
         [](mietanfragen_list *w) {
             combo(w, "Combo2")->setCurrentIndex(3);
             combo(w, "Combo1")->setEditText("2023");
             for (const char *n : {"id", "id_kunde", "freiekdnr", "firma", "plz"})
                 edit(w, n)->setText(QStringLiteral("v-") + QLatin1String(n));
         },
         {{"id", "v-id"},
          {"id_kunde", "v-id_kunde"},
          {"freiekdnr", "v-freiekdnr"},
          {"firma", "v-firma"},
          {"plz", "v-plz"},
          {"status", "3"},
          {"zeitraum", "2023"}}},
    };
    for (const Case &c : cases) {
        c.set(list());
        list()->toolbarClick("suchen");
        const ClientRequest r = recorded::last(requestsOf("MietanfrageController", "doGetList"));
        // Collected in sending order, so the comparison also fails on an extra parameter or a
        // changed order.
        std::vector<std::pair<QString, QString>> sent;
        for (const QString &name : callerParams(r))
            sent.emplace_back(name, r.param(name));
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST_F(RequestListTest, NoHitsEmptyTheListBeforeTheMessage) {
    list()->anfragenSuchen();
    ASSERT_EQ(rows()->topLevelItemCount(), 2);
    // First order: by number, ascending (as text).
    EXPECT_EQ(rows()->topLevelItem(0)->text(0), "12");
    EXPECT_EQ(rows()->topLevelItem(1)->text(0), "3");
    listReply = ztreply::emptyData();
    int rowsAtMessage = -1;
    answers.clear();
    list()->anfragenSuchen();
    rowsAtMessage = rows()->topLevelItemCount();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Keine Anfrage gefunden!");
    EXPECT_EQ(rowsAtMessage, 0);

    // A failed search also leaves the list empty, but without the message about no hits, which
    // would be untrue here.
    listReply = ztreply::error(3, "kaputt");
    answers.clear();
    list()->anfragenSuchen();
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RequestListTest, EachDoubleClickAndNewOpenAWindowOfItsOwn) {
    list()->anfragenSuchen();
    // The second row is request 3, because the first order is by text.
    QTreeWidgetItem *item = rows()->topLevelItem(1);
    const QPoint at = rows()->visualItemRect(item).center();
    for (int i = 0; i < 2; ++i) {
        // A real double click starts with a single click, so both are sent. The mouse goes to the
        // viewport because the row's rectangle is in its coordinates.
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, at);
    }
    // Two windows for the same request: the list does not bring an open one to the front.
    ASSERT_EQ(requestWindows().size(), 2u);
    for (mietanfrage *w : requestWindows())
        EXPECT_EQ(text(w, "id"), "3");
    list()->toolbarClick("new");
    EXPECT_EQ(requestWindows().size(), 3u);
}

// The whole path in one go, through the actions and keys a user would use: open the list, record,
// note, offer, close.
TEST_F(RequestListTest, AUserRecordsARequestAndClosesItAsSuccessful) {
    ASSERT_TRUE(windows::open("mietanfragen_list"));
    list()->toolbarClick("new");
    ASSERT_EQ(requestWindows().size(), 1u);
    QPointer<mietanfrage> w = requestWindows().front();
    combo(w, "id_type")->setCurrentIndex(1);
    QTest::keyClicks(w->findChild<QPlainTextEdit *>("firma"), "Nordbau GmbH");
    QTest::keyClicks(edit(w, "email"), "nord@example.com");
    // Goes through the toolbar action itself, so the link from button to save is tested along with
    // the save.
    w->button("save")->trigger();
    ASSERT_EQ(text(w, "id"), "42");

    Shown seen;
    answerNotice(seen, true);
    w->button("crm_note")->trigger();
    EXPECT_TRUE(seen.opened);

    // Works only because the save above gave the window its number.
    w->button("offer")->trigger();
    ASSERT_NE(ZTWindow::sharedIfOpen<Mietangebot>(), nullptr);
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietangebot>()->anfrageId(), 42);

    state = "16";
    w->showAnfrage("42");
    // A second record, so that the earlier note dialog cannot pass for this one.
    Shown closed;
    answerNotice(closed, true);
    // The closing choices hang in the menu of this button. The default offer reply is 1, so no
    // question comes before the dialog.
    auto *doneButton = w->findChild<QToolButton *>("doneBtn");
    ASSERT_NE(doneButton, nullptr);
    ASSERT_NE(doneButton->menu(), nullptr);
    doneButton->menu()->findChild<QAction *>("done")->trigger();
    EXPECT_TRUE(closed.opened);
    EXPECT_EQ(recorded::last(requestsOf("NoticesController", "addCrmNotice")).param("crm_status"),
              "128");
}

} // namespace
