/*
 * Checks how rights, report paths, the tenant list and small helpers of Module4 behave for a given
 * session. The rights tests put a record into session().rightsConsumer and switch
 * session().isAdmin, so they need no request. The tests for deputy rights and tenants go through
 * the fixture's server, which they also stop to see the failure. Since Module4 reads the session
 * on each call, the order is to set the session first and ask afterwards.
 */
#include "consumer_fixture.h"

#include "net/module4_rights.h"
#include "platform/registry/registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

using RightsTest = ConsumerTest;

// Feeds the record through setResponse, so it is parsed like a server's reply without any being
// sent. The caller passes only the fields of one row.
void loadRights(const QString &row) {
    auto rights = std::make_shared<ZTConsumer>();
    rights->setResponse("<ZTDATA><RET>1</RET><DATA><ROW>" + row + "</ROW></DATA></ZTDATA>");
    session().rightsConsumer = rights;
}

TEST_F(RightsTest, NumericRightsComeFromTheRecordAlone) {
    // The field name is "id_" plus the number. The value is compared as a number, so "1.0" grants
    // like "1". 10100 is left out on purpose, to cover a right the record does not hold.
    loadRights("<id_10000>1</id_10000><id_10010>0</id_10010><id_10300>1.0</id_10300>"
               "<id_10400>2</id_10400><id_10500>-1</id_10500><id_10600>true</id_10600>");
    const struct {
        Variant number;
        bool admin;
        bool granted;
    } cases[] = {
        {10000, false, true},
        {QString("10000"), false, true},
        {10000, true, true},
        {10010, false, false},
        {10010, true, false},
        {10100, true, false},
        {10100, false, false},
        {10300, false, true},
        // Only 1 grants: another number or a word grants nothing.
        {10400, false, false},
        {10400, true, false},
        {10500, false, false},
        {10600, false, false},
    };
    for (const auto &c : cases) {
        // The administrator flag changes nothing for numeric rights: 10010 and the absent 10100
        // stay refused with it.
        session().isAdmin = c.admin;
        EXPECT_EQ(Module4::hasRight(c.number), c.granted)
            << c.number.toString().toStdString() << " admin " << c.admin;
    }
}

TEST_F(RightsTest, ObjectRightsPassForAdministrators) {
    loadRights(
        "<qfleet_sales>1</qfleet_sales><qfleet_service>0</qfleet_service>"
        "<qfleet_rent>2</qfleet_rent><qfleet_buy>-1</qfleet_buy><qfleet_lease>true</qfleet_lease>");
    // The field name is resource, underscore and action, regardless of case. Unlike numeric
    // rights, a refused or absent field passes for an administrator, as "service" and "parts"
    // show.
    const struct {
        const char *resource;
        const char *action;
        bool admin;
        bool granted;
    } cases[] = {
        {"qfleet", "sales", false, true},    {"QFLEET", "Sales", false, true},
        {"qfleet", "service", false, false}, {"qfleet", "service", true, true},
        {"qfleet", "parts", false, false},   {"qfleet", "parts", true, true},
        {"qfleet", "rent", false, false},    {"qfleet", "buy", false, false},
        {"qfleet", "lease", false, false},   {"qfleet", "lease", true, true},
    };
    for (const auto &c : cases) {
        session().isAdmin = c.admin;
        EXPECT_EQ(Module4::hasModuleRight(c.resource, c.action), c.granted)
            << c.resource << "_" << c.action << " admin " << c.admin;
    }
}

TEST_F(RightsTest, WithoutRightsRecordOnlyAdministratorsPassObjectRights) {
    // Both kinds of missing record are tried for each user: first no consumer at all, then one
    // whose reply has no row. Neither may crash or grant a numeric right.
    for (const bool admin : {false, true}) {
        session().isAdmin = admin;
        session().rightsConsumer.reset();
        EXPECT_FALSE(Module4::hasRight(10000));
        EXPECT_EQ(Module4::hasModuleRight("qfleet", "sales"), admin);
        // A rights request that failed leaves no record either.
        session().rightsConsumer = std::make_shared<ZTConsumer>();
        session().rightsConsumer->setResponse("<ZTDATA><RET>1</RET><DATA></DATA></ZTDATA>");
        EXPECT_FALSE(Module4::hasRight(10000));
        EXPECT_EQ(Module4::hasModuleRight("qfleet", "sales"), admin);
    }
}

TEST_F(RightsTest, VertretungsberechtigungAsksTheServer) {
    service.on("MitarbeiterController", "checkVertretungsberechtigung", [](const ClientRequest &r) {
        // Only "Nord" gets status 1, so the two results depend on the name that was sent.
        return ztreply::rows({{{"status", r.param("mandant") == "Nord" ? "1" : "0"}}});
    });
    EXPECT_TRUE(Module4::hasVertretungsberechtigung("Nord"));
    // The tenant's id is sent only when the caller gives one.
    EXPECT_FALSE(service.last().has("id_mandant"));
    EXPECT_FALSE(Module4::hasVertretungsberechtigung("Sued", 12));
    EXPECT_EQ(service.last().param("id_mandant"), "12");
    server.stop();
    // A request that fails counts as "no right", and the user sees one error.
    EXPECT_FALSE(Module4::hasVertretungsberechtigung("Nord"));
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(RightsTest, ReportPathIsBelowTheSettingPerServer) {
    session().serverHost = "server.example";
    // Settings outlast a single call, so the entry is removed first to get the case without a
    // path, and again at the end.
    deleteSetting("Reports");
    EXPECT_EQ(Module4::getReportPath(), "");
    // The trailing spaces must be gone from the result, or the folder would have a different name.
    saveSetting("Reports", "Path", "/srv/reports  ");
    EXPECT_EQ(Module4::getReportPath(), "/srv/reports/server.example");
    // A host of the server's answer never leaves the folder.
    session().serverHost = "https://../../etc";
    // ":", "/" and "/" give three underscores, and then "..", "/", ".." and "/" give one each,
    // seven in all. A single dot, as in "server.example", stays.
    EXPECT_EQ(Module4::getReportPath(), "/srv/reports/https_______etc");
    deleteSetting("Reports");
}

TEST_F(RightsTest, TenantListIsFetchedOnceAndRewound) {
    service.on("mandant", "doGetList",
               ztreply::rows({{{"mandant", "Nord"}, {"mandantid", "1"}},
                              {{"mandant", "Sued"}, {"mandantid", "2"}}}));
    auto list = Module4::getMandantList();
    ASSERT_TRUE(list);
    // Leaves the cursor behind the last row, so the second call has to rewind it.
    while (!list->eof())
        list->MoveNext();
    auto again = Module4::getMandantList();
    // The same object comes back, so everyone who holds the list shares one cursor. A new call
    // also moves it for an earlier holder who is still reading.
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->text("mandant"), "Nord");
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(RightsTest, TenantListAfterAFailedRequestAsksAgain) {
    server.stop();
    // The failure must not be remembered as an empty list, or the later call would never ask
    // again.
    EXPECT_EQ(Module4::getMandantList(), nullptr);
    server.start();
    // The restarted server may listen on another port, so the session needs the address again.
    session().serverHost = server.hostPort();
    service.on("mandant", "doGetList", ztreply::rows({{{"mandant", "Nord"}}}));
    ASSERT_TRUE(Module4::getMandantList());
    EXPECT_EQ(Module4::getMandantList()->text("mandant"), "Nord");
}

TEST_F(RightsTest, SmallHelpers) {
    EXPECT_TRUE(Module4::inArray(Variant("b"), {Variant("a"), Variant("b")}));
    EXPECT_FALSE(Module4::inArray(Variant("B"), {Variant("a"), Variant("b")}));
    EXPECT_FALSE(Module4::inArray(Variant("b "), {Variant("b")}));
    // Numbers match by value across types, but text matches only exactly, and text never matches a
    // number.
    EXPECT_TRUE(Module4::inArray(Variant(2), {Variant(1.0), Variant(2.0)}));
    EXPECT_FALSE(Module4::inArray(Variant("1"), {Variant(1)}));
    EXPECT_FALSE(Module4::inArray(Variant("a"), {}));
    EXPECT_FALSE(Module4::isInIDE());

    // The window is found by its object name, ignoring case, and without ever being shown.
    QWidget window;
    window.setObjectName("internmietcheck");
    EXPECT_TRUE(Module4::isFormLoaded("InternMietCheck"));
    EXPECT_FALSE(Module4::isFormLoaded("kundenform"));
    EXPECT_TRUE(Module4::isFormInstanceLoaded(&window));

    // The test screen has 96 dots per inch: 15 twips a pixel, both ways.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    EXPECT_EQ(Module4::pixelToTwipsX(100), 1500);
    EXPECT_EQ(Module4::pixelToTwipsY(100), 1500);
    EXPECT_EQ(Module4::twipsToPixelX(12000), 800);
    // 10000 / 15 is 666.67, so the result is rounded to the nearest pixel, not cut off.
    EXPECT_EQ(Module4::twipsToPixelY(10000), 667);
    EXPECT_EQ(Module4::pixelToTwipsY(0), 0);
}

} // namespace
