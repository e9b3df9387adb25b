/*
 * Drives the contract mask through its toolbar and checks which saves and closings reach the
 * server, what they carry and which message boxes stop them. The tests load a complete contract
 * through ready(), change single fields or the components page, click, and then compare the
 * request log, the message box log and the widgets. Server replies have to be registered before
 * the click that needs them, and box answers pushed before the question comes up. The request log
 * keeps growing within a test, so saves are counted against an earlier count or as a running
 * total.
 */
#include "rental/contracts/management/mietverwaltung_fixture.h"
#include "support/recorded.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// A contract that passes every check of the save.
const ztreply::Row kComplete = merged(kShownContract, {{"status", "1"},
                                                       {"id_tarif", "3"},
                                                       {"tarif_label", "Standard"},
                                                       {"teilrech_ja_nein", "1"},
                                                       {"lastschrift_ja_nein", "1"}});

// Adds a contract that passes the save's checks, so that a test breaks just the field it is about.
class MietverwaltungSave : public MietverwaltungTest {
protected:
    // The overrides replace single fields of kComplete. The components page has to be loaded
    // before a save, because the save runs its client_validate and sends its fields along. Boxes
    // raised while loading are cleared, so a test counts those of its own clicks.
    Mietverwaltung *ready(const ztreply::Row &overrides = {}) {
        Mietverwaltung *w = displayed(merged(kComplete, overrides));
        EXPECT_TRUE(w->web_mietbausteine->waitForLoad());
        answers.clear();
        return w;
    }
    std::vector<ClientRequest> saves() const {
        return requestsOf("Mietvertrag", "saveClientMietvertrag");
    }
};

// Each case starts from the complete contract. Most break one field; the last breaks customer and
// rent together, and the customer message must win, which pins the order of the two checks.
TEST_F(MietverwaltungSave, TheChecksInTheirOrder) {
    service.on("Mietvertrag", "saveClientMietvertrag", row({{"vertragsnr", "4711"}}));
    const char *handOver = "Bitte geben Sie ein korrektes Übergabedatum ein!";
    struct Case {
        const char *name;
        ztreply::Row overrides;
        const char *message; // nullptr: saved
        // The hand-over and return date cases rely on this default; the other refusals name their
        // own title.
        const char *title = "Hinweis";
    };
    // The contract begins on 2026-12-01, so an end on that day is saved and one on 2026-11-30 is
    // refused. A deposit of -0,50 must be refused although it would be zero in whole euros, while
    // -0,00 counts as zero and passes.
    const Case cases[] = {
        {"state 1 without hand-over date", {{"ueberdatum", ""}}, handOver},
        {"state 2 without hand-over date", {{"status", "2"}, {"ueberdatum", ""}}, handOver},
        {"state 2 without return date",
         {{"status", "2"}, {"rueckdatum", ""}},
         "Bitte geben Sie ein korrektes Rücknahmedatum ein!"},
        {"state 3 with both dates", {{"status", "3"}, {"rueckdatum", "2026-12-10"}}, nullptr},
        {"state 0 skips the dates", {{"status", "0"}, {"ueberdatum", ""}}, nullptr},
        {"state 10 skips the dates", {{"status", "10"}, {"ueberdatum", ""}}, nullptr},
        {"the same day", {{"mietende", "2026-12-01"}}, nullptr},
        {"end before begin",
         {{"mietende", "2026-11-30"}},
         "Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie ihren "
         "Mietzeitraum!",
         "Unlogischer Mietzeitraum!"},
        {"no customer",
         {{"kundennr", ""}},
         "Bitte wählen Sie erst einen Kunden aus!",
         "Kunde auswählen!"},
        {"km unlimited, km boxes empty",
         {{"kmbegr_ja_nein", "0"}, {"inclkm", ""}, {"kmextra", ""}},
         nullptr},
        {"km billed, no km",
         {{"inclkm", "viel"}},
         "Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit dem Mietzins "
         "bereits abgedeckt sind!",
         "km?"},
        {"no rent",
         {{"mietpreis", ""}},
         "Geben Sie einen gültigen Betrag für die Miete ein!",
         "Miete?"},
        {"cash without bank data",
         {{"lastschrift_ja_nein", "2"}, {"konto", ""}, {"blz", ""}},
         nullptr},
        // Terms that cannot be negative are refused, after the checks above.
        {"negative included km",
         {{"inclkm", "-100"}},
         "Die inklusiven Kilometer dürfen nicht negativ sein.",
         "km?"},
        {"negative casco deductible",
         {{"sb_kasko", "-500"}},
         "Die Selbstbeteiligung bei Kasko darf nicht negativ sein.",
         "Selbstbeteiligung?"},
        {"negative deposit below one euro",
         {{"kaution", "-0,50"}},
         "Die Kaution darf nicht negativ sein.",
         "Kaution?"},
        {"minus zero is zero", {{"wbw", "-0,00"}}, nullptr},
        {"no customer and a negative rent",
         {{"kundennr", ""}, {"mietpreis", "-1"}},
         "Bitte wählen Sie erst einen Kunden aus!",
         "Kunde auswählen!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mietverwaltung *w = ready(c.overrides);
        // Earlier cases have left their saves in the log, so only the difference tells what this
        // click sent.
        const size_t before = saves().size();
        w->toolbarClick("Speichern");
        if (c.message) {
            // A fatal check, because the next lines index the first box. It ends the whole test,
            // so the remaining cases do not run after it fails.
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text.toStdString(), c.message);
            EXPECT_EQ(answers.asked()[0].title.toStdString(), c.title);
            EXPECT_EQ(saves().size(), before);
        } else {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(saves().size(), before + 1);
        }
        w->closeWindow();
    }
}

TEST_F(MietverwaltungSave, TariffPageAndBankInTheirOrder) {
    {
        SCOPED_TRACE("a tariff text without its id");
        Mietverwaltung *w = ready();
        // The visible text "Standard" stays and only the tag is emptied: the check must go by the
        // id in the tag, not by the text.
        setControlTag(w->id_tarif, QString());
        w->toolbarClick("Speichern");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, "Miettarif?");
    }
    {
        SCOPED_TRACE("the page refuses before the bank check");
        // Set before ready(), which loads the page. This client_validate fills validation_error,
        // and that text must come back as the text of the message box.
        page = "<html><body><script>var validation_error='';function client_validate(){"
               "validation_error='Bitte km angeben';}</script></body></html>";
        // The BIC is missing too, so a box titled "Mietbausteine" shows that the page is asked
        // before the bank data.
        Mietverwaltung *w = ready({{"blz", ""}});
        w->toolbarClick("Speichern");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Bitte km angeben");
        EXPECT_EQ(answers.asked()[0].title, "Mietbausteine");
    }
    {
        SCOPED_TRACE("IBAN without BIC ends on the first page");
        // Here client_validate leaves validation_error empty, so the page lets the save pass on to
        // the bank check.
        page = "<html><body><script>var validation_error='';function client_validate(){}"
               "</script></body></html>";
        Mietverwaltung *w = ready({{"blz", ""}});
        // Moved away from the first tab, otherwise the jump back to index 0 could not be seen.
        w->selectTab(2);
        w->toolbarClick("Speichern");
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, "Bankverbindung?");
        EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
        EXPECT_EQ(w->pages->currentIndex(), 0);
    }
    // Holds for all three blocks, since none of the refused saves may have been sent.
    EXPECT_TRUE(saves().empty());
}

TEST_F(MietverwaltungSave, TheWholeMaskTravels) {
    service.on("Mietvertrag", "saveClientMietvertrag", row({{"vertragsnr", "4711"}}));
    // A value of intern that is neither 0 nor 1 travels as -1, as "x" shows.
    for (const auto &[intern, sent] : {std::pair{"0", "0"}, {"1", "1"}, {"x", "-1"}}) {
        SCOPED_TRACE(intern);
        // The reply names no corresponding contract; the save is then expected to ask nothing and
        // to carry no confirm_internal_contract.
        service.on("Mietvertrag", "getCorrespondingContract", ztreply::emptyData());
        Mietverwaltung *w = ready({{"intern", intern}});
        w->Text2[6]->setText("10001");
        w->search_vermieter->setText(kOwnTenant);
        w->ReportSelect->setCurrentIndex(3);
        w->toolbarClick("Speichern");
        ASSERT_FALSE(saves().empty());
        // Kept in a local because r is a reference, and one into a temporary list would dangle
        // after the statement.
        const std::vector<ClientRequest> all = saves();
        const ClientRequest &r = recorded::last(all);
        EXPECT_EQ(r.param("vertragsnr"), "4711");
        EXPECT_EQ(r.param("status"), "1");
        EXPECT_EQ(r.param("zeitraum"), "1");
        EXPECT_EQ(r.param("Option2"), "0");
        EXPECT_TRUE(r.values("Text2").contains("10001"));
        EXPECT_EQ(r.param("search_vermieter"), kOwnTenant);
        EXPECT_EQ(r.param("num_notices"), "2");
        EXPECT_EQ(r.param("ReportSelect"), "3");
        EXPECT_TRUE(r.has("ReportLanguage"));
        EXPECT_EQ(r.param("Calendar1"), "2026-12-01");
        EXPECT_EQ(r.param("Calendar2"), "2026-12-14");
        EXPECT_EQ(r.param("sb_kasko"), "1000"); // the loaded deductibles
        EXPECT_EQ(r.param("mv_language"), "3");
        EXPECT_EQ(r.param("baustein_km"), "12"); // the components page
        // Compared as a whole list, so a second value sent under the same name would fail as well.
        EXPECT_EQ(r.values("intern"), QStringList{QString::fromLatin1(sent)});
        EXPECT_FALSE(r.has("confirm_internal_contract"));
        EXPECT_TRUE(answers.asked().empty());
        w->closeWindow();
    }
}

TEST_F(MietverwaltungSave, AQuestionOfTheServerIsAskedAndTheSaveSentAgain) {
    // The server reports the credit limit until the request carries confirm_credit_limit=1, so the
    // answer depends on the request and not on how often it was sent.
    service.on("Mietvertrag", "saveClientMietvertrag", [](const ClientRequest &r) {
        if (r.param("confirm_credit_limit") != u"1")
            return row({{"creditLimitReached", "1"}});
        return row({{"vertragsnr", "4711"}});
    });
    Mietverwaltung *w = ready();
    answers.push(ZTBox::vbCancel);
    w->toolbarClick("Speichern");
    EXPECT_EQ(saves().size(), 1u);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Kredit-Limit erreicht");
    answers.push(ZTBox::vbOK);
    w->toolbarClick("Speichern");
    // One save from the cancelled click, then two from the confirmed one: the first without the
    // confirmation, the repeat at index 2 with it.
    ASSERT_EQ(saves().size(), 3u);
    EXPECT_EQ(recorded::at(saves(), 2).param("confirm_credit_limit"), "1");
}

TEST_F(MietverwaltungSave, AFailedSaveLeavesTheMask) {
    Mietverwaltung *w = ready();
    w->bestellnr->setText("neu");
    // The first failure is an error reply from a running server; stopping the server below gives
    // the second, a request without any reply. Both must keep the number and the unsaved "neu",
    // and leave saving possible.
    service.on("Mietvertrag", "saveClientMietvertrag", ztreply::error(99, QString("gesperrt")));
    w->toolbarClick("Speichern");
    EXPECT_FALSE(shown.errors.empty());
    server.stop();
    w->toolbarClick("Speichern");
    EXPECT_EQ(w->vertragsnr->text(), "4711");
    EXPECT_EQ(w->bestellnr->text(), "neu");
    EXPECT_TRUE(w->actionSpeichern->isEnabled());
}

// Three clicks on one window: cancelled, answered without data, and confirmed by a row with the
// contract's id. Only the last may move the contract from state 2 to state 3.
TEST_F(MietverwaltungSave, ClosingAReturnedContract) {
    Mietverwaltung *w = ready({{"status", "2"}, {"rueckdatum", "2026-12-10"}});
    ASSERT_TRUE(w->actionAbschluss->isEnabled());
    answers.push(ZTBox::vbCancel);
    w->toolbarClick("abschluss");
    EXPECT_TRUE(requestsOf("Mietvertrag", "setStatusAbgeschlossen").empty());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Mietvertrag abschliessen?");

    // Not confirmed: the contract stays returned, and the user is told.
    service.on("Mietvertrag", "setStatusAbgeschlossen", ztreply::emptyData());
    answers.push(ZTBox::vbOK);
    // Drops the box of the cancelled click, so the two boxes counted below are the question and
    // the message after it.
    answers.clear();
    w->toolbarClick("abschluss");
    EXPECT_TRUE(w->status[2]->isChecked());
    EXPECT_TRUE(w->actionAbschluss->isEnabled());
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[1].text,
              "Der Server hat den Abschluss nicht bestätigt. Der Mietvertrag ist nicht "
              "abgeschlossen.");

    service.on("Mietvertrag", "setStatusAbgeschlossen", row({{"id", "4711"}}));
    answers.push(ZTBox::vbOK);
    w->toolbarClick("abschluss");
    const auto sent = requestsOf("Mietvertrag", "setStatusAbgeschlossen");
    // The cancelled click sent nothing; the unconfirmed and the confirmed one sent one request
    // each, so index 1 is the last.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(recorded::at(sent, 1).param("id_mietvertrag"), "4711");
    EXPECT_TRUE(w->status[3]->isChecked());
    EXPECT_TRUE(w->status[3]->isEnabled());
    EXPECT_FALSE(w->status[2]->isEnabled());
    EXPECT_FALSE(w->actionAbschluss->isEnabled());
}

} // namespace
