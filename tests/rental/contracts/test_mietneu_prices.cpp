/*
 * Tests how the rental contract form asks for the prices of a tariff, keeps the reply and copies
 * rent and kilometre terms from it for the billing period. The fixture serves two tariffs and one
 * price record; the tests pick a tariff through the button or call preiseLaden (request and keep)
 * and preiseSetzen (copy) directly. They then read the form's fields, the message boxes recorded
 * in answers and the recorded requests. A test that needs another price reply registers it before
 * the form asks.
 */
#include "mietneu_fixture.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

namespace {

// One tariff price record; fields given override the defaults.
std::string prices(const ztreply::Row &overrides = {}) {
    // Day, week and month carry different amounts, so a copy from the wrong period shows up in a
    // test. A km_incl of "1" means unlimited kilometres, which is why the month leaves its
    // included and extra kilometres empty.
    ztreply::Row fields = {
        {"tag_preis", "95.00"},      {"woche_preis", "520.00"},      {"monat_preis", "1890.00"},
        {"tag_km_incl", "0"},        {"woche_km_incl", "0"},         {"monat_km_incl", "1"},
        {"tag_km_enthalten", "250"}, {"woche_km_enthalten", "1500"}, {"monat_km_enthalten", ""},
        {"tag_km_extra", "0.30"},    {"woche_km_extra", "0.25"},     {"monat_km_extra", ""},
        {"sb_kasko", "1000"},        {"sb_haftpflicht", "500"}};
    return row(merged(fields, overrides));
}

// Serves the tariff list and the price record, and brings a form to the state in which picking a
// tariff leads to a request. Tests that need a gap take one value away again.
class MietneuPrices : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        service.on("MiettarifeController", "doList",
                   ztreply::rows({{{"id_tarif", "3"}, {"label", "Standard"}},
                                  {{"id_tarif", "8"}, {"label", "Langzeit"}}}));
        // Default reply only: a test that registers the same call again gets its own record for
        // the requests that follow.
        service.on("MietpreiseController", "doGetPreise", prices());
    }
    // A form with vehicle 77, customer 10001, the standard deductibles and a period.
    Mietneu *contract(std::optional<int> period = 0) {
        // The two defaults set below equal sb_kasko and sb_haftpflicht in prices(), so loading
        // prices raises no question about deductibles unless a test changes one side.
        Mietneu *w = openForm();
        w->internefznr->setText("77");
        w->kundennr->setText("10001");
        w->vorgabeSbKasko = "1000";
        w->vorgabeSbHaftpflicht = "500";
        // Tests whether a period was given, not its value: 0 is the daily period and is chosen,
        // while std::nullopt leaves the form without one.
        if (period)
            Mietneu::chooseOption(w->zeitraum, *period);
        return w;
    }
    // The row has to be set before the click, because the picker takes it while the click is still
    // being handled. Row 0 is tariff 3, "Standard"; row 1 is tariff 8, "Langzeit".
    void pickTariff(Mietneu *w, int row = 0) {
        chooseRow(row);
        w->btn_tarif->click();
    }
    // Counts over the whole test, across all forms it opens, so an expected number includes the
    // earlier steps.
    size_t priceRequests() const {
        return requestsOf("MietpreiseController", "doGetPreise").size();
    }
};

// The payer is the customer, or the deviating customer once the box is ticked. Both numbers are
// filled in both cases, so the box alone decides between 10001 and 20002.
TEST_F(MietneuPrices, TheRequestNamesTariffContractVehicleAndPayerInOrder) {
    struct Case {
        bool recipient;
        const char *kunde;
    } cases[] = {{false, "10001"}, {true, "20002"}};
    for (const Case &c : cases) {
        Mietneu *w = contract();
        w->intern->setText("1");
        w->mv_kdnr_abweichend->setText("20002");
        w->isLoading = true; // the box alone, without its picker
        w->mv_kd_abweichend->setChecked(c.recipient);
        // Loading has to end before the tariff is picked, since the form requests no prices while
        // isLoading is set.
        w->isLoading = false;
        pickTariff(w, 1);
        const ClientRequest r = recorded::last(requestsOf("MietpreiseController", "doGetPreise"));
        QStringList names = r.names();
        // Takes the four names right behind the version field, so an extra or swapped parameter
        // fails the comparison as well.
        names = names.mid(names.indexOf("__ZT_VERSION") + 1, 4);
        EXPECT_EQ(names, QStringList({"id_tarif", "is_intern", "id_fahrzeug", "id_kunde"}));
        EXPECT_EQ(r.param("id_tarif"), "8");
        EXPECT_EQ(r.param("is_intern"), "1");
        EXPECT_EQ(r.param("id_fahrzeug"), "77");
        EXPECT_EQ(r.param("id_kunde"), c.kunde);
        w->closeWindow();
    }
}

// The two gaps behave differently: without a period the tariff is refused with a message, without
// a vehicle it is accepted silently but no prices are requested.
TEST_F(MietneuPrices, ATariffNeedsAPeriodAndAVehicleBeforeItAsks) {
    Mietneu *w = contract(std::nullopt);
    pickTariff(w);
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Bitte wählen Sie erst einen Abrechnungszeitraum aus!"});
    EXPECT_EQ(answers.asked()[0].title, "Abrechnungszeitraum?");
    EXPECT_EQ(w->id_tarif->text(), "");
    EXPECT_EQ(tagOf(w->id_tarif), "");
    EXPECT_EQ(priceRequests(), 0u);

    answers.clear();
    w->internefznr->clear();
    // A marker value: it must still be there afterwards, because without a request there is
    // nothing to copy over it.
    w->mietpreis->setText("80");
    Mietneu::chooseOption(w->zeitraum, 1);
    pickTariff(w);
    EXPECT_EQ(w->id_tarif->text(), "Standard");
    EXPECT_EQ(tagOf(w->id_tarif), "3");
    EXPECT_EQ(w->mietpreis->text(), "80");
    EXPECT_EQ(priceRequests(), 0u);
    EXPECT_TRUE(answers.asked().empty());
}

// One request serves all three periods. Changing the period copies again from the kept reply, and
// the request count after the third period proves that nothing was fetched anew.
TEST_F(MietneuPrices, ThePeriodChoosesThePricesOfTheKeptReply) {
    Mietneu *w = contract(0);
    pickTariff(w);
    EXPECT_EQ(w->mietpreis->text(), "95.00");
    EXPECT_EQ(Mietneu::chosenOption(w->kmbegr_ja_nein), 1);
    EXPECT_EQ(w->inclkm->text(), "250");
    EXPECT_EQ(w->kmextra->text(), "0.30");
    EXPECT_TRUE(w->inclkm->isEnabled());

    w->zeitraum[1]->click();
    EXPECT_EQ(w->mietpreis->text(), "520.00");
    EXPECT_EQ(w->inclkm->text(), "1500");
    EXPECT_EQ(w->kmextra->text(), "0.25");

    // A month with unlimited kilometres.
    w->zeitraum[2]->click();
    EXPECT_EQ(w->mietpreis->text(), "1890.00");
    EXPECT_EQ(Mietneu::chosenOption(w->kmbegr_ja_nein), 0);
    // The reply has empty kilometre fields for the month; the form shows "0" in both and locks
    // them because the kilometres are unlimited.
    EXPECT_EQ(w->inclkm->text(), "0");
    EXPECT_EQ(w->kmextra->text(), "0");
    EXPECT_FALSE(w->inclkm->isEnabled());
    EXPECT_FALSE(w->kmextra->isEnabled());
    EXPECT_EQ(priceRequests(), 1u);

    // Without a tariff the period copies nothing.
    w->id_tarif->clear();
    // The tariff is held twice, as visible text and as the id in the tag, so both are emptied to
    // get a form without a tariff.
    setControlTag(w->id_tarif, QString());
    w->mietpreis->setText("1");
    w->zeitraum[0]->click();
    EXPECT_EQ(w->mietpreis->text(), "1");
    EXPECT_TRUE(answers.asked().empty());
}

// The quiet flag silences the message for internal contracts only; an external contract reports
// the missing price either way. Only the chosen period counts: an empty day price does not disturb
// a weekly contract, which gets 520.00.
TEST_F(MietneuPrices, AMissingPriceIsReportedForExternalContractsOnly) {
    struct Case {
        const char *intern;
        bool quiet;
        int period;
        ztreply::Row reply;
        std::vector<QString> messages;
        const char *rent; // after the copy
    } cases[] = {
        {"0",
         false,
         0,
         {{"tag_preis", ""}},
         {"Für diesen Tarif wurde für dieses Fahrzeug noch kein Mietpreis hinterlegt."},
         "70"},
        {"0",
         true,
         0,
         {{"tag_preis", ""}},
         {"Für diesen Tarif wurde für dieses Fahrzeug noch kein Mietpreis hinterlegt."},
         "70"},
        {"1",
         false,
         0,
         {{"tag_preis", ""}},
         {"Für diesen Tarif wurde für dieses Fahrzeug noch kein interner Mietpreis hinterlegt."},
         "70"},
        {"1", true, 0, {{"tag_preis", ""}}, {}, "70"},
        // A tariff with week prices only has a price for a weekly contract.
        {"0", false, 1, {{"tag_preis", ""}}, {}, "520.00"},
        {"0", false, 0, {{"woche_preis", ""}}, {}, "95.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.intern) + " quiet " + std::to_string(c.quiet) + " period " +
                     std::to_string(c.period));
        service.on("MietpreiseController", "doGetPreise", prices(c.reply));
        Mietneu *w = contract(c.period);
        w->intern->setText(c.intern);
        w->mietpreis->setText("70");
        // Sets the tariff without the picker, so that loading and copying run as two separate
        // calls and the quiet flag can be passed by hand.
        setControlTag(w->id_tarif, "3");
        w->id_tarif->setText("Standard");
        w->preiseLaden();
        // Drops whatever was recorded up to here, so the messages compared below come from
        // preiseSetzen alone.
        answers.clear();
        w->preiseSetzen(c.quiet);
        EXPECT_EQ(answers.texts(), c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(answers.asked()[0].title, "Kein Tarif hinterlegt");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
        }
        EXPECT_EQ(w->mietpreis->text(), c.rent);
        w->closeWindow();
    }
}

// The comparison is by text, so "1000.00" against "1000" raises the question although the amounts
// are equal. After a yes, each non-empty value of the reply replaces both the default and the
// field; an empty one leaves the old value.
TEST_F(MietneuPrices, ADeviatingDeductibleIsOfferedAndTakenWhereTheReplyHasOne) {
    struct Case {
        const char *kasko, *haftpflicht;
        bool edit;
        int answer; // 0: no question expected
        const char *vorgabeKasko, *vorgabeHaftpflicht;
    } cases[] = {
        {"1000", "500", false, 0, "1000", "500"},
        {"", "", false, 0, "1000", "500"},
        {"1000.00", "500", false, ZTBox::vbNo, "1000", "500"}, // compared as text
        {"1500", "750", false, ZTBox::vbYes, "1500", "750"},
        {"", "750", false, ZTBox::vbYes, "1000", "750"}, // an empty casco keeps the old one
        {"1500", "750", true, 0, "1000", "500"},         // never while editing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kasko) + "/" + c.haftpflicht + (c.edit ? " edit" : ""));
        service.on("MietpreiseController", "doGetPreise",
                   prices({{"sb_kasko", c.kasko}, {"sb_haftpflicht", c.haftpflicht}}));
        Mietneu *w = contract();
        w->isEdit = c.edit;
        w->sb_kasko->setText("1000");
        w->sb_haftpflicht->setText("500");
        answers.clear();
        if (c.answer)
            answers.push(c.answer);
        // The question belongs to loading: it appears here without any call to preiseSetzen.
        w->preiseLaden();
        EXPECT_EQ(answers.asked().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(answers.asked()[0].title, "Abweichende Selbstbeteiligung");
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbYesNo);
        }
        EXPECT_EQ(w->vorgabeSbKasko, c.vorgabeKasko);
        EXPECT_EQ(w->vorgabeSbHaftpflicht, c.vorgabeHaftpflicht);
        EXPECT_EQ(w->sb_kasko->text(), c.vorgabeKasko);
        EXPECT_EQ(w->sb_haftpflicht->text(), c.vorgabeHaftpflicht);
        w->closeWindow();
    }
}

TEST_F(MietneuPrices, NoReplyRecordAsksAndCopiesNothing) {
    service.on("MietpreiseController", "doGetPreise", ztreply::emptyData());
    Mietneu *w = contract();
    w->mietpreis->setText("70");
    pickTariff(w);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(w->mietpreis->text(), "70");

    // Without a vehicle the kept reply is dropped and nothing is sent.
    service.on("MietpreiseController", "doGetPreise", prices());
    w->preiseLaden();
    w->internefznr->clear();
    w->preiseLaden();
    w->internefznr->setText("77");
    // The vehicle is back, but the reply was dropped while it was missing. Had the form kept it,
    // the rent would now be 95.00.
    w->preiseSetzen(false);
    EXPECT_EQ(w->mietpreis->text(), "70");
    // One request came from the tariff pick and one from the first preiseLaden; the call without a
    // vehicle added none.
    EXPECT_EQ(priceRequests(), 2u);
}

// Vehicle, period and tariff are all present, so isLoading is the only thing that holds back the
// request and the copy.
TEST_F(MietneuPrices, WhileLoadingNothingIsAskedOrCopied) {
    Mietneu *w = contract();
    setControlTag(w->id_tarif, "3");
    w->id_tarif->setText("Standard");
    w->isLoading = true;
    w->preiseLaden();
    w->preiseSetzen(false);
    EXPECT_EQ(priceRequests(), 0u);
    EXPECT_EQ(w->mietpreis->text(), "");
}

TEST_F(MietneuPrices, AUserPicksPeriodAndTariffAndSeesRentAndKilometres) {
    Mietneu *w = openForm();
    w->internefznr->setText("77");
    w->kundennr->setText("10001");
    // Brings the page with period and tariff to the front, since the following steps are mouse
    // clicks on its widgets.
    w->TabStrip2->setCurrentIndex(1);
    QTest::mouseClick(w->zeitraum[1], Qt::LeftButton);
    chooseRow(0);
    QTest::mouseClick(w->btn_tarif, Qt::LeftButton);
    EXPECT_EQ(w->id_tarif->text(), "Standard");
    EXPECT_EQ(w->mietpreis->text(), "520.00");
    EXPECT_TRUE(w->mietpreis->isEnabled());
    EXPECT_EQ(w->inclkm->text(), "1500");
    EXPECT_EQ(w->kmextra->text(), "0.25");
    EXPECT_EQ(w->Label6->text(), "pro Woche");
}

} // namespace
