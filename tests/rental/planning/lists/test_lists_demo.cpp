/*
 * Opens five planning list windows one after another through the window registry, triggers each
 * one's search or calculation and compares row counts, plus one total, with the demo data. The
 * expected numbers therefore hold only for that data set.
 */
#include "rental/planning/demo_fixture.h"
#include "rental/planning/internmietcheck.h"
#include "rental/planning/mietliste.h"
#include "rental/planning/mvliste.h"
#include "rental/planning/reslist.h"
#include "rental/planning/suchmietfz.h"

#include <QLocale>
#include <QTreeView>

// The lists as "./dev run" shows them, against the demo server.
class ListsDemo : public PlanningDemoTest {
protected:
    void SetUp() override { PlanningDemoTest::SetUp(); }
    void TearDown() override { PlanningDemoTest::TearDown(); }
    // A failed open is recorded without stopping the test, since a fatal assertion cannot be used
    // in a function that returns a value. Callers must check the pointer for null before using it.
    template <class W> W *open(const char *name) {
        EXPECT_TRUE(windows::open(QString::fromLatin1(name)));
        return ZTWindow::sharedIfOpen<W>();
    }
    static int treeRows(QWidget *w) {
        return w->findChild<QTreeWidget *>("ListView1")->topLevelItemCount();
    }
    // Here the rows come from the view's model, because these lists are not QTreeWidgets and have
    // no items to count.
    static int modelRows(QWidget *w) {
        return w->findChild<QTreeView *>("ListView1")->model()->rowCount();
    }
};

TEST_F(ListsDemo, EveryListOpensAndFills) {
    auto *free = open<suchmietfz>("suchmietfz");
    ASSERT_NE(free, nullptr);
    free->suchen();
    EXPECT_EQ(treeRows(free), 6);

    auto *fleet = open<mietliste>("mietliste");
    ASSERT_NE(fleet, nullptr);
    fleet->fahrzeuglisteSuchen();
    EXPECT_EQ(modelRows(fleet), 6);

    auto *reservations = open<reslist>("reslist");
    ASSERT_NE(reservations, nullptr);
    reservations->reservierungenAnzeigen();
    EXPECT_GE(treeRows(reservations), 3);

    auto *contracts = open<mvliste>("mvliste");
    ASSERT_NE(contracts, nullptr);
    contracts->vertragslisteAnzeigen();
    EXPECT_EQ(modelRows(contracts), 6);
    // Text3 is read only after this call has run.
    contracts->umsaetzeBerechnen();
    EXPECT_EQ(text(contracts, "Text3"), QString::fromUtf8("17091,65 €"));

    auto *check = open<internmietcheck>("internmietcheck");
    ASSERT_NE(check, nullptr);
    check->mietcheckDurchfuehren();
    EXPECT_EQ(treeRows(check), 3);
}
