/*
 * Builds a to-do list window for an invoice run: it asks the server for open tasks and shows one
 * coloured row per record. A check empties the list, sends the optional location and exclusion
 * filters, fills the rows in answer order and then sorts them. The column table feeds the
 * captions, widths and cell texts, so a cell's position means the same wherever it is read. A
 * double click marks the row as opened and hands its contract number to either the invoice editor
 * or the rental window. The location lives in one line edit, as visible label plus id tag, and
 * both parts must change together.
 */
#include "accounting/mietrechcheck.h"

#include "accounting/accountingui.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/showrechnung.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One list column: its caption, its width in twips, and the name of the recordset field that fills
// its cells.
struct Column {
    const char *caption;
    int twips;
    const char *field;
};
// The order matters beyond display: oeffnen() reads the contract number from cell 0 and the
// billing kind from the cell at kRechnungsstellung.
constexpr Column kColumns[] = {
    {"Nummer", 1000, "vertragsnr"},     {"Kunde", 2000, "firma"},
    {"Mietstatus", 1000, "status"},     {"Rech.-Stellung", 1000, "abrechnungsart"},
    {"abgerechnet bis", 2000, "datum"}, {"Status", 5000, "Message"},
};
// Index of "Rech.-Stellung" in kColumns, counted from 0; it has to follow if columns are inserted
// before it or reordered.
constexpr int kRechnungsstellung = 3;

// The row colour of a state; other values keep the colour before.
std::optional<QColor> farbeVon(const QString &farbe) {
    bool ok = false;
    // Surrounding blanks are tolerated, so " 1 " gives yellow. Empty or non-numeric text fails the
    // conversion and yields no colour, as does a number outside 0 to 2.
    const int code = farbe.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (code) {
    case 0:
        return QColor(0, 255, 0);
    case 1:
        return QColor(255, 255, 0);
    case 2:
        return QColor(255, 0, 0);
    default:
        return std::nullopt;
    }
}

QLabel *legende(QWidget *parent, const char *text, bool bold = false) {
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

mietrechcheck::mietrechcheck()
    : ZTWindow(QStringLiteral("mietrechcheck"), {11400, 7200}) {
    setWindowTitle(QStringLiteral("Rechnungslauf ToDo-Liste"));
    setFixedBorder(true);
    buildControls();
}

void mietrechcheck::buildControls() {
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    auto *ort = new QGroupBox(QStringLiteral("Standort"), this);
    auto *ortRow = new QHBoxLayout(ort);
    standort_ = new QLineEdit(ort);
    standort_->setObjectName(QStringLiteral("id_standort"));
    // Typing is blocked because free text would leave the id in the tag pointing at another
    // location.
    standort_->setReadOnly(true);
    standort_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    // A location's name shows whole, however the row divides its room.
    standort_->setMinimumWidth(standort_->fontMetrics().averageCharWidth() * 20);
    auto *waehlen = new QPushButton(QStringLiteral("..."), ort);
    waehlen->setObjectName(QStringLiteral("btn_standort_auswahl"));
    auto *leeren = new QPushButton(ort);
    leeren->setObjectName(QStringLiteral("Command1"));
    leeren->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    leeren->setToolTip(QStringLiteral("Standort entfernen"));
    connect(waehlen, &QPushButton::clicked, this, &mietrechcheck::standortWaehlen);
    connect(leeren, &QPushButton::clicked, this, &mietrechcheck::standortLeeren);
    ortRow->addWidget(standort_, 1);
    ortRow->addWidget(waehlen);
    ortRow->addWidget(leeren);

    auto *aktionen = new QVBoxLayout;
    ausgeschlossene_ = new QCheckBox(
        QStringLiteral("von Rechnungslauf ausgeschlossene Mietverträge ignorieren"), this);
    ausgeschlossene_->setObjectName(QStringLiteral("excluded_contracts"));
    auto *start = new QPushButton(QStringLiteral("Überprüfung beginnen"), this);
    start->setObjectName(QStringLiteral("Command2"));
    connect(start, &QPushButton::clicked, this, &mietrechcheck::ueberpruefen);
    aktionen->addWidget(ausgeschlossene_);
    aktionen->addWidget(start, 0, Qt::AlignLeft);

    auto *legend = new QGroupBox(QStringLiteral("Legende"), this);
    auto *legendGrid = new QGridLayout(legend);
    legendGrid->addWidget(legende(legend, "Mietstatus", true), 0, 0);
    legendGrid->addWidget(legende(legend, "0  Fahrzeug noch nicht übergeben"), 1, 0);
    legendGrid->addWidget(legende(legend, "1 Vermietung läuft"), 2, 0);
    legendGrid->addWidget(legende(legend, "2 Fahrzeug wurde zurückgegeben"), 3, 0);
    legendGrid->addWidget(legende(legend, "Rechnungsstellung", true), 0, 1);
    legendGrid->addWidget(legende(legend, "1 Teilrechnung"), 1, 1);
    legendGrid->addWidget(legende(legend, "2 Gesamtrechnung"), 2, 1);
    legendGrid->addWidget(legende(legend, "3 Monatsrechnung"), 3, 1);

    top->addWidget(ort, 1);
    top->addLayout(aktionen, 1);
    top->addWidget(legend);
    root->addLayout(top);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsMovable(false);
    // The header emits sectionClicked only for clickable sections, and sortieren() depends on that
    // signal.
    list_->header()->setSectionsClickable(true);
    QStringList headers;
    for (const Column &c : kColumns)
        headers << QString::fromUtf8(c.caption);
    list_->setHeaderLabels(headers);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &mietrechcheck::sortieren);
    // The signal also carries the column, which is dropped: a double click anywhere in the row
    // opens the same contract.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { oeffnen(item); });
    root->addWidget(list_, 1);

    auto *hint = new QLabel(QStringLiteral("Doppelklick, um Mietvertrag anzuzeigen"), this);
    hint->setObjectName(QStringLiteral("Label11"));
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    root->addWidget(hint);
}

// Applies the column widths and, for a client with locations, presets the user's own one. Without
// that setting the field stays empty, and a check then sends no location unless one is picked.
void mietrechcheck::onLoad() {
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        list_->header()->resizeSection(i, Module4::twipsToPixelX(kColumns[i].twips));
    if (settingsStore().value(QStringLiteral("Mandant:hatStandorte")).toBool()) {
        standort_->setText(settingsStore().text(QStringLiteral("User:standort_label")));
        setControlTag(standort_, settingsStore().text(QStringLiteral("User:id_standort")));
    }
}

void mietrechcheck::standortWaehlen() {
    Module4::takeChoice(standort_, Module4::selectUserStandort(this));
}

// Clears label and tag together, since ueberpruefen() decides by the label but sends the tag.
void mietrechcheck::standortLeeren() {
    standort_->clear();
    setControlTag(standort_, QString());
}

void mietrechcheck::ueberpruefen() {
    // Emptied before the request, so an answer without records leaves no rows of the previous
    // check behind. clear() also deletes the items, so pointers to them must not be kept across a
    // check.
    list_->clear();
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("doGetToDoList"));
    if (!standort_->text().isEmpty())
        request->addParameter(QStringLiteral("id_standort"), controlTag(standort_));
    // An unticked box leaves the parameter out altogether instead of sending a "0".
    if (ausgeschlossene_->isChecked())
        request->addParameter(QStringLiteral("excluded_contracts"), QStringLiteral("1"));
    request->process();
    // The dataset is tested before its count is read, as it may be null. No data, no dataset and
    // zero records all end in the same message.
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0) {
        ZTBox().show(QStringLiteral("Keine Aufgaben oder Hinweise vorhanden!"), ZTBox::vbOKOnly,
                     QStringLiteral("Hinweis"));
        return;
    }
    Recordset &rs = *request->dataset;
    // Lives outside the loop because a record without a valid colour code takes over the colour of
    // the one before. Codes "0", "", "2" give green, green, red; rows ahead of the first valid
    // code stay black.
    QColor farbe(Qt::black);
    QList<QTreeWidgetItem *> rows;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (const Column &c : kColumns)
            cells << rs.text(QLatin1String(c.field));
        auto *row = new QTreeWidgetItem(cells);
        if (const auto f = farbeVon(rs.text(QStringLiteral("farbe"))))
            farbe = *f;
        // A tree item keeps its foreground per column, so each cell is coloured separately.
        for (int i = 0; i < int(std::size(kColumns)); ++i)
            row->setForeground(i, farbe);
        rows << row;
    }
    // The tree takes ownership of the items here. Sorting waits until all rows are in, because the
    // inherited colours depend on the order of the answer. It reuses the last chosen column and
    // direction, so a repeated check keeps the user's sorting.
    list_->addTopLevelItems(rows);
    list_->sortItems(sortColumn_, order_);
}

// Sorted by hand: the view's own header sorting keeps the order when the
// column changes, this list flips it on every click.
void mietrechcheck::sortieren(int column) {
    sortColumn_ = column;
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The cells hold strings, so the comparison is by text: "1000" comes before "999" when
    // ascending.
    list_->sortItems(sortColumn_, order_);
}

// Marks the row first and opens second, so a row whose number is refused below is marked as well.
void mietrechcheck::oeffnen(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    // Bold and ghosted until the next check: the user sees what was opened.
    QFont font = item->font(0);
    font.setBold(true);
    for (int i = 0; i < list_->columnCount(); ++i) {
        item->setFont(i, font);
        QColor c = item->foreground(i).color();
        // The alpha is set to a fixed value, not reduced, so opening the same row again doesn't
        // fade it further.
        c.setAlpha(128);
        item->setForeground(i, c);
    }
    item->setData(0, Qt::UserRole, true);
    list_->viewport()->update();

    // A cell that doesn't parse as an id ends here with a refusal showing the cell's text, and no
    // window is opened.
    const std::optional<qint64> nr = windows::parseId(Variant(item->text(0).trimmed()));
    if (!nr) {
        accounting::refuseOpen(item->text(0));
        return;
    }
    if (item->text(kRechnungsstellung).trimmed() == u"2") {
        showrechnung *editor = ZTWindow::shared<showrechnung>();
        editor->ensureLoaded();
        editor->makeMonatsrechnung(Variant(*nr));
        return;
    }
    // The parsed number is passed on as text, not the raw cell. A false return from the call leads
    // to the "not available" notice.
    if (!windows::call(QStringLiteral("Mietverwaltung"), QStringLiteral("showmietvertrag"),
                       Variant(QString::number(*nr))))
        shell::notAvailable(QStringLiteral("Mietverwaltung"));
}
