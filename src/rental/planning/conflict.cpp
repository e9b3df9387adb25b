/*
 * Turns a text of booking conflicts into a two-column list and lets the user open the record
 * behind a row. show_conflicts() cuts the text up with entries() and fills the model, keeping the
 * kind code in the item beside its translated word. A double-click, or an Enter key caught by the
 * event filter, leads to openRow(), which reads the code back and calls the matching window. The
 * one shared window is reused, so a new call replaces the rows of the last.
 */
#include "rental/planning/conflict.h"

#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "platform/ui/uifonts.h"
#include "shell/haupt_services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The kind code travels with the row, so the action does not depend on the
// translated word shown.
constexpr int kKindRole = Qt::UserRole + 1;

enum class Kind { Contract, LeasingReturn, Reservation };

// Every code other than "0" and "-1" counts as a reservation, so "2" and an unknown "7" both give
// Reservation. The comparison is exact; entries() has already trimmed the code.
Kind kindOf(const QString &code) {
    if (code == u"0")
        return Kind::Contract;
    if (code == u"-1")
        return Kind::LeasingReturn;
    return Kind::Reservation;
}

// Gives the German source text that show_conflicts() hands to translateText(). The umlaut makes it
// UTF-8, so the caller has to convert it with fromUtf8().
const char *wordOf(Kind kind) {
    switch (kind) {
    case Kind::Contract:
        return "Mietvertrag";
    case Kind::LeasingReturn:
        return "Leasingrücklauf";
    case Kind::Reservation:
        break;
    }
    return "Reservierung";
}

} // namespace

Conflict *Conflict::instance() {
    Conflict *w = ZTWindow::shared<Conflict>();
    w->ensureLoaded();
    return w;
}

Conflict::Conflict()
    : ZTWindow(QStringLiteral("Conflict"), {6450, 2760}) {
    setWindowTitle(QStringLiteral("Dispositionskonflikt"));
    setFixedBorder(true);
    QFont font = uifonts::arial(8);
    font.setPointSizeF(8.25);
    setFont(font);

    auto *root = new QVBoxLayout(this);
    auto *label = new QLabel(
        QStringLiteral(
            "Beim Ausführen Ihrer Transaktion traten folgende Dispositionskonflikte auf."),
        this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    root->addWidget(label);

    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Disposition"), QStringLiteral("Nummer")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DataGrid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Key presses go to the focused grid and not to this window, so they have to be intercepted
    // there.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { openRow(index.row()); });
    root->addWidget(grid_, 1);
}

QList<std::pair<QString, QString>> Conflict::entries(const QString &text) {
    // An empty text splits into one empty part, so removeLast() has something to remove and the
    // result is an empty list. In "0:4711;2:88" the second entry is dropped because its closing
    // ";" is absent.
    QStringList parts = text.split(u';');
    parts.removeLast(); // what follows the last ";" is no entry
    QList<std::pair<QString, QString>> out;
    for (const QString &part : parts) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        const QString kind = part.left(colon).trimmed();
        // The number ends at a second colon: "0:4711:9" gives kind "0" and number "4711".
        const QString number = part.mid(colon + 1).section(u':', 0, 0).trimmed();
        if (kind.isEmpty() || number.isEmpty())
            continue;
        out.append({kind, number});
    }
    return out;
}

void Conflict::show_conflicts(const QString &text) {
    model_->removeRows(0, model_->rowCount());
    for (const auto &[code, number] : entries(text)) {
        auto *kind = new QStandardItem(translateText(QString::fromUtf8(wordOf(kindOf(code)))));
        kind->setData(code, kKindRole);
        model_->appendRow({kind, new QStandardItem(number)});
    }
    // With the first row current, Enter works at once; without a current row the event filter
    // would pass -1 to openRow().
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    showWindow();
}

void Conflict::openRow(int row) {
    // Row -1 arrives when Enter is pressed in an empty list.
    if (row < 0 || row >= model_->rowCount())
        return;
    const Kind kind = kindOf(model_->item(row, 0)->data(kKindRole).toString());
    const Variant number(model_->item(row, 1)->text());
    QString window;
    QString operation;
    switch (kind) {
    case Kind::Contract:
        window = QStringLiteral("Mietverwaltung");
        operation = QStringLiteral("showmietvertrag");
        break;
    case Kind::Reservation:
        window = QStringLiteral("Reservierung");
        operation = QStringLiteral("show_res");
        break;
    case Kind::LeasingReturn:
        // Nothing in the client shows one: the row says so instead.
        ZTBox().show(QStringLiteral("Ein Leasingrücklauf lässt sich hier nicht öffnen."),
                     ZTBox::vbInformation, QStringLiteral("Dispositionskonflikt"));
        return;
    }
    // The number is whatever text the caller sent. One that parseId() rejects is shown to the user
    // as it stands instead of being passed to another window.
    if (!windows::parseId(number)) {
        ZTBox().show(QStringLiteral("Dieser Eintrag hat keine gültige Nummer."),
                     ZTBox::vbInformation, QStringLiteral("Dispositionskonflikt"),
                     number.toString());
        return;
    }
    if (!windows::call(window, operation, number))
        shell::notAvailable(window + u'.' + operation);
}

bool Conflict::eventFilter(QObject *watched, QEvent *event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the number pad's Enter are separate keys in Qt. Returning true ends the
        // handling here, so the grid does not act on the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openRow(grid_->currentIndex().row());
            return true;
        }
    }
    return ZTWindow::eventFilter(watched, event);
}
