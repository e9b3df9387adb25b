/*
 * Builds a complete rental offer window, presses its save action and compares what the service
 * receives, what the user is asked and what the window shows afterwards. The fixture first scripts
 * successful replies, then a helper fills in an offer that passes the checks, and a test breaks
 * some part of it or replaces a reply before saving. Replies and page contents are set before the
 * step that uses them, and a box recorder is alive during the save, so that a refusal can be told
 * from a request that was sent. Request counts taken just before the save keep the traffic of
 * building the window out of the comparison.
 */
#include "offer_fixture.h"
#include "platform/widgets/forms.h"
#include "requestwindow.h"

#include "net/binding.h"
#include "platform/webview/webview.h"
#include "support/recorded.h"

#include <QAction>
#include <QButtonGroup>
#include <QPushButton>

namespace {

// GoogleTest creates a new object for each TEST_F, so the contracts list starts empty in each
// test. Within one test, however, replies and recorded requests carry over from case to case,
// which is why the loops compare counts before and after.
class OfferSaveTest : public OfferTest {
protected:
    // The base fixture is set up first, then the two replies a successful save needs: the number
    // 1001 for the offer and an empty answer for linking it to a request. Tests register the same
    // controller and method again to replace a reply.
    void SetUp() override {
        OfferTest::SetUp();
        service.on("MietangebotController", "doSaveMietangebot",
                   ztreply::rows({{{"angebotsnr", "1001"}}}));
        service.on("MietanfrageController", "doSetMietangebot", ztreply::emptyData());
    }

    // An offer every check passes: customer, vehicle 77, a period that
    // touches none of its contracts, weekly tariff prices, one invoice.
    Mietangebot *validOffer(const Variant &anfrage = {}) {
        // Takes the boxes raised while the offer is being filled in. It ends with this function,
        // so a test's own recorder, created later, sees just the boxes of the save.
        ZTBoxAnswers quiet;
        QPointer<Mietangebot> w = Mietangebot::create();
        w->createMietangebot(Variant("77"), Variant("10042"), anfrage);
        // The save reads the inputs of the embedded page and runs its check, so the page has to be
        // loaded before anything touches it.
        w->bausteinePage()->waitForLoad();
        edit(w, "mietbeginn")->setText("2026-02-10");
        edit(w, "mietende")->setText("2026-02-20");
        option(w, "zeitraum", 1)->click();
        // The answer to the tariff dialog is prepared before the click that opens it, and the hook
        // is cleared afterwards so that it cannot answer a later dialog. The period is chosen
        // beforehand, as the prices are taken for a weekly tariff.
        chooseDialogRow(0);
        w->findChild<QPushButton *>("btn_tarif")->click();
        Dialog::setShowHook({});
        // Saving demands a choice of invoicing. Option 0 stands for one invoice and is sent as
        // "0".
        option(w, "teilrech_ja_nein", 0)->click();
        return w;
    }
    static void noChoice(Mietangebot *w, const char *array) {
        // Qt does not let the checked button of an exclusive group be unchecked on its own, so the
        // whole group is cleared, reached through its first button.
        forms::clearChoice(option(w, array, 0)->group());
    }
    void save(Mietangebot *w) { w->toolbarClick(QStringLiteral("Speichern")); }
    // Returns the save requests recorded so far, not just those of the latest save. A loop over
    // several cases must therefore compare with an earlier size.
    std::vector<ClientRequest> saves() const {
        return requestsOf("MietangebotController", "doSaveMietangebot");
    }

    // Read by the contract list reply when the request arrives, so changing it between cases is
    // enough and the reply need not be registered again.
    std::vector<std::tuple<QString, QString, QString>> contracts; // start, end, number
};

// Each case starts from a valid offer and spoils one or two things. The pairs fix the order of the
// checks: if two of them were swapped, the box would show the other message.
TEST_F(OfferSaveTest, ChecksStopTheSaveInTheirOrder) {
    struct Case {
        const char *what;
        std::function<void(Mietangebot *)> change;
        const char *message; // nullptr: the offer is saved
        const char *title;
    } cases[] = {
        {"company and contact empty, with a customer number",
         [](Mietangebot *w) {
             // The customer number 10042 stays in place, so this case shows that a number without
             // a company or contact name is not enough.
             edit(w, "firma")->clear();
             edit(w, "vertretendurch")->clear();
         },
         "Bitte erfassen Sie bei dem Kunden mindestens die Firma oder den Vertreter!",
         "Kunde auswählen!"},
        {"only the contact",
         [](Mietangebot *w) {
             edit(w, "firma")->clear();
             edit(w, "vertretendurch")->setText("Frau Kurz");
         },
         nullptr, nullptr},
        {"no validity", [](Mietangebot *w) { edit(w, "valid_to")->clear(); },
         "Bitte erfassen Sie das Gültigkeitsdatum", "Gültigkeitsdatum auswählen!"},
        {"no vehicle", [](Mietangebot *w) { edit(w, "internefznr")->clear(); },
         "Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!"},
        {"the page's own check",
         [](Mietangebot *w) {
             // The page reports a problem through its element "fehler". Its text becomes the
             // message of the box word for word, under the title "Mietbausteine".
             w->bausteinePage()->evaluate("document.getElementById('fehler').value = "
                                          "'Bitte Menge prüfen';");
         },
         "Bitte Menge prüfen", "Mietbausteine"},
        {"no start", [](Mietangebot *w) { edit(w, "mietbeginn")->clear(); },
         "Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?"},
        {"a start that is no date", [](Mietangebot *w) { edit(w, "mietbeginn")->setText("10.2."); },
         "Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?"},
        {"no end", [](Mietangebot *w) { edit(w, "mietende")->clear(); },
         "Bitte geben Sie erst das Mietende ein!", "Mietende?"},
        {"an end that is no date",
         [](Mietangebot *w) { edit(w, "mietende")->setText("0000-00-00"); },
         "Bitte geben Sie erst das Mietende ein!", "Mietende?"},
        {"end before start", [](Mietangebot *w) { edit(w, "mietende")->setText("2026-02-09"); },
         "Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie ihren "
         "Mietzeitraum!",
         "Unlogischer Mietzeitraum!"},
        {"start equal to end", [](Mietangebot *w) { edit(w, "mietende")->setText("2026-02-10"); },
         nullptr, nullptr},
        {"no period", [](Mietangebot *w) { noChoice(w, "zeitraum"); },
         "Bitte wählen Sie erst den Abrechnungszeitraum aus!", "Abrechnungszeitraum?"},
        {"no tariff", [](Mietangebot *w) { setControlTag(edit(w, "id_tarif"), QString()); },
         "Bitte wählen Sie erst den Miettarif aus!", "Miettarif?"},
        {"no km choice", [](Mietangebot *w) { noChoice(w, "kmbegr_ja_nein"); },
         "Bitte wählen Sie erst aus, ob die km unbegrenzt sind oder die km abgerechnet werden "
         "sollen!",
         "Abrechnungszeitraum?"},
        {"km billed, included km no number", [](Mietangebot *w) { edit(w, "inclkm")->clear(); },
         "Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit dem Mietzins "
         "bereits abgedeckt sind!",
         "km?"},
        {"km billed, extra km no number", [](Mietangebot *w) { edit(w, "kmextra")->setText("x"); },
         "Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein", "km extra?"},
        {"unlimited km, both empty",
         [](Mietangebot *w) {
             // The valid offer bills kilometres (option 1), which makes both km fields required.
             // With option 0 they may stay empty and the offer is saved.
             option(w, "kmbegr_ja_nein", 0)->click();
             edit(w, "inclkm")->clear();
             edit(w, "kmextra")->clear();
         },
         nullptr, nullptr},
        {"no rent", [](Mietangebot *w) { edit(w, "mietpreis")->setText("viel"); },
         "Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?"},
        {"no invoicing", [](Mietangebot *w) { noChoice(w, "teilrech_ja_nein"); },
         "Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?"},
        // Terms that cannot be negative are refused, after the checks above.
        {"negative included km", [](Mietangebot *w) { edit(w, "inclkm")->setText("-1500"); },
         "Die inklusiven Kilometer dürfen nicht negativ sein.", "km?"},
        {"negative casco deductible",
         [](Mietangebot *w) { edit(w, "sb_kasko")->setText("-1.000,00"); },
         "Die Selbstbeteiligung bei Kasko darf nicht negativ sein.", "Selbstbeteiligung?"},
        {"negative deposit", [](Mietangebot *w) { edit(w, "kaution")->setText("-1"); },
         "Die Kaution darf nicht negativ sein.", "Kaution?"},
        {"no invoicing and a negative rent",
         [](Mietangebot *w) {
             // The missing choice is reported although the rent is negative too: the checks for
             // missing or unreadable input all run before the sign of a value is looked at.
             noChoice(w, "teilrech_ja_nein");
             edit(w, "mietpreis")->setText("-500");
         },
         "Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?"},
        // Two gaps at once: the earlier check speaks.
        {"no vehicle and no validity",
         [](Mietangebot *w) {
             // Validity is checked before the vehicle, so the box asks for the date.
             edit(w, "internefznr")->clear();
             edit(w, "valid_to")->clear();
         },
         "Bitte erfassen Sie das Gültigkeitsdatum", "Gültigkeitsdatum auswählen!"},
        {"the page's check and no start",
         [](Mietangebot *w) {
             // The page's check runs ahead of the date checks, so its text appears and the missing
             // start is not mentioned.
             w->bausteinePage()->evaluate("document.getElementById('fehler').value = 'Menge?';");
             edit(w, "mietbeginn")->clear();
         },
         "Menge?", "Mietbausteine"},
        {"no period and no tariff",
         [](Mietangebot *w) {
             noChoice(w, "zeitraum");
             // The tariff id is held in the control's tag and not in its visible text, so it is
             // the tag that has to be emptied.
             setControlTag(edit(w, "id_tarif"), QString());
         },
         "Bitte wählen Sie erst den Abrechnungszeitraum aus!", "Abrechnungszeitraum?"},
        {"extra km no number and no rent",
         [](Mietangebot *w) {
             edit(w, "kmextra")->setText("x");
             edit(w, "mietpreis")->clear();
         },
         "Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein", "km extra?"},
        {"no rent and no invoicing",
         [](Mietangebot *w) {
             edit(w, "mietpreis")->clear();
             noChoice(w, "teilrech_ja_nein");
         },
         "Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?"},
    };
    for (const Case &c : cases) {
        // A new window for each case, since a change made by one case, or a number given by a
        // successful save, would alter the result of the next.
        QPointer<Mietangebot> w = validOffer();
        c.change(w);
        // Counted after the change and before the save, because filling in the offer already sends
        // requests of its own.
        const size_t before = service.count();
        ZTBoxAnswers answers;
        save(w);
        if (c.message) {
            // Stops the test when the number of boxes is wrong, as the lines below read the first
            // entry and would run past the end of an empty list.
            ASSERT_EQ(answers.asked().size(), 1u) << c.what;
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message)) << c.what;
            EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title)) << c.what;
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKOnly) << c.what;
            // A refused save must not reach the service at all, and the number field must stay
            // empty.
            EXPECT_EQ(service.count(), before) << c.what;
            EXPECT_EQ(text(w, "vertragsnr"), "") << c.what;
        } else {
            EXPECT_TRUE(answers.asked().empty()) << c.what;
            // Exactly one more request, the save itself. The offer was created without a request
            // id, so no linking call follows.
            EXPECT_EQ(service.count(), before + 1) << c.what;
            EXPECT_EQ(text(w, "vertragsnr"), "1001") << c.what;
        }
        w->closeWindow();
    }
}

// A check that cannot run counts as a failed check. The first page has no client_validate function
// and the second has one that throws; both must block the save instead of passing as free of
// errors.
TEST_F(OfferSaveTest, APageThatCannotCheckItselfStopsTheSave) {
    struct Case {
        const char *what;
        const char *page;
    } cases[] = {
        {"no check function",
         "<html><body><input class='zt_input' name='a' value='1'></body></html>"},
        {"the check throws",
         "<html><head><script>function client_validate() { throw new Error('x'); }</script>"
         "</head><body></body></html>"},
    };
    for (const Case &c : cases) {
        // Has to come before validOffer, which loads the page and waits for it.
        pages.set("getBausteineTab", c.page);
        QPointer<Mietangebot> w = validOffer();
        const size_t before = service.count();
        ZTBoxAnswers answers;
        save(w);
        ASSERT_EQ(answers.asked().size(), 1u) << c.what;
        EXPECT_EQ(answers.asked()[0].text, "Die Mietbausteine konnten nicht geprüft werden.");
        EXPECT_EQ(answers.asked()[0].title, "Mietbausteine");
        EXPECT_EQ(service.count(), before) << c.what;
        w->closeWindow();
    }
}

// Shared border days are no overlap. For an offer from 10 to 20 March, a contract starting on the
// 20th or ending on the 10th raises no question, while one from the 5th to the 11th does, as it
// starts before the 20th and ends after the 10th. An empty end or "0000-00-00" means the contract
// runs on without limit.
TEST_F(OfferSaveTest, EachOverlappingContractIsAskedFor) {
    service.on("mietvertrag", "doGetContractList", [this](const ClientRequest &) {
        std::vector<ztreply::Row> rows;
        for (const auto &[begin, end, nr] : contracts)
            rows.push_back(
                {{"mietbeginn", begin}, {"mietende", end}, {"vertragsnr", nr}, {"ID", nr}});
        // With no contracts the reply is an empty data answer and not a list with zero rows.
        return rows.empty() ? ztreply::emptyData() : ztreply::rows(rows);
    });
    struct Case {
        const char *what;
        std::vector<std::tuple<QString, QString, QString>> contracts;
        // Answers to the boxes in the order they appear. An empty list means no question is
        // expected.
        std::vector<int> answers;
        QStringList asked; // contract numbers in the detail lines
        bool saved;
    } cases[] = {
        {"starts on the offer's last day", {{"2026-03-20", "2026-03-25", "1"}}, {}, {}, true},
        {"ends on the offer's first day", {{"2026-03-01", "2026-03-10", "2"}}, {}, {}, true},
        {"the offer starts inside",
         {{"2026-03-05", "2026-03-11", "3"}},
         {ZTBox::vbOK},
         {"3"},
         true},
        {"lies inside the offer", {{"2026-03-12", "2026-03-15", "4"}}, {ZTBox::vbOK}, {"4"}, true},
        {"the offer ends inside", {{"2026-03-19", "2026-03-30", "5"}}, {ZTBox::vbOK}, {"5"}, true},
        {"open end from the 1st", {{"2026-03-01", "", "6"}}, {ZTBox::vbOK}, {"6"}, true},
        {"open end written as zeros",
         {{"2026-02-01", "0000-00-00", "7"}},
         {ZTBox::vbOK},
         {"7"},
         true},
        {"open end after the offer", {{"2026-03-21", "", "8"}}, {}, {}, true},
        {"cancelled", {{"2026-03-12", "2026-03-15", "9"}}, {ZTBox::vbCancel}, {"9"}, false},
        {"two overlaps, cancel at the second",
         {{"2026-03-05", "2026-03-11", "10"},
          {"2026-03-25", "2026-03-30", "11"},
          {"2026-03-12", "2026-03-15", "12"}},
         {ZTBox::vbOK, ZTBox::vbCancel},
         {"10", "12"},
         false},
    };
    for (const Case &c : cases) {
        // Set before the window is built, so that the list is right whenever the window asks for
        // it, during filling in or during the save.
        contracts = c.contracts;
        QPointer<Mietangebot> w = validOffer();
        // Moves the offer from its February dates to 10 to 20 March, the period the contracts
        // above are laid around.
        edit(w, "mietbeginn")->setText("2026-03-10");
        edit(w, "mietende")->setText("2026-03-20");
        const size_t before = saves().size();
        ZTBoxAnswers answers;
        for (int a : c.answers)
            answers.push(a);
        save(w);
        // Collects the part after the first line break of each box, which holds the contract
        // number. In the last case contract 11 starts on the 25th, after the offer ends, so the
        // second question is about 12, and cancelling there drops the save although the first was
        // confirmed.
        QStringList details;
        for (const ZTBoxRequest &r : answers.asked()) {
            EXPECT_EQ(r.title, "Mietzeitraum-Überschneidung!") << c.what;
            EXPECT_EQ(r.buttons, ZTBox::vbOKCancel) << c.what;
            EXPECT_TRUE(r.text.startsWith("Ihr eingegebener Mietzeitraum überschneidet sich mit "
                                          "dem Mietzeitraum des folgenden Mietvertrages. Möchten "
                                          "Sie das Angebot trotzdem erstellen?\r\n"))
                << c.what;
            details << r.text.section(QStringLiteral("\r\n"), 1);
        }
        // Compares the numbers and their order, so a missing, extra or repeated question fails
        // here as well.
        EXPECT_EQ(details, c.asked) << c.what;
        EXPECT_EQ(saves().size(), before + (c.saved ? 1 : 0)) << c.what;
        w->closeWindow();
    }
}

// Fixes the names, their order and a choice of values in the save request. A field added to the
// window or moved within it changes the expected list.
TEST_F(OfferSaveTest, TheSaveSendsTheRecordInItsOrderThenThePageInputs) {
    QPointer<Mietangebot> w = validOffer();
    // An HTML form would leave out an unticked checkbox. Here it must still be sent, with the
    // value "0", so that the service learns it was switched off.
    w->bausteinePage()->evaluate("document.getElementsByName('baustein_12')[0].checked = false;");
    save(w);
    ASSERT_EQ(saves().size(), 1u);
    const ClientRequest r = recorded::at(saves(), 0);
    // The window's own fields come first, from valid_to to internefznr, and the inputs of the page
    // follow as the last two names.
    const QStringList expected = {"valid_to",
                                  "sb_haftpflicht",
                                  "sb_kasko",
                                  "versicherung",
                                  "gesamtpreis",
                                  "sonstiges",
                                  "teilrech_ja_nein",
                                  "kaution",
                                  "wbw",
                                  "kmextra",
                                  "inclkm",
                                  "kmbegr_ja_nein",
                                  "mietpreis",
                                  "id_tarif",
                                  "mietende",
                                  "mietbeginn",
                                  "zeitraum",
                                  "Calendar1",
                                  "Calendar2",
                                  "freitext",
                                  "fznr",
                                  "fznr2",
                                  "hersteller",
                                  "modell",
                                  "typ",
                                  "kategorie",
                                  "fzaufbau",
                                  "kennzeichen",
                                  "idnr",
                                  "kunde_email",
                                  "kunde_fax",
                                  "kunde_telefon",
                                  "freiekdnr",
                                  "vertretendurch",
                                  "land",
                                  "ort",
                                  "plz",
                                  "strasse",
                                  "firma",
                                  "kundennr",
                                  "id_standort",
                                  "id_mitarbeiter",
                                  "num_notices",
                                  "ReportLanguage",
                                  "vertragsdatum",
                                  "vertragsnr",
                                  "mandant",
                                  "internefznr",
                                  "baustein_12",
                                  "baustein_menge"};
    EXPECT_EQ(callerParams(r), expected);
    // Option groups are sent as the index of the chosen button, and amounts as they were entered,
    // with the decimal comma in "0,20". The offer number is empty because this is the first save.
    const std::pair<const char *, QString> values[] = {
        {"versicherung", "1"},
        {"teilrech_ja_nein", "0"},
        {"kmbegr_ja_nein", "1"},
        {"zeitraum", "1"},
        {"id_tarif", "3"},
        {"id_standort", "5"},
        {"id_mitarbeiter", "4711"},
        {"mietbeginn", "2026-02-10"},
        {"mietpreis", "500"},
        {"inclkm", "1500"},
        {"kmextra", "0,20"},
        {"vertragsnr", ""},
        {"Calendar1", QDate::currentDate().toString("yyyy-MM-dd")},
        {"ReportLanguage", "0"},
        {"internefznr", "77"},
        {"kundennr", "10042"},
        {"baustein_12", "0"},
        {"baustein_menge", "2"}};
    for (const auto &[name, value] : values)
        EXPECT_EQ(r.param(name), value) << name;

    // An option array without a choice sends nothing.
    noChoice(w, "teilrech_ja_nein");
    // Reads the parameters straight from the window, since a save without an invoicing choice
    // would be stopped before anything is sent. The period still has its choice and must be
    // present, which shows that just the cleared array is left out.
    QStringList names;
    for (const auto &[name, value] : formParameters(w))
        names << name;
    EXPECT_FALSE(names.contains("teilrech_ja_nein"));
    EXPECT_TRUE(names.contains("zeitraum"));
}

// After the save the number from the reply is in the window and the actions listed below are
// enabled. Saving stays possible, and the second request carries 1001, so the service can tell it
// from a new offer.
TEST_F(OfferSaveTest, ASavedOfferShowsItsNumberAndItsActions) {
    QPointer<Mietangebot> w = validOffer();
    save(w);
    EXPECT_EQ(text(w, "vertragsnr"), "1001");
    for (const char *key :
         {"Speichern", "Drucken", "email", "copy", "notices", "do_mietvertrag", "merkliste"})
        EXPECT_TRUE(action(w, key)->isEnabled()) << key;
    EXPECT_FALSE(w->angebotGesperrt());
    save(w); // a second save sends the number
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(recorded::at(saves(), 1).param("vertragsnr"), "1001");
    EXPECT_TRUE(shown.errors.empty());
}

// Whatever goes wrong, the window keeps its input, gets no number and can be saved again. The
// request must not be linked to an offer that does not exist.
TEST_F(OfferSaveTest, AFailedSaveKeepsTheOfferAsItWas) {
    // Calling this does not change the reply yet; it returns a function that the loop runs once
    // the window is ready. The captured pointer stays valid because the callers pass string
    // literals.
    const auto answering = [this](const char *number) {
        return [this, number] {
            service.on("MietangebotController", "doSaveMietangebot",
                       ztreply::rows({{{"angebotsnr", QString::fromLatin1(number)}}}));
        };
    };
    struct Case {
        const char *what;
        std::function<void()> breakIt;
        // True where the call succeeded but its reply holds no usable number: empty, "0", "A-17",
        // no such field or no record. An error reply or a lost connection is reported through
        // shown.errors instead, so the window adds no box of its own.
        bool told; // the window says the offer was not saved
    } cases[] = {
        {"error reply",
         [this] {
             service.on("MietangebotController", "doSaveMietangebot",
                        ztreply::error(7, QStringLiteral("Speichern fehlgeschlagen")));
         },
         false},
        {"no number in the reply", answering(""), true},
        {"zero", answering("0"), true},
        {"no number at all", answering("A-17"), true},
        {"a reply without the field",
         [this] {
             service.on("MietangebotController", "doSaveMietangebot",
                        ztreply::rows({{{"ok", "1"}}}));
         },
         true},
        {"a reply without a record",
         [this] { service.on("MietangebotController", "doSaveMietangebot", ztreply::emptyData()); },
         true},
        {"no server", [this] { serverGone(); }, false},
    };
    for (const Case &c : cases) {
        // Created for request 9, with a window open for it, so that a wrong link or refresh after
        // a failed save would be noticed.
        QPointer<Mietangebot> w = validOffer(Variant("9"));
        RequestWindow request("9");
        // Kept so that the connection can be restored right after the save; otherwise the case
        // without a server would affect what follows.
        const QString server = session().serverHost;
        c.breakIt();
        const size_t errors = shown.errors.size();
        ZTBoxAnswers answers;
        save(w);
        session().serverHost = server;
        if (c.told) {
            ASSERT_EQ(answers.asked().size(), 1u) << c.what;
            EXPECT_EQ(answers.asked()[0].text,
                      "Der Server hat keine Angebotsnummer zurückgegeben. Das Mietangebot wurde "
                      "nicht gespeichert.");
            EXPECT_EQ(answers.asked()[0].title, "Mietangebot");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
        }
        EXPECT_EQ(text(w, "vertragsnr"), "") << c.what;
        // Copying needs a saved offer, so the action stays disabled while there is no number,
        // whereas saving remains enabled for another try.
        EXPECT_FALSE(action(w, "copy")->isEnabled()) << c.what;
        EXPECT_TRUE(action(w, "Speichern")->isEnabled()) << c.what;
        EXPECT_EQ(text(w, "mietbeginn"), "2026-02-10") << c.what;
        EXPECT_EQ(text(w, "mietpreis"), "500") << c.what;
        // Looks at the requests of the whole test so far, so a link sent by any earlier case would
        // show up here too.
        EXPECT_TRUE(requestsOf("MietanfrageController", "doSetMietangebot").empty()) << c.what;
        EXPECT_TRUE(request.shown.isEmpty()) << c.what;
        if (!c.told)
            EXPECT_EQ(shown.errors.size(), errors + 1) << c.what;
        w->closeWindow();
        // Puts the good reply back, so that a case which breaks something else does not also
        // inherit this one's faulty reply.
        service.on("MietangebotController", "doSaveMietangebot",
                   ztreply::rows({{{"angebotsnr", "1001"}}}));
    }
}

// The link is made by the first save that succeeds, not by the first attempt. Of the three saves
// here, the first is refused, the second gets 1001 and links, and the third finds the offer
// already numbered and sends no further link.
TEST_F(OfferSaveTest, TheFirstSaveLinksTheRequestOnce) {
    // Windows are matched by request id with surrounding blanks ignored: " 9 " is told about
    // request 9 just like "9", while "8" is left alone.
    RequestWindow same("9"), other("8"), padded(" 9 ");
    service.on("MietangebotController", "doSaveMietangebot",
               ztreply::error(7, QStringLiteral("gesperrt")));
    QPointer<Mietangebot> w = validOffer(Variant("9"));
    save(w); // refused: still a first save later
    service.on("MietangebotController", "doSaveMietangebot",
               ztreply::rows({{{"angebotsnr", "1001"}}}));
    save(w);
    save(w);
    const auto links = requestsOf("MietanfrageController", "doSetMietangebot");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(links, 0)), (QStringList{"id", "id_angebot"}));
    EXPECT_EQ(recorded::at(links, 0).param("id"), "9");
    EXPECT_EQ(recorded::at(links, 0).param("id_angebot"), "1001");
    // A single entry although two saves succeeded: the open window is refreshed along with the
    // link and not on later saves.
    EXPECT_EQ(same.shown, QStringList{"9"});
    EXPECT_EQ(padded.shown, QStringList{"9"});
    EXPECT_TRUE(other.shown.isEmpty());

    // Without a request nothing is linked.
    QPointer<Mietangebot> plain = validOffer();
    save(plain);
    // Still the one link from above, so saving an offer without a request added none.
    EXPECT_EQ(requestsOf("MietanfrageController", "doSetMietangebot").size(), 1u);
}

} // namespace
