/*
 * Takes the transfer-order window from a new or loaded order through edits, helper dialogs and
 * printing to the save request, with scripted answers in place of the server. The fixture stores
 * tenant and user data and registers standard answers; a test that needs a different one registers
 * it before the action that asks for it. create() and show() find their window by comparing the
 * main window's children before and after the call. Hooks play the user in the calendar and
 * address dialogs. Results are read from control texts, tags, visible buttons and the recorded
 * requests.
 */
#include "core/kalender.h"
#include "masterdata/lieferanten.h"
#include "platform/widgets/formcontrols.h"
#include "print/pdfprinter.h"
#include "rental/contracts/contractcalls.h"
#include "shell/haupt_services.h"
#include "support/pdffixtures.h"
#include "support/recorded.h"
#include "workflow/adressen.h"
#include "workflow/registration.h"
#include "workflow/ueberfuehrungendetail.h"
#include "workflow/ueberfuehrungenliste.h"
#include "workflow_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using ztreply::Row;

// Builds one complete order row, used as the answer to both loading and saving. Only the tenant
// and the deleted flag vary. The fixed values matter to the tests: the order is closed, goes to
// supplier 2, has billing type 1, no notices and three documents.
Row stored(const char *tenantId, const char *tenant, const char *deleted) {
    return {{"id", "12"},
            {"auftragsnummer", "UE-2026-12"},
            {"datum", "2026-12-01"},
            {"id_mandant", tenantId},
            {"mandant_label", tenant},
            {"id_user", "1"},
            {"truck_extern", "0"},
            {"id_fahrzeug", "1"},
            {"fahrzeug_fznr", "1001"},
            {"fahrzeug_hersteller", "MAN"},
            {"fahrzeug_modell", "TGX"},
            {"fahrzeug_typ", "18.470"},
            {"fahrzeug_kennzeichen", "HH-ZT 101"},
            {"transfer_date", "2026-12-21"},
            {"is_open", "0"},
            {"transfer_von_firma", "Spedition Nord KG"},
            {"transfer_von_strasse", "Hafenweg 3"},
            {"transfer_von_plz", "20457"},
            {"transfer_von_ort", "Hamburg"},
            {"transfer_nach_firma", "Albers"},
            {"transfer_nach_strasse", "Ring 1"},
            {"transfer_nach_plz", "28195"},
            {"transfer_nach_ort", "Bremen"},
            {"is_intern", "0"},
            {"id_lieferant", "2"},
            {"lieferant_label", "Reifen Hansen"},
            {"firma", "Reifen Hansen"},
            {"typ_abrechnung", "1"},
            {"is_deleted", deleted},
            {"num_notices", "0"},
            {"num_documents", "3"}};
}

class DetailTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        haupt->show();
        // A new order takes its tenant, user, company and sender email from these settings, so
        // they are stored before a window is created. Tenant id 1 is also what makes a loaded
        // order count as the own tenant's.
        for (const auto &[key, value] : std::vector<std::pair<QString, QString>>{
                 {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                 {"Mandant:mandantid", "1"},
                 {"User:name", "Dora Demo"},
                 {"User:id", "1"},
                 {"user:email", "dora@demo.example"},
                 {"Mandant:mandant_firma", "Demo Nutzfahrzeuge GmbH"},
                 {"Mandant:strasse", "Hafenstraße 1"},
                 {"Mandant:plz", "20457"},
                 {"Mandant:ort", "Hamburg"},
                 {"Mandant:telefon", "040 123456"}})
            settingsStore().set(key, Variant(value));
        workflow::registerWindows();
        service.on("fahrzeuge", "doGetFahrzeug",
                   ztreply::rows({{{"id", "1"},
                                   {"fznr", "1001"},
                                   {"hersteller", "MAN"},
                                   {"modell", "TGX"},
                                   {"typ", "18.470"},
                                   {"kategorie", "Sattel"},
                                   {"kennzeichen", "HH-ZT 101"}}}));
        // The company name repeats the requested id, for example "Kunde 10002", so a test can tell
        // which customer landed in which address.
        service.on("KundenController", "getKunde", [](const ClientRequest &r) {
            return ztreply::rows({{{"firma", "Kunde " + r.param("id_kunde")},
                                   {"strasse", "Weg 1"},
                                   {"plz", "10115"},
                                   {"ort", "Berlin"},
                                   {"email", "k@example.com"},
                                   {"tel", "030 1"}}});
        });
        // Saving succeeds by default and answers with order 12; tests of a failed save register
        // their own answer.
        service.on("UeberfuehrungController", "doSaveUeberfuehrung",
                   ztreply::rows({stored("1", "Demo Nutzfahrzeuge GmbH", "0")}));
        service.on("LieferantController", "getLieferant",
                   ztreply::rows({{{"firma", "Reifen Hansen"},
                                   {"strasse", "Ringstraße 5"},
                                   {"plz", "22525"},
                                   {"ort", "Hamburg"},
                                   {"tel", "040 446688"},
                                   {"email", "w@hansen.example"}}}));
    }
    // The hooks are static and outlive the test, so one left set would still act on dialogs in the
    // next test.
    void TearDown() override {
        Kalender::setShowHook({});
        Adressen::setShowHook({});
        WorkflowTest::TearDown();
    }
    // Without arguments the operation gets an empty Variant. The list of windows is taken before
    // the call because windows from earlier passes may still be open.
    UeberfuehrungenDetail *create(std::shared_ptr<UeberfuehrungArgs> args = {}) {
        const auto before = haupt->findChildren<UeberfuehrungenDetail *>();
        EXPECT_TRUE(windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung",
                                  args ? Variant(args) : Variant()));
        return newest(before);
    }
    // The row is registered first because the call fetches the order while it runs. The scripted
    // answer does not look at the id; "12" simply agrees with the id in stored().
    UeberfuehrungenDetail *show(const Row &row) {
        service.on("UeberfuehrungController", "getUeberfuehrung", ztreply::rows({row}));
        const auto before = haupt->findChildren<UeberfuehrungenDetail *>();
        EXPECT_TRUE(windows::call("new:UeberfuehrungenDetail", "showUeberfuehrung", Variant("12")));
        return newest(before);
    }
    // Returns the first window that is not in the earlier list. If there is none, it records a
    // failure and returns null, so callers that go on using the result assert it first.
    UeberfuehrungenDetail *newest(const QList<UeberfuehrungenDetail *> &before) {
        for (UeberfuehrungenDetail *w : haupt->findChildren<UeberfuehrungenDetail *>())
            if (!before.contains(w))
                return w;
        ADD_FAILURE() << "no new window";
        return nullptr;
    }
    // Static, like option(), so that the lambdas in the case tables can call it without capturing
    // the test object.
    static QLineEdit *box(QWidget *w, const char *name) {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QRadioButton *option(QWidget *w, const char *name) {
        return w->findChild<QRadioButton *>(QString::fromLatin1(name));
    }
    // Names the buttons that are not hidden, in the fixed order of this list and separated by
    // blanks, so expected strings must keep that order. isHidden() looks at the button's own state
    // and does not depend on whether its parents are on screen.
    static QString shownButtons(UeberfuehrungenDetail *w) {
        QStringList on;
        for (const char *b : {"Dokumente", "Notizen", "Drucken", "Stornieren", "Speichern"})
            if (!w->button(b)->isHidden())
                on << b;
        return on.join(u' ');
    }
    // A new order with everything the save asks for.
    UeberfuehrungenDetail *complete() {
        auto args = std::make_shared<UeberfuehrungArgs>();
        args->idFahrzeug = Variant("1");
        // The "To" customer fills the delivery address (transfer_nach) and the "From" customer the
        // pick-up address (transfer_von).
        args->idKundeTo = Variant("10002");
        args->idKundeFrom = Variant("10001");
        UeberfuehrungenDetail *w = create(args);
        // The arguments set above carry no transfer date, and a save without one is refused.
        box(w, "transfer_date")->setText("2026-12-21");
        return w;
    }
    // Counts the save requests since the start of the test over all its windows, not just those of
    // the latest one.
    int saves() const {
        int n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action() == QLatin1String("doSaveUeberfuehrung");
        return n;
    }
};

TEST_F(DetailTest, NewOrderStartsWithItsDefaultsAndTheArguments) {
    UeberfuehrungenDetail *w = complete();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Überführung");
    EXPECT_EQ(box(w, "datum")->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(box(w, "id_mandant")->text(), "Demo Nutzfahrzeuge GmbH");
    // The box shows the name while its tag holds the id; the two are checked separately because
    // the save checks go by the tag.
    EXPECT_EQ(controlTag(box(w, "id_mandant")), "1");
    EXPECT_EQ(box(w, "id_user")->text(), "Dora Demo");
    // A new order shows "0" as the supplier text. After a switch back to "selbst" the text is
    // empty instead, although the tag is "0" in both cases.
    EXPECT_EQ(box(w, "id_lieferant")->text(), "0");
    EXPECT_EQ(controlTag(box(w, "id_lieferant")), "0");
    EXPECT_EQ(box(w, "firma")->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(box(w, "transfer_firma_email")->text(), "dora@demo.example");
    EXPECT_EQ(box(w, "fahrzeug_kennzeichen")->text(), "HH-ZT 101");
    EXPECT_EQ(controlTag(box(w, "id_fahrzeug")), "1");
    EXPECT_EQ(box(w, "transfer_nach_firma")->text(), "Kunde 10002");
    EXPECT_EQ(box(w, "transfer_von_telefon")->text(), "030 1");
    EXPECT_TRUE(w->findChild<QCheckBox *>("is_open")->isChecked());
    // The company frame stays hidden while the order is open, which is the default for a new one.
    EXPECT_TRUE(w->findChild<QGroupBox *>("frmFirma")->isHidden());
    EXPECT_TRUE(option(w, "truck_extern(0)")->isChecked());
    EXPECT_TRUE(option(w, "is_intern(1)")->isChecked());
    // An order that has not been saved has no id yet, so only saving is offered.
    EXPECT_EQ(shownButtons(w), "Speichern");

    // An unknown vehicle keeps the defaults and looks up no customer.
    service.on("fahrzeuge", "doGetFahrzeug", ztreply::emptyData());
    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant("999");
    args->vertragsnr = Variant("4711");
    args->idKundeTo = Variant("10002");
    const size_t before = service.count();
    UeberfuehrungenDetail *unknown = create(args);
    ASSERT_NE(unknown, nullptr);
    // Exactly one more request: the vehicle lookup. The customer is not asked for although
    // idKundeTo is set, while the contract number is still taken over as text and tag.
    EXPECT_EQ(service.count(), before + 1);
    EXPECT_EQ(box(unknown, "id_mietvertrag")->text(), "4711");
    EXPECT_EQ(controlTag(box(unknown, "id_mietvertrag")), "4711");
    EXPECT_TRUE(box(unknown, "transfer_nach_firma")->text().isEmpty());
    EXPECT_EQ(box(unknown, "firma")->text(), "Demo Nutzfahrzeuge GmbH");
}

TEST_F(DetailTest, SaveChecksComeInOrder) {
    // Each case starts from an order that could be saved and breaks it through spoil. The last two
    // break several things at once and expect a single message, which fixes the order: vehicle
    // before date, date before addresses.
    struct Case {
        const char *name;
        std::function<void(UeberfuehrungenDetail *)> spoil;
        QString message;
    } const cases[] = {
        {"no vehicle",
         [](UeberfuehrungenDetail *w) { box(w, "id_fahrzeug")->setProperty("tag", "0"); },
         "Bitte wählen Sie ein Fahrzeug aus"},
        {"outside vehicle without data",
         [](UeberfuehrungenDetail *w) {
             // Choosing an outside vehicle empties the boxes filled from the picked one. All four
             // required entries are then missing and are reported together in one message, one
             // line each.
             option(w, "truck_extern(1)")->setChecked(true);
             box(w, "fahrzeug_kategorie")->setText("Sattel");
         },
         "Bitte erfassen Sie das Fahrzeug-Kennzeichen\r\nBitte erfassen Sie den Hersteller\r\n"
         "Bitte erfassen Sie das Modell\r\nBitte erfassen Sie den Typ\r\n"},
        {"outside vehicle without type",
         [](UeberfuehrungenDetail *w) {
             // With three of the four filled, only the line for the type remains, still with its
             // line break at the end.
             option(w, "truck_extern(1)")->setChecked(true);
             box(w, "fahrzeug_kennzeichen")->setText("B-X 1");
             box(w, "fahrzeug_hersteller")->setText("DAF");
             box(w, "fahrzeug_modell")->setText("XF");
         },
         "Bitte erfassen Sie den Typ\r\n"},
        {"no date", [](UeberfuehrungenDetail *w) { box(w, "transfer_date")->clear(); },
         "Bitte wählen Sie ein Überführungsdatum aus"},
        {"extern without supplier",
         [](UeberfuehrungenDetail *w) {
             // A supplier is required only when both conditions hold: the order is no longer open
             // and the transfer is "extern". A new order starts with neither.
             w->findChild<QCheckBox *>("is_open")->setChecked(false);
             option(w, "is_intern(0)")->setChecked(true);
         },
         "Bitte wählen Sie eine Überführungsfirma aus"},
        {"pick-up address", [](UeberfuehrungenDetail *w) { box(w, "transfer_von_plz")->clear(); },
         "Bitte erfassen Sie die Abholadresse"},
        {"delivery address", [](UeberfuehrungenDetail *w) { box(w, "transfer_nach_ort")->clear(); },
         "Bitte erfassen Sie die Lieferadresse"},
        {"no date and no addresses: the earlier check speaks",
         [](UeberfuehrungenDetail *w) {
             box(w, "transfer_date")->clear();
             box(w, "transfer_von_firma")->clear();
             box(w, "transfer_nach_firma")->clear();
         },
         "Bitte wählen Sie ein Überführungsdatum aus"},
        {"no vehicle and no date",
         [](UeberfuehrungenDetail *w) {
             // Only the tag is set to "0"; the text in the box stays. The check therefore has to
             // go by the tag to notice the missing vehicle.
             box(w, "id_fahrzeug")->setProperty("tag", "0");
             box(w, "transfer_date")->clear();
         },
         "Bitte wählen Sie ein Fahrzeug aus"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a window of its own, since spoil leaves the order broken.
        UeberfuehrungenDetail *w = complete();
        ASSERT_NE(w, nullptr);
        c.spoil(w);
        answers.clear();
        w->button("Speichern")->click();
        // One message per attempt: the first check that fails ends the save, and no request goes
        // out.
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, c.message);
        EXPECT_EQ(answers.asked()[0].title, "Fehler");
        EXPECT_EQ(saves(), 0);
    }
    // "extern" with the order still open needs no supplier, nor does "selbst".
    for (bool open : {true, false}) {
        // The two passes are "extern" with the order open and "selbst" with it closed, so each
        // lacks one of the two conditions that call for a supplier.
        UeberfuehrungenDetail *w = complete();
        w->findChild<QCheckBox *>("is_open")->setChecked(open);
        option(w, open ? "is_intern(0)" : "is_intern(1)")->setChecked(true);
        answers.clear();
        w->button("Speichern")->click();
        EXPECT_TRUE(answers.asked().empty()) << open;
    }
    // The refused cases above sent nothing, so the two saves come from these two passes.
    EXPECT_EQ(saves(), 2);
}

TEST_F(DetailTest, SwitchingVehicleAndCompanyKinds) {
    UeberfuehrungenDetail *w = complete();
    ASSERT_NE(w, nullptr);
    // Outside after a picked vehicle: the vehicle goes, the boxes open.
    option(w, "truck_extern(1)")->setChecked(true);
    EXPECT_TRUE(box(w, "id_fahrzeug")->text().isEmpty());
    EXPECT_TRUE(box(w, "fahrzeug_hersteller")->text().isEmpty());
    EXPECT_FALSE(box(w, "fahrzeug_hersteller")->isReadOnly());
    // The vehicle number stays locked even for an outside vehicle, while the manufacturer can be
    // typed.
    EXPECT_TRUE(box(w, "fahrzeug_fznr")->isReadOnly());
    EXPECT_TRUE(w->findChild<QPushButton *>("btnFahrzeug")->isHidden());
    // Back without a picked vehicle: typed outside data goes.
    box(w, "fahrzeug_hersteller")->setText("DAF");
    option(w, "truck_extern(0)")->setChecked(true);
    EXPECT_TRUE(box(w, "fahrzeug_hersteller")->text().isEmpty());
    EXPECT_TRUE(box(w, "fahrzeug_hersteller")->isReadOnly());

    // "extern" keeps a taken supplier; "selbst" puts the own company back.
    w->setLieferant("0");
    // Supplier "0" means none and causes no lookup, so the last request is still the customer
    // lookup from opening the window.
    EXPECT_EQ(service.last().action(), "getKunde");
    w->setLieferant("2");
    // Taking a supplier switches the order to "extern" by itself.
    EXPECT_TRUE(option(w, "is_intern(0)")->isChecked());
    EXPECT_EQ(box(w, "firma")->text(), "Reifen Hansen");
    EXPECT_EQ(controlTag(box(w, "id_lieferant")), "2");
    // Going to "selbst" and back shows that the supplier is dropped, not remembered.
    option(w, "is_intern(1)")->setChecked(true);
    option(w, "is_intern(0)")->setChecked(true);
    EXPECT_TRUE(box(w, "firma")->text().isEmpty()); // the supplier went with "selbst"
    w->setLieferant("2");
    // "extern" is already chosen here. Setting a checked button again emits no toggle, so the
    // supplier just taken stays.
    option(w, "is_intern(0)")->setChecked(true);
    EXPECT_EQ(box(w, "firma")->text(), "Reifen Hansen");
    option(w, "is_intern(1)")->setChecked(true);
    EXPECT_EQ(box(w, "firma")->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(controlTag(box(w, "id_lieferant")), "0");
    EXPECT_TRUE(box(w, "id_lieferant")->text().isEmpty());
}

TEST_F(DetailTest, BillingCodeOneTravelsAsTypAbrechnung) {
    // An empty optional means that the parameter must be missing from the request altogether, not
    // sent empty. Codes 0 and 2 travel as abrechnung, code 1 as typ_abrechnung, and never both
    // together.
    struct Case {
        const char *button;
        std::optional<QString> abrechnung;
        std::optional<QString> typ;
    } const cases[] = {{"abrechnung(0)", "0", std::nullopt},
                       {"typ_abrechnung(1)", std::nullopt, "1"},
                       {"abrechnung(2)", "2", std::nullopt}};
    for (const Case &c : cases) {
        UeberfuehrungenDetail *w = complete();
        option(w, c.button)->setChecked(true);
        w->button("Speichern")->click();
        const ClientRequest save = service.last();
        // Stops here if the save was refused, because the last request would then be a lookup and
        // the checks below would say nothing about billing.
        ASSERT_EQ(save.action(), "doSaveUeberfuehrung");
        EXPECT_EQ(save.has("abrechnung"), bool(c.abrechnung)) << c.button;
        EXPECT_EQ(save.has("typ_abrechnung"), bool(c.typ)) << c.button;
        if (c.abrechnung)
            EXPECT_EQ(save.param("abrechnung"), *c.abrechnung);
        if (c.typ)
            EXPECT_EQ(save.param("typ_abrechnung"), *c.typ);
    }
    // Loaded: typ_abrechnung 1 chooses "erfolgt im Mietvertrag".
    UeberfuehrungenDetail *w = show(stored("1", "Demo Nutzfahrzeuge GmbH", "0"));
    EXPECT_TRUE(option(w, "typ_abrechnung(1)")->isChecked());
}

TEST_F(DetailTest, ButtonsFollowTheRightToWorkForTheTenant) {
    // Only "Nord Trucks AG" may be represented. The own tenant's name would get "0" here as well,
    // so its buttons must come from the matching tenant id and not from this answer.
    service.on("MitarbeiterController", "checkVertretungsberechtigung", [](const ClientRequest &r) {
        return ztreply::rows({{{"status", r.param("mandant") == "Nord Trucks AG" ? "1" : "0"}}});
    });
    // Without the right only printing is left. A cancelled order of the own tenant loses just the
    // button for cancelling.
    struct Case {
        const char *name;
        Row row;
        const char *buttons;
    } const cases[] = {
        {"own tenant", stored("1", "Demo Nutzfahrzeuge GmbH", "0"),
         "Dokumente Notizen Drucken Stornieren Speichern"},
        {"representation", stored("2", "Nord Trucks AG", "0"),
         "Dokumente Notizen Drucken Stornieren Speichern"},
        {"no right", stored("3", "Süd Logistik", "0"), "Drucken"},
        {"cancelled", stored("1", "Demo Nutzfahrzeuge GmbH", "1"),
         "Dokumente Notizen Drucken Speichern"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UeberfuehrungenDetail *w = show(c.row);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shownButtons(w), c.buttons);
        // These checks hold for all four cases, whatever the rights: the vehicle of a loaded order
        // is locked and the choice between own and outside vehicle is hidden.
        EXPECT_EQ(box(w, "fahrzeug_kennzeichen")->text(), "HH-ZT 101");
        EXPECT_TRUE(box(w, "fahrzeug_kennzeichen")->isReadOnly());
        EXPECT_TRUE(option(w, "truck_extern(0)")->isHidden());
        EXPECT_EQ(controlTag(box(w, "id_lieferant")), "2");
        EXPECT_EQ(box(w, "firma")->text(), "Reifen Hansen");
        // The company frame shows because the stored order is closed, unlike a new one.
        EXPECT_FALSE(w->findChild<QGroupBox *>("frmFirma")->isHidden());
        // The count boxes are coloured by content: three documents give green, zero notices grey.
        EXPECT_EQ(box(w, "num_documents")->palette().color(QPalette::Base), QColor(0, 255, 0));
        EXPECT_EQ(box(w, "num_notices")->palette().color(QPalette::Base), QColor(224, 224, 224));
    }
}

TEST_F(DetailTest, OnlyASaveWithAnAnswerShowsTheOrderButtons) {
    // One window goes through three attempts: an error, an answer without an id, and a full order.
    // Only the last may reveal the order buttons.
    service.on("UeberfuehrungController", "doSaveUeberfuehrung", ztreply::error(4, "gesperrt"));
    UeberfuehrungenDetail *w = complete();
    w->button("Speichern")->click();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(shownButtons(w), "Speichern");
    EXPECT_EQ(box(w, "transfer_nach_firma")->text(), "Kunde 10002"); // input kept

    // An answer without the order's id saved nothing that could be printed.
    service.on("UeberfuehrungController", "doSaveUeberfuehrung",
               ztreply::rows({{{"status", "OK"}}}));
    // Drops whatever the first attempt asked or reported, so that the count below covers the
    // second attempt alone.
    answers.clear();
    w->button("Speichern")->click();
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_TRUE(answers.texts()[0].startsWith("Die Überführung wurde nicht gespeichert"));
    EXPECT_EQ(shownButtons(w), "Speichern");
    // The id box stays empty, so the window still holds a new order and the next click can save
    // it.
    EXPECT_EQ(box(w, "id")->text(), "");

    service.on("UeberfuehrungController", "doSaveUeberfuehrung",
               ztreply::rows({stored("1", "Demo Nutzfahrzeuge GmbH", "0")}));
    w->button("Speichern")->click();
    // Id and order number come from the answer, since the server assigns them; the buttons that
    // need an order appear with them.
    EXPECT_EQ(box(w, "id")->text(), "12");
    EXPECT_EQ(box(w, "auftragsnummer")->text(), "UE-2026-12");
    EXPECT_EQ(shownButtons(w), "Dokumente Notizen Drucken Stornieren Speichern");
}

TEST_F(DetailTest, AnOrderTheServerDoesNotKnowIsReportedAndItsEmptyWindowCloses) {
    service.on("UeberfuehrungController", "getUeberfuehrung", ztreply::emptyData());
    // The call succeeds even though the order is unknown; the failure shows only in the message,
    // which names the requested id.
    EXPECT_TRUE(windows::call("new:UeberfuehrungenDetail", "showUeberfuehrung", Variant("77")));
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Die Überführung 77 wurde nicht gefunden.");
    // The window is deleted later through the event loop, which does not run here. Delivering the
    // pending deletions by hand makes it vanish before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(haupt->findChildren<UeberfuehrungenDetail *>().isEmpty());
}

TEST_F(DetailTest, CancelledCalendarKeepsTheDateAndAnAddressComesWithItsHouseNumber) {
    UeberfuehrungenDetail *w = complete();
    // The hook acts while the calendar is shown. Closing it without accepting must leave the date
    // that complete() entered.
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    w->findChild<QPushButton *>("btnDatum")->click();
    EXPECT_EQ(box(w, "transfer_date")->text(), "2026-12-21");
    Kalender::setShowHook([](Kalender &k) {
        // Selecting a day is not enough; the button takes it over into the order.
        k.findChild<QCalendarWidget *>()->setSelectedDate(QDate(2027, 1, 15));
        k.findChild<QAbstractButton *>("Command1")->click();
    });
    w->findChild<QPushButton *>("btnDatum")->click();
    EXPECT_EQ(box(w, "transfer_date")->text(), "2027-01-15");

    service.on("AdressenController", "getAdressen",
               ztreply::rows({{{"id", "1"},
                               {"firma", "Spedition Nord KG"},
                               {"strasse", "Hafenweg"},
                               {"hausnummer", "3"},
                               {"plz", "20457"},
                               {"ort", "Hamburg"},
                               {"telefon", "040 55"},
                               {"email", "d@nord.example"}},
                              {{"id", "2"}, {"firma", "Ohne Nummer"}, {"strasse", "Ring"}}}));
    // The addresses carry no contact person, so a contact typed earlier must survive when an
    // address is taken.
    box(w, "transfer_von_kontakt")->setText("Herr Nord");
    // The list sorts by company: "Ohne Nummer" first.
    for (int row : {1, 0}) {
        // The hook is set anew in each pass and holds its own copy of row. It must be in place
        // before the click that opens the dialog.
        Adressen::setShowHook([row](Adressen &d) {
            d.findChild<QLineEdit *>("suche")->setText("Nord");
            // The scripted answer does not filter, so both addresses are listed whatever the
            // search text is.
            d.adressenSuchen();
            auto *tree = d.findChild<QTreeWidget *>("ListView1");
            // Lays the rows out at once, so that the rectangle below gives the place where the row
            // really is.
            tree->doItemsLayout();
            const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        });
        w->findChild<QPushButton *>(row == 1 ? "btnAdresseVon" : "btnAdresseNach")->click();
    }
    // Street and house number are joined: "Hafenweg" and "3" give "Hafenweg 3". Without a number
    // the street stands alone as "Ring", with no blank behind it.
    EXPECT_EQ(box(w, "transfer_von_strasse")->text(), "Hafenweg 3");
    EXPECT_EQ(box(w, "transfer_von_telefon")->text(), "040 55");
    EXPECT_EQ(box(w, "transfer_von_kontakt")->text(), "Herr Nord");
    EXPECT_EQ(box(w, "transfer_nach_firma")->text(), "Ohne Nummer");
    EXPECT_EQ(box(w, "transfer_nach_strasse")->text(), "Ring");
    // Closed without a choice: nothing changes.
    Adressen::setShowHook([](Adressen &d) { d.close(); });
    w->findChild<QPushButton *>("btnAdresseNach")->click();
    EXPECT_EQ(box(w, "transfer_nach_firma")->text(), "Ohne Nummer");
}

TEST_F(DetailTest, SupplierListHandsItsSupplierBack) {
    UeberfuehrungenDetail *w = complete();
    // A new order is open and hides the company frame, so it is closed before a supplier is
    // chosen.
    w->findChild<QCheckBox *>("is_open")->setChecked(false);
    w->findChild<QPushButton *>("btnLieferant")->click();
    Lieferanten *suppliers = ZTWindow::sharedIfOpen<Lieferanten>();
    ASSERT_NE(suppliers, nullptr);
    // Puts the number straight into the supplier window instead of searching for it; uebernehmen()
    // then hands it to the order that opened the list.
    suppliers->setFieldText(Lieferanten::kNumber, "2");
    suppliers->uebernehmen();
    // Only the number is handed over. The order window looks up the supplier itself, which is
    // where the company name and phone number come from.
    EXPECT_EQ(service.last().param("id_lieferant"), "2");
    EXPECT_TRUE(option(w, "is_intern(0)")->isChecked());
    EXPECT_EQ(box(w, "firma")->text(), "Reifen Hansen");
    EXPECT_EQ(box(w, "transfer_firma_telefon")->text(), "040 446688");
}

TEST_F(DetailTest, PrintFetchesTheOrdersPdfAndNotesNameTheOrder) {
    // PDFs have a service of their own, so the print request is counted there and not among the
    // requests in service.
    PdfService pdfs(server);
    pdfs.on("UeberfuehrungController", "doPrintAuftrag", makePdf("Überführung UE-2026-12"));
    settingsStore().set("Formulare:Ueberfuehrung:Briefpapier", Variant("2"));
    UeberfuehrungenDetail *w = show(stored("1", "Demo Nutzfahrzeuge GmbH", "0"));
    ASSERT_NE(w, nullptr);
    w->button("Drucken")->click();
    ASSERT_EQ(pdfs.count(), 1u);
    EXPECT_EQ(pdfs.last().queryValue("id"), "12");
    const auto printers = haupt->findChildren<PDFPrinter *>();
    ASSERT_EQ(printers.size(), 1);
    // The file is named after the order number, not the id. Only the end of the path is compared
    // because the folder is not part of the check.
    EXPECT_TRUE(printers[0]->shownFile().endsWith("Ueberfuehrung_UE-2026-12.pdf"))
        << printers[0]->shownFile().toStdString();

    std::vector<shell::WebModuleRequest> modules;
    // Records the requests instead of opening the web modules. The lambda refers to the local
    // vector, so it must not outlive this test.
    shell::setWebModuleHookForTests([&](const shell::WebModuleRequest &r) {
        modules.push_back(r);
        return QString();
    });
    w->button("Notizen")->click();
    w->button("Dokumente")->click();
    // Removed before the ASSERT below, which could leave the test early with the hook still
    // pointing to the destroyed vector.
    shell::setWebModuleHookForTests({});
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(recorded::at(modules, 0).module, "NoticesController");
    // The link to the order uses its id, whereas the title shows the user its order number.
    EXPECT_EQ(recorded::at(modules, 0).params, "object=ueberfuehrung&object_id=12");
    EXPECT_EQ(recorded::at(modules, 0).title, "Notizen zu Überführung UE-2026-12");
    EXPECT_EQ(recorded::at(modules, 1).module, "DocumentsController");
    EXPECT_EQ(recorded::at(modules, 1).title, "Dokumente zu Überführung UE-2026-12");
}

// Follows one order from the list to the save with mouse events, to show that the windows work
// together and not just one by one.
TEST_F(DetailTest, UserSearchesTheListOpensAnOrderChangesTheDateAndSaves) {
    service.on("UeberfuehrungController", "doGetList",
               ztreply::rows({{{"id", "12"}, {"auftragsnummer", "UE-2026-12"}}}));
    service.on("UeberfuehrungController", "getUeberfuehrung",
               ztreply::rows({stored("1", "Demo Nutzfahrzeuge GmbH", "0")}));
    ASSERT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
    auto *list = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
    QTest::mouseClick(list->findChild<QToolButton *>("btnSuchen"), Qt::LeftButton);
    auto *tree = list->findChild<QTreeWidget *>("ListView1");
    tree->doItemsLayout();
    const QPoint at = tree->visualItemRect(tree->topLevelItem(0)).center();
    // Taken before the double-click, because that opens the detail window that newest() has to
    // find.
    const auto before = haupt->findChildren<UeberfuehrungenDetail *>();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    UeberfuehrungenDetail *w = newest(before);
    ASSERT_NE(w, nullptr);
    // The id in the clicked row is the one used to load the order.
    EXPECT_EQ(service.last().param("id"), "12");
    // Set before the button is clicked, since the calendar is handled within that click.
    Kalender::setShowHook([](Kalender &k) {
        k.findChild<QCalendarWidget *>()->setSelectedDate(QDate(2027, 2, 1));
        k.findChild<QAbstractButton *>("Command1")->click();
    });
    QTest::mouseClick(w->findChild<QPushButton *>("btnDatum"), Qt::LeftButton);
    QTest::mouseClick(w->button("Speichern"), Qt::LeftButton);
    ASSERT_EQ(service.last().action(), "doSaveUeberfuehrung");
    // The changed date is sent along with the id and supplier of the loaded order, so the save
    // updates order 12 and keeps what the user did not touch.
    EXPECT_EQ(service.last().param("transfer_date"), "2027-02-01");
    EXPECT_EQ(service.last().param("id"), "12");
    EXPECT_EQ(service.last().param("id_lieferant"), "2");
}

} // namespace
