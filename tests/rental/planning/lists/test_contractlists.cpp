/*
 * Tests two windows that talk to the server by numbered transactions whose replies are rows split
 * by ';' and cells split by '#'. The contract list turns its filters into a where clause for 570,
 * then asks 580 for the revenue of one row after another and hands the shown rows to the print.
 * The internal rental check loads its rows with 750, takes one off the watch list with 751 and
 * passes contract numbers to the contract form. Each test scripts the replies first, acts through
 * the widgets, then compares the recorded arguments and the rows shown. A script stays in force
 * until the next one for the same number.
 */
#include "core/cltooltips.h"
#include "rental/planning/lists/lists_fixture.h"

#include "net/recordset.h"
#include "rental/planning/internmietcheck.h"
#include "rental/planning/mvliste.h"
#include "support/layoutcheck.h"
#include "support/pasting.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace {

// --- rental contract list ---

QString contract(const char *nr, const char *make, const char *lessee) {
    // Nine cells, 0 to 8: contract("4711", "MAN", "Bau AG") gives "4711#F-4711#MAN#M#HH-ZT
    // 4711#Bau AG#Nord#2024-03-01#2024-03-31". The list's column 9, the revenue, is not part of
    // the reply. All three values go into one arg() call, so a percent sign in a value is not
    // taken for a placeholder.
    return QStringLiteral("%1#F-%1#%2#M#HH-ZT %1#%3#Nord#2024-03-01#2024-03-31")
        .arg(QLatin1String(nr), QLatin1String(make), QString::fromUtf8(lessee));
}

// Scripts two contracts, 4711 before 4702, so that a list sorted by number differs from the reply
// order. Each 580 call answers 10.5 unless a test scripts something else, which makes the total of
// both rows 21,00.
class ContractListTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        transactions.script(
            "570", TransactionServer::envelope((QStringList{contract("4711", "MAN", "Bau AG"),
                                                            contract("4702", "DAF", "Elbe KG")}
                                                    .join(u';') +
                                                u';')
                                                   .toUtf8()));
        transactions.script("580", TransactionServer::envelope("10.5;"));
    }
    mvliste *window() { return open<mvliste>("mvliste"); }
    QTreeView *view() { return window()->findChild<QTreeView *>("ListView1"); }
    const QAbstractItemModel *model() { return view()->model(); }
    // The where clause travels as arg1. After a search that was refused, this would still give the
    // clause of the one before.
    QString clause() { return QString::fromUtf8(recorded::last(received("570")).value("arg1")); }
    QString search() {
        window()->toolbarClick("Anzeigen");
        return clause();
    }
    // The clause expected for a whole year, compared character by character. The first four
    // branches look for a date inside the year. The others catch contracts that reach across it:
    // one of status 0 from 2023-11-01 to 2025-02-01 has neither date in 2024 and is found only by
    // the last branch.
    static QString period(int year) {
        const QString f = QStringLiteral("'%1-01-01'").arg(year);
        const QString t = QStringLiteral("'%1-12-31'").arg(year);
        return "((mietbeginn between " + f + " and " + t +
               " and status = 0) or (mietende between " + f + " and " + t +
               " and status < 2) or (rueckdatum between " + f + " and " + t +
               " and status > 1) or (ueberdatum between " + f + " and " + t +
               " and status > 0) or (ueberdatum <= " + t +
               " and status = 1) or (ueberdatum <= " + f + " and rueckdatum >= " + t +
               " and status > 1) or (mietbeginn <= " + f + " and mietende >= " + t +
               " and status = 0))";
    }
};

TEST_F(ContractListTest, TheWindowOpensOnTheDefaults) {
    mvliste *w = window();
    // The defaults move with the calendar, so the expected values are worked out from today's
    // year: in 2024, Combo2 would offer 2022 to 2025.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(w->windowTitle(), "Mietvertragsliste");
    EXPECT_TRUE(check(w, "Check1")->isChecked());
    EXPECT_EQ(text(w, "Text5(0)"), QStringLiteral("%1-01-01").arg(year));
    EXPECT_EQ(text(w, "Text5(1)"), QStringLiteral("%1-12-31").arg(year));
    auto *combo2 = w->findChild<QComboBox *>("Combo2");
    ASSERT_EQ(combo2->count(), 4);
    EXPECT_EQ(combo2->itemText(0), QString::number(year - 2));
    EXPECT_EQ(combo2->itemText(3), QString::number(year + 1));
    EXPECT_EQ(combo2->currentText(), QString::number(year));
    auto *combo4 = w->findChild<QComboBox *>("Combo4");
    EXPECT_EQ(combo4->itemText(0), "2000");
    EXPECT_EQ(combo4->currentText(), QString::number(year));
    // One entry more than there are months; the revenue test below picks the last one, index 12,
    // and gets month 0.
    EXPECT_EQ(w->findChild<QComboBox *>("Combo3")->count(), 13);
    EXPECT_EQ(chosenOption(w, "Option1"), 0);
    EXPECT_EQ(chosenOption(w, "Option2"), 0);
    // This preset is the mode that 580 gets as arg2 when a test does not touch Option3.
    EXPECT_EQ(chosenOption(w, "Option3"), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(check(w, QStringLiteral("Check7(%1)").arg(i))->isChecked());
    EXPECT_EQ(model()->headerData(9, Qt::Horizontal).toString(), "Umsatz");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

TEST_F(ContractListTest, TheClauseAsTheServerReceivesIt) {
    mvliste *w = window();
    const int year = QDate::currentDate().year();
    const QString tenant = QStringLiteral("mandant = 'Muster Vermietung GmbH'");
    const QString all = QStringLiteral("(status = 1 or status = 2 or status = 0 or status = 3)");
    // Conditions are joined in a fixed order: period, tenant, status. The status codes follow the
    // order 1, 2, 0, 3, not their numeric order.
    EXPECT_EQ(search(), "where " + period(year) + " and " + tenant + " and " + all);

    // Everything off: no clause at all.
    check(w, "Check1")->setChecked(false);
    // Choice 1 of Option1 drops the tenant condition; choice 0, clicked again further down, brings
    // it back.
    option(w, "Option1", 1)->click();
    for (int i = 0; i < 4; ++i)
        check(w, QStringLiteral("Check7(%1)").arg(i))->setChecked(false);
    // With no condition left the word "where" has to go as well, so the server gets an empty
    // argument.
    EXPECT_EQ(search(), "");

    // The cases build on each other: each `set` changes only some widgets and the rest keep the
    // state of the case before. Moving or removing one changes what the later ones expect.
    struct Case {
        const char *what;
        std::function<void()> set;
        QString clause;
    } const cases[] = {
        {"aktiv and abgeschlossen: 1 then 3",
         [w] {
             // Box 3 is ticked before box 0, yet the clause names 1 before 3: the order comes from
             // the boxes, not from the clicks.
             check(w, "Check7(3)")->setChecked(true);
             check(w, "Check7(0)")->setChecked(true);
         },
         "where (status = 1 or status = 3)"},
        {"only external",
         [w] {
             for (int i = 0; i < 4; ++i)
                 check(w, QStringLiteral("Check7(%1)").arg(i))->setChecked(false);
             option(w, "Option2", 1)->click();
         },
         "where (intern = 0 or intern is null)"},
        {"only internal", [w] { option(w, "Option2", 2)->click(); },
         "where (intern <> 0 and intern is not null)"},
        {"a tenant with a quote",
         [w] {
             option(w, "Option2", 0)->click();
             // Changed while the window is open, so the tenant name must be read at search time.
             // The quote has to arrive doubled, or it would end the SQL string early.
             session().mandantName = QStringLiteral("O'Neil Vermietung");
             option(w, "Option1", 0)->click();
         },
         "where mandant = 'O''Neil Vermietung'"},
        {"year, customer and employee",
         [w] {
             option(w, "Option1", 1)->click();
             check(w, "Check3")->setChecked(true);
             w->findChild<QComboBox *>("Combo2")->setCurrentText("2023");
             check(w, "Check2")->setChecked(true);
             edit(w, "Text1(1)")->setText("10042");
             check(w, "Check5")->setChecked(true);
             edit(w, "Text4")->setText("12");
         },
         "where year(vertragsdatum) = 2023 and kundennr = 10042 and mitarbeiter = 12"},
        {"a customer or employee that is no number is left out",
         [w] {
             // Check2 and Check5 are still ticked here. A value that does not parse as a number
             // drops its condition, so free text never gets into the unquoted comparison.
             edit(w, "Text1(1)")->setText("K-1");
             edit(w, "Text4")->setText("1 2");
         },
         "where year(vertragsdatum) = 2023"},
        {"customer 0 is none", [w] { edit(w, "Text1(1)")->setText("0"); },
         "where year(vertragsdatum) = 2023"},
    };
    for (const Case &c : cases) {
        c.set();
        EXPECT_EQ(search(), c.clause) << c.what;
    }

    // The vehicle number only as a number, as the second argument.
    check(w, "Check4")->setChecked(true);
    // The text is parsed and written out again as a number, so the leading zero is lost: "0815"
    // goes as "815".
    edit(w, "Text2")->setText("0815");
    search();
    EXPECT_EQ(recorded::last(received("570")).value("arg2"), "815");
    // Digits followed by a letter are not cut down to 12; the argument stays empty.
    edit(w, "Text2")->setText("12a");
    search();
    EXPECT_EQ(recorded::last(received("570")).value("arg2"), "");
    check(w, "Check4")->setChecked(false);
    // A valid number with the box unticked: the box decides, not the text.
    edit(w, "Text2")->setText("77");
    search();
    EXPECT_EQ(recorded::last(received("570")).value("arg2"), "");
    EXPECT_EQ(recorded::last(received("570")).value("arg3"), "");
}

TEST_F(ContractListTest, FormatMessagesSendNothingAndKeepTheRows) {
    mvliste *w = window();
    search();
    ASSERT_EQ(model()->rowCount(), 2);
    // Counted after the first search, so the loop can tell whether a further transaction was sent.
    const size_t sent = received("570").size();
    struct Case {
        std::function<void()> set;
        const char *message; // nullptr: searched
    } const cases[] = {
        {[w] {
             // The start is one day after the end, the smallest wrong period. The next case moves
             // the start back to the same day, which is accepted.
             edit(w, "Text5(0)")->setText("2024-03-02");
             edit(w, "Text5(1)")->setText("2024-03-01");
         },
         "Ihr gewähltes Mietende liegt vor dem Mietanfang!"},
        {[w] { edit(w, "Text5(0)")->setText("2024-03-01"); }, nullptr},
        {[w] {
             check(w, "Check3")->setChecked(true);
             // 1900 is not among the four years offered, so it gets in only because the box takes
             // typed text.
             w->findChild<QComboBox *>("Combo2")->setCurrentText("1900");
         },
         "Bitte geben Sie ein gültiges Jahr ein!"},
    };
    size_t expected = sent;
    for (const Case &c : cases) {
        // Made anew for each case, so that asked() holds just the messages of this click.
        ZTBoxAnswers answers;
        c.set();
        w->toolbarClick("Anzeigen");
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.asked()[0].title, "Formatfehler");
            // A refused search must not clear the list: the two rows of the first search are still
            // there.
            EXPECT_EQ(model()->rowCount(), 2);
        } else {
            ++expected;
            EXPECT_TRUE(answers.asked().empty());
        }
        EXPECT_EQ(received("570").size(), expected);
    }
}

TEST_F(ContractListTest, EmptyAndFailedReplies) {
    mvliste *w = window();
    search();
    ASSERT_TRUE(action(w, "Berechnen")->isEnabled());
    // A failed search and an empty one differ: the error clears the rows and leaves the toolbar
    // alone, while an empty reply also brings a message and switches off printing and calculating.
    transactions.script("570", TransactionServer::envelope("**ERROR**kaputt"));
    search();
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(action(w, "Drucken")->isEnabled()); // the toolbar stays
    transactions.script("570", TransactionServer::envelope(""));
    ZTBoxAnswers answers;
    search();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Kein Mietvertrag gefunden!");
    EXPECT_EQ(answers.asked()[0].title, "Kein Ergebnis");
    EXPECT_FALSE(action(w, "Drucken")->isEnabled());
    EXPECT_FALSE(action(w, "Berechnen")->isEnabled());
    // A short row shows the cells it has.
    transactions.script("570", TransactionServer::envelope("99#F-99#Iveco"));
    // Three cells and no closing ';'. The row is still listed, with the columns from the fourth on
    // blank.
    search();
    EXPECT_EQ(column(model(), 2), QStringList{"Iveco"});
    EXPECT_EQ(column(model(), 8), QStringList{""});
}

TEST_F(ContractListTest, RevenuePerRowInDisplayedOrderAndTheTotal) {
    // The server writes a decimal point, the window a comma with two places and no thousands
    // separator. Text that is no number counts as 0, anything from '#' on is ignored, and half a
    // cent is rounded away from zero: -0.005 becomes -0,01.
    EXPECT_EQ(mvliste::revenueText(mvliste::revenueOf("10.5")), QString::fromUtf8("10,50 €"));
    EXPECT_EQ(mvliste::revenueText(mvliste::revenueOf("0.25")), QString::fromUtf8("0,25 €"));
    EXPECT_EQ(mvliste::revenueText(mvliste::revenueOf("kein Umsatz")), QString::fromUtf8("0,00 €"));
    EXPECT_EQ(mvliste::revenueText(mvliste::revenueOf("1234.5#x")), QString::fromUtf8("1234,50 €"));
    EXPECT_EQ(mvliste::revenueText(mvliste::revenueOf("-0.005")), QString::fromUtf8("-0,01 €"));

    mvliste *w = window();
    search();
    // The reply has 4711 first, so the rows are sorted ascending by number without a click.
    EXPECT_EQ(column(model(), 0), QStringList({"4702", "4711"}));
    clickHeader(view()->header(), 0); // descending: 4711 first
    // 4711 answers 10.5; once its revenue is shown, 4702 answers 0.25.
    transactions.script("580", TransactionServer::envelope("10.5;"));
    auto switchReply =
        QObject::connect(view()->model(), &QAbstractItemModel::dataChanged, view(), [this] {
            transactions.script("580", TransactionServer::envelope("0.25;"));
        });
    w->toolbarClick("Berechnen");
    // Otherwise the calculations further down would go on changing the script from inside the
    // model's signal.
    QObject::disconnect(switchReply);
    auto sent = received("580");
    ASSERT_EQ(sent.size(), 2u);
    // Requests follow the rows as displayed, descending here, and not the order of the reply.
    EXPECT_EQ(recorded::at(sent, 0).value("arg1"), "4711");
    EXPECT_EQ(recorded::at(sent, 1).value("arg1"), "4702");
    EXPECT_EQ(recorded::at(sent, 0).value("arg2"), "2");
    EXPECT_EQ(recorded::at(sent, 0).value("arg3"), "");
    EXPECT_EQ(column(model(), 9),
              QStringList({QString::fromUtf8("10,50 €"), QString::fromUtf8("0,25 €")}));
    // The sum of both rows: 10.5 + 0.25 = 10.75.
    EXPECT_EQ(text(w, "Text3"), QString::fromUtf8("10,75 €"));

    // The month text and the mode.
    struct Case {
        // `month` is the index in Combo3, not the month: index 2 gives "2024-3-01", without a
        // leading zero, and index 12 gives month 0. With `only` false the text is empty whatever
        // the boxes hold, and arg3 goes out empty too.
        int mode, month;
        bool only;
        const char *year, *text;
    } const cases[] = {{0, 2, true, "2024", "2024-3-01"},
                       {1, 12, true, "2024", "2024-0-01"},
                       {2, 2, false, "2024", ""}};
    for (const Case &c : cases) {
        option(w, "Option3", c.mode)->click();
        check(w, "Check6")->setChecked(c.only);
        w->findChild<QComboBox *>("Combo3")->setCurrentIndex(c.month);
        w->findChild<QComboBox *>("Combo4")->setCurrentText(QString::fromLatin1(c.year));
        EXPECT_EQ(w->monthText(), QString::fromLatin1(c.text));
        w->toolbarClick("Berechnen");
        EXPECT_EQ(recorded::last(received("580")).value("arg2"), QByteArray::number(c.mode));
        EXPECT_EQ(recorded::last(received("580")).value("arg3"), QByteArray(c.text));
    }

    // A new search empties the revenue and the total.
    search();
    // Revenue belongs to the calculation that was run for the old rows, so it must not survive a
    // new search, even one that finds the same contracts.
    EXPECT_EQ(column(model(), 9), QStringList({"", ""}));
    EXPECT_EQ(text(w, "Text3"), "");
}

TEST_F(ContractListTest, A580ErrorStopsAtOnceAndKeepsWhatWasDone) {
    mvliste *w = window();
    search();
    w->toolbarClick("Berechnen");
    // Two rows at 10.5 each. This finished run provides the old values that the failing run has to
    // leave in place.
    ASSERT_EQ(text(w, "Text3"), QString::fromUtf8("21,00 €"));
    // The first row goes through, the second fails.
    transactions.script("580", TransactionServer::envelope("0.25;"));
    // The stand-in answers one script per number: fail from the second call
    // on by switching after the first row was done.
    QObject::connect(view()->model(), &QAbstractItemModel::dataChanged, view(), [this] {
        transactions.script("580", TransactionServer::envelope("**ERROR**kaputt"));
    });
    w->toolbarClick("Berechnen");
    // Two calls from the complete run, then one that worked and one that failed.
    EXPECT_EQ(received("580").size(), 4u);
    // 4702, first in ascending order, already has its new 0,25; 4711 keeps the 10,50 of the first
    // run.
    EXPECT_EQ(column(model(), 9),
              QStringList({QString::fromUtf8("0,25 €"), QString::fromUtf8("10,50 €")}));
    // The total is written only when a run gets through. It stays at 21,00 and does not become the
    // 10,75 that the two cells now add up to.
    EXPECT_EQ(text(w, "Text3"), QString::fromUtf8("21,00 €"));
}

TEST_F(ContractListTest, ThePrintGetsTheFiltersAndTheRowsAsShown) {
    mvliste *w = window();
    search();
    w->toolbarClick("Berechnen");
    // Sorted after the calculation, so the print has to take the order from the view, with the
    // revenue still beside its contract.
    clickHeader(view()->header(), 0); // descending
    w->toolbarClick("Drucken");
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_TRUE(printState().printPositionsRecordset);
    Recordset &rs = *printState().printPositionsRecordset;
    ASSERT_EQ(rs.RecordCount(), 3); // the designer's example first
    const int nr = rs.fieldIndex("Vertragsnrsnr");
    const int revenue = rs.fieldIndex("Umsatz");
    EXPECT_EQ(rs.valueAt(1, nr).toString(), "4711");
    EXPECT_EQ(rs.valueAt(2, nr).toString(), "4702");
    EXPECT_EQ(rs.valueAt(1, revenue).toString(), QString::fromUtf8("10,50 €"));
    // The total is a field of the row's record and already formatted, just like the revenue.
    EXPECT_EQ(rs.valueAt(1, rs.fieldIndex("Summe")).toString(), QString::fromUtf8("21,00 €"));
    // "Mietzeitraum" appears because the period filter is on by default.
    EXPECT_TRUE(rs.valueAt(1, rs.fieldIndex("Kriterien")).toString().contains("Mietzeitraum"));
}

TEST_F(ContractListTest, TheEmployeeIdTakesOnlyDigits) {
    mvliste *w = window();
    QLineEdit *id = edit(w, "Text4");
    // The key events below are meant for the field as a user has it, with the focus and a cursor.
    id->setFocus();
    QTest::keyClicks(id, "1a2-3");
    EXPECT_EQ(id->text(), "123");
    // Backspace is swallowed like a letter, while Delete works: after Left the cursor stands
    // before the 3, so Delete turns "123" into "12".
    QTest::keyClick(id, Qt::Key_Backspace);
    EXPECT_EQ(id->text(), "123");
    QTest::keyClick(id, Qt::Key_Left);
    QTest::keyClick(id, Qt::Key_Delete);
    EXPECT_EQ(id->text(), "12");
    // Home and "9" leave the cursor behind the 9, which is where the pastes below go in.
    QTest::keyClick(id, Qt::Key_Home);
    QTest::keyClicks(id, "9");
    EXPECT_EQ(id->text(), "912");
    // Pasted as typed: letters are refused with the hint, the id stays.
    ZTBoxAnswers told;
    // Read beforehand, because the check is that the refused paste adds exactly one hint, and no
    // message box.
    const int hints = inputHintOf(id).count;
    // One letter refuses the whole text; the 4 is not picked out of it.
    pasting::ctrlV(*id, "4a");
    EXPECT_EQ(id->text(), "912");
    EXPECT_TRUE(told.asked().empty());
    EXPECT_EQ(inputHintOf(id).count, hints + 1);
    // Inserted at the cursor behind the 9: "9" + "45" + "12".
    pasting::ctrlV(*id, "45");
    EXPECT_EQ(id->text(), "94512");
}

TEST_F(ContractListTest, TheCustomerPickerNeedsANumberAndACompany) {
    mvliste *w = window();
    // The picker answers number and company with '#' between them; they go to Text1(1) and
    // Text1(0).
    customerAnswer = QStringLiteral("10042#Elbe Bau KG");
    w->findChild<QPushButton *>("Command3")->click();
    EXPECT_EQ(text(w, "Text1(1)"), "10042");
    EXPECT_EQ(text(w, "Text1(0)"), "Elbe Bau KG");
    // An answer without the second part, which must leave the customer chosen before in place.
    customerAnswer = QStringLiteral("False");
    w->findChild<QPushButton *>("Command3")->click();
    EXPECT_EQ(text(w, "Text1(1)"), "10042");
}

// --- internal rental check ---

QString rental(const char *vehicle, const char *contract, const char *watch = "w1",
               int cells = 11) {
    // Eleven cells, of which three matter to the tests: 0 is the vehicle, 5 the contract number
    // and 10 the watch entry. `cells` cuts or pads at the end, so 10 loses the watch entry and 13
    // adds two surplus cells.
    QStringList out{QString::fromLatin1(vehicle),  "MAN",  "TGX",        "T",          "HH-ZT 1",
                    QString::fromLatin1(contract), "Nord", "2024-03-01", "2024-03-31", "x",
                    QString::fromLatin1(watch)};
    while (out.size() < cells)
        out << QStringLiteral("extra");
    return out.mid(0, cells).join(u'#');
}

// The scripted reply has its vehicles out of order, two rentals that share contract 4711, and a
// fourth row one cell short. That leaves three usable rows, which sort to F-1, F-2, F-3.
class InternalCheckTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        setReply({rental("F-3", "4711", "w1"), rental("F-1", "4712", "w2"),
                  rental("F-2", "4711", "w3"), rental("F-9", "1", "w4", 10)});
        transactions.script("751", TransactionServer::envelope("OK;"));
    }
    void setReply(const QStringList &rows) {
        // An empty list joins to an empty reply, which stands for nothing found.
        transactions.script("750", TransactionServer::envelope(rows.join(u';').toUtf8()));
    }
    internmietcheck *window() { return open<internmietcheck>("internmietcheck"); }
    QTreeWidget *rows() { return window()->findChild<QTreeWidget *>("ListView1"); }
    // Hides both column() helpers of ListsTest within this class, so the tests here pass just the
    // column number.
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < rows()->topLevelItemCount(); ++i)
            out << rows()->topLevelItem(i)->text(c);
        return out;
    }
    // Makes the row current, which is what the actions of the popup menu go by.
    void select(int row) { rows()->setCurrentItem(rows()->topLevelItem(row)); }
};

TEST_F(InternalCheckTest, TheCheckListsTheRentalsOrderedByVehicle) {
    internmietcheck *w = window();
    EXPECT_EQ(w->windowTitle(), "Interner Mietcheck");
    EXPECT_EQ(rows()->headerItem()->text(5), "Vertragsnummer");
    {
        ZTBoxAnswers answers;
        w->findChild<QPushButton *>("Command1")->click();
        ASSERT_EQ(answers.asked().size(), 1u); // the short row is named
        // The message ends with the raw row as the server sent it, so a user can pass it on.
        EXPECT_TRUE(answers.asked()[0].text.endsWith(rental("F-9", "1", "w4", 10)));
    }
    const auto sent = received("750");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(recorded::at(sent, 0).value("arg1"), "Muster Vermietung GmbH");
    EXPECT_EQ(recorded::at(sent, 0).value("arg2"), "");
    EXPECT_EQ(recorded::at(sent, 0).value("arg3"), "");
    EXPECT_EQ(column(0), QStringList({"F-1", "F-2", "F-3"}));
    // The watch entries moved along with their rows when sorting. The items hold cell 10 although
    // the tree has nine columns; removal needs it for 751.
    EXPECT_EQ(column(10), QStringList({"w2", "w3", "w1"})); // kept out of sight
    EXPECT_EQ(rows()->columnCount(), 9);
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());

    // From three rows to none: the old ones must go, and the message says that nothing has to be
    // done.
    setReply({});
    ZTBoxAnswers answers;
    w->mietcheckDurchfuehren();
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QString::fromUtf8("Es wurde keine externe Vermietung gefunden, für die ein interner "
                                "Mietvertrag angelegt werden muss!"));
    // The popup's items are off on an empty list.
    w->showPopup(QPoint(10, 10));
    // showPopup sets the items' state each time it is called and returns while the menu is still
    // up, so the state is read here and the menu closed afterwards.
    EXPECT_FALSE(w->popup()->findChild<QAction *>("makeintern")->isEnabled());
    EXPECT_FALSE(w->popup()->findChild<QAction *>("delcheck")->isEnabled());
    w->popup()->close();
}

// A row the window could show but not act on is named, never dropped silently.
TEST_F(InternalCheckTest, RowsThatCannotBeUsedAreNamed) {
    struct Case {
        const char *name;
        QString row;
    };
    // Four ways to be unusable: no watch entry, hardly any cells, and a contract number that does
    // not parse or is empty. Without these values the row could be neither opened nor taken off
    // the list.
    const Case cases[] = {
        {"ten cells", rental("F-9", "1", "w4", 10)},
        {"one cell", "F-9"},
        {"a contract number that is no number", rental("F-9", "47x1", "w4")},
        {"no contract number", rental("F-9", "", "w4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The bad row stands in the middle, which shows that reading goes on after it.
        setReply({rental("F-3", "4711", "w1"), c.row, rental("F-1", "4712", "w2")});
        ZTBoxAnswers answers;
        window()->findChild<QPushButton *>("Command1")->click();
        EXPECT_EQ(column(0), QStringList({"F-1", "F-3"}));
        EXPECT_EQ(answers.asked().size(), 1u);
        // A missing message fails this case alone; going on would index an empty list and end the
        // whole run.
        if (answers.asked().empty())
            continue;
        EXPECT_EQ(answers.asked()[0].text,
                  "Diese Zeilen der Antwort des Servers sind unvollständig und werden nicht "
                  "angezeigt:\r\n" +
                      c.row);
        EXPECT_EQ(answers.asked()[0].title, "Interner Mietcheck");
    }
    // Only usable rows: nothing to say.
    setReply({rental("F-3", "4711", "w1"), rental("F-1", "4712", "w2", 13)});
    ZTBoxAnswers answers;
    window()->findChild<QPushButton *>("Command1")->click();
    EXPECT_EQ(column(0), QStringList({"F-1", "F-3"}));
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(InternalCheckTest, MenuItemAndDoubleClickMakeTheSameInternalContract) {
    internmietcheck *w = window();
    w->mietcheckDurchfuehren();
    // Row 1 is F-2, with contract 4711.
    select(1);
    w->popup()->findChild<QAction *>("makeintern")->trigger();
    const QPoint at = rows()->visualItemRect(rows()->topLevelItem(1)).center();
    // A plain click comes first, as with a real double click.
    QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList({"Mietneu.makeintern 4711", "Mietneu.makeintern 4711"}));
    // Rows but none chosen: the items that act on a row are off.
    rows()->setCurrentItem(nullptr);
    // Called again after the current row was cleared, since the items get their state when the
    // menu is shown.
    w->showPopup(QPoint(10, 10));
    EXPECT_FALSE(w->popup()->findChild<QAction *>("makeintern")->isEnabled());
    EXPECT_FALSE(w->popup()->findChild<QAction *>("delcheck")->isEnabled());
    w->popup()->close();
}

TEST_F(InternalCheckTest, TakingARentalOffTheWatchList) {
    internmietcheck *w = window();
    w->mietcheckDurchfuehren();
    // Row 0 is F-1 with contract 4712 and watch entry w2, the values expected in 751 at the end.
    select(0);
    {
        ZTBoxAnswers answers;
        // Queued before the call, since the question is asked and answered inside it.
        answers.push(ZTBox::vbCancel);
        w->ueberwachungEntfernen();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title,
                  QString::fromUtf8("Externe Vermietung aus Überwachung entfernen?"));
        EXPECT_TRUE(received("751").empty());
        EXPECT_EQ(rows()->topLevelItemCount(), 3);
    }
    {
        transactions.script("751", TransactionServer::envelope("**ERROR**kaputt"));
        ZTBoxAnswers answers;
        answers.push(ZTBox::vbOK);
        w->ueberwachungEntfernen();
        // The request went out but failed, so the row must stay: it leaves the list only once the
        // server has confirmed.
        EXPECT_EQ(received("751").size(), 1u);
        EXPECT_EQ(rows()->topLevelItemCount(), 3);
    }
    transactions.script("751", TransactionServer::envelope("OK;"));
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbOK);
    // Through the popup menu, as a user does.
    w->showPopup(rows()->viewport()->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(w->popup()->findChild<QAction *>("delcheck")->isEnabled());
    w->popup()->findChild<QAction *>("delcheck")->trigger();
    const auto sent = recorded::last(received("751"));
    // Contract number and watch entry go together, because a contract number may occur in several
    // rows.
    EXPECT_EQ(sent.value("arg1"), "4712");
    EXPECT_EQ(sent.value("arg2"), "w2");
    EXPECT_EQ(sent.value("arg3"), "");
    EXPECT_EQ(column(0), QStringList({"F-2", "F-3"}));
}

TEST_F(InternalCheckTest, RemoveEntryTakesTheFirstMatchOfAnOpenWindowOnly) {
    // No window: the call opens none.
    EXPECT_TRUE(windows::call("internmietcheck", "removeEntry", Variant("4711")));
    EXPECT_EQ(ZTWindow::sharedIfOpen<internmietcheck>(), nullptr);

    internmietcheck *w = window();
    w->mietcheckDurchfuehren();
    // Two rows share 4711, so the call has to decide between them.
    ASSERT_EQ(column(5), QStringList({"4712", "4711", "4711"}));
    windows::call("internmietcheck", "removeEntry", Variant("4711"));
    // The first match in list order, F-2, is gone; F-3 with the same contract stays.
    EXPECT_EQ(column(0), QStringList({"F-1", "F-3"}));
    windows::call("internmietcheck", "removeEntry", Variant("999"));
    EXPECT_EQ(rows()->topLevelItemCount(), 2);
    // Removing an entry this way is purely local and sends no 751.
    EXPECT_TRUE(received("751").empty());

    QPointer<internmietcheck> guard(w);
    w->closeWindow();
    // The window is destroyed by a deferred delete, and no event loop runs here to carry it out.
    // Without this line `guard` would still point to the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard);
    // With the window destroyed, the call must neither touch the old one nor open a new one.
    windows::call("internmietcheck", "removeEntry", Variant("4712"));
    EXPECT_EQ(ZTWindow::sharedIfOpen<internmietcheck>(), nullptr);
}

} // namespace
