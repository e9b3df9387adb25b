/*
 * Lets the user edit the server list in a table and stores it on confirmation. The constructor
 * fills the table from ServerList::read and adds the blank row before it connects itemChanged, so
 * loading does not set off the edit handler. Edits and deletions end in keepNewRow, which restores
 * the blank last row. Confirming runs save, which takes the filled rows and passes them to
 * ServerList::writeAll; the other button closes without writing.
 */
#include "shell/server.h"

#include "core/session.h"
#include "core/zttranslator.h"
#include "shell/serverlist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Cells hold at most as much as the table's text fields.
constexpr int kFieldLength = 250;
} // namespace

Server::Server(QWidget *parent, std::function<void()> saved)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , saved_(std::move(saved)) {
    setObjectName(QStringLiteral("Server"));
    // The dialog deletes itself once closed, so it has to be created with new, and a caller must
    // not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QStringLiteral("Zantor Server bearbeiten"));

    auto *label = new QLabel(QStringLiteral("Bitte erfassen Sie Serverbezeichnung und Servername / "
                                            "IP-Adresse aller Zantor-Server, mit denen Sie "
                                            "arbeiten."),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    serverlist_ = new QTableWidget(0, 2, this);
    serverlist_->setObjectName(QStringLiteral("serverlist"));
    // The grid's headers name the table's fields as a user reads them.
    serverlist_->setHorizontalHeaderLabels(
        {QStringLiteral("Bezeichnung"), QStringLiteral("Adresse")});
    serverlist_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    serverlist_->setSelectionBehavior(QAbstractItemView::SelectRows);
    serverlist_->installEventFilter(this);
    Command2 = new QPushButton(QStringLiteral("Übernehmen"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(serverlist_);
    layout->addLayout(buttons);

    for (const ServerEntry &e : ServerList::read())
        addRow(e.name, e.address);
    keepNewRow();
    // setText emits itemChanged again, and adjusting_ stops that nested call. A text of 300
    // characters is cut to 250, the inner signal returns at once, and the outer call goes on to
    // keepNewRow.
    connect(serverlist_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (adjusting_)
            return;
        if (item->text().size() > kFieldLength) {
            adjusting_ = true;
            item->setText(item->text().left(kFieldLength));
            adjusting_ = false;
        }
        keepNewRow();
    });
    // The table has to be read before the dialog closes. Closing only schedules the deletion for
    // the event loop, so saved_ can still be reached afterwards.
    connect(Command2, &QPushButton::clicked, this, [this] {
        save();
        close();
        if (saved_)
            saved_();
    });
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);

    if (const auto &t = session().translator)
        t->translateForm(this);
    // A fixed frame, as large as the translated texts need.
    layout->activate();
    // Width and height are taken separately, each the larger value: a layout minimum of 600 x 300
    // gives 600 x 320.
    setFixedSize(QSize(560, 320).expandedTo(layout->totalMinimumSize()));
}

// The flag keeps the itemChanged handler out while the row is half built; otherwise the first cell
// could trigger keepNewRow before the second exists. It is cleared unconditionally at the end, so
// a caller cannot keep it set across this call.
void Server::addRow(const QString &name, const QString &address) {
    adjusting_ = true;
    const int row = serverlist_->rowCount();
    serverlist_->insertRow(row);
    serverlist_->setItem(row, 0, new QTableWidgetItem(name));
    serverlist_->setItem(row, 1, new QTableWidgetItem(address));
    adjusting_ = false;
}

// Like a data grid, the table always ends in an empty row for a new entry.
void Server::keepNewRow() {
    const int n = serverlist_->rowCount();
    // A cell without an item counts as empty. Texts are not trimmed, so a single space makes the
    // row a filled one.
    const auto empty = [this](int row) {
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem *item = serverlist_->item(row, c); item && !item->text().isEmpty())
                return false;
        return true;
    };
    if (n == 0 || !empty(n - 1))
        addRow(QString(), QString());
}

QList<QPair<QString, QString>> Server::rows() const {
    QList<QPair<QString, QString>> out;
    const int n = serverlist_->rowCount();
    for (int r = 0; r < n; ++r) {
        const QTableWidgetItem *name = serverlist_->item(r, 0);
        const QTableWidgetItem *address = serverlist_->item(r, 1);
        const QString nameText = name ? name->text() : QString();
        const QString addressText = address ? address->text() : QString();
        // Only the last row can be left out; a blank row further up stays in the result and keeps
        // its position.
        if (r == n - 1 && nameText.isEmpty() && addressText.isEmpty())
            break;
        out.append({nameText, addressText});
    }
    return out;
}

// The row order decides the entry numbers: the first row becomes entry 0, the second entry 1.
void Server::save() {
    QList<ServerEntry> entries;
    for (const auto &[name, address] : rows())
        entries.append({name, address});
    ServerList::writeAll(entries);
}

void Server::deleteSelectedRows() {
    QList<int> selected;
    for (const QModelIndex &index : serverlist_->selectionModel()->selectedRows())
        selected.append(index.row());
    // Rows go from the bottom up, because each removal shifts the rows below it. With 1 and 3
    // selected, removing 1 first would turn 3 into 2 and the second call would hit the wrong row.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    for (int row : selected)
        serverlist_->removeRow(row);
    // The selection may have included the blank last row, or every row.
    keepNewRow();
}

bool Server::eventFilter(QObject *watched, QEvent *event) {
    if (watched == serverlist_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
        !serverlist_->selectionModel()->selectedRows().isEmpty()) {
        // Returning true consumes the key, so the table does not handle it as well. Without a
        // selected row the event takes the normal path.
        deleteSelectedRows();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
