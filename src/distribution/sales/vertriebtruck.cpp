/*
 * Builds the form for one truck around truckBag_, the JSON object its actions read from and write
 * to. buildLayout creates the toolbar, the head fields, the date rows and five tabs, and
 * updateToolbar then enables them according to loadedOk_ and the order id in the bag. Whoever
 * changes either of these has to call updateToolbar again, as nothing else here adjusts the
 * controls. The pages for notes, documents and reminders and the order window are opened with ids
 * taken from the bag at the moment of the click.
 */
#include "distribution/sales/vertriebtruck.h"

#include "core/dialog.h"
#include "core/jsonbag.h"
#include "core/windows.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using forms::addRow;
using forms::lineBox;
using forms::Look;
using forms::withButton;

// The bag starts as an empty object and not as null, because pickMandant dereferences it.
VertriebTruck::VertriebTruck()
    : ZTWindow(QStringLiteral("VertriebTruck"), {11400, 7800})
    , truckBag_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Fahrzeug"));
    // Only the caption passes the translator.
    setTranslateOnLoad(false);
    // Must run before updateToolbar, which uses the actions and the tabs without checking them for
    // null.
    buildLayout();
    updateToolbar();
}

void VertriebTruck::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    save_ = forms::addButton(bar, QStringLiteral("save"), QStringLiteral("Speichern"), QIcon(),
                             QStringLiteral("Daten speichern"));
    order_ = forms::addButton(bar, QStringLiteral("order"), QStringLiteral("Bestellung"), QIcon(),
                              QStringLiteral("Bestellung des Fahrzeugs anzeigen"));
    vertriebfields::addPageButtons(bar, notes_, documents_, remind_);
    outer->addWidget(bar);

    // Above the tabs: model, chassis, maker's order, tenant and three dates.
    auto *head = new QGridLayout;
    vertriebfields::makeBoxes(this, Look::Locked,
                              {{&model_, "truckConfiguration__model"},
                               {&vin_, "vin"},
                               {&makeOrderNumber_, "makeOrderNumber"},
                               {&mandant_, "mandant"}});
    // The prefix "btn_" is more than a name: updateToolbar finds the buttons to lock by it. A form
    // button named otherwise would stay enabled without a loaded truck.
    QToolButton *mandantButton =
        forms::toolButton(this, QStringLiteral("btn_mandant"), QStringLiteral("..."));
    addRow(head, QStringLiteral("Fahrzeug"), model_);
    addRow(head, QStringLiteral("Fahrgestellnummer"), vin_);
    addRow(head, QStringLiteral("Bestellnummer"), makeOrderNumber_);
    addRow(head, QStringLiteral("Mandant"), withButton(this, mandant_, mandantButton));
    // Makes one date line: the name "deliveryDate" gives a box of that name and a button
    // "btn_deliveryDate" beside it. The last argument has to be a member, since the button's
    // handler goes on using it after this method has returned.
    const auto dateRow = [&](QGridLayout *grid, const char *name, const char *caption,
                             QLineEdit *&box) {
        box = lineBox(this, QString::fromLatin1(name), Look::Free);
        QToolButton *b = forms::toolButton(this, QStringLiteral("btn_") + QString::fromLatin1(name),
                                           QStringLiteral("..."));
        addRow(grid, QString::fromUtf8(caption), withButton(this, box, b));
        // box is itself a reference to the member, so the capture reaches the member and not
        // something local to this call.
        connect(b, &QToolButton::clicked, this, [this, &box] { pickDateInto(box); });
    };
    auto *dates = new QGridLayout;
    dateRow(dates, "firstRegistration", "Erstzulassung", firstRegistration_);
    dateRow(dates, "deliveryDate", "Auslieferung an Partner", deliveryDate_);
    dateRow(dates, "customerDeliveryDate", "Auslieferung an Endkunde", customerDeliveryDate_);
    auto *top = new QHBoxLayout;
    top->addLayout(head, 3);
    top->addLayout(dates, 2);
    outer->addLayout(top);

    tabs_ = vertriebfields::detailTabs(this);
    const auto page = [this](int n, const char *caption) {
        return vertriebfields::addPage(tabs_, n, caption);
    };
    truckConfig_ = vertriebfields::configPage(page(1, "Konfiguration"));

    QWidget *details = page(2, "Details");
    auto *dg = new QGridLayout(details);
    use_ = vertriebfields::choiceBox(details, QStringLiteral("orderDetails__use"),
                                     vertriebfields::useCaptions());
    addRow(dg, QStringLiteral("Verwendung"), use_);
    sellingPrice_ = new NumberEdit(details);
    sellingPrice_->setObjectName(QStringLiteral("orderDetails__sellingPrice"));
    addRow(dg, QStringLiteral("Vk netto Endkunde"), sellingPrice_);
    notice_ = forms::textBox(details, QStringLiteral("orderDetails__notice"), 4);
    addRow(dg, QStringLiteral("Anmerkung durch Partner"), notice_);
    // The row after the last one takes the spare height, so the fields stay at the top of the
    // page.
    dg->setRowStretch(dg->rowCount(), 1);

    QWidget *finance = page(3, "Finanzierung");
    auto *fl = new QVBoxLayout(finance);
    fl->addWidget(
        vertriebfields::leasingGroup(finance, Look::Free, isLeasing_, leasingBank_, leasingDate_));
    fl->addStretch(1);

    QWidget *guarantee = page(4, "Garantie");
    auto *gg = new QGridLayout(guarantee);
    // Uses the same helper as the dates in the head, so this button is locked along with theirs.
    dateRow(gg, "guaranteeEndDate", "Garantie bis", guaranteeEndDate_);
    gg->setRowStretch(gg->rowCount(), 1);

    QWidget *customer = page(5, "Endkunde");
    auto *cg = new QGridLayout(customer);
    salutation_ =
        vertriebfields::addCustomerPage(customer, cg, customer_, QStringLiteral("btn_customer"),
                                        {QStringLiteral("---"), QStringLiteral("Herr"),
                                         QStringLiteral("Frau"), QStringLiteral("Divers")});
    // Added after addCustomerPage has laid out its part, in the same grid, so it follows the
    // customer's fields.
    paymentGuarantee_ = new NumberEdit(customer);
    paymentGuarantee_->setObjectName(QStringLiteral("orderDetails__paymentGuarantee"));
    addRow(cg, QStringLiteral("Zahlungsgarantie durch Partner"), paymentGuarantee_);
    cg->setRowStretch(cg->rowCount(), 1);
    outer->addWidget(tabs_, 1);
    // Needs truckConfig_, which the first page has created above.
    initTruckConfigGrid();

    connect(save_, &QAction::triggered, this, &VertriebTruck::saveTruck);
    connect(order_, &QAction::triggered, this, &VertriebTruck::openOrder);
    connect(notes_, &QAction::triggered, this, &VertriebTruck::showNotes);
    connect(documents_, &QAction::triggered, this, &VertriebTruck::showDocuments);
    connect(remind_, &QAction::triggered, this, &VertriebTruck::showReminder);
    connect(mandantButton, &QToolButton::clicked, this, &VertriebTruck::pickMandant);
}

void VertriebTruck::initTruckConfigGrid() {
    vertriebfields::initConfigGrid(truckConfig_);
}

// The search for tool buttons covers all depths and so also meets those QToolBar makes for its own
// actions. These lack the prefix "btn_" and keep the state of their action.
void VertriebTruck::updateToolbar() {
    save_->setVisible(true);
    // Saving without a loaded truck would PATCH "qfleet/trucks/" without id.
    save_->setEnabled(loadedOk_);
    // Only an order id the server could answer for opens anything.
    const Variant orderId = resttree::value(truckBag_, QStringLiteral("orderId"));
    // Depends on the order id alone and not on loadedOk_. The id is trimmed before it is parsed,
    // so blanks around it do not lock the button; an empty bag has no order id to parse.
    order_->setEnabled(
        windows::parseId(Variant(resttree::shownText(orderId).trimmed())).has_value());
    for (QAction *a : {notes_, documents_, remind_})
        a->setEnabled(loadedOk_);
    // The form's buttons and pages work on a loaded truck only.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->objectName().startsWith(QLatin1String("btn_")))
            b->setEnabled(loadedOk_);
    // Disabling the tab widget disables its pages and the inputs on them as well, so they need no
    // handling one by one.
    tabs_->setEnabled(loadedOk_);
}

// Asks for the key before reading it; a null bag or an unknown key gives an empty Variant.
Variant VertriebTruck::getDataValue(const QString &key) const {
    return truckBag_ && truckBag_->Exists(key) ? truckBag_->Item(key) : Variant();
}

// Taken from the bag and not from the box, so the captions built with it follow the data.
QString VertriebTruck::vinText() const {
    return resttree::shownText(resttree::value(truckBag_, QStringLiteral("vin")));
}

void VertriebTruck::pickDateInto(QLineEdit *box) {
    const QString date = Module4::pickDate();
    // A cancelled picker leaves the box as it was.
    if (!date.isEmpty())
        box->setText(date);
}

// A cancelled choice changes nothing. Otherwise the choice goes to two places, the box with its
// tag and the bag, and both have to be kept in step. Nothing is sent to the server here.
void VertriebTruck::pickMandant() {
    const Variant chosen = Module4::selectMandant(this);
    if (!SelectionArray::isChosen(chosen))
        return;
    const QString label = SelectionArray::label(chosen);
    const Variant id = SelectionArray::id(chosen);
    mandant_->setText(label);
    setControlTag(mandant_, id.toString());
    bool ok = false;
    // toLongLong returns 0 for text that is no number, so the flag decides and not the value.
    const qint64 number = id.toString().toLongLong(&ok);
    // Keeps a numeric id a number in the JSON: "17" is stored as 17, while "A17" stays text.
    resttree::setValue(*truckBag_, QStringLiteral("mandant.id"),
                       ok ? Variant(number) : Variant(id.toString()));
    resttree::setValue(*truckBag_, QStringLiteral("mandant.label"), label);
}

// Reads the order id afresh on each call, so it follows a change of the bag. The window title goes
// along as the last argument.
void VertriebTruck::openOrder() {
    resttree::openRecord(QStringLiteral("new:VertriebBestellung"), QStringLiteral("showOrder"),
                         resttree::value(truckBag_, QStringLiteral("orderId")), windowTitle());
}

void VertriebTruck::showNotes() {
    // Without a record id the click has no effect. Notes, documents and reminders share this
    // pattern and the object type "qfleet_truck"; they differ only in the kind of page and its
    // caption, so a change to the type has to be made in all three.
    if (const auto id = resttree::recordId(truckBag_))
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Notes,
                                       QStringLiteral("qfleet_truck"), *id,
                                       QStringLiteral("Notizen zu Fahrzeug"), vinText());
}

void VertriebTruck::showDocuments() {
    if (const auto id = resttree::recordId(truckBag_))
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Documents,
                                       QStringLiteral("qfleet_truck"), *id,
                                       QStringLiteral("Dokumente zu Fahrzeug"), vinText());
}

void VertriebTruck::showReminder() {
    // The id is optional and may be dereferenced only inside this condition.
    if (const auto id = resttree::recordId(truckBag_))
        vertriebfields::showObjectPage(vertriebfields::ObjectPage::Reminder,
                                       QStringLiteral("qfleet_truck"), *id,
                                       QStringLiteral("Merkzettel Fahrzeug"), vinText());
}
