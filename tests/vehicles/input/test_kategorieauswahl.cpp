// The category picker: what it hands back for a save, a cancel and the close
// box, and which extra categories survive.

#include "vehicles/vehiclefixture.h"

#include "support/dialogdriver.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "vehicles/kategorieauswahl.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Result = std::optional<KategorieAuswahl::Result>;

// The picker is driven from inside: each test installs a show hook that plays the user and ends by
// saving, cancelling or closing, then calls getKategorien and checks what comes back. The hook has
// to be set before that call. Values seen in the dialog are copied to locals in the hook and
// checked after the call has returned.
class KategorieAuswahlTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The rows arrive as Sattelzug, Kühl, Kipper, which is neither alphabetical nor by id, so
        // a test on order can tell the reply's order from the list's.
        service.on("Kategorien", "doGetList",
                   ztreply::rows({{{"id", "3"}, {"Kategorie", "Sattelzug"}},
                                  {{"id", "9"}, {"Kategorie", "Kühl"}},
                                  {{"id", "4"}, {"Kategorie", "Kipper"}}}));
    }
    void TearDown() override {
        // Both hooks are static and outlive the test, while the lambdas hold references to locals
        // of a test body that has already ended. They are cleared before the base class tears
        // down.
        KategorieAuswahl::setShowHook({});
        Dialog::setShowHook({});
        VehicleTest::TearDown();
    }
    static QTreeWidget *list(KategorieAuswahl &d) {
        return d.findChild<QTreeWidget *>("ListView1");
    }
    // Finds QToolButtons only; the lookup button is a QPushButton and is clicked directly in its
    // own test.
    static void press(KategorieAuswahl &d, const char *button) {
        QTest::mouseClick(d.findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // A label that matches no row changes nothing and reports nothing, so a misspelt one shows up
    // only in the later expectations.
    static void tick(KategorieAuswahl &d, const QString &label, bool on) {
        for (QTreeWidgetItem *row : list(d)->findItems(label, Qt::MatchExactly))
            row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static QStringList ticked(KategorieAuswahl &d) {
        QStringList out;
        for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
            if (list(d)->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << list(d)->topLevelItem(i)->text(0);
        return out;
    }
};

TEST_F(KategorieAuswahlTest, CancelAndTheCloseBoxHandBackNothing) {
    for (bool closeBox : {false, true}) {
        KategorieAuswahl::setShowHook([closeBox](KategorieAuswahl &d) {
            // Changes the selection first, so the empty result also covers a dialog with unsaved
            // ticks.
            tick(d, QStringLiteral("Kipper"), true);
            if (closeBox)
                d.close();
            else
                press(d, "Picture1");
        });
        EXPECT_FALSE(KategorieAuswahl::getKategorien({"3", "Sattelzug"}, {{"9", "Kühl"}}))
            << (closeBox ? "close box" : "Abbrechen");
    }
}

TEST_F(KategorieAuswahlTest, SaveHandsBackTheMainAndTheTickedRowsInListOrder) {
    QStringList shownTicked;
    QString shownMain;
    KategorieAuswahl::setShowHook([&](KategorieAuswahl &d) {
        // Read before the tick below, so it holds only what the dialog preselected.
        shownTicked = ticked(d);
        shownMain = d.findChild<QLineEdit *>("id_kategorie")->text();
        // The main category may be an extra one as well.
        tick(d, QStringLiteral("Sattelzug"), true);
        press(d, "btn_save");
    });
    // Id 77 is no category of the list: it is dropped.
    const Result r =
        KategorieAuswahl::getKategorien({"3", "Sattelzug"}, {{"9", "Kühl"}, {"77", "Alt"}});
    EXPECT_EQ(shownMain, "Sattelzug");
    EXPECT_EQ(shownTicked, QStringList({"Kühl"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->main, KategorieAuswahl::Category("3", "Sattelzug"));
    // Kühl comes before Sattelzug although the reply listed Sattelzug first.
    EXPECT_EQ(r->extras, KategorieAuswahl::Extras({{"9", "Kühl"}, {"3", "Sattelzug"}}));
    ASSERT_FALSE(service.requests().empty());
    const ClientRequest request = recorded::first(service.requests());
    EXPECT_EQ(request.module(), "Kategorien");
    EXPECT_EQ(request.action(), "doGetList");
}

TEST_F(KategorieAuswahlTest, WithoutAMainCategoryTheAnswerHoldsTwoEmptyTexts) {
    KategorieAuswahl::setShowHook([](KategorieAuswahl &d) { press(d, "btn_save"); });
    // The text beside an empty id is not handed back: "liegt nicht vor" comes out as "".
    const Result r = KategorieAuswahl::getKategorien({"", "liegt nicht vor"}, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->main, KategorieAuswahl::Category("", ""));
    EXPECT_TRUE(r->extras.isEmpty());
}

TEST_F(KategorieAuswahlTest, TheLookupButtonChoosesTheMainCategory) {
    service.on("kategorien", "doGetList", ztreply::rows({{{"kategorie", "Kipper"}, {"id", "4"}}}));
    // Set up ahead of the click, because the lookup opens while the hook is still running. Its
    // single row turns main category 3 into 4.
    chooseDialogRow(0);
    std::vector<std::string> problems;
    KategorieAuswahl::setShowHook([&](KategorieAuswahl &d) {
        problems = layoutProblems(&d);
        QTest::mouseClick(d.findChild<QPushButton *>("Command5"), Qt::LeftButton);
        press(d, "btn_save");
    });
    const Result r = KategorieAuswahl::getKategorien({"3", "Sattelzug"}, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->main, KategorieAuswahl::Category("4", "Kipper"));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(KategorieAuswahlTest, AFailedListLeavesOnlyTheMainCategory) {
    service.on("Kategorien", "doGetList", ztreply::error(3, QStringLiteral("Keine Verbindung")));
    answers.push(ZTBox::vbOK);
    // Stays at -1 if the hook never runs, which an empty list could not be mistaken for.
    int rows = -1;
    KategorieAuswahl::setShowHook([&](KategorieAuswahl &d) {
        rows = list(d)->topLevelItemCount();
        press(d, "btn_save");
    });
    // Kühl is a valid extra in the other tests, but without rows nothing can be ticked, so it is
    // lost on saving. The main category does not depend on the list.
    const Result r = KategorieAuswahl::getKategorien({"3", "Sattelzug"}, {{"9", "Kühl"}});
    EXPECT_EQ(rows, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->main, KategorieAuswahl::Category("3", "Sattelzug"));
    EXPECT_TRUE(r->extras.isEmpty());
}

} // namespace
