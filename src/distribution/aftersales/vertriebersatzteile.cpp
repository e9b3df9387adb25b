/*
 * Searches the spare-part catalogue, shows one part with its prices and stock per warehouse, and
 * lets the user correct a stock count in a popup. A search fills the result list; a double click
 * there leads through showSparepart, which loads the part into part_ and fills the detail boxes
 * and the stock list from it. The popup refers to its entry by part id and 1-based row, so stock
 * rows and the entries in part_ must keep the same order. saveStock posts a changed copy and puts
 * the server's reply into part_ before the list is rebuilt.
 */
#include "distribution/aftersales/vertriebersatzteile.h"

#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/resttree.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The name does double duty: it is the object name of the box and the member read from the part.
// Renaming one without the other would leave the box unfilled or not found.
struct Field {
    const char *name;
    const char *label;
};
// The detail view row by row, two fields a row; the prices follow.
constexpr Field kTextFields[] = {
    {"plovex", "Plovex"},
    {"part", "Teilenummer"},
    {"label", "Bezeichnung"},
    {"prefix", "Prefix"},
    {"base", "Base"},
    {"suffix", "Suffix"},
    {"packingQuantity", "Stück"},
    {"weight", "Gewicht"},
    {"width", "Breite"},
    {"height", "Höhe"},
    {"length", "Länge"},
    {"vehicleType", "Fahrzeug-Typ"},
    {"qfleetGroup", "Gruppe"},
    {"replacingPart", "Ersatz für Teil"},
    {"replacingPlovex", "Ersatz für Plovex"},
};
// Kept apart from the text fields because these boxes are NumberEdit widgets and stand side by
// side in a grid of their own.
constexpr Field kPriceFields[] = {
    {"pricePartner", "EK Partner (DBP)"},
    {"priceDistributor", "Garantiepreis (GWL)"},
    {"priceCustomer", "UVP (RRP)"},
};

// Null, empty and nested object values all show as a blank cell, so callers can pass a member on
// without checking it.
QString cellText(const Variant &v) {
    return v.isEmptyOrNull() || v.isObject() ? QString() : v.toString();
}

// A count as a JSON number: whole counts stay whole ("3"), others keep
// their decimals ("2,5" is 2.5).
Variant countValue(qint64 scaled) {
    // The input counts ten-thousandths: 30000 is a multiple of 10000 and becomes the integer 3,
    // while 25000 is not and becomes the double 2.5.
    if (scaled % 10000 == 0)
        return Variant(scaled / 10000);
    return Variant(double(scaled) / 10000.0);
}

} // namespace

// part_ starts as an empty bag rather than a null pointer, because openStockPopup, saveStock and
// the fill methods dereference it without a test.
VertriebErsatzteile::VertriebErsatzteile()
    : ZTWindow(QStringLiteral("VertriebErsatzteile"), {15000, 8700})
    , part_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Q-Fleet Ersatzteile"));
    buildLayout();
}

// Creates the widgets once, from the constructor. The object names given here matter later:
// clearDetails and fillDetails find the detail boxes by them.
void VertriebErsatzteile::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [bar](const char *key, const char *caption, const char *image,
                           const char *tip) {
        return aftersales::toolAction(bar, key, caption, image, tip);
    };
    connect(add("search", "Suchen", "search", ""), &QAction::triggered, this,
            &VertriebErsatzteile::search);
    connect(add("importParts", "Importieren", "importPrice", "Import des Bestandes mit Preisen "),
            &QAction::triggered, this, &VertriebErsatzteile::importParts);
    connect(add("export", "Exportieren", "excel", "Liste nach Excel exportieren"),
            &QAction::triggered, this, &VertriebErsatzteile::exportParts);
    outer->addWidget(bar);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *searchPanel = forms::groupFrame(this, QStringLiteral("Suche"));
    auto *sv = new QVBoxLayout(searchPanel);
    auto *searchLabel = new QLabel(QStringLiteral("Ersatzteilnr. / Bezeichnung"), searchPanel);
    searchLabel->setObjectName(QStringLiteral("lblSearch"));
    search_ = forms::lineBox(searchPanel, QStringLiteral("search"), forms::Look::Free);
    results_ = aftersales::reportList(searchPanel, QStringLiteral("ListView1"),
                                      {{"Plovex", 1200}, {"Teil", 2500}, {"Bezeichnung", 4500}});
    sv->addWidget(searchLabel);
    sv->addWidget(search_);
    sv->addWidget(results_, 1);
    body->addWidget(searchPanel, 1);
    // Return in the search box and the toolbar button share one slot, so the minimum length
    // applies to both.
    connect(search_, &QLineEdit::returnPressed, this, &VertriebErsatzteile::search);
    connect(results_, &QTreeWidget::itemDoubleClicked, this,
            &VertriebErsatzteile::openSelectedPart);

    // The detail boxes are created beneath this widget, which is where findChild looks for them.
    details_ = new QWidget(this);
    details_->setObjectName(QStringLiteral("details"));
    auto *dv = new QVBoxLayout(details_);
    dv->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    int row = 0;
    int column = 0;
    // Two label and box pairs fill the four grid columns. "plovex" takes columns 0 and 1 of row 0,
    // "part" columns 2 and 3; "label" then has row 1 to itself, and "prefix" and "base" share row
    // 2.
    for (const Field &f : kTextFields) {
        QLineEdit *box = forms::lineBox(details_, QLatin1String(f.name), forms::Look::Locked);
        auto *label = new QLabel(QString::fromUtf8(f.label), details_);
        label->setBuddy(box);
        const bool wide = QLatin1String(f.name) == QLatin1String("label");
        // A wide field must start at column 0, or its box would reach past column 3. In the
        // present order "label" comes third and already finds column 0; the test matters once an
        // odd number of fields stands before it.
        if (wide && column != 0) {
            ++row;
            column = 0;
        }
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1, 1, wide ? 3 : 1);
        // A wide field sets the column straight to 4, which ends the row just as the second of two
        // normal fields does.
        column = wide ? 4 : column + 2;
        if (column >= 4) {
            ++row;
            column = 0;
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    dv->addLayout(grid);
    auto *prices = new QGridLayout;
    // The three prices take columns 0 to 2, with the label in row 0 above its box in row 1.
    int p = 0;
    for (const Field &f : kPriceFields) {
        auto *box = new NumberEdit(details_);
        box->setObjectName(QLatin1String(f.name));
        box->setReadOnly(true);
        auto *label = new QLabel(QString::fromUtf8(f.label), details_);
        label->setBuddy(box);
        prices->addWidget(label, 0, p);
        prices->addWidget(box, 1, p);
        ++p;
    }
    dv->addLayout(prices);
    auto *stockLabel = new QLabel(QStringLiteral("Bestand"), details_);
    stockLabel->setObjectName(QStringLiteral("lblStock"));
    // fillStockList writes these four columns by number, so their order is fixed by the code
    // there.
    stocks_ = aftersales::reportList(
        details_, QStringLiteral("ListView2"),
        {{"Lager", 2500}, {"Bestand", 1500}, {"Gemeldet", 1500}, {"Aktualisiert", 1500}});
    // Row n stays entry n of the part.
    stocks_->header()->setSectionsClickable(false);
    dv->addWidget(stockLabel);
    dv->addWidget(stocks_, 1);
    connect(stocks_, &QTreeWidget::itemDoubleClicked, this, &VertriebErsatzteile::openStockPopup);

    // The popup is a frame inside the detail layout, not a window of its own. It stays hidden
    // until openStockPopup has an entry to edit.
    popup_ = new QFrame(details_);
    popup_->setObjectName(QStringLiteral("warehousePopup"));
    popup_->setFrameShape(QFrame::StyledPanel);
    auto *pg = new QGridLayout(popup_);
    lblWarehouse_ = new QLabel(popup_);
    lblWarehouse_->setObjectName(QStringLiteral("lblWarehouse"));
    stockInput_ = new NumberEdit(popup_);
    stockInput_->setObjectName(QStringLiteral("stockInput"));
    inventoryNote_ = forms::lineBox(popup_, QStringLiteral("inventoryNote"), forms::Look::Free);
    const auto pictureButton = [this](const char *name, QStyle::StandardPixmap icon,
                                      const char *tip) {
        auto *b = new QToolButton(popup_);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    QToolButton *save = pictureButton("btnSaveStock", QStyle::SP_DialogSaveButton, "Speichern");
    QToolButton *cancel = pictureButton("btnCancel", QStyle::SP_DialogCancelButton, "Abbrechen");
    pg->addWidget(new QLabel(QStringLiteral("Lager"), popup_), 0, 0);
    pg->addWidget(lblWarehouse_, 0, 1, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Bestand"), popup_), 1, 0);
    pg->addWidget(stockInput_, 1, 1);
    pg->addWidget(save, 1, 2);
    pg->addWidget(cancel, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Anmerkung"), popup_), 2, 0);
    pg->addWidget(inventoryNote_, 2, 1, 1, 3);
    pg->setColumnStretch(1, 1);
    dv->addWidget(popup_);
    popup_->hide();
    connect(save, &QToolButton::clicked, this, &VertriebErsatzteile::saveStock);
    connect(cancel, &QToolButton::clicked, this, &VertriebErsatzteile::cancelStock);
    // Return in the count box saves at once, through the same checks as the save button.
    connect(stockInput_, &QLineEdit::returnPressed, this, &VertriebErsatzteile::saveStock);

    body->addWidget(details_, 2);
}

void VertriebErsatzteile::onLoad() {
    results_->clear();
    stocks_->clear();
    popup_->hide();
}

// Tests the popup's own hidden flag. isVisible would also be false whenever a parent is not on
// screen, even with the popup open.
bool VertriebErsatzteile::popupShown() const {
    return !popup_->isHidden();
}

void VertriebErsatzteile::search() {
    const QString text = search_->text();
    // The text is measured as typed, without trimming: "abc" is refused with a message and "abcd"
    // is sent.
    if (text.size() < 4) {
        ZTBox().show(QStringLiteral("Bitte geben Sie mindestens 4 Zeichen für den Filter ein."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation,
                     QStringLiteral("Ergebnisse einschränken"));
        return;
    }
    ZTNetConsumer net;
    net.addParam(QStringLiteral("filter[search]"), text);
    net.request(QStringLiteral("qfleet/spareparts"));
    // The id is not shown in a column; openSelectedPart takes it from the row's tag.
    net.fillListView(results_,
                     {QStringLiteral("plovex"), QStringLiteral("part"), QStringLiteral("label")},
                     QStringLiteral("id"));
}

void VertriebErsatzteile::openSelectedPart() {
    QTreeWidgetItem *item = results_->currentItem();
    if (!item || results_->topLevelItemCount() == 0)
        return;
    // parseId gives no value for a tag that is not a usable id, and the double click then does
    // nothing.
    if (const auto id = windows::parseId(Variant(itemTag(item))))
        showSparepart(*id);
}

// Works for the price boxes too, since NumberEdit is a QLineEdit. The result of findChild is used
// untested, so a name in either table needs a box built in buildLayout.
void VertriebErsatzteile::clearDetails() {
    for (const Field &f : kTextFields)
        details_->findChild<QLineEdit *>(QLatin1String(f.name))->clear();
    for (const Field &f : kPriceFields)
        details_->findChild<QLineEdit *>(QLatin1String(f.name))->clear();
}

// Reads the member named like the box from part_, so part_ must already hold the new part when
// this runs.
void VertriebErsatzteile::fillDetails() {
    const auto fill = [this](const Field &f) {
        details_->findChild<QLineEdit *>(QLatin1String(f.name))
            ->setText(cellText(part_->Item(f.name)));
    };
    for (const Field &f : kTextFields)
        fill(f);
    for (const Field &f : kPriceFields)
        fill(f);
}

// Loads one part by id and makes it the part on display. Other windows can call it directly, which
// is why it first loads and shows the window itself.
void VertriebErsatzteile::showSparepart(qint64 id) {
    // This has to come before the filling below, because onLoad empties the stock list and would
    // wipe rows written earlier.
    ensureLoaded();
    showWindow();
    // A count typed for the previous part must never reach this one.
    cancelStock();
    // The old part is dropped before the request. If the load fails, part_ stays an empty bag, so
    // a later double click on a stock row has no entry to open and no count can go to the previous
    // part.
    part_ = std::make_shared<jsonBag>();
    const std::shared_ptr<jsonBag> reply =
        resttree::loadRecord(QStringLiteral("qfleet/spareparts/%1").arg(id),
                             QStringLiteral("Das Ersatzteil %1").arg(id));
    if (!reply)
        return;
    part_ = reply;
    clearDetails();
    fillDetails();
    fillStockList();
}

// Rebuilds the whole list from part_, both after a load and after a saved count. A part without
// stock entries leaves it empty.
void VertriebErsatzteile::fillStockList() {
    stocks_->clear();
    const std::shared_ptr<jsonBag> entries = part_->bag("sparePartStocks");
    if (!entries)
        return;
    for (const Variant &v : entries->NewEnum()) {
        // The row is added before the entry is checked, so a malformed entry still takes up a
        // blank row. Skipping it would shift the later rows, and the popup would open the wrong
        // warehouse.
        auto *item = new QTreeWidgetItem(stocks_);
        const std::shared_ptr<jsonBag> entry = jsonBag::fromVariant(v);
        if (!entry || entry->IsArray())
            continue;
        // An entry without a warehouse keeps a blank first cell but still shows its figures.
        if (const std::shared_ptr<jsonBag> warehouse = entry->bag("warehouse"))
            item->setText(0, cellText(warehouse->Item("label")));
        item->setText(1, cellText(entry->Item("inventory")));
        item->setText(2, cellText(entry->Item("stock")));
        item->setText(3, cellText(entry->Item("stockDate")));
    }
}

// Opens the popup only when there is a current row, a stock list and a valid part id. The popup's
// part and row are set after all checks have passed, so a refused double click leaves an open
// popup as it was.
void VertriebErsatzteile::openStockPopup() {
    QTreeWidgetItem *item = stocks_->currentItem();
    const std::shared_ptr<jsonBag> entries = part_->bag("sparePartStocks");
    const auto partId = windows::parseId(part_->Item("id"));
    if (!item || !entries || !partId)
        return;
    // Qt counts rows from 0 and the bag counts entries from 1, so the first row becomes 1. An item
    // that is not in the list gives -1, becomes 0 and is refused below.
    const int row = stocks_->indexOfTopLevelItem(item) + 1;
    if (row < 1 || row > entries->Count())
        return;
    const std::shared_ptr<jsonBag> entry = entries->bag(row);
    if (!entry || entry->IsArray())
        return;
    popupPartId_ = *partId;
    popupRow_ = row;
    inventoryNote_->clear();
    // The count box starts with the present inventory, while the note starts empty for each
    // opening.
    stockInput_->setText(cellText(entry->Item("inventory")));
    const std::shared_ptr<jsonBag> warehouse = entry->bag("warehouse");
    lblWarehouse_->setText(warehouse ? cellText(warehouse->Item("label")) : QString());
    popup_->show();
    stockInput_->setFocus();
}

// Checks the right, the number and the warehouse in that order, then posts the count. Any refusal
// or failure returns with the popup still open, so the typed count and note are not lost.
void VertriebErsatzteile::saveStock() {
    // With the popup closed, popupRow_ is 0 and points at no entry, so there is nothing to save.
    if (!popupShown())
        return;
    if (!Module4::hasModuleRight(QStringLiteral("QFleetSparePartStock"),
                                 QStringLiteral("inventory"))) {
        ZTBox().show(QStringLiteral("Sie sind nicht berechtigt diese Aktion durchzuführen"),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return;
    }
    // "1.000" could be a thousand or one: the reader names both readings.
    const std::optional<qint64> scaled = Module4::frage(stockInput_, std::nullopt);
    // Only an empty box gets its message here. Other unreadable input just returns the focus to
    // the box.
    if (!scaled) {
        if (stockInput_->isNull())
            ZTBox().show(QStringLiteral("Bitte erfassen Sie die Anzahl"),
                         ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        stockInput_->setFocus();
        return;
    }
    const Variant count = countValue(*scaled);
    // The entry is looked up again through the stored row instead of the list's current item,
    // since the user may have selected another warehouse while the popup was open. The lower bound
    // needs no test: an open popup has a row of at least 1.
    const std::shared_ptr<jsonBag> entries = part_->bag("sparePartStocks");
    const std::shared_ptr<jsonBag> entry =
        entries && popupRow_ <= entries->Count() ? entries->bag(popupRow_) : nullptr;
    // A missing entry, warehouse or id each passes on as null or nullopt, so the single test below
    // covers all three.
    const std::shared_ptr<jsonBag> warehouse = entry ? entry->bag("warehouse") : nullptr;
    const auto warehouseId = warehouse ? windows::parseId(warehouse->Item("id")) : std::nullopt;
    // The write goes to the warehouse's path: without its number there is none.
    if (!warehouseId) {
        ZTBox().show(QStringLiteral("Der Bestand kann nicht gespeichert werden: Das Lager hat "
                                    "keine gültige Nummer."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return;
    }
    // The entry changes only by the server's reply.
    const std::shared_ptr<jsonBag> body = entry->Clone();
    // The body is the whole entry with these two members set, so the warehouse and the other
    // values travel along as they were loaded.
    body->setItem("inventory", count);
    body->setItem("note", inventoryNote_->text());
    ZTNetConsumer net;
    net.setMethod(QStringLiteral("POST")).setJsonBody(*body);
    // Warehouse 7 and part 42 give "qfleet/warehouse/7/sparepart/42". The part id is the one
    // stored when the popup opened.
    const std::shared_ptr<jsonBag> reply = net.request(
        QStringLiteral("qfleet/warehouse/%1/sparepart/%2").arg(*warehouseId).arg(popupPartId_));
    // Leaves the popup open with its input, so the user can try again.
    if (!net.Success())
        return;
    // An empty answer would replace the entry, warehouse and all.
    if (!reply || reply->IsArray() || reply->Count() == 0) {
        resttree::reportNoRecord(QStringLiteral("Der Bestand"), resttree::Answer::Write);
        return;
    }
    // The reply takes the same position as the old entry, so rows and entries still match when the
    // list is rebuilt. cancelStock must come last because it sets popupRow_ to 0, which this line
    // needs.
    entries->setItem(popupRow_, reply);
    fillStockList();
    cancelStock();
}

// Closes the popup and forgets its target. Besides the cancel button, showSparepart and a
// successful saveStock use it. Row 0 is free to mean "none" because entries count from 1.
void VertriebErsatzteile::cancelStock() {
    popup_->hide();
    popupRow_ = 0;
    popupPartId_ = 0;
}

void VertriebErsatzteile::importParts() {
    // The server must refuse as well; the window no longer relies on the
    // hidden menu entry alone.
    if (!Module4::hasModuleRight(QStringLiteral("qfleet-sparepart"), QStringLiteral("edit"))) {
        ZTBox().show(QStringLiteral("Sie sind nicht berechtigt diese Aktion durchzuführen"),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return;
    }
    // The right is checked above, before this call, so a user without it never gets as far as the
    // import.
    aftersales::importListFile(this, {QStringLiteral("PathSparePartImport"),
                                      QStringLiteral("Q-Fleet Ersatzteilliste"),
                                      QStringLiteral("qfleet/spareparts/import")});
}

// Sends no filter, so the text in the search box does not narrow the export. An empty file name
// ends it before any request.
void VertriebErsatzteile::exportParts() {
    QString file = aftersales::askExportFile(this);
    if (file.isEmpty())
        return;
    ZTNetConsumer net;
    net.accept(QStringLiteral("xlsx"));
    net.download(QStringLiteral("qfleet/spareparts"), file, false);
}
