/*
 * Drives the sales contract window and its search list against canned replies, from picking
 * customer and vehicle through saving to printing, invoicing and cancelling. Two members of
 * ContractTest are read by the replies at call time: contracts holds the rows by number, represent
 * the answer on acting for another tenant. The toolbar is compared as one text made by states(),
 * so each test sees all the commands it covers at once. ContractListTest adds list rows whose
 * numbers match the stored contracts, so a double click in the list finds its contract.
 */
#include "sales_fixture.h"

#include "core/zttranslator.h"
#include "invoice/registration.h"
#include "invoice/showrechnung.h"
#include "print/pdfprinter.h"
#include "sales/kaufneu.h"
#include "sales/kaufverwaltung.h"
#include "sales/registration.h"
#include "sales/salescalls.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "textblocks/textbausteine.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

// The save's parameters in the order of the window's controls.
const QStringList kSaveOrder = {"vertragsnr",
                                "kaufvertrag_datum",
                                "mandant",
                                "kdnr",
                                "freiekdnr",
                                "firma",
                                "strasse",
                                "plz",
                                "ort",
                                "land",
                                "fznr",
                                "fznr2",
                                "hersteller",
                                "modell",
                                "typ",
                                "fgnr",
                                "km",
                                "ez",
                                "bj",
                                "fzinternid",
                                "preisnetto",
                                "preisworte",
                                "mwst",
                                "differenzbesteuert",
                                "zahlungsbedingung",
                                "anzahlung",
                                "zahlungsbedingungen_text",
                                "lieferbedingungen",
                                "lieferbedingungen_verbindlich",
                                "ruecktrittsbedingungen",
                                "verkauf_zubehoer",
                                "gewaehrleistung",
                                "gewaehrleistung_monate",
                                "garantie",
                                "garantie_monate",
                                "garantiebedingungen",
                                "kaufvertrag_weitere_Vereinbarungen",
                                "print_report"};

// The members are public because test cases call some of them from lambdas through a ContractTest
// pointer. Protected members could not be reached that way from the derived test classes.
class ContractTest : public SalesTest {
public:
    void SetUp() override {
        SalesTest::SetUp();
        // This is the user's own tenant. A contract of any other tenant, such as Süd GmbH, is the
        // case in which the right to represent matters.
        settingsStore().set(QStringLiteral("Mandant:mandant"), Variant("Muster Vermietung GmbH"));
        // The print test depends on this pair: it expects a letterhead box for the contract and
        // none for the order confirmation. The delivery note gets no setting here.
        settingsStore().set(QStringLiteral("Formulare:Kaufvertrag:Briefpapier"), Variant("1"));
        settingsStore().set(QStringLiteral("Formulare:Auftragsbestaetigung:Briefpapier"),
                            Variant("0"));
        // Each save is answered with the number 4711, so a saved new contract then carries the
        // number of the first stored one.
        service.on("KaufvertragController", "doSaveKaufvertrag",
                   ztreply::rows({{{"vertragsnr", "4711"}}}));
        // Looks the number up at each call, so a test can add a contract after SetUp. A number
        // that is not in the map gets the empty reply.
        service.on("KaufvertragController", "doGetKaufvertrag", [this](const ClientRequest &r) {
            const auto it = contracts.find(r.param(QStringLiteral("id_vertrag")));
            return it == contracts.end() ? ztreply::emptyData() : ztreply::rows({it->second});
        });
        // The newer invoice comes first, R-1 of February before P-1 of January, so the right order
        // on screen proves that the window sorts by itself. Kind 20 is the pro-forma invoice.
        service.on("KaufvertragController", "doGetInvoiceList",
                   ztreply::rows({{{"rechnungnr_frei", "R-1"},
                                   {"art", "Verkauf"},
                                   {"endbetrag", "1190,00"},
                                   {"datum", "2026-02-01"},
                                   {"rechnungsart", "2"},
                                   {"rechnungsnr", "801"}},
                                  {{"rechnungnr_frei", "P-1"},
                                   {"art", "Pro-Forma"},
                                   {"endbetrag", "1190,00"},
                                   {"datum", "2026-01-15"},
                                   {"rechnungsart", "20"},
                                   {"rechnungsnr", "802"}}}));
        service.on("KaufvertragController", "doStorno", ztreply::rows({{{"status", "OK"}}}));
        // represent is read when the question arrives, so a test only has to set it before the
        // save that asks.
        service.on("MitarbeiterController", "checkVertretungsberechtigung",
                   [this](const ClientRequest &) {
                       return ztreply::rows({{{"status", represent ? "1" : "0"}}});
                   });
        // The three cases the buttons depend on: 4711 is open and of the own tenant, 4712 is
        // cancelled, 4713 belongs to another tenant.
        contracts["4711"] = contract("4711", "0", "Muster Vermietung GmbH");
        contracts["4712"] = contract("4712", "1", "Muster Vermietung GmbH");
        contracts["4713"] = contract("4713", "0", "Süd GmbH");
        sales::registerWindows();
    }

    // Payment by Wechsel and delivery option 1 differ from what a new contract starts with, bar
    // and option 0. A window showing them has therefore taken them from the row.
    static ztreply::Row contract(const char *nr, const char *storno, const char *tenant) {
        return {{"vertragsnr", nr},
                {"kaufvertrag_datum", "2026-01-10"},
                {"mandant", tenant},
                {"kdnr", "10042"},
                {"firma", "Spedition Nord"},
                {"fznr", "F-1077"},
                {"fzinternid", "77"},
                {"zahlungsbedingung", "Wechsel"},
                {"preisnetto", "77000"},
                {"mwst", "1"},
                {"lieferbedingungen_verbindlich", "1"},
                {"print_report", "0"},
                {"storno", storno}};
    }
    // Without a vehicle nothing is fetched; with one the window loads its data. The window is
    // shown first, because in Qt a button counts as visible only while its window is.
    Kaufneu *newContract(std::optional<qint64> vehicle = std::nullopt) {
        Kaufneu *w = Kaufneu::create();
        w->showWindow();
        w->makeKaufvertrag(vehicle);
        return w;
    }
    // For a number the server does not know, the window closes itself again, so the caller keeps
    // the result in a QPointer and may find it null after the deferred deletion.
    Kaufneu *shownContract(const char *nr) {
        Kaufneu *w = Kaufneu::create();
        w->showWindow();
        w->showvertrag(QString::fromLatin1(nr));
        return w;
    }
    // The default customer has a house number; 10043 is the one without.
    void pickCustomer(Kaufneu *w, const char *kdnr = "10042") {
        customerAnswer = QStringLiteral("%1#Spedition Nord").arg(QString::fromLatin1(kdnr));
        button(w, "Command2")->click();
    }
    // Both %1 marks are replaced by the one arg call: 78 gives F-1078#MAN#78.
    void pickVehicle(Kaufneu *w, int id) {
        vehicleAnswer = QStringLiteral("F-10%1#MAN#%1").arg(id);
        button(w, "Command3")->click();
    }
    static bool on(Kaufneu *w, const char *key) {
        return w->button(QString::fromLatin1(key))->isEnabled();
    }
    // Writes seven commands in a fixed order, each followed by + when it is enabled or - when it
    // is not, as in Speichern+ storno-. The expected texts have to keep to this order.
    static QString states(Kaufneu *w) {
        QStringList out;
        for (const char *key : {"Speichern", "storno", "Drucken", "Rechnung", "zusatzrechnung",
                                "Proforma", "Notizen"})
            out << QString::fromLatin1(key) + (on(w, key) ? "+" : "-");
        return out.join(u' ');
    }
    // Searches all widgets of the application, so a print window is found wherever it hangs.
    // Windows of earlier prints are included for as long as they exist.
    static QList<PDFPrinter *> pdfWindows() {
        QList<PDFPrinter *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<PDFPrinter *>(w))
                out << p;
        return out;
    }
    std::vector<ClientRequest> saves() const {
        return requestsOf("KaufvertragController", "doSaveKaufvertrag");
    }
    std::vector<ClientRequest> invoiceLists() const {
        return requestsOf("KaufvertragController", "doGetInvoiceList");
    }

    // The stored contracts by their number.
    std::map<QString, ztreply::Row> contracts;
    // The server's answer to whether the user may act for another tenant: true is sent as status
    // 1, false as 0.
    bool represent = true;
};

// A contract from the menu starts with today's date, the own tenant and cash payment but without
// customer and vehicle. Having no number, it can only be saved; the other six commands wait for
// the first save.
TEST_F(ContractTest, ANewContractFromTheMenu) {
    QPointer<Kaufneu> w = newContract();
    EXPECT_EQ(text(w, "kaufvertrag_datum"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(text(w, "mandant"), "Muster Vermietung GmbH");
    EXPECT_EQ(text(w, "kdnr"), "");
    EXPECT_EQ(text(w, "fznr"), "");
    EXPECT_TRUE(option(w, "lieferbedingungen_verbindlich", 0)->isChecked());
    EXPECT_EQ(w->findChild<QComboBox *>("zahlungsbedingung")->currentText(), "bar");
    EXPECT_EQ(states(w),
              "Speichern+ storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen-");
    EXPECT_TRUE(requestsOf("Fahrzeuge", "doGetFahrzeug").empty());
    // With neither vehicle nor customer there is nothing to show, so both buttons are hidden,
    // while the tenant may still be changed.
    EXPECT_FALSE(button(w, "btn_showTruck")->isVisible());
    EXPECT_FALSE(button(w, "btn_kundeShow")->isVisible());
    EXPECT_TRUE(button(w, "btn_mandant_select")->isVisible());
    // The refresh after an invoice was saved goes by this tag to tell contract windows from
    // others, as a later test plays through.
    EXPECT_EQ(controlTag(w), "kaufvertrag");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

// Fills the window from vehicle 77 and customer 10042, changes a few controls by hand and checks
// that the save carries both kinds of values in the expected order.
TEST_F(ContractTest, SaveSendsEveryControlInOrder) {
    QPointer<Kaufneu> w = newContract(77);
    EXPECT_TRUE(button(w, "btn_showTruck")->isVisible());
    pickCustomer(w);
    // Sets the text of the box without choosing an entry; it has to go out as typed.
    w->findChild<QComboBox *>("zahlungsbedingung")->setEditText("Leasing über Bank");
    // The option group is sent as the index of the checked button, so the second one gives 1.
    option(w, "lieferbedingungen_verbindlich", 1)->setChecked(true);
    w->findChild<QComboBox *>("print_report")->setCurrentIndex(2);
    w->button("Speichern")->trigger();
    ASSERT_EQ(saves().size(), 1u);
    const ClientRequest first = recorded::at(saves(), 0);
    EXPECT_EQ(callerParams(first), kSaveOrder);
    // The empty number marks the contract as new. After the reply the box shows 4711.
    EXPECT_EQ(first.param("vertragsnr"), "");
    EXPECT_EQ(first.param("mwst"), "0") << "the fixture's vehicle has no mwst";
    EXPECT_EQ(first.param("lieferbedingungen_verbindlich"), "1");
    EXPECT_EQ(first.param("zahlungsbedingung"), "Leasing über Bank");
    EXPECT_EQ(first.param("print_report"), "2");
    EXPECT_EQ(first.param("fgnr"), "");
    EXPECT_EQ(first.param("fzinternid"), "77");
    EXPECT_EQ(first.param("preisnetto"), "77000");
    // Street and house number go out as one text, joined by a blank.
    EXPECT_EQ(first.param("strasse"), "Hafenstr. 12");
    EXPECT_EQ(text(w, "vertragsnr"), "4711");
    EXPECT_EQ(states(w),
              "Speichern+ storno+ Drucken+ Rechnung+ zusatzrechnung+ Proforma+ Notizen+");
    // Once the contract has a number, its customer, vehicle and tenant are fixed, so the three
    // pickers disappear.
    EXPECT_FALSE(button(w, "Command2")->isVisible());
    EXPECT_FALSE(button(w, "Command3")->isVisible());
    EXPECT_FALSE(button(w, "btn_mandant_select")->isVisible());
    EXPECT_TRUE(invoiceLists().empty()) << "a save does not reload the invoices";

    w->button("Speichern")->trigger();
    ASSERT_EQ(saves().size(), 2u);
    // The second save has to name the contract it belongs to, or it would look like another new
    // one.
    EXPECT_EQ(recorded::at(saves(), 1).param("vertragsnr"), "4711");
}

// The customer is checked before the vehicle: with nothing chosen, and also with only a vehicle,
// the customer's message comes. The vehicle's message appears only when a customer is there.
TEST_F(ContractTest, SaveChecksAndAFailedSave) {
    struct Case {
        const char *what;
        // The lambdas capture nothing and therefore get the fixture as an argument; they need it
        // for its pickers.
        std::function<void(ContractTest *, Kaufneu *)> prepare;
        const char *message;
        const char *title;
    } cases[] = {
        {"nothing chosen", [](ContractTest *, Kaufneu *) {},
         "Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!"},
        {"a vehicle only", [](ContractTest *t, Kaufneu *w) { t->pickVehicle(w, 78); },
         "Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!"},
        {"a customer only", [](ContractTest *t, Kaufneu *w) { t->pickCustomer(w); },
         "Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<Kaufneu> w = newContract();
        c.prepare(this, w);
        ZTBoxAnswers boxes;
        w->button("Speichern")->trigger();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.message);
        EXPECT_EQ(boxes.asked()[0].title, c.title);
        EXPECT_TRUE(saves().empty());
        w->closeWindow();
    }
    // A reply without a number counts as a save that failed. The typed data stay, the pickers stay
    // visible and the toolbar remains that of a new contract, so the save can be repeated.
    for (const std::string &reply : {ztreply::emptyData(), ztreply::error(3)}) {
        service.on("KaufvertragController", "doSaveKaufvertrag", reply);
        QPointer<Kaufneu> w = newContract(77);
        pickCustomer(w);
        w->button("Speichern")->trigger();
        EXPECT_EQ(text(w, "vertragsnr"), "");
        EXPECT_EQ(text(w, "kdnr"), "10042");
        EXPECT_TRUE(button(w, "Command2")->isVisible());
        EXPECT_EQ(states(w),
                  "Speichern+ storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen-");
        w->closeWindow();
    }
    serverGone();
    QPointer<Kaufneu> w = newContract();
    // Both boxes are filled directly, because the data behind the pickers would have to come from
    // the server, which is gone.
    w->findChild<QLineEdit *>("kdnr")->setText("10042");
    w->findChild<QLineEdit *>("fznr")->setText("F-1");
    w->button("Speichern")->trigger();
    EXPECT_FALSE(shown.errors.empty());
    EXPECT_EQ(text(w, "kdnr"), "10042");
}

// Saves for the own tenant and for another one, with and without the right to represent it. The
// right does not decide whether the save is sent, only which commands remain afterwards.
TEST_F(ContractTest, AnotherTenantIsSavedAndTheButtonsFollowTheRight) {
    // Row 1 of this list, counted from 0, is the Süd GmbH that chooseDialogRow(1) picks below.
    service.on("mitarbeiter_mandanten", "doGetUserMandantenList",
               ztreply::rows({{{"mandant", "Muster Vermietung GmbH"}}, {{"mandant", "Süd GmbH"}}}));
    struct Case {
        bool otherTenant;
        bool granted;
        bool asked; // the server is asked only for another tenant
        // Without the right everything goes off, even the notes. With it the contract can be
        // saved, cancelled, printed and annotated, but the three invoice commands stay reserved
        // for the own tenant.
        const char *states;
    } const cases[] = {
        {true, false, true,
         "Speichern- storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen-"},
        {true, true, true,
         "Speichern+ storno+ Drucken+ Rechnung- zusatzrechnung- Proforma- Notizen+"},
        {false, false, false,
         "Speichern+ storno+ Drucken+ Rechnung+ zusatzrechnung+ Proforma+ Notizen+"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.otherTenant ? "other" : "own") + (c.granted ? "+" : "-"));
        // Has to be set before the save, since the right is asked for in the course of it.
        represent = c.granted;
        QPointer<Kaufneu> w = newContract(77);
        pickCustomer(w);
        if (c.otherTenant) {
            chooseDialogRow(1);
            button(w, "btn_mandant_select")->click();
            ASSERT_EQ(text(w, "mandant"), "Süd GmbH");
        }
        ZTBoxAnswers boxes;
        const size_t before = saves().size();
        // The recorded questions add up over the rounds, so each round counts from here.
        const size_t checks =
            requestsOf("MitarbeiterController", "checkVertretungsberechtigung").size();
        w->button("Speichern")->trigger();
        ASSERT_EQ(saves().size(), before + 1) << "the save goes first";
        EXPECT_EQ(recorded::last(saves()).param("mandant"), text(w, "mandant"));
        // Even when the right is refused, the contract keeps its new number and no message comes.
        // The disabled commands are the only sign.
        EXPECT_EQ(text(w, "vertragsnr"), "4711");
        EXPECT_TRUE(boxes.asked().empty());
        const auto asked = requestsOf("MitarbeiterController", "checkVertretungsberechtigung");
        // For the own tenant the count must not move at all.
        ASSERT_EQ(asked.size(), checks + (c.asked ? 1 : 0));
        if (c.asked)
            EXPECT_EQ(recorded::last(asked).param("mandant"), "Süd GmbH");
        EXPECT_EQ(states(w), c.states);
        w->closeWindow();
    }
}

// Shows one contract of each kind. The cancelled 4712 keeps only its notes but still lists its
// invoices. 4713 of the other tenant also has only its notes, although represent is true here, and
// its invoices are not even asked for.
TEST_F(ContractTest, ShownContractsSetTheirButtons) {
    struct Case {
        const char *nr;
        const char *states;
        bool invoicesAsked;
    } cases[] = {
        {"4711", "Speichern+ storno+ Drucken+ Rechnung+ zusatzrechnung+ Proforma+ Notizen+", true},
        {"4712", "Speichern- storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen+", true},
        {"4713", "Speichern- storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen+", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nr);
        // Counted before the window opens, because showing the contract is what asks for the
        // invoices.
        const size_t before = invoiceLists().size();
        QPointer<Kaufneu> w = shownContract(c.nr);
        EXPECT_EQ(states(w), c.states);
        EXPECT_EQ(invoiceLists().size(), before + (c.invoicesAsked ? 1 : 0));
        if (c.invoicesAsked)
            EXPECT_EQ(recorded::last(invoiceLists()).param("id_kaufvertrag"),
                      QString::fromLatin1(c.nr));
        // A new contract would have bar and option 0 here, so these values must come from the
        // loaded row.
        EXPECT_EQ(w->findChild<QComboBox *>("zahlungsbedingung")->currentText(), "Wechsel");
        EXPECT_TRUE(option(w, "lieferbedingungen_verbindlich", 1)->isChecked());
        EXPECT_TRUE(button(w, "btn_showTruck")->isVisible());
        EXPECT_FALSE(button(w, "Command2")->isVisible());
        w->closeWindow();
    }
    // A contract the server does not know: said, and the empty window closes;
    // a window that shows a contract keeps it.
    ZTBoxAnswers boxes;
    // 9999 is not in contracts, so the server answers with the empty reply.
    QPointer<Kaufneu> none = shownContract("9999");
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Der Kaufvertrag 9999 wurde nicht gefunden.");
    // Delivers the deferred deletion of the closed window; before that the QPointer would not be
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(none.isNull());
    QPointer<Kaufneu> kept = shownContract("4711");
    kept->showvertrag("9999");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(text(kept, "vertragsnr"), "4711") << "no record: nothing changes";
    // The box count runs over both windows: one message for the empty window and a second one for
    // the window that stays open.
    EXPECT_EQ(boxes.asked().size(), 2u);
}

// Refuses the question first, which may send nothing, then accepts it. The second run needs two
// answers, Yes to the question and OK to the message of success.
TEST_F(ContractTest, CancelAfterYes) {
    QPointer<Kaufneu> w = shownContract("4711");
    ZTBoxAnswers boxes;
    boxes.push(ZTBox::vbNo);
    w->button("storno")->trigger();
    EXPECT_TRUE(requestsOf("KaufvertragController", "doStorno").empty());
    boxes.push(ZTBox::vbYes);
    boxes.push(ZTBox::vbOK);
    w->button("storno")->trigger();
    const auto sent = requestsOf("KaufvertragController", "doStorno");
    ASSERT_EQ(sent.size(), 1u);
    // The request names the contract by its number alone, under the parameter id.
    EXPECT_EQ(callerParams(recorded::at(sent, 0)), QStringList{"id"});
    EXPECT_EQ(recorded::at(sent, 0).param("id"), "4711");
    // Three boxes in all: the refused question at 0, the accepted one at 1 and the success message
    // at 2.
    ASSERT_EQ(boxes.asked().size(), 3u);
    EXPECT_EQ(boxes.asked()[1].text, "Wollen Sie diesen Kaufvertrag stornieren?");
    EXPECT_EQ(boxes.asked()[2].text, "Der Kaufvertrag wurde erfolgreich storniert");
    EXPECT_EQ(boxes.asked()[2].title, "Erfolgreich");
    // The window now has the commands of a contract that was loaded as cancelled: notes only.
    EXPECT_EQ(states(w),
              "Speichern- storno- Drucken- Rechnung- zusatzrechnung- Proforma- Notizen+");
}

// An empty reply does not count as a cancellation. The window has to say so and must not switch
// its commands off, so that the user can try again.
TEST_F(ContractTest, ACancellationTheServerDoesNotConfirmIsSaid) {
    service.on("KaufvertragController", "doStorno", ztreply::emptyData());
    QPointer<Kaufneu> w = shownContract("4711");
    const QString before = states(w);
    ZTBoxAnswers boxes;
    boxes.push(ZTBox::vbYes);
    w->button("storno")->trigger();
    ASSERT_EQ(requestsOf("KaufvertragController", "doStorno").size(), 1u);
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[1].text,
              "Der Server hat die Stornierung nicht bestätigt. Der Kaufvertrag ist nicht "
              "storniert.");
    EXPECT_EQ(states(w), before) << "the commands stay as for the contract shown";
}

// The chosen entry of print_report decides on the server action, the file name and the letterhead
// box. All three prints run from one contract window, one after the other.
TEST_F(ContractTest, PrintsByTheChosenEntry) {
    struct Case {
        int entry;
        const char *action;
        const char *file;
        // Whether the print window offers the letterhead box at all. If it does not, the next
        // field has no meaning and is not compared.
        bool letterheadShown;
        bool letterheadTicked;
    } cases[] = {
        {0, "printKaufvertrag", "Kaufvertrag_4711.pdf", true, false},
        {1, "printAuftrag", "Auftragsbestätigung_4711.pdf", false, false},
        {2, "printLieferschein", "Lieferschein_4711.pdf", true, true},
    };
    QPointer<Kaufneu> w = shownContract("4711");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        w->findChild<QComboBox *>("print_report")->setCurrentIndex(c.entry);
        // Print windows of earlier rounds may still be open, so the new one is found as the one
        // that is missing from this list.
        const QList<PDFPrinter *> before = pdfWindows();
        w->button("Drucken")->trigger();
        const auto fetched = pageRequests(c.action);
        // Each action occurs in one case only, so exactly one page request is right without a
        // starting count.
        ASSERT_EQ(fetched.size(), 1u);
        EXPECT_EQ(recorded::at(fetched, 0).queryValue("module"), "KaufvertragController");
        EXPECT_EQ(recorded::at(fetched, 0).queryValue("id"), "4711");
        PDFPrinter *pdf = nullptr;
        for (PDFPrinter *p : pdfWindows())
            if (!before.contains(p))
                pdf = p;
        ASSERT_NE(pdf, nullptr) << "each print opens its own window";
        // The expected name contains an umlaut in UTF-8, which fromLatin1 would turn into two
        // wrong characters.
        EXPECT_EQ(pdf->storedFileName(), QString::fromUtf8(c.file));
        EXPECT_EQ(pdf->letterheadShown(), c.letterheadShown);
        if (c.letterheadShown)
            EXPECT_EQ(pdf->briefpapier()->isChecked(), c.letterheadTicked);
    }
}

// Uses the cancelled contract 4712, whose notes have to remain reachable. Unlike the notes of a
// purchase request, these open in the shared window.
TEST_F(ContractTest, NotesOnTheSharedWebModule) {
    QPointer<Kaufneu> w = shownContract("4712");
    w->button("Notizen")->trigger();
    ASSERT_EQ(webModules.size(), 1u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=kaufvertrag&object_id=4712");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Kaufvertrag 4712");
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
}

// Goes through the entry rules of the amount boxes, then the pickers, then two dialogs that are
// left without a choice, and last the check boxes that switch the fields for months.
TEST_F(ContractTest, KeysTextsAndPickers) {
    QPointer<Kaufneu> w = newContract();
    QLineEdit *price = edit(w, "preisnetto");
    price->setFocus();
    // The first comma is taken, the point behind it and the letter are dropped, and the digits
    // stay: 12,5.0a becomes 12,50.
    QTest::keyClicks(price, "12,5.0a");
    EXPECT_EQ(price->text(), "12,50");
    QLineEdit *down = edit(w, "anzahlung");
    // Thousands points before one decimal comma, never two marks in a row.
    QTest::keyClicks(down, "1..234,5,6");
    // The second point and the second comma are refused: 1..234,5,6 ends as 1.234,56.
    EXPECT_EQ(down->text(), "1.234,56");

    // The customer without a house number, to check the joined address.
    pickCustomer(w, "10043");
    EXPECT_EQ(text(w, "strasse"), "Hafenstr.") << "no trailing blank";
    EXPECT_TRUE(button(w, "btn_kundeShow")->isVisible());
    pickVehicle(w, 78);
    EXPECT_FALSE(w->findChild<QCheckBox *>("mwst")->isChecked());
    EXPECT_EQ(text(w, "fzinternid"), "78");
    ASSERT_NE(vehicleSearch, nullptr);
    EXPECT_TRUE(vehicleSearch->nichtVerfuegbar.toBool()) << "unavailable vehicles included";

    auto *liefer = w->findChild<PlainTextEdit *>("lieferbedingungen");
    liefer->setText("eigener Text");
    // The hook closes the text block dialog by reject at once, so the text typed before must still
    // be there.
    Textbausteine::setShowHook([](Textbausteine &t) { t.reject(); });
    button(w, "Command4")->click();
    EXPECT_EQ(liefer->text(), "eigener Text");
    EXPECT_EQ(text(w, "kaufvertrag_datum"), QDate::currentDate().toString(Qt::ISODate));
    // A date other than today, so that a calendar writing today's date in spite of the reject
    // would be noticed.
    edit(w, "kaufvertrag_datum")->setText("2026-01-02");
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    button(w, "Command1")->click();
    EXPECT_EQ(text(w, "kaufvertrag_datum"), "2026-01-02");

    auto *garantie = w->findChild<QCheckBox *>("garantie");
    EXPECT_TRUE(edit(w, "garantie_monate")->isEnabled());
    // Ticked first so that the unticking is a real change: Qt sends toggled only when the state
    // changes. The field for the months starts enabled and goes off with the unticking.
    garantie->setChecked(true);
    garantie->setChecked(false);
    EXPECT_FALSE(edit(w, "garantie_monate")->isEnabled());
    w->findChild<QCheckBox *>("gewaehrleistung")->setChecked(true);
    EXPECT_TRUE(edit(w, "gewaehrleistung_monate")->isEnabled());
}

// Two windows show contract 4711 and one shows 4714; only the first two may ask for their invoices
// again. rechupdate is called by its name at run time, so a changed name or parameter type would
// not be caught by the compiler.
TEST_F(ContractTest, InvoiceEditorRefreshesOnlyItsContractsWindows) {
    QPointer<Kaufneu> a1 = shownContract("4711");
    QPointer<Kaufneu> a2 = shownContract("4711");
    // Adding the contract after SetUp is enough, as the reply looks into the map at each call.
    contracts["4714"] = contract("4714", "0", "Muster Vermietung GmbH");
    QPointer<Kaufneu> b = shownContract("4714");
    // Opening the three windows has already asked for invoices, so the count starts after that.
    const size_t before = invoiceLists().size();
    // What the invoice editor does after saving an invoice of contract 4711.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == u"Kaufneu") {
            // Number and tag both have to match, which leaves out the window showing 4714.
            auto *number = w->findChild<QLineEdit *>(QStringLiteral("vertragsnr"));
            if (number && number->text() == u"4711" && controlTag(w) == u"kaufvertrag")
                QMetaObject::invokeMethod(w, "rechupdate", Q_ARG(QString, QStringLiteral("0")));
        }
    const auto lists = invoiceLists();
    // One new request for each window on 4711. A third would mean that the window on 4714 was
    // refreshed too.
    ASSERT_EQ(lists.size(), before + 2);
    for (size_t i = before; i < lists.size(); ++i)
        EXPECT_EQ(recorded::at(lists, i).param("id_kaufvertrag"), "4711");
}

// Puts recorders in the place of the invoice editor's operations, so the test sees which operation
// each command calls and with what arguments, without an editor opening.
TEST_F(ContractTest, InvoiceListAndItsCommands) {
    QStringList calls;
    // Makes a handler that notes the operation and its argument as one text: number and prof for
    // RechshowArgs, five fields joined by commas for RechnungNeuArgs, the bare text for anything
    // else that is not empty. The inner function copies op, as it is called long after record has
    // returned, but writes to the one shared list.
    const auto record = [&calls](const char *op) {
        return [&calls, op](const Variant &arg) {
            QString what = QString::fromLatin1(op);
            if (const auto a = arg.objectAs<RechshowArgs>())
                what += u' ' + a->nr.toString() + u'/' + a->prof.toString();
            else if (const auto n = arg.objectAs<RechnungNeuArgs>())
                what += QStringList{n->kdnr.toString(), n->rechnungsart.toString(),
                                    n->bezugsnummer.toString(), n->object.toString(),
                                    n->objectId.toString()}
                            .join(u',')
                            .prepend(u' ');
            else if (!arg.isEmptyOrNull())
                what += u' ' + arg.toString();
            calls << what;
        };
    };
    using windows::ArgKind;
    windows::registerOperation("showrechnung", "rechshowArgs", ArgKind::Text, record("rechshow"));
    windows::registerOperation("showrechnung", "kaufrechnung", ArgKind::Id, record("kaufrechnung"));
    windows::registerOperation("showrechnung", "makerechneuArgs", ArgKind::Text,
                               record("makerechneu"));
    windows::registerOperation("showrechnung", "makeproforma", ArgKind::Text,
                               record("makeproforma"));

    QPointer<Kaufneu> w = shownContract("4711");
    QTreeWidget *list = w->findChild<QTreeWidget *>("ListView2");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "P-1") << "sorted by date";
    EXPECT_TRUE(list->isColumnHidden(4));
    // Row 0 is P-1, the older invoice, and must open 802 with prof 1. Row 1 is R-1 and opens 801
    // with prof 0, so prof follows from the kind 20.
    for (int i = 0; i < 2; ++i) {
        const QRect r = list->visualItemRect(list->topLevelItem(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The plain and the pro-forma invoice need only the contract's number. The additional invoice
    // also passes customer 10042, kind 16, and the contract as its reference and as its object.
    w->button("Rechnung")->trigger();
    w->button("zusatzrechnung")->trigger();
    w->button("Proforma")->trigger();
    EXPECT_EQ(calls,
              (QStringList{"rechshow 802/1", "rechshow 801/0", "kaufrechnung 4711",
                           "makerechneu 10042,16,4711,kaufvertrag,4711", "makeproforma 4711"}));

    // A new contract lists nothing and asks nothing.
    const size_t before = invoiceLists().size();
    QPointer<Kaufneu> fresh = newContract();
    // Without a contract number a refresh has to end before it reaches the server and must leave
    // the list empty.
    fresh->rechupdate("0");
    EXPECT_EQ(invoiceLists().size(), before);
    EXPECT_EQ(fresh->findChild<QTreeWidget *>("ListView2")->topLevelItemCount(), 0);
}

// The same calls reaching the invoice editor itself.
TEST_F(ContractTest, TheInvoiceEditorOpensAndStartsTheContractsInvoices) {
    // Registers the real operations under the names that the test above fills with recorders, so
    // here the calls arrive in a real editor.
    invoice::registerWindows();
    service.on(
        "RechnungController", "getRechnungsarten",
        ztreply::rows({{{"id_rechnungsart", "16"}, {"label", "Zusatzrechnung"}, {"type", "2"}},
                       {{"id_rechnungsart", "20"}, {"label", "Pro-Forma"}, {"type", "2"}}}));
    service.on("RechnungController", "getProFormaRechnung",
               ztreply::rows({{{"rechnungsnr", "802"}, {"rechnungsart", "20"}}}));
    // Two separate replies, because the editor loads a pro-forma invoice and an ordinary one by
    // different calls. Which call arrives shows how the editor took the prof value.
    service.on("RechnungController", "getRechnung",
               ztreply::rows({{{"rechnungsnr", "801"}, {"rechnungsart", "2"}}}));
    QPointer<Kaufneu> w = shownContract("4711");
    QTreeWidget *list = w->findChild<QTreeWidget *>("ListView2");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QRect r = list->visualItemRect(list->topLevelItem(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    const auto proForma = requestsOf("RechnungController", "getProFormaRechnung");
    const auto plain = requestsOf("RechnungController", "getRechnung");
    ASSERT_EQ(proForma.size(), 1u) << "kind 20 opens as pro-forma";
    EXPECT_EQ(recorded::at(proForma, 0).param("id_rechnung"), "802");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(recorded::at(plain, 0).param("id_rechnung"), "801");

    w->button("zusatzrechnung")->trigger();
    // The editor is a shared window, so it is looked up by its type instead of among the children
    // of the contract.
    auto *editor = ZTWindow::sharedIfOpen<showrechnung>();
    ASSERT_NE(editor, nullptr);
    // The kind 16 from the call has to arrive in the editor, and so do the object's name and
    // number, which tie the invoice to the contract.
    EXPECT_EQ(editor->findChild<QLineEdit *>("Text1(3)")->text(), "16");
    EXPECT_EQ(editor->findChild<QLineEdit *>("object")->text(), "kaufvertrag");
    EXPECT_EQ(editor->findChild<QLineEdit *>("object_id")->text(), "4711");
    // The editor loads the customer by the contract's kdnr. Only the last request is looked at,
    // since others may have come before.
    EXPECT_EQ(recorded::last(requestsOf("KundenController", "getKunde")).param("id_kunde"),
              "10042");
}

// The title changes only when the window is translated again, so it serves to tell which label
// triggers that. One label must not, another one must.
TEST_F(ContractTest, AClickOnABlockLabelTranslatesTheWindowAgain) {
    QPointer<Kaufneu> w = newContract();
    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations({{Variant("Kaufvertrag"), Variant("Purchase contract")},
                                 {Variant("Firma"), Variant("Company")}});
    // Set after the window has been built, so its title is still the German one at this point.
    session().translator = translator;
    QLabel *lieferumfang = nullptr;
    // The label is found by its text, which works as long as the window has not been translated.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->text() == u"Lieferumfang")
            lieferumfang = l;
    ASSERT_NE(lieferumfang, nullptr);
    QTest::mouseClick(lieferumfang, Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), "Kaufvertrag") << "the accessories' label is not of the group";
    auto *label = w->findChild<QLabel *>("Label1(0)");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), "Purchase contract");
    // Takes the translator out of the session again, so that windows opened after this test do not
    // pick up the English words.
    session().translator.reset();
}

// Calls the window by its registered names, as text from outside. An empty text opens a contract
// without a vehicle, 77 one with it, and x7 is no number and opens nothing. That makes two windows
// and a single vehicle request.
TEST_F(ContractTest, RegisteredNames) {
    ZTBoxAnswers boxes;
    windows::call("new:Kaufneu", "makeKaufvertrag", Variant(""));
    windows::call("new:Kaufneu", "makeKaufvertrag", Variant("77"));
    windows::call("new:Kaufneu", "makeKaufvertrag", Variant("x7"));
    EXPECT_EQ(haupt->findChildren<Kaufneu *>().size(), 2);
    const auto asked = requestsOf("Fahrzeuge", "doGetFahrzeug");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(recorded::at(asked, 0).param("id_fahrzeug"), "77");
    // Without the prefix new: both calls go to the same shared window, so the number of windows
    // rises from 2 to 3 and not to 4.
    windows::call("Kaufneu", "showvertrag", Variant("4712"));
    windows::call("Kaufneu", "showvertrag", Variant("4711"));
    EXPECT_EQ(haupt->findChildren<Kaufneu *>().size(), 3) << "one shared window";
}

// The rows of the list carry numbers that ContractTest has in contracts, so opening a row leads to
// a full record.
class ContractListTest : public ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        // The rows come in the order of number and date, but not of firm: Kies, Bau, Elbe. A list
        // sorted by firm therefore looks different from the reply.
        service.on(
            "KaufvertragController", "doGetList",
            ztreply::rows(
                {{{"vertragsnr", "4711"},
                  {"kaufvertrag_datum", "2026-01-10"},
                  {"firma", "Kies KG"}},
                 {{"vertragsnr", "4712"}, {"kaufvertrag_datum", "2026-02-10"}, {"firma", "Bau AG"}},
                 {{"vertragsnr", "4713"},
                  {"kaufvertrag_datum", "2026-03-10"},
                  {"firma", "Elbe KG"}}}));
    }
    Kaufverwaltung *list() {
        windows::open(QStringLiteral("load:Kaufverwaltung"));
        return haupt->findChild<Kaufverwaltung *>();
    }
    std::vector<ClientRequest> searches() const {
        return requestsOf("KaufvertragController", "doGetList");
    }
    // Reads the texts of one column from top to bottom, which after a sort is the order on screen.
    static QStringList column(QWidget *w, int c) {
        QStringList out;
        auto *l = w->findChild<QTreeWidget *>("ListView2");
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(c);
        return out;
    }
    // Clicks five pixels inside the left edge of the section. The position is asked in viewport
    // coordinates, so it stays right when the header is scrolled.
    static void clickHeader(QWidget *w, int section) {
        QHeaderView *h = w->findChild<QTreeWidget *>("ListView2")->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
};

// Opening the list searches nothing. Boxes left empty are not sent, so the first search carries
// the year alone, and storno appears only once its check box is ticked.
TEST_F(ContractListTest, SearchParametersAsTyped) {
    const QString year = QString::number(QDate::currentDate().year());
    QPointer<Kaufverwaltung> w = list();
    ASSERT_TRUE(w);
    EXPECT_TRUE(searches().empty());
    w->button("Suchen")->trigger();
    EXPECT_EQ(sent(recorded::last(searches())), QStringList{"jahr=" + year});
    // The leading blank has to reach the server as typed, hence vertragsnr= 17 further down.
    edit(w, "vertragsnr")->setText(" 17");
    edit(w, "kennzeichen")->setText("B-ZT");
    w->findChild<QCheckBox *>("Check1")->setChecked(true);
    // Return in a box searches just as the button does, which makes this the second search.
    QTest::keyClick(edit(w, "kennzeichen"), Qt::Key_Return);
    EXPECT_EQ(sent(recorded::last(searches())),
              (QStringList{"vertragsnr= 17", "kennzeichen=B-ZT", "storno=1", "jahr=" + year}));
    // Command2 goes back one year and Command3 forward one. One step back and two forward end at
    // the year after the current one.
    button(w, "Command2")->click();
    EXPECT_EQ(text(w, "Text2"), QString::number(QDate::currentDate().year() - 1));
    button(w, "Command3")->click();
    button(w, "Command3")->click();
    EXPECT_EQ(text(w, "Text2"), QString::number(QDate::currentDate().year() + 1));
    EXPECT_EQ(searches().size(), 2u) << "the year buttons do not search";
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

// Follows the sorting through several clicks on the headers and then opens the top row twice,
// which must give two windows.
TEST_F(ContractListTest, SortsAndOpensAFreshWindowPerDoubleClick) {
    QPointer<Kaufverwaltung> w = list();
    w->button("Suchen")->trigger();
    // After a search the list is sorted by firm, rising, without any click. The first click on
    // that header therefore turns the order around.
    EXPECT_EQ(column(w, 2), (QStringList{"Bau AG", "Elbe KG", "Kies KG"}));
    clickHeader(w, 2);
    EXPECT_EQ(column(w, 2), (QStringList{"Kies KG", "Elbe KG", "Bau AG"}));
    clickHeader(w, 2);
    // The click before has put the firms back in rising order; changing to the date column must
    // start rising as well.
    clickHeader(w, 1);
    EXPECT_EQ(column(w, 1), (QStringList{"2026-01-10", "2026-02-10", "2026-03-10"}));
    auto *view = w->findChild<QTreeWidget *>("ListView2");
    // Sorted by date, the top row is contract 4711 of January.
    const QRect r = view->visualItemRect(view->topLevelItem(0));
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    const auto opened = haupt->findChildren<Kaufneu *>();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(text(opened[0], "vertragsnr"), "4711");
}

// A user's way: menu "neu", customer and vehicle picked, saved, printed, cancelled.
TEST_F(ContractTest, UserWritesPrintsAndCancelsAContract) {
    windows::call("new:Kaufneu", "makeKaufvertrag", Variant(""));
    // The call returns no window, so the new one is taken from the main window's children.
    QPointer<Kaufneu> w = haupt->findChild<Kaufneu *>();
    ASSERT_TRUE(w);
    customerAnswer = QStringLiteral("10042#Spedition Nord");
    QTest::mouseClick(button(w, "Command2"), Qt::LeftButton);
    vehicleAnswer = QStringLiteral("F-1077#MAN#77");
    QTest::mouseClick(button(w, "Command3"), Qt::LeftButton);
    w->button("Speichern")->trigger();
    ASSERT_EQ(text(w, "vertragsnr"), "4711");
    w->button("Drucken")->trigger();
    // print_report was not touched, so its starting entry has to print the contract itself.
    EXPECT_EQ(pageRequests("printKaufvertrag").size(), 1u);
    ZTBoxAnswers boxes;
    boxes.push(ZTBox::vbYes);
    // Answers the message of success that follows the confirmed question.
    boxes.push(ZTBox::vbOK);
    w->button("storno")->trigger();
    EXPECT_EQ(requestsOf("KaufvertragController", "doStorno").size(), 1u);
    // A cancelled contract can no longer be printed, although this one was printed a moment
    // before.
    EXPECT_FALSE(on(w, "Drucken"));
}

} // namespace
