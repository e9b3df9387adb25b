/*
 * Drives the invoice-run window through its own buttons against a scripted server and checks the
 * requests sent, the questions asked and the step shown afterwards. The fixture registers a
 * proposal and a creation reply for each of the three runs; a test then picks a run on the choice
 * step, fetches the proposal, changes ticks and creates the invoices. Server replies, queued
 * answers and settings are shared state, so a reply or an answer has to be in place before the
 * click that uses it. A loop that needs default controls again closes the window and flushes its
 * deletion before it opens the next one.
 */
#include "accounting_fixture.h"

#include "accounting/rechnungslauf.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using Row = ztreply::Row;

// Only number and company differ between rows, so a test can tell rows apart by these two and by
// nothing else.
Row contract(const char *nr, const char *firma) {
    return {{"vertragsnr", nr},     {"rechnungan_firma", firma}, {"betrag", "100.00"},
            {"ab", "2026-03-01"},   {"bis", "2026-03-31"},       {"tage", "1"},
            {"bearbeitung", "5.00"}};
}
// The two numbers play different parts: "rechnungsnr" becomes the key of the result row and goes
// into calls, while "rechnungnr_frei" is the text in its first column. invoice("502", "R-502")
// shows as R-502 and opens as 502.
Row invoice(const char *nr, const char *frei) {
    return {{"rechnungsnr", nr},
            {"rechnungnr_frei", frei},
            {"Kunde", "Bau AG"},
            {"Endbetrag", "119.00"}};
}

class InvoiceRun : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // The contracts arrive as 1003, 1001, 1002, so an ascending list proves that the window
        // sorted it. Numbers and companies sort alike (1001 Albers, 1002 Bremer, 1003 Cordes);
        // keep that when adding rows, since tests compare both columns.
        const std::string proposal = ztreply::rows(
            {contract("1003", "Cordes"), contract("1001", "Albers"), contract("1002", "Bremer")});
        service.on("RechnungslaufController", "getContractsForBills", proposal);
        service.on("RechnungslaufController", "getContractsForTollBills", proposal);
        // These rows are keyed by "id", not by the order number. E-2 (82) comes first here, but
        // the window lists E-1 (81) first, which is why unticking row 1 elsewhere removes 82.
        service.on("RechnungslaufController", "getOrdersForSpareparts",
                   ztreply::rows({{{"orderNumber", "E-2"},
                                   {"company", "Bremer"},
                                   {"amount", "50"},
                                   {"status", "geliefert"},
                                   {"id", "82"}},
                                  {{"orderNumber", "E-1"},
                                   {"company", "Albers"},
                                   {"amount", "70"},
                                   {"status", "teilgeliefert"},
                                   {"id", "81"}}}));
        // One reply serves all three creating actions. It names two invoices however many rows
        // were sent, so the result list says nothing about the selection; tests read that from the
        // request.
        const std::string created =
            ztreply::rows({invoice("501", "R-501"), invoice("502", "R-502")});
        for (const char *action : {"generateBills", "generateTollBills", "generateSparepartBills"})
            service.on("RechnungslaufController", action, created);
    }
    void TearDown() override {
        // The hook is set by a static call and would outlast the test object. pickOn clears it
        // itself; this covers a test that ends before it gets there.
        Kalender::setShowHook({});
        AccountingTest::TearDown();
    }
    // Asks for the window to be opened on each call, so the same window comes back while it is
    // open and a new one after it was closed and deleted. A missing opener is recorded as a
    // failure without stopping the test, and the result may then be null.
    Rechnungslauf *wizard() {
        if (!windows::open(QStringLiteral("Rechnungslauf")))
            ADD_FAILURE() << "no opener";
        return ZTWindow::sharedIfOpen<Rechnungslauf>();
    }
    // These three helpers look in the shared window and open it if need be. For a window started
    // with the "new:" prefix they would search the wrong one, so that test uses child() directly.
    QTreeWidget *list(const char *name) { return child<QTreeWidget>(wizard(), name); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(wizard(), name); }
    QCheckBox *check(const char *name) { return child<QCheckBox>(wizard(), name); }
    // Returns the latest request for the action. If there was none, the failure is recorded and an
    // empty request comes back, so the caller's comparison fails in the normal way instead of
    // reading from an empty list.
    ClientRequest last(const char *action) {
        const auto all = sent(QString::fromLatin1(action));
        EXPECT_FALSE(all.empty()) << action;
        return all.empty() ? ClientRequest() : recorded::last(all);
    }
    // Clicks a date button and answers the calendar that opens during that click: with a name, the
    // calendar's button of that name is pressed; with null, the calendar is just closed. The hook
    // must be set before the click, because the calendar is already done with when click()
    // returns.
    void pickOn(const char *button, const char *calendarButton) {
        Kalender::setShowHook([calendarButton](Kalender &k) {
            if (calendarButton)
                k.findChild<QToolButton *>(calendarButton)->click();
            else
                k.close();
        });
        click(wizard(), button);
        Kalender::setShowHook({});
    }
};

TEST_F(InvoiceRun, OpensOnTheChoiceWithTheDefaults) {
    // The pin has to precede the opening, as the default spare-part date is worked out from today:
    // the expected 2026-02-23 lies ten days before 5 March, across the end of a 28-day February.
    TodayForTests pin(QDate(2026, 3, 5));
    Rechnungslauf *w = wizard();
    EXPECT_EQ(w->windowTitle(), "Automatischer Mietrechnungslauf");
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kChoiceStep);
    EXPECT_EQ(child<QComboBox>(w, "backward_day")->currentText(), "27.");
    EXPECT_EQ(child<QComboBox>(w, "nextmonth_to")->currentText(), "5.");
    // Item 0 of both boxes is a word, not a day. The request table below expects it to go out as
    // 0.
    EXPECT_EQ(child<QComboBox>(w, "backward_day")->itemText(0), "nie");
    EXPECT_EQ(child<QComboBox>(w, "nextmonth_to")->itemText(0), "Alle");
    EXPECT_TRUE(child<QRadioButton>(w, "daterange(0)")->isChecked());
    EXPECT_EQ(edit("sparePartOrdersTo")->text(), "2026-02-23");
    EXPECT_EQ(edit("maut_mindestumsatz")->text(), "0");
    // The tick box needs an end date and the two creating buttons need a proposal with rows; a
    // fresh window has neither.
    EXPECT_FALSE(check("chk_invoice_date")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "startRechnungen")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "btnMakeMautrechnungen")->isEnabled());
    EXPECT_EQ(list("mautrechnungen")->headerItem()->text(3), "Bearbeitungsgebühr");
    EXPECT_EQ(list("ListView1")->headerItem()->text(5), "Monate");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
    EXPECT_EQ(service.count(), 0u) << "nothing is asked before a run is chosen";
}

// The button needs the extension switched on with "1" and an edition tenant that matches the
// current one. " 3" still matches "3", so the comparison tolerates the blank, while two empty
// tenants are equal as text and yet do not count as a match.
TEST_F(InvoiceRun, SparePartsOnlyForTheEditionTenant) {
    const struct {
        const char *enabled, *editionTenant, *tenant;
        bool shown;
    } cases[] = {
        {"1", "3", "3", true},  {"0", "3", "3", false}, {"", "3", "3", false},
        {"1", "4", "3", false}, {"1", "", "", false},   {"1", " 3", "3", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.enabled) + "/" + c.editionTenant + "/" + c.tenant);
        // The settings are written before the window is opened, and each case gets a new window,
        // so no case sees a button state left by the one before.
        settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant(c.enabled));
        settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"),
                            Variant(c.editionTenant));
        settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant(c.tenant));
        Rechnungslauf *w = wizard();
        // isVisibleTo(w) asks whether the button would show once its window does, so the result
        // does not depend on whether the window is on screen.
        EXPECT_EQ(child<QPushButton>(w, "btnSpareParts")->isVisibleTo(w), c.shown);
        EXPECT_TRUE(child<QPushButton>(w, "Command2")->isVisibleTo(w));
        EXPECT_TRUE(child<QPushButton>(w, "Command3")->isVisibleTo(w));
        w->closeWindow();
        // Deletion by deleteLater() waits for its event. Sending that event here removes the
        // window at once; otherwise the next wizard() could meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A minimum turnover the reader cannot take, or could take two ways, is
// named and asks the server nothing.
TEST_F(InvoiceRun, AMinimumTheReaderRefusesAsksNothing) {
    // "1.500" may be fifteen hundred or one and a half, and "150,5x" ends in a letter. With the
    // decimal comma present, as in "1.500,50" in the table below, the point can only group
    // thousands and the value is accepted.
    for (const char *typed : {"1.500", "150,5x"}) {
        SCOPED_TRACE(typed);
        click(wizard(), "Command3");
        edit("maut_mindestumsatz")->setText(QString::fromUtf8(typed));
        // The window stays open over both values, so the request count is compared with its value
        // just before the click.
        const size_t before = sent(QStringLiteral("getContractsForTollBills")).size();
        answers.clear();
        click(wizard(), "btnListeMautrechnungen");
        EXPECT_EQ(sent(QStringLiteral("getContractsForTollBills")).size(), before);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(typed)));
    }
}

// Each case picks a run, changes controls, clicks one button and compares the parameters of the
// request this causes. The comparison is of the whole set, so a parameter that should have stayed
// out fails the case as well: the first one would catch a stray "next_month".
TEST_F(InvoiceRun, RequestParametersFollowTheControls) {
    // The spare-part cases need these settings. The current tenant is not set here; it comes from
    // the fixture and has to be 3 for the button to show.
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant("1"));
    settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"), Variant("3"));
    const auto setEndDate = [this](const char *date) {
        edit("enddatum")->setText(QString::fromLatin1(date));
    };
    struct Case {
        const char *name;
        const char *step; // the choice button
        // Runs after the run was chosen. The lambdas call wizard() only then, so they reach the
        // window of their own case although the table is built before any window exists.
        std::function<void()> set;
        const char *button; // what the user clicks then
        const char *action;
        Params expected;
    };
    const Case cases[] = {
        {"current month, defaults",
         "Command2",
         [] {},
         "startTransaction",
         "getContractsForBills",
         {{"backward_day", "27"}}},
        {"next month",
         "Command2",
         [this] { child<QRadioButton>(wizard(), "daterange(1)")->click(); },
         "startTransaction",
         "getContractsForBills",
         {{"backward_day", "27"}, {"next_month", "1"}, {"next_month_to", "5"}}},
        {"nie, Alle",
         "Command2",
         [this] {
             // With both boxes on item 0 the parameters are still sent, as 0, and not left out.
             // "next_month_to" goes out only because the next-month range was chosen first.
             child<QRadioButton>(wizard(), "daterange(1)")->click();
             child<QComboBox>(wizard(), "backward_day")->setCurrentIndex(0);
             child<QComboBox>(wizard(), "nextmonth_to")->setCurrentIndex(0);
         },
         "startTransaction",
         "getContractsForBills",
         {{"backward_day", "0"}, {"next_month", "1"}, {"next_month_to", "0"}}},
        {"day 31",
         "Command2",
         [this] {
             // The full stop belongs to the item text and is dropped on sending: "31." becomes 31.
             // The second box is changed too, but the range stays on the current month, so its
             // value must not appear.
             child<QComboBox>(wizard(), "backward_day")->setCurrentText("31.");
             child<QComboBox>(wizard(), "nextmonth_to")->setCurrentIndex(31); // not sent
         },
         "startTransaction",
         "getContractsForBills",
         {{"backward_day", "31"}}},
        {"toll, minimum as a German user types it, no end date",
         "Command3",
         [this] { edit("maut_mindestumsatz")->setText("1.500,50"); },
         "btnListeMautrechnungen",
         "getContractsForTollBills",
         {{"minimal", "1500,50"}}},
        {"toll with end date",
         "Command3",
         [&] { setEndDate("2026-02-28"); },
         "btnListeMautrechnungen",
         "getContractsForTollBills",
         {{"minimal", "0"}, {"bis", "2026-02-28"}}},
        {"toll creation without end date",
         "Command3",
         [this] { click(wizard(), "btnListeMautrechnungen"); },
         "btnMakeMautrechnungen",
         "generateTollBills",
         {{"processBills", "1"},
          {"id_vertrag[1001]", "1001"},
          {"id_vertrag[1002]", "1002"},
          {"id_vertrag[1003]", "1003"}}},
        {"toll creation with end date, not as invoice date",
         "Command3",
         [&] {
             // The list is fetched first and the date typed afterwards. The creation request still
             // carries it, so the date is read when the invoices are created, not when they are
             // proposed.
             click(wizard(), "btnListeMautrechnungen");
             setEndDate("2026-02-28");
         },
         "btnMakeMautrechnungen",
         "generateTollBills",
         {{"processBills", "1"},
          {"bis", "2026-02-28"},
          {"asInvoiceDate", "0"},
          {"id_vertrag[1001]", "1001"},
          {"id_vertrag[1002]", "1002"},
          {"id_vertrag[1003]", "1003"}}},
        {"toll creation as invoice date",
         "Command3",
         [&] {
             click(wizard(), "btnListeMautrechnungen");
             setEndDate("2026-02-28");
             // Ticked only after the date is in, as an empty end date disables this box. The tick
             // turns "asInvoiceDate" from 0 into 1.
             check("chk_invoice_date")->setChecked(true);
             // Row 0 of the sorted list is 1001, not the server's first row 1003, so 1002 and 1003
             // remain in the request.
             setChecked(list("mautrechnungen"), 0, false);
         },
         "btnMakeMautrechnungen",
         "generateTollBills",
         {{"processBills", "1"},
          {"bis", "2026-02-28"},
          {"asInvoiceDate", "1"},
          {"id_vertrag[1002]", "1002"},
          {"id_vertrag[1003]", "1003"}}},
        {"spare parts",
         "btnSpareParts",
         [] {},
         "Command4",
         "getOrdersForSpareparts",
         {{"enddate", "2026-02-23"}}},
        {"spare parts with partial deliveries",
         "btnSpareParts",
         [this] { check("chkPartialDelivery")->setChecked(true); },
         "Command4",
         "getOrdersForSpareparts",
         {{"partial", "1"}, {"enddate", "2026-02-23"}}},
        {"spare-part creation in list order",
         "btnSpareParts",
         [this] { click(wizard(), "Command4"); },
         "btnMakeSparepart",
         "generateSparepartBills",
         {{"id_order[81]", "81"}, {"id_order[82]", "82"}}},
    };
    // Needed for the spare-part cases, whose "enddate" is the default derived from today.
    TodayForTests pin(QDate(2026, 3, 5));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The creating buttons ask for confirmation while their click is being handled, so the
        // answer has to be waiting beforehand. It is queued for each case because the table mixes
        // listing and creating.
        answers.push(ZTBox::vbOK);
        click(wizard(), c.step);
        c.set();
        click(wizard(), c.button);
        EXPECT_EQ(params(last(c.action)), c.expected);
        // A fresh window for each case; otherwise the radio button or end date of one case would
        // show up in the parameters of the next.
        wizard()->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InvoiceRun, RentalRunFromTheChoiceToTheResults) {
    Rechnungslauf *w = wizard();
    QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kRentalStep);
    QTest::mouseClick(child<QPushButton>(w, "startTransaction"), Qt::LeftButton);
    QTreeWidget *proposals = list("ListView1");
    EXPECT_EQ(keys(proposals), (QStringList{"1001", "1002", "1003"})) << "sorted after filling";
    EXPECT_EQ(column(proposals, 1), (QStringList{"Albers", "Bremer", "Cordes"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(proposals->topLevelItem(i)->checkState(0), Qt::Checked);
    // A click on a disabled button does nothing, so going on from here would only produce
    // misleading failures.
    ASSERT_TRUE(child<QPushButton>(w, "startRechnungen")->isEnabled());

    // Unticks 1002. The question below must then count 2 and the request must leave that contract
    // out.
    setChecked(proposals, 1, false);
    answers.push(ZTBox::vbOK);
    QTest::mouseClick(child<QPushButton>(w, "startRechnungen"), Qt::LeftButton);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Rechnungen erstellen?");
    EXPECT_EQ(answers.asked()[0].text,
              "Es wird die folgende Anzahl an Rechnungen erstellt. Fortfahren?\r\n2")
        << "the rows that go out, not every row";
    // The creation request does not repeat the day chosen for the proposal: the listing sends
    // "backward_day" as 27, this one "backward" as 1.
    EXPECT_EQ(params(last("generateBills")), (Params{{"backward", "1"},
                                                     {"processBills", "1"},
                                                     {"id_vertrag[1001]", "1001"},
                                                     {"id_vertrag[1003]", "1003"}}));
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kResultStep);
    QTreeWidget *results = list("ListView2");
    EXPECT_EQ(column(results, 0), (QStringList{"R-501", "R-502"}));
    EXPECT_EQ(keys(results), (QStringList{"501", "502"}));

    // A signal emitted by hand does not move the selection as a real double-click would. Setting
    // the current row first makes both agree, whichever of them the handler reads.
    results->setCurrentItem(results->topLevelItem(1));
    emit results->itemDoubleClicked(results->topLevelItem(1), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"showrechnung", "rechshow", "502"}}));

    // The results hand over to a fresh dispatch wizard, which lists by itself.
    service.on("RechnungController", "getList", ztreply::emptyData());
    QTest::mouseClick(child<QToolButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(sent("getList").size(), 1u);
}

TEST_F(InvoiceRun, CancelledConfirmationAndProposalDoubleClicks) {
    Rechnungslauf *w = wizard();
    click(w, "Command2");
    click(w, "startTransaction");
    QTreeWidget *proposals = list("ListView1");
    proposals->setCurrentItem(proposals->topLevelItem(2));
    emit proposals->itemDoubleClicked(proposals->topLevelItem(2), 0);
    // The third row is 1003 after sorting. The rental contract is opened through the "new:"
    // prefix, while a result invoice goes to its window without it.
    EXPECT_EQ(calls, (std::vector<Call>{{"new:Mietverwaltung", "showmietvertrag", "1003"}}));

    // Cancel must leave no trace: no creation request, and the window stays on the rental step
    // with its proposal.
    answers.push(ZTBox::vbCancel);
    click(w, "startRechnungen");
    EXPECT_TRUE(sent("generateBills").empty());
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kRentalStep);

    // A new proposal replaces the list and checks every row again.
    setChecked(proposals, 0, false);
    // Registering the same action again replaces its earlier reply. The list widget is refilled,
    // not rebuilt, so the pointer fetched above stays good.
    service.on("RechnungslaufController", "getContractsForBills",
               ztreply::rows({contract("2001", "Dietz")}));
    click(w, "startTransaction");
    EXPECT_EQ(keys(proposals), QStringList{"2001"});
    EXPECT_EQ(proposals->topLevelItem(0)->checkState(0), Qt::Checked);
    // An empty reply has to clear the old rows and lock the creating button, or invoices could be
    // made from a proposal that no longer holds.
    service.on("RechnungslaufController", "getContractsForBills", ztreply::emptyData());
    click(w, "startTransaction");
    EXPECT_EQ(proposals->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(w, "startRechnungen")->isEnabled());
}

// With no row ticked the creating button must tell the user so, send nothing and stay on its step,
// in each of the three runs.
TEST_F(InvoiceRun, NothingCheckedSendsNothing) {
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant("1"));
    settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"), Variant("3"));
    const struct {
        const char *step, *proposal, *list, *create, *action;
        int stepAfter;
    } runs[] = {
        {"Command2", "startTransaction", "ListView1", "startRechnungen", "generateBills",
         Rechnungslauf::kRentalStep},
        {"Command3", "btnListeMautrechnungen", "mautrechnungen", "btnMakeMautrechnungen",
         "generateTollBills", Rechnungslauf::kTollStep},
        {"btnSpareParts", "Command4", "sparepartsList", "btnMakeSparepart",
         "generateSparepartBills", Rechnungslauf::kSparePartStep},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.action);
        Rechnungslauf *w = wizard();
        click(w, run.step);
        click(w, run.proposal);
        QTreeWidget *rows = list(run.list);
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            setChecked(rows, i, false);
        // Messages add up over the runs, so each one is measured from its own starting count.
        const size_t before = answers.asked().size();
        click(w, run.create);
        EXPECT_TRUE(sent(QString::fromLatin1(run.action)).empty());
        ASSERT_EQ(answers.asked().size(), before + 1);
        // The notice bears the same title as the confirmation; only the text tells them apart.
        EXPECT_EQ(answers.asked().back().title, "Rechnungen erstellen?");
        EXPECT_TRUE(answers.asked().back().text.startsWith("Es ist keine Zeile"));
        EXPECT_EQ(w->currentStep(), run.stepAfter);
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Started for a single contract, the window lists by itself and locks the inputs that shaped the
// query: the list button is disabled, the date button hidden and the minimum read-only.
TEST_F(InvoiceRun, OneContractLocksTheTollStep) {
    ASSERT_TRUE(windows::call(QStringLiteral("new:Rechnungslauf"),
                              QStringLiteral("makeMautrechnungForContract"), Variant("1002")));
    // A contract number that is not a number is refused. The checks below show that it left
    // neither a request nor a second window behind.
    EXPECT_FALSE(windows::call(QStringLiteral("new:Rechnungslauf"),
                               QStringLiteral("makeMautrechnungForContract"), Variant("10x")));
    EXPECT_EQ(sent("getContractsForTollBills").size(), 1u);
    // This window is not the shared one, so it has to be searched for under the main window.
    auto found = haupt->findChildren<Rechnungslauf *>();
    ASSERT_EQ(found.size(), 1);
    Rechnungslauf *w = found.front();
    EXPECT_NE(w, ZTWindow::sharedIfOpen<Rechnungslauf>()) << "a window of its own";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(params(last("getContractsForTollBills")),
              (Params{{"minimal", "0"}, {"id_contract", "1002"}}));
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kTollStep);
    EXPECT_FALSE(child<QPushButton>(w, "btnListeMautrechnungen")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(w, "post_date_select")->isVisibleTo(w));
    EXPECT_TRUE(child<QLineEdit>(w, "maut_mindestumsatz")->isReadOnly());
    EXPECT_EQ(child<QLineEdit>(w, "maut_mindestumsatz")->text(), "0");

    auto *rows = child<QTreeWidget>(w, "mautrechnungen");
    // The scripted reply holds three contracts whatever number was asked for. Row 2 is 1003, which
    // leaves 1001 and 1002 to be sent, without "bis" because no end date is set.
    setChecked(rows, 2, false);
    answers.push(ZTBox::vbOK);
    click(w, "btnMakeMautrechnungen");
    EXPECT_EQ(params(last("generateTollBills")), (Params{{"processBills", "1"},
                                                         {"id_vertrag[1001]", "1001"},
                                                         {"id_vertrag[1002]", "1002"}}));
    // The toll question gives no number of invoices, unlike the rental and spare-part ones.
    EXPECT_EQ(answers.asked().back().text,
              "Es werden die gewählten Maut-Rechnungen erstellt. Fortfahren?");
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kResultStep);
    EXPECT_TRUE(child<QPushButton>(w, "btnMakeMautrechnungen")->isEnabled());
}

TEST_F(InvoiceRun, DatePickersChangeTheirBoxOnlyWhenTheUserChooses) {
    // The pin serves the spare-part default checked at the end. The expected calendar date further
    // down is read from QDate::currentDate() instead.
    TodayForTests pin(QDate(2026, 3, 5));
    Rechnungslauf *w = wizard();
    click(w, "Command3");
    QLineEdit *end = edit("enddatum");
    QCheckBox *asInvoiceDate = check("chk_invoice_date");

    // The four visits build on each other: closing leaves the box empty, choosing fills it,
    // cancelling keeps it and clearing empties it again.
    pickOn("post_date_select", nullptr);
    EXPECT_EQ(end->text(), "") << "closed: nothing chosen";
    EXPECT_FALSE(asInvoiceDate->isEnabled());
    pickOn("post_date_select", "Command1");
    EXPECT_EQ(end->text(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(asInvoiceDate->isEnabled());
    // Ticked here so that the next two visits can show the difference: cancel keeps the tick,
    // clearing the date removes it.
    asInvoiceDate->setChecked(true);
    pickOn("post_date_select", "Command2");
    EXPECT_EQ(end->text(), QDate::currentDate().toString(Qt::ISODate)) << "cancel keeps it";
    EXPECT_TRUE(asInvoiceDate->isChecked());
    pickOn("post_date_select", "Command3");
    EXPECT_EQ(end->text(), "") << "the calendar's clear button";
    EXPECT_FALSE(asInvoiceDate->isEnabled());
    // Disabling alone would not do: a date chosen later would find the old tick still set.
    EXPECT_FALSE(asInvoiceDate->isChecked());

    // The spare-part button depends on settings that are written below, so the window is opened
    // anew for them. The pointers taken from the first window must not be used from here on.
    w->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant("1"));
    settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"), Variant("3"));
    click(wizard(), "btnSpareParts");
    pickOn("Command6", "Command2");
    EXPECT_EQ(edit("sparePartOrdersTo")->text(), "2026-02-23");
    pickOn("Command6", nullptr);
    EXPECT_EQ(edit("sparePartOrdersTo")->text(), "2026-02-23");
}

TEST_F(InvoiceRun, AFailedSparePartCreationStaysOnItsStep) {
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant("1"));
    settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"), Variant("3"));
    Rechnungslauf *w = wizard();
    click(w, "btnSpareParts");
    click(w, "Command4");
    // Row 1 is E-2 with id 82, so only 81 goes out and the question counts 1.
    setChecked(list("sparepartsList"), 1, false);
    // The error reply replaces the fixture's good one after the proposal was loaded, so only the
    // creation fails.
    service.on("RechnungslaufController", "generateSparepartBills",
               ztreply::error(2, QStringLiteral("Bestellung gesperrt")));
    answers.push(ZTBox::vbOK);
    click(w, "btnMakeSparepart");
    EXPECT_EQ(answers.asked().back().text,
              "Es wird die folgende Anzahl an Rechnungen erstellt. Fortfahren?\r\n1");
    EXPECT_EQ(params(last("generateSparepartBills")), (Params{{"id_order[81]", "81"}}));
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kSparePartStep);
    // Rows and ticks survive the failure, so the user can try again with the same selection.
    EXPECT_EQ(list("sparepartsList")->topLevelItemCount(), 2);
    EXPECT_EQ(list("sparepartsList")->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(shown.errors.size(), 1u);

    service.on("RechnungslaufController", "generateSparepartBills",
               ztreply::rows({invoice("601", "R-601")}));
    // Each attempt asks for confirmation again and needs an answer of its own.
    answers.push(ZTBox::vbOK);
    click(w, "btnMakeSparepart");
    EXPECT_EQ(w->currentStep(), Rechnungslauf::kResultStep);
    EXPECT_EQ(keys(list("ListView2")), QStringList{"601"});
}

TEST_F(InvoiceRun, WithoutServerTheListsStayEmptyAndTheWindowUsable) {
    Rechnungslauf *w = wizard();
    click(w, "Command2");
    // The server goes away only after the window is open and the step chosen, so the failure hits
    // the listing alone.
    serverGone();
    click(w, "startTransaction");
    // The message may come as a question or as an error; the sum makes sure that there is exactly
    // one in total.
    EXPECT_EQ(answers.asked().size() + shown.errors.size(), 1u) << "one message";
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(w, "startRechnungen")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "startTransaction")->isEnabled());
    // Pointing the session back at the running server is enough. The window is not reopened, so it
    // has to use the current host for each request.
    session().serverHost = server.hostPort();
    click(w, "startTransaction");
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 3);
}

TEST_F(InvoiceRun, ResultsSortByTheClickedColumn) {
    Rechnungslauf *w = wizard();
    click(w, "Command2");
    click(w, "startTransaction");
    QTreeWidget *proposals = list("ListView1");
    QHeaderView *header = proposals->header();
    // Clicks the header as a user would, five pixels in from the section's left edge so that the
    // click lands in the section and not on the border before it.
    const auto clickHeader = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    // Filling left the list ascending by column 0, so this first click already turns it to
    // descending.
    clickHeader(0);
    EXPECT_EQ(keys(proposals), (QStringList{"1003", "1002", "1001"})) << "same column flips";
    // The direction belongs to the list, not to the column: still descending, column 1 starts with
    // Cordes, and only the next click on it brings Albers to the top.
    clickHeader(1);
    EXPECT_EQ(column(proposals, 1), (QStringList{"Cordes", "Bremer", "Albers"}))
        << "another column keeps the order";
    clickHeader(1);
    EXPECT_EQ(column(proposals, 1), (QStringList{"Albers", "Bremer", "Cordes"}));
}

} // namespace
