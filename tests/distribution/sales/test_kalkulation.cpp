/*
 * Covers the margin calculation twice, first as plain arithmetic and then through the offer window
 * that displays it. The same example figures run through both, so a failure in the window alone
 * points to reading or formatting, not to the formula. Amounts are whole numbers of
 * ten-thousandths of a euro. The window tests also cover the price grid: when its cells open for
 * editing, how a typed price reaches the sums, and what is copied to the clipboard.
 */
#include "distribution/resttree.h"
#include "distribution/sales/margenrechnung.h"
#include "offer_fixture.h"
#include "platform/widgets/numberedit.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>

namespace {

constexpr qint64 E = 10000; // one euro in fixed point

TEST(MargenRechnungTest, MarginsOfHouseAndPartner) {
    // The three prices are cost, the price to the partner and the partner's own selling price:
    // 80000, 90000 and 100000 euros.
    const MargenRechnung::Zeile row{80000 * E, 90000 * E, 100000 * E};
    struct Case {
        const char *name;
        std::vector<MargenRechnung::Zeile> rows;
        bool own;
        qint64 marge1, marge1Partner, ertrag, ertragPartner;
    } const cases[] = {
        {"partner sells", {row}, false, 12000 * E, 10000 * E, 10200 * E, 11500 * E},
        {"own tenant sells", {row}, true, 22000 * E, 0, 20200 * E, 1500 * E},
        {"no rows: margin is the maker discount", {}, false, 2000 * E, 0, 200 * E, 1500 * E},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MargenRechnung::Eingaben in;
        in.zeilen = c.rows;
        in.nachlassHersteller = 2000 * E;
        in.subventionService = 500 * E;
        in.rabattPartner = 1000 * E;
        in.aufwendungen = {300 * E};
        in.eigenerMandant = c.own;
        const auto r = MargenRechnung::berechne(in);
        EXPECT_EQ(r.marge1, c.marge1);
        EXPECT_EQ(r.marge1Partner, c.marge1Partner);
        // The 1500 is the service subsidy of 500 plus the partner discount of 1000, and it does
        // not depend on the rows or the tenant.
        EXPECT_EQ(r.subventionen, 1500 * E);
        EXPECT_EQ(r.aufwendungen, 300 * E);
        EXPECT_EQ(r.ertrag, c.ertrag);
        EXPECT_EQ(r.ertragPartner, c.ertragPartner);
        // The sum stays at 90000 for the own tenant as well, although the margin is then taken
        // from the 100000 price.
        EXPECT_EQ(r.summeVk, c.rows.empty() ? 0 : 90000 * E) << "the partner column's own sum";
    }
}

class CalculationTest : public OfferTest {};

TEST_F(CalculationTest, ThePanelShowsTheWorkedExample) {
    // The tenant id comes as the text "1" here, so the comparison with the own tenant must not
    // depend on the JSON type.
    QJsonObject own{{"id_mandant", "1"}};
    QJsonObject none{{"truckConfiguration", QJsonValue::Null}};
    struct Case {
        const char *name;
        std::string json;
        const char *sumVk, *marge1, *marge1Partner, *ertrag, *ertragPartner;
    } const cases[] = {
        {"not own tenant", kOffer, "90000", "12000", "10000", "10200", "11500"},
        {"own tenant (the id as text)", offerWith(own), "90000", "22000", "0", "20200", "1500"},
        {"no rows", offerWith(none), "0", "2000", "0", "200", "1500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VertriebAngebot *w = openOffer(c.json);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, "calcSumVk"), c.sumVk);
        EXPECT_EQ(text(w, "calcMarge1"), c.marge1);
        EXPECT_EQ(text(w, "calcMarge1Partner"), c.marge1Partner);
        EXPECT_EQ(text(w, "sumDiscount"), "1500");
        EXPECT_EQ(text(w, "sumCosts"), "300");
        EXPECT_EQ(text(w, "calcFinal"), c.ertrag);
        EXPECT_EQ(text(w, "calcFinalPartner"), c.ertragPartner);
        EXPECT_EQ(control<QLabel>(w, "labelErtrag")->text(), "Ertrag");
        // Closing and then settling lets the window finish before the next case opens one, so the
        // cases do not look at each other's widgets.
        w->closeWindow();
        settle();
    }
}

TEST_F(CalculationTest, EveryInputChangeRecomputesExactly) {
    VertriebAngebot *w = openOffer();
    // Comma and point are both taken as the decimal sign. The sum of 0,10 and 0,20 must read
    // exactly 0,3, which binary floating point would miss; the cleared partner discount counts as
    // 0.
    edit(w, "calcSubService")->setText("0,10");
    edit(w, "calcSubLeasing")->setText("0.20");
    edit(w, "partnerDiscount")->clear();
    EXPECT_EQ(text(w, "sumDiscount"), "0,3");
    edit(w, "costs")->setText("1234,56");
    EXPECT_EQ(text(w, "sumCosts"), "1234,56");
    EXPECT_EQ(text(w, "calcFinal"), "10765,14"); // 12000 - 1234,56 - 0,3

    // A cleared maker discount comes back as 0 with the next change.
    edit(w, "discountMake")->clear();
    edit(w, "costs")->setText("300");
    EXPECT_EQ(resttree::amountOfText(text(w, "discountMake")), 0);
    EXPECT_EQ(text(w, "calcMarge1"), "10000");
}

TEST_F(CalculationTest, EditorsOpenOnlyInNewAndInTheTwoPriceColumns) {
    QJsonObject confirmed{{"status", "confirmed"}};
    for (const bool isNew : {true, false}) {
        for (int column = 0; column < 5; ++column) {
            for (const bool byMouse : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "new " << isNew << " column " << column
                                                  << (byMouse ? " mouse" : " Enter"));
                // All twenty combinations get their own window, so an editor opened by one cannot
                // be found by the next. An offer with status "confirmed" stands for one that is no
                // longer new.
                VertriebAngebot *w = openOffer(isNew ? std::string(kOffer) : offerWith(confirmed));
                showCalculation(w);
                QTableWidget *grid = calcGrid(w);
                QTableWidgetItem *item = grid->item(0, column);
                ASSERT_NE(item, nullptr);
                if (byMouse) {
                    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualItemRect(item).center());
                } else {
                    grid->setFocus();
                    grid->setCurrentCell(0, column);
                    QTest::keyClick(grid, Qt::Key_Return);
                }
                // Cell editors are children of the grid's viewport, not of the grid itself. One
                // may exist without being shown, hence the additional check for visibility.
                QLineEdit *editor = grid->viewport()->findChild<QLineEdit *>();
                const bool open = editor && editor->isVisible();
                EXPECT_EQ(open, isNew && (column == 2 || column == 3));
                w->closeWindow();
                settle();
            }
        }
    }
}

TEST_F(CalculationTest, TypingIntoAnEkCellUpdatesTheSumAtOnce) {
    VertriebAngebot *w = openOffer();
    showCalculation(w);
    QTableWidget *grid = calcGrid(w);
    EXPECT_EQ(grid->item(0, 2)->text(), "€80.000,00");
    EXPECT_EQ(grid->item(0, 2)->background().style(), Qt::NoBrush) << "editable: white";
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(255, 255, 192));
    EXPECT_EQ(grid->item(0, 4)->background().color(), QColor(255, 255, 192));
    EXPECT_TRUE(grid->isColumnHidden(5));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "EK");
    EXPECT_TRUE(grid->horizontalHeaderItem(3)->textAlignment() & Qt::AlignRight);

    // A single press already opens the editor. Selecting its content first makes the typed 1000
    // replace the old price instead of being added to it.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 2)).center());
    QLineEdit *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "1000");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits queued
    EXPECT_EQ(grid->item(0, 2)->text(), "€1.000,00");
    EXPECT_EQ(text(w, "calcSumEk"), "1000");
    // The new cost price gives 90000 - 1000 + 2000 = 91000, so the margin has followed the cell
    // without a further step.
    EXPECT_EQ(text(w, "calcMarge1"), "91000");
}

TEST_F(CalculationTest, OnlyCtrlCCopiesTheSelection) {
    VertriebAngebot *w = openOffer();
    showCalculation(w);
    QTableWidget *grid = calcGrid(w);
    grid->setFocus();
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 3), true);
    // The clipboard is shared by the whole process, so a known text is put there first; if it is
    // still there, the key press copied nothing.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(grid, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs with the text as shown, currency sign included, and no line break
    // follows the single row.
    EXPECT_EQ(QApplication::clipboard()->text(), "FH-500\tGrundfahrzeug\t€80.000,00\t€90.000,00");
}

} // namespace
