/*
 * Tests the contract management window from the outside: the search and its list, loading a
 * contract into the mask, the actions offered for it, and the tabs with their web pages. Tests set
 * replies, settings and session values first, open a window through the fixture, operate its
 * widgets and then read back widgets, message boxes and recorded requests. Web pages load on their
 * own time, so a test waits for the load before it looks at the page requests. Where a table of
 * cases shares one test, each case uses a new window and clears the recorded boxes if it counts
 * them.
 */
#include "rental/contracts/management/mietverwaltung_fixture.h"

#include "net/module4_rights.h"
#include "platform/widgets/dateedit.h"
#include "rental/contracts/contractrules.h"
#include "rental/contracts/mietverwaltung.h"
#include "rental/contracts/registration.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The copies are safe at start-up: the fixture's constants are defined earlier in this translation
// unit and are initialised first.
const QString kOwn = kOwnTenant;
const QString kForeign = kForeignTenant;
const ztreply::Row &kContract = kShownContract;

// Each case sets filters as a user would and starts a search; the request must carry the
// parameters in a fixed order, with empty filters left out.
TEST_F(MietverwaltungTest, SearchParametersInTheirOrder) {
    service.on("Mietvertrag", "doGetContractList", row({{"vertragsnr", "4711"}}));
    struct Case {
        const char *name;
        std::function<void(Mietverwaltung *)> act;
        QStringList expected;
        // Tells whether the aktiv box is checked after the search. Only a search for Storno alone
        // leaves it off; with no box checked at all the window falls back to the active states and
        // checks it itself.
        bool aktivAfter = true;
    };
    // The states are listed as History 3, Storno 10, then 0,1,2 for aktiv, not in numerical order.
    // Button 0 searches with the company box, the others with a letter: button 2 sends kunde=B
    // even though the box holds "Nordbau".
    const std::vector<Case> cases = {
        {"no status box: the active ones, and aktiv checked",
         [](Mietverwaltung *w) {
             w->search_aktiv->setChecked(false);
             w->Command2[0]->click();
         },
         {"status=0,1,2", "intern=0"}},
        {"History and aktiv",
         [](Mietverwaltung *w) {
             w->search_history->setChecked(true);
             w->Command2[0]->click();
         },
         {"status=3,0,1,2", "intern=0"}},
        {"all three",
         [](Mietverwaltung *w) {
             w->search_history->setChecked(true);
             w->search_storno->setChecked(true);
             w->Command2[0]->click();
         },
         {"status=3,10,0,1,2", "intern=0"}},
        {"only Storno",
         [](Mietverwaltung *w) {
             w->search_aktiv->setChecked(false);
             w->search_storno->setChecked(true);
             w->Command2[0]->click();
         },
         {"status=10", "intern=0"},
         false},
        {"a letter over the company box",
         [](Mietverwaltung *w) {
             w->Text2[3]->setText("Nordbau");
             w->Command2[2]->click();
         },
         {"kunde=B", "status=0,1,2", "intern=0"}},
        {"alle with the company box",
         [](Mietverwaltung *w) {
             w->Text2[3]->setText("Nordbau");
             w->Command2[0]->click();
         },
         {"kunde=Nordbau", "status=0,1,2", "intern=0"}},
        {"Enter in the number box, company box empty",
         [](Mietverwaltung *w) {
             // Return here and the keypad's Enter in the next case are different keys in Qt; both
             // have to start the search.
             w->Text2[10]->setText("4711");
             QTest::keyClick(w->Text2[10], Qt::Key_Return);
         },
         {"vertragsnummer=4711", "status=0,1,2", "intern=0"}},
        {"Enter with text in the company box",
         [](Mietverwaltung *w) {
             w->Text2[3]->setText("Elbe");
             QTest::keyClick(w->Text2[9], Qt::Key_Enter);
         },
         {"kunde=Elbe", "status=0,1,2", "intern=0"}},
        {"a number that is no number is dropped, the rest in order",
         [](Mietverwaltung *w) {
             // "47a1" is no contract number, so vertragsnummer is missing from the expected list.
             // The fields are filled in another order than they are sent, which shows that the
             // request decides the order.
             w->Text2[10]->setText("47a1");
             w->Text2[9]->setText("HH-ZT 101");
             w->Text2[5]->setText("1001");
             w->Text2[4]->setText("20457");
             w->Text2[2]->setText("NORDBAU");
             w->Text2[6]->setText("10001");
             w->search_vermieter->setText(kForeign);
             w->search_standort->setText("Hamburg");
             // The request sends the location's id from the tag, 1, and not the name shown in the
             // box.
             setControlTag(w->search_standort, "1");
             w->Command2[0]->click();
         },
         {"kundennummer=10001", "matchcode=NORDBAU", "plz=20457", "fahrzeugnummer=1001",
          "kennzeichen=HH-ZT 101", "id_standort=1", "mandant=" + kForeign, "status=0,1,2",
          "intern=0"}},
        {"a cleared location",
         [](Mietverwaltung *w) {
             w->search_standort->setText("Hamburg");
             setControlTag(w->search_standort, "1");
             w->btn_search_standort_delete->click();
             w->btn_search_vermieter_delete->click();
             w->Command2[0]->click();
             // The delete button leaves the tag at 1, yet id_standort is not sent. The search may
             // therefore not rely on the tag alone.
             EXPECT_EQ(controlTag(w->search_standort), "1");
         },
         {"status=0,1,2", "intern=0"}},
        {"intern",
         [](Mietverwaltung *w) {
             w->Option2[1]->setChecked(true);
             w->Command2[0]->click();
         },
         {"status=0,1,2", "intern=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, so that no filter carries over from the one before.
        Mietverwaltung *w = openWindow();
        c.act(w);
        EXPECT_EQ(joined(lastSearch()), joined(c.expected));
        EXPECT_EQ(w->search_aktiv->isChecked(), c.aktivAfter);
        EXPECT_EQ(w->ListView1->topLevelItemCount(), 1);
        w->closeWindow();
    }
    // No case raises a box, not even the one with the unusable number: it is dropped silently.
    EXPECT_TRUE(answers.asked().empty());
}

// A failed search must not leave the hits of the previous one on screen, while the filters stay
// for another try.
TEST_F(MietverwaltungTest, ASearchWithoutRowsSaysSoAndKeepsTheFilters) {
    service.on("Mietvertrag", "doGetContractList",
               ztreply::rows({{{"vertragsnr", "4711"}, {"firma", "Nordbau"}},
                              {{"vertragsnr", "4712"}, {"firma", "Elbe"}}}));
    Mietverwaltung *w = openWindow();
    w->Text2[6]->setText("10001");
    w->Command2[0]->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
    // The row carries its contract number as a tag, apart from the texts in the columns.
    EXPECT_EQ(itemTag(w->ListView1->topLevelItem(0)), "4711");

    // Stopping the server has to come last, because no later case could get a reply after it.
    const std::pair<const char *, std::function<void()>> failures[] = {
        {"no rows", [&] { service.on("Mietvertrag", "doGetContractList", ztreply::emptyData()); }},
        {"an error reply",
         [&] { service.on("Mietvertrag", "doGetContractList", ztreply::error(99, QString("x"))); }},
        {"no server", [&] { server.stop(); }},
    };
    for (const auto &[name, fail] : failures) {
        SCOPED_TRACE(name);
        answers.clear();
        fail();
        w->Command2[0]->click();
        EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
        ASSERT_FALSE(answers.asked().empty());
        // An error may bring up boxes of its own first, so only the last one is compared.
        EXPECT_EQ(answers.asked().back().text, "Kein Mietvertrag gefunden!");
        EXPECT_EQ(w->Text2[6]->text(), "10001");
    }
}

// Checks the rule on its own, as a function of the state and three flags; the next test checks how
// the window applies it.
TEST_F(MietverwaltungTest, TheActionsOfEveryStateTenantAndRight) {
    struct Case {
        int s;
        bool E, A, T;
        ContractActions expected;
    };
    // Builds an expected result from pointers to members. Flags not listed keep the value of a
    // default-constructed ContractActions.
    const auto with = [](std::initializer_list<bool ContractActions::*> on) {
        ContractActions a;
        for (auto member : on)
            a.*member = true;
        return a;
    };
    using A = ContractActions;
    // In the first group newedit is offered only in state 0. State 1 keeps docheck and transfer,
    // state 2 has abschluss in their place, state 3 has none of these, and state 10 leaves nothing
    // but the invoices.
    const Case cases[] = {
        {0, true, false, true,
         with({&A::newedit, &A::stornieren, &A::verlaengern, &A::speichern, &A::docheck,
               &A::transfer, &A::invoices})},
        {1, true, false, true,
         with({&A::stornieren, &A::verlaengern, &A::speichern, &A::docheck, &A::transfer,
               &A::invoices})},
        {2, true, false, true,
         with({&A::stornieren, &A::verlaengern, &A::speichern, &A::abschluss, &A::invoices})},
        {3, true, false, true,
         with({&A::stornieren, &A::verlaengern, &A::speichern, &A::invoices})},
        {10, true, true, true, with({&A::invoices})},
        // E without T: the tenant the user acts for.
        {0, true, false, false,
         with({&A::newedit, &A::stornieren, &A::verlaengern, &A::speichern, &A::docheck})},
        // A foreign contract: only an administrator cancels it.
        {0, false, true, false, with({&A::stornieren, &A::docheck})},
        {0, false, false, false, with({&A::docheck})},
        {2, false, false, false, with({})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "s=" << c.s << " E=" << c.E << " A=" << c.A << " T=" << c.T);
        EXPECT_TRUE(contractActions(c.s, c.E, c.A, c.T) == c.expected);
    }
}

// Compares the toolbar with the contract's state, its tenant and the user's role, and checks when
// the card number is masked.
TEST_F(MietverwaltungTest, TheWindowOffersWhatTheContractAllows) {
    struct Case {
        const char *name;
        ztreply::Row overrides;
        bool admin;
        QStringList enabled;
        bool masked;
    };
    // These stay enabled in all the cases here; in state 10 they are the only ones.
    const QStringList always = {"notices", "documents", "merkliste", "admin", "printing"};
    const Case cases[] = {
        {"own, state 3",
         {{"status", "3"}},
         false,
         always + QStringList{"Stornieren", "Date", "Speichern"},
         false},
        {"own, state 10", {{"status", "10"}}, false, always, false},
        {"foreign, an administrator",
         {{"mandant", kForeign}},
         true,
         always + QStringList{"Stornieren", "docheck"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the contract is loaded, since the actions depend on it.
        session().isAdmin = c.admin;
        Mietverwaltung *w = displayed(merged(kContract, c.overrides));
        QStringList enabled;
        // Entries without an object name, such as separators, are no actions of interest and would
        // only add empty names.
        for (QAction *a : w->Toolbar1->actions())
            if (!a->objectName().isEmpty() && a->isEnabled())
                enabled << a->objectName();
        // Both lists are sorted because the question is which actions are enabled, not where they
        // stand on the toolbar.
        enabled.sort();
        QStringList expected = c.enabled;
        expected.sort();
        EXPECT_EQ(joined(enabled), joined(expected));
        EXPECT_EQ(w->cc_nummer->echoMode() == QLineEdit::Password, c.masked);
        // Masking changes only the display. The field still holds the full number, so code that
        // reads its text gets the real value.
        EXPECT_EQ(w->cc_nummer->text(), "4111111111111111");
        // The mask character comes from the style; asking with the widget itself gives the
        // character this field really uses.
        if (c.masked)
            EXPECT_EQ(w->cc_nummer->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                       nullptr, w->cc_nummer),
                      '*');
        w->closeWindow();
    }
}

// Covers the states that need special treatment when shown: -1, 10 and a value without a radio
// button.
TEST_F(MietverwaltungTest, StatesAsShown) {
    {
        SCOPED_TRACE("-1: the message, then state 0");
        Mietverwaltung *w = displayed(merged(kContract, {{"status", "-1"}}));
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_EQ(answers.asked()[0].title, "STORNO liegt vor");
        // Only the icon part is compared; the box may combine it with other flags.
        EXPECT_EQ(answers.asked()[0].buttons & ZTBox::vbCritical, ZTBox::vbCritical);
        EXPECT_TRUE(w->status[0]->isChecked());
        EXPECT_TRUE(w->status[0]->isEnabled());
        EXPECT_FALSE(w->status[1]->isEnabled());
        EXPECT_EQ(w->statusIndex(), 0);
        EXPECT_TRUE(w->actionNewedit->isEnabled());
        // The record in memory is corrected as well as the buttons, so code reading the status
        // from it gets 0 and not -1.
        EXPECT_EQ(w->vertragsDaten->dataset->text("status"), "0");
    }
    {
        SCOPED_TRACE("10");
        Mietverwaltung *w = displayed(merged(kContract, {{"status", "10"}}));
        EXPECT_TRUE(w->status[10]->isChecked());
        EXPECT_EQ(w->statusIndex(), 10);
    }
    {
        SCOPED_TRACE("7 selects none");
        Mietverwaltung *w = displayed(merged(kContract, {{"status", "7"}}));
        // The list is indexed by state number and has null entries for states without a button,
        // hence the check before each use.
        for (QRadioButton *r : w->status)
            if (r)
                EXPECT_FALSE(r->isChecked());
        // With no button checked the index is 0 too, so it cannot tell an unknown state from state
        // 0.
        EXPECT_EQ(w->statusIndex(), 0);
    }
}

// Loads a permitted contract, then one the user may not see. The refusal has to come before any
// field is filled: clearing the mask afterwards would still have shown the bank data for a moment.
TEST_F(MietverwaltungTest, ARefusedContractNeverReachesTheScreen) {
    Mietverwaltung *w = displayed(kContract);
    // Proves that the first contract really filled the mask; otherwise the empty list further down
    // would mean nothing.
    ASSERT_EQ(w->standzeiten->topLevelItemCount(), 2);
    setting("disallowExternalContractAccess", "1");
    service.on("Mietvertrag", "doGetContract",
               row(merged(kContract, {{"mandant", kForeign}, {"vertragsnr", "4800"}})));
    // Every value the mask shows while filling is recorded.
    QStringList seen;
    // Connected only after the first contract is shown, so the list holds nothing but what the
    // second load writes. Checking the final texts alone would miss a value that appears and is
    // cleared again.
    for (QLineEdit *e : {w->konto, w->cc_nummer, w->bank, w->vertragsnr})
        QObject::connect(e, &QLineEdit::textChanged, w, [&seen](const QString &t) { seen << t; });
    answers.clear();
    w->showmietvertrag("4800");
    EXPECT_FALSE(seen.contains("DE12200505501234567890"));
    EXPECT_FALSE(seen.contains("4111111111111111"));
    EXPECT_FALSE(seen.contains("4800"));
    EXPECT_EQ(w->konto->text(), "");
    EXPECT_EQ(w->firma->toPlainText(), "");
    EXPECT_EQ(w->cc_typ->currentIndex(), -1);
    EXPECT_FALSE(w->versicherung_ja_nein[1]->isChecked());
    EXPECT_FALSE(w->kmbegr_ja_nein[1]->isChecked());
    EXPECT_EQ(w->standzeiten->topLevelItemCount(), 0);
    // The loading flag has to be reset on the refusal path too, not only after a complete load.
    EXPECT_FALSE(w->wirdGeladen);
    for (QAction *a : w->Toolbar1->actions())
        if (!a->objectName().isEmpty())
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QToolButton *b : {w->Command3, w->Command4, w->btnMakeMautRechnung})
        EXPECT_FALSE(b->isEnabled());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Nicht berechtigt");
    EXPECT_EQ(answers.asked()[0].text,
              "Sie besitzen nicht die nötigen Rechte um diesen Vertrag anzuzeigen");
    // The earlier contract stays what the invoices read.
    EXPECT_EQ(w->vertragsDaten->dataset->text("vertragsnr"), "4711");
}

// An internal contract is compared with its external counterpart when it is shown, and each
// difference gives a warning of its own: vehicle, dates, period, in this order.
TEST_F(MietverwaltungTest, TheInternalContractCheck) {
    const ztreply::Row internal = merged(kContract, {{"intern", "1"}});
    // Agrees with the shown contract in everything compared, so it gives no warning by itself; the
    // cases change single fields.
    const ztreply::Row same = {{"vertragsnummer", "4700"},
                               {"id_fahrzeug", "1"},
                               {"mietbeginn", "2026-12-01"},
                               {"mietende", "2026-12-14"},
                               {"zeitraum", "1"}};
    const QString vehicle = "In dem zugehörigen externen Mietvertrag wurde das Fahrzeug getauscht. "
                            "Bitte prüfen Sie den Vorgang. Evtl. muss dieser interne Mietvertrag "
                            "storniert werden.";
    const QString dates = "Mietbeginn und Mietende des externen Vertrages weichen vom internen "
                          "Vertrag ab. Bitte prüfen.";
    const QString period = "Die Tarifoption Zeitraum des externen Vertrages weicht vom internen "
                           "Vertrag ab. Bitte prüfen.";
    struct Case {
        const char *name;
        ztreply::Row contract;
        ztreply::Row corresponding;
        QStringList warnings;
    };
    // Number 0 means there is no external contract, and its differing vehicle and period are then
    // ignored. A period of "monatlich" is no number and is not compared.
    const Case cases[] = {
        {"all three, in order",
         internal,
         merged(same, {{"id_fahrzeug", "2"}, {"mietende", "2026-12-20"}, {"zeitraum", "2"}}),
         {vehicle, dates, period}},
        {"the same contract", internal, same, {}},
        {"no external contract",
         internal,
         merged(same, {{"vertragsnummer", "0"}, {"id_fahrzeug", "2"}, {"zeitraum", "2"}}),
         {}},
        {"a period that is no number", internal, merged(same, {{"zeitraum", "monatlich"}}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Showing the contract sends this request, so the reply has to be there first.
        service.on("Mietvertrag", "getCorrespondingContract", row(c.corresponding));
        Mietverwaltung *w = displayed(c.contract);
        QStringList texts;
        for (const ZTBoxRequest &r : answers.asked()) {
            texts << r.text;
            EXPECT_EQ(r.title, "Warnung");
        }
        EXPECT_EQ(joined(texts), joined(c.warnings));
        const auto asked = requestsOf("Mietvertrag", "getCorrespondingContract");
        ASSERT_FALSE(asked.empty());
        // The question goes out with the internal contract's own number, 4711, not with the 4700
        // of the counterpart.
        EXPECT_EQ(recorded::last(asked).param("id_mietvertrag"), "4711");
        w->closeWindow();
    }
    // The default record is external, and showing it must not ask for a counterpart at all: the
    // number of requests stays the same.
    const size_t before = requestsOf("Mietvertrag", "getCorrespondingContract").size();
    displayed(kContract);
    EXPECT_EQ(requestsOf("Mietvertrag", "getCorrespondingContract").size(), before);
}

// Checks the empty window twice, with three independent options all off and then all on.
TEST_F(MietverwaltungTest, TheWindowAsItOpens) {
    struct Case {
        bool tkm, prefill, gross;
    } cases[] = {{false, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tkm);
        // The options are set before the window is created, because the checks look at what it
        // shows on opening.
        setting("MAUT_TKM", c.tkm ? "1" : "0");
        setting("User:Settings:Mietvertrag:Verwaltung:PrefillStandort", c.prefill ? "1" : "0");
        session().vatInclusive = c.gross;
        Mietverwaltung *w = openWindow();
        EXPECT_EQ(w->windowTitle(), "Mietvertrag Verwaltung");
        EXPECT_EQ(w->objectName(), "Mietverwaltung");
        EXPECT_EQ(w->property("tag").toString(), "mietvertrag");
        EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
        EXPECT_EQ(w->TabStrip1->count(), 8);
        EXPECT_EQ(w->ListView1->columnCount(), 11);
        EXPECT_EQ(w->ListView2->columnCount(), 7);
        EXPECT_EQ(w->standzeiten->columnCount(), 3);
        EXPECT_EQ(w->lstTransfers->columnCount(), 9);
        EXPECT_EQ(w->listEFN->columnCount(), 24);
        // The width is defined in twips and depends on the screen's resolution; converting it the
        // same way keeps the check valid on any display.
        EXPECT_EQ(w->lstTransfers->columnWidth(2), Module4::twipsToPixelX(3200));
        // Asks about visibility relative to the window, so the answer does not depend on the
        // window itself being on screen.
        EXPECT_EQ(w->mv_tkm_out->isVisibleTo(w), c.tkm);
        EXPECT_EQ(w->labelTkmIn->isVisibleTo(w), c.tkm);
        EXPECT_EQ(w->search_standort->text(), c.prefill ? "Hamburg" : "");
        EXPECT_EQ(w->labelNetto->text(), c.gross ? "(brutto)" : "(netto)");
        EXPECT_EQ(w->rechnung_tag->text(), "1");
        EXPECT_EQ(w->num_notices->text(), "0");
        EXPECT_EQ(w->ReportSelect->count(), 12);
        EXPECT_EQ(w->ReportSelect->currentIndex(), 0);
        EXPECT_EQ(w->mv_language->count(), 4);
        EXPECT_TRUE(w->frame_bank->isVisibleTo(w));
        EXPECT_FALSE(w->frame_kreditkarte->isVisibleTo(w));
        EXPECT_FALSE(w->actionSpeichern->isEnabled());
        EXPECT_FALSE(w->actionDocheck->isEnabled());
        EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
        EXPECT_TRUE(hasCloseButton(w->frame()));
        w->closeWindow();
    }
}

// Some tabs make sense only for a loaded contract, and the invoices only for one of the user's own
// tenant. A refused tab shows a box and the window goes back to the first one.
TEST_F(MietverwaltungTest, TabsThatNeedAContract) {
    Mietverwaltung *w = openWindow();
    for (int tab : {1, 5, 6, 7}) {
        SCOPED_TRACE(tab);
        answers.clear();
        // Has the effect of a click on the tab. Since the window returns to tab 0 each time, the
        // next pass is again a real change; setting the current index once more would emit
        // nothing.
        w->TabStrip1->setCurrentIndex(tab);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Bitte wählen Sie erst einen Mietvertrag aus!");
        EXPECT_EQ(answers.asked()[0].title, "Mietvertrag?");
        EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
        EXPECT_EQ(w->pages->currentIndex(), 0);
    }
    // A refused tab must not have requested its web page either.
    EXPECT_EQ(pageCount(), 0u);

    // A foreign contract: the invoices are not the user's to see.
    service.on("Mietvertrag", "doGetContract", row(merged(kContract, {{"mandant", kForeign}})));
    w->showmietvertrag("4711");
    // Its components page has arrived before the user picks a tab.
    ASSERT_TRUE(w->web_mietbausteine->waitForLoad());
    answers.clear();
    w->TabStrip1->setCurrentIndex(1);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Keine Berechtigung!");
    EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
    // The details page opens for it.
    answers.clear();
    w->TabStrip1->setCurrentIndex(5);
    EXPECT_TRUE(answers.asked().empty());
    ASSERT_TRUE(w->web->waitForLoad());
    // The recorded page requests are shared and guarded by this mutex, so it is held while they
    // are read.
    std::lock_guard lock(pagesMutex);
    ASSERT_FALSE(pageRequests.empty());
    EXPECT_EQ(param(recorded::last(pageRequests), "action"), "doShowDetailsForm");
    EXPECT_EQ(param(recorded::last(pageRequests), "vertragsnummer"), "4711");
}

TEST_F(MietverwaltungTest, TheInvoiceButtonFollowsTheState) {
    // A null caption marks the case where the button is hidden and its text does not matter. Only
    // state 2 has a caption of its own, for the final invoice.
    const std::tuple<const char *, bool, const char *> cases[] = {
        {"0", true, "Mietrechnung erstellen"},
        {"1", true, "Mietrechnung erstellen"},
        {"2", true, "Abschlussrechnung erstellen"},
        {"3", false, nullptr},
        {"10", true, "Mietrechnung erstellen"}};
    for (const auto &[state, visible, caption] : cases) {
        SCOPED_TRACE(state);
        Mietverwaltung *w = displayed(merged(kContract, {{"status", state}}));
        // The button is checked with its tab open, because on a tab that is not shown it would
        // count as hidden.
        w->TabStrip1->setCurrentIndex(1);
        EXPECT_EQ(w->TabStrip1->currentIndex(), 1);
        EXPECT_EQ(w->Command3->isVisibleTo(w), visible);
        if (caption)
            EXPECT_EQ(w->Command3->text(), QString::fromUtf8(caption));
        w->closeWindow();
    }
}

// Clearing affects the contract only: the filters and the list of hits stay, so the user can go on
// to the next hit.
TEST_F(MietverwaltungTest, ClearingTheMask) {
    service.on("Mietvertrag", "doGetContractList", row({{"vertragsnr", "4711"}}));
    // Values other than the defaults are loaded, so that the reset to 0 and to an empty text can
    // be seen.
    Mietverwaltung *w =
        displayed(merged(kContract, {{"mv_tkm_out", "12"}, {"rechnung_tag", "15"}}));
    w->Text2[6]->setText("10001");
    w->search_vermieter->setText(kOwn);
    w->search_history->setChecked(true);
    w->Command2[0]->click();
    const size_t pagesBefore = pageCount();
    w->maskeLeeren();
    EXPECT_EQ(w->Text2[6]->text(), "10001");
    EXPECT_EQ(w->search_vermieter->text(), kOwn);
    EXPECT_TRUE(w->search_history->isChecked());
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 1);
    for (QRadioButton *r : w->status)
        if (r) {
            EXPECT_FALSE(r->isEnabled());
            EXPECT_FALSE(r->isChecked());
        }
    EXPECT_EQ(w->mv_tkm_out->text(), "0");
    EXPECT_EQ(w->mv_tkm_in->text(), "0");
    // Cleared to an empty text, although a newly opened window shows 1 here; the distance fields
    // above go to 0 instead.
    EXPECT_EQ(w->rechnung_tag->text(), "");
    EXPECT_EQ(w->vertragsnr->text(), "");
    EXPECT_EQ(w->firma->toPlainText(), "");
    EXPECT_EQ(w->mv_language->currentIndex(), 0);
    EXPECT_EQ(w->num_notices->text(), "");
    // Only the text "0" gives the grey background. An empty counter is green like one with notes,
    // as the last two lines of the test show.
    EXPECT_EQ(w->num_notices->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(w->statusIndex(), 0);
    EXPECT_EQ(w->zeitraumIndex(), 0);
    EXPECT_EQ(w->zahlungsweiseIndex(), 0);
    ASSERT_TRUE(w->web_mietbausteine->waitForLoad());
    // Without a new request the query read next would be the one from the contract shown before.
    ASSERT_GT(pageCount(), pagesBefore);
    // The components page is asked for with id 0 when there is no contract.
    EXPECT_EQ(lastPageQuery("id"), "0");
    EXPECT_EQ(lastPageQuery("readonly"), "");
    w->num_notices->setText("0");
    EXPECT_EQ(w->num_notices->palette().color(QPalette::Base), QColor(224, 224, 224));
}

// A click on the column already sorted reverses the direction; a click on another column sorts by
// that one and keeps the direction.
TEST_F(MietverwaltungTest, SortingFlipsOnTheSameColumnOnly) {
    // The rows arrive unsorted, and the two columns run in opposite directions (1 with C, 3 with
    // A), so a sort by the wrong column gives a different order.
    service.on("Mietvertrag", "doGetContractList",
               ztreply::rows({{{"vertragsnr", "2"}, {"fznr", "B"}},
                              {{"vertragsnr", "1"}, {"fznr", "C"}},
                              {{"vertragsnr", "3"}, {"fznr", "A"}}}));
    Mietverwaltung *w = openWindow();
    w->Command2[0]->click();
    const auto firstColumn = [w](int column) {
        QStringList out;
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            out << w->ListView1->topLevelItem(i)->text(column);
        return out.join(',').toStdString();
    };
    // The list is ascending by number before any click, although the rows came as 2, 1, 3.
    EXPECT_EQ(firstColumn(0), "1,2,3");
    // Calling the header's signal stands in for a mouse click on the column title.
    w->ListView1->header()->sectionClicked(0);
    EXPECT_EQ(firstColumn(0), "3,2,1");
    w->ListView1->header()->sectionClicked(1);
    EXPECT_EQ(firstColumn(1), "C,B,A"); // the direction stays
    w->ListView1->header()->sectionClicked(1);
    EXPECT_EQ(firstColumn(1), "A,B,C");
}

// Checks the values that need more than copying a text: choices, tags, colours and enabled states.
// Then it clicks as a user would, which may change dependent fields where loading must not.
TEST_F(MietverwaltungTest, WhatTheDisplaySetsFromTheRecord) {
    Mietverwaltung *w = displayed(kContract);
    EXPECT_EQ(w->mv_language->currentText(), "Englisch");
    EXPECT_EQ(w->sb_kasko->text(), "1000");
    EXPECT_EQ(w->sb_haftpflicht->text(), "500");
    // The deductibles are editable because the record has insurance option 1; loading it kept
    // their values of 1000 and 500.
    EXPECT_TRUE(w->sb_kasko->isEnabled());
    EXPECT_EQ(controlTag(w->sachbearbeiter), "7");
    EXPECT_EQ(w->sachbearbeiter->text(), "Dora Demo");
    EXPECT_EQ(w->intern->currentRow(), 0);
    // The unit follows the period: option 1 reads "pro Woche", and option 2, clicked at the end,
    // "pro Monat".
    EXPECT_EQ(w->Label14->text(), "pro Woche");
    EXPECT_TRUE(w->Label9->isEnabled());
    EXPECT_EQ(w->Calendar1->value(), QDate(2026, 12, 1));
    EXPECT_EQ(w->num_notices->text(), "2");
    EXPECT_EQ(w->num_notices->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(w->num_documents->palette().color(QPalette::Base), QColor(224, 224, 224));
    // Both rows come from the JSON text in the record. The row shows the reason and keeps the
    // period's id, 6, as its tag.
    ASSERT_EQ(w->standzeiten->topLevelItemCount(), 2);
    EXPECT_EQ(w->standzeiten->topLevelItem(1)->text(2), "Feiertag");
    EXPECT_EQ(itemTag(w->standzeiten->topLevelItem(1)), "6");
    EXPECT_FALSE(w->wirdGeladen);
    ASSERT_TRUE(w->web_mietbausteine->waitForLoad());
    EXPECT_EQ(lastPageQuery("id"), "4711");
    EXPECT_EQ(lastPageQuery("readonly"), "1");

    // A click of the user zeroes the deductibles; only "durch Vermieter"
    // leaves them editable.
    w->versicherung_ja_nein[0]->click();
    // The record's 1000 is replaced by 0 on the click, whereas the load before it left the amount
    // alone.
    EXPECT_EQ(w->sb_kasko->text(), "0");
    EXPECT_FALSE(w->sb_kasko->isEnabled());
    // Payment by card shows the card frame.
    w->lastschrift_ja_nein[4]->click();
    EXPECT_TRUE(w->frame_kreditkarte->isVisibleTo(w));
    EXPECT_FALSE(w->frame_bank->isVisibleTo(w));
    // Choosing another way of paying brings the bank frame back.
    w->lastschrift_ja_nein[2]->click();
    EXPECT_TRUE(w->frame_bank->isVisibleTo(w));
    w->zeitraum[2]->click();
    EXPECT_EQ(w->Label14->text(), "pro Monat");
}

TEST_F(MietverwaltungTest, MalformedOrMissingIdlePeriodsGiveAnEmptyList) {
    // An empty text, one cut off in the middle, an object without its enclosing list and a plain
    // word: none may add a row.
    for (const char *value : {"", "[{\"id\":", "{\"id\":\"1\"}", "nichts"}) {
        SCOPED_TRACE(value);
        Mietverwaltung *w = displayed(merged(kContract, {{"standzeiten", value}}));
        EXPECT_EQ(w->standzeiten->topLevelItemCount(), 0);
        // Broken data is passed over silently, and the rest of the contract is still shown.
        EXPECT_TRUE(shown.errors.empty());
        w->closeWindow();
    }
}

// After a number the server does not know, nothing of the previous contract may remain usable,
// neither its actions nor a save.
TEST_F(MietverwaltungTest, ANumberWithoutContract) {
    Mietverwaltung *w = displayed(kShownContract);
    // Shows that saving was possible before, so that the disabled action below is an effect of the
    // failed load.
    ASSERT_TRUE(w->actionSpeichern->isEnabled());
    service.on("Mietvertrag", "doGetContract", ztreply::emptyData());
    answers.clear();
    w->showmietvertrag("4712");
    // The empty mask offers nothing of the contract shown before.
    EXPECT_EQ(w->vertragsnr->text(), "");
    for (QAction *a : {w->actionSpeichern, w->actionStornieren, w->actionDate, w->actionNewedit,
                       w->actionDocheck, w->actionTransfer, w->actionNotices, w->actionMerkliste})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QToolButton *b : {w->Command3, w->Command4, w->btnMakeMautRechnung})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    const size_t saves = requestsOf("Mietvertrag", "saveClientMietvertrag").size();
    // Qt ignores a trigger on a disabled action, so the number of save requests must not change.
    w->actionSpeichern->trigger();
    EXPECT_EQ(requestsOf("Mietvertrag", "saveClientMietvertrag").size(), saves);
    answers.clear();
    w->showmietvertrag("4711");
    w->showmietvertrag("47&11");
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].title, "Kein Mietvertrag gefunden");
    // Three requests for four calls: 4711 at the start, then 4712 and 4711 again. "47&11" is no
    // number and is refused without asking the server, but with the same box.
    EXPECT_EQ(requestsOf("Mietvertrag", "doGetContract").size(), 3u);
}

// Follows the usual way from a letter search to the contract, then opens contracts by window name
// as other parts of the program can.
TEST_F(MietverwaltungTest, ALetterAndADoubleClickShowTheContract) {
    // The names used below are known only after this registration.
    rentalcontracts::registerWindows();
    service.on("Mietvertrag", "doGetContractList",
               ztreply::rows({{{"vertragsnr", "4711"}, {"firma", "Meyer Bau"}}}));
    // State 1 differs from the default record, so the radio button checked later proves that this
    // reply was shown.
    service.on("Mietvertrag", "doGetContract", row(merged(kContract, {{"status", "1"}})));
    ASSERT_TRUE(windows::open("Mietverwaltung"));
    Mietverwaltung *w = ZTWindow::sharedIfOpen<Mietverwaltung>();
    ASSERT_TRUE(w);
    // Button 1 stands for A, so 13 is M.
    QTest::mouseClick(w->Command2[13], Qt::LeftButton);
    EXPECT_EQ(lastSearch().first(), "kunde=M");
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem *item = w->ListView1->topLevelItem(0);
    w->ListView1->setCurrentItem(item);
    // The signal is sent by hand with the row, which spares the test from working out where to
    // click.
    emit w->ListView1->itemDoubleClicked(item, 0);
    EXPECT_EQ(w->vertragsnr->text(), "4711");
    EXPECT_TRUE(w->status[1]->isChecked());
    EXPECT_EQ(w->standzeiten->topLevelItemCount(), 2);
    EXPECT_EQ(recorded::last(requestsOf("Mietvertrag", "doGetContract")).param("vertragsnummer"),
              "4711");

    // Through the registry a fresh window shows it as well.
    ASSERT_TRUE(windows::call("new:Mietverwaltung", "showmietvertrag", Variant("4711")));
    EXPECT_EQ(haupt->findChildren<Mietverwaltung *>().size(), 2);
    // The "new:" prefix above made a second window. Without it an open one is used again, and the
    // count stays at two.
    ASSERT_TRUE(windows::call("Mietverwaltung", "showmietvertrag", Variant("4711")));
    EXPECT_EQ(haupt->findChildren<Mietverwaltung *>().size(), 2);
    // The registry passes the refusal on: with a space inside, the text is no contract number and
    // the call returns false.
    EXPECT_FALSE(windows::call("Mietverwaltung", "showmietvertrag", Variant("47 11")));
}

} // namespace
