/*
 * Shows spare-part orders in a list that the server filters, and opens or creates orders in a
 * separate editor window. The constructor builds the filter boxes, and addFilter turns their state
 * into request parameters. Both search and exportList go through addFilter, so the exported sheet
 * follows the same filter as the list. The status boxes and the tenant box carry the values to
 * send in their control tags, while the user sees captions and names. After a search the tag of a
 * row holds the order's id, which openRow hands to the editor.
 */
#include "distribution/aftersales/vertriebersatzteilbestellungliste.h"

#include "core/bigarray.h"
#include "core/dialog.h"
#include "core/today.h"
#include "core/windows.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/resttree.h"
#include "net/module4_pickers.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

VertriebErsatzteilBestellungListe::VertriebErsatzteilBestellungListe()
    : ZTWindow(QStringLiteral("VertriebErsatzteilBestellungListe"), {10500, 7800}) {
    setWindowTitle(QStringLiteral("Q-Fleet Ersatzteil-Bestellungen"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(aftersales::toolAction(bar, "search", "Suchen", "search"), &QAction::triggered, this,
            &VertriebErsatzteilBestellungListe::search);
    connect(aftersales::toolAction(bar, "new", "Neu", "newCart"), &QAction::triggered, this,
            &VertriebErsatzteilBestellungListe::newOrder);
    connect(aftersales::toolAction(bar, "export", "Exportieren", "excel",
                                   "Liste nach Excel exportieren"),
            &QAction::triggered, this, &VertriebErsatzteilBestellungListe::exportList);
    outer->addWidget(bar);

    auto *filters = new QHBoxLayout;
    QGroupBox *order = forms::groupFrame(this, QStringLiteral("Bestellung"));
    auto *g = new QGridLayout(order);
    orderNumber_ = forms::lineBox(order, QStringLiteral("order_number"), forms::Look::Free);
    customerReference_ =
        forms::lineBox(order, QStringLiteral("customerReference"), forms::Look::Free);
    mandant_ = forms::lineBox(order, QStringLiteral("search_mandant"), forms::Look::Locked);
    auto *pick = new QToolButton(order);
    pick->setObjectName(QStringLiteral("btn_search_mandant"));
    pick->setText(QStringLiteral("..."));
    auto *clear = new QToolButton(order);
    clear->setObjectName(QStringLiteral("btn_search_mandant_delete"));
    clear->setText(QStringLiteral("X"));
    auto *tenantRow = new QWidget(order);
    auto *th = new QHBoxLayout(tenantRow);
    th->setContentsMargins(0, 0, 0, 0);
    // The tenant box and its two buttons were made with the group frame as parent. Moving them
    // into tenantRow lets one layout place all three in a single grid cell.
    mandant_->setParent(tenantRow);
    pick->setParent(tenantRow);
    clear->setParent(tenantRow);
    th->addWidget(mandant_, 1);
    th->addWidget(pick);
    th->addWidget(clear);
    yearFilter_ = forms::checkBox(order, QStringLiteral("yearFilter"), QStringLiteral("Jahr"));
    yearSelect_ = new QComboBox(order);
    yearSelect_->setObjectName(QStringLiteral("yearSelect"));
    yearSelect_->setEditable(true);
    forms::addRow(g, QStringLiteral("Nummer"), orderNumber_);
    forms::addRow(g, QStringLiteral("Referenz"), customerReference_);
    forms::addRow(g, QStringLiteral("Bestellt durch Mandant"), tenantRow);
    // rowCount is read after the addRow calls, so the year filter lands below the last labelled
    // row. The checkbox sits in column 0 and serves as the caption of its row.
    const int yearRow = g->rowCount();
    g->addWidget(yearFilter_, yearRow, 0);
    g->addWidget(yearSelect_, yearRow, 1);
    filters->addWidget(order, 2);

    QGroupBox *statusFrame = forms::groupFrame(this, QStringLiteral("Status"));
    auto *sg = new QGridLayout(statusFrame);
    // The tag is the status value sent to the server; caption and tip are for the user. Captions
    // and tips are decoded as UTF-8 because of the umlauts, tags as Latin-1, so a tag should stay
    // plain ASCII.
    struct Box {
        const char *caption, *tag, *tip;
        bool checked;
    };
    const Box boxes[] = {
        {"Offen", "open", "", true},
        {"Teillieferung", "partialDelivery", "", true},
        {"Storno", "storno", "Bestellungen, die nur stornierte Positionen enthalten", false},
        {"Abgeschlossen", "completed", "", false},
        {"Zurückgestellt", "deferred", "", true},
        {"Lieferung", "delivery", "", true},
    };
    // The running index names the box and gives its place: box 3 goes to row 3 of column 0, box 4
    // to row 0 of column 1.
    int i = 0;
    for (const Box &b : boxes) {
        QCheckBox *box = forms::checkBox(statusFrame, QStringLiteral("search_status(%1)").arg(i),
                                         QString::fromUtf8(b.caption));
        setControlTag(box, QLatin1String(b.tag));
        box->setChecked(b.checked);
        if (*b.tip)
            box->setToolTip(QString::fromUtf8(b.tip));
        // Four on the left, two on the right.
        sg->addWidget(box, i < 4 ? i : i - 4, i < 4 ? 0 : 1);
        status_.push_back(box);
        ++i;
    }
    filters->addWidget(statusFrame, 1);
    outer->addLayout(filters);

    // search fills these columns by position, so a column added here needs its field at the same
    // place in search.
    list_ = aftersales::reportList(
        this, QStringLiteral("ListView1"),
        {{"Bestellnummer", 1500}, {"Kunde", 2500}, {"Datum", 1800}, {"Status", 2000}});
    outer->addWidget(list_, 1);

    connect(pick, &QToolButton::clicked, this, &VertriebErsatzteilBestellungListe::pickMandant);
    connect(clear, &QToolButton::clicked, this, &VertriebErsatzteilBestellungListe::clearMandant);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            &VertriebErsatzteilBestellungListe::openRow);
}

void VertriebErsatzteilBestellungListe::onLoad() {
    const int year = today().year();
    yearSelect_->clear();
    // Six years, oldest first, ending with the current one: in 2024 the entries run from 2019 to
    // 2024, and index 5 selects 2024. The box is emptied first so that loading again does not list
    // the years twice.
    for (int y = year - 5; y <= year; ++y)
        yearSelect_->addItem(QString::number(y));
    yearSelect_->setCurrentIndex(5);
    yearFilter_->setChecked(false);
    list_->clear();
}

// Adds a parameter just for the filters in use: an empty box or an unchecked year sends nothing,
// and with no status box checked there is no status parameter at all.
void VertriebErsatzteilBestellungListe::addFilter(ZTNetConsumer &net) const {
    // A tag may hold several values split by commas. Each becomes a filter[status][] parameter of
    // its own, so a tag "a,b" would send two; empty parts are dropped.
    for (const QCheckBox *box : status_)
        if (box->isChecked())
            for (const QString &v : controlTag(box).split(u',', Qt::SkipEmptyParts))
                net.addParam(QStringLiteral("filter[status][]"), v);
    // The visible text decides whether the tenant filter applies, but the tag is what gets sent,
    // so the two must be set and cleared together.
    if (!mandant_->text().isEmpty())
        net.addParam(QStringLiteral("filter[idMandant]"), controlTag(mandant_));
    // The combo box is editable, so the year goes out as it stands in the box, which need not be
    // one of the listed six.
    if (yearFilter_->isChecked())
        net.addParam(QStringLiteral("filter[year]"), yearSelect_->currentText());
    if (!orderNumber_->text().isEmpty())
        net.addParam(QStringLiteral("filter[order_number]"), orderNumber_->text());
    if (!customerReference_->text().isEmpty())
        net.addParam(QStringLiteral("filter[customerReference]"), customerReference_->text());
}

void VertriebErsatzteilBestellungListe::search() {
    ZTNetConsumer net;
    addFilter(net);
    net.request(QStringLiteral("qfleet/spareparts/order"));
    BigArray translate;
    translate.set(QStringLiteral("status"), QStringLiteral("QFleetSparepartOrderStatus"));
    // The field names follow the column order of the list. The id has no column; openRow reads it
    // back from the row's tag.
    net.fillListView(list_,
                     {QStringLiteral("orderNumber"), QStringLiteral("customer.company"),
                      QStringLiteral("date"), QStringLiteral("status")},
                     QStringLiteral("id"), true, translate);
}

void VertriebErsatzteilBestellungListe::newOrder() {
    ZTWindow::fresh<VertriebErsatzteilBestellung>()->addNew();
}

void VertriebErsatzteilBestellungListe::exportList() {
    QString file = aftersales::askExportFile(this);
    // An empty name ends the export before any request is made.
    if (file.isEmpty())
        return;
    ZTNetConsumer net;
    addFilter(net);
    net.accept(QStringLiteral("xlsx"));
    net.download(QStringLiteral("qfleet/spareparts/order"), file, false);
}

void VertriebErsatzteilBestellungListe::pickMandant() {
    Module4::takeChoice(mandant_, Module4::selectMandant(this));
}

void VertriebErsatzteilBestellungListe::clearMandant() {
    // Text and tag go together: addFilter tests the text and sends the tag, and a leftover tag
    // would still name the old tenant.
    mandant_->clear();
    setControlTag(mandant_, QString());
}

void VertriebErsatzteilBestellungListe::openRow() {
    QTreeWidgetItem *item = list_->currentItem();
    // A double click can arrive without a current row, and an emptied list has no order to open.
    if (!item || list_->topLevelItemCount() == 0)
        return;
    resttree::openRecord(QStringLiteral("new:VertriebErsatzteilBestellung"),
                         QStringLiteral("showOrder"), Variant(itemTag(item)), windowTitle());
}
