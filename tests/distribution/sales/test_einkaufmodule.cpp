/*
 * Checks which sales menu entries remain reachable after "initMenus" of "EinkaufModule" has run.
 * Each check builds a main window, writes the session's admin flag, the settings and sometimes
 * rights, makes the call, and then reads the menu actions back. The order matters: the call must
 * come after the state is in place, and the window has to be new, because visibility is kept in
 * its actions. Reachability is worked out from the table of entries and their parents, since an
 * action can be marked visible although the menu above it is hidden.
 */
#include "sales_fixture.h"

#include <QAction>

namespace {

// Each entry with the entry it stands in: hidden there, it is hidden too.
const std::pair<const char *, const char *> kEntries[] = {
    {"menu_vertrieb_neu", nullptr},
    {"menu_vertrieb_fahrzeuge", "menu_vertrieb_neu"},
    {"qfleet_sales", "menu_vertrieb_neu"},
    {"menu_vertrieb_angebote", "qfleet_sales"},
    {"menu_vertrieb_aftersales", "menu_vertrieb_neu"},
    {"menu_vertrieb_guarantee", "menu_vertrieb_aftersales"},
    {"warehouse", "menu_vertrieb_neu"},
    {"qfleet_spareparts_admin", "warehouse"},
    {"warehouse_entry", "warehouse"},
    {"qfleet_stammdaten", "menu_vertrieb_neu"},
    {"qfleet_workunits", "qfleet_stammdaten"},
    {"qfleet_configuration", "qfleet_stammdaten"},
    {"qfleet_data_import", "qfleet_stammdaten"},
    {"menu_vertrieb_bestellungen_import_status", "qfleet_data_import"}};

class MenuSwitchTest : public SalesTest {
protected:
    // The entries a user can reach: visible, and so is every entry above.
    std::set<std::string> visibleEntries() {
        // Works in one pass because the table lists a parent before its children: when
        // "warehouse_entry" is looked up, "warehouse" has already been accepted or left out.
        // Placing a child above its parent would make it count as hidden.
        std::set<std::string> out;
        for (const auto &[name, parent] : kEntries) {
            QAction *a = haupt->menuItem(QString::fromLatin1(name));
            EXPECT_NE(a, nullptr) << name;
            // The lookup above fails the test without stopping it, so the null check here keeps a
            // missing action from being dereferenced; such an entry is simply left out of the
            // result.
            if (a && a->isVisible() && (!parent || out.count(parent)))
                out.insert(name);
        }
        return out;
    }
};

TEST_F(MenuSwitchTest, EntriesFollowTheSwitchTheTenantAndTheRights) {
    std::set<std::string> all;
    for (const auto &[name, parent] : kEntries)
        all.insert(name);
    // A case names the complete expected set, so an entry that shows up needlessly fails as surely
    // as one that is absent. With "qfleet-sparepart_edit" alone, "qfleet_stammdaten" is reachable
    // while none of its children are, and "warehouse_entry" shows up even with an unrelated right.
    struct Case {
        const char *name;
        QString enabled;
        QString editionTenant;
        bool admin;
        std::vector<QString> rights;
        std::set<std::string> visible;
    } const cases[] = {
        {"switch on for another tenant", "1", "2", true, {}, {}},
        {"switch off", "0", "1", true, {}, {}},
        {"administrator", "1", "1", true, {}, all},
        {"switch as a number text", "1.0", "1", true, {}, all},
        {"only spare parts",
         "1",
         "1",
         false,
         {"qfleet-sparepart_edit"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "warehouse", "qfleet_spareparts_admin",
          "warehouse_entry", "qfleet_stammdaten"}},
        {"none of the six",
         "1",
         "1",
         false,
         {"qfleet_other"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "warehouse", "warehouse_entry"}},
        {"after-sales only",
         "1",
         "1",
         false,
         {"qfleet_after-sales"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "menu_vertrieb_aftersales",
          "menu_vertrieb_guarantee", "warehouse", "warehouse_entry"}},
        {"labour codes only",
         "1",
         "1",
         false,
         {"qfleet-workunit_edit"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "warehouse", "warehouse_entry",
          "qfleet_stammdaten", "qfleet_workunits"}},
        {"configuration only",
         "1",
         "1",
         false,
         {"qfleet_configuration"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "warehouse", "warehouse_entry",
          "qfleet_stammdaten", "qfleet_configuration"}},
        {"sales and import",
         "1",
         "1",
         false,
         {"qfleet_sales", "qfleet_sales-import"},
         {"menu_vertrieb_neu", "menu_vertrieb_fahrzeuge", "qfleet_sales", "menu_vertrieb_angebote",
          "warehouse", "warehouse_entry", "qfleet_stammdaten", "qfleet_data_import",
          "menu_vertrieb_bestellungen_import_status"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh main window, as a login does.
        haupt = std::make_unique<Haupt>();
        // These values outlive the window, so all of them are written again in each round;
        // otherwise a case would inherit the switch or the rights of the one before.
        session().isAdmin = c.admin;
        settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), c.enabled);
        settingsStore().set(QStringLiteral("Extensions:Einkauf:id_mandant"), c.editionTenant);
        grantRights(c.rights);
        ASSERT_TRUE(windows::call("EinkaufModule", "initMenus"));
        EXPECT_EQ(visibleEntries(), c.visible);
    }
}

// With both tenant ids absent the comparison of tenants holds, which leaves the switch to decide:
// 1 shows the top entry, an empty value hides it.
TEST_F(MenuSwitchTest, TwoMissingTenantIdsStillNeedTheSwitch) {
    session().isAdmin = true;
    settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant());
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant(1));
    windows::call("EinkaufModule", "initMenus");
    EXPECT_TRUE(haupt->menuItem("menu_vertrieb_neu")->isVisible());
    // The first call left the entry visible, so the second half needs a new window to prove that
    // the entry is hidden by its own call.
    haupt = std::make_unique<Haupt>();
    settingsStore().set(QStringLiteral("Extensions:Einkauf:enabled"), Variant());
    windows::call("EinkaufModule", "initMenus");
    EXPECT_FALSE(haupt->menuItem("menu_vertrieb_neu")->isVisible());
}

} // namespace
