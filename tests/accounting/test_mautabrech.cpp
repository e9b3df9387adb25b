/*
 * Runs the Mautabrech window against canned server replies and scripted dialog answers. A test
 * opens the window, searches to fill the list, selects rows by trip id and calls a command; it
 * then checks the request sent, the questions asked and the cells and colours in the model. Rows
 * exist only after a search, so that comes before any selection. The five trips of the fixture
 * differ in contract and invoice number, and those two values decide a row's state and whether a
 * command is refused.
 */
#include "accounting_fixture.h"

#include "accounting/mautabrech.h"
#include "shell/popupmenus.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

using ztreply::Row;

// Builds one reply row. The plain text columns hold their own name as value, so a mixed-up column
// shows at once; id "12" gives the tcnummer "TC-12". Only the contract, the invoice and the amount
// vary between trips.
Row trip(const char *id, const char *vertrag, const char *rechnung, const char *euro = "1.00") {
    Row r = {{"id", id}, {"tcnummer", QStringLiteral("TC-%1").arg(QLatin1String(id))}};
    for (const char *f :
         {"kennzeichen", "datum", "start", "buchungsnr", "art", "teilfahrt", "auffahrt", "ueber",
          "abfahrt", "kostenstelle", "tarifversion", "ortsklasse", "zeitklasse", "achsklasse",
          "gewichtsklasse", "schadstoffklasse", "betreiberid", "verfahren", "km"})
        r.emplace_back(QLatin1String(f), QLatin1String(f));
    r.emplace_back(QStringLiteral("euro"), QLatin1String(euro));
    r.emplace_back(QStringLiteral("id_mietvertrag"), QLatin1String(vertrag));
    r.emplace_back(QStringLiteral("id_rechnung"), QLatin1String(rechnung));
    r.emplace_back(QStringLiteral("anmerkung"), QStringLiteral("alt"));
    return r;
}

class MautabrechTest : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // 12 has a contract, 13 an invoice, 14 neither, 15 a contract number of -10 that counts as
        // a conflict, and 16 texts that are no numbers. The amounts are chosen so that sorting as
        // text and as numbers give different orders.
        trips = {trip("12", "815", "0", "9.5"), trip("13", "-1", "5", "10.1"),
                 trip("14", "0", "", "2.0"), trip("15", "-10", "0"), trip("16", "abc", "x")};
        // The lambda reads trips at each request, so a test can change the vector and see the
        // change with its next search.
        service.on(QStringLiteral("MautController"), QStringLiteral("getEinzelfahrten"),
                   [this](const ClientRequest &) { return ztreply::rows(trips); });
        for (const char *a :
             {"doAddNotice", "doVertragZuordnung", "deleteVertragZuordnung", "doSetEigenbedarf"})
            service.on(QStringLiteral("MautController"), QLatin1String(a),
                       ztreply::rows({{{"ok", "1"}}}));
        posts.on(QStringLiteral("MautController"), QStringLiteral("doPrintEinzelfahrten"),
                 makePdf(QStringLiteral("Einzelfahrten")));
    }
    void TearDown() override {
        // The hook holds references to locals of the test that set it, so it must be gone before
        // another test can open a popup.
        PopupMenus::setPopupHookForTests({});
        AccountingTest::TearDown();
    }
    Mautabrech *open() {
        EXPECT_TRUE(windows::open(QStringLiteral("Mautabrech")));
        return ZTWindow::sharedIfOpen<Mautabrech>();
    }
    // Returns the parameters of the last recorded request, which belong to this click only if the
    // click really sent one.
    Params search(Mautabrech *w) {
        w->toolbarClick(QStringLiteral("Suchen"));
        return params(service.last());
    }
    EinzelfahrtenModel *model(Mautabrech *w) { return w->model(); }
    // Rows are looked up by id because sorting moves them. An unknown id gives -1, which callers
    // pass on unchecked, so tests have to name ids from the current reply.
    int rowOf(Mautabrech *w, const char *id) {
        for (int r = 0; r < model(w)->rowCount(); ++r)
            if (model(w)->fahrt(r).id == QLatin1String(id))
                return r;
        return -1;
    }
    // Replaces the selection: it is cleared first, then whole rows are added one by one.
    void select(Mautabrech *w, std::initializer_list<const char *> ids) {
        w->list()->clearSelection();
        for (const char *id : ids)
            w->list()->selectionModel()->select(model(w)->index(rowOf(w, id), 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
    }
    QColor colour(Mautabrech *w, const char *id, int column = 0) {
        return model(w)
            ->data(model(w)->index(rowOf(w, id), column), Qt::ForegroundRole)
            .value<QColor>();
    }
    // Reads the cell text from the trip itself, not through the model's data(). The tests use
    // column 20 for the amount, 21 for the contract number and 23 for the note.
    QString cell(Mautabrech *w, const char *id, int column) {
        return model(w)->fahrt(rowOf(w, id)).zellen[size_t(column)];
    }
    std::vector<Row> trips;
};

using P = std::pair<QString, QString>;

TEST_F(MautabrechTest, SearchParameters) {
    struct Case {
        const char *what;
        std::function<void(Mautabrech *)> set;
        Params expected;
    };
    // status and faktura are sent in each case, while empty boxes are left out. Texts go out as
    // typed, blanks included. A date needs both the text and its check box. Ticking only_closed
    // alone turns status to 1 and sends a sum of 2.
    const Case cases[] = {
        {"defaults", [](Mautabrech *) {}, {P{"status", "0"}, P{"faktura", "0"}}},
        {"every box, texts as typed",
         [this](Mautabrech *w) {
             child<QLineEdit>(w, "vertragsnummer")->setText(" 815");
             child<QLineEdit>(w, "rechnungsnummer")->setText("17 ");
             child<QLineEdit>(w, "tcnummer")->setText("TC");
             child<QLineEdit>(w, "kennzeichen")->setText("HH");
             child<QComboBox>(w, "status")->setCurrentIndex(2);
         },
         {P{"status", "2"}, P{"faktura", "0"}, P{"id_mietvertrag", " 815"}, P{"id_rechnung", "17 "},
          P{"tcnummer", "TC"}, P{"kennzeichen", "HH"}}},
        {"date box without a date",
         [this](Mautabrech *w) { child<QCheckBox>(w, "check_datum")->setChecked(true); },
         {P{"status", "0"}, P{"faktura", "0"}}},
        {"date without the box",
         [this](Mautabrech *w) { child<QLineEdit>(w, "maut_datum")->setText("2024-01-31"); },
         {P{"status", "0"}, P{"faktura", "0"}}},
        {"date and box",
         [this](Mautabrech *w) {
             child<QLineEdit>(w, "maut_datum")->setText("2024-01-31");
             child<QCheckBox>(w, "check_datum")->setChecked(true);
         },
         {P{"status", "0"}, P{"faktura", "0"}, P{"mautdatum", "2024-01-31"}}},
        {"closed contracts",
         [this](Mautabrech *w) { child<QCheckBox>(w, "only_closed")->setChecked(true); },
         {P{"status", "1"}, P{"faktura", "0"}, P{"onlyClosedContracts", "1"},
          P{"sumPerContract", "2"}}},
        {"closed contracts up to a sum typed in the German form",
         [this](Mautabrech *w) {
             child<QCheckBox>(w, "only_closed")->setChecked(true);
             // The grouping dot is dropped and the decimal comma kept, so "1.234,50" is sent as
             // "1234,50".
             child<QLineEdit>(w, "mv_sum")->setText("1.234,50");
         },
         {P{"status", "1"}, P{"faktura", "0"}, P{"onlyClosedContracts", "1"},
          P{"sumPerContract", "1234,50"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Mautabrech *w = open();
        c.set(w);
        EXPECT_EQ(search(w), c.expected);
        EXPECT_TRUE(answers.asked().empty());
        w->closeWindow();
        // deleteLater takes effect only in an event loop, so pending deletions are delivered by
        // hand here. The next round can then open a window with its default inputs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A sum the reader cannot take, or could take two ways, is named and the
// search asks the server nothing.
TEST_F(MautabrechTest, ASumTheReaderRefusesSearchesNothing) {
    Mautabrech *w = open();
    child<QCheckBox>(w, "only_closed")->setChecked(true);
    for (const char *typed : {"1.234", "2 Euro"}) {
        SCOPED_TRACE(typed);
        child<QLineEdit>(w, "mv_sum")->setText(QString::fromUtf8(typed));
        const size_t before = service.requests().size();
        // Emptied in each round, so that the single question expected below comes from this text
        // and not from the one before.
        answers.clear();
        w->toolbarClick(QStringLiteral("Suchen"));
        EXPECT_EQ(service.requests().size(), before);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(typed)));
    }
}

TEST_F(MautabrechTest, LongQueryQuestion) {
    struct Case {
        int status, faktura;
        const char *plate;
        bool asked;
    };
    // In these cases the question comes with status 1 or 3 together with a faktura other than 0
    // and no plate. Any one of these missing, as in {1, 0, ""} or {1, 1, "HH"}, sends the search
    // straight away.
    const Case cases[] = {{1, 1, "", true},   {3, 2, "", true},  {1, 2, "", true},
                          {0, 1, "", false},  {2, 1, "", false}, {1, 0, "", false},
                          {1, 1, "HH", false}};
    for (const Case &c : cases) {
        // The window is not closed between rounds, so each round sets all three inputs anew.
        Mautabrech *w = open();
        child<QComboBox>(w, "status")->setCurrentIndex(c.status);
        child<QComboBox>(w, "faktura")->setCurrentIndex(c.faktura);
        child<QLineEdit>(w, "kennzeichen")->setText(QLatin1String(c.plate));
        // Both counters run on through the loop, so the differences are compared. Cancel is queued
        // only where a question is expected; a leftover answer would otherwise serve a later
        // round.
        const size_t asked = answers.asked().size();
        const size_t sent = service.count();
        if (c.asked)
            answers.push(ZTBox::vbCancel);
        w->toolbarClick(QStringLiteral("Suchen"));
        EXPECT_EQ(answers.asked().size() - asked, c.asked ? 1u : 0u) << c.status << c.faktura;
        EXPECT_EQ(service.count() - sent, c.asked ? 0u : 1u) << c.status << c.faktura;
    }
    EXPECT_EQ(answers.asked().back().title, u"Abfrage durchführen?");
}

TEST_F(MautabrechTest, StatesColourAndExplain) {
    Mautabrech *w = open();
    search(w);
    ASSERT_EQ(model(w)->rowCount(), 5);
    struct Case {
        const char *id;
        QColor colour;
        const char *tooltip;
    };
    // An invoice decides first: 13 counts as invoiced although its contract number is -1. Without
    // one, 815 is assigned, 0 and "abc" are not, and -10 is a conflict.
    const Case cases[] = {
        {"13", QColor(0, 255, 0), "Zugeordnet und abgerechnet"},
        {"12", QColor(0, 0, 0), "Zugeordnet"},
        {"14", QColor(255, 0, 0), "Nicht zugeordnet"},
        {"15", QColor(192, 64, 0),
         "Konflikt bei der Zuordnung. Überführung und MIetvertrag vorhanden."},
        {"16", QColor(255, 0, 0), "Nicht zugeordnet"},
    };
    for (const Case &c : cases) {
        // Two columns far apart stand for the whole row, which has one colour.
        for (int col : {0, 23})
            EXPECT_EQ(colour(w, c.id, col), c.colour) << c.id;
        EXPECT_EQ(model(w)->fahrt(rowOf(w, c.id)).tooltip, QString::fromUtf8(c.tooltip)) << c.id;
    }
    // Pairs that the trips do not cover: an invoice without a contract still counts as invoiced,
    // and -5 is plainly unassigned, unlike the -10 of trip 15.
    EXPECT_EQ(EinzelfahrtenModel::zustand("0", "7").second, u"Zugeordnet und abgerechnet");
    EXPECT_EQ(EinzelfahrtenModel::zustand("-5", "0").second, u"Nicht zugeordnet");
    EXPECT_EQ(EinzelfahrtenModel::zustand("", "").second, u"Nicht zugeordnet");
    EXPECT_EQ(model(w)->headerData(21, Qt::Horizontal, Qt::DisplayRole).toString(), u"Vertragsnr");
}

TEST_F(MautabrechTest, PrintAndSort) {
    Mautabrech *w = open();
    // The print action is found by position, as the last one in the toolbar, so a button added
    // after it would break this test.
    QAction *print = w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions().last();
    EXPECT_FALSE(print->isEnabled());
    search(w);
    EXPECT_TRUE(print->isEnabled());
    select(w, {"14", "12", "13"});
    w->toolbarClick(QStringLiteral("Drucken"));
    ASSERT_GE(posts.count(), 1u);
    // Selected as 14, 12, 13 but printed as 12, 13, 14: the ids go out in the order of the rows,
    // not of the selection.
    EXPECT_NE(posts.last().body.indexOf("12;13;14;"), -1);
    // Nothing selected prints nothing and says so.
    const size_t printed = posts.count();
    w->list()->clearSelection();
    answers.clear();
    w->toolbarClick(QStringLiteral("Drucken"));
    EXPECT_EQ(posts.count(), printed);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              u"Bitte wählen Sie die Fahrten aus, die gedruckt werden sollen.");

    w->showWindow();
    QHeaderView *header = w->list()->header();
    const auto clickHeader = [header](int section) { emit header->sectionClicked(section); };
    const auto euros = [this, w] {
        QStringList out;
        for (int r = 0; r < model(w)->rowCount(); ++r)
            out << model(w)->fahrt(r).zellen[20];
        return out;
    };
    // As text "10.1" comes before "2.0" and "9.5"; as numbers it would be last. The second click
    // on the same column turns the order round.
    clickHeader(20); // another column: ascending, as text
    EXPECT_EQ(euros(), QStringList({"1.00", "1.00", "10.1", "2.0", "9.5"}));
    clickHeader(20);
    EXPECT_EQ(euros(), QStringList({"9.5", "2.0", "10.1", "1.00", "1.00"}));

    // A search without result empties the list, print stays enabled.
    trips.clear();
    // The handler now finds no trips, so this reply has no rows.
    search(w);
    EXPECT_EQ(model(w)->rowCount(), 0);
    EXPECT_TRUE(print->isEnabled());
}

TEST_F(MautabrechTest, RowCommands) {
    Mautabrech *w = open();
    search(w);
    // Cancel or an empty input sends nothing.
    select(w, {"12", "14"});
    // Taken once and compared again after the refused commands further down, so none of them may
    // have sent anything.
    const size_t before = service.count();
    // Cancel and an empty text are tried as two separate answers, one for each command that asks
    // for input.
    answers.pushCancel();
    w->addNotices();
    answers.pushText(QString());
    w->manuelleVertragszuordnung();
    EXPECT_EQ(service.count(), before);
    // Not a number comes before the lock.
    select(w, {"12", "13"});
    answers.pushText(QStringLiteral("abc"));
    w->manuelleVertragszuordnung();
    EXPECT_EQ(answers.asked().back().text, u"Bitte geben Sie eine gültige Vertragsnummer ein!");
    answers.pushText(QStringLiteral("4711"));
    w->manuelleVertragszuordnung();
    EXPECT_TRUE(answers.asked().back().text.contains(u"stonrieren"));
    w->deleteZuordnung();
    EXPECT_TRUE(answers.asked().back().text.contains(u"erst im Mietvertrag stornieren"));
    w->setEigenbedarf();
    EXPECT_EQ(service.count(), before);
    EXPECT_EQ(answers.asked().back().title, u"Fehler!");
    EXPECT_TRUE(answers.asked().back().translated);

    // Manual assignment: the number as typed, black rows.
    select(w, {"14", "16"});
    answers.pushText(QStringLiteral("4711"));
    w->manuelleVertragszuordnung();
    // Copied so that the checks keep referring to this request. The ids are sent as a repeated
    // parameter, one per row, followed by the contract number.
    const ClientRequest assign = service.last();
    EXPECT_EQ(assign.action(), u"doVertragZuordnung");
    EXPECT_EQ(params(assign), (Params{P{"id_einzelfahrt[]", "14"}, P{"id_einzelfahrt[]", "16"},
                                      P{"id_mietvertrag", "4711"}}));
    // The canned trips still say 0 for 14 and no search followed, so the new number and colour
    // come from the window updating its own rows.
    EXPECT_EQ(cell(w, "14", 21), u"4711");
    EXPECT_EQ(colour(w, "16", 5), QColor(0, 0, 0));
    EXPECT_FALSE(answers.asked().back().translated ||
                 answers.asked().back().kind == ZTBoxRequest::Kind::Message);

    // Removal: red, empty cell, the tooltip as before; own use: blue.
    select(w, {"12"});
    w->deleteZuordnung();
    EXPECT_EQ(params(service.last()), (Params{P{"id_einzelfahrt[]", "12"}}));
    EXPECT_EQ(cell(w, "12", 21), u"");
    EXPECT_EQ(colour(w, "12"), QColor(255, 0, 0));
    EXPECT_EQ(model(w)->fahrt(rowOf(w, "12")).tooltip, u"Zugeordnet");
    select(w, {"14"});
    // 14 still carries the 4711 assigned above, so the empty cell shows that marking own use
    // removes the contract. The steps of this test build on each other and cannot be reordered
    // freely.
    w->setEigenbedarf();
    EXPECT_EQ(service.last().action(), u"doSetEigenbedarf");
    EXPECT_EQ(colour(w, "14"), QColor(0, 0, 255));
    EXPECT_EQ(cell(w, "14", 21), u"");

    // A note goes on invoiced rows too.
    select(w, {"13", "15"});
    answers.pushText(QStringLiteral("geprüft"));
    w->addNotices();
    // Here the note comes before the ids, the reverse of the assignment request. The comparison
    // includes the order.
    EXPECT_EQ(params(service.last()), (Params{P{"notice", "geprüft"}, P{"id_einzelfahrt[]", "13"},
                                              P{"id_einzelfahrt[]", "15"}}));
    EXPECT_EQ(cell(w, "13", 23), u"geprüft");
    EXPECT_EQ(colour(w, "13"), QColor(0, 255, 0));

    // Without a selection nothing goes out.
    w->list()->clearSelection();
    const size_t count = service.count();
    // Pointers to members let one loop run all four commands. No input is queued, as none of them
    // should get as far as asking.
    for (auto command : {&Mautabrech::addNotices, &Mautabrech::manuelleVertragszuordnung,
                         &Mautabrech::deleteZuordnung, &Mautabrech::setEigenbedarf})
        (w->*command)();
    EXPECT_EQ(service.count(), count);
}

TEST_F(MautabrechTest, AutomaticAssignment) {
    struct Case {
        const char *what;
        bool box;
        int answer;
        const char *zugeordnet;
        Params sent;
        const char *message;
    };
    // The date is typed in all cases. Without the box it is ignored and nothing is asked; with the
    // box the user is asked, and Yes sends the date while No runs the assignment without it. A
    // count of 0 gives a message of its own.
    const Case cases[] = {
        {"no box", false, 0, "3", {}, "Anzahl der zugeordneten Einzelfahrten\r\n3"},
        {"Yes",
         true,
         ZTBox::vbYes,
         "3",
         {P{"mautdatum", "2024-01-31"}},
         "Anzahl der zugeordneten Einzelfahrten\r\n3"},
        {"No",
         true,
         ZTBox::vbNo,
         "0",
         {},
         "Es konnten keine automatischen Zuordnungen vorgenommen werden."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Registered again in each round, so the reply carries the count of the current case.
        service.on(QStringLiteral("MautController"), QStringLiteral("autoVertragsZuordnung"),
                   ztreply::rows({{{"zugeordnet", c.zugeordnet}}}));
        Mautabrech *w = open();
        child<QLineEdit>(w, "maut_datum")->setText("2024-01-31");
        child<QCheckBox>(w, "check_datum")->setChecked(c.box);
        const size_t asked = answers.asked().size();
        if (c.box)
            answers.push(c.answer);
        w->toolbarClick(QStringLiteral("zuordnung"));
        // The assignment is followed by a new search, so the last request is not the one wanted;
        // it has to be picked out by its action.
        const auto autos = sent(QStringLiteral("autoVertragsZuordnung"));
        EXPECT_EQ(params(recorded::last(autos)), c.sent);
        // With the box there are two dialogs, the question and the result; without it just the
        // result.
        EXPECT_EQ(answers.asked().size() - asked, c.box ? 2u : 1u);
        EXPECT_EQ(answers.asked().back().text, QLatin1String(c.message));
        EXPECT_EQ(service.last().action(), u"getEinzelfahrten"); // searched again
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MautabrechTest, NoServerKeepsTheRows) {
    Mautabrech *w = open();
    search(w);
    serverGone();
    select(w, {"14"});
    w->setEigenbedarf();
    EXPECT_EQ(shown.errors.size(), 1u);
    // The row keeps the red it had after the search: its colour changes only once the server has
    // accepted the command.
    EXPECT_EQ(colour(w, "14"), QColor(255, 0, 0));
    EXPECT_EQ(model(w)->rowCount(), 5);
}

// As a user: search, select, right-click, the popup and the input box.
TEST_F(MautabrechTest, RightClickAssignsThroughThePopup) {
    Mautabrech *w = open();
    w->showWindow();
    QStringList popped;
    // The hook stands in for the popup on screen: it notes which menu was to appear and returns
    // the entry to be chosen, so the test does not wait for a user.
    PopupMenus::setPopupHookForTests([this, &popped](QMenu *menu) -> QAction * {
        popped << menu->objectName();
        return haupt->menuItem(QStringLiteral("add_vertragnr"));
    });
    const QPoint inside(20, 10);
    QTest::mouseClick(w->list()->viewport(), Qt::RightButton, {}, inside);
    EXPECT_TRUE(popped.isEmpty()); // an empty list pops up nothing
    search(w);
    select(w, {"14"});
    // Queued before the click, because popup, command and input box all run within that mouse
    // event.
    answers.pushText(QStringLiteral("4711"));
    // The click goes to the centre of the row's first cell in viewport coordinates, which requires
    // the window to have been shown and laid out.
    QTest::mouseClick(w->list()->viewport(), Qt::RightButton, {},
                      w->list()->visualRect(model(w)->index(rowOf(w, "14"), 0)).center());
    EXPECT_EQ(popped, QStringList({"mautmenu1"}));
    EXPECT_EQ(cell(w, "14", 21), u"4711");
    EXPECT_EQ(colour(w, "14"), QColor(0, 0, 0));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

} // namespace
