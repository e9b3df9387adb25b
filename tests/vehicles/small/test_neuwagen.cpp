// The new-vehicle list: a fresh window per call with its own list, and a
// vehicle's page on a double-click.

#include "vehicles/vehiclefixture.h"

#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"
#include "vehicles/neuwagen.h"
#include "vehicles/registration.h"

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Opens the list through its menu call, which makes a new window each time, and catches the page
// requests that a double-click leads to. The windows are not shared, so tests find them by going
// through the application's widgets.
class NeuwagenTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        vehicles::registerWindows();
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            pagesShown.push_back(r);
            return QString();
        });
    }
    void TearDown() override {
        // The hook writes to pagesShown through this, so it goes before the fixture does.
        shell::setWebModuleHookForTests({});
        VehicleTest::TearDown();
    }
    // May be called again within a test; the next request then gets the new rows. No rows means a
    // reply without data.
    void serveList(const std::vector<ztreply::Row> &rows) {
        service.on(Neuwagen::kModule, "doGetList",
                   rows.empty() ? ztreply::noData() : ztreply::rows(rows));
    }
    // The windows the menu entry opened so far.
    QList<Neuwagen *> windowsShown() const {
        QList<Neuwagen *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *n = qobject_cast<Neuwagen *>(w))
                out << n;
        return out;
    }
    static QTreeWidget *list(Neuwagen *w) { return w->findChild<QTreeWidget *>("ListView1"); }
    // Clicks in the middle of the first visible row, in viewport coordinates as visualItemRect()
    // gives them. An empty list has no such row, so a fixed point on the empty area is used.
    static void doubleClickFirstRow(QTreeWidget *l) {
        const QPoint at =
            l->topLevelItemCount() ? l->visualItemRect(l->topLevelItem(0)).center() : QPoint(5, 5);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    std::vector<shell::WebModuleRequest> pagesShown;
};

TEST_F(NeuwagenTest, EachMenuUseOpensAnotherWindowWithItsOwnList) {
    serveList({{{"id", "5"},
                {"hersteller", "MAN"},
                {"modell", "TGX"},
                {"typ", "18.510"},
                {"kategorie", "Sattelzug"},
                {"leistung", "375 kW"},
                {"mandant", "Demo Nord"}}});
    ASSERT_TRUE(windows::call("new:Neuwagen", "showNeuwagen"));
    ASSERT_TRUE(windows::call("new:Neuwagen", "showNeuwagen"));
    const QList<Neuwagen *> shownNow = windowsShown();
    ASSERT_EQ(shownNow.size(), 2);
    // One request per window: the second does not take over the list of the first.
    EXPECT_EQ(requestsOf("doGetList"), 2u);
    for (Neuwagen *w : shownNow) {
        EXPECT_EQ(w->windowTitle(), "Neufahrzeuge");
        QTreeWidget *l = list(w);
        ASSERT_EQ(l->topLevelItemCount(), 1);
        QStringList cells;
        // Header and cell are joined, so a value in the wrong column shows up, and so does an
        // extra or missing column.
        for (int c = 0; c < l->columnCount(); ++c)
            cells << l->headerItem()->text(c) + u'=' + l->topLevelItem(0)->text(c);
        EXPECT_EQ(cells,
                  QStringList({"Hersteller=MAN", "Modell=TGX", "Typ=18.510", "Kategorie=Sattelzug",
                               "Leistung=375 kW", "Mandant=Demo Nord"}));
        // The id has no column of its own; it travels as the item's tag, from which the
        // double-click builds "id=...".
        EXPECT_EQ(itemTag(l->topLevelItem(0)), "5");
    }
    EXPECT_EQ(service.last().module(), Neuwagen::kModule);
}

TEST_F(NeuwagenTest, ADoubleClickShowsTheVehiclesPage) {
    // The server sends MAN first, but the list sorts by make, so the first row is DAF with id 6.
    // This also shows that the tag moves with its row.
    serveList({{{"id", "5"}, {"hersteller", "MAN"}}, {{"id", "6"}, {"hersteller", "DAF"}}});
    ASSERT_TRUE(windows::call("new:Neuwagen", "showNeuwagen"));
    Neuwagen *w = windowsShown().front();
    doubleClickFirstRow(list(w));
    ASSERT_EQ(pagesShown.size(), 1u);
    const shell::WebModuleRequest &page = recorded::first(pagesShown);
    EXPECT_EQ(page.module, Neuwagen::kModule);
    EXPECT_EQ(page.action, "doShow");
    EXPECT_EQ(page.params, "id=6") << "sorted by make, DAF comes first";
    EXPECT_EQ(page.title, "Neufahrzeug");
    EXPECT_TRUE(page.modal);
    // Unlike the filter page of the export, this page does not use the shared window.
    EXPECT_FALSE(page.sharedWindow);
    EXPECT_EQ(requestsOf("doGetList"), 1u) << "the list is not reloaded afterwards";
}

TEST_F(NeuwagenTest, AnEmptyListOpensNothingAndTheSearchPictureReloads) {
    serveList({});
    ASSERT_TRUE(windows::call("new:Neuwagen", "showNeuwagen"));
    Neuwagen *w = windowsShown().front();
    // With no row under the pointer there is no id, so no page may be asked for.
    doubleClickFirstRow(list(w));
    EXPECT_TRUE(pagesShown.empty());

    serveList({{{"id", "5"}, {"hersteller", "MAN"}}});
    QTest::mouseClick(w->findChild<QToolButton *>("btn_search"), Qt::LeftButton);
    // One request from opening and one from the search button; the single row after it comes from
    // the new reply.
    EXPECT_EQ(requestsOf("doGetList"), 2u);
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
    // A row whose id is no id opens no page.
    setItemTag(list(w)->topLevelItem(0), QStringLiteral("../5"));
    // This time the click does hit a row, so it is the form of the tag that keeps the page from
    // opening: "../5" is not a number and must not end up in the page's parameters.
    doubleClickFirstRow(list(w));
    EXPECT_TRUE(pagesShown.empty());
}

} // namespace
