/*
 * Shows the leasing banks in a single small tool window and lets the user add one. The window is
 * reached through instance(), which creates it and loads the names from the server once; closing
 * destroys it, so the next call loads afresh. Both loading and adding run a server transaction and
 * then ask transactionError() before touching the list. After each change to the list the width is
 * fitted to the longest name.
 */
#include "masterdata/leasing.h"

#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the window is deleted, so a closed window is never handed
// out again.
QPointer<Leasing> &openWindow() {
    static QPointer<Leasing> window;
    return window;
}

void pointer(int shape) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(shape);
}

} // namespace

Leasing::Leasing(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Leasing"));
    setWindowTitle(QStringLiteral("Leasinggesellschaft"));
    // Closing deletes the window and thereby empties openWindow(); without this, instance() would
    // bring back the old list instead of loading it again.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *add =
        forms::addButton(toolbar, QStringLiteral("Neu"), QStringLiteral("Neu"),
                         imageListIcon(QStringLiteral("bookmark_add")), QStringLiteral("Neu"));
    connect(add, &QAction::triggered, this, &Leasing::neu);
    layout->addWidget(toolbar);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    layout->addWidget(list_, 1);
    // The converted size is a lower bound: where the layout needs more, for instance with a larger
    // font, that wins.
    setFixedSize(QSize(Module4::twipsToPixelX(2430), Module4::twipsToPixelY(4785))
                     .expandedTo(layout->totalMinimumSize()));
}

// Creates and loads the window but does not show it; callers follow up with showWindow().
Leasing *Leasing::instance() {
    if (!openWindow()) {
        HauptInterface *haupt = mainWindow();
        openWindow() = new Leasing(haupt ? haupt->widget() : nullptr);
        openWindow()->load();
    }
    return openWindow();
}

// Returns null when no window is open and never creates one.
Leasing *Leasing::instanceIfOpen() {
    return openWindow();
}

void Leasing::showWindow() {
    show();
    raise();
    activateWindow();
}

// The pointer is set back before the error check, so it returns to normal on failure too. After an
// error the list stays empty, but the window is still translated and fitted.
void Leasing::load() {
    pointer(11);
    transaction(QStringLiteral("766"));
    pointer(0);
    if (!transactionError()) {
        splitDatenteile();
        // Every part is a line, an empty one too.
        list_->addItems(datenteileRows());
    }
    shell::translateForm(this);
    fitNames();
}

// Wide enough for the longest name: a bank is never shown cut.
void Leasing::fitNames() {
    // The widest row plus everything beside it: frame, scroll bar and layout margins. The scroll
    // bar is counted even while hidden, so names still fit once the list grows long enough to need
    // it.
    const int names = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                      list_->verticalScrollBar()->sizeHint().width() +
                      layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // Only ever widens; short names keep the present width.
    if (names > width())
        setFixedWidth(names);
}

void Leasing::neu() {
    Variant number(QStringLiteral("765"));
    Variant name(
        ZTBox().DialogPlain(QStringLiteral("Geben Sie bitte den Namen der Leasing-Bank ein:"),
                            QStringLiteral("Neue Leasing-Bank"), QString()));
    // An empty name ends here, before any request to the server.
    if (name.toString().isEmpty())
        return;
    Variant none1, none2;
    transaction(number, name, none1, none2);
    // A bank the server did not store is not listed.
    if (!transactionError()) {
        // Appended at the end without loading the list again; the longer name may then need a
        // wider window.
        list_->addItem(name.toString());
        fitNames();
    }
}
