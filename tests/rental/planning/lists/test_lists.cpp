/*
 * Tests three lists: free vehicles and reservations, which come as named fields from service
 * requests, and the fleet, which comes as '#'-separated cells from transaction 540. Each fixture
 * scripts a small reply in deliberately unsorted order, and the tests follow it through the
 * window: filters to request, reply to rows and colours, header clicks to order, and rows to print
 * or to the form opened by a double click. The replies are chosen so that one row can be told from
 * another by make or id. Empty and failed replies are kept apart in all three, since an empty one
 * is announced by the list itself.
 */
#include "rental/planning/lists/lists_fixture.h"

#include "net/recordset.h"
#include "rental/planning/mietliste.h"
#include "rental/planning/reslist.h"
#include "rental/planning/suchmietfz.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

// --- free rental vehicle search ---

ztreply::Row freeVehicle(const char *make, const char *model, const char *id, const char *typ,
                         const char *permission = "0") {
    // Only make, model, id, type and permission differ between vehicles; the other fields are the
    // same throughout, so sorting by make or model gives a definite order.
    return {{"hersteller", make},
            {"modell", model},
            {"typ", "T"},
            {"kategorie", "Kipper"},
            {"kennzeichen", "K"},
            {"standort", "Hamburg"},
            {"fzaufbau", "Mulde"},
            {"ez", "2021-03-01"},
            {"fzid", id},
            {"bj", "2020"},
            {"fznr", "F-1"},
            {"dispotyp", typ},
            {"dispoberechtigung", permission}};
}

// The handler reads `reply` when a request arrives, so a test can change the answer while the
// window is open. The category picker has a single row, Kipper with id 7.
class FreeSearchTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        service.on("verfuegbareTrucks", "doGetVerfuegbareFahrzeuge",
                   [this](const ClientRequest &) { return reply; });
        service.on("kategorien", "doGetList",
                   ztreply::rows({{{"kategorie", "Kipper"}, {"id", "7"}}}));
    }
    suchmietfz *window() { return open<suchmietfz>("suchmietfz"); }
    QTreeWidget *rows() { return window()->findChild<QTreeWidget *>("ListView1"); }

    // MAN, DAF, Volvo is sorted neither by make nor by model (TGS, XF, FH), so each sort moves
    // rows.
    std::string reply =
        ztreply::rows({freeVehicle("MAN", "TGS", "501", "0"), freeVehicle("DAF", "XF", "502", "3"),
                       freeVehicle("Volvo", "FH", "503", "1")});
};

TEST_F(FreeSearchTest, TheFiltersGoEachOnlyWhenSet) {
    suchmietfz *w = window();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Verfügbares Mietfahrzeug suchen"));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    auto *from = w->findChild<QCalendarWidget *>("Calendar1");
    auto *to = w->findChild<QCalendarWidget *>("Calendar2");
    EXPECT_EQ(from->selectedDate(), QDate::currentDate());
    from->setSelectedDate(QDate(2024, 5, 10));
    to->setSelectedDate(QDate(2024, 5, 3)); // before the start: sent as it is
    // Each case starts from the widgets as the case before left them, which is why it first clears
    // the filter that is to be gone.
    struct Case {
        const char *what;
        std::function<void()> set;
        std::vector<std::pair<QString, QString>> extra;
    } const cases[] = {
        {"nothing", [] {}, {}},
        {"category",
         [this, w] {
             // Row 0 is the one category on offer. The second click cancels the dialog, and id 7
             // must still be sent.
             chooseDialogRow(0);
             w->findChild<QPushButton *>("Command1")->click();
             chooseDialogRow(-1); // a cancelled picker keeps it
             w->findChild<QPushButton *>("Command1")->click();
         },
         {{"id_kategorie", "7"}}},
        {"text",
         [w] {
             // Emptying the category text is enough to stop id_kategorie from being sent.
             w->findChild<QLineEdit *>("Text1")->clear();
             w->findChild<QLineEdit *>("Text2")->setText("OBU");
         },
         {{"suche", "OBU"}}},
        {"not available too",
         [w] {
             w->findChild<QLineEdit *>("Text2")->clear();
             check(w, "Check1")->setChecked(true);
         },
         {{"withNonDisponable", "1"}}},
    };
    for (const Case &c : cases) {
        c.set();
        w->toolbarClick("Suchen");
        // The two dates go with each search and come first; a filter adds its parameter behind
        // them. Since the full list is compared, an unset filter sent with an empty value would
        // fail the test too.
        std::vector<std::pair<QString, QString>> expected{{"von", "2024-05-10"},
                                                          {"bis", "2024-05-03"}};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(sent("verfuegbareTrucks", "doGetVerfuegbareFahrzeuge"), expected) << c.what;
    }
    EXPECT_EQ(w->findChild<QLineEdit *>("Text1")->text(), "");
}

TEST_F(FreeSearchTest, RowColoursFollowDispotypAndPermission) {
    // A default QColor is invalid. rowColour returns it as a sign that the window has to take the
    // colour from its palette.
    const QColor grey; // the palette's grey text
    // The type is looked at first: 1, 2, 3 and 10 have their own colour, so type 2 with permission
    // 1 is red, not grey. For other types permission 1 means grey and anything else black.
    struct Case {
        const char *typ, *permission;
        QColor colour;
    } const cases[] = {
        {"1", "0", QColor(0, 0, 255)},
        {"2", "1", QColor(255, 0, 0)},
        {"3", "0", QColor(0, 255, 255)},
        {"10", "0", QColor(192, 64, 0)},
        {"0", "1", grey},
        {"4", "1", grey},
        {"0", "0", QColor(0, 0, 0)},
        {"", "", QColor(0, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            suchmietfz::rowColour(QString::fromLatin1(c.typ), QString::fromLatin1(c.permission)),
            c.colour)
            << c.typ << "/" << c.permission;

    // Sorted by make, the DAF of type 3 comes first and the MAN with permission 1 second.
    reply = ztreply::rows(
        {freeVehicle("DAF", "XF", "502", "3"), freeVehicle("MAN", "TGS", "501", "0", "1")});
    suchmietfz *w = window();
    w->suchen();
    EXPECT_EQ(rows()->topLevelItem(0)->foreground(0).color(), QColor(0, 255, 255));
    // Column 11 is checked as well as column 0, because the colour has to cover the whole row.
    EXPECT_EQ(rows()->topLevelItem(0)->foreground(11).color(), QColor(0, 255, 255));
    // The invalid colour has been resolved to the palette's text colour for disabled widgets.
    EXPECT_EQ(rows()->topLevelItem(1)->foreground(3).color(),
              w->palette().color(QPalette::Disabled, QPalette::Text));
    // The legend's square of "im Zulauf" is darker than the rows.
    QStringList squares;
    // The legend's squares are told from ordinary labels by their filled background.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->autoFillBackground())
            squares << l->palette().color(QPalette::Window).name();
    EXPECT_TRUE(squares.contains("#00c0c0"));
    EXPECT_FALSE(squares.contains("#00ffff"));
}

TEST_F(FreeSearchTest, NoRowsOrAnErrorLeaveAnEmptyListAndNoPrint) {
    suchmietfz *w = window();
    w->suchen();
    ASSERT_EQ(rows()->topLevelItemCount(), 3);
    EXPECT_TRUE(action(w, "Drucken")->isEnabled());
    // Nothing free is said; a failed request says only its own error.
    const std::pair<std::string, std::vector<QString>> replies[] = {
        {ztreply::emptyData(), {"Im gewählten Zeitraum ist kein Fahrzeug frei."}},
        {ztreply::error(4, "kaputt"), {}}};
    for (const auto &[r, said] : replies) {
        // Takes effect with the next request, as the handler returns whatever `reply` holds by
        // then.
        reply = r;
        ZTBoxAnswers answers;
        w->suchen();
        EXPECT_EQ(rows()->topLevelItemCount(), 0);
        EXPECT_FALSE(action(w, "Drucken")->isEnabled());
        EXPECT_EQ(answers.texts(), said);
    }
}

TEST_F(FreeSearchTest, HeaderClicksKeepOrFlipAndTheDoubleClickOpensCellEight) {
    suchmietfz *w = window();
    w->suchen();
    // Sorted by make from the start, without a click.
    EXPECT_EQ(column(rows(), 0), QStringList({"DAF", "MAN", "Volvo"}));
    QHeaderView *header = rows()->header();
    // The direction belongs to the list and not to the column: a click on another column keeps it,
    // a second click on the same column flips it. So the third click, back on column 0, sorts
    // descending.
    clickHeader(header, 1); // another column: still ascending
    EXPECT_EQ(column(rows(), 1), QStringList({"FH", "TGS", "XF"}));
    clickHeader(header, 1);
    EXPECT_EQ(column(rows(), 1), QStringList({"XF", "TGS", "FH"}));
    clickHeader(header, 0); // keeps descending
    EXPECT_EQ(column(rows(), 0), QStringList({"Volvo", "MAN", "DAF"}));

    // Row 1 is the MAN in this order too, and its fzid is 501.
    QTreeWidgetItem *item = rows()->topLevelItem(1);
    const QPoint at = rows()->visualItemRect(item).center();
    QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList{"Fahrzeugverwaltung.showFz 501"});
}

TEST_F(FreeSearchTest, ThePrintGetsCellsZeroToElevenInListOrder) {
    suchmietfz *w = window();
    // A category is chosen so that the printed criteria have something to end with.
    chooseDialogRow(0);
    w->findChild<QPushButton *>("Command1")->click();
    w->suchen();
    clickHeader(rows()->header(), 0); // descending
    w->toolbarClick("Drucken");
    ASSERT_TRUE(printState().printPositionsRecordset);
    Recordset &rs = *printState().printPositionsRecordset;
    // The first record holds the designer's examples.
    ASSERT_EQ(rs.RecordCount(), 4);
    const int make = rs.fieldIndex("Hersteller");
    const int id = rs.fieldIndex("interne_ID");
    QStringList makes, ids;
    for (int r = 1; r < rs.RecordCount(); ++r) {
        makes << rs.valueAt(r, make).toString();
        ids << rs.valueAt(r, id).toString();
    }
    // Makes and ids are compared separately: the order must be that of the sorted list, and each
    // id must have stayed with its vehicle.
    EXPECT_EQ(makes, QStringList({"Volvo", "MAN", "DAF"}));
    EXPECT_EQ(ids, QStringList({"503", "501", "502"}));
    // The criteria are already in record 0, next to the designer's examples.
    EXPECT_TRUE(rs.valueAt(0, rs.fieldIndex("Kriterien")).toString().endsWith("Kipper"));
    EXPECT_FALSE(engine->callsStartingWith("printProject").isEmpty());
}

// --- rental fleet list ---

// A reply row of 540: cell i holds "c<i>" unless set.
QString fleetRow(const std::map<int, QString> &cells, int count = 15) {
    // Unset cells carry their own index, so a test can see which cell ended up in which column.
    // The default of 15 makes cells 0 to 14; with 14 the last one is missing.
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << (cells.count(i) ? cells.at(i) : QStringLiteral("c%1").arg(i));
    return out.join(u'#');
}

// Cell 1 holds the make, 13 the status code and 10 the value a double click takes as vehicle id.
// The DAF has a date in cell 10, which must not be opened.
class FleetListTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        setReply({fleetRow({{1, "MAN"}, {13, "0"}, {10, "123"}}),
                  fleetRow({{1, "DAF"}, {13, "4"}, {10, "2024-05-31"}}),
                  fleetRow({{1, "Volvo"}, {13, "2"}, {10, "77"}})});
    }
    void setReply(const QStringList &rows) {
        transactions.script("540", TransactionServer::envelope(rows.join(u';').toUtf8()));
    }
    mietliste *window() { return open<mietliste>("mietliste"); }
    QTreeView *view() { return window()->findChild<QTreeView *>("ListView1"); }
    const QAbstractItemModel *model() { return view()->model(); }
    QString lastClause() {
        // Takes the latest transaction of any number, so call it straight after the search.
        return QString::fromUtf8(recorded::last(transactions.received()).value("arg2"));
    }
    // Scripts the picker's list with one row, has that row chosen and clicks the button. `idField`
    // is there because the tenant list names its id "mandantid" and not "id".
    void pickInto(const char *button, const char *module, const char *field, const char *value,
                  const char *idField = "id") {
        service.on(module, "doGetList", ztreply::rows({{{field, value}, {idField, "1"}}}));
        chooseDialogRow(0);
        window()->findChild<QPushButton *>(button)->click();
    }
};

TEST_F(FleetListTest, TheClauseComesOnlyFromTheFiltersInTheirOrder) {
    // The status condition is part of each clause, even without filters, and lets codes 1 and 2
    // through. It begins with a space because it is appended to a statement.
    const QString base = QStringLiteral(" where (fzstatus > 0 and fzstatus < 3)");
    // The search text is looked for in seven fields. Typed as O'Neil with one backslash, it must
    // arrive with the quote and the backslash both doubled; otherwise the backslash could escape
    // what follows it in the pattern.
    const QString likes = QStringLiteral(
        "(fzaufbau like '%O''Neil\\\\%' or fahrzeuge.typ like '%O''Neil\\\\%' or "
        "aufbaubeschreibung like '%O''Neil\\\\%' or fahrzeuge.intern like '%O''Neil\\\\%' or "
        "fahrzeuge.sonstiges like '%O''Neil\\\\%' or ausstattung like '%O''Neil\\\\%' or "
        "zubehoer like '%O''Neil\\\\%')");
    // One filter at a time, then all four together to fix their order: category, make, tenant,
    // text.
    struct Case {
        const char *kategorie, *hersteller, *mandant, *text;
        QString clause;
    } const cases[] = {
        {"", "", "", "", base},
        {"Kipper", "", "", "", base + " and kategorie = 'Kipper'"},
        {"", "MAN", "", "", base + " and fahrzeuge.hersteller = 'MAN'"},
        {"", "", "Nord's", "", base + " and fahrzeuge.mandant = 'Nord''s'"},
        {"", "", "", "O'Neil\\", base + " and " + likes},
        {"Kipper", "MAN", "Nord", "O'Neil\\",
         base +
             " and kategorie = 'Kipper' and fahrzeuge.hersteller = 'MAN' and "
             "fahrzeuge.mandant = 'Nord' and " +
             likes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mietliste::whereClause(QString::fromUtf8(c.kategorie),
                                         QString::fromUtf8(c.hersteller),
                                         QString::fromUtf8(c.mandant), QString::fromUtf8(c.text)),
                  c.clause);

    // As the server receives it, from the pickers and the text box.
    mietliste *w = window();
    w->toolbarClick("Suchen");
    EXPECT_EQ(lastClause(), base);
    // From here on the filters are filled through the widgets, to end up with the same clause as
    // the static function gives.
    pickInto("Command1", "kategorien", "kategorie", "Kipper");
    pickInto("Command2", "hersteller", "hersteller", "MAN");
    pickInto("Command7", "mandant", "mandant", "Nord", "mandantid");
    w->findChild<QLineEdit *>("Text2")->setText("O'Neil\\");
    w->toolbarClick("Suchen");
    // Case 5 is the last one, with all four filters set.
    EXPECT_EQ(lastClause(), cases[5].clause);
    const auto received = recorded::last(transactions.received());
    EXPECT_EQ(received.value("transid"), "540");
    // The list is asked for as of today, in ISO form whatever the locale.
    EXPECT_EQ(received.value("arg1"), QDate::currentDate().toString(Qt::ISODate).toUtf8());
    EXPECT_EQ(received.value("arg3"), "1");
}

TEST_F(FleetListTest, RowsFollowTheStatusBoxesAndColours) {
    // Codes 0 to 4 each have a box. Behind them come the odd ones: an unknown 7, a negative code,
    // an empty one, a row of 14 cells and an empty row, as a closing ';' produces.
    const QStringList reply = {
        fleetRow({{1, "A"}, {13, "0"}}),  fleetRow({{1, "B"}, {13, "1"}}),
        fleetRow({{1, "C"}, {13, "2"}}),  fleetRow({{1, "D"}, {13, "3"}}),
        fleetRow({{1, "E"}, {13, "4"}}),  fleetRow({{1, "F"}, {13, "7"}}),
        fleetRow({{1, "G"}, {13, "-1"}}), fleetRow({{1, "H"}, {13, ""}}),
        fleetRow({{1, "short"}}, 14),     QString(),
    };
    // Joins the makes into one word, so that a set of rows can be compared at a glance.
    const auto makes = [](const std::vector<ListTableModel::Row> &rows) {
        QString out;
        for (const auto &r : rows)
            out += r.cells.value(0);
        return out;
    };
    const auto colourOf = [](const std::vector<ListTableModel::Row> &rows, const char *make) {
        for (const auto &r : rows)
            if (r.cells.value(0) == QLatin1String(make))
                return r.colour;
        // A colour no row uses, so a make that is not found cannot pass for black or for an
        // invalid colour.
        return QColor(1, 2, 3);
    };
    // G with -1, the short row and the empty one are dropped. H has no code and counts as 0, so it
    // shares A's black.
    const auto all = mietliste::rowsOfReply(reply, {true, true, true, true, true});
    EXPECT_EQ(makes(all), "ABCDEFH");
    EXPECT_EQ(colourOf(all, "A"), QColor(0, 0, 0));
    EXPECT_EQ(colourOf(all, "B"), QColor(255, 0, 255));
    EXPECT_EQ(colourOf(all, "C"), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(all, "D"), QColor(0, 255, 255));
    EXPECT_EQ(colourOf(all, "E"), QColor(0, 0, 255));
    // Code 7 has no colour of its own, and the invalid one leaves the choice to the view.
    EXPECT_FALSE(colourOf(all, "F").isValid());
    EXPECT_EQ(colourOf(all, "H"), QColor(0, 0, 0));
    // The flags go by status code, so the fifth lets E pass. F comes along because no box governs
    // code 7; with all flags off it is the one row left.
    EXPECT_EQ(makes(mietliste::rowsOfReply(reply, {false, false, false, false, true})), "EF");
    EXPECT_EQ(makes(mietliste::rowsOfReply(reply, {})), "F");
    // The columns take cells 1, 2, 3, 8, 7, 11, 4, 9, 14, 10.
    EXPECT_EQ(all.front().cells,
              QStringList({"A", "c2", "c3", "c8", "c7", "c11", "c4", "c9", "c14", "c10"}));

    // Through the window: only "vermietet" ticked (box 1 lets code 4 pass).
    mietliste *w = window();
    setReply(reply);
    // The boxes are not numbered like the codes: box 1 sets the flag for code 4, so E is expected
    // and not B.
    for (int i = 0; i < 5; ++i)
        check(w, QStringLiteral("Check1(%1)").arg(i))->setChecked(i == 1);
    w->toolbarClick("Suchen");
    EXPECT_EQ(column(model(), 0), QStringList({"E", "F"}));
    // Looks at a column in the middle, since the colour is meant for the whole row.
    EXPECT_EQ(model()->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
}

TEST_F(FleetListTest, ErrorsAndEmptyReplies) {
    mietliste *w = window();
    w->toolbarClick("Suchen");
    ASSERT_EQ(model()->rowCount(), 3);
    ASSERT_TRUE(action(w, "Drucken")->isEnabled());
    // After the error the rows are gone but Drucken stays enabled. Only the empty reply further
    // down disables it and brings the message.
    transactions.script("540", TransactionServer::envelope("**ERROR**kaputt"));
    w->toolbarClick("Suchen");
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(action(w, "Drucken")->isEnabled()); // the toolbar stays as it was
    transactions.script("540", TransactionServer::envelope(""));
    // Created just before the empty reply, so texts() holds what that search says and nothing
    // earlier.
    ZTBoxAnswers answers;
    w->toolbarClick("Suchen");
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_FALSE(action(w, "Drucken")->isEnabled());
    EXPECT_EQ(answers.texts(), std::vector<QString>{"Es wurde kein Fahrzeug gefunden."});
}

TEST_F(FleetListTest, TheDoubleClickOpensOnlyAWholeVehicleId) {
    mietliste *w = window();
    w->toolbarClick("Suchen");
    EXPECT_EQ(column(model(), 0), QStringList({"DAF", "MAN", "Volvo"}));
    // Clicks once before the double click, as a real mouse does, in the middle of the row's first
    // cell.
    const auto doubleClick = [this](int row) {
        const QRect r = view()->visualRect(model()->index(row, 0));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, r.center());
    };
    doubleClick(1);
    EXPECT_EQ(opened, QStringList{"Fahrzeugverwaltung.showFz 123"});
    // The text starts with digits, and a lenient conversion would open vehicle 2024. The id has to
    // be a number as a whole.
    doubleClick(0); // "2024-05-31" is no vehicle
    EXPECT_EQ(opened.size(), 1);
    // Column 9 shows cell 10 and is sorted as text: "123" comes before "2024-05-31" and "77" last,
    // although 77 is the smallest number.
    clickHeader(view()->header(), 9);
    EXPECT_EQ(column(model(), 9), QStringList({"123", "2024-05-31", "77"}));
    clickHeader(view()->header(), 9);
    EXPECT_EQ(column(model(), 9), QStringList({"77", "2024-05-31", "123"}));
}

TEST_F(FleetListTest, ThePrintShowsTheRowsAsListed) {
    mietliste *w = window();
    w->toolbarClick("Suchen");
    // The list is sorted by make already, so one click turns it to descending, with Volvo first.
    clickHeader(view()->header(), 0);
    w->toolbarClick("Drucken");
    ASSERT_TRUE(printState().printPositionsRecordset);
    Recordset &rs = *printState().printPositionsRecordset;
    // Three records for three vehicles: unlike the free vehicle and contract prints, this one has
    // no example record, and index 0 is a real row.
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex("Hersteller")).toString(), "Volvo");
    EXPECT_EQ(rs.valueAt(2, rs.fieldIndex("Mietende")).toString(), "2024-05-31");
    // No filter is set, so the criteria name the day alone.
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex("Kriterien")).toString(),
              "Stichtag: " + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(engine->callsStartingWith("printProject").size(), 1);
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

// --- reservation list ---

ztreply::Row reservation(const char *id, const char *make, const char *grund, const char *status,
                         const char *noend = "0") {
    // `noend` "1" marks a reservation without an end, although `bis` still has a date. Who
    // cancelled stays empty; the tests go by `status`.
    return {{"id", id},
            {"hersteller", make},
            {"kennzeichen", "HH-ZT 1"},
            {"von", "2024-05-01"},
            {"bis", "2024-05-09"},
            {"noend", noend},
            {"grund", grund},
            {"mandant", "Nord"},
            {"vorname", "Dora"},
            {"name", "Demo"},
            {"storniertdurch", ""},
            {"status", status}};
}

// Three reservations cover the special cases: 17 is ordinary, 4 has no end and is cancelled, 9 has
// a reason without a name. The location picker offers one row, Hamburg with id 5.
class ReservationListTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        service.on("ReservierungController", "getReservierungListe",
                   [this](const ClientRequest &) { return reply; });
        service.on("standort", "doGetList",
                   ztreply::rows({{{"standorte", "Hamburg"}, {"id", "5"}}}));
    }
    reslist *window() { return open<reslist>("reslist"); }
    QTreeWidget *rows() { return window()->findChild<QTreeWidget *>("ListView1"); }
    // Searches through the toolbar and returns the parameters of that request in the order they
    // were sent.
    std::vector<std::pair<QString, QString>> search() {
        window()->toolbarClick("show");
        return sent("ReservierungController", "getReservierungListe");
    }

    std::string reply =
        ztreply::rows({reservation("17", "MAN", "1", "9"), reservation("4", "DAF", "4", "10", "1"),
                       reservation("9", "Volvo", "7", "0")});
};

TEST_F(ReservationListTest, ParametersGoEachOnlyWhenSet) {
    reslist *w = window();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Reservierungen Übersicht"));
    // Opening the window does not load anything yet; the first request comes with the first
    // search.
    EXPECT_TRUE(requestsOf("ReservierungController", "getReservierungListe").empty());
    using Sent = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(search(), (Sent{{"onlyownfz", "1"}}));
    // Choice 1 of Option1 sends mandant in place of onlyownfz; choice 0, used further down, sends
    // neither.
    option(w, "Option1", 1)->click();
    // This box works the other way round: taking the tick out is what sends showabgelaufen.
    check(w, "only_active")->setChecked(false);
    check(w, "stornos")->setChecked(true);
    EXPECT_EQ(search(), (Sent{{"mandant", "1"}, {"showabgelaufen", "1"}, {"showstorno", "1"}}));
    option(w, "Option1", 0)->click();
    check(w, "only_active")->setChecked(true);
    check(w, "stornos")->setChecked(false);
    edit(w, "kennzeichen")->setText("HH");
    edit(w, "suchtext")->setText("Nord");
    edit(w, "id_reservierung")->setText("17");
    chooseDialogRow(0);
    w->findChild<QPushButton *>("Command5")->click();
    edit(w, "zeitraum")->setText("2024-05-02");
    // The order is fixed in the window and does not follow the input: id_reservierung was filled
    // in before the location and the date, yet it goes last.
    EXPECT_EQ(search(), (Sent{{"kennzeichen", "HH"},
                              {"suchbegriff", "Nord"},
                              {"id_standort", "5"},
                              {"datum", "2024-05-02"},
                              {"id_reservierung", "17"}}));
    w->findChild<QPushButton *>("Command1")->click(); // "x"
    // The button leaves the id in the tag. The next search must still omit id_standort, so the tag
    // alone cannot decide whether it is sent.
    EXPECT_EQ(controlTag(edit(w, "standort")), "5");
    EXPECT_EQ(search(), (Sent{{"kennzeichen", "HH"},
                              {"suchbegriff", "Nord"},
                              {"datum", "2024-05-02"},
                              {"id_reservierung", "17"}}));
}

TEST_F(ReservationListTest, RowsShowReasonsOpenEndsAndCancelledInRed) {
    reslist *w = window();
    w->reservierungenAnzeigen();
    ASSERT_EQ(rows()->topLevelItemCount(), 3);
    // Reply order until a header is clicked.
    EXPECT_EQ(column(rows(), 0), QStringList({"17", "4", "9"}));
    // The second row shows "auf weiteres" in place of its date, because its noend is set.
    EXPECT_EQ(column(rows(), 4), QStringList({"2024-05-09", "auf weiteres", "2024-05-09"}));
    // Reasons 1 and 4 have names. An unknown code such as 7 is shown as it came, so it does not
    // vanish from the list.
    EXPECT_EQ(column(rows(), 5), QStringList({"Reparatur", QString::fromUtf8("Überführung"), "7"}));
    EXPECT_EQ(column(rows(), 7).first(), "Dora Demo");
    // Status 9 is black and status 10, a cancelled reservation, is red in the first column as well
    // as in column 8.
    EXPECT_EQ(rows()->topLevelItem(0)->foreground(8).color(), QColor(0, 0, 0));
    EXPECT_EQ(rows()->topLevelItem(1)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(rows()->topLevelItem(1)->foreground(8).color(), QColor(255, 0, 0));
    EXPECT_EQ(reslist::reasonName("0"), "Vermietung");
    EXPECT_EQ(reslist::reasonName("-1"), "-1");
}

TEST_F(ReservationListTest, EmptyAndFailedReplies) {
    reslist *w = window();
    w->reservierungenAnzeigen();
    reply = ztreply::emptyData();
    {
        ZTBoxAnswers answers;
        w->reservierungenAnzeigen();
        EXPECT_EQ(rows()->topLevelItemCount(), 0);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Keine Reservierungen gefunden");
        EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    }
    w->findChild<QTreeWidget *>("ListView1");
    // Fills the list again, so that the failed request after it has a row to clear.
    reply = ztreply::rows({reservation("17", "MAN", "1", "9")});
    w->reservierungenAnzeigen();
    reply = ztreply::error(3, "kaputt");
    ZTBoxAnswers answers;
    // The failure is reported through `shown.errors` and not as a message box, so the count before
    // the call is kept to compare.
    const size_t errors = shown.errors.size();
    w->reservierungenAnzeigen();
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown.errors.size(), errors + 1);
}

TEST_F(ReservationListTest, SortingTwiceRestoresTheOrderAndADoubleClickOpens) {
    reslist *w = window();
    w->reservierungenAnzeigen();
    QHeaderView *header = rows()->header();
    // The reply order holds until this first click, which sorts ascending; the next two clicks
    // flip the direction and flip it back.
    clickHeader(header, 1);
    EXPECT_EQ(column(rows(), 1), QStringList({"DAF", "MAN", "Volvo"}));
    clickHeader(header, 1);
    EXPECT_EQ(column(rows(), 1), QStringList({"Volvo", "MAN", "DAF"}));
    clickHeader(header, 1);
    EXPECT_EQ(column(rows(), 1), QStringList({"DAF", "MAN", "Volvo"}));
    clickHeader(header, 0); // another column keeps ascending
    // Ids are compared as text, so "17" comes before "4".
    EXPECT_EQ(column(rows(), 0), QStringList({"17", "4", "9"}));

    // In that order row 1 is reservation 4, the id the reservation window has to receive.
    const QPoint at = rows()->visualItemRect(rows()->topLevelItem(1)).center();
    QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList{"Reservierung.show_res 4"});
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

} // namespace
