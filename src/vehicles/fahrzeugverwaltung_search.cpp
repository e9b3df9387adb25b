// The vehicle search: the form's own fields as filters, the result list and
// showFz, the opening of a known vehicle through it.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace {

struct Filter {
    const char *control;
    const char *parameter;
};

// In the order they are sent; the id_ boxes send their tag, the others
// their text.
constexpr Filter kFilters[] = {
    {"fznr", "fznr"},
    {"fznr2", "fznr2"},
    {"id_kategorie", "id_kategorie"},
    {"fzaufbau", "fzaufbau"},
    {"hersteller", "hersteller"},
    {"modell", "modell"},
    {"typ", "typ"},
    {"mandant", "mandant"},
    {"standort", "standort"},
    {"idnr", "idnr"},
    {"briefnr", "briefnr"},
    {"kennzeichen", "kennzeichen"},
    {"fahrgestellnr_kurz", "fahrgestellnr_kurz"},
    {"vorgangsnr", "vorgangsnr"},
    {"kostenstelle", "kostenstelle"},
    {"sollkonto", "sollkonto"},
    {"habenkonto", "habenkonto"},
    {"id_versicherung", "id_versicherung"},
    {"id_mietkategorie", "id_mietkategorie"},
    {"versicherungsnr", "versicherungsnr"},
    {"leasing_vorlauf", "leasing_vertrag"},
};

const QStringList kListFields = {
    QStringLiteral("fznr"), QStringLiteral("hersteller"),  QStringLiteral("modell"),
    QStringLiteral("typ"),  QStringLiteral("fzaufbau"),    QStringLiteral("bj"),
    QStringLiteral("ez"),   QStringLiteral("Kennzeichen"), QStringLiteral("Kategorie"),
    QStringLiteral("idnr"), QStringLiteral("km")};

// The maintenance contract number typed on the maintenance page, or "".
QString maintenanceNumber(WebView *page) {
    page->waitForLoad();
    bool ok = false;
    const QVariant v = page->evaluate(
        QStringLiteral("(function () { var e = document.getElementById('wvnumber');"
                       " return e && typeof e.value === 'string' ? e.value : ''; })()"),
        WebView::kDefaultTimeoutMs, &ok);
    return ok ? v.toString() : QString();
}

} // namespace

void Fahrzeugverwaltung::searchVehicles(std::optional<qint64> id) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                        QStringLiteral("getFahrzeugListe"));
    listView1_->clear();
    if (id) {
        c->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*id));
    } else {
        for (const Filter &f : kFilters) {
            const auto *box = control<QLineEdit>(QString::fromLatin1(f.control));
            if (box->text().isEmpty())
                continue;
            const bool lookup = box->objectName().startsWith(QLatin1String("id_"));
            c->addParameter(QString::fromLatin1(f.parameter),
                            lookup ? controlTag(box) : box->text());
        }
        c->addParameter(QStringLiteral("fahrzeugpool"), QString::number(pool_->currentIndex()));
        const QString contract = maintenanceNumber(webWartungen_);
        if (!contract.isEmpty())
            c->addParameter(QStringLiteral("wvnumber"), contract);
    }
    c->process();
    if (!c->hasData) {
        ZTBox().show(QStringLiteral("Kein Fahrzeug gefunden!"));
        return;
    }
    c->fillListView(listView1_, kListFields, QStringLiteral("id"));
    selectTab(1);
    if (c->dataset->RecordCount() == 1 && listView1_->topLevelItemCount() == 1) {
        listView1_->setCurrentItem(listView1_->topLevelItem(0));
        openSelectedVehicle();
    }
}

void Fahrzeugverwaltung::showFz(qint64 nr) {
    showWindow();
    // A new entry is left only when the user agrees, and before the list or
    // the tabs change; the load of the hit does not ask again.
    if (!confirmLeavingEntry())
        return;
    const QScopedValueRollback confirmed(leavingConfirmed_, true);
    listView1_->clear();
    searchVehicles(nr);
    selectTab(kMaintenanceTab);
    activateWindow();
    setFocus();
}

void Fahrzeugverwaltung::showFz(const QString &nr) {
    // Page links hand in text: only a vehicle id opens anything.
    if (const std::optional<qint64> id = windows::parseId(Variant(nr)))
        showFz(*id);
}
