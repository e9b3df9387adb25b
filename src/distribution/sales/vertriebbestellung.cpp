/*
 * Builds the window for a truck order and gives access to the loaded record. The constructor
 * creates the toolbar, the locked header and six tab pages, and then lets updateToolbar decide on
 * the buttons. orderBag_ holds the order for the whole window: the getters, the export and the
 * calls that open the offer or the truck all read from it. recordLoaded_ tells whether it holds a
 * loaded order. Widgets must exist before the init methods and connections at the end of
 * buildLayout use them.
 */
#include "distribution/sales/vertriebbestellung.h"

#include "core/jsonbag.h"
#include "core/windows.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebexport.h"
#include "distribution/vertriebfields.h"
#include "net/module4_rights.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/inputguard.h"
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
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using forms::addRow;
using forms::lineBox;
using forms::Look;

namespace {

// A box with a button behind it in one row.
QWidget *boxWithButton(QWidget *parent, QLineEdit *box, QToolButton *button) {
    return forms::withButton(parent, box, button);
}

// The caption is read as UTF-8 because it may hold umlauts, while the object name has to stay
// within Latin-1. The parent owns the button.
QToolButton *textButton(QWidget *parent, const char *name, const char *caption) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    return b;
}

} // namespace

// orderBag_ starts as a fresh bag instead of a null pointer, so code that reads it before the
// first load finds no key.
VertriebBestellung::VertriebBestellung()
    : ZTWindow(QStringLiteral("VertriebBestellung"), {12600, 9600})
    , orderBag_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Neufahrzeug Bestellung"));
    // Only the caption and the texts named as translated pass the translator.
    setTranslateOnLoad(false);
    setControlTag(this, QStringLiteral("qfleet_order"));
    buildLayout();
    // Has to follow buildLayout, which creates the toolbar actions.
    updateToolbar();
}

// Finds a toolbar action by its object name, searching child widgets recursively, and returns null
// for an unknown key. The keys in the tool table of buildLayout are thus what callers must pass;
// renaming one there breaks its lookups here.
QAction *VertriebBestellung::button(const QString &key) const {
    return findChild<QAction *>(key);
}

// Creates widgets in the order toolbar, header, tab pages, then sets up the grids, and connects
// the signals last. The members assigned here are used without null checks further down, so moving
// a block can make a later line work on a pointer that isn't set yet.
void VertriebBestellung::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    struct Tool {
        const char *key, *caption, *toolTip;
        std::function<void()> run;
    };
    // The order of the entries is the order of the buttons on the toolbar. A null tool tip is
    // turned into an empty string in the loop below.
    const Tool tools[] = {
        {"save", "Speichern", "Daten speichern", [this] { saveOrder(); }},
        {"new", "Neu", nullptr, nullptr},
        {"confirm", "Bestätigen", nullptr, [this] { confirmOrder(); }},
        {"reject", "Ablehnen", nullptr, [this] { rejectOrder(); }},
        {"storno", "Stornieren", nullptr, [this] { stornoOrder(); }},
        {"close", "Abschließen", nullptr, [this] { completeOrder(); }},
        {"keys", "Abholung", "Abholberechtigung für Partner im Hub erteilen",
         [this] { grantHandoverPermission(); }},
        {"zuv", "ZUV erfassen", "Bestellung bei Hersteller erfassen",
         [this] { enterZuvNumbers(); }},
        {"invoice", "Rechnung", nullptr, [this] { makeInvoice(); }},
        {"print", "Drucken", nullptr, [this] { printConfirmation(); }},
        {"notes", "Notizen", nullptr, [this] { showNotes(); }},
        {"documents", "Dokumente", nullptr, [this] { showDocuments(); }},
        {"remind", "Wiedervorlage", nullptr, [this] { showReminder(); }},
        {"export", "Export", nullptr, [this] { exportOrder(); }},
    };
    for (const Tool &t : tools) {
        QAction *a =
            forms::addButton(bar, QString::fromLatin1(t.key), QString::fromUtf8(t.caption), QIcon(),
                             t.toolTip ? QString::fromUtf8(t.toolTip) : QString());
        // Status steps show only once an order says which apply.
        a->setVisible(false);
        // An empty std::function, as in the "new" entry, must not be connected: calling it on a
        // click would throw std::bad_function_call.
        if (t.run)
            connect(a, &QAction::triggered, this, t.run);
    }
    outer->addWidget(bar);

    // The header: order, dealer and vehicle, made in the order of the tab key.
    vertriebfields::makeBoxes(this, Look::Locked,
                              {{&orderNumber_, "orderNumber"},
                               {&date_, "date"},
                               {&clerk_, "clerk"},
                               {&clerkEmail_, "clerkEmail"},
                               {&status_, "status"},
                               {&orderMandant_, "idOrderMandant"},
                               {&dealerStreet_, "dealerStreet"},
                               {&dealerZip_, "dealerZip"},
                               {&dealerCity_, "dealerCity"},
                               {&model_, "truckConfiguration__model"}});
    btnTruck_ = textButton(this, "btnTruck", "?");
    // Takes the boxes that makeBoxes has just stored in the members, so it must come after that
    // call. The layout may differ from the tab order: clerk_ is created third but shown fifth.
    outer->addLayout(
        vertriebfields::headerGrid(this, {{"Bestell-Nr.", orderNumber_},
                                          {"Datum", date_},
                                          {"Bestellt durch", orderMandant_},
                                          {"Aktueller Bestellstatus", status_},
                                          {"Sachbearbeiter Händler", clerk_},
                                          {"E-Mail", clerkEmail_},
                                          {"Strasse", dealerStreet_},
                                          {"PLZ", dealerZip_},
                                          {"Ort", dealerCity_},
                                          {"Fahrzeug", boxWithButton(this, model_, btnTruck_)}}));

    tabs_ = vertriebfields::detailTabs(this);
    const auto page = [this](int n, const char *caption, const char *key) {
        QWidget *w = vertriebfields::addPage(tabs_, n, caption);
        // The key lets code recognise a page without relying on its caption or position. Pages
        // passed with nullptr get no tab data here, so a reader of the data must expect an empty
        // value.
        if (key)
            tabs_->tabBar()->setTabData(tabs_->indexOf(w), QString::fromLatin1(key));
        return w;
    };

    buildDetailsPage(page(1, "Bestellung Details", "details"));
    // The page numbers passed to the helper start at 1 but tab indexes at 0, so this is the
    // details page just built.
    tabs_->setTabToolTip(0, QStringLiteral("Detaillierte Informationen zur Bestellung"));

    QWidget *config = page(2, "Fahrzeug-Konfiguration", nullptr);
    auto *cl = new QGridLayout(config);
    guaranteeMonths_ = new NumberEdit(config);
    guaranteeMonths_->setObjectName(QStringLiteral("vehicleGuaranteeMonth"));
    guaranteeMonths_->setToolTip(QStringLiteral("Garantie in Monaten"));
    auto *guarantee = new QHBoxLayout;
    guarantee->addWidget(new QLabel(QStringLiteral("Garantie"), config));
    guarantee->addWidget(guaranteeMonths_);
    guarantee->addWidget(new QLabel(QStringLiteral("Monate"), config));
    guarantee->addStretch(1);
    cl->addLayout(guarantee, 0, 0);
    truckConfig_ = forms::plainGrid(config, QStringLiteral("truckConfig"));
    cl->addWidget(truckConfig_, 1, 0);
    cl->setRowStretch(1, 1);

    QWidget *production = page(3, "Produktionsdaten", nullptr);
    auto *pg = new QGridLayout(production);
    makeOfferNumber_ = lineBox(production, QStringLiteral("makeOfferNumber"), Look::Locked);
    makeOrderNumber_ = lineBox(production, QStringLiteral("makeOrderNumber"), Look::Locked);
    addRow(pg, QStringLiteral("Angebotsnummer"), makeOfferNumber_);
    addRow(pg, QStringLiteral("Bestellnummer"), makeOrderNumber_);
    const std::pair<const char *, const char *> infos[] = {
        {"entity", "Fahrzeug-Typ"},
        {"color", "Farbe"},
        {"equipment", "Ausstattung"},
        {"status", "Status"},
        {"amendStatus", "Änderungsstatus"},
        {"vin", "VIN"},
        {"productionPlanDate", "geplante Produktion"},
        {"productionMonth", "Produktions-Monat"},
        {"deliveryLocation", "Auslieferung in"},
        {"deliveryType", "Liefermethode"}};
    // These boxes aren't kept in members, so the object name is the handle for finding them again,
    // for example "orderProductionInfo__vin". The prefix also keeps the "status" box here apart
    // from the one in the header.
    for (const auto &[key, caption] : infos)
        addRow(pg, QString::fromUtf8(caption),
               lineBox(production, QStringLiteral("orderProductionInfo__") + QLatin1String(key),
                       Look::Locked));
    // rowCount() is the index just past the last row, so this empty row takes up the spare height
    // and the boxes stay together at the top.
    pg->setRowStretch(pg->rowCount(), 1);

    buildDeliveryPage(page(4, "Auslieferung", nullptr));

    QWidget *calc = page(5, "Kalkulation", "calculation");
    auto *kl = new QVBoxLayout(calc);
    kalkulation_ = new KalkulationPanel(KalkulationPanel::Mode::Bestellung, calc);
    kl->addWidget(kalkulation_, 1);
    auto *offerRow = new QHBoxLayout;
    btnShowOffer_ = textButton(calc, "btnShowOffer", "Angebot");
    btnShowOffer_->setToolTip(QStringLiteral("Angebot des Händlers an Endkunden öffnen"));
    offerRow->addStretch(1);
    offerRow->addWidget(btnShowOffer_);
    kl->addLayout(offerRow);

    QWidget *invoice = page(6, "Abrechnung", "invoice");
    auto *il = new QGridLayout(invoice);
    paymentCondition_ = lineBox(invoice, QStringLiteral("paymentCondition"), Look::Free);
    QToolButton *conditionButton =
        forms::toolButton(invoice, QStringLiteral("btnPaymentCondition"), QStringLiteral("..."));
    addRow(il, QStringLiteral("Zahlungsbedingung"),
           boxWithButton(invoice, paymentCondition_, conditionButton));
    paymentStatus_ = new QComboBox(invoice);
    paymentStatus_->setObjectName(QStringLiteral("paymentStatus"));
    paymentStatus_->addItems({QStringLiteral("Nicht berechnet"), QStringLiteral("Berechnet"),
                              QStringLiteral("Bezahlt")});
    // Filling an empty QComboBox selects its first entry. Without this reset the window would show
    // "Nicht berechnet" before an order has said so.
    paymentStatus_->setCurrentIndex(-1);
    addRow(il, QStringLiteral("Rechnungsstatus"), paymentStatus_);
    invoiceList_ = new QTreeWidget(invoice);
    invoiceList_->setObjectName(QStringLiteral("invoiceList"));
    invoiceList_->setRootIsDecorated(false);
    il->addWidget(invoiceList_, il->rowCount(), 0, 1, 2);
    // The list has just been added and counts as a row, so rowCount() - 1 is its own row and the
    // list grows with the window. On the production page the stretch goes to an empty row instead.
    il->setRowStretch(il->rowCount() - 1, 1);
    outer->addWidget(tabs_, 1);

    // The set-up calls from here on need the finished pages: truckConfig_ and invoiceList_ come
    // from the code above, and deliveryPositions_ from buildDeliveryPage.
    vertriebfields::initConfigGrid(truckConfig_);
    initDeliveryGrid();
    // Hidden at the start, like the toolbar buttons, as there is no order yet whose truck could be
    // opened.
    btnTruck_->setVisible(false);
    initInvoiceList();

    connect(btnTruck_, &QToolButton::clicked, this, &VertriebBestellung::openTruck);
    connect(btnShowOffer_, &QToolButton::clicked, this, &VertriebBestellung::openOffer);
    connect(conditionButton, &QToolButton::clicked, this,
            &VertriebBestellung::pickPaymentCondition);
    connect(invoiceList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (invoiceList_->topLevelItemCount() == 0 || !item)
            return;
        // The row's tag identifies the invoice to open. The window name has no "new:" prefix here,
        // unlike in openOffer and openTruck.
        resttree::openRecord(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                             Variant(itemTag(item)), windowTitle());
    });
}

// Fills the page it is given and returns the same pointer. Everything on it is for display: line
// edits are locked, the choice boxes and the check box are disabled, and the notice is read-only.
QWidget *VertriebBestellung::buildDetailsPage(QWidget *page) {
    auto *outer = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *top = new QGridLayout;
    use_ = vertriebfields::choiceBox(page, QStringLiteral("orderDetails__use"),
                                     vertriebfields::useCaptions());
    // Shown, never sent back by this window.
    use_->setEnabled(false);
    addRow(top, QStringLiteral("Geplante Verwendung"), use_);
    sellingPrice_ = new NumberEdit(page);
    sellingPrice_->setObjectName(QStringLiteral("orderDetails__sellingPrice"));
    // This box lies outside frmEndkunde_, so the locking loop further down doesn't reach it.
    forms::setLocked(sellingPrice_, true);
    addRow(top, QStringLiteral("Verkaufspreis Endkunde"), sellingPrice_);
    pricePartner_ = lineBox(page, QStringLiteral("price_partner"), Look::Locked);
    addRow(top, QStringLiteral("Verkaufspreis Händler"), pricePartner_);
    left->addLayout(top);

    frmEndkunde_ = forms::groupFrame(page, QStringLiteral("Endkunde"));
    frmEndkunde_->setObjectName(QStringLiteral("frmEndkunde"));
    auto *cg = new QGridLayout(frmEndkunde_);
    customer_.customerId =
        lineBox(frmEndkunde_, QStringLiteral("orderDetails__customerId"), Look::Locked);
    addRow(cg, QStringLiteral("Kundennr."), customer_.customerId);
    vertriebfields::addCustomerBoxes(frmEndkunde_, cg, customer_);
    salutation_ = vertriebfields::choiceBox(
        frmEndkunde_, QStringLiteral("orderDetails__salutation"),
        {QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Divers")});
    // A choice box is no QLineEdit, so the loop below passes it by and it has to be disabled on
    // its own.
    salutation_->setEnabled(false);
    addRow(cg, QStringLiteral("Anrede"), salutation_);
    paymentGuarantee_ = new NumberEdit(frmEndkunde_);
    paymentGuarantee_->setObjectName(QStringLiteral("orderDetails__paymentGuarantee"));
    addRow(cg, QStringLiteral("Zahlungsgarantie"), paymentGuarantee_);
    // findChildren returns just the boxes that exist at this moment, so the loop must stay behind
    // the code that fills the frame. A line edit added to the frame after it would remain
    // editable.
    for (QLineEdit *b : frmEndkunde_->findChildren<QLineEdit *>())
        forms::setLocked(b, true);
    left->addWidget(frmEndkunde_);
    left->addStretch(1);
    outer->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    QGroupBox *note = forms::groupFrame(page, QStringLiteral("Anmerkung"));
    auto *nl = new QVBoxLayout(note);
    notice_ = forms::textBox(note, QStringLiteral("orderDetails__notice"), 4);
    // Read-only instead of disabled, so a long text can still be scrolled, selected and copied.
    notice_->setReadOnly(true);
    nl->addWidget(notice_);
    right->addWidget(note);
    right->addWidget(
        vertriebfields::leasingGroup(page, Look::Locked, isLeasing_, leasingBank_, leasingDate_));
    // leasingGroup sets isLeasing_, so this line can't move above that call.
    isLeasing_->setEnabled(false);
    right->addStretch(1);
    outer->addLayout(right, 1);
    return page;
}

// Fills the page it is given and returns the same pointer. The delivery place and the planned
// month can be typed in; the remaining boxes are locked, and the two dates among them have a
// button that starts their pick method.
QWidget *VertriebBestellung::buildDeliveryPage(QWidget *page) {
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    plannedDeliveryLocation_ = lineBox(page, QStringLiteral("plannedDeliveryLocation"), Look::Free);
    addRow(grid, QStringLiteral("Lieferung nach"), plannedDeliveryLocation_);
    // The month as two characters, "/" and two characters ("&&/&&").
    plannedDeliveryDate_ = lineBox(page, QStringLiteral("plannedDeliveryDate"), Look::Free);
    // The part from the slash on is optional and each side may be short, so the entry is valid at
    // any stage of typing: an empty box, "0", "05", "05/" and "05/26" all match, while "052" is
    // refused because a third character must be the slash. The box owns the validator as its
    // parent.
    plannedDeliveryDate_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,2}(/.{0,2})?")), plannedDeliveryDate_));
    // Two characters, the slash and two characters make five.
    forms::setMaxLength(plannedDeliveryDate_, 5);
    guardValidator(plannedDeliveryDate_,
                   QStringLiteral("Dieses Feld nimmt nur einen Monat der Form MM/JJ an."));
    addRow(grid, QStringLiteral("Geplanter Liefertermin"), plannedDeliveryDate_);
    handoverPermission_ = lineBox(page, QStringLiteral("handoverPermission"), Look::Locked);
    addRow(grid, QStringLiteral("Abholberechtigung erteilt"), handoverPermission_);
    customClearance_ = lineBox(page, QStringLiteral("customClearance"), Look::Locked);
    addRow(grid, QStringLiteral("Verzollt in"), customClearance_);
    customClearanceDate_ = lineBox(page, QStringLiteral("customClearanceDate"), Look::Locked);
    btnCustomClearanceDate_ =
        forms::toolButton(page, QStringLiteral("btnCustomClearanceDate"), QStringLiteral("..."));
    addRow(grid, QStringLiteral("Verzollt am"),
           boxWithButton(page, customClearanceDate_, btnCustomClearanceDate_));
    deliveryDate_ = lineBox(page, QStringLiteral("deliveryDate"), Look::Locked);
    btnDeliveryDate_ =
        forms::toolButton(page, QStringLiteral("btnDeliveryDate"), QStringLiteral("..."));
    addRow(grid, QStringLiteral("Auslieferung an Partner"),
           boxWithButton(page, deliveryDate_, btnDeliveryDate_));
    deliveryStatus_ = lineBox(page, QStringLiteral("deliveryStatus"), Look::Locked);
    addRow(grid, QStringLiteral("Lieferstatus TORVA"), deliveryStatus_);
    outer->addLayout(grid);
    deliveryPositions_ = forms::plainGrid(page, QStringLiteral("deliveryPositions"));
    outer->addWidget(deliveryPositions_, 1);
    // Both buttons start hidden. As their date boxes are locked, the dates can just be read until
    // the buttons are shown.
    btnCustomClearanceDate_->setVisible(false);
    btnDeliveryDate_->setVisible(false);
    connect(btnCustomClearanceDate_, &QToolButton::clicked, this,
            &VertriebBestellung::pickCustomClearanceDate);
    connect(btnDeliveryDate_, &QToolButton::clicked, this, &VertriebBestellung::pickDeliveryDate);
    return page;
}

// Captions and widths are matched by position, so a new column needs an entry in both lists. The
// two columns headed "am" hold the dates for the column to their left, "Start" and "Ankunft".
void VertriebBestellung::initDeliveryGrid() {
    forms::setColumns(deliveryPositions_,
                      {QStringLiteral("Transport"), QStringLiteral("Status"),
                       QStringLiteral("Start"), QStringLiteral("am"), QStringLiteral("Ankunft"),
                       QStringLiteral("am")},
                      {1500, 1500, 1500, 1500, 1500, 1500});
}

// The bag exists from the constructor on, so its presence says nothing about a loaded order;
// recordLoaded_ does. The result can be nullopt for a loaded record too, when recordId finds no
// id, so callers have to check it in either case.
std::optional<qint64> VertriebBestellung::orderId() const {
    return recordLoaded_ ? resttree::recordId(orderBag_) : std::nullopt;
}

// Doesn't look at recordLoaded_, unlike orderId, so a text returned here is no proof that the last
// load succeeded.
QString VertriebBestellung::orderNumber() const {
    return resttree::shownText(resttree::value(orderBag_, QStringLiteral("orderNumber")));
}

// Returns the raw item and keeps its type, where getDataValue turns it into text. A missing key
// gives a default Variant, so a caller who must tell "missing" from "empty" has to ask the bag
// itself.
Variant VertriebBestellung::dataValue(const QString &key) const {
    return orderBag_ && orderBag_->Exists(key) ? orderBag_->Item(key) : Variant();
}

// Has three outcomes: an empty string for a missing key, the JSON text for a nested object or
// array, and the display text for a plain value. The nested case is tested first so that shownText
// receives plain values.
QString VertriebBestellung::getDataValue(const QString &key) const {
    if (!orderBag_ || !orderBag_->Exists(key))
        return {};
    if (orderBag_->ItemIsJSON(key))
        return orderBag_->ItemJSON(key);
    return resttree::shownText(orderBag_->Item(key));
}

// The bag is handed over as it stands, so the export works on the loaded record and not on what
// has been typed into the boxes since.
void VertriebBestellung::exportOrder() {
    vertriebexport::exportRecord(this, orderBag_, vertriebexport::Art::Bestellung);
}

// Opens the dealer's offer in a window of its own through VertriebAngebot::showOffer. An offerId
// of 4711 in the order makes that window load "qfleet/offers/4711".
void VertriebBestellung::openOffer() {
    resttree::openRecord(QStringLiteral("new:VertriebAngebot"), QStringLiteral("showOffer"),
                         resttree::value(orderBag_, QStringLiteral("offerId")), windowTitle());
}

// Works like openOffer, with the order's truckId as the argument for showTruck. The current window
// title goes along in both calls.
void VertriebBestellung::openTruck() {
    resttree::openRecord(QStringLiteral("new:VertriebTruck"), QStringLiteral("showTruck"),
                         resttree::value(orderBag_, QStringLiteral("truckId")), windowTitle());
}
