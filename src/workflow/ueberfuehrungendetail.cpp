// Creating, loading, saving, cancelling and printing a transfer order, and
// the reactions of its option groups.

#include "workflow/ueberfuehrungendetail.h"

#include "common/replyrecords.h"
#include "core/betraganzeige.h"
#include "core/session.h"
#include "core/valuechecks.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "masterdata/lieferanten.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"
#include "workflow/adressen.h"
#include "workflow/ordersave.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace forms;

namespace {

const QString kModule = QStringLiteral("UeberfuehrungController");
// The boxes a user may type into for an outside vehicle. fahrzeug_fznr is left out: it is filled
// from a picked vehicle and cleared separately.
const QStringList kVehicleBoxes = {
    QStringLiteral("fahrzeug_hersteller"), QStringLiteral("fahrzeug_modell"),
    QStringLiteral("fahrzeug_typ"), QStringLiteral("fahrzeug_kategorie"),
    QStringLiteral("fahrzeug_kennzeichen")};
// The company block as a whole. setOwnCompany and setLieferant write the same six boxes, so a new
// one has to be added there as well.
const QStringList kCompanyBoxes = {QStringLiteral("firma"),
                                   QStringLiteral("strasse"),
                                   QStringLiteral("plz"),
                                   QStringLiteral("ort"),
                                   QStringLiteral("transfer_firma_telefon"),
                                   QStringLiteral("transfer_firma_email")};

QString setting(const char *key) {
    return settingsStore().text(QLatin1String(key));
}

// "compares greater than '0' as text": an id was taken.
bool supplierTaken(const QString &tag) {
    // Empty and "0" give false, "17" gives true. The comparison is by characters, so "-1" is false
    // too, as the minus sign sorts before the digit.
    return tag.compare(QLatin1String("0")) > 0;
}

} // namespace

// Null when no line edit has that name. Most callers use the result directly, so the names must
// match the form; text() is the tolerant way to read.
QLineEdit *UeberfuehrungenDetail::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

// A missing box reads like an empty one, so a check for a required field fails in both cases.
QString UeberfuehrungenDetail::text(const QString &name) const {
    QLineEdit *e = box(name);
    return e ? e->text() : QString();
}

// Index 1 is the outside vehicle and index 0 the own one, the same numbers vehicleKindChosen takes
// as kind.
bool UeberfuehrungenDetail::isExternalVehicle() const {
    return truckExtern_[1]->isChecked();
}

// The other way round from the vehicle: here index 0 is the outside company and index 1 the own
// one, as in companyKindChosen.
bool UeberfuehrungenDetail::isExternalCompany() const {
    return isIntern_[0]->isChecked();
}

// While the order is open, the company block and the supplier button are hidden. Their contents
// stay, so unticking brings them back unchanged.
void UeberfuehrungenDetail::showCompany() {
    company_->setVisible(!isOpen_->isChecked());
    supplierButton_->setVisible(!isOpen_->isChecked());
}

// Grey only for the exact text "0"; any other text, an empty one included, turns green.
void UeberfuehrungenDetail::showCounter(QLineEdit *counter) {
    setBackground(counter, counter->text() == u"0" ? kGrey : kGreen);
}

// Buttons and their counters are switched together, so no counter stands without its button.
void UeberfuehrungenDetail::setWorkButtons(bool visible) {
    for (const char *caption : {"Notizen", "Dokumente"})
        buttons_.value(QLatin1String(caption))->setVisible(visible);
    box(QStringLiteral("num_notices"))->setVisible(visible);
    box(QStringLiteral("num_documents"))->setVisible(visible);
}

void UeberfuehrungenDetail::vehicleKindChosen(int kind) {
    QLineEdit *vehicleId = box(QStringLiteral("id_fahrzeug"));
    // A filled id box marks the vehicle as picked. Choosing "own" (0) again with a picked vehicle
    // therefore keeps it, and choosing "outside" (1) again keeps typed data; only a real change of
    // kind clears.
    const bool picked = !vehicleId->text().isEmpty();
    // An outside vehicle drops a picked one; an own one drops typed data.
    if ((kind == 1 && picked) || (kind == 0 && !picked)) {
        // Text and tag both have to go: this method judges by the text, save() by the tag.
        vehicleId->clear();
        setControlTag(vehicleId, QString());
        box(QStringLiteral("fahrzeug_fznr"))->clear();
        for (const QString &name : kVehicleBoxes)
            box(name)->clear();
    }
    // Typing is possible only for an outside vehicle on an order that was not loaded from the
    // server. A picked vehicle's data comes from its record and stays locked.
    for (const QString &name : kVehicleBoxes)
        setLocked(box(name), kind == 0 || storedOrder_);
    vehicleButton_->setVisible(kind == 0 && !storedOrder_);
}

// The address and phone come from the tenant's settings, but the mail address is that of the user.
void UeberfuehrungenDetail::setOwnCompany() {
    box(QStringLiteral("firma"))->setText(setting("Mandant:mandant_firma"));
    box(QStringLiteral("strasse"))->setText(setting("Mandant:strasse"));
    box(QStringLiteral("plz"))->setText(setting("Mandant:plz"));
    box(QStringLiteral("ort"))->setText(setting("Mandant:ort"));
    box(QStringLiteral("transfer_firma_telefon"))->setText(setting("Mandant:telefon"));
    box(QStringLiteral("transfer_firma_email"))->setText(setting("user:email"));
}

// Kind 1 is the own company: the supplier is dropped and the block filled from the settings. Kind
// 0 is an outside one: the block is emptied for a supplier still to be picked.
void UeberfuehrungenDetail::companyKindChosen(int kind) {
    QLineEdit *supplier = box(QStringLiteral("id_lieferant"));
    if (kind == 1) {
        supplier->clear();
        setControlTag(supplier, QStringLiteral("0"));
        setOwnCompany();
        return;
    }
    // With a supplier already taken, say tag "17", the block shows that supplier's data and must
    // survive the switch. With "0" it holds the own company's data, which is cleared below.
    if (supplierTaken(controlTag(supplier)))
        return;
    setControlTag(supplier, QStringLiteral("0"));
    for (const QString &name : kCompanyBoxes)
        box(name)->clear();
}

// A customer record and an address-book row carry the same address fields;
// only the phone is named otherwise ("tel", "telefon"), which the reader
// takes either way.
void UeberfuehrungenDetail::fillAddress(const QString &prefix, const Recordset &rs) {
    const customers::Customer c = customers::fromRecord(rs);
    // The prefix selects the block: "transfer_von_" writes transfer_von_firma, "transfer_nach_"
    // writes transfer_nach_firma. All six boxes are overwritten, so a field empty in the record
    // also empties its box.
    box(prefix + QStringLiteral("firma"))->setText(c.firma);
    box(prefix + QStringLiteral("strasse"))->setText(c.street);
    box(prefix + QStringLiteral("plz"))->setText(c.plz);
    box(prefix + QStringLiteral("ort"))->setText(c.ort);
    box(prefix + QStringLiteral("email"))->setText(c.email);
    box(prefix + QStringLiteral("telefon"))->setText(c.phone);
}

// Sets up a new order in two stages: first the defaults every order gets, then whatever the caller
// passed. The contract is independent, but the two customers are reached only when a vehicle was
// given and the server found it.
void UeberfuehrungenDetail::createUeberfuehrung(const Variant &vehicle, const Variant &contract,
                                                const Variant &deliverTo,
                                                const Variant &collectFrom) {
    showWindow();
    // The option groups are set before any box is filled, because their reactions clear or fill
    // vehicle and company boxes and could wipe data entered earlier.
    truckExtern_[0]->setChecked(true);
    isIntern_[1]->setChecked(true);
    isOpen_->setChecked(true);
    // Called directly, since setChecked signals nothing when the state was already the same.
    showCompany();
    // Notes, documents, printing and cancelling all need an order id, which exists only after the
    // first save.
    setWorkButtons(false);
    for (const char *caption : {"Drucken", "Stornieren"})
        buttons_.value(QLatin1String(caption))->setVisible(false);
    vehicleButton_->setVisible(true);

    box(QStringLiteral("datum"))
        ->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // In this box and the next the text holds a name and the tag the id. mayWork() relies on both
    // for the tenant.
    QLineEdit *tenant = box(QStringLiteral("id_mandant"));
    tenant->setText(setting("Mandant:Mandant"));
    setControlTag(tenant, setting("Mandant:Mandantid"));
    QLineEdit *clerk = box(QStringLiteral("id_user"));
    clerk->setText(setting("User:name"));
    setControlTag(clerk, setting("user:id"));
    QLineEdit *supplier = box(QStringLiteral("id_lieferant"));
    supplier->setText(QStringLiteral("0"));
    // Tag "0" means that no supplier is taken, which is what supplierTaken() tests.
    setControlTag(supplier, QStringLiteral("0"));
    setOwnCompany();

    // A variant can hold an empty string without being empty or null itself, so both are checked.
    // The same is done for the vehicle and the customers.
    if (!contract.isEmptyOrNull() && !contract.toString().isEmpty()) {
        QLineEdit *rental = box(QStringLiteral("id_mietvertrag"));
        rental->setText(contract.toString());
        setControlTag(rental, contract.toString());
    }
    if (vehicle.isEmptyOrNull() || vehicle.toString().isEmpty())
        return;
    const auto fz = askServer(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                              {{QStringLiteral("id_fahrzeug"), vehicle.toString()}});
    if (!fz->hasData)
        return;
    showVehicle(*fz->dataset);

    // The first customer receives the vehicle (nach), the second hands it over (von). Pointers
    // avoid copying the variants.
    const std::pair<const Variant *, QString> customers[] = {
        {&deliverTo, QStringLiteral("transfer_nach_")},
        {&collectFrom, QStringLiteral("transfer_von_")}};
    for (const auto &[customer, prefix] : customers) {
        // A customer not given, or not found below, leaves that address blank and does not stop
        // the other one.
        if (customer->isEmptyOrNull() || customer->toString().isEmpty())
            continue;
        const auto k = askServer(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                                 {{QStringLiteral("id_kunde"), customer->toString()}});
        if (k->hasData)
            fillAddress(prefix, *k->dataset);
    }
}

// Compares the tenant of the order on screen with the current one by id, and asks for the right to
// act for others only when they differ. It reads the form, so the order has to be filled in first.
bool UeberfuehrungenDetail::mayWork() const {
    QLineEdit *tenant = box(QStringLiteral("id_mandant"));
    if (controlTag(tenant) == setting("Mandant:mandantid"))
        return true;
    return Module4::hasVertretungsberechtigung(Variant(tenant->text()));
}

// Loads a stored order into the form and then sets buttons and locks to match it. When nothing is
// found, the form is not touched.
void UeberfuehrungenDetail::showUeberfuehrung(qint64 id) {
    showWindow();
    const auto order = askServer(kModule, QStringLiteral("getUeberfuehrung"),
                                 {{QStringLiteral("id"), QString::number(id)}});
    if (!order->hasData) {
        // The window keeps what it shows; an empty answer is said here. A
        // window opened for that order alone has nothing to show and closes.
        if (!order->failureShown)
            ZTBox().show(QStringLiteral("Die Überführung %1 wurde nicht gefunden.").arg(id),
                         ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        // An empty id box means the window holds no earlier order worth keeping open.
        if (text(QStringLiteral("id")).isEmpty())
            closeWindow();
        return;
    }
    // Set before the form is filled: the vehicle group's reaction reads it and would otherwise
    // unlock the boxes of an outside vehicle.
    storedOrder_ = true;
    // The option groups react while the form fills; a second pass leaves
    // the stored order's own vehicle, supplier and company on screen.
    order->fillForm(this);
    order->fillForm(this);
    // An order of no rental contract shows none, not the id 0.
    if (QLineEdit *rental = box(QStringLiteral("id_mietvertrag"));
        !windows::parseId(Variant(controlTag(rental).trimmed())))
        rental->clear();
    // The vehicle of a stored order is fixed, so the button and the choice of kind disappear.
    vehicleButton_->hide();
    for (QRadioButton *r : truckExtern_)
        r->hide();
    // Locks the boxes here as well, since the group's reaction does so only if filling the form
    // actually changed the choice.
    for (const QString &name : kVehicleBoxes)
        setLocked(box(name), true);

    // Needs the tenant box as filled from the reply; any earlier it would judge the previous
    // content.
    mayWork_ = mayWork();
    const bool deleted = order->dataset->text(QStringLiteral("is_deleted")).trimmed() == u"1";
    buttons_.value(QStringLiteral("Stornieren"))->setVisible(mayWork_ && !deleted);
    setWorkButtons(mayWork_);
    buttons_.value(QStringLiteral("Drucken"))->setVisible(true);
    buttons_.value(QStringLiteral("Speichern"))->setVisible(mayWork_);
    // The open tick has come from the stored order by now, so the company block is matched to it.
    showCompany();
}

// Takes the supplier chosen in the list. An id that can't be parsed or a supplier without data
// changes nothing, so the earlier choice stays.
void UeberfuehrungenDetail::setLieferant(const QString &id) {
    const auto parsed = windows::parseId(Variant(id.trimmed()));
    if (!parsed)
        return;
    const auto supplier =
        askServer(QStringLiteral("LieferantController"), QStringLiteral("getLieferant"),
                  {{QStringLiteral("id_lieferant"), QString::number(*parsed)}});
    if (!supplier->hasData)
        return;
    const suppliers::Supplier s = suppliers::fromRecord(*supplier->dataset);
    // Has to come before the company boxes are written: while no supplier is taken, the reaction
    // to this choice empties them.
    isIntern_[0]->setChecked(true);
    QLineEdit *supplierId = box(QStringLiteral("id_lieferant"));
    supplierId->setText(QString::number(*parsed));
    // The tag is what save() and companyKindChosen() test, so the text alone would not count as a
    // chosen supplier.
    setControlTag(supplierId, QString::number(*parsed));
    box(QStringLiteral("firma"))->setText(s.firma);
    box(QStringLiteral("strasse"))->setText(s.strasse);
    box(QStringLiteral("plz"))->setText(s.plz);
    box(QStringLiteral("ort"))->setText(s.ort);
    box(QStringLiteral("transfer_firma_telefon"))->setText(s.phone);
    box(QStringLiteral("transfer_firma_email"))->setText(s.email);
}

void UeberfuehrungenDetail::pickVehicle() {
    const Module4::PickResult pick = Module4::selectFahrzeug(true, Variant(), Variant(true));
    // No request or no data leaves the present vehicle in place.
    if (!pick.request || !pick.request->hasData)
        return;
    showVehicle(*pick.request->dataset);
}

// Shared by picking a vehicle and by a new order that starts from one. The id goes into text and
// tag, because vehicleKindChosen reads the first and save() the second.
void UeberfuehrungenDetail::showVehicle(const Recordset &rs) {
    QLineEdit *vehicleId = box(QStringLiteral("id_fahrzeug"));
    vehicleId->setText(rs.text(QStringLiteral("id")));
    setControlTag(vehicleId, rs.text(QStringLiteral("id")));
    // Record field and box differ only by the prefix: "typ" goes to fahrzeug_typ.
    for (const char *field : {"fznr", "hersteller", "modell", "typ", "kategorie", "kennzeichen"})
        box(QStringLiteral("fahrzeug_") + QLatin1String(field))
            ->setText(rs.text(QLatin1String(field)));
}

void UeberfuehrungenDetail::pickDate() {
    // A cancelled calendar leaves the date as it was.
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        box(QStringLiteral("transfer_date"))->setText(date);
}

void UeberfuehrungenDetail::pickAddress(bool from) {
    const auto found = Adressen::getAdresse();
    // The record is read at its current position, so besides a missing answer an empty set (eof)
    // also ends here, with the address unchanged.
    if (!found || !found->hasData || !found->dataset || found->dataset->eof())
        return;
    fillAddress(from ? QStringLiteral("transfer_von_") : QStringLiteral("transfer_nach_"),
                *found->dataset);
}

void UeberfuehrungenDetail::pickSupplier() {
    // The supplier list answers through setLieferant.
    ZTWindow::shared<Lieferanten>()->getlieferantenid(this);
}

// Checks the form from vehicle to amounts, stops at the first refusal, then saves and shows the
// order as the server returned it. Nothing is sent before all checks have passed.
void UeberfuehrungenDetail::save() {
    // Returns nothing, so "return refuse(...)" shows the message and leaves save() in one
    // statement.
    const auto refuse = [](const QString &message) {
        ZTBox().show(message, ZTBox::vbOKOnly, QStringLiteral("Fehler"));
    };
    // An own vehicle is known by its id in the tag, and neither an empty tag nor "0" is one. An
    // outside vehicle has no id and is checked by its typed data instead.
    if (!isExternalVehicle()) {
        const QString tag = controlTag(box(QStringLiteral("id_fahrzeug")));
        if (tag.isEmpty() || tag == u"0")
            return refuse(QStringLiteral("Bitte wählen Sie ein Fahrzeug aus"));
    } else {
        // Unlike the other checks, this one gathers all gaps: without model and type, a single
        // message shows two lines.
        QString missing;
        const std::pair<const char *, const char *> needed[] = {
            {"fahrzeug_kennzeichen", "Bitte erfassen Sie das Fahrzeug-Kennzeichen"},
            {"fahrzeug_hersteller", "Bitte erfassen Sie den Hersteller"},
            {"fahrzeug_modell", "Bitte erfassen Sie das Modell"},
            {"fahrzeug_typ", "Bitte erfassen Sie den Typ"}};
        for (const auto &[name, line] : needed)
            if (text(QLatin1String(name)).isEmpty())
                missing += shell::translate(QString::fromUtf8(line)) + QStringLiteral("\r\n");
        if (!missing.isEmpty())
            return refuse(missing);
    }
    if (text(QStringLiteral("transfer_date")).isEmpty())
        return refuse(QStringLiteral("Bitte wählen Sie ein Überführungsdatum aus"));
    // A supplier is required only when the order is not open and goes to an outside company. The
    // own company has tag "0" as well, which is why the kind is tested first.
    if (!isOpen_->isChecked() && isExternalCompany() &&
        !supplierTaken(controlTag(box(QStringLiteral("id_lieferant")))))
        return refuse(QStringLiteral("Bitte wählen Sie eine Überführungsfirma aus"));
    // Only the four parts of the postal address are required. The first empty one ends the check,
    // so the message appears once however many are missing; phone and mail may stay blank.
    for (const char *field : {"firma", "strasse", "plz", "ort"})
        if (text(QStringLiteral("transfer_von_") + QLatin1String(field)).isEmpty())
            return refuse(QStringLiteral("Bitte erfassen Sie die Abholadresse"));
    for (const char *field : {"firma", "strasse", "plz", "ort"})
        if (text(QStringLiteral("transfer_nach_") + QLatin1String(field)).isEmpty())
            return refuse(QStringLiteral("Bitte erfassen Sie die Lieferadresse"));
    if (!Module4::noNegatives(
            {{box(QStringLiteral("kosten")), "Die Kosten dürfen nicht negativ sein."},
             {box(QStringLiteral("betrag")),
              "Der weiter zu berechnende Betrag darf nicht negativ sein."}}))
        return;
    // As with the negative amounts above, a false result just ends the save; no message is added
    // here.
    if (!Module4::betragsfelderLesbar(this))
        return;

    // Only a save that answered with data has an order to print or cancel.
    const auto saved = workflow::saveOrder(
        this, nullptr, kModule, QStringLiteral("doSaveUeberfuehrung"),
        QStringLiteral("Die Überführung wurde nicht gespeichert: die Antwort des Servers "
                       "enthält keine Nummer."));
    if (!saved)
        return;
    const auto &c = saved->reply;
    // Printing, notes and documents take the order id from this box, so it is set before their
    // buttons appear.
    box(QStringLiteral("id"))->setText(QString::number(saved->id));
    box(QStringLiteral("auftragsnummer"))
        ->setText(c->dataset->text(QStringLiteral("auftragsnummer")));
    c->fillForm(this);
    // Filled twice for the same reason as in showUeberfuehrung: the option groups react during the
    // first pass and may overwrite boxes.
    c->fillForm(this);
    const bool deleted = c->dataset->text(QStringLiteral("is_deleted")).trimmed() == u"1";
    // The reply decides whether the order can still be cancelled, not the state before the save.
    buttons_.value(QStringLiteral("Stornieren"))->setVisible(!deleted);
    buttons_.value(QStringLiteral("Drucken"))->setVisible(true);
    setWorkButtons(true);
}

// Cancels the order after a question and closes the window once the server has answered with data.
void UeberfuehrungenDetail::storno() {
    if (ZTBox().show(QStringLiteral("Soll diese Überführung wirklich storniert werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Stornieren?")) != ZTBox::vbOK)
        return;
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, kModule, QStringLiteral("doStornoUeberfuehrung"));
    // The whole form is sent along, not just the id as in print().
    c->addParameterFromForm(this);
    c->process();
    // Without data the window stays open and keeps its content.
    if (c->hasData)
        closeWindow();
}

void UeberfuehrungenDetail::print() {
    // Order number 4711 gives Ueberfuehrung_4711.pdf when the word is not translated. The name is
    // cleaned as a whole, because both the translation and the number may hold characters a file
    // name can't.
    const QString name =
        Druckmodul::safeFileName(shell::translate(QStringLiteral("Ueberfuehrung")) + u'_' +
                                 text(QStringLiteral("auftragsnummer")) + QStringLiteral(".pdf"));
    // The server creates the document from the stored order, found by its id, so changes not yet
    // saved are not in it. The letterhead comes from the settings.
    PDFPrinter::create()->openControllerActionPdf(
        kModule, QStringLiteral("doPrintAuftrag"),
        QStringLiteral("id=") + text(QStringLiteral("id")), name,
        settingsStore().value(QStringLiteral("Formulare:Ueberfuehrung:Briefpapier")), QString(),
        false, QString());
}

// The flag chooses documents or notes; both modules get the same parameters. The id identifies the
// order, while the order number appears only in the title.
void UeberfuehrungenDetail::showNotes(bool documents) {
    shell::showWebModule(
        {.module = documents ? QStringLiteral("DocumentsController")
                             : QStringLiteral("NoticesController"),
         .action = QStringLiteral("doShow"),
         .modal = true,
         .params = QStringLiteral("object=ueberfuehrung&object_id=") + text(QStringLiteral("id")),
         .title = shell::translate(documents ? QStringLiteral("Dokumente zu Überführung")
                                             : QStringLiteral("Notizen zu Überführung")) +
                  u' ' + text(QStringLiteral("auftragsnummer")),
         .sharedWindow = true});
}
