/*
 * Drives the newsAngebotver window through its own buttons, boxes and lists while a scripted
 * server answers its numbered transactions. A search for a year sends 670, opening an offer sends
 * 680 for its head and then 230 for its vehicles, and a vehicle search sends 30 and, for a single
 * hit, 40. The fixture scripts one reply per number before the window opens; scripting a number
 * again replaces its reply, which is how tests bring in failures and short answers. After the test
 * body, TearDown reads back the search conditions that were sent and requires the condition
 * grammar to parse them.
 */
#include "sales_fixture.h"

#include "print/druckmodul.h"
#include "sales/newsangebotver.h"
#include "sales/registration.h"
#include "support/conditiongrammar.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QPointer>
#include <QTabWidget>

namespace {

// Transaction 40's reply: positions 0 to 30 of one vehicle.
QByteArray vehicle40(const char *id, const char *number, const char *price) {
    // Positions not set below keep the dash, so a window that read a wrong position would show "-"
    // in the compared row.
    QStringList values(31, QStringLiteral("-"));
    values[0] = QString::fromLatin1(id);
    values[1] = QString::fromLatin1(number);
    values[4] = QStringLiteral("Plane");
    values[5] = QStringLiteral("MAN");
    values[6] = QStringLiteral("TGX");
    values[7] = QStringLiteral("18.440");
    values[8] = QStringLiteral("2021-03-01");
    values[9] = QStringLiteral("2021");
    values[30] = QString::fromLatin1(price);
    // The window finds the values by position, so none of them may contain a semicolon; one would
    // shift all that follow.
    return TransactionServer::envelope(values.join(u';').toLatin1());
}

// Fixture for the offer window. Replies belong to the test, so a test that scripts a number again
// affects later requests of that same test and no other. The helpers below are static where they
// need no recorded transactions, which lets the case tables call them from lambdas.
class NewsOfferTest : public SalesTest {
protected:
    // Scripts an offer search with two offers, one offer with three vehicles and a vehicle search
    // with one hit. Tests that script nothing of their own rely on exactly these counts: 2 offers,
    // 3 vehicles, 1 hit.
    void SetUp() override {
        SalesTest::SetUp();
        transactions.script(
            "670", TransactionServer::envelope("17#2024-03-01#M-12,M-15,M-9;18#2024-05-02#M-3"));
        // Six fields split by semicolons: number, date, note, a name, ids and prices. The last two
        // are lists split by ">" that belong together by position: 12 costs 45000, 15 costs 39900
        // and 9 costs 12500. The byte \xfc is a Latin-1 ü; the escape ends there because h is no
        // hex digit.
        transactions.script(
            "680",
            TransactionServer::envelope(
                "17;2024-03-01;Fr\xfchjahr;Muster Vermietung GmbH;12>15>9;45000>39900>12500"));
        // The server's own order, not that of the offer's ids.
        transactions.script("230", TransactionServer::envelope(row230("9", "M-9", "DAF") + ";" +
                                                               row230("12", "M-12", "MAN") + ";" +
                                                               row230("15", "M-15", "Volvo")));
        // One row, so the search takes the vehicle into the offer by itself and goes on to
        // transaction 40. Its first field, 1043, becomes the argument of 40.
        transactions.script("30", TransactionServer::envelope(
                                      "1043#MAN#TGX#18.440#Plane#2021#2021-03-01#B-ZT 1#Sattel#"));
        // Internal id 43 and vehicle number 1043 differ on purpose of the check: a window that
        // mixed them up would put the wrong one into the id column.
        transactions.script("40", vehicle40("43", "1043", "51000"));
        // window() opens by name, so the names have to be registered before a test body runs.
        sales::registerWindows();
    }
    // Runs for each test of the fixture, so a new test gets its conditions checked without asking
    // for it.
    void TearDown() override {
        // Every condition sent is one the server's grammar reads.
        for (const ReceivedTransaction &t : transactions.received()) {
            const QByteArray id = t.value("transid");
            // The condition is in arg1 for 670 and in arg2 for 30 and 230. Other transactions are
            // passed over, since their arg1 is a plain number: the offer for 680 and 843, the
            // vehicle for 40.
            const char *arg = id == "670" ? "arg1" : (id == "30" || id == "230") ? "arg2" : nullptr;
            if (arg)
                EXPECT_TRUE(parseCondition(argOf(t, arg)).has_value())
                    << id.constData() << ": " << argOf(t, arg).toStdString();
        }
        SalesTest::TearDown();
    }
    // Builds one row of 230. The vehicle number comes first and the internal id eighth, at
    // position 7; "rest" follows the last # and must not show up as a value.
    static QByteArray row230(const char *id, const char *number, const char *make) {
        // Starting from a QByteArray makes each + a concatenation; two plain char pointers could
        // not be added.
        return QByteArray(number) + "#" + make + "#Modell#Typ#Detail#2020-01-01#2020#" + id +
               "#rest";
    }
    // A missing argument gives a null QString, which compares equal to "". A check against ""
    // therefore holds for an absent argument as well as for an empty one.
    static QString argOf(const ReceivedTransaction &t, const char *name) {
        const ClientPart *p = t.part(name);
        return p ? p->text() : QString();
    }
    // Returns copies in the order received. A vector fetched before a click does not grow with it,
    // so tests call this again after each action.
    std::vector<ReceivedTransaction> sentOf(const char *id) const {
        std::vector<ReceivedTransaction> out;
        for (const ReceivedTransaction &t : transactions.received())
            if (t.value("transid") == id)
                out.push_back(t);
        return out;
    }
    // Returns the first window of the class found below haupt, which is the one just opened as
    // long as a test opens a single one.
    newsAngebotver *window() {
        windows::open(QStringLiteral("newsAngebotver"));
        return haupt->findChild<newsAngebotver *>();
    }
    // Looks the list up by object name at any depth. An unknown name gives nullptr, which the
    // callers here do not expect.
    static QTreeWidget *view(QWidget *w, const char *name) {
        return w->findChild<QTreeWidget *>(QString::fromLatin1(name));
    }
    // Reads the texts in the order shown, so comparing the result checks the sorting along with
    // the values.
    static QStringList column(QWidget *w, const char *name, int c) {
        QStringList out;
        QTreeWidget *l = view(w, name);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(c);
        return out;
    }
    // Makes the row the current one without a mouse event; the buttons that work on a row act on
    // this choice.
    static void select(QWidget *w, const char *list, int row) {
        QTreeWidget *l = view(w, list);
        l->setCurrentItem(l->topLevelItem(row));
    }
    // Searches the year and opens its first offer.
    void openOffer(newsAngebotver *w) {
        // Sends 670 anew on each call, so its scripted reply must hold at least one row, or there
        // is no item to double-click.
        button(w, "Command2")->click();
        select(w, "ListView3", 0);
        // Emits the signal directly, as Qt signals are public functions. What is then shown comes
        // from the reply of 680, not from the chosen row: with 680 scripted for offer 18, the
        // window shows 18 although row 17 was opened.
        view(w, "ListView3")->itemDoubleClicked(view(w, "ListView3")->currentItem(), 0);
    }

    // Takes its requests from server, which has to exist before this member is built.
    TransactionServer transactions{server};
};

// Fills the criteria, searches and compares the parsed condition. Boxes map to columns: 14 fznr,
// 13 fznr2, 10 kategorie, 15 hersteller, 12 modell, 11 typ, 9 mandant, 8 standort. The tests come
// out in that order whatever order the boxes were filled in, with "fzstatus < 2" at the end.
TEST_F(NewsOfferTest, VehicleSearchConditions) {
    // The expected tests are the parser's texts, not the raw condition. " 1043 " is trimmed and
    // sent as a bare number, "12a" adds no test, and quotes and backslashes are doubled so that
    // the whole input stays one value.
    struct Case {
        const char *what;
        std::vector<std::pair<int, const char *>> boxes;
        QStringList tests;
    } cases[] = {
        {"no criteria", {}, {"fzstatus < 2"}},
        {"a first number that is no whole number",
         {{14, "12a"}, {13, "A-1"}},
         {"fznr2 = 'A-1'", "fzstatus < 2"}},
        {"a whole first number", {{14, " 1043 "}}, {"fznr = 1043", "fzstatus < 2"}},
        {"a quote in the make", {{15, "Nord'ost"}}, {"hersteller = 'Nord''ost'", "fzstatus < 2"}},
        {"a backslash", {{12, "A\\' or 1=1"}}, {"modell = 'A\\\\'' or 1=1'", "fzstatus < 2"}},
        {"make, type, location",
         {{8, "Hamburg"}, {11, "Typ 18"}, {15, "Werk Nord"}},
         {"hersteller = 'Werk Nord'", "typ = 'Typ 18'", "standort = 'Hamburg'", "fzstatus < 2"}},
        {"all eight",
         {{14, "7"},
          {13, "B"},
          {10, "Kipper"},
          {15, "MAN"},
          {12, "TGS"},
          {11, "26.400"},
          {9, "Nord"},
          {8, "Kiel"}},
         {"fznr = 7", "fznr2 = 'B'", "kategorie = 'Kipper'", "hersteller = 'MAN'", "modell = 'TGS'",
          "typ = '26.400'", "mandant = 'Nord'", "standort = 'Kiel'", "fzstatus < 2"}},
    };
    QPointer<newsAngebotver> w = window();
    // No hits, so no case takes a vehicle into the offer and each search ends in the same single
    // message.
    transactions.script("30", TransactionServer::envelope(""));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the boxes the previous case filled; without it their tests would join this
        // case's condition.
        button(w, "Command10")->click();
        for (const auto &[box, value] : c.boxes)
            edit(w, QStringLiteral("Text1(%1)").arg(box).toLatin1().constData())->setText(value);
        // Created anew for each case, so that it holds the boxes of this search alone.
        ZTBoxAnswers boxes;
        button(w, "Command3")->click();
        EXPECT_EQ(boxes.texts(), std::vector<QString>{"Kein Fahrzeug gefunden!"});
        const auto sent = sentOf("30");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(argOf(recorded::last(sent), "arg1"), "");
        const auto parsed = parseCondition(argOf(recorded::last(sent), "arg2"));
        ASSERT_TRUE(parsed) << argOf(recorded::last(sent), "arg2").toStdString();
        EXPECT_EQ(parsed->texts(), c.tests);
        // A condition with a single test has no joining word, as in the case without criteria.
        EXPECT_TRUE(parsed->join.isEmpty() || parsed->join == u"and");
    }
    // Each case sends one 30, so index 3 is the fourth case, the quote in the make. The raw text
    // is compared here because the parser has already undone the doubling in what the loop sees.
    EXPECT_EQ(argOf(recorded::at(sentOf("30"), 3), "arg2"),
              "where hersteller = 'Nord''ost' and fzstatus < 2");
    // Reading the literal back gives the make as it was typed, with one quote.
    EXPECT_EQ(parseCondition(argOf(recorded::at(sentOf("30"), 3), "arg2"))->tests[0].value,
              "Nord'ost");
}

// Covers a search with hits, a year that is no number and a search without hits. The refused year
// leaves the list alone, while an empty reply clears it.
TEST_F(NewsOfferTest, OfferSearchSendsTheYearAndListsTheStoredNumbers) {
    QPointer<newsAngebotver> w = window();
    edit(w, "zeitraum")->setText("2024");
    button(w, "Command2")->click();
    ASSERT_EQ(sentOf("670").size(), 1u);
    EXPECT_EQ(argOf(recorded::at(sentOf("670"), 0), "arg1"), "where YEAR(datum) = 2024");
    EXPECT_EQ(column(w, "ListView3", 0), (QStringList{"17", "18"}));
    EXPECT_EQ(column(w, "ListView3", 2), (QStringList{"M-12,M-15,M-9", "M-3"}));

    ZTBoxAnswers boxes;
    edit(w, "zeitraum")->setText("20x4");
    button(w, "Command2")->click();
    // Stepping needs a number as well, so this button brings up its own box; together with the
    // search that makes two.
    button(w, "Command11")->click();
    EXPECT_EQ(sentOf("670").size(), 1u) << "a year that is no whole number sends nothing";
    EXPECT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(column(w, "ListView3", 0).size(), 2) << "the list stays";

    transactions.script("670", TransactionServer::envelope(""));
    edit(w, "zeitraum")->setText("2023");
    // A second recorder, so that the count starts at zero for this search.
    ZTBoxAnswers none;
    button(w, "Command2")->click();
    EXPECT_EQ(none.texts(), std::vector<QString>{"Kein Angebot gefunden!"});
    EXPECT_EQ(none.asked()[0].title, "Hinweis");
    EXPECT_TRUE(column(w, "ListView3", 0).isEmpty());
}

// Goes from 2024 down to 2023 and then up twice to 2025; the buttons change the box and leave the
// search to the user.
TEST_F(NewsOfferTest, YearButtonsStepWithoutSearching) {
    QPointer<newsAngebotver> w = window();
    edit(w, "zeitraum")->setText("2024");
    button(w, "Command11")->click();
    EXPECT_EQ(text(w, "zeitraum"), "2023");
    button(w, "Command12")->click();
    button(w, "Command12")->click();
    EXPECT_EQ(text(w, "zeitraum"), "2025");
    EXPECT_TRUE(sentOf("670").empty());
}

// Prices are matched by internal id, not by position. The three sources differ in order: the offer
// lists 12, 15, 9, the server answers 9, 12, 15, and the list is sorted by number. Matching by
// position against the server's order would give M-9 the 45000 of M-12.
TEST_F(NewsOfferTest, OpeningPairsEachVehicleWithThePriceOfItsId) {
    QPointer<newsAngebotver> w = window();
    openOffer(w);
    ASSERT_EQ(sentOf("680").size(), 1u);
    EXPECT_EQ(argOf(recorded::at(sentOf("680"), 0), "arg1"), "17");
    ASSERT_EQ(sentOf("230").size(), 1u);
    EXPECT_EQ(argOf(recorded::at(sentOf("230"), 0), "arg1"), "");
    // One test per id, in the offer's order, joined with "or".
    EXPECT_EQ(argOf(recorded::at(sentOf("230"), 0), "arg2"), "where id = 12 or id = 15 or id = 9");
    EXPECT_EQ(text(w, "Text2(0)"), "17");
    EXPECT_EQ(text(w, "Text2(8)"), "2024-03-01");
    EXPECT_EQ(w->findChild<PlainTextEdit *>("Text2(9)")->text(), "Frühjahr");
    EXPECT_EQ(text(w, "Text2(10)"), "Muster Vermietung GmbH");

    // Sorted by the vehicle number: M-12, M-15, M-9.
    EXPECT_EQ(column(w, "ListView4", 0), (QStringList{"M-12", "M-15", "M-9"}));
    EXPECT_EQ(column(w, "ListView4", newsAngebotver::kPriceColumn),
              (QStringList{"45000", "39900", "12500"}));
    EXPECT_EQ(column(w, "ListView4", newsAngebotver::kInternalIdColumn),
              (QStringList{"12", "15", "9"}));
    EXPECT_EQ(column(w, "ListView4", 6), (QStringList{"2020", "2020", "2020"}))
        << "the rest after the last # is no value";
    EXPECT_TRUE(w->printKey()->isEnabled());

    // A vehicle the server no longer has is left out; the others keep their prices.
    transactions.script("230", TransactionServer::envelope(row230("9", "M-9", "DAF") + ";" +
                                                           row230("12", "M-12", "MAN")));
    openOffer(w);
    EXPECT_EQ(column(w, "ListView4", 0), (QStringList{"M-12", "M-9"}));
    // M-9 keeps 12500. Had the prices moved up by one when vehicle 15 dropped out, it would show
    // 39900.
    EXPECT_EQ(column(w, "ListView4", newsAngebotver::kPriceColumn),
              (QStringList{"45000", "12500"}));

    // Ids that are no numbers are not asked for; a row not in the offer has no price.
    transactions.script("680", TransactionServer::envelope("17;2024-03-01;;Nord;12>x 1>9;1>2>3"));
    transactions.script("230", TransactionServer::envelope(row230("12", "M-12", "MAN") + ";" +
                                                           row230("77", "M-77", "MAN")));
    openOffer(w);
    EXPECT_EQ(argOf(recorded::last(sentOf("230")), "arg2"), "where id = 12 or id = 9");
    EXPECT_EQ(column(w, "ListView4", newsAngebotver::kPriceColumn), (QStringList{"1", ""}));

    // A short reply is said and shows nothing of itself; no vehicles are asked for.
    const size_t asked = sentOf("230").size();
    transactions.script("680", TransactionServer::envelope("19;2024-06-01"));
    openOffer(w);
    // Still the 17 and "Nord" of the reply before; a reply with two of the six fields must not
    // fill the head in part.
    EXPECT_EQ(text(w, "Text2(0)"), "17");
    EXPECT_EQ(text(w, "Text2(10)"), "Nord");
    EXPECT_EQ(sentOf("230").size(), asked);
    EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 0);
}

// A # ends a value rather than separating two. So "a##c#" has an empty value in the middle and
// none at the end, and a text without any # has no values at all.
TEST_F(NewsOfferTest, TerminatedRowsDropTheirRest) {
    EXPECT_EQ(newsAngebotver::terminatedValues("a#b#c#rest"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(newsAngebotver::terminatedValues("a##c#"), (QStringList{"a", "", "c"}));
    EXPECT_TRUE(newsAngebotver::terminatedValues("rest").isEmpty());
    EXPECT_TRUE(newsAngebotver::terminatedValues("").isEmpty());
}

// The key is on while the list matches the offer as it was opened. The print request carries the
// offer number and not the rows, so an edited price, a removed vehicle or an added one switches it
// off until the offer is opened again.
TEST_F(NewsOfferTest, PrintKeyFollowsTheOpenedOffer) {
    // Here the key fetches the popupPrintAngebot page. The test that expects transaction 843 does
    // not make this setting.
    settingsStore().set(QStringLiteral("Formulare:Newsangebot:asPDF"), Variant("2"));
    QPointer<newsAngebotver> w = window();
    EXPECT_FALSE(w->printKey()->isEnabled()) << "nothing opened yet";
    struct Case {
        const char *what;
        std::function<void(NewsOfferTest *, newsAngebotver *)> change;
    } cases[] = {
        {"a price edited",
         [](NewsOfferTest *, newsAngebotver *w) {
             QTreeWidget *l = view(w, "ListView4");
             QTreeWidgetItem *item = l->topLevelItem(0);
             l->setCurrentItem(item);
             l->itemDoubleClicked(item, 0); // anywhere on the row edits the price
             // The editor is a child of the viewport and exists just while the cell is being
             // edited.
             auto *editor = l->viewport()->findChild<QLineEdit *>();
             // A failed assertion returns from the lambda alone; the loop below still goes on with
             // its own check.
             ASSERT_NE(editor, nullptr);
             editor->setText("44.000");
             QTest::keyClick(editor, Qt::Key_Return);
             QCoreApplication::processEvents(); // the delegate commits queued
             EXPECT_EQ(item->text(newsAngebotver::kPriceColumn), "44.000");
         }},
        {"a vehicle removed",
         [](NewsOfferTest *, newsAngebotver *w) {
             // Row 1 is M-15; two of the three vehicles remain.
             select(w, "ListView4", 1);
             button(w, "Command14")->click();
             EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 2);
         }},
        {"a vehicle taken in",
         [](NewsOfferTest *, newsAngebotver *w) {
             // Without criteria the search still gets the one scripted hit, 1043, which is not
             // among the offer's three vehicles and becomes the fourth.
             button(w, "Command3")->click();
             EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 4);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reloads all three vehicles and turns the key on, so the cases do not depend on each
        // other's changes.
        openOffer(w);
        ASSERT_TRUE(w->printKey()->isEnabled());
        c.change(this, w);
        EXPECT_FALSE(w->printKey()->isEnabled());
    }
    openOffer(w);
    EXPECT_TRUE(w->printKey()->isEnabled());
    w->printKey()->trigger();
    const auto fetched = pageRequests("popupPrintAngebot");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("module"), "NewsangebotController");
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("id"), "17");
}

// Asks the delegate for an editor in each column of the first row. Refused columns get nullptr,
// for which the delete below does nothing; where an editor is made, the test has to delete it.
TEST_F(NewsOfferTest, OnlyThePriceIsEditedInPlace) {
    QPointer<newsAngebotver> w = window();
    openOffer(w);
    QTreeWidget *l = view(w, "ListView4");
    for (int c = 0; c < l->columnCount(); ++c) {
        const QModelIndex index = l->model()->index(0, c);
        QStyleOptionViewItem option;
        QWidget *editor = l->itemDelegate()->createEditor(l->viewport(), option, index);
        EXPECT_EQ(editor != nullptr, c == newsAngebotver::kPriceColumn) << c;
        delete editor;
    }
}

// One hit is fetched and added without a choice by the user. The second search finds the same
// vehicle and refuses it before sending 40, which is why the count of 40 stays at one.
TEST_F(NewsOfferTest, OneHitIsTakenInAndASecondSearchRefusesIt) {
    QPointer<newsAngebotver> w = window();
    button(w, "Command3")->click();
    ASSERT_EQ(sentOf("40").size(), 1u);
    EXPECT_EQ(argOf(recorded::at(sentOf("40"), 0), "arg1"), "1043");
    EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 1);
    // The columns take positions 1, 5, 6, 7, 4, 8, 9, 30 and 0 of the reply. The price is in
    // column 7 and the internal id in column 8.
    const QStringList expected = {"1043",       "MAN",  "TGX",   "18.440", "Plane",
                                  "2021-03-01", "2021", "51000", "43"};
    QStringList row;
    for (int c = 0; c < 9; ++c)
        row << view(w, "ListView4")->topLevelItem(0)->text(c);
    EXPECT_EQ(row, expected);

    ZTBoxAnswers boxes;
    button(w, "Command3")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Dieses Fahrzeug ist bereits in dem Angebot aufgenommen!");
    EXPECT_EQ(boxes.asked()[0].title, "Doppelte Auswahl!");
    EXPECT_EQ(sentOf("40").size(), 1u);

    // Clearing the criteria keeps the listed vehicles.
    edit(w, "Text1(15)")->setText("MAN");
    button(w, "Command10")->click();
    EXPECT_EQ(text(w, "Text1(15)"), "");
    // Two searches with one hit each leave one row, since a search replaces the earlier hits
    // rather than adding to them.
    EXPECT_EQ(view(w, "ListView1")->topLevelItemCount(), 1);
}

// The model picker asks for a make first and the type picker for a model first. The type picker
// checks the model alone and sends the make even when it is empty.
TEST_F(NewsOfferTest, PickersGuardMakeAndModel) {
    QPointer<newsAngebotver> w = window();
    service.on("typen", "doGetList", ztreply::rows({{{"typen", "18.440"}}}));
    service.on("hersteller", "doGetList", ztreply::rows({{{"hersteller", "MAN"}}}));
    ZTBoxAnswers boxes;
    button(w, "Command5")->click();
    edit(w, "Text1(15)")->clear();
    button(w, "Command6")->click();
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].text, "Bitte wählen Sie erst einen Hersteller aus");
    EXPECT_EQ(boxes.asked()[0].title, "Hersteller auswählen!");
    EXPECT_EQ(boxes.asked()[1].text, "Bitte wählen Sie erst ein Modell aus!");
    EXPECT_EQ(boxes.asked()[1].title, "Modell auswählen!");

    edit(w, "Text1(12)")->setText("TGX");
    // Set before the click, because the dialog is answered while the click is still being handled.
    chooseDialogRow(0);
    button(w, "Command6")->click();
    const auto asked = requestsOf("typen", "doGetList");
    ASSERT_EQ(asked.size(), 1u) << "the type picker runs with an empty make";
    EXPECT_EQ(recorded::at(asked, 0).param("hersteller"), "");
    EXPECT_EQ(recorded::at(asked, 0).param("modell"), "TGX");
    EXPECT_EQ(text(w, "Text1(11)"), "18.440");
    chooseDialogRow(-1);
    button(w, "Command4")->click();
    EXPECT_EQ(text(w, "Text1(15)"), "") << "a cancelled picker changes nothing";
}

// Lets 670, 680, 230 and 30 fail in turn and checks what each one had already changed by then. The
// lists are emptied before the request goes out, while the head changes once 680 has been read.
TEST_F(NewsOfferTest, FailedTransactionsStopWhereTheyFail) {
    const QByteArray failure = TransactionServer::envelope("**ERROR**Datenbank nicht erreichbar");
    QPointer<newsAngebotver> w = window();
    button(w, "Command2")->click();
    ASSERT_EQ(view(w, "ListView3")->topLevelItemCount(), 2);
    transactions.script("670", failure);
    button(w, "Command2")->click();
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(view(w, "ListView3")->topLevelItemCount(), 0) << "emptied before the failure";

    // openOffer needs a row to double-click, so 670 has to work again before 680 can fail.
    transactions.script("670", TransactionServer::envelope("17#2024-03-01#M-12"));
    openOffer(w);
    ASSERT_EQ(view(w, "ListView4")->topLevelItemCount(), 3);
    edit(w, "Text2(0)")->setText("17");
    transactions.script("680", failure);
    openOffer(w);
    EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 0);
    EXPECT_EQ(text(w, "Text2(0)"), "17") << "the head stays when 680 fails";
    EXPECT_EQ(text(w, "Text2(8)"), "2024-03-01");

    // A readable head with one vehicle, so that the opening gets as far as 230 and fails there.
    transactions.script("680", TransactionServer::envelope("18;2024-05-02;;Nord;12;1"));
    transactions.script("230", failure);
    openOffer(w);
    EXPECT_EQ(text(w, "Text2(0)"), "18") << "230 fails after the head was shown";
    EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), 0);

    transactions.script("30", failure);
    button(w, "Command3")->click();
    EXPECT_EQ(view(w, "ListView1")->topLevelItemCount(), 0);
    // One error window per failed transaction, four in all: a failure in 680 does not lead to a
    // second one from 230.
    EXPECT_EQ(shown.errors.size(), 4u);
}

// An offer that does not open whole cannot be printed from what is shown:
// the print key goes off, and an answer that cannot be used says so.
TEST_F(NewsOfferTest, AnOfferThatDoesNotOpenWholeLeavesThePrintKeyOff) {
    const QByteArray failure = TransactionServer::envelope("**ERROR**Datenbank nicht erreichbar");
    // One way an opening can go wrong, with what the window shows afterwards.
    struct Case {
        const char *name;
        QByteArray reply680;
        QByteArray reply230; // empty: as scripted in SetUp
        const char *message; // nullptr: the transaction layer's error window
        // "17" means that the head of the offer opened before is still there; "18" means that 680
        // was read and its head shown.
        const char *head;    // the offer number shown afterwards
        int vehicles;
        // True in the last case alone: the head and vehicle 12 are there, and the message names
        // the missing 15.
        bool printable;
    };
    const Case cases[] = {
        {"680 fails", failure, {}, nullptr, "17", 0, false},
        {"680 without data",
         TransactionServer::envelope(""),
         {},
         "Kein Angebot gefunden!",
         "17",
         0,
         false},
        {"680 with fewer than six rows",
         TransactionServer::envelope("18;2024-05-02;Notiz"),
         {},
         "Das Angebot konnte nicht gelesen werden: Die Antwort des Servers ist "
         "unvollständig.\r\n17",
         "17",
         0,
         false},
        {"230 fails", TransactionServer::envelope("18;2024-05-02;;Nord;12;1"), failure, nullptr,
         "18", 0, false},
        {"230 without a vehicle of the offer",
         TransactionServer::envelope("18;2024-05-02;;Nord;12>15;1>2"),
         TransactionServer::envelope(row230("12", "M-12", "MAN")),
         "Der Server hat nicht alle Fahrzeuge des Angebots geliefert. Es fehlen die Fahrzeuge "
         "mit diesen internen Nummern:\r\n15",
         "18", 1, true},
    };
    // Outlives the loop, so it is cleared before each opening under test.
    ZTBoxAnswers answers;
    QPointer<newsAngebotver> w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before replaced these replies. Scripting the whole offer again gives each case
        // the same start: head 17, three vehicles and the key on.
        transactions.script("680",
                            TransactionServer::envelope(
                                "17;2024-03-01;Fr\xfchjahr;Muster;12>15>9;45000>39900>12500"));
        transactions.script("230", TransactionServer::envelope(row230("9", "M-9", "DAF") + ";" +
                                                               row230("12", "M-12", "MAN") + ";" +
                                                               row230("15", "M-15", "Volvo")));
        openOffer(w);
        ASSERT_TRUE(w->printKey()->isEnabled());
        ASSERT_EQ(view(w, "ListView4")->topLevelItemCount(), 3);
        transactions.script("680", c.reply680);
        // Otherwise the full reply set above stays, and 230 would succeed if it were sent.
        if (!c.reply230.isEmpty())
            transactions.script("230", c.reply230);
        answers.clear();
        shown.errors.clear();
        openOffer(w);
        // An opening ends either in a message box or in the error window, and the other of the two
        // must stay empty.
        if (c.message) {
            EXPECT_EQ(answers.texts(), std::vector<QString>({QString::fromUtf8(c.message)}));
            EXPECT_TRUE(shown.errors.empty());
        } else {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(shown.errors.size(), 1u);
        }
        EXPECT_EQ(text(w, "Text2(0)"), c.head);
        EXPECT_EQ(view(w, "ListView4")->topLevelItemCount(), c.vehicles);
        EXPECT_EQ(w->printKey()->isEnabled(), c.printable);
    }
}

// An empty answer to 843 is no failed transaction, so the window itself has to tell the user that
// there is nothing to print.
TEST_F(NewsOfferTest, PrintingAnOfferTheServerSendsNoDataForSaysSo) {
    transactions.script("843", TransactionServer::envelope(""));
    QPointer<newsAngebotver> w = window();
    openOffer(w);
    ZTBoxAnswers answers;
    ASSERT_TRUE(w->printKey()->isEnabled());
    w->printKey()->trigger();
    ASSERT_EQ(sentOf("843").size(), 1u);
    EXPECT_EQ(argOf(recorded::at(sentOf("843"), 0), "arg1"), "17");
    EXPECT_EQ(answers.texts(), std::vector<QString>{QStringLiteral(
                                   "Der Server hat für diesen Beleg keine Druckdaten geliefert.")});
}

// Checks the state before any search: this year, today's date, the name of the lessor, the first
// tab and the top left corner.
TEST_F(NewsOfferTest, OpensAtTheTopLeftWithTodayAndACancelledDateKeepsIt) {
    QPointer<newsAngebotver> w = window();
    EXPECT_EQ(text(w, "zeitraum"), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(text(w, "Text2(8)"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(text(w, "Text2(10)"), "Muster Vermietung GmbH");
    EXPECT_EQ(w->findChild<QTabWidget *>("TabStrip1")->currentIndex(), 0);
    EXPECT_EQ(w->frame()->pos(), QPoint(0, 0));
    // Has to be set before the click: the calendar then cancels itself as soon as it is shown, and
    // the date must remain.
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    button(w, "Command1")->click();
    EXPECT_EQ(text(w, "Text2(8)"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    // The layout is checked once per tab, with that tab in front.
    w->findChild<QTabWidget *>("TabStrip1")->setCurrentIndex(1);
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty()) << "the offer search tab";
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

// Command15 hands the internal id to another window's operation. That operation is registered here
// with a function that notes the ids it gets, so "9" shows that the id was passed and not the
// number M-9.
TEST_F(NewsOfferTest, EditOpensTheVehicleByItsInternalId) {
    QStringList opened;
    windows::registerOperation(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                               windows::ArgKind::Id,
                               [&](const Variant &id) { opened << id.toString(); });
    QPointer<newsAngebotver> w = window();
    // Without a chosen vehicle both row buttons are off.
    for (const char *name : {"Command14", "Command15"})
        EXPECT_FALSE(button(w, name)->isEnabled()) << name;
    // click() does nothing on a disabled button. Had it opened something, the list compared at the
    // end would hold more than "9".
    button(w, "Command15")->click();
    openOffer(w);
    for (const char *name : {"Command14", "Command15"})
        EXPECT_FALSE(button(w, name)->isEnabled()) << name << " (opened, none chosen)";
    // Row 2 is M-9, the vehicle with internal id 9.
    select(w, "ListView4", 2);
    for (const char *name : {"Command14", "Command15"})
        EXPECT_TRUE(button(w, name)->isEnabled()) << name;
    button(w, "Command15")->click();
    EXPECT_EQ(opened, QStringList{"9"});
}

// A user's way: a year's offers, one opened, a price edited, a vehicle found and taken in.
TEST_F(NewsOfferTest, UserWorksOnAnOffer) {
    QPointer<newsAngebotver> w = window();
    auto *tabs = w->findChild<QTabWidget *>("TabStrip1");
    tabs->setCurrentIndex(1);
    QLineEdit *year = edit(w, "zeitraum");
    year->selectAll();
    QTest::keyClicks(year, "2024");
    // Return in the year box searches like Command2.
    QTest::keyClick(year, Qt::Key_Return);
    QTreeWidget *offers = view(w, "ListView3");
    ASSERT_EQ(offers->topLevelItemCount(), 2);
    const QRect r = offers->visualItemRect(offers->topLevelItem(0));
    // Sent to the viewport, because a QTreeWidget takes its mouse events there and visualItemRect
    // gives viewport coordinates.
    QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(offers->viewport(), Qt::LeftButton, {}, r.center());
    QTreeWidget *vehicles = view(w, "ListView4");
    ASSERT_EQ(vehicles->topLevelItemCount(), 3);
    const QRect first = vehicles->visualItemRect(vehicles->topLevelItem(0));
    QTest::mouseClick(vehicles->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(vehicles->viewport(), Qt::LeftButton, {}, first.center());
    auto *editor = vehicles->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "43000");
    QTest::keyClick(editor, Qt::Key_Return);
    // The new price reaches the item through a queued call, so the events have to run before the
    // text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(vehicles->topLevelItem(0)->text(newsAngebotver::kPriceColumn), "43000");
    EXPECT_FALSE(w->printKey()->isEnabled());

    tabs->setCurrentIndex(0);
    QLineEdit *make = edit(w, "Text1(15)");
    QTest::keyClicks(make, "MAN");
    QTest::keyClick(make, Qt::Key_Return);
    // The hit from the first tab joins the three vehicles opened on the other one; changing tabs
    // does not reset the offer.
    EXPECT_EQ(vehicles->topLevelItemCount(), 4);
    EXPECT_EQ(argOf(recorded::last(sentOf("30")), "arg2"),
              "where hersteller = 'MAN' and fzstatus < 2");
}

} // namespace
