/*
 * Sets up a list window for offers on top of VertriebListe, which does the searching and
 * exporting. The constructor hands the base the REST path, the columns and the window call for
 * opening a row, then lays out the toolbar, the filter boxes and the base's list_. The filter
 * widgets are then registered through addFilter, each with its query parameter. A new filter
 * therefore needs both a widget in the layout and an addFilter call.
 */
#include "distribution/sales/vertriebangeboteliste.h"

#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using forms::addRow;
using forms::lineBox;
using forms::Look;

// A column entry is made of caption, field path and width, and "mandant.label" reads a nested
// field. The last two arguments name the window to open and the method to call on it.
VertriebAngeboteListe::VertriebAngeboteListe()
    : VertriebListe(QStringLiteral("VertriebAngeboteListe"), {13500, 7200},
                    QStringLiteral("qfleet/offers"),
                    {{"Datum", "date", 1200},
                     {"Nummer", "number", 1200},
                     {"Firma", "company", 2500},
                     {"Anmerkung", "label", 2500},
                     {"Angebotspreis", "priceCustomer", 1400},
                     {"Händler", "mandant.label", 2200},
                     {"Status", "status", 1400}},
                    QStringLiteral("new:VertriebAngebot"), QStringLiteral("showOffer")) {
    setWindowTitle(QStringLiteral("Neufahrzeug-Angebote Endkunde"));
    keepRowsOnFailure = true;
    translateStatus = true;
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *find = forms::addButton(bar, QStringLiteral("search"), QStringLiteral("Suchen"),
                                     QIcon(), QStringLiteral("Suchen"));
    QAction *exportAction =
        forms::addButton(bar, QStringLiteral("export"), QStringLiteral("Exportieren"), QIcon(),
                         QStringLiteral("Exportieren"));
    outer->addWidget(bar);

    auto *filters = new QHBoxLayout;
    // boxGroup collects the check boxes here, so it has to run before states is handed to
    // addFilter below.
    std::vector<QCheckBox *> states;
    filters->addWidget(boxGroup(this, QStringLiteral("Status"), QStringLiteral("status"),
                                {{"Neu", "new", true},
                                 {"Bestellung abgelehnt", "rejected", false},
                                 {"Gelöscht", "deleted", false},
                                 {"Abgeschlossen", "completed", false},
                                 {"bestellt", "ordered", false},
                                 {"Bestellung storniert", "storno", false}},
                                states, 2));
    auto *right = new QGridLayout;
    addRow(right, QStringLiteral("Mandant"), mandantRow(this));
    QLineEdit *number = lineBox(this, QStringLiteral("offerNumber"), Look::Free);
    addRow(right, QStringLiteral("Angebot Nummer"), number);
    QLineEdit *label = lineBox(this, QStringLiteral("label"), Look::Free);
    addRow(right, QStringLiteral("Suche"), label);
    // rowCount() puts the year row beneath the rows added so far, and it spans both the caption
    // and the box column.
    right->addWidget(yearRow(this, QStringLiteral("Nur Angebote aus dem Jahr")), right->rowCount(),
                     0, 1, 2);
    filters->addLayout(right, 1);
    outer->addLayout(filters);
    outer->addWidget(list_, 1);

    // The parameter ends in "[]" because several statuses can be ticked at once.
    addFilter(
        {.kind = Filter::Boxes, .parameter = QStringLiteral("filter[status][]"), .boxes = states});
    addFilter({.kind = Filter::Mandant, .parameter = QStringLiteral("filter[mandantId]")});
    addFilter(
        {.kind = Filter::Text, .parameter = QStringLiteral("filter[offerNumber]"), .text = number});
    addFilter(
        {.kind = Filter::Year, .parameter = QStringLiteral("filter[year]"), .yearAsNumber = true});
    // The box is named "label" like the column, but its text is sent as the general search
    // parameter.
    addFilter({.kind = Filter::Text, .parameter = QStringLiteral("filter[search]"), .text = label});

    connect(find, &QAction::triggered, this, &VertriebListe::search);
    connect(exportAction, &QAction::triggered, this, &VertriebListe::exportList);
}
