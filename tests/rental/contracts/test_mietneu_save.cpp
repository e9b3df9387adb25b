/*
 * Tests the saving of a rental contract, from the field checks and the script check of the
 * embedded page through the questions to the user up to the request and its reply. completeForm
 * gives a form that passes the checks; a test usually changes it, calls saveClientMietvertrag and
 * looks at the recorded message boxes, the recorded requests and the contract number. That number
 * stays empty on a new form until a reply brings one. The fixture answers saves from a queue,
 * which has to be set before the save runs.
 */
#include "core/cltooltips.h"
#include "mietneu_fixture.h"
#include "support/pasting.h"
#include "support/recorded.h"

#include "platform/widgets/dateedit.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Answers the save request from a list of replies, so that one save can meet a question first and
// the contract number after it.
class MietneuSave : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        // The default for tests that don't care about the reply: each save returns contract number
        // 5001.
        replies = {row({{"vertragsnr", "5001"}})};
        service.on("Mietvertrag", "saveClientMietvertrag", [this](const ClientRequest &) {
            std::lock_guard lock(mutex);
            const std::string reply = replies.front();
            // The last reply is never removed and answers all further saves. With {A, B} the first
            // save gets A, the second and later ones get B.
            if (replies.size() > 1)
                replies.erase(replies.begin());
            return reply;
        });
    }
    // The page has to be loaded before the form counts as complete, because a save runs the page's
    // own check and adds the page's fields to the request.
    Mietneu *completeForm() {
        Mietneu *w = openForm();
        waitForPage(w);
        fillComplete(w);
        return w;
    }
    // Returns all saves since the start of the test. Tests that save in a loop therefore note the
    // count first and compare with the difference.
    std::vector<ClientRequest> saves() const {
        return requestsOf("Mietvertrag", "saveClientMietvertrag");
    }
    // Needs at least one reply, since the handler reads the front of the list without checking for
    // an empty one.
    void setReplies(std::vector<std::string> r) {
        std::lock_guard lock(mutex);
        replies = std::move(r);
    }

    // Guards replies, which the request handler changes while it answers and setReplies replaces
    // from the test.
    std::mutex mutex;
    std::vector<std::string> replies;
};

// The checks run in a fixed order and the first one that fails ends the save with a single
// message. The cases therefore change one thing each, apart from those that create two gaps to
// show which check comes first.
TEST_F(MietneuSave, TheChecksStopAtTheFirstGap) {
    using Change = std::function<void(Mietneu *)>;
    struct Case {
        const char *name;
        Change change;
        QString message, title; // empty: the save goes out
    } cases[] = {
        {"complete", [](Mietneu *) {}, {}, {}},
        {"no customer", [](Mietneu *w) { w->kundennr->clear(); },
         "Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!"},
        {"no vehicle and no customer",
         [](Mietneu *w) {
             // Two gaps at once: the message about the customer shows that the customer is checked
             // before the vehicle.
             w->internefznr->clear();
             w->kundennr->clear();
         },
         "Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!"},
        {"no vehicle", [](Mietneu *w) { w->internefznr->clear(); },
         "Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!"},
        {"no begin", [](Mietneu *w) { w->mietbeginn->clear(); },
         "Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?"},
        {"no end", [](Mietneu *w) { w->mietende->clear(); },
         "Bitte geben Sie erst das Mietende ein!", "Mietende?"},
        {"end before begin", [](Mietneu *w) { w->mietende->setText("2023-12-31"); },
         "Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie ihren "
         "Mietzeitraum!",
         "Unlogischer Mietzeitraum!"},
        {"same day", [](Mietneu *w) { w->mietende->setText("2024-01-01"); }, {}, {}},
        {"no period", [](Mietneu *w) { Mietneu::clearOptions(w->zeitraum); },
         "Bitte wählen Sie erst den Abrechnungszeitraum aus!", "Abrechnungszeitraum?"},
        {"no tariff", [](Mietneu *w) { w->id_tarif->clear(); },
         "Bitte wählen Sie erst den Miettarif aus!", "Miettarif?"},
        {"no km option", [](Mietneu *w) { Mietneu::clearOptions(w->kmbegr_ja_nein); },
         "Bitte wählen Sie erst aus, ob die km unbegrenzt sind oder die km abgerechnet werden "
         "sollen!",
         "Abrechnungszeitraum?"},
        {"km billed, no km", [](Mietneu *w) { w->inclkm->setText(""); },
         "Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit dem Mietzins "
         "bereits abgedeckt sind!",
         "km?"},
        {"km billed, no price", [](Mietneu *w) { w->kmextra->setText("x"); },
         "Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein", "km extra?"},
        {"km billed, zero values",
         [](Mietneu *w) {
             // Zero is a valid entry for both kilometre fields; only a text that is not a number,
             // such as the empty one or "x" in the cases above, is refused.
             w->inclkm->setText("0");
             w->kmextra->setText("0");
         },
         {},
         {}},
        {"unlimited km, empty km fields",
         [](Mietneu *w) { w->kmbegr_ja_nein[0]->click(); },
         {},
         {}},
        {"no rent", [](Mietneu *w) { w->mietpreis->clear(); },
         "Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?"},
        {"rent 0", [](Mietneu *w) { w->mietpreis->setText("0"); }, {}, {}},
        {"no invoicing", [](Mietneu *w) { Mietneu::clearOptions(w->teilrech_ja_nein); },
         "Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?"},
        {"no payment", [](Mietneu *w) { Mietneu::clearOptions(w->lastschrift_ja_nein); },
         "Bitte wählen Sie die Zahlungsweise aus!", "Zahlungsweise?"},
        {"SEPA without IBAN",
         [](Mietneu *w) {
             // Options 1 and 6 are the direct debits and need both bank fields. Here only blz is
             // filled; the next case fills only konto, and both end in the same message.
             Mietneu::chooseOption(w->lastschrift_ja_nein, 1);
             w->blz->setText("HASPDEHHXXX");
         },
         "Bitte erfassen Sie die Bankverbindung des Kunden!", "Bankverbindung?"},
        {"SEPA B2B without BIC",
         [](Mietneu *w) {
             Mietneu::chooseOption(w->lastschrift_ja_nein, 6);
             w->konto->setText("DE02");
         },
         "Bitte erfassen Sie die Bankverbindung des Kunden!", "Bankverbindung?"},
        {"SEPA with bank",
         [](Mietneu *w) {
             Mietneu::chooseOption(w->lastschrift_ja_nein, 6);
             w->konto->setText("DE02");
             w->blz->setText("HASPDEHHXXX");
         },
         {},
         {}},
        {"transfer without bank",
         [](Mietneu *w) { Mietneu::chooseOption(w->lastschrift_ja_nein, 0); },
         {},
         {}},
        // Terms that cannot be negative are refused, after the checks above.
        {"negative extra km price", [](Mietneu *w) { w->kmextra->setText("-0,25"); },
         "Der Preis für jeden weiteren Kilometer darf nicht negativ sein.", "km extra?"},
        {"negative liability deductible", [](Mietneu *w) { w->sb_haftpflicht->setText("-500"); },
         "Die Selbstbeteiligung bei Haftpflicht darf nicht negativ sein.", "Selbstbeteiligung?"},
        {"negative rent", [](Mietneu *w) { w->mietpreis->setText("-520.00"); },
         "Der Mietpreis darf nicht negativ sein.", "Miete?"},
        {"no payment and a negative replacement value",
         [](Mietneu *w) {
             // Both the payment and the sign of the replacement value are wrong. The payment
             // message wins, so the sign checks come after the checks for missing entries.
             Mietneu::clearOptions(w->lastschrift_ja_nein);
             w->wbw->setText("-1");
         },
         "Bitte wählen Sie die Zahlungsweise aus!", "Zahlungsweise?"},
        {"page refuses",
         [](Mietneu *w) {
             // Replaces the page's check by one that fails: the text it leaves in validation_error
             // becomes the message, under the title "Mietbausteine".
             w->web_mietbausteine->evaluate(
                 "client_validate = function() { validation_error = 'Baustein fehlt'; };");
         },
         "Baustein fehlt", "Mietbausteine"},
        {"page without its check",
         [](Mietneu *w) { w->web_mietbausteine->evaluate("client_validate = undefined;"); },
         "Die Mietbausteine konnten nicht geprüft werden. Bitte versuchen Sie es erneut.",
         "Mietbausteine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mietneu *w = completeForm();
        c.change(w);
        // Starts on the third tab, so that a change of tab can be seen: missing bank details lead
        // the user to the first tab, the other refusals stay here.
        w->TabStrip2->setCurrentIndex(2);
        // Removes what opening and filling the form may have recorded, so that just the messages
        // of the save are compared.
        answers.clear();
        const size_t before = saves().size();
        w->saveClientMietvertrag();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(saves().size(), before + 1);
            EXPECT_EQ(w->vertragsnr->text(), "5001");
        } else {
            ASSERT_EQ(answers.texts(), std::vector<QString>{c.message});
            EXPECT_EQ(answers.asked()[0].title, c.title);
            // A refusal must come before the request, not after it; the message alone would not
            // prove that.
            EXPECT_EQ(saves().size(), before) << "nothing sent";
            EXPECT_EQ(w->vertragsnr->text(), "");
            EXPECT_EQ(w->TabStrip2->currentIndex(), c.title == "Bankverbindung?" ? 0 : 2);
        }
        w->closeWindow();
    }
}

TEST_F(MietneuSave, ThePageThatNeverLoadedStopsTheSave) {
    Mietneu *w = completeForm();
    // Nobody answers on that port: the page never arrives.
    w->web_mietbausteine->navigate(QUrl("http://127.0.0.1:1/"));
    // All fields are filled, so the refusal can only come from the page. A page that cannot run
    // its check blocks the save in the same way as one that lacks the check function.
    w->saveClientMietvertrag();
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Die Mietbausteine konnten nicht geprüft werden. Bitte "
                                   "versuchen Sie es erneut."});
    EXPECT_TRUE(saves().empty());
}

// Pins the order of the request body: form fields, the confirmation for the internal contract, the
// fields of the page, and then the identity fields, with _ZTlanguage_ at the very end.
TEST_F(MietneuSave, TheBodyIsTheFormThenTheConfirmationThenThePage) {
    Mietneu *w = completeForm();
    w->saveClientMietvertrag();
    ASSERT_EQ(saves().size(), 1u);
    const ClientRequest r = recorded::at(saves(), 0);
    const QStringList names = r.names();
    // Gives the position of the first field with that name, or -1 when the request does not have
    // it.
    const auto at = [&](const char *name) { return names.indexOf(name); };
    EXPECT_EQ(names.mid(0, 3), QStringList({"module", "action", "__ZT_VERSION"}));
    EXPECT_EQ(names.mid(3, 5),
              QStringList({"vertragsnr", "vertragsdatum", "mandant", "id_standort", "kundennr"}));
    // The name occurs six times in one request, so the values are counted here instead of reading
    // a single parameter.
    EXPECT_EQ(r.values("kdrech").size(), 6);
    for (const char *name :
         {"intern", "vn_extern", "internefznr", "zeitraum", "kmbegr_ja_nein",
          "versicherung_ja_nein", "lastschrift_ja_nein", "teilrech_ja_nein", "Calendar1",
          "Calendar2", "mv_language", "mv_waehrung", "ReportLanguage", "ReportSelect"})
        EXPECT_GE(at(name), 0) << name;
    // A missing name on the left would pass as -1. For internefznr and ReportSelect the presence
    // check above rules that out, and each later name on the left was the larger side just before.
    EXPECT_LT(at("internefznr"), at("mietbeginn"));
    EXPECT_LT(at("ReportSelect"), at("confirm_internal_contract"));
    EXPECT_LT(at("confirm_internal_contract"), at("baustein_km"));
    EXPECT_LT(at("baustein_km"), at("mitarbeiterid"));
    EXPECT_EQ(names.last(), "_ZTlanguage_");
    EXPECT_EQ(r.param("zeitraum"), "1");
    EXPECT_EQ(r.param("id_tarif"), "3");
    EXPECT_EQ(r.param("id_standort"), "1");
    EXPECT_EQ(r.param("confirm_internal_contract"), "0");
    EXPECT_EQ(r.param("baustein_km"), "12");
    EXPECT_EQ(r.param("ReportSelect"), "0");
    // The two confirmations differ: the one for the internal contract is sent from the start as
    // "0", the one for the credit limit appears only after the user has agreed.
    EXPECT_FALSE(r.has("confirm_credit_limit"));
}

// Rent, km price, deposit and replacement value typed as a German user
// writes them go to the server with their value: without thousands points,
// as typed otherwise; "1.234" could be two amounts and is refused naming
// both, nothing sent.
TEST_F(MietneuSave, AmountsFromAThousandUpAsTypedAndAsShown) {
    struct Case {
        const char *typed;
        const char *sent; // nullptr: refused
    };
    const Case cases[] = {
        {"1234,50", "1234,50"},       {"1.234,50", "1234,50"},        {"1 234,50", "1234,50"},
        {"1234567,89", "1234567,89"}, {"1.234.567,89", "1234567,89"}, {"520.00", "520.00"},
        {"1.234", nullptr},
    };
    // The session language is German (D29), for this test only.
    for (const char *box : {"mietpreis", "wbw"}) {
        // In "1.234,50" the comma settles that the point groups thousands, so the point is
        // dropped. "520.00" has two digits after its point and goes out unchanged, while "1.234"
        // can be read both ways.
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(box) + " " + c.typed);
            answers.clear();
            const size_t before = saves().size();
            Mietneu *w = completeForm();
            // The object name of the box is also the name of its request parameter, so the same
            // string finds the field here and the sent value below.
            auto *amount = w->findChild<QLineEdit *>(QLatin1String(box));
            amount->setFocus();
            // Selects the old amount so that the typed text replaces it. Key events are used
            // instead of setText to pass through the box's own handling of input.
            amount->selectAll();
            QTest::keyClicks(amount, QString::fromUtf8(c.typed));
            w->saveClientMietvertrag();
            if (!c.sent) {
                EXPECT_EQ(saves().size(), before);
                ASSERT_EQ(answers.asked().size(), 1u);
                // The message has to name both readings, so that the user can tell which one to
                // type.
                EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
                    << answers.asked()[0].text.toStdString();
                continue;
            }
            ASSERT_EQ(saves().size(), before + 1);
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(recorded::last(saves()).param(box), QString::fromUtf8(c.sent));
        }
    }
}

// A reply can ask for a confirmation instead of giving a number. After OK the form sends the
// contract again with the confirmation added; after Cancel it stops, without a number and with the
// input kept.
TEST_F(MietneuSave, ConfirmationQuestionsResendTheWholeBody) {
    const QString credit = "Mit diesem Mietvertrag wird das interne Kredit-Limit für diesen Kunden "
                           "überschritten. Trotzdem anlegen?";
    const QString internal = "Für den externen Mietvertrag besteht bereits ein internen "
                             "Mietvertrag. Trotzdem anlegen?";
    // A question is a record with its flag set to "1" and an empty contract number, so nothing has
    // been saved yet at that point.
    const std::string askCredit = row({{"creditLimitReached", "1"}, {"vertragsnr", ""}});
    const std::string askInternal = row({{"internalContractExists", "1"}, {"vertragsnr", ""}});
    const std::string saved = row({{"vertragsnr", "5001"}});
    struct Case {
        const char *name;
        std::vector<std::string> replies;
        std::vector<int> buttons;
        std::vector<QString> questions;
        size_t sends;
        // The resend appends to the earlier body and does not replace values in it. Once the
        // internal contract is confirmed, the field is there twice, first "0" and then "1".
        QStringList internalValues; // confirm_internal_contract of the last send
        bool creditConfirmed;
        const char *number;
    } cases[] = {
        {"credit, then internal",
         {askCredit, askInternal, saved},
         {ZTBox::vbOK, ZTBox::vbOK},
         {credit, internal},
         3,
         {"0", "1"},
         true,
         "5001"},
        {"internal at once",
         {askInternal, saved},
         {ZTBox::vbOK},
         {internal},
         2,
         {"0", "1"},
         false,
         "5001"},
        {"credit cancelled", {askCredit}, {ZTBox::vbCancel}, {credit}, 1, {"0"}, false, ""},
        {"internal cancelled",
         {askCredit, askInternal},
         {ZTBox::vbOK, ZTBox::vbCancel},
         {credit, internal},
         2,
         {"0"},
         true,
         ""},
        {"error reply",
         {ztreply::error(3, QStringLiteral("Datenbankfehler"))},
         {},
         {},
         1,
         {"0"},
         false,
         ""},
        {"error after the question",
         {askCredit, ztreply::error(3)},
         {ZTBox::vbOK},
         {credit},
         2,
         {"0"},
         true,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case "credit, then internal" runs like this: send 1 brings the credit question, send
        // 2 adds confirm_credit_limit and brings the internal question, send 3 adds the second
        // confirm_internal_contract and brings 5001.
        setReplies(c.replies);
        Mietneu *w = completeForm();
        w->vertretendurch->setText("Frau Meier");
        answers.clear();
        for (int b : c.buttons)
            answers.push(b);
        const size_t before = saves().size();
        w->saveClientMietvertrag();
        EXPECT_EQ(answers.texts(), c.questions);
        for (const ZTBoxRequest &q : answers.asked())
            EXPECT_EQ(q.buttons, ZTBox::vbOKCancel);
        const auto all = saves();
        // Stops the test on a wrong count, because the checks below read the last request and
        // would otherwise judge one from another step or case.
        ASSERT_EQ(all.size(), before + c.sends);
        const ClientRequest &last = recorded::last(all);
        EXPECT_EQ(last.values("confirm_internal_contract"), c.internalValues);
        EXPECT_EQ(last.has("confirm_credit_limit"), c.creditConfirmed);
        // Each send appends the identity fields once more, so after three sends the last body
        // holds mitarbeiterid three times.
        EXPECT_EQ(last.values("mitarbeiterid").size(), int(c.sends)) << "identity on every send";
        EXPECT_EQ(last.param("vertretendurch"), "Frau Meier");
        EXPECT_EQ(w->vertragsnr->text(), c.number);
        // Printing needs a stored contract, so the action follows the number: enabled with 5001,
        // disabled after a cancel or an error.
        EXPECT_EQ(w->actionPrinting->isEnabled(), std::string(c.number) != "");
        EXPECT_EQ(w->vertretendurch->text(), "Frau Meier") << "input kept";
        w->closeWindow();
    }
}

TEST_F(MietneuSave, WithoutAServerNothingIsShownAsSaved) {
    Mietneu *w = completeForm();
    // The server stops only after the form is complete, so the save is the step that meets the
    // dead connection.
    server.stop();
    w->saveClientMietvertrag();
    // A failed connection is recorded as a shown error and not as a question. The number stays
    // empty and the customer stays filled in, so the user can save again.
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(w->vertragsnr->text(), "");
    EXPECT_FALSE(w->actionPrinting->isEnabled());
    EXPECT_EQ(w->kundennr->text(), "10001");
}

// A reply that arrives without an error still counts as a failure when it brings no contract
// number. The user is told so, and the form stays in its unsaved state.
TEST_F(MietneuSave, AReplyWithoutNumberIsNotShownAsSaved) {
    struct Case {
        const char *name;
        std::vector<std::string> replies;
        std::vector<int> answers; // to the questions asked before
    };
    const Case cases[] = {
        {"no number", {row({{"creditLimitReached", "0"}})}, {}},
        {"no record", {ztreply::emptyData()}, {}},
        {"no record after a confirmed question",
         {row({{"creditLimitReached", "1"}}), ztreply::emptyData()},
         {ZTBox::vbOK}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setReplies(c.replies);
        Mietneu *w = completeForm();
        for (const int a : c.answers)
            answers.push(a);
        answers.clear();
        w->saveClientMietvertrag();
        // One box more than there are questions: the message about the missing number comes last.
        // With one confirmed question that makes two boxes.
        ASSERT_EQ(answers.asked().size(), c.answers.size() + 1);
        EXPECT_EQ(answers.asked().back().text,
                  "Der Server hat keine Vertragsnummer zurückgegeben. Der Mietvertrag wurde "
                  "nicht gespeichert.");
        EXPECT_EQ(answers.asked().back().buttons, ZTBox::vbCritical);
        EXPECT_EQ(w->vertragsnr->text(), "");
        // The action stays disabled, just as before a first save, because there is no contract
        // number it could work with.
        EXPECT_FALSE(w->actionMerkliste->isEnabled());
        w->closeWindow();
    }
}

// Before an external contract is saved, the owner of a foreign vehicle is looked up for
// cancellation fees. Own vehicles and internal contracts skip the lookup, even when the reply
// would report fees.
TEST_F(MietneuSave, TheOwnersCancellationFeesAreAskedForExternalContractsOnForeignVehicles) {
    const QString question = "Der Fahrzeugeigentümer verlangt interne Stornogebühren bei "
                             "Stornierung des Mietvertrages. Akzeptieren und Mietvertrag anlegen?";
    struct Case {
        const char *name, *intern, *owner;
        std::string reply;
        int answer; // 0: nothing asked
        // asks tells whether the owner is looked up at all, sent whether the contract goes out. A
        // failed lookup or an empty record does not hold up the save; only a Cancel does.
        bool asks, sent;
    } cases[] = {
        {"foreign, fees, accepted", "0", "Demo Logistik Nord GmbH",
         row({{"hasInternalStornoCondition", "1"}}), ZTBox::vbOK, true, true},
        {"foreign, fees, cancelled", "0", "Demo Logistik Nord GmbH",
         row({{"hasInternalStornoCondition", "1"}}), ZTBox::vbCancel, true, false},
        {"foreign, no fees", "0", "Demo Logistik Nord GmbH",
         row({{"hasInternalStornoCondition", "0"}}), 0, true, true},
        {"foreign, failed request", "0", "Demo Logistik Nord GmbH", ztreply::error(5), 0, true,
         true},
        {"foreign, empty owner", "0", "", ztreply::emptyData(), 0, true, true},
        {"own vehicle", "0", "Demo Nutzfahrzeuge GmbH", row({{"hasInternalStornoCondition", "1"}}),
         0, false, true},
        {"internal contract", "1", "Demo Logistik Nord GmbH",
         row({{"hasInternalStornoCondition", "1"}}), 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("Mandant", "hasInternalStornoCondition", c.reply);
        Mietneu *w = completeForm();
        w->intern->setText(c.intern);
        // Set after the form is filled, so that the owner of this case is the one the save looks
        // at.
        w->fahrzeugMandant = c.owner;
        answers.clear();
        shown.errors.clear();
        if (c.answer)
            answers.push(c.answer);
        // Requests pile up over the cases, so both counts are taken just before the save and only
        // the difference is judged.
        const size_t asked = requestsOf("Mandant", "hasInternalStornoCondition").size();
        const size_t sent = saves().size();
        w->saveClientMietvertrag();
        const auto owners = requestsOf("Mandant", "hasInternalStornoCondition");
        EXPECT_EQ(owners.size(), asked + (c.asks ? 1 : 0));
        if (c.asks) {
            // The owner goes out exactly as the form holds it. An empty owner also counts as
            // foreign and is looked up with an empty name.
            EXPECT_EQ(recorded::last(owners).param("mandant"), c.owner);
        }
        if (c.answer) {
            ASSERT_EQ(answers.texts(), std::vector<QString>{question});
            EXPECT_EQ(answers.asked()[0].title, "Storno-Gebühren");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
        EXPECT_EQ(saves().size(), sent + (c.sent ? 1 : 0));
        w->closeWindow();
    }
}

// Pick-up and return location are handled one after the other. With the setting at "1" both are
// filled silently; otherwise the form suggests a location, and a no opens the picker.
TEST_F(MietneuSave, EmptyPlannedLocationsAreAskedForOrFilled) {
    service.on("standort", "doGetList", ztreply::rows({{{"id", "3"}, {"standorte", "Hannover"}}}));
    const QString out = "Sie haben keinen Übergabe-Standort ausgewählt. Soll folgender Standort "
                        "verwendet werden?";
    const QString in = "Sie haben keinen Rückgabe-Standort ausgewählt. Soll folgender Standort "
                       "verwendet werden?";
    struct Case {
        const char *name;
        // Without a value the setting is stored as an empty Variant. That behaves like "0": the
        // user is asked.
        std::optional<QString> prefill;
        std::vector<int> answers;
        // Hannover with id 3 is the one row of the picker's list. Cancelling the picker ends the
        // save, so the question about the return location is not reached.
        int pickerRow; // -1: cancelled
        std::vector<QString> questions;
        bool sent;
        const char *outText, *outTag;
    } cases[] = {
        {"absent: yes twice",
         std::nullopt,
         {ZTBox::vbYes, ZTBox::vbYes},
         -1,
         {out, in},
         true,
         "Hamburg",
         "1"},
        {"0: yes twice",
         QString("0"),
         {ZTBox::vbYes, ZTBox::vbYes},
         -1,
         {out, in},
         true,
         "Hamburg",
         "1"},
        {"1: filled without asking", QString("1"), {}, -1, {}, true, "Hamburg", "1"},
        {"no, picked",
         QString("0"),
         {ZTBox::vbNo, ZTBox::vbYes},
         0,
         {out, in},
         true,
         "Hannover",
         "3"},
        {"no, picker cancelled", QString("0"), {ZTBox::vbNo}, -1, {out}, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prefill)
            setting("Mietvertrag:Neu:prefillLocation", *c.prefill);
        else
            settingsStore().set("Mietvertrag:Neu:prefillLocation", Variant());
        Mietneu *w = completeForm();
        // completeForm fills both locations, so text and tag are emptied again to make the save
        // notice the gap.
        for (QLineEdit *location : {w->id_standort_out_geplant, w->id_standort_in_geplant}) {
            location->clear();
            setControlTag(location, "");
        }
        answers.clear();
        for (int a : c.answers)
            answers.push(a);
        chooseRow(c.pickerRow);
        const size_t sent = saves().size();
        w->saveClientMietvertrag();
        EXPECT_EQ(answers.texts().size(), c.questions.size());
        // Bounded by both lists: when the counts differ, the check above reports it and the loop
        // does not read past the shorter list.
        for (size_t i = 0; i < c.questions.size() && i < answers.asked().size(); ++i) {
            // The suggested location stands on a line of its own behind the question, so the user
            // sees what a yes would enter.
            EXPECT_EQ(answers.asked()[i].text, c.questions[i] + "\r\nHamburg");
            EXPECT_EQ(answers.asked()[i].buttons, ZTBox::vbYesNo);
        }
        EXPECT_EQ(saves().size(), sent + (c.sent ? 1 : 0));
        EXPECT_EQ(w->id_standort_out_geplant->text(), c.outText);
        EXPECT_EQ(tagOf(w->id_standort_out_geplant), c.outTag);
        if (c.sent) {
            // The request carries the id from the tag and not the visible name: "3" for Hannover,
            // "1" for Hamburg.
            EXPECT_EQ(recorded::last(saves()).param("id_standort_out_geplant"), c.outTag);
        }
        w->closeWindow();
    }
}

// The form stays open after a save and keeps the number it got. The second request carries it, so
// it refers to the same contract and not to a new one.
TEST_F(MietneuSave, ASecondSaveSendsTheNumberOfTheFirst) {
    Mietneu *w = completeForm();
    EXPECT_FALSE(w->actionPrinting->isEnabled());
    w->saveClientMietvertrag();
    EXPECT_EQ(w->vertragsnr->text(), "5001");
    EXPECT_TRUE(w->actionPrinting->isEnabled());
    EXPECT_TRUE(w->actionMerkliste->isEnabled());
    EXPECT_TRUE(w->isVisible());
    w->saveClientMietvertrag();
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(recorded::at(saves(), 0).param("vertragsnr"), "");
    EXPECT_EQ(recorded::at(saves(), 1).param("vertragsnr"), "5001");
}

// Saving an internal contract removes its row from the open check window, addressed by the number
// of the external contract. Without that window nothing is called, and a second save does not call
// it again.
TEST_F(MietneuSave, TheInternalCheckLosesItsRowOnTheFirstSaveOnly) {
    QStringList removed;
    // Stands in for the window's own operation and notes the argument of each call.
    windows::registerOperation("internmietcheck", "removeEntry", windows::ArgKind::Text,
                               [&](const Variant &arg) { removed << arg.toString(); });
    for (bool checkOpen : {false, true}) {
        SCOPED_TRACE(checkOpen);
        removed.clear();
        // The optional creates the window only in the second round and destroys it at the end of
        // that round. The object name identifies it as the check window.
        std::optional<QWidget> check;
        if (checkOpen) {
            check.emplace();
            check->setObjectName("internmietcheck");
            check->show();
        }
        Mietneu *w = completeForm();
        w->intern->setText("1");
        w->vn_extern->setText("4711");
        w->saveClientMietvertrag();
        // The second save is there to show that the row is removed once: the list below still
        // holds a single entry.
        w->saveClientMietvertrag();
        EXPECT_EQ(removed, checkOpen ? QStringList{"4711"} : QStringList{});

        // Same external number, but intern is not set to "1". The list must therefore keep the
        // length it had after the internal contract.
        Mietneu *external = completeForm();
        external->vn_extern->setText("4711");
        external->saveClientMietvertrag();
        EXPECT_EQ(removed.size(), checkOpen ? 1 : 0) << "external contracts remove nothing";
        w->closeWindow();
        external->closeWindow();
    }
}

// The contract management window as the edit sees it: it shows a contract
// by number, called by name.
class ManagementWindow : public QWidget {
    Q_OBJECT
public:
    QStringList shown;
    // Q_INVOKABLE enters the method into the meta-object, without which a call by name would not
    // find it. That also needs the moc output, which is included at the end of the namespace.
    Q_INVOKABLE void showmietvertrag(const QString &nr, bool showFocus = true) {
        Q_UNUSED(showFocus);
        shown << nr;
    }
};

TEST_F(MietneuSave, AnEditedContractGoesBackToTheWindowThatAskedForTheEdit) {
    // Held by pointer because the second part destroys this window while the form still refers to
    // it.
    auto caller = std::make_unique<ManagementWindow>();
    // A second window of the same class, visible as well. It would receive the contract if the
    // form looked for some management window instead of the one that asked.
    ManagementWindow other;
    other.show();
    caller->show();
    {
        Mietneu *w = completeForm();
        QPointer<Mietneu> alive(w);
        w->isEdit = true;
        w->editCaller = caller.get();
        w->vertragsnr->setText("5001");
        w->saveClientMietvertrag();
        // A widget deleted through deleteLater lives on until its event is handled. Sending the
        // deferred deletions by hand makes the QPointer null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(caller->shown, QStringList{"5001"});
        EXPECT_TRUE(other.shown.isEmpty());
        EXPECT_TRUE(alive.isNull()) << "the edit window closes";
    }
    {
        // The caller has gone; another management window stays untouched.
        Mietneu *w = completeForm();
        QPointer<Mietneu> alive(w);
        w->isEdit = true;
        w->editCaller = caller.get();
        // The caller goes after it was entered in the form, so the form has to notice by itself
        // that the window no longer exists.
        caller.reset();
        w->saveClientMietvertrag();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With nobody left to show the contract, the edit window stays open and shows the number
        // itself. It was not set in this part, so 5001 comes from the reply.
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->vertragsnr->text(), "5001");
        EXPECT_TRUE(other.shown.isEmpty());
    }
}

// Takes the way of a user from an empty form to the saved contract: customer, vehicle, end date,
// tariff, save. The fields come from the pickers and replies, and no question may appear.
TEST_F(MietneuSave, AUserFillsAContractThroughThePickersAndSavesIt) {
    service.on("KundenController", "getKunde",
               row({{"kdnr", "10001"}, {"firma", "Nordbau"}, {"id_zahlungsweise", "0"}}));
    service.on("fahrzeuge", "doGetFahrzeug",
               row({{"id", "77"}, {"fznr", "1001"}, {"mandant", "Demo Nutzfahrzeuge GmbH"}}));
    service.on("mietvertrag", "doGetContractList", ztreply::emptyData());
    service.on("MiettarifeController", "doList",
               ztreply::rows({{{"id_tarif", "3"}, {"label", "Standard"}}}));
    // The day has unlimited kilometres here, so the save needs no entries for included or extra
    // kilometres.
    service.on("MietpreiseController", "doGetPreise",
               row({{"tag_preis", "95.00"}, {"tag_km_incl", "1"}}));
    // Fills both planned locations without asking; with another value the save would stop at its
    // location questions.
    setting("Mietvertrag:Neu:prefillLocation", "1");
    customerPickerAnswers("10001#Nordbau");
    // The vehicle picker hands its choice back through the tag of the main window, as a label and
    // the vehicle id separated by "#". The id 77 is what later arrives as internefznr.
    windows::registerOperation("fzauswahl", "getFahrzeugAuswahl", windows::ArgKind::Text,
                               [this](const Variant &) { haupt->setTag("Actros#77"); });

    Mietneu *w = openForm();
    waitForPage(w);
    QTest::mouseClick(w->btn_select_kunde, Qt::LeftButton);
    QTest::mouseClick(w->select_truck, Qt::LeftButton);
    // The page is awaited again after both picks, since the save depends on a page that is ready
    // to run its check.
    waitForPage(w);
    w->TabStrip2->setCurrentIndex(1);
    w->Calendar2->setDate(QDate::currentDate().addDays(3));
    chooseRow(0);
    QTest::mouseClick(w->btn_tarif, Qt::LeftButton);
    // No period is clicked in this test; the day price shows that the daily period was in place
    // when the tariff was picked.
    EXPECT_EQ(w->mietpreis->text(), "95.00");
    // The action has no geometry of its own, so the click goes to the button the toolbar made for
    // it. A null result would mean that the action is not in the toolbar.
    QWidget *save = w->Toolbar1->widgetForAction(w->actionSave);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    // The text behind the check is evaluated only when the check fails, and then there is at least
    // one message, so front() is not called on an empty list.
    EXPECT_TRUE(answers.asked().empty()) << answers.texts().front().toStdString();
    EXPECT_EQ(w->vertragsnr->text(), "5001");
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(recorded::at(saves(), 0).param("internefznr"), "77");
    EXPECT_EQ(recorded::at(saves(), 0).param("kundennr"), "10001");
    EXPECT_EQ(recorded::at(saves(), 0).param("id_standort_in_geplant"), "1");
}

} // namespace

#include "test_mietneu_save.moc"

namespace {

// The casco deductible is an amount: a pasted or dropped text the box would
// not take as typed is refused with a message, and the save sends the
// deductible the box kept.
TEST_F(MietneuSave, APastedDeductibleTheBoxRefusesIsToldAndNotSent) {
    Mietneu *w = completeForm();
    w->sb_kasko->setText("500,00");
    for (const pasting::Way &way : pasting::kWays) {
        for (const char *pasted : {"abc", "5OO", "1,5,0"}) {
            SCOPED_TRACE(std::string(way.name) + " " + pasted);
            // A separate recorder for each attempt, to show that the refusal comes as a hint at
            // the field and not as a message box.
            ZTBoxAnswers told;
            w->sb_kasko->setFocus();
            // With the whole text selected, an accepted paste would replace it. The unchanged
            // "500,00" thus also shows that a refused paste does not delete the selection.
            w->sb_kasko->selectAll();
            // The hint counter keeps running over the attempts, so the value before the paste is
            // noted and exactly one more is expected.
            const int hints = inputHintOf(w->sb_kasko).count;
            way.put(*w->sb_kasko, QString::fromUtf8(pasted));
            EXPECT_EQ(w->sb_kasko->text(), "500,00");
            EXPECT_TRUE(told.asked().empty());
            EXPECT_EQ(inputHintOf(w->sb_kasko).count, hints + 1);
            EXPECT_TRUE(
                inputHintOf(w->sb_kasko).text.startsWith(u"Dieses Feld nimmt nur einen Betrag an"));
        }
    }
    // Saved once, after all the refused attempts, so a remnant of any of them would show in the
    // deductible that is sent.
    w->saveClientMietvertrag();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(recorded::at(saves(), 0).param("sb_kasko"), "500,00");
}

} // namespace
