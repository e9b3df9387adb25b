/*
 * Checks the lists that are printed from rows already on screen. A source object, filled by hand
 * or by current() from the open windows, goes into a Druckmodul routine, which builds a position
 * recordset and a header recordset in printState() and then calls the engine to print or design a
 * project file. The tests compare the recorded engine step with those recordsets. The first
 * position record is an example record, so real rows start at index 1. The tenant name in the
 * session is shared state that feeds the filter summary.
 */
#include "druckmodulfixture.h"

#include "print/listenquellen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class ListPrints : public DruckmodulFixture {
protected:
    void SetUp() override {
        DruckmodulFixture::SetUp();
        // The contract list summary names this tenant after "Vermieter" unless contracts of all
        // tenants are asked for.
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
    }
    void TearDown() override {
        // The session is reached through a function and not held by the fixture, so the name is
        // cleared before the base class tears down; otherwise it could show up in later tests.
        session().mandantName.clear();
        DruckmodulFixture::TearDown();
    }
    // Reads one field from every record, the example record included, so an expected list has to
    // start with the example's value. Records are addressed by number, which needs no move of the
    // current position.
    static QStringList column(const Recordset &rs, const char *field) {
        QStringList out;
        const int c = rs.fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < rs.RecordCount(); ++r)
            out << rs.valueAt(r, c).toString();
        return out;
    }
};

// The first value is the row's text and the others are sub-items counted from 1. For "4711" and
// "1450.00 €" the text is "4711", subItem(1) is "M-1004711" and subItem(9) is the revenue. An
// empty revenue stands for one that was not calculated.
ListRow contractRow(const QString &number, const QString &revenue = {}) {
    return {number,
            {"M-100" + number, "MAN", "TGX", "HH-ZT " + number, "Nordbau Transporte GmbH",
             "Demo Nutzfahrzeuge GmbH", "01.12.2026", "14.12.2026", revenue}};
}

} // namespace

TEST_F(ListPrints, ContractListSummaryByFilter) {
    struct Case {
        const char *name;
        std::function<void(MietvertragslisteQuelle &)> set;
        const char *summary;
    };
    // The parts keep a fixed order: period, year, customer, tenant, kind of contract, vehicle.
    // Tenant and kind are present in every case, the others only when their filter is on, and each
    // part ends with its own separator, the last one too. Kind 0 means both, 1 only external; 2
    // and the unset -1 both read as only internal.
    const Case cases[] = {
        {"nothing ticked", [](MietvertragslisteQuelle &) {},
         "Filter:Vermieter Demo Nutzfahrzeuge GmbH | Verträge extern&intern | "},
        {"period",
         [](MietvertragslisteQuelle &q) {
             // The dates are texts and go into the summary as they stand, joined by a hyphen.
             q.periodFilter = true;
             q.periodFrom = "2026-01-01";
             q.periodTo = "2026-06-30";
         },
         "Filter:Mietzeitraum 2026-01-01-2026-06-30 | Vermieter Demo Nutzfahrzeuge GmbH | "
         "Verträge extern&intern | "},
        {"year",
         [](MietvertragslisteQuelle &q) {
             q.yearFilter = true;
             q.year = "2025";
         },
         "Filter:Vertragsdatum 2025 | Vermieter Demo Nutzfahrzeuge GmbH | Verträge extern&intern "
         "| "},
        {"customer, all tenants",
         [](MietvertragslisteQuelle &q) {
             q.customerFilter = true;
             q.customer = "Elbe Logistik KG";
             // Without the limit to the current tenant the summary says "alle" and the session's
             // name is not used.
             q.currentTenant = false;
         },
         "Filter:Kunde Elbe Logistik KG | Vermieter alle | Verträge extern&intern | "},
        {"only external", [](MietvertragslisteQuelle &q) { q.contractKind = 1; },
         "Filter:Vermieter Demo Nutzfahrzeuge GmbH | Verträge nur extern | "},
        {"only internal", [](MietvertragslisteQuelle &q) { q.contractKind = 2; },
         "Filter:Vermieter Demo Nutzfahrzeuge GmbH | Verträge nur intern | "},
        {"no kind chosen", [](MietvertragslisteQuelle &q) { q.contractKind = -1; },
         "Filter:Vermieter Demo Nutzfahrzeuge GmbH | Verträge nur intern | "},
        {"everything, vehicle last",
         [](MietvertragslisteQuelle &q) {
             // Placeholder texts such as "a" and "b" come out unchanged, so the summary does not
             // parse or reformat dates.
             q.periodFilter = q.yearFilter = q.customerFilter = q.vehicleFilter = true;
             q.periodFrom = "a";
             q.periodTo = "b";
             q.year = "2026";
             q.customer = "K";
             q.vehicle = "1001";
             q.currentTenant = false;
             q.contractKind = 1;
         },
         "Filter:Mietzeitraum a-b | Vertragsdatum 2026 | Kunde K | Vermieter alle | Verträge nur "
         "extern | Fahrzeug 1001 | "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults, so a filter set by one does not leak into the next.
        MietvertragslisteQuelle q = MietvertragslisteQuelle::initial();
        c.set(q);
        EXPECT_EQ(Druckmodul::mietvertragslisteKriterien(q), QString::fromUtf8(c.summary));
    }
}

TEST_F(ListPrints, ContractListRowsFollowTheExampleRecord) {
    struct Case {
        const char *name;
        QList<ListRow> rows;
        const char *total;
    };
    // Lands in sub-item 1 and so in Fahrzeugnr, where the comparison below would reveal any cut.
    const QString longName(400, u'N');
    const Case cases[] = {
        {"revenue calculated",
         {contractRow("4711", "1450.00 €"), contractRow("4716", "0.00 €")},
         "1450.00 €"},
        {"revenue not calculated", {contractRow("4716"), contractRow("4711")}, ""},
        {"long text kept whole", {ListRow{"9", {longName}}}, ""},
        {"empty list", {}, ""},
    };
    // Calls without a language use the German project; the designer call further down passes "it"
    // and gets the Italian one.
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("mvlisteliste.lst"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MietvertragslisteQuelle q = MietvertragslisteQuelle::initial();
        q.rows = c.rows;
        q.total = QString::fromUtf8(c.total);
        // Leaves only this case's step in the log, which is compared as a whole.
        engine->calls.clear();
        Druckmodul::druckMietvertragsliste(q, 0);
        EXPECT_EQ(engineSteps(),
                  QStringList{"printProject(2," + path + ",2048,Mietvertragsliste)"});
        const auto rows = printState().printPositionsRecordset;
        ASSERT_TRUE(rows);
        // One record more than the source has rows, so an empty list still yields the example
        // record.
        ASSERT_EQ(rows->RecordCount(), c.rows.size() + 1);
        // The recordset is handed over standing on its first record, although rows were added
        // after it.
        EXPECT_EQ(rows->position(), 0);
        EXPECT_TRUE(printState().printHasPositions);
        const QString summary = Druckmodul::mietvertragslisteKriterien(q);
        // The expected columns begin with the example's values. In the first case Summe becomes
        // "00.00 €", "1450.00 €", "1450.00 €": the total is not summed up from the rows but copied
        // from the source into each of them.
        QStringList numbers{"Beispiel-Vertragsnrsnr"}, revenue{"Beispiel-Umsatz"},
            totals{"00.00 €"}, vehicles{"Beispiel-Fahrzeugnr"};
        for (const ListRow &r : c.rows) {
            numbers << r.text;
            revenue << r.subItem(9);
            totals << q.total;
            vehicles << r.subItem(1);
        }
        EXPECT_EQ(column(*rows, "Vertragsnrsnr"), numbers);
        EXPECT_EQ(column(*rows, "Fahrzeugnr"), vehicles);
        EXPECT_EQ(column(*rows, "Umsatz"), revenue);
        EXPECT_EQ(column(*rows, "Summe"), totals);
        // The cast selects the constructor that repeats one value. The summary is in every record,
        // the example included.
        EXPECT_EQ(column(*rows, "Kriterien"), QStringList(qsizetype(c.rows.size() + 1), summary));
        const auto header = printState().printHeaderRecordset;
        ASSERT_TRUE(header);
        // The header only carries the name of the list as a field and has no record.
        EXPECT_EQ(header->fieldNames(), QStringList{"mietvertragsliste"});
        EXPECT_EQ(header->RecordCount(), 0);
    }

    // The designer gets the example record alone; other modes print nothing.
    MietvertragslisteQuelle q = MietvertragslisteQuelle::initial();
    // The source has a row here, so a count of 1 below shows that the designer leaves it out.
    q.rows = {contractRow("4711")};
    engine->calls.clear();
    Druckmodul::druckMietvertragsliste(q, 1, QStringLiteral("it"));
    EXPECT_EQ(engineSteps(),
              QStringList{"designProject(Mietvertragsliste,2," +
                          projectPath(QStringLiteral("it"), QStringLiteral("mvlisteliste.lst")) +
                          ")"});
    EXPECT_EQ(printState().printPositionsRecordset->RecordCount(), 1);
    // The designer's step must be gone before mode 2 is judged, or the log would not be empty.
    engine->calls.clear();
    Druckmodul::druckMietvertragsliste(q, 2);
    EXPECT_TRUE(engineSteps().isEmpty());
}

TEST_F(ListPrints, AvailableVehiclesByMeaning) {
    VormietfzQuelle q;
    q.from = QDate(2026, 12, 1);
    q.to = QDate(2027, 1, 31);
    q.category = QStringLiteral("Sattelzugmaschine");
    // Sub-items 1 to 12: modell, typ, kategorie, kennzeichen, standort,
    // fzaufbau, ez, fzid, standort, bj, ez, fznr.
    q.rows = {ListRow{"MAN",
                      {"TGX", "18.470", "Sattelzugmaschine", "HH-ZT 101", "Hamburg", "Standard",
                       "15.03.2022", "1", "Hamburg", "2022", "15.03.2022", "1001"}}};

    struct Case {
        int mode;
        const char *step;
        const char *summary;
    };
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("vormietfz.lst"));
    // Printing shows the source's period with two-digit years, so 2026-12-01 becomes 01.12.26. The
    // designer shows a fixed sample period but still takes the category from the source. The title
    // differs between the modes, and so does its place among the arguments. PATH is replaced by
    // the real project path when the step is compared.
    const Case cases[] = {
        {0, "printProject(2,PATH,2048,Vorhandene Mietfahrzeuge)",
         "Verfügbare Fahrzeuge für den Zeitraum:01.12.26 - 31.01.27 der Kategorie "
         "Sattelzugmaschine"},
        {1, "designProject(Verfügbare Mietfahrzeuge,2,PATH)",
         "Verfügbare Fahrzeuge für den Zeitraum:01.01.99 - 01.01.00 der Kategorie "
         "Sattelzugmaschine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        engine->calls.clear();
        Druckmodul::druckVormietfz(q, c.mode);
        EXPECT_EQ(engineSteps(), QStringList{QString::fromUtf8(c.step).replace("PATH", path)});
        const auto rows = printState().printPositionsRecordset;
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->valueAt(0, rows->fieldIndex("Kriterien")).toString(),
                  QString::fromUtf8(c.summary));
        EXPECT_EQ(rows->valueAt(0, rows->fieldIndex("Fahrzeugnummer")).toString(),
                  "Beispiel-Fahrzeugnummer");
        EXPECT_EQ(printState().printHeaderRecordset->fieldNames(), QStringList{"Vormietfzliste"});
    }
    // The last pass of the loop was the designer's, so the list is printed once more to look at a
    // real row.
    Druckmodul::druckVormietfz(q, 0);
    const auto printed = printState().printPositionsRecordset;
    ASSERT_EQ(printed->RecordCount(), 2);
    struct Field {
        const char *name;
        const char *value;
    };
    // In the order of the recordset's fields, which the loop checks along with the values.
    // Fahrgestellnr stays empty because the row has no such value. Kriterien is empty too: here
    // the summary stands in the example record only, unlike in the contract list.
    const Field fields[] = {
        {"Hersteller", "MAN"},
        {"Modell", "TGX"},
        {"Typ", "18.470"},
        {"Kategorie", "Sattelzugmaschine"},
        {"Kennzeichen", "HH-ZT 101"},
        {"Standort", "Hamburg"},
        {"Kategoriedetail", "Standard"},
        {"interne_ID", "1"},
        {"Fahrgestellnr", ""},
        {"Bj", "2022"},
        {"EZ", "15.03.2022"},
        {"Fahrzeugnummer", "1001"},
        {"Kriterien", ""},
    };
    // Must hold before the loop, which uses the recordset's field count to index this table.
    ASSERT_EQ(printed->fieldCount(), int(std::size(fields)));
    for (int i = 0; i < printed->fieldCount(); ++i) {
        EXPECT_EQ(printed->fieldName(i), QString::fromLatin1(fields[i].name));
        // Record 0 is the example, so the vehicle is record 1.
        EXPECT_EQ(printed->valueAt(1, i).toString(), QString::fromUtf8(fields[i].value))
            << fields[i].name;
    }
}

// What the routines read when the windows are open, by their control names,
// and what they take when they are not.
TEST_F(ListPrints, SourcesReadTheOpenWindowsByControlName) {
    // No window is open yet, so this gives the defaults: no filter ticked and a period that covers
    // the current year, for 2026 from 2026-01-01 to 2026-12-31.
    const MietvertragslisteQuelle initial = MietvertragslisteQuelle::current();
    const int year = QDate::currentDate().year();
    EXPECT_FALSE(initial.periodFilter || initial.yearFilter || initial.customerFilter ||
                 initial.vehicleFilter);
    EXPECT_EQ(initial.periodFrom, QStringLiteral("%1-01-01").arg(year));
    EXPECT_EQ(initial.periodTo, QStringLiteral("%1-12-31").arg(year));
    EXPECT_TRUE(initial.currentTenant);
    EXPECT_EQ(initial.contractKind, 0);
    EXPECT_TRUE(initial.rows.isEmpty());
    EXPECT_EQ(VormietfzQuelle::current().from, QDate::currentDate());
    EXPECT_EQ(VormietfzQuelle::current().category, QString());

    QWidget mvliste;
    mvliste.setObjectName(QStringLiteral("mvliste"));
    // Hands the control over to the window, which deletes it later. It returns a plain QWidget
    // pointer, so callers cast back to the type they have just created.
    const auto add = [&mvliste](QWidget *w, const char *name) {
        w->setParent(&mvliste);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // Ticked, so the two dates below appear in the summary as the period.
    static_cast<QCheckBox *>(add(new QCheckBox, "Check1"))->setChecked(true);
    static_cast<QLineEdit *>(add(new QLineEdit, "Text5(0)"))->setText("2026-02-01");
    static_cast<QLineEdit *>(add(new QLineEdit, "Text5(1)"))->setText("2026-02-28");
    // Left unticked: the year in the combo box must not reach the summary. The same goes for
    // Check2 and the customer.
    add(new QCheckBox, "Check3");
    static_cast<QComboBox *>(add(new QComboBox, "Combo2"))->addItem("2026");
    add(new QCheckBox, "Check2");
    add(new QLineEdit, "Text1(0)");
    add(new QRadioButton, "Option1(0)");
    // The second choice of this pair means all tenants and gives "Vermieter alle".
    static_cast<QRadioButton *>(add(new QRadioButton, "Option1(1)"))->setChecked(true);
    // Radio buttons with the same parent exclude one another. Without a parent of their own,
    // ticking Option2(2) would clear Option1(1). It also puts these controls one level deeper in
    // the window.
    auto *kinds = new QWidget(&mvliste);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(kinds);
        b->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        b->setChecked(i == 2);
    }
    // Brings the vehicle number from Text2 into the summary.
    static_cast<QCheckBox *>(add(new QCheckBox, "Check4"))->setChecked(true);
    static_cast<QLineEdit *>(add(new QLineEdit, "Text2"))->setText("1001");
    static_cast<QLineEdit *>(add(new QLineEdit, "Text3"))->setText("1450.00 €");
    auto *list = static_cast<QTreeWidget *>(add(new QTreeWidget, "ListView1"));
    // Column 0 becomes the row's text and columns 1 to 9 its sub-items, so the revenue is
    // subItem(9).
    list->setColumnCount(10);
    new QTreeWidgetItem(list, {"4711", "1001", "MAN", "TGX", "HH-ZT 101", "Nordbau", "Demo",
                               "01.12.2026", "14.12.2026", "1450.00 €"});

    // The same call as at the start, now with the window open, so the controls replace the
    // defaults.
    const MietvertragslisteQuelle read = MietvertragslisteQuelle::current();
    EXPECT_EQ(Druckmodul::mietvertragslisteKriterien(read),
              "Filter:Mietzeitraum 2026-02-01-2026-02-28 | Vermieter alle | Verträge nur intern | "
              "Fahrzeug 1001 | ");
    EXPECT_EQ(read.total, "1450.00 €");
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows[0].text, "4711");
    EXPECT_EQ(read.rows[0].subItem(9), "1450.00 €");

    // The vehicle search is a window of its own, and its object name must be set before current()
    // is called.
    QWidget search;
    search.setObjectName(QStringLiteral("suchmietfz"));
    auto *start = new QDateEdit(QDate(2026, 12, 1), &search);
    start->setObjectName(QStringLiteral("Calendar1"));
    auto *end = new QDateEdit(QDate(2026, 12, 24), &search);
    end->setObjectName(QStringLiteral("Calendar2"));
    auto *category = new QLineEdit(QStringLiteral("Kühlkoffer"), &search);
    category->setObjectName(QStringLiteral("Text1"));
    const VormietfzQuelle vehicles = VormietfzQuelle::current();
    // With true the summary shows the dates from the source, in the same form as the printed list.
    EXPECT_EQ(Druckmodul::vormietfzKriterien(vehicles, true),
              "Verfügbare Fahrzeuge für den Zeitraum:01.12.26 - 24.12.26 der Kategorie Kühlkoffer");
}
