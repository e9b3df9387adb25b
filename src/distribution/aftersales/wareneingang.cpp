/*
 * Moves one goods receipt at a time between the server and the editor. The id in receiptRecord_
 * decides what a save does: with one the receipt is updated, without one it is created. A
 * double-click on a search result runs showReceipt(), which fetches the record and builds its
 * rows, while a parsed delivery note builds rows with no record behind them. saveReceipt() checks
 * the entries, sends a changed copy of the record and reloads through showReceipt(). Supplier,
 * part and position ids travel in control tags beside the text on screen.
 */
#include "distribution/aftersales/wareneingang.h"

#include "core/eingabeart.h"
#include "core/filedialog.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/aftersales/articlerow.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "masterdata/lieferanten.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Marks a required header box that is empty when a save is tried; once filled, the next save turns
// it back to light yellow.
const QColor kLightRed(255, 192, 192);

} // namespace

// The base class takes the size in units of 15 to the pixel, so 964 by 599 pixels become 14460 by
// 8985. The record is created here and only ever replaced by another bag, never by null, which
// lets saveReceipt() clone it without a check.
Wareneingang::Wareneingang()
    // The client area of 964 by 599 pixels.
    : ZTWindow(QStringLiteral("Wareneingang"), {964 * 15, 599 * 15})
    , receiptRecord_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Wareneingang"));
    // The designed German texts stand as they are.
    setTranslateOnLoad(false);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(buildListPane());
    outer->addWidget(buildEditorPane(), 1);
}

QWidget *Wareneingang::buildListPane() {
    auto *pane = new QWidget(this);
    pane->setFixedWidth(385);
    auto *v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(pane);
    bar->setObjectName(QStringLiteral("Toolbar2"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(aftersales::toolAction(bar, "search", "Suchen", "search"), &QAction::triggered, this,
            &Wareneingang::searchReceipts);
    connect(aftersales::toolAction(bar, "new", "Wareneingang", "delivery"), &QAction::triggered,
            this, &Wareneingang::newReceipt);
    connect(aftersales::toolAction(bar, "import", "Importieren", "scan",
                                   "Wareneingang aus Lieferschein importieren"),
            &QAction::triggered, this, &Wareneingang::importDeliveryNote);
    v->addWidget(bar);
    auto *g = new QGridLayout;
    yearselect_ = new QComboBox(pane);
    yearselect_->setObjectName(QStringLiteral("yearselect"));
    yearselect_->setEditable(true);
    searchDeliveryNumber_ =
        forms::lineBox(pane, QStringLiteral("searchDeliveryNumber"), forms::Look::Free);
    forms::addRow(g, QStringLiteral("Jahr"), yearselect_);
    forms::addRow(g, QStringLiteral("Lieferschein"), searchDeliveryNumber_);
    v->addLayout(g);
    list_ = aftersales::reportList(
        pane, QStringLiteral("ListView1"),
        {{"Nummer", 0}, {"Lieferant", 0}, {"Lieferschein", 0}, {"Datum", 0}});
    // Pixel widths in column order; they are set on the header because the list is created with
    // zero widths.
    const int widths[] = {50, 180, 80, 80};
    for (int c = 0; c < 4; ++c)
        list_->header()->resizeSection(c, widths[c]);
    v->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        QTreeWidgetItem *item = list_->currentItem();
        if (!item || list_->topLevelItemCount() == 0)
            return;
        // The tag has to hold the receipt id. A row whose tag does not parse is ignored, and the
        // receipt in the editor stays open.
        if (const auto id = windows::parseId(Variant(itemTag(item))))
            showReceipt(*id);
    });
    return pane;
}

QWidget *Wareneingang::buildEditorPane() {
    auto *pane = new QWidget(this);
    auto *v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(pane);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    save_ = aftersales::toolAction(bar, "save", "Speichern", "save");
    addArticle_ =
        aftersales::toolAction(bar, "addArticle", "Artikel", "add", "Neuen Artikel hinzufügen");
    notes_ = aftersales::toolAction(bar, "notes", "Notizen", "notes");
    documents_ = aftersales::toolAction(bar, "documents", "Dokumente", "documents");
    remind_ = aftersales::toolAction(bar, "remind", "Wiedervorlage", "remind");
    connect(save_, &QAction::triggered, this, [this] { saveReceipt(); });
    connect(addArticle_, &QAction::triggered, this, [this] { addArticleRow(); });
    connect(notes_, &QAction::triggered, this, [this] { showWebPage(QStringLiteral("notes")); });
    connect(documents_, &QAction::triggered, this,
            [this] { showWebPage(QStringLiteral("documents")); });
    connect(remind_, &QAction::triggered, this, [this] { showWebPage(QStringLiteral("remind")); });
    v->addWidget(bar);

    auto *header = new QGridLayout;
    auto *supplierLabel = new QLabel(QStringLiteral("Lieferant"), pane);
    auto *pick = new QToolButton(pane);
    pick->setObjectName(QStringLiteral("Command1"));
    pick->setText(QStringLiteral("..."));
    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(supplierLabel);
    labelRow->addWidget(pick);
    labelRow->addStretch(1);
    header->addLayout(labelRow, 0, 0);
    header->addWidget(new QLabel(QStringLiteral("Lieferschein"), pane), 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Liefer-Datum"), pane), 0, 2);
    lieferant_ = forms::lineBox(pane, QStringLiteral("lieferant"), forms::Look::Locked);
    lieferant_->setMinimumWidth(211);
    deliveryBill_ = forms::lineBox(pane, QStringLiteral("deliveryBill"), forms::Look::Free);
    deliveryDate_ = forms::lineBox(pane, QStringLiteral("deliveryDate"), forms::Look::Locked);
    auto *dateButton = new QToolButton(pane);
    dateButton->setObjectName(QStringLiteral("btnDeliveryDate"));
    dateButton->setText(QStringLiteral("..."));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(deliveryDate_, 1);
    dateRow->addWidget(dateButton);
    header->addWidget(lieferant_, 1, 0);
    header->addWidget(deliveryBill_, 1, 1);
    header->addLayout(dateRow, 1, 2);
    v->addLayout(header);
    connect(pick, &QToolButton::clicked, this, &Wareneingang::pickSupplier);
    connect(dateButton, &QToolButton::clicked, this, &Wareneingang::pickDeliveryDate);

    // Column labels over their columns, the rows below at the same places:
    // each label reaches from its column's left to the next one's, wider
    // only when its text needs it, as tall as its text.
    auto *labels = new QWidget(pane);
    labels->setMinimumSize(ArticleRow::kWidth, 18);
    auto *columnLabels = new QHBoxLayout(labels);
    columnLabels->setContentsMargins(0, 0, 0, 0);
    columnLabels->setSpacing(0);
    // Left edges in pixels. "Lager" starts at 120 and "Bestell-Nr." at 224, so the first gets at
    // least 224 - 120 = 104 pixels. The last entry has no text: it ends the loop and gives
    // "Anzahl" its right edge. Moving a control in ArticleRow means moving its number here.
    const std::pair<const char *, int> columns[] = {
        {"PLOVEX", 8},      {"Lager", 120},  {"Bestell-Nr.", 224},
        {"Lieferung", 312}, {"Anzahl", 400}, {nullptr, ArticleRow::kWidth}};
    columnLabels->addSpacing(columns[0].second);
    for (size_t c = 0; columns[c].first; ++c) {
        auto *l = new QLabel(QString::fromUtf8(columns[c].first), labels);
        l->setMinimumWidth(columns[c + 1].second - columns[c].second);
        columnLabels->addWidget(l, 0, Qt::AlignTop);
    }
    columnLabels->addStretch(1);
    v->addWidget(labels, 0, Qt::AlignLeft);

    auto *rowsArea = new QHBoxLayout;
    rowsArea->setSpacing(0);
    picContainer_ = new QFrame(pane);
    picContainer_->setObjectName(QStringLiteral("picContainer"));
    picContainer_->setFrameShape(QFrame::StyledPanel);
    picContainer_->setFixedSize(ArticleRow::kWidth, 449);
    // The rows are children of this widget, not of the frame. The frame clips it, so a content
    // widget taller than the frame can be slid behind it.
    picContent_ = new QWidget(picContainer_);
    picContent_->setObjectName(QStringLiteral("picContent"));
    vsbScroll_ = new QScrollBar(Qt::Vertical, pane);
    vsbScroll_->setObjectName(QStringLiteral("vsbScroll"));
    vsbScroll_->setFixedHeight(449);
    rowsArea->addWidget(picContainer_);
    rowsArea->addWidget(vsbScroll_);
    rowsArea->addStretch(1);
    v->addLayout(rowsArea);
    v->addStretch(1);
    // The bar's value is the distance scrolled: at 30 the content stands at y = -30 and the frame
    // shows what begins 30 pixels down. addArticleRow() sets the range to match.
    connect(vsbScroll_, &QScrollBar::valueChanged, this,
            [this](int value) { picContent_->move(picContent_->x(), -value); });
    return pane;
}

// The warehouse request is kept as a member because addArticleRow() fills every row's warehouse
// box from its answer and findWarehouseIndex() searches it. It is sent only here, so a warehouse
// created later appears after the next load.
void Wareneingang::onLoad() {
    deliveryDate_->setText(today().toString(QStringLiteral("yyyy-MM-dd")));
    warehouseRequest_ = std::make_shared<ZTNetConsumer>();
    warehouseRequest_->request(QStringLiteral("qfleet/warehouse"));
    receiptRecord_ = std::make_shared<jsonBag>();
    clearArticleRows();
    const int year = today().year();
    yearselect_->clear();
    // Six entries ending with the current year: in 2024 they run from 2019 to 2024, and index 5
    // below selects 2024. A longer or shorter span needs another index.
    for (int y = year - 5; y <= year; ++y)
        yearselect_->addItem(QString::number(y));
    yearselect_->setCurrentIndex(5);
    save_->setEnabled(true);
    updateToolbar();
}

// Zero means that the server has not stored this receipt yet. The choice between PUT and POST and
// the three page actions depend on it.
qint64 Wareneingang::recordId() const {
    return resttree::recordId(receiptRecord_).value_or(0);
}

// Reads the save action, rowPending_ and the record, so callers change those first and call this
// last. A pending row blocks adding another one, and notes, documents and reminders need the id of
// a stored receipt to attach to.
void Wareneingang::updateToolbar() {
    addArticle_->setEnabled(save_->isEnabled() && !rowPending_);
    const bool stored = recordId() != 0;
    for (QAction *a : {notes_, documents_, remind_})
        a->setEnabled(stored);
}

void Wareneingang::pickSupplier() {
    // The supplier list answers later through setLieferant, by name.
    ZTWindow::shared<Lieferanten>()->getlieferantenid(this);
}

// Text and tag change together, and only after the supplier was found. A number that does not
// parse or an answer without data therefore keeps the previous supplier, instead of showing one
// company and saving another.
void Wareneingang::setLieferant(const QString &number) {
    const auto id = windows::parseId(Variant(number));
    if (!id)
        return;
    ZTConsumer c;
    c.initializeAction(session().serverHost, QStringLiteral("LieferantController"),
                       QStringLiteral("getLieferant"));
    c.addParameter(QStringLiteral("id_lieferant"), QString::number(*id));
    c.process();
    if (!c.hasData)
        return;
    lieferant_->setText(c.getValue(QStringLiteral("firma")).toString());
    setControlTag(lieferant_, QString::number(*id));
}

void Wareneingang::pickDeliveryDate() {
    // A cancelled calendar leaves the date.
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        deliveryDate_->setText(date);
}

// The fresh record is what makes the next save a POST, and it must be in place before
// updateToolbar(), or the page actions would stay enabled for the old receipt. The tag is cleared
// with the text because a save sends the tag. Unlike onLoad(), which offers today's date, this
// leaves the date empty, and saving is refused until one is picked.
void Wareneingang::newReceipt() {
    clearArticleRows();
    lieferant_->clear();
    setControlTag(lieferant_, QString());
    deliveryBill_->clear();
    deliveryDate_->clear();
    save_->setEnabled(true);
    rowPending_ = false;
    receiptRecord_ = std::make_shared<jsonBag>();
    updateToolbar();
}

// Loading comes first because onLoad() replaces the record and clears the rows; run later, it
// would wipe what is filled in here. The old record and rows are dropped before the request, so a
// receipt that cannot be read never leaves the previous one's id behind.
void Wareneingang::showReceipt(qint64 id) {
    ensureLoaded();
    receiptRecord_ = std::make_shared<jsonBag>();
    clearArticleRows();
    ZTNetConsumer net;
    const std::shared_ptr<jsonBag> reply =
        net.request(QStringLiteral("qfleet/warehouse/stockreceipt/%1").arg(id));
    // An answer without a stored receipt would be saved as a new one.
    if (!net.Success() || !reply || reply->IsArray() || !resttree::recordId(reply)) {
        ZTBox().show(QStringLiteral("Der Lieferschein wurde nicht gefunden"),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Nicht gefunden"));
        // The header of the receipt shown before would go into the next
        // save as a new receipt: the editor starts a new one instead.
        newReceipt();
        return;
    }
    // From here on the record carries an id, so the next save is a PUT to this receipt. The whole
    // answer is kept, including members the editor does not show, because the save starts from a
    // copy of it.
    receiptRecord_ = reply;
    lieferant_->setText(
        resttree::shownText(resttree::value(reply, QStringLiteral("supplier.company"))));
    setControlTag(lieferant_,
                  resttree::shownText(resttree::value(reply, QStringLiteral("supplier.id"))));
    deliveryBill_->setText(resttree::shownText(reply->Item("deliveryBill")));
    deliveryDate_->setText(resttree::shownText(reply->Item("date")));
    if (const std::shared_ptr<jsonBag> items = reply->bag("items"))
        for (const Variant &v : items->NewEnum())
            if (const auto position = jsonBag::fromVariant(v); position && !position->IsArray())
                fillStoredRow(addArticleRow(), position);
    // addArticleRow() marks each row it adds as pending. Stored positions need no confirming, and
    // without this reset the action for adding an article would stay disabled.
    rowPending_ = false;
    save_->setEnabled(true);
    updateToolbar();
}

// Checks first, then builds the request, then reloads what the server stored. The checks can
// change the rows: a part number that was only typed is looked up and replaced by the server's
// spelling and id, which the positions below rely on.
bool Wareneingang::saveReceipt() {
    // A quantity the reader refuses is named alone, before the rows are marked.
    for (ArticleRow *row : rows())
        if (Module4::lies(row->quantity).melde(QStringLiteral("Anzahl"))) {
            row->quantity->setFocus();
            return false;
        }
    // A receipt without any article row is refused with the same message as one with missing
    // entries. In the loop below the check stands left of the "&&", so it also runs for the rows
    // after the first bad one.
    bool ok = !rows().empty();
    // Every row marks its own faults.
    for (ArticleRow *row : rows())
        ok = checkArticleRow(row) && ok;
    // Paints both ways, so a box marked by an earlier attempt loses its red once it is filled.
    const auto mark = [&ok](QLineEdit *box, bool missing) {
        forms::setBackground(box, missing ? kLightRed : forms::kLightYellow);
        if (missing)
            ok = false;
    };
    mark(deliveryDate_, deliveryDate_->text().isEmpty());
    // The tag is tested, not the company name, since the tag is what goes out as supplierId. The
    // delivery note number is not required and may be sent empty.
    mark(lieferant_, controlTag(lieferant_).isEmpty());
    if (!ok) {
        ZTBox().show(
            QStringLiteral("Es sind nicht alle Daten erfasst. Bitte prüfen Sie Ihre Eingaben."),
            ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return false;
    }
    // A refused save leaves the record as it was.
    const std::shared_ptr<jsonBag> body = receiptRecord_->Clone();
    body->setItem("deliveryBill", deliveryBill_->text());
    body->setItem("date", deliveryDate_->text());
    body->setItem("supplierId", controlTag(lieferant_));
    // The positions are rebuilt entirely from the rows, so a deleted row is simply absent from the
    // new array. Without the removal the array read from the server would still be in the copy.
    body->Remove("items");
    const std::shared_ptr<jsonBag> items = body->AddNewArray("items");
    for (ArticleRow *row : rows()) {
        auto position = std::make_shared<jsonBag>();
        position->setItem("sparepartId", controlTag(row->article));
        // checkArticleRow() has already refused rows without a readable amount, so the zero below
        // only satisfies the type.
        const auto quantity = Module4::lies(row->quantity).betrag();
        position->setItem("quantity", Variant::currency(quantity.value_or(0)));
        position->setItem("warehouseId", Variant(row->warehouse->currentData().toLongLong()));
        position->setItem("orderNumber", row->orderNumber->text());
        position->setItem("deliveryNumber", row->shipment->text());
        // fillStoredRow() puts the position's id into this tag. Rows added by hand or imported
        // have none, so existing positions go back under their id and new ones without.
        if (const QString id = controlTag(row->description); !id.isEmpty())
            position->setItem("id", id);
        items->append(position);
    }
    const qint64 id = recordId();
    ZTNetConsumer net;
    net.setMethod(id ? QStringLiteral("PUT") : QStringLiteral("POST")).setJsonBody(*body);
    const std::shared_ptr<jsonBag> reply =
        net.request(id ? QStringLiteral("qfleet/warehouse/stockreceipt/%1").arg(id)
                       : QStringLiteral("qfleet/warehouse/stockreceipt"));
    // Record and entries are untouched at this point, so the user can correct something and save
    // again.
    if (!net.Success())
        return false;
    // A stored receipt is shown again under its own id. A new one without
    // the stored id keeps the entries: reloading nothing would clear them,
    // and the next save would post them a second time.
    const auto stored = reply ? resttree::recordId(reply) : std::nullopt;
    if (!stored && !id) {
        resttree::reportNoRecord(QStringLiteral("Der neue Wareneingang"), resttree::Answer::Write);
        return false;
    }
    // An update may be answered without an id, and then the known one is used: receipt 12 is
    // loaded again as 12. Reloading also gives new positions their ids, so a second save sends
    // them as existing ones.
    showReceipt(stored.value_or(id));
    return true;
}

// Does nothing for a receipt that is not stored, whatever the state of the toolbar.
void Wareneingang::showWebPage(const QString &key) {
    if (const qint64 id = recordId())
        vertriebfields::showObjectPage(key, QStringLiteral("qfleet_stock_receipt"), id,
                                       {"Notizen", "Dokumente", "Merkzettel"}, QString::number(id));
}

// An empty box sends no filter. The year box is editable, so clearing it searches without a year.
// The four fields follow the column order set in buildListPane(), and the double-click there needs
// the receipt id as the row's tag.
void Wareneingang::searchReceipts() {
    ZTNetConsumer net;
    if (!yearselect_->currentText().isEmpty())
        net.addParam(QStringLiteral("filter[year]"), yearselect_->currentText());
    if (!searchDeliveryNumber_->text().isEmpty())
        net.addParam(QStringLiteral("filter[number]"), searchDeliveryNumber_->text());
    net.request(QStringLiteral("qfleet/warehouse/stockreceipt"));
    net.fillListView(list_,
                     {QStringLiteral("id"), QStringLiteral("supplier.company"),
                      QStringLiteral("deliveryBill"), QStringLiteral("date")},
                     QStringLiteral("id"));
}

// The editor is not touched until the answer is known to hold lines, so a cancelled dialog, a
// failed request or an unreadable note leaves the open receipt as it was.
void Wareneingang::importDeliveryNote() {
    const QString folder = getSetting(QStringLiteral("Options"),
                                      QStringLiteral("PathDeliveryNoteImport"), QDir::homePath());
    QString filter = QStringLiteral("*.pdf");
    const QString file =
        File_Dialog::openFileDialog(this, filter, QStringLiteral("Lieferschein"), folder);
    if (file.isEmpty())
        return;
    // Remembered before the upload, so the next import starts in this folder even if this one
    // fails.
    saveSetting(QStringLiteral("Options"), QStringLiteral("PathDeliveryNoteImport"),
                QFileInfo(file).absolutePath());
    ZTNetConsumer net;
    net.addFile(file, QStringLiteral("pdf"));
    const std::shared_ptr<jsonBag> reply =
        net.request(QStringLiteral("qfleet/warehouse/stockreceipt/parseDeliveryNote"));
    if (!net.Success() || !reply)
        return;
    // An answer without lines would leave an emptied editor without a word.
    if (!reply->IsArray() || reply->Count() == 0) {
        ZTBox().show(QStringLiteral("Im Lieferschein wurden keine Positionen gefunden."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Lieferschein"));
        return;
    }
    // The import always starts a new receipt, also when a stored one was open. Only article rows
    // are taken from the answer: supplier, delivery note number and date start empty, and supplier
    // and date must be entered before a save is accepted.
    receiptRecord_ = std::make_shared<jsonBag>();
    clearArticleRows();
    lieferant_->clear();
    setControlTag(lieferant_, QString());
    deliveryBill_->clear();
    deliveryDate_->clear();
    for (const Variant &v : reply->NewEnum())
        if (const auto line = jsonBag::fromVariant(v); line && !line->IsArray())
            fillImportedRow(addArticleRow(), line);
    // Imported rows do not count as pending, so more articles can be added at once. They are still
    // unchecked; confirming a row or saving the receipt checks them.
    rowPending_ = false;
    save_->setEnabled(true);
    updateToolbar();
}
