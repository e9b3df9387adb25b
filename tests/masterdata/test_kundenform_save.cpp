/*
 * Runs the customer form against canned server replies and checks three things: the requests it
 * sends, the message boxes it raises and the state its widgets are left in. The fixture registers
 * one reply per controller and action, and a test registers another where it needs a different
 * answer. Some tests call the form's methods directly, others press its keys and buttons. The
 * picker and calendar tests install a hook that plays the user, and the hook has to be in place
 * before the action that opens the dialog. Requests and messages are recorded as they happen, so
 * checks compare either the latest entry or a count taken beforehand.
 */
#include "core/dialog.h"
#include "core/kalender.h"
#include "core/kundenformnotifier.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata_fixture.h"
#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A customer the form can save: the five mandatory boxes filled.
const std::vector<std::pair<const char *, const char *>> kFilled = {
    {"strasse", "Ringstraße"}, {"hausnummer", "4"}, {"plz", "24103"}, {"ort", "Kiel"}};

// Shared ground for the save tests: default replies, lookup of widgets by object name, and a
// record of the customer numbers announced after a save.
class KundenSaveTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // The ids differ from the row positions on purpose of the checks: row 0 has id 3 and row 2
        // has id 7, so a request carrying a position instead of an id would show up.
        service.on("BranchenController", "doGetList",
                   ztreply::rows({{{"id", "3"}, {"label", "Bau"}},
                                  {{"id", "5"}, {"label", "Handel"}},
                                  {{"id", "7"}, {"label", "Logistik"}}}));
        service.on("Kategorien", "doGetList",
                   ztreply::rows({{{"id", "1"}, {"kategorie", "Sattelzug"}},
                                  {{"id", "2"}, {"kategorie", "Kipper"}}}));
        service.on("MitarbeiterController", "checkVertretungsberechtigung",
                   ztreply::rows({{{"status", "0"}}}));
        service.on("Mietvertrag", "doGetContractList", ztreply::emptyData());
        // The loaded customer has values in fields that a new customer must not inherit, and
        // zahlt_maut is "0" where a new customer starts with it ticked. In categories and branchen
        // the ids are the keys of a JSON object with empty values; keys 3 and 7 match the first
        // and third industry above.
        service.on("KundenController", "getKunde",
                   ztreply::rows({{{"kdnr", "4711"},
                                   {"firma", "Alt GmbH"},
                                   {"id_mandant", "3"},
                                   {"mandant", "Nord"},
                                   {"bonitaet", "4"},
                                   {"auskunft_index", "350"},
                                   {"id_zahlungsweise", "2"},
                                   {"rabattgruppe", "6"},
                                   {"is_private", "1"},
                                   {"id_steuertyp", "2"},
                                   {"cc_typ", "1"},
                                   {"rechnung_nachlauf", "1"},
                                   {"rechnung_abweichend", "1"},
                                   {"invoice_mail", "1"},
                                   {"zahlt_maut", "0"},
                                   {"fleet_size", "3"},
                                   {"categories", R"({"2":""})"},
                                   {"branchen", R"({"3":"","7":""})"}}}));
        // A successful save answers with the customer number as id and the debtor number beside
        // it; tests expect these two values back in kdnr and debitornr.
        service.on("KundenController", "saveKunde",
                   ztreply::rows({{{"id", "10042"}, {"debitornr", "D-10042"}}}));
        // The notifier is a single shared instance, while the lambda writes into this fixture.
        // Passing haupt as context object makes Qt drop the connection when haupt is destroyed, so
        // a later announcement does not reach a fixture that is gone.
        QObject::connect(&KundenformNotifier::instance(), &KundenformNotifier::saved, haupt.get(),
                         [this](const QString &n) { announced << n; });
    }
    // The hooks are static and would carry over into the next test. Several of them capture local
    // variables of a test by reference, so one left in place would write to variables that no
    // longer exist.
    void TearDown() override {
        Kundenauswahl::setShowHook({});
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        kundenform::setAddressSearch({});
        MasterdataTest::TearDown();
    }

    // The form comes from ZTWindow::shared, so a test that calls this repeatedly must not count on
    // an empty form. newCustomer calls neu_kunde for that reason.
    kundenform *form() {
        kundenform *w = ZTWindow::shared<kundenform>();
        w->showWindow();
        return w;
    }
    QLineEdit *box(kundenform *w, const char *name) {
        return child<QLineEdit>(w, QString::fromLatin1(name));
    }
    // The company names (firma, rechnung_firma, abweichend_firma) are multi-line boxes, so box()
    // with its QLineEdit lookup does not find them.
    QPlainTextEdit *textBox(kundenform *w, const char *name) {
        return child<QPlainTextEdit>(w, QString::fromLatin1(name));
    }
    QCheckBox *tick(kundenform *w, const char *name) {
        return child<QCheckBox>(w, QString::fromLatin1(name));
    }
    // Brings the form to the point where a save passes the checks. neu_kunde has to come first
    // because it resets the fields. firma is set apart from kFilled since it is a multi-line box;
    // together they make up the five mandatory fields.
    kundenform *newCustomer(const char *firma = "Neu & Co") {
        kundenform *w = form();
        w->neu_kunde();
        textBox(w, "firma")->setPlainText(QString::fromUtf8(firma));
        for (const auto &[name, value] : kFilled)
            box(w, name)->setText(QString::fromUtf8(value));
        return w;
    }
    // The form's keys are QAction children whose object name is the key itself.
    bool keyOn(kundenform *w, const char *key) {
        return child<QAction>(w, QString::fromLatin1(key))->isEnabled();
    }

    // Customer numbers in the order in which the notifier reported them; stays empty as long as no
    // save succeeds.
    QStringList announced;
};

// --- checks ------------------------------------------------------------------------

TEST_F(KundenSaveTest, ChecksShowTheLastMissingFieldAndSendNothing) {
    // With several fields missing, one message appears and it names the last of them: with firma
    // and ort empty it asks for the Ort. The four invoice boxes count when invoiceAddress is true;
    // with it false they may all be empty and the customer is still saved.
    struct Case {
        std::vector<const char *> empty; // boxes emptied after filling
        bool invoiceAddress;
        const char *message; // nullptr: saved
    } cases[] = {
        {{"firma", "ort"}, false, "Bitte geben Sie den Ort an"},
        {{"strasse", "hausnummer"}, false, "Bitte geben Sie die die Hausnummer an"},
        {{"firma"}, false, "Bitte geben Sie den Firmennamen an"},
        {{"rechnung_plz"}, true, "Bitte geben Sie die PLZ der Rechnungsanschrift an"},
        {{"rechnung_firma", "rechnung_ort"},
         true,
         "Bitte geben Sie den Ort der Rechnungsanschrift an"},
        {{"rechnung_firma", "rechnung_strasse", "rechnung_plz", "rechnung_ort"}, false, nullptr},
        {{}, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "saved");
        // Each case starts from a new customer, so neither emptied boxes nor a number received in
        // an earlier saved case influence it.
        kundenform *w = newCustomer();
        tick(w, "rechnung_abweichend")->setChecked(c.invoiceAddress);
        textBox(w, "rechnung_firma")->setPlainText("R");
        for (const char *name : {"rechnung_strasse", "rechnung_plz", "rechnung_ort"})
            box(w, name)->setText("R");
        // The names belong to two widget classes. For a name such as "firma" the QLineEdit lookup
        // returns null, and the multi-line box is cleared instead.
        for (const char *name : c.empty) {
            if (QLineEdit *e = w->findChild<QLineEdit *>(name))
                e->clear();
            else
                textBox(w, name)->clear();
        }
        // Messages are cleared so that the count of one refers to this case. Requests keep adding
        // up over the loop, hence the count taken before: the first five cases leave it at 0, the
        // sixth takes it from 0 to 1, the seventh from 1 to 2.
        answers.clear();
        const size_t before = sent("saveKunde").size();
        w->kundeSpeichern();
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.asked()[0].title, "Hinweis");
            EXPECT_EQ(sent("saveKunde").size(), before);
        } else {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(sent("saveKunde").size(), before + 1);
        }
    }
}

// The mandatory check looks for an empty text, not for a meaningful one. Three blanks in firma
// pass and reach the server untrimmed.
TEST_F(KundenSaveTest, BlanksPassTheCheckAndAreSent) {
    kundenform *w = newCustomer("   ");
    w->kundeSpeichern();
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(lastSent("saveKunde").param("firma"), "   ");
}

// --- the request ------------------------------------------------------------------------

TEST_F(KundenSaveTest, RequestSendsTheFormThenMarkedIndustriesThenCategories) {
    kundenform *w = newCustomer();
    auto *industries = child<QListWidget>(w, "branchen");
    // The rows are marked in the order 7, 3, yet the request is expected to carry 3, 7: the list's
    // own order decides, not the order of marking.
    industries->item(2)->setSelected(true); // 7
    industries->item(0)->setSelected(true); // 3
    child<QListWidget>(w, "kategorien")->item(1)->setSelected(true);
    // Ticking this box normally opens the customer picker. With its signals blocked the box is
    // merely set, so the test needs no picker and the recipient number stays unfilled.
    tick(w, "use_other_bill_account")->blockSignals(true);
    tick(w, "use_other_bill_account")->setChecked(true);
    tick(w, "use_other_bill_account")->blockSignals(false);
    child<QComboBox>(w, "kredit_limit_intern")->setCurrentIndex(3);
    w->kundeSpeichern();

    const ClientRequest save = lastSent("saveKunde");
    EXPECT_EQ(save.module(), "KundenController");
    // The expected names start with the form's own parameters in the order formParameters gives
    // them. After that comes one name per marked row, so two industries produce branchen[] twice
    // and one category produces kategorien[] once. The lists are compared in order.
    QStringList expected;
    for (const auto &[name, value] : formParameters(w))
        expected << name;
    expected << "branchen[]"
             << "branchen[]"
             << "kategorien[]";
    EXPECT_EQ(ownNames(save), expected);
    EXPECT_EQ(save.values("branchen[]"), QStringList({"3", "7"}));
    EXPECT_EQ(save.values("kategorien[]"), QStringList({"2"}));
    // Search and display fields travel along with the customer data. has() tests for presence, not
    // content: kdnr is sent for a new customer too, with an empty value.
    for (const char *name : {"suche", "show_deleted", "show_crm_intern", "opos_total", "kdnr"})
        EXPECT_TRUE(save.has(name)) << name;
    EXPECT_EQ(save.param("kdnr"), "");
    // The recipient box was never filled in, and it goes out as "0" rather than as an empty text.
    EXPECT_EQ(save.param("id_rechnungsempfaenger"), "0");
    // The combo box stands at index 3, but what is sent is the amount belonging to that entry, not
    // the index.
    EXPECT_EQ(save.param("kredit_limit_intern"), "5000");
    EXPECT_EQ(save.param("use_other_bill_account"), "1");
    // Neither the toll switch nor the tiers are touched in this test; "1" and "20" are the
    // defaults that neu_kunde sets.
    EXPECT_EQ(save.param("zahlt_maut"), "1");
    EXPECT_EQ(save.param("maut_betrag_3"), "20");
    EXPECT_FALSE(save.has("is_private")); // no button chosen
}

TEST_F(KundenSaveTest, RecipientNumberTravelsAsItsId) {
    kundenform *w = newCustomer();
    box(w, "id_rechnungsempfaenger")->setText("4712");
    w->kundeSpeichern();
    EXPECT_EQ(lastSent("saveKunde").param("id_rechnungsempfaenger"), "4712");
    // After the save the control's tag holds the typed number as well. id_mandant shows the same
    // split between text and tag: the box displays a name while the tag's id is sent.
    EXPECT_EQ(controlTag(box(w, "id_rechnungsempfaenger")), "4712");
}

// --- the reply ----------------------------------------------------------------------------

TEST_F(KundenSaveTest, ASavedCustomerTakesTheNumbersAndIsAnnounced) {
    kundenform *w = newCustomer();
    // "-1" is a marker that differs from the saved number, so finding "10042" in the tag later
    // proves that the save wrote it.
    haupt->setTag("-1");
    w->kundeSpeichern();
    EXPECT_EQ(box(w, "kdnr")->text(), "10042");
    EXPECT_EQ(box(w, "debitornr")->text(), "D-10042");
    // Several of these keys, such as copy, delete, notices and merkliste, are off for a new
    // customer; having a number switches them on.
    for (const char *key : {"Neu", "Speichern", "copy", "mietpreise", "btn_opos", "notices",
                            "documents", "delete", "admin", "merkliste"})
        EXPECT_TRUE(keyOn(w, key)) << key;
    EXPECT_EQ(haupt->tag(), "10042");
    EXPECT_EQ(announced, QStringList({"10042"}));
    EXPECT_EQ(textBox(w, "firma")->toPlainText(), "Neu & Co"); // not reloaded
    EXPECT_TRUE(sent("getKunde").empty());

    // The second save sends the number it got.
    w->kundeSpeichern();
    EXPECT_EQ(lastSent("saveKunde").param("kdnr"), "10042");
}

// Covers three kinds of failure: an error reply, a reply without rows, and a row whose id is not a
// number. The third also brings the debtor number D-1, which must not be taken over, as the form
// accepts the row as a whole or not at all.
TEST_F(KundenSaveTest, AFailedSaveChangesAndAnnouncesNothing) {
    for (const std::string &reply :
         {ztreply::error(3, QStringLiteral("Kunde gesperrt")), ztreply::emptyData(),
          ztreply::rows({{{"id", "abc"}, {"debitornr", "D-1"}}})}) {
        service.on("KundenController", "saveKunde", reply);
        kundenform *w = newCustomer();
        // "alt" and the tag "-1" are markers: if either changes, a failed save has written
        // something.
        box(w, "debitornr")->setText("alt");
        haupt->setTag("-1");
        w->kundeSpeichern();
        EXPECT_TRUE(box(w, "kdnr")->text().isEmpty());
        EXPECT_EQ(box(w, "debitornr")->text(), "alt");
        // The customer still has no number, so copy remains off, while Speichern stays on and lets
        // the user try again.
        EXPECT_FALSE(keyOn(w, "copy"));
        EXPECT_TRUE(keyOn(w, "Speichern"));
        EXPECT_EQ(haupt->tag(), "-1");
        EXPECT_TRUE(announced.isEmpty());
    }
}

// --- new ----------------------------------------------------------------------------------

TEST_F(KundenSaveTest, NewAfterAShownCustomerStartsFresh) {
    kundenform *w = form();
    w->showClient(Variant("4711"));
    // These two conditions make sure that loading did change the form; without them the checks for
    // a reset further down could pass on a form that was never filled. bonitaet "4" from the reply
    // appears as index 4.
    ASSERT_EQ(child<QComboBox>(w, "bonitaet")->currentIndex(), 4);
    ASSERT_FALSE(box(w, "bank")->isEnabled());
    child<QAction>(w, "Neu")->trigger();

    // Index -1 means that a combo box has no entry chosen, which differs from showing its first
    // entry at index 0.
    for (const char *name : {"bonitaet", "id_zahlungsweise", "rabattgruppe", "id_steuertyp",
                             "cc_typ", "fleet_size", "id_rechtsform", "kredit_limit_intern"})
        EXPECT_EQ(child<QComboBox>(w, name)->currentIndex(), -1) << name;
    for (const char *name : {"rechnung_nachlauf", "rechnung_abweichend", "invoice_mail",
                             "use_other_bill_account", "exclude_attachments", "show_deleted"})
        EXPECT_FALSE(tick(w, name)->isChecked()) << name;
    // By default Qt keeps the checked radio button of an exclusive group checked even when
    // setChecked(false) is called on it. Getting both off therefore takes more than that plain
    // call.
    for (const char *name : {"is_private(0)", "is_private(1)"})
        EXPECT_FALSE(child<QRadioButton>(w, name)->isChecked()) << name;
    EXPECT_TRUE(child<QListWidget>(w, "branchen")->selectedItems().isEmpty());
    EXPECT_TRUE(child<QListWidget>(w, "kategorien")->selectedItems().isEmpty());
    EXPECT_TRUE(box(w, "id_mandant")->text().isEmpty());
    // The text alone is not enough here. A save sends the tag, so a tag left over from the shown
    // customer would give the new one tenant 3.
    EXPECT_TRUE(controlTag(box(w, "id_mandant")).isEmpty());
    EXPECT_TRUE(box(w, "kdnr")->text().isEmpty());
    EXPECT_EQ(child<QTreeWidget>(w, "ListMietvertrag")->topLevelItemCount(), 0);
    EXPECT_EQ(w->findChild<QFrame *>("Shape1(1)")->palette().color(QPalette::Window),
              QColor(255, 255, 255));

    // The shown customer had zahlt_maut "0", so the tick and the tiers 5, 10 and 20 can't be left
    // over from it; they have to be set afresh.
    EXPECT_TRUE(tick(w, "zahlt_maut")->isChecked());
    const char *tiers[] = {"maut_betrag_1", "maut_betrag_2", "maut_betrag_3"};
    const char *values[] = {"5", "10", "20"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box(w, tiers[i])->text(), values[i]);
        EXPECT_TRUE(box(w, tiers[i])->isEnabled());
    }
    for (const char *name : {"bank", "blz", "ktnr", "bank_iban", "bank_bic"}) {
        EXPECT_TRUE(box(w, name)->isEnabled()) << name;
        EXPECT_EQ(box(w, name)->palette().color(QPalette::Base), QColor(255, 255, 255));
    }
    EXPECT_TRUE(keyOn(w, "Neu"));
    EXPECT_TRUE(keyOn(w, "Speichern"));
    for (const char *key : {"copy", "delete", "notices", "merkliste"})
        EXPECT_FALSE(keyOn(w, key)) << key;
    EXPECT_EQ(answers.unanswered(), 0);
}

// --- delete --------------------------------------------------------------------------------

TEST_F(KundenSaveTest, DeleteAsksThenClearsWhateverTheServerSays) {
    kundenform *w = form();
    w->kundeLoeschen(); // nobody shown: not even the question
    EXPECT_TRUE(answers.asked().empty());

    w->showClient(Variant("4711"));
    // The answer is queued before the call because kundeLoeschen asks its question and goes on
    // within that same call.
    answers.push(ZTBox::vbCancel);
    w->kundeLoeschen();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Wollen Sie diesen Kunden unwiderruflich löschen?");
    EXPECT_EQ(answers.asked()[0].title, "Löschen ?");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
    EXPECT_TRUE(sent("deleteKunde").empty());
    EXPECT_EQ(box(w, "kdnr")->text(), "4711");

    // The server refuses the deletion, and the form is emptied all the same. The search beforehand
    // is there to put a row into ListView1, so that its being empty afterwards says something.
    service.on("KundenController", "deleteKunde", ztreply::error(4, QStringLiteral("verboten")));
    service.on("KundenController", "doGetList", ztreply::rows({{{"kdnr", "4711"}}}));
    w->kundenSuche();
    answers.push(ZTBox::vbOK);
    w->kundeLoeschen();
    EXPECT_EQ(lastSent("deleteKunde").param("id_kunde"), "4711");
    EXPECT_TRUE(box(w, "kdnr")->text().isEmpty());
    EXPECT_EQ(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 0);
    EXPECT_TRUE(keyOn(w, "Neu"));
    // Unlike after Neu, Speichern is off: deleting leaves the form without a customer to work on,
    // not with a new one begun.
    EXPECT_FALSE(keyOn(w, "Speichern"));
    EXPECT_FALSE(keyOn(w, "delete"));
}

// --- the new-customer picker -------------------------------------------------------------

TEST_F(KundenSaveTest, NewCustomerPickerGetsTheSavedNumberAndTheFormStaysOpen) {
    // selectOrNewKunde does not return until the form is done, so the user's part has to be queued
    // first; it then runs while that call is waiting. The boxes are filled directly, without
    // newCustomer, because the form should be ready for a new customer as selectOrNewKunde opened
    // it.
    QTimer::singleShot(0, haupt.get(), [this] {
        kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
        ASSERT_NE(w, nullptr);
        textBox(w, "firma")->setPlainText("Neu & Co");
        for (const auto &[name, value] : kFilled)
            box(w, name)->setText(QString::fromUtf8(value));
        child<QAction>(w, "Speichern")->trigger();
    });
    // The result is the id from the save reply. Saving ends the waiting but does not close the
    // form, which stays visible while haupt is no longer held by a modal child.
    EXPECT_EQ(Module4::selectOrNewKunde(), "10042");
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(haupt->childModalActive());
}

// Closing the form also ends the waiting; without a save the result is an empty text, and no
// request has gone out.
TEST_F(KundenSaveTest, NewCustomerPickerGetsNothingWhenTheFormClosesUnsaved) {
    QTimer::singleShot(0, haupt.get(), [] { ZTWindow::sharedIfOpen<kundenform>()->closeWindow(); });
    EXPECT_EQ(Module4::selectOrNewKunde(), "");
    EXPECT_TRUE(sent("saveKunde").empty());
}

// --- field reactions ------------------------------------------------------------------------

TEST_F(KundenSaveTest, InvoiceRecipientFromThePicker) {
    // This reply is computed from the request and returns the requested id as kdnr, so the number
    // seen in the form is the one the picker handed over.
    service.on("KundenController", "getKunde", [](const ClientRequest &r) {
        return ztreply::rows({{{"kdnr", r.param("id_kunde")},
                               {"firma", "Muster GmbH"},
                               {"strasse", "Weg 1"},
                               {"plz", "10115"},
                               {"ort", "Berlin"}}});
    });
    service.on("KundenController", "doGetList",
               ztreply::rows({{{"kdnr", "4711"}, {"firma", "Muster GmbH"}}}));
    kundenform *w = newCustomer();
    QCheckBox *use = tick(w, "use_other_bill_account");

    // Cancelling the picker takes the tick back, clears the alternative address ("alt" is there to
    // show this) and loads no customer.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) { d.cancel(); });
    box(w, "abweichend_plz")->setText("alt");
    use->setChecked(true);
    EXPECT_FALSE(use->isChecked());
    EXPECT_TRUE(box(w, "abweichend_plz")->text().isEmpty());
    EXPECT_TRUE(sent("getKunde").empty());

    // Plays a user who searches and takes the first hit. The row supplies the number 4711,
    // getKunde is asked for it, and its reply fills the recipient and the address boxes.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        d.search();
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        d.choose(list->topLevelItem(0));
    });
    use->setChecked(true);
    EXPECT_EQ(lastSent("getKunde").param("id_kunde"), "4711");
    EXPECT_TRUE(use->isChecked());
    EXPECT_EQ(box(w, "id_rechnungsempfaenger")->text(), "4711");
    EXPECT_EQ(textBox(w, "abweichend_firma")->toPlainText(), "Muster GmbH");
    EXPECT_EQ(box(w, "abweichend_strasse")->text(), "Weg 1");
    EXPECT_EQ(box(w, "abweichend_plz")->text(), "10115");
    EXPECT_EQ(box(w, "abweichend_ort")->text(), "Berlin");

    use->setChecked(false);
    for (const char *name :
         {"id_rechnungsempfaenger", "abweichend_strasse", "abweichend_plz", "abweichend_ort"})
        EXPECT_TRUE(box(w, name)->text().isEmpty()) << name;
    EXPECT_TRUE(textBox(w, "abweichend_firma")->toPlainText().isEmpty());

    // No such customer: the switch stays on and the boxes keep their text.
    service.on("KundenController", "getKunde", ztreply::emptyData());
    box(w, "abweichend_ort")->setText("bleibt");
    // The hook from above is still installed and picks 4711 again; this time getKunde returns no
    // row.
    use->setChecked(true);
    EXPECT_TRUE(use->isChecked());
    EXPECT_EQ(box(w, "abweichend_ort")->text(), "bleibt");
}

// Loading sets the same switches a user would click, but must not set off their reactions. The
// recipient would otherwise be asked for although 4712 came with the data, and the toll switch
// would overwrite the loaded tiers. The hook just counts, so an unwanted picker shows up as a
// number above 0.
TEST_F(KundenSaveTest, LoadingACustomerOpensNoPicker) {
    int pickers = 0;
    Kundenauswahl::setShowHook([&](Kundenauswahl &) { ++pickers; });
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "4711"},
                               {"use_other_bill_account", "1"},
                               {"id_rechnungsempfaenger", "4712"},
                               {"zahlt_maut", "1"},
                               {"maut_betrag_1", "8"}}}));
    kundenform *w = form();
    w->showClient(Variant("4711"));
    EXPECT_EQ(pickers, 0);
    EXPECT_EQ(box(w, "maut_betrag_1")->text(), "8"); // the toll switch kept the loaded tiers
}

// Switching off sets the tiers to 0 and locks them. Switching on again unlocks them but does not
// bring back the defaults: the first tier goes from 5 to 0 and stays 0. min_maut_betrag is not a
// tier and keeps its 50.
TEST_F(KundenSaveTest, TollFeeSwitchResetsTheTiers) {
    kundenform *w = newCustomer();
    QCheckBox *toll = tick(w, "zahlt_maut");
    box(w, "min_maut_betrag")->setText("50");
    toll->setChecked(false);
    for (const char *name : {"maut_betrag_1", "maut_betrag_2", "maut_betrag_3"}) {
        EXPECT_EQ(box(w, name)->text(), "0") << name;
        EXPECT_FALSE(box(w, name)->isEnabled()) << name;
    }
    toll->setChecked(true);
    for (const char *name : {"maut_betrag_1", "maut_betrag_2", "maut_betrag_3"}) {
        EXPECT_EQ(box(w, name)->text(), "0") << name;
        EXPECT_TRUE(box(w, name)->isEnabled()) << name;
    }
    EXPECT_EQ(box(w, "min_maut_betrag")->text(), "50");
}

TEST_F(KundenSaveTest, NumberBoxesTakeDigitsOnly) {
    kundenform *w = newCustomer();
    for (const char *name : {"zahlungsziel", "kredit_limit", "maut_betrag_1"}) {
        SCOPED_TRACE(name);
        QLineEdit *b = box(w, name);
        b->clear();
        b->setFocus();
        // Typed key by key, since the filter is about keyboard input. Comma, letter and dot are
        // dropped and the digits around them close up, so "12,5a." gives "125" and not "12".
        // Backspace must still get through, which turns "125" into "12".
        QTest::keyClicks(b, "12,5a.");
        EXPECT_EQ(b->text(), "125");
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), "12");
    }
}

TEST_F(KundenSaveTest, SepaDatesComeFromTheCalendar) {
    kundenform *w = newCustomer();
    QLineEdit *from = box(w, "sepa_gueltig_ab");
    from->setText("2025-03-01");
    // Builds a hook that clicks the named button of the open calendar. The name is looked up in
    // the calendar, not in the form, which has a Command1 of its own. The inner lambda holds a
    // copy of the pointer to a string literal, so it stays valid after press returns.
    const auto press = [](const char *button) {
        return [button](Kalender &k) {
            QTest::mouseClick(k.findChild<QToolButton *>(QString::fromLatin1(button)),
                              Qt::LeftButton);
        };
    };
    Kalender::setShowHook(press("Command2")); // cancel
    QTest::mouseClick(child<QToolButton>(w, "Command9"), Qt::LeftButton);
    EXPECT_EQ(from->text(), "2025-03-01");
    bool clearOffered = false;
    // clearOffered has to be read while the calendar is open, hence inside the hook. The box still
    // holds a date because the first round was cancelled, so clearing is offered, and Command3
    // empties it.
    Kalender::setShowHook([&](Kalender &k) {
        clearOffered = k.clearOffered();
        press("Command3")(k);
    });
    QTest::mouseClick(child<QToolButton>(w, "Command9"), Qt::LeftButton);
    EXPECT_TRUE(clearOffered);
    EXPECT_TRUE(from->text().isEmpty());

    QLineEdit *until = box(w, "sepa_gueltig_bis");
    Kalender::setShowHook(press("Command1")); // today
    QTest::mouseClick(child<QToolButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(until->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_TRUE(until->isReadOnly());
}

TEST_F(KundenSaveTest, CaringTenantFromTheTenantList) {
    // The setting is stored before the form is opened, so the form finds it from the start.
    settingsStore().set("User:is_admin", Variant("1"));
    service.on("mandant", "doGetList",
               ztreply::rows({{{"mandantid", "2"}, {"mandant", "Süd AG"}},
                              {{"mandantid", "5"}, {"mandant", "West GmbH"}}}));
    kundenform *w = newCustomer();
    auto *button = child<QToolButton>(w, "btn_mandant");
    EXPECT_FALSE(button->isHidden());
    // choose decides what the next selection list returns: -1 stands for no choice and leaves the
    // tenant empty, while 1 counts from zero and means the second row, West GmbH with id 5. The
    // box shows the name, its tag keeps "5", and the save sends the tag.
    choose(-1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(box(w, "id_mandant")->text().isEmpty());
    choose(1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(box(w, "id_mandant")->text(), "West GmbH");
    EXPECT_EQ(controlTag(box(w, "id_mandant")), "5");
    w->kundeSpeichern();
    EXPECT_EQ(lastSent("saveKunde").param("id_mandant"), "5");
}

TEST_F(KundenSaveTest, InvoiceAddressFromTheAddressSearch) {
    kundenform *w = newCustomer();
    auto *button = child<QToolButton>(w, "btn_search_von");
    EXPECT_FALSE(button->isEnabled()); // not ticked: nothing to fill
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(answers.asked().empty());

    tick(w, "rechnung_abweichend")->setChecked(true);
    EXPECT_TRUE(button->isEnabled());
    // With no search function installed the click ends in a notice. This relies on TearDown
    // clearing the function that another test may have set.
    QTest::mouseClick(button, Qt::LeftButton); // no address search yet
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Diese Funktion ist noch nicht verfügbar."));

    const auto search = [](ZTConsumer &c) {
        c.setResponse(QString::fromStdString(
            ztreply::rows({{{"firma", "Erste"}, {"strasse", "A 1"}, {"plz", "1"}, {"ort", "X"}},
                           {{"firma", "Zweite"},
                            {"strasse", "B 2"},
                            {"plz", "2"},
                            {"ort", "Y"},
                            {"land", "Österreich"}}})));
    };
    box(w, "rechnung_land")->setText("Deutschland");
    int searches = 0;
    // Stands in for the search dialog and returns its result set. Which address was chosen is told
    // by the position of the dataset: it starts on "Erste", and one MoveNext puts it on "Zweite".
    kundenform::setAddressSearch([&] {
        ++searches;
        auto c = std::make_shared<ZTConsumer>();
        search(*c);
        c->dataset->MoveNext(); // the user chose the second address
        return c;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(textBox(w, "rechnung_firma")->toPlainText(), "Zweite");
    EXPECT_EQ(box(w, "rechnung_strasse")->text(), "B 2");
    EXPECT_EQ(box(w, "rechnung_plz")->text(), "2");
    EXPECT_EQ(box(w, "rechnung_ort")->text(), "Y");
    // The chosen row does carry a country, "Österreich", but the country box is not taken over and
    // keeps what it had.
    EXPECT_EQ(box(w, "rechnung_land")->text(), "Deutschland");

    // Past the end (closed without a choice) or without data: nothing.
    ZTConsumer past;
    search(past);
    // With two records the positions 0 and 1 are valid, so position 2 lies just past the end.
    // takeInvoiceAddress has to notice this, as it must the consumer without a reply below, and
    // leave the boxes alone instead of blanking them.
    past.dataset->setPosition(past.dataset->RecordCount());
    w->takeInvoiceAddress(past);
    ZTConsumer empty;
    w->takeInvoiceAddress(empty);
    EXPECT_EQ(textBox(w, "rechnung_firma")->toPlainText(), "Zweite");
}

// --- as a user -------------------------------------------------------------------------------

TEST_F(KundenSaveTest, UserCreatesACustomer) {
    // Goes the way a user does: the window is opened by name, the keys are triggered as actions
    // and the text is typed, with no direct call to neu_kunde or kundeSpeichern.
    ASSERT_TRUE(windows::open("kundenform"));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    child<QAction>(w, "Neu")->trigger();
    QTest::keyClicks(textBox(w, "firma"), "Neu & Co");
    // Leaves out ort on purpose, so the first save stops at the check with one message and sends
    // nothing.
    for (const auto &[name, value] : kFilled)
        if (QLatin1String(name) != "ort")
            QTest::keyClicks(box(w, name), QString::fromUtf8(value));
    child<QAction>(w, "Speichern")->trigger();
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Bitte geben Sie den Ort an");
    EXPECT_TRUE(sent("saveKunde").empty());

    // Typing continues in the same form. The second save succeeds only if the refused one left the
    // other boxes as they were, which the check on firma confirms.
    QTest::keyClicks(box(w, "ort"), "Kiel");
    child<QAction>(w, "Speichern")->trigger();
    EXPECT_EQ(lastSent("saveKunde").param("ort"), "Kiel");
    EXPECT_EQ(lastSent("saveKunde").param("firma"), "Neu & Co");
    EXPECT_EQ(box(w, "kdnr")->text(), "10042");
}

} // namespace
