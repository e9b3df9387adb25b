/*
 * Drives the window that mails invoices and prints others as letters, against a service with
 * canned replies, and checks the requests sent, messages shown and invoices printed. The fixture
 * answers a list request by the versand key it carries, so one handler feeds both the mail step
 * and the post step. Tests open the window, change checks, filters or dates, press a button and
 * read the recorded calls. Those recordings grow during a test, hence the comparisons with an
 * earlier count or the last entry.
 */
#include "accounting_fixture.h"

#include "accounting/invoicegroups.h"
#include "accounting/rechnungversandassistent.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Row = ztreply::Row;

// kunde and endbetrag are the same in each row, so grouping by the customer's name could not tell
// two customers apart.
Row row(const char *key, const char *frei, const char *datum, const char *kundennr,
        const char *strasse, const char *plz, const char *ort) {
    return {
        {"rechnungsnr", key},   {"rechnungnr_frei", frei}, {"datum", datum},     {"kunde", "Kunde"},
        {"kundennr", kundennr}, {"freiekdnr", ""},         {"strasse", strasse}, {"plz", plz},
        {"ort", ort},           {"endbetrag", "1190.5"}};
}

class Dispatch : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // The lambda reads mailRows and postRows through this when a request arrives, so a test
        // may replace the rows up to the load it cares about. A request with neither key 6 nor key
        // 5, such as the opening one with versand[3], gets all mail rows.
        service.on("RechnungController", "getList", [this](const ClientRequest &r) {
            if (r.has("versand[6]"))
                return ztreply::rows(postRows);
            if (r.has("versand[5]"))
                return ztreply::rows({mailRows.front()});
            return ztreply::rows(mailRows);
        });
        service.on("RechnungController", "sendRechnungen", ztreply::rows({{{"Send", "2"}}}));
    }
    void TearDown() override {
        // The hook is static and would outlive the test, so it is cleared here as well, in case a
        // test leaves one set.
        Kalender::setShowHook({});
        AccountingTest::TearDown();
    }
    // Opens the window by its registered name and then looks it up among the children of haupt.
    // The last one found is taken as the newest; with none found the result is nullptr, since
    // EXPECT_TRUE does not stop the function.
    RechnungVersandAssistent *open() {
        EXPECT_TRUE(windows::call(QStringLiteral("new:RechnungVersandAssistent"),
                                  QStringLiteral("process")));
        const auto all = haupt->findChildren<RechnungVersandAssistent *>();
        return all.isEmpty() ? nullptr : all.back();
    }
    std::vector<ClientRequest> lists() const { return sent(QStringLiteral("getList")); }
    // Clicks button on w and answers the calendar by clicking calendarButton in it. The hook must
    // be in place before the click, because the click is what shows the calendar. In the tests
    // Command1 chooses today, Command2 cancels and Command3 clears the date.
    void pick(QWidget *w, const char *button, const char *calendarButton) {
        Kalender::setShowHook(
            [calendarButton](Kalender &k) { k.findChild<QToolButton *>(calendarButton)->click(); });
        click(w, button);
        Kalender::setShowHook({});
    }

    std::vector<Row> mailRows = {
        row("21", "R-21", "2026-11-02", "10001", "Kai 1", "20457", "Hamburg"),
        row("22", "R-22", "2026-11-03", "10002", "Weg 2", "28195", "Bremen"),
        row("23", "R-23", "2026-11-04", "10003", "Ring 3", "24937", "Kiel")};
    // A and B: one customer, one day, one address; C: another day.
    std::vector<Row> postRows = {
        row("11", "R-1", "2026-11-02", "10001", "Kai 1", "20457", "Hamburg"),
        row("13", "R-2", "2026-11-05", "10001", "Kai 1", "20457", "Altona"),
        row("12", "R-3", "2026-11-02", "10001", "Kai 1", "20457", "Hamburg")};
};

TEST_F(Dispatch, StartsOneYearBackOnTheFirstOfTheMonth) {
    // A year back, then to the first of the month: 2026-12-17 gives 2025-12-01. The January date
    // checks the same near the turn of the year: 2027-01-10 gives 2026-01-01.
    const struct {
        QDate today;
        const char *start;
    } cases[] = {{QDate(2026, 12, 17), "2025-12-01"}, {QDate(2027, 1, 10), "2026-01-01"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        TodayForTests pin(c.today);
        RechnungVersandAssistent *w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(child<QLineEdit>(w, "rechnungen_ab")->text(), c.start);
        EXPECT_EQ(child<QLineEdit>(w, "post_invoice_ab")->text(), c.start);
        EXPECT_EQ(params(recorded::last(lists())),
                  (Params{{"start", c.start}, {"versand[3]", "ZT_IS_NOT_MAILED"}}));
        w->closeWindow();
        // Objects given to deleteLater go away when such events are delivered, and the loop body
        // does not return to an event loop. Delivering them here lets a closed window go before
        // the next open() searches the children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Dispatch, OpensFilledAndChecked) {
    RechnungVersandAssistent *w = open();
    EXPECT_EQ(w->windowTitle(), "Assistent Rechnungsversand");
    EXPECT_EQ(w->currentStep(), 0);
    auto *list = child<QTreeWidget>(w, "ListView1");
    EXPECT_EQ(keys(list), (QStringList{"21", "22", "23"}));
    EXPECT_EQ(list->headerItem()->text(8), "brutto €");
    // The separator is stripped from both sides, so the check holds whether or not the cell groups
    // thousands; under a German locale both become 1190,50.
    EXPECT_EQ(list->topLevelItem(0)->text(8).remove(QLocale().groupSeparator()),
              QLocale().toString(1190.5, 'f', 2).remove(QLocale().groupSeparator()));
    EXPECT_TRUE(list->topLevelItem(0)->textAlignment(8) & Qt::AlignRight);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
    EXPECT_FALSE(child<QPushButton>(w, "btnPrintMailCopy")->isVisibleTo(w));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));

    // Each call a window of its own.
    RechnungVersandAssistent *second = open();
    EXPECT_NE(second, w);
    EXPECT_EQ(haupt->findChildren<RechnungVersandAssistent *>().size(), 2);
}

TEST_F(Dispatch, PrintedInvoicesFilterSwitchesTheDispatchState) {
    RechnungVersandAssistent *w = open();
    const QString start = child<QLineEdit>(w, "rechnungen_ab")->text();
    auto *filter = child<QCheckBox>(w, "printed_invoice");
    filter->click();
    EXPECT_EQ(params(recorded::last(lists())),
              (Params{{"start", start}, {"versand[5]", "ZT_IS_NOT_PRINTED_AND_MAILED"}}));
    EXPECT_EQ(keys(child<QTreeWidget>(w, "ListView1")), QStringList{"21"});
    filter->click();
    EXPECT_EQ(params(recorded::last(lists())),
              (Params{{"start", start}, {"versand[3]", "ZT_IS_NOT_MAILED"}}));
    EXPECT_EQ(lists().size(), 3u);
}

TEST_F(Dispatch, DatePickersReloadOnlyWhenTheUserChoseOrCleared) {
    RechnungVersandAssistent *w = open();
    QLineEdit *from = child<QLineEdit>(w, "rechnungen_ab");
    const QString start = from->text();
    pick(w, "Command4(1)", "Command2");
    EXPECT_EQ(from->text(), start);
    EXPECT_EQ(lists().size(), 1u) << "cancelled: no reload";
    // Clearing counts as a choice: the list is loaded again, with start sent empty and not left
    // out.
    pick(w, "Command4(1)", "Command3");
    EXPECT_EQ(from->text(), "");
    EXPECT_EQ(params(recorded::last(lists())).front(), (std::pair<QString, QString>{"start", ""}));
    pick(w, "Command4(1)", "Command1");
    EXPECT_EQ(params(recorded::last(lists())).front().second,
              QDate::currentDate().toString(Qt::ISODate));

    click(w, "btnPost");
    // Counted after the switch to the post step, so a load caused by the switch is not mistaken
    // for one by the calendar.
    const size_t loaded = lists().size();
    QLineEdit *postFrom = child<QLineEdit>(w, "post_invoice_ab");
    pick(w, "post_date_select", "Command2");
    // The two steps have separate dates: the mail date was cleared and then set to today, yet this
    // one still has its value from opening.
    EXPECT_EQ(postFrom->text(), start);
    EXPECT_EQ(lists().size(), loaded);
    pick(w, "post_date_select", "Command3");
    EXPECT_EQ(params(recorded::last(lists())),
              (Params{{"start", ""}, {"versand[6]", "ZT_IS_NOT_PRINTED_AND_MAIL_UNPOSSIBLE"}}));
}

TEST_F(Dispatch, MailingSendsTheCheckedRowsOnceAndFreezesTheList) {
    RechnungVersandAssistent *w = open();
    auto *list = child<QTreeWidget>(w, "ListView1");
    setChecked(list, 1, false);
    click(w, "btnMail");
    ASSERT_EQ(sent("sendRechnungen").size(), 1u);
    EXPECT_EQ(params(recorded::last(sent("sendRechnungen"))), (Params{{"rechnung_ids", "21;23"}}));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Rechnungsversand");
    EXPECT_EQ(answers.asked()[0].text,
              "Anzahl der erfolgreich per E-Mail versandten Rechnungen\r\n2");
    EXPECT_TRUE(w->mailed());
    // After a successful mailing the list, filter, date button and mail button are locked
    // together, so the checked rows still say what was mailed when the copies are printed below.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "printed_invoice")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(w, "Command4(1)")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "btnMail")->isEnabled());
    ASSERT_TRUE(child<QPushButton>(w, "btnPrintMailCopy")->isVisibleTo(w));

    // The copies are of what went out; every row has a letter of its own.
    click(w, "btnPrintMailCopy");
    EXPECT_EQ(printedInvoices(), (QStringList{"21", "23"}));
}

TEST_F(Dispatch, AFailedMailingKeepsTheMailStepForAnotherTry) {
    RechnungVersandAssistent *w = open();
    // messages is the number of extra dialogs: the error reply adds none and is counted in
    // shown.errors instead, while a reply without rows brings up one.
    const struct {
        const char *name;
        std::string reply;
        size_t messages;
    } failures[] = {{"error", ztreply::error(2, QStringLiteral("Mailserver")), 0},
                    {"no rows", ztreply::emptyData(), 1}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        service.on("RechnungController", "sendRechnungen", f.reply);
        const size_t asked = answers.asked().size();
        click(w, "btnMail");
        EXPECT_EQ(answers.asked().size(), asked + f.messages);
        EXPECT_FALSE(w->mailed());
        EXPECT_TRUE(child<QTreeWidget>(w, "ListView1")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(w, "printed_invoice")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(w, "btnMail")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "btnPrintMailCopy")->isVisibleTo(w));
    }
    EXPECT_EQ(shown.errors.size(), 1u);
    service.on("RechnungController", "sendRechnungen", ztreply::rows({{{"Send", "3"}}}));
    click(w, "btnMail");
    EXPECT_TRUE(w->mailed());
    EXPECT_EQ(sent("sendRechnungen").size(), 3u);
}

TEST_F(Dispatch, NothingCheckedMailsAndPrintsNothing) {
    // With 1 here all checked invoices go into one document, as PostLettersByCustomerAddressAndDay
    // shows. In that mode an empty selection could still yield one empty document, so it is the
    // one tested.
    settingsStore().set(QStringLiteral("Mandant:invoice_mail"), Variant("1"));
    RechnungVersandAssistent *w = open();
    auto *list = child<QTreeWidget>(w, "ListView1");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        setChecked(list, i, false);
    click(w, "btnMail");
    EXPECT_TRUE(sent("sendRechnungen").empty());
    EXPECT_FALSE(w->mailed());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Es ist keine Rechnung ausgewählt.");

    click(w, "btnPost");
    auto *post = child<QTreeWidget>(w, "ListView2");
    for (int i = 0; i < post->topLevelItemCount(); ++i)
        setChecked(post, i, false);
    click(w, "post_print_invoice");
    EXPECT_EQ(posts.count(), 0u) << "not even one PDF of no invoices";
    EXPECT_EQ(answers.asked().size(), 2u);
}

// Rows share a letter if customer, address and day agree, even when another row lies between them.
// The list 11, 13, 12 gives the letters 11;12 and 13, in the order of each letter's first row. A 1
// in invoice_mail or a 2 in asPDF turns this off, and everything goes into 11;13;12, in list
// order. A mail address together with asPDF 1 leaves the grouping on.
TEST_F(Dispatch, PostLettersByCustomerAddressAndDay) {
    struct Case {
        const char *name;
        const char *invoiceMail, *asPdf;
        std::vector<Row> rows;
        QStringList printed;
    };
    // Same day and address as row 11, so it is the customer number that must keep the two in
    // separate letters.
    const Row otherCustomer = row("14", "R-4", "2026-11-02", "10002", "Kai 1", "20457", "Hamburg");
    const std::vector<Row> acb = postRows;
    const Case cases[] = {
        {"A, C, B", "", "", acb, {"11;12", "13"}},
        {"mail address is no switch", "rechnung@demo.example", "1", acb, {"11;12", "13"}},
        {"one document by the tenant", "1", "", acb, {"11;13;12"}},
        {"one document by the form setting", "0", "2", acb, {"11;13;12"}},
        {"two customers at one address", "", "", {acb[0], otherCustomer, acb[2]}, {"11;12", "14"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settingsStore().set(QStringLiteral("Mandant:invoice_mail"), Variant(c.invoiceMail));
        settingsStore().set(QStringLiteral("Formulare:Rechnung:asPDF"), Variant(c.asPdf));
        postRows = c.rows;
        RechnungVersandAssistent *w = open();
        click(w, "btnPost");
        EXPECT_EQ(w->currentStep(), 1);
        // printedInvoices still holds the letters of earlier passes; mid(before) leaves those of
        // this one.
        const qsizetype before = printedInvoices().size();
        click(w, "post_print_invoice");
        EXPECT_EQ(printedInvoices().mid(before), c.printed);
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Dispatch, SortingThePostListChangesTheOrderOfTheLetters) {
    saveSetting(QStringLiteral("Options"), QStringLiteral("zantor_language"), QStringLiteral("3"));
    RechnungVersandAssistent *w = open();
    click(w, "btnPost");
    auto *post = child<QTreeWidget>(w, "ListView2");
    QHeaderView *header = post->header();
    // A real click, 5 pixels into the column, tests that sorting is wired to the mouse. The first
    // click sorts upwards, which brings Altona and thus invoice 13 to the top, so its letter is
    // printed first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(accounting::Ort) + 5, 5));
    EXPECT_EQ(column(post, accounting::Ort), (QStringList{"Altona", "Hamburg", "Hamburg"}));
    click(w, "post_print_invoice");
    EXPECT_EQ(printedInvoices(), (QStringList{"13", "11;12"}));
    EXPECT_EQ(posts.last().queryValue("_printLanguage"), "3");

    // The mail list keeps its order.
    auto *mail = child<QTreeWidget>(w, "ListView1");
    EXPECT_FALSE(mail->header()->sectionsClickable());
}

TEST_F(Dispatch, DoubleClickOpensTheInvoiceInAWindowOfItsOwn) {
    RechnungVersandAssistent *w = open();
    auto *list = child<QTreeWidget>(w, "ListView1");
    // The signal carries an item, but the window goes by the current row: without one nothing
    // opens, even though row 0 is passed along.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(calls.empty()) << "no row selected";
    list->setCurrentItem(list->topLevelItem(1));
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"new:showrechnung", "rechshow", "22"}}));
}

TEST_F(Dispatch, FromMailToPost) {
    RechnungVersandAssistent *w = open();
    QTest::mouseClick(child<QPushButton>(w, "btnMail"), Qt::LeftButton);
    ASSERT_TRUE(w->mailed());
    QTest::mouseClick(child<QPushButton>(w, "btnPost"), Qt::LeftButton);
    EXPECT_EQ(w->currentStep(), 1);
    EXPECT_FALSE(child<QWidget>(w, "Steps(0)")->isVisible());
    auto *post = child<QTreeWidget>(w, "ListView2");
    EXPECT_EQ(keys(post), (QStringList{"11", "13", "12"}));
    // Row 1 is invoice 13, so 11 and 12 remain and form a single letter, hence the single
    // PDFPrinter below.
    setChecked(post, 1, false);
    QTest::mouseClick(child<QPushButton>(w, "post_print_invoice"), Qt::LeftButton);
    EXPECT_EQ(printedInvoices(), QStringList{"11;12"});
    EXPECT_EQ(haupt->findChildren<PDFPrinter *>().size(), 1);
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

} // namespace
