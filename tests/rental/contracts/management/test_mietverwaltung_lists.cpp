/*
 * Drives the contract window through its list pages and invoice buttons, and checks what it asks
 * the service, what rows it shows and what it hands to other windows. A test first scripts replies
 * on service, then opens a window with displayed(), switches TabStrip1 or clicks a button, and
 * reads back widgets, requestsOf() and answers. Where other windows are involved, recordCallees()
 * has to run before the click: it puts recorders in their place, which append to calls in the
 * order they are reached. Recorders and replies last for a whole test, so looping tests clear
 * calls before each case.
 */
#include "rental/contracts/management/mietverwaltung_fixture.h"

#include "rental/contracts/contractcalls.h"
#include "rental/contracts/registration.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The calls the contract window makes on other windows, in order.
struct Call {
    // The bare operation name for the invoice editor, "open" for opening it and "run" for the
    // invoice run, so one list shows the order across different windows.
    QString name;
    // Stays empty for "open", which passes no argument. For the editor operations it holds an
    // argument object that argOf() unpacks.
    Variant arg;
};

class MietverwaltungLists : public MietverwaltungTest {
protected:
    void SetUp() override {
        MietverwaltungTest::SetUp();
        // A default-constructed QLocale copies the current default. It is read after the base
        // set-up, so it is the locale as that left it.
        previousLocale = QLocale();
    }
    void TearDown() override {
        // Restored before the base tear-down. The default locale belongs to the whole process, so
        // a changed one would carry over into later tests.
        QLocale::setDefault(previousLocale);
        MietverwaltungTest::TearDown();
    }
    // The invoice editor, the invoice run and the transfer window as recorders.
    void recordCallees() {
        // The lambda copies op, because the loop variable is gone by the time the window calls. It
        // also keeps this, so a recorder is only usable while the fixture lives.
        for (const char *op : {"mietrechnung", "addRechnungPositionZeitraum",
                               "addRechnungPositionEinzel", "make_maut_rech"})
            windows::registerOperation("showrechnung", QLatin1String(op), windows::ArgKind::Text,
                                       [this, op](const Variant &a) {
                                           calls.push_back({QLatin1String(op), a});
                                       });
        windows::registerOpener("showrechnung", [this] {
            calls.push_back({QStringLiteral("open"), {}});
        });
        // The invoice run takes a plain id, not an argument object, so tests read its argument
        // with toString() and not through argOf().
        windows::registerOperation("new:Rechnungslauf", "makeMautrechnungForContract",
                                   windows::ArgKind::Id, [this](const Variant &a) {
                                       calls.push_back({QStringLiteral("run"), a});
                                   });
    }
    // Drops the arguments, so that a whole sequence can be compared with an expected list in one
    // check.
    QStringList callNames() const {
        QStringList out;
        for (const Call &c : calls)
            out << c.name;
        return out;
    }
    // The index is the position in calls, so it follows the order in which the window made them:
    // after a rent invoice with components, 0 is the invoice and 1 the first position. An index
    // past the end gives null, which a test can assert on.
    template <class T> std::shared_ptr<T> argOf(size_t i) const {
        return i < calls.size() ? calls[i].arg.objectAs<T>() : nullptr;
    }
    // Reads the top-level rows from top to bottom, so comparing the result checks the sort order
    // and the number of rows as well as the texts.
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    QLocale previousLocale;
    // Filled by the recorders from recordCallees() and read by index. A test that clicks more than
    // once clears it in between, or the indexes would still point at the earlier click.
    std::vector<Call> calls;
};

// Builds one row of the invoice list reply. The id differs from the visible number on purpose:
// invoice("R1", ...) gets the id "id-R1", so a test can tell whether a row carries the number or
// the id.
ztreply::Row invoice(const char *nr, const char *ab, const char *bis, const char *datum) {
    return {{"rechnungnr_frei", nr},
            {"art", "Miete"},
            {"endbetrag", "100.00"},
            {"ab", ab},
            {"bis", bis},
            {"datum", datum},
            {"mandant", "Demo"},
            {"rechnungsnr", QStringLiteral("id-") + QLatin1String(nr)}};
}

// The period runs from the smallest start to the largest end, whatever order the rows come in.
// With March first and January second it is 2024-01-01 to 2024-03-31, although February is not
// covered.
TEST_F(MietverwaltungLists, TheInvoiceListAndThePeriodItCovers) {
    struct Case {
        const char *name;
        std::vector<ztreply::Row> rows;
        const char *from, *to;
    };
    // In the second case "0000-00-00" is ignored and the end comes from R2. The last two cases
    // differ: rows without usable dates show "---", while no rows at all leave both fields blank.
    const Case cases[] = {
        {"earliest start, latest end; a gap goes unnoticed",
         {invoice("R3", "2024-03-01", "2024-03-31", "2024-04-01"),
          invoice("R1", "2024-01-01", "2024-01-31", "2024-02-01")},
         "2024-01-01",
         "2024-03-31"},
        {"an end that is no date is skipped",
         {invoice("R1", "2024-01-01", "0000-00-00", "2024-02-01"),
          invoice("R2", "2024-02-01", "2024-02-29", "2024-03-01")},
         "2024-01-01",
         "2024-02-29"},
        {"only invoices without a start", {invoice("Z1", "", "", "2024-02-15")}, "---", "---"},
        {"no invoices", {}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case without rows is answered with emptyData(), not with a row list of length zero.
        // The reply must be in place before the page is opened.
        service.on("Mietvertrag", "doGetInvoiceList",
                   c.rows.empty() ? ztreply::emptyData() : ztreply::rows(c.rows));
        Mietverwaltung *w = displayed(kShownContract);
        // Page 1 loads the invoices when it comes to the front. Leaving and returning loads them
        // again, so a list that was not emptied first would show four rows in the first case
        // instead of two.
        w->TabStrip1->setCurrentIndex(1);
        w->TabStrip1->setCurrentIndex(0);
        w->TabStrip1->setCurrentIndex(1); // twice: no row twice
        EXPECT_EQ(w->ListView2->topLevelItemCount(), int(c.rows.size()));
        EXPECT_EQ(w->Text3[0]->text().toStdString(), c.from);
        EXPECT_EQ(w->Text3[1]->text().toStdString(), c.to);
        const auto sent = requestsOf("Mietvertrag", "doGetInvoiceList");
        // Stops the test if nothing was sent, because the next line takes the last element.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(recorded::last(sent).param("id_mietvertrag"), "4711");
        w->closeWindow();
    }
    // Sorted by invoice date, the tag is the invoice id.
    service.on("Mietvertrag", "doGetInvoiceList",
               ztreply::rows({invoice("R3", "2024-03-01", "2024-03-31", "2024-04-01"),
                              invoice("R1", "2024-01-01", "2024-01-31", "2024-02-01")}));
    Mietverwaltung *w = displayed(kShownContract);
    w->TabStrip1->setCurrentIndex(1);
    // The reply has R3 first, but R1 is dated 2024-02-01 and R3 2024-04-01, so the window has to
    // put them in order itself.
    EXPECT_EQ(joined(column(w->ListView2, 0)), "R1 R3");
    EXPECT_EQ(itemTag(w->ListView2->topLevelItem(0)), "id-R1");
}

// Three windows are open: one without a contract, one with 4711 and one with 4712. The update
// names 4711, so a single request has to come out of it.
TEST_F(MietverwaltungLists, RechupdateReachesOnlyTheWindowsShowingThatContract) {
    // The update is called by window and operation name, so the contract windows' own operations
    // are registered first.
    rentalcontracts::registerWindows();
    service.on("Mietvertrag", "doGetInvoiceList", ztreply::emptyData());
    Mietverwaltung *empty = openWindow();
    Mietverwaltung *a = displayed(kShownContract);
    Mietverwaltung *b = displayed(merged(kShownContract, {{"vertragsnr", "4712"}}));
    // Were the second window to show 4711 as well, two requests would be right and the count below
    // would prove nothing.
    ASSERT_EQ(b->vertragsnr->text(), "4712");
    ASSERT_TRUE(windows::call("Mietverwaltung", "rechupdate", Variant("4711")));
    auto sent = requestsOf("Mietvertrag", "doGetInvoiceList");
    // No test step has opened the invoice page, so the one request comes from the update. A second
    // one would mean that the window with 4712 had answered too.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(recorded::at(sent, 0).param("id_mietvertrag"), "4711");
    // An empty number does nothing.
    empty->rechupdate();
    EXPECT_EQ(requestsOf("Mietvertrag", "doGetInvoiceList").size(), 1u);
    (void)a;
}

// Page 1 stays in front while another contract is loaded, so no page change triggers the loading.
// Without a reload the invoices of 4711 would remain under contract 4712.
TEST_F(MietverwaltungLists, ADisplayWithTheInvoicePageInFrontReloadsItsList) {
    service.on("Mietvertrag", "doGetInvoiceList",
               ztreply::rows({invoice("R1", "2024-01-01", "2024-01-31", "2024-02-01")}));
    Mietverwaltung *w = displayed(kShownContract);
    w->TabStrip1->setCurrentIndex(1);
    // Both replies are exchanged before the second contract is shown, since showing it fetches the
    // contract and the list. The empty list makes a left-over R1 visible as a wrong row count.
    service.on("Mietvertrag", "doGetContract",
               row(merged(kShownContract, {{"vertragsnr", "4712"}})));
    service.on("Mietvertrag", "doGetInvoiceList", ztreply::emptyData());
    w->showmietvertrag("4712");
    EXPECT_EQ(w->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 0);
    EXPECT_EQ(recorded::last(requestsOf("Mietvertrag", "doGetInvoiceList")).param("id_mietvertrag"),
              "4712");
}

TEST_F(MietverwaltungLists, TripColours) {
    // The invoice number is looked at first: above zero gives green, even with contract -1, as in
    // "3" and "-1". Otherwise the contract decides: 4711 is black, -1 is blue, and 0 or nothing is
    // red. An invoice text that is no number, such as "x", counts as no invoice.
    const std::tuple<const char *, const char *, QColor> cases[] = {
        {"0", "4711", QColor(0, 0, 0)}, {"17", "4711", QColor(0, 255, 0)},
        {"", "-1", QColor(0, 0, 255)},  {"0", "0", QColor(255, 0, 0)},
        {"x", "", QColor(255, 0, 0)},   {"3", "-1", QColor(0, 255, 0)}};
    for (const auto &[rechnung, vertrag, colour] : cases) {
        SCOPED_TRACE(std::string(rechnung) + "/" + vertrag);
        EXPECT_EQ(Mietverwaltung::tripColour(rechnung, vertrag), colour);
    }
}

TEST_F(MietverwaltungLists, TollTripsAreListedColouredAndSummed) {
    service.on("MautController", "getEinzelfahrten",
               ztreply::rows({{{"id", "2"},
                               {"tcnummer", "T2"},
                               {"km", "80"},
                               {"euro", "16.00"},
                               {"id_mietvertrag", "4711"},
                               {"id_rechnung", "9"}},
                              {{"id", "1"},
                               {"tcnummer", "T1"},
                               {"km", "120.5"},
                               {"euro", "25.10"},
                               {"id_mietvertrag", "4711"},
                               {"id_rechnung", "0"}}}));
    Mietverwaltung *w = displayed(kShownContract);
    // Page 7 holds the trips. It is opened twice here, so trips added again would give four rows
    // and doubled sums.
    w->TabStrip1->setCurrentIndex(7);
    w->TabStrip1->setCurrentIndex(0);
    w->TabStrip1->setCurrentIndex(7);
    ASSERT_EQ(w->listEFN->topLevelItemCount(), 2);
    EXPECT_EQ(joined(column(w->listEFN, 0)), "T1 T2");
    EXPECT_EQ(itemTag(w->listEFN->topLevelItem(0)), "1");
    // T2 has invoice 9 and is green, T1 has invoice 0 with a contract and is black. Checking
    // column 23 on one row and column 0 on the other shows that the colour is not confined to the
    // first column.
    EXPECT_EQ(w->listEFN->topLevelItem(1)->foreground(23).color(), QColor(0, 255, 0));
    EXPECT_EQ(w->listEFN->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 0));
    // The sums are 120.5 + 80 = 200.5 and 25.10 + 16.00 = 41.10. They are shown with a decimal
    // comma and without a trailing zero.
    EXPECT_EQ(w->efn_maut_km->text(), "200,5");
    EXPECT_EQ(w->efn_maut_betrag->text(), "41,1");
    EXPECT_EQ(joined(lastParams("MautController", "getEinzelfahrten",
                                {"status", "faktura", "id_mietvertrag", "mandant"})),
              joined({"status=3", "faktura=2", "id_mietvertrag=4711", "mandant=" + kOwnTenant}));

    // The cases run in this order on one window. The first one finds two trips and their sums
    // still on the page and so proves that they are cleared. Stopping the server comes last,
    // because nothing can be answered after it.
    const std::pair<const char *, std::function<void()>> failures[] = {
        {"no trips",
         [&] { service.on("MautController", "getEinzelfahrten", ztreply::emptyData()); }},
        {"an error reply",
         [&] {
             service.on("MautController", "getEinzelfahrten", ztreply::error(99, QString("x")));
         }},
        {"no server", [&] { server.stop(); }},
    };
    for (const auto &[name, fail] : failures) {
        SCOPED_TRACE(name);
        fail();
        w->TabStrip1->setCurrentIndex(0);
        w->TabStrip1->setCurrentIndex(7);
        EXPECT_EQ(w->listEFN->topLevelItemCount(), 0);
        EXPECT_EQ(w->efn_maut_km->text(), "0");
        EXPECT_EQ(w->efn_maut_betrag->text(), "0");
        // A failed trip list must not disturb the contract that is on display.
        EXPECT_EQ(w->vertragsnr->text(), "4711");
    }
}

// The open toll sum decides the way: 35.20 starts the invoice run with the contract number, while
// "0" and "0.00" show a message and lead to make_maut_rech with a filled argument object.
TEST_F(MietverwaltungLists, TheTollInvoiceButton) {
    recordCallees();
    struct Case {
        const char *name;
        const char *sum;
        // Two separate flags: a deviating recipient alone does not receive the toll invoice. With
        // the first flag set and maut off it goes to 10001, and only with both set to 20002.
        bool abweichend, maut;
        QStringList calls;
        // Null marks the case that goes to the invoice run, where there is no argument object and
        // no message to check.
        const char *kdnr;
    };
    const Case cases[] = {
        {"open trips: the invoice run", "35.20", true, true, {"run"}, nullptr},
        {"none open, to the lessee", "0", true, false, {"make_maut_rech"}, "10001"},
        {"none open, to the recipient", "0.00", true, true, {"make_maut_rech"}, "20002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The checks below count the messages of this case alone, so those of the previous one
        // have to go.
        answers.clear();
        service.on("MautController", "getOpenSumForContract", row({{"summe", c.sum}}));
        Mietverwaltung *w =
            displayed(merged(kShownContract, {{"mv_kd_abweichend", c.abweichend ? "1" : "0"},
                                              {"mv_maut_abweichend", c.maut ? "1" : "0"},
                                              {"mv_kdnr_abweichend", "20002"}}));
        w->btnMakeMautRechnung->click();
        EXPECT_EQ(joined(callNames()), joined(c.calls));
        if (c.kdnr) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Keine Daten!");
            const auto args = argOf<MautRechnungArgs>(0);
            ASSERT_TRUE(args);
            EXPECT_EQ(args->kdnr.toString().toStdString(), c.kdnr);
            EXPECT_EQ(args->vertragsnr.toString(), "4711");
            EXPECT_EQ(args->intern.toString(), "0");
            EXPECT_EQ(args->besteller.toString(), "Frau Janssen");
            EXPECT_EQ(args->kennzeichen.toString(), "HH-ZT 101");
            EXPECT_EQ(args->zahlweise.toString(), "1");
        } else {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(calls[0].arg.toString(), "4711");
        }
        w->closeWindow();
    }
    // No reply, no window, and the user is told.
    calls.clear();
    answers.clear();
    // A missing reply must not be taken for a sum of zero. That would show "Keine Daten!" and go
    // on to make_maut_rech, whereas here the title is "Mautrechnung" and nothing is called.
    service.on("MautController", "getOpenSumForContract", ztreply::emptyData());
    Mietverwaltung *w = displayed(kShownContract);
    w->btnMakeMautRechnung->click();
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Mautrechnung");
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Die offene Mautsumme des Mietvertrags"));
}

TEST_F(MietverwaltungLists, TransfersOfTheContract) {
    // The first visit gets an empty reply, so the rows seen later can only come from loading the
    // page again.
    service.on("UeberfuehrungController", "doGetList", ztreply::emptyData());
    Mietverwaltung *w = displayed(kShownContract);
    w->TabStrip1->setCurrentIndex(6);
    EXPECT_EQ(w->lstTransfers->topLevelItemCount(), 0);
    service.on("UeberfuehrungController", "doGetList",
               ztreply::rows({{{"id", "8"}, {"auftragsnummer", "U-2"}, {"von", "Hamburg"}},
                              {{"id", "7"}, {"auftragsnummer", "U-1"}, {"nach", "Bremen"}}}));
    w->TabStrip1->setCurrentIndex(0);
    w->TabStrip1->setCurrentIndex(6);
    w->TabStrip1->setCurrentIndex(0);
    w->TabStrip1->setCurrentIndex(6);
    // After two more visits there are still two rows, in the order U-1, U-2, although the reply
    // has U-2 first. Each row lacks a field the other has, and both are listed all the same.
    EXPECT_EQ(joined(column(w->lstTransfers, 0)), "U-1 U-2");
    EXPECT_EQ(itemTag(w->lstTransfers->topLevelItem(0)), "7");
    EXPECT_EQ(
        recorded::last(requestsOf("UeberfuehrungController", "doGetList")).param("id_mietvertrag"),
        "4711");
}

// Command3 turns the displayed contract into a MietrechnungArgs object, which is the first call to
// the editor. Each case changes a few contract fields and names the arguments that should follow
// from them.
TEST_F(MietverwaltungLists, TheInvoiceArguments) {
    recordCallees();
    struct Case {
        const char *name;
        ztreply::Row overrides;
        // The invoice kind: 0 for rent, 1 for the final invoice of a returned contract and 2 for
        // the additional invoice. A cancelled contract, status 10, still gets kind 0.
        int kind;
        // The argument km is "1" when kilometres are unlimited, and then kmenthalten is "0".
        // kmgefahren stays "0" until the return, then it is the difference of the readings: 49750
        // - 48250 = 1500.
        const char *kunde, *kd1, *km, *kmenthalten, *kmgefahren;
    };
    const Case cases[] = {
        {"the lessee, km billed", {}, 0, "Nordbau Transporte GmbH", "10001", "0", "1500", "0"},
        {"the recipient",
         {{"mv_kd_abweichend", "1"},
          {"mv_kdnr_abweichend", "20002"},
          {"mv_rechnungan_firma", "Nordbau Holding AG"}},
         0,
         "Nordbau Holding AG",
         "20002",
         "0",
         "1500",
         "0"},
        {"km unlimited",
         {{"kmbegr_ja_nein", "0"}},
         0,
         "Nordbau Transporte GmbH",
         "10001",
         "1",
         "0",
         "0"},
        {"returned: the final invoice and the km driven",
         {{"status", "2"}, {"rueckdatum", "2026-12-10"}, {"kmrueck", "49750"}},
         1,
         "Nordbau Transporte GmbH",
         "10001",
         "0",
         "1500",
         "1500"},
        {"cancelled: a rent invoice",
         {{"status", "10"}},
         0,
         "Nordbau Transporte GmbH",
         "10001",
         "0",
         "1500",
         "0"},
    };
    // The return positions are answered with nothing, so the cases look at the invoice itself.
    service.on("Mietvertrag", "doGetInvoicePositions", ztreply::emptyData());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Mietverwaltung *w = displayed(merged(kShownContract, c.overrides));
        w->Command3->click();
        const auto a = argOf<MietrechnungArgs>(0);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->rechnungsart.toString().toStdString(), std::to_string(c.kind));
        EXPECT_EQ(a->kunde.toString().toStdString(), c.kunde);
        EXPECT_EQ(a->kd1.toString().toStdString(), c.kd1);
        EXPECT_EQ(a->km.toString().toStdString(), c.km);
        EXPECT_EQ(a->kmenthalten.toString().toStdString(), c.kmenthalten);
        EXPECT_EQ(a->kmgefahren.toString().toStdString(), c.kmgefahren);
        EXPECT_EQ(a->mietgeld.toString(), "520.00");
        EXPECT_EQ(a->zeitraum.toString(), "1");
        EXPECT_EQ(a->haftung.toString(), "0");
        EXPECT_EQ(a->miettext.toString(), "MAN TGX 18.470 / Kennzeichen: HH-ZT 101");
        EXPECT_EQ(a->anfang.toString(), "2026-12-01");
        EXPECT_EQ(a->zahlweise.toString(), "1");
        EXPECT_EQ(a->Auftraggeber.toString(), "Frau Janssen");
        // The invoice page was never opened here, so no earlier invoice is known and billing
        // starts with the first day of the rent.
        EXPECT_EQ(a->abrechnungab.toString(), "2026-12-01");
        // The editor is opened only after it has been given its data.
        EXPECT_EQ(callNames().last(), "open");
        w->closeWindow();
    }
    // The rent and km price as a German user types them reach the invoice
    // with their value; one that could be two amounts is named, no invoice.
    {
        // With a decimal comma, points and spaces are grouping and are dropped: "1.234.567,89"
        // becomes "1234567,89". "520.00" passes unchanged, since two digits after the point can't
        // be a group. "1.234" can be read both ways, so null stands for no invoice.
        const std::pair<const char *, const char *> typed[] = {
            {"1.234,50", "1234,50"}, {"1 234,50", "1234,50"}, {"1.234.567,89", "1234567,89"},
            {"1234,50", "1234,50"},  {"520.00", "520.00"},    {"1.234", nullptr}};
        for (const auto &[text, rent] : typed) {
            SCOPED_TRACE(text);
            calls.clear();
            answers.clear();
            Mietverwaltung *w = displayed(kShownContract);
            // Set after the contract is displayed, because loading it fills the price field.
            w->mietpreis->setText(QString::fromUtf8(text));
            w->Command3->click();
            const auto a = argOf<MietrechnungArgs>(0);
            if (!rent) {
                EXPECT_FALSE(a);
                ASSERT_EQ(answers.asked().size(), 1u);
                // The message quotes the typed text and both readings, so the user can see which
                // amount to write out.
                EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
                    << answers.asked()[0].text.toStdString();
            } else {
                ASSERT_TRUE(a);
                EXPECT_EQ(a->mietgeld.toString(), QString::fromUtf8(rent));
            }
            w->closeWindow();
        }
    }
    // The additional invoice: no period.
    calls.clear();
    Mietverwaltung *w = displayed(kShownContract);
    // Command4 builds kind 2. Unlike the rent invoice it sends empty period dates, and no "open"
    // call follows.
    w->Command4->click();
    const auto a = argOf<MietrechnungArgs>(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rechnungsart.toString(), "2");
    EXPECT_EQ(a->abrechnungab.toString(), "");
    EXPECT_EQ(a->abrechnungbis.toString(), "");
    EXPECT_EQ(joined(callNames()), "mietrechnung");
}

TEST_F(MietverwaltungLists, ComponentsOfTheRentAndTheAdditionalInvoice) {
    recordCallees();
    // Three components that differ in type and in billing unit. The type decides between a period
    // position and a single one, and the unit decides whether the quantity is already known.
    service.on("Mietvertrag", "doGetFactorableBausteine",
               ztreply::rows({{{"Type", "3"},
                               {"label", "Navi"},
                               {"Value", "5.00"},
                               {"invoice_article", "Tag"},
                               {"id_mietvertrag_baustein", "31"}},
                              {{"Type", "4"},
                               {"label", "Reinigung"},
                               {"Value", "45.00"},
                               {"invoice_article", "Stück"},
                               {"id_mietvertrag_baustein", "32"}},
                              {{"Type", "7"},
                               {"label", "Pauschale"},
                               {"Value", "10.00"},
                               {"invoice_article", "pauschal"},
                               {"id_mietvertrag_baustein", "33"}}}));
    // The names to look for in the request. A case lists just those it expects, so a type that is
    // sent although it does not belong there shows up as a difference.
    const QStringList known = {"id_vertrag", "type[0]", "type[1]", "type[2]"};
    struct Case {
        const char *state;
        const char *button;
        QStringList params;
        QStringList calls;
    };
    const QStringList rentCalls = {"mietrechnung", "addRechnungPositionZeitraum",
                                   "addRechnungPositionEinzel", "addRechnungPositionEinzel",
                                   "open"};
    // The rent invoice asks for "each" and "begin", the additional one leaves out "each", and
    // "end" joins in states 10 and 2. The indexes are fixed: "begin" stays type[1] even when
    // type[0] is not sent.
    const Case cases[] = {
        {"1", "Command3", {"id_vertrag=4711", "type[0]=each", "type[1]=begin"}, rentCalls},
        {"10",
         "Command3",
         {"id_vertrag=4711", "type[0]=each", "type[1]=begin", "type[2]=end"},
         rentCalls},
        {"1",
         "Command4",
         {"id_vertrag=4711", "type[1]=begin"},
         {"mietrechnung", "addRechnungPositionEinzel", "addRechnungPositionEinzel",
          "addRechnungPositionEinzel"}},
        {"2",
         "Command4",
         {"id_vertrag=4711", "type[1]=begin", "type[2]=end"},
         {"mietrechnung", "addRechnungPositionEinzel", "addRechnungPositionEinzel",
          "addRechnungPositionEinzel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " in state " + c.state);
        calls.clear();
        answers.clear();
        Mietverwaltung *w = displayed(
            merged(kShownContract, {{"status", c.state}, {"hasFactorableBaustein", "1"}}));
        w->findChild<QToolButton *>(QLatin1String(c.button))->click();
        EXPECT_EQ(joined(lastParams("Mietvertrag", "doGetFactorableBausteine", known)),
                  joined(c.params));
        EXPECT_EQ(joined(callNames()), joined(c.calls));
        const bool rent = QLatin1String(c.button) == u"Command3";
        const auto period = argOf<RechnungPositionZeitraumArgs>(1);
        // On a rent invoice the type 3 component becomes a period position and the other two
        // single ones. On the additional invoice all three are single positions, so index 1 holds
        // a different argument type there.
        if (rent) {
            ASSERT_TRUE(period);
            EXPECT_EQ(period->Text.toString(), "Navi");
            EXPECT_EQ(period->typ_id.toString(), "31");
            const auto counted = argOf<RechnungPositionEinzelArgs>(2);
            ASSERT_TRUE(counted);
            // How many pieces were used is not known, so the quantity starts at 0 and the user is
            // asked to enter it. The flat-rate component at index 3 has 1 and needs no hint.
            EXPECT_EQ(counted->anzahl.toString(), "0");
            EXPECT_EQ(counted->artikel.toString(), "Stück");
            EXPECT_EQ(argOf<RechnungPositionEinzelArgs>(3)->anzahl.toString(), "1");
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Bitte prüfen");
            EXPECT_EQ(answers.asked()[0].text,
                      "Bitte beachten Sie die Hinweise zu den hinzugefügten "
                      "Rechnungspositionen\r\n\r\nReinigung:Bitte erfassen Sie die Anzahl der "
                      "abzurechnenden Einheiten");
        } else {
            EXPECT_EQ(argOf<RechnungPositionEinzelArgs>(1)->anzahl.toString(), "1"); // Type 3
            EXPECT_EQ(argOf<RechnungPositionEinzelArgs>(2)->anzahl.toString(), "0");
            // The cleaning component has quantity 0 here too, but the additional invoice shows no
            // hint.
            EXPECT_TRUE(answers.asked().empty());
        }
        w->closeWindow();
    }
    // Without billable components nothing is asked.
    const size_t before = requestsOf("Mietvertrag", "doGetFactorableBausteine").size();
    Mietverwaltung *w = displayed(merged(kShownContract, {{"hasFactorableBaustein", "0"}}));
    w->Command3->click();
    EXPECT_EQ(requestsOf("Mietvertrag", "doGetFactorableBausteine").size(), before);
}

TEST_F(MietverwaltungLists, AFinalInvoiceWantsAReturnDate) {
    recordCallees();
    // Status 2 makes Command3 build a final invoice, which needs the return date as its end. The
    // check comes before the editor is touched, so not a single call is recorded.
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "2"}, {"rueckdatum", ""}}));
    w->Command3->click();
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bitte geben Sie ein korrektes Rücknahmedatum ein!");
}

// A return before the hand-over: the user is told and nothing is built
// unless the user says to go on.
TEST_F(MietverwaltungLists, ContradictoryBookingsBuildNothingUnlessConfirmed) {
    recordCallees();
    service.on("Mietvertrag", "doGetInvoiceList", ztreply::emptyData());
    // Two contradictions at once: the return on the 3rd precedes the hand-over on the 5th, and the
    // reading 48100 is below 48250. Both have to appear in one question.
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "2"},
                                                          {"ueberdatum", "2026-12-05"},
                                                          {"rueckdatum", "2026-12-03"},
                                                          {"kmrueck", "48100"}}));
    w->TabStrip1->setCurrentIndex(1);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(answers.asked().size(), 1u);
    const ZTBoxRequest &asked = answers.asked()[0];
    EXPECT_EQ(asked.title, "Widersprüchliche Daten");
    // The low four bits hold the set of buttons; the mask removes icon and default-button flags.
    // The next check makes "No" the default, so confirming without reading builds nothing.
    EXPECT_EQ(asked.buttons & 0xF, ZTBox::vbYesNo);
    EXPECT_EQ(asked.buttons & ZTBox::vbDefaultButton2, ZTBox::vbDefaultButton2);
    // The first line is the introduction and is skipped. After it comes one line per
    // contradiction, with dates in German notation.
    EXPECT_EQ(asked.text.split("\r\n").mid(1),
              QStringList({"Die Rücknahme am 03.12.2026 liegt vor der Übergabe am 05.12.2026.",
                           "Der Kilometerstand bei Rücknahme (48100) liegt unter dem bei "
                           "Übergabe (48250)."}));
    // The answer is queued before the second click, because the question is put while the click is
    // being handled.
    answers.push(ZTBox::vbYes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(callNames().front(), "mietrechnung");
}

// recordCallees() is left out on purpose, so no invoice editor is registered. The contract has
// billable components, yet neither button may ask for them when there is nowhere to put the
// result.
TEST_F(MietverwaltungLists, WithoutAnInvoiceEditorNothingIsRequested) {
    service.on("Mietvertrag", "doGetFactorableBausteine", ztreply::emptyData());
    Mietverwaltung *w = displayed(merged(kShownContract, {{"hasFactorableBaustein", "1"}}));
    // Taken after the contract was loaded, since loading it sends requests of its own.
    const size_t before = service.count();
    w->Command3->click();
    w->Command4->click();
    EXPECT_EQ(service.count(), before);
}

TEST_F(MietverwaltungLists, TheRentInvoiceFromThePageWithTheReturnPositions) {
    recordCallees();
    // An earlier invoice up to 2026-12-05 makes the new one start on the day after it, 2026-12-06.
    // It ends with the return on 2026-12-10.
    service.on("Mietvertrag", "doGetInvoiceList",
               ztreply::rows({invoice("R1", "2026-12-01", "2026-12-05", "2026-12-06")}));
    // "periodical" chooses the kind of position: 1 gives a period position, 0 a single one with
    // its quantity. Only the second row carries a hint.
    service.on("Mietvertrag", "doGetInvoicePositions",
               ztreply::rows({{{"periodical", "1"},
                               {"label", "Reinigung"},
                               {"netto", "45.00"},
                               {"number_articles", ""},
                               {"invoice_article", ""},
                               {"id_position", "51"},
                               {"hint", ""}},
                              {{"periodical", "0"},
                               {"label", "Diesel"},
                               {"netto", "1.80"},
                               {"number_articles", "40"},
                               {"invoice_article", "Liter"},
                               {"id_position", "52"},
                               {"hint", "Tank nicht voll"}}}));
    Mietverwaltung *w =
        displayed(merged(kShownContract, {{"status", "2"}, {"rueckdatum", "2026-12-10"}}));
    // Opening the page loads the earlier invoice. Without it the start of the billing period would
    // not move past 2026-12-05.
    w->TabStrip1->setCurrentIndex(1);
    ASSERT_EQ(w->Command3->text(), "Abschlussrechnung erstellen");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(joined(callNames()), joined({"mietrechnung", "addRechnungPositionZeitraum",
                                           "addRechnungPositionEinzel", "open"}));
    const auto a = argOf<MietrechnungArgs>(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rechnungsart.toString(), "1");
    EXPECT_EQ(a->abrechnungab.toString(), "2026-12-06");
    EXPECT_EQ(a->abrechnungbis.toString(), "2026-12-10");
    const auto diesel = argOf<RechnungPositionEinzelArgs>(2);
    ASSERT_TRUE(diesel);
    EXPECT_EQ(diesel->anzahl.toString(), "40");
    EXPECT_EQ(diesel->typ_id.toString(), "52");
    ASSERT_EQ(answers.asked().size(), 1u);
    // The hint of a return position is shown as it came, without the label in front that component
    // hints have.
    EXPECT_TRUE(answers.asked()[0].text.endsWith("\r\n\r\nTank nicht voll"));
}

// The running contract's button on the same page: a rent invoice (kind 0) and no return
// positions, though the server has some.
TEST_F(MietverwaltungLists, TheRentInvoiceOfARunningContractFromThePage) {
    recordCallees();
    service.on("Mietvertrag", "doGetInvoiceList",
               ztreply::rows({invoice("R1", "2026-12-01", "2026-12-05", "2026-12-06")}));
    service.on("Mietvertrag", "doGetInvoicePositions",
               ztreply::rows({{{"periodical", "1"},
                               {"label", "Reinigung"},
                               {"netto", "45.00"},
                               {"number_articles", ""},
                               {"invoice_article", ""},
                               {"id_position", "51"},
                               {"hint", ""}}}));
    // An empty return date stops a final invoice but not this one, because a running contract has
    // no return to bill.
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "1"}, {"rueckdatum", ""}}));
    w->TabStrip1->setCurrentIndex(1);
    ASSERT_EQ(w->Command3->text(), "Mietrechnung erstellen");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(joined(callNames()), joined({"mietrechnung", "open"}));
    const auto a = argOf<MietrechnungArgs>(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rechnungsart.toString(), "0");
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace
