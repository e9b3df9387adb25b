/*
 * Shows one spare-part order with its positions and invoices, or an empty form for a new one. The
 * constructor builds the widgets and switches the commands off; showOrder() and addNew() then put
 * a record into order_, fill the boxes and set the controls through setNewState() and
 * setToolbarState(). order_ is the shared state: it starts as an empty record, and its status key
 * decides which commands are offered. Boxes show text, while tags carry ids such as those of
 * partner and shipping method. usable_ tells whether an order is there for the commands to work
 * on.
 */
#include "distribution/aftersales/vertriebersatzteilbestellung.h"

#include "core/jsonbag.h"
#include "core/today.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/resttree.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

using forms::addRow;
using forms::lineBox;
using forms::Look;

namespace {

QToolButton *dots(QWidget *parent, const char *name) {
    return forms::toolButton(parent, QLatin1String(name), QStringLiteral("..."));
}

// Zip and city share one row, the city the wider.
QWidget *zipAndCity(QWidget *parent, QLineEdit *zip, QLineEdit *city) {
    // The cast below relies on withButton() laying the row out in a QHBoxLayout; index 1 is the
    // city box, whose stretch of 3 gives it the spare width.
    QWidget *row = forms::withButton(parent, zip, city);
    static_cast<QHBoxLayout *>(row->layout())->setStretch(1, 3);
    // A postcode of the countries served and a city's name show whole.
    zip->setMinimumWidth(zip->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    city->setMinimumWidth(14 * city->fontMetrics().averageCharWidth());
    return row;
}

// "Strasse", "PLZ, Ort" and "Land" of an address group: the boxes street,
// zip, city and country, named with the group's prefix.
void addressRows(QWidget *group, QGridLayout *grid, const QString &prefix,
                 const std::array<QLineEdit **, 4> &boxes) {
    // The order must match the boxes array. Prefix "customer_" makes "customer_street", and an
    // empty prefix makes "street", the very key under which fillFromOrder() looks up the delivery
    // address.
    const char *const names[] = {"street", "zip", "city", "country"};
    for (size_t i = 0; i < boxes.size(); ++i)
        *boxes[i] = lineBox(group, prefix + QLatin1String(names[i]), Look::Locked);
    addRow(grid, QStringLiteral("Strasse"), *boxes[0]);
    addRow(grid, QStringLiteral("PLZ, Ort"), zipAndCity(group, *boxes[1], *boxes[2]));
    addRow(grid, QStringLiteral("Land"), *boxes[3]);
}

QString shown(const Variant &v) {
    return resttree::shownText(v);
}

} // namespace

VertriebErsatzteilBestellung::VertriebErsatzteilBestellung()
    : ZTWindow(QStringLiteral("VertriebErsatzteilBestellung"), {16500, 9600})
    , order_(std::make_shared<jsonBag>())
    , shippingMethods_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Ersatzteil-Bestellung"));
    // The designed German texts stand as they are.
    setTranslateOnLoad(false);
    buildLayout();
    // The commands stay off until showOrder() or addNew() supplies an order. buildLayout() must
    // have run, as the actions and buttons touched here are created there.
    disableCommands();
}

void VertriebErsatzteilBestellung::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // slot points to a member, so the loop below can store each action in its own field, which
    // disableCommands() and setToolbarState() use later.
    struct Tool {
        const char *key, *caption, *image, *tip;
        QAction *VertriebErsatzteilBestellung::*slot;
    };
    const Tool tools[] = {
        {"save", "Speichern", "save", "Daten speichern", &VertriebErsatzteilBestellung::save_},
        {"export_order", "Bestell-Export", "cart", "Bertellung für Galvik als xls downloaden",
         &VertriebErsatzteilBestellung::exportOrder_},
        {"inquire", "Rückmeldung", "inquire", "Rückfrage an Antragsteller",
         &VertriebErsatzteilBestellung::inquire_},
        {"finish", "Abschließen", "complete", "Antrag abschließen",
         &VertriebErsatzteilBestellung::finish_},
        {"storno", "Stornieren", "storno", "", &VertriebErsatzteilBestellung::storno_},
        {"edit", "Bearbeiten", "edit", "", &VertriebErsatzteilBestellung::edit_},
        {"invoice", "Rechnung", "invoice", "", &VertriebErsatzteilBestellung::invoice_},
        {"notes", "Notizen", "notes", "Notizen anzeigen und erfassen",
         &VertriebErsatzteilBestellung::notes_},
        {"documents", "Dokumente", "documents", "Dokumente anzeigen und erfassen",
         &VertriebErsatzteilBestellung::documents_},
        {"remind", "Wiedervorlage", "remind", "Zur Wiedervorlage hinzufügen",
         &VertriebErsatzteilBestellung::remind_},
    };
    for (const Tool &t : tools) {
        QAction *a = aftersales::toolAction(bar, t.key, t.caption, t.image, t.tip);
        this->*t.slot = a;
        // The lambda captures this copy and not t, whose table ends with buildLayout(). The key
        // tells runCommand() which button was pressed.
        const QString key = QLatin1String(t.key);
        connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
    outer->addWidget(bar);
    outer->addWidget(buildHeader());

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    auto *positions = new QWidget(tabs_);
    positions->setObjectName(QStringLiteral("tabFrame(1)"));
    buildPositions(positions);
    tabs_->addTab(positions, QStringLiteral("Ersatzteile"));
    auto *invoices = new QWidget(tabs_);
    invoices->setObjectName(QStringLiteral("tabFrame(2)"));
    auto *iv = new QVBoxLayout(invoices);
    invoiceList_ = aftersales::reportList(invoices, QStringLiteral("invoiceList"),
                                          {{"Nr.", 800},
                                           {"Datum", 1000},
                                           {"Kunde", 1800},
                                           {"PLZ", 700},
                                           {"Ort", 2000},
                                           {"Netto", 1100},
                                           {"Währung", 1450}});
    invoiceList_->headerItem()->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    invoiceList_->headerItem()->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    iv->addWidget(invoiceList_);
    tabs_->addTab(invoices, QStringLiteral("Rechnungen"));
    outer->addWidget(tabs_, 1);
    connect(invoiceList_, &QTreeWidget::itemDoubleClicked, this,
            &VertriebErsatzteilBestellung::openInvoice);
}

QWidget *VertriebErsatzteilBestellung::buildHeader() {
    auto *header = new QWidget(this);
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);

    QGroupBox *info = forms::groupFrame(header, QStringLiteral("Bestellinformationen"));
    auto *g1 = new QGridLayout(info);
    // The object names matter here: fillFromOrder() finds boxes by the server's key, so
    // orderNumber must be called just like the field it shows.
    orderNumber_ = lineBox(info, QStringLiteral("orderNumber"), Look::Locked);
    date_ = lineBox(info, QStringLiteral("date"), Look::Locked);
    shippingMethod_ = new QComboBox(info);
    shippingMethod_->setObjectName(QStringLiteral("shippingMethod"));
    vin_ = lineBox(info, QStringLiteral("vin"), Look::Locked);
    status_ = lineBox(info, QStringLiteral("status"), Look::Locked);
    idMandant_ = lineBox(info, QStringLiteral("idMandant"), Look::Locked);
    btnMandantSelect_ = dots(info, "btnMandantSelect");
    addRow(g1, QStringLiteral("Bestell-Nr."), orderNumber_);
    addRow(g1, QStringLiteral("Datum"), date_);
    addRow(g1, QStringLiteral("Versandart"), shippingMethod_);
    addRow(g1, QStringLiteral("VIN"), vin_);
    addRow(g1, QStringLiteral("Aktueller Bestellstatus"), status_);
    addRow(g1, QStringLiteral("Partner"), forms::withButton(info, idMandant_, btnMandantSelect_));
    h->addWidget(info, 1);

    QGroupBox *customer = forms::groupFrame(header, QStringLiteral("Kunde"));
    auto *g2 = new QGridLayout(customer);
    customerId_ = lineBox(customer, QStringLiteral("customerId"), Look::Locked);
    btnCustomerSelect_ = dots(customer, "btnCustomerSelect");
    customerDebitor_ = lineBox(customer, QStringLiteral("customer_debitor"), Look::Locked);
    customerCompany_ = lineBox(customer, QStringLiteral("customer_company"), Look::Locked);
    customerCompany_->setMinimumWidth(26 * customerCompany_->fontMetrics().averageCharWidth());
    addRow(g2, QStringLiteral("Kundennr."),
           forms::withButton(customer, customerId_, btnCustomerSelect_));
    addRow(g2, QStringLiteral("Debitor"), customerDebitor_);
    addRow(g2, QStringLiteral("Firma"), customerCompany_);
    // The prefix keeps these names apart from the delivery address, which uses the bare street,
    // zip, city and country; with equal names, findChild() could hit the wrong box. The pointers
    // go in by address because addressRows() creates the boxes.
    addressRows(customer, g2, QStringLiteral("customer_"),
                {&customerStreet_, &customerZip_, &customerCity_, &customerCountry_});
    h->addWidget(customer, 1);

    QGroupBox *delivery = forms::groupFrame(header, QStringLiteral("Lieferanschrift"));
    auto *g3 = new QGridLayout(delivery);
    company_ = forms::textBox(delivery, QStringLiteral("company"), 2);
    addRow(g3, QStringLiteral("Firma"), company_);
    addressRows(delivery, g3, QString(), {&street_, &zip_, &city_, &country_});
    h->addWidget(delivery, 1);

    QGroupBox *contact = forms::groupFrame(header, QStringLiteral("Kundeninformationen"));
    auto *g4 = new QGridLayout(contact);
    clerk_ = lineBox(contact, QStringLiteral("clerk"), Look::Locked);
    clerkEmail_ = lineBox(contact, QStringLiteral("clerkEmail"), Look::Locked);
    customerReference_ = lineBox(contact, QStringLiteral("customerReference"), Look::Locked);
    // A contact's name and mail address show whole beside the long captions.
    const int chars = clerkEmail_->fontMetrics().averageCharWidth();
    clerk_->setMinimumWidth(20 * chars);
    clerkEmail_->setMinimumWidth(30 * chars);
    note_ = forms::textBox(contact, QStringLiteral("note"), 2);
    addRow(g4, QStringLiteral("Ansprechpartner Kunde"), clerk_);
    addRow(g4, QStringLiteral("E-Mail"), clerkEmail_);
    addRow(g4, QStringLiteral("Kunden Referenznummer"), customerReference_);
    addRow(g4, QStringLiteral("Anmerkung"), note_);
    h->addWidget(contact, 1);

    forms::setLocked(company_, true);
    forms::setLocked(note_, true);
    connect(btnCustomerSelect_, &QToolButton::clicked, this,
            &VertriebErsatzteilBestellung::chooseCustomer);
    connect(btnMandantSelect_, &QToolButton::clicked, this,
            &VertriebErsatzteilBestellung::choosePartner);
    return header;
}

void VertriebErsatzteilBestellung::onLoad() {
    tabs_->setCurrentIndex(0);
    loadShippingMethods();
}

void VertriebErsatzteilBestellung::loadShippingMethods() {
    ZTNetConsumer net;
    const std::shared_ptr<jsonBag> reply =
        net.request(QStringLiteral("qfleet/spareparts/shipping-method"));
    // Clearing before the check means a failed request leaves an empty box instead of outdated
    // entries, while shippingMethods_ keeps its last good reply.
    shippingMethod_->clear();
    if (!net.Success() || !reply || reply->IsArray())
        return;
    // The reply is an object whose values are the labels. The box receives only these, so the keys
    // remain available through shippingMethods_ alone.
    shippingMethods_ = reply;
    for (const Variant &name : reply->ItemNames())
        shippingMethod_->addItem(shown(reply->Item(name.toString())));
    // Qt selects the first entry added to an empty box; -1 undoes that, so no method looks chosen.
    shippingMethod_->setCurrentIndex(-1);
}

// 0 means the record has no id, as with the one addNew() creates, which holds only a status.
qint64 VertriebErsatzteilBestellung::orderId() const {
    return resttree::recordId(order_).value_or(0);
}

QString VertriebErsatzteilBestellung::statusKey() const {
    return order_->Item("status").toString();
}

void VertriebErsatzteilBestellung::showOrder(qint64 id) {
    // Loading comes before any filling: onLoad() refills the shipping box, which would wipe the
    // method fillFromOrder() selects.
    ensureLoaded();
    showWindow();
    // The old record is dropped before the request, so a failed load leaves no earlier id for a
    // command to act on.
    order_ = std::make_shared<jsonBag>();
    const std::shared_ptr<jsonBag> reply =
        resttree::loadRecord(QStringLiteral("qfleet/spareparts/order/%1").arg(id),
                             QStringLiteral("Die Ersatzteil-Bestellung %1").arg(id));
    if (!reply) {
        // What stays on screen is no order that could be sent.
        disableCommands();
        return;
    }
    order_ = reply;
    usable_ = true;
    // The status is read from order_, so this can run only after the assignment above. Together
    // with setNewState() it sets again every control that disableCommands() touched.
    setToolbarState();
    fillFromOrder();
    setNewState(false);
    updateRechnungen();
}

void VertriebErsatzteilBestellung::clearHeader() {
    for (QLineEdit *box :
         {orderNumber_, date_, vin_, status_, idMandant_, customerId_, customerDebitor_,
          customerCompany_, customerStreet_, customerZip_, customerCity_, customerCountry_, street_,
          zip_, city_, country_, clerk_, clerkEmail_, customerReference_}) {
        box->clear();
        // The tags go too, because an id left from the order before would otherwise stay attached
        // to an empty box.
        setControlTag(box, QString());
    }
    company_->clear();
    note_->clear();
    shippingMethod_->setCurrentIndex(-1);
    shippingMethod_->setEditText(QString());
    setControlTag(shippingMethod_, QString());
}

void VertriebErsatzteilBestellung::fillFromOrder() {
    // Grid, addedParts_ and header are emptied first, as the code below skips a partner or
    // customer the record lacks and would leave the previous order's values standing.
    table_->setRowCount(0);
    addedParts_.clear();
    clearHeader();
    for (const char *key :
         {"orderNumber", "date", "status", "vin", "clerk", "clerkEmail", "customerReference",
          "company", "street", "zip", "city", "country", "note"}) {
        // Box name and server key are the same word here, and setBoxText() takes a plain QWidget,
        // so line boxes and the two-line company and note share one loop.
        QWidget *box = findChild<QWidget *>(QLatin1String(key));
        setBoxText(box, shown(order_->Item(key)));
    }
    // A label missing from the list still shows as the server sent it.
    const QString method = shown(resttree::value(order_, QStringLiteral("shippingMethod.label")));
    int index = shippingMethod_->findText(method);
    // With three known methods and the label "Express" not among them, the entry is added at index
    // 3, and count() - 1 = 3 selects it. It stays in the box until loadShippingMethods() clears
    // it. An empty label adds nothing and leaves the box without a choice.
    if (index < 0 && !method.isEmpty()) {
        shippingMethod_->addItem(method);
        index = shippingMethod_->count() - 1;
    }
    shippingMethod_->setCurrentIndex(index);
    setControlTag(shippingMethod_,
                  shown(resttree::value(order_, QStringLiteral("shippingMethod.id"))));
    // Without a partner the box stays empty and untagged, and setToolbarState() keeps the inquiry
    // disabled by the same test.
    if (order_->Exists("mandant")) {
        idMandant_->setText(shown(resttree::value(order_, QStringLiteral("mandant.label"))));
        setControlTag(idMandant_, shown(resttree::value(order_, QStringLiteral("mandant.id"))));
    }
    if (const std::shared_ptr<jsonBag> c = order_->bag("customer")) {
        customerId_->setText(shown(c->Item("id")));
        const std::pair<QLineEdit *, const char *> fields[] = {{customerCompany_, "company"},
                                                               {customerStreet_, "street"},
                                                               {customerZip_, "zip"},
                                                               {customerCity_, "city"},
                                                               {customerCountry_, "country"}};
        for (const auto &[box, key] : fields)
            box->setText(shown(c->Item(key)));
    }
    const QString status = statusKey();
    // An order with status completed or storno is closed, and addGridRow() is told so for each
    // position. setToolbarState() makes the same test; the two must agree, or the grid and the
    // buttons would treat one order differently.
    const bool open = status != u"completed" && status != u"storno";
    if (const std::shared_ptr<jsonBag> positions = order_->bag("orderPositions"))
        for (const Variant &v : positions->NewEnum())
            if (const auto p = jsonBag::fromVariant(v); p && !p->IsArray())
                addGridRow(p, open);
}

// Order number, date and status are not opened even for a new order, as addNew() fills date and
// status itself. Customer and partner stay locked too and are chosen through their buttons.
void VertriebErsatzteilBestellung::setNewState(bool isNew) {
    for (QLineEdit *box :
         {street_, zip_, city_, country_, vin_, clerk_, clerkEmail_, customerReference_})
        forms::setLocked(box, !isNew);
    forms::setLocked(company_, !isNew);
    forms::setLocked(note_, !isNew);
    btnCustomerSelect_->setVisible(isNew);
    btnMandantSelect_->setVisible(isNew);
    shippingMethod_->setEnabled(isNew);
}

void VertriebErsatzteilBestellung::addNew() {
    ensureLoaded();
    showWindow();
    invoiceList_->clear();
    table_->setRowCount(0);
    addedParts_.clear();
    clearHeader();
    date_->setText(today().toString(QStringLiteral("yyyy-MM-dd")));
    status_->setText(QStringLiteral("Neu"));
    setControlTag(status_, QStringLiteral("new"));
    // Emptying the boxes does not touch order_, so a fresh record replaces it; otherwise the new
    // form would still carry the id of the order shown before.
    order_ = std::make_shared<jsonBag>();
    // Without this status setToolbarState() would take the order for a stored one and enable
    // commands such as invoice_ and storno_.
    order_->setItem("status", QStringLiteral("new"));
    usable_ = true;
    setNewState(true);
    setToolbarState();
}

// Runs in the constructor and when showOrder() gets no reply. The toolbar commands are greyed
// rather than hidden, except for edit_, which setToolbarState() shows only for a closed order.
void VertriebErsatzteilBestellung::disableCommands() {
    usable_ = false;
    for (QAction *a : {save_, exportOrder_, inquire_, finish_, storno_, edit_, invoice_, notes_,
                       documents_, remind_})
        a->setEnabled(false);
    edit_->setVisible(false);
    btnAddSparepart_->setVisible(false);
    // Without an order the customer and partner cannot be chosen for one.
    btnCustomerSelect_->setVisible(false);
    btnMandantSelect_->setVisible(false);
    shippingMethod_->setEnabled(false);
}

void VertriebErsatzteilBestellung::setToolbarState() {
    const QString status = statusKey();
    const bool open = status != u"completed" && status != u"storno";
    for (QAction *a : {storno_, finish_, exportOrder_})
        a->setVisible(open);
    edit_->setVisible(!open);
    // Any status but new counts as stored. For new, the loop disables all ten actions, then save_
    // is enabled again so the order can be saved. For completed, the loop enables them, but
    // storno_, finish_ and exportOrder_ are hidden and edit_ appears.
    const bool stored = status != u"new";
    for (QAction *a : {save_, exportOrder_, inquire_, finish_, storno_, edit_, invoice_, notes_,
                       documents_, remind_})
        a->setEnabled(stored);
    save_->setEnabled(true);
    // This must follow the loop, whose value it replaces: an inquiry depends on the partner in the
    // record, whatever the status.
    inquire_->setEnabled(order_->Exists("mandant"));
    btnAddSparepart_->setVisible(open);
}
