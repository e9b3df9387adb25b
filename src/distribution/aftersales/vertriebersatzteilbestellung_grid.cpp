// The positions grid of the spare-part order: rows, editable cells, the
// editors the window opens itself, copying, and adding a picked part.

#include "core/betraganzeige.h"
#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "distribution/aftersales/dialogersatzteil.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/resttree.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These two colours are more than decoration. The background of an item is the only record of
// whether its cell may be edited, and cellEditable compares it with kWhite, so painting a cell for
// another purpose would also lock or unlock it.
const QColor kYellow(255, 255, 192);
const QColor kWhite(255, 255, 255);

QString numberCell(const Variant &v) {
    return resttree::shownText(v);
}

// Prices in the user's currency format ("1.234,50"), the exact value kept
// beside the text for the save.
void setPriceCell(QTableWidgetItem *item, const Variant &v) {
    // Only a value that is already a number and that readBetrag accepts is stored as an exact
    // amount. Anything else, such as a price that came as text, is shown as it is.
    if (const std::optional<qint64> price = v.isNumber() ? Module4::readBetrag(v) : std::nullopt)
        Module4::setBetrag(item, *price);
    else
        item->setText(resttree::shownText(v));
}

} // namespace

// Builds the tab into the given widget and returns that same widget. The header labels, the widths
// and the loops up to 8 follow the order of the Column enum, so a new column has to be added in
// all of these places.
QWidget *VertriebErsatzteilBestellung::buildPositions(QWidget *parent) {
    auto *v = new QVBoxLayout(parent);
    btnAddSparepart_ = new QToolButton(parent);
    btnAddSparepart_->setObjectName(QStringLiteral("btnAddSparepart"));
    btnAddSparepart_->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnAddSparepart_->setToolTip(QStringLiteral("Neue Bestellposition hinzufügen"));
    table_ = new QTableWidget(0, 8, parent);
    table_->setObjectName(QStringLiteral("sparepartTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Plovex"), QStringLiteral("Bezeichnung"),
                                       QStringLiteral("Lager"), QStringLiteral("Anzahl"),
                                       QStringLiteral("Preis"), QStringLiteral("Status"),
                                       QStringLiteral("Berechnet"), QStringLiteral("id")});
    // The widths are in twips, 1440 to the inch, so 1020 is about 0.7 inch. The conversion to
    // pixels is done once here; addGridRow may widen a visible column later.
    const int widths[] = {1020, 3000, 1200, 1020, 1020, 1020, 960, 960};
    for (int c = 0; c < 8; ++c)
        table_->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->hide();
    // Both hidden columns still carry data for each row. buildBody reads PositionId to find the
    // stored position that a row belongs to.
    table_->setColumnHidden(Berechnet, true);
    table_->setColumnHidden(PositionId, true);
    // Editors open only where the window says so.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is the delegate's parent and so deletes it; setItemDelegate alone would not take
    // ownership.
    delegate_ = new GridCellDelegate(table_);
    // The first text of each pair is the key that the save reads back through keyOf, the second is
    // what the user sees. The warehouse keys have to be numbers other than 0, because the save
    // takes 0 as no warehouse chosen.
    delegate_->setList(Lager, {{QStringLiteral("1"), QStringLiteral("Morvane")},
                               {QStringLiteral("2"), QStringLiteral("Galvik")}});
    delegate_->setList(Status, {{QStringLiteral("open"), QStringLiteral("offen")},
                                {QStringLiteral("delivery"), QStringLiteral("In Auslieferung")},
                                {QStringLiteral("completed"), QStringLiteral("Erledigt")},
                                {QStringLiteral("deferred"), QStringLiteral("Verzögert")},
                                {QStringLiteral("storno"), QStringLiteral("Storniert")}});
    delegate_->setNumber(Anzahl, true);
    delegate_->setNumber(Preis, false);
    table_->setItemDelegate(delegate_);
    // Key presses arrive at the table but mouse presses at its viewport, so the filter is needed
    // on both. It is installed after the delegate was created because eventFilter asks the
    // delegate whether an editor is open.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    v->addWidget(btnAddSparepart_, 0, Qt::AlignLeft);
    v->addWidget(table_, 1);
    connect(btnAddSparepart_, &QToolButton::clicked, this,
            &VertriebErsatzteilBestellung::addPosition);
    return parent;
}

// Changes nothing but the background; the item's flags stay as they are. What keeps a locked cell
// closed is that eventFilter asks cellEditable before it opens an editor.
void VertriebErsatzteilBestellung::setEditable(QTableWidgetItem *item, bool editable) {
    item->setBackground(editable ? kWhite : kYellow);
}

// A cell without an item counts as locked, as does one with any background other than white.
bool VertriebErsatzteilBestellung::cellEditable(int row, int column) const {
    const QTableWidgetItem *item = table_->item(row, column);
    return item && item->background().color() == kWhite;
}

// Appends one row and fills it from the position. With open set, quantity, price and status can be
// edited while the warehouse stays locked; addPosition passes false and unlocks its own set of
// cells.
void VertriebErsatzteilBestellung::addGridRow(const std::shared_ptr<jsonBag> &p, bool open) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    // Every column gets an item, locked at first, because the code below and the save use
    // table_->item() without checking for null.
    for (int c = 0; c < 8; ++c) {
        auto *item = new QTableWidgetItem();
        setEditable(item, false);
        table_->setItem(row, c, item);
    }
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    table_->item(row, Plovex)->setText(numberCell(p->Item("plovex")));
    table_->item(row, Plovex)->setTextAlignment(right);
    table_->item(row, Bezeichnung)->setText(numberCell(p->Item("label")));
    // A position without a warehouse shows an empty "Lager".
    delegate_->setListCell(table_->item(row, Lager),
                           numberCell(resttree::value(p, QStringLiteral("warehouse.id"))));
    table_->item(row, Anzahl)->setText(numberCell(p->Item("quantity")));
    table_->item(row, Anzahl)->setTextAlignment(right);
    setPriceCell(table_->item(row, Preis), p->Item("price"));
    table_->item(row, Preis)->setTextAlignment(right);
    delegate_->setListCell(table_->item(row, Status), numberCell(p->Item("status")));
    table_->item(row, Status)->setTextAlignment(right);
    table_->item(row, Berechnet)->setText(numberCell(p->Item("invoiced")));
    table_->item(row, PositionId)->setText(numberCell(p->Item("id")));
    if (open)
        for (int c : {int(Anzahl), int(Preis), int(Status)})
            setEditable(table_->item(row, c), true);
    // A column grows for a longer text of the new row; none gets narrower.
    const QAbstractItemView *view = table_; // the hint is public there
    // For example, a column 68 wide whose contents need 120 becomes 120, and one already 200 wide
    // stays at 200. Hidden columns are passed over.
    for (int c = 0; c < table_->columnCount(); ++c)
        if (!table_->isColumnHidden(c))
            table_->setColumnWidth(c, qMax(table_->columnWidth(c), view->sizeHintForColumn(c)));
}

void VertriebErsatzteilBestellung::addPosition() {
    const std::shared_ptr<jsonBag> part = DialogErsatzteil::selectSparePart();
    if (!part)
        return;
    // A filled partner box decides which of the part's two prices is offered. The user can still
    // change it, as the price cell is unlocked below.
    const bool partner = !idMandant_->text().isEmpty();
    const Variant price = part->Item(partner ? "pricePartner" : "priceCustomer");
    auto position = std::make_shared<jsonBag>();
    position->setItem("plovex", part->Item("plovex"));
    position->setItem("label", part->Item("label"));
    position->setItem("price", price);
    // This status is for display only: its cell stays locked, and buildBody sends "open" for an
    // added row.
    position->setItem("status", QStringLiteral("neu"));
    // Taken before the call because addGridRow appends at exactly this index.
    const int row = table_->rowCount();
    addGridRow(position, false);
    for (int c : {int(Lager), int(Anzahl), int(Preis)})
        setEditable(table_->item(row, c), true);
    // The item pointer serves as the key because it stays the same if the row moves, which a row
    // number would not. buildBody looks the part up with the same Plovex item to send its id,
    // label and number.
    addedParts_[table_->item(row, Plovex)] = part;
}

bool VertriebErsatzteilBestellung::cellEditorOpen() const {
    return delegate_->editing();
}

void VertriebErsatzteilBestellung::commitOpenEdit() {
    delegate_->commitOpenEditor();
}

void VertriebErsatzteilBestellung::copySelection() {
    copyTableSelection(table_);
}

bool VertriebErsatzteilBestellung::eventFilter(QObject *watched, QEvent *event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            copySelection();
            return true;
        }
        // Enter that ends an open edit reaches the grid as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !delegate_->editing()) {
            // edit() opens an editor when called directly, even though the edit triggers are
            // switched off. Enter on a locked cell is swallowed as well and does nothing.
            const QModelIndex current = table_->currentIndex();
            if (current.isValid() && cellEditable(current.row(), current.column()))
                table_->edit(current);
            return true;
        }
    }
    if (watched == table_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex at = table_->indexAt(mouse->position().toPoint());
        // A press on a cell is handled completely here: the cell becomes current, and a white one
        // opens its editor with this single click. A press beside the cells goes on to the base
        // class.
        if (at.isValid()) {
            table_->setCurrentIndex(at);
            if (cellEditable(at.row(), at.column()))
                table_->edit(at);
            return true;
        }
    }
    return ZTWindow::eventFilter(watched, event);
}
