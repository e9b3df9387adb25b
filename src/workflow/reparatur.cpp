// Opening a repair order: a new one for a vehicle, a stored one by its id,
// and the two pickers.

#include "workflow/reparatur.h"

#include "common/replyrecords.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "masterdata/lieferanten.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace {

const QString kModule = QStringLiteral("ReparaturauftragController");

// The session's tenant as the settings name it; the login's name before
// the settings carry it.
QString ownTenantName() {
    const QString name = settingsStore().text(QStringLiteral("Mandant:Mandant"));
    return name.isEmpty() ? session().mandantName : name;
}

} // namespace

// showState is called directly as well, because textChanged is not sent when the box already holds
// "0"; label and tag are then still set.
void reparatur::onLoad() {
    showWorkPage(0);
    status_->setText(QStringLiteral("0"));
    showState();
}

// An id of 0 asks for the page of an order not stored yet; 57 is sent as "id_auftrag=57".
void reparatur::showWorkPage(qint64 orderId) {
    sharedConsumer().displayWeb(web_, kModule, QStringLiteral("showDetails"),
                                QStringLiteral("id_auftrag=%1").arg(orderId), true);
}

// The two groups cover all eight buttons, so one call settles the whole toolbar. Every key here
// must exist in kTools: value() gives a null pointer for an unknown one, which is then
// dereferenced.
void reparatur::enableTools(bool viewing, bool changing) {
    for (const char *key : {"Drucken", "mail", "notices", "documents", "merklist"})
        tools_.value(QLatin1String(key))->setEnabled(viewing);
    for (const char *key : {"Speichern", "storno", "done"})
        tools_.value(QLatin1String(key))->setEnabled(changing);
}

// Only the vehicle is required. If the order number or the recipient can't be fetched, their boxes
// stay as clearControls left them and the user can still fill in the order.
void reparatur::addNewRepair(qint64 truck_fzid) {
    // A new order never keeps anything of the order shown before.
    forms::clearControls(this);
    // Both ids live outside the controls, so clearing the form doesn't reset them.
    orderId_ = 0;
    mandantId_ = 0;
    // Has to follow the clearing: an empty state box would be read as -1 and labelled "storniert".
    status_->setText(QStringLiteral("0"));
    showWorkPage(0);

    const auto vehicle = askServer(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                                   {{QStringLiteral("id_fahrzeug"), QString::number(truck_fzid)}});
    if (!vehicle->hasData) {
        // Nothing to order for: the cleared window offers no command.
        enableTools(false, false);
        // A failed request has already told the user; only an answer without a vehicle needs a
        // message here.
        if (!vehicle->failureShown)
            ZTBox().show(QStringLiteral("Das Fahrzeug %1 wurde nicht gefunden.").arg(truck_fzid),
                         ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        showWindow();
        return;
    }
    const Recordset &fz = *vehicle->dataset;
    box("wartungsvertragnr")->setText(fz.text(QStringLiteral("wvnumber")));
    // Only "1" ticks the box, with or without blanks around it; "0", an empty field or other text
    // leaves it unticked.
    findChild<QCheckBox *>(QStringLiteral("wartungsvertrag"))
        ->setChecked(fz.text(QStringLiteral("has_wv")).trimmed() == u"1");
    // The box shows the user's name while its tag carries the user's id.
    QLineEdit *clerk = box("id_mitarbeiterid");
    clerk->setText(session().userFullName);
    setControlTag(clerk, session().userId);
    box("datum")->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const std::pair<const char *, const char *> fields[] = {
        {"fz_fznr", "fznr"}, {"fz_hersteller", "hersteller"}, {"fz_modell", "modell"},
        {"fz_typ", "typ"},   {"fz_kategorie", "kategorie"},   {"fz_ez", "ez"}};
    for (const auto &[control, field] : fields)
        box(control)->setText(fz.text(QLatin1String(field)));
    // Also marks the window as in use: show_auftrag looks at fzid to tell a new order, which has
    // no id yet, from an empty window.
    box("fzid")->setText(QString::number(truck_fzid));
    mandantId_ = session().idMandant;

    const auto number = askServer(kModule, QStringLiteral("getNextAuftragsnummer"));
    if (number->hasData)
        box("auftragsnr")->setText(number->dataset->text(QStringLiteral("nummer")));

    // The own tenant's customer number is the default. Say it is 100 and the vehicle belongs to
    // another tenant with number 200: "Yes" gives 200, while "No", or a tenant the server doesn't
    // find, keeps 100.
    QString customer = settingsStore().text(QStringLiteral("Mandant:kundennr"));
    const QString vehicleTenant = fz.text(QStringLiteral("mandant"));
    // Compared as plain text, so a difference in case or blanks counts as another tenant and
    // brings up the question.
    if (vehicleTenant != ownTenantName()) {
        const int answer = ZTBox().showPlain(
            QStringLiteral("Sie erstellen einen Reparaturauftrag für das Fahrzeug eines anderen "
                           "Mandanten. Soll der Fahrzeug-Mandant als Rechnungsempfänger "
                           "eingetragen werden?"),
            ZTBox::vbYesNo, QStringLiteral("Rechnungsempfänger"));
        if (answer == ZTBox::vbYes) {
            const auto tenant =
                askServer(QStringLiteral("Mandant"), QStringLiteral("doGetMandantByName"),
                          {{QStringLiteral("mandant"), vehicleTenant}});
            if (tenant->hasData)
                customer = tenant->dataset->text(QStringLiteral("kundennr"));
        }
    }
    const auto recipient = askServer(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                                     {{QStringLiteral("id_kunde"), customer}});
    if (recipient->hasData)
        fillRecipient(*recipient->dataset);

    showWindow();
    // Everything goes off first, then saving alone comes on: printing, mailing, finishing or
    // cancelling need a stored order.
    enableTools(false, false);
    tools_.value(QStringLiteral("Speichern"))->setEnabled(true);
}

// Serves both the default recipient of a new order and the one picked by hand. The table points
// into c, which therefore has to live until the loop is done.
void reparatur::fillRecipient(const Recordset &record) {
    const customers::Customer c = customers::fromRecord(record);
    const std::pair<const char *, const QString *> fields[] = {
        {"rg_firma", &c.firma}, {"rg_strasse", &c.street}, {"rg_plz", &c.plz}, {"rg_ort", &c.ort},
        {"rg_land", &c.land},   {"rg_telefon", &c.phone},  {"rg_fax", &c.fax}};
    for (const auto &[control, value] : fields)
        box(control)->setText(*value);
    QLineEdit *id = box("id_kunde");
    id->setText(c.kdnr);
    setControlTag(id, c.kdnr);
}

// The order is fetched before anything is cleared, so a failed request leaves the order on screen
// untouched.
void reparatur::show_auftrag(qint64 id) {
    const auto order = askServer(kModule, QStringLiteral("getAuftrag"),
                                 {{QStringLiteral("id_auftrag"), QString::number(id)}});
    if (!order->hasData) {
        // The window keeps what it shows; an empty answer is said here. A
        // window opened for that order alone has nothing to show and closes.
        if (!order->failureShown)
            ZTBox().show(QStringLiteral("Der Reparaturauftrag %1 wurde nicht gefunden.").arg(id),
                         ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        // A stored order has an id and a new one a vehicle, so with both empty the window shows
        // nothing worth keeping.
        if (text("id").isEmpty() && text("fzid").isEmpty())
            closeWindow();
        return;
    }
    // Fields the answer lacks show nothing of an order shown before.
    forms::clearControls(this);
    order->fillForm(this);
    const Recordset &rs = *order->dataset;
    // Comes after fillForm so that the clerk's name, not what the form fill put there, is what the
    // box shows.
    box("id_mitarbeiterid")->setText(rs.text(QStringLiteral("mitarbeiterid_label")));
    // The reply names these fields differently from the controls, so they are mapped by hand:
    // rechnung_an_firma goes to rg_firma.
    const std::pair<const char *, const char *> recipient[] = {
        {"rg_firma", "rechnung_an_firma"}, {"rg_strasse", "rechnung_an_strasse"},
        {"rg_plz", "rechnung_an_plz"},     {"rg_ort", "rechnung_an_ort"},
        {"rg_land", "rechnung_an_land"},   {"rg_telefon", "rechnung_an_tel"},
        {"rg_fax", "rechnung_an_fax"}};
    for (const auto &[control, field] : recipient)
        box(control)->setText(rs.text(QLatin1String(field)));
    mandantId_ = windows::parseId(rs.value(QStringLiteral("mandantid"))).value_or(0);
    // Read from the box that fillForm has just filled, so it can't move above it; the work page
    // below needs the result.
    orderId_ = windows::parseId(Variant(text("id"))).value_or(0);
    showWorkPage(orderId_);
    // Puts the code held in the tag into the text, which is what the parsing below and showState
    // read.
    status_->setText(controlTag(status_));

    bool numeric = false;
    const int state = text("id_status").trimmed().toInt(&numeric);
    const bool own = mandantId_ == session().idMandant;
    // Own order in state 0: all buttons. Own order in state 3: only the viewing ones. Another
    // tenant's order: none. An empty state also converts to 0, which is why numeric is checked
    // too.
    enableTools(own, own && numeric && state == 0);
    showWindow();
}

// An unusable id or an empty answer returns before any box is written, so the supplier entered so
// far stays.
void reparatur::setLieferant(const QString &id_lieferant) {
    const auto id = windows::parseId(Variant(id_lieferant.trimmed()));
    if (!id)
        return;
    const auto supplier =
        askServer(QStringLiteral("LieferantController"), QStringLiteral("getLieferant"),
                  {{QStringLiteral("id_lieferant"), QString::number(*id)}});
    if (!supplier->hasData)
        return;
    const suppliers::Supplier s = suppliers::fromRecord(*supplier->dataset);
    const std::pair<const char *, const QString *> fields[] = {
        {"lieferant_firma", &s.firma}, {"lieferant_strasse", &s.strasse},
        {"lieferant_plz", &s.plz},     {"lieferant_ort", &s.ort},
        {"lieferant_land", &s.land},   {"lieferant_telefon", &s.phone},
        {"lieferant_fax", &s.fax},     {"lieferantenid", &s.id},
        {"lieferant_email", &s.email}};
    for (const auto &[control, value] : fields)
        box(control)->setText(*value);
}

void reparatur::pickSupplier() {
    // The supplier list answers through setLieferant.
    ZTWindow::shared<Lieferanten>()->getlieferantenid(this);
}

void reparatur::pickRecipient() {
    // Without a request, or with one that brought no data, the present recipient is kept.
    const Module4::PickResult pick = Module4::selectKunde(true);
    if (pick.request && pick.request->hasData)
        fillRecipient(*pick.request->dataset);
}
