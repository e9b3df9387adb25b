// The article rows of the goods receipt: adding, filling, checking with the
// part lookup, confirming, deleting and scrolling.

#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/articlerow.h"
#include "distribution/aftersales/wareneingang.h"
#include "distribution/resttree.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"

#include <QComboBox>

#include <algorithm>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Marks the quantity, warehouse or article that made checkArticleRow() refuse the row.
const QColor kLightRed(255, 192, 192);

// The background of a field or list, as the row marks it.
void paint(QWidget *w, const QColor &colour) {
    // Two roles are set because line edits draw their background with Base, while a combo box may
    // use Button. One helper thus serves both kinds of control.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

// Part numbers compare without blanks and letter case.
QString plainNumber(const QString &text) {
    // For example, "ab 12 c" and "AB12C" both become "AB12C" and count as the same part.
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

} // namespace

// The frame's border is not included, so this can be less than the fixed height of 449.
int Wareneingang::innerHeight() const {
    return picContainer_->contentsRect().height();
}

// Returns a copy without rows that no longer exist, so callers may delete or remove rows while
// they walk through it.
std::vector<ArticleRow *> Wareneingang::rows() const {
    std::vector<ArticleRow *> out;
    for (const QPointer<ArticleRow> &row : rows_)
        if (row)
            out.push_back(row.data());
    return out;
}

// Puts the content widget back to the size of the frame and scrolls to the top, so the next row
// starts at y = 0. The rows are deleted at once, so this must not be called from a signal of one
// of them; deleteRow() defers its deletion for that reason.
void Wareneingang::clearArticleRows() {
    const QRect inner = picContainer_->contentsRect();
    picContent_->setGeometry(inner.x(), inner.y(), inner.width(), inner.height());
    rowTop_ = 0;
    vsbScroll_->setRange(0, 0);
    vsbScroll_->setValue(0);
    vsbScroll_->setSingleStep(10);
    vsbScroll_->setPageStep(40);
    vsbScroll_->setEnabled(false);
    rowCount_ = 0;
    rowPending_ = false;
    for (ArticleRow *row : rows())
        delete row;
    rows_.clear();
}

// Places the row at rowTop_, the bottom edge of the rows so far, and leaves it pending. Callers
// that fill rows from the server or an import must reset rowPending_ themselves afterwards.
ArticleRow *Wareneingang::addArticleRow() {
    auto *row = new ArticleRow(rowCount_, picContent_);
    row->move(0, rowTop_);
    paint(row->article, forms::kWhite);
    // Each warehouse carries its id as item data, which saveReceipt() sends as warehouseId.
    // Without a warehouse list the box stays empty, and the row cannot pass its check.
    row->warehouse->clear();
    if (const std::shared_ptr<jsonBag> list =
            warehouseRequest_ ? warehouseRequest_->getJson() : nullptr;
        list && list->IsArray())
        for (const Variant &v : list->NewEnum())
            if (const auto w = jsonBag::fromVariant(v))
                row->warehouse->addItem(resttree::shownText(w->Item("label")),
                                        resttree::shownText(w->Item("id")));
    row->warehouse->setCurrentIndex(-1);
    paint(row->warehouse, forms::kWhite);
    paint(row->quantity, forms::kWhite);
    row->show();
    rows_.push_back(row);
    connect(row->saveButton, &QToolButton::clicked, this, [this, row] { confirmRow(row, false); });
    connect(row->deleteButton, &QToolButton::clicked, this, [this, row] { deleteRow(row); });
    connect(row, &ArticleRow::confirmKey, this, [this, row](bool plus) { confirmRow(row, plus); });
    rowTop_ += ArticleRow::kHeight;
    ++rowCount_;
    // The maximum is the part that does not fit: with 500 pixels of rows and an inner height of
    // 447 it is 53, and scrolling by 53 brings the last row fully into view.
    if (rowTop_ > innerHeight()) {
        picContent_->resize(picContent_->width(), rowTop_);
        vsbScroll_->setMaximum(rowTop_ - innerHeight());
        vsbScroll_->setEnabled(true);
    }
    rowPending_ = true;
    updateToolbar();
    return row;
}

// Returns -1 when the id is unknown or there is no warehouse list, which leaves the box without a
// choice. If an id occurred twice, the last one would win.
int Wareneingang::findWarehouseIndex(const QString &id) const {
    int found = -1;
    if (const std::shared_ptr<jsonBag> list =
            warehouseRequest_ ? warehouseRequest_->getJson() : nullptr;
        list && list->IsArray()) {
        int i = 0;
        for (const Variant &v : list->NewEnum()) {
            if (const auto w = jsonBag::fromVariant(v);
                w && resttree::shownText(w->Item("id")) == id)
                found = i;
            ++i;
        }
    }
    return found;
}

// The part id in the article's tag makes later checks skip the lookup. Part and quantity of a
// stored position are locked and it cannot be deleted here; warehouse, order number and delivery
// number stay editable.
void Wareneingang::fillStoredRow(ArticleRow *row, const std::shared_ptr<jsonBag> &p) {
    setControlTag(row->article,
                  resttree::shownText(resttree::value(p, QStringLiteral("sparepart.id"))));
    row->article->setText(
        resttree::shownText(resttree::value(p, QStringLiteral("sparepart.plovex"))));
    row->description->setText(
        resttree::shownText(resttree::value(p, QStringLiteral("sparepart.label"))));
    // The description's tag holds the id of the position, not of the part; saveReceipt() sends it
    // back so that the position keeps its identity.
    setControlTag(row->description, resttree::shownText(p->Item("id")));
    row->quantity->setText(resttree::shownText(p->Item("quantity")));
    row->quantity->setEnabled(false);
    row->warehouse->setCurrentIndex(findWarehouseIndex(
        resttree::shownText(resttree::value(p, QStringLiteral("warehouse.id")))));
    row->orderNumber->setText(resttree::shownText(p->Item("orderNumber")));
    row->shipment->setText(resttree::shownText(p->Item("deliveryNumber")));
    row->saveButton->hide();
    row->deleteButton->hide();
    row->article->setReadOnly(true);
    paint(row->article, forms::kLightYellow);
}

// The empty article tag forces a lookup of the number that was read, and the warehouse must be
// chosen by hand. Until both are done the row is refused.
void Wareneingang::fillImportedRow(ArticleRow *row, const std::shared_ptr<jsonBag> &line) {
    setControlTag(row->article, QString());
    row->article->setText(resttree::shownText(line->Item("plovex")));
    row->description->clear();
    setControlTag(row->description, QString());
    // A wrongly read quantity can be corrected in place.
    row->quantity->setText(resttree::shownText(line->Item("quantity")));
    row->saveButton->show();
    row->warehouse->setCurrentIndex(-1);
    row->orderNumber->setText(resttree::shownText(line->Item("customerOrderNo")));
    row->shipment->setText(resttree::shownText(line->Item("shipmentOrderNo")));
    row->deleteButton->show();
    row->article->setReadOnly(false);
    paint(row->article, forms::kWhite);
}

// Quantity and warehouse are marked before the article is looked at, so one pass shows several
// faults. May send a request, and on success changes the article's text, tag and description.
bool Wareneingang::checkArticleRow(ArticleRow *row) {
    bool ok = true;
    // A quantity that could be two numbers ("1.000") is named with both readings.
    const Module4::Eingabe typed = Module4::lies(row->quantity);
    typed.melde(QStringLiteral("Anzahl"));
    const std::optional<qint64> quantity = typed.betrag();
    if (!quantity || *quantity < 10000) {
        paint(row->quantity, kLightRed);
        ok = false;
    } else {
        paint(row->quantity, forms::kWhite);
    }
    if (row->warehouse->currentIndex() < 0) {
        paint(row->warehouse, kLightRed);
        ok = false;
    } else {
        paint(row->warehouse, forms::kWhite);
    }
    // A filled tag means that the part is known, so it is looked up only once. The length is that
    // of the raw text, blanks included: "AB 12" has five characters and is refused without asking
    // the server.
    if (controlTag(row->article).isEmpty()) {
        const QString typed = row->article->text();
        if (typed.size() < 6) {
            paint(row->article, kLightRed);
            return false;
        }
        ZTNetConsumer net;
        net.addParam(QStringLiteral("filter[plovex]"), typed);
        const std::shared_ptr<jsonBag> reply = net.request(QStringLiteral("qfleet/spareparts"));
        std::shared_ptr<jsonBag> part;
        // Only the part with exactly this number may take the stock.
        if (net.Success() && reply && reply->IsArray())
            for (const Variant &v : reply->NewEnum())
                if (const auto p = jsonBag::fromVariant(v);
                    p &&
                    plainNumber(resttree::shownText(p->Item("plovex"))) == plainNumber(typed)) {
                    part = p;
                    break;
                }
        if (!part) {
            paint(row->article, kLightRed);
            return false;
        }
        row->description->setText(resttree::shownText(part->Item("label")));
        row->article->setText(resttree::shownText(part->Item("plovex")));
        setControlTag(row->article, resttree::shownText(part->Item("id")));
        // Locked from now on, because a changed text would no longer belong to the id in the tag.
        row->article->setReadOnly(true);
        paint(row->article, forms::kLightYellow);
    }
    if (ok)
        paint(row->quantity, palette().color(QPalette::Window));
    return ok;
}

// Called by the row's save button and by its confirm key. A refused row keeps its button and its
// pending state, so with plus set no further row opens while one is still pending.
void Wareneingang::confirmRow(ArticleRow *row, bool plus) {
    if (checkArticleRow(row)) {
        rowPending_ = false;
        row->article->setReadOnly(true);
        row->saveButton->hide();
        updateToolbar();
    }
    if (plus && !rowPending_) {
        ArticleRow *next = addArticleRow();
        next->article->setFocus();
    }
}

// Closes the gap by moving up the rows with a higher index. rowCount_ is not lowered, so indexes
// are not reused: after deleting 1 out of 0, 1 and 2, the next row gets 3 and still sorts last.
void Wareneingang::deleteRow(ArticleRow *row) {
    const int index = row->index();
    for (ArticleRow *other : rows())
        if (other->index() > index)
            other->move(other->x(), other->y() - ArticleRow::kHeight);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [row](const QPointer<ArticleRow> &r) { return r.data() == row; }),
                rows_.end());
    // The call comes from a button inside this row, so the row must outlive the click. It is
    // hidden at once and destroyed when control returns to the event loop.
    row->deleteLater();
    row->hide();
    rowTop_ -= ArticleRow::kHeight;
    rowPending_ = false;
    updateToolbar();
}
