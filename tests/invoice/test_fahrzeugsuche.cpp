/*
 * Tests the vehicle search of the invoice window: the clause it sends, the list it fills from the
 * reply, and how a chosen vehicle becomes an invoice position. Replies are scripted on a
 * transaction server, where "30" answers the search and "280" delivers one vehicle's values, so a
 * script must be set before the action that needs it. A usual run goes through window(), stock()
 * and search(), then takes a row by double click or Enter, which fills the position inputs.
 * Message boxes are recorded in answers and errors in shown, and the tests tell the two apart.
 */
#include "invoice_fixture.h"

#include "core/dialog.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTest>

namespace {

// The vehicle's values of transaction 280, by position.
QByteArray vehicle280(int count = 31) {
    // Starts with count empty fields and fills the known positions, so the gaps still take up
    // their place between the semicolons. The default of 31 just reaches the price at index 30;
    // with 20 the price is dropped, while the values up to index 16 stay.
    QStringList v;
    for (int i = 0; i < count; ++i)
        v << QString();
    const std::pair<int, const char *> values[] = {
        {1, "4711"},      {3, "Sattelzug"}, {5, "Volvo"},   {6, "FH"},    {7, "500"},
        {8, "03/2021"},   {9, "2020"},      {10, "212000"}, {11, "368"},  {12, "500"},
        {13, "YV2RT40A"}, {15, "HH-ZT 1"},  {16, "weiß"},   {30, "75000"}};
    for (const auto &[i, value] : values)
        if (i < count)
            v[i] = QString::fromUtf8(value);
    // The reply is Latin-1, where "ß" is a single byte. Sending UTF-8 here would not match the
    // colour the tests expect.
    return v.join(u';').toLatin1();
}

class Fahrzeugsuche : public InvoiceTest {
protected:
    // The hook is static and outlives the test, while the one set below refers to a local variable
    // of its test. Left in place, it would run with a dangling reference in the next test that
    // shows a dialog.
    void TearDown() override {
        Dialog::setShowHook({});
        InvoiceTest::TearDown();
    }
    // Brings the editor to the search page: the fourth tab is set up first, because index 3 can't
    // be selected before it exists, and it must then show frame 4.
    showrechnung *window() {
        showrechnung *w = editor();
        w->showWindow();
        w->setBoxText(QStringLiteral("Text1(3)"), QStringLiteral("20"));
        w->setFourthTab(QStringLiteral("Fahrzeugposition hinzufügen"));
        control<QTabBar>(w, "TabStrip1")->setCurrentIndex(3);
        EXPECT_EQ(w->currentFrame(), 4);
        return w;
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView2"); }
    void search(showrechnung *w) { control<QPushButton>(w, "Command13")->click(); }
    // Returns the clause of the latest request, which travels as arg2. With no request it reports
    // a failure and returns an empty string instead of asking for the last of nothing.
    QString sentClause() {
        const auto received = transactions.received();
        EXPECT_FALSE(received.empty());
        return received.empty() ? QString()
                                : QString::fromUtf8(recorded::last(received).value("arg2"));
    }
    // Three vehicles, deliberately out of order and with an empty row between the second and the
    // third. Rows end with ";" and fields with "#"; the eleventh field, 901 to 903, is the id
    // later sent to fetch the vehicle.
    void stock() {
        transactions.script("30", TransactionServer::envelope(
                                      "2#MAN#TGX#18.510#Sattel#2019#05/2019#HH-A 2#LKW#WMA1#902#;"
                                      "1#Volvo#FH#500#Sattel#2020#03/2021#HH-ZT 1#LKW#YV2R#901#;"
                                      ";3#DAF#XF#480#Plane#2018#01/2018#HH-B 3#LKW#XLR#903#"));
    }

    TransactionServer transactions{server};
};

TEST_F(Fahrzeugsuche, WhereClauseAsTheServerReceivesIt) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, const char *>> boxes;
        bool sold;
        const char *clause;
    };
    // Unless sold vehicles are wanted, "fzstatus < 10" joins the condition on status 2, which is
    // there in both cases. Parentheses appear when several conditions are joined, so the lone
    // status check has none. The number in fznr is unquoted and loses its leading zero, 0815
    // becoming 815, while text values are quoted. The order of the criteria is fixed and doesn't
    // follow the box numbers.
    const Case cases[] = {
        {"no criteria", {}, false, "where (fzstatus <> 2 and fzstatus < 10) "},
        {"also sold ones", {}, true, "where fzstatus <> 2 "},
        {"quote and backslash doubled",
         {{29, "O'Neil\\"}},
         false,
         "where (hersteller = 'O''Neil\\\\' and fzstatus <> 2 and fzstatus < 10) "},
        {"a vehicle number that is no number is left out",
         {{28, "12a"}, {26, "TGX"}},
         false,
         "where (modell = 'TGX' and fzstatus <> 2 and fzstatus < 10) "},
        {"every criterion in order",
         {{22, "Hamburg"},
          {23, "Demo GmbH"},
          {24, "LKW"},
          {25, "18.510"},
          {26, "TGX"},
          {27, "A-7"},
          {28, "0815"},
          {29, "MAN"},
          {30, "Kipper"}},
         true,
         "where (fznr = 815 and fznr2 = 'A-7' and kategorie = 'LKW' and fzaufbau = 'Kipper' "
         "and hersteller = 'MAN' and modell = 'TGX' and typ = '18.510' and mandant = 'Demo "
         "GmbH' and standort = 'Hamburg' and fzstatus <> 2) "},
        {"a semicolon in a criterion stays inside the literal as a blank",
         {{24, "a;b"}},
         true,
         "where (kategorie = 'a b' and fzstatus <> 2) "},
    };
    for (const Case &c : cases) {
        showrechnung *w = window();
        // Clears the criteria of the previous case. Command20 leaves the switch for sold vehicles
        // alone, so Check2 is set explicitly in each round.
        control<QPushButton>(w, "Command20")->click();
        for (const auto &[box, value] : c.boxes)
            w->setBoxText(QStringLiteral("Text20(%1)").arg(box), QString::fromUtf8(value));
        control<QCheckBox>(w, "Check2")->setChecked(c.sold);
        // An empty reply is enough, since just the request matters here. It does bring up the
        // message that nothing was found, so the record of answers is cleared in each round.
        transactions.script("30", TransactionServer::envelope(""));
        answers.clear();
        search(w);
        EXPECT_EQ(sentClause(), QString::fromUtf8(c.clause)) << c.what;
        EXPECT_EQ(QString::fromUtf8(recorded::last(transactions.received()).value("arg1")), u"");
        EXPECT_EQ(QString::fromUtf8(recorded::last(transactions.received()).value("arg3")), u"");
    }
}

TEST_F(Fahrzeugsuche, ReplyRowsFillTheListSortedAndTheIdStaysHidden) {
    showrechnung *w = window();
    stock();
    search(w);
    // Four rows were sent, one of them empty, and three arrive: the empty one is skipped. They are
    // sorted by the first column, so vehicle 1 leads although 2 was sent first.
    ASSERT_EQ(list(w)->topLevelItemCount(), 3);
    EXPECT_EQ(list(w)->topLevelItem(0)->text(0), u"1");
    EXPECT_EQ(list(w)->topLevelItem(0)->text(1), u"Volvo");
    EXPECT_EQ(list(w)->topLevelItem(0)->text(10), u"901");
    // The id stays in hidden column 10, where the double click reads it.
    EXPECT_TRUE(list(w)->isColumnHidden(10));
    EXPECT_EQ(list(w)->topLevelItem(2)->text(0), u"3");

    // A click on another column keeps the order, on the same one reverses it.
    QHeaderView *header = list(w)->header();
    // The offset of 5 pixels keeps the click away from the section border, where a press could
    // start a resize. Sorting by maker ascending puts DAF first, and the second click puts Volvo
    // there.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(list(w)->topLevelItem(0)->text(1), u"DAF");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(list(w)->topLevelItem(0)->text(1), u"Volvo");
}

TEST_F(Fahrzeugsuche, NoVehicleAndFailedSearch) {
    showrechnung *w = window();
    // The list is filled first, so that finding it empty afterwards proves the search cleared it.
    stock();
    search(w);
    transactions.script("30", TransactionServer::envelope(""));
    search(w);
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Kein Fahrzeug gefunden!");
    EXPECT_EQ(answers.asked()[0].title, u"Hinweis");

    stock();
    search(w);
    // A reply starting with "**ERROR**" also empties the list but is handled as an error: one
    // entry in shown.errors and no message that nothing was found.
    transactions.script("30", TransactionServer::envelope("**ERROR**kaputt"));
    answers.clear();
    search(w);
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(Fahrzeugsuche, DoubleClickFillsThePositionInputs) {
    showrechnung *w = window();
    stock();
    search(w);
    transactions.script("280", TransactionServer::envelope(vehicle280()));
    // After sorting, the Volvo is row 0, and its hidden id 901 is what must go out as arg1.
    QTreeWidgetItem *volvo = list(w)->topLevelItem(0);
    list(w)->setCurrentItem(volvo);
    // Emits the signal directly instead of sending mouse events, so the row is made current
    // beforehand, as a real click would do.
    emit list(w)->itemDoubleClicked(volvo, 0);
    EXPECT_EQ(QString::fromUtf8(recorded::last(transactions.received()).value("arg1")), u"901");
    EXPECT_EQ(text(w, "Text6(0)"), u"1");
    EXPECT_EQ(control<QComboBox>(w, "Combo1")->currentText(), u"Stück");
    // The input holds the price as the server sent it; the form "75000,00" appears once the
    // position is added to the list.
    EXPECT_EQ(text(w, "Text6(2)"), u"75000");
    // Built from the reply by position: fields 5 to 7 form the first line, and 11 and 12 give
    // "368(500)". The chassis number from field 13 comes last, after the colour from field 16.
    EXPECT_EQ(text(w, "Text6(1)"), u"Volvo FH 500\r\nErstzulassung: 03/2021\r\nBaujahr: 2020\r\n"
                                   u"km-Stand: 212000\r\nKW(PS): 368(500)\r\nFarbe: weiß\r\n"
                                   u"Fahrgestellnr.: YV2RT40A\r\n");
    EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1);

    // A short reply leaves the missing values empty.
    transactions.script("280", TransactionServer::envelope(vehicle280(20)));
    emit list(w)->itemDoubleClicked(volvo, 0);
    EXPECT_EQ(text(w, "Text6(2)"), u"");
    EXPECT_TRUE(text(w, "Text6(1)").startsWith(u"Volvo FH 500\r\n"));
}

TEST_F(Fahrzeugsuche, FailedOrRefusedVehicleKeepsTheInputs) {
    showrechnung *w = window();
    stock();
    search(w);
    // A marker text that any filling of the inputs would overwrite.
    w->setBoxText(QStringLiteral("Text6(1)"), QStringLiteral("bleibt"));
    transactions.script("280", TransactionServer::envelope("**ERROR**weg"));
    QTreeWidgetItem *row = list(w)->topLevelItem(0);
    list(w)->setCurrentItem(row);
    emit list(w)->itemDoubleClicked(row, 0);
    EXPECT_EQ(text(w, "Text6(1)"), u"bleibt");
    const size_t sent = transactions.received().size();
    // An id that isn't a number is refused before anything is sent, so the count of requests stays
    // the same. The failed reply above, in contrast, did cost a request.
    row->setText(10, QStringLiteral("9x"));
    answers.clear();
    emit list(w)->itemDoubleClicked(row, 0);
    EXPECT_EQ(transactions.received().size(), sent);
    EXPECT_EQ(text(w, "Text6(1)"), u"bleibt");
    // The refusal says why.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, u"Fahrzeug übernehmen");
}

// Enter on a row takes the vehicle as a double click does.
TEST_F(Fahrzeugsuche, EnterOnARowTakesTheVehicle) {
    showrechnung *w = window();
    stock();
    search(w);
    transactions.script("280", TransactionServer::envelope(vehicle280()));
    QTreeWidget *stockList = list(w);
    const QRect first = stockList->visualItemRect(stockList->topLevelItem(0));
    // The click selects the row and the key then goes to the tree itself, not to its viewport,
    // because the tree handles the keyboard.
    QTest::mouseClick(stockList->viewport(), Qt::LeftButton, {},
                      QPoint(first.left() + 10, first.center().y()));
    ASSERT_TRUE(stockList->topLevelItem(0)->isSelected());
    const size_t before = transactions.received().size();
    QTest::keyClick(stockList, Qt::Key_Return);
    // Exactly one more request: Enter must not fetch the vehicle twice.
    ASSERT_EQ(transactions.received().size(), before + 1);
    EXPECT_EQ(QString::fromUtf8(recorded::last(transactions.received()).value("arg1")), u"901");
    EXPECT_EQ(text(w, "Text6(2)"), u"75000");
    EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1);
}

TEST_F(Fahrzeugsuche, VehicleWhileARowIsUnderEditBecomesANewRow) {
    showrechnung *w = load({invoiceRow({{"rechnungsart", "20"}}), invoiceRow()});
    auto *positions = control<QTreeWidget>(w, "ListView1");
    positions->setCurrentItem(positions->topLevelItem(1));
    control<QPushButton>(w, "Command5")->click();
    // Row 2, counted from 1, is now under edit, so Command8 would normally overwrite it.
    ASSERT_EQ(w->state.bearbeiteteZeile, 2);
    w->setFourthTab(QStringLiteral("Fahrzeugposition hinzufügen"));
    control<QTabBar>(w, "TabStrip1")->setCurrentIndex(3);
    stock();
    search(w);
    transactions.script("280", TransactionServer::envelope(vehicle280()));
    list(w)->setCurrentItem(list(w)->topLevelItem(0));
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    control<QPushButton>(w, "Command8")->click();
    // Taking the vehicle ended the edit, so Command8 appended a third row and left the second as
    // it was. The two loaded rows come to 200,00 together, which with 75000,00 gives the sum of
    // 75200,00.
    ASSERT_EQ(positions->topLevelItemCount(), 3);
    EXPECT_EQ(positions->topLevelItem(1)->text(2), u"Miete");
    EXPECT_EQ(positions->topLevelItem(2)->text(4), u"75000,00");
    EXPECT_EQ(text(w, "Text1(6)"), u"75200,00");
}

TEST_F(Fahrzeugsuche, PickersFillTheirBoxesInOrder) {
    showrechnung *w = window();
    service.on(QStringLiteral("hersteller"), QStringLiteral("doGetList"),
               ztreply::rows({{{"hersteller", "MAN"}}, {{"hersteller", "Volvo"}}}));
    service.on(QStringLiteral("modelle"), QStringLiteral("doGetList"),
               ztreply::rows({{{"modell", "TGX"}}}));
    // The hook holds this variable by reference, so changing it steers the next dialog: 0 or more
    // picks that entry of List1, a negative value closes the dialog without a choice.
    int choose = 1;
    Dialog::setShowHook([&choose](Dialog &d) {
        if (choose < 0) {
            d.close();
            return;
        }
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
        const QPoint at = list->visualItemRect(list->item(choose)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // The model needs a maker and the type needs a model. Both buttons are pressed too early here
    // and must answer with a hint, without opening a picker or asking the service.
    control<QPushButton>(w, "Command15")->click();
    control<QPushButton>(w, "Command16")->click();
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].text, u"Bitte wählen Sie erst einen Hersteller aus");
    EXPECT_EQ(answers.asked()[0].title, u"Hersteller auswählen!");
    EXPECT_EQ(answers.asked()[1].text, u"Bitte wählen Sie erst ein Modell aus!");
    EXPECT_EQ(answers.asked()[1].title, u"Modell auswählen!");
    EXPECT_EQ(service.count(), 0u);

    // Entry 1 is the second one, Volvo. The model picker then passes this maker on as a parameter
    // of its request.
    control<QPushButton>(w, "Command14")->click();
    EXPECT_EQ(text(w, "Text20(29)"), u"Volvo");
    choose = 0;
    control<QPushButton>(w, "Command15")->click();
    EXPECT_EQ(service.last().param(QStringLiteral("hersteller")), u"Volvo");
    EXPECT_EQ(text(w, "Text20(26)"), u"TGX");
    // Closing the picker without a choice must keep the maker already in the box.
    choose = -1;
    control<QPushButton>(w, "Command14")->click();
    EXPECT_EQ(text(w, "Text20(29)"), u"Volvo");
}

TEST_F(Fahrzeugsuche, ClearingCriteriaKeepsTheListAndTheSoldSwitch) {
    showrechnung *w = window();
    stock();
    // Boxes 22 to 30 hold the nine criteria. What they contain doesn't affect the result, because
    // the reply is scripted.
    for (int box = 22; box <= 30; ++box)
        w->setBoxText(QStringLiteral("Text20(%1)").arg(box), QStringLiteral("x"));
    control<QCheckBox>(w, "Check2")->setChecked(true);
    search(w);
    // Clearing comes after the search, so the three rows still listed show that Command20 empties
    // just the boxes and starts no new search that would replace the list.
    control<QPushButton>(w, "Command20")->click();
    for (int box = 22; box <= 30; ++box)
        EXPECT_EQ(text(w, QStringLiteral("Text20(%1)").arg(box)), u"") << box;
    EXPECT_TRUE(control<QCheckBox>(w, "Check2")->isChecked());
    EXPECT_EQ(list(w)->topLevelItemCount(), 3);
}

} // namespace
