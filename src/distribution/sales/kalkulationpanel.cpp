/*
 * Shows the items of a truck configuration with their amounts, takes discounts, subsidies and
 * costs from input boxes, and recomputes sums and margins after each change. Record data enters
 * through setRecord, fillInputs and fillConfiguration; setRecord must come before the rows,
 * because addRow colours them by status. Edits reach updateMargins through signals, while the
 * loading steps are silent and leave the recalculation to a later call. The flag updating_ and the
 * signal blockers keep these paths apart. writeAmounts and calculationBody turn the inputs and
 * rows back into JSON.
 */
#include "distribution/sales/kalkulationpanel.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/valuechecks.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "distribution/sales/amountgrid.h"
#include "distribution/vertriebfields.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using resttree::value;

namespace {

const QColor kGrey(192, 192, 192);

// A tenant id as a whole number; nullopt for empty, null and no number.
std::optional<qint64> wholeNumber(const Variant &v) {
    // These kinds are sorted out first, so that none of them can pass for an id by way of its
    // text.
    if (v.isEmptyOrNull() || v.isObject() || v.isBool())
        return std::nullopt;
    bool ok = false;
    const QString text = v.toString().trimmed();
    // The whole-number reading comes first because a double cannot hold every id above 2^53
    // exactly.
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    // Catches ids written with decimals: "7.0" gives 7. A fraction is cut off, not rounded.
    const double d = text.toDouble(&ok);
    return ok ? std::optional<qint64>(qint64(d)) : std::nullopt;
}

// Makes a read-only cell; addRow gives the editable flag back to the two amount columns that need
// it.
QTableWidgetItem *cell(const QString &text = QString()) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Empties both grids before looking at the record, so a record without a configuration leaves them
// empty instead of showing the previous one.
void fillConfiguration(const std::shared_ptr<jsonBag> &record, QTableWidget *configGrid,
                       KalkulationPanel *panel) {
    vertriebfields::initConfigGrid(configGrid);
    panel->initCalcTable();
    if (resttree::object(record, QStringLiteral("truckConfiguration"))) {
        const auto items =
            jsonBag::fromVariant(value(record, QStringLiteral("truckConfiguration.items")));
        // Anything but a list counts as no items, and entries that are no objects are skipped for
        // both grids.
        for (const Variant &v : items && items->IsArray() ? items->NewEnum() : QList<Variant>()) {
            const auto item = jsonBag::fromVariant(v);
            if (!item || item->IsArray())
                continue;
            vertriebfields::addConfigRow(configGrid, item);
            panel->addRow(item);
        }
    }
    // Needed even when no row was added: initCalcTable and addRow block the grid's signals, so the
    // results would still belong to the old rows.
    panel->updateMargins();
}

// The order matters: initCalcTable needs the grid and updateMargins the boxes, and both are
// created by buildLayout. The last call gives an empty panel its zeros.
KalkulationPanel::KalkulationPanel(Mode mode, QWidget *parent)
    : QWidget(parent)
    , mode_(mode) {
    setObjectName(QStringLiteral("calculationPanel"));
    buildLayout();
    initCalcTable();
    updateMargins();
}

void KalkulationPanel::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("calcTable"));
    grid_->verticalHeader()->hide();
    // Editors open only through the event filter's rules.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegates make the editors follow the amount rules and keep the exact amount and the
    // shown text of a cell together.
    grid_->setItemDelegateForColumn(ColEk, new AmountDelegate(grid_));
    grid_->setItemDelegateForColumn(ColVkPartner, new AmountDelegate(grid_));
    // Two filters are needed because key presses arrive at the table itself, but mouse presses at
    // its viewport.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Fires for each change of a cell's data, so code that fills the grid has to block the signals
    // or would recalculate for every cell.
    connect(grid_, &QTableWidget::itemChanged, this, [this] { updateMargins(); });
    outer->addWidget(grid_, 1);

    // An amount input in the next row of the grid, under its caption.
    const auto amountRow = [this](QGridLayout *grid, const char *caption, QWidget *parent,
                                  const char *name) {
        auto *box = new NumberEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(box, &QLineEdit::textChanged, this, [this] { updateMargins(); });
        forms::addRow(grid, QString::fromUtf8(caption), box);
        // Relies on forms::addRow having put the caption into column 0 of the last row, since only
        // the layout can hand the label back.
        auto *label =
            qobject_cast<QLabel *>(grid->itemAtPosition(grid->rowCount() - 1, 0)->widget());
        if (label)
            label->setToolTip(QStringLiteral("Nettokaufpreisreduzierung"));
        return box;
    };

    auto *bottom = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *inputs = new QGridLayout;
    discountMake_ = amountRow(inputs, "Nachlass Hersteller", this, "discountMake");
    partnerDiscount_ = amountRow(inputs, "Rabatt", this, "partnerDiscount");
    left->addLayout(inputs);

    QGroupBox *subsidies = forms::groupFrame(this, QStringLiteral("Subventionen Händler"));
    auto *sg = new QGridLayout(subsidies);
    subService_ = amountRow(sg, "Servicevertrag", subsidies, "calcSubService");
    subLeasing_ = amountRow(sg, "Leasing", subsidies, "calcSubLeasing");
    left->addWidget(subsidies);

    QGroupBox *costs = forms::groupFrame(this, QStringLiteral("Aufwendungen"));
    auto *cg = new QGridLayout(costs);
    // Only the cost boxes of the current mode are created. ergebnis and the table of inputs below
    // choose by the same mode, so a new cost box has to be added in all three places.
    if (mode_ == Mode::Angebot) {
        costs_ = amountRow(cg, "Sonstige Aufwendungen", costs, "costs");
    } else {
        costsInitialPackage_ = amountRow(cg, "Auslieferpaket", costs, "costsInitialPackage");
        costsConversion_ = amountRow(cg, "Nachrüstkosten / Umbauten", costs, "costsConversion");
    }
    left->addWidget(costs);
    left->addStretch(1);
    bottom->addLayout(left, 1);

    // Results: rows of captions, columns Intern, Partner, Endkunde.
    auto *results = new QGridLayout;
    // Makes a locked box for a result; updateMargins fills these, and nothing reads an amount back
    // from them.
    const auto result = [this](const char *name) {
        QLineEdit *box = forms::lineBox(this, QString::fromLatin1(name), forms::Look::Locked);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    results->addWidget(new QLabel(QStringLiteral("Intern"), this), 0, 1);
    auto *lblPartner = new QLabel(QStringLiteral("Partner"), this);
    lblPartner->setObjectName(QStringLiteral("lblPartner"));
    results->addWidget(lblPartner, 0, 2);
    results->addWidget(new QLabel(QStringLiteral("Endkunde"), this), 0, 3);
    sumEk_ = result("calcSumEk");
    sumVk_ = result("calcSumVk");
    sumCustomer_ = result("calcSumCustomer");
    marge1_ = result("calcMarge1");
    marge1Partner_ = result("calcMarge1Partner");
    sumDiscount_ = result("sumDiscount");
    sumCosts_ = result("sumCosts");
    final_ = result("calcFinal");
    finalPartner_ = result("calcFinalPartner");
    results->addWidget(new QLabel(QStringLiteral("Summe"), this), 1, 0);
    results->addWidget(sumEk_, 1, 1);
    results->addWidget(sumVk_, 1, 2);
    results->addWidget(sumCustomer_, 1, 3);
    results->addWidget(new QLabel(QStringLiteral("Marge 1"), this), 2, 0);
    results->addWidget(marge1_, 2, 1);
    results->addWidget(marge1Partner_, 2, 2);
    results->addWidget(new QLabel(QStringLiteral("Subventionen"), this), 3, 0);
    results->addWidget(sumDiscount_, 3, 1);
    results->addWidget(new QLabel(QStringLiteral("Aufwendungen"), this), 4, 0);
    results->addWidget(sumCosts_, 4, 1);
    labelErtrag_ = new QLabel(QStringLiteral("Ertrag"), this);
    labelErtrag_->setObjectName(QStringLiteral("labelErtrag"));
    results->addWidget(labelErtrag_, 5, 0);
    results->addWidget(final_, 5, 1);
    results->addWidget(finalPartner_, 5, 2);
    results->setRowStretch(6, 1);
    bottom->addLayout(results, 2);
    outer->addLayout(bottom);

    // Ties each box to its key in the record, for reading in fillInputs and for writing in
    // writeAmounts. The keys are not always the object names: calcSubService holds
    // partnerSubventionServiceContract. The order is also the one in which writeAmounts looks for
    // unreadable input.
    inputs_ = {{partnerDiscount_, "partnerDiscount"},
               {discountMake_, "discountMake"},
               {subService_, "partnerSubventionServiceContract"},
               {subLeasing_, "partnerSubventionLeasing"}};
    if (mode_ == Mode::Angebot)
        inputs_.push_back({costs_, "costs"});
    else
        inputs_.insert(inputs_.end(), {{costsInitialPackage_, "costsInitialPackage"},
                                       {costsConversion_, "costsConversion"}});
}

// Only stores the two facts. Existing rows keep their colours and the results stay as they are
// until addRow and updateMargins run again.
void KalkulationPanel::setRecord(const QString &status, const Variant &tenantId) {
    status_ = status;
    const auto own = wholeNumber(tenantId);
    const auto session = wholeNumber(settingsStore().value(QStringLiteral("Mandant:mandantid")));
    // Both ids must be present and equal; two missing ids do not make the tenant the own one.
    ownTenant_ = own && session && *own == *session;
}

void KalkulationPanel::initCalcTable() {
    // Without the blocker, itemChanged could start a calculation on a half-built grid.
    const QSignalBlocker block(grid_);
    grid_->clear();
    grid_->setRowCount(0);
    // ids_ runs parallel to the grid rows, so both are always emptied together.
    ids_.clear();
    grid_->setColumnCount(ColumnCount);
    // clear has removed the headers as well, so they are set anew each time.
    const QStringList headers = {QStringLiteral("Bestell-Code"), QStringLiteral("Bezeichnung"),
                                 QStringLiteral("EK"),           QStringLiteral("VK Partner"),
                                 QStringLiteral("VK Endkunde"),  QString()};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *head = new QTableWidgetItem(headers[c]);
        head->setTextAlignment(c >= ColEk ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
        grid_->setHorizontalHeaderItem(c, head);
    }
    // Widths in twips for the columns before ColId. A column added there needs a width here, as
    // the loop runs up to ColId.
    const int widths[] = {1000, 4500, 1100, 1100, 1100};
    for (int c = 0; c < ColId; ++c)
        grid_->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    grid_->setColumnHidden(ColId, true);
}

// Appends one item without a recalculation, so the caller has to run updateMargins after the last
// row.
void KalkulationPanel::addRow(const std::shared_ptr<jsonBag> &item) {
    const QSignalBlocker block(grid_);
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setItem(row, ColCode,
                   cell(resttree::shownText(value(item, QStringLiteral("partNumber")))));
    grid_->setItem(row, ColLabel, cell(resttree::shownText(value(item, QStringLiteral("label")))));
    const struct {
        int column;
        const char *key;
    } amounts[] = {{ColEk, "ekNetto"}, {ColVkPartner, "vkPartner"}, {ColVkCustomer, "vkCustomer"}};
    for (const auto &a : amounts) {
        QTableWidgetItem *c = cell();
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (a.column != ColVkCustomer)
            c->setFlags(c->flags() | Qt::ItemIsEditable);
        // An amount that is missing or unreadable leaves the cell empty, which ergebnis passes on
        // as no amount rather than 0.
        amountgrid::setAmount(c, resttree::amountOf(value(item, QString::fromLatin1(a.key))));
        grid_->setItem(row, a.column, c);
    }
    // The id goes back as it came (a number stays a number).
    ids_.push_back(value(item, QStringLiteral("id")));
    // The hidden cell holds only the id's text. calculationBody sends the value from ids_, found
    // by the row number, so rows must not be sorted or removed without ids_.
    grid_->setItem(row, ColId, cell(resttree::shownText(ids_.back())));
    // Decides the colour only: yellow marks the fixed columns, and in an order that is no longer
    // "new" the two amount columns too. Whether a cell opens for editing is up to canEdit.
    const bool lockedAmounts = mode_ == Mode::Bestellung && status_ != u"new";
    for (int c = 0; c < ColumnCount; ++c)
        if ((c != ColEk && c != ColVkPartner) || lockedAmounts)
            grid_->item(row, c)->setBackground(forms::kLightYellow);
}

// Each setText would start a recalculation on half-loaded inputs, so updating_ holds it back. The
// results are out of date afterwards until updateMargins runs.
void KalkulationPanel::fillInputs(const std::shared_ptr<jsonBag> &record) {
    updating_ = true;
    for (const Input &in : inputs_) {
        // A key that is missing clears its box, so nothing of the previous record remains.
        const auto a = resttree::amountOf(value(record, QString::fromLatin1(in.key)));
        in.box->setText(a ? Module4::betragText(*a) : QString());
    }
    updating_ = false;
}

// Gives nullopt for a box this mode does not have as well as for text without a clear amount;
// writeAmounts has to tell empty from unreadable itself.
std::optional<qint64> KalkulationPanel::inputAmount(const NumberEdit *box) const {
    return box ? Module4::lies(box).betrag() : std::nullopt;
}

// Collects the current amounts afresh on each call and leaves the arithmetic to MargenRechnung.
// Cells give their exact amounts, not the rounded text they show.
MargenRechnung::Ergebnis KalkulationPanel::ergebnis() const {
    MargenRechnung::Eingaben in;
    for (int r = 0; r < grid_->rowCount(); ++r)
        in.zeilen.push_back({amountgrid::amount(grid_->item(r, ColEk)),
                             amountgrid::amount(grid_->item(r, ColVkPartner)),
                             amountgrid::amount(grid_->item(r, ColVkCustomer))});
    in.nachlassHersteller = inputAmount(discountMake_);
    in.subventionService = inputAmount(subService_);
    in.subventionLeasing = inputAmount(subLeasing_);
    in.rabattPartner = inputAmount(partnerDiscount_);
    if (mode_ == Mode::Angebot)
        in.aufwendungen = {inputAmount(costs_)};
    else
        in.aufwendungen = {inputAmount(costsInitialPackage_), inputAmount(costsConversion_)};
    in.eigenerMandant = ownTenant_;
    return MargenRechnung::berechne(in);
}

void KalkulationPanel::updateMargins() {
    // The setText on discountMake_ below sends textChanged, which leads back here; the flag ends
    // that second call at once.
    if (updating_)
        return;
    updating_ = true;
    // An empty maker discount becomes 0, but not under the user's typing.
    if (discountMake_->isNull() && !discountMake_->hasFocus())
        discountMake_->setText(Module4::betragText(0));
    // Read only after the default was set, so the calculation sees the same discount as the user.
    const MargenRechnung::Ergebnis r = ergebnis();
    const auto show = [](QLineEdit *box, qint64 v) { box->setText(resttree::plainAmount(v)); };
    show(sumEk_, r.summeEk);
    show(sumVk_, r.summeVk);
    show(sumCustomer_, r.summeEndkunde);
    show(marge1_, r.marge1);
    show(marge1Partner_, r.marge1Partner);
    show(sumDiscount_, r.subventionen);
    show(sumCosts_, r.aufwendungen);
    show(final_, r.ertrag);
    show(finalPartner_, r.ertragPartner);
    updating_ = false;
}

// Checks and writes in one pass. When it returns false, the inputs before the faulty one are
// already in body, so the caller must not send it.
bool KalkulationPanel::writeAmounts(jsonBag &body) const {
    // Only these two inputs are checked for a sign here, and before anything is written to body.
    if (!Module4::noNegatives(
            {{partnerDiscount_, "Der Rabatt darf nicht negativ sein."},
             {discountMake_, "Der Nachlass des Herstellers darf nicht negativ sein."}}))
        return false;
    for (const Input &in : inputs_) {
        // An empty box is written as an explicit null, not left out, and so stays distinct from a
        // typed 0.
        if (in.box->isNull()) {
            body.setItem(QString::fromLatin1(in.key), Variant::null());
            continue;
        }
        const auto a = inputAmount(in.box);
        if (!a) {
            // A text that could be two amounts names both; any other keeps its message.
            const Module4::Eingabe typed = Module4::lies(in.box);
            if (typed.status != Module4::Eingabe::Status::Mehrdeutig || !typed.melde())
                ZTBox().show(QStringLiteral("Bitte geben Sie einen gültigen Betrag ein."),
                             ZTBox::vbOKOnly | ZTBox::vbExclamation);
            // The focus shows which box the message meant, since the general text does not name
            // it.
            in.box->setFocus();
            return false;
        }
        body.setItem(QString::fromLatin1(in.key), resttree::amountValue(*a));
    }
    return true;
}

// Calculates anew instead of reading the box, whose text is only for display.
Variant KalkulationPanel::partnerSum() const {
    return resttree::amountValue(ergebnis().summeVk);
}

// Sends one object per grid row, in the order shown, with the two amounts that can be edited and
// the id. The amount in ColVkCustomer is not included.
std::shared_ptr<jsonBag> KalkulationPanel::calculationBody() const {
    auto body = std::make_shared<jsonBag>();
    auto rows = body->AddNewArray(QStringLiteral("truckConfiguration"));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto row = rows->AddNewObject();
        for (const auto &[column, key] :
             {std::pair{int(ColEk), "ekNetto"}, std::pair{int(ColVkPartner), "vkPartner"}}) {
            const auto a = amountgrid::amount(grid_->item(r, column));
            // A cell without an amount is sent as null, so that clearing a price differs from
            // setting it to 0.
            row->setItem(QString::fromLatin1(key), a ? resttree::amountValue(*a) : Variant::null());
        }
        row->setItem(QStringLiteral("id"), size_t(r) < ids_.size() ? ids_[size_t(r)] : Variant());
    }
    return body;
}

// Changes only the caption and the colours. The calculation follows ownTenant_ from setRecord, so
// the caller has to keep the two in agreement.
void KalkulationPanel::showOwnTenant(bool own) {
    labelErtrag_->setText(shell::translate(own ? QStringLiteral("Ertrag Endkundengeschäft")
                                               : QStringLiteral("Ertrag")));
    for (QLineEdit *box : {sumVk_, marge1Partner_, finalPartner_})
        forms::setBackground(box, own ? kGrey : forms::kLightYellow);
}

// Covers three boxes only: the maker discount and the costs stay as they are, and the grid cells
// follow canEdit.
void KalkulationPanel::setAmountsEditable(bool editable) {
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(subService_), static_cast<QLineEdit *>(subLeasing_),
          static_cast<QLineEdit *>(partnerDiscount_)})
        forms::setLocked(box, !editable);
}

// The row check also covers a grid without a current cell, where Qt reports row -1.
bool KalkulationPanel::canEdit(int row, int column) const {
    return status_ == u"new" && row >= 0 && row < grid_->rowCount() &&
           (column == ColEk || column == ColVkPartner);
}

void KalkulationPanel::copySelection() const {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Only the first selected block is copied; further ones are ignored.
    const QTableWidgetSelectionRange &r = ranges.first();
    QStringList lines;
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int c = r.leftColumn(); c <= r.rightColumn(); ++c) {
            // Keeps the record ids in the hidden column off the clipboard.
            if (grid_->isColumnHidden(c))
                continue;
            const QTableWidgetItem *item = grid_->item(row, c);
            // A missing cell still adds an empty text, so the later columns keep their place.
            cells << (item ? item->text() : QString());
        }
        lines << cells.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

// Opens cell editors on a single click or on Enter and handles copying. Returning true swallows
// the event; everything else goes on to the normal handling.
bool KalkulationPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl alone copies; with another modifier nothing happens.
            if (key->modifiers() == Qt::ControlModifier)
                copySelection();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Enter that ends an edit comes up from the editor: it opens nothing.
            const auto *editor =
                grid_->viewport()->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
            if ((!editor || !editor->isVisible()) &&
                canEdit(grid_->currentRow(), grid_->currentColumn())) {
                grid_->editItem(grid_->currentItem());
                return true;
            }
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid() && canEdit(index.row(), index.column())) {
            // The press is swallowed below, so the table will not move its current cell itself;
            // this has to be done here before the editor opens.
            grid_->setCurrentCell(index.row(), index.column());
            grid_->editItem(grid_->item(index.row(), index.column()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
