/*
 * Checks what happens when a vehicle is put into the contract form: its data is filled in, the
 * terms are reset or kept, its contracts are listed and warned about, and the picker hands over an
 * id. The fixture answers the form's requests from the maps vehicles and contracts, looked up by
 * vehicle id, so a test adds rows there before it loads. Most checks turn on fahrzeugLaden, which
 * treats a new contract and an edited one differently. The fields are read straight after that
 * call, so the loading has to be finished when it returns; the page request comes separately and
 * needs waitForPage.
 */
#include "mietneu_fixture.h"

#include "net/module4_pickers.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Builds a complete vehicle reply in which the texts contain the id, so F-77 in a field shows
// which vehicle it came from. Overrides replace single fields, such as an empty versicherungswert.
ztreply::Row vehicle(const QString &id, const ztreply::Row &overrides = {}) {
    ztreply::Row fields = {{"id", id},
                           {"fznr", "F-" + id},
                           {"fznr2", "Z-" + id},
                           {"hersteller", "MAN"},
                           {"modell", "TGX"},
                           {"typ", "18.440"},
                           {"kategorie", "Sattelzugmaschine"},
                           {"fzaufbau", "Standard"},
                           {"kennzeichen", "HH-ZT " + id},
                           {"idnr", "WMA" + id},
                           {"versicherungswert", "85000"},
                           {"netto", "70000"},
                           {"mandant", "Demo Logistik Nord GmbH"}};
    return merged(fields, overrides);
}

// Serves vehicles, contracts and prices, with vehicle 77 always known. An id missing from a map
// gets an empty reply, which is how a test gets an unknown vehicle or one without contracts.
class MietneuVehicle : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        // The map is searched when the request comes in, not when the handler is registered, so
        // rows added later are found. The mutex covers handlers running on another thread than the
        // test.
        service.on("fahrzeuge", "doGetFahrzeug", [this](const ClientRequest &r) {
            std::lock_guard lock(mutex);
            const auto it = vehicles.find(r.param("id_fahrzeug"));
            return it == vehicles.end() ? ztreply::emptyData() : ztreply::rows({it->second});
        });
        service.on("mietvertrag", "doGetContractList", [this](const ClientRequest &r) {
            std::lock_guard lock(mutex);
            const auto it = contracts.find(r.param("id_fahrzeug"));
            return it == contracts.end() ? ztreply::emptyData() : ztreply::rows(it->second);
        });
        // These deductibles, 2000 and 900, differ from the tenant's 1000 and 500 set below, so a
        // field shows which of the two sources filled it.
        service.on("MietpreiseController", "doGetPreise",
                   row({{"tag_preis", "95"}, {"sb_kasko", "2000"}, {"sb_haftpflicht", "900"}}));
        setting("Mandant:sb_kasko", "1000");
        setting("Mandant:sb_haftpflicht", "500");
        vehicles["77"] = vehicle("77");
    }
    std::mutex mutex;
    std::map<QString, ztreply::Row> vehicles;
    std::map<QString, std::vector<ztreply::Row>> contracts;
};

// Compared letter by letter with the message of the form, so a change of wording there has to be
// made here as well.
const QString kActiveContracts =
    "Bitte beachten Sie das für dieses Fahrzeug aktive Mietverträge vorhanden sind. Sie sollten "
    "die Verfügbarkeit des gewünschten Fahrzeuges manuell überprüfen um Dispositionskonflikte "
    "zu vermeiden.";

// Both settings work in reverse. With versicherung 0, option 1 is chosen and the tenant's
// deductibles are open for editing; with 1 or true, option 0 is chosen and both are 0 and locked.
// With zulassung 0 the box is checked, with 1 or true it is not.
TEST_F(MietneuVehicle, ANewVehicleStartsTheTermsAfreshByTheTenantSettings) {
    struct Case {
        const char *versicherung, *zulassung;
        int insurance;
        const char *kasko, *haftpflicht;
        bool editable, registration;
    } cases[] = {
        {"0", "0", 1, "1000", "500", true, true},
        {"0", "1", 1, "1000", "500", true, false},
        {"1", "0", 0, "0", "0", false, true},
        {"true", "true", 0, "0", "0", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.versicherung) + "/" + c.zulassung);
        setting("Mandant:versicherung", c.versicherung);
        setting("Mandant:zulassung", c.zulassung);
        Mietneu *w = openForm();
        // The terms are filled before loading, so finding them empty afterwards proves that the
        // load cleared them.
        Mietneu::chooseOption(w->zeitraum, 2);
        Mietneu::chooseOption(w->kmbegr_ja_nein, 1);
        w->mietpreis->setText("1890");
        w->inclkm->setText("6000");
        w->kmextra->setText("0.2");
        w->id_tarif->setText("Standard");
        setControlTag(w->id_tarif, "3");
        // The box starts opposite to the expected state, so it can't pass by being left untouched.
        w->zulassung->setChecked(!c.registration);
        w->fahrzeugLaden("77");
        waitForPage(w);

        EXPECT_EQ(w->internefznr->text(), "77");
        EXPECT_EQ(w->fznr->text(), "F-77");
        EXPECT_EQ(w->freiefznr->text(), "Z-77");
        EXPECT_EQ(w->hersteller->text(), "MAN");
        EXPECT_EQ(w->modell->text(), "TGX");
        EXPECT_EQ(w->typ->text(), "18.440");
        EXPECT_EQ(w->kategorie->text(), "Sattelzugmaschine");
        EXPECT_EQ(w->kategoriedetail->text(), "Standard");
        EXPECT_EQ(w->kennzeichen->text(), "HH-ZT 77");
        EXPECT_EQ(w->fgnr->text(), "WMA77");
        EXPECT_EQ(w->wbw->text(), "85000");

        EXPECT_EQ(w->mietpreis->text(), "");
        EXPECT_EQ(w->inclkm->text(), "");
        EXPECT_EQ(w->kmextra->text(), "");
        EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), std::nullopt);
        EXPECT_EQ(Mietneu::chosenOption(w->kmbegr_ja_nein), std::nullopt);
        EXPECT_EQ(w->id_tarif->text(), "");
        // The tariff is held as a text and a tag, and both must go; a tag left behind would still
        // carry the 3 of the old tariff.
        EXPECT_EQ(tagOf(w->id_tarif), "");
        EXPECT_EQ(Mietneu::chosenOption(w->versicherung_ja_nein), c.insurance);
        EXPECT_EQ(w->sb_kasko->text(), c.kasko);
        EXPECT_EQ(w->sb_haftpflicht->text(), c.haftpflicht);
        EXPECT_EQ(w->sb_kasko->isEnabled(), c.editable);
        EXPECT_EQ(w->sb_haftpflicht->isEnabled(), c.editable);
        EXPECT_EQ(w->zulassung->isChecked(), c.registration);
        // The remembered deductibles match what the fields show, so they are 0 as well when
        // versicherung is on, not the tenant's 1000 and 500.
        EXPECT_EQ(w->vorgabeSbKasko, c.kasko);
        EXPECT_EQ(w->vorgabeSbHaftpflicht, c.haftpflicht);
        EXPECT_EQ(w->fahrzeugMandant, "Demo Logistik Nord GmbH");
        // The page is fetched again for the chosen vehicle, still with id 0 because the contract
        // is not saved.
        EXPECT_EQ(lastPageQuery("id"), "0");
        EXPECT_EQ(lastPageQuery("id_fahrzeug"), "77");
        EXPECT_TRUE(answers.asked().empty());
        w->closeWindow();
    }
}

// With isEdit set, the vehicle's own fields change but period, price, tariff, deductible and owner
// stay as agreed, and a message asks the user to check them. Prices are still requested once for
// the new vehicle.
TEST_F(MietneuVehicle, AnEditedContractKeepsItsTermsAndRefreshesThePrices) {
    Mietneu *w = openForm();
    waitForPage(w);
    // Counted only after the first page has arrived; otherwise its late request would look like
    // one made by the load.
    const size_t pagesBefore = pageCount();
    w->isEdit = true;
    w->fahrzeugMandant = "Eigentümer alt";
    w->kundennr->setText("10001");
    Mietneu::chooseOption(w->zeitraum, 1);
    w->mietpreis->setText("520");
    w->id_tarif->setText("Standard");
    setControlTag(w->id_tarif, "3");
    w->sb_kasko->setText("1000");
    w->fahrzeugLaden("77");
    // Stops the test if there is no message, since the next line reads the first one.
    ASSERT_EQ(answers.texts(),
              std::vector<QString>{"Die bestehenden Vertragsbedingungen bleiben bei der "
                                   "Nachbearbeitung von Mietverträgen bestehen, Mietbedingen für "
                                   "dieses Fahrzeug bitte kontrollieren."});
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    EXPECT_EQ(w->fznr->text(), "F-77");
    EXPECT_EQ(w->mietpreis->text(), "520");
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), 1);
    EXPECT_EQ(w->id_tarif->text(), "Standard");
    // The price reply brings 2000 for this deductible, but the agreed 1000 has to stand.
    EXPECT_EQ(w->sb_kasko->text(), "1000");
    EXPECT_EQ(w->fahrzeugMandant, "Eigentümer alt");
    const auto priced = requestsOf("MietpreiseController", "doGetPreise");
    ASSERT_EQ(priced.size(), 1u);
    EXPECT_EQ(recorded::at(priced, 0).param("id_fahrzeug"), "77");
    EXPECT_EQ(pageCount(), pagesBefore) << "the contract's own components stay";
}

// The insured value is used when there is one, as the 85000 of vehicle 77. When it is empty, as
// here, the net price of 70000 takes its place.
TEST_F(MietneuVehicle, TheReplacementValueFallsBackToTheNetPrice) {
    vehicles["78"] = vehicle("78", {{"versicherungswert", ""}});
    Mietneu *w = openForm();
    w->fahrzeugLaden("78");
    EXPECT_EQ(w->wbw->text(), "70000");
}

// The list is filled for both kinds of contract, but the warning appears only when intern is 0.
TEST_F(MietneuVehicle, TheVehiclesContractsAreListedAndWarnedAboutOnExternalContracts) {
    contracts["77"] = {{{"mietbeginn", "2026-12-01"},
                        {"mietende", "2026-12-14"},
                        {"firma", "Nordbau"},
                        {"mandant", "Demo"},
                        {"vertragsnr", "4711"}},
                       {{"mietbeginn", "2026-11-01"},
                        {"mietende", "2026-11-14"},
                        {"firma", "Elbe"},
                        {"mandant", "Demo"},
                        {"vertragsnr", "4716"}}};
    vehicles["79"] = vehicle("79");
    for (const char *intern : {"0", "1"}) {
        SCOPED_TRACE(intern);
        Mietneu *w = openForm();
        w->intern->setText(intern);
        // The form is new in each round but answers is not, so the warning of the first round has
        // to be dropped before the second.
        answers.clear();
        w->fahrzeugLaden("77");
        const ClientRequest r = recorded::last(requestsOf("mietvertrag", "doGetContractList"));
        EXPECT_EQ(r.module(), "mietvertrag");
        EXPECT_EQ(r.param("id_fahrzeug"), "77");
        EXPECT_EQ(r.param("status"), "0,1");
        ASSERT_EQ(w->ListView3->topLevelItemCount(), 2);
        const QTreeWidgetItem *first = w->ListView3->topLevelItem(0);
        // The reply has the December contract first, so November on top shows that the list sorts
        // by start date. The item's tag holds the contract number.
        EXPECT_EQ(first->text(0), "2026-11-01") << "sorted";
        EXPECT_EQ(first->text(2), "Elbe");
        EXPECT_EQ(first->text(4), "4716");
        EXPECT_EQ(itemTag(first), "4716");
        if (std::string(intern) == "0") {
            ASSERT_EQ(answers.texts(), std::vector<QString>{kActiveContracts});
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbInformation);
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
        // A vehicle without contracts empties the list.
        w->fahrzeugLaden("79");
        EXPECT_EQ(w->ListView3->topLevelItemCount(), 0);
        w->closeWindow();
    }
}

// The message names the number that was not found. The form keeps vehicle 77 and its period, so a
// failed load must not clear anything before the reply is known to hold a vehicle.
TEST_F(MietneuVehicle, AnUnknownVehicleChangesNothingAndSaysSo) {
    Mietneu *w = openForm();
    w->fahrzeugLaden("77");
    // Chosen after the first load, because loading a vehicle into a new contract clears the
    // period.
    Mietneu::chooseOption(w->zeitraum, 1);
    answers.clear();
    w->fahrzeugLaden("404");
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Unter dieser Nummer wurde kein Fahrzeug gefunden\r\n404"});
    EXPECT_EQ(w->internefznr->text(), "77");
    EXPECT_EQ(Mietneu::chosenOption(w->zeitraum), 1);
    // The one request belongs to vehicle 77; none is made for the unknown number.
    EXPECT_EQ(requestsOf("mietvertrag", "doGetContractList").size(), 1u);
}

// The picker gets its arguments as an object and leaves its answer in the main window's tag. From
// MAN TGX#77 the form takes the part after the # and loads that vehicle.
TEST_F(MietneuVehicle, ThePickerAsksForAvailableRentalVehiclesByTheirId) {
    std::vector<std::shared_ptr<Module4::FahrzeugAuswahlArgs>> asked;
    QString answer = "MAN TGX#77";
    // Stands in for the picker dialog. It captures answer by reference, so a text assigned later
    // is what the next click returns.
    windows::registerOperation("fzauswahl", "getFahrzeugAuswahl", windows::ArgKind::Text,
                               [&](const Variant &arg) {
                                   asked.push_back(arg.objectAs<Module4::FahrzeugAuswahlArgs>());
                                   haupt->setTag(answer);
                               });
    Mietneu *w = openForm();
    w->select_truck->click();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0]);
    EXPECT_EQ(asked[0]->fzstamm.toString(), "1");
    EXPECT_FALSE(asked[0]->nichtVerfuegbar.toBool());
    EXPECT_TRUE(asked[0]->doreturnID);
    EXPECT_EQ(w->internefznr->text(), "77");

    // Both an empty answer and the text False mean that nothing was picked. No vehicle is
    // requested then, and 77 stays in the form.
    for (const char *cancelled : {"", "False"}) {
        answer = cancelled;
        const size_t before = requestsOf("fahrzeuge", "doGetFahrzeug").size();
        w->select_truck->click();
        EXPECT_EQ(requestsOf("fahrzeuge", "doGetFahrzeug").size(), before);
    }
    EXPECT_EQ(w->internefznr->text(), "77");
}

} // namespace
