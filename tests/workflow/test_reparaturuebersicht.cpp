/*
 * Drives the repair-order overview window against a scripted service and checks what it sends,
 * shows and opens. SetUp registers the windows, lets a recording operation stand in for the
 * repair-order window, scripts a one-row list and opens the overview by name. The tests then set
 * its controls by object name, start a search and read the request back from the service, so a
 * search has to run before parameters are compared.
 */
#include "workflow/registration.h"
#include "workflow/reparaturuebersicht.h"
#include "workflow_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

namespace {

using Params = std::vector<std::pair<QString, QString>>;

class UebersichtTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        haupt->show();
        workflow::registerWindows();
        // The repair-order window is seen only as the calls it gets.
        windows::registerOperation("new:reparatur", "show_auftrag", windows::ArgKind::Id,
                                   [this](const Variant &id) { opened << id.toString(); });
        service.on("ReparaturauftragController", "getList",
                   ztreply::rows({{{"id", "501"},
                                   {"auftragsnr", "R-17"},
                                   {"Datum", "2026-03-02"},
                                   {"Kennzeichen", "HH-ZT 100"},
                                   {"fznr", "4711"},
                                   {"Lieferant", "Werkstatt Nord"},
                                   {"title", "Bremsen"}}}));
        // Both ASSERTs matter: a fatal failure in SetUp keeps googletest from running the test
        // body, and the bodies use w without checking it.
        ASSERT_TRUE(windows::open("Reparaturuebersicht"));
        w = ZTWindow::sharedIfOpen<Reparaturuebersicht>();
        ASSERT_NE(w, nullptr);
    }
    // Reports a missing control by name with EXPECT, since ASSERT cannot be used in a function
    // that returns a value.
    template <class T> T *control(const char *name) {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Returns the parameters as an ordered list of pairs, so a comparison checks their order as
    // well as their values.
    Params searchParams() {
        w->search();
        return sent(service.last());
    }

    Reparaturuebersicht *w = nullptr;
    // Ids in the order they were opened; repeats stay in, which the double opening below depends
    // on.
    QStringList opened;
};

TEST_F(UebersichtTest, OpensWithTheLastSixYearsAndNoMonth) {
    EXPECT_EQ(w->windowTitle(), "Bestellungen");
    auto *years = control<QComboBox>("Combo1");
    const int now = QDate::currentDate().year();
    // The current year comes last: in 2026 the box runs from 2021 at index 0 to 2026 at index 5.
    ASSERT_EQ(years->count(), 6);
    EXPECT_EQ(years->itemText(0), QString::number(now - 5));
    EXPECT_EQ(years->currentIndex(), 5);
    EXPECT_EQ(years->currentText(), QString::number(now));
    EXPECT_EQ(control<QComboBox>("monat")->currentIndex(), -1);
    EXPECT_TRUE(control<QCheckBox>("zeitraum")->isChecked());
    EXPECT_FALSE(w->subWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(service.count(), 0u); // no search on opening
}

TEST_F(UebersichtTest, FiltersAreSentOnlyUnderTheirConditions) {
    const QString year = QString::number(QDate::currentDate().year());
    // month is the index in the combo box: -1 is no choice, 0 is "Alle", and 1 and 12 are sent as
    // they are. With the period off, month 3 sends neither month nor year.
    struct Case {
        const char *name;
        bool zeitraum;
        int month;
        bool done, storno;
        QString kennzeichen;
        Params expected;
    } const cases[] = {
        {"period off", false, 3, false, false, "", {}},
        {"no month", true, -1, false, false, "", {{"year", year}}},
        {"Alle", true, 0, false, false, "", {{"year", year}}},
        {"Januar", true, 1, false, false, "", {{"year", year}, {"month", "1"}}},
        {"Dezember", true, 12, false, false, "", {{"year", year}, {"month", "12"}}},
        {"both states", false, -1, true, true, "", {{"show_done", "1"}, {"show_storno", "1"}}},
        {"text as typed", false, -1, false, false, " HH-ZT ", {{"kennzeichen", " HH-ZT "}}},
    };
    // One window serves all cases, so each pass sets all five controls; one left out would carry
    // over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control<QCheckBox>("zeitraum")->setChecked(c.zeitraum);
        control<QComboBox>("monat")->setCurrentIndex(c.month);
        control<QCheckBox>("show_done")->setChecked(c.done);
        control<QCheckBox>("show_storno")->setChecked(c.storno);
        control<QLineEdit>("kennzeichen")->setText(c.kennzeichen);
        EXPECT_EQ(searchParams(), c.expected);
    }
    // The last case left both state boxes unchecked, so only the text filters remain. The box
    // filter_suche travels as "suche".
    control<QCheckBox>("zeitraum")->setChecked(false);
    Params all{{"auftragsnr", "R-1"},
               {"kennzeichen", "K"},
               {"fznr", "F"},
               {"suche", "S"},
               {"lieferant", "L"}};
    control<QLineEdit>("auftragsnr")->setText("R-1");
    control<QLineEdit>("kennzeichen")->setText("K");
    control<QLineEdit>("fznr")->setText("F");
    control<QLineEdit>("filter_suche")->setText("S");
    control<QLineEdit>("lieferant")->setText("L");
    EXPECT_EQ(searchParams(), all);
}

TEST_F(UebersichtTest, UserSearchesAndOpensARowTwice) {
    auto *list = control<QTreeWidget>("listRepairs");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty()); // an empty list opens nothing

    w->findChild<QAction *>("suchen")->trigger();
    EXPECT_EQ(service.last().action(), "getList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), "R-17");
    EXPECT_EQ(row->text(4), "Werkstatt Nord");
    const QPoint at = list->visualItemRect(row).center();
    // Item views take a double-click only on the item pressed before, so a plain click goes first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList({"501", "501"}));

    // An empty answer must also remove the row that the earlier search left in the list.
    service.on("ReparaturauftragController", "getList", ztreply::emptyData());
    w->search();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

} // namespace
