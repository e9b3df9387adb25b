/*
 * Checks the window that searches rental offers: which parameters its filters send, how the hits
 * are listed and sorted, and how a row opens an offer. The fixture serves three offers out of
 * order and gives back any offer number it is asked for. Its helpers all reach the window through
 * one function that opens it on demand, so a test can start with any of them. A search clicks the
 * toolbar and returns the newest recorded request, while the rows are read from the tree
 * afterwards.
 */
#include "planning_fixture.h"

#include "platform/webview/webview.h"
#include "rental/planning/mietangebot.h"
#include "rental/planning/mietangverw.h"
#include "rental/planning/registration.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

namespace {

class OfferListTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // The offers come as 1003, 1001, 1002, so a list in ascending order proves that the window
        // sorts and does not just show the reply.
        service.on("MietangebotController", "getMietangebotListe",
                   ztreply::rows({
                       offer("1003", "F-3", "Schmitz", "2026-01-03"),
                       offer("1001", "F-1", "MAN", "2026-01-01"),
                       offer("1002", "F-2", "DAF", "2026-01-02"),
                   }));
        // Echoes the number asked for, so an opened offer window shows which row it came from.
        service.on("MietangebotController", "doGetMietangebot", [](const ClientRequest &r) {
            return ztreply::rows({{{"vertragsnr", r.param("id_mietangebot")}}});
        });
        service.on("mandant", "doGetOptions", ztreply::emptyData());
        // Row 0 is Hamburg with id 5. Choosing it puts the name in the box, while the search sends
        // the id.
        service.on("mitarbeiter_mandanten", "doGetUserStandortList",
                   ztreply::rows({{{"standort", "Hamburg"}, {"id_standort", "5"}},
                                  {{"standort", "Bremen"}, {"id_standort", "6"}}}));
    }
    // Field names as the server writes them: "Hersteller" with a capital.
    static ztreply::Row offer(const char *nr, const char *fz, const char *make, const char *date) {
        return {{"vertragsnr", nr},   {"fznr", fz},
                {"Hersteller", make}, {"modell", "M"},
                {"kennzeichen", "K"}, {"firma", "Bau AG"},
                {"mandant", "Nord"},  {"vertragsdatum", date},
                {"mietbeginn", date}};
    }
    mietangverw *list() {
        mietangverw *w = mietangverw::instance();
        // Every helper comes through here, so a visible window is left alone. After it has been
        // closed, the next call shows it again.
        if (!w->isVisible())
            w->showWindow();
        return w;
    }
    QLineEdit *box(int index) {
        return list()->findChild<QLineEdit *>(QStringLiteral("Text2(%1)").arg(index));
    }
    QTreeWidget *rows() { return list()->findChild<QTreeWidget *>("ListView1"); }
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < rows()->topLevelItemCount(); ++i)
            out << rows()->topLevelItem(i)->text(c);
        return out;
    }
    // The request is recorded by the time the click returns, so the last one belongs to this
    // search and needs no wait.
    ClientRequest search() {
        list()->toolbarClick("suchen");
        return recorded::last(requestsOf("MietangebotController", "getMietangebotListe"));
    }
};

TEST_F(OfferListTest, TheWindowStartsOnThisYearAndTheTenantPreselection) {
    settingsStore().set(QStringLiteral("Fahrzeugstamm:Mandant:Preselect"), Variant("1"));
    mietangverw *w = list();
    auto *year = w->findChild<QComboBox *>("Combo1");
    const int now = QDate::currentDate().year();
    // The years run from two before to two after the current one; in 2026 that is 2024 to 2028.
    ASSERT_EQ(year->count(), 5);
    EXPECT_EQ(year->itemText(0), QString::number(now - 2));
    EXPECT_EQ(year->itemText(4), QString::number(now + 2));
    EXPECT_EQ(year->currentText(), QString::number(now));
    EXPECT_EQ(w->findChild<QComboBox *>("monat")->currentText(), "Alle");
    // "Alle" plus twelve months. With "Alle" at index 0, the index of a month is also its number.
    EXPECT_EQ(w->findChild<QComboBox *>("monat")->count(), 13);
    EXPECT_TRUE(w->findChild<QCheckBox *>("zeitraum")->isChecked());
    // The setting 1 turns on option 0, the choice that makes a search send onlyownangebote.
    EXPECT_TRUE(option(w, "mandant", 0)->isChecked());
    EXPECT_EQ(rows()->headerItem()->text(0), "Nr.");
    EXPECT_EQ(rows()->headerItem()->text(8), "Mietbeginn");
    EXPECT_EQ(w->windowTitle(), "Mietangebote Verwalten");
    w->closeWindow();
    // A closed window is deleted only when this event is handled. Without it the next call could
    // get the old window, which has already read the setting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    settingsStore().set(QStringLiteral("Fahrzeugstamm:Mandant:Preselect"), Variant(""));
    EXPECT_TRUE(option(list(), "mandant", 1)->isChecked());
}

TEST_F(OfferListTest, FiltersFollowTheirRules) {
    chooseDialogRow(0);
    // The location is picked once and stays in its box for all cases, so the later ones can show
    // that it is not sent without the own-tenant option.
    list()->findChild<QPushButton *>("btn_getmandant_standort")->click();
    ASSERT_EQ(list()->findChild<QLineEdit *>("id_standort")->text(), "Hamburg");
    const int now = QDate::currentDate().year();
    // The cases share one window and each changes only what it names, so their order matters. The
    // empty step of the third case repeats the search on the state the second one left.
    struct Case {
        const char *what;
        std::function<void()> set;
        std::vector<std::pair<QString, QString>> sent; // the whole parameter list
    } cases[] = {
        {"everything, own tenant",
         [this] {
             box(10)->setText("1001");
             box(6)->setText("10042");
             box(2)->setText("K-1");
             box(3)->setText("Bau");
             box(4)->setText("20457");
             box(5)->setText("F-1");
             box(9)->setText("HH");
             option(list(), "mandant", 0)->click();
             // Index 3 is sent as month 3, since index 0 stands for the whole year.
             list()->findChild<QComboBox *>("monat")->setCurrentIndex(3);
         },
         {{"vertragsnr", "1001"},
          {"kundennr", "10042"},
          {"freiekdnr", "K-1"},
          {"firma", "Bau"},
          {"plz", "20457"},
          {"fznr", "F-1"},
          {"kennzeichen", "HH"},
          {"onlyownangebote", "1"},
          {"id_standort", "5"},
          {"year", QString::number(now)},
          {"month", "3"}}},
        {"an offer number with a letter is left out",
         [this] {
             for (int i : {10, 6, 2, 3, 4, 5, 9})
                 box(i)->clear();
             // The number filter takes digits only. "12a" is dropped without a message, and the
             // search runs with the remaining filters.
             box(10)->setText("12a");
             // The other tenant option removes onlyownangebote and id_standort together, although
             // the location can still be read in its box.
             option(list(), "mandant", 1)->click();
             list()->findChild<QComboBox *>("monat")->setCurrentIndex(0);
         },
         {{"year", QString::number(now)}, {"month", "0"}}},
        {"all tenants with a location shown: no scope",
         [] {},
         {{"year", QString::number(now)}, {"month", "0"}}},
        {"no period",
         [this] {
             list()->findChild<QCheckBox *>("zeitraum")->setChecked(false);
             // The month is chosen while the period is off, so nothing is sent for it. It stays
             // chosen and appears as month 5 in the next case.
             list()->findChild<QComboBox *>("monat")->setCurrentIndex(5);
         },
         {}},
        {"a typed year",
         [this] {
             list()->findChild<QCheckBox *>("zeitraum")->setChecked(true);
             // 2019 is not among the five years offered, so the search has to read the text of the
             // box and not the selected entry.
             list()->findChild<QComboBox *>("Combo1")->setEditText("2019");
         },
         {{"year", "2019"}, {"month", "5"}}},
    };
    for (const Case &c : cases) {
        c.set();
        const ClientRequest r = search();
        std::vector<std::pair<QString, QString>> sent;
        for (const QString &name : callerParams(r))
            sent.emplace_back(name, r.param(name));
        // Names, values and order are compared as a whole, so an additional parameter fails the
        // case just as a missing one does.
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST_F(OfferListTest, OwnTenantWithoutLocationSendsOnlyTheScope) {
    option(list(), "mandant", 0)->click();
    list()->findChild<QCheckBox *>("zeitraum")->setChecked(false);
    // Without a location the parameter is left out altogether and not sent empty.
    EXPECT_EQ(callerParams(search()), QStringList{"onlyownangebote"});
}

TEST_F(OfferListTest, HitsFillTheListAndNoHitsEmptyIt) {
    search();
    EXPECT_EQ(column(0), (QStringList{"1001", "1002", "1003"}));
    // The other columns follow the order of the numbers: MAN belongs to 1001, DAF to 1002.
    EXPECT_EQ(column(2), (QStringList{"MAN", "DAF", "Schmitz"}));
    EXPECT_EQ(column(7), (QStringList{"2026-01-01", "2026-01-02", "2026-01-03"}));
    // The tag carries the offer number separately from the text in the column.
    EXPECT_EQ(itemTag(rows()->topLevelItem(0)), "1001");

    service.on("MietangebotController", "getMietangebotListe", ztreply::emptyData());
    ZTBoxAnswers answers;
    search();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Es wurde kein Mietangebot gefunden.");
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    // The old hits have to go, or the notice would stand above offers that do not match the
    // search.
    EXPECT_EQ(rows()->topLevelItemCount(), 0);

    search(); // an error keeps what is shown and says only the error
    // One known row is put into the list first, so that there is something the failed search could
    // wrongly clear.
    service.on("MietangebotController", "getMietangebotListe",
               ztreply::rows({offer("7", "F", "X", "")}));
    search();
    service.on("MietangebotController", "getMietangebotListe",
               ztreply::error(5, QStringLiteral("kaputt")));
    // The searches without hits have left their notices here; what is counted next must come from
    // the failed search.
    answers.clear();
    search();
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(column(0), QStringList{"7"});
}

TEST_F(OfferListTest, HeaderClicksSortByTheRule) {
    search();
    QHeaderView *header = rows()->header();
    const auto click = [&](int section) {
        // The section position already allows for horizontal scrolling, so the middle of a column
        // is hit wherever it stands in the viewport.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    click(0); // the sort column: descending
    EXPECT_EQ(column(0), (QStringList{"1003", "1002", "1001"}));
    click(0);
    EXPECT_EQ(column(0), (QStringList{"1001", "1002", "1003"}));
    // Back to descending, so that the next click shows the direction being carried over; a fresh
    // start on column 2 would be ascending.
    click(0);
    click(2); // another column keeps the direction: descending
    EXPECT_EQ(column(2), (QStringList{"Schmitz", "MAN", "DAF"}));
    click(2);
    EXPECT_EQ(column(2), (QStringList{"DAF", "MAN", "Schmitz"}));
    search(); // a new search keeps the chosen order
    EXPECT_EQ(column(2), (QStringList{"DAF", "MAN", "Schmitz"}));
}

TEST_F(OfferListTest, EachDoubleClickOpensAnotherOfferWindow) {
    rentalplanning::registerWindows();
    ASSERT_TRUE(windows::open("mietangverw"));
    search();
    // Looks through all widgets of the application, so offer windows count whether or not they are
    // in front.
    const auto offers = [] {
        QList<Mietangebot *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *o = qobject_cast<Mietangebot *>(w))
                out << o;
        return out;
    };
    const auto doubleClick = [&](int row) {
        const QRect r = rows()->visualItemRect(rows()->topLevelItem(row));
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Row 1 is 1002 in the ascending order. The same row is used twice, as a window reused per
    // offer would then show up as one instead of two.
    doubleClick(1);
    doubleClick(1);
    ASSERT_EQ(offers().size(), 2);
    for (Mietangebot *o : offers()) {
        EXPECT_EQ(text(o, "vertragsnr"), "1002");
        EXPECT_TRUE(o->angebotGesperrt());
    }
    const auto loads = requestsOf("MietangebotController", "doGetMietangebot");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(recorded::at(loads, 1).param("id_mietangebot"), "1002");
    // The page loads are awaited so that none is still running when the fixture takes the server
    // down.
    for (Mietangebot *o : offers())
        o->bausteinePage()->waitForLoad();
}

} // namespace
