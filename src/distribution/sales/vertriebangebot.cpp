/*
 * Builds the window of one offer and sends its calculation back to the server. The constructor
 * lays out the toolbar, the header boxes and six tab pages; the third page comes from
 * buildFinancePage and the sixth holds the KalkulationPanel. Export and save both start from
 * offerBag_, while the amounts that saveOffer sends are taken from the panel. The hidden id column
 * of the order list lets openOrderRow lead on to an order window.
 */
#include "distribution/sales/vertriebangebot.h"

#include "core/jsonbag.h"
#include "core/windows.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebexport.h"
#include "distribution/vertriebfields.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using forms::addRow;
using forms::lineBox;
using forms::Look;

// Both bags start as empty trees instead of null pointers. Before a load, getDataValue thus
// answers with an empty Variant and calculateFinance stops at its Count check.
VertriebAngebot::VertriebAngebot()
    : ZTWindow(QStringLiteral("VertriebAngebot"), {12600, 9000})
    , offerBag_(std::make_shared<jsonBag>())
    , financeBag_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Angebot"));
    // Only the caption and the status texts pass the translator.
    setTranslateOnLoad(false);
    buildLayout();
}

// Leaves the window in its state without a record: save hidden, export and the tabs disabled. The
// buttons are connected last, when each widget their handlers use exists.
void VertriebAngebot::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    save_ = forms::addButton(bar, QStringLiteral("save"), QStringLiteral("Speichern"), QIcon(),
                             QStringLiteral("Daten speichern"));
    export_ = forms::addButton(bar, QStringLiteral("export"), QStringLiteral("Export"), QIcon(),
                               QStringLiteral("Angebot exportieren"));
    vertriebfields::addPageButtons(bar, notes_, documents_, remind_);
    // The server has no object word for an offer's notes, documents and
    // reminders yet; the order's word would file them under the order with
    // the same id.
    for (QAction *a : {notes_, documents_, remind_})
        a->setVisible(false);
    save_->setVisible(false);
    export_->setEnabled(false);
    outer->addWidget(bar);

    // Creates the boxes and stores them through the addresses of the members. It must run before
    // headerGrid, which is handed the pointers themselves and would otherwise get null.
    vertriebfields::makeBoxes(this, Look::Locked,
                              {{&number_, "number"},
                               {&label_, "label"},
                               {&date_, "date"},
                               {&clerk_, "clerk"},
                               {&mandant_, "mandant"},
                               {&model_, "model"}});
    outer->addLayout(vertriebfields::headerGrid(this, {{"Nummer", number_},
                                                       {"Bezeichnung", label_},
                                                       {"Datum", date_},
                                                       {"Sachbearbeiter", clerk_},
                                                       {"Mandant", mandant_},
                                                       {"Fahrzeug", model_}}));

    tabs_ = vertriebfields::detailTabs(this);
    // The pages are requested in ascending order, 1 to 6, so that the numbers agree with the tab
    // positions.
    const auto page = [this](int n, const char *caption) {
        return vertriebfields::addPage(tabs_, n, caption);
    };
    truckConfig_ = vertriebfields::configPage(page(1, "Konfiguration"));

    QWidget *offer = page(2, "Angebot");
    auto *ol = new QGridLayout(offer);
    truckTable_ = forms::plainGrid(offer, QStringLiteral("truckTable"));
    customTable_ = forms::plainGrid(offer, QStringLiteral("customTable"));
    for (QTableWidget *g : {truckTable_, customTable_})
        forms::setColumns(g, {QStringLiteral("Bezeichnung"), QStringLiteral("Netto")},
                          {6000, 1500});
    ol->addWidget(new QLabel(QStringLiteral("Fahrzeug"), offer), 0, 0);
    ol->addWidget(truckTable_, 1, 0);
    ol->addWidget(new QLabel(QStringLiteral("Sonstige Positionen"), offer), 2, 0);
    ol->addWidget(customTable_, 3, 0);
    auto *sums = new QGridLayout;
    // Each row pairs the address of a member with its object name and caption; the loop below
    // creates the box and writes it back through that address.
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> sumRows[] = {
        {&sumTruck_, {"txtSumTruck", "Summe Fahrzeug"}},
        {&sumCustom_, {"txtSumCustom", "Summe Sonstiges"}},
        {&rabatt_, {"rabatt", "Rabatt"}},
        {&priceCustomer_, {"priceCustomer", "Angebotspreis"}},
        {&pricePartner_, {"pricePartner", "Händler EK"}},
        {&vehicles_, {"vehicles", "Anzahl Fahrzeuge"}}};
    for (const auto &[box, texts] : sumRows) {
        *box = lineBox(offer, QString::fromLatin1(texts.first), Look::Locked);
        (*box)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addRow(sums, QString::fromUtf8(texts.second), *box);
    }
    sums->setRowStretch(sums->rowCount(), 1);
    // Spans all four rows of the left column (two captions, two grids), so the sums stand beside
    // both tables. The stretch row above keeps them at the top.
    ol->addLayout(sums, 0, 1, 4, 1);
    ol->setColumnStretch(0, 1);

    buildFinancePage(page(3, "Finanzierungen"));

    QWidget *customer = page(4, "Endkunde");
    auto *cg = new QGridLayout(customer);
    salutation_ = vertriebfields::addCustomerPage(customer, cg, customer_,
                                                  QStringLiteral("btnCustomerSelect"),
                                                  {QStringLiteral("Herr"), QStringLiteral("Frau")});
    cg->setRowStretch(cg->rowCount(), 1);

    QWidget *orders = page(5, "Bestellungen");
    auto *orl = new QVBoxLayout(orders);
    orderTable_ = forms::plainGrid(orders, QStringLiteral("orderTable"));
    // The fourth column has no caption and is hidden: it carries the order's id for openOrderRow.
    // Moving it means changing the index 3 there as well.
    forms::setColumns(orderTable_,
                      {QStringLiteral("Bestell-Nummer"), QStringLiteral("Datum"),
                       QStringLiteral("Status"), QString()},
                      {3000, 1500, 1500, 0});
    orderTable_->setColumnHidden(3, true);
    orl->addWidget(orderTable_);

    QWidget *calc = page(6, "Kalkulation");
    // Tab indexes count from zero, so page 6 is index 5. A page inserted before it would shift
    // this index.
    tabs_->tabBar()->setTabData(5, QStringLiteral("calculation"));
    auto *cl = new QVBoxLayout(calc);
    kalkulation_ = new KalkulationPanel(KalkulationPanel::Mode::Angebot, calc);
    cl->addWidget(kalkulation_);
    outer->addWidget(tabs_, 1);
    tabs_->setEnabled(false);
    initTruckConfigGrid();

    connect(save_, &QAction::triggered, this, &VertriebAngebot::saveOffer);
    connect(export_, &QAction::triggered, this, &VertriebAngebot::exportOffer);
    connect(orderTable_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openOrderRow(row); });
}

void VertriebAngebot::initTruckConfigGrid() {
    vertriebfields::initConfigGrid(truckConfig_);
}

// Asks Exists first, so that a lookup of an absent key never touches Item.
Variant VertriebAngebot::getDataValue(const QString &key) const {
    return offerBag_ && offerBag_->Exists(key) ? offerBag_->Item(key) : Variant();
}

void VertriebAngebot::exportOffer() {
    vertriebexport::exportRecord(this, offerBag_, vertriebexport::Art::Angebot);
}

// Saves in two steps: a PATCH with the amounts and the partner sum, then a PUT with the grid rows.
// The PUT is sent only after the PATCH succeeded; if the PUT fails, the result is false although
// the PATCH has already gone through.
bool VertriebAngebot::saveOffer() {
    const auto id = resttree::recordId(offerBag_);
    if (!recordLoaded_ || !id)
        return false;
    jsonBag body;
    // Runs before the first request, so an input without a valid number stops the save with
    // nothing sent. The panel shows the message itself.
    if (!kalkulation_->writeAmounts(body))
        return false;
    body.setItem(QStringLiteral("pricePartner"), kalkulation_->partnerSum());
    ZTNetConsumer patch;
    patch.setMethod(QStringLiteral("PATCH"));
    patch.setJsonBody(body);
    patch.request(QStringLiteral("qfleet/offers/%1").arg(*id));
    if (!patch.Success())
        return false;
    ZTNetConsumer put;
    put.setMethod(QStringLiteral("PUT"));
    // The rows go to their own address below the offer, in grid order and each with its id.
    put.setJsonBody(*kalkulation_->calculationBody());
    put.request(QStringLiteral("qfleet/offers/%1/calculation").arg(*id));
    return put.Success();
}

// Takes the order's id from the hidden column and opens that order in a new window. A row without
// an id cell, a text that is no whole number, and zero or negative ids are ignored: " 42 " opens
// order 42, while "0" or an empty text does nothing.
void VertriebAngebot::openOrderRow(int row) {
    const QTableWidgetItem *id = orderTable_->item(row, 3);
    if (!id)
        return;
    bool ok = false;
    const qint64 orderId = id->text().trimmed().toLongLong(&ok);
    if (!ok || orderId <= 0)
        return;
    // A false result means the call could not be carried out; the user then gets a notice instead
    // of a double click without effect.
    if (!windows::call(QStringLiteral("new:VertriebBestellung"), QStringLiteral("showOrder"),
                       Variant(orderId)))
        shell::notAvailable(windowTitle());
}
