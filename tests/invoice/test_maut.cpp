/*
 * Checks how make_maut_rech builds a toll invoice from a contract's open trips and what saving it
 * sends. SetUp scripts the replies for customer, trips, date range and fee scale; a test replaces
 * single replies or settings, runs build() and reads rows, boxes and recorded requests. The trips'
 * sum gives the first row, the customer's fee terms a possible second one. The trip ids stay with
 * the window until a save links them to the new invoice number. Replies and settings must be in
 * place before build(), because its results are read right after it returns.
 */
#include "invoice_fixture.h"

#include "rental/contracts/contractcalls.h"
#include "support/recorded.h"

namespace {

using ztreply::Row;

class Mautrechnung : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        session().userFullName = QStringLiteral("Dora Demo");
        customer({});
        openTrips("300.00");
        service.on(QStringLiteral("MautController"), QStringLiteral("getOpenDateRange"),
                   ztreply::rows({{{"von", "2024-01-02"}, {"bis", "2024-01-31"}}}));
        service.on(QStringLiteral("OptionenController"), QStringLiteral("getMautStaffelung"),
                   ztreply::rows({{{"staffel1", "10"}, {"staffel2", "25"}}}));
    }
    // Scripting getKunde again replaces the earlier reply, so a test can change single fields
    // after SetUp. The three maut_betrag values are the fees for the three steps of the scale.
    void customer(const Row &changes) {
        Row row = {{"firma", "Spedition Nord GmbH"}, {"zahlungsziel", "10"},
                   {"id_steuertyp", "0"},         {"zahlt_maut", "1"},
                   {"maut_betrag_1", "5,00"},     {"maut_betrag_2", "7,50"},
                   {"maut_betrag_3", "12,00"}};
        for (const auto &[n, v] : changes)
            set(row, n, v);
        service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                   ztreply::rows({row}));
    }
    // Each trip row repeats the same summe, which is the total and not a share: two trips with
    // 300.00 give an invoice row of 300,00, not 600,00.
    void openTrips(const char *summe, const QStringList &ids = {"91", "92"}) {
        std::vector<Row> rows;
        for (const QString &id : ids)
            rows.push_back({{"id", id}, {"summe", summe}});
        service.on(QStringLiteral("MautController"), QStringLiteral("getOpenPositionsForContract"),
                   ztreply::rows(rows));
    }
    // Returned as a shared pointer because the registry test passes it inside a Variant; build()
    // hands over the object itself.
    static std::shared_ptr<MautRechnungArgs> args(const char *vertragsnr = "815",
                                                  const char *zahlweise = "1") {
        auto a = std::make_shared<MautRechnungArgs>();
        a->kdnr = Variant("10023");
        a->vertragsnr = Variant(vertragsnr);
        a->intern = Variant(0);
        a->besteller = Variant("Herr Ost");
        a->bestellnr = Variant("B-7");
        a->vermerk = Variant("Maut Januar");
        a->kennzeichen = Variant("HH-ZT 815");
        a->zahlweise = Variant(zahlweise);
        return a;
    }
    showrechnung *build(const char *vertragsnr = "815", const char *zahlweise = "1") {
        showrechnung *w = editor();
        w->make_maut_rech(*args(vertragsnr, zahlweise));
        return w;
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView1"); }
    // The first setting switches from the scale to a percentage of the toll. An empty max leaves
    // the fee uncapped.
    void percentage(const char *prozent, const char *max) {
        settingsStore().set(QStringLiteral("Mandant:maut_ba_prozentual"), Variant("1"));
        settingsStore().set(QStringLiteral("Mandant:maut_ba_prozent"), Variant(prozent));
        settingsStore().set(QStringLiteral("Mandant:maut_ba_max"), Variant(max));
    }
};

TEST_F(Mautrechnung, FeeByScaleOrPercentage) {
    struct Case {
        const char *what;
        bool percent;
        const char *max;
        const char *summe;
        bool scaleAnswer;
        const char *fee; // "" for no fee row
    };
    // The steps 10 and 25 are lower bounds: 9.99 costs the first amount, 10.00 already the second,
    // 25.00 the third. By percentage, 5 % of 500.00 is 25,00 and is cut to the maximum of 20,00; 5
    // % of 0.50 is 2.5 cents, which round to the even 2.
    const Case cases[] = {
        {"scale, below the first step", false, "", "9.99", true, "5,00"},
        {"scale, on the first step", false, "", "10.00", true, "7,50"},
        {"scale, below the second", false, "", "24.99", true, "7,50"},
        {"scale, on the second", false, "", "25.00", true, "12,00"},
        {"scale without an answer", false, "", "12.00", false, "7,50"},
        {"scale, nothing open", false, "", "0", true, ""},
        {"5 %", true, "20", "300.00", true, "15,00"},
        {"5 %, capped", true, "20", "500.00", true, "20,00"},
        {"5 %, small", true, "20", "10.00", true, "0,50"},
        {"5 %, no maximum", true, "", "500.00", true, "25,00"},
        {"5 %, half a cent to even", true, "20", "0.50", true, "0,02"},
    };
    for (const Case &c : cases) {
        // Settings outlive a case, so the switch is written in both branches and not only when it
        // is turned on.
        if (c.percent)
            percentage("5", c.max);
        else
            settingsStore().set(QStringLiteral("Mandant:maut_ba_prozentual"), Variant("0"));
        service.on(QStringLiteral("OptionenController"), QStringLiteral("getMautStaffelung"),
                   c.scaleAnswer ? ztreply::rows({{{"staffel1", "10"}, {"staffel2", "25"}}})
                                 : ztreply::emptyData());
        openTrips(c.summe);
        showrechnung *w = build();
        const int rows = list(w)->topLevelItemCount();
        // The toll row is present even when nothing is open, so only the fee decides between one
        // row and two. The check has to stop the test, since row 1 is read next.
        ASSERT_EQ(rows, *c.fee ? 2 : 1) << c.what;
        if (*c.fee)
            EXPECT_EQ(cells(w, 1), QStringList({"1", "Pauschal",
                                                "Bearbeitungsgebühr für Mautabrechnung", c.fee,
                                                c.fee}))
                << c.what;
    }
}

TEST_F(Mautrechnung, CustomerWithoutFeeAsksNoScale) {
    percentage("5", "20");
    // Percentage mode is on and would yield 15,00 for the 300.00 of open trips, but zahlt_maut 0
    // comes first and leaves only the toll row.
    customer({{"zahlt_maut", "0"}});
    showrechnung *w = build();
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
    EXPECT_TRUE(sent("getMautStaffelung").empty());
}

TEST_F(Mautrechnung, BuildFillsTheTollInvoice) {
    settingsStore().set(QStringLiteral("Mandant:maut_ba_einheit"), Variant("Stück"));
    // Starting from a loaded invoice with its own note and a rate of 7 shows that the build leaves
    // nothing behind: the note becomes Maut Januar and the rate 19.
    showrechnung *w = load({invoiceRow({{"vermerk", "Alt"}, {"mwstsatz", "7"}})});
    w->make_maut_rech(*args());
    for (const char *action : {"getOpenPositionsForContract", "getOpenDateRange"}) {
        ASSERT_EQ(sent(action).size(), 1u) << action;
        EXPECT_EQ(parameters(recorded::at(sent(action), 0)), QStringList({"id_mietvertrag"}));
        EXPECT_EQ(recorded::at(sent(action), 0).param(QStringLiteral("id_mietvertrag")), u"815");
    }
    EXPECT_EQ(recorded::last(sent("getKunde")).param(QStringLiteral("id_kunde")), u"10023");
    ASSERT_EQ(list(w)->topLevelItemCount(), 2);
    EXPECT_EQ(cells(w, 0),
              QStringList({"1", "Maut",
                           "Mautabrechnung vom 2024-01-02 bis 2024-01-31\r\nAufstellung lt. "
                           "Einzelfahrtennachweis TollCollect zu Kennzeichen HH-ZT 815",
                           "300,00", "300,00"}));
    EXPECT_EQ(cells(w, 1)[1], u"Stück");
    // The due date is the pinned day plus the customer's 10 days, 2026-12-29. The two Text3 boxes
    // stay empty although a date range was fetched; it goes into the row text, and its end into
    // mietKontext.
    const std::pair<const char *, const char *> boxes[] = {
        {"Text1(0)", ""},         {"rechnungnr_frei", ""},     {"Text1(3)", "3"},
        {"Text1(4)", "815"},      {"Text1(15)", "Dora Demo"},  {"debitor(0)", "Herr Ost"},
        {"debitor(1)", "B-7"},    {"debitor(2)", "Maut Januar"}, {"object", "mietvertrag"},
        {"object_id", "815"},     {"Text3(0)", ""},            {"Text3(1)", ""},
        {"Text4", "19"},          {"Text1(1)", "2026-12-19"},  {"date_zahlfrist", "2026-12-29"}};
    for (const auto &[box, value] : boxes)
        EXPECT_EQ(text(w, QLatin1String(box)), QString::fromUtf8(value)) << box;
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Mautrechnung");
    EXPECT_FALSE(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w));
    EXPECT_EQ(w->state.mietKontext.abrechnungbis, u"2024-01-31");
    EXPECT_TRUE(w->toolbarButton(QStringLiteral("Speichern"))->isEnabled());
    EXPECT_FALSE(w->toolbarButton(QStringLiteral("printmaut"))->isEnabled());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(Mautrechnung, CashWarnsOnceAndKeepsCash) {
    showrechnung *w = build("815", "2");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, u"Zahlungsweise prüfen");
    // The low four bits hold the button set, so the mask drops icon and default button flags
    // before comparing.
    EXPECT_EQ(answers.asked()[0].buttons & 0xF, ZTBox::vbOKOnly);
    EXPECT_EQ(control<QComboBox>(w, "id_zahlart")->currentIndex(), 2);
}

TEST_F(Mautrechnung, SaveLinksTheKeptTripsOnce) {
    // The reply carries two numbers. The link request must use rechnungsnummer, 4800, and not
    // rechnungnr_frei.
    service.on(QStringLiteral("RechnungController"), QStringLiteral("doSaveRechnung"),
               ztreply::rows({{{"rechnungsnummer", "4800"}, {"rechnungnr_frei", "2026-0100"}}}));
    service.on(QStringLiteral("MautController"), QStringLiteral("setRechnungForEinzelfahrten"),
               ztreply::rows({{{"ok", "1"}}}));
    build(); // the first build's trips are replaced
    openTrips("300.00", {"93", "94", "95"});
    showrechnung *w = build();
    // The customer row scripted here has no kdnr, so the number is entered by hand; a save without
    // a customer is refused.
    w->setBoxText(QStringLiteral("Text1(12)"), QStringLiteral("10023"));
    w->toolbarClick(QStringLiteral("Speichern"));
    ASSERT_EQ(sent("setRechnungForEinzelfahrten").size(), 1u);
    const ClientRequest link = recorded::at(sent("setRechnungForEinzelfahrten"), 0);
    EXPECT_EQ(link.values(QStringLiteral("id_einzelfahrt[]")), QStringList({"93", "94", "95"}));
    EXPECT_EQ(link.param(QStringLiteral("id_rechnung")), u"4800");
    EXPECT_EQ(link.param(QStringLiteral("id_mietvertrag")), u"815");
    // Linked trips are dropped from the window. If they stayed, the next save would assign them to
    // another invoice.
    EXPECT_FALSE(w->state.mautFahrten);
    // A new kind-3 invoice in the same window links nothing of the old build.
    w->makerechneu(Variant("10023"), Variant("3"));
    w->addRechnungPositionEinzel(Variant(1), Variant("Maut"), Variant("Nachtrag"), Variant(5),
                                 Variant());
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(sent("setRechnungForEinzelfahrten").size(), 1u);
}

TEST_F(Mautrechnung, EmptyContractAsksForNoTrips) {
    // Without a contract number neither trips nor dates are requested. The toll row is still
    // written, with 0,00, and the invoice is tied to no object.
    showrechnung *w = build("");
    EXPECT_TRUE(sent("getOpenPositionsForContract").empty());
    EXPECT_TRUE(sent("getOpenDateRange").empty());
    EXPECT_FALSE(w->state.mautFahrten);
    EXPECT_EQ(text(w, "object"), u"");
    EXPECT_EQ(text(w, "object_id"), u"");
    EXPECT_EQ(cells(w, 0)[3], u"0,00");
}

TEST_F(Mautrechnung, FailedRequestsKeepTheFallbacks) {
    for (const char *action : {"getOpenPositionsForContract", "getOpenDateRange"})
        service.on(QStringLiteral("MautController"), QLatin1String(action),
                   ztreply::error(5, QStringLiteral("Fehler")));
    service.on(QStringLiteral("OptionenController"), QStringLiteral("getMautStaffelung"),
               ztreply::error(5, QStringLiteral("Fehler")));
    // Each of the three failing requests reports one error and the build goes on with a sum of 0
    // and empty dates, which is why nothing stands after vom and bis.
    showrechnung *w = build();
    EXPECT_EQ(shown.errors.size(), 3u);
    ASSERT_EQ(list(w)->topLevelItemCount(), 1); // sum 0: no fee in scale mode
    EXPECT_EQ(cells(w, 0)[2],
              u"Mautabrechnung vom  bis \r\nAufstellung lt. Einzelfahrtennachweis TollCollect zu "
              u"Kennzeichen HH-ZT 815");
    EXPECT_EQ(cells(w, 0)[3], u"0,00");
}

TEST_F(Mautrechnung, ThroughTheRegistryAndThePrint) {
    // The registry finds the method by window and method name and unpacks the arguments from the
    // Variant. Kind 3 in the box shows that the call arrived.
    EXPECT_TRUE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("make_maut_rech"),
                              Variant(args())));
    EXPECT_EQ(text(editor(), "Text1(3)"), u"3");
}

} // namespace
