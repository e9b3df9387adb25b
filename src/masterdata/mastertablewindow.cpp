/*
 * Builds a mask and a list from a Table description and moves records between them and the server.
 * A double-click requests one record by the tag of its row and fills the mask, while saving checks
 * the boxes, sends the whole mask and writes the returned number into the hidden id box. The short
 * name box follows this state: neu() opens it, a successful load or save locks it again. The boxes
 * are found by object name, so the names in the Table are what ties description, checks and
 * controls together.
 */
#include "masterdata/mastertablewindow.h"

#include "common/reportlist.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "masterdata/serverrequest.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Only a reference to the table is kept, and it is read on every load and save. The table
// therefore has to live longer than the window.
MasterTableWindow::MasterTableWindow(const Table &table)
    : ZTWindow(QString::fromLatin1(table.window), {10665, 5790})
    , table_(table) {
    setWindowTitle(QString::fromUtf8(table.caption));
    setFixedBorder(true);
    keepFreshState();

    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    forms::addButton(toolbar, QStringLiteral("Neu"), QStringLiteral("Neu"));
    forms::addButton(toolbar, QStringLiteral("speichern"), QStringLiteral("Speichern"), QIcon(),
                     QStringLiteral("Standort Speichern"));
    // Any key other than "Neu" saves, so a further button on this toolbar needs its own branch
    // here.
    forms::dispatchKeys(toolbar, [this](const QString &key) {
        if (key == u"Neu")
            neu();
        else
            speichern();
    });
    outer->addWidget(toolbar);

    auto *mask = new QHBoxLayout;
    outer->addLayout(mask);
    // Builds one column of the mask from its boxes, in the order given. A box without a label
    // shares the row of the box before it.
    const auto column = [this](const std::vector<Box> &boxes) {
        auto *grid = new QGridLayout;
        for (const Box &b : boxes) {
            QLineEdit *e =
                forms::lineBox(this, QString::fromLatin1(b.name), forms::Look::Edit, b.limit);
            if (b.label) {
                forms::addRow(grid, QString::fromUtf8(b.label), e);
            } else {
                // The town beside the postcode.
                const int row = grid->rowCount() - 1;
                auto *pair = new QHBoxLayout;
                // The box before must still sit alone in its cell. A column can't start with an
                // unlabelled box, and two of them can't follow each other, because after the first
                // pairing the cell holds a layout and widget() returns null.
                QWidget *first = grid->itemAtPosition(row, 1)->widget();
                grid->removeWidget(first);
                pair->addWidget(first, 1);
                // Stretch 1 to 2 gives the second box twice the share of the first.
                pair->addWidget(e, 2);
                grid->addLayout(pair, row, 1);
            }
        }
        grid->setColumnStretch(1, 1);
        return grid;
    };
    mask->addLayout(column(table.left), 1);
    // Kept as a member because addBeside() rearranges this column later.
    right_ = column(table.right);
    mask->addLayout(right_, 1);
    // Needs at least one box in the left column, and the column must already be built, since box()
    // searches the existing children.
    shortName_ = box(QString::fromLatin1(table.left.front().name));
    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    id_->hide();

    list_ = reportList(this, "ListView2", {});
    list_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Kurzbezeichnung"),
                            QStringLiteral("Firma"), QStringLiteral("PLZ"), QStringLiteral("Ort")});
    // One width for each of the five header labels above; the loop below counts on the same five.
    const int widths[] = {800, 1500, 2500, 1000, 2000};
    for (int c = 0; c < 5; ++c)
        setColumnTwips(list_, c, widths[c]);
    installHeaderSortRule(list_);
    outer->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &MasterTableWindow::loadRow);
    // Nothing is loaded yet, so the short name starts locked and opens with neu().
    setShortNameLocked(true);
}

// Returns null for a name no box carries. speichern() uses the result directly, so every check in
// the table has to name an existing box.
QLineEdit *MasterTableWindow::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

// The box must be a direct item of the right column. One that already shares its row with another
// sits in a nested layout, where indexOf() does not find it.
void MasterTableWindow::addBeside(QLineEdit *box, std::initializer_list<QWidget *> widgets) {
    int row = 0, column = 0, rows = 0, columns = 0;
    // The position is read before the box is taken out, since afterwards the grid no longer knows
    // it.
    right_->getItemPosition(right_->indexOf(box), &row, &column, &rows, &columns);
    right_->removeWidget(box);
    auto *line = new QHBoxLayout;
    line->addWidget(box, 1);
    for (QWidget *w : widgets)
        line->addWidget(w);
    right_->addLayout(line, row, column);
}

void MasterTableWindow::onLoad() {
    fillList();
}

void MasterTableWindow::setShortNameLocked(bool locked) {
    forms::setLook(shortName_, locked ? forms::Look::Data : forms::Look::Free);
}

void MasterTableWindow::fillList() {
    auto list = masterdata::request(table_.module, "doGetList");
    list->process();
    list->fillListView(list_, table_.listFields, QStringLiteral("id"), true);
}

// Asks the server for the record again instead of using the row, which holds just the list
// columns.
void MasterTableWindow::loadRow(QTreeWidgetItem *row) {
    if (!row || list_->topLevelItemCount() == 0)
        return;
    auto record = masterdata::request(table_.module, table_.loadAction);
    record->addParameter(QStringLiteral("id"), itemTag(row));
    record->process();
    if (!record->hasData) {
        // The mask keeps what it showed; an empty answer is said here.
        if (!record->failureShown)
            ZTBox().show(Variant(
                QStringLiteral("Der Datensatz %1 wurde nicht gefunden.").arg(itemTag(row))));
        return;
    }
    // The order matters to derived windows: afterLoad() finds the mask filled and the short name
    // locked.
    record->fillForm(this);
    setShortNameLocked(true);
    afterLoad();
}

void MasterTableWindow::neu() {
    // Every box and tag as the opened window showed them, the tenant too:
    // it would go with the next location while the user types another.
    restoreFreshState({list_});
    setShortNameLocked(false);
}

// Stops at the first empty box, in the order of the table. If the answer brings no number, the
// short name keeps its state, so a new record stays open for another try.
void MasterTableWindow::speichern() {
    for (const Check &c : table_.checks)
        if (box(QString::fromLatin1(c.box))->text().isEmpty()) {
            ZTBox().show(Variant(QString::fromUtf8(c.message)), ZTBox::vbOKOnly,
                         QStringLiteral("Fehler"));
            return;
        }
    auto save = masterdata::request(table_.module, table_.saveAction);
    save->addParameterFromForm(this);
    save->process();
    // Without the record's number a second save would store it twice; an
    // answer without one is said, unless the request has shown its failure.
    const std::optional<qint64> id =
        save->hasData
            ? windows::parseId(Variant(save->getValue(Variant("id")).toString().trimmed()))
            : std::nullopt;
    if (!id) {
        if (!save->failureShown)
            ZTBox().show(
                Variant(QStringLiteral("Der Datensatz wurde nicht gespeichert: die Antwort "
                                       "des Servers enthält keine Nummer.")),
                ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    // Reached only with a number. Writing it to the hidden box makes the next save carry it.
    setShortNameLocked(true);
    id_->setText(QString::number(*id));
    if (table_.refillAfterSave)
        fillList();
}
