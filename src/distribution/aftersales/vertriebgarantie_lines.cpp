// The labour and spare-part lines of a warranty claim: the two grids, their
// rows to and from the claim's arrays, in-place editing and the sums.

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/resttree.h"
#include "net/module4_rights.h"
#include "platform/widgets/numberedit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// The first word of a pair is the status in the claim's records, the second the label shown in the
// grids. The row order is also the order of the choices in the status column. calculateSums
// compares against two of these labels literally, so a renamed label must be changed there too.
// lineStatus compares labels as Latin-1 although other places decode them as UTF-8, so a label has
// to stay plain ASCII to be found again.
const struct {
    const char *status;
    const char *label;
} kLineStates[] = {{"pending", "offen"},
                   {"partly_approved", "angepasst"},
                   {"rejected", "abgelehnt"},
                   {"approved", "genehmigt"}};

// A number cell read as typed, without its euro sign.
Module4::Eingabe cellEingabe(const QTableWidget *grid, int row, int column) {
    // A cell without an item reads as empty text, so callers need no null check of their own.
    const QTableWidgetItem *item = grid->item(row, column);
    QString text = item ? item->text() : QString();
    // Price cells carry the sign in their text because numberCell and cellEdited write it as a
    // prefix; it has to go before the number is parsed.
    text.remove(u'€');
    return Module4::readEingabe(text);
}

// A cell's numeric value as fixed point; 0 when it reads as no number (the
// save refuses such a cell first).
qint64 cellValue(const QTableWidget *grid, int row, int column) {
    return cellEingabe(grid, row, column).betrag().value_or(0);
}

// Fixed point with four decimals as "0.00" in the user's locale.
QString twoDecimals(qint64 scaled, const QString &prefix = {}) {
    // The sign is split off first, so halves round away from zero: -12350 (-1.235) becomes 12350,
    // the fraction (2350 + 50) / 100 = 24, and the text "-1.24" with the locale's decimal point.
    // The prefix stands before the minus sign.
    const bool negative = scaled < 0;
    const qint64 a = negative ? -scaled : scaled;
    const qint64 whole = a / 10000;
    qint64 frac = (a % 10000 + 50) / 100; // the shown text only
    qint64 w = whole;
    // Rounding can fill up the whole unit: 19950 (1.995) gives a fraction of 100, which is carried
    // over so that "2.00" appears and not "1.100".
    if (frac == 100) {
        ++w;
        frac = 0;
    }
    return prefix + (negative ? QStringLiteral("-") : QString()) + QString::number(w) +
           QLocale().decimalPoint() + QStringLiteral("%1").arg(frac, 2, 10, QChar(u'0'));
}

// a * b for fixed point values, rounded half to even at four decimals.
qint64 times(qint64 a, qint64 b) {
    // Both factors are scaled by 10000, so the product is scaled by 10000 squared and is divided
    // once to get back to four decimals. The 128-bit type keeps the intermediate product from
    // overflowing; the final result must still fit into 64 bits.
    const __int128 p = __int128(a) * b;
    __int128 q = p / 10000;
    const __int128 r = p % 10000;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    // Division truncates toward zero, so the remainder decides. A product of 5000 gives q = 0 and
    // an exact half, and stays 0 as 0 is even; 15000 gives q = 1 and the same half, and goes up to
    // 2. The direction comes from p, since q may be 0 for a small negative product and has no sign
    // then.
    if (twice > 10000 || (twice == 10000 && (q % 2 != 0)))
        q += p < 0 ? -1 : 1;
    return qint64(q);
}

// Rounded half to even at two decimals.
qint64 roundCents(qint64 scaled) {
    // The value keeps its scale of 10000 and loses the last two digits: 12350 has q = 123 and an
    // exact half, so odd 123 becomes 124 and the result is 12400. 12450 has q = 124, which is
    // even, and also ends at 12400.
    qint64 q = scaled / 100;
    const qint64 r = scaled % 100;
    const qint64 twice = (r < 0 ? -r : r) * 2;
    if (twice > 100 || (twice == 100 && q % 2 != 0))
        q += scaled < 0 ? -1 : 1;
    return q * 100;
}

// Tabs become blanks, so text taken from a record puts no tab into a cell.
QString cellText(const Variant &v) {
    QString t = resttree::shownText(v);
    t.replace(u'\t', u' ');
    return t;
}

// A value that amountOf cannot read is shown as its plain text, without the prefix, instead of
// being turned into a zero.
QString numberCell(const Variant &v, const QString &prefix = {}) {
    if (const auto a = resttree::amountOf(v))
        return twoDecimals(*a, prefix);
    return cellText(v);
}

} // namespace

// An unknown or empty status shows as "offen". As the unload methods translate the label back,
// such a line is then written out as "pending".
QString VertriebGarantie::lineLabel(const QString &status) {
    for (const auto &s : kLineStates)
        if (status == QLatin1String(s.status))
            return QString::fromUtf8(s.label);
    return QStringLiteral("offen");
}

// Inverse of lineLabel. A label outside the table gives an empty string, which the unload methods
// take as the signal to leave the status out of the record.
QString VertriebGarantie::lineStatus(const QString &label) {
    for (const auto &s : kLineStates)
        if (label == QLatin1String(s.label))
            return QLatin1String(s.status);
    return {};
}

// Shared by both grids. The last header must be the id column: it is hidden and carries the
// record's id along with the row. Widths are given in twips from column 0 on and may be fewer than
// the headers, but not more.
QTableWidget *VertriebGarantie::lineGrid(QWidget *parent, const char *name,
                                         const QStringList &headers, const std::vector<int> &widths,
                                         int statusColumn) {
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    grid->setColumnHidden(int(headers.size()) - 1, true);
    // Columns 0 to 3 open by Enter or a click, the others by a double-click.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *delegate = new GridCellDelegate(grid);
    std::vector<GridCellDelegate::Entry> labels;
    // Both halves of an entry are the label, so the cell keeps the label as its text, which
    // lineStatus and calculateSums rely on.
    for (const auto &s : kLineStates)
        labels.push_back({QString::fromUtf8(s.label), QString::fromUtf8(s.label)});
    delegate->setList(statusColumn, labels);
    grid->setItemDelegate(delegate);
    // Key events arrive at the grid itself and mouse events at its viewport, so eventFilter has to
    // be installed on both.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(delegate, &GridCellDelegate::cellEdited, this,
            [this, grid](int row, int column) { cellEdited(grid, row, column); });
    return grid;
}

// The order of the texts is the column order and must agree with the Work constants and the
// headers. An item is set in all five columns, which unloadWorkTimes depends on when it reads
// items without a null check.
void VertriebGarantie::appendWorkRow(const std::shared_ptr<jsonBag> &line) {
    const int row = worktime_->rowCount();
    worktime_->insertRow(row);
    const QString texts[] = {cellText(line->Item("labourcode")),
                             cellText(line->Item("description")), numberCell(line->Item("hours")),
                             lineLabel(line->Item("status").toString()),
                             cellText(line->Item("id"))};
    for (int c = 0; c < 5; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c == WorkHours || c == WorkStatus)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        worktime_->setItem(row, c, item);
    }
}

// Built like appendWorkRow, with six columns; the unit price alone gets the euro sign, which
// cellEingabe strips again on reading.
void VertriebGarantie::appendPartRow(const std::shared_ptr<jsonBag> &line) {
    const int row = spareParts_->rowCount();
    spareParts_->insertRow(row);
    const QString texts[] = {cellText(line->Item("sparePartNumber")),
                             cellText(line->Item("designation")),
                             numberCell(line->Item("number")),
                             numberCell(line->Item("unitPrice"), QStringLiteral("€")),
                             lineLabel(line->Item("status").toString()),
                             cellText(line->Item("id"))};
    for (int c = 0; c < 6; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c == PartNumber || c == PartQuantity || c == PartPrice || c == PartStatus)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spareParts_->setItem(row, c, item);
    }
}

// Clears both grids first, so a repeated call does not double the lines. It leaves the sums alone;
// they need a calculateSums afterwards.
void VertriebGarantie::fillLines() {
    worktime_->setRowCount(0);
    spareParts_->setRowCount(0);
    const auto each = [this](const char *key, auto append) {
        // A missing array leaves its grid empty, and entries that are not objects are skipped.
        if (const std::shared_ptr<jsonBag> lines = claim_->bag(key))
            for (const Variant &v : lines->NewEnum())
                if (const auto line = jsonBag::fromVariant(v); line && !line->IsArray())
                    (this->*append)(line);
    };
    each("workingTimes", &VertriebGarantie::appendWorkRow);
    each("spareParts", &VertriebGarantie::appendPartRow);
}

// A new line starts as approved, so it enters the labour sum as soon as hours are typed.
void VertriebGarantie::addWorkTime() {
    auto line = std::make_shared<jsonBag>();
    line->setItem("hours", Variant(qint64(0)));
    line->setItem("status", QStringLiteral("approved"));
    appendWorkRow(line);
    calculateSums();
}

void VertriebGarantie::addSparePart() {
    // Quantity and price are left unset; until they are typed, cellValue counts a cell without a
    // number as 0.
    auto line = std::make_shared<jsonBag>();
    line->setItem("status", QStringLiteral("approved"));
    appendPartRow(line);
    calculateSums();
}

// Builds a fresh array from the grid's texts. An unreadable number would go out as 0, so
// lineAmountsReadable must have returned true before this result is saved.
std::shared_ptr<jsonBag> VertriebGarantie::unloadWorkTimes() const {
    auto lines = std::make_shared<jsonBag>();
    lines->setIsArray(true);
    for (int row = 0; row < worktime_->rowCount(); ++row) {
        auto line = std::make_shared<jsonBag>();
        const QString id = worktime_->item(row, WorkId)->text();
        // A line without an id is sent without the key rather than with an empty one.
        if (!id.isEmpty())
            line->setItem("id", id);
        line->setItem("labourcode", worktime_->item(row, WorkCode)->text());
        line->setItem("description", worktime_->item(row, WorkDescription)->text());
        line->setItem("hours", resttree::amountValue(cellValue(worktime_, row, WorkHours)));
        const QString status = lineStatus(worktime_->item(row, WorkStatus)->text());
        if (!status.isEmpty())
            line->setItem("status", status);
        lines->append(line);
    }
    return lines;
}

std::shared_ptr<jsonBag> VertriebGarantie::unloadSpareParts() const {
    auto lines = std::make_shared<jsonBag>();
    lines->setIsArray(true);
    for (int row = 0; row < spareParts_->rowCount(); ++row) {
        auto line = std::make_shared<jsonBag>();
        const QString id = spareParts_->item(row, PartId)->text();
        if (!id.isEmpty())
            line->setItem("id", id);
        line->setItem("sparePartNumber", spareParts_->item(row, PartNumber)->text());
        line->setItem("designation", spareParts_->item(row, PartDesignation)->text());
        line->setItem("number", resttree::amountValue(cellValue(spareParts_, row, PartQuantity)));
        // The price cell's euro sign is dropped inside cellValue, so the record gets the bare
        // amount.
        line->setItem("unitPrice", resttree::amountValue(cellValue(spareParts_, row, PartPrice)));
        const QString status = lineStatus(spareParts_->item(row, PartStatus)->text());
        if (!status.isEmpty())
            line->setItem("status", status);
        lines->append(line);
    }
    return lines;
}

// Called after an edit in either grid. Number cells are rewritten in the grid's format, so a 5
// typed as price becomes "€5.00" with the locale's decimal point; text and status cells stay as
// they are. The sums are renewed on both paths, since a changed status alters them as well.
void VertriebGarantie::cellEdited(QTableWidget *grid, int row, int column) {
    const bool numberColumn =
        grid == worktime_ ? column == WorkHours : column == PartQuantity || column == PartPrice;
    if (numberColumn) {
        QTableWidgetItem *item = grid->item(row, column);
        // A text that could be two amounts ("1.234") stays as typed and is named,
        // never guessed; one that is no amount shows 0 as the grid's format does.
        if (const Module4::Eingabe typed = cellEingabe(grid, row, column);
            typed.status == Module4::Eingabe::Status::Mehrdeutig) {
            typed.melde();
            calculateSums();
            return;
        }
        const bool price = grid == spareParts_ && column == PartPrice;
        item->setText(
            twoDecimals(cellValue(grid, row, column), price ? QStringLiteral("€") : QString()));
    }
    calculateSums();
}

// Checks the labour grid, then the parts, and stops at the first cell whose melde() returns true,
// making it the current cell. Lines of any status are checked, so a rejected line with an
// unreadable amount also blocks.
bool VertriebGarantie::lineAmountsReadable() {
    for (const auto &[grid, columns] :
         {std::pair{worktime_, std::vector<int>{WorkHours}},
          std::pair{spareParts_, std::vector<int>{PartQuantity, PartPrice}}})
        for (int row = 0; row < grid->rowCount(); ++row)
            for (const int column : columns)
                if (cellEingabe(grid, row, column).melde()) {
                    grid->setCurrentCell(row, column);
                    return false;
                }
    return true;
}

void VertriebGarantie::calculateSums() {
    // The inputs below change on programmatic writes too.
    if (summing_)
        return;
    // Set before the fields are written and cleared at the very end: an input's change that leads
    // back here during the writes returns at once instead of recursing.
    summing_ = true;
    const auto valueOf = [this](const char *name) {
        const auto *box = findChild<NumberEdit *>(QLatin1String(name));
        return Module4::lies(box).betrag().value_or(0);
    };
    // Approved and adjusted lines count; open and rejected ones stay in the grid but add nothing.
    const auto released = [](const QTableWidgetItem *label) {
        return label && (label->text() == u"genehmigt" || label->text() == u"angepasst");
    };
    // A rate of 80.00 is 800000 and 1.5 hours are 15000; times gives 1200000, which is 120.00.
    // Lines are rounded at four decimals one by one and then added.
    const qint64 rate = valueOf("hourlyRate");
    qint64 work = 0;
    for (int row = 0; row < worktime_->rowCount(); ++row)
        if (released(worktime_->item(row, WorkStatus)))
            work += times(rate, cellValue(worktime_, row, WorkHours));
    qint64 parts = 0;
    for (int row = 0; row < spareParts_->rowCount(); ++row)
        if (released(spareParts_->item(row, PartStatus)))
            parts += times(cellValue(spareParts_, row, PartPrice),
                           cellValue(spareParts_, row, PartQuantity));
    // The sum fields are used without a null check, so they must exist before the first call.
    findChild<NumberEdit *>(QStringLiteral("sumWorkTime"))->setText(resttree::plainAmount(work));
    findChild<NumberEdit *>(QStringLiteral("sumSpareParts"))->setText(resttree::plainAmount(parts));
    // Cents are rounded once, on the finished total and not on the partial sums. Doing it before
    // twoDecimals also settles the tie: 12450 becomes 12400 and shows 1.24, where twoDecimals
    // alone would show 1.25.
    const qint64 total = roundCents(valueOf("rsaAmount") + parts + work);
    findChild<NumberEdit *>(QStringLiteral("releasedAmount"))->setText(twoDecimals(total));
    summing_ = false;
}

// Replaces the grids' own edit triggers, which lineGrid switched off. Returning true ends the
// event here, so the table's default handling does not run as well.
bool VertriebGarantie::eventFilter(QObject *watched, QEvent *event) {
    for (QTableWidget *grid : {worktime_, spareParts_}) {
        // Events can arrive while one of the grids is not set yet.
        if (!grid)
            continue;
        if (watched == grid && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Qt's item view would copy just the current cell on Ctrl+C; this takes the key first
            // and copies the selection.
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                copyTableSelection(grid);
                return true;
            }
            if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier))
                return true; // Ctrl with another shift key copies nothing
            // Enter that ends an open edit reaches the grid as well.
            const auto *cells = qobject_cast<GridCellDelegate *>(grid->itemDelegate());
            // With no edit open, Enter is consumed even in a column above 3, where nothing opens.
            // During an edit it passes on to the base class.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && cells &&
                !cells->editing()) {
                const QModelIndex current = grid->currentIndex();
                if (current.isValid() && current.column() <= 3)
                    grid->edit(current);
                return true;
            }
        }
        if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The filter sits on the viewport, so the position is already in the coordinates
            // indexAt expects. A press on empty space gives an invalid index and is left to the
            // table.
            const QModelIndex at = grid->indexAt(mouse->position().toPoint());
            if (at.isValid() && at.column() <= 3) {
                // The press is consumed, so the table will not move the current cell itself; it
                // has to be set before the editor opens.
                grid->setCurrentIndex(at);
                grid->edit(at);
                return true;
            }
        }
        if (watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex at = grid->indexAt(mouse->position().toPoint());
            // Columns above 3 include the status of a spare part, while the labour grid has its
            // status in column 3 and opens it with a single click.
            if (at.isValid() && at.column() > 3) {
                grid->setCurrentIndex(at);
                grid->edit(at);
                return true;
            }
        }
    }
    return ZTWindow::eventFilter(watched, event);
}
