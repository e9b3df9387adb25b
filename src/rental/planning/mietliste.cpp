/*
 * Searches the rental fleet for a reference date, shows the result as a coloured table, prints
 * that table and opens a vehicle from it. A search turns the filter fields into a where clause,
 * sends it with transaction 540, splits the reply into rows and drops those whose status box is
 * not ticked. The status code ties the parts together: it indexes one table that holds the colour,
 * the legend text and the check box number. Printing and opening work on the rows the model holds,
 * so both depend on the last search.
 */
#include "rental/planning/mietliste.h"

#include "rental/planning/planninglists.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "print/listenquellen.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Column i shows reply cell kCells[i], so both arrays must keep the same length and order:
// "Kategorie", at position 3, takes cell 8.
const char *const kColumns[] = {
    "Hersteller",      "Modell",         "Typ",         "Kategorie", "Kennzeichen", "Standort",
    "Kategoriedetail", "Fahrgestellnr.", "Vorgangsnr.", "Mietende"};
// The reply cells of the ten columns.
constexpr int kCells[] = {1, 2, 3, 8, 7, 11, 4, 9, 14, 10};
// This cell has no column of its own; it is read only for the filter and the row colour.
constexpr int kStatusCell = 13;
// The highest cell read is 14, the "Vorgangsnr.", so a usable row has at least 15 cells.
constexpr int kMinCells = 15;
// Counts table columns, not reply cells: column 9 is "Mietende" and is filled from cell 10.
constexpr int kVehicleIdColumn = 9;

// An entry's position in kStatuses is its status code, and box is the number of its check box. The
// two differ: code 1 belongs to Check1(4), code 4 to Check1(1).
struct Status {
    int box; // Check1(box)
    const char *text;
    QColor colour;
};
// By code 0 to 4.
const Status kStatuses[] = {{0, "nicht vermietet", QColor(0, 0, 0)},
                            {4, "reserviert", QColor(255, 0, 255)},
                            {2, "nicht verfügbar", QColor(255, 0, 0)},
                            {3, "im Zulauf", QColor(0, 255, 255)},
                            {1, "vermietet", QColor(0, 0, 255)}};
// The legend, top to bottom, by code.
constexpr int kLegendOrder[] = {4, 0, 2, 3, 1};

QLineEdit *readOnlyBox(const QString &name, QWidget *parent) {
    return lineBox(parent, name, Look::ReadOnly);
}

} // namespace

mietliste *mietliste::instance() {
    mietliste *w = ZTWindow::shared<mietliste>();
    w->ensureLoaded();
    return w;
}

// The range check must precede the array access, since kStatuses has just five entries: a code of
// 7 gets no colour instead of reading past the end.
std::optional<QColor> mietliste::statusColour(int code) {
    if (code < 0 || code > 4)
        return std::nullopt;
    return kStatuses[code].colour;
}

// Each filled field adds one condition and an empty one adds none, so with all four empty only the
// range on fzstatus remains.
QString mietliste::whereClause(const QString &kategorie, const QString &hersteller,
                               const QString &mandant, const QString &text) {
    using W = WhereClause;
    // Both bounds are exclusive, which leaves 1 and 2 among whole numbers.
    std::vector<W::Condition> parts{
        W::allOf({W::compareNumber("fzstatus", W::Op::Greater, QStringLiteral("0")),
                  W::compareNumber("fzstatus", W::Op::Less, QStringLiteral("3"))})};
    if (!kategorie.isEmpty())
        parts.push_back(W::equals("kategorie", kategorie));
    if (!hersteller.isEmpty())
        parts.push_back(W::equals("fahrzeuge.hersteller", hersteller));
    if (!mandant.isEmpty())
        parts.push_back(W::equals("fahrzeuge.mandant", mandant));
    // One hit is enough within this group: the text may stand anywhere in one of the seven
    // columns.
    if (!text.isEmpty())
        parts.push_back(W::anyOf(
            {W::like("fzaufbau", "%", text, "%"), W::like("fahrzeuge.typ", "%", text, "%"),
             W::like("aufbaubeschreibung", "%", text, "%"),
             W::like("fahrzeuge.intern", "%", text, "%"),
             W::like("fahrzeuge.sonstiges", "%", text, "%"), W::like("ausstattung", "%", text, "%"),
             W::like("zubehoer", "%", text, "%")}));
    return u' ' + W::whereEach(parts).value_or(QString());
}

std::vector<ListTableModel::Row> mietliste::rowsOfReply(const QStringList &replyRows,
                                                        const StatusFilter &filter) {
    std::vector<ListTableModel::Row> rows;
    rows.reserve(std::size_t(replyRows.size()));
    for (const QString &text : replyRows) {
        const QStringList cells = text.split(u'#');
        if (cells.size() < kMinCells)
            continue;
        const int code = int(Module4::leadingNumber(cells.at(kStatusCell).trimmed()));
        // A negative code has to go before the next test, which would turn it into a huge unsigned
        // index.
        if (code < 0)
            continue;
        // The bound keeps the index inside the five filter entries. A code above 4 has no check
        // box, so its row passes whatever is ticked and gets no status colour.
        if (code <= 4 && !filter[std::size_t(code)])
            continue;
        ListTableModel::Row row;
        row.cells.reserve(int(std::size(kCells)));
        for (const int c : kCells)
            row.cells << cells.at(c);
        if (const auto colour = statusColour(code))
            row.colour = *colour;
        rows.push_back(std::move(row));
    }
    return rows;
}

mietliste::mietliste()
    : ZTWindow(QStringLiteral("mietliste"), {13500, 8400}) {
    setWindowTitle(QStringLiteral("Liste aller Mietfahrzeuge mit Verfügbarkeit"));
    auto *root = new QVBoxLayout(this);
    toolbar_ = rentalplanning::keyToolbar(this,
                                          {{"Suchen", "Suchen", "search", "Fahrzeuge suchen"},
                                           {},
                                           {"Drucken", "Drucken", "print", "Liste drucken"},
                                           {},
                                           {},
                                           {"Abbrechen", "Abbrechen", "close", "Modul schliessen"}},
                                          [this](const QString &key) { toolbarClick(key); });
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    root->addWidget(toolbar_);

    auto *label1 = new QLabel(
        QStringLiteral("Zeigt alle Mietfahrzeuge mit Mietstatus laut Fahrzeugstamm an."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    root->addWidget(label1);

    auto *top = new QHBoxLayout;
    auto *filter = new QGroupBox(QStringLiteral("Filter"), this);
    filter->setObjectName(QStringLiteral("Frame1"));
    auto *fg = new QGridLayout(filter);
    // Builds one filter line of caption, read-only field and button. The box number names the
    // field and is copied into the click handler, which runs after this call has returned; pick()
    // then finds the field by the same number.
    const auto pickerRow = [this, filter, fg](int row, const char *caption, int box,
                                              const char *button) {
        fg->addWidget(new QLabel(QString::fromUtf8(caption), filter), row, 0);
        fg->addWidget(readOnlyBox(QStringLiteral("Text1(%1)").arg(box), filter), row, 1);
        auto *b = new QPushButton(QStringLiteral("..."), filter);
        b->setObjectName(QString::fromLatin1(button));
        connect(b, &QPushButton::clicked, this, [this, box] { pick(box); });
        fg->addWidget(b, row, 2);
    };
    pickerRow(0, "Kategorie", 0, "Command1");
    pickerRow(1, "Hersteller", 4, "Command2");
    pickerRow(2, "Mandant", 35, "Command7");
    fg->addWidget(new QLabel(QStringLiteral("Stichtag"), filter), 3, 0);
    // The field is read-only, so its date comes from onLoad or from the calendar button beside it.
    verfuegbarAb_ = readOnlyBox(QStringLiteral("verfuegbar_ab"), filter);
    fg->addWidget(verfuegbarAb_, 3, 1);
    auto *calendar = new QPushButton(filter);
    calendar->setObjectName(QStringLiteral("calendar_verfuegbar_ab"));
    if (HauptInterface *main = mainWindow())
        calendar->setIcon(main->imageListIcon(QStringLiteral("calendar")));
    calendar->setToolTip(QStringLiteral("Stichtag wählen"));
    connect(calendar, &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(verfuegbarAb_); });
    fg->addWidget(calendar, 3, 2);
    fg->addWidget(new QLabel(QStringLiteral("freier Suchtext"), filter), 4, 0);
    text2_ = new QLineEdit(filter);
    text2_->setObjectName(QStringLiteral("Text2"));
    connect(text2_, &QLineEdit::returnPressed, this, &mietliste::fahrzeuglisteSuchen);
    fg->addWidget(text2_, 4, 1, 1, 2);
    fg->addWidget(new QLabel(QStringLiteral("Status"), filter), 0, 3);
    // Check1(i) by box index; the codes map to boxes through kStatuses.
    const char *const boxTexts[] = {"nicht vermietet", "vermietet", "nicht verfügbar", "im Zulauf",
                                    "reserviert"};
    // All five start ticked, so a first search hides no known status. Ticking alone sends nothing;
    // it counts from the next search on.
    for (int i = 0; i < 5; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(boxTexts[i]), filter);
        c->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        c->setChecked(true);
        status_[std::size_t(i)] = c;
        fg->addWidget(c, i, 4);
    }
    fg->setColumnStretch(1, 1);
    top->addWidget(filter, 1);

    auto *legend = new QGroupBox(QStringLiteral("Legende"), this);
    legend->setObjectName(QStringLiteral("Frame2"));
    auto *lg = new QGridLayout(legend);
    for (int i = 0; i < 5; ++i) {
        const Status &s = kStatuses[kLegendOrder[i]];
        auto *sample = new QLabel(legend);
        // A twip is 1/1440 inch, so at 96 dpi the sample measures 18 by 13 pixels.
        sample->setFixedSize(Module4::twipsToPixelX(270), Module4::twipsToPixelY(195));
        setPaletteColour(sample, s.colour);
        lg->addWidget(sample, i, 0);
        lg->addWidget(new QLabel(QString::fromUtf8(s.text), legend), i, 1);
    }
    // Row 5 lies below the five entries and takes up the spare height, which keeps the legend at
    // the top.
    lg->setRowStretch(5, 1);
    top->addWidget(legend);
    root->addLayout(top);

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    // The model starts without headings; onLoad supplies them in translated form.
    model_ = new ListTableModel({}, this);
    installListTable(list_, model_);
    connect(list_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { openRow(index.row()); });
    root->addWidget(list_, 1);
}

// Looks the field up by object name and yields null for a number without a field. Only 0, 4 and 35
// exist, so callers must stay with these.
QLineEdit *mietliste::text1(int index) const {
    return findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(index));
}

void mietliste::onLoad() {
    verfuegbarAb_->setText(forms::isoToday());
    model_->setHeadings(rentalplanning::translatedCaptions(kColumns));
}

// Box numbers other than 0 and 4 lead to the tenant picker, which is how 35 gets there. Without a
// choice the field keeps its earlier text.
void mietliste::pick(int box) {
    Variant choice;
    if (box == 0)
        choice = Module4::selectKategorie(this);
    else if (box == 4)
        choice = Module4::selectHersteller(this);
    else
        choice = Module4::selectMandant(this);
    if (SelectionArray::isChosen(choice))
        text1(box)->setText(SelectionArray::label(choice));
}

void mietliste::toolbarClick(const QString &key) {
    if (key == u"Suchen")
        fahrzeuglisteSuchen();
    else if (key == u"Drucken")
        drucken();
    else if (key == u"Abbrechen")
        closeWindow();
}

void mietliste::fahrzeuglisteSuchen() {
    // Sorting stays off while the rows are emptied and refilled. Switching it on at the end makes
    // the view sort once by its current sort column.
    list_->setSortingEnabled(false);
    model_->clear();
    const QString clause =
        whereClause(text1(0)->text(), text1(4)->text(), text1(35)->text(), text2_->text());
    // A readable date goes out in ISO form, other text just as it stands in the field.
    const auto date = readDate(verfuegbarAb_->text());
    transaction(QStringLiteral("540"), date ? isoDate(*date) : verfuegbarAb_->text(), clause,
                QStringLiteral("1"));
    if (transactionError())
        return;
    splitDatenteile();
    // The action is found by its toolbar key, so this name must match the key given in the
    // constructor.
    QAction *print = toolbar_->findChild<QAction *>(QStringLiteral("Drucken"));
    if (!datenteileFound()) {
        print->setEnabled(false);
        ZTBox().show(QStringLiteral("Es wurde kein Fahrzeug gefunden."), ZTBox::vbOKOnly,
                     QStringLiteral("Kein Ergebnis"));
        return;
    }
    // The filter is ordered by code, the boxes by their own number. For code 1 the table names box
    // 4, so filter[1] takes the state of Check1(4), "reserviert".
    StatusFilter filter{};
    for (int code = 0; code < 5; ++code)
        filter[std::size_t(code)] = status_[std::size_t(kStatuses[code].box)]->isChecked();
    model_->setRows(rowsOfReply(datenteileRows(), filter));
    print->setEnabled(true);
    list_->setSortingEnabled(true);
}

// Prints the rows as the model holds them, with the status filter already applied, and sends no
// new query. The first cell of a row goes into ListRow separately, the other nine follow as a
// list.
void mietliste::drucken() {
    QList<ListRow> rows;
    for (const ListTableModel::Row &r : model_->rows())
        rows << ListRow{r.cells.value(0), r.cells.mid(1)};
    const QString criteria =
        translateText(QStringLiteral("Stichtag")) + QStringLiteral(": ") + verfuegbarAb_->text();
    Druckmodul::druckTabelle(windowTitle(), criteria, model_->headings(), rows, Variant(0));
}

// The row is a position in the model's own list. A negative one, as an invalid index gives, and
// one past the end do nothing.
void mietliste::openRow(int row) {
    if (row < 0 || row >= int(model_->rows().size()))
        return;
    // The cell also shows dates ("2024-05-31"): only a whole id opens.
    shell::openById(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                    model_->rows()[std::size_t(row)].cells.value(kVehicleIdColumn));
}
