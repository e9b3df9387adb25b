/*
 * Builds and runs the offer window: a head with number and date, the offer's vehicles and note,
 * and two search tabs. angeboteSuchen fills the offer list for a year; a double-click there leads
 * to angebotOeffnen, which fetches the offer and then, with a second request, its vehicles.
 * Answers are read through shared datenteile rows, so whatever is still needed must be copied out
 * before the next request. The search tab adds rows to the same vehicle list. print_ carries the
 * state between these steps: on once an offer has been read in, off after a price edit, a removal
 * or an addition.
 */
#include "sales/newsangebotver.h"

#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/plaintextedit.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// Only the price column of the offer's vehicles is edited in place.
class PriceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Qt::ItemIsEditable applies to a whole row, so the limit to one column has to be set here.
    // Returning no editor makes the view drop the edit, for example when the edit key is pressed
    // in another column.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        if (index.column() != newsAngebotver::kPriceColumn)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

QTreeWidget *list(QWidget *parent, const char *name, std::initializer_list<const char *> headers) {
    auto *l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    QStringList texts;
    for (const char *h : headers)
        texts << QString::fromUtf8(h);
    l->setHeaderLabels(texts);
    // Sets the column and direction that a later setSortingEnabled(true) applies, so a freshly
    // filled list comes out ascending by its first column unless another one was picked.
    l->sortByColumn(0, Qt::AscendingOrder);
    installHeaderSortRule(l);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption) {
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

newsAngebotver *newsAngebotver::instance() {
    auto *w = ZTWindow::shared<newsAngebotver>();
    w->ensureLoaded();
    return w;
}

newsAngebotver::newsAngebotver()
    : ZTWindow(QStringLiteral("newsAngebotver"), {14100, 9800}) {
    setWindowTitle(QStringLiteral("Newsletter - Angebote"));
    buildControls();
}

// Runs once, from the constructor. The object names matter: text1(), text2() and
// updateVehicleButtons find their widgets by them, and onLoad and angebotOeffnen count on the
// boxes being there, so a renamed box must be renamed in its lookups too.
void newsAngebotver::buildControls() {
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(Module4::twipsToPixelX(90), Module4::twipsToPixelY(75), 0,
                             Module4::twipsToPixelY(90));
    auto *content = new QVBoxLayout;
    root->addLayout(content, 1);

    auto *head = new QHBoxLayout;
    // Makes a head box named by its index: 8 becomes "Text2(8)", the name text2(8) looks for.
    // Read-only binds the user alone; setText from pickDate and angebotOeffnen still works.
    const auto headBox = [this](int index, int widthTwips) {
        QLineEdit *e = forms::lineBox(this, QStringLiteral("Text2(%1)").arg(index));
        e->setReadOnly(true);
        e->setMinimumWidth(Module4::twipsToPixelX(widthTwips));
        forms::setPaletteColour(e, forms::kLightYellow);
        return e;
    };
    head->addWidget(new QLabel(QStringLiteral("Angebotsnr.:"), this));
    head->addWidget(headBox(0, 1065));
    head->addSpacing(Module4::twipsToPixelX(200));
    head->addWidget(new QLabel(QStringLiteral("Datum"), this));
    head->addWidget(headBox(8, 975));
    QPushButton *date = button(this, "Command1", "...");
    date->setToolTip(QStringLiteral("Datum wählen"));
    head->addWidget(date);
    // Hidden and in no layout, this box only keeps a text: first the session's mandantName from
    // onLoad, later row 3 of an opened offer.
    QLineEdit *tenant = forms::lineBox(this, QStringLiteral("Text2(10)"));
    tenant->hide();
    head->addStretch(1);
    content->addLayout(head);

    auto *frame2 = new QGroupBox(QStringLiteral("Fahrzeuge"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *vehiclesLayout = new QHBoxLayout(frame2);
    vehicles_ = list(frame2, "ListView4",
                     {"Nummer", "Hersteller", "Modell", "Typ", "Detail", "Erstzulassung", "Baujahr",
                      "Angebotspreis netto", "interne FZ-Nr"});
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    vehicles_->setItemDelegate(new PriceDelegate(vehicles_));
    // Double-click is left out of the triggers because it would edit the column under the mouse.
    // The handler connected below opens the price column instead, wherever the row was hit.
    vehicles_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    vehicles_->setMinimumHeight(Module4::twipsToPixelY(2025));
    vehiclesLayout->addWidget(vehicles_, 1);
    auto *side = new QVBoxLayout;
    QPushButton *remove = button(frame2, "Command14", "entfernen");
    QPushButton *edit = button(frame2, "Command15", "bearbeiten");
    auto *hint =
        new QLabel(QStringLiteral("Doppelklick auf Fahrzeug, um Preis zu bearbeiten!"), frame2);
    hint->setObjectName(QStringLiteral("Label4"));
    hint->setWordWrap(true);
    hint->setMaximumWidth(Module4::twipsToPixelX(1400));
    side->addWidget(remove);
    side->addWidget(edit);
    side->addWidget(hint);
    side->addStretch(1);
    vehiclesLayout->addLayout(side);
    content->addWidget(frame2, 3);

    auto *frame4 = new QGroupBox(QStringLiteral("Anmerkung"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *noteLayout = new QHBoxLayout(frame4);
    note_ = new PlainTextEdit(frame4);
    note_->setObjectName(QStringLiteral("Text2(9)"));
    note_->setMaxLength(250);
    note_->setMinimumSize(Module4::twipsToPixelX(7095), Module4::twipsToPixelY(1635));
    noteLayout->addWidget(note_);
    noteLayout->addStretch(1);
    content->addWidget(frame4, 2);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // The order fixes the indices: 0 is the vehicle search that onLoad selects, 1 the offer search
    // that gets the tool tip. Both pages are built without a parent; addTab gives them one.
    tabs_->addTab(buildVehicleSearch(), QStringLiteral("Fahrzeug suchen"));
    tabs_->addTab(buildOfferSearch(), QStringLiteral("Angebot suchen"));
    tabs_->setTabToolTip(1, QStringLiteral("Hier können Sie nach vorhandenen Angeboten suchen"));
    content->addWidget(tabs_, 3);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setOrientation(Qt::Vertical);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setMinimumWidth(Module4::twipsToPixelX(900));
    print_ = forms::addButton(toolbar, "drucken", QStringLiteral("Angebot"), imageListIcon("print"),
                              QStringLiteral("Angebot drucken"));
    print_->setEnabled(false); // nothing to print before an offer is opened
    root->addWidget(toolbar);

    connect(date, &QPushButton::clicked, this, &newsAngebotver::pickDate);
    connect(remove, &QPushButton::clicked, this, &newsAngebotver::removeVehicle);
    connect(edit, &QPushButton::clicked, this, &newsAngebotver::editVehicle);
    connect(print_, &QAction::triggered, this, &newsAngebotver::angebotDrucken);
    connect(vehicles_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { vehicles_->editItem(item, kPriceColumn); });
    // closeEditor also comes when an edit is cancelled or leaves the text as it was, so opening
    // and closing a price cell is enough to switch printing off until an offer is opened again.
    connect(vehicles_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { print_->setEnabled(false); });
    // Both signals are needed: the selection and the current item can change separately, and
    // updateVehicleButtons looks at both.
    connect(vehicles_, &QTreeWidget::itemSelectionChanged, this,
            &newsAngebotver::updateVehicleButtons);
    connect(vehicles_, &QTreeWidget::currentItemChanged, this,
            &newsAngebotver::updateVehicleButtons);
    // The list starts empty and sends no signal by itself, so this first call is what greys out
    // the two buttons.
    updateVehicleButtons();
}

// Child widgets are deleted by the QWidget base destructor, after this body has run. The list can
// still emit selection signals then, and they would reach updateVehicleButtons on an object that
// is no longer a newsAngebotver.
newsAngebotver::~newsAngebotver() {
    // The list outlives this part of the window while it is taken down.
    disconnect(vehicles_, nullptr, this, nullptr);
}

// An item can be current without being selected, for instance after a Ctrl+click that deselects
// it; it then counts as not chosen. removeVehicle and editVehicle repeat the same test.
void newsAngebotver::updateVehicleButtons() {
    const QTreeWidgetItem *item = vehicles_->currentItem();
    const bool chosen = item && item->isSelected();
    for (const char *name : {"Command14", "Command15"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            b->setEnabled(chosen);
}

QWidget *newsAngebotver::buildOfferSearch() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(1)"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *frame9 = new QGroupBox(QStringLiteral("Zeitraum"), page);
    frame9->setObjectName(QStringLiteral("Frame9"));
    auto *years = new QHBoxLayout(frame9);
    years->addWidget(new QLabel(QStringLiteral("Jahr"), frame9));
    QPushButton *back = button(frame9, "Command11", "<");
    zeitraum_ = new QLineEdit(frame9);
    zeitraum_->setObjectName(QStringLiteral("zeitraum"));
    zeitraum_->setMaximumWidth(Module4::twipsToPixelX(900));
    QPushButton *forward = button(frame9, "Command12", ">");
    years->addWidget(back);
    years->addWidget(zeitraum_);
    years->addWidget(forward);
    top->addWidget(frame9);
    QPushButton *search = button(page, "Command2", "Suchen");
    top->addWidget(search, 0, Qt::AlignBottom);
    top->addStretch(1);
    layout->addLayout(top);
    offers_ =
        list(page, "ListView3", {"Nr", "Datum", "Fahrzeuge (Nr. zur Zeit der Angebotserstellung)"});
    layout->addWidget(offers_, 1);

    connect(back, &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(forward, &QPushButton::clicked, this, [this] { stepYear(1); });
    connect(search, &QPushButton::clicked, this, &newsAngebotver::angeboteSuchen);
    connect(zeitraum_, &QLineEdit::returnPressed, this, &newsAngebotver::angeboteSuchen);
    connect(offers_, &QTreeWidget::itemDoubleClicked, this, &newsAngebotver::angebotOeffnen);
    return page;
}

// Needs everything buildControls made, since it fills boxes and sizes the lists of both tabs.
// Columns not named in the width lists keep the header's own width.
void newsAngebotver::onLoad() {
    zeitraum_->setText(QString::number(today().year()));
    text2(8)->setText(today().toString(QStringLiteral("yyyy-MM-dd")));
    text2(10)->setText(session().mandantName);
    tabs_->setCurrentIndex(0);
    const auto widths = [](QTreeWidget *l, std::initializer_list<std::pair<int, int>> columns) {
        for (const auto &[column, twips] : columns)
            l->header()->resizeSection(column, Module4::twipsToPixelX(twips));
    };
    widths(vehicles_, {{0, 500}, {kPriceColumn, 3000}, {kInternalIdColumn, 500}});
    widths(offers_, {{0, 500}, {2, 4000}});
    widths(found_, {{0, 500}});
}

// Each activation: normal state, the top left of the main window's area,
// translated again.
void newsAngebotver::onActivate() {
    shell::translateForm(this);
}

// Only a minimized or maximized frame is set back to normal. The move is meant for a frame around
// the window, so a window that is its own frame keeps its place.
void newsAngebotver::placeOnShow() {
    QWidget *f = frame();
    if (f->isMinimized() || f->isMaximized())
        f->showNormal();
    if (f != this)
        f->move(0, 0);
}

// Searches the children by name at each call. Line boxes exist for the indices 0, 8 and 10; the
// note, though named in the same pattern, is reached through note_.
QLineEdit *newsAngebotver::text2(int index) const {
    return findChild<QLineEdit *>(QStringLiteral("Text2(%1)").arg(index));
}

QLineEdit *newsAngebotver::text1(int index) const {
    return findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(index));
}

// Does nothing while there is no main window.
void newsAngebotver::resetPointer() {
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
}

// "a#b#" splits into "a", "b" and an empty rest, which is dropped. An empty row, or one without
// any "#", gives an empty list, so callers test for that before they add an item. split returns at
// least one part here, so removeLast has something to remove.
QStringList newsAngebotver::terminatedValues(const QString &row) {
    QStringList values = row.split(u'#');
    values.removeLast(); // the rest after the last "#"
    return values;
}

// Only rewrites the box: "2024" with delta -1 becomes "2023". The search itself waits for the
// button or Enter.
void newsAngebotver::stepYear(int delta) {
    const auto year = WhereClause::wholeNumber(zeitraum_->text());
    if (!year) {
        ZTBox().show(QStringLiteral("Bitte geben Sie das Jahr als ganze Zahl ein."), 0,
                     QStringLiteral("Hinweis"));
        return;
    }
    zeitraum_->setText(QString::number(year->toLongLong() + delta));
}

// Empties the list whatever comes back, so old rows do not stand beside a failure. On true the
// split answer is ready in the datenteile rows; on false the caller just returns. The same
// argument carries a built condition for 670 and the bare offer number for 680.
bool newsAngebotver::offerAnswer(const QString &number, const QString &condition,
                                 QTreeWidget *shown) {
    transaction(number, condition);
    shown->clear();
    if (transactionError())
        return false;
    resetPointer();
    splitDatenteile();
    if (!datenteileFound()) {
        ZTBox().show(QStringLiteral("Kein Angebot gefunden!"), 0, QStringLiteral("Hinweis"));
        return false;
    }
    return true;
}

void newsAngebotver::angeboteSuchen() {
    using W = WhereClause;
    // A year that is no whole number gives no condition; nothing is sent then, and offers_ keeps
    // its earlier rows.
    const auto condition = W::whereEach({W::equalsWholeNumber("YEAR(datum)", zeitraum_->text())});
    if (!condition) {
        ZTBox().show(QStringLiteral("Bitte geben Sie das Jahr als ganze Zahl ein."), 0,
                     QStringLiteral("Hinweis"));
        return;
    }
    if (!offerAnswer(QStringLiteral("670"), *condition, offers_))
        return;
    // With sorting on, rows could be moved while their texts are still being set. Switching it on
    // again after the loop sorts the list once.
    offers_->setSortingEnabled(false);
    for (const QString &row : datenteileRows()) {
        if (row.isEmpty())
            continue;
        const QStringList parts = row.split(u'#');
        auto *item = new QTreeWidgetItem(offers_);
        // Fills at most the three columns of the list. A shorter row leaves its last columns
        // empty, and whatever follows a third "#" is ignored.
        for (int c = 0; c < 3 && c < parts.size(); ++c)
            item->setText(c, parts[c]);
    }
    offers_->setSortingEnabled(true);
}

// Works in two requests: 680 gives the head, the vehicle ids and the prices, 230 the data of those
// vehicles. Every return before the end leaves print_ off or untouched. The item belongs to
// offers_, so it stays valid although offerAnswer empties vehicles_.
void newsAngebotver::angebotOeffnen(QTreeWidgetItem *item) {
    if (!item || !item->isSelected())
        return;
    // The vehicle list goes first: until the offer is shown whole, there is
    // nothing on screen to print.
    print_->setEnabled(false);
    if (!offerAnswer(QStringLiteral("680"), item->text(0), vehicles_))
        return;
    // Rows 0 to 5 are read below. A shorter answer stops here, before anything in the head is
    // overwritten.
    if (datenteileRows().size() < 6) {
        ZTBox().show(QStringLiteral("Das Angebot konnte nicht gelesen werden: Die Antwort des "
                                    "Servers ist unvollständig."),
                     ZTBox::vbExclamation, QStringLiteral("Hinweis"), item->text(0));
        return;
    }
    text2(0)->setText(datenteileRow(0));
    text2(8)->setText(datenteileRow(1));
    note_->setText(datenteileRow(2));
    text2(10)->setText(datenteileRow(3));
    const QStringList ids = datenteileRow(4).split(u'>');
    const QStringList prices = datenteileRow(5).split(u'>');

    // The server answers in its own order, so each vehicle gets the price
    // that stands at its id's position, found by its internal id. Ids that
    // are no numbers are not asked for.
    using W = WhereClause;
    std::map<QString, QString> priceOf;
    std::vector<W::Condition> tests;
    // Pairs by position, so a skipped id does not shift the prices: ids "12>x>15" with prices
    // "100>200>300" give 12 the 100 and 15 the 300.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto id = W::wholeNumber(ids[i]);
        if (!id)
            continue;
        // emplace keeps the first price if an id comes twice, and value(i) gives an empty text
        // where the price list is shorter than the id list.
        priceOf.emplace(*id, prices.value(i));
        tests.push_back(W::equalsWholeNumber("id", *id));
    }
    // Without a condition the second request is left out; the list stays empty, but the offer
    // still counts as opened.
    if (const auto condition = W::whereAny(tests)) {
        transaction(QStringLiteral("230"), QString(), *condition, QString());
        if (transactionError())
            return;
        resetPointer();
        splitDatenteile();
        vehicles_->setSortingEnabled(false);
        for (const QString &row : datenteileRows()) {
            const QStringList values = terminatedValues(row);
            if (values.isEmpty())
                continue;
            auto *vehicle = new QTreeWidgetItem(vehicles_);
            // Values 0 to 6 go to the columns of the same number. Value 7, the internal id, goes
            // to column 8 and leaves column 7 free for the price.
            for (int v = 0; v < values.size() && v < 8; ++v)
                vehicle->setText(v < kPriceColumn ? v : kInternalIdColumn, values[v]);
            // The id passes through wholeNumber just as the map's keys did, so both sides are
            // compared in the same form. A vehicle without a match gets an empty price.
            const auto id = W::wholeNumber(values.value(7));
            const auto price = id ? priceOf.find(*id) : priceOf.end();
            vehicle->setText(kPriceColumn, price == priceOf.end() ? QString() : price->second);
            // The view refuses to edit a row without this flag, even when asked through editItem.
            vehicle->setFlags(vehicle->flags() | Qt::ItemIsEditable);
        }
    }
    vehicles_->setSortingEnabled(true);
    print_->setEnabled(true);
    // A vehicle the server no longer delivers is named, not left out silently.
    QStringList missing;
    // Checks each id of the offer against column 8. Blank pieces, such as the one after a trailing
    // ">", are skipped; ids that were not asked for because they are no numbers are reported here
    // as well.
    for (const QString &id : ids) {
        if (id.trimmed().isEmpty())
            continue;
        bool shown = false;
        for (int i = 0; i < vehicles_->topLevelItemCount() && !shown; ++i)
            shown = vehicles_->topLevelItem(i)->text(kInternalIdColumn).trimmed() == id.trimmed();
        if (!shown)
            missing << id.trimmed();
    }
    if (!missing.isEmpty())
        ZTBox().show(QStringLiteral("Der Server hat nicht alle Fahrzeuge des Angebots geliefert. "
                                    "Es fehlen die Fahrzeuge mit diesen internen Nummern:"),
                     ZTBox::vbExclamation, QStringLiteral("Hinweis"),
                     missing.join(QStringLiteral(", ")));
}

// Deleting a QTreeWidgetItem also takes it out of its tree. Only the list on screen changes, so
// printing the stored offer would no longer match it.
void newsAngebotver::removeVehicle() {
    QTreeWidgetItem *item = vehicles_->currentItem();
    if (!item || !item->isSelected())
        return;
    delete item;
    print_->setEnabled(false);
}

// Passes on the internal id from column 8, not the number in column 0. A row without a usable id
// does nothing.
void newsAngebotver::editVehicle() {
    const QTreeWidgetItem *item = vehicles_->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto id = windows::parseId(Variant(item->text(kInternalIdColumn).trimmed()));
    if (!id)
        return;
    shell::callIfAvailable(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                           Variant(QString::number(*id)), QStringLiteral("Fahrzeug bearbeiten"));
}

// A cancelled calendar keeps the date.
void newsAngebotver::pickDate() {
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        text2(8)->setText(date);
}

// Hands over the offer number alone, so prices and rows changed on screen do not reach the print.
// Box 0 can still hold the number of an offer opened earlier, which is why the state of the key is
// tested first.
void newsAngebotver::angebotDrucken() {
    if (!print_->isEnabled())
        return;
    Druckmodul::druckNewsangebot(Variant(text2(0)->text()), Variant(0));
}
