/*
 * Sets the visibility of the sales menu entries from the stored settings and the user's module
 * rights. The settings are checked first: if the switch is off or the tenant differs, the top
 * entry is hidden and no right is looked up. Otherwise each missing right hides its entry, and the
 * master data entry follows from four rights together. The settings and rights must therefore be
 * loaded before the call.
 */
#include "distribution/sales/einkaufmodule.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_rights.h"

namespace EinkaufModule {

namespace {

// The switch counts as on for the number 1 or a text that reads as 1.
bool switchedOn(const Variant &value) {
    // Numbers must equal 1 exactly, so 2 does not switch anything on.
    if (value.isNumber())
        return value.toDouble() == 1.0;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    // Text is compared by its value: " 1 " and "1.0" count as on, "true" does not.
    return ok && d == 1.0;
}

} // namespace

void initMenus() {
    HauptInterface *main = mainWindow();
    if (!main)
        return;
    const BigArray &store = settingsStore();
    const auto show = [main](const char *entry, bool visible) {
        main->setMenuVisible(QString::fromLatin1(entry), visible);
    };
    // The two ids compare as stored: two missing ones are equal.
    if (!switchedOn(store.value(QStringLiteral("Extensions:Einkauf:enabled"))) ||
        store.value(QStringLiteral("Extensions:Einkauf:id_mandant")) !=
            store.value(QStringLiteral("Mandant:mandantid"))) {
        // The entries below keep whatever visibility they had.
        show("menu_vertrieb_neu", false);
        return;
    }
    show("menu_vertrieb_neu", true);
    const bool sales = Module4::hasModuleRight(QStringLiteral("qfleet"), QStringLiteral("sales"));
    const bool afterSales =
        Module4::hasModuleRight(QStringLiteral("qfleet"), QStringLiteral("after-sales"));
    const bool import =
        Module4::hasModuleRight(QStringLiteral("qfleet"), QStringLiteral("sales-import"));
    const bool spareParts =
        Module4::hasModuleRight(QStringLiteral("qfleet-sparepart"), QStringLiteral("edit"));
    const bool workUnits =
        Module4::hasModuleRight(QStringLiteral("qfleet-workunit"), QStringLiteral("edit"));
    const bool configuration =
        Module4::hasModuleRight(QStringLiteral("qfleet"), QStringLiteral("configuration"));
    // Entries tied to a single right are only ever hidden here, never shown, whereas
    // menu_vertrieb_neu and qfleet_stammdaten are set either way.
    if (!sales)
        show("qfleet_sales", false);
    if (!afterSales)
        show("menu_vertrieb_aftersales", false);
    if (!spareParts)
        show("qfleet_spareparts_admin", false);
    // One of the four rights is enough. With spareParts alone the entry shows, and the three
    // entries handled inside are all hidden.
    if (import || spareParts || workUnits || configuration) {
        show("qfleet_stammdaten", true);
        if (!import)
            show("qfleet_data_import", false);
        if (!workUnits)
            show("qfleet_workunits", false);
        if (!configuration)
            show("qfleet_configuration", false);
    } else {
        show("qfleet_stammdaten", false);
    }
}

} // namespace EinkaufModule
