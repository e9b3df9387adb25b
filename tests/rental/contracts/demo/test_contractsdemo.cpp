/*
 * Runs the rental contract windows against a demo server inside the test process, so that
 * searching, showing, saving and reopening go through local HTTP requests. The fixture starts the
 * server on a thread, points the session at it and registers the windows; the tests then drive the
 * widgets directly, with show hooks and queued answers acting for the user in dialogs. The
 * round-trip tests share one pattern: fill in, save, open again and compare. Saved data stays on
 * the server for the length of a test, so later steps build on earlier ones.
 */
#include "demoserver.h"
#include "rental/contracts/checkinout.h"
#include "rental/contracts/mietneu_fixture.h"
#include "rental/contracts/mietpreisform.h"
#include "rental/contracts/mietverwaltung.h"
#include "rental/contracts/registration.h"
#include "rental/contracts/standzeit.h"
#include "rental/typing.h"

#include "core/kalender.h"
#include "platform/widgets/dateedit.h"
#include "support/dialogdriver.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <thread>

namespace {

// The windows against zantor-testserver's fixtures; saves are kept for the test.
class ContractsDemoTest : public MietneuTest {
protected:
    // The order counts: the demo's handlers are in place before the server listens, the port is
    // bound before the thread starts, and the host is set before a window can send a request.
    void SetUp() override {
        MietneuTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        // Takes a free port instead of a fixed one, so test runs side by side don't collide.
        // Binding here makes the number known before the listening thread has run at all.
        const int port = http.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop() is called, hence a thread of its own.
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        rentalcontracts::registerWindows();
    }
    // The show hook outlives a test and may hold a lambda that refers to the test's locals, so it
    // is emptied first. The server is stopped before the join because the thread's function
    // returns only then; a std::thread destroyed while still joinable would end the program.
    void TearDown() override {
        mietpreisForm::setShowHook({});
        MietneuTest::TearDown();
        http.stop();
        thread.join();
    }

    // Members are destroyed in reverse order, so the server outlives demo and the thread object.
    // By then TearDown has joined the thread and no request is being served.
    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

// Follows a handover from the search to the booking: the search fills the list, the chosen row
// opens a web page, and the save action makes that page submit its form.
TEST_F(ContractsDemoTest, AHandOverIsFoundOpenedAndBooked) {
    ASSERT_TRUE(windows::call("Checkinout", "checkout"));
    Checkinout *w = ZTWindow::sharedIfOpen<Checkinout>();
    ASSERT_TRUE(w);
    w->search_vertragsnummer->setText("4711");
    w->Command1->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), "4711");
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(2), "MAN");
    // openSelected() takes no argument, so the row has to be made the current one first.
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
    w->openSelected();
    ASSERT_TRUE(w->web->waitForLoad());
    // Shows that the page with the form has loaded, and not merely some page, before the save is
    // triggered.
    EXPECT_EQ(w->web->evaluate("document.getElementById('km_stand') != null").toBool(), true);
    w->actionSpeichern->trigger();
    // The page posts itself; what shows next is the server's answer.
    for (int i = 0;
         i < 100 && !w->web->evaluate("document.body.innerText").toString().contains("gebucht");
         ++i)
        QTest::qWait(50);
    // The loop allows 100 rounds of 50 ms, about five seconds, and also ends when that time runs
    // out, so the text is checked once more.
    EXPECT_TRUE(w->web->evaluate("document.body.innerText").toString().contains("gebucht"));
    EXPECT_TRUE(shown.errors.empty());
}

// Takes one idle period through its whole life: added, saved, loaded into a second window,
// cancelled, and then no longer shown.
TEST_F(ContractsDemoTest, ASavedIdlePeriodOpensAgainAndCanBeCancelled) {
    Standzeit *added = Standzeit::create();
    added->add("4711");
    added->date_from->setText("2026-12-08");
    added->date_to->setText("2026-12-09");
    // Umlauts, "ß" and brackets show whether the encoding survives both the way to the server and
    // the way back.
    typeInto(added->notice, QStringLiteral("Reifenwechsel, Öl prüfen (Straße gesperrt)"));
    added->btn_save->click();
    // The window holds an id once the save has gone through, and the later loads need it, so the
    // test stops here without one.
    const QString id = added->id->text();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(added->actionsShown());

    // A second window, so the values come from load() and not from the widgets just typed into.
    // QPointer turns null when its window is deleted, which the cancelling step relies on.
    QPointer<Standzeit> again = Standzeit::create();
    again->load(id);
    ASSERT_TRUE(again && again->isVisible());
    EXPECT_EQ(again->date_from->text(), "2026-12-08");
    EXPECT_EQ(again->date_to->text(), "2026-12-09");
    EXPECT_EQ(again->notice->toPlainText(),
              QStringLiteral("Reifenwechsel, Öl prüfen (Straße gesperrt)"));
    EXPECT_EQ(again->id_mietvertrag->text(), "4711");

    // Queued before the click, because the question is asked while the click is being handled.
    answers.push(ZTBox::vbOK);
    again->btn_remove->click();
    // A window deleted with deleteLater() goes only when its deferred delete event is handled. The
    // test doesn't return to an event loop here, so it sends those events itself before looking at
    // the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(again);
    QPointer<Standzeit> gone = Standzeit::create();
    gone->load(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A cancelled period must not be shown. Whether the window was deleted or just stayed hidden
    // makes no difference, so both are accepted.
    EXPECT_TRUE(!gone || !gone->isVisible());

    // Period 1 comes with the fixtures. Loading it shows that the cancellation left other periods
    // in place and that windows still open after the load that showed nothing.
    QPointer<Standzeit> fixture = Standzeit::create();
    fixture->load("1");
    ASSERT_TRUE(fixture && fixture->isVisible());
    EXPECT_EQ(fixture->notice->toPlainText(), "Werkstattaufenthalt Bremsen");
}

TEST_F(ContractsDemoTest, ASavedPriceSheetIsWhatTheNextOpeningShows) {
    haupt->setTag("1001;1;2");
    // The hook has to be set before the call, since it runs when the dialog is shown. It acts for
    // the user: it checks the price from the fixtures, changes another one and saves with
    // Command1.
    mietpreisForm::setShowHook([](mietpreisForm &d) {
        EXPECT_EQ(d.Text1[0]->text(), "95");
        d.Text1[12]->setText("88");
        d.Command1->click();
    });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    QString seen;
    // Replaces the first hook, which would otherwise type and save again. This one only reads, so
    // 88 can come only from the earlier save.
    mietpreisForm::setShowHook([&](mietpreisForm &d) { seen = d.Text1[12]->text(); });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    EXPECT_EQ(seen, "88");
    EXPECT_TRUE(shown.errors.empty());

    // Every value typed, a flag ticked on each sheet: all of it comes back.
    QStringList typed;
    std::vector<bool> ticked;
    // The texts are built from the box's index, so two swapped boxes would show: box 0 gets 1,0
    // and box 12 gets 13,2. What is kept for the comparison is read back from the boxes before
    // saving, so it is what the dialog itself held.
    mietpreisForm::setShowHook([&](mietpreisForm &d) {
        for (size_t i = 0; i < d.Text1.size(); ++i)
            typeInto(d.Text1[i], QStringLiteral("%1,%2").arg(i + 1).arg(i % 10));
        // Steps through the flags in groups of three and clicks the second of each, at 1, 4, 7 and
        // so on. The states are read after the last click, so whatever one click does to other
        // flags is recorded too.
        for (size_t s = 0; s < d.Check1.size(); s += 3)
            d.Check1[s + 1]->click();
        for (QLineEdit *box : d.Text1)
            typed << box->text();
        for (QCheckBox *flag : d.Check1)
            ticked.push_back(flag->isChecked());
        d.Command1->click();
    });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    QStringList reopened;
    std::vector<bool> reticked;
    mietpreisForm::setShowHook([&](mietpreisForm &d) {
        for (QLineEdit *box : d.Text1)
            reopened << box->text();
        for (QCheckBox *flag : d.Check1)
            reticked.push_back(flag->isChecked());
    });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    // Whole lists are compared, so a different number of boxes would fail as well as a different
    // value.
    EXPECT_EQ(reopened, typed);
    EXPECT_EQ(reticked, ticked);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ContractsDemoTest, TheManagementWindowListsAndShowsTheDemoContracts) {
    setting("Mandant:mandant", "Demo Nutzfahrzeuge GmbH");
    ASSERT_TRUE(windows::open("Mietverwaltung"));
    Mietverwaltung *w = ZTWindow::sharedIfOpen<Mietverwaltung>();
    ASSERT_TRUE(w);
    w->search_history->setChecked(true);
    w->search_storno->setChecked(true);
    w->Command2[0]->click();
    // A lower bound, so the fixtures can gain contracts without breaking the test.
    EXPECT_GE(w->ListView1->topLevelItemCount(), 12);
    // Each contract number is paired with the index in status whose button must be checked; the
    // jump from 3 to 10 shows that the position in this list doesn't matter. The first entry is
    // written as std::pair to give the braced list its element type.
    for (const auto &[nr, state] :
         {std::pair{"4711", 0}, {"4712", 1}, {"4740", 2}, {"4741", 3}, {"4742", 10}}) {
        SCOPED_TRACE(nr);
        w->showmietvertrag(QString::fromLatin1(nr));
        EXPECT_EQ(w->vertragsnr->text(), QString::fromLatin1(nr));
        // Stops the test before a null button would be used.
        ASSERT_TRUE(w->status[state]);
        EXPECT_TRUE(w->status[state]->isChecked());
        EXPECT_EQ(w->sachbearbeiter->text(), "Dora Demo");
    }
    // Goes back from 4742 to 4711, so the idle periods and the save action must follow the
    // contract now shown and not the one before.
    w->showmietvertrag("4711");
    EXPECT_EQ(w->standzeiten->topLevelItemCount(), 1);
    EXPECT_TRUE(w->actionSpeichern->isEnabled());
    // Merely looking at contracts must not bring up a question.
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(shown.errors.empty());
}

// Reads one contract across several tabs. Each list is checked after its tab has been selected, so
// the test also holds if a tab is filled only at that moment.
TEST_F(ContractsDemoTest, TheContractsInvoicesTollTripsAndTransfers) {
    setting("Mandant:mandant", "Demo Nutzfahrzeuge GmbH");
    Mietverwaltung *w = Mietverwaltung::create();
    w->showmietvertrag("4711");
    w->TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 3);
    EXPECT_EQ(w->Text3[0]->text(), "2026-12-01");
    EXPECT_EQ(w->Text3[1]->text(), "2026-12-14");
    w->TabStrip1->setCurrentIndex(7);
    EXPECT_EQ(w->listEFN->topLevelItemCount(), 4);
    // Asks only for a total other than 0, so the check doesn't depend on the exact distance in the
    // fixtures.
    EXPECT_NE(w->efn_maut_km->text(), "0");
    w->TabStrip1->setCurrentIndex(6);
    EXPECT_GE(w->lstTransfers->topLevelItemCount(), 0);
    EXPECT_TRUE(shown.errors.empty());
}

// What a user writes into a new contract comes back when it is opened again
// for editing, field by field: customer (with the billing recipient stored
// with it) and vehicle from their searches, the period from the calendars,
// tariff, locations and cancellation terms from their pickers, typed texts
// with umlauts and "ß", amounts with a decimal comma, options, check boxes,
// lists and the invoice day stepped with its buttons.
TEST_F(ContractsDemoTest, EveryFieldOfASavedContractComesBack) {
    using Fields = std::vector<std::pair<QWidget *, QString>>;
    // Replaces the vehicle search by an operation that opens no window and just leaves its result,
    // 2, in the tag of haupt. It must be registered before select_truck is clicked.
    windows::registerOperation(QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"),
                               windows::ArgKind::Text,
                               [this](const Variant &) { haupt->setTag(QStringLiteral("2")); });
    // Prepares the customer search's answer, number and name joined by a hash sign, for the click
    // on btn_select_kunde.
    customerPickerAnswers(QStringLiteral("10001#Nordbau Transporte GmbH"));
    QPointer<Mietneu> w = Mietneu::create();
    w->makemietvertrag();
    // The clicks need a loaded page. Another wait follows the choice of customer and vehicle,
    // before the tabs are used.
    waitForPage(w);
    w->btn_select_kunde->click();
    w->select_truck->click();
    waitForPage(w);
    w->TabStrip2->setCurrentIndex(1);
    w->Calendar1->setDate(QDate(2027, 2, 1));
    w->Calendar2->setDate(QDate(2027, 2, 28));
    // Sets the row that the next picker takes, so it has to come before the button that opens the
    // picker.
    chooseRow(0);
    w->btn_tarif->click();
    w->kmbegr_ja_nein[1]->click();
    w->versicherung_ja_nein[1]->click();
    w->zulassung->click();
    chooseRow(0);
    w->Command2->click();
    w->lastschrift_ja_nein[0]->click();
    w->teilrech_ja_nein[1]->click();
    w->Command16->click();
    w->Command16->click();
    for (QCheckBox *box :
         {w->rechnung_monatsende, w->rechnung_rueckwirkend, w->exclude_billing_run})
        box->click();
    // The planned locations get different rows, 0 for the way out and 1 for the way in, so a
    // mix-up of the two fields would show after reopening.
    chooseRow(0);
    w->btn_id_standort_out_geplant->click();
    chooseRow(1);
    w->btn_id_standort_in_geplant->click();
    chooseRow(1);
    w->btn_getmandant_standort->click();
    // Removes the dialog hook, so no row is picked unasked from here on.
    Dialog::setShowHook({});
    // Acts for the user in the calendar: selects 15 January 2027 and confirms with the calendar's
    // own Command1. The button of the same name in w opens it, and the date is expected in
    // vertragsdatum below.
    Kalender::setShowHook([](Kalender &k) {
        k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))
            ->setSelectedDate(QDate(2027, 1, 15));
        k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
    });
    w->Command1->click();
    Kalender::setShowHook({});
    // Entries other than the first, so a list that fell back to its first entry on reopening would
    // be noticed.
    w->cc_typ->setCurrentIndex(2);
    w->mv_language->setCurrentIndex(2);
    w->mv_waehrung->setCurrentIndex(1);
    // The boxes a user types into, and what is typed.
    const auto typedBoxes = [](Mietneu *m) {
        // The order is tied to typed: box i receives text i, so mietpreis at index 8 gets 530,50.
        // Both lists have 23 entries, and a box added here needs its text at the same place there.
        // Taking the window as a parameter lets the same order serve the first window and the
        // reopened one.
        return std::vector<QWidget *>{m->vertretendurch,
                                      m->bestellnr,
                                      m->vermerk,
                                      m->bank,
                                      m->konto,
                                      m->blz,
                                      m->cc_nummer,
                                      m->cc_valid,
                                      m->mietpreis,
                                      m->inclkm,
                                      m->kmextra,
                                      m->sb_kasko,
                                      m->sb_haftpflicht,
                                      m->kaution,
                                      m->wbw,
                                      m->sonstiges,
                                      m->zusatzvereinbarungen,
                                      m->uebernotiz,
                                      m->uebertodo,
                                      m->ruecknotiz,
                                      m->ruecktodo,
                                      m->abrechnotiz,
                                      m->abrechtodo};
    };
    const QStringList typed = {
        QStringLiteral("Frau Weiß"),
        QStringLiteral("Bestellung Süd-17"),
        QStringLiteral("Baustelle Große Freiheit"),
        QStringLiteral("Sparkasse Göttingen"),
        QStringLiteral("DE02120300000000202051"),
        QStringLiteral("BYLADEM1001"),
        QStringLiteral("5555444433331111"),
        QStringLiteral("11/29"),
        QStringLiteral("530,50"),
        QStringLiteral("1600"),
        QStringLiteral("0,35"),
        QStringLiteral("1200"),
        QStringLiteral("600"),
        QStringLiteral("1500,00"),
        QStringLiteral("98000,00"),
        QStringLiteral("Reifen nur über Händler Süß & Söhne."),
        QStringLiteral("Fahrer stellt der Mieter; Maut trägt er."),
        QStringLiteral("Übergabe am Tor 3"),
        QStringLiteral("Tank prüfen"),
        QStringLiteral("Rücknahme in Köln"),
        QStringLiteral("Schäden fotografieren"),
        QStringLiteral("Rechnung an Zentrale"),
        QStringLiteral("Kaution verrechnen"),
    };
    // Typing comes after the pickers and calendars, so nothing they fill in can replace a typed
    // text.
    for (size_t i = 0; i < typedBoxes(w).size(); ++i)
        typeInto(typedBoxes(w)[i], typed[int(i)]);
    // Collects the fields filled by searches, pickers, calendars and the window itself. The widget
    // is kept beside its text just to name the field when a check fails. Within this test the name
    // hides the fixture's own shown.
    const auto shown = [](Mietneu *m) {
        return Fields{
            {m->vertragsdatum, m->vertragsdatum->text()},
            {m->mandant, m->mandant->text()},
            {m->id_standort, m->id_standort->text()},
            {m->kundennr, m->kundennr->text()},
            {m->freiekdnr, m->freiekdnr->text()},
            {m->firma, boxText(m->firma)},
            {m->strasse, m->strasse->text()},
            {m->mv_kdnr_abweichend, m->mv_kdnr_abweichend->text()},
            {m->kdrech[2], boxText(m->kdrech[2])},
            {m->kdrech[3], boxText(m->kdrech[3])},
            {m->internefznr, m->internefznr->text()},
            {m->fznr, m->fznr->text()},
            {m->kennzeichen, m->kennzeichen->text()},
            {m->mietbeginn, m->mietbeginn->text()},
            {m->mietende, m->mietende->text()},
            {m->id_tarif, m->id_tarif->text()},
            {m->id_stornobedingungen, m->id_stornobedingungen->text()},
            {m->rechnung_tag, m->rechnung_tag->text()},
            {m->id_standort_out_geplant, m->id_standort_out_geplant->text()},
            {m->id_standort_in_geplant, m->id_standort_in_geplant->text()},
        };
    };
    const Fields before = shown(w);
    // Comparing before and after would also pass for a field that was empty both times, so a few
    // are held against known values. 10002 is the billing recipient that comes with customer
    // 10001.
    EXPECT_EQ(w->vertragsdatum->text(), "2027-01-15");
    EXPECT_EQ(w->mietbeginn->text(), "2027-02-01");
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "10002");
    // A group with nothing chosen counts as -1, so a lost choice differs from a choice of the
    // first option, which is 0.
    const auto choices = [](Mietneu *m) {
        return std::vector<int>{Mietneu::chosenOption(m->zeitraum).value_or(-1),
                                Mietneu::chosenOption(m->kmbegr_ja_nein).value_or(-1),
                                Mietneu::chosenOption(m->versicherung_ja_nein).value_or(-1),
                                Mietneu::chosenOption(m->lastschrift_ja_nein).value_or(-1),
                                Mietneu::chosenOption(m->teilrech_ja_nein).value_or(-1),
                                m->cc_typ->currentIndex(),
                                m->mv_language->currentIndex(),
                                m->mv_waehrung->currentIndex()};
    };
    // The last two boxes aren't clicked in this test; they are recorded as the window has set
    // them, and must come back the same.
    const auto ticks = [](Mietneu *m) {
        return std::vector<bool>{m->zulassung->isChecked(),
                                 m->rechnung_monatsende->isChecked(),
                                 m->rechnung_rueckwirkend->isChecked(),
                                 m->exclude_billing_run->isChecked(),
                                 m->mv_kd_abweichend->isChecked(),
                                 m->mv_maut_abweichend->isChecked()};
    };
    const std::vector<int> chosen = choices(w);
    const std::vector<bool> ticked = ticks(w);
    // Compared in addition to the texts, because a field could show the right text and still carry
    // the wrong tag.
    const QStringList tags = {
        controlTag(w->id_standort), controlTag(w->id_tarif), controlTag(w->id_stornobedingungen),
        controlTag(w->id_standort_out_geplant), controlTag(w->id_standort_in_geplant)};

    // Drops the questions asked while filling in, so asked() below speaks for the save alone.
    answers.clear();
    w->actionSave->trigger();
    EXPECT_TRUE(answers.asked().empty());
    // Needed to open the contract again, so the test can't go on if the save left the number
    // empty.
    const QString nr = w->vertragsnr->text();
    ASSERT_FALSE(nr.isEmpty());
    w->closeWindow();
    // Carries out a deletion that closing may have posted, so the second window starts without the
    // first. From here on the widget pointers in before must not be used, only its texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<Mietneu> again = Mietneu::create();
    again->editVertrag(nr, nullptr);
    // The pointer would be null if the window had been deleted during the opening.
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again->vertragsnr->text(), nr);
    const std::vector<QWidget *> boxesAgain = typedBoxes(again);
    for (size_t i = 0; i < boxesAgain.size(); ++i)
        EXPECT_EQ(boxText(boxesAgain[i]), typed[int(i)])
            << boxesAgain[i]->objectName().toStdString();
    const Fields shownAgain = shown(again);
    // The name for the message comes from shownAgain, whose widgets belong to the open window.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(shownAgain[i].second, before[i].second)
            << shownAgain[i].first->objectName().toStdString();
    EXPECT_EQ(choices(again), chosen);
    EXPECT_EQ(ticks(again), ticked);
    EXPECT_EQ((QStringList{controlTag(again->id_standort), controlTag(again->id_tarif),
                           controlTag(again->id_stornobedingungen),
                           controlTag(again->id_standort_out_geplant),
                           controlTag(again->id_standort_in_geplant)}),
              tags);
}

// A contract changed in the management window and saved comes back so when
// it is shown again: typed texts, amounts with a decimal comma, options,
// check boxes and lists, field by field.
TEST_F(ContractsDemoTest, WhatTheManagementWindowSavesComesBack) {
    setting("Mandant:mandant", "Demo Nutzfahrzeuge GmbH");
    QPointer<Mietverwaltung> w = Mietverwaltung::create();
    w->showmietvertrag("4711");
    // Without the contract in the window, the typing below would go into the wrong form, so the
    // test stops here.
    ASSERT_EQ(w->vertragsnr->text(), "4711");
    const auto boxes = [](Mietverwaltung *m) {
        // Tied to typed by index as in the test before, but in another order: the notes come ahead
        // of the bank and price fields, so mietpreis is at 14 and gets 499,50. A change to one
        // list needs the same change in the other.
        return std::vector<QWidget *>{m->vertretendurch,
                                      m->bestellnr,
                                      m->vermerk,
                                      m->uebernotiz,
                                      m->uebertodo,
                                      m->ruecknotiz,
                                      m->ruecktodo,
                                      m->abrechnotiz,
                                      m->abrechtodo,
                                      m->bank,
                                      m->konto,
                                      m->blz,
                                      m->cc_nummer,
                                      m->cc_valid,
                                      m->mietpreis,
                                      m->inclkm,
                                      m->kmextra,
                                      m->sb_kasko,
                                      m->sb_haftpflicht,
                                      m->kaution,
                                      m->wbw,
                                      m->sonstiges,
                                      m->zusatzvereinbarungen};
    };
    const QStringList typed = {
        QStringLiteral("Herr Groß"),
        QStringLiteral("Bestellung Süd-18"),
        QStringLiteral("Baustelle Fährhafen"),
        QStringLiteral("Übergabe am Tor 3"),
        QStringLiteral("Tank prüfen"),
        QStringLiteral("Rücknahme in Köln"),
        QStringLiteral("Schäden fotografieren"),
        QStringLiteral("Rechnung an Zentrale"),
        QStringLiteral("Kaution verrechnen"),
        QStringLiteral("Sparkasse Göttingen"),
        QStringLiteral("DE02120300000000202051"),
        QStringLiteral("BYLADEM1001"),
        QStringLiteral("5555444433331111"),
        QStringLiteral("11/29"),
        QStringLiteral("499,50"),
        QStringLiteral("1600"),
        QStringLiteral("0,35"),
        QStringLiteral("1200"),
        QStringLiteral("600"),
        QStringLiteral("1500,00"),
        QStringLiteral("98000,00"),
        QStringLiteral("Reifen nur über Händler Süß & Söhne."),
        QStringLiteral("Fahrer stellt der Mieter; Maut trägt er."),
    };
    for (size_t i = 0; i < boxes(w).size(); ++i)
        typeInto(boxes(w)[i], typed[int(i)]);
    w->teilrech_ja_nein[1]->click();
    w->lastschrift_ja_nein[0]->click();
    w->cc_typ->setCurrentIndex(2);
    w->mv_language->setCurrentIndex(2);
    w->mv_waehrung->setCurrentIndex(1);
    // click() toggles, so the outcome depends on the state the contract came with. That is why the
    // states are recorded below and not written as constants.
    for (QCheckBox *box : {w->exclude_billing_run, w->rechnung_rueckwirkend})
        box->click();
    // rechnung_monatsende isn't clicked; it is included to show that a save leaves an untouched
    // flag as it was.
    const auto ticks = [](Mietverwaltung *m) {
        return std::vector<bool>{m->exclude_billing_run->isChecked(),
                                 m->rechnung_rueckwirkend->isChecked(),
                                 m->rechnung_monatsende->isChecked()};
    };
    const std::vector<bool> ticked = ticks(w);
    answers.clear();
    // Checked first, so a contract that can't be saved stops the test here and doesn't turn up
    // later as a row of field mismatches.
    ASSERT_TRUE(w->actionSpeichern->isEnabled());
    w->actionSpeichern->trigger();
    EXPECT_TRUE(answers.asked().empty());
    w->closeWindow();
    // Lets a posted deletion of the closed window happen now, so the texts checked below can only
    // have been loaded by the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Mietverwaltung *again = Mietverwaltung::create();
    again->showmietvertrag("4711");
    const std::vector<QWidget *> shown = boxes(again);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(boxText(shown[i]), typed[int(i)]) << shown[i]->objectName().toStdString();
    // These choices and lists were set to fixed positions above, so they are compared with the
    // same constants.
    EXPECT_TRUE(again->teilrech_ja_nein[1]->isChecked());
    EXPECT_TRUE(again->lastschrift_ja_nein[0]->isChecked());
    EXPECT_EQ(again->cc_typ->currentIndex(), 2);
    EXPECT_EQ(again->mv_language->currentIndex(), 2);
    EXPECT_EQ(again->mv_waehrung->currentIndex(), 1);
    EXPECT_EQ(ticks(again), ticked);
}

} // namespace
