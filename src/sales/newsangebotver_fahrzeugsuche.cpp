// The first tab of the free offers: the vehicle search and the take-in of a
// found vehicle.

#include "sales/newsangebotver.h"

#include "core/dialog.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Ties a search box, by its index in "Text1(n)", to the field it is compared with.
// fahrzeugBedingung and clearCriteria both walk this table and use text1() on each entry, so a new
// entry needs a box of that index in buildVehicleSearch.
struct Criterion {
    int box;
    WhereClause::Constant field;
};
// In the order the condition tests them.
constexpr Criterion kCriteria[] = {{14, "fznr"},       {13, "fznr2"},  {10, "kategorie"},
                                   {15, "hersteller"}, {12, "modell"}, {11, "typ"},
                                   {9, "mandant"},     {8, "standort"}};

// Transaction 40's positions for the values 1 to 8 of an offer's vehicle row.
constexpr int kTakeIn[] = {1, 5, 6, 7, 4, 8, 9, 0};
// A row position in the same answer as those above, kept apart because the price goes to its own
// column.
constexpr int kTakeInPrice = 30;

} // namespace

// Builds the page without a parent; adding it to tabs_ gives it one. It also creates found_, which
// onLoad and the search rely on.
QWidget *newsAngebotver::buildVehicleSearch() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(0)"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Suchoptionen"), page));
    auto *grid = new QGridLayout;
    // The index becomes part of the object name by which text1() finds the box again. Enter in any
    // of these boxes starts the search.
    const auto box = [this, page](int index) {
        QLineEdit *e = forms::lineBox(page, QStringLiteral("Text1(%1)").arg(index));
        connect(e, &QLineEdit::returnPressed, this, &newsAngebotver::fahrzeugeSuchen);
        return e;
    };
    // forBox is captured by value, so each button keeps its own target after this method has
    // returned.
    const auto picker = [this, page](const char *name, int forBox) {
        auto *b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QString::fromLatin1(name));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        connect(b, &QPushButton::clicked, this, [this, forBox] { pickCriterion(forBox); });
        return b;
    };
    const auto label = [page](const char *text) {
        return new QLabel(QString::fromUtf8(text), page);
    };

    auto *numbers = new QHBoxLayout;
    QLineEdit *fznr = box(14);
    fznr->setMaximumWidth(Module4::twipsToPixelX(825));
    numbers->addWidget(fznr);
    numbers->addWidget(box(13));
    grid->addWidget(label("Fahrzeugnr."), 0, 0);
    grid->addLayout(numbers, 0, 1, 1, 2);
    // Three rows of criteria: make, type, tenant; model, category, location.
    const struct {
        int row, column, box;
        const char *caption, *button;
    } cells[] = {{1, 0, 15, "Hersteller", "Command4"}, {1, 3, 11, "Typ", "Command6"},
                 {1, 6, 9, "Mandant", "Command8"},     {2, 0, 12, "Modell", "Command5"},
                 {2, 3, 10, "Kategorie", "Command7"},  {2, 6, 8, "Standort", "Command9"}};
    // Each entry takes three grid columns: label, box, picker. {1, 3, 11, ...} puts its label in
    // column 3, box 11 in column 4 and the button in column 5. The boxes thus stand in columns 1,
    // 4 and 7, the ones stretched below, and column 9 is free for the two buttons.
    for (const auto &c : cells) {
        grid->addWidget(label(c.caption), c.row, c.column);
        grid->addWidget(box(c.box), c.row, c.column + 1);
        grid->addWidget(picker(c.button, c.box), c.row, c.column + 2);
    }
    auto *clear = new QPushButton(QStringLiteral("Kriterien löschen"), page);
    clear->setObjectName(QStringLiteral("Command10"));
    auto *search = new QPushButton(QStringLiteral("Suchen"), page);
    search->setObjectName(QStringLiteral("Command3"));
    grid->addWidget(clear, 1, 9);
    grid->addWidget(search, 2, 9);
    for (int c : {1, 4, 7})
        grid->setColumnStretch(c, 1);
    layout->addLayout(grid);

    found_ = new QTreeWidget(page);
    found_->setObjectName(QStringLiteral("ListView1"));
    found_->setRootIsDecorated(false);
    found_->setUniformRowHeights(true);
    found_->setAllColumnsShowFocus(true);
    found_->setHeaderLabels(
        {QStringLiteral("Nr"), QStringLiteral("Hersteller"), QStringLiteral("Modell"),
         QStringLiteral("Typ"), QStringLiteral("Aufbau"), QStringLiteral("Baujahr"),
         QStringLiteral("EZ"), QStringLiteral("Kennzeichen"), QStringLiteral("Kategorie")});
    found_->setToolTip(
        QStringLiteral("Klicken Sie auf die SPaltenüberschriften, um die Liste neu anzuordnen"));
    found_->sortByColumn(0, Qt::AscendingOrder);
    installHeaderSortRule(found_);
    layout->addWidget(found_, 1);

    connect(clear, &QPushButton::clicked, this, &newsAngebotver::clearCriteria);
    connect(search, &QPushButton::clicked, this, &newsAngebotver::fahrzeugeSuchen);
    connect(found_, &QTreeWidget::itemDoubleClicked, this, [this] { fahrzeugUebernehmen(); });
    return page;
}

// Turns the filled boxes into one condition, in table order. With "123" in box 14, a text in box
// 12 and the rest empty, the tests are fznr, modell and then fzstatus.
QString newsAngebotver::fahrzeugBedingung() const {
    using W = WhereClause;
    std::vector<W::Condition> tests;
    for (const Criterion &c : kCriteria) {
        const QString text = text1(c.box)->text();
        if (text.isEmpty())
            continue;
        // Box 14 is compared as a number, the other boxes as text. The check comes before the test
        // is built, so an unusable number drops only its own test and the other criteria still
        // apply.
        if (c.box == 14) {
            // A vehicle number that is no whole number gives no test.
            if (W::wholeNumber(text))
                tests.push_back(W::equalsWholeNumber(c.field, text));
            continue;
        }
        tests.push_back(W::equals(c.field, text));
    }
    // Added whatever the boxes hold, so a search with no criteria still carries this one test.
    tests.push_back(W::compareNumber("fzstatus", W::Op::Less, QStringLiteral("2")));
    return W::whereEach(tests).value_or(QString());
}

// The old hits go before the request, so a failed or empty search leaves an empty list. Sorting
// stays off while the rows are filled and is switched on once at the end.
void newsAngebotver::fahrzeugeSuchen() {
    found_->clear();
    transaction(QStringLiteral("30"), QString(), fahrzeugBedingung(), QString());
    if (transactionError())
        return;
    resetPointer();
    splitDatenteile();
    if (!datenteileFound()) {
        ZTBox().show(QStringLiteral("Kein Fahrzeug gefunden!"), 0, QStringLiteral("Hinweis"));
        return;
    }
    found_->setSortingEnabled(false);
    for (const QString &row : datenteileRows()) {
        const QStringList values = terminatedValues(row);
        if (values.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(found_);
        for (int c = 0; c < values.size(); ++c)
            item->setText(c, values[c]);
    }
    found_->setSortingEnabled(true);
    // A single hit is taken into the offer at once, without a double-click. It must be made the
    // current item first, because fahrzeugUebernehmen reads its vehicle from there.
    if (found_->topLevelItemCount() == 1) {
        found_->setCurrentItem(found_->topLevelItem(0));
        fahrzeugUebernehmen();
    }
}

// Copies the current hit into the offer's vehicle list. The hit gives only its number; the values
// shown come from transaction 40, since the columns of the two lists differ.
void newsAngebotver::fahrzeugUebernehmen() {
    QTreeWidgetItem *item = found_->currentItem();
    if (found_->topLevelItemCount() == 0 || !item)
        return;
    const QString number = item->text(0);
    for (int i = 0; i < vehicles_->topLevelItemCount(); ++i) {
        // Duplicates are found by the number in column 0 of both lists, before the server is
        // asked.
        if (vehicles_->topLevelItem(i)->text(0) == number) {
            ZTBox().show(QStringLiteral("Dieses Fahrzeug ist bereits in dem Angebot aufgenommen!"),
                         0, QStringLiteral("Doppelte Auswahl!"));
            return;
        }
    }
    transaction(QStringLiteral("40"), number, QString(), QString());
    if (transactionError())
        return;
    resetPointer();
    splitDatenteile();
    if (!datenteileFound())
        return;
    // The earlier sorting state is remembered and put back rather than simply switched on. While
    // it is off, the new row keeps its place as its texts are set.
    const bool sorting = vehicles_->isSortingEnabled();
    vehicles_->setSortingEnabled(false);
    auto *row = new QTreeWidgetItem(vehicles_);
    // Here each value is a row of its own in the answer, not a "#" field. v = 0 reads row 1 into
    // column 0, v = 4 reads row 4 into column 4, and v = 7 reads row 0 into column 8, the internal
    // id; column 7 is skipped for the price.
    for (int v = 0; v < 8; ++v)
        row->setText(v < kPriceColumn ? v : kInternalIdColumn, datenteileRow(kTakeIn[v]));
    row->setText(kPriceColumn, datenteileRow(kTakeInPrice));
    // Needed for price editing, as for the rows that angebotOeffnen makes.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    vehicles_->setSortingEnabled(sorting);
    // The print works from the stored offer, which this addition does not change.
    print_->setEnabled(false);
}

// Empties the boxes only; the hits of the last search stay in found_.
void newsAngebotver::clearCriteria() {
    for (const Criterion &c : kCriteria)
        text1(c.box)->clear();
}

// Each picker writes the chosen label; a cancelled one changes nothing.
void newsAngebotver::pickCriterion(int box) {
    QLineEdit *target = text1(box);
    Variant choice;
    switch (box) {
    case 15:
        choice = Module4::selectHersteller(this);
        break;
    case 12:
        // Models are chosen within a make, so box 15 must be filled first. Without it the method
        // returns before any picker opens, and box 12 keeps its text.
        if (text1(15)->text().isEmpty()) {
            ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Hersteller aus"), 0,
                         QStringLiteral("Hersteller auswählen!"));
            return;
        }
        Module4::herstellerArg = text1(15)->text();
        choice = Module4::selectModell(Module4::herstellerArg, this);
        break;
    case 11:
        if (text1(12)->text().isEmpty()) {
            ZTBox().show(QStringLiteral("Bitte wählen Sie erst ein Modell aus!"), 0,
                         QStringLiteral("Modell auswählen!"));
            return;
        }
        // The list of types is narrowed by make and model, both taken from the boxes as they stand
        // now, whether typed or picked.
        Module4::herstellerArg = text1(15)->text();
        Module4::modellArg = text1(12)->text();
        choice = Module4::selectTyp(Module4::herstellerArg, Module4::modellArg, this);
        break;
    case 10:
        choice = Module4::selectKategorie(this);
        break;
    case 9:
        choice = Module4::selectMandant(this);
        break;
    case 8:
        choice = Module4::selectStandort(this);
        break;
    // Boxes 13 and 14 have no picker button, so they have no case here.
    default:
        return;
    }
    if (SelectionArray::isChosen(choice))
        target->setText(SelectionArray::label(choice));
}
