/*
 * Checks what the editor holds after a builder method has run: header boxes, position rows, tabs,
 * enabled toolbar keys and the requests sent on the way. Bauer adds replies for a customer, a
 * contract and a vehicle; one subclass adds a monthly plan, another a REST source of orders. A
 * test scripts replies, calls a builder directly or through the window registry, and compares
 * texts. Several tests run many cases on one shared editor, so leftovers of one build can show up
 * in the next. For refused ids and empty replies they check that the earlier content stays.
 */
#include "invoice_fixture.h"

#include "core/credentials.h"
#include "invoice/positionrow.h"
#include "platform/registry/registry.h"
#include "support/recorded.h"
#include "support/restserver.h"

#include <QAction>
#include <QLabel>

namespace {

using ztreply::Row;

// The builders of sales, blank, pro-forma, planned and order invoices.
class Bauer : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        session().userFullName = QStringLiteral("Dora Demo");
        // Scripts the list of kinds again, now with a "type" column. The builders' results follow
        // it: with a reference number, type 1 leads to the object "mietvertrag" and type 2 to
        // "kaufvertrag".
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnungsarten"),
                   ztreply::rows({{{"id_rechnungsart", "0"}, {"label", "Mietrechnung"}, {"type", "1"}},
                                  {{"id_rechnungsart", "3"}, {"label", "Mautrechnung"}, {"type", "1"}},
                                  {{"id_rechnungsart", "5"}, {"label", "Sonstige Rechnung"}, {"type", "0"}},
                                  {{"id_rechnungsart", "15"}, {"label", "Kaufrechnung"}, {"type", "2"}},
                                  {{"id_rechnungsart", "16"}, {"label", "Zusatzrechnung"}, {"type", "2"}},
                                  {{"id_rechnungsart", "20"}, {"label", "Pro-Forma"}, {"type", "0"}}}));
        customer();
    }
    // Each call starts from the same defaults, so changes from an earlier call do not carry over.
    // The term of 10 days turns the pinned 2024-01-15 into a due date of 2024-01-25, which differs
    // from the 14 days of the session.
    void customer(const Row &changes = {}) {
        Row row = {{"firma", "Spedition Nord GmbH"}, {"strasse", "Hafenweg"}, {"hausnummer", "3"},
                   {"plz", "20457"}, {"ort", "Hamburg"}, {"land", "Deutschland"},
                   {"freiekdnr", "NORD"}, {"zahlungsziel", "10"}, {"id_steuertyp", "0"},
                   {"ustidnr", ""}, {"invoice_mail", "0"}};
        for (const auto &[n, v] : changes)
            set(row, n, v);
        service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                   ztreply::rows({row}));
    }
    // Customer number text and country differ on purpose from those in customer(): "NORD-K" and
    // "Dänemark" here, "NORD" and "Deutschland" there. A box therefore shows which of the two
    // replies filled it.
    static Row contract(const Row &changes = {}) {
        Row row = {{"vertragsnr", "4711"}, {"fzinternid", "815"},     {"hersteller", "MAN"},
                   {"modell", "TGX"},      {"typ", "18.510"},         {"km", "120000"},
                   {"ez", "2021-03-01"},   {"bj", "2020"},            {"fgnr", "WMA123"},
                   {"preisnetto", "1500"}, {"mwst", "1"},             {"differenzbesteuert", "0"},
                   {"kdnr", "10023"},      {"freiekdnr", "NORD-K"},   {"land", "Dänemark"},
                   {"firma", "Spedition Nord GmbH"}, {"strasse", "Hafenweg 3"},
                   {"plz", "20457"},       {"ort", "Hamburg"}};
        for (const auto &[n, v] : changes)
            set(row, n, v);
        return row;
    }
    void answerContract(const Row &row) {
        service.on(QStringLiteral("KaufvertragController"), QStringLiteral("doGetKaufvertrag"),
                   ztreply::rows({row}));
    }
    // With false the reply is empty, which leaves the vehicle placeholders of the text template
    // unreplaced.
    void answerVehicle(bool data) {
        service.on(QStringLiteral("Fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                   data ? ztreply::rows({{{"kategorie", "Sattelzug"},
                                          {"fzaufbau", "Kipper"},
                                          {"bodymanufacturer_label", "Meiller"},
                                          {"aufbaubeschreibung", "3-Seiten"}}})
                        : ztreply::emptyData());
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView1"); }
    // Actions without a name or without a toolbar button are left out. Comparing the result with
    // just "Speichern" therefore also proves that the other toolbar keys are disabled.
    QStringList enabledKeys(showrechnung *w) {
        QStringList out;
        for (QAction *a : w->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && w->toolbarButton(a->objectName()) && a->isEnabled())
                out << a->objectName();
        return out;
    }
    // The button works on the current row, so the row is selected first. click() runs the handler
    // before it returns, and the outcome can be checked at once.
    void clickDelete(showrechnung *w, int row) {
        list(w)->setCurrentItem(list(w)->topLevelItem(row));
        control<QPushButton>(w, "Command7")->click();
    }
    QString tab(showrechnung *w, int i) { return control<QTabBar>(w, "TabStrip1")->tabText(i); }
    // The base class pins 2026-12-19 first. This member is constructed after the base, and its
    // date is the one the expected values are built on.
    TodayForTests pinned{QDate(2024, 1, 15)};
};

// Another invoice with a discount and a remark is loaded first, so the test also shows that the
// builder clears old content and doesn't just fill in new.
TEST_F(Bauer, SalesInvoiceFillsHeaderRowAndOrigin) {
    // A placeholder is replaced at each place it occurs if a reply has a field of exactly that
    // name. "{Hersteller}" stays because case counts, and "{farbe}" stays because neither reply
    // has such a field.
    settingsStore().set(QStringLiteral("Rechnung:Texte:Verkauf"),
                        QStringLiteral("{hersteller} {modell}, {hersteller} {Hersteller} {typ}; "
                                       "{kategorie} {fzaufbau} {aufbaubeschreibung} {farbe}"));
    answerContract(contract());
    answerVehicle(true);
    showrechnung *w = load({invoiceRow({{"vermerk", "Alt"}, {"rabattpro", "10"}})});
    w->kaufrechnung(Variant("4711"));

    ASSERT_EQ(list(w)->topLevelItemCount(), 1);
    EXPECT_EQ(cells(w, 0), QStringList({"1", "Stück",
                                        "MAN TGX, MAN {Hersteller} 18.510; Sattelzug Kipper "
                                        "3-Seiten {farbe}",
                                        "1500,00", "1500,00"}));
    // The requests form a chain: contract 4711 carries "fzinternid" 815 and "kdnr" 10023, and
    // these become the ids for the vehicle and the customer.
    EXPECT_EQ(recorded::last(sent("doGetKaufvertrag")).param(QStringLiteral("id_vertrag")),
              u"4711");
    EXPECT_EQ(recorded::last(sent("doGetFahrzeug")).param(QStringLiteral("id_fahrzeug")), u"815");
    EXPECT_EQ(recorded::last(sent("getKunde")).param(QStringLiteral("id_kunde")), u"10023");
    // Both number boxes are empty, as a new invoice has no number before it is saved. The due date
    // is the pinned day plus the customer's 10 days.
    const std::pair<const char *, const char *> boxes[] = {
        {"Text1(0)", ""},           {"rechnungnr_frei", ""},    {"Text1(1)", "2024-01-15"},
        {"Text1(3)", "15"},         {"rechnungsart__label", "Kaufrechnung"},
        {"Text1(4)", "4711"},       {"Text1(12)", "10023"},     {"Text1(13)", "NORD-K"},
        {"Text1(15)", "Dora Demo"}, {"Text1(16)", "Dänemark"},  {"Text1(2)", "Spedition Nord GmbH"},
        {"Text4", "19"},            {"object", "kaufvertrag"},  {"object_id", "4711"},
        {"date_zahlfrist", "2024-01-25"}, {"debitor(2)", ""},   {"Text1(19)", "0"}};
    for (const auto &[box, value] : boxes)
        EXPECT_EQ(text(w, QLatin1String(box)), QString::fromUtf8(value)) << box;
    EXPECT_EQ(w->state.differenzDaten, u"1");
    // The count covers the rows from the top that may not be deleted. With 1, row 0 is refused
    // below and row 1 can go.
    EXPECT_EQ(w->state.stammPositionen, 1);
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Kaufrechnung");
    EXPECT_FALSE(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w));
    EXPECT_FALSE(control<QPushButton>(w, "Command21")->isEnabled());
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    EXPECT_EQ(w->tabCount(), 3);

    // The vehicle row stays; a row the user adds goes.
    clickDelete(w, 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Eine Stamm-Position kann nicht gelöscht werden!");
    EXPECT_EQ(answers.asked()[0].title, u"Löschen nicht möglich!");
    appendPosition(list(w), {"1", "Stück", "Extra", "5,00", "5,00"});
    clickDelete(w, 1);
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
}

TEST_F(Bauer, SalesInvoiceNamesTheChassisNumberTheContractKeeps) {
    // The contract keeps the vehicle's chassis number ("idnr") as "fgnr".
    settingsStore().set(QStringLiteral("Rechnung:Texte:Verkauf"),
                        QStringLiteral("{hersteller} {modell}, Fahrgestellnr. {idnr}, EZ {ez}"));
    answerContract(contract());
    answerVehicle(true);
    showrechnung *w = editor();
    w->kaufrechnung(Variant("4711"));
    ASSERT_EQ(list(w)->topLevelItemCount(), 1);
    // Cell 2 is the description. QStringList::value() gives an empty string for a missing cell, so
    // a short row fails the comparison and does not crash.
    EXPECT_EQ(cells(w, 0).value(2), "MAN TGX, Fahrgestellnr. WMA123, EZ 2021-03-01");
}

TEST_F(Bauer, SalesInvoiceVatMarginAndVehicle) {
    settingsStore().set(QStringLiteral("Rechnung:Texte:Verkauf"), QStringLiteral("{kategorie}"));
    // The member "gedruckt" is compared with state.differenzDaten. It follows the contract's
    // "mwst" flag and not the resulting rate: with tax type 2 the rate is 0, yet the value is
    // still "1".
    struct Case {
        const char *what;
        Row contract;
        Row customer;
        bool vehicle;
        const char *vat;
        const char *gedruckt;
        int tabs;
        const char *text;
    };
    // The rate is 19 only if the contract has "mwst" 1 and the customer is not exempt. Tax type 2
    // exempts in any case, tax type 1 only together with a VAT id: with "DK1" the rate is 0,
    // without an id it stays 19.
    const Case cases[] = {
        {"VAT", {{"mwst", "1"}}, {}, true, "19", "1", 3, "Sattelzug"},
        {"no VAT", {{"mwst", "0"}}, {}, true, "0", "", 3, "Sattelzug"},
        {"tax type 2", {{"mwst", "1"}}, {{"id_steuertyp", "2"}}, true, "0", "1", 3, "Sattelzug"},
        {"tax type 1 with VAT id", {{"mwst", "1"}}, {{"id_steuertyp", "1"}, {"ustidnr", "DK1"}},
         true, "0", "1", 3, "Sattelzug"},
        {"tax type 1 without VAT id", {{"mwst", "1"}}, {{"id_steuertyp", "1"}}, true, "19", "1", 3,
         "Sattelzug"},
        {"margin-taxed", {{"mwst", "0"}, {"differenzbesteuert", "1"}}, {}, true, "0", "", 4,
         "Sattelzug"},
        {"no vehicle answer", {}, {}, false, "19", "1", 3, "{kategorie}"},
    };
    // The three replies are scripted anew for each case from their defaults, while the editor is
    // the same one throughout.
    for (const Case &c : cases) {
        answerContract(contract(c.contract));
        customer(c.customer);
        answerVehicle(c.vehicle);
        showrechnung *w = editor();
        w->setFourthTab(QStringLiteral("Mietzeitraum")); // left by the invoice before
        w->kaufrechnung(Variant("4711"));
        EXPECT_EQ(text(w, "Text4"), QLatin1String(c.vat)) << c.what;
        EXPECT_EQ(w->state.differenzDaten, QLatin1String(c.gedruckt)) << c.what;
        // The tab set above has to disappear where 3 is expected. The margin-taxed case keeps a
        // fourth tab, but under its own title.
        EXPECT_EQ(w->tabCount(), c.tabs) << c.what;
        if (c.tabs == 4) {
            EXPECT_EQ(tab(w, 3), u"Differenzbesteuerung");
        }
        EXPECT_EQ(list(w)->topLevelItem(0)->text(2), QLatin1String(c.text)) << c.what;
    }
}

// Without the contract nothing changes; a vehicle id that is none is not asked for.
TEST_F(Bauer, SalesInvoiceNeedsTheContract) {
    showrechnung *w = load({invoiceRow()});
    service.on(QStringLiteral("KaufvertragController"), QStringLiteral("doGetKaufvertrag"),
               ztreply::emptyData());
    w->kaufrechnung(Variant("4711"));
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_EQ(text(w, "Text1(3)"), u"5");
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);

    // A net price that cannot be read stops the build before the editor is touched, so the old
    // number 4711 stays. The message ends with the raw text on a line of its own.
    answerContract(contract({{"preisnetto", "zwölf"}}));
    w->kaufrechnung(Variant("4711"));
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_TRUE(answers.asked().back().text.endsWith(u"\r\nzwölf"));

    // A bad vehicle id, unlike a bad price, does not stop the build: the kind still becomes 15.
    // Only the vehicle request is left out, which the check after the loop confirms for all four
    // ids.
    for (const char *id : {"", "../5", "-3", "abc"}) {
        answerContract(contract({{"fzinternid", id}}));
        w->kaufrechnung(Variant("4711"));
        EXPECT_EQ(text(w, "Text1(3)"), u"15") << id;
    }
    EXPECT_TRUE(sent("doGetFahrzeug").empty());
}

TEST_F(Bauer, BlankAndProFormaInvoices) {
    answerContract(contract());
    // The build step is a function because the cases pass different numbers of arguments to
    // makerechneu().
    struct Case {
        const char *what;
        bool force;
        std::function<void(showrechnung *)> build;
        const char *kind;
        const char *label;
        const char *object;
        const char *objectId;
        const char *customer;
    };
    // Without a kind the builder takes 5, unless the setting forces a choice; then kind and label
    // stay empty. A kind passed in is kept even when the setting is on. If a reference comes
    // without an object, the object follows from the kind: kind 3 with 88 gives "mietvertrag" 88,
    // kind 16 with 4711 gives "kaufvertrag" 4711. Without a reference both object boxes stay
    // empty.
    const Case cases[] = {
        {"blank", false, [](showrechnung *w) { w->makerechneu(); }, "5", "Sonstige Rechnung", "",
         "", ""},
        {"blank, kind forced", true, [](showrechnung *w) { w->makerechneu(); }, "", "", "", "", ""},
        {"additional invoice of a purchase contract", true,
         [](showrechnung *w) {
             // In this order: customer, kind, reference number, object and object id. Here the
             // object is named outright and need not be derived from the kind.
             w->makerechneu(Variant("10023"), Variant("16"), Variant("4711"),
                            Variant("kaufvertrag"), Variant("4711"));
         },
         "16", "Zusatzrechnung", "kaufvertrag", "4711", "10023"},
        {"rental kind with reference", false,
         [](showrechnung *w) { w->makerechneu({}, Variant("3"), Variant("88")); }, "3",
         "Mautrechnung", "mietvertrag", "88", ""},
        {"rental kind without reference", false,
         [](showrechnung *w) { w->makerechneu({}, Variant("3")); }, "3", "Mautrechnung", "", "",
         ""},
        {"sales kind with reference", false,
         [](showrechnung *w) { w->makerechneu({}, Variant("16"), Variant("4711")); }, "16",
         "Zusatzrechnung", "kaufvertrag", "4711", ""},
    };
    for (const Case &c : cases) {
        settingsStore().set(QStringLiteral("Mandant:force_invoice_type_select"),
                            Variant(c.force ? "1" : "0"));
        // Each case starts from a loaded invoice, so the empty boxes and the empty list checked
        // below are the builder's work.
        showrechnung *w = load({invoiceRow({{"mwstsatz", "7"}, {"vermerk", "Alt"}})});
        c.build(w);
        EXPECT_EQ(text(w, "Text1(3)"), QLatin1String(c.kind)) << c.what;
        EXPECT_EQ(text(w, "rechnungsart__label"), QString::fromUtf8(c.label)) << c.what;
        EXPECT_EQ(text(w, "object"), QLatin1String(c.object)) << c.what;
        EXPECT_EQ(text(w, "object_id"), QLatin1String(c.objectId)) << c.what;
        EXPECT_EQ(text(w, "Text1(12)"), QLatin1String(c.customer)) << c.what;
        EXPECT_EQ(text(w, "Text1(1)"), u"2024-01-15") << c.what;
        EXPECT_EQ(text(w, "Text1(0)"), u"") << c.what;
        EXPECT_EQ(text(w, "Text1(15)"), u"Dora Demo") << c.what;
        EXPECT_EQ(text(w, "Text4"), u"19") << c.what; // the loaded 7 does not stay
        EXPECT_EQ(text(w, "debitor(2)"), u"") << c.what;
        EXPECT_EQ(list(w)->topLevelItemCount(), 0) << c.what;
        EXPECT_EQ(w->state.stammPositionen, 0);
        EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent") << c.what;
        // The button for choosing the kind is hidden only for kind 16; it also shows while the
        // kind is still empty.
        EXPECT_EQ(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w),
                  QLatin1String(c.kind) != u"16")
            << c.what;
        EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"})) << c.what;
    }
    // The customer's due date, else the login's term.
    EXPECT_EQ(text(editor(), "date_zahlfrist"), u"2024-01-29");
    // Of the six cases only the one with customer 10023 needs the customer's data.
    EXPECT_EQ(sent("getKunde").size(), 1u);
}

// The customer's exemption wins over the 19 in the settings. Both calls use the same editor, and
// the request count stays at 1 after the second, whose number is not a plain one.
TEST_F(Bauer, BlankInvoiceForAnExemptCustomerKeepsItsZero) {
    customer({{"id_steuertyp", "2"}});
    showrechnung *w = editor();
    w->makerechneu(Variant("10023"));
    EXPECT_EQ(text(w, "Text4"), u"0");
    EXPECT_EQ(text(w, "date_zahlfrist"), u"2024-01-25");
    // A customer number that is none is not asked for.
    w->makerechneu(Variant("10023/../1"));
    EXPECT_EQ(sent("getKunde").size(), 1u);
}

// Runs on one editor in turn: a pro-forma invoice without a contract, one from contract 4711, and
// one whose contract is not found.
TEST_F(Bauer, ProFormaWithAndWithoutContract) {
    settingsStore().set(QStringLiteral("Rechnung:Texte:Verkauf"),
                        QStringLiteral("{hersteller} {modell} {kategorie}"));
    answerContract(contract());
    showrechnung *w = load({invoiceRow({{"mwstsatz", "19"}})});
    w->makeproforma();
    EXPECT_EQ(text(w, "Text1(3)"), u"20");
    EXPECT_EQ(text(w, "rechnungsart__label"), u"Pro-Forma");
    // The rate is 0 although the loaded invoice had 19, and it stays 0 further down although the
    // contract has "mwst" 1.
    EXPECT_EQ(text(w, "Text4"), u"0");
    EXPECT_EQ(text(w, "Text1(4)"), u"0");
    EXPECT_EQ(text(w, "object"), u"");
    // Without a contract there is no vehicle row yet, so a fourth tab offers to add one. With a
    // contract the row is filled in and the tab goes.
    EXPECT_EQ(w->tabCount(), 4);
    EXPECT_EQ(tab(w, 3), u"Fahrzeugposition hinzufügen");
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Pro-Forma-Rechnung");
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    EXPECT_TRUE(sent("doGetKaufvertrag").empty());

    w->makeproforma(Variant("4711"));
    EXPECT_EQ(recorded::last(sent("doGetKaufvertrag")).param(QStringLiteral("id_vertrag")),
              u"4711");
    // The contract reply is the only source here. That is why "{kategorie}", a vehicle field,
    // stays in the text and the address is the contract's.
    EXPECT_TRUE(sent("doGetFahrzeug").empty());
    EXPECT_TRUE(sent("getKunde").empty());
    EXPECT_EQ(w->tabCount(), 3);
    EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1);
    ASSERT_EQ(list(w)->topLevelItemCount(), 1);
    EXPECT_EQ(cells(w, 0),
              QStringList({"1", "Stück", "MAN TGX {kategorie}", "1500,00", "1500,00"}));
    const std::pair<const char *, const char *> boxes[] = {
        {"Text1(4)", "4711"},     {"Text1(12)", "10023"},  {"Text1(13)", "NORD-K"},
        {"Text1(2)", "Spedition Nord GmbH"}, {"Text1(9)", "Hafenweg 3"}, {"Text1(16)", "Dänemark"},
        {"object", "kaufvertrag"}, {"object_id", "4711"},  {"Text4", "0"}};
    for (const auto &[box, value] : boxes)
        EXPECT_EQ(text(w, QLatin1String(box)), QString::fromUtf8(value)) << box;
    // The row of a pro-forma invoice is not protected, in contrast to the vehicle row of a sales
    // invoice, and can be deleted.
    clickDelete(w, 0);
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);

    // No contract: the editor as it was.
    w->makeproforma();
    service.on(QStringLiteral("KaufvertragController"), QStringLiteral("doGetKaufvertrag"),
               ztreply::emptyData());
    w->makeproforma(Variant("4712"));
    EXPECT_EQ(w->tabCount(), 4);
    EXPECT_EQ(text(w, "object"), u"");
}

TEST_F(Bauer, RegistryNamesReachTheBuilders) {
    answerContract(contract());
    // An empty argument counts as no contract: the pro-forma kind 20 is set, but no contract is
    // requested.
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("makeproforma"), Variant(""));
    EXPECT_TRUE(sent("doGetKaufvertrag").empty());
    EXPECT_EQ(text(editor(), "Text1(3)"), u"20");
    // Text that is not a plain number never reaches the service, while blanks around a number are
    // accepted. After all three calls just one contract request has gone out.
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("makeproforma"),
                  Variant("47/../11"));
    EXPECT_TRUE(sent("doGetKaufvertrag").empty());
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("makeproforma"), Variant(" 4711 "));
    EXPECT_EQ(sent("doGetKaufvertrag").size(), 1u);
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("makerechneu"));
    EXPECT_EQ(text(editor(), "Text1(3)"), u"5");
    // The "new:" prefix builds in an editor of its own. The shared one therefore keeps kind 5,
    // where a sales invoice would have set 15.
    const QPointer<showrechnung> shared = editor();
    EXPECT_TRUE(windows::call(QStringLiteral("new:showrechnung"), QStringLiteral("kaufrechnung"),
                              Variant("4711")));
    EXPECT_EQ(text(shared, "Text1(3)"), u"5"); // a fresh editor took it
    // Registered as taking an id, these operations have their argument checked as one before it is
    // used.
    for (const char *op : {"kaufrechnung", "makeproforma", "makeMonatsrechnung",
                           "makeQfleetSalesInvoice", "makeQfleetSparepartInvoice"})
        EXPECT_EQ(windows::operationKind(QStringLiteral("new:showrechnung"), QLatin1String(op)),
                  windows::ArgKind::Id)
            << op;
}

// Adds the two replies a monthly invoice is built from: the plan, and the earlier invoice that
// serves as its template.
class Monatsrechnung : public Bauer {
protected:
    // The plan names invoice 4711 and a month written as "yy-mm". The template is marked as
    // printed and has an old due date, so a test can see that neither is carried over.
    void answerPlan(const char *datumLetzte) {
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getGeplanteRechnung"),
                   ztreply::rows({{{"id_rechnung", "4711"}, {"datum_letzte", datumLetzte}}}));
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnung"),
                   ztreply::rows({invoiceRow({{"kopfzeile", "Miete"},
                                              {"is_printed", "1"},
                                              {"date_zahlfrist", "2023-12-01"}})}));
    }
};

TEST_F(Monatsrechnung, PeriodOfThePlansMonth) {
    struct Case {
        const char *datumLetzte;
        const char *von;
        const char *bis;
    };
    // The period runs from the first to the last day of the month. February gives 29 days in 2024,
    // a leap year, and 28 in 2023; December ends within its own year.
    const Case cases[] = {{"24-05", "2024-05-01", "2024-05-31"},
                          {"24-02", "2024-02-01", "2024-02-29"},
                          {"23-02", "2023-02-01", "2023-02-28"},
                          {"24-12", "2024-12-01", "2024-12-31"}};
    for (const Case &c : cases) {
        answerPlan(c.datumLetzte);
        showrechnung *w = editor();
        // 40000 is too large for a signed 16-bit number, so the check below shows that the id is
        // passed on uncut.
        w->makeMonatsrechnung(Variant("40000"));
        EXPECT_EQ(recorded::last(sent("getGeplanteRechnung")).param(QStringLiteral("id")),
                  u"40000");
        EXPECT_EQ(text(w, "Text3(0)"), QLatin1String(c.von)) << c.datumLetzte;
        EXPECT_EQ(text(w, "Text3(1)"), QLatin1String(c.bis)) << c.datumLetzte;
        // The month is added as a second line under the template's text: "24-05" gives "Miete" and
        // then "Abrechnungszeitraum 24-05".
        EXPECT_EQ(text(w, "Text1(14)"),
                  QStringLiteral("Miete\r\nAbrechnungszeitraum ") + QLatin1String(c.datumLetzte));
        // Position and header text come from the template, but numbers, date and due date are new.
        // The due date is 2024-01-15 plus the session's 14 days, not the template's 2023-12-01.
        EXPECT_EQ(text(w, "Text1(0)"), u"");
        EXPECT_EQ(text(w, "rechnungnr_frei"), u"");
        EXPECT_EQ(text(w, "Text1(1)"), u"2024-01-15");
        EXPECT_EQ(text(w, "date_zahlfrist"), u"2024-01-29");
        EXPECT_EQ(list(w)->topLevelItemCount(), 1);
        EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
        EXPECT_FALSE(control<QCheckBox>(w, "is_printed")->isChecked());
        // The editor remembers that it came from a plan, and for which month, because the plan is
        // reported only when the invoice is saved.
        EXPECT_TRUE(w->state.geplanteRechnungAktiv);
        EXPECT_EQ(w->state.geplanteDatumLetzte, QLatin1String(c.datumLetzte));
    }
}

// The first save receives number 4800 and then reports plan id, month and that number with
// "setGeplanteRechnung". The second save must not report again, or the plan would be booked twice
// for one month.
TEST_F(Monatsrechnung, TwoSavesReportOnceWithTheWholePlanId) {
    answerPlan("24-05");
    service.on(QStringLiteral("RechnungController"), QStringLiteral("doSaveRechnung"),
               ztreply::rows({{{"rechnungsnummer", "4800"}, {"rechnungnr_frei", "20240100"}}}));
    service.on(QStringLiteral("RechnungController"), QStringLiteral("setGeplanteRechnung"),
               ztreply::emptyData());
    showrechnung *w = editor();
    w->makeMonatsrechnung(Variant("40000"));
    w->toolbarClick(QStringLiteral("Speichern"));
    w->toolbarClick(QStringLiteral("Speichern"));
    const auto plans = sent("setGeplanteRechnung");
    // This has to be fatal, since the lines below read the first entry.
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(recorded::at(plans, 0).param(QStringLiteral("id")), u"40000");
    EXPECT_EQ(recorded::at(plans, 0).param(QStringLiteral("datum_letzte")), u"24-05");
    EXPECT_EQ(recorded::at(plans, 0).param(QStringLiteral("id_neu")), u"4800");
}

// An invoice is loaded first, so there is content that a failed build could damage.
TEST_F(Monatsrechnung, NoPlanOrABadMonthChangesNothing) {
    showrechnung *w = load({invoiceRow()});
    service.on(QStringLiteral("RechnungController"), QStringLiteral("getGeplanteRechnung"),
               ztreply::emptyData());
    w->makeMonatsrechnung(Variant("7"));
    // These are a month without a dash, a month 13, a month of one digit and an empty one. Each
    // brings a message that ends with the raw text; for the empty one that is just the line break.
    for (const char *bad : {"2405", "24-13", "24-5", ""}) {
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getGeplanteRechnung"),
                   ztreply::rows({{{"id_rechnung", "4712"}, {"datum_letzte", bad}}}));
        w->makeMonatsrechnung(Variant("7"));
        EXPECT_TRUE(answers.asked().back().text.endsWith(QStringLiteral("\r\n") + QLatin1String(bad))) << bad;
    }
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_EQ(text(w, "rechnungnr_frei"), u"20240017");
    EXPECT_FALSE(w->state.geplanteRechnungAktiv);
    // The four messages belong to the four bad months; the missing plan brings none.
    EXPECT_EQ(answers.asked().size(), 4u);
    // The single request is the one from load(). The month is checked before the template is
    // fetched, so invoice 4712 is never asked for.
    EXPECT_EQ(sent("getRechnung").size(), 1u);
}

// The distribution edition's orders over the REST side.
class Auftragsrechnung : public Bauer {
protected:
    // The REST side needs its own address, user name and password, and a CA file that matches the
    // test server. The base SetUp must come first, because it creates the settings store written
    // to here.
    void SetUp() override {
        Bauer::SetUp();
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        credentials().setPassword(QStringLiteral("p"));
        // A tenant leads to customer 10077, whereas an order that names its customer uses 10023.
        // The id in the customer request thus shows which way was taken.
        service.on(QStringLiteral("mandant"), QStringLiteral("doGetMandant"),
                   ztreply::rows({{{"kundennr", "10077"}}}));
    }
    // Password and saved CA file are not part of the session that the base class resets, so they
    // have to be removed here or they would reach later tests.
    void TearDown() override {
        credentials().clear();
        deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
        Bauer::TearDown();
    }
    // The fresh editor a registry call made.
    showrechnung *built() {
        // Searches all widgets, not just top-level ones, since a shown editor may sit inside the
        // main window. The shared editor is skipped, and null is returned if there is no other, so
        // callers check for it.
        showrechnung *last = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *r = qobject_cast<showrechnung *>(w); r && r != ZTWindow::sharedIfOpen<showrechnung>())
                last = r;
        return last;
    }
    RestServer rest;
};

TEST_F(Auftragsrechnung, SparePartOrderSkipsInvoicedPositions) {
    // The three positions cover "invoiced" as false, as true and left out; left out counts as not
    // yet invoiced.
    rest.script("GET", "/api/qfleet/spareparts/order/12",
                {200, R"({"customer":{"id":10023},"orderNumber":"SP-12","clerk":"Frau Berg",
                   "customerReference":"PO-9","orderPositions":[
                   {"invoiced":false,"quantity":2.5,"plovex":"P-1","label":"Filter","price":12.35,"id":501},
                   {"invoiced":true,"quantity":1,"plovex":"P-2","label":"Alt","price":1,"id":502},
                   {"quantity":3.5,"plovex":"P-3","label":"Dichtung","price":0.1,"id":503}]})",
                 "application/json", {}});
    showrechnung *w = editor();
    w->makeQfleetSparepartInvoice(Variant("12"));
    // The order names its customer directly, so no tenant has to be looked up.
    EXPECT_TRUE(sent("doGetMandant").empty());
    EXPECT_EQ(recorded::last(sent("getKunde")).param(QStringLiteral("id_kunde")), u"10023");
    ASSERT_EQ(list(w)->topLevelItemCount(), 2);
    // Halves are rounded to the even number before multiplying: 2.5 becomes 2 and 2 x 12.35 gives
    // 24,7, while 3.5 becomes 4 and 4 x 0.1 gives 0,4. The last cell keeps the id of the order
    // position.
    EXPECT_EQ(cells(w, 0), QStringList({"2", "P-1", "Filter", "12,35", "24,7", "0", "501"}));
    EXPECT_EQ(cells(w, 1), QStringList({"4", "P-3", "Dichtung", "0,1", "0,4", "0", "503"}));
    const std::pair<const char *, const char *> boxes[] = {
        {"Text1(4)", "SP-12"}, {"debitor(0)", "Frau Berg"}, {"debitor(1)", "PO-9"},
        {"Text1(15)", "Dora Demo"}, {"Text1(1)", "2024-01-15"}, {"Text1(3)", ""},
        {"object", "qfleet_spare_part_order"}, {"object_id", "12"}};
    for (const auto &[box, value] : boxes)
        EXPECT_EQ(text(w, QLatin1String(box)), QString::fromUtf8(value)) << box;
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    // An order does not determine the kind, so its box is still empty and saving stops with a
    // request to choose one.
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(answers.asked().back().text, u"Bitte wählen Sie die Rechnungsart aus.");
}

// Without a customer in the order the way goes from tenant 4 to its customer number 10077 and on
// to that customer's data. As the only position is already invoiced, the list stays empty.
TEST_F(Auftragsrechnung, SparePartOrderOfATenantAllInvoiced) {
    rest.script("GET", "/api/qfleet/spareparts/order/13",
                {200, R"({"mandant":{"id":4},"orderNumber":"SP-13","orderPositions":[
                   {"invoiced":true,"quantity":1,"plovex":"P","label":"A","price":1,"id":1}]})",
                 "application/json", {}});
    showrechnung *w = editor();
    w->makeQfleetSparepartInvoice(Variant("13"));
    EXPECT_EQ(recorded::last(sent("doGetMandant")).param(QStringLiteral("mandantid")), u"4");
    EXPECT_EQ(recorded::last(sent("getKunde")).param(QStringLiteral("id_kunde")), u"10077");
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_EQ(text(w, "Text1(21)"), u"0,00");
    // A kind is filled in first, so that the message about a missing kind cannot come in place of
    // the one about missing positions.
    w->setBoxText(QStringLiteral("Text1(3)"), QStringLiteral("5"));
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(answers.asked().back().text, u"Sie müssen mindestens eine Position hinterlegen!");
}

TEST_F(Auftragsrechnung, TruckOrderKeepsTheJsonOrder) {
    // This order type takes two requests, one for the header and one for the positions, and gives
    // the tenant as a plain number.
    rest.script("GET", "/api/qfleet/orders/21",
                {200, R"({"id_order_mandant":4,"orderNumber":"NT-21","clerk":"Herr Ost"})",
                 "application/json", {}});
    rest.script("GET", "/api/qfleet/orders/21/invoice/positions",
                {200, R"([{"count":1,"article":"Stück","description":"Sattelzug","price":98000.5},
                         {"count":2,"article":"Stück","description":"Reifen","price":450}])",
                 "application/json", {}});
    // Called through the registry with "new:", the builder works in a separate editor, which
    // built() then finds.
    EXPECT_TRUE(windows::call(QStringLiteral("new:showrechnung"),
                              QStringLiteral("makeQfleetSalesInvoice"), Variant("21")));
    showrechnung *w = built();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(recorded::last(sent("doGetMandant")).param(QStringLiteral("mandantid")), u"4");
    ASSERT_EQ(list(w)->topLevelItemCount(), 2);
    // Prices show a decimal comma and no added zeros, and the total is count times price: 2 x 450
    // gives 900. These positions have no id, so the last cell is empty.
    EXPECT_EQ(cells(w, 0), QStringList({"1", "Stück", "Sattelzug", "98000,5", "98000,5", "0", ""}));
    EXPECT_EQ(cells(w, 1), QStringList({"2", "Stück", "Reifen", "450", "900", "0", ""}));
    EXPECT_EQ(text(w, "Text1(4)"), u"NT-21");
    EXPECT_EQ(text(w, "debitor(0)"), u"Herr Ost");
    EXPECT_EQ(text(w, "object"), u"qfleet_order");
    EXPECT_EQ(text(w, "object_id"), u"21");
}

TEST_F(Auftragsrechnung, FailuresStopTheBuild) {
    // Positions refused: the header stays, no rows, state New.
    rest.script("GET", "/api/qfleet/orders/22",
                {200, R"({"id_order_mandant":4,"orderNumber":"NT-22","clerk":"Herr Ost"})",
                 "application/json", {}});
    // The header is filled before the positions are requested, so a failure here leaves a header
    // without rows, and saving stays enabled.
    rest.script("GET", "/api/qfleet/orders/22/invoice/positions",
                {500, R"({"message":"kaputt"})", "application/json", {}});
    showrechnung *w = editor();
    w->makeQfleetSalesInvoice(Variant("22"));
    EXPECT_EQ(text(w, "Text1(4)"), u"NT-22");
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));

    // No order, a tenant id that is none, an order id that is none: nothing.
    rest.script("GET", "/api/qfleet/orders/23", {404, "{}", "application/json", {}});
    // This order is found, but its tenant id is not a plain number. The build has to stop before
    // the header is filled, or the box would show "NT-24".
    rest.script("GET", "/api/qfleet/orders/24",
                {200, R"({"id_order_mandant":"4/../1","orderNumber":"NT-24"})", "application/json",
                 {}});
    // Each id goes through both builders. The order number "NT-22" from the build above stays in
    // its box as long as none of them gets as far as the header.
    for (const char *id : {"23", "24", "7/../1", "-2"}) {
        w->makeQfleetSalesInvoice(Variant(id));
        w->makeQfleetSparepartInvoice(Variant(id));
        EXPECT_EQ(text(w, "Text1(4)"), u"NT-22") << id;
    }
    EXPECT_TRUE(rest.requestsTo("/api/qfleet/orders/7/../1").empty());
    // The one tenant request belongs to order 22; the malformed tenant id of order 24 was never
    // sent.
    EXPECT_EQ(sent("doGetMandant").size(), 1u);
}

} // namespace
