/*
 * Shows a table of vehicles under a one-button toolbar, fills it from the server and opens a row's
 * page in a web window. The constructor creates the table without columns and connects the
 * signals; onLoad then adds the columns and the sort order and makes the first request. The
 * toolbar button repeats that request through loadList. A double-click goes to showSelected, which
 * takes the record id from the tag of the current row.
 */
#include "vehicles/neuwagen.h"

#include "core/session.h"
#include "core/windows.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"

#include <QHeaderView>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The name is the server extension's; the README states it as well.
const QString Neuwagen::kModule = QStringLiteral("NeuwagenController");

Neuwagen::Neuwagen()
    : ZTWindow(QStringLiteral("Neuwagen"), {13500, 6000}) {
    setWindowTitle(QStringLiteral("Neufahrzeuge"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Picture1"));
    // A child widget paints its palette's Window colour only while this is on; without it the dark
    // blue set below would not show.
    bar->setAutoFillBackground(true);
    QPalette coloured = bar->palette();
    coloured.setColor(QPalette::Window, QColor(31, 56, 100));
    bar->setPalette(coloured);
    auto *search = new QToolButton(bar);
    search->setObjectName(QStringLiteral("btn_search"));
    search->setToolTip(QStringLiteral("Suchen"));
    search->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    search->setAutoRaise(true);
    bar->addWidget(search);
    layout->addWidget(bar);

    list_ = forms::reportList(this, QStringLiteral("ListView1"), {});
    // The count stays at zero until setHeaderLabels in onLoad raises it to six.
    list_->setColumnCount(0);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);

    connect(search, &QToolButton::clicked, this, &Neuwagen::loadList);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Neuwagen::showSelected);
}

void Neuwagen::onLoad() {
    // The headers come after the translation, as the design adds them.
    list_->setHeaderLabels({QStringLiteral("Hersteller"), QStringLiteral("Modell"),
                            QStringLiteral("Typ"), QStringLiteral("Kategorie"),
                            QStringLiteral("Leistung"), QStringLiteral("Mandant")});
    // Twips, one width per header label in the same order; at 96 dpi a pixel is 15 twips, so 1500
    // come to 100 pixels. A new column needs a label, a width, a higher loop limit and a field in
    // loadList.
    const int widths[] = {1500, 2000, 3500, 2000, 1000, 3000};
    for (int c = 0; c < 6; ++c)
        list_->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    list_->sortByColumn(0, Qt::AscendingOrder);
    installHeaderSortRule(list_);
    loadList();
}

void Neuwagen::showNeuwagen() {
    showWindow();
}

// The field names stand in the order of the six headers. The id is passed apart from them, since
// it identifies the row and has no column of its own.
void Neuwagen::loadList() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, kModule, QStringLiteral("doGetList"));
    request->process();
    request->fillListView(list_,
                          {QStringLiteral("hersteller"), QStringLiteral("modell"),
                           QStringLiteral("typ"), QStringLiteral("kategorie"),
                           QStringLiteral("leistung"), QStringLiteral("mandant")},
                          QStringLiteral("id"), true);
}

// The method is public, so it can also be called while the list is empty or no row is current;
// then it does nothing.
void Neuwagen::showSelected() {
    if (list_->topLevelItemCount() == 0 || !list_->currentItem())
        return;
    // The row's id goes into the page's address only as an id.
    const std::optional<qint64> id = windows::parseId(Variant(itemTag(list_->currentItem())));
    // A tag that does not parse as an id opens no page.
    if (!id)
        return;
    shell::showWebModule({.module = kModule,
                          .action = QStringLiteral("doShow"),
                          .modal = true,
                          .params = QStringLiteral("id=") + QString::number(*id),
                          .title = shell::translate(QStringLiteral("Neufahrzeug"))});
}
