/*
 * Tests the to-do list window from opening to the double click on a row. The fixture scripts the
 * reply of getToDoList, registers the windows and records web module requests; record() adds stubs
 * for the windows that rows lead to. A test opens the list by name, changes the reply or the
 * controls, and checks the rows, the request parameters and the recorded calls. The stored setting
 * StartUp/Workflow outlives a window, so it is deleted before and after each test.
 */
#include "net/module4_rights.h"
#include "platform/registry/registry.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"
#include "workflow/messages.h"
#include "workflow/registration.h"
#include "workflow_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using ztreply::Row;

// The text is built from the number, so a test can foretell it: "4711" gives "Aufgabe 4711". All
// values are strings, which lets a test pass a priority or type that is no number.
Row item(const char *vertrag, const char *prio, const char *typ) {
    return {{"vertrag", vertrag},
            {"prio", prio},
            {"Message", QString("Aufgabe ") + vertrag},
            {"typ", typ}};
}

class MessagesTest : public WorkflowTest {
protected:
    void SetUp() override {
        // The base comes first, since the lines below use its main window and service.
        WorkflowTest::SetUp();
        haupt->show();
        deleteSetting("StartUp", "Workflow");
        workflow::registerWindows();
        // The default reply for all tests. A test that calls on() again for the same action
        // replaces it from the next request on.
        service.on("WorkflowController", "getToDoList",
                   ztreply::rows({item("4711", "1", "1"), item("9", "2", "7")}));
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, and each test gets a new fixture object, so it
        // must go before this one is destroyed.
        shell::setWebModuleHookForTests({});
        deleteSetting("StartUp", "Workflow");
        WorkflowTest::TearDown();
    }
    // Looked up anew on each call, because tests close the window and open another. Gives null
    // while none is open, so list() needs an open window.
    messages *window() { return ZTWindow::sharedIfOpen<messages>(); }
    QTreeWidget *list() { return window()->findChild<QTreeWidget *>("ListView1"); }
    // Counts since the start of the test, including requests not made by the window. Tests
    // therefore compare with a number taken earlier.
    int fetches() const {
        int n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action() == QLatin1String("getToDoList");
        return n;
    }
    // Every target of the dispatch table, seen only as the calls it gets.
    void record() {
        // Some operations share a name: showAngebot, showAnfrage and showOrder each occur twice.
        // The stubs therefore record the window name, which is unique here.
        const std::pair<const char *, const char *> ops[] = {
            {"Reservierung", "show_res"},
            {"mietanfrage", "showAnfrage"},
            {"Mietverwaltung", "showmietvertrag"},
            {"Mietangebot", "showAngebot"},
            {"kundenform", "showClient"},
            {"new:Fahrzeugverwaltung", "showFz"},
            {"new:UeberfuehrungenDetail", "showUeberfuehrung"},
            {"new:reparatur", "show_auftrag"},
            {"new:verkaufAngebot", "showAngebot"},
            {"new:Kaufanfrage", "showAnfrage"},
            {"new:VertriebBestellung", "showOrder"},
            {"new:VertriebErsatzteilBestellung", "showOrder"}};
        for (const auto &[window, op] : ops) {
            const QString name = QString::fromLatin1(window);
            // The lambda keeps its own copy of the name, as it runs long after the loop. A call
            // for record 7 is noted as "Reservierung 7".
            windows::registerOperation(
                name, QString::fromLatin1(op), windows::ArgKind::Id,
                [this, name](const Variant &id) { calls << name + u' ' + id.toString(); });
        }
        // An opener takes no id, so its entry is the bare name.
        windows::registerOpener("Mautabrech", [this] { calls << "Mautabrech"; });
    }
    // The layout is forced first, because item views lay out lazily and visualItemRect needs the
    // finished positions. Scrolling brings rows further down into the viewport, where clicks can
    // hit them. The rectangle is in viewport coordinates, so the events go to the viewport and not
    // to the tree.
    void doubleClick(int row) {
        QTreeWidget *tree = list();
        tree->doItemsLayout();
        tree->scrollToItem(tree->topLevelItem(row));
        const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // Filled by the stubs of record() in the order of the calls; a test that does not call
    // record() finds it empty.
    QStringList calls;
    std::vector<shell::WebModuleRequest> webModules;
};

// Only "1" selects scope 1; a missing, empty or unreadable value counts as 0. The stored "x", for
// example, gives combo index 0, is sent as complete=0 and is overwritten with "0".
TEST_F(MessagesTest, ScopeComesFromTheSettingAndIsWrittenBack) {
    struct Case {
        std::optional<QString> stored;
        int scope;
    } const cases[] = {{std::nullopt, 0}, {"", 0}, {"0", 0}, {"x", 0}, {"1", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or("missing").toStdString());
        if (c.stored)
            saveSetting("StartUp", "Workflow", *c.stored);
        else
            deleteSetting("StartUp", "Workflow");
        ASSERT_TRUE(windows::open("messages"));
        EXPECT_EQ(window()->findChild<QComboBox *>("Combo1")->currentIndex(), c.scope);
        EXPECT_EQ(getSetting("StartUp", "Workflow"), QString::number(c.scope));
        EXPECT_EQ(service.last().param("complete"), QString::number(c.scope));
        EXPECT_EQ(service.last().param("id_standort"), "");
        // The scope is read when a window opens, so the next case needs a new window and this one
        // has to be gone first.
        window()->closeWindow();
        settle();
    }
}

TEST_F(MessagesTest, StartUpHandInShowsItsRowsWithoutARequest) {
    ZTConsumer startUp;
    startUp.initializeAction(session().serverHost, "WorkflowController", "getToDoList");
    startUp.process();
    ASSERT_TRUE(startUp.hasData);
    // Taken after the start-up request, which is counted too. What follows then shows only the
    // fetches of the window itself.
    const int before = fetches();
    // No window is open yet: the call has to create and show it as well as fill it.
    ASSERT_TRUE(windows::call("messages", "addMessages", Variant(startUp.dataset)));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->frame()->isVisible());
    EXPECT_EQ(fetches(), before);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "4711");
    EXPECT_EQ(list()->topLevelItem(0)->text(1), "Aufgabe 4711");

    // The hand-in belongs to that window: a new one fetches again.
    window()->closeWindow();
    settle();
    ASSERT_TRUE(windows::open("messages"));
    EXPECT_EQ(fetches(), before + 1);

    // Anything but a record set fetches.
    ASSERT_TRUE(windows::call("messages", "addMessages", Variant(false)));
    EXPECT_EQ(fetches(), before + 2);
}

TEST_F(MessagesTest, RefreshSendsScopeAndLocationAndWritesTheScopeOnlyWithRows) {
    ASSERT_TRUE(windows::open("messages"));
    window()->findChild<QComboBox *>("Combo1")->setCurrentIndex(1);
    QLineEdit *location = window()->findChild<QLineEdit *>("standort");
    location->setText("Hamburg");
    // The id sent for the location comes from the tag, not from the visible text: "5" goes out,
    // not "Hamburg".
    location->setProperty("tag", "5");

    service.on("WorkflowController", "getToDoList", ztreply::emptyData());
    window()->refresh();
    EXPECT_EQ(service.last().param("complete"), "1");
    EXPECT_EQ(service.last().param("id_standort"), "5");
    // Still the "0" written on opening, although scope 1 was just sent. The empty reply clears the
    // list but leaves the setting alone; the refresh with one row below then stores "1".
    EXPECT_EQ(getSetting("StartUp", "Workflow"), "0");
    EXPECT_EQ(list()->topLevelItemCount(), 0);

    service.on("WorkflowController", "getToDoList", ztreply::rows({item("3", "1", "2")}));
    auto *refresh = window()->findChild<QToolButton *>("Picture1");
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(getSetting("StartUp", "Workflow"), "1");
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(list()->topLevelItemCount(), 1); // cleared before it fills again
}

// Of the 19 rows, 15 reach a stub and one, "notizblock", goes to the web module hook. The last
// three open nothing: "Reparatur" differs in case, 99 is no known type, and "abc" is no usable id.
// "07" counts as 7, and the same record listed twice opens twice.
TEST_F(MessagesTest, ItemsOpenTheirRecordsByTheDispatchTable) {
    record();
    service.on(
        "WorkflowController", "getToDoList",
        ztreply::rows({item("7", "1", "2"), item("7", "1", "2"), item("0", "1", "3"),
                       item("8", "1", "4"), item("4711", "1", "1"), item("5", "1", "5"),
                       item("10001", "1", "6"), item("9", "1", "7"), item("9", "1", "07"),
                       item("12", "1", "10"), item("501", "1", "reparatur"),
                       item("66", "1", "angebot"), item("99", "1", "notizblock"),
                       item("31", "1", "kaufanfragen"), item("41", "1", "qfleet_order"),
                       item("42", "1", "qfleet_sparepart_order"), item("1", "1", "Reparatur"),
                       item("1", "1", "99"), item("abc", "1", "7")}));
    ASSERT_TRUE(windows::open("messages"));
    ASSERT_EQ(list()->topLevelItemCount(), 19);
    for (int row = 0; row < 19; ++row)
        doubleClick(row);
    // Joined into one string so that a failure prints readable text. The comparison also fixes the
    // order, one entry per row from top to bottom.
    EXPECT_EQ(calls.join(u'|').toStdString(),
              QStringList({"Reservierung 7", "Reservierung 7", "Mautabrech", "mietanfrage 8",
                           "Mietverwaltung 4711", "Mietangebot 5", "kundenform 10001",
                           "new:Fahrzeugverwaltung 9", "new:Fahrzeugverwaltung 9",
                           "new:UeberfuehrungenDetail 12", "new:reparatur 501",
                           "new:verkaufAngebot 66", "new:Kaufanfrage 31",
                           "new:VertriebBestellung 41", "new:VertriebErsatzteilBestellung 42"})
                  .join(u'|')
                  .toStdString());
    ASSERT_EQ(webModules.size(), 1u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 0).action, "doEdit");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=notizblock&id_object=1");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizblock");
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_FALSE(recorded::at(webModules, 0).sharedWindow);
    // The size is wanted as 500 by 500 pixels. Converting here with the same functions keeps the
    // check independent of the screen resolution.
    EXPECT_EQ(recorded::at(webModules, 0).widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(recorded::at(webModules, 0).heightTwips, Module4::pixelToTwipsY(500));
}

// Priority "2" has a picture; "x", "0", "99", "-1" and an empty value have none. Such rows must
// still be listed, which is why the count of 6 is checked first.
TEST_F(MessagesTest, PriorityIconOnlyForANumberOfTheImageList) {
    service.on("WorkflowController", "getToDoList",
               ztreply::rows({item("1", "2", "1"), item("2", "x", "1"), item("3", "0", "1"),
                              item("4", "99", "1"), item("5", "-1", "1"), item("6", "", "1")}));
    ASSERT_TRUE(windows::open("messages"));
    ASSERT_EQ(list()->topLevelItemCount(), 6);
    EXPECT_FALSE(list()->topLevelItem(0)->icon(0).isNull());
    for (int row = 1; row < 6; ++row)
        EXPECT_TRUE(list()->topLevelItem(row)->icon(0).isNull()) << row;
}

// What an icon draws is cached under its picture: a list opened again
// shows its priorities with the pictures of the one before, and adds none.
TEST_F(MessagesTest, AListOpenedAgainShowsThePrioritiesOfTheOneBefore) {
    ASSERT_TRUE(windows::open("messages"));
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    // The cache key identifies the pixmap data itself, so equal keys mean the same shared picture
    // and not just one that looks alike.
    const qint64 urgent = list()->topLevelItem(0)->icon(0).pixmap(16).cacheKey();
    const qint64 next = list()->topLevelItem(1)->icon(0).pixmap(16).cacheKey();
    // Priorities 1 and 2 must differ here, or the comparisons after reopening could not tell a
    // mix-up.
    EXPECT_NE(urgent, next);
    window()->closeWindow();
    // Objects marked with deleteLater go only when this event is delivered. Sending it here makes
    // sure that the second open builds a new window instead of finding the old one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window(), nullptr);
    ASSERT_TRUE(windows::open("messages"));
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(list()->topLevelItem(0)->icon(0).pixmap(16).cacheKey(), urgent);
    EXPECT_EQ(list()->topLevelItem(1)->icon(0).pixmap(16).cacheKey(), next);
}

TEST_F(MessagesTest, UserRefreshesTheListAndOpensAnItem) {
    record();
    ASSERT_TRUE(windows::open("messages"));
    EXPECT_EQ(window()->windowTitle(), "Workflow");
    // Set after the window has opened with its two default rows, so the single row can only come
    // from the click on refresh.
    service.on("WorkflowController", "getToDoList", ztreply::rows({item("501", "3", "reparatur")}));
    QTest::mouseClick(window()->findChild<QToolButton *>("Picture1"), Qt::LeftButton);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    doubleClick(0);
    EXPECT_EQ(calls, QStringList({"new:reparatur 501"}));
    // This point lies in the empty area below the only row. A double click there hits no item, so
    // the number of calls stays at 1.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
    EXPECT_EQ(calls.size(), 1);
}

} // namespace
