// The vehicle rows of the sales offer: filling, stacking, scrolling and the
// row buttons.

#include "sales/verkaufangebot.h"

#include "common/fahrzeugbilder.h"
#include "core/eingabeart.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"
#include "shell/haupt_services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace forms;

namespace {

// Written blue, green, red like the other colours, so this is a dark blue.
constexpr unsigned kLabelColour = 0xC00000;
// Stacked rows lie 1935 + 70 = 2005 twips apart, while a scroll step moves them by 1935 + 80 =
// 2015.
constexpr int kRowGap = 70;    // between stacked rows
constexpr int kScrollGap = 80; // one scroll step is a row and this

// The base truck_price and the index 2 give truck_price(2). The index keeps the names of different
// rows apart.
QString arrayName(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(base)).arg(index);
}

// Only the text role of the label's palette is changed; its other colours stay.
QLabel *rowLabel(QWidget *frame, const char *base, const char *text, int index) {
    QLabel *l = label(frame, text);
    l->setObjectName(arrayName(base, index));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, forms::fromBgr(kLabelColour));
    l->setPalette(p);
    return l;
}

// lineBox names the box with the bare base, which would repeat in each row, so the indexed name
// replaces it.
QLineEdit *rowBox(QWidget *frame, const char *base, int index, Look look) {
    QLineEdit *e = lineBox(frame, base, look);
    e->setObjectName(arrayName(base, index));
    return e;
}

// The record's field, when it has one.
std::optional<QString> field(const Recordset &record, const char *name) {
    const QString n = QString::fromLatin1(name);
    // A missing field and an empty one are different results: nullopt for the first, an empty text
    // for the second.
    if (!record.hasField(n))
        return std::nullopt;
    return record.text(n);
}

// An empty field therefore clears the box, while a missing one leaves the text it had.
void setFrom(QLineEdit *box, const Recordset &record, const char *name) {
    if (const auto v = field(record, name))
        box->setText(*v);
}

} // namespace

QWidget *verkaufAngebot::buildRows() {
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    QLabel *title = label(column, "Fahrzeuge");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    selectTruck_ = imageButton(column, "select_truck", imageListIcon("car_add"), "car_add",
                               QStringLiteral("Fahrzeug suchen"));
    head->addWidget(title);
    head->addWidget(selectTruck_);
    head->addStretch(1);
    layout->addLayout(head);

    // A clipping frame and a scroll bar: the rows are placed by the row
    // arithmetic below, which a scroll area would replace by its own.
    scrollOuter_ = new QFrame(column);
    scrollOuter_->setObjectName(QStringLiteral("scrollOuter"));
    scrollOuter_->setFrameShape(QFrame::NoFrame);
    scrollOuter_->setFixedSize(twipsToPixelX(kOuterWidth), twipsToPixelY(kOuterHeight));
    // Belongs to no layout, because placeInner moves it by hand. As a child of scrollOuter_ it is
    // clipped to that frame, so rows above or below the visible part are not drawn.
    scrollInner_ = new QWidget(scrollOuter_);
    scrollInner_->setObjectName(QStringLiteral("scrollInner"));
    scrollInner_->setToolTip(
        QStringLiteral("Finanzierungsangebot erstellen, beantragen und bearbeiten"));
    // The height stays 0 until layoutTruckRows has counted the shown rows.
    scrollInner_->setGeometry(0, 0, twipsToPixelX(kInnerWidth), 0);
    // Created after scrollInner_, so it lies on top of it. They do not overlap: the rows end at
    // 8895 twips, and the bar runs from 9000 to 9255, the frame's width.
    scroll_ = new QScrollBar(Qt::Vertical, scrollOuter_);
    scroll_->setObjectName(QStringLiteral("VScroll1"));
    // With the top margin of 120 the bar ends at the frame's bottom: 120 + 10455 = 10575.
    scroll_->setFixedSize(twipsToPixelX(255), twipsToPixelY(kOuterHeight - 120));
    // The bar stands at 9000 twips, 120 below the frame's top; the rows move
    // under it by the arithmetic of layoutTruckRows, not by this layout.
    auto *bar = new QHBoxLayout(scrollOuter_);
    bar->setContentsMargins(twipsToPixelX(9000), twipsToPixelY(120), 0, 0);
    bar->addWidget(scroll_, 0, Qt::AlignLeft | Qt::AlignTop);
    bar->addStretch(1);
    scroll_->setRange(0, 0);
    layout->addWidget(scrollOuter_);
    layout->addStretch(1);

    // Needs scrollInner_ as the parent of the row's frame. Row 0 must exist before the first
    // addTruckRow, which takes it with at(0).
    makeRow(0);
    connect(selectTruck_, &QPushButton::clicked, this, &verkaufAngebot::selectTruck);
    connect(scroll_, &QScrollBar::valueChanged, this, &verkaufAngebot::scrolled);
    return column;
}

// Row n as a copy of the template's design: the same controls, sizes and
// colours in a frame of the template's size.
verkaufAngebot::Row *verkaufAngebot::makeRow(int index) {
    // The map owns the Row, but the Row only points to its controls, which Qt owns through the
    // frame. Erasing a map entry therefore does not delete the frame; removeRow does both.
    auto row = std::make_unique<Row>();
    Row *r = row.get();
    r->index = index;
    r->frame = new QFrame(scrollInner_);
    r->frame->setObjectName(arrayName("truckFrame", index));
    r->frame->setFrameShape(QFrame::StyledPanel);
    r->frame->setFixedSize(twipsToPixelX(kInnerWidth), twipsToPixelY(kRowHeight));
    QWidget *f = r->frame;

    r->remove = imageButton(f, "btn_truck_remove", imageListIcon("car_delete"), "car_delete",
                            QStringLiteral("Fahrzeug entfernen"));
    r->remove->setObjectName(arrayName("btn_truck_remove", index));
    // This box and detailId are hidden below and serve as storage: addTruckRow puts the ids of the
    // vehicle and of the stored detail into them.
    r->truckId = rowBox(f, "truck_id", index, Look::Edit);
    r->fznr = rowBox(f, "truck_fznr", index, Look::Locked);
    r->freiefznr = rowBox(f, "truck_freiefznr", index, Look::Locked);
    r->kennzeichen = rowBox(f, "truck_kennzeichen", index, Look::Locked);
    r->modell = rowBox(f, "truck_modell", index, Look::Locked);
    r->picture = new QLabel(f);
    r->picture->setObjectName(arrayName("truck_picture", index));
    // The picture is stretched to the label's fixed size, whatever its own proportions are.
    r->picture->setScaledContents(true);
    r->picture->setFixedSize(twipsToPixelX(1575), twipsToPixelY(1215));
    r->notice = new PlainTextEdit(f);
    r->notice->setObjectName(arrayName("truck_notice", index));
    r->notice->setMaxLength(250);
    r->price = rowBox(f, "truck_price", index, Look::Edit);
    Module4::setArt(r->price, Module4::Art::Betragstext);
    r->kategorie = rowBox(f, "truck_kategorie", index, Look::Locked);
    QLabel *lblNotice = rowLabel(f, "lbl_notice", "Anmerkung", index);
    QLabel *lblFznr = rowLabel(f, "lbl_fznr", "Fahrzeug Nr.", index);
    QLabel *lblKategorie = rowLabel(f, "lbl_kategorie", "Kategorie", index);
    QLabel *lblPrice = rowLabel(f, "lbl_price", "Preis", index);
    QLabel *lblKennzeichen = rowLabel(f, "lbl_kennzeichen", "Kennzeichen", index);
    r->detailId = rowBox(f, "angebot_detail_id", index, Look::Edit);
    r->link = imageButton(f, "btn_truck_link", imageListIcon("car"), "car",
                          QStringLiteral("Fahrzeug anzeigen"));
    r->link->setObjectName(arrayName("btn_truck_link", index));
    r->finance = new QPushButton(QStringLiteral("Finanzierung und Leasing"), f);
    r->finance->setObjectName(arrayName("btn_truck_finance", index));
    setPaletteColour(r->finance, Qt::white, QPalette::Button);
    r->truckId->hide();
    r->detailId->hide();

    auto *grid = new QGridLayout(f);
    grid->setContentsMargins(twipsToPixelX(60), twipsToPixelY(60), twipsToPixelX(60),
                             twipsToPixelY(45));
    grid->setHorizontalSpacing(twipsToPixelX(90));
    grid->setVerticalSpacing(twipsToPixelY(30));
    grid->addWidget(r->modell, 0, 0, 1, 3);
    grid->addWidget(lblKategorie, 0, 3);
    grid->addWidget(r->kategorie, 0, 4, 1, 2);
    grid->addWidget(lblFznr, 1, 0);
    grid->addWidget(r->fznr, 1, 1);
    grid->addWidget(r->freiefznr, 1, 2);
    grid->addWidget(lblKennzeichen, 1, 3);
    grid->addWidget(r->kennzeichen, 1, 4);
    grid->addWidget(lblPrice, 2, 0);
    grid->addWidget(r->price, 2, 1, 1, 2);
    grid->addWidget(lblNotice, 2, 3, Qt::AlignTop);
    // The remark spans two grid rows, beside the price and the line of buttons.
    grid->addWidget(r->notice, 2, 4, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(twipsToPixelX(15));
    buttons->addWidget(r->link);
    buttons->addWidget(r->remove);
    buttons->addWidget(r->finance);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->addWidget(r->picture, 0, 6, 4, 1, Qt::AlignTop);
    // The model's line is the longest text of the row.
    for (int column : {1, 2, 4, 5})
        grid->setColumnStretch(column, 1);

    // The template's remove button follows the mode; copies too.
    r->remove->setVisible(mode_ != u"show");
    // Whether it is shown is decided in addTruckRow, when the offer's number can be read.
    r->finance->setVisible(false);
    // Nothing to show until the row holds a vehicle.
    r->link->setEnabled(false);
    // The handlers keep the index, not the Row pointer, so each click looks the row up again and a
    // row that is gone is noticed.
    connect(r->remove, &QPushButton::clicked, this, [this, index] { removeRow(index); });
    connect(r->link, &QPushButton::clicked, this, [this, index] { linkRow(index); });
    connect(r->finance, &QPushButton::clicked, this, [this, index] { financeRow(index); });
    // The index must be free, as an entry already there would lose its Row while its frame stayed
    // on screen. r remains valid, because the move hands over ownership and leaves the Row at its
    // address.
    rows_[index] = std::move(row);
    // A child created after its parent was shown stays hidden until it is shown itself, and
    // layoutTruckRows passes over hidden frames.
    r->frame->show();
    return r;
}

// Fills a row from the record's current position. isVehicle tells which fields to read: a vehicle
// gives "id" and the price "netto" and starts with an empty remark, a stored detail gives
// "id_truck", its own "id", "price" and "notice".
void verkaufAngebot::addTruckRow(const Recordset &record, bool isVehicle) {
    Row *r = nullptr;
    if (rowCounter_ == 0) {
        // The first fill reuses the template, so an offer with one vehicle has just row 0.
        r = rows_.at(0).get();
    } else {
        // rowCounter_ only grows and every fill after the template's made
        // one row, so no row uses this index.
        int index = rowCounter_;
        while (rows_.count(index))
            ++index;
        r = makeRow(index);
    }
    // In an offer with a number the button also appears on a vehicle just added; financeRow then
    // does nothing until the row has a detail id.
    r->finance->setVisible(!text("angebotsnr").isEmpty());
    // Each step by itself: a field the record lacks leaves its part as it is.
    r->frame->show();
    if (isVehicle) {
        setFrom(r->truckId, record, "id");
        // A vehicle just picked has no stored detail yet, and financeRow recognises that by the
        // empty box.
        r->detailId->clear();
    } else {
        setFrom(r->truckId, record, "id_truck");
        setFrom(r->detailId, record, "id");
    }
    // Asks the box, not the record, so the button is also right when the record lacks the id
    // field.
    r->link->setEnabled(!r->truckId->text().trimmed().isEmpty());
    setFrom(r->fznr, record, "fznr");
    setFrom(r->freiefznr, record, "freiefznr");
    setFrom(r->kategorie, record, "kategorie");
    setFrom(r->kennzeichen, record, "kennzeichen");
    {
        // The line is built only when all three fields exist; otherwise the old text stays instead
        // of a partial one.
        const auto make = field(record, "hersteller");
        const auto model = field(record, "modell");
        const auto type = field(record, "typ");
        if (make && model && type)
            r->modell->setText(*make + u' ' + *model + u' ' + *type);
    }
    // Must follow the filling of truckId, from which the picture's path is made.
    showPicture(*r);
    if (isVehicle) {
        r->notice->setText(QString());
        setFrom(r->price, record, "netto");
    } else {
        if (const auto v = field(record, "notice"))
            r->notice->setText(*v);
        setFrom(r->price, record, "price");
    }
    layoutTruckRows();
    // Counts fills, not the rows present: after three fills and one removal it is still 3, and the
    // next row gets index 3.
    ++rowCounter_;
}

// Only a vehicle id that is a whole number names a cache file; nothing is
// fetched.
void verkaufAngebot::showPicture(Row &row) {
    const QString path = vehicles::picturePath(row.truckId->text(), 1);
    // Stays null when there is no path or no file, and setting it then empties the label, so no
    // earlier picture remains.
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull())
            return; // an unreadable file leaves the picture as it was
        picture = QPixmap::fromImage(image);
    }
    row.picture->setPixmap(picture);
    row.picture->update();
}

// p numbers the shown rows only, which closes the gap of a removed one. With rows 0, 2 and 3
// shown, row 3 gets p = 2 and the top 2 * 2005 = 4010 twips, while its index stays 3.
void verkaufAngebot::layoutTruckRows() {
    int p = 0;
    for (auto &[index, row] : rows_) {
        // isHidden() tells whether the frame itself is hidden. isVisible() would be false for all
        // rows while the window is not shown, as when showAngebot fills it.
        if (row->frame->isHidden())
            continue;
        row->topTwips = p * (rowHeight_ + kRowGap);
        row->frame->move(0, twipsToPixelY(row->topTwips));
        ++p;
    }
    innerHeight_ = p * (rowHeight_ + kRowGap);
    // Five rows take 10025 twips and fit, so the maximum stays 0. Six take 12030: visible is 5 and
    // the maximum 6 - 5 + 1 = 2.
    int maximum = 0;
    if (innerHeight_ > kOuterHeight) {
        // Halves round to even, as the design's arithmetic did (10575 / 1935 → 5).
        const int visible = int(std::lrint(double(kOuterHeight) / double(rowHeight_)));
        maximum = p - visible + 1;
    }
    // If the current value lies above the new maximum, Qt lowers it and sends valueChanged, so
    // scrolled() can run inside this call. innerHeight_ is therefore set beforehand.
    scroll_->setMaximum(maximum);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(2);
    // Needed even when the scroll value did not change, because the inner widget's height follows
    // the number of rows.
    placeInner();
}

void verkaufAngebot::placeInner() {
    // The top is negative, which pushes the rows up behind the frame's edge: value 2 gives -2 *
    // 2015 = -4030 twips.
    innerTop_ = -scroll_->value() * (rowHeight_ + kScrollGap);
    scrollInner_->setGeometry(0, twipsToPixelY(innerTop_), twipsToPixelX(kInnerWidth),
                              twipsToPixelY(innerHeight_));
}

void verkaufAngebot::scrolled(int) {
    // The rows move before the events are handled, so the repaint shows the new place. User input
    // is held back there, so no click can remove a row in the middle of it.
    placeInner();
    // Let the rows repaint while the thumb is dragged.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The offer stays as it is when the picker returns no request or one without data, or when the
// vehicle is already in a shown row.
void verkaufAngebot::selectTruck() {
    const Module4::PickResult picked =
        Module4::selectFahrzeug(true, Variant(QStringLiteral("2")), Variant(false), false);
    if (!picked.request || !picked.request->hasData)
        return;
    const QString id = picked.request->dataset->text(QStringLiteral("id"));
    // Only shown rows are compared: a removed template row is hidden but keeps its vehicle id, and
    // that vehicle may be added again.
    for (const int index : visibleRows()) {
        if (rows_.at(index)->truckId->text() == id) {
            ZTBox().show(QStringLiteral("Dieses Fahrzeug ist bereits im Angebot enthalten."), 0,
                         QStringLiteral("Fehler"));
            return;
        }
    }
    addTruckRow(*picked.request->dataset, true);
}

void verkaufAngebot::removeRow(int index) {
    auto it = rows_.find(index);
    if (it == rows_.end())
        return;
    // Hidden at once, because deleteLater keeps the frame alive until the event loop runs. The
    // click comes from a button inside this frame, so deleting it directly would destroy the
    // sender during its own signal.
    it->second->frame->hide();
    if (index != 0) {
        // The template stays loaded and hidden; a copy goes.
        it->second->frame->deleteLater();
        // Only the Row goes here. The indexes of the other rows stay as they are.
        rows_.erase(it);
    }
    // The rows below move up: when row 1 of 0, 1 and 2 is removed, row 2 goes from 4010 to 2005
    // twips.
    layoutTruckRows();
}

void verkaufAngebot::linkRow(int index) {
    const Row *r = row(index);
    if (!r || r->truckId->text().isEmpty())
        return; // the template before its first vehicle
    shell::callIfAvailable(QStringLiteral("new:Fahrzeugverwaltung"), QStringLiteral("showFz"),
                           Variant(r->truckId->text().trimmed()),
                           QStringLiteral("Fahrzeug anzeigen"));
}

void verkaufAngebot::financeRow(int index) {
    const Row *r = row(index);
    if (!r)
        return;
    // The id is read at the click, so one that reaches the box after the row was made counts as
    // well.
    const auto detail = windows::parseId(Variant(r->detailId->text().trimmed()));
    if (!detail)
        return; // a row the server has not stored yet
    shell::showWebModule({.module = QStringLiteral("VerkaufsangebotController"),
                          .action = QStringLiteral("doShowFinance"),
                          .modal = true,
                          .params = QStringLiteral("id=%1").arg(*detail),
                          .title = shell::translate(QStringLiteral("Finanzierung zu Angebot")) +
                                   u' ' + text("angebotsnr"),
                          .sharedWindow = true});
}

// The map is sorted by index, which gives the ascending order. Before the first vehicle is added
// the result is the empty template row 0, whose frame is shown.
std::vector<int> verkaufAngebot::visibleRows() const {
    std::vector<int> out;
    for (const auto &[index, row] : rows_)
        if (!row->frame->isHidden())
            out.push_back(index);
    return out;
}

// Also finds the template row after its removal, when it is only hidden; visibleRows tells which
// rows the offer shows. The pointer to a copy is valid until removeRow erases it.
const verkaufAngebot::Row *verkaufAngebot::row(int index) const {
    const auto it = rows_.find(index);
    return it == rows_.end() ? nullptr : it->second.get();
}
