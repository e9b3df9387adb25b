/*
 * Works the input fields of the contract window the way a user does: recipient box, day arrows,
 * calendars and the buttons that lead to other windows. Replies of the customer picker and of
 * transaction 150 are scripted before the click, because the click uses them at once. The tests
 * then compare the fields with the requests received, and check that refused or empty input leaves
 * no half-filled recipient and calls no other window.
 */
#include "rental/contracts/management/mietverwaltung_fixture.h"

#include "platform/widgets/dateedit.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class MietverwaltungMask : public MietverwaltungTest {
protected:
    // Built on the server of the base fixture, which therefore exists before it and outlives it.
    TransactionServer transactions{server};
};

TEST_F(MietverwaltungMask, TheBillingRecipientFromTransaction150) {
    // The reply is one text whose fields are told apart by position, so the empty ones between the
    // semicolons must stay. The values a, b and c stand in places that none of the checked fields
    // shows.
    transactions.script("150", TransactionServer::envelope(
                                   "Nordbau Holding AG;Hafenstr. 5;20457;Hamburg;a;b;c;Deutschland;"
                                   ";;;;;;;;20002;;;;;;NH-2"));
    Mietverwaltung *w = displayed(kShownContract);
    // The picker answers with number and name joined by "#". Only the number, 20002, goes into the
    // transaction.
    customerPickerAnswers("20002#Nordbau Holding AG");
    w->mv_kd_abweichend->click();
    ASSERT_EQ(transactions.received().size(), 1u);
    EXPECT_EQ(recorded::at(transactions.received(), 0).value("arg1"), "20002");
    EXPECT_EQ(w->mv_rechnungan_firma->toPlainText(), "Nordbau Holding AG");
    EXPECT_EQ(w->mv_rechnungan_strasse->text(), "Hafenstr. 5");
    EXPECT_EQ(w->mv_rechnungan_plz->text(), "20457");
    EXPECT_EQ(w->mv_rechnungan_ort->text(), "Hamburg");
    EXPECT_EQ(w->mv_rechnungan_land->text(), "Deutschland");
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "20002");
    EXPECT_EQ(w->mv_rechnungan_freiekdnr->text(), "NH-2");
    // Fetching a recipient also ticks the toll box and makes it available; unticking the recipient
    // takes both back.
    EXPECT_TRUE(w->mv_maut_abweichend->isChecked());
    EXPECT_TRUE(w->mv_maut_abweichend->isEnabled());

    // Unticked: everything goes.
    w->mv_kd_abweichend->click();
    EXPECT_EQ(w->mv_rechnungan_firma->toPlainText(), "");
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    EXPECT_FALSE(w->mv_maut_abweichend->isChecked());
    EXPECT_FALSE(w->mv_maut_abweichend->isEnabled());

    // A number already there: kept, nothing asked.
    w->mv_kdnr_abweichend->setText("20003");
    w->mv_kd_abweichend->click();
    EXPECT_EQ(transactions.received().size(), 1u);
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "20003");
}

TEST_F(MietverwaltungMask, ACancelledPickerOrAFailedTransaction) {
    Mietverwaltung *w = displayed(kShownContract);
    customerPickerAnswers("");
    w->mv_kd_abweichend->click();
    // Cancelling the picker unticks the box again and sends no transaction.
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_TRUE(transactions.received().empty());

    transactions.script("150", TransactionServer::envelope("**ERROR**gesperrt"));
    customerPickerAnswers("20002#Nordbau Holding AG");
    w->mv_kd_abweichend->click();
    // No recipient came: the box does not claim one (a save would send a
    // deviating recipient without a customer).
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_FALSE(w->mv_maut_abweichend->isEnabled());
    EXPECT_EQ(w->mv_rechnungan_firma->toPlainText(), "");
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    // Just the failed transaction is reported; cancelling the picker adds no error.
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(MietverwaltungMask, ALoadedRecipientStartsNoPicker) {
    bool asked = false;
    windows::registerOpener("Kundenauswahl", [&] { asked = true; });
    // Loading ticks the box although the customer number is empty. A user's click in that state
    // would open the picker, but showing a contract must not.
    Mietverwaltung *w =
        displayed(merged(kShownContract, {{"mv_kd_abweichend", "1"}, {"mv_kdnr_abweichend", ""}}));
    EXPECT_TRUE(w->mv_kd_abweichend->isChecked());
    EXPECT_FALSE(asked);
}

TEST_F(MietverwaltungMask, TheInvoiceDayArrows) {
    Mietverwaltung *w = displayed(kShownContract);
    // The day wraps around at both ends: 1 goes down to 31, and 31 goes up to 1. An empty field
    // starts at the matching end, 31 downwards and 1 upwards.
    const std::tuple<const char *, bool, const char *> cases[] = {
        {"1", false, "31"}, {"31", true, "1"}, {"15", false, "14"}, {"15", true, "16"},
        {"", false, "31"},  {"", true, "1"},   {"40", true, "41"}};
    for (const auto &[before, up, after] : cases) {
        SCOPED_TRACE(std::string(before) + (up ? " >" : " <"));
        w->rechnung_tag->setText(QString::fromLatin1(before));
        (up ? w->Command9 : w->Command8)->click();
        EXPECT_EQ(w->rechnung_tag->text().toStdString(), after);
    }
}

TEST_F(MietverwaltungMask, TheCalendarsReturnToTheContractsDates) {
    Mietverwaltung *w = displayed(kShownContract);
    // The calendars only display the rental period: a value set in them jumps back to the
    // contract's dates, and the start date field keeps its text.
    w->Calendar1->setValue(QDate(2027, 3, 1));
    w->Calendar2->setValue(QDate(2027, 3, 9));
    EXPECT_EQ(w->Calendar1->value(), QDate(2026, 12, 1));
    EXPECT_EQ(w->Calendar2->value(), QDate(2026, 12, 14));
    EXPECT_EQ(w->mietbeginn->text(), "2026-12-01");
}

TEST_F(MietverwaltungMask, QuestionMarksAndListsWithoutAnything) {
    std::vector<QString> calls;
    for (const char *name : {"Fahrzeugverwaltung.showFz", "kundenform.showClient",
                             "new:UeberfuehrungenDetail.showUeberfuehrung"}) {
        // Split at the first dot into window and operation. The lambda copies the name, which ends
        // with the loop pass, but refers to the shared list.
        const QString n = QLatin1String(name);
        windows::registerOperation(
            n.section(u'.', 0, 0), n.section(u'.', 1), windows::ArgKind::Id,
            [&calls, n](const Variant &a) { calls.push_back(n + u' ' + a.toString()); });
    }
    Mietverwaltung *w = displayed(kShownContract);
    w->Command5->click();
    w->Command6->click();
    // "10001x" is not a number and an empty vehicle number is nothing to look up, so of the four
    // clicks only the first two reach another window.
    w->kundennr->setText("10001x");
    w->Command6->click();
    w->internefznr->clear();
    w->Command5->click();
    // No transfer rows, no idle-period row selected.
    emit w->lstTransfers->itemDoubleClicked(nullptr, 0);
    w->standzeiten->clearSelection();
    // A double click without a row arrives as a null item, which must neither open a transfer nor
    // request an idle period.
    emit w->standzeiten->itemDoubleClicked(nullptr, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "Fahrzeugverwaltung.showFz 1");
    EXPECT_EQ(calls[1], "kundenform.showClient 10001");
    EXPECT_TRUE(requestsOf("StandzeitenController", "getStandzeit").empty());
}

} // namespace
