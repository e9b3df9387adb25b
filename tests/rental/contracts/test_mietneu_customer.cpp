/*
 * Checks what the contract form takes over when a customer or a deviating invoice recipient is
 * set: address, bank, card and payment, credit warnings, tariff and prices. The getKunde handler
 * answers from a map that know() fills, so a customer has to be known before addKunde or the
 * customer picker leads the form to ask for it; an unlisted number gets an empty reply. Outcomes
 * are read from the widgets, the message boxes, the shown errors and the recorded requests, which
 * add up over a test.
 */
#include "mietneu_fixture.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <map>

namespace {

// Name and bank data contain the number, so a test can tell whose data the form shows: "Bank 501"
// is the renter's, "Bank 600" the recipient's. The credit report is dated today, so it never
// counts as outdated unless a test overrides the date.
ztreply::Row customer(const QString &kdnr, const ztreply::Row &overrides = {}) {
    ztreply::Row fields = {{"kdnr", kdnr},
                           {"freiekdnr", "F-" + kdnr},
                           {"firma", "Firma " + kdnr},
                           {"strasse", "Hafenweg"},
                           {"hausnummer", "7"},
                           {"plz", "20457"},
                           {"ort", "Hamburg"},
                           {"land", "Deutschland"},
                           {"bank", "Bank " + kdnr},
                           {"bank_iban", "IBAN" + kdnr},
                           {"bank_bic", "BIC" + kdnr},
                           {"cc_typ", "1"},
                           {"cc_nummer", "4111111111111111"},
                           {"cc_valid", "12/28"},
                           {"id_zahlungsweise", "1"},
                           {"rechnung_nachlauf", "0"},
                           {"bonitaet", "0"},
                           {"auskunft_von", QDate::currentDate().toString("yyyy-MM-dd")},
                           {"use_other_bill_account", "0"},
                           {"id_rechnungsempfaenger", "0"}};
    return merged(fields, overrides);
}

// Stands a small customer database behind the client service. Customers can be added or replaced
// while a form is open, since the map is looked up anew for each request.
class MietneuCustomer : public MietneuTest {
protected:
    void SetUp() override {
        // The base goes first: it starts the server and resets the session.
        MietneuTest::SetUp();
        // The handler and know() share the map, so both take customersMutex. The row is copied
        // into the reply while the lock is held.
        service.on("KundenController", "getKunde", [this](const ClientRequest &r) {
            std::lock_guard lock(customersMutex);
            const auto it = customers.find(r.param("id_kunde"));
            return it == customers.end() ? ztreply::emptyData() : ztreply::rows({it->second});
        });
        // Price requests get an empty reply, so a test can count them without any price changing
        // the form.
        service.on("MietpreiseController", "doGetPreise", ztreply::emptyData());
    }
    // The map key is taken from the row's own kdnr field. A second call with the same number
    // replaces the earlier row, which the tests that loop over cases rely on; a row without kdnr
    // is not stored.
    void know(const ztreply::Row &fields) {
        std::lock_guard lock(customersMutex);
        for (const auto &[n, v] : fields)
            if (n == "kdnr")
                customers[v] = fields;
    }
    size_t customerRequests() const { return requestsOf("KundenController", "getKunde").size(); }

    std::mutex customersMutex;
    std::map<QString, ztreply::Row> customers;
};

// The recipient boxes in kdrech are of two kinds, one-line and multi-line. Whatever is not a
// QLineEdit is cast unchecked to QPlainTextEdit, so no other widget may be passed.
QString text(QWidget *box) {
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

TEST_F(MietneuCustomer, TheCustomerFillsRenterBankCardAndPayment) {
    // An empty payment or card type selects entry 0. A value the form has no entry for, payment 9
    // or card type 5, must leave nothing selected: no option, and index -1 in the card box.
    struct Case {
        ztreply::Row fields;
        const char *strasse;
        std::optional<int> payment;
        int card;
    } cases[] = {
        {{}, "Hafenweg 7", 1, 1},
        {{{"hausnummer", ""}, {"id_zahlungsweise", "4"}, {"cc_typ", "4"}}, "Hafenweg", 4, 4},
        {{{"id_zahlungsweise", "9"}, {"cc_typ", "5"}}, "Hafenweg 7", std::nullopt, -1},
        {{{"id_zahlungsweise", ""}, {"cc_typ", ""}}, "Hafenweg 7", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strasse);
        know(customer("501", c.fields));
        Mietneu *w = openForm();
        // No case expects payment 2 or card type 2, so a value left over from before would be
        // noticed.
        Mietneu::chooseOption(w->lastschrift_ja_nein, 2); // the previous customer's
        w->cc_typ->setCurrentIndex(2);
        w->addKunde("501");
        EXPECT_EQ(w->kundennr->text(), "501");
        EXPECT_EQ(w->freiekdnr->text(), "F-501");
        EXPECT_EQ(w->firma->toPlainText(), "Firma 501");
        // Street and house number are joined by a blank; without a house number, "Hafenweg" must
        // stand without a trailing one.
        EXPECT_EQ(w->strasse->text(), c.strasse);
        EXPECT_EQ(w->plz->text(), "20457");
        EXPECT_EQ(w->ort->text(), "Hamburg");
        EXPECT_EQ(w->land->text(), "Deutschland");
        EXPECT_EQ(w->bank->text(), "Bank 501");
        EXPECT_EQ(w->konto->text(), "IBAN501");
        EXPECT_EQ(w->blz->text(), "BIC501");
        EXPECT_EQ(w->cc_nummer->text(), "4111111111111111");
        EXPECT_EQ(w->cc_valid->text(), "12/28");
        EXPECT_EQ(w->cc_typ->currentIndex(), c.card);
        EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), c.payment);
        // The card block shows for payment 4 alone. Comparing the optional with 4 gives false when
        // it is empty, so an unknown payment has to hide the block.
        EXPECT_EQ(w->frame_kreditkarte->isVisibleTo(w), c.payment == 4);
        EXPECT_TRUE(answers.asked().empty());
        w->closeWindow();
    }
}

TEST_F(MietneuCustomer, TheCardNumberIsShownMaskedAndSentWhole) {
    know(customer("501"));
    Mietneu *w = openForm();
    w->addKunde("501");
    EXPECT_EQ(w->cc_nummer->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_NE(w->cc_nummer->displayText(), "4111111111111111");
    // Collects the parameters straight from the form without sending them. The echo mode changes
    // only what is displayed; text() and the request body keep the full number.
    ZTConsumer c;
    c.addParameterFromForm(w);
    EXPECT_TRUE(QString::fromLatin1(c.body()).contains("4111111111111111"));
}

TEST_F(MietneuCustomer, InvoicingInArrearsIsTakenButNeverTakenBack) {
    know(customer("501", {{"rechnung_nachlauf", "1"}}));
    know(customer("502"));
    Mietneu *w = openForm();
    // Customer 501 is invoiced in arrears, which ticks the box and moves the day from 5 to 31.
    // Customer 502 is not, yet both values must stay.
    w->rechnung_tag->setText("5");
    w->addKunde("501");
    EXPECT_TRUE(w->rechnung_rueckwirkend->isChecked());
    EXPECT_EQ(w->rechnung_tag->text(), "31");
    w->addKunde("502");
    EXPECT_TRUE(w->rechnung_rueckwirkend->isChecked());
    EXPECT_EQ(w->rechnung_tag->text(), "31");
}

TEST_F(MietneuCustomer, CreditWarningsAtMostOneInOrder) {
    const QDate today = QDate::currentDate();
    // With a maximum age of 365 days, a report exactly 365 days old is still current and one of
    // 366 days is outdated.
    const QString days365 = today.addDays(-365).toString("yyyy-MM-dd");
    const QString days366 = today.addDays(-366).toString("yyyy-MM-dd");
    const QString kein = "Es liegt kein Bonitätsindex vor.";
    const QString veraltet = "Es liegt nur ein veralteter Bonitätsindex vor.";
    // The first row is both rated 2 and outdated, and only the rating may be reported. An internal
    // contract (intern 1) silences the outdated report but not rating 4, and notice 0 silences the
    // missing and the outdated report.
    struct Case {
        const char *bonitaet;
        QString auskunft;
        const char *intern, *notice;
        QString message;
        int icon;
    } cases[] = {
        {"2", days366, "0", "1",
         "Die Bonität des Kunden wurde zuletzt auf 'Ausreichend' eingeschätzt, bitte neu prüfen.",
         ZTBox::vbInformation},
        {"3", days365, "0", "1", "Die Bonität des Kunden erfordert Barzahlung!",
         ZTBox::vbInformation},
        {"4", days365, "0", "1", "Die Bonität des Kunden erlaubt keine Vermietung!",
         ZTBox::vbCritical},
        {"4", days365, "1", "1", "Die Bonität des Kunden erlaubt keine Vermietung!",
         ZTBox::vbCritical},
        {"0", "0000-00-00", "0", "1", kein, ZTBox::vbInformation},
        {"1", days365, "0", "1", {}, 0},
        {"1", days366, "0", "1", veraltet, ZTBox::vbInformation},
        {"1", days366, "1", "1", {}, 0},
        {"1", days366, "0", "0", {}, 0},
        {"0", "0000-00-00", "0", "0", {}, 0},
    };
    setting("Auskunft:MaxAge", "365");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bonitaet) + " " + c.auskunft.toStdString() + " intern " +
                     c.intern + " notice " + c.notice);
        setting("Auskunft:ContractMissingNotice", c.notice);
        know(customer("501", {{"bonitaet", c.bonitaet}, {"auskunft_von", c.auskunft}}));
        Mietneu *w = openForm();
        w->intern->setText(c.intern);
        answers.clear();
        w->addKunde("501");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
        } else {
            // Comparing the whole list also proves that no second warning followed.
            ASSERT_EQ(answers.texts(), std::vector<QString>{c.message});
            EXPECT_EQ(answers.asked()[0].title, "Bitte Bonität prüfen");
            EXPECT_EQ(answers.asked()[0].buttons, c.icon);
        }
        EXPECT_EQ(w->kundennr->text(), "501") << "nobody is refused";
        w->closeWindow();
    }
}

TEST_F(MietneuCustomer, TheTariffIsChosenAgainUnlessTheContractComesFromAnOffer) {
    know(customer("501"));
    for (bool fromOffer : {false, true}) {
        Mietneu *w = openForm();
        // A filled quellAngebot marks the form as coming from an offer, whose tariff must survive
        // the choice of customer.
        if (fromOffer)
            w->quellAngebot = "88";
        w->id_tarif->setText("Standard");
        setControlTag(w->id_tarif, "3");
        w->mietpreis->setText("95.00");
        w->addKunde("501");
        EXPECT_EQ(w->id_tarif->text(), fromOffer ? "Standard" : "");
        EXPECT_EQ(tagOf(w->id_tarif), fromOffer ? "3" : "");
        // The rent stays in both runs; only the tariff's text and tag are emptied.
        EXPECT_EQ(w->mietpreis->text(), "95.00");
        w->closeWindow();
    }
}

TEST_F(MietneuCustomer, AStoredRecipientComesWithTheCustomerUnlessLeftOut) {
    know(customer("501", {{"use_other_bill_account", "1"}, {"id_rechnungsempfaenger", "600"}}));
    know(customer("600",
                  {{"bonitaet", "3"}, {"id_zahlungsweise", "6"}, {"rechnung_nachlauf", "1"}}));
    // 501 has 600 as stored recipient, so one addKunde fetches both customers. The recipient's
    // bank data and payment 6 must win over the renter's bank data and payment 1.
    Mietneu *w = openForm();
    w->internefznr->setText("77");
    w->isLoading = true; // an opener filling the form
    w->addKunde("501");
    EXPECT_TRUE(w->isLoading) << "the caller's loading state stays";
    EXPECT_TRUE(w->mv_kd_abweichend->isChecked());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "600");
    // The recipient's street reads as the renter's, with its house number.
    const QStringList expected = {"F-600", "Firma 600", "Hafenweg 7",
                                  "20457", "Hamburg",   "Deutschland"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(text(w->kdrech[i]), expected[i - 1]) << i;
    EXPECT_EQ(w->bank->text(), "Bank 600");
    EXPECT_EQ(w->konto->text(), "IBAN600");
    EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), 6);
    EXPECT_TRUE(w->mv_maut_abweichend->isChecked());
    // The warning belongs to the recipient, who is rated 3; the renter is rated 0.
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Die Bonität des Kunden erfordert Barzahlung!"});
    EXPECT_TRUE(requestsOf("MietpreiseController", "doGetPreise").empty())
        << "no prices halfway through an opener";

    // Passing the second argument at all leaves out the stored recipient, whether it is true or
    // false, and the renter's own bank data stay.
    for (std::optional<bool> second : {std::optional<bool>(true), std::optional<bool>(false)}) {
        Mietneu *other = openForm();
        other->addKunde("501", second);
        EXPECT_FALSE(other->mv_kd_abweichend->isChecked());
        EXPECT_EQ(other->mv_kdnr_abweichend->text(), "");
        EXPECT_EQ(other->bank->text(), "Bank 501");
    }

    // A customer without a stored recipient leaves the one shown.
    know(customer("502"));
    w->isLoading = false;
    w->addKunde("502");
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "600");
    EXPECT_TRUE(w->mv_kd_abweichend->isChecked());
}

TEST_F(MietneuCustomer, TheRecipientBoxPicksCancelsAndUnchecks) {
    know(customer("501"));
    know(customer("600", {{"bank", "Bank des Zahlers"}, {"id_zahlungsweise", "0"}}));
    Mietneu *w = openForm();
    w->internefznr->setText("77");
    w->addKunde("501");
    // Filled in after addKunde, which would have emptied the tariff again.
    w->id_tarif->setText("Standard");
    setControlTag(w->id_tarif, "3");

    // Picked: the payer's data replace the renter's, its prices are asked for.
    customerPickerAnswers("600#Firma 600");
    w->mv_kd_abweichend->click();
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "600");
    EXPECT_EQ(text(w->kdrech[2]), "Firma 600");
    EXPECT_EQ(w->bank->text(), "Bank des Zahlers");
    EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), 0);
    EXPECT_TRUE(w->mv_maut_abweichend->isChecked());
    EXPECT_TRUE(w->mv_maut_abweichend->isEnabled());
    const auto priced = requestsOf("MietpreiseController", "doGetPreise");
    // One request in the whole test so far: the first addKunde found no tariff and asked for no
    // prices, the picked payer did. The request names 600, not the renter 501.
    ASSERT_EQ(priced.size(), 1u);
    EXPECT_EQ(recorded::at(priced, 0).param("id_kunde"), "600");

    // Unchecked: the renter comes back with his own bank data; the tariff goes.
    w->mv_kd_abweichend->click();
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(text(w->kdrech[i]), "") << i;
    EXPECT_FALSE(w->mv_maut_abweichend->isChecked());
    EXPECT_FALSE(w->mv_maut_abweichend->isEnabled());
    EXPECT_EQ(w->bank->text(), "Bank 501");
    EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), 1);
    EXPECT_EQ(w->id_tarif->text(), "");
    // The renter is fetched from the server again instead of being restored from the form, so the
    // last customer request names 501.
    const ClientRequest reload = recorded::last(requestsOf("KundenController", "getKunde"));
    EXPECT_EQ(reload.param("id_kunde"), "501");

    // Cancelled: the block stays empty and the renter is taken again.
    const size_t before = customerRequests();
    // An empty answer stands for a cancelled picker. The single further request below is the one
    // that takes the renter again.
    customerPickerAnswers("");
    w->mv_kd_abweichend->click();
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_FALSE(w->mv_maut_abweichend->isEnabled());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    EXPECT_EQ(customerRequests(), before + 1);
    EXPECT_TRUE(answers.asked().empty());

    // A chosen or stored recipient the server does not know is none: the
    // box claims no deviating recipient.
    customerPickerAnswers("699#Unbekannt");
    w->mv_kd_abweichend->click();
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_FALSE(w->mv_maut_abweichend->isEnabled());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    // The same for a stored recipient: 698 is not in the map, so its reply is empty. The loading
    // state must be off again afterwards.
    know(customer("502", {{"use_other_bill_account", "1"}, {"id_rechnungsempfaenger", "698"}}));
    w->addKunde("502");
    EXPECT_FALSE(w->mv_kd_abweichend->isChecked());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "");
    EXPECT_FALSE(w->isLoading);
}

TEST_F(MietneuCustomer, ACancelledRecipientPickBringsBackTheStoredOneWithOneWarning) {
    know(customer(
        "501",
        {{"use_other_bill_account", "1"}, {"id_rechnungsempfaenger", "600"}, {"bonitaet", "2"}}));
    know(customer("600"));
    Mietneu *w = openForm();
    // Only the number is set, without addKunde, so no warning has been given before the click.
    w->kundennr->setText("501");
    customerPickerAnswers("");
    // The click ticks the box and the cancelled picker takes 501 again, whose stored recipient 600
    // then fills the block. That is why the box ends up ticked here, unlike for a customer without
    // a stored recipient.
    w->mv_kd_abweichend->click();
    EXPECT_TRUE(w->mv_kd_abweichend->isChecked());
    EXPECT_EQ(w->mv_kdnr_abweichend->text(), "600");
    // The one warning comes from the renter's rating 2. Taking renter and recipient in one go must
    // not repeat it.
    EXPECT_EQ(answers.asked().size(), 1u);
}

TEST_F(MietneuCustomer, TheCustomerSearchOffersANewCustomerOnlyAfterAnEmptyResult) {
    know(customer("501"));
    Mietneu *w = openForm();
    // Button and label take turns: the label shows at first, and the button replaces it once a
    // search has brought nothing.
    EXPECT_FALSE(w->btn_add_kunde->isVisibleTo(w));
    EXPECT_TRUE(w->labelNeuanlage->isVisibleTo(w));

    customerPickerAnswers("501#Firma 501");
    w->btn_select_kunde->click();
    EXPECT_EQ(w->kundennr->text(), "501");
    EXPECT_FALSE(w->btn_add_kunde->isVisibleTo(w));

    customerPickerAnswers("");
    w->btn_select_kunde->click();
    EXPECT_TRUE(w->btn_add_kunde->isVisibleTo(w));
    EXPECT_FALSE(w->labelNeuanlage->isVisibleTo(w));
    // An empty search result must not clear the customer taken before.
    EXPECT_EQ(w->kundennr->text(), "501");

    // A new-customer dialog that creates nothing changes nothing.
    const size_t before = customerRequests();
    w->btn_add_kunde->click();
    EXPECT_EQ(customerRequests(), before);
    EXPECT_EQ(w->kundennr->text(), "501");
}

TEST_F(MietneuCustomer, WithoutAServerTheFormStaysAsItWas) {
    know(customer("501"));
    Mietneu *w = openForm();
    w->addKunde("501");
    // Stopped after 501 has been loaded, so the next request fails with data already in the form.
    server.stop();
    w->addKunde("999");
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(w->kundennr->text(), "501");
    EXPECT_EQ(w->firma->toPlainText(), "Firma 501");
    // The payment must not be reset before the new customer's data have arrived.
    EXPECT_EQ(Mietneu::chosenOption(w->lastschrift_ja_nein), 1);
}

// Here the server does answer, but without a row. That is reported by a message box naming the
// number asked for, not as an error, and the number already in the form stays.
TEST_F(MietneuCustomer, AnUnknownCustomerChangesNothingAndSaysSo) {
    Mietneu *w = openForm();
    w->kundennr->setText("501");
    w->addKunde("999");
    EXPECT_EQ(w->kundennr->text(), "501");
    EXPECT_TRUE(shown.errors.empty());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Unter dieser Nummer wurde kein Kunde gefunden\r\n999");
    EXPECT_EQ(answers.asked()[0].title, "Kein Kunde gefunden");
}

} // namespace
