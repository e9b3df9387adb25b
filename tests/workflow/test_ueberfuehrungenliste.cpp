/*
 * Drives the transfer list window through its real widgets and checks what it sends, shows and
 * opens. The fixture prepares a canned three-row reply and recording handlers before it opens the
 * window, so a test only has to set controls and press search. Requests are read back from the
 * service, message boxes from the answer queue, and detail windows from the strings collected by
 * the handlers. Widgets are found by object name, so renaming one in the window breaks these
 * tests.
 */
#include "platform/widgets/formcontrols.h"
#include "workflow/registration.h"
#include "workflow/ueberfuehrungenliste.h"
#include "workflow_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Params = std::vector<std::pair<QString, QString>>;
using ztreply::Row;

// Rows built here differ only in id and number, so sorting by the number is what visibly reorders
// them.
Row transfer(const char *id, const char *number) {
    return {{"id", id},
            {"auftragsnummer", number},
            {"fznr", "1001"},
            {"fahrzeug", "MAN TGX"},
            {"kennzeichen", "HH-ZT 101"},
            {"datum", "2026-12-21"},
            {"von", "Hamburg"},
            {"nach", "Bremen"},
            {"firma", "Demo"},
            {"mandant", "Demo Nutzfahrzeuge GmbH"}};
}

class ListeTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        haupt->show();
        workflow::registerWindows();
        // Both handlers stand in for the detail window: opening an order records its id, starting
        // a new one records "neu". They capture the fixture, which is valid because TearDown
        // clears the registry.
        windows::registerOperation("new:UeberfuehrungenDetail", "showUeberfuehrung",
                                   windows::ArgKind::Id,
                                   [this](const Variant &id) { opened << id.toString(); });
        windows::registerOperation("new:UeberfuehrungenDetail", "createUeberfuehrung",
                                   windows::ArgKind::Text,
                                   [this](const Variant &) { opened << "neu"; });
        service.on(
            "UeberfuehrungController", "doGetList",
            ztreply::rows({transfer("5", "UE-2"), transfer("6", "UE-10"), transfer("7", "UE-1")}));
        // A fatal failure here or below makes the test framework skip the test body, so the tests
        // can use w without checking it.
        ASSERT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
        w = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
        ASSERT_NE(w, nullptr);
    }
    // A missing widget is reported by name but still returned as null, so a caller that
    // dereferences it crashes after the message.
    template <class T> T *control(const char *name) {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void search() { QTest::mouseClick(control<QToolButton>("btnSuchen"), Qt::LeftButton); }
    QTreeWidget *list() { return control<QTreeWidget>("ListView1"); }
    QStringList column0() {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }

    // Not owned here; looked up among the open windows.
    UeberfuehrungenListe *w = nullptr;
    QStringList opened;
};

TEST_F(ListeTest, FiltersAreSentInOrderUnderTheirConditions) {
    EXPECT_EQ(service.count(), 0u); // nothing on opening
    EXPECT_EQ(w->windowTitle(), "Überführungen");
    auto *years = control<QComboBox>("yearselect");
    EXPECT_EQ(years->count(), 6);
    EXPECT_EQ(years->currentText(), QString::number(QDate::currentDate().year()));
    // The cases run in order on one window and their settings accumulate: only_active stays off
    // from the second case until the last one sets it again. Parameters are compared as an ordered
    // list, so a changed sending order fails too.
    struct Case {
        const char *name;
        std::function<void()> set;
        Params expected;
    } const cases[] = {
        {"as opened", [] {}, {{"only_active", "1"}}},
        {"only_active off", [this] { control<QCheckBox>("only_active")->setChecked(false); }, {}},
        {"filter 1",
         [this] { control<QRadioButton>("filter(1)")->setChecked(true); },
         {{"only_mandant", "1"}}},
        {"filter 2",
         [this] { control<QRadioButton>("filter(2)")->setChecked(true); },
         {{"only_fahrzeug", "1"}}},
        {"everything",
         [this] {
             // Neither only_mandant nor only_fahrzeug is expected with this choice.
             control<QRadioButton>("filter(0)")->setChecked(true);
             // The year is sent only with this box checked; the earlier cases expect none although
             // a year is already selected.
             control<QCheckBox>("zeitraum")->setChecked(true);
             control<QComboBox>("yearselect")->setEditText("2019");
             // The blanks must arrive untrimmed.
             control<QLineEdit>("auftragsnr")->setText(" UE-7 ");
             control<QLineEdit>("kennzeichen")->setText("HH");
             control<QLineEdit>("fznr")->setText("M-1");
             control<QLineEdit>("suchtext")->setText("Bremen");
             control<QCheckBox>("only_active")->setChecked(true);
             control<QCheckBox>("stornos")->setChecked(true);
         },
         {{"year", "2019"},
          {"auftragsnr", " UE-7 "},
          {"kennzeichen", "HH"},
          {"fznr", "M-1"},
          {"suche", "Bremen"},
          {"only_active", "1"},
          {"show_storno", "1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        search();
        EXPECT_EQ(service.last().action(), "doGetList");
        EXPECT_EQ(sent(service.last()), c.expected);
    }
}

TEST_F(ListeTest, NoHitEmptiesTheListThenSaysSo) {
    search();
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    service.on("UeberfuehrungController", "doGetList",
               [this](const ClientRequest &) { return ztreply::emptyData(); });
    // Drops what was recorded so far, so the count below covers the second search alone.
    answers.clear();
    search();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Es wurden keine Überführungen gefunden");
    EXPECT_EQ(answers.asked()[0].title, "Fehler");
}

TEST_F(ListeTest, HeaderClicksFollowTheSharedRule) {
    search();
    // Text order puts "UE-10" before "UE-2" because '1' sorts before '2'; a numeric sort would
    // swap them.
    EXPECT_EQ(column0(), QStringList({"UE-1", "UE-10", "UE-2"})); // "Nr." ascending, as text
    QHeaderView *header = list()->header();
    const auto click = [&](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    click(0);
    EXPECT_EQ(column0(), QStringList({"UE-2", "UE-10", "UE-1"}));
    click(0);
    EXPECT_EQ(column0(), QStringList({"UE-1", "UE-10", "UE-2"}));
    // Third click on the column: ascending turns to descending, the direction the next click must
    // keep.
    click(0);
    click(1); // another column keeps the direction: descending
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    search(); // a search sorts by the current column and direction
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ListeTest, DoubleClickOpensAFreshOrderEachTimeAndNewStartsOne) {
    // The list is still empty, so a double click hits no row and must open nothing.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    search();
    // Item views lay out lazily; without this the rectangle below could be empty or stale.
    list()->doItemsLayout();
    // The top row after sorting is UE-1, whose id is 7.
    const QPoint at = list()->visualItemRect(list()->topLevelItem(0)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(control<QToolButton>("btnNeu"), Qt::LeftButton);
    // Two entries of "7" show that the single click opened nothing and that the second double
    // click opened the order again.
    EXPECT_EQ(opened, QStringList({"7", "7", "neu"}));
}

} // namespace
