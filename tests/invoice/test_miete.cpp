/*
 * Checks how mietrechnung turns the data of a rental contract into invoice rows, and how the
 * window recomputes them when the period changes. args() supplies a sound contract, a test
 * overrides single fields, and build() runs the call on the shared window. Dates and quantity
 * decide which text template, amount and free kilometres a row gets. Afterwards insertmz, the
 * period tab's box and its buttons recalculate from the dates then in the boxes. Later tests cover
 * contradictory or unreadable input, which is reported and either confirmed at the save or refused
 * before the window changes.
 */
#include "invoice_fixture.h"

#include "core/kalender.h"
#include "rental/contracts/contractcalls.h"
#include "support/recorded.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using ztreply::Row;

class Mietrechnung : public InvoiceTest {
protected:
    // The base set-up comes first, because session, settings and service are adjusted on top of
    // it. By default there are no idle times, so the tests see only rent, liability and kilometre
    // rows.
    void SetUp() override {
        InvoiceTest::SetUp();
        session().userFullName = QStringLiteral("Dora Demo");
        // A positive quantity uses the plain template, 0 the Null one and a negative quantity the
        // Negativ one. The wording differs in each so that a row's text shows which was chosen.
        const std::pair<const char *, const char *> texte[] = {
            {"Miete", "Miete <Mietbeginn> bis <Mietende>, <Fahrzeugdaten>"},
            {"NullMiete", "Keine Miete <Mietbeginn>"},
            {"NegativMiete", "Gutschrift Miete <Mietbeginn> bis <Mietende>"},
            {"Haftung", "Haftung <Mietbeginn> bis <Mietende>"},
            {"NullHaftung", "Keine Haftung"},
            {"NegativHaftung", "Gutschrift Haftung"},
            {"km", "km <km-Beginn> bis <km-Ende>, frei <km-frei>"}};
        for (const auto &[key, text] : texte)
            settingsStore().set(QStringLiteral("Rechnung:Texte:") + QLatin1String(key),
                                Variant(text));
        service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                   ztreply::rows({{{"firma", "Spedition Nord GmbH"},
                                   {"strasse", "Hafenweg"},
                                   {"hausnummer", "3"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"land", "Deutschland"},
                                   {"freiekdnr", "NORD"},
                                   {"zahlungsziel", "10"},
                                   {"id_steuertyp", "0"}}}));
        idleTimes(ztreply::emptyData());
    }
    void TearDown() override {
        // The hook is set on the class and not on one dialog, so it would outlast the test that
        // installed it.
        Kalender::setShowHook({});
        InvoiceTest::TearDown();
    }
    void idleTimes(std::string reply) {
        service.on(QStringLiteral("StandzeitenController"),
                   QStringLiteral("getStandzeitenForContract"), std::move(reply));
    }
    using Changes = std::vector<std::pair<Variant MietrechnungArgs::*, const char *>>;
    // Each change pairs a member pointer with its new text. The defaults describe a kind 0 invoice
    // billed by the month.
    static std::shared_ptr<MietrechnungArgs> args(const Changes &changes = {}) {
        auto a = std::make_shared<MietrechnungArgs>();
        // Both days count: 15.01. to 14.03. are two months, and 15.03. to 20.03. are 6 days,
        // written as 2 6/30. Counted in days it is 17 + 29 + 20 = 66, as 2024 is a leap year.
        a->abrechnungab = Variant("2024-01-15");
        a->abrechnungbis = Variant("2024-03-20");
        a->rechnungsart = Variant("0");
        a->mietgeld = Variant("1500");
        a->zeitraum = Variant("2");
        a->km = Variant("1");
        a->kmenthalten = Variant("100");
        a->kmgeld = Variant("0,25");
        a->haftung = Variant("0");
        a->haftunggeld = Variant("");
        a->vertragsnr = Variant("815");
        a->kunde = Variant("Spedition Nord GmbH");
        a->kmgefahren = Variant("1500");
        a->tachoueber = Variant("10000");
        a->tachorueck = Variant("11500");
        a->anfang = Variant("2024-01-15");
        a->miettext = Variant("MAN TGX / Kennzeichen: HH-ZT 815");
        a->kd1 = Variant("10023");
        a->kd2 = Variant("NORD");
        a->zahlweise = Variant("1");
        a->Auftraggeber = Variant("Herr Ost");
        a->bestellnr = Variant("B-1");
        a->vermerk = Variant("Vermerk");
        // Changes are applied in order, so a later entry for the same member wins over an earlier
        // one.
        for (const auto &[member, value] : changes)
            (*a).*member = Variant(value);
        return a;
    }
    showrechnung *build(const Changes &changes = {}) {
        showrechnung *w = editor();
        w->mietrechnung(*args(changes));
        return w;
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView1"); }
    QStringList column(showrechnung *w, int c) {
        QStringList out;
        for (int i = 0; i < list(w)->topLevelItemCount(); ++i)
            out << list(w)->topLevelItem(i)->text(c);
        return out;
    }
    // Sets the box to the given state, so it ticks as well. With the box cleared the last day of
    // the period is not counted.
    void untick(showrechnung *w, bool checked) {
        control<QCheckBox>(w, "Check1")->setChecked(checked);
    }
};

using M = MietrechnungArgs;

TEST_F(Mietrechnung, KindsPlanTheirRowsAndTab) {
    struct Case {
        const char *what;
        Changes changes;
        bool force;
        QStringList units;
        int stamm;
        int tabs;
        int selected;
        bool startShown;
        const char *label;
        bool kindButton;
        const char *kind;
    };
    // Kind 0 opens on the period tab and gets no kilometre row even where kilometres are billed.
    // Kind 1 hides the start date and adds the kilometre row last, after rent and liability. Kind
    // 2 plans no rows, has no period tab and is the one that offers the kind button.
    const Case cases[] = {
        {"kind 0, km billed", {{&M::km, "0"}}, false, {"Monat"}, 1, 4, 3, true, "Von", false, "0"},
        {"kind 0, liability",
         {{&M::haftung, "1"}, {&M::haftunggeld, "10"}},
         false,
         {"Monat", "Monat"},
         2,
         4,
         3,
         true,
         "Von",
         false,
         "0"},
        {"kind 1, km",
         {{&M::rechnungsart, "1"}, {&M::km, "0"}},
         false,
         {"Monat", "km"},
         2,
         4,
         0,
         false,
         "Abschlussrechnung",
         false,
         "1"},
        {"kind 1, km and liability",
         {{&M::rechnungsart, "1"}, {&M::km, "0"}, {&M::haftung, "1"}, {&M::haftunggeld, "10"}},
         false,
         {"Monat", "Monat", "km"},
         3,
         4,
         0,
         false,
         "Abschlussrechnung",
         false,
         "1"},
        {"kind 1, unlimited km",
         {{&M::rechnungsart, "1"}},
         false,
         {"Monat"},
         1,
         4,
         0,
         false,
         "Abschlussrechnung",
         false,
         "1"},
        {"kind 2", {{&M::rechnungsart, "2"}}, false, {}, 0, 3, 0, true, "Von", true, "2"},
        {"kind 2, kind forced",
         {{&M::rechnungsart, "2"}},
         true,
         {},
         0,
         3,
         0,
         true,
         "Von",
         true,
         ""},
    };
    for (const Case &c : cases) {
        // Written for each case, because a forced choice left over from the case before would
        // empty the kind box.
        settingsStore().set(QStringLiteral("Mandant:force_invoice_type_select"),
                            Variant(c.force ? "1" : ""));
        // Each build starts on what the one before left.
        showrechnung *w = build(c.changes);
        EXPECT_EQ(column(w, 1), c.units) << c.what;
        EXPECT_EQ(w->state.stammPositionen, c.stamm) << c.what;
        EXPECT_EQ(w->tabCount(), c.tabs) << c.what;
        // The fourth tab exists only for kinds 0 and 1; asking for its text on a kind 2 invoice
        // would compare against nothing.
        if (c.tabs == 4)
            EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->tabText(3), u"Mietzeitraum");
        EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), c.selected) << c.what;
        EXPECT_EQ(!control(w, "Text3(0)")->isHidden(), c.startShown) << c.what;
        EXPECT_EQ(control<QLabel>(w, "Label2(0)")->text(), QLatin1String(c.label)) << c.what;
        EXPECT_EQ(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w), c.kindButton)
            << c.what;
        EXPECT_EQ(text(w, "Text1(3)"), QLatin1String(c.kind)) << c.what;
        // The period's quantity is kept in mietKontext only when rows were planned, so it must be
        // empty exactly for the kind 2 cases.
        EXPECT_EQ(w->state.mietKontext.menge.text.isEmpty(), c.units.isEmpty()) << c.what;
        const std::pair<const char *, const char *> boxes[] = {{"Text1(0)", ""},
                                                               {"rechnungnr_frei", ""},
                                                               {"Text1(1)", "2026-12-19"},
                                                               {"Text1(4)", "815"},
                                                               {"object", "mietvertrag"},
                                                               {"object_id", "815"},
                                                               {"Text1(12)", "10023"},
                                                               {"Text1(13)", "NORD"},
                                                               {"Text1(15)", "Dora Demo"},
                                                               {"Text1(2)", "Spedition Nord GmbH"},
                                                               {"debitor(0)", "Herr Ost"},
                                                               {"debitor(1)", "B-1"},
                                                               {"debitor(2)", "Vermerk"},
                                                               {"date_zahlfrist", "2026-12-29"},
                                                               {"Text4", "19"}};
        for (const auto &[box, value] : boxes)
            EXPECT_EQ(text(w, QLatin1String(box)), QString::fromUtf8(value)) << c.what << box;
        // An additional invoice covers no period, so both dates have to be blank although args()
        // passes them and the build before had filled them. The forced case has an empty kind and
        // does not come here.
        if (QLatin1String(c.kind) == u"2") {
            EXPECT_EQ(text(w, "Text3(0)"), u"");
            EXPECT_EQ(text(w, "Text3(1)"), u"");
        }
        EXPECT_EQ(control<QComboBox>(w, "id_zahlart")->currentIndex(), 1);
        EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Mietrechnung") << c.what;
        EXPECT_TRUE(w->toolbarButton(QStringLiteral("Speichern"))->isEnabled());
        EXPECT_FALSE(w->toolbarButton(QStringLiteral("Drucken"))->isEnabled());
    }
}

TEST_F(Mietrechnung, RentRowByPeriodKind) {
    struct Case {
        const char *what;
        Changes changes;
        QStringList row;
        const char *start;
    };
    // The first three cases bill the same 66 days and reach the same 3300,00: 2 6/30 months at
    // 1500, 9 3/7 weeks at 350, 66 days at 50. A start after the end is moved back one day: 21.03.
    // becomes 20.03. and leaves 0. From 19.03. back to 10.01. is -2 9/30 months, or -3450,00.
    const Case cases[] = {
        {"monthly",
         {},
         {"2 6/30", "Monat", "Miete 2024-01-15 bis 2024-03-20, MAN TGX / Kennzeichen: HH-ZT 815",
          "1500,00", "3300,00"},
         "2024-01-15"},
        {"weekly",
         {{&M::zeitraum, "1"}, {&M::mietgeld, "350"}},
         {"9 3/7", "Woche", "Miete 2024-01-15 bis 2024-03-20, MAN TGX / Kennzeichen: HH-ZT 815",
          "350,00", "3300,00"},
         "2024-01-15"},
        {"daily",
         {{&M::zeitraum, "0"}, {&M::mietgeld, "50"}},
         {"66", "Tag", "Miete 2024-01-15 bis 2024-03-20, MAN TGX / Kennzeichen: HH-ZT 815", "50,00",
          "3300,00"},
         "2024-01-15"},
        {"start one day after the end",
         {{&M::abrechnungab, "2024-03-21"}},
         {"0", "Monat", "Keine Miete 2024-03-20", "1500,00", "0,00"},
         "2024-03-20"},
        {"before the start",
         {{&M::abrechnungab, "2024-03-20"}, {&M::abrechnungbis, "2024-01-10"}},
         {"-2 9/30", "Monat", "Gutschrift Miete 2024-03-19 bis 2024-01-10", "1500,00", "-3450,00"},
         "2024-03-19"},
        {"half a cent to even",
         {{&M::zeitraum, "0"}, {&M::mietgeld, "0.125"}, {&M::abrechnungbis, "2024-01-15"}},
         {"1", "Tag", "Miete 2024-01-15 bis 2024-01-15, MAN TGX / Kennzeichen: HH-ZT 815", "0,125",
          "0,12"},
         "2024-01-15"},
    };
    for (const Case &c : cases) {
        showrechnung *w = build(c.changes);
        // The row count has to hold before cells() reads row 0, so a failure here ends the test.
        ASSERT_EQ(list(w)->topLevelItemCount(), 1) << c.what;
        EXPECT_EQ(cells(w, 0), c.row) << c.what;
        EXPECT_EQ(text(w, "Text3(0)"), QLatin1String(c.start)) << c.what;
    }
}

TEST_F(Mietrechnung, KilometreRow) {
    struct Case {
        const char *what;
        Changes changes;
        QStringList row;
    };
    // The kilometre row appears only on a final invoice whose km argument is 0, so all cases build
    // on these two changes.
    const Changes finalInvoice = {{&M::rechnungsart, "1"}, {&M::km, "0"}};
    const auto with = [&finalInvoice](Changes more) {
        Changes all = finalInvoice;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Free kilometres are the monthly allowance times the period: 100 times 2 6/30 is 220, so 1500
    // driven leave 1280 at 0,25, or 320,00. Driving less than the allowance bills 0, never a
    // negative number. A price of 0 or none makes the text say unbegrenzt, while the quantity is
    // still shown.
    const Case cases[] = {
        {"extra km",
         finalInvoice,
         {"1280", "km", "km 10000 bis 11500, frei 220", "0,25", "320,00"}},
        // 2 6/30 months at 99.99 km are 219.978 free km: the fraction goes, not rounded up.
        {"fractional free km are cut",
         with({{&M::kmenthalten, "99.99"}}),
         {"1281", "km", "km 10000 bis 11500, frei 219", "0,25", "320,25"}},
        {"fractional free km below one half are cut too",
         with({{&M::kmenthalten, "33.3"}}),
         {"1427", "km", "km 10000 bis 11500, frei 73", "0,25", "356,75"}},
        {"below the free km",
         with({{&M::kmgefahren, "100"}}),
         {"0", "km", "km 10000 bis 11500, frei 220", "0,25", "0,00"}},
        {"nothing included",
         with({{&M::kmenthalten, ""}}),
         {"1500", "km", "km 10000 bis 11500, frei 0", "0,25", "375,00"}},
        {"free of charge",
         with({{&M::kmgeld, "0"}}),
         {"1280", "km", "km 10000 bis 11500, frei unbegrenzt", "0,00", "0,00"}},
        {"no price",
         with({{&M::kmgeld, ""}}),
         {"1280", "km", "km 10000 bis 11500, frei unbegrenzt", "0,00", "0,00"}},
        {"total to two decimals",
         with({{&M::kmgeld, "0.0012"}, {&M::kmgefahren, "10288"}, {&M::kmenthalten, ""}}),
         {"10288", "km", "km 10000 bis 11500, frei 0", "0,001", "12,35"}},
    };
    for (const Case &c : cases) {
        showrechnung *w = build(c.changes);
        ASSERT_EQ(list(w)->topLevelItemCount(), 2) << c.what;
        EXPECT_EQ(cells(w, 1), c.row) << c.what;
    }
    // The same total after a recompute.
    showrechnung *w =
        build(with({{&M::kmgeld, "0.0012"}, {&M::kmgefahren, "10288"}, {&M::kmenthalten, ""}}));
    // The total comes from the full price, not from the displayed one: 10288 times 0.0012 is
    // 12.3456, so 12,35. The build shows the price as 0,001 and the recompute as 0,0012, but the
    // total must agree.
    w->insertmz();
    EXPECT_EQ(cells(w, 1),
              QStringList({"10288", "km", "km 10000 bis 11500, frei 0", "0,0012", "12,35"}));
}

TEST_F(Mietrechnung, RecomputeFollowsThePeriod) {
    showrechnung *w = build({{&M::mietgeld, "100"}});
    // One row is added by hand and one through addRechnungPositionZeitraum. Only the second is
    // tied to the period, which its two extra cells show, and only it may change with the dates.
    appendPosition(list(w), {"1", "Stück", "Eigene Zeile", "7,00", "7,00"});
    ASSERT_TRUE(w->addRechnungPositionZeitraum(Variant("Navi"), Variant("100"), Variant("12")));
    EXPECT_EQ(cells(w, 2), QStringList({"2 6/30", "Monat", "Navi", "100", "220", "1", "12"}));

    // Dropping the last day leaves 2 5/30 months, and 100 times that is 216,67. Both period rows
    // are rewritten in the same pass.
    untick(w, false);
    EXPECT_EQ(cells(w, 0), QStringList({"2 5/30", "Monat",
                                        "Miete 2024-01-15 bis 2024-03-20, MAN TGX / Kennzeichen: "
                                        "HH-ZT 815",
                                        "100", "216,67"}));
    EXPECT_EQ(cells(w, 2), QStringList({"2 5/30", "Monat", "Navi", "100", "216,67", "1", "12"}));
    untick(w, true);
    // Ticking the box again must bring back the exact quantities, with the manual row still at 1
    // in its old place.
    EXPECT_EQ(column(w, 0), QStringList({"2 6/30", "1", "2 6/30"}));
    w->insertmz();
    EXPECT_EQ(cells(w, 1), QStringList({"1", "Stück", "Eigene Zeile", "7,00", "7,00"}));
    // 220 rent, 7 for the manual row and 220 for the Navi row.
    EXPECT_EQ(text(w, "Text1(6)"), u"447,00");

    // Reset restores the end passed in; the start stays.
    w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-02-14"));
    w->insertmz();
    // 15.01. to 14.02. is exactly one month, so the quantity has no fraction.
    EXPECT_EQ(cells(w, 0)[0], u"1");
    control<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-03-20");
    EXPECT_EQ(cells(w, 0)[0], u"2 6/30");
}

TEST_F(Mietrechnung, BuildAndRecomputeWriteTheSameAmounts) {
    // The start lies one day after the end, so the build moves it back to 2024-05-01 and bills 0
    // days.
    showrechnung *w = build({{&M::zeitraum, "0"},
                             {&M::mietgeld, "150"},
                             {&M::abrechnungab, "2024-05-02"},
                             {&M::abrechnungbis, "2024-05-01"}});
    EXPECT_EQ(cells(w, 0)[0], u"0");
    EXPECT_EQ(cells(w, 0)[3], u"150,00");
    EXPECT_EQ(text(w, "Text3(0)"), u"2024-05-01");
    // insertmz reads the dates from the boxes, where start and end are now both 2024-05-01.
    // Counting both ends gives 1 day. It also writes amounts without padding, 150 where the build
    // wrote 150,00.
    w->insertmz(); // the moved start now counts
    EXPECT_EQ(cells(w, 0)[0], u"1");
    EXPECT_EQ(cells(w, 0)[3], u"150");
    EXPECT_EQ(cells(w, 0)[4], u"150");
}

TEST_F(Mietrechnung, TemplatesReplaceEveryPlaceholderExactly) {
    // Repeated and adjacent placeholders are all replaced. Matching is case-sensitive, so the
    // lower-case <mietbeginn> stays in the text as it is.
    settingsStore().set(QStringLiteral("Rechnung:Texte:Miete"),
                        Variant("<Mietbeginn>-<Mietbeginn> <mietbeginn> <Mietende>/<Mietende> "
                                "<Fahrzeugdaten><Fahrzeugdaten>"));
    showrechnung *w = build({{&M::miettext, "TGX"}});
    EXPECT_EQ(cells(w, 0)[2], u"2024-01-15-2024-01-15 <mietbeginn> 2024-03-20/2024-03-20 TGXTGX");
    // With no template stored the row is still created, with an empty text. The kilometre row is
    // then row 1 of the final invoice.
    settingsStore().set(QStringLiteral("Rechnung:Texte:Miete"), Variant());
    settingsStore().set(QStringLiteral("Rechnung:Texte:km"),
                        Variant("<km-frei> <km-frei> <km-Beginn><km-Beginn>"));
    w = build({{&M::rechnungsart, "1"}, {&M::km, "0"}});
    EXPECT_EQ(cells(w, 0)[2], u"");
    EXPECT_EQ(cells(w, 1)[2], u"220 220 1000010000");
}

TEST_F(Mietrechnung, RequestsOfTheBuildAndTheRecompute) {
    // One idle time is scripted so that a second request would show up as a doubled row if the old
    // one were not removed.
    idleTimes(ztreply::rows(
        {{{"Days", "2"}, {"unit", "Tag"}, {"Description", "Standzeit"}, {"price", "10"}}}));
    showrechnung *w = build();
    EXPECT_EQ(recorded::last(sent("getKunde")).param(QStringLiteral("id_kunde")), u"10023");
    ASSERT_EQ(sent("getStandzeitenForContract").size(), 1u);
    const ClientRequest first = recorded::last(sent("getStandzeitenForContract"));
    EXPECT_EQ(parameters(first), QStringList({"id_mietvertrag", "from", "to"}));
    EXPECT_EQ(first.param(QStringLiteral("id_mietvertrag")), u"815");
    EXPECT_EQ(first.param(QStringLiteral("from")), u"2024-01-15");
    EXPECT_EQ(first.param(QStringLiteral("to")), u"2024-03-20");
    EXPECT_EQ(column(w, 2).last(), u"Standzeit");
    // Clearing the box triggers the recompute, which asks again. The request carries the last day
    // that counts, so the end moves from 20.03. to 19.03.
    untick(w, false);
    ASSERT_EQ(sent("getStandzeitenForContract").size(), 2u);
    EXPECT_EQ(recorded::last(sent("getStandzeitenForContract")).param(QStringLiteral("to")),
              u"2024-03-19");
    // The recompute has to remove the idle rows of the previous answer before adding the new ones.
    EXPECT_EQ(column(w, 2).count(QStringLiteral("Standzeit")), 1);
}

TEST_F(Mietrechnung, NoServerStillBuilds) {
    // The server is stopped before the build, so each request fails. None of them may stop the
    // rows from being planned, since the contract data comes with the arguments.
    server.stop();
    showrechnung *w = build();
    EXPECT_EQ(shown.errors.size(), 3u); // customer, invoice kinds, idle times
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
    // The name is blank even though the arguments contain one, because the address is taken from
    // the customer reply. The customer number comes from the arguments and survives.
    EXPECT_EQ(text(w, "Text1(2)"), u"");
    EXPECT_EQ(text(w, "Text1(12)"), u"10023");
    EXPECT_EQ(cells(w, 0)[4], u"3300,00");
}

TEST_F(Mietrechnung, MasterRowAndCustomerAreKept) {
    showrechnung *w = build();
    list(w)->setCurrentItem(list(w)->topLevelItem(0));
    // Rows planned by the build are master positions and cannot be deleted. The user gets a
    // message and the row stays.
    control<QPushButton>(w, "Command7")->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Eine Stamm-Position kann nicht gelöscht werden!");
    EXPECT_EQ(answers.asked()[0].title, u"Löschen nicht möglich!");
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);

    // No customer: the save says so instead of taking the last one's address.
    w = build({{&M::kd1, ""}});
    EXPECT_EQ(text(w, "Text1(12)"), u"");
    EXPECT_EQ(text(w, "Text1(2)"), u""); // nothing of the invoice before
    // Still the one request of the first build: an empty customer number must not be looked up.
    EXPECT_EQ(sent("getKunde").size(), 1u);
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(answers.asked().back().text, u"Bitte wählen Sie einen Kunden aus!");
    // The refusal has to come before the request; a message alone would not prove that nothing was
    // sent.
    EXPECT_TRUE(sent("doSaveRechnung").empty());
}

// A period that ends before it starts, kilometres below none: the build
// says so and the save asks, No by default; a credit the dates explain and a
// period the user corrected save without a word.
TEST_F(Mietrechnung, AContradictionIsToldAndSavedOnlyWhenConfirmed) {
    service.on(QStringLiteral("RechnungController"), QStringLiteral("doSaveRechnung"),
               ztreply::rows({{{"rechnungsnummer", "4711"}, {"rechnungnr_frei", "20260099"}}}));
    // A final invoice by the day at 100, so each day of the period adds 100 free kilometres and
    // the negative figures below can be checked by hand.
    const Changes finalInvoice = {
        {&M::rechnungsart, "1"}, {&M::km, "0"}, {&M::zeitraum, "0"}, {&M::mietgeld, "100"}};
    const auto with = [&finalInvoice](Changes more) {
        Changes all = finalInvoice;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char *what;
        Changes changes;
        QStringList told; // the lines of the build's message, empty: no message
    };
    // In the first case the start moves to 14.01. and the end on 10.01. is 4 days earlier, so 4
    // times 100 free kilometres turn into -400. The credit case also ends before its billing
    // start, but 20.02. is after the contract began on 15.01., so earlier invoices explain it and
    // nothing is reported.
    const Case cases[] = {
        {"returned before the contract began",
         with({{&M::abrechnungbis, "2024-01-10"}}),
         {"Der Abrechnungszeitraum endet am 10.01.2024 vor seinem Beginn am 14.01.2024.",
          "Die freien Kilometer sind negativ (-400 km): das Abrechnungsende liegt vor dem "
          "Mietbeginn."}},
        {"less at the return than at the hand-over",
         with({{&M::kmgefahren, "-300"}}),
         {"Die gefahrenen Kilometer sind negativ (-300 km)."}},
        {"a rent invoice after the billed days, before the start",
         {{&M::abrechnungab, "2024-01-15"}, {&M::abrechnungbis, "2024-01-01"}, {&M::zeitraum, "0"}},
         {"Der Abrechnungszeitraum endet am 01.01.2024 vor seinem Beginn am 14.01.2024."}},
        {"early return after earlier invoices: a credit",
         with({{&M::abrechnungab, "2024-03-01"}, {&M::abrechnungbis, "2024-02-20"}}),
         {}},
        {"sound", finalInvoice, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        // Recorded requests add up over the cases, so each case compares with the count at its own
        // start.
        const size_t before = sent("doSaveRechnung").size();
        showrechnung *w = build(c.changes);
        // Without a contradiction neither the build nor the save may ask, and the first save goes
        // through.
        if (c.told.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
            w->toolbarClick(QStringLiteral("Speichern"));
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(sent("doSaveRechnung").size(), before + 1);
            continue;
        }
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, u"Mietrechnung");
        EXPECT_TRUE(answers.asked()[0].text.startsWith(
            QStringLiteral("Die Mietrechnung widerspricht den Daten des Mietvertrags.")));
        // The first line is the fixed introduction; what follows must be the expected reasons,
        // complete and in order.
        EXPECT_EQ(answers.asked()[0].text.split(QStringLiteral("\r\n")).mid(1), c.told);
        // The default answer keeps it unsaved; a second No as well.
        w->toolbarClick(QStringLiteral("Speichern"));
        // The first save had no prepared answer and took the default. This one answers No
        // explicitly, and both must lead to the same result: three messages in all and nothing
        // sent.
        answers.push(ZTBox::vbNo);
        w->toolbarClick(QStringLiteral("Speichern"));
        ASSERT_EQ(answers.asked().size(), 3u);
        EXPECT_EQ(answers.asked()[1].title, u"Widersprüchliche Mietrechnung");
        EXPECT_EQ(answers.asked()[1].buttons & 0xF, ZTBox::vbYesNo);
        // The second button is No, so pressing Enter does not save a contradictory invoice.
        EXPECT_EQ(answers.asked()[1].buttons & ZTBox::vbDefaultButton2, ZTBox::vbDefaultButton2);
        EXPECT_EQ(sent("doSaveRechnung").size(), before);
        // Confirmed, it is saved, and the next save asks no more.
        answers.push(ZTBox::vbYes);
        w->toolbarClick(QStringLiteral("Speichern"));
        EXPECT_EQ(sent("doSaveRechnung").size(), before + 1);
        w->toolbarClick(QStringLiteral("Speichern"));
        // One message from the build and three questions. The confirmation holds for this invoice,
        // so the last save adds none.
        EXPECT_EQ(answers.asked().size(), 4u);
        EXPECT_EQ(sent("doSaveRechnung").size(), before + 2);
    }

    // Corrected on the period tab, the invoice saves without a question.
    answers.clear();
    showrechnung *w = build(with({{&M::abrechnungbis, "2024-01-10"}}));
    // Typing into the boxes is not enough: insertmz has to run before the contradictions are
    // judged by the new dates.
    w->setBoxText(QStringLiteral("Text3(0)"), QStringLiteral("2024-01-15"));
    w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-01-20"));
    w->insertmz();
    // The remaining contradictions are printed on failure, since a bare false would not tell which
    // one is left.
    EXPECT_TRUE(w->mietWidersprueche().isEmpty())
        << w->mietWidersprueche().join(u'\n').toStdString();
    const size_t before = sent("doSaveRechnung").size();
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(answers.asked().size(), 1u); // the build's message only
    EXPECT_EQ(sent("doSaveRechnung").size(), before + 1);
}

TEST_F(Mietrechnung, BadValuesAreRefusedBeforeAnythingChanges) {
    struct Case {
        Changes changes;
        const char *hint;
    };
    // The hint is the field name and the value exactly as passed in, so the user can find the
    // entry in the contract. The third case needs a final invoice with a kilometre row, where the
    // contract start is required for the free kilometres.
    const Case cases[] = {
        {{{&M::abrechnungab, "2024-02-30"}}, "abrechnungab = 2024-02-30"},
        {{{&M::abrechnungbis, "bald"}}, "abrechnungbis = bald"},
        {{{&M::rechnungsart, "1"}, {&M::km, "0"}, {&M::anfang, ""}}, "anfang = "},
        {{{&M::mietgeld, "12x"}}, "mietgeld = 12x"},
        {{{&M::zeitraum, "3"}}, "zeitraum = 3"},
        {{{&M::zahlweise, "7"}}, "zahlweise = 7"},
        {{{&M::rechnungsart, "Miete"}}, "rechnungsart = Miete"},
    };
    // An invoice is loaded first, so a refused call that had already cleared or filled something
    // would be noticed.
    showrechnung *w = load({invoiceRow()});
    for (const Case &c : cases) {
        w->mietrechnung(*args(c.changes));
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_TRUE(
            answers.asked().back().text.endsWith(QStringLiteral("\r\n") + QLatin1String(c.hint)))
            << c.hint;
        // Number and row of the loaded invoice are still there, which shows that the arguments are
        // checked before the window is touched.
        EXPECT_EQ(text(w, "Text1(0)"), u"4711") << c.hint;
        EXPECT_EQ(list(w)->topLevelItemCount(), 1) << c.hint;
    }
    // Exactly one message for each refused call.
    EXPECT_EQ(answers.asked().size(), std::size(cases));
    // An additional invoice needs no dates.
    w->mietrechnung(
        *args({{&M::rechnungsart, "2"}, {&M::abrechnungab, ""}, {&M::abrechnungbis, ""}}));
    // The count is unchanged, so kind 2 was accepted with both dates empty.
    EXPECT_EQ(answers.asked().size(), std::size(cases));
    EXPECT_EQ(text(w, "Text1(3)"), u"2");

    // The recompute with an end that is no date: a message, rows unchanged.
    w = build();
    w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("demnächst"));
    // The unreadable end is reported with the typed text, and the rows keep the last valid period
    // instead of dropping to 0.
    w->insertmz();
    EXPECT_TRUE(answers.asked().back().text.endsWith(u"demnächst"));
    EXPECT_EQ(cells(w, 0)[0], u"2 6/30");
}

TEST_F(Mietrechnung, ThroughTheRegistry) {
    // The arguments travel as a shared pointer inside the Variant, and the quantity of the default
    // contract shows that they arrived whole.
    EXPECT_TRUE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("mietrechnung"),
                              Variant(args())));
    EXPECT_EQ(cells(editor(), 0)[0], u"2 6/30");
    // Plain text is no call.
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("mietrechnung"), Variant("815"));
    // The text 815 is no argument object, so the call must leave the invoice built before as it
    // was, with its single row.
    EXPECT_EQ(list(editor())->topLevelItemCount(), 1);
}

// As the user: the period tab's box and buttons.
TEST_F(Mietrechnung, PeriodTabAsTheUserSeesIt) {
    // Billed by the day at 100, so each step of one day changes the total by 100 and is easy to
    // follow.
    showrechnung *w = build({{&M::mietgeld, "100"}, {&M::zeitraum, "0"}});
    haupt->activateWindow();
    // Real mouse events are used from here on, so the test waits until the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    EXPECT_EQ(w->currentFrame(), 3);
    EXPECT_EQ(cells(w, 0)[0], u"66");
    // The end day no longer counts, so 66 days become 65. The row shows 6500 and the sum box
    // 6500,00, since the two are formatted differently.
    QTest::mouseClick(control<QCheckBox>(w, "Check1"), Qt::LeftButton);
    EXPECT_EQ(cells(w, 0)[0], u"65");
    EXPECT_EQ(cells(w, 0)[4], u"6500");
    EXPECT_EQ(text(w, "Text1(6)"), u"6500,00");
    // The box is still cleared: the end moves to 21.03., which itself is not counted, and 66 days
    // result.
    QTest::mouseClick(control<QPushButton>(w, "mietendePlusTag"), Qt::LeftButton);
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-03-21");
    EXPECT_EQ(cells(w, 0)[0], u"66");
    EXPECT_EQ(text(w, "Text1(6)"), u"6600,00");
    // Three steps back from 21.03. reach 18.03. Without the end day that is 17 + 29 + 17 = 63
    // days.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(control<QPushButton>(w, "mietendeMinusTag"), Qt::LeftButton);
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-03-18");
    EXPECT_EQ(cells(w, 0)[0], u"63");
    EXPECT_EQ(text(w, "Text1(6)"), u"6300,00");
    // One day earlier never passes the start.
    w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-01-15"));
    QTest::mouseClick(control<QPushButton>(w, "mietendeMinusTag"), Qt::LeftButton);
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-01-15");
    // Start and end are the same day now. Ticked, that day counts and the quantity is 1.
    QTest::mouseClick(control<QCheckBox>(w, "Check1"), Qt::LeftButton);
    EXPECT_EQ(cells(w, 0)[0], u"1");

    // A cancelled picker keeps the end and recomputes nothing.
    const size_t idle = sent("getStandzeitenForContract").size();
    // The hook closes the picker at once, as a user who cancels would; without it the click would
    // open the dialog and wait.
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-01-15");
    // A recompute asks for the idle times again, so an unchanged count shows that none took place.
    EXPECT_EQ(sent("getStandzeitenForContract").size(), idle);
}

} // namespace
