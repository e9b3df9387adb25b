/*
 * Runs the check for external rentals on the server and keeps its reply as rows of a tree list,
 * which the row actions then work from. mietcheckDurchfuehren sends transaction 750 and turns each
 * usable reply row into an item holding all its cells, also those past the last heading.
 * makeintern and ueberwachungEntfernen read their keys back from the current item, so the cell
 * positions below bind the filling and the actions together. A row leaves the list after a
 * successful transaction 751 or through removeEntry.
 */
#include "rental/planning/internmietcheck.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/transaction.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column c shows cell c of a reply row, so the order here is the server's order: "Vertragsnummer"
// stands at index 5, the same as kContractCell.
const char *const kColumns[] = {"Fahrzeugnummer", "Hersteller",     "Modell",    "Typ",
                                "Kennzeichen",    "Vertragsnummer", "Vermieter", "Mietbeginn",
                                "Mietende"};
// Eleven cells are indexes 0 to 10, just enough for kWatchCell. The nine headings cover 0 to 8, so
// cells 9 and 10 are kept in the item without being shown.
constexpr int kMinCells = 11;
constexpr int kContractCell = 5;
constexpr int kWatchCell = 10;

} // namespace

internmietcheck *internmietcheck::instance() {
    internmietcheck *w = ZTWindow::shared<internmietcheck>();
    w->ensureLoaded();
    return w;
}

internmietcheck::internmietcheck()
    : ZTWindow(QStringLiteral("internmietcheck"), {13395, 5640}) {
    setWindowTitle(QStringLiteral("Interner Mietcheck"));
    setFixedBorder(true);
    auto *root = new QVBoxLayout(this);
    auto *run = new QPushButton(QStringLiteral("Internen Mietcheck durchführen"), this);
    run->setObjectName(QStringLiteral("Command1"));
    connect(run, &QPushButton::clicked, this, &internmietcheck::mietcheckDurchfuehren);
    root->addWidget(run, 0, Qt::AlignLeft);

    list_ = forms::resultList(this, false);
    list_->setToolTip(QStringLiteral(
        "Anzeige von Fahrzeugen, die durch andere Mandanten extern vermietet wurden"));
    // Ordered by the first column; the headers do not sort.
    list_->header()->setSectionsClickable(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so the viewport and not the
    // list does the mapping; otherwise the header's height would shift the menu.
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showPopup(list_->viewport()->mapToGlobal(at)); });
    // The clicked item is not passed on: the press has already made it the current row, which is
    // what makeintern reads.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { makeintern(); });
    root->addWidget(list_, 1);

    menu_ = new QMenu(QStringLiteral("Mietcheck"), this);
    menu_->setObjectName(QStringLiteral("Mietcheck"));
    makeintern_ =
        menu_->addAction(QStringLiteral("Internen Mietvertrag für diese Vermietung erstellen"));
    makeintern_->setObjectName(QStringLiteral("makeintern"));
    connect(makeintern_, &QAction::triggered, this, &internmietcheck::makeintern);
    delcheck_ = menu_->addAction(QStringLiteral("Diese Vermietung aus der Überwachung entfernen"));
    delcheck_->setObjectName(QStringLiteral("delcheck"));
    connect(delcheck_, &QAction::triggered, this, &internmietcheck::ueberwachungEntfernen);
}

void internmietcheck::onLoad() {
    // After the translation: the headings show as written.
    QStringList headings;
    for (const char *c : kColumns)
        headings << QString::fromLatin1(c);
    list_->setHeaderLabels(headings);
    list_->sortByColumn(0, Qt::AscendingOrder);
}

// The old rows go first, so an error or an empty answer leaves an empty list and not the result of
// an earlier run. The transaction calls hand nothing to each other by argument, so their order
// matters: send, test for an error, split the reply, then read its rows.
void internmietcheck::mietcheckDurchfuehren() {
    list_->clear();
    transaction(QStringLiteral("750"), session().mandantName, QString(), QString());
    if (transactionError())
        return;
    splitDatenteile();
    if (!datenteileFound()) {
        ZTBox().show(QStringLiteral("Es wurde keine externe Vermietung gefunden, für die ein "
                                    "interner Mietvertrag angelegt werden muss!"));
        return;
    }
    // With sorting on, the list would sort while rows are being added; it is switched back on once
    // all are in.
    list_->setSortingEnabled(false);
    QList<QTreeWidgetItem *> items;
    // A row without all its cells, or without a contract number to act on,
    // could be shown but not used: it is named instead.
    QStringList unusable;
    for (const QString &row : datenteileRows()) {
        if (row.isEmpty())
            continue;
        // The split keeps empty cells, so "a##c" gives three cells and the later ones stay at
        // their fixed positions.
        const QStringList cells = row.split(u'#');
        if (cells.size() < kMinCells ||
            !windows::parseId(Variant(cells.at(kContractCell).trimmed()))) {
            unusable << row;
            continue;
        }
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < cells.size(); ++c)
            item->setText(c, cells.at(c));
        items << item;
    }
    list_->addTopLevelItems(items);
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    if (!unusable.isEmpty())
        ZTBox().show(QStringLiteral("Diese Zeilen der Antwort des Servers sind unvollständig und "
                                    "werden nicht angezeigt:"),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Interner Mietcheck"),
                     unusable.join(QStringLiteral("\r\n")));
}

void internmietcheck::showPopup(const QPoint &globalPos) {
    // Both act on the chosen row: without one they would do nothing.
    const bool row = list_->currentItem() != nullptr;
    makeintern_->setEnabled(row);
    delcheck_->setEnabled(row);
    // popup returns at once and the menu stays open, so the items must have their state before
    // this call.
    menu_->popup(globalPos);
}

void internmietcheck::makeintern() {
    const QTreeWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    shell::openById(QStringLiteral("Mietneu"), QStringLiteral("makeintern"),
                    item->text(kContractCell));
}

// The row goes only after the user has confirmed and the server has reported no error; on any
// other way out it stays in the list.
void internmietcheck::ueberwachungEntfernen() {
    QTreeWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    if (ZTBox().show(QStringLiteral("Mit dieser Aktion wird die externe Vermietung dieses "
                                    "Fahrzeugs für diesen Mietvertrag in Zukunft nicht mehr "
                                    "angezeigt."),
                     ZTBox::vbOKCancel,
                     QStringLiteral("Externe Vermietung aus Überwachung entfernen?")) !=
        ZTBox::vbOK)
        return;
    transaction(QStringLiteral("751"), item->text(kContractCell), item->text(kWatchCell),
                QString());
    if (transactionError())
        return;
    // Deleting a tree item also takes it out of its list.
    delete item;
}

void internmietcheck::removeEntry(const QString &vertrag) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->text(kContractCell) == vertrag) {
            // takeTopLevelItem hands the item to the caller, who has to delete it. The loop ends
            // here because the following rows have moved up by one.
            delete list_->takeTopLevelItem(i);
            return;
        }
}
