/*
 * Drives the offer list window through its widgets against a scripted service and checks the
 * requests sent, the rows shown and the windows opened. SetUp scripts the search reply and
 * registers the windows before list() opens one by name and finds it under haupt. Opening sends no
 * search; a test triggers it with the button or Return, then reads the request back through
 * searches() and the sorted rows through column().
 */
#include "sales_fixture.h"

#include "sales/registration.h"
#include "sales/verkaufangebot.h"
#include "sales/verkaufangebotverwaltung.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QPointer>

namespace {

class OfferListTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // The rows come in number order, which differs from ascending date order (5002, 5003,
        // 5001) and firm order (5001, 5003, 5002), so the tests can tell which column is sorted.
        service.on("VerkaufsangebotController", "getVerkaufangebotListe",
                   ztreply::rows({offer("5001", "2026-03-02", "Bau AG"),
                                  offer("5002", "2026-01-15", "Spedition Ost"),
                                  offer("5003", "2026-02-20", "Kies KG")}));
        sales::registerWindows();
    }
    static ztreply::Row offer(const char *nr, const char *date, const char *firm) {
        return {{"angebotsnr", nr}, {"datum", date},          {"firma", firm},    {"plz", "20457"},
                {"ort", "Hamburg"}, {"fahrzeuge", "MAN TGX"}, {"mandant", "Nord"}};
    }
    // The lookup goes by type, so with two lists open it could return the older one. It yields
    // null if no such window exists.
    verkaufAngebotVerwaltung *list() {
        windows::call(QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow"));
        return haupt->findChild<verkaufAngebotVerwaltung *>();
    }
    std::vector<ClientRequest> searches() const {
        return requestsOf("VerkaufsangebotController", "getVerkaufangebotListe");
    }
    static QTreeWidget *view(QWidget *w) { return w->findChild<QTreeWidget *>("lstAngebote"); }
    // Mouse events go to the header's viewport, and sectionViewportPosition allows for scrolling.
    // Five pixels past the left edge lands inside the section.
    static void clickHeader(QWidget *w, int section) {
        QHeaderView *h = view(w)->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
    // Reads the items in their current display order, so the result reflects the active sort.
    static QStringList column(QWidget *w, int c) {
        QStringList out;
        for (int i = 0; i < view(w)->topLevelItemCount(); ++i)
            out << view(w)->topLevelItem(i)->text(c);
        return out;
    }
};

TEST_F(OfferListTest, SearchSendsEachParameterUnderItsCondition) {
    const QString year = QString::number(QDate::currentDate().year());
    // The expected lists are compared in order as well as content. The year goes out while
    // zeitraum is checked; filter 1, the default, adds only_mandant, filter 2 adds only_fahrzeug
    // and filter 0 adds neither. Text fields left empty send no parameter.
    struct Case {
        const char *what;
        std::function<void(QWidget *)> input;
        QStringList expected;
    } cases[] = {
        {"no input", [](QWidget *) {}, {"jahr=" + year, "only_mandant=1"}},
        {"year box unchecked",
         [](QWidget *w) { w->findChild<QCheckBox *>("zeitraum")->setChecked(false); },
         {"only_mandant=1"}},
        {"scope 0", [](QWidget *w) { option(w, "filter", 0)->setChecked(true); }, {"jahr=" + year}},
        {"scope 2",
         [](QWidget *w) { option(w, "filter", 2)->setChecked(true); },
         {"jahr=" + year, "only_fahrzeug=1"}},
        {"a typed year and every box",
         [](QWidget *w) {
             // The year is sent exactly as typed, with its leading space and trailing letter, so
             // it is not limited to the entries offered.
             w->findChild<QComboBox *>("yearselect")->setEditText(" 2019x");
             edit(w, "kennzeichen")->setText("B-ZT");
             edit(w, "fznr")->setText("F-1");
             edit(w, "angebotsnr")->setText("50");
             edit(w, "kunde")->setText("Nord");
         },
         {"jahr= 2019x", "angebotsnr=50", "kennzeichen=B-ZT", "fznr=F-1", "suche=Nord",
          "only_mandant=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<verkaufAngebotVerwaltung> w = list();
        c.input(w);
        button(w, "btn_search")->click();
        EXPECT_EQ(sent(recorded::last(searches())), c.expected);
        w->closeWindow();
        // Deferred deletions are not run by plain event processing here, so they are flushed by
        // hand. Otherwise list() could find the previous case's window in the next round, with its
        // input still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OfferListTest, OpensWithDefaultsAndNoSearch) {
    QPointer<verkaufAngebotVerwaltung> w = list();
    ASSERT_TRUE(w);
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(option(w, "filter", 1)->isChecked());
    auto *years = w->findChild<QComboBox *>("yearselect");
    const int year = QDate::currentDate().year();
    // Six entries starting at year - 5 end at the current year: in 2026 the first is 2021 and 2026
    // is preselected.
    ASSERT_EQ(years->count(), 6);
    EXPECT_EQ(years->itemText(0), QString::number(year - 5));
    EXPECT_EQ(years->currentText(), QString::number(year));
    EXPECT_TRUE(years->isEditable());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

TEST_F(OfferListTest, NothingFoundSaysSo) {
    // Takes the place of the three rows scripted in SetUp for this test.
    service.on("VerkaufsangebotController", "getVerkaufangebotListe", ztreply::emptyData());
    QPointer<verkaufAngebotVerwaltung> w = list();
    ZTBoxAnswers boxes;
    button(w, "btn_search")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Es wurden keine Angebote gefunden");
    EXPECT_EQ(boxes.asked()[0].title, "Fehler");
    EXPECT_EQ(view(w)->topLevelItemCount(), 0);
    // With no row under the cursor, a double click must not open an offer.
    QTest::mouseDClick(view(w)->viewport(), Qt::LeftButton);
    EXPECT_TRUE(haupt->findChildren<verkaufAngebot *>().isEmpty());

    // A failed request reports its error and still ends in the same message as an empty result, so
    // the user sees both.
    serverGone();
    // A second collector starts empty, so the box from the first search is not counted again.
    ZTBoxAnswers more;
    button(w, "btn_search")->click();
    EXPECT_FALSE(shown.errors.empty());
    EXPECT_EQ(more.texts(), std::vector<QString>{"Es wurden keine Angebote gefunden"});
}

TEST_F(OfferListTest, HeaderClicksFlipOrCarryTheDirection) {
    QPointer<verkaufAngebotVerwaltung> w = list();
    button(w, "btn_search")->click();
    // No header has been clicked yet: a fresh search is already sorted ascending by firm.
    EXPECT_EQ(column(w, 2), (QStringList{"Bau AG", "Kies KG", "Spedition Ost"}));
    clickHeader(w, 2); // the sort column again: descending
    EXPECT_EQ(column(w, 2), (QStringList{"Spedition Ost", "Kies KG", "Bau AG"}));
    clickHeader(w, 1); // another column keeps the direction
    EXPECT_EQ(column(w, 1), (QStringList{"2026-03-02", "2026-02-20", "2026-01-15"}));
    clickHeader(w, 1);
    EXPECT_EQ(column(w, 1), (QStringList{"2026-01-15", "2026-02-20", "2026-03-02"}));
}

TEST_F(OfferListTest, UserSearchesSortsAndOpens) {
    // Opening an existing offer loads its head data and its details, so both replies must be
    // scripted before the double click.
    service.on("VerkaufsangebotController", "doGetVerkaufsangebot",
               ztreply::rows({{{"angebotsnr", "5003"}, {"kdnr", "10042"}}}));
    service.on("VerkaufsangebotController", "doGetVerkaufsangebotDetails",
               ztreply::rows({{{"id", "1"}, {"id_truck", "77"}}}));
    QPointer<verkaufAngebotVerwaltung> w = list();
    edit(w, "kunde")->setFocus();
    QTest::keyClicks(edit(w, "kunde"), "Hamburg");
    QTest::keyClick(edit(w, "kunde"), Qt::Key_Return);
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(recorded::at(searches(), 0).param("suche"), "Hamburg");
    QTreeWidget *v = view(w);
    // Moving from the firm column keeps the ascending direction, which puts 5003 at index 2. The
    // item has to be fetched after this sort.
    clickHeader(w, 0);
    EXPECT_EQ(column(w, 0), (QStringList{"5001", "5002", "5003"}));
    QTreeWidgetItem *last = v->topLevelItem(2);
    // visualItemRect gives viewport coordinates, hence the clicks on v->viewport().
    const QRect r = v->visualItemRect(last);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    const auto offers = haupt->findChildren<verkaufAngebot *>();
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0]->mode(), "show");
    EXPECT_EQ(recorded::at(requestsOf("VerkaufsangebotController", "doGetVerkaufsangebot"), 0)
                  .param("angebotsnr"),
              "5003");

    button(w, "btn_new")->click();
    const auto after = haupt->findChildren<verkaufAngebot *>();
    ASSERT_EQ(after.size(), 2);
    // The first offer window is still open, so the new one is found by comparing pointers rather
    // than by relying on the order of findChildren.
    const verkaufAngebot *fresh = after[0] == offers[0] ? after[1] : after[0];
    EXPECT_EQ(fresh->mode(), "new");
    EXPECT_EQ(fresh->visibleRows(), std::vector<int>{0});
}

} // namespace
